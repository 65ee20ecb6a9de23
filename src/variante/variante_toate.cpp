// Every variant, as many times as its piece count, in one new drawing.

#include "variante/variante.h"
#include "variante/variante_intern.h"

#include "editor/editor.h"
#include "editor/reguli.h"
#include "formule/formule.h"
#include "limbi/limbi.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace variante {

using model::Json;

QString _lasat_afara(const QString& v, const QStringList& e) {
    return limbi::tr("{v} left out: {e}", {{"v", v}, {"e", e.mid(0, 3).join(QStringLiteral("; "))}});
}

namespace {

bool e_copie(const model::Forma& f) {
    return f.copie_de && !f.copie_de->isEmpty();
}

std::optional<QSet<QString>> schimbate(const editor::Editor& ed, const QStringList& nume) {
    // Copy rules regenerate their copies: the pass must then look at everything.
    if (reguli::are_reguli(*ed.doc)) return std::nullopt;
    return QSet<QString>(nume.begin(), nume.end());
}

// The operations' shape lists point at every copy of their shapes; an
// operation on a layer stays as it is. No operation, no job.
Json job_pe_copii(const Json& cam, const DictOrdonat<QString, QStringList>& harta) {
    if (!cam.is_object()) return Json::object();
    auto ops = cam.find("operatii");
    if (ops == cam.end() || !ops->is_array() || ops->empty()) return Json::object();
    Json r = cam;
    for (Json& op : r["operatii"]) {
        if (!op.is_object()) continue;
        if (auto l = op.find("layer"); l != op.end() && !model::ca_text(*l).isEmpty() &&
                                       !l->is_null())
            continue;
        Json forme = Json::array();
        if (auto v = op.find("forme"); v != op.end() && v->is_array())
            for (const Json& n : *v)
                if (const QStringList* copii = harta.gaseste(model::ca_text(n)))
                    for (const QString& c : *copii)
                        forme.push_back(c.toStdString());
        op["forme"] = std::move(forme);
    }
    return r;
}

} // namespace

QString _mutat(const QString& text, double d) {
    if (auto v = formule::adauga(text, d)) return *v;
    return QStringLiteral("(") + formule::curata(text) + QStringLiteral(")+(") + formule::fmt(d) +
           QStringLiteral(")");
}

namespace {

// Whether the formula reads a shape of the set ("D1.dr + 10").
bool citeste_din(const QString& text, const QSet<QString>& multime) {
    if (!text.contains(u'.')) return false;
    auto it = editor::_REF_FORMA().globalMatch(text);
    while (it.hasNext())
        if (multime.contains(it.next().captured(1))) return true;
    return false;
}

double valoare_camp(const calcul::Calcul& c, const QString& forma, const QString& camp) {
    auto it = c.val.constFind(forma);
    if (it == c.val.cend() || !*it) return 0.0;
    return (*it)->value(camp, 0.0);
}

} // namespace

void _deplaseaza(editor::Editor& ed, const QStringList& nume, double dx, double dy) {
    const QSet<QString> multime(nume.begin(), nume.end());
    struct Axa {
        QString axa;
        double d;
        QString st, dr;
    };
    const Axa axe[] = {{QStringLiteral("x"), dx, QStringLiteral("st"), QStringLiteral("dr")},
                       {QStringLiteral("y"), dy, QStringLiteral("jos"), QStringLiteral("sus")}};
    // A position that follows another shape of the set already moves with
    // it: shifted too, it would move twice. Such fields take, after the
    // pass, only what their own move still lacks.
    struct Amanat {
        QString forma, camp;
        double d, inainte;
    };
    std::vector<Amanat> amanate;
    const std::shared_ptr<calcul::Calcul> inainte = ed.calc;
    for (const QString& n : nume) {
        model::Forma* f = ed.doc->forma(n);
        if (!f) continue;
        for (const Axa& a : axe) {
            if (std::fabs(a.d) < 1e-12) continue;
            if (f->cote.contine(a.st) || f->cote.contine(a.dr)) {
                // A lock to a shape of the moving set moves with it; any
                // other takes the offset, and the fields stay.
                for (const QString& latura : {a.st, a.dr}) {
                    model::CotaBlocata* c = f->cote.gaseste(latura);
                    if (!c || multime.contains(c->ref)) continue;
                    c->d = _mutat(c->d.value_or(QStringLiteral("0")),
                                  a.d * model::LATURI().gaseste(latura)->semn);
                }
                continue;
            }
            const auto* pe_axe = model::CAMPURI_AXA().gaseste(f->tip);
            if (!pe_axe) continue;
            const model::CampuriAxa* c = pe_axe->gaseste(a.axa);
            if (!c) continue;
            for (const QString& camp : c->pozitie.isEmpty() ? c->intindere : c->pozitie) {
                const QString t = f->campuri.valoare(camp, QStringLiteral("0"));
                if (inainte && citeste_din(t, multime))
                    amanate.push_back({n, camp, a.d, valoare_camp(*inainte, n, camp)});
                else
                    f->campuri.seteaza(camp, _mutat(t, a.d));
            }
        }
    }
    ed.recalculeaza(schimbate(ed, nume), true);
    bool inca = false;
    for (const Amanat& a : amanate) {
        const double lipsa = a.d - (valoare_camp(*ed.calc, a.forma, a.camp) - a.inainte);
        if (std::fabs(lipsa) < 1e-9) continue;
        model::Forma* f = ed.doc->forma(a.forma);
        f->campuri.seteaza(a.camp, _mutat(f->campuri.valoare(a.camp), lipsa));
        inca = true;
    }
    if (inca) ed.recalculeaza(schimbate(ed, nume), true);
}

