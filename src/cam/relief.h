#pragma once

// Relief machining: height grids from pictures and edge-profiled shapes,
// layered roughing and drop-cutter finishing.

#include <QString>
#include <QStringList>

namespace relief {

// How a relief's closed shape rises from its edge: rounded, a straight
// slope, a flat top with a chamfered edge.
inline const QStringList PROFILURI = {QStringLiteral("rotund"), QStringLiteral("con"),
                                      QStringLiteral("tesit")};

} // namespace relief
