// A text shape converted into curves.

#include "text_curbe/text_curbe.h"

#include "operatii/operatii.h"

#include <algorithm>
#include <cmath>

namespace text_curbe {

model::FormaPtr in_curbe(const model::Forma& f, const ValoriEvaluate& val) {
    const double x = geometrie::camp(val, QStringLiteral("x"));
    const double y = geometrie::camp(val, QStringLiteral("y"));
    const double h = geometrie::camp(val, QStringLiteral("h"));
    const double a = geometrie::camp(val, QStringLiteral("a"), 0.0);
    const double kx = geometrie::lat_text(val);
    // An overflowing formula places the text nowhere: nothing to convert.
    for (const double v : {x, y, h, a, kx})
        if (!std::isfinite(v)) return nullptr;

    // The height is raised to at least 0.001 mm, so a zero or negative one still lays out with a
    // positive scale.
    const std::vector<Inel> inele = inele_text(f.text, f.font, std::max(h, 0.001), x, y, a, kx);
    if (inele.empty()) return nullptr;

    // Carries only the layer, group and style for the new polyline; the empty name leaves naming
    // to the caller.
    model::Forma sablon(QString(), model::POLILINIE, f.layer);
    sablon.umplere = f.umplere;
    sablon.culoare = f.culoare;
    sablon.grosime = f.grosime;
    sablon.opacitate = f.opacitate;
    sablon.grup = f.grup;
    // The check for an empty list makes `begin() + 1` valid; a single contour simply gives no
    // further rings.
    return operatii::_polilinie(inele.front(), true, {inele.begin() + 1, inele.end()}, &sablon);
}

} // namespace text_curbe
