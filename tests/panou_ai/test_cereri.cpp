// Requests from the page against the LM Studio fake: rounds of tool calls,
// the one undo step with Keep or Discard, Stop, failures and the input box.

#include "ajutor_ai.h"
#include "comun/asteapta.h"

#include <QAbstractItemView>
#include <QTest>
#include <gtest/gtest.h>
#include <optional>

using namespace ajutor_panou;

namespace {

// The full status text once a provider's models are read and nothing has been asked yet. After a
// request is settled or stopped, the line is the shorter "Ready.", so the two texts tell these
// states apart.
const QString PREGATIT =
    "Ready. The drawing changes only after your request; Keep / Discard at the end.";

// Both shapes get added, but D2's cx is a word that names no variable, so its value cannot be
// computed. The transcript therefore shows "adds: D1, D2 (!)", with the mark on D2 alone.
const char* const FORME = R"({"shapes": [{"nume": "D1", "tip": "dreptunghi",
    "campuri": {"x": "0", "y": "0", "w": "600", "h": "400"}},
    {"nume": "D2", "tip": "cerc", "campuri": {"cx": "nimic", "r": "5"}}]})";
// One whole number and one fraction, sent as JSON numbers and not as strings; the transcript must
// print them as "L = 600, H = 22.5".
const char* const VARIABILE = R"({"variables": {"L": 600, "H": 22.5}})";

class TestCereri : public TestPanou {
protected:
    // The window with the page open on LM Studio, ready to send.
    panou_ai::DocherAI& pe_lm_studio() {
        // The setting must be stored before the provider is chosen, since that is when the model
        // list is filled and the stored model selected. Without it the first row, qwen-a, would be
        // current.
        setari_program().setValue("ai/model_lmstudio", "qwen-b");
        panou_ai::DocherAI& p = fereastra();
        deschide();
        alege("lmstudio");
        // EXPECT and not ASSERT, because a gtest ASSERT returns without a value and cannot be used
        // in a function that returns a reference.
        EXPECT_EQ(stare_ai(), PREGATIT);
        return p;
    }
    void trei_runde() {
        std::lock_guard lock(chat->m);
        // A reply with tool calls makes the page run them and ask again, while a reply with only
        // text ends the request. These three replies therefore mean three chat requests, of which
        // the first two change the drawing.
        chat->rand = {apeluri({{"add_shapes", FORME}}), apeluri({{"set_variables", VARIABILE}}),
                      text("Am desenat ușa.\nGata.")};
    }
    // The button reads "Stop" from the moment a message is sent, so this must be called after
    // scrie(); before it, the label is already "Send" and the wait would end at once.
    void asteapta_sfarsitul() { ASTEAPTA_MS(ai().b_trimite->text() == "Send", 20000); }
};

} // namespace

