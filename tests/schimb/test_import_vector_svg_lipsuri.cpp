// SVG content the reader cannot draw as its maker meant: a point list with
// a number left without its pair, which librsvg draws nothing of, a pattern
// fill or stroke, which no flat colour stands for, and a paint that refers
// to nothing. The rest of the page is drawn as librsvg draws it, and what is
// left out is counted by name.

#include "comun/judecatori.h"
#include "limbi/limbi.h"
#include "schimb/import_vector.h"
#include "vector_ajutor.h"

#include <gtest/gtest.h>

using namespace judecatori;
using vector_ajutor::pictat;

namespace {

const QString PARTI = QStringLiteral("parts that cannot be read");
const QString TIPARE = QStringLiteral("pattern and shading fills (outline only)");
const QString TIPARE_CONTUR = QStringLiteral("pattern and shading strokes (in the layer's colour)");
const QString NIMIC = QStringLiteral("paints that refer to nothing (left out)");
const QString ALT_FISIER = QStringLiteral("references to other files");

QByteArray pagina(const QByteArray& corp) {
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"300mm\" height=\"300mm\" "
           "viewBox=\"0 0 300 300\"><rect x=\"10\" y=\"10\" width=\"40\" height=\"30\" "
           "fill=\"#0000ff\"/>" +
           corp + "<rect x=\"150\" y=\"150\" width=\"100\" height=\"100\" fill=\"#ff0000\"/></svg>";
}

class SvgLipsuri : public vector_ajutor::FisiereTemporare {};

// Odd counts anywhere in the family, polygons and polylines, filled or
// stroked: librsvg draws nothing of the element, and neither do we; an even
// count is drawn whole. Judged by librsvg's picture and by the count.
TEST_F(SvgLipsuri, NumarFaraPereche) {
    const struct {
        const char* corp;
        bool desenat;
    } cazuri[] = {
        {R"~(<polygon points="60,60 120,60 120,120 60,120 90" fill="#008000"/>)~", false},
        {R"~(<polygon points="60 60 120 60 120" fill="#008000"/>)~", false},
        {R"~(<polygon points="60,60,120,60,120,120,60,120,90,90,75" fill="#008000"/>)~", false},
        {R"~(<polyline points="60,60 120,60 120,120 60,120 90" fill="none" stroke="#008000"
            stroke-width="4"/>)~",
         false},
        {R"~(<polygon points="60,60 90" fill="#008000"/>)~", false},
        {R"~(<polygon points="60,60 120,60 120,120 60,120 90,140" fill="#008000"/>)~", true},
        {R"~(<polyline points="60,60 120,60 120,120" fill="none" stroke="#008000"
            stroke-width="4"/>)~",
         true},
    };
    for (const auto& c : cazuri) {
        SCOPED_TRACE(c.corp);
        const QString cale = scrie(pagina(c.corp), QStringLiteral("t.svg"));
        const QImage lor = din_svg(cale);
        const QImage noi = pictat(cale, lor.size(), 300);
        EXPECT_TRUE(aceeasi_cerneala(noi, lor));
        EXPECT_TRUE(aceleasi_culori(noi, lor));
        const import_vector::CitireForme r = import_vector::_citeste_svg(cale);
        EXPECT_EQ(r.forme.size(), c.desenat ? 3 : 2);
        EXPECT_EQ(r.sarite.valoare(limbi::tr(PARTI), 0), c.desenat ? 0 : 1);
    }
    // The issue's file: the green square is gone, as in librsvg.
    const QString fisier =
        QStringLiteral(QUILVANE_DATE_SCHIMB "/../vector/v_points_lone_number_end.svg");
    const QImage lor = din_svg(fisier);
    EXPECT_TRUE(aceeasi_cerneala(pictat(fisier, lor.size(), 300), lor));
    EXPECT_EQ(import_vector::_citeste_svg(fisier).sarite.valoare(limbi::tr(PARTI), 0), 1);
}

// A pattern fill of any shape, by attribute or style, valid or not, with or
// without a stroke: the shape comes in as its outline alone (its stroke, or
// the layer's colour), never in a grey librsvg did not paint, and is
// counted. A gradient stays its flat colour, uncounted.
TEST_F(SvgLipsuri, UmplereCuTipar) {
    const QByteArray tipar =
        R"~(<defs><pattern id="p" width="10" height="10" patternUnits="userSpaceOnUse">)~"
        R"~(<rect width="5" height="5" fill="#008000"/></pattern>)~"
        R"~(<pattern id="zz" width="zz" height="10"><rect width="5" height="5"/></pattern>)~"
        R"~(<linearGradient id="g"><stop stop-color="#00ff00"/></linearGradient></defs>)~";
    const struct {
        const char* element;
        const char* kind;
        bool contur;
        int numarate;
    } cazuri[] = {
        {R"~(<rect x="60" y="60" width="50" height="50" fill="url(#p)"/>)~", "dreptunghi", false,
         1},
        {R"~(<rect x="60" y="60" width="50" height="50" fill="url(#zz)"/>)~", "dreptunghi", false,
         1},
        {R"~(<circle cx="90" cy="90" r="30" style="fill: url(#p)"/>)~", "cerc", false, 1},
        {R"~(<path d="M60 60 L120 60 L90 120 Z" fill="url(#p)" stroke="#000080"/>)~", "polilinie",
         true, 1},
        {R"~(<ellipse cx="90" cy="90" rx="30" ry="20" fill="url( #p ) red" stroke="#000080"/>)~",
         "polilinie", true, 1},
        {R"~(<rect x="60" y="60" width="50" height="50" fill="url(#g)"/>)~", "dreptunghi", false,
         0},
    };
    for (const auto& c : cazuri) {
        SCOPED_TRACE(c.element);
        const QString cale = scrie(pagina(tipar + c.element), QStringLiteral("t.svg"));
        const import_vector::CitireForme r = import_vector::_citeste_svg(cale);
        ASSERT_EQ(r.forme.size(), 3);
        const model::Forma& f = *r.forme[1];
        EXPECT_EQ(f.tip, QLatin1String(c.kind));
        EXPECT_EQ(r.sarite.valoare(limbi::tr(TIPARE), 0), c.numarate);
        if (c.numarate) {
            EXPECT_EQ(f.umplere, std::nullopt);
            EXPECT_EQ(f.culoare, c.contur ? std::optional<QString>("#000080") : std::nullopt);
        } else {
            EXPECT_EQ(f.umplere, QStringLiteral("#00ff00"));
        }
        // No colour of ours that librsvg did not paint: where we fill flat,
        // it has that colour, and our ink lies on its ink.
        const QImage lor = din_svg(cale);
        const QImage noi = pictat(cale, lor.size(), 300);
        EXPECT_TRUE(aceleasi_culori(lor, noi));
        EXPECT_GE(acoperit(noi, lor), 0.99);
    }
    const import_vector::CitireForme r = import_vector::_citeste_svg(
        QStringLiteral(QUILVANE_DATE_SCHIMB "/../vector/v_pattern_width_zz.svg"));
    ASSERT_EQ(r.forme.size(), 3);
    EXPECT_EQ(r.forme[1]->umplere, std::nullopt);
    EXPECT_EQ(r.sarite.valoare(limbi::tr(TIPARE), 0), 1);
}

// A pattern's stroke: the outline in the layer's colour, never a grey
// librsvg did not paint, counted; its fill, when flat, stays.
TEST_F(SvgLipsuri, ConturCuTipar) {
    const QByteArray tipar =
        R"~(<defs><pattern id="p" width="10" height="10" patternUnits="userSpaceOnUse">)~"
        R"~(<rect width="5" height="5" fill="#008000"/></pattern></defs>)~";
    const struct {
        const char* element;
        std::optional<QString> umplere;
    } cazuri[] = {
        {R"~(<rect x="60" y="60" width="50" height="50" fill="none" stroke="url(#p)"/>)~",
         std::nullopt},
        {R"~(<circle cx="90" cy="90" r="30" fill="#00ffff" stroke="url(#p)"/>)~", "#00ffff"},
        {R"~(<path d="M60 60 L120 60 L90 120 Z" fill="url(#p)" style="stroke: url(#p)"/>)~",
         std::nullopt},
    };
    for (const auto& c : cazuri) {
        SCOPED_TRACE(c.element);
        const import_vector::CitireForme r =
            import_vector::_citeste_svg(scrie(pagina(tipar + c.element), QStringLiteral("t.svg")));
        ASSERT_EQ(r.forme.size(), 3);
        EXPECT_EQ(r.forme[1]->culoare, std::nullopt);
        EXPECT_EQ(r.forme[1]->umplere, c.umplere);
        EXPECT_EQ(r.sarite.valoare(limbi::tr(TIPARE_CONTUR), 0), 1);
    }
}

// A paint whose reference reaches no gradient or pattern (no element, one
// of another kind, a link to none, a loop of links, another file) paints
// its fallback colour, else nothing, as librsvg does; a gradient with no
// stops anywhere along its links paints nothing, whatever the fallback. A
// paint left out, and one in another file, is counted by name. Judged by
// librsvg's picture and by the square's exact paint.
TEST_F(SvgLipsuri, TrimiteriCatreNimic) {
    QByteArray defs =
        R"~(<defs><rect id="r" width="5" height="5" fill="#ff00ff"/>)~"
        R"~(<clipPath id="c"><rect width="5" height="5"/></clipPath><filter id="f"/>)~"
        R"~(<symbol id="s"><rect width="5" height="5"/></symbol>)~"
        R"~(<linearGradient id="g0"/>)~"
        R"~(<linearGradient id="g1"><stop stop-color="#00ffff"/></linearGradient>)~"
        R"~(<linearGradient id="gm" href="#missing"/>)~"
        R"~(<linearGradient id="gr" href="#r"/>)~"
        R"~(<linearGradient id="ga" href="#gb"/><linearGradient id="gb" href="#ga"/>)~"
        R"~(<radialGradient id="gx" href="other.svg#g1"/>)~";
    // Ten links to the stops: more than five are followed too.
    for (int i = 2; i <= 11; ++i)
        defs += "<linearGradient id=\"g" + QByteArray::number(i) + "\" href=\"#g" +
                QByteArray::number(i - 1) + "\"/>";
    defs += "</defs>";
    const struct {
        const char* paint;
        std::optional<QString> umplere, culoare; // of the square, when it comes in
        int nimic, alt_fisier;
    } cazuri[] = {
        {R"~(fill="url(#missing)")~", std::nullopt, std::nullopt, 1, 0},
        {R"~(fill="url(#missing) #ff00ff")~", "#ff00ff", "", 0, 0},
        {R"~(fill="url(#missing)#ff00ff")~", "#ff00ff", "", 0, 0},
        {R"~(fill="url(#missing) none" stroke="#000080" stroke-width="4")~", std::nullopt,
         "#000080", 0, 0},
        {R"~(fill="url(#r)")~", std::nullopt, std::nullopt, 1, 0},
        {R"~(fill="url(#r) #008000")~", "#008000", "", 0, 0},
        {R"~(fill="url(#c) #008000")~", "#008000", "", 0, 0},
        {R"~(fill="url(#f)" stroke="#000080" stroke-width="4")~", std::nullopt, "#000080", 1, 0},
        {R"~(fill="url(#s)")~", std::nullopt, std::nullopt, 1, 0},
        {R"~(fill="url(#g0)")~", std::nullopt, std::nullopt, 0, 0},
        {R"~(fill="url(#g0) #008000")~", std::nullopt, std::nullopt, 0, 0},
        {R"~(fill="url(#g11)")~", "#00ffff", "", 0, 0},
        {R"~(fill="url('#g1')")~", "#00ffff", "", 0, 0},
        {R"~(fill="URL( &quot;#g1&quot; )")~", "#00ffff", "", 0, 0},
        {R"~(fill="url(#gm)")~", std::nullopt, std::nullopt, 1, 0},
        {R"~(fill="url(#gm) #008000")~", "#008000", "", 0, 0},
        {R"~(fill="url(#gr)")~", std::nullopt, std::nullopt, 1, 0},
        {R"~(fill="url(#ga)")~", std::nullopt, std::nullopt, 1, 0},
        {R"~(fill="url(#ga) #008000")~", "#008000", "", 0, 0},
        {R"~(fill="url(other.svg#g1)")~", std::nullopt, std::nullopt, 0, 1},
        {R"~(fill="url(other.svg#g1) #008000")~", "#008000", "", 0, 1},
        {R"~(fill="url(#gx) #008000")~", "#008000", "", 0, 1},
        {R"~(style="fill: url(#missing) #ff00ff")~", "#ff00ff", "", 0, 0},
        {R"~(fill="none" stroke="url(#missing)" stroke-width="6")~", std::nullopt, std::nullopt, 1,
         0},
        {R"~(fill="none" stroke="url(#r) #ff00ff" stroke-width="6")~", std::nullopt, "#ff00ff", 0,
         0},
        {R"~(fill="url(#missing)" stroke="url(#r)" stroke-width="6")~", std::nullopt, std::nullopt,
         2, 0},
    };
    for (const char* forma : {"<rect x=\"60\" y=\"60\" width=\"60\" height=\"60\" ",
                              "<circle cx=\"90\" cy=\"90\" r=\"30\" "}) {
        for (const auto& c : cazuri) {
            SCOPED_TRACE(std::string(forma) + c.paint);
            const QString cale =
                scrie(pagina(defs + forma + c.paint + "/>"), QStringLiteral("t.svg"));
            const import_vector::CitireForme r = import_vector::_citeste_svg(cale);
            const bool vine = c.umplere || c.culoare;
            ASSERT_EQ(r.forme.size(), vine ? 3 : 2);
            if (vine) {
                EXPECT_EQ(r.forme[1]->umplere, c.umplere);
                EXPECT_EQ(r.forme[1]->culoare, c.culoare);
            }
            EXPECT_EQ(r.sarite.valoare(limbi::tr(NIMIC), 0), c.nimic);
            EXPECT_EQ(r.sarite.valoare(limbi::tr(ALT_FISIER), 0), c.alt_fisier);
            const QImage lor = din_svg(cale);
            const QImage noi = pictat(cale, lor.size(), 300);
            EXPECT_TRUE(aceeasi_cerneala(noi, lor));
            EXPECT_TRUE(aceleasi_culori(noi, lor));
        }
    }
    // The issue's file: the square whose fill points at nothing is not there.
    const QString fisier = QStringLiteral(QUILVANE_DATE_SCHIMB "/../vector/i_url_missing_fill.svg");
    const QImage lor = din_svg(fisier);
    EXPECT_TRUE(aceeasi_cerneala(pictat(fisier, lor.size(), 300), lor));
    const import_vector::CitireForme r = import_vector::_citeste_svg(fisier);
    EXPECT_EQ(r.forme.size(), 1);
    EXPECT_EQ(r.sarite.valoare(limbi::tr(NIMIC), 0), 1);
}

} // namespace
