// Candidates of a location search from the forbidden shapes' own points and
// edge crossings, tested against the shapes instead of their union.

#include "nesting/nesting_regiune.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <numeric>
#include <span>
#include <utility>

namespace nesting {

namespace {

// Edges within this of a band reach it: more than the tolerance of `inauntru`.
constexpr double MARGINE_BANDA = 1e-6;

void adauga_inel(Contur& c, const GEOSGeometry* inel) {
    std::vector<Punct2> p = geos::puncte(inel);
    if (p.size() > 1 && p.front() == p.back()) p.pop_back();
    if (p.size() < 3) return;
    const auto s = static_cast<uint32_t>(c.p.size());
    c.inceput.push_back(s);
    c.p.insert(c.p.end(), p.begin(), p.end());
    for (uint32_t k = s; k < c.p.size(); ++k)
        c.urm.push_back(k + 1 < c.p.size() ? k + 1 : s);
}

void adauga_poligon(Contur& c, const GEOSGeometry* g) {
    if (geos::e_gol(g)) return;
    adauga_inel(c, geos::exterior(g));
    for (int h = 0, n = geos::numar_gauri(g); h < n; ++h)
        adauga_inel(c, geos::gaura(g, h));
}

// Edges listed by bucket: `pe(f)` calls f(bucket, edge) for every pair;
// `inceput` gets where each bucket's edges start in `laturi`.
template <class Pe>
void pe_galeti(size_t galeti, const Pe& pe, std::vector<uint32_t>& inceput,
               std::vector<uint32_t>& laturi) {
    std::vector<uint32_t> cate(galeti + 1, 0);
    pe([&](size_t g, uint32_t) { ++cate[g + 1]; });
    for (size_t g = 0; g < galeti; ++g)
        cate[g + 1] += cate[g];
    inceput = cate;
    laturi.resize(cate[galeti]);
    pe([&](size_t g, uint32_t k) { laturi[cate[g]++] = k; });
}

void fa_benzi(Contur& c) {
    const size_t n = c.p.size();
    const size_t nb = std::clamp<size_t>(n, 1, 4096);
    c.y0 = c.cutie.ymin;
    const double h = (c.cutie.ymax - c.cutie.ymin) / static_cast<double>(nb);
    c.banda = h > 0 ? h : 1.0;
    const auto banda = [&c, nb](double y) {
        const double j = std::floor((y - c.y0) / c.banda);
        return static_cast<size_t>(std::clamp(j, 0.0, static_cast<double>(nb - 1)));
    };
    const auto pe_benzi = [&](auto&& f) {
        for (size_t k = 0; k < n; ++k) {
            const double a = c.p[k].y, b = c.p[c.urm[k]].y;
            const size_t j2 = banda(std::max(a, b) + MARGINE_BANDA);
            for (size_t j = banda(std::min(a, b) - MARGINE_BANDA); j <= j2; ++j)
                f(j, static_cast<uint32_t>(k));
        }
    };
    pe_galeti(nb, pe_benzi, c.benzi, c.laturi);
}

// The edges of the band of q, in the contour's own frame.
std::span<const uint32_t> banda_lui(const Contur& c, Punct2 q) {
    const size_t nb = c.benzi.size() - 1;
    const double jb = std::floor((q.y - c.y0) / c.banda);
    const size_t j = static_cast<size_t>(std::clamp(jb, 0.0, static_cast<double>(nb - 1)));
    return {c.laturi.data() + c.benzi[j], c.laturi.data() + c.benzi[j + 1]};
}

// Whether q, inside the box, is inside by the even-odd rule over L, the
// edges of its band.
bool paritate(const Contur& c, Punct2 q, std::span<const uint32_t> L) {
    bool in = false;
    for (uint32_t k : L) {
        const Punct2 a = c.p[k], b = c.p[c.urm[k]];
        if ((a.y > q.y) != (b.y > q.y) && q.x < a.x + (q.y - a.y) * (b.x - a.x) / (b.y - a.y))
            in = !in;
    }
    return in;
}

double dist2_segment(Punct2 q, Punct2 a, Punct2 b) {
    const double vx = b.x - a.x, vy = b.y - a.y;
    const double wx = q.x - a.x, wy = q.y - a.y;
    const double l2 = vx * vx + vy * vy;
    double t = l2 > 0 ? (wx * vx + wy * vy) / l2 : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    const double ex = wx - t * vx, ey = wy - t * vy;
    return ex * ex + ey * ey;
}

// Whether q is inside, told from the point c of the same cell, inside when
// `in_c`: each of the cell's edges L that the segment between them crosses
// flips it. A vertex on the segment's line counts on its left, for both
// edges that meet there.
bool paritate_din(const Contur& C, Punct2 c, bool in_c, Punct2 q, std::span<const uint32_t> L) {
    bool in = in_c;
    const double dx = q.x - c.x, dy = q.y - c.y;
    for (uint32_t k : L) {
        const Punct2 a = C.p[k], b = C.p[C.urm[k]];
        const bool sa = dx * (a.y - c.y) - dy * (a.x - c.x) >= 0;
        const bool sb = dx * (b.y - c.y) - dy * (b.x - c.x) >= 0;
        if (sa == sb) continue;
        const double ex = b.x - a.x, ey = b.y - a.y;
        if ((ex * (c.y - a.y) - ey * (c.x - a.x) > 0) != (ex * (q.y - a.y) - ey * (q.x - a.x) > 0))
            in = !in;
    }
    return in;
}

// The cell of a coordinate measured from the box's low side.
int64_t celula_pe(double v, double latura, int64_t n) {
    return std::clamp<int64_t>(static_cast<int64_t>(std::floor(v / latura)), 0, n - 1);
}

// About one cell per edge, square-ish cells; each edge listed in every
// cell it crosses, grown by a margin: row by row, the stretch of the row
// the edge runs through.
void fa_grila(Contur& c) {
    const size_t n = c.p.size();
    const double w = c.cutie.xmax - c.cutie.xmin, h = c.cutie.ymax - c.cutie.ymin;
    const double latura = std::sqrt(std::max(w * h, 1e-18) / static_cast<double>(n));
    c.gx = static_cast<uint32_t>(std::clamp(std::ceil(w / latura), 1.0, 512.0));
    c.gy = static_cast<uint32_t>(std::clamp(std::ceil(h / latura), 1.0, 512.0));
    c.cw = w > 0 ? w / c.gx : 1.0;
    c.ch = h > 0 ? h / c.gy : 1.0;
    const auto gx = static_cast<int64_t>(c.gx), gy = static_cast<int64_t>(c.gy);
    const double m = MARGINE_BANDA + 1e-9 * c.cw;
    const auto pe_celule = [&](auto&& f) {
        for (size_t k = 0; k < n; ++k) {
            const Punct2 a = c.p[k], b = c.p[c.urm[k]];
            const double y1 = std::min(a.y, b.y), y2 = std::max(a.y, b.y);
            const int64_t j1 = celula_pe(y1 - MARGINE_BANDA - c.cutie.ymin, c.ch, gy);
            const int64_t j2 = celula_pe(y2 + MARGINE_BANDA - c.cutie.ymin, c.ch, gy);
            for (int64_t j = j1; j <= j2; ++j) {
                double xa = std::min(a.x, b.x), xb = std::max(a.x, b.x);
                if (y2 - y1 >= c.ch) {
                    // The edge's stretch within the row's heights and the
                    // margin; an edge flatter than that keeps its box,
                    // where the slope's rounding could miss a cell.
                    const double r1 = c.cutie.ymin + static_cast<double>(j) * c.ch;
                    const double ya = std::max(y1, r1 - MARGINE_BANDA);
                    const double yb = std::min(y2, r1 + c.ch + MARGINE_BANDA);
                    const double s = (b.x - a.x) / (b.y - a.y);
                    const double u = a.x + (ya - a.y) * s, v = a.x + (yb - a.y) * s;
                    xa = std::max(xa, std::min(u, v));
                    xb = std::min(xb, std::max(u, v));
                }
                const int64_t i1 = celula_pe(xa - m - c.cutie.xmin, c.cw, gx);
                const int64_t i2 = celula_pe(xb + m - c.cutie.xmin, c.cw, gx);
                for (int64_t i = i1; i <= i2; ++i)
                    f(static_cast<size_t>(j * gx + i), static_cast<uint32_t>(k));
            }
        }
    };
    pe_galeti(static_cast<size_t>(gx * gy), pe_celule, c.celule, c.laturi_celule);
    // The chessboard distance to the nearest cell with an edge, in two
    // sweeps: the rings nearer than that hold none.
    std::vector<uint16_t>& d = c.inele_goale;
    d.resize(static_cast<size_t>(gx * gy));
    constexpr uint16_t MULT = 0xFFFF;
    for (size_t k = 0; k < d.size(); ++k)
        d[k] = c.celule[k] == c.celule[k + 1] ? MULT : 0;
    const auto la = [&](int64_t i, int64_t j) -> uint16_t& {
        return d[static_cast<size_t>(j * gx + i)];
    };
    // Cell (i, j) from its neighbours (i + di, j + dj) that the sweep has
    // been through.
    const auto din = [&](int64_t i, int64_t j, std::initializer_list<std::pair<int, int>> vecini) {
        uint16_t& v = la(i, j);
        for (const auto& [di, dj] : vecini)
            if (i + di >= 0 && i + di < gx && j + dj >= 0 && j + dj < gy) {
                const uint16_t u = la(i + di, j + dj);
                v = std::min<uint16_t>(v, u == MULT ? MULT : u + 1);
            }
    };
    for (int64_t j = 0; j < gy; ++j)
        for (int64_t i = 0; i < gx; ++i)
            din(i, j, {{-1, 0}, {-1, -1}, {0, -1}, {1, -1}});
    for (int64_t j = gy - 1; j >= 0; --j)
        for (int64_t i = gx - 1; i >= 0; --i)
            din(i, j, {{1, 0}, {1, 1}, {0, 1}, {-1, 1}});
    // Most queries fall far from every edge: a whole cell, two rings from
    // the nearest edge, answers them at once. Cells far wider than the
    // margin, so that an edge within it of a cell reaches that cell or one
    // beside it.
    c.fel_celule.assign(d.size(), 0);
    c.centru_celule.assign(d.size(), 0);
    if (std::min(c.cw, c.ch) < 1e3 * MARGINE_BANDA) return;
    const double aproape = 1e-6 * std::min(c.cw, c.ch);
    for (int64_t j = 0; j < gy; ++j)
        for (int64_t i = 0; i < gx; ++i) {
            const Punct2 q{c.cutie.xmin + (static_cast<double>(i) + 0.5) * c.cw,
                           c.cutie.ymin + (static_cast<double>(j) + 0.5) * c.ch};
            const auto k = static_cast<size_t>(j * gx + i);
            const bool intreaga = la(i, j) >= 2;
            bool departe = true;
            for (uint32_t e = c.celule[k]; e < c.celule[k + 1] && departe; ++e) {
                const uint32_t l = c.laturi_celule[e];
                departe = dist2_segment(q, c.p[l], c.p[c.urm[l]]) > aproape * aproape;
            }
            if (!intreaga && !departe) continue;
            (intreaga ? c.fel_celule : c.centru_celule)[k] =
                paritate(c, q, banda_lui(c, q)) ? 1 : -1;
        }
}

// Whether q, in cell k near an edge, is inside: from the cell's centre
// when it can tell, else by q's band.
bool paritate_celula(const Contur& c, size_t k, Punct2 q) {
    const int8_t in = c.centru_celule[k];
    if (!in) return paritate(c, q, banda_lui(c, q));
    const size_t i = k % c.gx, j = k / c.gx;
    const Punct2 m{c.cutie.xmin + (static_cast<double>(i) + 0.5) * c.cw,
                   c.cutie.ymin + (static_cast<double>(j) + 0.5) * c.ch};
    return paritate_din(
        c, m, in > 0, q,
        {c.laturi_celule.data() + c.celule[k], c.laturi_celule.data() + c.celule[k + 1]});
}

struct Cutie {
    double x1, y1, x2, y2;
    bool atinge(const Cutie& b) const {
        return x1 <= b.x2 && b.x1 <= x2 && y1 <= b.y2 && b.y1 <= y2;
    }
    bool contine(Punct2 q) const { return x1 <= q.x && q.x <= x2 && y1 <= q.y && q.y <= y2; }
};

Cutie mutata(const Mutat& m) {
    const geos::Anvelopa& b = m.c->cutie;
    return {b.xmin + m.dx, b.ymin + m.dy, b.xmax + m.dx, b.ymax + m.dy};
}

struct Latura {
    Punct2 a, b;
    int32_t k; // its shape
};

Cutie cutie_laturii(Punct2 a, Punct2 b) {
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

double orient(Punct2 a, Punct2 b, Punct2 c) {
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

bool de_o_parte_si_alta(double a, double b) {
    return (a < 0 && b > 0) || (a > 0 && b < 0);
}

// Where an edge crosses the box's sides, strictly between its ends.
template <class F> void pe_margini(Punct2 a, Punct2 b, const Cutie& z, F&& f) {
    for (const double X : {z.x1, z.x2}) {
        if (!de_o_parte_si_alta(a.x - X, b.x - X)) continue;
        const double y = a.y + (X - a.x) * (b.y - a.y) / (b.x - a.x);
        if (z.y1 <= y && y <= z.y2) f(Punct2{X, y});
    }
    for (const double Y : {z.y1, z.y2}) {
        if (!de_o_parte_si_alta(a.y - Y, b.y - Y)) continue;
        const double x = a.x + (Y - a.y) * (b.x - a.x) / (b.y - a.y);
        if (z.x1 <= x && x <= z.x2) f(Punct2{x, Y});
    }
}

// What reaches each cell of a grid over the box: boxes by their index. The
// cells are numbered band by band along the major axis.
class Grila {
public:
    Grila(const Cutie& z, const std::vector<Cutie>& cutii, double celule, bool pe_x = true)
        : z_(z), pe_x_(pe_x) {
        const double n = std::max(1.0, celule);
        const double W = std::max(z.x2 - z.x1, 1e-9), H = std::max(z.y2 - z.y1, 1e-9);
        nx_ = static_cast<size_t>(std::clamp(std::ceil(std::sqrt(n * W / H)), 1.0, 128.0));
        ny_ = static_cast<size_t>(std::clamp(std::ceil(n / static_cast<double>(nx_)), 1.0, 128.0));
        cw_ = W / static_cast<double>(nx_);
        ch_ = H / static_cast<double>(ny_);
        std::vector<uint32_t> cate(nx_ * ny_ + 1, 0);
        const auto pe_celule = [&](auto&& f) {
            for (size_t k = 0; k < cutii.size(); ++k) {
                const Cutie& b = cutii[k];
                const size_t x1 = cx(b.x1), x2 = cx(b.x2), y1 = cy(b.y1), y2 = cy(b.y2);
                for (size_t y = y1; y <= y2; ++y)
                    for (size_t x = x1; x <= x2; ++x)
                        f(index(x, y), static_cast<uint32_t>(k));
            }
        };
        pe_celule([&](size_t c, uint32_t) { ++cate[c + 1]; });
        for (size_t c = 0; c + 1 < cate.size(); ++c)
            cate[c + 1] += cate[c];
        start_ = cate;
        idx_.resize(cate.back());
        pe_celule([&](size_t c, uint32_t k) { idx_[cate[c]++] = k; });
    }
    size_t celule() const { return nx_ * ny_; }
    size_t benzi() const { return pe_x_ ? nx_ : ny_; }
    size_t pe_banda() const { return pe_x_ ? ny_ : nx_; }
    size_t celula(Punct2 q) const { return index(cx(q.x), cy(q.y)); }
    size_t banda(Punct2 q) const { return pe_x_ ? cx(q.x) : cy(q.y); }
    // Where band b starts along the major axis.
    double inceput(size_t b) const {
        return pe_x_ ? z_.x1 + static_cast<double>(b) * cw_ : z_.y1 + static_cast<double>(b) * ch_;
    }
    std::span<const uint32_t> din(size_t c) const {
        return {idx_.data() + start_[c], idx_.data() + start_[c + 1]};
    }

private:
    size_t index(size_t x, size_t y) const { return pe_x_ ? x * ny_ + y : y * nx_ + x; }
    // Monotone in x and y: a box holding a point reaches the point's cell.
    size_t cx(double x) const {
        const double j = std::floor((x - z_.x1) / cw_);
        return static_cast<size_t>(std::clamp(j, 0.0, static_cast<double>(nx_ - 1)));
    }
    size_t cy(double y) const {
        const double j = std::floor((y - z_.y1) / ch_);
        return static_cast<size_t>(std::clamp(j, 0.0, static_cast<double>(ny_ - 1)));
    }
    Cutie z_;
    bool pe_x_;
    size_t nx_, ny_;
    double cw_, ch_;
    std::vector<uint32_t> start_, idx_;
};

struct Candidat {
    double s;
    uint32_t n;
    int32_t k1, k2; // the shapes it lies on, never inside
    Punct2 q;
};

} // namespace

Contur contur_din(const GEOSGeometry* g) {
    Contur c;
    if (!g || geos::e_gol(g)) return c;
    if (geos::tip(g) == GEOS_POLYGON) {
        adauga_poligon(c, g);
    } else {
        for (int i = 0, n = geos::numar_membri(g); i < n; ++i)
            if (geos::tip(geos::membru(g, i)) == GEOS_POLYGON)
                adauga_poligon(c, geos::membru(g, i));
    }
    if (c.p.empty()) return c;
    c.cutie = {c.p[0].x, c.p[0].y, c.p[0].x, c.p[0].y};
    for (const Punct2& p : c.p) {
        c.cutie.xmin = std::min(c.cutie.xmin, p.x);
        c.cutie.ymin = std::min(c.cutie.ymin, p.y);
        c.cutie.xmax = std::max(c.cutie.xmax, p.x);
        c.cutie.ymax = std::max(c.cutie.ymax, p.y);
    }
    fa_benzi(c);
    fa_grila(c);
    return c;
}

namespace {

// The box test, in the contour's own frame.
bool in_cutie(const Contur& c, Punct2 q, double eps) {
    return !c.p.empty() && q.x > c.cutie.xmin + eps && q.x < c.cutie.xmax - eps &&
           q.y > c.cutie.ymin + eps && q.y < c.cutie.ymax - eps;
}

size_t celula_lui(const Contur& c, Punct2 q) {
    const auto gx = static_cast<int64_t>(c.gx);
    const int64_t cx = celula_pe(q.x - c.cutie.xmin, c.cw, gx);
    const int64_t cy = celula_pe(q.y - c.cutie.ymin, c.ch, static_cast<int64_t>(c.gy));
    return static_cast<size_t>(cy * gx + cx);
}

} // namespace

bool inauntru(const Mutat& m, Punct2 q, double eps) {
    const Contur& c = *m.c;
    q = {q.x - m.dx, q.y - m.dy};
    if (!in_cutie(c, q, eps)) return false;
    std::span<const uint32_t> L;
    if (eps < MARGINE_BANDA) {
        // An edge within eps of q reaches q's cell: its list is shorter
        // than the band's.
        const size_t k = celula_lui(c, q);
        if (const int8_t f = c.fel_celule[k]) return f > 0;
        if (!paritate_celula(c, k, q)) return false;
        L = {c.laturi_celule.data() + c.celule[k], c.laturi_celule.data() + c.celule[k + 1]};
    } else {
        L = banda_lui(c, q);
        if (!paritate(c, q, L)) return false;
    }
    const double e2 = eps * eps;
    for (uint32_t k : L)
        if (dist2_segment(q, c.p[k], c.p[c.urm[k]]) <= e2) return false;
    return true;
}

double adancime(const Mutat& m, Punct2 q, double eps, double limita) {
    const Contur& c = *m.c;
    if (eps < MARGINE_BANDA) {
        // Within eps of the border is the nearest edge within eps: the
        // search below tells it, once.
        const Punct2 r{q.x - m.dx, q.y - m.dy};
        if (!in_cutie(c, r, eps)) return 0;
        const size_t k = celula_lui(c, r);
        if (const int8_t f = c.fel_celule[k]; f < 0 || (f == 0 && !paritate_celula(c, k, r)))
            return 0;
    } else if (!inauntru(m, q, eps)) {
        return 0;
    }
    q = {q.x - m.dx, q.y - m.dy};
    // The nearest edge, ring of cells by ring of cells outwards from q's:
    // once the next ring stands farther than the nearest edge found, no
    // edge beyond it is nearer.
    const auto gx = static_cast<int64_t>(c.gx), gy = static_cast<int64_t>(c.gy);
    const int64_t cx = celula_pe(q.x - c.cutie.xmin, c.cw, gx);
    const int64_t cy = celula_pe(q.y - c.cutie.ymin, c.ch, gy);
    double d2 = std::numeric_limits<double>::infinity();
    const auto celula = [&](int64_t i, int64_t j) {
        const auto k = static_cast<size_t>(j * gx + i);
        for (uint32_t e = c.celule[k], f = c.celule[k + 1]; e < f; ++e) {
            const uint32_t l = c.laturi_celule[e];
            d2 = std::min(d2, dist2_segment(q, c.p[l], c.p[c.urm[l]]));
        }
    };
    const int64_t rmax = std::max({cx, gx - 1 - cx, cy, gy - 1 - cy});
    for (int64_t r = c.inele_goale[static_cast<size_t>(cy * gx + cx)]; r <= rmax; ++r) {
        if (r > 0) {
            // How far q stands from the cells of ring r, less rounding room.
            const double x1 = c.cutie.xmin + static_cast<double>(cx - r + 1) * c.cw;
            const double x2 = c.cutie.xmin + static_cast<double>(cx + r) * c.cw;
            const double y1 = c.cutie.ymin + static_cast<double>(cy - r + 1) * c.ch;
            const double y2 = c.cutie.ymin + static_cast<double>(cy + r) * c.ch;
            const double l =
                std::min({q.x - x1, x2 - q.x, q.y - y1, y2 - q.y}) - 1e-9 * (c.cw + c.ch);
            if (l > 0 && l * l >= d2) break;
            // Every edge not read yet lies at least l away.
            if (l >= limita && d2 >= limita * limita && limita > eps)
                return std::min(l, std::sqrt(d2));
        }
        const int64_t i1 = std::max<int64_t>(cx - r, 0), i2 = std::min(cx + r, gx - 1);
        const int64_t j1 = std::max<int64_t>(cy - r, 0), j2 = std::min(cy + r, gy - 1);
        for (int64_t j = j1; j <= j2; ++j) {
            if (j == cy - r || j == cy + r) {
                for (int64_t i = i1; i <= i2; ++i)
                    celula(i, j);
            } else {
                if (cx - r >= 0) celula(cx - r, j);
                if (r > 0 && cx + r < gx) celula(cx + r, j);
            }
        }
    }
    return d2 <= eps * eps ? 0.0 : std::sqrt(d2);
}

struct CautareLibere::Stare {
    static constexpr double EPS = 1e-7;
    Cutie z;
    double (*scor)(double, double);
    bool pe_x;
    std::vector<Mutat> S;
    std::vector<Cutie> cutii;
    std::optional<Grila> forme, celule;
    std::vector<Latura> laturi;
    std::vector<Cutie> cutii_laturi;
    // The shapes' vertices and their crossings with the box, by band.
    struct Punct {
        Punct2 q;
        int32_t k1, k2;
    };
    std::vector<Punct> puncte;
    std::vector<uint32_t> start_benzi;
    size_t banda = 0;
    double prag = -std::numeric_limits<double>::infinity();
    uint32_t n = 0;
    std::vector<Candidat> gramada; // a heap, least first
    std::vector<Punct2> date;

    static bool dupa(const Candidat& a, const Candidat& b) {
        return a.s > b.s || (a.s == b.s && a.n > b.n);
    }

    // The shape that held the last covered point: its neighbours on the
    // same edges are most often held by it too.
    int32_t ultima = -1;

    bool acopera(int32_t j, Punct2 q, int32_t k1, int32_t k2) const {
        return j != k1 && j != k2 && cutii[static_cast<size_t>(j)].contine(q) &&
               inauntru(S[static_cast<size_t>(j)], q, EPS);
    }

    void incearca(Punct2 q, int32_t k1, int32_t k2) {
        const uint32_t nr = n++;
        if (ultima >= 0 && acopera(ultima, q, k1, k2)) return;
        for (uint32_t j : forme->din(forme->celula(q))) {
            const auto ji = static_cast<int32_t>(j);
            if (ji == ultima || !acopera(ji, q, k1, k2)) continue;
            ultima = ji;
            return;
        }
        gramada.push_back({scor(q.x, q.y), nr, k1, k2, q});
        std::push_heap(gramada.begin(), gramada.end(), dupa);
    }

    // Proper crossings of two shapes' edges, each found in the one cell
    // that holds it; where an end of one edge lies on the other, that end is
    // a vertex and a candidate already.
    void incrucisari(size_t c) {
        const std::span<const uint32_t> L = celule->din(c);
        for (size_t i = 0; i < L.size(); ++i) {
            const Latura& p = laturi[L[i]];
            const Cutie& pc = cutii_laturi[L[i]];
            for (size_t j = i + 1; j < L.size(); ++j) {
                const Latura& q = laturi[L[j]];
                if (q.k == p.k || !pc.atinge(cutii_laturi[L[j]])) continue;
                const double o1 = orient(p.a, p.b, q.a), o2 = orient(p.a, p.b, q.b);
                if (!de_o_parte_si_alta(o1, o2)) continue;
                const double o3 = orient(q.a, q.b, p.a), o4 = orient(q.a, q.b, p.b);
                if (!de_o_parte_si_alta(o3, o4)) continue;
                const double t = o3 / (o3 - o4);
                const Punct2 x{p.a.x + t * (p.b.x - p.a.x), p.a.y + t * (p.b.y - p.a.y)};
                if (z.contine(x) && celule->celula(x) == c) incearca(x, p.k, q.k);
            }
        }
    }

    void urmatoarea_banda() {
        const size_t b = banda++;
        for (uint32_t k = start_benzi[b]; k < start_benzi[b + 1]; ++k)
            incearca(puncte[k].q, puncte[k].k1, puncte[k].k2);
        const size_t m = celule->pe_banda();
        for (size_t c = b * m; c < (b + 1) * m; ++c)
            incrucisari(c);
        if (banda == celule->benzi()) {
            prag = std::numeric_limits<double>::infinity();
            return;
        }
        // Below the next band's start, a little lower for the rounding of
        // the band a point falls in.
        const double X = celule->inceput(banda);
        const double x = X - 1e-9 * (1.0 + std::fabs(X));
        prag = pe_x ? scor(x, z.y1) : scor(z.x1, x);
    }
};

CautareLibere::CautareLibere(const geos::Anvelopa& ifp, const std::vector<Mutat>& interzis,
                             double (*scor)(double, double))
    : d_(std::make_unique<Stare>()) {
    Stare& d = *d_;
    d.z = {ifp.xmin, ifp.ymin, ifp.xmax, ifp.ymax};
    d.scor = scor;
    const double s0 = scor(0, 0);
    d.pe_x = scor(1, 0) - s0 >= scor(0, 1) - s0;
    const Cutie& z = d.z;
    for (const Mutat& m : interzis) {
        if (m.c->p.empty()) continue;
        const Cutie b = mutata(m);
        if (!b.atinge(z)) continue;
        d.S.push_back(m);
        d.cutii.push_back(b);
    }
    d.forme.emplace(z, d.cutii, 2.0 * static_cast<double>(d.S.size()));
    for (const Punct2 q : {Punct2{z.x1, z.y1}, {z.x2, z.y1}, {z.x2, z.y2}, {z.x1, z.y2}})
        d.puncte.push_back({q, -1, -1});
    for (size_t k = 0; k < d.S.size(); ++k) {
        const Mutat& m = d.S[k];
        const auto ki = static_cast<int32_t>(k);
        const Contur& c = *m.c;
        for (size_t v = 0; v < c.p.size(); ++v) {
            const Punct2 a{c.p[v].x + m.dx, c.p[v].y + m.dy};
            const Punct2 b{c.p[c.urm[v]].x + m.dx, c.p[c.urm[v]].y + m.dy};
            if (z.contine(a)) d.puncte.push_back({a, ki, -1});
            const Cutie e = cutie_laturii(a, b);
            if (!e.atinge(z)) continue;
            pe_margini(a, b, z, [&](Punct2 q) { d.puncte.push_back({q, ki, -1}); });
            d.laturi.push_back({a, b, ki});
            d.cutii_laturi.push_back(e);
        }
    }
    d.celule.emplace(z, d.cutii_laturi, 0.5 * static_cast<double>(d.laturi.size()), d.pe_x);
    // The points by band, in the order they were found.
    const size_t nb = d.celule->benzi();
    std::vector<uint32_t> cate(nb + 1, 0);
    std::vector<uint32_t> benzi(d.puncte.size());
    for (size_t k = 0; k < d.puncte.size(); ++k) {
        benzi[k] = static_cast<uint32_t>(d.celule->banda(d.puncte[k].q));
        ++cate[benzi[k] + 1];
    }
    for (size_t b = 0; b < nb; ++b)
        cate[b + 1] += cate[b];
    d.start_benzi = cate;
    std::vector<Stare::Punct> ordonate(d.puncte.size());
    for (size_t k = 0; k < d.puncte.size(); ++k)
        ordonate[cate[benzi[k]]++] = d.puncte[k];
    d.puncte = std::move(ordonate);
}

CautareLibere::~CautareLibere() = default;
CautareLibere::CautareLibere(CautareLibere&&) noexcept = default;
CautareLibere& CautareLibere::operator=(CautareLibere&&) noexcept = default;

std::optional<CautareLibere::Liber> CautareLibere::urmatorul() {
    Stare& d = *d_;
    for (;;) {
        if (!d.gramada.empty() && d.gramada.front().s < d.prag) {
            std::pop_heap(d.gramada.begin(), d.gramada.end(), Stare::dupa);
            const Candidat c = d.gramada.back();
            d.gramada.pop_back();
            const bool vazut = std::any_of(d.date.begin(), d.date.end(), [&c](const Punct2& p) {
                return std::fabs(p.x - c.q.x) <= 1e-9 && std::fabs(p.y - c.q.y) <= 1e-9;
            });
            if (vazut) continue;
            d.date.push_back(c.q);
            return Liber{c.s, c.q};
        }
        if (d.banda == d.celule->benzi()) return std::nullopt;
        d.urmatoarea_banda();
    }
}

std::vector<Punct2> varfuri_libere(const geos::Anvelopa& ifp, const std::vector<Mutat>& interzis,
                                   double (*scor)(double, double), std::size_t cate) {
    CautareLibere c(ifp, interzis, scor);
    std::vector<Punct2> r;
    while (r.size() < cate) {
        const auto l = c.urmatorul();
        if (!l) break;
        r.push_back(l->q);
    }
    return r;
}

} // namespace nesting
