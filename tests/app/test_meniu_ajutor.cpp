// The Help menu in the real window: F1 and its logo, Write to Us against a
// fake support service, and the update check on demand and by itself, each
// through its action, with the real message boxes answered as a user would.

#include "ajutor.h"
#include "ajutor/actualizari.h"
#include "ajutor/logo.h"
#include "ajutor/suport.h"
#include "app/app.h"
#include "comun/asteapta.h"
#include "comun/cutii.h"
#include "comun/server_http.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTextBrowser>

using namespace ajutor;
using Json = nlohmann::ordered_json;

// Runs Help menu actions against a local HTTP server and checks the message boxes, links and
// requests that follow. SetUp points the global service addresses at that server and TearDown puts
// them back. A test prepares the server's reply, the answers in cutii.raspunsuri and the in_dialog
// callback before it triggers an action, because the dialog is played inside that trigger. The
// automatic check has a derived fixture, which starts the whole program instead of calling
// fereastra().
class TestMeniuAjutor : public TestFereastra {
protected:
    fals::ServerHttp server;
    CutiiReale cutii;
    std::vector<QUrl> deschise;
    // Copied while the fixture is constructed, before SetUp changes the global, so TearDown has
    // the earlier value to restore. The next field works the same way.
    QString adresa_veche = suport::ADRESA;
    QString url_vechi = actualizari::URL;
    void SetUp() override {
        TestFereastra::SetUp();
        suport::ADRESA = server.adresa();
        actualizari::URL = server.adresa("/versiuni.json");
    }
    void TearDown() override {
        suport::ADRESA = adresa_veche;
        actualizari::URL = url_vechi;
        TestFereastra::TearDown();
    }
    app::Fereastra& fereastra() {
        fa();
        // Links land in deschise instead of being opened, and true reports success to the caller.
        // Set after fa(), since the hook belongs to the window made there.
        f->dialoguri.deschide_url = [this](const QUrl& u) {
            deschise.push_back(u);
            return true;
        };
        return *f;
    }
    // Plays Write to Us: the message and the address typed, then Send.
    void scrie(suport::DialogScrieNe& d, const QString& mesaj, const QString& email = {}) {
        QTest::keyClicks(d.text, mesaj);
        // setText replaces whatever the box held, so a call without an address sends with the box
        // empty.
        d.email->setText(email);
        QTest::mouseClick(d.trimite, Qt::LeftButton);
    }
    void versiuni(const Json& j) {
        // Replaces the previous reply. The lambda keeps its own copy of j, so it can still answer
        // after the caller's value is gone.
        server.trateaza([j](const fals::Cerere&) { return fals::Raspuns::json(j); });
    }
    // Null while the checker or its button does not exist, so a wait for the button must test the
    // pointer before isVisible().
    QPushButton* buton_nou() { return f->_actualizari ? f->_actualizari->buton : nullptr; }
};

TEST_F(TestMeniuAjutor, F1DeschideAjutorulIarSiglaDeschideDespre) {
    fereastra();
    // The checks sit inside the callback; without this flag the test would pass if F1 opened no
    // dialog at all.
    bool vazut = false;
    in_dialog = [&](QDialog& d) {
        vazut = true;
        EXPECT_EQ(d.windowTitle(), "Quilvane - how it works");
        EXPECT_TRUE(d.findChild<QTextBrowser*>()->toPlainText().contains("Guided examples are"));
        auto* sigla = d.findChild<QLabel*>("sigla");
        ASSERT_NE(sigla, nullptr);
        QTest::mouseClick(sigla, Qt::LeftButton);
        ASSERT_NE(f->_ecran, nullptr);
        EXPECT_TRUE(f->_ecran->isVisible());
        EXPECT_TRUE(d.isVisible());
        d.grab().save(captura("ajutor_fereastra.png"));
        f->_ecran->grab().save(captura("despre.png"));
        f->_ecran->close();
    };
    focus_plansa();
    QTest::keyClick(f->plansa, Qt::Key_F1);
    EXPECT_TRUE(vazut);
    EXPECT_NE(stare(), "How It Works is not available yet.");
}

