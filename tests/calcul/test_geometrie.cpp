// Working geometry, locked-distance placement, per-shape results, fallback,
// outlines and dimension labels.

#include "ajutor.h"
#include "geometrie/geometrie.h"

#include <gtest/gtest.h>

using namespace ajutor;
using calcul::Calcul;
using calcul::Geo;

namespace {

// A missing field or shape reads 0 through this helper, so an expected 0 does not tell an absent
// field from a zero one.
double camp(const Calcul& c, const QString& n, const QString& k) {
    return c.valoare(n, k);
}

} // namespace

TEST(Geo, MutareSiIntindere) {
    Geo d("dreptunghi", {{"x", 0}, {"y", 0}, {"w", 20}, {"h", 5}});
    // A move this small is dropped altogether, so x stays exactly 0 and rounding noise does not
    // build up in the coordinates.
    d.muta("x", 1e-13);
    EXPECT_EQ(d.val["x"], 0.0);
    d.muta("x", 3);
    // The arguments are the old interval and then the new one. From 0..5 to 2..1 the start becomes
    // 2 and the size 1 - 2 = -1: Geo keeps the negative size, without clamping or swapping the
    // ends.
    d.intinde("y", 0, 5, 2, 1);
    EXPECT_EQ(d.val["x"], 3);
    EXPECT_EQ(d.val["y"], 2);
    EXPECT_EQ(d.val["h"], -1);

    // Stretching along x changes rx alone. The centre stays at the middle of the new interval, so
    // the circle becomes an ellipse 20 by 10.
    Geo c("cerc", {{"cx", 0}, {"cy", 0}, {"r", 10}, {"rx", 10}, {"ry", 10}});
    c.intinde("x", -10, 10, -20, 20);
    EXPECT_EQ(c.val["cx"], 0);
    EXPECT_EQ(c.val["rx"], 20);
    EXPECT_EQ(c.val["ry"], 10);

    // A polyline is stretched by halves, not scaled. The middle of 0..10 is 5: points left of it
    // follow the left edge (0 and 4 stay), points right of it follow the right edge (6 and 10 move
    // by 10), and the one on the middle goes by half, to 10. Scaling would have sent 4 to 8.
    Geo p("polilinie", {}, {{0, 0, 0.5}, {4, 1, 0}, {5, 2, 0}, {6, 3, 0}, {10, 4, 0}});
    const auto inainte = p.varfuri;
    p.intinde("x", 0, 10, 0, 20);
    std::vector<double> xs;
    for (const auto& v : p.varfuri)
        xs.push_back(v.x);
    EXPECT_EQ(xs, (std::vector<double>{0, 4, 10, 16, 20}));
    // Stretching along x leaves the y and the bulge of the points as they were.
    for (size_t i = 0; i < inainte.size(); ++i) {
        EXPECT_EQ(p.varfuri[i].y, inainte[i].y);
        EXPECT_EQ(p.varfuri[i].b, inainte[i].b);
    }

    // The interval changes in size but starts at 0 as before, and the text stays where it was.
    Geo t("text", {{"x", 1}, {"y", 2}, {"h", 5}});
    t.intinde("x", 0, 10, 0, 50);
    EXPECT_EQ(t.val["x"], 1);
}

