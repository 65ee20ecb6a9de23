// Joining curves into chains.

#include "operatii_ajutor.h"

#include "limbi/limbi.h"
#include "operatii/operatii.h"

#include <cmath>
#include <limits>

using namespace ajutor;

namespace {

// Coordinates pass through fmt, which rounds them as the editor stores them, so the ends that meet
// are the rounded ones.
model::FormaPtr linie(const QString& n, double x1, double y1, double x2, double y2) {
    return forma(n, "linie",
                 {{"x1", formule::fmt(x1)},
                  {"y1", formule::fmt(y1)},
                  {"x2", formule::fmt(x2)},
                  {"y2", formule::fmt(y2)}});
}

class Unire : public EditorTest {
public:
    // The joined shape's vertices in the drawing, from the pass.
    std::vector<Punct3> varfuri(const QString& n) {
        // The name must belong to a shape in the latest calculation, because both results are
        // dereferenced without a check.
        const auto v = ed.calc->val.value(n);
        const auto p = ed.calc->puncte.value(n);
        return geometrie::polilinie_varfuri(*v, *p, true);
    }
    static QString nimic(const QString& d) {
        return limbi::tr("Nothing to join: the ends are more than {d} mm apart.", {{"d", d}});
    }
};

void aproape(const Punct3& a, const Punct3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-9);
    EXPECT_NEAR(a.y, b.y, 1e-9);
    EXPECT_NEAR(a.b, b.b, 1e-9);
}

} // namespace

TEST_F(Unire, ContururiInchise) {
    pune({linie("L1", 0, 0, 10, 0), linie("L2", 10, 0, 10, 5), linie("L3", 10, 5, 0, 5),
          linie("L4", 0, 5, 0, 0), dreptunghi("D9", "50", "50", "1", "1")});
    ed.selecteaza({"L1", "L2", "L3", "L4"});
    un_pas_exact(*this, [&] { EXPECT_EQ(ed.uneste_curbe(), 1); });
    // Four sides of an upright 10 by 5 box come back as a real rectangle and not as a polyline. It
    // stands where the first piece stood, ahead of D9.
    EXPECT_EQ(ordinea(ed), QStringList({"D1", "D9"}));
    EXPECT_EQ(ed.selectie, QStringList{"D1"});
    EXPECT_EQ(camp("D1", "w"), "10");
    EXPECT_EQ(camp("D1", "h"), "5");

    ed._incarca(std::make_shared<model::Document>(), std::nullopt);
    const double pi = std::acos(-1.0);
    QStringList sel;
    for (int i = 0; i < 5; ++i) {
        const double a = 2 * pi * i / 5, b = 2 * pi * (i + 1) / 5;
        // Each side ends at the angle where the next one starts, computed by the same expression,
        // so both round to the same text and meet even with the tight tolerance used below.
        ed.doc->adauga(linie(QStringLiteral("L%1").arg(i + 1), 10 * std::cos(a), 10 * std::sin(a),
                             10 * std::cos(b), 10 * std::sin(b)));
        sel << QStringLiteral("L%1").arg(i + 1);
    }
    ed.recalculeaza();
    ed.selecteaza(sel);
    EXPECT_EQ(ed.uneste_curbe(0.001), 1);
    EXPECT_EQ(f("P1").tip, "polilinie");
    EXPECT_TRUE(f("P1").inchisa);
    // Five sides have ten ends but give five points: each shared corner is stored once, and the
    // closing point is not repeated.
    EXPECT_EQ(f("P1").puncte.size(), 5);
}

