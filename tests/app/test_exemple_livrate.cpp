// The guided examples that ship with the program, each worked through from
// its card on the start screen to the finished state, as a user does it:
// the mouse on the canvas, keys in the fields, the panels' buttons, Show me.

#include "ajutor.h"
#include "andocari/andocari.h"
#include "cam/judecator_gcode.h"
#include "cam/trasee.h"
#include "comenzi/bara_panouri.h"
#include "comun/asteapta.h"
#include "comun/combo.h"
#include "panou_cam/dialog_operatie.h"
#include "panou_cam/panou_cam.h"
#include "panouri/panouri.h"
#include "start/ecran_start.h"
#include "start/exemple.h"
#include "start/ghid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDockWidget>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>

using namespace ajutor;

class TestExempleLivrate : public TestFereastra {
protected:
    void SetUp() override {
        TestFereastra::SetUp();
        exemple::dosar_kit_fortat = QStringLiteral(QUILVANE_RESURSE "/exemple");
    }
    void TearDown() override {
        exemple::dosar_kit_fortat.clear();
        TestFereastra::TearDown();
    }
    ghid::Ghid& g() { return *f->ghid; }
    void porneste(const QString& id) {
        fa();
        g().trecere_ms = 150;
        act("exemple")->trigger();
        QListWidget* l = f->start->ex;
        for (int i = 0; i < l->count(); ++i)
            if (l->item(i)->data(Qt::UserRole).toString() == id) {
                QTest::mouseClick(l->viewport(), Qt::LeftButton, {},
                                  l->visualItemRect(l->item(i)).center());
                break;
            }
        ASSERT_TRUE(g().activ()) << id.toStdString();
        ASSERT_EQ(g().ex->id, id);
    }
    QString pas(int k) { return QStringLiteral("Step %1 of %2").arg(k).arg(g().ex->pasi.size()); }
    QPoint ecran(double x, double y) { return f->plansa->la_ecran(x, y).toPoint(); }
    void clic(QPoint p, Qt::KeyboardModifiers m = {}) {
        QTest::mouseClick(f->plansa, Qt::LeftButton, m, p);
    }
    void clic_buton(QPushButton* b) { QTest::mouseClick(b, Qt::LeftButton); }
    // The variables table: a cell edited as the user does, double click, type, Return.
    QTableWidget& variabile() { return *f->findChild<panouri::PanouVariabile*>()->tab; }
    void scrie_in(QLineEdit* e, const QString& text) {
        ASSERT_NE(e, nullptr);
        e->selectAll();
        QTest::keyClicks(e, text);
        QTest::keyClick(e, Qt::Key_Return);
        QCoreApplication::processEvents();
    }
    void celula(int r, int c, const QString& text) {
        QTableWidget& t = variabile();
        const QPoint p = t.visualRect(t.model()->index(r, c)).center();
        QTest::mouseClick(t.viewport(), Qt::LeftButton, {}, p);
        QTest::mouseDClick(t.viewport(), Qt::LeftButton, {}, p);
        scrie_in(qobject_cast<QLineEdit*>(QApplication::focusWidget()), text);
    }
    // The parametric panel's first two steps: the Variables tab by Show me,
    // then + Variable, the name L and the formula 600.
    void primii_pasi_ai_panoului() {
        porneste("panou_parametric");
        EXPECT_EQ(g().cat->text(), pas(1));
        f->docuri.valoare("layere")->raise();
        QTest::mouseClick(g().b_arata, Qt::LeftButton);
        ASTEAPTA_EGAL(g().cat->text(), pas(2));
        // + Variable opens the name for typing; then the formula.
        for (QPushButton* b :
             f->findChild<panouri::PanouVariabile*>()->findChildren<QPushButton*>())
            if (b->text().contains("Variable")) clic_buton(b);
        scrie_in(qobject_cast<QLineEdit*>(QApplication::focusWidget()), "L");
        celula(0, 1, "600");
        ASTEAPTA_EGAL(g().cat->text(), pas(3));
    }
    void salveaza(const char* nume) {
        de_salvat = acasa.filePath(QString::fromLatin1(nume));
        act("salveaza")->trigger();
    }
};

