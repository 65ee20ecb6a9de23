// The free-form placer: its set-up and caches, the no-fit polygons of
// convex parts, the candidate search and the greedy placement.

#include "nesting/nesting_intern.h"
#include "nesting/nesting_paralel.h"

#include "baza/eroare.h"
#include "baza/numere.h"
#include "limbi/limbi.h"
#include "nesting_engine/nest_engine.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace nesting {

namespace {

// A rectangle as a polygon, its ring starting at the lower right and running
// counter-clockwise: the start vertex decides the order of the rings GEOS
// builds from it, and so which of equal candidates comes first.
geos::Geometrie cutie(double x1, double y1, double x2, double y2) {
    return geos::poligon(std::vector<Punct2>{{x2, y1}, {x2, y2}, {x1, y2}, {x1, y1}});
}

Geo muta(const Geo& g, double dx, double dy) {
    return Geo::din(geos::muta(g.get(), dx, dy));
}

// The mix is not symmetric in a and b, so the pair of shape 1 with shape 2 hashes differently from
// shape 2 with shape 1. Changing the order of the calls in the hashes below changes the hash
// values.
size_t amesteca_hash(size_t a, size_t b) {
    return a ^ (b + 0x9e3779b97f4a7c15ULL + (a << 6) + (a >> 2));
}

size_t hash_unghi(double u) {
    // Adding 0.0 turns -0.0 into 0.0. The two compare equal as map keys, so they must hash alike.
    return std::hash<double>{}(u + 0.0);
}

Motor motor_sau_eroare(const std::optional<Motor>& m) {
    if (!m) throw Eroare(limbi::tr("Nesting needs Morvalet (its placement engine)."));
    return *m;
}

// Compares the area with that of the convex hull. The gap allowed is a millionth of the area, but
// at least 1e-6: an area of 400 may fall short by 4e-4, one of 0.01 by 1e-6. The answer picks the
// decomposition used in cu_parti and din_inele.
bool convexa(const GEOSGeometry* g) {
    const double a = geos::arie(g);
    const geos::Geometrie h = geos::invelitoare_convexa(g);
    return geos::arie(h.get()) - a < 1e-6 * std::max(a, 1.0);
}

size_t hash_perechi(const std::pair<CheieLoc, CheieLoc>& k) {
    size_t h = std::hash<int>{}(k.first.forma);
    h = amesteca_hash(h, hash_unghi(k.first.unghi));
    h = amesteca_hash(h, std::hash<int>{}(k.second.forma));
    return amesteca_hash(h, hash_unghi(k.second.unghi));
}

size_t hash_forma_unghi(const std::pair<int, double>& k) {
    return amesteca_hash(std::hash<int>{}(k.first), hash_unghi(k.second));
}

size_t hash_rol(const std::pair<CheieLoc, bool>& k) {
    return amesteca_hash(hash_forma_unghi({k.first.forma, k.first.unghi}), k.second ? 1 : 2);
}

} // namespace

size_t _NFP::Hash::operator()(const std::pair<CheieLoc, CheieLoc>& k) const {
    return hash_perechi(k);
}

size_t _NFP::Hash::operator()(const std::pair<CheieLoc, bool>& k) const {
    return hash_rol(k);
}

size_t _Asezator::HashUnghi::operator()(const std::pair<int, double>& k) const {
    return hash_forma_unghi(k);
}

// --- the shared table ---

size_t TablaNfp::Hash::operator()(const std::pair<CheieLoc, CheieLoc>& k) const {
    return hash_perechi(k);
}

size_t TablaNfp::Hash::operator()(const std::pair<int, double>& k) const {
    return hash_forma_unghi(k);
}

size_t TablaNfp::Hash::operator()(const std::pair<CheieLoc, bool>& k) const {
    return hash_rol(k);
}

namespace {

template <class T, class K>
typename T::mapped_type gaseste_in(std::mutex& m, const T& t, const K& k) {
    // The pointer is copied out while the lock is held, so an insertion by another thread cannot
    // disturb the read. A null result means that nothing is stored under k yet.
    std::lock_guard g(m);
    const auto it = t.find(k);
    return it == t.end() ? nullptr : it->second;
}

// The first entry stored under k stays.
template <class T, class K>
typename T::mapped_type tine_in(std::mutex& m, T& t, const K& k, typename T::mapped_type p) {
    std::lock_guard g(m);
    // Two threads may build the same entry at once. The later one gets the earlier one's pointer
    // back, so callers must go on with the returned value and drop their own.
    return t.emplace(k, std::move(p)).first->second;
}

} // namespace

