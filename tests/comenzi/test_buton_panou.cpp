/*
 * Checks how a panel button measures, paints and animates itself, largely by rendering it to an
 * image and reading pixels at fixed places. Synthetic enter and leave events drive the hover
 * state, while pixel readers compare colours, find the title's ink or count its pixels. The sample
 * places assume a button resized to its size hint, so that comes before rendering. Hovering starts
 * a shine on a metal button, which has to be stopped and put back to -1 before a still picture is
 * judged. The tests step the animation by hand instead of waiting for it, then try the same shine
 * through a whole bar.
 */
#include "ajutor.h"
#include "comenzi/bara_panouri.h"

#include <QEnterEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QPainter>
#include <QTest>
#include <QVariantAnimation>
#include <array>
#include <cmath>
#include <cstdlib>
#include <tuple>

using namespace bara_panouri;

namespace {

// Compares channel by channel and ignores alpha, so a caller that cares about transparency checks
// alpha itself.
bool aproape(QColor a, QColor b, int tol) {
    return std::abs(a.red() - b.red()) <= tol && std::abs(a.green() - b.green()) <= tol &&
           std::abs(a.blue() - b.blue()) <= tol;
}

// The darkest ink of the title box: the title's colour where a stroke covers
// a whole pixel.
QColor cerneala(const QImage& img, QColor placa) {
    // Stays the answer only if the image is too low to have any title rows (32 pixels or less).
    QColor r = placa;
    int max = -1;
    // Columns 5 to 86 are the 82 pixels at which the title wraps. Starting at row 28 keeps the
    // diamond, sampled at row 10, out of the search.
    for (int y = 28; y < img.height() - 4; ++y)
        for (int x = 5; x < 87; ++x) {
            const QColor c = img.pixelColor(x, y);
            // Alpha counts because pixelColor gives colours not multiplied by it. Over an empty
            // plate, a half covered and a fully covered pixel of #2b2b2b both score about 129 on
            // colour alone; alpha adds about 128 to one and 255 to the other, so the full one
            // wins.
            const int d = std::abs(c.red() - placa.red()) + std::abs(c.green() - placa.green()) +
                          std::abs(c.blue() - placa.blue()) + std::abs(c.alpha() - placa.alpha());
            if (d > max) max = d, r = c;
        }
    return r;
}

// How many pixels of the title box the title covers more than half: the
// coverage of a pixel measured in premultiplied colour between the plate
// and the title's colour.
int pete(const QImage& img, QColor placa, QColor text) {
    auto pm = [](QColor c) {
        const double a = c.alphaF();
        return std::array<double, 4>{c.redF() * a, c.greenF() * a, c.blueF() * a, a};
    };
    auto dist = [](const std::array<double, 4>& x, const std::array<double, 4>& y) {
        double s = 0;
        for (int i = 0; i < 4; ++i)
            s += (x[i] - y[i]) * (x[i] - y[i]);
        return std::sqrt(s);
    };
    // In premultiplied colour a pixel covered by a fraction k lies at k times the distance from
    // plate to text, whether the plate is opaque or empty. A 60% covered pixel is at 0.6 * plin
    // and counts, a 40% one does not. This makes counts taken over different plates comparable.
    const auto p = pm(placa), t = pm(text);
    const double plin = dist(p, t);
    int n = 0;
    for (int y = 28; y < img.height() - 4; ++y)
        for (int x = 5; x < 87; ++x)
            if (dist(pm(img.pixelColor(x, y)), p) > 0.5 * plin) ++n;
    return n;
}

void intra(ButonPanou& b) {
    // sendEvent delivers at once and does not take ownership, so the event can live on the stack
    // and its effects are there when the call returns.
    QEnterEvent ev(QPointF(10, 10), QPointF(10, 10), QPointF(10, 10));
    QCoreApplication::sendEvent(&b, &ev);
}

void iese(ButonPanou& b) {
    QEvent ev(QEvent::Leave);
    QCoreApplication::sendEvent(&b, &ev);
}

} // namespace

