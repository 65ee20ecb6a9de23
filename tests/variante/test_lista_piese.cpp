// Part lists: keys, column guessing, numbers, header, parts, placing, shape
// names, texts inside parts, and adding them to the drawing.

#include "ajutor.h"

#include "text_curbe/text_curbe.h"
#include "variante/lista_piese.h"

#include <limits>

using namespace ajutor;
using namespace lista_piese;

namespace {

// Follows a part list from table text to shapes in the drawing, testing each stage by itself.
// Header texts become keys, ghiceste maps fields to columns, piese turns rows into parts and
// errors, aseaza gives every piece a corner, and text_in_piesa fits the lines inside it. The last
// tests run adauga on an editor, where these stages meet layers, selection and undo. This helper
// flattens a column map into one string in the map's own order, so a whole guess compares at once.
QString harta_text(const Harta& h) {
    QStringList r;
    for (const auto& [k, v] : h)
        r << k + "=" + QString::number(v);
    return r.join(",");
}

TEST(ListaPiese, Chei) {
    // Case, spaces, signs and accents go, but only for letters that split into a base letter and
    // an accent. The Polish ł and Æ do not split and vanish whole, which is why Długość gives
    // "dugosc". A unit in brackets stays in the key.
    const std::pair<QString, QString> cazuri[] = {
        {"Lățime", "latime"},    {"Länge", "lange"},         {"Quantité", "quantite"},
        {"Stück", "stuck"},      {"Lungime (mm)", "lungimemm"}, {"Długość", "dugosc"},
        {"  ", ""},              {"ÆX", "x"}};
    for (const auto& [a, k] : cazuri)
        EXPECT_EQ(_cheie(a), k) << a.toStdString();
}

TEST(ListaPiese, Ghiceste) {
    struct Caz {
        QStringList antet;
        QString harta;
    };
    // Case matters only for the single letters: L is lungime and l is latime. With equal headers
    // the first column wins, so L, L, l, l gives 0 and 2. Długość is not recognised because its
    // key has lost the ł, while Dlugosc is.
    const Caz cazuri[] = {
        {{"Name", "Length", "Width", "Qty", "Notes"}, "nume=0,lungime=1,latime=2,buc=3,text=4"},
        {{"Width", "Height"}, "latime=0"},
        {{"L", "l"}, "lungime=0,latime=1"},
        {{"L (mm)"}, ""},
        {{"Länge", "Höhe", "Stück"}, "lungime=0,latime=1,buc=2"},
        {{"Długość"}, ""},
        {{"Dlugosc"}, "lungime=0"},
        {{"Name", "Name"}, "nume=0"},
        {{"L", "L", "l", "l"}, "lungime=0,latime=2"},
        {{"600", "400"}, ""},
    };
    for (const Caz& c : cazuri)
        EXPECT_EQ(harta_text(ghiceste(c.antet)), c.harta) << c.antet.join("|").toStdString();
    // Remembered header texts first, then remembered columns, invalid ones skipped.
    const QStringList a = {"Length", "x1", "x2", "Dim A", "Qty"};
    // "Dim A" gives column 3 to lungime, ahead of the plain "Length". Unknown fields and absent
    // texts are skipped. Of the remembered columns, 7 is past the 5 available, -1 is invalid, and
    // nume wants column 1, which latime holds. buc is then guessed from "Qty".
    EXPECT_EQ(harta_text(ghiceste(a, {{"lungime", "Dim A"}, {"altceva", "x1"}, {"nume", "Nu"}},
                                  {{"buc", 7}, {"latime", 1}, {"nume", 1}, {"text", -1}}, 5)),
              "lungime=3,latime=1,buc=4");
}

TEST(ListaPiese, Numere) {
    // A comma is a decimal sign and a plain space may group digits. A comma together with a point
    // is ambiguous and refused. Also refused are words such as inf and nan, hexadecimal,
    // underscores, other kinds of space, and 1e400, which overflows a double.
    const std::pair<QString, std::optional<double>> cazuri[] = {
        {"1,5", 1.5},   {"1 234,5", 1234.5}, {" 7 ", 7.0},   {"1e3", 1000.0}, {"-2", -2.0},
        {".5", 0.5},    {"5.", 5.0},         {"1.234,5", {}}, {"1,234.5", {}}, {"1,2,3", {}},
        {"", {}},       {"abc", {}},         {"inf", {}},    {"nan", {}},     {"0x10", {}},
        {"1_000", {}},  {"1e400", {}},       {"1\u00a0000", {}}, {"1\t2", {}}};
    for (const auto& [t, v] : cazuri)
        EXPECT_EQ(_numar(t), v) << t.toStdString();
}

TEST(ListaPiese, AntetSiPiese) {
    EXPECT_FALSE(are_antet({}, {}));
    EXPECT_FALSE(are_antet({{"600", "400"}}, {{"lungime", 0}, {"latime", 1}}));
    // A size column whose first cell is not a number marks a header, and an empty cell counts as
    // not a number.
    EXPECT_TRUE(are_antet({{"Length", "400"}}, {{"lungime", 0}, {"latime", 1}}));
    EXPECT_TRUE(are_antet({{"", "400"}}, {{"lungime", 0}, {"latime", 1}}));
    EXPECT_TRUE(are_antet({{"a"}}, {}));
    EXPECT_FALSE(are_antet({{"a"}}, {{"nume", 0}}));

    // Each row below the header carries one edge case. Zero and Neg end with a quantity of 0 or
    // less and are dropped without a message, so five parts and four errors remain.
    const variante::Tabel t = {
        {"Nume", "L", "l", "Buc", "Note"},
        {"Usa", "1,5", "1 200", "2.5", "canturi"},
        {"", "600", "400", "3.5"},
        {"Zero", "600", "400", "0.5"},
        {"Neg", "600", "400", "-3"},
        {"Rau", "600", "400", "abc"},
        {"Mic", "0", "400"},
        {"Sir", "inf", "400"},
        {"Scurt", "600"},
        {"Mare", "600", "400", "1e30"},
        {"Gol", "600", "400", ""}};
    const Harta h = {{"nume", 0}, {"lungime", 1}, {"latime", 2}, {"buc", 3}, {"text", 4}};
    const auto [p, e] = piese(t, h);
    ASSERT_EQ(p.size(), 5u);
    // Halves round to the even neighbour: 2.5 gives 2 pieces here, 3.5 gives 4 in the next part,
    // and the 0.5 of row Zero gives none.
    EXPECT_EQ(p[0], (Piesa{"Usa", 1.5, 1200, 2, "canturi"}));
    // A part without a name is called after its row in the table, where the header is row 1. The
    // missing notes cell reads as empty.
    EXPECT_EQ(p[1], (Piesa{"Part 3", 600, 400, 4, ""}));
    EXPECT_EQ(p[2], (Piesa{"Rau", 600, 400, 1, ""}));
    // 1e30 does not fit a 64-bit integer; the quantity stops at the largest value instead of
    // overflowing.
    EXPECT_EQ(p[3].buc, std::numeric_limits<int64_t>::max());
    // An empty quantity means one piece and is no error, unlike "abc", which also gives one piece
    // but is reported.
    EXPECT_EQ(p[4].buc, 1);
    EXPECT_EQ(e, (QStringList{"Row 6: the quantity is not a number (1 piece taken).",
                              "Row 7: the width and the height must be greater than 0.",
                              "Row 8: the width and the height must be numbers.",
                              "Row 9: the width and the height must be numbers."}));
    // A size beyond the limit of typed values is refused by row and value;
    // the limit itself is a size.
    const auto [p3, e3] = piese({{"", "1000000000", "1e9"},
                                 {"", "1 000 000 000,5", "2"},
                                 {"", "3", "99999999999999999999"}},
                                h, false);
    // Exactly 1e9 is accepted, and half a millimetre more is not. The messages quote the cell as
    // it was typed, spaces included.
    ASSERT_EQ(p3.size(), 1u);
    EXPECT_EQ(p3[0].L, 1e9);
    EXPECT_EQ(e3,
              (QStringList{
                  "Row 2: 1 000 000 000,5 is too large: sizes stay within 1000000000 mm.",
                  "Row 3: 99999999999999999999 is too large: sizes stay within 1000000000 mm."}));
    // Without a header the first part row is row 1.
    const auto [p2, e2] = piese({{"", "1", "2"}}, h, false);
    EXPECT_EQ(p2.at(0).nume, "Part 1");
    // The latime column lies beyond this short row; it must be refused without reading past the
    // end.
    EXPECT_TRUE(piese({{"a", "b"}}, h).first.empty());
}

QStringList colturi(const std::vector<Asezata>& a) {
    QStringList r;
    for (const auto& x : a)
        r << x.nume + "@" + QString::number(x.x) + "," + QString::number(x.y);
    return r;
}

TEST(ListaPiese, Aseaza) {
    const std::vector<Piesa> doua = {{"A", 600, 400, 1, ""}, {"B", 300, 500, 1, ""}};
    // Coordinates are the lower left corner. In a row, B starts at 100 + 600 + 20 = 720.
    EXPECT_EQ(colturi(aseaza(doua, 20, 3000, 100, 50, "randuri")),
              (QStringList{"A@100,50", "B@720,50"}));
    // A column grows downwards from y = 50: A sits at 50 - 400 = -350 and B at -350 - 20 - 500 =
    // -870.
    EXPECT_EQ(colturi(aseaza(doua, 20, 3000, 100, 50, "coloane")),
              (QStringList{"A@100,-350", "B@100,-870"}));
    // An unknown arrangement falls back to rows.
    EXPECT_EQ(colturi(aseaza(doua, 20, 3000, 100, 50, "altceva")),
              (QStringList{"A@100,50", "B@720,50"}));
    const std::vector<Piesa> m = {
        {"A", 1000, 600, 2, ""}, {"B", 2000, 300, 1, ""}, {"C", 500, 600, 1, ""}};
    // Sorting by height brings C before B. C ends at 2040 + 500 = 2540, so B with its 2000 would
    // pass the limit of 3000 and opens a new row at 600 + 20 = 620.
    EXPECT_EQ(colturi(aseaza(m, 20, 3000, 0, 0, "marime")),
              (QStringList{"A_1@0,0", "A_2@1020,0", "C@2040,0", "B@0,620"}));
    // A part wider than the row limit is still placed, alone in its row. V follows at 10 + 20 =
    // 30.
    EXPECT_EQ(colturi(aseaza({{"U", 3500, 10, 1, ""}, {"V", 10, 10, 1, ""}}, 20, 3000, 0, 0)),
              (QStringList{"U@0,0", "V@0,30"}));
    const auto e = aseaza({{"Door", 10, 10, 2, "n"}}, 20, 3000, 0, 0, "randuri");
    // The count is added to the label only when there are several pieces; a single piece keeps the
    // bare name.
    EXPECT_EQ(e[1].eticheta, "Door (2/2)");
    EXPECT_EQ(e[1].text, "n");
    EXPECT_EQ(aseaza({{"Door", 10, 10, 1, ""}})[0].eticheta, "Door");
    EXPECT_TRUE(aseaza({}).empty());
}

TEST(ListaPiese, NumeForma) {
    model::MultimeNume f;
    // The cases share the set f and depend on their order, since every name handed out becomes
    // taken. Text with no usable character falls back to "piesa" and is then numbered. The emoji
    // case is reduced to a_b, already used by "a - b", so it gets _2.
    const std::pair<QString, QString> cazuri[] = {
        {"Side panel (left)", "Side_panel_left"}, {"Uşă", "Usa"},   {"a - b", "a_b"},
        {"_x_", "x"},                             {"12", "P_12"},   {"sin", "P_sin"},
        {"", "piesa"},                            {"***", "piesa_2"}, {"Дверь", "piesa_3"},
        {"Дверь 2", "P_2"},                       {"a\U0001F600b", "a_b_2"}};
    for (const auto& [t, n] : cazuri)
        EXPECT_EQ(nume_forma(t, f), n) << t.toStdString();
    model::MultimeNume g{"Door", "Door_1"};
    // Numbering starts at 2 and skips taken names; Door_1 in the set is no obstacle. A name that
    // already ends in a number gets a further suffix instead of being counted up.
    EXPECT_EQ(nume_forma("Door", g), "Door_2");
    EXPECT_EQ(nume_forma("Door", g), "Door_3");
    EXPECT_EQ(nume_forma("Door_1", g), "Door_1_2");
    EXPECT_TRUE(g.contains("Door_3"));
}

TEST(ListaPiese, Linii) {
    // CR with LF is a single break, and a break at the end adds no empty line.
    EXPECT_EQ(_linii("a\r\nb\n"), (QStringList{"a", "b"}));
    EXPECT_EQ(_linii(""), QStringList{});
    // Unicode and control separators break lines too. The literal is split after \x1c because the
    // hex escape would otherwise swallow the following c.
    EXPECT_EQ(_linii(QString::fromUtf16(u"a\u2028b\x1c" "c\u0085d\vx\fy")),
              (QStringList{"a", "b", "c", "d", "x", "y"}));
    // Two lone carriage returns are two breaks, with an empty line between them.
    EXPECT_EQ(_linii("a\r\rb"), (QStringList{"a", "", "b"}));
}

TEST(ListaPiese, TexteInPiese) {
    const Metrica m = _metrica();
    // The cap height scales every expectation below, so a font without usable metrics has to stop
    // the test here.
    ASSERT_GT(m.cap, 0);
    EXPECT_TRUE(text_in_piesa({}, 600, 300, 20, m).empty());
    EXPECT_TRUE(text_in_piesa({"", "  "}, 600, 300, 20, m, true).empty());
    // A single centred line at the wanted height, lying, centred on its width.
    auto r = text_in_piesa({"  Door  "}, 600, 300, 20, m);
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].text, "Door");
    EXPECT_EQ(r[0].a, 0);
    EXPECT_DOUBLE_EQ(r[0].h, 20);
    // The font is measured at PIXELI pixels, so dividing by it gives the width per unit of height,
    // and 20 scales that to the drawing.
    const double w = m.fm->horizontalAdvance("Door") / text_curbe::PIXELI * 20;
    EXPECT_NEAR(r[0].x, (600 - w) / 2, 1e-9);
    // y is the baseline. The block is (cap + jos) * 20 high and centred in 300, which gives its
    // top edge; one cap height below that is the baseline.
    EXPECT_NEAR(r[0].y, (300 + (m.cap + m.jos) * 20) / 2 - m.cap * 20, 1e-9);
    // Two lines: the second at 0.7, its cap line one pitch lower.
    r = text_in_piesa({"", "Door", "edge"}, 600, 300, 20, m);
    ASSERT_EQ(r.size(), 2u);
    EXPECT_DOUBLE_EQ(r[1].h, 14);
    // Baseline plus cap height gives the cap line, which lets lines of different sizes be
    // compared. The pitch follows the height of the first line.
    EXPECT_NEAR((r[0].y + m.cap * 20) - (r[1].y + m.cap * 14), 1.35 * (m.cap + m.jos) * 20, 1e-9);
    // Along the edge: lying, standing or square.
    EXPECT_EQ(text_in_piesa({"Door"}, 600, 300, 80, m, true)[0].a, 0);
    // A part taller than wide gets text turned by 90 degrees; a square one stays lying.
    EXPECT_EQ(text_in_piesa({"Door"}, 300, 600, 80, m, true)[0].a, 90);
    EXPECT_EQ(text_in_piesa({"Door"}, 300, 300, 80, m, true)[0].a, 0);
    // Along the edge, all lines start at the same distance from the left side, however long they
    // are.
    for (const auto& t : text_in_piesa({"Door", "a much longer line"}, 600, 300, 80, m, true))
        EXPECT_DOUBLE_EQ(t.x, DISTANTA_TEXT);
    // Standing centred text: line 1 leftmost, each centred along Y.
    r = text_in_piesa({"Long door name", "x"}, 40, 2000, 200, m);
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0].a, 90);
    // Turned by 90 degrees, successive lines advance in x instead of going down in y.
    EXPECT_LT(r[0].x, r[1].x);
    // The height comes from the result because the wanted 200 cannot fit a part 40 wide and is
    // reduced.
    const double w0 = m.fm->horizontalAdvance("Long door name") / text_curbe::PIXELI * r[0].h;
    EXPECT_NEAR(r[0].y, (2000 - w0) / 2, 1e-9);
    // Too small for 1 mm: nothing; a part of 4 mm along the edge: nothing.
    EXPECT_TRUE(text_in_piesa({"Door"}, 1, 1, 20, m).empty());
    EXPECT_TRUE(text_in_piesa({"Door"}, 4, 100, 20, m, true).empty());
    // Zero-width characters only: no text, no division by zero.
    EXPECT_TRUE(text_in_piesa({QString::fromUtf16(u"\u200b\u200b")}, 600, 300, 20, m).empty());
}

