/*
 * Drives a bar of panel buttons through clicks, "+" menu entries and stored settings, and checks
 * that the buttons, the page shown, the title and the store still agree afterwards. A test first
 * opens a temporary store, writes earlier choices into it if it needs them, builds the bar with
 * its pages and then calls gata(), which reads the store and picks the panel to show. That order
 * matters: values stored after gata() would not shape the start. From there a change of panel is
 * observed through the schimbat signal, and verifica_invarianti compares the visible state with
 * the text in the settings.
 */
#include "ajutor.h"
#include "comenzi/bara_panouri.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <memory>
#include <optional>

using namespace bara_panouri;

namespace {

// One page to add to the bar. The position in PANOURI matters too: the bar keeps its buttons and
// menu entries in the order in which the pages are added.
struct Panou {
    // The key under which buttons, entries and pages are looked up, and the text that the settings
    // hold; changing one makes stored choices unknown.
    const char* cheie;
    const char* titlu;
    // Empty for a plain button; otherwise the metal look handed to adauga.
    const char* metal;
};

// The window's pages: the defaults, one page that is not a default
// ("repetare") and the two metal looks.
const Panou PANOURI[] = {{"proprietati", "Properties", ""},
                         {"transformare", "Transform", ""},
                         {"aliniere", "Align and Distribute", ""},
                         {"repetare", "Step and Repeat", ""},
                         {"shaping", "Shaping", ""},
                         {"nesting", "Nesting", "aur"},
                         {"parametric_d", "Parametric", "argint"},
                         {"cam", "CAM", ""},
                         {"ai", "AI Assistant", ""}};

// Builds a bar with the pages named in `doar`, or with the whole table when it is empty. The pages
// follow the table's order, not that of `doar`. gata() is left to the caller, so that a test can
// fill the store, attach a spy or look at the bar before it starts.
std::unique_ptr<BaraPanouri> bara(const QStringList& doar = {}) {
    auto b = std::make_unique<BaraPanouri>();
    for (const Panou& p : PANOURI)
        if (doar.isEmpty() || doar.contains(p.cheie))
            b->adauga(p.cheie, p.titlu, p.cheie, new QLabel(p.titlu), p.metal);
    return b;
}

// Needed before mouse events are sent. The ASSERT leaves this helper alone, not the calling test,
// which goes on with the failure recorded.
void arata_pe_ecran(BaraPanouri& b) {
    b.resize(420, 900);
    b.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&b));
}

// Opens the store anew at each call; QSettings objects of one process on the same file share their
// values, so what the bar has just set is seen even before it reaches the disk. A missing key
// reads as an empty text.
QString stocat(const QString& cheie) {
    return setari_program().value(cheie).toString();
}

// The state that the bar's invariants tie together.
void verifica_invarianti(const BaraPanouri& b) {
    // These first checks are ASSERTs because the lines below dereference curent(): an empty bar or
    // no current panel must end the function here.
    const QStringList in = b.in_bara();
    ASSERT_FALSE(in.isEmpty());
    ASSERT_TRUE(b.curent().has_value());
    EXPECT_TRUE(in.contains(*b.curent()));
    for (const QString& k : b._ordine) {
        // isHidden() tells whether the button itself was hidden, so the check also holds for a bar
        // that was never shown; isVisible() would be false for its buttons then.
        EXPECT_EQ(!b.butoane.valoare(k)->isHidden(), in.contains(k)) << k.toStdString();
        // Run over the panels out of the bar too, so a button left checked after its panel was
        // taken out is caught.
        EXPECT_EQ(b.butoane.valoare(k)->isChecked(), k == *b.curent()) << k.toStdString();
    }
    EXPECT_EQ(b.stiva->currentWidget(), b.pagini.valoare(*b.curent()));
    EXPECT_EQ(b.titlu->text(), b.butoane.valoare(*b.curent())->text());
    // Compared as text, so the stored list must have the bar's order and the exact JSON spacing of
    // _lista_json, not just the same keys.
    EXPECT_EQ(stocat(CHEIE_IN_BARA), _lista_json(in));
}

} // namespace

