// The engine is given the fake's addresses once, before anything uses them.

#include "ajutor.h"

#include "ai/ai_furnizori.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace ajutor_ai {

namespace {

// Gives the AI tests their shared surroundings: one fake HTTP server, one free port and one set of
// model bytes, all written into the engine's settings by SetUp before the first test. TearDown
// stops the workers and the local server first, and only then deletes the fake they may still be
// talking to. The accessors below are therefore good only between the two.
fals::ServerHttp* g_server = nullptr;
quint16 g_port = 0;

QByteArray fa_model() {
    // Three whole pieces and a part of one: resuming and the last piece both show.
    QByteArray b(3 * (1 << 20) + 12345, Qt::Uninitialized);
    // The bytes depend on the index alone, so the digest is the same on each run; i = 7 gives (217
    // + 1) % 251 = 218.
    for (qsizetype i = 0; i < b.size(); ++i)
        b[i] = static_cast<char>((i * 31 + i / 7) % 251);
    return b;
}

class Mediu : public ::testing::Environment {
public:
    void SetUp() override {
        g_server = new fals::ServerHttp();
        ASSERT_TRUE(g_server->asculta());
        g_port = fals::port_liber();
        ai_local::Legaturi& l = ai_local::legaturi();
        l.lmstudio = adresa_fals("lmstudio");
        l.ollama = adresa_fals("ollama");
        l.claude = adresa_fals("claude");
        l.openai = adresa_fals("openai");
        l.port = g_port;
        l.timp_cerere = 20;
        l.url = g_server->adresa(QStringLiteral("/descarcari/quilvane-ai/model.gguf"));
        l.marime = model().size();
        l.sha256 = QString::fromLatin1(
            QCryptographicHash::hash(model(), QCryptographicHash::Sha256).toHex());
        l.asteptare_oprire_ms = 500;
    }
    void TearDown() override {
        ai_local::opreste_firele();
        ai_local::opreste();
        delete g_server;
        g_server = nullptr;
    }
};

[[maybe_unused]] ::testing::Environment* const mediu =
    ::testing::AddGlobalTestEnvironment(new Mediu);

} // namespace

fals::ServerHttp& server() {
    return *g_server;
}

quint16 port_local() {
    return g_port;
}

const QByteArray& model() {
    static const QByteArray m = fa_model();
    return m;
}

// The length comes from resize and no model bytes are written; a given size replaces the full one.
void Local::pune_model(std::optional<qint64> marime) const {
    ASSERT_TRUE(QDir().mkpath(ai_local::dosar()));
    QFile f(ai_local::cale_model());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_TRUE(f.resize(marime.value_or(ai_local::MARIME())));
}

} // namespace ajutor_ai
