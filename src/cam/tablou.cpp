/*
 * Overwrites a grid's heights in one block copy, once the shape is known to match, and otherwise
 * throws with both sizes in the message.
 */
#include "cam/tablou.h"

#include "limbi/limbi.h"
#include "operatii/operatii.h"

namespace simulare {

void Tablou::pune(const float* date, std::ptrdiff_t randuri, std::ptrdiff_t coloane) {
    // A null source is accepted only for a grid without cells, where nothing is copied.
    if (randuri != ny_ || coloane != nx_ || (date == nullptr && !z_.empty()))
        throw operatii::EroareArgument(
            limbi::tr("The heights do not fit the grid: {r} × {c} cells instead of {ny} × {nx}.",
                      {{"r", static_cast<long long>(randuri)},
                       {"c", static_cast<long long>(coloane)},
                       {"ny", ny_},
                       {"nx", nx_}}));
    // A grid copied into itself stays as it is.
    if (!z_.empty() && date != z_.data()) std::memmove(z_.data(), date, z_.size() * sizeof(float));
}

} // namespace simulare