TEST(BaraPanouri, FirstStartShowsTheDefaultsAndStoresThem) {
    SetariTemporare st;
    auto b = bara();
    // Adding pages selects none of them: the current panel exists from gata() on. The spy is
    // attached before that call to catch the signal of the first choice.
    EXPECT_FALSE(b->curent().has_value());
    QSignalSpy spy(b.get(), &BaraPanouri::schimbat);
    b->gata();

    EXPECT_EQ(b->in_bara(), IMPLICIT);
    EXPECT_EQ(b->curent(), QStringLiteral("proprietati"));
    EXPECT_EQ(b->titlu->text(), "Properties");
    EXPECT_TRUE(b->butoane.valoare("repetare")->isHidden());
    verifica_invarianti(*b);
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy[0][0].toString(), "proprietati");
    // The known keys are the defaults, joined by commas without blanks. "repetare" has a page but
    // is no default, so it is not listed.
    EXPECT_EQ(stocat(CHEIE_STIUTE), "proprietati,transformare,aliniere,shaping,nesting,"
                                    "parametric_d,cam,ai");
    EXPECT_EQ(stocat(CHEIE_IN_BARA), R"(["proprietati", "transformare", "aliniere", "shaping", )"
                                     R"("nesting", "parametric_d", "cam", "ai"])");

    // Buttons in the order added, above the stretch and the "+" button.
    for (int i = 0; i < b->_ordine.size(); ++i)
        EXPECT_EQ(b->cv->itemAt(i)->widget(), b->butoane.valoare(b->_ordine[i]));
    // With nine pages the buttons are items 0 to 8, the stretch is item 9 and the "+" button item
    // 10.
    EXPECT_EQ(b->cv->itemAt(static_cast<int>(b->_ordine.size()) + 1)->widget(), b->plus);
    EXPECT_EQ(b->plus->size(), QSize(86, 28));
    EXPECT_EQ(b->plus->popupMode(), QToolButton::InstantPopup);
    EXPECT_TRUE(b->_ceas->isActive());
    EXPECT_EQ(b->_ceas->interval(), 12000);
    EXPECT_FALSE(b->_ceas->isSingleShot());

    // The "+" menu: one checkable entry per panel, then the reset entry.
    const QList<QAction*> intrari = b->meniu->actions();
    // Nine panels, a separator and the reset entry.
    ASSERT_EQ(intrari.size(), 11);
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(intrari[i], b->actiuni.valoare(b->_ordine[i]));
        EXPECT_TRUE(intrari[i]->isCheckable());
        EXPECT_EQ(intrari[i]->text(), PANOURI[i].titlu);
    }
    EXPECT_TRUE(intrari[9]->isSeparator());
    EXPECT_EQ(intrari[10]->text(), "Back to the default panels");
    EXPECT_FALSE(intrari[10]->isCheckable());
}

