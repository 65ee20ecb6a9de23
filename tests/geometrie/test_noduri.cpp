/*
 * Checks how point lists stored as text rows (x, y, bulge or control marker, then optional items)
 * turn into vertices that own their outgoing segment, and back. Most conversion tests read rows
 * with din_puncte, write the vertices with in_puncte and a number formatter, then compare both the
 * new rows and the map from old to new anchor positions. Smaller tests pin down the pieces this
 * rests on: node kinds, accepted number texts, neighbour lookup and the handles that replace an
 * arc. The last test repeats the round trip on seeded random lists, working out anchors,
 * closedness and curves from the raw rows so that the expected results do not come from the code
 * under test.
 */
#include "formule/formule.h"
#include "geometrie/noduri.h"

#include "baza/numere.h"

#include <cmath>
#include <gtest/gtest.h>
#include <map>
#include <random>

using noduri::Varf;
using noduri::Varfuri;

namespace {

// Third item of a written control row when `fmt` is the formatter. Input markers may differ in
// size and sign, for example "-1000000" or "200000", but are all rewritten as this text.
const QString M = QStringLiteral("1000000");

PunctText P(std::initializer_list<const char*> items) {
    PunctText p;
    for (const char* s : items)
        p.append(QString::fromUtf8(s));
    return p;
}

// Writes 10/3 as "3.3333" in the expectations below; that rounding is why the random round trip
// compares curves with a tolerance.
QString fmt(double v) {
    return formule::fmt(v);
}

// Copies into key order, so an expected map can be written as a literal whatever order keys()
// returns.
std::map<int, int> ordonat(const noduri::HartaPozitii& h) {
    std::map<int, int> r;
    for (int k : h.keys())
        r[k] = h.value(k);
    return r;
}

// A node kind sits at item 5, so shorter rows are padded with empty items: "1","2" plus "neted"
// gets three of them. With an empty kind the tail is trimmed, and a size at item 3 survives only
// if a corner kind follows: "5","rotunjire" stays, a lone "5" goes.
TEST(NoduriFelNod, CuFelNodDaFormeleNormale) {
    struct Caz {
        PunctText intrare;
        const char* fel;
        PunctText asteptat;
    };
    const Caz cazuri[] = {
        {P({"1", "2", "0"}), "neted", P({"1", "2", "0", "", "", "neted"})},
        {P({"1", "2", "0", "5", "rotunjire", "neted"}), "", P({"1", "2", "0", "5", "rotunjire"})},
        {P({"1", "2", "0", "5", "tesitura", "neted"}), "simetric",
         P({"1", "2", "0", "5", "tesitura", "simetric"})},
        {P({"1", "2", "0", "5", ""}), "", P({"1", "2", "0"})},
        {P({"1", "2", "0", "5"}), "", P({"1", "2", "0"})},
        {P({"1", "2"}), "neted", P({"1", "2", "", "", "", "neted"})},
        // The kind is not checked against the table.
        {P({"1", "2", "0"}), "altceva", P({"1", "2", "0", "", "", "altceva"})},
    };
    for (const Caz& c : cazuri) {
        const PunctText copie = c.intrare;
        EXPECT_EQ(noduri::cu_fel_nod(c.intrare, QString::fromUtf8(c.fel)), c.asteptat)
            << c.intrare.join('|').toStdString();
        // The function must return a new row and leave its argument as it was.
        EXPECT_EQ(c.intrare, copie);
    }
}

// Reading is stricter than writing: an unknown text such as "rotund", or a row too short to hold
// item 5, reads as the empty kind.
TEST(NoduriFelNod, FelNodCitesteDoarChei) {
    EXPECT_EQ(noduri::fel_nod(P({"1", "2", "0", "5", "rotunjire"})), "");
    EXPECT_EQ(noduri::fel_nod(P({"1", "2", "0", "", "", "simetric"})), "simetric");
    EXPECT_EQ(noduri::fel_nod(P({"1", "2", "0", "", "", "neted"})), "neted");
    EXPECT_EQ(noduri::fel_nod(P({"1", "2", "0", "", "", "rotund"})), "");
    EXPECT_EQ(noduri::fel_nod(P({"1", "2"})), "");
}

// Key order is part of the contract, hence the comparison of whole vectors. The empty key is the
// sharp node, so a row without a kind needs no special case.
TEST(NoduriFelNod, TabeleleInOrdineCuEtichete) {
    const auto& n = noduri::FELURI_NOD();
    ASSERT_EQ(n.size(), 3);
    EXPECT_EQ(n.chei(), (std::vector<QString>{"", "neted", "simetric"}));
    EXPECT_EQ(n.valoare(""), "Sharp");
    EXPECT_EQ(n.valoare("neted"), "Smooth");
    EXPECT_EQ(n.valoare("simetric"), "Symmetric");
    const auto& s = noduri::FELURI_SEGMENT();
    EXPECT_EQ(s.chei(), (std::vector<QString>{"drept", "arc", "bezier"}));
    EXPECT_EQ(s.valoare("drept"), "Straight");
    EXPECT_EQ(s.valoare("arc"), "Arc");
    EXPECT_EQ(s.valoare("bezier"), "Bezier curve");
}

// The bulge counts as an arc by magnitude, whatever its sign, with the limit somewhere between
// 1e-13 and 1e-11.
TEST(NoduriVarf, SegSiFel) {
    Varf v{0, 0};
    EXPECT_EQ(v.index, -1);
    EXPECT_EQ(v.seg(), "drept");
    v.bulge = 1e-13;
    EXPECT_EQ(v.seg(), "drept");
    v.bulge = 1e-11;
    EXPECT_EQ(v.seg(), "arc");
    v.bulge = -0.5;
    EXPECT_EQ(v.seg(), "arc");
    // The bulge is still -0.5 here, so this shows that control points take precedence over it.
    v.c1 = Punct2{1, 1};
    v.c2 = Punct2{2, 2};
    EXPECT_EQ(v.seg(), "bezier");

    EXPECT_EQ(v.fel(), "");
    // `extra` begins at stored item 3, so the node kind at item 5 is found at index 2 here.
    v.extra = P({"", "", "neted"});
    EXPECT_EQ(v.fel(), "neted");
    v.extra = P({"", "", "x"});
    EXPECT_EQ(v.fel(), "");
    v.extra = P({"2", "rotunjire"});
    EXPECT_EQ(v.fel(), "");
}

// The sizes must match before rows are indexed. A failed ASSERT returns from this helper alone;
// the calling test carries on.
void expect_puncte(const PuncteText& a, const PuncteText& b) {
    ASSERT_EQ(a.size(), b.size());
    for (qsizetype i = 0; i < a.size(); ++i)
        EXPECT_EQ(a[i], b[i]) << "position " << i << ": " << a[i].join('|').toStdString();
}

// The single control (5,5) between (0,0) and (10,0) is raised to a cubic: each handle goes two
// thirds of the way from its end to the control, giving (3.3333, 3.3333) and (6.6667, 3.3333).
// Having controls, the segment loses its bulge 0.5. The control after the last anchor has no
// segment in an open list and is dropped.
TEST(NoduriConversie, ExemplulDeschis) {
    const PuncteText p{P({"0", "0", "0.5"}), P({"5", "5", "1000000"}), P({"10", "0", "0"}),
                       P({"20", "0", "0", "", "", "neted"}), P({"25", "5", "1000000"})};
    const Varfuri v = noduri::din_puncte(p, false);
    ASSERT_EQ(v.size(), 3u);
    EXPECT_EQ(v[0].index, 0);
    EXPECT_EQ(v[0].bulge, 0.0);
    ASSERT_TRUE(v[0].c1 && v[0].c2);
    EXPECT_DOUBLE_EQ(v[0].c1->x, 10.0 / 3);
    EXPECT_DOUBLE_EQ(v[0].c2->x, 20.0 / 3);
    EXPECT_EQ(v[1].index, 2);
    EXPECT_EQ(v[2].index, 3);
    EXPECT_EQ(v[2].extra, P({"", "", "neted"}));
    EXPECT_EQ(v[2].fel(), "neted");

    auto [scris, harta] = noduri::in_puncte(v, fmt);
    expect_puncte(scris, {P({"0", "0", "0"}), P({"3.3333", "3.3333", "1000000"}),
                          P({"6.6667", "3.3333", "1000000"}), P({"10", "0", "0"}),
                          P({"20", "0", "0", "", "", "neted"})});
    // Keys are anchor positions in the list that was read, values their positions in the written
    // one. Anchor 2 moves to 3 because one control before it became two; the control at 1 has no
    // entry.
    EXPECT_EQ(ordonat(harta), (std::map<int, int>{{0, 0}, {2, 3}, {3, 4}}));
}

TEST(NoduriConversie, ExemplulInchis) {
    // This leading control belongs to the closing segment from (0,10) to (0,0), so it is written
    // at the end, as handles at y 6.6667 and 3.3333. Of the three controls after (10,0) the first
    // and last are kept, and the extra item "7" on a control is lost.
    const PuncteText p{P({"0", "5", "-1000000"}),
                       P({"0", "0", "0"}),
                       P({"10", "0", "0.41421356", "2", "rotunjire"}),
                       P({"10.50", "10", "1e6", "7"}),
                       P({"5", "12", "200000"}),
                       P({"2", "11", "100000"}),
                       P({"0", "10", "0"})};
    const Varfuri v = noduri::din_puncte(p, true);
    ASSERT_EQ(v.size(), 3u);
    EXPECT_EQ(v[1].extra, P({"2", "rotunjire"}));
    auto [scris, harta] = noduri::in_puncte(v, fmt);
    expect_puncte(scris,
                  {P({"0", "0", "0"}), P({"10", "0", "0", "2", "rotunjire"}),
                   P({"10.5", "10", "1000000"}), P({"2", "11", "1000000"}), P({"0", "10", "0"}),
                   P({"0", "6.6667", "1000000"}), P({"0", "3.3333", "1000000"})});
    // Anchor 1 becomes 0 since the leading control moved to the end; anchor 6 becomes 4 since one
    // of three controls before it was dropped as well.
    EXPECT_EQ(ordonat(harta), (std::map<int, int>{{1, 0}, {2, 1}, {6, 4}}));
    // Null closedness: the control at the start makes the list closed.
    auto [scris_nul, harta_nul] = noduri::in_puncte(noduri::din_puncte(p, std::nullopt), fmt);
    EXPECT_EQ(scris_nul, scris);
    EXPECT_EQ(ordonat(harta_nul), ordonat(harta));
}

// Without an anchor there is no vertex to own a segment, so controls alone give an empty list
// under each of the three closedness values.
TEST(NoduriConversie, ListeFaraAncore) {
    const PuncteText doar_controale{P({"1", "1", "1000000"}), P({"2", "2", "-1000000"})};
    for (const PuncteText& p : {PuncteText{}, doar_controale})
        for (std::optional<bool> inchisa :
             {std::optional<bool>(), std::optional<bool>(false), std::optional<bool>(true)}) {
            EXPECT_TRUE(noduri::din_puncte(p, inchisa).empty());
        }
    auto [scris, harta] = noduri::in_puncte({}, fmt);
    EXPECT_TRUE(scris.isEmpty());
    EXPECT_TRUE(harta.isEmpty());
}

TEST(NoduriConversie, OSinguraAncora) {
    const PuncteText unu{P({"3", "4", "0.5", "1", "tesitura"})};
    // In an open list the last anchor starts no segment, so its bulge is cleared on reading while
    // its extra items stay.
    const Varfuri deschis = noduri::din_puncte(unu, false);
    ASSERT_EQ(deschis.size(), 1u);
    EXPECT_EQ(deschis[0].bulge, 0.0);
    EXPECT_EQ(deschis[0].extra, P({"1", "tesitura"}));
    EXPECT_EQ(noduri::din_puncte(unu, std::nullopt).size(), 1u);

    Varfuri inchis = noduri::din_puncte(unu, true);
    ASSERT_EQ(inchis.size(), 1u);
    EXPECT_EQ(inchis[0].bulge, 0.5);
    EXPECT_EQ(noduri::_urm(inchis, 0, true), &inchis[0]);
    // The two lookups differ for a lone vertex of a closed list: the next one is the vertex
    // itself, the previous one is null. Callers must handle that null.
    EXPECT_EQ(noduri::_ant(inchis, 0, true), nullptr);

    // Controls around a lone anchor: its segment runs to itself.
    const PuncteText bucla{P({"0", "0", "0"}), P({"3", "0", "1000000"}), P({"0", "3", "1000000"})};
    const Varfuri b = noduri::din_puncte(bucla, true);
    ASSERT_EQ(b.size(), 1u);
    ASSERT_TRUE(b[0].c1);
    EXPECT_EQ(*b[0].c1, (Punct2{3, 0}));
    EXPECT_EQ(*b[0].c2, (Punct2{0, 3}));
    // Start and end coincide at (0,0), so both handles land at two thirds of the way to (3,0),
    // which is (2,0). The trailing control alone makes this list closed.
    const PuncteText q{P({"0", "0", "0"}), P({"3", "0", "1000000"})};
    const Varfuri bq = noduri::din_puncte(q, std::nullopt);
    ASSERT_EQ(bq.size(), 1u);
    EXPECT_EQ(*bq[0].c1, (Punct2{2, 0}));
    EXPECT_EQ(*bq[0].c2, (Punct2{2, 0}));
}

// A vertex with the default index -1 is written but gets no map entry. in_puncte is not told
// whether the list is closed, so it writes the last vertex's bulge 0.25 as it finds it.
TEST(NoduriConversie, VarfFaraIndex) {
    Varfuri v{Varf{1.5, 2}, Varf{3, 4, P({"2", "rotunjire"}), 0.25, {}, {}, 7}};
    auto [scris, harta] = noduri::in_puncte(v, fmt);
    expect_puncte(scris, {P({"1.5", "2", "0"}), P({"3", "4", "0.25", "2", "rotunjire"})});
    EXPECT_EQ(ordonat(harta), (std::map<int, int>{{7, 1}}));
}

// The formatter is applied to the control marker and the zero bulge too, so the marker's text
// depends on it: "1000000.0" here, "1000000" with `fmt`.
TEST(NoduriConversie, FormatareNumerica) {
    Varfuri v{Varf{1, 2}};
    v[0].c1 = Punct2{0.5, 0};
    v[0].c2 = Punct2{1, 0};
    v.push_back(Varf{4, 0});
    auto [scris, harta] = noduri::in_puncte(v, numere::reprQ);
    expect_puncte(scris, {P({"1.0", "2.0", "0.0"}), P({"0.5", "0.0", "1000000.0"}),
                          P({"1.0", "0.0", "1000000.0"}), P({"4.0", "0.0", "0.0"})});
}

// zecimal reports a bad text as an empty optional, din_puncte by throwing; both must agree on each
// case. `valoare` is read only where `bun` is true.
TEST(NoduriConversie, TexteleNumerice) {
    struct Caz {
        const char* text;
        bool bun;
        double valoare;
    };
    const Caz cazuri[] = {
        {" 5 ", true, 5},
        {"1e3", true, 1000},
        {"-2.5E-1", true, -0.25},
        {"+7", true, 7},
        {".5", true, 0.5},
        {"1,5", false, 0},
        {"a+1", false, 0},
        {"", false, 0},
        {"inf", false, 0},
        {"nan", false, 0},
        {"1e5e5", false, 0},
        {"+-1", false, 0},
        {"2*3", false, 0},
        {"--1", false, 0},
        {"1 2", false, 0},
        // Too large would come back "0" from `fmt`; too small is a plain zero.
        {"1e999", false, 0},
        {"-1e999", false, 0},
        {"1e-999", true, 0},
    };
    for (const Caz& c : cazuri) {
        const PuncteText p{PunctText{QString::fromUtf8(c.text), "0", "0"}};
        if (c.bun) {
            const Varfuri v = noduri::din_puncte(p, false);
            ASSERT_EQ(v.size(), 1u) << c.text;
            EXPECT_EQ(v[0].x, c.valoare) << c.text;
        } else {
            EXPECT_THROW(noduri::din_puncte(p, false), noduri::EroareConversie) << c.text;
        }
        EXPECT_EQ(noduri::zecimal(QString::fromUtf8(c.text)).has_value(), c.bun) << c.text;
    }
    // What `fmt` writes reads back, however long.
    EXPECT_EQ(noduri::zecimal(formule::fmt(1e300)), 1e300);
    // A formula anywhere in the first three items fails, also in a control point.
    const PuncteText f{P({"0", "0", "0"}), P({"1", "1", "BEZ"}), P({"2", "0", "0"})};
    // Here the bad text stands where the marker would be, so the row cannot even be classed as
    // anchor or control, and the whole list is refused.
    EXPECT_THROW(noduri::din_puncte(f, false), noduri::EroareConversie);
    // The items after the bulge may hold anything.
    const PuncteText r{P({"0", "0", "0", "w/2", "rotunjire"})};
    EXPECT_EQ(noduri::din_puncte(r, false)[0].extra, P({"w/2", "rotunjire"}));
    // A point stored without a bulge is straight; one without y is refused.
    EXPECT_EQ(noduri::din_puncte({P({"1", "2"})}, true)[0].bulge, 0.0);
    EXPECT_THROW(noduri::din_puncte({P({"1"})}, true), noduri::EroareConversie);
}

// Results are compared by address: the lookups must return the list's own elements, not equal
// copies.
TEST(NoduriVecini, CapeteleListelor) {
    Varfuri v{Varf{0, 0}, Varf{1, 0}, Varf{1, 1}};
    EXPECT_EQ(noduri::_urm(v, 0, false), &v[1]);
    EXPECT_EQ(noduri::_urm(v, 2, false), nullptr);
    EXPECT_EQ(noduri::_urm(v, 2, true), &v[0]);
    EXPECT_EQ(noduri::_ant(v, 0, false), nullptr);
    EXPECT_EQ(noduri::_ant(v, 0, true), &v[2]);
    EXPECT_EQ(noduri::_ant(v, 2, false), &v[1]);
    Varfuri gol;
    EXPECT_EQ(noduri::_urm(gol, 0, true), nullptr);
    EXPECT_EQ(noduri::_ant(gol, 0, true), nullptr);
}

TEST(NoduriInBezier, ManereDinArce) {
    struct Caz {
        double bulge;
        Punct2 c1, c2;
    };
    // For a chord c of 10, a quarter circle (0.41421356) has radius 7.0711 and handles of 4/3 *
    // 0.41421356 * 7.0711 = 3.9052 at 45 degrees, hence 2.7614 on each axis. A positive bulge from
    // left to right lies below the chord. For bulge 2 the tangent is still the arc's, but the
    // length is c/3: (-2, -2.6667) measures 3.3333.
    const Caz cazuri[] = {
        {1, {0, -6.6667}, {10, -6.6667}},
        {-1, {0, 6.6667}, {10, 6.6667}},
        {0.41421356, {2.7614, -2.7614}, {7.2386, -2.7614}},
        {2, {-2, -2.6667}, {12, -2.6667}},
        {0, {3.3333, 0}, {6.6667, 0}},
    };
    for (const Caz& c : cazuri) {
        Varf a{0, 0, {}, c.bulge};
        const Varf b{10, 0};
        noduri::_in_bezier(a, b);
        ASSERT_TRUE(a.c1 && a.c2);
        EXPECT_EQ(a.bulge, 0.0);
        EXPECT_NEAR(a.c1->x, c.c1.x, 1e-4) << c.bulge;
        EXPECT_NEAR(a.c1->y, c.c1.y, 1e-4) << c.bulge;
        EXPECT_NEAR(a.c2->x, c.c2.x, 1e-4) << c.bulge;
        EXPECT_NEAR(a.c2->y, c.c2.y, 1e-4) << c.bulge;
    }
    // The half-circle handle 2c/3 holds up to the tolerance; beyond it, c/3.
    Varf jum{0, 0, {}, 1.0};
    noduri::_in_bezier(jum, Varf{10, 0});
    EXPECT_NEAR(std::hypot(jum.c1->x, jum.c1->y), 20.0 / 3, 1e-9);
    // An excess of 1e-9 is already past the tolerance, so the handle length jumps from 6.6667 to
    // 3.3333 instead of changing gradually.
    Varf peste{0, 0, {}, 1.000000001};
    noduri::_in_bezier(peste, Varf{10, 0});
    EXPECT_NEAR(std::hypot(peste.c1->x, peste.c1->y), 10.0 / 3, 1e-9);

    // A segment that already has controls is left alone, its bulge included, so repeating the call
    // does no harm.
    Varf gata{0, 0, {}, 0.5, Punct2{1, 2}, Punct2{3, 4}};
    noduri::_in_bezier(gata, Varf{10, 0});
    EXPECT_EQ(*gata.c1, (Punct2{1, 2}));
    EXPECT_EQ(gata.bulge, 0.5);

    // A chord of zero length has no direction; both handles collapse onto the point instead of
    // becoming NaN.
    Varf loc{2, 3, {}, 0.5};
    noduri::_in_bezier(loc, Varf{2, 3});
    EXPECT_EQ(*loc.c1, (Punct2{2, 3}));
    EXPECT_EQ(*loc.c2, (Punct2{2, 3}));
}

// The arc of the bulge at parameter t, for checking handles against circles.
Punct2 pe_arc(Punct2 a, Punct2 b, double bulge, double t) {
    // The bulge is the tangent of a quarter of the sweep, signed: 1 gives pi, a half circle run
    // counterclockwise. The bulge must not be zero and the ends must differ, or the divisions
    // below break down.
    const double teta = 4 * std::atan(bulge);
    const double c = std::hypot(b.x - a.x, b.y - a.y);
    const double R = c / (2 * std::sin(teta / 2));
    // Signed distance from the chord's middle to the centre. Past a half circle the cosine turns
    // negative and the centre crosses to the other side of the chord.
    const double d = R * std::cos(teta / 2);
    const double cx = (a.x + b.x) / 2 - d * (b.y - a.y) / c;
    const double cy = (a.y + b.y) / 2 + d * (b.x - a.x) / c;
    const double a1 = std::atan2(a.y - cy, a.x - cx);
    // Measured afresh because R is negative for a negative bulge.
    const double r = std::hypot(a.x - cx, a.y - cy);
    return {cx + r * std::cos(a1 + teta * t), cy + r * std::sin(a1 + teta * t)};
}

Punct2 cubica(Punct2 p0, Punct2 c1, Punct2 c2, Punct2 p3, double t) {
    const double u = 1 - t;
    return {u * u * u * p0.x + 3 * u * u * t * c1.x + 3 * u * t * t * c2.x + t * t * t * p3.x,
            u * u * u * p0.y + 3 * u * u * t * c1.y + 3 * u * t * t * c2.y + t * t * t * p3.y};
}

// Bulges stay within 1 in magnitude because beyond that the handles are shortened to c/3 and the
// cubic no longer follows the arc.
TEST(NoduriInBezier, CubicaUrmeazaArcul) {
    // A quarter circle's cubic stays within 0.03% of the radius of the arc.
    for (double bulge : {0.1, -0.3, std::tan(M_PI / 8), -0.8, 1.0}) {
        const Punct2 a{1, 2}, b{7, -3};
        Varf va{a.x, a.y, {}, bulge};
        noduri::_in_bezier(va, Varf{b.x, b.y});
        const double c = std::hypot(b.x - a.x, b.y - a.y);
        for (double t : {0.25, 0.5, 0.75}) {
            const Punct2 q = cubica(a, *va.c1, *va.c2, b, t);
            const Punct2 m = pe_arc(a, b, bulge, 0.5);
            // Same side of the chord as the arc's middle, and close to the arc.
            const double sq = (b.x - a.x) * (q.y - a.y) - (b.y - a.y) * (q.x - a.x);
            const double sm = (b.x - a.x) * (m.y - a.y) - (b.y - a.y) * (m.x - a.x);
            // Each factor is a cross product with the chord, whose sign tells the side, so a
            // positive product means the same side.
            EXPECT_GT(sq * sm, 0) << bulge;
        }
        const Punct2 mid = cubica(a, *va.c1, *va.c2, b, 0.5);
        const Punct2 m = pe_arc(a, b, bulge, 0.5);
        EXPECT_NEAR(mid.x, m.x, 1e-3 * c) << bulge;
        EXPECT_NEAR(mid.y, m.y, 1e-3 * c) << bulge;
    }
}

// ---- randomised round trips ----

struct Lista {
    PuncteText puncte;
    std::optional<bool> inchisa;
};

// Builds rows with 0 to 7 anchors, so empty lists and lists made of controls alone turn up as
// well.
Lista aleatoare(std::mt19937& g) {
    std::uniform_int_distribution<int> nr_ancore(0, 7), nr_ctrl(0, 4), zar(0, 9);
    std::uniform_real_distribution<double> coord(-500, 500), bulge(-3, 3);
    auto numar = [&](double v) {
        // Mixes three notations, since stored numbers need not look the way `fmt` writes them.
        switch (zar(g) % 4) {
        case 0:
            return QString::fromStdString(numere::repr(v));
        case 1:
            return QString::fromStdString(numere::fix(v, 6));
        default:
            return formule::fmt(v);
        }
    };
    auto controale = [&](PuncteText& p) {
        int n = nr_ctrl(g);
        // Keeps plain segments common: with the 0 that nr_ctrl can draw itself, about 0.5 + 0.5 *
        // 0.2 = 60% of the gaps have no control.
        if (zar(g) < 5) n = 0;
        for (int k = 0; k < n; ++k) {
            const char* marcaje[] = {"1000000", "-1000000", "100000", "2e6", "1000000.0"};
            PunctText c{numar(coord(g)), numar(coord(g)), marcaje[zar(g) % 5]};
            if (zar(g) == 0) c.append("9");
            p.append(c);
        }
    };
    Lista l;
    const int stare = zar(g) % 3;
    l.inchisa = stare == 0 ? std::optional<bool>() : std::optional<bool>(stare == 1);
    // Controls ahead of the first anchor belong to the closing segment when the list is closed and
    // are dropped when it is open.
    if (zar(g) < 3) controale(l.puncte);
    const int n = nr_ancore(g);
    for (int k = 0; k < n; ++k) {
        PunctText a{numar(coord(g)), numar(coord(g)), zar(g) < 4 ? "0" : numar(bulge(g))};
        // Items 3 on must come back unchanged, so they include a formula, empty padding and a lone
        // size.
        switch (zar(g) % 5) {
        case 0:
            a << "3"
              << "rotunjire";
            break;
        case 1:
            a << "r/2"
              << "tesitura"
              << "neted";
            break;
        case 2:
            a << ""
              << "" << (zar(g) < 5 ? "simetric" : "neted");
            break;
        case 3:
            a << "1.5";
            break;
        default:
            break;
        }
        l.puncte.append(a);
        controale(l.puncte);
    }
    return l;
}

// The limit is inclusive and ignores the sign. Generated bulges stay between -3 and 3, so they
// cannot be taken for markers. The row must have at least three items.
bool e_control(const PunctText& p) {
    return std::abs(p[2].toDouble()) >= 100000.0;
}

// The curve of the stored segment starting at anchor `i` (controls in travel
// order), read independently of the node model: quadratic for one control,
// cubic with the first and last of two or more.
Punct2 curba(const std::vector<Punct2>& ctrl, Punct2 p0, Punct2 p3, double t) {
    // `ctrl` must not be empty, as front() and back() are used below; the caller handles segments
    // without controls separately.
    if (ctrl.size() == 1) {
        const Punct2 q = ctrl[0];
        const double u = 1 - t;
        return {u * u * p0.x + 2 * u * t * q.x + t * t * p3.x,
                u * u * p0.y + 2 * u * t * q.y + t * t * p3.y};
    }
    return cubica(p0, ctrl.front(), ctrl.back(), p3, t);
}

TEST(NoduriConversie, DusIntorsPeListeAleatoare) {
    // The fixed seed repeats the same lists on one standard library; the distributions may draw
    // differently on another. SCOPED_TRACE adds the case number to a failure.
    std::mt19937 g(20240611);
    for (int caz = 0; caz < 3000; ++caz) {
        const Lista l = aleatoare(g);
        SCOPED_TRACE(caz);
        const PuncteText& P0 = l.puncte;
        const qsizetype n = P0.size();
        std::vector<int> ancore;
        for (qsizetype i = 0; i < n; ++i)
            if (!e_control(P0[i])) ancore.push_back(static_cast<int>(i));
        // Without a stated closedness, a control at either end means closed. The check on n guards
        // front() and back() on an empty list.
        const bool inchisa =
            l.inchisa ? *l.inchisa : n > 0 && (e_control(P0.front()) || e_control(P0.back()));

        const Varfuri v = noduri::din_puncte(P0, l.inchisa);
        ASSERT_EQ(v.size(), ancore.size());
        auto [P1, harta] = noduri::in_puncte(v, fmt);

        // Every anchor maps to an entry with its formatted place and its items 3 on.
        ASSERT_EQ(harta.size(), static_cast<qsizetype>(ancore.size()));
        for (size_t a = 0; a < ancore.size(); ++a) {
            const int i = ancore[a];
            ASSERT_TRUE(harta.contains(i));
            const PunctText& vechi = P0[i];
            const PunctText& nou = P1[harta[i]];
            // Compares through fmt because the old text may be in another notation.
            EXPECT_EQ(nou[0], fmt(vechi[0].toDouble()));
            EXPECT_EQ(nou[1], fmt(vechi[1].toDouble()));
            EXPECT_EQ(nou.mid(3), vechi.mid(3));

            // The segment starting here, as stored: controls in travel order.
            const bool are_urm = inchisa || a + 1 < ancore.size();
            std::vector<Punct2> ctrl;
            if (are_urm) {
                const int j = ancore[(a + 1) % ancore.size()];
                // Walks from the anchor to the next one, wrapping past the end: with 5 rows and
                // anchors 1 and 3 in a closed list, anchor 3 collects rows 4 and 0. For a lone
                // anchor j equals i, so the walk takes in all other rows.
                for (int k = (i + 1) % n; k != j; k = (k + 1) % n)
                    ctrl.push_back({P0[k][0].toDouble(), P0[k][1].toDouble()});
                const Punct2 p0{vechi[0].toDouble(), vechi[1].toDouble()};
                const Punct2 p3{P0[j][0].toDouble(), P0[j][1].toDouble()};
                if (ctrl.empty()) {
                    EXPECT_EQ(nou[2], fmt(vechi[2].toDouble()));
                } else {
                    EXPECT_EQ(nou[2], "0");
                    // However many controls were stored, the written pair stands directly after
                    // its anchor.
                    const PunctText& k1 = P1[harta[i] + 1];
                    const PunctText& k2 = P1[harta[i] + 2];
                    EXPECT_EQ(k1.size(), 3);
                    EXPECT_EQ(k1[2], M);
                    EXPECT_EQ(k2[2], M);
                    const Punct2 n1{k1[0].toDouble(), k1[1].toDouble()};
                    const Punct2 n2{k2[0].toDouble(), k2[1].toDouble()};
                    // Points on the curves are compared, not controls, because one stored control
                    // becomes two different ones that trace the same curve.
                    for (double t : {0.2, 0.5, 0.9}) {
                        const Punct2 x = curba(ctrl, p0, p3, t);
                        const Punct2 y = cubica(p0, n1, n2, p3, t);
                        // Rounding to four decimals moves a control by at most 0.00005 per axis,
                        // and the two control weights add up to less than 1, so 2e-4 leaves room.
                        EXPECT_NEAR(x.x, y.x, 2e-4);
                        EXPECT_NEAR(x.y, y.y, 2e-4);
                    }
                }
            } else {
                // The last anchor of an open list loses whatever bulge or trailing controls it
                // had.
                EXPECT_EQ(nou[2], "0");
            }
        }
        // Only anchors and pairs of marked controls are written.
        qsizetype controale = 0;
        for (const PunctText& p : P1)
            if (p[2] == M) {
                ++controale;
                EXPECT_EQ(p.size(), 3);
            }
        EXPECT_EQ(controale % 2, 0);
        EXPECT_EQ(P1.size(), static_cast<qsizetype>(ancore.size()) + controale);

        // A written list is a fixed point, its map the identity.
        const std::optional<bool> a_doua = l.inchisa ? l.inchisa : std::optional<bool>(inchisa);
        // Reading P1 numbers the vertices by their places in P1, so a second write must change
        // neither the text nor the positions. The closedness found for P0 is passed on, not
        // deduced again from the rewritten rows.
        auto [P2, harta2] = noduri::in_puncte(noduri::din_puncte(P1, a_doua), fmt);
        EXPECT_EQ(P2, P1);
        for (int k : harta2.keys())
            EXPECT_EQ(harta2.value(k), k);
    }
}

} // namespace
