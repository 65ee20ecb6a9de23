#pragma once

// How long a window does not answer, the machine's load meanwhile, and two
// loads measured in turns.

#include <QFile>
#include <QObject>
#include <QTimer>
#include <algorithm>
#include <chrono>

namespace bench {

using Ceas = std::chrono::steady_clock;

inline double secunde(Ceas::time_point a, Ceas::time_point b) {
    return std::chrono::duration<double>(b - a).count();
}

// While it lives, a timer of its own notes each turn of the event loop:
// `cea_mai_lunga()` is the longest the window's events have waited,
// the wait still going on included.
class PauzaEvenimente {
public:
    PauzaEvenimente() {
        bataie_.setInterval(0);
        QObject::connect(&bataie_, &QTimer::timeout, [this] {
            const auto acum = Ceas::now();
            cel_mai_lung_ = std::max(cel_mai_lung_, secunde(ultima_, acum));
            ultima_ = acum;
        });
        bataie_.start();
        ultima_ = Ceas::now();
    }
    double cea_mai_lunga() const { return std::max(cel_mai_lung_, secunde(ultima_, Ceas::now())); }

private:
    QTimer bataie_;
    Ceas::time_point ultima_;
    double cel_mai_lung_ = 0;
};

// The machine's load, the one-minute average of /proc/loadavg; -1 without it.
inline double incarcare() {
    QFile f(QStringLiteral("/proc/loadavg"));
    if (!f.open(QIODevice::ReadOnly)) return -1;
    return f.readAll().split(' ').value(0).toDouble();
}

// `a` then `b`, or `b` then `a`, in turn: a load that comes and goes on the
// machine falls on both alike, and neither always finds the other's cache.
template <class A, class B> void pe_rand(bool& intai, A&& a, B&& b) {
    if (intai) {
        a();
        b();
    } else {
        b();
        a();
    }
    intai = !intai;
}

} // namespace bench
