/*
 * Imports a DXF drawing into a document: the bytes are turned into pieces, circles and texts in
 * file units, which are then scaled, filtered, joined and added as named shapes. Both `citeste`
 * overloads and the hook set by `instaleaza` end in `citeste_date`, which runs these stages. It
 * tries the native reader first and falls back to the built-in one; both give a RezultatCitire, so
 * the later stages are the same for either. The document is changed only in the last stage.
 */
#include "schimb/dxf_io.h"

#include "editor/editor.h"
#include "limbi/limbi.h"
#include "model/oprire_citire.h"
#include "schimb/dxf_intern.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <limits>

namespace dxf_io {

using namespace intern;

// Built once, on the first call, so the labels keep the language in force at that moment.
const DictOrdonat<QString, QString>& UNITATI() {
    static const DictOrdonat<QString, QString> t = {
        {QStringLiteral("auto"), limbi::tr("Automatic (from file)")},
        {QStringLiteral("mm"), limbi::tr("Millimeters")},
        {QStringLiteral("cm"), limbi::tr("Centimeters")},
        {QStringLiteral("m"), limbi::tr("Meters")},
        {QStringLiteral("inch"), limbi::tr("Inch")},
    };
    return t;
}

// Codes as DXF numbers them: 1 inches, 2 feet, 4 millimetres, 5 centimetres, 6 metres, 14
// decimetres. Code 0, which also stands for an absent $INSUNITS, takes the default.
double INSUNITS_MM(int64_t cod) {
    switch (cod) {
    case 1:
        return 25.4;
    case 2:
        return 304.8;
    case 4:
        return 1.0;
    case 5:
        return 10.0;
    case 6:
        return 1000.0;
    case 14:
        return 100.0;
    default:
        return 1.0;
    }
}

// "auto" has no entry in the table, so it falls through to the file's code, as would an unknown
// key. An explicit choice overrides the file: "cm" gives 10 even when the code says inches.
double scara_import(int64_t ins, const QString& unitati) {
    if (const double* k = MM_PE_UNITATE.gaseste(unitati)) return *k;
    return INSUNITS_MM(ins);
}

double _marime(const std::vector<Bucata>& bucati, const QList<model::FormaPtr>& forme) {
    constexpr double inf = std::numeric_limits<double>::infinity();
    double x0 = inf, y0 = inf, x1 = -inf, y1 = -inf;
    // The running bound stays the first argument of min and max, so a NaN coordinate compares
    // false and leaves the box as it was.
    auto ia = [&](double x, double y) {
        x0 = std::min(x0, x);
        x1 = std::max(x1, x);
        y0 = std::min(y0, y);
        y1 = std::max(y1, y);
    };
    for (const Bucata& b : bucati)
        for (const Punct3& p : b.vf)
            ia(p.x, p.y);
    auto camp = [](const model::Forma& f, const char* nume) {
        return f.campuri.valoare(QString::fromLatin1(nume), QStringLiteral("0")).toDouble();
    };
    for (const model::FormaPtr& f : forme) {
        if (f->tip == model::CERC) {
            const double cx = camp(*f, "cx"), cy = camp(*f, "cy"), r = camp(*f, "r");
            ia(cx - r, cy - r);
            ia(cx + r, cy + r);
        } else {
            ia(camp(*f, "x"), camp(*f, "y"));
        }
    }
    // With nothing visited the bounds are still inverted infinities; 0 keeps an empty drawing from
    // looking like one of infinite size.
    if (x0 > x1) return 0.0;
    return std::max(x1 - x0, y1 - y0);
}

// ---- the built-in reader ----

RezultatCitire _citeste_biblioteca_date(const QByteArray& date, const QString& nume) {
    RezultatCitire r;
    Context ctx;
    ctx.nume = nume;
    ctx.sarite = &r.sarite;
    auto pune = [&](Element x) {
        if (auto* b = std::get_if<Bucata>(&x)) {
            ctx.numara_varfuri(static_cast<size_t>(puncte_desenate(b->vf)));
            r.bucati.push_back(std::move(*b));
        } else {
            ctx.numara_varfuri(1);
            // Circles and texts are never joined: past the shape limit the
            // import is refused anyway, so it is refused before they pile up.
            if (r.forme.size() >= MAX_FORME) throw EroarePreaMare(nume, MAX_FORME);
            r.forme.append(std::get<model::FormaPtr>(std::move(x)));
        }
    };
    const auto livreaza = [&](const Entitate& e, const Matrice& m) {
        _forme_din(e, m, r.sarite, pune, &ctx);
    };
    const Matrice identitate = transformari::IDENTITATE;
    // The walk starts at depth 0 with the identity matrix. The last callback drops what has been
    // gathered so far; it clears `r.sarite` in place because `ctx` holds a pointer to it, and
    // leaves the layer colours alone.
    const Antet a = parcurge(
        std::string_view(date.constData(), static_cast<size_t>(date.size())), ctx, r.culori,
        [&](const Entitate& e) { _entitati(e, identitate, 0, ctx, livreaza); },
        [&r] {
            r.forme.clear();
            r.bucati.clear();
            r.sarite.clear();
        });
    r.ins = a.ins;
    return r;
}

namespace {

QByteArray citeste_octeti(const QString& cale) {
    QFile f(cale);
    if (!f.open(QIODevice::ReadOnly)) throw model::EroareFisier(f.errorString());
    QByteArray date = f.readAll();
    // readAll returns whatever it got before a failure, so only the error state tells a truncated
    // read from a complete one.
    if (f.error() != QFileDevice::NoError) throw model::EroareFisier(f.errorString());
    return date;
}

// An absent field stays absent. The result goes back as text through `_f`, so it is rounded to 4
// decimals: "12.5" at 25.4 becomes "317.5".
void scaleaza(model::Forma& f, const char* camp, double s) {
    const QString k = QString::fromLatin1(camp);
    if (const QString* v = f.campuri.gaseste(k)) f.campuri.seteaza(k, _f(v->toDouble() * s));
}

} // namespace

RezultatCitire _citeste_biblioteca(const QString& cale) {
    return _citeste_biblioteca_date(citeste_octeti(cale), QFileInfo(cale).fileName());
}

// ---- the pipeline ----

Rezultat citeste_date(const QByteArray& date, const QString& nume, model::Document& doc,
                      const QString& unitati, model::Json* info) {
    const geometrie::FaraMemo fara_memo;
    std::optional<RezultatCitire> citit = _citeste_rapid_date(date);
    if (!citit) citit = _citeste_biblioteca_date(date, nume);
    RezultatCitire& r = *citit;

    double s = scara_import(r.ins, unitati);
    if (info) (*info)["scara"] = s;
    // A unit taken from the file is dropped when it makes the drawing implausibly large: 150 units
    // in metres would be 150000 mm, over the 100000 limit, so they are read as 150 mm. An explicit
    // choice is never overruled. `info` is written again so that it reports the factor really
    // applied.
    if (unitati == AUTO && s > 1.000000000001 && _marime(r.bucati, r.forme) * s > MAX_PLAUZIBIL) {
        s = 1.0;
        if (info) (*info)["scara"] = s;
    }
    if (std::fabs(s - 1.0) > 1e-12) {
        for (Bucata& b : r.bucati)
            for (Punct3& p : b.vf) {
                // Only the coordinates are scaled. A bulge is a ratio that does not depend on
                // size, and the Bezier marker kept in the same place must stay recognisable.
                p.x *= s;
                p.y *= s;
            }
        for (const model::FormaPtr& f : r.forme) {
            if (f->tip == model::CERC)
                for (const char* c : {"cx", "cy", "r"})
                    scaleaza(*f, c, s);
            else
                for (const char* c : {"x", "y", "h"})
                    scaleaza(*f, c, s);
        }
    }

    // As typed values are refused: what lies beyond the limit in millimetres
    // is counted, pieces before joining so their neighbours still join.
    int dincolo = 0;
    // Passes the verdict through and counts the refusals, so pieces and shapes share one total.
    const auto in_limita = [&dincolo](bool da) {
        if (!da) ++dincolo;
        return da;
    };
    std::erase_if(r.bucati,
                  [&](const Bucata& b) { return !in_limita(_in_limita(b.vf, b.inchisa)); });
    std::vector<Bucata> lanturi = _uneste(std::move(r.bucati));
    r.bucati.clear();
    // Counted before circles and texts are filtered, so those beyond the coordinate limit still
    // count here: 150000 chains and 60000 circles are refused.
    if (static_cast<int64_t>(lanturi.size()) + r.forme.size() > MAX_FORME)
        throw EroarePreaMare::forme(nume, static_cast<int64_t>(lanturi.size()) + r.forme.size());
    QList<model::FormaPtr> forme;
    forme.reserve(r.forme.size() + static_cast<qsizetype>(lanturi.size()));
    for (model::FormaPtr& f : r.forme)
        if (in_limita(_in_limita(*f))) forme.append(std::move(f));
    for (Bucata& b : lanturi) {
        model::pas_citire();
        forme.append(_din_varfuri(b.vf, b.inchisa, b.layer));
        // Swapping with an empty list frees the vertices at once, where clear() would keep their
        // capacity; outlines and finished shapes then don't all sit in memory together.
        geometrie::Varfuri().swap(b.vf);
    }
    if (dincolo) r.sarite[_dincolo()] += dincolo;

    // Nothing above touched the document.
    Rezultat rez;
    // The names in use are gathered once and each new one is added, so shapes of the same import
    // can't get equal names.
    model::MultimeNume folosite = doc.nume_folosite();
    for (const model::FormaPtr& f : forme) {
        model::pas_citire();
        f->nume = model::Document::nume_nou(model::TIPURI().gaseste(f->tip)->litera, folosite);
        folosite.insert(f->nume);
        // File colours go only to layers created here; a layer the document already had keeps its
        // own.
        if (!doc.layer(f->layer)) {
            model::Layer& l = doc.asigura_layer(f->layer);
            if (const QString* c = r.culori.gaseste(f->layer)) {
                const QString mic = c->toLower();
                // Plain white and black are not taken over, so such a layer keeps the colour it
                // was created with.
                if (mic != u"#ffffff" && mic != u"#000000") l.culoare = mic;
            }
        }
        doc.forme.append(f);
        rez.noi.append(f->nume);
    }
    if (doc.layere.isEmpty()) doc.asigura_layer(QStringLiteral("CONTUR"));
    rez.sarite = std::move(r.sarite);
    return rez;
}

Rezultat citeste(const QString& cale, model::Document& doc, const QString& unitati,
                 model::Json* info) {
    return citeste_date(citeste_octeti(cale), QFileInfo(cale).fileName(), doc, unitati, info);
}

RezultatNou citeste(const QString& cale, const QString& unitati, model::Json* info) {
    // Starts from an explicitly empty layer list, so the result holds only layers that the import
    // adds.
    RezultatNou r{model::Document(QList<model::Layer>{}), {}, {}};
    Rezultat x = citeste(cale, r.doc, unitati, info);
    r.noi = std::move(x.noi);
    r.sarite = std::move(x.sarite);
    return r;
}

void instaleaza() {
    editor::Editor::cititori().dxf = [](const QString& cale, model::Document& doc,
                                        const QString& unitati, model::Json* info) {
        Rezultat r = citeste(cale, doc, unitati, info);
        return editor::Editor::RezultatImport{std::move(r.noi), std::move(r.sarite)};
    };
}

} // namespace dxf_io