Toate toate(const model::Document& doc, const std::vector<Rand>& randuri_,
            const std::optional<std::pair<double, double>>& placa, const Progres& progres) {
    auto nou = std::make_shared<model::Document>(doc.layere);
    nou->poze = doc.poze;
    nou->parametric = doc.parametric;
    auto ed = std::make_unique<editor::Editor>();
    ed->_incarca(nou, std::nullopt);

    int64_t total = 0;
    for (const Rand& r : randuri_)
        if (r.buc > 0)
            total = r.buc > std::numeric_limits<int64_t>::max() - total
                        ? std::numeric_limits<int64_t>::max()
                        : total + r.buc;
    Toate rez{ed->doc, {}, std::nullopt};
    if (total > MAX_BUCATI) {
        rez.probleme.append(limbi::tr("At most {m} pieces at once.",
                                      {{"m", static_cast<long long>(MAX_BUCATI)}}));
        ed->selectie.clear();
        return rez;
    }

    DictOrdonat<QString, QStringList> harta;
    double x = 0.0, y = 0.0, rand_h = 0.0;
    int64_t facute = 0;
    for (size_t i = 0; i < randuri_.size(); ++i) {
        const Rand& r = randuri_[i];
        const auto k = static_cast<int64_t>(i + 1);
        if (r.buc <= 0) continue;
        const std::unique_ptr<editor::Editor> ev = editor(doc, r);
        const QStringList e = erori(*ev);
        if (!e.isEmpty()) {
            rez.probleme.append(_lasat_afara(nume_rand(r, k), e));
            continue;
        }
        model::Document& dv = *ev->doc;
        model::MultimeNume folosite = ed->doc->nume_folosite();
        const model::MultimeNume ale_variantei = dv.nume_folosite();
        for (const QString& n : ale_variantei.nume())
            folosite.insert(n);
        QStringList vechi;
        for (const model::Variabila& v : dv.variabile)
            vechi.append(v.nume);
        for (const QString& n : vechi) {
            QString c = n + u'_' + QString::number(k);
            while (folosite.contains(c))
                c += u'_';
            folosite.insert(c);
            dv.redenumeste(n, c);
        }
        for (const model::Variabila& v : dv.variabile)
            ed->doc->variabile.append(v);
        for (const auto& [cheie, p] : dv.poze)
            ed->doc->poze.seteaza(cheie, p);

        QList<Json> date;
        QStringList surse;
        for (const model::FormaPtr& f : dv.forme) {
            if (e_copie(*f)) continue;
            date.append(f->to_dict());
            surse.append(f->nume);
        }
        for (int64_t b = 0; b < r.buc; ++b) {
            ed->_pune_copii(date, 0.0, 0.0);
            // The pasted shapes are the last non-copies of the list, in record order.
            QStringList noi;
            for (qsizetype j = ed->doc->forme.size() - 1; j >= 0 && noi.size() < date.size(); --j)
                if (!e_copie(*ed->doc->forme[j])) noi.prepend(ed->doc->forme[j]->nume);
            for (qsizetype j = 0; j < noi.size() && j < surse.size(); ++j)
                harta[surse[j]].append(noi[j]);
            if (const auto c = _cutie(*ed, noi)) {
                const double w = (*c)[2] - (*c)[0];
                const double h = (*c)[3] - (*c)[1];
                if (x > 0 && x + w > LATIME_RAND) {
                    x = 0.0;
                    y = y - rand_h - DISTANTA;
                    rand_h = 0.0;
                }
                _deplaseaza(*ed, noi, x - (*c)[0], y - h - (*c)[1]);
                x = x + w + DISTANTA;
                rand_h = std::max(rand_h, h);
            }
            ++facute;
            if (progres) progres(facute, total);
        }
    }

    const Json job = job_pe_copii(doc.cam, harta);
    if (!job.empty()) ed->doc->cam = job;

    if (placa && facute > 0) {
        double jos = 0.0;
        bool are = false;
        for (auto it = ed->calc->cutii.begin(); it != ed->calc->cutii.end(); ++it) {
            jos = are ? std::min(jos, (*it)[1]) : (*it)[1];
            are = true;
        }
        ed->doc->asigura_layer(LAYER_PLACA);
        model::Campuri c;
        c.seteaza(QStringLiteral("x"), QStringLiteral("0"));
        c.seteaza(QStringLiteral("y"), formule::fmt(jos - 100.0 - placa->second));
        c.seteaza(QStringLiteral("w"), formule::fmt(placa->first));
        c.seteaza(QStringLiteral("h"), formule::fmt(placa->second));
        const model::FormaPtr p = ed->adauga_forma(
            std::make_shared<model::Forma>(QString(), model::DREPTUNGHI, LAYER_PLACA, c), false);
        rez.placa = p->nume;
    }
    ed->selectie.clear();
    return rez;
}

} // namespace variante
