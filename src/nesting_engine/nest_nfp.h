#pragma once

// The engine package's sheet nesting by no-fit polygons: the placement
// scores, the cache of oriented shapes and no-fit polygons, the timed
// sheet-by-sheet placement and the bridge to the native engine.

#include "nesting_engine/nest_engine.h"
#include "nesting_engine/nfp.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <tuple>
#include <vector>

// The native sheet engine's calling convention: flat arrays and counts in,
// the result out through a writer the caller passes. A routine returns 0
// when it ran and never unwinds through the caller.
extern "C" {

// One engine result: `puse` holds (i, idx, k, tx, ty) fives (piece, 0-based
// sheet, rotation, translation), `rest` piece indexes, `nu_incap` the pieces
// no empty sheet takes, `peste_200` nonzero when it stopped at 200 sheets;
// `parti` is how many parts the result has (five).
typedef void (*kv_scrie_placi)(void* ctx, const double* puse, size_t n_puse, const int64_t* rest,
                               size_t n_rest, int64_t nu_incap, int peste_200, size_t parti);

typedef void* kv_placi_creeaza(void);
typedef void kv_placi_elibereaza(void* motor);
// Registers one oriented shape of width w and height h: its ring and the ring
// grown by the spacing, (x, y) pairs without the closing vertex.
typedef int kv_placi_orientare(void* motor, double w, double h, const double* inel, size_t n_inel,
                               const double* umflat, size_t n_umflat, int64_t* id);
// `placa` is (plate_w, plate_h, margin); piece p has n_ids[p] orientation ids
// in `ids`, one after another; `timp` is null for no limit.
typedef int kv_placi_aseaza(void* motor, const double* placa, const int64_t* ids,
                            const size_t* n_ids, size_t n_piese, int vertical, const double* timp,
                            kv_scrie_placi scrie, void* ctx);
typedef int kv_placi_simplu(void* motor, const double* placa, const int64_t* ids,
                            const size_t* n_ids, size_t n_piese, double spacing, double step,
                            int grupeaza, kv_scrie_placi scrie, void* ctx);
typedef int kv_placi_cel_mai_bun(void* motor);
}

namespace nest_nfp {

using nest_engine::NestSettings;
using nest_engine::Piece;
using nest_engine::PieceP;
using nest_engine::Placement;
using nest_engine::Poligon;
using nest_engine::Rezultat;

// Rows from the bottom, then from the left; lower is better.
double scor_orizontal(double tx, double ty);
// Columns from the left, then from the bottom; lower is better.
double scor_vertical(double tx, double ty);
using Scor = double (*)(double, double);

// The native routines, bound all together or not at all.
struct RutinePlaci {
    kv_placi_creeaza* creeaza = nullptr;
    kv_placi_elibereaza* elibereaza = nullptr;
    kv_placi_orientare* orientare = nullptr;
    kv_placi_aseaza* aseaza = nullptr;
    kv_placi_simplu* simplu = nullptr;
    kv_placi_cel_mai_bun* cel_mai_bun = nullptr;
};
// The bound table, or null.
const RutinePlaci* _RS();
bool motor_rapid_nfp_exista();
// Tests: puts `t` in place of the library's table (null: as if absent) and
// returns the one it replaces.
const RutinePlaci* _inlocuieste_rs(const RutinePlaci* t);

// The same outline, vertex for vertex, to 4 decimals.
using CheieForma = std::vector<std::pair<double, double>>;
using Cutie = geos::Anvelopa;

// Rings of more coordinates than this (closing point counted) are simplified
// before their no-fit polygons: a finely flattened outline of thousands of
// chords would make a polygon that takes seconds.
inline constexpr int MAX_INEL_NFP = 120;
// How far the simplified outline may stand outside the original: the growth,
// and its mitred corners at most four times as far, within the spacing's
// slack of 0.2 mm.
inline constexpr double TOL_SIMPLU_NFP = 0.05;
// The polygon itself when its exterior is short enough, else an outline that
// holds it, grown by TOL_SIMPLU_NFP and simplified within 0.9 of that (holes
// filled): no position outside the no-fit polygon of what holds the pieces
// lets them overlap.
geos::Geometrie _simplu_afara(const GEOSGeometry* g);

// What depends only on a piece's shape and rotation, kept for as long as the
// cache lives: oriented shapes, no-fit polygons of pairs, native ids.
class NFPCache {
public:
    explicit NFPCache(double spacing);
    ~NFPCache();
    NFPCache(const NFPCache&) = delete;
    NFPCache& operator=(const NFPCache&) = delete;

