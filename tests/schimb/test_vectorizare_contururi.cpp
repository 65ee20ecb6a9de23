// From a class mask to smooth areas and refitted shapes: the majority
// filter, the row boxes and the vertices they keep, corner cutting, specks
// and holes, and the refit with lines and arcs.

#include "vectorizare_ajutor.h"

#include <gtest/gtest.h>
#include <string>

using namespace vectorizare;
using vectorizare_ajutor::masca;

namespace {

// Writes a mask in the same # and . rows as the cases, so a failed comparison prints both
// pictures.
std::vector<std::string> randuri(const Masca& m) {
    std::vector<std::string> r;
    for (int y = 0; y < m.h; ++y) {
        std::string s;
        for (int x = 0; x < m.w; ++x)
            s += m.la(x, y) ? '#' : '.';
        r.push_back(s);
    }
    return r;
}

// The four corners in order, without repeating the first one at the end; _chaikin takes its ring
// in this form.
std::vector<Punct2> patrat(double x, double y, double l) {
    return {{x, y}, {x + l, y}, {x + l, y + l}, {x, y + l}};
}

geos::Geometrie poligon(const std::vector<Punct2>& ext,
                        const std::vector<std::vector<Punct2>>& gauri = {}) {
    QList<QList<Punct2>> g;
    for (const auto& h : gauri)
        g.append(QList<Punct2>(h.begin(), h.end()));
    return geos::poligon(QList<Punct2>(ext.begin(), ext.end()), g);
}

} // namespace

TEST(Vectorizare, FiltrulMajoritatii) {
    // Each expected picture follows from counting the 3 x 3 window around a pixel: it is set when
    // at least five of the nine are. A line one pixel wide reaches 3 and a 2 x 2 block 4, so both
    // vanish; the corner of a larger block has 4 and goes, its side has 6 and stays. At the border
    // the edge pixels are repeated outwards: without that, the corner pixel (0, 0) of the last
    // case would count 4 instead of 9 and be lost.
    const struct {
        const char* caz;
        std::vector<std::string> in, out;
    } cazuri[] = {
        {"a lone pixel, a 2 x 2 block and a line one pixel wide vanish",
         {"........", ".#...##.", ".....##.", "........", "........", "########", "........"},
         {"........", "........", "........", "........", "........", "........", "........"}},
        {"a 3 x 3 block keeps its centre cross",
         {".....", ".###.", ".###.", ".###.", "....."},
         {".....", "..#..", ".###.", "..#..", "....."}},
        {"a one-pixel hole is filled",
         {".......", ".#####.", ".#####.", ".##.##.", ".#####.", ".#####.", "......."},
         {".......", "..###..", ".#####.", ".#####.", ".#####.", "..###..", "......."}},
        {"the picture's border continues outwards",
         {"###...", "###...", "###...", "......"},
         {"###...", "###...", "##....", "......"}},
    };
    for (const auto& c : cazuri)
        EXPECT_EQ(randuri(_netezeste_masca(masca(c.in))), c.out) << c.caz;
}

TEST(Vectorizare, AriaRandurilor) {
    // A mask with no pixel set gives null, not an empty geometry.
    EXPECT_EQ(_arie_masca(masca({"......", "......"})), nullptr);
    const geos::Geometrie a = _arie_masca(masca({"..###.", "......"}));
    ASSERT_TRUE(a);
    const geos::Anvelopa c = geos::anvelopa(a.get());
    // Pixel (x, y) covers the unit square from (x, y) to (x + 1, y + 1), so columns 2 to 4 of row
    // 0 span 2 ... 5 by 0 ... 1.
    EXPECT_EQ(std::vector<double>({c.xmin, c.ymin, c.xmax, c.ymax}),
              std::vector<double>({2, 0, 5, 1}));
    EXPECT_EQ(geos::arie(a.get()), 3);

    // Rows meeting along a vertical side leave a vertex there, collinear or
    // not: corner cutting then rounds only the true corners.
    const geos::Geometrie bloc = _arie_masca(masca({"####", "####", "####"}));
    const std::vector<Punct2> ext = geos::puncte(geos::exterior(bloc.get()));
    for (const Punct2 p : {Punct2{0, 1}, Punct2{0, 2}, Punct2{4, 1}, Punct2{4, 2}})
        EXPECT_NE(std::find(ext.begin(), ext.end(), p), ext.end()) << p.x << ", " << p.y;
    // A bar 4 x 40: its long sides stay straight, only the ends round.
    const geos::Geometrie bara = _arie_masca(masca(std::vector<std::string>(40, "####")));
    const geos::Geometrie neted = _neted(bara.get(), 0.4, 0);
    ASSERT_TRUE(neted);
    // At most 4.8 of the 160 may be lost. Were each long side a single segment, one pass of corner
    // cutting would take a triangle of 1 x 10 off every corner, 20 in all, and leave 140.
    EXPECT_GT(geos::arie(neted.get()), 0.97 * 160);

    // Holes where the class surrounds other pixels.
    const geos::Geometrie inel = _arie_masca(masca({"#####", "#...#", "#####"}));
    // The three empty pixels side by side make one hole, not three, and the rows around them merge
    // into a single polygon.
    ASSERT_EQ(geos::tip(inel.get()), GEOS_POLYGON);
    EXPECT_EQ(geos::numar_gauri(inel.get()), 1);
}

