#pragma once

// RAII over the reentrant GEOS C API. Every thread gets its own context on
// first use; geometries own their GEOS object and free it on destruction.
// Planar work that GEOS does robustly (containment, overlay, buffers) goes
// through here so that every caller shares one error path.

#include "baza/eroare.h"
#include "baza/tipuri.h"

#include <QList>
#include <geos_c.h>
#include <memory>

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
// Rings are closed here when their last point does not repeat the first.
Geometrie poligon(const QList<Punct2>& exterior, const QList<QList<Punct2>>& gauri = {});

Pregatita pregateste(const GEOSGeometry* g);
// True when the point lies in the interior of the prepared geometry.
bool contine(const GEOSPreparedGeometry* g, double x, double y);
double arie(const GEOSGeometry* g);
Geometrie intersectie(const GEOSGeometry* a, const GEOSGeometry* b);

// The coordinates of the points and line strings of a geometry (collections
// walked in order, polygons by their exterior ring), x and y only.
QList<Punct2> coordonate(const GEOSGeometry* g);

} // namespace geos
