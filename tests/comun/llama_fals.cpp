// A stand-in for the local model server, built as "llama-server" into the
// folder that QUILVANE_LLAMA names in the tests. Steered by its environment:
//   LLAMA_FALS_ARGUMENTE  a file to which it appends "start <pid>", its
//                         working folder and its arguments, one per line
//   LLAMA_FALS_503        how many /health requests get 503 before 200
//   LLAMA_FALS_MOD        "iesire": write LLAMA_FALS_TEXT (or a line) and
//                         exit at once; "fara_sigterm": ignore SIGTERM;
//                         "mut": never listen
// It serves /health, /v1/models and /v1/chat/completions on --port.

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <csignal>
#include <cstdio>
#include <memory>
#include <unistd.h>

namespace {

// Sends one whole JSON answer and ends the connection. Content-Length counts the bytes of `corp`,
// so the client knows where the body stops.
void raspunde(QTcpSocket* s, int stare, const QByteArray& motiv, const QByteArray& corp) {
    s->write("HTTP/1.1 " + QByteArray::number(stare) + ' ' + motiv +
             "\r\nContent-Type: application/json\r\nContent-Length: " +
             QByteArray::number(corp.size()) + "\r\nConnection: close\r\n\r\n" + corp);
    // The close waits until the written bytes have gone out, so the answer is not cut short.
    s->disconnectFromHost();
}

} // namespace

// The start is recorded before the mode is acted on, so a run that exits at once or never listens
// still leaves its record. Exit code 1 belongs to the "iesire" mode, 2 to a port that could not be
// opened.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    const QByteArray mod = qgetenv("LLAMA_FALS_MOD");

    if (const QString cale = qEnvironmentVariable("LLAMA_FALS_ARGUMENTE"); !cale.isEmpty()) {
        QFile f(cale);
        // Appending keeps earlier records, so a restart shows up as another "start" line.
        if (f.open(QIODevice::Append)) {
            QByteArray t = "start " + QByteArray::number(static_cast<qint64>(::getpid())) + '\n';
            t += "cwd " + QDir::currentPath().toUtf8() + '\n';
            for (const QString& a : args.mid(1))
                t += a.toUtf8() + '\n';
            f.write(t);
        }
    }

    if (mod == "iesire") {
        const QByteArray text = qEnvironmentVariableIsSet("LLAMA_FALS_TEXT")
                                    ? qgetenv("LLAMA_FALS_TEXT")
                                    : QByteArray("error: failed to load the model\n");
        std::fwrite(text.constData(), 1, static_cast<size_t>(text.size()), stdout);
        std::fflush(stdout);
        return 1;
    }
    if (mod == "fara_sigterm") std::signal(SIGTERM, SIG_IGN);
    std::printf("llama_fals: starting\n");
    // Output to a pipe is buffered, and the "mut" loop below never returns to flush it.
    std::fflush(stdout);
    if (mod == "mut") {
        for (;;)
            QThread::sleep(1);
    }

    // Port 0 lets the system choose when --port is absent; if the option is repeated, the last one
    // wins.
    quint16 port = 0;
    for (qsizetype i = 1; i + 1 < args.size(); ++i)
        if (args[i] == u"--port") port = static_cast<quint16>(args[i + 1].toUInt());
    // Unset or not a number gives 0, so /health answers 200 from the first request.
    int refuzuri = qEnvironmentVariableIntValue("LLAMA_FALS_503");

    QTcpServer server;
    if (!server.listen(QHostAddress(QHostAddress::LocalHost), port)) return 2;
    QObject::connect(&server, &QTcpServer::newConnection, &server, [&] {
        // One signal may cover several waiting connections, so the queue is emptied.
        while (QTcpSocket* s = server.nextPendingConnection()) {
            QObject::connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
            // A request can arrive in pieces, so each connection gathers its own, in a buffer that
            // the lambda keeps alive. The refusal count is shared by reference instead and lives
            // in main() until the event loop ends.
            auto buf = std::make_shared<QByteArray>();
            QObject::connect(s, &QTcpSocket::readyRead, s, [s, buf, &refuzuri] {
                *buf += s->readAll();
                const qsizetype capat = buf->indexOf("\r\n\r\n");
                if (capat < 0) return;
                // Header names are matched in lower case: "Content-Length: 20" leaves " 20" after
                // 15 characters, trimmed to 20. Without that header the body counts as empty.
                qint64 lungime = 0;
                for (const QByteArray& l : buf->left(capat).split('\n'))
                    if (l.toLower().startsWith("content-length:"))
                        lungime = l.mid(15).trimmed().toLongLong();
                // The 4 is the blank line that ends the header: with 100 header bytes and a body
                // of 20, it waits for 124.
                if (buf->size() < capat + 4 + lungime) return;
                // The second word of the request line: "GET /health HTTP/1.1" gives "/health". The
                // method is not looked at.
                const QByteArray cale = buf->left(buf->indexOf('\n')).split(' ').value(1);
                if (cale == "/health") {
                    if (refuzuri > 0) {
                        // With a count of 2, the third /health request is the first to get 200.
                        --refuzuri;
                        raspunde(s, 503, "Service Unavailable", R"({"error": "Loading model"})");
                    } else {
                        raspunde(s, 200, "OK", R"({"status": "ok"})");
                    }
                } else if (cale == "/v1/models") {
                    raspunde(s, 200, "OK",
                             R"({"object": "list", "data": [{"id": "quilvane-ai"}]})");
                } else if (cale == "/v1/chat/completions") {
                    raspunde(
                        s, 200, "OK",
                        R"({"choices": [{"message": {"role": "assistant", "content": "Done."}}]})");
                } else {
                    raspunde(s, 404, "Not Found", R"({"error": "not found"})");
                }
            });
        }
    });
    return QCoreApplication::exec();
}