TEST(BaraPanouri, RestartsFromTheStoredChoice) {
    const QString toate = IMPLICIT.join(u',');
    struct Caz {
        const char* nume;
        // A QVariant, not a text, because one case stores a list. No value leaves the key out of
        // the store, which is a different case from an empty text.
        std::optional<QVariant> in_bara;
        std::optional<QString> stiute;
        QStringList asteptat;
        // The first usable key in the stored order, which need not be the first in the bar:
        // ["shaping","transformare"] shows "shaping" while the bar lists "transformare" first.
        QString curent;
    };
    const QStringList implicit = IMPLICIT;
    // A default missing from the known keys joins the bar; one that is known but not in the stored
    // choice stays out, as the user removed it. In "few known", "proprietati" and "aliniere" are
    // known and stay out, while the other six defaults join the stored "repetare". With no known
    // keys stored, "cam" and "ai" join but "shaping" and "nesting" do not.
    const Caz cazuri[] = {
        // "cam" and "ai" were not known to the run that stored the choice.
        {"older choice",
         QVariant(R"(["proprietati", "transformare"])"),
         std::nullopt,
         {"proprietati", "transformare", "cam", "ai"},
         "proprietati"},
        {"all known",
         QVariant(R"(["proprietati", "transformare"])"),
         toate,
         {"proprietati", "transformare"},
         "proprietati"},
        {"stored order",
         QVariant(R"(["shaping","transformare"])"),
         toate,
         {"transformare", "shaping"},
         "shaping"},
        {"empty list", QVariant("[]"), toate, {"proprietati"}, "proprietati"},
        {"not JSON", QVariant("proprietati,cam"), toate, implicit, "proprietati"},
        {"object", QVariant(R"({"proprietati": 1})"), toate, implicit, "proprietati"},
        {"number", QVariant("5"), toate, implicit, "proprietati"},
        {"null", QVariant("null"), toate, implicit, "proprietati"},
        {"empty text", QVariant(""), toate, implicit, "proprietati"},
        {"not a text", QVariant(QStringList{"shaping", "cam"}), toate, implicit, "proprietati"},
        {"unknown and non-text items",
         QVariant(R"(["vechi", 3, null, ["cam"], "repetare"])"),
         toate,
         {"repetare"},
         "repetare"},
        {"nothing left", QVariant(R"(["vechi"])"), toate, {"proprietati"}, "proprietati"},
        // Blanks are part of a known key: " transformare" is not "transformare".
        {"untrimmed known keys",
         QVariant(R"(["proprietati"])"),
         QString("proprietati, transformare,aliniere,shaping,nesting,parametric_d,cam,ai"),
         {"proprietati", "transformare"},
         "proprietati"},
        {"few known",
         QVariant(R"(["repetare"])"),
         QString("proprietati,aliniere"),
         {"transformare", "repetare", "shaping", "nesting", "parametric_d", "cam", "ai"},
         "repetare"},
    };
    for (const Caz& c : cazuri) {
        SCOPED_TRACE(c.nume);
        // A fresh folder for each case, so a key that the case leaves out is really absent and not
        // left from the case before.
        SetariTemporare st;
        {
            // The block destroys this object before the bar is built, and its destructor writes
            // any pending values.
            auto s = setari_program();
            if (c.in_bara) s.setValue(CHEIE_IN_BARA, *c.in_bara);
            if (c.stiute) s.setValue(CHEIE_STIUTE, *c.stiute);
        }
        auto b = bara();
        b->gata();
        EXPECT_EQ(b->in_bara(), c.asteptat);
        EXPECT_EQ(b->curent(), c.curent);
        verifica_invarianti(*b);
        // Whatever was stored before, a start leaves the full list of defaults as known, so the
        // key with a blank is replaced as well.
        EXPECT_EQ(stocat(CHEIE_STIUTE), toate);
    }
}

TEST(BaraPanouri, NewDefaultsJoinOnceAndMissingPagesAreSkipped) {
    SetariTemporare st;
    setari_program().setValue(CHEIE_IN_BARA, R"(["proprietati", "transformare"])");
    {
        auto b = bara();
        b->gata();
        ASSERT_EQ(b->in_bara(), QStringList({"proprietati", "transformare", "cam", "ai"}));
        // The removal must reach the store at once, since the next bar knows of it only from
        // there.
        b->actiuni.valoare("cam")->setChecked(false);
    }
    // Two starts, because the first one writes the store again: "cam" must stay out after that
    // rewrite too, now that it is known.
    for (int pornire = 0; pornire < 2; ++pornire) {
        auto b = bara();
        b->gata();
        EXPECT_EQ(b->in_bara(), QStringList({"proprietati", "transformare", "ai"}));
    }
    // A window without some default pages only shows those it has.
    SetariTemporare alta;
    auto b = bara({"transformare", "repetare", "cam"});
    b->gata();
    // "repetare" has a page here but is no default, so a first start leaves it out of the bar.
    EXPECT_EQ(b->in_bara(), QStringList({"transformare", "cam"}));
    EXPECT_EQ(b->curent(), QStringLiteral("transformare"));
}

