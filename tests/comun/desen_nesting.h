#pragma once

// A nesting job as users bring it from a DXF file: 46 plain polylines P1 …
// P46 with arcs and many points (stars, L plates whose inner corner is an
// arc, slots, gears with a bore, brackets with a rounded end and a hole), in
// a row below a 1000 x 700 sheet "Foaie". The tests and the benchmarks of
// the nesting page's run share it.

#include "geometrie/generatoare.h"
#include "model/model.h"

#include <QString>
#include <QStringList>
#include <memory>

namespace desen_nesting {

struct Desen {
    // What the user selects: every part, then the sheet.
    QStringList selectie;
    QStringList piese;
};

inline PunctText p(double x, double y, double b = 0) {
    return {QString::number(x, 'g', 10), QString::number(y, 'g', 10), QString::number(b, 'g', 10)};
}

inline PuncteText puncte(const generatoare::Varfuri& v, double dx, double dy) {
    PuncteText r;
    for (const Punct3& q : v)
        r.append(p(q.x + dx, q.y + dy, q.b));
    return r;
}

inline model::FormaPtr polilinie(const QString& nume, double x, double y, PuncteText pts,
                                 QList<PuncteText> inele = {}) {
    model::DateForma d;
    d.nume = nume;
    d.tip = model::POLILINIE;
    d.campuri.seteaza(QStringLiteral("x"), QString::number(x));
    d.campuri.seteaza(QStringLiteral("y"), QString::number(y));
    d.puncte = std::move(pts);
    d.inele = std::move(inele);
    d.inchisa = true;
    return std::make_shared<model::Forma>(std::move(d));
}

// A circle as two half-circle arcs about (cx, cy).
inline PuncteText cerc(double cx, double cy, double r) {
    return {p(cx + r, cy, 1), p(cx - r, cy, 1)};
}

// `n` parts cycling through the five kinds, each in a 200 mm cell of a row
// 300 mm below the sheet.
inline Desen umple(model::Document& doc, int n = 46) {
    Desen d;
    const double y = -300;
    for (int i = 0; i < n; ++i) {
        const double x = 200.0 * i;
        const QString nume = QStringLiteral("P%1").arg(i + 1);
        switch (i % 5) {
        case 0: // a star
            doc.adauga(
                polilinie(nume, x, y, puncte(generatoare::_stea(5 + i % 3, 55, 25, 0), 55, 55)));
            break;
        case 1: // an L plate whose inner corner is an arc
            doc.adauga(polilinie(nume, x, y,
                                 {p(0, 0), p(160, 0), p(160, 50), p(70, 50, -0.41421356), p(50, 70),
                                  p(50, 120), p(0, 120)}));
            break;
        case 2: // a slot
            doc.adauga(polilinie(nume, x, y, {p(20, 0), p(130, 0, 1), p(130, 40), p(20, 40, 1)}));
            break;
        case 3: { // a gear with its bore
            const generatoare::Contur g = generatoare::_roata(16, 5, 20, 20, 0);
            QList<PuncteText> inele;
            for (const auto& r : g.inele)
                inele.append(puncte(r, 45, 45));
            doc.adauga(polilinie(nume, x, y, puncte(g.puncte, 45, 45), inele));
            break;
        }
        default: // a bracket with a rounded end and its hole
            doc.adauga(polilinie(nume, x, y, {p(0, 0), p(140, 0, 1), p(140, 90), p(0, 90)},
                                 {cerc(140, 45, 12)}));
            break;
        }
        d.piese << nume;
    }
    doc.adauga(
        polilinie(QStringLiteral("Foaie"), 0, 0, {p(0, 0), p(1000, 0), p(1000, 700), p(0, 700)}));
    d.selectie = d.piese;
    d.selectie << QStringLiteral("Foaie");
    return d;
}

} // namespace desen_nesting
