// A picture of very many shapes held the window for the whole of its paint:
// a trace of 27,000 shapes, a second. It is painted a slice at a time, the
// window's events served between slices; once its last slice is in, it is
// the picture one paint would have made, whatever the user did meanwhile.

#include "desen.h"
#include "plansa/plansa_desen_intern.h"

#include <QCoreApplication>
#include <QPainter>
#include <QTimer>
#include <functional>
#include <limits>
#include <vector>

using namespace ajutor;

namespace {

class Felii : public DesenTest {
public:
    // A grid of small filled rings and open zigzags, as a trace leaves them.
    void grila(int n) {
        for (int i = 0; i < n; ++i) {
            const double x = 4.0 * (i % 40), y = 4.0 * (i / 40);
            PuncteText pt;
            for (int k = 0; k < 12; ++k)
                pt.append({QString::number(x + 1.5 * (k % 2 ? 1.2 : 0.6) * std::cos(k * 0.5236)),
                           QString::number(y + 1.5 * (k % 2 ? 1.2 : 0.6) * std::sin(k * 0.5236)),
                           "0"});
            model::FormaPtr f = polilinie(QStringLiteral("P%1").arg(i), pt, i % 3 != 0);
            if (i % 2 == 0) f->umplere = QStringLiteral("#3070c0");
            ed.adauga_forma(f, false);
        }
        ed.selecteaza({});
        p->tot();
    }
    // 900 shapes painted anew 40 a slice: the first slice in.
    void in_felii() {
        grila(900);
        p->felie_forme = 40;
        p->_fundal.reset();
        poza();
        ASSERT_TRUE(p->desen_partial());
    }
    // The window's loop left to run the slices: the rounds it took.
    int pana_la_capat() {
        int runde = 0;
        while (p->desen_partial() && runde < 10000) {
            QCoreApplication::processEvents();
            ++runde;
        }
        return runde;
    }
    // Slice after slice as the window's timer runs them, its events served
    // between, until the picture is whole; `intre` runs between slices. The
    // edges each slice stroked.
    std::vector<size_t> asezata(const std::function<void(int)>& intre = {}) {
        std::vector<size_t> felii;
        for (int i = 0; p->desen_partial() && i < 10000; ++i) {
            if (intre) intre(i);
            const size_t inainte = p->laturi_pictor;
            p->_continua_fundal();
            felii.push_back(p->laturi_pictor - inainte);
            QCoreApplication::processEvents();
        }
        EXPECT_FALSE(p->desen_partial());
        return felii;
    }
};

TEST_F(Felii, SlicesEndAsOnePaint) {
    grila(400);
    // Each shape strokes at most 12 edges.
    p->felie_laturi = std::numeric_limits<size_t>::max();
    struct Caz {
        const char* nume;
        std::function<void(int)> intre;
    };
    const Caz cazuri[] = {
        {"left alone", {}},
        {"panned between slices",
         [this](int i) {
             if (i == 3) {
                 p->tx += 37;
                 p->ty -= 21;
                 p->update();
             }
         }},
        {"zoomed between slices",
         [this](int i) {
             if (i == 5) {
                 p->z *= 1.25;
                 p->update();
             }
         }},
        {"selected between slices",
         [this](int i) {
             if (i == 4) ed.selecteaza({QStringLiteral("P7"), QStringLiteral("P500")});
         }},
        {"resized between slices",
         [this](int i) {
             if (i == 2) p->resize(700, 500);
         }},
    };
    // The case as the user meets it: painted, acted on between slices (or
    // after the one paint), the zoom settled; the picture then shown.
    const auto scenariu = [this](const Caz& c, bool in_felii) {
        p->felie_forme = in_felii ? 25 : std::numeric_limits<qsizetype>::max();
        p->felie_secunde =
            in_felii ? plansa::FELIE_SECUNDE : std::numeric_limits<double>::infinity();
        p->resize(800, 600);
        ed.selecteaza({});
        p->tot();
        p->_fundal.reset();
        const QImage inceput = poza();
        EXPECT_EQ(p->desen_partial(), in_felii);
        if (in_felii) {
            const std::vector<size_t> felii = asezata(c.intre);
            EXPECT_GT(felii.size(), 5U);
            for (const size_t l : felii)
                EXPECT_LE(l, 25U * 12U);
        } else if (c.intre) {
            for (int i = 0; i < 10; ++i)
                c.intre(i);
        }
        p->_vedere_oprita();
        poza();
        asezata();
        return std::pair{inceput, poza()};
    };
    for (const Caz& c : cazuri) {
        SCOPED_TRACE(c.nume);
        const auto [inceput, ref] = scenariu(c, false);
        const auto [prima, gata] = scenariu(c, true);
        EXPECT_NE(prima, inceput) << "the first slice painted everything";
        ASSERT_EQ(gata.size(), ref.size());
        int diferite = 0;
        for (int y = 0; y < ref.height(); ++y)
            for (int x = 0; x < ref.width(); ++x)
                diferite += gata.pixel(x, y) != ref.pixel(x, y);
        EXPECT_EQ(diferite, 0);
    }
}

// A slice ends once its stroked edges pass the measure, however few shapes
// it holds: a few shapes of very many points are not one long paint.
TEST_F(Felii, ASliceIsChargedByTheEdgesItStrokes) {
    grila(300);
    p->felie_forme = std::numeric_limits<qsizetype>::max();
    p->felie_laturi = 100;
    p->_fundal.reset();
    const size_t inainte = p->laturi_pictor;
    poza();
    const size_t prima = p->laturi_pictor - inainte;
    ASSERT_TRUE(p->desen_partial());
    std::vector<size_t> felii = asezata();
    felii.push_back(prima);
    size_t toate = 0;
    for (const size_t l : felii) {
        // The shape that crosses the measure is the slice's last.
        EXPECT_LT(l, 100U + 12U);
        toate += l;
    }
    EXPECT_GE(felii.size(), toate / 112);
}

// Left to the window's own loop, the slices follow each other to the end.
TEST_F(Felii, TheWindowsLoopPaintsEverySlice) {
    ASSERT_NO_FATAL_FAILURE(in_felii());
    EXPECT_GT(pana_la_capat(), 1);
    EXPECT_FALSE(p->desen_partial());
}

// The turn between shapes put in and their choice serves the window's
// events but paints no slice into a picture the choice throws away; the
// slices go on after it, to the end.
TEST_F(Felii, TheTurnBeforeAChoicePaintsNoSliceAndTheSlicesGoOnAfter) {
    ASSERT_NO_FATAL_FAILURE(in_felii());
    const size_t inainte = p->laturi_pictor;
    bool servit = false;
    QTimer::singleShot(0, p.get(), [&] { servit = true; });
    p->tura_inainte_de_alegere();
    EXPECT_TRUE(servit) << "the window's events waited";
    EXPECT_EQ(p->laturi_pictor, inainte) << "a slice was painted in the turn";
    EXPECT_TRUE(p->desen_partial());
    pana_la_capat();
    EXPECT_FALSE(p->desen_partial()) << "the slices stopped after the turn";
}

// A change of what the picture shows between slices stops it at once: no
// slice more is painted into a picture the next paint throws away.
TEST_F(Felii, AChangeBetweenSlicesPaintsNothingMoreIntoTheOldPicture) {
    grila(400);
    p->felie_forme = 25;
    p->_fundal.reset();
    poza();
    ASSERT_TRUE(p->desen_partial());
    ed.selecteaza({QStringLiteral("P3")});
    const size_t laturi = p->laturi_pictor;
    p->_continua_fundal();
    EXPECT_EQ(p->laturi_pictor, laturi);
    EXPECT_FALSE(p->_fundal);
}

// A slice ends once it has painted long enough, however few shapes and
// edges it holds: what a shape costs the painter grows with the pixels it
// covers, which the counts do not tell. The canvas's own clock moves 1 ms
// a shape here.
TEST_F(Felii, ASliceEndsOnceItHasPaintedLongEnough) {
    grila(900);
    p->felie_forme = std::numeric_limits<qsizetype>::max();
    p->felie_laturi = std::numeric_limits<size_t>::max();
    for (const double buget : {0.02, 0.3}) {
        SCOPED_TRACE(buget);
        p->felie_secunde = buget;
        p->_fundal.reset();
        poza();
        ASSERT_TRUE(p->desen_partial());
        const qsizetype prima = p->_fundal->rest->urm;
        // At least its first shapes, then no shape past the time.
        EXPECT_GE(prima, plansa::FELIE_MIN);
        EXPECT_LE(prima, plansa::FELIE_MIN + static_cast<qsizetype>(buget * 1e3) + 2);
        // And so each slice after it.
        while (p->desen_partial()) {
            const qsizetype de_la = p->_fundal->rest->urm;
            p->_continua_fundal();
            const qsizetype pana_la = p->desen_partial() ? p->_fundal->rest->urm : 900;
            EXPECT_LE(pana_la - de_la, prima + 2);
        }
    }
}

// A small drawing is painted whole by its first paint, as before.
TEST_F(Felii, FewShapesArePaintedAtOnce) {
    grila(200);
    p->_fundal.reset();
    poza();
    EXPECT_FALSE(p->desen_partial());
}

} // namespace
