// Ellipses and splines as Bezier runs, and the flattening fallback.

#include "ajutor.h"

using namespace ajutor;
using dxf_io::Bucata;
using geometrie::Varfuri;

namespace {

constexpr double B = geometrie::BEZ;

QByteArray spline(int grad, const std::vector<double>& noduri,
                  const std::vector<std::pair<double, double>>& control,
                  const std::vector<double>& ponderi = {}, int flag = 8) {
    QByteArray b = "0\nSPLINE\n8\nS\n70\n" + QByteArray::number(flag) + "\n71\n" +
                   QByteArray::number(grad) + "\n72\n" + QByteArray::number(noduri.size()) +
                   "\n73\n2000000000\n";
    for (double k : noduri)
        b += "40\n" + QByteArray::number(k, 'g', 17) + "\n";
    for (double w : ponderi)
        b += "41\n" + QByteArray::number(w, 'g', 17) + "\n";
    for (const auto& [x, y] : control)
        b += "10\n" + QByteArray::number(x, 'g', 17) + "\n20\n" + QByteArray::number(y, 'g', 17) +
             "\n30\n0\n";
    return b;
}

std::vector<Varfuri> runde(const Citit& c) {
    std::vector<Varfuri> r;
    for (const auto& e : c.elemente)
        if (const auto* b = std::get_if<Bucata>(&e)) r.push_back(b->vf);
    return r;
}

// Anchor, then per piece `k` controls and an anchor.
bool forma_rundei(const Varfuri& v, int k) {
    if (v.empty() || geometrie::e_control(v.front().b)) return false;
    for (size_t i = 1; i < v.size(); ++i) {
        const bool control = (i % static_cast<size_t>(k + 1)) != 0;
        if (geometrie::e_control(v[i].b) != control) return false;
    }
    return (v.size() - 1) % static_cast<size_t>(k + 1) == 0;
}

} // namespace

TEST(Curbe, Elipse) {
    const Citit c = elemente(fisier(
        dxf({{0, "ELLIPSE"}, {10, "5"}, {20, "5"}, {11, "10"}, {21, "0"}, {40, "0.5"},
             {0, "ELLIPSE"}, {10, "0"}, {20, "0"}, {11, "0"}, {21, "4"}, {40, "0.25"}, {41, "0"},
             {42, "1.5707963267948966"}})));
    const auto r = runde(c);
    ASSERT_EQ(r.size(), 2u);
    // Whole: four quarter pieces ending where they began.
    EXPECT_EQ(r[0].size(), 13u);
    EXPECT_TRUE(forma_rundei(r[0], 2));
    EXPECT_NEAR(r[0].front().x, 15, 1e-12);
    EXPECT_NEAR(r[0].back().x, r[0].front().x, 1e-12);
    EXPECT_NEAR(r[0].back().y, r[0].front().y, 1e-12);
    // A quarter of a vertical one: from the end of its major axis to the
    // end of its minor axis (ratio 0.25, minor axis to the left).
    EXPECT_EQ(r[1].size(), 4u);
    EXPECT_NEAR(r[1].front().x, 0, 1e-12);
    EXPECT_NEAR(r[1].front().y, 4, 1e-12);
    EXPECT_NEAR(r[1].back().x, -1, 1e-12);
    EXPECT_NEAR(r[1].back().y, 0, 1e-12);
}

TEST(Curbe, SplineExacte) {
    struct Caz {
        const char* nume;
        QByteArray grupuri;
        size_t runde;
        int controale; // per piece
        size_t varfuri;
    };
    const Caz cazuri[] = {
        {"cubic, clamped", spline(3, {0, 0, 0, 0, 1, 2, 2, 2, 2}, {{0, 0}, {1, 2}, {3, 2}, {4, 0}, {6, 1}}),
         1, 2, 7},
        {"quadratic", spline(2, {0, 0, 0, 1, 1, 1}, {{0, 0}, {1, 2}, {3, 0}}), 1, 1, 3},
        {"lines", spline(1, {0, 0, 1, 2, 2}, {{0, 0}, {1, 2}, {3, 0}}), 1, 0, 3},
        // A knot of full multiplicity breaks the curve in two.
        {"broken", spline(1, {0, 0, 1, 1, 2, 2}, {{0, 0}, {1, 1}, {5, 5}, {6, 5}}), 2, 0, 2},
        // Equal weights are no rational curve.
        {"equal weights", spline(2, {0, 0, 0, 1, 1, 1}, {{0, 0}, {1, 2}, {3, 0}}, {2, 2, 2}), 1, 1, 3},
    };
    for (const Caz& c : cazuri) {
        SCOPED_TRACE(c.nume);
        const Citit x = elemente(fisier(c.grupuri));
        EXPECT_TRUE(x.sarite.empty());
        const auto r = runde(x);
        ASSERT_EQ(r.size(), c.runde);
        EXPECT_EQ(r[0].size(), c.varfuri);
        EXPECT_TRUE(forma_rundei(r[0], c.controale));
    }
}

