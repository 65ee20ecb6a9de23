// The local model server as a child process, played by the fake program.

#include "ajutor.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <csignal>
#include <gtest/gtest.h>

using namespace ai_local;
using ajutor_ai::Local;
using ajutor_ai::Variabila;

namespace {

// The fake's record of its starts, with the model installed.
struct Server : Local {
    // Must stay above arg, whose initializer reads this path.
    QString inregistrare = dir.filePath("argumente.txt");
    Variabila arg{"LLAMA_FALS_ARGUMENTE", inregistrare.toUtf8()};
    Server() { pune_model(); }
    // Runs before the members and the base are destroyed, so the child is stopped while the
    // variables and the folder it was started with still exist.
    ~Server() { opreste(); }
    QStringList linii() const {
        QFile f(inregistrare);
        if (!f.open(QIODevice::ReadOnly)) return {};
        return QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
    }
    // One pid for each start, oldest first: the line "start 4321" gives 4321. The size of the list
    // tells how many processes were launched.
    QList<qint64> pornite() const {
        QList<qint64> r;
        for (const QString& l : linii())
            if (l.startsWith("start ")) r << l.mid(6).toLongLong();
        return r;
    }
    QString jurnal() const {
        QFile f(QDir(dosar()).filePath("motor.log"));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll())
                                           : QStringLiteral("(none)");
    }
};

// Signal 0 sends nothing and only asks whether the process exists. An ended child that nobody has
// waited for still exists, so false after a stop also means it was reaped.
bool traieste(qint64 pid) {
    return ::kill(static_cast<pid_t>(pid), 0) == 0;
}

} // namespace

TEST(Proces, ArgumenteleJurnalulSiPregatirea) {
    Server s;
    Variabila r("LLAMA_FALS_503", "2");
    EXPECT_FALSE(a_cazut());
    ASSERT_TRUE(porneste());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !s.linii().isEmpty(); }, 5000));
    const QStringList l = s.linii();
    const QString prog = QDir(QUILVANE_LLAMA_FALS).filePath("llama-server");
    // The first line is the start line with a pid that changes, so the comparison begins after it:
    // the working folder, then the arguments in their order.
    EXPECT_EQ(l.mid(1),
              (QStringList{"cwd " + QDir(QUILVANE_LLAMA_FALS).absolutePath(), "-m", cale_model(),
                           "--host", "127.0.0.1", "--port",
                           QString::number(ajutor_ai::port_local()), "-a", "quilvane-ai", "-c",
                           "16384", "-np", "1", "-ngl", "99", "--jinja", "--no-webui"}));
    // Loading: 503 twice, then ready.
    ASSERT_TRUE(QTest::qWaitFor([&] { return s.jurnal().contains("llama_fals: starting"); }, 5000));
    // A request sent before the port is open also gives false, but uses up none of the two 503
    // replies. The pause keeps the three answers below in step with the fake's count.
    QTest::qWait(200);
    EXPECT_FALSE(raspunde(0.5));
    EXPECT_FALSE(raspunde(0.5));
    EXPECT_TRUE(raspunde(0.5));
    EXPECT_FALSE(a_cazut());
    // Twice in a row: one process.
    EXPECT_TRUE(porneste());
    // The second porneste above returned true without adding a start line, so it found the running
    // child and kept it.
    EXPECT_EQ(s.pornite().size(), 1);
    const qint64 pid = s.pornite().front();
    opreste();
    EXPECT_FALSE(traieste(pid));
    EXPECT_FALSE(a_cazut());
    // With nothing started, stopping does nothing.
    opreste();
}

TEST(Proces, FaraModelNuPornesteNimic) {
    {
        Server s;
        // One byte short of the full length is enough to refuse the start, the same as no file at
        // all.
        s.pune_model(MARIME() - 1);
        EXPECT_FALSE(porneste());
        QFile::remove(cale_model());
        EXPECT_FALSE(porneste());
        EXPECT_TRUE(s.linii().isEmpty());
        // The refusal comes before the log is created, so a failed start leaves no trace in the
        // folder.
        EXPECT_FALSE(QFile::exists(QDir(dosar()).filePath("motor.log")));
    }
    Local fara(false);
    // The model has its full length here, so the refusal must come from something other than the
    // file.
    fara.pune_model();
    EXPECT_FALSE(porneste());
    EXPECT_FALSE(QFile::exists(QDir(dosar()).filePath("motor.log")));
}

