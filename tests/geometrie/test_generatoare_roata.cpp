#include "formule/formule.h"
#include "geometrie/generatoare.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace generatoare;

namespace {

constexpr double PI = std::numbers::pi;
constexpr double TOL = 5e-6;

double raza(const Punct3& p) {
    return std::hypot(p.x, p.y);
}
double unghi(const Punct3& p) {
    return std::atan2(p.y, p.x);
}

// The involute of the base circle: at radius r its polar angle has advanced
// by u - atan(u) from the point where it leaves the base circle.
double evolventa(double rb, double r) {
    const double u = std::sqrt(std::max(0.0, (r / rb) * (r / rb) - 1));
    return u - std::atan(u);
}

struct Roata {
    int z;
    double m, ap;
};

} // namespace

TEST(Roata, ValoriCunoscuteRoataImplicita) {
    const auto c = _roata(20, 2, 20, 10, 0);
    ASSERT_EQ(c.puncte.size(), 400u);
    const auto& p = c.puncte;
    EXPECT_NEAR(p[0].x, 17.42365, TOL);
    EXPECT_NEAR(p[0].y, -1.63289, TOL);
    EXPECT_NEAR(p[1].x, 18.71186, TOL);
    EXPECT_NEAR(p[1].y, -1.75362, TOL);
    EXPECT_NEAR(p[2].x, 19.11601, TOL);
    EXPECT_NEAR(p[2].y, -1.73543, TOL);
    EXPECT_NEAR(p[9].x, 21.98903, TOL);
    EXPECT_NEAR(p[9].y, -0.69476, TOL);
    EXPECT_NEAR(p[9].b, 0.015794, 1e-6);
    EXPECT_NEAR(p[10].x, 21.98903, TOL);
    EXPECT_NEAR(p[10].y, 0.69476, TOL);
    EXPECT_NEAR(p[19].x, 17.42365, TOL);
    EXPECT_NEAR(p[19].y, 1.63289, TOL);
    EXPECT_NEAR(p[19].b, 0.031828, 1e-6);
    EXPECT_NEAR(p[20].x, 17.07547, TOL);
    EXPECT_NEAR(p[20].y, 3.83123, TOL);
    ASSERT_EQ(c.inele.size(), 1u);
    ASSERT_EQ(c.inele[0].size(), 2u);
    EXPECT_EQ(c.inele[0][0], (Punct3{5, 0, 1}));
    EXPECT_EQ(c.inele[0][1], (Punct3{-5, 0, 1}));
}

TEST(Roata, ValoriCunoscuteFaraPiciorRadial) {
    const auto c = varfuri("roata", {{"z", 50}, {"m", 1}, {"ap", 20}, {"gaura", 0}});
    ASSERT_EQ(c.puncte.size(), 900u);
    EXPECT_TRUE(c.inele.empty());
    const auto& p = c.puncte;
    EXPECT_NEAR(p[0].x, 23.72570, TOL);
    EXPECT_NEAR(p[0].y, -1.07414, TOL);
    EXPECT_NEAR(p[8].x, 25.99711, TOL);
    EXPECT_NEAR(p[8].y, -0.38770, TOL);
    EXPECT_NEAR(p[8].b, 0.007456, 1e-6);
    EXPECT_NEAR(p[9].x, 25.99711, TOL);
    EXPECT_NEAR(p[9].y, 0.38770, TOL);
    EXPECT_NEAR(p[17].x, 23.72570, TOL);
    EXPECT_NEAR(p[17].y, 1.07414, TOL);
    EXPECT_NEAR(p[17].b, 0.008795, 1e-6);
    EXPECT_NEAR(p[18].x, 23.67324, TOL);
    EXPECT_NEAR(p[18].y, 1.90794, TOL);
}

