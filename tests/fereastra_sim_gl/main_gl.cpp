#include <QApplication>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <link.h>

namespace {

// Mesa's software driver keeps a little memory for the whole process and is
// unloaded at exit, after which the leak checker cannot name it: held loaded,
// its allocations carry its name and scripts/lsan.supp leaves them out.
void tine_driverele_gl() {
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            if (info->dlpi_name && std::strstr(info->dlpi_name, "/dri/"))
                dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            return 0;
        },
        nullptr);
}

} // namespace

// The X server's platform: on the offscreen one a shown GL widget crashes.
int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    const int r = RUN_ALL_TESTS();
    tine_driverele_gl();
    return r;
}
