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
#include <QProcessEnvironment>
#include <QRectF>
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

// Runs a judge to its end (at most two minutes), in `mediu` when given.
inline Iesire ruleaza(const char* program, const QStringList& argumente,
                      const QProcessEnvironment* mediu = nullptr) {
    Iesire r;
    const QString p = QString::fromLocal8Bit(program);
    if (!QFileInfo(p).isExecutable()) {
        ADD_FAILURE() << "judge missing: " << program
                      << " (scripts/instaleaza.sh installs every judge)";
        return r;
    }
    QProcess pr;
    if (mediu) pr.setProcessEnvironment(*mediu);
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

// The first page's height in mm, as pdfinfo reads it; 0 when it cannot.
inline double inaltime_pdf(const QString& pdf) {
    const Iesire r = ruleaza(JUDE_PDFINFO, {pdf});
    for (const QByteArray& l : r.out.split('\n'))
        if (l.startsWith("Page size:")) {
            const QList<QByteArray> b = l.mid(10).simplified().split(' ');
            if (b.size() >= 3) return b[2].toDouble() * 25.4 / 72;
        }
    ADD_FAILURE() << "pdfinfo gave no page size for " << pdf.toStdString();
    return 0;
}

// Page `pagina` (from 1) of a PDF rendered by pdftoppm at `dpi`.
inline QImage din_pdf(const QString& pdf, int dpi = 96, int pagina = 1) {
    QTemporaryDir d;
    const QString baza = d.filePath(QStringLiteral("p"));
    const Iesire r =
        ruleaza(JUDE_PDFTOPPM, {"-q", "-r", QString::number(dpi), "-f", QString::number(pagina),
                                "-l", QString::number(pagina), "-singlefile", "-png", pdf, baza});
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

// What Ghostscript's bbox device finds painted on the first page, in points
// (y up), with `extra` options ("-r72" keeps a long page within its device);
// an empty box when it cannot read the file, and then `cod` gets its code.
inline QRectF cutie_gs(const QString& cale, const QStringList& extra = {"-r72"},
                       int* cod = nullptr) {
    const Iesire g =
        ruleaza(JUDE_GS, QStringList{"-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=bbox"} +
                             extra + QStringList{cale});
    if (cod) *cod = g.cod;
    const QString t = QString::fromUtf8(g.err + g.out);
    const qsizetype i = t.indexOf("%%HiResBoundingBox:");
    if (g.cod != 0 || i < 0) return {};
    const QStringList v = t.mid(i + 19).section('\n', 0, 0).split(' ', Qt::SkipEmptyParts);
    return v.size() == 4 ? QRectF(QPointF(v[0].toDouble(), v[1].toDouble()),
                                  QPointF(v[2].toDouble(), v[3].toDouble()))
                         : QRectF();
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

// Fills keep their colours: where `ei` is flat (a pixel and every one within
// two of it carry ink of one colour), `noi` has that colour within 24 per
// channel, on at least 99 % of those pixels.
inline ::testing::AssertionResult aceleasi_culori(const QImage& noi, const QImage& ei) {
    const QImage a = noi.convertToFormat(QImage::Format_RGB32);
    const QImage b = ei.convertToFormat(QImage::Format_RGB32);
    const auto aproape = [](QRgb x, QRgb y, int t) {
        return std::abs(qRed(x) - qRed(y)) <= t && std::abs(qGreen(x) - qGreen(y)) <= t &&
               std::abs(qBlue(x) - qBlue(y)) <= t;
    };
    const int w = std::min(a.width(), b.width()), h = std::min(a.height(), b.height());
    long long plate = 0, bune = 0;
    for (int y = 2; y + 2 < h; ++y)
        for (int x = 2; x + 2 < w; ++x) {
            const QRgb c = b.pixel(x, y);
            if (!cerneala(c)) continue;
            bool plat = true;
            for (int dy = -2; dy <= 2 && plat; ++dy)
                for (int dx = -2; dx <= 2 && plat; ++dx)
                    plat = aproape(b.pixel(x + dx, y + dy), c, 6);
            if (!plat) continue;
            ++plate;
            if (aproape(a.pixel(x, y), c, 24)) ++bune;
        }
    if (plate == 0) return ::testing::AssertionFailure() << "no flat colour";
    const double f = static_cast<double>(bune) / static_cast<double>(plate);
    if (f >= 0.99) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "colours agree on " << f * 100 << " % of " << plate << " flat pixels";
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
