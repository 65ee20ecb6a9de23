/*
 * Bends outlines by mapping a box into a frame of four curved sides. Public functions take the
 * mode as text, check it together with the node list in verificat, then work on the enum through
 * punct, which evaluates one side, and mapat, which blends the four. The node functions edit
 * copies of the list and keep middle nodes and handles consistent with their corners. deformeaza
 * ties it together: it counts the points first, then cuts each outline into short pieces, maps
 * them and simplifies the result. No state is kept between calls apart from the table of modes.
 */
#include "anvelopa/anvelopa.h"

#include "geometrie/geometrie.h"
#include "geometrie/geos.h"
#include "limbi/limbi.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace anvelopa {

namespace {

// The mode read once per call: the mapping evaluates four sides per point.
enum class Mod { drept, arc, dublu, liber };

// Unknown text falls through to drept. Callers that must refuse it go through verificat first;
// _t_nod and _forma do not, so they answer 0.5 and 0 for it.
Mod mod_din(const QString& mod) {
    if (mod == u"arc") return Mod::arc;
    if (mod == u"dublu") return Mod::dublu;
    if (mod == u"liber") return Mod::liber;
    return Mod::drept;
}

// This is where profil reaches 1, at 4 * 0.5 * 0.5 or sin(pi / 2), and that is why a bent side
// passes exactly through its middle node. The two functions must change together.
double t_nod(Mod m) {
    return m == Mod::dublu ? 0.25 : 0.5;
}

// Zero at both ends, so the corners stay put. The double arc is 1 at t = 0.25 and -1 at 0.75,
// which mirrors the bulge on the other half.
double profil(Mod m, double t) {
    switch (m) {
    case Mod::arc:
        return 4.0 * t * (1.0 - t);
    case Mod::dublu:
        return std::sin(2.0 * std::numbers::pi * t);
    default:
        return 0.0;
    }
}

Punct2 coarda(Punct2 a, Punct2 b, double t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}

Punct2 bezier(Punct2 p0, Punct2 c1, Punct2 c2, Punct2 p3, double t) {
    const double u = 1.0 - t;
    const double k0 = u * u * u, k1 = 3.0 * u * u * t, k2 = 3.0 * u * t * t, k3 = t * t * t;
    return {k0 * p0.x + k1 * c1.x + k2 * c2.x + k3 * p3.x,
            k0 * p0.y + k1 * c1.y + k2 * c2.y + k3 * p3.y};
}

// Side k of LATURI at t.
Punct2 punct(Mod m, const Noduri& n, int k, double t) {
    const Latura& l = LATURI[static_cast<size_t>(k)];
    const Punct2 A = n[static_cast<size_t>(l[0])];
    const Punct2 M = n[static_cast<size_t>(l[1])];
    const Punct2 B = n[static_cast<size_t>(l[2])];
    switch (m) {
    case Mod::liber: {
        // Each side owns four handles after the eight nodes, so side 2 starts at 16.
        const size_t h = static_cast<size_t>(8 + 4 * k);
        // Each half of t is stretched to 0..1 for its own piece: t = 0.75 is the middle of the
        // second one. Both pieces meet in M at 0.5, and values outside 0..1 extend the nearer
        // piece.
        if (t <= 0.5) return bezier(A, n[h], n[h + 1], M, 2.0 * t);
        return bezier(M, n[h + 2], n[h + 3], B, 2.0 * t - 1.0);
    }
    case Mod::drept:
        // M is ignored here, so moving a middle node does not bend a straight side.
        return coarda(A, B, t);
    default: {
        const Punct2 c = coarda(A, B, t_nod(m));
        // The offset of M from the chord is scaled by the profile. For an arc from (0, 0) to (100,
        // 0) with M at (50, 20), t = 0.25 gives f = 0.75 and the point (25, 15).
        const Punct2 d{M.x - c.x, M.y - c.y};
        const Punct2 p = coarda(A, B, t);
        const double f = profil(m, t);
        return {p.x + d.x * f, p.y + d.y * f};
    }
    }
}

Punct2 mapat(Mod m, const Noduri& n, const Cutie& cutie, double x, double y) {
    const auto [st, jos, dr, sus] = cutie;
    // A box without width or height, such as that of a straight line, would divide by zero; with 1
    // its points get u or v = 0.
    const double W = dr - st == 0.0 ? 1.0 : dr - st;
    const double H = sus - jos == 0.0 ? 1.0 : sus - jos;
    const double u = (x - st) / W;
    const double v = (y - jos) / H;
    const Punct2 bt = punct(m, n, 0, u);
    const Punct2 tp = punct(m, n, 2, u);
    const Punct2 lf = punct(m, n, 3, v);
    const Punct2 rt = punct(m, n, 1, v);
    const Punct2 k0 = n[0], k2 = n[2], k4 = n[4], k6 = n[6];
    // Blending bottom with top and left with right counts each corner twice, so the bilinear
    // corner part is subtracted once. At u = v = 0 the sum is k0 + k0 - k0. The weight c belongs
    // to k6, top-left, and d to k4, top-right.
    const double a = (1 - u) * (1 - v), b = u * (1 - v), c = (1 - u) * v, d = u * v;
    return {(1 - v) * bt.x + v * tp.x + (1 - u) * lf.x + u * rt.x -
                (a * k0.x + b * k2.x + c * k6.x + d * k4.x),
            (1 - v) * bt.y + v * tp.y + (1 - u) * lf.y + u * rt.y -
                (a * k0.y + b * k2.y + c * k6.y + d * k4.y)};
}

// Compares the whole triple, so a side written from its other end is refused too.
int numar_latura(const Latura& l) {
    for (size_t k = 0; k < LATURI.size(); ++k)
        if (LATURI[k] == l) return static_cast<int>(k);
    throw geometrie::EroareCheie(QStringLiteral("(%1, %2, %3)").arg(l[0]).arg(l[1]).arg(l[2]));
}

// Everything below reads the list by index: a wrong mode or length stops here.
Mod verificat(const QString& mod, const Noduri& n) {
    // The mode has to be checked before the length, because numar_noduri answers 8 for any unknown
    // text.
    if (!MODURI().contine(mod)) throw geometrie::EroareCheie(mod);
    if (static_cast<int>(n.size()) != numar_noduri(mod))
        throw geometrie::EroareCheie(QString::number(n.size()));
    return mod_din(mod);
}

// The upper bound is excluded: 8 and 24 accept 8 to 23.
void index_verificat(int i, int de_la, int pana_la) {
    if (i < de_la || i >= pana_la) throw geometrie::EroareCheie(QString::number(i));
}

// Indexes without a bounds check, so callers verify the list and the index beforehand.
Punct2& la(Noduri& n, int i) {
    return n[static_cast<size_t>(i)];
}
Punct2 la(const Noduri& n, int i) {
    return n[static_cast<size_t>(i)];
}

// Needs n of at least 1, since n is the divisor; the last point is at exactly t = 1.
std::vector<Punct2> puncte_latura(Mod m, const Noduri& noduri, int k, int n) {
    std::vector<Punct2> r;
    r.reserve(static_cast<size_t>(n) + 1);
    for (int p = 0; p <= n; ++p)
        r.push_back(punct(m, noduri, k, static_cast<double>(p) / n));
    return r;
}

// How many points the densification of the rings gives, or more than
// MAX_PUNCTE as soon as that is certain.
size_t numar_densificat(const std::vector<Inel>& inele, double pas) {
    size_t total = 0;
    for (const Inel& inel : inele) {
        const size_t n = inel.puncte.size();
        // The original points are counted here, and the loop adds just the cuts between them.
        total += n;
        if (n < 2) continue;
        const size_t segmente = inel.inchis ? n : n - 1;
        for (size_t i = 0; i < segmente; ++i) {
            const Punct2 a = inel.puncte[i], b = inel.puncte[(i + 1) % n];
            const double q = std::ceil(std::hypot(b.x - a.x, b.y - a.y) / pas);
            // Infinite or NaN lengths count as too many.
            if (!(q <= static_cast<double>(MAX_PUNCTE))) return MAX_PUNCTE + 1;
            // A segment of length 10 with a step of 3 gives q = 4 pieces, so 3 new points. The
            // limit test above comes first because converting an infinite or NaN q to an integer
            // is undefined.
            if (q > 1) total += static_cast<size_t>(q) - 1;
            if (total > MAX_PUNCTE) return total;
        }
    }
    return total;
}

} // namespace

