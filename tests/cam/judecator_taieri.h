#pragma once

// Outside judges of the cuts the swept-area judge leaves alone, each against
// its own rule, on the same seeded regions (judecator_trasee.h):
// - dogbones: every corner the tool can reach is cleared at every level, and
//   of what must stay nothing is cut but by the tool on its way in along a
//   corner's bisector to the tip, where its edge passes through the vertex;
// - allowances: the wall stays exactly the allowance from the outline (the
//   swept-area judge with the tool grown by it), the floor at the depth;
// - on the line: the tool centre follows the drawn path, all of it at every
//   level, and nothing else is cut;
// - drilling: every hole at a circle's centre, down to the depth, no hole
//   added, no peck deeper than the step, nothing sideways in the material;
// - V-carving: every move cut, the cone at the move's depth, stays inside
//   the outline and above the flat bottom, the end mills never below the V's
//   slope by more than the ridge the engine allows, and without a flat
//   bottom the cones cover the region;
// - relief roughing: the flat end mill never stands closer to the relief's
//   height grid than the allowance (the floor's, as the job passes it).
// Only the engine's move lists are read; the regions are the judge's own
// exact lines and arcs, measured by Boost.Geometry.

#include "ajutor_lucrare.h"
#include "judecator_trasee.h"

#include "cam/lucrare.h"
#include "cam/relief.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace judecator_taieri {

namespace jt = judecator_trasee;
namespace bg = boost::geometry;
namespace bgi = boost::geometry::index;
using jt::Bucata;
using jt::Caz;
using jt::CutieB;
using jt::dist;
using jt::Fel;
using jt::LinieB;
using jt::MultiB;
using jt::pb;
using jt::PoligonB;
using jt::PunctB;
using jt::scrie_inele;
using jt::Rulare;
using jt::SegB;
using jt::Varfuri;
using jt::Verdict;

inline std::string pct(Punct2 p) {
    std::ostringstream o;
    o.precision(10);
    o << "(" << p.x << ", " << p.y << ")";
    return o.str();
}

// Faults are listed up to a dozen: the first ones say what is wrong.
struct Greseli {
    Verdict& v;
    void operator()(const std::string& s) const {
        if (v.greseli.size() < 12) v.greseli.push_back(s);
    }
};

// ---- the outline, exactly ----

struct Contur {
    std::vector<Bucata> bucati;
    // Per piece: its index within its ring, and the ring's size.
    std::vector<std::pair<std::size_t, std::size_t>> loc;
    jt::detaliu::Arbore arb;
    MultiB poligon;

    explicit Contur(const std::vector<Varfuri>& inele) {
        for (const Varfuri& v : inele) {
            const std::vector<Bucata> b = jt::bucati_inel(v);
            for (std::size_t k = 0; k < b.size(); ++k) {
                bucati.push_back(b[k]);
                loc.push_back({k, b.size()});
            }
        }
        arb = jt::detaliu::arbore(bucati, jt::SAG);
        poligon = MultiB{jt::detaliu::poligon(inele, jt::SAG)};
    }

    // The exact distance from p to the outline: each piece whose chords come
    // near enough to hold a nearer point (an arc strays at most SAG from its
    // chords) measured once.
    double distanta(Punct2 p) const {
        const PunctB q = pb(p);
        const double d = jt::detaliu::cel_mai_aproape(arb, p) + 2 * jt::SAG;
        thread_local std::vector<jt::detaliu::Valoare> gasite;
        thread_local std::vector<std::size_t> bucati_aproape;
        gasite.clear();
        bucati_aproape.clear();
        arb.query(bgi::intersects(CutieB({p.x - d, p.y - d}, {p.x + d, p.y + d})),
                  std::back_inserter(gasite));
        for (const jt::detaliu::Valoare& v : gasite)
            if (bg::distance(q, v.first) <= d) bucati_aproape.push_back(v.second);
        std::sort(bucati_aproape.begin(), bucati_aproape.end());
        bucati_aproape.erase(std::unique(bucati_aproape.begin(), bucati_aproape.end()),
                             bucati_aproape.end());
        double best = std::numeric_limits<double>::infinity();
        for (std::size_t i : bucati_aproape)
            best = std::min(best, bucati[i].distanta(p));
        return best;
    }
    bool inauntru(Punct2 p) const { return jt::detaliu::inauntru(arb, p); }
};

// The unit tangent of a piece at its start (t = 0) or its end (t = 1).
inline Punct2 tangenta(const Bucata& s, double t) {
    if (!s.arc) {
        const double L = dist(s.a, s.b);
        return {(s.b.x - s.a.x) / L, (s.b.y - s.a.y) / L};
    }
    const double u = s.u0 + s.th * t, sens = s.th > 0 ? 1 : -1;
    return {-std::sin(u) * sens, std::cos(u) * sens};
}

// ---- the moves replayed, arcs as arcs ----

struct Taiere {
    Bucata s;
    double z0, z1;
};

struct Reluare {
    std::vector<Taiere> taieri; // every feed move below the top, in order
    double z_min = std::numeric_limits<double>::infinity();
};

// The feed moves that reach below Z 0 as exact pieces. Faults of the moves
// themselves go to `gresit`: values that are not finite, arcs that do not
// start on their circle, and (unless `rapide_in_gauri`) rapids in the
// material.
inline Reluare reia(const trasee::Miscari& m, trasee::Poz start, const Greseli& gresit,
                    bool rapide_in_gauri = false) {
    Reluare r;
    trasee::Poz p = start;
    for (std::size_t i = 0; i < m.size(); ++i) {
        const trasee::Miscare& x = m[i];
        if (!std::isfinite(x.x) || !std::isfinite(x.y) || !std::isfinite(x.z) ||
            (x.fel == 'a' && (!std::isfinite(x.cx) || !std::isfinite(x.cy)))) {
            gresit("move " + std::to_string(i) + " is not finite");
            return r;
        }
        const Punct2 a{p.x, p.y}, b{x.x, x.y};
        if (x.fel == 'r') {
            if (!rapide_in_gauri && x.z < -1e-9)
                gresit("rapid move " + std::to_string(i) + " ends in the material at " + pct(b));
            if (!rapide_in_gauri && dist(a, b) > 1e-9 && p.z < -1e-9)
                gresit("rapid move " + std::to_string(i) + " travels at depth from " + pct(a));
            p = {x.x, x.y, x.z};
            continue;
        }
        Bucata s = jt::dreapta(a, b);
        if (x.fel == 'a') {
            s.arc = true;
            s.c = {x.cx, x.cy};
            s.R = dist(b, s.c);
            if (std::fabs(dist(a, s.c) - s.R) > 1e-6 * std::max(1.0, s.R))
                gresit("arc " + std::to_string(i) + " does not start on its circle");
            s.u0 = std::atan2(a.y - s.c.y, a.x - s.c.x);
            double d = std::atan2(b.y - s.c.y, b.x - s.c.x) - s.u0;
            if (x.orar) d = -d;
            d = std::fmod(std::fmod(d, 2 * jt::PI) + 2 * jt::PI, 2 * jt::PI);
            // Start and end together is a whole turn to the machine.
            if (dist(a, b) < 1e-9 || d < 1e-12) d = 2 * jt::PI;
            s.th = x.orar ? -d : d;
        }
        if (std::min(p.z, x.z) < -1e-9) {
            r.taieri.push_back({s, p.z, x.z});
            r.z_min = std::min(r.z_min, std::min(p.z, x.z));
        }
        p = {x.x, x.y, x.z};
    }
    return r;
}

