/*
 * Tests a drawing document built of named shapes: its initial state, layers, free names, lookup by
 * name, deletion, the search for formulas, and renaming that follows a name wherever it is used.
 * Shapes are held through shared pointers, so a test keeps its own pointer and sees what the
 * document did to the same object. adauga may give a shape another name and create its layer,
 * while appending to d.forme takes the shape as it is. Lookups build a name index that changes to
 * the list drop.
 */
#include "model/model.h"

#include <gtest/gtest.h>

using namespace model;

namespace {
// The layer is fixed to "CONTUR", which a new document already has, so adding such a shape creates
// no layer unless the test changes it.
FormaPtr forma(const QString& nume, const QString& tip = "dreptunghi", Campuri c = {}) {
    return std::make_shared<Forma>(nume, tip, "CONTUR", std::move(c));
}
} // namespace

TEST(Document, UnDocumentNou) {
    Document d;
    EXPECT_TRUE(d.variabile.isEmpty());
    EXPECT_TRUE(d.forme.isEmpty());
    EXPECT_TRUE(d.imagini.isEmpty());
    EXPECT_TRUE(d.poze.empty());
    ASSERT_EQ(d.layere.size(), 1);
    EXPECT_EQ(d.layere[0], (Layer{"CONTUR", "#1f5fbf", true, false}));
    EXPECT_FALSE(d.parametric);
    // An empty object is not equal to a JSON null, so both members must start as objects.
    EXPECT_EQ(d.cam, Json::object());
    EXPECT_EQ(d.variante, Json::object());
}

TEST(Document, AsiguraLayer) {
    Document d;
    EXPECT_EQ(d.asigura_layer("X").culoare, "#c0392b");
    EXPECT_EQ(d.layere.size(), 2);
    // Recoloured so that the next call shows whether it returns the existing layer or makes a new
    // one with a default colour.
    d.layere[1].culoare = "#000000";
    EXPECT_EQ(d.asigura_layer("X").culoare, "#000000");
    EXPECT_EQ(d.layere.size(), 2);
    // A new layer's colour follows from how many layers exist already. "CONTUR", "X" and these
    // five make seven, so "A8" wraps round to the first colour.
    for (int i = 2; i < 7; ++i)
        d.asigura_layer(QString("L%1").arg(i));
    EXPECT_EQ(d.asigura_layer("A8").culoare, "#1f5fbf"); // 7 mod 7
    EXPECT_EQ(d.layer("nimic"), nullptr);
}

TEST(Document, NumeNou) {
    MultimeNume s{"D1", "D2", "D4"};
    EXPECT_EQ(Document::nume_nou("D", s), "D3");
    // Asking does not reserve the name: the answer stays "D3" until the caller inserts it. After
    // that "D4" is taken too, so the next free one is "D5".
    EXPECT_EQ(Document::nume_nou("D", s), "D3");
    s.insert("D3");
    EXPECT_EQ(Document::nume_nou("D", s), "D5");
    // Holds the names the first set began with, so the "D5" found for that set must not carry over
    // to this one.
    MultimeNume alta{"D1", "D2", "D4"};
    EXPECT_EQ(Document::nume_nou("D", alta), "D3");

    // A copy is another set; so is a set that lost a name.
    MultimeNume c = s;
    EXPECT_NE(c.id(), s.id());
    EXPECT_EQ(Document::nume_nou("D", s), "D5");
    // Removal frees a lower number. A search that went on from the earlier "D5" would miss "D2".
    s.remove("D2");
    EXPECT_EQ(Document::nume_nou("D", s), "D2");

    // Many names against one growing set.
    MultimeNume mult;
    for (int i = 0; i < 1000; ++i)
        mult.insert(Document::nume_nou("P", mult));
    EXPECT_TRUE(mult.contains("P1000"));
    EXPECT_EQ(Document::nume_nou("P", mult), "P1001");

    Document d;
    d.forme.append(forma("P1", "polilinie"));
    d.forme.append(forma("P2", "polilinie"));
    d.forme.append(forma("p3", "polilinie"));
    // Shapes and variables share one set of names, so this variable blocks "P3" for shapes. Case
    // matters: the shape "p3" does not block "P3", and the prefix "p" starts at "p1".
    d.variabile.append(Variabila{"P3", "1"});
    EXPECT_EQ(d.nume_nou("P"), "P4");
    EXPECT_EQ(d.nume_nou("p"), "p1");
}

TEST(Document, Adauga) {
    Document d;
    // An empty or taken name is replaced by the type's letter and the first free number. "L" is
    // taken by the variable, so the line becomes "L1"; the free name "Liber" is kept.
    EXPECT_EQ(d.adauga(forma(""))->nume, "D1");
    d.variabile.append(Variabila{"L", "10"});
    EXPECT_EQ(d.adauga(forma("L", "linie"))->nume, "L1");
    EXPECT_EQ(d.adauga(forma("Liber", "cerc"))->nume, "Liber");
    EXPECT_EQ(d.adauga(forma("D1"))->nume, "D2");
    auto f = forma("T1", "text");
    f->layer = "Note";
    d.adauga(f);
    ASSERT_NE(d.layer("Note"), nullptr);
    EXPECT_EQ(d.forme.last(), f);
    EXPECT_EQ(d.forme.size(), 5);
}

