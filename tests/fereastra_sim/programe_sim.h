#pragma once

// Machine programs the simulation's tests and benchmarks share.

#include <QLatin1String>
#include <QString>

namespace sim_test {

// X328000 typed for X328.000: a cut 328 m long, then runs back and out
// again, `n` runs in all.
inline QString program_greseala(int n) {
    QString t = QStringLiteral("G21 G90\nT1 M06\nG1 Z-3 F600\n");
    for (int i = 0; i < n; ++i)
        t += i % 2 ? QStringLiteral("G1 X0\n") : QStringLiteral("G1 X328000\n");
    return t;
}

// A 2440 × 1220 mm sheet: 8 × 4 squares of 280 mm cut out 19 mm deep in two
// passes, then the sheet's own outline; with `buzunare`, each square first
// pocketed 6 mm deep 20 mm inside its edge, rows 3 mm apart.
inline QString program_foaie(bool buzunare = false) {
    QString t = QStringLiteral("G21 G90\nT1 M06\nM03 S18000\n(Parts)\n");
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 8; ++i) {
            const int x = 10 + i * 303, y = 10 + j * 303;
            if (buzunare) {
                t += QStringLiteral("G0 X%1 Y%2 Z5\nG1 Z-6 F3000\n").arg(x + 20).arg(y + 20);
                for (int r = 0; 3 * r <= 240; ++r)
                    t += QStringLiteral("G1 X%1 Y%2\nG1 Y%3\n")
                             .arg(r % 2 ? x + 20 : x + 260)
                             .arg(y + 20 + 3 * r)
                             .arg(y + 20 + 3 * (r + 1));
                t += QStringLiteral("G0 Z5\n");
            }
            t += QStringLiteral("G0 X%1 Y%2 Z5\n").arg(x).arg(y);
            for (const char* z : {"-9.5", "-19"})
                t += QStringLiteral("G1 Z%1 F3000\nG1 X%2\nG1 Y%3\nG1 X%4\nG1 Y%5\n")
                         .arg(QLatin1String(z))
                         .arg(x + 280)
                         .arg(y + 280)
                         .arg(x)
                         .arg(y);
            t += QStringLiteral("G0 Z5\n");
        }
    return t + QStringLiteral("G0 X0 Y0\nG1 Z-19\nG1 X2440\nG1 Y1220\nG1 X0\nG1 Y0\nG0 Z5\nM30\n");
}

} // namespace sim_test