// The pieces cut at exactly Z z.
inline std::vector<Bucata> la_nivel(const Reluare& r, double z) {
    std::vector<Bucata> d;
    for (const Taiere& t : r.taieri)
        if (std::fabs(t.z0 - z) < 1e-9 && std::fabs(t.z1 - z) < 1e-9 && t.s.lungime() > 1e-12)
            d.push_back(t.s);
    return d;
}

// ---- the regions and paths of the cases ----

// A ring's exact vertex lists as the engine reads a drawing's.
inline std::vector<trasee::Seg> surse(const std::vector<Varfuri>& inele) {
    std::vector<trasee::Seg> r;
    for (const Varfuri& v : inele) {
        const trasee::ListaSeg s = trasee::segmente(v, true);
        r.insert(r.end(), s->begin(), s->end());
    }
    return r;
}

inline trasee::Arie arie(const std::vector<Varfuri>& inele) {
    std::vector<trasee::Arie> arii;
    for (const Varfuri& v : inele) {
        const std::vector<Punct2> pts = trasee::puncte_dese(*trasee::segmente(v, true), true);
        arii.push_back(trasee::arie(geos::poligon(QList<Punct2>(pts.begin(), pts.end()))));
    }
    return trasee::unire(arii);
}

// Each ring as a closed polyline of the drawing; the job's even-odd region
// of them is the case's region.
inline QStringList deseneaza(cam_test::Desen& d, const std::vector<Varfuri>& inele,
                             const QString& prefix = QStringLiteral("P")) {
    QStringList nume;
    for (std::size_t i = 0; i < inele.size(); ++i) {
        const QString n = prefix + QString::number(i + 1);
        const geometrie::Cutie b =
            geometrie::cutie("polilinie", {{"x", 0}, {"y", 0}}, inele[i], true, {}, {});
        auto f = d.adauga(n, model::POLILINIE,
                          {{"x", cam_test::nr(b[0])},
                           {"y", cam_test::nr(b[1])},
                           {"w", cam_test::nr(b[2] - b[0])},
                           {"h", cam_test::nr(b[3] - b[1])}});
        for (const Punct3& p : inele[i])
            f->puncte.append({cam_test::nr(p.x), cam_test::nr(p.y), cam_test::nr(p.b)});
        f->inchisa = true;
        nume.append(n);
    }
    return nume;
}

// Whether some point of the piece comes within d of the chords the tree holds.
inline bool langa(const jt::detaliu::Arbore& arb, const Bucata& s, double d) {
    const std::vector<Punct2> pts = s.puncte(jt::SAG);
    std::vector<jt::detaliu::Valoare> gasite;
    for (std::size_t k = 0; k + 1 < pts.size(); ++k) {
        // Chords no longer than the distance, so that a long diagonal move
        // does not ask for every edge in its box.
        const Bucata c = jt::dreapta(pts[k], pts[k + 1]);
        const int n = std::max(1, static_cast<int>(std::ceil(c.lungime() / std::max(1.0, d))));
        for (int j = 0; j < n; ++j) {
            const SegB sg(pb(c.la(static_cast<double>(j) / n)),
                          pb(c.la(static_cast<double>(j + 1) / n)));
            gasite.clear();
            arb.query(bgi::intersects(jt::detaliu::cutie(sg, d)), std::back_inserter(gasite));
            for (const jt::detaliu::Valoare& g : gasite)
                if (bg::distance(sg, g.first) < d) return true;
        }
    }
    return false;
}

// ---- dogbones ----

// A sharp vertex of the outline whose opening lies on the side the tool cuts.
struct ColtTaiat {
    Punct2 v;
    Punct2 bis;      // unit, into the opening
    double alfa;     // the opening angle
    bool de_curatat; // the tool's disk fits in the corner touching both edges
};

// The corners, by the judge's own reading of the outline: a turn of more
// than 10°, the opening on the cut side. A corner must be cleared when both
// its edges are straight up to where the tool touches them and nothing else
// of the outline comes near the disk there.
inline std::vector<ColtTaiat> colturi_taiate(const Contur& k, const Caz& c) {
    std::vector<ColtTaiat> r;
    const double raza = c.raza;
    const bool exterior = c.fel == Fel::exterior;
    for (std::size_t i = 0; i < k.bucati.size(); ++i) {
        const auto [poz, n] = k.loc[i];
        const std::size_t j = i - poz + (poz + 1) % n; // the next piece of the ring
        const Bucata& in = k.bucati[i];
        const Bucata& out = k.bucati[j];
        const Punct2 d_in = tangenta(in, 1), d_out = tangenta(out, 0);
        const double cos_t = std::clamp(d_in.x * d_out.x + d_in.y * d_out.y, -1.0, 1.0);
        if (std::acos(cos_t) * 180 / jt::PI <= trasee::UNGHI_COLT + 1e-6) continue;
        const Punct2 u{-d_in.x, -d_in.y};
        Punct2 bis{u.x + d_out.x, u.y + d_out.y};
        const double lb = std::hypot(bis.x, bis.y);
        if (lb < 1e-6) continue;
        bis = {bis.x / lb, bis.y / lb};
        const double alfa = std::acos(std::clamp(u.x * d_out.x + u.y * d_out.y, -1.0, 1.0));
        if (alfa < 0.01) continue;
        const Punct2 v = in.b;
        // Well clear of the vertex: the probe says which side the opening is.
        const Punct2 sonda{v.x + 1e-3 * bis.x, v.y + 1e-3 * bis.y};
        if (k.distanta(sonda) < 1e-4 * std::sin(alfa / 2)) continue;
        if (k.inauntru(sonda) == exterior) continue;
        ColtTaiat ct{v, bis, alfa, false};
        const double l = raza / std::sin(alfa / 2), atinge = raza / std::tan(alfa / 2);
        const Punct2 p{v.x + bis.x * l, v.y + bis.y * l};
        const double marja = jt::marja_atingere(raza);
        bool liber = !in.arc && !out.arc && in.lungime() > atinge + marja &&
                     out.lungime() > atinge + marja && k.inauntru(p) != exterior;
        if (liber) {
            for (std::size_t q = 0; q < k.bucati.size() && liber; ++q)
                if (q != i && q != j) liber = k.bucati[q].distanta(p) > raza + 2 * marja;
        }
        ct.de_curatat = liber;
        r.push_back(ct);
    }
    return r;
}

inline std::vector<trasee::Colt> colturi_job(const std::vector<Varfuri>& inele) {
    // The job lists the corners of every closed outline, the holes' too.
    std::vector<trasee::Colt> r;
    for (const Varfuri& v : inele) {
        const std::vector<trasee::Colt> c = trasee::colturi(v, true);
        r.insert(r.end(), c.begin(), c.end());
    }
    return r;
}