TEST(ButonPanou, SizeHintMeasuresTheBoldTitle) {
    ButonPanou scurt("a", "Shaping", "x");
    ButonPanou lung("b", "Align and Distribute", "x");
    QFont f = scurt.font();
    f.setPointSizeF(8.2);
    f.setBold(true);
    const int linie =
        QFontMetrics(f).boundingRect(QRect(0, 0, 82, 200), Qt::TextWordWrap, "Shaping").height();
    EXPECT_EQ(scurt.sizeHint(), QSize(92, 33 + linie));
    EXPECT_EQ(lung.sizeHint().width(), 92);
    EXPECT_GT(lung.sizeHint().height(), scurt.sizeHint().height());
    const QSize inainte = lung.sizeHint();
    // A checked title is drawn bold, an unchecked plain one is not. The hint measures bold in both
    // cases, so checking a button does not shift the layout.
    lung.setChecked(true);
    EXPECT_EQ(lung.sizeHint(), inainte);
    EXPECT_EQ(scurt.minimumWidth(), 92);
    EXPECT_EQ(scurt.maximumWidth(), 92);
    EXPECT_TRUE(scurt.isCheckable());
    EXPECT_EQ(scurt.toolTip(), "Shaping");
    EXPECT_EQ(scurt.cursor().shape(), Qt::PointingHandCursor);
}

TEST(ButonPanou, PaintsEachLookAndState) {
    const QColor nimic(0, 0, 0, 0);
    const QColor albastru("#e3edfc"), accent("#2f6fd6"), titlu_ales("#163c7a");
    const tema::Metal& aur = *tema::METALE.gaseste("aur");
    const tema::Metal& argint = *tema::METALE.gaseste("argint");
    struct Caz {
        const char* nume;
        const char* metal;
        bool ales, sub;
        QColor placa;                  // inside the plate
        std::optional<QColor> margine; // none: no border
        QColor text;
        std::optional<QColor> romb; // the diamond's middle
    };
    // The diamond is painted from romb2 to romb, so its middle is expected near their average; the
    // check allows 16 per channel around it.
    auto mijloc = [](const tema::Metal& m) {
        const QColor a(m.romb2), b(m.romb);
        return QColor((a.red() + b.red()) / 2, (a.green() + b.green()) / 2,
                      (a.blue() + b.blue()) / 2);
    };
    // Checked wins over hovered and over the metal's own plate, border and text, but a metal
    // button keeps its diamond. Hovering alone changes the plate of a plain button and the border
    // of a gold one.
    const Caz cazuri[] = {
        {"plain", "", false, false, nimic, std::nullopt, QColor("#2b2b2b"), std::nullopt},
        {"plain hovered", "", false, true, QColor("#e9edf2"), std::nullopt, QColor("#2b2b2b"),
         std::nullopt},
        {"plain checked", "", true, false, albastru, accent, titlu_ales, std::nullopt},
        {"plain checked hovered", "", true, true, albastru, accent, titlu_ales, std::nullopt},
        {"gold", "aur", false, false, QColor(aur.fundal), QColor(aur.contur), QColor(aur.text),
         mijloc(aur)},
        {"gold hovered", "aur", false, true, QColor(aur.fundal), QColor(aur.romb), QColor(aur.text),
         mijloc(aur)},
        {"gold checked", "aur", true, false, albastru, accent, titlu_ales, mijloc(aur)},
        {"silver", "argint", false, false, QColor(argint.fundal), QColor(argint.contur),
         QColor(argint.text), mijloc(argint)},
        {"silver checked", "argint", true, false, albastru, accent, titlu_ales, mijloc(argint)},
    };
    for (const Caz& c : cazuri) {
        SCOPED_TRACE(c.nume);
        ButonPanou b("k", "Layers", "k", c.metal);
        b.resize(b.sizeHint());
        b.setChecked(c.ales);
        if (c.sub) intra(b);
        b._anim->stop(); // hovering starts a shine; the plate is judged at rest
        b._pune_luciu(-1.0);
        const QImage img = pictura(b);
        const int h = img.height();

        // With a title line of 13 pixels h is 46 and this reads row 23, above the title box.
        const QColor placa = img.pixelColor(10, h / 2);
        EXPECT_EQ(placa.alpha(), c.placa.alpha());
        if (c.placa.alpha()) {
            EXPECT_TRUE(aproape(placa, c.placa, 1)) << placa.name().toStdString();
        }

        // Half of the 1.2 px pen falls outside the plate, over nothing.
        const QColor m = img.pixelColor(2, h / 2);
        // A partly covered pixel still reports the pen's colour, with a low alpha. The colour is
        // therefore compared closely, with 3 for rounding, and alpha only has to be above zero.
        if (c.margine) {
            EXPECT_GT(m.alpha(), 0);
            EXPECT_TRUE(aproape(m, *c.margine, 3)) << m.name().toStdString();
        } else {
            EXPECT_EQ(m.alpha(), 0);
        }
        if (c.romb) {
            const QColor r = img.pixelColor(81, 10);
            EXPECT_TRUE(aproape(r, *c.romb, 16)) << r.name().toStdString();
        } else {
            EXPECT_TRUE(img.pixelColor(81, 10) == placa);
        }
        // Thin strokes may not cover any pixel completely, hence the wide tolerance of 30.
        const QColor t = cerneala(img, c.placa);
        EXPECT_TRUE(aproape(t, c.text, 30)) << t.name().toStdString();
    }
}

