// The stock's coarser levels for the 3D view: each texel the deepest cut of
// the cells it stands for, kept up to date from the rectangle of cells that
// changed.

#include "fereastra_sim/fereastra_sim.h"

#include <algorithm>
#include <cmath>

namespace fereastra_sim {

namespace {

// What the texels of one level read from the level under it: a reader of
// that level's texel (i, j) and its size.
template <class Citeste>
void coboara(Minime::Nivel& sus, int nx_jos, int ny_jos, const Citeste& jos,
             const std::array<int, 4>& r) {
    const auto [i0, i1, j0, j1] = r;
    for (int j = j0; j < j1; ++j) {
        // The last row also takes the one left over below it.
        const int b0 = 2 * j, b1 = j == sus.ny - 1 ? ny_jos : std::min(2 * j + 2, ny_jos);
        float* rand = sus.z.data() + static_cast<size_t>(j) * sus.nx;
        for (int i = i0; i < i1; ++i) {
            const int a0 = 2 * i, a1 = i == sus.nx - 1 ? nx_jos : std::min(2 * i + 2, nx_jos);
            float v = NAN;
            for (int b = b0; b < b1; ++b)
                for (int a = a0; a < a1; ++a)
                    v = std::fmin(v, jos(a, b));
            rand[i] = v;
        }
    }
}

// The texels of the level above that stand over the texels r of a level of
// nx × ny.
std::array<int, 4> sub(const std::array<int, 4>& r, int nx_sus, int ny_sus) {
    const auto [i0, i1, j0, j1] = r;
    return {std::min(i0 / 2, nx_sus - 1), std::min((i1 - 1) / 2, nx_sus - 1) + 1,
            std::min(j0 / 2, ny_sus - 1), std::min((j1 - 1) / 2, ny_sus - 1) + 1};
}

} // namespace

void Minime::reface(const simulare::Material& m) {
    nivele.clear();
    int nx = m.nx, ny = m.ny;
    while (nx > 1 || ny > 1) {
        Nivel n;
        n.nx = std::max(1, nx / 2);
        n.ny = std::max(1, ny / 2);
        n.z.resize(static_cast<size_t>(n.nx) * n.ny);
        const std::array<int, 4> tot{0, n.nx, 0, n.ny};
        if (nivele.empty())
            coboara(
                n, nx, ny, [&m](int i, int j) { return m.z(j, i); }, tot);
        else
            coboara(
                n, nx, ny, [&jos = nivele.back()](int i, int j) { return jos.la(i, j); }, tot);
        nx = n.nx;
        ny = n.ny;
        nivele.push_back(std::move(n));
    }
}

std::vector<std::array<int, 4>> Minime::actualizeaza(const simulare::Material& m,
                                                     const std::array<int, 4>& murdar) {
    std::vector<std::array<int, 4>> r;
    r.reserve(nivele.size());
    std::array<int, 4> d = murdar;
    int nx = m.nx, ny = m.ny;
    for (size_t k = 0; k < nivele.size(); ++k) {
        Nivel& n = nivele[k];
        if (d[0] >= d[1] || d[2] >= d[3]) {
            r.push_back({0, 0, 0, 0});
            continue;
        }
        d = sub(d, n.nx, n.ny);
        if (k == 0)
            coboara(
                n, nx, ny, [&m](int i, int j) { return m.z(j, i); }, d);
        else
            coboara(
                n, nx, ny, [&jos = nivele[k - 1]](int i, int j) { return jos.la(i, j); }, d);
        nx = n.nx;
        ny = n.ny;
        r.push_back(d);
    }
    return r;
}

} // namespace fereastra_sim
