// The conversation in both wire formats against the loopback fake.

#include "ajutor.h"

#include "ai/ai_furnizori.h"
#include "ai/ai_unelte.h"
#include "model/model.h"

#include <gtest/gtest.h>

using namespace ai_furnizori;
using ajutor_ai::adresa_fals;
using ajutor_ai::server;
using fals::Cerere;
using fals::Raspuns;

namespace {

// Replies in turn, one per request.
void raspunsuri(std::vector<Raspuns> r) {
    // Drops what earlier tests recorded, so cereri()[0] is the first request made after this call.
    // trateaza alone only swaps the handler.
    server().goleste();
    // The handler outlives this function, so the queue and its position live in shared pointers.
    // The position also has to change inside a lambda whose captures are const, which works
    // through the pointer.
    auto coada = std::make_shared<std::vector<Raspuns>>(std::move(r));
    auto i = std::make_shared<size_t>(0);
    // A request beyond the queue gets a 500, so a step that sends too much fails with an HTTP
    // error and does not read past the vector.
    server().trateaza([coada, i](const Cerere&) {
        return *i < coada->size() ? (*coada)[(*i)++] : Raspuns::text(500, "Error", "no more");
    });
}

// The Anthropic fake: only the right key and version get an answer.
Raspuns anthropic(const Cerere& c, const Json& r) {
    // Both headers must match. A refusal puts its text in error.message, which the client shows as
    // "HTTP 401: bad key".
    if (c.antet("x-api-key") != "sk-test-anthropic" || c.antet("anthropic-version") != "2023-06-01")
        return Raspuns::json({{"type", "error"}, {"error", {{"message", "bad key"}}}}, 401,
                             "Unauthorized");
    return Raspuns::json(r);
}

// Keys in the order the object holds them. Comparing with a vector therefore also fails when the
// members are right but reordered.
std::vector<std::string> chei(const Json& o) {
    std::vector<std::string> r;
    for (const auto& [k, v] : o.items())
        r.push_back(k);
    return r;
}

// One-line text of a value. Comparing texts is stricter than comparing Json values, since member
// order counts too.
QString scris(const Json& j) {
    return QString::fromUtf8(model::scrie_json_linie(j, true));
}

} // namespace

// The two formats keep the instructions in different places. The openai format stores them as the
// first message, while the anthropic format starts with an empty history and sends them in the
// "system" field of each request.
TEST(Conversatie, IstoriculDeInceput) {
    // The two extra slashes must be gone from o.adresa, or the request paths built on it would
    // contain "//".
    Conversatie o("lmstudio", adresa_fals("lmstudio") + "//", "", "m");
    ASSERT_EQ(o.mesaje.size(), 1u);
    EXPECT_EQ(o.mesaje[0]["role"], "system");
    EXPECT_EQ(QString::fromStdString(o.mesaje[0]["content"].get<std::string>()),
              ai_unelte::INSTRUCTIUNI());
    EXPECT_EQ(o.adresa, adresa_fals("lmstudio"));
    EXPECT_EQ(o.format, "openai");
    Conversatie a("claude", adresa_fals("claude"), "k", "m");
    EXPECT_TRUE(a.mesaje.empty());
    EXPECT_EQ(a.format, "anthropic");
    // An unknown provider already fails in the constructor, with std::out_of_range and not with
    // one of the program's own errors.
    EXPECT_THROW(Conversatie("nobody", "", "", ""), std::out_of_range);
}

