/*
 * Turns the text of a formula into a tree of nodes, or throws an EroareFormula that carries a
 * message and, for text that does not read, a position. The lexer hands out tokens on demand, and
 * the reader keeps them in a queue so that it can look one token ahead. Each grammar rule is a
 * coroutine, and one loop with an explicit stack resumes whichever rule is deepest. Two outcomes
 * are kept apart throughout: malformed text throws at once, while a well-formed construct outside
 * the formula language sets a flag and reading goes on, so a later syntax error still wins. The
 * nesting counter and the node heights share a single bound, ADANCIME_MAXIMA.
 */
#include "formule/formule_intern.h"

#include "limbi/limbi.h"

#include <algorithm>
#include <array>
#include <coroutine>
#include <deque>
#include <exception>
#include <new>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace formule::intern {

namespace {

// ---- lexer --------------------------------------------------------------

// Thrown inside the reader for a text that is not one expression.
struct Malformat {};
// A text beyond the reader's bound on nesting and chains: no fault of its
// own, so it is told as a limit, not as a text that does not read.
struct PreaAdanc : Malformat {};

enum class Fel : uint8_t { Nume, Cuvant, Numar, Imaginar, Sir, Op, Sfarsit };

// The view in op points into the literals of CUVINTE or OPERATORI, so it stays valid however long
// the token is kept. Imaginar and Sir tokens carry no value, because the reader refuses both
// forms.
struct Atom {
    Fel fel = Fel::Sfarsit;
    std::string_view op; // Op and Cuvant
    QString nume;        // Nume
    Valoare numar;       // Numar
    size_t poz = 0;      // where it starts, in characters of the text
};

const std::array<std::string_view, 35> CUVINTE = {
    "False", "None",     "True",  "and",    "as",   "assert", "async",  "await",    "break",
    "class", "continue", "def",   "del",    "elif", "else",   "except", "finally",  "for",
    "from",  "global",   "if",    "import", "in",   "is",     "lambda", "nonlocal", "not",
    "or",    "pass",     "raise", "return", "try",  "while",  "with",   "yield"};

// The search takes the first entry that matches, so a longer operator must stand before its own
// prefixes: "**=" before "**" before "*". With "*" first, "2**3" would give two "*" tokens and
// fail to read.
const std::array<std::string_view, 47> OPERATORI = {
    "**=", "//=", ">>=", "<<=", "...", "->", ":=", "**", "//", "<<", ">>", "<=",
    ">=",  "==",  "!=",  "+=",  "-=",  "*=", "/=", "%=", "&=", "|=", "^=", "@=",
    "+",   "-",   "*",   "/",   "%",   "@",  "&",  "|",  "^",  "~",  "<",  ">",
    "(",   ")",   "[",   "]",   "{",   "}",  ",",  ":",  ".",  ";",  "="};

std::optional<std::string_view> cuvant_rezervat(const std::u32string& s, size_t a, size_t b) {
    // The longest reserved words, "continue" and "nonlocal", have 8 characters, so a longer name
    // needs no search. A longer word added to the table needs this limit raised.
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
    // The text is unpacked to one element per character, with l the number of QString units that
    // each one took. Every position in the lexer therefore counts characters, and citeste has to
    // convert it back to a QString index.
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
        // inceput_ is set inside this call, once the blanks are skipped, so it can be copied to
        // the token only afterwards.
        Atom a = citeste_atom();
        a.poz = inceput_;
        return a;
    }

