#pragma once

// DXF reading and writing: the options that the window's menus set. The
// reader and the writer themselves come with the file-exchange work.

#include "baza/dict.h"
#include "potrivire/arce.h"

#include <QString>

namespace dxf_io {

// Import unit code -> its label, translated when first asked for.
const DictOrdonat<QString, QString>& UNITATI();

// Millimetres per drawing unit of the explicit choices ("auto" has none).
inline const DictOrdonat<QString, double> MM_PE_UNITATE = {{QStringLiteral("mm"), 1.0},
                                                           {QStringLiteral("cm"), 10.0},
                                                           {QStringLiteral("m"), 1000.0},
                                                           {QStringLiteral("inch"), 25.4}};

inline const QString ARCE = QStringLiteral("arce");
inline const QString SPLINE = QStringLiteral("spline");

// How the writer puts curves into DXF: fitted arcs and lines within
// `toleranta` millimetres, or exact SPLINE and ELLIPSE entities.
struct Curbe {
    QString mod = ARCE;
    double toleranta = arce::TOLERANTA;
};

// One record for the whole process: the window changes it in place, the
// writer only reads it.
inline Curbe CURBE;

} // namespace dxf_io