TEST(Plasare, CoteBlocate) {
    struct Caz {
        const char* nume;
        QString tip;
        Perechi campuri;
        std::vector<std::tuple<QString, QString, QString>> cote; // side, edge of the wall, distance
        QStringList fixe;
        std::vector<std::pair<QString, double>> astept;
    };
    // The wall W spans x 0..100, y 0..100.
    const std::vector<Caz> cazuri{
        {"doar stanga",
         "dreptunghi",
         {{"w", "20"}, {"h", "5"}},
         {{"st", "dr", "5"}},
         {},
         {{"x", 105}, {"w", 20}}},
        {"doar dreapta",
         "dreptunghi",
         {{"w", "20"}, {"h", "5"}},
         {{"dr", "dr", "5"}},
         {},
         {{"x", 75}, {"w", 20}}},
        {"intinsa",
         "dreptunghi",
         {{"w", "20"}, {"h", "5"}},
         {{"st", "st", "10"}, {"dr", "dr", "10"}},
         {},
         {{"x", 10}, {"w", 80}}},
        {"fixa pe x: centrata",
         "dreptunghi",
         {{"w", "20"}, {"h", "5"}},
         {{"st", "st", "10"}, {"dr", "dr", "10"}},
         {"x"},
         {{"x", 40}, {"w", 20}}},
        {"tinte incrucisate",
         "dreptunghi",
         {{"w", "20"}, {"h", "5"}},
         {{"st", "st", "50"}, {"dr", "st", "40"}},
         {},
         {{"x", 50}, {"w", 0}}},
        {"cerc intins",
         "cerc",
         {{"cx", "0"}, {"r", "10"}},
         {{"st", "st", "-20"}, {"dr", "st", "-20"}},
         {},
         {{"cx", 0}, {"rx", 20}, {"ry", 10}}},
        {"linie verticala centrata",
         "linie",
         {{"x1", "3"}, {"x2", "3"}, {"y2", "10"}},
         {{"st", "st", "0"}, {"dr", "dr", "0"}},
         {},
         {{"x1", 50}, {"x2", 50}}},
        {"pe y dupa x",
         "dreptunghi",
         {{"w", "20"}, {"h", "5"}},
         {{"st", "dr", "0"}, {"sus", "sus", "0"}},
         {},
         {{"x", 100}, {"y", 95}}},
    };
    for (const auto& k : cazuri) {
        SCOPED_TRACE(k.nume);
        model::Document doc;
        adauga(doc, dreptunghi("W", "0", "0", "100", "100"));
        // Going through forma leaves omitted fields unset, so a row lists just the fields that
        // matter to it.
        auto f = forma("F", k.tip, k.campuri);
        for (const auto& [l, m, d] : k.cote)
            blocheaza(*f, l, "W", m, d);
        // The sides of F are locked before the pass is constructed, since the constructor does the
        // whole calculation.
        f->fixe = k.fixe;
        adauga(doc, f);
        Calcul c(doc);
        EXPECT_FALSE(c.erori.contains("F")) << c.erori.value("F").toStdString();
        for (const auto& [n, v] : k.astept)
            EXPECT_DOUBLE_EQ(camp(c, "F", n), v) << n.toStdString();
    }
}

// A text cannot be stretched, so two opposite locks centre it: the middle of its box lands at (0 +
// 100) / 2 = 50. Its own width is not known beforehand and is taken from a first pass without
// locks.
TEST(Plasare, TextCentratIsiPastreazaMarimea) {
    model::Document doc;
    adauga(doc, dreptunghi("W", "0", "0", "100", "100"));
    auto t = forma("T", "text", {{"h", "5"}});
    t->text = "abc";
    adauga(doc, t);
    Calcul liber(doc);
    // The box is kept by value, as left, bottom, right, top. The locks added next change the shape
    // the document already holds, so the second pass sees them.
    const auto b0 = liber.cutii["T"];
    blocheaza(*t, "st", "W", "st", "0");
    blocheaza(*t, "dr", "W", "dr", "0");
    Calcul c(doc);
    const auto b = c.cutii["T"];
    EXPECT_NEAR(b[2] - b[0], b0[2] - b0[0], 1e-9);
    EXPECT_NEAR((b[0] + b[2]) / 2, 50, 1e-9);
}

