// Every writer judged by the programs that read its files: qpdf checks the
// PDFs and their attachment, poppler reads their pages and texts, and
// pdftoppm, rsvg-convert and Ghostscript render them like our own PNG.

#include "fixtura.h"

#include "baza/produs.h"
#include "model/model.h"

#include <QFile>
#include <QTemporaryDir>
#include <QRegularExpression>

using namespace judecatori;
namespace ev = export_vector;

namespace {

// Our own 96-dpi render on white: what every judge's render must look like.
QImage a_noastra(const ev::Straturi& s, const QString& nume) {
    const QString cale = captura(nume + QStringLiteral(".png"));
    ev::scrie_png(cale, s, 96, false);
    return QImage(cale);
}

// The value of one "Key:  value" line of pdfinfo.
QString info(const QByteArray& iesire, const QString& cheie) {
    for (const QByteArray& l : iesire.split('\n'))
        if (l.startsWith(cheie.toUtf8() + ':')) return QString::fromUtf8(l.mid(cheie.size() + 1)).trimmed();
    return {};
}

class Judecatori : public ::testing::Test {
protected:
    QTemporaryDir dir;
    ev::Straturi s = fixtura::straturi();
    std::unique_ptr<model::Document> doc = fixtura::document();
    QString cale(const char* n) const { return dir.filePath(QString::fromUtf8(n)); }
};

} // namespace

// The attachment is the drawing file's own JSON, byte for byte, with its MIME
// type on the embedded file; the page has the drawing's size in points.
TEST_F(Judecatori, PdfOPagina) {
    const QString pdf = cale("plan.final.pdf");
    ev::scrie_pdf(pdf, s, doc.get());
    const Iesire verif = ruleaza(JUDE_QPDF, {"--check", pdf});
    EXPECT_EQ(verif.cod, 0) << verif.out.toStdString() << verif.err.toStdString();

    const Iesire atas = ruleaza(JUDE_QPDF, {"--show-attachment=desen.quilv", pdf});
    EXPECT_EQ(atas.cod, 0);
    EXPECT_EQ(atas.out, model::scrie_json(doc->to_dict(), "\n"));
    const Iesire lista = ruleaza(JUDE_QPDF, {"--list-attachments", "--verbose", pdf});
    EXPECT_TRUE(lista.out.contains("desen.quilv")) << lista.out.toStdString();
    EXPECT_TRUE(lista.out.contains("application/json")) << lista.out.toStdString();

    const Iesire i = ruleaza(JUDE_PDFINFO, {pdf});
    const QRectF r = ev::cutie(s);
    const double pt = 72 / 25.4;
    const QRegularExpression dim(QStringLiteral("([0-9.]+) x ([0-9.]+) pts"));
    const auto m = dim.match(info(i.out, "Page size"));
    ASSERT_TRUE(m.hasMatch()) << i.out.toStdString();
    // Whole points, never less than the drawing.
    EXPECT_EQ(m.captured(1).toDouble(), std::ceil(r.width() * pt));
    EXPECT_EQ(m.captured(2).toDouble(), std::ceil(r.height() * pt));
    EXPECT_EQ(info(i.out, "Pages"), "1");
    EXPECT_EQ(info(i.out, "Title"), "plan.final");
    EXPECT_EQ(info(i.out, "Creator"), produs::NUME);

    const QImage lor = din_pdf(pdf);
    lor.save(captura("fixtura_pdftoppm.png"));
    EXPECT_TRUE(aceeasi_cerneala(a_noastra(s, "fixtura"), lor));
}

