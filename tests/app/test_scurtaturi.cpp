// Shortcuts: every command and tool registered with its built-in key, the
// user's saved keys applied at start, the grid's F9 kept out of reach.

#include "ajutor.h"
#include "comenzi/comenzi.h"
#include "comenzi/scurtaturi.h"

#include <QMenu>
#include <QMenuBar>
#include <QStyleOptionMenuItem>

using namespace ajutor;

class TestScurtaturi : public TestFereastra {};

TEST_F(TestScurtaturi, FaraSchimbariUneltelePornescCuTastaLor) {
    fa();
    const auto& lista = f->scurtaturi->lista;
    EXPECT_EQ(lista.size(), f->a.size() + 14);
    EXPECT_EQ(lista.gaseste("parametric")->actiune, act("parametric"));
    EXPECT_EQ(lista.gaseste("unealta_linie")->actiune, f->_taste_unelte.valoare("linie"));
    EXPECT_EQ(lista.gaseste("unealta_linie")->tasta, "L");
    EXPECT_EQ(lista.gaseste("unealta_dreptunghi")->actiune, f->_unelte.valoare("dreptunghi"));
    EXPECT_EQ(lista.gaseste("sterge")->tasta, "Del");
    // The grid is no entry: its F9 cannot be changed.
    for (const auto& [cod, r] : lista)
        EXPECT_NE(r.actiune, f->_grila) << cod.toStdString();
    // The dialog's entry comes last in the Tools menu, after a separator.
    const QList<QAction*> unelte = f->meniu_unelte->actions();
    EXPECT_EQ(unelte.last()->text(), "Keyboard Shortcuts...");
    EXPECT_TRUE(unelte[unelte.size() - 2]->isSeparator());

    f->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f.get()));
    focus_plansa();
    const struct {
        Qt::Key tasta;
        Qt::KeyboardModifiers mod;
        const char* unealta;
    } taste[] = {{Qt::Key_F10, {}, "noduri"},       {Qt::Key_F6, {}, "dreptunghi"},
                 {Qt::Key_F7, {}, "cerc"},          {Qt::Key_A, {}, "arc"},
                 {Qt::Key_L, {}, "linie"},          {Qt::Key_P, {}, "polilinie"},
                 {Qt::Key_Y, {}, "forma"},          {Qt::Key_F8, {}, "text"},
                 {Qt::Key_D, {}, "cota"},           {Qt::Key_D, Qt::ShiftModifier, "unghi"},
                 {Qt::Key_G, {}, "sterge_segment"}, {Qt::Key_U, {}, "umplere"},
                 {Qt::Key_C, {}, "contur"},         {Qt::Key_V, {}, "selectie"}};
    for (const auto& t : taste) {
        QTest::keyClick(f->plansa, t.tasta, t.mod);
        EXPECT_EQ(f->plansa->unealta, t.unealta);
    }
}