TEST(CampuriDinCote, Tabel) {
    const QString POZ = "the position comes from the locked dimensions";
    const QString MAR = "the size comes from the two locked dimensions";
    const QString AMB = "the size comes from the locked dimensions in both directions";
    struct Caz {
        const char* nume;
        QString tip;
        QStringList laturi;
        QStringList fixe;
        std::vector<std::pair<QString, QString>> astept;
    };
    // A field is listed when the locks decide its value. A circle's r serves both directions, so
    // it is listed only when both are stretched; with x alone, or with y fixed, just the centre
    // is. A line locked on one side lists nothing, since neither end is singled out, and a text
    // lists its position but no size.
    const std::vector<Caz> cazuri{
        {"fara cote", "dreptunghi", {}, {}, {}},
        {"stanga", "dreptunghi", {"st"}, {}, {{"x", POZ}}},
        {"stanga si dreapta", "dreptunghi", {"st", "dr"}, {}, {{"x", POZ}, {"w", MAR}}},
        {"fixa pe x", "dreptunghi", {"st", "dr"}, {"x"}, {{"x", POZ}}},
        {"patru laturi",
         "dreptunghi",
         {"st", "dr", "jos", "sus"},
         {},
         {{"x", POZ}, {"w", MAR}, {"y", POZ}, {"h", MAR}}},
        {"cerc pe x", "cerc", {"st", "dr"}, {}, {{"cx", POZ}}},
        {"cerc pe ambele",
         "cerc",
         {"st", "dr", "jos", "sus"},
         {},
         {{"cx", POZ}, {"cy", POZ}, {"r", AMB}}},
        {"cerc fix pe y", "cerc", {"st", "dr", "jos", "sus"}, {"y"}, {{"cx", POZ}, {"cy", POZ}}},
        {"linie o latura", "linie", {"st"}, {}, {}},
        {"linie pe x", "linie", {"st", "dr"}, {}, {{"x1", MAR}, {"x2", MAR}}},
        {"text pe x", "text", {"st", "dr"}, {}, {{"x", POZ}}},
        {"cota", "cota", {"st", "dr", "jos", "sus"}, {}, {}},
    };
    for (const auto& k : cazuri) {
        SCOPED_TRACE(k.nume);
        auto f = forma("F", k.tip);
        for (const auto& l : k.laturi)
            blocheaza(*f, l, "W", "st", "0");
        f->fixe = k.fixe;
        // Only the shape is passed in, without a document, so the wall "W" the locks name does not
        // have to exist.
        const auto r = calcul::campuri_din_cote(*f);
        // Comparing as a sequence checks the order too: for a rectangle x comes before w, and both
        // before y and h.
        std::vector<std::pair<QString, QString>> got(r.begin(), r.end());
        EXPECT_EQ(got, k.astept);
    }
}

TEST(GeometriaFormei, AjustariPeTip) {
    model::Document doc;
    adauga(doc, forma("C", "cerc", {{"r", "-5"}}));
    // An arc's own rx and ry take precedence over r, and a negative one is turned positive: -3
    // gives 3.
    adauga(doc, forma("A", "arc", {{"r", "1"}, {"rx", "-3"}, {"ry", "4"}, {"a2", "90"}}));
    auto d = dreptunghi("D", "5", "0", "-10", "2");
    d->campuri.seteaza("r", "7");
    adauga(doc, d);
    // The orientation reaches the evaluated values as a number in o: "u" gives 3, and an unknown
    // one such as "q" falls back to 0.
    auto u = forma("U", "cota", {{"x1", "10"}, {"y2", "10"}, {"d", "5"}});
    u->orient = "u";
    adauga(doc, u);
    auto z = forma("Z", "cota", {{"x2", "4"}});
    z->orient = "q";
    adauga(doc, z);
    Calcul c(doc);
    EXPECT_EQ(camp(c, "C", "rx"), 5);
    EXPECT_EQ(camp(c, "C", "ry"), 5);
    // The absolute value goes into rx and ry; r itself keeps the sign it was written with.
    EXPECT_EQ(camp(c, "C", "r"), -5);
    EXPECT_EQ(camp(c, "A", "rx"), 3);
    EXPECT_EQ(camp(c, "A", "ry"), 4);
    EXPECT_EQ(camp(c, "D", "x"), -5);
    EXPECT_EQ(camp(c, "D", "w"), 10);
    EXPECT_EQ(camp(c, "D", "r"), 7);
    EXPECT_EQ(camp(c, "U", "o"), 3);
    EXPECT_TRUE(c.texte["U"].endsWith(QChar(0xB0)));
    EXPECT_EQ(camp(c, "Z", "o"), 0);
}

