#pragma once

// Rendering and pixel helpers of the icon tests: drawings are read on the
// 24-unit grid, either in a pixmap of the icon or on a large image.

#include "icoane/icoane.h"

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QString>
#include <cmath>
#include <cstdlib>
#include <functional>

namespace ajutor {

// Straight (not premultiplied) pixels, so that translucent fills read as given.
inline QImage drept(const QImage& im) {
    return im.convertToFormat(QImage::Format_ARGB32);
}

// A drawing on an m x m transparent image, the painter scaled as the icons are.
inline QImage pe_imagine(const std::function<void(QPainter&)>& deseneaza, int m = 240) {
    QImage im(m, m, QImage::Format_ARGB32_Premultiplied);
    im.fill(Qt::transparent);
    QPainter p(&im);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(m / 24.0, m / 24.0);
    deseneaza(p);
    p.end();
    return drept(im);
}

// `_deseneaza` of a name at ten pixels per unit.
inline QImage desen(const QString& nume, int m = 240) {
    return pe_imagine([&](QPainter& p) { icoane::_deseneaza(p, nume); }, m);
}

// The pixel under the grid point (x, y).
inline QColor la(const QImage& im, double x, double y) {
    const double k = im.width() / 24.0;
    return im.pixelColor(static_cast<int>(x * k), static_cast<int>(y * k));
}

inline bool aproape(QColor a, QColor b, int toleranta = 3) {
    return std::abs(a.red() - b.red()) <= toleranta &&
           std::abs(a.green() - b.green()) <= toleranta &&
           std::abs(a.blue() - b.blue()) <= toleranta &&
           std::abs(a.alpha() - b.alpha()) <= toleranta;
}

inline QString text(QColor c) {
    return QStringLiteral("(%1, %2, %3, %4)")
        .arg(c.red())
        .arg(c.green())
        .arg(c.blue())
        .arg(c.alpha());
}

// Sum of alpha over the image, in whole pixels of coverage.
inline double acoperire(const QImage& im) {
    double s = 0;
    for (int y = 0; y < im.height(); ++y)
        for (int x = 0; x < im.width(); ++x)
            s += im.pixelColor(x, y).alphaF();
    return s;
}

} // namespace ajutor
