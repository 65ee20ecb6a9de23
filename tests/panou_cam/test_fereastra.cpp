// The CAM page in the real window, driven with the keyboard and the mouse,
// and photographed for a look.

#include "app/ajutor.h"
#include "cam/profiluri.h"
#include "cam/trasee.h"
#include "comenzi/bara_panouri.h"
#include "comun/combo.h"
#include "panou_cam/dialog_operatie.h"
#include "panou_cam/panou_cam.h"
#include "plansa/plansa.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTimer>

namespace {

using model::Json;

// Runs the tests in the real window with APPDATA pointing into a temporary folder, so the machine
// profiles a test saves land there. A test saves its profiles first, then builds the window with
// fa() and opens the page with cam(). The dialog hooks are copied when the fixture is built,
// before a test can replace them, and are put back in TearDown.
class PaginaCam : public ajutor::TestFereastra {
protected:
    // Declared before the variable that holds its path, so the folder is created first and
    // destroyed last.
    QTemporaryDir appdata;
    std::unique_ptr<comun::Variabila> var_appdata;
    comenzi::Dialoguri dialoguri_vechi = comenzi::dialoguri();

    void SetUp() override {
        TestFereastra::SetUp();
        var_appdata = std::make_unique<comun::Variabila>("APPDATA", appdata.path().toUtf8());
    }
    // The base is torn down first, while the test's hooks and APPDATA are still in force. The
    // hooks must then be put back, since the lambdas that tests install capture locals by
    // reference and those are gone once the test body ends.
    void TearDown() override {
        TestFereastra::TearDown();
        comenzi::dialoguri() = dialoguri_vechi;
        var_appdata.reset();
    }

