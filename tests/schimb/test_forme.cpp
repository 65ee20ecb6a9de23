// Vertex lists to shapes: the kind chosen and the fields written.

#include "ajutor.h"

#include <QStringList>

using geometrie::Varfuri;

namespace {

// In a vertex's third place, where a bulge otherwise stands, this value or its negative marks a
// Bezier control point instead of a point on the outline. A lone B is the single control of a
// quadratic piece; B followed by -B are the two controls of a cubic one.
constexpr double B = geometrie::BEZ;
// A bulge is the tangent of a quarter of the arc's angle, so this one turns 90 degrees, the corner
// of a rounded rectangle; the negative turns clockwise.
const double T = std::tan(22.5 * std::numbers::pi / 180);

// The fields come out as "name=value" in the order they are stored, so comparing two lists also
// checks that order. The keys in MULTIPLICARE are left out of the comparison.
QStringList campuri(const model::Forma& f) {
    QStringList r;
    for (const auto& [k, v] : f.campuri)
        if (!model::MULTIPLICARE().contains(k)) r << k + "=" + v;
    return r;
}

} // namespace

TEST(FormeDinVarfuri, TipulSiCampurile) {
    struct Caz {
        const char* nume;
        Varfuri vf;
        bool inchisa;
        QString tip;
        QStringList campuri;
    };
    // The boxes follow the drawn curve, not the vertices. The half circle has bulge 1 over a chord
    // of 10, so its radius is 5 and it hangs below the chord, giving y=-5, h=5. The single control
    // at y=12 between anchors at y=10 lifts the curve to 10/4 + 12/2 + 10/4 = 11, so h=11. In an
    // open list the last vertex's bulge has no segment to bend, so the 0.7 leaves a line.
    const std::vector<Caz> cazuri = {
        {"line", {{0, 0, 0}, {10, 5, 0}}, false, model::LINIE, {"x1=0", "y1=0", "x2=10", "y2=5"}},
        {"line, bulge below TOL", {{0, 0, 0.0000005}, {10, 0, 0.7}}, false, model::LINIE,
         {"x1=0", "y1=0", "x2=10", "y2=0"}},
        {"zero length", {{5, 5, 0}, {5, 5, 0}}, false, model::LINIE, {"x1=5", "y1=5", "x2=5", "y2=5"}},
        {"flat closed", {{0, 0, 0}, {3, 0, 0}, {6, 0, 0}, {9, 0, 0}}, true, model::POLILINIE,
         {"x=0", "y=0", "w=9", "h=0"}},
        {"half circle", {{0, 0, 1}, {10, 0, 0}}, false, model::POLILINIE,
         {"x=0", "y=-5", "w=10", "h=5"}},
        {"full circle of two halves", {{0, 0, 1}, {10, 0, 1}}, true, model::POLILINIE,
         {"x=0", "y=-5", "w=10", "h=10"}},
        {"square", {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}}, true, model::DREPTUNGHI,
         {"x=0", "y=0", "w=10", "h=10", "r=0"}},
        {"square from another corner, clockwise", {{10, 10, 0}, {10, 0, 0}, {0, 0, 0}, {0, 10, 0}},
         true, model::DREPTUNGHI, {"x=0", "y=0", "w=10", "h=10", "r=0"}},
        // Five thousandths off is drawn there: no rectangle, at any size.
        {"square slightly off", {{0, 0, 0}, {10, 0, 0}, {10.005, 10, 0}, {0, 10, 0}}, true,
         model::POLILINIE, {"x=0", "y=0", "w=10.005", "h=10"}},
        {"square off at rounding level", {{0, 0, 0}, {10, 0, 0}, {10.00004, 10, 0}, {0, 10, 0}},
         true, model::DREPTUNGHI, {"x=0", "y=0", "w=10", "h=10", "r=0"}},
        {"crossing order, a bow tie", {{0, 0, 0}, {10, 10, 0}, {10, 0, 0}, {0, 10, 0}}, true,
         model::POLILINIE, {"x=0", "y=0", "w=10", "h=10"}},
        {"rounded",
         {{2, 0, 0}, {8, 0, T}, {10, 2, 0}, {10, 8, T}, {8, 10, 0}, {2, 10, T}, {0, 8, 0}, {0, 2, T}},
         true, model::DREPTUNGHI, {"x=0", "y=0", "w=10", "h=10", "r=2"}},
        {"rounded clockwise",
         {{0, 2, 0}, {0, 8, -T}, {2, 10, 0}, {8, 10, -T}, {10, 8, 0}, {10, 2, -T}, {8, 0, 0}, {2, 0, -T}},
         true, model::DREPTUNGHI, {"x=0", "y=0", "w=10", "h=10", "r=2"}},
        {"arcs bent inwards",
         {{2, 0, 0}, {8, 0, -T}, {10, 2, 0}, {10, 8, -T}, {8, 10, 0}, {2, 10, -T}, {0, 8, 0}, {0, 2, -T}},
         true, model::POLILINIE, {"x=0", "y=0", "w=10", "h=10"}},
        {"three arcs of four",
         {{2, 0, 0}, {8, 0, T}, {10, 2, 0}, {10, 8, T}, {8, 10, 0}, {2, 10, T}, {0, 8, 0}, {0, 2, 0}},
         true, model::POLILINIE, {"x=0", "y=0", "w=10", "h=10"}},
        {"a corner repeated", {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}, {0, 10, 0}}, true,
         model::POLILINIE, {"x=0", "y=0", "w=10", "h=10"}},
        {"turned 45 degrees", {{5, 0, 0}, {10, 5, 0}, {5, 10, 0}, {0, 5, 0}}, true, model::POLILINIE,
         {"x=0", "y=0", "w=10", "h=10"}},
        {"Bezier anchors on a square", {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {5, 12, B}, {0, 10, 0}},
         true, model::POLILINIE, {"x=0", "y=0", "w=10", "h=11"}},
        {"triangle", {{10, 10, 0}, {20, 10, 0}, {15, 20, 0}}, true, model::POLILINIE,
         {"x=10", "y=10", "w=10", "h=10"}},
        {"four decimals", {{3.14159265, 0, 0}, {4, 1, 0}}, false, model::LINIE,
         {"x1=3.1416", "y1=0", "x2=4", "y2=1"}},
    };
    for (const Caz& c : cazuri) {
        SCOPED_TRACE(c.nume);
        const auto f = dxf_io::_din_varfuri(c.vf, c.inchisa, QStringLiteral("Strat"));
        EXPECT_EQ(f->tip, c.tip);
        EXPECT_EQ(f->nume, "");
        EXPECT_EQ(f->layer, "Strat");
        EXPECT_EQ(campuri(*f), c.campuri);
        if (c.tip == model::POLILINIE) {
            EXPECT_EQ(f->inchisa, c.inchisa);
            // One stored point per vertex, so the repeated corner stays as a fifth point.
            EXPECT_EQ(f->puncte.size(), static_cast<qsizetype>(c.vf.size()));
        }
    }
}

