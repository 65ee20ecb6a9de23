#pragma once

// The engine package's sheet nesting: its records, the rotations a piece may
// take, the bottom-left slide onto as many sheets as needed, the check of a
// result against the pieces given, and the common cuts and cut plan of a
// filled sheet. Callers' records are read attribute by attribute: every
// attribute may be missing, and a missing one that a path needs raises
// EroareAtribut on that path only.

#include "baza/eroare.h"
#include "baza/tipuri.h"
#include "geometrie/geos.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace nest_engine {

// A record lacks an attribute that the path reading it requires.
class EroareAtribut : public Eroare {
public:
    using Eroare::Eroare;
};

// One polygon, shared as it is: nobody changes a placed or cached outline.
using Poligon = std::shared_ptr<const GEOSGeometry>;
Poligon comun(geos::Geometrie g);

// An outline told apart by identity: caches key on the object, so one
// changed in place keeps the key it was first given.
using Contur = std::shared_ptr<std::vector<Punct2>>;

struct Piece {
    Contur outline;
    std::optional<QString> ref;
    std::optional<QString> cabinet;
    std::optional<bool> has_grain;
    std::optional<QString> grain;
    std::optional<bool> allow_rot_90;
    // Written on every piece placed.
    std::optional<bool> placed;
    std::optional<int> plate_idx;
    std::optional<double> rot;
    std::optional<Punct2> pos;
};
using PieceP = std::shared_ptr<Piece>;

struct NestSettings {
    std::optional<double> plate_w, plate_h, margin, usable_w, usable_h, spacing, step;
    std::optional<bool> group_pieces;
    std::optional<bool> grain_continuous, nfp_builtin;
    std::optional<bool> respect_grain, rot_fibra_h;
    std::optional<bool> allow_rot_90, allow_rot_180, allow_rot_270;
    std::optional<bool> free_rotation;
    std::optional<double> free_step;
};

struct Placement {
    PieceP piece;
    double x = 0, y = 0, rot = 0;
    // The piece's outline where it was placed; x, y: its box's corner.
    Poligon poly;
    // What the piece takes of the sheet there: null when it is `poly`
    // itself (a valid outline).
    Poligon amprenta = nullptr;
    const GEOSGeometry* ocupat() const { return amprenta ? amprenta.get() : poly.get(); }
};

using Taietura = std::pair<Punct2, Punct2>;
using Linie = std::vector<Punct2>;

struct Plate {
    Plate(int idx_, double width_, double height_, double margin_)
        : idx(idx_), width(width_), height(height_), margin(margin_) {}
    int idx;
    double width, height, margin;
    std::vector<Placement> placements;
    std::vector<Poligon> remnants, losses; // kept empty
    std::vector<Taietura> common_cuts;
    std::vector<Linie> cut_plan;

    geos::Geometrie usable() const;
    double used_area() const;
    double efficiency() const;
};

struct Rezultat {
    std::vector<Plate> plates;
    std::vector<PieceP> unplaced;
    QStringList warnings;
};

// (placed so far, total, 1-based sheet number).
using Progres = std::function<void(int, int, int)>;
// Seconds of a steady clock; injectable so that budgets are tested by reads.
using Ceas = std::function<double()>;
double secunde();
// How long a road may run, as the no-fit road takes it: none or 0 is no
// limit; once it has passed, pieces not yet placed stay unplaced.
struct Termen {
    std::optional<double> time_budget;
    Ceas ceas;
};
// True once the budget has passed; a clock that throws ends the call.
using Oprit = std::function<bool()>;
using Rotatii = std::function<std::vector<double>(const Piece&, const NestSettings&)>;

// The value of a required attribute, or EroareAtribut naming it.
template <class T> const T& cere(const std::optional<T>& v, const char* nume);

// A required size: EroareAtribut without it, an Eroare unless it is finite
// (it would reach GEOS).
double marime(const std::optional<double>& v, const char* nume);

