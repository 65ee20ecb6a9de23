// The local model server as a child process: start, health check, end.

#include "ai/ai_local.h"

#include "baza/texte.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QProcess>
#include <QTcpSocket>
#include <cerrno>
#include <system_error>

#ifdef _WIN32
#include <windows.h>
#endif

namespace ai_local {

namespace {

// The server this run started; touched on the user-interface thread only.
// Never destroyed at exit: quit stops it while Qt is still there.
QProcess* _proces = nullptr;

// Runs the model server as a child process held in one pointer, which is null until a start
// succeeds and again after opreste. porneste launches it with its output going to a log file,
// raspunde asks over a plain socket whether it is ready, and a_cazut reads the end of that log
// once the child has ended. A server that this process did not start is used if it answers, but
// never stopped here.
bool ruleaza(const QProcess* p) {
    return p && p->state() != QProcess::NotRunning;
}

QString cale_jurnal() {
    return QDir(dosar()).filePath(QStringLiteral("motor.log"));
}

} // namespace

bool raspunde(double timp) {
    // At least 1 ms, as 0 would leave no time at all: 0.3 s gives 300 ms.
    const int ms = std::max(1, static_cast<int>(timp * 1000.0));
    QTcpSocket s;
    s.connectToHost(QHostAddress(QHostAddress::LocalHost), static_cast<quint16>(PORT()));
    if (!s.waitForConnected(ms)) return false;
    s.write("GET /health HTTP/1.1\r\nHost: 127.0.0.1:" + QByteArray::number(PORT()) +
            "\r\nConnection: close\r\n\r\n");
    QByteArray linie;
    QElapsedTimer t;
    t.start();
    while (!linie.contains('\n')) {
        // Bounds what is collected from a peer that never ends its line.
        if (linie.size() > 1024) return false;
        // All reads share one budget, counted from after the connection; with `timp` 1.0 the call
        // can thus last about two seconds, one to connect and one to read.
        const qint64 rest = ms - t.elapsed();
        if (rest <= 0) return false;
        if (!s.waitForReadyRead(static_cast<int>(rest))) {
            if (s.bytesAvailable() == 0) return false;
        }
        linie += s.readAll();
    }
    // Only the status line counts; a reply that is not HTTP is no answer.
    linie = linie.left(linie.indexOf('\n')).trimmed();
    const QList<QByteArray> parti = linie.split(' ');
    // "HTTP/1.1 200 OK" splits into three parts and passes; "HTTP/1.1 503 Service Unavailable"
    // does not.
    return parti.size() >= 2 && parti[0].startsWith("HTTP/") && parti[1] == "200";
}

bool porneste() {
    if (!instalat()) return false;
    // A child that is still loading counts as started, so repeated calls do not launch a second
    // one.
    if (ruleaza(_proces)) return true;
    // Something already answers on the port, perhaps from another run; `_proces` is left alone, so
    // opreste will not end it.
    if (raspunde(0.3)) return true;
    const std::optional<QString> program = motor();
    if (!program) return false;
    const QStringList argumente = {
        QStringLiteral("-m"),      cale_model(),
        QStringLiteral("--host"),  QStringLiteral("127.0.0.1"),
        QStringLiteral("--port"),  QString::number(PORT()),
        QStringLiteral("-a"),      MODEL,
        QStringLiteral("-c"),      QString::number(CONTEXT),
        QStringLiteral("-np"),     QStringLiteral("1"),
        QStringLiteral("-ngl"),    QStringLiteral("99"),
        QStringLiteral("--jinja"), QStringLiteral("--no-webui"),
    };

    const QString jurnal = cale_jurnal();
    {
        QFile f(jurnal);
        // Cleared so that an old error code is not reported for this open; EIO stands in when the
        // failure sets none.
        errno = 0;
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            throw std::system_error(
                errno ? errno : EIO, std::generic_category(),
                (jurnal + QStringLiteral(": ") + f.errorString()).toStdString());
    }
    // Owned locally until the start has succeeded: a throw below frees it and leaves `_proces`
    // unchanged.
    auto p = std::make_unique<QProcess>();
    p->setProgram(*program);
    p->setArguments(argumente);
    p->setWorkingDirectory(QFileInfo(*program).absolutePath());
    p->setProcessChannelMode(QProcess::MergedChannels);
    // Appends to the file emptied just above, so the log holds this start only, with both output
    // streams merged for a_cazut to show.
    p->setStandardOutputFile(jurnal, QIODevice::Append);
    p->setStandardInputFile(QProcess::nullDevice());
#ifdef _WIN32
    p->setCreateProcessArgumentsModifier(
        [](QProcess::CreateProcessArguments* a) { a->flags |= CREATE_NO_WINDOW; });
#endif
    p->start();
    if (!p->waitForStarted())
        throw std::system_error(ENOENT, std::generic_category(),
                                (*program + QStringLiteral(": ") + p->errorString()).toStdString());
    if (_proces) {
        // The earlier server has ended; only its handle is left.
        delete _proces;
    }
    _proces = p.release();
    return true;
}

std::optional<QString> a_cazut() {
    // A child ended by opreste is forgotten there, so it is not reported as fallen.
    if (!_proces || ruleaza(_proces)) return std::nullopt;
    QFile f(cale_jurnal());
    if (!f.open(QIODevice::ReadOnly)) return QStringLiteral("?");
    const QByteArray b = f.readAll();
    if (f.error() != QFileDevice::NoError) return QStringLiteral("?");
    return texte::ultimele(QString::fromUtf8(b), 600);
}

void opreste() {
    if (ruleaza(_proces)) {
        _proces->terminate();
        if (!_proces->waitForFinished(_legaturi().asteptare_oprire_ms)) {
            _proces->kill();
            // Only to collect it: a killed process ends at once.
            _proces->waitForFinished(1000);
        }
    }
    // Also reached when the child ended by itself or none was started; deleting null does nothing.
    delete _proces;
    _proces = nullptr;
}

} // namespace ai_local
