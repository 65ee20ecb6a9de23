/*
 * Checks the variables table against the editor: a recalculation fills the rows from the document,
 * and text typed in a cell is either applied to the document or refused. Column 0 holds the name,
 * column 1 the number or formula, and column 2 the calculated value, which cannot be edited. Tests
 * that use deschide get document, panel and first recalculation in that order; only then do the
 * cells exist. User actions that must be undoable, or must change nothing, run inside pas together
 * with the number of undo steps they should add.
 */
#include "ajutor.h"
#include "icoane/icoane.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>

using panouri::PanouVariabile;

namespace {

class Variabile : public ajutor::PanouTest {
public:
    PanouVariabile* p = nullptr;

    QTableWidget& tab() { return *p->tab; }

    void deschide(QList<model::Variabila> variabile,
                  std::initializer_list<model::FormaPtr> forme = {}) {
        ed.doc->variabile = std::move(variabile);
        for (const auto& f : forme)
            ed.doc->adauga(f);
        p = &arata(std::make_unique<PanouVariabile>(ed));
        // The table gets its rows from this call, not from the constructor. Without it item()
        // would return null and text() would fail on it.
        ed.recalculeaza();
        uita();
    }
    // The cell must exist, since item() gives null outside the table. Tests in which rows come or
    // go assert rowCount first.
    QString text(int r, int c) { return tab().item(r, c)->text(); }
    QPushButton* buton(const QString& text) { return ajutor::buton(*p, text); }
    // Edits a cell as the user does: double click, type, Return.
    void editeaza(int r, int c, const QString& t) {
        ajutor::dublu_clic(tab(), r, c);
        ajutor::scrie(tab(), t);
    }
    // Blue marks a formula as opposed to a plain number. A cell without a background gives the
    // default black brush, so it reads as not blue.
    bool albastru(int r, int c) {
        return tab().item(r, c)->background().color() == QColor("#e6f0ff");
    }
};

} // namespace

// Builds the panel by hand instead of through deschide, so that the state before the first
// recalculation can be seen.
TEST_F(Variabile, BuiltEmptyAndFilledByTheFirstRecalculation) {
    PanouVariabile& pv = arata(std::make_unique<PanouVariabile>(ed));
    p = &pv;
    EXPECT_EQ(pv.title(), "Variables");
    EXPECT_EQ(pv.toolTip(), "Variables can be used in any field: type their name in a formula.\n"
                            "Change the value here -> the whole drawing is rebuilt.");
    EXPECT_EQ(tab().columnCount(), 3);
    EXPECT_EQ(tab().horizontalHeaderItem(0)->text(), "Name");
    EXPECT_EQ(tab().horizontalHeaderItem(1)->text(), "Value / formula");
    EXPECT_EQ(tab().horizontalHeaderItem(2)->text(), "=");
    EXPECT_EQ(tab().horizontalHeader()->sectionResizeMode(1), QHeaderView::Stretch);
    // Equal cache keys mean both icons share the same data, so the button must carry the very icon
    // that icoana returns for that name.
    EXPECT_EQ(buton("Variable")->icon().cacheKey(), icoane::icoana("plus").cacheKey());
    EXPECT_EQ(buton("Delete")->icon().cacheKey(), icoane::icoana("sterge").cacheKey());
    EXPECT_TRUE(buton("Delete")->toolTip().isEmpty());

    // One row of each kind: a number, a formula (600 / 3 = 200), a negative zero that must show as
    // 0 without its sign, and a formula with an unknown name.
    ed.doc->variabile = {{"L", "600"}, {"T", "L/3"}, {"Z", "-0.0"}, {"E", "nimic + 1"}};
    EXPECT_EQ(tab().rowCount(), 0);
    ed.recalculeaza();
    ASSERT_EQ(tab().rowCount(), 4);
    struct Caz {
        const char* valoare;
        bool formula;
    };
    const Caz cazuri[] = {{"600", false}, {"200", true}, {"0", false}, {"error", true}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(text(i, 0), ed.doc->variabile[i].nume);
        EXPECT_EQ(text(i, 1), ed.doc->variabile[i].formula);
        EXPECT_EQ(albastru(i, 1), cazuri[i].formula);
        EXPECT_FALSE(albastru(i, 0));
        const QTableWidgetItem* v = tab().item(i, 2);
        EXPECT_EQ(v->text(), cazuri[i].valoare);
        // Exactly this one flag: the cell is neither editable nor selectable.
        EXPECT_EQ(v->flags(), Qt::ItemIsEnabled);
        const bool eroare = QString(cazuri[i].valoare) == "error";
        EXPECT_EQ(v->toolTip(), eroare ? ed.calc->var_erori.value("E")
                                       : QString("calculated value (not editable here)"));
        // The role is tested first because foreground() returns a default brush when no colour was
        // set, which would hide the difference.
        EXPECT_EQ(v->data(Qt::ForegroundRole).isValid(), eroare);
        if (eroare) {
            EXPECT_FALSE(v->toolTip().isEmpty());
            EXPECT_EQ(v->foreground().color(), QColor("#d0021b"));
        }
    }
    ed.doc->variabile[1].formula = "1/3";
    ed.recalculeaza();
    // Calculated values are shown rounded to four decimals.
    EXPECT_EQ(text(1, 2), "0.3333");
}

