/*
 * Runs an HTTP responder in a thread that owns the listening socket. The constructor starts that
 * thread and returns once the port is known; after that the test and the server thread share one
 * mutex-guarded block with the handler and the request log. Each accepted socket gathers bytes
 * until a whole request is there, logs it, then calls the handler and plays back the answer it
 * describes. The handler runs on the server thread, so whatever it shares with the test needs its
 * own synchronisation.
 */
#pragma once

// A loopback HTTP server for tests: 127.0.0.1, a port of its own, in a
// thread of its own, answering every request with what the test's handler
// returns. It records the requests it saw. Nothing here reaches past the
// loopback address.

#include <QByteArray>
#include <QEventLoop>
#include <QHostAddress>
#include <QList>
#include <QMutex>
#include <QMutexLocker>
#include <QPair>
#include <QPointer>
#include <QString>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>
#include <functional>
#include <future>
#include <memory>
#include <nlohmann/json.hpp>

namespace fals {

using Antete = QList<QPair<QByteArray, QByteArray>>;

// One parsed request. Header names and values are trimmed and kept in arrival order, repeats
// included; `cale` is the second word of the request line, so a query string stays in it.
struct Cerere {
    QByteArray metoda;
    QByteArray cale;
    Antete antete;
    QByteArray corp;

    // The header's value (names compared without case); empty when absent.
    QByteArray antet(const QByteArray& nume) const {
        // The first of several equal names wins. An absent header and one with an empty value look
        // the same here; are_antet() tells them apart.
        for (const auto& [k, v] : antete)
            if (k.compare(nume, Qt::CaseInsensitive) == 0) return v;
        return {};
    }
    bool are_antet(const QByteArray& nume) const {
        for (const auto& [k, v] : antete)
            if (k.compare(nume, Qt::CaseInsensitive) == 0) return true;
        return false;
    }
    nlohmann::ordered_json json() const {
        // Throws nlohmann's parse_error when the body is empty or malformed.
        return nlohmann::ordered_json::parse(corp.constData(), corp.constData() + corp.size());
    }
};

// An answer as plain data, carried out by conexiune(). Status, headers, `lungime`, the delay and
// the pacing count only for Fel::Normal; the other kinds ignore them.
struct Raspuns {
    enum class Fel {
        Normal,  // status, headers, Content-Length, body; then the connection closes
        Atarna,  // reads the request and never answers
        Inchide, // closes the connection after the request, without a reply
        Brut,    // writes `corp` as it is (not HTTP) and closes
    };
    int stare = 200;
    QByteArray motiv = "OK";
    Antete antete;
    QByteArray corp;
    Fel fel = Fel::Normal;
    // The announced length when it differs from the body (a body cut short).
    qint64 lungime = -1;
    // The answer waits this long; then the body goes out whole, or `bucata`
    // bytes every `pauza_ms` (a slow download).
    int intarziere_ms = 0;
    qint64 bucata = 0;
    int pauza_ms = 0;

    static Raspuns json(const nlohmann::ordered_json& j, int stare = 200,
                        const QByteArray& motiv = "OK") {
        Raspuns r;
        r.stare = stare;
        r.motiv = motiv;
        r.antete = {{"Content-Type", "application/json"}};
        r.corp = QByteArray::fromStdString(j.dump());
        return r;
    }
    static Raspuns text(int stare, const QByteArray& motiv, const QByteArray& corp,
                        const QByteArray& tip = "text/html") {
        Raspuns r;
        r.stare = stare;
        r.motiv = motiv;
        r.antete = {{"Content-Type", tip}};
        r.corp = corp;
        return r;
    }
    static Raspuns de_fel(Fel f) {
        Raspuns r;
        r.fel = f;
        return r;
    }
};

class ServerHttp {
public:
    using Handler = std::function<Raspuns(const Cerere&)>;

    // `port` 0 takes a free one.
    explicit ServerHttp(Handler h = {}, quint16 port = 0) : st_(std::make_shared<Stare>()) {
        st_->handler = std::move(h);
        std::promise<quint16> p;
        // The future has to be taken before the promise is moved into the thread's lambda.
        auto viitor = p.get_future();
        // The lambda holds its own reference to the state. The server is created inside it so that
        // its sockets and signals belong to the new thread.
        fir_.reset(QThread::create([st = st_, port, p = std::move(p)]() mutable {
            QTcpServer server;
            if (!server.listen(QHostAddress(QHostAddress::LocalHost), port)) {
                // Port 0 reports the failure: the waiting constructor goes on and asculta() gives
                // false.
                p.set_value(0);
                return;
            }
            QObject::connect(&server, &QTcpServer::newConnection, &server, [st, &server] {
                // One signal may stand for several waiting connections, so the queue is drained.
                while (QTcpSocket* s = server.nextPendingConnection())
                    conexiune(st, s);
            });
            p.set_value(server.serverPort());
            QEventLoop bucla;
            bucla.exec();
        }));
        fir_->start();
        // Blocks until the thread has either bound its port or failed to.
        port_ = viitor.get();
    }
    ~ServerHttp() {
        // Ends the event loop, after which the local server goes away on its own thread. The wait
        // must come before the QThread object is destroyed, since Qt aborts when a running one is
        // deleted; a handler still at work holds it up.
        fir_->quit();
        fir_->wait();
    }
    ServerHttp(const ServerHttp&) = delete;
    ServerHttp& operator=(const ServerHttp&) = delete;

