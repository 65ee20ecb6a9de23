// The program with the assistant's page: start-up launches the local model
// server when the built-in model is chosen and installed, and quitting stops
// it and every worker.

#include "ai/ai_local.h"
#include "app/app.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QSettings>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <csignal>
#include <gtest/gtest.h>

TEST(ProgramAI, PornireaLanseazaServerulSiIesireaIlOpreste) {
    QTemporaryDir d;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, d.filePath("setari"));
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, d.filePath("setari"));
    qputenv("QUILVANE_AI", "1");
    qputenv("HOME", d.path().toUtf8());
    qputenv("LOCALAPPDATA", d.filePath("local").toUtf8());
    qputenv("QUILVANE_LLAMA", QUILVANE_LLAMA_FALS);
    const QString arg = d.filePath("argumente.txt");
    qputenv("LLAMA_FALS_ARGUMENTE", arg.toUtf8());

    QTcpServer liber;
    liber.listen(QHostAddress(QHostAddress::LocalHost), 0);
    ai_local::legaturi().port = liber.serverPort();
    liber.close();
    ai_local::legaturi().marime = 1000;
    ASSERT_TRUE(QDir().mkpath(ai_local::dosar()));
    {
        QFile m(ai_local::cale_model());
        ASSERT_TRUE(m.open(QIODevice::WriteOnly));
        ASSERT_TRUE(m.resize(1000));
    }

    auto p = app::porneste({"quilvane"});
    qint64 pid = 0;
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
    ai_local::fir_nou([&terminat] {
        while (!ai_local::oprire_ceruta())
            QThread::msleep(10);
        terminat = true;
    });

    QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    QCoreApplication::exec();
    EXPECT_TRUE(terminat);
    EXPECT_NE(::kill(static_cast<pid_t>(pid), 0), 0);
    EXPECT_FALSE(ai_local::raspunde(0.3));
    p.reset();
}
