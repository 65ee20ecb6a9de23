// The 3D simulation from the real window, offscreen: the command opens the
// window with the message in place of the view, and an empty job says why.

#include "ajutor_simulare.h"

#include "comenzi/lucru.h"
#include "model/model.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>

namespace {

class SimulareFereastra : public ajutor::SimulareFereastra {
protected:
    QStringList meniu;

    void profil_pe_fata(int fata) {
        ed().adauga_forma(ajutor::dreptunghi(fata == 1 ? "A" : "B", fata * 150.0, 0, 100, 60));
        lucrare::Lucrare luc = lucrare::Lucrare::din_document(*ed().doc);
        auto o = std::make_shared<lucrare::Operatie>();
        o->forme = {fata == 1 ? "A" : "B"};
        o->adancime = 6;
        o->fata = fata;
        luc.operatii.push_back(o);
        luc.in_document(*ed().doc);
        ed().recalculeaza();
    }
};

TEST_F(SimulareFereastra, AnEmptyJobSaysWhyAndOpensNothing) {
    fa();
    EXPECT_FALSE(app::NEDISPONIBILE.contains("simulare"));
    act("simulare")->trigger();
    ASSERT_EQ(avert.size(), 1u);
    EXPECT_EQ(avert[0].titlu, "3D simulation");
    EXPECT_TRUE(avert[0].text.startsWith("There is nothing to cut: "))
        << avert[0].text.toStdString();
    ASSERT_NE(pagina(), nullptr);
    EXPECT_TRUE(pagina()->isVisible());
    EXPECT_EQ(sim(), nullptr);
}

TEST_F(SimulareFereastra, OffscreenTheWindowOpensWithoutAView) {
    fa();
    profil_pe_fata(1);
    act("simulare")->trigger();
    ASSERT_TRUE(avert.empty()) << avert[0].text.toStdString();
    QPointer<fereastra_sim::FereastraSim> s = sim();
    ASSERT_FALSE(s.isNull());
    EXPECT_TRUE(s->isVisible());
    EXPECT_EQ(s->windowTitle(), "3D simulation - new drawing");
    EXPECT_EQ(s->vedere, nullptr);
    EXPECT_EQ(s->stiva->currentWidget(), s->l_fara_gl);
    EXPECT_EQ(s->slider->value(), 10000);
    EXPECT_EQ(s->l_op->count(), 1);
    EXPECT_FALSE(s->testAttribute(Qt::WA_QuitOnClose));
    // Again: the earlier window is closed first.
    act("simulare")->trigger();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(s.isNull());
    ASSERT_NE(sim(), nullptr);
}

TEST_F(SimulareFereastra, ATwoSidedJobAsksWhichSide) {
    fa();
    profil_pe_fata(1);
    profil_pe_fata(2);
    bool a_doua = false;
    int intrebat = 0;
    comenzi::dialoguri().meniu = [&](QMenu& m, const QPoint&) -> QAction* {
        ++intrebat;
        meniu.clear();
        for (QAction* a : m.actions())
            meniu << a->text();
        return a_doua ? m.actions().value(1) : nullptr;
    };
    pagina()->_simulare(); // closed without a choice: nothing
    EXPECT_EQ(intrebat, 1);
    EXPECT_EQ(meniu, QStringList({"Side 1", "Side 2 (the sheet turned over)"}));
    EXPECT_EQ(sim(), nullptr);
    a_doua = true;
    pagina()->_simulare();
    ASSERT_NE(sim(), nullptr);
    EXPECT_EQ(sim()->windowTitle(), "3D simulation - new drawing · side 2");
}

// Opening reads the side's program on a worker under a progress line: its
// Cancel ends the opening, no window comes and the drawing and its undo
// steps stay as they were.
TEST_F(SimulareFereastra, CancellingTheOpeningLeavesTheWindowAsItWas) {
    fa();
    profil_pe_fata(1);
    const QByteArray desen = model::text_fisier(*ed().doc);
    const qsizetype pasi = ed()._undo.size();
    QString titlu, text;
    bool bara = false;
    // Played inside the opening's own wait, before the work can tell it ended.
    QTimer::singleShot(0, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* d = dynamic_cast<comenzi::DialogLucru*>(w);
            if (!d || !d->isVisible()) continue;
            titlu = d->windowTitle();
            text = d->findChild<QLabel*>()->text();
            bara = d->findChild<QProgressBar*>()->isVisible();
            QTest::mouseClick(d->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel),
                              Qt::LeftButton);
        }
    });
    act("simulare")->trigger();
    EXPECT_EQ(titlu, "3D simulation");
    EXPECT_EQ(text, "Preparing the simulation...");
    EXPECT_TRUE(bara);
    EXPECT_EQ(sim(), nullptr);
    EXPECT_TRUE(avert.empty());
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_FALSE(dynamic_cast<fereastra_sim::FereastraSim*>(w) ||
                     (w->isVisible() && dynamic_cast<comenzi::DialogLucru*>(w)))
            << w->metaObject()->className();
    EXPECT_EQ(model::text_fisier(*ed().doc), desen);
    EXPECT_EQ(ed()._undo.size(), pasi);
    EXPECT_TRUE(f->isEnabled());
    // Asked again without a cancel, it opens.
    act("simulare")->trigger();
    EXPECT_NE(sim(), nullptr);
}

} // namespace
