// The machine-program writer, from the worked example to its edge cases.

#include "ajutor.h"
#include "cam/post.h"
#include "operatii/operatii.h"

#include <QFile>
#include <QRegularExpression>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>

using model::Json;
using post::Postprocesor;
using post::Program;

namespace {

// The worked example's definition: every setting absent but the comment template.
Json exemplu(const char* membri = "{}") {
    Json d = j(membri);
    d["format"] = "qvpost";
    if (!d.contains("comentariu")) d["comentariu"] = "({text})";
    d["posturi"] = j(R"([{"nume": "Spindle", "inceput": ["T[T] M06", "[S] M03", "G00 [SAFEZ]"],
                          "schimbare": ["T[T] M06", "[S] M03"], "sfarsit": ["M30"]}])");
    return d;
}

Program scrie(const Postprocesor& p, int64_t scula = 1) {
    return Program(p, p.bloc_pentru(scula), scula, 18000, 20.0);
}

QString worked(const Json& d) {
    const Postprocesor p(d);
    Program g = scrie(p);
    g.comentariu(u"Profil (contur) ăș"_qs);
    g.rapid(10, 20);
    g.rapid({}, {}, 5);
    g.avans({}, {}, -6, 1000);
    g.avans(110, {}, {}, 3000);
    g.arc(130, 40, -6, 20, 0, true, 3000);
    g.avans(130, 40, -6, 3000);
    g.rapid({}, {}, 20);
    const QString t = g.text();
    EXPECT_EQ(g.text(), t); // the writer is not changed
    return t;
}

QString golden(const char* nume) {
    QFile f(QStringLiteral(QUILVANE_TESTE_CAM "/gcode/") + QString::fromLatin1(nume));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << nume;
    return QString::fromUtf8(f.readAll());
}

QStringList linii(const QString& t) {
    QStringList l = t.split(QStringLiteral("\r\n"));
    EXPECT_EQ(l.last(), "");
    l.removeLast();
    return l;
}

TEST(Program, WorkedExampleLineByLine) {
    EXPECT_EQ(linii(worked(exemplu())), linii(golden("exemplu.tap")));
    EXPECT_EQ(linii(worked(exemplu(R"({"spatiu": " "})"))), linii(golden("exemplu_spatiu.tap")));
    const Json numerotat =
        exemplu(R"({"inceput": ["%"], "numerotare": {"format": "N{n}", "start": 10, "pas": 10}})");
    EXPECT_EQ(linii(worked(numerotat)), linii(golden("exemplu_numerotat.tap")));
    Json fara_numarare = numerotat;
    fara_numarare["numerotare"]["numara_nenumerotate"] = false;
    EXPECT_EQ(linii(worked(fara_numarare)).mid(0, 3),
              QStringList({"%", "N10T1 M06", "N20S18000 M03"}));
    EXPECT_EQ(worked(exemplu()), golden("exemplu.tap")); // CR LF, one after the last line

    // Spaced words: the line number is a word like the others.
    Json spatiat = numerotat;
    spatiat["spatiu"] = " ";
    spatiat["inceput"] = Json::array({"%", "G90", " G21"});
    const QStringList l = linii(worked(spatiat));
    EXPECT_EQ(l.mid(0, 5), QStringList({"%", "G90", " G21", "N40 T1 M06", "N50 S18000 M03"}));
    for (const QString& r : l.mid(3))
        EXPECT_TRUE(QRegularExpression("^N\\d+ \\S").match(r).hasMatch()) << r.toStdString();
}

TEST(Program, ModalWordsAndForcedFeeds) {
    const Postprocesor p(exemplu());
    Program g = scrie(p);
    const auto corp = [&] { return linii(g.text()).mid(3); };
    g.rapid(10, 10, 5);
    g.rapid(10.0001, 10, 5);       // the same value text: no line
    g.avans({}, {}, -0.0001, 800); // rounds to a zero without a sign
    g.avans({}, {}, 0, 800);       // equal to the zero written
    g.avans({}, {}, {}, 900);      // the feed alone writes nothing
    g.avans(20, {}, {}, 900);
    g.avans(30, {}, {}, 900);
    g.rapid({}, {}, 5);
    g.avans(40, {}, {}, 900); // after a written rapid: F again
    g.avans(50);              // no feed given: no F
    EXPECT_EQ(corp(),
              QStringList({"G00X10.000Y10.000Z5.000", "G01Z0.000F800.0", "G01X20.000F900.0",
                           "G01X30.000", "G00Z5.000", "G01X40.000F900.0", "G01X50.000", "M30"}));

    // A tool change empties the memory and keeps the position.
    Program h = scrie(p);
    h.rapid(10, 10, 5);
    h.avans({}, {}, -1, 500);
    h.schimba_scula(2, 16000.9);
    h.rapid(10, 10, 5);
    h.avans({}, {}, -1, 500);
    EXPECT_EQ(linii(h.text()).mid(5),
              QStringList(
                  {"T2 M06", "S16000 M03", "G00X10.000Y10.000Z5.000", "G01Z-1.000F500.0", "M30"}));
    EXPECT_EQ(h._scula, 2);
}

