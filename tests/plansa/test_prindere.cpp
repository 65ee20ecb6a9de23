// Snap data of one shape with its links, object snapping, ghosts and the
// axis snapping of dragged sides.

#include "ajutor.h"

#include <cmath>

using namespace ajutor;
using plansa::Legatura;
using plansa::Plansa;

namespace {

// One pixel per millimetre, the origin at widget point (100, 600).
class Prindere : public PlansaTest {
public:
    // At this scale a distance in pixels equals the same distance in millimetres, so the tests can
    // state how far the cursor is from a target in drawing units. PeAxa sets its own zoom.
    Prindere() {
        p->z = 1;
        p->tx = 100;
        p->ty = 600;
    }
    // Replaces the whole set of enabled kinds, the grid included, so a miss gives back the
    // cursor's own position instead of a grid point.
    void doar(QSet<QString> kinds) { p->prinderi = std::move(kinds); }
    // Takes drawing coordinates and passes them on as a screen point. Besides the returned point,
    // the call leaves its result in p->_prins, so fel() and the link checks describe the latest
    // la().
    Punct2 la(double x, double y, const QSet<QString>& exclude = {},
              const std::optional<Punct2>& ref = std::nullopt) {
        return p->prinde(ecran(x, y), exclude, ref);
    }
    // An empty string means that the last call found no object to snap to. Grid rounding counts as
    // that too.
    QString fel() const { return p->_prins ? p->_prins->fel : QString(); }
};

// Changes the given shape itself and returns it, so it can wrap a constructor inside pune(). nx
// and ny are the columns and rows of copies, px and py the steps between them.
model::FormaPtr multiplicat(model::FormaPtr f, const char* nx, const char* ny, const char* px,
                            const char* py) {
    f->campuri.seteaza("nx", nx);
    f->campuri.seteaza("ny", ny);
    f->campuri.seteaza("px", px);
    f->campuri.seteaza("py", py);
    return f;
}

} // namespace

// A copy's index is split row by row: the column is i % nx and the row i / nx. With nx = 3, index
// 5 gives column 2 and row 1. A zero offset adds no term to the link.
TEST(Leaga, CopiiPeColoaneSiRanduri) {
    const geometrie::Ancora colt{"{n}.st", "{n}.jos"};
    const ValoriEvaluate trei = {{"nx", 3}};
    struct Caz {
        ValoriEvaluate v;
        int i;
        Legatura asteptat;
    };
    // A column count that is missing, zero, negative or infinite acts as 1, so the whole index
    // goes into the row. A huge finite count is kept, and index 7 then stays in the first row.
    const Caz cazuri[] = {
        {trei, 0, {"R1.st", "R1.jos"}},
        {trei, 5, {"R1.st + 2*R1.px", "R1.jos + 1*R1.py"}},
        {trei, 3, {"R1.st", "R1.jos + 1*R1.py"}},
        {trei, 2, {"R1.st + 2*R1.px", "R1.jos"}},
        {{{"nx", 2.5}}, 3, {"R1.st + 1*R1.px", "R1.jos + 1*R1.py"}}, // 2.5 rounds to 2
        {{{"nx", 0}}, 4, {"R1.st", "R1.jos + 4*R1.py"}},
        {{{"nx", -3}}, 2, {"R1.st", "R1.jos + 2*R1.py"}},
        {{}, 2, {"R1.st", "R1.jos + 2*R1.py"}},
        {{{"nx", std::numeric_limits<double>::infinity()}}, 1, {"R1.st", "R1.jos + 1*R1.py"}},
        {{{"nx", 1e300}}, 7, {"R1.st + 7*R1.px", "R1.jos"}},
    };
    for (const Caz& c : cazuri)
        EXPECT_EQ(plansa::_leaga(colt, "R1", c.i, c.v), c.asteptat) << c.i;
    // A point without an anchor has no link, whatever its copy index.
    EXPECT_FALSE(plansa::_leaga(std::nullopt, "R1", 3, trei));
}

