// Change stamps, translation detection, reuse of the previous pass, and long
// chains of dependencies.

#include "ajutor.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <random>

using namespace ajutor;
using calcul::Calcul;

// Builds one shape for each way of losing a stamp and asks _stampila about it directly, without a
// document. A stamp is given only while the result can be told from the shape's own plain numbers:
// a field naming "a", a lock, copie_de, a rule or a special corner each give none.
TEST(Stampile, CineAreStampila) {
    auto plain = dreptunghi("R", "0", "0", "10", "10");
    EXPECT_TRUE(calcul::_stampila(*plain, nullptr));
    auto formula = dreptunghi("R", "0", "0", "a", "10");
    EXPECT_FALSE(calcul::_stampila(*formula, nullptr));
    auto blocata = dreptunghi("R", "0", "0", "10", "10");
    // W exists nowhere here. The lock alone is enough to refuse the stamp, since its target is not
    // looked up.
    blocheaza(*blocata, "st", "W", "st", "0");
    EXPECT_FALSE(calcul::_stampila(*blocata, nullptr));
    auto copie = dreptunghi("R", "0", "0", "10", "10");
    copie->copie_de = "S";
    EXPECT_FALSE(calcul::_stampila(*copie, nullptr));
    auto regula = dreptunghi("R", "0", "0", "10", "10");
    regula->regula = model::Json{{"id", "R1"}};
    EXPECT_FALSE(calcul::_stampila(*regula, nullptr));
    // Plain vertices with three values keep the stamp. Values further along the vertex, such as
    // the "rotunjire" corner or the "neted" mark, take it away.
    EXPECT_TRUE(calcul::_stampila(*polilinie("P", {{"0", "0", "0"}, {"1", "1", "0"}}), nullptr));
    EXPECT_FALSE(calcul::_stampila(*polilinie("P", {{"0", "0", "0", "1", "rotunjire"}}), nullptr));
    EXPECT_FALSE(calcul::_stampila(*polilinie("P", {{"0", "0", "0", "", "", "neted"}}), nullptr));

    // Layer and colour are not inputs of the calculation.
    auto a = dreptunghi("R", "0", "0", "10", "10");
    auto sa = calcul::_stampila(*a, nullptr);
    a->layer = "ALTUL";
    a->culoare = "#ff0000";
    // The second argument is the stamp taken before. When no input of the calculation differs,
    // that very stamp comes back, so callers can compare the pointers instead of the fields.
    EXPECT_EQ(calcul::_stampila(*a, sa), sa);
    EXPECT_FALSE(calcul::_e_numar(""));
    EXPECT_FALSE(calcul::_e_numar("rotunjire"));
    EXPECT_TRUE(calcul::_e_numar("12,5"));
}

// A stamp is of the fields as they were: an input changed in place on the
// very shape gives a new stamp, and the old one still reads as the fields
// it was taken of.
TEST(Stampile, OSchimbarePeAceeasiFormaDaAltaStampila) {
    // Each edit touches a different part of the shape but leaves it made of plain numbers, so it
    // still has a stamp afterwards. An edit that brought in a formula would stop at the
    // ASSERT_TRUE on sb instead of testing the comparison.
    const std::vector<std::pair<const char*, std::function<void(model::Forma&)>>> editari = {
        {"field", [](model::Forma& f) { f.campuri.seteaza("x", "5"); }},
        {"field added", [](model::Forma& f) { f.campuri.seteaza("kx", "50"); }},
        {"point", [](model::Forma& f) { f.puncte[1][0] = "7"; }},
        {"point added",
         [](model::Forma& f) {
             f.puncte.append({"3", "3", "0"});
         }},
        {"ring",
         [](model::Forma& f) {
             f.inele = {{{"1", "1", "0"}, {"2", "1", "0"}}};
         }},
        {"closed", [](model::Forma& f) { f.inchisa = !f.inchisa; }},
        {"fixed", [](model::Forma& f) { f.fixe.append("x"); }},
    };
    for (const auto& [nume, editeaza] : editari) {
        SCOPED_TRACE(nume);
        auto p = polilinie("P", {{"0", "0", "0"}, {"4", "0", "0"}, {"4", "4", "0"}});
        const auto martor = std::make_shared<model::Forma>(*p); // the fields before
        auto sa = calcul::_stampila(*p, nullptr);
        ASSERT_TRUE(sa);
        EXPECT_EQ(calcul::_stampila(*p, sa), sa);
        editeaza(*p);
        // The old stamp is offered for reuse after the edit. Getting sa back here would mean the
        // change went unseen, and a later pass would keep stale results for the shape.
        auto sb = calcul::_stampila(*p, sa);
        ASSERT_TRUE(sb);
        EXPECT_NE(sb, sa);
        EXPECT_FALSE(*sb == *sa);
        // martor holds the fields from before the edit, so its new stamp must equal sa by content.
        // If the edit on p showed through sa, the two would differ here.
        EXPECT_TRUE(*sa == *calcul::_stampila(*martor, nullptr));
        EXPECT_EQ(calcul::_stampila(*p, sb), sb);
    }
}