TEST_F(Unire, CapeteApropiate) {
    struct Caz {
        double x2; // where the second line starts
        double tol;
        int noi;
    };
    // The gap is x2 - 10. A gap of 0.05 joins at 0.1 but not at 0.01. A gap equal to the
    // tolerance, 0.5 at 0.5, still joins, so the limit is inclusive; 0.4999 is just too small.
    const Caz cazuri[] = {{10.05, 0.1, 1}, {10.05, 0.01, 0}, {10.5, 0.5, 1}, {10.5, 0.4999, 0}};
    for (const Caz& c : cazuri) {
        SCOPED_TRACE(std::to_string(c.x2) + " " + std::to_string(c.tol));
        ed._incarca(std::make_shared<model::Document>(), std::nullopt);
        pune({linie("L1", 0, 0, 10, 0), linie("L2", c.x2, 0, 20, 3)});
        ed.selecteaza({"L1", "L2"});
        if (!c.noi) {
            refuza(
                *this, [&] { EXPECT_EQ(ed.uneste_curbe(c.tol), 0); }, nimic(formule::fmt(c.tol)));
            continue;
        }
        EXPECT_EQ(ed.uneste_curbe(c.tol), 1);
        ASSERT_NE(ed.doc->forma("P1"), nullptr);
        EXPECT_FALSE(f("P1").inchisa);
        const auto v = varfuri("P1");
        ASSERT_EQ(v.size(), 3u);
        // The two ends are replaced by their midpoint, so neither line is favoured: 10 and 10.05
        // meet at 10.025, and 10 and 10.5 at 10.25.
        aproape(v[1], {(10 + c.x2) / 2, 0, 0});
    }
}

TEST_F(Unire, SensuriSiArce) {
    // C -> B is reversed: A, B, C.
    pune({linie("L1", 0, 0, 10, 0), linie("L2", 20, 10, 10, 0)});
    ed.selecteaza({"L1", "L2"});
    ed.uneste_curbe();
    auto v = varfuri("P1");
    ASSERT_EQ(v.size(), 3u);
    aproape(v[0], {0, 0, 0});
    aproape(v[2], {20, 10, 0});

    // An arc joined by its end keeps its curvature: its bulge changes sign.
    ed._incarca(std::make_shared<model::Document>(), std::nullopt);
    pune(
        {linie("L1", 0, 0, 10, 0),
         forma("A1", "arc", {{"cx", "20"}, {"cy", "0"}, {"r", "10"}, {"a1", "0"}, {"a2", "180"}})});
    ed.selecteaza({"L1", "A1"});
    // The bulge is copied before the join, which replaces A1. The arc runs from (30, 0) to (10,
    // 0), but the chain enters it at (10, 0) and walks it backwards, hence the opposite sign
    // below.
    const auto arc = operatii::inele_exacte(f("A1"), *ed.calc)->front().varfuri;
    ASSERT_EQ(ed.uneste_curbe(), 1);
    v = varfuri("P1");
    ASSERT_EQ(v.size(), 3u);
    aproape(v[1], Punct3{10, 0, -arc[0].b});
    aproape(v[2], {30, 0, 0});
}

TEST_F(Unire, SinguraSeInchideRestulRamane) {
    // One open polyline whose ends meet closes on its own.
    auto p =
        polilinie("P1", {{"0", "0", "0"}, {"10", "0", "0"}, {"10", "10", "0"}, {"0.05", "0", "0"}},
                  false, {{"x", "0"}, {"y", "0"}, {"w", "10"}, {"h", "10"}});
    pune({p});
    ed.selecteaza({"P1"});
    EXPECT_EQ(ed.uneste_curbe(), 1);
    // The ends are 0.05 apart, within the default tolerance, so they merge and four points become
    // three. The result is called P2 because P1 was still taken when the name was chosen.
    EXPECT_TRUE(f("P2").inchisa);
    EXPECT_EQ(f("P2").puncte.size(), 3);

    // Two that meet, one far away: the far one stays, only the new one is selected.
    ed._incarca(std::make_shared<model::Document>(), std::nullopt);
    pune({linie("L1", 0, 0, 10, 0), linie("L2", 10, 0, 10, 10), linie("L3", 50, 50, 60, 60)});
    // The text is saved before the join so that the piece left out can be compared byte for byte.
    const QByteArray l3 = model::scrie_json(f("L3").to_dict());
    ed.selecteaza({"L1", "L2", "L3"});
    EXPECT_EQ(ed.uneste_curbe(), 1);
    EXPECT_EQ(ordinea(ed), QStringList({"P1", "L3"}));
    EXPECT_EQ(model::scrie_json(f("L3").to_dict()), l3);
    EXPECT_EQ(ed.selectie, QStringList{"P1"});
}

