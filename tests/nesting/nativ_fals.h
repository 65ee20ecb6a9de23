/*
 * Each fake routine copies its raw arrays into a global scenario, S for rectangles and F for
 * shapes, asks the stop callback a scripted number of times, hands the scripted results to the
 * write callback and returns the scripted status. A test sets the answers after SetUp, which
 * resets both scenarios, and reads the recorded inputs after the call. A second call in the same
 * test replaces the recorded arrays but adds to the stop answers already kept.
 */
#pragma once

// An in-process stand-in for the native library's nesting routines: it
// records what each is handed and answers what the test sets. A fixture puts
// its table in place of the library's for one test.

#include "nesting/nest_rs.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace nativ_fals {

struct AsezareFalsa {
    std::vector<double> poz;
    std::vector<int64_t> rest;
    std::vector<double> liber;
    std::vector<double> cheie{0, 0, 0, 0, 0, 0};
    double s = 0;
};

// What the fake engine saw and what it answers.
struct Scenariu {
    std::vector<double> bin, ocupat, optiuni, arii;
    std::vector<size_t> n_optiuni;
    double timp = -1;
    int64_t seed = -1;
    // Null pointers are noted apart from values: with a null step limit `pasi` keeps its earlier
    // value, so 0 alone doesn't tell whether a limit was given.
    bool pasi_nul = false, opreste_nul = false;
    int64_t pasi = 0;
    std::vector<int> raspunsuri_opreste;

    int intrebari_opreste = 0;
    // One write callback per entry, in order; an empty list means the routine returns without
    // writing.
    std::vector<AsezareFalsa> raspuns;
    int stare = 0;
};
inline Scenariu S;

inline int drept_fals(const double* bin, const double* ocupat, size_t n_ocupat,
                      const double* optiuni, const size_t* n_optiuni, size_t n_piese,
                      const double* arii, double timp, int64_t seed, const int64_t* pasi_max,
                      kv_opreste opreste, void* ctx_opreste, kv_scrie_drept scrie,
                      void* ctx_scrie) {
    S.bin.assign(bin, bin + 4);
    S.ocupat.assign(ocupat, ocupat + 4 * n_ocupat);
    S.n_optiuni.assign(n_optiuni, n_optiuni + n_piese);
    // The options of all pieces lie end to end, four numbers each, so the length comes from the
    // counts: {2, 1} gives 3 options and 12 doubles.
    size_t total = 0;
    for (size_t p = 0; p < n_piese; ++p)
        total += n_optiuni[p];
    S.optiuni.assign(optiuni, optiuni + 4 * total);
    S.arii.assign(arii, arii + n_piese);
    S.timp = timp;
    S.seed = seed;
    S.pasi_nul = pasi_max == nullptr;
    if (pasi_max) S.pasi = *pasi_max;
    S.opreste_nul = opreste == nullptr;
    // A stop answer is only recorded: the loop goes on asking, and the results are still written.
    for (int k = 0; k < S.intrebari_opreste && opreste; ++k)
        S.raspunsuri_opreste.push_back(opreste(ctx_opreste));
    for (const auto& a : S.raspuns)
        scrie(ctx_scrie, a.poz.data(), a.poz.size(), a.rest.data(), a.rest.size(), a.liber.data(),
              a.liber.size(), a.cheie.data(), a.cheie.size(), a.s);
    return S.stare;
}

// What the shape placement saw and what it answers.
struct ScenariuForme {
    std::vector<double> cadru, fixe, ocupat, piese, orientari, varfuri;
    std::vector<size_t> fixe_n, varfuri_n;
    size_t n_unghiuri = 0;
    int vertical = -1, automat = -1;
    double distanta = -1, arie_prag = -1, timp = -1;
    int64_t seed = -1;
    int intrebari_opreste = 0;
    std::vector<int> raspunsuri_opreste;

    std::vector<double> poz;
    std::vector<int64_t> rest;
    std::vector<double> cost_start{0, 0, 0, 0, 0, 0}, cost_final{0, 0, 0, 0, 0, 0};
    int64_t runde = 0;
    // Without a value the write callback gets a null pointer, not a zero.
    std::optional<double> prag;
    // 0 returns without writing; 2 or more hands over the same result again.
    int scrieri = 1;
    int stare = 0;
};
inline ScenariuForme F;

inline int forme_fals(const double* cadru, const double* fixe, const size_t* fixe_n, size_t n_fixe,
                      const double* ocupat, size_t n_ocupat, const double* piese, size_t n_piese,
                      size_t n_unghiuri, const double* orientari, const double* varfuri,
                      const size_t* varfuri_n, int vertical, double distanta, double arie_prag,
                      int automat, double timp, int64_t seed, kv_opreste opreste, void* ctx_opreste,
                      kv_scrie_forme scrie, void* ctx_scrie) {
    F.cadru.assign(cadru, cadru + 4);
    F.fixe_n.assign(fixe_n, fixe_n + n_fixe);
    // Outline sizes count points, two doubles each: sizes {4, 3} mean 14 doubles in `fixe`.
    size_t nf = 0;
    for (size_t k = 0; k < n_fixe; ++k)
        nf += fixe_n[k];
    F.fixe.assign(fixe, fixe + 2 * nf);
    F.ocupat.assign(ocupat, ocupat + 4 * n_ocupat);
    F.piese.assign(piese, piese + 4 * n_piese);
    F.n_unghiuri = n_unghiuri;
    // One orientation per piece and angle, each with four numbers and two vertex counts: 2 pieces
    // at 4 angles give 8 orientations, 32 doubles and 16 counts.
    const size_t no = n_piese * n_unghiuri;
    F.orientari.assign(orientari, orientari + 4 * no);
    F.varfuri_n.assign(varfuri_n, varfuri_n + 2 * no);
    size_t nv = 0;
    for (size_t k = 0; k < 2 * no; ++k)
        nv += varfuri_n[k];
    F.varfuri.assign(varfuri, varfuri + 2 * nv);
    F.vertical = vertical;
    F.distanta = distanta;
    F.arie_prag = arie_prag;
    F.automat = automat;
    F.timp = timp;
    F.seed = seed;
    for (int k = 0; k < F.intrebari_opreste && opreste; ++k)
        F.raspunsuri_opreste.push_back(opreste(ctx_opreste));
    for (int k = 0; k < F.scrieri; ++k)
        scrie(ctx_scrie, F.poz.data(), F.poz.size(), F.rest.data(), F.rest.size(),
              F.cost_start.data(), F.cost_start.size(), F.cost_final.data(), F.cost_final.size(),
              F.runde, F.prag ? &*F.prag : nullptr);
    return F.stare;
}

class PunteNativaFalsa : public ::testing::Test {
protected:
    void SetUp() override {
        S = Scenariu{};
        F = ScenariuForme{};
        tabel.drept_cauta = drept_fals;
        tabel.forme_aseaza = forme_fals;
        // The table is a fixture member, not a local, so its address stays valid until TearDown
        // puts the earlier one back.
        vechi = nest_rs::_inlocuieste_rutine(&tabel);
    }
    void TearDown() override { nest_rs::_inlocuieste_rutine(vechi); }

    nest_rs::Rutine tabel;
    const nest_rs::Rutine* vechi = nullptr;
};

} // namespace nativ_fals
