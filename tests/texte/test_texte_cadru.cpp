// Text frames and boxes, and the choice of the texts a tool acts on.

#include "ajutor_texte.h"

#include <cmath>

using namespace ajutor;

namespace {

// The exterior ring is borrowed from g and lists the first corner again at the end, so a rectangle
// gives five points.
QList<Punct2> colturi(const geos::Geometrie& g) {
    return geos::coordonate(GEOSGetExteriorRing_r(geos::context(), g.get()));
}

QStringList nume(const QList<model::FormaPtr>& l) {
    QStringList r;
    for (const auto& f : l)
        r << f->nume;
    return r;
}

} // namespace

TEST(TexteCadru, AxesAndFramePolygons) {
    const auto a0 = texte::_axe(0);
    EXPECT_EQ(a0.eu, (Punct2{1, 0}));
    EXPECT_EQ(a0.ev, (Punct2{-0.0, 1}));
    const auto a90 = texte::_axe(90);
    // The cosine of M_PI / 2 in doubles is about 6e-17 and not 0, so the components that should
    // vanish get a tolerance.
    EXPECT_NEAR(a90.eu.x, 0, 1e-15);
    EXPECT_EQ(a90.eu.y, 1);
    EXPECT_EQ(a90.ev.x, -1);
    EXPECT_NEAR(a90.ev.y, 0, 1e-15);

    EXPECT_EQ(colturi(texte::_poligon(a0.eu, a0.ev, 1, 2, 4, 3)),
              (QList<Punct2>{{1, 2}, {4, 2}, {4, 3}, {1, 3}, {1, 2}}));
    // Frame coordinates are absolute: at 90 degrees u runs up and v to the left.
    const auto p = colturi(texte::_poligon(a90.eu, a90.ev, 1, 2, 4, 3));
    // A corner is u times eu plus v times ev: (1, 2) becomes 1 * (0, 1) + 2 * (-1, 0) = (-2, 1).
    const QList<Punct2> asteptat{{-2, 1}, {-2, 4}, {-3, 4}, {-3, 1}, {-2, 1}};
    ASSERT_EQ(p.size(), asteptat.size());
    for (qsizetype i = 0; i < p.size(); ++i) {
        EXPECT_NEAR(p[i].x, asteptat[i].x, 1e-12);
        EXPECT_NEAR(p[i].y, asteptat[i].y, 1e-12);
    }
}

class TexteAlese : public EditorTest {
protected:
    void SetUp() override {
        // A false first flag keeps a layer's shapes out of _vizibile. The second flag, set on
        // BLOCAT, does not: the text L is still found and chosen.
        ed.doc->layere.append({"ASCUNS", "#000000", false, false});
        ed.doc->layere.append({"BLOCAT", "#000000", true, true});
        auto ascuns = text("H", "0", "0", "5");
        ascuns->layer = "ASCUNS";
        auto blocat = text("L", "0", "0", "5");
        blocat->layer = "BLOCAT";
        pune({text("A", "0", "0", "5"), dreptunghi("R"), text("G", "0", "0", "5", "0", " \t "),
              ascuns, blocat, text("B", "0", "0", "5"), text("E", "0", "0", "5", "0", "")});
    }
};

TEST_F(TexteAlese, ChoiceOfNamesSelectionOrAll) {
    const QStringList toate{"A", "L", "B"};
    // This step looks at the layers alone, so the rectangle and the blank texts are still in the
    // list; texte::texte drops them.
    EXPECT_EQ(nume(texte::_vizibile(ed)), (QStringList{"A", "R", "G", "L", "B", "E"}));
    const struct {
        const char* caz;
        QStringList selectie;
        // The optional separates "no names given", where the selection decides, from an empty
        // list, which means all texts whatever is selected. A choice that names something but
        // holds no usable text stays empty and does not fall back to all. Results follow the
        // document's order, not the order of the choice.
        std::optional<QStringList> nume;
        QStringList asteptat;
    } cazuri[] = {
        {"nothing selected", {}, std::nullopt, toate},
        {"empty names beat the selection", {"A"}, QStringList{}, toate},
        {"the selection", {"B", "R", "A"}, std::nullopt, {"A", "B"}},
        {"names beat the selection", {"A"}, QStringList{"B", "L"}, {"L", "B"}},
        {"hidden and blank never", {"H", "G", "E"}, std::nullopt, {}},
        {"unknown names", {}, QStringList{"Z"}, {}},
    };
    for (const auto& c : cazuri) {
        ed.selectie = c.selectie;
        EXPECT_EQ(nume(texte::texte(ed, c.nume)), c.asteptat) << c.caz;
    }
}

class TexteFixe : public EditorTest {
protected:
    MasuraFixa masura{{0.1, -0.2, 2, 1}};
};

TEST_F(TexteFixe, FrameBoxIsTheKernelsBox) {
    auto t = text("T", "10", "20", "10", "30");
    t->campuri.seteaza("kx", "50");
    pune({t});
    const ValoriEvaluate& v = *ed.calc->val.value("T");
    // kx is a percentage and acts on u alone: 0.1 and 2 become 0.05 and 1, while -0.2 and 1 stay.
    EXPECT_EQ(texte::_cutie(f("T"), v), (geometrie::CutieText{0.05, -0.2, 1, 1}));

    const texte::CadruText c = texte::_dreptunghi_text(ed, f("T"));
    const double co = std::cos(M_PI / 6), si = std::sin(M_PI / 6);
    // The origin (10, 20) projected on the text's own axes, turned by 30 degrees. The box is then
    // added in millimetres at height 10: 0.05 gives 0.5 and -0.2 gives -2.
    const double a0 = 10 * co + 20 * si, b0 = -10 * si + 20 * co;
    EXPECT_NEAR(c.umin, a0 + 0.5, 1e-12);
    EXPECT_NEAR(c.vmin, b0 - 2, 1e-12);
    EXPECT_NEAR(c.umax, a0 + 10, 1e-12);
    EXPECT_NEAR(c.vmax, b0 + 10, 1e-12);
    // The tools' polygon and the kernel's text box are one rectangle.
    const auto p = colturi(texte::_poligon(c.eu, c.ev, c.umin, c.vmin, c.umax, c.vmax));
    const geometrie::Colturi k = geometrie::text_cutie(v, "Text");
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(p[i].x, k[i].x, 1e-9) << i;
        EXPECT_NEAR(p[i].y, k[i].y, 1e-9) << i;
    }
}

TEST(TexteCadru, LocalBoxWithoutTheHookIsTheKernelsEstimate) {
    const geometrie::MasuraText vechi = geometrie::MASURA_TEXT;
    geometrie::MASURA_TEXT = nullptr;
    model::Forma f("T", "text");
    f.text = "abcd";
    // Four characters at half width come to 1.2 heights, which is 0.6 a character without the
    // stretch.
    EXPECT_EQ(texte::_cutie(f, {{"kx", 50}}), (geometrie::CutieText{0, 0, 1.2, 1}));
    // The hook is global, so it has to be put back for the tests that follow; the check above is
    // not fatal, so this line is reached even when it fails.
    geometrie::MASURA_TEXT = vechi;
}