TEST_F(TestCereri, TreiRundeSchimbaDesenulIarRenuntaIlAduceInapoi) {
    panou_ai::DocherAI& p = pe_lm_studio();
    EXPECT_TRUE(p.model->isVisible());
    EXPECT_EQ(p.model->count(), 2);
    // The fake lists qwen-b first, so qwen-a in row 0 shows that the page sorts the names.
    EXPECT_EQ(p.model->itemText(0), "qwen-a");
    EXPECT_EQ(p.model->currentText(), "qwen-b");
    // A shape and a selection that exist before the request give Discard something to restore
    // besides an empty drawing.
    ed().adauga_forma(ajutor::dreptunghi("A", 0, 0, 100, 50));
    ed().selecteaza({"A"});
    const qsizetype undo = ed()._undo.size();
    const QStringList inainte = ajutor::forme(ed());
    // The selection is left out so that two snapshots compare only the content of the drawing; the
    // selection is checked separately after Discard.
    const auto desen = [this] {
        nlohmann::ordered_json j = ed().stare().ca_json();
        j.erase("_sel");
        return j;
    };
    const nlohmann::ordered_json la_trimitere = desen();

    trei_runde();
    scrie("Desenează o ușă");
    // These checks run straight after sending, while the first reply is still awaited: the
    // provider and New conversation are locked, yet the next message can already be typed.
    EXPECT_EQ(p.b_trimite->text(), "Stop");
    EXPECT_EQ(stare_ai(), "Thinking...");
    EXPECT_FALSE(p.furnizor->isEnabled());
    EXPECT_FALSE(p.b_nou->isEnabled());
    EXPECT_TRUE(p.intrare->isEnabled());
    asteapta_sfarsitul();

    const QString t = transcript();
    EXPECT_TRUE(t.contains("You: Desenează o ușă")) << t.toStdString();
    EXPECT_TRUE(t.contains("• adds: D1, D2 (!)")) << t.toStdString();
    EXPECT_TRUE(t.contains("• variables: L = 600, H = 22.5")) << t.toStdString();
    EXPECT_TRUE(t.contains("AI: Am desenat ușa.")) << t.toStdString();
    EXPECT_EQ(stare_ai(), "Look at the drawing: Keep or Discard?");
    EXPECT_EQ(ed().selectie, (QStringList{"D1", "D2"}));
    EXPECT_TRUE(p.b_pastreaza->isEnabled());
    EXPECT_TRUE(p.b_renunta->isEnabled());
    EXPECT_TRUE(p.furnizor->isEnabled());
    // Two rounds changed the drawing, one with shapes and one with variables, but together they
    // add a single undo step.
    EXPECT_EQ(ed()._undo.size(), undo + 1);
    EXPECT_EQ(ajutor::forme(ed()), (QStringList{"A", "D1", "D2"}));
    captura_pagina("ai_decizie.png");

    // Every round sends the whole history: the reply and the tool results.
    const QList<fals::Cerere> c = chat->vazute();
    // The first request holds two messages, the user's being the second. Each tool round adds the
    // assistant's reply and one tool result, which gives 2, 4 and 6.
    ASSERT_EQ(c.size(), 3);
    EXPECT_EQ(c[0].json()["model"], "qwen-b");
    EXPECT_EQ(c[0].json()["messages"].size(), 2u);
    EXPECT_EQ(c[1].json()["messages"].size(), 4u);
    EXPECT_EQ(c[1].json()["messages"][3]["role"], "tool");
    EXPECT_EQ(c[2].json()["messages"].size(), 6u);

    clic(p.b_renunta);
    EXPECT_TRUE(model::egal(desen(), la_trimitere));
    EXPECT_EQ(ed().selectie, QStringList{"A"});
    EXPECT_EQ(ajutor::forme(ed()), inainte);
    EXPECT_TRUE(ed().doc->variabile.isEmpty());
    EXPECT_EQ(ed()._undo.size(), undo);
    // Discard leaves nothing to redo, so the rejected changes cannot come back through the redo
    // stack.
    EXPECT_TRUE(ed()._redo.isEmpty());
    EXPECT_TRUE(transcript().contains("Discarded; the drawing is as before."));
    EXPECT_EQ(stare_ai(), "Ready.");
    EXPECT_FALSE(p.b_renunta->isEnabled());
    ASSERT_TRUE(p.conv);
    // Discard adds a user note and a ready-made assistant answer, so the model learns that its
    // changes are gone and the roles still alternate when the next message follows.
    const auto& m = p.conv->mesaje;
    EXPECT_EQ(
        m[m.size() - 2].dump(),
        R"J({"role":"user","content":"(The user discarded your last changes; the drawing is back as it was before them.)"})J");
    EXPECT_EQ(m.back().dump(), R"({"role":"assistant","content":"OK."})");

    // Again, kept this time: one Ctrl+Z brings the drawing back to send time.
    trei_runde();
    // This is the fourth request of the test and carries ten messages: the 6 of the third request,
    // the final reply to it, the discard note, its "OK." and this new message.
    scrie("Încă o dată");
    asteapta_sfarsitul();
    // The history, the discard note and its answer, and the new message.
    EXPECT_EQ(chat->vazute()[3].json()["messages"].size(), 10u);
    clic(p.b_pastreaza);
    EXPECT_EQ(stare_ai(), "Ready.");
    EXPECT_FALSE(p.b_pastreaza->isEnabled());
    EXPECT_EQ(ajutor::forme(ed()), (QStringList{"A", "D1", "D2"}));
    focus_plansa();
    QTest::keyClick(f->plansa, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(model::egal(desen(), la_trimitere));
    EXPECT_EQ(ajutor::forme(ed()), inainte);
    EXPECT_TRUE(ed().doc->variabile.isEmpty());
}

// A reply that arrives while long work holds the drawing (a trace putting
// its shapes in afterwards) waits for it, then acts.
TEST_F(TestCereri, UnRaspunsAsteaptaCatTimpDesenulEsteTinut) {
    pe_lm_studio();
    {
        std::lock_guard lock(chat->m);
        chat->rand = {apeluri({{"add_shapes", FORME}}), text("Gata.")};
    }
    // Held in an optional so that reset() can release the drawing in the middle of the test. The
    // hold must begin before the message is sent, or the reply could act first.
    std::optional<editor::Editor::Retinere> tine(std::in_place, ed());
    scrie("Desenează o ușă");
    // A postponed entry proves that the reply has arrived. Without this wait, the check for no
    // shapes would pass simply because nothing had come back yet.
    ASTEAPTA_MS(!ed()._amanate.isEmpty(), 20000);
    QTest::qWait(50);
    EXPECT_TRUE(ajutor::forme(ed()).isEmpty());
    tine.reset();
    asteapta_sfarsitul();
    EXPECT_EQ(ajutor::forme(ed()), (QStringList{"D1", "D2"}));
}

TEST_F(TestCereri, CitireaSinguraNuFaceUndoSiNuCereDecizie) {
    panou_ai::DocherAI& p = pe_lm_studio();
    {
        std::lock_guard lock(chat->m);
        chat->rand = {apeluri({{"read_drawing", "{}"}}), text("Nimic de schimbat.")};
    }
    scrie("Ce e desenat?");
    asteapta_sfarsitul();
    EXPECT_TRUE(transcript().contains("• reads the drawing\n")) << transcript().toStdString();
    EXPECT_EQ(stare_ai(), "Ready.");
    EXPECT_FALSE(p.b_pastreaza->isEnabled());
    // The drawing starts with no history, so even one entry here would come from the request that
    // only read it.
    EXPECT_TRUE(ed()._undo.isEmpty());
}

TEST_F(TestCereri, OprireaLasaRaspunsulTarziuDeoparte) {
    panou_ai::DocherAI& p = pe_lm_studio();
    {
        std::lock_guard lock(chat->m);
        fals::Raspuns tarziu = apeluri({{"add_shapes", FORME}});
        // The delay leaves time to press Stop before the reply comes; the 2000 ms wait further
        // down outlasts it, so a late reply that still acted would be caught.
        tarziu.intarziere_ms = 1500;
        chat->rand = {tarziu};
    }
    scrie("x");
    ASSERT_EQ(p.b_trimite->text(), "Stop");
    clic(p.b_trimite);
    EXPECT_TRUE(transcript().endsWith("Stopped."));
    EXPECT_EQ(p.b_trimite->text(), "Send");
    EXPECT_TRUE(p.furnizor->isEnabled());
    EXPECT_TRUE(p.b_nou->isEnabled());
    EXPECT_EQ(stare_ai(), "Ready.");
    EXPECT_FALSE(p.b_renunta->isEnabled());
    EXPECT_FALSE(p.conv);
    QTest::qWait(2000);
    EXPECT_TRUE(ajutor::forme(ed()).isEmpty());
    EXPECT_TRUE(transcript().endsWith("Stopped."));

    // The next message starts a new conversation.
    scrie("y");
    asteapta_sfarsitul();
    const QList<fals::Cerere> c = chat->vazute();
    // The stopped request reached the server and counts as the first. The second has just two
    // messages, so nothing of the stopped conversation is sent again.
    ASSERT_EQ(c.size(), 2);
    EXPECT_EQ(c[1].json()["messages"].size(), 2u);
    EXPECT_TRUE(transcript().endsWith("AI: Done."));
}

TEST_F(TestCereri, EroareaServeruluiIntraInTranscriptCuRosu) {
    panou_ai::DocherAI& p = pe_lm_studio();
    {
        std::lock_guard lock(chat->m);
        // The first round succeeds and leaves changes in the drawing, then the second fails. The
        // error line must end with the HTTP status and its reason, without the HTML body.
        chat->rand = {
            apeluri({{"add_shapes", FORME}}),
            fals::Raspuns::text(500, "Internal Server Error", "<html><b>boom</b></html>")};
    }
    scrie("x");
    asteapta_sfarsitul();
    EXPECT_TRUE(transcript().endsWith("Error: HTTP 500: Internal Server Error"))
        << transcript().toStdString();
    EXPECT_TRUE(p.istoric->toHtml().contains("#aa0000"));
    EXPECT_FALSE(p.conv);
    // What the first round changed is still offered.
    EXPECT_EQ(stare_ai(), "Look at the drawing: Keep or Discard?");
    captura_pagina("ai_eroare.png");
    // Sent while Keep or Discard is still pending. The failed conversation was dropped, so this
    // request starts again from two messages.
    scrie("again");
    asteapta_sfarsitul();
    EXPECT_EQ(chat->vazute().last().json()["messages"].size(), 2u);
    // A new message settled the pending choice as Keep.
    EXPECT_EQ(ed()._undo.size(), 1);
}

TEST_F(TestCereri, UnModelCareCheamaMereuUnelteSeOpresteDupa30DeRunde) {
    pe_lm_studio();
    // The queue stays empty, so this answers each request. Every reply pairs a valid call with one
    // whose JSON is cut off, and since tool calls always lead to another round, only the round
    // limit can end the loop.
    chat->mereu = [] { return apeluri({{"read_drawing", "{}"}, {"add_layer", "{\"nume\": "}}); };
    scrie("loop");
    asteapta_sfarsitul();
    EXPECT_EQ(chat->vazute().size(), 30);
    EXPECT_TRUE(transcript().endsWith("Stopped after 30 rounds.")) << transcript().toStdString();
    // Arguments that are not JSON are answered with their fault, untried.
    EXPECT_TRUE(transcript().contains("• layer: invalid JSON arguments: "))
        << transcript().toStdString();
    // Still the single layer of a new drawing: the call with broken arguments was never carried
    // out in any round.
    EXPECT_TRUE(ed().doc->layere.size() == 1);
}

TEST_F(TestCereri, CasutaDeCerere) {
    panou_ai::DocherAI& p = pe_lm_studio();
    const QString bun_venit = transcript();
    QTest::keyClick(p.intrare, Qt::Key_Return);
    tasteaza(p.intrare, "   ");
    QTest::keyClick(p.intrare, Qt::Key_Enter);
    EXPECT_EQ(transcript(), bun_venit);
    EXPECT_TRUE(chat->vazute().isEmpty());
    // Removes the three spaces typed above, which would otherwise begin the next message.
    p.intrare->clear();

    // Shift+Enter breaks the line; the message keeps it.
    tasteaza(p.intrare, "a <b>bold</b> & 'q'");
    QTest::keyClick(p.intrare, Qt::Key_Return, Qt::ShiftModifier);
    tasteaza(p.intrare, "second line");
    EXPECT_EQ(p.intrare->toPlainText(), "a <b>bold</b> & 'q'\nsecond line");
    {
        std::lock_guard lock(chat->m);
        // The 800 ms delay keeps the request running while the next text is typed and Enter is
        // pressed.
        fals::Raspuns lent = text("<i>not markup</i>");
        lent.intarziere_ms = 800;
        chat->rand = {lent};
    }
    QTest::keyClick(p.intrare, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_TRUE(p.intrare->toPlainText().isEmpty());
    // Enter while the request runs leaves the text where it is.
    tasteaza(p.intrare, "next");
    QTest::keyClick(p.intrare, Qt::Key_Return);
    EXPECT_EQ(p.intrare->toPlainText(), "next");
    asteapta_sfarsitul();
    EXPECT_EQ(chat->vazute().size(), 1);
    // The model receives the text exactly as typed; escaping is applied only to what the
    // transcript displays.
    EXPECT_EQ(chat->vazute()[0].json()["messages"][1]["content"],
              "a <b>bold</b> & 'q'\nsecond line");
    const QString html = p.istoric->toHtml();
    EXPECT_TRUE(html.contains("&lt;b&gt;bold&lt;/b&gt; &amp; 'q'<br />second line"))
        << html.toStdString();
    // Seeing the tags in the plain text proves that the reply was escaped too: read as markup,
    // they would vanish from it.
    EXPECT_TRUE(transcript().contains("AI: <i>not markup</i>"));

    // New conversation clears the transcript to its welcome.
    clic(p.b_nou);
    EXPECT_EQ(transcript(), bun_venit);
    EXPECT_FALSE(p.conv);
}

TEST_F(TestCereri, ModelulAlesSiConversatia) {
    setari_program().setValue("ai/model_lmstudio", "gone");
    panou_ai::DocherAI& p = fereastra();
    deschide();
    alege("lmstudio");
    // A stored model the server no longer lists: the first one, the setting kept.
    EXPECT_EQ(p.model->currentText(), "qwen-a");
    // Falling back to the first model does not overwrite the stored name; the setting changes only
    // below, when the user picks a model.
    EXPECT_EQ(setari_program().value("ai/model_lmstudio").toString(), "gone");
    scrie("x");
    asteapta_sfarsitul();
    ASSERT_TRUE(p.conv);
    const auto conv = p.conv;
    // The user picks the conversation's own model: it goes on; another: a new one.
    const auto alege_model = [&p](const QString& m) {
        // The pick is a real click in the popup because QComboBox emits activated for it even when
        // the row is already current, as with qwen-a below; setCurrentIndex() would not.
        p.model->showPopup();
        QAbstractItemView* v = p.model->view();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(v->window()));
        const QModelIndex i = v->model()->index(p.model->findText(m), 0);
        QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(i).center());
        ASTEAPTA_MS(!v->isVisible(), 5000);
    };
    alege_model("qwen-a");
    EXPECT_EQ(p.conv, conv);
    EXPECT_EQ(setari_program().value("ai/model_lmstudio").toString(), "qwen-a");
    alege_model("qwen-b");
    EXPECT_EQ(p.model->currentText(), "qwen-b");
    EXPECT_EQ(setari_program().value("ai/model_lmstudio").toString(), "qwen-b");
    // The new model starts without the old messages, hence the two in its first request, while the
    // text already in the transcript stays.
    EXPECT_FALSE(p.conv);
    const QString t = transcript();
    scrie("y");
    asteapta_sfarsitul();
    EXPECT_EQ(chat->vazute().last().json()["model"], "qwen-b");
    EXPECT_EQ(chat->vazute().last().json()["messages"].size(), 2u);
    EXPECT_TRUE(transcript().startsWith(t));
}
