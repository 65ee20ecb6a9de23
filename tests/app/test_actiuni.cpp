// The action registry as a user meets it: every command reachable from the
// menus, the commands not built yet answering so, shortcuts bound to the
// canvas or to the whole window, enabled states and the tool keys.

#include "ajutor.h"
#include "andocari/andocari.h"
#include "comenzi/bara_panouri.h"
#include "comenzi/comenzi.h"
#include "nesting_engine/registru.h"
#include "plansa/plansa.h"

#include <QDockWidget>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QSet>
#include <QToolBar>
#include <QToolButton>

using namespace ajutor;

namespace {

QSet<const QAction*> din_meniuri(QMenuBar* bara) {
    QSet<const QAction*> r;
    for (const comenzi::Comanda& c : comenzi::actiuni_din(bara))
        r.insert(c.actiune.data());
    return r;
}

QAction* din_meniu(QMenuBar* bara, const QString& titlu) {
    for (const comenzi::Comanda& c : comenzi::actiuni_din(bara))
        if (c.actiune->text() == titlu) return c.actiune;
    return nullptr;
}

} // namespace

class TestActiuni : public TestFereastra {
protected:
    // A text field in a panel of a dock, as the panels will have.
    QLineEdit* camp_in_panou() {
        auto* camp = new QLineEdit(f->docuri.valoare("layere")->widget());
        camp->show();
        f->docuri.valoare("layere")->raise();
        QCoreApplication::processEvents();
        camp->setFocus(Qt::MouseFocusReason);
        QCoreApplication::processEvents();
        return camp;
    }
};

TEST_F(TestActiuni, FiecareComandaEsteInMeniuriOdataCuUneltele) {
    fa();
    const QSet<const QAction*> meniuri = din_meniuri(f->menuBar());
    for (const auto& [cheie, act] : f->a) {
        if (cheie == "parametric") continue;
        EXPECT_TRUE(meniuri.contains(act)) << cheie.toStdString();
    }
    for (const auto& [cheie, act] : f->_unelte)
        EXPECT_TRUE(meniuri.contains(act)) << cheie.toStdString();
    // The nesting engine is built in: its command is there.
    EXPECT_TRUE(f->a.contine("nesting"));
    EXPECT_EQ(f->a.size(), 65);
    // The canvas reads the window's own table, entries added later included.
    EXPECT_EQ(f->plansa->actiuni, &f->a);
    EXPECT_TRUE(f->plansa->actiuni->contine("parametric"));
    EXPECT_EQ(act("despre")->text(), "About Quilvane");
}

// Without the engine's sheet-nesting module, found missing before the window
// is built, the window offers no nesting command. (The page table is made
// once, on first use, with the module present: later tests need its page.)
TEST_F(TestActiuni, FaraMotorFaraNesting) {
    (void)andocari::DOCHERE();
    registru::_seteaza(registru::NEST_NFP, registru::Stare::ascuns);
    fa();
    registru::_seteaza(registru::NEST_NFP, registru::Stare::prezent);
    EXPECT_FALSE(f->a.contine("nesting"));
    EXPECT_EQ(f->a.size(), 64);
}

TEST_F(TestActiuni, NestingDeschidePagina) {
    fa();
    QAction* a = din_meniu(f->menuBar(), "Nesting (place parts)...");
    ASSERT_NE(a, nullptr);
    a->trigger();
    EXPECT_EQ(f->panouri->curent(), "nesting");
    QWidget* p = f->panouri->pagini.valoare("nesting");
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->isVisible());
}

TEST_F(TestActiuni, ComenzileNeconstruiteSpunAsaSiNuSchimbaNimic) {
    fa();
    doua_alese();
    const QString inainte = QString::fromStdString(ed().doc->to_dict().ca_json().dump());
    const qsizetype pasi = ed()._undo.size();
    for (const QString& cheie : app::NEDISPONIBILE) {
        QAction* a = f->a.valoare(cheie);
        QString nume;
        if (a) {
            nume = a->text();
        } else {
            // Entries of the Background menu, which are no registry commands.
            const QMap<QString, QString> fundal = {{"pune_imagine", "Place Background Image..."},
                                                   {"porneste_calibrarea", "Two-Point Scale"},
                                                   {"setari_imagine", "Image Settings..."},
                                                   {"vectorizeaza", "Vectorize Image..."}};
            ASSERT_TRUE(fundal.contains(cheie)) << cheie.toStdString();
            nume = fundal[cheie];
            a = din_meniu(f->menuBar(), nume);
            ASSERT_NE(a, nullptr) << cheie.toStdString();
        }
        f->statusBar()->clearMessage();
        EXPECT_TRUE(a->isEnabled()) << cheie.toStdString();
        a->trigger();
        EXPECT_EQ(stare(), nume + " is not available yet.") << cheie.toStdString();
    }
    EXPECT_EQ(QString::fromStdString(ed().doc->to_dict().ca_json().dump()), inainte);
    EXPECT_EQ(ed()._undo.size(), pasi);
    EXPECT_EQ(ed().selectie, QStringList({"A", "B"}));
}