TEST(Conversatie, AnthropicCerereaSiRaspunsul) {
    // The blocks cover each way a reply is read. The two complete text blocks are joined without a
    // separator, "Drawing " + "the door.". The thinking block, the block without a type and the
    // text block without a text add nothing. The three tool_use blocks become calls, in order.
    const Json r1 = Json::parse(R"({"id": "msg_1", "content": [
        {"type": "text", "text": "Drawing "},
        {"type": "tool_use", "id": "tu_1", "name": "add_shapes", "input": {"shapes": []}},
        {"type": "thinking", "thinking": "hm", "signature": "s"},
        {"text": "ignored: no type"},
        {"type": "text"},
        {"type": "text", "text": "the door."},
        {"input": {}, "name": "read_drawing", "type": "tool_use", "id": "tu_2"},
        {"type": "tool_use", "id": "tu_3", "name": "read_drawing"}],
        "stop_reason": "tool_use"})");
    server().goleste();
    server().trateaza([r1](const Cerere& c) { return anthropic(c, r1); });

    Conversatie a("claude", adresa_fals("claude") + "//", "sk-test-anthropic", "claude-x");
    // The letters outside ASCII give the byte check on the request body below something to catch.
    a.utilizator("Ușă 600");
    // One step sends the history, appends the reply to it and returns the text with the calls.
    // Running the calls is left to the caller, who hands the results to rezultate().
    const auto [text, apeluri] = a.pas();
    EXPECT_EQ(text, "Drawing the door.");
    ASSERT_EQ(apeluri.size(), 3u);
    EXPECT_EQ(apeluri[0].id, "tu_1");
    EXPECT_EQ(apeluri[0].nume, "add_shapes");
    EXPECT_EQ(apeluri[0].argumente, Json({{"shapes", Json::array()}}));
    // tu_2 has an empty input and tu_3 has none at all. Both must give an empty object, so a tool
    // can look up members without checking for null first.
    EXPECT_EQ(apeluri[1].argumente, Json::object());
    EXPECT_EQ(apeluri[2].argumente, Json::object());
    // The history holds the reply's content as received, member order included.
    ASSERT_EQ(a.mesaje.size(), 2u);
    EXPECT_EQ(chei(a.mesaje[1]), (std::vector<std::string>{"role", "content"}));
    // Also the blocks that gave neither text nor a call are kept, such as the thinking block with
    // its signature.
    EXPECT_EQ(scris(a.mesaje[1]["content"]), scris(r1["content"]));

    const QList<Cerere> c = server().cereri();
    ASSERT_EQ(c.size(), 1);
    EXPECT_EQ(c[0].cale, "/claude/v1/messages");
    const Json corp = c[0].json();
    // The order of the members is part of the check, not only their presence.
    EXPECT_EQ(chei(corp),
              (std::vector<std::string>{"model", "max_tokens", "system", "messages", "tools"}));
    EXPECT_EQ(corp["max_tokens"], 8000);
    EXPECT_EQ(QString::fromStdString(corp["system"].get<std::string>()), ai_unelte::INSTRUCTIUNI());
    ASSERT_EQ(corp["tools"].size(), 6u);
    // The schema of a tool is called "input_schema" here and "parameters" in the openai format.
    EXPECT_EQ(chei(corp["tools"][0]),
              (std::vector<std::string>{"name", "description", "input_schema"}));
    EXPECT_EQ(corp["tools"][3]["name"], "change_shape");
    // Pure ASCII on the wire.
    for (const char ch : c[0].corp)
        ASSERT_LT(static_cast<unsigned char>(ch), 0x80);

    // The results go back as one user message; the next step re-sends the
    // history byte for byte.
    a.rezultate({{"tu_1", "{\"shapes\": []}"}, {"tu_2", "ok"}, {"tu_3", "ok"}});
    // The user's text, the reply and the message with the results.
    ASSERT_EQ(a.mesaje.size(), 3u);
    // A result is a text even when it holds JSON, so its quotes appear escaped and are not turned
    // into an object.
    EXPECT_EQ(
        scris(a.mesaje[2]),
        R"({"role": "user", "content": [{"type": "tool_result", "tool_use_id": "tu_1", "content": "{\"shapes\": []}"}, )"
        R"({"type": "tool_result", "tool_use_id": "tu_2", "content": "ok"}, )"
        R"({"type": "tool_result", "tool_use_id": "tu_3", "content": "ok"}]})");
    // The extra pair of braces makes "content" a list with one block. With one pair fewer it would
    // be a plain object.
    const Json r2 = {{"content", {{{"type", "text"}, {"text", "Gata."}}}}};
    // No goleste() here: the first request stays recorded, which is why the second is found at
    // index 1 below.
    server().trateaza([r2](const Cerere& x) { return anthropic(x, r2); });
    // Taken before the step, because pas() appends the reply and the history would then be one
    // message longer than the one sent.
    const QString istoric = scris(a.mesaje);
    EXPECT_EQ(a.pas().first, "Gata.");
    EXPECT_EQ(scris(server().cereri()[1].json()["messages"]), istoric);

    // An empty result list still makes its message.
    a.rezultate({});
    EXPECT_EQ(scris(a.mesaje.back()), R"({"role": "user", "content": []})");

    // A wrong key is an HTTP error; the history stays as it was.
    Conversatie gresit("claude", adresa_fals("claude"), "sk-test-wrong", "claude-x");
    gresit.utilizator("x");
    // Written out instead of EXPECT_THROW because the text is checked too. ADD_FAILURE covers the
    // case where nothing is thrown.
    try {
        gresit.pas();
        ADD_FAILURE();
    } catch (const EroareAI& e) {
        EXPECT_EQ(e.mesaj(), "HTTP 401: bad key");
    }
    // Only the user's message is left: a failed request appends nothing.
    EXPECT_EQ(gresit.mesaje.size(), 1u);
}

