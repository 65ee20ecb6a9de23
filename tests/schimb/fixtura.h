#pragma once

// A hand-built list of painter layers that exercises every writer: fills and
// strokes, a layer at opacity 0.5, colours with their own alpha, bulge arcs,
// Bezier runs, a text, and a picture with transparent parts placed twice;
// and a parametric drawing for the files to carry.

#include "comun/font_fixat.h"
#include "comun/judecatori.h"
#include "schimb/export_vector.h"

#include <QImage>
#include <QPainter>
#include <memory>

namespace fixtura {

using export_vector::Strat;
using export_vector::Straturi;

inline geometrie::Varfuri vf(std::initializer_list<Punct3> l) {
    return geometrie::Varfuri(l);
}

inline constexpr double BEZ = geometrie::BEZ;

// A 40 x 20 picture: a colour ramp on the left, transparent on the right
// but for a dot, half transparent along the bottom rows.
inline QImage poza() {
    QImage img(40, 20, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            img.setPixelColor(x, y, QColor(255, 12 * x, 40, y >= 16 ? 128 : 255));
    for (int y = 8; y < 12; ++y)
        for (int x = 28; x < 32; ++x)
            img.setPixelColor(x, y, QColor(20, 20, 160));
    return img;
}

// The placement of a w x h mm picture with its lower-left corner at (x, y).
inline QTransform loc(double x, double y, double w, double h) {
    return QTransform(w, 0, 0, -h, x, y + h);
}

inline Straturi straturi() {
    Straturi s;
    {
        Strat a;
        export_vector::_adauga_varfuri(a.cale, vf({{0, 0, 0}, {120, 0, 0}, {120, 80, 0}, {0, 80, 0}}),
                                       true);
        a.umplere = "#dce6f5";
        a.contur = "#1f5fbf";
        a.grosime = 0.6;
        s.push_back(a);
    }
    {
        // Bulge arcs, a hole, filled at half opacity; the stroke stays opaque.
        Strat a;
        a.cale.setFillRule(Qt::OddEvenFill);
        export_vector::_adauga_varfuri(
            a.cale, vf({{8, 8, 0}, {48, 8, 0.4142}, {48, 40, 0}, {8, 40, -0.3}}), true);
        export_vector::_adauga_varfuri(a.cale, vf({{20, 18, 1}, {30, 18, 1}}), true);
        a.umplere = "#c0392b";
        a.opacitate = 0.5;
        a.contur = "#000000";
        a.grosime = 0.4;
        s.push_back(a);
    }
    {
        // An open Bezier run: a cubic, then a quadratic, stroked in a colour with alpha.
        Strat a;
        export_vector::_adauga_varfuri(
            a.cale,
            vf({{62, 8, 0}, {70, 40, BEZ}, {88, -12, BEZ}, {98, 20, 0}, {106, 34, BEZ}, {114, 24, 0}}),
            false);
        a.contur = "#8027884a";
        a.grosime = 1.2;
        s.push_back(a);
    }
    {
        Strat a;
        a.cale.addEllipse(QRectF(84, 28, 26, 12));
        a.umplere = "#80b9770e";
        s.push_back(a);
    }
    {
        Strat a;
        a.cale = export_vector::_cale_text("Quilvane 42", "", 8, 62, 9, 0);
        a.umplere = "#000000";
        s.push_back(a);
    }
    {
        // The picture twice, clipped to the two rectangles it fills.
        Strat a;
        a.cale.setFillRule(Qt::OddEvenFill);
        a.cale.addRect(QRectF(64, 46, 24, 12));
        a.cale.addRect(QRectF(92, 46, 24, 12));
        a.contur = "#555555";
        a.grosime = 0.3;
        a.poza = export_vector::Poza{poza(), {loc(64, 46, 24, 12), loc(92, 46, 24, 12)}};
        s.push_back(a);
    }
    return s;
}

// A parametric drawing: variables, formulas, a locked distance, a second layer.
inline std::unique_ptr<model::Document> document() {
    auto d = std::make_unique<model::Document>();
    d->variabile = {{"L", "120"}, {"H", "L*2/3"}, {"nume", "\"Piesă «ß»\""}};
    auto r = std::make_shared<model::Forma>(
        "D1", model::DREPTUNGHI, "CONTUR",
        model::Campuri{{"x", "0"}, {"y", "0"}, {"w", "L"}, {"h", "H"}, {"r", "2"}});
    auto c = std::make_shared<model::Forma>(
        "C1", model::CERC, "Gauri", model::Campuri{{"cx", "D1.dr - 20"}, {"cy", "D1.my"}, {"r", "5"}});
    c->cote.seteaza("dr", {"D1", QString("dr"), QString("15")});
    auto p = std::make_shared<model::Forma>("P1", model::POLILINIE, "CONTUR",
                                            model::Campuri{{"x", "10"}, {"y", "10"}});
    p->puncte = {{"0", "0", "0"}, {"20", "0", "0.4142"}, {"20", "10", "1000000"},
                 {"10", "15", "1000000"}, {"0", "10", "0"}};
    p->inchisa = true;
    d->forme.append(r);
    d->forme.append(c);
    d->forme.append(p);
    d->asigura_layer("Gauri");
    return d;
}

} // namespace fixtura
