// The engine on two threads at once gives the serial results: no shared
// state, one GEOS context per thread.

#include "ajutor_cam.h"

#include "cam/offset_exact.h"

#include <gtest/gtest.h>

#include <thread>

using namespace cam_test;

namespace {

// Gathers what one run of lucreaza produces, from orders and rings to finished moves, so that
// la_fel can compare two runs member by member.
struct Rezultat {
    trasee::Indici ordine_mici, ordine_material;
    std::vector<trasee::Inel> inele_afara, inele_inauntru;
    std::vector<Punct2> exact;
    trasee::Miscari profil, buzunar;
};

// Keeps its working data in locals and returns a value, so two calls can overlap. dx shifts the
// input along X, giving the two threads different coordinates to work on.
Rezultat lucreaza(double dx) {
    trasee::Piese l;
    std::vector<trasee::Arie> arii;
    for (int i = 0; i < 12; ++i)
        for (int j = 0; j < 8; ++j) {
            // Sides run from 4 to 9 on a pitch of 15: i = 1, j = 1 gives 4 + 10 % 6 = 8. The
            // smallest gap is 6, under 2 * 3.2, so some outward rings merge while others stay
            // single.
            const double x = dx + i * 15, y = j * 15, a = 4 + (i * 7 + j * 3) % 6;
            l.push_back(dreptunghi(x, y, x + a, y + a));
            arii.push_back(regiune(l.back()));
        }
    Rezultat r;
    r.ordine_mici = trasee::ordoneaza(l, {0, 0}, std::nullopt, trasee::Ordine("mici"));
    r.ordine_material = trasee::ordoneaza(l, {0, 0}, std::nullopt, trasee::Ordine("mici_material"));
    const trasee::Arie u = trasee::unire(arii);
    r.inele_afara = trasee::inele(trasee::umfla(u, 3.2), true);
    r.inele_inauntru = trasee::inele(trasee::umfla(u, -1.1), false);
    const auto sursa = trasee::segmente(dreptunghi_rotunjit(dx, 0, 50, 30, 4), true);
    const offset_exact::Primitive prim(*sursa);
    const trasee::Arie a = regiune(trasee::puncte_dese(*sursa, true));
    for (const auto& inel : trasee::inele(trasee::umfla(a, 2.5), true))
        if (const auto e = offset_exact::inel_exact(inel, prim, 2.5))
            for (const trasee::Seg& x : *e)
                r.exact.push_back(x.p0);
    trasee::Traseu p(10), b(10);
    trasee::profil(p, u, 3, "exterior", {-2, -4}, 10, 100, 500, true,
                   trasee::colturi({{dx, 0, 0}, {dx + 4, 0, 0}, {dx + 4, 4, 0}, {dx, 4, 0}}, true),
                   0.2, &prim, trasee::Ordine("mici_material"));
    trasee::buzunar(b, a, 2, 1.5, {-1, -2}, 8, 100, 500, "zigzag", 30);
    r.profil = p.m;
    r.buzunar = b.m;
    return r;
}

// Compares without a tolerance: a threaded run has to repeat the serial numbers exactly.
void la_fel(const Rezultat& a, const Rezultat& b) {
    EXPECT_EQ(a.ordine_mici, b.ordine_mici);
    EXPECT_EQ(a.ordine_material, b.ordine_material);
    EXPECT_EQ(a.inele_afara, b.inele_afara);
    EXPECT_EQ(a.inele_inauntru, b.inele_inauntru);
    EXPECT_EQ(a.exact, b.exact);
    EXPECT_EQ(a.profil, b.profil);
    EXPECT_EQ(a.buzunar, b.buzunar);
}

TEST(Fire, DouaFireCaSerial) {
    const Rezultat s1 = lucreaza(0), s2 = lucreaza(3);
    Rezultat p1, p2;
    // Each thread writes its own result, and both joins must come before la_fel reads them.
    std::thread a([&] { p1 = lucreaza(0); });
    std::thread b([&] { p2 = lucreaza(3); });
    a.join();
    b.join();
    la_fel(p1, s1);
    la_fel(p2, s2);
    // Two empty results would also compare equal, so these checks prove that the runs produced
    // something. The 8 points are the starts of four sides and four corner arcs.
    EXPECT_FALSE(s1.inele_afara.empty());
    EXPECT_EQ(s1.exact.size(), 8u);
    EXPECT_FALSE(s1.profil.empty());
    EXPECT_FALSE(s1.buzunar.empty());
}

} // namespace
