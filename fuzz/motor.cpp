// The engine package's sheet nesting over any job: outlines with NaN,
// infinities, repeats, two points or thousands of vertices, any grain text
// and poisoned settings. Only an Eroare escapes, the check of a built-in
// result finds nothing to report, and a budget stops the bottom-left road
// within a few reads of its clock.

#include "comun.h"
#include "lucrari_placi.h"
#include "nesting_engine/nest_nfp.h"

#include <cstdint>

namespace {

void fara_rapoarte(const lucrari_placi::Lucrare& l, const nest_engine::Rezultat& r) {
    const auto [nepuse, w] = nest_engine::reconciliaza(l.piese, r.plates, r.unplaced);
    QV_CERE(w.isEmpty());
    QV_CERE(nepuse.size() == r.unplaced.size());
}

// No-fit polygons of two outlines cost the product of their vertex counts;
// larger outlines take the bottom-left road only.
bool mici(const lucrari_placi::Lucrare& l) {
    size_t n = 0;
    for (const auto& p : l.piese)
        n += p->outline->size();
    return n <= 400;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* date, size_t n) {
    const QByteArray b = intrare(date, n, 1 << 17);
    try {
        const lucrari_placi::Lucrare l = lucrari_placi::decodeaza(b);
        const nest_engine::Rezultat r = nest_engine::nest(l.piese, l.s);
        fara_rapoarte(l, r);
        for (nest_engine::Plate p : r.plates) {
            if (mici(l)) nest_engine::find_common_cuts(p, *l.s.spacing);
            nest_engine::build_cut_plan(p, 6);
        }
    } catch (const Eroare&) {
    }
    try {
        const lucrari_placi::Lucrare l = lucrari_placi::decodeaza(b);
        double t = 0;
        nest_engine::Termen termen;
        termen.ceas = [&t] { return t += 0.01; };
        termen.time_budget = 0.5;
        const nest_engine::Rezultat r = nest_engine::nest(l.piese, l.s, {}, termen);
        fara_rapoarte(l, r);
        // Past the budget: the read that saw it, one more as the search
        // ends, then one for each piece on this sheet and on an empty next.
        QV_CERE(t <= 0.5 + 0.01 * static_cast<double>(2 * l.piese.size() + 3) + 1e-9);
    } catch (const Eroare&) {
    }
    try {
        const lucrari_placi::Lucrare l = lucrari_placi::decodeaza(b);
        if (!mici(l)) return 0;
        double t = 0;
        nest_nfp::Optiuni o;
        o.ceas = [&t] { return t += 0.01; };
        o.time_budget = 1.0;
        o.scor = l.vertical ? &nest_nfp::scor_vertical : nullptr;
        const nest_engine::Rezultat r =
            nest_nfp::nest_nfp(l.piese, l.s, nest_engine::_rotations_for, o);
        fara_rapoarte(l, r);
    } catch (const Eroare&) {
    }
    return 0;
}
