// Another package's post files: the reader, then the conversion, each case
// over a small file written here from the format's grammar.

#include "ajutor.h"
#include "cam/import_post.h"
#include "cam/post.h"
#include "limbi/limbi.h"

#include <functional>
#include <gtest/gtest.h>

using import_post::Citire;
using model::Json;

namespace {

// The tests go through real files on disk because the file name is itself an input: it heads the
// messages, fills the description and stands in for a missing post name.
class ImportPost : public MediuCam {
protected:
    // Several tests write the same name again and again, so this relies on scrie replacing the
    // earlier content. The returned path is what the reader and the converter take.
    QString fisier(const QString& nume, const QByteArray& text) {
        const QString cale = appdata.filePath(nume);
        scrie(cale, text);
        return cale;
    }
    // Reads text under the fixed name a.pp, without converting it, so a test can look at the
    // settings, variables and blocks before any rule of the conversion touches them.
    Citire citire(const QByteArray& text) { return import_post::citeste(fisier("a.pp", text)); }
    // One file converted; the definition and the messages.
    std::pair<Json, QStringList> un_fisier(const QByteArray& text, const QString& nume = "a.pp") {
        // The name matters to the result: messages begin with it, and the post takes its name from
        // it when the text has no POST_NAME.
        return import_post::converteste({fisier(nume, text)});
    }
    // The order of the list is kept in the paths, and the conversion depends on it: it gives the
    // index in "posturi", the default tool range and the file whose line ending and opening lines
    // win.
    std::pair<Json, QStringList> fisiere(const std::vector<std::pair<QString, QByteArray>>& f) {
        QStringList cai;
        for (const auto& [n, t] : f)
            cai << fisier(n, t);
        return import_post::converteste(cai);
    }
};

// A file that converts: a rapid move, a clockwise arc unless told, and the given lines.
QByteArray pp(const QByteArray& rest, const QByteArray& rapid = "\"G00 [X] [Y] [Z]\"",
              bool arc = true) {
    // The rapid line is what makes the text acceptable as a postprocessor, and the arc block keeps
    // the "no arcs" message out of tests about other things. As rest comes last, a quoted line at
    // its very start would join the arc block, or the rapid one when arc is false; settings and
    // VAR lines may follow a block freely.
    return "begin RAPID_MOVE\n" + rapid + "\n" +
           (arc ? "begin CW_ARC_MOVE\n\"G02 [X] [Y] [I] [J]\"\n" : "") + rest;
}

// One text packs the odd cases together: quotes missing on one side, a quote inside a value, a key
// that merely starts with "end", mixed case, a block begun twice and a lone quote as the last
// line.
TEST_F(ImportPost, ReaderRules) {
    const QByteArray text = "+ Router\n"
                            "+\n"
                            "\"before any block\"\n"
                            "POST_NAME = \"Router ATC\"\n"
                            "unit = mm\"\n"
                            "quoted = \"x\n"
                            "inner = a\"b\n"
                            "empty =\n"
                            "endpoint = 2\n"
                            "VAR X_POSITION = [X|C| X|1.3] trailing\n"
                            "var feed = [F]\n"
                            "begin HEADER\n"
                            "\"%\"\n"
                            "\"G21 \"quoted\" \"\n"
                            "\"G90\" remark\n"
                            "BEGIN header\n"
                            "\"G17\"\n"
                            "begin FOOTER\n"
                            "\"M30\"\n"
                            "begin  HEADER extra words\n"
                            "\"G20\"\n"
                            "local x = 1\n"
                            "  x = 5  \n"
                            "\"\n";
    // The same text with LF, CR LF and lone CR must read identically; a CR LF pair taken as two
    // breaks, or a CR left at the end of a line, would show up in the values below.
    for (const QByteArray& t :
         {text, QByteArray(text).replace("\n", "\r\n"), QByteArray(text).replace("\n", "\r")}) {
        const Citire c = citire(t);
        EXPECT_EQ(c.fisier, "a.pp");
        EXPECT_EQ(c.comentarii, QStringList({"Router", ""}));
        // Keys are put in upper case and keep their order of appearance. INNER is missing because
        // a quote in the middle of a value voids the line, while "endpoint" stays a setting
        // although it begins like the script word "end". The "local x = 1" line adds no key; X
        // comes from the indented line after it.
        EXPECT_EQ(c.setari.chei(),
                  std::vector<QString>({"POST_NAME", "UNIT", "QUOTED", "EMPTY", "ENDPOINT", "X"}));
        EXPECT_EQ(c.setari.valoare("POST_NAME"), "Router ATC");
        // A quote on one side only is still stripped: mm" gives mm, and "x gives x.
        EXPECT_EQ(c.setari.valoare("UNIT"), "mm");
        EXPECT_EQ(c.setari.valoare("QUOTED"), "x");
        EXPECT_EQ(c.setari.valoare("EMPTY"), "");
        EXPECT_EQ(c.setari.valoare("X"), "5");
        // The fields are split at the bars and not trimmed, so the space in " X" survives; the
        // conversion needs it to tell whether words are spaced. Text after the closing bracket is
        // dropped.
        EXPECT_EQ(c.var.valoare("X_POSITION"), (import_post::Variabila{"[X]", "C", " X", "1.3"}));
        // A variable with nothing but a name gets "A" as its second field and empty strings for
        // the rest, which the conversion later reads as "written on every line".
        EXPECT_EQ(c.var.valoare("FEED"), (import_post::Variabila{"[F]", "A", "", ""}));
        // Block names ignore case, so "BEGIN header" reopens HEADER. A reopened block keeps its
        // first place in the order, ahead of FOOTER, even though its content is replaced.
        EXPECT_EQ(c.blocuri.chei(), std::vector<QString>({"HEADER", "FOOTER"}));
        EXPECT_EQ(c.blocuri.valoare("HEADER"), QStringList{"G20"}); // the last begin emptied it
        EXPECT_EQ(c.blocuri.valoare("FOOTER"), QStringList{"M30"});
        EXPECT_TRUE(c.lua);
    }
    // HEADER is begun once here, so its lines can be seen: just the outer quotes go, and the inner
    // ones and the trailing space stay. Without a script word the lua flag stays false.
    const Citire b = citire("begin HEADER\n\"%\"\n\"G21 \"quoted\" \"\n");
    EXPECT_EQ(b.blocuri.valoare("HEADER"), QStringList({"%", "G21 \"quoted\" "}));
    EXPECT_FALSE(b.lua);
    // Every break the format knows; a byte-order mark stays on the first line.
    const Citire r = citire("\xEF\xBB\xBF"
                            "a = 1\x0b"
                            "b = 2\x0c"
                            "c = 3\x1c"
                            "d = 4\xc2\x85"
                            "e = 5\xe2\x80\xa8"
                            "f = 6\xe2\x80\xa9"
                            "g = 7\x1d"
                            "h = 8\x1e"
                            "i = 9\n\377 = 1\n");
    // A is missing because the mark glued to it spoils the name, and the last line, whose name is
    // the single byte 0xFF, gives no setting either. The others prove that each separator ended
    // its line.
    EXPECT_EQ(r.setari.chei(), std::vector<QString>({"B", "C", "D", "E", "F", "G", "H", "I"}));
    EXPECT_TRUE(citire("end\n").lua);
    EXPECT_THROW(import_post::citeste(appdata.filePath("lipsa.pp")), Eroare);
}

TEST_F(ImportPost, LineEndsAndDecimals) {
    // Each bracket holds a decimal character code: [13][10] is CR LF, leading zeros are allowed,
    // and a zero code yields a real null character. Text without brackets, or no setting at all,
    // falls back to CR LF.
    const std::pair<std::optional<QString>, QString> capete[] = {
        {QStringLiteral("[13][10]"), "\r\n"},
        {QStringLiteral("[13] [10]"), "\r\n"},
        {QStringLiteral("[10]"), "\n"},
        {QStringLiteral("[0013]"), "\r"},
        {QStringLiteral("CRLF"), "\r\n"},
        {std::nullopt, "\r\n"},
        {QStringLiteral("[65][0]"), QStringLiteral("A") + QChar(0)},
    };
    for (const auto& [t, nl] : capete)
        EXPECT_EQ(import_post::_sfarsit_linie(t), nl) << t.value_or("-").toStdString();
    // A bracketed code that names no character is an error, not a case for the fallback: 1114112
    // is one past the last Unicode code point, 55296 is the first surrogate, and the third number
    // does not fit in 64 bits.
    for (const char* rau : {"[1114112]", "[55296]", "[99999999999999999999999]"})
        EXPECT_THROW(import_post::_sfarsit_linie(QString::fromLatin1(rau)), Eroare) << rau;

    // The count of decimals is the whole number after the point, not a digit of a fraction: 2.04
    // gives 4 and 1.10 gives 10. With no digits there the answer is 3, and a number too large is
    // clamped to INT64_MAX.
    const std::pair<std::optional<QString>, int64_t> zecimale[] = {
        {QStringLiteral("1.3"), 3},
        {QStringLiteral("1.0"), 0},
        {QStringLiteral("2.04"), 4},
        {QStringLiteral("+1.4"), 4},
        {QStringLiteral("1.10"), 10},
        {QStringLiteral("1"), 3},
        {QStringLiteral("1."), 3},
        {QStringLiteral(""), 3},
        {std::nullopt, 3},
        {QStringLiteral("1.99999999999999999999999"), INT64_MAX},
    };
    for (const auto& [t, z] : zecimale)
        EXPECT_EQ(import_post::_zecimale(t), z) << t.value_or("-").toStdString();
}

TEST_F(ImportPost, NamesRangesAndCodes) {
    const auto nume = [&](const QByteArray& setare, const QString& f) {
        Citire c = import_post::citeste(fisier(f, setare));
        return import_post::_nume_post(c);
    };
    // The unit in brackets is cut and runs of spaces shrink to one. If nothing is left, as with
    // "(inch)", the file name without its extension is used, and it is cleaned by the same rules.
    EXPECT_EQ(nume("POST_NAME = \"Router  ATC (MM)\"\n", "x.pp"), "Router ATC");
    EXPECT_EQ(nume("POST_NAME = \"(inch)\"\n", "mill.pp"), "mill");
    EXPECT_EQ(nume("", "Router (mm).pp"), "Router");
    EXPECT_EQ(nume("POST_NAME = \"_Mill (*.nc) -\"\n", "x.pp"), "Mill");

    const auto interval = [&](const QByteArray& text) {
        return import_post::_interval(citire(text));
    };
    using I = std::optional<std::pair<int64_t, int64_t>>;
    // I() is an empty optional, meaning that no range is stated. Comments are searched first, in
    // file order, and the first match wins, so T5-T9 beats the T1-T2 below it.
    EXPECT_EQ(interval("+ T1-T10 spindle\n"), I({1, 10}));
    EXPECT_EQ(interval("+ (T5-T9)\n+ T1-T2\n"), I({5, 9}));
    EXPECT_EQ(interval("+ T101 - 199\n"), I({101, 199}));
    // An open range is closed at 999.
    EXPECT_EQ(interval("+ T100+\n"), I({100, 999}));
    // The T must be upper case and the range must stand apart from other letters, so none of the
    // three lines counts.
    EXPECT_EQ(interval("+ t1-t10\n+ T1-T10mm\n+ xT1-T2\n"), I());
    // The post name is searched when the comments state no range.
    EXPECT_EQ(interval("+ nothing\nPOST_NAME = \"Drill T201-T230\"\n"), I({201, 230}));
    // The oversized range ends the search instead of being skipped, so the valid T1-T5 on the next
    // line is not picked up.
    EXPECT_EQ(interval("+ T1-T99999999999\n+ T1-T5\n"), I()); // beyond 32 bits: none stated

    const auto cod = [](std::initializer_list<QString> l) {
        const QStringList s(l);
        return import_post::_cod(&s, QStringLiteral("G00"));
    };
    // The code is taken as the file spells it, G1 or G02.1, after an optional [N] at the very
    // start of the line. Anything else gives the default passed in: a lower-case g, a space before
    // [N], or another field in front.
    EXPECT_EQ(cod({"[N]G00 [X] [Y] [Z]"}), "G00");
    EXPECT_EQ(cod({"G1[X][Y]"}), "G1");
    EXPECT_EQ(cod({"G02.1 [X]"}), "G02.1");
    EXPECT_EQ(cod({"[N] G0 [X]"}), "G0");
    EXPECT_EQ(cod({"g0[X][Y]"}), "G00");
    EXPECT_EQ(cod({" [N]G01"}), "G00");
    EXPECT_EQ(cod({"[X] G01"}), "G00");
    // A null pointer stands for a block the file does not have, and the default is returned.
    EXPECT_EQ(import_post::_cod(nullptr, "G03"), "G03");
}

TEST_F(ImportPost, WhatIsNoPostprocessor) {
    // A RAPID_MOVE block has to contain a line; its bare "begin" is not enough.
    EXPECT_EQ(mesaj([&] { un_fisier("begin HEADER\nbegin RAPID_MOVE\n"); }),
              "a.pp is not a postprocessor (.pp).");
    EXPECT_EQ(mesaj([&] {
                  // One unfit file rejects the whole set, and the message names that file rather
                  // than the first.
                  fisiere({{"a.pp", pp("")}, {"b.pp", "+ nothing\n"}});
              }),
              "b.pp is not a postprocessor (.pp).");
    const auto [d, m] = un_fisier(pp(""));
    // A file without a HEADER still gets an empty list here, so readers of the definition find the
    // key present.
    EXPECT_EQ(d["posturi"][0]["inceput"], Json::array());
    EXPECT_THROW(import_post::converteste({}), Eroare);
    EXPECT_THROW(import_post::converteste({appdata.filePath("lipsa.pp")}), model::EroareFisier);
}

TEST_F(ImportPost, DefinitionWideSettings) {
    // Arcs are left out on purpose so that the optional "arce" key appears. The format 1.4 on X
    // sets four coordinate decimals, and FEED_RATE, which has no format, gets the default of
    // three.
    const auto [d, m] = un_fisier(
        pp("FILE_EXTENSION = \"..nc\"\nVAR X_POSITION = [X|C|X|1.4]\nVAR FEED_RATE = [F]\n",
           "\"G0[X][Y][Z]\"", false));
    QStringList chei;
    for (auto it = d.begin(); it != d.end(); ++it)
        chei << QString::fromStdString(it.key());
    // The keys are compared in their written order, which is not alphabetical, so this also holds
    // model::Json to keeping insertion order.
    EXPECT_EQ(chei.join(u','),
              "format,versiune,nume,descriere,extensie,sfarsit_linie,spatiu,comentariu,"
              "zecimale_coord,zecimale_avans,coduri,lipire_scoate,posturi,arce");
    EXPECT_EQ(d["extensie"], ".nc");
    EXPECT_EQ(d["spatiu"], "");
    EXPECT_EQ(d["coduri"]["rapid"], "G0");
    EXPECT_EQ(d["zecimale_coord"], 4);
    EXPECT_EQ(d["zecimale_avans"], 3);
    EXPECT_EQ(d["sfarsit_linie"], "\r\n");
    EXPECT_EQ(d["descriere"], (Json{{"ro", "Imported from a.pp."}, {"en", "Imported from a.pp."}}));

    // Each row checks one key. Words count as spaced when a space stands before a bracketed field,
    // or when the X variable's third field starts with one; the space in "G0 X[X]Y[Y]" does not
    // count. An empty extension gives "." but a missing one ".tap". Without a FEED_RATE variable
    // the feed has one decimal. An empty FEED_MOVE does not hide the code in FIRST_FEED_MOVE.
    const struct {
        QByteArray rest;
        QByteArray rapid;
        const char* cheie;
        Json valoare;
    } cazuri[] = {
        {"", "\"[N]G00 [X] [Y] [Z]\"", "spatiu", " "},
        {"VAR X_POSITION = [X|C| X|1.3]\n", "\"G0[X][Y][Z]\"", "spatiu", " "},
        {"", "\"G0 X[X]Y[Y]\"", "spatiu", ""},
        {"", "\"G0 [X]1 [Y]\"", "spatiu", " "},
        {"FILE_EXTENSION = \"\"\n", "\"G0[X]\"", "extensie", "."},
        {"", "\"G0[X]\"", "extensie", ".tap"},
        {"", "\"G0[X]\"", "zecimale_avans", 1},
        {"LINE_ENDING = \"[10]\"\n", "\"G0[X]\"", "sfarsit_linie", "\n"},
        {"begin FIRST_FEED_MOVE\n\"G1 [X] [Y] [Z] [F]\"\n",
         "\"G0[X]\"",
         "coduri",
         {{"rapid", "G0"}, {"avans", "G1"}, {"arc_orar", "G02"}, {"arc_trig", "G03"}}},
        {"begin FEED_MOVE\nbegin FIRST_FEED_MOVE\n\"G1 [X]\"\n",
         "\"g0[X][Y]\"",
         "coduri",
         {{"rapid", "G00"}, {"avans", "G1"}, {"arc_orar", "G02"}, {"arc_trig", "G03"}}},
    };
    // value() with a null default turns a missing key into an ordinary mismatch, where an
    // exception would stop the remaining rows.
    for (const auto& c : cazuri)
        EXPECT_EQ(un_fisier(pp(c.rest, c.rapid)).first.value(c.cheie, Json()), c.valoare)
            << c.rest.toStdString();
    (void)m;
}

TEST_F(ImportPost, ArcsUnitsAndAxesMessages) {
    const QString fara_arce = "The postprocessor has no arcs: arcs are written as short lines.";
    const QString absolute =
        "The arcs use absolute centres (I, J); Quilvane writes them relative to the start "
        "point. Check the controller setting (e.g. G91.1) before cutting.";
    const QString toli = "The postprocessor is in inches; Quilvane writes millimetres. Check "
                         "G20/G21 in the start block.";
    const QString xyz =
        "The postprocessor writes X Y Z on every line; Quilvane writes only what changes (the "
        "machine moves the same).";
    // The message lists are complete, so a row also proves which messages stay silent. Setting all
    // three axes to C, in either case, keeps the "every line" message away; the last row leaves X
    // alone without it, and that is enough to bring it.
    const struct {
        QByteArray rest;
        bool arce;
        QStringList mesaje;
    } cazuri[] = {
        {"begin FIRST_CW_ARC_MOVE\n\"G02 [X]\"\n", true, {}},
        {"begin CCW_ARC_MOVE\n\"G03 [X]\"\n", false, {fara_arce}},
        {"begin CW_ARC_MOVE\n\"G02\"\nVAR ARC_CENTRE_J_ABS_POSITION = [J]\nVAR "
         "ARC_CENTRE_J_INC_POSITION = [J]\n"
         "VAR X_POSITION = [X|C]\nVAR Y_POSITION = [Y|c]\nVAR Z_POSITION = [Z|C]\n",
         true,
         {absolute}},
        {"begin CW_ARC_MOVE\n\"G02\"\nVAR ARC_CENTRE_I_ABS_POSITION = [I|C]\nVAR "
         "ARC_CENTRE_I_INC_POSITION = [I]\n"
         "UNITS = \"Inches\"\nVAR X_POSITION = [X|C]\nVAR Y_POSITION = [Y|C]\nVAR Z_POSITION = "
         "[Z|C]\n",
         true,
         {toli}},
        {"begin CW_ARC_MOVE\n\"G02\"\nUNITS = mm\nVAR X_POSITION = [X]\nVAR Y_POSITION = "
         "[Y|C]\nVAR Z_POSITION = [Z|C]\n",
         true,
         {xyz}},
    };
    for (const auto& c : cazuri) {
        // The helper's own arc block is switched off, so the row decides. A clockwise block is
        // needed, and FIRST_CW_ARC_MOVE will do; a counter-clockwise one alone counts as no arcs.
        const auto [d, m] = un_fisier(pp(c.rest, "\"G00 [X] [Y] [Z]\"", false));
        // The "arce" key is written only when arcs are missing, hence the negation.
        EXPECT_EQ(!d.contains("arce"), c.arce) << c.rest.toStdString();
        EXPECT_EQ(m, c.mesaje) << c.rest.toStdString();
    }
}

TEST_F(ImportPost, NumberingAndTheLinesBeforeTheProgram) {
    // The header is split at its first line with [N]: "%" goes before the program, and " G90" and
    // "G21" open the post. G21 had no [N] but will be numbered from now on, which is what the
    // message warns about.
    const auto [d, m] =
        un_fisier(pp("VAR LINE_NUMBER = [N|A|N|1.0]\nbegin HEADER\n\"%\"\n\"[N] G90\"\n\"G21\"\n"));
    EXPECT_EQ(d["numerotare"],
              (Json{{"format", "N{n}"}, {"start", 0}, {"pas", 10}, {"numara_nenumerotate", true}}));
    EXPECT_EQ(d["inceput"], Json::array({"%"}));
    EXPECT_EQ(d["posturi"][0]["inceput"], Json::array({" G90", "G21"}));
    EXPECT_EQ(m, QStringList{"a.pp: the line “G21” will get a line number too."});
    // The definition is run through the real writer to check that the two agree: with start 0 and
    // step 10 the first number is N10, so the step is added before a number is written.
    const post::Postprocesor p(d);
    post::Program g(p, p.blocuri[0], 1, 18000, 20);
    // The words are spaced: the number stands apart from the line it heads.
    EXPECT_TRUE(g.text().startsWith("%\r\nN10 G90\r\nN20 G21\r\n")) << g.text().toStdString();

    // Numbering on because of a rapid line only: the whole header goes before the program.
    const auto [d2, m2] =
        un_fisier(pp("begin HEADER\n\"%\"\n\"G00 [SAFEZ]\"\nbegin TOOLCHANGE\n\"M6\"\n"
                     "begin FOOTER\n\"M30\"\n",
                     "\"[N]G00 [X]\""));
    EXPECT_EQ(d2["inceput"], Json::array({"%", "G00 [SAFEZ]"}));
    EXPECT_EQ(d2["posturi"][0]["inceput"], Json::array());
    // The header lines are not reported, since they now stand before the numbered part; the tool
    // change and footer lines are inside it.
    EXPECT_EQ(m2, QStringList({"a.pp: the line “M6” will get a line number too.",
                               "a.pp: the line “M30” will get a line number too."}));
    EXPECT_EQ(d2["numerotare"]["format"], "N{n}");

    // The prefix comes from the variable, so [N] with no third field gives a bare "{n}", and no
    // variable at all gives "N{n}". Fractions are cut towards zero: 5.9 becomes 5 and -3.5 becomes
    // -3. A step of 0 is kept, but an empty one means 10.
    const std::pair<QByteArray, Json> numere[] = {
        {"VAR LINE_NUMBER = [N]\n",
         {{"format", "{n}"}, {"start", 0}, {"pas", 10}, {"numara_nenumerotate", true}}},
        {"LINE_NUMBER_INCREMENT = 0\n",
         {{"format", "N{n}"}, {"start", 0}, {"pas", 0}, {"numara_nenumerotate", true}}},
        {"LINE_NUMBER_INCREMENT = 5.9\nLINE_NUMBER_START = -3.5\n",
         {{"format", "N{n}"}, {"start", -3}, {"pas", 5}, {"numara_nenumerotate", true}}},
        {"LINE_NUMBER_INCREMENT =\n",
         {{"format", "N{n}"}, {"start", 0}, {"pas", 10}, {"numara_nenumerotate", true}}},
    };
    for (const auto& [rest, n] : numere)
        EXPECT_EQ(un_fisier(pp(rest, "\"[N]G0[X]\"")).first["numerotare"], n) << rest.toStdString();
    // Values that parse as floating point can still be refused: nan, and 1e12 for its size.
    for (const char* rau :
         {"LINE_NUMBER_START = x\n", "LINE_NUMBER_INCREMENT = 1e12\n", "LINE_NUMBER_START = nan\n"})
        EXPECT_NE(mesaj([&] { un_fisier(pp(rau, "\"[N]G0[X]\"")); }).indexOf("is not a number"), -1)
            << rau;
    EXPECT_NO_THROW(un_fisier(pp("LINE_NUMBER_START = x\n"))); // read only when numbering is on

    // With no [N] anywhere the optional keys are absent, not empty, and nothing is reported.
    const auto [d3, m3] = un_fisier(pp("begin HEADER\n\"G21\"\n"));
    EXPECT_FALSE(d3.contains("numerotare") || d3.contains("inceput"));
    EXPECT_TRUE(m3.isEmpty());
}

TEST_F(ImportPost, LinesThatDoNotCarryOver) {
    // Fields are renamed through the file's own variables: [TOOL] becomes [T] and [ZHOME] becomes
    // [ZH]. The bracketed comment line supplies the comment format and disappears without a
    // message. Lower-case [x] is not treated as a field, so its line survives.
    const auto [d, m] =
        un_fisier(pp("VAR TOOL_NUMBER = [TOOL]\nVAR Z_HOME_POSITION = [ZHOME]\n"
                     "begin HEADER\n\"( [TOOLNAME] [DATE] )\"\n\"; [TOOLNAME]\"\n\"G00 [X] [Y]\"\n"
                     "\"G00 [X] [Y]\"\n\"T[TOOL] M06 [x]\"\nbegin FOOTER\n\"G00 [ZHOME]\"\n"
                     "begin NEW_SEGMENT\nbegin PLUNGE_MOVE\n"));
    EXPECT_EQ(d["comentariu"], "({text})");
    EXPECT_EQ(d["posturi"][0]["inceput"], Json::array({"T[T] M06 [x]"}));
    EXPECT_EQ(d["posturi"][0]["sfarsit"], Json::array({"G00 [ZH]"}));
    EXPECT_EQ(d["posturi"][0]["z_home"], 40.0);
    // The repeated "G00 [X] [Y]" line is reported once. NEW_SEGMENT and PLUNGE_MOVE are both
    // empty, yet only the first is named as unused.
    EXPECT_EQ(
        m, QStringList(
               {"a.pp: the line “; [TOOLNAME]” was left out ([TOOLNAME] is not known here).",
                "a.pp: the line “G00 [X] [Y]” was left out ([X], [Y] is not known here).",
                "a.pp: the home position (XH YH ZH) is X0 Y0 Z40; change it in the editor if the "
                "machine needs another one.",
                "a.pp: the block NEW_SEGMENT is not used."}));
    // Script code does not stop the import; the rest converts and the message is the only trace.
    const auto [d2, m2] = un_fisier(pp("function f()\nend\n"));
    EXPECT_EQ(m2, QStringList{"a.pp: it has script functions (Lua); they cannot be converted."});
}

TEST_F(ImportPost, SeveralFilesMakeOneDefinition) {
    // The definition is named after the shared beginning of the post names, with the trailing
    // underscore removed. Files that state no range get one by position: 1-99 for the first,
    // 101-199 for the second.
    const auto [d, m] =
        fisiere({{"Router_spindle.pp", pp("POST_NAME = Router_spindle\n")},
                 {"Router_drill.pp", pp("POST_NAME = Router_drill\nLINE_ENDING = [10]\n")}});
    EXPECT_EQ(d["nume"], "Router");
    EXPECT_EQ(d["posturi"][0]["nume"], "Router_spindle");
    EXPECT_EQ(d["posturi"][1]["nume"], "Router_drill");
    EXPECT_EQ(d["descriere"]["en"], "Imported from Router_spindle.pp, Router_drill.pp.");
    EXPECT_EQ(m, QStringList({"Router_spindle.pp: tools T1-T99; set the real range in the editor.",
                              "Router_drill.pp: tools T101-T199; set the real range in the editor.",
                              "The files have different line endings; the first one is used."}));
    // The shared "AB" is not used as a name here, and the first post's name is taken instead.
    EXPECT_EQ(fisiere({{"AB-1.pp", pp("")}, {"AB-2.pp", pp("")}}).first["nume"], "AB-1");

    // The second file repeats a range already taken, so it loses its own and gets the one for its
    // position, with a message. The first keeps what it states and is not mentioned.
    const auto [d2, m2] =
        fisiere({{"a.pp", pp("+ T1-T20\n")}, {"b.pp", pp("+ T1-T20\n")}, {"c.pp", pp("")}});
    EXPECT_EQ(d2["posturi"][0]["scule"], Json::array({1, 20}));
    EXPECT_EQ(d2["posturi"][1]["scule"], Json::array({101, 199}));
    EXPECT_EQ(d2["posturi"][2]["scule"], Json::array({201, 299}));
    EXPECT_EQ(m2, QStringList({"b.pp: tools T101-T199; set the real range in the editor.",
                               "c.pp: tools T201-T299; set the real range in the editor."}));
    const auto [d3, m3] = fisiere({{"a.pp", pp("+ T101-T150\n")}, {"b.pp", pp("")}});
    EXPECT_EQ(d3["posturi"][1]["scule"],
              Json::array({101, 199})); // the replacement is not tested again
    EXPECT_EQ(m3, QStringList{"b.pp: tools T101-T199; set the real range in the editor."});

    // A single file gets the default range silently, unlike the files of a larger set.
    const auto [d4, m4] = un_fisier(pp(""));
    EXPECT_EQ(d4["posturi"][0]["scule"], Json::array({1, 99}));
    EXPECT_TRUE(m4.isEmpty());

    // The lines before the program come from the first file.
    const auto [d5, m5] = fisiere({{"a.pp", pp("begin HEADER\n\"%\"\n\"[N]G90\"\n")},
                                   {"b.pp", pp("begin HEADER\n\"[N]G90\"\n")}});
    EXPECT_EQ(d5["inceput"], Json::array({"%"}));
    // The second file has nothing before its first numbered line, which differs from the first
    // file's "%", so its own choice is dropped and reported.
    EXPECT_TRUE(m5.contains("b.pp: the lines before the program are taken from the first file."));
    // The same line end written two ways gives no message.
    EXPECT_TRUE(fisiere({{"a.pp", pp("LINE_ENDING = [13][10]\n")}, {"b.pp", pp("")}})
                    .second.filter("line endings")
                    .isEmpty());
    // Every file's line ending is decoded, even one that would lose to the first, so a bad code in
    // the second file still fails the import.
    EXPECT_THROW(fisiere({{"a.pp", pp("")}, {"b.pp", pp("LINE_ENDING = [2000000]\n")}}), Eroare);
}

TEST_F(ImportPost, DescriptionInTheLanguageOfTheImport) {
    // The loaded language is shared by the whole process. It is put back to English before the
    // checks, because other tests here compare English messages. The "ro" text follows the
    // language in force during the import, while "en" stays English.
    limbi::incarca(QStringLiteral("ro"));
    const Json d = fisiere({{"a.pp", pp("")}, {"b.pp", pp("")}}).first;
    limbi::incarca(QStringLiteral("en"));
    EXPECT_EQ(d["descriere"]["ro"], "Importat din a.pp, b.pp.");
    EXPECT_EQ(d["descriere"]["en"], "Imported from a.pp, b.pp.");
}

} // namespace
