// The hint beside the cursor, the size readout and the previews, from the
// real events; with QUILVANE_CAPTURI set, the pictures are saved there.

#include "evenimente.h"

#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QPainter>

using namespace ajutor;
using namespace evenimente;

namespace {

// Drives a canvas widget with simulated mouse and key events, then checks what it tells the user:
// the hint text by string, the painted boxes, outlines and labels by counting pixels of a colour
// in a grabbed picture. The fixture reads the hint straight from the canvas, grabs and optionally
// saves pictures, and counts the pixels. Positions in millimetres go through la() to become widget
// pixels, with y pointing up in the drawing and down in the picture. Painting comes before some
// checks, because the label zones are read only after a grab.
class Indicii : public Gest {
public:
    // Snapping is off so that a point such as 4.5 mm reaches the tool as given.
    Indicii() { p->prindere = false; }
    // The marker keeps a missing hint distinct from an empty one.
    QString indiciu() { return p->_indiciu().value_or(QStringLiteral("<none>")); }
    QImage poza(const char* nume) {
        const QImage img = p->grab().toImage();
        const QByteArray dir = qgetenv("QUILVANE_CAPTURI");
        if (!dir.isEmpty()) img.save(QDir(QString::fromUtf8(dir)).filePath(nume));
        return img;
    }
    // Pixels of colour `c`, or of its blend with the light background along
    // an antialiased line, in the rectangle.
    static int numara(const QImage& img, QRect r, QColor c, bool cu_amestec = true) {
        int n = 0;
        // QRect's right and bottom are inclusive, hence <=. The clamping keeps pixelColor inside
        // the image, so a rectangle wholly outside counts 0.
        for (int y = std::max(r.top(), 0); y <= std::min(r.bottom(), img.height() - 1); ++y)
            for (int x = std::max(r.left(), 0); x <= std::min(r.right(), img.width() - 1); ++x) {
                const QColor q = img.pixelColor(x, y);
                // Near means that the three channel differences add up to less than 60.
                const auto aproape = [&q](QColor t) {
                    return std::abs(q.red() - t.red()) + std::abs(q.green() - t.green()) +
                               std::abs(q.blue() - t.blue()) <
                           60;
                };
                // Halfway to a background of 250: the grey 0x55 is 85, so its blend is (85 + 250)
                // / 2 = 167.
                const QColor amestec((c.red() + 250) / 2, (c.green() + 250) / 2,
                                     (c.blue() + 250) / 2);
                n += aproape(c) || (cu_amestec && aproape(amestec));
            }
        return n;
    }
};

} // namespace

TEST_F(Indicii, StartAndLiveHints) {
    // The pointer is placed first, since a hint needs one over the canvas; the tool changes below
    // reuse this position.
    muta(p.get(), la(0, 0), Qt::NoButton);
    EXPECT_EQ(indiciu(), "<none>"); // the selection tool has none
    struct Caz {
        const char* unealta;
        const char* start;
    };
    for (const Caz& c : std::vector<Caz>{{"dreptunghi", "Drag: corner to corner"},
                                         {"polilinie", "Click the points"},
                                         {"cota", "Drag: from point to point"},
                                         {"contur", "Click a shape"}}) {
        p->seteaza_unealta(c.unealta);
        EXPECT_EQ(indiciu(), c.start);
    }
    p->seteaza_unealta("dreptunghi");
    apasa(p.get(), la(10, 10));
    muta(p.get(), la(4.5, 30));
    // Sizes are absolute, whichever way the drag goes: |4.5 - 10| = 5.5 and |30 - 10| = 20.
    EXPECT_EQ(indiciu(), "W 5.5   H 20");
    elibereaza(p.get(), la(4.5, 30));
    p->seteaza_unealta("cerc");
    apasa(p.get(), la(0, 0));
    muta(p.get(), la(40, 20));
    EXPECT_EQ(indiciu(), "W 40   H 20");
    QTest::keyPress(p.get(), Qt::Key_Control, Qt::ControlModifier);
    // With Ctrl the larger side, 40, counts for both.
    EXPECT_EQ(indiciu(), "W 40   H 40"); // read at paint time
    QTest::keyRelease(p.get(), Qt::Key_Control);
    QTest::keyPress(p.get(), Qt::Key_Shift, Qt::ShiftModifier);
    // With Shift the drag gives a radius, the distance from the press point: sqrt(40² + 20²) =
    // 44.72.
    EXPECT_EQ(indiciu(), "R 44.7");
    QTest::keyRelease(p.get(), Qt::Key_Shift);
    elibereaza(p.get(), la(40, 20));
    p->seteaza_unealta("linie");
    apasa(p.get(), la(0, 0));
    muta(p.get(), la(0, -30));
    // Angles are in drawing axes, so straight down is -90°.
    EXPECT_EQ(indiciu(), "L 30   -90°");
    muta(p.get(), la(-12.25, 0));
    EXPECT_EQ(indiciu(), "L 12.2   180°");
    elibereaza(p.get(), la(-12.25, 0));
    p->seteaza_unealta("polilinie");
    clic(p.get(), la(0, 0));
    muta(p.get(), la(30, 40), Qt::NoButton);
    // sqrt(30² + 40²) = 50 and atan2(40, 30) = 53.13°, measured from the last clicked point with
    // no button held.
    EXPECT_EQ(indiciu(), "L 50   53.1°   (Enter = done)");
    QTest::keyClick(p.get(), Qt::Key_Escape);
    // Off: nothing; gone once the pointer leaves.
    p->arata_indicii = false;
    EXPECT_EQ(indiciu(), "<none>");
    p->arata_indicii = true;
    QEvent iesire(QEvent::Leave);
    // Sent by hand, with hints switched on again just before, so the missing hint can only come
    // from the leaving.
    QApplication::sendEvent(p.get(), &iesire);
    EXPECT_EQ(indiciu(), "<none>");
    // A running calibration shows none.
    muta(p.get(), la(0, 0), Qt::NoButton);
    // A list without points already counts as running.
    p->_calibrare = std::vector<Punct2>{};
    EXPECT_EQ(indiciu(), "<none>");
}

