#pragma once

// The outside judge of read programs: LinuxCNC's stand-alone interpreter
// (`rs274` of Debian's linuxcnc-uspace), whose canonical moves are compared
// with the reader's, in order.

#include "ajutor_simulare.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <optional>

namespace judecator {

// One canonical move: 'r' traverse, 'l' feed, 'a' arc (centre, -1 clockwise, 1 counter-clockwise).
struct Mutare {
    char fel;
    double x, y, z;
    double cx = 0, cy = 0;
    int sens = 0;
};

struct Rezultat {
    int cod = -1;
    QString iesire;
    std::vector<Mutare> mutari;
    QStringList spuse; // the lines of the output that are no canonical call
};

// Whether the interpreter is installed; a test that needs it says it skipped.
inline bool lipseste() {
    return QStringLiteral(QUILVANE_RS274).isEmpty();
}
#define SARI_FARA_RS274()                                                                          \
    do {                                                                                           \
        if (judecator::lipseste())                                                                 \
            GTEST_SKIP() << "rs274 is missing: scripts/instaleaza.sh installs linuxcnc-uspace";    \
    } while (0)

// One run of rs274 on the program with a tool table of the given T numbers
// (and of T1 to T20, which a program may name without changing to them).
inline Rezultat ruleaza_o_data(const QString& program, const std::vector<int>& scule) {
    Rezultat r;
    if (lipseste()) {
        r.iesire =
            QStringLiteral("rs274 is missing: scripts/instaleaza.sh installs linuxcnc-uspace");
        return r;
    }
    QTemporaryDir dir;
    const QString ngc = dir.filePath(QStringLiteral("p.ngc"));
    const QString tbl = dir.filePath(QStringLiteral("scule.tbl"));
    {
        QFile f(ngc);
        if (!f.open(QIODevice::WriteOnly)) {
            r.iesire = QStringLiteral("cannot write ") + ngc;
            return r;
        }
        f.write(program.toUtf8());
        QFile t(tbl);
        if (!t.open(QIODevice::WriteOnly)) {
            r.iesire = QStringLiteral("cannot write ") + tbl;
            return r;
        }
        std::vector<int> toate = scule;
        for (int s = 1; s <= 20; ++s)
            if (std::find(toate.begin(), toate.end(), s) == toate.end()) toate.push_back(s);
        int buzunar = 1;
        for (int s : toate)
            if (s > 0) t.write(QStringLiteral("T%1 P%2 D6 Z0\n").arg(s).arg(buzunar++).toUtf8());
    }
    QProcess p;
    p.setWorkingDirectory(dir.path());
    // The interpreter keeps its tool table in $HOME/.tool.mmap: runs side by
    // side would read one another's tools, so each gets a home of its own.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), dir.path());
    p.setProcessEnvironment(env);
    p.setStandardInputFile(QProcess::nullDevice());
    p.start(QStringLiteral(QUILVANE_RS274), {QStringLiteral("-g"), QStringLiteral("-t"), tbl, ngc});
    if (!p.waitForFinished(60000)) {
        r.iesire = QStringLiteral("rs274 did not finish");
        return r;
    }
    r.cod = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.iesire = QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
    if (r.cod == -1) r.iesire += QStringLiteral("\nrs274 crashed: ") + p.errorString();
    // What is not a canonical call is the interpreter's word: the message of
    // a refusal, then the line it refused.
    for (const QString& l : r.iesire.split(u'\n')) {
        static const QRegularExpression apel(QStringLiteral("^\\s*\\d+ N\\S* "));
        if (l.isEmpty() || l == QLatin1String("executing") || apel.match(l).hasMatch()) continue;
        r.spuse << l;
    }
    static const QRegularExpression re(
        QStringLiteral("(STRAIGHT_TRAVERSE|STRAIGHT_FEED|ARC_FEED)\\(([^)]*)\\)"));
    for (auto it = re.globalMatch(r.iesire); it.hasNext();) {
        const auto m = it.next();
        std::vector<double> v;
        for (const QString& s : m.captured(2).split(u','))
            v.push_back(s.trimmed().toDouble());
        const QString fel = m.captured(1);
        if (fel == QLatin1String("ARC_FEED") && v.size() >= 6)
            r.mutari.push_back({'a', v[0], v[1], v[5], v[2], v[3], static_cast<int>(v[4])});
        else if (v.size() >= 3)
            r.mutari.push_back(
                {fel == QLatin1String("STRAIGHT_FEED") ? 'l' : 'r', v[0], v[1], v[2]});
    }
    return r;
}

// The interpreter now and then dies on a signal when the machine is loaded;
// such a run says nothing of the program, so it is tried again.
inline Rezultat ruleaza(const QString& program, const std::vector<int>& scule) {
    Rezultat r;
    for (int i = 0; i < 3; ++i) {
        r = ruleaza_o_data(program, scule);
        if (r.cod != -1) break;
    }
    return r;
}

// The reader's moves against the interpreter's, within tol (rs274 prints 4
// decimals), the first `n` of them, or all (and as many) when n is absent.
inline void compara_mutari(const simulare::Citire& c, const Rezultat& r, double tol,
                           std::optional<size_t> n = std::nullopt) {
    if (!n) {
        ASSERT_EQ(r.mutari.size(), c.miscari.size()) << r.iesire.toStdString();
    } else {
        ASSERT_GE(r.mutari.size(), *n) << r.iesire.toStdString();
        ASSERT_GE(c.miscari.size(), *n);
    }
    for (size_t i = 0; i < n.value_or(c.miscari.size()); ++i) {
        const simulare::Miscare& m = c.miscari[i];
        const Mutare& j = r.mutari[i];
        const auto* arc = std::get_if<simulare::_Arc>(&m.element);
        const char fel = m.tip == simulare::Miscare::Tip::rapid ? 'r' : arc ? 'a' : 'l';
        SCOPED_TRACE(simulare::text(m).toStdString());
        ASSERT_EQ(j.fel, fel);
        EXPECT_NEAR(j.x, m.la.x, tol);
        EXPECT_NEAR(j.y, m.la.y, tol);
        EXPECT_NEAR(j.z, m.la.z, tol);
        if (arc) {
            EXPECT_NEAR(j.cx, arc->c.x, tol);
            EXPECT_NEAR(j.cy, arc->c.y, tol);
            EXPECT_EQ(j.sens, arc->orar ? -1 : 1);
        }
    }
}

inline void compara(const QString& program, double tol = 1e-4) {
    SARI_FARA_RS274();
    const simulare::Citire c = simulare::citeste(program);
    const Rezultat r = ruleaza(program, c.scule);
    ASSERT_EQ(r.cod, 0) << r.iesire.toStdString();
    compara_mutari(c, r, tol);
}

} // namespace judecator
