// The guided example's step card in the real window, driven as a user:
// the example's card on the start screen, a rectangle drawn with the mouse,
// Hint, Show me, Skip, back, close and Other examples.

#include "ajutor.h"
#include "comenzi/bara_panouri.h"
#include "comun/asteapta.h"
#include "comun/temp.h"
#include "start/ecran_start.h"
#include "start/exemple.h"
#include "start/ghid.h"

#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>

using namespace ajutor;

namespace {

exemple::Exemplu dupa_id(const QString& id) {
    for (const auto& e : exemple::lista())
        if (e.id == id) return e;
    ADD_FAILURE() << id.toStdString();
    return {};
}

} // namespace

class TestGhid : public TestFereastra {
protected:
    QTemporaryDir kit;
    void SetUp() override {
        TestFereastra::SetUp();
        exemple::dosar_kit_fortat = kit.path();
        scrie_fixtura(kit.filePath("raft/exemplu.json"), R"({"id": "raft",
            "titlu": {"en": "A shelf", "ro": "Un raft"}, "minute": 3, "pasi": [
            {"text": "Draw a <b>rectangle</b>.", "indiciu": "Press F6, then drag.",
             "arata": {"unealta": "dreptunghi"}, "cond": {"forme": {"tip": "dreptunghi"}}},
            {"text": "Look at the layers.",
             "arata": {"actiune": "start", "unealta": "cerc", "tab": "layere", "panou": "proprietati"}},
            {"text": "Save it.", "cond": {"salvat": true}}]})");
        scrie_fixtura(kit.filePath("gol/exemplu.json"),
                      R"({"id": "gol", "titlu": "Nothing to do", "pasi": []})");
        scrie_fixtura(kit.filePath("rapid/exemplu.json"), R"({"id": "rapid", "titlu": "Quick",
            "pasi": [{"text": "a", "cond": {"forme": {}}}, {"text": "b"},
                     {"text": "c", "cond": [{"forme": {}}, {"forme": {"min": 1}}]},
                     {"text": "d", "cond": "malformed"}]})");
    }
    void TearDown() override {
        exemple::dosar_kit_fortat.clear();
        TestFereastra::TearDown();
    }
    ghid::Ghid& g() { return *f->ghid; }
    // The window, with the card's poll and pause short.
    void porneste() {
        fa();
        g().verificare_ms = 40;
        g().trecere_ms = 250;
    }
    void clic_card(const QString& id) {
        act("exemple")->trigger();
        QListWidget* l = f->start->ex;
        for (int i = 0; i < l->count(); ++i)
            if (l->item(i)->data(Qt::UserRole).toString() == id) {
                const QRect r = l->visualItemRect(l->item(i));
                QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, r.center());
                return;
            }
        ADD_FAILURE() << id.toStdString();
    }
    // The card's bottom-left corner sits 16 px in from the canvas's.
    void in_colt() {
        EXPECT_EQ(g().x(), ghid::MARGINE);
        EXPECT_EQ(g().geometry().bottom() + 1, f->plansa->height() - ghid::MARGINE);
    }
    // Lets the card's pause run out before the test looks again.
    void dupa_pauza() {
        bool gata = false;
        QTimer::singleShot(g().trecere_ms + 100, &g(), [&] { gata = true; });
        ASTEAPTA(gata);
    }
    void poza(const char* nume) { g().grab().save(captura(QString::fromLatin1(nume))); }
};