TEST_F(Indicii, ResizeHintShowsTheChange) {
    pune({dreptunghi("A", 0, 0, 100, 50)});
    ed.selecteaza({"A"});
    (void)p->grab();
    // The handle sits a fixed number of pixels outside the middle of the right side, so that
    // offset is added after the mapping.
    const QPointF dreapta = la(100, 25) + QPointF(plansa::MANER_DEPARTE, 0);
    apasa(p.get(), dreapta);
    EXPECT_EQ(indiciu(), "<none>"); // pressed, not moved
    muta(p.get(), dreapta + QPointF(40, 0));
    // The view has 2 pixels per millimetre here: 40 pixels widen 100 to 120.
    EXPECT_EQ(indiciu(), "W 120   (+20)");
    muta(p.get(), dreapta + QPointF(-10, 0));
    // The change is counted from the width at the press, not from the previous move: 10 pixels
    // left of the start is -5.
    EXPECT_EQ(indiciu(), "W 95   (-5)");
    elibereaza(p.get(), dreapta + QPointF(-10, 0));
}

TEST_F(Indicii, HintBoxMovesAwayFromTheEdges) {
    p->seteaza_unealta("dreptunghi");
    const QColor bordura(0xcf, 0xd6, 0xde);
    const int W = p->width(), H = p->height();
    struct Caz {
        QPointF m;
        bool stanga, sus;
        const char* fisier;
    };
    for (const Caz& c : std::vector<Caz>{{{300, 300}, false, false, "indiciu_mijloc.png"},
                                         {{W - 20.0, 300}, true, false, "indiciu_dreapta.png"},
                                         {{300, H - 10.0}, false, true, "indiciu_jos.png"},
                                         {{W - 20.0, H - 10.0}, true, true, "indiciu_colt.png"}}) {
        muta(p.get(), c.m, Qt::NoButton);
        const QImage img = poza(c.fisier);
        const int mx = static_cast<int>(c.m.x()), my = static_cast<int>(c.m.y());
        const QRect dreapta_jos(mx + 18, my + 22, 60, 20), stanga_sus(mx - 80, my - 40, 70, 28);
        // The strip lies where the box is expected: from 18 right and 22 below the pointer, or
        // ending short of it on the side it flips to.
        const QRect cautat = QRect(c.stanga ? mx - 200 : mx + 18, c.sus ? my - 45 : my + 22,
                                   c.stanga ? 190 : 150, 23);
        SCOPED_TRACE(c.fisier);
        // Blends are left out because this border is so light that its blend lies only 54 from a
        // 250 grey, which would count plain background.
        EXPECT_GT(numara(img, cautat, bordura, false), 20);
        if (!c.stanga && !c.sus) {
            EXPECT_EQ(numara(img, stanga_sus, bordura, false), 0);
        }
        (void)dreapta_jos;
    }
}

