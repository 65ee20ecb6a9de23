#pragma once

// Painting tests: a real canvas at 800 x 600 painted by the painter alone
// (the GL renderer has its own program, run under Xvfb), its pictures read
// back with grab(), and the PNGs saved in the build tree to be looked at.

#include "ajutor.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QPixmap>
#include <QString>
#include <functional>

namespace ajutor {

// build/tests/desen/<name>.png
inline QString captura_desen(const QString& nume) {
    const QString dir = QCoreApplication::applicationDirPath() + QStringLiteral("/desen");
    QDir().mkpath(dir);
    return dir + u'/' + nume + QStringLiteral(".png");
}

// The PNG bytes of a w x h picture of one colour.
inline QByteArray png_plin(QColor c, int w, int h) {
    QImage q(w, h, QImage::Format_RGB32);
    q.fill(c);
    QByteArray b;
    QBuffer buf(&b);
    buf.open(QIODevice::WriteOnly);
    q.save(&buf, "PNG");
    return b;
}

inline int diferenta(QRgb a, QRgb b) {
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                     std::abs(qBlue(a) - qBlue(b))});
}

inline bool aproape(QRgb a, QColor b, int tol = 8) {
    return diferenta(a, b.rgb()) <= tol;
}

// The pixels of `img` (device pixels) inside `r` that satisfy `f`.
inline int numara(const QImage& img, const QRect& r, const std::function<bool(QRgb)>& f) {
    int n = 0;
    const QRect t = r.intersected(img.rect());
    for (int y = t.top(); y <= t.bottom(); ++y)
        for (int x = t.left(); x <= t.right(); ++x)
            if (f(img.pixel(x, y))) ++n;
    return n;
}

inline const QColor FUNDAL_PLANSA(0xfb, 0xfb, 0xf8);

class DesenTest : public PlansaTest {
public:
    DesenTest() {
        // The painter alone, whatever display the machine has.
        p->_gl.reset();
        p->_gl_incercat = true;
        p->resize(800, 600);
        // Every background render costs the same small time, whatever the
        // machine's load: a zoom renders at once unless a test says otherwise.
        p->timp_monoton = [t = 0.0]() mutable { return t += 1e-3; };
        QCoreApplication::processEvents();
    }

    // Copies of copy rules stand in the drawing only until the next
    // regeneration: these go in with a pass of their own.
    void pune_copii(std::initializer_list<model::FormaPtr> copii) {
        for (const auto& f : copii)
            ed.doc->forme.append(f);
        ed.calc = std::make_shared<calcul::Calcul>(*ed.doc, ed.calc.get());
        Q_EMIT ed.schimbat();
    }

    QImage poza() { return p->grab().toImage().convertToFormat(QImage::Format_RGB32); }
    // Identifies the cached background picture: a new render makes a new pixmap.
    qint64 fundal() const { return p->_fundal ? p->_fundal->imagine.cacheKey() : 0; }
    QPoint px(double x, double y) const { return p->la_ecran(x, y).toPoint(); }
};

} // namespace ajutor
