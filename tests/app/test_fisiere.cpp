// The drawing file commands in the real window: the question before a
// drawing is left, under every command that leaves one; Open, Save, Save As
// and the Recent Drawings submenu, and their failures.

#include "ajutor.h"
#include "limbi/limbi.h"
#include "start/ecran_start.h"
#include "start/recente.h"

#include <QDir>
#include <QFile>
#include <QMenu>

using namespace ajutor;

namespace {

QString citeste(const QString& cale) {
    QFile f(cale);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

void scrie(const QString& cale, const QByteArray& date) {
    QDir().mkpath(QFileInfo(cale).absolutePath());
    QFile f(cale);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(date);
}

} // namespace

class TestFisiere : public TestFereastra {
protected:
    // A saved drawing with one shape of the given name.
    QString desen(const QString& nume_fisier, const QString& forma) {
        editor::Editor e;
        e.adauga_forma(dreptunghi(forma, 0, 0, 300, 100));
        const QString c = acasa.filePath(nume_fisier);
        QDir().mkpath(QFileInfo(c).absolutePath());
        e.salveaza(c);
        return c;
    }
    // The menu as the user opens it.
    QList<QAction*> meniu_recente() {
        Q_EMIT f->meniu_recente->aboutToShow();
        return f->meniu_recente->actions();
    }
};

// Every answer to the question under every command that leaves a drawing.
TEST_F(TestFisiere, IntrebareaInainteDeAPierdeDesenul) {
    const QString alt = desen("alt.quilv", "Z");
    // A target whose folder is a regular file: no write succeeds, root or not.
    scrie(acasa.filePath("fisier"), "x");
    const QString stricat = acasa.filePath("fisier/plan.quilv");

    const struct {
        const char* fel;
        QMessageBox::StandardButton raspuns;
        const char* cale;    // the drawing's own path, or none
        const char* salvare; // the Save As answer
        bool merge;          // the command goes on
        bool critic;         // a failed write is shown
    } cazuri[] = {
        {"Save, drawing with a path", QMessageBox::Save, "plan.quilv", "", true, false},
        {"Save, Save As cancelled", QMessageBox::Save, nullptr, "", false, false},
        {"Save, Save As to a name", QMessageBox::Save, nullptr, "nou", true, false},
        {"Save that fails", QMessageBox::Save, "fisier/plan.quilv", "", false, true},
        {"Save As that fails", QMessageBox::Save, nullptr, "fisier/plan", false, true},
        {"Discard", QMessageBox::Discard, nullptr, "", true, false},
        {"Cancel", QMessageBox::Cancel, "plan.quilv", "", false, false},
    };
    const char* comenzi[] = {"New", "Open", "Recent", "Close", "Language"};

    for (const auto& r : cazuri)
        for (const char* comanda : comenzi) {
            const std::string caz = std::string(r.fel) + " / " + comanda;
            intrebari.clear();
            critice.clear();
            lansari.clear();
            fa();
            raspuns = r.raspuns;
            de_salvat = *r.salvare ? acasa.filePath(r.salvare) : QString();
            de_deschis = alt;
            if (r.cale) ed().cale = acasa.filePath(r.cale);
            ed().adauga_forma(dreptunghi("A", 0, 0, 100, 50));
            ed().adauga_variabila();
            const std::optional<QString> cale = ed().cale;
            const qsizetype pasi = ed()._undo.size();

            const QString c = comanda;
            if (c == "New")
                act("nou")->trigger();
            else if (c == "Open")
                act("deschide")->trigger();
            else if (c == "Recent")
                f->_deschide_recent(alt);
            else if (c == "Close")
                f->close();
            else {
                // Yes to the restart, then the question of the close.
                raspunsuri_rand = {QMessageBox::Yes};
                f->schimba_limba(limbi::curenta() == "de" ? "fr" : "de");
                ASSERT_FALSE(intrebari.empty()) << caz;
                intrebari.erase(intrebari.begin());
            }

            ASSERT_EQ(intrebari.size(), 1u) << caz;
            EXPECT_EQ(intrebari[0].text, "Save the drawing first?") << caz;
            EXPECT_EQ(critice.size(), r.critic ? 1u : 0u) << caz;
            if (r.critic) {
                EXPECT_TRUE(critice[0].text.startsWith("The file could not be written: ")) << caz;
            }
            if (!r.merge) {
                // Nothing lost: shapes, variables, path, flag and history.
                EXPECT_EQ(forme(ed()), QStringList({"A"})) << caz;
                EXPECT_EQ(ed().doc->variabile.size(), 1) << caz;
                EXPECT_EQ(ed().cale, cale) << caz;
                EXPECT_TRUE(ed().modificat) << caz;
                EXPECT_EQ(ed()._undo.size(), pasi) << caz;
                EXPECT_TRUE(f->isVisible()) << caz;
                EXPECT_TRUE(f->windowTitle().endsWith(" *")) << caz;
                EXPECT_FALSE(QFileInfo::exists(stricat)) << caz;
                EXPECT_TRUE(lansari.empty()) << caz;
                continue;
            }
            QStringList argumente;
            if (r.raspuns == QMessageBox::Save) {
                const QString scris = r.cale ? acasa.filePath(r.cale) : de_salvat + ".quilv";
                EXPECT_TRUE(citeste(scris).contains("\"A\"")) << caz;
                QFile::remove(scris);
                argumente << scris;
            }
            if (c == "Language") {
                // The restart opens the drawing under the name it was just saved as.
                ASSERT_EQ(lansari.size(), 1u) << caz;
                EXPECT_EQ(lansari[0].second, argumente) << caz;
            }
            if (c == "New") {
                EXPECT_TRUE(forme(ed()).isEmpty()) << caz;
            } else if (c == "Close" || c == "Language") {
                EXPECT_FALSE(f->isVisible()) << caz;
            } else {
                EXPECT_EQ(forme(ed()), QStringList({"Z"})) << caz;
            }
            if (c != "Close" && c != "Language") {
                EXPECT_FALSE(ed().modificat) << caz;
            }
        }
}

TEST_F(TestFisiere, NouFaraIntrebareCandNuEsteNimicDePierdut) {
    fa();
    f->arata_start();
    // No change: no question.
    act("nou")->trigger();
    EXPECT_TRUE(intrebari.empty());
    EXPECT_FALSE(f->start->isVisible());
    EXPECT_EQ(f->windowTitle(), "Quilvane - new drawing");
    // The mark alone decides, also when the shapes are all gone again.
    ed().adauga_forma(dreptunghi("A", 0, 0, 100, 50));
    ed().sterge({"A"});
    ASSERT_TRUE(ed().modificat);
    raspuns = QMessageBox::Discard;
    act("nou")->trigger();
    EXPECT_EQ(intrebari.size(), 1U);
    EXPECT_EQ(f->windowTitle(), "Quilvane - new drawing");
    EXPECT_TRUE(ed()._undo.isEmpty());
    // The start screen goes even when the question is cancelled.
    ed().adauga_forma(dreptunghi("A", 0, 0, 100, 50));
    f->arata_start();
    raspuns = QMessageBox::Cancel;
    act("nou")->trigger();
    EXPECT_FALSE(f->start->isVisible());
    EXPECT_EQ(forme(ed()), QStringList({"A"}));
}

TEST_F(TestFisiere, DeschidereaDinDialog) {
    const QString b = desen("a/b.quilv", "B");
    fa();
    const double z = f->plansa->z;
    // Discard, then a cancelled dialog: the drawing stays, still modified.
    ed().adauga_forma(dreptunghi("A", 0, 0, 10, 10));
    raspuns = QMessageBox::Discard;
    act("deschide")->trigger();
    ASSERT_EQ(dialoguri_deschidere.size(), 1u);
    EXPECT_EQ(dialoguri_deschidere[0].titlu, "Open");
    EXPECT_EQ(dialoguri_deschidere[0].start, QDir::homePath());
    EXPECT_EQ(dialoguri_deschidere[0].filtru,
              "Drawings (*.quilv *.dxf *.pdf *.svg *.eps);;Quilvane (*.quilv);;DXF (*.dxf);;PDF "
              "/ SVG / EPS written by Quilvane (*.pdf *.svg *.eps)");
    EXPECT_EQ(forme(ed()), QStringList({"A"}));
    EXPECT_TRUE(ed().modificat);

    de_deschis = b;
    f->arata_start();
    act("deschide")->trigger();
    EXPECT_EQ(forme(ed()), QStringList({"B"}));
    EXPECT_EQ(ed().cale, b);
    EXPECT_EQ(f->windowTitle(), "Quilvane - b.quilv");
    EXPECT_FALSE(f->start->isVisible());
    // Once open, the status line no longer says it is opening.
    EXPECT_EQ(stare(), "");
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(setari_program().value("folder").toString(), acasa.filePath("a"));
    EXPECT_EQ(recente::lista(), QStringList({b}));
    EXPECT_NE(f->plansa->z, z);
    // The next dialog starts in that folder.
    act("deschide")->trigger();
    EXPECT_EQ(dialoguri_deschidere.back().start, acasa.filePath("a"));
}

TEST_F(TestFisiere, ODeschidereEsuataNuSchimbaNimic) {
    const QString b = desen("b.quilv", "B");
    const QString rau = acasa.filePath("rau/stricat.quilv");
    scrie(rau, "{ not json");
    scrie(acasa.filePath("rau/plan.dxf"), "0\nEOF\n");
    scrie(acasa.filePath("rau/plan.svg"), "<svg/>");
    fa();
    f->deschide(b);
    ed().adauga_forma(dreptunghi("A", 0, 0, 10, 10));
    const double z = f->plansa->z, tx = f->plansa->tx;
    for (const char* nume : {"stricat.quilv", "plan.dxf", "plan.svg", "lipsa.quilv"}) {
        critice.clear();
        const QString c = acasa.filePath(QStringLiteral("rau/") + nume);
        f->deschide(c);
        ASSERT_EQ(critice.size(), 1u) << nume;
        EXPECT_EQ(critice[0].titlu, "Open");
        const QStringList randuri = critice[0].text.split('\n');
        ASSERT_GE(randuri.size(), 2) << nume;
        EXPECT_EQ(randuri[0], "Cannot open " + c + ":");
        EXPECT_FALSE(randuri[1].isEmpty()) << nume;
        EXPECT_EQ(forme(ed()), QStringList({"B", "A"})) << nume;
        EXPECT_EQ(ed().cale, b);
        EXPECT_TRUE(ed().modificat);
        EXPECT_EQ(stare(), "");
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        EXPECT_EQ(setari_program().value("folder").toString(), acasa.path());
        EXPECT_EQ(recente::lista(), QStringList({b}));
        EXPECT_EQ(f->plansa->z, z);
        EXPECT_EQ(f->plansa->tx, tx);
    }
    EXPECT_TRUE(critice[0].text.endsWith("No such file or directory"))
        << critice[0].text.toStdString();
}

// A JSON file of another kind under the drawing's extension is refused as a
// damaged drawing is: the open drawing stays, with its title, and Ctrl+S
// writes that drawing to its own file, never over the refused one.
TEST_F(TestFisiere, AFileThatIsNoDrawingIsRefusedAndNeverWrittenOver) {
    const QString b = desen("b.quilv", "B");
    const QByteArray post = R"({"format": "qvpost", "versiune": 1, "nume": "ISO"})";
    const QString salut = acasa.filePath("salut.quilv"), iso = acasa.filePath("iso.quilv");
    scrie(salut, R"({"hello": "world"})");
    scrie(iso, post);
    fa();
    f->deschide(b);
    ed().adauga_forma(dreptunghi("A", 0, 0, 10, 10));
    for (const QString& c : {salut, iso}) {
        critice.clear();
        de_deschis = c;
        raspuns = QMessageBox::Discard;
        focus_plansa();
        QTest::keyClick(f->plansa, Qt::Key_O, Qt::ControlModifier);
        ASSERT_EQ(critice.size(), 1u) << c.toStdString();
        EXPECT_EQ(critice[0].text, "Cannot open " + c +
                                       ":\nThe file is not a drawing: it holds none of a "
                                       "drawing's sections (forme, layere, variabile...).");
        EXPECT_EQ(ed().cale, b);
        EXPECT_EQ(forme(ed()), QStringList({"B", "A"}));
        EXPECT_EQ(f->windowTitle(), "Quilvane - b.quilv *");
    }
    focus_plansa();
    QTest::keyClick(f->plansa, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(f->windowTitle(), "Quilvane - b.quilv");
    EXPECT_TRUE(citeste(b).contains("\"A\""));
    EXPECT_EQ(citeste(salut), R"({"hello": "world"})");
    EXPECT_EQ(citeste(iso), QString::fromUtf8(post));
    EXPECT_EQ(recente::lista(), QStringList({b}));
}

// A drawing of a newer version opens, with a word that saving may drop what
// this version does not read; a drawing of this version opens without one.
TEST_F(TestFisiere, ADrawingOfANewerVersionOpensWithAWord) {
    const QString nou = acasa.filePath("nou.quilv");
    scrie(nou, R"({"format": "quilvane", "versiune": 999, "forme": [
 {"nume": "D1", "tip": "dreptunghi", "campuri": {"w": "100", "h": "50"}, "strat_nou": 1}],
 "sectiune_noua": {"a": 1}})");
    fa();
    de_deschis = nou;
    focus_plansa();
    QTest::keyClick(f->plansa, Qt::Key_O, Qt::ControlModifier);
    EXPECT_TRUE(critice.empty());
    EXPECT_EQ(forme(ed()), QStringList({"D1"}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !avertismente.empty(); }));
    ASSERT_EQ(avertismente.size(), 1u);
    EXPECT_EQ(avertismente[0].titlu, "Open");
    EXPECT_EQ(avertismente[0].text,
              "nou.quilv was saved by a newer version of Quilvane (file version 999; this version "
              "writes version 1). What this version does not know is not shown, and saving may "
              "drop it.");
    EXPECT_FALSE(ed().modificat);

    avertismente.clear();
    de_deschis = desen("acum.quilv", "B");
    focus_plansa();
    QTest::keyClick(f->plansa, Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(forme(ed()), QStringList({"B"}));
    QTest::qWait(200);
    EXPECT_TRUE(avertismente.empty());
}

