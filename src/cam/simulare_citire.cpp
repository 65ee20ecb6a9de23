// The machine-program reader. Lines of plain ASCII (nearly every program) are
// scanned directly; any other line goes through the patterns themselves,
// whose \s and \d are Unicode classes. Both give the same words for ASCII,
// which the tests check on random lines.

#include "baza/numere.h"
#include "cam/simulare.h"
#include "cam/simulare_intern.h"
#include "limbi/limbi.h"

#include <QRegularExpression>
#include <algorithm>
#include <array>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstring>
#include <numbers>
#include <string>
#include <vector>

namespace simulare {

using limbi::tr;

namespace {

constexpr double SUB_SUS = 1e-6;   // below z_sus by more than this is in the material
constexpr double TOL_ARC = 0.05;   // how far an arc's end may miss its circle
constexpr double Z_PORNIRE = 20.0; // the first move starts at least this above z_sus
constexpr double AVANS_LIPSA = 1000.0;

// ---- numbers ----

// A matched number: an optional minus, ASCII digits and at most one point.
std::optional<double> real_(std::string_view s) {
    if (s.empty()) return std::nullopt;
    double v = 0.0;
    const auto [p, ec] =
        std::from_chars(s.data(), s.data() + s.size(), v, std::chars_format::fixed);
    if (ec == std::errc::result_out_of_range) {
        // Beyond the double range is unreadable; below it is a zero.
        for (char c : s) {
            if (c == '.') break;
            if (c >= '1' && c <= '9') return std::nullopt;
        }
        v = s.front() == '-' ? -0.0 : 0.0;
    } else if (ec != std::errc() || p != s.data() + s.size()) {
        return std::nullopt;
    }
    if (!(std::fabs(v) < MAX_NUMAR)) return std::nullopt;
    return v;
}

// A number with an optional exponent, as a dwell may be written: past the
// double range it is infinite, below it zero.
std::optional<double> larg_(std::string_view s) {
    if (s.empty()) return std::nullopt;
    double v = 0.0;
    const auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (p != s.data() + s.size()) return std::nullopt;
    if (ec == std::errc::result_out_of_range) {
        const size_t e = s.find_first_of("Ee");
        const bool mic = e != std::string_view::npos && e + 1 < s.size() && s[e + 1] == '-';
        const double semn = s.front() == '-' ? -1.0 : 1.0;
        return mic ? semn * 0.0 : semn * HUGE_VAL;
    }
    if (ec != std::errc()) return std::nullopt;
    return v;
}

std::optional<int> intreg_(std::string_view s) {
    int v = 0;
    const auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || p != s.data() + s.size()) return std::nullopt;
    return v;
}

// A matched span whose digits may be any Unicode decimal digits, as ASCII.
std::string ascii_(QStringView s) {
    std::string r;
    r.reserve(static_cast<size_t>(s.size()));
    for (char32_t u : s.toUcs4()) {
        if (u == U'-' || u == U'.' || u == U'+' || u == U'E') {
            r.push_back(static_cast<char>(u));
        } else {
            const int d = QChar::digitValue(u);
            r.push_back(d >= 0 ? static_cast<char>('0' + d) : '?');
        }
    }
    return r;
}

// ---- the patterns ----

constexpr auto UNICODE = QRegularExpression::UseUnicodePropertiesOption;

// The reader's patterns, compiled once: the words, then a number after each
// letter that `_val` is asked for, then each letter whose number is judged
// written without one. A letter inside a word of letters (the rest of an
// unclosed comment) is no address to judge.
enum Tipar {
    G,
    M30,
    SCHIMBARE,
    M3,
    M4,
    M5,
    PAUZA,
    EXPONENT,
    PUNCT,
    NUMAR_T,
    CUVANT,
    COD_RAU,
    COD_FRACTIE,
    LITERE
};
constexpr const char* LITERE_VAL = "FXYZIJRS";
// The letters judged when their number does not read, in the order of the
// bits of `ilizibile`. A code (G, M) takes no sign.
constexpr const char* LITERE_JUDECATE = "FXYZIJRSTGM";
constexpr int BIT_T = 8, BIT_G = 9, BIT_M = 10;
constexpr int FARA_NUMAR = LITERE + 8;
// The letters of LITERE_VAL (bits) whose number takes no second point: a
// feed, a radius, a speed. A coordinate keeps its reading up to it.
constexpr unsigned UN_PUNCT = 1u << 0 | 1u << 6 | 1u << 7;

const QRegularExpression& tipar(int k) {
    static const std::vector<QRegularExpression> r = [] {
        std::vector<QRegularExpression> v;
        // CUVANT: a letter with no number and the word that stands in its
        // place (nan, inf, -inf), which is no letters of its own.
        for (const char* p :
             {"G\\s*(\\d+)", "M\\s*30(?!\\d)", "T\\s*(\\d+)\\s*M\\s*0?6(?!\\d)", "M\\s*0?3(?!\\d)",
              "M\\s*0?4(?!\\d)", "M\\s*0?5(?!\\d)", "P\\s*(-?\\d*\\.?\\d+(?:E[-+]?\\d+)?)",
              "E[-+]?\\d", "\\.\\d", "T\\s*(-?\\d*\\.?\\d+)",
              "(?<![A-Z])([FXYZIJRSTPGM])(?!\\s*-?\\d*\\.?\\d)\\s*[-+]?[A-Z]{2,}",
              // COD_RAU: a code's number with a second point or an exponent
              "([GM])\\s*(?>\\d*\\.?\\d+)(?:\\.\\d|E[-+]?\\d)",
              // COD_FRACTIE: a code's whole digits and those after its point
              "([GM])\\s*+(\\d*+)\\.(\\d+)"})
            v.emplace_back(QString::fromLatin1(p), UNICODE);
        for (const char* l = LITERE_VAL; *l != '\0'; ++l)
            v.emplace_back(QLatin1Char(*l) + QStringLiteral("\\s*(-?\\d*\\.?\\d+)"), UNICODE);
        for (int b = 0; LITERE_JUDECATE[b] != '\0'; ++b)
            v.emplace_back(QStringLiteral("(?<![A-Z])") + QLatin1Char(LITERE_JUDECATE[b]) +
                               (b < BIT_G ? QStringLiteral("(?!\\s*-?\\d*\\.?\\d)")
                                          : QStringLiteral("(?!\\s*\\d*\\.?\\d)")),
                           UNICODE);
        return v;
    }();
    return r[static_cast<size_t>(k)];
}

// The codes the reader acts on. Written with a fraction that is not zero
// (G2.5, M3.5) they are other codes, which a controller refuses: read as the
// whole code they would be a wrong result reported as fine.
constexpr int CODURI_G[] = {0, 1, 2, 3, 4, 53, 93, 94, 95};
constexpr int CODURI_M[] = {3, 4, 5, 6, 30, 33};

// Whether a G (or an M) written with a point, by its ASCII digits before and
// after it, is one of the reader's codes with a fraction that is not zero.
bool fractie_rea(bool g, std::string_view intreg, std::string_view fractie) {
    if (fractie.find_first_not_of('0') == std::string_view::npos) return false;
    const auto v = intreg.empty() ? std::optional<int>(0) : intreg_(intreg);
    if (!v) return false;
    const auto in = [&](const auto& coduri) {
        return std::find(std::begin(coduri), std::end(coduri), *v) != std::end(coduri);
    };
    return g ? in(CODURI_G) : in(CODURI_M);
}

// The most a controller takes for a tool number: eight digits.
constexpr double MAX_SCULA = 99999999.0;

// A T number as written: 0 when it is a tool's, 1 when it does not read
// (past any machine), 2 when it reads but no tool has it.
int judeca_scula(std::string_view t) {
    const auto v = real_(t);
    if (!v) return 1;
    return *v < 0.0 || *v != std::floor(*v) || *v > MAX_SCULA ? 2 : 0;
}

// A letter's place in LITERE_VAL plus one; 0 for every other character.
constexpr std::array<uint8_t, 256> INDICE_LITERA = [] {
    std::array<uint8_t, 256> t{};
    for (int k = 0; LITERE_VAL[k] != '\0'; ++k)
        t[static_cast<unsigned char>(LITERE_VAL[k])] = static_cast<uint8_t>(k + 1);
    return t;
}();

const QRegularExpression* re_litera(QChar l) {
    const char* p = l.unicode() < 128 && l.unicode() != 0
                        ? std::strchr(LITERE_VAL, static_cast<char>(l.unicode()))
                        : nullptr;
    return p == nullptr ? nullptr : &tipar(LITERE + static_cast<int>(p - LITERE_VAL));
}

// ---- the direct scan of ASCII lines ----

inline bool alb(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}
inline bool cifra(char c) {
    return c >= '0' && c <= '9';
}

struct Scaner {
    std::string_view s;
    size_t n = s.size();

