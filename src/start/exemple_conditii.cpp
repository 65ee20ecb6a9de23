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

using Pozitii = calcul::Calcul::Pozitii;

// A name the condition asks for, read once: absent asks nothing, and a value
// that is no text equals no name.
struct NumeCerut {
    bool cerut = false;
    std::optional<QString> text;
    int32_t numar = -1; // in the pass's view; -1 when no shape has it

    NumeCerut(const Json& c, const char* cheie) {
        const auto it = c.find(cheie);
        if (it == c.end()) return;
        cerut = true;
        if (it->is_string()) text = text_din(*it);
    }
    void leaga(const Pozitii* p, bool e_tip) {
        if (p && text) numar = e_tip ? p->numar_tip(*text) : p->numar_layer(*text);
    }
    bool respinge(const QString& nume) const { return cerut && (!text || *text != nume); }
    bool respinge(int32_t n) const { return cerut && (numar < 0 || n != numar); }
};

// Without the pass's view, the shape records and their fields lie anywhere on
// the heap: each is asked for a few shapes ahead of its test, so that the
// reads of several shapes overlap; the fields once the record has come.
void cere_inainte(const model::Forme& forme, qsizetype i, bool cu_campuri) {
    constexpr qsizetype INAINTE = 16;
    if (i + INAINTE < forme.size()) {
        const model::Forma* f = forme.at(i + INAINTE).get();
        __builtin_prefetch(f);
        __builtin_prefetch(&f->copie_de);
    }
    if (cu_campuri && i + INAINTE / 2 < forme.size()) {
        const auto& c = forme.at(i + INAINTE / 2)->campuri;
        if (!c.empty()) {
            const char* p = reinterpret_cast<const char*>(&c.valoare_la(0));
            for (int k = 0; k < 2; ++k)
                __builtin_prefetch(p + 64 * k);
        }
    }
}

// The last pass's values and boxes, with the shapes' marks, kinds, layers and
// texts: by position in the pass's view while the drawing's list is the one
// the pass read, from the shapes and by name otherwise (the list changed
// since). The shape records lie anywhere on the heap; the view is read front
// to back.
class Rezultate {
public:
    Rezultate(const calcul::Calcul& calc, const model::Forme& forme)
        : calc_(calc), poz_(calc.pozitii(forme)) {}

    const Pozitii* pozitii() const { return poz_; }

    // The values of one field by position; null when no shape has it or the
    // list changed since the pass.
    const std::vector<double>* coloana(const QString& camp) const {
        return poz_ ? poz_->coloana(camp) : nullptr;
    }
    const Pozitii::Texte* texte_mici(const QString& camp) const {
        return poz_ ? poz_->texte_mici(camp) : nullptr;
    }

    // Where the values of one shape are found.
    struct Valori {
        size_t pozitie = 0;
        const ValoriEvaluate* dupa_nume = nullptr;

        const double* gaseste(const QString& camp, const std::vector<double>* coloana) const {
            if (dupa_nume) {
                const auto it = dupa_nume->constFind(camp);
                return it == dupa_nume->cend() ? nullptr : &*it;
            }
            if (!coloana) return nullptr;
            const double& v = (*coloana)[pozitie];
            return Pozitii::lipsa(v) ? nullptr : &v;
        }
    };

    // The shape at position `i` of `forme` is read only without the view.
    bool copie(qsizetype i, const model::Forme& forme) const {
        return poz_ ? poz_->copie[static_cast<size_t>(i)] : forme.at(i)->copie_de.has_value();
    }
    bool respinge_tip(const NumeCerut& t, qsizetype i, const model::Forme& forme) const {
        return poz_ ? t.respinge(poz_->tip[static_cast<size_t>(i)]) : t.respinge(forme.at(i)->tip);
    }
    bool respinge_layer(const NumeCerut& l, qsizetype i, const model::Forme& forme) const {
        return poz_ ? l.respinge(poz_->layer[static_cast<size_t>(i)])
                    : l.respinge(forme.at(i)->layer);
    }

    // False when the pass holds no values for the shape at position `i`.
    bool valori(qsizetype i, const model::Forme& forme, Valori& v) const {
        if (poz_) {
            v = {static_cast<size_t>(i), nullptr};
            return poz_->cu_val[v.pozitie];
        }
        // Looked up in place: a copied pointer costs two atomic counts a shape.
        const auto it = calc_.val.constFind(forme.at(i)->nume);
        if (it == calc_.val.cend() || !*it) return false;
        v = {0, it->get()};
        return true;
    }

    const geometrie::Cutie* cutie(qsizetype i, const model::Forme& forme) const {
        if (poz_) {
            const auto k = static_cast<size_t>(i);
            return poz_->cu_cutie[k] ? &poz_->cutii[k] : nullptr;
        }
        const auto it = calc_.cutii.constFind(forme.at(i)->nume);
        return it == calc_.cutii.cend() ? nullptr : &*it;
    }

private:
    const calcul::Calcul& calc_;
    const Pozitii* poz_;
};

