// The tool library reached as a user reaches it: the real window, its CAM
// panel and the "Tool Library..." button.

#include "app/ajutor.h"
#include "cam/baza_vtdb.h"
#include "cam/profiluri.h"
#include "comenzi/bara_panouri.h"
#include "comun/variabila.h"
#include "fereastra_scule/fereastra_scule.h"
#include "panou_cam/dialog_operatie.h"
#include "panou_cam/panou_cam.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

namespace {

// Drives the whole application window. The tests replace entries in the shared dialog table
// themselves, so the fixture only keeps a copy to put back.
class CaleReala : public ajutor::TestFereastra {
protected:
    QTemporaryDir appdata;
    std::unique_ptr<comun::Variabila> var_appdata;
    comenzi::Dialoguri vechi = comenzi::dialoguri();

    void SetUp() override {
        TestFereastra::SetUp();
        // Set before cam() makes the window, so the window starts with the temporary folder
        // already in APPDATA.
        var_appdata = std::make_unique<comun::Variabila>("APPDATA", appdata.path().toUtf8());
    }
    void TearDown() override {
        TestFereastra::TearDown();
        // The tests' handlers hold references to locals of a test body that has already returned,
        // so they must be out of the table before another test runs.
        comenzi::dialoguri() = vechi;
        var_appdata.reset();
    }

    // The window made and its CAM page shown through the CAM Panel action.
    panou_cam::DocherCAM* cam() {
        fa();
        act("cam")->trigger();
        QCoreApplication::processEvents();
        // The cast gives null if the page is absent or of another type, which is why both tests
        // assert the pointer first.
        return qobject_cast<panou_cam::DocherCAM*>(
            f->panouri->pagini.valoare(QStringLiteral("cam")));
    }
};

QPushButton* buton(QWidget& w, const QString& text) {
    for (QPushButton* b : w.findChildren<QPushButton*>())
        if (b->text() == text) return b;
    ADD_FAILURE() << "no button " << text.toStdString();
    return nullptr;
}

// Follows one click from the panel to the stored library and back: a tool made by hand and two
// imported ones must reach the profile, the material list and the panel's summary.
TEST_F(CaleReala, TheCamPanelOpensTheLibraryWhichSavesAndImports) {
    auto* p = cam();
    ASSERT_TRUE(p);
    const QString vtdb = appdata.filePath("alt.vtdb");
    {
        // The inner block ends the Baza object's life before the window imports the file.
        baza_vtdb::Baza b(vtdb);
        b.rand("material", {{"id", int64_t(1)}, {"name", std::string("Hard maple")}});
        b.scula({{"tool_type", int64_t(0)}, {"diameter", 10.0}},
                {{"feed_rate", 2500.0}, {"rate_units", int64_t(1)}}, 1);
        // The outline is one connected path: each segment starts where the previous one ended,
        // from 0,0 to 2,0, then 6,4, then 6,14.
        b.scula({{"tool_type", int64_t(8)},
                 {"outline",
                  baza_vtdb::blob({{1, 0, 0, 2, 0}, {2, 2, 0, 6, 4, -0.4142}, {1, 6, 4, 6, 14}})},
                 {"name_format", std::string("Cove 12")}});
    }
    QStringList informatii_pagina;
    comenzi::dialoguri().deschidere = [&](QWidget*, const QString&, const QString&,
                                          const QString&) { return vtdb; };
    comenzi::dialoguri().informatie = [&](QWidget*, const QString&, const QString& t) {
        informatii_pagina << t;
    };
    int deschise = 0;
    // This handler is entered twice. The panel's button brings the library window, and the import
    // clicked inside that call brings the matching dialog, which is accepted at once so that the
    // import can go on.
    comenzi::dialoguri().ruleaza = [&](QDialog& d) -> int {
        if (auto* pot = dynamic_cast<fereastra_scule::DialogPotrivire*>(&d)) {
            pot->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
            return pot->result();
        }
        auto* w = dynamic_cast<fereastra_scule::DialogScule*>(&d);
        EXPECT_TRUE(w);
        if (!w) return int(QDialog::Rejected);
        ++deschise;
        // The window is shown without an event loop of its own, so the steps below run in order
        // inside the handler.
        w->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(w));
        EXPECT_EQ(w->_editor(), f->ed.get());
        buton(*w, "New")->click();
        w->nume->selectAll();
        QTest::keyClicks(w->nume, "Router bit");
        QTest::keyClick(w->nume, Qt::Key_Return);
        buton(*w, "Import library (.vtdb)...")->click();
        // The form tool from the file, shown as a user would pick it.
        for (QTreeWidgetItem* it :
             w->arbore->findItems("Cove 12", Qt::MatchContains | Qt::MatchRecursive))
            w->arbore->setCurrentItem(it);
        // Making a tree item current also has to change the tool being edited, so this checks the
        // selection as well as the imported type.
        EXPECT_EQ(w->curenta->tip, "forma");
        QCoreApplication::processEvents();
        EXPECT_TRUE(w->grab().save(captura("fereastra_scule.png")));
        EXPECT_TRUE(w->desen->grab().save(captura("fereastra_scule_forma.png")));
        buton(*w, "Save")->click();
        return w->result();
    };
    // click() returns only after the handler has finished, so everything below sees the state
    // after Save.
    buton(*p, "Tool Library...")->click();
    EXPECT_EQ(deschise, 1);
    ASSERT_EQ(informatii_pagina.size(), 1);
    EXPECT_TRUE(informatii_pagina[0].startsWith("2 tools added."))
        << informatii_pagina[0].toStdString();
    QStringList nume;
    // Read from the library itself, not from the window, so the names prove that Save stored them.
    for (const auto& s : scule::biblioteca())
        nume << s.nume;
    EXPECT_TRUE(nume.contains("Router bit"));
    EXPECT_TRUE(nume.contains("Cove 12"));
    EXPECT_TRUE(profiluri::activ().materiale.contains("Hard maple"));
    QStringList tipuri;
    for (int i = 0; i < p->c_mat->count(); ++i)
        tipuri << p->c_mat->itemText(i);
    EXPECT_TRUE(tipuri.contains("Hard maple")) << tipuri.join("|").toStdString();
    // The 7 starting tools, the one made with New and the 2 imported ones make 10.
    EXPECT_TRUE(p->t_profil->text().contains("10 tools")) << p->t_profil->text().toStdString();
    EXPECT_TRUE(f->grab().save(captura("fereastra_scule_dupa.png")));
}

