#pragma once

// What the source files of the formula language share: the character
// classes, the number reader, exact integers, the arithmetic, the reader of
// trees and the compiled form that evaluation runs.

#include "formule/formule.h"

#include <QChar>
#include <QString>
#include <boost/multiprecision/cpp_int.hpp>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace formule {

struct IntregMare {
    boost::multiprecision::cpp_int v;
};

namespace intern {

using boost::multiprecision::cpp_int;
using PNod = std::shared_ptr<const Nod>;

// Exact integers may grow to this many bits; far beyond any double, so every
// integer that can still become a result fits, and no power runs away.
inline constexpr unsigned BITI_MAXIME = 8192;
// Nesting of brackets, signs and operator chains; also bounds the evaluator.
inline constexpr int ADANCIME_MAXIMA = 500;

inline constexpr double PI = 3.141592653589793;
inline constexpr double GRADE_LA_RADIANI = PI / 180.0;
inline constexpr double RADIANI_LA_GRADE = 180.0 / PI;

// ---- characters ----
inline bool e_cifra(char32_t c) {
    return c >= '0' && c <= '9';
}
inline bool e_litera_categorie(QChar::Category c) {
    return c == QChar::Letter_Uppercase || c == QChar::Letter_Lowercase ||
           c == QChar::Letter_Titlecase || c == QChar::Letter_Modifier || c == QChar::Letter_Other;
}

inline bool e_cifra_unicode(char32_t c) {
    if (c < 0x80) return c >= '0' && c <= '9';
    return QChar::category(c) == QChar::Number_DecimalDigit;
}

// First character of a name in a formula.
inline bool e_start_nume(char32_t c) {
    if (c < 0x80) return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
    auto cat = QChar::category(c);
    return e_litera_categorie(cat) || cat == QChar::Number_Letter;
}

inline bool e_cont_nume(char32_t c) {
    if (c < 0x80) return e_start_nume(c) || e_cifra(c);
    if (e_start_nume(c)) return true;
    auto cat = QChar::category(c);
    return cat == QChar::Mark_NonSpacing || cat == QChar::Mark_SpacingCombining ||
           cat == QChar::Number_DecimalDigit || cat == QChar::Punctuation_Connector;
}

// The code point at `i` and its length in UTF-16 units.
inline char32_t la(const QString& s, qsizetype i, int* lungime = nullptr) {
    char16_t u = s[i].unicode();
    if (QChar::isHighSurrogate(u) && i + 1 < s.size() &&
        QChar::isLowSurrogate(s[i + 1].unicode())) {
        if (lungime) *lungime = 2;
        return QChar::surrogateToUcs4(u, s[i + 1].unicode());
    }
    if (lungime) *lungime = 1;
    return u;
}

// ---- numbers ----
[[noreturn]] void prea_mare();
// Nearest double of "[-]digits[.digits][e[+-]digits]" (ASCII, no "_").
double zecimal_la_double(const std::string& t);
// The value of a cleaned text that is a plain number, else nothing.
std::optional<double> citeste_numar_simplu(const QString& curat);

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

// ---- exact integers and arithmetic ----
cpp_int la_mare(const Valoare& v);
Valoare din_mare(cpp_int v);
std::optional<double> mare_la_double(const cpp_int& v);
Valoare neg(const Valoare& v);
Valoare aplica(Nod::Op op, const Valoare& a, const Valoare& b);
Valoare aplica_functie(int functie, const QString& f, const Valoare* arg, qsizetype n);

// ---- reading ----
// The tree of a cleaned text; throws EroareFormula.
PNod citeste(const QString& s);

// ---- the compiled form ----
// A tree flattened into one run of steps over a value stack. Subtrees
// without names are folded; where only the double of a subtree matters and
// doubles give the same result, errors and order, it runs on doubles.
struct Cod;
using PCod = std::shared_ptr<const Cod>;
// `arbore` stays referenced by the result (names point into it).
PCod compileaza(PNod arbore);
// The same for a tree the caller keeps alive while the result is used.
PCod compileaza(const Nod& arbore);
double ruleaza(const Cod& cod, FunctieNume nume, FunctieAtribut atribut);
Valoare ruleaza_valoare(const Cod& cod, FunctieNume nume, FunctieAtribut atribut);

} // namespace intern
} // namespace formule
