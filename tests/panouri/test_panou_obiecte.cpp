/*
 * Drives the object list panel through the fixture's editor and checks both directions: document
 * changes become list rows, and clicks in the list become the editor's selection. The tests call
 * deschide before they touch p, because it fills the document, shows the panel, recalculates and
 * lets the view lay itself out. Rows run against the document order, so row r stands for shape
 * size - 1 - r, and the helpers translate between rows and names through p->_nume. The editor
 * keeps its selection in the order of picking, while the list view only knows rows, so the two are
 * compared with care about order.
 */
#include "ajutor.h"

#include <QItemSelectionModel>
#include <QListView>
#include <QScrollBar>
#include <QSignalSpy>

using panouri::PanouObiecte;

namespace {

class Obiecte : public ajutor::PanouTest {
public:
    // Null until deschide has run, and the helpers use it unchecked. It does not own the panel,
    // since the unique_ptr is handed over to arata.
    PanouObiecte* p = nullptr;

    QListView& lista() { return *p->lista; }

    // The panel over shapes D0 .. D(n-1) (D0 at the bottom of the stack), or
    // over the given shapes.
    void deschide(int n, std::initializer_list<model::FormaPtr> forme = {}) {
        for (int i = 0; i < n; ++i)
            ed.doc->adauga(
                ajutor::dreptunghi(QStringLiteral("D%1").arg(i), QString::number(i * 20)));
        for (const auto& f : forme)
            ed.doc->adauga(f);
        p = &arata(std::make_unique<PanouObiecte>(ed));
        ed.recalculeaza();
        QCoreApplication::processEvents(); // the view lays its rows out
        uita();
    }
    QStringList texte() {
        QStringList r;
        for (int i = 0; i < p->model->rowCount(); ++i)
            r.append(p->model->data(p->model->index(i)).toString());
        return r;
    }
    // The selected rows, top to bottom.
    QList<int> randuri_alese() {
        QList<int> r;
        for (const QModelIndex& i : lista().selectionModel()->selectedRows())
            r.append(i.row());
        // selectedRows promises no row order, so the result is sorted to compare with a fixed
        // list. The order of picking is lost here; tests that need it read ed.selectie.
        std::sort(r.begin(), r.end());
        return r;
    }
    // The row of shape `n` (topmost first).
    int rand(const QString& n) {
        // An unknown name records a failure and gives -1 without stopping the test, so the
        // caller's own comparison still runs.
        for (int i = 0; i < p->_nume.size(); ++i)
            if (p->_nume[i].nume == n) return i;
        ADD_FAILURE() << "no row " << n.toStdString();
        return -1;
    }
    // visualRect is in viewport coordinates, so a plain overlap test is enough. A row that shows
    // only partly counts as visible.
    bool vizibil(int r) {
        return lista().viewport()->rect().intersects(lista().visualRect(p->model->index(r)));
    }
};

} // namespace

