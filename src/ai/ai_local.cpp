// The built-in model's folder, its server program and the download of its
// model file.

#include "ai/ai_local.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <filesystem>
#include <openssl/evp.h>
#include <system_error>

namespace ai_local {

namespace {

constexpr qint64 BUCATA = 1 << 20;       // one piece of the body
constexpr qint64 BUCATA_SUMA = 4 << 20;  // one piece of the digest
constexpr double TIMP_DESCARCARE = 30.0; // seconds, connect and each read

[[noreturn]] void esec_fisier(const QString& cale, const QString& ce) {
    const int e = errno ? errno : EIO;
    throw std::system_error(e, std::generic_category(),
                            (cale + QStringLiteral(": ") + ce).toStdString());
}

QString dosar_program() {
    QString exe;
    if (QCoreApplication::instance()) {
        exe = QCoreApplication::applicationFilePath();
    } else {
        std::error_code ec;
        const auto p = std::filesystem::canonical("/proc/self/exe", ec);
        if (!ec) exe = QString::fromStdString(p.string());
    }
    if (exe.isEmpty()) return {};
    const QString canonic = QFileInfo(exe).canonicalFilePath();
    return QFileInfo(canonic.isEmpty() ? exe : canonic).absolutePath();
}

} // namespace

QString dosar() {
    QString baza = qEnvironmentVariable("LOCALAPPDATA");
    if (baza.isEmpty()) baza = QDir::homePath();
    return QDir(baza).filePath(QStringLiteral("Halvorin/Quilvane AI"));
}

QString cale_model() {
    return QDir(dosar()).filePath(FISIER);
}

std::optional<QString> motor() {
    QStringList candidati;
    const QString env = qEnvironmentVariable("QUILVANE_LLAMA");
    if (!env.isEmpty()) candidati << env;
    // The program and its own modules are one file in this build: one folder.
    const QString prog = dosar_program();
    if (!prog.isEmpty()) candidati << QDir(prog).filePath(QStringLiteral("llama"));
    candidati << QDir(QDir::homePath()).filePath(QStringLiteral("modele_antrenare/llama-bin"));
    for (const QString& d : candidati) {
        const QString c = QDir(d).filePath(PROGRAM());
        if (QFileInfo::exists(c)) return c;
    }
    return std::nullopt;
}

bool instalat() {
    if (!motor()) return false;
    const QFileInfo f(cale_model());
    return f.isFile() && f.size() == MARIME();
}

QString _sha256_fisier(const QString& cale) {
    QFile f(cale);
    if (!f.open(QIODevice::ReadOnly)) esec_fisier(cale, f.errorString());
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    if (!ctx || EVP_DigestInit_ex(ctx.get(), EVP_sha256(), nullptr) != 1)
        throw std::runtime_error("SHA-256 is not available");
    QByteArray buf(BUCATA_SUMA, Qt::Uninitialized);
    for (;;) {
        // Quit does not wait for the rest of 2.5 GB: the whole partial file
        // goes straight to the check next time.
        if (oprire_ceruta()) throw EroareRetea(EroareRetea::Fel::Oprit, QStringLiteral("stopped"));
        const qint64 n = f.read(buf.data(), buf.size());
        if (n < 0) esec_fisier(cale, f.errorString());
        if (n == 0) break;
        EVP_DigestUpdate(ctx.get(), buf.constData(), static_cast<size_t>(n));
    }
    unsigned char md[EVP_MAX_MD_SIZE];
    unsigned int lung = 0;
    EVP_DigestFinal_ex(ctx.get(), md, &lung);
    return QString::fromLatin1(
        QByteArray(reinterpret_cast<const char*>(md), static_cast<qsizetype>(lung)).toHex());
}

bool descarca(const std::function<void(int64_t, int64_t)>& progres,
              const std::function<bool()>& oprit) {
    // 2.5 GB fetched against no digest would always end "damaged".
    if (!are_amprenta())
        throw EroareDescarcare(QStringLiteral(
            "this build names no digest of the model file, so it cannot check a download"));
    const QString d = dosar();
    if (!QDir().mkpath(d)) esec_fisier(d, QStringLiteral("cannot create the folder"));
    const QString parte = cale_model() + QStringLiteral(".part");
    const int64_t tot = MARIME();
    int64_t are = QFileInfo(parte).isFile() ? QFileInfo(parte).size() : 0;
    // More than the whole file can never be completed by resuming it.
    if (are > tot) are = 0;

    // A partial file already whole goes straight to the check: asking for
    // the empty range beyond its end would fail for ever.
    if (are < tot) {
        Http::Antete antete{{"Accept-Encoding", "identity"}};
        if (are != 0) antete.append({"Range", "bytes=" + QByteArray::number(are) + "-"});
        Http h(QUrl(URL()), antete, std::nullopt, TIMP_DESCARCARE, 2 * BUCATA);
        h.asteapta_antet();
        if (h.stare() < 200 || h.stare() > 299)
            throw EroareRetea(EroareRetea::Fel::Stare, _text_stare(h.stare(), h.motiv(), {}),
                              h.stare());
        if (are != 0 && h.stare() != 206) are = 0;

        QFile f(parte);
        if (!f.open(are != 0 ? QIODevice::Append : (QIODevice::WriteOnly | QIODevice::Truncate)))
            esec_fisier(parte, f.errorString());
        for (;;) {
            if ((oprit && oprit()) || oprire_ceruta()) return false;
            const QByteArray bucata = h.citeste(BUCATA);
            if (bucata.isEmpty()) break;
            // A server that sends more than the file would fill the disk.
            if (are + bucata.size() > tot)
                throw EroareDescarcare(QStringLiteral("incomplete download: %1 of %2 bytes")
                                           .arg(are + bucata.size())
                                           .arg(tot));
            if (f.write(bucata) != bucata.size()) esec_fisier(parte, f.errorString());
            are += bucata.size();
            if (progres) progres(are, tot);
        }
        if (!f.flush()) esec_fisier(parte, f.errorString());
    }

    const int64_t pe_disc = QFileInfo(parte).size();
    if (pe_disc != tot)
        throw EroareDescarcare(
            QStringLiteral("incomplete download: %1 of %2 bytes").arg(pe_disc).arg(tot));
    if (_sha256_fisier(parte) != SHA256()) {
        QFile::remove(parte);
        throw EroareDescarcare(QStringLiteral("the downloaded file is damaged; try again"));
    }
    std::filesystem::rename(std::filesystem::path(parte.toStdU16String()),
                            std::filesystem::path(cale_model().toStdU16String()));
    return true;
}

} // namespace ai_local
