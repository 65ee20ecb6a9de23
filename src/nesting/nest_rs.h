#pragma once

// The bridge to the nesting routines of the optional native library. The
// library is bound once per run; without it `exista` is false and the
// built-in engines do all the work.

#include "nesting/nest_drept.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>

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
}

namespace nest_rs {

// The routines bound from the library: all of them, or none.
struct Rutine {
    kv_drept_cauta* drept_cauta = nullptr;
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

// A cost key from the engine, its count places made whole numbers.
nest_drept::Cheie _cost(const double* c, size_t n);

// The bound table, or null.
const Rutine* _rutine();
// Tests: puts `t` in place of the library's table (null: as if absent) and
// returns the one it replaces.
const Rutine* _inlocuieste_rutine(const Rutine* t);

} // namespace nest_rs