// The strategies as the job calls them, with an allowance and, when asked,
// the corners for dogbones.
inline Rulare ruleaza_cu(const Caz& c, double adaos, bool dogbone) {
    const trasee::Arie a = arie(c.inele);
    const offset_exact::Primitive prim(surse(c.inele));
    trasee::Traseu t(5.0);
    const trasee::Ordine o(c.strategie, QStringLiteral("stanga"), c.intrare);
    std::optional<std::vector<trasee::Colt>> colturi;
    if (dogbone) colturi = colturi_job(c.inele);
    const offset_exact::Primitive* p = c.exact ? &prim : nullptr;
    trasee::Avertizari w;
    if (c.buzunar())
        w = trasee::buzunar(t, a, c.raza, c.pas, c.nivele, c.rampa, 300, 1000,
                            c.fel == Fel::zigzag ? QStringLiteral("zigzag")
                                                 : QStringLiteral("spirala"),
                            c.unghi, c.climb, colturi, adaos, p);
    else
        w = trasee::profil(t, a, c.raza,
                           c.fel == Fel::exterior ? QStringLiteral("exterior")
                                                  : QStringLiteral("interior"),
                           c.nivele, c.rampa, 300, 1000, c.climb, colturi, adaos, p, o);
    return {std::move(t.m), trasee::Poz{0, 0, 5.0}, w.contains(trasee::MICA)};
}

// The smallest convex shape that holds the disk about a of radius ra and the
// one about b of radius rb, as a polygon that holds them.
inline PoligonB capsula(Punct2 a, double ra, Punct2 b, double rb) {
    const int n = 720;
    bg::model::multi_point<PunctB> pts;
    for (const auto& [c, r] : {std::pair{a, ra}, std::pair{b, rb}})
        for (int k = 0; k < n; ++k) {
            const double u = 2 * jt::PI * k / n, R = r / std::cos(jt::PI / n);
            pts.push_back(PunctB(c.x + R * std::cos(u), c.y + R * std::sin(u)));
        }
    PoligonB h;
    bg::convex_hull(pts, h);
    return h;
}

// Dogbones: what must stay is cut only where a dogbone's own move takes the
// tool, and every corner the tool can reach is cleared at every level (its
// vertex within the tool's radius of a move).
inline Verdict judeca_dogbone(const Caz& c, const Rulare& rul) {
    Verdict v;
    const Greseli gresit{v};
    const double r = c.raza;
    const Contur k(c.inele);
    const Reluare rel = reia(rul.m, rul.start, gresit);
    const std::vector<ColtTaiat> colturi = colturi_taiate(k, c);
    // The dogbone's sweep: the tool from the loop's corner in along the
    // bisector to the tip, where its edge passes through the vertex. Past 90°
    // that is the tip's disk; a sharper corner's edges are grazed all the way
    // out to where the loop touches them. The loop's corner is where the
    // strategy finds it, within its match tolerance of the straight edges'
    // (curved edges, fitted rings).
    const double tol_potrivire = std::max(0.02, 0.05 * r);
    MultiB voie;
    for (const ColtTaiat& ct : colturi) {
        const double l = r / std::sin(ct.alfa / 2);
        MultiB u;
        bg::union_(voie,
                   capsula({ct.v.x + ct.bis.x * r, ct.v.y + ct.bis.y * r}, r + 1e-3,
                           {ct.v.x + ct.bis.x * l, ct.v.y + ct.bis.y * l},
                           r + tol_potrivire + 1e-3),
                   u);
        voie = std::move(u);
    }

    // 1. Beyond the disks nothing of what must stay, measured on each move's
    // own swept disk near the outline.
    const bool pastreaza_regiunea = c.fel == Fel::exterior;
    const double rc = r - jt::PIELE;
    double taiat = 0, mai_rau = 0;
    Bucata cel_mai_rau;
    for (const Taiere& t : rel.taieri) {
        if (!langa(k.arb, t.s, rc)) {
            // Clear of the outline: on the wrong side the whole sweep is cut.
            if (k.inauntru(t.s.a) == pastreaza_regiunea) {
                taiat += 2 * rc * t.s.lungime() + jt::PI * rc * rc;
                cel_mai_rau = t.s;
            }
            continue;
        }
        namespace st = bg::strategy::buffer;
        LinieB l;
        for (const Punct2& q : t.s.puncte(1e-4))
            l.push_back(pb(q));
        if (bg::distance(l.front(), l.back()) < 1e-9 && l.size() == 2)
            l[1] = PunctB(l[0].x() + 1e-9, l[0].y());
        MultiB urma, atins, afara;
        bg::buffer(l, urma, st::distance_symmetric<double>(rc), st::side_straight(),
                   st::join_round(720), st::end_round(720), st::point_circle(720));
        if (pastreaza_regiunea)
            bg::intersection(urma, k.poligon, atins);
        else
            bg::difference(urma, k.poligon, atins);
        bg::difference(atins, voie, afara);
        const double a = bg::area(afara);
        taiat += a;
        if (a > mai_rau) {
            mai_rau = a;
            cel_mai_rau = t.s;
        }
    }
    v.arie_taiata = taiat;
    if (taiat > jt::ARIE_TAIATA_MAX) {
        std::ostringstream o;
        o << "the tool cuts " << taiat << " mm² of what must stay beyond the dogbones; the "
          << "worst move, from " << pct(cel_mai_rau.a) << " to " << pct(cel_mai_rau.b) << ", cuts "
          << mai_rau << " mm²";
        gresit(o.str());
    }

    // 2. Each corner the tool can reach is cleared at every level.
    for (double z : c.nivele) {
        const std::vector<Bucata> drum = la_nivel(rel, z);
        const jt::detaliu::Arbore arb = jt::detaliu::arbore(drum, jt::SAG);
        std::size_t ramase = 0;
        Punct2 primul;
        for (const ColtTaiat& ct : colturi) {
            if (!ct.de_curatat) continue;
            if (jt::detaliu::exact_langa(arb, drum, ct.v, r + 1) <= r + 1e-6) continue;
            if (ramase++ == 0) primul = ct.v;
        }
        if (ramase) {
            std::ostringstream o;
            o << ramase << " corners the tool can reach are not cleared at Z " << z
              << ", the first at " << pct(primul);
            gresit(o.str());
        }
    }
    return v;
}

// ---- allowances ----

// The wall left `adaos` from the outline is the wall of a tool grown by it:
// the swept-area judge with the tool's radius plus the allowance finds
// nothing nearer the outline than that (less its skin), every edge the grown
// tool can touch touched, no area of a pocket it can reach left. The job
// passes no allowance for the floor: nothing is cut below the last level.
inline Verdict judeca_adaos(const Caz& c, double adaos, const Rulare& rul) {
    Caz mare = c;
    mare.raza = c.raza + adaos;
    Verdict v = jt::judeca(mare, rul);
    Verdict ignorat;
    const Reluare rel = reia(rul.m, rul.start, Greseli{ignorat});
    if (!rel.taieri.empty() && rel.z_min < c.nivele.back() - 1e-9) {
        std::ostringstream o;
        o << "the floor is cut at Z " << rel.z_min << ", below the depth " << c.nivele.back();
        Greseli{v}(o.str());
    }
    return v;
}

