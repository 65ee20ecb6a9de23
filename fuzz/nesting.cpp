// The free-form nesting over any job: outlines, a zone and obstacles from
// the bytes, on a clock that gives out after about 200 reads, the search's
// three chains each on such a clock of its own. Either an Eroare escapes,
// or, for a valid zone, Boost.Geometry finds every piece in the zone and
// clear of the obstacles and of the others; a piece or an obstacle that is
// no valid polygon is judged by what GEOS's MakeValid finds it goes round.

#include "nesting/nesting.h"
#include "comun.h"
#include "forme_octeti.h"
#include "judecator_forme.h"

#include <cstdint>
#include <cstdio>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* date, size_t n) {
    const forme_octeti::Lucrare l = forme_octeti::decodeaza(date, n < 200000 ? n : 200000);
    std::vector<const GEOSGeometry*> piese, obst, piese_j, obst_j;
    bool valide = !l.zona || geos::e_valid(l.zona.get());
    // The judge's own reading of an outline that crosses itself.
    std::vector<geos::Geometrie> refacute;
    const auto judecat = [&](const GEOSGeometry* g) -> const GEOSGeometry* {
        if (!g || geos::e_valid(g)) return g;
        try {
            refacute.push_back(geos::verifica(GEOSMakeValid_r(geos::context(), g)));
        } catch (const geos::EroareGeos&) {
            valide = false;
            return g;
        }
        return refacute.back().get();
    };
    for (const auto& p : l.piese) {
        piese.push_back(p.get());
        piese_j.push_back(judecat(p.get()));
    }
    for (const auto& o : l.obstacole) {
        obst.push_back(o.get());
        obst_j.push_back(judecat(o.get()));
    }
    double t = 0;
    const nest_drept::Ceas ceas = [&t] {
        const double r = t;
        t += 1e-3;
        return r;
    };
    const nesting::PragRotire prag = l.prag == 0   ? nesting::PragRotire{}
                                     : l.prag == 1 ? nesting::PragRotire::de(0.8)
                                                   : nesting::PragRotire::automat();
    nesting::Rezultat r;
    try {
        r = nesting::aseaza(piese, l.zona.get(), obst, l.distanta,
                            l.patru ? std::vector<double>{0, 90, 180, 270} : std::vector<double>{0},
                            {.umplere = l.vertical ? "vertical" : "orizontal",
                             .compactare = l.compactare ? 0.2 : 0.0,
                             .prag_rotire = prag,
                             .ceas = ceas,
                             .lanturi = lucrari_forme::lanturi_de_test(3)});
    } catch (const Eroare&) {
        return 0;
    }
    if (!valide) return 0;
    const std::string gresit =
        judecator_forme::judeca(piese_j, l.zona.get(), obst_j, l.distanta, r);
    if (!gresit.empty()) std::fprintf(stderr, "the judge: %s\n", gresit.c_str());
    QV_CERE(gresit.empty());
    return 0;
}
