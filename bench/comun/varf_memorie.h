#pragma once

// The peak resident memory of a stretch of a benchmark, or of an outside
// program it runs.

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <benchmark/benchmark.h>
#include <malloc.h>

namespace bench {

// The peak from here on: what earlier benchmarks freed goes back to the
// system first, then the kernel forgets the old peak.
inline void uita_varful() {
    malloc_trim(0);
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly)) f.write("5");
}

// MB, -1 when the kernel does not say.
inline double varf_mb() {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& l : f.readAll().split('\n'))
        if (l.startsWith("VmHWM:")) return l.mid(6).trimmed().split(' ').front().toDouble() / 1024;
    return -1;
}

// Runs `program` with `argumente` once per iteration, its peak memory as GNU
// time counts it in "rss_mb"; the iteration fails when it does.
inline void ruleaza_strain(benchmark::State& st, const QString& program,
                           const QStringList& argumente) {
    const QString exe = QStandardPaths::findExecutable(program);
    const QString ceas = QStandardPaths::findExecutable(QStringLiteral("time"), {"/usr/bin"});
    if (exe.isEmpty() || ceas.isEmpty()) {
        st.SkipWithError("the program or GNU time is not installed");
        return;
    }
    double rss = -1;
    for (auto _ : st) {
        QProcess p;
        p.start(ceas, QStringList{"-f", "rss_kb=%M", exe} + argumente);
        p.waitForFinished(-1);
        const QByteArray err = p.readAllStandardError();
        if (p.exitCode() != 0) st.SkipWithError(err.right(300).constData());
        for (const QByteArray& l : err.split('\n'))
            if (l.startsWith("rss_kb=")) rss = l.mid(7).toDouble() / 1024;
    }
    st.counters["rss_mb"] = rss;
}

} // namespace bench
