// The words of one program line as a controller reads them: blanks and tabs
// go wherever they stand, a comment parts the words around it, a letter
// takes one number with any unary signs before it, and a G code is one of
// the codes a controller has. What reads so is read; what does not is
// marked for the reader to refuse the line.

#include "cam/simulare_intern.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <string>
#include <string_view>

namespace simulare::intern {

namespace {

// ---- the codes ----

// Every G code of LinuxCNC's interpreter with its modal group, as it refuses
// two of one group on a line, and what the reader makes of it.
struct IntrareG {
    int16_t zeci;
    uint8_t grup;
    FelG fel;
};
enum : uint8_t {
    NEGRUPAT,
    MISCARE,
    NEMODAL,
    STRUNG,
    PLAN,
    UNITATI,
    COMPENSARE,
    LUNGIME,
    SISTEM,
    DRUM,
    DISTANTA,
    DISTANTA_ARC,
    ANULARE_G92,
    AVANS,
    TURATIE,
    RETRAGERE
};
using F = FelG;
constexpr IntrareG CODURI_G[] = {
    {0, MISCARE, F::citit},
    {10, MISCARE, F::citit},
    {20, MISCARE, F::citit},
    {30, MISCARE, F::citit},
    {40, NEMODAL, F::citit},
    {50, MISCARE, F::miscare},
    {51, MISCARE, F::miscare},
    {52, MISCARE, F::miscare},
    {53, NEMODAL, F::neutru},
    {70, STRUNG, F::diametru},
    {80, STRUNG, F::neutru},
    {100, NEMODAL, F::decalaj},
    {170, PLAN, F::neutru},
    {171, PLAN, F::plan},
    {180, PLAN, F::plan},
    {181, PLAN, F::plan},
    {190, PLAN, F::plan},
    {191, PLAN, F::plan},
    {200, UNITATI, F::inch},
    {210, UNITATI, F::neutru},
    {280, NEMODAL, F::pozitie},
    {281, NEMODAL, F::neutru},
    {300, NEMODAL, F::pozitie},
    {301, NEMODAL, F::neutru},
    {330, MISCARE, F::miscare},
    {331, MISCARE, F::miscare},
    {382, MISCARE, F::miscare},
    {383, MISCARE, F::miscare},
    {384, MISCARE, F::miscare},
    {385, MISCARE, F::miscare},
    {400, COMPENSARE, F::neutru},
    {410, COMPENSARE, F::compensare},
    {411, COMPENSARE, F::compensare},
    {420, COMPENSARE, F::compensare},
    {421, COMPENSARE, F::compensare},
    {430, LUNGIME, F::neutru},
    {431, LUNGIME, F::neutru},
    {432, LUNGIME, F::neutru},
    {490, LUNGIME, F::neutru},
    {520, NEMODAL, F::decalaj},
    {530, NEMODAL, F::pozitie},
    {540, SISTEM, F::neutru},
    {550, SISTEM, F::neutru},
    {560, SISTEM, F::neutru},
    {570, SISTEM, F::neutru},
    {580, SISTEM, F::neutru},
    {590, SISTEM, F::neutru},
    {591, SISTEM, F::neutru},
    {592, SISTEM, F::neutru},
    {593, SISTEM, F::neutru},
    {610, DRUM, F::neutru},
    {611, DRUM, F::neutru},
    {640, DRUM, F::neutru},
    {700, MISCARE, F::miscare},
    {710, MISCARE, F::miscare},
    {711, MISCARE, F::miscare},
    {712, MISCARE, F::miscare},
    {720, MISCARE, F::miscare},
    {721, MISCARE, F::miscare},
    {722, MISCARE, F::miscare},
    {730, MISCARE, F::miscare},
    {740, MISCARE, F::miscare},
    {760, MISCARE, F::miscare},
    // G80 ends a cycle: the interpreter takes it beside a motion code
    {800, NEGRUPAT, F::citit},
    {810, MISCARE, F::miscare},
    {820, MISCARE, F::miscare},
    {830, MISCARE, F::miscare},
    {840, MISCARE, F::miscare},
    {850, MISCARE, F::miscare},
    {860, MISCARE, F::miscare},
    {870, MISCARE, F::miscare},
    {880, MISCARE, F::miscare},
    {890, MISCARE, F::miscare},
    {900, DISTANTA, F::neutru},
    {901, DISTANTA_ARC, F::centre},
    {910, DISTANTA, F::incremental},
    {911, DISTANTA_ARC, F::neutru},
    {920, NEMODAL, F::decalaj},
    {921, ANULARE_G92, F::neutru},
    {922, ANULARE_G92, F::neutru},
    {923, ANULARE_G92, F::decalaj},
    {930, AVANS, F::citit},
    {940, AVANS, F::citit},
    {950, AVANS, F::pe_rotatie},
    {960, TURATIE, F::neutru},
    {970, TURATIE, F::neutru},
    {980, RETRAGERE, F::neutru},
    {990, RETRAGERE, F::neutru},
};

constexpr int MAX_ZECI = 1000;
constexpr std::array<CodG, MAX_ZECI> TABEL_G = [] {
    std::array<CodG, MAX_ZECI> t{};
    for (const IntrareG& c : CODURI_G)
        t[static_cast<size_t>(c.zeci)] = {c.grup, c.fel};
    return t;
}();

// The largest M code a controller reads, and the number a T may have.
constexpr double MAX_M = 199.0;
constexpr double MAX_SCULA = 99999999.0;

// The unary functions of an expression: a letter followed by one of them
// and a bracket is an expression, which the reader does not evaluate.
constexpr std::string_view FUNCTII[] = {"ABS", "ACOS", "ASIN", "ATAN",  "COS", "EXISTS", "EXP",
                                        "FIX", "FUP",  "LN",   "ROUND", "SIN", "SQRT",   "TAN"};

constexpr char DESPARTIRE = '|'; // a comment's place: it ends the word before it
constexpr char STRAIN = '\x7f';  // a character beyond printable ASCII

inline bool cifra(char c) {
    return c >= '0' && c <= '9';
}
inline bool litera(char c) {
    return c >= 'A' && c <= 'Z';
}

// A character as the message names it: itself when it prints, else U+XXXX.
QString nume_caracter(char32_t u) {
    if (QChar::isPrint(u) && !QChar::isSpace(u)) return QString::fromUcs4(&u, 1);
    return QStringLiteral("U+") +
           QStringLiteral("%1").arg(static_cast<uint>(u), 4, 16, QLatin1Char('0')).toUpper();
}

// ---- comments ----

// "\(([^)]*)\)|;(.*)$", leftmost match first, without the quadratic search of
// a pattern engine on a line full of unclosed parentheses.
template <class G> void comentarii_(QStringView l, G&& gasit) {
    const qsizetype n = l.size();
    bool fara_inchidere = false; // no ')' is left: no later '(' can close
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = l[i].unicode();
        if (c == u'(' && !fara_inchidere) {
            const qsizetype j = l.indexOf(u')', i + 1);
            if (j >= 0) {
                gasit(i, j + 1, l.sliced(i + 1, j - i - 1));
                i = j;
                continue;
            }
            fara_inchidere = true;
        } else if (c == u';') {
            gasit(i, n, l.sliced(i + 1));
            return;
        }
    }
}

// ---- the words ----

// The words of the line's characters: upper-case ASCII, a comment one mark,
// a character beyond printable ASCII another, blanks kept (a word of
// letters ends at one; numbers and words skip them).
struct Scanare {
    const std::string& s;
    Cuvinte& c;
    char32_t strain = 0; // the first character beyond printable ASCII
    std::string cifre;   // the digits of the number read last, blanks gone

