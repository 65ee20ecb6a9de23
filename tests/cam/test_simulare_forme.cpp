// Line and arc elements, and the cutter shapes made from tools.

#include "ajutor_simulare.h"
#include "cam/scule.h"
#include "operatii/operatii.h"

#include <gtest/gtest.h>
#include <numbers>

using namespace simulare;

namespace {

constexpr double PI = std::numbers::pi;

// Checks each axis on its own, so tol bounds the error in x and in y, not the distance between the
// points. A failure is reported inside this helper, without naming the caller's case.
void langa(Punct2 a, Punct2 b, double tol = 1e-9) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
}

// The sweep is never negative and runs in the direction of the flag: from (10, 0) to (0, 10) about
// the origin it is 270° clockwise but 90° counter-clockwise. A sweep that vanishes counts as a
// full turn, and so does one of about 1e-13 rad, as in the case that ends 1e-12 below its start.
TEST(ElementeMiscare, SweepLengthAndPointsOfArcs) {
    struct Caz {
        Punct2 a, b, c;
        bool orar;
        double unghi;
    };
    const Caz cazuri[] = {
        {{10, 0}, {0, 10}, {0, 0}, true, 1.5 * PI},
        {{10, 0}, {0, 10}, {0, 0}, false, 0.5 * PI},
        {{10, 0}, {10, 0}, {0, 0}, true, 2 * PI}, // end at the start: a whole circle
        {{10, 0}, {10, 0}, {0, 0}, false, 2 * PI},
        {{-10, 0}, {-10, -1e-12}, {0, 0}, false, 2 * PI}, // the start angle is π: no wrap error
        {{0, 5}, {0, -5}, {0, 0}, true, PI},
    };
    for (const Caz& c : cazuri) {
        // The constructor takes start, end, centre and the clockwise flag, in that order; swapping
        // end and centre would still compile.
        const _Arc a(c.a, c.b, c.c, c.orar);
        EXPECT_NEAR(a.unghi, c.unghi, 1e-12);
        EXPECT_DOUBLE_EQ(a.lungime(), a.raza * a.unghi);
        langa(a.punct(0), c.a);
        if (c.unghi < 2 * PI) langa(a.punct(a.lungime()), c.b);
    }
    // an end off its circle: the last point lies on the circle towards that end
    const _Arc off({10, 0}, {0, 12}, {0, 0}, false);
    // The radius comes from the start point, so the end at distance 12 gives only a direction,
    // here 90°.
    EXPECT_DOUBLE_EQ(off.raza, 10.0);
    langa(off.punct(off.lungime()), {0, 10});
    // a zero radius never divides by zero
    const _Arc nul({1, 1}, {2, 2}, {1, 1}, true);
    // The distance 5 lies beyond an arc of length zero, and the answer is still the centre, not
    // the given end (2, 2).
    langa(nul.punct(5), {1, 1});
    EXPECT_EQ(_Arc::tip, 'A');
}

TEST(ElementeMiscare, PointsOfLines) {
    const _Linie l({0, 0}, {10, 0});
    EXPECT_DOUBLE_EQ(l.lungime(), 10.0);
    langa(l.punct(2.5), {2.5, 0});
    langa(l.punct(0), {0, 0});
    langa(l.punct(15), {15, 0}); // extrapolated
    // With both ends equal the line has no direction, so any distance, even a negative one, must
    // give that same point and not a NaN.
    const _Linie p({5, 5}, {5, 5});
    for (double d : {0.0, 1.0, -3.0})
        langa(p.punct(d), {5, 5});
    // A default Element answers 'L' just as a line does, yet punct() below finds no point on it,
    // so the letter alone does not promise one.
    EXPECT_EQ(tip_element(Element{}), 'L');
    EXPECT_EQ(tip_element(Element{_Arc({1, 0}, {0, 1}, {0, 0}, false)}), 'A');
    EXPECT_FALSE(punct(Element{}, 1.0));
}