TEST_F(CaleReala, TheOperationDialogsLibraryButtonOpensItToo) {
    auto* p = cam();
    ASSERT_TRUE(p);
    int biblioteci = 0;
    QStringList scule_operatie;
    // Nested the other way round here: the operation dialog comes first, and its "Library..."
    // button calls this handler again with the library window.
    comenzi::dialoguri().ruleaza = [&](QDialog& d) -> int {
        if (auto* w = dynamic_cast<fereastra_scule::DialogScule*>(&d)) {
            ++biblioteci;
            EXPECT_EQ(w->_editor(), f->ed.get());
            buton(*w, "New")->click();
            w->nume->selectAll();
            QTest::keyClicks(w->nume, "Compression 8");
            QTest::keyClick(w->nume, Qt::Key_Return);
            buton(*w, "Save")->click();
            return w->result();
        }
        auto* op = dynamic_cast<panou_cam::DialogOperatie*>(&d);
        EXPECT_TRUE(op);
        if (!op) return int(QDialog::Rejected);
        buton(*op, "Library...")->click();
        // Read after the nested library call has returned, so the list must have picked up the new
        // tool while the operation dialog was still open.
        for (int i = 0; i < op->scula->count(); ++i)
            scule_operatie << op->scula->itemText(i);
        // The operation is turned down because only its tool list matters here.
        return int(QDialog::Rejected);
    };
    buton(*p, "Profile")->click();
    EXPECT_EQ(biblioteci, 1);
    EXPECT_TRUE(scule_operatie.join("|").contains("Compression 8"))
        << scule_operatie.join("|").toStdString();
}

} // namespace
