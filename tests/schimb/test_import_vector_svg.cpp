// SVG documents: page size and viewBox to millimetres, the walk's skips and
// counts, clones and symbols, native circles, the entry's naming and layers,
// and hostile files that must end in a clear error within their bounds.

#include "schimb/import_vector.h"
#include "vector_ajutor.h"

#include <QColor>
#include <QFile>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>
#include <thread>

using namespace import_vector;
using namespace vector_ajutor;

namespace {

QString fixtura(const char* nume) {
    return QStringLiteral(QUILVANE_DATE_SCHIMB "/../vector/") + QString::fromLatin1(nume);
}

class SvgDoc : public FisiereTemporare {
protected:
    QString scrie(const QByteArray& text, const QString& nume = QStringLiteral("t.svg")) {
        return FisiereTemporare::scrie(text, nume);
    }
    CitireForme svg(const QByteArray& corp, const QByteArray& radacina = {}) {
        return _citeste_svg(scrie("<svg xmlns=\"http://www.w3.org/2000/svg\" "
                                  "xmlns:xlink=\"http://www.w3.org/1999/xlink\" " +
                                  radacina + ">" + corp + "</svg>"));
    }
};

TEST_F(SvgDoc, PaginaSiViewBox) {
    struct Caz {
        const char* radacina;
        const char* tip; // what a circle r=10 at (50, 25) becomes
        double cx;
        double cy;
    };
    const double px = 25.4 / 96;
    const Caz cazuri[] = {
        {R"~(viewBox="0 0 100 50" width="200mm" height="100mm")~", "cerc", 100, 50},
        // Stretched by "none": the circle becomes an ellipse outline.
        {R"~(viewBox="0 0 100 50" width="200mm" height="50mm" preserveAspectRatio="none")~",
         "polilinie", 0, 0},
        // The default keeps the aspect: scale 1, centred across 200 mm.
        {R"~(viewBox="0 0 100 50" width="200mm" height="50mm")~", "cerc", 100, 25},
        {R"~(viewBox="10 20 100 50")~", "cerc", 40 * px, 45 * px},
        {R"~(viewBox="0 0 0 50" height="100")~", "cerc", 50 * px, 75 * px},
        {R"~(width="50%" height="10mm")~", "cerc", 50 * px, 10 - 25 * px},
        {"", "cerc", 50 * px, -25 * px},
    };
    for (const Caz& c : cazuri) {
        const CitireForme r = svg(R"~(<circle cx="50" cy="25" r="10"/>)~", c.radacina);
        ASSERT_EQ(r.forme.size(), 1) << c.radacina;
        EXPECT_EQ(r.forme[0]->tip, QString::fromLatin1(c.tip)) << c.radacina;
        if (r.forme[0]->tip == model::CERC) {
            EXPECT_NEAR(camp(r.forme[0], "cx").toDouble(), c.cx, 1e-4) << c.radacina;
            EXPECT_NEAR(camp(r.forme[0], "cy").toDouble(), c.cy, 1e-4) << c.radacina;
        }
    }
    EXPECT_THROW(svg("", R"~(viewBox="0 0 a 1")~"), model::EroareFisier);
}

TEST_F(SvgDoc, ParcurgereaSareSiNumara) {
    const CitireForme r = svg(R"~(
<g style="visibility:hidden"><text>a</text><rect width="5" height="5"/>
  <rect width="5" height="5" visibility="visible"/></g>
<g display="none"><text>b</text><rect width="5" height="5"/></g>
<text><tspan>1</tspan><tspan>2</tspan><tspan>3</tspan></text><image/>
<switch><rect width="1" height="1"/><rect width="2" height="2"/></switch>
<rect width="0" height="5"/><circle r="0"/><circle r="3" fill="none"/>
<polyline points="1 1"/><polygon points="0 0 10 0" stroke="red"/>
<foreignObject><rect width="9" height="9"/></foreignObject>
<path d="M0 0 L 10 0 L 10 10" fill="red"/><path d="M0 0 L 10 0" fill="red"/>
<line x1="0" y1="0" x2="5" y2="5" stroke="blue" fill="red"/>
<rect width="4" height="4" style="fill-opacity:0" stroke="blue"/>
<rect width="4" height="4" opacity="50%" fill-opacity="0.5"/>)~");
    EXPECT_EQ(r.sarite.valoare("texts"), 2);
    EXPECT_EQ(r.sarite.valoare("images"), 1);
    QStringList tipuri;
    for (const auto& f : r.forme)
        tipuri << f->tip;
    EXPECT_EQ(tipuri, (QStringList{"dreptunghi", "dreptunghi", "dreptunghi", "polilinie",
                                   "polilinie", "linie", "dreptunghi", "dreptunghi"}));
    EXPECT_TRUE(r.forme[3]->inchisa);  // the two-point polygon
    EXPECT_TRUE(r.forme[4]->inchisa);  // the filled three-point path
    EXPECT_FALSE(r.forme[5]->umplere); // a line is never filled
    EXPECT_FALSE(r.forme[6]->umplere);
    EXPECT_EQ(r.forme[6]->culoare, "#0000ff");
    EXPECT_EQ(r.forme[7]->opacitate, 1.0);
    // A filled open path of two points gave nothing (no stroke).
}

TEST_F(SvgDoc, ClonaSimboluriSiAdancime) {
    const CitireForme r = svg(R"~(
<defs><rect id="d" width="2" height="2" fill="red"/><linearGradient id="lg"/></defs>
<symbol id="s" viewBox="0 0 10 10"><rect width="10" height="10"/></symbol>
<use xlink:href="#d" x="10" transform="scale(2)"/><use href="#lg"/><use href="#nimic"/>
<use href="other.svg#d"/><use href="#s" width="100"/>
<g id="bucla"><use href="#bucla"/><rect width="1" height="1"/></g>)~");
    ASSERT_EQ(r.forme.size(), 3);
    // What another file holds is never read, and said to be left out.
    EXPECT_EQ(r.sarite, (DictOrdonat<QString, int>{{"references to other files", 1}}));
    // 10 units along X inside the scale: 20 units, 5.2917 mm.
    EXPECT_EQ(camp(r.forme[0], "x"), "5.2917");
    EXPECT_EQ(camp(r.forme[0], "w"), "1.0583");
    // Width alone leaves the symbol's content in its own units.
    EXPECT_EQ(camp(r.forme[1], "w"), "2.6458");

    QByteArray adanc;
    // The root is depth 0: the rect inside 49 groups is at 50, the limit.
    for (int i = 0; i < 49; ++i)
        adanc += "<g>";
    const QByteArray inchis = QByteArray("</g>").repeated(49);
    EXPECT_EQ(svg(adanc + "<rect width=\"1\" height=\"1\"/>" + inchis).forme.size(), 1);
    // Beyond it each element that would have drawn is counted as lost.
    const CitireForme dincolo = svg(adanc +
                                    "<g><rect width=\"1\" height=\"1\"/><g><text>t</text><desc/>"
                                    "<defs><rect/></defs><use href=\"#d\"/></g></g>" +
                                    inchis);
    EXPECT_EQ(dincolo.forme.size(), 0);
    EXPECT_EQ(dincolo.sarite, (DictOrdonat<QString, int>{{"parts that cannot be read", 3}}));
}

// One flaw loses one value, never the file: path data is drawn up to its
// last good command, a size or paint that cannot be read counts as absent,
// and an svg whose viewBox or a group whose transform cannot be read is
// left out, as renderers draw them; each is counted, the shape after it kept.
TEST_F(SvgDoc, UnDefectPierdeDoarValoareaLui) {
    const QByteArray pastrat = R"~(<rect x="10" y="10" width="40" height="30" fill="#0000ff"/>)~";
    struct Caz {
        const char* ce;
        QByteArray corp;
        QByteArray radacina;
        QStringList tipuri; // before the kept rectangle
        int pierdute;
    };
    const Caz cazuri[] = {
        {"a number with two points",
         R"~(<path d="M100 100 L 1.2.3 150 L150 150 Z" fill="#f00"/>)~",
         {},
         {},
         1},
        {"a pair cut short",
         R"~(<path d="M100 100 L 200 100 L 200 200 L 150" fill="#f00"/>)~",
         {},
         {"polilinie"},
         1},
        {"a command where a number belongs",
         R"~(<path d="M0 0 L 10 0 C 1 2 Z" stroke="#f00"/>)~",
         {},
         {"linie"},
         1},
        {"an svg's viewBox",
         R"~(<svg x="100" y="100" width="50" height="50" viewBox="0 0 zz 10"><rect width="5" height="5"/><circle r="2"/></svg>)~",
         {},
         {},
         2},
        {"an svg's width",
         R"~(<svg x="100" y="100" width="1.2.3" height="50" viewBox="0 0 10 10"><rect width="5" height="5"/></svg>)~",
         {},
         {"dreptunghi"},
         1},
        {"a symbol's viewBox",
         R"~(<symbol id="s" viewBox="0 0 zz 10"><rect width="5" height="5"/></symbol><use href="#s" width="50" height="50"/>)~",
         {},
         {"dreptunghi"},
         1},
        {"a transform, which leaves its element out",
         R"~(<g transform="rotate()"><rect width="5" height="5"/><circle r="2"/></g>)~",
         {},
         {},
         2},
        {"a paint",
         R"~(<g fill="#0f0"><rect width="5" height="5" fill="rgb(255,0)"/></g>)~",
         {},
         {"dreptunghi"},
         1},
        {"the root's width", {}, R"~(width="1.2.3" height="300mm" viewBox="0 0 300 300")~", {}, 1},
        {"a stroke width",
         R"~(<g stroke-width="3"><rect width="5" height="5" stroke="#000" stroke-width="2zz"/></g>)~",
         {},
         {"dreptunghi"},
         1},
        {"a stroke width past any size",
         R"~(<rect width="5" height="5" stroke="#000" stroke-width="1e300"/>)~",
         {},
         {"dreptunghi"},
         1},
    };
    for (const Caz& c : cazuri) {
        SCOPED_TRACE(c.ce);
        const CitireForme r = svg(c.corp + pastrat, c.radacina);
        QStringList tipuri;
        for (const auto& f : r.forme)
            tipuri << f->tip;
        EXPECT_EQ(tipuri, c.tipuri + QStringList{"dreptunghi"});
        EXPECT_EQ(r.sarite, (DictOrdonat<QString, int>{{"parts that cannot be read", c.pierdute}}));
        ASSERT_FALSE(r.forme.isEmpty());
        EXPECT_EQ(r.forme.back()->umplere, "#0000ff");
    }
    // What each value falls back to: the svg's place without its width, the
    // symbol's content in its own units, no transform, the group's paint.
    const double px = 25.4 / 96;
    const auto x = [&](const Caz& c) {
        return camp(svg(c.corp + pastrat, c.radacina).forme[0], "x").toDouble();
    };
    EXPECT_NEAR(x(cazuri[4]), 100 * px, 1e-4);
    const CitireForme simbol = svg(cazuri[5].corp);
    EXPECT_NEAR(camp(simbol.forme[0], "w").toDouble(), 5 * px, 1e-4);
    EXPECT_EQ(svg(cazuri[7].corp).forme[0]->umplere, "#00ff00");
    // The group's stroke width, and the default one of a user unit.
    EXPECT_EQ(svg(cazuri[9].corp).forme[0]->grosime, 0.794);
    EXPECT_EQ(svg(cazuri[10].corp).forme[0]->grosime, 0.265);
    // A nested svg whose viewBox has no size draws nothing, and has no flaw.
    const CitireForme fara_marime = svg(
        R"~(<svg width="50" height="50" viewBox="0 0 0 10"><rect width="5" height="5"/></svg>)~");
    EXPECT_TRUE(fara_marime.forme.isEmpty());
    EXPECT_TRUE(fara_marime.sarite.empty());
    // The root's viewBox places everything: without it the file is refused.
    EXPECT_THROW(svg(pastrat, R"~(viewBox="0 0 zz 300")~"), model::EroareFisier);
}

TEST_F(SvgDoc, DreptunghiuriRotunjiteSiCercuriNative) {
    const CitireForme r = svg(R"~(
<rect width="100" height="40" rx="3"/><rect width="100" height="40" rx="80"/>
<rect width="100" height="40" rx="-2"/>
<ellipse cx="5" cy="5" rx="4" ry="4" transform="rotate(30)" stroke="red" stroke-width="2"/>
<circle cx="5" cy="5" r="4" fill="red" fill-opacity="0.25"/>
<defs><radialGradient id="luciu"><stop stop-color="#fff" stop-opacity="0.3"/>
<stop offset="1" stop-color="#fff" stop-opacity="0"/></radialGradient></defs>
<circle cx="5" cy="5" r="4" fill="url(#luciu)" fill-opacity="0.5"/>)~",
                              R"~(width="100" height="100")~");
    ASSERT_EQ(r.forme.size(), 6);
    EXPECT_EQ(r.forme[0]->tip, model::DREPTUNGHI);
    EXPECT_NEAR(camp(r.forme[0], "r").toDouble(), 3 * 25.4 / 96, 1e-4);
    EXPECT_EQ(r.forme[1]->tip, model::POLILINIE); // elliptic corners
    EXPECT_EQ(camp(r.forme[2], "r"), "0");
    EXPECT_EQ(r.forme[3]->tip, model::CERC);
    EXPECT_EQ(r.forme[3]->grosime, 0.529);
    EXPECT_EQ(r.forme[3]->culoare, "#ff0000");
    EXPECT_EQ(r.forme[4]->culoare, QString());
    EXPECT_EQ(r.forme[4]->opacitate, 0.25);
    // A gloss that fades from 0.3 to nothing: white at its mean opacity.
    EXPECT_EQ(r.forme[5]->umplere, "#ffffff");
    EXPECT_DOUBLE_EQ(r.forme[5]->opacitate, 0.075);
}

