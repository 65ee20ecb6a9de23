// The variants table as the user edits it, keys and clicks through the event
// queue: a piece count no output can make (no number, below 0, past what
// the outputs make at once) is refused in its cell and a row holding one is
// not counted; an open edit is taken by every close of the dialog; Enter on
// the table edits its cell.

#include "ajutor.h"
#include "comenzi/caseta_numar.h"
#include "comenzi/celule.h"

#include <QCloseEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolTip>
#include <QWindow>

using namespace ajutor;
using fereastra_variante::COL_BUC;
using fereastra_variante::COL_NUME;

namespace {

class CeluleVariante : public TestDialog {
protected:
    fereastra_variante::DialogVariante& arata() {
        auto& d = deschide();
        d.show();
        d.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&d));
        return d;
    }
    QPoint centru(int r, int c) {
        return dlg->tabel->visualRect(dlg->tabel->model()->index(r, c)).center();
    }
    QLineEdit* editor() {
        auto* e = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        return e && dlg->tabel->viewport()->isAncestorOf(e) ? e : nullptr;
    }
    // A click on the cell, then the text key by key, as the user types.
    void tasteaza(int r, int c, const QString& t) {
        QTest::mouseClick(dlg->tabel->viewport(), Qt::LeftButton, {}, centru(r, c));
        QTest::mouseDClick(dlg->tabel->viewport(), Qt::LeftButton, {}, centru(r, c));
        ASSERT_TRUE(editor());
        QTest::keyClick(editor(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(editor(), t);
    }
    // The close the window system sends (the close box, alt+F4).
    void inchide_ca_sistemul() {
        QCloseEvent e;
        QCoreApplication::sendEvent(dlg->windowHandle(), &e);
        QCoreApplication::processEvents();
    }
    QString refuz() {
        const QLabel* l = comenzi::refuz_celula(dlg->tabel);
        return l ? l->text() : QString();
    }
    std::vector<variante::Rand> stocate() { return variante::randuri(*g.editor_.doc); }
};

QPushButton* buton(QWidget& w, const QString& text) {
    for (auto* b : w.findChildren<QPushButton*>())
        if (b->text() == text) return b;
    return nullptr;
}

} // namespace

