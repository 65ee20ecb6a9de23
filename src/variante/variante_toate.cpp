// Every variant, as many times as its piece count, in one new drawing.

#include "variante/variante.h"
#include "variante/variante_intern.h"

#include "cam/lucrare.h"
#include "editor/editor.h"
#include "editor/reguli.h"
#include "formule/formule.h"
#include "limbi/limbi.h"

#include <QRegularExpression>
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
// operation on a layer stays as it is, and everything else goes through as
// the job reads and writes it.
void job_pe_copii(lucrare::Lucrare& job, const DictOrdonat<QString, QStringList>& harta) {
    for (const lucrare::OperatiePtr& op : job.operatii) {
        if (!op->layer.isEmpty()) continue;
        QStringList forme;
        for (const QString& n : op->forme)
            if (const QStringList* copii = harta.gaseste(n)) forme.append(*copii);
        op->forme = std::move(forme);
    }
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

// A position field that reads a shape of the moving set, left for after the pass.
struct Amanat {
    QString forma, camp;
    double d, inainte;
};

// The move written into the fields and locks, without a pass. A position
// that follows another shape of the set already moves with it: shifted too,
// it would move twice; such fields are returned instead, with their value
// in `inainte` (none without a pass: they then count only as found).
std::vector<Amanat> muta_campuri(model::Document& doc, const QStringList& nume, double dx,
                                 double dy, const calcul::Calcul* inainte) {
    const QSet<QString> multime(nume.begin(), nume.end());
    struct Axa {
        QString axa;
        double d;
        QString st, dr;
    };
    const Axa axe[] = {{QStringLiteral("x"), dx, QStringLiteral("st"), QStringLiteral("dr")},
                       {QStringLiteral("y"), dy, QStringLiteral("jos"), QStringLiteral("sus")}};
    std::vector<Amanat> amanate;
    for (const QString& n : nume) {
        model::Forma* f = doc.forma(n);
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
                if (citeste_din(t, multime))
                    amanate.push_back({n, camp, a.d, inainte ? valoare_camp(*inainte, n, camp) : 0.0});
                else
                    f->campuri.seteaza(camp, _mutat(t, a.d));
            }
        }
    }
    return amanate;
}

} // namespace

