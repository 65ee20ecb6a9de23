#pragma once

// An outside judge of the profile and pocket toolpaths. It reads nothing of
// the engine but its move list: the region is held as this file's own exact
// lines and arcs, the moves are replayed with arcs as arcs, and Boost.Geometry
// measures them. Required: nothing of what must stay is cut (beyond a 0.01 mm
// skin, at most 1e-4 mm²); every edge a disk of the tool's radius can touch is
// touched at every level; no area of a pocket the disk can reach is left (the
// leftover eroded by 0.05 mm is empty); no rapid move in the material; no arc
// of a whole turn unless it is the offset of a source circle. An edge is
// touched within 0.01 mm with exact rings, within 1% of the radius more with
// fitted ones (the geometry library's own buffer tolerance); reach allows that
// 1% too, since the library can lose a tool-centre region that narrow.
//
// Buffers of a long path that crosses itself are not trusted: the swept area
// is never built whole. Distances to the flattened path, held in an R-tree,
// find candidates, and each candidate is confirmed on the exact moves.
//
// The generator makes the cases from any source of numbers (a seeded
// generator in the tests, the fuzzer's bytes in the harness) and runs the
// strategies on them; shared by tests/cam and fuzz/trasee.cpp.

#include "cam/offset_exact.h"
#include "cam/trasee.h"
#include "geometrie/geos.h"

#pragma GCC diagnostic push
#if !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <boost/geometry.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <boost/geometry/index/rtree.hpp>
#pragma GCC diagnostic pop

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>
#include <numbers>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace judecator_trasee {

namespace bg = boost::geometry;
namespace bgi = boost::geometry::index;
using PunctB = bg::model::d2::point_xy<double>;
using SegB = bg::model::segment<PunctB>;
using CutieB = bg::model::box<PunctB>;
using LinieB = bg::model::linestring<PunctB>;
using PoligonB = bg::model::polygon<PunctB>;
using MultiB = bg::model::multi_polygon<PoligonB>;

inline constexpr double PI = std::numbers::pi;
// What must stay may lose this much depth to the engine's fitting tolerances.
inline constexpr double PIELE = 0.01;
// At most this much area of what must stay may be cut.
inline constexpr double ARIE_TAIATA_MAX = 1e-4;
// A reachable edge counts as reached within this of the tool's radius when
// the rings are exact: they follow the outline's own lines and arcs.
inline constexpr double TOL_MARGINE = 0.01;
// Fitted rings follow the library's buffer, which simplifies its input by 1%
// of the distance (its C API has no setting for it): a corner arc smaller
// than that lets the side next to it tilt by as much, away from the wall,
// never into it. The fit adds TOL_ARC and the buffer's chords TOL_OFFSET.
inline double tol_margine(double raza) {
    return std::max(TOL_MARGINE, raza / 100 + trasee::TOL_ARC + trasee::TOL_OFFSET);
}
// An edge or an area counts as reachable when a disk this much wider, or 1%
// of the radius wider, still reaches it: the same simplification can lose a
// tool-centre region narrower than that.
inline constexpr double MARJA_ATINGERE = 0.01;
inline double marja_atingere(double raza) {
    return std::max(MARJA_ATINGERE, raza / 100);
}
// Leftover thinner than this is a sliver, not a miss.
inline constexpr double EROZIUNE = 0.05;
// Chord tolerance of the judge's own flattening.
inline constexpr double SAG = 0.0005;