    const double spacing;
    int hits = 0;
    int misses = 0;
    // Growths by the spacing made: one per shape and rotation that stood fixed.
    int cresteri = 0;
    // The no-fit work done: for each polygon built the product of its two
    // rings' coordinates, and the regions' coordinates its user adds.
    std::size_t munca = 0;

    const CheieForma& forma(const Piece& p);
    // The piece as the roads read it (nest_engine::citeste), once per shape.
    const nest_engine::Citita& citita(const Piece& p);
    // Its footprint turned by rot, its box moved to start at (0, 0).
    Poligon shape(const Piece& p, double rot);
    // Its outline turned by rot in the frame of `shape`.
    Poligon contur(const Piece& p, double rot);
    // The fixed piece a grown by the spacing against the moving piece b, in
    // a's oriented frame, and its box; either may be none.
    // `oprire` is read inside a costly polygon: nfp::Oprita, nothing kept.
    std::pair<Poligon, std::optional<Cutie>> get(const Piece& a, double rot_a, const Piece& b,
                                                 double rot_b, const nfp::Oprire& oprire = {});
    // What the last polygon built met and which road it took.
    nfp::MuncaSuma ultima;
    // The native engine instance, made on first use; the engine must be present.
    void* rs();
    int64_t rs_id(const Piece& p, double rot);
    const RutinePlaci* rutine() const { return rutine_; }

    // The oriented shape as its no-fit polygons read it (simplified
    // outward), and that grown by the spacing: both once per shape and
    // rotation.
    Poligon de_nfp(const Piece& p, double rot);
    Poligon umflata(const Piece& p, double rot);

private:
    int id_forma(const Piece& p);
    geos::Geometrie creste(const GEOSGeometry* b);

    std::map<CheieForma, int> chei_;
    std::vector<const CheieForma*> dupa_id_;
    std::map<const void*, std::pair<nest_engine::Contur, int>> _forme;
    std::map<int, nest_engine::Citita> _citite;
    std::map<std::pair<int, double>, Poligon> _shape;
    std::map<std::pair<int, double>, Poligon> _contur;
    std::map<std::pair<int, double>, Poligon> _de_nfp;
    std::map<std::pair<int, double>, Poligon> _umflat;
    std::map<std::tuple<int, double, int, double>, std::pair<Poligon, std::optional<Cutie>>> _nfp;
    void* _rs = nullptr;
    const RutinePlaci* rutine_ = nullptr;
    std::map<std::pair<int, double>, int64_t> _rs_id;
};

// No-fit work (NFPCache::munca) between two reads of the clock within a
// piece: a few dozen polygons of outlines of a hundred points, well under
// the half second the time asked is heard within.
inline constexpr std::size_t MUNCA_CEAS = 200'000;

using OnPlace = std::function<void(const Placement&, int)>;
// Seconds of the wall clock; injectable so that budgets are tested by reads.
using Ceas = std::function<double()>;

struct Optiuni {
    nest_engine::Progres progress;
    std::optional<double> time_budget;
    NFPCache* cache = nullptr;
    bool keep_order = false;
    Scor scor = nullptr;
    OnPlace on_place;
    Ceas ceas;
};

// Each piece at the best-scoring vertex of the region where it stays on the
// sheet less the margin and clear of the pieces already there.
Rezultat nest_nfp(const std::vector<PieceP>& pieces, const NestSettings& s,
                  const nest_engine::Rotatii& rotations_for, const Optiuni& o = {});
// The native twin, on the ordered work list.
Rezultat _nest_nfp_rs(const std::vector<PieceP>& lucru, const NestSettings& s,
                      const nest_engine::Rotatii& rotations_for,
                      const nest_engine::Progres& progress, std::optional<double> time_budget,
                      NFPCache& cache, bool vertical, const OnPlace& on_place);

// One engine result turned into sheets, as both native paths do it; every
// index and number is checked before any record changes.
struct RaspunsNativ {
    std::vector<double> puse;
    std::vector<int64_t> rest;
    int64_t nu_incap = 0;
    bool peste_200 = false;
    std::size_t parti = 0;
};
Rezultat _din_nativ(const RaspunsNativ& r, const std::vector<PieceP>& lucru,
                    const std::vector<std::vector<double>>& rotatii, const NestSettings& s,
                    NFPCache& cache, const nest_engine::Progres& progress, const OnPlace& on_place,
                    bool driver);
// The writer the engine calls; collects one result.
void _scrie_c(void* ctx, const double* puse, size_t n_puse, const int64_t* rest, size_t n_rest,
              int64_t nu_incap, int peste_200, size_t parti);
struct Scrise {
    std::vector<RaspunsNativ> rezultate;
    bool eroare = false;
};
// The one result the engine wrote, or an Eroare.
const RaspunsNativ& _unul(const Scrise& w, int rc);

} // namespace nest_nfp