// _translatie answers with the step (dx, dy) when two stamps differ only by a uniform move, and
// with nullopt when the shape has to be calculated. Each row gives the shape before, the shape
// after and the expected step.
TEST(Stampile, Translatie) {
    struct Caz {
        const char* nume;
        model::FormaPtr vechi;
        model::FormaPtr nou;
        std::optional<std::pair<double, double>> pas;
    };
    auto f = [](const QString& tip, Perechi p) { return forma("F", tip, p); };
    const PuncteText pct{{"0", "0", "0"}, {"1", "0", "0"}};
    const PuncteText pct_mutat{{"5", "0", "0"}, {"6", "0", "0"}};
    // All position fields on one axis must move alike. For "linie", x1 goes from 0 to 5 and x2
    // from 3 to 8, both by 5, giving (5, 0). For "linie neuniform" the steps are 5 and 6, so there
    // is no move. Positions are compared by value, so "10" to "10.0" is a step of 0, while a width
    // written differently already counts as a change. Moved vertices are not a translation either;
    // a polyline moves through its x and y fields.
    const std::vector<Caz> cazuri{
        {"dreptunghi", f("dreptunghi", {{"x", "0"}, {"y", "0"}}),
         f("dreptunghi", {{"x", "10"}, {"y", "-5"}}), std::make_pair(10.0, -5.0)},
        {"si latimea", f("dreptunghi", {{"x", "0"}, {"w", "1"}}),
         f("dreptunghi", {{"x", "10"}, {"w", "2"}}), std::nullopt},
        {"linie", f("linie", {{"x1", "0"}, {"x2", "3"}}), f("linie", {{"x1", "5"}, {"x2", "8"}}),
         std::make_pair(5.0, 0.0)},
        {"linie neuniform", f("linie", {{"x1", "0"}, {"x2", "3"}}),
         f("linie", {{"x1", "5"}, {"x2", "9"}}), std::nullopt},
        {"cota pe y", f("cota", {{"y1", "0"}, {"y2", "1"}, {"y3", "2"}}),
         f("cota", {{"y1", "4"}, {"y2", "5"}, {"y3", "6"}}), std::make_pair(0.0, 4.0)},
        {"acelasi numar scris altfel", f("dreptunghi", {{"x", "10"}}),
         f("dreptunghi", {{"x", "10.0"}}), std::make_pair(0.0, 0.0)},
        {"latime scrisa altfel", f("dreptunghi", {{"w", "10"}}), f("dreptunghi", {{"w", "10.0"}}),
         std::nullopt},
        {"virgula zecimala", f("text", {{"x", "10"}}), f("text", {{"x", "12,5"}}),
         std::make_pair(2.5, 0.0)},
        {"varfurile polilinie", polilinie("F", pct), polilinie("F", pct_mutat), std::nullopt},
        {"campuri in alta ordine", f("dreptunghi", {{"x", "0"}, {"y", "0"}, {"w", "2"}}),
         f("dreptunghi", {{"w", "2"}, {"y", "-5"}, {"x", "10"}}), std::make_pair(10.0, -5.0)},
        {"un camp in plus", f("dreptunghi", {{"x", "0"}}),
         f("dreptunghi", {{"x", "3"}, {"w", "1"}}), std::nullopt},
        {"alt camp in acelasi loc", f("dreptunghi", {{"x", "0"}, {"w", "1"}}),
         f("dreptunghi", {{"x", "3"}, {"h", "1"}}), std::nullopt},
        // No geometry is carried from or to a place that is no number.
        {"din nan", f("dreptunghi", {{"x", "nan"}, {"y", "0"}}),
         f("dreptunghi", {{"x", "613.7"}, {"y", "0"}}), std::nullopt},
        {"spre infinit", f("dreptunghi", {{"x", "0"}, {"y", "0"}}),
         f("dreptunghi", {{"x", "0"}, {"y", "1e999"}}), std::nullopt},
        {"un capat nan", f("linie", {{"x1", "nan"}, {"x2", "3"}}),
         f("linie", {{"x1", "5"}, {"x2", "8"}}), std::nullopt},
    };
    for (const auto& k : cazuri) {
        SCOPED_TRACE(k.nume);
        auto sv = calcul::_stampila(*k.vechi, nullptr);
        auto sn = calcul::_stampila(*k.nou, sv);
        // The rows with nan and 1e999 get stamps too, so their nullopt comes from _translatie
        // itself and not from an absent stamp.
        ASSERT_TRUE(sv && sn);
        // A step of (0, 0) does not mean equal stamps: "10" and "10.0" give the same place but
        // different stamps, so the two questions have to be asked separately.
        if (std::string(k.nume) == "acelasi numar scris altfel") {
            EXPECT_FALSE(*sv == *sn);
        }
        EXPECT_EQ(calcul::_translatie(*k.nou, sv, sn), k.pas);
    }
    auto r = dreptunghi("R", "0", "0", "1", "1");
    // With no earlier stamp there is nothing to measure a step from, as for a shape seen for the
    // first time.
    EXPECT_EQ(calcul::_translatie(*r, nullptr, calcul::_stampila(*r, nullptr)), std::nullopt);
}

// Moves four kinds of shape in place between two passes and checks that only the position values
// change, while the rest of the results is taken from the first pass.
TEST(Refolosire, MutareaPastreazaValorile) {
    model::Document doc;
    auto r = dreptunghi("R", "0", "0", "10", "10");
    auto l = forma("L", "linie", {{"x1", "0"}, {"x2", "5"}, {"y2", "3"}});
    auto k = forma("K", "cota", {{"x2", "5"}, {"y3", "4"}});
    auto p = polilinie("P", {{"0", "0", "0"}, {"4", "0", "0.3"}, {"4", "4", "0"}});
    p->inele = {{{"1", "1", "0"}, {"2", "1", "0"}, {"2", "2", "0"}}};
    for (auto& f : {r, l, k, p})
        adauga(doc, f);
    Calcul a(doc);

    // Each shape moves uniformly by its own position fields: R by (10, -5), both ends of L by 2,
    // the three y values of K by 1 and P by 3 through its x.
    r->campuri.seteaza("x", "10");
    r->campuri.seteaza("y", "-5");
    l->campuri.seteaza("x1", "2");
    l->campuri.seteaza("x2", "7");
    k->campuri.seteaza("y1", "1");
    k->campuri.seteaza("y2", "1");
    k->campuri.seteaza("y3", "5");
    p->campuri.seteaza("x", "3");
    Calcul b(doc, &a, QSet<QString>{"R", "L", "K", "P"});

    // The lists are compared in order, so refacute must follow the order of the shapes in the
    // document and not that of the set, which has none.
    EXPECT_EQ(b.refacute, (QStringList{"R", "L", "K", "P"}));
    EXPECT_TRUE(b.doar_refacute);
    // Collects the values of shape n that differ between the passes, with the difference. Keys
    // with equal values are left out, so comparing the whole map also proves that no other value
    // moved. A key the first pass did not have reads as 0.
    auto dif = [&](const QString& n) {
        std::map<QString, double> d;
        for (auto it = b.val[n]->cbegin(); it != b.val[n]->cend(); ++it) {
            const double v0 = a.val[n]->value(it.key());
            if (it.value() != v0) d[it.key()] = it.value() - v0;
        }
        return d;
    };
    EXPECT_EQ(dif("R"), (std::map<QString, double>{{"x", 10}, {"y", -5}}));
    EXPECT_EQ(dif("L"), (std::map<QString, double>{{"x1", 2}, {"x2", 2}}));
    EXPECT_EQ(dif("K"), (std::map<QString, double>{{"y1", 1}, {"y2", 1}, {"y3", 1}}));
    EXPECT_EQ(dif("P"), (std::map<QString, double>{{"x", 3}}));
    // The box is given as low x, low y, high x, high y: a 10 by 10 rectangle moved to (10, -5)
    // ends at (20, 5).
    EXPECT_EQ(b.cutii["R"], (calcul::Cutie{10, -5, 20, 5}));
    // R gets a value table of its own, because writing the new x and y into the shared one would
    // also change the results held by pass a.
    EXPECT_NE(b.val["R"], a.val["R"]);
    for (const QString n : {"R", "L", "K", "P"})
        EXPECT_EQ(b.puncte[n], a.puncte[n]);
    // The nodes and points of P are the same objects after the move, so they must not have the
    // shape's x and y worked into them. Whoever reads them has to add the position.
    EXPECT_EQ(b.noduri["P"], a.noduri["P"]);
    EXPECT_EQ(b.inele["P"], a.inele["P"]);
    EXPECT_EQ(b.texte["K"], a.texte["K"]);
}

