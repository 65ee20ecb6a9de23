// The title's modified mark in the real window follows one rule, the
// drawing differs from the file: the first edit after an open, a save or an
// Undo back to the saved drawing shows it, whatever the edit.

#include "ajutor.h"
#include "andocari/andocari.h"
#include "comenzi/bara_panouri.h"
#include "comun/asteapta.h"
#include "panou_cam/panou_cam.h"
#include "panouri/panouri.h"

#include <QDockWidget>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTableWidget>

using namespace ajutor;

namespace {

class TestSemnModificat : public TestFereastra {
protected:
    QString cale;

    // Two plates below a sheet, saved; the window opened on them.
    void deschide() {
        editor::Editor e;
        e.adauga_forma(dreptunghi("A", 0, -700, 300, 200));
        e.adauga_forma(dreptunghi("B", 400, -700, 300, 200));
        e.adauga_forma(dreptunghi("Foaie", 0, 0, 1000, 600));
        cale = acasa.filePath("placi.quilv");
        e.salveaza(cale);
        fa();
        f->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(f.get()));
        f->deschide(cale);
        QCoreApplication::processEvents();
        ASSERT_EQ(f->windowTitle(), "Quilvane - placi.quilv");
    }
    QPoint la(double x, double y) { return f->plansa->la_ecran(x, y).toPoint(); }
    void clic(double x, double y, Qt::KeyboardModifiers m = {}) {
        QTest::mouseClick(f->plansa, Qt::LeftButton, m, la(x, y));
        QCoreApplication::processEvents();
    }
    bool semn() { return f->windowTitle().endsWith(" *"); }
    // A's left side where it is now, and a click on it.
    double st_a() { return ed().calc->cutii.value("A")[0]; }
    void clic_a(Qt::KeyboardModifiers m = {}) { clic(st_a(), -600, m); }

    // A's left side dragged 100 mm to the right.
    void trage() {
        clic_a();
        ASSERT_EQ(ed().selectie, QStringList({"A"}));
        trage_mouse(f->plansa, la(st_a(), -600), la(st_a() + 100, -600));
        QCoreApplication::processEvents();
    }
    // A picked and its width typed into the bar.
    void bara() {
        clic_a();
        scrie_in_bara("W", "350");
    }
    // The plates and the sheet Shift-clicked, Nest pressed on its page once
    // the page offers it; done when its report is in and the window has its
    // keys back, however slowly a loaded machine gets there.
    void nesting() {
        clic_a();
        clic(700, -600, Qt::ShiftModifier);
        clic(0, 300, Qt::ShiftModifier);
        ASSERT_EQ(ed().selectie, QStringList({"A", "B", "Foaie"}));
        f->panouri->arata(QStringLiteral("nesting"));
        auto* p = qobject_cast<andocari::DocherNesting*>(f->panouri->pagini.valoare("nesting"));
        ASSERT_NE(p, nullptr);
        ASTEAPTA_MS(p->isVisible() && p->buton->isEnabled(), 30000);
        p->rezultat->clear();
        QTest::mouseClick(p->buton, Qt::LeftButton);
        ASTEAPTA_MS(p->rezultat->text().startsWith("Placed 2 of 2 pieces."), 30000);
        ASTEAPTA_MS(QApplication::activeWindow() == f.get() && !QApplication::activeModalWidget(),
                    30000);
    }
    // The material thickness typed on the CAM page.
    void cam() {
        f->panouri->arata(QStringLiteral("cam"));
        auto* p = qobject_cast<panou_cam::DocherCAM*>(f->panouri->pagini.valoare("cam"));
        ASSERT_NE(p, nullptr);
        QDoubleSpinBox* g = p->grosime;
        g->setFocus(Qt::MouseFocusReason);
        g->selectAll();
        QTest::keyClicks(g, "12.5");
        QTest::keyClick(g, Qt::Key_Return);
        QCoreApplication::processEvents();
    }
    void editeaza(const std::string& cum) {
        if (cum == "drag") trage();
        if (cum == "bar") bara();
        if (cum == "nesting") nesting();
        if (cum == "CAM") cam();
    }
};

} // namespace

