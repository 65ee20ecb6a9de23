// Canvas state that follows the editor's selection: the selection box and
// what a change of the selected names resets.

#include "plansa/plansa.h"
#include "plansa/plansa_intern.h"

namespace plansa {

// Reconciles the canvas with a changed selection: chosen nodes, envelope and rotation state tied
// to the old names are dropped. Names are compared as sets here, so a mere reordering resets
// nothing.
void Plansa::_selectie_noua() {
    const QSet<QString> s(ed->selectie.cbegin(), ed->selectie.cend());
    _scoate_fantome(s);
    if (s != _sel_mod) {
        NoduriSelectate raman;
        for (const auto& [n, i] : _noduri_alese)
            if (s.contains(n)) raman.seteaza(n, i);
        _seteaza_noduri(raman);
    }
    if (anvelopa && QSet<QString>(anvelopa->forme.cbegin(), anvelopa->forme.cend()) != s)
        renunta_anvelopa();
    if (s != _sel_mod) {
        mod_rotire = false;
        _sel_mod = s;
        _centru_rot.reset();
    }
    update();
}

std::optional<calcul::Cutie> Plansa::_cutie_selectie() {
    const calcul::Calcul* calc = ed->calc.get();
    // In this cache the order of names does count. The pass number is checked besides the address,
    // because a new pass may be allocated where a freed one stood.
    if (_cutie_sel && _cutie_sel->calc == calc && _cutie_sel->numar == calc->numar &&
        _cutie_sel->selectie == ed->selectie)
        return _cutie_sel->cutie;
    const std::optional<calcul::Cutie> r = cutie_apucabila(*calc, ed->selectie);
    _cutie_sel = CutieSelectie{calc, calc->numar, ed->selectie, r};
    return r;
}

} // namespace plansa
