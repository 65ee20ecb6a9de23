// The assistant's page and the built-in model: the first start, the
// install with Stop and resume, and the server's start as the page shows it.

#include "ajutor_ai.h"
#include "comun/asteapta.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <gtest/gtest.h>

using namespace ajutor_panou;

namespace {

const QString PREGATIT =
    "Ready. The drawing changes only after your request; Keep / Discard at the end.";
const QString NEINSTALAT = "Quilvane AI runs on this computer, without internet. Press Install "
                           "once; after that it starts by itself with Quilvane.";

// A file of `marime` bytes that takes no room: the zeros of the model.
void fisier_rar(const QString& cale, qint64 marime) {
    ASSERT_TRUE(QDir().mkpath(QFileInfo(cale).absolutePath()));
    QFile f(cale);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_TRUE(f.resize(marime));
}

} // namespace

TEST_F(TestPanou, PrimaPornireFaraSetari) {
    panou_ai::DocherAI& p = fereastra();
    // Built, never shown: no setting written, nothing read.
    EXPECT_FALSE(setari_program().contains("ai/furnizor"));
    EXPECT_FALSE(p._modele_citite);
    EXPECT_EQ(p.furnizor->currentData().toString(), "quilvane");
    EXPECT_EQ(p.furnizor->count(), 5);
    EXPECT_EQ(p.stare->text(), "");
    EXPECT_FALSE(p.b_pastreaza->isEnabled());
    EXPECT_FALSE(p.b_renunta->isEnabled());
    EXPECT_TRUE(p.istoric->toPlainText().startsWith("Tell me what to draw"));

    // The "+" menu takes the page out of the bar and puts it back, which
    // shows it; then its button.
    ASSERT_TRUE(f->panouri->actiuni.valoare("ai")->isChecked());
    clic_meniu("ai");
    EXPECT_FALSE(f->panouri->butoane.valoare("ai")->isVisible());
    EXPECT_FALSE(p._modele_citite);
    clic_meniu("ai");
    deschide();
    EXPECT_TRUE(p._modele_citite);
    EXPECT_EQ(setari_program().value("ai/furnizor").toString(), "quilvane");
    EXPECT_FALSE(p.b_cheie->isVisible());
    EXPECT_FALSE(p.model->isVisible());
    EXPECT_FALSE(p.b_modele->isVisible());
    EXPECT_TRUE(p.b_instaleaza->isVisible());
    EXPECT_EQ(p.b_instaleaza->text(), "Install Quilvane AI (2.5 GB)");
    EXPECT_EQ(p.b_instaleaza->toolTip(),
              "Downloads the model once from 127.0.0.1; after that it "
              "works without internet and starts together with Quilvane.");
    EXPECT_EQ(stare_ai(), NEINSTALAT);
    captura_pagina("ai_neinstalat.png");

    // Hidden and shown again: nothing is read again.
    p.stare->setText("marker");
    clic(f->panouri->butoane.valoare("proprietati"));
    EXPECT_FALSE(p.isVisible());
    clic(f->panouri->butoane.valoare("ai"));
    EXPECT_TRUE(p.isVisible());
    EXPECT_EQ(stare_ai(), "marker");
}

