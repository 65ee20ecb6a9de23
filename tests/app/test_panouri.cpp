// The docks and the panel pages, and the pictures of the window, its menus
// and the Panels dock left in the build folder for a look.

#include "ajutor.h"
#include "andocari/andocari.h"
#include "comenzi/bara_panouri.h"
#include "comenzi/comenzi.h"
#include "panouri/panouri.h"

#include <QDockWidget>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>

using namespace ajutor;

namespace {

// Looks only at the direct entries of the menu and takes the first submenu whose text matches
// exactly, case and any "&" included. With no match it returns null, so a caller must check the
// result before using it.
QMenu* submeniu(QMenu* m, const QString& text) {
    for (QAction* a : m->actions())
        if (a->menu() && a->text() == text) return a->menu();
    return nullptr;
}

} // namespace

class TestPanouri : public TestFereastra {};

TEST_F(TestPanouri, DocurileSiPaginileLaPornire) {
    fa();
    // The whole list is compared, so the order of the keys counts as much as their presence.
    EXPECT_EQ(f->docuri.chei(),
              (std::vector<QString>{"layere", "obiecte", "variabile", "panouri"}));
    QDockWidget* panouri = f->docuri.valoare("panouri");
    QDockWidget* layere = f->docuri.valoare("layere");
    for (const char* k : {"layere", "obiecte", "variabile"}) {
        QDockWidget* d = f->docuri.valoare(k);
        EXPECT_TRUE(d->features().testFlag(QDockWidget::DockWidgetFloatable)) << k;
        EXPECT_EQ(f->dockWidgetArea(d), Qt::RightDockWidgetArea) << k;
        auto* g = qobject_cast<QGroupBox*>(d->widget());
        // A page need not be a group box, but one that is must carry no title of its own.
        EXPECT_TRUE(!g || g->title().isEmpty()) << k;
    }
    EXPECT_FALSE(panouri->features().testFlag(QDockWidget::DockWidgetFloatable));
    ASSERT_NE(panouri->titleBarWidget(), nullptr);
    // An empty widget set as the title bar takes the place of the dock's usual one, so no title or
    // buttons show.
    EXPECT_TRUE(panouri->titleBarWidget()->children().isEmpty());
    // One tab group under the Panels dock, Layers in front.
    EXPECT_EQ(f->tabifiedDockWidgets(layere).size(), 2);
    // Docks in one tab group share the same place, and only the front one has a visible region.
    // That tells the tab in front from those behind it.
    EXPECT_FALSE(layere->visibleRegion().isEmpty());
    EXPECT_TRUE(f->docuri.valoare("obiecte")->visibleRegion().isEmpty());
    EXPECT_LT(panouri->geometry().bottom(), layere->geometry().top());

    // Properties first, then the table's pages; Nesting is gold, Parametric silver.
    std::vector<QString> chei = {"proprietati"};
    // The expected order is built from the table itself, so a page added there needs no change
    // here.
    for (const andocari::Docher& r : andocari::DOCHERE())
        chei.push_back(r.cheie);
    EXPECT_EQ(f->panouri->_ordine, QStringList(chei.begin(), chei.end()));
    EXPECT_TRUE(f->panouri->butoane.contine("nesting"));
    // Only two keys carry a metal; a button with any other key must have an empty one.
    for (const auto& [cheie, buton] : f->panouri->butoane)
        EXPECT_EQ(buton->metal, cheie == "parametric_d" ? "argint"
                                : cheie == "nesting"    ? "aur"
                                                        : "")
            << cheie.toStdString();
    EXPECT_EQ(f->panouri->curent(), "proprietati");
    EXPECT_EQ(static_cast<QWidget*>(f->proprietati), f->panouri->pagini.valoare("proprietati"));
    EXPECT_EQ(f->panouri->titlu->text(), "Properties");
}

