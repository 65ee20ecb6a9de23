// Keys go to the widget that has the focus, in whatever state it is: a cell
// chosen but not edited starts editing with the letter or keeps it, a click
// from one field into another of a page that rebuilds lands in the field,
// and the font box changes a text once, on Enter or a choice.

#include "ajutor.h"
#include "comenzi/bara_panouri.h"
#include "comenzi/comenzi.h"
#include "comenzi/dialoguri.h"
#include "comun/asteapta.h"
#include "panouri/panouri.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QDockWidget>
#include <QFile>
#include <QFontComboBox>
#include <QFontDatabase>
#include <QLineEdit>
#include <QMenuBar>
#include <QPointer>
#include <QTableWidget>

using namespace ajutor;

namespace {

// A field the user types text into, as the user sees it: a box of its own,
// not the line edit inside a combo or spin box.
bool camp_text(const QWidget* w) {
    if (w->focusProxy() || !w->isVisible() || !w->isEnabled()) return false;
    if (const auto* l = qobject_cast<const QLineEdit*>(w))
        return !l->isReadOnly() && !qobject_cast<const QComboBox*>(w->parentWidget()) &&
               !qobject_cast<const QAbstractSpinBox*>(w->parentWidget());
    if (const auto* c = qobject_cast<const QComboBox*>(w)) return c->isEditable();
    return qobject_cast<const QAbstractSpinBox*>(w);
}

// Where a click on the field lands.
QWidget* tinta_clic(QWidget* w) {
    if (auto* c = qobject_cast<QComboBox*>(w)) return c->lineEdit();
    return w;
}

QString text_camp(const QWidget* w) {
    if (const auto* l = qobject_cast<const QLineEdit*>(w)) return l->text();
    if (const auto* c = qobject_cast<const QComboBox*>(w)) return c->currentText();
    if (const auto* s = qobject_cast<const QAbstractSpinBox*>(w)) return s->text();
    return {};
}

class TesteTasteStare : public TestFereastra {
protected:
    void SetUp() override {
        TestFereastra::SetUp();
        fa_activa();
        ed().adauga_forma(dreptunghi("A", 0, 0, 100, 50));
        model::DateForma d;
        d.nume = "P";
        d.tip = model::POLILINIE;
        d.campuri.seteaza("x", "200");
        d.campuri.seteaza("y", "0");
        d.puncte = {{"0", "0", "0"}, {"80", "0", "0"}, {"40", "60", "0"}};
        d.inchisa = true;
        ed().adauga_forma(std::make_shared<model::Forma>(std::move(d)));
        ed().adauga_forma(ajutor::forma_text("T1", "Usa", 0, -100, 20));
        ed().adauga_variabila();
        ed().adauga_layer();
        ed().selecteaza({});
        QCoreApplication::processEvents();
    }