PlanNfpP TablaNfp::perechi(CheieLoc a, CheieLoc b) const {
    return gaseste_in(m_, perechi_, std::pair{a, b});
}

PlanNfpP TablaNfp::tine_perechi(CheieLoc a, CheieLoc b, PlanNfpP p) {
    return tine_in(m_, perechi_, std::pair{a, b}, std::move(p));
}

// The key names only the shape and the angle. Placers that share a table must therefore have the
// same fixed parts and spacing and number their shapes alike, or they would read each other's
// regions wrongly.
PlanNfpP TablaNfp::fix(int forma, double unghi) const {
    return gaseste_in(m_, fixe_, std::pair{forma, unghi});
}

PlanNfpP TablaNfp::tine_fix(int forma, double unghi, PlanNfpP p) {
    return tine_in(m_, fixe_, std::pair{forma, unghi}, std::move(p));
}

InelNfpP TablaNfp::inel(CheieLoc k, bool mobil) const {
    return gaseste_in(m_, inele_, std::pair{k, mobil});
}

InelNfpP TablaNfp::tine_inel(CheieLoc k, bool mobil, InelNfpP p) {
    return tine_in(m_, inele_, std::pair{k, mobil}, std::move(p));
}

// --- no-fit polygons ---

nfp::Descompunere _NFP::_bucati(const std::vector<Punct2>& coords) const {
    return N->descompune(coords);
}

// The moving outline is mirrored through the origin, (3, 2) becoming (-3, -2), because a no-fit
// polygon is the Minkowski sum of the standing outline and the negated moving one. A half turn
// keeps the ring's direction. The parts stay null until cu_parti fills them.
InelNfp _NFP::inel(const GEOSGeometry* g, bool mobil) const {
    InelNfp r{geos::puncte(geos::exterior(g)), convexa(g), nullptr};
    if (mobil)
        for (Punct2& p : r.inel)
            p = {-p.x, -p.y};
    return r;
}

void _NFP::cu_parti(InelNfp& x) const {
    x.parti =
        std::make_shared<const nfp::Descompunere>(x.convex ? N->convexa(x.inel) : _bucati(x.inel));
}

// Uses the parts already stored with a ring and otherwise decomposes it for this call alone. The
// locals da and db own such temporary parts, because the lambda returns a reference that must last
// until the sum is done.
Geo _NFP::din_inele(const InelNfp& a, const InelNfp& b) const {
    nfp::Descompunere da, db;
    const auto parti = [this](const InelNfp& x, nfp::Descompunere& d) -> const nfp::Descompunere& {
        if (x.parti) return *x.parti;
        d = x.convex ? N->convexa(x.inel) : _bucati(x.inel);
        return d;
    };
    return Geo::din(N->suma(parti(a, da), parti(b, db), oprire, nullptr));
}

// Looks in this placer's own map first and then in the shared table. A hit in the table is copied
// into the map, so the next request takes no lock. Null means the caller has to build the ring.
InelNfpP _NFP::inel_tinut(CheieLoc k, bool mobil) {
    const std::pair c{k, mobil};
    if (const auto it = inele.find(c); it != inele.end()) return it->second;
    if (!tabla) return nullptr;
    InelNfpP p = tabla->inel(k, mobil);
    if (p) inele.emplace(c, p);
    return p;
}

InelNfpP _NFP::tine_inel(CheieLoc k, bool mobil, InelNfpP p) {
    if (tabla) p = tabla->tine_inel(k, mobil, std::move(p));
    return inele.emplace(std::pair{k, mobil}, std::move(p)).first->second;
}

// The outline g is read only when neither cache has the ring. The parts are made before the ring
// is published, since other threads may read it from then on.
InelNfpP _NFP::inel(CheieLoc k, const GEOSGeometry* g, bool mobil) {
    if (InelNfpP p = inel_tinut(k, mobil)) return p;
    auto x = std::make_shared<InelNfp>(inel(g, mobil));
    cu_parti(*x);
    return tine_inel(k, mobil, std::move(x));
}

Geo _NFP::nfp(const GEOSGeometry* A, const GEOSGeometry* B) const {
    return din_inele(inel(A, false), inel(B, true));
}

_NFP::Tinut _NFP::Tinut::din(Geo g) {
    // The contour is taken from g before g is moved into the result; the other order would read an
    // empty geometry.
    auto plan = std::make_shared<const PlanNfp>(PlanNfp{contur_din(g.get())});
    return {std::move(g), std::move(plan)};
}

