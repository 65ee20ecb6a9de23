// API keys stored protected for the current user.
//
// On Windows the data-protection service binds the stored form to the user
// account. Elsewhere a per-user 32-byte key, in a file only its owner can
// read inside a folder only its owner can enter, seals the key with
// AES-256-GCM: another user (or the same settings copied to another home)
// cannot reveal it, and any change to the stored text fails its tag. Both
// store "dp:" and Base64, so the settings keep one form.

#include "ai/ai_furnizori.h"

#include <QDir>
#include <QStringDecoder>
#include <cerrno>
#include <cstring>
#include <system_error>

#ifdef _WIN32
#include <dpapi.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace ai_furnizori {

#ifdef _WIN32

QByteArray _dpapi(const QByteArray& date, bool cripteaza) {
    QByteArray intrare = date;
    DATA_BLOB in{static_cast<DWORD>(intrare.size()), reinterpret_cast<BYTE*>(intrare.data())};
    DATA_BLOB out{0, nullptr};
    const BOOL ok = cripteaza
                        ? CryptProtectData(&in, nullptr, nullptr, nullptr, nullptr, 0, &out)
                        : CryptUnprotectData(&in, nullptr, nullptr, nullptr, nullptr, 0, &out);
    if (!ok)
        throw std::system_error(static_cast<int>(GetLastError()), std::system_category(), "DPAPI");
    QByteArray r;
    try {
        r = QByteArray(reinterpret_cast<const char*>(out.pbData),
                       static_cast<qsizetype>(out.cbData));
    } catch (...) {
        LocalFree(out.pbData);
        throw;
    }
    LocalFree(out.pbData);
    return r;
}

#else

namespace {

constexpr int LUNGIME_CHEIE = 32;
constexpr int LUNGIME_NONCE = 12;
constexpr int LUNGIME_ETICHETA = 16;

[[noreturn]] void esec(int e = errno) {
    throw std::system_error(e ? e : EIO, std::generic_category(), "DPAPI");
}

// The crash log's folder: LOCALAPPDATA when set, else home; "Halvorin/Quilvane".
std::string dosar_chei() {
    QString baza = qEnvironmentVariable("LOCALAPPDATA");
    if (baza.isEmpty()) baza = QDir::homePath();
    return QDir(baza).filePath(QStringLiteral("Halvorin/Quilvane")).toStdString();
}

std::string cale_cheie() {
    return dosar_chei() + "/ai_cheie.bin";
}

// Every missing folder of the path; the last one ends owned by us, mode 0700.
void asigura_dosar(const std::string& d) {
    for (size_t i = 1; i <= d.size(); ++i) {
        if (i != d.size() && d[i] != '/') continue;
        const std::string p = d.substr(0, i);
        if (::mkdir(p.c_str(), 0700) != 0 && errno != EEXIST) esec();
    }
    struct stat st {};
    if (::lstat(d.c_str(), &st) != 0) esec();
    if (!S_ISDIR(st.st_mode) || st.st_uid != ::geteuid()) esec(EACCES);
    if ((st.st_mode & 07777) != 0700 && ::chmod(d.c_str(), 0700) != 0) esec();
}

class Cheie {
public:
    unsigned char b[LUNGIME_CHEIE] = {};
    ~Cheie() { OPENSSL_cleanse(b, sizeof b); }
};

// The key file as it must be: a regular file of ours, 32 bytes, no access
// for anyone else.
void citeste_cheia(Cheie& k) {
    const std::string cale = cale_cheie();
    const int fd = ::open(cale.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) esec();
    struct stat st {};
    const bool bun = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() &&
                     (st.st_mode & 077) == 0 && st.st_size == LUNGIME_CHEIE;
    ssize_t n = bun ? ::read(fd, k.b, LUNGIME_CHEIE) : -1;
    const int e = errno;
    ::close(fd);
    if (!bun) esec(EACCES);
    if (n != LUNGIME_CHEIE) esec(e);
}

// A new key is written whole under a name of its own, then linked into
// place: a key file is never seen half written, and a key another process
// made meanwhile wins.
void cheia(Cheie& k, bool creeaza) {
    if (!creeaza) return citeste_cheia(k);
    asigura_dosar(dosar_chei());
    const std::string cale = cale_cheie();
    if (::access(cale.c_str(), F_OK) == 0 || errno != ENOENT) return citeste_cheia(k);
    if (RAND_bytes(k.b, LUNGIME_CHEIE) != 1) esec(EIO);
    std::string temp = cale + ".XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) esec();
    const bool scris = ::fchmod(fd, 0600) == 0 &&
                       ::write(fd, k.b, LUNGIME_CHEIE) == LUNGIME_CHEIE && ::fsync(fd) == 0;
    const int e = errno;
    ::close(fd);
    if (!scris) {
        ::unlink(temp.c_str());
        esec(e);
    }
    const int legat = ::link(temp.c_str(), cale.c_str());
    const int el = errno;
    ::unlink(temp.c_str());
    if (legat != 0) {
        if (el == EEXIST) return citeste_cheia(k);
        esec(el);
    }
}

struct Context {
    EVP_CIPHER_CTX* c = EVP_CIPHER_CTX_new();
    ~Context() { EVP_CIPHER_CTX_free(c); }
};

} // namespace