TEST(ListaPiese, PragulDeUnMilimetru) {
    const Metrica m = _metrica();
    const double w = m.fm->horizontalAdvance("D") / text_curbe::PIXELI;
    const double inalt = m.cap + m.jos;
    // A part sized so that the fit is exactly 1 mm, then 0.99 mm.
    const double L = MARGINE_TEXT * 0 + w / MARGINE_TEXT;
    const double l = inalt / MARGINE_TEXT;
    // The usable size is the part's size times MARGINE_TEXT, so these measures fit a text of
    // exactly 1 mm. The tiny factor on the height absorbs rounding, which could otherwise push the
    // result just under the limit.
    EXPECT_EQ(text_in_piesa({"D"}, L, l * 1.0000001, 20, m).size(), 1u);
    // Both sizes at 0.99 allow only 0.99 mm, below the smallest text, so nothing is returned.
    EXPECT_TRUE(text_in_piesa({"D"}, L * 0.99, l * 0.99, 20, m).empty());
}

class Adauga : public ::testing::Test {
protected:
    editor::Editor ed;
    QStringList forme() {
        QStringList r;
        for (const auto& f : ed.doc->forme)
            r << f->nume + "/" + f->layer;
        return r;
    }
};

TEST_F(Adauga, UnPasStratSiSelectie) {
    ed.adauga_forma(dreptunghi("D1", "-50", "10", "450", "290"));
    // The step left by the preparation is dropped, so that the undo count below measures adauga
    // alone.
    ed._undo.clear();
    const QByteArray inainte = text_desen(*ed.doc);
    const std::vector<Piesa> l = {{"Shelf", 600, 400, 2, "SHELF\nedge band 2 sides"},
                                  {"D1", 100, 50, 1, ""}};
    // D1 is already in the drawing, so the new part of that name becomes D1_2, while the text
    // written on it still says D1.
    const QStringList noi = adauga(ed, l, "Doors", 20, "Doors_text", true, 20, false, "randuri");
    EXPECT_EQ(noi, (QStringList{"Shelf_1", "Shelf_2", "D1_2"}));
    EXPECT_EQ(ed.selectie, noi);
    // All parts, texts and layers together form one undo step.
    EXPECT_EQ(ed._undo.size(), 1);
    const auto* s1 = ed.doc->forma("Shelf_1");
    // The old rectangle ends at -50 + 450 = 400, and with a spacing of 20 the new parts start 100
    // beyond it, level with its lower edge at 10.
    EXPECT_EQ(s1->campuri.valoare("x"), "500");
    EXPECT_EQ(s1->campuri.valoare("y"), "10");
    EXPECT_EQ(s1->layer, "Doors");
    QStringList texte;
    for (const auto& f : ed.doc->forme)
        if (f->tip == model::TEXT) {
            texte << f->text;
            EXPECT_EQ(f->layer, "Doors_text");
            // Rounded to hundredths.
            const QString x = f->campuri.valoare("x");
            EXPECT_LE(x.size() - x.indexOf('.') - 1, x.contains('.') ? 2 : 0) << x.toStdString();
        }
    // The notes line SHELF repeats the part name in another case and is left out. Each piece
    // carries its own texts.
    EXPECT_EQ(texte, (QStringList{"Shelf (1/2)", "edge band 2 sides", "Shelf (2/2)",
                                  "edge band 2 sides", "D1"}));
    ed.anuleaza();
    // A single undo must restore the drawing exactly, including the text layer that the addition
    // had created.
    EXPECT_EQ(text_desen(*ed.doc), inainte);
    EXPECT_FALSE(ed.doc->layer("Doors_text"));

    // Names not written: both notes lines; no texts wanted: no text layer.
    adauga(ed, {{"Shelf", 600, 400, 1, "SHELF\nedge"}}, "P", 20, "P_text", false);
    QStringList t2;
    for (const auto& f : ed.doc->forme)
        if (f->tip == model::TEXT) t2 << f->text;
    // With the name not written, SHELF repeats nothing and both notes lines are kept.
    EXPECT_EQ(t2, (QStringList{"SHELF", "edge"}));
    adauga(ed, {{"X", 10, 10, 1, "n"}}, "Q", 20, QString());
    EXPECT_TRUE(ed.doc->layer("Q"));
    // An empty text layer name means no texts, so the note "n" creates neither a text nor a layer.
    EXPECT_FALSE(ed.doc->layer("Q_text"));
}

