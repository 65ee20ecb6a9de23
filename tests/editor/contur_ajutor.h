#pragma once

// Outlines of a pass compared as point sets, so that a transform that starts
// an outline at another vertex or runs it the other way still compares equal.

#include "editor/editor.h"
#include "transformari/transformari.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace ajutor {

using Contururi = std::vector<geometrie::Contur>;

// The first `cate` outlines of a shape of the current pass, mapped by `m`.
inline Contururi contururi(const editor::Editor& ed, const QString& nume,
                           const transformari::Matrice& m = transformari::IDENTITATE,
                           size_t cate = std::numeric_limits<size_t>::max()) {
    Contururi r = ed.calc->contururi(*ed.doc->forma(nume));
    if (r.size() > cate) r.resize(cate);
    for (auto& c : r)
        for (auto& p : c.puncte) {
            const auto [x, y] = transformari::aplica(m, p.x, p.y);
            p = {x, y};
        }
    return r;
}

// The farthest any point of one list lies from the nearest point of the other.
inline double abatere(const geometrie::Puncte& a, const geometrie::Puncte& b) {
    auto intr_o_parte = [](const geometrie::Puncte& x, const geometrie::Puncte& y) {
        double r = 0;
        for (const auto& p : x) {
            double d = std::numeric_limits<double>::infinity();
            for (const auto& q : y)
                d = std::min(d, std::hypot(p.x - q.x, p.y - q.y));
            r = std::max(r, d);
        }
        return r;
    };
    return std::max(intr_o_parte(a, b), intr_o_parte(b, a));
}

// The largest distance between paired outlines: each outline of `a` with the
// nearest one of `b` that is closed or open alike; infinite when the counts differ.
inline double abatere(const Contururi& a, const Contururi& b) {
    if (a.size() != b.size()) return std::numeric_limits<double>::infinity();
    double r = 0;
    for (const auto& c : a) {
        double d = std::numeric_limits<double>::infinity();
        for (const auto& k : b)
            if (k.inchisa == c.inchisa) d = std::min(d, abatere(c.puncte, k.puncte));
        r = std::max(r, d);
    }
    return r;
}

} // namespace ajutor
