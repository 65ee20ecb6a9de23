// Window services and the frame's wiring: the status bar, the question
// before a drawing is left, the language change, the start screen, guided
// examples, the cursor hints and About.

#include "ajutor.h"
#include "ajutor/logo.h"
#include "start/ecran_start.h"
#include "start/exemple.h"
#include "start/ghid.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>

using namespace ajutor;

namespace {

QAction* din_meniu(QMenu* m, const QString& text) {
    for (QAction* a : m->actions())
        if (a->text() == text) return a;
    return nullptr;
}

void scrie(const QString& cale, const QByteArray& date) {
    QDir().mkpath(QFileInfo(cale).absolutePath());
    QFile f(cale);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(date);
}

} // namespace

class TestServicii : public TestFereastra {
protected:
    QTemporaryDir kit;
    void SetUp() override {
        TestFereastra::SetUp();
        exemple::dosar_kit_fortat = kit.path();
    }
    void TearDown() override {
        exemple::dosar_kit_fortat.clear();
        TestFereastra::TearDown();
    }
    void modifica() { ed().adauga_forma(dreptunghi("A", 0, 0, 100, 50)); }
    // An example with a start drawing and two extra files, one of them
    // outside its folder.
    void exemplu_usa() {
        const QString d = kit.filePath("usa");
        scrie(d + "/exemplu.json",
              R"({"id": "usa", "titlu": {"en": "A door", "ro": "O usa"}, "pasi": [{"text": "x"}],
                  "fisiere": ["piese.csv", "../afara.csv", "lipsa.csv"]})");
        scrie(d + "/piese.csv", "nume;l;w\n");
        scrie(kit.filePath("afara.csv"), "x");
        editor::Editor e;
        e.adauga_forma(dreptunghi("U", 0, 0, 800, 2000));
        e.salveaza(d + "/start.quilv");
    }
};

TEST_F(TestServicii, BaraDeStareSiTitlul) {
    fa();
    EXPECT_EQ(f->windowTitle(), "Quilvane - new drawing");
    Q_EMIT f->plansa->cursor_mutat(12.34, -3.06);
    EXPECT_EQ(f->coord->text(), "X 12.3   Y -3.1");
    Q_EMIT ed().mesaj("Hello.");
    EXPECT_EQ(stare(), "Hello.");
    modifica();
    EXPECT_EQ(f->windowTitle(), "Quilvane - new drawing *");
    ed().adauga_forma(dreptunghi("B", 0, 0, 10, 10));
    ed().selecteaza({"A", "B"});
    EXPECT_EQ(f->n_ales->text(), "2 selected");
    ed().grupeaza();
    ed().selecteaza({});
    EXPECT_EQ(f->n_ales->text(), "");
    ed().selecteaza({"A", "B"});
    EXPECT_EQ(f->n_ales->text(), "1 selected (2 shapes)");
}

TEST_F(TestServicii, InchidereaUnuiDesenModificatIntreabaIntai) {
    fa();
    // Nothing to lose: no question.
    EXPECT_TRUE(f->close());
    EXPECT_TRUE(intrebari.empty());
    fa();
    modifica();
    raspuns = QMessageBox::Cancel;
    EXPECT_FALSE(f->close());
    ASSERT_EQ(intrebari.size(), 1u);
    EXPECT_EQ(intrebari[0].titlu, "Quilvane");
    EXPECT_EQ(intrebari[0].text, "Save the drawing first?");
    EXPECT_TRUE(f->isVisible());
    // Save whose dialog is cancelled keeps the window.
    raspuns = QMessageBox::Save;
    EXPECT_FALSE(f->close());
    EXPECT_EQ(dialoguri_salvare, 1);
    de_salvat = acasa.filePath("usa.QUILV");
    EXPECT_TRUE(f->close());
    EXPECT_TRUE(QFileInfo::exists(acasa.filePath("usa.QUILV")));
    EXPECT_FALSE(ed().modificat);
    fa();
    modifica();
    raspuns = QMessageBox::Discard;
    EXPECT_TRUE(f->close());
}

TEST_F(TestServicii, OSalvareCareNuReusesteSpuneDeCe) {
    fa();
    modifica();
    de_salvat = acasa.filePath("lipsa/sub/usa.quilv");
    EXPECT_FALSE(f->salveaza());
    ASSERT_EQ(critice.size(), 1u);
    // A drawing without a path is saved through Save As.
    EXPECT_EQ(critice[0].titlu, "Save As");
    EXPECT_TRUE(critice[0].text.startsWith("The file could not be written: "));
    EXPECT_EQ(ed().cale, std::nullopt);
    EXPECT_TRUE(ed().modificat);
}

