#pragma once

// The formula language of field texts: cleaning and classifying a typed text,
// reading a formula into an immutable tree (refusing everything outside the
// language), evaluating it with names and attributes resolved by the caller,
// and rewriting field texts as texts.

#include "baza/eroare.h"
#include "baza/punct_text.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

namespace formule {

// The one failure of the formula language; the message is ready to show.
class EroareFormula : public Eroare {
public:
    using Eroare::Eroare;
    // A text that does not read: where it stops making sense, as an index
    // into the cleaned text.
    EroareFormula(const QString& mesaj, qsizetype poz) : Eroare(mesaj), pozitie(poz) {}

    std::optional<qsizetype> pozitie;
};

// Function names a formula may call, in table order.
extern const QStringList FUNCTII;

// Named constants; the only one is "pi".
struct Constanta {
    QString nume;
    double valoare;
};
extern const std::vector<Constanta> CONSTANTE;

// A non-owning reference to a callable, cheap to pass and to call. It must
// not outlive the callable it refers to (a lambda written in the argument
// list of a call lives until that call returns).
template <class Semnatura> class RefFunctie;

template <class R, class... A> class RefFunctie<R(A...)> {
public:
    template <class F, class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, RefFunctie> &&
                                                std::is_invocable_r_v<R, F&, A...>>>
    RefFunctie(F&& f) noexcept { // NOLINT: implicit by design
        using D = std::decay_t<F>;
        if constexpr (std::is_same_v<D, R (*)(A...)>) {
            // Called straight, without a step through a trampoline.
            tinta_.functie = reinterpret_cast<void (*)()>(static_cast<D>(f));
        } else if constexpr (std::is_pointer_v<D> && std::is_function_v<std::remove_pointer_t<D>>) {
            tinta_.functie = reinterpret_cast<void (*)()>(static_cast<D>(f));
            apel_ = [](Tinta t, A... a) -> R {
                return reinterpret_cast<D>(t.functie)(std::forward<A>(a)...);
            };
        } else {
            tinta_.obiect = const_cast<void*>(static_cast<const void*>(std::addressof(f)));
            apel_ = [](Tinta t, A... a) -> R {
                return (*static_cast<std::remove_reference_t<F>*>(t.obiect))(std::forward<A>(a)...);
            };
        }
    }

    R operator()(A... a) const {
        if (!apel_) return reinterpret_cast<R (*)(A...)>(tinta_.functie)(std::forward<A>(a)...);
        return apel_(tinta_, std::forward<A>(a)...);
    }

private:
    union Tinta {
        void* obiect;
        void (*functie)();
    };
    Tinta tinta_{};
    R (*apel_)(Tinta, A...) = nullptr; // null: `tinta_` is a function of this very signature
};

// `nume(n)` gives the value of the name n; `atribut(n, a)` the value of
// attribute a of the shape n. Either may throw EroareFormula, which passes
// through evaluation unchanged.
using FunctieNume = RefFunctie<double(const QString&)>;
using FunctieAtribut = RefFunctie<double(const QString&, const QString&)>;

// An exact integer beyond 64 bits (held only while a formula is evaluated).
struct IntregMare;

// A value during evaluation: an exact integer or a double.
class Valoare {
public:
    enum class Tip : uint8_t { Intreg, Real };

    Valoare() = default;
    static Valoare intreg(int64_t i) { return Valoare(Tip::Intreg, i, 0.0, nullptr); }
    static Valoare real(double d) { return Valoare(Tip::Real, 0, d, nullptr); }
    static Valoare
    mare(std::shared_ptr<const IntregMare> m); // normalised back to int64 when it fits

    Tip tip() const { return tip_; }
    bool e_intreg() const { return tip_ == Tip::Intreg; }
    bool e_real() const { return tip_ == Tip::Real; }
    // For an integer: whether it is held in 64 bits (then `i()` is its value).
    bool e_mic() const { return tip_ == Tip::Intreg && !mare_; }
    int64_t i() const { return i_; }
    double d() const { return d_; }
    const std::shared_ptr<const IntregMare>& mare_ptr() const { return mare_; }

    // The nearest double; an integer too large for a double throws EroareFormula.
    double ca_double() const;
    // Decimal text of an integer, repr of a double (for tests and messages).
    QString text() const;

private:
    Valoare(Tip t, int64_t i, double d, std::shared_ptr<const IntregMare> m)
        : tip_(t), i_(i), d_(d), mare_(std::move(m)) {}
    Tip tip_ = Tip::Intreg;
    int64_t i_ = 0;
    double d_ = 0;
    std::shared_ptr<const IntregMare> mare_;
};

// One node of a formula tree. Trees are never changed once read and are
// shared by every caller of the same text.
struct Nod {
    enum class Tip : uint8_t { Numar, Nume, Atribut, Apel, Semn, Operatie };
    enum class Op : uint8_t { Plus, Minus, Ori, Impartit, ImpartitIntreg, Modulo, Putere };

    Tip tip = Tip::Numar;
    Op op = Op::Plus; // Semn: Plus or Minus; Operatie: the operator
    int functie = -1; // Apel: index in FUNCTII
    Valoare numar;    // Numar
    QString nume;     // Nume, Atribut (the name before the dot), Apel (function name)
    QString atribut;  // Atribut: the name after the dot
    std::vector<std::shared_ptr<const Nod>> copii; // operands or arguments, in order
};

// The operator's text ("+", "//", "**", ...).
QString text_operator(Nod::Op op);

// Whitespace stripped, one leading "=" dropped, a decimal comma of a plain
// "-?digits,digits" number made a point. A null text counts as empty.
QString curata(const QString& text);

// The value when the (cleaned) text is a plain number, else nothing. Memoised.
std::optional<double> numar_simplu(const QString& text);
// Item `i` (present) of a point, read as its text is read; an item held as
// its number is not read again.
std::optional<double> numar_simplu(const PunctText& p, qsizetype i);

// True exactly when the text is not a plain number (an empty text included).
bool e_formula(const QString& text);

// For a typed text that does not read, one sentence that says where it stops
// making sense; an empty text when it reads or fails otherwise.
QString unde_nu_intelege(const QString& text);

// The tree of an already cleaned formula text; throws EroareFormula. Memoised.
std::shared_ptr<const Nod> _parseaza(const QString& s);

// The value of a node; throws EroareFormula.
Valoare _eval(const Nod& n, FunctieNume nume, FunctieAtribut atribut);

// The value of a field text: a plain number as it is, otherwise the formula
// read and evaluated. Throws EroareFormula.
double evalueaza(const QString& text, FunctieNume nume, FunctieAtribut atribut);

// Whether the text may name a variable or a shape.
bool nume_valid(const QString& n);

// Every whole identifier `vechi` (not written after a ".") replaced by `nou`.
QString redenumeste(const QString& text, const QString& vechi, const QString& nou);

// Every whole word (not written after a ".") that is a key of `harta`
// replaced by its mapped text, all in one pass.
QString redenumeste_mult(const QString& text, const QHash<QString, QString>& harta);

// A computed number as the shortest field text: four decimals, ties to even,
// trailing zeros and point removed; "-0", NaN and infinities give "0".
QString fmt(double v);
QString fmt(int64_t v);
inline QString fmt(int v) {
    return fmt(static_cast<int64_t>(v));
}

// The plain number of `text` plus `delta`, written by `fmt`; nothing when
// the text is not a plain number.
std::optional<QString> adauga(const QString& text, double delta);

// The negated plain number, or "-(" + the cleaned formula + ")".
QString neaga(const QString& text);

} // namespace formule