inline PunctB pb(Punct2 p) {
    return {p.x, p.y};
}
inline double dist(Punct2 a, Punct2 b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

// ---- exact pieces: a line, or an arc about c of radius R from angle u0 by th ----

struct Bucata {
    Punct2 a, b;
    bool arc = false;
    Punct2 c;
    double R = 0, u0 = 0, th = 0;

    Punct2 la(double t) const {
        if (!arc) return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
        const double u = u0 + th * t;
        return {c.x + R * std::cos(u), c.y + R * std::sin(u)};
    }
    double lungime() const { return arc ? R * std::fabs(th) : dist(a, b); }

    double distanta(Punct2 p) const {
        if (!arc) {
            const double dx = b.x - a.x, dy = b.y - a.y, L2 = dx * dx + dy * dy;
            double t = L2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / L2 : 0;
            t = std::clamp(t, 0.0, 1.0);
            return dist(p, {a.x + dx * t, a.y + dy * t});
        }
        double rel = std::atan2(p.y - c.y, p.x - c.x) - u0;
        if (th < 0) rel = -rel;
        rel = std::fmod(std::fmod(rel, 2 * PI) + 2 * PI, 2 * PI);
        double d = std::min(dist(p, a), dist(p, b));
        if (rel <= std::fabs(th)) d = std::min(d, std::fabs(dist(p, c) - R));
        return d;
    }

    // Points from a to b whose chords stay within sag of the piece.
    std::vector<Punct2> puncte(double sag) const {
        int n = 1;
        if (arc && R > sag) {
            const double pas = 2 * std::acos(1 - sag / R);
            n = std::max(1, static_cast<int>(std::ceil(std::fabs(th) / pas)));
        } else if (arc) {
            n = std::max(1, static_cast<int>(std::ceil(std::fabs(th) / (PI / 8))));
        }
        n = std::min(n, 100000);
        std::vector<Punct2> r{a};
        for (int i = 1; i < n; ++i)
            r.push_back(la(static_cast<double>(i) / n));
        r.push_back(b);
        return r;
    }
};

inline Bucata dreapta(Punct2 a, Punct2 b) {
    Bucata s;
    s.a = a;
    s.b = b;
    return s;
}

// The piece from a to b with the bulge of a vertex list.
inline Bucata din_bulge(Punct2 a, Punct2 b, double bulge) {
    Bucata s = dreapta(a, b);
    const double L = dist(a, b);
    if (std::fabs(bulge) < 1e-12 || L < 1e-12) return s;
    s.arc = true;
    const Punct2 m{(a.x + b.x) / 2, (a.y + b.y) / 2};
    const Punct2 n{-(b.y - a.y) / L, (b.x - a.x) / L};
    const double k = L / 2 * (1 - bulge * bulge) / (2 * bulge);
    s.c = {m.x + n.x * k, m.y + n.y * k};
    s.R = L * (1 + bulge * bulge) / (4 * std::fabs(bulge));
    s.u0 = std::atan2(a.y - s.c.y, a.x - s.c.x);
    s.th = 4 * std::atan(bulge);
    return s;
}

using Varfuri = std::vector<Punct3>;

inline std::vector<Bucata> bucati_inel(const Varfuri& v) {
    std::vector<Bucata> r;
    for (std::size_t i = 0; i < v.size(); ++i) {
        const Punct3& p = v[i];
        const Punct3& q = v[(i + 1) % v.size()];
        if (std::hypot(q.x - p.x, q.y - p.y) < 1e-9) continue;
        r.push_back(din_bulge({p.x, p.y}, {q.x, q.y}, p.b));
    }
    return r;
}

// ---- the cases ----

enum class Fel { exterior, interior, spirala, zigzag };

inline const char* nume_fel(Fel f) {
    switch (f) {
    case Fel::exterior:
        return "outside profile";
    case Fel::interior:
        return "inside profile";
    case Fel::spirala:
        return "spiral pocket";
    case Fel::zigzag:
        return "zig-zag pocket";
    }
    return "";
}

// Rings as a case prints them: each a list of [x, y, bulge].
inline void scrie_inele(std::ostream& o, const std::vector<Varfuri>& inele) {
    for (std::size_t i = 0; i < inele.size(); ++i) {
        o << (i ? ", " : "") << "[";
        for (std::size_t k = 0; k < inele[i].size(); ++k)
            o << (k ? ", " : "") << "[" << inele[i][k].x << ", " << inele[i][k].y << ", "
              << inele[i][k].b << "]";
        o << "]";
    }
}

struct Caz {
    std::string forma;          // the generator's kind of region
    std::vector<Varfuri> inele; // the outline first, then its holes
    Fel fel = Fel::exterior;
    double raza = 3, pas = 2, unghi = 0, rampa = 0;
    bool climb = true, exact = true;
    std::vector<double> nivele{-3.0};
    QString strategie = QStringLiteral("auto"), intrare = QStringLiteral("auto");

    bool buzunar() const { return fel == Fel::spirala || fel == Fel::zigzag; }

    // Everything needed to rebuild the case by hand: each ring a list of
    // [x, y, bulge].
    std::string text() const {
        std::ostringstream o;
        o.precision(17);
        o << forma << ", " << nume_fel(fel) << ", tool radius " << raza << ", stepover " << pas
          << ", angle " << unghi << ", ramp " << rampa << (climb ? ", climb" : ", conventional")
          << (exact ? ", exact rings" : ", fitted rings") << ", order " << strategie.toStdString()
          << "/" << intrare.toStdString() << ", levels [";
        for (std::size_t i = 0; i < nivele.size(); ++i)
            o << (i ? ", " : "") << nivele[i];
        o << "], rings [";
        scrie_inele(o, inele);
        o << "]";
        return o.str();
    }
};

// How far beyond the tool's radius a wall the tool can reach may stay.
inline double tol_perete(const Caz& c) {
    return c.exact ? TOL_MARGINE : tol_margine(c.raza);
}

// Numbers from a seed, the same on every platform: raw generator output only.
struct SursaSeed {
    std::mt19937 g;
    explicit SursaSeed(uint32_t seed) : g(seed) {}
    double u(double a, double b) { return a + (b - a) * (static_cast<double>(g()) / 4294967296.0); }
    int i(int n) { return static_cast<int>(g() % static_cast<uint32_t>(n)); }
};

// Numbers from a fuzzer's bytes; zeros once they run out.
struct SursaOcteti {
    const uint8_t* p;
    std::size_t n;
    std::size_t k = 0;
    uint32_t octet() { return k < n ? p[k++] : 0u; }
    double u(double a, double b) {
        const uint32_t v = octet() << 8 | octet();
        return a + (b - a) * (static_cast<double>(v) / 65536.0);
    }
    int i(int m) { return static_cast<int>(octet() % static_cast<uint32_t>(m)); }
};

namespace detaliu {

inline Varfuri cerc(Punct2 c, double r, bool ccw) {
    const double b = ccw ? 1.0 : -1.0;
    return {{c.x - r, c.y, b}, {c.x + r, c.y, b}};
}

inline Varfuri inversat(const Varfuri& v) {
    // The segment from vertex k to k + 1 becomes the one from k + 1 to k.
    Varfuri r;
    const std::size_t n = v.size();
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t k = (n - i) % n;
        const std::size_t prec = (k + n - 1) % n;
        r.push_back({v[k].x, v[k].y, -v[prec].b});
    }
    return r;
}

inline PoligonB poligon(const std::vector<Varfuri>& inele, double sag) {
    PoligonB p;
    for (std::size_t i = 0; i < inele.size(); ++i) {
        auto& inel = i == 0 ? p.outer() : (p.inners().emplace_back(), p.inners().back());
        for (const Bucata& s : bucati_inel(inele[i])) {
            const std::vector<Punct2> pts = s.puncte(sag);
            for (std::size_t k = 0; k + 1 < pts.size(); ++k)
                inel.push_back(pb(pts[k]));
        }
        if (!inel.empty()) inel.push_back(inel.front());
    }
    bg::correct(p);
    return p;
}

inline Varfuri rotunda_placa(double w, double h, double rc) {
    const double b = std::tan(PI / 8);
    if (rc < 1e-3) return {{0, 0, 0}, {w, 0, 0}, {w, h, 0}, {0, h, 0}};
    return {{rc, 0, 0},     {w - rc, 0, b}, {w, rc, 0},     {w, h - rc, b},
            {w - rc, h, 0}, {rc, h, b},     {0, h - rc, 0}, {0, rc, b}};
}

inline Varfuri mutat(Varfuri v, Punct2 d) {
    for (Punct3& p : v)
        p = {p.x + d.x, p.y + d.y, p.b};
    return v;
}

} // namespace detaliu