TEST(Conversatie, AnthropicRaspunsuriStricate) {
    // One reply for each of the three steps below, in this order. This fake does not look at the
    // key.
    raspunsuri({Raspuns::json({{"content", {{{"type", "tool_use"}, {"name", "read_drawing"}}}}}),
                Raspuns::json(Json::array({1})), Raspuns::json({{"stop_reason", "end_turn"}})});
    Conversatie a("claude", adresa_fals("claude"), "sk-test-anthropic", "m");
    // A tool_use block without "id": a general error naming it, the reply kept.
    try {
        a.pas();
        // The handler for EroareAI has to stand before the one for Eroare: handlers are tried in
        // order, and a broader one placed first would hide the wrong type.
        ADD_FAILURE();
    } catch (const EroareAI&) {
        ADD_FAILURE() << "not a provider error";
    } catch (const Eroare& e) {
        EXPECT_TRUE(e.mesaj().contains("\"id\"")) << e.mesaj().toStdString();
    }
    // No user message was added, so the one entry is the reply itself. It is appended before its
    // calls are read.
    EXPECT_EQ(a.mesaje.size(), 1u);
    // A reply that is not a map: nothing appended.
    EXPECT_THROW(a.pas(), RaspunsNeasteptat);
    // Still the reply from the first step.
    EXPECT_EQ(a.mesaje.size(), 1u);
    // No content: an empty list, no text, no call.
    const auto [t, ap] = a.pas();
    EXPECT_EQ(t, "");
    EXPECT_TRUE(ap.empty());
    // The reply had only a "stop_reason". The history still gets a complete message, with an empty
    // list in place of the missing content.
    EXPECT_EQ(scris(a.mesaje.back()), R"({"role": "assistant", "content": []})");
}

