// Checks the translation tables against the texts the code looks up and
// against each other, printing one line per finding.
//
//   verifica_traduceri [--strict] [root]
//
// By default it fails (exit 1) only on tables that are not valid JSON and on
// placeholders dropped or invented by a translation; missing translations and
// foreign keys are listed. With --strict every finding fails. Exit 2: the
// reference table or a source file could not be read.

#include "baza/eroare.h"
#include "limbi/limbi.h"

#include <QDir>
#include <QFileInfo>
#include <QString>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace {

bool e_radacina(const QDir& d) {
    return QFileInfo(d.filePath(QStringLiteral("src/limbi/limbi.h"))).isFile() &&
           QFileInfo(d.filePath(QStringLiteral("limbi"))).isDir();
}

// The source tree above the tool's own build folder, else the one it was built from.
QString radacina(const char* argv0) {
    std::error_code ec;
    auto exe = std::filesystem::canonical("/proc/self/exe", ec);
    QString cale = ec ? QFileInfo(QString::fromLocal8Bit(argv0)).absoluteFilePath()
                      : QString::fromStdString(exe.string());
    QDir d = QFileInfo(cale).absoluteDir();
    do {
        if (e_radacina(d)) return d.absolutePath();
    } while (d.cdUp());
    return QStringLiteral(QUILVANE_SURSA);
}

bool grava(limbi::FelConstatare fel) {
    using F = limbi::FelConstatare;
    return fel == F::TabelInvalid || fel == F::AlteAcolade || fel == F::SursaAlteAcolade;
}

} // namespace

int main(int argc, char** argv) {
    bool strict = false;
    QString rad;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--strict") == 0)
            strict = true;
        else if (std::strcmp(argv[i], "--raport") == 0)
            strict = false;
        else
            rad = QString::fromLocal8Bit(argv[i]);
    }
    if (rad.isEmpty()) rad = radacina(argv[0]);
    const QDir d(rad);
    try {
        const auto gasite = limbi::constatari(d.filePath(QStringLiteral("limbi")),
                                              d.filePath(QStringLiteral("src")));
        int grave = 0;
        for (const auto& c : gasite) {
            std::printf("%s\n", c.linie.toUtf8().constData());
            if (strict || grava(c.fel)) ++grave;
        }
        std::fflush(stdout);
        std::fprintf(stderr, "verifica_traduceri: %zu finding(s), %d failing\n", gasite.size(),
                     grave);
        return grave ? 1 : 0;
    } catch (const Eroare& e) {
        std::fprintf(stderr, "verifica_traduceri: %s\n", e.what());
        return 2;
    }
}
