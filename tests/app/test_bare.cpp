// The standard toolbar's canvas settings and the DXF option menus, as
// stored, as chosen, and as a second window on the same store reads them.

#include "ajutor.h"
#include "comenzi/comenzi.h"
#include "schimb/dxf_io.h"

#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>

using namespace ajutor;

namespace {

// Searches the menus at any depth by exact title and returns the first match. Callers use the
// result without a null check, so a changed title in the program makes these tests crash and not
// just fail.
QMenu* submeniu(QMenuBar* bara, const QString& cale) {
    for (QMenu* m : bara->findChildren<QMenu*>())
        if (m->menuAction()->text() == cale) return m;
    return nullptr;
}

// The texts of the checked entries of a menu.
QStringList bifate(QMenu* m) {
    QStringList r;
    for (QAction* a : m->actions())
        if (a->isChecked()) r << a->text();
    return r;
}

// Exact text again, null when nothing matches; most callers trigger the result directly.
QAction* intrare(QMenu* m, const QString& text) {
    for (QAction* a : m->actions())
        if (a->text() == text) return a;
    return nullptr;
}

} // namespace

class TestBare : public TestFereastra {
protected:
    void TearDown() override {
        // The curve settings are one global for the whole process, and building a window
        // overwrites them. They are put back to their defaults so that the next test does not
        // inherit a mode or tolerance.
        dxf_io::CURBE = dxf_io::Curbe{};
        TestFereastra::TearDown();
    }
    QToolBar* standard() { return f->findChild<QToolBar*>("standard"); }
    // Found by its text because the toolbar holds several kinds of buttons; its menu holds the
    // snap kinds and the attach entry.
    QToolButton* prindere() {
        for (auto* b : standard()->findChildren<QToolButton*>())
            if (b->text() == "Snap") return b;
        return nullptr;
    }
    QDoubleSpinBox* pas() { return standard()->findChild<QDoubleSpinBox*>(); }
    QMenu* meniu_prinderi() { return prindere()->menu(); }
};

TEST_F(TestBare, PrimaPornireNuScrieNimicSiPornesteCuValorileImplicite) {
    fa();
    EXPECT_EQ(f->plansa->prinderi.size(), 9);
    // The attach entry sits in the same menu, so exactly nine checks also means that it is
    // unchecked.
    EXPECT_EQ(bifate(meniu_prinderi()).size(), 9);
    EXPECT_FALSE(f->plansa->leaga);
    EXPECT_TRUE(prindere()->isChecked());
    EXPECT_TRUE(f->plansa->arata_grila);
    EXPECT_EQ(pas()->text(), "grid 10.0 mm");
    EXPECT_EQ(bifate(submeniu(f->menuBar(), "Import Units")),
              QStringList({"Automatic (from file)"}));
    EXPECT_EQ(bifate(submeniu(f->menuBar(), "Curves in DXF")),
              QStringList({"Arcs and lines, deviation 0.01 mm"}));
    EXPECT_EQ(ed().unitati_import, "auto");
    // Building ran no handler: none of the window's own keys was written.
    QSettings s = setari_program();
    for (const char* k : {"prinderi", "leaga", "arata_grila", "grila", "unitati_import",
                          "dxf_curbe", "dxf_toleranta", "indicii", "scurtaturi", "limba"})
        EXPECT_FALSE(s.contains(k)) << k;
}

