// The side view of a tool: schematic by kind, or a form tool true to its profile.

#include "baza/numere.h"
#include "fereastra_scule/fereastra_scule.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace fereastra_scule {

namespace {

QString g(double x) {
    return QString::fromStdString(numere::g(x, 6));
}

double rad(double grade) {
    return grade * std::numbers::pi / 180.0;
}

// Both ends share the same y, so the colour changes only from left to right. The middle colour,
// slightly left of centre, makes a flat shape look round.
QLinearGradient gradient(double x0, double x1, const QColor& a, const QColor& b, const QColor& c) {
    QLinearGradient gr(x0, 0, x1, 0);
    gr.setColorAt(0, a);
    gr.setColorAt(0.45, b);
    gr.setColorAt(1, c);
    return gr;
}

void coada(QPainter& p, double x0, double y0, double w, double h) {
    p.setPen(QPen(QColor(QStringLiteral("#4a4f57")), 1));
    p.setBrush(gradient(x0, x0 + w, QColor(QStringLiteral("#9aa1ab")),
                        QColor(QStringLiteral("#e4e7ec")), QColor(QStringLiteral("#8b929c"))));
    p.drawRect(QRectF(x0, y0, w, h));
}

// x0 and x1 set the span of the shading, so callers pass the full width of the body for the light
// to fit it.
void corp(QPainter& p, const QPainterPath& c, double x0, double x1, const QColor& culoare,
          const QColor& contur) {
    p.setBrush(gradient(x0, x1, culoare.darker(130), culoare.lighter(135), culoare.darker(140)));
    p.setPen(QPen(contur, 1.2));
    p.drawPath(c);
}

QPen pen_cota() {
    return QPen(QColor(QStringLiteral("#3c4350")), 1);
}

} // namespace

DesenScula::DesenScula() {
    setMinimumSize(190, 230);
}

// A null tool leaves the widget blank, because `paintEvent` then returns at once.
void DesenScula::arata(SculaPtr s) {
    scula = std::move(s);
    update();
}

QSize DesenScula::sizeHint() const {
    return {210, 250};
}

// Draws a horizontal dimension line with a head at each end; `a` has to be the left point. The
// factor d turns the heads inward: with ends at x 50 and 150, the barbs finish at 56 and 144.
void DesenScula::_sageata(QPainter& p, const QPointF& a, const QPointF& b) {
    p.drawLine(a, b);
    for (const auto& [x, y, d] : {std::tuple{a.x(), a.y(), 1.0}, std::tuple{b.x(), b.y(), -1.0}}) {
        p.drawLine(QPointF(x, y), QPointF(x + 6 * d, y - 3));
        p.drawLine(QPointF(x, y), QPointF(x + 6 * d, y + 3));
    }
}

