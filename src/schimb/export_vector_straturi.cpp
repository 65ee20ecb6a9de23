// A drawing as painter layers: shape outlines, dimension layers, the layer
// list with array copies merged, and the export entry that picks a writer.

#include "schimb/export_vector.h"
#include "schimb/export_vector_intern.h"

#include "baza/eroare.h"
#include "baza/numere.h"
#include "calcul/calcul.h"
#include "geometrie/generatoare.h"
#include "limbi/limbi.h"
#include "model/poze.h"

#include <QFileInfo>
#include <cmath>
#include <limits>
#include <numbers>

namespace export_vector {

using limbi::tr;

// Turns a document's shapes into painter layers and hands them to the writer that the file name's
// extension picks. Each visible shape's evaluated values become a path, which is repeated at its
// array offsets and joined with colours, width, opacity and an optional picture; a dimension
// becomes two layers instead. One element budget runs through all the shapes of an export, so an
// oversized drawing fails before anything is written. The export entry builds the layers first,
// asks whether they draw anything, and only then calls a writer, passing progress along.
const DictOrdonat<QString, QString>& FORMATE() {
    // Built on first use, after the language is set.
    static const DictOrdonat<QString, QString> t = {{QStringLiteral("pdf"), tr("PDF (vector)")},
                                                    {QStringLiteral("svg"), tr("SVG (vector)")},
                                                    {QStringLiteral("eps"), tr("EPS (vector)")},
                                                    {QStringLiteral("png"), tr("PNG (image)")}};
    return t;
}

namespace {

[[noreturn]] void prea_mare() {
    throw Eroare(tr("The drawing is too large to export."));
}

// Counts path elements against the budget of one export.
struct Buget {
    qint64 ramas = BUGET_ELEMENTE;
    // The comparison comes before the subtraction, so a refused cost leaves the remainder as it
    // was and an accepted one never takes it below zero. A cost equal to the remainder still
    // passes.
    void cheltuie(qint64 n) {
        if (n > ramas) prea_mare();
        ramas -= n;
    }
};

} // namespace

// Builds the outline in the shape's own place, without its array offsets. No value means a type
// that has no outline here, such as text or a dimension, or an arc whose sweep is not finite; a
// shape without evaluated values throws instead.
std::optional<QPainterPath> _cale_forma(const model::Forma& f, const calcul::Calcul& calc) {
    const calcul::ValoriPtr vp = calc.val.value(f.nume);
    if (!vp) throw generatoare::EroareCheie(f.nume);
    const ValoriEvaluate& v = *vp;
    QPainterPath p;
    // With odd-even filling, the inner rings a polyline adds further down cut holes, whichever way
    // their points turn.
    p.setFillRule(Qt::OddEvenFill);
    const auto c = [&v](const char* k) { return geometrie::camp(v, QString::fromLatin1(k), 0.0); };
    if (f.tip == model::DREPTUNGHI) {
        _adauga_varfuri(p, geometrie::dreptunghi_varfuri(v), true);
    } else if (f.tip == model::CERC) {
        const geometrie::Raze r = geometrie::raze(v);
        p.addEllipse(QRectF(c("cx") - r.rx, c("cy") - r.ry, 2 * r.rx, 2 * r.ry));
    } else if (f.tip == model::ARC) {
        const geometrie::Raze r = geometrie::raze(v);
        const geometrie::UnghiuriArc u = geometrie::unghiuri_mici(c("a1"), c("a2"));
        const double a1 = u.a1;
        const double sweep = geometrie::peste(a1, u.a2, 360.0) - a1;
        if (!std::isfinite(sweep)) return std::nullopt;
        const double t1 = a1 * std::numbers::pi / 180;
        const double cx = c("cx"), cy = c("cy");
        // The pen must stand on the arc's first point before the curve is added. With a1 = 90, t1
        // is pi/2 and the start is (cx, cy + ry).
        p.moveTo(cx + r.rx * std::cos(t1), cy + r.ry * std::sin(t1));
        _arc(p, cx, cy, r.rx, r.ry, t1, sweep * std::numbers::pi / 180);
    } else if (f.tip == model::LINIE) {
        p.moveTo(c("x1"), c("y1"));
        p.lineTo(c("x2"), c("y2"));
    } else if (f.tip == model::POLILINIE) {
        const calcul::VarfuriPtr pct = calc.puncte.value(f.nume);
        // The outer line closes only if the shape says so, while inner rings are closed
        // regardless. Without computed points the path may stay empty, yet it is still returned,
        // so the shape gets a layer that draws nothing.
        if (pct) _adauga_varfuri(p, geometrie::polilinie_varfuri(v, *pct, true), f.inchisa);
        if (const calcul::InelePtr in = calc.inele.value(f.nume))
            for (const geometrie::Varfuri& inel : *in)
                _adauga_varfuri(p, geometrie::polilinie_varfuri(v, inel, true), true);
    } else {
        return std::nullopt;
    }
    return p;
}

// Returns exactly two layers in a fixed order, which the caller indexes: stroked lines first, then
// arrowheads and text, filled and without a stroke.
Straturi _straturi_cota(const model::Forma& f, const calcul::Calcul& calc, const QString& culoare,
                        double grosime) {
    const calcul::ValoriPtr vp = calc.val.value(f.nume);
    if (!vp) throw generatoare::EroareCheie(f.nume);
    const ValoriEvaluate& v = *vp;
    const geometrie::CotaGeometrie g = geometrie::cota_geometrie(v);
    const double ht = std::max(geometrie::camp(v, QStringLiteral("ht"), 10.0), 0.001);

    QPainterPath linii;
    // Each extension line runs from the measured point past the dimension line by 0.3 of the text
    // height. With ht = 10, p = (0, 0) and q = (0, 20), it ends at (0, 23).
    for (const auto& [p, q] : {std::pair{g.p1, g.q1}, std::pair{g.p2, g.q2}}) {
        const double dx = q.x - p.x, dy = q.y - p.y;
        const double L = std::hypot(dx, dy);
        // Points that coincide give no direction, and the division below would be by zero.
        if (L <= 1e-9) continue;
        linii.moveTo(p.x, p.y);
        linii.lineTo(q.x + dx / L * 0.3 * ht, q.y + dy / L * 0.3 * ht);
    }
    // A dimension with arc points gets its line as short segments through them; any other gets one
    // straight line between q1 and q2.
    if (!g.arc.empty()) {
        linii.moveTo(g.arc.front().x, g.arc.front().y);
        for (size_t i = 1; i < g.arc.size(); ++i)
            linii.lineTo(g.arc[i].x, g.arc[i].y);
    } else {
        linii.moveTo(g.q1.x, g.q1.y);
        linii.lineTo(g.q2.x, g.q2.y);
    }

    QPainterPath semne;
    const double L = std::hypot(g.q2.x - g.q1.x, g.q2.y - g.q1.y);
    if (L > 1e-9) {
        const Punct2 u{(g.q2.x - g.q1.x) / L, (g.q2.y - g.q1.y) / L};
        const double s = 0.7 * ht;
        // A triangle with its tip on q and its base s further along t, 0.3 s to each side. With ht
        // = 10, s is 7, so a tip at (0, 0) and t = (1, 0) put the base corners at (7, 2.1) and (7,
        // -2.1).
        const auto sageata = [&](Punct2 q, Punct2 t) {
            const Punct2 b{q.x + t.x * s, q.y + t.y * s};
            const Punct2 n{-t.y * s * 0.3, t.x * s * 0.3};
            semne.moveTo(q.x, q.y);
            semne.lineTo(b.x + n.x, b.y + n.y);
            semne.lineTo(b.x - n.x, b.y - n.y);
            semne.closeSubpath();
        };
        // Unless the geometry gives its own directions, each arrowhead's body lies towards the
        // other end, so both tips point outwards.
        sageata(g.q1, g.t1.value_or(u));
        sageata(g.q2, g.t2.value_or(Punct2{-u.x, -u.y}));
    }
    const QString text = calc.texte.value(f.nume);
    if (!text.isEmpty()) {
        const geometrie::Colturi k = geometrie::cota_text_cutie(v, text);
        semne.addPath(_cale_text(text, QStringLiteral("Arial"), k[0].x, k[0].y, ht, g.ung, 1.0));
    }

    Strat a;
    a.cale = linii;
    a.contur = culoare;
    a.grosime = grosime;
    Strat b;
    b.cale = semne;
    b.umplere = culoare;
    return {std::move(a), std::move(b)};
}

namespace {

// One shape's layers onto `r`: what `straturi` makes of it.
void straturi_forma_(const model::Forma& f, const model::Layer& layer, const model::Document& doc,
                     const calcul::Calcul& calc, Buget& buget, Straturi& r) {
    // Shapes without values leave here, so the exceptions that the path builders throw for a
    // missing entry are not reached from this function.
    const calcul::ValoriPtr vp = calc.val.value(f.nume);
    // A value beyond the limit leaves the shape without a geometry to write.
    if (!vp || calc.peste_limita.contains(f.nume)) return;
    const ValoriEvaluate& v = *vp;

    // Three cases: no colour of its own takes the layer's, an empty one means no outline, and any
    // other is used as given.
    std::optional<QString> contur;
    if (!f.culoare)
        contur = layer.culoare;
    else if (!f.culoare->isEmpty())
        contur = *f.culoare;
    // A width below zero is none, as one that is no number: every writer
    // strokes it at the default.
    const double grosime = f.grosime && calcul::in_limita(*f.grosime) && *f.grosime >= 0
                               ? *f.grosime
                               : GROSIME_IMPLICITA;
    // An opacity that is no number is none given.
    const double opacitate = std::isnan(f.opacitate) ? 1.0 : std::clamp(f.opacitate, 0.0, 1.0);

    if (f.tip == model::COTA) {
        // A dimension has no separate fill to fall back on, so without an outline colour it is
        // drawn in black.
        Straturi c = _straturi_cota(f, calc, contur.value_or(QStringLiteral("#000000")), grosime);
        buget.cheltuie(c[0].cale.elementCount() + c[1].cale.elementCount());
        for (Strat& s : c)
            r.push_back(std::move(s));
        return;
    }
    QPainterPath una;
    std::optional<QString> umplere;
    if (f.tip == model::TEXT) {
        una = _cale_text(
            f.text, f.font.isEmpty() ? QStringLiteral("Arial") : f.font,
            geometrie::camp(v, QStringLiteral("x"), 0.0),
            geometrie::camp(v, QStringLiteral("y"), 0.0),
            std::max(geometrie::camp(v, QStringLiteral("h"), 0.0), geometrie::INALTIME_MIN_TEXT),
            geometrie::camp(v, QStringLiteral("a"), 0.0), geometrie::lat_text(v));
        // Text is painted by its fill alone: its own fill colour, else the outline colour, else
        // black. The outline is dropped afterwards, since it may have just served as the fill.
        umplere = are_culoare(f.umplere) ? *f.umplere : contur.value_or(QStringLiteral("#000000"));
        contur.reset();
    } else {
        std::optional<QPainterPath> p = _cale_forma(f, calc);
        if (!p) return;
        una = std::move(*p);
        // Lines and arcs are open paths, and a fill would paint the area between their ends, so a
        // fill set on them is left out.
        if (f.tip != model::LINIE && f.tip != model::ARC) umplere = f.umplere;
    }

    const std::vector<Punct2> inst = geometrie::instante(v);
    // The whole array is paid for before any copy is made, so a huge one is refused without
    // building it. Each copy costs one element extra, which makes even empty paths count: a line
    // has 2 elements, so 100 copies cost 300.
    buget.cheltuie(static_cast<qint64>(una.elementCount() + 1) * static_cast<qint64>(inst.size()));
    QPainterPath cale;
    cale.setFillRule(Qt::OddEvenFill);
    if (inst.size() == 1 && inst[0].x == 0 && inst[0].y == 0) {
        cale.addPath(una);
    } else {
        for (const Punct2& o : inst)
            cale.addPath(una.translated(o.x, o.y));
    }

    // The picture is held once, with one matrix for each array copy. If it cannot be loaded, the
    // layer keeps its path and colours and goes on without it.
    std::optional<Poza> poza;
    if (f.imagine && !f.imagine->isEmpty()) {
        if (std::optional<QImage> img = poze::qimage(doc, *f.imagine)) {
            Poza z{std::move(*img), {}};
            z.matrici.reserve(static_cast<qsizetype>(inst.size()));
            for (const Punct2& o : inst)
                z.matrici.append(poze::matrice(f, v, o.x, o.y));
            poza = std::move(z);
        }
    }
    Strat s;
    s.cale = std::move(cale);
    s.umplere = std::move(umplere);
    s.contur = std::move(contur);
    s.grosime = grosime;
    s.opacitate = opacitate;
    s.poza = std::move(poza);
    r.push_back(std::move(s));
}

} // namespace

// When layers share a name the last one decides: a hidden one removes a visible one before it. The
// pointers lead into `doc.layere`, so the document must outlive the result and its layer list must
// not change meanwhile.
QHash<QString, const model::Layer*> layere_vizibile(const model::Document& doc) {
    QHash<QString, const model::Layer*> vizibile;
    for (const model::Layer& l : doc.layere)
        if (l.vizibil)
            vizibile.insert(l.nume, &l);
        else
            vizibile.remove(l.nume);
    return vizibile;
}

// For callers that go shape by shape and keep the budget themselves: `ramas` comes in as what is
// left and goes out reduced. If the shape exceeds it, the exception leaves `ramas` unchanged.
// Whether the layer is visible is not checked here.
void straturi_forma(const model::Forma& f, const model::Layer& l, const model::Document& doc,
                    const calcul::Calcul& calc, qint64& ramas, Straturi& r) {
    Buget buget{ramas};
    straturi_forma_(f, l, doc, calc, buget, r);
    ramas = buget.ramas;
}

Straturi straturi(const model::Document& doc, const calcul::Calcul* calc,
                  const std::optional<QSet<QString>>& doar) {
    // Holds a calculation made here until the function ends, because `calc` then points into it.
    std::optional<calcul::Calcul> propriu;
    if (!calc) calc = &propriu.emplace(doc);
    const QHash<QString, const model::Layer*> vizibile = layere_vizibile(doc);

    Buget buget;
    Straturi r;
    // One layer a shape mostly: no copy of 200,000 of them on the way.
    r.reserve(static_cast<size_t>(doc.forme.size()));
    for (const model::FormaPtr& fp : doc.forme) {
        const model::Forma& f = *fp;
        const model::Layer* layer = vizibile.value(f.layer);
        if (!layer) continue;
        // With a selection given, an array copy passes by its own name or by that of the shape it
        // was copied from.
        if (doar && !doar->contains(f.nume) && !(f.copie_de && doar->contains(*f.copie_de)))
            continue;
        straturi_forma_(f, *layer, doc, *calc, buget, r);
    }
    // Copies far apart can overflow; the bounds stay cached in the paths.
    const QRectF b = cutie(r);
    if (!std::isfinite(b.width()) || !std::isfinite(b.height()) || !std::isfinite(b.left()) ||
        !std::isfinite(b.top()))
        prea_mare();
    return r;
}

// "plan.PDF" gives "pdf", "a.b.svg" gives "svg", and both "plan" and ".svg" give nothing.
QString _extensie(const QString& cale) {
    const QString nume = QFileInfo(cale).fileName();
    const qsizetype i = nume.lastIndexOf(u'.');
    // A point that begins the name starts no extension.
    return i <= 0 ? QString() : nume.mid(i + 1).toLower();
}

namespace {

// The hex text EPS writes for the pictures, against the same budget in bytes.
void masoara_poze_eps(const Straturi& s) {
    qint64 octeti = 0;
    for (const Strat& x : s) {
        if (!x.poza) continue;
        const QImage& img = x.poza->img;
        // The size after shrinking to at most 2000 pixels on the longer side; the 1 keeps an empty
        // image from dividing by zero. A 4000 x 1000 picture gets k = 0.5 and counts as 2000 x
        // 500.
        const double k = std::min(1.0, 2000.0 / std::max({img.width(), img.height(), 1}));
        const qint64 w = std::max<qint64>(1, std::llround(img.width() * k));
        const qint64 h = std::max<qint64>(1, std::llround(img.height() * k));
        // Three colour bytes a pixel, two hex digits each, written again for every copy: 2000 x
        // 500 comes to 6,000,000 bytes a copy.
        octeti += 6 * w * h * x.poza->matrici.size();
        if (octeti > BUGET_OCTETI_EPS) prea_mare();
    }
}

QString mm(double x) {
    return QString::fromStdString(numere::fix(x, 1));
}

// Picks one reason, the most telling first: shapes in error, then no shapes at all, then hidden
// layers, then shapes without size.
QString nimic(const model::Document& doc, const calcul::Calcul& calc,
              const std::optional<QSet<QString>>& doar, bool straturi_goale) {
    QSet<QString> vizibile;
    for (const model::Layer& l : doc.layere)
        if (l.vizibil) vizibile.insert(l.nume);
    bool vreuna = false, ascunsa = false;
    QStringList gresite;
    QString eroare;
    for (const model::FormaPtr& f : doc.forme) {
        if (doar && !doar->contains(f->nume) && !(f->copie_de && doar->contains(*f->copie_de)))
            continue;
        vreuna = true;
        // Hidden is tested before error, so a faulty shape on a hidden layer is not reported as
        // the cause.
        if (!vizibile.contains(f->layer)) {
            ascunsa = true;
        } else if (calc.peste_limita.contains(f->nume)) {
            if (gresite.isEmpty()) eroare = calc.erori.value(f->nume);
            gresite.append(f->nume);
        }
    }
    if (!gresite.isEmpty()) {
        // At most four names are listed, with dots for the rest, and the error text is that of the
        // first.
        QString cine = gresite.mid(0, 4).join(QStringLiteral(", "));
        if (gresite.size() > 4) cine += QStringLiteral(" ...");
        return tr("nothing to export: {nume} in error ({e})", {{"nume", cine}, {"e", eroare}});
    }
    if (!vreuna) return tr("nothing to export: the drawing has no shapes");
    // Hidden layers are blamed only when no layer was made at all; if a visible shape gave an
    // empty one, the size is the reason.
    if (ascunsa && straturi_goale) return tr("nothing to export (hidden layers are not exported)");
    return tr("nothing to export: the shapes draw nothing (they have no size)");
}

} // namespace

// No value means that at least one layer draws something; otherwise the result is the message to
// show. `s` should come from the same document and selection, as the reason is worked out from
// those.
std::optional<QString> nimic_de_exportat(const model::Document& doc, const calcul::Calcul& calc,
                                         const std::optional<QSet<QString>>& doar,
                                         const Straturi& s) {
    if (std::any_of(s.begin(), s.end(), _deseneaza_ceva)) return std::nullopt;
    return nimic(doc, calc, doar, s.empty());
}

// Returns the message for the user, or an empty string if the export was stopped; failures leave
// as exceptions.
QString exporta(const QString& cale, const model::Document& doc, const calcul::Calcul* calc,
                const std::optional<QSet<QString>>& doar, int dpi, bool transparent,
                const std::optional<QString>& foaie, const QString& scara, const QString& orientare,
                const Progres& progres) {
    const QString ext = _extensie(cale);
    std::optional<calcul::Calcul> propriu;
    if (!calc) calc = &propriu.emplace(doc);
    // The layers first, a tenth of the way; the writer the rest.
    constexpr double STRATURI = 0.1;
    // Maps the writer's 0 to 1 onto the remaining nine tenths, so its 0.5 is reported as 0.55.
    // Without a callback it stays empty, which the writers test before calling.
    const Progres scriere =
        progres ? Progres([&progres](double f) { return progres(STRATURI + (1 - STRATURI) * f); })
                : Progres();
    try {
        const Straturi s = straturi(doc, calc, doar);
        if (const std::optional<QString> e = nimic_de_exportat(doc, *calc, doar, s))
            throw Eroare(*e);
        intern::spune(progres, STRATURI);
        const QRectF r = cutie(s);
        if (ext == u"png") {
            const auto [w, h] = scrie_png(cale, s, dpi, transparent, scriere);
            if (w == 0) return {};
            return tr("PNG written: {f} ({w} x {h} px, {dpi} dpi)",
                      {{"f", cale}, {"w", w}, {"h", h}, {"dpi", dpi}});
        }
        // Must stand before the plain PDF case, which would otherwise take the exports with a
        // sheet size too.
        if (ext == u"pdf" && foaie && !foaie->isEmpty()) {
            const Asezare a = aseaza(r, *foaie, scara, orientare);
            intern::scrie_pdf_foi(cale, s, a, &doc, {}, scriere);
            return tr("PDF written: {f} ({t})", {{"f", cale}, {"t", a.text()}});
        }
        if (ext == u"pdf") {
            intern::scrie_pdf(cale, s, &doc, {}, scriere);
        } else if (ext == u"svg") {
            intern::scrie_svg(cale, s, &doc, {}, scriere);
        } else if (ext == u"eps") {
            // Measured before the writer starts, so that pictures too large as hex text are
            // refused before that text is built.
            masoara_poze_eps(s);
            intern::scrie_eps(cale, s, &doc, {}, scriere);
        } else {
            throw Eroare(tr("unknown format: .{ext}", {{"ext", ext}}));
        }
        return tr(
            "{fmt} written: {f} ({w} x {h} mm, vector)",
            {{"fmt", ext.toUpper()}, {"f", cale}, {"w", mm(r.width())}, {"h", mm(r.height())}});
    } catch (const Oprit&) {
        // A stop asked for through the progress callback is not an error, so it ends as an empty
        // message.
        return {};
    }
}

} // namespace export_vector
