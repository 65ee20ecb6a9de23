// SVG attribute texts: lengths, leading numbers, transform lists, the style
// cascade with its exact selectors, paint texts and gradients, path data
// with packed arc flags, and point lists.

#include "schimb/import_vector.h"

#include <QBuffer>
#include <cmath>
#include <gtest/gtest.h>
#include <numbers>

using namespace import_vector;
using geometrie::BEZ;
using std::numbers::pi;

namespace {

Arbore arbore(const char* xml) {
    QByteArray b(xml);
    QBuffer buf(&b);
    buf.open(QIODevice::ReadOnly);
    return _arbore(buf);
}

TEST(SvgValori, LungimiSiNumere) {
    struct Caz {
        const char* text;
        std::optional<double> mm;
    };
    const Caz lungimi[] = {{"210mm", 210.0},
                           {" 8.5 in ", 215.89999999999998},
                           {"100", 26.458333333333332},
                           {"12pt", 4.2333333333333325},
                           {"-2.5cm", -25.0},
                           {"1e1cm", 100.0},
                           {"3em", 0.79375},
                           {"10MM", 2.6458333333333335},
                           {"50%", std::nullopt},
                           {"10 %", std::nullopt},
                           {"auto", std::nullopt}};
    for (const Caz& c : lungimi) {
        const auto v = _lungime(QString::fromLatin1(c.text));
        ASSERT_EQ(v.has_value(), c.mm.has_value()) << c.text;
        if (v) {
            EXPECT_DOUBLE_EQ(*v, *c.mm) << c.text;
        }
    }
    EXPECT_EQ(_lungime(std::nullopt, 7.0), 7.0);
    EXPECT_EQ(_lungime(QStringLiteral(" auto "), 7.0), 7.0);
    // A number with anything but a unit after it is no length, never the
    // number it begins with.
    for (const char* rau : {"1.2.3", ".", "-.", "10zz", "zz", "", "10 mm 2", "10rem", "10px;"})
        EXPECT_THROW(_lungime(QString::fromLatin1(rau)), EroareSvg) << rau;
    for (const char* mare : {"1e400", "-1e400mm"})
        EXPECT_THROW(_lungime(QString::fromLatin1(mare)), EroareNefinit) << mare;
    EXPECT_EQ(_lungime(QStringLiteral("1e-400mm")), 0.0);

    // An attribute's number: a unit or percent sign may follow it, nothing else.
    using V = Valoare;
    const std::pair<const char*, Valoare> valori[] = {
        {"-.5e1px", {V::NUMAR, -5.0}}, {"+7.", {V::NUMAR, 7.0}}, {" 12.5MM\t", {V::NUMAR, 12.5}},
        {"50%", {V::NUMAR, 50.0}},     {"3em", {V::NUMAR, 3.0}}, {"1e-400", {V::NUMAR, 0.0}},
        {"abc", {V::STRICAT}},         {"e5", {V::STRICAT}},     {"", {V::STRICAT}},
        {" ", {V::STRICAT}},           {"3 4", {V::STRICAT}},    {"1.2.3", {V::STRICAT}},
        {"10zz", {V::STRICAT}},        {"10 mm", {V::STRICAT}},  {"10rem", {V::STRICAT}},
        {"1e", {V::STRICAT}},          {"inf", {V::STRICAT}},    {"1e400", {V::NEFINIT}},
        {"-1e400px", {V::NEFINIT}},
    };
    for (const auto& [t, v] : valori) {
        EXPECT_EQ(_valoare(QString::fromLatin1(t)), v) << t;
        EXPECT_EQ(_numar(QString::fromLatin1(t), 9.0), v.fel == V::NUMAR ? v.v : 9.0) << t;
    }
    EXPECT_EQ(_valoare(std::nullopt), Valoare{});
    EXPECT_EQ(_numar(std::nullopt), 0.0);
}

TEST(SvgValori, ListeDeTransformari) {
    struct Caz {
        const char* text;
        Matrice m;
    };
    const Caz cazuri[] = {
        {"", ID},
        {" none ", ID},
        {"matrix(1,2,3,4,5,6)", {1, 2, 3, 4, 5, 6}},
        {"rotate(90)", {6.123233995736766e-17, 1.0, -1.0, 6.123233995736766e-17, 0, 0}},
        {"translate(5)", {1, 0, 0, 1, 5, 0}},
        {"scale(2)", {2, 0, 0, 2, 0, 0}},
        {" scale ( 2 ) ", {2, 0, 0, 2, 0, 0}},
        {"scale(2,3)", {2, 0, 0, 3, 0, 0}},
        {"scale(2 ,3)", {2, 0, 0, 3, 0, 0}},
        {"skewX(45)", {1, 0, 0.9999999999999999, 1, 0, 0}},
        {"translate(10-5)", {1, 0, 0, 1, 10, -5}},
        {"translate(.5.5)", {1, 0, 0, 1, 0.5, 0.5}},
        {"translate(10,0) scale(2)", {2, 0, 0, 2, 10, 0}},
        {"translate(10,0),scale(2)", {2, 0, 0, 2, 10, 0}},
        {"translate(10,0)scale(2) ,", {2, 0, 0, 2, 10, 0}},
    };
    for (const Caz& c : cazuri)
        EXPECT_EQ(_transform(QString::fromLatin1(c.text)), c.m) << c.text;
    const Matrice r = _transform(QStringLiteral("rotate(90 10 10)"));
    EXPECT_NEAR(aplica(r, 20, 10).x, 10, 1e-12);
    EXPECT_NEAR(aplica(r, 20, 10).y, 20, 1e-12);
    EXPECT_NEAR(aplica(r, 10, 10).x, 10, 1e-12);
    // A list that cannot be read whole is no transform at all: an item of
    // another name or count, a number run into something else, a stray
    // separator or text. Its element is left out, never drawn without it.
    for (const char* rau : {"rotate()",
                            "scale(none)",
                            "scale(zz)",
                            "matrix(2,0,0,2,1.2.3,0)",
                            "matrix(1 2 3 4 5)",
                            "foo(1)",
                            "Matrix(1 2 3 4 5 6)",
                            "foo(1) translate(1 2)",
                            "rotate(30,1)",
                            "scale(2,3,4)",
                            "skewX(10,2)",
                            "translate(10px)",
                            "scale(2e)",
                            "translate(10,)",
                            "translate(,10)",
                            "translate(1,,2)",
                            ", scale(2)",
                            "scale(2) junk",
                            "scale(2",
                            "scale 2",
                            "(2)"})
        EXPECT_THROW(_transform(QString::fromLatin1(rau)), EroareSvg) << rau;
    for (const char* mare : {"scale(1e400)", "translate(0 -1e400)", "matrix(1 0 0 1 1e999 0)"})
        EXPECT_THROW(_transform(QString::fromLatin1(mare)), EroareNefinit) << mare;
}

TEST(SvgStiluri, CascadaSiSelectoriExacti) {
    const Arbore a = arbore(R"(<svg xmlns="http://www.w3.org/2000/svg">
<defs><style>/* .a{fill:red} */ .a{fill:red} .b{fill:blue} #x{fill:green}
rect{fill:red} g .c{fill:red} .d, .e { fill: red; stroke: blue } .d{stroke:pink}
@media print { .m{fill:red} }</style></defs>
<rect id="r1" class="b a"/><rect id="x" class="b a"/><rect id="x2" class="b a" fill="yellow"/>
<rect id="r4" class="c" style="fill:red;;stroke : blue ; bogus"/><rect id="r5" class="e d"/></svg>)");
    const Css css = _css(a);
    const Stil radacina{{"fill", "#000000"}};
    auto stil = [&](int i) { return _stil(a.el[static_cast<size_t>(i)], css, radacina); };
    EXPECT_EQ(stil(3).value("fill"), "red");
    EXPECT_EQ(stil(4).value("fill"), "green");
    EXPECT_EQ(stil(5).value("fill"), "yellow");
    EXPECT_EQ(stil(6).value("fill"), "red");
    EXPECT_EQ(stil(6).value("stroke"), "blue");
    EXPECT_EQ(css.value(".d"), (Stil{{"fill", "red"}, {"stroke", "pink"}}));
    EXPECT_EQ(css.value(".e").value("stroke"), "blue");
    EXPECT_EQ(stil(7).value("stroke"), "pink");
    EXPECT_FALSE(css.contains(".m"));
    // Rules that can never apply are not kept: other selectors, and classes
    // and ids no element has.
    EXPECT_EQ(css.keys().size(), 5);
    EXPECT_FALSE(css.contains("rect"));
    EXPECT_FALSE(css.contains(".c"));

    Element copil;
    const Stil parinte{
        {"opacity", "0.5"}, {"stroke-width", "3"}, {"visibility", "hidden"}, {"display", "none"}};
    const Stil s = _stil(copil, css, parinte);
    EXPECT_EQ(s, (Stil{{"stroke-width", "3"}, {"visibility", "hidden"}}));
}

// The rules of "([^{}]+)\{([^}]*)\}" found in one pass, whatever the braces
// and comments: the characters looked at stay within a few times the sheet's
// length, and what is kept is what the document's classes and ids can use.
TEST(SvgStiluri, FoaiaDeStilIntrOSinguraTrecere) {
    auto foaie = [](const QString& css, const char* clase = "a b") {
        QByteArray b = "<svg xmlns=\"http://www.w3.org/2000/svg\"><style><![CDATA[" + css.toUtf8() +
                       "]]></style><rect class=\"" + clase + "\" id=\"x\"/></svg>";
        QBuffer buf(&b);
        buf.open(QIODevice::ReadOnly);
        return _arbore(buf);
    };
    struct Caz {
        const char* text;
        Css css;
    };
    const Caz cazuri[] = {
        {"{{{ .a{fill:red}", {{".a", {{"fill", "red"}}}}},
        {".a{fill:red} } .b{fill:blue}", {{".a", {{"fill", "red"}}}, {".b", {{"fill", "blue"}}}}},
        // A body runs to the first "}", a "{" in it included.
        {".a{stroke:red; x{fill:blue} .b{fill:green}",
         {{".a", {{"stroke", "red"}}}, {".b", {{"fill", "green"}}}}},
        {".a{fill:red", {}},
        {"/* .a{fill:red} */ #x{fill:blue} /* .b{fill:green}", {{"#x", {{"fill", "blue"}}}}},
        {".a{fill:red;font-size:3;stop-color:red} .z{fill:red}", {{".a", {{"fill", "red"}}}}},
    };
    for (const Caz& c : cazuri)
        EXPECT_EQ(_css(foaie(QString::fromLatin1(c.text))), c.css) << c.text;

    const int n = 100000;
    const QString mare[] = {
        QString(n, u'{') + u'}',
        QString(n, u'{') + QStringLiteral("\n.a{fill:red}"),
        QStringLiteral("/* ").repeated(n) + QStringLiteral(".a{fill:red}"),
        QStringLiteral(".a .b{").repeated(n),
        QStringLiteral(".a{fill:red}}").repeated(n),
    };
    for (const QString& t : mare) {
        int64_t pasi = 0;
        (void)_css(foaie(t), &pasi);
        EXPECT_LE(pasi, 4 * t.size()) << t.left(20).toStdString();
    }
    // Rules for names no element has are never kept, however many.
    QString multe;
    for (int i = 0; i < n; ++i)
        multe += QStringLiteral(".c%1{fill:red}").arg(i);
    const Css css = _css(foaie(multe, "c7 nimic"));
    EXPECT_EQ(css, (Css{{".c7", {{"fill", "red"}}}}));
}

TEST(SvgStiluri, CuloriSiGradiente) {
    const Arbore a = arbore(R"(<svg xmlns="http://www.w3.org/2000/svg"
 xmlns:xlink="http://www.w3.org/1999/xlink">
<linearGradient id="g"><stop style="stop-color: #00f" stop-color="red"/></linearGradient>
<linearGradient id="negru"><stop/></linearGradient>
<pattern id="p"/>
<linearGradient id="base"><stop stop-color="#123456"/></linearGradient>
<linearGradient id="leg" xlink:href="#base"/>
<linearGradient id="l1" href="#l2"/><linearGradient id="l2" href="#l3"/>
<linearGradient id="l3" href="#l4"/><linearGradient id="l4" href="#l5"/>
<linearGradient id="l5" href="#l6"/><linearGradient id="l6"><stop stop-color="red"/></linearGradient>
<radialGradient id="sticla"><stop style="stop-color:#fff;stop-opacity:0"/>
<stop stop-color="#000" stop-opacity="0"/><stop stop-color="transparent"/></radialGradient>
<linearGradient id="prin" xlink:href="#sticla"/>
<linearGradient id="pe_jumatate"><stop stop-color="#fff" stop-opacity="0"/>
<stop stop-color="#000" style="stop-opacity:0.5"/></linearGradient>
<linearGradient id="luciu"><stop stop-color="#fff" stop-opacity="0.3"/>
<stop stop-color="#fff" stop-opacity="0"/></linearGradient>
<linearGradient id="rosu_albastru"><stop stop-color="red"/><stop stop-color="blue"/>
<stop stop-color="blue" stop-opacity="-2"/><stop stop-color="blue" stop-opacity="x"/></linearGradient>
</svg>)");
    Iduri ids;
    for (size_t i = 0; i < a.el.size(); ++i)
        if (const QString* id = a.el[i].atribut("id")) ids.insert(*id, static_cast<int>(i));
    // A gradient is the mean of its stops, each colour weighed by its
    // opacity; one whose stops are all fully transparent is no paint.
    struct Caz {
        const char* text;
        std::optional<QString> culoare;
    };
    const Caz cazuri[] = {
        {"rgb(10%, 50%, 100%)", "#1a7fff"},
        {"rgb(50%,50%,50%)", "#7f7f7f"},
        {"rgb(300, -5, 12.5)", "#ff000c"},
        {"rgb(12.5, 0.5, 2.5)", "#0c0002"},
        {"rgba(0,0,0,0)", "#000000"},
        {"rgb()", std::nullopt},
        {"rgb(1,,2)", std::nullopt},
        {" none ", std::nullopt},
        {"transparent", std::nullopt},
        {" ", std::nullopt},
        {"currentColor", "#000000"},
        {"red", "#ff0000"},
        {"#ABC", "#aabbcc"},
        {"inherit", std::nullopt},
        {"hsl(0,0%,0%)", std::nullopt},
        {"url(#g)", "#0000ff"},
        {"url(#negru)", "#000000"},
        {"url(#missing)", std::nullopt},
        {"url(#p)", "#808080"},
        {"url( #leg ) red", "#123456"},
        {"url(#l1)", "#ff0000"},
        {"None", std::nullopt},
        {"url(#sticla)", std::nullopt},
        {"url(#prin)", std::nullopt},
        {"url(#pe_jumatate)", "#000000"},
        {"url(#sticla) red", std::nullopt},
    };
    for (const Caz& c : cazuri)
        EXPECT_EQ(_culoare_svg(QString::fromLatin1(c.text), a, ids), c.culoare) << c.text;
    EXPECT_EQ(_culoare_svg(QStringLiteral("url(#l2)"), a, ids), "#ff0000");
    // The paint's own opacity: the stops' mean, a stop below 0 counting as 0
    // and one that is no number as 1; a flat colour is opaque.
    const struct {
        const char* text;
        QString culoare;
        double opacitate;
    } opace[] = {{"url(#luciu)", "#ffffff", 0.15},
                 {"url(#pe_jumatate)", "#000000", 0.25},
                 {"url(#rosu_albastru)", "#5500aa", 0.75},
                 {"url(#p)", "#808080", 1.0},
                 {"red", "#ff0000", 1.0}};
    for (const auto& c : opace) {
        double o = -1;
        EXPECT_EQ(_culoare_svg(QString::fromLatin1(c.text), a, ids, "#000000", &o), c.culoare)
            << c.text;
        EXPECT_DOUBLE_EQ(o, c.opacitate) << c.text;
    }
    EXPECT_THROW(_culoare_svg(QStringLiteral("rgb(255,0)"), a, ids), EroareSvg);
}

TEST(SvgCale, TokeniSiComenzi) {
    // Up to the first character that is no token: the "e" of "1e".
    EXPECT_EQ(_numere_cale(QStringLiteral("M1.5.5L10-5 1e 2xB")),
              (QStringList{"M", "1.5", ".5", "L", "10", "-5", "1"}));

    auto varfuri = [](const char* d) {
        Cale c(ID);
        _cale_svg(c, QString::fromLatin1(d));
        std::vector<std::vector<Punct3>> r;
        for (const Subcale& s : c.subcai)
            r.push_back(s.pts);
        return r;
    };
    using V = std::vector<std::vector<Punct3>>;
    EXPECT_EQ(varfuri("M 10 20 30 40 50 60"), (V{{{10, 20, 0}, {30, 40, 0}, {50, 60, 0}}}));
    EXPECT_EQ(varfuri("m 10 20 30 40 50 60"), (V{{{10, 20, 0}, {40, 60, 0}, {90, 120, 0}}}));
    EXPECT_EQ(varfuri("M 1 2 h 3 v 4 H 0 V 0"),
              (V{{{1, 2, 0}, {4, 2, 0}, {4, 6, 0}, {0, 6, 0}, {0, 0, 0}}}));
    EXPECT_EQ(varfuri("M0 0 L10 0 Z L 5 5"), (V{{{0, 0, 0}, {10, 0, 0}}, {{0, 0, 0}, {5, 5, 0}}}));
    EXPECT_EQ(varfuri("M0 0 Z 5 5 L1 1"), (V{{{0, 0, 0}}, {{0, 0, 0}, {1, 1, 0}}}));
    EXPECT_EQ(varfuri("10 20 M 1 1"), (V{{{1, 1, 0}}}));
    EXPECT_EQ(varfuri("L 10 10"), (V{{{0, 0, 0}, {10, 10, 0}}}));
    EXPECT_EQ(varfuri("M0,0 C0,10 10,10 10,0 S20,-10 20,0")[0][4], (Punct3{10, -10, BEZ}));
    EXPECT_EQ(varfuri("M0 0 L 5 5 S 10 10 20 0")[0][2], (Punct3{5, 5, BEZ}));
    const auto q = varfuri("M0 0 Q 5 10 10 0 T 20 0")[0];
    EXPECT_NEAR(q[1].x, 10.0 / 3, 1e-12);
    EXPECT_NEAR(q[1].y, 20.0 / 3, 1e-12);
    // The reflected control point (15, -10), two thirds of the way.
    EXPECT_NEAR(q[4].x, 10 + 2.0 / 3 * 5, 1e-12);
    EXPECT_NEAR(q[4].y, -20.0 / 3, 1e-12);
    for (const char* rau : {"M 10 20 L 30", "M 10 L 20 20", "M0 0 A 1 1 0 0e5 1 2 3", "M1e 2"})
        EXPECT_THROW(varfuri(rau), EroareSvg) << rau;

    // Drawn up to the first flaw, which throws: a number run into a letter,
    // a character that is no token, an arc flag that is not 0 or 1. A number
    // past a double's range throws apart, before anything of it is drawn.
    struct Pana {
        const char* d;
        V desenat;
    };
    const Pana pana[] = {
        {"M0 0 L 10 0 L 10zz 10 L 0 10 Z", {{{0, 0, 0}, {10, 0, 0}}}},
        {"M0 0 L 10 0 L 10 10x L 0 10 Z", {{{0, 0, 0}, {10, 0, 0}, {10, 10, 0}}}},
        {"M0 0 L 10 0 L 10px 10", {{{0, 0, 0}, {10, 0, 0}}}},
        {"M0 0 L 10 0 A 5 5 0 2 1 10 10 L 0 10 Z", {{{0, 0, 0}, {10, 0, 0}}}},
        {"M0 0 L 10 0 A 5 5 0 1 -1 10 10", {{{0, 0, 0}, {10, 0, 0}}}},
        {"M0 0 L 10 0 A 5 5 0 1.5 1 10 10", {{{0, 0, 0}, {10, 0, 0}}}},
        {"M0 0 L 10 0 A 5 5 0 0 1e0 10 10", {{{0, 0, 0}, {10, 0, 0}}}},
        {"M0 0 L 10 0 Z #", {{{0, 0, 0}, {10, 0, 0}}}},
        // A command owed its numbers: another letter, or the end.
        {"M0 0 L 10 0 L Z L 5 5", {{{0, 0, 0}, {10, 0, 0}}}},
        {"M0 0 L 10 0 L", {{{0, 0, 0}, {10, 0, 0}}}},
    };
    for (const Pana& p : pana) {
        Cale c(ID);
        EXPECT_THROW(_cale_svg(c, QString::fromLatin1(p.d)), EroareSvg) << p.d;
        V r;
        for (const Subcale& s : c.subcai)
            r.push_back(s.pts);
        EXPECT_EQ(r, p.desenat) << p.d;
    }
    for (const char* mare : {"M 1e400 0 L 1 1", "M0 0 L 5 5 h -1e400", "M0 0 A 1e999 1 0 0 1 5 5"})
        EXPECT_THROW(varfuri(mare), EroareNefinit) << mare;
}

TEST(SvgCale, ArceInFormaDeCapete) {
    auto arc = [](const char* d) {
        Cale c(ID);
        _cale_svg(c, QString::fromLatin1(d));
        return c.subcai[0].pts;
    };
    // A half circle about (10, 0): one bulge piece through (20, 0).
    for (const char* d :
         {"M0 0 A10 10 0 0 1 20 0", "M0 0 A10 10 30 0 1 20 0", "M0 0 a10 10 0 0120 0",
          "M0 0 A1 1 0 0 1 20 0", "M0 0 A-10 -10 0 0 1 20 0"}) {
        const auto v = arc(d);
        ASSERT_EQ(v.size(), 2u) << d;
        EXPECT_NEAR(v[0].b, 1.0, 1e-12) << d;
        EXPECT_NEAR(v[1].x, 20, 1e-9) << d;
    }
    EXPECT_NEAR(arc("M0 0 A10 10 0 1 0 20 0")[0].b, -1.0, 1e-12);
    EXPECT_EQ(arc("M0 0 A0 5 0 0 1 20 0"), (std::vector<Punct3>{{0, 0, 0}, {20, 0, 0}}));
    EXPECT_EQ(arc("M5 5 A10 10 0 1 1 5 5").size(), 1u);
    // An ellipse: two quarter Bezier pieces from (0, 0) round (20, 0) to (40, 0).
    const auto e = arc("M0 0 A20 10 0 0 1 40 0");
    ASSERT_EQ(e.size(), 7u);
    EXPECT_NEAR(e[3].x, 20, 1e-9);
    EXPECT_NEAR(std::fabs(e[3].y), 10, 1e-9);
    const auto p = arc("M0 0 A 25 25 -30 0150 -25");
    EXPECT_NEAR(p.back().x, 50, 1e-9);
    EXPECT_NEAR(p.back().y, -25, 1e-9);
    // A flag is one character: flags run into the next number however it starts.
    for (const auto& [lipit, spatiat] : {std::pair{"M2 5a1 1 0 01.5.5z", "M2 5 a1 1 0 0 1 .5 .5 z"},
                                         {"M2 5a1 1 0 00.5 .5", "M2 5 a1 1 0 0 0 .5 .5"},
                                         {"M2 5a1 1 0 0 0.5 .5", "M2 5 a1 1 0 0 0 .5 .5"},
                                         {"M2 5a1 1 0 1 1.5.5", "M2 5 a1 1 0 1 1 .5 .5"}}) {
        const auto v = arc(lipit);
        EXPECT_EQ(v, arc(spatiat)) << lipit;
        EXPECT_NEAR(v.back().x, 2.5, 1e-12) << lipit;
    }

    const auto lista = _puncte_lista(QStringLiteral("10,20 30,40"));
    ASSERT_EQ(lista.size(), 2u);
    EXPECT_EQ(lista[1], (Punct2{30, 40}));
    EXPECT_EQ(_puncte_lista(QStringLiteral(" 10-5,+3,4e1 ")),
              (std::vector<Punct2>{{10, -5}, {3, 40}}));
    // No pairs are made anew of what is left of a list with a flaw; a
    // number without its pair is one.
    for (const char* rau : {"60,60 120,zz 120,120", "60,60 1.2.3,120", "60,60 10zz,120",
                            "60,60 120,60x", "60 60 .", "60,60 1e", "10,20 30,40 50", "7"})
        EXPECT_THROW(_puncte_lista(QString::fromLatin1(rau)), EroareSvg) << rau;
    EXPECT_THROW(_puncte_lista(QStringLiteral("60,60 1e400,60")), EroareNefinit);
}

} // namespace
