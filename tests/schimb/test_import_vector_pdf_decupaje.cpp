// Clips whatever their edges meet: many edges through one point leave out
// only the gradient drawn in them, by name; a clip of many rings costs by
// its edges, and a form drawn again reuses its clip; each clip is filled
// by its own rule, as poppler paints it; and what a page's colours and
// masks leave out is counted, not guessed.

#include "comun/inele_incrucisate.h"
#include "comun/judecatori.h"
#include "geometrie/intalniri.h"
#include "schimb/import_vector.h"
#include "schimb/import_vector_decupaj.h"
#include "schimb/import_vector_decupaj_fete.h"
#include "vector_ajutor.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <numbers>

using namespace import_vector;
using namespace vector_ajutor;

namespace {

const QString UMBRIRE = QStringLiteral("shading fills (as one flat colour)");
const QString DOSAR = QStringLiteral(QUILVANE_DATE_SCHIMB "/../vector/");

QByteArray n(double v) {
    return QByteArray::number(v, 'f', 4);
}

// The circle the named pages clip with first, round (230, 230).
const QByteArray CERC = "290 230 m 290 263.1371 263.1371 290 230 290 c 196.8629 290 170 263.1371 "
                        "170 230 c 170 196.8629 196.8629 170 230 170 c 263.1371 170 290 196.8629 "
                        "290 230 c h";

// `k` squares sharing their lower-left corner (210, 210), each its own part
// or all one part that comes back to the corner after each.
QByteArray colt(int k, bool o_parte) {
    QByteArray c = o_parte ? "210 210 m " : "";
    for (int i = 1; i <= k; ++i) {
        const QByteArray s = n(80.0 * i / k), x = n(210 + 80.0 * i / k);
        c += o_parte ? x + " 210 l " + x + ' ' + x + " l 210 " + x + " l 210 210 l "
                     : "210 210 " + s + ' ' + s + " re ";
    }
    return c + (o_parte ? "h" : "");
}

// `k` thin wedges whose tips all meet at (230, 230).
QByteArray pene(int k) {
    QByteArray c;
    for (int i = 0; i < k; ++i) {
        const double a = 2 * std::numbers::pi * i / k, b = a + std::numbers::pi / k;
        c += "230 230 m " + n(230 + 70 * std::cos(a)) + ' ' + n(230 + 70 * std::sin(a)) + " l " +
             n(230 + 70 * std::cos(b)) + ' ' + n(230 + 70 * std::sin(b)) + " l h ";
    }
    return c;
}

// A square with a spike that runs out and back `k` times along one line.
QByteArray tepusa(int k) {
    return "200 200 m 260 200 l 260 260 l 200 260 l 200 230 l " +
           QByteArray("150 230 l 200 230 l ").repeated(k) + "h";
}

// `k` concentric circles round (210, 210), 0.08 apart, every one the same
// way round or each the other way to the one outside it.
QByteArray cercuri(int k, bool alternate) {
    QByteArray c;
    for (int i = 1; i <= k; ++i) {
        const double r = 80.0 * i / k, m = r * 0.5523;
        const bool intors = alternate && i % 2;
        const auto p = [&](double x, double y) { return n(210 + x) + ' ' + n(210 + y) + ' '; };
        if (!intors)
            c += p(r, 0) + "m " + p(r, m) + p(m, r) + p(0, r) + "c " + p(-m, r) + p(-r, m) +
                 p(-r, 0) + "c " + p(-r, -m) + p(-m, -r) + p(0, -r) + "c " + p(m, -r) + p(r, -m) +
                 p(r, 0) + "c h\n";
        else
            c += p(r, 0) + "m " + p(r, -m) + p(m, -r) + p(0, -r) + "c " + p(-m, -r) + p(-r, -m) +
                 p(-r, 0) + "c " + p(-r, m) + p(-m, r) + p(0, r) + "c " + p(m, r) + p(r, m) +
                 p(r, 0) + "c h\n";
    }
    return c;
}

// A spiral of `puncte` points and `spire` turns round (210, 210) whose
// wobble makes each turn cross the next about 2·`valuri` times.
QByteArray spirala(int puncte, int spire, int valuri) {
    QByteArray c;
    const double pas = 76.0 / spire;
    for (int i = 0; i < puncte; ++i) {
        const double t = static_cast<double>(i) / puncte;
        const double a = 2 * std::numbers::pi * spire * t;
        const double r = 2 + 76 * t + 0.6 * pas * std::sin(valuri * a);
        c += n(210 + r * std::cos(a)) + ' ' + n(210 + r * std::sin(a)) + (i ? " l " : " m ");
        if (i % 8 == 7) c += '\n';
    }
    return c + "h";
}

// The star {k/m} in the circle clip.
QByteArray stea(int k, int m) {
    std::vector<Punct2> p = inele_incrucisate::stea(k, m, 55);
    for (Punct2& q : p)
        q = {230 + q.x, 230 + q.y};
    return inele_incrucisate::cale_pdf(p);
}

// The pentagram through (150, 290): its middle is covered twice.
const QByteArray STEA5 = "150 290 m 232 37 l 17 193 l 283 193 l 68 37 l h";

using PdfClipuri = PaginiGradient;

// However its meetings are arranged, a clip whose edges meet past the limit
// leaves out the gradient in it alone, by name, and the page's triangle
// stays; below the limit the gradient is drawn as poppler paints it. Edges
// that all pass through one point meet past the limit in one step.
TEST_F(PdfClipuri, IntalnirilePrintrUnPunctLasaDoarUmbrirea) {
    for (const char* f : {"patrate_colt_1000_dupa_cerc.pdf", "patrate_colt_300_dupa_cerc.pdf"}) {
        const CitireForme r = _citeste_pdf(DOSAR + f);
        ASSERT_EQ(r.forme.size(), 2) << f;
        EXPECT_EQ(r.forme[0]->umplere, "#0000ff") << f;
        EXPECT_EQ(r.forme[0]->puncte.size(), 3) << f;
        EXPECT_EQ(r.sarite.valoare(Decupaj::text_prea_incrucisat()), 1) << f;
    }
    const struct {
        const char* ce;
        QByteArray mic, mare; // below the limit, past it
    } familii[] = {
        {"squares sharing a corner", colt(8, false), colt(1000, false)},
        {"squares sharing a corner, one part", colt(8, true), colt(3000, true)},
        {"wedges through one point", pene(12), pene(2000)},
        {"a spike out and back", tepusa(6), tepusa(400)},
    };
    for (const auto& f : familii)
        for (int ordine = 0; ordine < 3; ++ordine) {
            const auto pagina = [&](const QByteArray& d) -> QByteArray {
                if (ordine == 0) return "q " + CERC + " W n " + d + " W* n /S0 sh Q";
                if (ordine == 1) return "q " + d + " W* n " + CERC + " W n /S0 sh Q";
                return "q " + d + " W* n /S0 sh Q";
            };
            const std::string ce = std::string(f.ce) + ", order " + std::to_string(ordine);
            const CitireForme mare = gradient(pagina(f.mare) + ostil_vector::TRIUNGHI);
            triunghi(mare, ce);
            // Alone, an even-odd clip past the limit is filled as its path is.
            EXPECT_EQ(mare.forme.size() == 1, ordine < 2) << ce;
            EXPECT_EQ(mare.sarite.valoare(Decupaj::text_prea_incrucisat()), ordine < 2 ? 1 : 0)
                << ce;
            const CitireForme mic = gradient(pagina(f.mic) + ostil_vector::TRIUNGHI);
            triunghi(mic, ce);
            EXPECT_GT(mic.forme.size(), 1) << ce;
            EXPECT_EQ(mic.sarite.valoare(UMBRIRE), 1) << ce;
            EXPECT_TRUE(ca_poppler(cale, false)) << ce;
        }
}

// Rings that meet nothing are nested once, however many there are: 1,000
// and 2,000 concentric circles after a circle clip that cuts them (the two
// files, as cairo writes gradient-filled paths), all inside it, each the
// other way round, or squares; poppler judges every one.
TEST_F(PdfClipuri, ClipulMultorInelePePagina) {
    for (const char* f : {"cercuri_1000_dupa_cerc.pdf", "cercuri_2000_dupa_cerc.pdf"}) {
        const CitireForme r = _citeste_pdf(DOSAR + f);
        ASSERT_GE(r.forme.size(), 2) << f;
        EXPECT_EQ(r.forme[0]->umplere, "#0000ff") << f;
        EXPECT_EQ(r.sarite.valoare(UMBRIRE), 1) << f;
        EXPECT_TRUE(ca_poppler(DOSAR + f, false)) << f;
    }
    QByteArray patrate;
    for (int i = 1; i <= 3000; ++i)
        patrate += n(210 - 80.0 * i / 3000) + ' ' + n(210 - 80.0 * i / 3000) + ' ' +
                   n(160.0 * i / 3000) + ' ' + n(160.0 * i / 3000) + " re\n";
    const QByteArray mare = "20 20 280 280 re";
    const struct {
        const char* ce;
        QByteArray continut;
    } cazuri[] = {
        {"3,000 circles, a circle across",
         "q " + CERC + " W n " + cercuri(3000, false) + " W* n /S0 sh Q"},
        {"3,000 circles, each the other way",
         "q " + CERC + " W n " + cercuri(3000, true) + " W n /S0 sh Q"},
        {"3,000 circles inside a clip",
         "q " + mare + " W n " + cercuri(3000, false) + " W* n /S0 sh Q"},
        {"3,000 squares, a circle across", "q " + CERC + " W n " + patrate + " W* n /S0 sh Q"},
        {"3,000 circles, then a circle across",
         "q " + cercuri(3000, false) + " W* n " + CERC + " W n /S0 sh Q"},
    };
    for (const auto& c : cazuri) {
        const CitireForme r = gradient(c.continut + ostil_vector::TRIUNGHI);
        triunghi(r, c.ce);
        EXPECT_EQ(r.sarite.valoare(UMBRIRE), 1) << c.ce;
        EXPECT_TRUE(ca_poppler(cale, false)) << c.ce;
    }
}

// A form whose clip meets itself 19,899 times, under the limit, drawn
// again and again: its region is made once, and the page is charged for
// it once, so 200 uses read whole, every gradient drawn, as poppler does.
TEST_F(PdfClipuri, FormaRefolosesteClipul) {
    std::vector<Punct2> s = inele_incrucisate::stea(201, 100);
    for (Punct2& q : s)
        q = {150 + q.x, 150 + q.y};
    QByteArray poligon;
    for (int i = 0; i < 64; ++i) {
        const double a = 2 * std::numbers::pi * i / 64;
        poligon +=
            n(150 + 90 * std::cos(a)) + ' ' + n(150 + 90 * std::sin(a)) + (i ? " l " : " m ");
    }
    const QByteArray forma = "<< /Type /XObject /Subtype /Form /BBox [0 0 300 300] /Resources " +
                             ostil_vector::GRADIENT + " >>";
    const QByteArray resurse = "<< /XObject << /F 5 0 R >> " + ostil_vector::GRADIENT.mid(3);
    const QByteArray continut = inele_incrucisate::cale_pdf(s) + " W n " + poligon + "h W n /S0 sh";
    for (const int ori : {4, 200}) {
        const CitireForme r =
            gradient(QByteArray("q /F Do Q ").repeated(ori) + ostil_vector::TRIUNGHI,
                     {{forma, continut}}, resurse);
        triunghi(r, std::to_string(ori));
        EXPECT_EQ(r.sarite.valoare(UMBRIRE), ori);
        EXPECT_EQ((r.forme.size() - 1) % ori, 0) << ori;
        EXPECT_TRUE(ca_poppler(cale, false)) << ori;
    }
}

// Each clip is filled by its own rule, alone, inside a clip that holds it
// or across one, as poppler paints it: the nonzero pentagram keeps its
// middle, a ring inside one that goes the same way is no hole, a spiral
// that crosses itself is covered where its winding is not 0.
TEST_F(PdfClipuri, FiecareClipDupaRegulaLui) {
    const QByteArray acelasi =
        "60 60 m 240 60 l 240 240 l 60 240 l h 100 100 m 200 100 l 200 200 l "
        "100 200 l h";
    const QByteArray invers = "60 60 m 240 60 l 240 240 l 60 240 l h 100 100 m 100 200 l 200 200 l "
                              "200 100 l h";
    // Three rings the same way, the middle one crossing the outer.
    const QByteArray trei = acelasi + " 120 40 m 180 40 l 180 160 l 120 160 l h";
    // One ring that winds round its middle twice.
    const QByteArray bucla = "60 60 m 240 60 l 240 240 l 100 240 l 100 100 l 200 100 l 200 200 l "
                             "60 200 l h";
    const struct {
        const char* ce;
        QByteArray clip;
    } clipuri[] = {
        {"pentagram", STEA5},
        {"a ring inside one the same way", acelasi},
        {"a ring inside one the other way", invers},
        {"three rings, two crossing", trei},
        {"a ring round its middle twice", bucla},
        {"a spiral crossing itself", spirala(2000, 6, 10)},
    };
    for (const auto& c : clipuri)
        for (const char* regula : {"W", "W*"})
            for (int unde = 0; unde < 3; ++unde) {
                QByteArray p = "q ";
                if (unde == 1) p += "10 10 280 280 re W n ";
                if (unde == 2) p += "150 150 m 290 150 l 290 290 l 150 290 l h W n ";
                p += c.clip + ' ' + regula + " n /S0 sh Q";
                const std::string ce =
                    std::string(c.ce) + ' ' + regula + ' ' + std::to_string(unde);
                const CitireForme r = gradient(p + ostil_vector::TRIUNGHI);
                triunghi(r, ce);
                EXPECT_EQ(r.sarite.valoare(UMBRIRE), 1) << ce;
                EXPECT_TRUE(ca_poppler(cale, false)) << ce;
            }
}

// A refusal names the limit that was reached: a spiral of 100,000 points
// whose turns cross some 1,600 times is drawn, not refused, and so are its
// kin; a clip refused as meeting past the limit does meet past it. An
// even-odd star that meets past it inside the circle that holds it whole
// is its path's own fill.
TEST_F(PdfClipuri, RefuzulNumesteLimita) {
    // The stars' needles are thinner than poppler's pixels: their ink is
    // not judged.
    const struct {
        const char* ce;
        QByteArray clip;
        bool judecat;
    } cazuri[] = {
        {"100,000 points, 20 turns", spirala(100000, 20, 40), true},
        {"100,000 points, 40 turns", spirala(100000, 40, 20), true},
        {"30,000 points, 10 turns", spirala(30000, 10, 90), true},
        {"star {201/100}", stea(201, 100), false},
        {"star {301/150}", stea(301, 150), false},
    };
    for (const auto& c : cazuri)
        for (const char* regula : {"W", "W*"}) {
            const std::string ce = std::string(c.ce) + ' ' + regula;
            const CitireForme r = gradient("q " + CERC + " W n " + c.clip + ' ' + regula +
                                           " n /S0 sh Q" + ostil_vector::TRIUNGHI);
            triunghi(r, ce);
            // Count the meetings of the clip's own points, as drawn.
            geometrie::Puncte p;
            const QList<QByteArray> t = c.clip.simplified().split(' ');
            for (qsizetype i = 0; i + 2 < t.size(); i += 3)
                p.push_back({t[i].toDouble(), t[i + 1].toDouble()});
            const size_t k = geometrie::intalniri({p}, SIZE_MAX).total();
            const bool peste = k > Decupaj::MAX_INTALNIRI && regula == std::string("W");
            EXPECT_EQ(r.sarite.valoare(Decupaj::text_prea_incrucisat()), peste ? 1 : 0)
                << ce << ": " << k;
            EXPECT_EQ(r.sarite.valoare(UMBRIRE), peste ? 0 : 1) << ce << ": " << k;
            if (!peste && c.judecat) {
                EXPECT_TRUE(ca_poppler(cale, false)) << ce;
            }
        }
}

} // namespace