TEST_F(TestSemnModificat, PrimaEditareDupaDeschidereSalvareSauAnulare) {
    for (const char* inceput : {"open", "save", "undo to saved"})
        for (const char* cum : {"drag", "bar", "nesting", "CAM"}) {
            SCOPED_TRACE(std::string(inceput) + " / " + cum);
            ASSERT_NO_FATAL_FAILURE(deschide());
            if (std::string(inceput) != "open") {
                ASSERT_NO_FATAL_FAILURE(trage());
                ASSERT_TRUE(semn());
                focus_plansa();
                if (std::string(inceput) == "save")
                    tasta(Qt::Key_S, Qt::ControlModifier);
                else
                    tasta(Qt::Key_Z, Qt::ControlModifier);
                ASSERT_FALSE(semn()) << f->windowTitle().toStdString();
            }
            const QByteArray inainte = model::text_fisier(*ed().doc);
            ASSERT_NO_FATAL_FAILURE(editeaza(cum));
            ASSERT_NE(model::text_fisier(*ed().doc), inainte) << "the edit changed nothing";
            EXPECT_TRUE(semn()) << f->windowTitle().toStdString();
            EXPECT_TRUE(ed().modificat);
            // Undo of that edit leads back to the saved drawing.
            focus_plansa();
            tasta(Qt::Key_Z, Qt::ControlModifier);
            EXPECT_FALSE(semn()) << f->windowTitle().toStdString();
            f.reset();
        }
}

// Layers shown, hidden, locked or unlocked make no step of the history; the
// mark still follows the drawing against its file, also after an edit.
TEST_F(TestSemnModificat, UnLayerAratatDinNouNuLasaSemnul) {
    ASSERT_NO_FATAL_FAILURE(deschide());
    QDockWidget* d = f->docuri.valoare("layere");
    d->show();
    d->raise();
    QCoreApplication::processEvents();
    auto* layere = f->findChild<panouri::PanouLayere*>();
    ASSERT_NE(layere, nullptr);
    QTableWidget* tab = layere->tab;
    ASSERT_GE(tab->rowCount(), 1);
    const auto clic_celula = [tab](int coloana) {
        const QRect r = tab->visualItemRect(tab->item(0, coloana));
        QPoint unde = r.center();
        if (coloana == panouri::PanouLayere::C_VIZ) {
            // On the check box, where the style takes the click.
            QStyleOptionViewItem opt;
            opt.initFrom(tab->viewport());
            opt.rect = r;
            opt.features |= QStyleOptionViewItem::HasCheckIndicator;
            unde = tab->style()
                       ->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &opt, tab)
                       .center();
        }
        QTest::mouseClick(tab->viewport(), Qt::LeftButton, {}, unde);
        QCoreApplication::processEvents();
    };
    for (const int coloana : {panouri::PanouLayere::C_VIZ, panouri::PanouLayere::C_LACAT}) {
        SCOPED_TRACE(coloana);
        const QByteArray fisier = model::text_fisier(*ed().doc);
        clic_celula(coloana);
        ASSERT_NE(model::text_fisier(*ed().doc), fisier);
        EXPECT_TRUE(semn());
        clic_celula(coloana);
        ASSERT_EQ(model::text_fisier(*ed().doc), fisier);
        EXPECT_FALSE(semn()) << f->windowTitle().toStdString();
        EXPECT_FALSE(ed().modificat);
    }
    // With an edit made, the layer shown again leaves the mark, until that
    // edit is undone.
    ASSERT_NO_FATAL_FAILURE(trage());
    clic_celula(panouri::PanouLayere::C_VIZ);
    clic_celula(panouri::PanouLayere::C_VIZ);
    EXPECT_TRUE(semn());
    focus_plansa();
    tasta(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_FALSE(semn()) << f->windowTitle().toStdString();
}