TEST(BaraPanouri, EntriesChangeMembershipAndWhatIsShown) {
    SetariTemporare st;
    auto b = bara();
    b->gata();
    QSignalSpy spy(b.get(), &BaraPanouri::schimbat);

    // Taking out a panel that is not shown leaves the page alone.
    b->actiuni.valoare("aliniere")->setChecked(false);
    EXPECT_TRUE(b->butoane.valoare("aliniere")->isHidden());
    EXPECT_EQ(b->curent(), QStringLiteral("proprietati"));
    EXPECT_EQ(spy.count(), 0);
    verifica_invarianti(*b);

    // Putting one in shows it.
    b->actiuni.valoare("repetare")->setChecked(true);
    EXPECT_EQ(b->curent(), QStringLiteral("repetare"));
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.takeFirst()[0].toString(), "repetare");
    verifica_invarianti(*b);

    // Taking out the shown one hands over to the first of the bar.
    b->arata("cam");
    // Drops the signal of showing "cam", so that the count below belongs to the removal alone.
    spy.clear();
    b->actiuni.valoare("cam")->setChecked(false);
    EXPECT_EQ(b->curent(), QStringLiteral("proprietati"));
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.takeFirst()[0].toString(), "proprietati");
    verifica_invarianti(*b);

    // Showing a panel out of the bar puts it in first, with one signal.
    b->arata("aliniere");
    EXPECT_TRUE(b->actiuni.valoare("aliniere")->isChecked());
    EXPECT_EQ(b->curent(), QStringLiteral("aliniere"));
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.takeFirst()[0].toString(), "aliniere");
    verifica_invarianti(*b);

    // An unknown key changes nothing.
    b->arata("nicaieri");
    EXPECT_EQ(spy.count(), 0);
    EXPECT_EQ(b->curent(), QStringLiteral("aliniere"));
}

TEST(BaraPanouri, TheLastPanelCannotLeave) {
    SetariTemporare st;
    setari_program().setValue(CHEIE_IN_BARA, R"(["shaping"])");
    // With the defaults marked as known none of them joins at the start, which leaves "shaping"
    // alone in the bar.
    setari_program().setValue(CHEIE_STIUTE, IMPLICIT.join(u','));
    auto b = bara();
    b->gata();
    ASSERT_EQ(b->in_bara(), QStringList({"shaping"}));
    QSignalSpy spy(b.get(), &BaraPanouri::schimbat);
    QSignalSpy comutari(b->actiuni.valoare("shaping"), &QAction::toggled);

    b->actiuni.valoare("shaping")->setChecked(false);
    EXPECT_TRUE(b->actiuni.valoare("shaping")->isChecked());
    EXPECT_EQ(comutari.count(), 2); // off, then on again before the call returned
    EXPECT_EQ(b->in_bara(), QStringList({"shaping"}));
    // The refused removal still reports the panel once, though it was shown all along.
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy[0][0].toString(), "shaping");
    verifica_invarianti(*b);
}

TEST(BaraPanouri, ButtonsShowTheirPanelWhenClicked) {
    SetariTemporare st;
    auto b = bara();
    b->gata();
    arata_pe_ecran(*b);
    QSignalSpy spy(b.get(), &BaraPanouri::schimbat);

    ButonPanou* nesting = b->butoane.valoare("nesting");
    QTest::mouseClick(nesting, Qt::LeftButton);
    EXPECT_EQ(b->curent(), QStringLiteral("nesting"));
    EXPECT_EQ(b->titlu->text(), "Nesting");
    verifica_invarianti(*b);

    // Clicking the shown panel's button again keeps it checked and reports again.
    QTest::mouseClick(nesting, Qt::LeftButton);
    EXPECT_TRUE(nesting->isChecked());
    ASSERT_EQ(spy.count(), 2);
    EXPECT_EQ(spy[1][0].toString(), "nesting");
    verifica_invarianti(*b);

    for (const char* k : {"parametric_d", "cam"}) {
        QTest::mouseClick(b->butoane.valoare(k), Qt::LeftButton);
        EXPECT_EQ(b->curent(), QString(k));
        verifica_invarianti(*b);
    }

    // The pointer over a metal button lights it and starts its shine.
    ButonPanou* parametric = b->butoane.valoare("parametric_d");
    // Puts the pointer on another button first, so that the next move really enters the metal one.
    QTest::mouseMove(b->butoane.valoare("cam"));
    QTest::mouseMove(parametric);
    EXPECT_TRUE(parametric->_sub);
    EXPECT_EQ(parametric->_anim->state(), QAbstractAnimation::Running);
    QTest::mouseMove(b->butoane.valoare("cam"));
    EXPECT_FALSE(parametric->_sub);
    // Leaving the button puts out its light but does not cut the shine short, hence the stop
    // below.
    EXPECT_EQ(parametric->_anim->state(), QAbstractAnimation::Running);
    parametric->_anim->stop();
}

