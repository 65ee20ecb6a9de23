#pragma once

// What the logo and splash tests read of a recorded painting: every primitive
// with its pen width, colours and bounds in device coordinates, every text
// with its font and baseline start.

#include "comun/inregistrare.h"

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QString>
#include <vector>

struct Trasatura {
    enum Fel { Cale, Poligon, Text } fel;
    double grosime; // 0 without a pen
    QColor creion;  // invalid without a pen
    QColor pensula; // invalid without a solid brush
    bool gradient = false;
    QRectF cutie; // in device coordinates
    QString text;
    QFont font;
    QPointF start; // the baseline start of a text
};

inline std::vector<Trasatura> trasaturi(const std::vector<ajutor::Apel>& apeluri) {
    std::vector<Trasatura> r;
    for (const ajutor::Apel& a : apeluri) {
        if (a.fel == ajutor::Apel::imagine) continue;
        if (a.fel == ajutor::Apel::text) {
            r.push_back({Trasatura::Text,
                         0,
                         a.pen.color(),
                         {},
                         false,
                         {},
                         a.scris,
                         a.font,
                         a.t.map(a.start)});
            continue;
        }
        const bool cale = a.fel == ajutor::Apel::cale;
        Trasatura x{cale ? Trasatura::Cale : Trasatura::Poligon,
                    0,
                    {},
                    {},
                    false,
                    cale ? a.t.map(a.drum).boundingRect() : a.t.map(a.puncte).boundingRect(),
                    {},
                    {},
                    {}};
        if (a.pen.style() != Qt::NoPen) {
            x.grosime = a.pen.widthF();
            x.creion = a.pen.color();
        }
        if (a.brush.style() == Qt::SolidPattern) x.pensula = a.brush.color();
        x.gradient = a.brush.gradient() != nullptr;
        r.push_back(x);
    }
    return r;
}
