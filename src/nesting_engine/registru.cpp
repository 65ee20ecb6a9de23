/*
 * Looks modules up by scanning one fixed table, where the state set by `_seteaza` decides whether
 * `incarca` returns an entry's pointer or throws.
 */
#include "nesting_engine/registru.h"

#include "nesting_engine/nest_nfp.h"

#include <array>
#include <atomic>
#include <string>

namespace registru {

namespace {

struct Intrare {
    std::string_view nume;
    Modul modul;
    std::atomic<Stare> stare{Stare::prezent};
};

std::array<Intrare, 2>& tabel() {
    // Static, since the entries hold these tables' addresses and `incarca` hands them out.
    static const ModulNfp nfp_{&nfp::triangulate, &nfp::minkowski_convex, &nfp::boundary_points,
                               &nfp::descompune,  &nfp::convexa,          &nfp::suma};
    static const ModulNestNfp nest_{&nest_nfp::scor_orizontal, &nest_nfp::scor_vertical};
    // The atomic makes an entry neither copyable nor movable, so both are built in place.
    static std::array<Intrare, 2> t{Intrare{NFP, &nfp_}, Intrare{NEST_NFP, &nest_}};
    return t;
}

} // namespace

Modul incarca(std::string_view nume) {
    for (Intrare& i : tabel()) {
        if (i.nume != nume) continue;
        switch (i.stare.load()) {
        case Stare::prezent:
            return i.modul;
        case Stare::ascuns:
            // Leaves only the switch; no later name matches, so a hidden module ends like an
            // unknown one.
            break;
        case Stare::esueaza:
            throw ModulLipsa("the module " + std::string(nume) + " failed while loading");
        }
    }
    throw ModulLipsa("no module named " + std::string(nume));
}

void _seteaza(std::string_view nume, Stare s) {
    for (Intrare& i : tabel())
        if (i.nume == nume) i.stare.store(s);
}

} // namespace registru
