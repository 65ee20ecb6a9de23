// The box of painter layers and the arrangement of a drawing on sheets:
// orientation, scale and sheet grid, and the texts that report them.

#include "schimb/export_vector.h"

#include "baza/eroare.h"

#include <gtest/gtest.h>

namespace ev = export_vector;

namespace {

ev::Strat strat(const QRectF& r, std::optional<QString> contur = {}, double grosime = 0.1) {
    ev::Strat s;
    s.cale.addRect(r);
    s.contur = std::move(contur);
    s.grosime = grosime;
    return s;
}

} // namespace

TEST(AsezareExport, CutiaStraturilor) {
    EXPECT_EQ(ev::cutie({}), QRectF());
    // A stroke widens the box by half its width; a large width without a stroke adds nothing.
    EXPECT_EQ(ev::cutie({strat({0, 0, 10, 10}, QString("#000000"), 2)}), QRectF(-1, -1, 12, 12));
    EXPECT_EQ(ev::cutie({strat({0, 0, 10, 10}, std::nullopt, 5)}), QRectF(0, 0, 10, 10));
    EXPECT_EQ(ev::cutie({strat({0, 0, 10, 10}, QString(""), 5)}), QRectF(0, 0, 10, 10));
    // A layer of no size starts a union but adds nothing to one started.
    ev::Strat punct;
    punct.cale.moveTo(100, 100);
    EXPECT_EQ(ev::cutie({punct, strat({0, 0, 10, 10})}), QRectF(0, 0, 10, 10));
    EXPECT_EQ(ev::cutie({strat({0, 0, 10, 10}), punct}), QRectF(0, 0, 10, 10));
    // A flat layer (no height) still widens the union.
    ev::Strat linie;
    linie.cale.moveTo(0, 50);
    linie.cale.lineTo(30, 50);
    EXPECT_EQ(ev::cutie({strat({0, 0, 10, 10}), linie}), QRectF(0, 0, 30, 50));
    // Curves count by their extent, not their control points.
    ev::Strat cerc;
    cerc.cale.addEllipse(QRectF(0, 0, 10, 10));
    const QRectF c = ev::cutie({cerc});
    EXPECT_NEAR(c.width(), 10, 1e-9);
}

TEST(AsezareExport, TextScara) {
    const struct {
        double f;
        const char* t;
    } cazuri[] = {{5, "5:1"},       {2, "2:1"},        {1, "1:1"},         {0.5, "1:2"},
                  {0.2, "1:5"},     {0.1, "1:10"},     {0.05, "1:20"},     {0.04, "1:25"},
                  {0.02, "1:50"},   {0.01, "1:100"},   {0.005, "1:200"},   {0.002, "1:500"},
                  {0.3, "1:3.33"},  {1 / 1234.5, "1:1230"}, {2.5, "2.5:1"}, {0.999999, "1:1"},
                  {0.15, "1:6.67"}, {0.0004, "1:2500"}, {0.001385, "1:722"}, {1e-7, "1:1e+07"}};
    for (const auto& c : cazuri)
        EXPECT_EQ(ev::text_scara(c.f), c.t) << c.f;
}

TEST(AsezareExport, Aseaza) {
    const struct {
        double w, h;
        const char* foaie;
        const char* scara;
        const char* orientare;
        double factor;
        bool peisaj;
        int coloane, randuri;
    } cazuri[] = {
        // The largest standard scale that fits one sheet, landscape when it allows more.
        {1000, 500, "A4", "incape", "auto", 0.2, true, 1, 1},
        {190, 269, "A4", "incape", "auto", 1, false, 1, 1},
        {190.0000001, 269, "A4", "incape", "auto", 1, false, 1, 1},
        {100, 100, "A4", "incape", "auto", 1, false, 1, 1},
        {400, 250, "A4", "incape", "auto", 0.5, true, 1, 1},
        {10, 10, "A4", "incape", "auto", 5, false, 1, 1},
        {200000, 1, "A4", "incape", "auto", 0.001385, true, 1, 1},
        {0, 0, "A4", "incape", "auto", 5, false, 1, 1},
        // The exact fit.
        {500, 300, "A4", "umple", "auto", 0.554, true, 1, 1},
        {0, 0, "A4", "umple", "auto", 190 / 0.000001, false, 1, 1},
        // A fixed scale: the orientation with fewer sheets, portrait on a tie.
        {380, 269, "A4", "1", "auto", 1, false, 2, 1},
        {277, 182, "A4", "1", "auto", 1, true, 1, 1},
        {380, 300, "A4", "1", "auto", 1, false, 2, 2},
        {3000, 2000, "A4", "0.1", "auto", 0.1, false, 2, 1},
        {600, 400, "A4", "1", "auto", 1, false, 4, 2},
        // A forced orientation even when the other would allow more.
        {1000, 500, "A4", "incape", "portret", 0.1, false, 1, 1},
        {100, 300, "A4", "incape", "peisaj", 0.5, true, 1, 1},
        // Equal factors and sheet counts: portrait, the first candidate.
        {1000, 500, "A3", "incape", "auto", 0.2, false, 1, 1},
    };
    for (const auto& c : cazuri) {
        const ev::Asezare a = ev::aseaza(QRectF(0, 0, c.w, c.h), c.foaie, c.scara, c.orientare);
        const std::string caz = std::to_string(c.w) + " x " + std::to_string(c.h) + " " + c.scara +
                                " " + c.orientare;
        EXPECT_NEAR(a.factor, c.factor, c.factor * 1e-9) << caz;
        EXPECT_EQ(a.peisaj(), c.peisaj) << caz;
        EXPECT_EQ(a.coloane, c.coloane) << caz;
        EXPECT_EQ(a.randuri, c.randuri) << caz;
        EXPECT_EQ(a.foaie, c.foaie);
    }
    // The zones of the table of sheets.
    const ev::Asezare a4 = ev::aseaza(QRectF(0, 0, 10, 10), "A4", "1", "peisaj");
    EXPECT_EQ(a4.zona(), std::make_pair(277.0, 182.0));
    EXPECT_EQ(ev::aseaza(QRectF(0, 0, 10, 10), "Letter", "1", "portret").zona().second,
              279.4 - 28);
    // A number given as a number behaves as its text.
    EXPECT_EQ(ev::aseaza(QRectF(0, 0, 380, 269), "A4", 1.0).coloane, 2);

    // What cannot be arranged says so.
    for (const char* s : {"x", "0", "-1", "nan", "inf", ""})
        EXPECT_THROW(ev::aseaza(QRectF(0, 0, 10, 10), "A4", s), Eroare) << s;
    EXPECT_THROW(ev::aseaza(QRectF(0, 0, 10, 10), "B5"), Eroare);
}

TEST(AsezareExport, TextulAsezarii) {
    EXPECT_EQ(ev::aseaza(QRectF(0, 0, 1000, 500), "A3", 0.2, "peisaj").text(),
              "A3 landscape, scale 1:5");
    EXPECT_EQ(ev::aseaza(QRectF(0, 0, 380, 269), "A4", 1.0).text(),
              "A4 portrait, scale 1:1, on 2 sheets (1 x 2)");
    EXPECT_EQ(ev::aseaza(QRectF(0, 0, 600, 400), "A4", 1.0).text(),
              "A4 portrait, scale 1:1, on 8 sheets (2 x 4)");
    EXPECT_EQ(ev::aseaza(QRectF(0, 0, 400, 250), "A4").text(), "A4 landscape, scale 1:2");
}
