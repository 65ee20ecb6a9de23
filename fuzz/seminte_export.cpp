// The seeds of the carried-drawing reader: files the export writers make,
// with and without the drawing, and a PDF whose attachment qpdf alone made.
// Each seed is its suffix byte (0 svg, 1 eps, 2 pdf), then the file.

#include "model/model.h"
#include "schimb/export_vector.h"
#include "schimb/pdf_atasate.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>

namespace {

namespace ev = export_vector;

// The painter layers of a drawing as the export writes them: a filled
// outline with an arc, a stroked curve and a text.
ev::Straturi straturi() {
    ev::Strat a;
    ev::_adauga_varfuri(a.cale, {{0, 0, 0}, {40, 0, 0.4142}, {40, 20, 0}, {0, 20, 0}}, true);
    a.umplere = "#1f5fbf";
    a.opacitate = 0.5;
    a.contur = "#000000";
    ev::Strat b;
    b.cale.moveTo(0, 30);
    b.cale.cubicTo(10, 50, 30, 10, 40, 30);
    b.contur = "#80c0392b";
    b.grosime = 0.5;
    ev::Strat t;
    t.cale = ev::_cale_text("Q1", "", 5, 5, 8, 15);
    t.umplere = "#000000";
    return {a, b, t};
}

void scrie(const QString& cale, const QByteArray& b) {
    QFile f(cale);
    if (!f.open(QIODevice::WriteOnly) || f.write(b) != b.size())
        std::fprintf(stderr, "cannot write %s\n", qPrintable(cale));
}

void samanta(const QString& cale, char sufix, const QString& fisier) {
    QFile f(fisier);
    if (!f.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(fisier));
        return;
    }
    scrie(cale, QByteArray(1, sufix) + f.readAll());
}

} // namespace

void seminte_desen_ascuns(const QString& dosar, const model::Document& desen,
                          const model::Document& gol) {
    QDir().mkpath(dosar);
    QTemporaryDir tmp;
    const ev::Straturi s = straturi();
    ev::scrie_svg(tmp.filePath("m.svg"), s, &desen);
    ev::scrie_eps(tmp.filePath("m.eps"), s, &desen);
    ev::scrie_pdf(tmp.filePath("m.pdf"), s, &desen);
    ev::scrie_pdf_foi(tmp.filePath("f.pdf"), s, ev::aseaza(ev::cutie(s), "A4", 5.0), &gol);
    ev::scrie_svg(tmp.filePath("fara.svg"), s);
    const std::string q = pdf_atasate::gol_cu_atasat(
        "desen.quilv", "desen.quilv", model::scrie_json(desen.to_dict()).toStdString());
    scrie(tmp.filePath("q.pdf"), QByteArray(q.data(), static_cast<qsizetype>(q.size())));
    samanta(dosar + "/mic.svg", 0, tmp.filePath("m.svg"));
    samanta(dosar + "/mic.eps", 1, tmp.filePath("m.eps"));
    samanta(dosar + "/mic.pdf", 2, tmp.filePath("m.pdf"));
    samanta(dosar + "/foi.pdf", 2, tmp.filePath("f.pdf"));
    samanta(dosar + "/fara.svg", 0, tmp.filePath("fara.svg"));
    samanta(dosar + "/qpdf.pdf", 2, tmp.filePath("q.pdf"));
}