TEST_F(TestActiuni, StergereaEsteAPlanseiIarSalvareaSiGrilaAleFerestrei) {
    fa();
    ed().adauga_forma(dreptunghi("A", 0, 0, 100, 50));
    ed().selecteaza({"A"});
    f->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f.get()));

    // Del in a panel's text field edits the field.
    QLineEdit* camp = camp_in_panou();
    camp->setText("abc");
    camp->setCursorPosition(0);
    QTest::keyClick(camp, Qt::Key_Delete);
    EXPECT_EQ(camp->text(), "bc");
    EXPECT_EQ(ed().doc->forme.size(), 1);

    // Ctrl+S and F9 act from the panel as well.
    de_salvat = acasa.filePath("din_panou");
    QTest::keyClick(camp, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(dialoguri_salvare, 1);
    EXPECT_TRUE(QFileInfo::exists(acasa.filePath("din_panou.quilv")));
    EXPECT_EQ(f->windowTitle(), "Quilvane - din_panou.quilv");
    EXPECT_TRUE(f->plansa->arata_grila);
    QTest::keyClick(camp, Qt::Key_F9);
    EXPECT_FALSE(f->plansa->arata_grila);
    EXPECT_FALSE(f->_grila->isChecked());
    EXPECT_EQ(setari_program().value("arata_grila").toString(), "0");
    QTest::keyClick(camp, Qt::Key_F, Qt::ControlModifier);
    ASSERT_NE(f->_cautare, nullptr);
    EXPECT_TRUE(f->_cautare->isVisible());
    f->_cautare->hide();

    // On the canvas Del deletes the selection.
    focus_plansa();
    QTest::keyClick(f->plansa, Qt::Key_Delete);
    EXPECT_EQ(ed().doc->forme.size(), 0);
    EXPECT_EQ(stare(), "Deleted: 1.");
}

TEST_F(TestActiuni, ComenzileDeSelectiePornescDupaNumarulFormelor) {
    fa();
    const auto pornite = [this](std::initializer_list<const char*> chei) {
        QStringList r;
        for (const char* k : chei)
            if (act(k)->isEnabled()) r << k;
        return r;
    };
    // Built with the empty drawing: the selection commands start disabled.
    EXPECT_EQ(pornite({"weld", "al_st", "margine", "rot", "separa_copii", "sterge"}),
              QStringList({"sterge"}));
    ed().adauga_forma(dreptunghi("A", 0, 0, 100, 50));
    ed().selecteaza({"A"});
    EXPECT_EQ(pornite({"weld", "al_st", "margine", "rot", "separa_copii"}),
              QStringList({"margine", "rot"}));
    ed().adauga_forma(dreptunghi("B", 200, 0, 40, 40));
    ed().selecteaza({"A", "B"});
    EXPECT_EQ(pornite({"weld", "al_st", "margine", "rot", "separa_copii"}),
              QStringList({"weld", "al_st", "margine", "rot"}));
    // A copy rule on the selection enables Separate Copies, which takes the
    // rule of the first selected shape.
    ed().selecteaza({"A"});
    act("duplica_legat")->trigger();
    ed().selecteaza({"A"});
    ASSERT_TRUE(ed().doc->forma_ptr("A")->regula.has_value());
    EXPECT_TRUE(act("separa_copii")->isEnabled());
    act("separa_copii")->trigger();
    EXPECT_FALSE(ed().doc->forma_ptr("A")->regula.has_value());
    EXPECT_EQ(stare(), "The copies are now ordinary shapes (no rule).");
    ed().selecteaza({});
    act("separa_copii")->trigger(); // disabled: nothing
}

