#pragma once

// What the rectangle packer and the nesting job's rectangle road share.

#include "baza/numere.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace nest_drept::intern {

inline double rot1(double x) {
    return numere::rotunjeste(x, 1);
}

// Stable sort of `v` by a number per element, ascending.
template <typename F> void sorteaza_dupa(std::vector<int>& v, F&& masura) {
    std::vector<std::pair<double, int>> chei;
    chei.reserve(v.size());
    for (int i : v)
        chei.emplace_back(masura(i), i);
    std::stable_sort(chei.begin(), chei.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (size_t k = 0; k < v.size(); ++k)
        v[k] = chei[k].second;
}

} // namespace nest_drept::intern
