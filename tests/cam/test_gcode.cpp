// Golden programs of the built-in post-processors, and the outside judge
// (tests/cam/verifica_gcode.py) over every text the writer makes here.
// QUILVANE_SCRIE_GOLDEN=1 writes the golden files anew instead of comparing.

#include "ajutor.h"
#include "baza/texte.h"
#include "cam/import_post.h"
#include "cam/post.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using model::Json;
using post::Postprocesor;
using post::Program;

namespace {

// QUILVANE_TESTE_CAM has to be a string literal set at build time, since it is joined to the text
// after it. Regenerated golden files are written straight into this folder.
const QString GCODE = QStringLiteral(QUILVANE_TESTE_CAM "/gcode");
const QString PP = QStringLiteral(QUILVANE_TESTE_CAM "/pp");
const QString JUDECATOR = QStringLiteral(QUILVANE_TESTE_CAM "/verifica_gcode.py");

// The circles the scenario cuts, for the judge of linearised arcs.
const QStringList CERCURI = {"--cerc", "175", "25", "25", "--cerc", "260", "25", "10"};

// A rectangle profile with a ramp, a full circle, a helix, then T1 to T2.
QString scenariu(const Postprocesor& p) {
    // The program text depends on the order of these calls, so any change here means new golden
    // files. Its circles must also agree with CERCURI.
    Program g(p, p.bloc_pentru(1), 1, 18000, 20.0);
    g.comentariu("Rectangle with a ramp");
    g.rapid(0, 0);
    // Empty braces leave an axis out of the call, so this moves Z alone.
    g.rapid({}, {}, 5);
    g.avans({}, {}, 0, 1000);
    // The ramp goes from 0 to -3 over the first 50 mm of the side, leaving that stretch too
    // shallow. The last feed of the profile goes over it again at full depth.
    g.avans(50, {}, -3, 2000);
    g.avans(100, {}, {}, 3000);
    g.avans({}, 50);
    g.avans(0);
    g.avans({}, 0);
    g.avans(50);
    g.rapid({}, {}, 20);
    g.comentariu("Full circle");
    g.rapid(150, 25);
    g.rapid({}, {}, 5);
    g.avans({}, {}, -3, 1000);
    // The arc ends where it starts, which stands for a full circle. The offset 25, 0 from (150,
    // 25) puts the centre at (175, 25), the first entry in CERCURI.
    g.arc(150, 25, -3, 25, 0, false, 3000);
    g.rapid({}, {}, 20);
    g.comentariu("Helix");
    g.rapid(250, 25);
    g.rapid({}, {}, 5);
    g.avans({}, {}, 0, 1000);
    // Two turns go down 2 mm each; the third stays at -4 and levels the bottom left by the slope.
    // Only the first call gives a feed.
    g.arc(250, 25, -2, 10, 0, true, 2000);
    g.arc(250, 25, -4, 10, 0, true);
    g.arc(250, 25, -4, 10, 0, true);
    g.rapid({}, {}, 20);
    g.schimba_scula(2, 16000);
    g.comentariu("T2 holes");
    for (double x : {50.0, 80.0}) {
        g.rapid(x, 100);
        g.rapid({}, {}, 5);
        g.avans({}, {}, -10, 500);
        g.rapid({}, {}, 20);
    }
    return g.text();
}

// A line wrapped round a cylinder, in inverse time.
QString scenariu_rotativ(const Postprocesor& p) {
    // In inverse time the feed is the reciprocal of the minutes a move takes: 1.25 stands for 0.8
    // minutes, or 48 seconds, whatever the distance.
    Program g(p, p.bloc_pentru(1), 1, 18000, 25.0, p.cnc("rotativ"));
    g.comentariu("Wrapped line");
    g.rapid(0, 0, 25, 0);
    g.avans({}, {}, 19, 0.2);
    g.avans(10, {}, {}, 1.25, 45);
    g.avans(20, {}, {}, 1.25, 90);
    g.avans({}, {}, {}, 0.8, 180);
    g.rapid({}, {}, 25);
    return g.text();
}

// The judge's arguments for the numbering of a definition.
QStringList numerotare(const Postprocesor& p) {
    // "N{n}" without a step gives --numar N --pas 10. Without a numbering object, or with a format
    // that lacks a plain {n} or has a second brace, the result is empty and the judge is told
    // nothing about numbering.
    const Json n = p.cnc("numerotare", Json::object());
    if (!n.is_object() || !n.contains("format")) return {};
    const QString f = model::ca_text(n["format"]);
    const qsizetype k = f.indexOf(QStringLiteral("{n}"));
    if (k < 0 || f.count(u'{') != 1) return {};
    return {"--numar", f.left(k), "--pas", model::ca_text(n.value("pas", Json(10)))};
}

// Offers two independent checks: compara pins the exact text, while judeca asks the outside script
// whether the text is sound, which also covers programs that have no golden file.
class Gcode : public MediuCam {
protected:
    void SetUp() override {
        MediuCam::SetUp();
        post::folder_kit_fortat.clear(); // the program's own built-in folder
    }

    // Writes the text to a file of the test folder and has the judge read it.
    void judeca(const QString& nume, const QString& text, const QStringList& argumente = {}) {
        const QString cale = appdata.filePath(nume);
        scrie(cale, text.toUtf8());
        // The options come before the file path. A nonzero exit code is a failed verdict, and the
        // script's output is shown with it.
        const auto [cod, iesire] = python(QStringList{JUDECATOR} + argumente + QStringList{cale});
        EXPECT_EQ(cod, 0) << nume.toStdString() << "\n" << iesire.toStdString();
    }

