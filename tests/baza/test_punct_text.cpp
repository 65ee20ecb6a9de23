#include "baza/numere.h"
#include "baza/tipuri.h"

#include <QStringList>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

// Item texts of every sort: numbers in both of the core's layouts, texts
// that read as numbers but are written otherwise, formulas and the rest.
const QStringList TEXTE = {"0", "2", "-1.5", "12.3456", "0.1", "0.30000000000000004",
                           "100000000000000000000", "0.00001", "2.0", "0.0", "-0.0", "-0", "1e-05",
                           "1e+16", "1000000000000000.0", "5e-324", "2.2250738585072014e-308",
                           "1.7976931348623157e+308", "-123456789.125",
                           // Read as numbers, but not the text of their double.
                           "1.50", "1e3", "1E3", "+1", " 1", "1 ", "00", ".5", "1.",
                           "0.10000000000000001", "1e-5", "1e16", "0x10", "-0.00",
                           // Never numbers here.
                           "inf", "-inf", "nan", "1e400", "1e-400", "", "w/2", "a+b*2", "0,5",
                           "sin(30)", "x", "\u0661", "1\u00a0", "r", "neted"};

// Items read back are the texts given, through every door that reads.
void la_fel(const PunctText& p, const QStringList& l, const QString& caz) {
    ASSERT_EQ(p.size(), l.size()) << qPrintable(caz);
    for (qsizetype i = 0; i < l.size(); ++i) {
        EXPECT_EQ(p.at(i), l[i]) << qPrintable(caz) << " item " << i;
        EXPECT_EQ(p[i], l[i]) << qPrintable(caz) << " item " << i;
        EXPECT_EQ(p.value(i), l.value(i)) << qPrintable(caz);
    }
    EXPECT_EQ(p.value(l.size()), QString());
    EXPECT_EQ(p.value(-1, "d"), "d");
    EXPECT_EQ(p.lista(), l) << qPrintable(caz);
    EXPECT_TRUE(p == l) << qPrintable(caz);
    QStringList iterate;
    for (const QString& s : p)
        iterate.append(s);
    EXPECT_EQ(iterate, l) << qPrintable(caz);
    EXPECT_EQ(p.join(','), l.join(',')) << qPrintable(caz);
}

// Every text in every place of a point of five items.
std::vector<QStringList> puncte_de_proba() {
    std::vector<QStringList> r;
    for (const QString& t : TEXTE)
        for (int poz = 0; poz < 5; ++poz) {
            QStringList l = {"1", "2.5", "0", "r", "neted"};
            l[poz] = t;
            r.push_back(l);
        }
    return r;
}

TEST(PunctText, EveryTextReadsBackAsGivenWhereverItStands) {
    for (const QStringList& l : puncte_de_proba()) {
        const QString caz = l.join('|');
        la_fel(PunctText(l), l, caz);
        PunctText cresc;
        for (const QString& s : l)
            cresc.append(s);
        la_fel(cresc, l, caz + " appended");
        la_fel(PunctText{l[0], l[1], l[2], l[3], l[4]}, l, caz + " listed");
        const PunctText copie = cresc;
        la_fel(copie, l, caz + " copied");
    }
}

// The double held for an item is the double its text reads as, and writes
// back as that text; held only for what the core writes.
TEST(PunctText, AHeldNumberIsTheTextsOwnDouble) {
    int tinute = 0;
    for (const QString& t : TEXTE) {
        const PunctText p{t};
        const std::optional<double> v = p.numar(0);
        if (!v) continue;
        ++tinute;
        const std::string s = t.toStdString();
        double citit = 0;
        const auto r = std::from_chars(s.data(), s.data() + s.size(), citit);
        ASSERT_EQ(r.ec, std::errc()) << s;
        EXPECT_EQ(std::bit_cast<uint64_t>(*v), std::bit_cast<uint64_t>(citit)) << s;
        const bool forma = punct_text::text_numar(*v, 1) == t || numere::reprQ(*v) == t;
        EXPECT_TRUE(forma) << s;
    }
    // Every number of the first group is held, none of the others.
    EXPECT_EQ(tinute, 19);
    for (const char* t : {"0", "-0", "-0.0", "2.0", "1e-05", "0.1", "5e-324"})
        EXPECT_TRUE(PunctText{t}.numar(0)) << t;
    for (const char* t : {"1.50", "1e3", "+1", " 1", "0x10", "inf", "nan", "", "w/2"})
        EXPECT_FALSE(PunctText{t}.numar(0)) << t;
    // Items past the bulge are kept as texts.
    EXPECT_FALSE((PunctText{"1", "2", "3", "4"}.numar(3)));
}

// Texts as long as the longest number written without an exponent, and
// longer: read back as given, the number held, the longer kept as texts.
TEST(PunctText, LongTextsReadBackAndOnlyTheNumbersAreHeld) {
    char b[512];
    const auto r = std::to_chars(b, b + sizeof b, 5e-324, std::chars_format::fixed);
    const QString subnormal = QString::fromLatin1(b, r.ptr - b);
    struct Caz {
        QString text;
        bool tinut;
    };
    for (const Caz& c :
         {Caz{subnormal, true}, Caz{"-" + subnormal, true}, Caz{QString(400, u'1'), false},
          Caz{QString(401, u'1'), false}, Caz{"0." + QString(398, u'0') + "1", false},
          Caz{QString(100000, u'7'), false}, Caz{QString(5000, u'x'), false}}) {
        const QStringList l = {c.text, c.text, c.text, c.text};
        la_fel(PunctText(l), l, c.text.left(20) + "... " + QString::number(c.text.size()));
        EXPECT_EQ(PunctText{c.text}.numar(0).has_value(), c.tinut) << c.text.size();
    }
}

