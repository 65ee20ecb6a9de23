#pragma once

// The canvas's per-shape tables as a refresh leaves them: order, style
// records, and each entry's signature, box and snap data.

#include "calcul/calcul.h"
#include "plansa/plansa.h"

#include <optional>
#include <tuple>
#include <utility>
#include <vector>

namespace ajutor {

struct TabeleVazute {
    QStringList ordine;
    std::vector<std::pair<QString, plansa::StilForma>> stil;
    std::vector<std::tuple<QString, std::optional<plansa::Semnatura>, std::optional<calcul::Cutie>,
                           bool, size_t, size_t>>
        intrari;
    size_t puncte = 0;
    bool operator==(const TabeleVazute&) const = default;
};

inline TabeleVazute vazute(plansa::Plansa& p) {
    TabeleVazute t;
    t.ordine = p._ordine_forme;
    for (const auto& [n, st] : p._stil_forme)
        t.stil.emplace_back(n, st);
    t.puncte = p._toate_punctele().size();
    for (const auto& [n, d] : p._prindere_forme)
        t.intrari.emplace_back(n, d->sig, d->cutie, d->complet, d->pts.size(), d->seg.size());
    return t;
}

} // namespace ajutor
