// Fills whose rings cross and touch, and shapes of very many points: the
// upload counts where a fill's rings meet before any GEOS step, the fills
// past its budget are painted by the painter from tiles made off the
// window's thread, and a zoom or a pan of the settled window runs no GEOS
// and fills nothing anew.

#include "plansa/desen.h"

#include <QTest>
#include <QWheelEvent>
#include <cmath>
#include <limits>
#include <numbers>

using namespace ajutor;

namespace {

// An n x n array of circles of radius `r`, `pas` apart: neighbours
// overlap when pas < 2 r.
model::FormaPtr cercuri(const QString& nume, int n, double pas, double r = 5) {
    auto c = cerc(nume, 0, 0, r);
    c->campuri.seteaza("nx", QString::number(n));
    c->campuri.seteaza("ny", QString::number(n));
    c->campuri.seteaza("px", QString::number(pas));
    c->campuri.seteaza("py", QString::number(pas));
    return c;
}

// The closed polyline through every k-th of n points on a circle.
std::vector<geometrie::Contur> stea(int n, int k, double raza = 50) {
    geometrie::Contur c;
    c.inchisa = true;
    for (int i = 0; i < n; ++i) {
        const double a = 2 * std::numbers::pi * static_cast<double>((i * k) % n) / n;
        c.puncte.push_back({raza * std::cos(a), raza * std::sin(a)});
    }
    return {c};
}

model::FormaPtr stea_forma(const QString& nume, int n, int k) {
    PuncteText pt;
    const std::vector<geometrie::Contur> s = stea(n, k);
    for (const Punct2& q : s[0].puncte)
        pt.append({QString::number(q.x, 'g', 17), QString::number(q.y, 'g', 17), "0"});
    return polilinie(nume, pt, true);
}

std::vector<geometrie::Contur> inele_cercuri(int n, double pas, int puncte = 72) {
    std::vector<geometrie::Contur> r;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            geometrie::Contur c;
            c.inchisa = true;
            for (int k = 0; k < puncte; ++k) {
                const double a = 2 * std::numbers::pi * k / puncte;
                c.puncte.push_back({i * pas + 5 * std::cos(a), j * pas + 5 * std::sin(a)});
            }
            r.push_back(std::move(c));
        }
    return r;
}

class UmpleriMari : public PlansaTest {
public:
    UmpleriMari() {
        p->resize(800, 600);
        QCoreApplication::processEvents();
    }
    QImage poza() { return p->grab().toImage().convertToFormat(QImage::Format_RGB32); }
    // The picture once the tiles its paints asked for have come, as the
    // window shows it when it has settled.
    QImage asezata() {
        QImage img;
        for (int k = 0; k < 8; ++k) {
            if (p->_dale) p->_dale->lipsa = 0;
            img = poza();
            if (!p->_dale || p->_dale->lipsa == 0) break;
            p->_dale->asteapta();
        }
        return img;
    }
    QPoint px(double x, double y) const { return p->la_ecran(x, y).toPoint(); }
    // The one shape `f`, whole in view and settled: its fill is left to the
    // painter with no GEOS step, and the painter paints it from tiles.
    QImage pe_pictor(const model::FormaPtr& f, const QString& poza_nume) {
        const size_t pasi = plansa_gl::pasi_geos();
        pune({f});
        p->tot();
        const QImage img = asezata();
        img.save(captura_desen(poza_nume));
        EXPECT_TRUE(p->_gl);
        EXPECT_EQ(p->_gl_rest, QStringList{f->nume});
        EXPECT_EQ(plansa_gl::pasi_geos(), pasi);
        EXPECT_TRUE(p->_dale && p->_dale->desenate > 0);
        return img;
    }
    void roteste(QPoint unde, int cat) {
        QWheelEvent ev(unde, p->mapToGlobal(unde), QPoint(), QPoint(0, cat), Qt::NoButton,
                       Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(p.get(), &ev);
    }
    void trage(QPoint de, QPoint la) {
        QTest::mousePress(p.get(), Qt::MiddleButton, {}, de);
        QTest::mouseMove(p.get(), (de + la) / 2);
        QTest::mouseMove(p.get(), la);
        QTest::mouseRelease(p.get(), Qt::MiddleButton, {}, la);
    }
};

} // namespace

