// Text painting (the ink inside the calculated box) and the grid (steps by
// zoom, major lines, the zone, far from the origin).

#include "comun/inregistrare.h"
#include "desen.h"

#include "comun/font_fixat.h"

#include <QPainter>
#include <cmath>

using namespace ajutor;

namespace {

// Ink tests compare painted pixels with boxes computed by the geometry code, while grid tests
// mostly read recorded draw calls, where positions are exact.
class TextGrila : public DesenTest {};

// Projects p on the line through a and b and clamps the foot to the segment, so beyond an end the
// distance is to that end. For p (5, 3), a (0, 0), b (4, 0), t is 20/16, clamped to 1, and the
// result is the length of (-1, -3), about 3.16. A segment of zero length takes t = 0, which avoids
// dividing by zero.
double dist_segment(QPointF p, QPointF a, QPointF b) {
    const QPointF d = b - a;
    const double l2 = QPointF::dotProduct(d, d);
    const double t = l2 > 0 ? std::clamp(QPointF::dotProduct(p - a, d) / l2, 0.0, 1.0) : 0.0;
    const QPointF q = a + t * d - p;
    return std::hypot(q.x(), q.y());
}

// Pixels of ink (clearly not background) that lie farther than `tol` pixels
// outside every one of the boxes.
int cerneala_afara(const QImage& img, const std::vector<QPolygonF>& cutii, double tol) {
    int afara = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            // Faint differences, such as the weakest antialiased edge pixels, count as background.
            if (diferenta(img.pixel(x, y), FUNDAL_PLANSA.rgb()) <= 24) continue;
            const QPointF c(x + 0.5, y + 0.5);
            bool bine = false;
            for (const QPolygonF& pol : cutii) {
                if (pol.containsPoint(c, Qt::OddEvenFill)) bine = true;
                // Edges are tried only when the centre is outside the polygon; the modulo closes
                // the ring. The added 0.5 is there because the distance starts at the pixel's
                // centre, not at its near side.
                for (int i = 0; i < pol.size() && !bine; ++i)
                    bine = dist_segment(c, pol[i], pol[(i + 1) % pol.size()]) <= tol + 0.5;
                if (bine) break;
            }
            if (!bine) ++afara;
        }
    return afara;
}

// Bounding rectangle of the ink, grown one pixel at a time; it stays empty when nothing was
// painted.
QRect cerneala(const QImage& img) {
    QRect r;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (diferenta(img.pixel(x, y), FUNDAL_PLANSA.rgb()) > 24) r |= QRect(x, y, 1, 1);
    return r;
}

} // namespace

TEST_F(TextGrila, CernealaInCutiaCalculata) {
    struct Caz {
        const char* nume;
        const char* a;
        const char* kx;
        const char* nx;
        const char* text;
    };
    const Caz cazuri[] = {
        {"drept", "0", "100", "1", "Agy"},     {"rotit_30", "30", "100", "1", "Wqj"},
        {"vertical", "90", "100", "1", "Tx"},  {"intins_50", "0", "50", "1", "MW"},
        {"lat_180", "-20", "180", "1", "fig"}, {"sir_3", "15", "100", "3", "Q8"},
    };
    // Grid lines differ from the background too and would be counted as ink.
    p->arata_grila = false;
    for (const Caz& c : cazuri) {
        SCOPED_TRACE(c.nume);
        ed.nou();
        auto t = forma("T", "text",
                       {{"x", "10"},
                        {"y", "20"},
                        {"h", "12"},
                        {"a", c.a},
                        {"kx", c.kx},
                        {"nx", c.nx},
                        {"px", "45"}});
        t->text = c.text;
        t->umplere = "#000000";
        pune({t});
        // At this view the text's point (10, 20) lands on screen at (100 + 10 * 5, 450 - 20 * 5) =
        // (150, 350).
        p->z = 5;
        p->tx = 100;
        p->ty = 450;
        const QImage img = poza();
        img.save(captura_desen(QStringLiteral("text_") + c.nume));
        const ValoriEvaluate v = *ed.calc->val.value("T");
        const geometrie::Colturi k = geometrie::text_cutie(v, t->text, t->font);
        std::vector<QPolygonF> cutii;
        // One box per instance: the same corners shifted by that instance's offset, then taken to
        // the screen. Ink may lie in any of them.
        for (const Punct2& d : geometrie::instante(v)) {
            QPolygonF pol;
            for (const Punct2& q : k)
                pol << p->la_ecran(q.x + d.x, q.y + d.y);
            cutii.push_back(pol);
        }
        // Needed beside the next check, which a blank picture would pass with 0 pixels outside.
        EXPECT_FALSE(cerneala(img).isEmpty());
        EXPECT_EQ(cerneala_afara(img, cutii, 1.0), 0);
        // Only the "drept" case gets here. A turned box has a bounding rectangle larger than
        // itself, so its sides could not be compared this way.
        if (QLatin1String(c.a) == u"0" && QLatin1String(c.kx) == u"100") {
            // And the glyphs fill it: the ink reaches every side of the box.
            const QRectF b = cutii[0].boundingRect();
            const QRect ink = cerneala(img);
            EXPECT_NEAR(ink.left(), b.left(), 1.5);
            // QRect::right() and bottom() name the last pixel inside, so 1 is added to reach the
            // outer border.
            EXPECT_NEAR(ink.right() + 1, b.right(), 1.5);
            EXPECT_NEAR(ink.top(), b.top(), 1.5);
            EXPECT_NEAR(ink.bottom() + 1, b.bottom(), 1.5);
        }
    }
}

