// Open pieces of one layer whose ends fall into the same 0.01 mm cell are
// chained, and a chain that comes back to its start is closed.

#include "schimb/dxf_io.h"

#include <QHash>
#include <cmath>
#include <unordered_map>

namespace dxf_io {

namespace {

using Cheie = std::pair<double, double>;

struct HashCheie {
    size_t operator()(const Cheie& k) const {
        return std::hash<double>{}(k.first) * 1000003u ^ std::hash<double>{}(k.second);
    }
};

bool inchis(const geometrie::Varfuri& vf) {
    return vf.size() >= 3 && _cheie(vf.front()) == _cheie(vf.back());
}

// Appends `b` (already turned to start where the chain ends) to the chain.
void adauga(geometrie::Varfuri& lant, const geometrie::Varfuri& b) {
    lant.back().b = b.front().b;
    lant.insert(lant.end(), b.begin() + 1, b.end());
}

} // namespace

std::pair<double, double> _cheie(const Punct3& p) {
    // Rounded quotients stay doubles: a huge coordinate has no integer.
    // + 0.0 makes -0 and 0 one key.
    return {std::nearbyint(p.x / LIPIRE) + 0.0, std::nearbyint(p.y / LIPIRE) + 0.0};
}

geometrie::Varfuri _intoarce(const geometrie::Varfuri& vf) {
    const size_t n = vf.size();
    geometrie::Varfuri r(n);
    for (size_t k = 0; k < n; ++k) {
        const Punct3& v = vf[n - 1 - k];
        double b;
        if (geometrie::e_control(v.b))
            b = v.b;
        else if (k == n - 1)
            b = 0.0;
        else {
            const double prec = vf[n - 2 - k].b;
            b = geometrie::e_control(prec) ? 0.0 : -prec;
        }
        r[k] = {v.x, v.y, b};
    }
    return r;
}

std::vector<Bucata> _uneste(const std::vector<Bucata>& bucati) {
    std::vector<Bucata> rez;
    // Open pieces per layer, layers in the order of their first open piece.
    QHash<QString, size_t> index_layer;
    std::vector<std::pair<QString, std::vector<const Bucata*>>> piscine;
    for (const Bucata& b : bucati) {
        if (b.vf.size() < 2) continue;
        if (b.inchisa) {
            rez.push_back({b.layer, b.vf, true});
            continue;
        }
        if (b.vf.size() > 2) {
            const Punct3 &a = b.vf.front(), &z = b.vf.back();
            if (std::hypot(z.x - a.x, z.y - a.y) < LIPIRE) {
                rez.push_back({b.layer, geometrie::Varfuri(b.vf.begin(), b.vf.end() - 1), true});
                continue;
            }
        }
        auto it = index_layer.constFind(b.layer);
        if (it == index_layer.cend()) {
            it = index_layer.insert(b.layer, piscine.size());
            piscine.push_back({b.layer, {}});
        }
        piscine[*it].second.push_back(&b);
    }
    for (const auto& [layer, piscina] : piscine) {
        // End key -> pool numbers, ascending; a piece with both ends there twice.
        std::unordered_map<Cheie, std::vector<size_t>, HashCheie> la;
        la.reserve(piscina.size() * 2);
        for (size_t i = 0; i < piscina.size(); ++i) {
            la[_cheie(piscina[i]->vf.front())].push_back(i);
            la[_cheie(piscina[i]->vf.back())].push_back(i);
        }
        std::vector<char> folosit(piscina.size(), 0);
        // Per key, the first entry that may still be unused.
        std::unordered_map<Cheie, size_t, HashCheie> de_la;
        auto urmatorul = [&](const Cheie& k) -> std::optional<size_t> {
            const auto it = la.find(k);
            if (it == la.end()) return std::nullopt;
            size_t& j = de_la[k];
            while (j < it->second.size() && folosit[it->second[j]])
                ++j;
            if (j == it->second.size()) return std::nullopt;
            return it->second[j];
        };
        for (size_t s = 0; s < piscina.size(); ++s) {
            if (folosit[s]) continue;
            folosit[s] = 1;
            geometrie::Varfuri lant = piscina[s]->vf;
            bool intors = false;
            for (int faza = 0; faza < 2; ++faza) {
                while (!inchis(lant)) {
                    const Cheie capat = _cheie(lant.back());
                    const std::optional<size_t> i = urmatorul(capat);
                    if (!i) break;
                    folosit[*i] = 1;
                    const geometrie::Varfuri& b = piscina[*i]->vf;
                    if (_cheie(b.front()) != capat)
                        adauga(lant, _intoarce(b));
                    else
                        adauga(lant, b);
                }
                if (faza == 0) {
                    if (_cheie(lant.front()) == _cheie(lant.back())) break;
                    lant = _intoarce(lant);
                    intors = true;
                }
            }
            if (intors) lant = _intoarce(lant);
            const bool e_inchis = lant.size() > 2 && _cheie(lant.front()) == _cheie(lant.back());
            if (e_inchis) lant.pop_back();
            rez.push_back({layer, std::move(lant), e_inchis});
        }
    }
    return rez;
}

} // namespace dxf_io
