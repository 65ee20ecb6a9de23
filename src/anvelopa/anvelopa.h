#pragma once

// The envelope frame: four sides that are straight, a single arc (a
// parabolic bulge), a double arc (one sine period) or two cubic Bezier pieces,
// shaped by the nodes the user drags; the point of a side at its parameter,
// the mapping of a box into the frame (a bilinearly blended Coons patch) and
// the deformation of whole outlines. Pure functions of their arguments.
//
// Node list: corners 0, 2, 4, 6 (bottom-left, bottom-right, top-right,
// top-left), middle nodes 1, 3, 5, 7 of the bottom, right, top and left
// sides; in the mode "liber" entries 8 to 23 are the Bezier handles, side k
// owning 8 + 4k to 11 + 4k.

#include "baza/dict.h"
#include "baza/eroare.h"
#include "baza/tipuri.h"

#include <QString>
#include <array>
#include <vector>

namespace anvelopa {

using Noduri = std::vector<Punct2>;
// (start corner, middle node, end corner). Bottom and top run from left to
// right, left and right from bottom to top.
using Latura = std::array<int, 3>;
// (xmin, ymin, xmax, ymax).
using Cutie = std::array<double, 4>;

inline constexpr Latura JOS{0, 1, 2};
inline constexpr Latura DREAPTA{2, 3, 4};
inline constexpr Latura SUS{6, 5, 4};
inline constexpr Latura STANGA{0, 7, 6};
// A side's position here is its side number.
inline constexpr std::array<Latura, 4> LATURI{JOS, DREAPTA, SUS, STANGA};

// Steps in which a side is sampled.
inline constexpr int PUNCTE_LATURA = 400;
// Millimetres within which a deformed outline is simplified.
inline constexpr double TOL_SIMPLIFICARE = 0.01;

// More points than a deformation may make: a shape far larger than the box
// it is mapped from. Nothing was computed.
class EroarePrea : public Eroare {
public:
    using Eroare::Eroare;
};
// The most points the densification of one deformation may give.
inline constexpr size_t MAX_PUNCTE = 4'000'000;

// Side mode key -> label, in the order the envelope docker offers them:
// "drept", "arc", "dublu", "liber". Built on first use.
const DictOrdonat<QString, QString>& MODURI();
// The length of a mode's node list: 24 for "liber", 8 for the others.
int numar_noduri(const QString& mod);

// The chord parameter of a mode's middle node: 0.25 for "dublu", else 0.5.
double _t_nod(const QString& mod);
// The side profile at t: 4t(1 - t) for "arc", sin(2 pi t) for "dublu", else 0.
double _forma(const QString& mod, double t);
// The middle node of a side with corners a and b whose displacement from the
// chord point at the node fraction is d, and its inverse.
Punct2 pozitie_nod_mijloc(const QString& mod, Punct2 a, Punct2 b, Punct2 d);
Punct2 deplasare(const QString& mod, Punct2 a, Punct2 b, Punct2 nod);
Punct2 _bezier(Punct2 p0, Punct2 c1, Punct2 c2, Punct2 p3, double t);
// The functions below raise geometrie::EroareCheie for a mode that is not a
// key of MODURI, a node list that is not its mode's length, a side that is not
// one of LATURI or an index the list does not have.

// The point at t of a side (one of LATURI); t is not clamped.
Punct2 punct_latura(const QString& mod, const Noduri& noduri, const Latura& latura, double t);
// The image in the frame of the box point (x, y); an extent of exactly 0
// divides by 1, points outside the box are extrapolated.
Punct2 mapeaza(const QString& mod, const Noduri& noduri, const Cutie& cutie, double x, double y);

// n + 1 points along a side at t = p / n, start corner to end corner.
std::vector<Punct2> latura_puncte(const QString& mod, const Noduri& noduri, const Latura& latura,
                                  int n = PUNCTE_LATURA);
// The closed frame outline from corner 0 round to corner 0 again, 4 * 400 + 1 points.
std::vector<Punct2> contur(const QString& mod, const Noduri& noduri);

// ---- the node model: new lists, the argument is never changed ----

// Every middle node at the midpoint of its side's corners.
Noduri _cu_mijloace(const Noduri& noduri);
// A new frame on the box (st, jos, dr, sus): straight sides in every mode,
// the free mode's handles at the sixths of each side.
Noduri noduri_initiale(const Cutie& cutie, const QString& mod = QStringLiteral("arc"));
// The frame carried from mode `vechi` to `nou`; the displacement of a middle
// node is what survives between the arc modes.
Noduri schimba_mod(const Noduri& noduri, const QString& vechi, const QString& nou);
// 24 points whose Bezier pieces pass through the old sides at t = k / 6.
Noduri _spre_liber(const Noduri& noduri, const QString& vechi);
// The node (0 to 7) that handle i (8 to 23) belongs to.
int nod_maner(int i);
// The two handles of node n, ascending.
std::array<int, 2> manere_nod(int n);
// Point i put at (x, y) with what it carries: a corner its sides' middle
// nodes (or, free, its handles), a free node its handles, a handle of a free
// middle node the opposite handle turned to stay smooth.
Noduri muta_nod(const QString& mod, const Noduri& noduri, int i, double x, double y);
// Corner i put at (x, y), each middle node of its two sides keeping its displacement.
Noduri muta_colt(const QString& mod, const Noduri& noduri, int i, double x, double y);

// A point chain with its closed flag; a closed chain does not repeat its first point.
struct Inel {
    std::vector<Punct2> puncte;
    bool inchis = false;
    bool operator==(const Inel&) const = default;
};

// The chain cut so that no piece is longer than `pas`.
std::vector<Punct2> _densifica(const std::vector<Punct2>& pts, bool inchis, double pas);
// Every ring densified to 1/300 of the box's larger extent, mapped into the
// frame and, from 3 points on, simplified by TOL_SIMPLIFICARE; one result per
// ring, in order, with its flag. Raises EroarePrea, before any work, when the
// densification would give more than MAX_PUNCTE points.
std::vector<Inel> deformeaza(const std::vector<Inel>& inele, const QString& mod,
                             const Noduri& noduri, const Cutie& cutie);

} // namespace anvelopa
