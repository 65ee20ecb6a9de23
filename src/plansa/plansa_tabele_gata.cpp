// The canvas's per-shape tables of a drawing just put in, made on the worker
// beside its pass: on the window's thread they cost seconds for 10^5 shapes.

#include "calcul/calcul_paralel.h"
#include "plansa/plansa.h"
#include "plansa/plansa_intern.h"

#include <algorithm>
#include <utility>

namespace plansa {

namespace {

template <class T>
bool aceeasi_intrare(const calcul::Tabel<T>& a, const calcul::Tabel<T>& b, const QString& n) {
    const auto x = a.constFind(n);
    const auto y = b.constFind(n);
    if ((x == a.cend()) != (y == b.cend())) return false;
    return x == a.cend() || *x == *y;
}

// Whether `calc` holds for every shape what the tables were made from in
// `dat`: it is `dat`, or it was made from `dat` and each shape it rewrote has
// results equal to those it had there, and the errors the editor added after
// the pass are the same. Sizes alone would miss a changed value.
bool ca_pasul_tabelelor(const calcul::Calcul& calc, const calcul::Calcul& dat) {
    if (&calc == &dat) return true;
    if (calc.numar_anterior != dat.numar) return false;
    for (const QString& n : calc.refacute)
        if (!intern::acelasi(calc.val.value(n), dat.val.value(n)) ||
            !intern::acelasi(calc.puncte.value(n), dat.puncte.value(n)) ||
            !intern::acelasi(calc.inele.value(n), dat.inele.value(n)) ||
            !aceeasi_intrare(calc.cutii, dat.cutii, n) ||
            !aceeasi_intrare(calc.texte, dat.texte, n) ||
            !aceeasi_intrare(calc.peste_limita, dat.peste_limita, n))
            return false;
    if (calc.erori.size() != dat.erori.size()) return false;
    for (auto it = calc.erori.cbegin(); it != calc.erori.cend(); ++it)
        if (!aceeasi_intrare(calc.erori, dat.erori, it.key())) return false;
    return true;
}

} // namespace

std::shared_ptr<editor::VederePregatita>
Plansa::_fa_tabele(const model::Document& doc, const std::shared_ptr<const calcul::Calcul>& pas) {
    auto g = std::make_shared<intern::TabeleGata>();
    const calcul::Calcul& calc = *pas;
    g->pas = pas;
    g->lista = doc.forme.lista();
    QSet<QString> layere;
    for (const model::Layer& l : doc.layere) {
        g->layere.append({l.nume, l.vizibil});
        if (l.vizibil) layere.insert(l.nume);
    }
    std::vector<const model::Forma*> vizibile;
    vizibile.reserve(static_cast<size_t>(g->lista.size()));
    const bool peste = !calc.peste_limita.isEmpty();
    for (const model::FormaPtr& fp : g->lista)
        if (layere.contains(fp->layer) && !(peste && calc.peste_limita.contains(fp->nume)))
            vizibile.push_back(fp.get());

    std::vector<Semnatura> sig(vizibile.size());
    std::vector<std::optional<calcul::Cutie>> cutii(vizibile.size());
    calcul::pe_felii(vizibile.size(), 64, [&](size_t i) {
        const model::Forma& f = *vizibile[i];
        sig[i] = _semnatura(f, calc);
        if (f.tip != model::TEXT && f.tip != model::COTA) cutii[i] = _cutie_lenesa(f, calc);
    });

    const auto n = static_cast<qsizetype>(vizibile.size());
    g->ordine.reserve(n);
    g->prindere.rezerva(n);
    g->stil.rezerva(n);
    for (size_t i = 0; i < vizibile.size(); ++i) {
        const model::Forma& f = *vizibile[i];
        g->ordine.append(f.nume);
        IntrarePtr d;
        if (f.tip == model::TEXT || f.tip == model::COTA) {
            if (calc.val.contains(f.nume))
                g->de_completat.push_back(&f);
            else
                d = intern::intrare_completa(sig[i], {}, std::nullopt);
        } else {
            d = intern::intrare_lenesa(sig[i], cutii[i]);
        }
        g->prindere.seteaza(f.nume, std::move(d));
        g->stil.seteaza(f.nume, intern::stil_forma(f, std::move(sig[i]), calc));
    }
    return g;
}

bool Plansa::_ia_tabelele(intern::TabeleGata& g) {
    const std::shared_ptr<calcul::Calcul> pas = ed->calc;
    const model::Document& doc = *ed->doc;
    const calcul::Calcul& calc = *pas;
    const calcul::Calcul& dat = *g.pas;
    const QList<model::FormaPtr>& lista = doc.forme.lista();
    // The same shapes in the same order; a list detached on the way holds
    // the same pointers.
    const bool aceeasi_lista = lista.size() == g.lista.size() &&
                               (lista.constData() == g.lista.constData() ||
                                std::equal(lista.cbegin(), lista.cend(), g.lista.cbegin()));
    if (!aceeasi_lista || doc.layere.size() != g.layere.size() || !ca_pasul_tabelelor(calc, dat))
        return false;
    for (qsizetype i = 0; i < g.layere.size(); ++i)
        if (doc.layere[i].nume != g.layere[i].first || doc.layere[i].vizibil != g.layere[i].second)
            return false;

    for (const model::Forma* f : g.de_completat) {
        DatePrindere date = _prindere_sigura(*f, calc);
        const auto cutie = date.cutie;
        IntrarePtr* d = g.prindere.gaseste(f->nume);
        *d = intern::intrare_completa(g.stil.gaseste(f->nume)->sig, std::move(date), cutie);
    }
    // Every entry is new: the whole picture is painted again.
    _gl_murdare.unite(_fata());
    _ordine_forme = std::move(g.ordine);
    _prindere_forme = std::move(g.prindere);
    _stil_forme = std::move(g.stil);
    for (const auto& [nume, fantoma] : _fantome)
        _prindere_forme.seteaza(QStringLiteral("~") + nume, fantoma.intrare);
    _pas_vazut(calc);
    ++_versiune_fundal;
    ++_tabele_luate;
    _idx.reset();
    _puncte_np.reset();
    _puncte_sortate.reset();
    _puncte_prindere.reset();
    update();
    return true;
}

} // namespace plansa
