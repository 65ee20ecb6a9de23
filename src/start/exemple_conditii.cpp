// Step conditions of guided examples, evaluated against the live window:
// the drawing and its last calculation pass, the docks and panel bar, the
// application's windows and the saved state.

#include "start/exemple.h"

#include "baza/eroare.h"
#include "calcul/calcul.h"
#include "cam/lucrare.h"
#include "comenzi/bara_panouri.h"
#include "editor/editor.h"
#include "limbi/limbi.h"
#include "start/gazda.h"

#include <QApplication>
#include <QDockWidget>
#include <algorithm>
#include <cmath>

namespace exemple {

namespace {

[[noreturn]] void rau() {
    throw Eroare(limbi::tr("The step's condition is malformed."));
}

const Json& obiect(const Json& c) {
    if (!c.is_object()) rau();
    return c;
}

// `min` of a record: whole, cut toward zero; 1 when absent.
int64_t minim(const Json& c) {
    const auto it = c.find("min");
    if (it == c.end()) return 1;
    const auto v = model::ca_intreg(*it);
    if (!v) rau();
    return *v;
}

// The value of `cheie`, or an empty record when absent or empty.
const Json& sau_gol(const Json& c, const char* cheie) {
    static const Json nimic = Json::object();
    const auto it = c.find(cheie);
    if (it == c.end() || !model::adevarat(*it)) return nimic;
    return *it;
}

bool acelasi_text(const Json& v, const QString& s) {
    return v.is_string() && QString::fromStdString(v.get<std::string>()) == s;
}

QString text_din(const Json& v) {
    return QString::fromStdString(v.get<std::string>());
}

qsizetype lungime(const Json& v) {
    if (v.is_array() || v.is_object()) return static_cast<qsizetype>(v.size());
    if (v.is_string()) return static_cast<qsizetype>(text_din(v).size());
    rau();
}

QString nume_clasa(const QObject& o) {
    const QString n = QString::fromLatin1(o.metaObject()->className());
    const qsizetype i = n.lastIndexOf(QStringLiteral("::"));
    return i < 0 ? n : n.mid(i + 2);
}

bool test(const std::string& cheie, const Json& c, Gazda& app) {
    editor::Editor& ed = app.editor_ghid();
    if (cheie == "forme") {
        const auto n = static_cast<int64_t>(_forme_potrivite(ed, c).size());
        return n >= minim(c);
    }
    if (cheie == "variabila") {
        obiect(c);
        if (!c.contains("nume")) rau();
        const Json& nume = c["nume"];
        if (!nume.is_string() || !ed.calc) return false;
        const QString n = text_din(nume);
        if (!ed.calc->var.contains(n) || ed.calc->var_erori.contains(n)) return false;
        if (c.contains("val")) return _aproape(ed.calc->var.value(n), c["val"]);
        return true;
    }
    if (cheie == "panou") {
        QDockWidget* d = app.doc_ghid(QStringLiteral("panouri"));
        if (!d || !d->isVisible()) return false;
        const bara_panouri::BaraPanouri* b = app.panouri_ghid();
        const auto curent = b ? b->curent() : std::nullopt;
        return curent && acelasi_text(c, *curent);
    }
    if (cheie == "tab") {
        QDockWidget* d = c.is_string() ? app.doc_ghid(text_din(c)) : nullptr;
        if (!d || !d->isVisible() || !d->widget()) return false;
        return !d->widget()->visibleRegion().isEmpty();
    }
    if (cheie == "operatie") {
        obiect(c);
        const auto tip = c.find("tip");
        const Json& nu = sau_gol(c, "nu");
        int64_t n = 0;
        for (const Json& op : _operatii(*ed.doc)) {
            if (tip != c.end() && !model::egal(op.value("tip", Json()), *tip)) continue;
            bool pastrat = true;
            for (const auto& [k, v] : nu.items())
                if (model::egal(op.value(k, Json()), v)) {
                    pastrat = false;
                    break;
                }
            n += pastrat;
        }
        return n >= minim(c);
    }
    if (cheie == "variante") {
        obiect(c);
        const Json& sectiune = ed.doc->variante;
        qsizetype n = 0;
        if (sectiune.is_object()) {
            const auto it = sectiune.find("randuri");
            if (it != sectiune.end() && model::adevarat(*it)) n = lungime(*it);
        }
        return n >= minim(c);
    }
    if (cheie == "in_placa") return _in_placa(ed, c);
    if (cheie == "fereastra") {
        for (const QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && acelasi_text(c, nume_clasa(*w))) return true;
        return false;
    }
    if (cheie == "salvat") return ed.cale && !ed.modificat;
    return false;
}

} // namespace

bool gol(const Json& v) {
    if (v.is_null()) return true;
    if (v.is_boolean()) return !v.get<bool>();
    if (v.is_number()) return v.get<double>() == 0.0;
    if (v.is_string() || v.is_array() || v.is_object()) return v.empty() || v == "";
    return false;
}

bool _aproape(double a, const Json& b) {
    const auto x = model::ca_real(b);
    if (!x) rau();
    return std::abs(a - *x) <= TOLERANTA;
}

std::vector<Json> _operatii(const model::Document& doc) {
    // The job as the CAM page builds it, so an attribute the file leaves out
    // reads as its default.
    std::vector<Json> r;
    for (const lucrare::OperatiePtr& op : lucrare::Lucrare::din_document(doc).operatii)
        r.push_back(op->in_dict());
    return r;
}

namespace {

// A name the condition asks for, read once: absent asks nothing, and a value
// that is no text equals no name.
struct NumeCerut {
    bool cerut = false;
    std::optional<QString> text;