TEST(Vectorizare, TaiereaColturilor) {
    const std::vector<Punct2> p = patrat(0, 0, 1);
    // Each side is replaced by its points at one quarter and three quarters. The list is a closed
    // ring, so the side from the last vertex back to the first is cut too and gives the final two
    // points.
    EXPECT_EQ(_chaikin(p, 1), (std::vector<Punct2>{{0.25, 0},
                                                   {0.75, 0},
                                                   {1, 0.25},
                                                   {1, 0.75},
                                                   {0.75, 1},
                                                   {0.25, 1},
                                                   {0, 0.75},
                                                   {0, 0.25}}));
    EXPECT_EQ(_chaikin(p, 0), p);
    // Each pass doubles the vertices, 4 to 8 to 16, so the default is two passes.
    EXPECT_EQ(_chaikin(p).size(), 16u);
}

TEST(Vectorizare, PeteSiGauri) {
    // Parts of 16 and 15.5 square units; a hole of exactly 4.
    const geos::Geometrie mare = poligon(patrat(0, 0, 4));
    const geos::Geometrie mica = poligon({{10, 0}, {14, 0}, {14, 3.875}, {10, 3.875}});
    std::vector<geos::Geometrie> doua;
    // The collection takes over the geometries moved into it, so it gets clones; the smaller part
    // is needed again below.
    doua.push_back(geos::clona(mare.get()));
    doua.push_back(geos::clona(mica.get()));
    const geos::Geometrie ambele = geos::colectie(std::move(doua));
    // A part whose area equals the limit stays. Cutting corners takes some of the 16 away, so the
    // area has to be weighed before the smoothing, or this part would go as well.
    const geos::Geometrie r = _neted(ambele.get(), 0.4, 16);
    ASSERT_TRUE(r);
    EXPECT_LT(geos::anvelopa(r.get()).xmax, 5); // the smaller part went
    // When no part is left the result is null.
    EXPECT_EQ(_neted(mica.get(), 0.4, 16), nullptr);

    const geos::Geometrie cu_gaura = poligon(patrat(0, 0, 10), {patrat(4, 4, 2)});
    // Holes follow the same rule as parts: an area of 4 survives a limit of 4 and is filled at
    // 4.01.
    const geos::Geometrie g = _neted(cu_gaura.get(), 0.1, 4);
    ASSERT_TRUE(g);
    EXPECT_EQ(geos::numar_gauri(g.get()), 1);
    const geos::Geometrie umplut = _neted(cu_gaura.get(), 0.1, 4.01);
    EXPECT_EQ(geos::numar_gauri(umplut.get()), 0);
}

TEST(Vectorizare, ReconstruireaCuArce) {
    auto d = std::make_shared<model::Forma>("D1", model::DREPTUNGHI);
    // Shapes that are not refitted come back as the same object, so the pointers are compared, not
    // the contents.
    EXPECT_EQ(_in_arce(d, 0.01).get(), d.get());
    auto gen = std::make_shared<model::Forma>("P1", model::POLILINIE, "CONTUR", model::Campuri{},
                                              QStringLiteral("poligon"));
    EXPECT_EQ(_in_arce(gen, 0.01).get(), gen.get());

    // A circle of 64 chords (0.012 mm from the arc), placed at (100, 50), with
    // a square hole: arcs replace the chords within the tolerance; name,
    // layer and fill stay.
    auto p = std::make_shared<model::Forma>("P7", model::POLILINIE, "Trasat",
                                            model::Campuri{{"x", "100"}, {"y", "50"}});
    // The circle has its centre at (10, 10) in the shape's own coordinates, which the placement
    // moves to (110, 60).
    for (int i = 0; i < 64; ++i) {
        const double a = 2 * M_PI * i / 64;
        // Seventeen significant digits carry a double through text unchanged, so the vertices lie
        // on the circle as computed.
        p->puncte.append({QString::number(10 + 10 * std::cos(a), 'g', 17),
                          QString::number(10 + 10 * std::sin(a), 'g', 17), "0"});
    }
    p->inele.append({{"8", "8", "0"}, {"8", "12", "0"}, {"12", "12", "0"}, {"12", "8", "0"}});
    p->inchisa = true;
    p->umplere = "#123456";
    const model::FormaPtr r = _in_arce(p, 0.05);
    ASSERT_NE(r.get(), p.get());
    EXPECT_EQ(r->nume, "P7");
    EXPECT_EQ(r->layer, "Trasat");
    EXPECT_EQ(r->umplere, "#123456");
    EXPECT_LT(r->puncte.size(), 8);
    // The third field is the bulge, the tangent of a quarter of the arc's angle: 0 on a chord, and
    // above 0.1 for an arc of more than about 23 degrees. A mere thinning of the chords would fail
    // here.
    EXPECT_TRUE(std::any_of(r->puncte.begin(), r->puncte.end(),
                            [](const PunctText& q) { return std::abs(q[2].toDouble()) > 0.1; }));
    // The rings come back with the placement applied, the outline first and then the hole.
    const auto in = vectorizare_ajutor::inele(*r);
    ASSERT_EQ(in.size(), 2u);
    for (const Punct2& q : in[0])
        EXPECT_NEAR(std::hypot(q.x - 110, q.y - 60), 10, 0.05);
    // The absolute value makes the check independent of the ring's direction. The tight tolerance
    // shows that the 4 x 4 hole keeps its straight sides and sharp corners while the outline turns
    // into arcs.
    EXPECT_NEAR(std::abs(geos::arie_dubla_semnata(in[1])) / 2, 16, 1e-9);
}