// A newer version's file is never written over unasked: Ctrl+S, even with
// nothing changed, and Save As onto it, ask first and offer Save As; closing
// the box or Cancel leaves the file byte for byte. Once written over, the
// file is this version's and Save asks no more.
TEST_F(TestFisiere, ANewerVersionsFileIsNotWrittenOverUnasked) {
    const QString nou = acasa.filePath("nou.quilv");
    const QByteArray continut = R"({"format": "quilvane", "versiune": 999, "forme": [
 {"nume": "D1", "tip": "dreptunghi", "campuri": {"w": "100", "h": "50"}}],
 "sectiune_noua": {"a": 1}})";
    scrie(nou, continut);
    const QString text = QString::fromUtf8(continut);
    fa();
    de_deschis = nou;
    focus_plansa();
    QTest::keyClick(f->plansa, Qt::Key_O, Qt::ControlModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !avertismente.empty(); }));
    const auto salveaza = [&](std::vector<int> raspunsuri) {
        de_buton = std::move(raspunsuri);
        cutii_butoane.clear();
        focus_plansa();
        QTest::keyClick(f->plansa, Qt::Key_S, Qt::ControlModifier);
    };
    // Closed, then Cancel: nothing written.
    for (const int r : {-1, 2}) {
        salveaza({r});
        ASSERT_EQ(cutii_butoane.size(), 1u) << r;
        EXPECT_EQ(cutii_butoane[0].titlu, "Save");
        EXPECT_EQ(cutii_butoane[0].text,
                  "nou.quilv was saved by a newer version of Quilvane (file version 999). Saving "
                  "over it writes version 1 and loses what this version does not know: what it "
                  "did not show when it opened the file. Save a copy under another name to keep "
                  "the file as it is.");
        EXPECT_EQ(cutii_butoane[0].butoane, QStringList({"Save Over It", "Save As...", "Cancel"}));
        EXPECT_EQ(citeste(nou), text) << r;
        EXPECT_EQ(dialoguri_salvare, 0);
    }
    // Save As from the box: a copy of this version, the file left as it was,
    // and the copy saves without a word.
    de_salvat = acasa.filePath("copie.quilv");
    salveaza({1});
    EXPECT_EQ(dialoguri_salvare, 1);
    EXPECT_EQ(ed().cale, acasa.filePath("copie.quilv"));
    EXPECT_TRUE(citeste(acasa.filePath("copie.quilv")).contains("\"versiune\": 1"));
    EXPECT_EQ(citeste(nou), text);
    salveaza({});
    EXPECT_TRUE(cutii_butoane.empty());
    // Save As onto the newer file asks too.
    de_salvat = nou;
    cutii_butoane.clear();
    de_buton = {2};
    act("salveaza_ca")->trigger();
    EXPECT_EQ(cutii_butoane.size(), 1u);
    EXPECT_EQ(citeste(nou), text);
    // Written over when asked to: then it is this version's file.
    de_deschis = nou;
    focus_plansa();
    QTest::keyClick(f->plansa, Qt::Key_O, Qt::ControlModifier);
    salveaza({0});
    EXPECT_EQ(cutii_butoane.size(), 1u);
    EXPECT_TRUE(citeste(nou).contains("\"versiune\": 1"));
    EXPECT_EQ(stare(), "Saved: " + nou);
    salveaza({});
    EXPECT_TRUE(cutii_butoane.empty());
}

