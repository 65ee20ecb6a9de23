// The simulated stock: a float32 height field cut along straight pieces.

#include "baza/numere.h"
#include "cam/simulare.h"
#include "limbi/limbi.h"
#include "operatii/operatii.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace simulare {

namespace {

// A count for the refusal's text: whole when it can be, as it is otherwise.
QString numar_celule(double v) {
    if (std::isfinite(v) && std::fabs(v) < 1e15) return QString::number(static_cast<long long>(v));
    return QString::fromStdString(numere::g(v));
}

// Heights within float32's range, with room for the rise of a move between two of them.
constexpr double Z_FLOAT = 1e38;

int in_interval(double v, int lo, int hi) {
    if (!(v > lo)) return lo; // NaN too
    if (v >= hi) return hi;
    return static_cast<int>(v);
}

// The part of the segment a→b inside the rectangle, its ends placed on the
// sides they cross from the coordinate along that side, which keeps them
// exact for a move that starts or ends very far away. False when it misses.
bool decupeaza(Poz& a, Poz& b, double xmin, double xmax, double ymin, double ymax) {
    const double da[2] = {b.x - a.x, b.y - a.y};
    const double lo[2] = {xmin, ymin}, hi[2] = {xmax, ymax};
    const double ca[2] = {a.x, a.y};
    double s0 = 0.0, s1 = 1.0;
    int k0 = -1, k1 = -1;
    double l0 = 0.0, l1 = 0.0;
    for (int k = 0; k < 2; ++k) {
        if (da[k] == 0.0) {
            if (ca[k] < lo[k] || ca[k] > hi[k]) return false;
            continue;
        }
        double u = (lo[k] - ca[k]) / da[k], v = (hi[k] - ca[k]) / da[k];
        double lu = lo[k], lv = hi[k];
        if (u > v) {
            std::swap(u, v);
            std::swap(lu, lv);
        }
        if (u > s0) {
            s0 = u;
            k0 = k;
            l0 = lu;
        }
        if (v < s1) {
            s1 = v;
            k1 = k;
            l1 = lv;
        }
        if (!(s0 <= s1)) return false;
    }
    const Poz a0 = a;
    const double dz = b.z - a.z;
    const auto pe_latura = [&](int k, double l) {
        const double f = (l - (k == 0 ? a0.x : a0.y)) / da[k];
        return k == 0 ? Poz{l, a0.y + f * da[1], a0.z + f * dz}
                      : Poz{a0.x + f * da[0], l, a0.z + f * dz};
    };
    if (k1 >= 0) b = pe_latura(k1, l1);
    if (k0 >= 0) a = pe_latura(k0, l0);
    return true;
}

} // namespace

Material::Material(double x0_, double y0_, double latime_, double inaltime_, double grosime_,
                   double pas_)
    : x0(x0_), y0(y0_), latime(latime_), inaltime(inaltime_), grosime(grosime_), pas(pas_), nx(0),
      ny(0), fund(-(grosime_ + SUB_MATERIAL)) {
    const double fx = std::ceil(latime / pas), fy = std::ceil(inaltime / pas);
    const bool finite = std::isfinite(x0) && std::isfinite(y0) && std::isfinite(latime) &&
                        std::isfinite(inaltime) && std::isfinite(grosime) && std::isfinite(pas);
    const double cx = std::max(2.0, fx), cy = std::max(2.0, fy);
    // Checked before any allocation: a hostile extent never reaches one.
    if (!finite || !(pas > 0.0) || !(cx * cy <= 16.0 * static_cast<double>(MAX_CELULE)))
        throw operatii::EroareArgument(
            limbi::tr("The simulated block is too large: {nx} × {ny} points at {p:g} mm.",
                      {{"nx", numar_celule(std::isnan(fx) ? fx : cx)},
                       {"ny", numar_celule(std::isnan(fy) ? fy : cy)},
                       {"p", pas}}));
    nx = static_cast<int>(cx);
    ny = static_cast<int>(cy);
    z = Tablou(ny, nx, 0.0f);
}

void Material::reset() {
    z.umple(0.0f);
    murdar = std::array<int, 4>{0, nx, 0, ny};
}

void Material::pune(const Tablou& t) {
    pune(t.date(), t.ny(), t.nx());
}

void Material::pune(const float* date, std::ptrdiff_t randuri, std::ptrdiff_t coloane) {
    z.pune(date, randuri, coloane);
    murdar = std::array<int, 4>{0, nx, 0, ny};
}

