// Requests, headers and model lists against the loopback fake.

#include "ajutor.h"

#include "ai/ai_furnizori.h"

#include <gtest/gtest.h>

using namespace ai_furnizori;
using ajutor_ai::adresa_fals;
using ajutor_ai::server;
using fals::Cerere;
using fals::Raspuns;

namespace {

// Every request answered with `r`.
void raspunde(const Raspuns& r) {
    // The same answer serves any number of requests, so a test may repeat a call without setting
    // it again.
    server().goleste();
    server().trateaza([r](const Cerere&) { return r; });
}

// The model list that the fake's /models gives.
void lista(std::initializer_list<const char*> ids) {
    // Made an array from the start: with no ids the reply then has an empty list, where a default
    // Json would be null.
    Json d = Json::array();
    for (const char* id : ids)
        d.push_back({{"id", id}, {"object", "model"}});
    raspunde(Raspuns::json({{"object", "list"}, {"data", d}}));
}

// Only EroareAI is caught; other types pass through and fail the test. The text returned when
// nothing was thrown lets a test tell success apart from an empty message.
QString mesaj_ai(const std::function<void()>& f) {
    try {
        f();
    } catch (const EroareAI& e) {
        return e.mesaj();
    }
    return QStringLiteral("(no EroareAI)");
}

} // namespace

TEST(Furnizori, TabelulSiConstantele) {
    const auto& t = FURNIZORI();
    // ASSERT, because the loop below takes one entry of chei per row and would run past its end on
    // a longer table.
    ASSERT_EQ(t.size(), 5);
    const QStringList chei = {"quilvane", "lmstudio", "ollama", "claude", "openai"};
    int i = 0;
    for (const auto& [k, f] : t)
        EXPECT_EQ(k, chei[i++]);
    EXPECT_EQ(t.gaseste("quilvane")->adresa, ai_local::ADRESA());
    EXPECT_EQ(ai_local::ADRESA(),
              QStringLiteral("http://127.0.0.1:%1/v1").arg(ajutor_ai::port_local()));
    EXPECT_EQ(t.gaseste("claude")->format, "anthropic");
    EXPECT_TRUE(t.gaseste("openai")->cheie);
    EXPECT_FALSE(t.gaseste("ollama")->cheie);
    EXPECT_EQ(MAX_TOKENI, 8000);
    EXPECT_EQ(EFORT_LOCAL, "low");
}

TEST(Furnizori, Antete) {
    using A = DictOrdonat<QString, QString>;
    // Flattens the headers to "name=value" texts, so one comparison covers names, values and
    // order.
    const auto perechi = [](const A& a) {
        QStringList r;
        for (const auto& [k, v] : a)
            r << k + "=" + v;
        return r;
    };
    // The anthropic headers are sent even with an empty key, whereas the openai format leaves its
    // header out.
    EXPECT_EQ(perechi(_antet("claude", "")),
              (QStringList{"x-api-key=", "anthropic-version=2023-06-01"}));
    EXPECT_EQ(perechi(_antet("claude", "sk-test-a")),
              (QStringList{"x-api-key=sk-test-a", "anthropic-version=2023-06-01"}));
    EXPECT_TRUE(_antet("ollama", "").empty());
    EXPECT_EQ(perechi(_antet("openai", "sk-test-o")),
              (QStringList{"Authorization=Bearer sk-test-o"}));
    EXPECT_THROW(_antet("nobody", ""), std::out_of_range);
}

TEST(Furnizori, GetCuTipulDeContinutSiPostInAscii) {
    raspunde(Raspuns::json({{"ok", true}}));
    EXPECT_EQ(_cere(adresa_fals("lmstudio") + "/x"), Json({{"ok", true}}));
    // Filled member by member, since the raw body is compared below and depends on this order.
    Json corp = Json::object();
    corp["model"] = "m";
    // The last character lies outside the 16-bit range and must be written as two escapes. For
    // U+1F600, 0x1F600 - 0x10000 = 0xF600; its upper ten bits give d83d and its lower ten de00.
    corp["text"] = "Ușă «600» 😀";
    corp["t"] = 0.3;
    EXPECT_EQ(_cere(adresa_fals("lmstudio") + "/y", corp,
                    {{"X-Extra", "1"}, {"content-type", "text/plain"}}),
              Json({{"ok", true}}));
    const QList<Cerere> c = server().cereri();
    ASSERT_EQ(c.size(), 2);
    EXPECT_EQ(c[0].metoda, "GET");
    EXPECT_EQ(c[0].cale, "/lmstudio/v1/x");
    // The type is sent even with a GET, which has no body.
    EXPECT_EQ(c[0].antet("Content-Type"), "application/json");
    EXPECT_TRUE(c[0].corp.isEmpty());
    // The method follows from the body: giving one turns the request into a POST.
    EXPECT_EQ(c[1].metoda, "POST");
    EXPECT_EQ(c[1].antet("X-Extra"), "1");
    // A header of the same name replaces the default one.
    EXPECT_EQ(c[1].antet("Content-Type"), "text/plain");
    EXPECT_EQ(c[1].corp,
              R"({"model": "m", "text": "U\u0219\u0103 \u00ab600\u00bb \ud83d\ude00", "t": 0.3})");
}