// Two attempts in one dialog: the empty one ends in a box and no request, the second reaches the
// server and closes the dialog. Boxes are counted from the start of the test, so the waits are for
// 1 and then 2.
TEST_F(TestMeniuAjutor, ScrieNePrimitCuNumarSiRaspunsLaEmail) {
    fereastra();
    ed().adauga_forma(dreptunghi("D1", 0, 0, 100, 50));
    server.trateaza([](const fals::Cerere&) { return fals::Raspuns::json({{"nr", 17}}); });
    in_dialog = [&](QDialog& dd) {
        auto& d = dynamic_cast<suport::DialogScrieNe&>(dd);
        EXPECT_EQ(d.windowTitle(), "Write to Us");
        EXPECT_TRUE(d.cu_desen->isEnabled());
        d.grab().save(captura("scrie_ne.png"));
        // An empty message is not sent.
        QTest::mouseClick(d.trimite, Qt::LeftButton);
        ASTEAPTA(cutii.vazute.size() == 1);
        EXPECT_EQ(cutii.vazute[0].text, "Write the message first.");
        EXPECT_TRUE(server.cereri().empty());
        // Nothing is remembered by a refused attempt; the address must appear in the settings
        // after the real send, without the spaces typed around it.
        EXPECT_FALSE(setari_program().contains("suport/email"));
        scrie(d, "The panel does not stretch.", " ana@exemplu.ro ");
        // Checked before the next wait lets events run, while the request is still under way.
        EXPECT_EQ(d.trimite->text(), "Sending...");
        EXPECT_FALSE(d.trimite->isEnabled());
        ASTEAPTA(cutii.vazute.size() == 2);
        ASTEAPTA(!d.isVisible());
        EXPECT_EQ(d.result(), QDialog::Accepted);
    };
    act("scrie_ne")->trigger();
    ASSERT_EQ(cutii.vazute.size(), 2u);
    EXPECT_EQ(cutii.vazute[1].titlu, "Write to Us");
    EXPECT_EQ(cutii.vazute[1].text,
              "Thank you! We received your message (no. 17). We will answer at ana@exemplu.ro.");
    EXPECT_EQ(cutii.vazute[1].format, Qt::PlainText);
    EXPECT_EQ(setari_program().value("suport/email").toString(), "ana@exemplu.ro");
    // One request for two clicks on Send: the empty message never left the program.
    ASSERT_EQ(server.cereri().size(), 1);
    const Json corp = server.cereri()[0].json();
    EXPECT_EQ(corp["text"], "The panel does not stretch.");
    // The test does not touch the attachment choices; with a shape in the drawing, one file goes
    // along.
    EXPECT_EQ(corp["fisiere"].size(), 1u);
}

TEST_F(TestMeniuAjutor, ScrieNeRefuzatApoiNuIarDialogulRamane) {
    fereastra();
    server.trateaza([](const fals::Cerere&) {
        // The box must quote motiv from the body, not the status phrase "Slow down". Its tags
        // check that text from the server is shown literally, hence the plain text format expected
        // below.
        return fals::Raspuns::json({{"motiv", "<b>Too many</b> today"}}, 429, "Slow down");
    });
    cutii.raspunsuri = {QMessageBox::No};
    in_dialog = [&](QDialog& dd) {
        auto& d = dynamic_cast<suport::DialogScrieNe&>(dd);
        scrie(d, "Hello");
        ASTEAPTA(cutii.vazute.size() == 1);
        // The box is counted as soon as it is seen, so the return of the Send button needs its own
        // wait.
        ASTEAPTA(d.trimite->isEnabled());
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(d.text->toPlainText(), "Hello");
        EXPECT_EQ(d.trimite->text(), "Send");
    };
    act("scrie_ne")->trigger();
    ASSERT_EQ(cutii.vazute.size(), 1u);
    EXPECT_EQ(cutii.vazute[0].text,
              "The message could not be sent (<b>Too many</b> today).\n\nSend it by email to " +
                  suport::EMAIL +
                  " instead? The email opens already written; attach the picture or the "
                  "drawing yourself if needed.");
    EXPECT_EQ(cutii.vazute[0].format, Qt::PlainText);
    EXPECT_TRUE(deschise.empty());
}

