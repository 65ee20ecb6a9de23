// The whole start-up in a process of its own (no application object made
// before it): an error that escapes a start-up step reaches the crash hook,
// with its box since the application object exists, and the exit code says so.

#include "ajutor/actualizari.h"
#include "app/app.h"
#include "baza/eroare.h"
#include "comun/server_http.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>

// The hooks a test sets are put back when it ends: a later start-up must not
// call into a test that is gone.
struct CarligePornire {
    std::function<void(const QString&, const QString&)> cutie = app::cutie_eroare;
    std::function<double()> ceas = app::ceas;
    ~CarligePornire() {
        app::cutie_eroare = cutie;
        app::ceas = ceas;
    }
};

TEST(Pornire, OEroareLaPornireAjungeInJurnalSiCodulDeIesireONumeste) {
    const CarligePornire carlige;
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

TEST(Pornire, CuSiteulCareNuRaspundeProgramulIeseIndataCuJurnalulGol) {
    // The versions file hangs: the automatic check's request is still on its
    // way when the user quits, and quitting does not wait for it.
    fals::ServerHttp server(
        [](const fals::Cerere&) { return fals::Raspuns::de_fel(fals::Raspuns::Fel::Atarna); });
    ASSERT_TRUE(server.asculta());
    QTemporaryDir dir;
    qputenv("LOCALAPPDATA", dir.path().toUtf8());
    qputenv("HALVORIN_ACTUALIZARI", "1");
    actualizari::URL = server.adresa("/versiuni.json");
    const CarligePornire carlige;
    app::ceas = [] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
            .count();
    };
    std::atomic<qint64> cerut{-1};
    QElapsedTimer ceas;
    ceas.start();
    std::thread paznic([&] {
        while (server.cereri().isEmpty() && ceas.elapsed() < 20000)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        cerut = ceas.elapsed();
        QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit,
                                  Qt::QueuedConnection);
    });
    int argc = 1;
    char nume[] = "quilvane";
    char* argv[] = {nume, nullptr};
    const int cod = app::main(argc, argv);
    const qint64 iesit = ceas.elapsed();
    paznic.join();
    EXPECT_EQ(cod, 0);
    ASSERT_EQ(server.cereri().size(), 1);
    // Well before the read's own 6 s time-out would have ended the request.
    EXPECT_LT(iesit - cerut, actualizari::TIMEOUT_S * 1000 / 2);
    EXPECT_FALSE(QFileInfo::exists(QDir(dir.path()).filePath("Halvorin/Quilvane/quilvane_erori.log")));
}