    // Where reading stopped: in the token being read, or after the last one.
    size_t pozitie() const { return i_; }

private:
    Atom citeste_atom() {
        const size_t n = s_.size();
        // A reference to the member, so that when a throw leaves this method i_ still tells
        // pozitie() how far reading got.
        size_t& i = i_;
        // White space, comments, continuations and line breaks.
        while (i < n) {
            char32_t c = s_[i];
            if (c == ' ' || c == '\t' || c == '\f') {
                // Blanks before the first token are remembered, not refused at once, because the
                // line may turn out to be blank or a comment. The check comes when the first token
                // is found: " 1+2" is malformed, but a line of blanks followed by a line "1+2"
                // reads.
                if (!primul_) indentat_ = true;
                ++i;
            } else if (c == '#') {
                while (i < n && s_[i] != '\n' && s_[i] != '\r')
                    ++i;
            } else if (c == '\\') {
                // A backslash must be followed directly by a line break, written as \n, \r or
                // \r\n. Anything else after it, a blank or the end of the text included, is
                // malformed.
                ++i;
                if (i < n && s_[i] == '\r') ++i;
                if (i < n && s_[i] == '\n')
                    ++i;
                else if (i == 0 || s_[i - 1] != '\r')
                    throw Malformat{};
            } else if (c == '\n' || c == '\r') {
                ++i;
                // Inside brackets a line break is plain white space. Outside them it ends the
                // expression, so "(1 +" with "2)" on the next line reads, while "1 +" with "2" on
                // the next line does not.
                if (paranteze_ > 0) continue;
                if (primul_) {
                    // The expression ended; only blank lines and comments may follow.
                    sfarsit_gol(i);
                    // Jumping to the end makes this call and the later ones yield Sfarsit, since
                    // the rest was just found to be blank.
                    i = n;
                    break;
                }
                indentat_ = false; // a blank line before the expression
            } else {
                break;
            }
        }
        inceput_ = i;
        if (i >= n) {
            // The end of the text with a bracket still open is malformed, whatever the reader was
            // expecting.
            if (paranteze_ != 0) throw Malformat{};
            return Atom{};
        }
        if (!primul_ && indentat_) throw Malformat{};
        primul_ = true;
        const char32_t c = s_[i];
        // A point starts a number when a digit follows it, as in ".5"; otherwise it is left to the
        // operators as "." or "...".
        if (e_cifra(c) || (c == '.' && i + 1 < n && e_cifra(s_[i + 1]))) return numar(i);
        if (e_start_nume(c)) {
            size_t a = i;
            while (i < n && e_cont_nume(s_[i]))
                ++i;
            // Letters that touch a quote may be a string prefix, so this test has to come before
            // the word is taken for a name: rb"x" is one string token.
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
            // The length check comes first so that the comparison below cannot run past the end of
            // the text.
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
            // One counter serves all three kinds of bracket, so this catches a surplus closing
            // bracket but not a wrong pair: "(1]" passes here and is refused by the reader, which
            // asks for the matching one.
            if (--paranteze_ < 0) throw Malformat{};
        }
        i += gasit.size();
        return Atom{Fel::Op, gasit, {}, {}};
    }

