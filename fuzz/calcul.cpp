// The calculation pass over a drawing that was read. Only an Eroare leaves
// it, a pass built on the first with nothing changed gives what the first
// gave, and every shape it does not mark beyond the limit has finite values
// within it.

#include "calcul/calcul.h"
#include "comun.h"
#include "model/model.h"

#include <cmath>
#include <cstdint>

using namespace model;

namespace {

bool acelasi_numar(double a, double b) {
    return a == b || (std::isnan(a) && std::isnan(b));
}

bool la_fel(const calcul::Calcul& x, const calcul::Calcul& y) {
    if (x.val.size() != y.val.size() || x.erori != y.erori || x.texte != y.texte ||
        x.note != y.note || x.var_erori != y.var_erori || x.var.size() != y.var.size() ||
        x.peste_limita != y.peste_limita)
        return false;
    for (auto it = x.val.cbegin(); it != x.val.cend(); ++it) {
        const auto jt = y.val.constFind(it.key());
        if (jt == y.val.cend() || it.value()->size() != jt.value()->size()) return false;
        for (auto a = it.value()->cbegin(); a != it.value()->cend(); ++a) {
            const auto b = jt.value()->constFind(a.key());
            if (b == jt.value()->cend() || !acelasi_numar(a.value(), b.value())) return false;
        }
        const auto& cx = x.cutii.value(it.key());
        const auto& cy = y.cutii.value(it.key());
        for (int i = 0; i < 4; ++i)
            if (!acelasi_numar(cx[i], cy[i])) return false;
    }
    for (auto it = x.var.cbegin(); it != x.var.cend(); ++it)
        if (!y.var.contains(it.key()) || !acelasi_numar(it.value(), y.var.value(it.key())))
            return false;
    return true;
}

// What the writers take of a shape: finite values and a box within the
// limit, unless the pass marks it beyond the limit, in error.
bool in_limita(const calcul::Calcul& c) {
    for (auto it = c.val.cbegin(); it != c.val.cend(); ++it) {
        if (c.peste_limita.contains(it.key())) {
            if (!c.erori.contains(it.key())) return false;
            continue;
        }
        for (const double v : *it.value())
            if (!std::isfinite(v)) return false;
        if (!calcul::in_limita(c.cutii.value(it.key()))) return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* date, size_t n) {
    // Large drawings only make the runs slow: the pass is the same per shape.
    const QByteArray text = intrare(date, n, 1 << 16);
    std::optional<Document> doc;
    try {
        doc = citeste_text(text);
    } catch (const Eroare&) {
        return 0;
    }
    try {
        calcul::Calcul prima(*doc);
        calcul::Calcul a_doua(*doc, &prima, QSet<QString>{});
        QV_CERE(la_fel(prima, a_doua));
        QV_CERE(in_limita(prima));
        for (const FormaPtr& f : doc->forme)
            (void)prima.contururi(*f);
    } catch (const Eroare&) {
    }
    return 0;
}