TEST(Program, ArcsWrittenAndLinearised) {
    const Postprocesor p(exemplu());
    Program g = scrie(p);
    g.arc(5, 5, {}, 1, 0, false); // before any position: an arc line whatever the setting
    g.rapid(0, 0, 1);
    g.arc(0, 0, 1, 10, 0, false, 2000); // end on start: a full circle, I and J only
    EXPECT_EQ(linii(g.text()).mid(3, 3),
              QStringList({"G03X5.000Y5.000I1.000J0.000", "G00X0.000Y0.000Z1.000",
                           "G03I10.000J0.000F2000.0"}));

    Json d = exemplu();
    d["arce"] = nullptr; // present and false: no arcs
    const Postprocesor fara(d);
    Program h = scrie(fara);
    h.rapid(0, 0, 1);
    h.arc(0, 0, 1, 10, 0, true, 2000);
    const QStringList l = linii(h.text()).mid(4);
    EXPECT_EQ(l.size(), 71 + 1); // 71 pieces and M30
    EXPECT_TRUE(l.first().startsWith("G01X0.")) << l.first().toStdString();
    EXPECT_TRUE(l.first().contains("F2000.0"));
    EXPECT_EQ(l[l.size() - 2], "G01X0.000Y0.000");
    // The first piece of a clockwise turn about (10, 0) from (0, 0) goes up.
    EXPECT_TRUE(l.first().contains("Y0.8")) << l.first().toStdString();
}

TEST(Program, ArcPiecesAndTheirDirections) {
    using post::PunctArc;
    struct Caz {
        PunctArc start;
        double x, y;
        std::optional<double> z;
        double i, j;
        bool orar;
        size_t piese;
    };
    const Caz cazuri[] = {
        {{0, 0}, 0, 0, {}, 10, 0, false, 71},    {{0, 0}, 0, 0, {}, 1, 0, true, 23},
        {{0, 0}, 0, 0, {}, 1000, 0, false, 703}, {{0, 0}, 10, 10, {}, 10, 0, true, 18},
        {{0, 0}, 0, 0, {}, 0.01, 0, false, 2},   {{0, 0}, 0.005, -0.005, {}, 0.005, 0, false, 1},
    };
    for (const auto& c : cazuri) {
        const auto p = post::_puncte_arc(c.start, c.x, c.y, c.z, c.i, c.j, c.orar);
        EXPECT_EQ(p.size(), c.piese) << c.i << " " << c.x;
        EXPECT_EQ(p.back(), (PunctArc{c.x, c.y, c.z})); // the given end itself
        for (const PunctArc& q : p) {
            EXPECT_NEAR(std::hypot(q.x - c.start.x - c.i, q.y - c.start.y - c.j),
                        std::hypot(c.i, c.j), 1e-9);
            EXPECT_FALSE(q.z);
        }
    }
    // A sweep of the wrong sign is the complementary turn in the asked direction.
    const double a = 0.5;
    const auto orar =
        post::_puncte_arc({10, 0}, 10 * std::cos(a), 10 * std::sin(a), {}, -10, 0, true);
    const auto trig = post::_puncte_arc({10 * std::cos(a), 10 * std::sin(a)}, 10, 0, {},
                                        -10 * std::cos(a), -10 * std::sin(a), false);
    EXPECT_LT(orar.front().y, 0); // clockwise from angle 0 goes below the axis
    EXPECT_GT(orar.size(), 60u);
    EXPECT_GT(trig.size(), 60u);
    // A helix: Z grows with the angle; a start without Z gives every piece the end's Z.
    const auto h = post::_puncte_arc({0, 0, 0.0}, 0, 0, -4.0, 10, 0, false);
    EXPECT_NEAR(*h[35].z, -4.0 * 36 / 71, 1e-12);
    for (const auto& q : post::_puncte_arc({0, 0}, 0, 0, -4.0, 10, 0, false))
        EXPECT_EQ(q.z, -4.0);
    EXPECT_THROW(post::_puncte_arc({0, 0}, std::nan(""), 0, {}, 1, 0, false), Eroare);
}

