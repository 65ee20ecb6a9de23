// Relief toolpaths: roughing in layers with a flat end mill, and raster
// finishing at the drop cutter's heights.

#include "cam/relief.h"

#include "cam/simulare.h"
#include "geometrie/geos.h"

#include <algorithm>
#include <cmath>

namespace relief {

// Each row's stretches of non-zero cells become one rectangle apiece, with cell i spanning x0 + i
// * pas to x0 + (i + 1) * pas. With x0 = 0 and pas = 2, set cells 1 to 3 give s = 1 and i = 4, so
// a rectangle from x = 2 to x = 8.
Arie _arie_masca(const std::vector<uint8_t>& masca, int ny, int nx, double x0, double y0,
                 double pas) {
    std::vector<geos::Geometrie> dreptunghiuri;
    for (int j = 0; j < ny; ++j) {
        const uint8_t* r = masca.data() + static_cast<size_t>(j) * nx;
        for (int i = 0; i < nx;) {
            if (!r[i]) {
                ++i;
                continue;
            }
            int s = i;
            while (i < nx && r[i])
                ++i;
            const double a = x0 + s * pas, b = x0 + i * pas;
            const double c = y0 + j * pas, d = y0 + (j + 1) * pas;
            dreptunghiuri.push_back(geos::poligon({{a, c}, {b, c}, {b, d}, {a, d}}));
        }
    }
    // An empty mask must still give an area, which degrosare then skips through trasee::goala.
    if (dreptunghiuri.empty()) return trasee::arie(geos::poligon_gol());
    // One union of every run, not one per level row.
    const geos::Geometrie u = geos::uniune_unara(geos::colectie(std::move(dreptunghiuri)).get());
    // The tolerance follows the cell size, so vertices left along straight edges go while the
    // outline shifts by no more than 0.3 of a cell.
    return trasee::arie(geos::simplifica_topologic(u.get(), 0.3 * pas));
}

namespace {

// The whole number of fine cells per coarse cell along each axis, which brings the grid down to
// about MAX_CELULE_DEGROSARE. Four times the limit gives 2, five times gives ceil(2.24) = 3, and a
// grid within the limit gives 1. The product is taken in double so that it can't overflow an int.
int factor_grosier(const Tablou& t) {
    const double n = static_cast<double>(t.ny()) * t.nx();
    return static_cast<int>(
        std::max(1.0, std::ceil(std::sqrt(n / static_cast<double>(MAX_CELULE_DEGROSARE)))));
}

} // namespace

Tablou _grosier(const Tablou& plin) {
    const int ny = plin.ny(), nx = plin.nx();
    const int m = factor_grosier(plin);
    if (m == 1) return plin;
    // Block maxima, the far end padded by repeating the last row and column:
    // the coarse surface never lies below the fine one.
    const int cy = (ny + m - 1) / m, cx = (nx + m - 1) / m;
    // Minus infinity lets the first height of a block win whatever its sign.
    Tablou gros(cy, cx, -std::numeric_limits<float>::infinity());
    // With nx = 10 and m = 3 there are 4 coarse columns; the last covers columns 9, 10 and 11 and
    // reads column 9 three times.
    for (int j = 0; j < cy * m; ++j) {
        const float* r = plin.rand(std::min(j, ny - 1));
        float* g = gros.rand(j / m);
        for (int i = 0; i < cx * m; ++i)
            g[i / m] = std::max(g[i / m], r[std::min(i, nx - 1)]);
    }
    return gros;
}

// Clears each level as a pocket over the cells whose surface plus allowance lies at or below it.
// Returns true when at least one level was cut. When `limita` is given and its bound is passed,
// `depasita` is set, t gets its moves and position back and the result is false.
bool degrosare(trasee::Traseu& t, const Grila& grila, double raza, double pas_lat, double pas_z,
               double adaos, double rampa, double f_cob, double f_tai, double unghi, bool climb,
               LimitaRampa* limita) {
    const Tablou gros = _grosier(grila.plina());
    const int cy = gros.ny(), cx = gros.nx();
    // The factor is worked out again from grila.z, so z and plina() must have the same dimensions
    // for pas to match the cells of gros.
    const int m = factor_grosier(grila.z);
    const double pas = grila.pas * m;
    // Taken from the fine grid, as the block maxima of gros could hide the deepest cells. NaN
    // cells don't count.
    float cel_mai_jos = std::numeric_limits<float>::infinity();
    for (float v : grila.z.celule())
        if (!std::isnan(v)) cel_mai_jos = std::min(cel_mai_jos, v);
    // Reached when no cell holds a number; there is then no depth to divide into levels.
    if (!std::isfinite(cel_mai_jos)) return false;
    if (limita && !std::isfinite(rampa)) {
        limita->depasita = true;
        return false;
    }
    // Under a bound the laps are counted level by level; past it, what was
    // cut is taken back.
    const std::size_t inceput = t.m.size();
    // Must be taken before the first buzunar call, as it is half of what the rollback restores.
    const std::optional<trasee::Poz> poz0 = t.poz;
    double tururi = 0;
    // The height down to which material is already gone, handed to buzunar as the top of the next
    // level.
    double z_sus = 0.0;
    bool taiat = false;
    std::vector<uint8_t> masca(static_cast<size_t>(cy) * cx);
    // The depth is positive: a lowest cell at -10 with an allowance of 0.5 gives 9.5.
    for (double z : trasee::niveluri(-static_cast<double>(cel_mai_jos) - adaos,
                                     std::min(pas_z, TREAPTA_MAX))) {
        // The 1e-6 keeps a cell that lies exactly on the level from dropping out by rounding. A
        // coarse height of -3 with an allowance of 0.5 is open at level -2.5 and closed at -3.
        for (size_t k = 0; k < masca.size(); ++k)
            masca[k] = static_cast<double>(gros.date()[k]) + adaos <= z + 1e-6;
        const Arie regiune = _arie_masca(masca, cy, cx, grila.x0, grila.y0, pas);
        if (trasee::goala(regiune)) continue;
        // Counted before the level is generated, so an excessive ramp costs no moves. A ramp of 50
        // on a ring of 0.5 adds 100 laps, and the sum runs over all levels so far.
        if (limita && rampa > trasee::EPS) {
            // The wall rings, the only closed pieces of a zig-zag, are the
            // region shrunk by the tool.
            if (const double T = trasee::inel_minim(trasee::umfla(regiune, -raza)); T > trasee::EPS)
                tururi += rampa / T;
            if (tururi > limita->tururi_max) {
                limita->depasita = true;
                t.m.resize(inceput);
                t.poz = poz0;
                return false;
            }
        }
        const trasee::Avertizari note = trasee::buzunar(
            t, regiune, raza, pas_lat, {z}, rampa, f_cob, f_tai, QStringLiteral("zigzag"), unghi,
            climb, std::nullopt, 0.0, nullptr, z_sus);
        // A level reported as too small leaves z_sus where it was, so the next level still starts
        // from the last height really cut.
        if (!note.contains(trasee::MICA)) {
            taiat = true;
            z_sus = z;
        }
    }
    t.sus();
    return taiat;
}

namespace {

// The number of points, both ends included, that keeps the spacing at or below pas_punct. A length
// of 1 at step 0.3 gives ceil(3.33) + 1 = 5 points, 0.25 apart. The minimum of 2 also keeps the
// divisor n - 1 above zero for a row of no length.
int64_t esantioane(Punct2 a, Punct2 b, double pas_punct) {
    return static_cast<int64_t>(
        std::max(2.0, std::ceil(std::hypot(b.x - a.x, b.y - a.y) / pas_punct) + 1));
}

// The pocket's rows, in the same order and directions, sampled along.
void esantioneaza(std::vector<std::vector<Punct2>>& r, double pas_punct) {
    // Each piece is taken as the straight segment between its ends. They are copied first because
    // the resize and the loop overwrite the piece.
    for (auto& piesa : r) {
        const Punct2 a = piesa.front(), b = piesa.back();
        const int64_t n = esantioane(a, b, pas_punct);
        piesa.resize(static_cast<size_t>(n));
        for (int64_t k = 0; k < n; ++k) {
            const double t = static_cast<double>(k) / static_cast<double>(n - 1);
            piesa[static_cast<size_t>(k)] = {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
        }
        // Set exactly, since the interpolation at t = 1 may miss b by a rounding error.
        piesa.back() = b;
    }
}

} // namespace

// The same two steps that finisare takes separately, so that it can count the points between them.
std::vector<std::vector<Punct2>> _randuri(const Arie& domeniu, double pas, double unghi,
                                          double pas_punct) {
    std::vector<std::vector<Punct2>> r = trasee::_randuri(domeniu, pas, unghi);
    esantioneaza(r, pas_punct);
    return r;
}

// Thins a path in passes, dropping points that lie close to the segment between their current
// neighbours. A pass tests every other inner point, so the neighbours of a dropped point stay for
// that pass. Five collinear points 0 to 4 lose 1 and 3, then the other parity finds nothing, then
// 2 goes and the ends remain.
std::vector<trasee::Poz> _simplifica(const std::vector<trasee::Poz>& p, double tol) {
    std::vector<size_t> idx(p.size());
    for (size_t k = 0; k < idx.size(); ++k)
        idx[k] = k;
    const double prag = (tol / 2) * (tol / 2);
    // Both parities must come up empty in a row before the path is finished, hence the count to
    // two.
    int paritate = 0, goale = 0;
    std::vector<uint8_t> scos;
    while (idx.size() > 2 && goale < 2) {
        scos.assign(idx.size(), 0);
        bool vreunul = false;
        for (size_t q = 1; q + 1 < idx.size(); ++q) {
            if (static_cast<int>((q - 1) % 2) != paritate) continue;
            const trasee::Poz &a = p[idx[q - 1]], &b = p[idx[q]], &c = p[idx[q + 1]];
            const double dx = c.x - a.x, dy = c.y - a.y, dz = c.z - a.z;
            double l2 = dx * dx + dy * dy + dz * dz;
            // When a and c coincide there is no direction to project on; a divisor of 1 leaves t
            // near 0 and the distance is measured from a.
            if (!(l2 > 1e-12)) l2 = 1.0;
            const double t =
                std::clamp(((b.x - a.x) * dx + (b.y - a.y) * dy + (b.z - a.z) * dz) / l2, 0.0, 1.0);
            const double ex = b.x - a.x - t * dx, ey = b.y - a.y - t * dy, ez = b.z - a.z - t * dz;
            if (ex * ex + ey * ey + ez * ez < prag) {
                scos[q] = 1;
                vreunul = true;
            }
        }
        paritate = 1 - paritate;
        if (!vreunul) {
            ++goale;
            continue;
        }
        goale = 0;
        size_t w = 0;
        for (size_t q = 0; q < idx.size(); ++q)
            if (!scos[q]) idx[w++] = idx[q];
        idx.resize(w);
    }
    std::vector<trasee::Poz> r;
    r.reserve(idx.size());
    for (size_t k : idx)
        r.push_back(p[k]);
    return r;
}

// Returns the points visited over all levels. A result above MAX_PUNCTE_FINISARE means the job was
// refused and t is untouched; 0 means there were no rows.
int64_t finisare(trasee::Traseu& t, const Grila& grila, const simulare::Forma& forma, double pas,
                 double unghi, const std::vector<std::optional<double>>& nivele, double f_cob,
                 double f_tai) {
    const double pas_punct = std::max(grila.pas, 0.1);
    std::vector<std::vector<Punct2>> piese = trasee::_randuri(grila.domeniu, pas, unghi);
    if (piese.empty()) return 0;
    // Counted before any point is made, so a hostile stepover allocates
    // nothing; every level visits every point again.
    const auto treceri = static_cast<int64_t>(std::max<size_t>(1, nivele.size()));
    int64_t numar = 0;
    for (const auto& r : piese)
        numar += esantioane(r.front(), r.back(), pas_punct);
    // Dividing the limit keeps this test free of a large product. With a limit of 1000 and 3
    // levels, 333 points pass and 334 are refused.
    if (numar > MAX_PUNCTE_FINISARE / treceri) return numar * treceri;
    esantioneaza(piese, pas_punct);
    // Widened by one sample step so that links running along the edge of the domain still count as
    // inside. zona_g must outlive the prepared form built on it.
    const geos::Geometrie zona_g =
        geos::tampon(grila.domeniu.get(), pas_punct, 16, geos::Imbinare::rotunda);
    const geos::Pregatita zona = geos::pregateste(zona_g.get());
    std::vector<std::vector<Punct2>> lanturi{std::move(piese.front())};
    for (size_t k = 1; k < piese.size(); ++k) {
        std::vector<Punct2>& a = piese[k];
        const Punct2 cap = lanturi.back().back(), la = a.front();
        const double dist = std::hypot(la.x - cap.x, la.y - cap.y);
        // Rows are joined on the surface only across a short gap with a straight link inside the
        // zone; otherwise a new chain starts and the tool lifts between them.
        if (dist <= 2.5 * pas && geos::contine(zona.get(), geos::linie({cap, la}).get())) {
            auto& c = lanturi.back();
            // Only the points between cap and la are added, as both ends are already in the rows.
            // A gap of 0.5 at step 0.2 gives n = 4, so 2 new points.
            const auto n = static_cast<int64_t>(std::max(2.0, std::ceil(dist / pas_punct) + 1));
            for (int64_t s = 1; s + 1 < n; ++s) {
                const double u = static_cast<double>(s) / static_cast<double>(n - 1);
                c.push_back({cap.x + (la.x - cap.x) * u, cap.y + (la.y - cap.y) * u});
            }
            numar += n - 2;
            c.insert(c.end(), a.begin(), a.end());
        } else {
            lanturi.push_back(std::move(a));
        }
    }
    // Tested again because the links added points, and before the height arrays are allocated.
    if (numar > MAX_PUNCTE_FINISARE / treceri) return numar * treceri;
    std::vector<double> px, py;
    px.reserve(static_cast<size_t>(numar));
    py.reserve(static_cast<size_t>(numar));
    for (const auto& c : lanturi)
        for (const Punct2& q : c) {
            px.push_back(q.x);
            py.push_back(q.y);
        }
    // One query serves every level. The heights come back in the order of px, so the loops below
    // must walk the chains in the same order for k to match.
    const std::vector<float> z = varf(grila, forma, px, py);
    std::vector<std::vector<trasee::Poz>> lanturi_z;
    size_t k = 0;
    for (const auto& c : lanturi) {
        auto& l = lanturi_z.emplace_back();
        l.reserve(c.size());
        for (const Punct2& q : c)
            l.push_back({q.x, q.y, static_cast<double>(z[k++])});
    }
    std::vector<trasee::Poz> p;
    for (const std::optional<double>& nivel : nivele)
        for (const auto& l : lanturi_z) {
            p = l;
            if (nivel) {
                // A chain whose clamped heights all stay at the top, z = 0, has nothing to cut at
                // this level and is skipped. At level -2, heights -5, -1, -3 become -2, -1, -2 and
                // the chain is kept.
                bool sus = true;
                for (trasee::Poz& q : p) {
                    q.z = std::max(q.z, *nivel);
                    sus = sus && q.z >= -1e-6;
                }
                if (sus) continue;
            }
            p = _simplifica(p);
            const trasee::Poz p0 = p.front();
            t.sus();
            t.rapid(p0.x, p0.y, t.safe_z);
            // The rapid stops `gap` above the higher of the start point and the top, and never
            // above safe_z. With p0.z = -4, gap 1 and safe_z 5 it stops at 1, and the rest goes at
            // f_cob.
            t.rapid(std::nullopt, std::nullopt, std::min(t.safe_z, std::max(p0.z, 0.0) + t.gap));
            t.linie(p0.x, p0.y, p0.z, f_cob);
            for (size_t s = 1; s < p.size(); ++s)
                t.linie(p[s].x, p[s].y, p[s].z, f_tai);
        }
    t.sus();
    return numar * treceri;
}

} // namespace relief
