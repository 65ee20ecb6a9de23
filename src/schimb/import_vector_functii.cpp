// The functions colours go through, as the PDF reference evaluates them:
// sampled tables interpolated between their samples, exponential and
// stitched functions, and the PostScript calculator on a bounded stack. A
// program has no loops, so each evaluation runs each step at most once; the
// steps of the whole page are counted.

#include "schimb/import_vector_qpdf.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <map>
#include <numbers>

namespace import_vector::pdf {

namespace {

// Calculator operators; the first four are the compiler's own.
enum Op : uint8_t {
    REAL,
    INTREG,
    // This step and SALT carry a count of steps to pass over, so a jump goes forward only. It is
    // relative, and a compiled procedure can be copied into another list without being adjusted.
    SALT_DACA_FALS,
    SALT,
    ABS,
    ADD,
    ATAN,
    CEILING,
    COS,
    CVI,
    CVR,
    DIV,
    EXP,
    FLOOR,
    IDIV,
    LN,
    LOG,
    MOD,
    MUL,
    NEG,
    ROUND,
    SIN,
    SQRT,
    SUB,
    TRUNCATE,
    AND,
    BITSHIFT,
    EQ,
    FALS,
    GE,
    GT,
    LE,
    LT,
    NE,
    NOT,
    OR,
    ADEVARAT,
    XOR,
    COPY,
    DUP,
    EXCH,
    INDEX,
    POP,
    ROLL,
};

// The four compiler codes have no entry in the table, so a program text cannot write a jump or a
// bare constant step by name.
struct NumeOp {
    std::string_view nume;
    Op op;
};
constexpr NumeOp OPERATORI[] = {
    {"abs", ABS},
    {"add", ADD},
    {"atan", ATAN},
    {"ceiling", CEILING},
    {"cos", COS},
    {"cvi", CVI},
    {"cvr", CVR},
    {"div", DIV},
    {"exp", EXP},
    {"floor", FLOOR},
    {"idiv", IDIV},
    {"ln", LN},
    {"log", LOG},
    {"mod", MOD},
    {"mul", MUL},
    {"neg", NEG},
    {"round", ROUND},
    {"sin", SIN},
    {"sqrt", SQRT},
    {"sub", SUB},
    {"truncate", TRUNCATE},
    {"and", AND},
    {"bitshift", BITSHIFT},
    {"eq", EQ},
    {"false", FALS},
    {"ge", GE},
    {"gt", GT},
    {"le", LE},
    {"lt", LT},
    {"ne", NE},
    {"not", NOT},
    {"or", OR},
    {"true", ADEVARAT},
    {"xor", XOR},
    {"copy", COPY},
    {"dup", DUP},
    {"exch", EXCH},
    {"index", INDEX},
    {"pop", POP},
    {"roll", ROLL},
};

// The stack a program may use, as the PDF reference bounds it.
constexpr int MAX_STIVA = 100;
// Procedures inside procedures.
constexpr int MAX_CUIB = 100;
// Kept as doubles because the stack holds its numbers as doubles, which represent every 32-bit
// integer exactly.
constexpr double INT_MIN_PS = -2147483648.0, INT_MAX_PS = 2147483647.0;

bool alb(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\0';
}
// Each of these ends a word and is a token by itself, except "%", which starts a comment. Only the
// braces mean anything to bloc(); the others are neither number nor operator and make the
// compilation fail.
bool delimitator(char c) {
    return c == '(' || c == ')' || c == '<' || c == '>' || c == '[' || c == ']' || c == '{' ||
           c == '}' || c == '/' || c == '%';
}

// A recursive descent over the text that yields one flat list of steps: the braces disappear and
// "if" and "ifelse" become forward jumps. It keeps only a view of the text, which must outlive it,
// and its reading position is not rewound, so one object compiles one program.
class Compilator {
public:
    Compilator(std::string_view t, size_t max) : t_(t), max_(max) {}

    std::optional<std::vector<Pas>> program() {
        std::vector<Pas> r;
        if (urmator() != "{" || !bloc(r, 0)) return std::nullopt;
        if (!urmator().empty()) return std::nullopt; // anything after the program
        return r;
    }

private:
    // The next token as a view into the text. An empty view means the end of the text and nothing
    // else, since any token has at least one character; the callers rely on that.
    std::string_view urmator() {
        for (;;) {
            while (i_ < t_.size() && alb(t_[i_]))
                ++i_;
            if (i_ < t_.size() && t_[i_] == '%') {
                while (i_ < t_.size() && t_[i_] != '\n' && t_[i_] != '\r')
                    ++i_;
                // Back to the white space test, as a comment may be followed by blanks or by
                // another comment.
                continue;
            }
            break;
        }
        if (i_ >= t_.size()) return {};
        const size_t s = i_;
        if (delimitator(t_[i_]))
            ++i_;
        else
            while (i_ < t_.size() && !alb(t_[i_]) && !delimitator(t_[i_]))
                ++i_;
        return t_.substr(s, i_ - s);
    }