TEST_F(TestMeniuAjutor, ScrieNeFaraLegaturaOferaEmailul) {
    fereastra();
    // Overrides the address from SetUp with a free port, where nothing is expected to listen, so
    // the connection itself fails and there is no reply to quote.
    suport::ADRESA = QStringLiteral("http://127.0.0.1:%1").arg(fals::port_liber());
    cutii.raspunsuri = {QMessageBox::Yes};
    in_dialog = [&](QDialog& dd) {
        auto& d = dynamic_cast<suport::DialogScrieNe&>(dd);
        d.tip->setCurrentIndex(2);
        scrie(d, "Where is Nesting?");
        ASTEAPTA(!d.isVisible());
    };
    act("scrie_ne")->trigger();
    ASSERT_EQ(cutii.vazute.size(), 1u);
    EXPECT_TRUE(cutii.vazute[0].text.startsWith(
        "The message could not be sent (no internet connection?).\n\n"));
    ASSERT_EQ(deschise.size(), 1u);
    // The encoded form is compared because the mail link depends on the escapes: a space is %20,
    // the question mark of the message %3F, a line break %0A. Only the beginning is fixed here;
    // what follows the "--" line is left open.
    const QByteArray link = deschise[0].toEncoded();
    EXPECT_TRUE(link.startsWith("mailto:" + suport::EMAIL.toUtf8() +
                                "?subject=Quilvane%201.66.1%20-%20A%20question&body=Where%20is%20Nesting%3F%0A%0A--%0A"))
        << link.toStdString();
}

TEST_F(TestMeniuAjutor, ScrieNeInchisInTimpulTrimiteriiRaspundeMaiTarziu) {
    fereastra();
    server.trateaza([](const fals::Cerere&) {
        auto r = fals::Raspuns::json({{"nr", 5}});
        // Long enough for Cancel to come before the answer. With an immediate reply the test could
        // not tell a closed dialog from a finished one.
        r.intarziere_ms = 1200;
        return r;
    });
    // A QPointer turns null when its object is destroyed, so the test can follow the dialog's life
    // after the trigger returns without touching a dead object.
    QPointer<suport::DialogScrieNe> dialog;
    in_dialog = [&](QDialog& dd) {
        auto& d = dynamic_cast<suport::DialogScrieNe&>(dd);
        dialog = &d;
        scrie(d, "Slow service");
        EXPECT_EQ(d.cursor().shape(), Qt::BusyCursor);
        QTest::mouseClick(d.butoane->button(QDialogButtonBox::Cancel), Qt::LeftButton);
        EXPECT_FALSE(d.isVisible());
    };
    act("scrie_ne")->trigger();
    // Closed, but alive until the answer came and was shown.
    EXPECT_FALSE(dialog.isNull());
    EXPECT_TRUE(cutii.vazute.empty());
    ASTEAPTA(cutii.vazute.size() == 1);
    // No address was typed, so the sentence about where the answer goes is missing and the text
    // ends in a space.
    EXPECT_EQ(cutii.vazute[0].text, "Thank you! We received your message (no. 5). ");
    ASTEAPTA(dialog.isNull());
}