TEST_F(SvgDoc, FixturileScriseCaDeProgrameleLor) {
    const CitireForme ink = _citeste_svg(fixtura("inkscape.svg"));
    ASSERT_EQ(ink.forme.size(), 5);
    EXPECT_EQ(ink.forme[0]->tip, model::DREPTUNGHI);
    EXPECT_EQ(camp(ink.forme[0], "y"), "60");
    EXPECT_EQ(camp(ink.forme[0], "r"), "4");
    EXPECT_EQ(ink.forme[0]->grosime, 0.5);
    EXPECT_EQ(ink.forme[1]->tip, model::CERC);
    // Its gradient from #3366cc to white, as the mean of the two (halves to even).
    EXPECT_EQ(ink.forme[1]->umplere, "#99b2e6");
    EXPECT_EQ(ink.forme[2]->umplere, std::nullopt);
    EXPECT_EQ(ink.forme[3]->umplere, "#aa0000");
    EXPECT_EQ(ink.sarite.valoare("texts"), 1);
    EXPECT_EQ(ink.sarite.valoare("images"), 1);

    // Symbols through sized clones land centred on their anchor.
    const CitireForme ai = _citeste_svg(fixtura("illustrator.svg"));
    ASSERT_EQ(ai.forme.size(), 3);
    const double px = 25.4 / 96;
    EXPECT_NEAR(camp(ai.forme[0], "x").toDouble(), 30 * px, 1e-4);
    EXPECT_NEAR(camp(ai.forme[0], "w").toDouble(), 40 * px, 1e-4);
    EXPECT_NEAR(camp(ai.forme[1], "x").toDouble(), 140 * px, 1e-4);
    EXPECT_EQ(ai.forme[0]->umplere, "#1d71b8");
    EXPECT_EQ(ai.forme[2]->culoare, "#e30613");
    EXPECT_EQ(ai.forme[2]->grosime, 0.529);
}