// 2 x 2 sheets of A4 at 1:1: four portrait pages, each footer naming its
// sheet, row and column, the drawing cut along the zones.
TEST_F(Judecatori, PdfPeFoi) {
    // The fixture 2.6 times as large is about 313 x 210 mm: at 1:1 two
    // portrait sheets side by side, or 2 x 2 landscape ones.
    ev::Straturi mare = s;
    const QTransform ori = QTransform::fromScale(2.6, 2.6);
    for (ev::Strat& st : mare) {
        st.cale = ori.map(st.cale);
        st.grosime *= 2.6;
        if (st.poza)
            for (QTransform& m : st.poza->matrici)
                m = m * ori;
    }
    const ev::Asezare a = ev::aseaza(ev::cutie(mare), "A4", 1.0, "portret");
    ASSERT_EQ(a.coloane, 2);
    ASSERT_EQ(a.randuri, 1);
    const ev::Asezare a4 = ev::aseaza(ev::cutie(mare), "A4", "1", "peisaj");
    ASSERT_EQ(a4.foi(), 4);
    const QString pdf = cale("foi.pdf");
    ev::scrie_pdf_foi(pdf, mare, a4, doc.get());
    EXPECT_EQ(ruleaza(JUDE_QPDF, {"--check", pdf}).cod, 0);
    EXPECT_EQ(ruleaza(JUDE_QPDF, {"--show-attachment=desen.quilv", pdf}).out,
              model::scrie_json(doc->to_dict(), "\n"));
    const Iesire i = ruleaza(JUDE_PDFINFO, {pdf});
    EXPECT_EQ(info(i.out, "Pages"), "4");
    EXPECT_EQ(info(i.out, "Page size"), "842 x 595 pts (A4)");
    EXPECT_EQ(info(i.out, "Title"), "foi");
    EXPECT_EQ(info(i.out, "Creator"), produs::NUME);

    const Iesire t = ruleaza(JUDE_PDFTOTEXT, {"-layout", pdf, "-"});
    const QString text = QString::fromUtf8(t.out);
    const QStringList pagini = text.split(u'\f');
    ASSERT_GE(pagini.size(), 4);
    const char* foi[] = {"sheet 1 of 4 (row 1, column 1)", "sheet 2 of 4 (row 1, column 2)",
                         "sheet 3 of 4 (row 2, column 1)", "sheet 4 of 4 (row 2, column 2)"};
    for (int k = 0; k < 4; ++k) {
        EXPECT_TRUE(pagini[k].contains(foi[k])) << pagini[k].toStdString();
        EXPECT_TRUE(pagini[k].contains("print at actual size (100%)"));
        EXPECT_TRUE(pagini[k].contains("scale 1:1"));
        EXPECT_TRUE(pagini[k].contains("50 mm"));
        din_pdf(pdf, 96, k + 1).save(captura(QStringLiteral("foi_pagina_%1.png").arg(k + 1)));
    }

    // One sheet: no frame and no sheet number in the footer.
    const QString unu = cale("unu.pdf");
    ev::scrie_pdf_foi(unu, s, ev::aseaza(ev::cutie(s), "A4"), nullptr);
    const QString t1 = QString::fromUtf8(ruleaza(JUDE_PDFTOTEXT, {"-layout", unu, "-"}).out);
    EXPECT_FALSE(t1.contains("sheet"));
    // (pdftotext lays the separators' double blanks out as one.)
    EXPECT_TRUE(t1.contains("unu | scale 2:1 | A4 | print at actual size (100%)")) << t1.toStdString();
    EXPECT_TRUE(t1.contains("20 mm"));
    EXPECT_TRUE(ruleaza(JUDE_QPDF, {"--list-attachments", unu}).out.contains("has no embedded files"));
}

TEST_F(Judecatori, Svg) {
    const QString svg = cale("fixtura.svg");
    ev::scrie_svg(svg, s, doc.get());
    const QImage lor = din_svg(svg);
    lor.save(captura("fixtura_rsvg.png"));
    EXPECT_TRUE(aceeasi_cerneala(a_noastra(s, "fixtura"), lor));
}

namespace {

// The layers as PostScript shows them: every colour and picture laid over
// white, nothing transparent.
ev::Straturi pe_alb(ev::Straturi s) {
    for (ev::Strat& st : s) {
        if (ev::are_culoare(st.umplere)) st.umplere = ev::_hex(*st.umplere, st.opacitate, true).name();
        if (ev::are_culoare(st.contur)) st.contur = ev::_hex(*st.contur, 1.0, true).name();
        if (st.poza) {
            QImage alb(st.poza->img.size(), QImage::Format_RGB32);
            alb.fill(Qt::white);
            QPainter(&alb).drawImage(0, 0, st.poza->img);
            st.poza->img = alb;
        }
        st.opacitate = 1;
    }
    return s;
}

} // namespace

// PostScript has no transparency: our render flattened on white is what
// Ghostscript must show, and it must have nothing to say about the file.
TEST_F(Judecatori, Eps) {
    const QString eps = cale("fixtura.eps");
    ev::scrie_eps(eps, s, doc.get());
    QByteArray err;
    const QImage lor = din_eps(eps, &err);
    lor.save(captura("fixtura_gs.png"));
    EXPECT_TRUE(err.isEmpty()) << err.toStdString();
    EXPECT_TRUE(aceeasi_cerneala(a_noastra(pe_alb(s), "fixtura_pe_alb"), lor));

    // What Ghostscript finds painted lies inside the box the header declares.
    const Iesire bbox =
        ruleaza(JUDE_GS, {"-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=bbox", eps});
    const QRegularExpression re(QStringLiteral(R"(%%BoundingBox: (-?\d+) (-?\d+) (-?\d+) (-?\d+))"));
    const auto gasit = re.match(QString::fromLatin1(bbox.err));
    ASSERT_TRUE(gasit.hasMatch()) << bbox.err.toStdString();
    const QRectF r = ev::cutie(s);
    const double pt = 72 / 25.4;
    EXPECT_GE(gasit.captured(1).toInt(), 0);
    EXPECT_GE(gasit.captured(2).toInt(), 0);
    EXPECT_LE(gasit.captured(3).toInt(), std::ceil(r.width() * pt));
    EXPECT_LE(gasit.captured(4).toInt(), std::ceil(r.height() * pt));
}
