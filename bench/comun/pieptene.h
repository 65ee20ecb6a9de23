#pragma once

// The comb of 5,002 vertices that a finely flattened outline makes: 1,000
// teeth 2 mm wide and 9 mm deep on a 6 m bar, each tip's corner given
// twice; the load of the long-outline benchmarks.

#include "baza/tipuri.h"

#include <vector>

namespace bench {

inline std::vector<Punct2> pieptene_lung() {
    std::vector<Punct2> p{{0, 0}, {6000, 0}};
    for (int k = 1000; k-- > 0;) {
        p.push_back({6.0 * k + 4, 10});
        p.push_back({6.0 * k + 4, 10});
        p.push_back({6.0 * k + 2, 10});
        p.push_back({6.0 * k + 2, 1});
        p.push_back({6.0 * k, 1});
    }
    return p;
}

} // namespace bench
