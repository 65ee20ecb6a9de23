/*
 * Checks the colour palette from its table of colours to the clicks that colour shapes. The height
 * decides the grid of columns and rows, the grid gives each swatch its rectangle, and the hit test
 * turns a pointer position back into a swatch number. Swatch 0 stands for no colour, so a table
 * entry n is swatch n + 1, and numbering runs down each column before the next one starts. The
 * tests on screen send real mouse events and read pixels, tooltips and signals back.
 */
#include "ajutor.h"
#include "panouri/paleta.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QSignalSpy>
#include <cmath>

using namespace paleta;

namespace {

struct Pereche {
    const char* nume;
    const char* cod;
};

// The colour table in its order, as the palette's users know it.
const Pereche TABEL[] = {
    {"Black", "#000000"},
    {"White", "#ffffff"},
    {"Gray 90%", "#1a1a1a"},
    {"Gray 80%", "#333333"},
    {"Gray 70%", "#4c4c4c"},
    {"Gray 60%", "#666666"},
    {"Gray 50%", "#808080"},
    {"Gray 40%", "#999999"},
    {"Gray 30%", "#b2b2b2"},
    {"Gray 20%", "#cccccc"},
    {"Gray 10%", "#e6e6e6"},
    {"Cyan", "#00a0e3"},
    {"Magenta", "#e5007e"},
    {"Yellow", "#ffed00"},
    {"Red", "#e30613"},
    {"Green", "#009640"},
    {"Blue", "#1d3f93"},
    {"Orange", "#f39200"},
    {"Purple", "#7d2181"},
    {"Quilvane blue", "#2f6fe0"},
    {"Red very light", "#fbdada"},
    {"Red light", "#f7a1a1"},
    {"Red pale", "#f65a5a"},
    {"Red vivid", "#ff0000"},
    {"Red medium", "#c20a0a"},
    {"Red dark", "#840b0b"},
    {"Red very dark", "#4e0909"},
    {"Orange very light", "#fbe8da"},
    {"Orange light", "#f7c5a1"},
    {"Orange pale", "#f69b5a"},
    {"Orange vivid", "#ff6a00"},
    {"Orange medium", "#c2570a"},
    {"Orange dark", "#843d0b"},
    {"Orange very dark", "#4e2609"},
    {"Amber very light", "#fbf1da"},
    {"Amber light", "#f7dda1"},
    {"Amber pale", "#f6c85a"},
    {"Amber vivid", "#ffb200"},
    {"Amber medium", "#c28b0a"},
    {"Amber dark", "#84600b"},
    {"Amber very dark", "#4e3909"},
    {"Yellow very light", "#fbf9da"},
    {"Yellow light", "#f7f2a1"},
    {"Yellow pale", "#f6ec5a"},
    {"Yellow vivid", "#ffee00"},
    {"Yellow medium", "#c2b60a"},
    {"Yellow dark", "#847c0b"},
    {"Yellow very dark", "#4e4909"},
    {"Lime very light", "#f0fbda"},
    {"Lime light", "#daf7a1"},
    {"Lime pale", "#c2f65a"},
    {"Lime vivid", "#aaff00"},
    {"Lime medium", "#85c20a"},
    {"Lime dark", "#5c840b"},
    {"Lime very dark", "#374e09"},
    {"Green very light", "#dafbda"},
    {"Green light", "#a1f7a1"},
    {"Green pale", "#5af65a"},
    {"Green vivid", "#00ff00"},
    {"Green medium", "#0ac20a"},
    {"Green dark", "#0b840b"},
    {"Green very dark", "#094e09"},
    {"Emerald very light", "#dafbed"},
    {"Emerald light", "#a1f7d3"},
    {"Emerald pale", "#5af6b5"},
    {"Emerald vivid", "#00ff95"},
    {"Emerald medium", "#0ac275"},
    {"Emerald dark", "#0b8452"},
    {"Emerald very dark", "#094e31"},
    {"Turquoise very light", "#dafbfb"},
    {"Turquoise light", "#a1f7f7"},
    {"Turquoise pale", "#5af6f6"},
    {"Turquoise vivid", "#00ffff"},
    {"Turquoise medium", "#0ac2c2"},
    {"Turquoise dark", "#0b8484"},
    {"Turquoise very dark", "#094e4e"},
    {"Azure very light", "#daf0fb"},
    {"Azure light", "#a1daf7"},
    {"Azure pale", "#5ac2f6"},
    {"Azure vivid", "#00aaff"},
    {"Azure medium", "#0a85c2"},
    {"Azure dark", "#0b5c84"},
    {"Azure very dark", "#09374e"},
    {"Blue very light", "#dae4fb"},
    {"Blue light", "#a1bbf7"},
    {"Blue pale", "#5a89f6"},
    {"Blue vivid", "#004cff"},
    {"Blue medium", "#0a41c2"},
    {"Blue dark", "#0b2f84"},
    {"Blue very dark", "#091d4e"},
    {"Violet very light", "#e8dafb"},
    {"Violet light", "#c5a1f7"},
    {"Violet pale", "#9b5af6"},
    {"Violet vivid", "#6a00ff"},
    {"Violet medium", "#570ac2"},
    {"Violet dark", "#3d0b84"},
    {"Violet very dark", "#26094e"},
    {"Magenta very light", "#fbdafb"},
    {"Magenta light", "#f7a1f7"},
    {"Magenta pale", "#f65af6"},
    {"Magenta vivid", "#ff00ff"},
    {"Magenta medium", "#c20ac2"},
    {"Magenta dark", "#840b84"},
    {"Magenta very dark", "#4e094e"},
    {"Pink very light", "#fbdaeb"},
    {"Pink light", "#f7a1cc"},
    {"Pink pale", "#f65aa8"},
    {"Pink vivid", "#ff0080"},
    {"Pink medium", "#c20a66"},
    {"Pink dark", "#840b47"},
    {"Pink very dark", "#4e092b"},
    {"Cream", "#f5ecdc"},
    {"Beige", "#e8d5b5"},
    {"Sand", "#d9b98c"},
    {"Light wood", "#c8a26b"},
    {"Oak", "#b07d48"},
    {"Wood", "#9b6b3a"},
    {"Walnut", "#7a4f2a"},
    {"Dark wood", "#5c3a1e"},
    {"Wenge", "#3e2614"},
    {"Warm gray", "#8c8070"},
};

// Serves both as the name of swatch 0 and as its whole tooltip.
const QString FARA = QStringLiteral("No fill (left click) / no outline (right click)");

// A window holding the palette beside a label, so that the pointer can leave it.
struct PeEcran {
    // The window owns both widgets through its layout and deletes them with itself; the pointers
    // below only refer to them.
    QWidget fereastra;
    Paleta* p;
    QLabel* alaturi;
    explicit PeEcran(int inaltime) {
        auto* lay = new QHBoxLayout(&fereastra);
        // Without margins the palette gets the full height of the window, which decides its
        // layout.
        lay->setContentsMargins(0, 0, 0, 0);
        p = new Paleta;
        alaturi = new QLabel(QStringLiteral("canvas"));
        lay->addWidget(p);
        lay->addWidget(alaturi);
        fereastra.resize(300, inaltime);
        fereastra.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&fereastra));
        // The layout numbers in the tests hold only if the window system granted the height that
        // was asked for.
        EXPECT_EQ(p->height(), inaltime);
    }
    // A mouse event of QTest takes whole pixels, so the centre is rounded; a swatch is wide and
    // high enough for that to stay inside.
    QPoint centru(int i) const { return p->_dreptunghi(i).center().toPoint(); }
};