    size_t n = s.size();
    char la(size_t p) const { return p < n ? s[p] : '\0'; }
    size_t sari(size_t p) const {
        while (p < n && s[p] == ' ')
            ++p;
        return p;
    }

    void caracter_rau(size_t i) {
        if (!c.caracter.isEmpty()) return;
        c.caracter = s[i] == STRAIN ? nume_caracter(strain) : nume_caracter(char32_t(s[i]));
    }
    void ilizibil(char l) { c.ilizibile |= bit(l); }

    // A number at p: signs, digits with one point at most, at least one
    // digit, blanks anywhere. Its digits are `text`: a view of the line, or
    // of `cifre` when blanks stood between them.
    struct Numar {
        size_t sfarsit = std::string::npos; // npos when no digit
        bool minus = false, semn = false;
        std::string_view text;
    };
    Numar numar(size_t p) {
        Numar r;
        for (p = sari(p); la(p) == '+' || la(p) == '-'; p = sari(p + 1)) {
            r.minus = r.minus != (la(p) == '-');
            r.semn = true;
        }
        // Nearly always the digits stand together.
        size_t q = p;
        while (cifra(la(q)))
            ++q;
        const bool punct = la(q) == '.';
        if (punct) {
            ++q;
            while (cifra(la(q)))
                ++q;
        }
        const size_t e = sari(q);
        if (e == q || !(cifra(la(e)) || (la(e) == '.' && !punct))) {
            r.text = std::string_view(s.data() + p, q - p);
            if (q - p > (punct ? 1u : 0u)) r.sfarsit = e;
            return r;
        }
        cifre.clear();
        bool are = false;
        for (; cifra(la(p)); p = sari(p + 1)) {
            cifre.push_back(la(p));
            are = true;
        }
        if (la(p) == '.') {
            cifre.push_back('.');
            for (p = sari(p + 1); cifra(la(p)); p = sari(p + 1)) {
                cifre.push_back(la(p));
                are = true;
            }
        }
        r.text = cifre;
        if (are) r.sfarsit = p;
        return r;
    }