// Tries the own map, then the table, then builds the polygon. An entry from the table has only the
// contour and an empty g. loc_cautat keeps the addresses of these contours while it goes on asking
// for more, so an entry's plan must not be replaced during a search.
const _NFP::Tinut& _NFP::tinut_sau_fa(CheieLoc ka, const GEOSGeometry* A, CheieLoc kb,
                                      const GEOSGeometry* B) {
    const std::pair k{ka, kb};
    auto it = tinute.find(k);
    if (it != tinute.end()) return it->second;
    if (tabla)
        if (PlanNfpP p = tabla->perechi(ka, kb))
            return tinute.emplace(k, Tinut{{}, std::move(p)}).first->second;
    Tinut t = Tinut::din(din_inele(*inel(ka, A, false), *inel(kb, B, true)));
    // If another thread stored this pair first, its contour replaces the one just built, so that
    // the placers sharing the table search along the same vertices.
    if (tabla) t.plan = tabla->tine_perechi(ka, kb, t.plan);
    return tinute.emplace(k, std::move(t)).first->second;
}

// For callers that need the polygon and not just its contour. The reference t names the map entry
// that at() fills, so the return sees the new polygon. An empty contour means there is no region,
// and then nothing is rebuilt.
const Geo& _NFP::intre_piese(CheieLoc ka, const GEOSGeometry* A, CheieLoc kb,
                             const GEOSGeometry* B) {
    const Tinut& t = tinut_sau_fa(ka, A, kb, B);
    // Taken from the table, the polygon itself was built elsewhere.
    if (!t.g && !t.c().p.empty()) tinute.at({ka, kb}).g = nfp(A, B);
    return t.g;
}

// Tells whether the pair is ready without building it. A contour found in the table is brought
// into the own map on the way.
bool _NFP::tinut(CheieLoc ka, CheieLoc kb) {
    if (tinute.contains({ka, kb})) return true;
    if (!tabla) return false;
    PlanNfpP p = tabla->perechi(ka, kb);
    if (!p) return false;
    tinute.emplace(std::pair{ka, kb}, Tinut{{}, std::move(p)});
    return true;
}

void _NFP::tine(CheieLoc ka, CheieLoc kb, Geo g) {
    tine(ka, kb, Tinut::din(std::move(g)));
}

// A pair already held keeps its old entry, as emplace does not overwrite.
void _NFP::tine(CheieLoc ka, CheieLoc kb, Tinut t) {
    if (tabla) t.plan = tabla->tine_perechi(ka, kb, t.plan);
    tinute.emplace(std::pair{ka, kb}, std::move(t));
}

// --- set-up ---

_Asezator::_Asezator(const std::vector<const GEOSGeometry*>& contururi, const GEOSGeometry* zona,
                     const std::vector<const GEOSGeometry*>& obstacole, double distanta_,
                     const std::vector<double>& rotiri_, const QString& umplere,
                     std::optional<double> prag_rotire, std::shared_ptr<TablaNfp> tabla,
                     const OpresteCitirea& opreste)
    : _Asezator(motor_sau_eroare(_motor()), zona, distanta_, rotiri_, umplere, prag_rotire,
                std::move(tabla)) {
    const int n = static_cast<int>(obstacole.size() + contururi.size());
    int citite = 0;
    // Asked once the outlines read since it was last asked hold
    // COORDONATE_CITITE coordinates: what a reading costs grows with them,
    // and a job of a few small pieces is read without a word.
    std::size_t coordonate = 0;
    // Once the answer is yes it stays so and opreste is not asked again. The remaining obstacles
    // are then skipped, and the remaining pieces stay empty, which pune_piese leaves out of the
    // job.
    const auto oprita = [&](const GEOSGeometry* g) {
        if (!citire_oprita && opreste && coordonate >= nest_engine::COORDONATE_CITITE) {
            coordonate = 0;
            citire_oprita = opreste(citite, n);
        }
        ++citite;
        coordonate += nest_engine::coordonate(g);
        return citire_oprita;
    };
    for (const GEOSGeometry* o0 : obstacole) {
        if (oprita(o0)) break;
        // An obstacle is what its outline goes round, as a piece is.
        const nest_engine::Amprenta ao = nest_engine::amprenta(o0);
        const GEOSGeometry* o = ao.poligon.get();
        if (!o) continue;
        // The whole spacing goes into the obstacle here. That is why incearca tests the bare piece
        // against the fixed parts and uses the grown one only against other pieces.
        const geos::Geometrie q =
            distanta > 1e-9 ? nest_engine::creste(o, distanta, 4.0) : geos::clona(o);
        const Geo plin = _plin(q.get());
        if (Geo s = _simplu(plin.get())) fixe.push_back(std::move(s));
    }
    // Must follow the last addition to fixe: interzis_fix_din pairs fixe[k] with inele_fixe_[k] by
    // index.
    pune_inele_fixe();
    std::vector<Geo> s(contururi.size());
    for (size_t i = 0; i < contururi.size(); ++i) {
        if (!contururi[i] || oprita(contururi[i])) continue;
        // What the cutter goes round: a ring crossing itself read as a
        // polygon would hide one of its lobes from the no-fit polygons.
        const nest_engine::Amprenta a = nest_engine::amprenta(contururi[i]);
        s[i] = _simplu(a.poligon.get(), TOL);
    }
    pune_piese(std::move(s));
}

