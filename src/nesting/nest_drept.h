#pragma once

// The rectangle packer: every piece is an axis-parallel box, packed into the
// maximal free rectangles of one sheet zone under five placement rules and
// improved by a timed ruin-and-recreate annealing search. Its cost key and
// scalar also judge the layouts of the free-form engine.

#include "baza/dict.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <unordered_map>
#include <utility>
#include <vector>

namespace nest_drept {

// Tolerance of every comparison between free rectangles and boxes.
inline constexpr double EPS = 1e-06;

enum class Euristica : uint8_t { bl, cp, bssf, baf, blsf };
// The placement rules, in the order the search tries them.
inline constexpr std::array<Euristica, 5> EURISTICI = {
    Euristica::bl, Euristica::cp, Euristica::bssf, Euristica::baf, Euristica::blsf};
const char* nume(Euristica e);

// Box form: lower-left corner and size.
struct Drept {
    double x = 0, y = 0, w = 0, h = 0;
    bool operator==(const Drept&) const = default;
};

// Corner form, used only for the sheet zone.
struct Colturi {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    bool operator==(const Colturi&) const = default;
};

// One orientation of a piece: its box size, its angle (carried, never read)
// and whether the angle is one of the extra rotations.
struct Optiune {
    double w = 0, h = 0, u = 0;
    bool rot = false;
    bool operator==(const Optiune&) const = default;
};

// Where a piece went: its box and the option it took.
struct Pozitie {
    double x = 0, y = 0, w = 0, h = 0, u = 0;
    bool rot = false;
    bool operator==(const Pozitie&) const = default;
};

// Six numbers compared lexicographically, smaller being better.
using Cheie = std::array<double, 6>;

using Optiuni = DictOrdonat<int, std::vector<Optiune>>;
using Arii = DictOrdonat<int, double>;
using Pozitii = DictOrdonat<int, Pozitie>;

// One layout; a value that nothing changes once made.
struct Asezare {
    Asezare(Pozitii poz_, std::vector<int> rest_, std::vector<Drept> liber_,
            std::pair<Cheie, double> cost_s)
        : poz(std::move(poz_)), rest(std::move(rest_)), liber(std::move(liber_)),
          cost(cost_s.first), s(cost_s.second) {}

    Pozitii poz;
    std::vector<int> rest;
    std::vector<Drept> liber;
    Cheie cost;
    double s;
};
using AsezareP = std::shared_ptr<const Asezare>;

// A packing job, in its own axes: with `vertical` the caller's x and y are
// exchanged once here and exchanged back only by `rezultat`.
class Problema {
public:
    Problema(Colturi bin, std::vector<Drept> ocupat, Optiuni optiuni, Arii arie,
             bool vertical = false);

    // The layout's positions in the caller's axes, as a new map.
    Pozitii rezultat(const Asezare& asezare) const;

    // The options and area of piece `i`; an Eroare when the job has none.
    const std::vector<Optiune>& optiuni_de(int i) const;
    double arie_de(int i) const;

    bool vertical;
    Colturi bin;
    std::vector<Drept> ocupat;
    Optiuni optiuni;
    Arii arie;
    std::vector<Drept> liber0;
};

// --- free rectangles, contact and location ---

// The maximal free rectangles left when `r` becomes occupied.
std::vector<Drept> _imparte(const std::vector<Drept>& liber, const Drept& r);
// The same into `rez`, reusing its storage; `rez` must not be `liber`.
void _imparte_in(const std::vector<Drept>& liber, const Drept& r, std::vector<Drept>& rez);

// The key edges are filed under: three decimals, ties to even, never -0.
double _k(double v);

// Sides of the sheet and of the placed boxes, filed by rounded coordinate.
class _Muchii {
public:
    explicit _Muchii(const Colturi& bin, const Pozitii* poz = nullptr);
    void adauga(double x, double y, double w, double h);
    // Total length along which the candidate's sides run on stored edges.
    double contact(double x, double y, double w, double h) const;

