// A class mask to the rings of its pixel area, walked along the pixel edges
// in one pass instead of joining a box per row run.

#include "schimb/vectorizare_intern.h"

#include <algorithm>
#include <bit>
#include <numeric>
#include <unordered_map>

namespace vectorizare::intern {

namespace {

// Steps along the pixel edges: +x, +y, -x, -y. With a set pixel's edges run
// counter-clockwise (y up), the next direction is a left turn.
constexpr int DX[4] = {1, 0, -1, 0};
constexpr int DY[4] = {0, 1, 0, -1};

struct Rulaj {
    int s, e; // columns s ... e - 1
};

class Urmarire {
public:
    explicit Urmarire(const Masca& m)
        : m_(m), W_(m.w), H_(m.h), vizitat_(static_cast<size_t>(W_ + 1) * (H_ + 1), 0) {
        rulaje();
    }

    std::vector<Poligon> poligoane() {
        std::vector<Poligon> out;
        std::unordered_map<int, size_t> al_componentei;
        for (int y = 0; y < H_; ++y) {
            const uint8_t* r = rand(y);
            const uint8_t* sus = y > 0 ? rand(y - 1) : nullptr;
            for (int x = 0; x < W_; ++x) {
                if (!r[x] || (sus && sus[x]) || (vizitat_[varf(x, y)] & 1)) continue;
                for (Bucla& b : urmareste(x, y)) {
                    auto [it, nou] = al_componentei.try_emplace(componenta(b.px, b.py), out.size());
                    if (nou) out.emplace_back();
                    Poligon& p = out[it->second];
                    // Rings as the overlay gives them: exterior clockwise.
                    std::reverse(b.inel.begin() + 1, b.inel.end());
                    if (b.exterior)
                        p.ext = std::move(b.inel);
                    else
                        p.gauri.push_back(std::move(b.inel));
                }
            }
        }
        return out;
    }

private:
    struct Bucla {
        Inel inel;
        bool exterior;
        int px, py; // a pixel of the area the loop bounds
    };
    struct Pas {
        int x, y;
        int d; // the direction leaving the vertex
        bool sa;
    };

    const Masca& m_;
    int W_, H_;
    std::vector<uint8_t> vizitat_; // per vertex, the directions already left by
    std::vector<Rulaj> rulaje_;
    std::vector<size_t> inceput_; // the first run of each row, and the end
    std::vector<int> parinte_;

    const uint8_t* rand(int y) const { return &m_.v[static_cast<size_t>(y) * W_]; }
    bool e(int x, int y) const { return x >= 0 && y >= 0 && x < W_ && y < H_ && rand(y)[x]; }
    size_t varf(int x, int y) const { return static_cast<size_t>(y) * (W_ + 1) + x; }

    // The directions that leave vertex (x, y) along an edge with the set
    // pixel on its left.
    int iesiri(int x, int y) const {
        const bool a = e(x - 1, y - 1), b = e(x, y - 1), c = e(x - 1, y), d = e(x, y);
        return (d && !b ? 1 : 0) | (c && !d ? 2 : 0) | (a && !c ? 4 : 0) | (b && !a ? 8 : 0);
    }

    // The set pixel on the left of the edge leaving (x, y) in direction d.
    static std::pair<int, int> pixel(int x, int y, int d) {
        switch (d) {
        case 0:
            return {x, y};
        case 1:
            return {x - 1, y};
        case 2:
            return {x - 1, y - 1};
        default:
            return {x, y - 1};
        }
    }

