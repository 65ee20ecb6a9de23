// The pass, its variables, the memoised evaluator and shape attributes.

#include "ajutor.h"

#include <gtest/gtest.h>

using namespace ajutor;
using calcul::Calcul;

// Passes draw their numbers from one shared counter, whatever document they are built on. That is
// why c is two above b: x, built on another document, took the number between them.
TEST(Trecere, DocumentGolSiNumerotare) {
    model::Document doc;
    Calcul a(doc);
    Calcul b(doc, &a);
    EXPECT_TRUE(b.val.isEmpty());
    EXPECT_TRUE(b.refacute.isEmpty());
    EXPECT_EQ(b.numar, a.numar + 1);
    EXPECT_EQ(b.numar_anterior, a.numar);
    // A pass built elsewhere in between takes a number too.
    model::Document alt;
    Calcul x(alt);
    Calcul c(doc, &b);
    EXPECT_EQ(c.numar, b.numar + 2);
}

// A set of changed names has no effect without an earlier pass to reuse. The set names only A, yet
// B is calculated too, and refacute lists them in document order, not sorted.
TEST(Trecere, FaraAnterior) {
    model::Document doc;
    adauga(doc, dreptunghi("B", "0", "0", "1", "1"));
    adauga(doc, dreptunghi("A", "0", "0", "1", "1"));
    Calcul c(doc, nullptr, QSet<QString>{"A"});
    EXPECT_FALSE(c.numar_anterior.has_value());
    EXPECT_TRUE(c.refolosite().isEmpty());
    EXPECT_EQ(c.refacute, (QStringList{"B", "A"}));
    EXPECT_FALSE(c.doar_refacute);
}

TEST(Trecere, TabeleleFormelor) {
    model::Document doc;
    adauga(doc, dreptunghi("D", "0", "0", "10", "5"));
    adauga(doc, forma("C", "cerc", {{"r", "3"}}));
    adauga(doc, forma("L", "linie", {{"x2", "3"}}));
    adauga(doc, forma("A", "arc", {{"r", "3"}, {"a2", "90"}}));
    adauga(doc, forma("T", "text", {{"h", "5"}}));
    adauga(doc, forma("K", "cota", {{"x2", "10"}}));
    adauga(doc, polilinie("P", {{"0", "0", "0"}, {"1", "0", "0"}, {"1", "1", "0"}}));
    Calcul c(doc);
    for (const auto& f : doc.forme) {
        SCOPED_TRACE(f->nume.toStdString());
        EXPECT_TRUE(c.val.contains(f->nume));
        EXPECT_TRUE(c.cutii.contains(f->nume));
        ASSERT_TRUE(c.puncte.contains(f->nume));
        EXPECT_FALSE(c.erori.contains(f->nume));
        const bool pl = f->tip == "polilinie";
        // Nodes and rings exist just for polylines and label text just for dimensions, while
        // puncte has an entry for the other types too, holding an empty list.
        EXPECT_EQ(c.noduri.contains(f->nume), pl);
        EXPECT_EQ(c.inele.contains(f->nume), pl);
        EXPECT_EQ(c.texte.contains(f->nume), f->tip == "cota");
        if (!pl) {
            EXPECT_TRUE(c.puncte[f->nume]->empty());
        }
    }
    EXPECT_TRUE(c.inele["P"]->empty());
    // This compares pointers, not contents: with no corner to cut, the outline shares the node
    // list instead of copying it.
    EXPECT_EQ(c.puncte["P"], c.noduri["P"]);
}