// The points are written from (3, 4), but x and y place the lower left corner of the box, so the
// box starts at (10, 20) and the first stored point is (0, 0).
TEST(GeometriaFormei, PoliliniePlasataSiIntinsa) {
    const PuncteText pct{{"3", "4", "0"}, {"13", "4", "0"}, {"13", "9", "0"}, {"3", "9", "0"}};
    struct Caz {
        const char* w;
        double lat;
    };
    // The points span 10 along x. A w that differs by less than the tolerance changes nothing, 12
    // stretches the outline, and zero or a negative value keeps the natural width.
    for (const auto& k :
         {Caz{"10", 10}, Caz{"10.0000000005", 10}, Caz{"12", 12}, Caz{"0", 10}, Caz{"-4", 10}}) {
        SCOPED_TRACE(k.w);
        model::Document doc;
        adauga(doc, polilinie("P", pct, {{"x", "10"}, {"y", "20"}, {"w", k.w}, {"h", "5"}}));
        Calcul c(doc);
        const auto b = c.cutii["P"];
        EXPECT_DOUBLE_EQ(b[0], 10);
        EXPECT_DOUBLE_EQ(b[1], 20);
        EXPECT_DOUBLE_EQ(b[2] - b[0], k.lat);
        EXPECT_DOUBLE_EQ(b[3] - b[1], 5);
        EXPECT_EQ(c.puncte["P"]->front(), (Punct3{0, 0, 0}));
    }
    // Points on one vertical line are never stretched along x.
    model::Document doc;
    // There is no width to stretch here: both points have x 2, so asking for w 30 leaves the box 0
    // wide.
    adauga(doc,
           polilinie("V", {{"2", "0", "0"}, {"2", "8", "0"}}, {{"w", "30"}, {"h", "8"}}, false));
    Calcul c(doc);
    EXPECT_EQ(c.cutii["V"][2] - c.cutii["V"][0], 0);
}

// The third text of a point is its bulge, a formula that may read variables; a point with two
// texts gets a bulge of 0.
TEST(GeometriaFormei, PunctCuFormulaSiFaraBulge) {
    model::Document doc;
    variabila(doc, "b", "0.5");
    adauga(doc, polilinie("P", {{"0", "0"}, {"10", "0", "b"}, {"10", "10", "0"}}, {}, false));
    Calcul c(doc);
    const auto& v = *c.noduri["P"];
    EXPECT_EQ(v[0].b, 0);
    EXPECT_EQ(v[1].b, 0.5);
}

// With gen set, the outline is made from the fields and the stored points are ignored: n gives six
// nodes, and the rounded corner on the one stored point leaves no trace in colturi. The box is
// exactly x..x + w by y..y + h, here 10..50 by 20..50.
TEST(GeometriaFormei, PoliliniaGenerataUrmeazaCampurile) {
    model::DateForma d;
    d.nume = "G";
    d.tip = "polilinie";
    d.gen = "poligon";
    d.campuri = campuri({{"x", "10"}, {"y", "20"}, {"w", "40"}, {"h", "30"}, {"n", "6"}});
    d.inchisa = true;
    d.puncte = {{"0", "0", "0", "5", "rotunjire"}};
    model::Document doc;
    adauga(doc, std::make_shared<model::Forma>(d));
    Calcul c(doc);
    const auto b = c.cutii["G"];
    EXPECT_NEAR(b[0], 10, 1e-9);
    EXPECT_NEAR(b[1], 20, 1e-9);
    EXPECT_NEAR(b[2], 50, 1e-9);
    EXPECT_NEAR(b[3], 50, 1e-9);
    EXPECT_EQ(c.noduri["G"]->size(), 6u);
    EXPECT_FALSE(c.colturi.contains("G"));
}

TEST(CalcululFormei, Erori) {
    struct Caz {
        const char* nume;
        model::FormaPtr f;
        QString mesaj;
    };
    // Changes the shape it is given and returns the same pointer, so a table row can be written as
    // one expression.
    auto cu = [](model::FormaPtr f, Perechi p) {
        for (const auto& [k, v] : p)
            f->campuri.seteaza(k, v);
        return f;
    };
    // Just the third point is wrong. A corner of size 0 and a size without a corner kind are
    // accepted without a message.
    auto pct = PuncteText{{"0", "0", "0"},
                          {"10", "0", "0", "1", "tesitura"},
                          {"10", "10", "0", "r9", "rotunjire"},
                          {"0", "10", "0", "0", "tesitura"},
                          {"0", "5", "0", "2"}};
    // Messages are joined with "; ", the geometry first, then the multiplication fields, which
    // carry their name as a prefix. A failure in one part does not stop the others, so the cycle
    // and the bad px are both reported. Corners are counted from 1 in the text.
    const std::vector<Caz> cazuri{
        {"latime lipsa", dreptunghi("F", "0", "0", "foo", "1"), "does not exist: foo"},
        {"nx lipsa", cu(dreptunghi("F", "0", "0", "1", "1"), {{"nx", "foo"}}),
         "nx: does not exist: foo"},
        {"ciclu si px", cu(dreptunghi("F", "0", "0", "F.h", "1"), {{"px", "zz"}}),
         CICLU + "; px: does not exist: zz"},
        {"ordinea mesajelor", cu(dreptunghi("F", "q", "0", "1", "1"), {{"px", "q"}, {"py", "q"}}),
         "does not exist: q; px: does not exist: q; py: does not exist: q"},
        {"colt cu raza lipsa", polilinie("F", pct), "corner of point 3: does not exist: r9"},
    };
    for (const auto& k : cazuri) {
        SCOPED_TRACE(k.nume);
        model::Document doc;
        adauga(doc, k.f);
        Calcul c(doc);
        EXPECT_EQ(c.erori.value("F"), k.mesaj);
        // A failed shape still gets its values, box and points, so the code reading these tables
        // finds an entry for it.
        EXPECT_TRUE(c.val.contains("F"));
        EXPECT_TRUE(c.cutii.contains("F"));
        EXPECT_TRUE(c.puncte.contains("F"));
    }
}

