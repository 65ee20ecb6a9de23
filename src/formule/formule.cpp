#include "formule/formule.h"

#include "baza/numere.h"
#include "limbi/limbi.h"

#include <QChar>
#include <array>
#include <boost/multiprecision/cpp_int.hpp>
#include <charconv>
#include <cmath>
#include <deque>
#include <limits>
#include <list>
#include <mutex>
#include <string>
#include <string_view>
#include <system_error>

namespace formule {

using boost::multiprecision::cpp_int;

struct IntregMare {
    cpp_int v;
};

namespace {

// Exact integers may grow to this many bits; far beyond any double, so every
// integer that can still become a result fits, and no power runs away.
constexpr unsigned BITI_MAXIME = 8192;
// Nesting of brackets, signs and operator chains; also bounds the evaluator.
constexpr int ADANCIME_MAXIMA = 500;

constexpr double PI = 3.141592653589793;
constexpr double GRADE_LA_RADIANI = PI / 180.0;
constexpr double RADIANI_LA_GRADE = 180.0 / PI;

// ---- memo tables --------------------------------------------------------

// Least-recently-used table shared with worker threads: the lock is held
// only around the map access, values are computed outside it.
template <class V> class MemoLRU {
public:
    explicit MemoLRU(qsizetype capacitate) : capacitate_(capacitate) {}

    std::optional<V> cauta(const QString& cheie) {
        std::lock_guard lacat(mutex_);
        auto it = index_.constFind(cheie);
        if (it == index_.constEnd()) return std::nullopt;
        ordine_.splice(ordine_.begin(), ordine_, it.value());
        return it.value()->second;
    }

    void pune(const QString& cheie, const V& valoare) {
        std::lock_guard lacat(mutex_);
        auto it = index_.constFind(cheie);
        if (it != index_.constEnd()) {
            it.value()->second = valoare;
            ordine_.splice(ordine_.begin(), ordine_, it.value());
            return;
        }
        if (index_.size() >= capacitate_) {
            index_.remove(ordine_.back().first);
            ordine_.pop_back();
        }
        ordine_.emplace_front(cheie, valoare);
        index_.insert(cheie, ordine_.begin());
    }

private:
    using Lista = std::list<std::pair<QString, V>>;
    qsizetype capacitate_;
    std::mutex mutex_;
    Lista ordine_;
    QHash<QString, typename Lista::iterator> index_;
};

MemoLRU<std::optional<double>>& memo_numere() {
    static MemoLRU<std::optional<double>> m(262144);
    return m;
}

MemoLRU<std::shared_ptr<const Nod>>& memo_arbori() {
    static MemoLRU<std::shared_ptr<const Nod>> m(20000);
    return m;
}

// ---- characters -----------------------------------------------------------

bool e_litera_categorie(QChar::Category c) {
    return c == QChar::Letter_Uppercase || c == QChar::Letter_Lowercase ||
           c == QChar::Letter_Titlecase || c == QChar::Letter_Modifier || c == QChar::Letter_Other;
}

// A word character of a regular expression: a letter or a digit of any
// script, or "_".
bool e_cuvant(char32_t c) {
    if (c < 0x80)
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '_';
    auto cat = QChar::category(c);
    return e_litera_categorie(cat) || cat == QChar::Number_DecimalDigit ||
           cat == QChar::Number_Letter || cat == QChar::Number_Other;
}

bool e_cifra_unicode(char32_t c) {
    if (c < 0x80) return c >= '0' && c <= '9';
    return QChar::category(c) == QChar::Number_DecimalDigit;
}

bool e_cifra(char32_t c) {
    return c >= '0' && c <= '9';
}

// First character of a name in a formula.
bool e_start_nume(char32_t c) {
    if (c < 0x80) return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
    auto cat = QChar::category(c);
    return e_litera_categorie(cat) || cat == QChar::Number_Letter;
}

bool e_cont_nume(char32_t c) {
    if (c < 0x80) return e_start_nume(c) || e_cifra(c);
    if (e_start_nume(c)) return true;
    auto cat = QChar::category(c);
    return cat == QChar::Mark_NonSpacing || cat == QChar::Mark_SpacingCombining ||
           cat == QChar::Number_DecimalDigit || cat == QChar::Punctuation_Connector;
}

bool e_spatiu(char32_t c) {
    return QChar::isSpace(c) || (c >= 0x1c && c <= 0x1f);
}

// The code point at `i` and its length in UTF-16 units.
char32_t la(const QString& s, qsizetype i, int* lungime = nullptr) {
    char16_t u = s[i].unicode();
    if (QChar::isHighSurrogate(u) && i + 1 < s.size() &&
        QChar::isLowSurrogate(s[i + 1].unicode())) {
        if (lungime) *lungime = 2;
        return QChar::surrogateToUcs4(u, s[i + 1].unicode());
    }
    if (lungime) *lungime = 1;
    return u;
}

// The code point that ends just before `i`.
char32_t inainte(const QString& s, qsizetype i) {
    char16_t u = s[i - 1].unicode();
    if (QChar::isLowSurrogate(u) && i >= 2 && QChar::isHighSurrogate(s[i - 2].unicode()))
        return QChar::surrogateToUcs4(s[i - 2].unicode(), u);
    return u;
}

QString strip(const QString& s) {
    qsizetype a = 0, b = s.size();
    while (a < b) {
        int l = 1;
        if (!e_spatiu(la(s, a, &l))) break;
        a += l;
    }
    while (b > a) {
        char32_t c = inainte(s, b);
        if (!e_spatiu(c)) break;
        b -= c > 0xffff ? 2 : 1;
    }
    return (a == 0 && b == s.size()) ? s : s.mid(a, b - a);
}

// "-?\d+,\d+" as the whole (already stripped) text.
bool e_numar_virgula(const QString& s) {
    qsizetype i = 0, n = s.size();
    if (i < n && s[i] == u'-') ++i;
    auto cifre = [&] {
        qsizetype start = i;
        while (i < n) {
            int l = 1;
            if (!e_cifra_unicode(la(s, i, &l))) break;
            i += l;
        }
        return i > start;
    };
    if (!cifre()) return false;
    if (i >= n || s[i] != u',') return false;
    ++i;
    return cifre() && i == n;
}

// ---- numbers --------------------------------------------------------------

[[noreturn]] void prea_mare() {
    throw EroareFormula(limbi::tr("number too large"));
}

// Nearest double of "[-]digits[.digits][e[+-]digits]" (ASCII, no "_").
double zecimal_la_double(const std::string& t) {
    double v = 0;
    auto r = std::from_chars(t.data(), t.data() + t.size(), v, std::chars_format::general);
    if (r.ec != std::errc::result_out_of_range) return v;
    // Out of range: an infinity or a zero, by the decimal order of the first
    // significant digit.
    bool negativ = !t.empty() && t[0] == '-';
    size_t i = negativ ? 1 : 0;
    int64_t ordin = 0;
    bool gasit = false;
    int64_t cifre_intregi = 0;
    for (; i < t.size() && e_cifra(static_cast<unsigned char>(t[i])); ++i) {
        if (t[i] != '0' && !gasit) gasit = true;
        if (gasit) ++cifre_intregi;
    }
    if (gasit) ordin = cifre_intregi - 1;
    if (i < t.size() && t[i] == '.') {
        ++i;
        int64_t poz = 0;
        for (; i < t.size() && e_cifra(static_cast<unsigned char>(t[i])); ++i) {
            ++poz;
            if (!gasit && t[i] != '0') {
                gasit = true;
                ordin = -poz;
            }
        }
    }
    if (!gasit) return negativ ? -0.0 : 0.0;
    int64_t exp = 0;
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        ++i;
        bool minus = false;
        if (i < t.size() && (t[i] == '+' || t[i] == '-')) minus = t[i++] == '-';
        for (; i < t.size(); ++i)
            exp = std::min<int64_t>(exp * 10 + (t[i] - '0'), 1'000'000'000);
        if (minus) exp = -exp;
    }
    double m = (ordin + exp > 0) ? std::numeric_limits<double>::infinity() : 0.0;
    return negativ ? -m : m;
}

// A run of digits with single "_" between two digits, appended to `iesire`;
// false when it is empty or an "_" stands elsewhere.
template <class Text>
bool cifre_cu_separator(const Text& s, qsizetype& i, qsizetype n, std::string& iesire) {
    qsizetype start = i;
    while (i < n) {
        char32_t c = s[i];
        if (e_cifra(c)) {
            iesire.push_back(static_cast<char>(c));
            ++i;
        } else if (c == '_' && i > start && i + 1 < n && e_cifra(static_cast<char32_t>(s[i + 1]))) {
            ++i;
        } else {
            break;
        }
    }
    return i > start;
}

bool egal_fara_caz(const std::u32string& s, size_t de_la, std::string_view cuvant) {
    if (s.size() - de_la != cuvant.size()) return false;
    for (size_t k = 0; k < cuvant.size(); ++k) {
        char32_t c = s[de_la + k];
        if (c >= 'A' && c <= 'Z') c = c - 'A' + 'a';
        if (c != static_cast<char32_t>(cuvant[k])) return false;
    }
    return true;
}

std::optional<double> citeste_numar_simplu(const QString& curat) {
    std::u32string s;
    s.reserve(static_cast<size_t>(curat.size()));
    for (qsizetype i = 0; i < curat.size();) {
        int l = 1;
        s.push_back(la(curat, i, &l));
        i += l;
    }
    const qsizetype n = static_cast<qsizetype>(s.size());
    qsizetype i = 0;
    bool negativ = false;
    if (i < n && (s[0] == '+' || s[0] == '-')) negativ = s[i++] == '-';
    const auto rest = static_cast<size_t>(i);
    if (egal_fara_caz(s, rest, "inf") || egal_fara_caz(s, rest, "infinity"))
        return negativ ? -std::numeric_limits<double>::infinity()
                       : std::numeric_limits<double>::infinity();
    if (egal_fara_caz(s, rest, "nan"))
        return negativ ? -std::numeric_limits<double>::quiet_NaN()
                       : std::numeric_limits<double>::quiet_NaN();
    std::string t;
    if (negativ) t.push_back('-');
    bool intregi = cifre_cu_separator(s, i, n, t);
    bool fractie = false;
    if (i < n && s[i] == '.') {
        t.push_back('.');
        ++i;
        fractie = cifre_cu_separator(s, i, n, t);
    }
    if (!intregi && !fractie) return std::nullopt;
    if (i < n && (s[i] == 'e' || s[i] == 'E')) {
        t.push_back('e');
        ++i;
        if (i < n && (s[i] == '+' || s[i] == '-')) t.push_back(static_cast<char>(s[i++]));
        if (!cifre_cu_separator(s, i, n, t)) return std::nullopt;
    }
    if (i != n) return std::nullopt;
    return zecimal_la_double(t);
}

// ---- exact integers -------------------------------------------------------

cpp_int la_mare(const Valoare& v) {
    if (v.e_mic()) return cpp_int(v.i());
    return v.mare_ptr()->v;
}

Valoare din_mare(cpp_int v) {
    if (!v.is_zero() && boost::multiprecision::msb(boost::multiprecision::abs(v)) >= BITI_MAXIME)
        prea_mare();
    if (v >= std::numeric_limits<int64_t>::min() && v <= std::numeric_limits<int64_t>::max())
        return Valoare::intreg(v.convert_to<int64_t>());
    return Valoare::mare(std::make_shared<const IntregMare>(IntregMare{std::move(v)}));
}

// Correctly rounded (to nearest, ties to even) double of an exact integer.
std::optional<double> mare_la_double(const cpp_int& v) {
    if (v.is_zero()) return 0.0;
    cpp_int a = boost::multiprecision::abs(v);
    const unsigned n = boost::multiprecision::msb(a);
    double d;
    if (n < 64) {
        d = static_cast<double>(a.convert_to<uint64_t>());
    } else {
        // The top 64 bits with every lower bit folded into the last one round
        // exactly like the whole number.
        uint64_t t = static_cast<uint64_t>(a >> (n - 63));
        if (boost::multiprecision::lsb(a) < n - 63) t |= 1;
        d = std::ldexp(static_cast<double>(t), static_cast<int>(n) - 63);
    }
    if (std::isinf(d)) return std::nullopt;
    return v.sign() < 0 ? -d : d;
}

// The exact integer of an integer-valued finite double.
Valoare din_double_intreg(double r) {
    if (std::fabs(r) < 9223372036854775808.0) return Valoare::intreg(static_cast<int64_t>(r));
    int e = 0;
    double m = std::frexp(std::fabs(r), &e);
    cpp_int v(static_cast<int64_t>(std::ldexp(m, 53)));
    v <<= (e - 53);
    return din_mare(r < 0 ? cpp_int(-v) : v);
}

// Exact order of two values; nothing when either is NaN.
std::optional<int> compara(const Valoare& a, const Valoare& b) {
    auto semn = [](auto x, auto y) { return x < y ? -1 : (y < x ? 1 : 0); };
    if (a.e_real() && b.e_real()) {
        if (std::isnan(a.d()) || std::isnan(b.d())) return std::nullopt;
        return semn(a.d(), b.d());
    }
    if (a.e_intreg() && b.e_intreg()) {
        if (a.e_mic() && b.e_mic()) return semn(a.i(), b.i());
        return semn(la_mare(a), la_mare(b));
    }
    if (a.e_real()) {
        auto c = compara(b, a);
        if (c) return -*c;
        return c;
    }
    const double d = b.d();
    if (std::isnan(d)) return std::nullopt;
    if (std::isinf(d)) return d > 0 ? -1 : 1;
    constexpr int64_t EXACT = int64_t{1} << 53;
    if (a.e_mic() && a.i() >= -EXACT && a.i() <= EXACT) return semn(static_cast<double>(a.i()), d);
    const double f = std::floor(d);
    int c = semn(la_mare(a), la_mare(din_double_intreg(f)));
    if (c != 0) return c;
    return d > f ? -1 : 0;
}

// ---- lexer --------------------------------------------------------------

// Thrown inside the reader for a text that is not one expression.
struct Malformat {};

enum class Fel : uint8_t { Nume, Cuvant, Numar, Imaginar, Sir, Op, Sfarsit };

struct Atom {
    Fel fel = Fel::Sfarsit;
    std::string_view op; // Op and Cuvant
    QString nume;        // Nume
    Valoare numar;       // Numar
};

const std::array<std::string_view, 35> CUVINTE = {
    "False", "None",     "True",  "and",    "as",   "assert", "async",  "await",    "break",
    "class", "continue", "def",   "del",    "elif", "else",   "except", "finally",  "for",
    "from",  "global",   "if",    "import", "in",   "is",     "lambda", "nonlocal", "not",
    "or",    "pass",     "raise", "return", "try",  "while",  "with",   "yield"};

const std::array<std::string_view, 47> OPERATORI = {
    "**=", "//=", ">>=", "<<=", "...", "->", ":=", "**", "//", "<<", ">>", "<=",
    ">=",  "==",  "!=",  "+=",  "-=",  "*=", "/=", "%=", "&=", "|=", "^=", "@=",
    "+",   "-",   "*",   "/",   "%",   "@",  "&",  "|",  "^",  "~",  "<",  ">",
    "(",   ")",   "[",   "]",   "{",   "}",  ",",  ":",  ".",  ";",  "="};

std::optional<std::string_view> cuvant_rezervat(const std::u32string& s, size_t a, size_t b) {
    if (b - a > 8) return std::nullopt;
    for (auto c : CUVINTE) {
        if (c.size() != b - a) continue;
        bool egal = true;
        for (size_t k = 0; k < c.size() && egal; ++k)
            egal = s[a + k] == static_cast<char32_t>(c[k]);
        if (egal) return c;
    }
    return std::nullopt;
}

class Lexer {
public:
    explicit Lexer(const QString& text) {
        s_.reserve(static_cast<size_t>(text.size()));
        for (qsizetype i = 0; i < text.size();) {
            int l = 1;
            s_.push_back(la(text, i, &l));
            i += l;
        }
    }

