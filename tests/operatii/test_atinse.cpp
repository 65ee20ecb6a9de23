// Shaping where parts touch: every record an operation returns, read back as
// the program reads it and flattened, is judged by GEOS's faces of its rings
// (the outline winds once round what it covers, holes lie inside it apart
// from each other), and the records together cover what GEOS's own result
// covers. Touching discs, holes and outlines, drawn at the origin, far from
// it and turned, through the seven shaping operations and the offset contour.

#include "judecator.h"
#include "operatii/operatii_intern.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>

using namespace ajutor;
using namespace judecator;
using geometrie::Puncte;

namespace {

// ---- the drawings ----

// A part in local coordinates: outline and holes, arcs by bulges; or a true
// circle, whose flattening starts at angle 0 however it is placed, so that
// turned it touches between the vertices of its chords.
struct Piesa {
    std::vector<Punct3> contur;
    std::vector<std::vector<Punct3>> gauri = {};
    double raza = 0; // a circle about contur[0]
};

Piesa cerc_la(Punct2 c, double r) {
    return {{{c.x, c.y, 0}}, {}, r};
}

// A disc as two half circles from p through the point opposite c.
std::vector<Punct3> disc(Punct2 c, Punct2 p) {
    return {{p.x, p.y, 1}, {2 * c.x - p.x, 2 * c.y - p.y, 1}};
}

// A disc of centre c with vertices at p and q on its rim, counter-clockwise.
std::vector<Punct3> disc_prin(Punct2 c, Punct2 p, Punct2 q) {
    double a = std::atan2(q.y - c.y, q.x - c.x) - std::atan2(p.y - c.y, p.x - c.x);
    if (a < 0) a += 2 * PI;
    return {{p.x, p.y, std::tan(a / 4)}, {q.x, q.y, std::tan((2 * PI - a) / 4)}};
}

std::vector<Punct3> dreptunghi_v(double x0, double y0, double x1, double y1) {
    return {{x0, y0, 0}, {x1, y0, 0}, {x1, y1, 0}, {x0, y1, 0}};
}

// Where a family is drawn: turned about the origin, then moved.
struct Loc {
    std::string nume;
    double unghi;
    Punct2 deplasare;
    Punct2 operator()(Punct3 p) const {
        const double c = std::cos(unghi), s = std::sin(unghi);
        return {deplasare.x + c * p.x - s * p.y, deplasare.y + s * p.x + c * p.y};
    }
};

std::vector<Punct3> asezat(const Loc& l, const std::vector<Punct3>& v) {
    std::vector<Punct3> out;
    for (const Punct3& p : v) {
        const Punct2 q = l(p);
        out.push_back({q.x, q.y, p.b});
    }
    return out;
}

// `gol` opens every touch into a gap that wide; the offset contour of
// half of it, outward or inward as the family says, closes it again.
struct Familie {
    const char* nume;
    std::function<std::vector<Piesa>(double gol)> piese;
    bool contur_exterior;
    qsizetype sudate; // records of the weld, touching parts joined where sound; -1: any
};

constexpr double L1 = 49.5958;
constexpr Punct2 T1{35.9857, 24.7979};

// The weld of the report: a square with a round hole, a disc in the hole
// touching its edge.
std::vector<Piesa> disc_in_gaura(double gol) {
    return {{dreptunghi_v(0, 0, L1, L1), {{{T1.x, T1.y, 1}, {13.6101, 24.7979, 1}}}},
            {disc({T1.x - gol - 5.594, T1.y}, {T1.x - gol, T1.y})}};
}

const std::vector<Familie>& familii() {
    static const std::vector<Familie> f{
        {"disc touching a hole from inside", disc_in_gaura, true, 2},
        {"two holes touching",
         [](double g) {
             return std::vector<Piesa>{{disc({60, 40}, {66, 40})},
                                       {dreptunghi_v(0, 0, 60, 40),
                                        {disc({22 - g / 2, 20}, {30 - g / 2, 20}),
                                         disc({38 + g / 2, 20}, {30 + g / 2, 20})}}};
         },
         false, 1},
        {"island touching its hole at two points",
         [](double g) {
             return std::vector<Piesa>{
                 {dreptunghi_v(0, 0, 50, 50),
                  {{{15, 17, 0}, {25, 17, 0}, {35, 17, 0}, {35, 33, 0}, {25, 33, 0}, {15, 33, 0}}}},
                 {disc({25, 25}, {25, 17 + g})}};
         },
         true, 2},
        {"island ring touching its hole ring at two points",
         [](double g) {
             return std::vector<Piesa>{
                 {disc({50, 0}, {56, 0})},
                 {dreptunghi_v(0, 0, 50, 50),
                  {{{15, 17, 0}, {25, 17, 0}, {35, 17, 0}, {35, 33, 0}, {25, 33, 0}, {15, 33, 0}},
                   disc({25, 25}, {25, 17 + g})}}};
         },
         true, 2},
        {"hole touching a straight outline",
         [](double g) {
             return std::vector<Piesa>{
                 {disc({0, 0}, {5, 0})},
                 {{{0, 0, 0}, {40, 0, 0}, {40, 20, 0}, {40, 40, 0}, {0, 40, 0}},
                  {disc({30 - g, 20}, {40 - g, 20})}}};
         },
         false, 1},
        {"hole touching a round outline",
         [](double g) {
             return std::vector<Piesa>{
                 {disc({20, 40}, {24, 40})},
                 {disc({20, 20}, {40, 20}), {disc({32 - g, 20}, {40 - g, 20})}}};
         },
         false, 1},
        {"chain of touching discs",
         [](double g) {
             std::vector<Piesa> p;
             for (int k = 0; k < 5; ++k) {
                 const double x = 10.0 * k + k * g;
                 p.push_back({disc({x, 0}, {x - 5, 0})});
             }
             return p;
         },
         true, 1},
        {"ring of touching discs",
         [](double g) {
             // Six discs of radius 5 round a circle, each touching both neighbours.
             const double R = 10 + g;
             std::vector<Punct2> c;
             for (int k = 0; k < 6; ++k)
                 c.push_back({R * std::cos(k * PI / 3), R * std::sin(k * PI / 3)});
             const auto spre = [&](int a, int b) {
                 const Punct2 u{(c[b].x - c[a].x) / (10 + g), (c[b].y - c[a].y) / (10 + g)};
                 return Punct2{c[a].x + 5 * u.x, c[a].y + 5 * u.y};
             };
             // The touching points once, shared by both discs.
             std::vector<Punct2> m;
             for (int k = 0; k < 6; ++k)
                 m.push_back(g == 0 ? spre(k, (k + 1) % 6) : Punct2{});
             std::vector<Piesa> p;
             for (int k = 0; k < 6; ++k) {
                 const Punct2 a = g == 0 ? m[k] : spre(k, (k + 1) % 6);
                 const Punct2 b = g == 0 ? m[(k + 5) % 6] : spre(k, (k + 5) % 6);
                 p.push_back({disc_prin(c[k], a, b)});
             }
             return p;
         },
         true, 1},
        {"discs outside and inside one plate",
         [](double g) {
             std::vector<Piesa> p = disc_in_gaura(g);
             p[0].contur = {{0, 0, 0}, {L1, 0, 0}, {L1, T1.y, 0}, {L1, L1, 0}, {0, L1, 0}};
             p.push_back({disc({L1 + g + 4, T1.y}, {L1 + g, T1.y})});
             p.push_back({disc({L1 + 2 * g + 12, T1.y}, {L1 + 2 * g + 8, T1.y})});
             return p;
         },
         true, 2},
        {"island touching its hole where the hole touches the outline",
         [](double g) {
             return std::vector<Piesa>{
                 {{{0, 0, 0}, {40, 0, 0}, {40, 20, 0}, {40, 40, 0}, {0, 40, 0}},
                  {disc({30, 20}, {40, 20})}},
                 {disc({35 - g / 2, 20}, {40 - g, 20})}};
         },
         true, 2},
        // True circles: where they touch depends on how they are turned.
        {"circle touching a hole from inside",
         [](double g) {
             std::vector<Piesa> p = disc_in_gaura(g);
             p[1] = cerc_la({T1.x - g - 5.594, T1.y}, 5.594);
             return p;
         },
         true, -1},
        {"chain of touching circles",
         [](double g) {
             std::vector<Piesa> p;
             for (int k = 0; k < 5; ++k)
                 p.push_back(cerc_la({(10.0 + g) * k, 3.0 * (k % 2)}, 5 - 0.09 * (k % 2)));
             return p;
         },
         true, -1},
        {"circles touching in a plate and in each other",
         [](double g) {
             return std::vector<Piesa>{cerc_la({22 - g / 2, 20}, 8),
                                       cerc_la({38 + g / 2, 20}, 8),
                                       cerc_la({20, 29.5 + g}, 1.5),
                                       {dreptunghi_v(0, 0, 60, 40)}};
         },
         false, -1},
        {"circle touching a circle from inside",
         [](double g) {
             return std::vector<Piesa>{cerc_la({32 - g, 20}, 8), cerc_la({20, 20}, 20)};
         },
         false, -1},
    };
    return f;
}

std::vector<Loc> locuri() {
    std::mt19937 rng(20240611);
    std::uniform_real_distribution<double> u(0, 2 * PI);
    const Punct2 departe{1e6, 1e6};
    std::vector<Loc> l{{"at the origin", 0, {0, 0}}, {"at 1e6 mm", 0, departe}};
    for (int i = 0; i < 2; ++i) {
        const double a = u(rng);
        l.push_back({"turned by " + std::to_string(a), a, {0, 0}});
        const double b = u(rng);
        l.push_back({"at 1e6 mm turned by " + std::to_string(b), b, departe});
    }
    return l;
}

QList<model::FormaPtr> deseneaza(Desen& d, const Loc& l, const std::vector<Piesa>& piese) {
    QList<model::FormaPtr> sel;
    for (size_t i = 0; i < piese.size(); ++i) {
        const QString nume = QString("P%1").arg(i);
        const Piesa& p = piese[i];
        if (p.raza > 0) {
            const Punct2 c = l(p.contur[0]);
            sel.append(d.adauga(cerc(nume, c.x, c.y, p.raza)));
            continue;
        }
        std::vector<std::vector<Punct3>> gauri;
        for (const auto& g : p.gauri)
            gauri.push_back(asezat(l, g));
        sel.append(d.adauga(polilinie(nume, asezat(l, p.contur), true, gauri)));
    }
    return sel;
}

// What GEOS makes of the same areas for each operation.
geos::Geometrie asteptat(const QString& op, const QList<model::FormaPtr>& sel,
                         const calcul::Calcul& calc) {
    std::vector<geos::Geometrie> a;
    for (const auto& f : sel)
        a.push_back(operatii::poligon(*f, calc));
    return rezultat(op, a);
}

const QStringList OPERATII{"weld", "trim", "intersect", "simplify", "fata", "spate", "margine"};
constexpr double GOL = 1.0;

TEST(Atinse, FiecareInregistrareEValida) {
    for (const Familie& fam : familii())
        for (const Loc& loc : locuri())
            for (const QString& op : OPERATII + QStringList{"contur"}) {
                SCOPED_TRACE(std::string(fam.nume) + ", " + loc.nume + ", " + op.toStdString());
                Desen d;
                const bool contur = op == "contur";
                const auto sel = deseneaza(d, loc, fam.piese(contur ? GOL : 0));
                QList<model::FormaPtr> noi;
                geos::Geometrie g;
                if (contur) {
                    noi = operatii::contur_grup(sel, d.calc(), GOL / 2, 1, fam.contur_exterior);
                    const geos::Geometrie u = asteptat("weld", sel, d.calc());
                    const double s = fam.contur_exterior ? GOL / 2 : -GOL / 2;
                    const int seg = std::max(8, int(std::ceil((PI / 2) / operatii::_pas(GOL / 2))));
                    g = geos::tampon(u.get(), s, seg);
                } else {
                    noi = operatii::booleana(op, sel, d.calc()).noi;
                    g = asteptat(op, sel, d.calc());
                }
                EXPECT_EQ(judeca(noi, g.get()), "");
                if (op == "weld" && fam.sudate >= 0) {
                    EXPECT_EQ(noi.size(), fam.sudate);
                }
            }
}

TEST(Atinse, ArceleRamanUndeSeAtingInelele) {
    // A round plate whose hole touches its rim: rebuilt as they come, the
    // rim's arc runs past the touching point and the hole's vertex there
    // stands outside it. Kept apart at that point, both rings stay arcs.
    const auto cauta = [](const char* nume) {
        for (const Familie& f : familii())
            if (std::string(f.nume) == nume) return &f;
        return static_cast<const Familie*>(nullptr);
    };
    const Familie* fam = cauta("hole touching a round outline");
    ASSERT_TRUE(fam);
    for (const Loc& loc : locuri())
        for (const QString op : {"weld", "trim", "fata"}) {
            SCOPED_TRACE(loc.nume + ", " + op.toStdString());
            Desen d;
            const auto sel = deseneaza(d, loc, fam->piese(0));
            const auto noi = operatii::booleana(op, sel, d.calc()).noi;
            ASSERT_EQ(noi.size(), 1);
            qsizetype varfuri = noi[0]->puncte.size();
            for (const PuncteText& g : noi[0]->inele)
                varfuri += g.size();
            EXPECT_LE(varfuri, 12);
            EXPECT_EQ(judeca(noi, asteptat(op, sel, d.calc()).get()), "");
        }
}

TEST(Atinse, SudareaDiscului) {
    // The square with a round hole and the disc in it touching its edge:
    // two records, the plate with its hole and the disc, whose union is
    // GEOS's.
    Desen d;
    const auto sel = deseneaza(d, {"", 0, {0, 0}}, disc_in_gaura(0));
    const auto noi = operatii::booleana("weld", sel, d.calc()).noi;
    ASSERT_EQ(noi.size(), 2);
    EXPECT_EQ(noi[0]->inele.size(), 1);
    EXPECT_TRUE(noi[1]->inele.isEmpty());
    const geos::Geometrie g = asteptat("weld", sel, d.calc());
    std::vector<geos::Geometrie> arii;
    for (const auto& r : citite(noi)) {
        QList<QList<Punct2>> gauri;
        for (size_t i = 1; i < r.size(); ++i)
            gauri.append(QList<Punct2>(r[i].begin(), r[i].end()));
        arii.push_back(geos::poligon(QList<Punct2>(r[0].begin(), r[0].end()), gauri));
    }
    const geos::Geometrie u = uniune(arii);
    EXPECT_NEAR(geos::arie(u.get()), geos::arie(g.get()), 0.01);
    EXPECT_EQ(judeca(noi, g.get()), "");
}

TEST(Atinse, MargineaExacta) {
    // The boundary of a polyline with holes is its outer outline, whatever
    // its holes touch. An island apart from its hole gives its own outline;
    // one that touches it joins the outline, inside which it adds nothing.
    for (const double gol : {0.0, GOL}) {
        SCOPED_TRACE(gol);
        Desen d;
        const auto piese = familii()[3].piese(gol); // island ring in its hole ring
        const auto sel = deseneaza(d, {"", 0, {0, 0}}, {piese[1]});
        const auto noi = operatii::booleana("margine", sel, d.calc()).noi;
        ASSERT_EQ(noi.size(), gol > 0 ? 2 : 1);
        EXPECT_EQ(noi[0]->tip, "dreptunghi");
        for (const char* c : {"x", "y"})
            EXPECT_EQ(noi[0]->campuri.valoare(c), "0") << c;
        for (const char* c : {"w", "h"})
            EXPECT_EQ(noi[0]->campuri.valoare(c), "50") << c;
        if (gol > 0) {
            const double r = 8 - gol;
            EXPECT_NEAR(arie_forma(*noi[1]), PI * r * r, perimetru(*noi[1]) * operatii::TOL_CORDA);
            EXPECT_FALSE(noi[1]->umplere.has_value());
        }
    }
}

TEST(Atinse, InelePeCareLeJudecaGarda) {
    // Flattened rings the guard passes or refuses, touching in every way.
    const Puncte patrat{{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    const auto invers = [](Puncte p) {
        std::reverse(p.begin() + 1, p.end());
        return p;
    };
    const auto gaura = [&](double x0, double y0, double x1, double y1) {
        return invers({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}});
    };
    struct Caz {
        const char* nume;
        Puncte contur;
        std::vector<Puncte> gauri;
        bool valid;
    };
    const std::vector<Caz> cazuri{
        {"square", patrat, {}, true},
        {"clockwise", invers(patrat), {}, false},
        {"fewer than 3 points", {{0, 0}, {1, 1}}, {}, false},
        {"squares joined at a corner",
         {{0, 0}, {1, 0}, {1, 1}, {2, 1}, {2, 2}, {1, 2}, {1, 1}, {0, 1}},
         {},
         true},
        {"halves joined round a gap",
         {{0, 0}, {2, 0}, {1, 2}, {2, 4}, {3, 2}, {2, 0}, {4, 0}, {4, 4}, {2, 4}, {0, 4}},
         {},
         true},
        {"a notch touching at a point",
         {{0, 0}, {10, 0}, {10, 5}, {8, 4}, {8, 6}, {10, 5}, {10, 10}, {0, 10}},
         {},
         true},
        {"a lobe wound inside",
         {{0, 0}, {10, 0}, {10, 5}, {8, 6}, {8, 4}, {10, 5}, {10, 10}, {0, 10}},
         {},
         false},
        {"a cut into the material",
         {{0, 0}, {10, 0}, {10, 5}, {6, 5}, {10, 5}, {10, 10}, {0, 10}},
         {},
         false},
        {"crossing itself", {{0, 0}, {10, 10}, {10, 0}, {0, 10}}, {}, false},
        // Two lobes, each wound once, whose outline runs back along 0.028 mm.
        {"lobes along a stretch",
         {{0, 0},
          {10, 0},
          {10, 10},
          {10, 9.972},
          {20, 9.972},
          {20, 19.972},
          {10, 19.972},
          {10, 10},
          {0, 10}},
         {},
         false},
        {"hole inside", patrat, {gaura(2, 2, 4, 4)}, true},
        {"hole touching the outline at a vertex",
         patrat,
         {invers({{10, 10}, {8, 9}, {9, 8}})},
         true},
        {"hole touching a side", patrat, {invers({{10, 5}, {8, 6}, {8, 4}})}, true},
        {"holes touching", patrat, {gaura(2, 2, 4, 4), gaura(4, 4, 6, 6)}, true},
        {"hole across the outline", patrat, {gaura(8, 2, 12, 4)}, false},
        {"hole outside", patrat, {gaura(12, 2, 14, 4)}, false},
        {"hole in a hole", patrat, {gaura(2, 2, 8, 8), gaura(3, 3, 4, 4)}, false},
        {"holes over each other", patrat, {gaura(2, 2, 5, 5), gaura(4, 4, 6, 6)}, false},
        // GEOS calls a sliver across the outline invalid, however thin.
        {"hole out by a hair", patrat, {invers({{10.00002, 5}, {8, 6}, {8, 4}})}, false},
        {"hole out by 1e-9", patrat, {invers({{10 + 1e-9, 5}, {8, 6}, {8, 4}})}, false},
        {"hole out by 0.001", patrat, {invers({{10.001, 5}, {8, 6}, {8, 4}})}, false},
    };
    for (const Caz& c : cazuri) {
        SCOPED_TRACE(c.nume);
        EXPECT_EQ(operatii::_inele_valide(c.contur, c.gauri), c.valid);
        // The judge of the records agrees.
        if (c.contur.size() >= 3) {
            EXPECT_EQ(judeca_inregistrare(c.contur, c.gauri).greseala.isEmpty() &&
                          geos::arie_dubla_semnata(c.contur) > 0,
                      c.valid);
        }
    }
}

TEST(Atinse, InelePeAcelasiArcInapoi) {
    // A ring running back along its own arc, or a hole along the outline's,
    // flattens the two ways apart by rounding: the noding keeps both runs,
    // and a spike of no width must read as unsound as a straight one.
    struct Caz {
        const char* nume;
        std::vector<Punct3> contur;
        std::vector<std::vector<Punct3>> gauri;
        bool valid;
    };
    const double x0 = 11.929, y0 = -6.3339, x1 = 21.929, y1 = 3.6661;
    const Punct3 q{x1, -1.3339, 0};
    const auto cu_spin = [&](double dus, double intors) {
        return std::vector<Punct3>{
            {x0, y0, 0},   {x1, y0, 0}, {q.x, q.y, dus}, {21.9689, -1.442, intors},
            {q.x, q.y, 0}, {x1, y1, 0}, {x0, y1, 0}};
    };
    // The top side an arc, and a hole hanging from it along that arc.
    const std::vector<Punct3> bolta{{x0, y0, 0}, {x1, y0, 0}, {x1, y1, 0.3127}, {x0, y1, 0}};
    const std::vector<Punct3> sub_bolta{{x0, y1, -0.3127}, {x1, y1, 0}, {16.3, -2.1, 0}};
    // A weld's record where a round hole met a notch: a loop whose last
    // arc runs back along the way in. Its coordinates keep the rounding the
    // weld left in them, with which the two ways flatten apart.
    const std::vector<Punct3> sudura{{2.0096999999999987, -11.655100000000001, 0.0},
                                     {-4.369900000000001, -11.2865, -0.7128},
                                     {2.0096999999999987, -11.655100000000001, 0.0},
                                     {18.630000000000003, -12.6152, 0.0},
                                     {27.352199999999996, -5.3575, 0.0},
                                     {21.968899999999998, -1.4420000000000002, -0.9908},
                                     {10.319199999999999, -6.142200000000001, -0.9982},
                                     {21.9204, -1.3131000000000004, 0.0005},
                                     {21.929000000000002, -1.3338999999999999, 0.0028},
                                     {21.968899999999998, -1.4420000000000002, -0.0028},
                                     {21.929000000000002, -1.3338999999999999, -0.1608},
                                     {22.183500000000002, 5.135300000000001, 0.0},
                                     {30.3737, -2.8432999999999993, 0.0},
                                     {27.352199999999996, -5.3575, 0.0},
                                     {28.3821, -6.1066, 0.0},
                                     {35.644, -2.878, 0.2},
                                     {36.4789, 5.025400000000001, 0.2},
                                     {30.051899999999996, 9.700099999999999, 0.0},
                                     {22.789900000000003, 6.471499999999999, 0.0356},
                                     {22.183500000000002, 5.135300000000001, 0.0},
                                     {21.7076, 5.598800000000001, 0.0},
                                     {18.524499999999996, 8.3342, 0.0},
                                     {15.6841, 30.5034, 0.1951},
                                     {3.0290999999999997, 32.0054, 0.2752},
                                     {-5.017900000000001, 30.080599999999997, 0.0},
                                     {-20.6599, 12.545200000000001, -0.3446},
                                     {-6.182, -11.181799999999999, 0.0},
                                     {-4.369900000000001, -11.2865, 1.4028}};
    const std::vector<Caz> cazuri{
        {"a weld's loop closing back along its way in",
         sudura,
         {{{15.377899999999997, 23.766800000000003, 1.0}, {2.715799999999998, 17.6691, 1.0}}},
         false},
        {"spike out and back straight", cu_spin(0, 0), {}, false},
        {"spike out and back along one flat arc", cu_spin(0.0028, -0.0028), {}, false},
        {"spike out and back along one arc", cu_spin(0.2, -0.2), {}, false},
        {"the same bowed the other way", cu_spin(-0.2, 0.2), {}, false},
        {"spike along a flat arc bowed the other way", cu_spin(-0.0028, 0.0028), {}, false},
        {"a lobe out and back along two arcs", cu_spin(0.2, 0.2), {}, true},
        {"arched top", bolta, {}, true},
        {"hole along the outline's arc", bolta, {sub_bolta}, false},
    };
    for (const Caz& c : cazuri) {
        SCOPED_TRACE(c.nume);
        const auto f = polilinie("P", c.contur, true, c.gauri);
        EXPECT_EQ(operatii::_forma_valida(*f), c.valid);
    }
}

TEST(Atinse, GardaCitesteInregistrareaCaTrecerea) {
    // A record's rounded bulges move its arcs' extremes, so its box fields
    // may differ from the box of its points and the pass stretches it to
    // them; the guard reads the same rings the program draws. A half disc
    // below its chord with a vertex touching the arc's lowest point from
    // inside: stretched up by 0.01 the vertex pokes through the arc.
    struct Caz {
        const char* nume;
        double x, y;
        QString w, h;
        PuncteText puncte;
        QList<PuncteText> inele;
        bool valid;
    };
    const PuncteText patrat{{"0", "0", "0"}, {"10", "0", "0"}, {"10", "10", "0"}, {"0", "10", "0"}};
    const PuncteText jumatate{{"0", "5", "1"}, {"10", "5", "0"}, {"5", "0", "0"}};
    const PuncteText gaura{{"2", "2", "0"}, {"2", "4", "0"}, {"4", "4", "0"}, {"4", "2", "0"}};
    const std::vector<Caz> cazuri{
        {"square of its box", 0, 0, "10", "10", patrat, {}, true},
        {"square stretched", 3, -2, "10.001", "9.999", patrat, {}, true},
        {"square with a hole stretched far away", 1e5, 1e5, "10.002", "10", patrat, {gaura}, true},
        {"half disc touching inside", 0, -5, "10", "5", jumatate, {}, true},
        {"half disc stretched through its vertex", 0, -5, "10", "5.01", jumatate, {}, false},
        {"the same far away", 1e5, 1e5 - 5, "10", "5.01", jumatate, {}, false},
    };
    for (const Caz& c : cazuri) {
        SCOPED_TRACE(c.nume);
        auto f = std::make_shared<model::Forma>("R", model::POLILINIE, "CONTUR");
        f->campuri.seteaza("x", formule::fmt(c.x));
        f->campuri.seteaza("y", formule::fmt(c.y));
        f->campuri.seteaza("w", c.w);
        f->campuri.seteaza("h", c.h);
        f->puncte = c.puncte;
        f->inele = c.inele;
        f->inchisa = true;
        Desen d;
        d.adauga(f);
        const auto trecerea = operatii::inele_exacte(*f, d.calc());
        ASSERT_TRUE(trecerea);
        const auto garda = operatii::intern::citeste_inele(*f);
        ASSERT_EQ(garda.size(), trecerea->size());
        for (std::size_t i = 0; i < garda.size(); ++i) {
            const auto& t = (*trecerea)[i].varfuri;
            ASSERT_EQ(garda[i].size(), t.size());
            for (std::size_t k = 0; k < t.size(); ++k) {
                EXPECT_EQ(garda[i][k].x, t[k].x) << i << ", " << k;
                EXPECT_EQ(garda[i][k].y, t[k].y) << i << ", " << k;
                EXPECT_EQ(garda[i][k].b, t[k].b) << i << ", " << k;
            }
        }
        EXPECT_EQ(operatii::_forma_valida(*f), c.valid);
        const auto r = citite({f});
        EXPECT_EQ(judeca_inregistrare(r[0][0], {r[0].begin() + 1, r[0].end()}).greseala.isEmpty(),
                  c.valid);
    }
}

} // namespace
