// Quitting while the CAM page's worker is still generating: the program
// leaves at once, without waiting for the worker and without running the
// static destructors under it, and logs no error.

#include "app/app.h"
#include "comenzi/bara_panouri.h"
#include "editor/editor.h"
#include "panou_cam/panou_cam.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <optional>
#include <thread>

namespace {

// Shared with a thread that outlives the call: none of them is a local.
std::atomic<bool> lent_pornit{false};
std::atomic<int> pas{0};
std::atomic<bool> gata{false};

// In the child: the real program, whose window opens the CAM page, starts a
// generation that would take two minutes, and is closed as soon as it runs.
void porneste_si_inchide() {
    std::thread regizor([] {
        while (!gata) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            QCoreApplication* a = QCoreApplication::instance();
            if (!a) continue;
            QMetaObject::invokeMethod(a, [] {
                app::Fereastra* f = nullptr;
                for (QWidget* w : QApplication::topLevelWidgets())
                    if (auto* x = qobject_cast<app::Fereastra*>(w); x && x->isVisible()) f = x;
                if (!f) return;
                if (pas == 0) {
                    f->a.valoare(QStringLiteral("cam"))->trigger();
                    auto* p = f->findChild<panou_cam::DocherCAM*>();
                    if (!p) return;
                    p->generare = [](const lucrare::Lucrare&, const model::Document&,
                                     const calcul::Calcul&) {
                        lent_pornit = true;
                        std::this_thread::sleep_for(std::chrono::minutes(2));
                        return std::vector<lucrare::Rezultat>{};
                    };
                    pas = 1;
                    Q_EMIT f->ed->schimbat();
                } else if (pas == 1 && lent_pornit) {
                    pas = 2;
                    gata = true;
                    f->close();
                }
            }, Qt::QueuedConnection);
        }
    });
    regizor.detach();
    int argc = 1;
    char nume[] = "quilvane";
    char* argv[] = {nume, nullptr};
    // Returning means the process would destroy its statics under the worker.
    app::main(argc, argv);
}

TEST(IesireCam, InchisInTimpCeGenereazaIeseIndataCuJurnalulGol) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child runs this body again and leaves through quick_exit, past any
    // destructor: it takes the parent's folder, which the parent then checks
    // for the log and removes.
    static const char* const DIR_PARINTE = "QUILVANE_TEST_IESIRE_DIR";
    std::optional<QTemporaryDir> propriu;
    QString cale = qEnvironmentVariable(DIR_PARINTE);
    if (cale.isEmpty()) {
        propriu.emplace();
        ASSERT_TRUE(propriu->isValid());
        cale = propriu->path();
        qputenv(DIR_PARINTE, cale.toUtf8());
    }
    const QDir dir(cale);
    for (const char* v : {"HOME", "APPDATA", "LOCALAPPDATA"})
        qputenv(v, cale.toUtf8());
    qputenv("XDG_CONFIG_HOME", dir.filePath("config").toUtf8());
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QElapsedTimer ceas;
    ceas.start();
    EXPECT_EXIT(porneste_si_inchide(), ::testing::ExitedWithCode(0), "");
    qunsetenv(DIR_PARINTE);
    // Splash and window take a few seconds; the worker had two minutes to go.
    EXPECT_LT(ceas.elapsed(), 30000);
    EXPECT_TRUE(QFileInfo::exists(dir.filePath("config"))); // the child ran here
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("Halvorin/Quilvane/quilvane_erori.log")));
}

} // namespace
