#pragma once

// V-carving geometry: the medial axis of a region from the Delaunay
// triangulation of its sampled outline, its chains clipped at the bit's reach
// and raised to 3D centre lines, the flat bottom left beyond that reach, the
// passes by depth level, and the automatic choice of V-bit, depth and
// clearing end mills.
//
// Everything is pure computation on the caller's thread except the
// centre-line memo, which every thread shares under its own lock.

#include "baza/tipuri.h"
#include "cam/scule.h"
#include "cam/trasee.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace lucrare {
template <class V> class Memorie;
}

namespace gravura_v {

// ---- constants ----

inline constexpr double PAS_AXA = 0.2;         // mm, default outline sampling step
inline constexpr int PUNCTE_MAX = 3000;        // sample points per polygon, about
inline constexpr double TOL_3D = 0.01;         // mm, simplification of a centre line
inline constexpr double TOL_DISTANTA = 0.0025; // mm, a piece's distance against its chord
inline constexpr double CRESTA = 0.05;         // mm, ridge left between tip passes
inline constexpr double ARIE_MIN = 0.01;       // mm², an area this small counts as none
inline constexpr double ARIE_VARF = 100.0;     // mm², flat bottom the tip alone clears
inline constexpr double AUTO_FRACTIE = 0.5;
inline constexpr double AUTO_MAX = 12.0; // mm
inline constexpr double AUTO_CASTIG = 0.1;
inline constexpr double AUTO_CASTIG_ARIE = 1000.0; // mm²
inline constexpr int AUTO_FREZE = 3;

// ---- V-bit geometry ----

// Tangent of half the included angle, the angle clamped to 1°…179°.
double tan_jumatate(double unghi);
// The largest half-width cut with the full V: the radius, capped by the depth
// limit when it is above EPS.
double raza_maxima(double raza_scula, double unghi, double adancime_max);
// Stepover of tip passes that leave CRESTA-high ridges, at least 0.05 mm.
double pas_varf(double unghi);

// ---- medial axis ----

// The outline of a polygon sampled ring by ring, exterior first.
struct Esantion {
    std::vector<Punct2> pts;
    std::vector<int64_t> inel;   // ring number of each point
    std::vector<int64_t> poz;    // position within its ring
    std::vector<int64_t> n_inel; // points per ring
};
Esantion _puncte_contur(const GEOSGeometry* p, double pas);

// Straight axis pieces from A[i] to B[i] with their distances to the boundary.
struct Axa {
    std::vector<Punct2> A, B;
    std::vector<double> dA, dB;
    std::size_t size() const { return A.size(); }
};
inline Axa gol() {
    return {};
}
// The Voronoi edges between non-neighbouring samples whose both ends lie
// strictly inside `p`, in the order of their shared Delaunay edge.
Axa _axa_poligon(const GEOSGeometry* p, double pas);

// ---- chains ----

// (x, y, d) on a chain; (x, y, z) on a centre line.
using P3 = std::array<double, 3>;
using Lant = std::vector<P3>;

// Pieces split where the true distance to the boundary `marg` falls more than
// `tol` below the line between their ends' distances, so that depths taken
// along a piece never reach past the outline; the parts of a piece stay in
// its place, from its start to its end. Pieces that cannot come within `rc`
// stay whole.
Axa _rafineaza(const Axa& a, const GEOSGeometry* marg, double rc, double tol);
// Whole pieces within `rc` first, then the pieces cut where the interpolated
// distance reaches `rc`, each from its end within reach.
Axa _taie_la(const Axa& a, double rc);
// Branch-free chains ending at free ends and junctions, then closed loops.
std::vector<Lant> _lanturi(const Axa& a);
// Ramer–Douglas–Peucker in 3D with an explicit stack; a distance equal to
// `tol` drops the point. Fewer than three points come back as they are.
Lant _simplifica(const Lant& pts, double tol);

// ---- centre lines and flat bottoms ----

using Linii = std::vector<Lant>;

// The centre lines of `arie` for a bit of slope `tan_a` and reach `rc`,
// through the shared memo; the caller owns the copy.
Linii axe(const trasee::Arie& arie, double tan_a, double rc, double pas = PAS_AXA);
Linii _axe(const trasee::Arie& arie, double tan_a, double rc, double pas);
lucrare::Memorie<Linii>& _MEMORIE();
// The part of `arie` at least `rc` from its outline.
trasee::Arie arie_plata(const trasee::Arie& arie, double rc);
// Greedy nearest end first; a path reversed when its last point is strictly nearer.
Linii _ordine(const Linii& drumuri, Punct2 de_la);

// Cuts every line to its full depth level by level, `pas_z` apart at most.
void taie_axe(trasee::Traseu& t, const Linii& drumuri, double pas_z, double f_cob, double f_tai);

// ---- automatic choice ----

double raza_inscrisa(const trasee::Arie& arie);

struct Alegere {
    scule::Scula v;
    double adancime = 0.0;
    bool plin = false;
    double r_max = 0.0;
    double limita = 0.0;
    double arie_plata = 0.0;
    std::vector<std::pair<scule::Scula, double>> degajare;
    std::vector<std::pair<scule::Scula, double>> lasate;
    double rest = 0.0;
    bool de_scula = false;
};
// None when the list holds no V-bit with a diameter.
std::optional<Alegere> alege_automat(const trasee::Arie& arie,
                                     const std::vector<scule::Scula>& scule, double grosime,
                                     double start = 0.0);

} // namespace gravura_v
