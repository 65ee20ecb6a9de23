#include "model/oprire_citire.h"

namespace model {

namespace {

thread_local PazaCitire* paza = nullptr;
thread_local uint32_t pasi = 0;

} // namespace

PazaCitire::PazaCitire(std::function<bool()> continua)
    : continua_(std::move(continua)), inainte_(paza) {
    paza = this;
}

PazaCitire::~PazaCitire() {
    paza = inainte_;
}

void pas_citire() {
    // A reader's steps take micro- to milliseconds: one ask in 256 is seen
    // within a few milliseconds, and costs the read nothing.
    constexpr uint32_t RAR = 256;
    if (!paza || ++pasi % RAR != 0) return;
    if (paza->continua_ && !paza->continua_()) throw CitireOprita{};
}

} // namespace model