TEST(Proces, UnServerCareSeOpresteSinguraLasaJurnalul) {
    Server s;
    Variabila mod("LLAMA_FALS_MOD", "iesire");
    // 5000 characters, with letters beyond ASCII and beyond the first plane.
    QString text;
    // Each line carries its own number, so no two stretches of the tail are alike and endsWith can
    // match the real end only.
    for (int i = 0; text.size() < 4000; ++i)
        text += QStringLiteral("linia %1 ș😀\n").arg(i);
    Variabila t("LLAMA_FALS_TEXT", text.toUtf8());
    ASSERT_TRUE(porneste());
    ASSERT_TRUE(QTest::qWaitFor([] { return a_cazut().has_value(); }, 5000));
    const QString c = *a_cazut();
    // Counted in code points: the emoji takes two UTF-16 units but counts once, so size() would
    // give more than 600. The endsWith check then shows that no pair was cut in half.
    EXPECT_EQ(c.toUcs4().size(), 600);
    EXPECT_TRUE(text.endsWith(c));
    // Started again: a new process and a log emptied first.
    {
        Variabila t2("LLAMA_FALS_TEXT", "second\n");
        ASSERT_TRUE(porneste());
        EXPECT_TRUE(QTest::qWaitFor([&] { return s.pornite().size() == 2; }, 5000));
        ASSERT_TRUE(QTest::qWaitFor([] { return a_cazut().has_value(); }, 5000));
        EXPECT_EQ(*a_cazut(), "second\n");
        EXPECT_EQ(s.jurnal(), "second\n");
    }
    // Ended without a word: an empty text, not none.
    Variabila t3("LLAMA_FALS_TEXT", "");
    ASSERT_TRUE(porneste());
    ASSERT_TRUE(QTest::qWaitFor([] { return a_cazut().has_value(); }, 5000));
    EXPECT_EQ(*a_cazut(), "");
}

TEST(Proces, UnServerStrainEsteFolositSiLasatInPace) {
    Server s;
    // It takes the very port the engine would give to its own child, and answers the health check
    // as a ready server does.
    fals::ServerHttp strain(
        [](const fals::Cerere& c) {
            return c.cale == "/health" ? fals::Raspuns::json({{"status", "ok"}})
                                       : fals::Raspuns::text(404, "Not Found", "");
        },
        ajutor_ai::port_local());
    ASSERT_TRUE(strain.asculta());
    EXPECT_TRUE(raspunde(0.3));
    EXPECT_TRUE(porneste());
    // An empty record shows that porneste returned true because of the answer on the port, without
    // launching a program.
    EXPECT_TRUE(s.linii().isEmpty());
    EXPECT_FALSE(a_cazut());
    opreste();
    // Still answering after opreste: a server the engine did not launch is not its to stop.
    EXPECT_TRUE(raspunde(0.3));
}

TEST(Proces, UnServerCareIgnoraTerminareaEsteOmorat) {
    Server s;
    Variabila mod("LLAMA_FALS_MOD", "fara_sigterm");
    ASSERT_TRUE(porneste());
    ASSERT_TRUE(QTest::qWaitFor([] { return raspunde(0.3); }, 5000));
    // The server has already answered, so its start line is expected in the record and front() has
    // something to return.
    const qint64 pid = s.pornite().front();
    opreste();
    EXPECT_FALSE(traieste(pid));
}

TEST(Proces, RaspundeDoarLaOStareHttp200) {
    // Nothing listens on the port yet, so a refused connection counts as no.
    EXPECT_FALSE(raspunde(0.3));
    const struct {
        fals::Raspuns r;
        bool da;
    } cazuri[] = {
        {fals::Raspuns::json({{"status", "ok"}}), true},
        {fals::Raspuns::json({{"error", "loading"}}, 503, "Service Unavailable"), false},
        {[] {
             fals::Raspuns r;
             r.fel = fals::Raspuns::Fel::Brut;
             r.corp = "SSH-2.0-OpenSSH\r\n";
             return r;
         }(),
         false},
        {fals::Raspuns::de_fel(fals::Raspuns::Fel::Atarna), false},
        {fals::Raspuns::de_fel(fals::Raspuns::Fel::Inchide), false},
    };
    for (const auto& c : cazuri) {
        // Made anew for each case and destroyed at the end of the turn, which frees the port for
        // the next one.
        fals::ServerHttp s([r = c.r](const fals::Cerere&) { return r; }, ajutor_ai::port_local());
        ASSERT_TRUE(s.asculta());
        EXPECT_EQ(raspunde(0.3), c.da) << c.r.stare << " " << c.r.corp.toStdString();
    }
}
