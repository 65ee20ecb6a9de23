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
#include <cmath>
#include <optional>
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
        im.membri["raport"] = raport.value_or(img.isNull() ? 1.0
                                                            : double(img.height()) / img.width());
    }
    return im;
}

inline model::ImagineFundal inregistrare(const QImage& img, double x = 10, double y = 20,
                                         double w = 140) {
    return inregistrare(png(img), x, y, w);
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

// The outline and holes of a traced shape, absolute and flattened.
inline std::vector<std::vector<Punct2>> inele(const model::Forma& f) {
    const auto n = [&](const char* c) { return f.campuri.valoare(QString::fromLatin1(c)).toDouble(); };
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
