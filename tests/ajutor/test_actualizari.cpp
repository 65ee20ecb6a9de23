// The versions file as hostile input: version tuples, the product's row,
// the bounded local file, and the news in the current language.

#include "ajutor/actualizari.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

using actualizari::Json;
using actualizari::Tuplu;

// A version is split at its dots, and each piece may carry spaces and a sign around whole digits.
// One piece that fails empties the whole tuple: "1.70-beta" gives {} and not {1}, and an
// overflowing number does the same. The text comes back untouched, spaces and leading zeros
// included.
TEST(Actualizari, TuplurileVersiunilor) {
    const struct {
        Json v;
        Tuplu t;
        // Numbers are printed before they are split, so the JSON number 1.10 is already 1.1 and
        // gives {1, 1}, not {1, 10}. Booleans, null and arrays give an empty tuple and an empty
        // text.
        QString text;
    } cazuri[] = {
        {"1.66.1", {1, 66, 1}, "1.66.1"},
        {"1.66", {1, 66}, "1.66"},
        {" 1 . 2 ", {1, 2}, " 1 . 2 "},
        {"+1.-2", {1, -2}, "+1.-2"},
        {"007.1", {7, 1}, "007.1"},
        {"1.70-beta", {}, "1.70-beta"},
        {"1..2", {}, "1..2"},
        {"", {}, ""},
        {"1.x", {}, "1.x"},
        {"1.+", {}, "1.+"},
        {"99999999999999999999.1", {}, "99999999999999999999.1"},
        {Json(1.10), {1, 1}, "1.1"},
        {Json(2.0), {2, 0}, "2.0"},
        {Json(7), {7}, "7"},
        {Json(true), {}, ""},
        {Json(), {}, ""},
        {Json::array({1, 2}), {}, ""},
    };
    for (const auto& c : cazuri) {
        EXPECT_EQ(actualizari::_tuplu(c.v), c.t) << c.v.dump();
        EXPECT_EQ(actualizari::_text(c.v), c.text) << c.v.dump();
    }
    // A prefix is smaller; the empty tuple is smaller than any other.
    EXPECT_LT(actualizari::_tuplu("1.66"), actualizari::_tuplu("1.66.0"));
    // Elements compare as numbers from the left, so 66 < 67 decides before the longer length
    // counts.
    EXPECT_LT(actualizari::_tuplu("1.66.1"), actualizari::_tuplu("1.67"));
    // The beta text reads as {}, which sorts below even {0}: an unreadable version cannot look
    // newer than a readable one.
    EXPECT_LT(actualizari::_tuplu("1.70-beta"), actualizari::_tuplu("0"));
}

// A row counts only if the top level is an object, the row is one too, and its version yields a
// tuple. The beta row has a version text and is still dropped.
TEST(Actualizari, RandulProdusuluiSauNimic) {
    const struct {
        const char* caz;
        QByteArray text;
        bool rand;
    } cazuri[] = {
        {"row", R"({"Alt": 1, "Quilvane": {"versiune": "1.67.0", "pagina": "x"}})", true},
        {"number version", R"({"Quilvane": {"versiune": 1.10}})", true},
        {"beta", R"({"Quilvane": {"versiune": "1.70-beta"}})", false},
        {"no version", R"({"Quilvane": {"noutati": "x"}})", false},
        {"no row", R"({"Alt": {"versiune": "9"}})", false},
        {"row not an object", R"({"Quilvane": "1.67"})", false},
        {"top-level array", R"([{"Quilvane": {"versiune": "1.67"}}])", false},
        {"not json", "<html>", false},
        {"empty", "", false},
        {"bad UTF-8", "{\"Quilvane\": {\"versiune\": \"1.67\", \"n\": \"\xff\"}}", false},
    };
    for (const auto& c : cazuri)
        EXPECT_EQ(actualizari::citeste(c.text, "Quilvane").has_value(), c.rand) << c.caz;
    // The result is the inner object alone, without the product's name around it.
    EXPECT_EQ(actualizari::citeste(R"({"Quilvane": {"versiune": "1.67.0"}})", "Quilvane")->dump(),
              R"({"versiune":"1.67.0"})");
}

TEST(Actualizari, FisierulLocalDoarObisnuitSiMic) {
    QTemporaryDir dir;
    const QString mic = dir.filePath("versiuni.json");
    QFile f(mic);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(R"({"Quilvane": {"versiune": "2"}})");
    f.close();
    EXPECT_EQ(actualizari::_citeste_fisier(mic), QByteArray(R"({"Quilvane": {"versiune": "2"}})"));

    const QString mare = dir.filePath("mare.json");
    QFile g(mare);
    ASSERT_TRUE(g.open(QIODevice::WriteOnly));
    // The file grows to exactly the limit and is filled with zero bytes. They are accepted because
    // this step returns raw bytes and leaves the JSON to citeste.
    ASSERT_TRUE(g.resize(actualizari::MARIME_MAX));
    g.close();
    EXPECT_TRUE(actualizari::_citeste_fisier(mare).has_value());
    // One byte over the limit refuses the file as a whole; it is not cut to size.
    ASSERT_TRUE(QFile(mare).resize(actualizari::MARIME_MAX + 1));
    EXPECT_FALSE(actualizari::_citeste_fisier(mare).has_value());

    // A FIFO nobody writes to and an endless device are no versions files: no hang.
    const QString fifo = dir.filePath("fifo");
    // Opening a FIFO for reading normally blocks until a writer appears, so a plain open would
    // hang the test here.
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    EXPECT_FALSE(actualizari::_citeste_fisier(fifo).has_value());
    // A device reports no useful size, so the size limit alone would not stop an endless read.
    EXPECT_FALSE(actualizari::_citeste_fisier("/dev/zero").has_value());
    EXPECT_FALSE(actualizari::_citeste_fisier(dir.path()).has_value());
    EXPECT_FALSE(actualizari::_citeste_fisier(dir.filePath("lipsa.json")).has_value());
}

// A plain string serves every language, while an object is looked up by the current one. With only
// "ro" present the answer is empty: there is no fallback to another language, and values that are
// not text count as empty.
TEST(Actualizari, NoutatileInLimbaCurenta) {
    // The tests run in English.
    const struct {
        const char* rand;
        QString noutati;
    } cazuri[] = {
        {R"({"noutati": "Faster nesting.\nNew posts."})", "Faster nesting.\nNew posts."},
        {R"({"noutati": {"ro": "Nou", "en": "New"}})", "New"},
        {R"({"noutati": {"ro": "Nou", "en": ""}})", ""},
        {R"({"noutati": {"ro": "Nou"}})", ""},
        {R"({"noutati": {"en": 5}})", ""},
        {R"({"noutati": ""})", ""},
        {R"({"noutati": false})", ""},
        {R"({"noutati": null})", ""},
        {R"({})", ""},
    };
    for (const auto& c : cazuri)
        EXPECT_EQ(actualizari::_noutati(Json::parse(c.rand)), c.noutati) << c.rand;
    EXPECT_FALSE(actualizari::_compilat());
    EXPECT_FALSE(actualizari::_din_store());
}
