/*
 * Turns piece outlines into footprints GEOS can work with, packs those on sheets by sliding them
 * down and left, then checks the result and derives its cuts. An outline is read once into a pair
 * of contour and footprint: the footprint decides size order, collisions and position, and the
 * contour is carried to the same place afterwards. The built-in road fills one sheet at a time
 * until nothing is left or nothing fits; the native road gets the same ordered pieces. Common cuts
 * and the cut plan are stored on the sheet, and the length sums read them from there, so they have
 * to be built first.
 */
#include "nesting_engine/nest_engine.h"

#include "baza/numere.h"
#include "nesting_engine/limbi.h"
#include "nesting_engine/nest_nfp.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <map>
#include <set>

namespace nest_engine {

// Does not return: callers dereference the optional right after the check that leads here.
void _lipsa(const char* nume) {
    throw EroareAtribut(
        morvalet::tr("The record has no attribute {nume}.", {{"nume", QString::fromUtf8(nume)}}));
}

// Ownership passes once, through release; copies of the result then share the one geometry, which
// the deleter given here frees.
Poligon comun(geos::Geometrie g) {
    return Poligon(g.release(), geos::StergeGeometrie{});
}

// NaN and infinity are refused by the setting's name. An infinite step, for one, would never halve
// down to the end of the loop in _slide.
double marime(const std::optional<double>& v, const char* nume) {
    const double x = cere(v, nume);
    if (!std::isfinite(x))
        throw Eroare(morvalet::tr("The setting {nume} is not a finite number.",
                                  {{"nume", QString::fromUtf8(nume)}}));
    return x;
}

// The sheet less its margin on all four sides: 1000 x 500 with a margin of 10 gives the rectangle
// from (10, 10) to (990, 490).
geos::Geometrie Plate::usable() const {
    return geos::poligon(std::vector<Punct2>{{margin, margin},
                                             {width - margin, margin},
                                             {width - margin, height - margin},
                                             {margin, height - margin}});
}

double Plate::used_area() const {
    double a = 0;
    // By footprints: the ring of a bow tie adds up to no area.
    for (const Placement& p : placements)
        a += geos::arie(p.ocupat());
    return a;
}

// Per cent of the whole sheet, margins included: 400000 used of 1000 x 500 gives 80. A sheet of no
// area reads 0 rather than dividing by zero.
double Plate::efficiency() const {
    const double s = width * height;
    return s == 0 ? 0.0 : used_area() / s * 100.0;
}

// The checks run in order: outline present, coordinates finite, enough points. Whether the ring
// crosses itself is not looked at here; amprenta deals with that, so callers must expect an
// invalid polygon.
geos::Geometrie poligon_piesa(const Piece& p) {
    if (!p.outline) _lipsa("outline");
    const Contur& c = p.outline;
    for (const Punct2& q : *c)
        if (!std::isfinite(q.x) || !std::isfinite(q.y))
            throw Eroare(morvalet::tr("An outline has a coordinate that is not a finite number."));
    std::vector<Punct2> inel = *c;
    // Only an exact repeat of the first point is dropped, and on a copy, so the piece keeps its
    // outline. It has to go before the count: A, B, A is two points, not three.
    if (inel.size() > 1 && inel.front().x == inel.back().x && inel.front().y == inel.back().y)
        inel.pop_back();
    if (inel.size() < 3)
        throw geos::EroareGeos(morvalet::tr("An outline needs at least three points."));
    return geos::poligon(inel);
}

double arie_piesa(const Piece& p) {
    // Larger first by what the piece takes of the sheet: a bow tie's lobes
    // do not cancel, nor does a ring gone round twice count double.
    const geos::Geometrie g = poligon_piesa(p);
    // Where no footprint is found the raw polygon's area serves, so the piece still gets a sort
    // key.
    const Amprenta a = amprenta(g.get());
    return geos::arie(a.poligon ? a.poligon.get() : g.get());
}

namespace {

// Moves the lower left corner of the box to (0, 0), so that an anchor can be used directly as the
// shift that puts the piece there.
geos::Geometrie la_origine(const GEOSGeometry* g) {
    const geos::Anvelopa b = geos::anvelopa(g);
    return geos::muta(g, -b.xmin, -b.ymin);
}

// Collects the polygons of g, however deeply nested, and drops lines, points and polygons of no
// area. The pointers are borrowed from g, which must outlive the list.
void poligoane(const GEOSGeometry* g, std::vector<const GEOSGeometry*>& parti) {
    const int t = geos::tip(g);
    if (t == GEOS_POLYGON) {
        if (geos::arie(g) > 0) parti.push_back(g);
    } else if (t == GEOS_MULTIPOLYGON || t == GEOS_GEOMETRYCOLLECTION) {
        for (int i = 0, n = geos::numar_membri(g); i < n; ++i)
            poligoane(geos::membru(g, i), parti);
    }
}

// Every polygon, also those whose ring's signed area adds up to none.
void poligoane_toate(const GEOSGeometry* g, std::vector<const GEOSGeometry*>& parti) {
    const int t = geos::tip(g);
    if (t == GEOS_POLYGON) {
        if (!geos::e_gol(g)) parti.push_back(g);
    } else if (t == GEOS_MULTIPOLYGON || t == GEOS_GEOMETRYCOLLECTION) {
        for (int i = 0, n = geos::numar_membri(g); i < n; ++i)
            poligoane_toate(geos::membru(g, i), parti);
    }
}

} // namespace

namespace {

// Rounding can leave apart what one ring holds together: its hull holds them all.
geos::Geometrie un_poligon(geos::Geometrie g) {
    // The hull covers at least what the parts cover, so it can cost room on the sheet but cannot
    // let another piece into them.
    if (geos::tip(g.get()) != GEOS_POLYGON) return geos::invelitoare_convexa(g.get());
    return g;
}

} // namespace

// The footprint is made before the turn, so each angle turns the same shape. The move to the
// origin comes last, because turning about (0, 0) shifts the box.
geos::Geometrie _oriented(const Piece& p, double rot) {
    geos::Geometrie g = poligon_piesa(p);
    // An outline round no area stays as it is: its no-fit polygons are none.
    if (Amprenta a = amprenta(g.get()); a.poligon && !geos::e_gol(a.poligon.get()))
        g = un_poligon(std::move(a.poligon));
    if (rot != 0) g = geos::roteste(g.get(), rot, {0, 0});
    return la_origine(g.get());
}

// For a polygon already repaired: cea_mai_buna calls it once per angle without making the
// footprint again. At angle 0 the turn is skipped and its rounding with it.
geos::Geometrie _oriented(const GEOSGeometry* poligon, double rot) {
    return rot != 0 ? la_origine(geos::roteste(poligon, rot, {0, 0}).get()) : la_origine(poligon);
}

namespace {

// A ring as a closed line that starts in the middle of its longest edge:
// GEOS's offset of a closed line cuts short a spike whose tip is its first
// vertex, with round joins too, and a middle of an edge turns nowhere.
geos::Geometrie linie_inchisa(std::vector<Punct2> p) {
    // Closing repeats go first, or the wrap from last point to first would be an edge of no
    // length. One point is left at least.
    while (p.size() > 1 && p.back() == p.front())
        p.pop_back();
    if (p.size() < 2) return geos::linie(p);
    std::size_t lung = 0;
    double cel = -1;
    // The index wraps, so the closing edge competes too. Only a strictly longer edge replaces the
    // choice, which makes the first of equal edges win.
    for (std::size_t i = 0; i < p.size(); ++i) {
        const Punct2 &a = p[i], &b = p[(i + 1) % p.size()];
        if (const double l = std::hypot(b.x - a.x, b.y - a.y); l > cel) {
            cel = l;
            lung = i;
        }
    }
    const Punct2 &a = p[lung], &b = p[(lung + 1) % p.size()];
    const Punct2 m{a.x + (b.x - a.x) / 2, a.y + (b.y - a.y) / 2};
    std::vector<Punct2> r{m};
    // Starts at the end of the longest edge and finishes at its start, so the midpoint closes the
    // line. A square whose longest edge is the first gives m, 1, 2, 3, 0, m.
    for (std::size_t k = 1; k <= p.size(); ++k)
        r.push_back(p[(lung + k) % p.size()]);
    r.push_back(m);
    return geos::linie(r);
}

// Holes are taken along with exteriors: the cover test in din_reparata has to see all of the
// outline's line. Empty polygons are passed over before their exterior is asked for.
void inele(const GEOSGeometry* g, std::vector<geos::Geometrie>& linii) {
    const int t = geos::tip(g);
    if (t == GEOS_POLYGON) {
        if (geos::e_gol(g)) return;
        linii.push_back(linie_inchisa(geos::puncte(geos::exterior(g))));
        for (int h = 0, n = geos::numar_gauri(g); h < n; ++h)
            linii.push_back(linie_inchisa(geos::puncte(geos::gaura(g, h))));
    } else if (t == GEOS_MULTIPOLYGON || t == GEOS_GEOMETRYCOLLECTION) {
        for (int i = 0, n = geos::numar_membri(g); i < n; ++i)
            inele(geos::membru(g, i), linii);
    }
}

// Every part of g by its exterior: what a ring goes round has no holes.
geos::Geometrie umplute(const GEOSGeometry* g) {
    std::vector<const GEOSGeometry*> parti;
    poligoane(g, parti);
    std::vector<geos::Geometrie> e;
    for (const GEOSGeometry* p : parti)
        e.push_back(geos::doar_exterior(p));
    // A single part needs no union. Several may overlap, or one may lie in the filled hole of
    // another, and the union merges those; parts that stand apart stay a multi-polygon, which
    // callers test for.
    if (e.size() == 1) return std::move(e.front());
    return geos::uniune_unara(geos::colectie(std::move(e)).get());
}

} // namespace

namespace {

// The line grown by the band, holes filled. Round joins: GEOS's mitred
// offset of a closed line cuts a spike whose tip is its first vertex in
// half, and a round join stands no further out than the band.
geos::Geometrie banda(const GEOSGeometry* linie) {
    // A closed line grown on both sides is a frame with a hole in the middle; filling it turns the
    // frame into the area the line goes round.
    const geos::Geometrie b = geos::tampon(linie, BANDA, 2, geos::Imbinare::rotunda);
    return umplute(b.get());
}

// The footprint from GEOS's repair `v` of g: its parts, holes filled,
// joined by the band where they fall apart or leave some of the line out;
// null when it finds no area.
geos::Geometrie din_reparata(const GEOSGeometry* g, const GEOSGeometry* v) {
    std::vector<const GEOSGeometry*> parti;
    poligoane(v, parti);
    if (parti.empty()) return nullptr;
    std::vector<geos::Geometrie> copii;
    // The parts belong to v, while the collection takes ownership of what it is given, hence the
    // copies.
    for (const GEOSGeometry* p : parti)
        copii.push_back(geos::clona(p));
    geos::Geometrie u = umplute(geos::colectie(std::move(copii)).get());
    std::vector<geos::Geometrie> linii;
    inele(g, linii);
    const geos::Geometrie l = geos::multilinie(std::move(linii));
    // Two things send the shape to the band: more than one part, or a stretch of the outline left
    // uncovered, such as a spike the repair turned into a line. A single part that covers the
    // whole line is kept without growing.
    if (geos::tip(u.get()) != GEOS_POLYGON ||
        !geos::acopera(geos::pregateste(u.get()).get(), l.get())) {
        // The ring is one connected line: grown, it holds every part together.
        const geos::Geometrie grosime = banda(l.get());
        const geos::Geometrie w = geos::uniune(u.get(), grosime.get());
        // The union can close off new gaps between the band and the parts, so the holes are filled
        // a second time.
        u = umplute(w.get());
    }
    return u;
}

// Signed area by the shoelace sum, positive when the ring runs counter-clockwise. The index wraps,
// and a closing repeat adds nothing. Points (0, 0), (2, 0), (2, 1), (0, 1) sum to 4 and give 2.
double arie_inel(const std::vector<Punct2>& p) {
    double s = 0;
    for (std::size_t i = 0, n = p.size(); i < n; ++i)
        s += p[i].x * p[(i + 1) % n].y - p[(i + 1) % n].x * p[i].y;
    return s / 2;
}

// A walk that gives up leaves the ring to GEOS's repair while it meets itself
// no more than this (seconds at most), and to its hull past that.
constexpr std::size_t INTALNIRI_DUPA_PLIMBARE = 16 * INTALNIRI_REPARARE;

// One ring by its outer boundary: its line grown by the band with the holes
// filled; null when it goes round no area. Where the walk gives up, GEOS's
// repair within INTALNIRI_DUPA_PLIMBARE meetings, else the ring's hull.
geos::Geometrie din_granita(const GEOSGeometry* inel, Amprenta& r, std::size_t munca) {
    const std::vector<Punct2> p = geos::puncte(inel);
    std::size_t facuta = 0;
    const std::optional<std::vector<Punct2>> w = granita_exterioara(p, munca, &facuta);
    // Added before the outcome is looked at, so the work of a walk that gives up is counted as
    // well.
    r.munca += facuta;
    // Shared by both ways out below. The repair is tried first because it follows the outline
    // closer than the hull, which is the last resort when the meetings pass the limit or the
    // repair finds no area.
    const auto renunta = [&]() -> geos::Geometrie {
        const geos::Geometrie g = geos::poligon(p);
        if (std::optional<geos::Geometrie> v =
                geos::valid_in_limita(g.get(), INTALNIRI_DUPA_PLIMBARE))
            if (geos::Geometrie f = din_reparata(g.get(), v->get())) return f;
        return geos::invelitoare_convexa(inel);
    };
    if (!w) return renunta();
    // The box gives the area test its scale: in a box of 1000 x 500 the boundary must enclose more
    // than 5e-7. An empty walk leaves the box inverted, the bound comes out infinite, and the
    // result is null as for a line.
    double x0 = INFINITY, x1 = -INFINITY, y0 = INFINITY, y1 = -INFINITY;
    for (const Punct2& q : *w) {
        x0 = std::min(x0, q.x);
        x1 = std::max(x1, q.x);
        y0 = std::min(y0, q.y);
        y1 = std::max(y1, q.y);
    }
    // Walked there and back along itself: a line, not an area.
    if (!(arie_inel(*w) > 1e-12 * (x1 - x0) * (y1 - y0))) return nullptr;
    // Always with the band: the walk's meetings are rounded, and a vertex
    // that rounding put a hair inside the outline would leave that much of
    // it out; the band also joins where the boundary pinches.
    const geos::Geometrie linie = linie_inchisa(*w);
    geos::Geometrie b = banda(linie.get());
    // A walk misled by segments within its tolerance of each other over a
    // long stretch can close a boundary that leaves a spike out: the ring's
    // own line, which the band holds with room, tells.
    if (geos::tip(b.get()) != GEOS_POLYGON ||
        !geos::acopera(geos::pregateste(b.get()).get(), linie_inchisa(p).get()))
        return renunta();
    return b;
}

} // namespace

namespace {

// Totals for the whole process, which nothing here resets; atomic, so that footprints made on
// several threads are all counted.
std::atomic<std::size_t> refacute{0}, reparate{0};

} // namespace

// GEOS reports a failure as a negative count. It is raised to 0 before the cast, which would
// otherwise turn it into a huge number.
std::size_t coordonate(const GEOSGeometry* g) {
    return g ? static_cast<std::size_t>(std::max(0, GEOSGetNumCoordinates_r(geos::context(), g)))
             : 0;
}

// Counts each invalid outline that reaches the repair stage, whichever way its footprint was then
// found, the hull included.
std::size_t amprente_refacute() {
    return refacute.load();
}

// Counts the outlines repaired within the first limit of meetings, also when no area came of it.
// The repair tried after a walk has given up is not in this number.
std::size_t reparari_geos() {
    return reparate.load();
}

// The usual entry, with the standing limits for the meetings to repair and for the work of a walk.
Amprenta amprenta(const GEOSGeometry* g) {
    return amprenta(g, INTALNIRI_REPARARE, MUNCA_GRANITA);
}

namespace {

// The footprint of an outline that is no valid polygon, in `r`.
void refa(const GEOSGeometry* g, std::size_t intalniri_reparare, std::size_t munca_granita,
          Amprenta& r) {
    // A zero-width buffer would keep one lobe of a bow tie and drop the
    // other; MakeValid keeps them all, and what it drops as lines (a spike,
    // an edge gone over twice) the band below brings back. Its cost grows
    // with the meetings, far beyond their number: past a few dozen, the
    // outer boundary is walked instead.
    std::optional<geos::Geometrie> valida =
        geos::valid_in_limita(g, intalniri_reparare, &r.intalniri);
    // No value means the ring meets itself more often than the limit allows, and the walk takes
    // over.
    if (!valida) {
        r.pe_granita = true;
        std::vector<const GEOSGeometry*> parti;
        poligoane_toate(g, parti);
        std::vector<geos::Geometrie> f;
        // Only exteriors are walked, since a footprint has its holes filled anyway. Polygons that
        // enclose nothing add no entry, while the others still count.
        for (const GEOSGeometry* p : parti)
            if (geos::Geometrie x = din_granita(geos::exterior(p), r, munca_granita))
                f.push_back(std::move(x));
        // The polygon stays null, which callers read as an outline round no area.
        if (f.empty()) return;
        // A lone footprint is moved as it is; several are united, so parts that overlap are not
        // counted twice in the area.
        geos::Geometrie u =
            f.size() == 1 ? std::move(f.front()) : umplute(geos::colectie(std::move(f)).get());
        r.poligon = std::move(u);
        return;
    }
    ++reparate;
    r.poligon = din_reparata(g, valida->get());
}

} // namespace

Amprenta amprenta(const GEOSGeometry* g, std::size_t intalniri_reparare,
                  std::size_t munca_granita) {
    Amprenta r;
    if (!g || geos::e_gol(g)) return r;
    // A valid outline is its own footprint, holes kept. The copy lets the result outlive g.
    if (geos::e_valid(g)) {
        r.poligon = geos::clona(g);
        return r;
    }
    // Set before the attempt, so the outline counts as remade even when no polygon comes of it.
    r.refacuta = true;
    ++refacute;
    try {
        refa(g, intalniri_reparare, munca_granita, r);
    } catch (const geos::EroareGeos&) {
        // What GEOS cannot repair or unite, the hull holds: a piece that
        // takes more of the sheet, never a job that ends.
        numara(Ocol::amprenta_invelitoare);
        geos::Geometrie h = geos::invelitoare_convexa(g);
        // Points on one line have a line for a hull. That is no footprint, so null is returned as
        // for any outline without area.
        r.poligon = geos::tip(h.get()) == GEOS_POLYGON && geos::arie(h.get()) > 0
                        ? std::move(h)
                        : geos::Geometrie(nullptr);
    }
    return r;
}

// The strict reading: one polygon or an exception that names the piece, with a question mark where
// it has no ref.
geos::Geometrie contur_valid(const Piece& p) {
    const geos::Geometrie g = poligon_piesa(p);
    Amprenta a = amprenta(g.get());
    if (!a.poligon || geos::e_gol(a.poligon.get()))
        throw Eroare(morvalet::tr("The outline of {ref} encloses no area.",
                                  {{"ref", p.ref.value_or(QStringLiteral("?"))}}));
    return un_poligon(std::move(a.poligon));
}

// Makes the pair nest works with, so that repair is paid for once per piece. The footprint is
// never null: an outline without area either throws or, when not refused, stands in for its own
// footprint.
Citita citeste(const Piece& p, bool refuza) {
    Poligon contur = comun(poligon_piesa(p));
    Amprenta a = amprenta(contur.get());
    if (!a.poligon || geos::e_gol(a.poligon.get())) {
        if (refuza)
            throw Eroare(morvalet::tr("The outline of {ref} encloses no area.",
                                      {{"ref", p.ref.value_or(QStringLiteral("?"))}}));
        // Its no-fit polygons are none.
        return {contur, contur, false};
    }
    // A valid outline fills both places with the same shared geometry, so no second copy is kept.
    if (!a.refacuta) return {contur, contur};
    return {std::move(contur), comun(un_poligon(std::move(a.poligon)))};
}

namespace {

// The box is taken from the turned shape; turning the box itself would give a larger one.
geos::Anvelopa cutie_intoarsa(const GEOSGeometry* g, double rot) {
    return rot != 0 ? geos::anvelopa(geos::roteste(g, rot, {0, 0}).get()) : geos::anvelopa(g);
}

// The turn comes before the shift: in the other order the shift would be turned about the origin
// too.
geos::Geometrie intoarsa_mutata(const GEOSGeometry* g, double rot, double dx, double dy) {
    return rot != 0 ? geos::muta(geos::roteste(g, rot, {0, 0}).get(), dx, dy)
                    : geos::muta(g, dx, dy);
}

} // namespace

// Finds the move the slide ended with by comparing the footprint's box turned but not moved with
// its box on the sheet, and gives the contour the same move. If they start at (-300, 0) and (10,
// 20), the contour moves by (310, 20). The contour's own box would not do, as the footprint may
// reach beyond it. An outline not remade returns the same pointer, which pune recognises.
Poligon contur_pus(const Citita& c, double rot, const Poligon& pusa) {
    if (!c.refacuta()) return pusa;
    const geos::Anvelopa m = cutie_intoarsa(c.amprenta.get(), rot);
    const geos::Anvelopa b = geos::anvelopa(pusa.get());
    return comun(intoarsa_mutata(c.contur.get(), rot, b.xmin - m.xmin, b.ymin - m.ymin));
}

// The shift comes from the footprint's box, which lands at the origin. The contour keeps its place
// inside it, so its own box may start slightly off (0, 0).
geos::Geometrie _contur_oriented(const Citita& c, double rot) {
    if (!c.refacuta()) return _oriented(c.contur.get(), rot);
    const geos::Anvelopa m = cutie_intoarsa(c.amprenta.get(), rot);
    return intoarsa_mutata(c.contur.get(), rot, -m.xmin, -m.ymin);
}

// A steady clock, which changes to the system time do not move. Only differences between two
// readings mean anything.
double secunde() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// --- rotations and grain ---

std::optional<double> unghi_fibra(const Piece& p, const NestSettings& s) {
    // Without grain there is no angle to hold to, which is not the same as angle 0. Only an H, in
    // either case and with spaces round it, can ask for 90; other texts and a missing one give 0.
    if (!p.has_grain.value_or(false)) return std::nullopt;
    if (p.grain.value_or(QString()).trimmed().toUpper() == QStringLiteral("H"))
        return s.rot_fibra_h.value_or(true) ? 90.0 : 0.0;
    return 0.0;
}

// With grain not respected a grained piece is handled like one without grain.
std::optional<double> orientare_fibra(const Piece& p, const NestSettings& s) {
    if (!cere(s.respect_grain, "respect_grain")) return std::nullopt;
    return unghi_fibra(p, s);
}

namespace {

// Sorting has to come first, as unique drops only neighbours. Equality is exact, so angles that
// differ by a rounding error both stay.
std::vector<double> sortate(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    v.erase(std::unique(v.begin(), v.end()), v.end());
    return v;
}

} // namespace

std::vector<double> _rotations_for(const Piece& p, const NestSettings& s) {
    // The test is for an angle being present, so a grain angle of 0 enters this branch too. A
    // grained piece gets that angle and, if allowed, the opposite one: 90 gives 90 and 270. The
    // quarter-turn settings are not consulted.
    if (const auto a = orientare_fibra(p, s)) {
        std::vector<double> r{*a};
        if (cere(s.allow_rot_180, "allow_rot_180")) r.push_back(numere::mod(*a + 180.0, 360.0));
        return sortate(r);
    }
    // Under continuous grain, a piece with no grain angle of its own stands only at 0.
    if (s.grain_continuous.value_or(false)) return {0.0};
    std::vector<double> r{0.0};
    if (cere(s.allow_rot_180, "allow_rot_180")) r.push_back(180.0);
    // A piece that refuses quarter turns is kept from free rotation as well, since this return
    // comes first.
    if (!cere(p.allow_rot_90, "allow_rot_90")) return sortate(r);
    if (s.free_rotation.value_or(false)) {
        // NaN counts as a step below 1, as std::max(1.0, NaN) gives.
        const double pas = std::max(1.0, s.free_step.value_or(15.0));
        for (double a = pas; a < 360.0; a += pas)
            r.push_back(a);
        // Repeated adding drifts, so a sum may miss 180 by a hair. Rounded to three decimals it
        // equals the 180 added above and sortate merges them. A step of 15 gives 24 angles; a step
        // of 50 gives 9, as 180 is no multiple of it.
        for (double& a : r)
            a = numere::rotunjeste(a, 3);
        return sortate(r);
    }
    // The two quarter turns are switched separately, and 270 is allowed when its setting is
    // missing.
    if (cere(s.allow_rot_90, "allow_rot_90")) r.push_back(90.0);
    if (s.allow_rot_270.value_or(true)) r.push_back(270.0);
    return sortate(r);
}

// --- bottom-left slide ---

void Asezate::cauta(const GEOSGeometry* g, const std::function<void(std::size_t)>& gasit) const {
    // Hits are by box alone, so the caller still has to test the shapes. Before the first piece is
    // registered there is no tree, and nothing is reported.
    if (!arbore || poligoane.empty()) return;
    arbore->cauta(geos::anvelopa(g), gasit);
}

bool _collides(const GEOSGeometry* poly, const Asezate& placed, double spacing) {
    geos::Geometrie crescut;
    const GEOSGeometry* t = poly;
    // Growing one side by the whole spacing is enough, the placed pieces stay as they are. The
    // 1e-6 taken off lets a piece stand at exactly the spacing: for 8 it grows by 7.999999.
    if (spacing > 1e-6) {
        crescut = creste(poly, spacing - 1e-6, 5.0);
        t = crescut.get();
    }
    bool da = false;
    placed.cauta(t, [&](std::size_t i) {
        // The tree search cannot be stopped from here, so hits after the first collision are
        // skipped cheaply.
        if (da) return;
        const GEOSGeometry* q = placed.poligoane[i].get();
        // Shapes that merely touch also intersect, so the shared area decides, with 1e-9 allowed
        // for rounding. The plain test goes first to spare most candidates the intersection.
        if (geos::intersecteaza(t, q) && geos::arie(geos::intersectie(t, q).get()) > 1e-9)
            da = true;
    });
    return da;
}

// Moves a piece down, left, down and left again, each as far as it will go; the second pair uses
// room the first opened. The start has to be a free position already, since it is returned
// unchanged when no move succeeds.
geos::Geometrie _slide(const GEOSGeometry* poly, const Asezate& placed,
                       const GEOSPreparedGeometry* usable, double spacing, double step,
                       const Oprit& oprit) {
    geos::Geometrie cur = geos::clona(poly);
    static constexpr Punct2 DIR[4] = {{0, -1}, {-1, 0}, {0, -1}, {-1, 0}};
    for (const Punct2& d : DIR) {
        bool mutat = true;
        while (mutat) {
            mutat = false;
            double m = step;
            // Each success starts again from the full step, each failure halves it. A step of 10
            // is tried as 10, 5, 2.5 and so on to 0.078, and the direction is done when all eight
            // fail. A step below 0.05 moves nothing.
            while (m >= 0.05) {
                // What is returned is the last position that passed the tests, so it is free
                // though perhaps not fully slid.
                if (oprit && oprit()) return cur;
                geos::Geometrie g = geos::muta(cur.get(), d.x * m, d.y * m);
                // Only the end of the move is tested, not the way to it, so a long step may carry
                // the piece across another into a gap beyond.
                if (geos::acopera(usable, g.get()) && !_collides(g.get(), placed, spacing)) {
                    cur = std::move(g);
                    mutat = true;
                    break;
                }
                m /= 2.0;
            }
        }
    }
    return cur;
}

// The prepared geometry refers to the plain one, which must be built before it and live as long.
// The margin's corner is the one anchor of an empty sheet.
StarePlaca::StarePlaca(const Plate& placa, double margin)
    : usable_(placa.usable()),
      usable_p_(geos::pregateste(usable_.get())), ancore_{{margin, margin}} {}

// Reads the outline itself, so it throws on one without area; the temporary lives until the inner
// call returns.
std::optional<std::pair<geos::Geometrie, double>>
StarePlaca::cea_mai_buna(const Piece& p, const NestSettings& s) const {
    return cea_mai_buna(p, contur_valid(p).get(), s, {});
}

// Tries each allowed angle at each anchor, slides what fits and keeps the lowest score. The result
// is the placed footprint and its angle; nothing is registered here, so the caller has to do that
// before the next piece.
std::optional<std::pair<geos::Geometrie, double>>
StarePlaca::cea_mai_buna(const Piece& p, const GEOSGeometry* contur, const NestSettings& s,
                         const Oprit& oprit) const {
    const double uw = marime(s.usable_w, "usable_w"), uh = marime(s.usable_h, "usable_h");
    const double spacing = marime(s.spacing, "spacing"), step = marime(s.step, "step");
    const bool grupeaza = cere(s.group_pieces, "group_pieces");
    std::optional<double> scor_bun;
    geos::Geometrie bun;
    double unghi_bun = 0;
    for (double rot : _rotations_for(p, s)) {
        const geos::Geometrie o = _oriented(contur, rot);
        const geos::Anvelopa b = geos::anvelopa(o.get());
        // An angle too large for the usable area is dropped before any anchor is tried; the 1e-6
        // lets a piece of exactly that size through.
        if (b.xmax - b.xmin > uw + 1e-6 || b.ymax - b.ymin > uh + 1e-6) continue;
        for (const Punct2& a : ancore_) {
            // A stop throws away the best found so far as well: the piece counts as not placed.
            if (oprit && oprit()) return std::nullopt;
            geos::Geometrie c = geos::muta(o.get(), a.x, a.y);
            // An anchor only serves if the piece is free there before sliding; the slide does not
            // look for a way out of a collision.
            if (!geos::acopera(usable_p_.get(), c.get()) || _collides(c.get(), asezate_, spacing))
                continue;
            c = _slide(c.get(), asezate_, usable_p_.get(), spacing, step, oprit);
            // Asked again because a slide that was stopped returns a position that looks like any
            // other.
            if (oprit && oprit()) return std::nullopt;
            const geos::Anvelopa cb = geos::anvelopa(c.get());
            // Lower wins over further left, by 1000 to 1: ymin 2 with xmin 50 scores 2050 and
            // beats ymin 3 with xmin 0, which scores 3000.
            double scor = cb.ymin * 1000.0 + cb.xmin;
            if (grupeaza && !asezate_.poligoane.empty()) {
                // Grown by one unit more than the spacing, the piece reaches one unit into a
                // neighbour at exactly that spacing. A shared side of 600 gives a contact of about
                // 600 and lowers the score by 30, as much as standing 0.03 lower.
                const geos::Geometrie aproape = geos::tampon(c.get(), spacing + 1.0, 16);
                double contact = 0;
                asezate_.cauta(aproape.get(), [&](std::size_t i) {
                    contact += geos::arie(
                        geos::intersectie(aproape.get(), asezate_.poligoane[i].get()).get());
                });
                scor -= contact * 0.05;
            }
            // Strictly lower only, so among equal scores the first angle and anchor tried win.
            if (!scor_bun || scor < *scor_bun) {
                scor_bun = scor;
                bun = std::move(c);
                unghi_bun = rot;
            }
        }
    }
    if (!scor_bun) return std::nullopt;
    return std::pair{std::move(bun), unghi_bun};
}

// To be called after each placement, before the next search: it adds the piece to what collisions
// are tested against and offers the new anchors. The box is read first because p is moved away.
void StarePlaca::inregistreaza(Poligon p, double gap) {
    const geos::Anvelopa b = geos::anvelopa(p.get());
    asezate_.poligoane.push_back(std::move(p));
    // A GEOS STR tree takes no more entries once it has been searched, so it is built anew for
    // each piece.
    asezate_.arbore = std::make_unique<geos::ArboreSTR>();
    for (std::size_t i = 0; i < asezate_.poligoane.size(); ++i)
        asezate_.arbore->adauga(geos::anvelopa(asezate_.poligoane[i].get()), i);
    // Right of the piece, above it, and diagonally off its corner. A box from (10, 10) to (310,
    // 210) with a gap of 8 gives (318, 10), (10, 218) and (318, 218).
    ancore_.push_back({b.xmax + gap, b.ymin});
    ancore_.push_back({b.xmin, b.ymax + gap});
    ancore_.push_back({b.xmax + gap, b.ymax + gap});
    // Keeps the newest 400, which bounds the work per piece. With three anchors a piece, the 134th
    // is the first to push old ones out, the margin's corner among them.
    if (ancore_.size() > 400) ancore_.erase(ancore_.begin(), ancore_.end() - 400);
}

// --- the driver ---

std::vector<PieceP> ordoneaza(const std::vector<PieceP>& pieces, const NestSettings& s) {
    return ordoneaza(pieces, s, &arie_piesa);
}

// Keys are worked out once per piece before sorting, since an area may need a repair. nest passes
// a function that reads the footprints it already has.
std::vector<PieceP> ordoneaza(const std::vector<PieceP>& pieces, const NestSettings& s,
                              const std::function<double(const Piece&)>& arie) {
    struct Cheie {
        QString cabinet, ref;
        double arie;
    };
    std::vector<std::pair<Cheie, PieceP>> v;
    const bool fibra = s.grain_continuous.value_or(false);
    for (const PieceP& p : pieces) {
        Cheie k;
        // Cabinet and ref are asked for only under continuous grain, so other jobs may leave them
        // out.
        if (fibra) {
            k.cabinet = cere(p->cabinet, "cabinet");
            k.ref = cere(p->ref, "ref");
        }
        // Negated, so that the ascending sort puts the largest first.
        k.arie = -arie(*p);
        v.emplace_back(std::move(k), p);
    }
    // Under continuous grain the pieces of a cabinet stay together in ref order and area only
    // breaks ties. The sort is stable, so full ties keep the order they came in.
    std::stable_sort(v.begin(), v.end(), [fibra](const auto& a, const auto& b) {
        if (fibra) {
            if (a.first.cabinet != b.first.cabinet) return a.first.cabinet < b.first.cabinet;
            if (a.first.ref != b.first.ref) return a.first.ref < b.first.ref;
        }
        return a.first.arie < b.first.arie;
    });
    std::vector<PieceP> r;
    for (auto& [k, p] : v)
        r.push_back(std::move(p));
    return r;
}

// Sizes are printed without decimals. Three pieces on a 2800 x 2070 sheet with margin 10 read "3
// piese nu incap pe o placa de 2800x2070mm (cu margine 10mm).", and the driver's variant ends with
// advice instead.
QString nu_incap(std::size_t n, const NestSettings& s, bool driver) {
    const auto z = [](double x) { return QString::fromStdString(numere::fix(x, 0)); };
    QString t = QString::number(n) + QStringLiteral(" piese nu incap pe o placa de ") +
                z(*s.plate_w) + u'x' + z(*s.plate_h) + QStringLiteral("mm (cu margine ") +
                z(*s.margin);
    return t + (driver ? QStringLiteral("mm) -- verifica dimensiunea placii sau rotatiile permise.")
                       : QStringLiteral("mm)."));
}

// Records the placement twice, on the piece and on the sheet, and the two must agree. The position
// is the lower left corner of the outline's box, not the footprint's. The returned reference holds
// until the next placement is added.
Placement& pune(Plate& p, const PieceP& piesa, double rot, Poligon poly, Poligon amprenta) {
    const geos::Anvelopa b = geos::anvelopa(poly.get());
    piesa->placed = true;
    piesa->plate_idx = p.idx;
    piesa->rot = rot;
    piesa->pos = Punct2{b.xmin, b.ymin};
    // The same pointer in both places means the outline is its own footprint; null then stands for
    // that.
    if (amprenta == poly) amprenta = nullptr;
    p.placements.push_back({piesa, b.xmin, b.ymin, rot, std::move(poly), std::move(amprenta)});
    return p.placements.back();
}

// Gives back all pieces as unplaced with one warning, and no sheet is opened.
Rezultat _neasezate(const std::vector<PieceP>& pieces, const NestSettings& s, bool driver) {
    Rezultat r;
    r.unplaced = pieces;
    r.warnings.append(nu_incap(pieces.size(), s, driver));
    return r;
}

bool inchide(Rezultat& r, Plate p, std::vector<PieceP>& lucru, std::vector<PieceP> ramase,
             const NestSettings& s, bool driver) {
    // An empty sheet means that none of the remaining pieces found a place. A further sheet would
    // end the same way, so the rest is reported and the loop stops.
    if (p.placements.empty()) {
        r.unplaced.insert(r.unplaced.end(), ramase.begin(), ramase.end());
        r.warnings.append(nu_incap(ramase.size(), s, driver));
        return false;
    }
    r.plates.push_back(std::move(p));
    // What did not fit becomes the work for the next sheet, in the order it had.
    lucru = std::move(ramase);
    if (r.plates.size() < 200) return true;
    r.warnings.append(driver
                          ? morvalet::tr("Stopped at 200 sheets -- it looks like an unwanted loop.")
                          : morvalet::tr("Stopped at 200 sheets."));
    // At the ceiling, whatever is still waiting goes to unplaced, so no piece disappears from the
    // result.
    r.unplaced.insert(r.unplaced.end(), lucru.begin(), lucru.end());
    return false;
}

Rezultat nest(const std::vector<PieceP>& pieces, const NestSettings& s, const Progres& progress,
              const Termen& termen) {
    const Ceas ceas = termen.ceas ? termen.ceas : Ceas(&secunde);
    // A budget that is missing or 0 sets no limit: oprit stays empty, and the places that ask it
    // first check that it is there.
    const bool buget = termen.time_budget && *termen.time_budget != 0;
    const double t0 = buget ? ceas() : 0.0;
    Oprit oprit;
    // Captures by reference, so the test must not outlive this call.
    if (buget) oprit = [&] { return ceas() - t0 > *termen.time_budget; };
    // Each outline read once, or refused by name, before anything else: the
    // native road's too. The budget is asked between outlines as they add up.
    std::map<const Piece*, Citita> citite;
    std::size_t citit = 0;
    for (const PieceP& p : pieces) {
        // Asked once per COORDONATE_CITITE coordinates rather than per outline. If time runs out
        // while reading, nothing is placed at all.
        if (oprit && citit >= COORDONATE_CITITE) {
            citit = 0;
            if (oprit()) return _neasezate(pieces, s, true);
        }
        // Keyed by the piece's address, so a piece listed twice is read once.
        if (!citite.contains(p.get())) {
            const Citita& c = citite.emplace(p.get(), citeste(*p)).first->second;
            citit += coordonate(c.contur.get());
        }
    }
    std::vector<PieceP> lucru = ordoneaza(
        pieces, s, [&citite](const Piece& p) { return geos::arie(citite.at(&p).amprenta.get()); });
    // The native road runs when its routines are there and the built-in one is not asked for. It
    // receives the ordered pieces and the progress callback, but not the time budget.
    if (nest_nfp::_RS() && !s.nfp_builtin.value_or(false)) return _nest_rs(lucru, s, progress);
    Rezultat r;
    int placa = 0, puse = 0;
    const int total = static_cast<int>(lucru.size());
    while (!lucru.empty()) {
        const double margin = marime(s.margin, "margin");
        Plate p(placa, marime(s.plate_w, "plate_w"), marime(s.plate_h, "plate_h"), margin);
        StarePlaca st(p, margin);
        std::vector<PieceP> ramase;
        // Every waiting piece is offered to the sheet, also after one has failed, so a smaller
        // piece can still fill a gap.
        for (const PieceP& piesa : lucru) {
            std::optional<std::pair<geos::Geometrie, double>> c;
            const Citita& citita = citite.at(piesa.get());
            // Once time is up the search is skipped and the rest of the pieces are put aside. The
            // sheet closes with what it has; the next one stays empty, and inchide then ends the
            // run.
            if (!oprit || !oprit()) c = st.cea_mai_buna(*piesa, citita.amprenta.get(), s, oprit);
            if (!c) {
                ramase.push_back(piesa);
                continue;
            }
            Poligon pusa = comun(std::move(c->first));
            // The sheet gets the true contour at the place found for the footprint, while the
            // collision test below goes on with the footprint.
            pune(p, piesa, c->second, contur_pus(citita, c->second, pusa), pusa);
            st.inregistreaza(pusa, marime(s.spacing, "spacing"));
            ++puse;
            if (progress) progress(puse, total, placa + 1);
        }
        if (!inchide(r, std::move(p), lucru, std::move(ramase), s, true)) break;
        ++placa;
    }
    return r;
}

Rezultat _nest_rs(const std::vector<PieceP>& lucru, const NestSettings& s,
                  const Progres& progress) {
    using namespace nest_nfp;
    const double pw = marime(s.plate_w, "plate_w"), ph = marime(s.plate_h, "plate_h");
    const double margin = marime(s.margin, "margin"), spacing = marime(s.spacing, "spacing");
    const double step = marime(s.step, "step");
    const bool grupeaza = cere(s.group_pieces, "group_pieces");
    NFPCache cache(spacing);
    // The ids of all pieces lie in one flat list, and n_ids says how many belong to each. Angles
    // {0, 180} and {0} give three ids and the counts 2 and 1. Both follow the order of lucru, by
    // which the answer is read back.
    std::vector<std::vector<double>> rotatii;
    std::vector<int64_t> ids;
    std::vector<size_t> n_ids;
    for (const PieceP& p : lucru) {
        rotatii.push_back(_rotations_for(*p, s));
        for (double r : rotatii.back())
            ids.push_back(cache.rs_id(*p, r));
        n_ids.push_back(rotatii.back().size());
    }
    const double placa[3] = {pw, ph, margin};
    Scrise w;
    // The routine gets plain pointers into these vectors, which must stay unchanged during the
    // call. The layout comes back through the callback, into w.
    const int rc = cache.rutine()->simplu(cache.rs(), placa, ids.data(), n_ids.data(), lucru.size(),
                                          spacing, step, grupeaza ? 1 : 0, &_scrie_c, &w);
    return _din_nativ(_unul(w, rc), lucru, rotatii, s, cache, progress, {}, true);
}

// --- reconciliation ---

namespace {

// The set sorts the refs and lists a repeated one once. Keys are UTF-32, so the order is by code
// point; pieces without a ref share one question mark.
QString refuri(const std::vector<PieceP>& piese) {
    std::set<std::u32string> v;
    for (const PieceP& p : piese)
        v.insert(p->ref.value_or(QStringLiteral("?")).toStdU32String());
    QStringList l;
    for (const std::u32string& r : v)
        l.append(QString::fromStdU32String(r));
    return l.join(QStringLiteral(", "));
}

} // namespace

// Makes sure each ordered piece ends up either on a sheet or among the unplaced, and warns where
// the engine lost or repeated one. Pieces are compared by address, so equal refs do not confuse
// it.
std::pair<std::vector<PieceP>, QStringList>
reconciliaza(const std::vector<PieceP>& pieces, const std::vector<Plate>& plates,
             const std::optional<std::vector<PieceP>>& unplaced) {
    std::map<const Piece*, int> pe_placi;
    std::vector<PieceP> dubluri;
    for (const Plate& pl : plates)
        for (const Placement& p : pl.placements) {
            // Looked up before it is recorded, so the first appearance is normal and each later
            // one counts as a repeat.
            if (pe_placi.contains(p.piece.get())) dubluri.push_back(p.piece);
            pe_placi[p.piece.get()] = pl.idx;
        }
    const std::vector<PieceP> nepuse = unplaced.value_or(std::vector<PieceP>{});
    std::set<const Piece*> stiute;
    for (const auto& [p, i] : pe_placi)
        stiute.insert(p);
    for (const PieceP& p : nepuse)
        stiute.insert(p.get());
    std::vector<PieceP> lipsa;
    for (const PieceP& p : pieces)
        if (!stiute.contains(p.get())) lipsa.push_back(p);
    std::vector<PieceP> final_;
    // A piece both placed and reported as unplaced counts as placed. The lost ones follow after
    // the reported ones.
    for (const PieceP& p : nepuse)
        if (!pe_placi.contains(p.get())) final_.push_back(p);
    final_.insert(final_.end(), lipsa.begin(), lipsa.end());
    for (const PieceP& p : final_) {
        // Clears what an earlier placement may have left on the piece, so its own state agrees
        // with the list it is in.
        p->placed = false;
        p->plate_idx = -1;
    }
    QStringList w;
    if (lipsa.size() == 1)
        w.append(morvalet::tr(
            "1 piece was neither placed nor reported as unplaced by the nesting engine: {p}. I "
            "moved it to unplaced. If you see this message, the engine is wrong -- say where it "
            "happened.",
            {{"p", refuri(lipsa)}}));
    else if (!lipsa.empty())
        w.append(morvalet::tr(
            "{n} pieces were neither placed nor reported as unplaced by the nesting engine: {p}. "
            "I moved them to unplaced. If you see this message, the engine is wrong -- say "
            "where it happened.",
            {{"n", static_cast<int>(lipsa.size())}, {"p", refuri(lipsa)}}));
    if (dubluri.size() == 1)
        w.append(morvalet::tr("1 piece appears more than once on the sheets: {p}. It would come "
                              "off the machine in more copies than ordered.",
                              {{"p", refuri(dubluri)}}));
    else if (!dubluri.empty())
        w.append(
            morvalet::tr("{n} pieces appear more than once on the sheets: {p}. They would come "
                         "off the machine in more copies than ordered.",
                         {{"n", static_cast<int>(dubluri.size())}, {"p", refuri(dubluri)}}));
    return {final_, w};
}

// --- common cuts ---

std::vector<std::pair<Punct2, Punct2>> _edges(const GEOSGeometry* poly) {
    // GEOS returns the ring with its first point repeated, so neighbouring pairs include the
    // closing edge: a rectangle has five points and four edges. Holes are left out.
    const std::vector<Punct2> p = geos::puncte(geos::exterior(poly));
    std::vector<std::pair<Punct2, Punct2>> r;
    for (std::size_t i = 0; i + 1 < p.size(); ++i)
        r.emplace_back(p[i], p[i + 1]);
    return r;
}

// Unit direction and length: from (0, 0) to (3, 4) it is 0.6, 0.8 and 5. Edges of 1e-9 or less are
// not divided by their length and give the default value.
Directie _seg_dir(Punct2 a, Punct2 b) {
    const double dx = b.x - a.x, dy = b.y - a.y, L = std::hypot(dx, dy);
    if (L <= 1e-9) return {};
    return {dx / L, dy / L, L};
}

// Looks for edges of two pieces that run side by side at the spacing, so that one pass can cut
// both, and lays the cut midway between them. Each pair of pieces is looked at once.
std::vector<Taietura> find_common_cuts(Plate& plate, double spacing, double tol, double min_len) {
    std::vector<Taietura> gasite;
    const std::size_t n = plate.placements.size();
    std::vector<std::vector<std::pair<Punct2, Punct2>>> muchii(n);
    std::vector<std::vector<Directie>> dir(n);
    for (std::size_t i = 0; i < n; ++i) {
        const GEOSGeometry* g = plate.placements[i].poly.get();
        if (geos::tip(g) != GEOS_POLYGON)
            throw geos::EroareGeos(morvalet::tr("A placed outline is not a single polygon."));
        muchii[i] = _edges(g);
        // Directions are worked out beforehand, index for index with the edges, because each edge
        // is compared with those of many pieces.
        for (const auto& [a, b] : muchii[i])
            dir[i].push_back(_seg_dir(a, b));
    }
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = i + 1; j < n; ++j) {
            // Pieces further apart than the spacing have no edges that could match, which spares
            // the edge by edge comparison.
            if (geos::distanta(plate.placements[i].poly.get(), plate.placements[j].poly.get()) >
                spacing + tol)
                continue;
            for (std::size_t ea = 0; ea < muchii[i].size(); ++ea) {
                const double ux = dir[i][ea].ux, uy = dir[i][ea].uy, La = dir[i][ea].L;
                if (La < min_len) continue;
                const Punct2 a1 = muchii[i][ea].first;
                for (std::size_t eb = 0; eb < muchii[j].size(); ++eb) {
                    const double vx = dir[j][eb].ux, vy = dir[j][eb].uy, Lb = dir[j][eb].L;
                    if (Lb < min_len) continue;
                    // The cross product of unit vectors is the sine of the angle between them, so
                    // 0.02 allows a little over one degree. The absolute value accepts edges that
                    // run opposite ways.
                    if (std::fabs(ux * vy - uy * vx) > 0.02) continue;
                    const auto [b1, b2] = muchii[j][eb];
                    const double nx = -uy, ny = ux;
                    // Signed distance of b1 from the line through edge a, along its left-hand
                    // normal; the sign tells later on which side the other piece lies.
                    const double s = (b1.x - a1.x) * nx + (b1.y - a1.y) * ny;
                    const double dist = std::fabs(s);
                    if (std::fabs(dist - spacing) > tol) continue;
                    const auto t = [&](Punct2 p) { return (p.x - a1.x) * ux + (p.y - a1.y) * uy; };
                    // Facing edges usually run in opposite directions, so the ends of b are put in
                    // order along a first.
                    const double tb1 = std::min(t(b1), t(b2)), tb2 = std::max(t(b1), t(b2));
                    // The stretch both edges share, measured from a1. With La 600 and b reaching
                    // from 200 to 900 it is 200 to 600, a cut of 400.
                    const double lo = std::max(0.0, tb1), hi = std::min(La, tb2);
                    if (hi - lo < min_len) continue;
                    const double off = dist / 2;
                    // The normal is turned towards the other piece, so half the distance along it
                    // lands in the middle of the gap: 4 from each edge at a spacing of 8.
                    const double mx = s < 0 ? -nx : nx, my = s < 0 ? -ny : ny;
                    gasite.push_back({{a1.x + ux * lo + mx * off, a1.y + uy * lo + my * off},
                                      {a1.x + ux * hi + mx * off, a1.y + uy * hi + my * off}});
                }
            }
        }
    std::vector<Taietura> r;
    const auto aproape = [](Punct2 a, Punct2 b) { return std::hypot(a.x - b.x, a.y - b.y) < 1.0; };
    for (const Taietura& c : gasite) {
        // Cuts whose starts and ends both lie within one unit are the same cut; the first found is
        // kept. The ends are compared in order, start with start.
        const bool dublu = std::any_of(r.begin(), r.end(), [&](const Taietura& u) {
            return aproape(c.first, u.first) && aproape(c.second, u.second);
        });
        if (!dublu) r.push_back(c);
    }
    plate.common_cuts = r;
    return r;
}