TEST_F(TestServicii, SchimbareaLimbii) {
    fa();
    QMenu* limba = nullptr;
    for (QAction* m : f->menuBar()->actions())
        if (m->text() == "La&nguage") limba = m->menu();
    ASSERT_NE(limba, nullptr);
    // The running language: no question, nothing stored.
    din_meniu(limba, "English")->trigger();
    EXPECT_TRUE(intrebari.empty());
    EXPECT_FALSE(setari_program().contains("limba"));

    raspuns = QMessageBox::No;
    din_meniu(limba, "Deutsch")->trigger();
    ASSERT_EQ(intrebari.size(), 1u);
    EXPECT_EQ(intrebari[0].text, "The language changes after Quilvane restarts. Restart now?");
    EXPECT_EQ(setari_program().value("limba").toString(), "de");
    EXPECT_TRUE(lansari.empty());
    EXPECT_TRUE(f->isVisible());

    // Yes, but the close question is cancelled: no restart.
    modifica();
    intrebari.clear();
    std::vector<QMessageBox::StandardButton> raspunsuri = {QMessageBox::Yes, QMessageBox::Cancel};
    f->dialoguri.intrebare = [&](QWidget*, const QString&, const QString& t,
                                 QMessageBox::StandardButtons, QMessageBox::StandardButton) {
        intrebari.push_back({"", t});
        auto r = raspunsuri.front();
        raspunsuri.erase(raspunsuri.begin());
        return r;
    };
    din_meniu(limba, "Polski")->trigger();
    EXPECT_EQ(intrebari.size(), 2u);
    EXPECT_TRUE(lansari.empty());
    EXPECT_EQ(setari_program().value("limba").toString(), "pl");

    // A saved drawing restarts the program's own file with its path.
    f->dialoguri.intrebare = [](QWidget*, const QString&, const QString&,
                                QMessageBox::StandardButtons,
                                QMessageBox::StandardButton) { return QMessageBox::Yes; };
    ed().salveaza(acasa.filePath("usa.quilv"));
    din_meniu(limba, "Français")->trigger();
    ASSERT_EQ(lansari.size(), 1u);
    EXPECT_EQ(lansari[0].first, QCoreApplication::applicationFilePath());
    EXPECT_EQ(lansari[0].second, QStringList({acasa.filePath("usa.quilv")}));
    EXPECT_FALSE(f->isVisible());

    // A drawing never saved restarts with no argument.
    fa();
    f->dialoguri.intrebare = [](QWidget*, const QString&, const QString&,
                                QMessageBox::StandardButtons,
                                QMessageBox::StandardButton) { return QMessageBox::Yes; };
    f->schimba_limba("it");
    ASSERT_EQ(lansari.size(), 2u);
    EXPECT_TRUE(lansari[1].second.isEmpty());
}

TEST_F(TestServicii, EcranulDeStart) {
    fa();
    EXPECT_FALSE(f->start->isVisible());
    act("start")->trigger();
    ASSERT_TRUE(f->start->isVisible());
    EXPECT_EQ(f->start->geometry(), f->plansa->rect());
    // Its buttons reach the window's commands.
    for (auto* b : f->start->findChildren<QPushButton*>())
        if (b->text().contains("New drawing")) QTest::mouseClick(b, Qt::LeftButton);
    EXPECT_FALSE(f->start->isVisible());
    EXPECT_EQ(f->windowTitle(), "Quilvane - new drawing");
    act("start")->trigger();
    ASSERT_TRUE(f->start->isVisible());
    // The start-up box writes at once.
    f->start->la_pornire->click();
    EXPECT_EQ(setari_program().value("start/arata").toString(), "false");
    EXPECT_FALSE(ecran_start::arata_la_pornire());
    f->start->la_pornire->click();
    EXPECT_EQ(setari_program().value("start/arata").toString(), "true");
    // Esc hides it; it follows the canvas's size while hidden.
    QTest::keyClick(f->start, Qt::Key_Escape);
    EXPECT_FALSE(f->start->isVisible());
    f->resize(1300, 800);
    QCoreApplication::processEvents();
    EXPECT_EQ(f->start->geometry(), f->plansa->rect());

    // A change that leaves the drawing modified hides it; one that does not, not.
    act("exemple")->trigger();
    ASSERT_TRUE(f->start->isVisible());
    ed().recalculeaza();
    EXPECT_TRUE(f->start->isVisible());
    modifica();
    EXPECT_FALSE(f->start->isVisible());
}

