/*
 * Turns a flat region into V-bit toolpaths and chooses the tools for it. The centre lines come
 * from a Delaunay triangulation of points sampled on the outline: circumcentres of neighbouring
 * triangles are joined into pieces, each end carrying its distance to the outline. The pieces are
 * refined, cut where that distance exceeds the cone's reach, joined into chains, and only then is
 * distance turned into depth. Beyond that reach the region shrunk by the same radius is the flat
 * bottom. Finished lines are kept in one process-wide cache keyed by geometry and parameters, so
 * repeated requests skip the computation.
 */
#include "cam/gravura_v.h"

#include "baza/numere.h"
#include "cam/lucrare.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <map>
#include <numbers>
#include <set>
#include <unordered_map>
#include <unordered_set>

namespace gravura_v {

using trasee::Arie;
using trasee::EPS;

namespace {

// -0.0 and 0.0 are one key.
uint64_t biti(double x) {
    // Adding 0.0 turns -0.0 into +0.0 and leaves other numbers as they are, so comparing bits
    // agrees with comparing coordinates.
    return std::bit_cast<uint64_t>(x + 0.0);
}

struct CheieXY {
    uint64_t x, y;
    bool operator==(const CheieXY&) const = default;
};
struct HashXY {
    std::size_t operator()(const CheieXY& k) const noexcept {
        return std::hash<uint64_t>{}(k.x * 0x9E3779B97F4A7C15ull ^ (k.y + 0x632BE59BD9B4E019ull));
    }
};

std::vector<Punct2> fara_inchidere(std::vector<Punct2> p) {
    // A closed ring repeats its first point at the end; dropping the copy keeps each sample
    // single, so positions run 0 to n-1 without a duplicate.
    if (!p.empty()) p.pop_back();
    return p;
}

// The rings of a polygon, exterior first, as GEOS holds them.
std::vector<const GEOSGeometry*> inelele(const GEOSGeometry* p) {
    std::vector<const GEOSGeometry*> r{geos::exterior(p)};
    for (int k = 0; k < geos::numar_gauri(p); ++k)
        r.push_back(geos::gaura(p, k));
    return r;
}

double dist(Punct2 a, Punct2 b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

double arie_a(const Arie& a) {
    return trasee::goala(a) ? 0.0 : geos::arie(a.get());
}

} // namespace

// ---- V-bit geometry ----

double tan_jumatate(double unghi) {
    // The clamp keeps the tangent positive and finite, so callers may divide by the result. An
    // angle of 90 gives 1, and 0 is treated as 1 degree.
    const double a = std::max(1.0, std::min(179.0, unghi));
    return std::tan(a * std::numbers::pi / 180.0 / 2.0);
}

double raza_maxima(double raza_scula, double unghi, double adancime_max) {
    double rc = raza_scula;
    // A depth of EPS or less means no depth limit, not a zero radius. With radius 3, 90 degrees
    // and depth 2 the result is min(3, 2 * 1) = 2.
    if (adancime_max > EPS) rc = std::min(rc, adancime_max * tan_jumatate(unghi));
    return rc;
}

double pas_varf(double unghi) {
    // Twice the height times the tangent is the width of the cone at height CRESTA above its tip;
    // the floor of 0.05 stops narrow bits from giving a vanishing step.
    return std::max(0.05, 2.0 * CRESTA * tan_jumatate(unghi));
}

// ---- medial axis ----

Esantion _puncte_contur(const GEOSGeometry* p, double pas) {
    Esantion e;
    // The tolerance follows the step but stays at 0.01 or less: a step of 0.1 gives 0.005, a step
    // of 1 gives 0.01. Simplifying before densifying keeps nearly straight runs of vertices from
    // adding samples closer than the step.
    const double tol = std::min(0.01, pas / 20.0);
    int64_t k = 0;
    for (const GEOSGeometry* inel : inelele(p)) {
        geos::Geometrie s = geos::simplifica_topologic(inel, tol);
        geos::Geometrie d = geos::densifica(s.get(), pas);
        const std::vector<Punct2> pts = fara_inchidere(geos::puncte(d.get()));
        const auto n = static_cast<int64_t>(pts.size());
        for (int64_t i = 0; i < n; ++i) {
            e.pts.push_back(pts[static_cast<std::size_t>(i)]);
            // The ring number and the position in the ring are stored in parallel with the point;
            // _axa_poligon needs them, with the ring's count, to tell which samples are neighbours
            // on the outline.
            e.inel.push_back(k);
            e.poz.push_back(i);
        }
        e.n_inel.push_back(n);
        ++k;
    }
    return e;
}

// Approximates the medial axis by the inner Voronoi edges of the outline samples. Each piece joins
// the circumcentres of two triangles that share a side. Too few samples, a failed triangulation or
// no piece inside all give gol().
Axa _axa_poligon(const GEOSGeometry* p, double pas) {
    const Esantion e = _puncte_contur(p, pas);
    const std::size_t n = e.pts.size();
    if (n < 3) return gol();

    geos::Geometrie mp = geos::multipunct(e.pts);
    geos::Geometrie tri = geos::triangulare_delaunay(mp.get());
    const int nt = geos::numar_membri(tri.get());
    if (nt <= 0) return gol();

    std::vector<Punct2> colturi;
    colturi.reserve(static_cast<std::size_t>(nt) * 3);
    for (int i = 0; i < nt; ++i) {
        const std::vector<Punct2> c = geos::puncte(geos::exterior(geos::membru(tri.get(), i)));
        if (c.size() < 3) return gol();
        // The triangle's ring is closed, so its fourth point repeats the first; taking exactly
        // three keeps corner 3 * t + i belonging to triangle t.
        colturi.insert(colturi.end(), c.begin(), c.begin() + 3);
    }

    // Corners to sample indices: exact coordinates, the last index winning;
    // all by nearest point when any corner is not a sample point.
    std::vector<std::size_t> V(colturi.size());
    {
        std::unordered_map<CheieXY, std::size_t, HashXY> harta;
        harta.reserve(n * 2);
        for (std::size_t i = 0; i < n; ++i)
            harta[{biti(e.pts[i].x), biti(e.pts[i].y)}] = i;
        bool toate = true;
        for (std::size_t i = 0; i < colturi.size() && toate; ++i) {
            auto it = harta.find({biti(colturi[i].x), biti(colturi[i].y)});
            if (it == harta.end())
                toate = false;
            else
                V[i] = it->second;
        }
        if (!toate) V = geos::cele_mai_apropiate(e.pts, colturi);
    }

    const auto T = static_cast<std::size_t>(nt);
    std::vector<Punct2> centre(T);
    std::vector<char> ok(T);
    for (std::size_t t = 0; t < T; ++t) {
        const Punct2 a = e.pts[V[3 * t]], b = e.pts[V[3 * t + 1]], c = e.pts[V[3 * t + 2]];
        const double a2 = a.x * a.x + a.y * a.y, b2 = b.x * b.x + b.y * b.y,
                     c2 = c.x * c.x + c.y * c.y;
        // D is four times the signed area, and dividing by it gives the circumcentre. For (0,0),
        // (2,0), (0,2) D is 8 and the centre is (1,1).
        double D = 2.0 * (a.x * (b.y - c.y) + b.x * (c.y - a.y) + c.x * (a.y - b.y));
        ok[t] = std::abs(D) > 1e-12;
        // A nearly flat triangle has no usable centre. The 1.0 only avoids dividing by zero; the
        // point computed with it is never used, because pieces touching such a triangle are
        // skipped below.
        if (!ok[t]) D = 1.0;
        centre[t] = {(a2 * (b.y - c.y) + b2 * (c.y - a.y) + c2 * (a.y - b.y)) / D,
                     (a2 * (c.x - b.x) + b2 * (a.x - c.x) + c2 * (b.x - a.x)) / D};
    }

    struct Muchie {
        std::size_t g1, g2, t;
    };
    std::vector<Muchie> L;
    L.reserve(3 * T);
    const int perechi[3][2] = {{0, 1}, {1, 2}, {2, 0}};
    for (const auto& pr : perechi)
        for (std::size_t t = 0; t < T; ++t) {
            const std::size_t u = V[3 * t + pr[0]], v = V[3 * t + pr[1]];
            // Storing the smaller index first makes a side look the same from both of its
            // triangles, so sorting puts the two records next to each other.
            L.push_back({std::min(u, v), std::max(u, v), t});
        }
    std::stable_sort(L.begin(), L.end(), [](const Muchie& a, const Muchie& b) {
        return a.g1 != b.g1 ? a.g1 < b.g1 : a.g2 < b.g2;
    });

    Axa r;
    for (std::size_t i = 0; i + 1 < L.size(); ++i) {
        const Muchie& m = L[i];
        // A side with no equal record after it is either on the hull, with a triangle on one side
        // only, or the second record of a pair already handled.
        if (m.g1 != L[i + 1].g1 || m.g2 != L[i + 1].g2) continue;
        const std::size_t t1 = m.t, t2 = L[i + 1].t;
        if (e.inel[m.g1] == e.inel[m.g2]) {
            // A side between neighbouring samples follows the outline, and its Voronoi edge
            // crosses the outline instead of running along the middle. The second test covers the
            // wrap: in a ring of 10, positions 0 and 9 differ by 9.
            const int64_t dif = std::abs(e.poz[m.g1] - e.poz[m.g2]);
            if (dif == 1 || dif == e.n_inel[static_cast<std::size_t>(e.inel[m.g1])] - 1) continue;
        }
        if (!ok[t1] || !ok[t2]) continue;
        r.A.push_back(centre[t1]);
        r.B.push_back(centre[t2]);
    }
    if (r.A.empty()) return gol();

    // A prepared copy: the region handed in may be shared with other threads.
    geos::Geometrie copie = geos::clona(p);
    geos::Pregatita prep = geos::pregateste(copie.get());
    Axa in;
    for (std::size_t i = 0; i < r.A.size(); ++i)
        if (geos::contine(prep.get(), r.A[i].x, r.A[i].y) &&
            geos::contine(prep.get(), r.B[i].x, r.B[i].y)) {
            in.A.push_back(r.A[i]);
            in.B.push_back(r.B[i]);
        }
    if (in.A.empty()) return gol();

    geos::Geometrie marg = geos::frontiera(p);
    // Distances are measured to the true outline, not to the samples, which may lie a whole step
    // apart and would overstate the clearance.
    in.dA = geos::distante_indexate(in.A, marg.get());
    in.dB = geos::distante_indexate(in.B, marg.get());
    return in;
}

// ---- chains ----

Axa _taie_la(const Axa& a, double rc) {
    // Keeps the part of each piece whose distance is at most rc. Whole pieces come first and
    // shortened ones after them; a piece with both ends beyond rc disappears, even if it dips
    // below rc between them, so _rafineaza has to run first.
    Axa r;
    const std::size_t n = a.size();
    for (std::size_t k = 0; k < n; ++k)
        if (a.dA[k] <= rc && a.dB[k] <= rc) {
            r.A.push_back(a.A[k]);
            r.B.push_back(a.B[k]);
            r.dA.push_back(a.dA[k]);
            r.dB.push_back(a.dB[k]);
        }
    for (std::size_t k = 0; k < n; ++k) {
        const bool ja = a.dA[k] <= rc, jb = a.dB[k] <= rc;
        if (ja == jb) continue;
        Punct2 p = a.A[k], q = a.B[k];
        double dp = a.dA[k], dq = a.dB[k];
        if (!ja) {
            std::swap(p, q);
            std::swap(dp, dq);
        }
        // After the swap p is the near end. With distances 1 and 3 and rc 2, f is 0.5 and the
        // piece ends at its midpoint, with rc stored as the exact distance there.
        const double f = std::abs(dq - dp) > 1e-12 ? (rc - dp) / (dq - dp) : 0.0;
        r.A.push_back(p);
        r.B.push_back({p.x + (q.x - p.x) * f, p.y + (q.y - p.y) * f});
        r.dA.push_back(dp);
        r.dB.push_back(rc);
    }
    return r;
}

// Splits pieces until the straight line between end distances follows the true distance within
// tolerance, but only where a part may come within rc. Pieces that need no split pass through
// unchanged and the order of pieces is kept.
Axa _rafineaza(const Axa& a, const GEOSGeometry* marg, double rc, double tol) {
    // Points added along each piece: (position 0…1, true distance).
    std::vector<std::vector<std::pair<double, double>>> adaugate(a.size());
    struct Bucata {
        std::size_t k;
        double t0, t1, d0, d1;
    };
    std::vector<Bucata> de_vazut;
    for (std::size_t k = 0; k < a.size(); ++k) {
        const double L = dist(a.A[k], a.B[k]);
        // The distance changes by at most the length travelled: a piece whose
        // ends are that far beyond the reach never comes within it.
        if (L > 1e-9 && (a.dA[k] + a.dB[k] - L) / 2.0 <= rc)
            de_vazut.push_back({k, 0.0, 1.0, a.dA[k], a.dB[k]});
    }
    auto punct = [&](std::size_t k, double t) {
        return Punct2{a.A[k].x + (a.B[k].x - a.A[k].x) * t, a.A[k].y + (a.B[k].y - a.A[k].y) * t};
    };
    // Along a Voronoi edge the distance is convex, so a midpoint within tol of
    // the chord bounds the whole piece within 2·tol; 40 halvings reach below
    // a nanometre on any piece.
    for (int runda = 0; runda < 40 && !de_vazut.empty(); ++runda) {
        std::vector<Punct2> mijloace;
        mijloace.reserve(de_vazut.size());
        for (const Bucata& b : de_vazut)
            mijloace.push_back(punct(b.k, (b.t0 + b.t1) / 2.0));
        // One query serves all midpoints of the round, so the outline is searched in a batch and
        // not once for each piece.
        const std::vector<double> dm = geos::distante_indexate(mijloace, marg);
        std::vector<Bucata> urmatoare;
        for (std::size_t i = 0; i < de_vazut.size(); ++i) {
            const Bucata& b = de_vazut[i];
            // Only a true distance below the chord matters, since there the cone would cut too
            // wide. Ends at 2 and 2 with a midpoint at 1.5 have a drop of 0.5, so the piece is
            // split.
            if (!((b.d0 + b.d1) / 2.0 - dm[i] > tol)) continue;
            const double tm = (b.t0 + b.t1) / 2.0;
            adaugate[b.k].push_back({tm, dm[i]});
            // This is the length of one half; each half is tested again with it, so halves that
            // cannot come within rc are dropped early.
            const double L = dist(a.A[b.k], a.B[b.k]) * (b.t1 - b.t0) / 2.0;
            if ((b.d0 + dm[i] - L) / 2.0 <= rc) urmatoare.push_back({b.k, b.t0, tm, b.d0, dm[i]});
            if ((dm[i] + b.d1 - L) / 2.0 <= rc) urmatoare.push_back({b.k, tm, b.t1, dm[i], b.d1});
        }
        de_vazut = std::move(urmatoare);
    }
    Axa r;
    for (std::size_t k = 0; k < a.size(); ++k) {
        std::vector<std::pair<double, double>>& p = adaugate[k];
        if (p.empty()) {
            r.A.push_back(a.A[k]);
            r.B.push_back(a.B[k]);
            r.dA.push_back(a.dA[k]);
            r.dB.push_back(a.dB[k]);
            continue;
        }
        // Points were added round by round, for example at 0.5, 0.25, 0.75; they must be in order
        // along the piece before being joined.
        std::sort(p.begin(), p.end());
        Punct2 de_la = a.A[k];
        double d_de_la = a.dA[k];
        for (const auto& [t, d] : p) {
            const Punct2 q = punct(k, t);
            r.A.push_back(de_la);
            r.B.push_back(q);
            r.dA.push_back(d_de_la);
            r.dB.push_back(d);
            de_la = q;
            d_de_la = d;
        }
        r.A.push_back(de_la);
        r.B.push_back(a.B[k]);
        r.dA.push_back(d_de_la);
        r.dB.push_back(a.dB[k]);
    }
    return r;
}

// Joins loose pieces into chains that run between ends and junctions. Each piece is used once, and
// closed loops come out with their first node repeated at the end.
std::vector<Lant> _lanturi(const Axa& a) {
    std::unordered_map<CheieXY, int, HashXY> noduri;
    std::vector<Punct2> xy;
    std::vector<double> dist_;
    std::vector<std::set<int>> vecini; // by node; ascending node number
    std::vector<char> are_vecini;
    std::vector<int> ordine; // the nodes of `vecini` in insertion order

    auto nod = [&](Punct2 p, double d) {
        // Ends that agree after rounding to 6 decimals become one node, which keeps the
        // coordinates and distance of the first point seen. Without this, tiny differences in the
        // centres would break chains apart.
        const CheieXY k{biti(numere::rotunjeste(p.x, 6)), biti(numere::rotunjeste(p.y, 6))};
        auto [it, nou] = noduri.try_emplace(k, static_cast<int>(xy.size()));
        if (nou) {
            xy.push_back(p);
            dist_.push_back(d);
            vecini.emplace_back();
            are_vecini.push_back(0);
        }
        return it->second;
    };
    auto intra = [&](int i) {
        if (!are_vecini[static_cast<std::size_t>(i)]) {
            are_vecini[static_cast<std::size_t>(i)] = 1;
            ordine.push_back(i);
        }
    };

    for (std::size_t k = 0; k < a.size(); ++k) {
        const int i = nod(a.A[k], a.dA[k]);
        const int j = nod(a.B[k], a.dB[k]);
        // A piece whose ends round to one node would make that node its own neighbour and distort
        // the count that marks junctions.
        if (i == j) continue;
        intra(i);
        intra(j);
        vecini[static_cast<std::size_t>(i)].insert(j);
        vecini[static_cast<std::size_t>(j)].insert(i);
    }

    auto muchie = [](int i, int j) {
        // The key ignores direction: (2,5) and (5,2) both pack 2 in the high half and 5 in the low
        // half.
        return (static_cast<uint64_t>(std::min(i, j)) << 32) |
               static_cast<uint32_t>(std::max(i, j));
    };
    std::unordered_set<uint64_t> folosit;
    auto merge = [&](int i, int j) {
        std::vector<int> drum{i, j};
        folosit.insert(muchie(i, j));
        while (vecini[static_cast<std::size_t>(j)].size() == 2) {
            const int inainte = drum[drum.size() - 2];
            const auto& v = vecini[static_cast<std::size_t>(j)];
            const int k = *v.begin() != inainte ? *v.begin() : *std::next(v.begin());
            // Stops a closed loop. For nodes 0, 1, 2 the walk gives 0, 1, 2, 0 and ends because
            // the next edge, 0 to 1, is already used.
            if (folosit.contains(muchie(j, k))) break;
            folosit.insert(muchie(j, k));
            drum.push_back(k);
            j = k;
        }
        return drum;
    };

    // Ends and junctions go first so that open chains are walked whole; starting at a middle node
    // would split them in two. The second pass over all nodes then finds only loops with no such
    // node.
    std::vector<int> vizita;
    for (int i : ordine)
        if (vecini[static_cast<std::size_t>(i)].size() != 2) vizita.push_back(i);
    vizita.insert(vizita.end(), ordine.begin(), ordine.end());

    std::vector<Lant> rez;
    for (int i : vizita)
        for (int j : vecini[static_cast<std::size_t>(i)]) {
            if (folosit.contains(muchie(i, j))) continue;
            Lant l;
            for (int q : merge(i, j)) {
                const auto u = static_cast<std::size_t>(q);
                l.push_back({xy[u].x, xy[u].y, dist_[u]});
            }
            rez.push_back(std::move(l));
        }
    return rez;
}

// Douglas-Peucker in three dimensions, with a stack instead of recursion. Both ends stay, and
// depth counts in the deviation, so a bend in z alone on a straight line is also kept.
Lant _simplifica(const Lant& pts, double tol) {
    const std::size_t n = pts.size();
    if (n < 3) return pts;
    std::vector<char> pastreaza(n, 0);
    pastreaza.front() = pastreaza.back() = 1;
    std::vector<std::pair<std::size_t, std::size_t>> stiva{{0, n - 1}};
    while (!stiva.empty()) {
        const auto [i, j] = stiva.back();
        stiva.pop_back();
        if (j <= i + 1) continue;
        const P3& a = pts[i];
        const P3 ab{pts[j][0] - a[0], pts[j][1] - a[1], pts[j][2] - a[2]};
        const double L2 = ab[0] * ab[0] + ab[1] * ab[1] + ab[2] * ab[2];
        double dmax = -1.0;
        std::size_t kmax = 0;
        for (std::size_t m = i + 1; m < j; ++m) {
            const P3 q{pts[m][0] - a[0], pts[m][1] - a[1], pts[m][2] - a[2]};
            double d;
            // The ends of a closed loop coincide and leave no segment to project on, so the
            // distance to that single point is used.
            if (L2 < 1e-24) {
                d = std::sqrt(q[0] * q[0] + q[1] * q[1] + q[2] * q[2]);
            } else {
                const double t =
                    std::clamp((q[0] * ab[0] + q[1] * ab[1] + q[2] * ab[2]) / L2, 0.0, 1.0);
                const double x = q[0] - t * ab[0], y = q[1] - t * ab[1], z = q[2] - t * ab[2];
                d = std::sqrt(x * x + y * y + z * z);
            }
            if (d > dmax) {
                dmax = d;
                kmax = m;
            }
        }
        if (dmax > tol) {
            pastreaza[kmax] = 1;
            stiva.push_back({i, kmax});
            stiva.push_back({kmax, j});
        }
    }
    Lant r;
    for (std::size_t m = 0; m < n; ++m)
        if (pastreaza[m]) r.push_back(pts[m]);
    return r;
}

// ---- centre lines and flat bottoms ----

lucrare::Memorie<Linii>& _MEMORIE() {
    static lucrare::Memorie<Linii> m(32);
    return m;
}

Linii _axe(const Arie& arie, double tan_a, double rc, double pas) {
    Linii rez;
    if (trasee::goala(arie)) return rez;
    for (const Arie& p : trasee::poligoane(arie)) {
        const std::vector<const GEOSGeometry*> inele = inelele(p.get());
        double total = 0.0;
        for (const GEOSGeometry* i : inele)
            total += geos::lungime(i);
        // Bounds the number of samples on long outlines by widening the step. If total /
        // PUNCTE_MAX is 0.4 and the requested step is 0.1, the polygon is sampled at 0.4.
        const double pas_p = std::max(pas, total / PUNCTE_MAX);

        Axa ax = _axa_poligon(p.get(), pas_p);
        if (ax.size() == 0) continue;
        // Between its ends a piece's true distance can fall well below the
        // line between their distances (a long edge beside a reflex corner):
        // cut at that line, or follow it, and the cone passes the outline.
        const geos::Geometrie marg = geos::frontiera(p.get());
        ax = _taie_la(_rafineaza(ax, marg.get(), rc, TOL_DISTANTA), rc);

        std::vector<Punct2> varfuri;
        for (const GEOSGeometry* i : inele) {
            const std::vector<Punct2> v = fara_inchidere(geos::puncte(i));
            varfuri.insert(varfuri.end(), v.begin(), v.end());
        }
        // A line ending near a sharp corner runs on into it, up to the surface.
        auto colt = [&](const P3& q) -> std::optional<P3> {
            // The third coordinate is still a distance here, not a depth. Only an end already
            // close to the outline may be extended, and the nearest vertex must lie within two
            // steps; otherwise the chain keeps its end.
            if (!(q[2] < 1.5 * pas_p) || varfuri.empty()) return std::nullopt;
            std::size_t best = 0;
            double bd = std::numeric_limits<double>::infinity();
            for (std::size_t k = 0; k < varfuri.size(); ++k) {
                const double d = dist(varfuri[k], {q[0], q[1]});
                if (d < bd) {
                    bd = d;
                    best = k;
                }
            }
            if (!(bd < 2.0 * pas_p)) return std::nullopt;
            return P3{varfuri[best].x, varfuri[best].y, 0.0};
        };

        for (Lant& lant : _lanturi(ax)) {
            // Both ends are copied before the chain grows, because inserting at the front shifts
            // or moves the elements.
            const P3 prim = lant.front(), ultim = lant.back();
            if (auto c = colt(prim)) lant.insert(lant.begin(), *c);
            if (auto c = colt(ultim)) lant.push_back(*c);
            // Distance becomes depth only now, so that the simplification tolerance applies to the
            // real path. With tangent 1 and rc 2, a distance of 1.5 gives -1.5.
            for (P3& q : lant)
                q[2] = -std::min(q[2], rc) / tan_a;
            rez.push_back(_simplifica(lant, TOL_3D));
        }
    }
    return rez;
}

Linii axe(const Arie& arie, double tan_a, double rc, double pas) {
    std::string cheie = trasee::goala(arie) ? std::string() : geos::wkb(arie.get());
    // Rounding lets values that differ only by floating-point noise share an entry, while the
    // computation uses the unrounded values. Every parameter that affects the lines must be part
    // of the key, or a wrong result would be returned.
    cheie += '|' + numere::repr(numere::rotunjeste(tan_a, 9) + 0.0);
    cheie += '|' + numere::repr(numere::rotunjeste(rc, 9) + 0.0);
    cheie += '|' + numere::repr(pas + 0.0);
    std::shared_ptr<const Linii> v = _MEMORIE().cauta(cheie);
    if (!v) v = _MEMORIE().pune(cheie, std::make_shared<const Linii>(_axe(arie, tan_a, rc, pas)));
    // The shared pointer keeps the lines alive while they are copied, and the caller gets its own
    // copy, so changing it leaves the cached one intact.
    return *v;
}

Arie arie_plata(const Arie& arie, double rc) {
    // Shrinking by rc leaves the points farther than rc from the outline, which the centre lines
    // do not cover. With no reach, the whole region is flat.
    if (rc < 1e-9 || trasee::goala(arie)) return arie;
    return trasee::umfla(arie, -rc);
}

// Greedy ordering: the chain with the nearest end comes next, and ties go to the earlier one. The
// work grows with the square of the number of chains. Empty chains are dropped, so front() and
// back() are valid.
Linii _ordine(const Linii& drumuri, Punct2 de_la) {
    std::vector<const Lant*> ramase;
    for (const Lant& d : drumuri)
        if (!d.empty()) ramase.push_back(&d);
    Linii rez;
    Punct2 poz = de_la;
    while (!ramase.empty()) {
        std::size_t best = 0;
        double bd = std::numeric_limits<double>::infinity();
        for (std::size_t k = 0; k < ramase.size(); ++k) {
            const Lant& d = *ramase[k];
            const double dd = std::min(dist(poz, {d.front()[0], d.front()[1]}),
                                       dist(poz, {d.back()[0], d.back()[1]}));
            if (dd < bd) {
                bd = dd;
                best = k;
            }
        }
        Lant d = *ramase[best];
        ramase.erase(ramase.begin() + static_cast<std::ptrdiff_t>(best));
        // From (0,0), a chain running from (5,0) to (1,0) is turned round to start at (1,0). On
        // equal distances its direction stays.
        if (dist(poz, {d.back()[0], d.back()[1]}) < dist(poz, {d.front()[0], d.front()[1]}))
            std::reverse(d.begin(), d.end());
        poz = {d.back()[0], d.back()[1]};
        rez.push_back(std::move(d));
    }
    return rez;
}

void taie_axe(trasee::Traseu& t, const Linii& drumuri, double pas_z, double f_cob, double f_tai) {
    if (drumuri.empty()) return;
    auto jos = [](const Lant& l) {
        double z = std::numeric_limits<double>::infinity();
        for (const P3& q : l)
            z = std::min(z, q[2]);
        return z;
    };
    double minim = std::numeric_limits<double>::infinity();
    for (const Lant& l : drumuri)
        minim = std::min(minim, jos(l));
    // If every chain is empty the minimum stays infinite and the depth becomes 0, not a negative
    // number.
    const double ad = std::max(0.0, -minim);
    std::vector<double> nivele = trasee::niveluri(ad, pas_z);
    if (nivele.empty()) nivele = {0.0};

    double z_prev = 0.0;
    for (const double lim : nivele) {
        Linii lista;
        // A chain is repeated only while it goes deeper than the last level. With levels -1 and
        // -2, a chain reaching -0.8 is finished in the first pass and skipped in the second.
        for (const Lant& l : drumuri)
            if (!l.empty() && jos(l) < z_prev - 1e-06) lista.push_back(l);
        const Punct2 de_la = t.poz ? Punct2{t.poz->x, t.poz->y} : Punct2{0.0, 0.0};
        for (const Lant& l : _ordine(lista, de_la)) {
            const double x = l.front()[0], y = l.front()[1], z = std::max(l.front()[2], lim);
            // A chain that begins where the previous one ended goes on directly, without a new
            // entry.
            if (!t.poz || dist({t.poz->x, t.poz->y}, {x, y}) > 1e-06) t.intra({x, y}, 0.0, f_cob);
            t.linie(x, y, z, f_cob);
            for (std::size_t k = 1; k < l.size(); ++k)
                t.linie(l[k][0], l[k][1], std::max(l[k][2], lim), f_tai);
        }
        t.sus();
        z_prev = lim;
    }
}

// ---- automatic choice ----

double raza_inscrisa(const Arie& arie) {
    double r = 0.0;
    if (trasee::goala(arie)) return r;
    for (const Arie& p : trasee::poligoane(arie)) {
        if (!(geos::arie(p.get()) > ARIE_MIN)) continue;
        geos::Geometrie l = geos::cerc_inscris_maxim(p.get(), 0.01);
        // GEOS returns the largest inscribed circle as a line from its centre to the outline, so
        // the length of the line is the radius.
        r = std::max(r, geos::lungime(l.get()));
    }
    return r;
}

// First looks for a V-bit that cuts the whole shape without a flat bottom. Failing that, takes the
// bit that reaches widest within the depth limit and picks end mills for the flat part. Without a
// usable V-bit there is no choice.
std::optional<Alegere> alege_automat(const Arie& arie, const std::vector<scule::Scula>& scule,
                                     double grosime, double start) {
    std::vector<const scule::Scula*> v;
    for (const scule::Scula& s : scule)
        if (s.tip == QLatin1String("v") && s.diametru > EPS) v.push_back(&s);
    if (v.empty()) return std::nullopt;

    Alegere a;
    a.r_max = raza_inscrisa(arie);
    a.limita = std::min(AUTO_MAX, AUTO_FRACTIE * std::max(0.0, grosime - start));

    const scule::Scula* plin = nullptr;
    for (const scule::Scula* s : v) {
        const double t = tan_jumatate(s->unghi);
        // The widest place must fit both the bit's radius and the depth limit. For r_max 3 a 90
        // degree bit needs depth 3, a 60 degree bit about 5.2. Among those that fit, the smallest
        // angle wins, then the larger diameter.
        if (!(a.r_max <= s->raza() + EPS && a.r_max / t <= a.limita + EPS)) continue;
        if (!plin || s->unghi < plin->unghi ||
            (s->unghi == plin->unghi && s->diametru > plin->diametru))
            plin = s;
    }
    if (plin) {
        a.v = *plin;
        a.plin = true;
        return a;
    }

    const scule::Scula* ales = nullptr;
    double atins = 0.0;
    for (const scule::Scula* s : v) {
        const double t = tan_jumatate(s->unghi);
        const double h_con = s->raza() / t;
        // The reach at the allowed depth, which stops at the cone's height. With radius 3 and
        // limit 2, a 90 degree bit reaches 2 and a 120 degree bit the full 3.
        const double r = std::min(s->raza(), std::min(a.limita, h_con) * t);
        if (!ales || r > atins || (r == atins && s->unghi < ales->unghi)) {
            ales = s;
            atins = r;
        }
    }
    a.v = *ales;
    const double t = tan_jumatate(ales->unghi);
    const double h_con = ales->raza() / t;
    // Rounds down to a tenth, so 2.37 becomes 2.3; EPS keeps a value such as 2.3, stored slightly
    // low, from falling to 2.2.
    a.adancime = std::floor(std::min(a.limita, h_con) * 10.0 + EPS) / 10.0;
    // Must return here: raza_maxima reads a depth of 0 as no limit and would give the bit's full
    // radius.
    if (a.adancime <= EPS) {
        a.adancime = 0.0;
        return a;
    }

    const double rc = raza_maxima(ales->raza(), ales->unghi, a.adancime);
    const Arie plata = arie_plata(arie, rc);
    const double total = arie_a(plata);
    a.arie_plata = total;

    geos::Geometrie facut = geos::poligon_gol();
    if (total > ARIE_VARF) {
        std::vector<const scule::Scula*> freze;
        for (const scule::Scula& s : scule)
            if (s.tip == QLatin1String("cilindrica") && s.diametru > EPS) freze.push_back(&s);
        // Larger mills come first, so a smaller one is credited only with the area that those
        // already accepted leave behind.
        std::stable_sort(freze.begin(), freze.end(),
                         [](const auto* x, const auto* y) { return x->diametru > y->diametru; });
        for (const scule::Scula* f : freze) {
            if (static_cast<int>(a.degajare.size()) >= AUTO_FREZE) break;
            // Shrinking and then growing by the radius leaves what the mill can clear without
            // crossing the edge. A slot 5 wide vanishes for a mill of radius 3.
            const Arie atinge = trasee::umfla(trasee::umfla(plata, -f->raza()), f->raza());
            if (trasee::goala(atinge)) continue;
            geos::Geometrie nou = geos::diferenta(atinge.get(), facut.get());
            const double castig = geos::arie(nou.get()) / total;
            // Either a large enough share or a large enough area is accepted, so on a big region a
            // small share can still count. Rejected mills add nothing to facut, and their area
            // stays open to smaller ones.
            if (castig >= AUTO_CASTIG || castig * total >= AUTO_CASTIG_ARIE) {
                a.degajare.emplace_back(*f, castig);
                facut = geos::uniune(facut.get(), atinge.get());
            } else if (castig >= 0.02) {
                a.lasate.emplace_back(*f, castig);
            }
        }
    }
    // The share of the flat part that no accepted mill reaches: 1 if none was accepted, 0 if there
    // is no flat part.
    a.rest = total > EPS ? (total - geos::arie(facut.get())) / total : 0.0;
    // True when the height of the bit's cone, not the depth limit, is what bounds the depth.
    a.de_scula = h_con < a.limita;
    return a;
}

} // namespace gravura_v
