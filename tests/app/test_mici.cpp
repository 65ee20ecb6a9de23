// Small things of the window as a new user meets them: the singular of one
// chosen point, and a right click on a palette swatch.

#include "ajutor.h"
#include "limbi/tema.h"
#include "panouri/paleta.h"

#include <QContextMenuEvent>
#include <QLabel>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>

using namespace ajutor;

class TestMici : public TestFereastra {};

TEST_F(TestMici, OnePointSelectedIsSingular) {
    fa();
    f->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f.get()));
    f->plansa->z = 2;
    f->plansa->tx = 300;
    f->plansa->ty = 500;
    model::DateForma d;
    d.tip = model::POLILINIE;
    d.nume = "P1";
    d.inchisa = true;
    d.campuri.seteaza("x", "0");
    d.campuri.seteaza("y", "0");
    d.puncte = {{"0", "0", "0"}, {"100", "0", "0"}, {"50", "80", "0"}};
    ed().adauga_forma(std::make_shared<model::Forma>(std::move(d)));
    ed().selecteaza({"P1"});
    f->plansa->seteaza_unealta("noduri");
    QCoreApplication::processEvents();
    const std::vector<Punct2> n = ed().noduri("P1");
    QTest::mouseClick(f->plansa, Qt::LeftButton, {}, f->plansa->la_ecran(n[1].x, n[1].y).toPoint());
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    QStringList texte;
    for (QLabel* l : f->bp->findChildren<QLabel*>())
        if (l->isVisible()) texte << l->text();
    EXPECT_TRUE(texte.contains("  1 point selected  ")) << texte.join("|").toStdString();
}

TEST_F(TestMici, ARightClickOnASwatchOpensNoToolbarMenu) {
    fa();
    ed().adauga_forma(dreptunghi("D1", 0, 0, 100, 50));
    ed().selecteaza({"D1"});
    auto* paleta = f->findChild<paleta::Paleta*>();
    ASSERT_TRUE(paleta);
    // The window's own menu of toolbars would open from a context menu
    // event that reaches it; it is caught here instead of shown.
    struct Meniu : QObject {
        int vazute = 0;
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() != QEvent::ContextMenu) return false;
            ++vazute;
            return true;
        }
    } meniu;
    f->installEventFilter(&meniu);
    for (QToolBar* b : f->findChildren<QToolBar*>())
        b->installEventFilter(&meniu);
    // What a right click delivers: the press, then the context menu event.
    const QPoint unde = paleta->_dreptunghi(5).center().toPoint();
    QTest::mouseClick(paleta, Qt::RightButton, {}, unde);
    QContextMenuEvent cm(QContextMenuEvent::Mouse, unde, paleta->mapToGlobal(unde));
    QApplication::sendEvent(paleta, &cm);
    QCoreApplication::processEvents();
    EXPECT_EQ(meniu.vazute, 0);
    EXPECT_EQ(ed().doc->forma("D1")->culoare, paleta->_casute[5].culoare);
}

// A checkable entry with an icon shows whether it is on: the grid in the
// View menu looks different checked and unchecked.
TEST_F(TestMici, ACheckableMenuEntryWithAnIconShowsItsState) {
    // The program's own look, as start-up sets it.
    qApp->setStyleSheet(tema::QSS);
    struct Fara {
        ~Fara() { qApp->setStyleSheet(QString()); }
    } fara;
    fa();
    QAction* grila = f->_grila;
    ASSERT_TRUE(grila && grila->isCheckable() && !grila->icon().isNull());
    QMenu* m = f->meniu_vedere;
    m->popup(f->mapToGlobal(QPoint(100, 100)));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m));
    const auto rand = [&] {
        QCoreApplication::processEvents();
        return m->grab(m->actionGeometry(grila)).toImage();
    };
    grila->setChecked(true);
    const QImage pornit = rand();
    grila->setChecked(false);
    const QImage oprit = rand();
    m->close();
    // Checked, the icon stands in a frame of the accent colour.
    const auto are_accent = [](const QImage& img) {
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width() / 4; ++x)
                if (img.pixelColor(x, y) == QColor(tema::ACCENT)) return true;
        return false;
    };
    EXPECT_TRUE(are_accent(pornit));
    EXPECT_FALSE(are_accent(oprit));
    pornit.save(captura("meniu_bifat.png"));
    oprit.save(captura("meniu_nebifat.png"));
}

// The bar of each selection fits a 1,500-px window in the program's theme:
// Qt hides what does not fit behind the bar's extension arrow.
TEST_F(TestMici, ThePropertyBarFitsTheWindow) {
    qApp->setStyleSheet(tema::QSS);
    struct Fara {
        ~Fara() { qApp->setStyleSheet(QString()); }
    } fara;
    fa();
    ed().adauga_forma(dreptunghi("D1", 0, 0, 100, 50));
    ed().adauga_forma(dreptunghi("D2", 200, 0, 40, 40));
    const std::pair<const char*, QStringList> stari[] = {
        {"nothing", {}}, {"one rectangle", {"D1"}}, {"two shapes", {"D1", "D2"}}};
    for (const auto& [cum, nume] : stari) {
        ed().selecteaza(nume);
        QCoreApplication::processEvents();
        const auto* ext = f->bp->findChild<QToolButton*>("qt_toolbar_ext_button");
        EXPECT_TRUE(!ext || !ext->isVisible()) << cum;
        EXPECT_LE(f->bp->sizeHint().width(), f->bp->width()) << cum;
        if (nume.size() == 2) f->grab().save(captura("bara_doua_forme.png"));
    }
}
