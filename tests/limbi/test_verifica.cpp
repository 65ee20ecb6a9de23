/*
 * Tests the translation check from its parts up to the whole: placeholder names, quoting for the
 * report, the scanner that finds literal tr calls, and the comparison of sources and language
 * tables. The part tests work on text in memory. The fixture tests write a small source tree and
 * table folder to disk and run the check on those paths. There ro.json is the reference: source
 * calls are looked up in it, and the other tables are compared with its keys.
 */
#include "baza/eroare.h"
#include "limbi/limbi.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(Acolade, NamesAsASetOfWordRuns) {
    struct Caz {
        const char* text;
        QStringList nume;
    };
    // A name starts right after the brace and runs over word characters, so "{n:g}" gives "n" and
    // "{ spaced}" gives nothing. Doubled braces are not treated as an escape: "{{x}}" still gives
    // "x".
    const Caz cazuri[] = {
        {"none", {}},
        {"{n:g} mm", {"n"}},
        {"{a} {b} {a}", {"a", "b"}},
        {"{{x}} doubled", {"x"}},
        {"{} {0} {1a}", {"0", "1a"}},
        {"{ spaced}", {}},
        {"{lungime_ă}", {"lungime_ă"}},
    };
    for (const auto& c : cazuri) {
        QSet<QString> asteptat(c.nume.begin(), c.nume.end());
        EXPECT_EQ(limbi::acolade(QString::fromUtf8(c.text)), asteptat) << c.text;
    }
}

TEST(Citat, QuotesAndEscapesLikeTheReportExpects) {
    struct Caz {
        QString text;
        const char* asteptat;
    };
    const Caz cazuri[] = {
        {"Open", "'Open'"},
        {"it's", "\"it's\""},
        {"it's \"x\"", "'it\\'s \"x\"'"},
        {"a\\b", "'a\\\\b'"},
        {"&File\n\tx\r", "'&File\\n\\tx\\r'"},
        {QString(QChar(0x01)) + QChar(0x7f), "'\\x01\\x7f'"},
        {QString(QChar(0xa0)) + QChar(0x200b), "'\\xa0\\u200b'"},
        {QString::fromUcs4(U"\U0010fffd"), "'\\U0010fffd'"},
        {"Română ü €", "'Română ü €'"},
    };
    for (const auto& c : cazuri)
        EXPECT_EQ(limbi::citat(c.text).toStdString(), c.asteptat);
}

TEST(ApeluriTr, FindsLiteralCallsOnly) {
    const QByteArray sursa = R"cpp(#include "limbi/limbi.h"
#error don't stop at this quote
// limbi::tr("in a comment")
/* limbi::tr("in a block
   comment") */
void f(QObject* o, Fereastra& w, QString nume) {
    limbi::tr("plain");
    limbi::tr("joined " "literals", {{"n", 1}});
    limbi::tr(
        u8"on the next line");
    limbi::tr("esc \n\t\"\x41\101\u00e9\\");
    ::limbi::tr(R"x(raw "quoted")x");
    QObject::tr("qualified");
    w.tr("member");
    o->tr("pointer");
    tr("bare outside");
    limbi::tr(nume);
    limbi::tr("expr" + nume);
    limbi::tr(QStringLiteral("macro"));
    limbi::tr("suffix"_s);
    limbi::tr(L"wide");
    int n = 1'000'000 + '"';
    auto s = "limbi::tr(\"inside a text\")";
    limbi::tr("after"
              "tricky lines");
}
namespace limbi {
namespace {
void g() { tr("bare inside"); x.tr("member inside"); }
} // namespace
QString tr(const QString& text) { return text; }
} // namespace limbi
namespace alt { void h() { tr("bare after"); } }
namespace model {
using limbi::tr;
auto a = tr("brought in");
} // namespace model
void k() {
    { using namespace limbi; tr("in a block"); }
    tr("after the block");
}
)cpp";
    const auto apeluri = limbi::apeluri_tr(sursa, QStringLiteral("x.cpp"));
    std::vector<std::pair<int, std::string>> gasite;
    for (const auto& a : apeluri)
        gasite.emplace_back(a.linie, a.text.toStdString());
    const std::vector<std::pair<int, std::string>> asteptat = {
        {7, "plain"},
        {8, "joined literals"},
        {9, "on the next line"},
        {11, "esc \n\t\"AA\xc3\xa9\\"},
        {12, "raw \"quoted\""},
        {24, "aftertricky lines"},
        {29, "bare inside"},
        {36, "brought in"},
        {39, "in a block"},
    };
    EXPECT_EQ(gasite, asteptat);
}

TEST(ApeluriTr, UnterminatedLiteralOrCommentIsAnError) {
    // Each scrap leaves a different construct open: a string, a block comment, a character literal
    // and a raw string.
    for (const char* rau :
         {"limbi::tr(\"open", "/* never closed", "char c = 'x;\n", "auto r = R\"(no end"})
        EXPECT_THROW(limbi::apeluri_tr(QByteArray(rau), QStringLiteral("rau.cpp")), Eroare) << rau;
}

// A source tree and a table folder of its own.
class Verifica : public ::testing::Test {
protected:
    // The framework builds a new fixture object for each test, so no test sees another's files;
    // the folder is deleted with the object.
    QTemporaryDir dir;
    QString tabele() const { return dir.filePath("limbi"); }
    QString surse() const { return dir.filePath("src"); }

