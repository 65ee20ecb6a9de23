#pragma once

// The bridge to the nesting routines of the optional native library. The
// library is bound once per run; without it `exista` is false and the
// built-in engines do all the work.

#include "nesting/nest_drept.h"
#include "nesting/nesting_intern.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

// The calling convention of the native routines: flat arrays of numbers with
// their counts in, each result out through a writer the caller passes. A
// routine returns 0 when it ran; it never unwinds through the caller.
extern "C" {

// Nonzero asks the engine to stop.
typedef int (*kv_opreste)(void* ctx);

// One rectangle layout: `poz` holds (k, x, y, w, h, angle, flag) sevens, k a
// position in the piece list; `rest` positions; `liber` (x, y, w, h) fours;
// `cheie` the six numbers of the cost key. Every count is of numbers.
typedef void (*kv_scrie_drept)(void* ctx, const double* poz, size_t n_poz, const int64_t* rest,
                               size_t n_rest, const double* liber, size_t n_liber,
                               const double* cheie, size_t n_cheie, double s);

// The timed rectangle search. `bin` is 4 numbers, `ocupat` n_ocupat fours;
// piece p has n_optiuni[p] options of (w, h, angle, flag) in `optiuni`, one
// after another, and its area at arii[p]. `pasi_max` and `opreste` may be
// null (none). The best layout is written first, then the first one.
typedef int kv_drept_cauta(const double* bin, const double* ocupat, size_t n_ocupat,
                           const double* optiuni, const size_t* n_optiuni, size_t n_piese,
                           const double* arii, double timp, int64_t seed, const int64_t* pasi_max,
                           kv_opreste opreste, void* ctx_opreste, kv_scrie_drept scrie,
                           void* ctx_scrie);

// One free-form result: `poz` holds (k, o, tx, ty) fours, k a piece's place in
// the piece list and o its orientation's; `rest` piece places; the starting
// and final cost keys (six numbers each); the rounds run; the threshold the
// engine settled on, or null.
typedef void (*kv_scrie_forme)(void* ctx, const double* poz, size_t n_poz, const int64_t* rest,
                               size_t n_rest, const double* cost_start, size_t n_cost_start,
                               const double* cost_final, size_t n_cost_final, int64_t runde,
                               const double* prag);

// Free-form placement of every piece. `cadru` is 4 numbers; fixed outline f
// has fixe_n[f] (x, y) pairs in `fixe`, one after another; `ocupat` n_ocupat
// fours. Piece p is piese[4p..4p+3] = (shape id, area, boundary length, hull
// area less area); its orientation o (of n_unghiuri) is
// orientari[4q..4q+3] = (angle, flag, width, height) with q = p * n_unghiuri
// + o, and its outline and inflated outline hold varfuri_n[2q] and
// varfuri_n[2q + 1] (x, y) pairs, one after another in `varfuri`.
typedef int kv_forme_aseaza(const double* cadru, const double* fixe, const size_t* fixe_n,
                            size_t n_fixe, const double* ocupat, size_t n_ocupat,
                            const double* piese, size_t n_piese, size_t n_unghiuri,
                            const double* orientari, const double* varfuri, const size_t* varfuri_n,
                            int vertical, double distanta, double arie_prag, int automat,
                            double timp, int64_t seed, kv_opreste opreste, void* ctx_opreste,
                            kv_scrie_forme scrie, void* ctx_scrie);
}

namespace nest_rs {

// The routines bound from the library: all of them, or none.
struct Rutine {
    kv_drept_cauta* drept_cauta = nullptr;
    kv_forme_aseaza* forme_aseaza = nullptr;
};

// True when the library and every routine were found.
bool exista();

// The native counterpart of nest_drept::cauta: (best, first), in the problem's
// own axes. Raises when the library is missing, when the engine fails, when
// its result has another shape or a number that is not finite, and passes on
// what `opreste` raised.
std::pair<nest_drept::AsezareP, nest_drept::AsezareP>
cauta(const nest_drept::Problema& pb, double timp, int64_t seed = 0,
      const std::function<bool()>& opreste = {}, std::optional<int64_t> pasi_max = {});

// What the native shape placement reports besides its layout.
struct InfoForme {
    int64_t runde = 0;
    std::optional<double> prag;
    nest_drept::Cheie cost_start{};
};

// The placer's whole job done natively; every placement that comes back is
// checked against the placer's zone, its fixed obstacles and the inflated
// outlines accepted before it, and the ones that fail join the left-overs.
// Raises as `cauta` does.
std::tuple<nesting::Asezate, std::vector<int>, InfoForme>
aseaza_forme(nesting::_Asezator& A, double timp, int64_t seed = 0, bool automat = false,
             const std::function<bool()>& opreste = {});

// A cost key from the engine, its count places made whole numbers.
nest_drept::Cheie _cost(const double* c, size_t n);

// The bound table, or null.
const Rutine* _rutine();
// Tests: puts `t` in place of the library's table (null: as if absent) and
// returns the one it replaces.
const Rutine* _inlocuieste_rutine(const Rutine* t);

} // namespace nest_rs
