#pragma once

// Plain value types that several layers exchange.

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

// A flat point (x, y) in drawing coordinates, millimetres, Y up.
struct Punct2 {
    double x = 0;
    double y = 0;
    bool operator==(const Punct2&) const = default;
};

// A vertex (x, y, bulge): the bulge belongs to the segment to the next vertex.
struct Punct3 {
    double x = 0;
    double y = 0;
    double b = 0;
    bool operator==(const Punct3&) const = default;
};

// A shape's evaluated fields: field name to number.
using ValoriEvaluate = QHash<QString, double>;

// One stored point of a point list: x, y, bulge[, corner radius, corner kind][, node kind],
// every item a text (the first four numbers or formulas).
using PunctText = QStringList;
using PuncteText = QList<PunctText>;
