// Writers that never report a broken file as written: shapes whose values go
// beyond the limit stay out of every file, an export with nothing to draw
// says why, and a drawing a format cannot hold is refused before any work,
// judged by the programs that read those files.

#include "calcul/calcul.h"
#include "comun/judecatori.h"
#include "model/model.h"
#include "schimb/dxf_io.h"
#include "schimb/export_vector.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace judecatori;
namespace ev = export_vector;

namespace {

model::Document citit(const QByteArray& forme) {
    return model::citeste_text(R"({"forme":[)" + forme + "]}");
}

// A 40 x 20 rectangle, then one shape of each of the cases that a drawing
// file may hold beyond the limit; the rectangle's stroke width is beyond it too.
const QByteArray CU_RELE = R"(
    {"nume":"G","tip":"dreptunghi","grosime":1e300,"umplere":"#3050a0",
     "campuri":{"x":0,"y":0,"w":40,"h":20}},
    {"nume":"R1","tip":"dreptunghi","campuri":{"x":0,"y":0,"w":1e100,"h":10}},
    {"nume":"R2","tip":"dreptunghi","campuri":{"x":0,"y":0,"w":"1e999","h":10}},
    {"nume":"T1","tip":"text","text":"Hello","campuri":{"x":0,"y":0,"h":1e18}},
    {"nume":"C1","tip":"cerc","campuri":{"cx":500,"cy":500,"r":1e300}},
    {"nume":"R3","tip":"dreptunghi","campuri":{"x":"nan","y":0,"w":10,"h":10}})";

QString eroare_export(const QString& cale, const model::Document& d, const QString& foaie = {},
                      const QString& scara = QStringLiteral("incape")) {
    try {
        ev::exporta(cale, d, nullptr, std::nullopt, 96, false,
                    foaie.isEmpty() ? std::nullopt : std::optional(foaie), scara);
    } catch (const Eroare& e) {
        EXPECT_FALSE(QFile::exists(cale)) << cale.toStdString();
        return e.mesaj();
    }
    return QStringLiteral("(written)");
}

} // namespace

TEST(ExportLimite, ShapesBeyondTheLimitStayOutOfEveryFile) {
    QTemporaryDir dir;
    const model::Document d = citit(CU_RELE);
    const QString pdf = dir.filePath("d.pdf"), svg = dir.filePath("d.svg"),
                  eps = dir.filePath("d.eps"), png = dir.filePath("d.png"),
                  dxf = dir.filePath("d.dxf");
    // Only the rectangle, with the default stroke.
    for (const QString& f : {pdf, svg, eps})
        EXPECT_EQ(ev::exporta(f, d),
                  ev::_extensie(f).toUpper() + " written: " + f + " (40.1 x 20.1 mm, vector)");
    EXPECT_EQ(ev::exporta(png, d, nullptr, std::nullopt, 96, false),
              "PNG written: " + png + " (152 x 76 px, 96 dpi)");
    EXPECT_EQ(dxf_io::scrie(d, dxf), 1);

    const Iesire q = ruleaza(JUDE_QPDF, {"--check", pdf});
    EXPECT_EQ(q.cod, 0) << q.out.toStdString() << q.err.toStdString();
    const QImage noi(png);
    EXPECT_TRUE(aceeasi_cerneala(noi, din_pdf(pdf)));
    EXPECT_TRUE(aceeasi_cerneala(noi, din_svg(svg)));
    EXPECT_TRUE(aceeasi_cerneala(noi, din_eps(eps)));
    EXPECT_EQ(judecatori::dxf(dxf), "");

    // Each file carries the drawing with the texts it was read with.
    for (const QString& f : {pdf, svg, eps}) {
        const std::optional<model::Json> j = ev::desen_ascuns(f);
        ASSERT_TRUE(j) << f.toStdString();
        const model::Document inapoi = model::Document::from_dict(*j);
        ASSERT_EQ(inapoi.forme.size(), 6);
        EXPECT_EQ(inapoi.forma("R2")->campuri.valoare("w"), "1e999");
        EXPECT_EQ(inapoi.forma("R3")->campuri.valoare("x"), "nan");
        EXPECT_EQ(inapoi.forma("C1")->campuri.valoare("r"), "1e+300");
    }
}

// What is true when nothing can be drawn: no shapes, hidden layers, shapes in
// error beyond the limit, shapes of no size; for every format alike.
TEST(ExportLimite, NothingToExportSaysWhy) {
    QTemporaryDir dir;
    model::Document ascuns = citit(R"({"nume":"A","tip":"dreptunghi","campuri":{"w":5,"h":5}})");
    ascuns.layere.first().vizibil = false;
    const struct {
        model::Document d;
        QString mesaj;
    } cazuri[] = {
        {model::Document(), "nothing to export: the drawing has no shapes"},
        {std::move(ascuns), "nothing to export (hidden layers are not exported)"},
        {citit(R"({"nume":"D","tip":"dreptunghi","campuri":{"w":1e100,"h":10}},
                  {"nume":"E","tip":"cerc","campuri":{"r":"inf"}})"),
         "nothing to export: D, E in error (w = 1e+100: sizes and coordinates stay within "
         "1000000000 mm)"},
        {citit(R"({"nume":"C","tip":"cerc","campuri":{"cx":3,"cy":4,"r":0}},
                  {"nume":"T","tip":"text","text":"","campuri":{"h":5}})"),
         "nothing to export: the shapes draw nothing (they have no size)"},
    };
    for (const auto& c : cazuri)
        for (const char* ext : {"pdf", "svg", "eps", "png"}) {
            SCOPED_TRACE(c.mesaj.toStdString() + " " + ext);
            EXPECT_EQ(eroare_export(dir.filePath(QStringLiteral("x.") + ext), c.d), c.mesaj);
        }
}

