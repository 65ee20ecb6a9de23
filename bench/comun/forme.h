#pragma once

// Shape builders of the benchmark drawings.

#include "model/model.h"

#include <memory>
#include <utility>
#include <vector>

namespace bench {

// A shape of kind `tip` with its fields; a point list makes it closed.
inline model::FormaPtr forma(const QString& nume, const QString& tip,
                             std::vector<std::pair<QString, QString>> campuri,
                             PuncteText puncte = {}) {
    model::DateForma d;
    d.nume = nume;
    d.tip = tip;
    for (const auto& [k, v] : campuri)
        d.campuri.seteaza(k, v);
    d.puncte = std::move(puncte);
    d.inchisa = !d.puncte.isEmpty();
    return std::make_shared<model::Forma>(std::move(d));
}

inline QString nr(double v) {
    return QString::number(v);
}

} // namespace bench
