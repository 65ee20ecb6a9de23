// The rectangle search. Bytes become a job of finite numbers; the search runs
// on a clock that gives out after about 100 reads; both layouts it returns
// pass the outside judge, and the best is never worse than the first.

#include "nesting/nest_drept.h"
#include "comun.h"
#include "judecator_drept.h"
#include "probleme_drept.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* date, size_t n) {
    const auto d = probleme_drept::decodeaza(date, n < 65536 ? n : 65536);
    const nest_drept::Problema pb = d.problema();
    double t = 0.0;
    const nest_drept::Ceas ceas = [&t] {
        const double r = t;
        t += 1e-3;
        return r;
    };
    const auto [best, prima] = nest_drept::cauta(pb, 0.1, 0, {}, ceas);
    QV_CERE(judecator_drept::judeca(d, pb, *best).empty());
    QV_CERE(judecator_drept::judeca(d, pb, *prima).empty());
    QV_CERE(!(prima->cost < best->cost));
    return 0;
}