    // The next token; after the end, Sfarsit again. Read on demand, so that a
    // text refused early is never scanned whole.
    Atom urmator() {
        const size_t n = s_.size();
        size_t& i = i_;
        // White space, comments, continuations and line breaks.
        while (i < n) {
            char32_t c = s_[i];
            if (c == ' ' || c == '\t' || c == '\f') {
                if (!primul_) indentat_ = true;
                ++i;
            } else if (c == '#') {
                while (i < n && s_[i] != '\n' && s_[i] != '\r')
                    ++i;
            } else if (c == '\\') {
                ++i;
                if (i < n && s_[i] == '\r') ++i;
                if (i < n && s_[i] == '\n')
                    ++i;
                else if (i == 0 || s_[i - 1] != '\r')
                    throw Malformat{};
            } else if (c == '\n' || c == '\r') {
                ++i;
                if (paranteze_ > 0) continue;
                if (primul_) {
                    // The expression ended; only blank lines and comments may follow.
                    sfarsit_gol(i);
                    i = n;
                    break;
                }
                indentat_ = false; // a blank line before the expression
            } else {
                break;
            }
        }
        if (i >= n) {
            if (paranteze_ != 0) throw Malformat{};
            return Atom{};
        }
        if (!primul_ && indentat_) throw Malformat{};
        primul_ = true;
        const char32_t c = s_[i];
        if (e_cifra(c) || (c == '.' && i + 1 < n && e_cifra(s_[i + 1]))) return numar(i);
        if (e_start_nume(c)) {
            size_t a = i;
            while (i < n && e_cont_nume(s_[i]))
                ++i;
            if (i < n && (s_[i] == '\'' || s_[i] == '"') && e_prefix_sir(a, i)) {
                sir(i);
                return Atom{Fel::Sir, {}, {}, {}};
            }
            if (auto cuv = cuvant_rezervat(s_, a, i)) return Atom{Fel::Cuvant, *cuv, {}, {}};
            return Atom{
                Fel::Nume, {}, QString::fromUcs4(s_.data() + a, static_cast<qsizetype>(i - a)), {}};
        }
        if (c == '\'' || c == '"') {
            sir(i);
            return Atom{Fel::Sir, {}, {}, {}};
        }
        std::string_view gasit;
        for (auto op : OPERATORI) {
            if (i + op.size() > n || s_[i] != static_cast<char32_t>(op[0])) continue;
            bool egal = true;
            for (size_t k = 1; k < op.size() && egal; ++k)
                egal = s_[i + k] == static_cast<char32_t>(op[k]);
            if (egal) {
                gasit = op;
                break;
            }
        }
        if (gasit.empty()) throw Malformat{};
        if (gasit == "(" || gasit == "[" || gasit == "{") ++paranteze_;
        if (gasit == ")" || gasit == "]" || gasit == "}") {
            if (--paranteze_ < 0) throw Malformat{};
        }
        i += gasit.size();
        return Atom{Fel::Op, gasit, {}, {}};
    }

private:
    void sfarsit_gol(size_t i) const {
        const size_t n = s_.size();
        while (i < n) {
            char32_t c = s_[i];
            if (c == ' ' || c == '\t' || c == '\f' || c == '\n' || c == '\r') {
                ++i;
            } else if (c == '#') {
                while (i < n && s_[i] != '\n' && s_[i] != '\r')
                    ++i;
            } else {
                throw Malformat{};
            }
        }
    }

