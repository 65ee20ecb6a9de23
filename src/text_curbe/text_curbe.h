#pragma once

// Text geometry taken from the font itself: outline rings with their cubic
// Bezier segments, the filled area, and the shape a text becomes when it is
// converted to curves. Everything is laid out at one design pixel size and
// scaled to the text's height. No state: the CAM worker thread calls
// `inele_text` while the user-interface thread draws.

#include "geometrie/geometrie.h"
#include "geometrie/geos.h"
#include "model/model.h"

#include <QFont>
#include <QString>
#include <vector>

namespace text_curbe {

// Family of a text that names none.
inline const QString FONT_IMPLICIT = QStringLiteral("Arial");
// Design pixel size: path coordinates are in these pixels, and `h` mm stands for all of them.
inline constexpr int PIXELI = 1000;
// Simplification tolerance of the filled area per millimetre of text height.
inline constexpr double NETEZIRE = 0.0015;

// The family (FONT_IMPLICIT when empty) at `pixeli` pixels, hinting off so that
// outlines and boxes at the design size match glyphs painted at any size.
QFont font_qt(const QString& familie = {}, int pixeli = PIXELI);

// One closed contour of a glyph: anchors with bulge 0, Bezier controls with
// bulge BEZ, two between anchors; the first vertex is an anchor and is not
// repeated at the end (the ring may end on the two controls of its closing curve).
using Inel = geometrie::Varfuri;

// The outline rings of `text` set on one line, its baseline starting at (x, y)
// and turned by `a` degrees, stretched by `kx` along the baseline only. Rings
// keep the font's orientation, holes and outer contours alike, sorted stably by
// their smallest x (controls included). Empty for a text without contours.
std::vector<Inel> inele_text(const QString& text, const QString& familie, double h, double x,
                             double y, double a, double kx = 1.0);

// The filled area (even-odd over the contours, simplified by h x NETEZIRE), or
// null when the text has none.
geos::Geometrie arie_text(const QString& text, const QString& familie, double h, double x, double y,
                          double a, double kx = 1.0);

// The text shape `f` as closed curves placed by its evaluated fields `val`:
// one closed polyline whose points are the leftmost ring and whose rings are
// all the others (a rectangle for a lone axis-parallel box), with the text's
// layer and style and an empty name. Null when the text has no contour or a
// field is not finite. Adds nothing to any drawing.
model::FormaPtr in_curbe(const model::Forma& f, const ValoriEvaluate& val);

} // namespace text_curbe