TEST_F(SvgDoc, IntrareaNumesteSiAlegeDupaSufix) {
    const QString gol =
        scrie("<svg xmlns=\"http://www.w3.org/2000/svg\"><text>x</text></svg>", "GOL.SVG");
    model::Document d(QList<model::Layer>{});
    Rezultat r = citeste(gol, d);
    EXPECT_TRUE(r.noi.isEmpty());
    ASSERT_EQ(d.layere.size(), 1);
    EXPECT_EQ(d.layere[0].nume, "CONTUR");
    EXPECT_EQ(r.sarite.valoare("texts"), 1);

    const QString doua =
        scrie("<svg xmlns=\"http://www.w3.org/2000/svg\">"
              "<path d=\"M0 0 L5 0 L0 5 Z\"/><path d=\"M9 0 L15 0 L9 5 Z\"/></svg>",
              "doua.svg");
    model::Document nou(QList<model::Layer>{});
    citeste(doua, nou);
    ASSERT_EQ(nou.layere.size(), 1);
    EXPECT_EQ(nou.layere[0].nume, LAYER);

    model::Document plin;
    plin.forme.append(std::make_shared<model::Forma>("P1", model::POLILINIE));
    plin.variabile.append(model::Variabila{"P2", "1"});
    r = citeste(doua, plin);
    EXPECT_EQ(r.noi, (QStringList{"P3", "P4"}));
    EXPECT_TRUE(plin.layer("CONTUR"));
    EXPECT_TRUE(plin.layer(LAYER));

    struct Caz {
        const char* nume;
        const char* mesaj;
    };
    for (const Caz& c :
         {Caz{"a.eps", "EPS files made by other programs"}, Caz{"a.Ai", "unknown format: .ai"},
          Caz{".svg", "unknown format: "}, Caz{"fara", "unknown format: "}}) {
        model::Document x;
        try {
            citeste(scrie("<svg/>", QString::fromLatin1(c.nume)), x);
            ADD_FAILURE() << c.nume;
        } catch (const model::EroareFisier& e) {
            EXPECT_TRUE(e.mesaj().startsWith(QString::fromLatin1(c.mesaj)))
                << e.mesaj().toStdString();
        }
        EXPECT_EQ(x.forme.size(), 0);
    }
}

