// Joined programs, the simulator variant and the sample programs.

#include "ajutor.h"
#include "cam/post.h"

#include <gtest/gtest.h>

using model::Json;
using post::Postprocesor;
using post::Program;

namespace {

// format and posturi are set after membri is parsed, so they replace keys of the same name given
// there.
Json def(const char* posturi, const char* membri = "{}") {
    Json d = j(membri);
    d["format"] = "qvpost";
    d["posturi"] = j(posturi);
    return d;
}

// A program whose text is exactly the given lines (end lines of its block).
Program cu_linii(const Postprocesor& p, const QStringList& sfarsit) {
    Json b = Json::object();
    b["sfarsit"] = Json::array();
    for (const QString& l : sfarsit)
        b["sfarsit"].push_back(l.toStdString());
    // Starting from p's definition keeps its line end and joining settings; the blocks alone are
    // replaced, by one with nothing but end lines.
    Json d = *p.date;
    d["posturi"] = Json::array({b});
    const Postprocesor q(d);
    return Program(q, q.blocuri[0], 1, 1000, 10);
}

TEST(Lipire, OnlyTheLastLineOfEveryProgramButTheLastIsDropped) {
    const Postprocesor p(def(R"([{}])"));
    struct Caz {
        std::vector<QStringList> programe;
        const char* asteptat;
    };
    // The dropped line must end in the exact code: "N120 M30" goes, but "M30 (END)" and "m30"
    // stay. Just the last line is looked at, so a closing "%" protects the M30 above it. A single
    // program is also the last one and keeps its end, and an empty list gives an empty text.
    const Caz cazuri[] = {
        {{{"G0", "N120 M30"}, {"G1", "M30"}}, "G0\r\nG1\r\nM30\r\n"},
        {{{"G0", "M30", "%"}, {"G1", "M30"}}, "G0\r\nM30\r\n%\r\nG1\r\nM30\r\n"},
        {{{"G0", "M30 (END)"}, {"M30"}}, "G0\r\nM30 (END)\r\nM30\r\n"},
        {{{"G0", "m30"}, {"M30"}}, "G0\r\nm30\r\nM30\r\n"},
        {{{"G0", "M30"}}, "G0\r\nM30\r\n"},
        {{}, ""},
    };
    for (const auto& c : cazuri) {
        std::vector<Program> l;
        for (const QStringList& x : c.programe)
            l.push_back(cu_linii(p, x));
        EXPECT_EQ(post::lipeste(p, l), QString::fromUtf8(c.asteptat)) << c.asteptat;
    }
}

TEST(Lipire, TrailingLineEndsAndOtherLineEnds) {
    // Blank end lines make a run of line ends: all of it goes first.
    const Postprocesor p(def(R"([{}])"));
    std::vector<Program> l;
    l.push_back(cu_linii(p, {"G0", "M30", "", ""}));
    l.push_back(cu_linii(p, {"M30"}));
    // The first text ends in three line ends in a row. Were they not stripped first, the last line
    // would be empty and the M30 would stay in the middle of the joined program.
    EXPECT_EQ(post::lipeste(p, l), "G0\r\nM30\r\n");

    // An empty lipire_scoate switches the dropping off, so both M30 lines remain, here with the
    // definition's own line end.
    const Postprocesor lf(def(R"([{}])", R"({"sfarsit_linie": "\n", "lipire_scoate": ""})"));
    std::vector<Program> m;
    m.push_back(cu_linii(lf, {"G0", "M30"}));
    m.push_back(cu_linii(lf, {"M30"}));
    EXPECT_EQ(post::lipeste(lf, m), "G0\nM30\nM30\n");

    // Without a line end the texts are only put one after the other.
    const Postprocesor gol(def(R"([{}])", R"({"sfarsit_linie": ""})"));
    std::vector<Program> n;
    n.push_back(cu_linii(gol, {"G0", "M30"}));
    n.push_back(cu_linii(gol, {"M30"}));
    EXPECT_EQ(post::lipeste(gol, n), "G0M30M30");
}

TEST(Simulare, EveryBlockAnnouncesItsTool) {
    // To count as an announcement, T[T] and M6 must share a line. Block 0 has them on two lines;
    // block 1 has M60 and M061, which are other codes, a lower-case line, and M06 without a tool.
    // Block 2 shows accepted forms: M06 first, or a space inside the code.
    const Json d = def(R"([{"inceput": ["M6", "T[T]"], "schimbare": ["T[T] M6"]},
                           {"inceput": ["T[T] M60", "T[T] M061", "t[T] m6", "M06"]},
                           {"inceput": ["M06 T[T]"], "schimbare": ["T[T] M 06"]}])",
                       R"({"comentariu": "; {text}", "fisier_pe_scula": true})");
    const Postprocesor p(d, QStringLiteral("/x/a.qvpost"));
    const Postprocesor s = post::pentru_simulare(p);
    EXPECT_EQ(*p.date, d); // the given post is not changed
    EXPECT_EQ(s.cale, p.cale);
    // The simulator variant is one program, so the split into a file per tool is turned off.
    EXPECT_EQ(s.cnc("fisier_pe_scula"), false);
    EXPECT_EQ(s.cnc("comentariu"), "; {text}");
    // The announcement is put in front and the block's own lines stay after it, unchanged.
    EXPECT_EQ(s.blocuri[0].inceput, QStringList({"T[T] M06", "M6", "T[T]"}));
    EXPECT_EQ(s.blocuri[0].schimbare, QStringList({"T[T] M6"}));
    EXPECT_EQ(s.blocuri[1].inceput.first(), "T[T] M06");
    // Block 1 has no tool change lines, so it gets the announcement as its single one.
    EXPECT_EQ(s.blocuri[1].schimbare, QStringList({"T[T] M06"}));
    EXPECT_EQ(s.blocuri[2].inceput, QStringList({"M06 T[T]"}));
    EXPECT_EQ(s.blocuri[2].schimbare, QStringList({"T[T] M 06"}));
    // An empty comment form would write no comments, so it is replaced; a form that is set, like
    // "; {text}" above, is kept.
    EXPECT_EQ(post::pentru_simulare(Postprocesor(def(R"([{}])", R"({"comentariu": ""})")))
                  .cnc("comentariu"),
              "({text})");
}