// The polygon of a piece's outline: EroareAtribut without one, an Eroare for
// a coordinate that is not finite, geos::EroareGeos under three points.
geos::Geometrie poligon_piesa(const Piece& p);
double arie_piesa(const Piece& p);
// The footprint turned by `rot` about (0, 0), its box moved to start at (0, 0);
// the outline itself when it goes round no area.
geos::Geometrie _oriented(const Piece& p, double rot);
geos::Geometrie _oriented(const GEOSGeometry* poligon, double rot);
// What a piece takes of the sheet: everything its outline goes round. A
// valid polygon stands as it is. Any other (a ring that crosses or touches
// itself, folds back or goes round twice) is read as the union of the parts
// GEOS's MakeValid finds in it, holes filled; where that union falls into
// parts or leaves some of the line out (a spike), the line itself, grown by
// BANDA, joins in: one rigid piece over every point the cutter passes.
// A ring whose edges meet more than INTALNIRI_REPARARE times, which MakeValid
// would take seconds or minutes over, is read by its outer boundary
// (`granita_exterioara`): the same region, holes filled, its boundary grown
// by the band, which holds the rounding of its meetings and joins it where
// it pinches or sends a spike out. Where the walk gives up (past
// MUNCA_GRANITA, or lost among segments that lie within its tolerance of
// each other), GEOS's repair while the ring meets itself a thousand times
// at most, else the hull; where GEOS fails on the ring, its hull.
inline constexpr double BANDA = 0.01;
inline constexpr std::size_t INTALNIRI_REPARARE = 64;
inline constexpr std::size_t MUNCA_GRANITA = 20'000'000;
struct Amprenta {
    // Null when the outline goes round no area.
    geos::Geometrie poligon;
    // Read from an outline that was not a valid polygon.
    bool refacuta = false;
    // What the count of the ring's meetings found, and the outer boundary's
    // work when it was walked: time-free measures of what the reading cost.
    geometrie::Intalniri intalniri;
    bool pe_granita = false;
    std::size_t munca = 0;
};
Amprenta amprenta(const GEOSGeometry* g);
Amprenta amprenta(const GEOSGeometry* g, std::size_t intalniri_reparare, std::size_t munca_granita);
// What reading outlines costs grows with their coordinates: a road asks
// for the time, or Stop, between outlines once it has read this many more.
inline constexpr std::size_t COORDONATE_CITITE = 20000;
std::size_t coordonate(const GEOSGeometry* g);

// How many outlines that are no valid polygon this process has read, and
// how many of them GEOS's repair read: the tests' time-free counts of what
// a job reads, and how.
std::size_t amprente_refacute();
std::size_t reparari_geos();
// The outer boundary of the arrangement a ring's edges make (every crossing,
// touching and overlap a node), walked once round counter-clockwise from its
// lowest leftmost vertex, the outside on its right: what the ring goes round
// lies inside it. Points a billionth of the ring's size apart (or the
// rounding where it lies) are one point, and take one point's coordinates;
// the walk ends where it leaves a point by an exit it left that point by
// before. Lost at that tolerance (its loop misses the start or runs
// clockwise), it walks again at a billionth of where the ring lies. None
// when the walks need more than `munca` edge tests (`facuta`: how many they
// made), are lost at both tolerances, or the ring has no extent.
std::optional<std::vector<Punct2>> granita_exterioara(const std::vector<Punct2>& inel,
                                                      std::size_t munca,
                                                      std::size_t* facuta = nullptr);
// The piece's footprint (`amprenta`) as one polygon, or an Eroare naming
// the piece when its outline goes round no area.
geos::Geometrie contur_valid(const Piece& p);
// A piece as the roads read it, once per piece and job: its outline's
// polygon and its footprint, one object when the outline is valid or goes
// round no area (`arie` false).
struct Citita {
    Poligon contur;
    Poligon amprenta;
    bool arie = true;
    bool refacuta() const { return contur != amprenta; }
};
// `refuza`: an Eroare naming the piece when it goes round no area.
Citita citeste(const Piece& p, bool refuza = true);
// The outline where its footprint, turned by `rot` about (0, 0), was put as
// `pusa`: the same turn and the same move.
Poligon contur_pus(const Citita& c, double rot, const Poligon& pusa);
// The outline turned by `rot`, moved as the footprint's box is moved to
// start at (0, 0).
geos::Geometrie _contur_oriented(const Citita& c, double rot);

// --- growth ---
// The outline grown by d (shrunk for d < 0) with mitred corners: every
// growth of a nesting road, for the spacing, the occupied area and the
// simplification, goes through here. Where GEOS cannot make the mitre (on
// edges a few ulps long its offsets meet NaN), the round growth with its
// chords pushed out to the true offset takes its place, and where that
// fails too a growth (d > 0) is the box grown by d: an outline that only
// grows, never an error that ends a job.
geos::Geometrie creste(const GEOSGeometry* g, double d, double limita_mitra);
// The round growth by d with the chords pushed out: no point of the true
// offset lies outside it. The same last road.
geos::Geometrie creste_rotund(const GEOSGeometry* g, double d);
// The union of the parts; where GEOS cannot node them, snapped to a grid
// far below a micrometre, and past that their hull: a region that holds
// every part.
geos::Geometrie uneste(const std::vector<const GEOSGeometry*>& parti);
// The last roads a job takes where GEOS fails on a sound outline: growths
// round or by the box, unions, footprints and no-fit polygons by their
// hulls, a piece's place that could not be searched. Counted per process,
// for the tests and benchmarks: how often a fallback runs.
enum class Ocol {
    crestere_rotunda,
    crestere_cutie,
    uniune_invelitoare,
    amprenta_invelitoare,
    suma_invelitori,
    loc_neincercat,
    numar
};
void numara(Ocol o);
std::size_t ocoluri(Ocol o);