// ---- on the line ----

struct CazLinie {
    std::vector<Varfuri> drumuri;
    std::vector<bool> inchise;
    std::vector<double> nivele{-3.0};
    double rampa = 0;
    QString strategie = QStringLiteral("auto"), intrare = QStringLiteral("auto");

    std::string text() const {
        std::ostringstream o;
        o.precision(17);
        o << "on the line, ramp " << rampa << ", order " << strategie.toStdString() << "/"
          << intrare.toStdString() << ", levels [";
        for (std::size_t i = 0; i < nivele.size(); ++i)
            o << (i ? ", " : "") << nivele[i];
        o << "], paths [";
        for (std::size_t i = 0; i < drumuri.size(); ++i) {
            o << (i ? ", " : "") << (inchise[i] ? "closed " : "open ");
            scrie_inele(o, {drumuri[i]});
        }
        o << "]";
        return o.str();
    }
};

// One to four paths: the outlines the region generator makes, open runs of
// them, and open polylines of lines and arcs.
template <class S> CazLinie genereaza_linie(S& z) {
    CazLinie c;
    const int n = 1 + z.i(4);
    for (int k = 0; k < n; ++k) {
        Varfuri v;
        bool inchis = false;
        const int fel = z.i(3);
        if (fel < 2) {
            std::string nume;
            const std::vector<Varfuri> inele =
                jt::detaliu::forma(z, z.i(5), z.u(10, 120), z.u(0.5, 6), nume);
            v = inele[static_cast<std::size_t>(z.i(static_cast<int>(inele.size())))];
            inchis = fel == 0;
            if (!inchis) {
                // A run of the ring's vertices, the last one's bulge unused.
                const std::size_t m = v.size();
                const std::size_t a = static_cast<std::size_t>(z.i(static_cast<int>(m)));
                const std::size_t lung = 2 + static_cast<std::size_t>(z.i(static_cast<int>(m)));
                Varfuri r;
                for (std::size_t i = 0; i < lung; ++i)
                    r.push_back(v[(a + i) % m]);
                v = r;
            }
        } else {
            Punct2 p{z.u(-50, 50), z.u(-50, 50)};
            double dir = z.u(0, 2 * jt::PI);
            const int m = 2 + z.i(7);
            for (int i = 0; i < m; ++i) {
                v.push_back({p.x, p.y, z.i(2) == 0 ? 0.0 : z.u(-1.5, 1.5)});
                dir += z.u(-2.5, 2.5);
                const double L = z.u(0.5, 40);
                p = {p.x + L * std::cos(dir), p.y + L * std::sin(dir)};
            }
        }
        const double dx = z.u(-60, 60), dy = z.u(-60, 60);
        for (Punct3& q : v)
            q = {q.x + dx, q.y + dy, q.b};
        c.drumuri.push_back(std::move(v));
        c.inchise.push_back(inchis);
    }
    if (z.i(3) == 0) c.nivele = {-1.5, -3.0};
    if (z.i(2) == 0) c.nivele = {-1.0, -2.0, -3.0};
    c.rampa = z.i(2) == 0 ? z.u(0.5, 60) : 0.0;
    static const char* const strategii[] = {"auto",  "mici",    "mici_material", "mijloc",
                                            "capat", "lungime", "latime"};
    c.strategie = QString::fromLatin1(strategii[z.i(7)]);
    c.intrare = QString::fromLatin1(trasee::INTRARI[static_cast<std::size_t>(z.i(3))].cheie);
    return c;
}

struct RulareLinie {
    trasee::Miscari m;
    std::vector<Punct2> repere;
};

inline RulareLinie ruleaza_linie(const CazLinie& c) {
    std::vector<trasee::Drum> drumuri;
    for (std::size_t i = 0; i < c.drumuri.size(); ++i)
        drumuri.push_back({trasee::segmente(c.drumuri[i], c.inchise[i]), c.inchise[i]});
    trasee::Traseu t(5.0);
    (void)trasee::pe_linie(t, drumuri, c.nivele, c.rampa, 300, 1000,
                           trasee::Ordine(c.strategie, QStringLiteral("stanga"), c.intrare));
    return {std::move(t.m), std::move(t.repere)};
}

// The exact pieces of a drawn path.
inline std::vector<Bucata> bucati_drum(const Varfuri& v, bool inchis) {
    if (inchis) return jt::bucati_inel(v);
    std::vector<Bucata> r;
    for (std::size_t i = 0; i + 1 < v.size(); ++i)
        if (std::hypot(v[i + 1].x - v[i].x, v[i + 1].y - v[i].y) >= 1e-9)
            r.push_back(jt::din_bulge({v[i].x, v[i].y}, {v[i + 1].x, v[i + 1].y}, v[i].b));
    return r;
}

// Points along a piece no farther apart than `pas`, both ends included, each
// with the fraction of the piece where it lies.
inline std::vector<std::pair<Punct2, double>> mostre_t(const Bucata& s, double pas) {
    const int n = std::max(1, static_cast<int>(std::ceil(s.lungime() / pas)));
    std::vector<std::pair<Punct2, double>> r;
    for (int k = 0; k <= n; ++k) {
        const double t = static_cast<double>(k) / n;
        r.push_back({s.la(t), t});
    }
    return r;
}
inline std::vector<Punct2> mostre(const Bucata& s, double pas) {
    std::vector<Punct2> r;
    for (const auto& [p, t] : mostre_t(s, pas))
        r.push_back(p);
    return r;
}