TEST_F(TestBare, PrinderileSalvateSiAlese) {
    // Unknown names are dropped, and a list with only unknown names leaves no kind active. A
    // stored empty text is different: it gives all nine kinds.
    const struct {
        QVariant stocat;
        QStringList active;
    } cazuri[] = {
        {QString("nod,necunoscut"), {"nod"}},
        {QString("necunoscut"), {}},
        {QString(""),
         {"nod", "mijloc", "centru", "quadrant", "intersectie", "perpendicular", "tangent",
          "pe_obiect", "grila"}},
    };
    for (const auto& c : cazuri) {
        // Written before the window is built, because the setting is read at that point; each
        // round builds a new window.
        setari_program().setValue("prinderi", c.stocat);
        fa();
        QStringList active(f->plansa->prinderi.begin(), f->plansa->prinderi.end());
        active.sort();
        QStringList asteptate = c.active;
        // A set has no fixed order, so both lists are sorted before they are compared.
        asteptate.sort();
        EXPECT_EQ(active, asteptate) << c.stocat.toString().toStdString();
        EXPECT_EQ(bifate(meniu_prinderi()).size(), c.active.size());
    }

    // Unchecking every kind stores the empty text; the next start has all again.
    for (QAction* a : meniu_prinderi()->actions())
        if (a->isCheckable() && a->text() != "Attach to Snapped Point") a->setChecked(false);
    // The last case above started with all nine kinds, and the loop unchecked them one by one; the
    // stored text is empty at the end.
    EXPECT_EQ(setari_program().value("prinderi").toString(), "");
    EXPECT_TRUE(f->plansa->prinderi.isEmpty());
    intrare(meniu_prinderi(), "Node")->setChecked(true);
    intrare(meniu_prinderi(), "Grid")->setChecked(true);
    // Node was checked first and Grid second, yet grila is stored first: the names are sorted, so
    // the text does not depend on the order of the clicks or of the set.
    EXPECT_EQ(setari_program().value("prinderi").toString(), "grila,nod");

    // Attach, and the snap button, which is not stored.
    intrare(meniu_prinderi(), "Attach to Snapped Point")->trigger();
    EXPECT_TRUE(f->plansa->leaga);
    EXPECT_EQ(setari_program().value("leaga").toString(), "1");
    prindere()->click();
    EXPECT_FALSE(f->plansa->prindere);
    // Switching snap off leaves the chosen kinds alone, so switching it on again brings back the
    // same two.
    EXPECT_EQ(f->plansa->prinderi.size(), 2);
    // A new window on the same store: kinds and attach come back, while snap itself starts
    // switched on.
    fa();
    EXPECT_TRUE(f->plansa->prindere);
    EXPECT_TRUE(f->plansa->leaga);
    EXPECT_EQ(f->plansa->prinderi, QSet<QString>({"grila", "nod"}));
}

TEST_F(TestBare, PasulGrileiSiComutatorulEi) {
    setari_program().setValue("grila", "not a number");
    fa();
    // A stored text that is no number falls back to the default step of 10.
    EXPECT_EQ(f->plansa->grila, 10.0);
    EXPECT_EQ(pas()->value(), 10.0);
    pas()->setFocus();
    pas()->selectAll();
    QTest::keyClicks(pas(), "0");
    QTest::keyClick(pas(), Qt::Key_Enter);
    EXPECT_EQ(f->plansa->grila, 0.0);
    EXPECT_EQ(setari_program().value("grila").toDouble(), 0.0);
    // The arrow key applies its step at once, without Return: 0 plus one step is 1.0. The window
    // built further down finds that value in the store.
    QTest::keyClick(pas(), Qt::Key_Up);
    EXPECT_EQ(f->plansa->grila, 1.0);
    // The toolbar and the View menu share the one grid toggle.
    EXPECT_TRUE(f->meniu_vedere->actions().contains(f->_grila));
    EXPECT_TRUE(standard()->actions().contains(f->_grila));
    fa();
    EXPECT_EQ(f->plansa->grila, 1.0);
    EXPECT_EQ(pas()->text(), "grid 1.0 mm");
}

