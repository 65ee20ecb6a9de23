#pragma once

// The tracing's own planar pieces: a class area held as plain rings from the
// mask to the placed shapes, so that no step pays for a general overlay
// where the pixels already say how the rings meet.

#include "schimb/vectorizare.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace vectorizare::intern {

// A closed ring without its closing point.
using Inel = std::vector<Punct2>;

// One polygon: its exterior clockwise, its holes counter-clockwise (y up),
// as the overlay gives them.
struct Poligon {
    Inel ext;
    std::vector<Inel> gauri;
};

// The polygons of the union of the mask's row boxes, in the order of their
// top-left pixels: the same rings, vertex for vertex, as that union (a
// vertex at every pixel step of a vertical side, none inside a horizontal
// one), where pixels touching at a corner only stay apart.
std::vector<Poligon> contururi_masca(const Masca& m);

// Twice the signed area: positive counter-clockwise.
double arie_dubla(const Inel& inel);
// The polygon's area, holes taken off.
double arie(const Poligon& p);

// True when two edges of the polygons cross or touch, other than
// neighbouring edges of one ring at their shared vertex.
bool se_ating(const std::vector<Poligon>& poligoane);

// Topology-preserving Douglas-Peucker of every ring of the group at `tol`:
// a ring keeps its first point and at least three points, and no simplified
// edge may cross or touch another edge of the group, kept or simplified.
void simplifica(std::vector<Poligon>& grup, double tol);

// The two above on buffers kept from one group to the next: a picture's
// parts are many and small.
class Simplificator {
public:
    Simplificator();
    ~Simplificator();
    Simplificator(const Simplificator&) = delete;
    Simplificator& operator=(const Simplificator&) = delete;
    bool se_ating(const std::vector<Poligon>& poligoane);
    // The polygons of every two edges in contact (a polygon with itself when
    // its own rings meet).
    std::vector<std::pair<uint32_t, uint32_t>> contacte(const std::vector<Poligon>& poligoane);
    void simplifica(std::vector<Poligon>& grup, double tol);
    // se_ating, then simplifica when nothing touches: false, and the group
    // as it was, otherwise.
    bool simplifica_separate(std::vector<Poligon>& grup, double tol);

private:
    struct Date;
    std::unique_ptr<Date> d_;
};

// A polygon or a multi-polygon (null for none), and back: the polygons of
// an area, its rings as they run.
geos::Geometrie ca_geos(const std::vector<Poligon>& poligoane);
std::vector<Poligon> din_geos(const GEOSGeometry* g);

// forme_din_arie of a placed class area, each shape through _in_arce: the
// same shapes, without writing the first ones' texts to read them back.
// `pas`, when given, is told the share of the work done and may raise to stop it.
using Pas = std::function<void(double)>;

QList<model::FormaPtr> forme_refacute(const GEOSGeometry* arie, const model::Forma& sablon,
                                      double tol, const Pas& pas = {});

// The smoothing of one class area: specks and small holes dropped, rings
// cut smooth, repaired only where they cross, simplified at tol / 4; the
// parts joined only where they meet, each group of meeting ones in the place
// of its first.
std::vector<Poligon> neted(const std::vector<Poligon>& parti, double tol, double pete,
                           const Pas& pas = {});

} // namespace vectorizare::intern