    // A number as PostScript writes one; radix numbers are none here.
    static std::optional<Pas> numar(std::string_view w) {
        bool intreg = true;
        for (char c : w) {
            if (c == '.' || c == 'e' || c == 'E')
                intreg = false;
            else if (!(c >= '0' && c <= '9') && c != '+' && c != '-')
                return std::nullopt;
        }
        // from_chars accepts a leading minus but no plus.
        if (!w.empty() && w[0] == '+') w.remove_prefix(1);
        double v = 0;
        const auto r = std::from_chars(w.data(), w.data() + w.size(), v);
        // The character test above lets through words such as "1-2" or "-". Here the first is
        // refused because the parse stops before the end of the word, the second because it holds
        // no number, and "1e999" because it is out of range.
        if (w.empty() || r.ec != std::errc() || r.ptr != w.data() + w.size() || !std::isfinite(v))
            return std::nullopt;
        // An integer past 32 bits is the real of its digits.
        const bool e_intreg = intreg && v >= INT_MIN_PS && v <= INT_MAX_PS;
        // So "2147483647" is an integer, "2147483648" a real, and "1.0" a real too although it is
        // whole. The kind matters later: idiv, index or roll refuse a real.
        return Pas{static_cast<uint8_t>(e_intreg ? INTREG : REAL), v};
    }

    // The size is checked before anything is added, so no list grows past max_. Nested procedures
    // are compiled into lists of their own and checked again when they join the outer one.
    bool adauga(std::vector<Pas>& r, const std::vector<Pas>& p) {
        if (r.size() + p.size() > max_) return false;
        r.insert(r.end(), p.begin(), p.end());
        return true;
    }
    bool adauga(std::vector<Pas>& r, Pas p) {
        if (r.size() >= max_) return false;
        r.push_back(p);
        return true;
    }

    // The steps of a procedure whose "{" was read, up to its "}". A
    // procedure stands only before "if", or with another before "ifelse".
    bool bloc(std::vector<Pas>& r, int cuib) {
        for (;;) {
            const std::string_view w = urmator();
            // The text ended before the closing brace.
            if (w.empty()) return false;
            if (w == "}") return true;
            if (w == "{") {
                std::vector<Pas> da, nu;
                // The depth is tested before the call, which also bounds the recursion of this
                // method. The program itself is depth 0, so procedures may nest 100 deep inside
                // it.
                if (cuib >= MAX_CUIB || !bloc(da, cuib + 1)) return false;
                std::string_view dupa = urmator();
                if (dupa == "if") {
                    // With "0 gt { 2 mul } if" the steps are 0, GT, SALT_DACA_FALS 2, 2, MUL. When
                    // the test is false the two steps of the procedure are passed over and the run
                    // goes on after MUL.
                    if (!adauga(r, {SALT_DACA_FALS, static_cast<double>(da.size())}) ||
                        !adauga(r, da))
                        return false;
                    continue;
                }
                if (dupa != "{" || !bloc(nu, cuib + 1) || urmator() != "ifelse") return false;
                // The extra 1 takes the false branch past the SALT that closes the true one. With
                // two steps in the first procedure and three in the second, the jumps are 3 and 3:
                // false lands on the first step of the second procedure, true runs the first and
                // then leaps over the second.
                if (!adauga(r, {SALT_DACA_FALS, static_cast<double>(da.size() + 1)}) ||
                    !adauga(r, da) || !adauga(r, {SALT, static_cast<double>(nu.size())}) ||
                    !adauga(r, nu))
                    return false;
                continue;
            }
            // Trying numbers first hides no operator: a name such as "exp" or "eq" has letters
            // that numar() refuses.
            if (const std::optional<Pas> n = numar(w)) {
                if (!adauga(r, *n)) return false;
                continue;
            }
            const auto op = std::find_if(std::begin(OPERATORI), std::end(OPERATORI),
                                         [&](const NumeOp& o) { return o.nume == w; });
            // "if" and "ifelse" are not in the table, so either one without its procedures fails
            // here.
            if (op == std::end(OPERATORI) || !adauga(r, {op->op, 0})) return false;
        }
    }