    void compara(const QString& nume, const QString& text) {
        const QString cale = GCODE + u'/' + nume;
        // With the variable set nothing is compared, so such a run passes whatever the text is;
        // the new files have to be read before they are kept.
        if (qEnvironmentVariableIsSet("QUILVANE_SCRIE_GOLDEN")) {
            scrie(cale, text.toUtf8());
            return;
        }
        EXPECT_EQ(QString::fromUtf8(citeste(cale)), text) << nume.toStdString();
    }
};

TEST_F(Gcode, BuiltInPostsLoadInAFreshHome) {
    const auto l = post::disponibile();
    QStringList nume;
    for (const auto& p : l) {
        nume << p.nume;
        EXPECT_TRUE(post::e_din_kit(p)) << p.nume.toStdString();
        EXPECT_FALSE(p.descriere().isEmpty());
    }
    EXPECT_EQ(nume, QStringList({"ISO G-code without arcs", "ISO G-code, one file per tool",
                                 "ISO G-code, numbered lines", "ISO G-code",
                                 "ISO G-code, rotary A axis"}));
    // An empty name picks the plain post, although it is not the first in the list.
    EXPECT_EQ(post::gaseste("")->nume, "ISO G-code");
    // Listing and finding posts must not create the user's own folder.
    EXPECT_FALSE(QFileInfo::exists(posturi()));
}

TEST_F(Gcode, GoldenProgramsOfEveryBuiltInPost) {
    const auto l = post::disponibile();
    ASSERT_FALSE(l.empty());
    for (const Postprocesor& p : l) {
        const QString tulpina = texte::tulpina(*p.cale);
        const QString cu = scenariu(p);
        // A definition without the arce key counts as having arcs. Only when arcs are off does the
        // judge get the circles, to measure the chords against them.
        compara(tulpina + ".tap", cu);
        judeca(tulpina + ".tap", cu,
               numerotare(p) + (model::adevarat(p.cnc("arce", true)) ? QStringList{} : CERCURI));

        // Changes a copy of the definition, so p keeps its own arc setting for the rotary check
        // below.
        Json fara = *p.date;
        fara["arce"] = false;
        const Postprocesor f(fara, p.cale);
        const QString liniar = scenariu(f);
        compara(tulpina + "_fara_arce.tap", liniar);
        judeca(tulpina + "_fara_arce.tap", liniar, numerotare(f) + CERCURI);

        if (p.cnc("rotativ").is_object()) {
            const QString r = scenariu_rotativ(p);
            compara(tulpina + "_invers.tap", r);
            judeca(tulpina + "_invers.tap", r);
            // Both codes must stand alone on a line: inverse time is switched on and then back to
            // feed per minute.
            EXPECT_TRUE(r.contains("\r\nG93\r\n") && r.contains("\r\nG94\r\n"));
        }
    }
}

TEST_F(Gcode, SamplesOfBuiltInAndConvertedPostsPassTheJudge) {
    std::vector<Postprocesor> toate = post::disponibile();
    // Each entry becomes one post; the last one is converted from two files together.
    const QStringList fisiere[] = {
        {"router_atc.pp"}, {"mill_fara_arce.pp"}, {"Router_spindle.pp", "Router_drill.pp"}};
    for (const QStringList& f : fisiere) {
        QStringList cai;
        for (const QString& n : f)
            cai << PP + u'/' + n;
        toate.emplace_back(import_post::converteste(cai).first);
    }
    int k = 0;
    for (const Postprocesor& p : toate) {
        // The counter keeps the file names apart when several posts give their samples the same
        // name.
        for (const auto& [nume, text] : post::program_proba(p))
            judeca(QStringLiteral("%1_%2").arg(++k).arg(nume), text, numerotare(p));
    }
}

TEST_F(Gcode, TheJudgeCatchesFaults) {
    // Each text has one fault: an arc with radius 4 at its start and 6 at its end, a negative
    // zero, a NaN, mixed line ends, a missing last line end, a jump from 10 to 30 in steps of 10,
    // a chord straight through the circle's centre, and a character outside ASCII.
    const std::pair<const char*, QStringList> rele[] = {
        {"G00 X0.000 Y0.000\r\nG02 X10.000 Y0.000 I4.000 J0.000\r\n", {}},
        {"G00 X-0.000\r\n", {}},
        {"G01 Xnan\r\n", {}},
        {"G00 X0\r\nG01 X1\n", {}},
        {"G00 X0\r\nG01 X1", {}},
        {"N10 G00 X0\r\nN30 G01 X1\r\n", {"--numar", "N", "--pas", "10"}},
        {"G00 X150 Y25\r\nG01 X200 Y25\r\n", {"--cerc", "175", "25", "25"}},
        {"(\xc8\x99)\r\n", {}},
    };
    int k = 0;
    for (const auto& [text, arg] : rele) {
        const QString cale = appdata.filePath(QStringLiteral("rau%1.tap").arg(++k));
        // The bytes are written as they stand, so the line ends and the last case reach the judge
        // unchanged.
        scrie(cale, QByteArray(text));
        EXPECT_NE(python(QStringList{JUDECATOR} + arg + QStringList{cale}).first, 0) << text;
    }
}

} // namespace