// Sizes within the limit of the drawing that a format cannot hold: each is
// refused before the work, with the size in the message; what a format can
// hold comes out whole.
TEST(ExportLimite, WhatAFormatCannotHoldIsRefusedFirst) {
    QTemporaryDir dir;
    // A text some 460 m wide: at 96 dpi fewer pixels than the memory cap,
    // but wider than any PNG.
    const model::Document text =
        citit(R"({"nume":"T","tip":"text","text":"Quilvane","campuri":{"h":20,"kx":500000}})");
    const QRectF r = ev::cutie(ev::straturi(text));
    ASSERT_GT(r.width() * 96 / 25.4, 1e6);
    ASSERT_LT(r.width() * 96 / 25.4 * r.height() * 96 / 25.4, 268435456.0);
    const QString m = eroare_export(dir.filePath("t.png"), text);
    EXPECT_TRUE(QRegularExpression("^The image would be [0-9]+ x [0-9]+ px: a PNG is at most "
                                   "1000000 px wide and high; choose a lower resolution.$")
                    .match(m)
                    .hasMatch())
        << m.toStdString();

    // 200 m: a page longer than Ghostscript opens, PDF and EPS alike; 100 km
    // on sheets at 1:1: the tiled PDF writer's numbers would wrap round;
    // copies 2000 km away: beyond the limit itself.
    const model::Document lung = model::citeste_fisier(
        QStringLiteral(QUILVANE_DATE_SCHIMB "/../vector/dreptunghi_200000.quilv"));
    for (const char* ext : {"pdf", "eps"})
        EXPECT_EQ(eroare_export(dir.filePath(QStringLiteral("l.") + ext), lung),
                  QStringLiteral("The drawing is 200000.1 x 100.1 mm: %1 files hold at most "
                                 "184957 mm either way.")
                      .arg(QString::fromLatin1(ext).toUpper()));
    const model::Document km =
        citit(R"({"nume":"L","tip":"dreptunghi","campuri":{"w":1e8,"h":10}})");
    EXPECT_TRUE(eroare_export(dir.filePath("f.pdf"), km, "A4", "1")
                    .startsWith("The drawing is 100000000.1 x 10.1 mm: PDF files hold at most "))
        << eroare_export(dir.filePath("f.pdf"), km, "A4", "1").toStdString();
    const model::Document copii =
        citit(R"({"nume":"K","tip":"dreptunghi","campuri":{"w":10,"h":10,"nx":3,"px":1e9}})");
    for (const char* ext : {"pdf", "svg", "eps", "png"})
        EXPECT_EQ(eroare_export(dir.filePath(QStringLiteral("k.") + ext), copii),
                  "nothing to export: K in error (the shape reaches 2000000010 mm: sizes and "
                  "coordinates stay within 1000000000 mm)");
    // Layers made by hand reach the writers' own check: its number is short.
    ev::Strat departe;
    departe.cale.addRect(QRectF(0, 0, 1e120, 1));
    departe.umplere = "#000000";
    for (const char* ext : {"pdf", "svg", "eps"}) {
        const QString f = dir.filePath(QStringLiteral("departe.") + ext);
        try {
            if (QByteArray(ext) == "pdf") ev::scrie_pdf(f, {departe});
            if (QByteArray(ext) == "svg") ev::scrie_svg(f, {departe});
            if (QByteArray(ext) == "eps") ev::scrie_eps(f, {departe});
            ADD_FAILURE() << ext << " written";
        } catch (const Eroare& e) {
            EXPECT_EQ(e.mesaj(), "The drawing reaches 1e+120 mm: sizes and "
                                 "coordinates stay within 1000000000 mm.");
        }
    }

    // 184 m with a mark at its far end: one page that poppler draws whole.
    const model::Document mare =
        citit(R"({"nume":"L","tip":"dreptunghi","campuri":{"w":1.84e5,"h":4600}},
                 {"nume":"M","tip":"dreptunghi","umplere":"#000000",
                  "campuri":{"x":1.748e5,"y":0,"w":9200,"h":4600}})");
    const QString pdf = dir.filePath("mare.pdf");
    ev::exporta(pdf, mare);
    EXPECT_EQ(ruleaza(JUDE_QPDF, {"--check", pdf}).cod, 0);
    const QString baza = dir.filePath("mare");
    const Iesire r2 = ruleaza(JUDE_PDFTOPPM, {"-scale-to-x", "400", "-scale-to-y", "-1",
                                              "-singlefile", "-png", pdf, baza});
    ASSERT_EQ(r2.cod, 0) << r2.err.toStdString();
    const QImage img(baza + ".png");
    ASSERT_EQ(img.width(), 400);
    // The filled mark covers the last twentieth of the page, and only that.
    int negre = 0;
    for (int x = 0; x < img.width(); ++x)
        negre += qGray(img.pixel(x, img.height() / 2)) < 128;
    EXPECT_NEAR(negre, 20, 2);
    EXPECT_LT(qGray(img.pixel(img.width() - 5, img.height() / 2)), 128);
}