    NumeCerut(const Json& c, const char* cheie) {
        const auto it = c.find(cheie);
        if (it == c.end()) return;
        cerut = true;
        if (it->is_string()) text = text_din(*it);
    }
    bool respinge(const QString& nume) const { return cerut && (!text || *text != nume); }
};

// The required values of a filter, read once: each number converts when it is
// first compared, as the file's order asks.
struct Cerinte {
    struct Camp {
        QString nume;
        const Json* valoare;
        mutable std::optional<double> numar;
    };
    std::vector<Camp> campuri;

    explicit Cerinte(const Json& cerute) {
        for (const auto& [k, v] : cerute.items())
            campuri.push_back({QString::fromStdString(k), &v, std::nullopt});
    }
    bool tin(const ValoriEvaluate& val) const {
        for (const Camp& c : campuri) {
            const auto it = val.constFind(c.nume);
            if (it == val.cend()) return false;
            if (!c.numar) {
                c.numar = model::ca_real(*c.valoare);
                if (!c.numar) rau();
            }
            if (!(std::abs(*it - *c.numar) <= TOLERANTA)) return false;
        }
        return true;
    }
};

} // namespace

std::vector<model::FormaPtr> _forme_potrivite(const editor::Editor& ed, const Json& c) {
    obiect(c);
    std::vector<model::FormaPtr> r;
    const NumeCerut tip(c, "tip"), layer(c, "layer");
    const Json& cerute = sau_gol(c, "val");
    const Json& formula = sau_gol(c, "formula");
    if (!cerute.is_object() || !formula.is_object()) rau();
    const bool rotit = c.contains("rotit") && model::adevarat(c["rotit"]) && cerute.contains("w") &&
                       cerute.contains("h");
    Json intors = Json::object();
    if (rotit) {
        intors = cerute;
        intors["w"] = cerute["h"];
        intors["h"] = cerute["w"];
    }
    // Both keep pointers into the values they were made from.
    const Cerinte drept(cerute), intoarse(intors);
    std::vector<std::pair<QString, QString>> fragmente;
    for (const auto& [k, fragment] : formula.items()) {
        if (!fragment.is_string()) rau();
        fragmente.emplace_back(QString::fromStdString(k), text_din(fragment));
    }
    if (!ed.calc) return r;
    for (const model::FormaPtr& f : ed.doc->forme) {
        if (f->copie_de) continue;
        if (tip.respinge(f->tip) || layer.respinge(f->layer)) continue;
        // Looked up in place: a copied pointer costs two atomic counts a shape.
        const auto gasit = ed.calc->val.constFind(f->nume);
        if (gasit == ed.calc->val.cend() || !*gasit) continue;
        const ValoriEvaluate& val = **gasit;
        if (!drept.tin(val) && !(rotit && intoarse.tin(val))) continue;
        bool potriveste = true;
        for (const auto& [k, fragment] : fragmente)
            // The text as the user wrote it, not its value.
            if (!f->campuri.valoare(k).contains(fragment, Qt::CaseInsensitive)) {
                potriveste = false;
                break;
            }
        if (potriveste) r.push_back(f);
    }
    return r;
}

bool _in_placa(const editor::Editor& ed, const Json& c) {
    obiect(c);
    if (!c.contains("placa") || !c.contains("layer")) rau();
    const Json& placa = c["placa"];
    if (!placa.is_array() || placa.size() != 2) rau();
    Json filtru = {{"tip", model::DREPTUNGHI.toStdString()},
                   {"val", {{"w", placa[0]}, {"h", placa[1]}}},
                   {"rotit", true}};
    const auto placi = _forme_potrivite(ed, filtru);
    const NumeCerut layer(c, "layer");
    // A box holds every piece exactly when it holds their joint extent, so
    // each sheet is judged in one comparison, without a list of pieces.
    struct Intindere {
        double x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
        qsizetype n = 0;
    };
    const auto intindere = [&](const model::Forma* fara) {
        Intindere r;
        if (!ed.calc) return r;
        for (const model::FormaPtr& f : ed.doc->forme) {
            if (f.get() == fara || layer.respinge(f->layer) || f->copie_de) continue;
            const auto b = ed.calc->cutii.find(f->nume);
            if (b == ed.calc->cutii.cend()) continue;
            ++r.n;
            r.x0 = std::min(r.x0, (*b)[0]);
            r.y0 = std::min(r.y0, (*b)[1]);
            r.x1 = std::max(r.x1, (*b)[2]);
            r.y1 = std::max(r.y1, (*b)[3]);
        }
        return r;
    };
    const Intindere toate = intindere(nullptr);
    if (placi.empty() || toate.n == 0) return false;
    for (const model::FormaPtr& p : placi) {
        const auto b = ed.calc->cutii.value(p->nume);
        // A sheet on the pieces' layer is no piece of itself.
        const Intindere k = layer.respinge(p->layer) ? toate : intindere(p.get());
        if (k.n == 0) return true;
        if (b[0] - TOLERANTA <= k.x0 && k.x1 <= b[2] + TOLERANTA && b[1] - TOLERANTA <= k.y0 &&
            k.y1 <= b[3] + TOLERANTA)
            return true;
    }
    return false;
}

bool indeplinit(const Json& cond, Gazda& app) {
    if (gol(cond)) return false;
    if (cond.is_array()) {
        for (const Json& e : cond)
            if (!indeplinit(e, app)) return false;
        return true;
    }
    if (!cond.is_object()) rau();
    for (const auto& [cheie, c] : cond.items())
        if (!test(cheie, c, app)) return false;
    return true;
}

} // namespace exemple