TEST(Variabile, ValoriSiErori) {
    struct Caz {
        const char* nume;
        std::vector<std::pair<QString, QString>> vars;
        QString ceruta;
        double valoare;
        QString mesaj;
    };
    // The constant pi wins over a variable of that name, so t is 2 * 3.14159... and not 6. For a
    // repeated name the last formula counts: b reads a as 5, although the first a, placed before
    // b, says 1.
    const std::vector<Caz> cazuri{
        {"ordinea nu conteaza", {{"a", "b + 1"}, {"b", "2"}}, "a", 3, {}},
        {"ordinea inversa", {{"b", "2"}, {"a", "b + 1"}}, "a", 3, {}},
        {"se refera la sine", {{"a", "a + 1"}, {"z", "4"}}, "a", 0, CICLU},
        {"vecinul nu e atins", {{"a", "a + 1"}, {"z", "4"}}, "z", 4, {}},
        {"depinde de un ciclu", {{"a", "a + 1"}, {"c", "a * 2"}}, "c", 0, CICLU},
        {"eroarea trece mai departe", {{"a", "q"}, {"c", "a * 2"}}, "c", 0, "does not exist: q"},
        {"pi ramane constanta", {{"pi", "3"}, {"t", "pi * 2"}}, "t", 6.283185307179586, {}},
        {"duplicatul inlocuieste", {{"a", "1"}, {"b", "a"}, {"a", "5"}}, "b", 5, {}},
    };
    for (const auto& k : cazuri) {
        SCOPED_TRACE(k.nume);
        model::Document doc;
        for (const auto& [n, f] : k.vars)
            variabila(doc, n, f);
        Calcul c(doc);
        // The default of -1 tells a missing variable from a failed one, which must be stored with
        // the value 0 next to its message.
        EXPECT_DOUBLE_EQ(c.var.value(k.ceruta, -1), k.valoare);
        EXPECT_EQ(c.var_erori.value(k.ceruta), k.mesaj);
        // The evaluation stack must be empty again after a failed formula as well as after a good
        // one.
        EXPECT_EQ(c._marime_stiva(), 0);
    }
}

// A repeated variable keeps the place of its first declaration and takes the value of the last: b
// stays before a, but is worth 3.
TEST(Variabile, OrdineaTabeluluiEsteAcumulata) {
    model::Document doc;
    variabila(doc, "b", "1");
    variabila(doc, "a", "2");
    variabila(doc, "b", "3");
    Calcul c(doc);
    EXPECT_EQ(c._vars.chei(), (std::vector<QString>{"b", "a"}));
    EXPECT_EQ(c.var["b"], 3);
}

// A bare name is looked up among the variables first. A shape's name alone is an error that tells
// the user to add an attribute, not a missing name.
TEST(Evaluator, NumeSiCicluri) {
    model::Document doc;
    adauga(doc, dreptunghi("R1", "0", "0", "10", "10"));
    variabila(doc, "R2", "7");
    adauga(doc, dreptunghi("R2", "0", "0", "1", "1"));
    Calcul c(doc);
    EXPECT_EQ(eroare(c, "R1"), "R1 is a shape: write R1.lat, R1.x ...");
    EXPECT_EQ(eroare(c, "q"), "does not exist: q");
    EXPECT_EQ(c.evalueaza("R2"), 7); // a variable wins over a shape
    EXPECT_EQ(c.evalueaza("12"), 12.0);
    EXPECT_EQ(c._marime_stiva(), 0);
}

TEST(Evaluator, CicluriIntreForme) {
    struct Caz {
        const char* nume;
        std::vector<model::FormaPtr> forme;
        QStringList cu_ciclu;
        QStringList fara;
    };
    auto a_cu = [](Perechi p) { return forma("A", "dreptunghi", p); };
    // The geometry counts as one unit: w reading A.h closes a cycle, and so do A and B although
    // one reads along x and the other along y. The multiplication fields stand apart from it, so
    // px or w may read the shape's own nx.
    const std::vector<Caz> cazuri{
        {"latimea din propria inaltime", {a_cu({{"w", "A.h"}})}, {"A"}, {}},
        {"pasul din propria multiplicare", {a_cu({{"px", "A.nx * 10"}})}, {}, {"A"}},
        {"latimea din propria multiplicare", {a_cu({{"w", "A.nx * 10"}})}, {}, {"A"}},
        {"doua forme se citesc reciproc",
         {a_cu({{"x", "B.dr"}}), forma("B", "dreptunghi", {{"y", "A.sus"}})},
         {"A", "B"},
         {}},
    };
    for (const auto& k : cazuri) {
        SCOPED_TRACE(k.nume);
        model::Document doc;
        for (const auto& f : k.forme)
            adauga(doc, f);
        Calcul c(doc);
        for (const auto& n : k.cu_ciclu)
            EXPECT_EQ(c.erori.value(n), CICLU) << n.toStdString();
        for (const auto& n : k.fara)
            EXPECT_FALSE(c.erori.contains(n)) << n.toStdString();
    }
}

// Calcul::valoare gives a number even when there is nothing to read: an omitted kx of a text takes
// its default of 100, while an unknown field or an unknown shape gives 0 without an error.
TEST(Evaluator, ValoareSiImplicite) {
    model::Document doc;
    adauga(doc, forma("T", "text", {{"h", "5"}}));
    adauga(doc, dreptunghi("R", "1", "2", "3", "4"));
    Calcul c(doc);
    EXPECT_EQ(c.valoare("T", "kx"), 100);
    EXPECT_EQ(c.evalueaza("T.kx"), 100);
    EXPECT_EQ(c.valoare("R", "w"), 3);
    EXPECT_EQ(c.valoare("R", "nu"), 0);
    EXPECT_EQ(c.valoare("lipsa", "w"), 0);
    EXPECT_EQ(c.evalueaza("R.r"), 0); // any other missing field reads 0
}

