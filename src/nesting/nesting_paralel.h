#pragma once

// Inside the placer: work shared out to the worker threads. Each thread has
// its own GEOS context; the work reads no geometry another thread owns.

#include <cstddef>
#include <functional>

namespace nesting {

// Runs corp(k) for every k below n, on the shared threads when placers may
// use them and there is more than one item; the failure of the lowest k is
// raised once all have finished, as a loop in order would raise it.
void pe_fire(std::size_t n, const std::function<void(std::size_t)>& corp);

} // namespace nesting