TEST(Furnizori, LoopbackulOcolesteProxyul) {
    // A proxy that does not exist: the request must go straight to the fake.
    ajutor_ai::Variabila p("http_proxy",
                           "http://127.0.0.1:" + QByteArray::number(fals::port_liber()));
    // Both spellings are set, because either may be the one that is read.
    ajutor_ai::Variabila p2("HTTP_PROXY",
                            "http://127.0.0.1:" + QByteArray::number(fals::port_liber()));
    raspunde(Raspuns::json({{"data", Json::array()}}));
    EXPECT_TRUE(modele("ollama", adresa_fals("ollama")).isEmpty());
    // The request reached the fake itself. Through the proxy it would have failed, as nothing
    // listens on that port.
    EXPECT_EQ(server().cereri().size(), 1);
}

TEST(Furnizori, ListeleDeModele) {
    // For openai the list is filtered and sorted downwards. The audio, deep-research and image
    // models fall out, and so do names that begin with neither "gpt-" nor "o" and a digit. Case
    // counts, so "GPT-5" is dropped too.
    lista({"gpt-4o", "gpt-4o-audio-preview", "o3-mini", "o4-mini-deep-research", "dall-e-3",
           "gpt-image-1", "o1", "GPT-5", "o5-x", "chatgpt-4o"});
    EXPECT_EQ(modele("openai", adresa_fals("openai") + "//", "sk-test-k"),
              (QStringList{"o5-x", "o3-mini", "o1", "gpt-4o"}));
    ASSERT_EQ(server().cereri().size(), 1);
    EXPECT_EQ(server().cereri()[0].cale, "/openai/v1/models");
    EXPECT_EQ(server().cereri()[0].antet("Authorization"), "Bearer sk-test-k");

    // Other servers keep every name, even "gpt-4o-audio", and are sorted upwards. Capitals come
    // before small letters, so "Llama" is first. The last three names are spelled as UTF-8 bytes.
    lista({"qwen", "gpt-4o-audio", "Llama", "ab", "a", "\xc3\xa9t\xc3\xa9", "\xf0\x9f\x98\x80",
           "\xef\xbd\x81"});
    // Code-point order: U+FF41 comes before U+1F600 (UTF-16 units would say otherwise).
    EXPECT_EQ(modele("ollama", adresa_fals("ollama") + "/"),
              (QStringList{"Llama", "a", "ab", "gpt-4o-audio", "qwen", "été", "ａ", "😀"}));
    EXPECT_FALSE(server().cereri()[0].are_antet("Authorization"));

    // Claude's names are not filtered, but they are sorted downwards like those of openai.
    lista({"claude-a", "claude-c", "claude-b"});
    EXPECT_EQ(modele("claude", adresa_fals("claude"), "sk-test-c"),
              (QStringList{"claude-c", "claude-b", "claude-a"}));
    EXPECT_EQ(server().cereri()[0].antet("x-api-key"), "sk-test-c");
    EXPECT_EQ(server().cereri()[0].antet("anthropic-version"), "2023-06-01");

    // Missing or empty ids are skipped; no "data" is no model.
    raspunde(Raspuns::json({{"data", {{{"id", ""}}, {{"x", 1}}, {{"id", "m1"}}}}}));
    EXPECT_EQ(modele("lmstudio", adresa_fals("lmstudio")), QStringList{"m1"});
    // An object without "data" is an empty list, not an error; a reply of another shape is one, as
    // a later test checks.
    raspunde(Raspuns::json(Json::object()));
    EXPECT_TRUE(modele("lmstudio", adresa_fals("lmstudio")).isEmpty());
}

TEST(Furnizori, EroriHttp) {
    // The text after the status is error.message if there is one, or "error" itself if it is a
    // text. Otherwise, as with an HTML page or an empty message, it is the reason phrase of the
    // status line.
    raspunde(Raspuns::json(
        {{"type", "error"},
         {"error", {{"type", "authentication_error"}, {"message", "invalid x-api-key"}}}},
        401, "Unauthorized"));
    EXPECT_EQ(mesaj_ai([] { _cere(adresa_fals("claude") + "/models"); }),
              "HTTP 401: invalid x-api-key");
    raspunde(Raspuns::json({{"error", "model not loaded"}}, 404, "Not Found"));
    EXPECT_EQ(mesaj_ai([] { _cere(adresa_fals("lmstudio") + "/models"); }),
              "HTTP 404: model not loaded");
    raspunde(Raspuns::text(500, "Internal Server Error", "<html><body>boom</body></html>"));
    EXPECT_EQ(mesaj_ai([] { _cere(adresa_fals("lmstudio") + "/models"); }),
              "HTTP 500: Internal Server Error");
    raspunde(Raspuns::json({{"error", {{"message", ""}}}}, 503, "Service Unavailable"));
    EXPECT_EQ(mesaj_ai([] { _cere(adresa_fals("lmstudio") + "/models"); }),
              "HTTP 503: Service Unavailable");
    // The listing reports the same texts.
    raspunde(Raspuns::json({{"error", {{"message", "bad key"}}}}, 401, "Unauthorized"));
    EXPECT_EQ(mesaj_ai([] { modele("openai", adresa_fals("openai"), "sk-test-bad"); }),
              "HTTP 401: bad key");
}

