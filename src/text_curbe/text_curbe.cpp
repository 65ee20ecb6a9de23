/*
 * Turns a line of text into geometry in drawing millimetres, either as outline rings that keep
 * their Bezier controls or as one filled GEOS area. Both routes take the same painter path, laid
 * out at the design pixel size, and send its points through the same placement, so the two results
 * lie over each other. The ring route walks the path's elements, removes closing repeats and sorts
 * by position; the area route flattens the contours to polygons and merges them. Neither works
 * before a QGuiApplication exists: the path helper throws first.
 */
#include "text_curbe/text_curbe.h"

#include "limbi/limbi.h"

#include <QGuiApplication>
#include <QPainterPath>
#include <QPolygonF>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace text_curbe {

namespace {

// Design pixels to drawing millimetres for one placed text.
struct Asezare {
    double k, kx, x, y, co, si;

    Asezare(double h, double x_, double y_, double a, double kx_)
        : k(h / PIXELI), kx(kx_), x(x_), y(y_) {
        const double t = a * (std::numbers::pi / 180.0);
        co = std::cos(t);
        si = std::sin(t);
    }

    // The path's y grows downwards, the drawing's upwards.
    Punct2 lume(double px, double py) const {
        // Stretch and flip come before the turn, so `kx` acts along the baseline at any angle.
        // With h = 10, kx = 1, a = 90 and the start at (0, 0), pixel (500, -200) gives u = 5, v =
        // 2 and lands at (-2, 5).
        const double u = px * k * kx, v = -py * k;
        return {x + u * co - v * si, y + u * si + v * co};
    }
};

QPainterPath cale(const QString& text, const QString& familie) {
    // Without the GUI application there is no font database; Qt would abort.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        throw Eroare(limbi::tr("Text outlines need the font system, which is not running."));
    QPainterPath p;
    p.addText(QPointF(0, 0), font_qt(familie), text);
    return p;
}

} // namespace

QFont font_qt(const QString& familie, int pixeli) {
    QFont f(familie.isEmpty() ? FONT_IMPLICIT : familie);
    f.setPixelSize(pixeli);
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

std::vector<Inel> inele_text(const QString& text, const QString& familie, double h, double x,
                             double y, double a, double kx) {
    const QPainterPath p = cale(text, familie);
    const Asezare as(h, x, y, a, kx);
    const auto pune = [&](const QPainterPath::Element& e, double b) {
        const Punct2 q = as.lume(e.x, e.y);
        return Punct3{q.x, q.y, b};
    };

    std::vector<Inel> inele;
    Inel curent;
    const int n = p.elementCount();
    for (int i = 0; i < n; ++i) {
        const QPainterPath::Element& e = p.elementAt(i);
        if (e.isMoveTo()) {
            // A new contour closes off the one before; with fewer than three vertices that one is
            // dropped, as the next assignment overwrites it.
            if (curent.size() >= 3) inele.push_back(std::move(curent));
            curent = {pune(e, 0.0)};
        } else if (e.isLineTo()) {
            curent.push_back(pune(e, 0.0));
        } else if (e.isCurveTo() && i + 2 < n) {
            // The element holds the first control; the next two the second and the end.
            curent.push_back(pune(e, geometrie::BEZ));
            curent.push_back(pune(p.elementAt(i + 1), geometrie::BEZ));
            curent.push_back(pune(p.elementAt(i + 2), 0.0));
            // The second control and the end point are used up here; the loop's own increment then
            // reaches the next segment.
            i += 2;
        }
    }
    // No move follows the last contour, so it has to be stored after the loop.
    if (curent.size() >= 3) inele.push_back(std::move(curent));

    // Qt closes each contour on a repeat of its start point.
    const double prag = 1e-09 * std::max(h, 1.0);
    std::vector<Inel> rest;
    rest.reserve(inele.size());
    for (Inel& r : inele) {
        if (r.size() > 1 && std::hypot(r.front().x - r.back().x, r.front().y - r.back().y) < prag)
            r.pop_back();
        // Dropping the repeat can leave two vertices, so the size is tested again.
        if (r.size() >= 3) rest.push_back(std::move(r));
    }

    const auto min_x = [](const Inel& r) {
        double m = r.front().x;
        for (const Punct3& q : r)
            m = std::min(m, q.x);
        return m;
    };
    std::vector<std::pair<double, Inel>> chei;
    chei.reserve(rest.size());
    for (Inel& r : rest)
        chei.emplace_back(min_x(r), std::move(r));
    // Stable, so rings with the same smallest x stay in path order; `in_curbe` relies on the
    // leftmost ring coming first.
    std::stable_sort(chei.begin(), chei.end(),
                     [](const auto& a1, const auto& a2) { return a1.first < a2.first; });
    std::vector<Inel> out;
    out.reserve(chei.size());
    for (auto& c : chei)
        out.push_back(std::move(c.second));
    return out;
}

geos::Geometrie arie_text(const QString& text, const QString& familie, double h, double x, double y,
                          double a, double kx) {
    const QPainterPath p = cale(text, familie);
    const Asezare as(h, x, y, a, kx);
    GEOSContextHandle_t c = geos::context();

    geos::Geometrie arie;
    for (const QPolygonF& pol : p.toSubpathPolygons(QTransform())) {
        QList<Punct2> puncte;
        puncte.reserve(pol.size());
        for (const QPointF& q : pol)
            puncte.append(as.lume(q.x(), q.y()));
        if (puncte.size() < 3) continue;
        // Three points of which the last closes the first: a line, no area, and
        // too short a ring for GEOS to build.
        if (puncte.size() == 3 && puncte.front() == puncte.back()) continue;
        const geos::Geometrie brut = geos::poligon(puncte);
        // A zero-width buffer rebuilds a contour that touches or crosses itself as a valid area,
        // which the symmetric difference needs.
        geos::Geometrie reparat = geos::verifica(GEOSBuffer_r(c, brut.get(), 0.0, 8));
        if (GEOSisEmpty_r(c, reparat.get()) == 1) continue;
        // Symmetric difference gives the even-odd fill whatever the order of the contours: the
        // inner contour of an "O" cancels the middle of the outer one and leaves the band between
        // them.
        if (!arie)
            arie = std::move(reparat);
        else
            arie = geos::verifica(GEOSSymDifference_r(c, arie.get(), reparat.get()));
    }
    if (!arie || GEOSisEmpty_r(c, arie.get()) == 1) return nullptr;
    // The tolerance follows the text height, 0.015 mm for a 10 mm text, and the
    // topology-preserving form keeps small holes from collapsing.
    return geos::verifica(GEOSTopologyPreserveSimplify_r(c, arie.get(), h * NETEZIRE));
}

} // namespace text_curbe
