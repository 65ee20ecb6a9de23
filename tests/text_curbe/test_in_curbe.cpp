// Texts converted to curves.

#include "comun/font_fixat.h"

#include "formule/formule.h"

#include <cmath>
#include <gtest/gtest.h>

using text_curbe::in_curbe;

namespace {

// The shape's own fields stay empty here: place, height, angle and width reach the conversion
// through the evaluated values passed beside it.
model::Forma text(const QString& continut, const QString& font = {}) {
    model::Forma f("T", "text");
    f.text = continut;
    f.font = font;
    return f;
}

// The plain case the tests vary one field at a time: upright, 10 mm high, at its natural width, as
// `kx` is a percentage.
const ValoriEvaluate V{{"x", 10}, {"y", 20}, {"h", 10}, {"a", 0}, {"kx", 100}};

// `baza` is taken by value, so V itself never changes, and calls can be nested to alter several
// fields.
ValoriEvaluate cu(const QString& camp, double v, ValoriEvaluate baza = V) {
    baza.insert(camp, v);
    return baza;
}

// Leaves the field out altogether, which the conversion may treat differently from a zero.
ValoriEvaluate fara(const QString& camp) {
    ValoriEvaluate v = V;
    v.remove(camp);
    return v;
}

// Converted shapes hold their fields and points as text, so they are read back as numbers before
// being compared with a tolerance.
double numar(const QString& t) {
    return formule::numar_simplu(t).value();
}

// Everything the conversion writes, to compare two results.
std::tuple<QString, model::Campuri, PuncteText, QList<PuncteText>> date(const model::FormaPtr& f) {
    return {f->tip, f->campuri, f->puncte, f->inele};
}

} // namespace

// Not finite in any one field is enough to give no shape, as is a text that draws no ink.
TEST(InCurbe, TextsWithoutOutlineOrPlaceGiveNothing) {
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        const char* caz;
        QString text;
        ValoriEvaluate v;
    } cazuri[] = {
        {"empty", "", V},
        {"spaces", "   ", V},
        {"infinite x", "A", cu("x", inf)},
        {"nan height", "A", cu("h", std::nan(""))},
        {"infinite angle", "A", cu("a", -inf)},
        {"infinite width", "A", cu("kx", inf)},
    };
    for (const auto& c : cazuri)
        EXPECT_EQ(in_curbe(text(c.text), c.v), nullptr) << c.caz;
}

TEST(InCurbe, UprightBarIsARectangleAndTurnedAFourPointPolyline) {
    const model::FormaPtr d = in_curbe(text("I"), V);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->tip, "dreptunghi");
    // The same rings the conversion starts from, computed here directly, so that the expected
    // corner does not depend on the font installed.
    const auto inele = text_curbe::inele_text("I", "", 10, 10, 20, 0);
    ASSERT_EQ(inele.size(), 1u);
    double xmin = 1e9, ymin = 1e9;
    for (const Punct3& p : inele[0]) {
        xmin = std::min(xmin, p.x);
        ymin = std::min(ymin, p.y);
    }
    EXPECT_NEAR(numar(d->campuri.valoare("x")), xmin, 1e-4);
    EXPECT_NEAR(numar(d->campuri.valoare("y")), ymin, 1e-4);
    // The bar is lower than the text height of 10, so only a lower bound is checked.
    EXPECT_GT(numar(d->campuri.valoare("h")), 6);
    EXPECT_EQ(d->campuri.valoare("r"), "0");

    // Once turned, the bar's sides no longer follow the axes, which x, y, w and h alone cannot
    // express; its four corners become points instead.
    const model::FormaPtr p = in_curbe(text("I"), cu("a", 10));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->tip, "polilinie");
    EXPECT_TRUE(p->inchisa);
    EXPECT_EQ(p->puncte.size(), 4);
    EXPECT_TRUE(p->inele.isEmpty());
}