    bool asculta() const { return port_ != 0; }
    quint16 port() const { return port_; }
    QString adresa(const QString& cale = {}) const {
        return QStringLiteral("http://127.0.0.1:%1").arg(port_) + cale;
    }
    // Takes effect from the next complete request; a call already under way keeps the copy it
    // started with.
    void trateaza(Handler h) {
        QMutexLocker l(&st_->m);
        st_->handler = std::move(h);
    }
    QList<Cerere> cereri() const {
        QMutexLocker l(&st_->m);
        return st_->cereri;
    }
    void goleste() {
        QMutexLocker l(&st_->m);
        st_->cereri.clear();
    }

private:
    struct Stare {
        mutable QMutex m;
        Handler handler;
        QList<Cerere> cereri;
    };

    // Reads one request, answers it, closes.
    static void conexiune(const std::shared_ptr<Stare>& st, QTcpSocket* s) {
        // Both live on the heap because they must last from one readyRead to the next; the
        // lambda's copies free them with the connection.
        auto buf = std::make_shared<QByteArray>();
        auto gata = std::make_shared<bool>(false);
        QObject::connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
        QObject::connect(s, &QTcpSocket::readyRead, s, [st, s, buf, gata] {
            *buf += s->readAll();
            // Later bytes are read but ignored, so a connection gets one answer at most.
            if (*gata) return;
            const qsizetype capat = buf->indexOf("\r\n\r\n");
            if (capat < 0) return;
            Cerere c;
            // Splitting at '\n' leaves a '\r' on the lines, which trimmed() removes. value() gives
            // an empty array for a missing word instead of asserting.
            const QList<QByteArray> linii = buf->left(capat).split('\n');
            const QList<QByteArray> prima = linii.value(0).trimmed().split(' ');
            c.metoda = prima.value(0);
            c.cale = prima.value(1);
            qint64 lungime = 0;
            for (qsizetype i = 1; i < linii.size(); ++i) {
                const QByteArray l = linii[i].trimmed();
                const qsizetype dp = l.indexOf(':');
                if (dp < 0) continue;
                const QByteArray k = l.left(dp).trimmed();
                const QByteArray v = l.mid(dp + 1).trimmed();
                c.antete.append({k, v});
                if (k.compare("Content-Length", Qt::CaseInsensitive) == 0) lungime = v.toLongLong();
            }
            // Waits for the whole body: with the blank line found at 40 and a length of 5, 49
            // bytes are needed. Until then the headers are parsed afresh on each arrival.
            if (buf->size() < capat + 4 + lungime) return;
            c.corp = buf->mid(capat + 4, lungime);
            *gata = true;
            Handler h;
            {
                // The handler is copied under the lock and called outside it, so it may itself
                // call cereri() or trateaza() without a deadlock. The request is logged first and
                // is already in the list by then.
                QMutexLocker l(&st->m);
                st->cereri.append(c);
                h = st->handler;
            }
            const Raspuns r = h ? h(c) : Raspuns::text(404, "Not Found", "no handler");
            switch (r.fel) {
            case Raspuns::Fel::Atarna:
                return;
            case Raspuns::Fel::Inchide:
                s->abort();
                s->deleteLater();
                return;
            case Raspuns::Fel::Brut:
                s->write(r.corp);
                s->disconnectFromHost();
                return;
            case Raspuns::Fel::Normal:
                break;
            }
            QByteArray o = "HTTP/1.1 " + QByteArray::number(r.stare) + ' ' + r.motiv + "\r\n";
            for (const auto& [k, v] : r.antete)
                o += k + ": " + v + "\r\n";
            // A `lungime` of 10 with a 3-byte body makes the client see the connection close 7
            // bytes early.
            o += "Content-Length: " +
                 QByteArray::number(r.lungime >= 0 ? r.lungime : r.corp.size()) + "\r\n";
            o += "Connection: close\r\n\r\n";
            // Captures by value, because it may run after this slot has returned.
            const auto trimite = [s, o, r] {
                s->write(o);
                if (r.bucata <= 0) {
                    s->write(r.corp);
                    s->disconnectFromHost();
                    return;
                }
                // With `bucata` 4, a 10-byte body goes out as 4, 4 and 2 bytes, the first after
                // one pause. The timer is a child of the socket, so it stops when a client that
                // hung up has its socket deleted.
                auto poz = std::make_shared<qint64>(0);
                auto* ceas = new QTimer(s);
                QObject::connect(ceas, &QTimer::timeout, s, [s, ceas, poz, r] {
                    s->write(r.corp.mid(*poz, r.bucata));
                    *poz += r.bucata;
                    if (*poz < r.corp.size()) return;
                    ceas->stop();
                    s->disconnectFromHost();
                });
                ceas->start(r.pauza_ms);
            };
            if (r.intarziere_ms > 0)
                QTimer::singleShot(r.intarziere_ms, s, trimite);
            else
                trimite();
        });
    }

    std::shared_ptr<Stare> st_;
    std::unique_ptr<QThread> fir_;
    quint16 port_ = 0;
};

// A port nothing listens on (bound, read, closed).
inline quint16 port_liber() {
    QTcpServer s;
    s.listen(QHostAddress(QHostAddress::LocalHost), 0);
    const quint16 p = s.serverPort();
    s.close();
    return p;
}

} // namespace fals
