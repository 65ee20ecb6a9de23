// Fillets, coves and chamfers at chosen sharp vertices of a vertex list, and
// the reversal of an open vertex list.

#include "operatii/operatii_intern.h"

#include <algorithm>
#include <cmath>

namespace operatii {

using namespace intern;

// Edits vertex lists in which the b of a vertex describes the segment leaving it. One function
// puts two points in place of each chosen corner and counts the corners made, the other turns a
// list end for end. Both return new lists and leave their input alone.
std::pair<Varfuri, int> colturi_varfuri(const Varfuri& vf, bool inchis, const QSet<int>& indici,
                                        const QString& fel, double raza) {
    const qsizetype k = FELURI_COLT().indexOf(fel);
    // Checked before the early return, so an unknown kind throws even when the size is zero.
    if (k < 0) throw EroareArgument(fel);
    const std::size_t n = vf.size();
    // A size that is not a number makes no corner either.
    if (!(raza > 0) || n < 3) return {vf, 0};
    Varfuri rez;
    rez.reserve(n * 2);
    int facute = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const Punct3& v = vf[i];
        const Punct3& a = vf[(i + n - 1) % n];
        const Punct3& b = vf[(i + 1) % n];
        const auto pastreaza = [&] { rez.push_back(v); };
        if (!indici.contains(static_cast<int>(i)) || (!inchis && (i == 0 || i == n - 1))) {
            pastreaza();
            continue;
        }
        // a.b bends the segment coming in and v.b the one going out; a corner is cut only between
        // two straight segments.
        if (std::abs(a.b) > 1e-12 || std::abs(v.b) > 1e-12) {
            pastreaza();
            continue;
        }
        const double l1 = std::hypot(a.x - v.x, a.y - v.y);
        const double l2 = std::hypot(b.x - v.x, b.y - v.y);
        if (l1 < 1e-9 || l2 < 1e-9) {
            pastreaza();
            continue;
        }
        const Punct2 u1{(a.x - v.x) / l1, (a.y - v.y) / l1};
        const Punct2 u2{(b.x - v.x) / l2, (b.y - v.y) / l2};
        const double teta = std::acos(std::clamp(u1.x * u2.x + u1.y * u2.y, -1.0, 1.0));
        if (teta < 1e-6 || std::abs(teta - PI) < 1e-6) {
            pastreaza();
            continue;
        }
        double t = k == 0 ? raza / std::tan(teta / 2) : raza;
        // Half a side at most, so that corners at both ends of it cannot overlap. A right angle
        // with size 10 asks for t = 10, but a side of 12 limits it to 6.
        t = std::min({t, l1 / 2, l2 / 2});
        const double intoarcere = (v.x - a.x) * (b.y - v.y) - (v.y - a.y) * (b.x - v.x);
        const double s = intoarcere > 0 ? 1.0 : -1.0;
        // A bulge is the tangent of a quarter of the sweep. A fillet sweeps PI - teta, so a right
        // angle gives tan(22.5 degrees), about 0.414; a cove sweeps teta around the vertex,
        // bending the other way.
        const double bulge = k == 0   ? s * std::tan((PI - teta) / 4)
                             : k == 1 ? -s * std::tan(teta / 4)
                                      : 0.0;
        rez.push_back({v.x + t * u1.x, v.y + t * u1.y, bulge});
        rez.push_back({v.x + t * u2.x, v.y + t * u2.y, 0.0});
        ++facute;
    }
    return {rez, facute};
}

Varfuri inverseaza(const Varfuri& vf) {
    Varfuri rez;
    rez.reserve(vf.size());
    for (std::size_t o = vf.size(); o-- > 0;) {
        const Punct3& p = vf[o];
        if (geometrie::e_control(p.b)) {
            rez.push_back(p);
            continue;
        }
        // Reversed, a segment starts at its old end, so it takes the bulge of the previous vertex
        // with the sign flipped: b values 0.5, 0 become -0.5, 0 at swapped points.
        const double b = o > 0 && !geometrie::e_control(vf[o - 1].b) ? -vf[o - 1].b : 0.0;
        rez.push_back({p.x, p.y, b});
    }
    return rez;
}

} // namespace operatii