// Takes over outlines that another placer has already read and simplified. Its obstacles were
// grown by that placer's spacing, so distanta_ has to be the same. The parts outside the zone are
// not in p; the delegated constructor makes them again from zona.
_Asezator::_Asezator(const Pregatire& p, const GEOSGeometry* zona, double distanta_,
                     const std::vector<double>& rotiri_, const QString& umplere,
                     std::optional<double> prag_rotire, std::shared_ptr<TablaNfp> tabla)
    : _Asezator(motor_sau_eroare(_motor()), zona, distanta_, rotiri_, umplere, prag_rotire,
                std::move(tabla)) {
    fixe.insert(fixe.end(), p.fixe.begin(), p.fixe.end());
    pune_inele_fixe();
    pune_piese(p.simple);
}

_Asezator::_Asezator(const Motor& m, const GEOSGeometry* zona, double distanta_,
                     const std::vector<double>& rotiri_, const QString& umplere,
                     std::optional<double> prag_rotire, std::shared_ptr<TablaNfp> tabla)
    : NFP(m.nfp), vertical(umplere == QLatin1String("vertical")),
      scor(vertical ? m.nest_nfp->scor_vertical : m.nest_nfp->scor_orizontal),
      calc(NFP, std::move(tabla)), distanta(distanta_), rotiri(rotiri_) {
    if (prag_rotire)
        for (double u : ROTIRI_PLUS)
            if (std::find(rotiri.begin(), rotiri.end(), u) == rotiri.end()) plus.push_back(u);
    // The threshold is a share of the zone's area: 0.5 on a zone of 1000 by 600 gives 300000.
    // Without prag_rotire the list plus is empty, so the 0 stored here has no effect.
    arie_prag = prag_rotire.value_or(0.0) * geos::arie(zona);
    cadru = geos::anvelopa(zona);

    // What the zone's box holds outside the zone (its holes too) is fixed,
    // without spacing: pieces may touch the zone's border.
    const geos::Geometrie cadru_g = cutie(cadru.xmin, cadru.ymin, cadru.xmax, cadru.ymax);
    const geos::Geometrie afara = geos::diferenta(cadru_g.get(), zona);
    std::vector<const GEOSGeometry*> parti;
    if (geos::tip(afara.get()) == GEOS_POLYGON)
        parti.push_back(afara.get());
    else
        for (int i = 0, n = geos::numar_membri(afara.get()); i < n; ++i)
            parti.push_back(geos::membru(afara.get(), i));
    // The area test drops slivers left by the difference, and also the empty result of a zone that
    // fills its own box.
    for (const GEOSGeometry* p : parti)
        if (geos::tip(p) == GEOS_POLYGON && geos::arie(p) > 1e-6)
            if (Geo s = _simplu(p)) fixe.push_back(std::move(s));
    // Marks where the frame's parts end in fixe. Obstacles come after this index, and pregatire
    // hands on only those.
    fixe_cadru_ = fixe.size();
    // The zone is widened by TOL so that a piece lying on its border still counts as inside
    // despite rounding. The prepared geometry refers to zona_ok, which must stay alive and
    // unchanged as long as it is used.
    zona_ok = Geo::din(geos::tampon(zona, TOL, 16, geos::Imbinare::rotunda));
    zona_ok_pregatita_ = geos::pregateste(zona_ok.get());
}

void _Asezator::pune_inele_fixe() {
    // Every shape's forbidden region meets each obstacle: its parts once.
    for (const Geo& F : fixe) {
        inele_fixe_.push_back(calc.inel(F.get(), false));
        calc.cu_parti(inele_fixe_.back());
    }
}