// A version that is no whole number was written by no version of ours: it
// opens with the newer version's word, quoting the version as the file
// writes it (not 1e+20 or inf), and Ctrl+S with nothing changed asks
// first, with Save As the button a reflexive Enter presses; closed, the file
// stays byte for byte, unknown keys and all.
TEST_F(TestFisiere, AVersionThatIsNoWholeNumberIsTakenForANewerOne) {
    fa();
    const struct {
        const char* scris;
        const char* aratat;
    } cazuri[] = {{"\"2.0-beta\"", "2.0-beta"},
                  {"1e400", "1e400"},
                  {"99999999999999999999", "99999999999999999999"},
                  {"-1E+400", "-1E+400"},
                  {"1.5", "1.5"}};
    for (const auto& c : cazuri) {
        SCOPED_TRACE(c.scris);
        const QString cale = acasa.filePath("beta.quilv");
        const QByteArray continut =
            QByteArray(R"({"format": "quilvane", "versiune": )") + c.scris + R"(, "forme": [
 {"nume": "D1", "tip": "dreptunghi", "campuri": {"w": "100", "h": "50"}}],
 "sectiune_noua": {"a": 1}})";
        scrie(cale, continut);
        avertismente.clear();
        de_deschis = cale;
        focus_plansa();
        QTest::keyClick(f->plansa, Qt::Key_O, Qt::ControlModifier);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !avertismente.empty(); }));
        EXPECT_EQ(avertismente[0].text,
                  QStringLiteral("beta.quilv was saved by a newer version of Quilvane (file "
                                 "version %1; this version writes version 1). What this version "
                                 "does not know is not shown, and saving may drop it.")
                      .arg(QString::fromUtf8(c.aratat)));
        EXPECT_FALSE(ed().modificat);
        cutii_butoane.clear();
        de_buton = {-1};
        focus_plansa();
        QTest::keyClick(f->plansa, Qt::Key_S, Qt::ControlModifier);
        ASSERT_EQ(cutii_butoane.size(), 1u);
        EXPECT_EQ(cutii_butoane[0].butoane, QStringList({"Save Over It", "Save As...", "Cancel"}));
        EXPECT_EQ(cutii_butoane[0].butoane[cutii_butoane[0].implicit], "Save As...");
        EXPECT_EQ(citeste(cale), QString::fromUtf8(continut));
        EXPECT_EQ(dialoguri_salvare, 0);
    }
}