TEST_F(TestExempleLivrate, CatalogulLivrat) {
    const auto l = exemple::lista();
    ASSERT_EQ(l.size(), 5u);
    QStringList iduri;
    for (const auto& e : l) {
        iduri << e.id;
        EXPECT_TRUE(e.start()) << e.id.toStdString();
        EXPECT_TRUE(e.rezultat()) << e.id.toStdString();
        // Every text in every language of the program.
        for (const char* cod : {"en", "ro", "de", "es", "fr", "it", "pl", "pt"}) {
            EXPECT_TRUE(e.titlu.contains(cod)) << e.id.toStdString() << cod;
            for (const auto& p : e.pasi)
                EXPECT_FALSE(p["text"].value(cod, "").empty()) << e.id.toStdString() << cod;
        }
        // The finished drawings open.
        editor::Editor ed;
        EXPECT_NO_THROW(ed.deschide(*e.rezultat())) << e.id.toStdString();
        EXPECT_FALSE(ed.doc->forme.isEmpty());
    }
    EXPECT_EQ(iduri, QStringList({"panou_parametric", "contur_colturi", "semn_text",
                                  "nesting_placa", "cam_profil"}));
    fa();
    act("exemple")->trigger();
    f->grab().save(captura("exemple_ecran_start.png"));
    QListWidget* cartonase = f->start->ex;
    cartonase->scrollToItem(cartonase->item(cartonase->count() - 1));
    f->grab().save(captura("exemple_ecran_start_sfarsit.png"));
}

TEST_F(TestExempleLivrate, PanoulParametric) {
    ASSERT_NO_FATAL_FAILURE(primii_pasi_ai_panoului());
    ASSERT_EQ(ed().doc->variabile.size(), 1);

    QTest::mouseClick(g().b_arata, Qt::LeftButton);
    ASSERT_EQ(f->plansa->unealta, "dreptunghi");
    trage_mouse(f->plansa, QPointF(420, 260), QPointF(640, 420));
    ASTEAPTA_EGAL(g().cat->text(), pas(4));

    // The width typed as the variable's name in the Properties panel.
    ASSERT_EQ(ed().selectie.size(), 1);
    QTest::mouseClick(g().b_arata, Qt::LeftButton);
    EXPECT_EQ(f->panouri->curent(), "proprietati");
    panouri::CampFormula* w = f->proprietati->camp("c", "w");
    ASSERT_NE(w, nullptr);
    QTest::mouseClick(w->edit, Qt::LeftButton);
    scrie_in(w->edit, "L");
    ASTEAPTA_EGAL(g().cat->text(), pas(5));
    EXPECT_EQ(ed().doc->forme[0]->campuri.valoare("w"), "L");

    // A hole inside the panel.
    QTest::mouseClick(g().b_arata, Qt::LeftButton);
    ASSERT_EQ(f->plansa->unealta, "cerc");
    const auto cutie = ed().calc->cutii.value(ed().doc->forme[0]->nume);
    const double cx = cutie[2] - 80, cy = (cutie[1] + cutie[3]) / 2;
    trage_mouse(f->plansa, ecran(cx - 25, cy - 25), ecran(cx + 25, cy + 25), Qt::ControlModifier);
    ASTEAPTA_EGAL(g().cat->text(), pas(6));
    f->grab().save(captura("exemplu_panou.png"));

    // As the card says: Esc leaves the Ellipse tool, which stays on after
    // the hole, then a click on the hole's grey distance to the panel's
    // right edge locks it, and the card sees the lock.
    EXPECT_EQ(g().b_inainte->text(), "Skip");
    const QString gaura = ed().doc->forme[1]->nume;
    const double spre_dreapta = cutie[2] - ed().calc->cutii.value(gaura)[2];
    ASSERT_EQ(f->plansa->unealta, "cerc");
    tasta(Qt::Key_Escape);
    ASSERT_EQ(f->plansa->unealta, "selectie");
    // The whole drawing in view, so the label shows on the canvas.
    tasta(Qt::Key_F);
    if (ed().selectie != QStringList{gaura}) clic(ecran(cx + 25, cy));
    ASSERT_EQ(ed().selectie, QStringList{gaura});
    f->plansa->repaint();
    std::optional<QPoint> eticheta;
    for (const auto& z : f->plansa->_zone_cote)
        if (z.latura == "dr" && !z.blocata) eticheta = z.zona.center().toPoint();
    ASSERT_TRUE(eticheta) << "the grey distance to the right edge";
    ASSERT_TRUE(f->plansa->rect().contains(*eticheta));
    f->grab().save(captura("exemplu_panou_distanta.png"));
    clic(*eticheta);
    EXPECT_TRUE(ed().doc->forme[1]->cote.contine("dr"));
    ASTEAPTA_EGAL(g().cat->text(), pas(7));
    f->grab().save(captura("exemplu_panou_blocat.png"));
    celula(0, 1, "800");
    ASTEAPTA_EGAL(g().cat->text(), pas(8));
    const QString panou = ed().doc->forme[0]->nume;
    EXPECT_NEAR(ed().calc->val.value(panou)->value("w"), 800, 1e-9);
    // The hole kept its distance to the grown panel's right edge.
    EXPECT_NEAR(ed().calc->cutii.value(panou)[2] - ed().calc->cutii.value(gaura)[2], spre_dreapta,
                1e-6);

    salveaza("panou.quilv");
    ASTEAPTA_EGAL(g().cat->text(), QString("Finished"));
    EXPECT_EQ(exemple::progres(*g().ex), std::make_pair(8, true));
}