TEST(Program, InverseTimeAndTheRotaryWord) {
    const Postprocesor p(exemplu());
    Program g(p, p.blocuri[0], 1, 18000, 20, j(R"({"litera": "B", "avans": "invers"})"));
    g.rapid(0, 0, 5, 0);
    g.avans({}, {}, -1, 0.5);
    g.avans(10, {}, {}, 0.5, 90);
    g.avans(10, {}, {}, 0.5, 90); // nothing moves: no line
    const QStringList l = linii(g.text());
    EXPECT_EQ(l.mid(3), QStringList({"G93", "G00X0.000Y0.000Z5.000B0.000", "G01Z-1.000F0.5000",
                                     "G01X10.000B90.000F0.5000", "G94", "M30"}));
    Program fara(p, p.blocuri[0], 1, 18000, 20, j(R"({"avans": "compensat"})"));
    fara.rapid(0, 0, 5, 0);
    EXPECT_EQ(linii(fara.text())[3], "G00X0.000Y0.000Z5.000A0.000");
    Program fara_axa = scrie(p);
    fara_axa.rapid(0, 0, 5, 90);
    EXPECT_EQ(linii(fara_axa.text())[3], "G00X0.000Y0.000Z5.000");
}

// Every line a writer gives fits a controller's line, its line end counted:
// a comment is cut to fit and ends in "...", a line of the definition's own
// that cannot fit is refused; nothing of a comment's text ever becomes a
// line of its own.
TEST(Program, EveryLineFitsAControllersLine) {
    const auto octeti = [](const QString& t, const QString& nl) {
        std::vector<qsizetype> r;
        for (const QString& l : t.split(nl))
            r.push_back(l.toUtf8().size() + nl.size());
        r.pop_back(); // after the last line end
        return r;
    };
    struct Caz {
        const char* membri;
        const char* nl;
        int locuri; // the "{text}" of the template
    };
    const Caz cazuri[] = {
        {R"({})", "\r\n", 1},
        {R"({"sfarsit_linie": "\n"})", "\n", 1},
        {R"({"comentariu": "; {text}", "sfarsit_linie": "\n"})", "\n", 1},
        {R"j({"comentariu": "(MSG, {text} / {text})"})j", "\r\n", 2},
        {R"({"numerotare": {"format": "N{n} ", "start": 99999990, "pas": 10}})", "\r\n", 1},
    };
    for (const Caz& c : cazuri) {
        SCOPED_TRACE(c.membri);
        const QString nl = QString::fromLatin1(c.nl);
        const Postprocesor p(exemplu(c.membri));
        Program scurt = scrie(p);
        scurt.comentariu(QStringLiteral("c"));
        const qsizetype rest = scurt.text().split(nl)[3].size() - c.locuri;
        for (const int n : {200, 240, 247, 248, 249, 250, 251, 252, 300, 5000}) {
            Program g = scrie(p);
            const QString text = QString(n, u'x');
            g.comentariu(text);
            g.rapid(1, 2, 3);
            const QString t = g.text();
            for (const qsizetype k : octeti(t, nl))
                EXPECT_LE(k, post::LUNGIME_LINIE) << n;
            // cut only when it must be, and then to as much as fits
            const QString com = t.split(nl)[3];
            const bool lung = rest + c.locuri * n + nl.size() > post::LUNGIME_LINIE;
            EXPECT_EQ(com.contains(QStringLiteral("x...")), lung) << n;
            EXPECT_EQ(com.contains(text), !lung) << n;
            if (lung) {
                EXPECT_GE(com.size() + nl.size(), post::LUNGIME_LINIE - (c.locuri - 1)) << n;
            }
            EXPECT_TRUE(t.split(nl)[4].contains(QStringLiteral("X1.000Y2.000Z3.000"))) << n;
        }
    }
    // line ends and other control characters in a text stay in its comment
    Program g = scrie(Postprocesor(exemplu()));
    g.comentariu(QStringLiteral("Profile\nG00 Z-50\r\tend\x01"));
    EXPECT_EQ(linii(g.text())[3], "(Profile G00 Z-50  end )");
    // a line of the definition's own that cannot fit is refused
    Json d = exemplu();
    d["inceput"] = Json::array({std::string(300, 'G')});
    EXPECT_THROW(scrie(Postprocesor(d)).text(), operatii::EroareArgument);
    d = exemplu();
    d["posturi"][0]["sfarsit"] = Json::array({"M30 (" + std::string(260, 'e') + ")"});
    EXPECT_THROW(scrie(Postprocesor(d)).text(), operatii::EroareArgument);
    // a template that leaves no room for "..." is refused rather than cut to nothing
    d = exemplu();
    d["comentariu"] = "(" + std::string(250, 'c') + " {text})";
    Program lung = scrie(Postprocesor(d));
    lung.comentariu(QStringLiteral("some words"));
    EXPECT_THROW(lung.text(), operatii::EroareArgument);
}

