/*
 * Checks the icons' drawings by their pixels. A table lists points on the 24-unit grid with the
 * ink expected at each, and every row is read from a new rendering at 240 px. The other tests look
 * at relations that single points cannot show: squares turned along a curve, translucent fills,
 * mirrored pairs, drawings that share an outline, and labels centred in their boxes. Most of these
 * read the finished icon at 48 px, two pixels per unit, so they also pass through icoana and its
 * pixmaps. Moving a shape in a drawing therefore means checking its rows here too.
 */
#include "ajutor.h"

#include <QTransform>
#include <gtest/gtest.h>
#include <optional>

using namespace icoane;
using ajutor::aproape;
using ajutor::la;

namespace {

// One expectation: the ink of the drawing `nume` at a grid point.
struct Fapt {
    const char* nume;
    // In grid units, not pixels: la multiplies by ten on a 240 px image, so (11.5, 13.5) reads
    // pixel (115, 135).
    double x, y;
    std::optional<QColor> culoare; // none: transparent there
};

// A QColor made from three channels is opaque, and aproape compares alpha as well, so a
// translucent pixel of the right hue does not pass for one of these inks.
constexpr QColor ALB{255, 255, 255};
constexpr QColor OTEL{0xc9, 0xce, 0xd6};
constexpr QColor FATA{0xe9, 0xd9, 0xbd};
constexpr QColor LATURI{0xb9, 0x8f, 0x5a};
// Leaves Fapt::culoare empty. It cannot be replaced by a white entry: white paper inside a drawing
// is an ink like the others, while an empty place must have alpha 0.
const std::nullopt_t GOL = std::nullopt;

// One or more points of every drawing, each well inside an area or a stroke
// (or well clear of everything), read at ten pixels per unit.
const std::vector<Fapt> FAPTE = {
    // selection and basic shapes
    {"selectie", 8, 12, NEGRU},
    {"selectie", 16, 8, GOL},
    {"noduri", 3, 19, PORTOCALIU},
    {"noduri", 11.5, 13.5, ALBASTRU},
    {"dreptunghi", 3.5, 12, NEGRU},
    {"dreptunghi", 12, 12, GOL},
    {"cerc", 3, 12, NEGRU},
    {"cerc", 12, 12, GOL},
    {"arc", 12, 5, NEGRU},
    {"arc", 12, 14, GOL},
    {"arc", 20, 19, PORTOCALIU},
    {"linie", 12, 12, NEGRU},
    {"linie", 20, 5, PORTOCALIU},
    {"polilinie", 15, 16, PORTOCALIU},
    {"polilinie", 12, 6, GOL},
    {"stea", 12, 12.5, ALBASTRU_PAL},
    {"forma", 12, 12.5, PORTOCALIU},
    {"poligon", 12, 12.5, ALBASTRU_PAL},
    {"poligon", 1, 1, GOL},
    {"roata", 12, 12.5, GOL}, // the bore
    {"roata", 12, 8.5, ALBASTRU_PAL},
    // path, text, dimension, fill, corner, envelope, repeat
    {"pe_cale", 8.3977, 12.8626, ALBASTRU},
    {"cota", 3, 14, NEGRU},
    {"cota", 8, 11, NEGRU},
    {"unghi", 10, 21, NEGRU},
    {"unghi", 3 + 10 * 0.76604, 21 - 10 * 0.64279, NEGRU}, // the arc at 40 degrees
    {"sterge_segment", 5, 12, NEGRU},
    {"sterge_segment", 12, 17, ROSU},
    {"umplere", 12, 12, ALBASTRU},
    {"umplere", 5, 11, GOL},
    {"contur", 8, 12, NEGRU},
    {"contur", 5, 12, ALBASTRU},
    {"contur", 2, 12, ALBASTRU},
    {"contur", 12, 12, GOL},
    {"colturi", 11 - 5.657, 11 - 5.657, NEGRU},
    {"colturi", 3, 11, PORTOCALIU},
    {"colturi", 12, 12, GOL},
    {"envelope", 8, 12, NEGRU},
    {"envelope", 12, 3, PORTOCALIU},
    {"envelope", 12, 12, GOL},
    {"repetare", 6, 18, ALBASTRU},
    {"repetare", 12, 13, ALBASTRU_PAL},
    {"repetare", 18, 8, ALBASTRU_PAL},
    {"repetare", 12, 22, PORTOCALIU},
    // alignment, distribution, stacking order
    {"al_cx", 7, 8, ALBASTRU},
    {"al_cx", 9.5, 16, ALBASTRU_PAL},
    {"al_cx", 12, 3, NEGRU},
    {"al_cx", 6, 16, GOL},
    {"al_jos", 8, 10, ALBASTRU},
    {"al_jos", 16, 14, ALBASTRU_PAL},
    {"al_jos", 16, 8, GOL},
    {"di_sh", 12.5, 12, ALBASTRU},
    {"di_sh", 5, 12, ALBASTRU_PAL},
    {"di_sh", 7, 4, PORTOCALIU},
    {"di_sh", 12.5, 4, GOL},
    {"ord_spate", 4.5, 18, ALBASTRU},
    {"ord_spate", 17, 6, ALB},
    {"ord_spate", 20.5, 12, PORTOCALIU},
    {"ord_inainte", 7.5, 10, ALBASTRU},
    {"ord_inainte", 20.5, 15, PORTOCALIU},
    {"ord_inainte", 20.5, 5, GOL},
    // nesting, CAM, assistant, shaping, mirror, rotate
    {"nesting", 8.5, 9.5, ALBASTRU},
    {"nesting", 16.75, 12, ALBASTRU_PAL},
    {"nesting", 8, 15.75, ALBASTRU_PAL},
    {"nesting", 20.4, 12, GOL}, // the sheet is an outline
    {"cam", 18, 18, ALBASTRU_PAL},
    {"cam", 6.5, 18, NEGRU},
    {"cam", 12, 4.5, ALBASTRU},
    {"ai", 5, 13, ALBASTRU_PAL},
    {"ai", 7, 18, ALBASTRU_PAL}, // the tail, merged into the bubble
    {"ai", 12, 10, ALBASTRU},
    {"uneste", 12, 8, PORTOCALIU},
    {"weld", 9, 12, ALBASTRU}, // no square outline inside the union
    {"weld", 18, 18, ALBASTRU},
    {"trim", 6, 6, ALBASTRU},
    {"trim", 12, 12, GOL},
    {"trim", 18, 18, GOL},
    {"intersect", 12, 12, ALBASTRU},
    {"intersect", 6, 6, GOL},
    {"simplify", 6, 6, ALBASTRU_PAL},
    {"simplify", 12, 12, ALBASTRU},
    {"fata", 18, 18, ALBASTRU},
    {"fata", 12, 12, GOL},
    {"spate", 6, 6, ALBASTRU},
    {"spate", 18, 18, GOL},
    {"margine", 3, 9, ALBASTRU},
    {"margine", 6, 6, GOL},
    {"combina", 12, 12, GOL}, // the hole
    {"combina", 5, 12, ALBASTRU},
    {"separa", 4, 4, ALBASTRU},
    {"separa", 20, 20, ALBASTRU},
    {"separa", 15.5, 8.5, PORTOCALIU},
    {"ogl_h", 8, 16, ALBASTRU},
    {"ogl_h", 16, 16, ALB},
    {"ogl_v", 7, 8, ALBASTRU},
    {"ogl_v", 7, 16, ALB},
    {"rot", 4, 12, NEGRU},
    {"rot", 12 + 5.657, 12 - 5.657, GOL}, // the open quarter
    // curves, locks, visibility, small edits
    {"curbe", 21, 9, PORTOCALIU},
    {"curbe", 9, 9, GOL},
    {"lacat", 12, 16, ALBASTRU},
    {"lacat", 16, 9.5, NEGRU}, // the right leg
    {"lacat_deschis", 12, 16, ALB},
    {"lacat_deschis", 16, 9.5, GOL},
    {"lacat_deschis", 8, 7.5, NEGRU},
    {"plus", 12, 12, ALBASTRU},
    {"plus", 8, 8, GOL},
    {"sterge", 12, 14, ALB},
    {"sterge", 10, 14, ROSU},
    {"editeaza", 11.75, 12.25, QColor(0xf3, 0xc3, 0x5c)},
    {"editeaza", 17.75, 6.25, ALBASTRU},
    {"editeaza", 5.67, 18.33, NEGRU},
    {"ochi", 10, 12, ALBASTRU},
    {"ochi", 6, 12, ALB},
    {"ochi_inchis", 10, 12, GRI},
    {"ochi_inchis", 18, 6, ROSU},
    {"ochi_inchis", 6, 12, ALB},
    {"plic", 12, 13, ALBASTRU},
    {"plic", 12, 17, ALB},
    {"bec", 12, 8, QColor(0xff, 0xd5, 0x4f)},
    {"bec", 12, 18, GRI},
    {"bec", 12, 21.5, NEGRU},
    {"exemplu", 8, 9, QColor(0x2e, 0x7d, 0x32)},
    {"exemplu", 15, 7.5, ALBASTRU},
    {"exemplu", 8.3, 17.5, ALB}, // the open row's circle, white from the sheet's brush
    {"exemplu", 15, 17.5, GRI},
    // size, proportion, library, colour, confirm, move
    {"latime", 3, 12, GRI},
    {"latime", 8, 12, ALBASTRU},
    {"latime", 12, 5, GOL},
    {"inaltime", 12, 3, GRI},
    {"inaltime", 12, 8, ALBASTRU},
    {"inaltime", 5, 12, GOL},
    {"proportional", 8.5, 7, ALBASTRU},
    {"proportional", 12, 7, GOL},
    {"proportional_nu", 8.5, 6, GRI},
    {"proportional_nu", 5.5, 12, GRI},
    {"proportional_nu", 12, 12, GOL},
    {"biblioteca", 5.25, 14, ALBASTRU},
    {"biblioteca", 10.25, 14, PORTOCALIU},
    {"biblioteca", 15.25, 14, QColor(0x4c, 0xaf, 0x50)},
    {"biblioteca", 20.35, 14, GRI},
    {"culoare", 8, 8, ROSU},
    {"culoare", 17, 10, ALBASTRU},
    {"culoare", 14, 15.5, ALB},
    {"aplica", 9.5, 17.5, QColor(0x2e, 0x9d, 0x5b)},
    {"renunta", 12, 12, ROSU},
    {"renunta", 12, 7, GOL},
    {"sus", 12, 8, ALBASTRU},
    {"sus", 12, 22, GOL},
    {"jos", 12, 16, ALBASTRU},
    {"jos", 12, 2, GOL},
    {"muta", 12, 12, NEGRU},
    {"muta", 12, 3, NEGRU},
    {"muta", 6, 6, GOL},
    {"scara", 18, 16, QColor(47, 111, 224, 40)},
    {"marime", 13, 11, ALB},
    {"marime", 13, 21, ALBASTRU},
    {"marime", 2, 11, ALBASTRU},
    // machine, templates, CAM operations, file commands
    {"masina", 12, 19, QColor(0xdf, 0xe4, 0xea)},
    {"masina", 5.25, 11, GRI},
    {"masina", 12, 4.75, ALBASTRU},
    {"masina", 11, 9.5, PORTOCALIU},
    {"sabloane", 19, 19, ALB},
    {"sabloane", 14, 12.5, ALBASTRU},
    {"sabloane", 4.5, 4.5, QColor(0xdf, 0xe4, 0xea)},
    {"sabloane", 6.8, 15, QColor(0xc8, 0xd6, 0xef)},
    {"op_profil", 12, 12, GOL},
    {"op_profil", 6, 12, NEGRU},
    {"op_buzunar", 12, 12, ALB},
    {"op_buzunar", 12, 7, ALBASTRU},
    {"op_gaurire", 7, 7, ALBASTRU},
    {"op_gaurire", 5.5, 5.5, ALB},
    {"op_gaurire", 12, 12, GOL},
    {"op_gravura_v", 3, 8, NEGRU},
    {"op_gravura_v", 12, 22, GOL},
    {"op_relief", 12, 21, GOL},
    {"nou", 10, 15, ALB},
    {"nou", 15.5, 6, ALB},
    {"nou", 18, 3, GOL}, // the folded corner
    {"deschide", 15, 9.5, QColor(0xf3, 0xc3, 0x5c)},
    {"deschide", 14, 15, QColor(0xf7, 0xd6, 0x84)},
    {"salveaza", 12, 6, ALB},
    {"salveaza", 4.5, 11, ALBASTRU},
    {"salveaza", 12, 17, ALB},
    {"salveaza", 20.5, 3.5, GOL},
    // document commands and panels
    {"importa", 12, 8, ALBASTRU},
    {"importa", 3, 18, NEGRU},
    {"exporta", 12, 8, PORTOCALIU},
    {"exporta", 3, 18, NEGRU},
    {"anuleaza", 7.43, 8.39, NEGRU},
    {"reface", 16.57, 8.39, NEGRU},
    {"tot", 6.5, 9.5, ALBASTRU},
    {"tot", 9.5, 9.5, GOL},
    {"tot", 18, 18, NEGRU},
    {"prindere", 12, 18, ROSU},
    {"prindere", 12, 12, GOL},
    {"prindere", 6, 3, OTEL},
    {"tabel", 6, 6, ALBASTRU},
    {"tabel", 6, 10.5, ALB},
    {"tabel", 12, 12.3, NEGRU},
    {"layere", 12, 9, ALB},
    {"layere", 12, 16, ALBASTRU},
    {"layere", 12, 20, ALBASTRU_PAL},
    {"grila", 12, 12, ALBASTRU},
    {"grila", 6, 9, QColor(0x9a, 0xa3, 0xad)},
    {"grila", 9, 9, GOL},
    {"obiecte", 7.5, 14, ALBASTRU_PAL},
    {"obiecte", 4.75, 12.25, ALBASTRU},
    {"obiecte", 4.75, 5.75, ALB},
    {"obiecte", 7.5, 7, GOL},
    // node and segment kinds, fitting, search, properties
    {"nod_ascutit", 6, 6, ALBASTRU},
    {"nod_ascutit", 12, 12, PORTOCALIU},
    {"nod_neted", 17, 12, ALBASTRU},
    {"nod_neted", 4, 12, ALBASTRU},
    {"nod_simetric", 20, 12, ALBASTRU},
    {"seg_drept", 20, 6, PORTOCALIU},
    {"seg_drept", 12, 12, NEGRU},
    {"seg_arc", 20, 18, PORTOCALIU},
    {"seg_arc", 12, 6, NEGRU},
    {"seg_arc", 12, 14, GOL},
    {"seg_bezier", 20, 6, PORTOCALIU},
    {"potrivire", 3, 20, PORTOCALIU},
    {"potrivire", 21, 20, PORTOCALIU},
    {"lupa", 10, 10, QColor(0xe8, 0xf0, 0xfd)},
    {"lupa", 18, 18, NEGRU},
    {"proprietati", 8, 6, ALBASTRU},
    {"proprietati", 12, 6, NEGRU},
    {"proprietati", 12, 9, GOL},
    // tools and simulation
    {"scula_burghiu", 12, 14, PORTOCALIU},
    {"scula_burghiu", 12, 5, OTEL},
    {"scula_v", 12, 15, ALBASTRU},
    {"scula_cilindrica", 12, 13.75, ALBASTRU},
    {"scula_cilindrica", 12, 11.75, ALB},
    {"sim_3d", 12, 16, LATURI},
    {"sim_3d", 5, 16, FATA},
    {"sim_3d", 12, 8, ALBASTRU},
    {"sim_play", 10, 12, ALBASTRU},
    {"sim_play", 19, 5, GOL},
    {"sim_pauza", 8.1, 12, ALBASTRU},
    {"sim_pauza", 12, 12, GOL},
    {"sim_inceput", 6.2, 12, NEGRU},
    {"sim_inceput", 14, 12, NEGRU},
    {"sim_inceput", 18, 3, GOL},
    {"sim_sfarsit", 17.8, 12, NEGRU},
    {"sim_sfarsit", 6, 3, GOL},
    {"sim_pas_inainte", 9, 12, NEGRU},
    {"sim_pas_inainte", 17.2, 12, NEGRU},
    {"sim_pas_inapoi", 15, 12, NEGRU},
    {"sim_pas_inapoi", 6.8, 12, NEGRU},
    {"sim_pas_inapoi", 20, 12, GOL},
    {"sim_sus", 12, 12, LATURI},
    {"sim_sus", 6, 7, FATA},
    {"sim_iso", 12, 12, FATA},
    {"sim_iso", 7, 16, LATURI},
    {"sim_iso", 17, 16, LATURI},
    {"sim_fata", 12, 15, LATURI},
    {"sim_fata", 12, 11, FATA},
    {"sim_traseu", 3, 12, ALBASTRU},
    {"sim_traseu", 5, 21.5, PORTOCALIU},
};

// The inputs arrive as straight ARGB32, where a pixel of alpha 1 may hold any strong colour;
// multiplied by its alpha, that colour shrinks to almost nothing.
QImage premultiplicata(const QImage& im) {
    return im.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// Compared as painted (premultiplied): the colour of an almost transparent
// edge pixel means nothing on its own.
void asemanatoare(const QImage& a, const QImage& b, const char* ce) {
    // The sizes come first because the loop uses the coordinates of one image to read both. A
    // failed ASSERT leaves only this helper; the calling test goes on.
    ASSERT_EQ(a.size(), b.size());
    const QImage pa = premultiplicata(a), pb = premultiplicata(b);
    // Differing pixels are counted and reported once, instead of one failure per pixel of a 48 x
    // 48 image.
    int diferite = 0;
    for (int y = 0; y < pa.height(); ++y)
        for (int x = 0; x < pa.width(); ++x) {
            const QRgb u = pa.pixel(x, y), v = pb.pixel(x, y);
            // The largest difference among the four channels, so a change in a single channel is
            // enough to count and is not averaged away.
            const int d =
                std::max({std::abs(qRed(u) - qRed(v)), std::abs(qGreen(u) - qGreen(v)),
                          std::abs(qBlue(u) - qBlue(v)), std::abs(qAlpha(u) - qAlpha(v))});
            // Differences up to 3 are put down to antialiasing, the same allowance as the default
            // of aproape.
            if (d > 3) ++diferite;
        }
    // `ce` names the pair, since the images themselves are not printed. Even one pixel beyond the
    // tolerance fails.
    EXPECT_EQ(diferite, 0) << ce;
}

// The finished icon at its largest size, with straight pixels. Grid point (x, y) is at pixel (2x,
// 2y), so the centre of the grid is pixel (24, 24).
QImage icoana48(const char* nume) {
    return ajutor::drept(icoana(nume).pixmap(QSize(48, 48)).toImage());
}

} // namespace

// Walks the whole table and goes on after a failure, so one run lists all the points that are off,
// each with its place and the colour found.
TEST(Desene, InksAtTheirPlaces) {
    for (const Fapt& f : FAPTE) {
        // The drawing is rendered at ten pixels per unit, where a stroke one unit wide covers ten
        // pixels and its middle is free of antialiased edges.
        const QColor c = la(ajutor::desen(f.nume), f.x, f.y);
        if (f.culoare) {
            EXPECT_TRUE(aproape(c, *f.culoare))
                << f.nume << " (" << f.x << ", " << f.y << "): " << ajutor::text(c).toStdString()
                << " instead of " << ajutor::text(*f.culoare).toStdString();
        } else {
            // Only alpha is tested: the colour channels of a fully transparent pixel carry no
            // meaning. No tolerance is given, so even a faint edge reaching the point fails.
            EXPECT_EQ(c.alpha(), 0)
                << f.nume << " (" << f.x << ", " << f.y << "): " << ajutor::text(c).toStdString();
        }
    }
}

// Squares must be turned with the curve, not merely placed on it. Each is probed near a corner,
// where only a turned square has ink, and for the middle ones also beside a side.
TEST(Desene, SquaresAlongThePathFollowItsTangent) {
    // The curve is repeated here to compute positions and tangents, so it has to stay equal to the
    // one the "pe_cale" drawing uses.
    QPainterPath c(QPointF(2, 20));
    c.cubicTo(6, 2, 16, 26, 22, 5);
    const QImage im = ajutor::desen("pe_cale");
    // Fractions of the curve's length, as pointAtPercent counts them, not the cubic's own
    // parameter. Each is the centre of a square.
    for (double t : {0.08, 0.37, 0.65, 0.93}) {
        // Screen directions: Qt's tangent angle is counter-clockwise, y runs down.
        const QPointF m = c.pointAtPercent(t);
        // Unit vector at `grade` degrees from the tangent, counter-clockwise as seen on the
        // screen: 0 is along the curve and 90 across it.
        auto directie = [&](double grade) {
            const double a = (c.angleAtPercent(t) + grade) * M_PI / 180;
            return QPointF(std::cos(a), -std::sin(a));
        };
        // The first point is 3.2 * 0.7071 = 2.26 units both along and across the tangent, the
        // second 3.5 units straight across. A turned square whose half side lies between 2.26 and
        // 3.5 covers the first and leaves the second clear.
        const QPointF colt = m + 3.2 * directie(45), lateral = m + 3.5 * directie(90);
        // Nearly opaque is enough, which leaves room for some antialiasing close to the corner.
        EXPECT_GT(la(im, colt.x(), colt.y()).alpha(), 200) << t;
        // Beside the square, across the curve (the ends of the curve bend back too near).
        if (t > 0.3 && t < 0.7) {
            // With the range above, this is checked at 0.37 and 0.65 only.
            EXPECT_EQ(la(im, lateral.x(), lateral.y()).alpha(), 0) << t;
        }
    }
}

// Reads the finished icon because the alpha must survive into the pixmap: drawn over white, the
// same fill would look right on a light background and read as opaque here.
TEST(Desene, TranslucentFillsOverTransparency) {
    // The groove and the hill are the accent blue at alpha 70, in the icon itself.
    for (const char* nume : {"op_gravura_v", "op_relief"}) {
        // Pixel (24, 24) is the grid point (12, 12), inside both filled shapes.
        const QColor c = icoana48(nume).pixelColor(24, 24);
        // Two units are needed at this alpha, since premultiplied storage rounds: 111 is kept as
        // 111 * 70 / 255 = 30, which reads back as 109.
        EXPECT_TRUE(aproape(c, QColor(47, 111, 224, 70), 2))
            << nume << ajutor::text(c).toStdString();
    }
}

// Commands that are opposites, or the same idea along the other axis, must be exact images of each
// other. The second picture is transformed and then compared pixel by pixel; transformed() shifts
// the result back into view, so both stay 48 x 48.
TEST(Desene, MirroredAndTurnedPairs) {
    // Antialiasing is not mirror-exact: a few units per channel.
    asemanatoare(icoana48("reface"), icoana48("anuleaza").transformed(QTransform::fromScale(-1, 1)),
                 "reface");
    // A vertical flip: y runs down, so scaling it by -1 turns the upward arrow into the downward
    // one.
    asemanatoare(icoana48("jos"), icoana48("sus").transformed(QTransform::fromScale(1, -1)), "jos");
    // A quarter turn clockwise.
    asemanatoare(icoana48("inaltime"), icoana48("latime").transformed(QTransform().rotate(90)),
                 "inaltime");
}

// Some drawings must share an outline and others must not look alike. The first part compares two
// icons pixel by pixel; the rest only require that pairs differ somewhere.
TEST(Desene, SharedOutlinesAndStates) {
    // `forma` is the star in another colour: the same coverage, pixel for pixel.
    const QImage forma = icoana48("forma"), stea = icoana48("stea");
    // Set by the first pixel whose colour differs. It is needed because the alpha comparison alone
    // would also hold for two identical icons.
    bool alta_culoare = false;
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 48; ++x) {
            // Alpha is compared without tolerance: the same outline drawn with the same widths
            // gives the same edge pixels whatever the colour. ASSERT ends the test at the first
            // mismatch, which avoids thousands of messages.
            ASSERT_EQ(forma.pixelColor(x, y).alpha(), stea.pixelColor(x, y).alpha());
            alta_culoare |= forma.pixelColor(x, y) != stea.pixelColor(x, y);
        }
    EXPECT_TRUE(alta_culoare);
    // The toggles are different drawings.
    for (const auto& [a, b] :
         {std::pair{"lacat", "lacat_deschis"}, std::pair{"ochi", "ochi_inchis"},
          std::pair{"proportional", "proportional_nu"}, std::pair{"sim_play", "sim_pauza"}})
        EXPECT_NE(icoana48(a), icoana48(b)) << a;
    // `fata`, `ord_fata` and `sim_fata` are three drawings.
    EXPECT_NE(icoana48("fata"), icoana48("ord_fata"));
    // Inequality between two drawings does not carry over to a third, so the three names need all
    // three comparisons.
    EXPECT_NE(icoana48("fata"), icoana48("sim_fata"));
    EXPECT_NE(icoana48("ord_fata"), icoana48("sim_fata"));
    // `simplify` is no "sim_" name.
    EXPECT_GT(ajutor::acoperire(icoana48("simplify")), 100);
}