// Points are stored copy after copy, nine for each, so 5 * 9 is the first corner of the last copy:
// column 2, row 1, at (2 * 20, 1 * 30). The box reaches 2 * 20 + 10 = 50 by 30 + 5 = 35.
TEST_F(Prindere, DateleUneiFormeCuCopii) {
    pune({multiplicat(dreptunghi("R1", 0, 0, 10, 5), "3", "2", "20", "30")});
    const plansa::DatePrindere d = Plansa::_prindere_forma(*ed.doc->forma("R1"), *ed.calc);
    ASSERT_EQ(d.pts.size(), 6u * 9u); // 4 corners, 4 midpoints, the centre
    EXPECT_EQ(d.pts[0].fel, "nod");
    EXPECT_EQ(d.pts[0].legatura, (Legatura{"R1.st", "R1.jos"}));
    const plansa::PunctPrindere& c5 = d.pts[5 * 9];
    EXPECT_EQ(c5.x, 40);
    EXPECT_EQ(c5.y, 30);
    EXPECT_EQ(c5.nume, "R1");
    EXPECT_EQ(c5.legatura, (Legatura{"R1.st + 2*R1.px", "R1.jos + 1*R1.py"}));
    EXPECT_EQ(d.seg.size(), 6u * 5u); // each closed outline ends on its first point again
    EXPECT_EQ(d.seg.back().nume, "R1");
    EXPECT_TRUE(d.cercuri.empty());
    EXPECT_EQ(d.cutie, (calcul::Cutie{0, 0, 50, 35}));
}

TEST_F(Prindere, TablouMareSiFaraGeometrie) {
    pune({multiplicat(cerc("C", 0, 0, 1), "30", "30", "3", "3"), polilinie("P", {}, true),
          text("T", 100, 0, "ab")});
    // Of the 900 copies only the first 200 get snap points and circles, five points each. The last
    // one, index 199, is in column 199 % 30 = 19 and row 199 / 30 = 6.
    const plansa::DatePrindere c = Plansa::_prindere_forma(*ed.doc->forma("C"), *ed.calc);
    ASSERT_EQ(c.pts.size(), 200u * 5u);
    EXPECT_EQ(c.pts.back().x, 19 * 3 + 0.0);
    EXPECT_EQ(c.pts.back().y, 6 * 3 - 1.0); // the bottom quadrant of copy 199
    EXPECT_EQ(c.cercuri.size(), 200u);
    // The box covers all 900 copies: beyond the first 200 by their outlines.
    double sus = -1e9;
    // The top is read from the outlines because their highest vertex may fall slightly short of
    // the exact 88.
    for (const auto& k : ed.calc->contururi(*ed.doc->forma("C")))
        for (const Punct2& q : k.puncte)
            sus = std::max(sus, q.y);
    EXPECT_GT(sus, 29 * 3 + 0.99);
    EXPECT_EQ(c.cutie, (calcul::Cutie{-1, -1, 29 * 3 + 1, sus}));

    // A polyline without points must give no box at all, not an empty one at the origin.
    const plansa::DatePrindere p0 = Plansa::_prindere_forma(*ed.doc->forma("P"), *ed.calc);
    EXPECT_TRUE(p0.seg.empty());
    EXPECT_FALSE(p0.cutie);

    // A text offers just its insertion point, linked to its own x and y, yet it still has a box.
    const plansa::DatePrindere t = Plansa::_prindere_forma(*ed.doc->forma("T"), *ed.calc);
    EXPECT_TRUE(t.seg.empty());
    ASSERT_EQ(t.pts.size(), 1u);
    EXPECT_EQ(t.pts[0].legatura, (Legatura{"T.x", "T.y"}));
    EXPECT_TRUE(t.cutie);
}

// Recovers the true circle from a piece of its drawn outline. Both ends must lie on the circle of
// the named shape and the chord must be short: at radius 10, 11 degrees span about 1.92 mm and
// pass, 12 degrees about 2.09 mm and fail.
TEST_F(Prindere, CerculDeSubUnSegment) {
    auto e = cerc("E", 100, 0, 10);
    e->campuri.seteaza("rx", "10");
    e->campuri.seteaza("ry", "5");
    pune({cerc("C", 0, 0, 10), e});
    const auto pe = [](double grade) {
        const double a = grade * M_PI / 180;
        return Punct2{10 * std::cos(a), 10 * std::sin(a)};
    };
    const auto seg = [&](Punct2 a, Punct2 b, const char* nume) {
        return plansa::SegmentPrindere{a, b, nume};
    };
    EXPECT_EQ(p->_cerc_sub(seg(pe(0), pe(11), "C"), {}), (geometrie::Cerc{0, 0, 10}));
    EXPECT_FALSE(p->_cerc_sub(seg(pe(0), pe(12), "C"), {})); // a chord of 2 mm or more
    // This end is about 10.02 from the centre, just off the circle, so the segment is not taken
    // for a part of it.
    EXPECT_FALSE(p->_cerc_sub(seg(pe(0), Punct2{10.01, 0.5}, "C"), {}));
    EXPECT_FALSE(p->_cerc_sub(seg(pe(0), pe(5), "NIMENI"), {}));
    const auto e_date = p->_date("E");
    ASSERT_FALSE(e_date->seg.empty());
    EXPECT_FALSE(p->_cerc_sub(e_date->seg[3], {})); // an ellipse has no circle
    const auto c_date = p->_date("C");
    EXPECT_TRUE(p->_cerc_sub(c_date->seg[3], {}));
}

