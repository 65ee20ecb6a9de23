/*
 * Checks how a language is chosen, how its JSON table is read, and how texts are looked up and
 * filled with values. The choice, the reader of the stored setting and the table folder are
 * process-wide, so the fixture swaps them before each of its tests and puts them back after.
 * Within a test the order matters: write the table, load the language with incarca or let curenta
 * work it out, then call tr. The tests outside the fixture look at the offered languages and the
 * search for the real folder.
 */
#include "limbi/limbi.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdlib>
#include <gtest/gtest.h>

using limbi::tr;

namespace {

// Each test gets its own table folder, environment and stored choice.
class Limbi : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString setare;
    // Copied when the fixture is built, before SetUp replaces the reader, so TearDown can restore
    // it.
    std::function<QString()> setare_veche = limbi::citeste_setarea;

    void SetUp() override {
        limbi::folder_fortat = dir.path();
        // Reads the member at each call, so a test may change setare after SetUp. It holds this,
        // so it must not outlive the fixture.
        limbi::citeste_setarea = [this] { return setare; };
        unsetenv("QUILVANE_LIMBA");
        limbi::_descarca();
    }
    void TearDown() override {
        limbi::citeste_setarea = setare_veche;
        limbi::folder_fortat.clear();
        // The environment comes before the stored choice, so whatever runs later in this process
        // gets English on any machine.
        setenv("QUILVANE_LIMBA", "en", 1);
        limbi::_descarca();
    }
    void tabel(const QString& cod, const QByteArray& continut) {
        // The destructor closes the file on return, so the content is on disk before the test
        // loads it.
        QFile f(dir.filePath(cod + ".json"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(continut);
    }
};

TEST_F(Limbi, RequestedLanguageFirstNonEmptySourceWins) {
    struct Caz {
        const char* mediu; // nullptr: unset
        const char* setare;
        const char* asteptat;
    };
    // The first non-empty source decides alone: "DE" is not an offered code and gives "en",
    // without trying the stored "fr". Only an empty or unset variable passes the choice on.
    const Caz cazuri[] = {
        {"de", "fr", "de"}, {"DE", "fr", "en"},    {"de_DE", "fr", "en"}, {"xx", "fr", "en"},
        {"", "fr", "fr"},   {nullptr, "it", "it"}, {nullptr, "zz", "en"},
    };
    for (const auto& c : cazuri) {
        if (c.mediu)
            setenv("QUILVANE_LIMBA", c.mediu, 1);
        else
            unsetenv("QUILVANE_LIMBA");
        setare = QString::fromUtf8(c.setare);
        limbi::_descarca();
        EXPECT_EQ(limbi::curenta(), QString::fromUtf8(c.asteptat))
            << (c.mediu ? c.mediu : "(unset)") << " / " << c.setare;
    }
}

TEST_F(Limbi, MissingOrInvalidTableKeepsTheLanguageInEnglish) {
    tabel("fr", "\xEF\xBB\xBF{\"Open\": \"Ouvrir\"}"); // byte-order mark: invalid
    tabel("it", "{\"Open\": ");                        // not JSON
    tabel("pl", "{\"Open\": \"\xC3\x28\"}");           // not UTF-8
    for (const char* cod : {"de", "fr", "it", "pl"}) {
        EXPECT_EQ(limbi::incarca(QString::fromUtf8(cod)), QString::fromUtf8(cod));
        EXPECT_EQ(limbi::curenta(), QString::fromUtf8(cod));
        EXPECT_EQ(tr("Open"), QStringLiteral("Open")) << cod;
    }
}

TEST_F(Limbi, LookupAndPlaceholderFallbacks) {
    tabel("ro", R"({
        "Open": "Deschide",
        "Empty": "",
        "One unit in the file = {mm} mm.": "O unitate din fișier.",
        "Shape {nume}": "Forma {name}",
        "Plain": "Simplu {{x}}",
        "Plain2": "Simplu {x}",
        "Count {n:,}": "Număr {n:,}",
        "Number": 5
    })");
    limbi::incarca(QStringLiteral("ro"));
    EXPECT_EQ(tr("Open"), QStringLiteral("Deschide"));
    EXPECT_EQ(tr("Empty"), QStringLiteral("Empty"));
    EXPECT_EQ(tr("Number"), QStringLiteral("Number"));
    // A translation that drops the placeholder is shown as it is.
    EXPECT_EQ(tr("One unit in the file = {mm} mm.", {{"mm", 25.4}}),
              QStringLiteral("O unitate din fișier."));
    // A translation naming an unknown placeholder falls back to the filled source.
    EXPECT_EQ(tr("Shape {nume}", {{"nume", "A1"}}), QStringLiteral("Shape A1"));
    // Values given to a text without placeholders: doubled braces become single.
    EXPECT_EQ(tr("Plain", {{"v", 1}}), QStringLiteral("Simplu {x}"));
    EXPECT_EQ(tr("Plain2", {{"v", 1}}), QStringLiteral("Plain2"));
    // No values: exactly as looked up.
    EXPECT_EQ(tr("Plain"), QStringLiteral("Simplu {{x}}"));
    // Falling back to the source would give "Count 1,234,567", so this also proves that the
    // translation was used.
    EXPECT_EQ(tr("Count {n:,}", {{"n", 1234567}}), QStringLiteral("Număr 1,234,567"));
    EXPECT_EQ(limbi::directie(), Qt::LeftToRight);
}

TEST_F(Limbi, EnglishReadsNoFileAndFillsValues) {
    tabel("en", R"({"Open": "WRONG"})");
    limbi::incarca(QStringLiteral("en"));
    EXPECT_EQ(tr("Open"), QStringLiteral("Open"));
    struct Caz {
        const char* text;
        limbi::Valori valori;
        const char* asteptat;
    };
    // Doubles keep a decimal (3.0), and exact ties round to the even digit: 2.5 gives 2 and 0.25
    // gives 0.2. Values that no placeholder names are ignored.
    const Caz cazuri[] = {
        {"{a} and {a}", {{"a", 3}}, "3 and 3"},
        {"{a}", {{"a", 3.0}}, "3.0"},
        {"{a}", {{"a", 1e-5}}, "1e-05"},
        {"{a:g}", {{"a", 0.5}}, "0.5"},
        {"{a:.0f}", {{"a", 2.5}}, "2"},
        {"{a:.1f} mm", {{"a", 0.25}}, "0.2 mm"},
        {"{{x}} {a}", {{"a", "t"}, {"unused", 1}}, "{x} t"},
    };
    for (const auto& c : cazuri)
        EXPECT_EQ(tr(c.text, c.valori).toStdString(), c.asteptat);
    EXPECT_EQ(tr("{x} {{"), QStringLiteral("{x} {{"));
}

TEST_F(Limbi, UnfillableSourceIsAnError) {
    limbi::incarca(QStringLiteral("en"));
    // English has no further text to fall back to, so these throw: unnamed or numbered fields,
    // unpaired braces, an unknown name, a whole-number format given 2.5, and a dotted name.
    for (const char* rau : {"{}", "{0}", "{a", "a}", "{b}", "{a:d}", "{a.b}"})
        EXPECT_ANY_THROW(tr(rau, {{"a", 2.5}})) << rau;
    EXPECT_NO_THROW(tr("{a:d}", {{"a", 2}}));
}

TEST_F(Limbi, ChoiceAppliesFromTheNextStart) {
    limbi::incarca(QStringLiteral("de"));
    limbi::citeste_setarea = nullptr;
    limbi::alege(QStringLiteral("fr"));
    EXPECT_EQ(limbi::curenta(), QStringLiteral("de"));
}

TEST(LimbiTabel, OfferedLanguagesInMenuOrder) {
    QStringList coduri;
    for (const auto& l : limbi::LIMBI)
        coduri << l.cod;
    EXPECT_EQ(coduri.join(','), QStringLiteral("ro,en,de,es,pt,it,fr,pl"));
    EXPECT_EQ(limbi::LIMBI[0].nume, QStringLiteral("Română"));
    EXPECT_FALSE(limbi::folder().isEmpty());
}

// A folder named like the tables' one but without them, as the build tree
// has for the library, is passed over for the real tables further up.
TEST(LimbiTabel, AFolderWithoutTablesIsPassedOver) {
    const QString gol = QCoreApplication::applicationDirPath() + QStringLiteral("/limbi");
    ASSERT_TRUE(QDir().mkpath(gol));
    // Both paths are resolved while the empty folder still exists, because canonicalPath returns
    // an empty string for a missing one. It is removed before the checks so that a failure leaves
    // nothing behind.
    const QString gasit = QDir(limbi::folder()).canonicalPath();
    const QString fals = QDir(gol).canonicalPath();
    QDir(gol).removeRecursively();
    EXPECT_NE(gasit, fals);
    EXPECT_TRUE(QFileInfo::exists(gasit + QStringLiteral("/ro.json"))) << gasit.toStdString();
}

} // namespace