// A shape whose place was no number, given a number: calculated there, not
// moved from nowhere by nothing.
TEST(Refolosire, DinLocNenumericSeRecalculeaza) {
    // Each of these texts gives a place that is not finite; 1e999 overflows a double to infinity.
    // Adding a step to such a place can never reach 613.7, so the old results cannot be moved.
    for (const char* vechi : {"nan", "-nan", "inf", "1e999"}) {
        SCOPED_TRACE(vechi);
        model::Document doc;
        auto r = dreptunghi("R", vechi, "20", "130", "60");
        adauga(doc, r);
        Calcul a(doc);
        r->campuri.seteaza("x", "613.7");
        Calcul b(doc, &a, QSet<QString>{"R"});
        // The box comes from a real calculation: 613.7 + 130 = 743.7 on x and 20 + 60 = 80 on y.
        EXPECT_EQ(b.cutii["R"], (calcul::Cutie{613.7, 20, 743.7, 80}));
        EXPECT_EQ(b.val["R"]->value("x"), 613.7);
    }
}

TEST(Refolosire, LatimeaSchimbataSeRecalculeaza) {
    model::Document doc;
    auto r = dreptunghi("R", "0", "0", "10", "10");
    adauga(doc, r);
    Calcul a(doc);
    // A width is no position field, so this edit is not a translation and the old results of R
    // cannot serve.
    r->campuri.seteaza("w", "20");
    Calcul b(doc, &a, QSet<QString>{"R"});
    EXPECT_EQ(b.valoare("R", "w"), 20);
    EXPECT_EQ(b.refacute, QStringList{"R"});
}

TEST(Refolosire, GemeniSiRedenumire) {
    model::Document doc;
    adauga(doc, dreptunghi("R", "0", "0", "10", "10"));
    Calcul a(doc);

    // A pasted copy of an error-free shape takes its results.
    adauga(doc, dreptunghi("R2", "0", "0", "10", "10"));
    Calcul b(doc, &a, QSet<QString>{"R2"});
    // The pointers are equal, so the twin shares the result objects themselves. This holds only as
    // long as nothing writes into a finished result or stores the shape's name in it.
    EXPECT_EQ(b.val["R2"], a.val["R"]);
    EXPECT_EQ(b.puncte["R2"], a.puncte["R"]);

    // Renaming gives the new name the old results and drops the old name.
    doc.forma("R")->nume = "S";
    // The name was written straight into the shape, past the list, so the list is told by hand
    // that it changed before the next pass looks up names.
    doc.forme._schimbat();
    // Only the new name is given. The old name R has no shape any more, and its entries must go
    // without anyone naming it, from the stamps as well as from the result tables.
    Calcul c(doc, &b, QSet<QString>{"S"});
    EXPECT_EQ(c.val["S"], b.val["R"]);
    for (const auto* t : {&c.val})
        EXPECT_FALSE(t->contains("R"));
    EXPECT_FALSE(c.cutii.contains("R"));
    EXPECT_FALSE(c._stampile.contine("R"));
}

TEST(Refolosire, GeamanCuEroriSeRecalculeaza) {
    model::DateForma d;
    d.nume = "G";
    d.tip = "polilinie";
    d.gen = "poligon";
    d.campuri = campuri({{"n", "2"}}); // the generator refuses it
    model::Document doc;
    adauga(doc, std::make_shared<model::Forma>(d));
    Calcul a(doc);
    ASSERT_TRUE(a.erori.contains("G"));
    EXPECT_TRUE(a._stampile.contine("G")); // a plain shape with errors keeps its stamp
    // The same data under another name makes H an exact twin of G, which failed. The shape G was
    // made from its own copy of d, so changing d here leaves it alone.
    d.nume = "H";
    adauga(doc, std::make_shared<model::Forma>(d));
    Calcul b(doc, &a, QSet<QString>{"H"});
    // Unlike a twin without errors, H gets a value object of its own: a failed result is not
    // shared. It still ends with the same error, because its input is the same. G itself,
    // untouched and not named, is carried over.
    EXPECT_NE(b.val["H"], a.val["G"]);
    EXPECT_EQ(b.erori["H"], a.erori["G"]);
    EXPECT_TRUE(b.refolosite().contains("G"));
}

TEST(Refolosire, Schimbate) {
    model::Document doc;
    auto r = dreptunghi("R", "0", "0", "10", "10");
    auto f = dreptunghi("F", "0", "0", "a", "10");
    variabila(doc, "a", "4");
    adauga(doc, r);
    adauga(doc, f);
    Calcul a(doc);

    // The passes b, c, d and e below are all built on a, so each sees the same change from w 10 to
    // w 30 and they differ only in what they are told about it.
    r->campuri.seteaza("w", "30");
    // Not named: the promise says it did not change.
    Calcul b(doc, &a, QSet<QString>{});
    EXPECT_EQ(b.valoare("R", "w"), 10);
    EXPECT_EQ(b.val["R"], a.val["R"]);
    EXPECT_TRUE(b.refolosite().contains("R"));
    // A formula shape is always recalculated.
    EXPECT_EQ(b.refacute, QStringList{"F"});
    EXPECT_FALSE(b.refolosite().contains("F"));
    // Named, or no promise at all: looked at.
    Calcul c(doc, &a, QSet<QString>{"R"});
    EXPECT_EQ(c.valoare("R", "w"), 30);
    // Without a set of names every shape is checked against its stamp, so the change to R is
    // found. The pass then does not claim that refacute holds all that changed, and doar_refacute
    // is false.
    Calcul d(doc, &a);
    EXPECT_EQ(d.valoare("R", "w"), 30);
    EXPECT_FALSE(d.doar_refacute);
    // The last argument withdraws that claim even though names are given.
    Calcul e(doc, &a, QSet<QString>{"R"}, false);
    EXPECT_FALSE(e.doar_refacute);
}