// A plate 100-200 mm across with three to five round and rounded-rectangle
// holes, each 3-20 mm from another one: the offset rings of a pocket split
// into branches between holes this close. The outline first.
template <class S> std::vector<Varfuri> placa_cu_gauri(S& z) {
    const double w = z.u(100, 200), h = z.u(100, 200);
    const double rc = z.i(4) == 0 ? 0 : z.u(1, 10);
    std::vector<Varfuri> r{detaliu::rotunda_placa(w, h, rc)};
    const PoligonB placa = detaliu::poligon(r, 0.01);
    const LinieB margine(placa.outer().begin(), placa.outer().end());
    std::vector<PoligonB> gauri;
    std::vector<Punct2> centre;
    const int n = 3 + z.i(3);
    for (int incercare = 0; incercare < 40 && static_cast<int>(gauri.size()) < n; ++incercare) {
        const bool rotunda = z.i(2) == 0;
        const double R = z.u(3, 20), a = z.u(10, 50), b = z.u(10, 50);
        const double rr = z.i(4) == 0 ? 0 : z.u(1, 0.3 * std::min(a, b));
        auto gaura = [&](Punct2 c) {
            return rotunda ? detaliu::cerc(c, R, true)
                           : detaliu::mutat(detaliu::rotunda_placa(a, b, rr),
                                            {c.x - a / 2, c.y - b / 2});
        };
        Punct2 c{z.u(0.25, 0.75) * w, z.u(0.25, 0.75) * h};
        if (!gauri.empty()) {
            // Along a ray from an earlier hole's centre to where the gap is
            // as drawn: the distance of convex shapes grows along it.
            const std::size_t j = static_cast<std::size_t>(z.i(static_cast<int>(gauri.size())));
            const double gol = z.u(3, 20), u = z.u(0, 2 * PI);
            const Punct2 c0 = centre[j], d{std::cos(u), std::sin(u)};
            double jos = 0, sus = w + h;
            for (int k = 0; k < 40; ++k) {
                const double t = (jos + sus) / 2;
                const PoligonB p =
                    detaliu::poligon({gaura({c0.x + d.x * t, c0.y + d.y * t})}, 0.01);
                (bg::distance(p, gauri[j]) < gol ? jos : sus) = t;
            }
            c = {c0.x + d.x * sus, c0.y + d.y * sus};
        }
        const Varfuri v = gaura(c);
        const PoligonB p = detaliu::poligon({v}, 0.01);
        bool bun = bg::within(p, placa) && bg::distance(p, margine) >= 3;
        for (const PoligonB& q : gauri)
            bun = bun && bg::distance(p, q) >= 3 - 1e-6;
        if (!bun) continue;
        gauri.push_back(p);
        centre.push_back(c);
        r.push_back(v);
    }
    return r;
}