TEST_F(TestFisiere, SalvareSiTitlu) {
    const QString b = desen("a/b.quilv", "B");
    fa();
    f->deschide(b);
    QDir().mkpath(acasa.filePath("alt"));
    setari_program().setValue("folder", acasa.filePath("alt"));
    EXPECT_EQ(f->_baza_export(), "b");
    ed().adauga_forma(dreptunghi("A", 0, 0, 10, 10));
    EXPECT_EQ(f->windowTitle(), "Quilvane - b.quilv *");
    // Undo back to the drawing as it is on disk: nothing left to save.
    act("anuleaza")->trigger();
    EXPECT_EQ(f->windowTitle(), "Quilvane - b.quilv");
    act("reface")->trigger();
    EXPECT_EQ(f->windowTitle(), "Quilvane - b.quilv *");
    act("salveaza")->trigger();
    EXPECT_EQ(dialoguri_salvare, 0);
    EXPECT_EQ(f->windowTitle(), "Quilvane - b.quilv");
    ed().adauga_forma(dreptunghi("E", 50, 0, 10, 10));
    act("anuleaza")->trigger();
    EXPECT_EQ(f->windowTitle(), "Quilvane - b.quilv");
    EXPECT_FALSE(ed().modificat);
    // Undo past the saved drawing changes it again.
    act("anuleaza")->trigger();
    EXPECT_EQ(f->windowTitle(), "Quilvane - b.quilv *");
    act("reface")->trigger();
    EXPECT_EQ(f->windowTitle(), "Quilvane - b.quilv");
    // A layer shown or hidden is saved too, though it is no undo step.
    ed().seteaza_layer_vizibil("CONTUR", false);
    ed().adauga_forma(dreptunghi("E", 50, 0, 10, 10));
    act("anuleaza")->trigger();
    EXPECT_TRUE(ed().modificat);
    ed().seteaza_layer_vizibil("CONTUR", true);
    EXPECT_EQ(forme(ed()), QStringList({"B", "A"}));
    raspuns = QMessageBox::Discard;
    EXPECT_EQ(stare(), "Saved: " + b);
    EXPECT_TRUE(citeste(b).contains("\"A\""));
    // Save leaves the last folder alone.
    EXPECT_EQ(setari_program().value("folder").toString(), acasa.filePath("alt"));
    EXPECT_EQ(recente::lista(), QStringList({b}));

    // A new drawing: Save is Save As in the last folder.
    act("nou")->trigger();
    EXPECT_EQ(f->_baza_export(), "drawing");
    ed().adauga_forma(dreptunghi("A", 0, 0, 10, 10));
    de_salvat = acasa.filePath("alt/c");
    act("salveaza")->trigger();
    EXPECT_EQ(start_salvare, acasa.filePath("alt"));
    EXPECT_EQ(ed().cale, acasa.filePath("alt/c.quilv"));
    EXPECT_EQ(recente::lista(), QStringList({acasa.filePath("alt/c.quilv"), b}));
}

