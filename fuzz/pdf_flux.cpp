// A decoded content stream cut into operations: any bytes end in true or
// false without reading past them, every operation that has no operator is
// an inline image between ID and EI, none holds more operands than any
// operator takes, and a second cut gives the same.

#include "schimb/import_vector_qpdf.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

class Urma : public import_vector::pdf::Ascultator {
public:
    std::vector<std::string> ops;
    void operatie(const import_vector::pdf::Operatie& o) override {
        if (o.op.empty() && (ops.empty() || ops.back() != "ID")) std::abort();
        if (o.operanzi.size() > import_vector::pdf::MAX_OPERANZI) std::abort();
        ops.push_back(o.op);
    }
    void inceput() override {}
    void sfarsit(bool) override {}
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* date, size_t n) {
    const std::string copie(reinterpret_cast<const char*>(date), n);
    Urma a, b;
    const bool x = import_vector::pdf::parcurge_operatii(copie, a);
    const bool y = import_vector::pdf::parcurge_operatii(copie, b);
    if (x != y || a.ops != b.ops) std::abort();
    return 0;
}
