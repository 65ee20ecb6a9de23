#pragma once

// The toolpath engine, pure planar geometry on the CAM worker: exact line and
// arc segments, region offsets and oriented rings, the move-list builder,
// depth passes and the cutting order of pieces. Nothing here keeps state
// between calls; regions are GEOS geometries made on the calling thread's
// context.
//
// The toolpath preview that the canvas draws over the drawing: each kind of
// move as polylines in drawing millimetres, in the order the tool travels.
// Built by the CAM side from move lists and handed to the canvas whole; the
// canvas keeps its own Qt cache beside it and never changes it.

#include "baza/tipuri.h"
#include "geometrie/geos.h"

#include <QString>
#include <QStringList>
#include <array>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace offset_exact {
class Primitive;
}

namespace trasee {

// Points in the order of travel.
using Linie = std::vector<Punct2>;

struct Previzualizare {
    std::vector<Linie> rapide;  // runs of rapid moves
    std::vector<Linie> taieri;  // runs of cutting moves (level or rising)
    std::vector<Linie> intrari; // runs of moves that go down while travelling
    Linie coborari;             // where the tool plunges straight down
    // Per operation result that cuts, when tool widths are shown: the width
    // the tool cuts at the operation's depth and that result's cut and entry
    // polylines.
    std::vector<std::pair<double, std::vector<Linie>>> benzi;
    // The start of each contour or hole in cutting order; empty when the
    // cutting-order numbers are off.
    Linie repere;

    bool gol() const {
        return rapide.empty() && taieri.empty() && intrari.empty() && coborari.empty() &&
               benzi.empty() && repere.empty();
    }
};

// ---- constants (mm, degrees where named) ----

// The geometric zero.
inline constexpr double EPS = 1e-9;
// Lines and arcs are re-fitted to the points of an offset ring within this.
inline constexpr double TOL_ARC = 0.003;
// Largest gap between a buffered arc and its chords; also the default chord
// tolerance of densified paths.
inline constexpr double TOL_OFFSET = 0.0005;
// A vertex is a corner when the direction turns there by strictly more.
inline constexpr double UNGHI_COLT = 10.0;
// Size-class factor of the small-pieces-first orders.
inline constexpr double CLASA_MICI = 1.5;
// Rapid speed of the cycle-time estimate and the simulation, mm/min.
inline constexpr double RAPID_MM_MIN = 15000.0;

// ---- vocabulary tables ----

// A stored key and its English label; the dialog shows `eticheta(a)`.
struct Alegere {
    const char* cheie;
    const char* text;
};

// Cutting orders within one containment level.
inline constexpr std::array<Alegere, 8> STRATEGII{{
    {"auto", "Nearest next (automatic)"},
    {"mici", "Small parts first"},
    {"mici_material", "Small parts first, keeping material around"},
    {"mijloc", "From the centre outwards"},
    {"capat", "From one end"},
    {"lungime", "Rows along the length (X)"},
    {"latime", "Rows along the width (Y)"},
    {"manual", "In the order I choose"},
}};
// Where a "capat" order starts.
inline constexpr std::array<Alegere, 4> CAPETE{{
    {"stanga", "Left"},
    {"dreapta", "Right"},
    {"jos", "Bottom"},
    {"sus", "Top"},
}};
// Where a closed contour is entered.
inline constexpr std::array<Alegere, 3> INTRARI{{
    {"auto", "Automatic"},
    {"colt", "At a corner (end of a side)"},
    {"mijloc", "In the middle of the longest side"},
}};

// The label of a table entry in the current language.
QString eticheta(const Alegere& a);

// ---- segments ----

// Arc data: centre, radius (positive), start angle and signed sweep (radians).
struct DateArc {
    double cx = 0, cy = 0, r = 0, a0 = 0, th = 0;
};

// A straight line or a circular arc from p0 to p1 by its bulge (tan of a
// quarter of the signed sweep, positive counter-clockwise). All trigonometry
// is done once here; a Seg is never changed after it is built. Values that
// are not finite are refused.
struct Seg {
    Seg(Punct2 p0, Punct2 p1, double b = 0.0);

    Punct2 p0;
    Punct2 p1;
    double b;
    double L;
    std::optional<DateArc> _c;

