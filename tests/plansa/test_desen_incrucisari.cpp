// Outlines whose edges cross each other: the painter's stroke of such a
// ring costs by the edges sharing each pixel row, seconds for the {200/99}
// star selected, so past a count of crossings within the view the shape is
// painted from tiles made off the window's thread; and a contour reaching
// far past the view is stroked by what reaches it. The road is judged by
// the edges the painter stroked on the window's thread, not by time.

#include "desen.h"
#include "evenimente.h"
#include "plansa/plansa_desen_intern.h"

#include <QPainter>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <numbers>

using namespace ajutor;

namespace {

// The closed polyline through every k-th of n points on a circle of radius
// 50 about (50, 50).
model::FormaPtr stea(const QString& nume, int n, int k) {
    PuncteText pt;
    for (int i = 0; i < n; ++i) {
        const double a = 2 * std::numbers::pi * static_cast<double>((i * k) % n) / n;
        pt.append({QString::number(50 + 50 * std::cos(a), 'g', 17),
                   QString::number(50 + 50 * std::sin(a), 'g', 17), "0"});
    }
    return polilinie(nume, pt, true);
}

class Incrucisari : public DesenTest {
public:
    // Painted, then again once the tiles it asked for have come: the
    // window as the user sees it settle.
    QImage asezata() {
        QImage img = poza();
        if (p->_dale) {
            p->_dale->asteapta();
            img = poza();
        }
        return img;
    }
    int portocalii(const QImage& img) {
        return numara(img, img.rect(),
                      [](QRgb c) { return aproape(c, plansa::CULOARE_SELECTIE, 40); });
    }
};

TEST_F(Incrucisari, SteauaAleasaVineDinDaleLaOriceZoom) {
    pune({stea("S", 200, 99)});
    p->tot();
    asezata();
    // Selected by a click on its middle, where all its edges pass.
    evenimente::clic(p.get(), ecran(50, 50));
    ASSERT_EQ(ed.selectie, QStringList{"S"});
    int facute = 0;
    for (const int ture : {0, 6, 12, 18, 24}) {
        SCOPED_TRACE(ture);
        for (; facute < ture; ++facute) {
            evenimente::rotita(p.get(), ecran(50, 50), QPoint(0, 120));
            poza();
        }
        const size_t laturi = p->laturi_pictor;
        const size_t desenate = p->_dale ? p->_dale->desenate : 0;
        const QImage img = asezata();
        EXPECT_EQ(p->laturi_pictor, laturi);
        ASSERT_TRUE(p->_dale);
        EXPECT_GT(p->_dale->desenate, desenate);
        // Its outline is there, in the selection's colour.
        EXPECT_GT(portocalii(img), 500);
    }
    // Deselected with the key, it goes into the background the same way.
    QTest::keyClick(p.get(), Qt::Key_Escape);
    ASSERT_TRUE(ed.selectie.isEmpty());
    const size_t laturi = p->laturi_pictor;
    const QImage img = asezata();
    EXPECT_EQ(p->laturi_pictor, laturi);
    EXPECT_EQ(portocalii(img), 0);
}

TEST_F(Incrucisari, PutineIncrucisariRamanPictorului) {
    struct Caz {
        const char* nume;
        model::FormaPtr f;
        size_t laturi;
    };
    const std::vector<Caz> cazuri{
        {"rectangle", dreptunghi("R", 0, 0, 100, 100), 4},
        {"{21/2} star, 21 crossings", stea("S", 21, 2), 21},
        {"{11/5} star, 44 crossings", stea("S", 11, 5), 11},
        {"{23/11} star, 230 crossings", stea("S", 23, 11), 23},
    };
    for (const Caz& c : cazuri) {
        SCOPED_TRACE(c.nume);
        QStringList toate;
        for (const model::FormaPtr& f : ed.doc->forme)
            toate << f->nume;
        if (!toate.isEmpty()) ed.sterge(toate);
        pune({c.f});
        for (const bool aleasa : {false, true}) {
            ed.selecteaza(aleasa ? QStringList{c.f->nume} : QStringList{});
            p->tot();
            const size_t laturi = p->laturi_pictor;
            poza();
            EXPECT_EQ(p->laturi_pictor - laturi, c.laturi) << aleasa;
            EXPECT_TRUE(!p->_dale || p->_dale->cerute == 0) << aleasa;
        }
    }
}

TEST_F(Incrucisari, ConturulCareTreceDeVedereSeTrageDoarCatSeVede) {
    // A {21/2} star zoomed in on one of its tips: two edges reach the view.
    pune({stea("S", 21, 2)});
    ed.selecteaza({"S"});
    p->arata_grila = false;
    const std::vector<Punct2> puncte = ed.calc->contururi(*ed.doc->forma("S"))[0].puncte;
    const Punct2 varf = *std::max_element(puncte.begin(), puncte.end(),
                                          [](Punct2 a, Punct2 b) { return a.x < b.x; });
    p->z = 400;
    p->tx = 400 - varf.x * p->z;
    p->ty = 300 + varf.y * p->z;
    const size_t laturi = p->laturi_pictor;
    const QImage img = poza();
    EXPECT_LE(p->laturi_pictor - laturi, 4u);
    EXPECT_TRUE(!p->_dale || p->_dale->cerute == 0);

    // What shows is what the painter's stroke of the whole ring shows, the
    // join at the tip included.
    QImage ref(img.size(), QImage::Format_RGB32);
    ref.fill(FUNDAL_PLANSA);
    {
        QPainter q(&ref);
        q.setRenderHint(QPainter::Antialiasing);
        q.setTransform(p->transformare());
        QPen pen(plansa::CULOARE_SELECTIE, 2.4);
        pen.setCosmetic(true);
        q.setPen(pen);
        q.drawPolygon(plansa::desen::poligon(ed.calc->contururi(*ed.doc->forma("S"))[0].puncte));
    }
    // Every pixel the whole ring's stroke paints is painted alike, and
    // nothing else is but the node mark beside the tip.
    const QPointF la_varf = ecran(varf.x, varf.y);
    int rele = 0, tras = 0, in_plus = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QRgb a = img.pixel(x, y), b = ref.pixel(x, y);
            if (!aproape(b, FUNDAL_PLANSA, 8)) {
                ++tras;
                rele += diferenta(a, b) > 24;
            } else if (!aproape(a, FUNDAL_PLANSA, 8) &&
                       std::hypot(x - la_varf.x(), y - la_varf.y()) > 16) {
                ++in_plus;
            }
        }
    EXPECT_GT(tras, 1000);
    EXPECT_LT(rele, tras / 100);
    EXPECT_LT(in_plus, 20);
}

} // namespace