const DictOrdonat<QString, QString>& MODURI() {
    static const DictOrdonat<QString, QString> t{
        {QStringLiteral("drept"), limbi::tr("Straight line")},
        {QStringLiteral("arc"), limbi::tr("Single arc")},
        {QStringLiteral("dublu"), limbi::tr("Double arc")},
        {QStringLiteral("liber"), limbi::tr("Free (Bezier)")}};
    return t;
}

int numar_noduri(const QString& mod) {
    return mod == u"liber" ? 24 : 8;
}

double _t_nod(const QString& mod) {
    return t_nod(mod_din(mod));
}

double _forma(const QString& mod, double t) {
    return profil(mod_din(mod), t);
}

Punct2 pozitie_nod_mijloc(const QString& mod, Punct2 a, Punct2 b, Punct2 d) {
    const Punct2 c = coarda(a, b, _t_nod(mod));
    return {c.x + d.x, c.y + d.y};
}

Punct2 deplasare(const QString& mod, Punct2 a, Punct2 b, Punct2 nod) {
    const Punct2 c = coarda(a, b, _t_nod(mod));
    return {nod.x - c.x, nod.y - c.y};
}

Punct2 _bezier(Punct2 p0, Punct2 c1, Punct2 c2, Punct2 p3, double t) {
    return bezier(p0, c1, c2, p3, t);
}

