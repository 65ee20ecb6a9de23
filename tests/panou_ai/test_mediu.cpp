// The page's process: QUILVANE_AI before main, the fake's addresses and the
// model's digest given to the engine once, before anything uses them.

#include "ajutor_ai.h"
#include "comun/asteapta.h"
#include "comun/combo.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <cstdlib>
#include <gtest/gtest.h>

namespace {

// The panel table reads it once, when the window is first built.
struct PaginaAI {
    // Runs during static initialisation, ahead of main; the last argument 1 replaces any value
    // inherited from the shell.
    PaginaAI() { setenv("QUILVANE_AI", "1", 1); }
} const pagina_ai;

// Valid only between Mediu's SetUp and TearDown; server() dereferences it without a check.
fals::ServerHttp* g_server = nullptr;

class Mediu : public ::testing::Environment {
public:
    void SetUp() override {
        g_server = new fals::ServerHttp();
        // A failed ASSERT returns from SetUp at once, so none of the addresses below are filled
        // in.
        ASSERT_TRUE(g_server->asculta());
        ai_local::Legaturi& l = ai_local::legaturi();
        l.lmstudio = ajutor_panou::adresa_fals("lmstudio");
        l.ollama = ajutor_panou::adresa_fals("ollama");
        l.claude = ajutor_panou::adresa_fals("claude");
        l.openai = ajutor_panou::adresa_fals("openai");
        l.port = fals::port_liber();
        l.timp_cerere = 30;
        // The /descarcari/ prefix is what the handler installed by TestPanou::SetUp matches to
        // serve the model.
        l.url = g_server->adresa(QStringLiteral("/descarcari/quilvane-ai/model.gguf"));
        // The real size: a sparse file stands for the zeros, the fake serves
        // only the tail. Digest of that whole file, made once beforehand.
        l.sha256 =
            QStringLiteral("1dfcfd4184f41e2769b57f0205c516882291e6be10b4d4ea2c2f7ad2c034ec4b");
        l.asteptare_oprire_ms = 500;
    }
    void TearDown() override {
        // The engine is stopped before the server it talks to is deleted.
        ai_local::opreste_firele();
        ai_local::opreste();
        delete g_server;
    }
};

// Registering in a static initialiser gets the environment in before the tests run; GoogleTest
// owns and deletes the object.
[[maybe_unused]] ::testing::Environment* const mediu =
    ::testing::AddGlobalTestEnvironment(new Mediu);

} // namespace

