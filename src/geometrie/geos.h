#pragma once

// RAII over the reentrant GEOS C API. Every thread gets its own context on
// first use; geometries own their GEOS object and free it on destruction.
// Planar work that GEOS does robustly (containment, overlay, buffers) goes
// through here so that every caller shares one error path.

#include "baza/eroare.h"
#include "baza/tipuri.h"
#include "geometrie/intalniri.h"

#include <QList>
#include <QString>
#include <functional>
#include <geos_c.h>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace geos {

// A GEOS call failed; the message carries GEOS's own text.
class EroareGeos : public Eroare {
public:
    using Eroare::Eroare;
};

// The calling thread's context, made on first use and finished at thread exit.
GEOSContextHandle_t context();

struct StergeGeometrie {
    void operator()(GEOSGeometry* g) const noexcept;
};
struct StergePregatita {
    void operator()(const GEOSPreparedGeometry* g) const noexcept;
};
using Geometrie = std::unique_ptr<GEOSGeometry, StergeGeometrie>;
using Pregatita = std::unique_ptr<const GEOSPreparedGeometry, StergePregatita>;

// Takes ownership of a GEOS result; a null result raises EroareGeos with the
// thread's last GEOS message.
Geometrie verifica(GEOSGeometry* g);

Geometrie punct(double x, double y);
Geometrie linie(const QList<Punct2>& puncte);
Geometrie linie(const std::vector<Punct2>& puncte);
inline Geometrie linie(std::initializer_list<Punct2> puncte) {
    return linie(QList<Punct2>(puncte));
}
// Rings are closed here when their last point does not repeat the first.
Geometrie poligon(const QList<Punct2>& exterior, const QList<QList<Punct2>>& gauri = {});
// A shell from a point chain that does not repeat its first point: the
// first point is always added again at the end.
Geometrie poligon(const std::vector<Punct2>& exterior);
inline Geometrie poligon(std::initializer_list<Punct2> exterior,
                         const QList<QList<Punct2>>& gauri = {}) {
    return poligon(QList<Punct2>(exterior), gauri);
}
// A linear ring through a point chain: the first point is always added again
// at the end, so 3 points make the 4 coordinates GEOS asks of a ring.
Geometrie inel_liniar(const std::vector<Punct2>& puncte);
// A collection that owns the members; an empty list gives an empty collection.
Geometrie colectie(std::vector<Geometrie> membri);
// A multi-line of line strings (taken over).
Geometrie multilinie(std::vector<Geometrie> linii);
Geometrie clona(const GEOSGeometry* g);

Pregatita pregateste(const GEOSGeometry* g);
// True when the point lies in the interior of the prepared geometry.
bool contine(const GEOSPreparedGeometry* g, double x, double y);
// True when b lies in a and not only on its boundary: a point on an edge or
// in a hole of a polygon is outside it.
bool contine(const GEOSGeometry* a, const GEOSGeometry* b);
double arie(const GEOSGeometry* g);
double lungime(const GEOSGeometry* g);
bool e_gol(const GEOSGeometry* g);
bool e_valid(const GEOSGeometry* g);
// GEOS_POINT, GEOS_LINESTRING, GEOS_POLYGON, GEOS_MULTIPOLYGON, ...
int tip(const GEOSGeometry* g);

// Members of a collection (a simple geometry counts as its own single
// member); the pointers stay owned by `g`.
int numar_membri(const GEOSGeometry* g);
const GEOSGeometry* membru(const GEOSGeometry* g, int i);
// The rings of a polygon, owned by it.
const GEOSGeometry* exterior(const GEOSGeometry* poligon);
// A new polygon of the exterior ring alone: the holes filled.
Geometrie doar_exterior(const GEOSGeometry* poligon);
// How many coordinates a point, line string or ring holds.
int numar_puncte(const GEOSGeometry* g);
int numar_gauri(const GEOSGeometry* poligon);
const GEOSGeometry* gaura(const GEOSGeometry* poligon, int i);
// The coordinates of one point, line string or ring, in stored order.
std::vector<Punct2> puncte(const GEOSGeometry* g);