Punct2 punct_latura(const QString& mod, const Noduri& noduri, const Latura& latura, double t) {
    return punct(verificat(mod, noduri), noduri, numar_latura(latura), t);
}

Punct2 mapeaza(const QString& mod, const Noduri& noduri, const Cutie& cutie, double x, double y) {
    return mapat(verificat(mod, noduri), noduri, cutie, x, y);
}

std::vector<Punct2> latura_puncte(const QString& mod, const Noduri& noduri, const Latura& latura,
                                  int n) {
    if (n < 1) throw geometrie::EroareCheie(QString::number(n));
    return puncte_latura(verificat(mod, noduri), noduri, numar_latura(latura), n);
}

std::vector<Punct2> contur(const QString& mod, const Noduri& noduri) {
    const Mod m = verificat(mod, noduri);
    const int n = PUNCTE_LATURA;
    std::vector<Punct2> r = puncte_latura(m, noduri, 0, n);
    r.reserve(4 * static_cast<size_t>(n) + 1);
    const std::vector<Punct2> dreapta = puncte_latura(m, noduri, 1, n);
    // The first point is skipped because the previous side ended in the same corner. That leaves
    // 401 + 3 * 400 = 1601 points.
    r.insert(r.end(), dreapta.begin() + 1, dreapta.end());
    // Top and left run the other way round the frame.
    const std::vector<Punct2> sus = puncte_latura(m, noduri, 2, n);
    // Reversed, the side starts at the corner just reached, so rbegin() + 1 drops the repeated
    // point.
    r.insert(r.end(), sus.rbegin() + 1, sus.rend());
    const std::vector<Punct2> stanga = puncte_latura(m, noduri, 3, n);
    r.insert(r.end(), stanga.rbegin() + 1, stanga.rend());
    return r;
}