// On the line: every point cut lies on a drawn path, every point of every
// path is cut at every level, no cut at constant depth off the levels or
// below the last, no rapid in the material; each open path is entered at its
// drawn start.
inline Verdict judeca_linie(const CazLinie& c, const RulareLinie& rul) {
    Verdict v;
    const Greseli gresit{v};
    constexpr double TOL = 1e-6, PAS = 0.05;
    std::vector<Bucata> drum;
    for (std::size_t i = 0; i < c.drumuri.size(); ++i) {
        const std::vector<Bucata> b = bucati_drum(c.drumuri[i], c.inchise[i]);
        drum.insert(drum.end(), b.begin(), b.end());
    }
    const jt::detaliu::Arbore arb = jt::detaliu::arbore(drum, jt::SAG);
    const Reluare rel = reia(rul.m, {0, 0, 5.0}, gresit);

    std::size_t afara = 0;
    double cel_mai_departe = 0;
    Punct2 prima;
    for (const Taiere& t : rel.taieri) {
        for (const Punct2& q : mostre(t.s, PAS)) {
            const double d = jt::detaliu::exact_langa(arb, drum, q, TOL + 4 * jt::SAG);
            if (d <= TOL) continue;
            if (afara++ == 0) prima = q;
            cel_mai_departe =
                std::max(cel_mai_departe, std::min(d, jt::detaliu::cel_mai_aproape(arb, q)));
        }
        const bool plan = std::fabs(t.z0 - t.z1) < 1e-12;
        if (plan && std::none_of(c.nivele.begin(), c.nivele.end(),
                                 [&](double z) { return std::fabs(z - t.z0) < 1e-9; }))
            gresit("a cut at Z " + std::to_string(t.z0) + " from " + pct(t.s.a) +
                   " is at no level");
    }
    if (afara) {
        std::ostringstream o;
        o << afara << " points cut lie off the drawn paths, up to " << cel_mai_departe
          << " mm, the first at " << pct(prima);
        gresit(o.str());
    }
    if (!rel.taieri.empty() && rel.z_min < c.nivele.back() - 1e-9)
        gresit("the tool goes down to Z " + std::to_string(rel.z_min) + ", below the last level");

    for (double z : c.nivele) {
        const std::vector<Bucata> tai = la_nivel(rel, z);
        const jt::detaliu::Arbore arb_z = jt::detaliu::arbore(tai, jt::SAG);
        std::size_t lipsa = 0;
        Punct2 primul;
        for (const Bucata& s : drum)
            for (const Punct2& q : mostre(s, PAS))
                if (jt::detaliu::exact_langa(arb_z, tai, q, TOL + 4 * jt::SAG) > TOL &&
                    lipsa++ == 0)
                    primul = q;
        if (lipsa) {
            std::ostringstream o;
            o << lipsa << " points of the paths are not cut at Z " << z << ", the first at "
              << pct(primul);
            gresit(o.str());
        }
    }

    for (std::size_t i = 0; i < c.drumuri.size(); ++i) {
        if (c.inchise[i] || bucati_drum(c.drumuri[i], false).empty()) continue;
        const Punct2 a{c.drumuri[i].front().x, c.drumuri[i].front().y};
        if (std::none_of(rul.repere.begin(), rul.repere.end(),
                         [&](Punct2 r) { return dist(r, a) < 1e-9; }))
            gresit("the open path from " + pct(a) + " is not entered at its start");
    }
    return v;
}

// ---- drilling ----

struct CazGauri {
    struct Cerc {
        Punct2 c;
        double r = 3;
        int nx = 1, ny = 1;
        double px = 0, py = 0;
    };
    std::vector<Cerc> cercuri;
    double adancime = 10, ciocanire = 0, diametru = 6, safe_z = 10, gap = 3;
    QString ordine = QStringLiteral("auto");
    std::optional<trasee::Poz> poz;

    // Every circle's centre, every copy of an array.
    std::vector<Punct2> centre() const {
        std::vector<Punct2> r;
        for (const Cerc& k : cercuri)
            for (int j = 0; j < k.ny; ++j)
                for (int i = 0; i < k.nx; ++i)
                    r.push_back({k.c.x + i * k.px, k.c.y + j * k.py});
        return r;
    }
    std::string text() const {
        std::ostringstream o;
        o.precision(17);
        o << "drilling, depth " << adancime << ", peck " << ciocanire << ", drill " << diametru
          << ", safe Z " << safe_z << ", gap " << gap << ", order " << ordine.toStdString();
        if (poz) o << ", from (" << poz->x << ", " << poz->y << ")";
        o << ", circles [";
        for (std::size_t i = 0; i < cercuri.size(); ++i) {
            const Cerc& k = cercuri[i];
            o << (i ? ", " : "") << "[" << k.c.x << ", " << k.c.y << ", r " << k.r;
            if (k.nx * k.ny > 1)
                o << ", " << k.nx << " x " << k.ny << " by " << k.px << ", " << k.py;
            o << "]";
        }
        o << "]";
        return o.str();
    }
};

template <class S> CazGauri genereaza_gauri(S& z) {
    CazGauri c;
    const int n = 1 + z.i(8);
    for (int k = 0; k < n; ++k) {
        CazGauri::Cerc g{{z.u(-100, 100), z.u(-100, 100)}, z.u(0.5, 10)};
        if (z.i(4) == 0) {
            g.nx = 1 + z.i(4);
            g.ny = 1 + z.i(3);
            g.px = z.u(-30, 30);
            g.py = z.u(-30, 30);
        }
        c.cercuri.push_back(g);
    }
    c.adancime = z.i(10) == 0 ? z.u(-2, 0.0) : z.u(0.2, 40);
    c.ciocanire = z.i(3) == 0 ? 0.0 : z.u(0.1, 1.5 * std::max(c.adancime, 0.5));
    c.diametru = z.u(1, 12);
    c.safe_z = z.u(1, 25);
    c.gap = z.u(0.5, 12);
    static const char* const ordini[] = {"auto",  "mici",    "mici_material", "mijloc",
                                         "capat", "lungime", "latime",        "manual"};
    c.ordine = QString::fromLatin1(ordini[z.i(8)]);
    if (z.i(2) == 0) c.poz = trasee::Poz{z.u(-100, 100), z.u(-100, 100), 0};
    return c;
}

// The drilling operation as the job makes it, on the case's circles.
inline lucrare::Rezultat ruleaza_gauri(const CazGauri& c) {
    cam_test::Desen d;
    QStringList nume;
    for (std::size_t i = 0; i < c.cercuri.size(); ++i) {
        const CazGauri::Cerc& k = c.cercuri[i];
        const QString n = QStringLiteral("C%1").arg(i + 1);
        auto f = d.cerc(n, k.c.x, k.c.y, k.r);
        if (k.nx * k.ny > 1)
            for (const auto& [camp, val] :
                 {std::pair{"nx", double(k.nx)}, {"ny", double(k.ny)}, {"px", k.px}, {"py", k.py}})
                f->campuri.seteaza(QString::fromLatin1(camp), cam_test::nr(val));
        nume.append(n);
    }
    auto op = cam_test::operatie("gaurire", nume, c.adancime, cam_test::scula(c.diametru));
    op->ciocanire = c.ciocanire;
    op->ordine = c.ordine;
    if (c.ordine == QLatin1String("manual")) {
        // Shapes in reverse order.
        for (auto it = nume.rbegin(); it != nume.rend(); ++it)
            op->ordine_forme.append(*it);
    }
    lucrare::Material m;
    m.grosime = 60;
    m.safe_z = c.safe_z;
    m.gap = c.gap;
    return lucrare::genereaza_op(op, d.doc, d.din_nou(), m, c.poz);
}

