// The variant table: columns, drawing values, stored rows, piece counts, names.

#include "ajutor.h"

#include <cmath>
#include <limits>

using namespace ajutor;
using namespace variante;

namespace {

// Columns start with the document's variables in declared order. Field names found in texts
// follow, in order of first appearance. L is second among the text fields yet stays first among
// the columns, because a name that is already a column is not added again.
TEST(Coloane, VariabileApoiCampuriInOrdineaPrimeiAparitii) {
    auto d = std::make_shared<model::Document>();
    d->variabile = {{"L", "600"}, {"H", "L*2"}};
    d->adauga(text("T1", "Door {Name} {L} {W} {Name}"));
    // A field name must be an identifier with nothing else inside the braces, so the leading
    // space, the leading digit, the empty pair and the minus sign all disqualify. Doubled braces
    // still yield B, and l is a different name from L.
    d->adauga(text("T2", "{ A} {1a} {} {L-1} {{B}} {_a1} {l}"));
    // Only text shapes are searched.
    auto k = forma("K1", model::COTA);
    k->text = "{Cota}";
    d->adauga(k);
    EXPECT_EQ(campuri_text(*d), (QStringList{"Name", "L", "W", "B", "_a1", "l"}));
    EXPECT_EQ(coloane(*d), (QStringList{"L", "H", "Name", "W", "B", "_a1", "l"}));
    EXPECT_EQ(implicit(*d, "H"), "L*2");
    EXPECT_EQ(implicit(*d, "Name"), "");
    // The lookup is case sensitive: h finds no variable and gives empty text, just as a plain text
    // field does.
    EXPECT_EQ(implicit(*d, "h"), "");
    EXPECT_TRUE(coloane(model::Document()).isEmpty());
}

TEST(Coloane, CopiileUneiReguliNuAdaugaColoane) {
    editor::Editor ed;
    auto t = text("T1", "{Client}");
    t->regula = reguli::regula_noua("repeta", "R1", Json{{"n", "3"}});
    ed.doc->adauga(t);
    ed.recalculeaza();
    qsizetype copii = 0;
    for (const auto& f : ed.doc->forme)
        if (f->copie_de) ++copii;
    // Stops here unless the rule really produced three copies; otherwise the column check would
    // run on the source text alone.
    ASSERT_EQ(copii, 3);
    EXPECT_EQ(coloane(*ed.doc), QStringList{"Client"});
}

TEST(Randuri, CitireaSectiunii) {
    model::Document d;
    EXPECT_TRUE(randuri(d).empty());
    d.variante = model::citeste_json(R"({"randuri": []})");
    EXPECT_TRUE(randuri(d).empty());
    // Covers the defaults: a missing name reads as empty, a missing count as 1, and missing values
    // as none. Numbers stored for a name or a value become text, and a count stored as text
    // becomes a number.
    d.variante = model::citeste_json(
        R"({"randuri": [{"buc": "4"}, {"nume": 12, "buc": 2, "val": {"L": "700", "n": 5}},
                        {"nume": " A1 ", "val": {"H": "  9 "}}]})");
    const auto r = randuri(d);
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(r[0], rand("", 4));
    EXPECT_EQ(r[1], rand("12", 2, {{"L", "700"}, {"n", "5"}}));
    // Names and values are read as stored, not stripped.
    EXPECT_EQ(r[2], rand(" A1 ", 1, {{"H", "  9 "}}));
}

TEST(Randuri, SectiuneStricataCitesteCatPoate) {
    model::Document d;
    for (const char* s : {R"({"randuri": 5})", R"({"randuri": {"a": 1}})", R"([1, 2])"}) {
        d.variante = model::citeste_json(s);
        EXPECT_TRUE(randuri(d).empty()) << s;
    }
    // Five entries give two rows, because entries that are not objects are dropped. A list under
    // "val" counts as no values, while null turns into the text None and a nested object into
    // compact JSON.
    d.variante = model::citeste_json(
        R"({"randuri": [3, "x", null, {"nume": "B", "val": [1, 2], "buc": true},
                        {"nume": null, "val": {"L": null, "W": 2.5, "Z": {"a": 1}}}]})");
    const auto r = randuri(d);
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0], rand("B", 1));
    EXPECT_EQ(r[1], rand("None", 1, {{"L", "None"}, {"W", "2.5"}, {"Z", R"({"a":1})"}}));
}

TEST(Randuri, SectiuneaScrisaSiRecititaDinFisier) {
    // The zero count matters: a missing count reads back as 1, so 0 has to be written out to
    // survive the round trip.
    const std::vector<Rand> rs = {rand("Ușă 1", 2, {{"L", "700"}, {"Name", "Stânga"}}),
                                  rand("", 0)};
    const Json s = sectiune(rs);
    EXPECT_EQ(model::scrie_json_linie(s, false),
              R"({"randuri": [{"nume": "Ușă 1", "buc": 2, "val": {"L": "700", "Name": "Stânga"}}, )"
              R"({"nume": "", "buc": 0, "val": {}}]})");
    EXPECT_EQ(sectiune({}), Json::object());
    auto d = usa();
    d->variante = s;
    const model::Document citit = model::citeste_text(model::text_fisier(*d));
    EXPECT_EQ(randuri(citit), rs);
    // Without rows the file carries no section.
    d->variante = sectiune({});
    EXPECT_EQ(model::scrie_json(d->to_dict()).indexOf("variante"), -1);
}