TEST_F(TestScurtaturi, TasteleSalvateSeAplicaLaPornire) {
    setari_program().setValue(
        "scurtaturi",
        R"({"nu_exista": "Ctrl+9", "salveaza": "", "unealta_linie": "Ctrl+Shift+K", "weld": "Ctrl+W"})");
    fa();
    EXPECT_TRUE(act("salveaza")->shortcut().isEmpty());
    EXPECT_EQ(act("weld")->shortcut(), QKeySequence("Ctrl+W"));
    EXPECT_TRUE(act("weld")->toolTip().contains("(Ctrl+W)"));
    EXPECT_FALSE(act("salveaza")->toolTip().contains("Ctrl+S"));
    EXPECT_EQ(f->_taste_unelte.valoare("linie")->shortcut(), QKeySequence("Ctrl+Shift+K"));
    EXPECT_TRUE(f->_unelte.valoare("linie")->shortcut().isEmpty());

    f->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f.get()));
    focus_plansa();
    // A command in no toolbar reacts to its new key; Ctrl+S no longer saves.
    doua_alese();
    QTest::keyClick(f->plansa, Qt::Key_W, Qt::ControlModifier);
    EXPECT_EQ(ed().doc->forma("A"), nullptr) << "welded";
    EXPECT_EQ(ed().selectie.size(), 2);
    ed().anuleaza();
    ASSERT_EQ(ed().selectie, QStringList({"A", "B"}));
    QTest::keyClick(f->plansa, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(dialoguri_salvare, 0);
    // The Line key moved: with two shapes it aligns, with one it chooses Line.
    QTest::keyClick(f->plansa, Qt::Key_K, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(f->plansa->unealta, "selectie");
    EXPECT_EQ(ed().calc->cutii.value("A")[0], 200) << "aligned left on B";
    ed().selecteaza({"A"});
    QTest::keyClick(f->plansa, Qt::Key_L);
    EXPECT_EQ(f->plansa->unealta, "selectie");
    QTest::keyClick(f->plansa, Qt::Key_K, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(f->plansa->unealta, "linie");
}

// The Tools menu shows the key of every tool as it paints the entry: Line
// and Contour too, whose keys their hidden key actions hold; a key the user
// saved shows instead of the built-in one.
TEST_F(TestScurtaturi, MeniulUneltelorArataTastaFiecareiUnelte) {
    const auto in_meniu = [this](const QString& unealta) {
        auto* m = dynamic_cast<comenzi::MeniuCuTaste*>(f->meniu_unelte);
        EXPECT_NE(m, nullptr);
        if (!m) return QString();
        QStyleOptionMenuItem o;
        m->initStyleOption(&o, f->_unelte.valoare(unealta));
        return o.text;
    };
    fa();
    for (const auto& [cheie, u] : plansa::UNELTE())
        EXPECT_EQ(in_meniu(cheie),
                  u.eticheta + u'\t' +
                      QKeySequence(u.scurtatura).toString(QKeySequence::NativeText))
            << cheie.toStdString();
    // Another menu's entries are painted as Qt paints them.
    QStyleOptionMenuItem o;
    dynamic_cast<comenzi::MeniuCuTaste*>(f->meniu_unelte)->initStyleOption(&o, act("sterge"));
    EXPECT_EQ(o.text, "Delete\tDel");

    f->meniu_unelte->popup(f->mapToGlobal(QPoint(300, 40)));
    QCoreApplication::processEvents();
    f->meniu_unelte->grab().save(captura("meniu_unelte.png"));
    f->meniu_unelte->hide();

    f.reset();
    setari_program().setValue("scurtaturi", R"({"unealta_linie": "Ctrl+Shift+K"})");
    fa();
    EXPECT_EQ(in_meniu("linie"), "Line\tCtrl+Shift+K");
    EXPECT_EQ(in_meniu("contur"), "Contour\tC");
}

// The alignments the Line and Contour keys perform show those keys in the
// Arrange menu, as the command search lists them; a saved key follows.
TEST_F(TestScurtaturi, AlinierileArataTastaInMeniulAranjare) {
    const auto in_aranjare = [this](const char* cheie) {
        QMenu* aranjare = nullptr;
        for (QAction* m : f->menuBar()->actions())
            if (m->text() == "&Arrange") aranjare = m->menu();
        auto* m = dynamic_cast<comenzi::MeniuCuTaste*>(aranjare);
        EXPECT_NE(m, nullptr);
        if (!m) return QString();
        QStyleOptionMenuItem o;
        m->initStyleOption(&o, act(cheie));
        return o.text;
    };
    fa();
    EXPECT_EQ(in_aranjare("al_st"), "Align Left\tL");
    EXPECT_EQ(in_aranjare("al_cx"), "Center Vertically\tC");
    EXPECT_EQ(comenzi::tasta_afisata(act("al_st")), QKeySequence("L"));
    EXPECT_EQ(in_aranjare("al_dr"), "Align Right\tR");

    f.reset();
    setari_program().setValue("scurtaturi", R"({"unealta_linie": "Ctrl+Shift+K"})");
    fa();
    EXPECT_EQ(in_aranjare("al_st"), "Align Left\tCtrl+Shift+K");
}