// The shapes are of different kinds, with a rounded corner, a dimension, a failing width and a
// length put in by hand, so that several tables have something to lose when the list is emptied.
TEST(Refolosire, StergereaCurataToateTabelele) {
    model::Document doc;
    adauga(doc,
           polilinie("P", {{"0", "0", "0"}, {"4", "0", "0", "1", "rotunjire"}, {"4", "4", "0"}}));
    adauga(doc, dreptunghi("R", "0", "0", "1", "1"));
    adauga(doc, forma("K", "cota", {{"x2", "3"}}));
    adauga(doc, dreptunghi("E", "0", "0", "nu", "1"));
    Calcul a(doc);
    a.pune_lungime("R", std::make_shared<const calcul::Lungimi>());
    doc.forme.clear();
    // The set is empty although every shape is gone: deletions need not be named, since a pass
    // keeps results only for shapes still in the list.
    Calcul b(doc, &a, QSet<QString>{});
    EXPECT_TRUE(b.val.isEmpty());
    EXPECT_TRUE(b.puncte.isEmpty());
    EXPECT_TRUE(b.noduri.isEmpty());
    EXPECT_TRUE(b.colturi.isEmpty());
    EXPECT_TRUE(b.erori.isEmpty());
    EXPECT_TRUE(b.cutii.isEmpty());
    EXPECT_TRUE(b.inele.isEmpty());
    EXPECT_TRUE(b.texte.isEmpty());
    EXPECT_TRUE(b.lungimi().isEmpty());
    EXPECT_TRUE(b._stampile.empty());
    EXPECT_TRUE(b.refacute.isEmpty());
    EXPECT_TRUE(b.refolosite().isEmpty());
    // Asking for a value of a shape that no longer exists gives 0 and does not fail.
    EXPECT_EQ(b.valoare("R", "w"), 0);
}

TEST(Refolosire, LungimileUrmeazaRezultatele) {
    model::Document doc;
    auto r = dreptunghi("R", "0", "0", "1", "1");
    adauga(doc, r);
    Calcul a(doc);
    a.pune_lungime("R", std::make_shared<const calcul::Lungimi>(calcul::Lungimi{4, {}}));
    // A length for a name with no shape is dropped. Otherwise it would stay in the table with no
    // result it belongs to.
    a.pune_lungime("Nimeni", std::make_shared<const calcul::Lungimi>());
    EXPECT_FALSE(a.lungime("Nimeni"));
    // The length goes with the result it was measured on: it is handed on while R is carried over,
    // and it is gone once the new width makes R calculate again in pass c.
    Calcul b(doc, &a, QSet<QString>{});
    EXPECT_EQ(b.lungime("R"), a.lungime("R"));
    r->campuri.seteaza("w", "2");
    Calcul c(doc, &b, QSet<QString>{"R"});
    EXPECT_FALSE(c.lungime("R"));
}

// ---------------------------------------------------------------------------
// A pass built on the previous one gives what a fresh pass gives.

namespace {

// Compares two passes over the same document, table by table. The ASSERT lines leave only this
// function, so the calling test goes on after a failure; they guard the steps that follow, such as
// reading y.val[n] for a name that only x has.
void la_fel(const Calcul& x, const Calcul& y) {
    ASSERT_EQ(QSet<QString>(x.val.keyBegin(), x.val.keyEnd()),
              QSet<QString>(y.val.keyBegin(), y.val.keyEnd()));
    // The tolerance grows with the value, about 1e-6 at 1000, because a moved result can round
    // differently from one calculated in place. A difference that is NaN fails the test, so two
    // NaN values, or two equal infinities, do not count as alike.
    auto aproape = [](double a, double b) { return std::abs(a - b) <= 1e-9 * (1 + std::abs(a)); };
    for (auto it = x.val.cbegin(); it != x.val.cend(); ++it) {
        const QString& n = it.key();
        SCOPED_TRACE(n.toStdString());
        const auto& vx = *it.value();
        const auto& vy = *y.val[n];
        ASSERT_EQ(vx.size(), vy.size());
        // A key absent from vy reads as NAN and so never matches. Together with the equal sizes
        // this proves that both tables have the same keys.
        for (auto jt = vx.cbegin(); jt != vx.cend(); ++jt)
            EXPECT_TRUE(aproape(jt.value(), vy.value(jt.key(), NAN))) << jt.key().toStdString();
        for (int i = 0; i < 4; ++i)
            EXPECT_TRUE(aproape(x.cutii[n][i], y.cutii[n][i]));
        // Vertices may be absent, but then in both passes. Coordinates get the tolerance, while b
        // must be exactly equal.
        auto pct = [&](const calcul::VarfuriPtr& a, const calcul::VarfuriPtr& b) {
            ASSERT_EQ(bool(a), bool(b));
            if (!a) return;
            ASSERT_EQ(a->size(), b->size());
            for (size_t i = 0; i < a->size(); ++i) {
                EXPECT_TRUE(aproape((*a)[i].x, (*b)[i].x));
                EXPECT_TRUE(aproape((*a)[i].y, (*b)[i].y));
                EXPECT_EQ((*a)[i].b, (*b)[i].b);
            }
        };
        pct(x.puncte.value(n), y.puncte.value(n));
        pct(x.noduri.value(n), y.noduri.value(n));
        EXPECT_EQ(x.erori.value(n), y.erori.value(n));
        EXPECT_EQ(x.texte.value(n), y.texte.value(n));
        EXPECT_EQ(x.note.value(n), y.note.value(n));
        // For corners and rings only their presence is compared, not their content.
        EXPECT_EQ(bool(x.colturi.value(n)), bool(y.colturi.value(n)));
        EXPECT_EQ(bool(x.inele.value(n)), bool(y.inele.value(n)));
    }
    // Variables are compared exactly, with no tolerance. The NAN default again makes a name found
    // in only one pass fail.
    ASSERT_EQ(x.var.size(), y.var.size());
    for (auto it = x.var.cbegin(); it != x.var.cend(); ++it)
        EXPECT_EQ(it.value(), y.var.value(it.key(), NAN));
    ASSERT_EQ(x.var_erori.size(), y.var_erori.size());
    for (auto it = x.var_erori.cbegin(); it != x.var_erori.cend(); ++it)
        EXPECT_EQ(it.value(), y.var_erori.value(it.key()));
}

} // namespace

