#pragma once

// The built-in model of the drawing assistant: where its files live, the
// resumable, verified download of the model file, and the local server
// process that serves it. Below the provider module, it also holds what
// every network wait of the assistant shares: the blocking HTTP exchange,
// the quit request that ends those waits, and the registry of worker threads
// that quit joins.

#include "baza/eroare.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class QNetworkAccessManager;
class QNetworkReply;

namespace ai_local {

// ---------------------------------------------------------------------------
// Addresses, sizes and waits that tests replace. Set once, before the first
// use of anything in the assistant's modules; read-only from then on (a
// change after that raises std::logic_error).
struct Legaturi {
    // Base addresses of the providers; an empty `quilvane` follows `port`.
    QString quilvane;
    QString lmstudio = QStringLiteral("http://127.0.0.1:1234/v1");
    QString ollama = QStringLiteral("http://127.0.0.1:11434/v1");
    QString claude = QStringLiteral("https://api.anthropic.com/v1");
    QString openai = QStringLiteral("https://api.openai.com/v1");
    int port = 18089;
    double timp_cerere = 600; // seconds, a chat request's time-out
    // The model file on the download site, its exact size and digest.
    QString url;
    int64_t marime = 2497278880;
    QString sha256;
    int asteptare_oprire_ms = 5000; // from terminate to kill
};
// The record to fill before first use.
Legaturi& legaturi();
// The record as every reader sees it; the first call freezes it.
const Legaturi& _legaturi();

// ---------------------------------------------------------------------------
// Constants

inline const QString FISIER = QStringLiteral("quilvane-ai-4b-Q4_K_M.gguf");
inline const QString MODEL = QStringLiteral("quilvane-ai");
inline constexpr int CONTEXT = 16384;
const QString& URL();
int64_t MARIME();
const QString& SHA256();
// The build names the published model file's digest: without one no
// download could ever be accepted, so none is offered or started.
bool are_amprenta();
int PORT();
// http://127.0.0.1:PORT/v1, the built-in provider's base address.
const QString& ADRESA();

// The server program's file name on this platform.
const QString& PROGRAM();

// ---------------------------------------------------------------------------
// Errors

// A network exchange that failed; `fel` says how, the message says why in
// the transport's or the server's words.
class EroareRetea : public Eroare {
public:
    enum class Fel {
        Transport, // refused, not resolved, TLS, a time-out while connecting
        Timp,      // no progress while waiting for or reading the reply
        Rupt,      // the connection broke after the request went out
        Oprit,     // the program is quitting
        PreaMare,  // the reply passed its size bound
        Stare,     // an HTTP error status (`stare`, `corp` hold the reply)
    };
    EroareRetea(Fel fel_, QString mesaj, int stare_ = 0, QByteArray corp_ = {})
        : Eroare(std::move(mesaj)), fel(fel_), stare(stare_), corp(std::move(corp_)) {}
    Fel fel;
    int stare;
    QByteArray corp;
};

// The model file could not be fetched whole or did not check out.
class EroareDescarcare : public Eroare {
public:
    using Eroare::Eroare;
};

// ---------------------------------------------------------------------------
// Quit and worker threads

// Set by quit: every blocking wait of the assistant ends soon after.
bool oprire_ceruta();
// Runs `fn` on a new thread that quit joins; returns at once.
void fir_nou(std::function<void()> fn);
// Quit: asks every wait to end, joins every worker, then clears the request
// (a later run in the same process starts afresh).
void opreste_firele();

// ---------------------------------------------------------------------------
// One HTTP exchange on the calling thread's own network manager, waited for
// in a local loop that takes no user input. The time-out `timp` bounds
// connecting and every wait for data, restarted on progress. Loopback
// addresses never go through a proxy.
class Http {
public:
    using Antete = QList<QPair<QByteArray, QByteArray>>;
    // A POST when `corp` is given, else a GET. `tampon` > 0 bounds what the
    // network layer buffers ahead of `citeste` (a large download).
    Http(const QUrl& url, const Antete& antete, const std::optional<QByteArray>& corp, double timp,
         qint64 tampon = 0);
    ~Http();
    Http(const Http&) = delete;
    Http& operator=(const Http&) = delete;

    // Waits for the status line. Raises EroareRetea (Transport, Timp, Rupt,
    // Oprit); an error status is no failure here.
    void asteapta_antet();
    int stare() const;
    QByteArray motiv() const;
    // The next piece of at most `n` bytes, waiting until `n` bytes or the end
    // are there; empty at the end. Raises EroareRetea.
    QByteArray citeste(qint64 n);
    // The whole body; more than `limita` bytes raise PreaMare.
    QByteArray tot(qint64 limita);

private:
    struct Stare;
    std::unique_ptr<Stare> s_;
    void asteapta(const std::function<bool()>& gata);
    [[noreturn]] void esec();
};

// `text` as a reply's error text reads it: the "error" member's "message"
// when "error" is a map, else the "error" member; empty when the body is
// no JSON map or the member is absent or empty.
QString _mesaj_eroare(const QByteArray& corp);
// "HTTP {stare}: {message}", the reason phrase when the body has no message.
QString _text_stare(int stare, const QByteArray& motiv, const QByteArray& corp);

// ---------------------------------------------------------------------------
// Files

// LOCALAPPDATA when set and not empty, else home; then "Halvorin/Quilvane AI".
QString dosar();
QString cale_model();
// The server program in the first candidate folder that holds it, or none:
// QUILVANE_LLAMA, then "llama" beside the program, then
// "modele_antrenare/llama-bin" in the home folder.
std::optional<QString> motor();
// The server program is found and the model file has exactly MARIME bytes.
bool instalat();

// Fetches the model file, resuming the partial file; true when the model is
// in place, false when `oprit` (asked before every piece) or quit stopped it.
// `progres(are, tot)` follows every piece written. Raises EroareRetea,
// EroareDescarcare and file-system errors; EroareDescarcare before any
// request when the build names no digest (are_amprenta).
bool descarca(const std::function<void(int64_t, int64_t)>& progres = {},
              const std::function<bool()>& oprit = {});
// The file's SHA-256 in lower-case hex, read in 4 MiB pieces; quit stops it
// (EroareRetea, Oprit).
QString _sha256_fisier(const QString& cale);

// ---------------------------------------------------------------------------
// The server process (user-interface thread only)

// Starts the server when the model is installed and none runs or answers;
// false when not installed. Raises std::system_error when the log cannot be
// made or the program not launched. Does not wait for readiness.
bool porneste();
// GET /health answers 200 within `timp` seconds (connect and read each).
bool raspunde(double timp = 1.0);
// None while the started server runs or none was started; else the last
// 600 characters of its log, or "?" when the log cannot be read.
std::optional<QString> a_cazut();
// Stops the started server (terminate, wait, kill) and forgets it.
void opreste();

} // namespace ai_local
