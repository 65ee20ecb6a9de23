#pragma once

// Pictures painted in the tests, their background-image records, and the
// shapes the tracing gives measured back.

#include "geometrie/geos.h"
#include "model/model.h"
#include "operatii/operatii.h"
#include "schimb/vectorizare.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <cmath>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace vectorizare_ajutor {

inline QByteArray png(const QImage& img) {
    QByteArray b;
    QBuffer buf(&b);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    return b;
}

// The record of a picture placed at (x, y), w mm wide; `raport` as the
// editor writes it unless told otherwise.
inline model::ImagineFundal inregistrare(const QByteArray& fisier, double x = 10, double y = 20,
                                         double w = 140, std::optional<double> raport = {},
                                         bool cu_raport = true) {
    model::ImagineFundal im;
    im.date = fisier.toBase64();
    im.membri["nume"] = "poza.png";
    im.membri["date"] = nullptr;
    im.membri["x"] = x;
    im.membri["y"] = y;
    im.membri["w"] = w;
    if (cu_raport) {
        const QImage img = QImage::fromData(fisier);
        im.membri["raport"] =
            raport.value_or(img.isNull() ? 1.0 : double(img.height()) / img.width());
    }
    return im;
}

inline model::ImagineFundal inregistrare(const QImage& img, double x = 10, double y = 20,
                                         double w = 140) {
    return inregistrare(png(img), x, y, w);
}

// A mask drawn as rows of '#' (set) and '.'.
inline vectorizare::Masca masca(const std::vector<std::string>& randuri) {
    vectorizare::Masca m{static_cast<int>(randuri[0].size()), static_cast<int>(randuri.size()), {}};
    for (const std::string& r : randuri)
        for (char c : r)
            m.v.push_back(c == '#' ? 1 : 0);
    return m;
}

// A white picture with black shapes painted by `picteaza`, without
// anti-aliasing: only two colours.
template <typename F> QImage pictura(int w, int h, F&& picteaza, QColor fond = Qt::white) {
    QImage img(w, h, QImage::Format_ARGB32);
    img.fill(fond);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    picteaza(p);
    p.end();
    return img;
}

// A dense black-and-white pattern, w x h px: a grid of cells `celula` px
// wide, each with a disc, a ring, a square turned at random or a triangle,
// jittered so that neighbours sometimes touch and merge; a few thin strokes.
inline QImage model_dens(int w, int h, int celula = 15, unsigned samanta = 7) {
    return pictura(w, h, [&](QPainter& p) {
        std::mt19937 g(samanta);
        const auto u = [&](double a, double b) {
            return std::uniform_real_distribution<double>(a, b)(g);
        };
        const double c = celula;
        for (int r = 0; r * celula < h; ++r)
            for (int k = 0; k * celula < w; ++k) {
                const QPointF m((k + 0.5) * c + u(-0.2, 0.2) * c, (r + 0.5) * c + u(-0.2, 0.2) * c);
                const double raza = u(0.2, 0.45) * c;
                QPainterPath cale;
                switch (g() % 6) {
                case 0:
                case 1:
                    cale.addEllipse(m, raza, raza);
                    break;
                case 2:
                    cale.addEllipse(m, raza, raza);
                    cale.addEllipse(m, raza * 0.45, raza * 0.45);
                    break;
                case 3: {
                    QTransform t;
                    t.translate(m.x(), m.y());
                    t.rotate(u(0, 90));
                    cale.addPolygon(t.map(QPolygonF(QRectF(-raza, -raza, 2 * raza, 2 * raza))));
                    break;
                }
                case 4:
                    cale.addPolygon(QPolygonF({m + QPointF(0, -raza), m + QPointF(raza, raza),
                                               m + QPointF(-raza, raza * 0.7)}));
                    break;
                default:
                    continue;
                }
                p.drawPath(cale);
            }
        p.setPen(QPen(Qt::black, 1));
        for (int i = 0; i < (w + h) / 40; ++i)
            p.drawLine(QPointF(u(0, w), u(0, h)), QPointF(u(0, w), u(0, h)));
    });
}