// The required values of a filter, read once: each number converts when it is
// first compared, as the file's order asks.
struct Cerinte {
    struct Camp {
        QString nume;
        Json valoare;
        mutable std::optional<double> numar;
        const std::vector<double>* coloana = nullptr;
    };
    std::vector<Camp> campuri;

    explicit Cerinte(const Json& cerute) {
        for (const auto& [k, v] : cerute.items())
            campuri.push_back({QString::fromStdString(k), v, std::nullopt});
    }
    void leaga(const Rezultate& r) {
        for (Camp& c : campuri)
            c.coloana = r.coloana(c.nume);
    }
    bool tin(const Rezultate::Valori& val) const {
        for (const Camp& c : campuri) {
            const double* v = val.gaseste(c.nume, c.coloana);
            if (!v) return false;
            if (!c.numar) {
                c.numar = model::ca_real(c.valoare);
                if (!c.numar) rau();
            }
            if (!(std::abs(*v - *c.numar) <= TOLERANTA)) return false;
        }
        return true;
    }
};

Json intoarse(const Json& cerute) {
    Json r = cerute;
    r["w"] = cerute["h"];
    r["h"] = cerute["w"];
    return r;
}

// A shape filter read once, then asked shape by shape in drawing order.
class Filtru {
public:
    Filtru(const editor::Editor& ed, const Json& c)
        : ed_(ed), tip_(obiect(c), "tip"), layer_(c, "layer"), cerute_(sau_gol(c, "val")),
          formula_(sau_gol(c, "formula")),
          rotit_(cerute_.is_object() && c.contains("rotit") && model::adevarat(c["rotit"]) &&
                 cerute_.contains("w") && cerute_.contains("h")),
          drept_(cerute_.is_object() ? cerute_ : Json::object()),
          intors_(rotit_ ? intoarse(cerute_) : Json::object()) {
        if (!cerute_.is_object() || !formula_.is_object()) rau();
        // The sides that must carry a locked distance: a list of side keys.
        if (const Json& cote = sau_gol(c, "cote"); !cote.empty()) {
            if (!cote.is_array()) rau();
            for (const Json& latura : cote) {
                if (!latura.is_string()) rau();
                cote_.push_back(text_din(latura));
            }
        }
        for (const auto& [k, fragment] : formula_.items()) {
            if (!fragment.is_string()) rau();
            fragmente_.push_back(
                {QString::fromStdString(k), text_din(fragment).toLower(), nullptr, {}});
        }
        if (ed.calc) {
            rez_.emplace(*ed.calc, ed.doc->forme);
            tip_.leaga(rez_->pozitii(), true);
            layer_.leaga(rez_->pozitii(), false);
            drept_.leaga(*rez_);
            intors_.leaga(*rez_);
            for (Fragment& fr : fragmente_) {
                fr.texte = rez_->texte_mici(fr.camp);
                if (fr.texte) fr.gasit.assign(static_cast<size_t>(fr.texte->texte.size()), 0);
            }
        }
    }

    // Null without a calculation pass.
    const Rezultate* rezultate() const { return rez_ ? &*rez_ : nullptr; }
    // The shapes' records are needed only without the pass's view.
    bool din_vedere() const { return rez_ && rez_->pozitii(); }

    // The shape at position `i` of the drawing.
    bool trece(qsizetype i) const {
        const Rezultate& r = *rez_;
        const model::Forme& f = ed_.doc->forme;
        if (r.copie(i, f)) return false;
        if (r.respinge_tip(tip_, i, f) || r.respinge_layer(layer_, i, f)) return false;
        Rezultate::Valori val;
        if (!r.valori(i, f, val)) return false;
        if (!drept_.tin(val) && !(rotit_ && intors_.tin(val))) return false;
        for (const Fragment& fr : fragmente_)
            if (!contine(fr, i, f)) return false;
        if (!cote_.empty()) {
            // A lock lives on the shape, not in the pass.
            const model::Cote& blocate = f.at(i)->cote;
            for (const QString& latura : cote_) {
                const model::CotaBlocata* b = blocate.gaseste(latura);
                if (!b || b->ref.isEmpty()) return false;
            }
        }
        return true;
    }

    // Calls `ia(forma)` for every shape that passes, in drawing order, until
    // it returns false.
    template <class F> void pentru_fiecare(F&& ia) const {
        if (!rez_) return;
        const auto& forme = ed_.doc->forme;
        const bool din_forme = !din_vedere();
        for (qsizetype i = 0; i < forme.size(); ++i) {
            if (din_forme) cere_inainte(forme, i, !fragmente_.empty());
            if (trece(i) && !ia(forme.at(i))) return;
        }
    }

private:
    struct Fragment {
        QString camp, text;                 // the text in lower case
        const Pozitii::Texte* texte;        // the field's texts in the pass's view
        mutable std::vector<uint8_t> gasit; // by text: 0 not searched yet, 1 holds, 2 not
    };

