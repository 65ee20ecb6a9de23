// The V-bit's cone judged from outside the engine: on seeded random stars,
// every centre-line point's cone at its depth stays inside the outline, and
// where no flat bottom is left the cones together cover the region. The
// outline's distances come from Boost.Geometry on the star's own vertices.

#include "ajutor_cam.h"

#include "cam/gravura_v.h"

#include <boost/geometry/index/rtree.hpp>
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <sstream>

using namespace cam_test;

namespace {

namespace bgi = boost::geometry::index;
using SegB = bg::model::segment<PunctB>;
using CutieB = bg::model::box<PunctB>;

// The same numbers on every platform: only the engine's raw output is used.
struct Zaruri {
    std::mt19937 g;
    explicit Zaruri(uint32_t seed) : g(seed) {}
    double u(double a, double b) { return a + (b - a) * (static_cast<double>(g()) / 4294967296.0); }
};

// 20 vertices at jittered angles about the origin, tips and valleys by turns:
// star-shaped about the centre, so never self-crossing.
std::vector<Punct2> stea(Zaruri& z) {
    std::vector<Punct2> v;
    const double varf = z.u(25, 55);
    for (int k = 0; k < 20; ++k) {
        const double a = (k + z.u(-0.3, 0.3)) * 2 * PI / 20;
        const double r = k % 2 == 0 ? z.u(0.6, 1.0) * varf : z.u(0.15, 0.75) * varf;
        v.push_back({r * std::cos(a), r * std::sin(a)});
    }
    return v;
}

struct Contur {
    std::vector<SegB> laturi;
    PoligonB poligon;
    explicit Contur(const std::vector<Punct2>& v) {
        for (std::size_t k = 0; k < v.size(); ++k) {
            laturi.push_back({pb(v[k]), pb(v[(k + 1) % v.size()])});
            poligon.outer().push_back(pb(v[k]));
        }
        poligon.outer().push_back(pb(v.front()));
        bg::correct(poligon);
    }
    double dist(const PunctB& p) const {
        double d = std::numeric_limits<double>::infinity();
        for (const SegB& s : laturi)
            d = std::min(d, bg::distance(p, s));
        return d;
    }
};

// A point of a centre line and the radius of its cone at the surface.
struct Con {
    PunctB p;
    double r;
};

struct Caz {
    uint32_t seed;
    double unghi, rc;
    std::string text() const {
        std::ostringstream o;
        o << "seed " << seed << ", angle " << unghi << ", reach " << rc;
        return o.str();
    }
};

// The worst overshoot of a cone past the outline along the lines, and the
// cones sampled every 0.05 mm. Depths above the surface or below the reach,
// and points outside the region, are failures of their own.
double cel_mai_rau(const gravura_v::Linii& linii, const Contur& c, double tan_a, double rc,
                   std::vector<Con>& conuri, const Caz& caz) {
    double rau = -std::numeric_limits<double>::infinity();
    for (const gravura_v::Lant& l : linii)
        for (std::size_t k = 0; k + 1 < l.size(); ++k) {
            const auto& a = l[k];
            const auto& b = l[k + 1];
            const double lung = std::hypot(b[0] - a[0], b[1] - a[1]);
            const int n = std::max(1, static_cast<int>(std::ceil(lung / 0.05)));
            for (int i = 0; i <= n; ++i) {
                const double t = static_cast<double>(i) / n;
                const PunctB p{a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t};
                const double z = a[2] + (b[2] - a[2]) * t;
                EXPECT_LE(z, 1e-12) << caz.text();
                EXPECT_GE(-z * tan_a, -1e-12) << caz.text();
                EXPECT_LE(-z * tan_a, rc + 1e-9) << caz.text();
                const double r = -z * tan_a;
                const double d = c.dist(p);
                // A line may end on an outline corner, give or take a rounding.
                if (d > 1e-9 && !bg::within(p, c.poligon)) {
                    ADD_FAILURE() << caz.text() << ": (" << p.x() << ", " << p.y()
                                  << ") lies outside the region";
                }
                rau = std::max(rau, r - d);
                conuri.push_back({p, r});
            }
        }
    return rau;
}

// The area of the region at least 0.05 mm inside the outline that no cone
// covers, on a grid, and the largest distance from the outline seen there.
std::pair<double, double> neacoperit_de_conuri(const std::vector<Con>& conuri, const Contur& c,
                                               double pas) {
    std::vector<std::pair<CutieB, std::size_t>> cutii;
    cutii.reserve(conuri.size());
    for (std::size_t i = 0; i < conuri.size(); ++i) {
        const Con& k = conuri[i];
        cutii.push_back(
            {CutieB{{k.p.x() - k.r, k.p.y() - k.r}, {k.p.x() + k.r, k.p.y() + k.r}}, i});
    }
    const bgi::rtree<std::pair<CutieB, std::size_t>, bgi::quadratic<16>> arbore(cutii);
    CutieB box;
    bg::envelope(c.poligon, box);
    double lipsa = 0, d_max = 0;
    for (double x = box.min_corner().x() + pas / 2; x < box.max_corner().x(); x += pas)
        for (double y = box.min_corner().y() + pas / 2; y < box.max_corner().y(); y += pas) {
            const PunctB q{x, y};
            if (!bg::within(q, c.poligon)) continue;
            const double d = c.dist(q);
            d_max = std::max(d_max, d);
            if (d < 0.05) continue;
            bool acoperit = false;
            for (auto it = arbore.qbegin(bgi::intersects(q)); it != arbore.qend() && !acoperit;
                 ++it)
                acoperit = bg::distance(q, conuri[it->second].p) <= conuri[it->second].r + 0.01;
            if (!acoperit) lipsa += pas * pas;
        }
    return {lipsa, d_max};
}

class ConulV : public ::testing::TestWithParam<int> {};

// Each shard judges 50 stars at both reaches: 600 regions over the shards.
TEST_P(ConulV, NeverPastTheOutlineAndCoversWhereNoFlatBottomIsLeft) {
    int acoperite = 0;
    for (int i = 0; i < 50; ++i) {
        const uint32_t seed = static_cast<uint32_t>(GetParam() * 50 + i + 1);
        Zaruri z(seed);
        const std::vector<Punct2> v = stea(z);
        const Contur c(v);
        trasee::Inel inel(v.begin(), v.end());
        inel.push_back(v.front());
        const trasee::Arie arie = regiune(inel);
        const double unghi = z.u(30, 150);
        const double tan_a = gravura_v::tan_jumatate(unghi);
        for (double rc : {10.0, 40.0}) {
            const Caz caz{seed, unghi, rc};
            const gravura_v::Linii linii = gravura_v::_axe(arie, tan_a, rc, gravura_v::PAS_AXA);
            ASSERT_FALSE(linii.empty()) << caz.text();
            std::vector<Con> conuri;
            // The simplification may move a point 0.01 mm in 3D, which the
            // slope turns into up to 0.01·√(1 + tan²) of cone radius.
            const double tol = 0.01 * std::sqrt(1 + tan_a * tan_a) + 0.01;
            const double rau = cel_mai_rau(linii, c, tan_a, rc, conuri, caz);
            EXPECT_LE(rau, tol) << caz.text() << ": the cone reaches " << rau
                                << " mm past the outline";
            const double pas = 0.4;
            const auto [lipsa, d_max] = neacoperit_de_conuri(conuri, c, pas);
            // No flat bottom: no point of the region is as far as the reach.
            if (d_max + pas < rc) {
                ++acoperite;
                EXPECT_EQ(lipsa, 0.0) << caz.text() << ": " << lipsa << " mm² the cones leave";
            }
        }
    }
    // Both halves of the judge are at work in every shard (about 60 of its
    // 100 regions keep no flat bottom).
    EXPECT_GT(acoperite, 30);
}

INSTANTIATE_TEST_SUITE_P(Stele, ConulV, ::testing::Range(0, 6));

} // namespace