TEST_F(TestGhid, UnExempluPasCuPasCaUnUtilizator) {
    porneste();
    clic_card("raft");
    ASSERT_TRUE(g().isVisible());
    EXPECT_TRUE(g().activ());
    EXPECT_EQ(g().titlu->text(), "A shelf");
    EXPECT_EQ(g().eticheta->text(), "Guided example");
    EXPECT_EQ(g().cat->text(), "Step 1 of 3");
    EXPECT_EQ(g().text->text(), "Draw a <b>rectangle</b>.");
    EXPECT_EQ(g().bara->maximum(), 3);
    EXPECT_EQ(g().bara->value(), 0);
    EXPECT_EQ(g().width(), ghid::LATIME);
    EXPECT_TRUE(g().b_indiciu->isVisible());
    EXPECT_TRUE(g().b_arata->isVisible());
    EXPECT_FALSE(g().b_inapoi->isVisible());
    EXPECT_FALSE(g().b_alte->isVisible());
    EXPECT_EQ(g().b_inainte->text(), "Skip");
    EXPECT_EQ(g().b_inainte->objectName(), "");
    EXPECT_EQ(g().b_inainte->toolTip(), "Go to the next step without doing this one");
    in_colt();
    poza("ghid_pas1.png");

    // The hint grows the card upward; its bottom stays.
    const int inalt = g().height();
    QTest::mouseClick(g().b_indiciu, Qt::LeftButton);
    EXPECT_TRUE(g().indiciu->isVisible());
    EXPECT_EQ(g().indiciu->text(), "Press F6, then drag.");
    EXPECT_GT(g().height(), inalt);
    in_colt();
    poza("ghid_indiciu.png");
    QTest::mouseClick(g().b_indiciu, Qt::LeftButton);
    EXPECT_FALSE(g().indiciu->isVisible());
    EXPECT_EQ(g().height(), inalt);

    // Show me picks the tool; the user draws the rectangle.
    QTest::mouseClick(g().b_arata, Qt::LeftButton);
    EXPECT_EQ(f->plansa->unealta, "dreptunghi");
    trage_mouse(f->plansa, QPointF(500, 300), QPointF(700, 420));
    ASSERT_EQ(ed().doc->forme.size(), 1);
    ASTEAPTA(g().facut->isVisible());
    EXPECT_EQ(g().facut->text(), "\u2713  Done!");
    poza("ghid_facut.png");
    ASTEAPTA_EGAL(g().cat->text(), QString("Step 2 of 3"));
    EXPECT_FALSE(g().facut->isVisible());
    EXPECT_EQ(exemple::progres(dupa_id("raft")), std::make_pair(1, false));

    // A step the user confirms: the blue main button, no tooltip.
    EXPECT_EQ(g().b_inainte->text(), "I did it");
    EXPECT_EQ(g().b_inainte->objectName(), "principal");
    EXPECT_EQ(g().b_inainte->toolTip(), "");
    EXPECT_FALSE(g().b_indiciu->isVisible());
    EXPECT_TRUE(g().b_inapoi->isVisible());
    poza("ghid_manual.png");
    // Show me with all four keys: page, dock, tool now, the action after the click.
    f->docuri.valoare("obiecte")->raise();
    f->docuri.valoare("panouri")->hide();
    QTest::mouseClick(g().b_arata, Qt::LeftButton);
    EXPECT_TRUE(f->docuri.valoare("panouri")->isVisible());
    EXPECT_EQ(f->panouri->curent(), "proprietati");
    EXPECT_FALSE(f->docuri.valoare("layere")->widget()->visibleRegion().isEmpty());
    EXPECT_EQ(f->plansa->unealta, "cerc");
    EXPECT_FALSE(f->start->isVisible());
    ASTEAPTA(f->start->isVisible());
    QTest::keyClick(f->start, Qt::Key_Escape);
    EXPECT_TRUE(g().activ());

    QTest::mouseClick(g().b_inainte, Qt::LeftButton);
    EXPECT_EQ(g().cat->text(), "Step 3 of 3");
    de_salvat = acasa.filePath("raft.quilv");
    act("salveaza")->trigger();
    ASTEAPTA_EGAL(g().cat->text(), QString("Finished"));
    EXPECT_TRUE(g().text->text().startsWith("<b>Well done, you finished this example!</b><br>"));
    EXPECT_TRUE(g().b_alte->isVisible());
    EXPECT_TRUE(g().b_inapoi->isVisible());
    EXPECT_FALSE(g().b_inainte->isVisible());
    EXPECT_FALSE(g().b_arata->isVisible());
    EXPECT_EQ(g().bara->value(), 3);
    EXPECT_EQ(exemple::progres(dupa_id("raft")), std::make_pair(3, true));
    poza("ghid_gata.png");

    // Back to the last step, still done: it moves on again by itself.
    QTest::mouseClick(g().b_inapoi, Qt::LeftButton);
    EXPECT_EQ(g().cat->text(), "Step 3 of 3");
    ASTEAPTA(g().facut->isVisible());
    ASTEAPTA_EGAL(g().cat->text(), QString("Finished"));
    EXPECT_EQ(exemple::progres(dupa_id("raft")), std::make_pair(3, true));

    // Other examples: the guide forgets the example, the start screen shows.
    QTest::mouseClick(g().b_alte, Qt::LeftButton);
    EXPECT_FALSE(g().isVisible());
    EXPECT_FALSE(g().activ());
    EXPECT_FALSE(g().ceas.isActive());
    EXPECT_TRUE(f->start->isVisible());
    f->start->grab().save(captura("ecran_start_exemple.png"));
}