namespace {

// The winding of a ring round p by the angle it sweeps, a judge apart from
// the crossings the reader counts.
long infasurare(const geometrie::Puncte& r, Punct2 p) {
    double unghi = 0;
    for (size_t i = 0; i < r.size(); ++i) {
        const Punct2 a = r[i], b = r[(i + 1) % r.size()];
        unghi += std::atan2((a.x - p.x) * (b.y - p.y) - (a.y - p.y) * (b.x - p.x),
                            (a.x - p.x) * (b.x - p.x) + (a.y - p.y) * (b.y - p.y));
    }
    return std::lround(unghi / (2 * std::numbers::pi));
}

} // namespace

// Whether q lies inside an odd number of the rings.
bool in_impar(const std::vector<const geometrie::Puncte*>& inele, Punct2 q) {
    bool in = false;
    for (const geometrie::Puncte* r : inele)
        in ^= geometrie::in_poligon(q.x, q.y, *r);
    return in;
}

// The rings a region is made of: the given ones that edge it, then the pieces.
std::vector<const geometrie::Puncte*> inelele(const RegiuneInele& ri,
                                              const std::vector<const geometrie::Puncte*>& date) {
    std::vector<const geometrie::Puncte*> r;
    for (const size_t i : ri.margini)
        r.push_back(date[i]);
    for (const geometrie::Puncte& p : ri.piese)
        r.push_back(&p);
    return r;
}

