// Mesa unloads its GL driver when the display closes, after the tests and
// before LeakSanitizer looks: the driver's own caches then read as leaks of
// an unknown module. Pinning every loaded driver keeps them reachable and
// leaves the program's own leaks reported.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <link.h>

#include <cstring>

namespace {

int pastreaza(dl_phdr_info* info, size_t, void*) {
    if (info->dlpi_name && std::strstr(info->dlpi_name, "/dri/")) {
        // RTLD_NOLOAD loads nothing new; RTLD_NODELETE marks it never unloaded.
        dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
    }
    return 0;
}

class DriverPastrat : public ::testing::Environment {
public:
    void TearDown() override { dl_iterate_phdr(pastreaza, nullptr); }
};

const auto* const pastrat = ::testing::AddGlobalTestEnvironment(new DriverPastrat);

} // namespace
