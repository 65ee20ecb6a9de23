/*
 * Pins the contents and order of the model's lookup tables against literal lists, and checks how
 * field names follow from a shape's kind, stored fields and generator. Tables are read through
 * their keys in iteration order, so reordering one compared this way fails a test just as renaming
 * an entry does. The later tests move from the tables to the functions and shapes built on them,
 * down to the exceptions that unknown names raise.
 */
#include "model/model.h"

#include <gtest/gtest.h>

using namespace model;

namespace {
// Keeps the iteration order and does not sort, so comparing the result with a literal list checks
// order as well as names.
QStringList chei(const DictOrdonat<QString, QString>& d) {
    QStringList r;
    for (const auto& [k, v] : d)
        r << k;
    return r;
}
} // namespace

TEST(Tabele, TipuriInOrdineCuLitereSiEtichete) {
    QStringList tipuri, litere, etichete;
    // One pass fills all three lists, so equal positions belong to one kind: the fourth entries
    // are "arc", "A" and "Arc".
    for (const auto& [k, t] : TIPURI()) {
        tipuri << k;
        litere << t.litera;
        etichete << t.eticheta;
    }
    EXPECT_EQ(tipuri,
              (QStringList{"dreptunghi", "cerc", "linie", "arc", "polilinie", "text", "cota"}));
    EXPECT_EQ(litere, (QStringList{"D", "C", "L", "A", "P", "T", "K"}));
    EXPECT_EQ(etichete,
              (QStringList{"Rectangle", "Circle", "Line", "Arc", "Polyline", "Text", "Dimension"}));
    EXPECT_EQ(campuri("cota"), (QStringList{"x1", "y1", "x2", "y2", "x3", "y3", "d", "ht"}));
    EXPECT_EQ(chei(pozitionale("linie")), (QStringList{"x1", "y1", "x2", "y2"}));
    EXPECT_EQ(pozitionale("linie").valoare("x2"), X);
    EXPECT_EQ(pozitionale("cerc").valoare("cy"), Y);
}

TEST(Tabele, EticheteSiLaturi) {
    EXPECT_EQ(ETICHETE_CAMPURI().size(), 29);
    EXPECT_EQ(ETICHETE_CAMPURI().valoare("x3"), "X3");
    EXPECT_EQ(ETICHETE_CAMPURI().valoare("kx"), "Letter width %");
    EXPECT_EQ(chei(ETICHETE_CAMPURI()).last(), "py");
    EXPECT_EQ(chei(ORIENTARI_COTA()), (QStringList{"h", "v", "a", "u"}));
    EXPECT_EQ(chei(COTE_CONTUR()),
              (QStringList{"st", "dr", "jos", "sus", "lat", "inalt", "mx", "my"}));
    EXPECT_EQ(COTE_CONTUR().valoare("st"), "left edge");
    EXPECT_EQ(MUCHII().valoare("st"), "left");
    const Latura* dr = LATURI().gaseste("dr");
    // ASSERT rather than EXPECT: it ends the test on a null pointer, before the lines below
    // dereference it.
    ASSERT_TRUE(dr);
    EXPECT_EQ(dr->eticheta, "Right");
    EXPECT_EQ(dr->axa, "x");
    EXPECT_EQ(dr->index, 2);
    EXPECT_EQ(dr->semn, -1);
    EXPECT_EQ(LATURI().gaseste("jos")->semn, 1);
    EXPECT_TRUE(SE_INTINDE().contains("cerc"));
    EXPECT_FALSE(SE_INTINDE().contains("text"));
    EXPECT_FALSE(SE_INTINDE().contains("cota"));
    EXPECT_EQ(CULORI_LAYER().size(), 7);
    EXPECT_EQ(CULORI_LAYER()[1], "#c0392b");
    EXPECT_EQ(CAMPURI_IMPLICIT().valoare("kx"), "100");
    // The defaults must have the same names in the same order as the list itself, so an entry
    // added to one belongs in the other too.
    EXPECT_EQ(chei(MULTIPLICARE_IMPLICIT()), MULTIPLICARE());
}