TEST(FormeDinVarfuri, PuncteleUneiPolilinii) {
    const auto f = dxf_io::_din_varfuri({{10, 10, 0}, {20, 10, 0}, {15, 20, 0}}, true, "0");
    // Points are stored as text relative to the box's smallest corner, here (10, 10): the vertex
    // (15, 20) becomes (5, 10).
    EXPECT_EQ(f->puncte, (PuncteText{{"0", "0", "0"}, {"10", "0", "0"}, {"5", "10", "0"}}));
    // The box is the flattened curve's; control points keep their marker
    // and may lie outside it; a bulge keeps its whole value.
    const auto b = dxf_io::_din_varfuri({{0, 0, 0}, {0, 10, B}, {10, 10, -B}, {10, 0, 0.41421356237}},
                                        false, "0");
    // Both controls stand at y=10 and both ends at 0, so the cubic peaks halfway at 3/8 * 10 + 3/8
    // * 10 = 7.5, short of its controls.
    EXPECT_NEAR(b->campuri.valoare("h").toDouble(), 7.5, 1e-4);
    ASSERT_EQ(b->puncte.size(), 4);
    EXPECT_EQ(b->puncte[1], (PunctText{"0", "10", "1000000"}));
    EXPECT_EQ(b->puncte[2], (PunctText{"10", "10", "-1000000"}));
    // Coordinates are cut to four decimals, but rounding a bulge would shift its whole arc.
    EXPECT_EQ(b->puncte[3][2], "0.41421356237");
    EXPECT_FALSE(b->inchisa);
}

// A long outline's box is measured piece by piece so that its flattening is
// never held whole: the fields are those of the whole list's box, for open
// and closed lists of lines, bulges and Bezier pieces of one and two
// controls, a bulge on the closing segment and a closed run that ends on a
// control included.
TEST(FormeDinVarfuri, CutiaUneiListeLungi) {
    Varfuri vf;
    // Five steps give nine vertices, 36000 in all. Single controls and pairs of controls both fall
    // between two anchors, so no run of controls is longer than two.
    for (int i = 0; i < 20000; ++i) {
        const double x = i * 0.01, y = std::sin(i * 0.37) * 5;
        switch (i % 5) {
        case 0:
        case 1:
            vf.push_back({x, y, i % 2 ? 0.0 : -0.7});
            break;
        case 2:
            vf.push_back({x, y + 9, B});
            break;
        default:
            vf.push_back({x, y, 0.0});
            vf.push_back({x + 0.003, y - 11, B});
            vf.push_back({x + 0.006, y + 13, -B});
            break;
        }
    }
    // This bulge belongs to the closing segment, so it counts only when the list is closed. The
    // arc back to (0, 0) then rises about 2.5 * 200.5 / 2 = 250 above its chord, far past the rest
    // of the outline, and a closed box that missed it would fail.
    vf.push_back({200.5, -3, 2.5});
    Varfuri coada = vf;
    // Here the closing piece is a curve from (200.5, -3) back to the first vertex, with this point
    // as its control.
    coada.push_back({201, 40, B});
    // The list already holds drawing coordinates, so the reference box is taken with its position
    // at zero.
    static const ValoriEvaluate origine{{"x", 0.0}, {"y", 0.0}};
    for (const auto& [lista, inchisa] :
         {std::pair{&vf, false}, std::pair{&vf, true}, std::pair{&coada, true}}) {
        SCOPED_TRACE(inchisa);
        const geometrie::FaraMemo fara_memo;
        const geometrie::Cutie c = geometrie::cutie(model::POLILINIE, origine, *lista, inchisa);
        const auto f = dxf_io::_din_varfuri(*lista, inchisa, "0");
        EXPECT_EQ(f->campuri.valoare("x"), dxf_io::_f(c[0]));
        EXPECT_EQ(f->campuri.valoare("y"), dxf_io::_f(c[1]));
        // The size is subtracted before it is formatted; the difference of two already rounded
        // corners could differ in the last decimal.
        EXPECT_EQ(f->campuri.valoare("w"), dxf_io::_f(c[2] - c[0]));
        EXPECT_EQ(f->campuri.valoare("h"), dxf_io::_f(c[3] - c[1]));
    }
}
