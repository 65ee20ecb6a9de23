// A form tool's profile read from a DXF file. Whatever the bytes: only an
// Eroare leaves the reading, the profile keeps its rules (first point on the
// axis, r never decreasing, no negative height, 4 decimals), the size
// refusal keeps every run short, and both drawings of a profile of two
// points or more are written or refused with an Eroare.

#include "cam/scule.h"
#include "comun.h"
#include "profil_scula/profil_scula.h"

#include <QDir>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <cmath>
#include <cstdint>

namespace {

bool rotunjit(double x) {
    return std::isfinite(x) &&
           std::abs(x * 1e4 - std::nearbyint(x * 1e4)) < 1e-6 * (1 + std::abs(x * 1e4));
}

// The sheet lays out text: it needs an application.
void aplicatie() {
    static int argc = 1;
    static char nume[] = "fuzz_profil_dxf";
    static char* argv[] = {nume, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication* a = new QGuiApplication(argc, argv);
    (void)a;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* date, size_t n) {
    aplicatie();
    const QByteArray b = intrare(date, n, 1 << 16);
    static QTemporaryDir dosar;
    const QString cale = dosar.filePath(QStringLiteral("fuzz.dxf"));
    {
        QFile f(cale);
        QV_CERE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(b);
    }
    std::vector<scule::PunctProfil> profil;
    try {
        profil = scule::profil_din_desen(profil_scula::linii_din_dxf(cale)).first;
    } catch (const Eroare&) {
        return 0;
    }
    for (size_t i = 0; i < profil.size(); ++i) {
        const auto [r, h] = profil[i];
        QV_CERE(rotunjit(r) && rotunjit(h) && h >= 0);
        QV_CERE(i > 0 ? r >= profil[i - 1].first : r == 0);
    }
    if (profil.size() < 2) return 0;
    scule::Scula s;
    s.tip = QStringLiteral("forma");
    s.nume = QStringLiteral("F\n1");
    s.pune_profil(profil);
    for (const char* ext : {"p.dxf", "p.pdf"}) {
        try {
            profil_scula::exporta(s, dosar.filePath(QString::fromLatin1(ext)));
        } catch (const Eroare&) {
        }
    }
    return 0;
}