// Takes a diameter, whereas forma() below takes a radius. The fixed number 4 is what puts "T4" in
// the name that FromTools expects.
scule::Scula scula(const char* tip, double d, double unghi = 90.0) {
    scule::Scula s;
    s.tip = QString::fromLatin1(tip);
    s.diametru = d;
    s.unghi = unghi;
    s.numar = 4;
    return s;
}

// Fills the fields directly instead of going through din_scula(), so a test can build shapes which
// that conversion would change, such as a "forma" with no profile.
Forma forma(const char* tip, double raza, double unghi = 90.0,
            std::vector<std::pair<double, double>> profil = {}) {
    Forma f;
    f.tip = QString::fromLatin1(tip);
    f.raza = raza;
    f.unghi = unghi;
    f.profil = std::move(profil);
    return f;
}

TEST(FormaTaietor, HeightsOfEveryKind) {
    const std::vector<std::pair<double, double>> trepte{{0, 0}, {3, 0}, {9, 6}, {9, 12}};
    struct Caz {
        Forma f;
        double taiere;
        std::vector<std::pair<double, double>> ridicari; // (distance, height)
    };
    // For "v" unghi is the full angle: 60° at radius 3 gives 3 / tan 30° = 5.196, and the rise
    // goes on past the radius. An angle of 0 yields a finite slope of 1e6. The ball stays at its
    // radius beyond its edge, and the drill climbs about 0.6 per mm while its cutting height is 0.
    // An unknown kind behaves as a flat end mill.
    const Caz cazuri[] = {
        {forma("v", 3, 90), 3.0, {{0, 0}, {1.5, 1.5}, {4, 4}}},
        {forma("v", 3, 60), 5.196152422706632, {{3, 5.196152422706632}}},
        {forma("v", 3, 0), 3e6, {{1, 1e6}}},
        {forma("sferica", 3), 3.0, {{0, 0}, {3, 3}, {5, 3}, {1.5, 3 - std::sqrt(6.75)}}},
        {forma("burghiu", 3), 0.0, {{2, 1.2017212380551208}, {10, 6.008606190275604}}},
        {forma("cilindrica", 3), 0.0, {{0, 0}, {2, 0}, {7, 0}}},
        {forma("altceva", 3), 0.0, {{2, 0}}},
        {forma("forma", 9, 90, trepte), 12.0, {{1, 0}, {3, 0}, {6, 3}, {9, 12}, {10, 12}, {-1, 0}}},
        // a flank at the start: the last point of those sharing the radius
        {forma("forma", 4, 90, {{0, 0}, {0, 2}, {4, 6}}), 6.0, {{0, 2}, {2, 4}}},
    };
    for (const Caz& c : cazuri) {
        EXPECT_NEAR(c.f.inaltime_taiere(), c.taiere, 1e-9) << c.f.tip.toStdString();
        // The outputs are sized beforehand because the span overloads write into storage that the
        // caller provides.
        std::vector<double> e, h(c.ridicari.size());
        std::vector<float> ef, hf(c.ridicari.size());
        for (const auto& [d, z] : c.ridicari) {
            EXPECT_NEAR(c.f.ridicare(d), z, 1e-9) << c.f.tip.toStdString() << " at " << d;
            e.push_back(d);
            ef.push_back(static_cast<float>(d));
        }
        // over arrays, in doubles and in float32, the same heights
        c.f.ridicare(std::span<const double>(e), std::span<double>(h));
        c.f.ridicare(std::span<const float>(ef), std::span<float>(hf));
        for (size_t k = 0; k < e.size(); ++k) {
            EXPECT_DOUBLE_EQ(h[k], c.f.ridicare(e[k]));
            // The tolerance grows with the height because a float keeps only about seven digits:
            // at 1e6 it allows 10, while below 1 it stays at 1e-5.
            EXPECT_NEAR(hf[k], h[k], 1e-5 * std::max(1.0, std::fabs(h[k])));
        }
    }
}

