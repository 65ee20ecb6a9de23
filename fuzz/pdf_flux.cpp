// A decoded content stream cut into operations: any bytes end without
// reading past them, every operation that has no operator is an inline image
// between ID and EI, none holds more operands than any operator takes and
// the parser never holds more, a second cut gives the same, and the bytes
// cut into two parts anywhere between tokens give the same again. Inline
// image data ends with its part by design, so no cut falls inside it.

#include "schimb/import_vector_qpdf.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

class Urma : public import_vector::pdf::Ascultator {
public:
    std::vector<std::string> ops;
    std::vector<size_t> defecte; // where a flaw fell, by operation
    void operatie(const import_vector::pdf::Operatie& o) override {
        if (o.op.empty() && (ops.empty() || ops.back() != "ID")) std::abort();
        if (o.operanzi.size() > import_vector::pdf::MAX_OPERANZI) std::abort();
        if (o.defect) defecte.push_back(ops.size());
        ops.push_back(o.op);
    }
    void defect() override { defecte.push_back(ops.size()); }
    bool operator==(const Urma& u) const { return ops == u.ops && defecte == u.defecte; }
};

bool alb(char c) {
    return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f' || c == '\0';
}

// Whether a cut at t lies outside every inline image's data: before the
// first ID, or after the last EI with no ID after it when every image the
// whole stream holds was closed by an EI. Any two such bytes count,
// wherever they stand, so that no image the parser reads can hold t.
bool fara_imagine(const std::string& s, size_t t, const Urma& intreg) {
    const size_t id = s.find("ID");
    if (id == std::string::npos || t < id) return true;
    const size_t ei = s.rfind("EI");
    if (ei == std::string::npos || ei < id || t < ei + 2) return false;
    if (s.find("ID", ei + 2) != std::string::npos) return false;
    size_t id_uri = 0, inchise = 0;
    for (size_t i = s.find("ID"); i != std::string::npos; i = s.find("ID", i + 1))
        ++id_uri;
    const std::vector<std::string>& o = intreg.ops;
    for (size_t i = 0; i + 2 < o.size(); ++i)
        inchise += o[i] == "ID" && o[i + 1].empty() && o[i + 2] == "EI";
    return inchise >= id_uri;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* date, size_t n) {
    const std::string copie(reinterpret_cast<const char*>(date), n);
    Urma a, b;
    const size_t x = import_vector::pdf::parcurge_operatii(copie, a);
    const size_t y = import_vector::pdf::parcurge_operatii(copie, b);
    if (x != y || !(a == b) || x > import_vector::pdf::MAX_OPERANZI) std::abort();
    // Two parts, split at a white byte chosen by the input: what the first
    // leaves open goes on in the second, as one stream would have it. A
    // comment runs to the end of its line, so a split inside one is left
    // out, and so is one inside an inline image's data.
    const size_t t = n ? date[0] % n : 0;
    if (t < n && alb(copie[t]) && copie.find('%') == std::string::npos &&
        fara_imagine(copie, t, a)) {
        Urma c;
        import_vector::pdf::Parcurgere p(c);
        const std::string_view intai(copie.data(), t);
        const size_t deschis = p.parte(intai);
        const std::string rest = std::string(intai.substr(deschis)) + copie.substr(t);
        p.sfarsit(rest);
        if (!(c == a)) std::abort();
    }
    return 0;
}
