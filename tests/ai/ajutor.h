#pragma once

// What the assistant's engine tests share: one loopback fake standing in for
// every provider and for the download site, the addresses and sizes the
// engine is given before its first use, and small helpers.

#include "ai/ai_local.h"
#include "comun/server_http.h"
#include "comun/variabila.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <memory>
#include <optional>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace ajutor_ai {

// The fake of this test program; started before the first test.
fals::ServerHttp& server();
// The loopback port the local model server is told to use.
quint16 port_local();
// The model file the fake download site serves: MARIME bytes.
const QByteArray& model();

// The base address of a provider on the fake.
inline QString adresa_fals(const char* furnizor) {
    return server().adresa(QStringLiteral("/%1/v1").arg(QLatin1String(furnizor)));
}

using comun::Variabila;

// A model folder of the test's own (LOCALAPPDATA) and, optionally, the fake
// server program found through QUILVANE_LLAMA.
struct Local {
    QTemporaryDir dir;
    std::unique_ptr<Variabila> local;
    std::unique_ptr<Variabila> llama;
    explicit Local(bool cu_llama = true) {
        local = std::make_unique<Variabila>("LOCALAPPDATA", dir.path().toUtf8());
        if (cu_llama)
            llama = std::make_unique<Variabila>("QUILVANE_LLAMA", QByteArray(QUILVANE_LLAMA_FALS));
        else
            llama = std::make_unique<Variabila>("QUILVANE_LLAMA", dir.filePath("fara").toUtf8());
    }
    // A model file of `marime` bytes (MARIME by default) in the model folder.
    void pune_model(std::optional<qint64> marime = std::nullopt) const;
};

} // namespace ajutor_ai