TEST(Curbe, RationaleSiGradMarePrinAplatizare) {
    // A quarter circle as a rational quadratic: flattened within 0.05 of it.
    const double w = std::sqrt(0.5);
    const Citit x = elemente(fisier(
        spline(2, {0, 0, 0, 1, 1, 1}, {{10, 0}, {10, 10}, {0, 10}}, {1, w, 1}) +
        spline(4, {0, 0, 0, 0, 0, 1, 1, 1, 1, 1}, {{0, 0}, {1, 3}, {2, -3}, {3, 3}, {4, 0}})));
    const auto r = runde(x);
    ASSERT_EQ(r.size(), 2u);
    EXPECT_FALSE(geometrie::are_bezier(r[0]));
    EXPECT_GT(r[0].size(), 8u);
    EXPECT_LE(distanta(aplatizeaza(r[0], false), [] {
                  Linie l;
                  for (int k = 0; k <= 900; ++k) {
                      const double u = std::numbers::pi / 2 * k / 900;
                      l.push_back({10 * std::cos(u), 10 * std::sin(u)});
                  }
                  return l;
              }()),
              0.05);
    EXPECT_FALSE(geometrie::are_bezier(r[1]));
    EXPECT_NEAR(r[1].back().x, 4, 1e-9);
}

TEST(Curbe, SplineStricateSeNumara) {
    // Knots that run backwards, too few control points, a degree of 0:
    // neither way gives a curve.
    const Citit x = elemente(fisier(
        spline(3, {0, 0, 0, 0, 2, 1, 3, 3, 3, 3}, {{0, 0}, {1, 1}, {2, 0}, {3, 1}, {4, 0}, {5, 1}}) +
        spline(3, {0, 0, 0, 1, 1, 1}, {{0, 0}, {1, 1}}) + spline(0, {0, 1}, {{0, 0}}) +
        dxf({{0, "SPLINE"}, {71, "3"}})));
    EXPECT_TRUE(x.elemente.empty());
    EXPECT_EQ(x.sarite.valoare("SPLINE"), 4);
}

namespace {

// A clamped cubic of `controale` control points on uniform knots, as the
// reader meets it: knots first; `fara_control` ends the file after them.
QByteArray spline_lunga(int64_t controale, bool fara_control = false) {
    QByteArray b = "0\nSPLINE\n8\nS\n70\n8\n71\n3\n72\n" + QByteArray::number(controale + 4) +
                   "\n73\n" + QByteArray::number(controale) + "\n";
    b.reserve(static_cast<qsizetype>(controale) * 40);
    for (int64_t i = 0; i < controale + 4; ++i)
        b += "40\n" + QByteArray::number(std::clamp<int64_t>(i - 3, 0, controale - 3)) + "\n";
    if (fara_control) return b;
    for (int64_t i = 0; i < controale; ++i)
        b += "10\n" + QByteArray::number(i) + "\n20\n" + QByteArray::number(i % 7) + "\n30\n0\n";
    return b;
}

} // namespace

// What a spline may hold is bounded by the points it will be drawn with, a
// Bezier piece's samples for each span: at the read's limit it comes in
// whole, one span more is refused naming the limit, and a spline past it
// is refused as its knots arrive, before the rest of the file is read.
TEST(Curbe, SplinaMarginitaDePuncteleEi) {
    const int64_t pe_limita = (dxf_io::MAX_VARFURI - 1) / geometrie::PUNCTE_BEZIER;
    const dxf_io::RezultatCitire r =
        dxf_io::_citeste_biblioteca_date(fisier(spline_lunga(pe_limita + 3)), "plan.dxf");
    ASSERT_EQ(r.bucati.size(), 1u);
    EXPECT_EQ(r.bucati[0].vf.size(), static_cast<size_t>(3 * pe_limita + 1));
    EXPECT_TRUE(forma_rundei(r.bucati[0].vf, 2));
    EXPECT_NEAR(r.bucati[0].vf.back().x, static_cast<double>(pe_limita + 2), 1e-9);

    const QString mesaj = "plan.dxf is too large to import: more than 5000000 points.";
    for (const QByteArray& b : {fisier(spline_lunga(pe_limita + 4)),
                                "0\nSECTION\n2\nENTITIES\n" + spline_lunga(1000000, true)}) {
        try {
            (void)dxf_io::_citeste_biblioteca_date(b, "plan.dxf");
            ADD_FAILURE() << "read";
        } catch (const model::EroareFisier& e) {
            EXPECT_EQ(e.mesaj(), mesaj);
        }
    }
}