TEST_F(CeluleVariante, APieceCountNoOutputCanMakeIsRefusedInItsCellWhateverEndsIt) {
    randuri({rand("A", 1), rand("B", 2)});
    auto& d = arata();
    struct Caz {
        std::string scris, motiv;
    };
    const std::string nouari(400, '9');
    const Caz cazuri[] = {
        {"12abc", "12abc is not a number of pieces: write a whole number, 0 or more."},
        {"1e400", "1e400 is too large for a number of pieces."},
        {"nan", "nan is not a number of pieces: write a whole number, 0 or more."},
        // Taken before as 0 pieces, as 0, and as 9223372036854775807.
        {"-3", "-3 is below 0: write a whole number of pieces, 0 or more."},
        {"-0.4", "-0.4 is below 0: write a whole number of pieces, 0 or more."},
        {nouari, nouari + " is too large for a number of pieces."},
        {"99999999999999999999",
         "99999999999999999999 pieces are more than can be made at once: write at most 5000."},
        {"1e300", "1e300 pieces are more than can be made at once: write at most 5000."},
        {"5000.6", "5000.6 pieces are more than can be made at once: write at most 5000."},
    };
    enum class Cum { Enter, Tab, Clic };
    for (const Caz& c : cazuri)
        for (const Cum cum : {Cum::Enter, Cum::Tab, Cum::Clic}) {
            SCOPED_TRACE(std::string(c.scris) + " / " + std::to_string(static_cast<int>(cum)));
            const qsizetype pasi0 = pasi();
            tasteaza(0, COL_BUC, QString::fromStdString(c.scris));
            if (cum == Cum::Clic)
                QTest::mouseClick(d.tabel->viewport(), Qt::LeftButton, {}, centru(1, COL_NUME));
            else
                QTest::keyClick(editor(), cum == Cum::Enter ? Qt::Key_Return : Qt::Key_Tab);
            QCoreApplication::processEvents();
            EXPECT_TRUE(d.isVisible());
            EXPECT_EQ(pasi(), pasi0);
            EXPECT_EQ(stocate()[0].buc, 1);
            if (cum == Cum::Clic) {
                // The edit is over, its line with it, and the click took.
                EXPECT_FALSE(editor());
                EXPECT_EQ(refuz(), QString()) << "the line outlived its edit";
                EXPECT_EQ(d.tabel->currentRow(), 1) << "the click was lost";
                EXPECT_EQ(d.tabel->currentColumn(), COL_NUME);
                // Told in a tip by the cell, as the dialog has no status line.
                EXPECT_TRUE(QToolTip::isVisible());
                EXPECT_EQ(QToolTip::text(), comenzi::de_citit(QString::fromStdString(c.motiv)));
            } else {
                // The value quoted cut, as the line shows it.
                EXPECT_EQ(refuz(), comenzi::de_citit(QString::fromStdString(c.motiv)));
                // Open on what was typed, for mending; Esc gives it up.
                ASSERT_TRUE(editor());
                EXPECT_EQ(editor()->text(), QString::fromStdString(c.scris));
                QTest::keyClick(editor(), Qt::Key_Escape);
            }
            EXPECT_EQ(celula(0, COL_BUC), "1");
            EXPECT_EQ(d.rezumat->text(), "2 variants, 3 pieces");
        }
    // A count that reads is taken, as before, up to what the outputs make.
    for (const auto& [scris, buc] : {std::pair{"2,5", 2}, {"5000", 5000}, {"-0", 0}}) {
        tasteaza(1, COL_BUC, scris);
        QTest::keyClick(editor(), Qt::Key_Return);
        EXPECT_TRUE(refuz().isEmpty()) << scris;
        EXPECT_EQ(stocate()[1].buc, buc) << scris;
    }
}

// A table file or a drawing holding a typo, a count below 0 or one too
// large keeps it in the cell: the row says it is not counted, the total
// leaves it out, and neither output makes it.
TEST_F(CeluleVariante, ARowWhosePieceCountNoOutputCanMakeIsNotCounted) {
    g.editor_.doc->variante = model::citeste_json(
        R"({"randuri": [{"nume": "A", "buc": 2, "val": {}},
                        {"nume": "B", "buc": "12abc", "val": {}},
                        {"nume": "C", "buc": "1e400", "val": {}},
                        {"nume": "D", "buc": "-3", "val": {}},
                        {"nume": "E", "buc": "99999999999999999999", "val": {}}]})");
    auto& d = arata();
    EXPECT_EQ(celula(1, COL_BUC), "12abc");
    EXPECT_EQ(celula(1, col_verif()),
              "⚠ Not counted: 12abc is not a number of pieces: write a whole number, 0 or more.");
    EXPECT_EQ(d.tabel->item(1, col_verif())->foreground().color(),
              QColor(fereastra_variante::ROSU));
    EXPECT_EQ(celula(2, col_verif()), "⚠ Not counted: 1e400 is too large for a number of pieces.");
    EXPECT_EQ(celula(3, col_verif()),
              "⚠ Not counted: -3 is below 0: write a whole number of pieces, 0 or more.");
    EXPECT_EQ(celula(4, col_verif()),
              "⚠ Not counted: 99999999999999999999 pieces are more than can be made at once: "
              "write at most 5000.");
    EXPECT_EQ(d.rezumat->text(), "1 variant, 2 pieces  ·  4 with errors");
    const auto de_facut = d._de_facut(QStringLiteral("t"));
    ASSERT_TRUE(de_facut);
    ASSERT_EQ(de_facut->size(), 5u);
    for (const size_t i : {1u, 2u, 3u, 4u})
        EXPECT_EQ((*de_facut)[i].buc, 0) << i;
    // An edit of another cell keeps the typo as written in the drawing.
    tasteaza(1, COL_NUME, "B2");
    QTest::keyClick(editor(), Qt::Key_Return);
    const auto r = stocate();
    EXPECT_EQ(r[1].nume, "B2");
    EXPECT_EQ(r[1].buc_scris, "12abc");
    EXPECT_EQ(r[1].buc, 0);
    // Mended in its cell, it counts.
    tasteaza(1, COL_BUC, "3");
    QTest::keyClick(editor(), Qt::Key_Return);
    d._verifica();
    EXPECT_EQ(d.rezumat->text(), "2 variants, 5 pieces  ·  3 with errors");
}