TEST(Buc, CitireaUnuiNumarDeBucati) {
    struct Caz {
        QString text;
        int64_t buc;
    };
    // Comma and point both mark decimals, and ties round to the even neighbour: 2,5 gives 2 while
    // 3.5 gives 4. Negative numbers become 0. Unreadable or infinite input falls back to 1, but
    // 1e30 is finite and saturates at the largest count.
    const Caz cazuri[] = {
        {"3", 3},
        {" 4 ", 4},
        {"2,5", 2},
        {"3.5", 4},
        {"2.6", 3},
        {"1e3", 1000},
        {"0", 0},
        {"-2", 0},
        {"", 1},
        {"abc", 1},
        {"1,000", 1},
        {"inf", 1},
        {"nan", 1},
        {"-inf", 1},
        {"0x10", 1},
        {"1_000", 1},
        {"+7", 7},
        {".5", 0},
        {"5.", 5},
        {"1e400", 1},
        {"1e-400", 0},
        {"0.5", 0},
        {"1.5", 2},
        {"1e30", std::numeric_limits<int64_t>::max()},
        {"1 2", 1},
        {"\t6\n", 6},
        {"1e", 1},
        {"e3", 1},
        // Past a double with no exponent: as large as 1e400, not 0.
        {QString(400, u'9'), 1},
        {u'-' + QString(400, u'9'), 1},
        {"0." + QString(400, u'0') + "1", 0},
    };
    for (const Caz& c : cazuri)
        EXPECT_EQ(_buc(c.text), c.buc) << c.text.toStdString();
    EXPECT_EQ(_buc(7.0), 7);
    EXPECT_EQ(_buc(std::nan("")), 1);
    EXPECT_EQ(_buc(HUGE_VAL), 1);
    EXPECT_EQ(_buc(Json(7)), 7);
    EXPECT_EQ(_buc(Json(-3)), 0);
    EXPECT_EQ(_buc(Json(2.5)), 2);
    EXPECT_EQ(_buc(Json("4")), 4);
    EXPECT_EQ(_buc(Json(nullptr)), 1);
    // An unsigned value beyond the signed range must saturate; wrapped to -1 it would come out as
    // 0.
    EXPECT_EQ(_buc(Json(std::numeric_limits<uint64_t>::max())),
              std::numeric_limits<int64_t>::max());
}

// A count typed or read from a table is taken only as one the outputs can
// make; else the row keeps the text and is not counted.
TEST(Buc, UnNumarDeBucatiScrisEsteLuatDoarCumSePoateFace) {
    // An empty optional means refused. The upper limit applies after rounding, so 5000.4 passes as
    // 5000 and 5000.6 fails as 5001. The sign is judged before rounding: -0.4 is refused although
    // it would round to 0.
    const std::pair<QString, std::optional<int64_t>> cazuri[] = {
        {"3", 3},
        {"2,5", 2},
        {"0", 0},
        {"-0", 0},
        {"5000", 5000},
        {"5000.4", 5000},
        {"1e3", 1000},
        {"5000.6", {}},
        {"5001", {}},
        {"-3", {}},
        {"-0.4", {}},
        {"1e300", {}},
        {"1e400", {}},
        {"-1e400", {}},
        {QString(400, u'9'), {}},
        {"99999999999999999999", {}},
        {"12abc", {}},
        {"nan", {}},
    };
    for (const auto& [text, buc] : cazuri) {
        EXPECT_EQ(buc_citit(text), buc) << text.toStdString();
        // The refusal message and the parsed value must agree: the message is empty exactly when a
        // count was accepted.
        EXPECT_EQ(buc_refuzat(text).isEmpty(), buc.has_value()) << text.toStdString();
        Rand r;
        seteaza_buc(r, text);
        // A refused text leaves the count at 0, so the row makes no pieces, and the text itself is
        // kept as typed.
        EXPECT_EQ(r.buc, buc.value_or(0)) << text.toStdString();
        EXPECT_EQ(r.buc_scris, buc ? QString() : text) << text.toStdString();
    }
}

TEST(Nume, NumeDeRandSiDeFisier) {
    EXPECT_EQ(nume_rand(rand(" A1 ", 1), 1), "A1");
    // A name of blanks counts as empty, and the row number passed in supplies the fallback.
    EXPECT_EQ(nume_rand(rand("  ", 1), 3), "Variant 3");
    struct Caz {
        QString in, out;
    };
    // A run of forbidden characters becomes one underscore, and spaces and dots at the ends are
    // trimmed. Windows device names get an underscore before the first dot, whatever their case.
    // Trimming comes before that check, so "NUL " is caught too.
    const Caz cazuri[] = {
        {"Door 600/800", "Door 600_800"},
        {"a<>b", "a_b"},
        {"a\tb", "a_b"},
        {" .Ușă 1. ", "Ușă 1"},
        {"...", "varianta"},
        {"", "varianta"},
        {"a\\b:c*d?e\"f|g", "a_b_c_d_e_f_g"},
        {"x\x01\x1fy", "x_y"},
        {"CON", "CON_"},
        {"con", "con_"},
        {"Lpt9.txt", "Lpt9_.txt"},
        {"COM1.a.b", "COM1_.a.b"},
        {"COM0", "COM0"},
        {"CONSOLE", "CONSOLE"},
        {"NUL ", "NUL_"},
    };
    for (const Caz& c : cazuri)
        EXPECT_EQ(nume_fisier(c.in), c.out) << c.in.toStdString();
}

} // namespace