TEST_F(TestActiuni, TasteleUneltelorPePlansa) {
    fa();
    f->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f.get()));
    doua_alese();
    focus_plansa();

    // Select tool, two shapes: L aligns them instead of choosing Line.
    QTest::keyClick(f->plansa, Qt::Key_L);
    EXPECT_EQ(f->plansa->unealta, "selectie");
    EXPECT_TRUE(f->_unelte.valoare("selectie")->isChecked());
    EXPECT_EQ(ed().calc->cutii.value("A")[0], 200);
    ed().anuleaza();

    // One shape: L chooses Line, and its button follows.
    ed().selecteaza({"A"});
    QTest::keyClick(f->plansa, Qt::Key_L);
    EXPECT_EQ(f->plansa->unealta, "linie");
    EXPECT_TRUE(f->_unelte.valoare("linie")->isChecked());

    // Another tool with two shapes still selected: C chooses Contour.
    ed().selecteaza({"A", "B"});
    QTest::keyClick(f->plansa, Qt::Key_F6);
    EXPECT_EQ(f->plansa->unealta, "dreptunghi");
    QTest::keyClick(f->plansa, Qt::Key_C);
    EXPECT_EQ(f->plansa->unealta, "contur");
    QTest::keyClick(f->plansa, Qt::Key_D, Qt::ShiftModifier);
    EXPECT_EQ(f->plansa->unealta, "unghi");

    // A tool key typed in a panel field goes into the field.
    QLineEdit* camp = camp_in_panou();
    QTest::keyClick(camp, Qt::Key_V);
    EXPECT_EQ(camp->text(), "v");
    EXPECT_EQ(f->plansa->unealta, "unghi");

    // The canvas changing its tool by itself moves the mark.
    f->plansa->seteaza_unealta("cerc");
    EXPECT_TRUE(f->_unelte.valoare("cerc")->isChecked());
    EXPECT_FALSE(f->_unelte.valoare("unghi")->isChecked());

    // The Line button never aligns; the Line action itself has no key.
    f->plansa->seteaza_unealta("selectie");
    auto* bara = f->findChild<QToolBar*>("unelte");
    QTest::mouseClick(bara->widgetForAction(f->_unelte.valoare("linie")), Qt::LeftButton);
    EXPECT_EQ(f->plansa->unealta, "linie");
    EXPECT_TRUE(f->_unelte.valoare("linie")->shortcut().isEmpty());
    EXPECT_TRUE(f->_unelte.valoare("linie")->toolTip().contains("(L)"));
    EXPECT_TRUE(act("al_st")->toolTip().contains("(L)"));
    EXPECT_TRUE(act("al_cx")->toolTip().contains("(C)"));
}

TEST_F(TestActiuni, ComenzileEditoruluiLucreazaPeSelectiaDeAcum) {
    fa();
    doua_alese();
    for (const char* k : {"rot", "ogl_h", "ogl_v", "grupeaza", "degrupeaza", "duplica", "sterge"}) {
        ed().selecteaza({"A", "B"});
        const qsizetype pasi = ed()._undo.size();
        act(k)->trigger();
        EXPECT_EQ(ed()._undo.size(), pasi + 1) << k;
    }
    EXPECT_EQ(ed().doc->forme.size(), 2); // the duplicates are left
    ed().adauga_forma(dreptunghi("A", 0, 0, 100, 50));
    ed().adauga_forma(dreptunghi("B", 200, 0, 40, 40));
    ed().selecteaza({"A"});
    act("ord_fata")->trigger();
    EXPECT_EQ(ed().doc->forme.at(ed().doc->forme.size() - 1)->nume, "A");
    act("ord_spate")->trigger();
    EXPECT_EQ(ed().doc->forme.at(0)->nume, "A");
}

