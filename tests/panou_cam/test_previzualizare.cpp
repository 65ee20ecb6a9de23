// The preview over the drawing: what the three display boxes put in it,
// the band widths per kind, and what is stored.

#include "ajutor_dialog.h"

#include "cam/trasee.h"

#include <QCheckBox>
#include <QLabel>

using namespace ajutor_cam;

namespace {

// Supplies results made by hand, so that a test can put known moves and tools in the page and look
// at the preview without depending on a calculation.
class Previzualizare : public MediuDialog {
protected:
    // A result of `op` that cuts one line and starts at (x, 0).
    static panou_cam::RezultatC rezultat(const lucrare::OperatieC& op, double x) {
        lucrare::Rezultat r;
        r.op = op;
        // Each result covers x to x + 10. The tests place results 20 apart, so a start point tells
        // which result it came from.
        r.miscari = {trasee::Miscare::r(x, 0, 5), trasee::Miscare::l(x, 0, -1, 500),
                     trasee::Miscare::l(x + 10, 0, -1, 1000)};
        r.repere = {{x, 0}};
        return std::make_shared<const lucrare::Rezultat>(std::move(r));
    }
    static lucrare::OperatieC op(const Json& campuri) {
        // Built from a dictionary, so a test names just the fields that matter to it.
        return std::make_shared<const lucrare::Operatie>(lucrare::Operatie::din_dict(campuri));
    }
    // Asks whether the key exists. Reading its value would not tell a box that was never stored
    // from one stored as false.
    bool tinut(const char* cheie) const {
        return panou_cam::_setari()->contains(QString::fromUtf8(cheie));
    }
};

TEST_F(Previzualizare, BandsFollowTheToolAtTheDepthAndBadgesOnlyActiveOperations) {
    auto& pg = pagina();
    // The page's own first results must be in before the list is replaced below. Arriving later,
    // they could take the place of the ones planted here.
    pg.asteapta();
    pg._rezultate = {
        rezultat(op({{"tip", "profil"}, {"adancime", 5}, {"scula", biblioteca_test()[1]}}), 0),
        rezultat(op({{"tip", "gravura_v"}, {"adancime", 0}, {"scula", biblioteca_test()[0]}}), 20),
        rezultat(op({{"tip", "gravura_v"}, {"adancime", 2}, {"scula", biblioteca_test()[0]}}), 40),
        rezultat(op({{"tip", "relief"}, {"adancime", 5}, {"scula", biblioteca_test()[4]}}), 60),
        rezultat(op({{"tip", "profil"}, {"activa", false}, {"scula", biblioteca_test()[1]}}), 80),
    };
    const auto inainte = pg.pl->trasee_cam;
    // The second argument is false in the direct calls of this test, and the last line checks that
    // the display then changes without cam/arata being stored.
    pg._arata_schimbat(true, false);
    const auto prev = pg.pl->trasee_cam;
    ASSERT_TRUE(prev);
    EXPECT_NE(prev, inainte);
    std::vector<double> latimi;
    for (const auto& [dia, linii] : prev->benzi)
        latimi.push_back(dia);
    // A 90° V-bit 2 mm deep cuts 4 mm wide.
    ASSERT_EQ(latimi.size(), 5U);
    EXPECT_DOUBLE_EQ(latimi[0], 6);
    EXPECT_DOUBLE_EQ(latimi[1], 0);
    // Half the angle is 45°, so the width is 2 · 2 mm · tan 45° = 4 mm. It goes through a tangent,
    // hence the tolerance. At depth 0 the same tool has width 0.
    EXPECT_NEAR(latimi[2], 4, 1e-9);
    EXPECT_DOUBLE_EQ(latimi[3], 0);
    // The start at x = 80 is absent: it belongs to the operation with "activa" false.
    EXPECT_EQ(prev->repere, (trasee::Linie{{0, 0}, {20, 0}, {40, 0}, {60, 0}}));

    // The same results shown again: a new map, so the canvas redraws it.
    pg._arata_schimbat(true, false);
    // Compares pointers, not contents. `prev` still holds the old map, so a new one cannot come to
    // lie at the same address.
    EXPECT_NE(pg.pl->trasee_cam, prev);
    EXPECT_FALSE(tinut("cam/arata"));
}

TEST_F(Previzualizare, TheBoxesShapeThePreviewAndStoreOnlyTheirOwnKey) {
    auto& pg = pagina();
    pg.asteapta();
    pg._rezultate = {rezultat(op({{"tip", "profil"}, {"scula", biblioteca_test()[1]}}), 0)};
    pg._arata_schimbat(true, false);

    // The click goes near the left edge, on the box itself. A check box does not react over its
    // whole width when the layout makes it wider than its label.
    QTest::mouseClick(pg.latime, Qt::LeftButton, {}, QPoint(8, pg.latime->height() / 2));
    EXPECT_FALSE(pg.latime->isChecked());
    ASSERT_TRUE(pg.pl->trasee_cam);
    // Without the widths the cuts themselves stay in the preview.
    EXPECT_TRUE(pg.pl->trasee_cam->benzi.empty());
    EXPECT_FALSE(pg.pl->trasee_cam->taieri.empty());
    EXPECT_EQ(panou_cam::_setari()->value("cam/latime"), false);
    EXPECT_FALSE(tinut("cam/arata"));

    QTest::mouseClick(pg.numere, Qt::LeftButton, {}, QPoint(8, pg.numere->height() / 2));
    EXPECT_TRUE(pg.pl->trasee_cam->repere.empty());
    EXPECT_EQ(panou_cam::_setari()->value("cam/numere"), false);

    QTest::mouseClick(pg.arata, Qt::LeftButton, {}, QPoint(8, pg.arata->height() / 2));
    // Switched off, the canvas holds no preview at all, which differs from one whose lists are
    // empty.
    EXPECT_FALSE(pg.pl->trasee_cam);
    EXPECT_FALSE(pg.legenda->isVisible());
    EXPECT_FALSE(pg.latime->isEnabled());
    EXPECT_FALSE(pg.numere->isEnabled());
    EXPECT_EQ(panou_cam::_setari()->value("cam/arata"), false);

    // Back on: the stored results again, without a run.
    QTest::mouseClick(pg.arata, Qt::LeftButton, {}, QPoint(8, pg.arata->height() / 2));
    // No calculation thread right after the click: the preview comes from the results the page
    // kept.
    EXPECT_EQ(pg._fir, nullptr);
    ASSERT_TRUE(pg.pl->trasee_cam);
    EXPECT_FALSE(pg.pl->trasee_cam->taieri.empty());
    EXPECT_TRUE(pg.legenda->isVisible());
    EXPECT_TRUE(pg.latime->isEnabled());
    // Enabled again, but still unticked: switching the display off and on keeps the choice made in
    // the other boxes.
    EXPECT_FALSE(pg.latime->isChecked());
}

} // namespace