    bool e_prefix_sir(size_t a, size_t b) const {
        if (b - a > 2) return false;
        bool r = false, alt = false;
        for (size_t k = a; k < b; ++k) {
            char32_t c = s_[k] | 0x20;
            if (c == 'r' && !r) {
                r = true;
            } else if ((c == 'b' || c == 'u' || c == 'f') && !alt) {
                if (c == 'u' && b - a == 2) return false;
                alt = true;
            } else {
                return false;
            }
        }
        return true;
    }

    // A string literal from its opening quote; only its extent matters.
    void sir(size_t& i) const {
        const size_t n = s_.size();
        const char32_t q = s_[i];
        const bool triplu = i + 2 < n && s_[i + 1] == q && s_[i + 2] == q;
        i += triplu ? 3 : 1;
        while (i < n) {
            char32_t c = s_[i];
            if (c == '\\') {
                i += 2;
                continue;
            }
            if (c == q) {
                if (!triplu) {
                    ++i;
                    return;
                }
                if (i + 2 < n && s_[i + 1] == q && s_[i + 2] == q) {
                    i += 3;
                    return;
                }
            } else if ((c == '\n' || c == '\r') && !triplu) {
                throw Malformat{};
            }
            ++i;
        }
        throw Malformat{};
    }

    Atom numar(size_t& i) const {
        const size_t n = s_.size();
        auto qi = static_cast<qsizetype>(i);
        const auto qn = static_cast<qsizetype>(n);
        auto sfarsit = [&](Atom a) {
            i = static_cast<size_t>(qi);
            if (i < n && (e_cont_nume(s_[i]) || s_[i] >= 0x80)) throw Malformat{};
            return a;
        };
        if (s_[i] == '0' && i + 1 < n) {
            int baza = 0;
            switch (s_[i + 1] | 0x20) {
            case 'x':
                baza = 16;
                break;
            case 'o':
                baza = 8;
                break;
            case 'b':
                baza = 2;
                break;
            default:
                break;
            }
            if (baza) {
                qi += 2;
                std::string cifre;
                auto cifra = [&](char32_t c) -> int {
                    int v = -1;
                    if (e_cifra(c))
                        v = static_cast<int>(c - '0');
                    else if ((c | 0x20) >= 'a' && (c | 0x20) <= 'f')
                        v = static_cast<int>((c | 0x20) - 'a' + 10);
                    return v >= 0 && v < baza ? v : -1;
                };
                while (qi < qn) {
                    if (s_[static_cast<size_t>(qi)] == '_') ++qi;
                    if (qi >= qn || cifra(s_[static_cast<size_t>(qi)]) < 0) {
                        if (qi > 0 && s_[static_cast<size_t>(qi - 1)] == '_') throw Malformat{};
                        break;
                    }
                    cifre.push_back(static_cast<char>(s_[static_cast<size_t>(qi)]));
                    ++qi;
                }
                if (cifre.empty()) throw Malformat{};
                return sfarsit(Atom{Fel::Numar, {}, {}, intreg_din_cifre(cifre, baza)});
            }
        }
        std::string t;
        bool real = false;
        cifre_cu_separator(s_, qi, qn, t);
        if (qi < qn && s_[static_cast<size_t>(qi)] == '_') throw Malformat{};
        const std::string parte_intreaga = t;
        if (qi < qn && s_[static_cast<size_t>(qi)] == '.') {
            real = true;
            t.push_back('.');
            ++qi;
            cifre_cu_separator(s_, qi, qn, t);
        }
        if (qi < qn && (s_[static_cast<size_t>(qi)] | 0x20) == 'e') {
            auto j = qi + 1;
            std::string exp = "e";
            if (j < qn && (s_[static_cast<size_t>(j)] == '+' || s_[static_cast<size_t>(j)] == '-'))
                exp.push_back(static_cast<char>(s_[static_cast<size_t>(j++)]));
            if (!cifre_cu_separator(s_, j, qn, exp)) throw Malformat{};
            t += exp;
            qi = j;
            real = true;
        }
        if (qi < qn && s_[static_cast<size_t>(qi)] == '_') throw Malformat{};
        if (qi < qn && (s_[static_cast<size_t>(qi)] | 0x20) == 'j') {
            ++qi;
            return sfarsit(Atom{Fel::Imaginar, {}, {}, {}});
        }
        if (real) return sfarsit(Atom{Fel::Numar, {}, {}, Valoare::real(zecimal_la_double(t))});
        if (parte_intreaga.size() > 1 && parte_intreaga[0] == '0' &&
            parte_intreaga.find_first_not_of('0') != std::string::npos)
            throw Malformat{};
        return sfarsit(Atom{Fel::Numar, {}, {}, intreg_din_cifre(parte_intreaga, 10)});
    }