// Opening does not wait for the recent drawing's thumbnail: it is painted
// once the canvas has shown the drawing, and shows the drawing's blue.
TEST_F(TestFisiere, TheThumbnailOfAnOpenedDrawingFollowsTheCanvasPaint) {
    const QString b = desen("b.quilv", "B");
    fa();
    const QString m = recente::_cale_miniatura(b);
    // Whether the thumbnail was there when the canvas first painted.
    struct Paza : QObject {
        QString m;
        std::optional<bool> exista;
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::Paint && !exista) exista = QFile::exists(m);
            return false;
        }
    } paza;
    paza.m = m;
    f->deschide(b);
    f->plansa->installEventFilter(&paza);
    EXPECT_EQ(recente::lista(), QStringList({b}));
    for (int i = 0; i < 100 && !QFile::exists(m); ++i)
        QTest::qWait(20);
    ASSERT_TRUE(paza.exista.has_value());
    EXPECT_FALSE(*paza.exista);
    const QImage img(m);
    ASSERT_FALSE(img.isNull());
    int albastre = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QColor c = img.pixelColor(x, y);
            albastre += c.blue() > c.red() + 60;
        }
    EXPECT_GE(albastre, 100);
}

TEST_F(TestFisiere, NumeleDinSalvareaCa) {
    scrie(acasa.filePath("existent.quilv"), "vechi");
    const struct {
        const char* tastat;
        const char* scris;
        std::vector<QMessageBox::StandardButton> raspunsuri; // to the replace question
        bool scrie;
    } nume[] = {
        {"plan", "plan.quilv", {}, true},
        {"plan.dxf", "plan.dxf.quilv", {}, true},
        {"plan.QUILV", "plan.QUILV", {}, true},
        // The dialog confirmed "existent", not the file that gains the suffix.
        {"existent", "existent.quilv", {QMessageBox::No}, false},
        {"existent", "existent.quilv", {QMessageBox::Yes}, true},
    };
    for (const auto& c : nume) {
        fa();
        ed().adauga_forma(dreptunghi("A", 0, 0, 10, 10));
        intrebari.clear();
        raspunsuri_rand = c.raspunsuri;
        de_salvat = acasa.filePath(c.tastat);
        const QString scris = acasa.filePath(c.scris);
        EXPECT_EQ(f->salveaza_ca(), c.scrie) << c.tastat;
        EXPECT_EQ(intrebari.size(), c.raspunsuri.size()) << c.tastat;
        if (!c.raspunsuri.empty()) {
            EXPECT_EQ(intrebari[0].text, scris + " already exists.\nReplace it?");
        }
        EXPECT_EQ(citeste(scris).contains("\"A\""), c.scrie) << c.tastat;
        EXPECT_EQ(ed().cale, c.scrie ? std::optional(scris) : std::nullopt) << c.tastat;
        EXPECT_EQ(ed().modificat, !c.scrie) << c.tastat;
        if (c.scrie) {
            EXPECT_EQ(stare(), "Saved: " + scris);
            EXPECT_EQ(f->windowTitle(), "Quilvane - " + QString(c.scris));
        } else {
            EXPECT_EQ(citeste(scris), "vechi");
        }
    }
    EXPECT_FALSE(QFileInfo::exists(acasa.filePath("plan.QUILV.quilv")));

    // The name offered: the drawing's own, with the drawing suffix.
    const QString b = desen("a/b.quilv", "B");
    const QString j = desen("a/j.tar.json", "J");
    for (const auto& [deschis, propus] : {std::pair(b, acasa.filePath("a/b.quilv")),
                                          std::pair(j, acasa.filePath("a/j.tar.quilv"))}) {
        f->deschide(deschis);
        de_salvat.clear();
        EXPECT_FALSE(f->salveaza_ca());
        EXPECT_EQ(start_salvare, propus);
    }
    // Save As remembers the folder.
    de_salvat = acasa.filePath("alt/d");
    QDir().mkpath(acasa.filePath("alt"));
    EXPECT_TRUE(f->salveaza_ca());
    EXPECT_EQ(setari_program().value("folder").toString(), acasa.filePath("alt"));
}