TEST_F(SvgDoc, ValoriDincoloDeLimitaSeSarCuNumar) {
    // As typed values: what reaches beyond 1e9 mm is skipped and counted,
    // the rest of the file comes in, a far part of a path apart.
    const CitireForme r = svg(R"~(
<circle cx="0" cy="0" r="1e300"/><path d="M0 0 L1e308 0" stroke="#000"/>
<rect width="10" height="10"/><circle cx="5" cy="5" r="2"/>
<circle cx="3779527559" cy="0" r="1"/>
<path d="M0 0h10v10h-10z M0 0 L 1e15 0" stroke="#000"/>)~");
    QStringList tipuri;
    for (const auto& f : r.forme)
        tipuri << f->tip;
    EXPECT_EQ(tipuri, (QStringList{"dreptunghi", "cerc", "dreptunghi"}));
    EXPECT_EQ(r.sarite, (DictOrdonat<QString, int>{{"shapes beyond 1000000000 mm", 4}}));

    // So is what reaches past a double's range, by its own number or by the
    // matrices over it; the shape after it comes in.
    const CitireForme peste = svg(R"~(
<rect width="1e400" height="1"/><g transform="scale(1e200)"><g transform="scale(1e200)">
<rect width="1" height="1"/><circle r="1"/></g></g><path d="M 0 0 L 1e308 0 L 1e308 1e308" fill="#000" transform="scale(10)"/>
<circle cx="1e308" r="1" transform="scale(10)"/><circle r="1e308" transform="rotate(30) scale(10)"/>
<rect width="4" height="4"/>)~");
    ASSERT_EQ(peste.forme.size(), 1);
    EXPECT_EQ(camp(peste.forme[0], "w"), "1.0583");
    EXPECT_EQ(peste.sarite, (DictOrdonat<QString, int>{{"shapes beyond 1000000000 mm", 6}}));
    // Only the root's viewBox, which places everything, still refuses the file.
    try {
        svg("<rect width=\"4\" height=\"4\"/>", R"~(viewBox="0 0 1e400 10")~");
        ADD_FAILURE();
    } catch (const model::EroareFisier& e) {
        EXPECT_EQ(e.mesaj(), "t.svg is not a readable SVG file: 1e400 is not a finite number");
    }
}