    // A letter with no number: what stands for one goes with it (signs,
    // points, a word of letters such as nan or inf), a single letter is a
    // word of its own. Where to go on.
    size_t fara_numar(size_t i) {
        size_t p = sari(i + 1);
        while (la(p) == '+' || la(p) == '-' || la(p) == '.')
            p = sari(p + 1);
        size_t q = p;
        while (litera(la(q)))
            ++q;
        // Joined to the next word, the last letter before a number begins it.
        const char d = la(q);
        if (q - p >= 3 && (cifra(d) || d == '.' || d == '+' || d == '-')) --q;
        return q - p >= 2 ? q : p > i + 1 ? p : i + 1;
    }

    // The value after a letter at i, or a mark that it has none; where to go on.
    size_t cuvant(size_t i) {
        const char l = s[i];
        size_t p = sari(i + 1);
        while (la(p) == '+' || la(p) == '-')
            p = sari(p + 1);
        if (la(p) == '[') {
            c.expresie = true;
            return n;
        }
        if (la(p) == '#') {
            c.parametru = true;
            return n;
        }
        if (litera(la(p))) {
            size_t q = p;
            while (litera(la(q)))
                ++q;
            const std::string_view nume(s.data() + p, q - p);
            if (la(sari(q)) == '[' &&
                std::find(std::begin(FUNCTII), std::end(FUNCTII), nume) != std::end(FUNCTII)) {
                c.expresie = true;
                return n;
            }
        }
        const Numar nr = numar(i + 1);
        if (nr.sfarsit == std::string::npos) {
            ilizibil(l);
            if (l == 'F') c.f_fara_numar = true;
            return fara_numar(i);
        }
        size_t e = nr.sfarsit;
        // A second point or an exponent: no number a controller takes. The
        // rest of it goes with the letter.
        const auto exponent = [&](size_t k) {
            if (la(k) != 'E') return false;
            size_t d = sari(k + 1);
            if (la(d) == '+' || la(d) == '-') d = sari(d + 1);
            return cifra(la(d));
        };
        if (la(e) == '.' || exponent(e)) {
            ilizibil(l);
            if (la(e) == 'E') e = sari(e + 1);
            if (la(e) == '+' || la(e) == '-') e = sari(e + 1);
            while (cifra(la(e)) || la(e) == '.' || la(e) == ' ')
                ++e;
            return e;
        }
        const std::string_view cifre_ = nr.text;
        if (l == 'G') return cod_g(cifre_, nr.minus, e);
        if (l == 'M') return cod_m(cifre_, nr.minus, e);
        double v = 0.0;
        const auto [ptr, ec] = std::from_chars(cifre_.data(), cifre_.data() + cifre_.size(), v,
                                               std::chars_format::fixed);
        if (ec == std::errc::result_out_of_range) {
            // Beyond the double range is unreadable; below it is a zero.
            v = std::any_of(cifre_.begin(), std::find(cifre_.begin(), cifre_.end(), '.'),
                            [](char d) { return d >= '1' && d <= '9'; })
                    ? HUGE_VAL
                    : 0.0;
        }
        if (nr.minus) v = -v;
        const uint32_t b = bit(l);
        if ((c.scrise | c.ilizibile) & b) {
            c.de_doua_ori |= b;
            return e;
        }
        if (!(std::fabs(v) < MAX_NUMAR)) {
            ilizibil(l);
            if (l == 'F') c.f_fara_numar = true;
            return e;
        }
        if (l == 'T' && c.t_rau.isEmpty() && (v < 0.0 || v != std::floor(v) || v > MAX_SCULA))
            c.t_rau = QString::fromLatin1(nr.minus ? "-" : "") +
                      QString::fromLatin1(cifre_.data(), static_cast<qsizetype>(cifre_.size()));
        c.scrise |= b;
        c.v[static_cast<size_t>(l - 'A')] = v;
        return e;
    }

