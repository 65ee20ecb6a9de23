// The value refresh: current texts, values, error marks, lengths and
// distances written into the widgets the page registered, none rebuilt.

#include "baza/numere.h"
#include "calcul/calcul.h"
#include "calcul/calcul_paralel.h"
#include "editor/editor.h"
#include "formule/formule.h"
#include "limbi/limbi.h"
#include "model/model.h"
#include "operatii/operatii.h"
#include "panouri/panouri.h"

#include <QCheckBox>
#include <QLabel>
#include <QTableWidget>
#include <cmath>
#include <limits>
#include <vector>

namespace panouri {

namespace {

// An error item of field `c`: at the start or after "; ", followed by ":".
bool marcat(const QString& err, const QString& c) {
    if (err.isEmpty()) return false;
    const QString item = c + u':';
    return err.startsWith(item) || err.contains(QStringLiteral("; ") + item);
}

std::optional<double> evalueaza(calcul::Calcul& calc, const QString& text) {
    try {
        return calc.evalueaza(text);
    } catch (...) {
        // Any failure of the formula means no value to show.
        return std::nullopt;
    }
}

QString lungime_text(double v) {
    return formule::fmt(numere::rotunjeste(v, 3)) + QStringLiteral(" mm");
}

void seteaza_text(QLabel* l, const QString& t) {
    if (l->text() != t) l->setText(t);
}

// The lengths the pass holds already are looked up on several threads (a
// whole import is selected at once); the sum keeps the selection's order.
double lungime_totala(const QList<model::FormaPtr>& sel, calcul::Calcul& calc) {
    const calcul::Calcul::Tabel<calcul::LungimiPtr> gata = calc.lungimi();
    std::vector<double> lungimi(static_cast<size_t>(sel.size()),
                                std::numeric_limits<double>::quiet_NaN());
    calcul::pe_felii(lungimi.size(), 1024, [&](size_t i) {
        const auto it = gata.constFind(sel[static_cast<qsizetype>(i)]->nume);
        if (it != gata.cend() && *it) lungimi[i] = (*it)->total;
    });
    double total = 0;
    for (size_t i = 0; i < lungimi.size(); ++i)
        total += std::isnan(lungimi[i])
                     ? operatii::lungimi(*sel[static_cast<qsizetype>(i)], calc)->total
                     : lungimi[i];
    return total;
}

} // namespace

std::optional<double> _dist(const calcul::Calcul& calc, const QString& nume,
                            const model::CotaBlocata& cota, const QString& latura) {
    const auto c = calc.cutii.constFind(nume);
    const auto k = calc.cutii.constFind(cota.ref);
    const model::Latura* l = model::LATURI().gaseste(latura);
    const int* e = calcul::INDEX_MUCHIE().gaseste(cota.muchie.value_or(QStringLiteral("st")));
    if (c == calc.cutii.cend() || k == calc.cutii.cend() || !l || !e) return std::nullopt;
    return ((*c)[static_cast<size_t>(l->index)] - (*k)[static_cast<size_t>(*e)]) * l->semn;
}

void PanouProprietati::_arata_lungimea(const QList<model::FormaPtr>& sel) {
    if (!_lungime || !ed->calc) return;
    // A shape beyond the size limit has no length worth showing.
    for (const model::FormaPtr& f : sel)
        if (ed->calc->peste_limita.contains(f->nume)) return seteaza_text(_lungime, QString());
    try {
        QString text;
        if (sel.size() == 1) {
            const model::Forma& f = *sel.first();
            const calcul::LungimiPtr l = operatii::lungimi(f, *ed->calc);
            text = lungime_text(l->total);
            if (f.tip == model::POLILINIE && !l->arce.empty()) {
                QStringList arce;
                for (size_t i = 0; i < l->arce.size() && i < 12; ++i)
                    arce.append(formule::fmt(numere::rotunjeste(l->arce[i], 3)));
                QString lista = arce.join(QStringLiteral(", "));
                if (l->arce.size() > 12) lista += QStringLiteral(" ...");
                text += u'\n' + limbi::tr("Arcs: {lista}", {{"lista", lista}});
            }
        } else {
            text = lungime_text(lungime_totala(sel, *ed->calc));
        }
        seteaza_text(_lungime, text);
    } catch (const std::exception&) {
        // A length that cannot be computed leaves the last one shown.
    }
}

void PanouProprietati::reimprospateaza() {
    if (!ed->calc) return;
    const QList<model::FormaPtr> sel = ed->forme_selectate();
    calcul::Calcul& calc = *ed->calc;

    if (!sel.isEmpty() && sel.first()->regula && sel.first()->regula->is_object()) {
        const model::Json& r = *sel.first()->regula;
        const bool marcate = calc.erori.value(sel.first()->nume).contains(QStringLiteral("regula"));
        for (const auto& [k, c] : _campuri) {
            if (k.first != u"r" || !c) continue;
            const auto it = r.find(k.second.toStdString());
            const QString text = it == r.end() ? QStringLiteral("0") : model::ca_text(*it);
            c->seteaza(text, evalueaza(calc, text), marcate);
        }
    }

    _arata_lungimea(sel);
    if (sel.size() != 1) return;

    const model::Forma& f = *sel.first();
    const QString err = calc.erori.value(f.nume);
    const DictOrdonat<QString, QString> conduse = calcul::campuri_din_cote(f);

    for (const auto& [k, c] : _campuri) {
        if (k.first != u"c") continue;
        if (!c) return;
        const QString& nume_camp = k.second;
        if (conduse.contine(nume_camp)) {
            c->seteaza(formule::fmt(calc.valoare(f.nume, nume_camp)));
            continue;
        }
        QString text;
        if (const QString* t = f.campuri.gaseste(nume_camp))
            text = *t;
        else
            text = model::CAMPURI_IMPLICIT().valoare(nume_camp, QStringLiteral("0"));
        // A polyline without a size of its own (none, or 0) is drawn at the
        // size of its points: that is the size it shows.
        if (f.tip == model::POLILINIE && (nume_camp == u"w" || nume_camp == u"h"))
            if (const auto v = formule::numar_simplu(text); v && *v <= 1e-9)
                text = formule::fmt(calc.valoare(f.nume, nume_camp));
        // The shape's error names the field only for some failures: a field
        // whose own formula fails is marked where it stands.
        const bool rau =
            marcat(err, nume_camp) || (!err.isEmpty() && e_formula_panou(text) &&
                                       calc.eroare_camp(f.nume, nume_camp).has_value());
        c->seteaza(text, calc.valoare(f.nume, nume_camp), rau);
    }

    for (const auto& [latura, rand] : _cote_ui) {
        if (!rand.bifa || !rand.camp || !rand.eticheta) return;
        if (const model::CotaBlocata* cota = f.cote.gaseste(latura)) {
            rand.camp->seteaza(cota->d.value_or(QStringLiteral("0")),
                               _dist(calc, f.nume, *cota, latura),
                               err.contains(QStringLiteral("cota")));
            continue;
        }
        if (const std::optional<editor::Libera> lib = ed->cota_libera(f.nume, latura)) {
            rand.camp->seteaza(formule::fmt(lib->d));
            seteaza_text(rand.eticheta, limbi::tr("free, relative to {ref}", {{"ref", lib->ref}}));
            rand.bifa->setEnabled(true);
        } else {
            rand.camp->seteaza(QString());
            seteaza_text(rand.eticheta, limbi::tr("nothing on this side"));
            rand.bifa->setEnabled(false);
        }
    }

    if (_eroare) {
        QString nota = calc.note.value(f.nume);
        if (nota.count(u';') >= 3)
            nota = nota.split(QStringLiteral("; ")).mid(0, 3).join(QStringLiteral("; ")) +
                   QStringLiteral(" ...");
        QStringList linii;
        if (!err.isEmpty()) linii.append(limbi::tr("Error: {err}", {{"err", err}}));
        if (!nota.isEmpty()) linii.append(limbi::tr("Warning: {nota}", {{"nota", nota}}));
        seteaza_text(_eroare, linii.join(u'\n'));
        _eroare->setVisible(!linii.isEmpty());
    }

    if (f.tip == model::POLILINIE && _tab_puncte) _umple_puncte(f);
}

} // namespace panouri
