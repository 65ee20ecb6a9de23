#pragma once

// Work run on several threads at once, for the tests of what readers share.

#include <thread>
#include <vector>

namespace ajutor {

// `f(k, &gresite[k])` for each k < n, all on threads of their own at once:
// each thread's count of faults.
template <class F> std::vector<int> gresite_pe_fire(unsigned n, F f) {
    std::vector<int> gresite(n, 0);
    std::vector<std::thread> fire;
    for (unsigned k = 0; k < n; ++k)
        fire.emplace_back(f, k, &gresite[k]);
    for (std::thread& t : fire)
        t.join();
    return gresite;
}

} // namespace ajutor
