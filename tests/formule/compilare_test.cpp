// The compiled evaluation against a plain walk of the tree: random formulas
// over exact integers, doubles, signed zeros, NaN and infinities give the
// same bits, the same error and the same questions in the same order.

#include "afisare.h"
#include "formule/formule.h"
#include "formule/formule_intern.h"

#include <QStringList>
#include <bit>
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <limits>
#include <random>
#include <vector>

using namespace formule;

namespace {

// The evaluation as a recursive walk, step for step the language's rules.
Valoare plimbare(const Nod& n, QStringList& intrebari, const QHash<QString, double>& lume) {
    // The key goes into the list before the lookup, so a name that turns out unknown still counts
    // as asked. The message must be worded like the one in the callbacks of compilat, because the
    // two are compared.
    auto nume = [&](const QString& k) {
        intrebari << k;
        if (!lume.contains(k)) throw EroareFormula("unknown " + k);
        return lume.value(k);
    };
    switch (n.tip) {
    case Nod::Tip::Numar:
        return n.numar;
    case Nod::Tip::Nume:
        // The constant is answered here without a question; any other name goes through the
        // lookup.
        if (n.nume == QLatin1String("pi")) return Valoare::real(intern::PI);
        return Valoare::real(nume(n.nume));
    case Nod::Tip::Atribut:
        return Valoare::real(nume(n.nume + "." + n.atribut));
    case Nod::Tip::Semn: {
        Valoare v = plimbare(*n.copii[0], intrebari, lume);
        // A plus sign hands the value back untouched, so an exact integer stays one.
        return n.op == Nod::Op::Minus ? intern::neg(v) : v;
    }
    case Nod::Tip::Operatie: {
        // The two sides are walked in separate statements because C++ leaves the order of function
        // arguments open. Written inside the call to aplica, the right side might be asked first
        // and the question lists would differ.
        Valoare a = plimbare(*n.copii[0], intrebari, lume);
        Valoare b = plimbare(*n.copii[1], intrebari, lume);
        return intern::aplica(n.op, a, b);
    }
    case Nod::Tip::Apel: {
        std::vector<Valoare> arg;
        for (const auto& c : n.copii)
            arg.push_back(plimbare(*c, intrebari, lume));
        // By now every argument has been walked, so an unknown name inside one is reported ahead
        // of any complaint about the function itself, such as a wrong number of arguments.
        return intern::aplica_functie(n.functie, n.nume, arg.data(),
                                      static_cast<qsizetype>(arg.size()));
    }
    }
    throw EroareFormula("expression not allowed");
}

// What one evaluation leaves behind. After a failure biti stays 0, which is also the pattern of
// 0.0, so eroare has to be compared as well to tell the two apart.
struct Rezultat {
    QString eroare;
    uint64_t biti = 0;
    QStringList intrebari;
};

// Patterns are compared instead of values because 0.0 == -0.0 holds while NaN == NaN does not;
// here the two zeros differ and NaN matches itself.
uint64_t biti(double d) {
    // One NaN for all: the language never tells them apart.
    return std::isnan(d) ? 0x7ff8000000000000ULL : std::bit_cast<uint64_t>(d);
}

// The values sit at the edges of double arithmetic: both zeros, a subnormal (t), a number beyond
// 2**53 (g), one close to overflow (z), infinity and NaN. Attributes are stored under the joined
// key, name, dot, attribute.
const QHash<QString, double>& lume() {
    static const QHash<QString, double> l{
        {"a", 2.0},          {"b", -0.0},    {"c", 0.0},
        {"h", 0.5},          {"m", -2.5},    {"z", 1e308},
        {"t", 3e-320},       {"g", 2.0e16},  {"i", std::numeric_limits<double>::infinity()},
        {"n", std::nan("")}, {"A.lat", 6.0}, {"B.sus", -7.25}};
    return l;
}

Rezultat compilat(const QString& text) {
    Rezultat r;
    try {
        // When evalueaza throws, the assignment does not happen and biti keeps its 0, as it does
        // in plimbat.
        r.biti = biti(evalueaza(
            text,
            [&](const QString& k) {
                r.intrebari << k;
                if (!lume().contains(k)) throw EroareFormula("unknown " + k);
                return lume().value(k);
            },
            [&](const QString& k, const QString& a) {
                // Name and attribute arrive apart and are joined with a dot, the form plimbare
                // builds from the node, so that lists and messages can match.
                r.intrebari << k + "." + a;
                if (!lume().contains(k + "." + a)) throw EroareFormula("unknown " + k + "." + a);
                return lume().value(k + "." + a);
            }));
    } catch (const EroareFormula& e) {
        r.eroare = e.mesaj();
    }
    return r;
}

// The reference side: it cleans and reads the text with the library's own functions, but evaluates
// the tree with plimbare. The early return matters for a text such as inf, which the walk would
// otherwise ask for as a variable.
Rezultat plimbat(const QString& text) {
    Rezultat r;
    // A plain number is its own value, as before any reading.
    if (const auto v = numar_simplu(text)) {
        r.biti = biti(*v);
        return r;
    }
    try {
        const auto arbore = _parseaza(curata(text));
        // The conversion to double stays inside the try, so an EroareFormula raised there is
        // recorded like one raised during the walk.
        r.biti = biti(plimbare(*arbore, r.intrebari, lume()).ca_double());
    } catch (const EroareFormula& e) {
        r.eroare = e.mesaj();
    }
    return r;
}

// A random expression of the language, `adancime` levels at most.
QString expresie(std::mt19937& rng, int adancime) {
    static const QStringList frunze = {"a",
                                       "b",
                                       "c",
                                       "h",
                                       "m",
                                       "z",
                                       "t",
                                       "g",
                                       "i",
                                       "n",
                                       "A.lat",
                                       "B.sus",
                                       "0",
                                       "1",
                                       "3",
                                       "-2",
                                       "7",
                                       "0.0",
                                       "-0.0",
                                       "0.5",
                                       "1e308",
                                       "2**53",
                                       "2**53+1",
                                       "10**20",
                                       "10**400",
                                       "pi",
                                       "5",
                                       "(-3)",
                                       "2.5",
                                       "1e-320",
                                       "9007199254740993",
                                       "True",
                                       "0x10"};
    static const QStringList operatori = {"+", "-", "*", "/", "//", "%", "**"};
    static const QStringList functii = {"min", "max", "abs", "round", "sqrt",
                                        "sin", "cos", "tan", "atan",  "atan2"};
    // At depth 0 only a leaf is possible, which ends the recursion. Otherwise two outcomes in six
    // give a leaf, one a minus sign, two an operation and one a call. Depth 2 can give (a + min(b,
    // 3)): operation, call, leaves.
    const int fel = adancime <= 0 ? 0 : static_cast<int>(rng() % 6);
    if (fel <= 1) return frunze[static_cast<qsizetype>(rng() % frunze.size())];
    if (fel == 2) return "-" + expresie(rng, adancime - 1);
    if (fel <= 4)
        return "(" + expresie(rng, adancime - 1) + " " +
               operatori[static_cast<qsizetype>(rng() % operatori.size())] + " " +
               expresie(rng, adancime - 1) + ")";
    const QString f = functii[static_cast<qsizetype>(rng() % functii.size())];
    QStringList arg;
    // The count, 0 to 3, is drawn once and without regard to the function, so min with one
    // argument or abs with two comes up and feeds the error side.
    for (int k = 0, n = static_cast<int>(rng() % 4); k < n; ++k)
        arg << expresie(rng, adancime - 1);
    return f + "(" + arg.join(", ") + ")";
}

TEST(Compilare, LikeTheTreeWalkOnRandomFormulas) {
    // A fixed seed makes the generator deliver the same numbers on every run, so a failing formula
    // comes back when the test is repeated.
    std::mt19937 rng(2024);
    int valori = 0, erori = 0;
    for (int k = 0; k < 40000; ++k) {
        const QString text = expresie(rng, 1 + static_cast<int>(k % 5));
        const Rezultat a = compilat(text), b = plimbat(text);
        ASSERT_EQ(a.eroare, b.eroare) << text.toStdString();
        ASSERT_EQ(a.biti, b.biti) << text.toStdString();
        ASSERT_EQ(a.intrebari, b.intrebari) << text.toStdString();
        (a.eroare.isEmpty() ? valori : erori)++;
    }
    // Both outcomes are well represented.
    EXPECT_GT(valori, 10000);
    EXPECT_GT(erori, 2000);
}

TEST(Compilare, CasesWhereIntegersAndDoublesPart) {
    // Exact integers keep no sign of zero, exact quotients and powers round
    // once, and the digits of round must be an integer.
    const QStringList texte = {
        "-round(h - 0.5)", "-(abs(c) * 0)",    "round(-0.4) + b", "max(0, b)",
        "max(b, 0)",       "min(2**53+1, g)",  "(2**60 + 1) * a", "3**40 + c",
        "round(z)",        "round(a, 1.0)",    "round(m, 0)",     "round(m, -400)",
        "round(m, 400)",   "round(n)",         "round(i)",        "round(2**1100) * a",
        "-min(c, 0)",      "abs(-0.0) + b",    "7 // a",          "-7 % a",
        "a ** -1",         "c ** -1",          "m ** 0.5",        "(10**400) * c",
        "sqrt(-a)",        "sin(i)",           "atan2(b, -1)",    "min(n, a)",
        "max(a, n)",       "round(a, 10**30)", "2**2000 / a",     "round(A.lat / 4)",
    };
    // Example: with h = 0.5, round(h - 0.5) is the integer 0, and negating it gives plain 0,
    // whereas a double would become -0.0. EXPECT lets the loop go on, so one run lists all
    // differing texts.
    for (const QString& t : texte) {
        const Rezultat a = compilat(t), b = plimbat(t);
        EXPECT_EQ(a.eroare, b.eroare) << t.toStdString();
        EXPECT_EQ(a.biti, b.biti) << t.toStdString();
        EXPECT_EQ(a.intrebari, b.intrebari) << t.toStdString();
    }
}

// A formula evaluated from inside a callback of another (the calculation
// pass does this for every reference) runs on the same per-thread tables.
TEST(Compilare, NestedEvaluationsDisplacingEachOther) {
    auto interior = [](const QString& n) { return n == QLatin1String("q") ? 1.0 : 0.0; };
    auto exterior = [&](const QString& n) {
        if (n != QLatin1String("r")) return 0.0;
        // Many distinct texts: they take every slot of the table meanwhile,
        // the one of the formula still running included.
        double s = 0;
        // Each text gives k + 1, so the sum is 799980000 + 40000 = 800020000. Every partial sum is
        // a whole number far below 2**53, hence exact.
        for (int k = 0; k < 40000; ++k)
            s += evalueaza(QString("%1 + q").arg(k), interior,
                           [](const QString&, const QString&) { return 0.0; });
        return s;
    };
    // The name r stands twice, so the left part, 2 * 800020000 + 1, is already computed when the
    // second flood of inner evaluations runs, and it must survive that.
    const QString text = QString("r * 2 + 1 - max(r, 3)");
    const double v = evalueaza(text, exterior, [](const QString&, const QString&) { return 0.0; });
    const double s = 40000.0 * 39999.0 / 2 + 40000.0;
    // The maximum is the sum itself, being above 3, so the expected value is 1600040001 -
    // 800020000 = 800020001, compared without tolerance.
    EXPECT_EQ(v, s * 2 + 1 - s);
}

} // namespace
