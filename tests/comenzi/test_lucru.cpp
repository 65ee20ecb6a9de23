// After the work's step the line stayed as long as the window had long
// rounds of events, up to twenty: a picture painted a slice at a time kept
// the window's input away for the whole of its painting. The line goes once
// the user's input has stopped coming; input made under it is still dropped.

#include "comenzi/lucru.h"

#include <QApplication>
#include <QDialog>
#include <QMainWindow>
#include <QMouseEvent>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>

namespace {

// Counts the presses that reach it.
template <class Baza> class Numarator : public Baza {
public:
    int apasari = 0;

protected:
    void mousePressEvent(QMouseEvent* e) override {
        ++apasari;
        Baza::mousePressEvent(e);
    }
};
using Fereastra = Numarator<QMainWindow>;
using Dialog = Numarator<QDialog>;

// Work the step set going that goes on by itself: `pasi` rounds of 30 ms,
// each posting a press to `w` when `apasa`.
struct Lant {
    Fereastra& w;
    int pasi;
    bool apasa;
    int facuti = 0;
    void urmatorul() {
        if (facuti == pasi) return;
        ++facuti;
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        if (apasa) {
            const QPointF p(10, 10);
            QCoreApplication::postEvent(&w, new QMouseEvent(QEvent::MouseButtonPress, p, p,
                                                            Qt::LeftButton, Qt::LeftButton,
                                                            Qt::NoModifier));
        }
        QTimer::singleShot(0, &w, [this] { urmatorul(); });
    }
};

TEST(LucruPeFir, TheLineGoesOnceTheUsersInputStops) {
    for (const bool apasa : {false, true}) {
        SCOPED_TRACE(apasa ? "the user presses meanwhile" : "no input");
        Fereastra w;
        w.resize(400, 300);
        w.show();
        Lant lant{w, 40, apasa};
        int sub_linie = -1;
        int apasari_sub_linie = -1;
        const auto r = comenzi::pe_fir(
            &w, QStringLiteral("Work"), QStringLiteral("Working..."),
            [](const comenzi::Progres&) { return 1; },
            [&](int&, const comenzi::Spune&) {
                QTimer::singleShot(0, &w, [&] { lant.urmatorul(); });
            });
        sub_linie = lant.facuti;
        apasari_sub_linie = w.apasari;
        ASSERT_TRUE(r);
        EXPECT_EQ(apasari_sub_linie, 0) << "a press made under the line reached the window";
        if (apasa) {
            // Kept under the line while the input came, as before.
            EXPECT_GE(sub_linie, 15);
        } else {
            // Two rounds at most, then the window is given back.
            EXPECT_LE(sub_linie, 3);
        }
        // The work goes on to its end after.
        for (int i = 0; i < 1000 && lant.facuti < lant.pasi; ++i)
            QCoreApplication::processEvents();
        EXPECT_EQ(lant.facuti, lant.pasi);
    }
}

// Work run from a modal dialog (a tool window's own reading): the line held
// nothing, a click in the dialog under it went through, and Esc did not stop
// the work, the dialog being the modal box of the moment.
TEST(LucruPeFir, WorkFromAModalDialogHoldsItsInputAndEscStopsIt) {
    Fereastra w;
    w.resize(400, 300);
    w.show();
    Dialog d;
    d.setParent(&w, Qt::Dialog);
    d.setWindowModality(Qt::ApplicationModal);
    d.resize(300, 200);
    d.show();
    ASSERT_EQ(QApplication::activeModalWidget(), &d);
    bool oprita = false;
    QTimer::singleShot(300, &d, [&] {
        QTest::mousePress(&d, Qt::LeftButton, {}, QPoint(20, 20));
        QTest::mouseRelease(&d, Qt::LeftButton, {}, QPoint(20, 20));
        QWidget* tinta = QApplication::focusWidget() ? QApplication::focusWidget() : &d;
        QTest::keyClick(tinta, Qt::Key_Escape);
    });
    const auto r = comenzi::pe_fir(
        &d, QStringLiteral("Work"), QStringLiteral("Working..."),
        [&oprita](const comenzi::Progres& progres) {
            for (int i = 0; i < 300; ++i) {
                if (!progres(i / 300.0)) {
                    oprita = true;
                    return 0;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            return 1;
        },
        [](int&, const comenzi::Spune&) {});
    EXPECT_EQ(d.apasari, 0) << "a press in the dialog under the line reached it";
    EXPECT_TRUE(oprita) << "Esc did not stop the work";
    EXPECT_FALSE(r);
}

} // namespace