TEST(ButonPanou, OnlyCheckedOrMetalTitlesAreBold) {
    const QColor negru("#2b2b2b");
    ButonPanou simplu("k", "Layers", "k");
    simplu.resize(simplu.sizeHint());
    // The thin title is the yardstick for the rest. If it covers 200 pixels, the hovered one must
    // come within 20 of that and a bold one must pass 240.
    const int subtire = pete(pictura(simplu), QColor(0, 0, 0, 0), negru);
    intra(simplu);
    EXPECT_NEAR(pete(pictura(simplu), QColor("#e9edf2"), negru), subtire, subtire / 10);
    iese(simplu);
    simplu.setChecked(true);
    EXPECT_GT(pete(pictura(simplu), QColor("#e3edfc"), QColor("#163c7a")), subtire * 6 / 5);

    const tema::Metal& m = *tema::METALE.gaseste("aur");
    ButonPanou aur("k", "Layers", "k", "aur");
    aur.resize(aur.sizeHint());
    EXPECT_GT(pete(pictura(aur), QColor(m.fundal), QColor(m.text)), subtire * 6 / 5);
}

TEST(ButonPanou, ShineRunsOnceOnVisibleMetalButtons) {
    // Declared before its buttons so that it is destroyed after them. The other way round, the
    // parent would delete children that live on the stack.
    QWidget gazda;
    ButonPanou simplu("a", "Layers", "a", QString(), &gazda);
    ButonPanou aur("b", "Nesting", "b", "aur", &gazda);
    ButonPanou ascuns("c", "Parametric", "c", "argint", &gazda);
    aur.move(0, 80);
    // Hidden explicitly, so showing the parent does not bring it up.
    ascuns.setVisible(false);
    gazda.resize(200, 200);
    gazda.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&gazda));
    EXPECT_EQ(aur._anim->duration(), 900);
    EXPECT_EQ(aur._anim->easingCurve().type(), QEasingCurve::InOutSine);

    aur.resize(aur.sizeHint());
    const QImage repaus = pictura(aur);

    for (ButonPanou* b : {&simplu, &aur, &ascuns})
        b->luceste();
    EXPECT_NE(simplu._anim->state(), QAbstractAnimation::Running);
    EXPECT_NE(ascuns._anim->state(), QAbstractAnimation::Running);
    ASSERT_EQ(aur._anim->state(), QAbstractAnimation::Running);

    // Advanced by hand: halfway the eased position is halfway too.
    aur._anim->setCurrentTime(450);
    EXPECT_NEAR(aur._luciu, 0.5, 1e-9);
    const QImage mijloc = pictura(aur);
    EXPECT_NE(mijloc, repaus);
    mijloc.save(captura("buton_aur_luciu.png"));
    aur._anim->setCurrentTime(225);
    // A quarter of the way, 225 of 900 ms, InOutSine gives (1 - cos 45°) / 2, about 0.146.
    EXPECT_NEAR(aur._luciu, (1 - std::cos(M_PI * 0.25)) / 2, 1e-9);

    // A request while it runs does not restart it; leaving does not stop it.
    aur.luceste();
    // A restart would have put the time back to 0.
    EXPECT_EQ(aur._anim->currentTime(), 225);
    iese(aur);
    EXPECT_EQ(aur._anim->state(), QAbstractAnimation::Running);

    // Reaching the full duration ends the run. The eased position there would be 1, so the -1
    // below shows that the end also clears the shine, and the picture matches the one at rest.
    aur._anim->setCurrentTime(900);
    EXPECT_EQ(aur._anim->state(), QAbstractAnimation::Stopped);
    EXPECT_EQ(aur._luciu, -1.0);
    EXPECT_EQ(pictura(aur), repaus);

    // Entering the button starts a shine too.
    intra(aur);
    EXPECT_TRUE(aur._sub);
    EXPECT_EQ(aur._anim->state(), QAbstractAnimation::Running);
    aur._anim->stop();
}