    // The text as the user wrote it, not its value (empty when the shape has
    // no such field), holds the fragment, both in lower case.
    bool contine(const Fragment& fr, qsizetype i, const model::Forme& forme) const {
        if (rez_->pozitii()) {
            if (!fr.texte) return QString().contains(fr.text);
            // Each distinct text is searched once.
            const auto k = static_cast<size_t>(fr.texte->numar[static_cast<size_t>(i)]);
            if (!fr.gasit[k])
                fr.gasit[k] =
                    fr.texte->texte.at(static_cast<qsizetype>(k)).contains(fr.text) ? 1 : 2;
            return fr.gasit[k] == 1;
        }
        // Read in place: a copy would write its count on every shape.
        for (const auto& [camp, t] : forme.at(i)->campuri)
            if (camp == fr.camp) return t.toLower().contains(fr.text);
        return QString().contains(fr.text);
    }

    const editor::Editor& ed_;
    NumeCerut tip_, layer_;
    const Json& cerute_;
    const Json& formula_;
    bool rotit_;
    Cerinte drept_, intors_;
    std::vector<Fragment> fragmente_;
    std::vector<QString> cote_;
    std::optional<Rezultate> rez_;
};

// How many shapes pass, counted no further than `destul`: once one shape has
// passed, every required value has converted, so no later shape can fail the
// condition as malformed.
int64_t numara(const editor::Editor& ed, const Json& c, int64_t destul) {
    int64_t n = 0;
    Filtru(ed, c).pentru_fiecare(
        [&](const model::FormaPtr&) { return ++n < destul || destul <= 0; });
    return n;
}

bool test(const std::string& cheie, const Json& c, Gazda& app) {
    editor::Editor& ed = app.editor_ghid();
    if (cheie == "forme") {
        obiect(c);
        const int64_t min = minim(c);
        return numara(ed, c, min) >= min;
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

std::vector<model::FormaPtr> _forme_potrivite(const editor::Editor& ed, const Json& c) {
    std::vector<model::FormaPtr> r;
    Filtru(ed, c).pentru_fiecare([&](const model::FormaPtr& f) {
        r.push_back(f);
        return true;
    });
    return r;
}

bool _in_placa(const editor::Editor& ed, const Json& c) {
    obiect(c);
    if (!c.contains("placa") || !c.contains("layer")) rau();
    const Json& placa = c["placa"];
    if (!placa.is_array() || placa.size() != 2) rau();
    const Json cerinta = {{"tip", model::DREPTUNGHI.toStdString()},
                          {"val", {{"w", placa[0]}, {"h", placa[1]}}},
                          {"rotit", true}};
    const Filtru e_placa(ed, cerinta);
    NumeCerut layer(c, "layer");
    if (!ed.calc) return false;
    // One pass finds the sheets and the pieces' joint extent. A box holds
    // every piece exactly when it holds that extent; a sheet among the pieces
    // lies inside its own box, so it needs leaving out only when it is the
    // only piece or its box is not a number.
    struct Foaie {
        const model::Forma* forma;
        geometrie::Cutie cutie; // zero without a box
        bool piesa;
    };
    std::vector<Foaie> placi;
    double x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
    qsizetype piese = 0, nedefinite = 0;
    const model::Forma* nedefinita = nullptr;
    const Rezultate& rez = *e_placa.rezultate();
    layer.leaga(rez.pozitii(), false);
    const bool din_forme = !e_placa.din_vedere();
    const auto& forme = ed.doc->forme;
    for (qsizetype i = 0; i < forme.size(); ++i) {
        if (din_forme) cere_inainte(forme, i, false);
        const bool e_foaie = e_placa.trece(i);
        const geometrie::Cutie* k = rez.copie(i, forme) || rez.respinge_layer(layer, i, forme)
                                        ? nullptr
                                        : rez.cutie(i, forme);
        if (k) {
            ++piese;
            if (std::isnan((*k)[0]) || std::isnan((*k)[1]) || std::isnan((*k)[2]) ||
                std::isnan((*k)[3])) {
                ++nedefinite;
                nedefinita = forme.at(i).get();
            } else {
                x0 = std::min(x0, (*k)[0]);
                y0 = std::min(y0, (*k)[1]);
                x1 = std::max(x1, (*k)[2]);
                y1 = std::max(y1, (*k)[3]);
            }
        }
        if (e_foaie) {
            const geometrie::Cutie* b = k ? k : rez.cutie(i, forme);
            placi.push_back({forme.at(i).get(), b ? *b : geometrie::Cutie{}, k != nullptr});
        }
    }
    if (placi.empty() || piese == 0) return false;
    for (const auto& [p, b, e_piesa] : placi) {
        // A sheet on the pieces' layer is no piece of itself.
        if (e_piesa && piese == 1) return true;
        // A piece whose box is not a number lies inside no sheet.
        if (nedefinite > 1 || (nedefinite == 1 && (!e_piesa || nedefinita != p))) continue;
        if (b[0] - TOLERANTA <= x0 && x1 <= b[2] + TOLERANTA && b[1] - TOLERANTA <= y0 &&
            y1 <= b[3] + TOLERANTA)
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