TEST_F(TestGhid, MutareaInAsteptareNuFaceNimicDupaCeUtilizatorulAAles) {
    porneste();
    clic_card("rapid");
    ed().adauga_forma(dreptunghi("A", 0, 0, 100, 50));
    // Met at once; Skip during the pause: the pending move does nothing.
    ASTEAPTA(g().facut->isVisible());
    QTest::mouseClick(g().b_inainte, Qt::LeftButton);
    EXPECT_EQ(g().pas, 1);
    EXPECT_FALSE(g().facut->isVisible());
    dupa_pauza();
    EXPECT_EQ(g().pas, 1);
    // A list condition, met; "‹" during the pause.
    QTest::mouseClick(g().b_inainte, Qt::LeftButton);
    EXPECT_EQ(g().pas, 2);
    ASTEAPTA(g().facut->isVisible());
    QTest::mouseClick(g().b_inapoi, Qt::LeftButton);
    EXPECT_EQ(g().pas, 1);
    dupa_pauza();
    EXPECT_EQ(g().pas, 1);
    // A malformed condition is never met; the poll goes on and Skip still works.
    g()._du(3);
    dupa_pauza();
    EXPECT_EQ(g().pas, 3);
    EXPECT_FALSE(g().facut->isVisible());
    EXPECT_TRUE(g().ceas.isActive());
    // Below 0 shows the first step, beyond the end the finished state.
    g()._du(-5);
    EXPECT_EQ(g().pas, 0);
    ASTEAPTA(g().facut->isVisible());
    // × during the pause: the card closes, the drawing stays, nothing moves.
    QTest::mouseClick(g().b_inchide, Qt::LeftButton);
    EXPECT_FALSE(g().isVisible());
    EXPECT_FALSE(g().activ());
    dupa_pauza();
    EXPECT_EQ(g().pas, 0);
    EXPECT_FALSE(g().isVisible());
    EXPECT_EQ(ed().doc->forme.size(), 1);
    g()._du(99);
    EXPECT_EQ(g().pas, 0);
}

TEST_F(TestGhid, FaraPasiSeDeschideTerminatIarOAltaPornireIlInlocuieste) {
    porneste();
    clic_card("raft");
    QTest::mouseClick(g().b_inainte, Qt::LeftButton);
    EXPECT_EQ(g().pas, 1);
    // Another example while one runs starts at its own first step.
    clic_card("gol");
    EXPECT_EQ(g().titlu->text(), "Nothing to do");
    EXPECT_EQ(g().cat->text(), "Finished");
    EXPECT_EQ(g().pas, 0);
    EXPECT_FALSE(g().b_inapoi->isVisible());
    EXPECT_TRUE(g().b_alte->isVisible());
    EXPECT_EQ(g().bara->maximum(), 0);
    EXPECT_EQ(exemple::progres(dupa_id("gol")), std::make_pair(0, true));
    // Show me in the finished state does nothing.
    const QString unealta = f->plansa->unealta;
    g()._arata();
    EXPECT_EQ(f->plansa->unealta, unealta);
}

// The finished card belongs to the example's drawing: File > New closes it,
// and so does opening another drawing while a step waits.
TEST_F(TestGhid, DesenNouSauDeschisInchideCartela) {
    porneste();
    clic_card("gol");
    ASSERT_TRUE(g().isVisible());
    ASSERT_EQ(g().cat->text(), "Finished");
    raspuns = QMessageBox::Discard;
    act("nou")->trigger();
    EXPECT_FALSE(g().isVisible());
    EXPECT_FALSE(g().activ());
    f->grab().save(captura("ghid_dupa_nou.png"));

    clic_card("raft");
    ASSERT_TRUE(g().isVisible());
    ed().adauga_forma(dreptunghi("D1", 0, 0, 100, 50));
    de_salvat = acasa.filePath("raft.quilv");
    act("salveaza")->trigger();
    de_deschis = acasa.filePath("raft.quilv");
    act("deschide")->trigger();
    EXPECT_FALSE(g().isVisible());
}

TEST_F(TestGhid, CartelaUrmeazaMarimeaPlanseiDoarCandSeVede) {
    porneste();
    clic_card("raft");
    f->resize(1200, 760);
    QCoreApplication::processEvents();
    in_colt();
    const QPoint loc = g().pos();
    g().inchide();
    f->resize(1500, 900);
    QCoreApplication::processEvents();
    EXPECT_EQ(g().pos(), loc);
    // The next start places it before it shows.
    clic_card("raft");
    in_colt();
}