    // The digits split at their point.
    static std::pair<std::string_view, std::string_view> parti(std::string_view t) {
        const size_t p = t.find('.');
        if (p == std::string_view::npos) return {t, {}};
        return {t.substr(0, p), t.substr(p + 1)};
    }
    static bool zerouri(std::string_view t) {
        return t.find_first_not_of('0') == std::string_view::npos;
    }
    // The whole part as a number below `limita`, or -1.
    static int intreg(std::string_view t, int limita) {
        const size_t z = t.find_first_not_of('0');
        if (z == std::string_view::npos) return 0;
        if (t.size() - z > 6) return -1;
        int v = 0;
        std::from_chars(t.data() + z, t.data() + t.size(), v);
        return v < limita ? v : -1;
    }

    // A G code: ten times its number is whole (one decimal, then zeros) and
    // a controller has it.
    size_t cod_g(std::string_view cifre_, bool minus, size_t e) {
        const auto [intregi, zecimale] = parti(cifre_);
        const int v = intreg(intregi, MAX_ZECI / 10);
        const int zeci = v < 0 || minus || (zecimale.size() > 1 && !zerouri(zecimale.substr(1)))
                             ? -1
                             : v * 10 + (zecimale.empty() ? 0 : zecimale[0] - '0');
        if (zeci >= 0 && TABEL_G[static_cast<size_t>(zeci)].fel != FelG::necunoscut)
            c.g.push_back(zeci);
        else
            ilizibil('G');
        return e;
    }

    // An M code: a whole number from 0 to 199.
    size_t cod_m(std::string_view cifre_, bool minus, size_t e) {
        const auto [intregi, zecimale] = parti(cifre_);
        const int v = intreg(intregi, static_cast<int>(MAX_M) + 1);
        if (v >= 0 && !(minus && v != 0) && zerouri(zecimale))
            c.m.push_back(v);
        else
            ilizibil('M');
        return e;
    }

    // A line number: first, digits with one point at most, no sign.
    size_t linie_nr(size_t i) {
        const Numar nr = numar(i + 1);
        if (nr.sfarsit == std::string::npos || nr.semn) {
            c.n_rau = true;
            return nr.sfarsit == std::string::npos ? fara_numar(i) : nr.sfarsit;
        }
        return nr.sfarsit;
    }

