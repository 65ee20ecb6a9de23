/*
 * Cleans field texts, reads plain numbers out of them and rewrites texts when names change or a
 * number is shifted or negated. A text is stripped by curata, and citeste_numar_simplu then copies
 * its code points into a small ASCII text that zecimal_la_double converts. The rewriting functions
 * work on the characters alone, without building a formula tree, and copy only when something is
 * replaced. Numbers go back to text through fmt_text, so that equal values are written alike. The
 * code keeps no state besides the two constant tables.
 */
#include "formule/formule.h"
#include "formule/formule_intern.h"

#include "baza/numere.h"
#include "limbi/limbi.h"

#include <QChar>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <list>
#include <mutex>
#include <string>
#include <string_view>
#include <system_error>

namespace formule {

using namespace intern;

namespace {

// ---- characters -----------------------------------------------------------

// A word character of a regular expression: a letter or a digit of any
// script, or "_".
bool e_cuvant(char32_t c) {
    // ASCII is decided by ranges alone; only other characters need the Unicode category.
    if (c < 0x80)
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '_';
    auto cat = QChar::category(c);
    return e_litera_categorie(cat) || cat == QChar::Number_DecimalDigit ||
           cat == QChar::Number_Letter || cat == QChar::Number_Other;
}

bool e_spatiu(char32_t c) {
    // QChar::isSpace does not count the control separators 0x1c to 0x1f, so they are added here.
    return QChar::isSpace(c) || (c >= 0x1c && c <= 0x1f);
}

// The code point that ends just before `i`.
char32_t inainte(const QString& s, qsizetype i) {
    // Needs i of at least 1. A low surrogate without its high half is returned as it stands.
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
    // A text with nothing to strip is handed back as it is, sharing its buffer.
    return (a == 0 && b == s.size()) ? s : s.mid(a, b - a);
}

// "-?\d+,\d+" as the whole (already stripped) text.
bool e_numar_virgula(const QString& s) {
    // "-1,5" passes. ",5" fails for want of digits before the comma, and "1,5,2" because text is
    // left after the second run of digits.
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

} // namespace

namespace intern {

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
    // The decimal order of the first significant digit: "1234" gives 3, and "0.005" gives -3
    // because the 5 is the third digit after the point.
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
        // The exponent is capped at 1,000,000,000 at each digit, so even a very long one cannot
        // overflow 64 bits.
        for (; i < t.size(); ++i)
            exp = std::min<int64_t>(exp * 10 + (t[i] - '0'), 1'000'000'000);
        if (minus) exp = -exp;
    }
    // The value is already known to be out of range, so the sign of the total order settles it:
    // "1e400" has order 400 and becomes infinity, "0.001e-400" has order -403 and becomes zero.
    double m = (ordin + exp > 0) ? std::numeric_limits<double>::infinity() : 0.0;
    return negativ ? -m : m;
}

namespace {
// Folds ASCII capitals only, so cuvant must be given in lower case. de_la must not exceed the size
// of s, or the subtraction would wrap.
bool egal_fara_caz(const std::u32string& s, size_t de_la, std::string_view cuvant) {
    if (s.size() - de_la != cuvant.size()) return false;
    for (size_t k = 0; k < cuvant.size(); ++k) {
        char32_t c = s[de_la + k];
        if (c >= 'A' && c <= 'Z') c = c - 'A' + 'a';
        if (c != static_cast<char32_t>(cuvant[k])) return false;
    }
    return true;
}

} // namespace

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
    // A "+" is skipped and not copied into t, because std::from_chars refuses a leading one.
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
    // Digits may be missing on one side of the point but not on both: "5." and ".5" are numbers,
    // "." is not.
    if (!intregi && !fractie) return std::nullopt;
    if (i < n && (s[i] == 'e' || s[i] == 'E')) {
        t.push_back('e');
        ++i;
        if (i < n && (s[i] == '+' || s[i] == '-')) t.push_back(static_cast<char>(s[i++]));
        if (!cifre_cu_separator(s, i, n, t)) return std::nullopt;
    }
    // Anything left over makes the text no plain number, as in "12mm".
    if (i != n) return std::nullopt;
    return zecimal_la_double(t);
}

namespace {
QString fmt_text(double v) {
    // Zero is most of the bulges of any imported outline.
    if (!std::isfinite(v) || v == 0) return QStringLiteral("0");
    // 2.5 is written "2.5000" and cut to "2.5", and 3 loses its point as well. A tiny negative
    // such as -0.00001 comes down to "-0", which is turned into "0" below.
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

} // namespace intern

// The order is a contract: a name's index is the Nod::functie that aplica_functie and the compiler
// switch on, from 0 for min to 9 for atan2. Moving a name here without them would call another
// function.
const QStringList FUNCTII = {"min", "max", "abs", "round", "sqrt",
                             "sin", "cos", "tan", "atan",  "atan2"};
const std::vector<Constanta> CONSTANTE = {{QStringLiteral("pi"), PI}};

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

// Strips again after the "=", since spaces may follow it: "= 2,5" becomes "2.5". Only one "="
// goes, and the comma changes only when the whole text is a number, so "min(1,5)" keeps its
// separator.
QString curata(const QString& text) {
    QString t = strip(text);
    if (t.startsWith(u'=')) t = strip(t.mid(1));
    if (e_numar_virgula(t)) t.replace(u',', u'.');
    return t;
}

// ---- formula texts ----------------------------------------------------------

bool nume_valid(const QString& n) {
    if (n.isEmpty()) return false;
    const char16_t c0 = n[0].unicode();
    // The first character must be an ASCII letter or "_"; the later ones may be letters or digits
    // of any script.
    if (!((c0 >= 'a' && c0 <= 'z') || (c0 >= 'A' && c0 <= 'Z') || c0 == '_')) return false;
    for (qsizetype i = 1; i < n.size();) {
        int l = 1;
        if (!e_cuvant(la(n, i, &l))) return false;
        i += l;
    }
    // Names with a meaning in formulas are refused. The comparison minds case, so "Min" passes
    // where "min" does not.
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
            // After a point the word is an attribute, not the name: renaming d in "d+a.d" changes
            // only the first d.
            bun = !e_cuvant(p) && p != '.';
        }
        if (bun && sf < text.size()) bun = !e_cuvant(la(text, sf));
        if (bun) {
            rez += QStringView(text).mid(copiat, i - copiat);
            rez += nou;
            copiat = sf;
            i = text.indexOf(vechi, sf);
        } else {
            // A refused match moves the search on by one unit only, because the next occurrence
            // may overlap this one.
            i = text.indexOf(vechi, i + 1);
        }
    }
    // An accepted match sets copiat to at least 1, as vechi is not empty, so 0 means nothing was
    // replaced.
    if (copiat == 0) return text;
    rez += QStringView(text).mid(copiat);
    return rez;
}