// Typed over the grid step: what the box cannot hold is refused with the
// reason on the status line, and the step stays (the plain box took "1e9"
// as 19); 0 reads as what it means.
TEST_F(TestBare, TheGridStepRefusesWhatItCannotHold) {
    fa();
    const auto tasteaza = [&](const QString& t) {
        pas()->setFocus();
        pas()->selectAll();
        // Deletes the selected text first, so that an empty argument, which types nothing, still
        // leaves the box empty before Return.
        QTest::keyClick(pas(), Qt::Key_Backspace);
        QTest::keyClicks(pas(), t);
        QTest::keyClick(pas(), Qt::Key_Return);
        QCoreApplication::processEvents();
    };
    // Where the reason is null, the exact words are not compared; the case still has to keep the
    // step, the stored value and the box text, and name the typed text in the status line.
    struct Caz {
        const char* text;
        const char* motiv;
    } cazuri[] = {
        {"1e9", "1e9 is outside 0.0 to 1000.0. Type a number from 0.0 to 1000.0; the "
                "value stays 10.0."},
        {"1e308", nullptr},
        {"-5", nullptr},
        // One decimal in the singular: the box said "1 decimals".
        {"0.14", "0.14 has more than 1 decimal, which this box does not keep; the value stays "
                 "10.0."},
        // Not 0: the plain box showed "grid 0.0 mm", and the next rectangle
        // was made at infinity.
        {"1e-320", "1e-320 would be 0 in this box, which keeps 1 decimal, and 0 here means "
                   "\"no grid\". Type 0 for that, or a number from 0.1 to 1000.0; the value "
                   "stays 10.0."},
        {"0.04", nullptr},
        {"abc", nullptr},
    };
    for (const Caz& c : cazuri) {
        tasteaza(c.text);
        EXPECT_EQ(f->plansa->grila, 10.0) << c.text;
        // The default of 10.0 covers the key that was never written, so the check holds whether
        // the store is empty or still has the old step.
        EXPECT_EQ(setari_program().value("grila", 10.0).toDouble(), 10.0) << c.text;
        EXPECT_EQ(pas()->text(), "grid 10.0 mm") << c.text;
        const QString spus = f->statusBar()->currentMessage();
        EXPECT_TRUE(spus.contains(c.text)) << c.text << ": " << spus.toStdString();
        if (c.motiv) {
            EXPECT_EQ(spus, c.motiv);
        }
    }
    tasteaza("2.5");
    EXPECT_EQ(f->plansa->grila, 2.5);
    tasteaza("0");
    EXPECT_EQ(f->plansa->grila, 0.0);
    EXPECT_EQ(pas()->text(), "no grid");
    // An empty box is what 0 means, and says so.
    tasteaza("3");
    tasteaza("");
    EXPECT_EQ(f->plansa->grila, 0.0);
    EXPECT_EQ(pas()->text(), "no grid");
    f->grab().save(captura("grila_fara.png"));
}

// The grid box emptied says "no grid"; clicked into and left, it refuses
// nothing; the next "12abc" is told as typed, with the value that stays by
// its word; a number typed after the word is the new step.
TEST_F(TestBare, TheEmptyGridBoxSaysTrueWords) {
    fa();
    f->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f.get()));
    // The clicks go to the line edit inside the spin box, where a user's click lands.
    QWidget* camp = pas()->findChild<QLineEdit*>();
    ASSERT_TRUE(camp);
    const auto scrie = [&](const QString& t, Qt::Key sfarsit = Qt::Key_Return) {
        QTest::mouseClick(camp, Qt::LeftButton);
        // In a lambda a failed ASSERT leaves just the lambda; the test itself goes on.
        ASSERT_TRUE(pas()->hasFocus());
        // Keys are sent to whichever widget has the focus, as a real keyboard does, and not to the
        // inner line edit directly.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
        QTest::keyClicks(QApplication::focusWidget(), t);
        QTest::keyClick(QApplication::focusWidget(), sfarsit);
        QCoreApplication::processEvents();
    };
    scrie("");
    EXPECT_EQ(pas()->text(), "no grid");
    EXPECT_EQ(f->plansa->grila, 0.0);
    // The status line is emptied first, so that an empty text after the click in and out shows
    // that leaving the untouched box raised no refusal.
    f->statusBar()->clearMessage();
    QTest::mouseClick(camp, Qt::LeftButton);
    focus_plansa();
    EXPECT_EQ(stare(), "");
    scrie("12abc");
    EXPECT_EQ(f->plansa->grila, 0.0);
    EXPECT_EQ(stare(), "\"12abc\" is not a number. Type a number from 0.0 to 1000.0; the value "
                       "stays \"no grid\".");
    QTest::mouseClick(camp, Qt::LeftButton);
    // End puts the cursor behind the word, so the box holds "no grid5" when Return is pressed; the
    // word is passed over and 5 becomes the step.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_End);
    QTest::keyClicks(QApplication::focusWidget(), "5");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(f->plansa->grila, 5.0);
    EXPECT_EQ(pas()->text(), "grid 5.0 mm");
}