// Drilling: below the top the tool only moves straight up and down, over a
// circle's centre; each centre goes down to the depth and no deeper; rapids
// go down only into what is already drilled; each peck goes at most the
// step below the hole's bottom; one marker per hole, at its centre.
inline Verdict judeca_gauri(const CazGauri& c, const lucrare::Rezultat& rez) {
    Verdict v;
    const Greseli gresit{v};
    const std::vector<Punct2> centre = c.centre();
    const double ad = c.adancime;
    const bool gauresc = ad >= trasee::EPS;
    // The deepest point reached over each centre.
    std::vector<double> fund(centre.size(), 0.0);
    auto gaura = [&](Punct2 p) -> std::optional<std::size_t> {
        for (std::size_t i = 0; i < centre.size(); ++i)
            if (dist(p, centre[i]) < 1e-9) return i;
        return std::nullopt;
    };
    const trasee::Miscari& m = rez.miscari;
    if (m.empty()) {
        if (gauresc && !centre.empty()) gresit("nothing is drilled");
        return v;
    }
    trasee::Poz p{m.front().x, m.front().y, std::max(c.safe_z, c.gap) + 1};
    for (std::size_t i = 0; i < m.size(); ++i) {
        const trasee::Miscare& x = m[i];
        const std::string nr = std::to_string(i);
        if (x.fel == 'a') gresit("move " + nr + " is an arc");
        const bool jos = std::min(p.z, x.z) < -1e-9;
        if (jos) {
            const Punct2 a{p.x, p.y}, b{x.x, x.y};
            if (dist(a, b) > 1e-9) {
                gresit("move " + nr + " goes sideways in the material, from " + pct(a) + " to " +
                       pct(b));
            } else if (const auto k = gaura(a); !k) {
                gresit("a hole at " + pct(a) + " that no circle has");
            } else if (x.z < p.z) {
                if (x.fel == 'r' && x.z < fund[*k] - 1e-9)
                    gresit("rapid move " + nr + " goes down to Z " + std::to_string(x.z) +
                           " into material not yet drilled at " + pct(a));
                if (x.fel != 'r' && c.ciocanire > trasee::EPS &&
                    x.z < fund[*k] - c.ciocanire - 1e-9)
                    gresit("a peck at " + pct(a) + " goes " + std::to_string(fund[*k] - x.z) +
                           " mm deeper at once, the step is " + std::to_string(c.ciocanire));
                fund[*k] = std::min(fund[*k], x.z);
            }
        }
        p = {x.x, x.y, x.z};
    }
    for (std::size_t i = 0; i < centre.size(); ++i) {
        const double tinta = gauresc ? -ad : 0.0;
        if (std::fabs(fund[i] - tinta) > 1e-9)
            gresit("the hole at " + pct(centre[i]) + " goes down to Z " + std::to_string(fund[i]) +
                   ", not " + std::to_string(tinta));
    }
    if (rez.repere.size() != (gauresc ? centre.size() : 0u))
        gresit(std::to_string(rez.repere.size()) + " markers for " + std::to_string(centre.size()) +
               " holes");
    for (const Punct2& r : rez.repere)
        if (!gaura(r)) gresit("a marker at " + pct(r) + " that is no centre");
    if (p.z < c.safe_z - 1e-9) gresit("the tool ends at Z " + std::to_string(p.z));
    return v;
}

// ---- V-carving ----

// The ridge an end mill may leave cut into the V's slope: it clears a zone
// grown by this much depth's worth of slope, so that no ridge is left standing
// where the V-bit takes over.
inline constexpr double CRESTA = 0.05;

struct CazV {
    std::string forma;
    std::vector<Varfuri> inele;
    double diametru = 6, unghi = 90, adancime = 0, start = 0, rampa = 0, pas_z = 2;
    bool climb = true;
    std::vector<double> freze; // end mills for the flat bottom

    double tan_a() const { return std::tan(std::clamp(unghi, 1.0, 179.0) * jt::PI / 360); }
    // The bit's reach: its radius, or less where the depth limits it.
    double rc() const {
        const double r = diametru / 2;
        return adancime > trasee::EPS ? std::min(r, adancime * tan_a()) : r;
    }
    std::string text() const {
        std::ostringstream o;
        o.precision(17);
        o << forma << ", V-carving with a " << diametru << " mm " << unghi << "° bit, depth "
          << adancime << ", start " << start << ", ramp " << rampa << ", step-down " << pas_z
          << (climb ? ", climb" : ", conventional") << ", end mills [";
        for (std::size_t i = 0; i < freze.size(); ++i)
            o << (i ? ", " : "") << freze[i];
        o << "], rings [";
        scrie_inele(o, inele);
        o << "]";
        return o.str();
    }
};

template <class S> std::optional<CazV> genereaza_v(S& z) {
    for (int incercare = 0; incercare < 8; ++incercare) {
        const std::optional<Caz> regiune = jt::genereaza(z);
        if (!regiune) continue;
        CazV c;
        c.diametru = z.u(3, 25);
        c.unghi = z.u(30, 150);
        c.adancime = z.i(2) == 0 ? 0.0 : z.u(0.3, 5);
        c.start = z.i(4) == 0 ? z.u(0, 1.5) : 0.0;
        c.rampa = z.i(3) == 0 ? z.u(1, 20) : 0.0;
        c.pas_z = z.u(0.5, 4);
        c.climb = z.i(2) == 0;
        const int n = z.i(4) == 0 ? 0 : 1 + z.i(2);
        for (int k = 0; k < n; ++k)
            c.freze.push_back(z.u(1, 12));
        // The generator's region brought to a size wide enough for a flat
        // bottom now and then, small enough to stay quick.
        c.forma = regiune->forma;
        c.inele = regiune->inele;
        constexpr double INF = std::numeric_limits<double>::infinity();
        double x0 = INF, y0 = INF, x1 = -INF, y1 = -INF;
        for (const Varfuri& v : c.inele)
            for (const Punct3& p : v) {
                x0 = std::min(x0, p.x), y0 = std::min(y0, p.y);
                x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
            }
        const double k = z.u(8, 70) / std::max(x1 - x0, y1 - y0);
        for (Varfuri& v : c.inele)
            for (Punct3& p : v)
                p = {(p.x - x0) * k + x0, (p.y - y0) * k + y0, p.b};
        if (bg::area(jt::detaliu::poligon(c.inele, jt::SAG)) < 1) continue;
        return c;
    }
    return std::nullopt;
}

// The V-carving operation as the job makes it: the end mills' results first,
// then the V-bit's.
inline std::vector<lucrare::Rezultat> ruleaza_v(const CazV& c) {
    cam_test::Desen d;
    const QStringList nume = deseneaza(d, c.inele);
    scule::Scula v = cam_test::scula(c.diametru, 1, "v");
    v.unghi = c.unghi;
    v.pas_z = c.pas_z;
    auto op = cam_test::operatie("gravura_v", nume, c.adancime, v);
    op->start = c.start;
    op->rampa = c.rampa;
    op->climb = c.climb;
    for (std::size_t i = 0; i < c.freze.size(); ++i) {
        scule::Scula f = cam_test::scula(c.freze[i], static_cast<int>(i) + 2);
        f.pas_z = c.pas_z * 2;
        if (i == 0)
            op->scula_plata = f.in_dict();
        else
            op->scule_rest.push_back(f.in_dict());
    }
    lucrare::Material m;
    m.grosime = 60;
    return lucrare::genereaza_gravura(op, d.doc, d.din_nou(), m, std::nullopt);
}

