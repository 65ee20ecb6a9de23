// The stock's coarser levels for the 3D view: each texel the deepest cut of
// the cells it stands for, kept up to date from the rectangle of cells that
// changed.

#include "fereastra_sim/fereastra_sim.h"

#include <algorithm>
#include <cmath>

namespace fereastra_sim {

namespace {

// The lower of two heights; one that is no number counts only when both are.
inline float mic(float a, float b) {
    return b < a || a != a ? b : a;
}

// Texels r (i0, i1, j0, j1) of level `sus` from the level under it, nx × ny
// texels whose row j `rand(j)` gives.
template <class Rand>
void coboara(Minime::Nivel& sus, int nx, int ny, const Rand& rand, const std::array<int, 4>& r) {
    const auto [i0, i1, j0, j1] = r;
    // The texels over two columns each; the last one may take three, or one.
    const int doua = std::min(i1, nx == 2 * sus.nx ? sus.nx : sus.nx - 1);
    for (int j = j0; j < j1; ++j) {
        // The last row also takes the one left over below it.
        const int b0 = 2 * j, b1 = j == sus.ny - 1 ? ny : std::min(2 * j + 2, ny);
        float* o = sus.z.data() + static_cast<size_t>(j) * sus.nx;
        const float* a = rand(b0);
        const float* b = b0 + 1 < b1 ? rand(b0 + 1) : a;
        for (int i = i0; i < doua; ++i)
            o[i] = mic(mic(a[2 * i], a[2 * i + 1]), mic(b[2 * i], b[2 * i + 1]));
        if (b1 - b0 == 3) {
            const float* c = rand(b0 + 2);
            for (int i = i0; i < doua; ++i)
                o[i] = mic(o[i], mic(c[2 * i], c[2 * i + 1]));
        }
        for (int i = std::max(i0, doua); i < i1; ++i) {
            const int c1 = i == sus.nx - 1 ? nx : std::min(2 * i + 2, nx);
            float v = NAN;
            for (int k = b0; k < b1; ++k) {
                const float* q = rand(k);
                for (int c = 2 * i; c < c1; ++c)
                    v = mic(v, q[c]);
            }
            o[i] = v;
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
                n, nx, ny, [&m](int j) { return m.z.rand(j); }, tot);
        else
            coboara(
                n, nx, ny, [&jos = nivele.back()](int j) { return jos.rand(j); }, tot);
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
                n, nx, ny, [&m](int j) { return m.z.rand(j); }, d);
        else
            coboara(
                n, nx, ny, [&jos = nivele[k - 1]](int j) { return jos.rand(j); }, d);
        nx = n.nx;
        ny = n.ny;
        r.push_back(d);
    }
    return r;
}

} // namespace fereastra_sim