TEST_F(TestActiuni, OperatiileDeFormaDinFereastra) {
    fa();
    ed().adauga_forma(dreptunghi("A", 0, 0, 100, 50));
    ed().adauga_forma(dreptunghi("B", 50, 0, 100, 50));
    ed().selecteaza({"A", "B"});
    act("weld")->trigger();
    ASSERT_EQ(ed().selectie.size(), 1);
    const QString sudat = ed().selectie.first();
    EXPECT_EQ(ed().doc->forme.size(), 1);
    EXPECT_EQ(ed().calc->cutii.value(sudat), (calcul::Cutie{0, 0, 150, 50}));
    // The welded rectangle becomes a polyline under its own name.
    act("curbe")->trigger();
    EXPECT_EQ(ed().doc->forma(sudat)->tip, "polilinie");
    // Refusals say why in the status line.
    act("curbe")->trigger();
    EXPECT_EQ(stare(), "The selected shapes are already curves (or are dimensions).");
    act("separa")->trigger();
    EXPECT_EQ(stare(), "Break Apart works on a combined shape (with several outlines) or on "
                       "shapes linked to other shapes (like an outline).");
    // Undo goes back step by step to the two rectangles.
    ed().anuleaza();
    ed().anuleaza();
    EXPECT_NE(ed().doc->forma("A"), nullptr);
    EXPECT_NE(ed().doc->forma("B"), nullptr);
}

TEST_F(TestActiuni, AliniereaDinFereastraDupaUltimaAleasa) {
    fa();
    ed().adauga_forma(dreptunghi("A", 0, 0, 100, 50));
    ed().adauga_forma(dreptunghi("B", 300, 200, 40, 20));
    const struct {
        const char* cheie;
        calcul::Cutie a;
    } cazuri[] = {
        {"al_st", {300, 0, 400, 50}},   {"al_dr", {240, 0, 340, 50}},
        {"al_cx", {270, 0, 370, 50}},   {"al_jos", {0, 200, 100, 250}},
        {"al_sus", {0, 170, 100, 220}}, {"al_cy", {0, 185, 100, 235}},
    };
    for (const auto& c : cazuri) {
        ed().selecteaza({"A", "B"});
        const qsizetype pasi = ed()._undo.size();
        act(c.cheie)->trigger();
        EXPECT_EQ(ed().calc->cutii.value("A"), c.a) << c.cheie;
        EXPECT_EQ(ed().calc->cutii.value("B"), (calcul::Cutie{300, 200, 340, 220})) << c.cheie;
        EXPECT_EQ(ed()._undo.size(), pasi + 1) << c.cheie;
        ed().anuleaza();
        EXPECT_EQ(ed().calc->cutii.value("A"), (calcul::Cutie{0, 0, 100, 50})) << c.cheie;
    }
}

// Ctrl+F finds a command by words of its name, as the user types them:
// "Tool library" finds the tool library the CAM page's button opens, and
// Enter opens it; "line" lists the Line tool with the key that picks it.
TEST_F(TestActiuni, CautareaGasesteBibliotecaDeSculeSiTastaLiniei) {
    QStringList deschise;
    const comenzi::Dialoguri vechi = comenzi::dialoguri();
    const struct Reda {
        const comenzi::Dialoguri& d;
        ~Reda() { comenzi::dialoguri() = d; }
    } reda{vechi};
    comenzi::dialoguri().ruleaza = [&](QDialog& d) {
        deschise << QString::fromLatin1(d.metaObject()->className());
        return static_cast<int>(QDialog::Rejected);
    };
    fa();
    f->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f.get()));
    focus_plansa();
    tasta(Qt::Key_F, Qt::ControlModifier);
    comenzi::CautareComenzi* c = f->_cautare;
    ASSERT_NE(c, nullptr);
    ASSERT_TRUE(c->isVisible());
    ASSERT_EQ(QApplication::focusWidget(), c->e);

    const auto randuri = [c] {
        QStringList r;
        for (int i = 0; i < c->l->count(); ++i)
            r << c->l->item(i)->text();
        return r;
    };
    QTest::keyClicks(c->e, "line");
    EXPECT_TRUE(randuri().contains(QString::fromUtf8("Line     L     \u2014 Tools")))
        << randuri().join('|').toStdString();

    c->e->clear();
    QTest::keyClicks(c->e, "Tool library");
    ASSERT_NE(c->l->currentItem(), nullptr) << "nothing found";
    EXPECT_EQ(c->l->currentItem()->text(), QString::fromUtf8("Tool Library...     \u2014 Arrange"));
    c->grab().save(captura("cautare_biblioteca.png"));
    QTest::keyClick(c->e, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_FALSE(c->isVisible());
    EXPECT_EQ(deschise, QStringList{"fereastra_scule::DialogScule"});
}
