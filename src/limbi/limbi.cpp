/*
 * Looks up interface texts in per-language JSON tables, checks those tables against the C++
 * sources and paints a small flag for a language code. The first lookup loads the language: the
 * choice comes from the environment, the stored setting or the system, and the table goes into one
 * shared state that later lookups read. The source text itself is the key, so a missing table or
 * entry leaves the text as written. The checker reads the tables afresh: it splits each source
 * into atoms, picks out the tr calls with literal texts and compares texts and placeholders with
 * the tables.
 */
#include "limbi/limbi.h"

#include "baza/eroare.h"
#include "baza/numere.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QImage>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPixmap>
#include <QPolygonF>
#include <QRegularExpression>
#include <QSettings>
#include <QStringDecoder>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>

#ifdef _WIN32
#include <windows.h>
#endif

namespace limbi {

// The codes incarca accepts; it replaces any other with IMPLICITA. constatari walks the same list
// and expects a table named after each code, except for ro, its reference, and IMPLICITA.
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
// The language of the source texts: incarca reads no table for it, so each lookup gives the text
// itself back.
const QString IMPLICITA = QStringLiteral("en");
const QSet<QString> DREAPTA_STANGA = {QStringLiteral("he")};
const QString CHEIE_SETARE = QStringLiteral("limba");
const char* const VARIABILA_MEDIU = "QUILVANE_LIMBA";

namespace {

// cod stays empty until a language is loaded, which is how _asigura tells "not loaded" from
// "loaded with an empty table".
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

// A setting that was never stored comes back as an empty text, which aleasa takes as no choice.
QString setarea_din_store() {
    QSettings s(QStringLiteral("Quilvane"), QStringLiteral("Quilvane"));
    return s.value(CHEIE_SETARE, QString()).toString();
}

// The system is asked first because that needs no application object, while applicationFilePath
// does. An empty path makes folder skip its climb from the program's location.
std::filesystem::path cale_program() {
#ifdef _WIN32
    wchar_t buf[32768];
    DWORD n = GetModuleFileNameW(nullptr, buf, 32768);
    // A result that fills the buffer means the path was cut, so n has to stay below 32768;
    // otherwise Qt is asked.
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

// A table file as one JSON object, members in file order; nothing when the file
// is missing, unreadable, not UTF-8 or not a JSON object.
std::optional<nlohmann::ordered_json> citeste_obiect(const QString& cale) {
    QFile f(cale);
    if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
    QByteArray date = f.readAll();
    if (f.error() != QFileDevice::NoError) return std::nullopt;
    // A byte-order mark makes the table invalid, as the JSON reader we follow says.
    if (date.startsWith("\xEF\xBB\xBF")) return std::nullopt;
    // The bytes are decoded only to learn whether they are valid UTF-8; the decoded text is
    // dropped and the JSON parser gets the original bytes.
    QStringDecoder dec(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    (void)dec.decode(date);
    if (dec.hasError()) return std::nullopt;
    // The last argument turns exceptions off, so bad JSON gives a discarded value to test instead
    // of a throw.
    auto j = nlohmann::ordered_json::parse(date.begin(), date.end(), nullptr, false);
    if (j.is_discarded() || !j.is_object()) return std::nullopt;
    return j;
}

// A member that is not a text counts as untranslated.
QString text_membru(const nlohmann::ordered_json& v) {
    return v.is_string() ? QString::fromStdString(v.get<std::string>()) : QString();
}

QHash<QString, QString> citeste_tabel(const QString& cale) {
    QHash<QString, QString> rez;
    auto j = citeste_obiect(cale);
    if (!j) return rez;
    for (auto it = j->begin(); it != j->end(); ++it) {
        // A member that is not a text is left out, so tr finds no entry and falls back to the key.
        if (!it.value().is_string()) continue;
        rez.insert(QString::fromStdString(it.key()), text_membru(it.value()));
    }
    return rez;
}

// are_sablon tells {x} from {x:}. Without a colon the value is written plainly; with one it goes
// through numere::formateaza even if the format is empty. An empty optional makes umple give up.
std::optional<QString> scrie_valoare(const Valoare& v, const QString& sablon, bool are_sablon) {
    std::u32string s;
    for (char32_t c : sablon.toUcs4())
        s.push_back(c);
    return std::visit(
        [&](const auto& x) -> std::optional<QString> {
            using T = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<T, QString>) {
                if (!are_sablon) return x;
                return numere::formateaza(x, s);
            } else if constexpr (std::is_same_v<T, int64_t>) {
                if (!are_sablon) return QString::number(x);
                return numere::formateaza(x, s);
            } else {
                if (!are_sablon) return numere::reprQ(x);
                return numere::formateaza(x, s);
            }
        },
        v.v());
}

} // namespace

// A replaceable source for the stored choice; aleasa skips it when it holds no function.
std::function<QString()> citeste_setarea = setarea_din_store;
// When this is not empty, folder returns it as it is, without looking for ro.json inside.
QString folder_fortat;

// Copies the text from left to right, turning doubled braces into single ones and each {name} or
// {name:format} into its value. With n = 3, "Page {n} of {{x}}" becomes "Page 3 of {x}". The first
// field that cannot be filled ends the call with nothing, so a half-filled text never gets out.
// Values the text does not mention are ignored.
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
            // A closing brace on its own is an error, so a literal one has to be doubled.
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
        // Nested replacement fields inside a format are not used here.
        if (camp.contains(u'{')) return std::nullopt;
        // Only the first colon splits, so a format may hold more of them. In {x:.2f} the name is x
        // and the format is .2f.
        qsizetype doua = camp.indexOf(u':');
        QString nume = doua < 0 ? camp : camp.left(doua);
        QString sablon = doua < 0 ? QString() : camp.mid(doua + 1);
        if (nume.isEmpty()) return std::nullopt;
        bool cifre = true;
        for (QChar ch : nume)
            if (!ch.isDigit()) cifre = false;
        // Numbered fields such as {0} are refused, since values are found by name only.
        if (cifre) return std::nullopt;
        // Only the name is tested: the dot in {x:.2f} passes, while {x.y}, {x[0]} and {x!r} are
        // refused.
        if (nume.contains(u'!') || nume.contains(u'.') || nume.contains(u'[')) return std::nullopt;
        const Valoare* gasita = nullptr;
        // The search does not stop at the first match, so the last of two values with the same
        // name wins.
        for (const auto& [k, v] : valori)
            if (k == nume) gasita = &v;
        if (!gasita) return std::nullopt;
        auto scris = scrie_valoare(*gasita, sablon, doua >= 0);
        if (!scris) return std::nullopt;
        rez += *scris;
        // Continuing after the closing brace means an inserted value is not scanned again; braces
        // inside it stay as they are.
        i = inchis + 1;
    }
    return rez;
}