// Standard proportions and the involute itself, checked from the textbook
// equations rather than from the generator's own formulas.
TEST(Roata, GeometrieEvolventica) {
    for (const Roata g : {Roata{20, 2, 20}, Roata{50, 1, 20}, Roata{6, 3, 30}, Roata{13, 1.5, 14.5},
                          Roata{41, 1, 20}, Roata{42, 1, 20}, Roata{120, 0.5, 25}}) {
        SCOPED_TRACE(testing::Message() << "z " << g.z << " ap " << g.ap);
        const auto c = _roata(g.z, g.m, g.ap, 0, 0);
        const double alfa = g.ap * PI / 180;
        const double rp = g.m * g.z / 2, rb = rp * std::cos(alfa);
        const double ra = rp + g.m, rf = rp - 1.25 * g.m;
        const bool picior = rf < rb;
        const size_t pe_dinte = picior ? 20 : 18;
        ASSERT_EQ(c.puncte.size(), pe_dinte * g.z);
        const size_t f = picior ? 1 : 0; // first flank point of a tooth
        const auto& p = c.puncte;

        // Flank radii: from max(rb, rf) to the tip in eight equal steps.
        EXPECT_NEAR(raza(p[f]), std::max(rb, rf), 1e-9);
        EXPECT_NEAR(raza(p[f + 8]), ra, 1e-9);
        EXPECT_NEAR(raza(p[f + 1]) - raza(p[f]), (ra - std::max(rb, rf)) / 8, 1e-9);
        if (picior) {
            EXPECT_NEAR(raza(p[0]), rf, 1e-9);
            EXPECT_NEAR(unghi(p[0]), unghi(p[1]), 1e-12); // radial foot
        }

        // Each flank follows the involute: the polar angle between two samples
        // matches the involute's advance between their radii.
        for (size_t k = 1; k <= 8; ++k) {
            const double d1 = unghi(p[f + k]) - unghi(p[f + k - 1]);
            EXPECT_NEAR(d1, evolventa(rb, raza(p[f + k])) - evolventa(rb, raza(p[f + k - 1])),
                        1e-9);
            const size_t j = f + 9 + (8 - k); // mirror flank runs back down
            EXPECT_NEAR(unghi(p[j]), -unghi(p[f + k]), 1e-9);
        }

        // Tooth thickness at the pitch circle is half the angular pitch.
        const double st = unghi(p[f]) - evolventa(rb, raza(p[f])) + evolventa(rb, rp);
        const double dr = unghi(p[f + 17]) + evolventa(rb, raza(p[f + 17])) - evolventa(rb, rp);
        EXPECT_NEAR(rp * (dr - st), PI * g.m / 2, 1e-9);

        // Tip arc: centred, radius ra, from one flank to the other counter-clockwise.
        EXPECT_NEAR(p[f + 8].b, std::tan((unghi(p[f + 9]) - unghi(p[f + 8])) / 4), 1e-12);
        // Root arc reaches the next tooth along the root circle.
        const auto& ultim = p[pe_dinte - 1];
        const double spre = unghi(p[pe_dinte]) - unghi(ultim);
        EXPECT_NEAR(ultim.b, std::tan(spre / 4), 1e-12);
        EXPECT_NEAR(raza(ultim), rf, 1e-9);
        EXPECT_NEAR(raza(p[pe_dinte]), rf, 1e-9);

        // Angular pitch: every tooth is tooth 0 turned by 360/z.
        const double pas = 2 * PI / g.z;
        for (size_t i : {size_t(1), size_t(g.z - 1)})
            for (size_t k = 0; k < pe_dinte; ++k) {
                const auto& a = p[k];
                const auto& b = p[i * pe_dinte + k];
                const double t = pas * static_cast<double>(i);
                EXPECT_NEAR(b.x, a.x * std::cos(t) - a.y * std::sin(t), 1e-9);
                EXPECT_NEAR(b.y, a.x * std::sin(t) + a.y * std::cos(t), 1e-9);
                EXPECT_DOUBLE_EQ(b.b, a.b);
            }
    }
}

TEST(Roata, LimiteleParametrilor) {
    // Counts round half to even before the check; the pressure angle ends are allowed.
    EXPECT_EQ(varfuri("roata", {{"z", 5.5}, {"m", 2}}).puncte.size(), 120u);
    EXPECT_NO_THROW(_roata(20, 2, 10, 0, 0));
    EXPECT_NO_THROW(_roata(20, 2, 30, 0, 0));
    EXPECT_NO_THROW(_roata(414, 2, 20, 0, 0));
    EXPECT_NO_THROW(_roata(414, 50, 20, 0, 0));
    EXPECT_NO_THROW(_roata(199, 2, 30, 0, 0));
    EXPECT_THROW(_roata(200, 0.1, 30, 0, 0), formule::EroareFormula);

    const auto g = _roata(20, 2, 20, 33.24, 0);
    ASSERT_EQ(g.inele.size(), 1u);
    EXPECT_DOUBLE_EQ(g.inele[0][0].x, 16.62);
    EXPECT_TRUE(_roata(20, 2, 20, 1e-9, 0).inele.empty());
    // Missing pressure angle and hole take 20 degrees and no hole.
    const auto imp = varfuri("roata", {{"z", 20}, {"m", 2}});
    EXPECT_TRUE(imp.inele.empty());
    EXPECT_EQ(imp.puncte, _roata(20, 2, 20, 0, 0).puncte);
}

TEST(Roata, RotatiaIntoarceDintiiNuSiGaura) {
    const auto a = _roata(20, 2, 20, 10, 0);
    const auto b = _roata(20, 2, 20, 10, 9);
    ASSERT_EQ(a.puncte.size(), b.puncte.size());
    const double t = 9 * PI / 180;
    for (size_t i = 0; i < a.puncte.size(); ++i) {
        EXPECT_NEAR(b.puncte[i].x, a.puncte[i].x * std::cos(t) - a.puncte[i].y * std::sin(t), 1e-9);
        EXPECT_NEAR(b.puncte[i].y, a.puncte[i].x * std::sin(t) + a.puncte[i].y * std::cos(t), 1e-9);
    }
    EXPECT_EQ(a.inele, b.inele);
}