// L1 is added last and must therefore be row 0. Only C1 has its layer set by the test; the other
// two show CONTUR without it.
TEST_F(Obiecte, RowsTopmostFirst) {
    auto c = ajutor::forma("C1", "cerc", {{"cx", "0"}, {"cy", "0"}, {"r", "5"}});
    c->layer = "GAURI";
    deschide(0,
             {ajutor::dreptunghi("D1"), c,
              ajutor::forma("L1", "linie", {{"x1", "0"}, {"y1", "0"}, {"x2", "5"}, {"y2", "5"}})});
    EXPECT_EQ(texte(), QStringList({"L1   (line, CONTUR)", "C1   (circle, GAURI)",
                                    "D1   (rectangle, CONTUR)"}));
    // The user role gives the bare name, while the displayed text also carries type and layer.
    EXPECT_EQ(p->model->data(p->model->index(1), Qt::UserRole).toString(), "C1");
    EXPECT_FALSE(p->model->data(p->model->index(1), Qt::ToolTipRole).isValid());
    // The model is a flat list: a row has no children, so a valid parent gives 0 although the top
    // level has three rows.
    EXPECT_EQ(p->model->rowCount(p->model->index(0)), 0);
    EXPECT_EQ(lista().editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_EQ(lista().selectionMode(), QAbstractItemView::ExtendedSelection);
    EXPECT_TRUE(lista().uniformItemSizes());
    EXPECT_EQ(lista().toolTip(), "Click = select one. Ctrl+click = add / remove one.\n"
                                 "Shift+click = all from the selected one up to there.");

    ed.nou();
    EXPECT_TRUE(texte().isEmpty());
    EXPECT_TRUE(randuri_alese().isEmpty());
}

// A model reset clears the view's selection, so it may happen only when a name, layer, type or
// position in the list changes. Moving D5 or changing the width of D6 touches none of these.
TEST_F(Obiecte, RebuiltOnlyWhenTheRowsChange) {
    deschide(200);
    QSignalSpy reset(p->model, &QAbstractItemModel::modelReset);
    ed.selecteaza({"D5"});
    lista().verticalScrollBar()->setValue(lista().verticalScrollBar()->maximum() / 2);
    const int scroll = lista().verticalScrollBar()->value();
    // With too few rows the bar would have no range and stay at 0, and the later comparison of
    // scroll values would prove nothing.
    ASSERT_GT(scroll, 0);

    ed.muta_cu(10, 0);
    ed.seteaza_camp("D6", "w", "30");
    EXPECT_EQ(reset.count(), 0);
    EXPECT_EQ(lista().verticalScrollBar()->value(), scroll);

    struct Caz {
        const char* nume;
        std::function<void()> comanda;
    };
    const Caz cazuri[] = {
        {"rename", [&] { ed.redenumeste("D7", "Usa"); }},
        {"layer", [&] { ed.seteaza_layer({"D8"}, "GAURI"); }},
        {"add", [&] { ed.adauga_forma(ajutor::dreptunghi("N1")); }},
        {"delete", [&] { ed.sterge({"D9"}); }},
        {"restack",
         [&] {
             // Moves D0 from the bottom of the stack to the end of the document, which is row 0.
             // The list is changed directly here, so the recalculation has to be asked for.
             ed.memoreaza();
             ed.doc->forme.modifica().move(0, ed.doc->forme.size() - 1);
             ed.recalculeaza();
         }},
    };
    for (const Caz& c : cazuri) {
        SCOPED_TRACE(c.nume);
        // Cleared before the selection is set, so a reset caused by merely selecting would be
        // counted too and break the expected 1.
        reset.clear();
        ed.selecteaza({"D5"});
        c.comanda();
        EXPECT_EQ(reset.count(), 1);
        ASSERT_EQ(p->_nume.size(), ed.doc->forme.size());
        // With the 201 shapes present after the add, row 0 must match document index 200 and row
        // 200 index 0.
        for (qsizetype i = 0; i < p->_nume.size(); ++i) {
            const model::Forma& f = *ed.doc->forme[ed.doc->forme.size() - 1 - i];
            ASSERT_EQ(p->_nume[i], (panouri::RandObiect{f.nume, f.layer, f.tip})) << i;
        }
        EXPECT_EQ(p->model->randuri, p->_nume);
        // The selection is shown again after the rebuild.
        QStringList sel;
        for (int r : randuri_alese())
            sel.append(p->_nume[r].nume);
        EXPECT_EQ(sel, ed.selectie);
    }
    EXPECT_EQ(rand("D0"), 0); // restacked on top
}

TEST_F(Obiecte, TheEditorsSelectionShowsAsRowRanges) {
    deschide(60);
    QSignalSpy schimbari(lista().selectionModel(), &QItemSelectionModel::selectionChanged);
    // Row 2 must start out of view, otherwise its being visible later would not show that the
    // panel scrolled to it.
    lista().scrollToBottom();
    ASSERT_FALSE(vizibil(2));
    // Rows 2, 3 and 7 are the shapes D57, D56 and D52.
    ed.selecteaza({"D52", "D57", "D56"});
    // Among 60 shapes Dn is in row 59 - n, so D52, D57 and D56 are rows 7, 2 and 3.
    EXPECT_EQ(randuri_alese(), QList<int>({2, 3, 7}));
    EXPECT_EQ(schimbari.count(), 1);
    // Rows 2 and 3 touch and form one range, row 7 is the second. Together with the single signal
    // this shows that the ranges are applied at once, not row by row.
    EXPECT_EQ(lista().selectionModel()->selection().size(), 2);
    EXPECT_TRUE(vizibil(2));
    EXPECT_EQ(ed.selectie, QStringList({"D52", "D57", "D56"})); // nothing sent back

    QStringList toate;
    for (int i = 0; i < 60; ++i)
        toate.append(QStringLiteral("D%1").arg(i));
    schimbari.clear();
    ed.selecteaza(toate);
    EXPECT_EQ(lista().selectionModel()->selection().size(), 1);
    EXPECT_EQ(randuri_alese().size(), 60);
    EXPECT_EQ(schimbari.count(), 1);

    ed.selecteaza({});
    EXPECT_TRUE(randuri_alese().isEmpty());
}

TEST_F(Obiecte, ScatteredSelectionsReplaceEachOther) {
    deschide(800);
    // Every other shape, then the others (hundreds of runs each: replaced in
    // two steps), then two shapes (one step).
    QStringList pare, impare;
    // No two even shapes are neighbours, so each half makes 400 ranges of one row, and the two
    // halves share no row.
    for (int i = 0; i < 800; ++i)
        (i % 2 ? impare : pare).append(QStringLiteral("D%1").arg(i));
    for (const QStringList& sel : {pare, impare, QStringList{"D3", "D500"}, pare}) {
        ed.selecteaza(sel);
        QStringList vazute;
        for (int r : randuri_alese())
            vazute.append(p->_nume[r].nume);
        // Compared as sets because vazute runs from the top row down while sel runs upwards by
        // number.
        EXPECT_EQ(QSet<QString>(vazute.begin(), vazute.end()),
                  QSet<QString>(sel.begin(), sel.end()));
        EXPECT_TRUE(vizibil(randuri_alese().first()));
        EXPECT_EQ(ed.selectie, sel); // nothing went back to the editor
    }
}

TEST_F(Obiecte, ClicksGiveTheSelectionOrder) {
    deschide(8); // rows 0..7 are D7..D0
    // Row 6 is D1 and row 2 is D5. D1 stays first because it was clicked first, although D5 is
    // higher in the list.
    ajutor::clic(lista(), 6, 0, Qt::ControlModifier);
    ajutor::clic(lista(), 2, 0, Qt::ControlModifier);
    EXPECT_EQ(ed.selectie, QStringList({"D1", "D5"}));
    ajutor::clic(lista(), 6, 0, Qt::ControlModifier);
    EXPECT_EQ(ed.selectie, QStringList{"D5"});
    ajutor::clic(lista(), 2, 0, Qt::ControlModifier);
    EXPECT_TRUE(ed.selectie.isEmpty());

    // Click row 5, Shift+click row 1: rows 2 to 5 in order, then the clicked one.
    ajutor::clic(lista(), 5);
    EXPECT_EQ(ed.selectie, QStringList{"D2"});
    ajutor::clic(lista(), 1, 0, Qt::ShiftModifier);
    // The anchor row 5 is D2 and the clicked row 1 is D6, so D6 comes last in spite of being the
    // topmost of the five.
    EXPECT_EQ(ed.selectie, QStringList({"D5", "D4", "D3", "D2", "D6"}));
    EXPECT_EQ(randuri_alese(), QList<int>({1, 2, 3, 4, 5}));
    EXPECT_EQ(lista().currentIndex().row(), 1);
}

TEST_F(Obiecte, ACopyStandsForItsSource) {
    auto s = ajutor::dreptunghi("S");
    s->regula = model::Json{{"fel", "repeta"}, {"id", "R1"}};
    deschide(2, {s});
    auto copie = ajutor::dreptunghi("S_1", "40");
    copie->copie_de = "S";
    ed.doc->forme.append(copie);
    p->reimprospateaza();
    // The copy was appended last, so it is row 0 and its source S is row 1.
    ASSERT_EQ(rand("S_1"), 0);
    ajutor::clic(lista(), 0);
    EXPECT_EQ(ed.selectie, QStringList{"S"});
    // The highlight must move from the clicked row 0 to row 1, where the shape that was really
    // selected is.
    EXPECT_EQ(randuri_alese(), QList<int>{rand("S")});
}

TEST_F(Obiecte, Screenshot) {
    auto c = ajutor::forma("C1", "cerc", {{"cx", "0"}, {"cy", "0"}, {"r", "5"}});
    c->layer = "GAURI";
    deschide(12, {c, ajutor::forma("L1", "linie",
                                   {{"x1", "0"}, {"y1", "0"}, {"x2", "5"}, {"y2", "5"}})});
    // Gives the picture a single selected row, C1 in row 1, and two adjacent ones, D9 and D8 in
    // rows 4 and 5. The test checks only that the image was saved, not how it looks.
    ed.selecteaza({"C1", "D9", "D8"});
    EXPECT_TRUE(p->grab().save(captura("panou_obiecte.png")));
}