TEST_F(TestFisiere, MeniulDesenelorRecente) {
    QStringList cai;
    for (int i = 1; i <= 11; ++i) {
        cai.prepend(desen(QStringLiteral("d%1.quilv").arg(i), QStringLiteral("D%1").arg(i)));
        recente::adauga(cai.first());
    }
    fa();
    QList<QAction*> l = meniu_recente();
    ASSERT_EQ(l.size(), 12);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(l[i]->text(), QStringLiteral("&%1  d%2.quilv").arg((i + 1) % 10).arg(11 - i));
        EXPECT_EQ(l[i]->toolTip(), cai[i]);
        EXPECT_EQ(l[i]->statusTip(), cai[i]);
    }
    EXPECT_TRUE(l[10]->isSeparator());
    EXPECT_EQ(l[11]->text(), "Clear List");
    f->meniu_recente->popup(f->mapToGlobal(QPoint(200, 120)));
    QCoreApplication::processEvents();
    EXPECT_TRUE(f->meniu_recente->grab().save(captura("recente_pline.png")));
    f->meniu_recente->close();
    // Showing it filled it afresh.
    l = f->meniu_recente->actions();

    // Choosing one opens it: the question first.
    ed().adauga_forma(dreptunghi("A", 0, 0, 10, 10));
    raspuns = QMessageBox::Discard;
    l[2]->trigger();
    EXPECT_EQ(intrebari.size(), 1u);
    EXPECT_EQ(forme(ed()), QStringList({"D9"}));
    EXPECT_EQ(recente::lista().first(), cai[2]);

    // One deleted after the menu was shown: a warning, no question, gone.
    l = meniu_recente();
    ed().adauga_forma(dreptunghi("A", 0, 0, 10, 10));
    QFile::remove(cai[4]);
    l[4]->trigger();
    ASSERT_EQ(avertismente.size(), 1u);
    EXPECT_EQ(avertismente[0].titlu, "Quilvane");
    EXPECT_EQ(avertismente[0].text, "The file is no longer there:\n" + cai[4]);
    EXPECT_EQ(intrebari.size(), 1u);
    EXPECT_EQ(forme(ed()), QStringList({"D9", "A"}));
    EXPECT_FALSE(recente::_citeste().contains(cai[4]));
    l = meniu_recente();
    EXPECT_EQ(l.size(), 11);
    for (QAction* a : l) {
        EXPECT_FALSE(a->text().contains("d7.quilv"));
    }

    // Clear List empties it for the next showing.
    l.last()->trigger();
    l = meniu_recente();
    ASSERT_EQ(l.size(), 1);
    EXPECT_EQ(l[0]->text(), "(no recent drawings)");
    EXPECT_FALSE(l[0]->isEnabled());
    f->meniu_recente->popup(f->mapToGlobal(QPoint(200, 120)));
    QCoreApplication::processEvents();
    EXPECT_TRUE(f->meniu_recente->grab().save(captura("recente_goale.png")));
    f->meniu_recente->close();

    // The start screen's recent drawings take the same way.
    const QString vechi = desen("vechi.quilv", "V");
    recente::adauga(vechi);
    QFile::remove(vechi);
    Q_EMIT f->start->deschide_cale(vechi);
    EXPECT_EQ(avertismente.size(), 2u);
    EXPECT_TRUE(recente::_citeste().isEmpty());

    // An ampersand in a file name shows as itself; the digit stays the key.
    recente::adauga(desen("scaun & masa.quilv", "S"));
    l = meniu_recente();
    ASSERT_FALSE(l.isEmpty());
    EXPECT_EQ(l[0]->text(), "&1  scaun && masa.quilv");
}

