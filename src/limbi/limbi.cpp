#include "limbi/limbi.h"

#include "baza/eroare.h"
#include "baza/numere.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSettings>
#include <QStringDecoder>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>

#ifdef _WIN32
#include <windows.h>
#endif

namespace limbi {

const QList<Limba> LIMBI = {
    {QStringLiteral("ro"), QStringLiteral("Română")},
    {QStringLiteral("en"), QStringLiteral("English")},
    {QStringLiteral("de"), QStringLiteral("Deutsch")},
    {QStringLiteral("es"), QStringLiteral("Español")},
    {QStringLiteral("pt"), QStringLiteral("Português")},
    {QStringLiteral("it"), QStringLiteral("Italiano")},
    {QStringLiteral("fr"), QStringLiteral("Français")},
    {QStringLiteral("pl"), QStringLiteral("Polski")},
};
const QString IMPLICITA = QStringLiteral("en");
const QSet<QString> DREAPTA_STANGA = {QStringLiteral("he")};
const QString CHEIE_SETARE = QStringLiteral("limba");
const char* const VARIABILA_MEDIU = "QUILVANE_LIMBA";

namespace {

struct Curenta {
    std::optional<QString> cod;
    QHash<QString, QString> dict;
};
Curenta _curenta;

bool oferita(const QString& cod) {
    for (const auto& l : LIMBI)
        if (l.cod == cod) return true;
    return false;
}

QString setarea_din_store() {
    QSettings s(QStringLiteral("Quilvane"), QStringLiteral("Quilvane"));
    return s.value(CHEIE_SETARE, QString()).toString();
}

std::filesystem::path cale_program() {
#ifdef _WIN32
    wchar_t buf[32768];
    DWORD n = GetModuleFileNameW(nullptr, buf, 32768);
    if (n > 0 && n < 32768) return std::filesystem::path(std::wstring(buf, n));
#else
    std::error_code ec;
    auto p = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) return p;
#endif
    if (QCoreApplication::instance())
        return std::filesystem::path(QCoreApplication::applicationFilePath().toStdWString());
    return {};
}

QHash<QString, QString> citeste_tabel(const QString& cale) {
    QHash<QString, QString> rez;
    QFile f(cale);
    if (!f.open(QIODevice::ReadOnly)) return rez;
    QByteArray date = f.readAll();
    // A byte-order mark makes the table invalid, as the JSON reader we follow says.
    if (date.startsWith("\xEF\xBB\xBF")) return rez;
    QStringDecoder dec(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    (void)dec.decode(date);
    if (dec.hasError()) return rez;
    nlohmann::json j = nlohmann::json::parse(date.begin(), date.end(), nullptr, false);
    if (j.is_discarded() || !j.is_object()) return rez;
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (!it.value().is_string()) continue;
        rez.insert(QString::fromStdString(it.key()),
                   QString::fromStdString(it.value().get<std::string>()));
    }
    return rez;
}

std::optional<QString> scrie_valoare(const Valoare& v, const QString& spec, bool are_spec) {
    std::u32string s;
    for (char32_t c : spec.toUcs4()) s.push_back(c);
    return std::visit(
        [&](const auto& x) -> std::optional<QString> {
            using T = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<T, QString>) {
                if (!are_spec) return x;
                return numere::formateaza(x, s);
            } else if constexpr (std::is_same_v<T, int64_t>) {
                if (!are_spec) return QString::number(x);
                return numere::formateaza(x, s);
            } else {
                if (!are_spec) return numere::reprQ(x);
                return numere::formateaza(x, s);
            }
        },
        v.v());
}

} // namespace

std::function<QString()> citeste_setarea = setarea_din_store;
QString folder_fortat;

