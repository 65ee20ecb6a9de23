// The drop cutter: the lowest tip height at which the cutter's surface stays
// on or above the relief under its whole footprint.

#include "cam/relief.h"

#include "cam/simulare.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <limits>

namespace relief {

namespace {

// out[i] = the maximum of v over [i - inainte, i + dupa] cut at the ends,
// with 0 joining it where the window runs past an end. A monotonic queue, so
// the cost does not grow with the window.
void maxim_linie(const float* v, int n, std::ptrdiff_t pas_v, int64_t inainte, int64_t dupa,
                 bool zero_afara, float* out, std::ptrdiff_t pas_out, std::deque<int>& q) {
    q.clear();
    int64_t urm = 0; // next index to enter the window
    for (int i = 0; i < n; ++i) {
        const int64_t sus = std::min<int64_t>(n - 1, i + dupa);
        for (; urm <= sus; ++urm) {
            const float x = v[urm * pas_v];
            while (!q.empty() && v[q.back() * pas_v] <= x)
                q.pop_back();
            q.push_back(static_cast<int>(urm));
        }
        while (q.front() < i - inainte)
            q.pop_front();
        float m = v[q.front() * pas_v];
        if (zero_afara && (i - inainte < 0 || i + dupa > n - 1)) m = std::max(m, 0.0f);
        out[i * pas_out] = m;
    }
}

Tablou maxim_fereastra(const Tablou& a, int64_t inainte, int64_t dupa, bool zero_afara) {
    const int ny = a.ny(), nx = a.nx();
    Tablou r(ny, nx), b(ny, nx);
    std::deque<int> q;
    for (int i = 0; i < nx; ++i)
        maxim_linie(a.date() + i, ny, nx, inainte, dupa, zero_afara, r.date() + i, nx, q);
    for (int j = 0; j < ny; ++j)
        maxim_linie(r.rand(j), nx, 1, inainte, dupa, zero_afara, b.rand(j), 1, q);
    return b;
}

double _e_offset(const _Amprenta& a, int64_t di, int64_t dj) {
    return std::max(0.0, std::hypot(static_cast<double>(di), static_cast<double>(dj)) *
                                 static_cast<double>(a.m) * (a.pas) -
                             a.jum);
}

} // namespace

_Amprenta _amprenta(double raza, double pas) {
    _Amprenta a;
    a.pas = pas;
    // Past this size the footprint holds the whole grid many times over; the
    // bound only keeps the index arithmetic within 64 bits.
    constexpr double MARE = 1e15;
    a.r = std::min(std::max(static_cast<double>(static_cast<float>(raza)), 0.5 * pas), MARE * pas);
    a.m = static_cast<int64_t>(std::max(1.0, std::ceil(2.0 * a.r / pas / OFFSETURI_MAX)));
    a.n = static_cast<int64_t>(std::ceil(a.r / pas)) + a.m + 1;
    const auto m = static_cast<double>(a.m);
    a.jum = ((m - 1) / 2 + 0.5) * pas * std::sqrt(2.0) + pas * 0.71;
    a.k = static_cast<int64_t>(std::ceil((a.r + a.jum) / (m * pas)));
    for (int64_t dj = -a.k; dj <= a.k; ++dj)
        for (int64_t di = -a.k; di <= a.k; ++di)
            a.offseturi += _e_offset(a, di, dj) <= a.r + 1e-9;
    return a;
}

Tablou _maxim_bloc(const Tablou& a, int64_t m) {
    if (m <= 1 || a.gol()) return a;
    return maxim_fereastra(a, 0, m - 1, false);
}

std::vector<float> varf(const Grila& grila, const simulare::Forma& forma,
                        std::span<const double> px, std::span<const double> py) {
    std::vector<float> rez(px.size(), -std::numeric_limits<float>::infinity());
    if (px.empty()) return rez;
    const double pas = grila.pas;
    const _Amprenta a = _amprenta(forma.raza, pas);
    const int64_t m = a.m, n = a.n;
    // The zero border of n cells is not stored: outside the grid every
    // block holds 0, inside it a block that crosses the edge takes 0 too.
    const Tablou plin = grila.plina();
    const Tablou h = m > 1 ? maxim_fereastra(plin, m / 2, m - 1 - m / 2, true) : plin;
    const int ny = h.ny(), nx = h.nx();
    const int64_t ext_x = nx + 2 * n - 1, ext_y = ny + 2 * n - 1;
    auto index = [&](double c, double c0, int64_t ext) {
        const double q = std::floor((c - c0) / pas);
        // NaN goes to the first cell, as it lands in no other.
        const double lim = q > -static_cast<double>(n) ? std::min(q, static_cast<double>(ext))
                                                       : -static_cast<double>(n);
        return std::clamp(static_cast<int64_t>(lim) + n, int64_t{0}, ext);
    };
    std::vector<int64_t> pi(px.size()), pj(px.size());
    for (size_t k = 0; k < px.size(); ++k) {
        pi[k] = index(px[k], grila.x0, ext_x);
        pj[k] = index(py[k], grila.y0, ext_y);
    }
    const int64_t kk = a.k;
    const double r = a.r;
    const bool plata = forma.tip == QLatin1String("cilindrica");
    for (int64_t dj = -kk; dj <= kk; ++dj)
        for (int64_t di = -kk; di <= kk; ++di) {
            const double e = _e_offset(a, di, dj);
            if (e > r + 1e-9) continue;
            const float ridicare =
                plata ? 0.0f : static_cast<float>(forma.ridicare(std::min(e, forma.raza)));
            for (size_t k = 0; k < px.size(); ++k) {
                const int64_t ii = std::clamp(pi[k] + di * m, int64_t{0}, ext_x) - n;
                const int64_t jj = std::clamp(pj[k] + dj * m, int64_t{0}, ext_y) - n;
                const float z = (ii >= 0 && ii < nx && jj >= 0 && jj < ny)
                                    ? h(static_cast<int>(jj), static_cast<int>(ii))
                                    : 0.0f;
                rez[k] = std::max(rez[k], z - ridicare);
            }
        }
    for (float& z : rez)
        z = std::min(z, 0.0f);
    return rez;
}

} // namespace relief
