/*
 * Lays pieces on sheets one at a time, each at the lowest-scoring vertex of the region where it
 * fits the sheet and clears the pieces already there. Every run first reads the outlines through
 * NFPCache, which turns a piece into a shape id and keeps oriented shapes, grown shapes and no-fit
 * polygons by id and rotation. With a complete table of native routines and one of the two
 * built-in scores, the work then goes to the native engine, whose flat answer is checked and
 * replayed into sheets. Otherwise the loop in nest_nfp does the placing, reading the clock at
 * points chosen by the work done. Both roads place through pune_la, so they share the same cached
 * geometry.
 */
#include "nesting_engine/nest_nfp.h"

#include "baza/kestravon.h"
#include "baza/numere.h"
#include "nesting_engine/limbi.h"
#include "nesting_engine/nfp.h"

#include <atomic>
#include <chrono>
#include <cmath>

namespace nest_nfp {

using nest_engine::cere;
using nest_engine::Plate;

// One unit of ty weighs as much as 1000 units of tx: (500, 10) scores 10500 and beats (0, 11) at
// 11000, so the lower position wins although it lies further right.
double scor_orizontal(double tx, double ty) {
    return ty * 1000.0 + tx;
}

// The same weighting with the axes exchanged. nest_nfp recognises both functions by address, so a
// wrapper around either one counts as a custom score and stays off the native road.
double scor_vertical(double tx, double ty) {
    return tx * 1000.0 + ty;
}

// --- the native binding ---

namespace {

// One missing routine makes the whole table count as absent, so whoever gets a table from _RS may
// call its entries without testing each for null.
bool complet(const RutinePlaci& t) {
    return t.creeaza && t.elibereaza && t.orientare && t.aseaza && t.simplu && t.cel_mai_bun;
}

// The lookup runs once, on the first call, and its outcome is kept for the life of the process, a
// failed one included.
const RutinePlaci* din_biblioteca() {
    static const RutinePlaci t = [] {
        RutinePlaci r;
        r.creeaza = kestravon::functie<kv_placi_creeaza>("placi_creeaza");
        r.elibereaza = kestravon::functie<kv_placi_elibereaza>("placi_elibereaza");
        r.orientare = kestravon::functie<kv_placi_orientare>("placi_orientare");
        r.aseaza = kestravon::functie<kv_placi_aseaza>("placi_aseaza");
        r.simplu = kestravon::functie<kv_placi_simplu>("placi_simplu");
        r.cel_mai_bun = kestravon::functie<kv_placi_cel_mai_bun>("placi_cel_mai_bun");
        if (!complet(r)) r = RutinePlaci{};
        return r;
    }();
    return complet(t) ? &t : nullptr;
}

// Stands for "no table put in place by a test".
const RutinePlaci NEINLOCUIT;
// The address of NEINLOCUIT is a marker that differs from null, because null is itself a
// meaningful override: it makes _RS answer as if the library were absent.
std::atomic<const RutinePlaci*> inlocuit{&NEINLOCUIT};

[[noreturn]] void esuat() {
    throw Eroare(morvalet::tr("The native library kestravon failed."));
}

// A rotation as keys hold it: 3 decimals, never NaN (it would break the maps' order).
double cheie_rot(double rot) {
    if (!std::isfinite(rot)) throw Eroare(morvalet::tr("A rotation is not a finite number."));
    return numere::rotunjeste(rot, 3) + 0.0;
}

// What on_place raises never ends a run.
void anunta(const OnPlace& on_place, const Placement& p, int placa) {
    if (!on_place) return;
    try {
        on_place(p, placa);
    } catch (const std::exception&) {
    }
}

// Stops one point early to drop the closing repeat, as the native engine expects: a square read as
// 5 points gives 8 doubles. Written as j + 1 < size so that an empty ring gives an empty list
// instead of wrapping below zero.
std::vector<double> inel(const GEOSGeometry* g) {
    std::vector<double> xy;
    const std::vector<Punct2> p = geos::puncte(geos::exterior(g));
    for (std::size_t j = 0; j + 1 < p.size(); ++j)
        xy.insert(xy.end(), {p[j].x, p[j].y});
    return xy;
}

// The piece with its footprint B (at rot) moved by (tx, ty): its outline
// there, and the footprint when it is another polygon.
const Placement& pune_la(Plate& p, const PieceP& piesa, double rot, const Poligon& B, double tx,
                         double ty, NFPCache& cache) {
    Poligon pusa = nest_engine::comun(geos::muta(B.get(), tx, ty));
    // When refacuta() is false, contur() would return the same polygon as shape(), so the moved
    // footprint serves as the outline and no second polygon is handed over.
    if (!cache.citita(*piesa).refacuta()) return nest_engine::pune(p, piesa, rot, std::move(pusa));
    Poligon contur = nest_engine::comun(geos::muta(cache.contur(*piesa, rot).get(), tx, ty));
    return nest_engine::pune(p, piesa, rot, std::move(contur), std::move(pusa));
}

} // namespace

// Reads the override on every call, so a swap takes effect at once. An override that is null or
// lacks a routine yields null, not the library's table.
const RutinePlaci* _RS() {
    const RutinePlaci* t = inlocuit.load();
    if (t == &NEINLOCUIT) return din_biblioteca();
    return t && complet(*t) ? t : nullptr;
}

bool motor_rapid_nfp_exista() {
    return _RS() != nullptr;
}

// The marker itself is never handed out: with no override in place the caller gets the library's
// table or null, and putting that value back later makes _RS answer as it did before.
const RutinePlaci* _inlocuieste_rs(const RutinePlaci* t) {
    const RutinePlaci* vechi = inlocuit.exchange(t);
    return vechi == &NEINLOCUIT ? din_biblioteca() : vechi;
}

// Copies both arrays, so nothing in the result points into the engine's memory. An exception such
// as a failed allocation must not cross the engine's C frames, so it becomes a flag here, and
// _unul raises the error once the engine has returned.
void _scrie_c(void* ctx, const double* puse, size_t n_puse, const int64_t* rest, size_t n_rest,
              int64_t nu_incap, int peste_200, size_t parti) {
    auto* w = static_cast<Scrise*>(ctx);
    try {
        RaspunsNativ r;
        if (n_puse) r.puse.assign(puse, puse + n_puse);
        if (n_rest) r.rest.assign(rest, rest + n_rest);
        r.nu_incap = nu_incap;
        r.peste_200 = peste_200 != 0;
        r.parti = parti;
        w->rezultate.push_back(std::move(r));
    } catch (...) {
        w->eroare = true;
    }
}

// Accepts only a run that returned 0, wrote without error and called the writer exactly once with
// five parts. The reference points into `w`, which must outlive its use.
const RaspunsNativ& _unul(const Scrise& w, int rc) {
    if (rc != 0 || w.eroare || w.rezultate.size() != 1 || w.rezultate.front().parti != 5) esuat();
    return w.rezultate.front();
}

geos::Geometrie _simplu_afara(const GEOSGeometry* g) {
    if (geos::tip(g) != GEOS_POLYGON || geos::e_gol(g) ||
        geos::numar_puncte(geos::exterior(g)) <= MAX_INEL_NFP)
        return geos::clona(g);
    const geos::Geometrie p = geos::doar_exterior(g);
    // Grown before it is simplified, because simplifying may cut inward: with 0.05 of growth and a
    // tolerance of 0.045, at least 0.005 is left outside the original.
    const geos::Geometrie t = nest_engine::creste(p.get(), TOL_SIMPLU_NFP, 4.0);
    // Every chord the simplification keeps lies within 0.9 of the growth of
    // the grown boundary, so outside the original.
    const geos::Geometrie s = geos::simplifica_topologic(t.get(), 0.9 * TOL_SIMPLU_NFP);
    if (geos::tip(s.get()) == GEOS_POLYGON && !geos::e_gol(s.get()))
        return geos::doar_exterior(s.get());
    // Parts the simplification split: their hull holds them all.
    return geos::invelitoare_convexa(t.get());
}

// --- the cache ---

NFPCache::NFPCache(double spacing_) : spacing(spacing_) {}

NFPCache::~NFPCache() {
    // Released through the table that created the instance, not through _RS(), which may have been
    // swapped since.
    if (_rs && rutine_) rutine_->elibereaza(_rs);
}

// Finds the id in two steps: by the outline's address, then by its rounded vertices, so equal
// outlines held in different objects share one id and all cached geometry. Vertex order and
// starting point are part of the key, so the same ring begun at another vertex gets its own id.
// The outline is stored beside the id in _forme to keep its address from being reused by another
// outline while the cache lives.
int NFPCache::id_forma(const Piece& p) {
    if (!p.outline) nest_engine::_lipsa("outline");
    const auto it = _forme.find(p.outline.get());
    if (it != _forme.end()) return it->second.second;
    CheieForma k;
    for (const Punct2& q : *p.outline) {
        if (!std::isfinite(q.x) || !std::isfinite(q.y))
            throw Eroare(morvalet::tr("An outline has a coordinate that is not a finite number."));
        // -0 and 0 are one coordinate.
        k.emplace_back(numere::rotunjeste(q.x, 4) + 0.0, numere::rotunjeste(q.y, 4) + 0.0);
    }
    // The proposed id is the next free index of dupa_id_. If the key is already there, emplace
    // inserts nothing and kt->second is the id given earlier.
    const auto [kt, nou] = chei_.emplace(std::move(k), static_cast<int>(dupa_id_.size()));
    // A pointer to the key stays valid because std::map never moves its nodes on insertion.
    if (nou) dupa_id_.push_back(&kt->first);
    _forme.emplace(p.outline.get(), std::pair{p.outline, kt->second});
    return kt->second;
}

const CheieForma& NFPCache::forma(const Piece& p) {
    return *dupa_id_[static_cast<std::size_t>(id_forma(p))];
}

const nest_engine::Citita& NFPCache::citita(const Piece& p) {
    const int f = id_forma(p);
    auto it = _citite.find(f);
    if (it == _citite.end()) it = _citite.emplace(f, nest_engine::citeste(p, false)).first;
    return it->second;
}

namespace {

// The entry under k, made by `fa` the first time.
template <class M, class F>
const typename M::mapped_type& tinut(M& m, const typename M::key_type& k, F&& fa) {
    // `fa` runs before the insertion, so if it throws the map gains no entry and the next call
    // tries again.
    auto it = m.find(k);
    if (it == m.end()) it = m.emplace(k, nest_engine::comun(fa())).first;
    return it->second;
}

} // namespace

Poligon NFPCache::shape(const Piece& p, double rot) {
    // Rotations equal to 3 decimals share an entry: 90.0004 and 90 both have the key 90, and the
    // polygon kept is built from whichever was asked for first.
    return tinut(_shape, {id_forma(p), cheie_rot(rot)},
                 [&] { return nest_engine::_oriented(citita(p).amprenta.get(), rot); });
}

Poligon NFPCache::contur(const Piece& p, double rot) {
    const nest_engine::Citita& c = citita(p);
    if (!c.refacuta()) return shape(p, rot);
    return tinut(_contur, {id_forma(p), cheie_rot(rot)},
                 [&] { return nest_engine::_contur_oriented(c, rot); });
}

namespace {

// A long outline grown by d in steps that double, from TOL_SIMPLU_NFP: each
// step closes the notches narrower than twice what is grown so far, so no
// step's offsets cross more than their neighbours', where one growth by d
// of a comb of fine teeth crosses every tooth within d of another. The
// growths add up (each holds the round growth of the one before); a short
// outline takes the one growth.
geos::Geometrie creste_in_pasi(const GEOSGeometry* g, double d) {
    // At a distance of 0.2 or less (4 * 0.05) the steps would save little, so one growth does.
    if (geos::numar_puncte(geos::exterior(g)) <= MAX_INEL_NFP || d <= 4 * TOL_SIMPLU_NFP)
        return nest_engine::creste(g, d, 8.0);
    geos::Geometrie u = geos::clona(g);
    double crescut = 0, pas = TOL_SIMPLU_NFP;
    // For d = 2 the steps are 0.05, 0.1, 0.2, 0.4 and 0.8, which add up to 1.55, and then 0.45:
    // the min trims the last step so that the total ends at d.
    while (crescut < d) {
        const double acum = std::min(pas, d - crescut);
        u = nest_engine::creste(u.get(), acum, 8.0);
        crescut += acum;
        pas *= 2;
    }
    return u;
}

} // namespace

geos::Geometrie NFPCache::creste(const GEOSGeometry* b) {
    // Written as a negated comparison so that a NaN spacing also takes this exit. No growth is
    // made, so cresteri stays as it is.
    if (!(spacing > 1e-9)) return geos::clona(b);
    ++cresteri;
    geos::Geometrie u = creste_in_pasi(b, spacing);
    if (geos::tip(u.get()) == GEOS_POLYGON) return u;
    // A growth that is not a single polygon is reduced to its member of largest area, or to an
    // empty polygon when it has none. `mare` is borrowed from `u`, so it must be cloned before `u`
    // goes.
    const GEOSGeometry* mare = nullptr;
    double arie = 0;
    for (int i = 0, n = geos::numar_membri(u.get()); i < n; ++i) {
        const GEOSGeometry* m = geos::membru(u.get(), i);
        const double a = geos::arie(m);
        if (!mare || a > arie) {
            mare = m;
            arie = a;
        }
    }
    return mare ? geos::clona(mare) : geos::poligon_gol();
}

Poligon NFPCache::de_nfp(const Piece& p, double rot) {
    return tinut(_de_nfp, {id_forma(p), cheie_rot(rot)},
                 [&] { return _simplu_afara(shape(p, rot).get()); });
}

Poligon NFPCache::umflata(const Piece& p, double rot) {
    // Simplified first: a long fine outline grown by the spacing costs as
    // much as every crossing its grown teeth make, its simplification little.
    return tinut(_umflat, {id_forma(p), cheie_rot(rot)},
                 [&] { return creste(de_nfp(p, rot).get()); });
}

std::pair<Poligon, std::optional<Cutie>> NFPCache::get(const Piece& a, double rot_a, const Piece& b,
                                                       double rot_b, const nfp::Oprire& oprire) {
    // The key is ordered: only the fixed piece a is grown, so (a, b) and (b, a) are different
    // entries.
    const std::tuple k{id_forma(a), cheie_rot(rot_a), id_forma(b), cheie_rot(rot_b)};
    if (const auto it = _nfp.find(k); it != _nfp.end()) {
        ++hits;
        return it->second;
    }
    ++misses;
    const Poligon A = umflata(a, rot_a);
    const Poligon B = de_nfp(b, rot_b);
    Poligon n;
    std::optional<Cutie> c;
    if (!geos::e_gol(A.get())) {
        // Two rings of 100 points add 10,000, so 20 such pairs reach MUNCA_CEAS. Counted before
        // the polygon is built, so one that is stopped halfway still counts as work.
        munca += static_cast<std::size_t>(geos::numar_puncte(geos::exterior(A.get()))) *
                 static_cast<std::size_t>(geos::numar_puncte(geos::exterior(B.get())));
        if (geos::Geometrie g = nfp::nfp(A.get(), B.get(), oprire, &ultima)) {
            // An empty region is stored without a box, and users must test for both.
            if (!geos::e_gol(g.get())) c = geos::anvelopa(g.get());
            n = nest_engine::comun(std::move(g));
        }
    }
    // A pair without a region is stored too, so it is not computed again. When `oprire` stops the
    // build, the exception passes this line and no entry is made.
    return _nfp.emplace(k, std::pair{n, c}).first->second;
}

void* NFPCache::rs() {
    if (!_rs) {
        const RutinePlaci* t = _RS();
        if (!t) throw Eroare(morvalet::tr("The native library kestravon is not available."));
        void* m = t->creeaza();
        if (!m) esuat();
        // The members are set only after the instance exists, so a failure above leaves the cache
        // ready for another try. The table is remembered so that later calls use the routines that
        // made this instance.
        rutine_ = t;
        _rs = m;
        _rs_id.clear();
    }
    return _rs;
}

int64_t NFPCache::rs_id(const Piece& p, double rot) {
    const std::pair k{id_forma(p), cheie_rot(rot)};
    void* m = rs();
    if (const auto it = _rs_id.find(k); it != _rs_id.end()) return it->second;
    const Poligon B = shape(p, rot);
    const Poligon A = umflata(p, rot);
    // shape() has its box moved to start at (0, 0), so xmax and ymax are the width and height the
    // engine asks for.
    const geos::Anvelopa b = geos::anvelopa(B.get());
    const std::vector<double> ib = inel(B.get());
    const std::vector<double> ia = geos::e_gol(A.get()) ? std::vector<double>{} : inel(A.get());
    int64_t id = 0;
    if (rutine_->orientare(m, b.xmax, b.ymax, ib.data(), ib.size(), ia.data(), ia.size(), &id) != 0)
        esuat();
    _rs_id.emplace(k, id);
    return id;
}

// --- the placement ---

Rezultat nest_nfp(const std::vector<PieceP>& pieces, const NestSettings& s,
                  const nest_engine::Rotatii& rotations_for, const Optiuni& o) {
    const Ceas ceas = o.ceas ? o.ceas : Ceas(&nest_engine::secunde);
    const double t0 = ceas();
    const Scor scor = o.scor ? o.scor : &scor_orizontal;
    std::unique_ptr<NFPCache> propriu;
    // A cache passed in grows shapes by its own spacing, and s.spacing is not read for it here.
    // The caller must build it with the spacing these settings ask for.
    NFPCache* cache = o.cache;
    if (!cache) {
        propriu = std::make_unique<NFPCache>(nest_engine::marime(s.spacing, "spacing"));
        cache = propriu.get();
    }
    // As the bottom-left road: each outline read once, and one round no area
    // refused by name before anything is placed, not laid under the others;
    // the budget is asked between outlines as they add up.
    const bool buget = o.time_budget && *o.time_budget != 0;
    // Counts coordinates read since the last look at the clock. A time budget of 0 means no limit,
    // the same as none given.
    std::size_t citit = 0;
    for (const PieceP& p : pieces) {
        if (buget && citit >= nest_engine::COORDONATE_CITITE) {
            citit = 0;
            if (ceas() - t0 > *o.time_budget) return nest_engine::_neasezate(pieces, s, false);
        }
        const nest_engine::Citita& c = cache->citita(*p);
        // The cached reading passes `false` and merely records a missing area. This second
        // reading, without that flag, is made for its refusal, and its result is dropped.
        if (!c.arie) nest_engine::citeste(*p);
        citit += nest_engine::coordonate(c.contur.get());
    }
    const std::vector<PieceP> lucru0 =
        o.keep_order ? pieces : nest_engine::ordoneaza(pieces, s, [cache](const Piece& p) {
            return geos::arie(cache->citita(p).amprenta.get());
        });
    // The engine takes only a vertical flag, not a score function, so any other score must use the
    // loop below.
    if (_RS() && !s.nfp_builtin.value_or(false) &&
        (scor == &scor_orizontal || scor == &scor_vertical))
        return _nest_nfp_rs(lucru0, s, rotations_for, o.progress, o.time_budget, *cache,
                            scor == &scor_vertical, o.on_place);

    // Within a piece the clock is read once its no-fit polygons, and the
    // regions they make, have cost MUNCA_CEAS since the last read: a piece
    // among hundreds of costly outlines answers the time asked, and one
    // among a few is read once, as the budget's check before it.
    std::size_t citit_la = cache->munca;
    const auto trecut = [&] {
        if (!buget || cache->munca - citit_la < MUNCA_CEAS) return false;
        citit_la = cache->munca;
        return ceas() - t0 > *o.time_budget;
    };
    // A costly polygon asks the time itself, between its steps.
    const nfp::Oprire peste_timp = [&] { return buget && ceas() - t0 > *o.time_budget; };
    Rezultat r;
    int placa = 0, puse = 0;
    std::vector<PieceP> lucru = lucru0;
    const int total = static_cast<int>(lucru.size());
    struct Pusa {
        PieceP piesa;
        double unghi, ox, oy;
    };
    // Each turn fills one sheet. Pieces that find no place collect in `ramase` in their order and
    // are offered to the next sheet.
    while (!lucru.empty()) {
        const double pw = nest_engine::marime(s.plate_w, "plate_w");
        const double ph = nest_engine::marime(s.plate_h, "plate_h");
        const double margin = nest_engine::marime(s.margin, "margin");
        Plate p(placa, pw, ph, margin);
        std::vector<Pusa> pe_placa;
        std::vector<PieceP> ramase;
        for (const PieceP& piesa : lucru) {
            // Once time is up the remaining pieces are set aside without being tried, and the
            // sheet closes with what it already holds.
            if (buget && ceas() - t0 > *o.time_budget) {
                ramase.push_back(piesa);
                continue;
            }
            struct Bun {
                double scor, tx, ty, unghi;
                Poligon B;
            };
            std::optional<Bun> bun;
            bool abandonata = false;
            for (double rot : rotations_for(*piesa, s)) {
                if ((abandonata = trecut())) break;
                const Poligon B = cache->shape(*piesa, rot);
                geos::Geometrie ifr = nfp::inner_fit_rect(pw, ph, margin, B.get());
                if (!ifr) continue;
                // Declared outside the branch because `permis` may point into it: `permis` borrows
                // either the whole fit rectangle or this remainder, and both must live until the
                // vertices are read.
                geos::Geometrie liber;
                const GEOSGeometry* permis = ifr.get();
                if (!pe_placa.empty()) {
                    const geos::Anvelopa ib = geos::anvelopa(ifr.get());
                    std::vector<geos::Geometrie> interzis;
                    for (const Pusa& q : pe_placa) {
                        if ((abandonata = trecut())) break;
                        std::pair<Poligon, std::optional<Cutie>> facut;
                        try {
                            facut = cache->get(*q.piesa, q.unghi, *piesa, rot, peste_timp);
                        } catch (const nfp::Oprita&) {
                            abandonata = true;
                            break;
                        }
                        const auto& [reg, cutie] = facut;
                        // No region or no box means this neighbour forbids nothing at this
                        // rotation.
                        if (!reg || !cutie) continue;
                        // Skips a neighbour whose forbidden box, moved to where it lies, misses
                        // the fit rectangle. Touching counts as missing: a box with xmax 50 around
                        // a piece at ox 100 ends at 150 and is skipped if the rectangle starts at
                        // 150.
                        if (cutie->xmax + q.ox <= ib.xmin || cutie->xmin + q.ox >= ib.xmax ||
                            cutie->ymax + q.oy <= ib.ymin || cutie->ymin + q.oy >= ib.ymax)
                            continue;
                        interzis.push_back(geos::muta(reg.get(), q.ox, q.oy));
                        cache->munca += nest_engine::coordonate(reg.get());
                    }
                    // With some neighbours not yet examined the forbidden area is incomplete, and
                    // a vertex taken from it could overlap one of them.
                    if (abandonata) break;
                    if (!interzis.empty()) {
                        const geos::Geometrie c = geos::colectie(std::move(interzis));
                        // The regions are united first, so that the rectangle is cut once by their
                        // sum rather than once per neighbour.
                        const geos::Geometrie u = geos::uniune_unara(c.get());
                        liber = geos::diferenta(ifr.get(), u.get());
                        permis = liber.get();
                    }
                }
                if (geos::e_gol(permis)) continue;
                // Vertices are enough for the built-in scores: a linear function over a polygonal
                // region takes its least value at a vertex.
                for (const Punct2& c : nfp::boundary_points(permis)) {
                    const double v = scor(c.x, c.y);
                    // The comparison is strict, so on equal scores the earlier rotation, and
                    // within it the earlier vertex, is kept.
                    if (!bun || v < bun->scor) bun = Bun{v, c.x, c.y, rot, B};
                }
            }
            // An abandoned piece is set aside even if a position was found, since the rotations
            // left untried might have scored better.
            if (!bun || abandonata) {
                ramase.push_back(piesa);
                continue;
            }
            const Placement& pl = pune_la(p, piesa, bun->unghi, bun->B, bun->tx, bun->ty, *cache);
            // The translation is kept because no-fit polygons are cached in the fixed piece's own
            // frame and must be moved by it for each later piece.
            pe_placa.push_back({piesa, bun->unghi, bun->tx, bun->ty});
            ++puse;
            if (o.progress) o.progress(puse, total, placa + 1);
            anunta(o.on_place, pl, placa);
        }
        // `p` and `ramase` are moved from here and must not be read afterwards. A false return
        // ends the run.
        if (!nest_engine::inchide(r, std::move(p), lucru, std::move(ramase), s, false)) break;
        ++placa;
    }
    return r;
}

// --- the native paths ---

Rezultat _din_nativ(const RaspunsNativ& r, const std::vector<PieceP>& lucru,
                    const std::vector<std::vector<double>>& rotatii, const NestSettings& s,
                    NFPCache& cache, const nest_engine::Progres& progress, const OnPlace& on_place,
                    bool driver) {
    // Checked whole before any record changes.
    if (r.parti != 5 || r.puse.size() % 5 != 0 || r.nu_incap < 0) esuat();
    // The range test is negated so that NaN fails it too. With n = 3, the values 0, 1 and 2 pass,
    // while 3, -1 and 1.5 raise the error.
    const auto index = [](double v, std::size_t n) {
        if (!(v >= 0 && v < static_cast<double>(n)) || v != std::trunc(v)) esuat();
        return static_cast<std::size_t>(v);
    };
    std::size_t placi = 0;
    for (std::size_t j = 0; j < r.puse.size(); j += 5) {
        const double* q = &r.puse[j];
        const std::size_t i = index(q[0], lucru.size());
        // Sheets must be opened in order: after two have been seen, 0, 1 and 2 are accepted and 2
        // opens the third, but 3 is refused. The replay below relies on this to append a sheet at
        // the right index.
        const std::size_t idx = index(q[1], placi + 1);
        // Called only for its check. A piece without rotations fails it for every value.
        index(q[2], rotatii[i].size());
        if (!std::isfinite(q[3]) || !std::isfinite(q[4])) esuat();
        if (idx == placi) ++placi;
    }
    for (int64_t k : r.rest)
        if (k < 0 || static_cast<uint64_t>(k) >= lucru.size()) esuat();

    Rezultat rez;
    const int total = static_cast<int>(lucru.size());
    int gata = 0;
    // The casts here need no tests of their own, because the first pass has proved every index and
    // number.
    for (std::size_t j = 0; j < r.puse.size(); j += 5) {
        const double* q = &r.puse[j];
        const auto i = static_cast<std::size_t>(q[0]);
        const int idx = static_cast<int>(q[1]);
        const double rot = rotatii[i][static_cast<std::size_t>(q[2])];
        // The plate sizes and margin are dereferenced directly, so the settings must hold them by
        // now.
        if (idx == static_cast<int>(rez.plates.size()))
            rez.plates.emplace_back(idx, *s.plate_w, *s.plate_h, *s.margin);
        const PieceP& piesa = lucru[i];
        const Placement& pl = pune_la(rez.plates[static_cast<std::size_t>(idx)], piesa, rot,
                                      cache.shape(*piesa, rot), q[3], q[4], cache);
        ++gata;
        if (progress) progress(gata, total, idx + 1);
        anunta(on_place, pl, idx);
    }
    for (int64_t k : r.rest)
        rez.unplaced.push_back(lucru[static_cast<std::size_t>(k)]);
    if (r.nu_incap != 0)
        rez.warnings.append(nest_engine::nu_incap(static_cast<std::size_t>(r.nu_incap), s, driver));
    if (r.peste_200)
        rez.warnings.append(
            driver ? morvalet::tr("Stopped at 200 sheets -- it looks like an unwanted loop.")
                   : morvalet::tr("Stopped at 200 sheets."));
    return rez;
}

Rezultat _nest_nfp_rs(const std::vector<PieceP>& lucru, const NestSettings& s,
                      const nest_engine::Rotatii& rotations_for,
                      const nest_engine::Progres& progress, std::optional<double> time_budget,
                      NFPCache& cache, bool vertical, const OnPlace& on_place) {
    const double placa[3] = {nest_engine::marime(s.plate_w, "plate_w"),
                             nest_engine::marime(s.plate_h, "plate_h"),
                             nest_engine::marime(s.margin, "margin")};
    // Kept per piece because the engine answers with a rotation's index, which _din_nativ turns
    // back into an angle. Ids are laid flat in the same order: pieces with 2 and 1 rotations give
    // three ids and the counts 2 and 1.
    std::vector<std::vector<double>> rotatii;
    std::vector<int64_t> ids;
    std::vector<size_t> n_ids;
    for (const PieceP& p : lucru) {
        rotatii.push_back(rotations_for(*p, s));
        for (double r : rotatii.back())
            ids.push_back(cache.rs_id(*p, r));
        n_ids.push_back(rotatii.back().size());
    }
    // Needed even though rs_id has usually made the instance: with no pieces or no rotations
    // nothing has, and rutine() is null until rs() runs.
    void* m = cache.rs();
    // Left empty for a budget of 0, so that the engine receives a null pointer, its sign for no
    // limit.
    std::optional<double> timp;
    if (time_budget && *time_budget != 0) timp = *time_budget;
    Scrise w;
    const int rc = cache.rutine()->aseaza(m, placa, ids.data(), n_ids.data(), lucru.size(),
                                          vertical ? 1 : 0, timp ? &*timp : nullptr, &_scrie_c, &w);
    return _din_nativ(_unul(w, rc), lucru, rotatii, s, cache, progress, on_place, false);
}

} // namespace nest_nfp