TEST_F(Indicii, PreviewsReadoutAndLabelsArePainted) {
    const QColor gri(0x55, 0x55, 0x55), text(0x33, 0x33, 0x33);
    pune({dreptunghi("A", 0, 0, 60, 40)});
    // A rectangle mid-drag: its dashed outline and the readout beside the pointer.
    p->seteaza_unealta("dreptunghi");
    apasa(p.get(), la(100, 20));
    muta(p.get(), la(180, 120));
    QImage img = poza("previz_dreptunghi.png");
    const QPointF a = la(100, 20), b = la(180, 120);
    // One edge alone is a rectangle of no height, which would count no rows; the adjustment gives
    // it some.
    EXPECT_GT(numara(img, QRectF(a, QPointF(b.x(), a.y())).toRect().adjusted(0, -1, 0, 1), gri),
              40);
    EXPECT_GT(numara(img, QRect(b.toPoint() + QPoint(12, -22), QSize(60, 16)), text), 5);
    elibereaza(p.get(), la(180, 120));
    // The circle, the arc and a preset shape in progress.
    const qsizetype n = ed.doc->forme.size();
    for (const char* u : {"cerc", "arc", "forma"}) {
        p->seteaza_unealta(u);
        apasa(p.get(), la(100, -60));
        muta(p.get(), la(140, -30));
        poza((std::string("previz_") + u + ".png").c_str());
        // Released on the press point: nothing is made.
        muta(p.get(), la(100, -60));
        elibereaza(p.get(), la(100, -60));
        EXPECT_EQ(ed.doc->forme.size(), n);
    }
    // A linear and an angle dimension being placed.
    p->seteaza_unealta("cota");
    clic(p.get(), la(0, 60));
    clic(p.get(), la(60, 60));
    muta(p.get(), la(30, 90), Qt::NoButton);
    img = poza("previz_cota.png");
    EXPECT_GT(numara(img, QRectF(la(0, 90), la(60, 89)).toRect().adjusted(0, -2, 0, 2), gri), 40);
    clic(p.get(), la(30, 90));
    p->seteaza_unealta("unghi");
    clic(p.get(), la(150, 60));
    clic(p.get(), la(200, 60));
    clic(p.get(), la(150, 110));
    muta(p.get(), la(185, 95), Qt::NoButton);
    poza("previz_unghi.png");
    clic(p.get(), la(185, 95));
    // Free and locked labels of a selected shape, and the dimensions drawn.
    pune({dreptunghi("B", 90, 0, 40, 40)});
    // Locking one side gives the shape both kinds of label.
    ed.blocheaza("B", "jos", "A", "jos");
    p->seteaza_unealta("selectie");
    ed.selecteaza({"B"});
    muta(p.get(), la(250, 250), Qt::NoButton);
    img = poza("etichete.png");
    // Filled by painting, so the grab comes first; front() on an empty list would be undefined.
    ASSERT_FALSE(p->_zone_cote.empty());
    const QRect zona = p->_zone_cote.front().zona.toRect();
    // The first label may be free or locked, so both colours are added; the inset leaves out the
    // zone's rim.
    EXPECT_GT(numara(img, zona.adjusted(2, 2, -2, -2), plansa::CULOARE_COTA_LIBERA) +
                  numara(img, zona.adjusted(2, 2, -2, -2), plansa::CULOARE_COTA),
              5);
}

TEST_F(Indicii, SelectionReadoutShowsWhereItShould) {
    const QColor text(0x33, 0x33, 0x33);
    pune({dreptunghi("A", 0, 0, 10, 10), forma("K", "cota", {{"x2", "40"}, {"ht", "5"}})});
    // The readout alone, drawn on white: dark pixels just above the box's top-left.
    const auto scris = [&](const QStringList& sel) {
        ed.selecteaza(sel);
        QImage img(p->size(), QImage::Format_RGB32);
        img.fill(Qt::white);
        QPainter q(&img);
        // Called directly on a blank image, so no outline or hint adds dark pixels.
        p->_cote(q);
        q.end();
        const QPointF a = la(0, 10);
        return numara(img, QRect(a.toPoint() + QPoint(0, -20), QSize(120, 18)), text, false);
    };
    // Shows that the readout does land in the counted rectangle, which gives the zeros below their
    // meaning.
    EXPECT_GT(scris({"A"}), 5);
    EXPECT_EQ(scris({}), 0);
    EXPECT_EQ(scris({"K"}), 0); // dimensions alone have none
    EXPECT_EQ(scris({"nope"}), 0);
    // Set by hand to stand for a running move, then reset so that the last zero comes from the
    // tool alone.
    p->_trage = "muta";
    EXPECT_EQ(scris({"A"}), 0);
    p->_trage.reset();
    p->seteaza_unealta("cota");
    EXPECT_EQ(scris({"A"}), 0);
}