TEST_F(TextGrila, AsezareaTextului) {
    p->arata_grila = false;
    p->z = 4;
    p->tx = 200;
    p->ty = 400;
    // Each call starts a new document, so only one text is ever measured. "HH" has no descenders,
    // which lets the bottom of the ink stand for the baseline.
    const auto ink = [&](const char* a, const char* kx, const char* h) {
        ed.nou();
        auto t = forma("T", "text", {{"x", "10"}, {"y", "20"}, {"h", h}, {"a", a}, {"kx", kx}});
        t->text = "HH";
        pune({t});
        return cerneala(poza());
    };
    const QRect drept = ink("0", "100", "10");
    // The baseline starts at (10, 20): capitals stand on it, upright.
    EXPECT_NEAR(drept.bottom() + 1, p->la_ecran(10, 20).y(), 1.5);
    EXPECT_NEAR(drept.left(), p->la_ecran(10, 20).x(), 4);
    const QRect vertical = ink("90", "100", "10");
    EXPECT_GT(vertical.height(), vertical.width()) << "reads from bottom to top";
    // Turned by 90 degrees, the baseline runs upward and the letters' tops point left, so the ink
    // ends on the right at the anchor's x.
    EXPECT_NEAR(vertical.right() + 1, p->la_ecran(10, 20).x(), 1.5);
    const QRect ingust = ink("0", "50", "10");
    EXPECT_NEAR(ingust.height(), drept.height(), 1);
    EXPECT_NEAR(ingust.width(), drept.width() / 2.0, 2);
    const QRect minim = ink("0", "-20", "10");
    EXPECT_LE(minim.width(), 3) << "a width factor below 1 percent counts as 1 percent";
    EXPECT_TRUE(ink("0", "100", "-3").isEmpty()) << "0.001 mm high: no visible ink";
}

TEST_F(TextGrila, PasiiGrileiDupaZoom) {
    // Each row holds the zoom, the fine step and the major step. The fine step is the smallest of
    // 1, 5, 10, 50, 100 and so on that spans at least 12 pixels: at 2.4 a step of 5 gives 12, at
    // 2.39 only 11.95, so 10 is taken.
    const std::tuple<double, double, double> cazuri[] = {
        {200, 1, 5},    {12, 1, 5},     {11.99, 5, 10},        {2.4, 5, 10},
        {2.39, 10, 50}, {0.5, 50, 100}, {0.0001, 500000, 1e6},
    };
    for (const auto& [zoom, pas, mare] : cazuri) {
        SCOPED_TRACE(zoom);
        p->z = zoom;
        p->tx = 33.3;
        p->ty = 417.7;
        Inregistrare dev(p->size());
        QPainter q(&dev);
        p->_grila(q);
        q.end();
        const auto& a = dev.apeluri();
        // Also guards the indexing from the end of the list further down.
        ASSERT_GE(a.size(), 4u);
        // Sorted x positions of the vertical lines drawn in one colour. Path elements are read in
        // pairs, start and end of a line, and equal x marks a vertical one.
        const auto verticale = [&](const QColor& c) {
            std::vector<double> x;
            for (const Apel& k : a) {
                if (k.fel != Apel::cale || k.pen.color() != c) continue;
                for (int i = 0; i < k.drum.elementCount(); i += 2) {
                    const auto e = k.drum.elementAt(i), f = k.drum.elementAt(i + 1);
                    if (e.x == f.x) x.push_back(e.x);
                }
            }
            std::sort(x.begin(), x.end());
            return x;
        };
        const std::vector<double> mici = verticale(QColor("#ecece6"));
        const std::vector<double> mari = verticale(QColor("#d8d8d0"));
        // The fine step is measured over both colours together, since a major line can stand where
        // a fine one would and leave a wider gap in the fine set.
        std::vector<double> toate = mici;
        toate.insert(toate.end(), mari.begin(), mari.end());
        std::sort(toate.begin(), toate.end());
        ASSERT_GE(toate.size(), 2u);
        EXPECT_NEAR(toate[1] - toate[0], pas * zoom, 1e-6 * pas * zoom);
        // At zoom 200 major lines are 5 * 200 = 1000 pixels apart, so the view may hold fewer than
        // two.
        if (mari.size() >= 2) {
            EXPECT_NEAR(mari[1] - mari[0], mare * zoom, 1e-6 * mare * zoom);
        }
        // Undoes the view to get millimetres. std::remainder measures to the nearest multiple, so
        // a value slightly below one gives a tiny negative, not nearly a whole step.
        for (double x : mari)
            EXPECT_NEAR(std::remainder((x - p->tx) / zoom, mare), 0.0, 1e-6 * mare);
        // The origin lines last: the vertical one reddish, then the horizontal one greenish.
        EXPECT_EQ(a[a.size() - 2].pen.color(), QColor("#c9a0a0"));
        EXPECT_EQ(a.back().pen.color(), QColor("#a0c9a0"));
    }
}