TEST(ButonPanou, TheBarShinesTheMetalButtonsInTheBar) {
    // Declared first, so it outlives the bar.
    SetariTemporare st;
    BaraPanouri b;
    b.adauga("proprietati", "Properties", "proprietati", new QLabel);
    b.adauga("nesting", "Nesting", "nesting", new QLabel, "aur");
    b.adauga("parametric_d", "Parametric", "parametric_d", new QLabel, "argint");
    b.gata();
    // Takes a metal button out of the bar. Of the three, only "nesting" is both metal and present,
    // so only it may shine.
    b.actiuni.valoare("parametric_d")->setChecked(false);
    b.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&b));
    b._luceste();
    EXPECT_EQ(b.butoane.valoare("nesting")->_anim->state(), QAbstractAnimation::Running);
    EXPECT_NE(b.butoane.valoare("parametric_d")->_anim->state(), QAbstractAnimation::Running);
    EXPECT_NE(b.butoane.valoare("proprietati")->_anim->state(), QAbstractAnimation::Running);
    b.butoane.valoare("nesting")->_anim->stop();
}

// A sheet of every look in every state, and the whole bar, to look at.
TEST(ButonPanou, Screenshots) {
    const char* metale[] = {"", "aur", "argint"};
    const char* titluri[] = {"Align and Distribute", "Nesting", "Parametric"};
    const char* icoane[] = {"proprietati", "nesting", "cam"};
    const int L = LATIME_BUTON + 8;
    // Each cell is a button plus a gap of 8, with 8 more at the far edges. Rows are 84 apart
    // whatever a button's height.
    QImage foaie(4 * L + 8, 3 * 84 + 8, QImage::Format_ARGB32_Premultiplied);
    foaie.fill(QColor("#f4f6f8"));
    QPainter p(&foaie);
    // One row per look; the columns are at rest, hovered, checked and halfway through a shine.
    for (int i = 0; i < 3; ++i)
        for (int stare = 0; stare < 4; ++stare) {
            ButonPanou b("k", titluri[i], icoane[i], metale[i]);
            b.resize(b.sizeHint());
            if (stare == 1) intra(b);
            if (stare == 2) b.setChecked(true);
            // Stopped before the position is set, or a shine started by hovering could move it
            // again.
            b._anim->stop();
            b._pune_luciu(stare == 3 ? 0.5 : -1.0);
            p.drawImage(8 + stare * L, 8 + i * 84, pictura(b));
        }
    // Ends painting before the image is saved, as the painter would otherwise stay active on it
    // until the test returns.
    p.end();
    EXPECT_TRUE(foaie.save(captura("butoane_panou.png")));

    SetariTemporare st;
    BaraPanouri bara;
    for (auto [k, t, m] :
         {std::tuple("proprietati", "Properties", ""), std::tuple("transformare", "Transform", ""),
          std::tuple("aliniere", "Align and Distribute", ""), std::tuple("shaping", "Shaping", ""),
          std::tuple("nesting", "Nesting", "aur"),
          std::tuple("parametric_d", "Parametric", "argint"), std::tuple("cam", "CAM", ""),
          std::tuple("ai", "AI Assistant", "")})
        bara.adauga(k, t, k, new QLabel(QString("Page: ") + t), m);
    bara.gata();
    bara.resize(420, 760);
    bara.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&bara));
    bara.arata("nesting");
    const QImage img = bara.grab().toImage();
    EXPECT_TRUE(img.save(captura("bara_panouri.png")));
    // The line under the title is drawn.
    int linie = 0;
    // Each row of column 100 with exactly this colour adds 1, so the total of 1 asks for a line
    // one pixel high: neither missing nor doubled.
    for (int y = 0; y < 40; ++y)
        linie += img.pixelColor(100, y) == QColor("#dde2e8");
    EXPECT_EQ(linie, 1);
}