// Lays the tool out in millimetres, finds one scale k in pixels per millimetre, and then draws the
// shank, body, flutes and dimensions from top to bottom. A form tool with at least two profile
// points goes to `_forma` instead.
void DesenScula::paintEvent(QPaintEvent*) {
    if (!scula) return;
    const scule::Scula& s = *scula;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (s.tip == QLatin1String("forma") && s.profil.size() >= 2) {
        _forma(p, s);
        return;
    }
    const double w = width(), h = height();
    const bool v = s.tip == QLatin1String("v");
    // The floors on diameter and angle keep the divisions below away from zero. The labels still
    // print the recorded values.
    const double d = std::max(0.1, s.diametru);
    const double teta = std::max(10.0, s.unghi);
    // The cutting part is 1.6 diameters tall, held between 8 and 34 mm: a 6 mm tool gets 9.6, a 3
    // mm one 8 and a 30 mm one 34.
    double taiere = std::min(std::max(1.6 * d, 8.0), 34.0);
    // A narrow V needs more height for its cone. At 20 mm and 30 degrees the cone is about 37.3 mm
    // tall, so the 32 from the line above grows to about 41.3.
    if (v) taiere = std::max(taiere, (d / 2) / std::tan(rad(teta / 2)) + 4);
    const double lung_coada = std::max(0.8 * d, 6.0);
    const double total = taiere + lung_coada;
    // The tighter direction decides, after 70 pixels are set aside for labels. In a 210 by 250
    // widget a 6 mm end mill, 15.6 mm tall in all, gets min(23.3, 11.5), or about 11.5 pixels per
    // millimetre.
    const double k = std::min((w - 70) / d, (h - 70) / total);
    // A value no tool form allows (an enormous or broken record) draws nothing
    // rather than hand the painter NaN or infinity.
    if (!std::isfinite(k) || k <= 0 || !std::isfinite(total)) return;
    const double cx = w / 2, sus = 14.0;
    const double r = d / 2 * k;
    const double y_t = sus + lung_coada * k;
    const double jos = y_t + taiere * k;
    // The shank radius is 70% of the tool's, at least 3 mm, but never wider than the tool: 7 mm
    // for a 20 mm tool, 2 mm for a 4 mm one.
    const double rc = std::min(r, std::max(3.0 * k, 0.7 * r));

    coada(p, cx - rc, sus, 2 * rc, y_t - sus);

    QPainterPath c;
    // Outlines a body with straight sides and a pointed end, where `con` is the height of the
    // point in pixels. That height is the radius over the tangent of half the tip angle, so a 90
    // degree V has a point as tall as its radius.
    const auto varf = [&](double con) {
        c.moveTo(cx - r, y_t);
        c.lineTo(cx + r, y_t);
        c.lineTo(cx + r, jos - con);
        c.lineTo(cx, jos);
        c.lineTo(cx - r, jos - con);
    };
    const bool burghiu = s.tip == QLatin1String("burghiu");
    if (v) {
        varf(std::min(jos - y_t, r / std::tan(rad(teta / 2))));
    } else if (s.tip == QLatin1String("sferica")) {
        c.moveTo(cx - r, y_t);
        c.lineTo(cx + r, y_t);
        c.lineTo(cx + r, jos - r);
        // Qt counts angles counter-clockwise from three o'clock, so a sweep of -180 runs from the
        // right side through the bottom to the left.
        c.arcTo(QRectF(cx - r, jos - 2 * r, 2 * r, 2 * r), 0, -180);
    } else if (burghiu) {
        // Half of a 118 degree drill point.
        varf(r / std::tan(rad(59)));
    } else {
        c.addRect(QRectF(cx - r, y_t, 2 * r, jos - y_t));
    }
    c.closeSubpath();
    corp(p, c, cx - r, cx + r, QColor(burghiu ? QStringLiteral("#d98a1c") : ALBASTRU),
         QColor(burghiu ? QStringLiteral("#7a4a0a") : QStringLiteral("#1d3f78")));

    if (s.tip == QLatin1String("cilindrica") || s.tip == QLatin1String("sferica") || burghiu) {
        p.save();
        // The slanted flute lines are cut to the body's outline; `restore` lifts the clip before
        // the dimensions are drawn outside it.
        p.setClipPath(c);
        p.setPen(QPen(QColor(255, 255, 255, 120), 1.4));
        const double pas = std::max(8.0, 1.1 * r);
        // Each line rises by r from left to right, so the loop runs past `jos` to cover the lower
        // right corner as well.
        for (double y = y_t + 3; y < jos + r; y += pas)
            p.drawLine(QPointF(cx - r, y + 0.5 * r), QPointF(cx + r, y - 0.5 * r));
        p.restore();
    }

    p.setPen(pen_cota());
    p.setBrush(Qt::NoBrush);
    QFont f = font();
    f.setPixelSize(12);
    p.setFont(f);
    const double y_c = jos + 22;
    // A cylindrical tool is full width down to its end, so its extension lines start just below
    // it. The others start 40% down the cutting part.
    const double de_la = s.tip == QLatin1String("cilindrica") ? jos + 4 : y_t + 0.4 * (jos - y_t);
    p.drawLine(QPointF(cx - r, de_la), QPointF(cx - r, y_c + 4));
    p.drawLine(QPointF(cx + r, de_la), QPointF(cx + r, y_c + 4));
    _sageata(p, QPointF(cx - r, y_c), QPointF(cx + r, y_c));
    p.drawText(QRectF(0, y_c + 3, w, 18), Qt::AlignCenter,
               QStringLiteral("\u00d8 ") + g(s.diametru) + QStringLiteral(" mm"));
    if (v) {
        p.drawText(QRectF(cx + r + 6, jos - 26, 70, 18), Qt::AlignLeft, g(s.unghi) + u'\u00b0');
        // `drawArc` takes sixteenths of a degree. For 60 degrees both numbers are 960: the arc
        // starts at 60 and ends at 120, centred on the vertical above the tip.
        const double start = (90 - s.unghi / 2) * 16, span = s.unghi * 16;
        // Converting a double too large for an int is undefined in C++, so extreme angles get no
        // arc.
        if (std::isfinite(start) && std::abs(span) < 1e9)
            p.drawArc(QRectF(cx - 16, jos - 16, 32, 32), static_cast<int>(start),
                      static_cast<int>(span));
    } else if (s.tip == QLatin1String("sferica")) {
        p.drawText(QRectF(cx + r + 6, jos - r - 9, 70, 18), Qt::AlignLeft,
                   QStringLiteral("R ") + g(s.diametru / 2));
    }
}

