// Ctrl+Z and Ctrl+Y held down in the real window, the repeats queued as the
// window system queues them while a step is taken: taken in runs, one
// rebuild each, the window answering between them, and a key pressed among
// them meeting the drawing the steps before it leave.

#include "ajutor.h"

#include "comun/sistem_ferestre.h"

#include <QElapsedTimer>
#include <QWindow>
#include <algorithm>
#include <chrono>

using namespace ajutor;

namespace {

// While it lives, the longest the window's events waited for a turn.
class Asteptare {
public:
    Asteptare() {
        ceas_.setInterval(0);
        QObject::connect(&ceas_, &QTimer::timeout, [this] {
            cel_mai_lung_ = std::max(cel_mai_lung_, de_la_.nsecsElapsed() * 1e-9);
            de_la_.start();
        });
        de_la_.start();
        ceas_.start();
    }
    double secunde() const { return std::max(cel_mai_lung_, de_la_.nsecsElapsed() * 1e-9); }

private:
    QTimer ceas_;
    QElapsedTimer de_la_;
    double cel_mai_lung_ = 0;
};

class PasiTinuti : public TestFereastra {
protected:
    static constexpr int CERCURI = 1000, PASI = 50;

    // Separate circles, all chosen by Ctrl+A and moved right by one step each.
    void SetUp() override {
        TestFereastra::SetUp();
        fa_activa();
        for (int i = 0; i < CERCURI; ++i)
            ed().doc->forme.append(std::make_shared<model::Forma>(
                QStringLiteral("C%1").arg(i + 1), model::CERC, QStringLiteral("CONTUR"),
                model::Campuri{{"cx", QString::number((i % 40) * 30)},
                               {"cy", QString::number((i / 40) * 30)},
                               {"r", "10"}}));
        ed().recalculeaza();
        focus_plansa();
        QTest::keyClick(f->plansa, Qt::Key_A, Qt::ControlModifier);
        ASSERT_EQ(ed().selectie.size(), CERCURI);
        for (int i = 0; i < PASI; ++i)
            ed().muta_cu(1, 0);
        QObject::connect(f->ed.get(), &editor::Editor::schimbat, [this] { ++rebuilds; });
    }

    // Held `tasta` for `n` repeats, Right pressed, held again for `m`, all
    // queued at once; to the last of them taken. With `tastat`, each Ctrl+key
    // typed anew, Ctrl pressed and let go each time.
    void tine(Qt::Key tasta, int n, int m, bool tastat = false) {
        QWindow* w = f->windowHandle();
        // The peer: one step and its reverse, each pressed with nothing
        // waiting, on the same drawing in the same run.
        const Qt::Key inapoi = tasta == Qt::Key_Z ? Qt::Key_Y : Qt::Key_Z;
        const QString inainte = x();
        for (const Qt::Key k : {tasta, inapoi}) {
            QElapsedTimer t;
            t.start();
            QTest::keyClick(f->plansa, k, Qt::ControlModifier);
            QCoreApplication::processEvents();
            un_pas = std::max(un_pas, t.nsecsElapsed() * 1e-9);
        }
        ASSERT_EQ(x(), inainte);
        rebuilds = 0;
        const Asteptare a;
        const auto pasi = [&](int k) {
            if (tastat)
                comun::tasta_cu_ctrl_in_coada(w, tasta, k);
            else
                comun::tasta_tinuta_in_coada(w, tasta, Qt::ControlModifier, k);
        };
        pasi(n);
        comun::tasta_tinuta_in_coada(w, Qt::Key_Right, Qt::NoModifier, 1);
        pasi(m);
        QTest::qWait(50);
        while (f->_pasi->asteapta())
            QTest::qWait(10);
        asteptat = a.secunde();
    }

    QString x() { return ed().doc->forma(QStringLiteral("C1"))->campuri.valoare("cx"); }