TEST(CalcululFormei, MultiplicareEsuataSiColturi) {
    model::Document doc;
    auto d = dreptunghi("D", "0", "0", "10", "10");
    d->campuri.seteaza("nx", "foo");
    d->campuri.seteaza("px", "foo");
    adauga(doc, d);
    adauga(doc, polilinie("P", {{"0", "0", "0"},
                                {"10", "0", "0", "1", "tesitura"},
                                {"10", "10", "0", "r9", "rotunjire"},
                                {"0", "10", "0", "0", "tesitura"}}));
    adauga(doc, polilinie("Q", {{"0", "0", "0"}, {"10", "0", "0"}, {"5", "8", "0"}}));
    Calcul c(doc);
    // A failed count falls back to one copy and a failed step to 0, while the geometry, which
    // evaluated well, keeps its width of 10.
    EXPECT_EQ(camp(c, "D", "nx"), 1);
    EXPECT_EQ(camp(c, "D", "px"), 0);
    EXPECT_EQ(camp(c, "D", "w"), 10);
    ASSERT_TRUE(c.colturi.contains("P"));
    // The keys count from 0, so 1 is the second point. The corner whose size failed and the one of
    // size 0 are left out, and the good one is kept despite the error next to it.
    EXPECT_EQ(*c.colturi["P"], (calcul::Colturi{{1, {"tesitura", 1}}}));
    // Cutting a corner needs a list of its own for the outline, whereas Q, without corners, shares
    // one list between outline and nodes.
    EXPECT_NE(c.puncte["P"], c.noduri["P"]);
    EXPECT_EQ(c.puncte["Q"], c.noduri["Q"]);
    EXPECT_FALSE(c.colturi.contains("Q"));
    EXPECT_FALSE(c.note.contains("Q"));
}

// The box of the written points starts at (7, 3) and is moved to (100, 50). The size is not given,
// so it is measured: 17 - 7 = 10 and 8 - 3 = 5.
TEST(CalcululFormei, PoliliniaRelativaLaCutie) {
    model::Document doc;
    adauga(doc, polilinie("P", {{"7", "3", "0"}, {"17", "3", "0"}, {"17", "8", "0"}},
                          {{"x", "100"}, {"y", "50"}}));
    Calcul c(doc);
    EXPECT_EQ(camp(c, "P", "x"), 100);
    EXPECT_EQ(camp(c, "P", "y"), 50);
    EXPECT_EQ(camp(c, "P", "w"), 10);
    EXPECT_EQ(camp(c, "P", "h"), 5);
    EXPECT_EQ(c.puncte["P"]->front(), (Punct3{0, 0, 0}));
}

// The orientation is not a formula, so it must survive a failed x1: the dimension stays an angular
// one and still has a label.
TEST(CalcululFormei, CotaEsuataPastreazaOrientarea) {
    model::Document doc;
    auto u = forma("U", "cota", {{"x1", "foo"}, {"x2", "10"}, {"y3", "10"}});
    u->orient = "u";
    adauga(doc, u);
    Calcul c(doc);
    EXPECT_EQ(camp(c, "U", "o"), 3);
    EXPECT_TRUE(c.texte.contains("U"));
    EXPECT_TRUE(c.erori.contains("U"));
}

