// Values of a read drawing that are not finite or go beyond the limit of
// typed values: the shape is in error with the reason, the value stays as
// it is, the pass marks the shape so that no writer takes it, and the file
// keeps the texts it was read with.

#include "ajutor.h"
#include "calcul/calcul_paralel.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

using namespace ajutor;
using calcul::Calcul;

namespace {

const QString LIMITA = QStringLiteral("sizes and coordinates stay within 1000000000 mm");

model::Document citit(const char* json) {
    return model::citeste_text(QByteArray(json));
}

// One shape D on its own, from the members of its drawing-file entry.
model::Document unul(const char* membri) {
    return citit((QByteArray(R"({"forme":[{"nume":"D",)") + membri + "}]}").constData());
}

struct Prag {
    qsizetype vechi = calcul::prag_paralel();
    explicit Prag(qsizetype p) { calcul::seteaza_prag_paralel(p); }
    ~Prag() { calcul::seteaza_prag_paralel(vechi); }
};

} // namespace

// Every kind of value that reaches the geometry, as a drawing file gives it:
// the reason names the value, and saving writes the text that was read.
TEST(Limita, ValuesOfAReadDrawing) {
    const struct {
        const char* membri;
        const char* eroare; // the whole error text of the shape
        const char* camp;   // a field the fallback puts at 0, or none
        const char* pastrat;
    } cazuri[] = {
        {R"("tip":"dreptunghi","campuri":{"x":0,"y":0,"w":1e100,"h":10})",
         "w = 1e+100: sizes and coordinates stay within 1000000000 mm", "w", "1e+100"},
        {R"("tip":"dreptunghi","campuri":{"x":0,"y":0,"w":"1e999","h":10})",
         "w is too large for a number", "w", "\"1e999\""},
        {R"("tip":"text","text":"Hello","campuri":{"x":0,"y":0,"h":1e18})",
         "h = 1e+18: sizes and coordinates stay within 1000000000 mm", "h", "1e+18"},
        {R"("tip":"cerc","campuri":{"cx":5,"cy":5,"r":1e300})",
         "r = 1e+300: sizes and coordinates stay within 1000000000 mm", "r", "1e+300"},
        {R"("tip":"dreptunghi","campuri":{"x":"nan","y":0,"w":10,"h":10})", "x is not a number",
         "x", "\"nan\""},
        // One millimetre past the limit.
        {R"("tip":"linie","campuri":{"x1":0,"y1":0,"x2":1000000001,"y2":0})",
         "x2 = 1000000001: sizes and coordinates stay within 1000000000 mm", "x2", "1000000001"},
        {R"("tip":"polilinie","puncte":[[0,0,0],["1e12",5,0],[5,5,0]],"inchisa":true)",
         "x of point 2 = 1000000000000: sizes and coordinates stay within 1000000000 mm", nullptr,
         "\"1e12\""},
        {R"("tip":"polilinie","puncte":[[0,0,0],[10,0,"nan"],[5,5,0]],"inchisa":true)",
         "bulge of point 2 is not a number", nullptr, "\"nan\""},
        {R"("tip":"polilinie","puncte":[[0,0,0],[10,0,0],[5,5,0]],"inchisa":true,)"
         R"("inele":[[[1,1,0],[2,1,0],[1,"inf",0]]])",
         "y of point 3 of hole 1 is too large for a number", nullptr, "\"inf\""},
        // Copies and corners keep their own prefixes, and name the value once.
        {R"("tip":"dreptunghi","campuri":{"x":0,"y":0,"w":5,"h":5,"nx":2,"px":1e100})",
         "px = 1e+100: sizes and coordinates stay within 1000000000 mm", "px", "1e+100"},
        {R"("tip":"polilinie","puncte":[[0,0,0,1e300,"rotunjire"],[10,0,0],[5,5,0]],)"
         R"("inchisa":true)",
         "corner of point 1: radius = 1e+300: sizes and coordinates stay within 1000000000 mm",
         nullptr, "1e+300"},
        // Fields that each hold but put the shape beyond.
        {R"("tip":"dreptunghi","campuri":{"x":900000000,"y":0,"w":900000000,"h":10})",
         "the shape reaches 1800000000 mm: sizes and coordinates stay within 1000000000 mm",
         nullptr, "900000000"},
        // An arc of nearly a whole turn over a chord of 100 m.
        {R"("tip":"polilinie","puncte":[[0,0,50000],[100000,0,0]],"inchisa":false)",
         "the shape reaches", nullptr, "50000"},
        {R"("tip":"text","text":"Hello","campuri":{"x":0,"y":0,"h":10,"kx":1e300})",
         "the shape reaches", nullptr, "1e+300"},
        // What the shape paints is held, not only its own box: a text of no
        // height is painted at the least height, and copies go as far as
        // their steps take them.
        {R"("tip":"text","text":"Hello","campuri":{"x":0,"y":0,"h":0,"kx":1e300})",
         "the shape reaches", nullptr, "1e+300"},
        {R"("tip":"text","text":"Hello","campuri":{"x":0,"y":0,"h":-2,"kx":1e300})",
         "the shape reaches", nullptr, "1e+300"},
        {R"("tip":"cerc","campuri":{"cx":0,"cy":0,"r":1,"nx":1000,"px":1e7})",
         "the shape reaches 9990000001 mm: sizes and coordinates stay within 1000000000 mm",
         nullptr, "10000000"},
        {R"("tip":"cerc","campuri":{"cx":0,"cy":0,"r":1,"ny":3,"py":-6e8})",
         "the shape reaches -1200000001 mm: sizes and coordinates stay within 1000000000 mm",
         nullptr, "-600000000"},
    };
    for (const auto& c : cazuri) {
        SCOPED_TRACE(c.membri);
        model::Document d = unul(c.membri);
        Calcul p(d);
        ASSERT_TRUE(p.erori.contains("D"));
        // (Where the far end is the font's or the arc's, only its start.)
        const QString e = QString::fromUtf8(c.eroare);
        if (e == "the shape reaches") {
            EXPECT_TRUE(p.erori.value("D").startsWith(e)) << p.erori.value("D").toStdString();
        } else {
            EXPECT_EQ(p.erori.value("D"), e);
        }
        // Numbers in short form, never hundreds of digits.
        EXPECT_FALSE(
            QRegularExpression(QStringLiteral("\\d{18}")).match(p.erori.value("D")).hasMatch())
            << p.erori.value("D").toStdString();
        EXPECT_TRUE(p.peste_limita.contains("D"));
        // The shape is still there to select and mend; its box is within
        // the limit or none a reader could use.
        ASSERT_TRUE(p.val.contains("D"));
        ASSERT_TRUE(p.cutii.contains("D"));
        const calcul::Cutie b = p.cutii.value("D");
        EXPECT_TRUE(calcul::in_limita(b) ||
                    std::all_of(b.begin(), b.end(), [](double v) { return std::isnan(v); }));
        // The value stays as read, for the readers that leave such shapes alone.
        if (c.camp) {
            EXPECT_FALSE(calcul::in_limita(p.valoare("D", c.camp)));
        }
        EXPECT_TRUE(model::text_fisier(d).contains(c.pastrat)) << c.pastrat;
    }
}