// --- rotations and grain ---
std::optional<double> unghi_fibra(const Piece& p, const NestSettings& s);
std::optional<double> orientare_fibra(const Piece& p, const NestSettings& s);
std::vector<double> _rotations_for(const Piece& p, const NestSettings& s);

// --- bottom-left slide ---
// The placed polygons of one sheet with a box tree over them, rebuilt whole
// after each placement (GEOS fills a tree once, on its first query).
struct Asezate {
    std::vector<Poligon> poligoane;
    std::unique_ptr<geos::ArboreSTR> arbore;
    void cauta(const GEOSGeometry* g, const std::function<void(std::size_t)>& gasit) const;
};
bool _collides(const GEOSGeometry* poly, const Asezate& placed, double spacing);
// Stops where it is once `oprit` says so.
geos::Geometrie _slide(const GEOSGeometry* poly, const Asezate& placed,
                       const GEOSPreparedGeometry* usable, double spacing, double step,
                       const Oprit& oprit = {});

// One sheet being filled.
class StarePlaca {
public:
    StarePlaca(const Plate& placa, double margin);
    // The best resting place of the piece (polygon, angle), or none; none
    // also once `oprit` says so. `contur`: the piece's valid polygon.
    std::optional<std::pair<geos::Geometrie, double>> cea_mai_buna(const Piece& p,
                                                                   const NestSettings& s) const;
    std::optional<std::pair<geos::Geometrie, double>> cea_mai_buna(const Piece& p,
                                                                   const GEOSGeometry* contur,
                                                                   const NestSettings& s,
                                                                   const Oprit& oprit) const;
    void inregistreaza(Poligon p, double gap);
    const std::vector<Punct2>& ancore() const { return ancore_; }

private:
    geos::Geometrie usable_;
    geos::Pregatita usable_p_;
    Asezate asezate_;
    std::vector<Punct2> ancore_;
};

// The pieces onto as many sheets as needed, bottom-left; the native engine
// takes the whole job when present, unless `nfp_builtin`. Every outline is
// made valid, or refused, before the first placement.
Rezultat nest(const std::vector<PieceP>& pieces, const NestSettings& s,
              const Progres& progress = {}, const Termen& termen = {});
// The native twin of the bottom-left path, on the ordered work list.
Rezultat _nest_rs(const std::vector<PieceP>& lucru, const NestSettings& s, const Progres& progress);

// The order both drivers nest in: by cabinet, reference and size with
// continuous grain, else larger first; stable.
std::vector<PieceP> ordoneaza(const std::vector<PieceP>& pieces, const NestSettings& s);
// The same with each piece's area as `arie` gives it.
std::vector<PieceP> ordoneaza(const std::vector<PieceP>& pieces, const NestSettings& s,
                              const std::function<double(const Piece&)>& arie);
// "{n} piese nu incap ..." with the sizes as whole numbers; the driver's
// text says what to check.
QString nu_incap(std::size_t n, const NestSettings& s, bool driver);
// Writes the piece's attributes and appends its placement at the box of
// `poly`, its outline placed; `amprenta`: its footprint there, when another.
Placement& pune(Plate& p, const PieceP& piesa, double rot, Poligon poly,
                Poligon amprenta = nullptr);
// Every piece unplaced, under the warning of pieces no sheet takes: the
// time ran out before anything was placed.
Rezultat _neasezate(const std::vector<PieceP>& pieces, const NestSettings& s, bool driver);
// Ends one sheet of either driver: an empty one ends the run with the pieces
// left, the 200th stops it; otherwise `ramase` become the work list. False
// when the run is over.
bool inchide(Rezultat& r, Plate p, std::vector<PieceP>& lucru, std::vector<PieceP> ramase,
             const NestSettings& s, bool driver);

// --- reconciliation ---
std::pair<std::vector<PieceP>, QStringList>
reconciliaza(const std::vector<PieceP>& pieces, const std::vector<Plate>& plates,
             const std::optional<std::vector<PieceP>>& unplaced = std::nullopt);

// --- common cuts ---
struct Directie {
    double ux = 0, uy = 0, L = 0;
};
std::vector<std::pair<Punct2, Punct2>> _edges(const GEOSGeometry* poly);
Directie _seg_dir(Punct2 a, Punct2 b);
std::vector<Taietura> find_common_cuts(Plate& plate, double spacing, double tol = 0.4,
                                       double min_len = 30.0);
double common_cut_savings(const Plate& plate);

// --- cut plan ---
std::vector<Linie> build_cut_plan(Plate& plate, double tool_dia);
double cut_plan_length(const Plate& plate);
double raw_outline_length(const Plate& plate);

[[noreturn]] void _lipsa(const char* nume);
template <class T> const T& cere(const std::optional<T>& v, const char* nume) {
    if (!v) _lipsa(nume);
    return *v;
}

} // namespace nest_engine