    std::optional<Punct2> centru() const;
    // The point at the fraction t of the length; t is not clamped.
    Punct2 punct(double t) const;
    // The piece between the fractions t0 < t1; the ends stay exact at 0 and 1.
    Seg bucata(double t0, double t1) const;
    Seg invers() const;
};

// Segment lists are shared and never changed, so "the same list" is a pointer.
using ListaSeg = std::shared_ptr<const std::vector<Seg>>;
ListaSeg lista(std::vector<Seg> segs);

// Segments of a vertex list (x, y, bulge of the segment that starts there);
// segments not longer than EPS are dropped.
ListaSeg segmente(const std::vector<Punct3>& vf, bool inchis);
// Segments of a ring of points with lines and arcs re-fitted within TOL_ARC.
ListaSeg din_inel(const std::vector<Punct2>& coords, bool inchis = true);
// The path as points whose chords stay within tol of its arcs; a closed
// result does not repeat its first point.
std::vector<Punct2> puncte_dese(const std::vector<Seg>& segs, bool inchis, double tol = TOL_OFFSET);
double lungime(const std::vector<Seg>& segs);

// One piece of a path and the path distance at which it starts.
struct Bucata {
    Seg s;
    double la;
};
// The pieces between the path distances d0 and d1, running around a closed
// path as often as needed; distances keep counting over later laps.
std::vector<Bucata> _bucati(const std::vector<Seg>& segs, bool inchis, double d0, double d1);

// ---- regions ----

// A planar area (polygon, multi-polygon or collection, maybe empty); none is
// a null pointer. Shared, so an unchanged region is returned as itself.
using Arie = std::shared_ptr<const GEOSGeometry>;
Arie arie(geos::Geometrie g);
// Null or empty.
bool goala(const Arie& a);

// A ring as the library gives it: (x, y) points, the first repeated at the end.
using Inel = std::vector<Punct2>;

// Segments per quarter circle of a buffer of radius r within TOL_OFFSET, 8 to 256.
int _quad(double r);
// The region grown by d (> 0) or shrunk by -d, round joins; the region itself
// when |d| < EPS.
Arie umfla(const Arie& arie, double d);
// The non-empty polygons of g (members of a collection, not searched further).
std::vector<Arie> poligoane(const Arie& g);
// Every exterior and hole, oriented so that the region lies right of the
// direction of travel when material_la_dreapta, left otherwise.
std::vector<Inel> inele(const Arie& regiune, bool material_la_dreapta);
// The number of other rings that strictly contain each ring's first point.
std::vector<int> _adancime_continere(const std::vector<Inel>& lista);
// The even-odd combination of the areas; nulls and empty ones are skipped.
Arie unire(const std::vector<Arie>& arii);
// The length of the region's shortest ring; infinity when it has none.
double inel_minim(const Arie& a);

// ---- the move list ----

struct Poz {
    double x = 0, y = 0, z = 0;
    bool operator==(const Poz&) const = default;
};

// One move: 'r' rapid, 'l' straight feed, 'a' arc about (cx, cy) from the
// previous end, clockwise when `orar`. x, y, z is always the end point.
struct Miscare {
    char fel = 'r';
    double x = 0, y = 0, z = 0;
    double cx = 0, cy = 0;
    bool orar = false;
    double f = 0;

    static Miscare r(double x, double y, double z) { return {'r', x, y, z, 0, 0, false, 0}; }
    static Miscare l(double x, double y, double z, double f) {
        return {'l', x, y, z, 0, 0, false, f};
    }
    static Miscare a(double x, double y, double z, double cx, double cy, bool orar, double f) {
        return {'a', x, y, z, cx, cy, orar, f};
    }
    bool operator==(const Miscare&) const = default;
};
using Miscari = std::vector<Miscare>;

// The move list of one operation under construction, with the tool position.
class Traseu {
public:
    explicit Traseu(double safe_z, double gap = 3.0);

    Miscari m;
    double safe_z;
    double gap;
    std::optional<Poz> poz;
    // The start of every piece cut, in cutting order; the strategies fill it.
    std::vector<Punct2> repere;

