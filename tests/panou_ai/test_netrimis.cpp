// A request that cannot be sent: Enter and Send say in the transcript why
// and what to do, keep the typed text and send nothing, whatever the
// provider; and the install button never contradicts the status line.

#include "ai/ai_furnizori.h"
#include "ajutor_ai.h"
#include "comun/asteapta.h"

#include <QTest>
#include <gtest/gtest.h>

using namespace ajutor_panou;

namespace {

const QString CERERE = "a 600 x 400 door";

class TestNetrimis : public TestPanou {
protected:
    // Enter, then a click on Send: each writes one "Not sent" entry with
    // `de_ce`, the box keeps the text and no chat request leaves.
    void refuzat(const QString& de_ce) {
        panou_ai::DocherAI& p = ai();
        server().goleste();
        p.intrare->clear();
        const QString inainte = transcript();
        scrie(CERERE);
        EXPECT_EQ(p.intrare->toPlainText(), CERERE);
        EXPECT_EQ(transcript(), inainte + "\nNot sent: " + de_ce);
        clic(p.b_trimite);
        EXPECT_EQ(p.intrare->toPlainText(), CERERE);
        EXPECT_EQ(transcript(), inainte + "\nNot sent: " + de_ce + "\nNot sent: " + de_ce);
        EXPECT_TRUE(p.istoric->toHtml().contains("#aa0000"));
        EXPECT_TRUE(chat->vazute().isEmpty());
        EXPECT_EQ(p.b_trimite->text(), "Send");
        EXPECT_TRUE(p.furnizor->isEnabled());
    }
};

} // namespace

TEST_F(TestNetrimis, FaraProgramulServeruluiNuSeOferaInstalarea) {
    ajutor::Variabila fara("QUILVANE_LLAMA", acasa.filePath("nimic").toUtf8());
    panou_ai::DocherAI& p = fereastra();
    deschide();
    const QString lipsa = "Quilvane AI is missing from this installation. Reinstall Quilvane.";
    EXPECT_EQ(stare_ai(), lipsa);
    // Installing the model alone would leave nothing to run it.
    EXPECT_FALSE(p.b_instaleaza->isVisible());
    refuzat(lipsa);
    captura_pagina("ai_lipsa_netrimis.png");
}

TEST_F(TestNetrimis, ModelulNeinstalatSpuneSaApesiInstaleaza) {
    panou_ai::DocherAI& p = fereastra();
    deschide();
    EXPECT_TRUE(p.b_instaleaza->isVisible());
    refuzat("Quilvane AI is not installed yet. Press Install Quilvane AI above once, or choose "
            "another model in the list above.");
    captura_pagina("ai_neinstalat_netrimis.png");
}

TEST_F(TestNetrimis, ServerulLocalCareNuRaspunde) {
    panou_ai::DocherAI& p = fereastra();
    deschide();
    server().trateaza(
        [](const fals::Cerere&) { return fals::Raspuns::de_fel(fals::Raspuns::Fel::Inchide); });
    alege("lmstudio");
    EXPECT_FALSE(p.b_instaleaza->isVisible());
    refuzat("LM Studio (local) does not answer at " + adresa_fals("lmstudio") +
            ". Start it, load / download a model and press the arrow next to the model list.");
    captura_pagina("ai_local_netrimis.png");
}

TEST_F(TestNetrimis, FurnizorulCuCheie) {
    fereastra();
    deschide();
    alege("claude");
    refuzat("Enter your API key with the API key... button (it stays only on this computer).");

    // A key the service refuses: the status line has the service's words,
    // the transcript what to do about them.
    setari_program().setValue("ai/cheie_claude", ai_furnizori::ascunde("sk-test-wrong"));
    clic(ai().b_modele);
    EXPECT_EQ(stare_ai(), "Could not read the models: HTTP 401: invalid x-api-key");
    refuzat("Claude (API key) did not give its list of models (HTTP 401: invalid x-api-key). "
            "Check the API key and the internet, then press the arrow next to the model list.");
}

TEST_F(TestNetrimis, CandModelulEsteGataCerereaPleaca) {
    ajutor::Variabila fara("QUILVANE_LLAMA", acasa.filePath("nimic").toUtf8());
    panou_ai::DocherAI& p = fereastra();
    deschide();
    alege("lmstudio");
    ASSERT_FALSE(p.model->currentText().isEmpty());
    scrie(CERERE);
    EXPECT_EQ(p.intrare->toPlainText(), "");
    ASTEAPTA_MS(transcript().contains("AI: Done."), 10000);
    EXPECT_FALSE(transcript().contains("Not sent"));
}