// Several segments can pass over one distance. At 3.5 the first gives 2, the neck 5.5 and the last
// about 6.67, and the first in profile order wins. The height therefore jumps from 4 at 5.0 to
// 9.33 at 5.5.
TEST(FormaTaietor, UndercutProfilesTakeTheFirstSegmentThatReachesTheDistance) {
    // radii 2 → 5 → 3 → 6: a neck between h 4 and h 6
    const Forma f = forma("forma", 6, 90, {{2, 0}, {5, 4}, {3, 6}, {6, 10}});
    EXPECT_DOUBLE_EQ(f.ridicare(1.0), 0.0); // below every radius
    EXPECT_DOUBLE_EQ(f.ridicare(3.5), 2.0); // on the first segment, not the neck
    EXPECT_DOUBLE_EQ(f.ridicare(5.0), 4.0);
    EXPECT_DOUBLE_EQ(f.ridicare(5.5), 6.0 + 2.5 / 3.0 * 4.0); // only the last segment reaches 5.5
    EXPECT_DOUBLE_EQ(f.ridicare(7.0), 10.0);                  // beyond every radius
}

TEST(FormaTaietor, AFormShapeWithoutProfileIsRefused) {
    const Forma f = forma("forma", 3);
    EXPECT_THROW((void)f.inaltime_taiere(), operatii::EroareArgument);
    EXPECT_THROW((void)f.ridicare(1.0), operatii::EroareArgument);
    std::vector<float> e{1.0f}, h{0.0f};
    EXPECT_THROW(f.ridicare(std::span<const float>(e), std::span<float>(h)),
                 operatii::EroareArgument);
}

TEST(FormaTaietor, FromTools) {
    const scule::Scula v = scula("v", 6, 60);
    const Forma fv = Forma::din_scula(v);
    EXPECT_EQ(fv.tip.toStdString(), "v");
    EXPECT_EQ(fv.raza, 3.0);
    EXPECT_EQ(fv.unghi, 60.0);
    EXPECT_TRUE(fv.profil.empty());
    EXPECT_EQ(fv.nume.toStdString(), v.descriere().simplified().toStdString());
    // The literal pins the wording itself; the comparison above would still pass if descriere()
    // changed.
    EXPECT_EQ(fv.nume.toStdString(), "T4 V-bit 6 mm 60°");

    for (const char* tip : {"cilindrica", "sferica", "burghiu"}) {
        const Forma f = Forma::din_scula(scula(tip, 8));
        EXPECT_EQ(f.tip.toStdString(), tip);
        EXPECT_EQ(f.raza, 4.0);
        EXPECT_TRUE(f.profil.empty());
    }
    // a form tool keeps its profile from two points on; below that it is a flat end mill
    scule::Scula s = scula("forma", 12);
    s.profil = {{0, 0}, {6, 6}};
    const Forma ff = Forma::din_scula(s);
    EXPECT_EQ(ff.tip.toStdString(), "forma");
    EXPECT_EQ(ff.profil, s.profil);
    EXPECT_EQ(ff.inaltime_taiere(), 6.0);
    // The tool keeps its kind "forma" throughout, so the fallback depends on the number of points
    // alone. It also spares such tools the exception that a form shape without a profile throws.
    for (std::vector<std::pair<double, double>> p :
         {std::vector<std::pair<double, double>>{}, {{3, 2}}}) {
        s.profil = p;
        const Forma f = Forma::din_scula(s);
        EXPECT_EQ(f.tip.toStdString(), "cilindrica");
        EXPECT_EQ(f.raza, 6.0);
        EXPECT_TRUE(f.profil.empty());
        EXPECT_EQ(f.nume.toStdString(), s.descriere().simplified().toStdString());
        EXPECT_FALSE(f.nume.contains(QStringLiteral("  ")));
    }
}

// raza is half the width, hence 3.0 for six millimetres.
TEST(FormaTaietor, DefaultsAreASixMillimetreFlatEndMill) {
    const Forma f;
    EXPECT_EQ(f.tip.toStdString(), "cilindrica");
    EXPECT_EQ(f.raza, 3.0);
    EXPECT_EQ(f.unghi, 90.0);
    EXPECT_EQ(f.inaltime_taiere(), 0.0);
}

} // namespace