    int rebuilds = 0;
    double asteptat = 0;
    double un_pas = 0;
};

// Twenty back, a nudge, five back: the nudge is made where twenty steps
// left the circles, and undone by the first of the five.
TEST_F(PasiTinuti, HeldUndoTakesItsRepeatsInRunsAndAKeyAmongThemMeetsTheirDrawing) {
    tine(Qt::Key_Z, 20, 5);
    EXPECT_EQ(x(), QString::number(PASI - 20 - 4));
    EXPECT_EQ(ed()._undo.size(), PASI - 20 - 4);
    EXPECT_EQ(ed()._redo.size(), 5);
    EXPECT_EQ(ed().selectie.size(), CERCURI);
    // Two runs and the nudge's own pass, not one rebuild per key.
    EXPECT_LE(rebuilds, 3);
    // A step per key would hold the window for some 25 single steps.
    EXPECT_LT(asteptat, 6 * un_pas) << "the window stood still while the steps were taken ("
                                    << asteptat << " s; one step " << un_pas << " s)";
}

// All back, twenty forward, a nudge: the nudge ends the redo history, and
// the five forward after it find nothing to redo.
TEST_F(PasiTinuti, HeldRedoTakesItsRepeatsInRunsAndAKeyAmongThemMeetsTheirDrawing) {
    ed().anuleaza(PASI);
    ASSERT_EQ(x(), "0");
    tine(Qt::Key_Y, 20, 5);
    EXPECT_EQ(x(), "21");
    EXPECT_EQ(ed()._undo.size(), 21);
    EXPECT_TRUE(ed()._redo.isEmpty());
    EXPECT_LE(rebuilds, 3);
    // A step per key would hold the window for some 25 single steps.
    EXPECT_LT(asteptat, 6 * un_pas) << "the window stood still while the steps were taken ("
                                    << asteptat << " s; one step " << un_pas << " s)";
}

// Ctrl+Z and Ctrl+Y typed again and again, Ctrl pressed before each: the
// Ctrl presses among the steps end no run.
TEST_F(PasiTinuti, TypedWithCtrlEachTimeTheStepsAreStillTakenInRuns) {
    tine(Qt::Key_Z, 20, 5, true);
    EXPECT_EQ(x(), QString::number(PASI - 20 - 4));
    EXPECT_EQ(ed()._redo.size(), 5);
    EXPECT_LE(rebuilds, 3);
    ed().anuleaza(PASI);
    ASSERT_EQ(x(), "0");
    tine(Qt::Key_Y, 20, 5, true);
    EXPECT_EQ(x(), "21");
    EXPECT_TRUE(ed()._redo.isEmpty());
    EXPECT_LE(rebuilds, 3);
    EXPECT_LT(asteptat, 6 * un_pas) << "the window stood still while the steps were taken ("
                                    << asteptat << " s; one step " << un_pas << " s)";
}

// Every modifier key, pressed alone among queued steps, leaves them one run.
TEST_F(PasiTinuti, NoModifierPressedAmongTheStepsEndsTheirRun) {
    QWindow* w = f->windowHandle();
    int pasi = PASI;
    for (const Qt::Key m :
         {Qt::Key_Shift, Qt::Key_Control, Qt::Key_Meta, Qt::Key_Alt, Qt::Key_AltGr, Qt::Key_Super_L,
          Qt::Key_Super_R, Qt::Key_Hyper_L, Qt::Key_Hyper_R}) {
        SCOPED_TRACE(QKeySequence(m).toString().toStdString());
        rebuilds = 0;
        comun::tasta_cu_ctrl_in_coada(w, Qt::Key_Z, 5, m);
        QTest::qWait(20);
        while (f->_pasi->asteapta())
            QTest::qWait(10);
        pasi -= 5;
        EXPECT_EQ(x(), QString::number(pasi));
        EXPECT_LE(rebuilds, 2);
    }
}

// A press while the window keeps up is a step at once, as a click on Undo is.
TEST_F(PasiTinuti, APressWithNothingWaitingIsAStepAtOnce) {
    QTest::keyClick(f->plansa, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(x(), QString::number(PASI - 1));
    act("anuleaza")->trigger();
    EXPECT_EQ(x(), QString::number(PASI - 2));
    act("reface")->trigger();
    EXPECT_EQ(x(), QString::number(PASI - 1));
    EXPECT_FALSE(f->_pasi->asteapta());
}

} // namespace