// A file holding two shapes named D1: the later one is opened as D2 and the
// window says so; a click on either shape shows that shape's own values.
TEST_F(TestFisiere, ARepeatedNameIsGivenAFreeOneAndTold) {
    const QString c = acasa.filePath("dublu.quilv");
    scrie(c, R"({"format": "quilvane", "versiune": 1, "forme": [
 {"nume": "D1", "tip": "dreptunghi", "campuri": {"x": "0", "y": "0", "w": "100", "h": "50"}},
 {"nume": "D1", "tip": "dreptunghi", "campuri": {"x": "200", "y": "0", "w": "40", "h": "50"}},
 {"nume": "L1", "tip": "linie", "campuri": {"x1": "0", "y1": "-20", "x2": "D1.w", "y2": "-20"}}]})");
    fa();
    de_deschis = c;
    act("deschide")->trigger();
    ASSERT_EQ(forme(ed()), QStringList({"D1", "D2", "L1"}));
    // Told once the canvas shows the drawing.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !avertismente.empty(); }));
    ASSERT_EQ(avertismente.size(), 1u);
    EXPECT_EQ(avertismente[0].titlu, "Open");
    EXPECT_EQ(avertismente[0].text,
              "dublu.quilv: two shapes were named D1; the later one is now D2. Formulas naming "
              "D1 still mean the first.");
    EXPECT_NEAR(ed().calc->cutii.value("L1")[2], 100, 1e-9);
    EXPECT_FALSE(ed().modificat);

    const auto clic = [&](double x, double y) {
        QTest::mouseClick(f->plansa, Qt::LeftButton, {}, f->plansa->la_ecran(x, y).toPoint());
        QCoreApplication::processEvents();
    };
    clic(240, 25); // the right side of the second rectangle
    EXPECT_EQ(ed().selectie, QStringList{"D2"});
    ASSERT_TRUE(f->_campuri_bp.valoare("W"));
    EXPECT_EQ(f->_campuri_bp.valoare("W")->text(), "40");
    clic(100, 25);
    EXPECT_EQ(ed().selectie, QStringList{"D1"});
    EXPECT_EQ(f->_campuri_bp.valoare("W")->text(), "100");
}