TEST_F(TestBare, ComutatorulParametricUrmeazaDesenul) {
    fa();
    QAction* p = act("parametric");
    ASSERT_TRUE(p->isCheckable());
    EXPECT_FALSE(p->isChecked());
    ed().adauga_forma(dreptunghi("A", 0, 0, 100, 50));
    // Read after the shape is added, so the toggle accounts for exactly one more step and undo
    // returns to this count.
    const qsizetype pasi = ed()._undo.size();
    p->trigger();
    EXPECT_TRUE(ed().doc->parametric);
    EXPECT_EQ(ed()._undo.size(), pasi + 1);
    act("anuleaza")->trigger();
    EXPECT_FALSE(ed().doc->parametric);
    // The action has to follow the drawing and not its own last click: undo changes the drawing,
    // and the check must go with it.
    EXPECT_FALSE(p->isChecked());
    EXPECT_EQ(ed()._undo.size(), pasi);

    // Opening a parametric drawing checks the toggle and records nothing.
    {
        // A separate editor writes the file and is gone before the window opens it, so nothing but
        // the file carries the parametric flag across.
        editor::Editor e;
        e.adauga_forma(dreptunghi("P", 0, 0, 300, 200));
        e.seteaza_parametric(true);
        e.salveaza(acasa.filePath("p.quilv"));
    }
    f->deschide(acasa.filePath("p.quilv"));
    EXPECT_TRUE(p->isChecked());
    // Checking the action to match the opened drawing must not run as if the user had toggled it,
    // or the fresh drawing would start with an undo step.
    EXPECT_TRUE(ed()._undo.isEmpty());
    p->trigger();
    EXPECT_FALSE(ed().doc->parametric);
    EXPECT_EQ(ed()._undo.size(), 1);
}