TEST(Program, CommentsAndNumbering) {
    Json d = exemplu(R"({"comentariu": "; {text} {x}"})");
    Program g = scrie(Postprocesor(d));
    g.comentariu(u"Contur (ext) {text} ﬁn – ß"_qs);
    EXPECT_EQ(linii(g.text())[3], "; Contur ext {text} fin   {x}");
    d["comentariu"] = "";
    Program fara = scrie(Postprocesor(d));
    fara.comentariu("x");
    EXPECT_EQ(linii(fara.text()).size(), 4);

    const std::pair<const char*, const char*> numerotari[] = {
        {R"({"format": "N{n:05}", "start": 1, "pas": 1})", "N00001T1 M06"},
        {R"({"format": "{{N}}{n}", "start": "7", "pas": 2.9})", "{N}7T1 M06"},
        {R"({"format": "", "start": 5})", "T1 M06"},
        {R"({"start": 5, "pas": 5})", "T1 M06"},
        {R"({"format": "N{n}", "pas": 0})", "N0T1 M06"},
    };
    for (const auto& [n, prima] : numerotari) {
        Json x = exemplu();
        x["numerotare"] = j(n);
        EXPECT_EQ(linii(scrie(Postprocesor(x)).text()).first(), prima) << n;
    }
    const std::pair<const char*, const char*> rele[] = {
        {R"({"format": "N{k}"})",
         "The line-number format N{k} holds a field other than the line number."},
        {R"({"format": "N{n}", "start": "x"})",
         "The postprocessor setting numerotare has a value that cannot be used."},
        {R"({"format": "N{n}", "start": 9223372036854775800, "pas": 10})",
         "The line numbers grow beyond the largest number."},
        {R"([1])", "The postprocessor setting numerotare has a value that cannot be used."},
    };
    for (const auto& [n, m] : rele) {
        Json x = exemplu();
        x["numerotare"] = j(n);
        EXPECT_EQ(mesaj([&] { scrie(Postprocesor(x)).text(); }), m) << n;
    }
}

TEST(Program, EndLinesAndRefusals) {
    Json d = exemplu();
    d["posturi"][0]["sfarsit"] = {"M05 T[T] [S]", "M30"};
    d["posturi"][0]["scule"] = {1, 10};
    const Postprocesor p(d);
    Program g = scrie(p);
    g.schimba_scula(3, 12000);
    EXPECT_EQ(linii(g.text()).mid(5), QStringList({"M05 T3 S12000", "M30"}));

    // A writer without any line gives one line end alone.
    const Postprocesor gol(Json{{"format", "qvpost"}, {"posturi", Json::array({Json::object()})}});
    EXPECT_EQ(scrie(gol).text(), "\r\n");

    EXPECT_EQ(mesaj([&] { scrie(p, 11); }),
              "tool T11 cannot be used with the ? postprocessor (it has T1-T10)");
    const QString inainte = g.text();
    EXPECT_THROW(g.schimba_scula(12, 1000), Eroare);
    EXPECT_EQ(g.text(), inainte);
    EXPECT_THROW(Program(p, p.blocuri[0], 1, std::nan(""), 20), Eroare);
    Program n = scrie(p);
    EXPECT_EQ(mesaj([&] { n.rapid(std::nan("")); }),
              "A coordinate or feed of the program is not a number.");
    EXPECT_THROW(Program(p, p.blocuri[0], 1, 18000, std::nan("")),
                 Eroare); // its start line holds [SAFEZ]

    Json mult = exemplu(R"({"zecimale_coord": 200})");
    mult["posturi"][0]["inceput"] = Json::array();
    Program m = scrie(Postprocesor(mult)); // the definition loads; a line fails
    EXPECT_EQ(mesaj([&] { m.rapid(1); }),
              "The postprocessor asks for 200 decimals, which cannot be written.");
}

} // namespace