// V-carving. The depth of the carved face at distance d inside the outline
// is start + min(d, rc) / tan_a. The V-bit's cone at every point of every
// move stays inside the outline (its radius at the face, (-z - start) tan_a,
// is at most d) and no deeper than the flat bottom; a flat end mill's disk
// never cuts below that face by more than the ridge the engine allows
// (CRESTA); and where the region keeps no flat bottom, the cones together
// reach every point of it.
// What a V-carving case gave the judge to look at.
struct VazutV {
    bool acoperire = false; // no flat bottom: the cones' cover was judged
    int freze = 0;          // end mills that cut
};

inline Verdict judeca_v(const CazV& c, const std::vector<lucrare::Rezultat>& rez,
                        VazutV* vazut = nullptr) {
    Verdict v;
    const Greseli gresit{v};
    const Contur k(c.inele);
    const double tan_a = c.tan_a(), rc = c.rc(), fund = rc / tan_a;
    // The centre lines are simplified within 0.01 mm in 3D, which the slope
    // turns into up to 0.01·√(1 + tan²) of cone radius.
    const double tol = 0.01 * std::sqrt(1 + tan_a * tan_a) + 0.01;
    constexpr double PAS = 0.05;
    struct Con {
        Punct2 p;
        double r;
    };
    std::vector<Con> conuri;
    for (const lucrare::Rezultat& r : rez) {
        const bool freza = r.parinte != nullptr;
        const double raza = freza ? r.op->scula.value("diametru", 0.0) / 2 : 0.0;
        if (freza && vazut) ++vazut->freze;
        const Reluare rel = reia(r.miscari, {0, 0, 100}, gresit);
        double rau = 0;
        std::size_t afara = 0, adanc = 0;
        Punct2 prim_rau, prim_adanc;
        for (const Taiere& t : rel.taieri) {
            if (std::min(t.z0, t.z1) < -fund - c.start - 1e-6 && adanc++ == 0)
                prim_adanc = t.z0 < t.z1 ? t.s.a : t.s.b;
            const double L = t.s.lungime();
            if (!freza)
                for (const auto& [q, f] : mostre_t(t.s, PAS))
                    if (const double rf = (-(t.z0 + (t.z1 - t.z0) * f) - c.start) * tan_a; rf > 0)
                        conuri.push_back({q, rf});
            // How far the cut stays from the face, the slack, changes along
            // the move by at most (1 + the cone's growth) a millimetre: a
            // point with room to spare vouches for its neighbours.
            const double panta = L > 1e-12 ? 1 + std::fabs(t.z1 - t.z0) * tan_a / L : 1;
            for (double s = 0;;) {
                const double f = L > 1e-12 ? std::min(s / L, 1.0) : 1.0;
                const Punct2 q = t.s.la(f);
                const double raza_fata = (-(t.z0 + (t.z1 - t.z0) * f) - c.start) * tan_a;
                const double d = k.distanta(q);
                const double in = k.inauntru(q) ? d : -d;
                // The disk's nearest point to the outline against the face,
                // less the ridge an end mill may cut into the slope.
                const double peste =
                    freza ? raza_fata - (in - raza) - CRESTA * tan_a : raza_fata - in;
                if (raza_fata > -1e-9 && peste > tol) {
                    if (afara++ == 0) prim_rau = q;
                    rau = std::max(rau, peste);
                }
                if (f >= 1.0) break;
                s += std::max(PAS, (tol - peste) / panta);
            }
        }
        const std::string cine =
            freza ? "the " + std::to_string(2 * raza) + " mm end mill" : std::string("the V-bit");
        if (afara) {
            std::ostringstream o;
            o << cine << " cuts past the carved face at " << afara << " points, up to " << rau
              << " mm, the first at " << pct(prim_rau);
            gresit(o.str());
        }
        if (adanc) {
            std::ostringstream o;
            o << cine << " goes below the flat bottom in " << adanc << " moves, the first at "
              << pct(prim_adanc);
            gresit(o.str());
        }
    }

    // Where no flat bottom is left the cones cover the region: the deepest
    // point found on a coarse grid, within its pitch, must stay short of the
    // reach; then every point of a finer grid the cones miss must lie outside
    // or within 0.05 mm of the outline.
    CutieB box;
    bg::envelope(k.poligon, box);
    const double w = box.max_corner().x() - box.min_corner().x(),
                 h = box.max_corner().y() - box.min_corner().y();
    const double rar = std::max(w, h) / 40;
    double d_max = 0;
    for (double x = box.min_corner().x() + rar / 2; x < box.max_corner().x(); x += rar)
        for (double y = box.min_corner().y() + rar / 2; y < box.max_corner().y(); y += rar)
            if (k.inauntru({x, y})) d_max = std::max(d_max, k.distanta({x, y}));
    if (d_max + rar >= rc) return v;
    if (vazut) vazut->acoperire = true;
    std::vector<std::pair<CutieB, std::size_t>> cutii;
    cutii.reserve(conuri.size());
    for (std::size_t i = 0; i < conuri.size(); ++i) {
        const Con& q = conuri[i];
        cutii.push_back({CutieB{{q.p.x - q.r, q.p.y - q.r}, {q.p.x + q.r, q.p.y + q.r}}, i});
    }
    const bgi::rtree<std::pair<CutieB, std::size_t>, bgi::quadratic<16>> arbore(cutii);
    const double pas = std::clamp(std::min(w, h) / 100, 0.1, 0.4);
    double lipsa = 0;
    Punct2 primul;
    for (double x = box.min_corner().x() + pas / 2; x < box.max_corner().x(); x += pas)
        for (double y = box.min_corner().y() + pas / 2; y < box.max_corner().y(); y += pas) {
            const Punct2 q{x, y};
            bool acoperit = false;
            for (auto it = arbore.qbegin(bgi::intersects(pb(q))); it != arbore.qend() && !acoperit;
                 ++it)
                acoperit = dist(q, conuri[it->second].p) <= conuri[it->second].r + 0.01;
            if (acoperit || !k.inauntru(q) || k.distanta(q) < 0.05) continue;
            if (lipsa == 0) primul = q;
            lipsa += pas * pas;
        }
    if (lipsa > 0) {
        std::ostringstream o;
        o << "with no flat bottom, the cones leave " << lipsa << " mm² uncut, first near "
          << pct(primul);
        gresit(o.str());
    }
    return v;
}

// ---- the relief's roughing and its allowance ----

struct CazRelief {
    std::vector<std::vector<Varfuri>> forme; // each shape's rings
    std::string nume;
    QString profil = QStringLiteral("rotund");
    double panta = 0, adancime = 5, freza = 6, adaos = 0.5, pas_z = 2, pas_lat = 0.4, rampa = 0,
           unghi = 0;
    bool climb = true;

    std::string text() const {
        std::ostringstream o;
        o.precision(17);
        o << "relief of " << nume << ", profile " << profil.toStdString() << " " << panta
          << ", depth " << adancime << ", roughing " << freza << " mm at " << pas_z << " down and "
          << pas_lat * 100 << " % across, allowance " << adaos << ", ramp " << rampa << ", angle "
          << unghi << (climb ? ", climb" : ", conventional") << ", shapes [";
        for (std::size_t i = 0; i < forme.size(); ++i) {
            o << (i ? ", " : "") << "[";
            scrie_inele(o, forme[i]);
            o << "]";
        }
        o << "]";
        return o.str();
    }
};

