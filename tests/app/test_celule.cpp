// The tables of the real window, with the real message boxes: a value a
// table refuses (a formula it cannot read, a name that is no name or that
// another has), typed into its cell and ended with Enter or Tab, is refused
// under the cell; ended with a click away, the stored value is back, the
// reason in the status line, and the click acts. No box opens from inside
// the commit (one did, and Qt then ended the program over the editor it had
// let go), and the drawing stays as it was.

#include "ajutor.h"

#include "comenzi/celule.h"
#include "panouri/panou_proprietati.h"
#include "panouri/panouri.h"

#include <QDockWidget>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTabBar>
#include <QTableWidget>

using namespace ajutor;

namespace {

// The boxes of the program as they are: every box that opens is noted and
// closed with its default button, as a user's Enter does.
class CutiiReale {
public:
    QStringList vazute;
    CutiiReale() : vechi_(panouri::dialoguri()) {
        panouri::dialoguri() = panouri::dialoguri_implicite();
        ceas_.setInterval(20);
        QObject::connect(&ceas_, &QTimer::timeout, [this] {
            auto* m = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!m) return;
            vazute << m->text();
            if (QAbstractButton* b = m->defaultButton()) b->click();
        });
        ceas_.start();
    }
    ~CutiiReale() { panouri::dialoguri() = vechi_; }

private:
    panouri::Dialoguri vechi_;
    QTimer ceas_;
};

QLineEdit* editor_deschis(QAbstractItemView& v) {
    for (QLineEdit* e : v.viewport()->findChildren<QLineEdit*>())
        if (e->isVisible()) return e;
    return nullptr;
}

QString text_celula(QAbstractItemView& v, int r, int c) {
    return v.model()->index(r, c).data().toString();
}

} // namespace