// Values that are no lengths hold to finite values only, and the limit
// itself is within it.
TEST(Limita, AnglesCountsAndTheLimitItself) {
    const char* bune[] = {
        R"("tip":"arc","campuri":{"cx":0,"cy":0,"r":10,"a1":1e19,"a2":"1e19+2048"})",
        R"("tip":"text","text":"A","campuri":{"x":0,"y":0,"h":5,"a":1e300})",
        R"("tip":"dreptunghi","campuri":{"x":0,"y":0,"w":1,"h":1,"nx":1e6,"ny":-3})",
        R"("tip":"dreptunghi","campuri":{"x":-1000000000,"y":0,"w":1000000000,"h":1e9})",
        R"("tip":"polilinie","gen":"stea","campuri":{"x":0,"y":0,"n":1e18})",
    };
    for (const char* m : bune) {
        SCOPED_TRACE(m);
        model::Document d = unul(m);
        Calcul p(d);
        EXPECT_FALSE(p.peste_limita.contains("D")) << p.erori.value("D").toStdString();
        EXPECT_FALSE(p.erori.value("D").contains(LIMITA)) << p.erori.value("D").toStdString();
    }
    // A value beyond a number's range is named as such, either way; NaN is
    // no number.
    const std::pair<const char*, const char*> nefinite[] = {
        {"nan", "a1 is not a number"},
        {"1e400", "a1 is too large for a number"},
        {"-1e400", "a1 is too far below zero for a number"},
    };
    for (const auto& [scris, eroare] : nefinite) {
        const std::string m =
            std::string(R"("tip":"arc","campuri":{"cx":0,"cy":0,"r":10,"a1":")") + scris + "\"}";
        model::Document d = unul(m.c_str());
        Calcul p(d);
        EXPECT_EQ(p.erori.value("D"), eroare) << scris;
        EXPECT_TRUE(p.peste_limita.contains("D")) << scris;
    }
}

