#pragma once

// A background picture traced into closed shapes filled with its colours,
// laid exactly over the picture: the picture is read at work size, its
// colours grouped into classes, and every class but the one of the border
// becomes smoothed pixel outlines rebuilt from lines and arcs.
//
// Pure functions on the caller's thread, which may be any: the same picture
// and settings always give the same shapes.

#include "baza/eroare.h"
#include "baza/tipuri.h"
#include "geometrie/geos.h"
#include "model/model.h"

#include <QList>
#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

namespace vectorizare {

// The picture or its record cannot be used; the message is translated.
class EroareImagine : public Eroare {
public:
    using Eroare::Eroare;
};

// Stopped through its Progres: nothing came out.
class Oprita : public Eroare {
public:
    using Eroare::Eroare;
};

// Told the share done, 0 ... 1, between steps; false stops the tracing,
// which then raises Oprita.
using Progres = std::function<bool(double)>;

// The longest side of the work picture, px.
inline constexpr int PIXELI_LUCRU = 1400;
// Pixels sampled to estimate the class colours.
inline constexpr int ESANTION = 30000;
// Refinement passes over the sample.
inline constexpr int ITERATII = 4;

// The work picture laid over white: h rows of w pixels of red, green, blue
// in 0 ... 255, row 0 on top.
struct Pixeli {
    int w = 0, h = 0;
    std::vector<float> rgb;
    // The work picture's longest side over the decoded picture's.
    double scara = 1.0;
    // The decoded picture's size: its proportions, which a side kept at one
    // work pixel no longer shows.
    int w0 = 0, h0 = 0;
};

// Decodes the record's "date", brings the longest side to PIXELI_LUCRU
// unless it is within 50 px of it, and composites transparency onto white.
Pixeli _pixeli(const model::ImagineFundal& im);

struct Clase {
    int k = 0;
    std::vector<float> centre; // k colours, red, green, blue
    std::vector<int32_t> et;   // the class of every pixel, in row order
};

// k colour classes estimated on a seeded sample, then every pixel's nearest
// class (the lowest index on ties). Class 0 comes from the most frequent
// colour bin.
Clase _kmeans(const Pixeli& px, int k);

// h rows of w pixels, row 0 on top; 1 where the pixel belongs to the class.
struct Masca {
    int w = 0, h = 0;
    std::vector<uint8_t> v;
    uint8_t la(int c, int r) const {
        return v[static_cast<size_t>(r) * static_cast<size_t>(w) + static_cast<size_t>(c)];
    }
};

// 3 x 3 majority with the border replicated outwards.
Masca _netezeste_masca(const Masca& m);
// The union of the mask's row runs as unit-high boxes, in the pixel frame
// (x the column, y the row downwards); null when no pixel is set.
geos::Geometrie _arie_masca(const Masca& m);
// Corner cutting of a closed ring given without its closing point: each pass
// doubles the points.
std::vector<Punct2> _chaikin(const std::vector<Punct2>& pts, int ori = 2);
// Parts under `pete` dropped, holes under it filled, rings cut smooth, the
// result repaired and simplified at tol / 4; null when nothing is left.
geos::Geometrie _neted(const GEOSGeometry* geom, double tol, double pete);
// A polyline refitted with lines and arcs within `tol` mm, under the same
// name; any other shape, and a generated one, as it came.
model::FormaPtr _in_arce(const model::FormaPtr& f, double tol);

// The shapes of one picture record, in class order (largest class first),
// empty when every class is background or specks. `culori` is truncated and
// clamped to 2 ... 16; `netezire` (px) and `pete` (px²) are in pixels of the
// picture as stored.
QList<model::FormaPtr> forme_din_imagine(const model::ImagineFundal& im, double culori = 2,
                                         double netezire = 0.4, double pete = 20,
                                         const QString& layer = QStringLiteral("CONTUR"),
                                         bool umplere = true, const Progres& progres = {});

// Sets the editor's vectorisation seam; called before the window is built.
void instaleaza();

} // namespace vectorizare
