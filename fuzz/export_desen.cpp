// A drawing file through everything that paints or writes it: the canvas's
// outlines, the painter layers and their box, the recent-list thumbnail, the
// SVG, PDF and EPS writers and the DXF writer in both curve modes. Whatever
// the values: each finishes (libFuzzer's -timeout catches one that does
// not), only an Eroare escapes, a box that comes out is finite, and an SVG
// written holds no number that is not.

#include "calcul/calcul.h"
#include "comun.h"
#include "model/model.h"
#include "schimb/dxf_io.h"
#include "schimb/export_vector.h"
#include "start/recente.h"

#include <QFile>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cmath>
#include <cstdint>
#include <memory>

namespace ev = export_vector;

namespace {

// Text layout and painting need the application object: made once, kept.
// The folder is a static object so that the files written into it go at exit.
const QTemporaryDir& dosar() {
    static int argc = 1;
    static char nume[] = "fuzz_export_desen";
    static char* argv[] = {nume, nullptr};
    [[maybe_unused]] static const bool aplicatie = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        new QGuiApplication(argc, argv);
        return true;
    }();
    static const QTemporaryDir d;
    return d;
}

template <class F> void fara_eroare(F&& f) {
    try {
        f();
    } catch (const Eroare&) {
    }
}

} // namespace

// Fontconfig keeps its caches for the life of the process.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig\n";
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* date, size_t n) {
    const QTemporaryDir& d = dosar();
    std::optional<model::Document> doc;
    try {
        doc = model::citeste_text(intrare(date, n, 1 << 16));
    } catch (const Eroare&) {
        return 0;
    }
    std::unique_ptr<calcul::Calcul> calc;
    try {
        calc = std::make_unique<calcul::Calcul>(*doc);
    } catch (const Eroare&) {
        return 0;
    }
    fara_eroare([&] {
        for (const model::FormaPtr& f : doc->forme)
            (void)calc->contururi(*f);
    });
    fara_eroare([&] {
        const ev::Straturi s = ev::straturi(*doc, calc.get());
        const QRectF r = ev::cutie(s);
        QV_CERE(std::isfinite(r.left()) && std::isfinite(r.top()) && std::isfinite(r.width()) &&
                std::isfinite(r.height()));
        const QString svg = d.filePath(QStringLiteral("a.svg"));
        QFile::remove(svg);
        ev::scrie_svg(svg, s, &*doc);
        // The size and the paths hold no number that is not finite.
        QFile f(svg);
        QV_CERE(f.open(QIODevice::ReadOnly));
        const QRegularExpression rau(QStringLiteral("nan|inf"),
                                     QRegularExpression::CaseInsensitiveOption);
        for (const QByteArray& l : f.readAll().split('\n'))
            if (l.startsWith("<svg") || l.startsWith("<path"))
                QV_CERE(!QString::fromLatin1(l).contains(rau));
    });
    fara_eroare([&] {
        const ev::Straturi s = ev::straturi(*doc, calc.get());
        ev::scrie_pdf(d.filePath(QStringLiteral("a.pdf")), s, &*doc);
        ev::scrie_eps(d.filePath(QStringLiteral("a.eps")), s, &*doc);
    });
    fara_eroare([&] { (void)recente::deseneaza(*doc, calc.get()); });
    const dxf_io::Curbe inainte = dxf_io::CURBE;
    for (const QString& mod : {dxf_io::ARCE, dxf_io::SPLINE}) {
        dxf_io::CURBE.mod = mod;
        fara_eroare([&] { dxf_io::scrie(*doc, d.filePath(QStringLiteral("a.dxf"))); });
    }
    dxf_io::CURBE = inainte;
    return 0;
}
