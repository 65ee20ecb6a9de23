#pragma once

// Outside programs that judge exported files (qpdf, poppler, librsvg,
// Ghostscript), found by CMake and handed in as JUDE_<NAME>: a judge that is
// missing fails the test that needs it. Their renders are compared with our
// own PNG by ink: the pixels that are not near white.

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <algorithm>
#include <gtest/gtest.h>
#include <vector>

namespace judecatori {

struct Iesire {
    bool pornit = false;
    int cod = -1;
    QByteArray out;
    QByteArray err;
};

// Runs a judge to its end (at most two minutes).
inline Iesire ruleaza(const char* program, const QStringList& argumente) {
    Iesire r;
    const QString p = QString::fromLocal8Bit(program);
    if (!QFileInfo(p).isExecutable()) {
        ADD_FAILURE() << "judge missing: " << program
                      << " (scripts/instaleaza.sh installs every judge)";
        return r;
    }
    QProcess pr;
    pr.start(p, argumente);
    if (!pr.waitForStarted(30000) || !pr.waitForFinished(120000)) {
        ADD_FAILURE() << "judge did not run: " << program;
        pr.kill();
        pr.waitForFinished();
        return r;
    }
    r.pornit = true;
    r.cod = pr.exitStatus() == QProcess::NormalExit ? pr.exitCode() : -1;
    r.out = pr.readAllStandardOutput();
    r.err = pr.readAllStandardError();
    return r;
}

// build/tests/desen/<name>: pictures the tests leave to be looked at.
inline QString captura(const QString& nume) {
    const QString dir = QCoreApplication::applicationDirPath() + QStringLiteral("/desen");
    QDir().mkpath(dir);
    return dir + u'/' + nume;
}

// Page `pagina` (from 1) of a PDF rendered by pdftoppm at `dpi`.
inline QImage din_pdf(const QString& pdf, int dpi = 96, int pagina = 1) {
    QTemporaryDir d;
    const QString baza = d.filePath(QStringLiteral("p"));
    const Iesire r =
        ruleaza(JUDE_PDFTOPPM, {"-r", QString::number(dpi), "-f", QString::number(pagina), "-l",
                                QString::number(pagina), "-singlefile", "-png", pdf, baza});
    EXPECT_EQ(r.cod, 0) << r.err.toStdString();
    return QImage(baza + QStringLiteral(".png"));
}

inline QImage din_svg(const QString& svg, int dpi = 96) {
    QTemporaryDir d;
    const QString png = d.filePath(QStringLiteral("s.png"));
    const Iesire r =
        ruleaza(JUDE_RSVG_CONVERT, {"-d", QString::number(dpi), "-p", QString::number(dpi), "-b",
                                    "white", "-o", png, svg});
    EXPECT_EQ(r.cod, 0) << r.err.toStdString();
    return QImage(png);
}

// Ghostscript's render, and what it wrote on its error stream.
inline QImage din_eps(const QString& eps, QByteArray* err = nullptr, int dpi = 96) {
    QTemporaryDir d;
    const QString png = d.filePath(QStringLiteral("e.png"));
    const Iesire r =
        ruleaza(JUDE_GS, {"-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-dEPSCrop", "-sDEVICE=png16m",
                          "-r" + QString::number(dpi), "-sOutputFile=" + png, eps});
    EXPECT_EQ(r.cod, 0) << r.err.toStdString();
    if (err) *err = r.err;
    return QImage(png);
}

// A pixel carries ink when some channel is clearly below white.
inline bool cerneala(QRgb c) {
    return std::min({qRed(c), qGreen(c), qBlue(c)}) < 235;
}

inline std::vector<char> masca(const QImage& img) {
    const QImage i = img.convertToFormat(QImage::Format_RGB32);
    std::vector<char> m(static_cast<size_t>(i.width()) * i.height());
    for (int y = 0; y < i.height(); ++y) {
        const QRgb* l = reinterpret_cast<const QRgb*>(i.constScanLine(y));
        for (int x = 0; x < i.width(); ++x)
            m[static_cast<size_t>(y) * i.width() + x] = cerneala(l[x]);
    }
    return m;
}

// Of the ink pixels of `a`, the fraction that has ink of `b` within one pixel.
inline double acoperit(const QImage& a, const QImage& b) {
    const std::vector<char> ma = masca(a), mb = masca(b);
    const int wa = a.width(), ha = a.height(), wb = b.width(), hb = b.height();
    long long tot = 0, gasit = 0;
    for (int y = 0; y < ha; ++y)
        for (int x = 0; x < wa; ++x) {
            if (!ma[static_cast<size_t>(y) * wa + x]) continue;
            ++tot;
            bool ok = false;
            for (int dy = -1; dy <= 1 && !ok; ++dy)
                for (int dx = -1; dx <= 1 && !ok; ++dx) {
                    const int xx = x + dx, yy = y + dy;
                    ok = xx >= 0 && yy >= 0 && xx < wb && yy < hb &&
                         mb[static_cast<size_t>(yy) * wb + xx];
                }
            if (ok) ++gasit;
        }
    return tot == 0 ? 1.0 : static_cast<double>(gasit) / static_cast<double>(tot);
}

// Both ways at least 99 %, and both pictures carry ink at all.
inline ::testing::AssertionResult aceeasi_cerneala(const QImage& noi, const QImage& ei) {
    if (noi.isNull() || ei.isNull()) return ::testing::AssertionFailure() << "no picture";
    const auto numar = [](const QImage& i) {
        const std::vector<char> m = masca(i);
        return std::count(m.begin(), m.end(), 1);
    };
    if (numar(noi) == 0 || numar(ei) == 0) return ::testing::AssertionFailure() << "no ink";
    const double a = acoperit(noi, ei), b = acoperit(ei, noi);
    if (a >= 0.99 && b >= 0.99) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "ink agrees on " << a * 100 << " % of ours and " << b * 100 << " % of theirs ("
           << noi.width() << " x " << noi.height() << " against " << ei.width() << " x "
           << ei.height() << ")";
}

#if defined(QUILVANE_PYTHON) && defined(QUILVANE_DATE_SCHIMB)
// The DXF judge (ezdxf, through Debian's interpreter) on a written file, with
// the outlines it must find when `asteptari` names their JSON: empty when it
// passes, else what it said.
inline QString dxf(const QString& cale, const QString& asteptari = {}) {
    QStringList arg{QStringLiteral(QUILVANE_DATE_SCHIMB "/../judecator_dxf.py"), cale};
    if (!asteptari.isEmpty()) arg << asteptari;
    QProcess p;
    p.start(QStringLiteral(QUILVANE_PYTHON), arg);
    if (!p.waitForFinished(300000)) return QStringLiteral("the judge did not finish");
    const QString iesire = QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return iesire.isEmpty() ? QStringLiteral("the judge failed") : iesire;
    return {};
}
#endif

} // namespace judecatori
