// Fill, outline and stroke styles, groups, computed points of a polyline.

#include "ajutor.h"

using namespace ajutor;

namespace {

// Starts each test with four ungrouped rectangles, A to D. Commands run through pas, whose second
// argument is the number of undo steps they must add. Afterwards mesaje holds just that command's
// messages, so comparing the whole list also catches an extra one.
class Stiluri : public EditorTest {
protected:
    void SetUp() override {
        pune({dreptunghi("A"), dreptunghi("B"), dreptunghi("C"), dreptunghi("D")});
    }
    // Writes the id straight into the shape, bypassing the editor's commands, so the setup adds no
    // undo step of its own.
    void grup(const QString& nume, const char* id) { f(nume).grup = QString(id); }
};

} // namespace

// With an empty selection the colour commands change the editor's defaults instead of the
// document, hence zero steps.
TEST_F(Stiluri, CuloriFaraSelectieSuntImplicite) {
    struct Caz {
        bool umplere;
        std::optional<QString> culoare;
        const char* mesaj;
    };
    // Clearing the fill has a message of its own, while clearing the outline reuses the one for
    // setting it. The default outline still becomes empty in that case.
    const Caz cazuri[] = {
        {true, "#ff0000", "Nothing selected: new shapes will get this fill."},
        {true, std::nullopt, "Nothing selected: new shapes will have no fill."},
        {false, "#00ff00", "Nothing selected: new shapes will get this outline."},
        {false, std::nullopt, "Nothing selected: new shapes will get this outline."},
    };
    for (const Caz& c : cazuri) {
        pas(
            [&] {
                c.umplere ? ed.seteaza_umplere(c.culoare) : ed.seteaza_culoare_contur(c.culoare);
            },
            0);
        EXPECT_EQ(mesaje, QStringList{c.mesaj});
        EXPECT_EQ(c.umplere ? ed.umplere_implicita : ed.culoare_implicita, c.culoare);
    }
}

TEST_F(Stiluri, CuloriPeSelectie) {
    ed.selecteaza({"A", "B"});
    pas([&] { ed.seteaza_umplere(QString("#112233")); }, 1);
    EXPECT_EQ(f("A").umplere, "#112233");
    EXPECT_EQ(f("B").umplere, "#112233");
    EXPECT_FALSE(f("C").umplere.has_value());
    // The same fill again still records a step.
    pas([&] { ed.seteaza_umplere(QString("#112233")); }, 1);
    pas([&] { ed.seteaza_culoare_contur(std::nullopt); }, 1);
    EXPECT_FALSE(f("A").culoare.has_value());
    EXPECT_TRUE(mesaje.isEmpty());
    // With shapes selected, the default for new shapes is left as it was.
    EXPECT_FALSE(ed.umplere_implicita.has_value());
}

TEST_F(Stiluri, Stil) {
    f("A").grosime = 0.5;
    ed.recalculeaza();
    struct Caz {
        QStringList nume;
        std::optional<double> grosime;
        std::optional<double> opacitate;
        std::optional<double> grosime_a;
        double opacitate_a;
        qsizetype pasi;
    };
    // The rows run in order on the same shape, each starting from what the row before left, so
    // they can't be reordered. Widths of 0, 1e-10 and -2 all clear the width, and clearing it
    // twice adds no step. Opacity is clamped to 0..1 before it is compared: 1.5 becomes 1, which A
    // already has, so no step; -0.3 becomes 0, which is a change. Then 5e-10 is too close to 0 to
    // count.
    const Caz cazuri[] = {
        {{"A"}, 0.0, std::nullopt, std::nullopt, 1.0, 1},
        {{"A"}, 0.0, std::nullopt, std::nullopt, 1.0, 0},
        {{"A"}, 2.0, std::nullopt, 2.0, 1.0, 1},
        {{"A"}, 1e-10, std::nullopt, std::nullopt, 1.0, 1},
        {{"A"}, 3.0, std::nullopt, 3.0, 1.0, 1},
        {{"A"}, -2.0, std::nullopt, std::nullopt, 1.0, 1},
        {{"A"}, std::nullopt, 1.5, std::nullopt, 1.0, 0},
        {{"A"}, std::nullopt, -0.3, std::nullopt, 0.0, 1},
        {{"A"}, std::nullopt, 5e-10, std::nullopt, 0.0, 0},
        {{"nimeni"}, 4.0, 0.5, std::nullopt, 0.0, 0},
        {{}, 4.0, 0.5, std::nullopt, 0.0, 0},
        // Equal means closer than 1e-9, strictly.
        {{"A"}, std::nullopt, 1e-9, std::nullopt, 1e-9, 1},
    };
    for (const Caz& c : cazuri) {
        pas([&] { ed.seteaza_stil(c.nume, c.grosime, c.opacitate); }, c.pasi);
        EXPECT_EQ(f("A").grosime, c.grosime_a);
        // The tolerance here is a few units in the last place, tight enough to tell the last row's
        // 1e-9 from 0.
        EXPECT_DOUBLE_EQ(f("A").opacitate, c.opacitate_a);
    }
    // Only the opacity given: every width stays.
    f("B").grosime = 1.5;
    ed.recalculeaza();
    pas([&] { ed.seteaza_stil({"A", "B"}, std::nullopt, 0.25); }, 1);
    EXPECT_FALSE(f("A").grosime.has_value());
    EXPECT_EQ(f("B").grosime, 1.5);
    EXPECT_DOUBLE_EQ(f("B").opacitate, 0.25);
}

