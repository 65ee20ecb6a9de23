#pragma once

// The assistant's only door to language-model servers: the provider table,
// the one request routine, model lists, the conversation in Anthropic's
// Messages format or OpenAI's Chat Completions format, and API keys stored
// protected for the current user.

#include "baza/dict.h"
#include "baza/eroare.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <nlohmann/json.hpp>
#include <optional>
#include <utility>
#include <vector>

namespace ai_furnizori {

using Json = nlohmann::ordered_json;

// ---------------------------------------------------------------------------
// Providers

struct Furnizor {
    QString eticheta;
    QString format; // "openai" or "anthropic"
    QString adresa; // base address; the paths are appended to it
    bool cheie = false;
};
// "quilvane", "lmstudio", "ollama", "claude", "openai", in this order.
const DictOrdonat<QString, Furnizor>& FURNIZORI();

// Seconds: a chat request's time-out.
double TIMP_CERERE();
inline constexpr int MAX_TOKENI = 8000;
inline const QString EFORT_LOCAL = QStringLiteral("low");
// Bounds on a reply: beyond them a hostile server would exhaust memory, or
// the stack when the history is written out again.
inline constexpr qint64 MAX_CORP = qint64(32) << 20;
inline constexpr int MAX_ADANCIME = 512;

// A failed provider call; its message is shown to the user unchanged.
class EroareAI : public Eroare {
public:
    using Eroare::Eroare;
};

// A reply of a shape the wire format does not allow: a general error.
class RaspunsNeasteptat : public Eroare {
public:
    using Eroare::Eroare;
};

using Antet = DictOrdonat<QString, QString>;

// One HTTP request, the reply body parsed as JSON. A POST when `corp` is
// given (pure ASCII), else a GET; "Content-Type" always, then `antet`.
// Raises EroareAI for an error status, a transport failure, a time-out and
// a reply past the bounds above; a success body that is not JSON and a
// connection that breaks after the request went out are general errors.
Json _cere(const QString& url, const std::optional<Json>& corp = std::nullopt,
           const Antet& antet = {}, std::optional<double> timp = std::nullopt);
// The authentication headers of the provider; a general error for an
// unknown key.
Antet _antet(const QString& furnizor, const QString& cheie);
// The provider's model ids, filtered and sorted. Waits on a worker of its
// own (the caller's thread handles nothing meanwhile), at most 10 s.
// Raises EroareAI for every failure of the listing.
QStringList modele(const QString& furnizor, const QString& adresa, const QString& cheie = {});

// Whether the JSON text nests deeper than `max` levels.
bool _prea_adanc(const QByteArray& text, int max = MAX_ADANCIME);

// ---------------------------------------------------------------------------
// The conversation

struct Apel {
    QString id;
    QString nume;
    Json argumente; // normally a map; {"_eroare": ...} for text that is not JSON
};

class Conversatie {
public:
    // A general error for a provider key not in the table.
    Conversatie(QString furnizor, QString adresa, QString cheie, QString model);

    QString furnizor;
    QString adresa;
    QString cheie; // in the clear, in memory only
    QString model;
    QString format;
    Json mesaje = Json::array();

    void utilizator(const QString& text);
    // One exchange: the reply text and the tool calls. Raises EroareAI.
    std::pair<QString, std::vector<Apel>> pas();
    // The calls' results (id, text) of the last step, in their order.
    void rezultate(const std::vector<std::pair<QString, QString>>& rez);

private:
    std::pair<QString, std::vector<Apel>> pas_anthropic();
    std::pair<QString, std::vector<Apel>> pas_openai();
};

// ---------------------------------------------------------------------------
// API keys

// The stored form of a key: "dp:" and Base64 of the key protected for the
// current user; empty for an empty key and when protection fails.
QString ascunde(const QString& text);
// The key of a stored form ("dp:" or the older "b6:"); empty for anything
// else and whenever revealing fails.
QString arata(const QString& text);
// The platform's per-user protection; raises std::system_error ("DPAPI").
QByteArray _dpapi(const QByteArray& date, bool cripteaza);

} // namespace ai_furnizori
