// What every network wait of the assistant shares: the test-replaceable
// addresses, the quit request, the worker registry and the blocking HTTP
// exchange.

#include "ai/ai_local.h"

#include "baza/adrese.h"

#include <QEventLoop>
#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <mutex>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <thread>
#include <vector>

namespace ai_local {

namespace {

// Holds the state shared by the assistant's network code and runs its blocking HTTP exchanges. The
// address record can be filled until its first read, which freezes it. Workers started by fir_nou
// are kept in a registry that opreste_firele empties after raising the quit flag. Each Http object
// polls that flag from its own event loop, so a worker stuck in a wait fails soon after and can be
// joined. Within an exchange, Qt signals set flags in Stare and wake the loop, and esec turns the
// flags into one error.
struct Inregistrare {
    Legaturi l;
    // Set by the first _legaturi call and never cleared; from then on legaturi throws.
    bool inghetat = false;
    std::mutex m;
};

Inregistrare& inregistrare() {
    static Inregistrare* r = [] {
        auto* p = new Inregistrare;
        p->l.url = QString::fromUtf8(adrese::DESCARCARI) +
                   QStringLiteral("/descarcari/quilvane-ai/") + FISIER;
        p->l.sha256 = QString::fromUtf8(adrese::MODEL_SHA256);
        return p;
    }();
    return *r;
}

} // namespace

Legaturi& legaturi() {
    Inregistrare& r = inregistrare();
    // The lock covers the flag, not the later writes through the returned reference, so the record
    // must be filled before other threads read it.
    std::lock_guard lock(r.m);
    if (r.inghetat) throw std::logic_error("the assistant's addresses are already in use");
    return r.l;
}

const Legaturi& _legaturi() {
    Inregistrare& r = inregistrare();
    {
        std::lock_guard lock(r.m);
        // Each read sets this again, which is harmless; the lock orders it against a concurrent
        // legaturi call.
        r.inghetat = true;
    }
    return r.l;
}

const QString& URL() {
    return _legaturi().url;
}

int64_t MARIME() {
    return _legaturi().marime;
}

const QString& SHA256() {
    return _legaturi().sha256;
}

bool are_amprenta() {
    const QString& s = SHA256();
    // Lower case is required because descarca compares this text with the lower-case hex of
    // _sha256_fisier; the same digest in capitals would never match.
    return s.size() == 64 && std::all_of(s.begin(), s.end(), [](QChar c) {
               return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f');
           });
}

int PORT() {
    return _legaturi().port;
}

const QString& ADRESA() {
    static const QString a = _legaturi().quilvane.isEmpty()
                                 ? QStringLiteral("http://127.0.0.1:%1/v1").arg(PORT())
                                 : _legaturi().quilvane;
    return a;
}

const QString& PROGRAM() {
#ifdef _WIN32
    static const QString p = QStringLiteral("llama-server.exe");
#else
    static const QString p = QStringLiteral("llama-server");
#endif
    return p;
}

// ---------------------------------------------------------------------------
// Quit and workers

namespace {

std::atomic<bool> g_oprire{false};

struct Fir {
    std::thread t;
    // Shared by the registry entry and the thread, so neither depends on the other's lifetime or
    // on the entry staying in place when the vector moves it.
    std::shared_ptr<std::atomic<bool>> gata;
};

struct Fire {
    std::mutex m;
    std::vector<Fir> l;
};

// Never destroyed: a worker still running when the process ends without a
// quit must not meet a destroyed registry.
Fire& fire() {
    static Fire* f = new Fire;
    return *f;
}

} // namespace

bool oprire_ceruta() {
    return g_oprire.load(std::memory_order_relaxed);
}

void fir_nou(std::function<void()> fn) {
    Fire& f = fire();
    // Finished threads are collected at each new start, so the registry does not grow with every
    // worker ever run. They are moved out under the lock and joined after it is released.
    std::vector<std::thread> terminate;
    {
        std::lock_guard lock(f.m);
        for (auto it = f.l.begin(); it != f.l.end();) {
            if (it->gata->load()) {
                terminate.push_back(std::move(it->t));
                it = f.l.erase(it);
            } else {
                ++it;
            }
        }
        auto gata = std::make_shared<std::atomic<bool>>(false);
        f.l.push_back({std::thread([fn = std::move(fn), gata] {
                           try {
                               fn();
                           } catch (...) {
                               // A worker reports through its own channel; nothing may escape here.
                           }
                           // The worker's last act, also after an exception, so joining a thread
                           // whose flag is set waits only for its exit.
                           gata->store(true);
                       }),
                       gata});
    }
    for (std::thread& t : terminate)
        t.join();
}

// Must not be called from a worker, which would then join itself.
void opreste_firele() {
    g_oprire.store(true);
    Fire& f = fire();
    // A worker being joined may itself call fir_nou, so the list is taken again until it comes
    // back empty. Joining happens outside the lock, or that worker would block on it for ever.
    for (;;) {
        std::vector<Fir> l;
        {
            std::lock_guard lock(f.m);
            l.swap(f.l);
        }
        if (l.empty()) break;
        for (Fir& x : l)
            if (x.t.joinable()) x.t.join();
    }
    // Only after the last join, or a worker still waiting could miss the request.
    g_oprire.store(false);
}

// ---------------------------------------------------------------------------
// The exchange

struct Http::Stare {
    // First: on a thread not started by Qt it brings the event dispatcher
    // that the timers and the network manager need.
    QEventLoop bucla;
    // True only while asteapta runs the loop. Signals also fire outside it, for example from an
    // abort, and then there is nothing to wake.
    bool in_bucla = false;
    std::unique_ptr<QNetworkAccessManager> nam;
    QNetworkReply* r = nullptr;
    QTimer ceas;
    QTimer veghe;
    // Separates a failure to connect from one after the request went out; esec picks the kind of
    // error by it.
    bool trimis = false;
    bool expirat = false;
    bool oprit = false;
    bool terminat = false;
    bool prea_mare = false;

