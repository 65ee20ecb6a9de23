#pragma once

// A uniform grid over named boxes, built once and only read afterwards, and
// the distances from one point to many segments in one pass. Every snap and
// every hit test of the canvas starts here.

#include <Eigen/Core>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace index_spatial {

// Cells along the larger side of the indexed extent.
inline constexpr int CELULE = 256;
// A box covering more cells than this is tested on every query instead.
inline constexpr int MAX_CELULE = 1024;

// (xmin, ymin, xmax, ymax), millimetres.
using Cutie = std::array<double, 4>;
// One segment per row: x1, y1, x2, y2.
using Segmente = Eigen::Array<double, Eigen::Dynamic, 4>;

class IndexCutii {
public:
    // Keys in the caller's order; absent boxes, and boxes that are not
    // finite, are left out.
    explicit IndexCutii(std::vector<std::pair<QString, std::optional<Cutie>>> intrare);

    // The index's own copy of the input, in input order.
    QStringList chei;
    std::vector<Cutie> cutii;
    // Positions (into `chei`) of the boxes kept out of the cells.
    std::vector<int32_t> mari;
    double pas = 1.0;
    double x0 = 0.0;
    double y0 = 0.0;

    // The cell of a point, held within -1..CELULE + 1: no key lies outside
    // 0..CELULE, so the clamp changes no answer, and far or non-finite
    // coordinates never reach an integer conversion.
    std::pair<int, int> _celula(double x, double y) const;

    // Keys of the boxes meeting the closed rectangle, each once, in input order.
    QStringList in_cutie(double qx0, double qy0, double qx1, double qy1) const;
    // The same within `tol` of the point on both axes (a square, not a circle).
    QStringList langa(double x, double y, double tol) const;
    // The positions behind `in_cutie`, ascending.
    std::vector<int32_t> _pozitii(double qx0, double qy0, double qx1, double qy1) const;

    // Gives key `k` (a position into `chei`) the box `c`, finite, in place
    // of a rebuild: a box that leaves its cells is tested on every query, as
    // the large ones are. False, and nothing changed, once so many keys have
    // left their cells that a rebuild is cheaper than the queries.
    bool muta(int32_t k, const Cutie& c);

    // The keys of one cell in entry order; cells that hold none.
    QStringList celula(int i, int j) const;
    qsizetype celule_ocupate() const { return ocupate_; }

private:
    static constexpr int LATURA = CELULE + 1; // cells 0..CELULE on each axis
    // The keys of cell (i, j) are continut_[inceput_[k] .. inceput_[k + 1]),
    // k = i * LATURA + j: one flat array instead of a list per cell.
    std::vector<int32_t> inceput_;
    std::vector<int32_t> continut_;
    qsizetype ocupate_ = 0;
    // Keys tested on every query because they left their cells.
    size_t scoase_ = 0;
    // Each key's rectangle of cells (i0, j0, i1, j1): a walk meets a key in
    // every cell of it, and takes it only in the first. i0 > i1 marks a key
    // kept out of the cells; one that left them still stands in its old
    // cells with i0 = INT16_MAX, which no walk takes.
    std::vector<std::array<int16_t, 4>> domenii_;

    struct Domeniu {
        int i0, j0, i1, j1;
    };
    Domeniu _domeniu(const Cutie& c) const;
};

// Distance from (x, y) to each segment, the projection clipped to the
// segment; one shorter than 1e-6 is measured from its first point.
Eigen::ArrayXd dist_segmente(double x, double y, const Segmente& a);

} // namespace index_spatial