class Celule : public TestFereastra {
protected:
    void SetUp() override {
        TestFereastra::SetUp();
        fa();
        ed().adauga_variabila();
        ed().adauga_layer();
        const auto p = model::Forma::from_dict(model::Json::parse(R"(
            {"nume": "P1", "tip": "polilinie", "inchis": true,
             "puncte": [["0", "0"], ["50", "0"], ["25", "40"]], "campuri": {"x": "0", "y": "0"}})"));
        ed().adauga_forma(p);
        ed().modificat = false;
        QCoreApplication::processEvents();
    }

    QTableWidget* tabel(const QString& care) {
        if (care == u"variables") {
            f->docuri.valoare(QStringLiteral("variabile"))->show();
            return f->findChild<panouri::PanouVariabile*>()->tab;
        }
        if (care == u"layers") {
            f->docuri.valoare(QStringLiteral("layere"))->show();
            return f->findChild<panouri::PanouLayere*>()->tab;
        }
        ed().selecteaza({QStringLiteral("P1")});
        f->_docher(QStringLiteral("proprietati"));
        QCoreApplication::processEvents();
        return f->proprietati->_tab_puncte;
    }

    // A click on the cell, then the keys, as the user types.
    void scrie_in_celula(QTableWidget& t, int r, int c, const QString& text) {
        f->activateWindow();
        QTest::mouseClick(t.viewport(), Qt::LeftButton, {},
                          t.visualRect(t.model()->index(r, c)).center());
        for (const QChar ch : text)
            QTest::keyClicks(QApplication::focusWidget(), QString(ch));
    }
};

TEST_F(Celule, ARefusedValueInAWindowTableIsToldUnderItsCellWhateverEndsIt) {
    CutiiReale cutii;
    struct Caz {
        const char* tabel;
        int rand, coloana;
        const char* scris;
        const char* motiv;
    };
    const Caz cazuri[] = {
        {"variables", 0, 1, "12abc", "cannot understand: 12abc"},
        {"variables", 0, 0, "9x", "'9x' is not a valid name: letters, digits and _, no spaces."},
        {"layers", 1, panouri::PanouLayere::C_NUME, "CONTUR",
         "A layer named CONTUR already exists."},
        {"points", 1, 0, "12abc", "cannot understand: 12abc"},
    };
    enum class Cum { Enter, Tab };
    for (const Caz& c : cazuri)
        for (const Cum cum : {Cum::Enter, Cum::Tab}) {
            SCOPED_TRACE(std::string(c.tabel) + " / " + c.scris + " / " +
                         std::to_string(static_cast<int>(cum)));
            // A shape chosen, which a click on the empty canvas would let go.
            ed().selecteaza({QStringLiteral("P1")});
            QTableWidget* t = tabel(QString::fromUtf8(c.tabel));
            ASSERT_TRUE(t && t->isVisible());
            const model::Json desen = ed().doc->to_dict().ca_json();
            const QStringList selectie = ed().selectie;
            const QString inainte = text_celula(*t, c.rand, c.coloana);
            scrie_in_celula(*t, c.rand, c.coloana, QString::fromUtf8(c.scris));
            ASSERT_TRUE(editor_deschis(*t));
            tasta(cum == Cum::Enter ? Qt::Key_Return : Qt::Key_Tab);
            QCoreApplication::processEvents();
            EXPECT_TRUE(cutii.vazute.isEmpty()) << cutii.vazute.join(u'\n').toStdString();
            cutii.vazute.clear();
            EXPECT_TRUE(model::egal(ed().doc->to_dict().ca_json(), desen));
            EXPECT_EQ(ed().selectie, selectie);
            const QLabel* l = comenzi::refuz_celula(t);
            ASSERT_TRUE(l) << "refused without a word";
            EXPECT_EQ(l->text(), QString::fromUtf8(c.motiv));
            // Open on what was typed, the keys still there.
            QLineEdit* e = editor_deschis(*t);
            ASSERT_TRUE(e);
            EXPECT_EQ(e->text(), QString::fromUtf8(c.scris));
            EXPECT_EQ(QApplication::focusWidget(), e);
            tasta(Qt::Key_Escape);
            EXPECT_FALSE(editor_deschis(*t));
            EXPECT_FALSE(comenzi::refuz_celula(t));
            EXPECT_EQ(text_celula(*t, c.rand, c.coloana), inainte);
        }
}

// A refused edit ended by a click away (on the canvas, on another cell of
// the table, on the tab of another dock) has the stored value back and the
// reason in the status line; its line goes with the edit, and the click
// does what it points at, the first time: the canvas lets the shape go, the
// cell becomes the current one, the tab shows its page. So also when Enter
// kept the refused edit open first.
TEST_F(Celule, AClickAwayEndsARefusedEditAndDoesWhatItPointsAt) {
    CutiiReale cutii;
    struct Caz {
        const char* tabel;
        int rand, coloana;
        const char* scris;
        const char* motiv;
    };
    const Caz cazuri[] = {
        {"points", 1, 0, "12abc", "cannot understand: 12abc"},
        {"points", 1, 2, "12abc", "cannot understand: 12abc"},
        {"layers", 1, panouri::PanouLayere::C_NUME, "CONTUR",
         "A layer named CONTUR already exists."},
    };
    enum class Clic { PePlansa, PeAltaCelula, PeTabulaObiectelor };
    for (const bool enter_inainte : {false, true})
        for (const Caz& c : cazuri)
            for (const Clic clic : {Clic::PePlansa, Clic::PeAltaCelula, Clic::PeTabulaObiectelor}) {
                SCOPED_TRACE(std::string(c.tabel) + " / " + std::to_string(c.coloana) + " / " +
                             std::to_string(static_cast<int>(clic)) +
                             (enter_inainte ? " / after Enter" : ""));
                ed().selecteaza({QStringLiteral("P1")});
                // Layers in front of Objects again, which the last click chose.
                f->docuri.valoare(QStringLiteral("layere"))->raise();
                QTableWidget* t = tabel(QString::fromUtf8(c.tabel));
                ASSERT_TRUE(t && t->isVisible());
                const model::Json desen = ed().doc->to_dict().ca_json();
                const QString inainte = text_celula(*t, c.rand, c.coloana);
                scrie_in_celula(*t, c.rand, c.coloana, QString::fromUtf8(c.scris));
                ASSERT_TRUE(editor_deschis(*t));
                if (enter_inainte) {
                    tasta(Qt::Key_Return);
                    ASSERT_TRUE(comenzi::refuz_celula(t));
                    ASSERT_TRUE(editor_deschis(*t));
                }
                Q_EMIT ed().mesaj(QString());
                QTabBar* bara = nullptr;
                int k = -1;
                switch (clic) {
                case Clic::PePlansa:
                    QTest::mouseClick(f->plansa, Qt::LeftButton, {}, QPoint(20, 20));
                    break;
                case Clic::PeAltaCelula:
                    QTest::mouseClick(t->viewport(), Qt::LeftButton, {},
                                      t->visualRect(t->model()->index(0, c.coloana)).center());
                    break;
                case Clic::PeTabulaObiectelor:
                    for (QTabBar* b : f->findChildren<QTabBar*>())
                        for (int i = 0; i < b->count(); ++i)
                            if (b->isVisible() && b->tabText(i) == u"Objects") {
                                bara = b;
                                k = i;
                            }
                    ASSERT_TRUE(bara) << "no tab for Objects";
                    ASSERT_NE(bara->currentIndex(), k);
                    QTest::mouseClick(bara, Qt::LeftButton, {}, bara->tabRect(k).center());
                    break;
                }
                QCoreApplication::processEvents();
                EXPECT_FALSE(editor_deschis(*t));
                EXPECT_FALSE(comenzi::refuz_celula(t)) << "the line outlived its edit";
                EXPECT_EQ(stare(), QString::fromUtf8(c.motiv));
                EXPECT_TRUE(model::egal(ed().doc->to_dict().ca_json(), desen));
                EXPECT_TRUE(cutii.vazute.isEmpty()) << cutii.vazute.join(u'\n').toStdString();
                cutii.vazute.clear();
                switch (clic) {
                case Clic::PePlansa:
                    EXPECT_TRUE(ed().selectie.isEmpty()) << "the click was lost";
                    break;
                case Clic::PeAltaCelula:
                    if (t) {
                        EXPECT_EQ(t->currentRow(), 0) << "the click was lost";
                        EXPECT_EQ(t->currentColumn(), c.coloana);
                    }
                    break;
                case Clic::PeTabulaObiectelor:
                    EXPECT_EQ(bara->currentIndex(), k) << "the click was lost";
                    break;
                }
                if (t) {
                    EXPECT_EQ(text_celula(*t, c.rand, c.coloana), inainte);
                }
            }
}
