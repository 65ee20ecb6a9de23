// The outline blob of a form tool in another program's tool database. The
// first byte picks the unit factor (1 or 25.4), the rest is the blob. It
// never raises; every point is finite; a result is empty or has two points
// at least and stays under the profile bound; and it is the result at
// factor 1 scaled, within 1e-9 relative.

#include "cam/import_scule.h"
#include "comun.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* date, size_t n) {
    if (n == 0) return 0;
    const double k = date[0] & 1 ? import_scule::INCH : 1.0;
    const QByteArray b = intrare(date + 1, n - 1, 1 << 20);
    std::vector<Punct2> r, r1;
    try {
        r = import_scule::profil_blob(b, k);
        r1 = import_scule::profil_blob(b, 1.0);
    } catch (...) {
        QV_CERE(!"profil_blob raised");
    }
    QV_CERE(r.empty() || r.size() >= 2);
    QV_CERE(r.size() <= import_scule::MAX_PUNCTE_BLOB);
    QV_CERE(r.size() == r1.size());
    const auto aproape = [](double u, double v) {
        return std::abs(u - v) <= 1e-9 * std::max({1.0, std::abs(u), std::abs(v)});
    };
    for (size_t i = 0; i < r.size(); ++i) {
        QV_CERE(std::isfinite(r[i].x) && std::isfinite(r[i].y));
        QV_CERE(aproape(r[i].x, r1[i].x * k) && aproape(r[i].y, r1[i].y * k));
    }
    return 0;
}