// DXF numbers stay plain decimals, as CAM readers want them: a text's angle
// as the turn it names, and a number past the digits a double holds refused
// before anything is written.
TEST(ExportLimite, DxfNumbersStayPlainDecimals) {
    QTemporaryDir dir;
    model::Document doc = citit(R"({"nume":"T","tip":"text","text":"A","campuri":{"h":5,"a":1e19}},
        {"nume":"K","tip":"dreptunghi","campuri":{"w":10,"h":10,"nx":3,"px":4.9e8}})");
    const QString f = dir.filePath("t.dxf");
    EXPECT_EQ(dxf_io::scrie(doc, f), 4);
    EXPECT_EQ(judecatori::dxf(f), "");
    QFile in(f);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    const QString t = QString::fromUtf8(in.readAll());
    EXPECT_FALSE(QRegularExpression("[0-9]{20}").match(t).hasMatch());
    EXPECT_TRUE(t.contains(QStringLiteral("\n980000010.0\n")));
    EXPECT_TRUE(t.contains(QStringLiteral(" 50\n280.0\n")));

    dxf_io::DesenDxf d;
    try {
        d.linie({0, 0}, {1e20, 0}, {});
        ADD_FAILURE() << "a number of 21 figures was taken";
    } catch (const model::EroareFisier& e) {
        EXPECT_EQ(e.mesaj(),
                  "The file could not be written: a value is too large for a DXF file: 1e+20");
    }
}

// A text of no height stretched 1e300 times is in error before any writer
// sees it, and the message says so in a number that can be read.
TEST(ExportLimite, ADerivedSizeBeyondTheLimitIsAnErrorOfTheShape) {
    QTemporaryDir dir;
    const model::Document d =
        citit(R"({"nume":"T","tip":"text","text":"Hello","campuri":{"h":0,"kx":1e300}})");
    for (const char* ext : {"pdf", "svg", "eps", "png"}) {
        SCOPED_TRACE(ext);
        const QString m = eroare_export(dir.filePath(QStringLiteral("t.") + ext), d);
        EXPECT_TRUE(m.startsWith("nothing to export: T in error (the shape reaches "))
            << m.toStdString();
        EXPECT_FALSE(QRegularExpression("[0-9]{18}").match(m).hasMatch()) << m.toStdString();
    }
}

namespace {

// The file's text without the lines that carry the drawing.
QByteArray fara_desen(const QString& cale) {
    QFile f(cale);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << cale.toStdString();
    QByteArray o;
    for (const QByteArray& l : f.readAll().split('\n'))
        if (!l.startsWith("<metadata>") && !l.startsWith("%Quilvane-Desen: ")) o += l + '\n';
    return o;
}

} // namespace

// A stroke width below zero is no width, as one that is no number: every
// writer strokes it at the default, so each file is the one of the default.
TEST(ExportLimite, ANegativeStrokeWidthIsTheDefaultInEveryWriter) {
    QTemporaryDir dir;
    const auto cu = [](const char* g) {
        return citit(QByteArray(R"({"nume":"D","tip":"dreptunghi","grosime":)") + g +
                     R"(,"campuri":{"w":40,"h":20}})");
    };
    const model::Document rau = cu("-5"), implicit = cu("0.1");
    QDir(dir.path()).mkpath("rau");
    QDir(dir.path()).mkpath("implicit");
    for (const char* ext : {"svg", "eps", "pdf", "png"}) {
        SCOPED_TRACE(ext);
        const QString a = dir.filePath(QStringLiteral("rau/d.") + ext);
        const QString b = dir.filePath(QStringLiteral("implicit/d.") + ext);
        const QString ma = ev::exporta(a, rau, nullptr, std::nullopt, 600, false);
        const QString mb = ev::exporta(b, implicit, nullptr, std::nullopt, 600, false);
        EXPECT_EQ(ma.mid(ma.lastIndexOf('(')), mb.mid(mb.lastIndexOf('(')));
        if (QByteArray(ext) == "pdf") {
            EXPECT_EQ(din_pdf(a, 600), din_pdf(b, 600));
        } else if (QByteArray(ext) == "png") {
            EXPECT_EQ(QImage(a), QImage(b));
        } else {
            EXPECT_EQ(fara_desen(a), fara_desen(b));
        }
    }
}
