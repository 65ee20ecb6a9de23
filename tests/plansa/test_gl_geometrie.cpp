// The renderer's vertex arrays, made without GL: outline segments and the
// triangles of the even-odd fill.

#include "plansa/plansa_gl.h"

#include <gtest/gtest.h>

using geometrie::Contur;
using plansa_gl::linii;
using plansa_gl::triunghiuri;

namespace {

double arie(const plansa_gl::Tablou& t) {
    double a = 0;
    for (Eigen::Index i = 0; i + 2 < t.rows(); i += 3)
        a += std::abs((t(i + 1, 0) - t(i, 0)) * (t(i + 2, 1) - t(i, 1)) -
                      (t(i + 2, 0) - t(i, 0)) * (t(i + 1, 1) - t(i, 1))) /
             2;
    return a;
}

// True when the point lies in some triangle of `t`.
bool acoperit(const plansa_gl::Tablou& t, double x, double y) {
    for (Eigen::Index i = 0; i + 2 < t.rows(); i += 3) {
        double s[3];
        for (int k = 0; k < 3; ++k) {
            const auto a = t.row(i + k), b = t.row(i + (k + 1) % 3);
            s[k] = (b(0) - a(0)) * (y - a(1)) - (b(1) - a(1)) * (x - a(0));
        }
        if ((s[0] >= 0 && s[1] >= 0 && s[2] >= 0) || (s[0] <= 0 && s[1] <= 0 && s[2] <= 0))
            return true;
    }
    return false;
}

Contur patrat(double x, double y, double l) {
    return {{{x, y}, {x + l, y}, {x + l, y + l}, {x, y + l}, {x, y}}, true};
}

} // namespace

TEST(LiniiGL, RanduriPeContur) {
    const Contur inchis3{{{0, 0}, {1, 0}, {0, 1}}, true};
    const Contur deschis3{{{0, 0}, {1, 0}, {0, 1}}, false};
    const Contur unul{{{5, 5}}, true};
    const Contur doua_inchis{{{0, 0}, {2, 0}}, true};
    const std::pair<std::vector<Contur>, Eigen::Index> cazuri[] = {
        {{inchis3}, 6}, {{deschis3}, 4},    {{unul}, 0},
        {{}, 0},        {{doua_inchis}, 4}, {{inchis3, unul, deschis3}, 10},
    };
    for (const auto& [c, randuri] : cazuri) {
        const plansa_gl::Tablou t = linii(c);
        EXPECT_EQ(t.rows(), randuri);
        EXPECT_EQ(t.cols(), 2);
    }
    // Start, end, start, end...; the closing piece runs from the last point back.
    const plansa_gl::Tablou t = linii({inchis3});
    plansa_gl::Tablou asteptat(6, 2);
    asteptat << 0, 0, 1, 0, 1, 0, 0, 1, 0, 1, 0, 0;
    EXPECT_TRUE((t == asteptat).all());
}

TEST(TriunghiuriGL, UmplereaParImpar) {
    // A square with a square hole: only the ring between them.
    const plansa_gl::Tablou g = triunghiuri({patrat(0, 0, 10), patrat(3, 3, 4)});
    EXPECT_EQ(g.rows() % 3, 0);
    EXPECT_NEAR(arie(g), 100 - 16, 1e-9);
    EXPECT_TRUE(acoperit(g, 1, 1));
    EXPECT_FALSE(acoperit(g, 5, 5));

    // Two overlapping squares: the overlap is not covered.
    const plansa_gl::Tablou s = triunghiuri({patrat(0, 0, 10), patrat(5, 5, 10)});
    EXPECT_NEAR(arie(s), 200 - 2 * 25, 1e-9);
    EXPECT_FALSE(acoperit(s, 7.5, 7.5));
    EXPECT_TRUE(acoperit(s, 2, 2));

    // Open contours and closed ones of two points add nothing.
    EXPECT_EQ(triunghiuri({{{{0, 0}, {10, 0}, {10, 10}}, false}, {{{0, 0}, {5, 5}}, true}}).rows(),
              0);
    EXPECT_EQ(triunghiuri({}).rows(), 0);
    // Three points that are only two.
    EXPECT_EQ(triunghiuri({{{{0, 0}, {5, 5}, {0, 0}}, true}}).rows(), 0);

    // A figure eight is repaired into its two lobes, both covered.
    const plansa_gl::Tablou opt = triunghiuri({{{{0, 0}, {10, 10}, {10, 0}, {0, 10}}, true}});
    EXPECT_NEAR(arie(opt), 50, 1e-9);
    EXPECT_TRUE(acoperit(opt, 1, 5));
    EXPECT_TRUE(acoperit(opt, 9, 5));
    EXPECT_FALSE(acoperit(opt, 5, 1));
}