Noduri _cu_mijloace(const Noduri& noduri) {
    // A longer list is accepted as well; its handles are copied unchanged.
    if (noduri.size() < 8) throw geometrie::EroareCheie(QString::number(noduri.size()));
    Noduri r = noduri;
    for (const Latura& l : LATURI) {
        const Punct2 a = la(r, l[0]), b = la(r, l[2]);
        la(r, l[1]) = {(a.x + b.x) / 2, (a.y + b.y) / 2};
    }
    return r;
}

Noduri noduri_initiale(const Cutie& cutie, const QString& mod) {
    const auto [st, jos, dr, sus] = cutie;
    // The empty entries are middle nodes, which _cu_mijloace fills in from the corners.
    const Noduri n = _cu_mijloace({{st, jos}, {}, {dr, jos}, {}, {dr, sus}, {}, {st, sus}, {}});
    // With its nodes on the chords the frame is a valid arc frame with no bulge, so schimba_mod
    // can derive each mode from it. In the free mode a bottom side from 0 to 60 gets its handles
    // at 10, 20, 40 and 50.
    return schimba_mod(n, QStringLiteral("arc"), mod);
}

Noduri schimba_mod(const Noduri& noduri, const QString& vechi, const QString& nou) {
    const Mod mv = verificat(vechi, noduri);
    // The new mode is checked by key alone, since the list still has the length of the old one.
    if (!MODURI().contine(nou)) throw geometrie::EroareCheie(nou);
    const Mod mn = mod_din(nou);
    if (mn == Mod::liber) return _spre_liber(noduri, vechi);
    Noduri r(noduri.begin(), noduri.begin() + 8);
    for (size_t k = 0; k < LATURI.size(); ++k) {
        const Latura& l = LATURI[k];
        const Punct2 a = la(noduri, l[0]), b = la(noduri, l[2]);
        Punct2& mijloc = la(r, l[1]);
        if (mv == Mod::liber) {
            // From the free mode the node is taken off the curve at the parameter where the new
            // profile peaks, 0.25 for a double arc. The new side then passes through that point of
            // the old one.
            mijloc = mn == Mod::drept ? Punct2{(a.x + b.x) / 2, (a.y + b.y) / 2}
                                      : punct(mv, noduri, static_cast<int>(k), t_nod(mn));
        } else {
            // The offset is carried over, not the position: on a chord from (0, 0) to (100, 0) an
            // arc node at (50, 20) becomes (25, 20) for a double arc. Leaving drept starts from no
            // offset, so a bulge does not survive a detour through straight sides.
            const Punct2 d = mv == Mod::drept ? Punct2{0.0, 0.0} : deplasare(vechi, a, b, mijloc);
            mijloc = pozitie_nod_mijloc(nou, a, b, d);
        }
    }
    return r;
}

Noduri _spre_liber(const Noduri& noduri, const QString& vechi) {
    const Mod m = verificat(vechi, noduri);
    Noduri r(noduri.begin(), noduri.begin() + 8);
    r.resize(24);
    for (size_t k = 0; k < LATURI.size(); ++k) {
        const int latura = static_cast<int>(k);
        // The free mode joins its pieces at t = 0.5, so a double arc's node moves from the quarter
        // point to where the side crosses its chord.
        la(r, LATURI[k][1]) = punct(m, noduri, latura, 0.5);
        for (int h = 0; h < 2; ++h) {
            const double t0 = 0.5 * h;
            Punct2 q[4];
            for (int s = 0; s < 4; ++s)
                q[s] = punct(m, noduri, latura, t0 + 0.5 * (s / 3.0));
            // The cubic through q0..q3 at its parameters 0, 1/3, 2/3 and 1.
            const Punct2 c1{(-5 * q[0].x + 18 * q[1].x - 9 * q[2].x + 2 * q[3].x) / 6,
                            (-5 * q[0].y + 18 * q[1].y - 9 * q[2].y + 2 * q[3].y) / 6};
            const Punct2 c2{(2 * q[0].x - 9 * q[1].x + 18 * q[2].x - 5 * q[3].x) / 6,
                            (2 * q[0].y - 9 * q[1].y + 18 * q[2].y - 5 * q[3].y) / 6};
            // Two handles per half: the second half of side 2 writes 18 and 19.
            const int i = 8 + 4 * latura + 2 * h;
            la(r, i) = c1;
            la(r, i + 1) = c2;
        }
    }
    return r;
}