void _Asezator::pune_piese(std::vector<Geo> s) {
    simple = std::move(s);
    arii_.assign(simple.size(), 0.0);
    std::map<std::vector<double>, int> ids;
    for (size_t i = 0; i < simple.size(); ++i) {
        // An empty piece gets no shape number and does not enter piese. The placing methods call
        // forma.at(i), which throws for such an index, so they may be given only indices from
        // piese.
        if (!simple[i]) continue;
        piese.push_back(static_cast<int>(i));
        arii_[i] = geos::arie(simple[i].get());
        const geos::Anvelopa& b = simple[i].cutie;
        std::vector<double> cheie;
        // Pieces share a shape when their outer rings, measured from the corner of their box and
        // rounded to 3 decimals, are equal point by point. With xmin at 10, x values of 10.0004
        // and 10 both give 0. The same ring started at another vertex becomes a shape of its own,
        // which costs only a repeated computation.
        for (const Punct2& p : geos::puncte(geos::exterior(simple[i].get()))) {
            cheie.push_back(numere::rotunjeste(p.x - b.xmin, 3) + 0.0);
            cheie.push_back(numere::rotunjeste(p.y - b.ymin, 3) + 0.0);
        }
        // The new number is the size of chei_forme before the push, so the numbers run 0, 1, 2 and
        // index both chei_forme and prima_piesa. The key is copied into the map here, which leaves
        // cheie free to be moved below.
        auto [it, nou] = ids.emplace(cheie, static_cast<int>(chei_forme.size()));
        if (nou) {
            chei_forme.push_back(std::move(cheie));
            prima_piesa.push_back(static_cast<int>(i));
        }
        forma[static_cast<int>(i)] = it->second;
    }
}

Pregatire _Asezator::pregatire() const {
    return {simple,
            std::vector<Geo>(fixe.begin() + static_cast<std::ptrdiff_t>(fixe_cadru_), fixe.end())};
}

// Turns the outline about the origin, then shifts the lower left corner of its box to (0, 0), so
// that cutie.xmax and cutie.ymax are its width and height. The removed corner is kept for the
// final shift: with x0 = -20, a place at tx = 100 means moving the turned piece by 120.
const Orientata& _Asezator::orientata(int i, double unghi) {
    const std::pair k{i, unghi};
    auto it = _orient.find(k);
    if (it != _orient.end()) return it->second;
    const Geo& s = simple[static_cast<size_t>(i)];
    const Geo p = unghi != 0 ? Geo::din(geos::roteste(s.get(), unghi, {0, 0})) : s;
    const double x0 = p.cutie.xmin, y0 = p.cutie.ymin;
    return _orient.emplace(k, Orientata{muta(p, -x0, -y0), x0, y0}).first->second;
}

// Regions cached by shape are built from the first piece of that shape, so they do not depend on
// which of its equal pieces asks first.
const Orientata& _Asezator::orientata_forma(int i, double unghi) {
    return orientata(prima_piesa[static_cast<size_t>(forma.at(i))], unghi);
}

const Geo& _Asezator::_interzis_fix(int i, double unghi, const Geo& B) {
    const _NFP::Tinut& t = _interzis_fix_tinut(i, unghi, B);
    if (!t.g && !t.c().p.empty()) {
        const Geo& b = orientata_forma(i, unghi).B;
        _fix.at({forma.at(i), unghi}).g = interzis_fix_din(
            *calc.inel({forma.at(i), unghi}, b.get(), true), b.cutie.xmax, b.cutie.ymax);
    }
    return t.g;
}

const _NFP::Tinut& _Asezator::_interzis_fix_tinut(int i, double unghi, const Geo&) {
    const int f = forma.at(i);
    const std::pair k{f, unghi};
    auto it = _fix.find(k);
    if (it != _fix.end()) return it->second;
    if (calc.tabla)
        if (PlanNfpP p = calc.tabla->fix(f, unghi))
            return _fix.emplace(k, _NFP::Tinut{{}, std::move(p)}).first->second;
    const Geo& b = orientata_forma(i, unghi).B;
    _NFP::Tinut t = _NFP::Tinut::din(
        interzis_fix_din(*calc.inel({f, unghi}, b.get(), true), b.cutie.xmax, b.cutie.ymax));
    if (calc.tabla) t.plan = calc.tabla->tine_fix(f, unghi, t.plan);
    return _fix.emplace(k, std::move(t)).first->second;
}