// One or two of the generator's regions, 10 to 30 mm across, side by side;
// a plate with holes twice that, or its gaps would let no roughing tool in.
template <class S> std::optional<CazRelief> genereaza_relief(S& z) {
    CazRelief c;
    const int n = 1 + z.i(2);
    double x_dupa = 0, mic = std::numeric_limits<double>::infinity();
    for (int k = 0; k < n; ++k) {
        const std::optional<Caz> r = jt::genereaza(z);
        if (!r) return std::nullopt;
        std::vector<Varfuri> inele = r->inele;
        constexpr double INF = std::numeric_limits<double>::infinity();
        double x0 = INF, y0 = INF, x1 = -INF, y1 = -INF;
        for (const Varfuri& v : inele)
            for (const Punct3& p : v) {
                x0 = std::min(x0, p.x), y0 = std::min(y0, p.y);
                x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
            }
        const double marime = z.u(10, 30) * (r->forma == "plate with close holes" ? 2 : 1);
        const double f = marime / std::max(x1 - x0, y1 - y0);
        const double x = k ? std::max(40.0, x_dupa + 10) : 0.0;
        x_dupa = x + (x1 - x0) * f;
        mic = std::min(mic, std::min(x1 - x0, y1 - y0) * f);
        for (Varfuri& v : inele)
            for (Punct3& p : v)
                p = {(p.x - x0) * f + x, (p.y - y0) * f, p.b};
        c.nume += (k ? ", " : "") + r->forma;
        c.forme.push_back(std::move(inele));
    }
    c.profil = relief::PROFILURI[z.i(static_cast<int>(relief::PROFILURI.size()))];
    c.panta = z.i(2) == 0 ? 0.0 : z.u(0.5, 8);
    c.adancime = z.u(1, 12);
    // A roughing tool that fits the shapes, an allowance that leaves it some depth.
    c.freza = z.u(2, std::clamp(mic / 3, 2.0, 10.0));
    c.adaos = z.i(4) == 0 ? 0.0 : z.u(0.05, std::min(1.5, 0.3 * c.adancime));
    c.pas_z = z.u(0.5, 6);
    c.pas_lat = z.u(0.2, 0.5);
    c.rampa = z.i(3) == 0 ? z.u(1, 20) : 0.0;
    c.unghi = z.u(0, 180);
    c.climb = z.i(2) == 0;
    return c;
}

struct RulareRelief {
    std::vector<lucrare::Rezultat> rez;
    std::optional<relief::Grila> grila;
};

// The relief operation as the job makes it, a flat end mill roughing before
// a ball nose, and the height grid the job computes for it.
inline RulareRelief ruleaza_relief(const CazRelief& c) {
    cam_test::Desen d;
    QStringList nume;
    for (std::size_t i = 0; i < c.forme.size(); ++i)
        nume += deseneaza(d, c.forme[i], QStringLiteral("F%1_").arg(i + 1));
    // A coarse finishing: only the roughing is judged.
    auto op = cam_test::operatie("relief", nume, c.adancime, cam_test::scula(6, 1, "sferica"));
    op->pas_fin = 50;
    op->profil_relief = c.profil;
    op->panta = c.panta;
    op->adaos = c.adaos;
    op->rampa = c.rampa;
    op->unghi = c.unghi;
    op->climb = c.climb;
    scule::Scula f = cam_test::scula(c.freza, 2);
    f.pas_z = c.pas_z;
    f.pas_lateral = c.pas_lat * 100;
    op->scula_plata = f.in_dict();
    lucrare::Material m;
    m.grosime = 60;
    const calcul::Calcul& calc = d.din_nou();
    return {lucrare::genereaza_relief(op, d.doc, calc, m, std::nullopt),
            lucrare::grila_relief(*op, d.doc, calc)};
}

// The roughing leaves its allowance on the relief: wherever the flat end
// mill stands at depth z, no point of the height grid under its disk lies
// above z less the allowance. The roughing works on block maxima of the grid
// whose regions are simplified by 0.3 of a block: the disk is judged that
// much, and half a cell's diagonal, inside its rim.
inline Verdict judeca_relief(const CazRelief& c, const RulareRelief& rul) {
    Verdict v;
    const Greseli gresit{v};
    if (!rul.grila || rul.rez.size() != 2) {
        if (rul.grila) gresit(std::to_string(rul.rez.size()) + " results, not 2");
        return v;
    }
    const relief::Grila& g = *rul.grila;
    const int ny = g.z.ny(), nx = g.z.nx();
    const double m = std::max(
        1.0, std::ceil(std::sqrt(static_cast<double>(ny) * nx / relief::MAX_CELULE_DEGROSARE)));
    const double raza = c.freza / 2;
    const double r_in =
        raza - 0.3 * g.pas * m - g.pas * std::sqrt(0.5) - std::max(0.01, raza / 100);
    const Reluare rel = reia(rul.rez[0].miscari, {0, 0, 100}, gresit);
    double rau = 0;
    std::size_t n_rau = 0;
    Punct2 primul;
    for (const Taiere& t : rel.taieri)
        for (const auto& [q, f] : mostre_t(t.s, std::max(0.1, g.pas))) {
            const double z = t.z0 + (t.z1 - t.z0) * f;
            const int i0 = std::max(0, static_cast<int>(std::floor((q.x - r_in - g.x0) / g.pas)));
            const int i1 = std::min(nx - 1, static_cast<int>((q.x + r_in - g.x0) / g.pas));
            const int j0 = std::max(0, static_cast<int>(std::floor((q.y - r_in - g.y0) / g.pas)));
            const int j1 = std::min(ny - 1, static_cast<int>((q.y + r_in - g.y0) / g.pas));
            double sus = -std::numeric_limits<double>::infinity();
            for (int j = j0; j <= j1; ++j)
                for (int i = i0; i <= i1; ++i) {
                    const Punct2 centru{g.x0 + (i + 0.5) * g.pas, g.y0 + (j + 0.5) * g.pas};
                    if (dist(centru, q) > r_in) continue;
                    const float h = g.z(j, i);
                    sus = std::max(sus, std::isnan(h) ? 0.0 : static_cast<double>(h));
                }
            // Beyond the grid the stock is untouched.
            if (q.x - r_in < g.x0 || q.x + r_in > g.x0 + nx * g.pas || q.y - r_in < g.y0 ||
                q.y + r_in > g.y0 + ny * g.pas)
                sus = std::max(sus, 0.0);
            const double peste = sus + c.adaos - z;
            if (peste > 1e-5) {
                if (n_rau++ == 0) primul = q;
                rau = std::max(rau, peste);
            }
        }
    if (n_rau) {
        std::ostringstream o;
        o << "the roughing cuts into its allowance at " << n_rau << " points, up to " << rau
          << " mm, the first at " << pct(primul);
        gresit(o.str());
    }
    return v;
}

} // namespace judecator_taieri