// Total length of the common cuts stored by find_common_cuts; 0 while there are none.
double common_cut_savings(const Plate& plate) {
    double s = 0;
    for (const auto& [a, b] : plate.common_cuts)
        s += std::hypot(b.x - a.x, b.y - a.y);
    return s;
}

// --- cut plan ---

std::vector<Linie> build_cut_plan(Plate& plate, double tool_dia) {
    // The early returns here and below leave the sheet's stored plan as it was; only a plan that
    // is found replaces it.
    if (plate.placements.empty()) return {};
    if (!std::isfinite(tool_dia))
        throw Eroare(morvalet::tr("The tool diameter is not a finite number."));
    // The tool's centre runs half its diameter outside the outline: 4 for a tool of 8.
    const double r = tool_dia / 2;
    std::vector<geos::Geometrie> inele;
    for (const Placement& p : plate.placements) {
        if (geos::tip(p.poly.get()) != GEOS_POLYGON)
            throw geos::EroareGeos(morvalet::tr("A placed outline is not a single polygon."));
        // A ring that crosses itself is no polygon GEOS can grow: its footprint is.
        const geos::Geometrie o = geos::tampon(p.ocupat(), r, 16, geos::Imbinare::ascutita, 10.0);
        if (geos::e_gol(o.get())) continue;
        for (int m = 0, nm = geos::numar_membri(o.get()); m < nm; ++m) {
            const GEOSGeometry* parte = geos::membru(o.get(), m);
            if (geos::tip(parte) != GEOS_POLYGON || geos::e_gol(parte)) continue;
            inele.push_back(geos::linie(geos::puncte(geos::exterior(parte))));
            // Holes of the grown shape need their own pass of the tool, so their rings join the
            // plan.
            for (int h = 0, nh = geos::numar_gauri(parte); h < nh; ++h)
                inele.push_back(geos::linie(geos::puncte(geos::gaura(parte, h))));
        }
    }
    if (inele.empty()) return {};
    const geos::Geometrie c = geos::colectie(std::move(inele));
    // The union splits lines where they cross and keeps a stretch shared by two rings once. Two
    // straight sides 8 apart with a tool of 8 both offset to the middle and become a single cut.
    geos::Geometrie u = geos::uniune_unara(c.get());
    // The union leaves many short pieces; merging joins those that meet end to end, so the tool
    // lifts less often. A lone line has nothing to join.
    if (geos::tip(u.get()) != GEOS_LINESTRING) u = geos::uneste_linii(u.get());
    if (geos::e_gol(u.get())) return {};
    std::vector<Linie> plan;
    if (geos::tip(u.get()) == GEOS_LINESTRING) {
        plan.push_back(geos::puncte(u.get()));
    } else {
        for (int m = 0, nm = geos::numar_membri(u.get()); m < nm; ++m) {
            const GEOSGeometry* l = geos::membru(u.get(), m);
            if (geos::tip(l) == GEOS_LINESTRING) plan.push_back(geos::puncte(l));
        }
    }
    plate.cut_plan = plan;
    return plan;
}

// Cutting length only: the travel between one line and the next is not counted.
double cut_plan_length(const Plate& plate) {
    double s = 0;
    for (const Linie& l : plate.cut_plan)
        for (std::size_t i = 1; i < l.size(); ++i)
            s += std::hypot(l[i].x - l[i - 1].x, l[i].y - l[i - 1].y);
    return s;
}

// The outer rings of the placed outlines, without tool offset and with shared sides counted for
// both pieces.
double raw_outline_length(const Plate& plate) {
    double s = 0;
    for (const Placement& p : plate.placements)
        s += geos::lungime(geos::exterior(p.poly.get()));
    return s;
}

} // namespace nest_engine