// A shape that reads a value beyond the limit fails with its reason, as a
// formula error spreads, and is marked too: its geometry rests on that
// value. A locked distance beyond the limit fails its own shape.
TEST(Limita, ReadersAndLockedDistances) {
    model::Document d = citit(R"({"forme":[
        {"nume":"A","tip":"dreptunghi","campuri":{"x":0,"y":0,"w":1e100,"h":10}},
        {"nume":"B","tip":"dreptunghi","campuri":{"x":"A.dr","y":0,"w":10,"h":10}},
        {"nume":"C","tip":"dreptunghi","campuri":{"x":0,"y":20,"w":10,"h":10},
         "cote":{"st":{"ref":"E","muchie":"dr","d":"1e100"}}},
        {"nume":"E","tip":"dreptunghi","campuri":{"x":0,"y":40,"w":10,"h":10}}]})");
    Calcul p(d);
    EXPECT_EQ(eroare(p, "A.lat"), p.erori.value("A"));
    EXPECT_EQ(p.erori.value("B"), p.erori.value("A"));
    EXPECT_TRUE(p.peste_limita.contains("B"));
    EXPECT_EQ(p.erori.value("C"),
              "locked distance (left) = 1e+100: sizes and coordinates stay within 1000000000 mm");
    EXPECT_TRUE(p.peste_limita.contains("C"));
    EXPECT_FALSE(p.erori.contains("E"));
    EXPECT_FALSE(p.peste_limita.contains("E"));
}

// The mark lives as the pass's other tables do: carried over with an
// unchanged shape, gone when the value is mended, set by a move that takes
// a shape beyond the limit, and the same when many shapes are computed on
// worker threads.
TEST(Limita, LaterPassesAndWorkerThreads) {
    model::Document d = citit(R"({"forme":[
        {"nume":"A","tip":"dreptunghi","campuri":{"x":0,"y":0,"w":1e100,"h":10}},
        {"nume":"B","tip":"dreptunghi","campuri":{"x":0,"y":20,"w":10,"h":10}}]})");
    Calcul p1(d);
    Calcul p2(d, &p1, QSet<QString>{});
    EXPECT_TRUE(p2.peste_limita.contains("A"));
    EXPECT_FALSE(p2.peste_limita.contains("B"));

    d.forma("A")->campuri.seteaza("w", "10");
    Calcul p3(d, &p2, QSet<QString>{"A"});
    EXPECT_FALSE(p3.erori.contains("A"));
    EXPECT_FALSE(p3.peste_limita.contains("A"));

    // A move of a plain shape is carried over as a shift of its last values.
    d.forma("B")->campuri.seteaza("x", "2000000000");
    Calcul p4(d, &p3, QSet<QString>{"B"});
    EXPECT_TRUE(p4.peste_limita.contains("B"));
    EXPECT_TRUE(p4.erori.value("B").contains(LIMITA)) << p4.erori.value("B").toStdString();
    d.forma("B")->campuri.seteaza("x", "0");
    Calcul p5(d, &p4, QSet<QString>{"B"});
    EXPECT_FALSE(p5.peste_limita.contains("B"));

    // Many shapes, every tenth beyond the limit in some way.
    model::Document mare;
    const char* rele[] = {"1e100", "nan", "inf", "A0.w * 1e300"};
    for (int i = 0; i < 800; ++i) {
        const QString w = i % 10 == 5 ? rele[(i / 10) % 4] : QString::number(1 + i % 7);
        adauga(mare, dreptunghi(QStringLiteral("A%1").arg(i), QString::number(i), "0", w, "3"));
    }
    const auto marcate = [&](qsizetype prag) {
        Prag p(prag);
        Calcul c(mare);
        QStringList r = c.peste_limita.keys();
        r.sort();
        return r;
    };
    const QStringList singur = marcate(0);
    EXPECT_EQ(singur.size(), 80);
    EXPECT_EQ(marcate(1), singur);
}