// Applies random edits and after each one compares a pass built on the previous one with a pass
// made from nothing. The seed is fixed, so a failure comes back on the next run with the same
// standard library, and the traces name the round.
TEST(Refolosire, EchivalentaCuOTrecereNouaLaEditariAleatoare) {
    std::mt19937 rng(12345);
    auto n_int = [&](int a, int b) { return std::uniform_int_distribution<int>(a, b)(rng); };
    auto numar = [&] { return QString::number(n_int(-50, 50)); };
    for (int runda = 0; runda < 20; ++runda) {
        SCOPED_TRACE(runda);
        model::Document doc;
        variabila(doc, "a", "10");
        int urmator = 0;
        // Makes a random shape under a name not used before in the round. Five kinds are plain
        // numbers; the default kind reads the variable "a", so it has no stamp and takes the other
        // way through a pass.
        auto nou = [&]() -> model::FormaPtr {
            const QString n = QStringLiteral("S%1").arg(++urmator);
            switch (n_int(0, 5)) {
            case 0:
                return dreptunghi(n, numar(), numar(), QString::number(n_int(1, 20)), "5");
            case 1:
                return forma(n, "cerc", {{"cx", numar()}, {"cy", numar()}, {"r", "3"}});
            case 2:
                return forma(n, "linie", {{"x1", numar()}, {"x2", numar()}, {"y2", numar()}});
            case 3:
                return polilinie(n, {{"0", "0", "0"}, {numar(), "0", "0.2"}, {"3", numar(), "0"}},
                                 {{"x", numar()}, {"y", numar()}});
            case 4:
                return forma(n, "cota", {{"x1", numar()}, {"x2", numar()}, {"y3", "4"}});
            default:
                return dreptunghi(n, "a", numar(), "a * 2", "4");
            }
        };
        for (int i = 0; i < 15; ++i)
            adauga(doc, nou());
        auto anterior = std::make_unique<Calcul>(doc);
        for (int pas = 0; pas < 12; ++pas) {
            QSet<QString> schimbate;
            const auto& lista = doc.forme.lista();
            // f is a pointer of its own, so the shape stays alive while the deletion below takes
            // it out of the document.
            const model::FormaPtr f =
                lista.isEmpty() ? nullptr : lista.at(n_int(0, lista.size() - 1));
            // An empty list, possible after deletions, forces case 2, the one edit that needs no
            // existing shape.
            switch (f ? n_int(0, 7) : 2) {
            case 0: // a move
                for (const auto& c : {"x", "cx", "x1", "x2"})
                    if (auto* t = f->campuri.gaseste(c)) {
                        // Only plain numbers are shifted, through the pointer into the field:
                        // "-12" becomes "-8.5", while a formula such as "a" is left as it is. Both
                        // ends of a line get the same 3.5, which keeps the edit a pure move.
                        if (auto v = formule::numar_simplu(*t)) *t = QString::number(*v + 3.5);
                    }
                schimbate.insert(f->nume);
                break;
            case 1: // a size
                f->campuri.seteaza(f->tip == "cerc" ? "r" : "w", QString::number(n_int(1, 9)));
                schimbate.insert(f->nume);
                break;
            case 2: { // a new shape, sometimes a copy of another
                auto g = nou();
                if (f && n_int(0, 1)) {
                    // Copies only the data part of the shape and gives it the new name, so the new
                    // shape is an exact twin and may take over finished results.
                    model::DateForma d = *f;
                    d.nume = g->nume;
                    g = std::make_shared<model::Forma>(d);
                }
                adauga(doc, g);
                schimbate.insert(g->nume);
                break;
            }
            case 3: // deletion
                // Nothing is added to schimbate, neither the deleted name nor the shapes locked to
                // it. The next pass has to notice both by itself.
                doc.sterge({f->nume});
                break;
            case 4: { // a lock to another shape
                const auto& alta = lista.at(n_int(0, lista.size() - 1));
                // A shape is not locked to itself here, but loops through several shapes can still
                // form over the steps, and both passes must then report the same errors.
                if (alta != f) {
                    blocheaza(*f, n_int(0, 1) ? "st" : "sus", alta->nume, "dr", "2");
                    schimbate.insert(f->nume);
                }
                break;
            }
            case 5: // the variable
                // Variables are not part of the promise, which names shapes only, so a pass must
                // compare their values itself.
                doc.variabile[0].formula = QString::number(n_int(1, 30));
                break;
            case 6: // a rename
                doc.redenumeste(f->nume, QStringLiteral("S%1").arg(++urmator));
                schimbate.insert(doc.forme.lista().last()->nume);
                // After a rename every shape is named as changed, the renamed one under its new
                // name.
                for (const auto& g : doc.forme)
                    schimbate.insert(g->nume);
                break;
            default: // a formula that fails
                f->campuri.seteaza("py", "nimic");
                schimbate.insert(f->nume);
                break;
            }
            // About one pass in four gets no promise and must find the changes from the stamps and
            // readings alone.
            const bool cu_promisiune = n_int(0, 3) != 0;
            auto urm = cu_promisiune ? std::make_unique<Calcul>(doc, anterior.get(), schimbate)
                                     : std::make_unique<Calcul>(doc, anterior.get());
            Calcul proaspat(doc);
            la_fel(*urm, proaspat);
            // Every shape is in exactly one of the two lists; the inequality of the two answers
            // fails both when a name is in neither and when it is in both.
            for (const auto& g : doc.forme)
                EXPECT_NE(urm->refacute.contains(g->nume), urm->refolosite().contains(g->nume));
            // The reused pass, not the fresh one, becomes the next base. Results are thus carried
            // through up to twelve steps, and a wrong entry kept by one pass would show in a later
            // comparison.
            anterior = std::move(urm);
        }
    }
}

// ---------------------------------------------------------------------------
// Shapes that read other shapes or the variables, edited in place over the
// same list and named as the editor names them.