    // The index is taken by value: if something other than blanks and comments follows, i_ stays
    // just after the line break that ended the expression, and that is where the lexer reports it
    // stopped.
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
            // Setting bit 0x20 folds ASCII capitals to small letters. At most one r and one of b,
            // u, f are accepted, in either order, and u only by itself: "Rb" and "fr" are
            // prefixes, "ur", "bf" and "rr" are not.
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
        // An empty string is two quotes without a third, so it is not taken for a triple opening;
        // it closes on the first turn of the loop.
        const bool triplu = i + 2 < n && s_[i + 1] == q && s_[i + 2] == q;
        i += triplu ? 3 : 1;
        while (i < n) {
            char32_t c = s_[i];
            if (c == '\\') {
                // Steps over the escaped character, so an escaped quote does not close the string.
                // A backslash at the very end takes i one past n; the loop then stops and the text
                // is malformed.
                i += 2;
                continue;
            }
            if (c == q) {
                if (!triplu) {
                    ++i;
                    return;
                }
                // Inside a triple-quoted string one or two quotes are ordinary content, and three
                // in a row close it. The bound lets the last of the three be the last character of
                // the text.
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

    // Works on its own index qi and writes i back through sfarsit. When a literal is refused
    // before that, i still stands at its first character.
    Atom numar(size_t& i) const {
        const size_t n = s_.size();
        auto qi = static_cast<qsizetype>(i);
        const auto qn = static_cast<qsizetype>(n);
        // Every successful return goes through here: it commits the position and refuses a number
        // that runs straight into a name or a non-ASCII character, so "2x" is malformed and not a
        // 2 followed by x. It also catches digits too large for the base, as in "0b12", where
        // reading stops before the 2.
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
                    // One underscore may stand before each digit, the first included: "0x_ff"
                    // reads as 255. In "0x__f" or "0xf_" no digit follows the underscore just
                    // skipped, so the test below throws.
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
        // Kept apart because t goes on to collect the fraction and exponent, while the integer
        // path at the end needs the leading digits alone.
        const std::string parte_intreaga = t;
        if (qi < qn && s_[static_cast<size_t>(qi)] == '.') {
            real = true;
            t.push_back('.');
            ++qi;
            cifre_cu_separator(s_, qi, qn, t);
        }
        if (qi < qn && (s_[static_cast<size_t>(qi)] | 0x20) == 'e') {
            // The exponent is read on a separate index, which becomes the position once digits are
            // found. An "e" without digits, as in "1e" or "1e+", is malformed.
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
        // Leading zeros are refused for plain integers: "007" is malformed, while "00" is zero.
        // Reals and imaginary numbers have returned by now, so "007.5" does read.
        if (parte_intreaga.size() > 1 && parte_intreaga[0] == '0' &&
            parte_intreaga.find_first_not_of('0') != std::string::npos)
            throw Malformat{};
        return sfarsit(Atom{Fel::Numar, {}, {}, intreg_din_cifre(parte_intreaga, 10)});
    }

    // Gives the value of digits already checked against the base. It stays in int64_t while that
    // surely suffices and moves to cpp_int beyond, and it throws for a number of more than
    // BITI_MAXIME bits.
    static Valoare intreg_din_cifre(const std::string& cifre, int baza) {
        size_t semnificative = cifre.find_first_not_of('0');
        if (semnificative == std::string::npos) return Valoare::intreg(0);
        const size_t lungime = cifre.size() - semnificative;
        // Bits per digit, rounded up for base 10, where the exact figure is about 3.322.
        const double biti_pe_cifra = baza == 10 ? 3.33 : (baza == 16 ? 4 : (baza == 8 ? 3 : 1));
        // An estimate from the length alone, which turns away a huge literal before the big-number
        // loop pays for it. The 4 spare bits make up for a first digit that fills less than its
        // share: hexadecimal 1 counts as 4 bits but needs one. The exact check follows the loop.
        if (static_cast<double>(lungime) * biti_pe_cifra > BITI_MAXIME + 4) throw Malformat{};
        // Fifteen digits fit in int64_t for every base used here: the largest case, 16^15, is
        // 2^60. For "ff" the loop gives 15, then 15 * 16 + 15 = 255.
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
        // msb counts bits from zero, so the largest number let through has exactly BITI_MAXIME
        // bits. It needs a non-zero value, which the first significant digit ensures.
        if (boost::multiprecision::msb(v) >= BITI_MAXIME) throw Malformat{};
        return din_mare(std::move(v));
    }

    std::u32string s_;
    size_t i_ = 0;
    size_t inceput_ = 0;
    int paranteze_ = 0;
    bool primul_ = false;   // a token was read
    bool indentat_ = false; // blanks stand before the first token on its line
};

// ---- reader ---------------------------------------------------------------

// A read subtree: its node (null when it is a refused form) and its height.
struct Citit {
    PNod nod;
    int inaltime = 0;
};

// Frames of reading steps, kept per thread by size for the next text.
class RezervaCadre {
public:
    static constexpr size_t PAS = 64;
    static constexpr size_t CLASE = 32;
    static constexpr int PASTRATE = 256;

    // Sizes are rounded up to multiples of PAS, so any block kept in a class fits any request of
    // that class: 200 bytes fall in class 4 and take 256. Requests above 31 * 64 = 1984 bytes go
    // past the lists to the global allocator.
    void* ia(size_t n) {
        const size_t c = (n + PAS - 1) / PAS;
        if (c < CLASE && liber_[c]) {
            Liber* l = liber_[c];
            liber_[c] = l->urm;
            --numar_[c];
            return l;
        }
        return ::operator new(c* PAS);
    }
    // Must get the size that was given to ia, since the class is worked out again from it. The
    // link is written into the freed block itself, so keeping blocks needs no extra memory; beyond
    // PASTRATE blocks in a class the memory is given back.
    void da(void* p, size_t n) {
        const size_t c = (n + PAS - 1) / PAS;
        if (c < CLASE && numar_[c] < PASTRATE) {
            liber_[c] = new (p) Liber{liber_[c]};
            ++numar_[c];
            return;
        }
        ::operator delete(p);
    }
    ~RezervaCadre() {
        for (Liber* l : liber_)
            while (l) {
                Liber* u = l->urm;
                ::operator delete(l);
                l = u;
            }
    }

private:
    struct Liber {
        Liber* urm;
    };
    std::array<Liber*, CLASE> liber_{};
    std::array<int, CLASE> numar_{};
};

// One set of lists per thread, so no lock is needed; the destructor frees the kept blocks when the
// thread ends.
RezervaCadre& rezerva_cadre() {
    thread_local RezervaCadre r;
    return r;
}

// One reading step as a coroutine: its frame lives on the heap and a step
// that needs another hands control back to one loop, so nesting costs no
// native stack in any build.
class Pas {
public:
    struct promise_type;
    using Maner = std::coroutine_handle<promise_type>;
    struct promise_type {
        // The result stays in the frame until the waiting step, or ruleaza for the outermost one,
        // moves it out.
        Citit rezultat;
        std::exception_ptr eroare;
        std::vector<Maner>* stiva = nullptr;
        Pas* asteptat_de = nullptr; // in the frame of the step that waits for this one

        Pas get_return_object() { return Pas(Maner::from_promise(*this)); }
        // A step does nothing until the loop resumes it. Reference and pointer arguments must
        // therefore outlive the call that creates it; they point into the waiting step's frame,
        // which stays suspended meanwhile.
        std::suspend_always initial_suspend() noexcept { return {}; }
        // Stopping at the end keeps the frame alive, so that done(), the result and the error can
        // still be read. The owning Pas destroys it.
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_value(Citit c) { rezultat = std::move(c); }
        // An exception is stored here, not passed through resume(), so that ruleaza can take the
        // frames down in its own order.
        void unhandled_exception() { eroare = std::current_exception(); }
        static void* operator new(size_t n) { return rezerva_cadre().ia(n); }
        static void operator delete(void* p, size_t n) { rezerva_cadre().da(p, n); }
    };

    explicit Pas(Maner h) : h_(h) {}
    Pas(Pas&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Pas(const Pas&) = delete;
    Pas& operator=(const Pas&) = delete;
    Pas& operator=(Pas&&) = delete;
    ~Pas() {
        if (h_) h_.destroy();
    }

    bool await_ready() const noexcept { return false; }
    // Pushes the child on the shared stack and returns, which gives control back to the loop in
    // ruleaza, not to the child. The loop then finds the child on top and resumes it, so native
    // depth stays the same however deep the text nests.
    void await_suspend(Maner parinte) {
        promise_type& p = h_.promise();
        p.stiva = parinte.promise().stiva;
        p.asteptat_de = this;
        p.stiva->push_back(h_);
    }
    // No check for an error is needed: when a child fails, ruleaza destroys the waiting steps
    // without resuming them.
    Citit await_resume() { return std::move(h_.promise().rezultat); }

    // Runs the step and every step it waits for, in one loop.
    Citit ruleaza() {
        std::vector<Maner> stiva;
        h_.promise().stiva = &stiva;
        // The top of the stack is the step that runs, and each one below waits for the one above
        // it. A finished step is popped, and the next turn resumes its parent, which picks up the
        // result in await_resume.
        stiva.push_back(h_);
        while (!stiva.empty()) {
            const Maner h = stiva.back();
            h.resume();
            if (!h.done()) continue; // it pushed the step it waits for
            if (h.promise().eroare) {
                // Nothing in the reader recovers from an error: the frames
                // go deepest first, each one shallow.
                const std::exception_ptr e = h.promise().eroare;
                while (!stiva.empty()) {
                    const Maner g = stiva.back();
                    stiva.pop_back();
                    // The Pas that owns this frame, held in the parent's frame, must let go before
                    // the frame is destroyed. Otherwise its destructor would destroy the same
                    // frame again when the parent goes. The outermost step has no waiting Pas, so
                    // this object lets go instead.
                    Pas* p = g.promise().asteptat_de;
                    (p ? p : this)->h_ = {};
                    g.destroy();
                }
                std::rethrow_exception(e);
            }
            stiva.pop_back();
        }
        return std::move(h_.promise().rezultat);
    }

private:
    Maner h_;
};

// Reads the widened syntax; forms outside the formula language are noted
// (`refuzat_`) and yield no node, so that a malformed text anywhere still
// reads as malformed.
class Cititor {
public:
    explicit Cititor(Lexer& lexer) : lexer_(lexer) {}

    bool refuzat() const { return refuzat_; }

    Pas formula() {
        Citit e = co_await expresie();
        if (e_op(",")) {
            refuza();
            // A top-level list such as "1, 2" is refused, yet read to its end so that a syntax
            // error in it is still found. A trailing comma, as in "1,", is accepted as part of the
            // form.
            while (e_op(",")) {
                ++p_;
                if (incepe_expresie())
                    co_await expresie();
                else
                    break;
            }
        }
        // Tokens left over mean that the text is more than one expression, as in "1 2".
        if (cur().fel != Fel::Sfarsit) throw Malformat{};
        co_return e;
    }

private:
    struct Adanc {
        // Counts one level for as long as the guard lives. As a local in a coroutine frame it
        // stays held while the nested steps run, so the count follows the nesting of the text and
        // not the native stack.
        explicit Adanc(int& a) : a_(a) {
            if (++a_ > ADANCIME_MAXIMA) throw PreaAdanc{};
        }
        ~Adanc() { --a_; }
        Adanc(const Adanc&) = delete;
        Adanc& operator=(const Adanc&) = delete;
        int& a_;
    };

    // The token `k` places after the current one, read when first asked for.
    const Atom& atom_la(size_t k) {
        // After the end token, copies of it are added without asking the lexer again, so looking
        // ahead at the end of the text still gives a valid token.
        while (a_.size() <= p_ + k)
            a_.push_back(a_.empty() || a_.back().fel != Fel::Sfarsit ? lexer_.urmator()
                                                                     : a_.back());
        return a_[p_ + k];
    }

public:
    // Where the text stopped making sense: the token the reader stood on,
    // or the place the tokenizer stopped in.
    size_t pozitie_eroare() const { return p_ < a_.size() ? a_[p_].poz : lexer_.pozitie(); }

private:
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
    // The result for a refused form: the flag is set and the node stays null, which makes every
    // operator built on it null too. Steps that return a bare Citit{} leave the flag to their
    // caller or to a nested step.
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

    // The height check bounds long chains, which the nesting guard does not see: "1+1+1" is read
    // in a loop at one level, but each sign makes the tree one node taller.
    static Citit fa(Nod nod, int inaltime) {
        if (inaltime > ADANCIME_MAXIMA) throw PreaAdanc{};
        return {std::make_shared<const Nod>(std::move(nod)), inaltime};
    }

    Pas expresie() {
        Adanc g(adancime_);
        if (e_cuv("lambda")) {
            co_await lambda();
            co_return nimic();
        }
        // Starts at precedence 1, the loosest operator. The condition of a conditional is read the
        // same way, while its else branch is a full expression, so conditionals chain to the
        // right.
        Citit d = co_await binar(1);
        if (e_cuv("if")) {
            ++p_;
            co_await binar(1);
            if (!e_cuv("else")) throw Malformat{};
            ++p_;
            co_await expresie();
            co_return nimic();
        }
        co_return d;
    }

    Pas lambda() {
        ++p_;
        while (!e_op(":")) {
            if (cur().fel == Fel::Nume) {
                ++p_;
                if (e_op("=")) {
                    ++p_;
                    co_await expresie();
                }
            } else if (e_op(",") || e_op("*") || e_op("**") || e_op("/")) {
                ++p_;
            } else {
                throw Malformat{};
            }
        }
        ++p_;
        co_await expresie();
        co_return Citit{};
    }

    // The binary operator at the current token, its precedence and how many
    // tokens it spans; precedence 0 when none.
    std::pair<int, int> operator_binar() {
        // Precedence runs from 1 for "or" up to 10 for "*"; 3 is left for "not", which binar
        // handles as a prefix. The reference t survives the look ahead, because adding to the end
        // of a deque does not move its elements.
        const Atom& t = cur();
        if (t.fel == Fel::Cuvant) {
            if (t.op == "or") return {1, 1};
            if (t.op == "and") return {2, 1};
            if (t.op == "in") return {4, 1};
            if (t.op == "is") {
                // "is not" is one operator of two tokens, as is "not in" below; the caller skips
                // as many tokens as the second number says.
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
        // Comparisons, bit operators and "@" have no node of their own. They are read with their
        // proper precedence, and the empty result makes binar refuse them.
        return std::nullopt;
    }

    // Operators of precedence `minim` and tighter, left to right.
    Pas binar(int minim) {
        Citit st;
        if (e_cuv("not")) {
            // "not" binds more loosely than comparisons and arithmetic, so it cannot be their
            // right operand: "a and not b" reads, "1 + not b" is malformed.
            if (minim > 3) throw Malformat{};
            Adanc g(adancime_);
            ++p_;
            co_await binar(3);
            st = nimic();
        } else {
            st = co_await factor();
        }
        while (true) {
            auto [prec, lungime] = operator_binar();
            if (prec == 0 || prec < minim) break;
            const Atom& t = cur();
            auto op = t.fel == Fel::Op ? op_formula(t.op) : std::nullopt;
            p_ += static_cast<size_t>(lungime);
            // Asking for strictly tighter operators on the right groups equal ones to the left. In
            // "1-2*3-4" the first minus asks for precedence 10 and gets 2*3, the second minus
            // stops that call, and the loop builds (1-(2*3))-4. The limit climbs with each nested
            // call, so this recursion is short and needs no guard.
            Citit dr = co_await binar(prec + 1);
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
        co_return st;
    }

    Pas factor() {
        if (e_op("+") || e_op("-") || e_op("~")) {
            Adanc g(adancime_);
            const bool tilda = e_op("~");
            const bool minus = e_op("-");
            ++p_;
            // The operand is read by factor, so signs may repeat, and it takes in any "**" that
            // follows: "-2**2" is -(2**2).
            Citit x = co_await factor();
            if (tilda || !x.nod) co_return nimic();
            Nod n;
            n.tip = Nod::Tip::Semn;
            n.op = minus ? Nod::Op::Minus : Nod::Op::Plus;
            n.copii = {x.nod};
            co_return fa(std::move(n), x.inaltime + 1);
        }
        co_return co_await putere();
    }

    Pas putere() {
        Citit b;
        if (e_cuv("await")) {
            ++p_;
            co_await primar();
            b = nimic();
        } else {
            b = co_await primar();
        }
        if (!e_op("**")) co_return b;
        Adanc g(adancime_);
        ++p_;
        // The exponent goes back through factor, which allows a sign, as in "2**-1", and groups to
        // the right: "2**3**2" is 2**(3**2). Each such step nests, hence the guard above.
        Citit e = co_await factor();
        if (!b.nod || !e.nod) co_return nimic();
        Nod n;
        n.tip = Nod::Tip::Operatie;
        n.op = Nod::Op::Putere;
        n.copii = {b.nod, e.nod};
        co_return fa(std::move(n), std::max(b.inaltime, e.inaltime) + 1);
    }

    Pas primar() {
        Citit x = co_await atom();
        while (true) {
            if (e_op(".")) {
                ++p_;
                if (cur().fel != Fel::Nume) throw Malformat{};
                QString atr = cur().nume;
                ++p_;
                // An attribute is kept on a plain name and no deeper: "a.b" becomes one Atribut
                // node of height 1, while "a.b.c" and "f(x).b" are refused. "(a).b" is the same as
                // "a.b", since brackets leave no node.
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
                // apel reads x by reference from this frame and is done with it before the result
                // is assigned over it.
                x = co_await apel(x);
            } else if (e_op("[")) {
                ++p_;
                co_await indici();
                cere_op("]");
                x = nimic();
            } else {
                co_return x;
            }
        }
    }

    // Reads a whole argument list before deciding whether the call is allowed. curat turns false
    // at the first form outside the language, and the list is read on so that its syntax is still
    // checked.
    Pas apel(const Citit& functie) {
        ++p_;
        std::vector<PNod> arg;
        int inaltime = 0;
        bool curat = true, cu_cuvant = false, cu_dublu = false;
        int pozitionale = 0;
        while (!e_op(")")) {
            if (e_op("*") || e_op("**")) {
                const bool dublu = e_op("**");
                // Order is checked even for refused arguments: a "*" after a "**", or a positional
                // argument after a keyword or "**", is malformed.
                if (!dublu && cu_dublu) throw Malformat{};
                ++p_;
                co_await expresie();
                curat = false;
                cu_dublu = cu_dublu || dublu;
            } else if (cur().fel == Fel::Nume && urm_op("=")) {
                // Skips the name and its "=". The lexer takes "==" as one token, so "f(a == 1)" is
                // not mistaken for a keyword argument.
                p_ += 2;
                co_await expresie();
                curat = false;
                cu_cuvant = true;
            } else {
                if (cu_cuvant || cu_dublu) throw Malformat{};
                Citit e = co_await expresie_numita();
                if (e_cuv("for") || e_cuv("async")) {
                    // A bare generator cannot follow another positional argument: "f(x for x in
                    // y)" is refused as a form, "f(1, x for x in y)" is malformed.
                    if (pozitionale > 0) throw Malformat{};
                    co_await comprehensiune();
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
        // An unknown function, or a call on anything but a plain name, is refused and not
        // malformed. The number of arguments is not checked here.
        const Nod* f = functie.nod.get();
        const int indice =
            (f && f->tip == Nod::Tip::Nume) ? static_cast<int>(FUNCTII.indexOf(f->nume)) : -1;
        if (!curat || indice < 0) co_return nimic();
        Nod n;
        n.tip = Nod::Tip::Apel;
        n.functie = indice;
        n.nume = f->nume;
        n.copii = std::move(arg);
        co_return fa(std::move(n), inaltime + 1);
    }

    Pas indici() {
        // Each item is an expression, a starred one, or a slice of up to three optional parts,
        // such as "1:2", ":" or "::2". Empty brackets are malformed; the caller refuses the rest.
        bool unul = false;
        while (!e_op("]")) {
            unul = true;
            if (e_op("*")) {
                ++p_;
                co_await binar(5);
            } else {
                if (!e_op(":")) co_await expresie_numita();
                if (e_op(":")) {
                    ++p_;
                    if (!e_op(":") && !e_op(",") && !e_op("]")) co_await expresie();
                    if (e_op(":")) {
                        ++p_;
                        if (!e_op(",") && !e_op("]")) co_await expresie();
                    }
                }
            }
            if (e_op(","))
                ++p_;
            else if (!e_op("]"))
                throw Malformat{};
        }
        if (!unul) throw Malformat{};
        co_return Citit{};
    }

    // An expression, or "name := expression".
    Pas expresie_numita() {
        // Reached from brackets, arguments and subscripts but not from formula, so "(x := 1)" is
        // refused as a form while "x := 1" by itself is malformed.
        if (cur().fel == Fel::Nume && urm_op(":=")) {
            p_ += 2;
            co_await expresie();
            co_return nimic();
        }
        co_return co_await expresie();
    }

    // An element of a display, a tuple or a group: also "*x".
    Pas element(bool* stea = nullptr) {
        if (e_op("*")) {
            ++p_;
            co_await binar(5);
            // Tells the caller that the element was starred, which it cannot see from the null
            // node. The caller needs it to reject "(*a)" and "[*a for a in b]".
            if (stea) *stea = true;
            co_return nimic();
        }
        co_return co_await expresie_numita();
    }

    Pas comprehensiune() {
        while (e_cuv("for") || e_cuv("async")) {
            if (e_cuv("async")) {
                ++p_;
                if (!e_cuv("for")) throw Malformat{};
            }
            ++p_;
            // Targets: one or more (starred) primaries separated by commas.
            while (true) {
                if (e_op("*")) ++p_;
                // Precedence 5 stops before "in", which has 4; a looser limit would swallow "x in
                // y" as a comparison and leave no "in" to find.
                co_await binar(5);
                if (!e_op(",")) break;
                ++p_;
                // Allows a trailing comma after the targets, as in "for x, in y".
                if (e_cuv("in")) break;
            }
            if (!e_cuv("in")) throw Malformat{};
            ++p_;
            // Read with binar and not expresie, so that a following "if" is left for the filter
            // loop and not taken as a conditional that lacks its "else".
            co_await binar(1);
            while (e_cuv("if")) {
                ++p_;
                co_await binar(1);
            }
        }
        refuza();
        co_return Citit{};
    }

    // Elements up to the closing bracket, after the first; a comprehension
    // may follow a single first element.
    Pas restul(std::string_view inchis, bool dictionar) {
        if (e_cuv("for") || e_cuv("async")) {
            co_await comprehensiune();
            cere_op(inchis);
            co_return Citit{};
        }
        while (e_op(",")) {
            ++p_;
            // A comma directly before the closing bracket is allowed, so "(1,)" and "[1, 2,]" are
            // well formed.
            if (e_op(inchis)) break;
            if (dictionar)
                co_await pereche();
            else
                co_await element();
        }
        cere_op(inchis);
        co_return Citit{};
    }

    Pas pereche() {
        if (e_op("**")) {
            ++p_;
            co_await binar(5);
            co_return Citit{};
        }
        co_await expresie();
        cere_op(":");
        co_await expresie();
        co_return Citit{};
    }

    Pas atom() {
        // The reference stays usable after p_ moves on, because tokens are not removed from the
        // deque.
        const Atom& t = cur();
        switch (t.fel) {
        case Fel::Nume: {
            Nod n;
            n.tip = Nod::Tip::Nume;
            n.nume = t.nume;
            ++p_;
            co_return fa(std::move(n), 1);
        }
        case Fel::Numar: {
            Nod n;
            n.tip = Nod::Tip::Numar;
            n.numar = t.numar;
            ++p_;
            co_return fa(std::move(n), 1);
        }
        case Fel::Imaginar:
            ++p_;
            co_return nimic();
        case Fel::Sir:
            // Adjacent string literals count as one operand, so all of them are skipped together.
            while (cur().fel == Fel::Sir)
                ++p_;
            co_return nimic();
        case Fel::Cuvant:
            if (t.op == "True" || t.op == "False") {
                Nod n;
                n.tip = Nod::Tip::Numar;
                // True and False become the integers 1 and 0, so the tree has no separate node for
                // truth values.
                n.numar = Valoare::intreg(t.op == "True" ? 1 : 0);
                ++p_;
                co_return fa(std::move(n), 1);
            }
            if (t.op == "None") {
                ++p_;
                co_return nimic();
            }
            // "not", "lambda" and "await" are taken by other steps where they are allowed; any
            // other reserved word cannot stand as an operand.
            throw Malformat{};
        case Fel::Op:
            break;
        case Fel::Sfarsit:
            throw Malformat{};
        }
        if (t.op == "...") {
            ++p_;
            co_return nimic();
        }
        if (t.op == "(") {
            ++p_;
            if (e_op(")")) {
                ++p_;
                co_return nimic();
            }
            if (e_cuv("yield")) {
                ++p_;
                if (e_cuv("from")) {
                    ++p_;
                    co_await expresie();
                } else if (!e_op(")")) {
                    co_await element();
                    while (e_op(",")) {
                        ++p_;
                        if (e_op(")")) break;
                        co_await element();
                    }
                }
                cere_op(")");
                co_return nimic();
            }
            bool stea = false;
            Citit prim = co_await element(&stea);
            if (e_op(")")) {
                if (stea) throw Malformat{};
                ++p_;
                // Brackets around one expression return its node unchanged: they shape the tree
                // through the reading order and add nothing to its height, though they do count as
                // nesting.
                co_return prim;
            }
            if (stea && (e_cuv("for") || e_cuv("async"))) throw Malformat{};
            co_await restul(")", false);
            co_return nimic();
        }
        if (t.op == "[") {
            ++p_;
            if (!e_op("]")) {
                bool stea = false;
                co_await element(&stea);
                if (stea && (e_cuv("for") || e_cuv("async"))) throw Malformat{};
                co_await restul("]", false);
            } else {
                ++p_;
            }
            co_return nimic();
        }
        if (t.op == "{") {
            ++p_;
            if (e_op("}")) {
                ++p_;
                co_return nimic();
            }
            if (e_op("**")) {
                co_await pereche();
                co_await restul("}", true);
                co_return nimic();
            }
            bool stea = false;
            co_await element(&stea);
            // A colon after the first element makes it a dictionary, otherwise a set. A starred
            // element cannot be a key, so "{*a: 1}" goes to the set branch and fails on the colon.
            if (!stea && e_op(":")) {
                ++p_;
                co_await expresie();
                co_await restul("}", true);
            } else {
                co_await restul("}", false);
            }
            co_return nimic();
        }
        throw Malformat{};
    }

    Lexer& lexer_;
    std::deque<Atom> a_; // references stay valid as tokens are added
    size_t p_ = 0;
    int adancime_ = 0;
    bool refuzat_ = false;
};

} // namespace

// Returns a tree that is not null, or throws EroareFormula.
PNod citeste(const QString& s) {
    Lexer lexer(s);
    std::optional<Cititor> c;
    // Where the text stopped, in characters as the user sees them: a pair of
    // surrogates is one.
    const auto unde = [&] {
        const size_t poz = c ? c->pozitie_eroare() : lexer.pozitie();
        qsizetype i = 0;
        // Walks the text once per character, adding two units for a surrogate pair: position 1
        // after such a pair gives index 2. The bound on i matters because the lexer can stop one
        // past the end, after a trailing backslash in a string.
        for (size_t k = 0; k < poz && i < s.size(); ++k)
            i += s[i].isHighSurrogate() && i + 1 < s.size() ? 2 : 1;
        return i;
    };
    try {
        c.emplace(lexer);
        PNod arbore = c->formula().ruleaza().nod;
        // Both tests are needed: for "1, 2" the node of the first element comes back although the
        // form was refused. Malformed text has thrown before this point, so it is reported as such
        // even when it also holds a refused form.
        if (c->refuzat() || !arbore)
            throw EroareFormula(limbi::tr("not allowed in a formula: {s}", {{"s", s}}));
        return arbore;
    } catch (const PreaAdanc&) {
        // Brackets left open (or closed twice) make no formula at any length.
        qsizetype deschise = 0;
        // Reading stopped at the limit, so the brackets are counted over the full text. An
        // unclosed one leaves a positive count and a surplus closing one stops at -1; either way
        // the text is told as not understood.
        for (const QChar ch : s) {
            if (ch == u'(' || ch == u'[' || ch == u'{') ++deschise;
            if ((ch == u')' || ch == u']' || ch == u'}') && --deschise < 0) break;
        }
        if (deschise != 0)
            throw EroareFormula(limbi::tr("cannot understand: {s}", {{"s", s}}), unde());
        // Such a text runs to thousands of characters: its start names it.
        constexpr qsizetype ARATAT = 60;
        qsizetype n = std::min(s.size(), ARATAT);
        // Drops a high surrogate left at the cut, which would otherwise be half a character before
        // the ellipsis.
        if (n < s.size() && s[n - 1].isHighSurrogate()) --n;
        const QString inceput = n < s.size() ? s.left(n) + u'\u2026' : s;
        // A chain of n terms has height n, so ADANCIME_MAXIMA terms fit. The outermost expression
        // takes one nesting level itself, which leaves one less for brackets and signs.
        throw EroareFormula(
            limbi::tr(
                "too long: a formula holds at most {termeni} terms in a row and {adanc} "
                "brackets or signs one inside another; split it over variables: {s}",
                {{"termeni", ADANCIME_MAXIMA}, {"adanc", ADANCIME_MAXIMA - 1}, {"s", inceput}}),
            unde());
    } catch (const Malformat&) {
        throw EroareFormula(limbi::tr("cannot understand: {s}", {{"s", s}}), unde());
    }
}

} // namespace formule::intern
