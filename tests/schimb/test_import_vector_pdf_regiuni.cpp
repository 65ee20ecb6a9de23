// Clips and fills at their peers' cost, as poppler paints them: text made of
// thousands of glyphs, of which a few run into their neighbours, is nested
// once and noded only where glyphs meet; clips nested thousands deep, or a
// form's clip drawn at a thousand places, cost their region once; a ring on
// the outer clip's own edge is noded with that edge alone; rings of no area
// cover nothing; and a nonzero fill covers what its rule covers.

#include "comun/varf_alocat.h"
#include "geometrie/intalniri.h"
#include "schimb/import_vector.h"
#include "schimb/import_vector_decupaj.h"
#include "schimb/import_vector_decupaj_fete.h"
#include "vector_ajutor.h"

#include <QFont>
#include <QFontInfo>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <numbers>

using namespace import_vector;
using namespace vector_ajutor;

namespace {

const QString UMBRIRE = QStringLiteral("shading fills (as one flat colour)");

QByteArray n(double v) {
    return QByteArray::number(v, 'f', 4);
}

// A circle of four curves round (cx, cy), counter-clockwise or not.
QByteArray cerc(double cx, double cy, double r, bool invers = false) {
    const double m = r * 0.5523;
    const auto p = [&](double x, double y) {
        return n(cx + x) + ' ' + n(cy + (invers ? -y : y)) + ' ';
    };
    return p(r, 0) + "m " + p(r, m) + p(m, r) + p(0, r) + "c " + p(-m, r) + p(-r, m) + p(-r, 0) +
           "c " + p(-r, -m) + p(-m, -r) + p(0, -r) + "c " + p(m, -r) + p(r, -m) + p(r, 0) + "c h\n";
}

// The outlines of `text` in `font`, as a PDF path: `k` points an em, Y up
// from `y`, slanted by `panta` (x grows by it per unit of y).
QByteArray glife(const QString& text, const QFont& font, double x, double y, double k,
                 double panta) {
    QPainterPath c;
    c.addText(0, 0, font, text);
    QByteArray r;
    const auto p = [&](QPointF q) {
        const double yy = -q.y() * k;
        return n(x + q.x() * k + panta * yy) + ' ' + n(y + yy) + ' ';
    };
    for (int i = 0; i < c.elementCount(); ++i) {
        const QPainterPath::Element e = c.elementAt(i);
        if (e.isMoveTo()) {
            if (i) r += "h\n";
            r += p(e) + "m ";
        } else if (e.isLineTo())
            r += p(e) + "l ";
        else if (e.isCurveTo()) {
            r += p(e) + p(c.elementAt(i + 1)) + p(c.elementAt(i + 2)) + "c ";
            i += 2;
        }
    }
    return r + "h\n";
}

using PdfRegiuni = PaginiGradient;

std::vector<const geometrie::Puncte*> adrese(const std::vector<geometrie::Puncte>& v) {
    std::vector<const geometrie::Puncte*> r;
    for (const geometrie::Puncte& p : v)
        r.push_back(&p);
    return r;
}

} // namespace

// Pages that cost a reader more than poppler (10,000 squares apart beside
// a bow tie in one clip, 5,000 nested circle clips, a form with a crossing
// clip at four and at 1,000 places, cairo's 1,000 concentric gradient
// circles, a ring on its clip's edge among 2,000, a nonzero pentagram):
// each keeps its blue triangle and paints what poppler paints, in its
// colours where the gradient is flat and no face is finer than a pixel
// (poppler lays the star's thousands of needles down as solid at 72 dpi).
TEST_F(PdfRegiuni, PaginileScumpeCaPoppler) {
    const QString dosar = QStringLiteral(QUILVANE_DATE_SCHIMB "/../vector/");
    const struct {
        const char* f;
        bool culori;
    } pagini[] = {
        {"patrate_10000_si_papion.pdf", true},
        {"cercuri_imbricate_5000.pdf", true},
        {"forma_stea_19899_in_4_locuri.pdf", false},
        {"forma_stea_501_in_1000_locuri.pdf", true},
        {"cairo_cercuri_1000_par_impar.pdf", false},
        {"inel_pe_cerc_in_2000_inele.pdf", true},
        {"pentagrama_nenula.pdf", true},
    };
    for (const auto& [f, culori] : pagini) {
        const CitireForme r = _citeste_pdf(dosar + f);
        const bool albastru = std::any_of(r.forme.begin(), r.forme.end(), [](const auto& x) {
            return x->umplere == QStringLiteral("#0000ff") && x->puncte.size() == 3;
        });
        EXPECT_TRUE(albastru) << f;
        EXPECT_TRUE(r.sarite.valoare(Decupaj::text_prea_scump()) == 0 &&
                    r.sarite.valoare(Decupaj::text_prea_incrucisat()) == 0)
            << f;
        EXPECT_TRUE(ca_poppler(dosar + f, culori)) << f;
    }
}