TEST(Refolosire, CitirileNeschimbatePastreazaRezultatele) {
    model::Document doc;
    variabila(doc, "a", "5");
    auto p = dreptunghi("P", "0", "0", "10", "4");
    auto q = dreptunghi("Q", "50", "0", "8", "4");
    auto fa = dreptunghi("A", "P.dr + 1", "0", "3", "3"); // reads P
    auto fb = dreptunghi("B", "a * 2", "20", "3", "3");   // reads a variable
    auto fc = dreptunghi("C", "0", "0", "2", "2");        // locked to A
    blocheaza(*fc, "st", "A", "dr", "1");
    auto fd = dreptunghi("D", "0", "30", "Q.lat", "2");    // reads Q's width only
    auto fe = dreptunghi("E", "Q.nx * 5", "40", "1", "1"); // reads a plain field of Q
    for (auto& f : {fa, fb, fc, fd, fe, p, q})             // the readers come before what they read
        adauga(doc, f);
    auto pas = std::make_unique<Calcul>(doc);
    // These five read something outside themselves, a shape, a variable or a lock target, so they
    // never have a stamp. Whether they are carried over depends on what they read.
    const QStringList fara_stampila{"A", "B", "C", "D", "E"};

    struct Caz {
        const char* ce;
        std::function<void()> editare;
        QSet<QString> numite;
        QStringList purtate; // carried over: the very same entries
    };
    // The rows run in order on one document, each starting from what the row before left. When P
    // moves to 5, its right side goes from 10 to 15, A from 11 to 16, and C, one past A's right
    // side, from 15 to 20. Readings count by shape, not by attribute: D reads only Q's width, yet
    // it is computed when Q merely moves. A variable counts by its value, so "10 / 2" in place of
    // "5" disturbs nobody.
    const std::vector<Caz> cazuri{
        {"Q moves: D and E read it and are computed, the rest carried",
         [&] { q->campuri.seteaza("x", "70"); },
         {"Q"},
         {"A", "B", "C"}},
        {"P moves: A and C (locked to A) follow",
         [&] { p->campuri.seteaza("x", "5"); },
         {"P"},
         {"B", "D", "E"}},
        {"nothing named", [] {}, {}, {"A", "B", "C", "D", "E"}},
        {"the variable keeps its value",
         [&] { doc.variabile[0].formula = "10 / 2"; },
         {},
         {"A", "B", "C", "D", "E"}},
        {"the variable changes", [&] { doc.variabile[0].formula = "6"; }, {}, {"A", "C", "D", "E"}},
        {"Q's copies: E follows", [&] { q->campuri.seteaza("nx", "2"); }, {"Q"}, {"A", "B", "C"}},
        {"a loop through a shape nobody named: P reads C",
         [&] { p->campuri.seteaza("x", "C.st"); },
         {"P"},
         {"B", "D", "E"}},
        {"the loop broken", [&] { p->campuri.seteaza("x", "0"); }, {"P"}, {"B", "D", "E"}},
        {"D reads a missing attribute",
         [&] { fd->campuri.seteaza("w", "Q.nimic"); },
         {"D"},
         {"A", "B", "C", "E"}},
        {"after an error D is computed again", [] {}, {}, {"A", "B", "C", "E"}},
        {"D mended", [&] { fd->campuri.seteaza("w", "Q.lat"); }, {"D"}, {"A", "B", "C", "E"}},
    };
    for (const Caz& c : cazuri) {
        SCOPED_TRACE(c.ce);
        c.editare();
        auto urm = std::make_unique<Calcul>(doc, pas.get(), c.numite);
        Calcul proaspat(doc);
        la_fel(*urm, proaspat);
        for (const QString& n : fara_stampila) {
            SCOPED_TRACE(n.toStdString());
            // Readers of the pass see every shape without a stamp as rewritten.
            EXPECT_TRUE(urm->refacute.contains(n));
            // Equal pointers mean the old entry was carried over, different ones that it was
            // calculated. The check works both ways, so needless calculation fails as much as a
            // stale result.
            EXPECT_EQ(urm->val[n] == pas->val[n], c.purtate.contains(n));
        }
        pas = std::move(urm);
    }
    // The last rows undo the loop and the bad attribute, so no error may outlive its cause.
    EXPECT_TRUE(pas->erori.isEmpty());
}

// The loop of the case above, asserted on its own: both ends fail as in a fresh pass.
TEST(Refolosire, BuclaPrintrOFormaNenumita) {
    model::Document doc;
    auto fa = dreptunghi("A", "P.dr + 1", "0", "3", "3");
    auto p = dreptunghi("P", "0", "0", "10", "4");
    adauga(doc, fa);
    adauga(doc, p);
    Calcul a(doc);
    // Only P is named, but A already reads P, so the edit closes the loop P, A, P. Carrying A over
    // because nobody named it would hide the error at that end.
    p->campuri.seteaza("x", "A.st");
    Calcul b(doc, &a, QSet<QString>{"P"});
    EXPECT_TRUE(b.erori.contains("A"));
    EXPECT_TRUE(b.erori.contains("P"));
    Calcul proaspat(doc);
    la_fel(b, proaspat);
}