    void rapid(std::optional<double> x = std::nullopt, std::optional<double> y = std::nullopt,
               std::optional<double> z = std::nullopt);
    void linie(double x, double y, double z, double f);
    void seg(const Seg& s, double z1, double f);
    void sus();
    void intra(Punct2 p, double z_de_la, double f);
    void pe_drum(const std::vector<Seg>& segs, bool inchis, double d0, double d1, double z0,
                 double z1, double f);
};

// ---- depth passes ----

// Equal levels from the shallowest to the full depth, steps of at most max(pas_z, 0.1).
std::vector<double> niveluri(double adancime, double pas_z);
void taie_inchis(Traseu& t, const std::vector<Seg>& segs, const std::vector<double>& nivele,
                 double rampa, double f_cob, double f_tai, double z_sus = 0.0);
void taie_deschis(Traseu& t, const std::vector<Seg>& segs, const std::vector<double>& nivele,
                  double rampa, double f_cob, double f_tai, double z_sus = 0.0);

// ---- cutting order ----

// The cutting-order settings of one operation; unknown keys fall back to the defaults.
struct Ordine {
    Ordine(QString strategie = QStringLiteral("auto"), QString capat = QStringLiteral("stanga"),
           QString intrare = QStringLiteral("auto"), double latime = 6.0);

