// Shapes converted to polylines, combined into one polyline with further
// rings and broken apart again.

#include "ajutor.h"

#include <gtest/gtest.h>

using namespace ajutor;
using operatii::combina;
using operatii::in_curbe;
using operatii::separa;

namespace {

// Returns the stored field texts in the order of the keys asked for. The checks compare text, so
// "10" and "10.0" would count as different.
QStringList campuri(const model::Forma& f, const QStringList& chei) {
    QStringList out;
    for (const QString& k : chei)
        out.append(f.campuri.valoare(k));
    return out;
}

// Writes through the pointer and hands the same shape back, so the caller's own pointer sees the
// style too. It sets the six attributes that acelasi_stil compares. The group is built from the
// colour: "#1" gives "G#1", so shapes of different colours also differ in group.
model::FormaPtr cu_stil(model::FormaPtr f, const QString& layer, const QString& culoare) {
    f->layer = layer;
    f->culoare = culoare;
    f->umplere = culoare;
    f->grosime = 0.5;
    f->opacitate = 0.25;
    f->grup = "G" + culoare;
    return f;
}

// Uses EXPECT throughout, so one run reports every attribute that differs. The name is left out on
// purpose: results come back unnamed, which the tests check separately.
void acelasi_stil(const model::Forma& a, const model::Forma& sablon) {
    EXPECT_EQ(a.layer, sablon.layer);
    EXPECT_EQ(a.culoare, sablon.culoare);
    EXPECT_EQ(a.umplere, sablon.umplere);
    EXPECT_EQ(a.grosime, sablon.grosime);
    EXPECT_EQ(a.opacitate, sablon.opacitate);
    EXPECT_EQ(a.grup, sablon.grup);
}

TEST(InCurbe, CampuriSiPuncte) {
    struct Caz {
        const char* nume;
        model::FormaPtr f;
        QStringList cutie; // x, y, w, h
        // Texts of x, y and bulge, with x and y counted from the box's (x, y). For the circle the
        // box starts at (-5, -5), so "10", "5" is the point (5, 0). Bulge is the tangent of a
        // quarter of the sweep: 1 is a half circle, and the 90 degree arc has tan(22.5°), written
        // "0.4142".
        PuncteText puncte;
        bool inchisa;
    };
    const std::vector<Caz> cazuri{
        {"cerc",
         cerc("C", 0, 0, 5),
         {"-5", "-5", "10", "10"},
         {{"10", "5", "1"}, {"0", "5", "1"}},
         true},
        {"linie",
         linie("L", 0, 0, 10, 5),
         {"0", "0", "10", "5"},
         {{"0", "0", "0"}, {"10", "5", "0"}},
         false},
        {"arc",
         arc("A", 0, 0, 10, 0, 90),
         {"0", "0", "10", "10"},
         {{"10", "0", "0.4142"}, {"0", "10", "0"}},
         false},
        // A rectangle stays a polyline: four sharp corners counter-clockwise.
        {"dreptunghi",
         dreptunghi("D", 2, 3, 10, 4),
         {"2", "3", "10", "4"},
         {{"0", "0", "0"}, {"10", "0", "0"}, {"10", "4", "0"}, {"0", "4", "0"}},
         true},
    };
    for (const Caz& c : cazuri) {
        SCOPED_TRACE(c.nume);
        Desen d;
        // Styled and added before the conversion, because the pass returned by calc() has to hold
        // the shape's evaluated values. The pointer is shared, so *c.f below carries the new style
        // and can serve as the template.
        d.adauga(cu_stil(c.f, "L2", "#abc"));
        const model::FormaPtr r = in_curbe(*c.f, d.calc());
        // The lines below dereference r, so a null result must end the test here; the remaining
        // rows are then not run.
        ASSERT_TRUE(r);
        EXPECT_EQ(r->tip, "polilinie");
        EXPECT_TRUE(r->nume.isEmpty());
        EXPECT_EQ(campuri(*r, {"x", "y", "w", "h"}), c.cutie);
        EXPECT_EQ(r->puncte, c.puncte);
        EXPECT_EQ(r->inchisa, c.inchisa);
        EXPECT_TRUE(r->inele.isEmpty());
        acelasi_stil(*r, *c.f);
    }
}

TEST(InCurbe, DreptunghiRotunjitElipseSiCopii) {
    Desen d;
    auto rot = d.adauga(dreptunghi("R", 0, 0, 30, 20, 4));
    auto el = d.adauga(forma("E", "cerc", {{"cx", "0"}, {"cy", "0"}, {"rx", "8"}, {"ry", "3"}}));
    auto ae = d.adauga(
        forma("AE", "arc",
              {{"cx", "0"}, {"cy", "0"}, {"rx", "8"}, {"ry", "3"}, {"a1", "0"}, {"a2", "90"}}));
    // Three copies, 20 apart along x.
    auto sir = d.adauga(
        forma("S", "cerc", {{"cx", "0"}, {"cy", "0"}, {"r", "5"}, {"nx", "3"}, {"px", "20"}}));

    // The rounded rectangle keeps its box and its area; its corners are arcs.
    const model::FormaPtr r = in_curbe(*rot, d.calc());
    ASSERT_EQ(r->tip, "polilinie");
    EXPECT_EQ(campuri(*r, {"x", "y", "w", "h"}), QStringList({"0", "0", "30", "20"}));
    // Four corners, with one vertex where the arc starts and one where it ends.
    EXPECT_EQ(r->puncte.size(), 8);
    // Rounding replaces four 4 by 4 corner squares by quarter circles, which together lose (4 -
    // PI) * 4². The tolerance leaves room for bulges stored as rounded text.
    EXPECT_NEAR(arie_forma(*r), 600 - (4 - PI) * 16, 1e-3);

    // Ellipses come back as closed and open runs of fitted arcs.
    const model::FormaPtr e = in_curbe(*el, d.calc());
    EXPECT_TRUE(e->inchisa);
    // An outline that strays from the ellipse by at most 0.01 changes the area by about 0.01 times
    // its length, hence a tolerance that scales with the perimeter.
    EXPECT_NEAR(arie_forma(*e), PI * 8 * 3, 0.01 * perimetru(*e));
    const model::FormaPtr a = in_curbe(*ae, d.calc());
    EXPECT_FALSE(a->inchisa);
    // The bulge is cut off before comparing, since it depends on how the arcs were fitted. The
    // quarter's box starts at the origin, so stored and drawing coordinates agree here.
    EXPECT_EQ(a->puncte.first().mid(0, 2), QStringList({"8", "0"}));
    EXPECT_EQ(a->puncte.last().mid(0, 2), QStringList({"0", "3"}));

    // Only the first array copy is converted.
    const model::FormaPtr s = in_curbe(*sir, d.calc());
    // The box is 10 wide; all three copies together would span 50, from -5 to 45.
    EXPECT_EQ(campuri(*s, {"x", "y", "w", "h"}), QStringList({"-5", "-5", "10", "10"}));
}

// A null pointer, not an exception, tells the caller that there is nothing to convert: a polyline
// already has the target kind, and the other two kinds have no rings to draw from.
TEST(InCurbe, FaraRezultat) {
    Desen d;
    auto p = d.adauga(polilinie("P", {{0, 0, 0}, {10, 0, 0}, {5, 5, 0}}, true));
    auto t = d.adauga(forma("T", "text", {{"x", "0"}, {"y", "0"}, {"h", "5"}}));
    auto c = d.adauga(
        forma("K", "cota", {{"x1", "0"}, {"y1", "0"}, {"x2", "10"}, {"y2", "0"}, {"d", "5"}}));
    for (const auto& f : {p, t, c})
        EXPECT_FALSE(in_curbe(*f, d.calc())) << f->tip.toStdString();
}

TEST(Combina, InelePeRand) {
    struct Caz {
        const char* nume;
        std::vector<model::FormaPtr> forme;
        // Counts the rings beside the outline, so a result with three rings has 2 here.
        int inele;  // further rings; -1 none
        int sablon; // index of the style template among `forme`
    };
    // These build a new shape per use. cu_stil changes shapes in place, so sharing one between
    // rows would carry a style from one row into another.
    const auto C = [] { return cerc("C", 0, 0, 20); };
    const auto R = [] { return dreptunghi("R", -5, -5, 10, 10); };
    const auto L = [] { return linie("L", 0, 0, 50, 0); };
    const auto P = [] {
        return polilinie("P", {{-30, -30, 0}, {30, -30, 0}, {30, 30, 0}, {-30, 30, 0}}, true,
                         {{{-25, -25, 0}, {-25, 25, 0}, {25, 25, 0}, {25, -25, 0}}});
    };
    // At least two closed shapes are needed; lines add no ring. The polyline with a hole brings
    // two rings and the circle one: three rings, one of them the outline, leaves 2. In the rows
    // with a result the template is the last shape selected, even when that is a line whose
    // geometry is not used.
    const std::vector<Caz> cazuri{
        {"cerc si dreptunghi", {cu_stil(C(), "L1", "#1"), cu_stil(R(), "L2", "#2")}, 1, 1},
        {"un inchis si o linie", {C(), L()}, -1, 0},
        {"doua linii", {L(), linie("M", 0, 0, 0, 5)}, -1, 0},
        {"cu gaura si cerc", {P(), C()}, 2, 1},
        {"sablon deschis",
         {cu_stil(C(), "L1", "#1"), cu_stil(R(), "L2", "#2"), cu_stil(L(), "L3", "#3")},
         1,
         2},
    };
    for (const Caz& c : cazuri) {
        SCOPED_TRACE(c.nume);
        Desen d;
        const QList<model::FormaPtr> l = d.adauga(c.forme);
        const model::FormaPtr r = combina(l, d.calc());
        if (c.inele < 0) {
            EXPECT_FALSE(r);
            continue;
        }
        ASSERT_TRUE(r);
        EXPECT_EQ(r->tip, "polilinie");
        EXPECT_TRUE(r->inchisa);
        EXPECT_EQ(r->inele.size(), c.inele);
        acelasi_stil(*r, *l[c.sablon]);
    }
}

// Rings follow the selection, not their size: the circle, with an area of about 1257, stays the
// outline although the 60 by 60 square after it is larger.
TEST(Combina, OrdineaInelelorSiSeparare) {
    Desen d;
    auto c = d.adauga(cerc("C", 0, 0, 20));
    auto p = d.adauga(polilinie("P", {{-30, -30, 0}, {30, -30, 0}, {30, 30, 0}, {-30, 30, 0}}, true,
                                {{{-25, -25, 0}, {-25, 25, 0}, {25, 25, 0}, {25, -25, 0}}}));
    auto r = d.adauga(cu_stil(dreptunghi("R", -5, -5, 10, 10), "L2", "#2"));
    const model::FormaPtr comb = combina({c, p, r}, d.calc());
    ASSERT_TRUE(comb);
    // The circle is the outline; the square, its hole and the small square follow.
    const Citit k = citeste(*comb);
    ASSERT_EQ(k.inele.size(), 4u);
    // Absolute values, because the direction in which a ring runs is not part of this check. The
    // squares have sides of 60, 50 and 10.
    EXPECT_NEAR(std::abs(arie_bulge(k.inele[0].varfuri)), PI * 400, 1e-2);
    EXPECT_NEAR(std::abs(arie_bulge(k.inele[1].varfuri)), 3600, 1e-9);
    EXPECT_NEAR(std::abs(arie_bulge(k.inele[2].varfuri)), 2500, 1e-9);
    EXPECT_NEAR(std::abs(arie_bulge(k.inele[3].varfuri)), 100, 1e-9);

    // Broken apart, every ring is a shape again; square rings are rectangles.
    comb->nume = "K";
    d.adauga(comb);
    const QList<model::FormaPtr> parti = separa(*comb, d.calc());
    ASSERT_EQ(parti.size(), 4);
    QStringList tipuri;
    for (const auto& f : parti) {
        tipuri.append(f->tip);
        acelasi_stil(*f, *comb);
        EXPECT_TRUE(f->nume.isEmpty());
    }
    // The circle's ring stays a polyline of arcs and does not turn back into a "cerc"; the order
    // is that of the rings.
    EXPECT_EQ(tipuri, QStringList({"polilinie", "dreptunghi", "dreptunghi", "dreptunghi"}));
    EXPECT_EQ(campuri(*parti[3], {"x", "y", "w", "h"}), QStringList({"-5", "-5", "10", "10"}));
}

// With fewer than two rings the answer is an empty list, whether the shape is open, closed or,
// like the text, has no ring.
TEST(Separa, UnSinguInelNuSeparaNimic) {
    Desen d;
    auto p = d.adauga(polilinie("P", {{0, 0, 0}, {10, 0, 0.5}, {5, 5, 0}}, false));
    auto r = d.adauga(dreptunghi("R", 0, 0, 10, 10, 2));
    auto c = d.adauga(cerc("C", 0, 0, 3));
    auto t = d.adauga(forma("T", "text", {{"x", "0"}, {"y", "0"}, {"h", "5"}}));
    for (const auto& f : {p, r, c, t})
        EXPECT_TRUE(separa(*f, d.calc()).isEmpty()) << f->tip.toStdString();
    // An open outline with a hole comes back open, the hole closed.
    auto q = d.adauga(polilinie("Q", {{0, 0, 0}, {40, 0, 0}, {40, 40, 0}}, false,
                                {{{10, 5, 0}, {20, 5, 0}, {20, 15, 0}}}));
    const QList<model::FormaPtr> parti = separa(*q, d.calc());
    ASSERT_EQ(parti.size(), 2);
    EXPECT_FALSE(parti[0]->inchisa);
    EXPECT_TRUE(parti[1]->inchisa);
}

} // namespace