// The count comes before any GEOS step and stops where the budget ends: an
// outline that crosses itself thousands of times, and copies whose points
// alone pass the budget, are refused without one; fills within it are cut.
TEST(TriunghiuriLaBuget, TheCountOfMeetingsDecidesBeforeGeos) {
    geometrie::Contur opt;
    opt.inchisa = true;
    opt.puncte = {{0, 0}, {10, 10}, {10, 0}, {0, 10}}; // a bow tie: one crossing
    const struct {
        const char* nume;
        std::vector<geometrie::Contur> c;
        bool taiat;
    } cazuri[] = {
        {"bow tie", {opt}, true},
        {"star 7/3", stea(7, 3), true},
        {"3 x 3 overlapping circles", inele_cercuri(3, 7), true},
        {"star 101/50", stea(101, 50), false},
        {"star 200/99", stea(200, 99), false},
        {"300 x 300 overlapping circles", inele_cercuri(300, 7), false},
    };
    for (const auto& k : cazuri) {
        SCOPED_TRACE(k.nume);
        size_t lucru = plansa_gl::LUCRU_TRIUNGHIURI;
        const size_t pasi = plansa_gl::pasi_geos();
        const std::optional<plansa_gl::Tablou> t = plansa_gl::triunghiuri(k.c, lucru);
        EXPECT_EQ(t.has_value(), k.taiat);
        EXPECT_LE(plansa_gl::LUCRU_TRIUNGHIURI - lucru, plansa_gl::LUCRU_TRIUNGHIURI);
        if (k.taiat) {
            EXPECT_GT(t->rows(), 0);
        } else {
            EXPECT_EQ(plansa_gl::pasi_geos(), pasi) << "no GEOS step for a refused fill";
        }
    }
}

// Where both paint a fill whose rings cross, the renderer's triangles cover
// what the painter's even-odd fill covers: a point under an even number of
// rings is empty, under an odd number filled.
TEST_F(UmpleriMari, TheRenderersFillOfCrossingRingsIsThePaintersFill) {
    auto c = cercuri("C", 3, 7);
    c->umplere = "#3080c0";
    c->culoare = QString(); // no outline: only the fill is judged
    // A heptagram {7/2}: its middle lies under two of its turns, its points under one.
    auto s = stea_forma("S", 7, 2);
    s->campuri.seteaza("x", "40");
    s->campuri.seteaza("y", "0");
    s->umplere = "#20a040";
    s->culoare = QString();
    pune({c, s});
    p->tot();
    const QImage gl = asezata();
    ASSERT_TRUE(p->_gl);
    EXPECT_TRUE(p->_gl_nume.contains("C"));
    EXPECT_TRUE(p->_gl_nume.contains("S"));
    EXPECT_TRUE(p->_gl_rest.isEmpty()) << p->_gl_rest.join(' ').toStdString();

    auto pictor = proaspata();
    pictor->resize(800, 600);
    pictor->_gl_incercat = true;
    const QImage pic = pictor->grab().toImage().convertToFormat(QImage::Format_RGB32);

    // The star's box is laid at its x, y.
    double x0 = 0, y0 = 0;
    const std::vector<geometrie::Contur> s7 = stea(7, 2);
    for (const Punct2& q : s7[0].puncte) {
        x0 = std::min(x0, q.x);
        y0 = std::min(y0, q.y);
    }
    const double sx = 40 - x0, sy = -y0;
    // Off the axes and the grid's lines, a millimetre and more from any edge.
    const struct {
        double x, y;
        QColor c;
    } puncte[] = {
        {7, 7, QColor("#3080c0")},        // one circle, its four neighbours around
        {14, 7, QColor("#3080c0")},       // one circle
        {14, 14, QColor("#3080c0")},      // one circle
        {3.5, 7.3, FUNDAL_PLANSA},        // two circles
        {7.3, 10.5, FUNDAL_PLANSA},       // two circles
        {sx, sy, FUNDAL_PLANSA},          // the star's middle: twice
        {sx + 44, sy, QColor("#20a040")}, // in one of its points: once
    };
    for (const auto& q : puncte) {
        const QPoint w = px(q.x, q.y);
        EXPECT_TRUE(aproape(gl.pixel(w), q.c, 4))
            << q.x << ", " << q.y << " GL: " << QColor(gl.pixel(w)).name().toStdString();
        EXPECT_TRUE(aproape(pic.pixel(w), q.c, 4))
            << q.x << ", " << q.y << " painter: " << QColor(pic.pixel(w)).name().toStdString();
    }
}