TEST(BaraPanouri, BackToTheDefaultPanels) {
    SetariTemporare st;
    auto b = bara();
    b->gata();

    // All defaults in the bar and one extra panel shown: the extra one leaves.
    b->arata("repetare");
    QSignalSpy spy(b.get(), &BaraPanouri::schimbat);
    b->meniu->actions().last()->trigger();
    EXPECT_EQ(b->in_bara(), IMPLICIT);
    EXPECT_EQ(b->curent(), QStringLiteral("proprietati"));
    verifica_invarianti(*b);

    // Entries change one by one in bar order: the shown extra panel hands over
    // to the first of the bar, then every default put back is shown in turn.
    b->actiuni.valoare("cam")->setChecked(false);
    b->actiuni.valoare("ai")->setChecked(false);
    b->actiuni.valoare("repetare")->setChecked(true);
    spy.clear();
    b->_implicit();
    QStringList aratate;
    for (const QList<QVariant>& semnal : spy)
        aratate << semnal[0].toString();
    // "repetare" leaves first and hands over to "proprietati"; "cam" and "ai" then come back and
    // are shown in turn, so the last one put back stays current.
    EXPECT_EQ(aratate, QStringList({"proprietati", "cam", "ai"}));
    EXPECT_EQ(b->curent(), QStringLiteral("ai"));
    EXPECT_EQ(b->in_bara(), IMPLICIT);
    verifica_invarianti(*b);
}

TEST(BaraPanouri, ThePlusMenuTakesAPanelOut) {
    SetariTemporare st;
    auto b = bara();
    b->gata();
    arata_pe_ecran(*b);

    // The menu opens on the press and runs its own loop: it is driven from there.
    QStringList vazute;
    bool apasat = false;
    // Armed before the click, because the click does not return while the menu is open; the timer
    // fires inside the menu's own loop. If no menu is up, `apasat` stays false and the test fails
    // after the click.
    QTimer::singleShot(0, [&] {
        auto* m = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!m) return;
        for (QAction* a : m->actions())
            if (!a->isSeparator()) vazute << a->text() + (a->isChecked() ? "*" : "");
        QImage(m->grab().toImage()).save(captura("bara_meniu_plus.png"));
        QAction* cam = b->actiuni.valoare("cam");
        // Clicking the entry also closes the menu, which ends its loop and lets the outer click
        // return.
        QTest::mouseClick(m, Qt::LeftButton, {}, m->actionGeometry(cam).center());
        apasat = true;
    });
    // Whatever happens above, the menu does not stay open.
    QTimer::singleShot(3000, [] {
        // Captures nothing from the test, as it may fire after the test has returned.
        if (QWidget* p = QApplication::activePopupWidget()) p->close();
    });
    QTest::mouseClick(b->plus, Qt::LeftButton);

    ASSERT_TRUE(apasat);
    // The texts were read before the click, so CAM still has its star, the mark of a checked
    // entry.
    EXPECT_EQ(vazute, QStringList({"Properties*", "Transform*", "Align and Distribute*",
                                   "Step and Repeat", "Shaping*", "Nesting*", "Parametric*", "CAM*",
                                   "AI Assistant*", "Back to the default panels"}));
    EXPECT_FALSE(b->actiuni.valoare("cam")->isChecked());
    EXPECT_TRUE(b->butoane.valoare("cam")->isHidden());
    verifica_invarianti(*b);
}