    void SetUp() override {
        QDir(dir.path()).mkpath("limbi");
        QDir(dir.path()).mkpath("src/b");
        QDir(dir.path()).mkpath("src/a");
    }
    void scrie(const QString& cale, const QByteArray& continut) {
        QFile f(dir.filePath(cale));
        // A failed assertion here returns from this helper alone, and the calling test carries on.
        // Opening for writing truncates, so writing a path again replaces its content.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(continut);
    }
    // Writes the same table for the seven languages. Call it before writing a single table that
    // should differ, or it overwrites that one.
    void toate(const QByteArray& continut) {
        for (const char* c : {"ro", "de", "es", "pt", "it", "fr", "pl"})
            scrie(QStringLiteral("limbi/%1.json").arg(QLatin1String(c)), continut);
    }
};

TEST_F(Verifica, CompleteConsistentTablesGiveNothing) {
    scrie("src/a/x.cpp", "auto a = limbi::tr(\"Length {n:g} mm\", {{\"n\", 2.0}});\n"
                         "auto b = limbi::tr(\"Open\");\n");
    scrie("src/README.txt", "limbi::tr(\"not a source file\")");
    // Repeated placeholders and a format that the translation leaves out are fine;
    // a key that no source uses is harmless.
    toate(R"({"Length {n:g} mm": "{n} {n} mm", "Open": "x", "Unused": "y"})");
    // English has no table in the check, so even a broken file of that name yields no finding.
    scrie("limbi/en.json", "not even JSON");
    EXPECT_EQ(limbi::verifica(tabele(), surse()), QStringList());
}

TEST_F(Verifica, ReportsEveryKindOfFaultInOrder) {
    // Written in a different order from the one expected: the report lists source findings by
    // path, a/y.cpp before b/z.h before top.cpp, and then the tables.
    scrie("src/b/z.h", "inline auto z = limbi::tr(\"Gone\");\n");
    scrie("src/a/y.cpp", "\n"
                         "auto a = limbi::tr(\"Shape {nume}\", {{\"nume\", 1}});\n"
                         "auto b = limbi::tr(\"Gone\");\n");
    scrie("src/top.cpp", "auto c = limbi::tr(\"it's\");\n");
    toate(R"({"Shape {nume}": "Forma {name}", "Save": "S", "N {a}": "{a}"})");
    // Placeholders are compared with the key, not with the Romanian text: "Form {nume}" passes
    // here although ro.json has "{name}", which is reported once, at the source call.
    scrie("limbi/de.json", R"({"Extra": "E", "N {a}": "{b}", "Shape {nume}": "Form {nume}"})");
    scrie("limbi/es.json", "{\"Save\": ");
    QFile::remove(tabele() + "/pt.json");
    // A byte order mark before valid JSON, and below it an array instead of an object, get the
    // same finding as a truncated or missing file. None of them stops the check: pl.json is still
    // compared.
    scrie("limbi/it.json", "\xEF\xBB\xBF{}");
    scrie("limbi/fr.json", R"(["Save"])");
    scrie("limbi/pl.json", R"({"Shape {nume}": "", "Save": "Zapisz", "N {a}": "{a}"})");
    const QStringList asteptat = {
        "a/y.cpp:2: alte acolade: 'Shape {nume}'", "a/y.cpp:3: fara traducere: 'Gone'",
        "b/z.h:1: fara traducere: 'Gone'",         "top.cpp:1: fara traducere: \"it's\"",
        "de.json: fara traducere: 'Save'",         "de.json: alte acolade: 'N {a}' -> '{b}'",
        "de.json: cheie straina: 'Extra'",         "es.json: lipseste sau nu e JSON valid",
        "pt.json: lipseste sau nu e JSON valid",   "it.json: lipseste sau nu e JSON valid",
        "fr.json: lipseste sau nu e JSON valid",   "pl.json: alte acolade: 'Shape {nume}' -> ''",
    };
    EXPECT_EQ(limbi::verifica(tabele(), surse()).join('\n').toStdString(),
              asteptat.join('\n').toStdString());

    using F = limbi::FelConstatare;
    const auto c = limbi::constatari(tabele(), surse());
    // Stops the test on a wrong count, since the lines below index into the list. The positions
    // match the lines of the report above.
    ASSERT_EQ(c.size(), 12u);
    EXPECT_EQ(c[0].fel, F::SursaAlteAcolade);
    EXPECT_EQ(c[1].fel, F::SursaFaraTraducere);
    EXPECT_EQ(c[4].fel, F::FaraTraducere);
    EXPECT_EQ(c[5].fel, F::AlteAcolade);
    EXPECT_EQ(c[6].fel, F::CheieStraina);
    EXPECT_EQ(c[7].fel, F::TabelInvalid);
}

TEST_F(Verifica, UnreadableReferenceOrSourceEndsTheCheck) {
    scrie("src/a/x.cpp", "limbi::tr(\"Open\");");
    EXPECT_THROW(limbi::verifica(tabele(), surse()), Eroare); // no ro.json
    // Makes the tables whole again, so that the next failure can come only from the one file
    // broken after it.
    toate("{\"Open\": \"x\"}");
    scrie("limbi/ro.json", "{\"Open\": ");
    EXPECT_THROW(limbi::verifica(tabele(), surse()), Eroare);
    toate("{\"Open\": \"x\"}");
    scrie("src/a/rau.cpp", "auto s = \"never closed;\n");
    EXPECT_THROW(limbi::verifica(tabele(), surse()), Eroare);
    EXPECT_THROW(limbi::verifica(tabele(), dir.filePath("nowhere")), Eroare);
}

} // namespace
