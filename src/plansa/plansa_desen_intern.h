#pragma once

// Helpers shared by the canvas's painting files.

#include "geometrie/geometrie.h"
#include "model/model.h"

#include <QColor>
#include <QPainterPath>
#include <QPen>
#include <QPolygonF>
#include <QString>
#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace plansa::desen {

using model::ARC;
using model::COTA;
using model::LINIE;
using model::TEXT;

// A pen whose width is in screen pixels whatever the zoom.
inline QPen cosmetic(const QColor& c, double latime, Qt::PenStyle stil = Qt::SolidLine) {
    QPen p(c, latime, stil);
    p.setCosmetic(true);
    return p;
}

inline QPolygonF poligon(const std::vector<Punct2>& puncte) {
    QPolygonF r;
    r.reserve(static_cast<qsizetype>(puncte.size()));
    for (const Punct2& q : puncte)
        r << QPointF(q.x, q.y);
    return r;
}

inline double x_de(const QPointF& q) {
    return q.x();
}
inline double y_de(const QPointF& q) {
    return q.y();
}
inline double x_de(const Punct2& q) {
    return q.x;
}
inline double y_de(const Punct2& q) {
    return q.y;
}

// The points of `p` that lie at least `pas` from the one kept before, and
// its last point. A polyline denser than the screen is stroked as a row of
// overlapping joins, slow and darker at each one (and under multisampling
// its sub-pixel segments lose coverage); a pixel or half apart it looks the
// same.
template <class Lista> Lista rarit(const Lista& p, double pas) {
    const auto n = p.size();
    if (n <= 2 || !(pas > 0)) return p;
    const double d2 = pas * pas;
    Lista r;
    r.reserve(n);
    r.push_back(p[0]);
    double departe = 0;
    decltype(p.size()) cel = 0;
    bool doar_primul = true;
    for (decltype(p.size()) i = 1; i + 1 < n; ++i) {
        const double dx = x_de(p[i]) - x_de(r.back()), dy = y_de(p[i]) - y_de(r.back());
        const double e = dx * dx + dy * dy;
        if (e >= d2) {
            r.push_back(p[i]);
            doar_primul = false;
        } else if (doar_primul && e > departe) {
            departe = e;
            cel = i;
        }
    }
    // A contour smaller than the step keeps its farthest point: a closed
    // ring thinned to its two ends is one point and strokes nothing, so a
    // drawing of parts under a pixel would show empty.
    if (doar_primul) {
        const double dx = x_de(p[n - 1]) - x_de(p[0]), dy = y_de(p[n - 1]) - y_de(p[0]);
        if (dx * dx + dy * dy < departe) r.push_back(p[cel]);
    }
    r.push_back(p[n - 1]);
    return r;
}

// Liang-Barsky: the parameters (t0, t1) of the piece of the segment from
// (px, py) by (dx, dy) inside the box (x0, y0, x1, y1); none when no piece is.
inline std::optional<std::pair<double, double>> in_cutie(double px, double py, double dx, double dy,
                                                         const std::array<double, 4>& b) {
    double t0 = 0, t1 = 1;
    const double pp[4] = {-dx, dx, -dy, dy};
    const double qq[4] = {px - b[0], b[2] - px, py - b[1], b[3] - py};
    for (int i = 0; i < 4; ++i) {
        if (pp[i] == 0) {
            if (qq[i] < 0) return std::nullopt;
            continue;
        }
        const double t = qq[i] / pp[i];
        if (pp[i] < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
    }
    if (t1 < t0) return std::nullopt;
    return std::pair{t0, t1};
}

// The contours as the painter strokes them.
inline std::shared_ptr<const std::vector<std::pair<QPolygonF, bool>>>
poligoane_din(const std::vector<geometrie::Contur>& contururi) {
    auto r = std::make_shared<std::vector<std::pair<QPolygonF, bool>>>();
    r->reserve(contururi.size());
    for (const geometrie::Contur& c : contururi)
        r->emplace_back(poligon(c.puncte), c.inchisa);
    return r;
}

// Where a thinned contour falls at `zoom` pixels a millimetre, to half a
// pixel: copies nearer than that stroke the same pixels.
inline std::string loc_contur(const QPolygonF& vazut, bool inchis, double zoom) {
    std::string loc;
    loc.reserve(1 + static_cast<size_t>(vazut.size()) * 2 * sizeof(double));
    loc.push_back(inchis ? 'i' : 'd');
    for (const QPointF& q : vazut) {
        const std::array<double, 2> xy{std::round(q.x() * zoom * 2), std::round(q.y() * zoom * 2)};
        loc.append(reinterpret_cast<const char*>(xy.data()), sizeof xy);
    }
    return loc;
}

// The even-odd area of the closed contours of more than two points: holes
// and overlaps stay empty, open contours add nothing.
inline QPainterPath arie_inchisa(const std::vector<geometrie::Contur>& contururi) {
    QPainterPath cale;
    cale.setFillRule(Qt::OddEvenFill);
    for (const geometrie::Contur& c : contururi) {
        if (!c.inchisa || c.puncte.size() <= 2) continue;
        cale.addPolygon(poligon(c.puncte));
        cale.closeSubpath();
    }
    return cale;
}

// The same area from the contours as the painter strokes them.
inline QPainterPath arie_inchisa(const std::vector<std::pair<QPolygonF, bool>>& poligoane) {
    QPainterPath cale;
    cale.setFillRule(Qt::OddEvenFill);
    for (const auto& [p, inchis] : poligoane) {
        if (!inchis || p.size() <= 2) continue;
        cale.addPolygon(p);
        cale.closeSubpath();
    }
    return cale;
}

// Whether the contours' edges cross each other more than `limita` times
// within the box b (x0, y0, x1, y1): each piece inside counted as a ring of
// its two ends, whose touchings at shared vertices are no crossing. The count
// stops at the limit, so its work grows with what it may find, not with the
// square of the edges; and outlines whose pieces' boxes seldom meet are let
// through before it. `baleieri` counts the counts that ran.
bool se_incruciseaza(const std::vector<geometrie::Contur>& contururi,
                     const std::array<double, 4>& b, size_t limita, size_t* baleieri = nullptr);

} // namespace plansa::desen