namespace ajutor_panou {

fals::ServerHttp& server() {
    return *g_server;
}

const QByteArray& coada_model() {
    static const QByteArray c = [] {
        QByteArray b(3 * (1 << 20) + 12345, Qt::Uninitialized);
        // Values run from 0 to 250: i = 9 gives (279 + 1) % 251 = 29. The i / 7 term keeps the
        // pattern from repeating every 251 bytes. The digest in Mediu::SetUp covers these bytes,
        // so a new size or formula needs a new digest.
        for (qsizetype i = 0; i < b.size(); ++i)
            b[i] = static_cast<char>((i * 31 + i / 7) % 251);
        return b;
    }();
    return c;
}

// Ids count up from call_1 in the order given. Each argument text goes in as a JSON string,
// unparsed, so a test can also pass malformed arguments.
fals::Raspuns apeluri(const std::vector<std::pair<const char*, const char*>>& a, const char* text) {
    nlohmann::ordered_json tc = nlohmann::ordered_json::array();
    int i = 0;
    for (const auto& [nume, arg] : a)
        tc.push_back({{"id", "call_" + std::to_string(++i)},
                      {"type", "function"},
                      {"function", {{"name", nume}, {"arguments", arg}}}});
    nlohmann::ordered_json m = {{"role", "assistant"}};
    // With a null `text` the key stays present and holds JSON null.
    m["content"] = text ? nlohmann::ordered_json(text) : nlohmann::ordered_json();
    m["tool_calls"] = tc;
    return fals::Raspuns::json({{"choices", {{{"index", 0}, {"message", m}}}}});
}

fals::Raspuns text(const char* t) {
    return fals::Raspuns::json(
        {{"choices", {{{"index", 0}, {"message", {{"role", "assistant"}, {"content", t}}}}}}});
}

void TestPanou::SetUp() {
    TestFereastra::SetUp();
    llama = std::make_unique<ajutor::Variabila>("QUILVANE_LLAMA", QUILVANE_LLAMA_FALS);
    inreg = std::make_unique<ajutor::Variabila>("LLAMA_FALS_ARGUMENTE",
                                                acasa.filePath("argumente.txt").toUtf8());
    server().goleste();
    // The handler keeps its own copy of `chat` rather than `this`; the mutex inside guards what it
    // shares with the test.
    server().trateaza([c = chat](const fals::Cerere& r) {
        const QByteArray cale = r.cale;
        // Must come before the general "/models" test, which this path would also match.
        if (cale.startsWith("/claude/v1/models")) {
            if (r.antet("x-api-key") != "sk-test-claude-1234" ||
                r.antet("anthropic-version") != "2023-06-01")
                return fals::Raspuns::json(
                    {{"type", "error"},
                     {"error",
                      {{"type", "authentication_error"}, {"message", "invalid x-api-key"}}}},
                    401, "Unauthorized");
            return fals::Raspuns::json({{"data", {{{"id", "claude-a"}}, {{"id", "claude-b"}}}}});
        }
        if (cale.endsWith("/models")) {
            nlohmann::ordered_json d = nlohmann::ordered_json::array();
            std::lock_guard lock(c->m);
            for (const QString& m : c->modele)
                d.push_back({{"id", m.toStdString()}});
            return fals::Raspuns::json({{"object", "list"}, {"data", d}});
        }
        if (cale.endsWith("/chat/completions")) {
            std::lock_guard lock(c->m);
            c->cereri.append(r);
            // Queued replies go first, one per request, then `mereu` if set, else "Done.". The
            // request is recorded before any of them.
            if (!c->rand.empty()) {
                fals::Raspuns x = c->rand.front();
                c->rand.pop_front();
                return x;
            }
            return c->mereu ? c->mereu() : text("Done.");
        }
        if (cale.startsWith("/descarcari/")) {
            const qint64 zero = ai_local::MARIME() - coada_model().size();
            const QByteArray range = r.antet("Range");
            // Reads an open-ended range: "bytes=5000-" loses its prefix and final dash and gives
            // 5000. Without the header the offset is 0, which falls in the zeros and gets 416.
            const qint64 de_la =
                range.startsWith("bytes=") ? range.mid(6).chopped(1).toLongLong() : 0;
            if (de_la < zero) return fals::Raspuns::text(416, "Range Not Satisfiable", "");
            fals::Raspuns x =
                fals::Raspuns::text(206, "Partial Content", coada_model().mid(de_la - zero),
                                    "application/octet-stream");
            // Slow enough for a click between two pieces.
            x.bucata = 128 * 1024;
            x.pauza_ms = 100;
            return x;
        }
        return fals::Raspuns::text(404, "Not Found", "");
    });
}

// Engine threads end first, then the handler is dropped, the window closed and the variables
// released, roughly the reverse of SetUp.
void TestPanou::TearDown() {
    ai_local::opreste_firele();
    ai_local::opreste();
    server().trateaza({});
    TestFereastra::TearDown();
    inreg.reset();
    llama.reset();
}

// Builds the window, so a test that changes the environment does it before this call.
panou_ai::DocherAI& TestPanou::fereastra() {
    fa();
    return ai();
}

// The checks make a hidden or disabled button fail the test instead of swallowing the click. A
// failed ASSERT leaves only this helper, not the calling test.
void TestPanou::clic(QAbstractButton* b) {
    ASSERT_TRUE(b->isVisible());
    ASSERT_TRUE(b->isEnabled());
    QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
}

void TestPanou::clic_meniu(const QString& cheie) {
    QMenu* m = f->panouri->meniu;
    // popup() returns at once, unlike exec(), so the click below can follow.
    m->popup(f->panouri->plus->mapToGlobal(QPoint(0, f->panouri->plus->height())));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m));
    QAction* a = f->panouri->actiuni.valoare(cheie);
    ASSERT_NE(a, nullptr);
    QTest::mouseClick(m, Qt::LeftButton, {}, m->actionGeometry(a).center());
    ASTEAPTA_MS(!m->isVisible(), 5000);
}

void TestPanou::deschide() {
    const QString ai_ = QStringLiteral("ai");
    // Clicks the menu entry only when unticked, since a second click would untick it.
    if (!f->panouri->actiuni.valoare(ai_)->isChecked()) clic_meniu(ai_);
    clic(f->panouri->butoane.valoare(ai_));
    ASSERT_TRUE(ai().isVisible());
}

void TestPanou::alege(const QString& cheie) {
    comun::alege_cu_sagetile(ai().furnizor, cheie);
}

void TestPanou::tasteaza(QWidget* w, const QString& text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.unicode() < 0x80) {
            QTest::keyClick(w, c.toLatin1());
            continue;
        }
        // A surrogate pair goes out as one key event: at index 3, n is 2 and the loop resumes at
        // 5.
        const qsizetype n = c.isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, text.mid(i, n), Qt::NoModifier);
        i += n - 1;
    }
}

// Adds to whatever the box already holds; clear it first for an exact text.
void TestPanou::scrie(const QString& t) {
    tasteaza(ai().intrare, t);
    QTest::keyClick(ai().intrare, Qt::Key_Return);
}

void TestPanou::captura_pagina(const QString& nume) {
    // Lets pending layout and paint events finish before the grab.
    QCoreApplication::processEvents();
    EXPECT_TRUE(ai().grab().save(captura(nume)));
}

} // namespace ajutor_panou