TEST_F(TestMeniuAjutor, VerificareaLaCerereCuOVersiuneNouaEgalaSauStricata) {
    fereastra();
    // The entry "Alt" has a higher version, 9, and must be ignored. Of the two languages of the
    // news the English one is expected, with its line break turned into <br>.
    versiuni({{"Alt", {{"versiune", "9"}}},
              {"Quilvane",
               {{"versiune", "1.67.0"},
                {"noutati", {{"ro", "Nou"}, {"en", "Faster nesting.\nNew posts."}}},
                {"pagina", "https://descarcari.example/quilvane"}}}});
    cutii.raspunsuri = {QString("Later")};
    // Called with the box on screen; the <b> test limits the picture to the new version box, as
    // the other texts of this test start without it.
    cutii.la_vedere = [](QMessageBox& m) {
        if (m.text().startsWith("<b>")) m.grab().save(captura("actualizare.png"));
    };
    act("actualizari")->trigger();
    ASTEAPTA(cutii.vazute.size() == 1);
    EXPECT_EQ(cutii.vazute[0].titlu, "Updates");
    EXPECT_EQ(cutii.vazute[0].text,
              "<b>Quilvane 1.67.0 is available (you have 1.66.1).</b><br><br>What is "
              "new:<br>Faster nesting.<br>New posts.<br><br>Your projects and settings stay as "
              "they are.");
    EXPECT_EQ(cutii.vazute[0].butoane, QStringList({"Download", "Later", "Skip this version"}));
    ASTEAPTA(buton_nou() && buton_nou()->isVisible());
    EXPECT_EQ(buton_nou()->text(), "New version: 1.67.0");
    f->statusBar()->grab().save(captura("buton_versiune.png"));
    EXPECT_TRUE(deschise.empty());

    // The button opens the dialog of its row: Download, then Skip.
    cutii.raspunsuri = {QString("Download")};
    // The click returns after the box was answered, so the link can be checked at once, without a
    // wait.
    QTest::mouseClick(buton_nou(), Qt::LeftButton);
    ASSERT_EQ(deschise.size(), 1u);
    EXPECT_EQ(deschise[0], QUrl("https://descarcari.example/quilvane"));
    EXPECT_TRUE(buton_nou()->isVisible());
    cutii.raspunsuri = {QString("Skip this version")};
    QTest::mouseClick(buton_nou(), Qt::LeftButton);
    EXPECT_FALSE(buton_nou()->isVisible());
    // Kept as the text of the version, which is what the automatic check later compares with.
    EXPECT_EQ(QSettings("Halvorin", "Quilvane").value("actualizari/sari").toString(), "1.67.0");

    // Skipped or not, on demand the dialog opens; Escape is Later.
    cutii.raspunsuri = {};
    act("actualizari")->trigger();
    // The fourth box: the first check, Download, Skip and now this one. The button hidden by Skip
    // comes back with it.
    ASTEAPTA(cutii.vazute.size() == 4);
    EXPECT_TRUE(buton_nou()->isVisible());

    // A version equal to or below 1.66.1 counts as the latest, and 1.66 is below it. A version
    // with letters, a list at the top level and an object without the program's own entry all end
    // as a failed check, not as "latest".
    const struct {
        Json versiuni;
        QString mesaj;
    } cazuri[] = {
        {{{"Quilvane", {{"versiune", "1.66.1"}}}}, "You have the latest version (1.66.1)."},
        {{{"Quilvane", {{"versiune", "1.66"}}}}, "You have the latest version (1.66.1)."},
        {{{"Quilvane", {{"versiune", "1.70-beta"}}}},
         "Could not check for updates right now. Check your internet connection."},
        {Json::array({{{"Quilvane", {{"versiune", "2"}}}}}),
         "Could not check for updates right now. Check your internet connection."},
        {{{"Alt", {{"versiune", "2"}}}},
         "Could not check for updates right now. Check your internet connection."},
    };
    for (const auto& c : cazuri) {
        versiuni(c.versiuni);
        // Read before the trigger, because vazute keeps growing through the test and the wait is
        // for exactly one more box.
        const size_t n = cutii.vazute.size();
        act("actualizari")->trigger();
        ASTEAPTA(cutii.vazute.size() == n + 1);
        EXPECT_EQ(cutii.vazute.back().text, c.mesaj) << c.versiuni.dump();
    }
    server.trateaza([](const fals::Cerere&) { return fals::Raspuns::text(500, "Err", "{}"); });
    act("actualizari")->trigger();
    // Four boxes before the table, five from its cases, and this one makes ten. The body "{}" is
    // valid JSON, so the check has the status 500 to go by as well.
    ASTEAPTA(cutii.vazute.size() == 10);
    EXPECT_EQ(cutii.vazute.back().text,
              "Could not check for updates right now. Check your internet connection.");
    EXPECT_NE(stare(), "Check for updates... is not available yet.");
}