namespace detaliu {

// A region of the given kind about the origin, about E across.
template <class S>
std::vector<Varfuri> forma(S& z, int fel, double E, double raza, std::string& nume) {
    std::vector<Varfuri> r;
    switch (fel) {
    case 0: { // a rounded plate with round and square holes
        nume = "plate";
        const double w = E * z.u(0.5, 1), h = E * z.u(0.3, 1), m = std::min(w, h);
        const double rc = z.i(5) == 0 ? 0 : z.u(0, 0.3) * m;
        r.push_back(rotunda_placa(w, h, rc));
        struct Gaura {
            Punct2 c;
            double r;
        };
        std::vector<Gaura> gauri;
        const int n = z.i(4);
        for (int k = 0; k < n; ++k) {
            // Holes keep clear of the outline's corners and of each other.
            const double rg = z.u(0.05, 0.25) * m;
            const Punct2 c{z.u(rg + 0.05 * m + rc, w - rg - 0.05 * m - rc),
                           z.u(rg + 0.05 * m + rc, h - rg - 0.05 * m - rc)};
            bool bun = c.x - rg > 0.02 * m && c.y - rg > 0.02 * m && c.x + rg < w - 0.02 * m &&
                       c.y + rg < h - 0.02 * m;
            for (const Gaura& g : gauri)
                bun = bun && dist(c, g.c) > rg * 1.5 + g.r * 1.5 + 0.02 * m;
            if (!bun) continue;
            gauri.push_back({c, rg});
            if (z.i(3) == 0) {
                const double s = rg * 0.7;
                r.push_back({{c.x - s, c.y - s, 0},
                             {c.x + s, c.y - s, 0},
                             {c.x + s, c.y + s, 0},
                             {c.x - s, c.y + s, 0}});
            } else {
                r.push_back(cerc(c, rg, z.i(2) == 0));
            }
        }
        break;
    }
    case 1: { // a star, maybe with a round hole
        nume = "star";
        const int n = 6 + z.i(20);
        const double varf = E / 2 * z.u(0.6, 1);
        double vale_min = varf;
        Varfuri v;
        for (int k = 0; k < n; ++k) {
            const double a = (k + z.u(-0.3, 0.3)) * 2 * PI / n;
            const double rr = k % 2 == 0 ? z.u(0.7, 1.0) * varf : z.u(0.2, 0.8) * varf;
            vale_min = std::min(vale_min, rr);
            v.push_back({rr * std::cos(a), rr * std::sin(a), 0});
        }
        r.push_back(v);
        if (z.i(3) == 0) r.push_back(cerc({0, 0}, vale_min * z.u(0.2, 0.6), z.i(2) == 0));
        break;
    }
    case 2: { // a polygon with bulged sides
        nume = "bulged polygon";
        const int n = 5 + z.i(6);
        const double rr = E / 2 * z.u(0.7, 1);
        Varfuri v;
        for (int k = 0; k < n; ++k) {
            const double a = (k + z.u(-0.2, 0.2)) * 2 * PI / n;
            v.push_back({rr * std::cos(a), rr * std::sin(a), z.i(2) == 0 ? 0.0 : z.u(-0.45, 0.45)});
        }
        r.push_back(v);
        break;
    }
    case 3: { // a slot, often about the tool's width
        nume = "slot";
        const double W = z.i(2) == 0 ? 2 * raza * z.u(0.9, 3) : E * z.u(0.1, 0.4);
        const double L = W + E * z.u(0.3, 1);
        r.push_back({{0, 0, 0}, {L, 0, 1}, {L, W, 0}, {0, W, 1}});
        break;
    }
    case 5:
        nume = "plate with close holes";
        r = placa_cu_gauri(z);
        break;
    default: { // an L, maybe with its inner corner rounded
        nume = "L shape";
        const double w = E * z.u(0.5, 1), h = E * z.u(0.5, 1);
        const double t1 = h * z.u(0.2, 0.6), t2 = w * z.u(0.2, 0.6);
        const double rc = z.i(2) == 0 ? 0 : z.u(0, 0.8) * std::min(w - t2, h - t1);
        if (rc < 1e-3)
            r.push_back({{0, 0, 0}, {w, 0, 0}, {w, t1, 0}, {t2, t1, 0}, {t2, h, 0}, {0, h, 0}});
        else
            r.push_back({{0, 0, 0},
                         {w, 0, 0},
                         {w, t1, 0},
                         {t2 + rc, t1, -std::tan(PI / 8)},
                         {t2, t1 + rc, 0},
                         {t2, h, 0},
                         {0, h, 0}});
        break;
    }
    }
    return r;
}

} // namespace detaliu

// A valid case from the source: retries a few times, then gives up (the
// fuzzer's bytes may never make one).
template <class S> std::optional<Caz> genereaza(S& z) {
    for (int incercare = 0; incercare < 8; ++incercare) {
        Caz c;
        c.fel = static_cast<Fel>(z.i(4));
        c.raza = z.u(0.5, 6.35);
        c.pas = 2 * c.raza * z.u(0.2, 0.5);
        c.unghi = c.fel == Fel::zigzag ? z.u(0, 180) : 0.0;
        c.climb = z.i(2) == 0;
        c.exact = z.i(2) == 0;
        c.rampa = z.i(3) == 0 ? z.u(1, 30) : 0.0;
        if (z.i(3) == 0) c.nivele = {-1.5, -3.0};
        static const char* const strategii[] = {"auto",  "mici",    "mici_material", "mijloc",
                                                "capat", "lungime", "latime"};
        c.strategie = QString::fromLatin1(strategii[z.i(7)]);
        c.intrare = QString::fromLatin1(trasee::INTRARI[static_cast<std::size_t>(z.i(3))].cheie);
        // A pocket's work grows with its size over the stepover: kept to tens of rings.
        const int tip = z.i(6);
        double E = std::clamp(c.raza * z.u(6, 40), 6.0, 120.0);
        if (c.buzunar()) E = std::min(E, std::max(6 * c.raza, 60 * c.pas));
        if (tip == 5) {
            // The plates keep their size: the tool and stepover keep them to tens of rings.
            c.raza = z.u(1.5, 6.35);
            c.pas = 2 * c.raza * z.u(0.25, 0.5);
        }
        std::vector<Varfuri> inele = detaliu::forma(z, tip, E, c.raza, c.forma);
        // Turned, moved and each ring maybe run the other way.
        const double a = z.u(0, 2 * PI), dx = z.u(-50, 50), dy = z.u(-50, 50);
        for (Varfuri& v : inele) {
            for (Punct3& p : v)
                p = {p.x * std::cos(a) - p.y * std::sin(a) + dx,
                     p.x * std::sin(a) + p.y * std::cos(a) + dy, p.b};
            if (z.i(2) == 0) v = detaliu::inversat(v);
        }
        c.inele = std::move(inele);
        const PoligonB p = detaliu::poligon(c.inele, SAG);
        if (!bg::is_valid(p) || bg::area(p) < 1) continue;
        return c;
    }
    return std::nullopt;
}

// ---- running the strategies as the CAM job does ----

struct Rulare {
    trasee::Miscari m;
    trasee::Poz start;
    bool mica = false;
};