// Each profile point is a radius and a height above the tip. One pass finds the widest radius, the
// full height and `r_varf`, the widest radius at height zero, which is the flat of the tip.
void DesenScula::_forma(QPainter& p, const scule::Scula& s) {
    const double w = width(), h = height();
    double r = 0, inalt = 0, r_varf = 0;
    for (const auto& [pr, ph] : s.profil) {
        r = std::max(r, pr);
        inalt = std::max(inalt, ph);
        if (ph <= 0.000001) r_varf = std::max(r_varf, pr);
    }
    // A profile on the axis has no width to scale by: nothing is drawn.
    if (!(r > 0)) return;
    const double lung_coada = std::max(0.6 * inalt, 8.0);
    const double rc = std::min(r, 6.35);
    // The width margin is larger than in the plain view, and the centre is moved 10 pixels left,
    // to make room for the height dimension on the right.
    const double k = std::min((w - 80) / (2 * r), (h - 70) / (inalt + lung_coada));
    if (!std::isfinite(k) || k <= 0) return;
    const double cx = w / 2 - 10, sus = 14.0;
    const double jos = sus + (inalt + lung_coada) * k;
    const double y_sus = jos - inalt * k;
    const double y_c = jos + 22;
    const double x_c = cx + r * k + 18;

    coada(p, cx - rc * k, sus, 2 * rc * k, lung_coada * k);

    QPolygonF pts;
    // The left side is the profile mirrored and walked backwards, followed by the right side
    // forwards. Points on the axis are skipped here so they are not added twice: (0,0), (5,5),
    // (5,10) gives -5 at 10, -5 at 5, then the three points themselves.
    for (auto it = s.profil.rbegin(); it != s.profil.rend(); ++it)
        if (it->first > 0.000000001) pts << QPointF(cx - it->first * k, jos - it->second * k);
    for (const auto& [pr, ph] : s.profil)
        pts << QPointF(cx + pr * k, jos - ph * k);
    QPainterPath c;
    c.moveTo(pts.front());
    for (qsizetype i = 1; i < pts.size(); ++i)
        c.lineTo(pts[i]);
    c.closeSubpath();
    corp(p, c, cx - r * k, cx + r * k, QColor(ALBASTRU), QColor(QStringLiteral("#1d3f78")));

    p.setPen(QPen(QColor(QStringLiteral("#c0392b")), 1, Qt::DashDotLine));
    p.drawLine(QPointF(cx, sus - 6), QPointF(cx, jos + 6));

    p.setPen(pen_cota());
    p.setBrush(Qt::NoBrush);
    QFont f = font();
    f.setPixelSize(12);
    p.setFont(f);
    p.drawLine(QPointF(cx - r * k, y_sus + 2), QPointF(cx - r * k, y_c + 4));
    p.drawLine(QPointF(cx + r * k, y_sus + 2), QPointF(cx + r * k, y_c + 4));
    _sageata(p, QPointF(cx - r * k, y_c), QPointF(cx + r * k, y_c));
    p.drawText(QRectF(0, y_c + 3, w, 18), Qt::AlignCenter,
               QStringLiteral("\u00d8 ") + g(s.diametru) + QStringLiteral(" mm"));

    p.drawLine(QPointF(cx + r * k + 3, y_sus), QPointF(x_c + 4, y_sus));
    // Starts at the edge of the flat tip, or near the axis when the tool is pointed, so the line
    // meets the drawing.
    p.drawLine(QPointF(cx + r_varf * k + 3, jos), QPointF(x_c + 4, jos));
    p.drawLine(QPointF(x_c, y_sus), QPointF(x_c, jos));
    for (const auto& [y, sens] : {std::pair{y_sus, 1.0}, std::pair{jos, -1.0}}) {
        p.drawLine(QPointF(x_c, y), QPointF(x_c - 3, y + 6 * sens));
        p.drawLine(QPointF(x_c, y), QPointF(x_c + 3, y + 6 * sens));
    }
    p.save();
    // The origin moves to the middle of the label before the turn, so the text rotates about its
    // own centre and reads upwards beside the height line.
    p.translate(x_c + 14, (y_sus + jos) / 2);
    p.rotate(-90);
    p.drawText(QRectF(-40, -9, 80, 18), Qt::AlignCenter, g(numere::rotunjeste(inalt, 2)));
    p.restore();
}

} // namespace fereastra_scule