// In the fallback a formula that fails reads 0 and the others keep their values, so D loses its
// width but not its x and h.
TEST(Avarie, Tabel) {
    model::Document doc;
    adauga(doc, dreptunghi("D", "1", "2", "foo", "4"));
    auto p = polilinie("P", {{"3", "4", "0"}, {"1", "2", "q"}}, {{"x", "10"}, {"y", "20"}});
    p->inele = {{{"0", "0", "0"}, {"1", "0", "0"}, {"1", "1", "0"}}};
    adauga(doc, p);
    auto k = forma("K", "cota", {{"x1", "bad"}});
    k->text = "3";
    adauga(doc, k);
    Calcul c(doc);
    const Geo d = c._geo_de_avarie(*doc.forma("D"));
    EXPECT_EQ(d.val["w"], 0);
    EXPECT_EQ(d.val["x"], 1);
    EXPECT_EQ(d.val["h"], 4);
    const Geo g = c._geo_de_avarie(*doc.forma("P"));
    ASSERT_EQ(g.varfuri.size(), 2u);
    // The fallback adds x and y straight to the written points, 3 + 10 and 4 + 20, without
    // aligning the box first. The normal calculation would have brought the lowest corner, (1, 2),
    // to (10, 20).
    EXPECT_EQ(g.varfuri[0], (Punct3{13, 24, 0}));
    EXPECT_EQ(g.varfuri[1], (Punct3{11, 22, 0}));
    // Rings are dropped in the fallback, even when their own points are valid.
    EXPECT_TRUE(g.inele.empty());
    EXPECT_EQ(c._geo_de_avarie(*doc.forma("K")).text, "3");
    EXPECT_EQ(c._marime_stiva(), 0);
}

TEST(Contururi, CopiileMultiplicarii) {
    model::Document doc;
    adauga(doc,
           forma("R", "dreptunghi",
                 {{"w", "1"}, {"h", "1"}, {"nx", "3"}, {"ny", "2"}, {"px", "10"}, {"py", "5"}}));
    auto p = polilinie("P", {{"0", "0", "0"}, {"10", "0", "0"}, {"10", "10", "0"}},
                       {{"nx", "2"}, {"px", "50"}});
    p->inele = {{{"1", "1", "0"}, {"2", "1", "0"}, {"2", "2", "0"}},
                {{"3", "3", "0"}, {"4", "3", "0"}, {"4", "4", "0"}}};
    adauga(doc, p);
    // Counts below one still draw the shape once, and a very large one is cut to 1000 copies,
    // which keeps a mistyped formula from flooding the drawing.
    adauga(doc, forma("Z", "cerc", {{"r", "1"}, {"nx", "0"}}));
    adauga(doc, forma("M", "cerc", {{"r", "1"}, {"nx", "-2"}}));
    adauga(doc, forma("X", "cerc", {{"r", "1"}, {"nx", "5000"}}));
    adauga(doc, forma("K", "cota", {{"x2", "12.5"}}));
    Calcul c(doc);
    const auto r = c.contururi(*doc.forma("R"));
    ASSERT_EQ(r.size(), 6u);
    // The copies go row by row, with x running fastest: three along x at y 0, then three at y 5.
    const std::vector<std::pair<double, double>> deplasari{{0, 0}, {10, 0}, {20, 0},
                                                           {0, 5}, {10, 5}, {20, 5}};
    const auto& baza = r[0].puncte;
    for (size_t i = 0; i < r.size(); ++i) {
        EXPECT_TRUE(r[i].inchisa);
        EXPECT_DOUBLE_EQ(r[i].puncte[0].x - baza[0].x, deplasari[i].first);
        EXPECT_DOUBLE_EQ(r[i].puncte[0].y - baza[0].y, deplasari[i].second);
    }
    const auto pl = c.contururi(*doc.forma("P"));
    // A copy holds the outline followed by its two rings, so two copies give six contours and
    // index 3 is the outline of the second copy, one step of 50 further.
    ASSERT_EQ(pl.size(), 6u);
    EXPECT_DOUBLE_EQ(pl[3].puncte[0].x - pl[0].puncte[0].x, 50);
    EXPECT_EQ(c.contururi(*doc.forma("Z")).size(), 1u);
    EXPECT_EQ(c.contururi(*doc.forma("M")).size(), 1u);
    EXPECT_EQ(c.contururi(*doc.forma("X")).size(), 1000u);
    const auto k = c.contururi(*doc.forma("K"));
    ASSERT_FALSE(k.empty());
    EXPECT_TRUE(k.back().inchisa);
}

