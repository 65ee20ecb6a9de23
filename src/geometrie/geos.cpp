#include "geometrie/geos.h"

#include "limbi/limbi.h"

#include <string>
#include <vector>

namespace geos {

namespace {

struct Context {
    GEOSContextHandle_t h = nullptr;
    std::string ultima;

    Context() {
        h = GEOS_init_r();
        GEOSContext_setErrorMessageHandler_r(h, &Context::la_eroare, this);
    }
    ~Context() { GEOS_finish_r(h); }
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;

    static void la_eroare(const char* mesaj, void* date) {
        static_cast<Context*>(date)->ultima = mesaj ? mesaj : "";
    }
};

Context& al_firului() {
    thread_local Context c;
    return c;
}

[[noreturn]] void arunca() {
    const std::string& m = al_firului().ultima;
    throw EroareGeos(limbi::tr("Geometry error: {mesaj}", {{"mesaj", QString::fromStdString(m)}}));
}

GEOSCoordSequence* secventa(const QList<Punct2>& puncte, bool inchide) {
    std::vector<double> buf;
    buf.reserve(static_cast<size_t>(puncte.size() + 1) * 2);
    for (const Punct2& p : puncte) {
        buf.push_back(p.x);
        buf.push_back(p.y);
    }
    if (inchide && !puncte.isEmpty() && !(puncte.front() == puncte.back())) {
        buf.push_back(puncte.front().x);
        buf.push_back(puncte.front().y);
    }
    GEOSCoordSequence* s = GEOSCoordSeq_copyFromBuffer_r(
        context(), buf.data(), static_cast<unsigned>(buf.size() / 2), 0, 0);
    if (!s) arunca();
    return s;
}

Geometrie inel(const QList<Punct2>& puncte) {
    return verifica(GEOSGeom_createLinearRing_r(context(), secventa(puncte, true)));
}

void adauga_secventa(const GEOSCoordSequence* s, QList<Punct2>& out) {
    unsigned n = 0;
    if (!s || !GEOSCoordSeq_getSize_r(context(), s, &n)) arunca();
    std::vector<double> buf(static_cast<size_t>(n) * 2);
    if (n && !GEOSCoordSeq_copyToBuffer_r(context(), s, buf.data(), 0, 0)) arunca();
    for (unsigned i = 0; i < n; ++i)
        out.append({buf[2 * i], buf[2 * i + 1]});
}

void aduna(const GEOSGeometry* g, QList<Punct2>& out) {
    GEOSContextHandle_t h = context();
    switch (GEOSGeomTypeId_r(h, g)) {
    case GEOS_POINT:
    case GEOS_LINESTRING:
    case GEOS_LINEARRING:
        if (!GEOSisEmpty_r(h, g)) adauga_secventa(GEOSGeom_getCoordSeq_r(h, g), out);
        break;
    case GEOS_POLYGON:
        if (!GEOSisEmpty_r(h, g)) aduna(GEOSGetExteriorRing_r(h, g), out);
        break;
    default: {
        int n = GEOSGetNumGeometries_r(h, g);
        for (int i = 0; i < n; ++i)
            aduna(GEOSGetGeometryN_r(h, g, i), out);
    }
    }
}

} // namespace

GEOSContextHandle_t context() {
    return al_firului().h;
}

void StergeGeometrie::operator()(GEOSGeometry* g) const noexcept {
    GEOSGeom_destroy_r(context(), g);
}

void StergePregatita::operator()(const GEOSPreparedGeometry* g) const noexcept {
    GEOSPreparedGeom_destroy_r(context(), g);
}

Geometrie verifica(GEOSGeometry* g) {
    if (!g) arunca();
    return Geometrie(g);
}

Geometrie punct(double x, double y) {
    return verifica(GEOSGeom_createPointFromXY_r(context(), x, y));
}

Geometrie linie(const QList<Punct2>& puncte) {
    return verifica(GEOSGeom_createLineString_r(context(), secventa(puncte, false)));
}

Geometrie poligon(const QList<Punct2>& exterior, const QList<QList<Punct2>>& gauri) {
    Geometrie coaja = inel(exterior);
    std::vector<Geometrie> gi;
    for (const auto& g : gauri)
        gi.push_back(inel(g));
    std::vector<GEOSGeometry*> brute;
    for (auto& g : gi)
        brute.push_back(g.get());
    GEOSGeometry* p = GEOSGeom_createPolygon_r(context(), coaja.get(), brute.data(),
                                               static_cast<unsigned>(brute.size()));
    // GEOS takes the rings, also when it fails: a leak is safer than a double free.
    (void)coaja.release();
    for (auto& g : gi)
        (void)g.release();
    return verifica(p);
}

Pregatita pregateste(const GEOSGeometry* g) {
    const GEOSPreparedGeometry* p = GEOSPrepare_r(context(), g);
    if (!p) arunca();
    return Pregatita(p);
}

bool contine(const GEOSPreparedGeometry* g, double x, double y) {
    Geometrie p = punct(x, y);
    char r = GEOSPreparedContains_r(context(), g, p.get());
    if (r == 2) arunca();
    return r == 1;
}

double arie(const GEOSGeometry* g) {
    double a = 0;
    if (!GEOSArea_r(context(), g, &a)) arunca();
    return a;
}

Geometrie intersectie(const GEOSGeometry* a, const GEOSGeometry* b) {
    return verifica(GEOSIntersection_r(context(), a, b));
}

QList<Punct2> coordonate(const GEOSGeometry* g) {
    QList<Punct2> out;
    aduna(g, out);
    return out;
}

} // namespace geos
