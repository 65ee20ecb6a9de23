#pragma once

// Waiting for the event loop in GoogleTest tests. Qt's QTRY_ macros report a
// failure only to QTest's own logger, which a GoogleTest program does not
// run: a condition that never came true would pass unnoticed. These wait the
// same way (events processed, 5 s at most) and then assert through GoogleTest.

#include <QDeadlineTimer>
#include <QTest>
#include <gtest/gtest.h>

#define ASTEAPTA_MS(expr, ms)                                                                      \
    do {                                                                                           \
        QDeadlineTimer termen_(ms);                                                                \
        while (!(expr) && !termen_.hasExpired())                                                   \
            QTest::qWait(10);                                                                      \
        ASSERT_TRUE(expr) << "still false after " << (ms) << " ms: " #expr;                       \
    } while (0)

#define ASTEAPTA(expr) ASTEAPTA_MS(expr, 5000)

#define ASTEAPTA_EGAL(a, b)                                                                        \
    do {                                                                                           \
        QDeadlineTimer termen_(5000);                                                              \
        while (!((a) == (b)) && !termen_.hasExpired())                                             \
            QTest::qWait(10);                                                                      \
        ASSERT_EQ(a, b);                                                                           \
    } while (0)