// A shape with an empty name in the file (accepted silently before) is given
// a free name and the window says so, as for a repeated one.
TEST_F(TestFisiere, AnEmptyNameIsGivenAFreeOneAndTold) {
    const QString c = acasa.filePath("fara_nume.quilv");
    scrie(c, R"({"format": "quilvane", "versiune": 1, "forme": [
 {"nume": "D1", "tip": "dreptunghi", "campuri": {"x": "0", "y": "0", "w": "100", "h": "50"}},
 {"nume": "", "tip": "dreptunghi", "campuri": {"x": "200", "y": "0", "w": "40", "h": "50"}}]})");
    fa();
    de_deschis = c;
    act("deschide")->trigger();
    ASSERT_EQ(forme(ed()), QStringList({"D1", "D2"}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !avertismente.empty(); }));
    ASSERT_EQ(avertismente.size(), 1u);
    EXPECT_EQ(avertismente[0].titlu, "Open");
    EXPECT_EQ(avertismente[0].text, "fara_nume.quilv: a shape had no name; it is now D2.");
    EXPECT_FALSE(ed().modificat);
    // It answers to its name like any other.
    QTest::mouseClick(f->plansa, Qt::LeftButton, {}, f->plansa->la_ecran(240, 25).toPoint());
    QCoreApplication::processEvents();
    EXPECT_EQ(ed().selectie, QStringList{"D2"});
}
