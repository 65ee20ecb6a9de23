#pragma once

// The geometry kernel: point lists with bulge arcs and Bezier control points
// turned into flat outlines, the outlines and boxes of every shape kind, text
// boxes and dimension geometry. Everything here is a pure function of its
// arguments; the only shared state is the memo store, which the user-interface
// thread and the CAM worker reach at once, and the text-measuring hook.

#include "baza/dict.h"
#include "baza/eroare.h"
#include "baza/tipuri.h"

#include <QString>
#include <QStringList>
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <numbers>
#include <optional>
#include <utility>
#include <vector>

namespace geometrie {

// ---- constants ----

// Bulge marker of a Bezier control point; any |bulge| >= BEZ / 10 counts.
inline constexpr double BEZ = 1000000.0;
// Equal parameter steps of one flattened Bezier segment.
inline constexpr int PUNCTE_BEZIER = 32;
// Largest distance (mm) between an arc and the chord of one sampling step.
inline constexpr double ABATERE_ARC = 0.02;
// Largest and smallest arc sampling steps, radians (5 and 0.5 degrees).
inline constexpr double PAS_ARC = 5.0 * std::numbers::pi / 180.0;
inline constexpr double PAS_ARC_MIN = 0.5 * std::numbers::pi / 180.0;
// Entry count at which the memo store is emptied whole.
inline constexpr std::size_t MEMO_MAX = 60000;

// A rectangle's per-corner radius fields: bottom-left, bottom-right,
// top-right, top-left of the normalised box.
const QStringList& RAZE_COLTURI();
// Dimension orientation letter to the code stored as the evaluated field "o".
const DictOrdonat<QString, int>& ORIENT();

// Snap kinds carried by snap points.
inline const QString NOD = QStringLiteral("nod");
inline const QString MIJLOC = QStringLiteral("mijloc");
inline const QString CENTRU = QStringLiteral("centru");
inline const QString QUADRANT = QStringLiteral("quadrant");

// Box (left, bottom, right, top) of a text in units of its height, origin on
// the baseline at the text origin, second axis upwards.
using CutieText = std::array<double, 4>;
using MasuraText = std::function<CutieText(const QString& text, const QString& font)>;
// The installed text-measuring function, or empty (then text boxes are
// estimated from the character count). Set once at start-up by
// `texte::instaleaza`, before any worker runs; only read afterwards.
extern MasuraText MASURA_TEXT;

// ---- types ----

// Evaluated point list / vertex list: (x, y, bulge) each.
using Varfuri = std::vector<Punct3>;
using PuncteEvaluate = Varfuri;
// Flat point list.
using Puncte = std::vector<Punct2>;
using Inele = std::vector<Varfuri>;
// (xmin, ymin, xmax, ymax).
using Cutie = std::array<double, 4>;
// Closed flag of a point list: closed, open, or not given (the list decides).
using Inchisa = std::optional<bool>;

// A required evaluated field is missing; the message names it.
class EroareCheie : public Eroare {
public:
    explicit EroareCheie(const QString& camp);
    const QString& camp() const noexcept { return camp_; }

private:
    QString camp_;
};

// An index outside a list (a Bezier segment without control points).
class EroareIndex : public Eroare {
public:
    using Eroare::Eroare;
};

// Geometry that divides by zero (the arc of a straight or zero-length bulge).
class EroareImpartire : public Eroare {
public:
    using Eroare::Eroare;
};

// The value of a required field of `v`; EroareCheie when absent.
double camp(const ValoriEvaluate& v, const QString& nume);
// The value of a field, `implicit` when absent.
double camp(const ValoriEvaluate& v, const QString& nume, double implicit);

// ---- Bezier segments ----

// True when the bulge slot marks a Bezier control point.
inline bool e_control(double b) {
    return b >= BEZ / 10 || b <= -BEZ / 10;
}

// True when some point of the list is a control point.
bool are_bezier(const Varfuri& varfuri);

// One anchor-to-anchor segment: start anchor index, the control indices in
// order of travel (wrapping past the end of a closed list), end anchor index.
struct Segment {
    int i = 0;
    std::vector<int> ctrl;
    int j = 0;
    bool operator==(const Segment&) const = default;
};

// The segments of a list in anchor order. Not given: closed exactly when the
// list is not empty and its first or last point is a control point.
std::vector<Segment> segmente(const Varfuri& varfuri, Inchisa inchisa = std::nullopt);

// The two cubic controls of a segment: one control q is the quadratic raised
// to a cubic, two or more give the first and the last. EroareIndex when
// `ctrl` is empty.
std::pair<Punct2, Punct2> _controale(const Varfuri& varfuri, const std::vector<int>& ctrl,
                                     Punct2 p0, Punct2 p3);
inline std::pair<Punct2, Punct2> _controale(const Varfuri& varfuri, const std::vector<int>& ctrl,
                                            const Punct3& p0, const Punct3& p3) {
    return _controale(varfuri, ctrl, Punct2{p0.x, p0.y}, Punct2{p3.x, p3.y});
}

// Point of the cubic Bezier at t (t not restricted); exact at t = 0 and 1.
Punct2 bezier(Punct2 p0, Punct2 c1, Punct2 c2, Punct2 p3, double t);
template <typename A, typename B, typename C, typename D>
Punct2 bezier(const A& p0, const B& c1, const C& c2, const D& p3, double t) {
    return bezier(Punct2{p0.x, p0.y}, Punct2{c1.x, c1.y}, Punct2{c2.x, c2.y}, Punct2{p3.x, p3.y},
                  t);
}

// ---- memo store ----

// Key of the shared memo: a tag ('a' flattening, 'd' flat point lists, 'c'
// polyline boxes) and the numbers of the arguments, compared bit for bit
// after -0.0 and NaN are normalised, so numerically equal lists share one key.
class CheieMemo {
public:
    explicit CheieMemo(char eticheta);
    CheieMemo& adauga(double x);
    CheieMemo& adauga(const Varfuri& varfuri);
    CheieMemo& adauga(Inchisa inchisa);
    bool operator==(const CheieMemo& o) const { return hash_ == o.hash_ && date_ == o.date_; }
    std::size_t hash() const { return hash_; }

private:
    std::vector<std::uint64_t> date_;
    std::size_t hash_ = 0;
};

// On a hit the stored value; on a miss (the store is emptied whole first when
// it holds MEMO_MAX or more entries) `fa` runs outside the lock and its
// result is stored. An error from `fa` reaches the caller and nothing is
// stored. The returned value is shared and immutable: copy it to change it.
std::shared_ptr<const Varfuri> _memo(const CheieMemo& cheie, const std::function<Varfuri()>& fa);
std::shared_ptr<const Puncte> _memo(const CheieMemo& cheie, const std::function<Puncte()>& fa);
std::shared_ptr<const Cutie> _memo(const CheieMemo& cheie, const std::function<Cutie()>& fa);

// Turns the memo on or off (tests compare both); off computes every call.
void seteaza_memo(bool activ);
bool memo_activ();

// Reading a file meets each outline once: the memo would only copy keys and
// push out the entries worth keeping. Off on this thread while one lives.
class FaraMemo {
public:
    FaraMemo();
    ~FaraMemo();
    FaraMemo(const FaraMemo&) = delete;
    FaraMemo& operator=(const FaraMemo&) = delete;

private:
    bool inainte_;
};
std::size_t marime_memo();
void goleste_memo();

// ---- flattening and arc sampling ----

// Every Bezier segment replaced by its start anchor (bulge 0) and 31 samples;
// straight and bulge segments keep their start anchor. A list without
// control points comes back as it is. Memoised; returns the caller's own copy.
Varfuri aplatizeaza_bezier(const Varfuri& varfuri, Inchisa inchisa = std::nullopt);
// The computation behind `aplatizeaza_bezier`, without the memo.
Varfuri _aplatizeaza(const Varfuri& varfuri, Inchisa inchisa = std::nullopt);

// Arc sampling step (radians) for a radius of either sign.
double pas_arc(double r);

// Start and end angle of a counter-clockwise arc.
struct UnghiuriArc {
    double a1 = 0;
    double a2 = 0;
};
// Degrees at or beyond this are taken below a turn before an arc is raised.
constexpr double UNGHI_MARE = 1e9;
// The angles (degrees) of an arc as every outline, writer and toolpath
// draws it: an end more than a turn past the start is taken one turn past it
// (a full circle); a start or end that reaches `UNGHI_MARE` is taken below
// one turn by an exact remainder, the sweep to its end kept: there a whole
// turn changes little or nothing. Other angles, and angles that are not
// finite, come back as they are.
UnghiuriArc unghiuri_mici(double a1, double a2);
// a2 raised above a1 by whole turns of `tura` (equal ends: one turn); an end
// already above stays. One turn at a time while few, then all at once; NaN
// when no number of turns gets above a1 (an angle not finite, or so large
// that a turn no longer changes it: see `unghiuri_mici`).
double peste(double a1, double a2, double tura);

// Points of the arc (elliptic when `ry` is given) from a1 counter-clockwise
// to a2, degrees, both ends included. An a2 not above a1 is taken whole turns
// further. Non-finite angles give no points; the count is capped.
Puncte arc_puncte(double cx, double cy, double r, double a1, double a2,
                  std::optional<double> ry = std::nullopt);

// ---- bulge arcs ----

// Circle of a bulge segment, counter-clockwise from a1 to a2 (degrees).
struct ArcBulge {
    double cx = 0, cy = 0, r = 0, a1 = 0, a2 = 0;
};
// EroareImpartire for b = 0 or p1 = p2.
ArcBulge _bulge_arc(Punct2 p1, Punct2 p2, double b);
// Samples of the arc after p1, ending at (the computed) p2; a straight or
// zero-length segment gives p2 alone.
Puncte bulge_puncte(Punct2 p1, Punct2 p2, double b);
// End points of the arc, then its points at the axis directions strictly
// inside it.
Puncte _arc_extreme(double cx, double cy, double r, double a1, double a2,
                    std::optional<double> ry = std::nullopt);

// ---- rectangles ----

struct Raze {
    double rx = 0, ry = 0;
};
// Radii of a circle or arc; never fails.
Raze raze(const ValoriEvaluate& v);

struct Dreptunghi {
    double x = 0, y = 0, w = 0, h = 0, r = 0;
};
// Normalised box (w, h >= 0) and the common radius clamped to it.
Dreptunghi dreptunghi_norm(const ValoriEvaluate& v);
// Per corner in RAZE_COLTURI order: the field that sets it ("r1".."r4", or "r")
// and its clamped radius.
std::array<std::pair<QString, double>, 4> raze_dreptunghi(const ValoriEvaluate& v);
// Closed counter-clockwise ring of 4 to 8 vertices, first not repeated.
Varfuri dreptunghi_varfuri(const ValoriEvaluate& v);
// The axis-parallel rectangle (box, common corner radius) that a closed
// vertex list without control points draws: four sharp corners, or four equal
// outward quarter arcs among eight vertices, its vertices the rectangle's in
// their order within 1e-4 (the 4 decimals a record keeps) at any size;
// nothing otherwise. The list may start anywhere and run either way.
std::optional<Dreptunghi> _dreptunghi(const Varfuri& varfuri);

// ---- polylines ----

// The points placed at the polyline's origin (x, y); Bezier segments
// flattened unless `brut`.
Varfuri polilinie_varfuri(const ValoriEvaluate& v, const Varfuri& puncte, bool brut = false);
// Flat point list with Bezier segments flattened and bulge arcs sampled; a
// closed list ends with its first point again. Memoised; returns the
// caller's own copy.
Puncte din_varfuri(const Varfuri& varfuri, bool inchisa);
Puncte _din_varfuri(const Varfuri& varfuri, bool inchisa);

// ---- outlines ----

struct Contur {
    Puncte puncte;
    bool inchisa = false;
    bool operator==(const Contur&) const = default;
};

// The outlines of one shape of kind `tip`; an unknown kind has none.
std::vector<Contur> contururi(const QString& tip, const ValoriEvaluate& v,
                              const Varfuri& puncte = {}, bool inchisa = false,
                              const QString& text = {}, const Inele& inele = {},
                              const QString& font = {});

// ---- boxes ----

// Axis-aligned box of one shape; a kind without outlines gives (0, 0, 0, 0).
Cutie cutie(const QString& tip, const ValoriEvaluate& v, const Varfuri& puncte = {},
            bool inchisa = false, const QString& text = {}, const Inele& inele = {},
            const QString& font = {});
Cutie _cutie_polilinie(const ValoriEvaluate& v, const Varfuri& puncte, bool inchisa,
                       const Inele& inele);

// ---- texts ----

using Colturi = std::array<Punct2, 4>;

// Width factor of a text: max(kx, 1) / 100, kx 100 when absent.
double lat_text(const ValoriEvaluate& v);
// The least height (mm) a text is painted at, whatever its "h".
inline constexpr double INALTIME_MIN_TEXT = 0.001;
// Corners bottom-left, bottom-right, top-right, top-left of the rotated text
// box, measured by MASURA_TEXT or estimated.
Colturi text_cutie(const ValoriEvaluate& v, const QString& text, const QString& font = {});

// ---- dimensions ----

struct CotaGeometrie {
    Punct2 p1, p2, q1, q2;
    double val = 0;
    double ung = 0;
    Punct2 n;
    // Angle dimensions only.
    std::optional<Punct2> mid;
    Puncte arc;
    std::optional<Punct2> varf, t1, t2;
    bool e_unghi() const { return mid.has_value(); }
};

// Geometry of a dimension of any orientation (angle dimensions included).
CotaGeometrie cota_geometrie(const ValoriEvaluate& v);
// Geometry of an angle dimension.
CotaGeometrie cota_unghi(const ValoriEvaluate& v);
// Signed radius that puts an angle dimension's arc through the cursor.
double unghi_cota(double x1, double y1, double x2, double y2, double x3, double y3, double cx,
                  double cy);
// Corners of the label box, estimated from the character count.
Colturi cota_text_cutie(const ValoriEvaluate& v, const QString& text);

// ---- snap points, intersections, polygon helpers ----

// A formula anchor: x and y texts in which "{n}" stands for the shape's name.
using Ancora = std::pair<QString, QString>;

// A snap point: kind (NOD, MIJLOC, CENTRU, QUADRANT), place, and the anchor
// pair that ties a new point to it, when it has one.
struct PunctPrindere {
    QString fel;
    double x = 0;
    double y = 0;
    std::optional<Ancora> ancora;
    bool operator==(const PunctPrindere&) const = default;
};

// The snap points of one shape, in outline order; empty for other kinds.
std::vector<PunctPrindere> puncte_prindere(const QString& tip, const ValoriEvaluate& v,
                                           const Varfuri& puncte = {}, bool inchisa = false,
                                           const QString& text = {}, const Inele& inele = {});
// The middle and centre of every bulge arc of a vertex run, without anchors.
std::vector<PunctPrindere> _mijloace_bulge(const Varfuri& vf, bool inchisa);
// The point at fractions (fx, fy) of a box (st, jos, dr, sus).
Punct2 ancora(const Cutie& cut, double fx, double fy);

// A circle: centre and radius.
struct Cerc {
    double cx = 0;
    double cy = 0;
    double r = 0;
    bool operator==(const Cerc&) const = default;
};

// A straight segment: start and end.
using SegmentDrept = std::pair<Punct2, Punct2>;

// The foot of the perpendicular and its parameter along a-b (not clamped).
struct Proiectie {
    double x = 0;
    double y = 0;
    double t = 0;
};

Proiectie proiectie(double px, double py, Punct2 a, Punct2 b);
// The crossing of segments a-b and c-d (touching ends count); none when
// parallel, collinear or apart.
std::optional<Punct2> intersectie(Punct2 a, Punct2 b, Punct2 c, Punct2 d);
// Tangent points from a point outside the circle: counter-clockwise one first.
std::vector<Punct2> tangente(double px, double py, double cx, double cy, double r);
double dist_segment(double px, double py, Punct2 a, Punct2 b);
// The circles of a shape's outline: the whole circle of a round circle or
// arc, one per bulge segment of a rectangle or polyline.
std::vector<Cerc> cercuri_forma(const QString& tip, const ValoriEvaluate& v,
                                const Varfuri& puncte = {}, bool inchisa = false);
// Crossings of the unbounded line a-b with a circle, the farther along a-b first.
std::vector<Punct2> _linie_cerc(Punct2 a, Punct2 b, const Cerc& c);
// Crossings of two circles, the one right of centre 1 -> centre 2 first.
std::vector<Punct2> _cerc_cerc(const Cerc& c1, const Cerc& c2);
// The exact crossing of the true curves behind two flattened segments that
// cross near p (a segment's circle when it is a chord of one); p when none.
Punct2 rafineaza_intersectie(Punct2 p, const SegmentDrept& s1, const std::optional<Cerc>& c1,
                             const SegmentDrept& s2, const std::optional<Cerc>& c2);

// The offsets of a shape's array copies, row by row; counts rounded half to
// even and held within 1..1000.
std::vector<Punct2> instante(const ValoriEvaluate& v);
// The columns and rows behind `instante`, for callers that need only some copies.
std::pair<int, int> numar_instante(const ValoriEvaluate& v);
// Even-odd test with a ray toward +x; left and bottom edges count as inside.
bool in_poligon(double px, double py, const std::vector<Punct2>& pts);
// Unsigned area of a polygon, closed implicitly (compensated summation).
double arie(const std::vector<Punct2>& pts);
double arie(const Varfuri& pts);
// A coordinate of a shape stretched from [st, dr] to [S, D]: it follows the
// nearer side, or both halfway when in the middle.
double intinde_coord(double c, double st, double dr, double S, double D);

} // namespace geometrie
