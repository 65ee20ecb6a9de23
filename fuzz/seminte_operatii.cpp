// Seeds of the shaping harness: the touching drawings of the touching tests
// in the harness's byte form (discs in holes, holes touching each other and
// the outline, chains of discs and circles, squares sharing a side or a
// corner), through every operation, at the origin and far away turned; and
// raw bytes.

#include <QByteArray>
#include <QDir>
#include <QFile>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

void scrie(const QString& cale, const QByteArray& b) {
    QFile f(cale);
    if (!f.open(QIODevice::WriteOnly) || f.write(b) != b.size())
        std::fprintf(stderr, "cannot write %s\n", qPrintable(cale));
}

// The harness's numbers: grid coordinates a quarter millimetre apart.
struct Cod {
    QByteArray b;
    void u(int v) { b.append(static_cast<char>(static_cast<uint8_t>(v))); }
    void c(double mm) { u(static_cast<int8_t>(std::lround(mm * 4))); }
    void m(double mm) { u(static_cast<int>(std::lround(mm * 4))); }
    void dreptunghi(double x, double y, double w, double h) {
        u(0);
        c(x);
        c(y);
        m(w);
        m(h);
        u(0);
    }
    void cerc(double x, double y, double r) {
        u(1);
        c(x);
        c(y);
        m(r);
    }
    // The disc from p through the point opposite the centre.
    void disc(double cx, double cy, double px, double py) {
        u(2);
        c(cx);
        c(cy);
        c(px);
        c(py);
    }
    // Vertices (x, y, bulge of 0 or 1): a count byte first, less `min`.
    void varfuri(const std::vector<std::array<double, 3>>& v, int min) {
        u(static_cast<int>(v.size()) - min);
        for (const auto& [x, y, bg] : v) {
            c(x);
            c(y);
            u(bg == 0 ? 0 : 255);
        }
    }
    void polilinie(const std::vector<std::array<double, 3>>& contur,
                   const std::vector<std::vector<std::array<double, 3>>>& gauri = {}) {
        u(3);
        varfuri(contur, 3);
        u(static_cast<int>(gauri.size()));
        for (const auto& g : gauri)
            varfuri(g, 2);
    }
};

using V = std::vector<std::array<double, 3>>;

V patrat(double x0, double y0, double x1, double y1) {
    return {{x0, y0, 0}, {x1, y0, 0}, {x1, y1, 0}, {x0, y1, 0}};
}

V disc_v(double cx, double cy, double px, double py) {
    return {{px, py, 1}, {2 * cx - px, 2 * cy - py, 1}};
}

struct Familie {
    const char* nume;
    int forme;
    void (*deseneaza)(Cod&);
};

const Familie FAMILII[] = {
    {"disc_in_gaura", 2,
     [](Cod& k) {
         k.polilinie(patrat(-10, -10, 10, 10), {disc_v(2, 0, 6, 0)});
         k.disc(0, 0, -2, 0);
     }},
    {"gauri_atinse", 2,
     [](Cod& k) {
         k.disc(15, 0, 18, 0);
         k.polilinie(patrat(-10, -8, 10, 8), {disc_v(-3, 0, 0, 0), disc_v(3, 0, 0, 0)});
     }},
    {"gaura_la_margine", 2,
     [](Cod& k) {
         k.disc(0, 0, 3, 0);
         k.polilinie({{0, 0, 0}, {20, 0, 0}, {20, 10, 0}, {20, 20, 0}, {0, 20, 0}},
                     {disc_v(15, 10, 20, 10)});
     }},
    {"lant_discuri", 5,
     [](Cod& k) {
         for (int i = 0; i < 5; ++i)
             k.disc(4 * i, 0, 4 * i - 2, 0);
     }},
    {"cercuri_atinse", 3,
     [](Cod& k) {
         k.cerc(0, 0, 5);
         k.cerc(10, 0, 5);
         k.cerc(3, 0, 2);
     }},
    {"patrate_latura_colt", 3,
     [](Cod& k) {
         k.dreptunghi(0, 0, 10, 10);
         k.dreptunghi(10, 0, 10, 10);
         k.dreptunghi(20, 10, 5, 5);
     }},
};

} // namespace

// seminte_trasee.cpp: n bytes of the generator seeded by `seed`.
QByteArray octeti(uint32_t seed, int n);

void seminte_operatii(const QString& dosar) {
    const QDir dir(dosar);
    dir.mkpath(QStringLiteral("."));
    constexpr int OPERATII = 9;
    for (const Familie& f : FAMILII)
        for (int op = 0; op < OPERATII; ++op)
            for (const bool departe : {false, true}) {
                Cod k;
                k.u(op);
                // Far away: 10^6 mm and turned by 75 degrees.
                k.u(departe ? 4 + 3 : 0);
                if (departe) k.u(53);
                // Half a millimetre, outside, round; inside mitred when far.
                k.u(departe ? 1 | 16 | 32 : 1);
                k.u(f.forme - 1);
                f.deseneaza(k);
                scrie(dir.filePath(QStringLiteral("%1_%2%3.bin")
                                       .arg(QString::fromLatin1(f.nume))
                                       .arg(op)
                                       .arg(departe ? QStringLiteral("_departe") : QString())),
                      k.b);
            }
    for (uint32_t s = 0; s < 40; ++s)
        scrie(dir.filePath(QStringLiteral("aleator_%1.bin").arg(s, 2, 10, QChar(u'0'))),
              octeti(s, 48));
}