// The same example with the keys its steps name, each pressed to whatever
// holds the focus after the step before: F6 after a cell of the variables
// table, F7 after Enter in Properties, Ctrl+S after the table again.
TEST_F(TestExempleLivrate, PanoulParametricCuTastatura) {
    ASSERT_NO_FATAL_FAILURE(primii_pasi_ai_panoului());

    tasta(Qt::Key_F6);
    ASSERT_EQ(f->plansa->unealta, "dreptunghi");
    trage_mouse(f->plansa, QPointF(420, 260), QPointF(640, 420));
    ASTEAPTA_EGAL(g().cat->text(), pas(4));

    panouri::CampFormula* w = f->proprietati->camp("c", "w");
    ASSERT_NE(w, nullptr);
    QTest::mouseClick(w->edit, Qt::LeftButton);
    scrie_in(w->edit, "L");
    ASTEAPTA_EGAL(g().cat->text(), pas(5));

    tasta(Qt::Key_F7);
    ASSERT_EQ(f->plansa->unealta, "cerc");
    const auto cutie = ed().calc->cutii.value(ed().doc->forme[0]->nume);
    const double cx = cutie[2] - 80, cy = (cutie[1] + cutie[3]) / 2;
    trage_mouse(f->plansa, ecran(cx - 25, cy - 25), ecran(cx + 25, cy + 25), Qt::ControlModifier);
    ASTEAPTA_EGAL(g().cat->text(), pas(6));

    QCheckBox* dreapta = nullptr;
    for (QCheckBox* b : f->proprietati->findChildren<QCheckBox*>())
        if (b->text() == "Right" && b->isVisible()) dreapta = b;
    ASSERT_NE(dreapta, nullptr);
    // Locked from its box in Properties: the card sees that lock too.
    QTest::mouseClick(dreapta, Qt::LeftButton, {}, QPoint(6, dreapta->height() / 2));
    ASTEAPTA_EGAL(g().cat->text(), pas(7));
    celula(0, 1, "800");
    ASTEAPTA_EGAL(g().cat->text(), pas(8));

    de_salvat = acasa.filePath("panou.quilv");
    tasta(Qt::Key_S, Qt::ControlModifier);
    ASTEAPTA_EGAL(g().cat->text(), QString("Finished"));
    EXPECT_EQ(exemple::progres(*g().ex), std::make_pair(8, true));
    EXPECT_TRUE(QFile::exists(acasa.filePath("panou.quilv")));
    f->grab().save(captura("exemplu_panou_tastatura.png"));
}

TEST_F(TestExempleLivrate, CombinareColturiSiContur) {
    porneste("contur_colturi");
    ASSERT_EQ(ed().doc->forme.size(), 2);
    EXPECT_EQ(ed().cale, std::nullopt);
    focus_plansa();
    // Both rectangles, by their left edges.
    clic(ecran(0, 50));
    clic(ecran(150, -150), Qt::ShiftModifier);
    EXPECT_EQ(ed().selectie.size(), 2);
    clic_buton(g().b_inainte);
    EXPECT_EQ(g().cat->text(), pas(2));
    act("weld")->trigger();
    ASTEAPTA_EGAL(g().cat->text(), pas(3));
    QTest::mouseClick(g().b_arata, Qt::LeftButton);
    ASTEAPTA_EGAL(g().cat->text(), pas(4));
    EXPECT_EQ(f->panouri->curent(), "colturi");
    clic_buton(g().b_inainte);
    EXPECT_EQ(g().cat->text(), pas(5));
    ed().selecteaza({ed().doc->forme[0]->nume});
    act("margine")->trigger();
    ASTEAPTA_EGAL(g().cat->text(), pas(6));
    f->grab().save(captura("exemplu_contur.png"));
    salveaza("contur.quilv");
    ASTEAPTA_EGAL(g().cat->text(), QString("Finished"));
}

