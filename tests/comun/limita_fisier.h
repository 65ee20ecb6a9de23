#pragma once

// A write that fails whoever runs the test, root included: while the object
// lives, no file of the process may grow beyond `octeti` bytes.

#include <csignal>
#include <sys/resource.h>

class LimitaFisier {
public:
    explicit LimitaFisier(rlim_t octeti) {
        semnal_ = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &vechi_);
        const rlimit r{octeti, vechi_.rlim_max};
        setrlimit(RLIMIT_FSIZE, &r);
    }
    ~LimitaFisier() {
        setrlimit(RLIMIT_FSIZE, &vechi_);
        std::signal(SIGXFSZ, semnal_);
    }
    LimitaFisier(const LimitaFisier&) = delete;
    LimitaFisier& operator=(const LimitaFisier&) = delete;

private:
    rlimit vechi_{};
    void (*semnal_)(int) = nullptr;
};