TEST(Proba, ToolsFromTheFirstTwoBlocks) {
    struct Caz {
        const char* posturi;
        bool pe_scula;
        std::vector<const char*> fisiere;
        const char* scule; // the tool changes in order, as "T" lines
    };
    // A block with tool change lines gives two tools, and one without them gives one. The third
    // case has a single tool, so its file gets no number or tool suffix even with a file per tool.
    // In the last case the first block gives T1, the second T2 and T3, and the third block is not
    // used.
    const Caz cazuri[] = {
        {R"([{"inceput": ["T[T]"], "schimbare": ["T[T]"], "sfarsit": ["M30"]}])",
         false,
         {"program.tap"},
         "T1 T2"},
        {R"([{"inceput": ["T[T]"], "schimbare": ["T[T]"], "sfarsit": ["M30"]}])",
         true,
         {"program_1_T1.tap", "program_2_T2.tap"},
         "T1 T2"},
        {R"([{"scule": [5, 5], "inceput": ["T[T]"], "sfarsit": ["M30"]}])",
         true,
         {"program.tap"},
         "T5"},
        {R"([{"scule": [1, 1], "inceput": ["T[T]"], "sfarsit": ["M30"]},
             {"scule": [2, 10], "inceput": ["T[T]"], "schimbare": ["T[T]"], "sfarsit": ["M30"]},
             {"scule": [11, 20], "inceput": ["T[T]"]}])",
         false,
         {"program.tap"},
         "T1 T2 T3"},
    };
    for (const auto& c : cazuri) {
        Json d = def(c.posturi);
        // Set just when true, so the other cases run with the key missing and also cover its
        // default.
        if (c.pe_scula) d["fisier_pe_scula"] = true;
        const auto r = post::program_proba(Postprocesor(d));
        // Must stop the test on a mismatch, as the loop below indexes c.fisiere by the position in
        // r.
        ASSERT_EQ(r.size(), c.fisiere.size()) << c.posturi;
        QStringList scule;
        for (size_t i = 0; i < r.size(); ++i) {
            EXPECT_EQ(r[i].first, c.fisiere[i]);
            // In these definitions the lines that start with T come from T[T] alone, so collecting
            // them gives the tools in order across all files.
            for (const QString& l : r[i].second.split(QStringLiteral("\r\n")))
                if (l.startsWith(u'T')) scule << l;
            // Every file but a joined one's programs ends in its own end code.
            EXPECT_TRUE(r[i].second.endsWith("M30\r\n")) << r[i].second.toStdString();
        }
        EXPECT_EQ(scule.join(u' '), c.scule) << c.posturi;
    }
    // In the joined sample of two programs the first lost its M30.
    const auto r = post::program_proba(Postprocesor(def(cazuri[3].posturi)));
    // T1 and the pair T2, T3 come from different blocks, hence two programs with an M30 each; the
    // one left closes the joined text.
    EXPECT_EQ(r[0].second.count(QStringLiteral("M30")), 1);
}

TEST(Proba, TheSampleCutOfOneTool) {
    // The second literal needs the delimiter j: its text contains a bracket followed by a quote,
    // which would end a plain raw string early.
    const auto r =
        post::program_proba(Postprocesor(def(R"([{"scule": [3, 3], "inceput": ["T[T] M06"],
                                                             "sfarsit": ["M30"]}])",
                                             R"j({"spatiu": " ", "comentariu": "({text})"})j")));
    // The arc starts at X110 Y10, where the line before it ended. I0 J20 puts the centre at X110
    // Y30, so X130 Y30 closes a counterclockwise quarter circle of radius 20. The last, empty
    // element comes from the line end after M30.
    EXPECT_EQ(r[0].second.split(QStringLiteral("\r\n")),
              QStringList({"T3 M06", "(Profile T3)", "G00 X10.000 Y10.000", "G00 Z5.000",
                           "G01 Z-6.000 F1000.0", "G01 X110.000 F3000.0",
                           "G03 X130.000 Y30.000 I0.000 J20.000", "G01 Y60.000", "G00 Z20.000",
                           "M30", ""}));
    // No tool fits a range from 5 down to 3, so there is nothing to make a sample with, and the
    // result is an Eroare, not an empty program.
    EXPECT_THROW(post::program_proba(Postprocesor(def(R"([{"scule": [5, 3]}])"))), Eroare);
}

} // namespace