TEST_F(TestExempleLivrate, PlacutaCuTextInCurbe) {
    porneste("semn_text");
    QTest::mouseClick(g().b_arata, Qt::LeftButton);
    ASSERT_EQ(f->plansa->unealta, "text");
    focus_plansa();
    clic(ecran(60, 45));
    QTest::keyClicks(QApplication::focusWidget(), "ANA");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    ASTEAPTA_EGAL(g().cat->text(), pas(2));
    model::FormaPtr text;
    for (const auto& x : ed().doc->forme)
        if (x->tip == model::TEXT) text = x;
    ASSERT_TRUE(text);
    EXPECT_EQ(text->text, "ANA");
    ed().selecteaza({text->nume});
    focus_plansa();
    QTest::keyClick(f->plansa, Qt::Key_Q, Qt::ControlModifier);
    ASTEAPTA_EGAL(g().cat->text(), pas(3));
    salveaza("placuta.quilv");
    ASTEAPTA_EGAL(g().cat->text(), QString("Finished"));
    f->grab().save(captura("exemplu_placuta.png"));
}

TEST_F(TestExempleLivrate, PieseAsezatePePlaca) {
    porneste("nesting_placa");
    ASSERT_EQ(ed().doc->forme.size(), 7);
    QTest::mouseClick(f->panouri->butoane.valoare("nesting"), Qt::LeftButton);
    ASTEAPTA_EGAL(g().cat->text(), pas(2));

    // A box around the six parts below the sheet, then Shift on the sheet.
    focus_plansa();
    trage_mouse(f->plansa, ecran(-40, -440), ecran(2200, -110));
    ASSERT_EQ(ed().selectie.size(), 6);
    clic_buton(g().b_inainte);
    EXPECT_EQ(g().cat->text(), pas(3));
    clic(ecran(500, 300), Qt::ShiftModifier);
    ASSERT_EQ(ed().selectie.size(), 7);
    ASSERT_EQ(ed().selectie.last(), "Placa");
    clic_buton(g().b_inainte);
    EXPECT_EQ(g().cat->text(), pas(4));

    auto* p = qobject_cast<andocari::DocherNesting*>(f->panouri->pagini.valoare("nesting"));
    ASSERT_NE(p, nullptr);
    QTest::mouseClick(p->buton, Qt::LeftButton);
    ASTEAPTA_EGAL(g().cat->text(), pas(5));
    const auto placa = ed().calc->cutii.value("Placa");
    for (const model::FormaPtr& x : ed().doc->forme) {
        const auto b = ed().calc->cutii.value(x->nume);
        EXPECT_TRUE(placa[0] <= b[0] && b[2] <= placa[2] && placa[1] <= b[1] && b[3] <= placa[3])
            << x->nume.toStdString();
    }
    f->grab().save(captura("exemplu_nesting.png"));
    salveaza("nesting.quilv");
    ASTEAPTA_EGAL(g().cat->text(), QString("Finished"));
}