TEST(TextCota, Tabel) {
    struct Caz {
        double masura;
        QString text;
        QString orient;
        QString astept;
    };
    const QString grad = QString(QChar(0xB0));
    // The text field is the number of decimals, with spaces and a plus sign allowed. Halves go to
    // the even digit, so 12.5 gives 12 and 13.5 gives 14. An empty or unusable text rounds to two
    // decimals and then shows at most six significant digits without trailing zeros: 1234.567
    // gives 1234.57, and 123456.78 gives 123457. 2.675 gives 2.67, as its binary value lies just
    // below the half. A result of zero has no minus sign.
    const std::vector<Caz> cazuri{
        {12.5, "3", "h", "12.500"},     {12.5, "0", "h", "12"},
        {13.5, "0", "h", "14"},         {12.5, "", "h", "12.5"},
        {12.0, "", "h", "12"},          {1234.567, "", "h", "1234.57"},
        {123456.78, "", "h", "123457"}, {1234567.891, "", "h", "1.23457e+06"},
        {2.675, "", "h", "2.67"},       {12.5, " +2 ", "h", "12.50"},
        {12.5, "abc", "h", "12.5"},     {12.5, "2.5", "h", "12.5"},
        {12.5, "-1", "h", "12.5"},      {-0.001, "", "h", "0"},
        {-0.001, "2", "h", "0.00"},
    };
    for (const auto& k : cazuri) {
        SCOPED_TRACE(k.astept.toStdString());
        auto f = forma("K", "cota", {});
        f->text = k.text;
        f->orient = k.orient;
        // The first two points differ along x alone, so the horizontal measure is x2 itself.
        const ValoriEvaluate v{{"x1", 0}, {"y1", 0}, {"x2", k.masura}, {"y2", 0},
                               {"x3", 0}, {"y3", 0}, {"d", 5},         {"o", 0}};
        EXPECT_EQ(calcul::text_cota(*f, v), k.astept);
    }
    auto u = forma("U", "cota", {});
    u->orient = "u";
    // The angle is measured at the first point, between the directions to the other two: (10, 0)
    // and (0, 10) seen from (0, 0) give 90.
    const ValoriEvaluate v{{"x1", 0}, {"y1", 0},  {"x2", 10}, {"y2", 0},
                           {"x3", 0}, {"y3", 10}, {"d", 5},   {"o", 3}};
    EXPECT_EQ(calcul::text_cota(*u, v), "90" + grad);
}

// Every anchor of an arc's snap points, read back through the formulas after
// the calculation, lands on the point the snap showed: past one turn, at a
// whole turn, going backwards and on an ellipse. An anchor that reads the
// end angle as it is stored sends a snapped point round the circle.
TEST(Prindere, AnArcsAnchorsLandOnItsSnapPoints) {
    struct Caz {
        const char *a1, *a2, *r;
    };
    // 608 is 248 degrees past a full turn, 45 to -675 is two whole turns backwards, and 30 to 30
    // has equal ends.
    const Caz cazuri[] = {
        {"0", "608", "50"},   {"0", "90", "50"},   {"350", "100", "50"}, {"30", "30", "20"},
        {"0", "360", "20"},   {"90", "450", "20"}, {"100", "10", "20"},  {"-10", "400", "20"},
        {"45", "-675", "20"}, {"20", "1e4", "20"},
    };
    for (const Caz& k : cazuri) {
        for (const bool eliptic : {false, true}) {
            SCOPED_TRACE(std::string(k.a1) + " " + k.a2 + (eliptic ? " ellipse" : ""));
            model::Document doc;
            Perechi campuri{{"cx", "5"}, {"cy", "-5"}, {"r", k.r}, {"a1", k.a1}, {"a2", k.a2}};
            // The added radii take over from r, so the same angles are tried again on an ellipse
            // of 30 by 12.
            if (eliptic) {
                campuri.emplace_back("rx", "30");
                campuri.emplace_back("ry", "12");
            }
            adauga(doc, forma("A", "arc", campuri));
            Calcul c(doc);
            ASSERT_FALSE(c.erori.contains("A"));
            const auto puncte = geometrie::puncte_prindere("arc", *c.val.value("A"));
            int ancore = 0;
            for (const geometrie::PunctPrindere& p : puncte) {
                // Some snap points may come without an anchor; there is no formula to read back
                // for them.
                if (!p.ancora) continue;
                ++ancore;
                // The text is taken by value because replace changes it in place. {n} stands for
                // the shape's name, so the anchor becomes a formula on A.
                const auto citit = [&](QString t) { return c.evalueaza(t.replace("{n}", "A")); };
                EXPECT_NEAR(citit(p.ancora->first), p.x, 1e-9) << p.fel.toStdString();
                EXPECT_NEAR(citit(p.ancora->second), p.y, 1e-9) << p.fel.toStdString();
            }
            // Guards against passing with nothing compared, in case the snap points came without
            // anchors.
            EXPECT_GE(ancore, 4);
        }
    }
}