TEST(Conversatie, OpenAiCerereaPeFurnizori) {
    struct Caz {
        const char* furnizor;
        // The expected bytes of the temperature, with the comma and the space after it. They keep
        // "0, " from matching 0.0 or 0.3.
        const char* temperatura;
        // Whether "reasoning_effort" must be sent. Of the four providers only openai goes without
        // it.
        bool efort;
    } cazuri[] = {{"quilvane", "\"temperature\": 0, ", true},
                  {"lmstudio", "\"temperature\": 0.3, ", true},
                  {"ollama", "\"temperature\": 0.3, ", true},
                  {"openai", "\"temperature\": 0.3, ", false}};
    for (const Caz& c : cazuri) {
        // Starts a new record for each provider, so at(0) below is this provider's request.
        raspunsuri({Raspuns::json(
            {{"choices", {{{"message", {{"role", "assistant"}, {"content", "hi"}}}}}}})});
        // The table sends quilvane to ai_local::ADRESA(), on the local port, so this case borrows
        // the lmstudio address. The body still follows the provider's name: the temperature stays
        // 0 and not 0.3.
        const QString adr = c.furnizor == std::string("quilvane")
                                ? adresa_fals("lmstudio")
                                : FURNIZORI().gaseste(c.furnizor)->adresa;
        Conversatie o(c.furnizor, adr + "/", c.furnizor == std::string("openai") ? "sk-test-o" : "",
                      "m1");
        o.utilizator("salut");
        EXPECT_EQ(o.pas().first, "hi") << c.furnizor;
        const Cerere r = server().cereri().at(0);
        EXPECT_TRUE(r.cale.endsWith("/v1/chat/completions")) << r.cale.toStdString();
        EXPECT_FALSE(r.cale.contains("//"));
        const Json corp = r.json();
        // Built in the expected order: "reasoning_effort", where it is sent, stands between
        // "temperature" and "tools".
        std::vector<std::string> asteptat = {"model", "messages", "temperature"};
        if (c.efort) asteptat.push_back("reasoning_effort");
        asteptat.push_back("tools");
        EXPECT_EQ(chei(corp), asteptat) << c.furnizor;
        // Checked on the raw bytes, since parsed numbers compare equal for 0 and 0.0.
        EXPECT_TRUE(r.corp.contains(c.temperatura)) << c.furnizor;
        if (c.efort) {
            EXPECT_EQ(corp["reasoning_effort"], "low");
        }
        EXPECT_EQ(corp["tools"][0]["type"], "function");
        EXPECT_EQ(chei(corp["tools"][0]["function"]),
                  (std::vector<std::string>{"name", "description", "parameters"}));
        // The system message from the constructor and the user's text.
        EXPECT_EQ(corp["messages"].size(), 2u);
        // With an empty key the value must be empty too, not "Bearer " with nothing after it.
        EXPECT_EQ(r.antet("Authorization"), c.furnizor == std::string("openai")
                                                ? QByteArray("Bearer sk-test-o")
                                                : QByteArray());
    }
}

TEST(Conversatie, OpenAiApeluriDeUnelte) {
    // Five calls, one for each form of "arguments": valid JSON in a text, an empty text, null, no
    // member at all, and a text cut off in the middle.
    const Json r = Json::parse(R"({"id": "c1", "choices": [{"index": 0, "message": {
        "content": null, "refusal": null, "role": "assistant", "reasoning_content": "x",
        "tool_calls": [
          {"id": "call_1", "type": "function", "function": {"name": "add_shapes", "arguments": "{\"shapes\": [{\"tip\": \"cerc\"}]}"}},
          {"id": "call_2", "type": "function", "function": {"name": "read_drawing", "arguments": ""}},
          {"id": "call_3", "type": "function", "function": {"name": "read_drawing", "arguments": null}},
          {"id": "call_4", "type": "function", "function": {"name": "read_drawing"}},
          {"id": "call_5", "type": "function", "function": {"name": "add_layer", "arguments": "{\"nume\": "}}]}}]})");
    raspunsuri({Raspuns::json(r)});
    Conversatie o("ollama", adresa_fals("ollama"), "", "m");
    o.utilizator("u");
    const auto [text, apeluri] = o.pas();
    // A null content is read as an empty text for the caller, while the history below keeps the
    // null.
    EXPECT_EQ(text, "");
    ASSERT_EQ(apeluri.size(), 5u);
    EXPECT_EQ(apeluri[0].argumente, Json::parse(R"({"shapes": [{"tip": "cerc"}]})"));
    // The empty text, the null and the missing member all mean a call without arguments.
    for (int i : {1, 2, 3})
        EXPECT_EQ(apeluri[i].argumente, Json::object()) << i;
    // Arguments that cannot be parsed do not stop the step. The call comes back with "_eroare" as
    // its only member, so the other four calls are not lost and call_5 can still be answered by
    // its id.
    ASSERT_TRUE(apeluri[4].argumente.contains("_eroare"));
    EXPECT_EQ(apeluri[4].argumente.size(), 1u);
    EXPECT_TRUE(QString::fromStdString(apeluri[4].argumente["_eroare"].get<std::string>())
                    .startsWith("invalid JSON arguments: "));
    EXPECT_EQ(apeluri[4].id, "call_5");
    // Only role, content and tool_calls stay, in the message's own order.
    const Json& m = o.mesaje.back();
    // "refusal" and "reasoning_content" are dropped. "content" stays ahead of "role" because the
    // reply had it so.
    EXPECT_EQ(chei(m), (std::vector<std::string>{"content", "role", "tool_calls"}));
    EXPECT_TRUE(m["content"].is_null());
    // The calls go into the history as received, including the null and the broken text of call_5,
    // not in their parsed form.
    EXPECT_EQ(scris(m["tool_calls"]), scris(r["choices"][0]["message"]["tool_calls"]));

    // Each result becomes a message of its own, so 3 + 2 = 5. The anthropic format packs them all
    // into one. Calls left without a result are not checked here.
    o.rezultate({{"call_1", "a"}, {"call_2", "b"}});
    ASSERT_EQ(o.mesaje.size(), 5u);
    EXPECT_EQ(scris(o.mesaje[3]), R"({"role": "tool", "tool_call_id": "call_1", "content": "a"})");
    EXPECT_EQ(scris(o.mesaje[4]), R"({"role": "tool", "tool_call_id": "call_2", "content": "b"})");
    // No results add no message, whereas the anthropic format appends one with an empty list.
    o.rezultate({});
    EXPECT_EQ(o.mesaje.size(), 5u);
}