int nod_maner(int i) {
    index_verificat(i, 8, 24);
    const int k = (i - 8) / 4, h = (i - 8) % 4;
    const Latura& l = LATURI[static_cast<size_t>(k)];
    // The outer two handles of a side belong to its corners and the inner two to its middle node:
    // 13 is the second handle of side 1, so node 3.
    return h == 0 ? l[0] : h == 3 ? l[2] : l[1];
}

// A middle node finds both handles on its own side, a corner one on each adjoining side: corner 0
// gives 8 and 20.
std::array<int, 2> manere_nod(int n) {
    index_verificat(n, 0, 8);
    std::array<int, 2> r{};
    size_t gasite = 0;
    for (int i = 8; i < 24 && gasite < 2; ++i)
        if (nod_maner(i) == n) r[gasite++] = i;
    return r;
}

Noduri muta_colt(const QString& mod, const Noduri& noduri, int i, double x, double y) {
    const Mod m = verificat(mod, noduri);
    // muta_nod sends corners back here only in the other modes, so the two functions do not call
    // each other endlessly.
    if (m == Mod::liber) return muta_nod(mod, noduri, i, x, y);
    index_verificat(i, 0, 8);
    if (i % 2) throw geometrie::EroareCheie(QString::number(i));
    Noduri r = noduri;
    struct Dep {
        Latura l;
        Punct2 d;
    };
    // The offsets are measured on the old list before the corner moves; taken afterwards, they
    // would refer to the new chord and the bulge would change. With corners (0, 0) and (100, 0)
    // and an arc node at (50, 20), moving the second corner to (100, 40) puts the node at (50,
    // 40).
    std::vector<Dep> laturi;
    for (const Latura& l : LATURI)
        if (l[0] == i || l[2] == i)
            laturi.push_back({l, deplasare(mod, la(noduri, l[0]), la(noduri, l[2]), la(noduri, l[1]))});
    la(r, i) = {x, y};
    for (const Dep& d : laturi)
        la(r, d.l[1]) = pozitie_nod_mijloc(mod, la(r, d.l[0]), la(r, d.l[2]), d.d);
    return r;
}

Noduri muta_nod(const QString& mod, const Noduri& noduri, int i, double x, double y) {
    const Mod m = verificat(mod, noduri);
    index_verificat(i, 0, static_cast<int>(noduri.size()));
    if (m != Mod::liber) {
        if (i % 2 == 0) return muta_colt(mod, noduri, i, x, y);
        Noduri r = noduri;
        la(r, i) = {x, y};
        return r;
    }
    Noduri r = noduri;
    const Punct2 vechi = la(noduri, i);
    const double dx = x - vechi.x, dy = y - vechi.y;
    la(r, i) = {x, y};
    if (i < 8) {
        // Both handles shift by the same amount as the node, so the tangents there keep direction
        // and length.
        for (const int h : manere_nod(i))
            la(r, h) = {la(noduri, h).x + dx, la(noduri, h).y + dy};
        return r;
    }
    const int nod = nod_maner(i);
    // A corner may form a cusp; a middle node stays smooth.
    if (nod % 2 == 0) return r;
    const std::array<int, 2> manere = manere_nod(nod);
    const int alt = manere[0] == i ? manere[1] : manere[0];
    const Punct2 c = la(noduri, nod), o = la(noduri, alt);
    const double vx = x - c.x, vy = y - c.y;
    const double v = std::hypot(vx, vy);
    // The opposite handle is turned to point away from the dragged one and keeps its own length L:
    // around (0, 0), dragging to (3, 4) with L = 10 puts it at (-6, -8). A handle lying on its
    // node has no direction, so the other one is left alone.
    if (v > 1e-12) {
        const double L = std::hypot(o.x - c.x, o.y - c.y);
        la(r, alt) = {c.x - vx * L / v, c.y - vy * L / v};
    }
    return r;
}