// The answer for C starts with A, not with the name asked about. A name without a group, or one
// that no shape has, comes back alone.
TEST_F(Stiluri, GrupulUnuiNume) {
    grup("A", "G1");
    grup("C", "G1");
    EXPECT_EQ(ed.grupul("C"), (QStringList{"A", "C"}));
    EXPECT_EQ(ed.grupul("B"), QStringList{"B"});
    EXPECT_EQ(ed.grupul("nimeni"), QStringList{"nimeni"});
}

// G1 and G3 are taken, so the new group fills the gap with G2 instead of going on to G4.
// Ungrouping frees G2, and the next grouping takes it again.
TEST_F(Stiluri, GrupeazaIdLiberSiRefolosit) {
    grup("C", "G1");
    grup("D", "G3");
    ed.recalculeaza();
    ed.selecteaza({"A", "B"});
    pas([&] { ed.grupeaza(); }, 1);
    EXPECT_EQ(f("A").grup, "G2");
    EXPECT_EQ(mesaje, QStringList{"Grouped: 2 shapes. Ctrl+click selects one from the group."});
    pas([&] { ed.degrupeaza(); }, 1);
    // The selection is announced even though it still holds the same two names.
    EXPECT_EQ(jurnal, (QStringList{"schimbat", "selectie", "mesaj"}));
    EXPECT_EQ(mesaje, QStringList{"Ungrouped: 1 group."});
    EXPECT_FALSE(f("A").grup.has_value());
    EXPECT_EQ(ed.selectie, (QStringList{"A", "B"}));
    pas([&] { ed.grupeaza(); }, 1);
    EXPECT_EQ(f("B").grup, "G2");
}

TEST_F(Stiluri, GrupeazaUnesteGrupuriIntregi) {
    grup("B", "G1");
    grup("C", "G1");
    ed.recalculeaza();
    ed.selecteaza({"B", "A"});
    // B brings in C, the other member of G1, so three shapes are grouped. The id is chosen while
    // G1 is still in use, which gives G2.
    pas([&] { ed.grupeaza(); }, 1);
    for (const char* n : {"A", "B", "C"})
        EXPECT_EQ(f(n).grup, "G2") << n;
    EXPECT_EQ(ed.selectie, (QStringList{"A", "B", "C"}));
    EXPECT_EQ(mesaje, QStringList{"Grouped: 3 shapes. Ctrl+click selects one from the group."});

    // Two shapes of one group move, with the whole group, to a new id.
    ed.selecteaza({"A", "B"});
    // Now G2 is the id in use and G1 is free, so the group moves back to G1. C follows although it
    // wasn't named in the selection.
    pas([&] { ed.grupeaza(); }, 1);
    for (const char* n : {"A", "B", "C"})
        EXPECT_EQ(f(n).grup, "G1") << n;
}

TEST_F(Stiluri, RefuzuriDeGrup) {
    ed.selecteaza({"A"});
    pas([&] { ed.grupeaza(); }, 0);
    EXPECT_EQ(mesaje, QStringList{"Select at least two shapes to group them."});
    pas([&] { ed.degrupeaza(); }, 0);
    EXPECT_EQ(mesaje, QStringList{"The selected shapes are not grouped."});
    ed.selecteaza({});
    pas([&] { ed.degrupeaza(); }, 0);
}

TEST_F(Stiluri, DegrupeazaToateGrupurileAtinse) {
    grup("A", "G1");
    grup("B", "G1");
    grup("C", "G2");
    grup("D", "G2");
    ed.recalculeaza();
    ed.selecteaza({"A", "C"});
    // One selected member is enough to dissolve its whole group, so B and D lose their ids too.
    // Both groups go in a single step, and the selection stays at A and C.
    pas([&] { ed.degrupeaza(); }, 1);
    EXPECT_EQ(mesaje, QStringList{"Ungrouped: 2 groups."});
    for (const char* n : {"A", "B", "C", "D"})
        EXPECT_FALSE(f(n).grup.has_value()) << n;
    EXPECT_EQ(ed.selectie, (QStringList{"A", "C"}));
}

// Computed points have their formulas replaced by numbers but stay in the polyline's own
// coordinates: the box's place at (10, 10) isn't added. The box is 100 by 50, the same as the
// extent of the points, so no scaling shows either.
TEST_F(Stiluri, PuncteCalculate) {
    pune({polilinie("P",
                    {{"0", "0", "0", "", "", "neted"},
                     {"100", "0", "0", "3", "rotunjire"},
                     {"100", "L/3", "0"},
                     {"0", "50", "0"}},
                    true, {{"x", "10"}, {"y", "10"}, {"w", "100"}, {"h", "50"}})});
    ed.doc->variabile = {{"L", "100"}};
    // L is defined only after the shape was added, so the values must be worked out again before
    // L/3 can be read.
    ed.recalculeaza();
    const PuncteText p = ed._puncte_calculate("P");
    ASSERT_EQ(p.size(), 4);
    // The sixth entry, "neted", and the empty ones before it are gone from the result, whereas the
    // corner radius and its kind survive in the next point.
    EXPECT_EQ(p[0], (PunctText{"0", "0", "0"}));
    EXPECT_EQ(p[1], (PunctText{"100", "0", "0", "3", "rotunjire"}));
    // 100/3, written with four decimals.
    EXPECT_EQ(p[2], (PunctText{"100", "33.3333", "0"}));
    EXPECT_TRUE(ed._puncte_calculate("nimeni").isEmpty());
}