// Renders the widget afresh on each call, so a change of hover shows at once.
QColor pixel(QWidget& w, QPoint p) {
    return pictura(w).pixelColor(p);
}

} // namespace

TEST(Paleta, ColourTableAsPrinted) {
    // Both sizes are asserted because the loop indexes the two tables together.
    ASSERT_EQ(CULORI().size(), qsizetype(std::size(TABEL)));
    ASSERT_EQ(CULORI().size(), 121);
    for (qsizetype i = 0; i < CULORI().size(); ++i) {
        EXPECT_EQ(CULORI()[i].nume, QString::fromUtf8(TABEL[i].nume)) << i;
        EXPECT_EQ(CULORI()[i].cod, QString::fromUtf8(TABEL[i].cod)) << TABEL[i].nume;
    }
    // The 121 entries are 20 basic colours, 13 hues in 7 tones (91), and 10 wood and neutral
    // tones.
    EXPECT_EQ(NUANTE().size(), 13);
    EXPECT_EQ(TONURI().size(), 7);

    Paleta p;
    // One more than the table, for the swatch without a colour in front.
    ASSERT_EQ(p._casute.size(), 122);
    EXPECT_FALSE(p._casute[0].culoare.has_value());
    EXPECT_EQ(p._casute[0].nume, FARA);
    EXPECT_EQ(p._casute[1].nume, "Black");
    // Swatch 121 is table entry 120, the last.
    EXPECT_EQ(p._casute[121].culoare, QString("#8c8070"));
}