std::vector<Punct2> _densifica(const std::vector<Punct2>& pts, bool inchis, double pas) {
    const size_t n = pts.size();
    if (n < 2) return pts;
    std::vector<Punct2> r;
    r.reserve(n);
    const size_t segmente = inchis ? n : n - 1;
    for (size_t i = 0; i < segmente; ++i) {
        const Punct2 a = pts[i];
        const Punct2 b = pts[(i + 1) % n];
        // At least one piece per segment, so coincident points still contribute their start point.
        const double q = std::max(1.0, std::ceil(std::hypot(b.x - a.x, b.y - a.y) / pas));
        const auto parti = static_cast<size_t>(q);
        for (size_t j = 0; j < parti; ++j) {
            const double k = static_cast<double>(j);
            // Each segment adds its start and inner points but not its end, which the next segment
            // brings. A closed chain therefore does not repeat its first point, and an open one
            // needs the last point added after the loop.
            r.push_back({a.x + (b.x - a.x) * k / q, a.y + (b.y - a.y) * k / q});
        }
    }
    if (!inchis) r.push_back(pts.back());
    return r;
}

std::vector<Inel> deformeaza(const std::vector<Inel>& inele, const QString& mod,
                             const Noduri& noduri, const Cutie& cutie) {
    const Mod m = verificat(mod, noduri);
    const auto [st, jos, dr, sus] = cutie;
    // Mapping moves points and cannot bend the line between two of them, so the outline is cut
    // finely first: a box 300 wide gives steps of 1. The floor of 1e-06 keeps the step above zero
    // for a box without extent.
    const double pas = std::max({dr - st, sus - jos, 1e-06}) / 300.0;
    // Counted before anything is allocated, and for all rings together, so a refused call returns
    // no partial result.
    if (numar_densificat(inele, pas) > MAX_PUNCTE)
        throw EroarePrea(limbi::tr(
            "The shapes are far larger than the envelope's box: distorting them would make more "
            "than {n} points. Open the envelope again on them.",
            {{QStringLiteral("n"), QString::number(MAX_PUNCTE)}}));
    std::vector<Inel> r;
    r.reserve(inele.size());
    for (const Inel& inel : inele) {
        std::vector<Punct2> pts = _densifica(inel.puncte, inel.inchis, pas);
        for (Punct2& p : pts)
            p = mapat(m, noduri, cutie, p.x, p.y);
        // Shorter chains are mapped but not simplified.
        if (pts.size() >= 3) {
            const geos::Geometrie g = inel.inchis ? geos::inel_liniar(pts) : geos::linie(pts);
            const geos::Geometrie s = geos::simplifica(g.get(), TOL_SIMPLIFICARE);
            // A collapsed ring comes back as whatever GEOS made of it.
            const QList<Punct2> c = geos::coordonate(s.get());
            pts.assign(c.cbegin(), c.cend());
            // A linear ring repeats its first point at the end, while Inel marks closure with its
            // flag, so the duplicate is removed again.
            if (inel.inchis && pts.size() > 1 &&
                std::hypot(pts.back().x - pts.front().x, pts.back().y - pts.front().y) < 1e-09)
                pts.pop_back();
        }
        r.push_back({std::move(pts), inel.inchis});
    }
    return r;
}

} // namespace anvelopa