// The pass meets each outline once per change of its shape: its boxes leave
// the shared memo as it was, and give what they give without it. Every
// polyline keeps a ring list, empty when it has none.
TEST(CalcululFormei, PoliliniileNuUmplMemoulComun) {
    model::Document doc;
    // The shapes cover different ways to a box: open with bulges, stretched, with cut corners,
    // with a ring, and a single point that has no segment.
    adauga(doc, polilinie("Deschisa", {{"0", "0", "0.4"}, {"10", "0", "-1"}, {"10", "10", "0"}},
                          {{"x", "5"}, {"y", "-3"}}, false));
    adauga(doc, polilinie("Intinsa", {{"3", "4", "0"}, {"13", "4", "0.2"}, {"13", "9", "0"}},
                          {{"x", "10"}, {"y", "20"}, {"w", "30"}, {"h", "2"}}));
    adauga(doc, polilinie("Colturi", {{"0", "0", "0", "2", "rotunjire"},
                                      {"20", "0", "0"},
                                      {"20", "10", "0", "1", "tesitura"},
                                      {"0", "10", "0"}}));
    auto cu_inele = polilinie("Inele", {{"0", "0", "0"}, {"30", "0", "0"}, {"30", "30", "0"}},
                              {{"x", "-40"}, {"y", "7"}});
    cu_inele->inele = {{{"5", "5", "0"}, {"10", "5", "0.5"}, {"8", "9", "0"}}};
    adauga(doc, cu_inele);
    adauga(doc, polilinie("Un_punct", {{"4", "4", "0"}}, {}, false));
    // The width of D is a formula on Intinsa, so a polyline's size is also read from outside.
    adauga(doc, dreptunghi("D", "0", "0", "Intinsa.w", "4"));

    // The memo must be emptied first, or entries left by earlier tests would be counted against
    // this pass.
    geometrie::goleste_memo();
    const Calcul cu(doc);
    EXPECT_EQ(geometrie::marime_memo(), 0u);
    geometrie::seteaza_memo(false);
    const Calcul fara(doc);
    // The switch outlives this test, so it is turned back on before the checks: a failed ASSERT
    // returns at once and would leave the memo off for the tests that follow.
    geometrie::seteaza_memo(true);

    for (const QString n : {"Deschisa", "Intinsa", "Colturi", "Inele", "Un_punct", "D"}) {
        SCOPED_TRACE(n.toStdString());
        // Both pointers are checked before the lines below read through them.
        ASSERT_TRUE(cu.val.value(n) && fara.val.value(n));
        EXPECT_EQ(*cu.val.value(n), *fara.val.value(n));
        EXPECT_EQ(cu.cutii.value(n), fara.cutii.value(n));
        EXPECT_FALSE(cu.erori.contains(n)) << cu.erori.value(n).toStdString();
        // D is not a polyline, so it has no ring list, and the comparisons of nodes and rings do
        // not apply to it.
        if (n == "D") {
            EXPECT_FALSE(cu.inele.contains(n));
            continue;
        }
        EXPECT_EQ(*cu.puncte.value(n), *fara.puncte.value(n));
        EXPECT_EQ(*cu.noduri.value(n), *fara.noduri.value(n));
        const calcul::InelePtr in = cu.inele.value(n);
        ASSERT_TRUE(in);
        EXPECT_EQ(*in, *fara.inele.value(n));
        EXPECT_EQ(in->size(), n == "Inele" ? 1u : 0u);
    }
    // Placed relative to its box, the ring moves with its outline.
    EXPECT_EQ(cu.inele.value("Inele")->front().front(), (Punct3{5, 5, 0}));
}
