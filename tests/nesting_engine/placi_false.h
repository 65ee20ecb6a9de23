/*
 * Fills the engine's table of routines with functions that share one static record. Instalat swaps
 * the table in and clears the record, so a test sets its script after that. The two placing
 * routines turn their raw arguments into an Apel and hand it to raspunde, which stores it, asks
 * the script for an answer and passes that to the caller's writer.
 */
#pragma once

// An in-process stand-in for the native sheet engine: it records what it is
// given and answers what the test scripted.

#include "nesting_engine/nest_nfp.h"

#include <functional>
#include <optional>
#include <vector>

namespace placi_false {

struct Orientare {
    double w, h;
    std::vector<double> inel, umflat;
};

// One record for both placing routines: aseaza leaves spacing, step and grupeaza at their
// defaults, simplu leaves vertical and timp.
struct Apel {
    std::vector<double> placa;
    std::vector<std::vector<int64_t>> ids;
    bool vertical = false;
    std::optional<double> timp;
    double spacing = 0, step = 0;
    bool grupeaza = false;
    bool simplu = false;
};

// What the engine answers: the parts handed to the writer.
struct Raspuns {
    std::vector<double> puse;
    std::vector<int64_t> rest;
    int64_t nu_incap = 0;
    bool peste_200 = false;
    size_t parti = 5;
    int rc = 0;
    // How many times the writer is called with the same answer; 0 returns rc without writing. A
    // non-zero rc does not stop the writes.
    int scrieri = 1;
};

struct Stare {
    std::vector<Orientare> orientari;
    std::vector<Apel> apeluri;
    int instante = 0, eliberate = 0;
    // Unless scripted, an answer places nothing, is written once and returns 0.
    std::function<Raspuns(const Apel&)> raspuns = [](const Apel&) { return Raspuns{}; };
};

inline Stare& stare() {
    static Stare s;
    return s;
}

// Every instance gets the same handle, the record's address, so only the two counters show whether
// each was released.
inline void* creeaza() {
    ++stare().instante;
    return &stare();
}
inline void elibereaza(void*) {
    ++stare().eliberate;
}
// Ids run from 100 in the order of the calls, so id - 100 is the index in orientari.
inline int orientare(void*, double w, double h, const double* inel, size_t n_inel,
                     const double* umflat, size_t n_umflat, int64_t* id) {
    Orientare o{w, h, {}, {}};
    if (n_inel) o.inel.assign(inel, inel + n_inel);
    if (n_umflat) o.umflat.assign(umflat, umflat + n_umflat);
    stare().orientari.push_back(std::move(o));
    *id = 100 + static_cast<int64_t>(stare().orientari.size()) - 1;
    return 0;
}

// The call is stored before the script runs, so a script can tell the first call from the second
// by apeluri.size(). The writer gets pointers into r, which dies on return.
inline int raspunde(Apel a, kv_scrie_placi scrie, void* ctx) {
    stare().apeluri.push_back(a);
    const Raspuns r = stare().raspuns(stare().apeluri.back());
    for (int i = 0; i < r.scrieri; ++i)
        scrie(ctx, r.puse.data(), r.puse.size(), r.rest.data(), r.rest.size(), r.nu_incap,
              r.peste_200 ? 1 : 0, r.parti);
    return r.rc;
}

// Splits the flat ids by their counts: ids 100, 101, 102 with counts 2, 0, 1 give {100, 101}, {},
// {102}. A count of 0 keeps its empty row, so row numbers still match.
inline std::vector<std::vector<int64_t>> tabel(const int64_t* ids, const size_t* n_ids, size_t n) {
    std::vector<std::vector<int64_t>> t;
    size_t k = 0;
    for (size_t p = 0; p < n; ++p) {
        t.emplace_back(ids + k, ids + k + n_ids[p]);
        k += n_ids[p];
    }
    return t;
}

inline int aseaza(void*, const double* placa, const int64_t* ids, const size_t* n_ids, size_t n,
                  int vertical, const double* timp, kv_scrie_placi scrie, void* ctx) {
    Apel a;
    a.placa.assign(placa, placa + 3);
    a.ids = tabel(ids, n_ids, n);
    a.vertical = vertical != 0;
    // A null pointer leaves timp unset, which a test can tell from a time of 0.
    if (timp) a.timp = *timp;
    return raspunde(std::move(a), scrie, ctx);
}

inline int simplu(void*, const double* placa, const int64_t* ids, const size_t* n_ids, size_t n,
                  double spacing, double step, int grupeaza, kv_scrie_placi scrie, void* ctx) {
    Apel a;
    a.placa.assign(placa, placa + 3);
    a.ids = tabel(ids, n_ids, n);
    a.spacing = spacing;
    a.step = step;
    a.grupeaza = grupeaza != 0;
    a.simplu = true;
    return raspunde(std::move(a), scrie, ctx);
}

inline int cel_mai_bun(void*) {
    return 0;
}

// Filled by position, so the order must follow the members of RutinePlaci.
inline const nest_nfp::RutinePlaci TABEL{&creeaza, &elibereaza, &orientare,
                                         &aseaza,  &simplu,     &cel_mai_bun};

// Puts the fake in place for one scope, with a fresh record.
struct Instalat {
    const nest_nfp::RutinePlaci* vechi;
    // Assigning over the record keeps its address, which serves as the engine handle. An inner
    // Instalat clears the outer one's record too.
    Instalat() : vechi(nest_nfp::_inlocuieste_rs(&TABEL)) { stare() = Stare{}; }
    // Puts back the table found on entry, so scopes can nest; the record stays readable
    // afterwards.
    ~Instalat() { nest_nfp::_inlocuieste_rs(vechi); }
};

} // namespace placi_false