TEST(Furnizori, EsecuriDeTransportSiDeTimp) {
    // A free port with no listener, so the connection is refused at once and does not run into the
    // time limit.
    const QString refuzat = QStringLiteral("http://127.0.0.1:%1/v1/models").arg(fals::port_liber());
    const QString m = mesaj_ai([&] { _cere(refuzat); });
    // A refusal must stay distinguishable from a timeout, which has a fixed text of its own.
    EXPECT_NE(m, "timeout");
    EXPECT_TRUE(m.contains("refused", Qt::CaseInsensitive)) << m.toStdString();

    raspunde(Raspuns::de_fel(Raspuns::Fel::Atarna));
    // The empty body and headers are there only to reach the last parameter, the time limit, kept
    // short because the fake never answers.
    EXPECT_EQ(mesaj_ai([] { _cere(adresa_fals("lmstudio") + "/models", std::nullopt, {}, 0.3); }),
              "timeout");
    // The same limit must hold for a POST, whose body has already been sent.
    EXPECT_EQ(mesaj_ai([] {
                  _cere(adresa_fals("lmstudio") + "/chat/completions", Json({{"a", 1}}), {}, 0.3);
              }),
              "timeout");
}

TEST(Furnizori, RaspunsuriStricateSuntEroriGenerale) {
    // Closed after the request went out.
    raspunde(Raspuns::de_fel(Raspuns::Fel::Inchide));
    EXPECT_THROW(_cere(adresa_fals("lmstudio") + "/models"), ai_local::EroareRetea);
    // A second request, because EXPECT_THROW also accepts types derived from the one it names and
    // would not notice a provider error. The last handler swallows the expected exception.
    try {
        _cere(adresa_fals("lmstudio") + "/models");
    } catch (const EroareAI&) {
        ADD_FAILURE() << "a broken connection is not a provider error";
    } catch (...) {
    }
    // A success that is not JSON.
    raspunde(Raspuns::text(200, "OK", "<html>hello</html>"));
    // _cere lets the parser's own exception through unchanged.
    EXPECT_THROW(_cere(adresa_fals("lmstudio") + "/models"), nlohmann::json::parse_error);
    // The listing turns both into provider errors for its status line.
    EXPECT_NE(mesaj_ai([] { modele("lmstudio", adresa_fals("lmstudio")); }), "(no EroareAI)");
    raspunde(Raspuns::de_fel(Raspuns::Fel::Inchide));
    EXPECT_NE(mesaj_ai([] { modele("lmstudio", adresa_fals("lmstudio")); }), "(no EroareAI)");
    // Valid JSON of the wrong shape: the entries are texts where objects with an "id" are
    // expected.
    raspunde(Raspuns::json({{"data", {"m1", "m2"}}}));
    EXPECT_NE(mesaj_ai([] { modele("lmstudio", adresa_fals("lmstudio")); }), "(no EroareAI)");
    // Here the reply as a whole is a list, so there is no "data" to look up.
    raspunde(Raspuns::json(Json::array({1, 2})));
    EXPECT_NE(mesaj_ai([] { modele("lmstudio", adresa_fals("lmstudio")); }), "(no EroareAI)");
}

TEST(Furnizori, RaspunsurileOstileAuMargini) {
    // Nested past 512 levels: refused before it is parsed.
    raspunde(
        Raspuns::text(200, "OK", QByteArray(600, '[') + QByteArray(600, ']'), "application/json"));
    EXPECT_EQ(mesaj_ai([] { _cere(adresa_fals("lmstudio") + "/models"); }),
              "the reply is nested too deeply");
    // Brackets inside texts do not count.
    raspunde(Raspuns::text(200, "OK", "[\"" + QByteArray(600, '[') + "\"]", "application/json"));
    EXPECT_NO_THROW(_cere(adresa_fals("lmstudio") + "/models"));
    // Past 32 MiB.
    raspunde(Raspuns::text(200, "OK", "\"" + QByteArray(MAX_CORP, 'a') + "\"", "application/json"));
    // The two quotes around MAX_CORP letters put the body two bytes over the limit.
    EXPECT_EQ(mesaj_ai([] { _cere(adresa_fals("lmstudio") + "/models"); }),
              "the reply is too large");
    // The exact limit: 512 levels pass and 513 do not. The braces are never closed, which shows
    // that the check counts over the raw bytes and does not need valid JSON.
    EXPECT_TRUE(_prea_adanc(QByteArray(513, '{')));
    EXPECT_FALSE(_prea_adanc(QByteArray(512, '{')));
}