TEST_F(Adauga, PunctulDeStart) {
    EXPECT_EQ(adauga(ed, {{"A", 100, 50, 1, ""}}, "L", 20, QString(), true, 20, false, "coloane"),
              QStringList{"A"});
    // An empty drawing starts at the origin, and a column hangs down from it, which puts a part 50
    // high at y = -50.
    EXPECT_EQ(ed.doc->forma("A")->campuri.valoare("y"), "-50");
    editor::Editor e2;
    e2.adauga_forma(dreptunghi("R", "-50", "10", "450", "290"));
    adauga(e2, {{"A", 100, 50, 1, ""}}, "L", 20, QString(), true, 20, false, "coloane");
    EXPECT_EQ(e2.doc->forma("A")->campuri.valoare("x"), "500");
    // The column starts level with the top of the drawing, 10 + 290 = 300, so the lower edge of A
    // is at 300 - 50 = 250.
    EXPECT_EQ(e2.doc->forma("A")->campuri.valoare("y"), "250");
    adauga(e2, {{"B", 100, 50, 1, ""}, {"C", 10, 10, 1, ""}}, "L", 0, QString(), true, 20, false,
           "randuri");
    // A now ends at 500 + 100 = 600. With spacing 0, B starts right there with no distance added,
    // and C touches B at 700.
    EXPECT_EQ(e2.doc->forma("B")->campuri.valoare("x"), "600");
    EXPECT_EQ(e2.doc->forma("C")->campuri.valoare("x"), "700");
    // An empty list still ensures the layer and clears the selection.
    EXPECT_TRUE(adauga(e2, {}, "Gol").isEmpty());
    EXPECT_TRUE(e2.doc->layer("Gol"));
    EXPECT_TRUE(e2.selectie.isEmpty());
}

TEST_F(Adauga, ParametricLaFelCaFaraBlocare) {
    // In parametric mode every shape goes through the editor's own addition.
    ed.doc->parametric = true;
    // Both pieces and their texts must still form one undo step here, with the same names as in
    // the plain mode.
    const QStringList noi = adauga(ed, {{"A", 100, 50, 2, "x"}}, "L", 20, "L_text");
    EXPECT_EQ(noi, (QStringList{"A_1", "A_2"}));
    EXPECT_EQ(ed._undo.size(), 1);
}

} // namespace