// Adds what the check at start-up needs: the environment variable is set and app::ceas stands at 0
// before a test starts the program. TearDown undoes both before the base class restores the
// service addresses. Tests here use the window owned by pornire(), not f.
class TestActualizareAutomata : public TestMeniuAjutor {
protected:
    std::unique_ptr<Variabila> fortat;
    std::function<double()> ceas_vechi = app::ceas;
    void SetUp() override {
        TestMeniuAjutor::SetUp();
        fortat = std::make_unique<Variabila>("HALVORIN_ACTUALIZARI", "1");
        app::ceas = [] { return 0.0; };
    }
    void TearDown() override {
        app::ceas = ceas_vechi;
        fortat.reset();
        TestMeniuAjutor::TearDown();
    }
    // Starts the program's window as start-up does; the check follows by itself.
    std::unique_ptr<app::Pornire> pornire() {
        auto p = app::porneste({"quilvane"});
        pune_dialoguri(*p->fereastra);
        return p;
    }
    // Keeps events running for the given time. Used where something must not happen, since an
    // absence gives no condition to wait for.
    void dupa(int ms) {
        bool gata = false;
        QTimer::singleShot(ms, [&] { gata = true; });
        ASTEAPTA(gata);
    }
};

TEST_F(TestActualizareAutomata, TacutaInAfaraDeButonSiSarePesteVersiuneaExacta) {
    // The skipped version is matched as text: "1.67" silences "1.67" but not "1.67.0", although
    // both name the same number.
    QSettings("Halvorin", "Quilvane").setValue("actualizari/sari", "1.67");
    versiuni({{"Quilvane", {{"versiune", "1.67"}}}});
    auto p = pornire();
    ASTEAPTA_MS(server.cereri().size() == 1, 9000);
    // The request reaching the server does not mean that the window has handled the reply; without
    // this pause the missing button would prove nothing.
    dupa(300);
    EXPECT_EQ(p->fereastra->_actualizari->buton, nullptr);
    EXPECT_TRUE(cutii.vazute.empty());
    // Ends the first window before the reply changes, so the next request comes from the new
    // start.
    p.reset();

    // The same version written differently is another version.
    versiuni({{"Quilvane", {{"versiune", "1.67.0"}}}});
    p = pornire();
    ASTEAPTA_MS(p->fereastra->_actualizari->buton != nullptr, 9000);
    EXPECT_EQ(p->fereastra->_actualizari->buton->text(), "New version: 1.67.0");
    EXPECT_TRUE(p->fereastra->_actualizari->buton->isVisible());
    EXPECT_TRUE(cutii.vazute.empty());
    p.reset();

    // A failed check says nothing.
    server.trateaza([](const fals::Cerere&) { return fals::Raspuns::text(404, "No", ""); });
    p = pornire();
    // Requests add up over the test, one for each of the three starts, so the third is the one
    // answered with 404.
    ASTEAPTA_MS(server.cereri().size() == 3, 9000);
    dupa(300);
    EXPECT_EQ(p->fereastra->_actualizari->buton, nullptr);
    EXPECT_TRUE(cutii.vazute.empty());
}