inline Rulare ruleaza(const Caz& c) {
    std::vector<trasee::Arie> arii;
    std::vector<trasee::Seg> surse;
    for (const Varfuri& v : c.inele) {
        const trasee::ListaSeg s = trasee::segmente(v, true);
        surse.insert(surse.end(), s->begin(), s->end());
        const std::vector<Punct2> pts = trasee::puncte_dese(*s, true);
        arii.push_back(trasee::arie(geos::poligon(QList<Punct2>(pts.begin(), pts.end()))));
    }
    const trasee::Arie arie = trasee::unire(arii);
    const offset_exact::Primitive prim(surse);
    trasee::Traseu t(5.0);
    const trasee::Ordine o(c.strategie, QStringLiteral("stanga"), c.intrare);
    trasee::Avertizari a;
    const offset_exact::Primitive* p = c.exact ? &prim : nullptr;
    if (c.buzunar())
        a = trasee::buzunar(t, arie, c.raza, c.pas, c.nivele, c.rampa, 300, 1000,
                            c.fel == Fel::zigzag ? QStringLiteral("zigzag")
                                                 : QStringLiteral("spirala"),
                            c.unghi, c.climb, std::nullopt, 0.0, p);
    else
        a = trasee::profil(t, arie, c.raza,
                           c.fel == Fel::exterior ? QStringLiteral("exterior")
                                                  : QStringLiteral("interior"),
                           c.nivele, c.rampa, 300, 1000, c.climb, std::nullopt, 0.0, p, o);
    return {std::move(t.m), trasee::Poz{0, 0, 5.0}, a.contains(trasee::MICA)};
}

// ---- the judge ----

namespace detaliu {

using Valoare = std::pair<SegB, std::size_t>;
using Arbore = bgi::rtree<Valoare, bgi::rstar<16>>;

inline CutieB cutie(const SegB& s, double d) {
    return {{std::min(s.first.x(), s.second.x()) - d, std::min(s.first.y(), s.second.y()) - d},
            {std::max(s.first.x(), s.second.x()) + d, std::max(s.first.y(), s.second.y()) + d}};
}

// The pieces' chords, each tagged with its piece, in an R-tree; long chords
// are cut, since the boxes of long diagonal rows would overlap everything.
inline Arbore arbore(const std::vector<Bucata>& bucati, double sag, double lung = 2.0) {
    std::vector<Valoare> v;
    for (std::size_t i = 0; i < bucati.size(); ++i) {
        const std::vector<Punct2> pts = bucati[i].puncte(sag);
        for (std::size_t k = 0; k + 1 < pts.size(); ++k) {
            const Bucata d = dreapta(pts[k], pts[k + 1]);
            const int n = std::max(1, static_cast<int>(std::ceil(d.lungime() / lung)));
            for (int j = 0; j < n; ++j)
                v.push_back(
                    {SegB(pb(d.la(static_cast<double>(j) / n)),
                          pb(j + 1 == n ? pts[k + 1] : d.la(static_cast<double>(j + 1) / n))),
                     i});
        }
    }
    return Arbore(v.begin(), v.end());
}

inline double cel_mai_aproape(const Arbore& a, Punct2 p) {
    std::vector<Valoare> r;
    a.query(bgi::nearest(pb(p), 1), std::back_inserter(r));
    return r.empty() ? std::numeric_limits<double>::infinity() : bg::distance(pb(p), r[0].first);
}

// Whether some chord comes within d of p; stops at the first.
inline bool aproape(const Arbore& a, Punct2 p, double d) {
    if (!(d >= 0)) return false;
    const PunctB b = pb(p);
    for (auto it = a.qbegin(bgi::intersects(CutieB({p.x - d, p.y - d}, {p.x + d, p.y + d})));
         it != a.qend(); ++it)
        if (bg::distance(b, it->first) <= d) return true;
    return false;
}

// Whether p lies inside the rings whose chords the tree holds: the crossings
// of the ray from p towards +x, even-odd.
inline bool inauntru(const Arbore& a, Punct2 p) {
    const double x1 = bg::get<bg::max_corner, 0>(a.bounds()) + 1;
    if (!(p.x < x1)) return false;
    std::vector<Valoare> r;
    a.query(bgi::intersects(CutieB({p.x, p.y}, {x1, p.y})), std::back_inserter(r));
    bool in = false;
    for (const Valoare& v : r) {
        const PunctB& u = v.first.first;
        const PunctB& w = v.first.second;
        if ((u.y() > p.y) == (w.y() > p.y)) continue;
        const double x = u.x() + (p.y - u.y()) * (w.x() - u.x()) / (w.y() - u.y());
        if (x > p.x) in = !in;
    }
    return in;
}

// The exact distance from p to the pieces whose chords come within d of it.
inline double exact_langa(const Arbore& a, const std::vector<Bucata>& bucati, Punct2 p, double d) {
    std::vector<Valoare> r;
    a.query(bgi::intersects(CutieB({p.x - d, p.y - d}, {p.x + d, p.y + d})), std::back_inserter(r));
    double best = std::numeric_limits<double>::infinity();
    for (const Valoare& v : r)
        best = std::min(best, bucati[v.second].distanta(p));
    return best;
}

// The edges of every ring of the area, as straight pieces.
inline std::vector<Bucata> laturi(const MultiB& a) {
    std::vector<Bucata> r;
    auto adauga = [&](const auto& inel) {
        for (std::size_t k = 0; k + 1 < inel.size(); ++k)
            r.push_back(dreapta({inel[k].x(), inel[k].y()}, {inel[k + 1].x(), inel[k + 1].y()}));
    };
    for (const PoligonB& pg : a) {
        adauga(pg.outer());
        for (const auto& h : pg.inners())
            adauga(h);
    }
    return r;
}

// The point of the chord nearest p.
inline Punct2 picior(const SegB& s, Punct2 p) {
    const Bucata b = dreapta({s.first.x(), s.first.y()}, {s.second.x(), s.second.y()});
    const double dx = b.b.x - b.a.x, dy = b.b.y - b.a.y, L2 = dx * dx + dy * dy;
    const double t =
        L2 > 0 ? std::clamp(((p.x - b.a.x) * dx + (p.y - b.a.y) * dy) / L2, 0.0, 1.0) : 0.0;
    return b.la(t);
}

// The area offset by d, its round joins within 0.002 mm of their circles.
inline MultiB tampon(const MultiB& a, double d) {
    namespace st = bg::strategy::buffer;
    const double r = std::fabs(d);
    const int n =
        r > 0.002 ? std::clamp(static_cast<int>(std::ceil(PI / std::acos(1 - 0.002 / r))), 16, 360)
                  : 16;
    MultiB out;
    bg::buffer(a, out, st::distance_symmetric<double>(d), st::side_straight(), st::join_round(n),
               st::end_round(n), st::point_circle(n));
    return out;
}

// The area the disk of radius r swept along the piece cuts from what must stay.
inline double arie_taiata(const Bucata& s, double r, const MultiB& regiune, bool inauntru) {
    namespace st = bg::strategy::buffer;
    LinieB l;
    for (const Punct2& p : s.puncte(1e-4))
        l.push_back(pb(p));
    if (l.size() == 2 && bg::distance(l[0], l[1]) < 1e-9) l[1] = PunctB(l[0].x() + 1e-9, l[0].y());
    MultiB disc;
    bg::buffer(l, disc, st::distance_symmetric<double>(r), st::side_straight(), st::join_round(720),
               st::end_round(720), st::point_circle(720));
    MultiB in;
    bg::intersection(disc, regiune, in);
    return inauntru ? bg::area(disc) - bg::area(in) : bg::area(in);
}

} // namespace detaliu