    static Valoare intreg_din_cifre(const std::string& cifre, int baza) {
        size_t semnificative = cifre.find_first_not_of('0');
        if (semnificative == std::string::npos) return Valoare::intreg(0);
        const size_t lungime = cifre.size() - semnificative;
        const double biti_pe_cifra = baza == 10 ? 3.33 : (baza == 16 ? 4 : (baza == 8 ? 3 : 1));
        if (static_cast<double>(lungime) * biti_pe_cifra > BITI_MAXIME + 4) throw Malformat{};
        if (lungime <= 15) {
            int64_t v = 0;
            for (size_t k = semnificative; k < cifre.size(); ++k) {
                char c = cifre[k];
                int d = c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10;
                v = v * baza + d;
            }
            return Valoare::intreg(v);
        }
        cpp_int v;
        for (size_t k = semnificative; k < cifre.size(); ++k) {
            char c = cifre[k];
            int d = c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10;
            v = v * baza + d;
        }
        if (boost::multiprecision::msb(v) >= BITI_MAXIME) throw Malformat{};
        return din_mare(std::move(v));
    }

    std::u32string s_;
    size_t i_ = 0;
    int paranteze_ = 0;
    bool primul_ = false;   // a token was read
    bool indentat_ = false; // blanks stand before the first token on its line
};

// ---- reader ---------------------------------------------------------------

using PNod = std::shared_ptr<const Nod>;

// A read subtree: its node (null when it is a refused form) and its height.
struct Citit {
    PNod nod;
    int inaltime = 0;
};

// Reads the widened syntax; forms outside the formula language are noted
// (`refuzat_`) and yield no node, so that a malformed text anywhere still
// reads as malformed.
class Cititor {
public:
    explicit Cititor(Lexer& lexer) : lexer_(lexer) {}

    bool refuzat() const { return refuzat_; }

    PNod formula() {
        Citit e = expresie();
        if (e_op(",")) {
            refuza();
            while (e_op(",")) {
                ++p_;
                if (incepe_expresie())
                    expresie();
                else
                    break;
            }
        }
        if (cur().fel != Fel::Sfarsit) throw Malformat{};
        return e.nod;
    }

private:
    struct Adanc {
        explicit Adanc(int& a) : a_(a) {
            if (++a_ > ADANCIME_MAXIMA) throw Malformat{};
        }
        ~Adanc() { --a_; }
        Adanc(const Adanc&) = delete;
        Adanc& operator=(const Adanc&) = delete;
        int& a_;
    };

    // The token `k` places after the current one, read when first asked for.
    const Atom& atom_la(size_t k) {
        while (a_.size() <= p_ + k)
            a_.push_back(a_.empty() || a_.back().fel != Fel::Sfarsit ? lexer_.urmator() : Atom{});
        return a_[p_ + k];
    }
    const Atom& cur() { return atom_la(0); }
    bool e_op(std::string_view op) { return cur().fel == Fel::Op && cur().op == op; }
    bool e_cuv(std::string_view c) { return cur().fel == Fel::Cuvant && cur().op == c; }
    bool urm_op(std::string_view op) {
        const Atom& u = atom_la(1);
        return u.fel == Fel::Op && u.op == op;
    }
    void cere_op(std::string_view op) {
        if (!e_op(op)) throw Malformat{};
        ++p_;
    }
    void refuza() { refuzat_ = true; }
    Citit nimic() {
        refuza();
        return {};
    }

    // Whether the current token can begin an expression (after a comma).
    bool incepe_expresie() {
        const Atom& t = cur();
        switch (t.fel) {
        case Fel::Nume:
        case Fel::Numar:
        case Fel::Imaginar:
        case Fel::Sir:
            return true;
        case Fel::Cuvant:
            return t.op == "True" || t.op == "False" || t.op == "None" || t.op == "not" ||
                   t.op == "lambda" || t.op == "await";
        case Fel::Op:
            return t.op == "(" || t.op == "[" || t.op == "{" || t.op == "-" || t.op == "+" ||
                   t.op == "~" || t.op == "..." || t.op == "*";
        case Fel::Sfarsit:
            return false;
        }
        return false;
    }

    static Citit fa(Nod nod, int inaltime) {
        if (inaltime > ADANCIME_MAXIMA) throw Malformat{};
        return {std::make_shared<const Nod>(std::move(nod)), inaltime};
    }

    Citit expresie() {
        Adanc g(adancime_);
        if (e_cuv("lambda")) {
            lambda();
            return nimic();
        }
        Citit d = binar(1);
        if (e_cuv("if")) {
            ++p_;
            binar(1);
            if (!e_cuv("else")) throw Malformat{};
            ++p_;
            expresie();
            return nimic();
        }
        return d;
    }

    void lambda() {
        ++p_;
        while (!e_op(":")) {
            if (cur().fel == Fel::Nume) {
                ++p_;
                if (e_op("=")) {
                    ++p_;
                    expresie();
                }
            } else if (e_op(",") || e_op("*") || e_op("**") || e_op("/")) {
                ++p_;
            } else {
                throw Malformat{};
            }
        }
        ++p_;
        expresie();
    }

    // The binary operator at the current token, its precedence and how many
    // tokens it spans; precedence 0 when none.
    std::pair<int, int> operator_binar() {
        const Atom& t = cur();
        if (t.fel == Fel::Cuvant) {
            if (t.op == "or") return {1, 1};
            if (t.op == "and") return {2, 1};
            if (t.op == "in") return {4, 1};
            if (t.op == "is") {
                bool nu = atom_la(1).fel == Fel::Cuvant && atom_la(1).op == "not";
                return {4, nu ? 2 : 1};
            }
            if (t.op == "not" && atom_la(1).fel == Fel::Cuvant && atom_la(1).op == "in")
                return {4, 2};
            return {0, 0};
        }
        if (t.fel != Fel::Op) return {0, 0};
        const std::string_view o = t.op;
        if (o == "<" || o == ">" || o == "<=" || o == ">=" || o == "==" || o == "!=") return {4, 1};
        if (o == "|") return {5, 1};
        if (o == "^") return {6, 1};
        if (o == "&") return {7, 1};
        if (o == "<<" || o == ">>") return {8, 1};
        if (o == "+" || o == "-") return {9, 1};
        if (o == "*" || o == "/" || o == "//" || o == "%" || o == "@") return {10, 1};
        return {0, 0};
    }

    static std::optional<Nod::Op> op_formula(std::string_view o) {
        if (o == "+") return Nod::Op::Plus;
        if (o == "-") return Nod::Op::Minus;
        if (o == "*") return Nod::Op::Ori;
        if (o == "/") return Nod::Op::Impartit;
        if (o == "//") return Nod::Op::ImpartitIntreg;
        if (o == "%") return Nod::Op::Modulo;
        return std::nullopt;
    }

