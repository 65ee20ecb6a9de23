#pragma once

// What the harnesses share: a violated property stops the run at once, so
// libFuzzer and the replay report the input that broke it.

#include <QByteArray>
#include <cstdio>
#include <cstdlib>

#define QV_CERE(cond)                                                                              \
    do {                                                                                           \
        if (!(cond)) {                                                                             \
            std::fprintf(stderr, "%s:%d: property broken: %s\n", __FILE__, __LINE__, #cond);       \
            std::abort();                                                                          \
        }                                                                                          \
    } while (0)

// A fuzz input larger than this is cut: the properties do not depend on size
// and the time of one run stays bounded.
inline QByteArray intrare(const uint8_t* date, size_t n, size_t max) {
    return QByteArray(reinterpret_cast<const char*>(date),
                      static_cast<qsizetype>(n < max ? n : max));
}