    std::string_view t_;
    size_t max_;
    size_t i_ = 0;
};

// A value on the calculator's stack.
struct Val {
    // All three kinds share x: an INT is a whole number within 32 bits, a BOOL is 0 or 1. The
    // casts to int32_t in the calculator depend on the first of these.
    enum Tip : uint8_t { INT, REA, BOOL } tip;
    double x;
};

double limitat(double x, double a, double b) {
    return x > a ? (x < b ? x : b) : a; // NaN goes to the low end
}

// Inputs within the domain, outputs within the range: what every function
// type shares.
std::vector<double> intrari_in(const Functie& f, const std::vector<double>& x) {
    // The domain is read two numbers per input, low then high, so it must hold a pair for each x.
    // evalueaza() checks the count of inputs before it comes here.
    std::vector<double> r(x.size());
    for (size_t i = 0; i < x.size(); ++i)
        r[i] = limitat(x[i], f.domeniu[2 * i], f.domeniu[2 * i + 1]);
    return r;
}

void in_interval(const Functie& f, std::vector<double>& y) {
    // Stops at the shorter of the two lists, so a function without a range keeps its outputs as
    // they are.
    for (size_t j = 0; j < y.size() && 2 * j + 1 < f.interval.size(); ++j)
        y[j] = limitat(y[j], f.interval[2 * j], f.interval[2 * j + 1]);
}

// One run of a calculator program; absent on any error of its own (a stack
// run over or under, an operand of the wrong kind, a result undefined).
std::optional<std::vector<double>> calculeaza(const Functie& f, const std::vector<double>& x,
                                              int64_t& pasi) {
    // Left without initial values: only the slots below n hold anything, and every read has to be
    // preceded by a test of n.
    std::array<Val, MAX_STIVA> s;
    int n = 0;
    // The inputs enter as reals, even whole ones, so a program has to apply cvi before using one
    // as an integer.
    for (double v : x) {
        if (n >= MAX_STIVA) return std::nullopt;
        s[n++] = {Val::REA, v};
    }
    auto numar = [&](int i) { return s[i].tip != Val::BOOL; };
    auto intreg = [&](int i) { return s[i].tip == Val::INT; };
    // An integer result of integers stays one while it fits.
    auto rezultat = [](bool intregi, double r) {
        return intregi && r >= INT_MIN_PS && r <= INT_MAX_PS ? Val{Val::INT, r} : Val{Val::REA, r};
    };
    const std::vector<Pas>& p = f.program;
    for (size_t i = 0; i < p.size(); ++i) {
        // Counts the steps that are run; those a jump passes over cost nothing.
        ++pasi;
        const Pas& pas = p[i];
        const Op op = static_cast<Op>(pas.op);
        switch (op) {
        case REAL:
        case INTREG:
        case ADEVARAT:
        case FALS:
            if (n >= MAX_STIVA) return std::nullopt;
            s[n++] = op == REAL     ? Val{Val::REA, pas.numar}
                     : op == INTREG ? Val{Val::INT, pas.numar}
                                    : Val{Val::BOOL, op == ADEVARAT ? 1.0 : 0.0};
            continue;
        case SALT_DACA_FALS:
            if (n < 1 || s[n - 1].tip != Val::BOOL) return std::nullopt;
            // The condition is popped whichever way it goes. The loop's own ++i then moves from
            // the last step passed over to the next one to run.
            if (s[--n].x == 0) i += static_cast<size_t>(pas.numar);
            continue;
        case SALT:
            i += static_cast<size_t>(pas.numar);
            continue;
        case DUP:
            if (n < 1 || n >= MAX_STIVA) return std::nullopt;
            s[n] = s[n - 1];
            ++n;
            continue;
        case POP:
            if (n < 1) return std::nullopt;
            --n;
            continue;
        case EXCH:
            if (n < 2) return std::nullopt;
            std::swap(s[n - 1], s[n - 2]);
            continue;
        case COPY: {
            if (n < 1 || !intreg(n - 1)) return std::nullopt;
            // The count is popped first, so k is compared with what lies below it. "1 2 3 2 copy"
            // leaves 1 2 3 2 3; the copies start where the originals end, so the two ranges do not
            // overlap.
            const double k = s[--n].x;
            if (k < 0 || k > n || n + k > MAX_STIVA) return std::nullopt;
            const int m = static_cast<int>(k);
            std::copy(s.begin() + (n - m), s.begin() + n, s.begin() + n);
            n += m;
            continue;
        }
        case INDEX: {
            if (n < 1 || !intreg(n - 1)) return std::nullopt;
            // The count stays in place and is overwritten by the value found, so the depth does
            // not change. In "7 8 9 1 index" n is 4 and slot 4 - 2 - 1 = 1 holds 8, which replaces
            // the count.
            const double k = s[n - 1].x;
            if (k < 0 || k >= n - 1) return std::nullopt;
            s[n - 1] = s[n - 2 - static_cast<int>(k)];
            continue;
        }
        case ROLL: {
            if (n < 2 || !intreg(n - 1) || !intreg(n - 2)) return std::nullopt;
            // The shift j is on top and the size k of the group under it. Both are dropped before
            // k is compared with the depth. An empty group has nothing to turn and would make the
            // remainder below divide by zero.
            const double j = s[n - 1].x, k = s[n - 2].x;
            n -= 2;
            if (k < 0 || k > n) return std::nullopt;
            const int m = static_cast<int>(k);
            if (m > 0) {
                // Positive j moves the top m up by j, the top ones coming round.
                const int64_t d = ((static_cast<int64_t>(j) % m) + m) % m;
                // "1 2 3 3 1 roll" has d = 1 and gives 3 1 2. With j = -1 the remainder is brought
                // up to d = 2 and the result is 2 3 1.
                std::rotate(s.begin() + (n - m), s.begin() + (n - static_cast<int>(d)),
                            s.begin() + n);
            }
            continue;
        }
        default:
            break;
        }
        // Operators of one operand.
        if (op == ABS || op == CEILING || op == COS || op == CVI || op == CVR || op == FLOOR ||
            op == LN || op == LOG || op == NEG || op == ROUND || op == SIN || op == SQRT ||
            op == TRUNCATE || op == NOT) {
            if (n < 1) return std::nullopt;
            Val& a = s[n - 1];
            // Taken before the test for numbers because it accepts a boolean as well. On an
            // integer it flips the 32 bits, so 5 becomes -6; a real is an error.
            if (op == NOT) {
                if (a.tip == Val::REA) return std::nullopt;
                a.x = a.tip == Val::BOOL ? (a.x == 0 ? 1 : 0)
                                         : static_cast<double>(~static_cast<int32_t>(a.x));
                continue;
            }
            if (!numar(n - 1)) return std::nullopt;
            const double v = a.x;
            switch (op) {
            case ABS:
                // The absolute value of -2147483648 does not fit an integer any more, so
                // rezultat() turns it into a real; the same goes for its negation.
                a = rezultat(a.tip == Val::INT, std::fabs(v));
                break;
            case NEG:
                a = rezultat(a.tip == Val::INT, -v);
                break;
            case CEILING:
                // Only the value changes here, as in the next three cases: a real 2.5 becomes the
                // real 3, which still needs cvi before index or roll accept it.
                a.x = std::ceil(v);
                break;
            case FLOOR:
                a.x = std::floor(v);
                break;
            case ROUND:
                a.x = std::floor(v + 0.5); // halves go up
                break;
            case TRUNCATE:
                a.x = std::trunc(v);
                break;
            case CVI:
                // The limits apply to the truncated value, so 2147483647.9 still converts. The
                // test is written as a negation so that NaN, which fails every comparison, is
                // refused; ln, log and sqrt do the same.
                if (!(std::trunc(v) >= INT_MIN_PS && std::trunc(v) <= INT_MAX_PS))
                    return std::nullopt;
                a = {Val::INT, std::trunc(v)};
                break;
            case CVR:
                a.tip = Val::REA;
                break;
            case COS:
            case SIN: {
                // The calculator's angles are in degrees, those of the C++ functions in radians.
                const double u = v * std::numbers::pi / 180;
                a = {Val::REA, op == COS ? std::cos(u) : std::sin(u)};
                break;
            }
            case LN:
            case LOG:
                if (!(v > 0)) return std::nullopt;
                a = {Val::REA, op == LN ? std::log(v) : std::log10(v)};
                break;
            case SQRT:
                if (!(v >= 0)) return std::nullopt;
                a = {Val::REA, std::sqrt(v)};
                break;
            default:
                break;
            }
            continue;
        }
        // Operators of two operands.
        if (n < 2) return std::nullopt;
        // The result goes into the slot of the first operand through a reference, while the second
        // is copied before its slot is given up.
        Val& a = s[n - 2];
        const Val b = s[n - 1];
        --n;
        // n has just been lowered, so n - 1 is now the slot of the first operand.
        const bool numere = numar(n - 1) && b.tip != Val::BOOL;
        const bool intregi = a.tip == Val::INT && b.tip == Val::INT;
        switch (op) {
        case ADD:
        case SUB:
        case MUL:
            if (!numere) return std::nullopt;
            // Integers whose result leaves the 32-bit range go on as a real: 2147483647 plus 1 is
            // the real 2147483648.
            a = rezultat(intregi, op == ADD ? a.x + b.x : op == SUB ? a.x - b.x : a.x * b.x);
            break;
        case DIV:
            if (!numere || b.x == 0) return std::nullopt;
            a = {Val::REA, a.x / b.x};
            break;
        case IDIV:
        case MOD: {
            if (!intregi || b.x == 0) return std::nullopt;
            // In 64 bits -2147483648 divided by -1 does not overflow; its result then becomes a
            // real. The quotient is cut towards zero and the remainder follows the dividend: -7
            // and 2 give -3, -7 and 3 leave -1.
            const auto u = static_cast<int64_t>(a.x), v = static_cast<int64_t>(b.x);
            a = rezultat(true, static_cast<double>(op == IDIV ? u / v : u % v));
            break;
        }
        case EXP:
            if (!numere) return std::nullopt;
            a = {Val::REA, std::pow(a.x, b.x)};
            // A negative base with a fractional exponent gives NaN and zero to a negative power
            // gives infinity; both end the run.
            if (!std::isfinite(a.x)) return std::nullopt;
            break;
        case ATAN: {
            if (!numere || (a.x == 0 && b.x == 0)) return std::nullopt;
            double u = std::atan2(a.x, b.x) * 180 / std::numbers::pi;
            // atan2 answers between -180 and 180 while the operator counts from 0 to 360, so "-1 0
            // atan" is 270 and not -90.
            if (u < 0) u += 360;
            a = {Val::REA, u};
            break;
        }
        case BITSHIFT: {
            if (!intregi) return std::nullopt;
            // Shifting an unsigned word brings in zeros on the right shift as well: -1 shifted by
            // -28 is 15. Shifts of 32 or more are given as 0 apart, since C++ leaves them
            // undefined.
            const auto u = static_cast<uint32_t>(static_cast<int32_t>(a.x));
            const double k = b.x;
            const uint32_t r = k >= 32 || k <= -32 ? 0
                               : k >= 0            ? u << static_cast<int>(k)
                                                   : u >> static_cast<int>(-k);
            a = {Val::INT, static_cast<double>(static_cast<int32_t>(r))};
            break;
        }
        case AND:
        case OR:
        case XOR:
            // Two booleans combine as truth values, two integers bit by bit; a mixture or a real
            // is an error.
            if (a.tip == Val::BOOL && b.tip == Val::BOOL) {
                const bool u = a.x != 0, v = b.x != 0;
                a.x = (op == AND ? u && v : op == OR ? u || v : u != v) ? 1 : 0;
            } else if (intregi) {
                const auto u = static_cast<int32_t>(a.x), v = static_cast<int32_t>(b.x);
                a.x = op == AND ? (u & v) : op == OR ? (u | v) : (u ^ v);
            } else
                return std::nullopt;
            break;
        case EQ:
        case NE: {
            // Numbers compare by value whatever their kind; a number is no boolean.
            const bool egal = numere                                     ? a.x == b.x
                              : a.tip == Val::BOOL && b.tip == Val::BOOL ? a.x == b.x
                                                                         : false;
            // One expression serves both operators: for NE it is the opposite of egal, so a number
            // and a boolean compare as not equal.
            a = {Val::BOOL, (op == EQ) == egal ? 1.0 : 0.0};
            break;
        }
        case GE:
        case GT:
        case LE:
        case LT: {
            if (!numere) return std::nullopt;
            const bool r = op == GE   ? a.x >= b.x
                           : op == GT ? a.x > b.x
                           : op == LE ? a.x <= b.x
                                      : a.x < b.x;
            a = {Val::BOOL, r ? 1.0 : 0.0};
            break;
        }
        default:
            return std::nullopt;
        }
    }
    // The results are the top k values, the topmost being the last output. With five values left
    // and three outputs, slots 2 to 4 are taken and the two below are ignored.
    const size_t k = f.iesiri();
    if (static_cast<size_t>(n) < k) return std::nullopt;
    std::vector<double> y(k);
    for (size_t j = 0; j < k; ++j) {
        const Val& v = s[static_cast<size_t>(n) - k + j];
        if (v.tip == Val::BOOL) return std::nullopt;
        y[j] = v.x;
    }
    return y;
}

// Sample `i` (of all outputs in turn) as packed, decoded into the range of
// its output `j`. Where the data ends before the table, samples are read as
// poppler reads them: bytes of a width that is no multiple of 8 as all ones,
// and each missing byte of 8, 16 and 32 bits as the end-of-data value
// (-1) added into a 32-bit word, so that a sample of 8 or 16 bits past the
// end lies far beyond its range, and anything mixed with it goes to the
// range's end.
double esantion(const Functie& f, size_t i, size_t j) {
    const auto b = static_cast<size_t>(f.biti);
    const auto* d = reinterpret_cast<const unsigned char*>(f.esantioane.data());
    const size_t n = f.esantioane.size();
    uint64_t v = 0;
    if (b == 8 || b == 16 || b == 32) {
        uint32_t s = 0;
        // Bytes come highest first, and adding 0xffffffff is the same as taking away 1 in 32 bits.
        // A 16-bit sample whose first byte is 0x12 and whose second is missing becomes 0x1200 - 1
        // = 0x11ff.
        for (size_t o = i * (b / 8), e = o + b / 8; o < e; ++o)
            s = (o == i * (b / 8) ? 0u : s << 8) + (o < n ? d[o] : 0xffffffffu);
        v = s;
    } else
        for (size_t p = i * b, e = p + b; p < e; ++p)
            v = v << 1 | (p / 8 < n ? d[p / 8] >> (7 - p % 8) & 1 : 1);
    // The largest sample of this width, 255 for 8 bits, so that 0 and 255 decode to the two ends
    // of the pair. Samples beyond it are not held back here; evalueaza() clips the outputs
    // afterwards.
    const double maxim = std::ldexp(1.0, f.biti) - 1;
    return f.decodare[2 * j] +
           static_cast<double>(v) * (f.decodare[2 * j + 1] - f.decodare[2 * j]) / maxim;
}

// A sampled function between its samples: multilinear, as poppler reads
// order 1 and 3 alike.
std::vector<double> esantioneaza(const Functie& f, const std::vector<double>& x, int64_t& pasi) {
    // Each input is mapped to a place e in the table and split into a lower sample and a fraction;
    // the corners around that place are then averaged by weight. An input of 0.5 from domain 0..1
    // encoded to 0..3 gives e = 1.5: half of sample 1 and half of sample 2.
    const size_t m = f.intrari(), k = f.iesiri();
    std::vector<size_t> baza(m), pas(m);
    std::vector<double> frac(m);
    size_t salt = 1;
    for (size_t i = 0; i < m; ++i) {
        const double d0 = f.domeniu[2 * i], d1 = f.domeniu[2 * i + 1];
        const double e0 = f.codare_e[2 * i], e1 = f.codare_e[2 * i + 1];
        const int marime = f.marimi[i];
        // A domain of no width would divide by zero, so its only point maps to the start of the
        // encoding.
        double e = d1 > d0 ? e0 + (x[i] - d0) * (e1 - e0) / (d1 - d0) : e0;
        e = limitat(e, 0, marime - 1);
        // The lower sample stops one short of the last so that it has an upper neighbour. With
        // four samples and e = 3 the base is 2 and the fraction 1, which reads the last sample in
        // full.
        const double b = std::min(std::floor(e), static_cast<double>(std::max(marime - 2, 0)));
        baza[i] = static_cast<size_t>(b);
        frac[i] = marime > 1 ? e - b : 0;
        // The first input varies fastest: sizes 4 and 3 give strides 1 and 4, and salt ends as the
        // 12 places of the table.
        pas[i] = salt;
        salt *= static_cast<size_t>(marime);
    }
    std::vector<double> y(k, 0.0);
    // Bit i of colt chooses the lower or upper neighbour along input i. The work doubles with each
    // input, and m has to stay below the width of size_t for the shift.
    for (size_t colt = 0; colt < (size_t(1) << m); ++colt) {
        double g = 1;
        size_t idx = 0;
        for (size_t i = 0; i < m; ++i) {
            const bool sus = colt >> i & 1;
            if (sus && f.marimi[i] == 1) {
                g = 0;
                break;
            }
            // With fractions 0.25 and 0.5 the corner that is upper only in the first input weighs
            // 0.25 * 0.5 = 0.125. The weights of all corners add up to 1.
            g *= sus ? frac[i] : 1 - frac[i];
            idx += (baza[i] + sus) * pas[i];
        }
        if (g == 0) continue;
        for (size_t j = 0; j < k; ++j)
            y[j] += g * esantion(f, idx * k + j, j);
    }
    // Charged for every corner and output, including the corners of no weight skipped above.
    pasi += static_cast<int64_t>((size_t(1) << m) * k);
    return y;
}

// Clips the inputs, runs the rule of the function's type and clips the outputs. Stitched functions
// call back here for their part rather than through operator(), so the steps of the whole nest
// gather in the one count passed down.
std::optional<std::vector<double>> evalueaza(const Functie& f, const std::vector<double>& x0,
                                             int64_t& pasi) {
    if (x0.size() != f.intrari()) return std::nullopt;
    const std::vector<double> x = intrari_in(f, x0);
    std::optional<std::vector<double>> y;
    if (f.tip == 0)
        y = esantioneaza(f, x, pasi);
    else if (f.tip == 4)
        y = calculeaza(f, x, pasi);
    else if (f.tip == 3) {
        ++pasi;
        const double t = x[0], d0 = f.domeniu[0], d1 = f.domeniu[1];
        size_t k = 0;
        // A value on a limit belongs to the part after it: with limits 0.25 and 0.75, t = 0.25
        // selects part 1, which runs from 0.25 to 0.75. There must be one more part, and one more
        // pair in codare, than there are limits.
        while (k < f.limite.size() && t >= f.limite[k])
            ++k;
        const double a = k == 0 ? d0 : f.limite[k - 1], b = k < f.limite.size() ? f.limite[k] : d1;
        const double e0 = f.codare[2 * k], e1 = f.codare[2 * k + 1];
        y = evalueaza(*f.parti[k], {b > a ? e0 + (t - a) * (e1 - e0) / (b - a) : e0}, pasi);
    } else {
        ++pasi;
        // Exponent 1 is a plain line and needs no pow. Otherwise, with c0 = 0, c1 = 1, n = 2 and x
        // = 0.5 the output is 0.25. c1 must be as long as c0.
        const double p = f.n == 1 ? x[0] : std::pow(x[0], f.n);
        y.emplace(f.c0.size());
        for (size_t i = 0; i < y->size(); ++i)
            (*y)[i] = f.c0[i] + p * (f.c1[i] - f.c0[i]);
    }
    if (y) in_interval(f, *y);
    return y;
}

// A run of stops reckoned at once: its first and last (as the function
// gives them) and the sum of their device colours.
struct Rezumat {
    // prima and ultima stay in the function's own outputs, where joined parts can be compared;
    // suma and prima_d are device colours, the ones averaged.
    std::vector<double> prima, ultima, suma, prima_d; // prima_d: the first's device colour
    double n = 0;
};

// Sums up the stops of a function and of its parts, each function once however often it is shared.
// The memo goes by address and the space is held by reference, so both must outlive the object.
class Opriri {
public:
    explicit Opriri(const Spatiu& s) : s_(s) {}
    bool fara_nuanta = false;