Geometrie intersectie(const GEOSGeometry* a, const GEOSGeometry* b);
Geometrie diferenta(const GEOSGeometry* a, const GEOSGeometry* b);
Geometrie diferenta_simetrica(const GEOSGeometry* a, const GEOSGeometry* b);
Geometrie uniune_unara(const GEOSGeometry* g);
Geometrie uniune(const GEOSGeometry* a, const GEOSGeometry* b);
// The unary union of copies of the geometries; an empty list gives an empty
// collection.
Geometrie uniune(const std::vector<const GEOSGeometry*>& geometrii);
Geometrie uneste_linii(const GEOSGeometry* g);
// The polygons, holes included, that noded line work closes, as a collection.
Geometrie poligonizeaza(const GEOSGeometry* linii);
// The distance along a line string, from its start, of its point nearest to (x, y).
double proiecteaza(const GEOSGeometry* linie, double x, double y);

enum class Imbinare {
    rotunda = GEOSBUF_JOIN_ROUND,
    tesita = GEOSBUF_JOIN_BEVEL,
    ascutita = GEOSBUF_JOIN_MITRE
};
// Buffer with flat-ended lines never asked for: round caps, the given join.
Geometrie tampon(const GEOSGeometry* g, double latime, int segmente_cadran = 16,
                 Imbinare imbinare = Imbinare::rotunda, double limita_mitra = 5.0);

// Douglas-Peucker simplification, topology not kept: a ring may come back
// collapsed, as a line string or empty.
Geometrie simplifica(const GEOSGeometry* g, double toleranta);
Geometrie muta(const GEOSGeometry* g, double dx, double dy);
Geometrie invelitoare_convexa(const GEOSGeometry* g);
bool intersecteaza(const GEOSGeometry* a, const GEOSGeometry* b);
bool atinge(const GEOSGeometry* a, const GEOSGeometry* b);
// True when b lies in the prepared a and not only on its boundary.
bool contine(const GEOSPreparedGeometry* a, const GEOSGeometry* b);

// Douglas-Peucker that keeps the topology: rings stay rings, holes stay apart.
// At 0 only redundant vertices go.
Geometrie simplifica_topologic(const GEOSGeometry* g, double toleranta);
// Rewrites g in place in GEOS's canonical vertex and ring order.
void normalizeaza(GEOSGeometry* g);
Geometrie frontiera(const GEOSGeometry* g);
// The centroid of a non-empty geometry.
Punct2 centroid(const GEOSGeometry* g);
// g turned by `grade` counter-clockwise about c. Cosine and sine below 2.5e-16
// count as 0, so 0 is exactly the identity and quarter turns are exact.
Geometrie roteste(const GEOSGeometry* g, double grade, Punct2 c);
// An empty polygon.
Geometrie poligon_gol();

// ---- work that grows with what edges meet ----

// The meetings of the edges of every ring of the polygons in g (collections
// walked), counted up to `limita`: what GEOS's repair and overlay of g cost
// grows with them.
geometrie::Intalniri intalniri(const GEOSGeometry* g, std::size_t limita);
// GEOS's MakeValid of g when its rings' edges meet at most `limita` times,
// else nothing: past a few thousand meetings it takes minutes. `gasite`, when
// given, gets what the count found.
std::optional<Geometrie> valid_in_limita(const GEOSGeometry* g, std::size_t limita,
                                         geometrie::Intalniri* gasite = nullptr);