TEST_F(Prindere, FaraPrindere) {
    pune({dreptunghi("A", 0, 0, 100, 100)});
    // The master switch also turns off the grid: the point stays as it is, though A's left side is
    // only 0.5 mm away.
    p->prindere = false;
    EXPECT_EQ(la(0.5, 24.5), (Punct2{0.5, 24.5}));
    EXPECT_FALSE(p->_prins);

    p->prindere = true;
    EXPECT_EQ(la(500.0, 214.5), (Punct2{500, 210}));
    EXPECT_EQ(la(525.0, 214.5), (Punct2{520, 210})); // 52.5 rounds to the even 52
    EXPECT_FALSE(p->_prins);
    // A step of zero disables the grid just as removing its kind does below, and the cursor
    // position comes back unrounded.
    p->grila = 0;
    EXPECT_EQ(la(525.0, 214.5), (Punct2{525, 214.5}));
    p->grila = 10;
    p->prinderi.remove("grila");
    EXPECT_EQ(la(525.0, 214.5), (Punct2{525, 214.5}));
}

// The kind of snap is weighed before the distance, and the reach depends on the kind: a square
// window for points, a radius for intersections.
TEST_F(Prindere, ClaseleSiFereastra) {
    pune({dreptunghi("A", 0, 0, 100, 100), linie("H", -100, 300, 300, 300),
          linie("V", 0, 200, 0, 600)});
    // A node 9 px away beats the outline under the cursor.
    EXPECT_EQ(la(9, 0), (Punct2{0, 0}));
    EXPECT_EQ(fel(), "nod");
    EXPECT_EQ(p->_prins->legatura, (Legatura{"A.st", "A.jos"}));
    // The window of snap points is a square: 9 px right and 9 px up qualifies.
    EXPECT_EQ(la(109, 91), (Punct2{100, 100}));
    // An intersection as far away does not; the outline nearest is taken.
    const Punct2 r = la(9, 308);
    // The crossing at (0, 300) is about 12 px away, out of reach. H is 8 px from the cursor and V
    // 9 px, so the foot on H is taken.
    EXPECT_EQ(fel(), "pe_obiect");
    EXPECT_NEAR(r.x, 9, 1e-12);
    EXPECT_EQ(r.y, 300);
    EXPECT_EQ(la(3, 302), (Punct2{0, 300}));
    EXPECT_EQ(fel(), "intersectie");
    // A crossing belongs to no single field of a shape, so there is no expression to link to.
    EXPECT_FALSE(p->_prins->legatura);
}

TEST_F(Prindere, EgalitateaOCastigaPrimul) {
    pune({dreptunghi("A", 0, 0, 10, 10), dreptunghi("B", 10, 10, 10, 10)});
    doar({"nod"});
    EXPECT_EQ(la(12, 8), (Punct2{10, 10}));
    EXPECT_EQ(p->_prins->legatura, (Legatura{"A.dr", "A.sus"}));
    // Adding A again puts it after B in the drawing, so the same corner now comes from B. The
    // repeated la() is needed to refresh p->_prins.
    ed.sterge({"A"});
    ed.adauga_forma(dreptunghi("A", 0, 0, 10, 10), false);
    la(12, 8);
    EXPECT_EQ(p->_prins->legatura, (Legatura{"B.st", "B.jos"}));
}

TEST_F(Prindere, IntersectiiPeAcelasiContur) {
    auto z = polilinie(
        "Z", {{"0", "0", "0"}, {"40", "40", "0"}, {"40", "0", "0"}, {"0", "40", "0"}}, true);
    // The size equals the extent of the listed points, so they keep their coordinates and the two
    // diagonals cross at (20, 20).
    z->campuri.seteaza("w", "40");
    z->campuri.seteaza("h", "40");
    pune({z});
    doar({"intersectie"});
    EXPECT_EQ(la(22, 19), (Punct2{20, 20})); // two pieces that are not neighbours
    EXPECT_EQ(fel(), "intersectie");
    EXPECT_EQ(la(38, 37), (Punct2{38, 37})); // neighbours never meet at their node
    EXPECT_FALSE(p->_prins);
}

