#pragma once

// Helpers shared by the canvas's source files.

#include "plansa/plansa.h"

#include <atomic>

namespace plansa::intern {

// A serial number no entry has had before.
inline uint64_t serie_noua() {
    static std::atomic<uint64_t> ultima{0};
    return ++ultima;
}

// A complete entry from the snap data of a shape.
inline IntrarePtr intrare_completa(std::optional<Semnatura> sig, DatePrindere date,
                                   std::optional<calcul::Cutie> cutie) {
    auto e = std::make_shared<IntrarePrindere>();
    e->sig = std::move(sig);
    e->complet = true;
    e->pts = std::move(date.pts);
    e->cercuri = std::move(date.cercuri);
    e->seg = std::move(date.seg);
    e->cutie = cutie;
    e->serie = serie_noua();
    return e;
}

} // namespace plansa::intern