TEST_F(Variabile, FormulasTypedInTheCell) {
    deschide({{"L", "600"}, {"v1", "1"}});
    struct Caz {
        const char* scris;
        const char* stocat;
        bool albastru;
        const char* cutie; // nullptr: accepted
        int pasi;
    };
    // The cases share one cell and build on each other. "2,5" adds no step because 2.5 is already
    // stored, "=L*2" adds none after "L*2", and the refused entries must leave that "L*2" in
    // place.
    const Caz cazuri[] = {
        {"=5", "5", false, nullptr, 1},
        {"2.50", "2.5", false, nullptr, 1},
        {"2,5", "2.5", false, nullptr, 0}, // the same number
        {"L*2", "L*2", true, nullptr, 1},
        {"=L*2", "L*2", true, nullptr, 0},
        {"L*", "L*2", true, "", 0},
        {"", "L*2", true, "empty field", 0}, // the editor refuses a blank value
        {"7", "7", false, nullptr, 1},
    };
    for (const Caz& c : cazuri) {
        SCOPED_TRACE(c.scris);
        dialoguri.mesaje.clear();
        pas([&] { editeaza(1, 1, QString::fromUtf8(c.scris)); }, c.pasi);
        EXPECT_EQ(ed.doc->variabile[1].formula, c.stocat);
        EXPECT_EQ(text(1, 1), c.stocat);
        EXPECT_EQ(albastru(1, 1), c.albastru);
        // The pointer decides, not the text: non-null means that the entry must be refused.
        if (c.cutie) {
            ajutor::refuzat_in_celula(tab(), QString::fromUtf8(c.scris), QString::fromUtf8(c.cutie),
                                      dialoguri.mesaje);
        } else {
            // The streamed text is evaluated only when the expectation fails, so mesaje[0] is
            // never read from an empty list.
            EXPECT_TRUE(dialoguri.mesaje.isEmpty()) << dialoguri.mesaje[0].text.toStdString();
        }
    }
    // The loop left 7 in the cell. The new formula gives 600 * 2, so the calculated column must
    // follow to 1200.
    editeaza(1, 1, "L*2");
    EXPECT_EQ(text(1, 2), "1200");
}

TEST_F(Variabile, RenamesRewriteTheDrawingInOneStep) {
    deschide({{"L", "600"}, {"v1", "1"}}, {ajutor::dreptunghi("D1", "0", "0", "L - 2")});
    pas([&] { editeaza(0, 0, "W"); }, 1);
    EXPECT_EQ(text(0, 0), "W");
    // The formula in D1 is rewritten in the same undo step as the name, so the single undo below
    // brings both back.
    EXPECT_EQ(camp("D1", "w"), "W - 2");
    ed.anuleaza();
    EXPECT_EQ(text(0, 0), "L");
    EXPECT_EQ(camp("D1", "w"), "L - 2");

    struct Caz {
        const char* scris;
        const char* cutie;
    };
    // D1 is a shape and v1 a variable, so both kinds share one set of names. "sin" is well formed
    // but is refused as well, being the name of a function.
    const Caz cazuri[] = {
        {"D1", "The name D1 is already in use."},
        {"v1", "The name v1 is already in use."},
        {"2L", "'2L' is not a valid name: letters, digits and _, no spaces."},
        {"a b", "'a b' is not a valid name: letters, digits and _, no spaces."},
        {"sin", "'sin' is not a valid name: letters, digits and _, no spaces."},
    };
    for (const Caz& c : cazuri) {
        SCOPED_TRACE(c.scris);
        dialoguri.mesaje.clear();
        pas([&] { editeaza(0, 0, QString::fromUtf8(c.scris)); }, 0);
        ajutor::refuzat_in_celula(tab(), QString::fromUtf8(c.scris), QString::fromUtf8(c.cutie),
                                  dialoguri.mesaje);
        EXPECT_EQ(text(0, 0), "L");
    }
}

