#pragma once

// The shape operations engine: shapes as exact rings (straight segments and
// bulge arcs), flattened rings and planar areas; the shaping operations, the
// cutting of open paths, offset contours, smart fill and segment trimming on
// those areas; conversion to curves, combining, breaking apart, vertex
// corners and chain joining on the exact rings; and the way back from an
// area to shape records whose arcs lie on the circles the sources carried.
//
// The engine reads the shapes and the calculation pass it is given and changes
// neither: it returns new records with empty names and, for the shaping
// operations, the names of the shapes to remove. A request it cannot serve is
// refused with `EroareArgument`, the one error the editor's commands catch.
//
// `e_inchisa`, `inele_exacte`, `cercuri` and the ellipse cache are also used
// from the CAM worker thread; nothing else here keeps state.

#include "baza/eroare.h"
#include "baza/tipuri.h"
#include "calcul/calcul.h"
#include "geometrie/geometrie.h"
#include "geometrie/geos.h"
#include "model/model.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

namespace operatii {

using geometrie::Cerc;
using geometrie::Puncte;
using geometrie::Varfuri;

// ---- errors ----

// The engine refuses the request; the message is ready to show. A failed
// GEOS call reaches callers as this too, carrying GEOS's text.
class EroareArgument : public Eroare {
public:
    using Eroare::Eroare;
};

// A shape that the calculation pass does not hold: a fault of the caller.
class FormaLipsa : public Eroare {
public:
    explicit FormaLipsa(const QString& nume);
};

// ---- constants (mm) ----

// Largest gap between an arc and a chord that replaces it.
inline constexpr double TOL_CORDA = 0.005;
// Mitre limit of offset contours with sharp corners.
inline constexpr double MITRE_CONTUR = 20;
// Circular arcs that replace an ellipse stay this close to it.
inline constexpr double TOL_ELIPSA = 0.01;
// Parts of an area this close touch; a point this close to a vertex is it.
inline constexpr double TOL_ATINS = 0.0001;
// A point lies on a known circle when its distance from the centre is the
// radius within this.
inline constexpr double TOL_CERC = 0.02;
// Smart fill extends each free end of an open outline by this much.
inline constexpr double PRELUNGIRE = 0.01;
// Smallest arc step of flattening: 0.25 degrees.
inline constexpr double PAS_MINIM = 0.004363323129985824;
// Entry count above which the ellipse cache is emptied when a new key arrives.
inline constexpr std::size_t ELIPSE_MAX = 500;

// Kinds that are always closed.
const QSet<QString>& INCHISE();
// Corner kinds at chosen vertices: fillet, cove, chamfer.
const QStringList& FELURI_COLT();

// ---- exact rings and lengths ----

// A vertex list with its closed flag; a closed ring does not repeat its
// first vertex.
struct Inel {
    Varfuri varfuri;
    bool inchis = false;
    bool operator==(const Inel&) const = default;
};
using Inele = std::vector<Inel>;

// Rectangles, circles and closed polylines.
bool e_inchisa(const model::Forma& f);

// The arc step (radians) for radius r: chords within TOL_CORDA, no finer
// than PAS_MINIM, a quarter turn for radii up to TOL_CORDA.
double _pas(double r);

// The outline (and a polyline's holes after it) of one array copy, shifted by
// `instanta`; nothing for texts and dimensions. FormaLipsa when the pass lacks
// the shape, geometrie::EroareCheie when a field is missing.
std::optional<Inele> inele_exacte(const model::Forma& f, const calcul::Calcul& calc,
                                  Punct2 instanta = {0.0, 0.0});

// An ellipse (`inchis`) or elliptic arc from "a1" to "a2" as straight
// segments and circular arcs within TOL_ELIPSA. Cached process-wide by the
// exact parameters; the caller gets its own copy.
Varfuri elipsa_arce(const ValoriEvaluate& v, bool inchis);
std::size_t _marime_elipse();
void _goleste_elipse();

// Length of the segment from a to b drawn with a's bulge, and whether it is
// an arc.
std::pair<double, bool> _segment_lungime(const Punct3& a, const Punct3& b);

// Total length of outline and holes over all array copies, and the arc
// lengths of one copy. `lungimi` keeps the result in the pass's memo and
// hands the same record to every later caller.
calcul::LungimiPtr lungimi(const model::Forma& f, calcul::Calcul& calc);
calcul::Lungimi _lungimi(const model::Forma& f, const calcul::Calcul& calc);

// ---- flattened rings and planar areas ----

// A chain of points with its closed flag; a closed chain does not repeat its
// first point.
struct InelFin {
    Puncte puncte;
    bool inchis = false;
    bool operator==(const InelFin&) const = default;
};
using Cercuri = std::vector<Cerc>;

// Every bulge arc replaced by chords at the arc step; the chain starts on the
// first vertex and every arc ends exactly on its end vertex.
Puncte aplatizeaza(const Varfuri& varfuri, bool inchis);
// Points of an ellipse or elliptic arc at the arc step of its larger radius.
Puncte _elipsa_puncte(const ValoriEvaluate& v, bool inchis);
// The flattened rings of every array copy, copy by copy.
std::vector<InelFin> inele_fine(const model::Forma& f, const calcul::Calcul& calc);
// The circles of the arcs of the shapes, shape by shape, copy by copy.
Cercuri cercuri(const QList<model::FormaPtr>& forme, const calcul::Calcul& calc);
Cercuri cercuri(const model::Forma& f, const calcul::Calcul& calc);
// The planar area of a closed shape (repaired when its outline crosses
// itself), or null for an open shape or one without a ring of 3 points.
geos::Geometrie poligon(const model::Forma& f, const calcul::Calcul& calc);
// The same with each invalid ring's polygon repaired by `repara`, which may
// answer null to leave that ring out.
using Reparare = std::function<geos::Geometrie(const GEOSGeometry*)>;
geos::Geometrie poligon(const model::Forma& f, const calcul::Calcul& calc, const Reparare& repara);

// ---- polyline reconstruction with arcs ----

bool _pe_cerc(Punct2 p, const Cerc& c);
// b lies within 0.0001 of the line through a and c (or a and c coincide).
bool _coliniar(Punct2 a, Punct2 b, Punct2 c);

// The known circles indexed by the cells their rims cross, so that the first
// circle in list order that a chord lies on is found without a scan.
class IndexCercuri {
public:
    explicit IndexCercuri(const Cercuri& cercuri);
    const Cercuri& cercuri() const { return cercuri_; }
    // The index of the first circle with both ends of the chord a-b on it
    // and the chord no longer than 1.25 flattening chords of its radius;
    // `pe_banda`: both ends also on the band of its own flattening chords.
    std::optional<std::size_t> cerc_segment(Punct2 a, Punct2 b, bool pe_banda = false) const;
    // Calls `f` with the index of every circle whose rim may pass within
    // TOL_CERC of p, in increasing order, until `f` returns true.
    template <typename F> void candidati(Punct2 p, F&& f) const;

private:
    Cercuri cercuri_;
    std::vector<std::uint32_t> mari_; // scanned for every point: too few or too large for cells
    double latura_ = 1.0;
    std::unordered_map<std::uint64_t, std::vector<std::uint32_t>> celule_;
    std::optional<std::uint64_t> celula(Punct2 p) const;
};

// A chain of points rebuilt as a vertex list: runs of chords on one known
// circle become arcs (two when they turn by more than 359 degrees), straight
// vertices on the line through their neighbours are dropped. Empty when
// fewer than two points remain.
Varfuri reconstruieste(const Puncte& pts, bool inchis, const Cercuri& cercuri_cunoscute);
Varfuri reconstruieste(const Puncte& pts, bool inchis, const IndexCercuri& cercuri_cunoscute);

// A rectangle when a closed list without holes draws one, otherwise a
// polyline over its box; layer and style of the template, or "CONTUR" and the
// default style without one.
model::FormaPtr _polilinie(const Varfuri& varfuri, bool inchis,
                           const std::vector<Varfuri>& inele = {},
                           const model::Forma* sablon = nullptr);
// Fill, outline colour, stroke width, opacity and group of the template.
model::Forma& _culori(model::Forma& f, const model::Forma* sablon);

// ---- areas to shapes ----

// The outer ring of a polygon, counter-clockwise, without its closing
// repeat; a clockwise ring is reversed keeping its first point first.
Puncte _inel_ccw(const GEOSGeometry* p);
// The index of the vertex at P, inserted after the start of the nearest side
// when no vertex lies within TOL_ATINS.
std::size_t _insereaza_la(Puncte& inel, Punct2 P);

// One output outline and the polygons it stands for.
struct Grup {
    Puncte inel;
    std::vector<const GEOSGeometry*> membri;
    // Where members were joined at the point their known circles touch.
    std::vector<Punct2> tangente = {};
};
// Polygons whose outer rings lie within TOL_ATINS of each other joined into
// one outline that runs around each of them from the touching point. A
// polygon that touches another only inside one of its holes is not joined:
// the outline would run through the material to reach it.
std::vector<Grup> _uneste_atinse(const std::vector<const GEOSGeometry*>& poligoane);

// Whether a record's rings, flattened, make a sound outline: the outline
// winds once, counter-clockwise, round everything it covers and crosses
// nowhere; every hole lies inside that cover, crosses no ring and covers no
// other hole. Rings may touch; a face wound wrongly is a fault however thin.
bool _inele_valide(const Puncte& contur, const std::vector<Puncte>& gauri);
// The same for a record as the pass reads it back from its texts.
bool _forma_valida(const model::Forma& f);

struct OptiuniArie {
    bool doar_exterior = false; // drop every hole
    bool atinse = false;        // join touching polygons
};
// One closed shape per polygon (per joined group) of an area, its rings
// rebuilt on the known circles; polygons under 1e-6 mm2 are dropped. The
// rebuilding goes out as it is wherever the record is sound by
// `_forma_valida` and within TOL_CERC of the area; a record that is not is
// rebuilt with vertices kept where
// its rings touch or near where it fails, then straight there, a joined
// group goes out apart, and a polygon as its own vertices, snapped to the
// records' grid where they read back unsound. Nothing is refused.
QList<model::FormaPtr> forme_din_arie(const GEOSGeometry* geom, const Cercuri& cercuri_cunoscute,
                                      const model::Forma* sablon = nullptr,
                                      OptiuniArie optiuni = {});

// ---- shaping operations and open paths ----

// New shapes (empty names, not in any document) and the names to remove.
struct Rezultat {
    QList<model::FormaPtr> noi;
    QSet<QString> sterse;
};

// "weld", "trim", "intersect", "simplify", "fata" (front minus back),
// "spate" (back minus front), "margine" (boundary), on the shapes in
// selection order.
Rezultat booleana(const QString& op, const QList<model::FormaPtr>& forme,
                  const calcul::Calcul& calc);

// One line string per flattened ring of at least 2 points, closed rings
// ending on their first point.
std::vector<geos::Geometrie> _linii(const model::Forma& f, const calcul::Calcul& calc);
// The line pieces of a geometry as lines, polylines or rectangles.
QList<model::FormaPtr> _bucati_forme(const GEOSGeometry* geom, const Cercuri& cerc,
                                     const model::Forma& sablon);
// The pieces of a line broken where the cutters cross or end on it; refused
// when a cutter runs along it.
std::vector<geos::Geometrie> _desparte(const GEOSGeometry* linie, const GEOSGeometry* taietori);
// Weld, trim or intersect of a selection that holds open paths.
Rezultat _booleana_deschise(const QString& op, const QList<model::FormaPtr>& forme,
                            const QList<model::FormaPtr>& deschise, const calcul::Calcul& calc);

// ---- convert to curves, combine, break apart ----

// A rectangle, circle, ellipse, arc or line as a polyline record (never a
// rectangle record), from the shape itself without its array copies; null
// for polylines, texts and dimensions.
model::FormaPtr in_curbe(const model::Forma& f, const calcul::Calcul& calc);
// The closed rings of the closed shapes as one polyline, the first ring its
// outline and the others further rings (even-odd), in the style of the last
// shape given, open or not; null with fewer than two closed rings.
model::FormaPtr combina(const QList<model::FormaPtr>& forme, const calcul::Calcul& calc);
// One record per ring of a shape with several rings; empty otherwise.
QList<model::FormaPtr> separa(const model::Forma& f, const calcul::Calcul& calc);

// ---- offset contours ----

// Contours at `pasi` whole multiples of `distanta`, outside or inside, with
// rounded or mitred corners. A rectangle without locked distances and a true
// circle give records whose fields are formulas over the source's; any other
// closed shape is buffered. Inside steps stop once nothing fits. Refused for
// open shapes and for a distance that is not a positive number.
QList<model::FormaPtr> contur(const model::Forma& f, const calcul::Calcul& calc, double distanta,
                              int pasi = 1, bool exterior = true, bool rotund = true);
// The area buffered by the signed distance `s`, rebuilt with arcs on the
// sources' circles grown and shrunk by |s| and, with rounded joins, on the
// circles of radius |s| around their vertices; styled after `sablon`.
QList<model::FormaPtr> _contur_arie(const GEOSGeometry* arie,
                                    const std::vector<const model::Forma*>& forme,
                                    const calcul::Calcul& calc, double s, bool rotund,
                                    const model::Forma* sablon);
// Contours of the union of the closed shapes (open ones ignored), in the
// style of the last closed shape.
QList<model::FormaPtr> contur_grup(const QList<model::FormaPtr>& forme, const calcul::Calcul& calc,
                                   double distanta, int pasi = 1, bool exterior = true,
                                   bool rotund = true);

// ---- smart fill ----

// The smallest zone that the edges of the shapes (texts and dimensions
// aside) close strictly around (x, y), as new unstyled shapes; empty when no
// zone holds the point.
QList<model::FormaPtr> umplere_inteligenta(const QList<model::FormaPtr>& forme,
                                           const calcul::Calcul& calc, double x, double y);
// Both ends carried PRELUNGIRE further along their end segments, so that an
// end that stops on an edge crosses it.
Puncte _prelungeste(const Puncte& pts);

// ---- segment trimming ----

struct BucatiSegment {
    Puncte sters;                 // the piece, in the ring's direction
    QList<model::FormaPtr> forme; // what remains, in the picked shape's style
};
// The piece of the picked shape's ring nearest to (x, y) between the two
// nearest cuts by the other shapes' outlines; the whole ring when nothing
// cuts it. Nothing for texts, dimensions and shapes without rings.
std::optional<BucatiSegment> bucati_segment(const model::Forma& f, const calcul::Calcul& calc,
                                            const QList<model::FormaPtr>& altele, double x,
                                            double y);
// The points of a line string from distance t0 to t1 along it; on a closed
// ring with t1 <= t0, over its start point.
Puncte _sub(const GEOSGeometry* linie, double t0, double t1, bool inchis);

// ---- vertex corners and chains ----

// The chosen sharp vertices replaced by a corner of FELURI_COLT ("rotunjire",
// "scobitura", "tesitura") of the given size, and how many were made. A kind
// outside the table is refused with the kind itself as the message.
std::pair<Varfuri, int> colturi_varfuri(const Varfuri& vf, bool inchis, const QSet<int>& indici,
                                        const QString& fel, double raza);
// An open vertex list run backwards, bulges moved to the other end of their
// segments; control points keep their slots.
Varfuri inverseaza(const Varfuri& vf);

struct Lant {
    std::vector<int> indici; // the pieces, the first one first, then in joining order
    Varfuri varfuri;
    bool inchis = false;
    bool operator==(const Lant&) const = default;
};
// Open pieces joined where their ends lie within `toleranta`, each chain
// grown greedily at both ends and closed when its ends meet.
std::vector<Lant> uneste_lanturi(const std::vector<Varfuri>& bucati, double toleranta);
// The chain and the piece glued at the midpoint of the chain's end and the
// piece's start.
Varfuri lipeste(const Varfuri& lant, const Varfuri& alt);

// ---------------------------------------------------------------------------

template <typename F> void IndexCercuri::candidati(Punct2 p, F&& f) const {
    static const std::vector<std::uint32_t> nimic;
    const std::vector<std::uint32_t>* din_celula = &nimic;
    if (const auto c = celula(p)) {
        const auto it = celule_.find(*c);
        if (it != celule_.end()) din_celula = &it->second;
    }
    // Both lists are in circle order: merge them.
    auto a = din_celula->begin(), ae = din_celula->end();
    auto b = mari_.begin(), be = mari_.end();
    while (a != ae || b != be) {
        std::uint32_t i;
        if (b == be || (a != ae && *a < *b))
            i = *a++;
        else
            i = *b++;
        if (f(static_cast<std::size_t>(i))) return;
    }
}

} // namespace operatii
