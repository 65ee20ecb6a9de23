#include <QApplication>
#include <cstdlib>
#include <gtest/gtest.h>

// The X server's platform: on the offscreen one a shown GL widget crashes.
int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