TEST_F(TestPanouri, PaginaDupaCheieSiMeniurileVederii) {
    fa();
    QDockWidget* panouri = f->docuri.valoare("panouri");
    // Hiding the dock first makes the next step prove that a page's command brings the dock back
    // as well as choosing the page.
    panouri->toggleViewAction()->trigger();
    EXPECT_FALSE(panouri->isVisible());
    act("colturi_d")->trigger();
    EXPECT_TRUE(panouri->isVisible());
    EXPECT_EQ(f->panouri->curent(), "colturi");
    EXPECT_EQ(f->panouri->titlu->text(), "Corners");

    // "Panels in Bar" is out of the search; "Open Panel" lists every page.
    QMenu* in_bara = submeniu(f->meniu_vedere, "Panels in Bar");
    QMenu* deschide = submeniu(f->meniu_vedere, "Open Panel");
    ASSERT_TRUE(in_bara && deschide);
    EXPECT_EQ(in_bara->objectName(), comenzi::FARA_CAUTARE);
    // Equal counts leave no room for a separator or an extra entry in either submenu.
    EXPECT_EQ(in_bara->actions().size(), f->panouri->pagini.size());
    EXPECT_EQ(deschide->actions().size(), f->panouri->pagini.size());
    for (const comenzi::Comanda& c : comenzi::actiuni_din(f->menuBar()))
        EXPECT_FALSE(in_bara->actions().contains(c.actiune.data()));
    // A page taken out of the bar comes back when opened by its entry.
    f->panouri->actiuni.valoare("repetare")->setChecked(false);
    EXPECT_FALSE(f->panouri->in_bara().contains("repetare"));
    // The entry is found by its text. If none matches, nothing is triggered and the two checks
    // after the loop fail.
    for (QAction* a : deschide->actions())
        if (a->text() == "Step and Repeat") a->trigger();
    EXPECT_TRUE(f->panouri->in_bara().contains("repetare"));
    EXPECT_EQ(f->panouri->curent(), "repetare");

    // The dock toggles stand in the View menu with their icons.
    for (const char* k : {"layere", "obiecte", "variabile", "panouri"})
        EXPECT_TRUE(f->meniu_vedere->actions().contains(f->docuri.valoare(k)->toggleViewAction()))
            << k;
    EXPECT_FALSE(f->docuri.valoare("layere")->toggleViewAction()->icon().isNull());
}

TEST_F(TestPanouri, CapturiAleFerestreiMeniurilorSiPanourilor) {
    fa();
    ed().adauga_forma(dreptunghi("A", 0, 0, 300, 200));
    f->plansa->tot();
    // Lets pending layout and paint events run before the window is grabbed.
    QCoreApplication::processEvents();
    EXPECT_TRUE(f->grab().save(captura("fereastra.png")));
    EXPECT_TRUE(f->docuri.valoare("panouri")->grab().save(captura("fereastra_panouri.png")));
    // Numbers the pictures through both loops. The position uses the value before the increment
    // and the file name the one after: the first menu opens at x = 20 and is saved as meniu_1.png,
    // the second at x = 80 as meniu_2.png.
    int i = 0;
    for (QAction* m : f->menuBar()->actions()) {
        QMenu* meniu = m->menu();
        // popup() returns at once, where exec() would block until the menu closed, so the test can
        // grab the open menu and close it itself.
        meniu->popup(f->mapToGlobal(QPoint(20 + 60 * i, 30)));
        QCoreApplication::processEvents();
        EXPECT_TRUE(meniu->grab().save(captura(QStringLiteral("meniu_%1.png").arg(++i))));
        meniu->close();
    }
    for (QMenu* m : {f->meniu_recente, submeniu(f->meniu_vedere, "Open Panel")}) {
        m->popup(f->mapToGlobal(QPoint(200, 200)));
        QCoreApplication::processEvents();
        EXPECT_TRUE(m->grab().save(captura(QStringLiteral("meniu_%1.png").arg(++i))));
        m->close();
    }
    // Opening the recent drawings fills the menu afresh.
    ASSERT_EQ(f->meniu_recente->actions().size(), 1);
    EXPECT_EQ(f->meniu_recente->actions()[0]->text(), "(no recent drawings)");
    EXPECT_FALSE(f->meniu_recente->actions()[0]->isEnabled());
}