Geo _Asezator::interzis_fix_din(const InelNfp& B, double w, double h) const {
    // The box a piece's lower left corner can matter in, widened to the left and downwards by the
    // piece's size. For a frame from 0 to 1000 and w = 50 it runs from -50 to 1000 in x; fixed
    // parts beyond it cannot meet a piece inside the frame and are skipped.
    const geos::Anvelopa aproape{cadru.xmin - w, cadru.ymin - h, cadru.xmax, cadru.ymax};
    std::vector<Geo> parti;
    for (size_t k = 0; k < fixe.size(); ++k) {
        const geos::Anvelopa& f = fixe[k].cutie;
        if (!(f.xmin <= aproape.xmax && aproape.xmin <= f.xmax && f.ymin <= aproape.ymax &&
              aproape.ymin <= f.ymax))
            continue;
        if (Geo v = calc.din_inele(inele_fixe_[k], B)) parti.push_back(std::move(v));
    }
    if (parti.empty()) return {};
    std::vector<const GEOSGeometry*> g;
    for (const Geo& p : parti)
        g.push_back(p.get());
    return Geo::din(nest_engine::uneste(g));
}

// Only the placed piece of a pair is grown, and by the full spacing; the moving one stays bare in
// loc_cautat. Growing both would double the gap.
const Geo& _Asezator::_umflata(int i, double unghi, const Geo&) {
    const std::pair k{forma.at(i), unghi};
    auto it = _umflat.find(k);
    if (it != _umflat.end()) return it->second;
    const Geo& B = orientata_forma(i, unghi).B;
    Geo u = B;
    if (distanta > 1e-9) u = Geo::din(nest_engine::creste(B.get(), distanta, 8.0));
    if (geos::tip(u.get()) != GEOS_POLYGON) u = _plin(u.get());
    return _umflat.emplace(k, std::move(u)).first->second;
}

bool _Asezator::in_zona(const GEOSGeometry* p) const {
    // The predicate can fail on edges that nearly coincide with the zone's:
    // what it cannot decide is not inside.
    try {
        return geos::contine(zona_ok_pregatita_.get(), p);
    } catch (const geos::EroareGeos&) {
        return false;
    }
}

bool _Asezator::rotita(const _Loc& l) const {
    return std::find(plus.begin(), plus.end(), l.unghi) != plus.end();
}

// --- location and greedy placement ---

Loc _Asezator::loc(int i, const Asezate& asezate) {
    // Every growth, union and sum below has a road round GEOS's failures;
    // what still fails leaves this one piece out here, not the job.
    try {
        return loc_cautat(i, asezate);
    } catch (const geos::EroareGeos&) {
        nest_engine::numara(nest_engine::Ocol::loc_neincercat);
        return nullptr;
    }
}

