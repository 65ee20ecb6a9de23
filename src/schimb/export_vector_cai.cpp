// Painter paths in drawing millimetres: arcs as cubic pieces, bulge
// segments, whole vertex lists and text outlines.

#include "schimb/export_vector.h"

#include "text_curbe/text_curbe.h"

#include <QFont>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace export_vector {

// Builds geometry by appending to a path that already stands at the segment's start.
// _adauga_varfuri moves to the first vertex and passes each edge without control points to
// _arc_bulge, which finds the centre and signed sweep and hands them to _arc. _arc never moves to
// its own start, so a caller must have placed the path there first. Text takes a separate route,
// through a scaled glyph outline.
void _arc(QPainterPath& cale, double cx, double cy, double rx, double ry, double a1,
          double sweep) {
    if (!std::isfinite(sweep) || !std::isfinite(a1)) return;
    // The allowance keeps an exact multiple of a quarter turn from an extra piece.
    const double bucati = std::ceil(std::abs(sweep) / (std::numbers::pi / 2) - 1e-9);
    // At least one piece, even for a zero sweep, so the division below holds; a half turn gives 2.
    // The upper bound keeps the cast within int.
    const int n = static_cast<int>(std::clamp(bucati, 1.0, 1.0e6));
    const double d = sweep / n;
    const double k = 1.3333333333333333 * std::tan(d / 4);
    for (int i = 0; i < n; ++i) {
        const double t0 = a1 + i * d;
        const double t1 = a1 + (i + 1) * d;
        const double c0 = std::cos(t0), s0 = std::sin(t0);
        const double c1 = std::cos(t1), s1 = std::sin(t1);
        cale.cubicTo(cx + rx * (c0 - k * s0), cy + ry * (s0 + k * c0), cx + rx * (c1 + k * s1),
                     cy + ry * (s1 - k * c1), cx + rx * c1, cy + ry * s1);
    }
}

void _arc_bulge(QPainterPath& cale, const Punct3& p1, const Punct3& p2, double b) {
    const double x1 = p1.x, y1 = p1.y, x2 = p2.x, y2 = p2.y;
    const double c = std::hypot(x2 - x1, y2 - y1);
    // A zero bulge would divide by sin(0) below, and coincident ends by a zero chord.
    if (std::abs(b) < 1e-12 || c < 1e-12) {
        cale.lineTo(x2, y2);
        return;
    }
    const double th = 4 * std::atan(b);
    // Signed like the bulge, so a negative one puts the centre across the chord. From (0,0) to
    // (2,0) with b = 1: th = pi, r = 1, centre (1,0).
    const double r = c / (2 * std::sin(th / 2));
    const double d = r * std::cos(th / 2);
    const double cx = (x1 + x2) / 2 - (y2 - y1) / c * d;
    const double cy = (y1 + y2) / 2 + (x2 - x1) / c * d;
    _arc(cale, cx, cy, std::abs(r), std::abs(r), std::atan2(y1 - cy, x1 - cx), th);
}

void _adauga_varfuri(QPainterPath& cale, const geometrie::Varfuri& vf, bool inchis) {
    if (vf.empty()) return;
    if (geometrie::are_bezier(vf)) {
        const std::vector<geometrie::Segment> seg = geometrie::segmente(vf, inchis);
        if (seg.empty()) return;
        const Punct3& p0 = vf[static_cast<size_t>(seg.front().i)];
        cale.moveTo(p0.x, p0.y);
        for (const geometrie::Segment& s : seg) {
            const Punct3& a = vf[static_cast<size_t>(s.i)];
            const Punct3& z = vf[static_cast<size_t>(s.j)];
            if (s.ctrl.empty()) {
                _arc_bulge(cale, a, z, a.b);
                continue;
            }
            const auto [h1, h2] = geometrie::_controale(vf, s.ctrl, a, z);
            cale.cubicTo(h1.x, h1.y, h2.x, h2.y, z.x, z.y);
        }
    } else {
        const size_t n = vf.size();
        cale.moveTo(vf[0].x, vf[0].y);
        // An open list has one edge fewer; a closed one wraps from the last vertex to the first.
        const size_t capat = inchis ? n : n - 1;
        for (size_t k = 0; k < capat; ++k)
            _arc_bulge(cale, vf[k], vf[(k + 1) % n], vf[k].b);
    }
    // The closing segment is drawn already: this only marks the subpath closed.
    if (inchis) cale.closeSubpath();
}

QPainterPath _cale_text(const QString& text, const QString& familie, double x, double y, double h,
                        double unghi, double kx) {
    // Outlines at one pixel size whatever the height, hinting off.
    QPainterPath p;
    p.addText(0, 0, text_curbe::font_qt(familie, 100), text);
    QTransform t;
    t.translate(x, y);
    t.rotate(unghi);
    // Height 5 scales by 0.05; the minus turns Qt's downward y up, and kx stretches only the
    // width.
    t.scale(h / 100 * kx, -h / 100);
    return t.map(p);
}

} // namespace export_vector