    // Every dock and every page, shown in turn with `alese` selected.
    std::vector<std::pair<QString, QWidget*>> radacini() {
        std::vector<std::pair<QString, QWidget*>> r;
        for (const auto& [cheie, d] : f->docuri)
            r.emplace_back(cheie, d);
        for (const auto& [cheie, p] : f->panouri->pagini)
            r.emplace_back(cheie, p);
        return r;
    }
    void arata(const QString& cheie, QWidget* w, const QStringList& alese) {
        ed().selecteaza(alese);
        if (auto* d = qobject_cast<QDockWidget*>(w)) {
            d->show();
            d->raise();
        } else {
            f->panouri->arata(cheie);
        }
        QCoreApplication::processEvents();
    }
    // Letters one by one, each to whatever has the focus then.
    void scrie(const char* litere) {
        for (const char* c = litere; *c; ++c)
            QTest::keyClick(QApplication::focusWidget(), *c);
        QCoreApplication::processEvents();
    }
    // Every column of the first row of every item view under `radacina`,
    // chosen as a click chooses it and typed on: the letters start editing
    // the cell or stay with the view, and no tool changes. `cu_desen`: the
    // drawing is the same after each (a dialog may apply as it goes).
    void celule(QWidget* radacina, const QString& unde, bool cu_desen, int& editate, int& tinute) {
        QList<QPointer<QAbstractItemView>> vederi;
        for (QAbstractItemView* v : radacina->findChildren<QAbstractItemView*>())
            if (v->isVisible() && v->isEnabled() && v->model() && v->model()->rowCount() > 0 &&
                !(v->windowFlags() & Qt::Popup) && v->focusPolicy() != Qt::NoFocus)
                vederi.append(v);
        for (const QPointer<QAbstractItemView>& v : vederi) {
            for (int c = 0; v && c < v->model()->columnCount(); ++c) {
                const QModelIndex i = v->model()->index(0, c);
                // A cell holding a widget of its own is that widget's.
                if (v->visualRect(i).isEmpty() || v->indexWidget(i)) continue;
                SCOPED_TRACE(
                    (unde + u' ' + v->metaObject()->className() + u' ' + QString::number(c))
                        .toStdString());
                // Chosen as a click chooses it, without the click's own
                // actions (a colour cell opens a chooser, a box toggles).
                v->setFocus(Qt::MouseFocusReason);
                v->setCurrentIndex(i);
                QCoreApplication::processEvents();
                ASSERT_EQ(QApplication::focusWidget(), v.data());
                const QByteArray desen = model::text_fisier(*ed().doc);
                // A view that never edits (a preview) keeps its letters.
                const bool editabila = i.flags() & Qt::ItemIsEditable &&
                                       v->editTriggers() != QAbstractItemView::NoEditTriggers;
                scrie("pen");
                EXPECT_EQ(f->plansa->unealta, "selectie");
                QWidget* acum = QApplication::focusWidget();
                if (editabila) {
                    // Typing is the way into a cell, as in every table.
                    EXPECT_TRUE(v->editTriggers() & QAbstractItemView::AnyKeyPressed);
                    ASSERT_NE(acum, nullptr);
                    EXPECT_TRUE(v->isAncestorOf(acum)) << acum->metaObject()->className();
                    if (auto* l = qobject_cast<QLineEdit*>(acum)) {
                        EXPECT_EQ(l->text(), "pen");
                    }
                    ++editate;
                    QTest::keyClick(acum, Qt::Key_Escape);
                    QCoreApplication::processEvents();
                } else {
                    EXPECT_EQ(acum, v.data());
                    ++tinute;
                }
                if (cu_desen) {
                    EXPECT_EQ(model::text_fisier(*ed().doc), desen);
                }
                f->plansa->seteaza_unealta("selectie");
            }
        }
    }
};

} // namespace

// Letters on a cell chosen but not edited picked tools: "pen" on a layer's
// name chose Polyline, "lab" in Variables Line then Arc, and so in the
// points table. Every item view of every dock and page, every column of its
// first row: the letters start editing the cell, or the view keeps them.
TEST_F(TesteTasteStare, OCelulaAleasaIaLiterele) {
    int editate = 0, tinute = 0;
    for (const auto& [cheie, radacina] : radacini()) {
        // The points table shows for one polyline.
        arata(cheie, radacina, {"P"});
        celule(radacina, cheie, true, editate, tinute);
    }
    // The layers' names, the variables and the points among them.
    EXPECT_GE(editate, 3);
    EXPECT_GE(tinute, 1);

    // A layer renamed by typing over its chosen name, as the user does it.
    auto* layere = f->findChild<panouri::PanouLayere*>();
    ASSERT_NE(layere, nullptr);
    arata("layere", f->docuri.valoare("layere"), {});
    int rand_nume = -1;
    for (int c = 0; c < layere->tab->columnCount(); ++c)
        if (layere->tab->item(0, c) && layere->tab->item(0, c)->text() == ed().doc->layere[0].nume)
            rand_nume = c;
    ASSERT_GE(rand_nume, 0);
    QTableWidget* tab = layere->tab;
    QTest::mouseClick(tab->viewport(), Qt::LeftButton, {},
                      tab->visualItemRect(tab->item(0, rand_nume)).center());
    QCoreApplication::processEvents();
    scrie("pen");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(ed().doc->layere[0].nume, "pen");
    EXPECT_EQ(f->plansa->unealta, "selectie");
}

