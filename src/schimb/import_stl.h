#pragma once

// STL models, binary or ASCII, read into triangles and turned into a 16-bit
// grey height map (white = highest) whose PNG carries the model's scale, as
// the source of a relief operation.
//
// The messages are plain English and are not translated: the import command
// shows them under its own translated "Cannot read {cale}:" line.

#include "baza/eroare.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace import_stl {

// Every failure of reading or rasterising a model.
class EroareStl : public Eroare {
public:
    using Eroare::Eroare;
};

struct Varf {
    double x = 0, y = 0, z = 0;
    bool operator==(const Varf&) const = default;
};
using Triunghi = std::array<Varf, 3>;
// In the file's order, in the file's units (taken as millimetres).
using Triunghiuri = std::vector<Triunghi>;

// The up-side keys: the side of the model that ends up facing +Z.
const QStringList& AXE();

// The triangles of an STL file. Binary when the size is exactly 84 + 50 x the
// count at offset 80, ASCII otherwise. Empty only for a binary file whose
// count is 0. Fails with "no triangles", on a token that is not a number, on
// a coordinate that is not finite, and with the system's reason when the file
// cannot be read.
Triunghiuri citeste(const QString& cale);
Triunghiuri citeste_date(const QByteArray& date);

// A copy turned so that the side `sus` faces +Z; never a mirror image.
Triunghiuri orienteaza(const Triunghiuri& tri, const QString& sus = QStringLiteral("z+"));

inline constexpr int MAX_PX = 1600;
// Triangles spanning at most this many pixels are rasterised in size classes
// 1, 2, 4, 8; a power of two, so that every span falls in one class.
inline constexpr int LOT_MIC = 8;

// Heights in millimetres above the model's lowest point, row j counted from
// the smallest Y; minus infinity where no triangle reached yet.
struct Grila {
    int w = 0, h = 0;
    std::vector<double> v;
    double& la(int i, int j) { return v[static_cast<size_t>(j) * static_cast<size_t>(w) + i]; }
};

struct Harta {
    // h rows of w values, row 0 at the largest Y (the model seen from above).
    std::vector<uint16_t> valori;
    int w = 0, h = 0;
    double px_mm = 0; // pixels per millimetre
    double lat = 0, lung = 0, inalt = 0; // extents along X, Y and Z, mm
};

// The model turned by `sus`, scaled so that its longer horizontal side spans
// `max_px` pixels (`max_px` + 1 when the product lands just above), its top
// surface rasterised (highest wins) and normalised to 0 ... 65535. Fails with
// "no triangles" and "flat model" (no extent along X or Y).
Harta harta(const Triunghiuri& tri, const QString& sus = QStringLiteral("z+"),
            int max_px = MAX_PX);

// Rasterisers of triangles in the pixel frame; both only raise cells.
// `_lot` tests the (k + 1)^2 cells from each triangle's lowest corner cell.
void _lot(Grila& buf, std::span<const Triunghi> lot, int k);
// Every cell of the triangle's clipped bounding box.
void _mare(Grila& buf, const Triunghi& t);

// A 16-bit greyscale PNG of the h x w values (row 0 on top) whose dots per
// metre, on both axes, are px_mm x 1000 rounded half to even.
QByteArray png16(const std::vector<uint16_t>& valori, int w, int h, double px_mm);

} // namespace import_stl
