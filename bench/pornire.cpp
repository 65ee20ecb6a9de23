// The program started as a user starts it, on a drawing named on the command
// line, to the first paint of its canvas with the drawing: each run a new
// process through the program's own start-up, splash included, so the gap
// between a drawing of 10,000 shapes and one of 100 is what start-up adds
// to the open. Run under a display with the GL canvas:
//   xvfb-run -a -s "-screen 0 1920x1080x24" env LIBGL_ALWAYS_SOFTWARE=1
//     QT_QPA_PLATFORM=xcb build/bench/bench_pornire
// `bench_pornire --copil <file>` is one such run; it prints the time and exits.

#include "app/app.h"
#include "plansa/plansa.h"

#include "comun/desen_mare.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace {

// From the child's main to the end of its canvas's first paint with shapes.
QElapsedTimer g_ceas;

double ms() {
    return static_cast<double>(g_ceas.nsecsElapsed()) / 1e6;
}

struct PrimaPictare : QObject {
    // BENCH_ETAPE set: the moments on the way, on standard error.
    const bool etape = qEnvironmentVariableIsSet("BENCH_ETAPE");
    bool aratata = false, goala = false;
    bool eventFilter(QObject* o, QEvent* e) override {
        if (etape && !aratata && e->type() == QEvent::Show && o->inherits("QMainWindow")) {
            aratata = true;
            std::fprintf(stderr, "window shown %.1f\n", ms());
        }
        if (e->type() != QEvent::Paint) return false;
        auto* p = qobject_cast<plansa::Plansa*>(o);
        // A picture made while the window is hidden is not seen.
        if (!p || !p->isVisible()) return false;
        if (p->ed->doc->forme.isEmpty()) {
            if (etape && !goala) std::fprintf(stderr, "empty canvas painted %.1f\n", ms());
            goala = true;
            return false;
        }
        qApp->removeEventFilter(this);
        if (etape) std::fprintf(stderr, "paint starts %.1f\n", ms());
        QCoreApplication::sendEvent(o, e);
        std::printf("pictat %.1f\n", ms());
        std::fflush(stdout);
        // Nothing after the paint is measured: the window is not closed.
        ::_exit(0);
    }
};

void pandeste() {
    qApp->installEventFilter(new PrimaPictare);
}

int copil(const char* cale) {
    g_ceas.start();
    qAddPreRoutine(pandeste);
    const QByteArray setari = qgetenv("BENCH_SETARI");
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, QString::fromUtf8(setari));
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, QString::fromUtf8(setari));
    static char prog[] = "quilvane";
    char* argv[] = {prog, const_cast<char*>(cale), nullptr};
    int argc = 2;
    return app::main(argc, argv);
}

QString g_program;

// One start of the program on a drawing of `n` shapes, timed by the child.
void BM_Pornire(benchmark::State& state) {
    QTemporaryDir dir;
    QString cale;
    {
        // Written by a child of its own, with the widget application the
        // drawing's texts need.
        QProcess p;
        p.start(g_program,
                {QStringLiteral("--scrie"), QString::number(state.range(0)), dir.path()});
        p.waitForFinished(-1);
        cale = QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    }
    for (auto _ : state) {
        QTemporaryDir setari;
        QProcess p;
        auto env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("BENCH_SETARI"), setari.path());
        env.insert(QStringLiteral("HOME"), setari.path());
        // Without a display the children paint offscreen, without GL.
        if (!env.contains(QStringLiteral("DISPLAY")) &&
            !env.contains(QStringLiteral("QT_QPA_PLATFORM")))
            env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        p.setProcessEnvironment(env);
        p.start(g_program, {QStringLiteral("--copil"), cale});
        p.waitForFinished(60000);
        const QString iesire = QString::fromUtf8(p.readAllStandardOutput());
        const qsizetype i = iesire.indexOf(QStringLiteral("pictat "));
        if (i < 0) {
            state.SkipWithError("the program did not paint");
            return;
        }
        state.SetIterationTime(iesire.mid(i + 7).section(u'\n', 0, 0).toDouble() / 1000.0);
    }
}
BENCHMARK(BM_Pornire)
    ->Arg(100)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--copil") == 0) return copil(argv[2]);
    if (argc == 4 && std::strcmp(argv[1], "--scrie") == 0) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        QApplication a(argc, argv);
        std::printf("%s\n", qPrintable(bench_desen::desen(std::atoi(argv[2]),
                                                          QString::fromLocal8Bit(argv[3]))));
        return 0;
    }
    QCoreApplication a(argc, argv);
    g_program = QCoreApplication::applicationFilePath();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