struct Verdict {
    std::vector<std::string> greseli;
    double arie_taiata = 0;
    // How much farther than the tool's radius the moves stay from the edge
    // they should reach, at worst (a point out of reach counts as 1 mm more
    // than the tolerance).
    double perete = 0;
    bool bun() const { return greseli.empty(); }
    std::string text() const {
        std::string r;
        for (const std::string& g : greseli)
            r += g + "\n";
        return r;
    }
};

inline Verdict judeca(const Caz& c, const Rulare& rul) {
    using detaliu::Arbore;
    Verdict v;
    auto gresit = [&](const std::string& s) {
        if (v.greseli.size() < 12) v.greseli.push_back(s);
    };
    auto pct = [](Punct2 p) {
        std::ostringstream o;
        o.precision(10);
        o << "(" << p.x << ", " << p.y << ")";
        return o.str();
    };
    const double r = c.raza;
    // What must stay: the part itself outside, everything but the region inside.
    const bool pastreaza_regiunea = c.fel == Fel::exterior;

    // The region, exactly and as chords.
    std::vector<Bucata> margine;
    std::vector<bool> material_la_stanga;
    for (std::size_t i = 0; i < c.inele.size(); ++i) {
        // Twice the signed area: the chords' and each arc's segment beyond its chord.
        const std::vector<Bucata> b = bucati_inel(c.inele[i]);
        double a2 = 0;
        for (const Bucata& s : b) {
            a2 += s.a.x * s.b.y - s.b.x * s.a.y;
            if (s.arc) a2 += s.R * s.R * (s.th - std::sin(s.th));
        }
        for (const Bucata& s : b) {
            margine.push_back(s);
            material_la_stanga.push_back((a2 > 0) == (i == 0));
        }
    }
    MultiB regiune{detaliu::poligon(c.inele, SAG)};
    const Arbore arb_margine = detaliu::arbore(margine, SAG);

    // Replay: every move from where the previous one ended.
    struct Taiere {
        Bucata s;
        double z0, z1;
        bool dupa_salt; // the first of a run after a rapid or a rise out of the material
    };
    std::vector<Taiere> taieri;
    trasee::Poz p = rul.start;
    bool in_aer = true;
    for (std::size_t i = 0; i < rul.m.size(); ++i) {
        const trasee::Miscare& m = rul.m[i];
        const Punct2 a{p.x, p.y}, b{m.x, m.y};
        if (!std::isfinite(m.x) || !std::isfinite(m.y) || !std::isfinite(m.z) ||
            (m.fel == 'a' && (!std::isfinite(m.cx) || !std::isfinite(m.cy)))) {
            gresit("move " + std::to_string(i) + " is not finite");
            return v;
        }
        const double xy = dist(a, b);
        if (m.fel == 'r') {
            if (m.z < -1e-9) gresit("rapid move " + std::to_string(i) + " ends in the material");
            if (xy > 1e-9 && p.z < -1e-9)
                gresit("rapid move " + std::to_string(i) + " travels at depth from " + pct(a));
            in_aer = in_aer || p.z >= -1e-9 || m.z >= -1e-9;
            p = {m.x, m.y, m.z};
            continue;
        }
        Bucata s = dreapta(a, b);
        if (m.fel == 'a') {
            s.arc = true;
            s.c = {m.cx, m.cy};
            const double r0 = dist(a, s.c), r1 = dist(b, s.c);
            s.R = r1;
            if (std::fabs(r0 - r1) > 1e-6 * std::max(1.0, r1))
                gresit("arc " + std::to_string(i) + " does not start on its circle");
            s.u0 = std::atan2(a.y - s.c.y, a.x - s.c.x);
            double d = std::atan2(b.y - s.c.y, b.x - s.c.x) - s.u0;
            if (m.orar) d = -d;
            d = std::fmod(std::fmod(d, 2 * PI) + 2 * PI, 2 * PI);
            // Start and end together is a whole turn to the machine.
            if (xy < 1e-9 || d < 1e-12) d = 2 * PI;
            s.th = m.orar ? -d : d;
            if (d > 2 * PI - 1e-9) {
                // Allowed only as the offset of one of the source's own circles.
                bool sursa = false;
                for (const Varfuri& inel : c.inele) {
                    const std::vector<Bucata> b2 = bucati_inel(inel);
                    bool cerc = !b2.empty();
                    for (const Bucata& q : b2)
                        cerc = cerc && q.arc && dist(q.c, b2[0].c) < 1e-6 &&
                               std::fabs(q.R - b2[0].R) < 1e-6;
                    if (cerc && dist(b2[0].c, s.c) < 1e-6 &&
                        (std::fabs(s.R - b2[0].R - r) < 0.01 ||
                         std::fabs(s.R + r - b2[0].R) < 0.01))
                        sursa = true;
                }
                if (!sursa)
                    gresit("arc " + std::to_string(i) + " is a whole turn about " + pct(s.c) +
                           " (radius " + std::to_string(s.R) + ") from " + pct(a));
            }
        }
        if (std::min(p.z, m.z) < -1e-9) {
            taieri.push_back({s, p.z, m.z, in_aer});
            in_aer = false;
        } else {
            in_aer = true;
        }
        p = {m.x, m.y, m.z};
    }

    // 1. Nothing of what must stay is cut. Candidates by the chords' distance
    // to the outline; each measured on its own swept disk.
    const double rc = r - PIELE;
    double taiat = 0, mai_rau = 0;
    std::size_t cel_mai_rau = 0;
    std::vector<detaliu::Valoare> gasite;
    for (std::size_t i = 0; i < taieri.size(); ++i) {
        const Taiere& t = taieri[i];
        bool candidat = false;
        // Chords no longer than the tool is wide, so that a long diagonal
        // row does not ask for every edge in its box.
        const std::vector<Punct2> pts = t.s.puncte(SAG);
        for (std::size_t k = 0; k + 1 < pts.size() && !candidat; ++k) {
            const int bucati = std::max(
                1, static_cast<int>(std::ceil(dist(pts[k], pts[k + 1]) / std::max(1.0, r))));
            for (int j = 0; j < bucati && !candidat; ++j) {
                const Bucata d = dreapta(pts[k], pts[k + 1]);
                const SegB sg(pb(d.la(static_cast<double>(j) / bucati)),
                              pb(d.la(static_cast<double>(j + 1) / bucati)));
                gasite.clear();
                arb_margine.query(bgi::intersects(detaliu::cutie(sg, rc)),
                                  std::back_inserter(gasite));
                for (const detaliu::Valoare& g : gasite)
                    if (bg::distance(sg, g.first) < rc) {
                        candidat = true;
                        break;
                    }
            }
        }
        // A run that starts on the wrong side never crosses the outline.
        if (!candidat && t.dupa_salt)
            candidat = detaliu::inauntru(arb_margine, t.s.a) == pastreaza_regiunea;
        if (!candidat) continue;
        const double a = detaliu::arie_taiata(t.s, rc, regiune, !pastreaza_regiunea);
        taiat += a;
        if (a > mai_rau) {
            mai_rau = a;
            cel_mai_rau = i;
        }
    }
    v.arie_taiata = taiat;
    if (taiat > ARIE_TAIATA_MAX) {
        const Taiere& t = taieri[cel_mai_rau];
        std::ostringstream o;
        o << "the tool cuts " << taiat << " mm² of what must stay; the worst move, "
          << (t.s.arc ? "an arc" : "a line") << " from " << pct(t.s.a) << " to " << pct(t.s.b);
        if (t.s.arc) o << " about " << pct(t.s.c) << " sweeping " << t.s.th * 180 / PI << "°";
        o << ", cuts " << mai_rau << " mm²";
        gresit(o.str());
    }

    // 2. At every level: every edge a disk can touch is touched; in a pocket,
    // no area the disk can reach is left.
    const double m_atins = marja_atingere(r);
    const double tol = tol_perete(c);
    const double R = r + m_atins;
    const double pas_mostre = std::clamp(r / 4, 0.1, 0.5);
    std::optional<MultiB> tinta, deschis;
    for (std::size_t ni = 0; ni < c.nivele.size(); ++ni) {
        const double z = c.nivele[ni];
        std::vector<Bucata> drum;
        for (const Taiere& t : taieri)
            if (std::fabs(t.z0 - z) < 1e-9 && std::fabs(t.z1 - z) < 1e-9 && t.s.lungime() > 1e-12)
                drum.push_back(t.s);
        const Arbore arb_drum = detaliu::arbore(drum, SAG);
        std::size_t neatinse = 0;
        Punct2 prima;
        for (std::size_t i = 0; i < margine.size(); ++i) {
            const Bucata& s = margine[i];
            const int n = std::max(2, static_cast<int>(std::ceil(s.lungime() / pas_mostre)));
            for (int k = 0; k < n; ++k) {
                const double tt = (k + 0.5) / n;
                const Punct2 q = s.la(tt);
                // The normal away from the material of the region.
                Punct2 nrm;
                if (s.arc) {
                    const double u = s.u0 + s.th * tt;
                    // Left of a counter-clockwise arc is towards its centre.
                    const double sens = s.th > 0 ? -1 : 1;
                    nrm = {sens * std::cos(u), sens * std::sin(u)};
                } else {
                    const double L = dist(s.a, s.b);
                    nrm = {-(s.b.y - s.a.y) / L, (s.b.x - s.a.x) / L};
                }
                // nrm points left; the region lies left when material_la_stanga.
                const bool spre_regiune = material_la_stanga[i];
                const bool afara = c.fel == Fel::exterior;
                const double sg = (spre_regiune == afara) ? -1 : 1;
                const Punct2 cc{q.x + sg * nrm.x * (r + m_atins), q.y + sg * nrm.y * (r + m_atins)};
                if (detaliu::aproape(arb_margine, cc, r + m_atins - 4 * SAG)) continue;
                if (detaliu::aproape(arb_drum, q, r)) continue;
                const double D = detaliu::exact_langa(arb_drum, drum, q, r + tol + 1) - r;
                v.perete = std::max(v.perete, std::min(D, tol + 1));
                if (D <= tol) continue;
                if (neatinse++ == 0) prima = q;
            }
        }
        if (neatinse) {
            std::ostringstream o;
            o << neatinse << " points of the edge that the tool can reach are not reached at Z "
              << z << ", the first at " << pct(prima);
            gresit(o.str());
        }
        if (!c.buzunar() || ni + 1 != c.nivele.size()) continue;

        // The area a disk can reach, less the sliver band: a point q is left
        // when it lies in it and no move comes within r + EROZIUNE.
        if (!tinta) {
            deschis = detaliu::tampon(regiune, -R);
            tinta = detaliu::tampon(*deschis, R - EROZIUNE);
        }
        if (tinta->empty()) continue;
        const Arbore arb_t = detaliu::arbore(detaliu::laturi(*tinta), 1);
        const Arbore arb_d = detaliu::arbore(detaliu::laturi(*deschis), 1);
        // Boost's offsets are not taken on trust either: a left point counts
        // when a disk of radius R inside the region, found by distances,
        // comes within R - EROZIUNE of it.
        auto atins = [&](Punct2 q) {
            auto bun = [&](Punct2 cc) {
                return dist(q, cc) <= R - EROZIUNE + 1e-3 &&
                       detaliu::cel_mai_aproape(arb_margine, cc) >= R - 4 * SAG - 1e-3 &&
                       detaliu::inauntru(arb_margine, cc);
            };
            if (bun(q)) return true;
            std::vector<detaliu::Valoare> g;
            arb_margine.query(bgi::nearest(pb(q), 1), std::back_inserter(g));
            if (!g.empty()) {
                const Punct2 f = detaliu::picior(g[0].first, q);
                const double d = dist(q, f);
                if (d > 1e-9 && bun({f.x + (q.x - f.x) / d * R, f.y + (q.y - f.y) / d * R}))
                    return true;
            }
            g.clear();
            arb_d.query(bgi::nearest(pb(q), 1), std::back_inserter(g));
            return !g.empty() && bun(detaliu::picior(g[0].first, q));
        };
        CutieB cut;
        bg::envelope(*tinta, cut);
        const double latura = std::clamp(r, 0.25, 4.0);
        const double h_min = 0.01;
        double ramas = 0, cel_mai_departe = 0;
        std::size_t ramase = 0;
        Punct2 primul;
        // Cells of half side h about q, with whether they lie wholly in the
        // target (1), wholly out of it (0) or not known (-1). A cell is
        // cleared when every point of it is near the path or none lies in
        // the target.
        struct Celula {
            Punct2 q;
            double h;
            int in;
        };
        std::vector<Celula> stiva;
        for (double x = cut.min_corner().x(); x < cut.max_corner().x(); x += latura)
            for (double y = cut.min_corner().y(); y < cut.max_corner().y(); y += latura)
                stiva.push_back({{x + latura / 2, y + latura / 2}, latura / 2, -1});
        while (!stiva.empty()) {
            const Celula cel = stiva.back();
            stiva.pop_back();
            const Punct2 q = cel.q;
            const double h = cel.h, diag = h * std::sqrt(2.0);
            if (detaliu::aproape(arb_drum, q, r + EROZIUNE - SAG - diag)) continue;
            const double D = detaliu::cel_mai_aproape(arb_drum, q) - r;
            int in = cel.in;
            bool in_q = in == 1;
            if (in < 0) {
                in_q = detaliu::inauntru(arb_t, q);
                if (detaliu::cel_mai_aproape(arb_t, q) > diag) in = in_q ? 1 : 0;
            }
            if (in == 0) continue;
            const bool tot_ramas = D - SAG - diag > EROZIUNE;
            if (in_q && (tot_ramas || (h <= h_min && D - SAG > EROZIUNE))) {
                const double De = detaliu::exact_langa(arb_drum, drum, q, D + r + 1) - r;
                if (De > EROZIUNE && atins(q)) {
                    if (ramase++ == 0) primul = q;
                    cel_mai_departe = std::max(cel_mai_departe, De);
                    ramas += in == 1 ? 4 * h * h : 0;
                    if (tot_ramas) continue;
                }
            }
            if (h <= h_min) continue;
            for (int dx : {-1, 1})
                for (int dy : {-1, 1})
                    stiva.push_back({{q.x + dx * h / 2, q.y + dy * h / 2}, h / 2, in});
        }
        if (ramase) {
            std::ostringstream o;
            o << "the pocket leaves material the tool can reach: about " << ramas
              << " mm² at least, first near " << pct(primul);
            if (drum.empty())
                o << ", and nothing is cut at Z " << z;
            else
                o << ", up to " << cel_mai_departe + r << " mm from the path";
            gresit(o.str());
        }
    }
    return v;
}

} // namespace judecator_trasee