TEST(Conversatie, OpenAiRaspunsuriFaraMesaj) {
    // Long enough that the error text has to be cut to stay within 300 characters.
    const std::string lung(1000, 'x');
    // The first three replies have no message to keep: no "choices", an empty list, and a choice
    // without "message". The fourth gives its arguments as an object instead of a text, and the
    // fifth has a call without "id".
    raspunsuri(
        {Raspuns::json({{"error", "no choices here"}, {"detail", lung}}),
         Raspuns::json({{"choices", Json::array()}}),
         Raspuns::json({{"choices", {{{"index", 0}}}}}),
         Raspuns::json({{"choices",
                         {{{"message",
                            {{"role", "assistant"},
                             {"tool_calls",
                              {{{"id", "c"},
                                {"function", {{"name", "x"}, {"arguments", {{"a", 1}}}}}}}}}}}}}}),
         Raspuns::json({{"choices",
                         {{{"message",
                            {{"role", "assistant"},
                             {"tool_calls", {{{"function", {{"name", "x"}}}}}}}}}}}})});
    Conversatie o("lmstudio", adresa_fals("lmstudio"), "", "m");
    for (int i = 0; i < 3; ++i) {
        try {
            o.pas();
            ADD_FAILURE() << i;
        } catch (const EroareAI& e) {
            EXPECT_LE(e.mesaj().size(), 300) << i;
            if (i == 0) {
                // The error quotes the start of the reply itself, members in the order received.
                EXPECT_TRUE(e.mesaj().startsWith(R"({"error": "no choices here", "detail": "xxx)"));
            }
        }
        // Only the system message: without a message in the reply there is nothing to append.
        EXPECT_EQ(o.mesaje.size(), 1u) << i;
    }
    // Arguments that are not a text, and a call without "id": general errors
    // after the reply was appended.
    EXPECT_THROW(o.pas(), RaspunsNeasteptat);
    // The system message and the fourth reply, which was kept although its call could not be read.
    EXPECT_EQ(o.mesaje.size(), 2u);
    try {
        o.pas();
        ADD_FAILURE();
    } catch (const EroareAI&) {
        ADD_FAILURE();
    } catch (const Eroare& e) {
        EXPECT_TRUE(e.mesaj().contains("\"id\""));
    }
    EXPECT_EQ(o.mesaje.size(), 3u);
}