// What is typed in an open editor is taken when the dialog closes, by its
// Close button or by the close the window system sends (alt+F4); a value the
// cell refuses keeps the dialog open on it. Esc gives the edit up.
TEST_F(CeluleVariante, AnOpenEditIsTakenOnEveryClose) {
    enum class Cum { Buton, Sistem };
    for (const Cum cum : {Cum::Buton, Cum::Sistem})
        for (const int col : {COL_NUME, COL_BUC, 2, 3, 4}) {
            SCOPED_TRACE(std::to_string(static_cast<int>(cum)) + " / column " +
                         std::to_string(col));
            randuri({rand("A", 1), rand("B", 2)});
            auto& d = arata();
            const QString scris = col == COL_BUC ? QStringLiteral("7") : QStringLiteral("L+5");
            tasteaza(1, col, scris);
            if (cum == Cum::Buton)
                QTest::mouseClick(buton(d, "Close"), Qt::LeftButton);
            else
                inchide_ca_sistemul();
            EXPECT_FALSE(d.isVisible());
            const variante::Rand r = stocate().at(1);
            const QString luat = col == COL_NUME  ? r.nume
                                 : col == COL_BUC ? QString::number(r.buc)
                                                  : r.val.valoare(d.cols[col - 2]);
            EXPECT_EQ(luat, scris);
            dlg.reset();
        }
    // Refused: the dialog stays, the reason under the cell, the text open.
    randuri({rand("A", 1)});
    auto& d = arata();
    tasteaza(0, COL_BUC, "12abc");
    inchide_ca_sistemul();
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(refuz(), "12abc is not a number of pieces: write a whole number, 0 or more.");
    ASSERT_TRUE(editor());
    EXPECT_EQ(editor()->text(), "12abc");
    // Esc gives the edit up; a second Esc closes, with nothing taken.
    QTest::keyClick(editor(), Qt::Key_Escape);
    EXPECT_FALSE(editor());
    QTest::keyClick(d.tabel, Qt::Key_Escape);
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(stocate().at(0).buc, 1);
}

// Enter on the table with no editor open edits the current cell, even after
// a button was clicked (which a dialog makes its default).
TEST_F(CeluleVariante, EnterOnTheTableEditsItsCell) {
    randuri({rand("A", 1)});
    auto& d = arata();
    QTest::mouseClick(buton(d, "Add row"), Qt::LeftButton);
    ASSERT_EQ(d.tabel->rowCount(), 2);
    for (const Qt::Key k : {Qt::Key_Return, Qt::Key_Enter}) {
        QTest::mouseClick(d.tabel->viewport(), Qt::LeftButton, {}, centru(0, 2));
        ASSERT_FALSE(editor());
        QTest::keyClick(d.tabel, k);
        EXPECT_EQ(d.tabel->rowCount(), 2) << "Enter pressed Add row";
        ASSERT_TRUE(editor());
        EXPECT_EQ(d.tabel->currentColumn(), 2);
        QTest::keyClicks(editor(), "700");
        QTest::keyClick(editor(), Qt::Key_Return);
        EXPECT_FALSE(editor());
        EXPECT_EQ(stocate().at(0).val.valoare("L"), "700");
        EXPECT_TRUE(d.isVisible());
    }
}
