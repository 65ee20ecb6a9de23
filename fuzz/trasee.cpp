// The profile and pocket strategies over a case the bytes make (the region
// generator of tests/cam/judecator_trasee.h, plates with close holes among
// them): only an Eroare escapes, and what they cut passes the outside judge
// of the toolpath tests.

#include "baza/eroare.h"
#include "comun.h"
#include "judecator_trasee.h"

#include <cstdint>
#include <cstdio>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* date, size_t n) {
    using namespace judecator_trasee;
    // The generator reads a few dozen bytes, a plate with close holes a few
    // hundred; more changes nothing.
    SursaOcteti z{date, n < 4096 ? n : 4096};
    const std::optional<Caz> caz = genereaza(z);
    if (!caz) return 0;
    Rulare r;
    try {
        r = ruleaza(*caz);
    } catch (const Eroare&) {
        return 0;
    }
    const Verdict v = judeca(*caz, r);
    if (!v.bun()) std::fprintf(stderr, "%s\n%s", caz->text().c_str(), v.text().c_str());
    QV_CERE(v.bun());
    return 0;
}
