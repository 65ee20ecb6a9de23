#pragma once

// The most memory the allocator itself reports in use while a piece of work
// runs, watched from a thread of its own: a figure nothing inside the work
// keeps or can get wrong. Under AddressSanitizer the allocator is not glibc's
// and reports nothing (`masurabil` is false).

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <malloc.h>
#include <thread>

namespace varf_alocat {

inline constexpr bool masurabil =
#if defined(__SANITIZE_ADDRESS__)
    false;
#else
    true;
#endif

// Bytes in use: small blocks from the heap and large ones mapped apart.
inline size_t in_uz() {
    const struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd;
}

// Bytes in use once what is being freed has gone: a replaced pass is freed
// on a thread of its own, and a drop under way while `f` runs would hide
// what `f` takes.
inline size_t asezat() {
    using namespace std::chrono_literals;
    malloc_trim(0);
    size_t acum = in_uz();
    for (int i = 0; i < 250; ++i) {
        std::this_thread::sleep_for(20ms);
        malloc_trim(0);
        const size_t dupa = in_uz();
        const bool scade = dupa + (size_t{1} << 20) < acum;
        acum = dupa;
        if (!scade) break;
    }
    return acum;
}

// The peak in use while `f` runs, less what was in use before it.
template <typename F> size_t peste(F&& f) {
    const size_t inainte = asezat();
    std::atomic<bool> gata{false};
    std::atomic<size_t> varf{inainte};
    std::thread paznic([&] {
        while (!gata.load(std::memory_order_relaxed)) {
            varf.store(std::max(varf.load(std::memory_order_relaxed), in_uz()),
                       std::memory_order_relaxed);
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    });
    struct Opreste {
        std::atomic<bool>& gata;
        std::thread& t;
        ~Opreste() {
            gata = true;
            t.join();
        }
    } opreste{gata, paznic};
    f();
    varf.store(std::max(varf.load(), in_uz()));
    return varf.load() > inainte ? varf.load() - inainte : 0;
}

} // namespace varf_alocat