TEST_F(TestExempleLivrate, DeLaPiesaLaProgram) {
    // The CAM page asks the hook below the window for its dialogs.
    const comenzi::Dialoguri vechi = comenzi::dialoguri();
    struct Reda {
        const comenzi::Dialoguri& d;
        ~Reda() { comenzi::dialoguri() = d; }
    } reda{vechi};
    porneste("cam_profil");
    ASSERT_EQ(ed().doc->forme.size(), 3);
    QTest::mouseClick(f->panouri->butoane.valoare("cam"), Qt::LeftButton);
    ASTEAPTA_EGAL(g().cat->text(), pas(2));
    auto* p = qobject_cast<panou_cam::DocherCAM*>(f->panouri->pagini.valoare("cam"));
    ASSERT_NE(p, nullptr);

    focus_plansa();
    clic(ecran(60, 125));
    clic(ecran(300, 125), Qt::ShiftModifier);
    ASSERT_EQ(ed().selectie, QStringList({"G1", "G2"}));
    clic_buton(g().b_inainte);
    EXPECT_EQ(g().cat->text(), pas(3));

    // The real dialog: the side chosen with the keys, then OK.
    QString latura;
    comenzi::dialoguri().ruleaza = [&](QDialog& d) {
        d.show();
        auto* o = qobject_cast<panou_cam::DialogOperatie*>(&d);
        EXPECT_NE(o, nullptr);
        if (!o) return 0;
        comun::alege_cu_sagetile(o->parte, latura);
        QTest::mouseClick(o->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok),
                          Qt::LeftButton);
        return o->result();
    };
    QPushButton* profil = nullptr;
    for (auto* b : p->findChildren<QPushButton*>())
        if (b->text() == "Profile") profil = b;
    ASSERT_NE(profil, nullptr);
    clic_buton(g().b_indiciu);
    EXPECT_FALSE(g().indiciu->isHidden());
    EXPECT_TRUE(g().indiciu->text().contains("Inside keeps the tool within the hole"));
    latura = "interior";
    clic_buton(profil);
    ASTEAPTA_EGAL(g().cat->text(), pas(4));

    focus_plansa();
    clic(ecran(0, 125));
    ASSERT_EQ(ed().selectie, QStringList({"Panou"}));
    latura = "exterior";
    clic_buton(profil);
    ASTEAPTA_EGAL(g().cat->text(), pas(5));
    const model::Json ops = ed().doc->cam["operatii"];
    ASSERT_EQ(ops.size(), 2U);
    EXPECT_EQ(ops[0]["forme"], model::Json::array({"G1", "G2"}));
    EXPECT_EQ(ops[0]["parte"], "interior");
    EXPECT_EQ(ops[1]["forme"], model::Json::array({"Panou"}));
    EXPECT_EQ(ops[1]["parte"], "exterior");
    // The list and the orange paths follow the job once its results are in.
    ASTEAPTA_EGAL(p->lista->count(), 2);
    p->asteapta();
    ASSERT_TRUE(f->plansa->trasee_cam);
    EXPECT_EQ(f->plansa->trasee_cam->benzi.size(), 2U);
    f->grab().save(captura("exemplu_cam.png"));

    // Another page in front, then Show me brings the CAM page back.
    QTest::mouseClick(f->panouri->butoane.valoare("proprietati"), Qt::LeftButton);
    ASSERT_EQ(f->panouri->curent(), "proprietati");
    clic_buton(g().b_arata);
    EXPECT_EQ(f->panouri->curent(), "cam");

    // The program, written where the user says; the step is the user's word.
    const QString program = acasa.filePath("panou.tap");
    comenzi::dialoguri().salvare = [&](QWidget*, const QString&, const QString&, const QString&) {
        return program;
    };
    QStringList rapoarte;
    comenzi::dialoguri().informatie = [&](QWidget*, const QString&, const QString& text) {
        rapoarte << text;
    };
    clic_buton(p->b_salveaza);
    ASSERT_EQ(rapoarte.size(), 1);
    EXPECT_TRUE(rapoarte[0].startsWith("Saved: panou.tap")) << rapoarte[0].toStdString();
    QFile tap(program);
    ASSERT_TRUE(tap.open(QIODevice::ReadOnly));
    const QString scris = QString::fromLatin1(tap.readAll());
    EXPECT_GT(scris.count(u'\n'), 20);
    // The machine reads the written program as our reader does, move for move.
    const simulare::Citire citit = simulare::citeste(scris);
    EXPECT_GT(citit.miscari.size(), 20U);
    for (const auto& x : citit.probleme)
        EXPECT_NE(x.gravitate, simulare::Problema::Gravitate::grav) << x.mesaj.toStdString();
    judecator::compara(scris);
    EXPECT_EQ(g().cat->text(), pas(5));
    clic_buton(g().b_inainte);
    EXPECT_EQ(g().cat->text(), pas(6));

    salveaza("panou_cam.quilv");
    ASTEAPTA_EGAL(g().cat->text(), QString("Finished"));
    EXPECT_EQ(exemple::progres(*g().ex), std::make_pair(6, true));
}