QString tr(const QString& text) {
    _asigura();
    auto it = _curenta.dict.constFind(text);
    // An entry with an empty translation counts as untranslated, so an unfinished table shows the
    // source text and not a blank.
    if (it == _curenta.dict.cend() || it->isEmpty()) return text;
    return *it;
}

// Without values the text is returned unfilled, so doubled braces stay doubled. With values the
// translation is tried first and the source text second, which keeps a wrong placeholder in a
// table from failing the caller; Eroare is thrown only when neither can be filled.
QString tr(const QString& text, const Valori& valori) {
    QString luat = tr(text);
    if (valori.empty()) return luat;
    if (auto r = umple(luat, valori)) return *r;
    if (auto r = umple(text, valori)) return *r;
    throw Eroare(QStringLiteral("cannot fill the placeholders of: ") + text);
}

QString curenta() {
    _asigura();
    // The dereference relies on _asigura, which leaves a code set.
    return *_curenta.cod;
}

// Only stores the choice. The loaded table stays in use until incarca runs or _descarca clears it,
// and the environment variable still outranks the setting in aleasa.
void alege(const QString& cod) {
    QSettings s(QStringLiteral("Quilvane"), QStringLiteral("Quilvane"));
    s.setValue(CHEIE_SETARE, cod);
    s.sync();
}

Qt::LayoutDirection directie() {
    _asigura();
    return DREAPTA_STANGA.contains(*_curenta.cod) ? Qt::RightToLeft : Qt::LeftToRight;
}

// Gives the first candidate that holds ro.json, so the order in which candidates are added is the
// order of preference. An empty result tells incarca to go on without a table.
QString folder() {
    if (!folder_fortat.isEmpty()) return folder_fortat;
    std::vector<QString> candidati;
    auto exe = cale_program();
    if (!exe.empty()) {
        QDir d(QFileInfo(QString::fromStdWString(exe.wstring())).absolutePath());
        // Beside the program, then up the build tree to the source folder.
        for (int nivel = 0; nivel < 5; ++nivel) {
            // At most five levels are tried, the program's own folder and four parents; cdUp fails
            // at the root and ends the climb early.
            candidati.push_back(d.filePath(QStringLiteral("limbi")));
            if (!d.cdUp()) break;
        }
    }
    candidati.push_back(QStringLiteral(QUILVANE_SURSA "/limbi"));
    // A build tree holds a folder of the same name for the library itself:
    // only one with the reference table is the tables' folder.
    for (const auto& c : candidati)
        if (QFileInfo(QDir(c).filePath(QStringLiteral("ro.json"))).isFile()) return c;
    return {};
}

// Returns the code really in use, which may differ from the one asked for: an unknown xx becomes
// en. An offered language whose table cannot be read still becomes current, with an empty
// dictionary, so curenta reports it while the texts stay untranslated.
QString incarca(const QString& cod_cerut) {
    QString cod = oferita(cod_cerut) ? cod_cerut : IMPLICITA;
    QHash<QString, QString> dict;
    if (cod != IMPLICITA) {
        QString f = folder();
        if (!f.isEmpty()) dict = citeste_tabel(QDir(f).filePath(cod + QStringLiteral(".json")));
    }
    // Code and dictionary are replaced together, once the table has been read, so neither is ever
    // paired with the other's predecessor.
    _curenta = Curenta{cod, std::move(dict)};
    return cod;
}

QString din_sistem() {
    // System names look like pt_BR, so the first two letters are the code. A name such as C is not
    // offered and gives en.
    QString cod = QLocale::system().name().left(2);
    return oferita(cod) ? cod : IMPLICITA;
}

// The environment comes before the setting, and the setting before the system. The first two are
// not checked against LIMBI here; incarca does that, so an unknown code in them ends as en and not
// as the system language.
QString aleasa() {
    const char* env = std::getenv(VARIABILA_MEDIU);
    if (env && *env) return QString::fromLocal8Bit(env);
    QString s = citeste_setarea ? citeste_setarea() : QString();
    if (!s.isEmpty()) return s;
    return din_sistem();
}

// Called first by the functions that read _curenta. It does nothing once a code is set, so a later
// change of the setting or the environment has no effect by itself.
void _asigura() {
    if (!_curenta.cod) incarca(aleasa());
}

// Goes back to the unloaded state, so the next lookup chooses the language again.
void _descarca() {
    _curenta = Curenta{};
}

} // namespace limbi

// --- Translation-table checker ---