TEST_F(TextGrila, GrilaLaTreiZoomuri) {
    pune({dreptunghi("A", 0, 0, 40, 25)});
    for (const double zoom : {0.5, 2.4, 20.0}) {
        p->z = zoom;
        p->tx = 120;
        p->ty = 480;
        const QImage img = poza();
        img.save(captura_desen(QStringLiteral("grila_%1").arg(zoom)));
        // The origin lines cross at the origin's pixel, over every other line.
        const QPoint o = px(0, 0);
        // On a pixel border each spreads over two columns or rows.
        const auto rosiatic = [](QRgb c) { return qRed(c) - qGreen(c) > 15; };
        const auto verzui = [](QRgb c) { return qGreen(c) - qRed(c) > 15; };
        // Sampled below and left of the origin, away from the rectangle, which extends right and
        // up from it.
        EXPECT_GE(numara(img, QRect(o.x() - 1, o.y() + 100, 2, 1), rosiatic), 1);
        EXPECT_GE(numara(img, QRect(o.x() - 60, o.y() - 1, 1, 2), verzui), 1);
    }
}

TEST_F(TextGrila, ZonaSiDepartareaDeOrigine) {
    p->z = 0.5;
    p->tx = 0; // the left edge lies on a multiple of the step: the first line is on it
    p->ty = 600;
    // At zoom 0.5 the step is 50 mm, or 25 pixels, so -400 is 16 steps left of tx and -300 is 36
    // steps above ty: lines fall exactly on the zone's edges.
    p->_zona = std::array<double, 4>{-400, -300, 1200, 900};
    Inregistrare dev(p->size());
    QPainter q(&dev);
    p->_grila(q);
    q.end();
    // If no path is recorded these stay at 1e9 and the checks below fail.
    double stanga = 1e9, sus = 1e9;
    for (const Apel& k : dev.apeluri())
        if (k.fel == Apel::cale)
            for (int i = 0; i < k.drum.elementCount(); ++i) {
                stanga = std::min(stanga, k.drum.elementAt(i).x);
                sus = std::min(sus, k.drum.elementAt(i).y);
            }
    EXPECT_DOUBLE_EQ(stanga, -400);
    EXPECT_DOUBLE_EQ(sus, -300);
    p->_zona.reset();

    // Zoomed to fit a shape 1e17 mm out: one step no longer changes the
    // position, and the grid stops there instead of never.
    p->_incadreaza({{1e17, 1e17, 1e17 + 10, 1e17 + 10}});
    // Near 1e17 neighbouring doubles are 16 apart, so adding 1 or 5 gives the same number back. A
    // fresh recorder keeps the first grid's calls out of the count.
    Inregistrare dev2(p->size());
    QPainter q2(&dev2);
    p->_grila(q2);
    q2.end();
    EXPECT_GE(dev2.apeluri().size(), 2u);
    // The same distance through the whole paint, with a real shape; the test passes here by
    // finishing.
    pune({dreptunghi("DEPARTE", 1e17, 1e17, 10, 10)});
    p->tot();
    poza();
}