TEST_F(SvgDoc, FisiereOstileDauEroriClare) {
    struct Caz {
        const char* ce;
        QByteArray text;
        const char* mesaj;
    };
    const Caz cazuri[] = {
        {"billion laughs", ostil_vector::laughs(), "is not a readable SVG file"},
        {"undeclared prefix",
         "<svg xmlns=\"http://www.w3.org/2000/svg\"><use xlink:href=\"#a\"/></svg>",
         "is not a readable SVG file"},
        {"truncated", "<svg xmlns=\"http://www.w3.org/2000/svg\"><g>",
         "is not a readable SVG file"},
        {"empty", "", "is not a readable SVG file"},
        {"fan-out", ostil_vector::evantai(20), "is too complex to import"},
        {"50 MB d", ostil_vector::cale_lunga(6'250'000), "is too large to import"},
    };
    for (const Caz& c : cazuri) {
        try {
            _citeste_svg(scrie(c.text, QStringLiteral("rau.svg")));
            ADD_FAILURE() << c.ce;
        } catch (const model::EroareFisier& e) {
            EXPECT_TRUE(e.mesaj().startsWith(QStringLiteral("rau.svg")) ||
                        e.mesaj().contains(QStringLiteral("rau.svg")))
                << c.ce << ": " << e.mesaj().toStdString();
            EXPECT_TRUE(e.mesaj().contains(QString::fromLatin1(c.mesaj)))
                << c.ce << ": " << e.mesaj().toStdString();
        }
    }
    // Deep nesting reads, and nothing of a file a SYSTEM entity names arrives.
    EXPECT_TRUE(_citeste_svg(scrie(ostil_vector::cuib(100000))).forme.isEmpty());
    const QString secret =
        scrie("<svg xmlns=\"http://www.w3.org/2000/svg\"><rect width=\"5\" height=\"5\"/></svg>",
              QStringLiteral("secret.svg"));
    const QByteArray sistem = ostil_vector::entitate_sistem(secret.toUtf8());
    try {
        EXPECT_TRUE(_citeste_svg(scrie(sistem)).forme.isEmpty());
    } catch (const model::EroareFisier&) {
    }
}

} // namespace