TEST(Refolosire, CitiriAleatoareIntreFormePeAceeasiLista) {
    std::mt19937 rng(2026);
    auto n_int = [&](int a, int b) { return std::uniform_int_distribution<int>(a, b)(rng); };
    auto numar = [&] { return QString::number(n_int(-40, 40)); };
    // Not every shape has each of these: "cx" belongs to circles, "v2x" to shapes with vertices,
    // and "nimic" to none. Some readings therefore fail, and failing readers have to agree with a
    // fresh pass too.
    const QStringList atribute{"lat",   "dr", "st", "sus", "jos", "mx", "my",
                               "inalt", "x",  "w",  "nx",  "v2x", "cx", "nimic"};
    int purtate = 0, calculate = 0;
    for (int runda = 0; runda < 25; ++runda) {
        SCOPED_TRACE(runda);
        model::Document doc;
        variabila(doc, "a", "10");
        // A variable that itself reads a shape: a formula using b depends on S1 without naming it.
        variabila(doc, "b", "S1.lat");
        const int n_forme = 14;
        for (int i = 1; i <= n_forme; ++i) {
            const QString n = QStringLiteral("S%1").arg(i);
            switch (n_int(0, 3)) {
            case 0:
                adauga(doc, forma(n, "cerc", {{"cx", numar()}, {"cy", numar()}, {"r", "3"}}));
                break;
            case 1:
                adauga(doc, polilinie(n, {{"0", "0", "0"}, {numar(), "0", "0.2"}, {"3", "7", "0"}},
                                      {{"x", numar()}, {"y", numar()}}));
                break;
            case 2:
                adauga(doc, forma(n, "linie", {{"x1", numar()}, {"x2", numar()}, {"y2", "4"}}));
                break;
            default:
                adauga(doc, dreptunghi(n, numar(), numar(), QString::number(n_int(1, 20)), "5"));
                break;
            }
        }
        const auto& lista = doc.forme.lista();
        auto oarecare = [&] { return lista.at(n_int(0, lista.size() - 1)); };
        // Picks one of the fields the shape already has. Every shape built above has some, so the
        // index stays within the list.
        auto camp = [&](const model::FormaPtr& f) {
            QStringList chei;
            for (const auto& [k, v] : f->campuri)
                chei.append(k);
            return chei.at(n_int(0, chei.size() - 1));
        };
        // A reading is of "a" or of "b" one time in four each, and otherwise of a random shape,
        // for example "S4.lat + -7". That shape may be the reader itself, which gives a loop of
        // one.
        auto citire = [&] {
            switch (n_int(0, 3)) {
            case 0:
                return QStringLiteral("a * %1").arg(n_int(1, 3));
            case 1:
                return QStringLiteral("b + 1");
            default:
                return QStringLiteral("%1.%2 + %3")
                    .arg(oarecare()->nume, atribute.at(n_int(0, atribute.size() - 1)), numar());
            }
        };
        auto pas = std::make_unique<Calcul>(doc);
        for (int k = 0; k < 30; ++k) {
            SCOPED_TRACE(k);
            QSet<QString> numite;
            const model::FormaPtr f = oarecare();
            switch (n_int(0, 10)) {
            case 0: // a move of its plain position fields
                for (const auto& c : {"x", "cx", "x1", "x2"})
                    if (auto* t = f->campuri.gaseste(c))
                        if (auto v = formule::numar_simplu(*t)) *t = QString::number(*v + 3.5);
                numite.insert(f->nume);
                break;
            case 1:
            case 2: // a field reading another shape or a variable
                f->campuri.seteaza(camp(f), citire());
                numite.insert(f->nume);
                break;
            case 3: // a field back to a number
                f->campuri.seteaza(camp(f), QString::number(n_int(1, 9)));
                numite.insert(f->nume);
                break;
            case 4: { // a lock
                const auto g = oarecare();
                const QStringList laturi{"st", "dr", "jos", "sus"};
                blocheaza(*f, laturi.at(n_int(0, 3)), g->nume, laturi.at(n_int(0, 3)),
                          QString::number(n_int(0, 3)));
                numite.insert(f->nume);
                break;
            }
            case 5: // locks removed
                // Without its locks a shape whose fields are all plain numbers can have a stamp
                // again, so shapes cross between the two ways of reuse during a round.
                f->cote = {};
                numite.insert(f->nume);
                break;
            case 6: // the plain variable, sometimes to the value it has
                // Three values around the starting 10, so the formula is often set to what it was
                // and the readers of "a" may then keep their results.
                doc.variabile[0].formula = QString::number(n_int(9, 11));
                break;
            case 7: { // the variable reading a shape, or failing
                const int v = n_int(0, 2);
                doc.variabile[1].formula = v == 0   ? QStringLiteral("%1.dr").arg(oarecare()->nume)
                                           : v == 1 ? QStringLiteral("a + 1")
                                                    : QStringLiteral("nimic");
                break;
            }
            case 8: { // two shapes reading each other
                const auto g = oarecare();
                f->campuri.seteaza(camp(f), g->nume + ".dr");
                g->campuri.seteaza(camp(g), f->nume + ".st");
                // Both shapes are named because both were edited. When g is f the set simply holds
                // one name.
                numite = {f->nume, g->nume};
                break;
            }
            case 9: // copies counted by another shape
                f->campuri.seteaza("nx", QStringLiteral("%1.lat / 10").arg(oarecare()->nume));
                numite.insert(f->nume);
                break;
            default: // nothing
                break;
            }
            auto urm = std::make_unique<Calcul>(doc, pas.get(), numite);
            Calcul proaspat(doc);
            la_fel(*urm, proaspat);
            for (const auto& g : doc.forme) {
                const bool refacuta = urm->refacute.contains(g->nume);
                EXPECT_NE(refacuta, urm->refolosite().contains(g->nume));
                // Shapes without a stamp are listed as redone even when their entry was carried
                // over, so only the value pointers tell the two apart. The counters keep the test
                // from passing with one of the ways hardly used.
                if (!urm->_stampile.contine(g->nume)) {
                    EXPECT_TRUE(refacuta);
                    (urm->val[g->nume] == pas->val[g->nume] ? purtate : calculate) += 1;
                }
            }
            pas = std::move(urm);
        }
    }
    // Both ways were taken many times.
    EXPECT_GT(purtate, 200);
    EXPECT_GT(calculate, 200);
}

// A long chain in the drawing last first: deciding what to carry over walks
// it without recursion, and a change at its root reaches its end.
TEST(Refolosire, LantLungInversPurtatSiRecalculat) {
    model::Document doc;
    const int n = 5000;
    QList<model::FormaPtr> l;
    l.append(dreptunghi("C0", "0", "0", "2", "1"));
    for (int i = 1; i < n; ++i) {
        auto f = dreptunghi(QStringLiteral("C%1").arg(i), "0", "0", "1", "1");
        blocheaza(*f, "st", QStringLiteral("C%1").arg(i - 1), "dr", "1");
        l.append(f);
    }
    auto liber = dreptunghi("L", "0", "9", "1", "1");
    l.append(liber);
    // After this the list runs from L and C4999 down to C0, so each shape stands before the one it
    // is locked to and the root comes last.
    std::reverse(l.begin(), l.end());
    for (const auto& f : l)
        adauga(doc, f);
    auto a = std::make_unique<Calcul>(doc);
    const QString ultim = QStringLiteral("C%1").arg(n - 1);

    // L is outside the chain, so moving it must leave even the last link with the same value
    // object.
    liber->campuri.seteaza("x", "4");
    auto b = std::make_unique<Calcul>(doc, a.get(), QSet<QString>{"L"});
    EXPECT_EQ(b->val[ultim], a->val[ultim]);
    EXPECT_EQ(b->valoare("L", "x"), 4);

    l.last()->campuri.seteaza("x", "10"); // the root, C0
    auto c = std::make_unique<Calcul>(doc, b.get(), QSet<QString>{"C0"});
    // Each link sits 1 past the right side of the one before, so moving the root by 10 moves every
    // link by exactly 10. The numbers are whole, which allows the exact comparison.
    EXPECT_EQ(c->valoare(ultim, "x"), b->valoare(ultim, "x") + 10);
    Calcul proaspat(doc);
    la_fel(*c, proaspat);
}

// ---------------------------------------------------------------------------
// Long chains

namespace {

// Shape i locked to shape i - 1; `invers` puts the chain in the drawing last first.
void lant(model::Document& doc, int n, bool invers, const QString& radacina_w) {
    QList<model::FormaPtr> l;
    // The root reads the variable "a" for its x and takes its width from the caller, so one helper
    // builds both a sound chain and one that fails at its start.
    l.append(dreptunghi("C0", "a", "0", radacina_w, "1"));
    for (int i = 1; i < n; ++i) {
        auto f = dreptunghi(QStringLiteral("C%1").arg(i), "0", "0", "1", "1");
        blocheaza(*f, "st", QStringLiteral("C%1").arg(i - 1), "dr", "1");
        l.append(f);
    }
    if (invers) std::reverse(l.begin(), l.end());
    for (const auto& f : l)
        adauga(doc, f);
    variabila(doc, "a", "0");
}

} // namespace

