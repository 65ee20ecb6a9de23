// The footprint of any ring on both roads (GEOS's repair while the ring
// meets itself a few dozen times, the outer boundary's walk forced on every
// ring), judged by GEOS on the noded outline as the footprint tests judge
// it: one valid polygon holding every point of the outline and every face
// it goes round, standing no further out than those and the band. The first
// byte moves the ring out to 10^6 mm and turns it, the second picks the
// vertex it starts at; the coordinates lie on a micrometre grid, as a
// drawing's do, so rings touch, fold back and run along themselves often.
// A walk that reaches its work limit is judged by the footprint it gives.

#include "comun.h"
#include "forme_octeti.h"
#include "judecator_amprenta.h"
#include "nesting_engine/nest_engine.h"

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* date, size_t n) {
    if (n < 2) return 0;
    const uint8_t loc = date[0], start = date[1];
    std::vector<Punct2> p = forme_octeti::inel_brut(date + 2, n - 2);
    // The walk's work grows with the crossings: a few hundred points keep
    // a run short.
    if (p.size() < 3 || p.size() > 300) return 0;
    for (Punct2& q : p) {
        if (!std::isfinite(q.x) || !std::isfinite(q.y) || std::fabs(q.x) > 1e4 ||
            std::fabs(q.y) > 1e4)
            return 0;
        q = {std::round(q.x * 1000) / 1000, std::round(q.y * 1000) / 1000};
    }
    const double departe = (loc & 7) == 0 ? 0.0 : std::pow(10.0, loc & 7);
    const double dx = loc & 8 ? -departe : departe, dy = loc & 16 ? departe : 0.0;
    const double a = (loc >> 5) * 0.7853981633974483, c = std::cos(a), s = std::sin(a);
    std::vector<Punct2> inel;
    const std::size_t k = start % p.size();
    for (std::size_t i = 0; i < p.size(); ++i) {
        const Punct2 q = p[(k + i) % p.size()];
        inel.push_back({c * q.x - s * q.y + dx, s * q.x + c * q.y + dy});
    }
    geos::Geometrie g;
    try {
        g = geos::poligon(inel);
    } catch (const Eroare&) {
        return 0;
    }
    std::optional<judecator_amprenta::Judecator> judeca;
    try {
        judeca.emplace(inel, nest_engine::BANDA);
    } catch (const geos::EroareGeos&) {
        return 0; // GEOS's judgement failing is no fault of the footprint
    }
    for (const std::size_t reparare : {nest_engine::INTALNIRI_REPARARE, std::size_t{0}}) {
        nest_engine::Amprenta f;
        try {
            f = nest_engine::amprenta(g.get(), reparare, nest_engine::MUNCA_GRANITA);
        } catch (const Eroare&) {
            continue;
        }
        // A walk past its work limit stands by the hull, judged as any
        // footprint is: no ring of a few hundred points needs that much, and
        // a walk that goes round and round for a fault of its own would
        // otherwise pass unseen.
        std::string rau;
        try {
            rau = (*judeca)(f.poligon.get());
        } catch (const geos::EroareGeos&) {
            continue;
        }
        if (!rau.empty()) std::fprintf(stderr, "%s (road %zu)\n", rau.c_str(), reparare);
        QV_CERE(rau.empty());
    }
    return 0;
}