    // Operators of precedence `minim` and tighter, left to right.
    Citit binar(int minim) {
        Citit st;
        if (e_cuv("not")) {
            if (minim > 3) throw Malformat{};
            Adanc g(adancime_);
            ++p_;
            binar(3);
            st = nimic();
        } else {
            st = factor();
        }
        while (true) {
            auto [prec, lungime] = operator_binar();
            if (prec == 0 || prec < minim) break;
            const Atom& t = cur();
            auto op = t.fel == Fel::Op ? op_formula(t.op) : std::nullopt;
            p_ += static_cast<size_t>(lungime);
            Citit dr = binar(prec + 1);
            if (op && st.nod && dr.nod) {
                Nod n;
                n.tip = Nod::Tip::Operatie;
                n.op = *op;
                n.copii = {st.nod, dr.nod};
                st = fa(std::move(n), std::max(st.inaltime, dr.inaltime) + 1);
            } else {
                st = nimic();
            }
        }
        return st;
    }

    Citit factor() {
        if (e_op("+") || e_op("-") || e_op("~")) {
            Adanc g(adancime_);
            const bool tilda = e_op("~");
            const bool minus = e_op("-");
            ++p_;
            Citit x = factor();
            if (tilda || !x.nod) return nimic();
            Nod n;
            n.tip = Nod::Tip::Semn;
            n.op = minus ? Nod::Op::Minus : Nod::Op::Plus;
            n.copii = {x.nod};
            return fa(std::move(n), x.inaltime + 1);
        }
        return putere();
    }

    Citit putere() {
        Citit b;
        if (e_cuv("await")) {
            ++p_;
            primar();
            b = nimic();
        } else {
            b = primar();
        }
        if (!e_op("**")) return b;
        Adanc g(adancime_);
        ++p_;
        Citit e = factor();
        if (!b.nod || !e.nod) return nimic();
        Nod n;
        n.tip = Nod::Tip::Operatie;
        n.op = Nod::Op::Putere;
        n.copii = {b.nod, e.nod};
        return fa(std::move(n), std::max(b.inaltime, e.inaltime) + 1);
    }

    Citit primar() {
        Citit x = atom();
        while (true) {
            if (e_op(".")) {
                ++p_;
                if (cur().fel != Fel::Nume) throw Malformat{};
                QString atr = cur().nume;
                ++p_;
                if (x.nod && x.nod->tip == Nod::Tip::Nume) {
                    Nod n;
                    n.tip = Nod::Tip::Atribut;
                    n.nume = x.nod->nume;
                    n.atribut = std::move(atr);
                    x = fa(std::move(n), 1);
                } else {
                    x = nimic();
                }
            } else if (e_op("(")) {
                x = apel(x);
            } else if (e_op("[")) {
                ++p_;
                indici();
                cere_op("]");
                x = nimic();
            } else {
                return x;
            }
        }
    }

    Citit apel(const Citit& functie) {
        ++p_;
        std::vector<PNod> arg;
        int inaltime = 0;
        bool curat = true, cu_cuvant = false, cu_dublu = false;
        int pozitionale = 0;
        while (!e_op(")")) {
            if (e_op("*") || e_op("**")) {
                const bool dublu = e_op("**");
                if (!dublu && cu_dublu) throw Malformat{};
                ++p_;
                expresie();
                curat = false;
                cu_dublu = cu_dublu || dublu;
            } else if (cur().fel == Fel::Nume && urm_op("=")) {
                p_ += 2;
                expresie();
                curat = false;
                cu_cuvant = true;
            } else {
                if (cu_cuvant || cu_dublu) throw Malformat{};
                Citit e = expresie_numita();
                if (e_cuv("for") || e_cuv("async")) {
                    if (pozitionale > 0) throw Malformat{};
                    comprehensiune();
                    if (!e_op(")")) throw Malformat{};
                    curat = false;
                    break;
                }
                ++pozitionale;
                if (e.nod) {
                    arg.push_back(e.nod);
                    inaltime = std::max(inaltime, e.inaltime);
                } else {
                    curat = false;
                }
            }
            if (e_op(","))
                ++p_;
            else if (!e_op(")"))
                throw Malformat{};
        }
        ++p_;
        const Nod* f = functie.nod.get();
        const int indice =
            (f && f->tip == Nod::Tip::Nume) ? static_cast<int>(FUNCTII.indexOf(f->nume)) : -1;
        if (!curat || indice < 0) return nimic();
        Nod n;
        n.tip = Nod::Tip::Apel;
        n.functie = indice;
        n.nume = f->nume;
        n.copii = std::move(arg);
        return fa(std::move(n), inaltime + 1);
    }

    void indici() {
        bool unul = false;
        while (!e_op("]")) {
            unul = true;
            if (e_op("*")) {
                ++p_;
                binar(5);
            } else {
                if (!e_op(":")) expresie_numita();
                if (e_op(":")) {
                    ++p_;
                    if (!e_op(":") && !e_op(",") && !e_op("]")) expresie();
                    if (e_op(":")) {
                        ++p_;
                        if (!e_op(",") && !e_op("]")) expresie();
                    }
                }
            }
            if (e_op(","))
                ++p_;
            else if (!e_op("]"))
                throw Malformat{};
        }
        if (!unul) throw Malformat{};
    }

    // An expression, or "name := expression".
    Citit expresie_numita() {
        if (cur().fel == Fel::Nume && urm_op(":=")) {
            p_ += 2;
            expresie();
            return nimic();
        }
        return expresie();
    }

    // An element of a display, a tuple or a group: also "*x".
    Citit element(bool* stea = nullptr) {
        if (e_op("*")) {
            ++p_;
            binar(5);
            if (stea) *stea = true;
            return nimic();
        }
        return expresie_numita();
    }

    void comprehensiune() {
        while (e_cuv("for") || e_cuv("async")) {
            if (e_cuv("async")) {
                ++p_;
                if (!e_cuv("for")) throw Malformat{};
            }
            ++p_;
            // Targets: one or more (starred) primaries separated by commas.
            while (true) {
                if (e_op("*")) ++p_;
                binar(5);
                if (!e_op(",")) break;
                ++p_;
                if (e_cuv("in")) break;
            }
            if (!e_cuv("in")) throw Malformat{};
            ++p_;
            binar(1);
            while (e_cuv("if")) {
                ++p_;
                binar(1);
            }
        }
        refuza();
    }

    // Elements up to the closing bracket, after the first; a comprehension
    // may follow a single first element.
    void restul(std::string_view inchis, bool dictionar) {
        if (e_cuv("for") || e_cuv("async")) {
            comprehensiune();
            cere_op(inchis);
            return;
        }
        while (e_op(",")) {
            ++p_;
            if (e_op(inchis)) break;
            if (dictionar)
                pereche();
            else
                element();
        }
        cere_op(inchis);
    }

    void pereche() {
        if (e_op("**")) {
            ++p_;
            binar(5);
            return;
        }
        expresie();
        cere_op(":");
        expresie();
    }