// Random numbers in the layouts the readers and the core write, and the
// same digits disturbed: every text comes back as it went in.
TEST(PunctText, RandomNumbersInEveryLayoutReadBack) {
    std::mt19937_64 g(143);
    std::uniform_real_distribution<double> u(-1e4, 1e4);
    std::uniform_int_distribution<int> e(-320, 308);
    for (int n = 0; n < 20000; ++n) {
        double x = 0;
        switch (n % 4) {
        case 0:
            x = u(g);
            break;
        case 1:
            x = std::round(u(g) * 1e4) / 1e4;
            break;
        case 2:
            x = std::ldexp(static_cast<double>(g() >> 11), e(g) * 3 - 60);
            break;
        default:
            x = std::bit_cast<double>(g());
            break;
        }
        if (!std::isfinite(x)) continue;
        const QString repr = numere::reprQ(x);
        const QString fix4 = QString::fromStdString(numere::fix(x, 4));
        const QString g17 = QString::fromStdString(numere::g(x, 17));
        const QStringList l = {repr, fix4, g17, repr + "0", fix4};
        la_fel(PunctText(l), l, l.join('|'));
        EXPECT_TRUE(PunctText{repr}.numar(0)) << qPrintable(repr);
    }
}

// Equality and hashing follow the texts: a point equals another exactly when
// their texts agree, whatever is held as a number.
TEST(PunctText, EqualWhenTheTextsAre) {
    const auto puncte = puncte_de_proba();
    for (size_t i = 0; i < puncte.size(); i += 3)
        for (size_t j = 0; j < puncte.size(); j += 7) {
            const PunctText a(puncte[i]), b(puncte[j]);
            const bool egale = puncte[i] == puncte[j];
            EXPECT_EQ(a == b, egale)
                << qPrintable(puncte[i].join('|') + " / " + puncte[j].join('|'));
            if (egale) {
                EXPECT_EQ(qHash(a), qHash(b));
            }
        }
    for (const auto& [x, y] : std::vector<std::pair<QString, QString>>{{"0", "-0"},
                                                                       {"0", "0.0"},
                                                                       {"-0", "-0.0"},
                                                                       {"2", "2.0"},
                                                                       {"1e-05", "0.00001"},
                                                                       {"1", "1.0"},
                                                                       {"", "0"}})
        EXPECT_FALSE((PunctText{"1", x} == PunctText{"1", y})) << qPrintable(x + " " + y);
}

// The edits the editor makes: every one gives what the same edit of a list
// of texts gives.
TEST(PunctText, EditsGiveWhatAListOfTextsGives) {
    const QStringList baza = {"1", "2.5", "0", "3", "r", "neted"};
    for (const QString& t : TEXTE)
        for (qsizetype i = 0; i < baza.size(); ++i) {
            const QString caz = t + " at " + QString::number(i);
            PunctText p(baza);
            QStringList l = baza;
            p[i] = t;
            l[i] = t;
            la_fel(p, l, caz + " assigned");
            p.replace(i, "7");
            l.replace(i, "7");
            la_fel(p, l, caz + " replaced");
            p.insert(i, t);
            l.insert(i, t);
            la_fel(p, l, caz + " inserted");
            p.removeAt(i);
            l.removeAt(i);
            la_fel(p, l, caz + " removed");
            la_fel(p.mid(i), l.mid(i), caz + " mid");
            la_fel(p.mid(0, i), l.mid(0, i), caz + " head");
            p.resize(i);
            l.resize(i);
            la_fel(p, l, caz + " cut");
            p.resize(i + 2);
            l.resize(i + 2);
            la_fel(p, l, caz + " grown");
            la_fel(p + QStringList{t, "1"}, l + QStringList{t, "1"}, caz + " joined");
            EXPECT_EQ(p.indexOf(t), l.indexOf(t)) << qPrintable(caz);
        }
    // A copy keeps its texts when the original changes, and the other way.
    PunctText a{"1", "w/2", "0", "3", "r"};
    PunctText b = a;
    b[1] = "5";
    b[4] = "c";
    la_fel(a, {"1", "w/2", "0", "3", "r"}, "original");
    la_fel(b, {"1", "5", "0", "3", "c"}, "copy");
    PuncteText lista{a, b};
    lista[0][0] = "x";
    la_fel(lista[0], {"x", "w/2", "0", "3", "r"}, "in a list");
    la_fel(a, {"1", "w/2", "0", "3", "r"}, "original of the list");
}

// Many threads read one point list at once, as the pass does.
TEST(PunctText, ThreadsReadOnePointListAtOnce) {
    PuncteText puncte;
    for (const QStringList& l : puncte_de_proba())
        puncte.append(PunctText(l));
    const PuncteText& comun = puncte;
    std::vector<std::thread> fire;
    std::vector<int> gresite(8, 0);
    for (int f = 0; f < 8; ++f)
        fire.emplace_back([&, f] {
            const auto asteptat = puncte_de_proba();
            for (int runda = 0; runda < 20; ++runda)
                for (qsizetype i = 0; i < comun.size(); ++i)
                    if (comun.at(i).lista() != asteptat[static_cast<size_t>(i)]) ++gresite[f];
        });
    for (auto& t : fire)
        t.join();
    for (int n : gresite)
        EXPECT_EQ(n, 0);
}

} // namespace
