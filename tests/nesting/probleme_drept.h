#pragma once

// Random rectangle packing jobs for the property runs, and the byte form
// through which the fuzz harness reads them (its seeds are these jobs).

#include "nesting/nest_drept.h"

#include <QByteArray>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

namespace probleme_drept {

struct Piesa {
    double arie = 0;
    std::vector<nest_drept::Optiune> optiuni;
    bool operator==(const Piesa&) const = default;
};

// A job in the caller's axes, as the packer is handed it.
struct Date {
    bool vertical = false;
    nest_drept::Colturi bin;
    std::vector<nest_drept::Drept> ocupat;
    std::vector<Piesa> piese; // piece key = index
    bool operator==(const Date&) const = default;

    nest_drept::Problema problema() const {
        nest_drept::Optiuni opt;
        nest_drept::Arii arie;
        for (size_t i = 0; i < piese.size(); ++i) {
            opt.seteaza(static_cast<int>(i), piese[i].optiuni);
            arie.seteaza(static_cast<int>(i), piese[i].arie);
        }
        return nest_drept::Problema(bin, ocupat, opt, arie, vertical);
    }
};

// Sizes from 1 to 2000 mm, exact fits, pieces larger than the sheet,
// occupied zones and vertical jobs, all decided by the seed.
inline Date aleatoare(uint64_t seed) {
    std::mt19937_64 g(seed);
    const auto u = [&g](double a, double b) {
        return a + (b - a) * (static_cast<double>(g() >> 11) * 0x1.0p-53);
    };
    const auto n = [&g](int a, int b) { return a + static_cast<int>(g() % (b - a + 1)); };
    Date d;
    d.vertical = n(0, 9) < 3;
    const double x1 = std::round(u(-500, 500)), y1 = std::round(u(-500, 500));
    const double W = std::round(u(50, 3000)), H = std::round(u(50, 3000));
    d.bin = {x1, y1, x1 + W, y1 + H};
    for (int z = n(0, 9) < 4 ? n(1, 4) : 0; z > 0; --z)
        d.ocupat.push_back({x1 + u(-50, W), y1 + u(-50, H), u(1, W / 2), u(1, H / 2)});
    const int fel = n(0, 5);
    const int np = n(0, 40);
    for (int i = 0; i < np; ++i) {
        double w, h;
        if (fel == 0) {
            // Tiles of the sheet: an exact fit once every piece is in.
            w = W / 4;
            h = H / 5;
        } else if (fel == 1 && i % 7 == 0) {
            w = W + u(1, 500); // larger than the sheet
            h = u(1, 2000);
        } else if (fel == 2 && i % 5 == 0) {
            w = W; // exactly the sheet's width
            h = std::round(u(1, H / 3));
        } else {
            w = std::round(u(1, 2000) * 10) / 10;
            h = std::round(u(1, 2000) * 10) / 10;
            if (n(0, 1)) {
                w = std::min(w, W * u(0.05, 0.5));
                h = std::min(h, H * u(0.05, 0.5));
            }
        }
        Piesa p;
        p.arie = w * h * u(0.5, 1.0);
        p.optiuni.push_back({w, h, 0, false});
        if (n(0, 2)) p.optiuni.push_back({h, w, 90, false});
        if (n(0, 3) == 0) p.optiuni.push_back({h, w, 270, true});
        if (n(0, 30) == 0) p.optiuni.clear(); // a piece that never fits
        d.piese.push_back(p);
    }
    return d;
}

// --- the byte form ---

class Scriitor {
public:
    void octet(uint8_t b) { b_.append(static_cast<char>(b)); }
    void u16(uint16_t v) {
        octet(static_cast<uint8_t>(v & 0xff));
        octet(static_cast<uint8_t>(v >> 8));
    }
    void f64(double x) {
        uint64_t v;
        std::memcpy(&v, &x, 8);
        for (int k = 0; k < 8; ++k)
            octet(static_cast<uint8_t>(v >> (8 * k)));
    }
    const QByteArray& octeti() const { return b_; }

private:
    QByteArray b_;
};

// Reads past the end give zeros; numbers come out finite and within
// +-1e7 (areas 1e14), sizes and areas not negative, the sheet's corners in order.
class Cititor {
public:
    Cititor(const uint8_t* d, size_t n) : d_(d), n_(n) {}
    uint8_t octet() { return i_ < n_ ? d_[i_++] : (i_++, 0); }
    uint16_t u16() {
        const uint16_t a = octet();
        return static_cast<uint16_t>(a | (octet() << 8));
    }
    double f64(double cap = 1e7) {
        uint64_t v = 0;
        for (int k = 0; k < 8; ++k)
            v |= static_cast<uint64_t>(octet()) << (8 * k);
        double x;
        std::memcpy(&x, &v, 8);
        if (!std::isfinite(x)) return 0.0;
        return std::fabs(x) > cap ? std::fmod(x, cap) : x;
    }
    double marime(double cap = 1e7) { return std::fabs(f64(cap)); }

private:
    const uint8_t* d_;
    size_t n_, i_ = 0;
};

inline QByteArray codeaza(const Date& d) {
    Scriitor s;
    s.octet(d.vertical ? 1 : 0);
    s.octet(static_cast<uint8_t>(d.ocupat.size()));
    s.u16(static_cast<uint16_t>(d.piese.size()));
    for (double x : {d.bin.x1, d.bin.y1, d.bin.x2, d.bin.y2})
        s.f64(x);
    for (const auto& z : d.ocupat)
        for (double x : {z.x, z.y, z.w, z.h})
            s.f64(x);
    for (const auto& p : d.piese) {
        s.octet(static_cast<uint8_t>(p.optiuni.size()));
        s.f64(p.arie);
        for (const auto& o : p.optiuni) {
            s.f64(o.w);
            s.f64(o.h);
            s.f64(o.u);
            s.octet(o.rot ? 1 : 0);
        }
    }
    return s.octeti();
}

inline Date decodeaza(const uint8_t* b, size_t n) {
    Cititor c(b, n);
    Date d;
    d.vertical = c.octet() & 1;
    const int n_ocupat = c.octet() % 8;
    const int n_piese = std::min<int>(c.u16(), 300);
    d.bin.x1 = c.f64();
    d.bin.y1 = c.f64();
    d.bin.x2 = c.f64();
    d.bin.y2 = c.f64();
    if (d.bin.x2 < d.bin.x1) std::swap(d.bin.x1, d.bin.x2);
    if (d.bin.y2 < d.bin.y1) std::swap(d.bin.y1, d.bin.y2);
    for (int k = 0; k < n_ocupat; ++k) {
        nest_drept::Drept z;
        z.x = c.f64();
        z.y = c.f64();
        z.w = c.marime();
        z.h = c.marime();
        d.ocupat.push_back(z);
    }
    for (int i = 0; i < n_piese; ++i) {
        Piesa p;
        const int no = c.octet() % 6;
        p.arie = c.marime(1e14);
        for (int k = 0; k < no; ++k) {
            nest_drept::Optiune o;
            o.w = c.marime();
            o.h = c.marime();
            o.u = c.f64();
            o.rot = c.octet() & 1;
            p.optiuni.push_back(o);
        }
        d.piese.push_back(p);
    }
    return d;
}

} // namespace probleme_drept