    char la(size_t p) const { return p < n ? s[p] : '\0'; }
    size_t sari_alb(size_t p) const {
        while (p < n && alb(s[p]))
            ++p;
        return p;
    }
    size_t sari_cifre(size_t p) const {
        while (p < n && cifra(s[p]))
            ++p;
        return p;
    }
    // The end of a number at p, or npos.
    size_t numar(size_t p) const {
        size_t q = la(p) == '-' ? p + 1 : p;
        const size_t d = sari_cifre(q);
        if (la(d) == '.' && cifra(la(d + 1))) return sari_cifre(d + 1);
        return d > q ? d : std::string_view::npos;
    }
    // The digit after "0?" at p when no digit follows it, else 0.
    char cifra_m(size_t p) const {
        if (la(p) == '0' && cifra(la(p + 1)) && !cifra(la(p + 2))) return la(p + 1);
        if (cifra(la(p)) && !cifra(la(p + 1))) return la(p);
        return '\0';
    }
};

// ---- comments ----

// "\(([^)]*)\)|;(.*)$", leftmost match first, without the quadratic search of
// a pattern engine on a line full of unclosed parentheses.
template <class F> void comentarii_(QStringView l, F&& gasit) {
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

// ---- the reader ----

struct Cititor {
    Cititor(double z_sus_, bool tipare_) : z_sus(z_sus_), tipare(tipare_) {}

    double z_sus;
    bool tipare;
    Citire r;

    double x = 0.0, y = 0.0;
    std::optional<double> z;
    int scula = 0;
    std::optional<double> avans;
    int mod = -1;
    bool invers = false; // G93: an F is the reciprocal of the move's minutes
    bool ax = false;
    int m30 = 0;
    int64_t bucati = 0;
    bool oprit = false;

    QString curata;
    std::string ascii;
    intern::Cuvinte cuv;

    void problema(Problema::Gravitate g, int linie, QString mesaj) {
        r.probleme.push_back({g, linie, std::move(mesaj)});
    }

    void linie(QStringView l, int nr) {
        l = l.trimmed();
        if (l.isEmpty() || l.front() == u'%') return;

        // One pass tells whether the line is ASCII and may hold a comment.
        const char16_t* d = reinterpret_cast<const char16_t*>(l.utf16());
        const size_t n = static_cast<size_t>(l.size());
        char16_t toate = 0, semn = 0;
        for (size_t i = 0; i < n; ++i) {
            const char16_t c = d[i];
            toate |= c;
            semn |= static_cast<char16_t>((c == u'(') | (c == u';'));
        }
        if (!tipare && toate < 128 && !semn) {
            spre_ascii(d, n);
            intern::cuvinte_ascii(ascii, cuv);
            cuvinte(cuv, nr);
            return;
        }

        // Comments; each match becomes one blank.
        QStringView rest = l;
        if (semn) {
            qsizetype scris = 0;
            bool are = false;
            comentarii_(l, [&](qsizetype a, qsizetype b, QStringView g) {
                const QStringView t = g.trimmed();
                if (!t.isEmpty()) r.comentarii.emplace_back(nr, t.toString());
                if (!are) curata.clear();
                are = true;
                curata.append(l.sliced(scris, a - scris));
                curata.append(u' ');
                scris = b;
            });
            if (are) {
                curata.append(l.sliced(scris));
                rest = curata;
            }
        }

        // A line left blank says nothing: its words change no state.
        if (!tipare && in_ascii(rest)) {
            intern::cuvinte_ascii(ascii, cuv);
            cuvinte(cuv, nr);
            return;
        }
        const QString sus = rest.toString().toUpper();
        if (sus.trimmed().isEmpty()) return;
        cuvinte(intern::cuvinte_tipare(sus), nr);
    }

    // The line in upper-case ASCII into `ascii`, when it is ASCII.
    bool in_ascii(QStringView l) {
        const char16_t* d = reinterpret_cast<const char16_t*>(l.utf16());
        const size_t n = static_cast<size_t>(l.size());
        char16_t sus = 0;
        for (size_t i = 0; i < n; ++i)
            sus |= d[i];
        if (sus >= 128) return false;
        spre_ascii(d, n);
        return true;
    }
    void spre_ascii(const char16_t* d, size_t n) {
        ascii.resize(n);
        char* o = ascii.data();
        for (size_t i = 0; i < n; ++i) {
            const char c = static_cast<char>(d[i]);
            o[i] = c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
        }
    }

    void cuvinte(const intern::Cuvinte& c, int nr) {
        // A controller refuses the whole line: nothing on it is run.
        const bool refuzat = c.f_rau || c.ilizibile != 0 || !c.t_rau.isEmpty();
        // Program end: an error once a later line moves.
        if (c.m30 && !refuzat) {
            m30 = nr;
        } else if (m30 != 0 && c.g_miscare >= 0) {
            problema(Problema::Gravitate::grav, m30,
                     tr("M30 before the end of the program: the machine stops here and the rest "
                        "(from line {n}) is not run.",
                        {{"n", nr}}));
            m30 = 0;
        }
        // A feed the machine cannot run, and a dwell past any job, are told
        // where they are written.
        if (c.f_rau)
            problema(Problema::Gravitate::grav, nr,
                     tr("The feed on this line cannot be read: a feed is a positive number of "
                        "mm/min."));
        else if (c.f && *c.f < 0.0)
            problema(Problema::Gravitate::grav, nr,
                     tr("F{f:g} is a negative feed: a feed is a positive number of mm/min.",
                        {{"f", *c.f}}));
        if (c.g4 && (c.p_rau || (c.p && !(*c.p >= 0.0 && *c.p <= TIMP_CITIT))))
            problema(Problema::Gravitate::grav, nr,
                     tr("The dwell (G4) on this line is beyond reading: is its P mistyped?"));
        if (c.s && *c.s < 0.0)
            problema(Problema::Gravitate::grav, nr,
                     tr("S{s:g} is a negative spindle speed: a speed is a positive number of rpm.",
                        {{"s", *c.s}}));
        if (!c.t_rau.isEmpty())
            problema(Problema::Gravitate::grav, nr,
                     tr("T{t} is not a tool number: a tool is numbered by a whole number from 0 "
                        "to {m}.",
                        {{"t", c.t_rau}, {"m", static_cast<int>(MAX_SCULA)}}));
        // A feed that does not read at all has its own words above.
        if (const unsigned rele = c.f_rau ? c.ilizibile & ~1u : c.ilizibile) {
            QStringList litere;
            for (int k = 0; LITERE_JUDECATE[k] != '\0'; ++k)
                if (rele >> k & 1u) litere << QString(QLatin1Char(LITERE_JUDECATE[k]));
            problema(Problema::Gravitate::grav, nr,
                     tr("{l} on this line cannot be read: is its number mistyped?",
                        {{"l", litere.join(QStringLiteral(", "))}}));
        }
        if (refuzat) return;
        if (c.t) {
            scula = *c.t;
            if (std::find(r.scule.begin(), r.scule.end(), scula) == r.scule.end())
                r.scule.push_back(scula);
            ax = false;
        }
        if (c.porneste) ax = true;
        if (c.opreste) ax = false;
        if (c.g53) return;
        if (c.mod_avans != 0) invers = c.mod_avans == 93;
        if (c.f) avans = c.f;
        if (c.g_miscare >= 0) mod = c.g_miscare;
        // An arc may give only its centre: a whole circle that ends where it
        // starts, as the posts write it and as a machine runs it.
        const bool doar_centru = (mod == 2 || mod == 3) && (c.i || c.j);
        if (mod < 0 || (!c.x && !c.y && !c.z && !doar_centru)) return;

        if (!z) z = c.z ? std::max(*c.z, z_sus + Z_PORNIRE) : z_sus + Z_PORNIRE;
        // The move is made in its place in the list, and taken back when the
        // budget of pieces is spent.
        Miscare& m = r.miscari.emplace_back();
        m.de_la = {x, y, *z};
        m.la = {c.x.value_or(x), c.y.value_or(y), c.z.value_or(*z)};
        m.scula = scula;
        m.linie = nr;
        const Punct2 a{m.de_la.x, m.de_la.y}, b{m.la.x, m.la.y};
        const _Arc* arc = nullptr;
        if (mod == 2 || mod == 3)
            arc = &m.element.emplace<_Arc>(
                a, b, Punct2{a.x + c.i.value_or(0.0), a.y + c.j.value_or(0.0)}, mod == 2);
        else
            m.element.emplace<_Linie>(a, b);
        bucati += intern::bucati(m.element);
        if (bucati > MAX_BUCATI) {
            r.miscari.pop_back();
            problema(Problema::Gravitate::grav, nr,
                     tr("The program is too long to simulate: it stops at line {n}.", {{"n", nr}}));
            oprit = true;
            return;
        }
        x = m.la.x;
        y = m.la.y;
        z = m.la.z;

        if (mod == 0) {
            m.tip = Miscare::Tip::rapid;
            if ((c.x || c.y) && m.de_la.z < z_sus - SUB_SUS)
                problema(Problema::Gravitate::grav, nr,
                         tr("Rapid move through the material (at Z{z:.1f}): the tool can break.",
                            {{"z", m.de_la.z}}));
            return;
        }
        m.tip = Miscare::Tip::taiere;
        m.in_material = std::min(m.de_la.z, m.la.z) < z_sus - SUB_SUS;
        if (m.in_material && !ax) {
            problema(Problema::Gravitate::grav, nr,
                     tr("Cutting with tool T{t} not started (no M03).", {{"t", scula}}));
            ax = true;
        }
        if (invers && avans == 0.0) {
            // In inverse time F0 asks for a move of endless minutes.
            problema(Problema::Gravitate::grav, nr,
                     tr("A cut in inverse-time feed (G93) with F0 never ends: is the F "
                        "mistyped?"));
            avans = AVANS_LIPSA;
        } else if (m.in_material && (!avans || *avans == 0.0)) {
            problema(Problema::Gravitate::atentie, nr, fara_avans());
            avans = AVANS_LIPSA;
        }
        m.avans = avans;
        if (arc != nullptr) {
            const double dx = b.x - arc->c.x, dy = b.y - arc->c.y;
            // What is wrong with the arc, in the words that say it.
            if (c.r && !c.i && !c.j)
                problema(Problema::Gravitate::grav, nr,
                         tr("The arc is given by its radius (R), which the simulation does not "
                            "read: its centre is taken at its start. Write it with I and J."));
            else if (!(arc->raza <= RAZA_CITITA))
                problema(Problema::Gravitate::grav, nr,
                         tr("The arc's radius ({r:g} mm) is beyond any machine: is I or J "
                            "mistyped?",
                            {{"r", arc->raza}}));
            else if (std::fabs(std::sqrt(dx * dx + dy * dy) - arc->raza) > TOL_ARC)
                problema(Problema::Gravitate::grav, nr, arc_deschis());
        }
    }

    // The messages without values, looked up once per program.
    QString mesaj_arc, mesaj_avans;
    const QString& arc_deschis() {
        if (mesaj_arc.isEmpty())
            mesaj_arc = tr("The arc does not close: the end point is not on the circle (I/J "
                           "wrong).");
        return mesaj_arc;
    }
    const QString& fara_avans() {
        if (mesaj_avans.isEmpty()) mesaj_avans = tr("Cutting without a feed rate (F).");
        return mesaj_avans;
    }

    Citire citeste(const QString& text, const std::function<bool(double)>& progres = {}) {
        const QChar* d = text.constData();
        const qsizetype n = text.size();
        // Room for a move a line: untouched room costs no memory, and what
        // is left over goes at the end.
        const char16_t* t16 = reinterpret_cast<const char16_t*>(text.utf16());
        const int64_t linii = std::count(t16, t16 + n, u'\n') + 1;
        r.miscari.reserve(static_cast<size_t>(std::min(linii, MAX_BUCATI)));
        QString fara_cr;
        int64_t nr = 0;
        for (qsizetype start = 0; start <= n && !oprit;) {
            qsizetype sfarsit = text.indexOf(u'\n', start);
            if (sfarsit < 0) sfarsit = n;
            if (++nr > INT_MAX) break;
            QStringView l(d + start, sfarsit - start);
            if (l.contains(u'\r')) {
                fara_cr = l.toString();
                fara_cr.remove(u'\r');
                l = fara_cr;
            }
            linie(l, static_cast<int>(nr));
            start = sfarsit + 1;
            if (progres && nr % 8192 == 0 && !progres(static_cast<double>(start) / (n + 1))) break;
        }
        if (r.miscari.capacity() > r.miscari.size() + r.miscari.size() / 8 + 16)
            r.miscari.shrink_to_fit();
        return std::move(r);
    }
};

} // namespace

namespace intern {

void cuvinte_ascii(std::string_view s, Cuvinte& c) {
    c.g_miscare = -1;
    c.m30 = c.porneste = c.opreste = c.g53 = false;
    c.t.reset();
    c.f.reset();
    c.x.reset();
    c.y.reset();
    c.z.reset();
    c.i.reset();
    c.j.reset();
    c.r.reset();
    c.s.reset();
    c.p.reset();
    c.g4 = false;
    c.mod_avans = 0;
    c.ilizibile = 0;
    c.t_rau.clear();
    const Scaner sc{s};
    const size_t n = s.size();
    bool t_decis = false, p_decis = false, vazut_f = false, vazut_p = false;
    unsigned decise = 0; // one bit per letter of LITERE_VAL
    std::optional<double>* const valori[] = {&c.f, &c.x, &c.y, &c.z, &c.i, &c.j, &c.r, &c.s};
    const auto exponent = [&](size_t e) {
        const size_t semn = sc.la(e + 1) == '+' || sc.la(e + 1) == '-' ? e + 2 : e + 1;
        return sc.la(e) == 'E' && cifra(sc.la(semn));
    };
    const auto punct = [&](size_t e) { return sc.la(e) == '.' && cifra(sc.la(e + 1)); };
    const auto incepe_cuvant = [&](size_t i) { return i == 0 || s[i - 1] < 'A' || s[i - 1] > 'Z'; };
    // The letter at i has no number: the word in its place (two letters or
    // more, a sign before them) goes with it. The last place taken.
    const auto fara_numar = [&](size_t i) {
        size_t p = sc.sari_alb(i + 1);
        if (sc.la(p) == '+' || sc.la(p) == '-') ++p;
        size_t q = p;
        while (sc.la(q) >= 'A' && sc.la(q) <= 'Z')
            ++q;
        return q - p >= 2 ? q - 1 : i;
    };
    const auto litera = [&](size_t& i, int k) {
        const unsigned bit = 1u << k;
        const size_t q = sc.sari_alb(i + 1);
        const size_t e = sc.numar(q);
        if (e == std::string_view::npos) {
            if (!incepe_cuvant(i)) return;
            c.ilizibile |= static_cast<uint16_t>(bit);
            i = fara_numar(i);
            return;
        }
        if (decise & bit) return;
        decise |= bit;
        *valori[k] = real_(s.substr(q, e - q));
        if (exponent(e) || !*valori[k] || ((UN_PUNCT & bit) != 0 && punct(e)))
            c.ilizibile |= static_cast<uint16_t>(bit);
    };
    // A code (G, M) is written with an unsigned number that has one point at
    // most and no exponent. Whether the code at i reads.
    const auto cod = [&](size_t& i, int k) {
        const size_t q = sc.sari_alb(i + 1);
        const size_t e = sc.la(q) == '-' ? std::string_view::npos : sc.numar(q);
        if (e == std::string_view::npos) {
            if (incepe_cuvant(i)) {
                c.ilizibile |= static_cast<uint16_t>(1u << k);
                i = fara_numar(i);
            }
            return false;
        }
        const std::string_view nr = s.substr(q, e - q);
        const size_t p = nr.find('.');
        if (exponent(e) || punct(e) ||
            (p != std::string_view::npos &&
             fractie_rea(k == BIT_G, nr.substr(0, p), nr.substr(p + 1))))
            c.ilizibile |= static_cast<uint16_t>(1u << k);
        return true;
    };
    for (size_t i = 0; i < n; ++i) {
        switch (s[i]) {
        case 'G': {
            // G53 once the blanks are gone: G, 5 and 3 with only blanks between
            if (!c.g53) {
                size_t p = i + 1;
                while (sc.la(p) == ' ')
                    ++p;
                if (sc.la(p) == '5') {
                    ++p;
                    while (sc.la(p) == ' ')
                        ++p;
                    c.g53 = sc.la(p) == '3';
                }
            }
            const size_t q = sc.sari_alb(i + 1);
            const size_t e = sc.sari_cifre(q);
            // Plain digits, as nearly every code is written, read as they are.
            if ((e == q || sc.la(e) == '.' || sc.la(e) == 'E') && !cod(i, BIT_G)) break;
            if (e == q) break;
            const auto v = intreg_(s.substr(q, e - q));
            if (c.g_miscare < 0 && v && *v >= 0 && *v <= 3) c.g_miscare = *v;
            if (v == 4) c.g4 = true;
            if (v && *v >= 93 && *v <= 95) c.mod_avans = *v;
            i = e - 1;
            break;
        }
        case 'P': {
            vazut_p = true;
            const size_t q = sc.sari_alb(i + 1);
            size_t e = sc.numar(q);
            if (e == std::string_view::npos) {
                if (incepe_cuvant(i)) i = fara_numar(i);
                break;
            }
            if (p_decis) break;
            if (sc.la(e) == 'E') {
                size_t k = e + 1;
                if (sc.la(k) == '+' || sc.la(k) == '-') ++k;
                if (cifra(sc.la(k))) e = sc.sari_cifre(k);
            }
            p_decis = true;
            c.p = larg_(s.substr(q, e - q));
            break;
        }
        case 'M': {
            const size_t q = sc.sari_alb(i + 1);
            if (sc.la(q) == '3' && sc.la(q + 1) == '0' && !cifra(sc.la(q + 2))) c.m30 = true;
            const char m = sc.cifra_m(q);
            if (m == '3' || m == '4') c.porneste = true;
            if (m == '5') c.opreste = true;
            if (sc.la(i + 1) == '3' && sc.la(i + 2) == '3') c.porneste = true;
            if (const size_t e = sc.sari_cifre(q); e == q || sc.la(e) == '.' || sc.la(e) == 'E')
                cod(i, BIT_M);
            break;
        }
        case 'T': {
            const size_t q = sc.sari_alb(i + 1);
            if (const size_t e = sc.numar(q); e == std::string_view::npos) {
                if (!incepe_cuvant(i)) break;
                c.ilizibile |= 1u << BIT_T;
                i = fara_numar(i);
                break;
            } else if (const int j = judeca_scula(s.substr(q, e - q)); exponent(e) || j == 1) {
                c.ilizibile |= 1u << BIT_T;
            } else if (j == 2 && c.t_rau.isEmpty()) {
                c.t_rau = QString::fromLatin1(s.data() + q, static_cast<qsizetype>(e - q));
            }
            if (t_decis) break;
            const size_t e = sc.sari_cifre(q);
            if (e == q) break;
            size_t m = sc.sari_alb(e);
            if (sc.la(m) != 'M') break;
            if (sc.cifra_m(sc.sari_alb(m + 1)) != '6') break;
            t_decis = true;
            c.t = intreg_(s.substr(q, e - q));
            break;
        }
        default: {
            vazut_f = vazut_f || s[i] == 'F';
            const int k = INDICE_LITERA[static_cast<unsigned char>(s[i])];
            if (k > 0) litera(i, k - 1);
            break;
        }
        }
    }
    c.f_rau = vazut_f && !c.f;
    c.p_rau = vazut_p && !c.p;
}

Cuvinte cuvinte_ascii(std::string_view s) {
    Cuvinte c;
    cuvinte_ascii(s, c);
    return c;
}

Cuvinte cuvinte_tipare(const QString& linie) {
    Cuvinte c;
    // A word standing in a letter's number is not read as letters: it is
    // left out, and the letter keeps a mark that no number can follow.
    QString l;
    qsizetype scris = 0;
    for (auto it = tipar(CUVANT).globalMatch(linie); it.hasNext();) {
        const auto m = it.next();
        l += QStringView(linie).sliced(scris, m.capturedStart() - scris);
        l += m.capturedView(1);
        l += u'#';
        scris = m.capturedEnd();
    }
    l += QStringView(linie).sliced(scris);
    for (int k = 0; LITERE_JUDECATE[k] != '\0'; ++k)
        if (tipar(FARA_NUMAR + k).match(l).hasMatch())
            c.ilizibile |= static_cast<uint16_t>(1u << k);
    for (auto it = tipar(NUMAR_T).globalMatch(l); it.hasNext();) {
        const auto m = it.next();
        const std::string t = ascii_(m.capturedView(1));
        const int j = judeca_scula(t);
        if (j == 1 || tipar(EXPONENT)
                          .match(l, m.capturedEnd(1), QRegularExpression::NormalMatch,
                                 QRegularExpression::AnchorAtOffsetMatchOption)
                          .hasMatch())
            c.ilizibile |= 1u << BIT_T;
        else if (j == 2 && c.t_rau.isEmpty())
            c.t_rau = QString::fromStdString(t);
    }
    for (auto it = tipar(COD_RAU).globalMatch(l); it.hasNext();)
        c.ilizibile |=
            static_cast<uint16_t>(1u << (it.next().capturedView(1) == u"G" ? BIT_G : BIT_M));
    for (auto it = tipar(COD_FRACTIE).globalMatch(l); it.hasNext();) {
        const auto m = it.next();
        const bool g = m.capturedView(1) == u"G";
        if (fractie_rea(g, ascii_(m.capturedView(2)), ascii_(m.capturedView(3))))
            c.ilizibile |= static_cast<uint16_t>(1u << (g ? BIT_G : BIT_M));
    }
    for (auto it = tipar(G).globalMatch(l); it.hasNext();) {
        const auto m = it.next();
        const auto v = intreg_(ascii_(m.capturedView(1)));
        if (c.g_miscare < 0 && v && *v >= 0 && *v <= 3) c.g_miscare = *v;
        if (v == 4) c.g4 = true;
        if (v && *v >= 93 && *v <= 95) c.mod_avans = *v;
    }
    c.m30 = tipar(M30).match(l).hasMatch();
    if (const auto m = tipar(SCHIMBARE).match(l); m.hasMatch())
        c.t = intreg_(ascii_(m.capturedView(1)));
    c.porneste = tipar(M3).match(l).hasMatch() || tipar(M4).match(l).hasMatch() ||
                 l.contains(QLatin1String("M33"));
    c.opreste = tipar(M5).match(l).hasMatch();
    c.g53 = QString(l).remove(u' ').contains(QLatin1String("G53"));
    std::optional<double>* const valori[] = {&c.f, &c.x, &c.y, &c.z, &c.i, &c.j, &c.r, &c.s};
    for (int k = 0; LITERE_VAL[k] != '\0'; ++k) {
        // The number `_val` reads; an exponent after it is no machine's.
        const auto m = tipar(LITERE + k).match(l);
        if (!m.hasMatch()) continue;
        *valori[k] = real_(ascii_(m.capturedView(1)));
        const auto dupa = [&](int t) {
            return tipar(t)
                .match(l, m.capturedEnd(1), QRegularExpression::NormalMatch,
                       QRegularExpression::AnchorAtOffsetMatchOption)
                .hasMatch();
        };
        if (!*valori[k] || dupa(EXPONENT) || ((UN_PUNCT >> k & 1u) != 0 && dupa(PUNCT)))
            c.ilizibile |= static_cast<uint16_t>(1u << k);
    }
    if (const auto m = tipar(PAUZA).match(l); m.hasMatch()) c.p = larg_(ascii_(m.capturedView(1)));
    c.f_rau = l.contains(u'F') && !c.f;
    c.p_rau = l.contains(u'P') && !c.p;
    return c;
}

void comentarii(QStringView linie,
                const std::function<void(qsizetype, qsizetype, QStringView)>& gasit) {
    comentarii_(linie, gasit);
}

Citire citeste_tipare(const QString& text, double z_sus) {
    return Cititor(z_sus, true).citeste(text);
}

} // namespace intern

std::optional<double> _val(QChar litera, QStringView text) {
    const QRegularExpression* re = re_litera(litera);
    QRegularExpression propriu;
    if (re == nullptr) {
        propriu = QRegularExpression(QRegularExpression::escape(QString(litera)) +
                                         QStringLiteral("\\s*(-?\\d*\\.?\\d+)"),
                                     UNICODE);
        re = &propriu;
    }
    const auto m = re->match(text);
    if (!m.hasMatch()) return std::nullopt;
    return real_(ascii_(m.capturedView(1)));
}

Citire citeste(const QString& text, double z_sus) {
    return Cititor(z_sus, false).citeste(text);
}

Citire citeste(const QString& text, double z_sus, const std::function<bool(double)>& progres) {
    return Cititor(z_sus, false).citeste(text, progres);
}

QString text_tip(Miscare::Tip t) {
    return t == Miscare::Tip::rapid ? QStringLiteral("rapid") : QStringLiteral("taiere");
}

std::optional<Miscare::Tip> tip_din_text(QStringView t) {
    if (t == u"rapid") return Miscare::Tip::rapid;
    if (t == u"taiere") return Miscare::Tip::taiere;
    return std::nullopt;
}

QString text_gravitate(Problema::Gravitate g) {
    return g == Problema::Gravitate::grav ? QStringLiteral("grav") : QStringLiteral("atentie");
}

std::optional<Problema::Gravitate> gravitate_din_text(QStringView t) {
    if (t == u"grav") return Problema::Gravitate::grav;
    if (t == u"atentie") return Problema::Gravitate::atentie;
    return std::nullopt;
}

} // namespace simulare