TEST_F(Unire, RezultatulCaPrimaBucataASaLantului) {
    // Formulas give their numbers; corners as computed, with no rule left;
    // layer, style and group of the first piece; placed right after it.
    auto a =
        polilinie("P5", {{"0", "0", "0"}, {"10", "0", "0", "2", "rotunjire"}, {"10", "10", "0"}},
                  false, {{"x", "0"}, {"y", "0"}, {"w", "10"}, {"h", "10"}});
    a->layer = "TAIERE";
    a->culoare = "#123456";
    a->umplere = "#abcdef";
    a->grup = "G2";
    // P5.st + 10 has to come to 10 for this line to start at P5's end, (10, 10). The result cannot
    // keep such a formula, since P5 is gone after the join.
    auto b = forma("L1", "linie", {{"x1", "P5.st + 10"}, {"y1", "10"}, {"x2", "0"}, {"y2", "20"}});
    pune({dreptunghi("D1"), b, dreptunghi("D2"), a});
    ed.selecteaza({"P5", "L1"});
    un_pas_exact(*this, [&] { EXPECT_EQ(ed.uneste_curbe(), 1); });
    // P5 begins the chain, so the result takes its place after D2, although L1 stands earlier in
    // the drawing.
    EXPECT_EQ(ordinea(ed), QStringList({"D1", "D2", "P1"}));
    const model::Forma& r = f("P1");
    EXPECT_EQ(r.layer, "TAIERE");
    EXPECT_EQ(r.culoare, "#123456");
    EXPECT_EQ(r.umplere, "#abcdef");
    EXPECT_EQ(r.grup, "G2");
    for (const PunctText& p : r.puncte) {
        // A point keeps at most x, y and bulge. The fourth and fifth texts would be the corner's
        // size and rule, and they would round the finished corner a second time.
        EXPECT_LE(p.size(), 3) << "no corner rule";
        for (const QString& t : p)
            EXPECT_TRUE(formule::numar_simplu(t)) << t.toStdString();
    }
    // The rounded corner came as an arc.
    const auto v = varfuri("P1");
    // The corner at (10, 0) with radius 2 becomes an arc from (8, 0) to (10, 2). With (0, 0), the
    // joint (10, 10) and the end (0, 20) that makes five vertices.
    EXPECT_EQ(v.size(), 5u);
    EXPECT_TRUE(std::any_of(v.begin(), v.end(), [](const Punct3& p) { return p.b != 0; }));
}

TEST_F(Unire, NimicDeUnit) {
    auto inchisa = polilinie("P1", {{"0", "0", "0"}, {"10", "0", "0"}, {"10", "10", "0"}}, true,
                             {{"x", "0"}, {"y", "0"}, {"w", "10"}, {"h", "10"}});
    auto t = forma("T1", "text", {{"x", "0"}, {"y", "0"}, {"h", "5"}});
    t->text = "x";
    pune({inchisa, dreptunghi("D1"), t, linie("L1", 0, 0, 5, 5)});
    // Closed outlines and text offer no free ends, so this selection is refused just like the
    // empty one below. The 0.1 in the message is the default tolerance.
    ed.selecteaza({"P1", "D1", "T1"});
    refuza(
        *this, [&] { EXPECT_EQ(ed.uneste_curbe(), 0); }, nimic("0.1"));
    ed.selecteaza({});
    refuza(
        *this, [&] { EXPECT_EQ(ed.uneste_curbe(0.25), 0); }, nimic("0.25"));
    // A lone line meets nothing.
    ed.selecteaza({"L1", "D1"});
    refuza(
        *this, [&] { EXPECT_EQ(ed.uneste_curbe(100), 0); }, nimic("100"));
    ed.selecteaza({"L1"});
    // An infinite tolerance is refused with a message of its own, instead of being treated as a
    // distance that reaches everything.
    refuza(
        *this, [&] { EXPECT_EQ(ed.uneste_curbe(std::numeric_limits<double>::infinity()), 0); },
        limbi::tr("The values must be finite numbers."));
}