    // The window over a machine "Router" whose only tool is a 6 mm end mill.
    void fa_cu_freza() {
        profiluri::Profil m;
        m.nume = QStringLiteral("Router");
        m.scule = {{{"id", "f6"},
                    {"tip", "cilindrica"},
                    {"numar", 1},
                    {"nume", "Mill 6"},
                    {"diametru", 6}}};
        profiluri::salveaza(m);
        // Saved and made active before fa(), so that the window opens on this machine.
        profiluri::alege(m.nume);
        fa();
    }
    // The page, reached as a user reaches it: through the CAM Panel action.
    panou_cam::DocherCAM& cam() {
        act("cam")->trigger();
        QCoreApplication::processEvents();
        auto* p =
            qobject_cast<panou_cam::DocherCAM*>(f->panouri->pagini.valoare(QStringLiteral("cam")));
        EXPECT_NE(p, nullptr);
        EXPECT_TRUE(p && p->isVisible());
        return *p;
    }
    // Reads the stored job, not the widgets. The result is a copy, with an empty object standing
    // in when there is no material, so indexing a key that is absent never touches the document.
    Json material() const { return f->ed->doc->cam.value("material", Json::object()); }
    // Gives a null string when the file cannot be opened, so a comparison of before and after also
    // notices a file that has just been created.
    QString activ_json() const {
        QFile a(appdata.filePath(QStringLiteral("Quilvane/profiluri/activ.json")));
        return a.open(QIODevice::ReadOnly) ? QString::fromUtf8(a.readAll()) : QString();
    }
    // The line edit inside a number box, where the user types.
    static QWidget* camp(QDoubleSpinBox* s) { return s->findChild<QLineEdit*>(); }
};

// Opening the page must be a pure read: it shows usable values, such as a thickness of 18, while
// the job section stays empty, the drawing unmodified and the undo list bare.
TEST_F(PaginaCam, TheCamPanelShowsTheRealPageAndWritesNothing) {
    fa();
    auto& p = cam();
    for (QLabel* l : f->findChildren<QLabel*>())
        EXPECT_FALSE(l->text().contains("CAM is not available yet.")) << l->text().toStdString();
    EXPECT_EQ(p.grosime->value(), 18);
    EXPECT_EQ(p.grosime->suffix(), " mm");
    EXPECT_FALSE(p.post->currentText().isEmpty());
    EXPECT_TRUE(f->ed->doc->cam.empty());
    EXPECT_FALSE(f->ed->modificat);
    EXPECT_TRUE(f->ed->_undo.isEmpty());
    EXPECT_FALSE(p.g_fata2->isVisible());
    EXPECT_TRUE(p.legenda->isVisible());
    p.asteapta();
    EXPECT_FALSE(p.b_salveaza->isEnabled()); // nothing to cut yet
    EXPECT_EQ(p.rezumat->text(), "No operations yet.");
    // Asked a second time because the summary and the save button have been brought up to date
    // since the first check, and that must not write a job either.
    EXPECT_TRUE(f->ed->doc->cam.empty());
    EXPECT_TRUE(p.b_salveaza->font().bold());
    EXPECT_TRUE(p.m_sabloane->actions().isEmpty());
    EXPECT_EQ(p.legenda->text().count("<span"), 5);
    QWidget* pagina = p.findChild<QScrollArea*>()->widget(); // the whole page, unscrolled
    EXPECT_TRUE(pagina->grab().save(captura("cam_foaie.png")));
    EXPECT_TRUE(f->grab().save(captura("cam_fereastra.png")));
}

// Follows one number through both directions: from the box into the job at Enter or at an arrow
// key, and from the job back into the box through the delayed sync after an undo.
TEST_F(PaginaCam, TypingArrowsAndUndoAsAUser) {
    fa();
    auto& p = cam();
    // Counts how often the page's delay timer runs out; one write must lead to one sync.
    QSignalSpy debounce(p._timer, &QTimer::timeout);
    QWidget* g = camp(p.grosime);
    g->setFocus(Qt::MouseFocusReason);
    // Selects the old number so that "12" replaces it instead of being added to it.
    QTest::keyClick(g, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(g, "12");
    EXPECT_TRUE(f->ed->doc->cam.empty()); // not while typing
    QTest::keyClick(g, Qt::Key_Return);
    EXPECT_EQ(material()["grosime"], 12);
    EXPECT_EQ(f->ed->_undo.size(), 1);
    EXPECT_TRUE(f->ed->modificat);
    // Longer than the 250 ms delay, so the sync has run before the checks that follow.
    QTest::qWait(400);
    EXPECT_EQ(debounce.count(), 1);
    EXPECT_EQ(p.grosime->value(), 12);

    // An arrow key needs no Enter: each press is a write and an undo step of its own. The first
    // gives 13 with two steps on the list, the second 14 with three.
    for (int i = 1; i <= 2; ++i) {
        QTest::keyClick(g, Qt::Key_Up);
        EXPECT_EQ(material()["grosime"], 12 + i);
        EXPECT_EQ(f->ed->_undo.size(), 1 + i);
    }

    // Undo three times from the canvas: the page follows 250 ms later.
    focus_plansa();
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(f->plansa, Qt::Key_Z, Qt::ControlModifier);
    // The three undos go 14, 13, 12 and then to no job at all. The document changes at once, but
    // the box still shows 14 until the timer runs out; only then does it fall back to 18.
    EXPECT_TRUE(f->ed->doc->cam.empty());
    EXPECT_EQ(p.grosime->value(), 14);
    QTest::qWait(400);
    EXPECT_EQ(p.grosime->value(), 18);
    EXPECT_TRUE(f->ed->_undo.isEmpty());
    // All three steps can still be redone, which shows that the sync setting the box to 18 was not
    // itself recorded as an edit.
    EXPECT_EQ(f->ed->_redo.size(), 3);
}

// One key press on the shape list must switch the stored shape, the Z zero choices and the visible
// rows together, and leave a single undo step.
TEST_F(PaginaCam, CylinderChosenWithTheKeys) {
    fa();
    auto& p = cam();
    p.forma_mat->setFocus(Qt::TabFocusReason);
    QTest::keyClick(p.forma_mat, Qt::Key_Down);
    EXPECT_EQ(p.forma_mat->currentText(), "Cylinder on the rotary axis (A)");
    EXPECT_EQ(material()["rotativ"], true);
    EXPECT_EQ(p.z0->count(), 2);
    EXPECT_EQ(p.z0->itemText(1), "Rotary axis (centre of the cylinder)");
    EXPECT_FALSE(p.f_mat->isRowVisible(p.grosime));
    EXPECT_TRUE(p.f_mat->isRowVisible(p.diametru));
    EXPECT_TRUE(p.circ->isVisible());
    // The circumference is pi times the diameter: 3.14159 x 50 = 157.08, shown with one decimal.
    EXPECT_EQ(p.circ->text(), "Once around = 157.1 mm of the drawing (in Y)");
    EXPECT_EQ(f->ed->_undo.size(), 1);
    QWidget* pagina = p.findChild<QScrollArea*>()->widget(); // the whole page, unscrolled
    EXPECT_TRUE(pagina->grab().save(captura("cam_cilindru.png")));
}

// Picking a machine in the list has two effects that are checked apart: the file naming the active
// machine is rewritten, and the job in the drawing stores the machine's name.
TEST_F(PaginaCam, AnotherMachineRewritesTheActiveOne) {
    for (const char* nume : {"Router A", "Router B"}) {
        profiluri::Profil b;
        b.nume = QString::fromLatin1(nume);
        profiluri::salveaza(b);
    }
    profiluri::alege(QStringLiteral("Router A"));
    fa();
    auto& p = cam();
    const QString inainte = activ_json();
    // Stops here with fewer than two machines, since the arrow keys would have no other entry to
    // reach.
    ASSERT_GE(p.post->count(), 2);
    comun::alege_cu_sagetile(p.post, QStringLiteral("Router B"));
    EXPECT_NE(activ_json(), inainte);
    EXPECT_TRUE(activ_json().contains("Router B"));
    EXPECT_EQ(material()["profil"], "Router B");
}

// Takes an operation through its whole life: added by the dialog, shown in the list and on the
// canvas, switched off, deleted and brought back by undo. The job in the document changes at once,
// while the list and the preview follow after the delay, hence the waits.
TEST_F(PaginaCam, ProfileButtonAddsAnOperationThroughTheRealDialog) {
    fa_cu_freza();
    f->ed->adauga_forma(ajutor::dreptunghi("A", 0, 0, 100, 50));
    auto& p = cam();
    p.asteapta();
    int deschideri = 0;
    // Stands in for the modal run of the dialog: shows it, presses OK with the mouse and returns,
    // so the click that opened it comes back with the operation already added. The result is read
    // after the press because the press is what sets it.
    comenzi::dialoguri().ruleaza = [&](QDialog& d) {
        ++deschideri;
        d.show();
        auto* b = d.findChild<QDialogButtonBox*>();
        QTest::mouseClick(b->button(QDialogButtonBox::Ok), Qt::LeftButton);
        return d.result();
    };
    // The button is looked up by the text nume_tip gives for the type, so the test does not depend
    // on the wording.
    QPushButton* profil = nullptr;
    for (auto* b : p.findChildren<QPushButton*>())
        if (b->text() == lucrare::nume_tip(QStringLiteral("profil"))) profil = b;
    ASSERT_NE(profil, nullptr);
    QTest::mouseClick(profil, Qt::LeftButton);
    EXPECT_EQ(deschideri, 1);
    ASSERT_EQ(f->ed->doc->cam.value("operatii", Json::array()).size(), 1U);
    EXPECT_TRUE(f->ed->modificat);

    // The operation is already in the document; the list, the summary and the preview need the
    // delay to pass and asteapta() to return before they can be checked.
    QTest::qWait(400);
    p.asteapta();
    ASSERT_EQ(p.lista->count(), 1);
    EXPECT_EQ(p.lista->currentRow(), 0);
    // Nothing was chosen in the dialog, so the machine's only tool, the 6 mm mill, was filled in
    // without the user's help.
    EXPECT_TRUE(p.lista->item(0)->text().contains("Flat end mill 6 mm"));
    EXPECT_TRUE(p.rezumat->text().startsWith("1 active operation, "));
    EXPECT_TRUE(p.b_salveaza->isEnabled());
    QWidget* pagina = p.findChild<QScrollArea*>()->widget();
    EXPECT_TRUE(pagina->grab().save(captura("cam_operatie.png")));
    // Orange cuts around the rectangle, with their band and badge.
    ASSERT_TRUE(f->plansa->trasee_cam);
    EXPECT_FALSE(f->plansa->trasee_cam->taieri.empty());
    EXPECT_EQ(f->plansa->trasee_cam->benzi.size(), 1U);
    EXPECT_EQ(f->plansa->trasee_cam->repere.size(), 1U);
    EXPECT_TRUE(f->plansa->grab().save(captura("cam_previzualizare.png")));

    // Unticked with the mouse on its check box: one undo step.
    const int pasi = f->ed->_undo.size();
    // The click lands 10 pixels from the left edge of the row, on the check box; one in the middle
    // of the row would miss it.
    const QRect r = p.lista->visualItemRect(p.lista->item(0));
    QTest::mouseClick(p.lista->viewport(), Qt::LeftButton, {},
                      QPoint(r.left() + 10, r.center().y()));
    EXPECT_EQ(f->ed->_undo.size(), pasi + 1);
    // Switching an operation off keeps it in the job with "activa" false; only Delete takes it
    // out.
    EXPECT_EQ(f->ed->doc->cam["operatii"][0]["activa"], false);

    // Deleted with the button, undone with the window's Undo.
    QPushButton* sterge = nullptr;
    for (auto* b : p.findChildren<QPushButton*>())
        if (b->text() == "Delete") sterge = b;
    ASSERT_NE(sterge, nullptr);
    QTest::mouseClick(sterge, Qt::LeftButton);
    EXPECT_TRUE(f->ed->doc->cam["operatii"].empty());
    QTest::qWait(400);
    p.asteapta();
    EXPECT_EQ(p.lista->count(), 0);
    // One undo takes back the deletion alone, so the list has its one row again after the next
    // sync.
    f->ed->anuleaza();
    QTest::qWait(400);
    p.asteapta();
    EXPECT_EQ(p.lista->count(), 1);
}

// The automatic choice in the dialog must pick the V bit, explain itself in its label and carry
// the tool into the stored operation.
TEST_F(PaginaCam, VEngravingOnATextChoosesItsToolsAutomatically) {
    profiluri::Profil m;
    m.nume = QStringLiteral("Router");
    // The flat mill comes first on purpose for the check: an automatic choice that merely took the
    // first tool would fail. The V bit, 20 wide at 90 degrees, is 10 deep at its full width.
    m.scule = {
        {{"id", "f6"}, {"tip", "cilindrica"}, {"numar", 1}, {"nume", "Mill 6"}, {"diametru", 6}},
        {{"id", "v90"},
         {"tip", "v"},
         {"numar", 2},
         {"nume", "V 90"},
         {"diametru", 20},
         {"unghi", 90}}};
    profiluri::salveaza(m);
    profiluri::alege(m.nume);
    fa();
    model::DateForma d;
    d.nume = QStringLiteral("T1");
    d.tip = model::TEXT;
    d.campuri.seteaza(QStringLiteral("x"), QStringLiteral("0"));
    d.campuri.seteaza(QStringLiteral("y"), QStringLiteral("0"));
    d.campuri.seteaza(QStringLiteral("h"), QStringLiteral("60"));
    auto t = std::make_shared<model::Forma>(std::move(d));
    t->text = QStringLiteral("O");
    f->ed->adauga_forma(t);
    // Selected before the dialog opens, so that the new operation is about this text.
    f->ed->selecteaza({QStringLiteral("T1")});
    auto& p = cam();
    p.asteapta();
    QString motive;
    comenzi::dialoguri().ruleaza = [&](QDialog& dlg) {
        dlg.show();
        auto* o = qobject_cast<panou_cam::DialogOperatie*>(&dlg);
        EXPECT_NE(o, nullptr);
        // Zero is QDialog::Rejected, so a dialog of another type ends as a cancelled one and adds
        // no operation.
        if (!o) return 0;
        QTest::mouseClick(o->b_auto, Qt::LeftButton);
        // Copied while the dialog is still open; the checks on the text come after it has been
        // closed.
        motive = o->l_auto->text();
        QTest::mouseClick(o->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok),
                          Qt::LeftButton);
        return o->result();
    };
    QPushButton* v = nullptr;
    for (auto* b : p.findChildren<QPushButton*>())
        if (b->text() == lucrare::nume_tip(QStringLiteral("gravura_v"))) v = b;
    ASSERT_NE(v, nullptr);
    QTest::mouseClick(v, Qt::LeftButton);
    // The stroke of an "O" 60 high is narrower than the bit: the whole V fits.
    EXPECT_TRUE(motive.contains(QStringLiteral("V 90: the widest part of the shapes is")))
        << motive.toStdString();
    EXPECT_TRUE(motive.contains(QStringLiteral("the whole V fits"))) << motive.toStdString();
    const Json ops = f->ed->doc->cam.value("operatii", Json::array());
    ASSERT_EQ(ops.size(), 1U);
    EXPECT_EQ(ops[0]["tip"], "gravura_v");
    EXPECT_EQ(ops[0]["scula"]["id"], "v90");
    EXPECT_EQ(ops[0]["adancime"].get<double>(), 0.0);
}

// The user's path through the operation dialog: the choices made in it come
// back in the next new operation, and an edit cancelled leaves the job alone.
TEST_F(PaginaCam, ProfileChoicesAreRememberedAndACancelledEditChangesNothing) {
    // Opens the dialog three times, for a new operation accepted, a new one cancelled and an edit
    // cancelled. Only the accepted one may change the job, the undo list and the remembered
    // choices.
    fa_cu_freza();
    f->ed->adauga_forma(ajutor::dreptunghi("A", 0, 0, 100, 50));
    f->ed->adauga_forma(ajutor::dreptunghi("B", 200, 0, 40, 40));
    auto& p = cam();
    p.asteapta();

    // Both rectangles picked on the canvas by their left edges, B with Shift.
    focus_plansa();
    act("tot")->trigger();
    QCoreApplication::processEvents();
    // Converts drawing coordinates with the view as it is at the moment of the call, so the view
    // has to be settled first. The points used are halfway up the left edges: (0, 25) on A, which
    // is 50 high, and (200, 20) on B, which is 40 high.
    const auto ecran = [&](double x, double y) { return f->plansa->la_ecran(x, y).toPoint(); };
    QTest::mouseClick(f->plansa, Qt::LeftButton, {}, ecran(0, 25));
    QTest::mouseClick(f->plansa, Qt::LeftButton, Qt::ShiftModifier, ecran(200, 20));
    // The names are in the order of picking, and the operation made later keeps that order in its
    // "forme".
    ASSERT_EQ(f->ed->selectie, QStringList({"A", "B"}));

    const auto alege = [](QComboBox* c, const char* cheie) {
        comun::alege_cu_sagetile(c, QString::fromLatin1(cheie));
    };
    const auto buton = [](QDialog& d, QDialogButtonBox::StandardButton b) {
        QTest::mouseClick(d.findChild<QDialogButtonBox*>()->button(b), Qt::LeftButton);
    };
    // Holds the script for the next dialog. The hook is installed once and calls whatever joaca
    // holds at that moment, so a script must be set before each click that opens a dialog; calling
    // an empty std::function throws.
    std::function<void(panou_cam::DialogOperatie&)> joaca;
    QStringList titluri;
    comenzi::dialoguri().ruleaza = [&](QDialog& d) {
        d.show();
        // The titles collected here also count the dialogs: the size of the list tells whether a
        // click opened one.
        titluri << d.windowTitle();
        auto* o = qobject_cast<panou_cam::DialogOperatie*>(&d);
        EXPECT_NE(o, nullptr);
        if (!o) return 0;
        joaca(*o);
        return o->result();
    };
    QPushButton* profil = nullptr;
    for (auto* b : p.findChildren<QPushButton*>())
        if (b->text() == lucrare::nume_tip(QStringLiteral("profil"))) profil = b;
    ASSERT_NE(profil, nullptr);

    joaca = [&](panou_cam::DialogOperatie& o) {
        EXPECT_EQ(o.forme->text(), "2 shapes");
        // isHidden() tells whether this widget itself was hidden, whatever the state of its
        // parents.
        EXPECT_TRUE(o.capat->isHidden());
        alege(o.parte, "interior");
        alege(o.ordine, "capat");
        EXPECT_FALSE(o.capat->isHidden()); // "Start from" comes with that order
        EXPECT_TRUE(o.grab().save(captura("cam_dialog_profil_interior.png")));
        buton(o, QDialogButtonBox::Ok);
    };
    const int pasi = f->ed->_undo.size();
    QTest::mouseClick(profil, Qt::LeftButton);
    ASSERT_EQ(titluri.size(), 1);
    const Json ops = f->ed->doc->cam.value("operatii", Json::array());
    ASSERT_EQ(ops.size(), 1U);
    // However many choices were changed inside the dialog, accepting it is one undo step.
    EXPECT_EQ(f->ed->_undo.size(), pasi + 1);
    EXPECT_EQ(ops[0]["parte"], "interior");
    EXPECT_EQ(ops[0]["ordine"], "capat");
    EXPECT_EQ(ops[0]["forme"], Json::array({"A", "B"}));
    // Accepting the dialog also puts the choices in the settings, from where the next new Profile
    // takes them.
    EXPECT_EQ(panou_cam::_setari()->value("cam/parte").toString(), "interior");
    EXPECT_EQ(panou_cam::_setari()->value("cam/ordine").toString(), "capat");
    EXPECT_TRUE(avertismente.empty());
    QTest::qWait(400);
    p.asteapta();
    ASSERT_EQ(p.lista->count(), 1);

    // The next Profile starts from those choices; the user cancels it.
    joaca = [&](panou_cam::DialogOperatie& o) {
        EXPECT_EQ(o.parte->currentData().toString(), "interior");
        EXPECT_EQ(o.ordine->currentData().toString(), "capat");
        EXPECT_FALSE(o.capat->isHidden());
        buton(o, QDialogButtonBox::Cancel);
    };
    QTest::mouseClick(profil, Qt::LeftButton);
    ASSERT_EQ(titluri.size(), 2);
    EXPECT_EQ(f->ed->doc->cam.value("operatii", Json::array()).size(), 1U);
    EXPECT_EQ(f->ed->_undo.size(), pasi + 1);

    // A double click on the row opens it for editing; changes made there
    // and then cancelled reach neither the job nor the remembered choices.
    const std::string inainte = f->ed->doc->cam.dump();
    // The edit opens on the operation's own shapes and choices. The script then changes the side
    // and the order and presses a button before cancelling, so there is something that could leak
    // out.
    joaca = [&](panou_cam::DialogOperatie& o) {
        EXPECT_EQ(o.op.forme, QStringList({"A", "B"}));
        EXPECT_EQ(o.parte->currentData().toString(), "interior");
        alege(o.parte, "exterior");
        alege(o.ordine, "manual");
        QTest::mouseClick(o.b_manual, Qt::LeftButton);
        buton(o, QDialogButtonBox::Cancel);
    };
    // The middle of the row lies clear of the check box at its left edge; a click on the box would
    // switch the operation off and add an undo step.
    const QRect r = p.lista->visualItemRect(p.lista->item(0));
    const QPoint pe_text(r.center().x(), r.center().y());
    QTest::mouseClick(p.lista->viewport(), Qt::LeftButton, {}, pe_text);
    QTest::mouseDClick(p.lista->viewport(), Qt::LeftButton, {}, pe_text);
    ASSERT_EQ(titluri.size(), 3);
    EXPECT_EQ(titluri.last(), lucrare::nume_tip(QStringLiteral("profil")));
    EXPECT_EQ(f->ed->doc->cam.dump(), inainte);
    EXPECT_EQ(f->ed->_undo.size(), pasi + 1);
    // "exterior" and "manual" were picked but cancelled, so the settings still hold the pair
    // accepted with the first operation.
    EXPECT_EQ(panou_cam::_setari()->value("cam/parte").toString(), "interior");
    EXPECT_EQ(panou_cam::_setari()->value("cam/ordine").toString(), "capat");
}

// Compares two ways of reacting: the side-2 group appears only when the sync after a write runs,
// whereas the rows for the holes vanish as soon as their box is unticked.
TEST_F(PaginaCam, TwoSidedJobShowsItsGroupAndTheHolesGoAtOnce) {
    fa();
    f->ed->adauga_forma(ajutor::dreptunghi("A", 0, 0, 100, 50));
    auto& p = cam();
    QTest::qWait(400);
    ASSERT_FALSE(p.g_fata2->isVisible());

    // A side-2 operation arrives in the job, as the operation dialog puts it.
    lucrare::Lucrare luc = p._lucrare();
    // The job holds its operations by shared pointer. This one is given just a shape and side 2,
    // the latter being what brings the group up.
    auto op = std::make_shared<lucrare::Operatie>();
    op->forme = {QStringLiteral("A")};
    op->fata = 2;
    luc.operatii.push_back(op);
    p._scrie(luc);
    EXPECT_FALSE(p.g_fata2->isVisible()); // at the next sync
    QTest::qWait(400);
    ASSERT_TRUE(p.g_fata2->isVisible());
    QWidget* pagina = p.findChild<QScrollArea*>()->widget(); // the whole page, unscrolled
    EXPECT_TRUE(pagina->grab().save(captura("cam_doua_fete.png")));

    const int pasi = f->ed->_undo.size();
    // Aimed 8 pixels from the left edge, at mid height, where the check box draws its box.
    QTest::mouseClick(p.reper, Qt::LeftButton, {}, QPoint(8, p.reper->height() / 2));
    for (QWidget* w : p.r_reper)
        EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(material()["reper_gauri"], false);
    EXPECT_EQ(f->ed->_undo.size(), pasi + 1);
}

// Sections a file may bring: the reader repairs them, the page shows them
// clamped, and neither building nor synchronising writes anything back.
TEST_F(PaginaCam, BadSectionsFromAFileAreShownClampedAndNeverWritten) {
    // One section as text, with the thickness and the safe height the page must show for it.
    struct Caz {
        const char* cam;
        double grosime, safe;
    };
    // A value of the wrong kind, or one that is not finite, gives the defaults 18 and 20. A finite
    // one out of range goes to the nearest limit: thickness 1e308 becomes 500 and 0 becomes 0.1,
    // safe height -1e308 becomes 1 and 800 becomes 500.
    const Caz cazuri[] = {
        {R"({"material": {"grosime": "thick", "safe_z": [1], "z0": 5}})", 18, 20},
        {R"({"material": {"grosime": NaN, "safe_z": Infinity}})", 18, 20},
        {R"({"material": {"grosime": 1e308, "safe_z": -1e308, "martir": 1e308}})", 500, 1},
        {R"({"material": {"grosime": 0, "safe_z": 800, "extra": {"x": 1}, "rotativ": "da"}})", 0.1,
         500},
        {R"({"material": {"reper_scula": "T5", "intoarcere": "diagonal", "dx2": null}, "x": 1})",
         18, 20},
        {R"({"material": {"z0": "axa", "origine": "nowhere"}})", 18, 20},
    };
    fa();
    auto& p = cam();
    for (const Caz& c : cazuri) {
        const Json cam = model::citeste_json(QByteArray(c.cam));
        // Put straight into the document, past the page's own write, so no undo step is made. The
        // flag is then cleared and the signal sent by hand to start the sync.
        f->ed->doc->cam = cam;
        f->ed->modificat = false;
        Q_EMIT f->ed->schimbat();
        QTest::qWait(350);
        EXPECT_TRUE(critice.empty()) << c.cam;
        EXPECT_EQ(f->ed->doc->cam.dump(), cam.dump()) << c.cam; // NaN is no NaN's equal
        EXPECT_FALSE(f->ed->modificat) << c.cam;
        EXPECT_TRUE(f->ed->_undo.isEmpty()) << c.cam;
        EXPECT_DOUBLE_EQ(p.grosime->value(), c.grosime) << c.cam;
        EXPECT_DOUBLE_EQ(p.safe->value(), c.safe) << c.cam;
        // The first entry is shown for a choice that is no text, is unknown, or is not on offer,
        // such as "axa" on a flat sheet.
        EXPECT_EQ(p.z0->currentIndex(), 0) << c.cam;
        EXPECT_EQ(p.origine->currentIndex(), 0) << c.cam;
    }
}

} // namespace
