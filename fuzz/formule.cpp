// The formula language. Any text gives a value or an EroareFormula; the
// compiled form agrees with the tree walk (the same value, or the same
// message), and a remembered text gives what it gave the first time.

#include "formule/formule.h"
#include "comun.h"

#include <cmath>
#include <cstdint>
#include <cstring>

using namespace formule;

namespace {

double nume(const QString& n) {
    if (n == QLatin1String("L")) return 120;
    if (n == QLatin1String("n")) return 3;
    if (n == QLatin1String("mare")) return 1e300;
    throw EroareFormula(QStringLiteral("unknown name ") + n);
}

double atribut(const QString& n, const QString& a) {
    if (n == QLatin1String("A") && a == QLatin1String("lat")) return 40;
    if (n == QLatin1String("B")) return -2.5;
    throw EroareFormula(QStringLiteral("unknown attribute ") + n + u'.' + a);
}

struct Rezultat {
    bool ok = false;
    double v = 0;
    QString mesaj;

    bool operator==(const Rezultat& o) const {
        if (ok != o.ok || mesaj != o.mesaj) return false;
        // Bit for bit: a NaN equals a NaN of the same sign, 0 and -0 differ.
        return !ok || std::memcmp(&v, &o.v, sizeof v) == 0 || (std::isnan(v) && std::isnan(o.v));
    }
};

template <class F> Rezultat incearca(F&& f) {
    Rezultat r;
    try {
        r.v = f();
        r.ok = true;
    } catch (const EroareFormula& e) {
        r.mesaj = e.mesaj();
    }
    return r;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* date, size_t n) {
    const QString text = QString::fromUtf8(intrare(date, n, 4096));
    const Rezultat compilat = incearca([&] { return evalueaza(text, nume, atribut); });
    const Rezultat arbore = incearca([&] {
        if (auto x = numar_simplu(text)) return *x;
        return _eval(*_parseaza(curata(text)), nume, atribut).ca_double();
    });
    QV_CERE(compilat == arbore);
    QV_CERE(incearca([&] { return evalueaza(text, nume, atribut); }) == compilat);
    return 0;
}