// A drawing of shapes and lines of text, black on white, anti-aliased as a
// drawing program exports it: 1400 x 1000 px.
inline QImage desen_cu_text() {
    QImage img(1400, 1000, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    p.drawRoundedRect(QRectF(40, 40, 1320, 160), 30, 30);
    p.drawEllipse(QPointF(200, 420), 140, 140);
    p.drawPolygon(QPolygonF({QPointF(420, 560), QPointF(560, 280), QPointF(700, 560)}));
    QPainterPath cadru;
    cadru.addRect(760, 280, 560, 280);
    cadru.addRoundedRect(QRectF(790, 310, 500, 220), 40, 40);
    p.drawPath(cadru);
    QPainterPath stea;
    for (int i = 0; i < 10; ++i) {
        const double a = i * M_PI / 5, r = i % 2 ? 40 : 100;
        const QPointF q(1200 + r * std::sin(a), 830 - r * std::cos(a));
        i ? stea.lineTo(q) : stea.moveTo(q);
    }
    stea.closeSubpath();
    p.drawPath(stea);
    // Text as outlines: drawn glyphs come out of a cache whose first use in
    // a process rasterises them a little differently.
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(110);
    f.setBold(true);
    const QString titlu = QStringLiteral("QUILVANE 2024");
    QPainterPath sus;
    sus.addText(0, 0, f, titlu);
    const QRectF b = sus.boundingRect();
    p.setBrush(Qt::white);
    p.drawPath(sus.translated(700 - b.center().x(), 120 - b.center().y()));
    p.setBrush(Qt::black);
    int y = 640;
    for (const int px : {44, 30, 22, 16}) {
        f.setPixelSize(px);
        f.setBold(px > 30);
        QPainterPath rand;
        rand.addText(40, y, f,
                     QStringLiteral("Cut 12 x 6 mm slots, pocket 3.5 mm deep (R1 @ 18000)"));
        p.drawPath(rand);
        y += px + 22;
    }
    p.end();
    return img;
}

// A picture written as a plain bitmap (PBM, 1 bit a pixel, set = dark):
// what a bitmap tracer reads.
inline QByteArray pbm(const QImage& img) {
    const QImage g = img.convertToFormat(QImage::Format_Grayscale8);
    QByteArray b =
        "P4\n" + QByteArray::number(g.width()) + ' ' + QByteArray::number(g.height()) + '\n';
    const int octeti = (g.width() + 7) / 8;
    for (int y = 0; y < g.height(); ++y) {
        QByteArray rand(octeti, '\0');
        const uchar* s = g.constScanLine(y);
        for (int x = 0; x < g.width(); ++x)
            if (s[x] < 128) rand[x / 8] = static_cast<char>(rand[x / 8] | (0x80 >> (x % 8)));
        b += rand;
    }
    return b;
}

// The outline and holes of a traced shape, absolute and flattened.
inline std::vector<std::vector<Punct2>> inele(const model::Forma& f) {
    const auto n = [&](const char* c) {
        return f.campuri.valoare(QString::fromLatin1(c)).toDouble();
    };
    std::vector<std::vector<Punct2>> r;
    if (f.tip == model::DREPTUNGHI) {
        const double x = n("x"), y = n("y"), w = n("w"), h = n("h");
        r.push_back({{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}});
        return r;
    }
    const auto absolut = [&](const PuncteText& pts) {
        geometrie::Varfuri v;
        for (const PunctText& p : pts)
            v.push_back({n("x") + p[0].toDouble(), n("y") + p[1].toDouble(), p[2].toDouble()});
        return operatii::aplatizeaza(v, true);
    };
    r.push_back(absolut(f.puncte));
    for (const PuncteText& g : f.inele)
        r.push_back(absolut(g));
    return r;
}

// The area of a traced shape: its outline less its holes.
inline double arie(const model::Forma& f) {
    const auto r = inele(f);
    double a = std::abs(geos::arie_dubla_semnata(r[0])) / 2;
    for (size_t i = 1; i < r.size(); ++i)
        a -= std::abs(geos::arie_dubla_semnata(r[i])) / 2;
    return a;
}

// The box of every point of every traced shape.
inline geos::Anvelopa cutie(const QList<model::FormaPtr>& forme) {
    geos::Anvelopa c{INFINITY, INFINITY, -INFINITY, -INFINITY};
    for (const model::FormaPtr& f : forme)
        for (const auto& inel : inele(*f))
            for (const Punct2& p : inel) {
                c.xmin = std::min(c.xmin, p.x);
                c.ymin = std::min(c.ymin, p.y);
                c.xmax = std::max(c.xmax, p.x);
                c.ymax = std::max(c.ymax, p.y);
            }
    return c;
}

} // namespace vectorizare_ajutor