// Twice the signed area of a point ring (shoelace), positive counter-clockwise;
// the ring may or may not repeat its first point.
double arie_dubla_semnata(const std::vector<Punct2>& inel);
// Turns a ring to run clockwise (orar) or counter-clockwise by reversing it
// behind its first point: p0, pn-1, ..., p1, p0. A ring of zero area is left as it is.
void orienteaza(std::vector<Punct2>& inel, bool orar);
// The polygon with its exterior clockwise (or counter-clockwise) and its holes
// the other way, every ring keeping its first point.
Geometrie orienteaza(const GEOSGeometry* poligon, bool exterior_orar);

// The prepared predicates answer exactly as the plain ones.
// True when the segment a-b lies in the interior of g (its boundary counts as outside).
bool contine_linie(const GEOSPreparedGeometry* g, Punct2 a, Punct2 b);
bool intersecteaza(const GEOSPreparedGeometry* a, const GEOSGeometry* b);
bool acopera(const GEOSPreparedGeometry* a, const GEOSGeometry* b);
double distanta(const GEOSPreparedGeometry* a, const GEOSGeometry* b);

// The DE-9IM matrix of a against b, nine characters.
QString relatie(const GEOSGeometry* a, const GEOSGeometry* b);
double distanta(const GEOSGeometry* a, const GEOSGeometry* b);
// The discrete Hausdorff distance between the vertices of a and b.
double hausdorff(const GEOSGeometry* a, const GEOSGeometry* b);
// Distance at most d, decided without computing more than needed.
bool la_distanta(const GEOSGeometry* a, const GEOSGeometry* b, double d);
// The nearest pair of points, the first on a.
std::pair<Punct2, Punct2> puncte_apropiate(const GEOSGeometry* a, const GEOSGeometry* b);

// (xmin, ymin, xmax, ymax) of a non-empty geometry.
struct Anvelopa {
    double xmin = 0, ymin = 0, xmax = 0, ymax = 0;
};
Anvelopa anvelopa(const GEOSGeometry* g);

// An STR tree over boxes, each carrying the index it was added with. The tree
// is built on the first query; adding after that is refused by GEOS.
class ArboreSTR {
public:
    explicit ArboreSTR(std::size_t capacitate_nod = 10);
    ~ArboreSTR();
    ArboreSTR(const ArboreSTR&) = delete;
    ArboreSTR& operator=(const ArboreSTR&) = delete;

    void adauga(const Anvelopa& a, std::size_t index);
    // Calls `gasit` with the index of every box that meets `a`, in no set order.
    void cauta(const Anvelopa& a, const std::function<void(std::size_t)>& gasit) const;

private:
    GEOSSTRtree* arbore_;
    std::vector<Geometrie> cutii_; // the tree keeps pointers to them
};

// ---- calls of the medial axis and the inscribed circle ----

// The Delaunay triangles of the points of `g` (equal points once), tolerance 0:
// a collection of triangles, empty when the points all lie on one line.
Geometrie triangulare_delaunay(const GEOSGeometry* g);
// The points as one multipoint.
Geometrie multipunct(const std::vector<Punct2>& puncte);
// The line from the centre of the largest inscribed circle to the boundary
// point it touches, found within `toleranta`.
Geometrie cerc_inscris_maxim(const GEOSGeometry* g, double toleranta);
// Every segment longer than `lungime_max` split into equal pieces no longer than it.
Geometrie densifica(const GEOSGeometry* g, double lungime_max);
// The exact bytes of the OGC well-known binary form (2D, little-endian).
std::string wkb(const GEOSGeometry* g);
// The distance of each point to `g`, through one facet index of `g`.
std::vector<double> distante_indexate(const std::vector<Punct2>& puncte, const GEOSGeometry* g);
// For each query point the index of one nearest point of `puncte` (not empty),
// through an STR tree of the points.
std::vector<std::size_t> cele_mai_apropiate(const std::vector<Punct2>& puncte,
                                            const std::vector<Punct2>& cereri);

// The coordinates of the points and line strings of a geometry (collections
// walked in order, polygons by their exterior ring), x and y only.
QList<Punct2> coordonate(const GEOSGeometry* g);

} // namespace geos
