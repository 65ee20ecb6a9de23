// Environment of every test program, set before any static object of the
// program or of Qt can read it.
#include <cstdlib>
#include <string>

#ifdef _WIN32
static int setenv(const char* k, const char* v, int) { return _putenv_s(k, v); }
#endif

namespace {

struct Mediu {
    Mediu() {
        const std::string acasa = QUILVANE_TEST_ACASA;
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        setenv("HOME", acasa.c_str(), 1);
        setenv("XDG_CONFIG_HOME", (acasa + "/config").c_str(), 1);
        setenv("XDG_DATA_HOME", (acasa + "/data").c_str(), 1);
        setenv("XDG_CACHE_HOME", (acasa + "/cache").c_str(), 1);
        setenv("XDG_RUNTIME_DIR", (acasa + "/run").c_str(), 1);
        setenv("QUILVANE_LIMBA", "en", 1);
        setenv("LC_ALL", "C.UTF-8", 1);
    }
};

const Mediu mediu;

} // namespace