    // The row runs joined into 4-connected components.
    void rulaje() {
        inceput_.push_back(0);
        for (int y = 0; y < H_; ++y) {
            const uint8_t* r = rand(y);
            for (int x = 0; x < W_;) {
                if (!r[x]) {
                    ++x;
                    continue;
                }
                const int s = x;
                while (x < W_ && r[x])
                    ++x;
                rulaje_.push_back({s, x});
            }
            inceput_.push_back(rulaje_.size());
        }
        parinte_.resize(rulaje_.size());
        std::iota(parinte_.begin(), parinte_.end(), 0);
        for (int y = 1; y < H_; ++y) {
            size_t i = inceput_[y - 1], j = inceput_[y];
            while (i < inceput_[y] && j < inceput_[y + 1]) {
                const Rulaj &a = rulaje_[i], &b = rulaje_[j];
                if (a.s < b.e && b.s < a.e) uneste(static_cast<int>(i), static_cast<int>(j));
                a.e < b.e ? ++i : ++j;
            }
        }
    }
    int radacina(int i) {
        while (parinte_[i] != i)
            i = parinte_[i] = parinte_[parinte_[i]];
        return i;
    }
    void uneste(int a, int b) {
        a = radacina(a);
        b = radacina(b);
        // The lower run stays the root: components keep their first run.
        if (a != b) parinte_[std::max(a, b)] = std::min(a, b);
    }
    int componenta(int x, int y) {
        const auto b = rulaje_.begin() + static_cast<std::ptrdiff_t>(inceput_[y]);
        const auto f = rulaje_.begin() + static_cast<std::ptrdiff_t>(inceput_[y + 1]);
        const auto it =
            std::upper_bound(b, f, x, [](int v, const Rulaj& r) { return v < r.s; }) - 1;
        return radacina(static_cast<int>(it - rulaje_.begin()));
    }

    // One closed walk from the +x edge at (x0, y0), cut into simple loops
    // wherever it passes a corner-touching vertex twice: the overlay's rings
    // never touch themselves.
    std::vector<Bucla> urmareste(int x0, int y0) {
        std::vector<Pas> pasi;
        int x = x0, y = y0, d = 0;
        bool sa = iesiri(x, y) == 5;
        do {
            vizitat_[varf(x, y)] |= static_cast<uint8_t>(1u << d);
            pasi.push_back({x, y, d, sa});
            x += DX[d];
            y += DY[d];
            const int ies = iesiri(x, y);
            // Two ways out where two set pixels touch at a corner only: keep to
            // the pixel the walk goes round.
            sa = ies == 5 || ies == 10;
            d = sa ? (d + 1) % 4 : std::countr_zero(static_cast<unsigned>(ies));
        } while (x != x0 || y != y0 || d != 0);

        std::vector<Bucla> bucle;
        std::vector<Pas> stiva;
        std::unordered_map<size_t, size_t> la;
        const size_t n = pasi.size();
        for (size_t k = 0; k < n; ++k) {
            const Pas& p = pasi[k];
            const int din = pasi[(k + n - 1) % n].d;
            // Every pixel step of a vertical side is a vertex; a horizontal
            // side is one edge.
            if (p.d == din && din % 2 == 0) continue;
            if (p.sa) {
                const size_t v = varf(p.x, p.y);
                if (const auto it = la.find(v); it != la.end()) {
                    const size_t i = it->second;
                    Bucla b = bucla(stiva.begin() + static_cast<std::ptrdiff_t>(i), stiva.end());
                    bucle.push_back(std::move(b));
                    for (size_t q = i + 1; q < stiva.size(); ++q)
                        if (stiva[q].sa) la.erase(varf(stiva[q].x, stiva[q].y));
                    stiva.resize(i + 1);
                    stiva[i].d = p.d;
                    continue;
                }
                la.emplace(v, stiva.size());
            }
            stiva.push_back(p);
        }
        bucle.push_back(bucla(stiva.begin(), stiva.end()));
        return bucle;
    }

    Bucla bucla(std::vector<Pas>::const_iterator b, std::vector<Pas>::const_iterator f) const {
        Bucla r;
        r.inel.reserve(static_cast<size_t>(f - b));
        for (auto it = b; it != f; ++it)
            r.inel.push_back({static_cast<double>(it->x), static_cast<double>(it->y)});
        r.exterior = arie_dubla(r.inel) > 0;
        std::tie(r.px, r.py) = pixel(b->x, b->y, b->d);
        return r;
    }
};

} // namespace

double arie_dubla(const Inel& inel) {
    double s = 0;
    const size_t n = inel.size();
    for (size_t i = 0, j = n - 1; i < n; j = i++)
        s += (inel[j].x - inel[i].x) * (inel[j].y + inel[i].y);
    return s;
}

double arie(const Poligon& p) {
    double a = std::abs(arie_dubla(p.ext));
    for (const Inel& g : p.gauri)
        a -= std::abs(arie_dubla(g));
    return a / 2;
}

std::vector<Poligon> contururi_masca(const Masca& m) {
    if (m.w < 1 || m.h < 1) return {};
    return Urmarire(m).poligoane();
}

} // namespace vectorizare::intern