void Material::pune(float valoare) {
    z.umple(valoare);
    murdar = std::array<int, 4>{0, nx, 0, ny};
}

void Material::_marcheaza(int i0, int i1, int j0, int j1) {
    if (!murdar) {
        murdar = std::array<int, 4>{i0, i1, j0, j1};
        return;
    }
    auto& m = *murdar;
    m = {std::min(m[0], i0), std::max(m[1], i1), std::min(m[2], j0), std::max(m[3], j1)};
}

void Material::taie(const Poz& p0, const Poz& p1, const Forma& forma) {
    double ax = p0.x - x0, ay = p0.y - y0, az = p0.z;
    double bx = p1.x - x0, by = p1.y - y0, bz = p1.z;
    if (!(std::isfinite(ax) && std::isfinite(ay) && std::isfinite(az) && std::isfinite(bx) &&
          std::isfinite(by) && std::isfinite(bz)))
        return;
    if (std::min(az, bz) >= 0.0) return;
    const bool plata = forma.tip == QLatin1String("cilindrica");
    if (forma.tip == QLatin1String("forma") && forma.profil.empty())
        (void)forma.ridicare(0.0); // refuses before anything changes

    double r = 0.71 * pas;
    if (forma.raza > r) r = forma.raza;

    // The candidate box, in doubles and clamped before it becomes cells.
    const int i0 = in_interval(std::floor((std::min(ax, bx) - r) / pas), 0, nx);
    const int i1 = in_interval(std::ceil((std::max(ax, bx) + r) / pas) + 1.0, 0, nx);
    const int j0 = in_interval(std::floor((std::min(ay, by) - r) / pas), 0, ny);
    const int j1 = in_interval(std::ceil((std::max(ay, by) + r) / pas) + 1.0, 0, ny);
    if (i0 >= i1 || j0 >= j1) return;

    bool coborare = (bx - ax) * (bx - ax) + (by - ay) * (by - ay) < 1e-12;
    // A move reaching far beyond the box is cut by its part near the box,
    // so that float32 keeps the precision of the cells it reaches.
    const double marja = r + pas;
    const double xmin = i0 * pas - marja, xmax = i1 * pas + marja;
    const double ymin = j0 * pas - marja, ymax = j1 * pas + marja;
    const auto afara = [&](double x, double y) {
        return x < xmin || x > xmax || y < ymin || y > ymax;
    };
    if (!coborare && (afara(ax, ay) || afara(bx, by))) {
        Poz a{ax, ay, az}, b{bx, by, bz};
        if (!decupeaza(a, b, xmin, xmax, ymin, ymax)) return;
        ax = a.x;
        ay = a.y;
        az = a.z;
        bx = b.x;
        by = b.y;
        bz = b.z;
        if (!(std::isfinite(ax) && std::isfinite(ay) && std::isfinite(az) && std::isfinite(bx) &&
              std::isfinite(by) && std::isfinite(bz)))
            return;
        coborare = (bx - ax) * (bx - ax) + (by - ay) * (by - ay) < 1e-12;
    }
    if (coborare) {
        // The plunge cuts at its lower end.
        az = bz = std::min(az, bz);
        bx = ax;
        by = ay;
    }

    // Depths beyond float32's range are still below the floor: kept finite,
    // the interpolation never meets inf - inf.
    az = std::clamp(az, -Z_FLOAT, Z_FLOAT);
    bz = std::clamp(bz, -Z_FLOAT, Z_FLOAT);
    const double vx = bx - ax, vy = by - ay;
    const double l2 = vx * vx + vy * vy;
    const float axf = static_cast<float>(ax), ayf = static_cast<float>(ay);
    const float azf = static_cast<float>(az), dzf = static_cast<float>(bz - az);
    // A plunge has t = 0 everywhere: no direction, and a unit divisor.
    const float vxf = coborare ? 0.0f : static_cast<float>(vx);
    const float vyf = coborare ? 0.0f : static_cast<float>(vy);
    const float l2f = coborare ? 1.0f : static_cast<float>(l2);
    const float r2f = static_cast<float>(r * r);
    const float fundf = static_cast<float>(std::max(fund, -Z_FLOAT));

    // Rows are cut only where the move's reach can meet them; the margin
    // covers every rounding of the float32 test (a few parts in 1e7 of the
    // coordinates).
    const double scara =
        std::max({std::fabs(ax), std::fabs(bx), std::fabs(ay), std::fabs(by), nx * pas, ny * pas});
    const double rr = r + 1e-5 * (scara + r) + 1e-9;

    std::vector<float>& cx = _cx;
    cx.resize(static_cast<size_t>(i1 - i0));
    for (int i = i0; i < i1; ++i)
        cx[static_cast<size_t>(i - i0)] = static_cast<float>((i + 0.5) * pas);
    std::vector<float>&tt = _t, &ee = _e, &hh = _h;
    int atinse = 0;

    // Where each row crosses the move's reach: the reach is convex, so its
    // two end disks and the band between them give one interval of cells.
    std::vector<std::array<int, 2>>& randuri = _randuri;
    randuri.resize(static_cast<size_t>(j1 - j0));
    for (int j = j0; j < j1; ++j) {
        const double cyd = (j + 0.5) * pas;
        auto& [ia, ib] = randuri[static_cast<size_t>(j - j0)];
        ia = ib = 0;
        double xa = HUGE_VAL, xb = -HUGE_VAL;
        const auto disc = [&](double px, double py) {
            const double h = rr * rr - (cyd - py) * (cyd - py);
            if (h < 0.0) return;
            const double w = std::sqrt(h);
            xa = std::min(xa, px - w);
            xb = std::max(xb, px + w);
        };
        disc(ax, ay);
        if (!coborare) {
            disc(bx, by);
            // the band: perpendicular distance within rr, projection within the move
            const double l = std::sqrt(l2), dy0 = cyd - ay;
            double lo = -HUGE_VAL, hi = HUGE_VAL;
            if (vy != 0.0) {
                // perp(x) = ((x - ax) vy - dy0 vx) / l, linear in x
                double u = ax + (dy0 * vx - rr * l) / vy, v = ax + (dy0 * vx + rr * l) / vy;
                if (u > v) std::swap(u, v);
                lo = u;
                hi = v;
            } else if (std::fabs(dy0) > rr) {
                lo = HUGE_VAL;
            }
            if (vx != 0.0) {
                // t(x) = ((x - ax) vx + dy0 vy) / l2 within [0, 1]
                double u = ax - dy0 * vy / vx, v = ax + (l2 - dy0 * vy) / vx;
                if (u > v) std::swap(u, v);
                lo = std::max(lo, u);
                hi = std::min(hi, v);
            } else if (dy0 * vy < 0.0 || dy0 * vy > l2) {
                lo = HUGE_VAL;
            }
            if (lo <= hi) {
                xa = std::min(xa, lo);
                xb = std::max(xb, hi);
            }
        }
        if (!(xa <= xb)) continue;
        ia = std::max(i0, in_interval(std::floor(xa / pas - 0.5), 0, nx));
        ib = std::min(i1, in_interval(std::ceil(xb / pas - 0.5) + 1.0, 0, nx));
    }

    // The tip's parameter and distance of a cell of row j (dy from the move's start).
    const auto rand_t = [&](int ia, int m, float dy, float* t_, float* e_) {
        const float dyv = dy * vyf;
        const float* __restrict cxr = cx.data() + (ia - i0);
        int n = 0;
        for (int k = 0; k < m; ++k) {
            const float dx = cxr[k] - axf;
            const float t = std::min(std::max((dx * vxf + dyv) / l2f, 0.0f), 1.0f);
            const float ex = dx - t * vxf, ey = dy - t * vyf;
            const float e2 = ex * ex + ey * ey;
            const bool ajunge = e2 <= r2f;
            n += ajunge;
            t_[k] = t;
            const float e = std::sqrt(e2);
            e_[k] = ajunge ? e : -1.0f;
        }
        return n;
    };
    const auto dy_rand = [&](int j) { return static_cast<float>((j + 0.5) * pas) - ayf; };

    if (!plata) {
        // A shaped cutter: the surface at every distance reached, in one call.
        size_t total = 0;
        for (const auto& [ia, ib] : randuri)
            total += static_cast<size_t>(std::max(0, ib - ia));
        tt.resize(total);
        ee.resize(total);
        size_t o = 0;
        for (int j = j0; j < j1; ++j) {
            const auto [ia, ib] = randuri[static_cast<size_t>(j - j0)];
            if (ia >= ib) continue;
            atinse += rand_t(ia, ib - ia, dy_rand(j), tt.data() + o, ee.data() + o);
            o += static_cast<size_t>(ib - ia);
        }
        if (atinse == 0) return;
        hh.resize(total);
        forma.ridicare(std::span<const float>(ee), std::span<float>(hh));
    }

    // The row's old cells are copied before the cut and kept from the first
    // to the last that changed: cheaper than a test in the cut's loop.
    std::vector<uint32_t>* const urme = _urme_pline ? nullptr : _urme;
    size_t urma = 0;
    const auto inainte = [&](int j, int ia, int m) {
        if (_urme_pline) return;
        urma = urme->size();
        if (urma + 3 + static_cast<size_t>(m) > _urme_max) {
            _urme_pline = true;
            return;
        }
        urme->resize(urma + 3 + static_cast<size_t>(m));
        std::memcpy(urme->data() + urma + 3, z.rand(j) + ia,
                    sizeof(float) * static_cast<size_t>(m));
    };
    const auto dupa = [&](int j, int ia, int m) {
        if (_urme_pline) return;
        uint32_t* vechi = urme->data() + urma + 3;
        const float* nou = z.rand(j) + ia;
        int a = 0, b = m;
        while (a < b && std::memcmp(vechi + a, nou + a, sizeof(float)) == 0)
            ++a;
        while (b > a && std::memcmp(vechi + b - 1, nou + b - 1, sizeof(float)) == 0)
            --b;
        if (a == b) {
            urme->resize(urma);
            return;
        }
        if (a > 0) std::memmove(vechi, vechi + a, sizeof(uint32_t) * static_cast<size_t>(b - a));
        (*urme)[urma] = static_cast<uint32_t>(j);
        (*urme)[urma + 1] = static_cast<uint32_t>(ia + a);
        (*urme)[urma + 2] = static_cast<uint32_t>(b - a);
        urme->resize(urma + 3 + static_cast<size_t>(b - a));
    };

    size_t o = 0;
    for (int j = j0; j < j1; ++j) {
        const auto [ia, ib] = randuri[static_cast<size_t>(j - j0)];
        if (ia >= ib) continue;
        float* __restrict z_rand = z.rand(j) + ia;
        const int m = ib - ia;
        if (urme) inainte(j, ia, m);
        if (plata) {
            const float dy = dy_rand(j);
            const float dyv = dy * vyf;
            const float* __restrict cxr = cx.data() + (ia - i0);
            for (int k = 0; k < m; ++k) {
                const float dx = cxr[k] - axf;
                const float t = std::min(std::max((dx * vxf + dyv) / l2f, 0.0f), 1.0f);
                const float ex = dx - t * vxf, ey = dy - t * vyf;
                const float e2 = ex * ex + ey * ey;
                const float zz = std::max(azf + t * dzf, fundf);
                const bool ajunge = e2 <= r2f;
                atinse += ajunge;
                const float vechi = z_rand[k];
                const float nou = std::min(vechi, zz); // a NaN height leaves the cell
                z_rand[k] = ajunge ? nou : vechi;
            }
            if (urme) dupa(j, ia, m);
            continue;
        }
        const float* __restrict t_ = tt.data() + o;
        const float* __restrict e_ = ee.data() + o;
        const float* __restrict h_ = hh.data() + o;
        for (int k = 0; k < m; ++k) {
            const float zz = std::max(azf + t_[k] * dzf + h_[k], fundf);
            const float vechi = z_rand[k];
            const float nou = std::min(vechi, zz); // a NaN height leaves the cell
            z_rand[k] = e_[k] >= 0.0f ? nou : vechi;
        }
        if (urme) dupa(j, ia, m);
        o += static_cast<size_t>(m);
    }
    const bool atins = atinse > 0;
    if (atins) _marcheaza(i0, i1, j0, j1);
}

void Material::_desface(const std::vector<uint32_t>& urme) {
    for (size_t w = 0; w + 3 <= urme.size();) {
        const int j = static_cast<int>(urme[w]), ia = static_cast<int>(urme[w + 1]);
        const size_t m = urme[w + 2];
        std::memcpy(z.rand(j) + ia, urme.data() + w + 3, sizeof(float) * m);
        _marcheaza(ia, ia + static_cast<int>(m), j, j + 1);
        w += 3 + m;
    }
}

double pas_automat(double w, double h) {
    for (double p : PASI)
        if ((w / p) * (h / p) <= static_cast<double>(MAX_CELULE)) return p;
    return PASI.back();
}

} // namespace simulare