    QString strategie;
    QString capat;
    QString intrare;
    double latime;
};

// A piece to order: points in cutting order, cut from the first, left at the last.
using Piesa = std::vector<Punct2>;
using Piese = std::vector<Piesa>;
using Indici = std::vector<std::size_t>;
// A manual rank; none for a piece whose shape is not in the manual order.
using Rang = std::optional<int>;
using Ranguri = std::vector<Rang>;

// Box centre, area and box of one piece.
struct Info {
    Punct2 centru;
    double arie = 0;
    geos::Anvelopa cutie;
};
Info _info(const Piesa& c);

std::size_t _cel_mai_aproape(const Piese& lista, const Indici& cand, Punct2 poz);
// Maps a piece index to its key; smaller goes first.
using Cheie = std::function<double(std::size_t)>;
Indici _lacom(const Piese& lista, const Indici& grup, Punct2 poz, const Cheie& cheie = {},
              double banda = 0.0);
Indici _mici(const Piese& lista, const std::vector<Info>& info, const Indici& grup, Punct2 poz);
Indici _randuri_piese(const Piese& lista, const std::vector<Info>& info, const Indici& grup,
                      Punct2 poz, int axa);
Indici _cu_material(const Piese& lista, const std::vector<Info>& info, const Indici& grup,
                    Punct2 poz, double latime);
Indici _ordine_grup(const Piese& lista, const std::vector<Info>& info, const Indici& grup,
                    Punct2 poz, const Ordine& ordine, const std::optional<Ranguri>& rang);
// Every index once: the deepest containment level first, each level by the strategy.
Indici ordoneaza(const Piese& lista, Punct2 de_la = {0.0, 0.0},
                 const std::optional<std::vector<int>>& adancimi = std::nullopt,
                 const std::optional<Ordine>& ordine = std::nullopt,
                 const std::optional<Ranguri>& rang = std::nullopt);

// A shape of the manual order: its rank and its geometry (area or lines).
using FormaRang = std::pair<Rang, Arie>;
// One rank per piece from the nearest ranked shape; none when nothing is ranked.
std::optional<Ranguri> rang_dupa_forme(const Piese& lista,
                                       const std::optional<std::vector<FormaRang>>& forme_ordonate);

// ---- entry points, corners and dogbones ----

// Unit direction from a to b; (0, 0) when they are at most EPS apart.
Punct2 _directie(Punct2 a, Punct2 b);
// The closed contour restarted at its entry point by `intrare` (INTRARI) and the
// tool's position; the list itself when nothing changes.
ListaSeg porneste(const ListaSeg& segs, const QString& intrare, const std::optional<Poz>& poz);

// v turned counter-clockwise by a radians.
Punct2 _rot(Punct2 v, double a);
Punct2 _dir(Punct2 a, Punct2 b);
// A sharp vertex with its unit arriving and leaving tangents.
struct Colt {
    Punct2 v;
    Punct2 d_in;
    Punct2 d_out;
};
// The vertices of a vertex list where the direction turns by more than UNGHI_COLT.
std::vector<Colt> colturi(const std::vector<Punct3>& vf, bool inchis);
// Whether a point lies on the side the tool cuts away.
using InTaiere = std::function<bool(Punct2)>;
// The loop with an out-and-back move at every corner the tool cannot reach;
// the list itself when none is added.
ListaSeg adauga_dogbone(const ListaSeg& segs, const std::vector<Colt>& colturi_lista, double raza,
                        const InTaiere& in_taiere);

// ---- strategies ----

// Warning keys; the only one is MICA, the tool fits nowhere in the region.
using Avertizari = QStringList;
inline const QString MICA = QStringLiteral("mica");

// One offset ring as segments: rebuilt exactly from `prim` when it holds
// segments and the ring matches, else its points re-fitted.
ListaSeg inel_segs(const Inel& coords, const offset_exact::Primitive* prim, double d);

// Outside ("exterior") or inside profile of a region.
Avertizari profil(Traseu& t, const Arie& arie, double raza, const QString& parte,
                  const std::vector<double>& nivele, double rampa, double f_cob, double f_tai,
                  bool climb = true,
                  const std::optional<std::vector<Colt>>& colturi_lista = std::nullopt,
                  double adaos = 0.0, const offset_exact::Primitive* prim = nullptr,
                  const std::optional<Ordine>& ordine = std::nullopt,
                  const std::optional<std::vector<FormaRang>>& forme_rang = std::nullopt);

// A drawn path to cut with the tool centre on it.
struct Drum {
    ListaSeg segs;
    bool inchis = false;
};
Avertizari pe_linie(Traseu& t, const std::vector<Drum>& drumuri, const std::vector<double>& nivele,
                    double rampa, double f_cob, double f_tai,
                    const std::optional<Ordine>& ordine = std::nullopt,
                    const std::optional<std::vector<FormaRang>>& forme_rang = std::nullopt);

// Whether the tool may go straight from a to b at depth: not longer than
// max_len, and inside the (prepared) safe region unless a and b meet.
bool _legatura_buna(const GEOSPreparedGeometry* regiune_sigura, Punct2 a, Punct2 b, double max_len);

// Pocket of a region: offset rings ("spirala", any mode but "zigzag") or rows
// at `unghi` degrees ("zigzag"), `pas` apart.
Avertizari buzunar(Traseu& t, const Arie& arie, double raza, double pas,
                   const std::vector<double>& nivele, double rampa, double f_cob, double f_tai,
                   const QString& mod = QStringLiteral("spirala"), double unghi = 0.0,
                   bool climb = true,
                   const std::optional<std::vector<Colt>>& colturi_lista = std::nullopt,
                   double adaos = 0.0, const offset_exact::Primitive* prim = nullptr,
                   double z_sus0 = 0.0);
// The rows of a zig-zag pocket over the tool-centre region, in cutting order.
std::vector<std::vector<Punct2>> _randuri(const Arie& regiune, double pas, double unghi);

// Holes drilled at the centres, pecking by `ciocanire` when it is above EPS.
Avertizari gaurire(Traseu& t, const std::vector<Punct2>& centre, double adancime, double ciocanire,
                   double f_cob, const std::optional<Ordine>& ordine = std::nullopt,
                   const std::optional<Ranguri>& rang = std::nullopt);

// ---- time and preview ----

// Machining time of a move list in seconds, from lengths and feeds alone.
double timp(const Miscari& miscari, const std::optional<Poz>& de_la = std::nullopt);
// The polylines the canvas draws for the move lists; `diametre` gives each
// list its band width. `repere` stays empty: the CAM dock fills it.
Previzualizare previzualizare(const std::vector<Miscari>& liste_miscari, double pas_grade = 6.0,
                              const std::optional<std::vector<double>>& diametre = std::nullopt);
// The same over lists held elsewhere, so a caller need not copy its moves.
Previzualizare previzualizare_in_loc(const std::vector<const Miscari*>& liste_miscari,
                                     double pas_grade = 6.0,
                                     const std::optional<std::vector<double>>& diametre =
                                         std::nullopt);

} // namespace trasee