TEST(Lanturi, LantLungInOriceOrdine) {
    for (bool invers : {false, true}) {
        SCOPED_TRACE(invers);
        model::Document doc;
        lant(doc, 20000, invers, "2");
        Calcul c(doc);
        EXPECT_TRUE(c.erori.isEmpty());
        // C1 stands at 0 + 2 + 1 = 3 and each of the 19998 links after it adds its width 1 and the
        // gap 1, so C19999 is at 39999 and its right side at 40000.
        EXPECT_DOUBLE_EQ(c.valoare("C19999", "x"), 2 + 1 + 19998 * 2.0);
        // Nothing may be left on the evaluation stack once a pass is done, however deep the chain
        // was.
        EXPECT_EQ(c._marime_stiva(), 0);
        EXPECT_DOUBLE_EQ(c.evalueaza("C19999.dr"), 2 + 1 + 19998 * 2.0 + 1);
    }
}

TEST(Lanturi, RadacinaCareEsueaza) {
    model::Document doc;
    lant(doc, 20000, true, "nimic");
    Calcul c(doc);
    EXPECT_EQ(c.erori.size(), 20000);
    // The end of the chain reports the root's own error text, not one about its neighbour, so the
    // cause can be read from any link.
    EXPECT_EQ(c.erori.value("C19999"), "does not exist: nimic");
    EXPECT_EQ(c.erori.value("C0"), "does not exist: nimic");
}

TEST(Lanturi, CicluLung) {
    // A ring of locks longer than one stack segment is still a cycle.
    model::Document doc;
    const int n = 500;
    for (int i = 0; i < n; ++i) {
        auto f = dreptunghi(QStringLiteral("C%1").arg(i), "0", "0", "1", "1");
        // The remainder closes the ring: C499 is locked to C0.
        blocheaza(*f, "st", QStringLiteral("C%1").arg((i + 1) % n), "dr", "1");
        adauga(doc, f);
    }
    // Liber is outside the ring and reads only C3's width, a plain "1", but a shape in a cycle has
    // no usable result, so the reader gets the same error.
    adauga(doc, dreptunghi("Liber", "0", "0", "C3.lat", "1"));
    Calcul c(doc);
    for (int i = 0; i < n; ++i)
        EXPECT_EQ(c.erori.value(QStringLiteral("C%1").arg(i)), CICLU);
    EXPECT_EQ(c.erori.value("Liber"), CICLU);
    EXPECT_EQ(c._marime_stiva(), 0);
}

// A pass holds the results of its shapes by their place in the list, the
// name reading the last shape of that name; the next passes read them so
// while the list changes under tables an earlier pass built, and once the
// changes are many enough to build the tables anew.
TEST(Refolosire, RezultateleFormelorPeLocuriInListaCeSeSchimba) {
    model::Document d;
    for (int i = 0; i < 300; ++i)
        adauga(d, dreptunghi(QStringLiteral("D%1").arg(i), QString::number(i * 10), "0", "5", "5"));
    // A second shape named D7, later in the list. R reads that name and so takes the later one:
    // its x is 1000 + 9 = 1009 and its width 9.
    adauga(d, dreptunghi("D7", "1000", "0", "9", "9"));
    adauga(d, dreptunghi("R", "D7.dr", "0", "D7.lat", "1"));
    const auto cutie = [](const Calcul& c, const QString& n) { return c.cutii.value(n); };
    auto c = std::make_unique<Calcul>(d);
    EXPECT_TRUE(c->val._pe_locuri());
    EXPECT_TRUE(c->cutii._pe_locuri());
    EXPECT_TRUE(c->puncte._pe_locuri());
    EXPECT_EQ(cutie(*c, "D7"), (calcul::Cutie{1000, 0, 1009, 9}));
    EXPECT_EQ(cutie(*c, "R"), (calcul::Cutie{1009, 0, 1018, 1}));

    // A shape put first moves every place; another name of the list goes.
    d.forme.insert(0, dreptunghi("N", "D3.dr", "0", "1", "1"));
    // The next to last shape is the second D7, as R is still the last. Naming "D7" in the next
    // pass stands for both shapes of that name.
    d.forme.removeOne(d.forma_ptr("D296"));
    d.forme.at(d.forme.size() - 2)->campuri.seteaza("x", "2000");
    c = std::make_unique<Calcul>(d, c.get(), QSet<QString>{"N", "D296", "D7"});
    // N reads the right side of D3, 30 + 5 = 35, although every place in the list has moved up by
    // one since the pass before.
    EXPECT_EQ(cutie(*c, "N"), (calcul::Cutie{35, 0, 36, 1}));
    EXPECT_EQ(cutie(*c, "R"), (calcul::Cutie{2009, 0, 2018, 1}));
    EXPECT_FALSE(c->cutii.contains("D296"));
    EXPECT_FALSE(c->val.contains("D296"));

    // Every shape moved: the tables are built anew over the list of now.
    for (const auto& f : d.forme)
        if (f->nume.startsWith('D')) f->campuri.seteaza("y", "3");
    QSet<QString> toate;
    for (const auto& f : d.forme)
        toate.insert(f->nume);
    c = std::make_unique<Calcul>(d, c.get(), toate);
    EXPECT_TRUE(c->cutii._pe_locuri());
    // D7 is left out of the loop because its name gives the later shape, checked below. The others
    // keep x = 10 * i and now span 3 to 8 on y.
    for (int i = 0; i < 300; ++i) {
        const QString n = QStringLiteral("D%1").arg(i);
        if (i == 296) {
            EXPECT_FALSE(c->cutii.contains(n));
        } else if (i != 7) {
            EXPECT_EQ(cutie(*c, n), (calcul::Cutie{i * 10.0, 3, i * 10.0 + 5, 8})) << i;
        }
    }
    EXPECT_EQ(cutie(*c, "D7"), (calcul::Cutie{2000, 3, 2009, 12}));
    EXPECT_EQ(cutie(*c, "R"), (calcul::Cutie{2009, 0, 2018, 1}));
    EXPECT_EQ(cutie(*c, "N"), (calcul::Cutie{35, 0, 36, 1}));
    // The size counts names, not places: 299 names are left of D0 to D299, plus R and N. The list
    // itself holds 302 shapes, since D7 is there twice.
    EXPECT_EQ(c->cutii.size(), 301);
}