// The tight tolerance on the radius holds only if the crossing is computed on the circle itself. A
// crossing with a chord of the drawn outline would lie slightly inside.
TEST_F(Prindere, IntersectiaPeCerculAdevarat) {
    pune({cerc("C", 0, 0, 10), linie("L", 3, -20, 3, 20)});
    doar({"intersectie"});
    const Punct2 q = la(3.5, 9);
    EXPECT_EQ(fel(), "intersectie");
    EXPECT_NEAR(q.x, 3, 1e-12);
    EXPECT_NEAR(std::hypot(q.x, q.y), 10, 1e-12);
}

TEST_F(Prindere, PerpendicularaSiTangenta) {
    pune({linie("L", 0, 0, 100, 0), cerc("C", 200, 0, 20)});
    doar({"perpendicular", "tangent"});
    la(2, 1);
    EXPECT_FALSE(p->_prins); // without a reference point neither exists
    EXPECT_EQ(la(2, 1, {}, Punct2{0, 50}), (Punct2{0, 0})); // the foot at t = 0 counts
    EXPECT_EQ(fel(), "perpendicular");
    EXPECT_EQ(la(60, 2, {}, Punct2{60, 50}), (Punct2{60, 0}));

    // From (200, 40) the tangent points of the circle are (200 +- 17.32, 10).
    const Punct2 t = la(217, 11, {}, Punct2{200, 40});
    // The centre is 40 away and the radius is 20, so the contact lies 20 * 20 / 40 = 10 above the
    // centre and 20 * sqrt(3) / 2 to the side.
    EXPECT_EQ(fel(), "tangent");
    EXPECT_NEAR(t.x, 200 + 20 * std::sqrt(3.0) / 2, 1e-9);
    EXPECT_NEAR(t.y, 10, 1e-9);
    la(217, 11, {"C"}, Punct2{200, 40});
    EXPECT_FALSE(p->_prins);
}

TEST_F(Prindere, CelMult60DeSegmente) {
    for (int n : {50, 70}) {
        ed.nou();
        std::vector<model::FormaPtr> linii;
        for (int k = 1; k <= n; ++k)
            ed.doc->adauga(linie(QString("H%1").arg(k), -200, 0.1 * k, 200, 0.1 * k));
        // The H lines are parallel, so only V can give crossings. With 51 segments in reach its
        // crossing with H1 at (9, 0.1) is found; with 71 the limit leaves none and the snap falls
        // back to the outline.
        ed.doc->adauga(linie("V", 9, -200, 9, 200));
        // The lines went straight into the document, so the editor must recalculate before they
        // are used for snapping.
        ed.recalculeaza();
        doar({"intersectie", "pe_obiect"});
        la(0, 0);
        EXPECT_EQ(fel(), n == 50 ? "intersectie" : "pe_obiect") << n;
    }
}

TEST_F(Prindere, ExclusSiFantoma) {
    pune({dreptunghi("A", 0, 0, 100, 100)});
    ed.selecteaza({"A"});
    // The ghost must be taken before the field changes, since it records where the shape stood. It
    // carries no link, because A's fields no longer describe that place.
    p->_pune_fantome({"A"});
    ed.seteaza_camp("A", "x", "30"); // the corner moves away
    EXPECT_EQ(la(3, 2, {"A"}), (Punct2{0, 0}));
    EXPECT_EQ(fel(), "nod");
    EXPECT_FALSE(p->_prins->legatura);
    // The live shape is excluded: its new corner nearby gives nothing.
    EXPECT_EQ(la(33, 2, {"A"}), (Punct2{33, 0}));
    EXPECT_EQ(fel(), "pe_obiect"); // the ghost's bottom side still lies there
    EXPECT_EQ(la(33, 2), (Punct2{30, 0}));
    EXPECT_EQ(p->_prins->legatura, (Legatura{"A.st", "A.jos"}));
}