TEST(Document, CautareaDupaNume) {
    Document d;
    // Two shapes share the name "A" on purpose: the first in the list wins, and the second is
    // found once the first has been renamed.
    auto a = forma("A"), a2 = forma("A"), b = forma("B0");
    d.forme = Forme({a, a2, b});
    EXPECT_EQ(d.forma("A"), a.get());
    EXPECT_TRUE(d.forme._are_index());

    a->nume = "B"; // renamed in place: the index is not told
    EXPECT_EQ(d.forma("B"), a.get());
    // The lookup for "B" cannot rely on an index that still has this shape under "A". It finds the
    // right shape anyway and leaves the stale index dropped.
    EXPECT_FALSE(d.forme._are_index());
    EXPECT_EQ(d.forma("A"), a2.get());
    EXPECT_EQ(d.forma("Z"), nullptr);

    // Builds the index again, so that the append below has one to drop.
    d.forma("B");
    EXPECT_TRUE(d.forme._are_index());
    d.forme.append(forma("C"));
    EXPECT_FALSE(d.forme._are_index());
    EXPECT_EQ(d.forma_ptr("C")->nume, "C");
    // Reordering has to drop the index as well, because the order decides which of two shapes with
    // one name is found.
    d.forme.modifica().move(0, 2);
    EXPECT_FALSE(d.forme._are_index());
    EXPECT_EQ(d.forma("A"), a2.get());

    // A plain list handed in is copied.
    QList<FormaPtr> simpla{forma("X")};
    d.forme = simpla;
    simpla.append(forma("Y"));
    EXPECT_EQ(d.forme.size(), 1);
}

TEST(Document, Sterge) {
    Document d;
    d.forme = Forme({forma("A"), forma("B"), forma("A"), forma("C")});
    // This lookup builds the index; without it the last expectation would hold even if deleting
    // left an index alone.
    d.forma("B");
    // Removes both shapes named "A" and ignores "Z", which no shape has.
    d.sterge({"A", "Z"});
    ASSERT_EQ(d.forme.size(), 2);
    EXPECT_EQ(d.forme[0]->nume, "B");
    EXPECT_EQ(d.forme[1]->nume, "C");
    EXPECT_FALSE(d.forme._are_index());
}

TEST(Document, AreFormule) {
    struct Caz {
        const char* nume;
        std::function<void(Document&)> pregateste;
        bool asteptat;
    };
    // One variable is enough, even with a plain number as its value, and so is a rule or a locked
    // dimension. A field counts only if it is more than blanks or a number, and "=1,5" is read as
    // a number. A formula in the points does not count here.
    const std::vector<Caz> cazuri = {
        {"gol", [](Document&) {}, false},
        {"variabila",
         [](Document& d) {
             d.variabile.append(Variabila{"a", "1"});
         },
         true},
        {"formula in puncte",
         [](Document& d) {
             auto p = forma("P1", "polilinie");
             p->puncte = {{"a*2", "0", "0"}};
             d.forme.append(p);
         },
         false},
        {"cota blocata",
         [](Document& d) {
             auto f = forma("D1");
             f->cote.seteaza("st", {"D2", QString("st"), QString("0")});
             d.forme.append(f);
         },
         true},
        {"camp de blancuri",
         [](Document& d) {
             d.forme.append(forma("D1", "dreptunghi", {{"w", "  "}}));
         },
         false},
        {"numar cu virgula",
         [](Document& d) {
             d.forme.append(forma("D1", "dreptunghi", {{"w", "=1,5"}}));
         },
         false},
        {"formula",
         [](Document& d) {
             d.forme.append(forma("D1", "dreptunghi", {{"w", "D2.w"}}));
         },
         true},
        {"regula",
         [](Document& d) {
             auto f = forma("D1");
             f->regula = Json{{"fel", "repeta"}};
             d.forme.append(f);
         },
         true},
    };
    for (const Caz& c : cazuri) {
        Document d;
        c.pregateste(d);
        EXPECT_EQ(d.are_formule(), c.asteptat) << c.nume;
    }
}

