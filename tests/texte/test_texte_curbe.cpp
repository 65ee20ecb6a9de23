// A converted text against the font's own outline and the text's box.

#include "ajutor_texte.h"

#include <QPainterPath>
#include <cmath>

using namespace ajutor;

namespace {

// The box of a text comes from the real font here, not from a fixed measurer. The hook is global
// and is cleared after each test.
class Curbe : public EditorTest {
protected:
    void SetUp() override { texte::instaleaza(); }
    void TearDown() override { geometrie::MASURA_TEXT = nullptr; }
};

// Builds lines and not areas, so that a point inside a glyph still has a distance to its outline.
// release() hands each line to the collection, which takes ownership of the geometries but not of
// the array that lists them.
geos::Geometrie multilinie(const QList<QList<Punct2>>& linii) {
    std::vector<GEOSGeometry*> brute;
    for (const auto& l : linii)
        brute.push_back(geos::linie(l).release());
    return geos::verifica(GEOSGeom_createCollection_r(
        geos::context(), GEOS_MULTILINESTRING, brute.data(), static_cast<unsigned>(brute.size())));
}

double distanta(Punct2 p, const GEOSGeometry* g) {
    double d = 0;
    // A fatal assertion cannot be used in a function that returns a value, so a failed GEOS call
    // is reported here and the caller goes on.
    EXPECT_EQ(GEOSDistance_r(geos::context(), geos::punct(p.x, p.y).get(), g, &d), 1);
    return d;
}

} // namespace

TEST_F(Curbe, ConvertedTextLiesOnTheGlyphsAndInsideItsBox) {
    const struct {
        QString text, font;
        double x, y, h, a, kx;
    } cazuri[] = {
        {"Quilvane 8g", "", 3, 4, 12, 25, 80},
        {"Bog&%", "Liberation Serif", -40, 7, 5, 180, 130},
        {"o", "Liberation Mono", 0, 0, 40, -90, 100},
    };
    for (const auto& c : cazuri) {
        // Each case starts from an empty document because the names T and C are used again.
        ed.nou();
        auto t = text("T", QString::number(c.x), QString::number(c.y), QString::number(c.h),
                      QString::number(c.a), c.text);
        t->font = c.font;
        t->campuri.seteaza("kx", QString::number(c.kx));
        pune({t});
        const model::FormaPtr curbe = text_curbe::in_curbe(f("T"), *ed.calc->val.value("T"));
        ASSERT_NE(curbe, nullptr) << c.text.toStdString();
        // The curves get their own name and T stays in the document, since its box is needed
        // below.
        curbe->nume = "C";
        pune({curbe});

        // The font's path flattened by Qt itself, placed as a text is.
        QPainterPath cale;
        cale.addText(QPointF(0, 0), text_curbe::font_qt(c.font), c.text);
        const double k = c.h / text_curbe::PIXELI, t0 = c.a * M_PI / 180;
        QList<QList<Punct2>> poligoane;
        for (const QPolygonF& pol : cale.toSubpathPolygons(QTransform())) {
            QList<Punct2> p;
            for (const QPointF& q : pol) {
                // Qt's y runs down, so v changes sign. kx is a percentage here and stretches u
                // alone, before the turn.
                const double u = q.x() * k * c.kx / 100, v = -q.y() * k;
                p.append({c.x + u * std::cos(t0) - v * std::sin(t0),
                          c.y + u * std::sin(t0) + v * std::cos(t0)});
            }
            poligoane.append(p);
        }
        const geos::Geometrie glife = multilinie(poligoane);
        // The text's own rings, flattened as every polyline is.
        QList<QList<Punct2>> inele;
        for (const auto& r :
             text_curbe::inele_text(c.text, c.font, c.h, c.x, c.y, c.a, c.kx / 100)) {
            const geometrie::Puncte p = geometrie::din_varfuri(r, true);
            inele.append(QList<Punct2>(p.cbegin(), p.cend()));
        }
        const geos::Geometrie rame = multilinie(inele);

        const calcul::Cutie b = ed.calc->cutii.value("T");
        // The margin allowed around the text's box grows with the height, 0.12 for the first case,
        // while the distance to the rings is held to 0.01 at every height.
        const double m = 0.01 * c.h;
        QList<QList<Punct2>> contururi;
        for (const auto& contur : ed.calc->contururi(f("C"))) {
            EXPECT_TRUE(contur.inchisa);
            contururi.append(QList<Punct2>(contur.puncte.cbegin(), contur.puncte.cend()));
            for (const Punct2& p : contur.puncte) {
                EXPECT_LT(distanta(p, rame.get()), 0.01) << c.text.toStdString();
                EXPECT_TRUE(p.x >= b[0] - m && p.x <= b[2] + m && p.y >= b[1] - m &&
                            p.y <= b[3] + m)
                    << c.text.toStdString() << " " << p.x << "," << p.y;
            }
        }
        // And every point of the glyphs as Qt flattens them (its corners lie on
        // the true curves) lies on the converted outline.
        ASSERT_EQ(contururi.size(), poligoane.size()) << c.text.toStdString();
        // The opposite direction is needed too: the loop above would also pass if a part of a
        // glyph were missing from the converted outline.
        const geos::Geometrie contur = multilinie(contururi);
        for (const Punct2& p : geos::coordonate(glife.get()))
            EXPECT_LT(distanta(p, contur.get()), 0.01) << c.text.toStdString();
    }
}