// For each angle this gathers the box of allowed corner positions and the contours forbidden
// inside it, then tries the free places in order of score until one passes incearca. Null means
// either that no place was found or that the search was interrupted.
Loc _Asezator::loc_cautat(int i, const Asezate& asezate) {
    constexpr double e = 1e-6;
    const double rx1 = cadru.xmin, ry1 = cadru.ymin, rx2 = cadru.xmax, ry2 = cadru.ymax;
    std::vector<double> unghiuri = rotiri;
    if (!plus.empty()) {
        double pus = 0;
        for (const auto& [j, l] : asezate)
            pus += arie(j);
        if (pus >= arie_prag) unghiuri.insert(unghiuri.end(), plus.begin(), plus.end());
    }
    struct Unghi {
        double u;
        geos::Anvelopa ifp;
        std::vector<Mutat> parti;
    };
    if (!_pregateste(i, unghiuri, asezate)) return nullptr;
    std::vector<Unghi> lucru;
    const int f_i = forma.at(i);
    // One step for the fixed parts and one for each placed piece, per angle: 2 angles and 9 placed
    // pieces make 20. An angle at which the piece is too large uses no steps, so the count may end
    // below the total.
    const double pasi = static_cast<double>(unghiuri.size()) * (asezate.size() + 1.0);
    double pas = 0;
    const auto abandon = [&] { return intrerupe && intrerupe(pas++ / pasi); };
    // A costly polygon built here asks as the search does, between its steps.
    const _NFP::Ascultare asculta(calc, [&] { return intrerupe && intrerupe(pas / pasi); });
    try {
        for (double u : unghiuri) {
            const Orientata& o = orientata(i, u);
            const double w = o.B.cutie.xmax, h = o.B.cutie.ymax;
            if (w > (rx2 - rx1) + 1e-6 || h > (ry2 - ry1) + 1e-6) continue;
            Unghi& U = lucru.emplace_back();
            U.u = u;
            // The range of the lower left corner, widened by e on each side. The max handles a
            // piece that fills the frame: with a frame from 0 to 100 and w = 100.0000005, rx2 - w
            // is just below 0 and is raised to 0, so the range does not turn inside out.
            U.ifp = {rx1 - e, ry1 - e, std::max(rx2 - w, rx1) + e, std::max(ry2 - h, ry1) + e};
            const geos::Anvelopa& ifp = U.ifp;
            if (abandon()) return nullptr;
            if (const _NFP::Tinut& F = _interzis_fix_tinut(i, u, o.B); !F.c().p.empty())
                U.parti.push_back({&F.c(), 0.0, 0.0});
            const Geo& b = orientata_forma(i, u).B;
            for (const auto& [j, a] : asezate) {
                if (abandon()) return nullptr;
                const Contur& v =
                    calc.tinut_sau_fa(a->cheie, a->umflat.get(), {f_i, u}, b.get()).c();
                if (v.p.empty()) continue;
                // Pair contours are relative to the placed piece's corner, hence the shift by tx
                // and ty. One that lies outside the allowed box, or only touches its edge, forbids
                // nothing there and would just slow the search.
                if (v.cutie.xmax + a->tx <= ifp.xmin || v.cutie.xmin + a->tx >= ifp.xmax ||
                    v.cutie.ymax + a->ty <= ifp.ymin || v.cutie.ymin + a->ty >= ifp.ymax)
                    continue;
                U.parti.push_back({&v, a->tx, a->ty});
            }
        }
    } catch (const nfp::Oprita&) {
        return nullptr;
    }
    // Each angle's search is set up, on the shared threads when it is large;
    // its candidates are then drawn best first, the angles merged, until one
    // passes the exact test: the bands beyond that place are never searched.
    std::vector<std::optional<CautareLibere>> cautari(lucru.size());
    // Each call writes only cautari[k], so the threads need no lock. From here on lucru must not
    // grow, as the contours and boxes are read from it.
    const auto fa = [&](size_t k) { cautari[k].emplace(lucru[k].ifp, lucru[k].parti, scor); };
    // Small set-ups cost less than handing them to the threads.
    size_t varfuri = 0;
    for (const Unghi& U : lucru)
        for (const Mutat& m : U.parti)
            varfuri += m.c->p.size();
    if (varfuri < 20000) {
        for (size_t k = 0; k < lucru.size(); ++k)
            fa(k);
    } else {
        pe_fire(lucru.size(), fa);
    }
    std::vector<std::optional<CautareLibere::Liber>> capete(lucru.size());
    std::vector<char> gata(lucru.size(), 0);
    // At most 40 candidates, counted over all angles together, go through the exact test; after
    // that the piece is left out. With scores 5, 9 for one angle and 3, 7 for another they are
    // tried as 3, 5, 7, 9.
    for (int incercat = 0; incercat < 40; ++incercat) {
        std::optional<size_t> cel;
        for (size_t k = 0; k < lucru.size(); ++k) {
            if (!capete[k] && !gata[k]) {
                capete[k] = cautari[k]->urmatorul();
                gata[k] = !capete[k];
            }
            // Strictly less: at equal scores the angle listed first wins.
            if (capete[k] && (!cel || capete[k]->s < capete[*cel]->s)) cel = k;
        }
        if (!cel) break;
        const double s = capete[*cel]->s, tx = capete[*cel]->q.x, ty = capete[*cel]->q.y;
        const double u = lucru[*cel].u;
        // Emptying this head makes the next round draw a new candidate for this angle only. Its
        // values must be copied out first, as is done above.
        capete[*cel].reset();
        if (Loc l = incearca(i, u, tx, ty, s, asezate)) return l;
    }
    return nullptr;
}