TEST(Atribute, Tabel) {
    // N is drawn backwards: from x 5 with width -10 it becomes x -5 with width 10. E and F carry
    // bad formulas, to show that the original message reaches whoever reads their attributes.
    model::Document doc;
    adauga(doc, dreptunghi("R", "10", "20", "30", "40"));
    adauga(doc, dreptunghi("N", "5", "0", "-10", "2"));
    adauga(doc, forma("C", "cerc", {{"r", "-5"}}));
    adauga(doc, forma("T", "text", {{"h", "5"}}));
    adauga(doc, polilinie("P", {{"0", "0", "0"}, {"10", "0", "0"}, {"10", "5", "0"}},
                          {{"x", "100"}, {"y", "50"}}));
    adauga(doc, dreptunghi("E", "0", "0", "foo", "1"));
    adauga(doc, forma("F", "dreptunghi", {{"px", "bar"}}));
    variabila(doc, "V", "1");
    Calcul c(doc);
    struct Caz {
        QString text;
        double valoare;
        QString mesaj;
    };
    // Points count from 1 and are read in drawing coordinates: P is placed at (100, 50), so vx2 is
    // 100 + 10 and vy3 is 50 + 5. Leading zeros are accepted, and an index too long for an integer
    // is reported as a point that does not exist. V is a variable, so V.lat finds no shape.
    const std::vector<Caz> cazuri{
        {"R.st", 10, {}},
        {"R.dr", 40, {}},
        {"R.jos", 20, {}},
        {"R.sus", 60, {}},
        {"R.lat", 30, {}},
        {"R.inalt", 40, {}},
        {"R.mx", 25, {}},
        {"R.my", 40, {}},
        {"R.x", 10, {}},
        {"R.nx", 1, {}},
        {"N.w", 10, {}},
        {"N.x", -5, {}},
        {"C.rx", 5, {}},
        {"C.ry", 5, {}},
        {"T.h", 5, {}},
        {"P.vx2", 110, {}},
        {"P.vy3", 55, {}},
        {"P.vx02", 110, {}},
        {"P.x", 100, {}},
        {"P.w", 10, {}},
        {"P.h", 5, {}},
        {"P.vx4", 0, "P has no point 4"},
        {"P.vx0", 0, "P has no point 0"},
        {"P.vy99999999999999999999999", 0, "P has no point 99999999999999999999999"},
        {"R.vx1", 0, "R has no vx1"},
        {"R.foo", 0, "R has no foo"},
        {"R.r1", 0, "R has no r1"},
        {"V.lat", 0, "shape V does not exist"},
        {"E.lat", 0, "does not exist: foo"},
        {"F.px", 0, "does not exist: bar"},
    };
    for (const auto& k : cazuri) {
        SCOPED_TRACE(k.text.toStdString());
        if (k.mesaj.isEmpty()) {
            EXPECT_DOUBLE_EQ(c.evalueaza(k.text), k.valoare);
        } else {
            // The value column of a failing row is just a filler and is not compared.
            EXPECT_EQ(eroare(c, k.text), k.mesaj);
        }
        EXPECT_EQ(c._marime_stiva(), 0);
    }
}

// An empty set next to an earlier pass means that nothing changed, so A is taken over from it.
// Formulas must read such a shape like one calculated in this pass.
TEST(Atribute, FormaPreluataDinTrecereaAnterioara) {
    model::Document doc;
    adauga(doc, dreptunghi("A", "0", "0", "12", "3"));
    Calcul a(doc);
    Calcul b(doc, &a, QSet<QString>{});
    EXPECT_TRUE(b.refolosite().contains("A"));
    EXPECT_EQ(b.evalueaza("A.lat"), 12);
}

// A lock on a shape that is gone reports an error on R but still leaves it a box, so the drawing
// can show it.
TEST(Atribute, CotaSpreFormaStearsa) {
    model::Document doc;
    auto r = dreptunghi("R", "0", "0", "10", "10");
    blocheaza(*r, "st", "Disparut", "dr", "0");
    adauga(doc, r);
    Calcul c(doc);
    EXPECT_EQ(c.erori.value("R"), "dimension relative to Disparut, which no longer exists");
    EXPECT_TRUE(c.cutii.contains("R"));
}