// A random table of ring sets on a grid (crossing, touching, running along
// one another, nested, doubled, of no area) against the winding number at
// points off the grid: the region's rings, filled even-odd, cover exactly
// where the rule says, by either rule, and no two of them cross. Two sets
// at once cover where both do.
TEST(RegiuneInele, AcoperaCaInfasurarea) {
    uint64_t z = 12345;
    const auto aleator = [&](int n) {
        z = z * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<int>((z >> 33) % static_cast<uint64_t>(n));
    };
    const auto inele_la_intamplare = [&](int caz) {
        std::vector<geometrie::Puncte> inele;
        const int k = 1 + aleator(caz % 3 == 1 ? 8 : 4);
        for (int i = 0; i < k; ++i) {
            geometrie::Puncte r;
            const int v = 3 + aleator(caz % 2 ? 8 : 4);
            // Every fourth case: nested squares apart, some the other way round.
            if (caz % 4 == 0) {
                const double d = 2.0 * i + 1;
                r = {{d, d}, {20 - d, d}, {20 - d, 20 - d}, {d, 20 - d}};
                if (aleator(2)) std::reverse(r.begin(), r.end());
            } else if (aleator(6) == 0) {
                // A ring of no area, along one line.
                const double x = aleator(11), y = aleator(11);
                r = {{x, y}, {x + 3, y + aleator(2)}, {x + 6, y + 2 * aleator(2)}};
                if (r[1].y != y) r[2].y = y + 2;
            } else
                for (int j = 0; j < v; ++j)
                    r.push_back(
                        {static_cast<double>(aleator(11)), static_cast<double>(aleator(11))});
            inele.push_back(r);
        }
        return inele;
    };
    const auto winding = [](const std::vector<geometrie::Puncte>& inele, Punct2 q) {
        long w = 0;
        for (const geometrie::Puncte& r : inele)
            w += infasurare(r, q);
        return w;
    };
    const auto verifica = [&](const RegiuneInele& ri,
                              const std::vector<const geometrie::Puncte*>& date, auto&& acoperit,
                              const std::string& ce) {
        ASSERT_TRUE(ri.complet) << ce;
        const std::vector<const geometrie::Puncte*> r = inelele(ri, date);
        int gresite = 0;
        for (double x = -0.5; x < 21; x += 0.5)
            for (double y = -0.5; y < 21; y += 0.5) {
                const Punct2 q{x + 0.123, y + 0.0789};
                gresite += acoperit(q) != in_impar(r, q);
            }
        EXPECT_EQ(gresite, 0) << ce;
        EXPECT_EQ(geometrie::intalniri(r, SIZE_MAX).incrucisari, 0u) << ce;
    };
    size_t prin_geos = 0;
    for (int caz = 0; caz < 600; ++caz) {
        std::vector<geometrie::Puncte> inele = inele_la_intamplare(caz);
        // Every third case off the grid: crossings rounded.
        if (caz % 3 == 2)
            for (geometrie::Puncte& r : inele)
                for (Punct2& q : r)
                    q = {q.x * 1.0000001 + 1e-7 * q.y, q.y * 0.9999999 + 3e-8 * q.x};
        std::vector<const geometrie::Puncte*> date;
        for (const geometrie::Puncte& r : inele)
            date.push_back(&r);
        const size_t m = geometrie::intalniri(inele, SIZE_MAX).total();
        for (const int fel : {0, 1, 2}) {
            const bool nenul = fel != 0, geos = fel == 2;
            // GEOS's own noding is judged on the grid, where its crossings
            // are exact.
            if (geos && caz % 3 == 2) continue;
            const RegiuneInele ri = regiune_inele(inele, SIZE_MAX, nenul, geos);
            prin_geos += ri.prin_geos;
            const std::string ce = "case " + std::to_string(caz) +
                                   (nenul ? " nonzero" : " even-odd") + (geos ? " by GEOS" : "") +
                                   ", meetings " + std::to_string(m);
            verifica(
                ri, date,
                [&](Punct2 q) {
                    const long w = winding(inele, q);
                    return nenul ? w != 0 : (w & 1) != 0;
                },
                ce);
        }
        // The same rings beside another set, each by its own rule.
        const std::vector<geometrie::Puncte> alte = inele_la_intamplare(caz + 1);
        std::vector<const geometrie::Puncte*> ambele = date;
        std::vector<uint8_t> set(date.size(), 0);
        for (const geometrie::Puncte& r : alte) {
            ambele.push_back(&r);
            set.push_back(1);
        }
        const bool n0 = caz % 2, n1 = caz % 3 == 0;
        const RegiuneInele ri = intersectie_inele(ambele, set, {n0, n1}, 1, SIZE_MAX);
        const auto acopera = [](bool nenul, long w) { return nenul ? w != 0 : (w & 1) != 0; };
        verifica(
            ri, ambele,
            [&](Punct2 q) {
                return acopera(n0, winding(inele, q)) && acopera(n1, winding(alte, q));
            },
            "case " + std::to_string(caz) + ", two sets");
        prin_geos += ri.prin_geos;
    }
    // Cut pieces that disagree, left to GEOS: rare, and counted.
    RecordProperty("prin_geos", static_cast<int>(prin_geos));
    EXPECT_EQ(prin_geos, 0u);
}