    Citit atom() {
        const Atom& t = cur();
        switch (t.fel) {
        case Fel::Nume: {
            Nod n;
            n.tip = Nod::Tip::Nume;
            n.nume = t.nume;
            ++p_;
            return fa(std::move(n), 1);
        }
        case Fel::Numar: {
            Nod n;
            n.tip = Nod::Tip::Numar;
            n.numar = t.numar;
            ++p_;
            return fa(std::move(n), 1);
        }
        case Fel::Imaginar:
            ++p_;
            return nimic();
        case Fel::Sir:
            while (cur().fel == Fel::Sir)
                ++p_;
            return nimic();
        case Fel::Cuvant:
            if (t.op == "True" || t.op == "False") {
                Nod n;
                n.tip = Nod::Tip::Numar;
                n.numar = Valoare::intreg(t.op == "True" ? 1 : 0);
                ++p_;
                return fa(std::move(n), 1);
            }
            if (t.op == "None") {
                ++p_;
                return nimic();
            }
            throw Malformat{};
        case Fel::Op:
            break;
        case Fel::Sfarsit:
            throw Malformat{};
        }
        if (t.op == "...") {
            ++p_;
            return nimic();
        }
        if (t.op == "(") {
            ++p_;
            if (e_op(")")) {
                ++p_;
                return nimic();
            }
            if (e_cuv("yield")) {
                ++p_;
                if (e_cuv("from")) {
                    ++p_;
                    expresie();
                } else if (!e_op(")")) {
                    element();
                    while (e_op(",")) {
                        ++p_;
                        if (e_op(")")) break;
                        element();
                    }
                }
                cere_op(")");
                return nimic();
            }
            bool stea = false;
            Citit prim = element(&stea);
            if (e_op(")")) {
                if (stea) throw Malformat{};
                ++p_;
                return prim;
            }
            if (stea && (e_cuv("for") || e_cuv("async"))) throw Malformat{};
            restul(")", false);
            return nimic();
        }
        if (t.op == "[") {
            ++p_;
            if (!e_op("]")) {
                bool stea = false;
                element(&stea);
                if (stea && (e_cuv("for") || e_cuv("async"))) throw Malformat{};
                restul("]", false);
            } else {
                ++p_;
            }
            return nimic();
        }
        if (t.op == "{") {
            ++p_;
            if (e_op("}")) {
                ++p_;
                return nimic();
            }
            if (e_op("**")) {
                pereche();
                restul("}", true);
                return nimic();
            }
            bool stea = false;
            element(&stea);
            if (!stea && e_op(":")) {
                ++p_;
                expresie();
                restul("}", true);
            } else {
                restul("}", false);
            }
            return nimic();
        }
        throw Malformat{};
    }