namespace limbi {

namespace {

struct Atom {
    enum Fel { Nume, Literal, Semn } fel;
    QByteArray text; // a name or a sign; a literal's decoded bytes
    bool simplu;     // a literal that `tr` takes as a text: no wide prefix, no suffix
    // The line where the atom starts, also for a literal that runs over several lines.
    int linie;
};

// Bytes from 0x80 up count as letters, which keeps a name with UTF-8 letters in one atom.
bool inceput_nume(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' ||
           static_cast<unsigned char>(c) >= 0x80;
}
bool parte_nume(char c) {
    return inceput_nume(c) || (c >= '0' && c <= '9');
}
bool cifra(char c) {
    return c >= '0' && c <= '9';
}
int hexa(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Appends the code point in one to four bytes. For 0x103 that is two: 0xC0 | 4 = 0xC4, then 0x80 |
// 3 = 0x83.
void adauga_utf8(QByteArray& b, uint32_t cp) {
    if (cp < 0x80) {
        b += static_cast<char>(cp);
    } else if (cp < 0x800) {
        b += static_cast<char>(0xC0 | (cp >> 6));
        b += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        b += static_cast<char>(0xE0 | (cp >> 12));
        b += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        b += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        b += static_cast<char>(0xF0 | (cp >> 18));
        b += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        b += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        b += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Splits C++ source into the names, literals and signs that matter for finding
// calls; comments, numbers and character literals are skipped.
class Lexer {
public:
    // Only a reference to the bytes is kept, so the source has to outlive the lexer. nume is used
    // in error messages alone.
    Lexer(const QByteArray& s, const QString& nume) : s_(s), nume_(nume) {}

    // Moves i_ through the source once; a second call on the same object returns no atoms. The
    // order of the tests matters: comments are tried before single signs, and a literal's prefix
    // is recognised only after a whole name has been read.
    std::vector<Atom> atomi() {
        std::vector<Atom> rez;
        bool inceput_linie = true;
        const qsizetype n = s_.size();
        while (i_ < n) {
            const char c = s_[i_];
            if (c == '\n') {
                ++linie_;
                ++i_;
                inceput_linie = true;
                continue;
            }
            if (c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v') {
                ++i_;
                continue;
            }
            // A spliced line is still the same line for the language, so inceput_linie is left
            // alone while the line count goes up.
            if (c == '\\' && urm(1) == '\n') {
                i_ += 2;
                ++linie_;
                continue;
            }
            // The newline is not consumed here; the top of the loop has to see it to count the
            // line and set inceput_linie.
            if (c == '/' && urm(1) == '/') {
                while (i_ < n && s_[i_] != '\n')
                    ++i_;
                continue;
            }
            if (c == '/' && urm(1) == '*') {
                const int start = linie_;
                i_ += 2;
                while (i_ < n && !(s_[i_] == '*' && urm(1) == '/')) {
                    if (s_[i_] == '\n') ++linie_;
                    ++i_;
                }
                if (i_ >= n) esec(start);
                i_ += 2;
                continue;
            }
            // Blanks and comments were skipped above without clearing the flag, so a # that
            // follows them still starts a directive.
            const bool era_inceput = inceput_linie;
            inceput_linie = false;
            if (c == '#' && era_inceput) {
                directiva();
                continue;
            }
            if (inceput_nume(c)) {
                const qsizetype a = i_;
                while (i_ < n && parte_nume(s_[i_]))
                    ++i_;
                const QByteArray id = s_.mid(a, i_ - a);
                const char d = i_ < n ? s_[i_] : '\0';
                // A prefix is a name that touches the quote. All prefixed forms are read as
                // literals, so their contents are not taken for code, but only R, u8R and u8 are
                // passed on as narrow.
                if (d == '"' &&
                    (id == "R" || id == "u8R" || id == "uR" || id == "UR" || id == "LR")) {
                    rez.push_back(brut(id == "R" || id == "u8R"));
                    continue;
                }
                if (d == '"' && (id == "u8" || id == "u" || id == "U" || id == "L")) {
                    rez.push_back(sir(id == "u8"));
                    continue;
                }
                if (d == '\'' && (id == "u8" || id == "u" || id == "U" || id == "L")) {
                    caracter();
                    continue;
                }
                rez.push_back({Atom::Nume, id, false, linie_});
                continue;
            }
            if (cifra(c) || (c == '.' && cifra(urm(1)))) {
                numar();
                continue;
            }
            if (c == '"') {
                rez.push_back(sir(true));
                continue;
            }
            if (c == '\'') {
                caracter();
                continue;
            }
            // These two stay whole because apeluri_tr looks one atom back from tr to see how it is
            // qualified.
            if ((c == ':' && urm(1) == ':') || (c == '-' && urm(1) == '>')) {
                rez.push_back({Atom::Semn, s_.mid(i_, 2), false, linie_});
                i_ += 2;
                continue;
            }
            rez.push_back({Atom::Semn, QByteArray(1, c), false, linie_});
            ++i_;
        }
        return rez;
    }

private:
    const QByteArray& s_;
    QString nume_;
    qsizetype i_ = 0;
    int linie_ = 1;

    // Gives a zero byte past the end, so callers can look ahead without a bounds test.
    char urm(qsizetype k) const { return i_ + k < s_.size() ? s_[i_ + k] : '\0'; }

    // Callers pass the line where the literal or comment began, which is more useful than the
    // place where the source ran out.
    [[noreturn]] void esec(int linie) const {
        throw Eroare(limbi::tr("{fisier}:{linie}: unterminated literal or comment",
                               {{"fisier", nume_}, {"linie", linie}}));
    }

    // Directives whose text is not code (and may hold stray quotes) are skipped whole.
    void directiva() {
        qsizetype j = i_ + 1;
        while (j < s_.size() && (s_[j] == ' ' || s_[j] == '\t'))
            ++j;
        qsizetype a = j;
        while (j < s_.size() && parte_nume(s_[j]))
            ++j;
        const QByteArray d = s_.mid(a, j - a);
        // For any other directive only the # and the name are passed over, so the body of a
        // #define is read as code and tr calls in it are found. In "#error don't" the apostrophe
        // would otherwise open a character literal.
        if (d != "include" && d != "error" && d != "warning" && d != "pragma" && d != "line") {
            i_ = j;
            return;
        }
        while (i_ < s_.size() && s_[i_] != '\n') {
            // A backslash before the newline carries the directive on to the next line, so both
            // are stepped over and the line is counted.
            if (s_[i_] == '\\' && urm(1) == '\n') {
                ++linie_;
                ++i_;
            }
            ++i_;
        }
    }

    // Takes the number whole: in 1'000 the quote must not open a character literal, and in 1e-5
    // the sign belongs to the exponent.
    void numar() {
        while (i_ < s_.size()) {
            const char c = s_[i_];
            if (parte_nume(c) || c == '.') {
                ++i_;
            } else if ((c == '+' || c == '-') && i_ > 0 &&
                       (s_[i_ - 1] == 'e' || s_[i_ - 1] == 'E' || s_[i_ - 1] == 'p' ||
                        s_[i_ - 1] == 'P')) {
                ++i_;
            } else if (c == '\'' && parte_nume(urm(1))) {
                i_ += 2; // digit separator
            } else {
                break;
            }
        }
    }

    void caracter() {
        const int start = linie_;
        ++i_;
        while (i_ < s_.size() && s_[i_] != '\'') {
            if (s_[i_] == '\n') esec(start);
            // Steps over the escaped character as well, so an escaped quote does not end the
            // literal.
            if (s_[i_] == '\\') ++i_;
            ++i_;
        }
        if (i_ >= s_.size()) esec(start);
        ++i_;
    }

    // After a literal: a user-defined suffix makes it something other than a text.
    bool fara_sufix() {
        if (i_ < s_.size() && inceput_nume(s_[i_])) {
            // The suffix is consumed here; otherwise it would come out as a name of its own after
            // the literal.
            while (i_ < s_.size() && parte_nume(s_[i_]))
                ++i_;
            return false;
        }
        return true;
    }

    // Builds the end mark from the delimiter and searches for it, decoding no escapes. For
    // R"x(a)b)x" the delimiter is x, the end mark is )x" and the content is a)b.
    Atom brut(bool ingust) {
        const int start = linie_;
        ++i_; // the opening quote
        const qsizetype a = i_;
        while (i_ < s_.size() && s_[i_] != '(' && s_[i_] != '\n')
            ++i_;
        if (i_ >= s_.size() || s_[i_] != '(') esec(start);
        const QByteArray sfarsit = ")" + s_.mid(a, i_ - a) + "\"";
        ++i_;
        const qsizetype gasit = s_.indexOf(sfarsit, i_);
        if (gasit < 0) esec(start);
        QByteArray continut = s_.mid(i_, gasit - i_);
        // The main loop never sees the newlines inside the content, so they are counted here to
        // keep later line numbers right.
        linie_ += static_cast<int>(continut.count('\n'));
        i_ = gasit + sfarsit.size();
        // fara_sufix has to stand first: with ingust false, a swapped && would skip the call and
        // leave the suffix in the source.
        const bool simplu = fara_sufix() && ingust;
        return {Atom::Literal, continut, simplu, start};
    }

    // Escapes are decoded because the tables are keyed by the text as the running program sees it,
    // not as it is spelled in the source. An unescaped newline before the closing quote is an
    // error.
    Atom sir(bool ingust) {
        const int start = linie_;
        ++i_; // the opening quote
        QByteArray b;
        for (;;) {
            if (i_ >= s_.size() || s_[i_] == '\n') esec(start);
            const char c = s_[i_];
            if (c == '"') {
                ++i_;
                break;
            }
            if (c != '\\') {
                b += c;
                ++i_;
                continue;
            }
            ++i_;
            if (i_ >= s_.size()) esec(start);
            escape(b);
        }
        const bool simplu = fara_sufix() && ingust;
        return {Atom::Literal, b, simplu, start};
    }

    // Entered with i_ on the character after the backslash. Branches that return have already
    // moved i_ past the escape; those that break share the single step at the end.
    void escape(QByteArray& b) {
        const char e = s_[i_];
        switch (e) {
        case '\n': // line splice
            ++linie_;
            ++i_;
            return;
        case 'n':
            b += '\n';
            break;
        case 't':
            b += '\t';
            break;
        case 'r':
            b += '\r';
            break;
        case 'a':
            b += '\a';
            break;
        case 'b':
            b += '\b';
            break;
        case 'f':
            b += '\f';
            break;
        case 'v':
            b += '\v';
            break;
        case 'x': {
            ++i_;
            uint32_t v = 0;
            // Takes as many hex digits as follow, without a limit, and keeps the low byte: \x41
            // gives A.
            while (i_ < s_.size() && hexa(s_[i_]) >= 0)
                v = v * 16 + static_cast<uint32_t>(hexa(s_[i_++]));
            b += static_cast<char>(v & 0xFF);
            return;
        }
        case 'u':
        case 'U': {
            const int cate = e == 'u' ? 4 : 8;
            ++i_;
            uint32_t v = 0;
            for (int k = 0; k < cate && i_ < s_.size() && hexa(s_[i_]) >= 0; ++k)
                v = v * 16 + static_cast<uint32_t>(hexa(s_[i_++]));
            adauga_utf8(b, v);
            return;
        }
        default:
            if (e >= '0' && e <= '7') {
                uint32_t v = 0;
                // Stops after three octal digits, so \1012 is octal 101, which is 65 or A,
                // followed by a plain 2.
                for (int k = 0; k < 3 && i_ < s_.size() && s_[i_] >= '0' && s_[i_] <= '7'; ++k)
                    v = v * 8 + static_cast<uint32_t>(s_[i_++] - '0');
                b += static_cast<char>(v & 0xFF);
                return;
            }
            b += e; // \\ \' \" \? and anything unknown
        }
        ++i_;
    }
};

// Tests the bounds itself, so callers may probe several atoms past the last one.
bool e_semn(const std::vector<Atom>& a, size_t i, const char* s) {
    return i < a.size() && a[i].fel == Atom::Semn && a[i].text == s;
}

QString linie_raport(const QString& fisier, int linie, const char* ce, const QString& text) {
    return fisier + u':' + QString::number(linie) + QString::fromUtf8(ce) + citat(text);
}

} // namespace

// The names come back as a set: order, repeats and formats do not count, so "{n:.2f} of {x}" and
// "{x}, {n}" have the same placeholders.
QSet<QString> acolade(const QString& text) {
    static const QRegularExpression re(QStringLiteral("\\{(\\w+)"),
                                       QRegularExpression::UseUnicodePropertiesOption);
    QSet<QString> rez;
    for (auto it = re.globalMatch(text); it.hasNext();)
        rez.insert(it.next().captured(1));
    return rez;
}

// Quotes a text for a report so that it stays on one line and hidden characters show. The mark is
// ' unless the text holds ' and no ", so don't is written "don't"; with both kinds inside, each '
// gets a backslash.
QString citat(const QString& text) {
    const QChar q = text.contains(u'\'') && !text.contains(u'"') ? u'"' : u'\'';
    QString r(q);
    const auto hex = [](char32_t c, int cifre) {
        return QString::number(static_cast<uint>(c), 16).rightJustified(cifre, u'0');
    };
    for (char32_t c : text.toUcs4()) {
        if (c == q.unicode() || c == U'\\') {
            r += u'\\';
            r += QChar(static_cast<char16_t>(c));
        } else if (c == U'\n') {
            r += QStringLiteral("\\n");
        } else if (c == U'\r') {
            r += QStringLiteral("\\r");
        } else if (c == U'\t') {
            r += QStringLiteral("\\t");
        } else if (c == U' ') {
            // The plain space is handled before the category test, which would escape it as
            // Separator_Space.
            r += u' ';
        } else {
            const auto cat = QChar::category(c);
            const bool neprintabil =
                cat == QChar::Other_Control || cat == QChar::Other_Format ||
                cat == QChar::Other_Surrogate || cat == QChar::Other_PrivateUse ||
                cat == QChar::Other_NotAssigned || cat == QChar::Separator_Line ||
                cat == QChar::Separator_Paragraph || cat == QChar::Separator_Space;
            if (!neprintabil)
                r += QString::fromUcs4(&c, 1);
            else if (c < 0x100)
                r += QStringLiteral("\\x") + hex(c, 2);
            else if (c < 0x10000)
                r += QStringLiteral("\\u") + hex(c, 4);
            else
                r += QStringLiteral("\\U") + hex(c, 8);
        }
    }
    r += q;
    return r;
}

// Finds the calls of limbi's tr whose first argument is made of plain literals alone. It works on
// atoms, without types or real name lookup, and follows braces only to judge whether an
// unqualified tr is meant.
std::vector<ApelTr> apeluri_tr(const QByteArray& sursa, const QString& nume) {
    const std::vector<Atom> a = Lexer(sursa, nume).atomi();
    std::vector<ApelTr> rez;
    // One entry per open brace: whether a bare `tr` in it is limbi's, because the
    // brace opens namespace limbi or a using-declaration in it brings limbi's in.
    std::vector<bool> blocuri;
    // Set by a using at file level and not cleared again, as no closing brace ends its effect.
    bool fisier = false;
    const auto al_lui_limbi = [&] {
        // One true anywhere on the stack is enough, so a function body or an unnamed namespace
        // inside namespace limbi inherits it.
        return fisier || std::find(blocuri.begin(), blocuri.end(), true) != blocuri.end();
    };
    const auto nume_la = [&](size_t j, const char* n) {
        return j < a.size() && a[j].fel == Atom::Nume && a[j].text == n;
    };
    for (size_t i = 0; i < a.size(); ++i) {
        const Atom& t = a[i];
        if (nume_la(i, "using")) {
            size_t j = i + 1;
            const bool ns = nume_la(j, "namespace");
            if (ns) ++j;
            if (e_semn(a, j, "::")) ++j;
            bool aduce = false;
            if (ns && nume_la(j, "limbi") && e_semn(a, j + 1, ";"))
                aduce = true;
            else if (!ns && nume_la(j, "limbi") && e_semn(a, j + 1, "::") && nume_la(j + 2, "tr") &&
                     e_semn(a, j + 3, ";"))
                aduce = true;
            // The using is credited to the innermost open brace and ends when that brace is
            // popped. Calls before it in the same block are not affected, since the atoms are read
            // in order.
            if (aduce) {
                if (blocuri.empty())
                    fisier = true;
                else
                    blocuri.back() = true;
            }
            // Moves past the word namespace, which the next test would otherwise take for the
            // start of a namespace.
            if (ns) i = j;
            continue;
        }
        if (nume_la(i, "namespace")) {
            size_t j = i + 1;
            bool limbi_ns = false;
            while (j < a.size() && (a[j].fel == Atom::Nume || e_semn(a, j, "::"))) {
                // Any part of a nested name will do, so both limbi and a::limbi mark the block.
                if (a[j].text == "limbi") limbi_ns = true;
                ++j;
            }
            // An alias such as "namespace x = limbi;" reaches no brace here and opens nothing.
            // Otherwise i lands on the brace, so that it is not pushed a second time as an
            // ordinary block.
            if (e_semn(a, j, "{")) {
                blocuri.push_back(limbi_ns);
                i = j;
            }
            continue;
        }
        if (e_semn(a, i, "{")) {
            blocuri.push_back(false);
            continue;
        }
        if (e_semn(a, i, "}")) {
            // Conditional directives are not evaluated, so both branches of an #if are read and
            // the braces may not balance; a surplus one must not pop an empty stack.
            if (!blocuri.empty()) blocuri.pop_back();
            continue;
        }
        if (t.fel != Atom::Nume || t.text != "tr" || !e_semn(a, i + 1, "(")) continue;
        int linie = t.linie;
        if (i > 0 && e_semn(a, i - 1, "::")) {
            // Another qualifier, as in QObject::tr, or none, as in ::tr, rules the call out. For
            // limbi::tr the line reported is that of limbi, where the call begins.
            if (i < 2 || a[i - 2].fel != Atom::Nume || a[i - 2].text != "limbi") continue;
            linie = a[i - 2].linie;
        } else if (i > 0 && (e_semn(a, i - 1, ".") || e_semn(a, i - 1, "->"))) {
            continue;
        } else if (!al_lui_limbi()) {
            continue;
        }
        size_t j = i + 2;
        QByteArray text;
        bool literal = false;
        bool simplu = true;
        // Adjacent literals join as they do in the language: tr("a" "b") is looked up as ab. One
        // wide or suffixed piece disqualifies the whole text.
        while (j < a.size() && a[j].fel == Atom::Literal) {
            literal = true;
            simplu = simplu && a[j].simplu;
            text += a[j].text;
            ++j;
        }
        // Only a comma or a closing parenthesis shows that the argument is the literal alone, so
        // tr("a" + x) is passed over. Declarations of tr drop out too, as their parenthesis is
        // followed by a type.
        if (literal && simplu && (e_semn(a, j, ",") || e_semn(a, j, ")")))
            rez.push_back({linie, QString::fromUtf8(text)});
    }
    return rez;
}

// Compares the sources with the reference table first, then each further table with the reference.
// A missing reference, a missing source folder or a source that cannot be opened throws, since
// there is nothing to compare; a bad table of another language is only a finding.
std::vector<Constatare> constatari(const QString& folder_tabele, const QString& folder_surse) {
    const QDir tabele(folder_tabele);
    const QString cale_ref = tabele.filePath(QStringLiteral("ro.json"));
    const auto ref = citeste_obiect(cale_ref);
    if (!ref)
        throw Eroare(limbi::tr("The reference table {cale} is missing or is not valid JSON.",
                               {{"cale", cale_ref}}));
    // The vector keeps the order of the file for the report, while the hash serves the lookups and
    // has no order of its own.
    std::vector<QString> chei_ref;
    QHash<QString, QString> dict_ref;
    for (auto it = ref->begin(); it != ref->end(); ++it) {
        const QString k = QString::fromStdString(it.key());
        chei_ref.push_back(k);
        // Unlike in citeste_tabel, a member that is not a text keeps its key, with an empty text.
        // It counts as present, and a key with placeholders is then reported for differing ones.
        dict_ref.insert(k, text_membru(it.value()));
    }

    std::vector<Constatare> rez;

    const QDir surse(folder_surse);
    if (!surse.exists())
        throw Eroare(
            limbi::tr("The source folder {cale} does not exist.", {{"cale", folder_surse}}));
    QStringList fisiere;
    for (QDirIterator it(folder_surse, {QStringLiteral("*.h"), QStringLiteral("*.cpp")},
                         QDir::Files, QDirIterator::Subdirectories);
         it.hasNext();)
        fisiere << surse.relativeFilePath(it.next());
    // The directory walk promises no order; sorting keeps the report the same from one run to the
    // next.
    std::sort(fisiere.begin(), fisiere.end());
    for (const QString& rel : fisiere) {
        QFile f(surse.filePath(rel));
        if (!f.open(QIODevice::ReadOnly))
            throw Eroare(
                limbi::tr("Cannot read the source file {cale}.", {{"cale", f.fileName()}}));
        const QByteArray continut = f.readAll();
        for (const ApelTr& apel : apeluri_tr(continut, rel)) {
            auto gasit = dict_ref.constFind(apel.text);
            if (gasit == dict_ref.cend())
                rez.push_back({FelConstatare::SursaFaraTraducere,
                               linie_raport(rel, apel.linie, ": fara traducere: ", apel.text)});
            else if (acolade(apel.text) != acolade(*gasit))
                rez.push_back({FelConstatare::SursaAlteAcolade,
                               linie_raport(rel, apel.linie, ": alte acolade: ", apel.text)});
        }
    }

    for (const Limba& l : LIMBI) {
        // ro is the reference itself, and the texts of IMPLICITA are the keys, so neither is
        // compared here.
        if (l.cod == QStringLiteral("ro") || l.cod == IMPLICITA) continue;
        const QString cap = l.cod + QStringLiteral(".json: ");
        const auto tabel = citeste_obiect(tabele.filePath(l.cod + QStringLiteral(".json")));
        if (!tabel) {
            // One finding stands for the whole table; going on would report every reference key as
            // missing.
            rez.push_back({FelConstatare::TabelInvalid,
                           l.cod + QStringLiteral(".json: lipseste sau nu e JSON valid")});
            continue;
        }
        QHash<QString, QString> dict;
        std::vector<QString> chei;
        for (auto it = tabel->begin(); it != tabel->end(); ++it) {
            const QString k = QString::fromStdString(it.key());
            chei.push_back(k);
            dict.insert(k, text_membru(it.value()));
        }
        for (const QString& k : chei_ref) {
            auto gasit = dict.constFind(k);
            if (gasit == dict.cend())
                rez.push_back({FelConstatare::FaraTraducere,
                               cap + QStringLiteral("fara traducere: ") + citat(k)});
            else if (acolade(k) != acolade(*gasit))
                rez.push_back({FelConstatare::AlteAcolade, cap + QStringLiteral("alte acolade: ") +
                                                               citat(k) + QStringLiteral(" -> ") +
                                                               citat(*gasit)});
        }
        // The opposite direction: a key the reference does not know, for example one left behind
        // after the source text was reworded.
        for (const QString& k : chei)
            if (!dict_ref.contains(k))
                rez.push_back({FelConstatare::CheieStraina,
                               cap + QStringLiteral("cheie straina: ") + citat(k)});
    }
    return rez;
}

QStringList verifica(const QString& folder_tabele, const QString& folder_surse) {
    QStringList lipsa;
    for (const auto& c : constatari(folder_tabele, folder_surse))
        lipsa << c.linie;
    return lipsa;
}

// Checks the folder that lookups use against the source tree whose path was fixed when the program
// was built.
QStringList verifica() {
    return verifica(folder(), QStringLiteral(QUILVANE_SURSA "/src"));
}

// --- Painted flags ---

namespace {

QColor culoare(const char* hex) {
    return QColor(QLatin1String(hex));
}

// Like disc, this sets only the brush. The caller's pen still applies, so Qt::NoPen has to be set
// for a shape without an outline.
void dreptunghi(QPainter& p, const char* hex, const QRectF& r) {
    p.setBrush(culoare(hex));
    p.drawRect(r);
}

void disc(QPainter& p, const char* hex, QPointF c, double r) {
    p.setBrush(culoare(hex));
    p.drawEllipse(c, r, r);
}

QList<QColor> culori(std::initializer_list<const char*> hex) {
    QList<QColor> r;
    for (const char* h : hex)
        r << culoare(h);
    return r;
}

} // namespace

// Shares the width or the height among the colours by weight; no weights means equal stripes. With
// weights 1, 2, 1 and a height of 16 the stripes are 4, 8 and 4 high.
void _benzi(QPainter& p, double w, double h, const QList<QColor>& culori, bool vertical,
            const QList<double>& ponderi) {
    QList<double> k = ponderi;
    if (k.isEmpty()) k = QList<double>(culori.size(), 1.0);
    double total = 0;
    for (double x : k)
        total += x;
    // Protects the divisions by total below; written this way, the test also stops on a total that
    // is not a number.
    if (!(total > 0)) return;
    double pos = 0;
    // A colour without a weight is not drawn, and surplus weights still count in total, so they
    // leave an empty strip at the end.
    const qsizetype n = std::min(culori.size(), k.size());
    for (qsizetype i = 0; i < n; ++i) {
        p.setBrush(culori[i]);
        // The extra 0.5 runs each stripe under the next, so antialiasing leaves no pale seam
        // between them. The last one goes past the edge, where the clip set by steag cuts it off.
        if (vertical)
            p.drawRect(QRectF(w * pos / total, 0, w * k[i] / total + 0.5, h));
        else
            p.drawRect(QRectF(0, h * pos / total, w, h * k[i] / total + 0.5));
        pos += k[i];
    }
}

// Places 2 * colturi points around c, alternating between the outer and the inner radius. Five
// corners give steps of 36 degrees. rot is the direction of the first tip, and as y grows
// downwards, -90 points up. Without r_mic, an outer radius of 10 gives an inner one of 3.82.
QPolygonF _stea(QPointF c, double r_mare, std::optional<double> r_mic, int colturi, double rot) {
    const double mic = r_mic ? *r_mic : r_mare * 0.382;
    QPolygonF rez;
    for (int i = 0; i < 2 * colturi; ++i) {
        const double a = (rot + i * 180.0 / colturi) * M_PI / 180.0;
        const double r = i % 2 == 0 ? r_mare : mic;
        rez << QPointF(c.x() + r * std::cos(a), c.y() + r * std::sin(a));
    }
    return rez;
}

// Builds each flag in layers, later shapes covering earlier ones, so the order inside a branch
// matters. Sizes are mostly fractions of w and h, to suit any size. Shapes may reach past the
// edges, as steag clips them. An unknown code draws nothing.
void _deseneaza_steag(QPainter& p, const QString& cod, double w, double h) {
    p.setPen(Qt::NoPen);
    const QRectF tot(0, 0, w, h);
    if (cod == u"ro") {
        _benzi(p, w, h, culori({"#002b7f", "#fcd116", "#ce1126"}), true);
    } else if (cod == u"cs") {
        _benzi(p, w, h, culori({"#ffffff", "#d7141a"}));
        p.setBrush(culoare("#11457e"));
        p.drawPolygon(QPolygonF({QPointF(0, 0), QPointF(0.5 * w, 0.5 * h), QPointF(0, h)}));
    } else if (cod == u"de") {
        _benzi(p, w, h, culori({"#000000", "#dd0000", "#ffce00"}));
    } else if (cod == u"en") {
        dreptunghi(p, "#012169", tot);
        // The wide white diagonals go first and the narrow red ones over them, which leaves a
        // white border on both sides of the red.
        for (const auto& [hex, grosime] : {std::pair{"#ffffff", 0.2}, std::pair{"#c8102e", 0.08}}) {
            p.setPen(QPen(culoare(hex), grosime * h));
            p.drawLine(QPointF(0, 0), QPointF(w, h));
            p.drawLine(QPointF(w, 0), QPointF(0, h));
        }
        // The diagonals needed a pen; it is removed again so that the rectangles of the upright
        // cross get no outline.
        p.setPen(Qt::NoPen);
        dreptunghi(p, "#ffffff", QRectF(0.4 * w, 0, 0.2 * w, h));
        dreptunghi(p, "#ffffff", QRectF(0, 0.34 * h, w, 0.32 * h));
        dreptunghi(p, "#c8102e", QRectF(0.44 * w, 0, 0.12 * w, h));
        dreptunghi(p, "#c8102e", QRectF(0, 0.4 * h, w, 0.2 * h));
    } else if (cod == u"es") {
        _benzi(p, w, h, culori({"#aa151b", "#f1bf00", "#aa151b"}), false, {1, 2, 1});
    } else if (cod == u"fr") {
        _benzi(p, w, h, culori({"#0055a4", "#ffffff", "#ef4135"}), true);
    } else if (cod == u"it") {
        _benzi(p, w, h, culori({"#009246", "#ffffff", "#ce2b37"}), true);
    } else if (cod == u"hu") {
        _benzi(p, w, h, culori({"#cd2a3e", "#ffffff", "#436f4d"}));
    } else if (cod == u"nl") {
        _benzi(p, w, h, culori({"#ae1c28", "#ffffff", "#21468b"}));
    } else if (cod == u"pl") {
        _benzi(p, w, h, culori({"#ffffff", "#dc143c"}));
    } else if (cod == u"pt") {
        // The weights 2 and 3 put the seam at 2/5 of the width, the same 0.4 * w on which both
        // discs are centred.
        _benzi(p, w, h, culori({"#006600", "#ff0000"}), true, {2, 3});
        disc(p, "#ffcc00", QPointF(0.4 * w, 0.5 * h), 0.24 * h);
        disc(p, "#ff0000", QPointF(0.4 * w, 0.5 * h), 0.13 * h);
    } else if (cod == u"sr") {
        _benzi(p, w, h, culori({"#c6363c", "#0c4076", "#ffffff"}));
        p.setBrush(culoare("#c6363c"));
        p.drawRoundedRect(QRectF(0.24 * w, 0.24 * h, 0.16 * w, 0.46 * h), 2, 2);
    } else if (cod == u"vi") {
        dreptunghi(p, "#da251d", tot);
        p.setBrush(culoare("#ffff00"));
        p.drawPolygon(_stea(QPointF(0.5 * w, 0.5 * h), 0.36 * h));
    } else if (cod == u"tr") {
        dreptunghi(p, "#e30a17", tot);
        disc(p, "#ffffff", QPointF(0.36 * w, 0.5 * h), 0.26 * h);
        // A smaller disc in the field's colour, moved right by 0.05 * w, covers part of the white
        // one and leaves a crescent open to the right.
        disc(p, "#e30a17", QPointF(0.41 * w, 0.5 * h), 0.21 * h);
        p.setBrush(culoare("#ffffff"));
        // Turned by 180 degrees, the star's first tip points left, towards the crescent.
        p.drawPolygon(_stea(QPointF(0.6 * w, 0.5 * h), 0.13 * h, std::nullopt, 5, 180.0));
    } else if (cod == u"el") {
        QList<QColor> benzi;
        for (int i = 0; i < 9; ++i)
            benzi << culoare(i % 2 == 0 ? "#0d5eaf" : "#ffffff");
        _benzi(p, w, h, benzi);
        // k is the height of one of the nine stripes. The corner square is five stripes high, and
        // each arm of the cross fills the third of them, from 2 * k to 3 * k.
        const double k = h / 9;
        dreptunghi(p, "#0d5eaf", QRectF(0, 0, 5 * h / 9, 5 * h / 9));
        dreptunghi(p, "#ffffff", QRectF(2 * k, 0, k, 5 * k));
        dreptunghi(p, "#ffffff", QRectF(0, 2 * k, 5 * k, k));
    } else if (cod == u"he") {
        dreptunghi(p, "#ffffff", tot);
        dreptunghi(p, "#0038b8", QRectF(0, 0.1 * h, w, 0.15 * h));
        dreptunghi(p, "#0038b8", QRectF(0, 0.75 * h, w, 0.15 * h));
        // The pen never gets thinner than 1, so the outlines stay visible in small icons: at h =
        // 16, 0.05 * h would be only 0.8.
        p.setPen(QPen(culoare("#0038b8"), std::max(1.0, 0.05 * h)));
        p.setBrush(Qt::NoBrush);
        // Two outlined triangles, one with a tip up and one with a tip down, share a centre and
        // form the six-pointed star.
        for (double rot : {-90.0, 90.0}) {
            QPolygonF t;
            for (int k = 0; k < 3; ++k) {
                const double a = (rot + 120.0 * k) * M_PI / 180.0;
                t << QPointF(0.5 * w + 0.2 * h * std::cos(a), 0.5 * h + 0.2 * h * std::sin(a));
            }
            p.drawPolygon(t);
        }
    } else if (cod == u"zh") {
        dreptunghi(p, "#de2910", tot);
        p.setBrush(culoare("#ffde00"));
        p.drawPolygon(_stea(QPointF(0.17 * w, 0.27 * h), 0.18 * h));
        for (const auto& [x, y] : {std::pair{0.33, 0.1}, std::pair{0.4, 0.2}, std::pair{0.4, 0.35},
                                   std::pair{0.33, 0.45}})
            p.drawPolygon(_stea(QPointF(x * w, y * h), 0.06 * h));
    }
}

// Paints on a transparent image, clipped to rounded corners, then adds a thin frame. An unknown
// code gives the frame alone, and a size of zero or less gives a null pixmap. QPixmap needs a
// running QGuiApplication.
QPixmap steag(const QString& cod, int w, int h) {
    if (w <= 0 || h <= 0) return QPixmap();
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, true);
    QPainterPath rama;
    rama.addRoundedRect(QRectF(0, 0, w, h), 2, 2);
    p.setClipPath(rama);
    _deseneaza_steag(p, cod, w, h);
    // The clip follows the outer edge of the image, so it is lifted before the frame is drawn;
    // otherwise it would trim the frame's corners.
    p.setClipping(false);
    p.setPen(QPen(QColor(0, 0, 0, 60), 1));
    p.setBrush(Qt::NoBrush);
    // Shifted by half a pixel and one pixel smaller, the line of width 1 falls on whole pixels
    // along the border instead of being smeared over two.
    p.drawRoundedRect(QRectF(0.5, 0.5, w - 1, h - 1), 2, 2);
    // The painter has to let go of the image before it is converted.
    p.end();
    return QPixmap::fromImage(img);
}

// The flag is painted anew at one, one and a half and two times 24 by 16, so QIcon can pick a
// sharp pixmap for scaled screens instead of stretching a small one.
QIcon icoana_steag(const QString& cod) {
    QIcon ic;
    for (const auto& [w, h] : {std::pair{24, 16}, std::pair{36, 24}, std::pair{48, 32}})
        ic.addPixmap(steag(cod, w, h));
    return ic;
}

} // namespace limbi