// A move by (dx, dy) goes to the position fields of an axis, or to its
// extent fields when the kind has none.
TEST(Tabele, CampuriAxaMutare) {
    struct Caz {
        const char* tip;
        QStringList mutate_x, mutate_y;
    };
    const Caz cazuri[] = {
        {"cota", {"x1", "x2", "x3"}, {"y1", "y2", "y3"}},
        {"cerc", {"cx"}, {"cy"}},
        {"linie", {"x1", "x2"}, {"y1", "y2"}},
        {"dreptunghi", {"x"}, {"y"}},
    };
    for (const Caz& c : cazuri) {
        const auto& axe = *CAMPURI_AXA().gaseste(c.tip);
        auto mutate = [&](const char* axa) {
            const CampuriAxa& a = *axe.gaseste(axa);
            return a.pozitie.isEmpty() ? a.intindere : a.pozitie;
        };
        EXPECT_EQ(mutate("x"), c.mutate_x) << c.tip;
        EXPECT_EQ(mutate("y"), c.mutate_y) << c.tip;
    }
    // Equal sizes mean that a kind added to TIPURI needs its entry in CAMPURI_AXA as well.
    EXPECT_EQ(CAMPURI_AXA().size(), TIPURI().size());
}

TEST(Tabele, CampuriForma) {
    struct Caz {
        const char* tip;
        Campuri campuri;
        std::optional<QString> gen;
        QStringList asteptat;
    };
    // Stored fields can bring optional ones into the list as a group: r3 alone on a rectangle
    // lists r1 to r4, and rx alone on a circle lists rx and ry. The trigger matters: ry alone adds
    // nothing to a circle, nor does rx to a rectangle.
    const Caz cazuri[] = {
        {"dreptunghi", {{"r3", "2"}}, {}, {"x", "y", "w", "h", "r", "r1", "r2", "r3", "r4"}},
        {"dreptunghi", {{"rx", "2"}}, {}, {"x", "y", "w", "h", "r"}},
        {"text", {}, {}, {"x", "y", "h", "a", "kx"}},
        {"cerc", {{"ry", "3"}}, {}, {"cx", "cy", "r"}},
        {"cerc", {{"rx", "3"}}, {}, {"cx", "cy", "r", "rx", "ry"}},
        {"arc", {{"rx", "3"}}, {}, {"cx", "cy", "r", "a1", "a2", "rx", "ry"}},
        {"polilinie", {}, QString("poligon"), {"x", "y", "w", "h", "n", "r", "rc", "rot"}},
        {"polilinie", {}, QString(""), {"x", "y", "w", "h"}},
    };
    for (const Caz& c : cazuri) {
        Forma f("F", c.tip, "CONTUR", c.campuri, c.gen);
        EXPECT_EQ(campuri_forma(f), c.asteptat) << c.tip;
    }
    Forma t("T1", "text");
    // A text shape lists kx, as the table above shows, without storing it when newly built.
    EXPECT_FALSE(t.campuri.contine("kx"));
}

TEST(Tabele, CheiNecunoscute) {
    EXPECT_THROW(campuri("patrat"), EroareCheie);
    EXPECT_THROW(pozitionale("patrat"), EroareCheie);
    EXPECT_THROW(Forma("A", "patrat"), EroareCheie);
    EXPECT_THROW(Forma("P", "polilinie", "CONTUR", {}, QString("spirala")), EroareCheie);
    // DateForma takes its fields by plain assignment, so here the unknown generator is met only in
    // campuri_forma, whereas the Forma constructor above already throws.
    DateForma d;
    d.nume = "P";
    d.tip = "polilinie";
    d.gen = "spirala";
    EXPECT_THROW(campuri_forma(d), Eroare);
}
