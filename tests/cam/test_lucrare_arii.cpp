// The geometry of an operation's shapes: regions kept per pass, paths,
// exact sources, corners, and the manual ranks of shapes and holes.

#include "ajutor_cam.h"
#include "ajutor_lucrare.h"

#include "comun/font_fixat.h"
#include "geometrie/geometrie.h"

#include <gtest/gtest.h>

using namespace cam_test;
using lucrare::Operatie;

namespace {

double arie(const trasee::Arie& a) {
    return geos::arie(a.get());
}

int gauri(const trasee::Arie& a) {
    int n = 0;
    for (const trasee::Arie& p : trasee::poligoane(a))
        n += geos::numar_gauri(p.get());
    return n;
}

TEST(LucrareArii, TheRegionIsKeptPerPassAndNameSequence) {
    Desen d;
    d.dreptunghi("A", 0, 0, 100, 50);
    d.cerc("B", 200, 0, 10);
    const auto& c1 = d.c();
    const auto ab = d.forme({"A", "B"});
    const trasee::Arie r1 = lucrare::arie_forme(ab, c1);
    EXPECT_EQ(lucrare::arie_forme(ab, c1), r1);
    // Another order is another entry, with an equal region.
    const trasee::Arie ba = lucrare::arie_forme(d.forme({"B", "A"}), c1);
    EXPECT_NE(ba, r1);
    EXPECT_TRUE(geos::relatie(ba.get(), r1.get()).startsWith(QStringLiteral("2FFF")));
    EXPECT_EQ(lucrare::_ARII().marime(), 2u);
    // A new pass computes again; the old region stays whole for whoever holds it.
    const auto& c2 = d.din_nou();
    const trasee::Arie r2 = lucrare::arie_forme(ab, c2);
    EXPECT_NE(r2, r1);
    EXPECT_EQ(lucrare::_ARII().marime(), 1u);
    EXPECT_NEAR(arie(r1), arie(r2), 1e-9);
}

TEST(LucrareArii, RegionsOfShapes) {
    Desen d;
    d.dreptunghi("Mare", 0, 0, 100, 100);
    d.dreptunghi("Mic", 20, 20, 10, 10);
    d.cerc("C1", 300, 0, 10);
    d.cerc("C2", 310, 0, 10);
    d.adauga("Sir", model::CERC,
             {{"cx", "500"}, {"cy", "0"}, {"r", "5"}, {"nx", "3"}, {"ny", "2"}, {"px", "20"}, {"py", "30"}});
    d.text("O", QStringLiteral("O"), 700, 0, 40);
    d.text("Zero", QStringLiteral("O"), 800, 0, 0);
    d.linie("L", 0, 200, 50, 200);
    d.adauga("Arc", model::ARC, {{"cx", "0"}, {"cy", "300"}, {"r", "20"}, {"a1", "0"}, {"a2", "90"}});
    d.polilinie("Deschisa", {{0, 400}, {20, 410}, {40, 400}}, false);
    d.polilinie("Fluture", {{0, 500}, {40, 540}, {40, 500}, {0, 540}}, true);
    d.adauga("K", model::COTA, {{"x1", "0"}, {"y1", "0"}, {"x2", "100"}, {"y2", "0"}, {"d", "10"}});
    const auto& c = d.c();

    // A shape inside another is a hole; an overlap is left out.
    const trasee::Arie cu_gaura = lucrare::_arie_forme(d.forme({"Mare", "Mic"}), c);
    EXPECT_NEAR(arie(cu_gaura), 10000 - 100, 1e-6);
    EXPECT_EQ(gauri(cu_gaura), 1);
    const trasee::Arie cercuri = lucrare::_arie_forme(d.forme({"C1", "C2"}), c);
    const double disc = arie(lucrare::_arie_forme(d.forme({"C1"}), c));
    const double lentila = 2 * 100 * std::acos(0.5) - 5 * std::sqrt(300.0);
    EXPECT_NEAR(arie(cercuri), 2 * disc - 2 * lentila, 0.05);

    // Six copies: six rings, six discs, six loops.
    EXPECT_EQ(lucrare::_varfuri_exacte(*d.doc.forma("Sir"), c).size(), 6u);
    EXPECT_EQ(trasee::poligoane(lucrare::arie_forme(d.forme({"Sir"}), c)).size(), 6u);
    EXPECT_EQ(lucrare::drumuri_forme(d.forme({"Sir"}), c).size(), 6u);

    // The letter O: one ring with a hole, two closed paths.
    const trasee::Arie o = lucrare::arie_forme(d.forme({"O"}), c);
    EXPECT_EQ(trasee::poligoane(o).size(), 1u);
    EXPECT_EQ(gauri(o), 1);
    const auto drum_o = lucrare::drumuri_forme(d.forme({"O"}), c);
    ASSERT_EQ(drum_o.size(), 2u);
    EXPECT_TRUE(drum_o[0].inchis && drum_o[1].inchis);
    EXPECT_FALSE(lucrare::primitive_forme(d.forme({"O"}), c).empty());
    // A text of height 0 is outlined 0.001 mm tall.
    const trasee::Arie mica = lucrare::_arie_text(*d.doc.forma("Zero"), c);
    EXPECT_GT(arie(mica), 0.0);
    EXPECT_LT(arie(mica), 1e-5);

    // Open shapes: paths only; a dimension: nothing at all.
    for (const char* n : {"L", "Arc", "Deschisa"}) {
        const auto f = d.forme({QString::fromLatin1(n)});
        EXPECT_TRUE(trasee::goala(lucrare::_arie_forme(f, c))) << n;
        EXPECT_TRUE(lucrare::colturi_forme(f, c).empty()) << n;
        EXPECT_TRUE(lucrare::primitive_forme(f, c).empty()) << n;
        const auto dr = lucrare::drumuri_forme(f, c);
        ASSERT_EQ(dr.size(), 1u) << n;
        EXPECT_FALSE(dr[0].inchis) << n;
    }
    const auto k = d.forme({"K"});
    EXPECT_TRUE(trasee::goala(lucrare::_arie_forme(k, c)));
    EXPECT_TRUE(lucrare::drumuri_forme(k, c).empty());
    EXPECT_TRUE(lucrare::primitive_forme(k, c).empty());
    EXPECT_TRUE(lucrare::colturi_forme(k, c).empty());

    // A closed polyline that crosses itself still gives a valid region.
    const trasee::Arie fluture = lucrare::_arie_forme(d.forme({"Fluture"}), c);
    EXPECT_TRUE(geos::e_valid(fluture.get()));
    EXPECT_GT(arie(fluture), 0.0);
    // A rectangle has four corners and four exact pieces.
    EXPECT_EQ(lucrare::colturi_forme(d.forme({"Mic"}), c).size(), 4u);
    EXPECT_EQ(lucrare::primitive_forme(d.forme({"Mic"}), c).size(), 4u);

    EXPECT_TRUE(trasee::goala(lucrare::arie_forme({}, c)));
    EXPECT_TRUE(lucrare::drumuri_forme({}, c).empty());
}

TEST(LucrareArii, AShapeThePassDoesNotHoldGivesNothing) {
    Desen d;
    d.dreptunghi("A", 0, 0, 10, 10);
    const auto& c = d.c();
    // Shapes drawn after the pass was made have no evaluated fields in it.
    model::DateForma r;
    r.nume = QStringLiteral("Nou");
    r.tip = model::DREPTUNGHI;
    d.doc.adauga(std::make_shared<model::Forma>(r));
    r.nume = QStringLiteral("TNou");
    r.tip = model::TEXT;
    r.text = QStringLiteral("A");
    d.doc.adauga(std::make_shared<model::Forma>(r));
    const auto f = d.forme({"Nou", "TNou"});
    EXPECT_TRUE(trasee::goala(lucrare::_arie_forme(f, c)));
    EXPECT_TRUE(lucrare::drumuri_forme(f, c).empty());
    EXPECT_TRUE(lucrare::primitive_forme(f, c).empty());
    EXPECT_TRUE(lucrare::colturi_forme(f, c).empty());
}

TEST(LucrareArii, ManualRanksOfShapesAndHoles) {
    Desen d;
    d.dreptunghi("R", 0, 0, 10, 10);
    auto copie = d.dreptunghi("R_c", 20, 0, 10, 10);
    copie->copie_de = QStringLiteral("R");
    d.polilinie("P", {{0, 50}, {20, 60}, {40, 50}}, false);
    d.polilinie("Plata", {{0, 80}, {10, 80}, {20, 80}}, true);
    d.linie("Zero", 5, 5, 5, 5);
    d.cerc("C1", 100, 100, 3);
    d.cerc("C2", 100.0000001, 100, 4);
    const auto& c = d.c();

    Operatie op;
    op.forme = {"P", "Zero", "X", "R", "Plata", "C1", "C2"};
    const auto r = lucrare::_rang_forme(op, d.forme({"R", "R_c", "P", "Plata", "Zero"}), c);
    ASSERT_EQ(r.size(), 4u); // the zero-length line has nothing to rank by
    EXPECT_EQ(r[0].first, 3);
    EXPECT_EQ(r[1].first, 3); // a copy takes its source's place
    EXPECT_EQ(geos::tip(r[0].second.get()), GEOS_POLYGON);
    EXPECT_EQ(geos::tip(r[2].second.get()), GEOS_LINESTRING);
    // A closed polyline without area: a line string closed at its first point.
    const auto plata = geos::puncte(r[3].second.get());
    EXPECT_EQ(plata.front(), plata.back());
    EXPECT_EQ(r[3].first, 4);
    // The copy's own name wins over its source's place.
    op.ordine_forme = {"R_c", "R"};
    EXPECT_EQ(lucrare::_rang_forme(op, d.forme({"R_c"}), c)[0].first, 0);
    // Not in the order: no rank, geometry all the same.
    EXPECT_FALSE(lucrare::_rang_forme(op, d.forme({"P"}), c)[0].first);

    op.ordine_forme.clear();
    const auto g = lucrare::_rang_gauri(op, d.forme({"C1", "C2", "R"}), c,
                                        {{100, 100}, {100.0000004, 100}, {50, 50}});
    // Both circles share a rounded centre: the later shape's rank holds.
    EXPECT_EQ(g, (trasee::Ranguri{6, 6, std::nullopt}));
}

} // namespace

// An arc whose end is more than a turn past its start is cut as one full
// turn, the circle the outline and every file draw, and never over itself.
TEST(LucrareArii, AnArcOfMoreThanATurnIsCutOnce) {
    for (const char* a2 : {"608", "360", "1e9"}) {
        SCOPED_TRACE(a2);
        Desen d;
        d.adauga("A", model::ARC, {{"cx", "0"}, {"cy", "0"}, {"r", "50"}, {"a1", "0"}, {"a2", a2}});
        const auto dr = lucrare::drumuri_forme(d.forme({"A"}), d.c());
        ASSERT_EQ(dr.size(), 1u);
        EXPECT_NEAR(trasee::lungime(*dr[0].segs), 2 * M_PI * 50, 1e-6);
    }
}