// Function keys that no list or table uses still reach the tools, as from
// the canvas; a text field keeps them too.
TEST_F(TesteTasteStare, OTastaPeCareNuOFolosesteNimeniMergeLaUnelte) {
    auto* layere = f->findChild<panouri::PanouLayere*>();
    arata("layere", f->docuri.valoare("layere"), {});
    layere->tab->setFocus(Qt::MouseFocusReason);
    layere->tab->setCurrentCell(0, layere->tab->columnCount() - 1);
    QCoreApplication::processEvents();
    tasta(Qt::Key_F7);
    EXPECT_EQ(f->plansa->unealta, "cerc");
    EXPECT_EQ(QApplication::focusWidget(), f->plansa);

    f->plansa->seteaza_unealta("selectie");
    arata("proprietati", f->panouri->pagini.valoare("proprietati"), {"A"});
    panouri::CampFormula* x = f->proprietati->camp("c", "x");
    ASSERT_NE(x, nullptr);
    QTest::mouseClick(x->edit, Qt::LeftButton, {}, x->edit->rect().center());
    tasta(Qt::Key_F7);
    EXPECT_EQ(f->plansa->unealta, "selectie");
    EXPECT_EQ(QApplication::focusWidget(), x->edit);
}

// A click from the Name field straight into X was lost: the rename rebuilt
// the page under the click, the keys went to the canvas, and "lab" picked
// Line and Arc. Every field of the page of each kind of shape, clicked
// straight after the one before it, takes the letters typed next.
TEST_F(TesteTasteStare, UnClicDinCampInCampIiDaTastele) {
    arata("proprietati", f->panouri->pagini.valoare("proprietati"), {"A"});
    QLineEdit* nume = nullptr;
    for (QLineEdit* l : f->proprietati->widget()->findChildren<QLineEdit*>())
        if (l->text() == "A") nume = l;
    ASSERT_NE(nume, nullptr);
    QTest::mouseClick(nume, Qt::LeftButton, {}, nume->rect().center());
    nume->selectAll();
    QTest::keyClicks(nume, "Usa2");
    QLineEdit* x = f->proprietati->camp("c", "x")->edit;
    QTest::mouseClick(x, Qt::LeftButton, {}, x->rect().center());
    QCoreApplication::processEvents();
    EXPECT_EQ(ed().selectie, QStringList{"Usa2"});
    scrie("lab");
    EXPECT_EQ(f->plansa->unealta, "selectie");
    ASSERT_NE(f->proprietati->camp("c", "x"), nullptr);
    EXPECT_EQ(QApplication::focusWidget(), f->proprietati->camp("c", "x")->edit);
    EXPECT_TRUE(f->proprietati->camp("c", "x")->edit->text().contains("lab"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QCoreApplication::processEvents();

    for (const QStringList& alese :
         {QStringList{"Usa2"}, QStringList{"P"}, QStringList{"T1"}, QStringList{"Usa2", "P"}}) {
        arata("proprietati", f->panouri->pagini.valoare("proprietati"), alese);
        QList<QPointer<QWidget>> campuri;
        for (QWidget* w : f->proprietati->widget()->findChildren<QWidget*>())
            if (camp_text(w)) campuri.append(w);
        ASSERT_GE(campuri.size(), 2);
        for (qsizetype k = 0; k + 1 < campuri.size(); ++k) {
            if (!campuri[k] || !campuri[k + 1]) continue;
            SCOPED_TRACE((alese.join(',') + u' ' + QString::number(k) + u' ' +
                          campuri[k + 1]->metaObject()->className())
                             .toStdString());
            QWidget* din = tinta_clic(campuri[k]);
            QTest::mouseClick(din, Qt::LeftButton, {}, din->rect().center());
            QWidget* in = tinta_clic(campuri[k + 1]);
            QTest::mouseClick(in, Qt::LeftButton, {}, in->rect().center());
            QCoreApplication::processEvents();
            QWidget* acum = QApplication::focusWidget();
            ASSERT_NE(acum, nullptr);
            ASSERT_TRUE(camp_text(acum)) << acum->metaObject()->className();
            const QString inainte = text_camp(acum);
            scrie("lab");
            EXPECT_EQ(f->plansa->unealta, "selectie");
            EXPECT_EQ(QApplication::focusWidget(), acum);
            EXPECT_NE(text_camp(acum), inainte);
            QTest::keyClick(acum, Qt::Key_Escape);
            QCoreApplication::processEvents();
            f->plansa->seteaza_unealta("selectie");
        }
    }
}

// Typing "pen" into the font box set the fonts "P052", "pe" and "pen" in
// turn, four undo steps, and Esc kept the last. The font is set on Enter or
// on a choice from the list, once; Esc and a name that is no font give the
// text's font back.
TEST_F(TesteTasteStare, CasetaFontuluiSchimbaTextulOData) {
    arata("proprietati", f->panouri->pagini.valoare("proprietati"), {"T1"});
    const auto font = [this] { return f->proprietati->findChild<QFontComboBox*>(); };
    ASSERT_NE(font(), nullptr);
    const QString inainte = font()->currentText();
    const qsizetype pasi = ed()._undo.size();
    const auto clic_font = [&] {
        QLineEdit* l = font()->lineEdit();
        QTest::mouseClick(l, Qt::LeftButton, {}, l->rect().center());
        QTest::keyClick(font(), Qt::Key_A, Qt::ControlModifier);
        ASSERT_EQ(QApplication::focusWidget(), font());
    };

    clic_font();
    scrie("pen");
    EXPECT_EQ(ed()._undo.size(), pasi);
    EXPECT_TRUE(ed().doc->forma("T1")->font.isEmpty());
    QTest::keyClick(font(), Qt::Key_Escape);
    QCoreApplication::processEvents();
    EXPECT_EQ(font()->currentText(), inainte);
    EXPECT_EQ(ed()._undo.size(), pasi);

    // A name that is no font: refused with a word, nothing changed.
    clic_font();
    scrie("zzqq");
    QTest::keyClick(font(), Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(ed()._undo.size(), pasi);
    EXPECT_EQ(font()->currentText(), inainte);
    EXPECT_TRUE(stare().contains("zzqq")) << stare().toStdString();

    // Another font's whole name and Enter: one step.
    QString alta;
    for (int i = 0; i < font()->count() && alta.isEmpty(); ++i)
        if (font()->itemText(i) != inainte && !font()->itemText(i).contains(' '))
            alta = font()->itemText(i);
    ASSERT_FALSE(alta.isEmpty());
    clic_font();
    QTest::keyClicks(font(), alta);
    QTest::keyClick(font(), Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(ed().doc->forma("T1")->font, alta);
    EXPECT_EQ(ed()._undo.size(), pasi + 1);

    // A choice from the open list: one more step.
    ASSERT_NE(font(), nullptr);
    font()->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(font(), Qt::Key_Down, Qt::AltModifier);
    ASTEAPTA(font()->view()->isVisible());
    const int i = font()->currentIndex() > 0 ? font()->currentIndex() - 1 : 1;
    const QString aleasa = font()->itemText(i);
    QAbstractItemView* lista = font()->view();
    QTest::mouseClick(lista->viewport(), Qt::LeftButton, {},
                      lista->visualRect(lista->model()->index(i, 0)).center());
    QCoreApplication::processEvents();
    EXPECT_EQ(ed().doc->forma("T1")->font, aleasa);
    EXPECT_EQ(ed()._undo.size(), pasi + 2);
    EXPECT_EQ(f->plansa->unealta, "selectie");
}

// The same in every dialog the menus open: a cell typed on edits or keeps
// the letters, a field keeps them, and the window's tools never see them.
TEST_F(TesteTasteStare, InFiecareDialogTasteleRamanAcolo) {
    // A picture for the picture dialogs, a part list for its import.
    QImage poza(40, 30, QImage::Format_RGB32);
    poza.fill(Qt::black);
    ASSERT_TRUE(poza.save(acasa.filePath("poza.png")));
    ed().adauga_imagine(acasa.filePath("poza.png"));
    QFile lista(acasa.filePath("piese.csv"));
    ASSERT_TRUE(lista.open(QIODevice::WriteOnly));
    lista.write("Name;Length;Width;Qty\nDoor;600;400;2\nShelf;500;300;4\n");
    lista.close();
    ed().selecteaza({"A", "P", "T1"});
    comenzi::Dialoguri& comune = comenzi::dialoguri();
    const auto ruleaza = comune.ruleaza;
    // The dialogs being run, which only the walk closes.
    QList<QPointer<QDialog>> rulate;
    const auto ruleaza_fereastra = f->dialoguri.ruleaza;
    f->dialoguri.ruleaza = comune.ruleaza = [&rulate, ruleaza_fereastra](QDialog& d) {
        rulate.append(&d);
        const int r = ruleaza_fereastra(d);
        rulate.removeAll(&d);
        return r;
    };
    int editate = 0, tinute = 0, campuri = 0, dialoguri = 0;
    int adanc = 0;
    QString comanda;
    in_dialog = [&](QDialog& d) {
        if (adanc > 0) return;
        ++adanc;
        ++dialoguri;
        const QString unde = comanda + u' ' + d.windowTitle();
        // Keys go to the active window: its activation is waited for, not
        // a count of rounds of the event loop, which a loaded machine
        // outruns.
        EXPECT_TRUE(d.isVisible()) << unde.toStdString();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&d)) << unde.toStdString();
        celule(&d, unde, false, editate, tinute);
        QList<QPointer<QWidget>> toate;
        for (QWidget* w : d.findChildren<QWidget*>())
            if (camp_text(w)) toate.append(w);
        for (const QPointer<QWidget>& w : toate) {
            if (!w || !camp_text(w) || !d.isVisible()) continue;
            SCOPED_TRACE((unde + u' ' + w->metaObject()->className()).toStdString());
            w->setFocus(Qt::MouseFocusReason);
            if (!QTest::qWaitFor([&w] { return !w || QApplication::focusWidget() == w; }, 1000) ||
                !w)
                continue;
            ++campuri;
            scrie("lab");
            EXPECT_EQ(f->plansa->unealta, "selectie");
            if (w) {
                EXPECT_EQ(QApplication::focusWidget(), w.data());
            }
        }
        --adanc;
    };
    // A box that some command opens on its own is closed, as a user would;
    // never a dialog the walk has yet to walk.
    QTimer paza;
    paza.setInterval(500);
    QObject::connect(&paza, &QTimer::timeout, f.get(), [&adanc, &rulate] {
        if (adanc > 0) return;
        if (QWidget* p = QApplication::activePopupWidget()) p->close();
        if (QWidget* m = QApplication::activeModalWidget())
            if (!rulate.contains(qobject_cast<QDialog*>(m))) m->close();
    });
    paza.start();
    for (const comenzi::Comanda& c : comenzi::actiuni_din(f->menuBar())) {
        if (!c.actiune || !c.actiune->isEnabled() || !c.actiune->text().endsWith("...")) continue;
        // Its 3D view needs a GL surface, which the offscreen screen lacks.
        if (c.actiune == act("simulare")) continue;
        comanda = c.actiune->text();
        de_deschis = comanda == "Import Part List..." ? acasa.filePath("piese.csv") : QString();
        c.actiune->trigger();
        QCoreApplication::processEvents();
        f->plansa->seteaza_unealta("selectie");
    }
    paza.stop();
    in_dialog = nullptr;
    comune.ruleaza = ruleaza;
    f->dialoguri.ruleaza = ruleaza_fereastra;
    EXPECT_GE(dialoguri, 8);
    EXPECT_GE(campuri, 10);
    EXPECT_GE(editate + tinute, 1);
}