void _deplaseaza(editor::Editor& ed, const QStringList& nume, double dx, double dy) {
    const std::shared_ptr<calcul::Calcul> inainte = ed.calc;
    const std::vector<Amanat> amanate = muta_campuri(*ed.doc, nume, dx, dy, inainte.get());
    ed.recalculeaza(schimbate(ed, nume), true);
    // The deferred fields take only what the pass did not already move.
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

namespace {

// Where the pieces go: rows from x = 0 to the right, each row below the last.
struct Asezare {
    double x = 0.0, y = 0.0, rand_h = 0.0;
    // The offset that brings a copy of box `c` to its place.
    std::pair<double, double> urmator(const calcul::Cutie& c) {
        const double w = c[2] - c[0];
        const double h = c[3] - c[1];
        if (x > 0 && x + w > LATIME_RAND) {
            x = 0.0;
            y = y - rand_h - DISTANTA;
            rand_h = 0.0;
        }
        const std::pair<double, double> d{x - c[0], y - h - c[1]};
        x = x + w + DISTANTA;
        rand_h = std::max(rand_h, h);
        return d;
    }
};

bool nume_simplu(const QString& n) {
    static const QRegularExpression r(QStringLiteral(R"(\A\w+\z)"),
                                      QRegularExpression::UseUnicodePropertiesOption);
    return r.match(n).hasMatch();
}

// A piece's records with names, groups and rule ids of its own, so that the
// pieces of one paste rename as they would one paste each.
void cu_nume_proprii(const QList<Json>& date, int64_t piesa, QList<Json>& in) {
    const QString p = QStringLiteral("__buc%1__").arg(piesa);
    QHash<QString, QString> h;
    for (const Json& r : date)
        if (auto n = r.find("nume"); n != r.end()) h.insert(model::ca_text(*n), p + model::ca_text(*n));
    for (const Json& r : date) {
        const model::FormaPtr f = model::Forma::from_dict(r);
        model::redenumeste_in_forma_mult(*f, h);
        if (f->grup && !f->grup->isEmpty()) f->grup = p + *f->grup;
        if (f->regula && f->regula->is_object() && !f->regula->empty()) {
            auto id = f->regula->find("id");
            (*f->regula)["id"] =
                (id != f->regula->end() && !id->is_null() ? p + model::ca_text(*id) : p)
                    .toStdString();
        }
        in.append(f->to_dict());
    }
}

// The last `n` shapes of the list that are not rule copies, in list order.
QStringList ultimele(const model::Document& d, qsizetype n) {
    QStringList noi;
    for (qsizetype j = d.forme.size() - 1; j >= 0 && noi.size() < n; --j)
        if (!e_copie(*d.forme[j])) noi.prepend(d.forme[j]->nume);
    return noi;
}

Toate toate_(const model::Document& doc, const std::vector<Rand>& randuri_,
             const std::optional<std::pair<double, double>>& placa, const Progres& progres,
             bool pas_cu_pas) {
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

    // Pasting every piece on its own makes one pass over the whole result
    // per piece. The pieces are rather moved in their variant's own drawing
    // and pasted together, which gives the same drawing: one paste per row
    // when copy rules name their copies after what is there already.
    const bool cu_reguli = reguli::are_reguli(doc);
    for (const model::FormaPtr& f : doc.forme)
        if (!nume_simplu(f->nume)) pas_cu_pas = true;
    QList<Json> lot;
    QStringList surse_lot;
    auto lipeste = [&](DictOrdonat<QString, QStringList>& harta) {
        if (lot.isEmpty()) return;
        ed->_pune_copii(lot, 0.0, 0.0);
        const QStringList noi = ultimele(*ed->doc, lot.size());
        for (qsizetype j = 0; j < noi.size() && j < surse_lot.size(); ++j)
            harta[surse_lot[j]].append(noi[j]);
        lot.clear();
        surse_lot.clear();
    };

    DictOrdonat<QString, QStringList> harta;
    Asezare asezare;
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

        if (pas_cu_pas) {
            for (int64_t b = 0; b < r.buc; ++b) {
                ed->_pune_copii(date, 0.0, 0.0);
                const QStringList noi = ultimele(*ed->doc, date.size());
                for (qsizetype j = 0; j < noi.size() && j < surse.size(); ++j)
                    harta[surse[j]].append(noi[j]);
                if (const auto c = _cutie(*ed, noi)) {
                    const auto [dx, dy] = asezare.urmator(*c);
                    _deplaseaza(*ed, noi, dx, dy);
                }
                ++facute;
                if (progres) progres(facute, total);
            }
            continue;
        }

        // Every copy pasted in place has the variant's own box.
        const auto c = _cutie(*ev, surse);
        // Whether a move needs the variant's pass: some position reads
        // another shape of the piece.
        bool cu_pas = false;
        if (c) {
            model::Document proba = model::Document::from_dict(dv.to_dict());
            cu_pas = !muta_campuri(proba, surse, 1.0, 1.0, nullptr).empty();
            if (cu_pas) ev->recalculeaza();
        }
        for (int64_t b = 0; b < r.buc; ++b) {
            QList<Json> mutate = date;
            if (c) {
                const auto [dx, dy] = asezare.urmator(*c);
                if (cu_pas) {
                    const editor::Editor::Originale inainte = ev->originale(surse);
                    _deplaseaza(*ev, surse, dx, dy);
                    mutate.clear();
                    for (const QString& n : surse)
                        mutate.append(ev->doc->forma(n)->to_dict());
                    for (const auto& [n, o] : inainte) {
                        model::Forma* f = ev->doc->forma(n);
                        f->campuri = o.first;
                        f->cote = o.second;
                    }
                    ev->recalculeaza(schimbate(*ev, surse), true);
                } else {
                    model::Document s;
                    for (const Json& x : date)
                        s.forme.append(model::Forma::from_dict(x));
                    (void)muta_campuri(s, surse, dx, dy, nullptr);
                    mutate.clear();
                    for (const model::FormaPtr& f : s.forme)
                        mutate.append(f->to_dict());
                }
            }
            cu_nume_proprii(mutate, facute, lot);
            surse_lot.append(surse);
            ++facute;
            if (progres) progres(facute, total);
        }
        if (cu_reguli) lipeste(harta);
    }
    lipeste(harta);

    lucrare::Lucrare job = lucrare::Lucrare::din_document(doc);
    job_pe_copii(job, harta);
    if (!job.goala()) job.in_document(*ed->doc);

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

} // namespace

Toate toate(const model::Document& doc, const std::vector<Rand>& randuri_,
            const std::optional<std::pair<double, double>>& placa, const Progres& progres) {
    return toate_(doc, randuri_, placa, progres, false);
}

Toate _toate_pas_cu_pas(const model::Document& doc, const std::vector<Rand>& randuri_,
                        const std::optional<std::pair<double, double>>& placa) {
    return toate_(doc, randuri_, placa, {}, true);
}

} // namespace variante