    using Intervale = std::vector<std::pair<double, double>>;
    std::unordered_map<double, Intervale> v, o;
};

struct Loc {
    std::array<double, 4> s; // (rot, the rule's key...), unused places 0
    double x, y, w, h, u;
    bool rot;
};

// The best place of piece `i` among the free rectangles, or nothing.
std::optional<Loc> _loc(const Problema& pb, int i, const std::vector<Drept>& liber,
                        const _Muchii* muchii, Euristica eur);

// One greedy pass over `ordine`, from `poz` and `liber` when given (both or
// neither), else from the empty sheet.
AsezareP aseaza(const Problema& pb, const std::vector<int>& ordine, Euristica eur,
                const Pozitii* poz = nullptr, const std::vector<Drept>* liber = nullptr);

// --- cost ---

std::pair<Cheie, double> cost(const Problema& pb, const Pozitii& poz, const std::vector<int>& rest,
                              const std::vector<Drept>& liber);
Cheie cheie_cost(double arie_rest, double n_rest, double rotite, double folosit, double latime,
                 double liber_mare);
double scalar(const Cheie& c, double latime_zona);
double folosit(const Cheie& c);
double liber_mare(const Colturi& bin, const std::vector<Drept>& dreptunghiuri);

// --- random draws and the clock, shared with the free-form search ---

// Every draw is written out over the 64-bit Mersenne twister, so a seed gives
// the same stream with every standard library.
class Aleator {
public:
    explicit Aleator(int64_t seed) : g_(static_cast<uint64_t>(seed)) {}

    // Uniform in [0, 1): the top 53 bits.
    double real() { return static_cast<double>(g_() >> 11) * 0x1.0p-53; }
    // Uniform in [a, b], by rejection; a == b draws nothing.
    int64_t intreg(int64_t a, int64_t b);
    template <typename T> const T& alege(const std::vector<T>& v) {
        return v[static_cast<size_t>(intreg(0, static_cast<int64_t>(v.size()) - 1))];
    }
    // `m` distinct elements, in the order drawn.
    template <typename T> std::vector<T> esantion(const std::vector<T>& v, size_t m) {
        std::vector<T> bazin = v, r;
        m = std::min(m, bazin.size());
        r.reserve(m);
        for (size_t i = 0; i < m; ++i) {
            const auto j = static_cast<size_t>(
                intreg(static_cast<int64_t>(i), static_cast<int64_t>(bazin.size()) - 1));
            std::swap(bazin[i], bazin[j]);
            r.push_back(bazin[i]);
        }
        return r;
    }
    // Fisher-Yates.
    template <typename T> void amesteca(std::vector<T>& v) {
        for (size_t i = v.size(); i > 1; --i) {
            const auto j = static_cast<size_t>(intreg(0, static_cast<int64_t>(i) - 1));
            std::swap(v[i - 1], v[j]);
        }
    }

private:
    std::mt19937_64 g_;
};

// The current time in seconds; searches take it as a parameter.
using Ceas = std::function<double()>;
double ceas_real();

// --- orders, moves and the search ---

std::vector<std::vector<int>> ordini_clasice(const Problema& pb);

std::vector<int> _vecine(const Asezare& asez, Aleator& rnd, size_t k);
std::vector<int> _langa_liber(const Asezare& asez, Aleator& rnd, size_t k);
AsezareP scoate_si_pune(const Problema& pb, const Asezare& asez, Aleator& rnd);

// The best layout found in `timp` seconds and the first one made;
// `la_best` hears of every layout that becomes the best, as it does.
std::pair<AsezareP, AsezareP> cauta(const Problema& pb, double timp, int64_t seed = 0,
                                    const std::function<bool()>& opreste = {},
                                    const Ceas& ceas = ceas_real,
                                    const std::function<void(const AsezareP&)>& la_best = {});

} // namespace nest_drept