TEST(InCurbe, WordIsOnePolylineWithItsRingsInOrderAndTheTextsStyle) {
    model::Forma t = text("Bog", "Liberation Serif");
    t.layer = "GRAVURA";
    t.umplere = "#ff0000";
    t.culoare = "#00ff00";
    t.grosime = 0.3;
    t.opacitate = 0.5;
    t.grup = "G1";
    // A formula in the text's own field must not reach the result: the place comes from `v`, where
    // x is 10, and is written as a plain number.
    t.campuri.seteaza("x", "x0 + 1");
    const ValoriEvaluate v = cu("a", 12, cu("kx", 80));
    const model::FormaPtr p = in_curbe(t, v);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->tip, "polilinie");
    // The name is not carried over with the style, unlike the layer, colours and group.
    EXPECT_EQ(p->nume, "");
    EXPECT_EQ(p->layer, "GRAVURA");
    EXPECT_EQ(p->umplere, t.umplere);
    EXPECT_EQ(p->culoare, t.culoare);
    EXPECT_EQ(p->grosime, t.grosime);
    EXPECT_EQ(p->opacitate, 0.5);
    EXPECT_EQ(p->grup, t.grup);
    EXPECT_TRUE(p->text.isEmpty());
    EXPECT_TRUE(p->font.isEmpty());
    EXPECT_TRUE(p->inchisa);

    // The leftmost ring is the point list, the others follow as rings.
    const auto inele = text_curbe::inele_text("Bog", "Liberation Serif", 10, 10, 20, 12, 0.8);
    ASSERT_EQ(p->inele.size() + 1, static_cast<qsizetype>(inele.size()));
    // The corner and each point are rounded to four decimals separately, each up to 0.00005 off,
    // which together makes the 1e-4 tolerance used below.
    const double x0 = numar(p->campuri.valoare("x")), y0 = numar(p->campuri.valoare("y"));
    const double w = numar(p->campuri.valoare("w")), h = numar(p->campuri.valoare("h"));
    for (size_t r = 0; r < inele.size(); ++r) {
        const PuncteText& puncte = r == 0 ? p->puncte : p->inele[static_cast<qsizetype>(r - 1)];
        ASSERT_EQ(puncte.size(), static_cast<qsizetype>(inele[r].size())) << r;
        for (qsizetype i = 0; i < puncte.size(); ++i) {
            const Punct3& q = inele[r][static_cast<size_t>(i)];
            // Relative to the box corner, both written to four decimals.
            EXPECT_NEAR(numar(puncte[i][0]), q.x - x0, 1e-4);
            EXPECT_NEAR(numar(puncte[i][1]), q.y - y0, 1e-4);
            // The third value tells the two kinds of point apart: 1000000 marks a control point, 0
            // an anchor joined by a straight side or next to a control.
            EXPECT_EQ(puncte[i][2], geometrie::e_control(q.b) ? "1000000" : "0");
            if (geometrie::e_control(q.b)) continue;
            // Anchors lie inside the outline's box; controls may stand outside it.
            EXPECT_GE(numar(puncte[i][0]), -1e-4);
            EXPECT_LE(numar(puncte[i][0]), w + 1e-4);
            EXPECT_GE(numar(puncte[i][1]), -1e-4);
            EXPECT_LE(numar(puncte[i][1]), h + 1e-4);
        }
    }
}

TEST(InCurbe, MissingAndOutOfRangeFieldsTakeTheirDefaults) {
    // Compares everything `date` gathers, so two inputs count as equal only when type, fields,
    // points and rings all match as text.
    const auto la = [](const ValoriEvaluate& v) { return date(in_curbe(text("Ag"), v)); };
    EXPECT_EQ(la(fara("a")), la(V));
    EXPECT_EQ(la(fara("kx")), la(V));
    // Widths of zero and below are raised to 1 percent, not to the default 100.
    EXPECT_EQ(la(cu("kx", 0)), la(cu("kx", 1)));
    EXPECT_EQ(la(cu("kx", -40)), la(cu("kx", 1)));
    // Shows that 1 percent is itself used as given: with a higher floor, 1 and 2 would come out
    // the same.
    EXPECT_NE(la(cu("kx", 1)), la(cu("kx", 2)));
    // No height, or a negative one: converted at 0.001 mm, tiny but whole.
    EXPECT_EQ(la(cu("h", 0)), la(cu("h", -5)));
    const model::FormaPtr mic = in_curbe(text("Ag"), cu("h", 0));
    ASSERT_NE(mic, nullptr);
    EXPECT_EQ(mic->tip, "polilinie");
    // The hole of the A has to survive at this size, where four decimals leave at most ten steps
    // over the whole height.
    EXPECT_GE(mic->inele.size(), 1);
    EXPECT_LT(numar(mic->campuri.valoare("h")), 0.001);
}