TEST_F(TestBare, MeniurileDxfCitescCeEStocatFaraSaScrie) {
    // Each row is what is stored, then what must be shown and used. "ft" is no known unit and
    // gives auto; "abc" and 0.03 are not offered tolerances and give 0.01; "Spline" with a capital
    // is not the mode "spline", so arcs are used while its 0.05 is kept. In the last row 0.1 is
    // kept although exact curves are marked.
    const struct {
        QVariant unitate, mod, tol;
        QString bifa_unitate, bifa_curbe;
        QString unitate_editor;
        QString mod_curbe;
        double tol_curbe;
    } cazuri[] = {
        {"ft", "arce", "abc", "Automatic (from file)", "Arcs and lines, deviation 0.01 mm", "auto",
         "arce", 0.01},
        {"inch", "arce", 0.03, "Inch", "Arcs and lines, deviation 0.01 mm", "inch", "arce", 0.01},
        {"cm", "Spline", 0.05, "Centimeters", "Arcs and lines, deviation 0.05 mm", "cm", "arce",
         0.05},
        {"m", "spline", 0.1, "Meters", "Exact curves (SPLINE, ELLIPSE)", "m", "spline", 0.1},
    };
    for (const auto& c : cazuri) {
        setari_program().setValue("unitati_import", c.unitate);
        setari_program().setValue("dxf_curbe", c.mod);
        setari_program().setValue("dxf_toleranta", c.tol);
        fa();
        const std::string caz = c.unitate.toString().toStdString();
        EXPECT_EQ(bifate(submeniu(f->menuBar(), "Import Units")), QStringList({c.bifa_unitate}))
            << caz;
        EXPECT_EQ(bifate(submeniu(f->menuBar(), "Curves in DXF")), QStringList({c.bifa_curbe}))
            << caz;
        EXPECT_EQ(ed().unitati_import, c.unitate_editor) << caz;
        // Building the window is enough to set the global curve settings; no menu entry was
        // triggered.
        EXPECT_EQ(dxf_io::CURBE.mod, c.mod_curbe) << caz;
        EXPECT_EQ(dxf_io::CURBE.toleranta, c.tol_curbe) << caz;
        // Fallbacks write nothing.
        EXPECT_EQ(setari_program().value("unitati_import"), c.unitate) << caz;
        EXPECT_EQ(setari_program().value("dxf_curbe"), c.mod) << caz;
    }
    EXPECT_EQ(intrare(submeniu(f->menuBar(), "Import Units"), "Millimeters")->toolTip(),
              "One unit in the file = 1 mm.");
    EXPECT_EQ(intrare(submeniu(f->menuBar(), "Import Units"), "Inch")->toolTip(),
              "One unit in the file = 25.4 mm.");
}

TEST_F(TestBare, AlegerileDxfSeAplicaSeSpunSiSeRegasescInAltaFereastra) {
    fa();
    QMenu* unitati = submeniu(f->menuBar(), "Import Units");
    QMenu* curbe = submeniu(f->menuBar(), "Curves in DXF");
    intrare(unitati, "Centimeters")->trigger();
    EXPECT_EQ(ed().unitati_import, "cm");
    EXPECT_EQ(stare(), "DXFs are read in: Centimeters.");
    intrare(curbe, "Exact curves (SPLINE, ELLIPSE)")->trigger();
    EXPECT_EQ(stare(), "Curves come out in DXF as exact SPLINE / ELLIPSE.");
    // Choosing exact curves changes the mode and leaves the tolerance as it was.
    EXPECT_EQ(dxf_io::CURBE.toleranta, 0.01);
    intrare(curbe, "Arcs and lines, deviation 0.02 mm")->trigger();
    EXPECT_EQ(stare(), "Curves come out in DXF as arcs and lines (deviation 0.02 mm).");
    // The tolerances and the exact mode exclude each other: choosing one entry clears the others.
    EXPECT_EQ(bifate(curbe), QStringList({"Arcs and lines, deviation 0.02 mm"}));
    EXPECT_EQ(dxf_io::CURBE.mod, "arce");
    EXPECT_EQ(dxf_io::CURBE.toleranta, 0.02);
    // The entry already marked applies again.
    f->statusBar()->clearMessage();
    intrare(curbe, "Arcs and lines, deviation 0.02 mm")->trigger();
    EXPECT_EQ(stare(), "Curves come out in DXF as arcs and lines (deviation 0.02 mm).");

    // The first window has already set this global to 0.02. Resetting it means that the value
    // found below can only have come from the store, read by the second window.
    dxf_io::CURBE = dxf_io::Curbe{};
    app::Fereastra doi;
    EXPECT_EQ(bifate(submeniu(doi.menuBar(), "Import Units")), QStringList({"Centimeters"}));
    EXPECT_EQ(bifate(submeniu(doi.menuBar(), "Curves in DXF")),
              QStringList({"Arcs and lines, deviation 0.02 mm"}));
    EXPECT_EQ(doi.ed->unitati_import, "cm");
    EXPECT_EQ(dxf_io::CURBE.toleranta, 0.02);
}