TEST_F(TestServicii, UnExempluGhidatPorneste) {
    exemplu_usa();
    fa();
    ASSERT_EQ(exemple::lista().size(), 1u);
    f->arata_start();
    ASSERT_EQ(f->start->ex->count(), 1);
    // Unknown ids change nothing.
    f->porneste_exemplu("nu_exista");
    EXPECT_TRUE(f->start->isVisible());
    f->plansa->seteaza_unealta("cerc");

    // A click on its card opens the start drawing as a new one, without its path.
    const QRect r = f->start->ex->visualItemRect(f->start->ex->item(0));
    QTest::mouseClick(f->start->ex->viewport(), Qt::LeftButton, {}, r.center());
    EXPECT_FALSE(f->start->isVisible());
    EXPECT_EQ(ed().doc->forme.size(), 1);
    EXPECT_EQ(ed().cale, std::nullopt);
    EXPECT_FALSE(ed().modificat);
    EXPECT_EQ(f->windowTitle(), "Quilvane - new drawing");
    EXPECT_EQ(f->plansa->unealta, "selectie");
    EXPECT_TRUE(f->ghid->isVisible());
    EXPECT_EQ(f->ghid->titlu->text(), "A door");

    // Its files went to the working folder, the one outside stayed out.
    const QString lucru = acasa.filePath("Documents/Quilvane/Exemple/usa");
    EXPECT_TRUE(QFileInfo::exists(lucru + "/piese.csv"));
    EXPECT_FALSE(QFileInfo::exists(acasa.filePath("Documents/Quilvane/Exemple/afara.csv")));
    EXPECT_EQ(setari_program().value("lista_piese/dosar").toString(), lucru);
    EXPECT_EQ(setari_program().value("variante/folder").toString(), lucru);

    // Unsaved changes and Cancel: all stays.
    modifica();
    raspuns = QMessageBox::Cancel;
    f->porneste_exemplu("usa");
    EXPECT_EQ(ed().doc->forme.size(), 2);
    EXPECT_EQ(intrebari.size(), 1u);
}

TEST_F(TestServicii, UnExempluCareNuSePoatePregatiSpuneDeCe) {
    exemplu_usa();
    // A file where the working folder should be.
    scrie(acasa.filePath("Documents/Quilvane/Exemple/usa"), "x");
    fa();
    f->porneste_exemplu("usa");
    ASSERT_EQ(critice.size(), 1u);
    EXPECT_EQ(critice[0].titlu, "Guided Examples");
    EXPECT_TRUE(critice[0].text.startsWith("The example cannot be opened:\n"));
    EXPECT_FALSE(f->ghid->isVisible());
    EXPECT_FALSE(f->start->isVisible());
    // The start drawing stays open, without a path.
    EXPECT_EQ(ed().doc->forme.size(), 1);
    EXPECT_FALSE(setari_program().contains("lista_piese/dosar"));
}

TEST_F(TestServicii, IndiciileLaCursorSiDespre) {
    fa();
    QAction* indicii = din_meniu(f->meniu_vedere, "Hints at Cursor");
    ASSERT_TRUE(indicii && indicii->isChecked());
    indicii->trigger();
    EXPECT_FALSE(f->plansa->arata_indicii);
    EXPECT_EQ(setari_program().value("indicii").toString(), "false");
    fa();
    EXPECT_FALSE(din_meniu(f->meniu_vedere, "Hints at Cursor")->isChecked());

    act("despre")->trigger();
    ASSERT_NE(f->_ecran, nullptr);
    QPointer<logo::Ecran> primul = f->_ecran.get();
    EXPECT_TRUE(primul->isVisible());
    EXPECT_EQ(primul->size(), QSize(780, 430));
    act("despre")->trigger();
    EXPECT_TRUE(primul.isNull());
    QTest::mouseClick(f->_ecran.get(), Qt::LeftButton);
    EXPECT_FALSE(f->_ecran->isVisible());

    // The command search is made once and kept.
    act("cauta")->trigger();
    auto* c = f->_cautare;
    ASSERT_NE(c, nullptr);
    act("cauta")->trigger();
    EXPECT_EQ(f->_cautare, c);
}
