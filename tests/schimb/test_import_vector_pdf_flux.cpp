// The content stream as a reader of PDF cuts it: operands as the page
// reader sees them, strings and arrays that hold anything, inline images as
// one operation without an operator; a flaw marks the operation it falls in
// and the stream reads on; content given in parts reads as one stream, but
// for an inline image, which ends with its part; and
// however long a run of operands, the parser holds no more than an operator
// takes.

#include "schimb/import_vector_qpdf.h"

#include <QString>
#include <QStringList>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace import_vector::pdf;

namespace {

// Each operation as "op(operands)", "+n" for operands dropped before the
// last, "!" for a flaw in it; a flaw no operation holds as "!".
class Scrie : public Ascultator {
public:
    QStringList r;
    void operatie(const Operatie& o) override {
        QStringList v;
        for (const Operand& x : o.operanzi)
            v << (x.tip == Operand::NUMAR  ? QString::number(x.numar, 'g', 17)
                  : x.tip == Operand::NUME ? QString::fromStdString(x.nume)
                  : x.tip == Operand::TEXT ? QStringLiteral("s")
                  : x.tip == Operand::RAU  ? QStringLiteral("?")
                                           : QStringLiteral("x"));
        r << (o.op.empty() ? QStringLiteral("<img>") : QString::fromStdString(o.op)) + "(" +
                 v.join(u' ') + ")" + (o.pierdute ? "+" + QString::number(o.pierdute) : QString()) +
                 (o.defect ? "!" : "");
    }
    void defect() override { r << QStringLiteral("!"); }
};

QStringList ops(const std::string& date) {
    Scrie a;
    parcurge_operatii(date, a);
    return a.r;
}

TEST(PdfFlux, OperatiiSiOperanzi) {
    const struct {
        const char* date;
        QStringList ops;
    } cazuri[] = {
        {"1 2 m +3 -.5 l 4. .25 -0 l", {"m(1 2)", "l(3 -0.5)", "l(4 0.25 0)"}},
        {"99999999999999999999 w", {"w(1e+20)"}},
        {"% note ( not a string\n/F#31 Do /a#2 x", {"Do(/F1)", "x(/a#2)"}},
        {"(a (b) \\) c) <4A 4b> Tj [1 (x) <00> [/N] << /K [1] >>] TJ", {"Tj(s s)", "TJ(x)"}},
        {"/P0 << /MCID 0 >> BDC true null scn", {"BDC(/P0 x)", "scn(x x)"}},
        // Written as numbers, read as none: operands of no use.
        {"1e5 g 1.2.3 k 5--2 rg -.5. 1", {"g(?)", "k(?)", "rg(?)"}},
        {"[1.2.3] 0 d", {"d(x 0)"}},
        {"q BI /W 2 /H 1 ID \x01"
         "EI\x02 EI Q",
         {"q()", "BI()", "ID(/W 2 /H 1)", "<img>()", "EI()", "Q()"}},
        // Data of a known size may hold EI, and end right at it.
        {"BI /W 4 /H 1 /BPC 8 /CS /G ID  EI EI Q",
         {"BI()", "ID(/W 4 /H 1 /BPC 8 /CS /G)", "<img>()", "EI()", "Q()"}},
        {"BI /W 1 /H 2 /BPC 8 /CS /G ID ()EI Q",
         {"BI()", "ID(/W 1 /H 2 /BPC 8 /CS /G)", "<img>()", "EI()", "Q()"}},
        // Filtered, or of a size that does not end at EI: the first EI that
        // stands alone.
        {"BI /W 9 /H 9 /BPC 8 /CS /G /F /AHx ID 00 EI Q",
         {"BI()", "ID(/W 9 /H 9 /BPC 8 /CS /G /F /AHx)", "<img>()", "EI()", "Q()"}},
        {"BI /W 1 /H 1 /BPC 8 /CS /G ID abc EI Q",
         {"BI()", "ID(/W 1 /H 1 /BPC 8 /CS /G)", "<img>()", "EI()", "Q()"}},
        // No more operands than any operator takes, the last; the rest counted.
        {"1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21 22 23 24 25 26 27 28 29 30 31 "
         "32 33 34 35 /P scn",
         {"scn(4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21 22 23 24 25 26 27 28 29 30 31 32 "
          "33 34 35 /P)+3"}},
        // Operands no operator comes for are dropped at the end.
        {"0 0 m 1 1 l S 7", {"m(0 0)", "l(1 1)", "S()"}},
    };
    for (const auto& c : cazuri)
        EXPECT_EQ(ops(c.date), c.ops) << c.date;
}

// One flaw costs the token it is, as poppler recovers from it: a stray "]"
// or ">>" is an operator of its own, a stray ")", "}", "{" or ">", a hex
// string holding another byte and an array or a dictionary holding a word
// are operands of no use; the operation they fall in is marked, the rest
// reads on. What never closes swallows the rest of the content, one flaw.
TEST(PdfFlux, UnDefectCostaUnElement) {
    const struct {
        const char* date;
        QStringList ops;
    } cazuri[] = {
        {"0 0 5 5 re f ] 1 1 m", {"re(0 0 5 5)", "f()", "]()!", "m(1 1)"}},
        {"1 ] 2 3 m", {"](1)!", "m(2 3)"}},
        {"0 0 m >> S", {"m(0 0)", ">>()!", "S()"}},
        {"} 1 0 0 rg", {"rg(? 1 0 0)!"}},
        {"{ 1 } S", {"S(? 1 ?)!"}},
        {") 150 150 m", {"m(? 150 150)!"}},
        {"5 > 6 w", {"w(5 ? 6)!"}},
        {"<4zz1> Tj 1 g", {"Tj(?)!", "g(1)"}},
        {"[1 2 foo] 0 d", {"d(? 0)!"}},
        {"[1 re] f", {"f(?)!"}},
        {"<< /K foo >> gs", {"gs(?)!"}},
        // A closing of the other kind closes nothing inside: the array goes on.
        {"[1 >> 2] 0 d 1 g", {"d(? 0)!", "g(1)"}},
        {"<< /K [1 2 ] ] >> gs", {"gs(?)!"}},
        {"[[1] << /A [2 (]) <00>] >>] 0 d", {"d(x 0)"}},
        // What never closes, at the end.
        {"0 0 m (open S", {"m(0 0)", "!"}},
        {"1 0 0 rg [1 2 f", {"rg(1 0 0)", "!"}},
        {"<< /A 1 S", {"!"}},
        {"<0a S", {"!"}},
        {"BI /W 1 ID xyz", {"BI()", "!"}},
        {"1 2 ) ", {"!"}},
    };
    for (const auto& c : cazuri)
        EXPECT_EQ(ops(c.date), c.ops) << c.date;
}

// The operations of content given in parts, as the page reader gives them.
QStringList pe_parti(const std::vector<std::string>& parti) {
    Scrie a;
    Parcurgere p(a);
    std::string rest;
    for (size_t i = 0; i < parti.size(); ++i) {
        const std::string date = rest.empty() ? parti[i] : rest + "\n" + parti[i];
        if (i + 1 < parti.size())
            rest = date.substr(p.parte(date));
        else
            p.sfarsit(date);
    }
    return a.r;
}

// Content given in parts, as a page's /Contents array gives it: operands
// before an operator in an earlier part, and an array or a string that a
// part leaves open, read as one stream would have them; what the last
// leaves open is one flaw.
TEST(PdfFlux, ParteDupaParte) {
    const std::vector<std::vector<std::string>> cazuri = {
        {"0 0 1", "rg 0 0 m 10", "0 l"},  {"[1 2", "3] 0 d 1 g"},   {"(a b", "c) Tj 2 w"},
        {"<< /A", "<< /B 1 >>", ">> gs"}, {"0 0 m", "", "1 1 l S"}, {"0 0 m (open", "S"},
    };
    for (const auto& parti : cazuri) {
        std::string tot;
        for (size_t i = 0; i < parti.size(); ++i)
            tot += (i ? "\n" : "") + parti[i];
        const QStringList r = pe_parti(parti);
        EXPECT_EQ(r, ops(tot)) << tot;
        EXPECT_FALSE(r.isEmpty()) << tot;
    }
}

// An inline image's data ends with its part, as poppler reads it: one
// without EI there is one flaw, and the next part is read afresh, however
// many bytes its dictionary gives.
TEST(PdfFlux, ImagineaSeTerminaCuParteaEi) {
    const struct {
        std::vector<std::string> parti;
        QStringList ops;
    } cazuri[] = {
        {{"BI /W 4 /H 1 /BPC 8 /CS /G ID ab", "EI EI Q"}, {"BI()", "!", "EI()", "EI()", "Q()"}},
        {{"BI /W 2 /H 1 ID \x01\x02", "EI Q"}, {"BI()", "!", "EI()", "Q()"}},
        {{"1 g BI /W 4 /H 1 /BPC 8 /CS /G ID \x10 0@", "1 0 0 rg 0 0 5 5 re f"},
         {"g(1)", "BI()", "!", "rg(1 0 0)", "re(0 0 5 5)", "f()"}},
        {{"BI /W 1 /H 1 ID x", "(s", "S"}, {"BI()", "!", "!"}},
        // Whole in its part, it is one.
        {{"BI /W 2 /H 1 /BPC 8 /CS /G ID \x01\x02 EI", "Q"},
         {"BI()", "ID(/W 2 /H 1 /BPC 8 /CS /G)", "<img>()", "EI()", "Q()"}},
    };
    for (const auto& c : cazuri)
        EXPECT_EQ(pe_parti(c.parti), c.ops) << c.parti[0];
}

// The operands held are bounded where they are held: a run of millions,
// numbers or names, keeps the last an operator may take and no more, and
// counts the others.
TEST(PdfFlux, OperanziTinutiMarginiti) {
    struct Numara : Ascultator {
        size_t operanzi = 0, pierdute = 0, operatii = 0;
        void operatie(const Operatie& o) override {
            operanzi += o.operanzi.size();
            pierdute += o.pierdute;
            ++operatii;
        }
        void defect() override {}
    };
    const size_t n = 2'000'000;
    std::string zerouri;
    for (size_t i = 0; i < n; ++i)
        zerouri += "0 ";
    const struct {
        std::string date;
        size_t operanzi;
    } cazuri[] = {
        {zerouri + "m", n},
        {std::string(n, '/') + " m", n},
        {"/" + std::string(n, 'b') + " 1 m", 2},
    };
    for (const auto& c : cazuri) {
        Numara a;
        const size_t tinuti = parcurge_operatii(c.date, a);
        EXPECT_EQ(tinuti, std::min(c.operanzi, MAX_OPERANZI));
        EXPECT_EQ(a.operatii, 1u);
        EXPECT_EQ(a.operanzi, std::min(c.operanzi, MAX_OPERANZI));
        EXPECT_EQ(a.operanzi + a.pierdute, c.operanzi);
    }
}

} // namespace
