#pragma once

// Relief machining: height grids from pictures and edge-profiled shapes,
// layered roughing and drop-cutter finishing.
//
// Grids and picture arrays are simulare::Tablou, so a relief grid goes into
// the simulated stock as it is. Picture arrays have row 0 at the picture's
// top; relief grids have row 0 lowest in Y.

#include "baza/tipuri.h"
#include "cam/tablou.h"
#include "cam/trasee.h"

#include <QImage>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <variant>
#include <vector>

namespace simulare {
struct Forma;
}

namespace relief {

using simulare::Tablou;
using trasee::Arie;

// How a relief's closed shape rises from its edge: rounded, a straight
// slope, a flat top with a chamfered edge.
inline const QStringList PROFILURI = {QStringLiteral("rotund"), QStringLiteral("con"),
                                      QStringLiteral("tesit")};

inline constexpr int64_t MAX_CELULE = 1'500'000;
inline constexpr double PAS_MIN = 0.1;
inline constexpr int64_t MAX_PUNCTE_DISTANTA = 60'000;
inline constexpr int64_t MAX_CELULE_DEGROSARE = 250'000;
inline constexpr double TREAPTA_MAX = 2.0;
inline constexpr int OFFSETURI_MAX = 21;
inline constexpr double TOL_LINIE = 0.01;
// Picture arrays the cache keeps before it starts over.
inline constexpr int MAX_POZE = 17;

// A picture's heights in [0, 1] (black 0, white 1), shared read-only. `numar`
// names this very array for the whole run: memo keys use it, never the
// address, which a later array may reuse.
struct ValoriPoza {
    std::shared_ptr<const Tablou> valori;
    uint64_t numar = 0;
};

// A picture source. `inv` maps a drawing point to the picture's unit square
// in QTransform's order: u = m11 x + m21 y + dx, v = m12 x + m22 y + dy, with
// v running down the rows. `arie` is the picture's outline in the drawing.
struct Poza {
    ValoriPoza valori;
    std::array<double, 6> inv{};
    Arie arie;
};

// A shape source: one polygon of a closed shape's or a text's filled area.
struct Contur {
    Arie arie;
};

using Sursa = std::variant<Poza, Contur>;

// The height grid: cell (j, i) covers [x0 + i pas, x0 + (i+1) pas) ×
// [y0 + j pas, y0 + (j+1) pas) and holds the height at its centre; 0 is the
// material's top, NaN where no source lies.
struct Grila {
    double x0 = 0, y0 = 0, pas = 1;
    Tablou z;
    Arie domeniu;
    Tablou plina() const { return z.plina(); }
};

// ---- picture heights ----

// The picture's grey levels smoothed by `raza_px` pixels, cached per
// (key, radius to a tenth): a repeated call gives the very same array.
ValoriPoza valori_poza(const QString& cheie, const QImage& img, double raza_px = 0.0);
// Empties the picture cache (tests).
void _goleste_poze();
int _numar_poze();

// Three box means of 2k + 1 cells each way, k = raza_px / 1.7 to the nearest
// integer; the input unchanged when k < 1.
Tablou netezeste(Tablou a, double raza_px);
// The mean of the 2k + 1 values down each column centred on each cell, rows
// beyond either end counting as that end's row.
Tablou _medie(const Tablou& a, int64_t k);
// Bilinear value at unit-square coordinates, the border continuing outward.
double _esantion(const Tablou& valori, double u, double v);

// ---- distances and edge profiles ----

// The distance of each point to the nearest boundary segment of the region;
// zeros when it has none.
std::vector<double> _distanta(const Arie& arie, std::span<const double> px,
                              std::span<const double> py);
// The same, interpolated from a coarser lattice when the region is large
// against the grid step.
std::vector<double> _distanta_rara(const Arie& arie, std::span<const double> px,
                                   std::span<const double> py, double pas);
// Height factors in [0, 1] from the distances to the edge.
std::vector<double> _profil(std::span<const double> d, const QString& profil, double panta);

// Which cell centres of a row lie inside a region, by exact ring crossings,
// even-odd per polygon; the boundary counts as outside, as GEOS's contains
// predicate has it. Built once per region, asked once per row.
class Interior {
public:
    explicit Interior(const Arie& arie);
    // For i in [i0, i1): in[i - i0] = 1 when (x0 + (i + 0.5) pas, y) is inside.
    void rand(double y, double x0, double pas, int i0, int i1, std::vector<uint8_t>& in) const;

private:
    struct Muchie {
        double ax, ay, bx, by;
    };
    std::vector<std::vector<Muchie>> poligoane_;
};

// ---- the grid ----

// The grid of the sources over their grown, united regions; absent when there
// is nothing to cut.
std::optional<Grila> calculeaza(const std::vector<Sursa>& surse, double inaltime,
                                bool inversat = false,
                                const QString& profil = QStringLiteral("rotund"),
                                double panta = 0.0, std::optional<double> pas = std::nullopt,
                                double margine = 0.0);

// ---- toolpaths ----

// Finishing gives no moves above this many points.
inline constexpr int64_t MAX_PUNCTE_FINISARE = 20'000'000;

// The forward m × m block maximum of a, cut at the last row and column; a
// itself when m ≤ 1.
Tablou _maxim_bloc(const Tablou& a, int64_t m);
// The footprint sampling of the drop cutter: blocks of m cells, a zero border
// of n cells, the margin `jum` of a block's lower distance bound and the
// reach k in blocks; `offseturi` those of the (2k + 1)² offsets within reach.
struct _Amprenta {
    double r = 0, jum = 0, pas = 1;
    int64_t m = 1, n = 0, k = 0;
    int offseturi = 0;
};
_Amprenta _amprenta(double raza, double pas);
// The tip height of the cutter over each point: no part of its surface below
// the grid (cells without a height at the material top), never above 0.
std::vector<float> varf(const Grila& grila, const simulare::Forma& forma,
                        std::span<const double> px, std::span<const double> py);

// The roughing's coarse heights: block maxima of m × m cells, m the least
// that keeps them within MAX_CELULE_DEGROSARE.
Tablou _grosier(const Tablou& plin);
// The union of the true cells' squares (`ny` rows of `nx`), simplified.
Arie _arie_masca(const std::vector<uint8_t>& masca, int ny, int nx, double x0, double y0,
                 double pas);
// A bound on the laps the ramp makes, summed over the levels' shortest
// tool-centre rings; `depasita` when the roughing was left out for it.
struct LimitaRampa {
    double tururi_max;
    bool depasita = false;
};
// Zig-zag pockets level by level, leaving `adaos` above the relief; true
// when some level was cut. Under a `limita` that the ramp (or a ramp that is
// not finite) passes, nothing at all is cut.
bool degrosare(trasee::Traseu& t, const Grila& grila, double raza, double pas_lat, double pas_z,
               double adaos, double rampa, double f_cob, double f_tai, double unghi = 0.0,
               bool climb = true, LimitaRampa* limita = nullptr);
// The raster rows over the region, sampled every `pas_punct`, in cutting order.
std::vector<std::vector<Punct2>> _randuri(const Arie& domeniu, double pas, double unghi,
                                          double pas_punct);
// Thins a chain: a point within tol / 2 of the segment between its kept
// neighbours goes, never two neighbours in one pass.
std::vector<trasee::Poz> _simplifica(const std::vector<trasee::Poz>& p, double tol = TOL_LINIE);
// Raster finishing at the drop cutter's heights, chains joined where the next
// row starts close by inside the region; per level, none following the
// surface. Gives the number of points visited over all levels; above
// MAX_PUNCTE_FINISARE nothing is appended.
int64_t finisare(trasee::Traseu& t, const Grila& grila, const simulare::Forma& forma, double pas,
                 double unghi, const std::vector<std::optional<double>>& nivele, double f_cob,
                 double f_tai);

} // namespace relief