TEST_F(TestPanou, InstalareaCuOprireSiReluare) {
    ajutor::Variabila r("LLAMA_FALS_503", "3");
    // What an earlier run fetched: all but the model's last 3 MiB.
    const qint64 inceput = ai_local::MARIME() - coada_model().size();
    fisier_rar(ai_local::cale_model() + ".part", inceput);
    panou_ai::DocherAI& p = fereastra();
    p._interval_ms = 100;
    deschide();
    ASSERT_EQ(stare_ai(), NEINSTALAT);

    clic(p.b_instaleaza);
    EXPECT_EQ(stare_ai(), "Downloading Quilvane AI: 0 of 2497 MB");
    EXPECT_EQ(p.b_instaleaza->text(), "Stop the download");
    ASTEAPTA_MS(stare_ai() != "Downloading Quilvane AI: 0 of 2497 MB", 10000);
    EXPECT_TRUE(stare_ai() == "Downloading Quilvane AI: 2495 of 2497 MB" ||
                stare_ai() == "Downloading Quilvane AI: 2496 of 2497 MB")
        << stare_ai().toStdString();
    captura_pagina("ai_descarcare.png");
    // Selecting the built-in model again during the download leaves the progress alone.
    p._incarca_modele();
    EXPECT_TRUE(stare_ai().startsWith("Downloading Quilvane AI: "));

    clic(p.b_instaleaza);
    ASTEAPTA_MS(stare_ai() == QString("Download stopped. Press Install to continue it."), 10000);
    EXPECT_EQ(p.b_instaleaza->text(), "Install Quilvane AI (2.5 GB)");
    const qint64 oprit = QFileInfo(ai_local::cale_model() + ".part").size();
    EXPECT_GT(oprit, inceput);
    EXPECT_LT(oprit, ai_local::MARIME());

    server().goleste();
    clic(p.b_instaleaza);
    // The digest of 2.5 GB takes a few seconds; then the server loads.
    ASTEAPTA_MS(stare_ai() == QString("Quilvane AI is loading..."), 60000);
    ASSERT_FALSE(server().cereri().isEmpty());
    EXPECT_EQ(server().cereri()[0].antet("Range"), "bytes=" + QByteArray::number(oprit) + "-");
    EXPECT_FALSE(p.b_instaleaza->isVisible());
    EXPECT_EQ(p.model->count(), 0);
    EXPECT_TRUE(ai_local::instalat());
    ASTEAPTA_MS(stare_ai() == PREGATIT, 10000);
    ASSERT_EQ(p.model->count(), 1);
    EXPECT_EQ(p.model->currentText(), "quilvane-ai");
    captura_pagina("ai_pregatit.png");
}

TEST_F(TestPanou, UnServerCareIeseSpuneDeCeIarUnulMutAjungeLaLimita) {
    fisier_rar(ai_local::cale_model(), ai_local::MARIME());
    {
        ajutor::Variabila mod("LLAMA_FALS_MOD", "iesire");
        QString jurnal =
            QString(300, u'x') + QStringLiteral("\nerror: cannot load the model ș  \n");
        ajutor::Variabila t("LLAMA_FALS_TEXT", jurnal.toUtf8());
        panou_ai::DocherAI& p = fereastra();
        p._interval_ms = 100;
        const int latime = f->panouri->width();
        deschide();
        ASTEAPTA_MS(stare_ai().startsWith("Quilvane AI did not start: "), 10000);
        // The log's long word does not widen the panel, nor render as markup.
        EXPECT_EQ(f->panouri->width(), latime);
        EXPECT_EQ(p.stare->textFormat(), Qt::PlainText);
        const QString e = stare_ai().mid(QString("Quilvane AI did not start: ").size());
        EXPECT_EQ(e, jurnal.trimmed().right(200));
        EXPECT_FALSE(p.b_instaleaza->isVisible());
        captura_pagina("ai_nu_porneste.png");
    }
    f.reset();
    ai_local::opreste();
    {
        ajutor::Variabila mod("LLAMA_FALS_MOD", "mut");
        panou_ai::DocherAI& p = fereastra();
        p._interval_ms = 30;
        p._limita = 4;
        deschide();
        EXPECT_EQ(stare_ai(), "Quilvane AI is loading...");
        ASTEAPTA_MS(stare_ai() == QString("Quilvane AI did not start: timeout"), 20000);
        // Reading the list again starts the wait afresh, one wait at a time:
        // a wait left running would reach its limit first.
        p._limita = 10;
        p._interval_ms = 50;
        p._incarca_modele();
        QTest::qWait(300);
        p._incarca_modele();
        QTest::qWait(350);
        EXPECT_EQ(stare_ai(), "Quilvane AI is loading...");
        ASTEAPTA_MS(stare_ai() == QString("Quilvane AI did not start: timeout"), 20000);
        p._incarca_modele();
        EXPECT_EQ(stare_ai(), "Quilvane AI is loading...");
        // Another provider chosen meanwhile ends the wait without a word.
        alege("ollama");
        const QString dupa = stare_ai();
        QTest::qWait(300);
        EXPECT_EQ(stare_ai(), dupa);
    }
}

TEST_F(TestPanou, UnFurnizorNecunoscutInSetariAlegePrimulRand) {
    setari_program().setValue("ai/furnizor", "nobody");
    panou_ai::DocherAI& p = fereastra();
    EXPECT_EQ(p.furnizor->currentIndex(), 0);
    EXPECT_EQ(setari_program().value("ai/furnizor").toString(), "nobody");
    deschide();
    EXPECT_EQ(setari_program().value("ai/furnizor").toString(), "quilvane");
}
