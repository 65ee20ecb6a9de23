// The whole start-up in a process of its own (no application object made
// before it): an error that escapes a start-up step reaches the crash hook,
// with its box since the application object exists, and the exit code says so.

#include "app/app.h"
#include "baza/eroare.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(Pornire, OEroareLaPornireAjungeInJurnalSiCodulDeIesireONumeste) {
    QTemporaryDir dir;
    qputenv("LOCALAPPDATA", dir.path().toUtf8());
    QString cutie;
    app::cutie_eroare = [&](const QString& titlu, const QString& text) {
        cutie = titlu + "|" + text;
    };
    // The clock is read right after the application object is made.
    app::ceas = []() -> double { throw Eroare(QStringLiteral("no clock")); };
    int argc = 1;
    char nume[] = "quilvane";
    char* argv[] = {nume, nullptr};
    EXPECT_EQ(app::main(argc, argv), 1);
    EXPECT_TRUE(cutie.startsWith("Quilvane - error|"));
    EXPECT_TRUE(cutie.endsWith("Eroare: no clock\n"));
    QFile f(QDir(dir.path()).filePath("Halvorin/Quilvane/quilvane_erori.log"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().endsWith("Eroare: no clock\n\n"));
}
