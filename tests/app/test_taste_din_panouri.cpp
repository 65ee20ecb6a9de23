// Tool keys reach the canvas from wherever a click left the focus in the
// window, except a text field, which keeps its letters; a dialog closed over
// another leaves the keys with the window.

#include "ajutor.h"
#include "comenzi/bara_panouri.h"
#include "comenzi/dialoguri.h"
#include "panou_cam/panou_cam.h"
#include "panouri/panouri.h"

#include <QDockWidget>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMessageBox>
#include <QTabBar>
#include <QTableWidget>

using namespace ajutor;

namespace {

class TesteTasteDinPanouri : public TestFereastra {
protected:
    void SetUp() override {
        TestFereastra::SetUp();
        fa();
        f->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(f.get()));
        ed().adauga_forma(dreptunghi("A", 0, 0, 100, 50));
        ed().adauga_forma(dreptunghi("B", 200, 0, 40, 40));
        ed().selecteaza({});
        QCoreApplication::processEvents();
    }
    void clic_in(QWidget* w, QPoint unde) {
        ASSERT_TRUE(w->isVisible());
        QTest::mouseClick(w, Qt::LeftButton, {}, unde);
        QCoreApplication::processEvents();
    }
    QDockWidget* doc(const char* cheie) { return f->docuri.valoare(QString::fromLatin1(cheie)); }
    void arata_doc(const char* cheie) {
        doc(cheie)->show();
        doc(cheie)->raise();
        QCoreApplication::processEvents();
    }
    // F7, F6 and L, each through whatever holds the focus.
    void tastele_merg(const char* unde) {
        SCOPED_TRACE(unde);
        ASSERT_NE(QApplication::focusWidget(), f->plansa) << "the click left the canvas focused";
        tasta(Qt::Key_F7);
        EXPECT_EQ(f->plansa->unealta, "cerc");
        tasta(Qt::Key_F6);
        EXPECT_EQ(f->plansa->unealta, "dreptunghi");
        tasta(Qt::Key_L);
        EXPECT_EQ(f->plansa->unealta, "linie");
        EXPECT_EQ(QApplication::focusWidget(), f->plansa);
        f->plansa->seteaza_unealta("selectie");
    }
};

} // namespace

TEST_F(TesteTasteDinPanouri, TastaUneilteDupaUnClicInPanouri) {
    // A name in Objects.
    arata_doc("obiecte");
    auto* obiecte = f->findChild<panouri::PanouObiecte*>();
    ASSERT_NE(obiecte, nullptr);
    QListView* l = obiecte->lista;
    clic_in(l->viewport(), l->visualRect(l->model()->index(0, 0)).center());
    ASSERT_FALSE(ed().selectie.isEmpty());
    ed().selecteaza({});
    tastele_merg("Objects");

    // A row of Layers.
    arata_doc("layere");
    auto* layere = f->findChild<panouri::PanouLayere*>();
    ASSERT_NE(layere, nullptr);
    clic_in(layere->tab->viewport(), layere->tab->visualItemRect(layere->tab->item(0, 0)).center());
    tastele_merg("Layers");

    // The Variables tab of the docks.
    QTabBar* file = nullptr;
    int i_var = -1;
    for (QTabBar* b : f->findChildren<QTabBar*>())
        for (int i = 0; i < b->count(); ++i)
            if (b->tabText(i) == "Variables") {
                file = b;
                i_var = i;
            }
    ASSERT_NE(file, nullptr);
    file->setFocusPolicy(Qt::StrongFocus);
    clic_in(file, file->tabRect(i_var).center());
    file->setFocus(Qt::MouseFocusReason);
    QCoreApplication::processEvents();
    tastele_merg("Variables tab");

    // A row of the CAM operation list.
    f->panouri->arata(QStringLiteral("cam"));
    auto* cam = qobject_cast<panou_cam::DocherCAM*>(f->panouri->pagini.valoare("cam"));
    ASSERT_NE(cam, nullptr);
    comenzi::Dialoguri& comune = comenzi::dialoguri();
    const auto ruleaza = comune.ruleaza;
    comune.ruleaza = f->dialoguri.ruleaza;
    in_dialog = [](QDialog& d) { d.accept(); };
    cam->_noua(QStringLiteral("profil"));
    in_dialog = nullptr;
    comune.ruleaza = ruleaza;
    QTRY_COMPARE(cam->lista->count(), 1);
    clic_in(cam->lista->viewport(), cam->lista->visualItemRect(cam->lista->item(0)).center());
    tastele_merg("CAM operation list");
}

TEST_F(TesteTasteDinPanouri, UnCampDeTextIsiPastreazaLiterele) {
    f->panouri->arata(QStringLiteral("cam"));
    ed().selecteaza({"A"});
    QCoreApplication::processEvents();
    app::_CampBara* c = f->_campuri_bp.valoare(QStringLiteral("W"));
    ASSERT_NE(c, nullptr);
    c->setFocus(Qt::MouseFocusReason);
    c->selectAll();
    QTest::keyClick(c, Qt::Key_L);
    QCoreApplication::processEvents();
    EXPECT_EQ(f->plansa->unealta, "selectie");
    EXPECT_EQ(c->text(), "l");
    EXPECT_EQ(QApplication::focusWidget(), c);
}

TEST_F(TesteTasteDinPanouri, DupaODialogInchisaPesteAltaTasteleRamanFerestrei) {
    // The Tool Library's Cancel asks first, then the library closes; under X
    // the window system then left no window active. Played here by taking
    // the activation away once both are gone: the keys must come back.
    QDialog d(f.get());
    d.setWindowTitle("Tool Library");
    QObject::connect(&d, &QDialog::rejected, &d, [] { QApplication::setActiveWindow(nullptr); });
    QTimer::singleShot(0, &d, [&] {
        QMessageBox m(QMessageBox::Question, "Tool Library", "Close?", QMessageBox::Yes, &d);
        QTimer::singleShot(0, &m, [&] { m.done(QMessageBox::Yes); });
        m.exec();
        d.reject();
    });
    d.exec();
    QTRY_COMPARE(QApplication::activeWindow(), f.get());
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    tasta(Qt::Key_F7);
    EXPECT_EQ(f->plansa->unealta, "cerc");
    // Ctrl+O is not lost either: it asks for the file.
    raspuns = QMessageBox::Discard;
    tasta(Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(dialoguri_deschidere.size(), 1U);
}
