// The program with the assistant's page: start-up launches the local model
// server when the built-in model is chosen and installed, and quitting stops
// it and every worker.

#include "ai/ai_local.h"
#include "ai/panou_ai.h"
#include "app/app.h"
#include "editor/editor.h"
#include "plansa/plansa.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <csignal>
#include <gtest/gtest.h>

namespace {

// The download site: a listener that only counts who connects.
QTcpServer* g_site = nullptr;

// Sets the engine's port, model length and download address once, before the first test. The
// length is small and no digest is set here, so the second test depends on what the build itself
// names.
class Mediu : public ::testing::Environment {
public:
    void SetUp() override {
        // Port 0 lets the system pick a free one; the listener is closed again so that the model
        // server can take that port.
        QTcpServer liber;
        liber.listen(QHostAddress(QHostAddress::LocalHost), 0);
        ai_local::Legaturi& l = ai_local::legaturi();
        l.port = liber.serverPort();
        liber.close();
        // The first test makes a file of exactly this length, which is enough for the model to
        // count as installed.
        l.marime = 1000;
        g_site = new QTcpServer;
        ASSERT_TRUE(g_site->listen(QHostAddress(QHostAddress::LocalHost), 0));
        l.url = QStringLiteral("http://127.0.0.1:%1/descarcari/quilvane-ai/m.gguf")
                    .arg(g_site->serverPort());
    }
    void TearDown() override {
        delete g_site;
        g_site = nullptr;
    }
};

[[maybe_unused]] ::testing::Environment* const mediu =
    ::testing::AddGlobalTestEnvironment(new Mediu);

} // namespace

TEST(ProgramAI, PornireaLanseazaServerulSiIesireaIlOpreste) {
    QTemporaryDir d;
    // Has to come before the program makes its first settings object, or that one would use the
    // user's real folder. The variables below likewise must be set before the start.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, d.filePath("setari"));
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, d.filePath("setari"));
    qputenv("QUILVANE_AI", "1");
    qputenv("HOME", d.path().toUtf8());
    qputenv("LOCALAPPDATA", d.filePath("local").toUtf8());
    qputenv("QUILVANE_LLAMA", QUILVANE_LLAMA_FALS);
    const QString arg = d.filePath("argumente.txt");
    qputenv("LLAMA_FALS_ARGUMENTE", arg.toUtf8());

    ASSERT_TRUE(QDir().mkpath(ai_local::dosar()));
    {
        QFile m(ai_local::cale_model());
        ASSERT_TRUE(m.open(QIODevice::WriteOnly));
        ASSERT_TRUE(m.resize(1000));
    }

    auto p = app::porneste({"quilvane"});
    qint64 pid = 0;
    // The record may be missing or still empty at first; both give false or pid 0, and the wait
    // goes on.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            QFile f(arg);
            if (!f.open(QIODevice::ReadOnly)) return false;
            const QByteArray l = f.readLine();
            pid = l.startsWith("start ") ? l.mid(6).trimmed().toLongLong() : 0;
            return pid != 0;
        },
        5000));
    ASSERT_TRUE(QTest::qWaitFor([] { return ai_local::raspunde(0.3); }, 5000));

    // A worker still waiting on the network when the program quits.
    std::atomic<bool> terminat{false};
    // The worker ends only when a stop is asked for, and it writes to a local of this test, so
    // quitting must wait for it.
    ai_local::fir_nou([&terminat] {
        while (!ai_local::oprire_ceruta())
            QThread::msleep(10);
        terminat = true;
    });

    // A quit before the event loop runs has no effect, so it is queued and becomes one of the
    // first things exec handles.
    QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    QCoreApplication::exec();
    EXPECT_TRUE(terminat);
    // Checked while p still exists: quitting alone, and not the destruction of the program object,
    // must have stopped the server.
    EXPECT_NE(::kill(static_cast<pid_t>(pid), 0), 0);
    EXPECT_FALSE(ai_local::raspunde(0.3));
    p.reset();
}

// A build that names no digest of the model file could never accept a
// download: it starts none, and the page offers none and says why.
TEST(ProgramAI, FaraAmprentaNuSeDescarcaNimic) {
    // The case makes sense only without a digest; with one, descarca would not be refused for this
    // reason.
    if (ai_local::are_amprenta()) GTEST_SKIP() << "this build names the model's digest";
    QTemporaryDir d;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, d.filePath("setari"));
    qputenv("HOME", d.path().toUtf8());
    qputenv("LOCALAPPDATA", d.filePath("local").toUtf8());
    qputenv("QUILVANE_LLAMA", QUILVANE_LLAMA_FALS);
    ASSERT_FALSE(ai_local::instalat());

    try {
        ai_local::descarca();
        ADD_FAILURE() << "downloaded";
    } catch (const ai_local::EroareDescarcare& e) {
        EXPECT_EQ(e.mesaj(),
                  "this build names no digest of the model file, so it cannot check a download");
    }
    // Lets a request that was only queued go out, so the silence on the site below means that none
    // was made.
    QCoreApplication::processEvents();
    EXPECT_FALSE(g_site->waitForNewConnection(200));
    // Even the model's folder is not created: the refusal comes before the disk is touched.
    EXPECT_FALSE(QFileInfo::exists(ai_local::dosar()));

    // The page uses both objects, so they are declared first and destroyed after it.
    editor::Editor ed;
    plansa::Plansa pl(ed);
    panou_ai::DocherAI p(ed, pl);
    p.resize(360, 520);
    p.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&p));
    // A widget in a window not yet shown is never visible, so this says something only after the
    // wait above.
    EXPECT_FALSE(p.b_instaleaza->isVisible());
    const QString de_ce = "This build of Quilvane cannot install Quilvane AI: it names no checked "
                          "model file to download. Choose LM Studio, Ollama or an API key in the "
                          "list above.";
    EXPECT_EQ(p.stare->text(), de_ce);
    QTest::keyClicks(p.intrare, "a door");
    QTest::keyClick(p.intrare, Qt::Key_Return);
    EXPECT_TRUE(p.istoric->toPlainText().endsWith("Not sent: " + de_ce));
    // The message was refused, so it stays in the box and the user need not type it again.
    EXPECT_EQ(p.intrare->toPlainText(), "a door");
    EXPECT_FALSE(g_site->waitForNewConnection(100));
}