std::optional<QString> umple(const QString& text, const Valori& valori) {
    QString rez;
    rez.reserve(text.size() + 16);
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n;) {
        QChar c = text[i];
        if (c == u'}') {
            if (i + 1 < n && text[i + 1] == u'}') {
                rez += u'}';
                i += 2;
                continue;
            }
            return std::nullopt;
        }
        if (c != u'{') {
            rez += c;
            ++i;
            continue;
        }
        if (i + 1 < n && text[i + 1] == u'{') {
            rez += u'{';
            i += 2;
            continue;
        }
        qsizetype inchis = text.indexOf(u'}', i + 1);
        if (inchis < 0) return std::nullopt;
        QString camp = text.mid(i + 1, inchis - i - 1);
        // Nested replacement fields inside a specification are not used here.
        if (camp.contains(u'{')) return std::nullopt;
        qsizetype doua = camp.indexOf(u':');
        QString nume = doua < 0 ? camp : camp.left(doua);
        QString spec = doua < 0 ? QString() : camp.mid(doua + 1);
        if (nume.isEmpty()) return std::nullopt;
        bool cifre = true;
        for (QChar ch : nume)
            if (!ch.isDigit()) cifre = false;
        if (cifre) return std::nullopt;
        if (nume.contains(u'!') || nume.contains(u'.') || nume.contains(u'['))
            return std::nullopt;
        const Valoare* gasita = nullptr;
        for (const auto& [k, v] : valori)
            if (k == nume) gasita = &v;
        if (!gasita) return std::nullopt;
        auto scris = scrie_valoare(*gasita, spec, doua >= 0);
        if (!scris) return std::nullopt;
        rez += *scris;
        i = inchis + 1;
    }
    return rez;
}

QString tr(const QString& text) {
    _asigura();
    auto it = _curenta.dict.constFind(text);
    if (it == _curenta.dict.cend() || it->isEmpty()) return text;
    return *it;
}

QString tr(const QString& text, const Valori& valori) {
    QString luat = tr(text);
    if (valori.empty()) return luat;
    if (auto r = umple(luat, valori)) return *r;
    if (auto r = umple(text, valori)) return *r;
    throw Eroare(QStringLiteral("cannot fill the placeholders of: ") + text);
}

QString curenta() {
    _asigura();
    return *_curenta.cod;
}

void alege(const QString& cod) {
    QSettings s(QStringLiteral("Quilvane"), QStringLiteral("Quilvane"));
    s.setValue(CHEIE_SETARE, cod);
    s.sync();
}

Qt::LayoutDirection directie() {
    _asigura();
    return DREAPTA_STANGA.contains(*_curenta.cod) ? Qt::RightToLeft : Qt::LeftToRight;
}

QString folder() {
    if (!folder_fortat.isEmpty()) return folder_fortat;
    std::vector<QString> candidati;
    auto exe = cale_program();
    if (!exe.empty()) {
        QDir d(QFileInfo(QString::fromStdWString(exe.wstring())).absolutePath());
        // Beside the program, then up the build tree to the source folder.
        for (int nivel = 0; nivel < 5; ++nivel) {
            candidati.push_back(d.filePath(QStringLiteral("limbi")));
            if (!d.cdUp()) break;
        }
    }
    candidati.push_back(QStringLiteral(QUILVANE_SURSA "/limbi"));
    for (const auto& c : candidati)
        if (QFileInfo(c).isDir()) return c;
    return {};
}

QString incarca(const QString& cod_cerut) {
    QString cod = oferita(cod_cerut) ? cod_cerut : IMPLICITA;
    QHash<QString, QString> dict;
    if (cod != IMPLICITA) {
        QString f = folder();
        if (!f.isEmpty()) dict = citeste_tabel(QDir(f).filePath(cod + QStringLiteral(".json")));
    }
    _curenta = Curenta{cod, std::move(dict)};
    return cod;
}

QString din_sistem() {
    QString cod = QLocale::system().name().left(2);
    return oferita(cod) ? cod : IMPLICITA;
}

QString aleasa() {
    const char* env = std::getenv(VARIABILA_MEDIU);
    if (env && *env) return QString::fromLocal8Bit(env);
    QString s = citeste_setarea ? citeste_setarea() : QString();
    if (!s.isEmpty()) return s;
    return din_sistem();
}

void _asigura() {
    if (!_curenta.cod) incarca(aleasa());
}

void _descarca() { _curenta = Curenta{}; }

} // namespace limbi