QByteArray _dpapi(const QByteArray& date, bool cripteaza) {
    Cheie k;
    cheia(k, cripteaza);
    Context ctx;
    if (!ctx.c) esec(ENOMEM);
    int n = 0;
    if (cripteaza) {
        QByteArray r(LUNGIME_NONCE + date.size() + LUNGIME_ETICHETA, Qt::Uninitialized);
        auto* p = reinterpret_cast<unsigned char*>(r.data());
        if (RAND_bytes(p, LUNGIME_NONCE) != 1) esec(EIO);
        int fin = 0;
        if (EVP_EncryptInit_ex(ctx.c, EVP_aes_256_gcm(), nullptr, k.b, p) != 1 ||
            EVP_EncryptUpdate(ctx.c, p + LUNGIME_NONCE, &n,
                              reinterpret_cast<const unsigned char*>(date.constData()),
                              static_cast<int>(date.size())) != 1 ||
            EVP_EncryptFinal_ex(ctx.c, p + LUNGIME_NONCE + n, &fin) != 1 ||
            EVP_CIPHER_CTX_ctrl(ctx.c, EVP_CTRL_GCM_GET_TAG, LUNGIME_ETICHETA,
                                p + LUNGIME_NONCE + date.size()) != 1)
            esec(EIO);
        return r;
    }
    if (date.size() < LUNGIME_NONCE + LUNGIME_ETICHETA) esec(EINVAL);
    const auto* p = reinterpret_cast<const unsigned char*>(date.constData());
    const int lung = static_cast<int>(date.size()) - LUNGIME_NONCE - LUNGIME_ETICHETA;
    QByteArray r(std::max(lung, 1), Qt::Uninitialized);
    auto* o = reinterpret_cast<unsigned char*>(r.data());
    QByteArray eticheta = date.right(LUNGIME_ETICHETA);
    int fin = 0;
    if (EVP_DecryptInit_ex(ctx.c, EVP_aes_256_gcm(), nullptr, k.b, p) != 1 ||
        EVP_DecryptUpdate(ctx.c, o, &n, p + LUNGIME_NONCE, lung) != 1 ||
        EVP_CIPHER_CTX_ctrl(ctx.c, EVP_CTRL_GCM_SET_TAG, LUNGIME_ETICHETA, eticheta.data()) != 1 ||
        EVP_DecryptFinal_ex(ctx.c, o + n, &fin) != 1)
        esec(EACCES);
    r.truncate(n + fin);
    return r;
}

#endif

namespace {

std::optional<QString> utf8_strict(const QByteArray& b) {
    QStringDecoder d(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
    QString s = d(b);
    if (d.hasError()) return std::nullopt;
    return s;
}

std::optional<QByteArray> base64(const QString& t) {
    const auto r =
        QByteArray::fromBase64Encoding(t.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!r || t.contains(QChar(u'\0'))) return std::nullopt;
    for (const QChar c : t)
        if (c.unicode() > 0x7f) return std::nullopt;
    return *r;
}

} // namespace

QString ascunde(const QString& text) {
    if (text.isEmpty()) return {};
    try {
        return QStringLiteral("dp:") + QString::fromLatin1(_dpapi(text.toUtf8(), true).toBase64());
    } catch (...) {
        // Nothing usable is stored: the value reads back as no key.
        return {};
    }
}

QString arata(const QString& text) {
    try {
        const bool protejat = text.startsWith(QStringLiteral("dp:"));
        if (!protejat && !text.startsWith(QStringLiteral("b6:"))) return {};
        const std::optional<QByteArray> b = base64(text.mid(3));
        if (!b) return {};
        const std::optional<QString> s = utf8_strict(protejat ? _dpapi(*b, false) : *b);
        return s.value_or(QString());
    } catch (...) {
        return {};
    }
}

} // namespace ai_furnizori