// The exact test of one place on real outlines, from the zone to the fixed parts and then the
// other pieces. The search works with contours and tolerances, so what it proposes may still be
// refused here.
Loc _Asezator::incearca(int i, double u, double tx, double ty, double s, const Asezate& asezate,
                        bool strict) {
    const Orientata& o = orientata(i, u);
    const Geo p = muta(o.B, tx, ty);
    if (!in_zona(p.get())) return nullptr;
    const auto calca = strict ? _se_calca_strict : _se_calca;
    for (const Geo& F : fixe)
        if (calca(p, F)) return nullptr;
    Geo pb = p;
    // The piece is grown by distanta - TOL, a little less than the spacing, so that a neighbour at
    // exactly the spacing is not refused for a rounding error. With a spacing of TOL or less the
    // bare outline is tested.
    if (distanta > TOL) {
        // Growing commutes with the move: the grown outline is made once
        // per piece and angle and moved with the candidate.
        const std::pair k{i, u};
        auto& crescute = strict ? _crescut_rotund : _crescut;
        auto it = crescute.find(k);
        if (it == crescute.end()) {
            // A mitred corner reaches past the spacing, and the mitre of the
            // other outline is what the no-fit polygons kept clear: the strict
            // test measures the spacing as the distance it is, round, its
            // chords pushed out to the true offset.
            const double d = distanta - TOL;
            const Geo g = strict ? Geo::din(nest_engine::creste_rotund(o.B.get(), d))
                                 : Geo::din(nest_engine::creste(o.B.get(), d, 5.0));
            it = crescute.emplace(k, g).first;
        }
        pb = muta(it->second, tx, ty);
    }
    // Skipping i lets a piece be tested against a layout that still holds its old place.
    for (const auto& [j, a] : asezate)
        if (j != i && calca(pb, a->p)) return nullptr;
    return std::make_shared<const _Loc>(
        _Loc{s, {forma.at(i), u}, _umflata(i, u, o.B), tx, ty, p, u, tx - o.x0, ty - o.y0});
}

// Builds the record of a place without testing it against the zone, the fixed parts or other
// pieces; the caller answers for that.
Loc _Asezator::loc_la(int i, double unghi, double tx, double ty, double s) {
    const Orientata& o = orientata(i, unghi);
    return std::make_shared<const _Loc>(_Loc{s,
                                             {forma.at(i), unghi},
                                             _umflata(i, unghi, o.B),
                                             tx,
                                             ty,
                                             muta(o.B, tx, ty),
                                             unghi,
                                             tx - o.x0,
                                             ty - o.y0});
}

Asezare _Asezator::asezare(const std::vector<int>& ordine, const OpresteNr& opreste) {
    Asezare r;
    const int n = static_cast<int>(ordine.size());
    for (int nr = 0; nr < n; ++nr) {
        if (opreste && opreste(nr, n)) {
            // Pieces that found no place are already in rest, and all those not yet tried join
            // them. With 5 pieces, one failure and a stop at nr = 3, rest holds 3: the failed one
            // and the last two.
            r.rest.insert(r.rest.end(), ordine.begin() + nr, ordine.end());
            r.complete = false;
            return r;
        }
        const int i = ordine[static_cast<size_t>(nr)];
        if (Loc l = loc(i, r.asezate))
            r.asezate.seteaza(i, std::move(l));
        else
            r.rest.push_back(i);
    }
    if (!r.rest.empty() && !plus.empty()) {
        // By now the placed area may have opened the extra angles.
        std::vector<int> ramase;
        for (int i : r.rest) {
            if (Loc l = loc(i, r.asezate))
                r.asezate.seteaza(i, std::move(l));
            else
                ramase.push_back(i);
        }
        r.rest = std::move(ramase);
    }
    return r;
}

// One sweep that takes each piece out and looks for a better place for it. The result is the
// number of pieces moved; imbunatateste repeats the sweep until it is 0 and no left-out piece
// could be put in either.
int _Asezator::strange(Asezate& asezate, const Opreste& opreste) {
    int mutate = 0;
    std::vector<int> ordine = asezate.chei();
    // The lowest scores go first, so later pieces can move into the room those have freed. The
    // order is fixed at the start of the sweep and does not follow the scores as they change.
    std::stable_sort(ordine.begin(), ordine.end(), [&asezate](int a, int b) {
        return (*asezate.gaseste(a))->scor < (*asezate.gaseste(b))->scor;
    });
    for (int i : ordine) {
        if (opreste()) break;
        Asezate altele;
        for (const auto& [j, l] : asezate)
            if (j != i) altele.seteaza(j, l);
        Loc l = loc(i, altele);
        // This refers to the entry inside asezate, so it must not be read once seteaza has
        // replaced the place below.
        const Loc& acum = *asezate.gaseste(i);
        // The piece's own place, found again through other edges, may come
        // back a rounding error better: that is no move, or sweeps would
        // never end.
        const bool acelasi = l && l->unghi == acum->unghi && std::fabs(l->tx - acum->tx) <= 1e-6 &&
                             std::fabs(l->ty - acum->ty) <= 1e-6;
        // A move needs a strictly lower score, and a piece lying at one of the ordinary angles is
        // not turned to an extra one just to gain it. A piece already at an extra angle may move
        // to any angle.
        if (l && !acelasi && l->scor < acum->scor && (!rotita(*l) || rotita(*acum))) {
            asezate.seteaza(i, std::move(l));
            ++mutate;
        }
    }
    return mutate;
}

} // namespace nesting
