// Open pieces joined end to end into chains, closed where their ends meet.

#include "operatii/operatii_intern.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace operatii {

using namespace intern;

Varfuri lipeste(const Varfuri& lant, const Varfuri& alt) {
    Varfuri rez(lant.begin(), lant.end() - 1);
    const Punct3& a = lant.back();
    const Punct3& b = alt.front();
    rez.push_back({(a.x + b.x) / 2, (a.y + b.y) / 2, b.b});
    rez.insert(rez.end(), alt.begin() + 1, alt.end());
    return rez;
}

namespace {

// The piece ends by grid cell, so that growing a chain tests only the ends
// near it. Cells are twice the tolerance wide: every end within the
// tolerance lies in the 3 x 3 cells around the chain's end. Ends that have
// no cell (too far out, or not finite) are tested every time.
class Capete {
public:
    Capete(const std::vector<Varfuri>& bucati, double toleranta)
        : latura_(std::max(2 * toleranta, 1e-9)) {
        for (std::size_t j = 0; j < bucati.size(); ++j) {
            if (bucati[j].empty()) continue;
            pune(bucati[j].front(), j);
            pune(bucati[j].back(), j);
        }
    }

    // Every piece with an end that may lie within the tolerance of p, in no
    // set order and possibly twice.
    template <typename F> void langa(Punct2 p, F&& f) const {
        for (std::size_t j : mereu_)
            f(j);
        const auto c = celula(p);
        if (!c) {
            for (const auto& [cheie, lista] : celule_)
                for (std::size_t j : lista)
                    f(j);
            return;
        }
        for (std::int64_t di = -1; di <= 1; ++di)
            for (std::int64_t dj = -1; dj <= 1; ++dj) {
                const auto it = celule_.find({c->first + di, c->second + dj});
                if (it != celule_.end())
                    for (std::size_t j : it->second)
                        f(j);
            }
    }

private:
    double latura_;
    struct Hash {
        std::size_t operator()(const std::pair<std::int64_t, std::int64_t>& c) const noexcept {
            return static_cast<std::size_t>(
                (static_cast<std::uint64_t>(c.first) * 0x9E3779B97F4A7C15ULL) ^
                static_cast<std::uint64_t>(c.second));
        }
    };
    std::unordered_map<std::pair<std::int64_t, std::int64_t>, std::vector<std::size_t>, Hash>
        celule_;
    std::vector<std::size_t> mereu_;

    std::optional<std::pair<std::int64_t, std::int64_t>> celula(Punct2 p) const {
        const double i = std::floor(p.x / latura_), j = std::floor(p.y / latura_);
        if (!(std::abs(i) < 1e15) || !(std::abs(j) < 1e15)) return std::nullopt;
        return std::pair{static_cast<std::int64_t>(i), static_cast<std::int64_t>(j)};
    }
    void pune(const Punct3& v, std::size_t j) {
        if (const auto c = celula({v.x, v.y}))
            celule_[*c].push_back(j);
        else
            mereu_.push_back(j);
    }
};

double distanta(const Punct3& a, const Punct3& b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

} // namespace

std::vector<Lant> uneste_lanturi(const std::vector<Varfuri>& bucati, double toleranta) {
    const std::size_t n = bucati.size();
    const Capete capete(bucati, toleranta);
    std::vector<char> ramase(n, 1);
    std::vector<std::size_t> candidati;
    std::vector<Lant> rez;
    for (std::size_t i = 0; i < n; ++i) {
        if (!ramase[i]) continue;
        ramase[i] = 0;
        Lant lant{{static_cast<int>(i)}, bucati[i], false};
        for (int trecere = 0; trecere < 2 && !lant.varfuri.empty(); ++trecere) {
            for (;;) {
                // Every remaining piece in order, its own direction before its
                // reversal; the nearest wins, the later one on equal distances.
                const Punct3& capat = lant.varfuri.back();
                candidati.clear();
                capete.langa({capat.x, capat.y}, [&](std::size_t j) {
                    if (ramase[j]) candidati.push_back(j);
                });
                std::sort(candidati.begin(), candidati.end());
                candidati.erase(std::unique(candidati.begin(), candidati.end()), candidati.end());
                std::size_t best = SIZE_MAX;
                bool inversat = false;
                double dmin = toleranta;
                for (std::size_t j : candidati) {
                    const Varfuri& b = bucati[j];
                    if (const double d = distanta(capat, b.front()); d <= dmin) {
                        best = j;
                        inversat = false;
                        dmin = d;
                    }
                    if (const double d = distanta(capat, b.back()); d <= dmin) {
                        best = j;
                        inversat = true;
                        dmin = d;
                    }
                }
                if (best == SIZE_MAX) break;
                ramase[best] = 0;
                lant.indici.push_back(static_cast<int>(best));
                lant.varfuri =
                    lipeste(lant.varfuri, inversat ? inverseaza(bucati[best]) : bucati[best]);
            }
            // The second pass grows the other end; reversed after it too, the
            // chain runs the way its first piece did.
            lant.varfuri = inverseaza(lant.varfuri);
        }
        Varfuri& v = lant.varfuri;
        if (v.size() > 2 && distanta(v.front(), v.back()) <= toleranta) {
            v.front() = {(v.front().x + v.back().x) / 2, (v.front().y + v.back().y) / 2,
                         v.front().b};
            v.pop_back();
            lant.inchis = true;
        }
        rez.push_back(std::move(lant));
    }
    return rez;
}

} // namespace operatii