// The tiles paint what the painter paints, whatever the look: the same
// shapes painted straight and from tiles differ only along edges, where
// the tiles' fill is thinned to a quarter pixel.
TEST_F(UmpleriMari, TilesPaintWhatThePainterPaints) {
    p->_gl.reset();
    p->_gl_incercat = true;
    auto a = cercuri("A", 12, 7); // translucent fill, the layer's outline
    a->umplere = "#803080c0";
    auto b = cercuri("B", 12, 7); // opaque fill, no outline
    b->campuri.seteaza("cx", "100");
    b->umplere = "#20a040";
    b->culoare = QString();
    auto g = cercuri("G", 12, 7); // a stroke width, no fill
    g->campuri.seteaza("cy", "100");
    g->grosime = 0.8;
    g->culoare = "#c000c0";
    auto e = cercuri("E", 12, 7); // selected: the selection pen over the fill
    e->campuri.seteaza("cx", "100");
    e->campuri.seteaza("cy", "100");
    e->umplere = "#f0c000";
    pune({a, b, g, e});
    const struct {
        const char* vedere;
        double z, tx, ty;
    } vederi[] = {
        {"whole", 3.2, 20.37, 580.61},
        {"close, off the tiles' whole pixels", 17.5, -40.25, 900.5},
    };
    ed.selecteaza({"E"});
    for (const auto& v : vederi) {
        SCOPED_TRACE(v.vedere);
        p->z = v.z;
        p->tx = v.tx;
        p->ty = v.ty;
        p->puncte_dale = SIZE_MAX;
        p->pixeli_dale = std::numeric_limits<double>::infinity();
        p->intalniri_dale = SIZE_MAX;
        p->_fundal.reset();
        const QImage direct = poza();
        p->puncte_dale = 0;
        p->_fundal.reset();
        p->update();
        const QImage dale = asezata();
        ASSERT_TRUE(p->_dale);
        EXPECT_EQ(p->_dale->lipsa, 0u);
        direct.save(captura_desen(QStringLiteral("dale_direct_%1").arg(v.z)));
        dale.save(captura_desen(QStringLiteral("dale_dale_%1").arg(v.z)));
        int cerneala = 0, diferite = 0;
        for (int y = 0; y < direct.height(); ++y)
            for (int x = 0; x < direct.width(); ++x) {
                const QRgb d = direct.pixel(x, y);
                if (diferenta(d, FUNDAL_PLANSA.rgb()) > 8) ++cerneala;
                if (diferenta(d, dale.pixel(x, y)) > 48) ++diferite;
            }
        EXPECT_GT(cerneala, 20000);
        EXPECT_LE(diferite, cerneala / 200) << diferite << " of " << cerneala;
    }
}

// The filled 300 x 300 array whose circles overlap their neighbours froze
// the window half a minute at its opening and at every zoom or pan: its
// fill cost the upload nothing of GEOS and the painter filled its six and a
// half million edges at every repaint. It is left to the painter at once,
// which paints it from tiles; once they have come, repaints draw them, and
// a zoom or a pan by the wheel and the middle button runs no GEOS and asks
// only for the tiles it has not seen.
TEST_F(UmpleriMari, TheOverlappingArrayOpensZoomsAndPansWithoutGeosOrRefilling) {
    auto c = cercuri("C1", 300, 7);
    c->umplere = "#3080c0";
    const size_t pasi = plansa_gl::pasi_geos();
    const QImage img = pe_pictor(c, "dale_300x300");
    ASSERT_TRUE(p->_dale);
    EXPECT_TRUE(aproape(img.pixel(px(1050, 1050)), QColor("#3080c0"), 40));

    // The same view again: its tiles, nothing asked.
    const size_t cerute = p->_dale->cerute;
    p->_fundal.reset();
    asezata();
    EXPECT_EQ(p->_dale->cerute, cerute);

    // The wheel, close in: only the new view's tiles, and the even-odd fill
    // of the overlaps at that zoom. Each turn a step of its own.
    p->timp_monoton = [t = 0.0]() mutable { return t += 1.0; };
    const QPoint sub(300, 250);
    const Punct2 w = p->la_lume(sub);
    for (int k = 0; k < 25; ++k)
        roteste(sub, 120);
    p->_vedere_oprita(); // the view has rested: the exact picture
    ASSERT_GT(p->z, 20);
    const size_t inainte = p->_dale->cerute;
    const QImage aproape_img = asezata();
    aproape_img.save(captura_desen("dale_300x300_aproape"));
    EXPECT_EQ(plansa_gl::pasi_geos(), pasi);
    const size_t pe_ecran =
        static_cast<size_t>((800 / plansa::LATURA_DALA + 2) * (600 / plansa::LATURA_DALA + 2));
    EXPECT_GT(p->_dale->cerute, inainte);
    EXPECT_LE(p->_dale->cerute - inainte, 4 * pe_ecran); // the picture and its margins
    // The circle nearest the point under the wheel, and its neighbours.
    const double cx = std::round(w.x / 7) * 7, cy = std::round(w.y / 7) * 7;
    EXPECT_TRUE(aproape(aproape_img.pixel(px(cx, cy)), QColor("#3080c0"), 4));
    EXPECT_TRUE(aproape(aproape_img.pixel(px(cx + 3.5, cy + 0.3)), FUNDAL_PLANSA, 4));
    EXPECT_TRUE(aproape(aproape_img.pixel(px(cx + 0.3, cy + 3.5)), FUNDAL_PLANSA, 4));

    // Dragged by whole pixels past the margin and back: new tiles only for
    // what came into view, none on the way back.
    const QPoint mijloc(400, 300);
    const size_t pana_la_drag = p->_dale->cerute;
    trage(mijloc, mijloc + QPoint(-700, 0));
    asezata();
    const size_t dupa_drag = p->_dale->cerute;
    EXPECT_GT(dupa_drag, pana_la_drag);
    EXPECT_LE(dupa_drag - pana_la_drag, 3 * static_cast<size_t>(600 / plansa::LATURA_DALA + 6));
    trage(mijloc + QPoint(-700, 0), mijloc);
    asezata();
    EXPECT_EQ(p->_dale->cerute, dupa_drag);
    EXPECT_EQ(plansa_gl::pasi_geos(), pasi);
}

