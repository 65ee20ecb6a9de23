// One evaluated shape copy as DXF entities: exact rectangles, lines, circles
// and arcs; ellipses and Bezier runs as fitted arcs or as exact ELLIPSE and
// SPLINE entities by the curve settings; dimensions with their graphics.

#include "calcul/calcul.h"
#include "limbi/limbi.h"
#include "schimb/dxf_io.h"

#include <algorithm>

#include <cmath>
#include <numbers>

namespace dxf_io {

namespace {

constexpr double PI = std::numbers::pi;

double v_(const ValoriEvaluate& v, const char* k, double implicit = 0.0) {
    return geometrie::camp(v, QString::fromLatin1(k), implicit);
}

// Colour and thickness are filled in only when the shape has them, so otherwise the defaults of
// Atribute stand. The three colour channels are packed with red highest: 255, 128, 0 becomes
// 0xff8000.
Atribute atribute(const model::Forma& f) {
    Atribute a;
    a.layer = f.layer;
    if (f.culoare && !f.culoare->isEmpty()) {
        const auto [r, g, b] = _rgb(*f.culoare);
        a.culoare = static_cast<uint32_t>(r * 65536 + g * 256 + b);
    }
    // A thickness of 0 counts as none set, just like a missing one.
    if (f.grosime && *f.grosime != 0) a.grosime = _grosime(*f.grosime);
    return a;
}

// Works on a copy, so the caller's list stays as it was. Bulges need no change, since moving an
// outline does not bend its arcs.
geometrie::Varfuri mutate(const geometrie::Varfuri& vf, double dx, double dy) {
    geometrie::Varfuri r = vf;
    for (Punct3& p : r) {
        p.x += dx;
        p.y += dy;
    }
    return r;
}

// The decimals of a dimension: its text read as a whole number, held within
// the 0 to 8 that DXF knows.
std::optional<int> zecimale(const QString& text) {
    // "12" gives 8 and "-3" gives 0, while "2.5" or an empty text gives nullopt. scrie_cota relies
    // on that difference: a clamped number is a choice of decimals, nullopt means none was made.
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    if (!ok) return std::nullopt;
    return std::clamp(n, 0, 8);
}

// The angles of an arc as the drawing draws it, for readers that reduce
// them: a start that whole turns no longer change is taken below a turn, an
// end within one turn after it, and a sweep of a turn or more (which the
// outline draws whole) as exactly one turn from the start.
struct UnghiuriDxf {
    double a1, a2;
    bool intreg;
};
// The flag `intreg` lets the ellipse branch of _scrie_forma recognise a whole turn without
// comparing rounded angles again.
UnghiuriDxf unghiuri_dxf(double a1, double a2) {
    const geometrie::UnghiuriArc u = geometrie::unghiuri_mici(a1, a2);
    if (geometrie::peste(u.a1, u.a2, 360.0) - u.a1 >= 360.0) return {u.a1, u.a1 + 360.0, true};
    return {u.a1, u.a2, false};
}

Punct2 plus(Punct2 a, Punct2 b) {
    return {a.x + b.x, a.y + b.y};
}

// An arrow of length l with its tip at `varf`, pointing along (ux, uy).
std::array<Punct2, 3> sageata(Punct2 varf, double ux, double uy, double l) {
    // Half the width of the base, so the arrow is a third as wide as it is long. (ux, uy) must
    // have length 1 or both sizes scale with it. With the tip at (0, 0), direction (1, 0) and l =
    // 6, the base corners are (-6, 1) and (-6, -1).
    const double w = l / 6;
    const Punct2 baza{varf.x - ux * l, varf.y - uy * l};
    return {varf, Punct2{baza.x - uy * w, baza.y + ux * w}, Punct2{baza.x + uy * w, baza.y - ux * w}};
}

void scrie_cota(DesenDxf& msp, const model::Forma& f, const ValoriEvaluate& v, double dx,
                double dy, const Atribute& a) {
    const geometrie::CotaGeometrie g = geometrie::cota_geometrie(v);
    const Punct2 o{dx, dy};
    const double ht = v_(v, "ht", 10.0);
    DesenDxf::Stil s;
    s.dimtxt = ht;
    s.dimasz = ht * 0.7;
    s.dimexe = ht * 0.3;
    s.dimexo = 0;
    s.dimgap = ht * 0.2;
    const std::optional<int> zec = zecimale(f.text);
    s.dimdec = zec.value_or(2);
    // Without a chosen number of decimals, two are allowed and DIMZIN 8 drops trailing zeros. A
    // chosen number keeps its zeros.
    if (!zec) s.dimzin = 8;
    s.dimadec = s.dimdec;

    DesenDxf::Cota c;
    c.p1 = plus(g.p1, o);
    c.p2 = plus(g.p2, o);
    c.valoare = g.val;
    c.text = calcul::text_cota(f, v);
    c.unghi_text = g.ung;
    const double l = s.dimasz;
    if (f.orient == u"u" && g.varf) {
        // DXF dimension type 5 is the angular one given by three points: the vertex and one point
        // on each leg.
        c.fel = 5;
        c.c = plus(*g.varf, o);
        c.baza = plus(*g.mid, o);
        const double r = std::hypot(g.mid->x - g.varf->x, g.mid->y - g.varf->y);
        const Punct2 q1 = plus(g.q1, o), q2 = plus(g.q2, o);
        // atan2 gives degrees between -180 and 180, so a1 may well exceed a2, as with 170 and
        // -170. They are stored in that order, not sorted.
        const double a1 = std::atan2(q1.y - c.c.y, q1.x - c.c.x) * 180 / PI;
        const double a2 = std::atan2(q2.y - c.c.y, q2.x - c.c.x) * 180 / PI;
        c.arc = std::array<double, 5>{c.c.x, c.c.y, r, a1, a2};
        // Extension lines from the legs out to the arc.
        for (const auto& [p, q] : {std::pair{c.p1, q1}, std::pair{c.p2, q2}}) {
            const double d = std::hypot(q.x - c.c.x, q.y - c.c.y), dp = std::hypot(p.x - c.c.x, p.y - c.c.y);
            // A leg that already reaches the arc needs no extension. With the measured point 30
            // from the vertex, the arc at 50 and ht = 10, the line runs from 30 to 53.
            if (d > dp + 1e-9 && d > 0) {
                const double ux = (q.x - c.c.x) / d, uy = (q.y - c.c.y) / d;
                c.linii.push_back({p, Punct2{q.x + ux * s.dimexe, q.y + uy * s.dimexe}});
            }
        }
        if (g.t1 && g.t2) {
            // sageata puts the base behind the tip, so negating the direction lays the arrow's
            // body along +t1 from q1, and along +t2 from q2 below.
            c.sageti.push_back(sageata(q1, -g.t1->x, -g.t1->y, l));
            c.sageti.push_back(sageata(q2, -g.t2->x, -g.t2->y, l));
        }
        const Punct2 m = plus(*g.mid, o);
        c.loc_text = {m.x + g.n.x * (s.dimgap + ht / 2), m.y + g.n.y * (s.dimgap + ht / 2)};
    } else {
        const Punct2 q1 = plus(g.q1, o), q2 = plus(g.q2, o);
        c.baza = {(q1.x + q2.x) / 2, (q1.y + q2.y) / 2};
        // Type 1 is the aligned dimension, which takes its direction from its points. Type 0 is
        // the rotated one and needs its angle: 0 for "h", otherwise 90.
        if (f.orient == u"a") {
            c.fel = 1;
        } else {
            c.fel = 0;
            c.unghi = f.orient == u"h" ? 0.0 : 90.0;
        }
        // Needs c.p1 and c.p2 already moved into place, because the extension lines start from
        // them.
        _grafica_liniara(c, q1, q2, g.n, s);
    }
    msp.cota(c, s, a);
}

} // namespace

// Reads c.p1 and c.p2, appends to c.linii and c.sageti, and overwrites c.loc_text. All points must
// share the same offset, and n must have length 1 for the text distance to hold.
void _grafica_liniara(DesenDxf::Cota& c, Punct2 q1, Punct2 q2, Punct2 n, const DesenDxf::Stil& s) {
    // Extension lines from the measured points past the dimension line.
    for (const auto& [p, q] : {std::pair{c.p1, q1}, std::pair{c.p2, q2}}) {
        const double d = std::hypot(q.x - p.x, q.y - p.y);
        // A measured point lying on the dimension line gives no direction to divide by, and needs
        // no extension line.
        if (d > 1e-9) {
            const double ux = (q.x - p.x) / d, uy = (q.y - p.y) / d;
            c.linii.push_back({Punct2{p.x + ux * s.dimexo, p.y + uy * s.dimexo},
                               Punct2{q.x + ux * s.dimexe, q.y + uy * s.dimexe}});
        }
    }
    c.linii.push_back({q1, q2});
    const double d = std::hypot(q2.x - q1.x, q2.y - q1.y);
    // Both arrows point outwards, away from each other, with their tips on the ends. When the ends
    // coincide there is no direction, so the arrows are left out, though the line above is still
    // added.
    if (d > 1e-9) {
        const double ux = (q2.x - q1.x) / d, uy = (q2.y - q1.y) / d;
        c.sageti.push_back(sageata(q1, -ux, -uy, s.dimasz));
        c.sageti.push_back(sageata(q2, ux, uy, s.dimasz));
    }
    const Punct2 m{(q1.x + q2.x) / 2, (q1.y + q2.y) / 2};
    // Half the text height plus the gap: with dimtxt = 10 and dimgap = 2 the point lies 7 from the
    // line's middle along n.
    c.loc_text = {m.x + n.x * (s.dimgap + s.dimtxt / 2), m.y + n.y * (s.dimgap + s.dimtxt / 2)};
}

void _contur(DesenDxf& msp, const geometrie::Varfuri& vf, bool inchis, double dx, double dy,
             const Atribute& a) {
    // Only an outline with a Bezier run becomes a SPLINE. One of straight lines and bulges goes on
    // below as a polyline, which holds both exactly.
    if (CURBE.mod == SPLINE && geometrie::are_bezier(vf)) {
        msp.spline(_bspline(vf, inchis, dx, dy), a);
        return;
    }
    const geometrie::Varfuri x = CURBE.mod == ARCE ? arce::in_arce(vf, inchis, CURBE.toleranta)
                                                   : geometrie::aplatizeaza_bezier(vf, inchis);
    // The offset is applied after the fitting here, while the spline path hands it to _bspline.
    // Each path must apply it once.
    msp.polilinie(mutate(x, dx, dy), inchis, a);
}

// Returns 1 when the shape was written and 0 when nothing was: a polyline of fewer than two
// vertices, or a type not handled here. The inner rings of a polyline do not add to the count.
int _scrie_forma(DesenDxf& msp, const model::Forma& f, const ValoriEvaluate& v,
                 const geometrie::Varfuri& puncte, double dx, double dy,
                 const calcul::Calcul* calc) {
    const Atribute a = atribute(f);
    if (f.tip == model::DREPTUNGHI) {
        msp.polilinie(mutate(geometrie::dreptunghi_varfuri(v), dx, dy), true, a);
        return 1;
    }
    if (f.tip == model::CERC || f.tip == model::ARC) {
        const geometrie::Raze rz = geometrie::raze(v);
        const Punct2 c{v_(v, "cx") + dx, v_(v, "cy") + dy};
        const bool e_cerc = f.tip == model::CERC;
        const UnghiuriDxf u =
            e_cerc ? UnghiuriDxf{0.0, 360.0, true} : unghiuri_dxf(v_(v, "a1"), v_(v, "a2"));
        const double a1 = u.a1, a2 = u.a2;
        const bool intreg = u.intreg;
        // Radii within 1e-9 of each other count as equal, so the shape stays a true CIRCLE or ARC
        // in each curve mode.
        const bool circular = std::fabs(rz.rx - rz.ry) < 1e-9;
        if (circular) {
            if (e_cerc)
                msp.cerc(c, rz.rx, a);
            else
                msp.arc(c, rz.rx, a1, a2, a);
            return 1;
        }
        // A ratio of 0 is no DXF ellipse: such a flat one goes as arcs and lines.
        const bool plata = std::min(rz.rx, rz.ry) <= 0;
        if (CURBE.mod == ARCE || plata) {
            const double tol = CURBE.toleranta;
            std::vector<Punct2> p = arce::elipsa_puncte(c.x, c.y, rz.rx, rz.ry, a1, a2, tol);
            // The last point of a whole turn repeats the first. A closed polyline draws that last
            // side itself, so keeping the point would add a side of no length. An arc is written
            // open and keeps it.
            if (e_cerc && !p.empty()) p.pop_back();
            geometrie::Varfuri vf;
            vf.reserve(p.size());
            for (const Punct2& q : p)
                vf.push_back({q.x, q.y, 0.0});
            msp.polilinie(arce::in_arce(vf, e_cerc, tol), e_cerc, a);
            return 1;
        }
        // DXF wants the longer half axis as a vector and a ratio of at most 1, with parameters
        // counted from that axis. For rx = 20 and ry = 50 the axis is (0, 50), the ratio 0.4, and
        // 90 degrees becomes parameter 0, hence the shift by a quarter turn.
        const bool orizontala = rz.rx >= rz.ry;
        const Punct2 axa = orizontala ? Punct2{rz.rx, 0} : Punct2{0, rz.ry};
        const double raport = orizontala ? rz.ry / rz.rx : rz.rx / rz.ry;
        const double decalaj = orizontala ? 0.0 : PI / 2;
        // A whole turn from 0: every reader takes equal ends of another
        // start as nothing drawn.
        const double t1 = intreg ? 0.0 : a1 * PI / 180 - decalaj;
        const double t2 = intreg ? 2 * PI : a2 * PI / 180 - decalaj;
        msp.elipsa(c, axa, raport, t1, t2, a);
        return 1;
    }
    if (f.tip == model::LINIE) {
        msp.linie({v_(v, "x1") + dx, v_(v, "y1") + dy}, {v_(v, "x2") + dx, v_(v, "y2") + dy}, a);
        return 1;
    }
    if (f.tip == model::POLILINIE) {
        const geometrie::Varfuri vf = geometrie::polilinie_varfuri(v, puncte, true);
        if (vf.size() < 2) return 0;
        _contur(msp, vf, f.inchisa, dx, dy, a);
        // Inner rings are separate closed outlines with the same attributes, even when the outer
        // one is open. They are looked up by the shape's name and need a calculation to have been
        // passed in.
        if (calc)
            if (const calcul::InelePtr inele = calc->inele.value(f.nume))
                for (const geometrie::Varfuri& inel : *inele)
                    _contur(msp, geometrie::polilinie_varfuri(v, inel, true), true, dx, dy, a);
        return 1;
    }
    if (f.tip == model::COTA) {
        scrie_cota(msp, f, v, dx, dy, a);
        return 1;
    }
    if (f.tip == model::TEXT) {
        msp.text(f.text, {v_(v, "x") + dx, v_(v, "y") + dy}, v_(v, "h"), v_(v, "a"),
                 geometrie::lat_text(v), a);
        return 1;
    }
    return 0;
}

// Turns each segment into cubic Bezier pieces, then chains them into one cubic B-spline. The
// offset enters through the lambda `p`, so the geometry before it is in the shape's own
// coordinates.
BSpline _bspline(const geometrie::Varfuri& vf, bool inchis, double dx, double dy) {
    std::vector<std::array<Punct2, 4>> bucati;
    auto p = [&](double x, double y) { return Punct2{x + dx, y + dy}; };
    for (const geometrie::Segment& s : geometrie::segmente(vf, inchis)) {
        const Punct3& p0 = vf[static_cast<size_t>(s.i)];
        const Punct3& p3 = vf[static_cast<size_t>(s.j)];
        if (!s.ctrl.empty()) {
            const auto [c1, c2] = geometrie::_controale(vf, s.ctrl, p0, p3);
            bucati.push_back({p(p0.x, p0.y), p(c1.x, c1.y), p(c2.x, c2.y), p(p3.x, p3.y)});
            continue;
        }
        const double coarda = std::hypot(p3.x - p0.x, p3.y - p0.y);
        if (std::fabs(p0.b) > 1e-12 && coarda >= 1e-12) {
            // A bulge is the tangent of a quarter of the arc's angle. A bulge of 0.4663 turns 100
            // degrees, which is cut into 7 pieces so that none exceeds 15 degrees and the cubic
            // stays very close to the circle.
            const double teta = 4 * std::atan(p0.b);
            const geometrie::ArcBulge arc = geometrie::_bulge_arc({p0.x, p0.y}, {p3.x, p3.y}, p0.b);
            const double a0 = std::atan2(p0.y - arc.cy, p0.x - arc.cx);
            const int n = std::max(1, static_cast<int>(std::ceil(std::fabs(teta) / (15 * PI / 180))));
            const double delta = teta / n;
            // Handle length of a cubic arc as a fraction of the radius. Its sign follows the
            // bulge, so on a clockwise arc the handles turn round with the direction of travel.
            const double k = 1.3333333333333333 * std::tan(delta / 4);
            const double r = arc.r;
            for (int m = 0; m < n; ++m) {
                const double t0 = a0 + m * delta, t1 = a0 + (m + 1) * delta;
                const Punct2 q0{arc.cx + r * std::cos(t0), arc.cy + r * std::sin(t0)};
                const Punct2 q3{arc.cx + r * std::cos(t1), arc.cy + r * std::sin(t1)};
                bucati.push_back({p(q0.x, q0.y), p(q0.x - k * r * std::sin(t0), q0.y + k * r * std::cos(t0)),
                                  p(q3.x + k * r * std::sin(t1), q3.y - k * r * std::cos(t1)),
                                  p(q3.x, q3.y)});
            }
            continue;
        }
        // A straight side as a cubic has its controls at the thirds: from 0 to 9 they lie at 3 and
        // 6. A bulge on a chord shorter than 1e-12 ends up here too.
        bucati.push_back({p(p0.x, p0.y), p((2 * p0.x + p3.x) / 3, (2 * p0.y + p3.y) / 3),
                          p((p0.x + 2 * p3.x) / 3, (p0.y + 2 * p3.y) / 3), p(p3.x, p3.y)});
    }
    // Must come before the assembly below, which reads bucati[0] unconditionally.
    if (bucati.empty())
        throw model::EroareFisier(limbi::tr("The file could not be written: {e}",
                                            {{"e", limbi::tr("a curve without segments")}}));
    BSpline b;
    const size_t m = bucati.size();
    // Four equal knots at each end make the curve start and end on its control points, and three
    // at each join keep the pieces independent. Two pieces give 0 0 0 0 1 1 1 2 2 2 2: 11 knots
    // for 7 controls, the controls plus 4 that a cubic needs.
    b.noduri.assign(4, 0.0);
    for (size_t i = 1; i < m; ++i)
        b.noduri.insert(b.noduri.end(), 3, static_cast<double>(i));
    b.noduri.insert(b.noduri.end(), 4, static_cast<double>(m));
    b.control.reserve(3 * m + 1);
    b.control.insert(b.control.end(), bucati[0].begin(), bucati[0].end());
    // Each later piece starts where the one before ended, so its first point is skipped. That
    // leaves 3m + 1 controls, matching the knots.
    for (size_t i = 1; i < m; ++i)
        b.control.insert(b.control.end(), bucati[i].begin() + 1, bucati[i].end());
    return b;
}

} // namespace dxf_io
