#pragma once

// The free region of a location search without building it: its vertices
// are the forbidden shapes' vertices, the crossings of their edges with each
// other and with the inner-fit box, and the box's corners, kept when no shape
// holds them inside. GEOS would spend most of a search uniting the shapes.

#include "baza/tipuri.h"
#include "geometrie/geos.h"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

namespace nesting {

// A shape's rings as plain points: every ring without its closing repeat,
// one after another, and its box. Inside is by the even-odd rule over all
// rings, which holds for polygons with holes and for multi-polygons.
struct Contur {
    std::vector<Punct2> p;
    std::vector<uint32_t> inceput; // where each ring starts in p
    std::vector<uint32_t> urm;     // the index of each point's successor on its ring
    geos::Anvelopa cutie;
    // The edges (by their first point) reaching each horizontal band of the
    // box, so that a point is tested against a few edges, not all.
    double y0 = 0, banda = 1;
    std::vector<uint32_t> benzi; // where each band's edges start in laturi
    std::vector<uint32_t> laturi;
    // The box cut into gx x gy cells, and the edges crossing each cell, for
    // the nearest edge to a point.
    uint32_t gx = 0, gy = 0;
    double cw = 1, ch = 1;
    std::vector<uint32_t> celule; // where each cell's edges start in laturi_celule
    std::vector<uint32_t> laturi_celule;
    // Per cell: 1 wholly inside, -1 wholly outside, 0 near an edge. A
    // cell is whole when no edge reaches it or the cells around it.
    std::vector<int8_t> fel_celule;
    // Per cell near an edge: 1 or -1 when its centre is inside or outside,
    // 0 when the centre is too near an edge to tell. A point of the cell
    // is told from the centre by the few edges of the cell between them,
    // not by the many of its band.
    std::vector<int8_t> centru_celule;
    // Per cell: the rings of cells around it that no edge reaches, which
    // the nearest-edge search skips.
    std::vector<uint16_t> inele_goale;
};

Contur contur_din(const GEOSGeometry* g);

struct Mutat {
    const Contur* c;
    double dx, dy;
};

// Strictly inside the moved shape: points within `eps` of its boundary are
// on it, so a piece that only touches is free.
bool inauntru(const Mutat& m, Punct2 q, double eps);
// How far q lies inside the moved shape: its distance to the nearest edge
// when `inauntru` holds, else 0. The shortest move that frees it. Once the
// depth is known to be at least `limita`, a value at least `limita` instead:
// deep points cost the most to measure, and a caller that only compares
// them with a bound stops there.
double adancime(const Mutat& m, Punct2 q, double eps,
                double limita = std::numeric_limits<double>::infinity());

// The candidates of the free region (the box less the moved shapes), free
// ones only, best score first; equal scores in the order they are found. A
// position where the piece touches several pieces at once is kept, though
// the union of the shapes would cover it: it is free. Found lazily, a band
// of the box at a time along the axis the score weighs most (the score
// rises with both coordinates): the best place is usually found long before
// the last band.
class CautareLibere {
public:
    CautareLibere(const geos::Anvelopa& ifp, const std::vector<Mutat>& interzis,
                  double (*scor)(double, double));
    ~CautareLibere();
    CautareLibere(CautareLibere&&) noexcept;
    CautareLibere& operator=(CautareLibere&&) noexcept;

    struct Liber {
        double s;
        Punct2 q;
    };
    std::optional<Liber> urmatorul();

private:
    struct Stare;
    std::unique_ptr<Stare> d_;
};

// The first `cate` of them.
std::vector<Punct2> varfuri_libere(const geos::Anvelopa& ifp, const std::vector<Mutat>& interzis,
                                   double (*scor)(double, double), std::size_t cate);

} // namespace nesting