// Filling the selected array, as the palette does: the front layer paints
// it live at every repaint, from tiles in the selection's look, and a
// repaint that changes nothing asks for nothing.
TEST_F(UmpleriMari, FillingTheSelectedArrayPaintsItFromTiles) {
    pune({cercuri("C1", 300, 7)});
    p->tot();
    asezata();
    ed.selecteaza({"C1"});
    const size_t pasi = plansa_gl::pasi_geos();
    ed.seteaza_umplere(QStringLiteral("#20a040"));
    ASSERT_EQ(ed.doc->forme[0]->umplere, std::optional<QString>("#20a040"));
    asezata();
    ASSERT_TRUE(p->_dale);
    EXPECT_EQ(plansa_gl::pasi_geos(), pasi);
    // Close enough to see the fill between the selection's outlines.
    p->z = 30;
    p->tx = 400 - 1050 * p->z;
    p->ty = 300 + 1050 * p->z;
    const QImage img = asezata();
    img.save(captura_desen("dale_300x300_umplut_ales"));
    EXPECT_TRUE(aproape(img.pixel(px(1050, 1050)), QColor("#20a040"), 4));
    EXPECT_TRUE(aproape(img.pixel(px(1053.5, 1050.3)), FUNDAL_PLANSA, 4));
    const size_t cerute = p->_dale->cerute;
    const size_t desenate = p->_dale->desenate;
    p->update();
    asezata();
    EXPECT_EQ(p->_dale->cerute, cerute);
    EXPECT_GT(p->_dale->desenate, desenate);
}

// The filled {200/99} star: the upload refuses its fill by the count, with
// no GEOS step (its repair takes GEOS a minute and a half), and the
// painter, whose fill of edges this long costs seconds, paints it from
// tiles: the same picture as its straight fill.
TEST_F(UmpleriMari, TheCrossingStarIsLeftToThePainterWhichPaintsItFromTiles) {
    auto s = stea_forma("S1", 200, 99);
    s->umplere = "#3080c0";
    const QImage dale = pe_pictor(s, "dale_stea_200_99");

    p->puncte_dale = SIZE_MAX;
    p->pixeli_dale = std::numeric_limits<double>::infinity();
    p->intalniri_dale = SIZE_MAX;
    p->_fundal.reset();
    const QImage direct = poza();
    int cerneala = 0, diferite = 0;
    for (int y = 0; y < direct.height(); y += 2)
        for (int x = 0; x < direct.width(); x += 2) {
            if (diferenta(direct.pixel(x, y), FUNDAL_PLANSA.rgb()) > 8) ++cerneala;
            if (diferenta(direct.pixel(x, y), dale.pixel(x, y)) > 48) ++diferite;
        }
    EXPECT_GT(cerneala, 10000);
    EXPECT_LE(diferite, cerneala / 100) << diferite << " of " << cerneala;
}