// Letter shapes depend on the font, so no single point is fixed. The test asks for dark pixels in
// the label's box at each size and, at 48 px, for their extent to be centred.
TEST(Desene, LabelsInkAndCentred) {
    struct Eticheta {
        const char* nume;
        // In grid units, as x, y, width and height: {4, 2, 16, 7} spans x from 4 to 20 and y from
        // 2 to 9.
        QRectF cutie; // where the label is centred
    };
    for (const Eticheta& e :
         {Eticheta{"text", {0, 0, 24, 24}}, Eticheta{"cota", {4, 2, 16, 7}},
          Eticheta{"variabile", {0, 0, 24, 24}}, Eticheta{"rot", {4, 4, 16, 16}}}) {
        // Label pixels: dark ink inside the box, at every size.
        for (int m : MARIMI) {
            // Each size is read from its own pixmap, so a label that vanishes only in the small
            // icon is noticed.
            const QImage im = ajutor::drept(icoana(e.nume).pixmap(QSize(m, m)).toImage());
            const double k = m / 24.0;
            // An empty extent: the left edge starts at the far right and the right edge at 0, so
            // the first dark pixel sets both.
            double stanga = m, dreapta = 0;
            int negre = 0;
            // The box in pixels, with the end excluded. At 48 px, k is 2 and the box of "cota"
            // covers columns 8 to 39 and rows 4 to 17.
            for (int y = int(e.cutie.top() * k); y < int(e.cutie.bottom() * k); ++y)
                for (int x = int(e.cutie.left() * k); x < int(e.cutie.right() * k); ++x) {
                    const QColor c = im.pixelColor(x, y);
                    // Pixels mostly covered by ink count, faint edges do not. The colour is
                    // rebuilt without its alpha because aproape compares that channel too, and a
                    // partly covered pixel would otherwise fail on it.
                    if (c.alpha() > 160 &&
                        aproape(QColor(c.red(), c.green(), c.blue()), NEGRU, 40)) {
                        ++negre;
                        stanga = std::min<double>(stanga, x);
                        // One past the pixel, its right edge. Ink in columns 20 to 27 then has its
                        // centre at (20 + 28) / 2 = 24, the true middle of 48 px; without the 1 it
                        // would be half a pixel to the left.
                        dreapta = std::max<double>(dreapta, x + 1);
                    }
                }
            // At least one pixel is asked for, as a thin letter at 16 px may leave very few that
            // are dark enough.
            EXPECT_GT(negre, 0) << e.nume << " " << m;
            // The centre is checked at the largest size only, where a pixel is the smallest part
            // of a unit. For a box centred at 12 the ink's centre may lie between 21 and 27. The
            // names are compared as std::string because == on two char pointers would compare
            // addresses.
            if (m == 48 && std::string(e.nume) != "rot" && std::string(e.nume) != "cota") {
                // Only the label is in its box: its ink is centred across it.
                EXPECT_NEAR((stanga + dreapta) / 2, e.cutie.center().x() * k, 1.5 * k) << e.nume;
            }
        }
    }
}