QString redenumeste_mult(const QString& text, const QHash<QString, QString>& harta) {
    if (text.isEmpty() || harta.isEmpty()) return text;
    const char16_t c0 = text[0].unicode();
    // A number such as "1e5" is also a run of word characters, so it is returned before the scan.
    // The test of the first character spares most other texts the number check.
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
        // Words are looked up in the original text and replacements are not scanned again, so a
        // map of a to b and b to a turns "a+b" into "b+a".
        if (anterior != '.') {
            auto it = harta.constFind(text.mid(start, i - start));
            if (it != harta.constEnd()) {
                rez += QStringView(text).mid(copiat, start - copiat);
                rez += it.value();
                copiat = i;
            }
        }
        // Any value but a point would do: the next character is not a word character and
        // overwrites it.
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
    // Goes through a double, which is exact for integers up to 2^53 in size.
    return fmt_text(static_cast<double>(v));
}

std::optional<QString> adauga(const QString& text, double delta) {
    auto v = numar_simplu(text);
    if (!v) return std::nullopt;
    // "12.5" with a delta of 0.25 gives "12.75".
    return fmt(*v + delta);
}

QString neaga(const QString& text) {
    if (auto v = numar_simplu(text)) return fmt(-*v);
    // The parentheses put the minus on the whole formula: "=a+b" becomes "-(a+b)", not "-a+b".
    return QStringLiteral("-(") + curata(text) + QStringLiteral(")");
}

} // namespace formule