TEST_F(Variabile, AddOpensTheNameForTyping) {
    deschide({{"v1", "1"}, {"v3", "3"}}, {ajutor::dreptunghi("v2")});
    pas([&] { QTest::mouseClick(buton("Variable"), Qt::LeftButton); }, 1);
    ASSERT_EQ(tab().rowCount(), 3);
    // v1 and v3 are variables and v2 is a shape, so v4 is the first number that is free among
    // both.
    EXPECT_EQ(text(2, 0), "v4");
    EXPECT_EQ(text(2, 1), "0");
    EXPECT_EQ(text(2, 2), "0");
    EXPECT_EQ(tab().currentRow(), 2);
    EXPECT_EQ(tab().currentColumn(), 0);
    // The name cell is already open after the click, so the text is typed without a double click.
    // Naming the variable is a second undo step, apart from adding it.
    pas([&] { ajutor::scrie(tab(), "gros"); }, 1);
    EXPECT_EQ(ed.doc->variabile[2].nume, "gros");
}

TEST_F(Variabile, DeleteTakesTheCurrentRow) {
    deschide({{"L", "600"}, {"W", "300"}},
             {ajutor::dreptunghi("D1", "0", "0", "L"), ajutor::dreptunghi("D2", "0", "0", "L")});
    // No current cell: nothing.
    tab().setCurrentItem(nullptr);
    ASSERT_LT(tab().currentRow(), 0);
    pas([&] { QTest::mouseClick(buton("Delete"), Qt::LeftButton); }, 0);

    // A click in the formula column is enough, since the button works on the row of the current
    // cell.
    ajutor::clic(tab(), 0, 1);
    pas([&] { QTest::mouseClick(buton("Delete"), Qt::LeftButton); }, 1);
    ASSERT_EQ(tab().rowCount(), 1);
    EXPECT_EQ(text(0, 0), "W");
    // Deleting a variable still in use is not refused and opens no box. The shapes that used it
    // are named in a message instead.
    EXPECT_EQ(mesaje, QStringList{"L was used in: D1, D2 (now in error)."});
    EXPECT_TRUE(dialoguri.mesaje.isEmpty());
}

TEST_F(Variabile, RefreshKeepsTheUserCells) {
    deschide({{"L", "600"}, {"W", "L/2"}});
    // Kept only to compare addresses. After the refresh valoare points to an item that has been
    // replaced, so it must not be dereferenced.
    const QTableWidgetItem* nume = tab().item(1, 0);
    const QTableWidgetItem* formula = tab().item(1, 1);
    const QTableWidgetItem* valoare = tab().item(1, 2);
    int schimbari = 0;
    QObject::connect(&tab(), &QTableWidget::itemChanged, [&] { ++schimbari; });
    ed.recalculeaza();
    EXPECT_EQ(tab().item(1, 0), nume);
    EXPECT_EQ(tab().item(1, 1), formula);
    EXPECT_NE(tab().item(1, 2), valoare);
    EXPECT_EQ(schimbari, 2); // the two new computed cells only
    // A formula that became a number loses its blue.
    ed.doc->variabile[1].formula = "7";
    ed.recalculeaza();
    EXPECT_FALSE(albastru(1, 1));
    EXPECT_EQ(text(1, 2), "7");
    // The computed column opens no editor.
    ajutor::dublu_clic(tab(), 1, 2);
    // editare gives null while no cell editor is open.
    EXPECT_EQ(ajutor::editare(tab()), nullptr);
}

TEST_F(Variabile, Screenshot) {
    // The rows show a number, a formula, another number and a formula in error, since nimic is not
    // defined.
    deschide({{"L", "600"}, {"H", "L / 2"}, {"gros", "18"}, {"rest", "L - nimic"}},
             {ajutor::dreptunghi("D1", "0", "0", "L", "H")});
    ajutor::clic(tab(), 1, 1);
    EXPECT_TRUE(p->grab().save(captura("panou_variabile.png")));
}