    Lexer& lexer_;
    std::deque<Atom> a_; // references stay valid as tokens are added
    size_t p_ = 0;
    int adancime_ = 0;
    bool refuzat_ = false;
};

PNod citeste(const QString& s) {
    try {
        Lexer lexer(s);
        Cititor c(lexer);
        PNod arbore = c.formula();
        if (c.refuzat() || !arbore)
            throw EroareFormula(limbi::tr("not allowed in a formula: {s}", {{"s", s}}));
        return arbore;
    } catch (const Malformat&) {
        throw EroareFormula(limbi::tr("cannot understand: {s}", {{"s", s}}));
    }
}

// ---- arithmetic -----------------------------------------------------------

[[noreturn]] void impartire_la_zero() {
    throw EroareFormula(limbi::tr("division by zero"));
}
[[noreturn]] void nereal() {
    throw EroareFormula(limbi::tr("result is not a real number"));
}

double putere_reala(double x, double y) {
    if (x == 0 && y < 0) impartire_la_zero();
    if (std::isfinite(x) && x < 0 && std::isfinite(y) && y != std::floor(y)) nereal();
    double r = std::pow(x, y);
    if (std::isinf(r) && std::isfinite(x) && std::isfinite(y)) prea_mare();
    return r;
}

// Correctly rounded quotient of two exact integers.
double impartire_intregi(const Valoare& a, const Valoare& b) {
    constexpr int64_t EXACT = int64_t{1} << 53;
    if (a.e_mic() && b.e_mic()) {
        if (b.i() == 0) impartire_la_zero();
        if (a.i() >= -EXACT && a.i() <= EXACT && b.i() >= -EXACT && b.i() <= EXACT)
            return static_cast<double>(a.i()) / static_cast<double>(b.i());
    }
    cpp_int x = la_mare(a), y = la_mare(b);
    if (y.is_zero()) impartire_la_zero();
    const bool negativ = (x.sign() < 0) != (y.sign() < 0);
    if (x.is_zero()) return y.sign() < 0 ? -0.0 : 0.0;
    x = boost::multiprecision::abs(x);
    y = boost::multiprecision::abs(y);
    // Scale so the quotient has 55 or 56 bits (53 kept, a rounding bit and a
    // sticky bit below them), or so that its last bit lies two places below
    // the smallest subnormal.
    const int bx = static_cast<int>(boost::multiprecision::msb(x));
    const int by = static_cast<int>(boost::multiprecision::msb(y));
    int sh = std::min(56 - (bx - by), 1076);
    if (bx - by > 1100) prea_mare();
    cpp_int q, r;
    if (sh >= 0)
        boost::multiprecision::divide_qr(cpp_int(x << sh), y, q, r);
    else
        boost::multiprecision::divide_qr(x, cpp_int(y << -sh), q, r);
    uint64_t t = q.convert_to<uint64_t>();
    if (!r.is_zero()) t |= 1;
    double d = std::ldexp(static_cast<double>(t), -sh);
    if (std::isinf(d)) prea_mare();
    return negativ ? -d : d;
}

Valoare putere_intregi(const Valoare& a, const Valoare& b) {
    if (compara(b, Valoare::intreg(0)).value_or(0) < 0)
        return Valoare::real(putere_reala(a.ca_double(), b.ca_double()));
    if (a.e_mic()) {
        if (a.i() == 0) return Valoare::intreg(b.e_mic() && b.i() == 0 ? 1 : 0);
        if (a.i() == 1) return a;
        if (a.i() == -1) {
            const bool impar =
                b.e_mic() ? (b.i() & 1) != 0 : boost::multiprecision::bit_test(b.mare_ptr()->v, 0);
            return Valoare::intreg(impar ? -1 : 1);
        }
    }
    if (!b.e_mic()) prea_mare();
    const int64_t e = b.i();
    if (a.e_mic()) {
        // Fast path: stays in 64 bits.
        int64_t r = 1, baza = a.i();
        int64_t k = e;
        bool depasit = false;
        while (k > 0 && !depasit) {
            if (k & 1) depasit = __builtin_mul_overflow(r, baza, &r);
            k >>= 1;
            if (k > 0 && !depasit) depasit = __builtin_mul_overflow(baza, baza, &baza);
        }
        if (!depasit) return Valoare::intreg(r);
    }
    cpp_int x = la_mare(a);
    const auto biti = boost::multiprecision::msb(boost::multiprecision::abs(x));
    if (static_cast<double>(biti) * static_cast<double>(e) > BITI_MAXIME) prea_mare();
    return din_mare(boost::multiprecision::pow(x, static_cast<unsigned>(e)));
}

Valoare aplica(Nod::Op op, const Valoare& a, const Valoare& b) {
    if (a.e_intreg() && b.e_intreg()) {
        if (a.e_mic() && b.e_mic()) {
            const int64_t x = a.i(), y = b.i();
            int64_t r = 0;
            switch (op) {
            case Nod::Op::Plus:
                if (!__builtin_add_overflow(x, y, &r)) return Valoare::intreg(r);
                break;
            case Nod::Op::Minus:
                if (!__builtin_sub_overflow(x, y, &r)) return Valoare::intreg(r);
                break;
            case Nod::Op::Ori:
                if (!__builtin_mul_overflow(x, y, &r)) return Valoare::intreg(r);
                break;
            case Nod::Op::Impartit:
                return Valoare::real(impartire_intregi(a, b));
            case Nod::Op::ImpartitIntreg:
                if (y == 0) impartire_la_zero();
                if (!(x == std::numeric_limits<int64_t>::min() && y == -1))
                    return Valoare::intreg(numere::div(x, y));
                break;
            case Nod::Op::Modulo:
                if (y == 0) impartire_la_zero();
                if (y == -1) return Valoare::intreg(0);
                return Valoare::intreg(numere::mod(x, y));
            case Nod::Op::Putere:
                return putere_intregi(a, b);
            }
        }
        cpp_int x = la_mare(a), y = la_mare(b);
        switch (op) {
        case Nod::Op::Plus:
            return din_mare(x + y);
        case Nod::Op::Minus:
            return din_mare(x - y);
        case Nod::Op::Ori:
            if (!x.is_zero() && !y.is_zero() &&
                boost::multiprecision::msb(boost::multiprecision::abs(x)) +
                        boost::multiprecision::msb(boost::multiprecision::abs(y)) >
                    BITI_MAXIME)
                prea_mare();
            return din_mare(x * y);
        case Nod::Op::Impartit:
            return Valoare::real(impartire_intregi(a, b));
        case Nod::Op::ImpartitIntreg:
        case Nod::Op::Modulo: {
            if (y.is_zero()) impartire_la_zero();
            cpp_int q, r;
            boost::multiprecision::divide_qr(x, y, q, r); // truncated
            if (!r.is_zero() && ((r.sign() < 0) != (y.sign() < 0))) {
                q -= 1;
                r += y;
            }
            return din_mare(op == Nod::Op::Modulo ? r : q);
        }
        case Nod::Op::Putere:
            return putere_intregi(a, b);
        }
    }
    const double x = a.ca_double(), y = b.ca_double();
    switch (op) {
    case Nod::Op::Plus:
        return Valoare::real(x + y);
    case Nod::Op::Minus:
        return Valoare::real(x - y);
    case Nod::Op::Ori:
        return Valoare::real(x * y);
    case Nod::Op::Impartit:
        if (y == 0) impartire_la_zero();
        return Valoare::real(x / y);
    case Nod::Op::ImpartitIntreg:
        if (y == 0) impartire_la_zero();
        return Valoare::real(numere::div(x, y));
    case Nod::Op::Modulo:
        if (y == 0) impartire_la_zero();
        return Valoare::real(numere::mod(x, y));
    case Nod::Op::Putere:
        return Valoare::real(putere_reala(x, y));
    }
    throw EroareFormula(limbi::tr("expression not allowed"));
}

Valoare neg(const Valoare& v) {
    if (v.e_real()) return Valoare::real(-v.d());
    if (v.e_mic() && v.i() != std::numeric_limits<int64_t>::min()) return Valoare::intreg(-v.i());
    return din_mare(-la_mare(v));
}

// ---- functions --------------------------------------------------------------

[[noreturn]] void esec(const QString& functie, const QString& descriere) {
    throw EroareFormula(functie + QStringLiteral(": ") + descriere);
}

void cere_argumente(const QString& f, qsizetype dat, qsizetype cerut) {
    if (dat == cerut) return;
    if (cerut == 1) esec(f, QStringLiteral("takes exactly one argument (%1 given)").arg(dat));
    esec(f, QStringLiteral("takes exactly %1 arguments (%2 given)").arg(cerut).arg(dat));
}

double real_pentru(const QString& f, const Valoare& v) {
    if (v.e_real()) return v.d();
    if (v.e_mic()) return static_cast<double>(v.i());
    auto d = mare_la_double(v.mare_ptr()->v);
    if (!d) esec(f, QStringLiteral("number too large to convert to a double"));
    return *d;
}

Valoare rotunjeste_intreg(const Valoare& x, const Valoare& n) {
    if (compara(n, Valoare::intreg(0)).value_or(0) >= 0) return x;
    cpp_int v = la_mare(x);
    const cpp_int k = -la_mare(n);
    const std::string cifre = cpp_int(boost::multiprecision::abs(v)).str();
    if (k > static_cast<int64_t>(cifre.size())) return Valoare::intreg(0);
    const cpp_int p = boost::multiprecision::pow(cpp_int(10), k.convert_to<unsigned>());
    cpp_int q, r;
    boost::multiprecision::divide_qr(v, p, q, r);
    if (r.sign() < 0) {
        q -= 1;
        r += p;
    }
    const int c = cpp_int(r * 2).compare(p);
    if (c > 0 || (c == 0 && boost::multiprecision::bit_test(boost::multiprecision::abs(q), 0)))
        q += 1;
    return din_mare(q * p);
}

Valoare rotunjire(const QString& f, const Valoare* arg, qsizetype n) {
    if (n != 1 && n != 2) esec(f, QStringLiteral("takes 1 or 2 arguments (%1 given)").arg(n));
    const Valoare& x = arg[0];
    if (n == 1) {
        if (x.e_intreg()) return x;
        if (std::isnan(x.d())) esec(f, QStringLiteral("cannot convert NaN to an integer"));
        if (std::isinf(x.d())) esec(f, QStringLiteral("cannot convert an infinity to an integer"));
        return din_double_intreg(numere::rotunjeste_par(x.d()));
    }
    const Valoare& cifre = arg[1];
    if (!cifre.e_intreg()) esec(f, QStringLiteral("the number of digits must be an integer"));
    if (x.e_intreg()) return rotunjeste_intreg(x, cifre);
    const double d = x.d();
    if (!std::isfinite(d)) return x;
    if (compara(cifre, Valoare::intreg(323)).value_or(0) > 0) return x;
    if (compara(cifre, Valoare::intreg(-308)).value_or(0) < 0) return Valoare::real(0.0 * d);
    const double r = numere::rotunjeste(d, static_cast<int>(cifre.i()));
    if (std::isinf(r)) esec(f, QStringLiteral("rounded value too large to represent"));
    return Valoare::real(r);
}

Valoare aplica_functie(int functie, const QString& f, const Valoare* arg, qsizetype n) {
    switch (functie) {
    case 0:   // min
    case 1: { // max
        if (n < 2) esec(f, QStringLiteral("expected at least 2 arguments, got %1").arg(n));
        const Valoare* ales = &arg[0];
        for (qsizetype k = 1; k < n; ++k) {
            auto c = compara(arg[k], *ales);
            if (c && (functie == 0 ? *c < 0 : *c > 0)) ales = &arg[k];
        }
        return *ales;
    }
    case 2: // abs
        cere_argumente(f, n, 1);
        if (arg[0].e_real()) return Valoare::real(std::fabs(arg[0].d()));
        return compara(arg[0], Valoare::intreg(0)).value_or(0) < 0 ? neg(arg[0]) : arg[0];
    case 3:
        return rotunjire(f, arg, n);
    case 4: { // sqrt
        cere_argumente(f, n, 1);
        const double x = real_pentru(f, arg[0]);
        if (x < 0) esec(f, QStringLiteral("math domain error"));
        return Valoare::real(std::sqrt(x));
    }
    case 5:
    case 6:
    case 7: { // sin, cos, tan
        cere_argumente(f, n, 1);
        const double x = real_pentru(f, arg[0]);
        if (std::isinf(x)) esec(f, QStringLiteral("math domain error"));
        const double r = x * GRADE_LA_RADIANI;
        return Valoare::real(functie == 5 ? std::sin(r) : functie == 6 ? std::cos(r) : std::tan(r));
    }
    case 8: // atan
        cere_argumente(f, n, 1);
        return Valoare::real(std::atan(real_pentru(f, arg[0])) * RADIANI_LA_GRADE);
    case 9: // atan2
        cere_argumente(f, n, 2);
        return Valoare::real(std::atan2(real_pentru(f, arg[0]), real_pentru(f, arg[1])) *
                             RADIANI_LA_GRADE);
    default:
        break;
    }
    throw EroareFormula(limbi::tr("expression not allowed"));
}

// Kept out of `_eval` so that only calls pay for the argument buffer.
[[gnu::noinline]] Valoare eval_apel(const Nod& n, FunctieNume nume, FunctieAtribut atribut) {
    constexpr size_t LOCALE = 4;
    const size_t k = n.copii.size();
    if (k <= LOCALE) {
        std::array<Valoare, LOCALE> arg;
        for (size_t j = 0; j < k; ++j)
            arg[j] = _eval(*n.copii[j], nume, atribut);
        return aplica_functie(n.functie, n.nume, arg.data(), static_cast<qsizetype>(k));
    }
    std::vector<Valoare> arg;
    arg.reserve(k);
    for (const auto& c : n.copii)
        arg.push_back(_eval(*c, nume, atribut));
    return aplica_functie(n.functie, n.nume, arg.data(), static_cast<qsizetype>(k));
}

const QString& nume_pi() {
    static const QString pi = QStringLiteral("pi");
    return pi;
}

QString fmt_text(double v) {
    if (!std::isfinite(v)) return QStringLiteral("0");
    std::string s = numere::fix(v, 4);
    if (s.find('.') != std::string::npos) {
        while (!s.empty() && s.back() == '0')
            s.pop_back();
        if (!s.empty() && s.back() == '.') s.pop_back();
    }
    if (s == "-0") return QStringLiteral("0");
    return QString::fromLatin1(s);
}

} // namespace

const QStringList FUNCTII = {"min", "max", "abs", "round", "sqrt",
                             "sin", "cos", "tan", "atan",  "atan2"};
const std::vector<Constanta> CONSTANTE = {{QStringLiteral("pi"), PI}};

Valoare Valoare::mare(std::shared_ptr<const IntregMare> m) {
    const cpp_int& v = m->v;
    if (v >= std::numeric_limits<int64_t>::min() && v <= std::numeric_limits<int64_t>::max())
        return intreg(v.convert_to<int64_t>());
    return Valoare(Tip::Intreg, 0, 0.0, std::move(m));
}

double Valoare::ca_double() const {
    if (tip_ == Tip::Real) return d_;
    if (!mare_) return static_cast<double>(i_);
    auto d = mare_la_double(mare_->v);
    if (!d) prea_mare();
    return *d;
}

QString Valoare::text() const {
    if (tip_ == Tip::Real) return numere::reprQ(d_);
    if (!mare_) return QString::number(i_);
    return QString::fromStdString(mare_->v.str());
}

QString text_operator(Nod::Op op) {
    switch (op) {
    case Nod::Op::Plus:
        return QStringLiteral("+");
    case Nod::Op::Minus:
        return QStringLiteral("-");
    case Nod::Op::Ori:
        return QStringLiteral("*");
    case Nod::Op::Impartit:
        return QStringLiteral("/");
    case Nod::Op::ImpartitIntreg:
        return QStringLiteral("//");
    case Nod::Op::Modulo:
        return QStringLiteral("%");
    case Nod::Op::Putere:
        return QStringLiteral("**");
    }
    return {};
}

QString curata(const QString& text) {
    QString t = strip(text);
    if (t.startsWith(u'=')) t = strip(t.mid(1));
    if (e_numar_virgula(t)) t.replace(u',', u'.');
    return t;
}

std::optional<double> numar_simplu(const QString& text) {
    auto& memo = memo_numere();
    if (auto gasit = memo.cauta(text)) return *gasit;
    std::optional<double> v = citeste_numar_simplu(curata(text));
    memo.pune(text, v);
    return v;
}

bool e_formula(const QString& text) {
    return !numar_simplu(text).has_value();
}

std::shared_ptr<const Nod> _parseaza(const QString& s) {
    if (s.isEmpty()) throw EroareFormula(limbi::tr("empty field"));
    auto& memo = memo_arbori();
    if (auto gasit = memo.cauta(s)) return *gasit;
    PNod arbore = citeste(s);
    memo.pune(s, arbore);
    return arbore;
}

Valoare _eval(const Nod& n, FunctieNume nume, FunctieAtribut atribut) {
    switch (n.tip) {
    case Nod::Tip::Numar:
        return n.numar;
    case Nod::Tip::Nume:
        if (n.nume == nume_pi()) return Valoare::real(PI);
        return Valoare::real(nume(n.nume));
    case Nod::Tip::Atribut:
        return Valoare::real(atribut(n.nume, n.atribut));
    case Nod::Tip::Semn: {
        if (n.copii.size() != 1) break;
        Valoare v = _eval(*n.copii[0], nume, atribut);
        return n.op == Nod::Op::Minus ? neg(v) : v;
    }
    case Nod::Tip::Operatie: {
        if (n.copii.size() != 2) break;
        Valoare a = _eval(*n.copii[0], nume, atribut);
        Valoare b = _eval(*n.copii[1], nume, atribut);
        return aplica(n.op, a, b);
    }
    case Nod::Tip::Apel:
        if (n.functie < 0 || n.functie >= FUNCTII.size()) break;
        return eval_apel(n, nume, atribut);
    }
    throw EroareFormula(limbi::tr("expression not allowed"));
}

double evalueaza(const QString& text, FunctieNume nume, FunctieAtribut atribut) {
    if (auto v = numar_simplu(text)) return *v;
    PNod arbore = _parseaza(curata(text));
    return _eval(*arbore, nume, atribut).ca_double();
}

// ---- formula texts ----------------------------------------------------------

bool nume_valid(const QString& n) {
    if (n.isEmpty()) return false;
    const char16_t c0 = n[0].unicode();
    if (!((c0 >= 'a' && c0 <= 'z') || (c0 >= 'A' && c0 <= 'Z') || c0 == '_')) return false;
    for (qsizetype i = 1; i < n.size();) {
        int l = 1;
        if (!e_cuvant(la(n, i, &l))) return false;
        i += l;
    }
    if (FUNCTII.contains(n)) return false;
    for (const auto& c : CONSTANTE)
        if (c.nume == n) return false;
    return true;
}

QString redenumeste(const QString& text, const QString& vechi, const QString& nou) {
    // An empty old name names nothing.
    if (text.isEmpty() || vechi.isEmpty() || !text.contains(vechi)) return text;
    QString rez;
    qsizetype copiat = 0;
    qsizetype i = text.indexOf(vechi);
    while (i >= 0) {
        const qsizetype sf = i + vechi.size();
        bool bun = true;
        if (i > 0) {
            const char32_t p = inainte(text, i);
            bun = !e_cuvant(p) && p != '.';
        }
        if (bun && sf < text.size()) bun = !e_cuvant(la(text, sf));
        if (bun) {
            rez += QStringView(text).mid(copiat, i - copiat);
            rez += nou;
            copiat = sf;
            i = text.indexOf(vechi, sf);
        } else {
            i = text.indexOf(vechi, i + 1);
        }
    }
    if (copiat == 0) return text;
    rez += QStringView(text).mid(copiat);
    return rez;
}

QString redenumeste_mult(const QString& text, const QHash<QString, QString>& harta) {
    if (text.isEmpty() || harta.isEmpty()) return text;
    const char16_t c0 = text[0].unicode();
    if (((c0 >= '0' && c0 <= '9') || c0 == '-' || c0 == '.') && numar_simplu(text)) return text;
    QString rez;
    qsizetype copiat = 0;
    const qsizetype n = text.size();
    char32_t anterior = 0; // 0: start of text
    qsizetype i = 0;
    while (i < n) {
        int l = 1;
        char32_t c = la(text, i, &l);
        if (!e_cuvant(c)) {
            anterior = c;
            i += l;
            continue;
        }
        const qsizetype start = i;
        while (i < n) {
            int lc = 1;
            char32_t d = la(text, i, &lc);
            if (!e_cuvant(d)) break;
            i += lc;
        }
        if (anterior != '.') {
            auto it = harta.constFind(text.mid(start, i - start));
            if (it != harta.constEnd()) {
                rez += QStringView(text).mid(copiat, start - copiat);
                rez += it.value();
                copiat = i;
            }
        }
        anterior = 'a';
    }
    if (copiat == 0) return text;
    rez += QStringView(text).mid(copiat);
    return rez;
}

QString fmt(double v) {
    return fmt_text(v);
}

QString fmt(int64_t v) {
    return fmt_text(static_cast<double>(v));
}

std::optional<QString> adauga(const QString& text, double delta) {
    auto v = numar_simplu(text);
    if (!v) return std::nullopt;
    return fmt(*v + delta);
}

QString neaga(const QString& text) {
    if (auto v = numar_simplu(text)) return fmt(-*v);
    return QStringLiteral("-(") + curata(text) + QStringLiteral(")");
}

} // namespace formule