    // The reference stays valid while the recursion adds entries, because a std::map does not move
    // its elements. A failure is remembered too, so it is not worked out again.
    const std::optional<Rezumat>& rezumat(const Functie& f) {
        auto it = memo_.find(&f);
        if (it != memo_.end()) return it->second;
        std::optional<Rezumat> r = calculeaza_(f);
        return memo_.emplace(&f, std::move(r)).first->second;
    }

private:
    std::optional<Rezumat> calculeaza_(const Functie& f) {
        if (f.tip == 3) {
            std::optional<Rezumat> r;
            for (const std::shared_ptr<const Functie>& p : f.parti) {
                const std::optional<Rezumat>& q = rezumat(*p);
                if (!q) return std::nullopt;
                if (!r) {
                    r = q;
                    continue;
                }
                // Colours with different numbers of components cannot be added, so the whole
                // summary fails.
                if (q->suma.size() != r->suma.size()) return std::nullopt;
                for (size_t i = 0; i < r->suma.size(); ++i)
                    r->suma[i] += q->suma[i];
                r->n += q->n;
                // A part that begins where the one before ended adds its
                // first stop once only.
                if (q->prima == r->ultima) {
                    // Two parts that go from 0 to 1 and from 1 to 0 bring four stops; the shared 1
                    // is taken out once, leaving a sum of 1 over 3 stops. The match is exact, so
                    // ends that differ slightly count as two stops.
                    for (size_t i = 0; i < r->suma.size(); ++i)
                        r->suma[i] -= q->prima_d[i];
                    r->n -= 1;
                }
                // Only the end moves along. prima and prima_d remain those of the first part,
                // which a stitched function around this one needs for its own joins.
                r->ultima = q->ultima;
            }
            return r;
        }
        // Any other part: its two ends.
        std::vector<double> a, b;
        if (f.tip == 2) {
            a = f.c0;
            b = f.c1;
        } else {
            if (f.intrari() != 1) return std::nullopt;
            // These calls go through operator(), so their steps are charged and running out of
            // them throws.
            const auto x = f({f.domeniu[0]}), y = f({f.domeniu[1]});
            if (!x || !y) return std::nullopt;
            a = *x;
            b = *y;
        }
        // With no place to report it, an exhausted limit throws out of here instead of giving
        // grey, and nothing is remembered for this function.
        const auto ca = s_.dispozitiv(a, nullptr, &fara_nuanta),
                   cb = s_.dispozitiv(b, nullptr, &fara_nuanta);
        if (!ca || !cb || ca->size() != cb->size()) return std::nullopt;
        Rezumat r{a, b, *ca, *ca, 2};
        for (size_t i = 0; i < r.suma.size(); ++i)
            r.suma[i] += (*cb)[i];
        return r;
    }

