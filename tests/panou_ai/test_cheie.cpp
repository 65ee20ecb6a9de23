// The API key of a provider that needs one, entered in the real dialog by
// keyboard, and never written, logged or shown in the clear.

#include "ajutor_ai.h"
#include "comenzi/dialoguri.h"
#include "comun/eroare_standard.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QInputDialog>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace ajutor_panou;

namespace {

const QString PREGATIT =
    "Ready. The drawing changes only after your request; Keep / Discard at the end.";

QByteArray citeste(const QString& cale) {
    QFile f(cale);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class TestCheie : public TestPanou {
protected:
    comenzi::Dialoguri vechi = comenzi::dialoguri();
    // What the dialog showed the user: its echo mode and initial text.
    QLineEdit::EchoMode ecou = QLineEdit::Normal;
    QString initial;
    QString titlu, eticheta;
    void TearDown() override {
        comenzi::dialoguri() = vechi;
        TestPanou::TearDown();
    }
    // The user types `cheie` over whatever the box holds, then Enter (or Escape).
    void la_dialog(const QString& cheie, bool accepta = true) {
        comenzi::dialoguri().ruleaza = [this, cheie, accepta](QDialog& d) {
            QTimer::singleShot(0, &d, [this, &d, cheie, accepta] {
                auto* l = d.findChild<QLineEdit*>();
                ASSERT_NE(l, nullptr);
                ecou = l->echoMode();
                initial = l->text();
                titlu = d.windowTitle();
                eticheta = static_cast<QInputDialog&>(d).labelText();
                QTest::keyClick(l, Qt::Key_A, Qt::ControlModifier);
                QTest::keyClick(l, Qt::Key_Delete);
                tasteaza(l, cheie);
                QTest::keyClick(l, accepta ? Qt::Key_Return : Qt::Key_Escape);
            });
            return d.exec();
        };
    }
};

} // namespace

TEST_F(TestCheie, CheiaClaude) {
    comun::EroareStandard err(acasa.filePath("stderr.txt"));
    panou_ai::DocherAI& p = fereastra();
    deschide();
    server().goleste();
    alege("claude");
    EXPECT_TRUE(p.b_cheie->isVisible());
    EXPECT_TRUE(p.model->isVisible());
    EXPECT_EQ(p.model->count(), 0);
    EXPECT_EQ(stare_ai(),
              "Enter your API key with the API key... button (it stays only on this computer).");
    for (const fals::Cerere& c : server().cereri())
        EXPECT_FALSE(c.cale.startsWith("/claude")) << c.cale.toStdString();

    la_dialog("  sk-test-claude-1234  ");
    clic(p.b_cheie);
    EXPECT_EQ(titlu, "API key");
    EXPECT_EQ(eticheta, "API key for Claude (API key):");
    EXPECT_EQ(ecou, QLineEdit::Password);
    EXPECT_EQ(initial, "");
    const QString stocat = setari_program().value("ai/cheie_claude").toString();
    EXPECT_TRUE(stocat.startsWith("dp:"));
    EXPECT_FALSE(stocat.contains("sk-test"));
    EXPECT_EQ(stare_ai(), PREGATIT);
    ASSERT_EQ(p.model->count(), 2);
    EXPECT_EQ(p.model->itemText(0), "claude-b");
    EXPECT_EQ(server().cereri().last().antet("x-api-key"), "sk-test-claude-1234");

    // The dialog opens on the stored key, masked; Cancel keeps it.
    la_dialog("sk-test-other", false);
    clic(p.b_cheie);
    EXPECT_EQ(initial, "sk-test-claude-1234");
    EXPECT_EQ(ecou, QLineEdit::Password);
    EXPECT_EQ(setari_program().value("ai/cheie_claude").toString(), stocat);

    // A rejected key: the service's words in the status line.
    la_dialog("sk-test-wrong");
    clic(p.b_cheie);
    EXPECT_EQ(stare_ai(), "Could not read the models: HTTP 401: invalid x-api-key");
    EXPECT_EQ(p.model->count(), 0);

    // An empty key removes it.
    la_dialog("");
    clic(p.b_cheie);
    EXPECT_EQ(setari_program().value("ai/cheie_claude").toString(), "");
    EXPECT_EQ(stare_ai(),
              "Enter your API key with the API key... button (it stays only on this computer).");

    // The key in the clear is nowhere: not in the settings file, the crash
    // log or the error stream.
    setari_program().sync();
    EXPECT_FALSE(citeste(setari_program().fileName()).contains("sk-test"));
    EXPECT_FALSE(
        citeste(acasa.filePath("local/Halvorin/Quilvane/quilvane_erori.log")).contains("sk-test"));
    EXPECT_FALSE(err.text().contains("sk-test"));
}

TEST_F(TestCheie, UnServerLocalFaraModeleSauFaraRaspuns) {
    panou_ai::DocherAI& p = fereastra();
    deschide();
    server().goleste();
    {
        std::lock_guard lock(chat->m);
        chat->modele = {};
    }
    alege("lmstudio");
    EXPECT_EQ(stare_ai(),
              "LM Studio (local) has no model. Download one and press the arrow next to "
              "the list.");
    // A server that does not answer at all.
    server().trateaza(
        [](const fals::Cerere&) { return fals::Raspuns::de_fel(fals::Raspuns::Fel::Inchide); });
    clic(p.b_modele);
    EXPECT_EQ(stare_ai(), "LM Studio (local) does not answer at " + adresa_fals("lmstudio") +
                              ". Start it, load / download a model and press the arrow next to the "
                              "model list.");
    EXPECT_EQ(p.model->count(), 0);
}