// Colours named in any notation come out as the colour's own text, however
// they follow each other; a colour repeated over many paths is one text.
TEST_F(SvgDoc, CuloareaFiecareiCaiOricumSeSuccedCuloarile) {
    struct Culoare {
        const char* scrisa;
        const char* citita;
    };
    const Culoare culori[] = {{"red", "#ff0000"},          {"#0f0", "#00ff00"},
                              {"rgb(0,0,255)", "#0000ff"}, {"#123456", "#123456"},
                              {"black", "#000000"},        {"#ff0000", "#ff0000"},
                              {"white", "#ffffff"}};
    const int n = static_cast<int>(std::size(culori));
    QByteArray corp;
    std::vector<std::pair<int, int>> asteptate;
    // Every pair of fill and stroke, then a run of one pair.
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            asteptate.emplace_back(i, j);
    for (int k = 0; k < 40; ++k)
        asteptate.emplace_back(3, 0);
    for (size_t k = 0; k < asteptate.size(); ++k) {
        const auto [i, j] = asteptate[k];
        const QByteArray x = QByteArray::number(static_cast<int>(k) * 20);
        corp += "<path d=\"M" + x + " 0 L" + x + " 10 L" + QByteArray::number(k * 20 + 10) +
                " 10 Z\" fill=\"" + culori[i].scrisa + "\" stroke=\"" + culori[j].scrisa + "\"/>";
    }
    const CitireForme r = svg(corp);
    ASSERT_EQ(r.forme.size(), asteptate.size());
    for (size_t k = 0; k < asteptate.size(); ++k) {
        const auto [i, j] = asteptate[k];
        EXPECT_EQ(r.forme[k]->umplere, QString::fromLatin1(culori[i].citita)) << k;
        EXPECT_EQ(r.forme[k]->culoare, QString::fromLatin1(culori[j].citita)) << k;
    }
    const model::FormaPtr& prima = r.forme[asteptate.size() - 40];
    for (size_t k = asteptate.size() - 40; k < asteptate.size(); ++k) {
        EXPECT_EQ(r.forme[k]->umplere->constData(), prima->umplere->constData()) << k;
        EXPECT_EQ(r.forme[k]->culoare->constData(), prima->culoare->constData()) << k;
    }
}

// An empty or null text is a colour to read like any other, on a thread that
// has read none yet as on any other.
TEST(CuloareImport, UnTextGolPeUnFirNouNuEOCuloareVazuta) {
    for (const QString& t : {QString(), QStringLiteral(""), QStringLiteral("red")}) {
        std::optional<QString> citita;
        std::thread([&] { citita = _culoare(t); }).join();
        EXPECT_EQ(citita, QColor::fromString(t).name()) << t.toStdString();
    }
}