    void trezeste() {
        if (in_bucla) bucla.quit();
    }
    void progres() {
        // After the end the clock must stay stopped, though late signals may still arrive.
        if (!terminat) ceas.start();
        trezeste();
    }
    bool are_stare() const {
        return r->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid();
    }
};

Http::Http(const QUrl& url, const Antete& antete, const std::optional<QByteArray>& corp,
           double timp, qint64 tampon)
    : s_(std::make_unique<Stare>()) {
    s_->nam = std::make_unique<QNetworkAccessManager>();
    const QString gazda = url.host();
    // QHostAddress does not resolve names, so "localhost" needs its own test.
    if (gazda == u"localhost" || QHostAddress(gazda).isLoopback())
        s_->nam->setProxy(QNetworkProxy::NoProxy);
    QNetworkRequest cerere(url);
    for (const auto& [k, v] : antete)
        cerere.setRawHeader(k, v);
    s_->r = corp ? s_->nam->post(cerere, *corp) : s_->nam->get(cerere);
    // The buffer must hold at least the `n` passed to citeste, or the wait for `n` bytes could not
    // be met; descarca uses a 2 MiB buffer for 1 MiB pieces.
    if (tampon > 0) s_->r->setReadBufferSize(tampon);

    Stare* s = s_.get();
    s->ceas.setSingleShot(true);
    s->ceas.setInterval(std::max(1, static_cast<int>(timp * 1000.0)));
    QObject::connect(&s->ceas, &QTimer::timeout, [s] {
        if (s->terminat) return;
        // Set before the abort, which emits `finished` at once and so ends the wait: esec must
        // find the reason already there.
        s->expirat = true;
        s->r->abort();
        s->trezeste();
    });
    // The quit request is a plain flag that sends no signal, so it is polled; a wait notices it
    // within about 50 ms.
    s->veghe.setInterval(50);
    QObject::connect(&s->veghe, &QTimer::timeout, [s] {
        if (s->terminat || !oprire_ceruta()) return;
        s->oprit = true;
        s->r->abort();
        s->trezeste();
    });
    QObject::connect(s->r, &QNetworkReply::requestSent, [s] {
        s->trimis = true;
        s->progres();
    });
    QObject::connect(s->r, &QNetworkReply::metaDataChanged, [s] { s->progres(); });
    QObject::connect(s->r, &QNetworkReply::readyRead, [s] { s->progres(); });
    QObject::connect(s->r, &QNetworkReply::uploadProgress, [s] { s->progres(); });
    QObject::connect(s->r, &QNetworkReply::downloadProgress, [s] { s->progres(); });
    QObject::connect(s->r, &QNetworkReply::finished, [s] {
        s->terminat = true;
        s->ceas.stop();
        s->trezeste();
    });
    s->ceas.start();
    s->veghe.start();
}

Http::~Http() {
    if (s_->r) {
        // Disconnected first, so that the abort does not call back into a state being torn down.
        // The reply itself is a child of the manager and goes with it.
        QObject::disconnect(s_->r, nullptr, nullptr, nullptr);
        if (!s_->terminat) s_->r->abort();
    }
}

void Http::asteapta(const std::function<bool()>& gata) {
    // The loop wakes on each sign of progress, not just on the awaited one, so the condition is
    // tested again each time. Returning does not mean success: callers check the flags afterwards.
    while (!s_->terminat && !gata()) {
        s_->in_bucla = true;
        s_->bucla.exec(QEventLoop::ExcludeUserInputEvents);
        s_->in_bucla = false;
    }
}

void Http::esec() {
    // Our own reasons come first, because an abort also leaves an error in the reply that would
    // hide them. Without such a flag the transport's own words are used.
    if (s_->oprit) throw EroareRetea(EroareRetea::Fel::Oprit, QStringLiteral("stopped"));
    if (s_->prea_mare)
        throw EroareRetea(EroareRetea::Fel::PreaMare, QStringLiteral("the reply is too large"));
    if (s_->expirat) {
        if (!s_->trimis)
            throw EroareRetea(EroareRetea::Fel::Transport, QStringLiteral("connection timed out"));
        throw EroareRetea(EroareRetea::Fel::Timp, QStringLiteral("timeout"));
    }
    if (s_->trimis) throw EroareRetea(EroareRetea::Fel::Rupt, s_->r->errorString());
    throw EroareRetea(EroareRetea::Fel::Transport, s_->r->errorString());
}

void Http::asteapta_antet() {
    asteapta([this] { return s_->are_stare(); });
    if (!s_->are_stare() || s_->oprit || s_->expirat) esec();
}

int Http::stare() const {
    return s_->r->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
}

QByteArray Http::motiv() const {
    return s_->r->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toByteArray();
}

QByteArray Http::citeste(qint64 n) {
    // Also returns at the end of the reply with fewer than `n` bytes. With 2.5 pieces left, three
    // calls give two full pieces and a half, and a fourth gives an empty one.
    asteapta([this, n] { return s_->r->bytesAvailable() >= n; });
    // A stop or a stall mid-body fails; a connection that closes early only
    // ends the body, which the caller measures.
    if (s_->oprit || s_->expirat) esec();
    if (!s_->are_stare()) esec();
    return s_->r->read(n);
}

QByteArray Http::tot(qint64 limita) {
    asteapta([this, limita] {
        // Stops an oversized body while it is still arriving, rather than after all of it is in
        // memory.
        if (s_->r->bytesAvailable() <= limita) return false;
        s_->prea_mare = true;
        s_->r->abort();
        return true;
    });
    if (s_->prea_mare || s_->oprit || s_->expirat || !s_->are_stare()) esec();
    QByteArray b = s_->r->readAll();
    // The end of the reply stops the wait before the condition is tested again, so a last burst
    // that passes the limit is caught only here.
    if (b.size() > limita) {
        s_->prea_mare = true;
        esec();
    }
    return b;
}

// ---------------------------------------------------------------------------
// Error texts

QString _mesaj_eroare(const QByteArray& corp) {
    nlohmann::ordered_json j;
    try {
        j = nlohmann::ordered_json::parse(corp.constData(), corp.constData() + corp.size());
    } catch (const nlohmann::json::exception&) {
        return {};
    }
    if (!j.is_object()) return {};
    auto it = j.find("error");
    if (it == j.end() || it->is_null()) return {};
    // Both {"error": "busy"} and {"error": {"message": "busy"}} give "busy". A value that is not a
    // string is written out as JSON, so 42 gives "42".
    const nlohmann::ordered_json* m = &*it;
    if (it->is_object()) {
        auto mit = it->find("message");
        if (mit == it->end() || mit->is_null()) return {};
        m = &*mit;
    }
    if (m->is_string()) return QString::fromStdString(m->get<std::string>());
    return QString::fromStdString(
        m->dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

QString _text_stare(int stare, const QByteArray& motiv, const QByteArray& corp) {
    QString m = _mesaj_eroare(corp);
    // A 404 with an empty body and the reason "Not Found" reads "HTTP 404: Not Found".
    if (m.isEmpty()) m = QString::fromUtf8(motiv);
    return QStringLiteral("HTTP %1: %2").arg(stare).arg(m);
}

} // namespace ai_local