TEST(Redenumire, PrinTotDesenul) {
    Document d;
    auto d1 = forma("D1");
    // "D10.w" begins with the renamed name but is another shape's, so it must stay unchanged:
    // names are matched whole.
    auto alta = forma("D2", "dreptunghi", {{"w", "D1.w/2"}, {"h", "D10.w"}});
    alta->cote.seteaza("st", {"D1", QString("dr"), QString("D1.h")});
    alta->cote.seteaza("jos", {"D3", QString("sus"), std::nullopt});
    auto p = forma("P1", "polilinie");
    p->puncte = {{"D1.x", "0", "0", "", "rotunjire", "neted"}, {"1", "2"}};
    auto cale = forma("P2", "polilinie");
    // The rule holds the name in two ways, alone in "ref" and inside a formula in "n", and both
    // must follow the rename.
    cale->regula =
        Json{{"fel", "cale"}, {"id", "R1"}, {"n", "D1.w"}, {"ref", "D1"}, {"tangent", true}};
    d.forme = Forme({d1, alta, p, cale});
    d.cam = citeste_json(
        R"({"operatii": [{"forme": ["D1", "D2"], "ordine_forme": ["D2", "D1"]}, {"nume": "x"}]})");

    d.redenumeste("D1", "D7");
    EXPECT_EQ(d1->nume, "D7");
    EXPECT_EQ(alta->campuri.valoare("w"), "D7.w/2");
    EXPECT_EQ(alta->campuri.valoare("h"), "D10.w");
    EXPECT_EQ(alta->cote.gaseste("st")->ref, "D7");
    EXPECT_EQ(alta->cote.gaseste("st")->d, QString("D7.h"));
    // The value was left unset above and reads "0" after the rename, although this entry refers to
    // "D3" and not to the renamed shape.
    EXPECT_EQ(alta->cote.gaseste("jos")->d, QString("0"));
    EXPECT_EQ(p->puncte[0], (PunctText{"D7.x", "0", "0", "", "rotunjire", "neted"}));
    // A point given with two parts keeps two; renaming does not pad it to the length of the other.
    EXPECT_EQ(p->puncte[1], (PunctText{"1", "2"}));
    EXPECT_EQ((*cale->regula)["ref"], "D7");
    EXPECT_EQ((*cale->regula)["n"], "D7.w");
    EXPECT_EQ(d.cam["operatii"][0]["forme"], Json::array({"D7", "D2"}));
    // The new name takes the old one's place in the list, so the order of shapes is kept.
    EXPECT_EQ(d.cam["operatii"][0]["ordine_forme"], Json::array({"D2", "D7"}));
    // This operation had no "forme" key; after the rename it has one, holding an empty list.
    EXPECT_EQ(d.cam["operatii"][1]["forme"], Json::array());
    EXPECT_EQ(d.forma("D7"), d1.get());
}

TEST(Redenumire, Variabile) {
    Document d;
    // "L" is defined twice. Both definitions are renamed, along with its uses in the formulas of
    // "M" and of the second "L" itself.
    d.variabile = {{"L", "10"}, {"M", "L*2"}, {"L", "L+1"}};
    auto l = forma("L", "dreptunghi", {{"w", "L"}});
    d.forme.append(l);
    d.redenumeste("L", "W");
    EXPECT_EQ(d.variabile, (QList<Variabila>{{"W", "10"}, {"M", "W*2"}, {"W", "W+1"}}));
    EXPECT_EQ(l->nume, "W");
    EXPECT_EQ(l->campuri.valoare("w"), "W");
}

TEST(Redenumire, CuHartaSchimbaDouaNume) {
    auto f = forma("A", "dreptunghi", {{"w", "A + B"}});
    f->cote.seteaza("st", {"B", QString("st"), std::nullopt});
    f->puncte = {{"A.x", "B", "0", "A", "rotunjire"}};
    // Both names are swapped in one pass. One rename after the other would turn "A + B" into "B +
    // B" and then into "A + A".
    redenumeste_in_forma_mult(*f, {{"A", "B"}, {"B", "A"}});
    EXPECT_EQ(f->nume, "B");
    EXPECT_EQ(f->campuri.valoare("w"), "B + A");
    EXPECT_EQ(f->cote.gaseste("st")->ref, "A");
    EXPECT_EQ(f->cote.gaseste("st")->d, QString("0"));
    EXPECT_EQ(f->puncte[0], (PunctText{"B.x", "A", "0", "B", "rotunjire"}));
}

TEST(Redenumire, Folosesc) {
    Document d;
    d.variabile = {{"v", "D1.w"}};
    // Only shapes are reported, so a variable whose formula uses "D1" does not appear.
    EXPECT_TRUE(d.folosesc("D1").isEmpty());

    auto regula = forma("R", "polilinie");
    regula->regula = Json{{"fel", "cale"}, {"ref", "D1"}};
    auto blocata = forma("B");
    blocata->cote.seteaza("st", {"D1", QString("st"), QString("0")});
    auto punct = forma("P", "polilinie");
    punct->puncte = {{"D1.dr + 5", "0", "0"}};
    auto doar_d10 = forma("Q", "dreptunghi", {{"w", "D10.w"}});
    auto de_doua_ori = forma("M", "dreptunghi", {{"w", "D1.w"}, {"h", "D1.h"}});
    auto el_insusi = forma("D1");
    d.forme = Forme({regula, blocata, punct, doar_d10, de_doua_ori, el_insusi});
    // The result follows the order of the shapes. "M" uses the name in two fields but is listed
    // once, "Q" uses only "D10", and the shape "D1" is not listed as a user of itself.
    EXPECT_EQ(d.folosesc("D1"), (QStringList{"R", "B", "P", "M"}));
}