    void toate() {
        size_t i = 0;
        while (i < n && (s[i] == DESPARTIRE || s[i] == ' '))
            ++i;
        if (la(i) == '/') ++i; // block delete: the line is run
        bool primul = true;
        while (i < n) {
            const char ch = s[i];
            if (ch == DESPARTIRE || ch == ' ') {
                ++i;
                continue;
            }
            if (ch == 'N') {
                if (!primul) c.n_rau = true;
                primul = false;
                i = linie_nr(i);
                continue;
            }
            primul = false;
            if (ch == '#') {
                c.parametru = true;
                return;
            }
            if (ch == 'O') {
                c.o_cuvant = true;
                return;
            }
            if (!litera(ch)) {
                caracter_rau(i);
                ++i;
                continue;
            }
            i = cuvant(i);
        }
    }
};

// The words' characters of a line that holds comments, tabs or characters
// beyond printable ASCII, into `s`; the comments into `c`. Gives the first
// character beyond printable ASCII outside them, or 0.
char32_t cu_comentarii(QStringView l, Cuvinte& c, std::string& s) {
    thread_local std::vector<std::pair<qsizetype, qsizetype>> spatii;
    spatii.clear();
    const char16_t* d = reinterpret_cast<const char16_t*>(l.utf16());
    const qsizetype n = l.size();
    comentarii_(l, [&](qsizetype a, qsizetype b, QStringView t) {
        spatii.emplace_back(a, b);
        if (d[a] == u'(' && t.contains(u'(')) c.in_comentariu = true;
        const QStringView tt = t.trimmed();
        if (!tt.isEmpty()) c.comentarii.push_back(tt);
    });
    s.clear();
    char32_t strain = 0;
    size_t k = 0;
    for (qsizetype i = 0; i < n; ++i) {
        if (k < spatii.size() && i == spatii[k].first) {
            s.push_back(DESPARTIRE);
            i = spatii[k++].second - 1;
            continue;
        }
        const char16_t u = d[i];
        if (u == u' ' || u == u'\t') {
            s.push_back(' ');
            continue;
        }
        if (u == u')') {
            c.inchidere = true;
            s.push_back(DESPARTIRE);
            continue;
        }
        if (u == u'(') {
            // Never closed: the rest is that comment, up to a ';' one.
            c.deschis = true;
            s.push_back(DESPARTIRE);
            i = (k < spatii.size() ? spatii[k].first : n) - 1;
            continue;
        }
        if (u > 0x20 && u < 0x7f) {
            s.push_back(u >= u'a' && u <= u'z' ? static_cast<char>(u - 32) : static_cast<char>(u));
            continue;
        }
        const bool pereche =
            QChar::isHighSurrogate(u) && i + 1 < n && QChar::isLowSurrogate(d[i + 1]);
        if (strain == 0) strain = pereche ? QChar::surrogateToUcs4(u, d[i + 1]) : u;
        if (pereche) ++i;
        s.push_back(STRAIN);
    }
    return strain;
}

} // namespace

CodG cod_g(int zeci) {
    return zeci >= 0 && zeci < MAX_ZECI ? TABEL_G[static_cast<size_t>(zeci)] : CodG{};
}

int grup_m(int m) {
    switch (m) {
    case 0:
    case 1:
    case 2:
    case 30:
    case 60:
    case 99:
        return 1; // stops
    case 3:
    case 4:
    case 5:
    case 19:
        return 2; // the spindle
    case 6:
    case 61:
        return 3; // tool changes
    case 7:
    case 8:
    case 9:
        return 4; // coolant
    case 48:
    case 49:
    case 50:
    case 51:
    case 52:
    case 53:
        return 5; // overrides
    case 62:
    case 63:
    case 64:
    case 65:
    case 66:
    case 67:
    case 68:
        return 6; // outputs
    default:
        return 0;
    }
}

void cuvinte(QStringView l, Cuvinte& c) {
    // Only the letters written last time hold a number.
    for (uint32_t m = c.scrise; m != 0; m &= m - 1)
        c.v[static_cast<size_t>(std::countr_zero(m))].reset();
    c.scrise = c.ilizibile = c.de_doua_ori = 0;
    c.f_fara_numar = c.n_rau = c.parametru = c.expresie = c.o_cuvant = false;
    c.deschis = c.in_comentariu = c.inchidere = false;
    c.g.clear();
    c.m.clear();
    if (!c.t_rau.isEmpty()) c.t_rau.clear();
    if (!c.caracter.isEmpty()) c.caracter.clear();
    c.comentarii.clear();

    const char16_t* d = reinterpret_cast<const char16_t*>(l.utf16());
    const qsizetype n = l.size();
    // The words' characters: upper case, a comment one mark. Nearly every
    // line is printable ASCII without comments: one pass makes it.
    thread_local std::string s;
    s.resize(static_cast<size_t>(n));
    char* o = s.data();
    qsizetype i = 0;
    for (; i < n; ++i) {
        const char16_t u = d[i];
        if (u < 0x20 || u >= 0x7f || u == u'(' || u == u')' || u == u';' || u == u'\t') break;
        o[i] = u >= u'a' && u <= u'z' ? static_cast<char>(u - 32) : static_cast<char>(u);
    }
    Scanare sc{s, c, 0, {}};
    if (i < n) sc.strain = cu_comentarii(l, c, s);
    sc.n = s.size();
    sc.toate();
}

void comentarii(QStringView linie,
                const std::function<void(qsizetype, qsizetype, QStringView)>& gasit) {
    comentarii_(linie, gasit);
}

} // namespace simulare::intern