    const Spatiu& s_;
    std::map<const Functie*, std::optional<Rezumat>> memo_;
};

} // namespace

std::optional<std::vector<Pas>> program_ps(std::string_view text, size_t max) {
    return Compilator(text, max).program();
}

size_t Functie::iesiri() const {
    // calculeaza() and esantioneaza() take their number of outputs from here, so for them the
    // range sets how many values are read, besides clipping them.
    if (!interval.empty()) return interval.size() / 2;
    if (tip == 3) return parti.empty() ? 0 : parti.front()->iesiri();
    return c0.size();
}

std::optional<std::vector<double>> Functie::operator()(const std::vector<double>& x) const {
    // Once the steps are spent no colour is evaluated any more.
    if (pasi) pasi->verifica();
    int64_t k = 0;
    std::optional<std::vector<double>> y = evalueaza(*this, x, k);
    // Reached also when the evaluation gave no result, so failed runs are paid for as well.
    // Without a counter nothing is limited.
    if (pasi) pasi->adauga(k);
    return y;
}

namespace {

// The ink of tints as a shade of grey, so that full ink is black, never the
// white of its number: the colour of a transform the reader cannot evaluate.
std::vector<double> gri(const std::vector<double>& t) {
    // The strongest tint decides: 0.2 and 0.7 give the grey 0.3. No tints at all give white.
    double m = 0;
    for (double x : t)
        m = std::max(m, limitat(x, 0, 1));
    return {1 - m};
}

} // namespace

// Turns a colour of this space into device components, going through the base space for an indexed
// one. peste decides what an exhausted limit does: grey and a raised flag when given, an exception
// when null. Both flags are only raised here, so the caller clears them.
std::optional<std::vector<double>> Spatiu::dispozitiv(const std::vector<double>& v, bool* peste,
                                                      bool* fara_nuanta) const {
    if (tip == DISPOZITIV) return v; // the count decides the model
    if (tip == MODEL) return std::nullopt;
    if (tip == PESTE) {
        if (!peste) throw Depasire(Depasire::OCTETI_OBIECTE);
        *peste = true;
        return gri(v);
    }
    if (tip == INDEXAT) {
        // The comparison with itself is false only for NaN, which could not be turned into an
        // index.
        if (v.size() != 1 || !(v[0] == v[0]) || !tabel) return std::nullopt;
        const double i = std::max(0.0, std::min(static_cast<double>(maxim), std::nearbyint(v[0])));
        // Entries are packed iesiri bytes each: index 2 with three components reads bytes 6 to 8.
        // An entry the table does not hold in full gives no colour.
        const size_t k = static_cast<size_t>(i) * static_cast<size_t>(iesiri);
        if (k + static_cast<size_t>(iesiri) > tabel->size()) return std::nullopt;
        std::vector<double> r;
        for (int j = 0; j < iesiri; ++j)
            r.push_back(static_cast<unsigned char>((*tabel)[k + static_cast<size_t>(j)]) / 255.0);
        return baza ? baza->dispozitiv(r, peste, fara_nuanta) : r;
    }
    if (static_cast<int>(v.size()) != intrari) return std::nullopt;
    std::vector<double> t(v.size());
    // Clipping comes before the search in the memo, so 1.2 and 1 share an entry, and a NaN, which
    // equals nothing, is 0 by then.
    for (size_t i = 0; i < v.size(); ++i)
        t[i] = limitat(v[i], 0, 1);
    for (const Memorat& m : memorate)
        if (m.t == t) {
            // The flag is raised on a remembered grey as well, or only the first use of those
            // tints would report it.
            if (m.gri && fara_nuanta) *fara_nuanta = true;
            return m.culoare;
        }
    std::vector<double> c;
    if (nuanta && nuanta->intrari() == t.size()) {
        try {
            std::optional<std::vector<double>> r = (*nuanta)(t);
            if (r && static_cast<int>(r->size()) == iesiri) c = std::move(*r);
        } catch (const Depasire&) {
            // Grey, and counted at every use: no more steps are run for it.
            if (!peste) throw;
            *peste = true;
            return gri(t);
        }
    }
    // Empty covers every way of having no usable colour: no function, a wrong number of inputs or
    // outputs, or an evaluation that failed.
    const bool ghicit = c.empty();
    if (ghicit) {
        c = gri(t);
        if (fara_nuanta) *fara_nuanta = true;
    }
    if (memorate.size() < MAX_MEMORATE)
        memorate.push_back({t, c, ghicit});
    else
        memorate[urmatorul] = {t, c, ghicit};
    // Moves on while the memo fills too, so starting from 0 it is back at the oldest entry when
    // the memo is full, and entries are replaced in the order they came.
    urmatorul = (urmatorul + 1) % MAX_MEMORATE;
    return c;
}

// A plain mean over the stops, whatever the length of the parts between them: stops 0, 1 and 0
// give a third. The memo of Opriri lasts for this one call.
std::optional<std::vector<double>> media_opriri(const Functie& f, const Spatiu& s,
                                                bool* fara_nuanta) {
    Opriri o(s);
    const std::optional<Rezumat>& r = o.rezumat(f);
    if (fara_nuanta && o.fara_nuanta) *fara_nuanta = true;
    if (!r || r->n == 0) return std::nullopt;
    std::vector<double> m = r->suma;
    for (double& x : m)
        x /= r->n;
    return m;
}

} // namespace import_vector::pdf