TEST_F(Prindere, FantomePuseSiScoase) {
    pune({dreptunghi("A", 0, 0, 10, 10), dreptunghi("B", 20, 0, 10, 10)});
    ed.selecteaza({"A", "B"});
    // Unknown names are skipped. Setting a ghost again after a move keeps the first one, so it
    // goes on showing the place where the shape started.
    p->_pune_fantome({"A", "B", "NIMENI"});
    EXPECT_EQ(p->_fantome.chei(), (std::vector<QString>{"A", "B"}));
    const plansa::IntrarePtr prima = p->_fantome.gaseste("A")->intrare;
    EXPECT_EQ(prima->pts[0].nume, "~A");
    EXPECT_EQ(prima->seg[0].nume, "~A");
    EXPECT_FALSE(prima->sig);
    EXPECT_EQ(p->_fantome.gaseste("A")->contururi.size(), 1u);
    ed.seteaza_camp("A", "x", "5");
    p->_pune_fantome({"A"});
    EXPECT_EQ(p->_fantome.gaseste("A")->intrare, prima);
    EXPECT_EQ(p->_prindere_forme.valoare("~A"), prima);

    // Nothing to drop: no rebuild, the index stays.
    p->_index();
    // The argument lists the names to keep, not those to drop. Both ghosts are in it, so nothing
    // changes; selecting only B then drops A's ghost, its cached snap data and the index built
    // from it.
    p->_scoate_fantome({"A", "B", "C"});
    EXPECT_TRUE(p->_idx);
    ed.selecteaza({"B"});
    EXPECT_EQ(p->_fantome.chei(), std::vector<QString>{"B"});
    EXPECT_FALSE(p->_prindere_forme.contine("~A"));
    EXPECT_FALSE(p->_idx);

    // Node mode keeps the ghosts of the selected shapes, while a drawing tool clears them.
    p->seteaza_unealta("noduri");
    EXPECT_EQ(p->_fantome.size(), 1);
    p->seteaza_unealta("dreptunghi");
    EXPECT_TRUE(p->_fantome.empty());
    EXPECT_FALSE(p->_prindere_forme.contine("~B"));
}

// Only the distance along the asked axis counts, and the limit is 10 px converted to millimetres:
// 5 mm at zoom 2, 0.5 mm at zoom 20.
TEST_F(Prindere, PeAxa) {
    pune({linie("L1", 0, 0, 0, 100), linie("L2", 50, 500, 50, 600), linie("L3", 3, 0, 3, 40)});
    p->z = 2; // 5 mm
    const auto x = [&](double v, const QSet<QString>& exclude = {}) {
        return p->_prinde_pe_axa(v, "x", exclude);
    };
    EXPECT_EQ(x(5).first, 3); // the nearest along x, wherever it lies along y
    EXPECT_EQ(x(5).second, (Punct2{3, 0}));
    EXPECT_FALSE(x(8).second); // exactly the tolerance away is not a candidate
    EXPECT_EQ(x(8.0 - 0.000001).second, (Punct2{3, 0}));
    EXPECT_FALSE(x(55).second);
    EXPECT_EQ(x(55 - 0.000001).second, (Punct2{50, 500}));
    EXPECT_EQ(x(-1.5).second, (Punct2{0, 0})); // the nearer along x
    EXPECT_EQ(x(1.5).second, (Punct2{0, 0}));  // a tie: the earlier shape wins
    EXPECT_EQ(x(1.5, {"L1"}).second, (Punct2{3, 0}));
    p->prinderi.remove("nod");
    EXPECT_EQ(x(1.5, {"L1"}).second, (Punct2{3, 20})); // the midpoint
    p->prinderi.remove("mijloc");
    // With no candidate left the value comes back unchanged, without a point.
    EXPECT_EQ(x(1.5, {"L1", "L3"}), (std::pair<double, std::optional<Punct2>>{1.5, std::nullopt}));
    p->prinderi.insert("nod");
    p->z = 20; // 0.5 mm
    EXPECT_EQ(p->_prinde_pe_axa(40.4, "y", {}).second, (Punct2{3, 40}));
    EXPECT_FALSE(p->_prinde_pe_axa(40.6, "y", {}).second);
    // An axis name other than "x" is handled as y, so 599.7 reaches the end of L2 at 600.
    EXPECT_EQ(p->_prinde_pe_axa(599.7, "oricare", {}).first, 600);
}

// An empty drawing must behave like a plain miss.
TEST_F(Prindere, PeAxaDesenGol) {
    EXPECT_EQ(p->_prinde_pe_axa(7, "x", {}),
              (std::pair<double, std::optional<Punct2>>{7, std::nullopt}));
}