// Lines of italic and slanted text in one clip, as cairo writes a gradient
// over text: glyphs that run into their neighbours are noded, the others
// nest by one sweep, by either rule, and poppler paints the same. In 10,000
// squares apart beside one bow tie only the bow tie is noded, and in 1,000
// concentric circles only the two that cross.
TEST_F(PdfRegiuni, TextulSeNodeazaDoarUndeSeIntalnesc) {
    const struct {
        const char* familie;
        bool italic, gros;
        double panta;
    } fonturi[] = {
        {"DejaVu Serif", true, false, 0},       {"DejaVu Sans", true, false, 0.2},
        {"DejaVu Serif", true, true, 0},        {"Liberation Serif", true, false, 0.35},
        {"Liberation Sans", false, false, 0.5},
    };
    const QString linie = QStringLiteral("fjord waffle gyp; quaff: Affix \u00e6ther!");
    for (const auto& f : fonturi) {
        QFont font(QString::fromLatin1(f.familie));
        font.setPixelSize(100);
        font.setItalic(f.italic);
        font.setBold(f.gros);
        ASSERT_EQ(QFontInfo(font).family(), QString::fromLatin1(f.familie));
        QByteArray text;
        for (int l = 0; l < 6; ++l)
            text += glife(linie, font, 10, 270 - 40 * l, 0.28, f.panta);
        for (const char* regula : {"W", "W*"}) {
            const std::string ce = std::string(f.familie) + (f.italic ? " italic" : "") +
                                   (f.gros ? " bold" : "") + " slant " + std::to_string(f.panta) +
                                   ' ' + regula;
            const CitireForme r =
                gradient("q " + text + regula + " n /S0 sh Q" + ostil_vector::TRIUNGHI);
            triunghi(r, ce);
            EXPECT_EQ(r.sarite.valoare(UMBRIRE), 1) << ce;
            EXPECT_TRUE(ca_poppler(cale, false)) << ce;
        }
    }
    // What is noded, by the rings' own points.
    std::vector<geometrie::Puncte> inele;
    for (int i = 0; i < 10'000; ++i) {
        const double x = (i % 100) * 3.0, y = (i / 100) * 3.0;
        inele.push_back({{x, y}, {x + 2, y}, {x + 2, y + 2}, {x, y + 2}});
    }
    inele.push_back({{400, 0}, {410, 10}, {410, 0}, {400, 10}});
    const RegiuneInele patrate = regiune_inele(inele, Decupaj::MAX_INTALNIRI + 1, true);
    EXPECT_EQ(patrate.noduri, 4);
    EXPECT_EQ(patrate.margini.size(), 10'000u);
    EXPECT_EQ(patrate.piese.size(), 2u);
    inele.clear();
    for (int i = 1; i <= 1000; ++i) {
        geometrie::Puncte c;
        for (int k = 0; k < 64; ++k) {
            const double a = 2 * std::numbers::pi * k / 64;
            // The 500th bulges out across the 501st.
            const double r = 0.08 * i + (i == 500 && k == 10 ? 0.1 : 0);
            c.push_back({r * std::cos(a), r * std::sin(a)});
        }
        inele.push_back(c);
    }
    const RegiuneInele cercuri = regiune_inele(inele, Decupaj::MAX_INTALNIRI + 1, false);
    EXPECT_EQ(cercuri.noduri, 128);
    EXPECT_EQ(cercuri.margini.size(), 998u);
}

// Thousands of clips, each inside the one before, then the gradient: the
// innermost is filled, as poppler fills it, whatever the outlines (circles,
// turned squares, rounded squares); a form whose clip crosses itself drawn
// at 1,000 places, 17 such forms drawn in turn, and 10,000 small stars each
// filled once read whole, each region grouped once.
TEST_F(PdfRegiuni, MiiDeClipuriCostaCatRegiunile) {
    const auto patrat_intors = [](double r, int) {
        QByteArray c;
        for (int k = 0; k < 4; ++k) {
            const double a = std::numbers::pi * (0.25 + k / 2.0) + r * 1e-3;
            c += n(150 + r * std::cos(a)) + ' ' + n(150 + r * std::sin(a)) + (k ? " l " : " m ");
        }
        return c + "h\n";
    };
    const auto rotunjit = [](double r, int) {
        const double a = r * 0.6, m = (r - a) * 0.5523;
        const auto p = [](double x, double y) { return n(150 + x) + ' ' + n(150 + y) + ' '; };
        return p(a, -r) + "m " + p(a + m, -r) + p(r, -a - m) + p(r, -a) + "c " + p(r, a) + "l " +
               p(r, a + m) + p(a + m, r) + p(a, r) + "c " + p(-a, r) + "l " + p(-a - m, r) +
               p(-r, a + m) + p(-r, a) + "c " + p(-r, -a) + "l " + p(-r, -a - m) + p(-a - m, -r) +
               p(-a, -r) + "c h\n";
    };
    const struct {
        const char* ce;
        std::function<QByteArray(double, int)> clip;
        int k;
    } cuiburi[] = {
        {"circles", [](double r, int) { return cerc(150, 150, r); }, 10'000},
        {"circles, every other the other way",
         [](double r, int i) { return cerc(150, 150, r, i % 2 != 0); }, 5000},
        {"turned squares", patrat_intors, 5000},
        {"rounded squares", rotunjit, 5000},
    };
    for (const auto& c : cuiburi) {
        QByteArray p = "q ";
        for (int i = 0; i < c.k; ++i)
            p += c.clip(120 - 100.0 * i / c.k, i) + (i % 2 ? "W n " : "W* n ");
        const CitireForme r = gradient(p + "/S0 sh Q" + ostil_vector::TRIUNGHI);
        triunghi(r, c.ce);
        ASSERT_EQ(r.forme.size(), 2) << c.ce;
        EXPECT_EQ(r.sarite.valoare(UMBRIRE), 1) << c.ce;
        EXPECT_TRUE(ca_poppler(cale, false)) << c.ce;
    }

    // A star {13/6} and a circle clip in a form, drawn at many places.
    QByteArray stea;
    for (int k = 0; k < 13; ++k) {
        const double a = 2 * std::numbers::pi * (6.0 * k / 13) + 0.3;
        stea += n(50 + 48 * std::cos(a)) + ' ' + n(50 + 48 * std::sin(a)) + (k ? " l " : " m ");
    }
    stea += "h ";
    const auto forma = [](const QByteArray& continut) {
        return Obiect{"<< /Type /XObject /Subtype /Form /BBox [0 0 100 100] /Resources " +
                          ostil_vector::GRADIENT + " >>",
                      continut};
    };
    const QByteArray cu_cerc = stea + "W n " + cerc(50, 50, 40) + "W n /S0 sh";
    for (const int ori : {16, 1000}) {
        QByteArray p;
        for (int i = 0; i < ori; ++i)
            p += "q 0.05 0 0 0.05 " + n(5 + 7 * (i % 40)) + ' ' + n(5 + 7 * (i / 40)) +
                 " cm /F Do Q\n";
        const CitireForme r =
            gradient(p + ostil_vector::TRIUNGHI, {forma(cu_cerc)},
                     "<< /XObject << /F 5 0 R >> " + ostil_vector::GRADIENT.mid(3));
        triunghi(r, std::to_string(ori));
        EXPECT_EQ(r.sarite.valoare(UMBRIRE), ori);
        const qsizetype o_data = (r.forme.size() - 1) / ori;
        ASSERT_EQ(o_data * ori + 1, r.forme.size());
        // Each place's shapes are the first place's, moved; the region is
        // grouped once for all.
        const int64_t grupate = masura.grupate;
        for (int i = 1; i < ori; ++i)
            for (qsizetype k = 0; k < o_data; ++k) {
                const model::FormaPtr &a = r.forme[k], &b = r.forme[i * o_data + k];
                ASSERT_EQ(a->puncte, b->puncte);
                const double dx = 7 * 25.4 / 72 * (i % 40), dy = 7 * 25.4 / 72 * (i / 40);
                // Fields are written to four decimals.
                EXPECT_NEAR(camp(b, "x").toDouble() - camp(a, "x").toDouble(), dx, 1.01e-4);
                EXPECT_NEAR(camp(b, "y").toDouble() - camp(a, "y").toDouble(), dy, 1.01e-4);
            }
        if (ori == 16) {
            EXPECT_TRUE(ca_poppler(cale, false));
            gradient("q 0.05 0 0 0.05 5 5 cm /F Do Q" + ostil_vector::TRIUNGHI, {forma(cu_cerc)},
                     "<< /XObject << /F 5 0 R >> " + ostil_vector::GRADIENT.mid(3));
            EXPECT_EQ(grupate, masura.grupate);
        }
    }
    // 17 forms, each its own star, drawn in turn 30 times: every region is
    // grouped once, the page as one form's alone each time.
    std::vector<Obiect> forme;
    QByteArray resurse = "<< /XObject << ";
    int64_t una = 0;
    for (int f = 0; f < 17; ++f) {
        QByteArray s;
        for (int k = 0; k < 13; ++k) {
            const double a = 2 * std::numbers::pi * (6.0 * k / 13) + 0.1 * f;
            s += n(50 + 48 * std::cos(a)) + ' ' + n(50 + 48 * std::sin(a)) + (k ? " l " : " m ");
        }
        forme.push_back(forma(s + "h W n /S0 sh"));
        resurse += "/F" + QByteArray::number(f) + ' ' + QByteArray::number(5 + f) + " 0 R ";
        gradient("/F Do" + ostil_vector::TRIUNGHI, {forme.back()},
                 "<< /XObject << /F 5 0 R >> " + ostil_vector::GRADIENT.mid(3));
        una += masura.grupate;
    }
    QByteArray p;
    for (int t = 0; t < 30; ++t)
        for (int f = 0; f < 17; ++f)
            p += "q 0.2 0 0 0.2 " + n(10 * f) + ' ' + n(9 * t) + " cm /F" + QByteArray::number(f) +
                 " Do Q\n";
    const CitireForme r = gradient(p + ostil_vector::TRIUNGHI, forme,
                                   resurse + ">> " + ostil_vector::GRADIENT.mid(3));
    triunghi(r, "17 forms");
    EXPECT_EQ(r.sarite.valoare(UMBRIRE), 17 * 30);
    EXPECT_EQ(masura.grupate, una);

    // 10,000 small stars of five points, each its own clip, each filled once.
    QByteArray stele;
    for (int i = 0; i < 10'000; ++i) {
        const double cx = 5 + 2.9 * (i % 100), cy = 5 + 2.9 * (i / 100), r0 = 1.2 + 0.1 * (i % 3);
        stele += "q ";
        for (int k = 0; k < 5; ++k) {
            const double a = 2 * std::numbers::pi * (2.0 * k / 5) + 0.01 * (i % 7);
            stele +=
                n(cx + r0 * std::cos(a)) + ' ' + n(cy + r0 * std::sin(a)) + (k ? " l " : " m ");
        }
        stele += "h W n /S0 sh Q\n";
    }
    const CitireForme s = gradient(stele + ostil_vector::TRIUNGHI);
    triunghi(s, "10,000 stars");
    EXPECT_EQ(s.sarite.valoare(UMBRIRE), 10'000);
    EXPECT_EQ(s.forme.size(), 10'001);
}

// Concentric rings inside a clip, one of them exactly on the clip's own
// edge (the same way round or the other, a circle or a square, that clip
// set first or last): poppler's picture, and only the two rings that lie on
// each other are noded.
TEST_F(PdfRegiuni, InelulPeMargineaClipuluiSeNodeazaCuEaSingur) {
    const auto patrat = [](double r, bool invers) {
        const QByteArray a = n(150 - r), b = n(150 + r);
        return invers ? a + ' ' + a + " m " + a + ' ' + b + " l " + b + ' ' + b + " l " + b + ' ' +
                            a + " l h\n"
                      : a + ' ' + a + " m " + b + ' ' + a + " l " + b + ' ' + b + " l " + a + ' ' +
                            b + " l h\n";
    };
    for (const bool patrate : {false, true})
        for (const bool invers : {false, true})
            for (const bool intai : {false, true}) {
                const auto inel = [&](double r, bool i) {
                    return patrate ? patrat(r, i) : cerc(150, 150, r, i);
                };
                QByteArray inele;
                for (int i = 1; i <= 2000; ++i)
                    inele += inel(0.06 * i, invers && i == 2000);
                const QByteArray exterior = inel(120, false);
                const QByteArray p = intai ? "q " + exterior + "W n " + inele + "W* n /S0 sh Q"
                                           : "q " + inele + "W* n " + exterior + "W n /S0 sh Q";
                const std::string ce = std::string(patrate ? "squares" : "circles") +
                                       (invers ? ", the other way" : "") +
                                       (intai ? ", the clip first" : ", the rings first");
                const CitireForme r = gradient(p + ostil_vector::TRIUNGHI);
                triunghi(r, ce);
                EXPECT_EQ(r.sarite.valoare(UMBRIRE), 1) << ce;
                EXPECT_TRUE(ca_poppler(cale, false)) << ce;
            }
    // The overlay alone: the outer circle and the 2,000 rings of which the
    // last lies on it.
    std::vector<geometrie::Puncte> a{{}}, b;
    for (int k = 0; k < 64; ++k) {
        const double u = 2 * std::numbers::pi * k / 64;
        a[0].push_back({120 * std::cos(u), 120 * std::sin(u)});
    }
    for (int i = 1; i <= 2000; ++i) {
        geometrie::Puncte c;
        for (int k = 0; k < 64; ++k) {
            const double u = 2 * std::numbers::pi * k / 64;
            c.push_back({120.0 * i / 2000 * std::cos(u), 120.0 * i / 2000 * std::sin(u)});
        }
        b.push_back(c);
    }
    std::vector<const geometrie::Puncte*> toate = adrese(a);
    std::vector<uint8_t> set(1, 0);
    for (const geometrie::Puncte& c : b) {
        toate.push_back(&c);
        set.push_back(1);
    }
    const RegiuneInele ri = intersectie_inele(toate, set, {false, false}, 1, SIZE_MAX);
    EXPECT_EQ(ri.noduri, 128);
    EXPECT_TRUE(ri.ca_setul[1]);
}

// Rings of no area (along a line, back along themselves, three points on a
// line, across and upright) in a clip: they cover nothing, by either rule,
// beside a circle or alone, and make no shape; poppler paints alike.
TEST_F(PdfRegiuni, IneleleFaraArieNuAcoperaNimic) {
    QByteArray fara_arie;
    for (int i = 0; i < 100'000; ++i) {
        const double x = 100 + (i % 100) * 0.9, y = 100 + (i / 100) * 0.09;
        switch (i % 5) {
        case 0:
            fara_arie += n(x) + ' ' + n(y) + " m " + n(x + 5) + ' ' + n(y) + " l h\n";
            break;
        case 1:
            fara_arie += n(x) + ' ' + n(y) + " m " + n(x) + ' ' + n(y + 5) + " l h\n";
            break;
        case 2:
            fara_arie += n(x) + ' ' + n(y) + " m " + n(x + 3) + ' ' + n(y + 3) + " l h\n";
            break;
        case 3:
            fara_arie += n(x) + ' ' + n(y) + " m " + n(x + 2) + ' ' + n(y + 1) + " l " + n(x + 4) +
                         ' ' + n(y + 2) + " l h\n";
            break;
        default:
            fara_arie += n(x) + ' ' + n(y) + " m " + n(x + 4) + ' ' + n(y) + " l " + n(x + 1) +
                         ' ' + n(y) + " l h\n";
        }
    }
    const QByteArray c = cerc(150, 150, 60);
    for (const char* regula : {"W", "W*"}) {
        const struct {
            const char* ce;
            QByteArray continut;
            int forme;
        } cazuri[] = {
            {"after a circle clip", "q " + c + "W n " + fara_arie + regula + " n /S0 sh Q", 1},
            {"in the circle's path", "q " + c + fara_arie + regula + " n /S0 sh Q", 2},
            {"alone", "q " + fara_arie + regula + " n /S0 sh Q", 1},
        };
        for (const auto& k : cazuri) {
            const std::string ce = std::string(k.ce) + ' ' + regula;
            const CitireForme r = gradient(k.continut + ostil_vector::TRIUNGHI);
            triunghi(r, ce);
            EXPECT_EQ(r.forme.size(), k.forme) << ce;
            if (k.forme > 1) {
                EXPECT_TRUE(ca_poppler(cale, false)) << ce;
            }
        }
    }
}

// A fill by the nonzero rule covers what its rule covers, as poppler fills
// it: a pentagram keeps its middle, a ring inside one that goes the same
// way is no hole, squares that overlap are one, while the other way round a
// ring inside one is a hole and the even-odd operators keep their rule; a
// fill and stroke strokes the path as it runs.
TEST_F(PdfRegiuni, UmplereaNenulaAcoperaDupaRegulaEi) {
    const QByteArray pentagrama = "150 290 m 232 37 l 17 193 l 283 193 l 68 37 l h ";
    const QByteArray acelasi =
        "60 60 m 240 60 l 240 240 l 60 240 l h 100 100 m 200 100 l 200 200 l "
        "100 200 l h ";
    const QByteArray invers = "60 60 m 240 60 l 240 240 l 60 240 l h 100 100 m 100 200 l 200 200 l "
                              "200 100 l h ";
    const QByteArray suprapuse = "40 40 120 120 re 100 100 120 120 re 160 40 100 100 re ";
    QByteArray stea73;
    for (int k = 0; k < 7; ++k) {
        const double a = 2 * std::numbers::pi * (3.0 * k / 7) + 0.2;
        stea73 +=
            n(150 + 130 * std::cos(a)) + ' ' + n(150 + 130 * std::sin(a)) + (k ? " l " : " m ");
    }
    stea73 += "h ";
    QByteArray spirala;
    for (int i = 0; i < 400; ++i) {
        const double a = 6 * std::numbers::pi * i / 400, r = 30 + 0.25 * i;
        spirala += n(150 + r * std::cos(a)) + ' ' + n(150 + r * std::sin(a)) + (i ? " l " : " m ");
    }
    spirala += "h ";
    const struct {
        const char* ce;
        QByteArray cale;
    } cai[] = {
        {"pentagram", pentagrama},
        {"a ring inside one the same way", acelasi},
        {"a ring inside one the other way", invers},
        {"overlapping squares", suprapuse},
        {"star {7/3}", stea73},
        {"a spiral over itself", spirala},
        {"circles in circles", cerc(150, 150, 100) + cerc(150, 150, 60) + cerc(150, 150, 20, true)},
    };
    for (const auto& c : cai)
        for (const char* op : {"f", "F", "f*", "B", "b", "B*"}) {
            const std::string ce = std::string(c.ce) + ' ' + op;
            cale = scrie(ostil_vector::pagina_gradient("0 0.5 0 rg 0 0 1 RG 2 w " + c.cale + op +
                                                       ostil_vector::TRIUNGHI),
                         "f.pdf");
            const CitireForme r = _citeste_pdf(cale);
            triunghi(r, ce);
            EXPECT_TRUE(r.sarite.empty()) << ce;
            EXPECT_TRUE(ca_poppler(cale, true)) << ce;
        }
}

// Half a million subpaths in one path, past the shape limit: squares each
// across the next are refused before they are grouped, nested ones once
// they are, each within a bound on what the allocator holds; in a clip,
// past what one region may hold, they leave out the gradient by name and
// the page reads on.
TEST_F(PdfRegiuni, SubcaiMulteInainteDeRefuz) {
    constexpr int N = 500'000;
    QByteArray peste, cuib;
    for (int i = 0; i < N; ++i) {
        peste += n(10 + 0.0005 * i) + ' ' + n(10 + 0.00054 * i) + " 10 10 re\n";
        const double d = 140.0 * (i + 1) / N;
        cuib += QByteArray::number(150 - d, 'f', 6) + ' ' + QByteArray::number(150 - d, 'f', 6) +
                ' ' + QByteArray::number(2 * d, 'f', 6) + ' ' + QByteArray::number(2 * d, 'f', 6) +
                " re\n";
    }
    const struct {
        const char* ce;
        const QByteArray& cale;
        size_t mb;
    } cazuri[] = {{"each across the next", peste, 130}, {"nested", cuib, 200}};
    for (const auto& c : cazuri) {
        for (const char* op : {"f", "f*"}) {
            const std::string ce = std::string(c.ce) + ' ' + op;
            const QString f =
                scrie(ostil_vector::pagina_flate(c.cale + op + ostil_vector::TRIUNGHI), "m.pdf");
            QString mesaj;
            const size_t varf = varf_alocat::peste([&] {
                try {
                    _citeste_pdf(f);
                } catch (const model::EroareFisier& e) {
                    mesaj = e.mesaj();
                }
            });
            EXPECT_EQ(mesaj, "m.pdf is too large to import: more than 200000 shapes.") << ce;
            if (varf_alocat::masurabil) {
                EXPECT_LT(varf, c.mb << 20) << ce;
            }
        }
        const CitireForme r = gradient("q " + c.cale + "W n /S0 sh Q" + ostil_vector::TRIUNGHI);
        triunghi(r, c.ce);
        EXPECT_EQ(r.sarite.valoare(Decupaj::text_prea_scump()), 1) << c.ce;
    }
}