TEST(Paleta, HslEdges) {
    // Hues at and past the ends of the circle wrap by the floored modulo.
    EXPECT_EQ(_hsl(360, 0.5, 1.0), "#ff0000");
    // The arguments are hue, lightness and saturation. Here -120 + 360 = 240, which is blue; a
    // remainder that keeps the sign would leave the hue negative.
    EXPECT_EQ(_hsl(-120, 0.5, 1.0), "#0000ff");
    EXPECT_EQ(_hsl(720 + 120, 0.5, 1.0), "#00ff00");
    EXPECT_EQ(_hsl(0, 1.0, 0.0), "#ffffff");
    // Lightness 0 gives black whatever the saturation.
    EXPECT_EQ(_hsl(0, 0.0, 0.7), "#000000");
    // The red part is 1 and the other two are 0.5; 0.5 * 255 = 127.5 rounds up to 128, hex 80.
    EXPECT_EQ(_hsl(0, 0.75, 1.0), "#ff8080"); // lightness above a half
}

TEST(Paleta, LayoutByHeight) {
    struct Caz {
        int h, coloane, randuri;
        double inalt;
        int latime, preferata;
    };
    // Two pixels of the height go to the margin and a column takes 19, so 3 columns are 3 * 19 + 2
    // = 59 wide. At 600 two columns would leave 598 / 61, about 9.8 per row, below the 11 seen as
    // the least pitch, so three are used: 122 places in 41 rows. At 60 the pitch stays 11 and the
    // preferred height is 6 * 11 + 2 = 68. At 2000 it stops at 22, so the preferred height is 61 *
    // 22 + 2 = 1344.
    const Caz cazuri[] = {
        {600, 3, 41, 598.0 / 41, 59, 600}, {800, 2, 61, 798.0 / 61, 40, 800},
        {200, 7, 18, 11.0, 135, 200},      {60, 24, 6, 11.0, 458, 68},
        {1344, 2, 61, 22.0, 40, 1344},     {2000, 2, 61, 22.0, 40, 1344},
    };
    for (const Caz& c : cazuri) {
        Paleta p;
        p._asaza(c.h);
        EXPECT_EQ(p.coloane, c.coloane) << c.h;
        EXPECT_EQ(p.randuri, c.randuri) << c.h;
        EXPECT_DOUBLE_EQ(p.inalt, c.inalt) << c.h;
        EXPECT_EQ(p.width(), c.latime) << c.h;
        // The layout fixes the width, so the surrounding window cannot stretch the columns.
        EXPECT_EQ(p.minimumWidth(), p.maximumWidth());
        EXPECT_EQ(p.minimumHeight(), 60);
        EXPECT_EQ(p.sizeHint(), QSize(c.latime, c.preferata)) << c.h;
    }

    // Built for 600 px; in a scroll area the area follows every new layout.
    auto [s, p] = paleta_cu_scroll();
    // Deleting the area deletes the palette inside it, so only the area is owned here.
    std::unique_ptr<QScrollArea> sus(s);
    EXPECT_EQ(p->coloane, 3);
    // The 59 of the three columns and 6 more for the area around them.
    EXPECT_EQ(s->width(), 65);
    EXPECT_EQ(s->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(s->sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
    EXPECT_EQ(s->sizePolicy().verticalPolicy(), QSizePolicy::Expanding);
    EXPECT_EQ(s->frameShape(), QFrame::NoFrame);
    EXPECT_EQ(s->widget(), p);
    // Only the height differs from the first layout; the width has to follow by itself once the
    // area is shown.
    s->resize(65, 200);
    s->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(s));
    EXPECT_EQ(p->height(), 200);
    EXPECT_EQ(p->coloane, 7);
    // Seven columns need 7 * 19 + 2 = 135, and the area widened itself from the 65 it was given.
    EXPECT_EQ(s->width(), 135 + 6);
}

TEST(Paleta, HitTest) {
    Paleta p; // 3 columns of 41 rows, pitch 598 / 41
    // The pitch of a row, the swatch and the gap below it together.
    const double in = p.inalt;
    struct Caz {
        double x, y;
        int i;
    };
    // The grid starts at 1 and a column is 19 wide, so x = 19.99 is still column 0 and x = 20
    // begins column 1, whose first swatch is 41. At x = 40 the column is 2, and row 39 gives 2 *
    // 41 + 39 = 121. One row lower gives 122, past the last swatch, hence -1.
    const Caz cazuri[] = {
        {1, 1, 0},
        {18.9, in - 0.01, 0}, // the swatch, its right and bottom gaps
        {0.5, 5, -1},
        {5, 0.5, -1},
        {-3, 5, -1},
        {5, -3, -1},
        {19.99, 5, 0},
        {20, 5, 41},
        {5, 1.01 + in, 1},
        {40, 1 + 39.5 * in, 121}, // the last swatch
        {40, 1 + 40.5 * in, -1},  // the 123rd place
        {3 * 19 + 1, 5, -1},      // right of the grid
        {5, 1 + 41 * in, -1},     // below the grid
    };
    for (const Caz& c : cazuri)
        EXPECT_EQ(p._index(QPointF(c.x, c.y)), c.i) << c.x << ", " << c.y;
}

using PaletaPeDesen = ajutor::PanouTest;

TEST_F(PaletaPeDesen, ColoursTheSelectionAsTheWindowWiresIt) {
    ajutor::PanouTest& t = *this;
    t.pune({ajutor::dreptunghi("D1"), ajutor::dreptunghi("D2", "20")});
    t.ed.selecteaza({"D1"});
    PeEcran e(600);
    // The editor's own slots are connected first, so a click passes through the same path as in
    // use: signal, editor, undo step, shape.
    QObject::connect(e.p, &Paleta::umplere, &t.ed, &editor::Editor::seteaza_umplere);
    QObject::connect(e.p, &Paleta::contur, &t.ed, &editor::Editor::seteaza_culoare_contur);
    // Keeps the signals in the order sent, 'u' for a fill and 'c' for an outline.
    QList<std::pair<char, std::optional<QString>>> semnale;
    QObject::connect(e.p, &Paleta::umplere, [&](const std::optional<QString>& c) {
        semnale.append({'u', c});
    });
    QObject::connect(e.p, &Paleta::contur, [&](const std::optional<QString>& c) {
        semnale.append({'c', c});
    });

    const int rosu = 24; // "Red vivid", swatch 24 (table entry 23)
    // Fails clearly if the table is reordered, before the colour checks below become puzzling.
    ASSERT_EQ(e.p->_casute[rosu].nume, "Red vivid");
    t.pas([&] { QTest::mouseClick(e.p, Qt::LeftButton, {}, e.centru(rosu)); }, 1);
    EXPECT_EQ(t.f("D1").umplere, QString("#ff0000"));
    t.pas([&] { QTest::mouseClick(e.p, Qt::RightButton, {}, e.centru(1)); }, 1);
    EXPECT_EQ(t.f("D1").culoare, QString("#000000"));
    // A middle click must neither change the shape nor send a signal; the list at the end confirms
    // the second.
    t.pas([&] { QTest::mouseClick(e.p, Qt::MiddleButton, {}, e.centru(1)); }, 0);

    // The no-colour swatch: no fill, and the empty text as the outline.
    t.pas([&] { QTest::mouseClick(e.p, Qt::LeftButton, {}, e.centru(0)); }, 1);
    // The fill loses its value altogether, while the outline below keeps one.
    EXPECT_FALSE(t.f("D1").umplere.has_value());
    t.pas([&] { QTest::mouseClick(e.p, Qt::RightButton, {}, e.centru(0)); }, 1);
    // The value is read through the optional on the next line, so its presence has to be certain
    // first.
    ASSERT_TRUE(t.f("D1").culoare.has_value());
    EXPECT_EQ(*t.f("D1").culoare, QString());
    EXPECT_FALSE(t.f("D2").culoare.has_value()); // only the selection

    // Presses outside every swatch: the empty 123rd place, and a half pixel
    // from the left edge (a truncating hit test would take column 0).
    t.pas(
        [&] {
            // Place 122 is the bottom of the third column: the grid has a rectangle for it, but no
            // swatch lies there.
            QTest::mouseClick(e.p, Qt::LeftButton, {}, e.p->_dreptunghi(122).center().toPoint());
        },
        0);
    // Built by hand because QTest::mouseClick takes whole pixels and could not express x = 0.5.
    QMouseEvent halb(QEvent::MouseButtonPress, QPointF(0.5, 5), e.p->mapToGlobal(QPointF(0.5, 5)),
                     Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    t.pas([&] { QApplication::sendEvent(e.p, &halb); }, 0);

    const QList<std::pair<char, std::optional<QString>>> asteptate = {{'u', QString("#ff0000")},
                                                                      {'c', QString("#000000")},
                                                                      {'u', std::nullopt},
                                                                      {'c', QString()}};
    // Four signals for seven presses: the middle button and the two misses sent none.
    EXPECT_EQ(semnale, asteptate);
}

TEST(Paleta, HoverOutlinesAndNamesTheSwatch) {
    PeEcran e(600);
    const QColor gri("#9a9a9a"), portocaliu("#ff7a00");
    // The top left corner of the rectangle is painted by the outline, not by the fill.
    const QPoint colt = e.p->_dreptunghi(24).topLeft().toPoint(); // on the outline
    EXPECT_EQ(pixel(*e.p, colt), gri);

    // Starting from the label makes the next move enter the palette, wherever the pointer was
    // before.
    QTest::mouseMove(e.alaturi);
    QTest::mouseMove(e.p, e.centru(24));
    EXPECT_EQ(e.p->_sub, 24);
    EXPECT_EQ(e.p->toolTip(), "Red vivid #ff0000\nLeft click = fill, right click = outline");
    EXPECT_EQ(pixel(*e.p, colt), portocaliu);
    // The hover changes the outline only; the colour inside stays true.
    EXPECT_EQ(pixel(*e.p, e.centru(24)), QColor("#ff0000"));

    QTest::mouseMove(e.p, e.centru(0));
    EXPECT_EQ(e.p->toolTip(), FARA);
    // The earlier swatch gets its grey outline back as soon as another one is under the pointer.
    EXPECT_EQ(pixel(*e.p, colt), gri);

    // The empty place and the margin: no hover, no tooltip.
    QTest::mouseMove(e.p, e.p->_dreptunghi(122).center().toPoint());
    // -1 stands for no swatch under the pointer.
    EXPECT_EQ(e.p->_sub, -1);
    EXPECT_EQ(e.p->toolTip(), QString());

    // Leaving takes the outline away and leaves the tooltip as it was.
    QTest::mouseMove(e.p, e.centru(24));
    QTest::mouseMove(e.alaturi);
    EXPECT_EQ(e.p->_sub, -1);
    EXPECT_EQ(pixel(*e.p, colt), gri);
    EXPECT_EQ(e.p->toolTip(), "Red vivid #ff0000\nLeft click = fill, right click = outline");
}

TEST(Paleta, PaintsAtEveryHeight) {
    // These heights give 3, 2, 7 and 24 columns.
    for (int h : {600, 800, 200, 60}) {
        PeEcran e(h);
        const QImage img = pictura(*e.p);
        // Every swatch that fits shows its own colour inside its outline.
        for (int i = 1; i < e.p->_casute.size(); ++i) {
            const QRectF r = e.p->_dreptunghi(i);
            // At 60 the six rows need 68 pixels, so the last row is cut off and its centres cannot
            // be read.
            if (r.bottom() > e.p->height()) continue;
            // Counting from swatch 1 matters here: swatch 0 has no colour to read through the
            // optional.
            EXPECT_EQ(img.pixelColor(r.center().toPoint()), QColor(*e.p->_casute[i].culoare))
                << h << " " << i;
        }
        // The no-colour swatch is white, crossed in dark grey.
        const QRectF r0 = e.p->_dreptunghi(0);
        // Half way across and just under the top edge, the point is inside the outline and clear
        // of both diagonals.
        EXPECT_EQ(img.pixelColor(QPointF(r0.center().x(), r0.top() + 2.5).toPoint()),
                  QColor("#ffffff"));
        const QColor x = img.pixelColor(r0.center().toPoint());
        // A limit instead of an exact colour, as smoothed lines may mix with the white behind
        // them.
        EXPECT_LT(x.lightness(), 80) << h;
        if (h == 600 || h == 200) {
            EXPECT_TRUE(img.save(captura(QStringLiteral("paleta_%1.png").arg(h))));
        }
    }
}
