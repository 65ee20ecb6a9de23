// The machine profiles dialog and the post editor reached as a user reaches
// them: the CAM page of the real window, "Machines...", and the dialogs
// inside it, each run through the window's injected runner.

#include "app/ajutor.h"
#include "cam/post.h"
#include "cam/profiluri.h"
#include "comenzi/bara_panouri.h"
#include "fereastra_post/fereastra_post.h"
#include "fereastra_profiluri/fereastra_profiluri.h"
#include "panou_cam/panou_cam.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <deque>

namespace {

// Fixture for driving the dialogs through the real window. It gives the test its own APPDATA
// folder and the program's shipped posts, then undoes both afterwards. Steps queued in `pasi` are
// taken by the runner the test installs, one for each dialog that opens, while `deschise` records
// the dialogs' class names in the same order.
class FereastraProfiluri : public ajutor::TestFereastra {
protected:
    QTemporaryDir appdata;
    std::unique_ptr<comun::Variabila> var_appdata;
    // Copied when the fixture is built, before the test swaps in its own runner. That runner
    // captures the fixture, so TearDown must put this copy back or a later test could call into a
    // destroyed object.
    comenzi::Dialoguri dialoguri_vechi = comenzi::dialoguri();
    // What the user does inside each modal dialog, in the order they open.
    std::deque<std::function<void(QDialog&)>> pasi;
    QStringList deschise;

    void SetUp() override {
        TestFereastra::SetUp();
        var_appdata = std::make_unique<comun::Variabila>("APPDATA", appdata.path().toUtf8());
        post::folder_kit_fortat = QStringLiteral(QUILVANE_RESURSE "/post");
    }
    void TearDown() override {
        // The base teardown runs first, while the test's dialog functions, posts folder and
        // APPDATA are still in place.
        TestFereastra::TearDown();
        comenzi::dialoguri() = dialoguri_vechi;
        post::folder_kit_fortat.clear();
        var_appdata.reset();
    }
    static void clic(QPushButton* b) { QTest::mouseClick(b, Qt::LeftButton); }
    // The rectangle of an item is in viewport coordinates, so the click goes to the viewport and
    // not to the list itself. Row `r` must exist.
    static void clic_rand(QListWidget* l, int r) {
        QTest::mouseClick(l->viewport(), Qt::LeftButton, {},
                          l->visualItemRect(l->item(r)).center());
    }
};

// The three dialogs nest: the first step clicks buttons that call the runner again, which takes
// the second and then the third step. The steps must therefore be queued in the order the dialogs
// open.
TEST_F(FereastraProfiluri, MachinesEditACopiedPostTheToolLibraryAndUseThisMachine) {
    profiluri::Profil r;
    r.nume = QStringLiteral("Router");
    profiluri::salveaza(r);
    profiluri::Profil l;
    l.nume = QStringLiteral("Laser");
    profiluri::salveaza(l);
    profiluri::alege(QStringLiteral("Router"));
    fa();
    act("cam")->trigger();
    QCoreApplication::processEvents();
    auto* p =
        qobject_cast<panou_cam::DocherCAM*>(f->panouri->pagini.valoare(QStringLiteral("cam")));
    ASSERT_NE(p, nullptr);

    // Shows the dialog and plays its step at once instead of waiting in exec(), then returns the
    // result left by the step's clicks.
    comenzi::dialoguri().ruleaza = [this](QDialog& d) {
        deschise << d.metaObject()->className();
        d.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&d));
        if (!pasi.empty()) {
            // Taken off the queue before it runs, because the step may open another dialog, which
            // must find its own step at the front.
            auto pas = std::move(pasi.front());
            pasi.pop_front();
            pas(d);
        }
        return d.result();
    };

    pasi.push_back([&](QDialog& dlg) {
        // A cast to a reference throws when a different dialog opens, so a wrong order can't go
        // unnoticed.
        auto& d = dynamic_cast<fereastra_profiluri::DialogProfiluri&>(dlg);
        EXPECT_EQ(d.nume->text(), "Router");
        EXPECT_EQ(d.parentWidget(), p);

        // Table X typed and confirmed: the profile file is rewritten.
        QWidget* x = d.masa_l->findChild<QLineEdit*>();
        x->setFocus();
        QTest::keyClick(x, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(x, "3100");
        QTest::keyClick(x, Qt::Key_Return);
        EXPECT_EQ(profiluri::gaseste("Router")->masa[0], 3100);
        EXPECT_TRUE(d.grab().save(captura("fereastra_profiluri.png")));

        // Edit...: a built-in post copied, renamed and saved.
        clic(d.b_post);
        EXPECT_NE(d.post->findData("Shop ISO"), -1);

        // Tool Library... opens the tool window, and its cancel closes it.
        clic(d.b_scule);
        EXPECT_EQ(deschise.last(), "fereastra_scule::DialogScule");

        clic_rand(d.lista, 0); // Laser
        clic(d.b_foloseste);
        EXPECT_FALSE(d.isVisible());
    });
    pasi.push_back([&](QDialog& dlg) {
        auto& e = dynamic_cast<fereastra_post::DialogPost&>(dlg);
        int iso = -1;
        for (int i = 0; i < e.lista->count(); ++i)
            if (e.lista->item(i)->text() == "ISO G-code") iso = i;
        // Inside a lambda this leaves only the step, not the whole test.
        ASSERT_NE(iso, -1);
        clic_rand(e.lista, iso);
        EXPECT_FALSE(e.taburi->widget(0)->isEnabled());
        clic(e.b_banda);
        e.nume->setFocus();
        // No text is selected here, so the name saved below is exactly "Shop ISO" only if the copy
        // leaves the field empty or selected.
        QTest::keyClicks(e.nume, "Shop ISO");
        // The hidden banner's room goes at the next layout pass.
        QCoreApplication::processEvents();
        EXPECT_TRUE(e.grab().save(captura("fereastra_post.png")));
        clic(e.b_salveaza);
        EXPECT_EQ(e.sursa->nume, "Shop ISO");
        clic(e.b_inchide);
        EXPECT_FALSE(e.isVisible());
    });
    pasi.push_back([&](QDialog& dlg) {
        for (auto* bb : dlg.findChildren<QDialogButtonBox*>())
            for (QAbstractButton* b : bb->buttons())
                if (bb->buttonRole(b) == QDialogButtonBox::RejectRole) {
                    // The button is found by its role, so the step doesn't depend on the label.
                    QTest::mouseClick(b, Qt::LeftButton);
                    break;
                }
        EXPECT_FALSE(dlg.isVisible());
    });

    QPushButton* masini = nullptr;
    for (auto* b : p->findChildren<QPushButton*>())
        if (b->text() == "Machines...") masini = b;
    ASSERT_NE(masini, nullptr);
    // The click returns only after all the nested steps have run, so the checks below need no
    // waiting.
    QTest::mouseClick(masini, Qt::LeftButton);

    EXPECT_TRUE(pasi.empty());
    // A dialog opened with no step left would still be recorded, so this also catches an extra
    // one.
    EXPECT_EQ(deschise,
              QStringList({"fereastra_profiluri::DialogProfiluri", "fereastra_post::DialogPost",
                           "fereastra_scule::DialogScule"}));
    EXPECT_EQ(profiluri::activ().nume, "Laser");
    EXPECT_EQ(p->post->currentData().toString(), "Laser");
    EXPECT_TRUE(post::gaseste("Shop ISO").has_value());
    EXPECT_TRUE(critice.empty());
}

} // namespace
