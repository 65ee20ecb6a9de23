// The page as built: what it reads, what it leaves alone, and when it
// brings itself in step with the drawing.

#include "ajutor_panou.h"

#include "fereastra_profiluri/fereastra_profiluri.h"
#include "cam/trasee.h"

#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

using namespace ajutor_cam;

namespace {

using Pagina = MediuPanou;

TEST_F(Pagina, DisplayBoxesComeFromTheSettingsAndNothingIsWrittenBack) {
    {
        // Stored as false on purpose: the boxes come up ticked on an empty store, so ticked boxes
        // here would mean the settings were not read.
        QSettings s = setari_program();
        for (const char* k : {"cam/arata", "cam/latime", "cam/numere"})
            s.setValue(QString::fromLatin1(k), false);
    }
    // The baseline for the end of the test. Building, showing and the first results must leave
    // this list of keys as it is.
    const QStringList chei = setari_program().allKeys();
    // Shown, and looked at before any event runs: the first results, which
    // the show starts on a thread, cannot have come in yet.
    p = std::make_unique<panou_cam::DocherCAM>(*ed, *pl);
    p->resize(420, 1000);
    p->show();
    auto& pg = *p;
    EXPECT_FALSE(pg.arata->isChecked());
    EXPECT_FALSE(pg.latime->isChecked());
    EXPECT_FALSE(pg.numere->isChecked());
    // Until the first results the legend and the two boxes stay as built.
    EXPECT_TRUE(pg.legenda->isVisible());
    EXPECT_TRUE(pg.latime->isEnabled());
    EXPECT_TRUE(pg.numere->isEnabled());
    // With them, the unticked display hides the legend and greys the boxes.
    pg.asteapta();
    EXPECT_FALSE(pg.legenda->isVisible());
    EXPECT_FALSE(pg.latime->isEnabled());
    EXPECT_FALSE(pg.numere->isEnabled());
    QSettings s = setari_program();
    // Equal key lists would not show a value flipped under an existing key, so cam/arata is read
    // again as well.
    EXPECT_EQ(s.allKeys(), chei);
    EXPECT_FALSE(s.value(QStringLiteral("cam/arata")).toBool());
    // Looking at the page must not start a CAM job in the drawing either.
    EXPECT_TRUE(ed->doc->cam.empty());
}

TEST_F(Pagina, AllThreeBoxesTickedWhenNothingIsStored) {
    auto& pg = pagina();
    EXPECT_TRUE(pg.arata->isChecked() && pg.latime->isChecked() && pg.numere->isChecked());
    // The ticks are a fallback in the page. Building it does not store them, so the settings still
    // have no key.
    EXPECT_TRUE(setari_program().allKeys().isEmpty());
}

TEST_F(Pagina, ChangesWhileHiddenWaitForTheShow) {
    auto& pg = pagina();
    pg.hide();
    pune_cam(j(R"({"material": {"grosime": 12}})"));
    Q_EMIT ed->schimbat();
    // Longer than the 250 ms sync interval: a timer started by the change would have expired by
    // now. The old 18 shows that the hidden page did not read the 12.
    QTest::qWait(350);
    EXPECT_EQ(pg.grosime->value(), 18);
    pg.show();
    // No wait stands between show() and this check, so the sync has to happen in the show itself
    // and not through the timer.
    EXPECT_EQ(pg.grosime->value(), 12);
}

TEST_F(Pagina, ABurstOfChangesSyncsOnce250msAfterTheLast) {
    auto& pg = pagina();
    QSignalSpy expira(pg._timer, &QTimer::timeout);
    EXPECT_EQ(pg._timer->interval(), 250);
    EXPECT_TRUE(pg._timer->isSingleShot());
    EXPECT_FALSE(pg._timer->isActive()); // building started nothing
    pune_cam(j(R"({"material": {"grosime": 12}})"));
    Q_EMIT ed->schimbat();
    QTest::qWait(100);
    pune_cam(j(R"({"material": {"grosime": 14}})"));
    Q_EMIT ed->schimbat();
    // A timer left running from the first change would have expired at 250 ms. Restarted by the
    // second change at 100 ms, it is due at about 350, which is 70 ms after this check.
    QTest::qWait(180); // 280 ms after the first change, 180 after the second
    EXPECT_EQ(expira.count(), 0);
    EXPECT_EQ(pg.grosime->value(), 18);
    QTest::qWait(200);
    // Now about 480 ms have passed. One expiry serves both changes, and the page reads the job as
    // it stands then: 14, without having shown 12 on the way.
    EXPECT_EQ(expira.count(), 1);
    EXPECT_EQ(pg.grosime->value(), 14);
}

TEST_F(Pagina, HidingTakesThePreviewOffTheCanvas) {
    auto& pg = pagina();
    // An empty preview is enough, since only the pointer held by the canvas is checked.
    pl->trasee_cam = std::make_shared<const trasee::Previzualizare>();
    pg.hide();
    EXPECT_EQ(pl->trasee_cam, nullptr);
}

TEST_F(Pagina, SectionsTextsAndRanges) {
    auto& pg = pagina();
    struct Camp {
        QDoubleSpinBox* s;
        double minim, maxim;
    };
    for (const Camp& c : {Camp{pg.grosime, 0.1, 500}, Camp{pg.diametru, 1, 1000},
                          Camp{pg.martir, 0, 200}, Camp{pg.safe, 1, 500},
                          Camp{pg.dx2, -1000, 1000}, Camp{pg.reper_dist, -1000, 1000},
                          Camp{pg.reper_adanc, 0, 50}}) {
        EXPECT_EQ(c.s->minimum(), c.minim);
        EXPECT_EQ(c.s->maximum(), c.maxim);
        // With keyboard tracking off, typing 12 reports one value when the entry is finished, and
        // not first 1 and then 12.
        EXPECT_FALSE(c.s->keyboardTracking());
    }
    EXPECT_EQ(texte(*pg.forma_mat),
              QStringList({"Flat sheet", "Cylinder on the rotary axis (A)"}));
    // The stored codes are compared, not the visible texts, and their order counts too.
    EXPECT_EQ(date(*pg.origine), QStringList({"desen", "stanga_jos", "stanga_sus",
                                              "dreapta_jos", "dreapta_sus", "centru"}));
    EXPECT_EQ(date(*pg.z0), QStringList({"fata", "masa", "masina"}));
    // Fatal on a wrong count, because the next two lines index the buttons.
    ASSERT_EQ(pg.b_impl.size(), 2);
    EXPECT_EQ(pg.b_impl[0]->text(), "Keep as default");
    EXPECT_EQ(pg.b_impl[1]->text(), "Back to default");
    EXPECT_EQ(pg.avert->styleSheet(), "color:#c0392b");
    EXPECT_EQ(pg.g_fata2->title(), "Side 2 (after turning the sheet over)");
    EXPECT_GE(pg.lista->minimumHeight(), 140);

    QStringList operatii, fara_text;
    for (QPushButton* b : pg.findChildren<QPushButton*>()) {
        // The operation buttons are told from the others by the start of their tooltip. A button
        // without text has only its tooltip to be known by, so it is listed under that.
        if (b->toolTip().startsWith("A new operation")) operatii << b->text();
        if (b->text().isEmpty()) fara_text << b->toolTip();
    }
    EXPECT_EQ(operatii, QStringList({"Profile", "Pocket", "Drilling", "V engraving", "Relief"}));
    EXPECT_EQ(fara_text, QStringList({"Earlier in the program", "Later in the program"}));
    EXPECT_TRUE(pg.legenda->text().startsWith("<span style='color:#e67e22'>━</span> cut &nbsp; "));
    EXPECT_TRUE(pg.legenda->text().endsWith("&nbsp;1&nbsp;</span> order"));
}

} // namespace
