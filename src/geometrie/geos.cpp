/*
 * Wraps the reentrant GEOS C API in owning C++ types and turns its failure codes into exceptions.
 * Calls go through context(), which yields a handle private to the running thread; GEOS reports an
 * error by storing text in that thread's Context, and arunca() throws it. New geometries pass
 * through verifica(), which either throws or takes ownership. Point lists enter GEOS as flat x, y
 * buffers built by secventa() and come back through puncte() or coordonate(). Raw const
 * GEOSGeometry pointers are borrowed: accessors such as exterior() and membru() return parts that
 * live no longer than their parent.
 */
#include "geometrie/geos.h"

#include "limbi/limbi.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>
#include <vector>

namespace geos {

namespace {

// Owns one GEOS handle and the text of the last error reported through it. Copying is disabled
// because the handle must be finished once and because GEOS keeps this object's address for the
// error callback.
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

// The thread_local object is built at a thread's first call and finished when that thread ends, so
// threads share neither a handle nor an error text.
Context& al_firului() {
    thread_local Context c;
    return c;
}

// Must run on the same thread as the call that failed, since the message is read from that
// thread's Context.
[[noreturn]] void arunca() {
    const std::string& m = al_firului().ultima;
    throw EroareGeos(limbi::tr("Geometry error: {mesaj}", {{"mesaj", QString::fromStdString(m)}}));
}

// Tells secventa() how to close a ring: leave the list as it is, repeat the first point if the
// last one differs from it, or repeat it without looking.
enum class Inchidere { niciuna, daca_lipseste, mereu };

// Flattens points into x, y pairs and lets GEOS copy them, so the local buffer may die on return.
// The caller owns the sequence until a geometry constructor takes it. An open triangle with
// daca_lipseste becomes 4 points, 8 doubles; with mereu a list that is already closed would get
// its first point once more.
template <typename Lista> GEOSCoordSequence* secventa(const Lista& puncte, Inchidere inchide) {
    std::vector<double> buf;
    // Room for one extra point, the closing one, at two doubles a point.
    buf.reserve((static_cast<size_t>(puncte.size()) + 1) * 2);
    for (const Punct2& p : puncte) {
        buf.push_back(p.x);
        buf.push_back(p.y);
    }
    // The empty check comes first because front() and back() need at least one point.
    if (!puncte.empty() && (inchide == Inchidere::mereu || (inchide == Inchidere::daca_lipseste &&
                                                            !(puncte.front() == puncte.back())))) {
        buf.push_back(puncte.front().x);
        buf.push_back(puncte.front().y);
    }
    // GEOS wants the number of points, not of doubles, hence the halving; the two zeros say that
    // the buffer holds neither Z nor M.
    GEOSCoordSequence* s = GEOSCoordSeq_copyFromBuffer_r(
        context(), buf.data(), static_cast<unsigned>(buf.size() / 2), 0, 0);
    if (!s) arunca();
    return s;
}

// The sequence goes straight into the ring constructor, which takes ownership of it, so it must
// not be destroyed here.
template <typename Lista> Geometrie inel(const Lista& puncte, Inchidere inchide) {
    return verifica(GEOSGeom_createLinearRing_r(context(), secventa(puncte, inchide)));
}

// Appends to out without clearing it, which lets aduna() gather several parts into one list. With
// no Z and no M requested, the buffer holds point i at 2i and 2i + 1.
void adauga_secventa(const GEOSCoordSequence* s, QList<Punct2>& out) {
    unsigned n = 0;
    if (!s || !GEOSCoordSeq_getSize_r(context(), s, &n)) arunca();
    std::vector<double> buf(static_cast<size_t>(n) * 2);
    if (n && !GEOSCoordSeq_copyToBuffer_r(context(), s, buf.data(), 0, 0)) arunca();
    for (unsigned i = 0; i < n; ++i)
        out.append({buf[2 * i], buf[2 * i + 1]});
}

// Walks a geometry recursively and collects its coordinates in order. Polygons give their exterior
// ring and leave out their holes; multi-part types and collections fall to the default case and
// are visited member by member. Empty parts add nothing.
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

// Uses the handle of the thread that runs the deletion, which need not be the one that created the
// geometry.
void StergeGeometrie::operator()(GEOSGeometry* g) const noexcept {
    GEOSGeom_destroy_r(context(), g);
}

void StergePregatita::operator()(const GEOSPreparedGeometry* g) const noexcept {
    GEOSPreparedGeom_destroy_r(context(), g);
}

// The gate between raw GEOS results and owned ones: null means the call failed and throws,
// anything else is owned by the returned Geometrie. Pass only geometries the caller owns, not
// borrowed parts, or they would be destroyed twice.
Geometrie verifica(GEOSGeometry* g) {
    if (!g) arunca();
    return Geometrie(g);
}

Geometrie punct(double x, double y) {
    return verifica(GEOSGeom_createPointFromXY_r(context(), x, y));
}

// Points are taken as given, without a closing point, so a closed line needs its first point
// repeated by the caller.
Geometrie linie(const QList<Punct2>& puncte) {
    return verifica(GEOSGeom_createLineString_r(context(), secventa(puncte, Inchidere::niciuna)));
}

Geometrie linie(const std::vector<Punct2>& puncte) {
    return verifica(GEOSGeom_createLineString_r(context(), secventa(puncte, Inchidere::niciuna)));
}

namespace {

// Builds a polygon from rings it owns. The raw pointer array is filled while the smart pointers
// still own the rings, so an exception there frees them normally; ownership is dropped after the
// GEOS call and before verifica() can throw.
Geometrie din_inele(Geometrie coaja, std::vector<Geometrie> gauri) {
    std::vector<GEOSGeometry*> brute;
    for (auto& g : gauri)
        brute.push_back(g.get());
    GEOSGeometry* p = GEOSGeom_createPolygon_r(context(), coaja.get(), brute.data(),
                                               static_cast<unsigned>(brute.size()));
    // GEOS takes the rings, also when it fails: a leak is safer than a double free.
    (void)coaja.release();
    for (auto& g : gauri)
        (void)g.release();
    return verifica(p);
}

} // namespace

// Accepts rings open or closed, exterior and holes alike, because inel() adds the closing point
// only where it is lacking.
Geometrie poligon(const QList<Punct2>& exterior, const QList<QList<Punct2>>& gauri) {
    Geometrie coaja = inel(exterior, Inchidere::daca_lipseste);
    std::vector<Geometrie> gi;
    for (const auto& g : gauri)
        gi.push_back(inel(g, Inchidere::daca_lipseste));
    return din_inele(std::move(coaja), std::move(gi));
}

// Expects an open ring: the first point is appended without a check.
Geometrie poligon(const std::vector<Punct2>& exterior) {
    Geometrie coaja = inel(exterior, Inchidere::mereu);
    GEOSGeometry* p = GEOSGeom_createPolygon_r(context(), coaja.get(), nullptr, 0);
    (void)coaja.release();
    return verifica(p);
}

Geometrie inel_liniar(const std::vector<Punct2>& puncte) {
    return inel(puncte, Inchidere::mereu);
}

namespace {

// Common builder for typed collections. Members are consumed: once GEOS has been called their
// ownership is released, whatever the result. An empty list takes a separate path and still yields
// a collection of the requested type.
Geometrie colectie_de(int tip, std::vector<Geometrie> membri) {
    if (membri.empty()) return verifica(GEOSGeom_createEmptyCollection_r(context(), tip));
    std::vector<GEOSGeometry*> brute;
    brute.reserve(membri.size());
    for (auto& g : membri)
        brute.push_back(g.get());
    GEOSGeometry* c = GEOSGeom_createCollection_r(context(), tip, brute.data(),
                                                  static_cast<unsigned>(brute.size()));
    for (auto& g : membri)
        (void)g.release();
    return verifica(c);
}

} // namespace

Geometrie colectie(std::vector<Geometrie> membri) {
    return colectie_de(GEOS_GEOMETRYCOLLECTION, std::move(membri));
}

Geometrie multilinie(std::vector<Geometrie> linii) {
    return colectie_de(GEOS_MULTILINESTRING, std::move(linii));
}

Geometrie clona(const GEOSGeometry* g) {
    return verifica(GEOSGeom_clone_r(context(), g));
}

// The prepared geometry refers to g instead of copying it, so g must outlive the result.
Pregatita pregateste(const GEOSGeometry* g) {
    const GEOSPreparedGeometry* p = GEOSPrepare_r(context(), g);
    if (!p) arunca();
    return Pregatita(p);
}

// Containment needs contact with the interior, so a point lying exactly on a polygon's boundary
// gives false.
bool contine(const GEOSPreparedGeometry* g, double x, double y) {
    Geometrie p = punct(x, y);
    char r = GEOSPreparedContains_r(context(), g, p.get());
    // GEOS predicates return 0 for false, 1 for true and 2 for an exception; testing r as a plain
    // boolean would turn a failure into true. The other predicates here follow the same pattern.
    if (r == 2) arunca();
    return r == 1;
}

bool contine(const GEOSGeometry* a, const GEOSGeometry* b) {
    const char r = GEOSContains_r(context(), a, b);
    if (r == 2) arunca();
    return r == 1;
}

double arie(const GEOSGeometry* g) {
    double a = 0;
    if (!GEOSArea_r(context(), g, &a)) arunca();
    return a;
}

// For a polygon this is the perimeter, with the holes' rings included.
double lungime(const GEOSGeometry* g) {
    double l = 0;
    if (!GEOSLength_r(context(), g, &l)) arunca();
    return l;
}

bool e_gol(const GEOSGeometry* g) {
    const char r = GEOSisEmpty_r(context(), g);
    if (r == 2) arunca();
    return r == 1;
}

bool e_valid(const GEOSGeometry* g) {
    const char r = GEOSisValid_r(context(), g);
    if (r == 2) arunca();
    return r == 1;
}

int tip(const GEOSGeometry* g) {
    const int t = GEOSGeomTypeId_r(context(), g);
    if (t < 0) arunca();
    return t;
}

int numar_membri(const GEOSGeometry* g) {
    const int n = GEOSGetNumGeometries_r(context(), g);
    if (n < 0) arunca();
    return n;
}

// Returns a part still owned by g: do not wrap it in a Geometrie, use clona() if it has to outlive
// its parent.
const GEOSGeometry* membru(const GEOSGeometry* g, int i) {
    const GEOSGeometry* m = GEOSGetGeometryN_r(context(), g, i);
    if (!m) arunca();
    return m;
}

const GEOSGeometry* exterior(const GEOSGeometry* poligon) {
    const GEOSGeometry* r = GEOSGetExteriorRing_r(context(), poligon);
    if (!r) arunca();
    return r;
}

int numar_gauri(const GEOSGeometry* poligon) {
    const int n = GEOSGetNumInteriorRings_r(context(), poligon);
    if (n < 0) arunca();
    return n;
}

const GEOSGeometry* gaura(const GEOSGeometry* poligon, int i) {
    const GEOSGeometry* r = GEOSGetInteriorRingN_r(context(), poligon, i);
    if (!r) arunca();
    return r;
}

// Reads the vertices of a point, line or ring. A polygon or collection has no single coordinate
// sequence, so a non-empty one throws; take its rings or members first, or use coordonate(). An
// empty geometry gives an empty list.
std::vector<Punct2> puncte(const GEOSGeometry* g) {
    std::vector<Punct2> out;
    if (e_gol(g)) return out;
    const GEOSCoordSequence* s = GEOSGeom_getCoordSeq_r(context(), g);
    unsigned n = 0;
    if (!s || !GEOSCoordSeq_getSize_r(context(), s, &n)) arunca();
    out.resize(n);
    // GEOS writes straight into the vector as if it were a flat array of doubles, so Punct2 must
    // stay exactly x followed by y with no padding or added fields.
    static_assert(sizeof(Punct2) == 2 * sizeof(double));
    if (n && !GEOSCoordSeq_copyToBuffer_r(context(), s, &out.front().x, 0, 0)) arunca();
    return out;
}

Geometrie intersectie(const GEOSGeometry* a, const GEOSGeometry* b) {
    return verifica(GEOSIntersection_r(context(), a, b));
}

Geometrie diferenta(const GEOSGeometry* a, const GEOSGeometry* b) {
    return verifica(GEOSDifference_r(context(), a, b));
}

Geometrie diferenta_simetrica(const GEOSGeometry* a, const GEOSGeometry* b) {
    return verifica(GEOSSymDifference_r(context(), a, b));
}

Geometrie uniune_unara(const GEOSGeometry* g) {
    return verifica(GEOSUnaryUnion_r(context(), g));
}

Geometrie uniune(const GEOSGeometry* a, const GEOSGeometry* b) {
    return verifica(GEOSUnion_r(context(), a, b));
}

// The inputs are borrowed while a collection takes ownership of its members, so each one is cloned
// first. A single unary union over the collection then merges them together instead of pair by
// pair.
Geometrie uniune(const std::vector<const GEOSGeometry*>& geometrii) {
    std::vector<Geometrie> copii;
    copii.reserve(geometrii.size());
    for (const GEOSGeometry* g : geometrii)
        copii.push_back(clona(g));
    Geometrie c = colectie(std::move(copii));
    return uniune_unara(c.get());
}

// Joins lines at endpoints where exactly two of them meet; at a junction of three or more they
// stay separate.
Geometrie uneste_linii(const GEOSGeometry* g) {
    return verifica(GEOSLineMerge_r(context(), g));
}

// The lines must already be noded, meeting only at endpoints, for faces to be found; crossings in
// mid-segment are not split. The result is a collection of polygons.
Geometrie poligonizeaza(const GEOSGeometry* linii) {
    const GEOSGeometry* const intrari[] = {linii};
    return verifica(GEOSPolygonize_r(context(), intrari, 1));
}

// Returns the distance along the line, from its start, to the place nearest to (x, y).
double proiecteaza(const GEOSGeometry* linie, double x, double y) {
    Geometrie p = punct(x, y);
    // A distance is never negative: -1 is GEOS's failure.
    const double t = GEOSProject_r(context(), linie, p.get());
    if (t < 0) arunca();
    return t;
}

// End caps are fixed as round. Imbinare is cast without translation, so its values must equal the
// GEOS join style codes; limita_mitra matters for mitred joins alone. A negative width shrinks
// polygons.
Geometrie tampon(const GEOSGeometry* g, double latime, int segmente_cadran, Imbinare imbinare,
                 double limita_mitra) {
    return verifica(GEOSBufferWithStyle_r(context(), g, latime, segmente_cadran, GEOSBUF_CAP_ROUND,
                                          static_cast<int>(imbinare), limita_mitra));
}

// Works on distance alone and can leave a polygon invalid, for example self-crossing;
// simplifica_topologic() is the variant that preserves topology.
Geometrie simplifica(const GEOSGeometry* g, double toleranta) {
    return verifica(GEOSSimplify_r(context(), g, toleranta));
}

Geometrie simplifica_topologic(const GEOSGeometry* g, double toleranta) {
    return verifica(GEOSTopologyPreserveSimplify_r(context(), g, toleranta));
}

// Changes g in place, and unlike the calls above that return 0 on failure, here 0 means success.
void normalizeaza(GEOSGeometry* g) {
    if (GEOSNormalize_r(context(), g) != 0) arunca();
}

Geometrie frontiera(const GEOSGeometry* g) {
    return verifica(GEOSBoundary_r(context(), g));
}

// An empty geometry has no centroid coordinates to read, so it ends in an exception and not in a
// default point.
Punct2 centroid(const GEOSGeometry* g) {
    Geometrie c = verifica(GEOSGetCentroid_r(context(), g));
    Punct2 p;
    if (!GEOSGeomGetX_r(context(), c.get(), &p.x) || !GEOSGeomGetY_r(context(), c.get(), &p.y))
        arunca();
    return p;
}

namespace {

// Affine map x' = a x + b y + xoff, y' = d x + e y + yoff.
struct Afin {
    double a, b, d, e, xoff, yoff;
};

int transforma(double* x, double* y, void* date) {
    const Afin& m = *static_cast<const Afin*>(date);
    // Both inputs are saved first because x is overwritten before y is computed from the old x.
    const double x0 = *x, y0 = *y;
    *x = m.a * x0 + m.b * y0 + m.xoff;
    *y = m.d * x0 + m.e * y0 + m.yoff;
    return 1;
}

} // namespace

// Rotates counterclockwise, with y pointing up, by an angle in degrees about c. The offsets fold
// "move c to the origin, rotate, move back" into one map: for 90 degrees about (1, 0) they are 1
// and -1, so (2, 0) goes to (1, 1).
Geometrie roteste(const GEOSGeometry* g, double grade, Punct2 c) {
    const double u = grade * std::numbers::pi / 180.0;
    double cs = std::cos(u), sn = std::sin(u);
    // In floating point the cosine of 90 degrees comes out near 6e-17 and the sine of 180 near
    // 1.2e-16; forcing such residues to zero keeps quarter turns exact on large coordinates.
    if (std::fabs(cs) < 2.5e-16) cs = 0.0;
    if (std::fabs(sn) < 2.5e-16) sn = 0.0;
    Afin m{cs, -sn, sn, cs, c.x - c.x * cs + c.y * sn, c.y - c.x * sn - c.y * cs};
    return verifica(GEOSGeom_transformXY_r(context(), g, &transforma, &m));
}

Geometrie doar_exterior(const GEOSGeometry* poligon) {
    // The ring is borrowed from the polygon, while the new polygon takes ownership of its shell,
    // so a clone is needed.
    GEOSGeometry* inel = GEOSGeom_clone_r(context(), exterior(poligon));
    if (!inel) arunca();
    return verifica(GEOSGeom_createPolygon_r(context(), inel, nullptr, 0));
}

int numar_puncte(const GEOSGeometry* g) {
    const int n = GEOSGeomGetNumPoints_r(context(), g);
    if (n < 0) arunca();
    return n;
}

// Adds the offsets alone instead of using transforma(), so no multiplication touches the
// coordinates.
Geometrie muta(const GEOSGeometry* g, double dx, double dy) {
    Afin m{1, 0, 0, 1, dx, dy};
    return verifica(GEOSGeom_transformXY_r(
        context(), g,
        [](double* x, double* y, void* date) {
            const Afin& t = *static_cast<const Afin*>(date);
            *x = *x + t.xoff;
            *y = *y + t.yoff;
            return 1;
        },
        &m));
}

Geometrie invelitoare_convexa(const GEOSGeometry* g) {
    return verifica(GEOSConvexHull_r(context(), g));
}

bool intersecteaza(const GEOSGeometry* a, const GEOSGeometry* b) {
    const char r = GEOSIntersects_r(context(), a, b);
    if (r == 2) arunca();
    return r == 1;
}

bool atinge(const GEOSGeometry* a, const GEOSGeometry* b) {
    const char r = GEOSTouches_r(context(), a, b);
    if (r == 2) arunca();
    return r == 1;
}

bool contine(const GEOSPreparedGeometry* a, const GEOSGeometry* b) {
    const char r = GEOSPreparedContains_r(context(), a, b);
    if (r == 2) arunca();
    return r == 1;
}

namespace {

// Lists rings depth first, each exterior followed by its holes. Collections are opened
// recursively; points and lines contribute nothing.
void inelele(const GEOSGeometry* g, std::vector<std::vector<Punct2>>& r) {
    const int t = tip(g);
    if (t == GEOS_POLYGON) {
        if (e_gol(g)) return;
        r.push_back(puncte(exterior(g)));
        for (int h = 0, n = numar_gauri(g); h < n; ++h)
            r.push_back(puncte(gaura(g, h)));
    } else if (t == GEOS_LINEARRING) {
        r.push_back(puncte(g));
    } else if (t == GEOS_MULTIPOLYGON || t == GEOS_GEOMETRYCOLLECTION) {
        for (int i = 0, n = numar_membri(g); i < n; ++i)
            inelele(membru(g, i), r);
    }
}

} // namespace

geometrie::Intalniri intalniri(const GEOSGeometry* g, std::size_t limita) {
    std::vector<std::vector<Punct2>> inele;
    inelele(g, inele);
    return geometrie::intalniri(inele, limita);
}

// Counts ring encounters before attempting the repair and returns nullopt when they exceed limita,
// so GEOSMakeValid is not run on such input. With limita 100 the count is asked to go up to 101,
// enough to tell "exactly 100" from "too many". gasite may be null; otherwise it is filled in both
// outcomes. SIZE_MAX is passed unchanged because adding one would wrap to 0.
std::optional<Geometrie> valid_in_limita(const GEOSGeometry* g, std::size_t limita,
                                         geometrie::Intalniri* gasite) {
    // One more than allowed ends the count: it stops once it has found that many.
    const geometrie::Intalniri i = intalniri(g, limita == SIZE_MAX ? limita : limita + 1);
    if (gasite) *gasite = i;
    if (i.total() > limita) return std::nullopt;
    return verifica(GEOSMakeValid_r(context(), g));
}

Geometrie poligon_gol() {
    return verifica(GEOSGeom_createEmptyPolygon_r(context()));
}

// Shoelace sum, twice the area and positive for a counterclockwise ring with y up. The unit square
// (0,0), (1,0), (1,1), (0,1) gives 0 + 1 + 1 + 0 = 2. Open and closed rings give the same value,
// since the edge between two equal points adds zero; an empty ring gives 0.
double arie_dubla_semnata(const std::vector<Punct2>& inel) {
    const size_t n = inel.size();
    double s = 0;
    for (size_t i = 0; i < n; ++i) {
        const Punct2& a = inel[i];
        const Punct2& b = inel[(i + 1) % n];
        s += a.x * b.y - b.x * a.y;
    }
    return s;
}

// Reverses the ring in place when its direction differs from the one asked for; orar means
// clockwise. A ring of zero area has no direction and is left alone. A closed A, B, C, A becomes
// A, C, B, A.
void orienteaza(std::vector<Punct2>& inel, bool orar) {
    const double a = arie_dubla_semnata(inel);
    if ((orar && a > 0) || (!orar && a < 0)) {
        // p0 stays first; a closed ring keeps its closing copy of p0 last.
        const bool inchis = inel.size() > 1 && inel.front() == inel.back();
        auto sfarsit = inchis ? inel.end() - 1 : inel.end();
        if (inel.size() > 1) std::reverse(inel.begin() + 1, sfarsit);
    }
}

// Builds a new polygon with the exterior in the requested direction and the holes in the opposite
// one. Rings read from GEOS are already closed and the reversal keeps them so, hence niciuna.
Geometrie orienteaza(const GEOSGeometry* poligon, bool exterior_orar) {
    std::vector<Punct2> ext = puncte(exterior(poligon));
    orienteaza(ext, exterior_orar);
    Geometrie coaja = inel(ext, Inchidere::niciuna);
    std::vector<Geometrie> gi;
    const int n = numar_gauri(poligon);
    for (int i = 0; i < n; ++i) {
        std::vector<Punct2> g = puncte(gaura(poligon, i));
        orienteaza(g, !exterior_orar);
        gi.push_back(inel(g, Inchidere::niciuna));
    }
    return din_inele(std::move(coaja), std::move(gi));
}

// A segment running wholly along a polygon's boundary does not count as contained; acopera() is
// the predicate that accepts it.
bool contine_linie(const GEOSPreparedGeometry* g, Punct2 a, Punct2 b) {
    Geometrie l = linie(std::vector<Punct2>{a, b});
    const char r = GEOSPreparedContains_r(context(), g, l.get());
    if (r == 2) arunca();
    return r == 1;
}

bool intersecteaza(const GEOSPreparedGeometry* a, const GEOSGeometry* b) {
    const char r = GEOSPreparedIntersects_r(context(), a, b);
    if (r == 2) arunca();
    return r == 1;
}

bool acopera(const GEOSPreparedGeometry* a, const GEOSGeometry* b) {
    const char r = GEOSPreparedCovers_r(context(), a, b);
    if (r == 2) arunca();
    return r == 1;
}

double distanta(const GEOSPreparedGeometry* a, const GEOSGeometry* b) {
    double d = 0;
    if (!GEOSPreparedDistance_r(context(), a, b, &d)) arunca();
    return d;
}

// Measured at the vertices, so a larger gap in the middle of a long segment can be missed;
// densifying the inputs brings the value closer.
double hausdorff(const GEOSGeometry* a, const GEOSGeometry* b) {
    double d = 0;
    if (!GEOSHausdorffDistance_r(context(), a, b, &d)) arunca();
    return d;
}

// Gives the nine-character DE-9IM matrix. The text is allocated by GEOS, so it is copied into the
// QString before being freed.
QString relatie(const GEOSGeometry* a, const GEOSGeometry* b) {
    char* m = GEOSRelate_r(context(), a, b);
    if (!m) arunca();
    QString r = QString::fromLatin1(m);
    GEOSFree_r(context(), m);
    return r;
}

double distanta(const GEOSGeometry* a, const GEOSGeometry* b) {
    double d = 0;
    if (!GEOSDistance_r(context(), a, b, &d)) arunca();
    return d;
}

bool la_distanta(const GEOSGeometry* a, const GEOSGeometry* b, double d) {
    const char r = GEOSDistanceWithin_r(context(), a, b, d);
    if (r == 2) arunca();
    return r == 1;
}

// The first point lies on a and the second on b. If either geometry is empty there is no such pair
// and the call throws.
std::pair<Punct2, Punct2> puncte_apropiate(const GEOSGeometry* a, const GEOSGeometry* b) {
    GEOSCoordSequence* s = GEOSNearestPoints_r(context(), a, b);
    if (!s) arunca();
    double buf[4] = {0, 0, 0, 0};
    const int ok = GEOSCoordSeq_copyToBuffer_r(context(), s, buf, 0, 0);
    // Destroyed before ok is tested, so the sequence is freed on the failing path too.
    GEOSCoordSeq_destroy_r(context(), s);
    if (!ok) arunca();
    return {{buf[0], buf[1]}, {buf[2], buf[3]}};
}

Anvelopa anvelopa(const GEOSGeometry* g) {
    Anvelopa a;
    GEOSContextHandle_t h = context();
    if (!GEOSGeom_getXMin_r(h, g, &a.xmin) || !GEOSGeom_getYMin_r(h, g, &a.ymin) ||
        !GEOSGeom_getXMax_r(h, g, &a.xmax) || !GEOSGeom_getYMax_r(h, g, &a.ymax))
        arunca();
    return a;
}

// capacitate_nod is the number of children a tree node may hold. If creation fails, the
// constructor throws and the destructor does not run.
ArboreSTR::ArboreSTR(std::size_t capacitate_nod)
    : arbore_(GEOSSTRtree_create_r(context(), capacitate_nod)) {
    if (!arbore_) arunca();
}

// The destructor body runs before the members are destroyed, so the tree goes while the boxes in
// cutii_ still exist.
ArboreSTR::~ArboreSTR() {
    GEOSSTRtree_destroy_r(context(), arbore_);
}

namespace {

// A diagonal has exactly the box as its envelope, also when the box is flat.
Geometrie diagonala(const Anvelopa& a) {
    return linie(std::vector<Punct2>{{a.xmin, a.ymin}, {a.xmax, a.ymax}});
}

} // namespace

// The tree does not own the box it is given, so cutii_ keeps it alive. Insert everything before
// the first cauta(): a query builds the tree, and a built tree accepts no more items.
void ArboreSTR::adauga(const Anvelopa& a, std::size_t index) {
    cutii_.push_back(diagonala(a));
    // The item is the index itself, never dereferenced.
    GEOSSTRtree_insert_r(context(), arbore_, cutii_.back().get(),
                         reinterpret_cast<void*>(static_cast<std::uintptr_t>(index)));
}

// Calls gasit with the index of every entry whose box meets a. These are candidates by envelope,
// in no promised order; an exact test is up to the caller. The function's address travels through
// the C callback as void*, and the lambda restores its const type.
void ArboreSTR::cauta(const Anvelopa& a, const std::function<void(std::size_t)>& gasit) const {
    Geometrie cutie = diagonala(a);
    GEOSSTRtree_query_r(
        context(), arbore_, cutie.get(),
        [](void* item, void* date) {
            (*static_cast<const std::function<void(std::size_t)>*>(date))(
                static_cast<std::size_t>(reinterpret_cast<std::uintptr_t>(item)));
        },
        const_cast<void*>(static_cast<const void*>(&gasit)));
}

QList<Punct2> coordonate(const GEOSGeometry* g) {
    QList<Punct2> out;
    aduna(g, out);
    return out;
}

// Tolerance 0 means that no vertices are snapped together, and the last 0 asks for triangles and
// not just edges.
Geometrie triangulare_delaunay(const GEOSGeometry* g) {
    return verifica(GEOSDelaunayTriangulation_r(context(), g, 0.0, 0));
}

Geometrie multipunct(const std::vector<Punct2>& puncte) {
    std::vector<GEOSGeometry*> brute;
    brute.reserve(puncte.size());
    // punct() can throw midway, and the points already released to raw pointers would then have no
    // owner. The earlier reserve keeps push_back from reallocating, so a released point cannot be
    // lost there.
    try {
        for (const Punct2& p : puncte)
            brute.push_back(punct(p.x, p.y).release());
    } catch (...) {
        for (GEOSGeometry* g : brute)
            GEOSGeom_destroy_r(context(), g);
        throw;
    }
    GEOSGeometry* c = GEOSGeom_createCollection_r(context(), GEOS_MULTIPOINT, brute.data(),
                                                  static_cast<unsigned>(brute.size()));
    if (!c)
        for (GEOSGeometry* g : brute)
            GEOSGeom_destroy_r(context(), g);
    return verifica(c);
}

// The result is a two-point line from the circle's centre to its edge, so its length is the
// radius. toleranta sets how closely the centre is searched for.
Geometrie cerc_inscris_maxim(const GEOSGeometry* g, double toleranta) {
    return verifica(GEOSMaximumInscribedCircle_r(context(), g, toleranta));
}

Geometrie densifica(const GEOSGeometry* g, double lungime_max) {
    return verifica(GEOSDensify_r(context(), g, lungime_max));
}

// Writes little-endian binary with Z dropped; a 2D point takes 1 + 4 + 16 = 21 bytes. The string
// is built with an explicit length because the bytes may contain zeros.
std::string wkb(const GEOSGeometry* g) {
    GEOSContextHandle_t h = context();
    GEOSWKBWriter* w = GEOSWKBWriter_create_r(h);
    if (!w) arunca();
    GEOSWKBWriter_setOutputDimension_r(h, w, 2);
    GEOSWKBWriter_setByteOrder_r(h, w, GEOS_WKB_NDR);
    std::size_t n = 0;
    unsigned char* b = GEOSWKBWriter_write_r(h, w, g, &n);
    // The output buffer is separate from the writer, so the writer can go first and is freed
    // whether or not writing succeeded.
    GEOSWKBWriter_destroy_r(h, w);
    if (!b) arunca();
    std::string r(reinterpret_cast<const char*>(b), n);
    GEOSFree_r(h, b);
    return r;
}

std::vector<double> distante_indexate(const std::vector<Punct2>& puncte, const GEOSGeometry* g) {
    // Prepared once, the facet index is built once for all the points.
    Pregatita p = pregateste(g);
    std::vector<double> r;
    r.reserve(puncte.size());
    for (const Punct2& q : puncte) {
        Geometrie x = punct(q.x, q.y);
        r.push_back(distanta(p.get(), x.get()));
    }
    return r;
}

namespace {
// Tree items and the query are both addresses of points.
int distanta_puncte(const void* a, const void* b, double* d, void*) {
    const Punct2& p = *static_cast<const Punct2*>(a);
    const Punct2& q = *static_cast<const Punct2*>(b);
    *d = std::hypot(p.x - q.x, p.y - q.y);
    return 1;
}
} // namespace

// For each query returns the index in puncte of its nearest point, in the order of cereri. With no
// points but at least one query the search finds nothing and throws; with equal distances either
// point may be returned.
std::vector<std::size_t> cele_mai_apropiate(const std::vector<Punct2>& puncte,
                                            const std::vector<Punct2>& cereri) {
    GEOSContextHandle_t h = context();
    GEOSSTRtree* t = GEOSSTRtree_create_r(h, 10);
    if (!t) arunca();
    std::vector<Geometrie> cutii;
    cutii.reserve(puncte.size() + cereri.size());
    std::vector<std::size_t> r;
    // The tree is a raw pointer, so failures inside, arunca() included, pass through the catch
    // that destroys it.
    try {
        for (const Punct2& p : puncte) {
            cutii.push_back(punct(p.x, p.y));
            // The item is the address of the element inside puncte, not of a copy, which is what
            // allows the index to be recovered later.
            GEOSSTRtree_insert_r(h, t, cutii.back().get(), const_cast<Punct2*>(&p));
        }
        r.reserve(cereri.size());
        for (const Punct2& q : cereri) {
            Geometrie g = punct(q.x, q.y);
            const void* gasit =
                GEOSSTRtree_nearest_generic_r(h, t, &q, g.get(), &distanta_puncte, nullptr);
            if (!gasit) arunca();
            // Subtracting the start of the array turns the address back into an index: a hit on
            // the fourth element gives 3.
            r.push_back(
                static_cast<std::size_t>(static_cast<const Punct2*>(gasit) - puncte.data()));
        }
    } catch (...) {
        GEOSSTRtree_destroy_r(h, t);
        throw;
    }
    GEOSSTRtree_destroy_r(h, t);
    return r;
}

} // namespace geos
