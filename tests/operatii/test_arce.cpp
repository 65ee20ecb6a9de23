// Shaping judged by an outside reference: the sources' exact rings flattened
// a hundred times finer than the engine does, through GEOS, give the exact
// result. On every source circle the records carry as much arc as the exact
// result runs along it, no straight side of a record is a chord of one, every
// record is sound, and the outlines lie within 0.01 mm of the exact ones.

#include "judecator.h"

#include "operatii/operatii_intern.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <random>
#include <sstream>

using namespace ajutor;
using namespace judecator;
using geometrie::Puncte;
using geometrie::Varfuri;
using operatii::Cerc;
using operatii::Cercuri;

namespace {

// The reference's chords stand off their arcs by at most this.
constexpr double FIN = 1e-4;
// How far the outlines may lie from the exact result.
constexpr double ABATERE = 0.01;

// A vertex list flattened with chords of sagitta FIN; closed lists do not
// repeat their first point.
Puncte fin(const Varfuri& v, bool inchis) {
    Puncte out;
    if (v.empty()) return out;
    out.push_back({v[0].x, v[0].y});
    const size_t n = v.size(), k = inchis ? n : n - 1;
    for (size_t i = 0; i < k; ++i) {
        const Punct3& a = v[i];
        const Punct3& b = v[(i + 1) % n];
        const Punct2 pa{a.x, a.y}, pb{b.x, b.y};
        if (std::abs(a.b) < 1e-12 || std::hypot(b.x - a.x, b.y - a.y) < 1e-12) {
            out.push_back(pb);
            continue;
        }
        const geometrie::ArcBulge arc = geometrie::_bulge_arc(pa, pb, a.b);
        const double teta = 4 * std::atan(a.b);
        const double pas = 2 * std::acos(std::max(-1.0, 1 - FIN / arc.r));
        const int m = std::max(2, int(std::ceil(std::abs(teta) / pas)));
        const double a0 = std::atan2(a.y - arc.cy, a.x - arc.cx);
        for (int j = 1; j < m; ++j) {
            const double t = a0 + teta * j / m;
            out.push_back({arc.cx + arc.r * std::cos(t), arc.cy + arc.r * std::sin(t)});
        }
        out.push_back(pb);
    }
    if (inchis && out.size() > 1 &&
        std::hypot(out.back().x - out[0].x, out.back().y - out[0].y) < 1e-9)
        out.pop_back();
    return out;
}

// The area of a closed shape as the engine makes it, from the finer chords.
geos::Geometrie arie_fina(const model::Forma& f, const calcul::Calcul& calc) {
    std::vector<geos::Geometrie> p;
    for (const Punct2& d : geometrie::instante(operatii::intern::valori(calc, f.nume))) {
        const operatii::Inele inele = operatii::inele_exacte(f, calc, d).value();
        for (const operatii::Inel& inel : inele) {
            const Puncte r = fin(inel.varfuri, true);
            if (r.size() < 3) continue;
            geos::Geometrie g = geos::poligon(r);
            if (!geos::e_valid(g.get())) g = geos::tampon(g.get(), 0);
            p.push_back(std::move(g));
        }
    }
    if (f.tip == "polilinie" && !f.inele.isEmpty()) {
        geos::Geometrie u = std::move(p[0]);
        for (size_t i = 1; i < p.size(); ++i)
            u = geos::diferenta_simetrica(u.get(), p[i].get());
        return u;
    }
    return uniune(p);
}

// Every ring of the polygons of g, without the closing repeat.
std::vector<Puncte> inele_arie(const GEOSGeometry* g) {
    std::vector<Puncte> out;
    const auto pune = [&](const GEOSGeometry* inel) {
        Puncte p = geos::puncte(inel);
        if (!p.empty()) p.pop_back();
        if (p.size() >= 3) out.push_back(std::move(p));
    };
    for (int i = 0; i < geos::numar_membri(g); ++i) {
        const GEOSGeometry* m = geos::membru(g, i);
        if (geos::tip(m) != GEOS_POLYGON || geos::e_gol(m)) continue;
        pune(geos::exterior(m));
        for (int k = 0; k < geos::numar_gauri(m); ++k)
            pune(geos::gaura(m, k));
    }
    return out;
}

double departe(Punct2 p, const Cerc& c) {
    return std::abs(std::hypot(p.x - c.cx, p.y - c.cy) - c.r);
}

// One flattening chord of the engine on c.
double coarda(const Cerc& c) {
    return 2 * c.r * std::sin(operatii::_pas(c.r) / 2);
}

// Length of the exact rings along c, the number of runs along it, the
// length of those runs that also lies within TOL_CERC of another circle,
// where the first circle listed takes the chords, and the length of the
// rings off c but within TOL_CERC of it, which a run on c may take.
struct PeCerc {
    double lungime = 0;
    int curse = 0;
    double ambiguu = 0;
    double aproape = 0;
};

PeCerc exact_pe(const std::vector<Puncte>& inele, const Cerc& c, const Cercuri& altele) {
    PeCerc r;
    const auto si_pe_altul = [&](Punct2 p) {
        for (const Cerc& o : altele)
            if (!(o == c) && departe(p, o) < operatii::TOL_CERC) return true;
        return false;
    };
    for (const Puncte& p : inele) {
        const size_t n = p.size();
        std::vector<char> pe(n);
        // Ends and middle on c: a side whose two ends cross c is not on it.
        for (size_t i = 0; i < n; ++i) {
            const Punct2 a = p[i], b = p[(i + 1) % n];
            pe[i] = departe(a, c) < 3 * FIN && departe(b, c) < 3 * FIN &&
                    departe({(a.x + b.x) / 2, (a.y + b.y) / 2}, c) < 3 * FIN;
        }
        for (size_t i = 0; i < n; ++i) {
            const Punct2 a = p[i], b = p[(i + 1) % n];
            const double l = std::hypot(b.x - a.x, b.y - a.y);
            if (!pe[i] && departe(a, c) < operatii::TOL_CERC && departe(b, c) < operatii::TOL_CERC)
                r.aproape += l;
            if (pe[i]) {
                r.lungime += l;
                r.curse += !pe[(i + n - 1) % n];
                if (si_pe_altul(a) || si_pe_altul(b)) r.ambiguu += l;
            }
        }
        if (n && std::all_of(pe.begin(), pe.end(), [](char x) { return x; })) r.curse = 1;
    }
    return r;
}

// How far the bulge arc a-b strays from c: its start and samples.
double abatere_arc(const Punct3& a, const Punct3& b, const Cerc& c) {
    double d = departe({a.x, a.y}, c);
    for (const Punct2& q : geometrie::bulge_puncte({a.x, a.y}, {b.x, b.y}, a.b))
        d = std::max(d, departe(q, c));
    return d;
}

// The bulge arc a-b lies on c: within TOL_CERC, where a run of chords on c
// may end, and the texts' rounding.
bool arc_pe(const Punct3& a, const Punct3& b, const Cerc& c) {
    return abatere_arc(a, b, c) <
           operatii::TOL_CERC + 2e-4 + 1e-4 * std::hypot(b.x - a.x, b.y - a.y);
}

// Distinct circles: those within 1e-6 in centre and radius are one.
Cercuri distincte(const Cercuri& c) {
    Cercuri out;
    for (const Cerc& x : c) {
        if (x.r < 1e-3) continue;
        if (std::none_of(out.begin(), out.end(), [&](const Cerc& y) {
                return std::abs(x.cx - y.cx) < 1e-6 && std::abs(x.cy - y.cy) < 1e-6 &&
                       std::abs(x.r - y.r) < 1e-6;
            }))
            out.push_back(x);
    }
    return out;
}

// What is wrong with the records of one operation against its exact result
// (one area, or one per changed shape); empty when nothing.
// Every segment of every ring of the records, from its vertex to the next.
template <typename F>
void laturi(const std::vector<std::vector<operatii::Inel>>& inregistrari, F&& f) {
    for (const auto& inele : inregistrari)
        for (const operatii::Inel& inel : inele)
            for (size_t i = 0; i < inel.varfuri.size(); ++i)
                f(inel.varfuri[i], inel.varfuri[(i + 1) % inel.varfuri.size()]);
}

// What is wrong: with the records' soundness, cover and outline, and apart
// with their arcs.
struct Greseli {
    std::string forma, arce;
};

Greseli judeca_arce(const QList<model::FormaPtr>& noi, const std::vector<geos::Geometrie>& bucati,
                    const Cercuri& cercuri) {
    std::ostringstream gres, gres_arce;
    const geos::Geometrie exact = uniune(bucati);
    std::vector<Puncte> inele_exacte;
    for (const auto& b : bucati)
        for (Puncte& p : inele_arie(b.get()))
            inele_exacte.push_back(std::move(p));

    std::vector<std::vector<operatii::Inel>> inregistrari;
    for (const auto& f : noi)
        inregistrari.push_back(citeste(*f).inele);

    // Arcs carried on every source circle: each arc counts for the circle it
    // follows best, where circles lie within TOL_CERC of each other.
    const Cercuri toate = distincte(cercuri);
    std::vector<double> purtate(toate.size(), 0);
    laturi(inregistrari, [&](const Punct3& a, const Punct3& b) {
        if (std::abs(a.b) < 1e-12) return;
        std::size_t cel_mai = toate.size();
        double abatere = std::numeric_limits<double>::infinity();
        for (std::size_t k = 0; k < toate.size(); ++k)
            if (const double d = abatere_arc(a, b, toate[k]); d < abatere) {
                abatere = d;
                cel_mai = k;
            }
        if (cel_mai < toate.size() && arc_pe(a, b, toate[cel_mai]))
            purtate[cel_mai] += operatii::_segment_lungime(a, b).first;
    });
    // Where two circles come within TOL_CERC of each other the first takes
    // the chords, and the outline may follow it that far off the other.
    double ambiguu = 0;
    for (std::size_t k = 0; k < toate.size(); ++k) {
        const Cerc& c = toate[k];
        const PeCerc e = exact_pe(inele_exacte, c, toate);
        ambiguu += e.ambiguu;
        const double purtat = purtate[k];
        // Each end of a run may stop a chord short of the crossing.
        const double tol = (2.0 * e.curse + 1) * coarda(c) + e.ambiguu + e.aproape;
        if (std::abs(purtat - e.lungime) > tol)
            gres_arce << "circle (" << c.cx << ", " << c.cy << ") r " << c.r << ": arcs " << purtat
                      << " mm where the exact result runs " << e.lungime << " mm in " << e.curse
                      << " runs\n";
    }

    // The cover: where a run takes another circle's chords its arc may stand
    // TOL_CERC off them, and an arc whose end does so leans by a share of
    // that along its length.
    double lungime = 0;
    for (const Puncte& p : inele_exacte)
        lungime += geos::lungime(linie_inchisa(p).get());
    const double marja =
        ambiguu > 0 ? ambiguu * operatii::TOL_CERC + lungime * operatii::TOL_CORDA : 0;
    if (const std::string j = judeca(noi, exact.get(), marja); !j.empty()) gres << j << "\n";

    // No straight side is a chord of a circle the exact result runs along.
    std::vector<geos::Geometrie> linii;
    for (const Puncte& p : inele_exacte)
        linii.push_back(linie_inchisa(p));
    const geos::Geometrie margine = geos::multilinie(std::move(linii));
    const geos::Pregatita pm = geos::pregateste(margine.get());
    const auto pe_margine = [&](Punct2 p) {
        return geos::distanta(pm.get(), geos::punct(p.x, p.y).get()) < 1e-3;
    };
    const auto proiectat = [](Punct2 p, const Cerc& c) {
        const double d = std::hypot(p.x - c.cx, p.y - c.cy);
        return Punct2{c.cx + (p.x - c.cx) * c.r / d, c.cy + (p.y - c.cy) * c.r / d};
    };
    const auto ambiguu_la = [&](Punct2 p, const Cerc& c) {
        for (const Cerc& o : toate)
            if (!(o == c) && departe(p, o) < operatii::TOL_CERC) return true;
        return false;
    };
    for (size_t k = 0; k < toate.size(); ++k) {
        const Cerc& c = toate[k];
        int coarde = 0;
        Punct2 prima{};
        laturi(inregistrari, [&](const Punct3& a, const Punct3& b) {
            const Punct2 pa{a.x, a.y}, pb{b.x, b.y}, m{(a.x + b.x) / 2, (a.y + b.y) / 2};
            const double l = std::hypot(b.x - a.x, b.y - a.y);
            if (std::abs(a.b) >= 1e-12 || l <= operatii::TOL_CORDA) return;
            // A chord of c: its ends on c's own chords (give or take the
            // texts' rounding), no longer than the rebuilding takes for one,
            // bowing inside c where a side tangent to it does not.
            const auto pe_coarde = [&](Punct2 q) {
                const double d = std::hypot(q.x - c.cx, q.y - c.cy) - c.r;
                return d < 1e-4 && d > -operatii::TOL_CORDA - 1e-4;
            };
            const bool coarda_lui = pe_coarde(pa) && pe_coarde(pb) &&
                                    l <= 2.5 * c.r * std::sin(operatii::_pas(c.r) / 2) + 1e-6 &&
                                    std::hypot(m.x - c.cx, m.y - c.cy) - c.r < -l * l / (16 * c.r);
            if (coarda_lui && !ambiguu_la(pa, c) && !ambiguu_la(pb, c) &&
                pe_margine(proiectat(m, c)) && pe_margine(proiectat(pa, c)) &&
                pe_margine(proiectat(pb, c)))
                if (coarde++ == 0) prima = pa;
        });
        if (coarde)
            gres_arce << coarde << " chords of circle (" << c.cx << ", " << c.cy << ") r " << c.r
                      << ", the first from (" << prima.x << ", " << prima.y << ")\n";
    }

    // The outlines within ABATERE of the exact result, both ways, save on
    // parts thinner than twice the tolerance: where two rims nearly touch,
    // the flattening decides where a sliver ends.
    const geos::Geometrie gros =
        geos::tampon(geos::tampon(exact.get(), -ABATERE, 4).get(), ABATERE, 4);
    const geos::Geometrie gros_margine = geos::frontiera(gros.get());
    const bool are_gros = !geos::e_gol(gros_margine.get());
    const geos::Pregatita pg = are_gros ? geos::pregateste(gros_margine.get()) : nullptr;
    const auto subtire = [&](Punct2 q) {
        return !are_gros || geos::distanta(pg.get(), geos::punct(q.x, q.y).get()) > 2 * ABATERE;
    };
    std::vector<geos::Geometrie> ale_lor;
    double mai_departe = 0;
    for (const auto& inele : inregistrari)
        for (const operatii::Inel& inel : inele) {
            const Puncte p = fin(inel.varfuri, true);
            for (const Punct2& q : p)
                if (!subtire(q))
                    mai_departe = std::max(mai_departe,
                                           geos::distanta(pm.get(), geos::punct(q.x, q.y).get()));
            if (p.size() >= 2) ale_lor.push_back(linie_inchisa(p));
        }
    if (!ale_lor.empty()) {
        const geos::Geometrie lor = geos::multilinie(std::move(ale_lor));
        const geos::Pregatita pl = geos::pregateste(lor.get());
        for (const Puncte& p : inele_exacte)
            for (const Punct2& q : p)
                if (!subtire(q))
                    mai_departe = std::max(mai_departe,
                                           geos::distanta(pl.get(), geos::punct(q.x, q.y).get()));
    } else if (are_gros) {
        // Nothing made of what is no wider than the tolerance is right.
        mai_departe = 1e9;
    }
    if (mai_departe > (ambiguu > 0 ? ABATERE + operatii::TOL_CERC : ABATERE))
        gres << "outline " << mai_departe << " mm off the exact result\n";
    return {gres.str(), gres_arce.str()};
}

// ---- the cases ----

QString t(double v) {
    return QString::number(v, 'g', 17);
}

model::FormaPtr elipsa(const QString& nume, double cx, double cy, double rx, double ry) {
    return forma(nume, "cerc",
                 {{"cx", t(cx)}, {"cy", t(cy)}, {"r", t(rx)}, {"rx", t(rx)}, {"ry", t(ry)}});
}

// A star-shaped polyline about c, some of its sides bulged.
model::FormaPtr polilinie_bombata(const QString& nume, Punct2 c, std::mt19937& rng) {
    std::uniform_real_distribution<double> u(0, 1);
    const int n = 4 + int(u(rng) * 4);
    std::vector<double> unghiuri;
    for (int i = 0; i < n; ++i)
        unghiuri.push_back((i + 0.2 + 0.6 * u(rng)) * 2 * PI / n);
    std::vector<Punct3> v;
    for (double a : unghiuri) {
        const double r = 8 + 12 * u(rng);
        v.push_back(
            {c.x + r * std::cos(a), c.y + r * std::sin(a), u(rng) < 0.5 ? 0 : u(rng) - 0.5});
    }
    return polilinie(nume, v, true);
}

struct Caz {
    std::string nume;
    std::vector<model::FormaPtr> forme; // drawn, and selected, in this order
};

Caz caz_aleator(int k, std::mt19937& rng) {
    std::uniform_real_distribution<double> u(0, 1);
    const auto in = [&](double a, double b) { return a + (b - a) * u(rng); };
    const double d = k % 4 == 3 ? 1e6 : 0; // some far from the origin
    const auto forma_la = [&](int i, Punct2 c) -> model::FormaPtr {
        const QString nume = QString("S%1").arg(i);
        switch (int(u(rng) * 4)) {
        case 0:
            return cerc(nume, c.x, c.y, in(3, 30));
        case 1:
            return elipsa(nume, c.x, c.y, in(4, 25), in(4, 25));
        case 2: {
            const double w = in(6, 50), h = in(6, 50);
            return dreptunghi(nume, c.x - w / 2, c.y - h / 2, w, h, in(0.5, std::min(w, h) / 2));
        }
        default:
            return polilinie_bombata(nume, c, rng);
        }
    };
    Caz caz{"case " + std::to_string(k), {}};
    const Punct2 c0{d + in(-5, 5), d + in(-5, 5)};
    if (k % 3 == 1) {
        // Circles that touch, inside or outside, and one more shape over both.
        const double r1 = in(5, 30), r2 = in(1, r1 * 0.9), a = in(0, 2 * PI);
        const double dist = u(rng) < 0.5 ? r1 - r2 : r1 + r2;
        caz.forme.push_back(cerc("S0", c0.x, c0.y, r1));
        caz.forme.push_back(cerc("S1", c0.x + dist * std::cos(a), c0.y + dist * std::sin(a), r2));
        if (u(rng) < 0.5)
            caz.forme.push_back(forma_la(2, {c0.x + in(-20, 20), c0.y + in(-20, 20)}));
        caz.nume += ", touching circles";
    } else {
        const int n = u(rng) < 0.7 ? 2 : 3;
        for (int i = 0; i < n; ++i)
            caz.forme.push_back(forma_la(i, {c0.x + in(-20, 20), c0.y + in(-20, 20)}));
    }
    for (const auto& f : caz.forme) {
        caz.nume += ' ';
        caz.nume += f->campuri.contine("rx") ? "ellipse" : f->tip.toStdString();
    }
    if (d > 0) caz.nume += ", at 1e6 mm";
    return caz;
}

const QStringList OPERATII{"weld", "trim", "intersect", "simplify", "fata", "spate", "margine"};

// The offset contour's circles: the sources' grown and shrunk by the
// distance, and with rounded joins one about every vertex.
Cercuri cercuri_contur(const QList<model::FormaPtr>& sel, const calcul::Calcul& calc, double a) {
    Cercuri out;
    for (const auto& f : sel)
        for (const Cerc& c : operatii::cercuri(*f, calc)) {
            out.push_back({c.cx, c.cy, c.r + a});
            out.push_back({c.cx, c.cy, std::max(c.r - a, 0.0)});
        }
    for (const auto& f : sel) {
        const operatii::Inele inele = operatii::inele_exacte(*f, calc).value();
        for (const operatii::Inel& inel : inele)
            for (const Punct3& p : inel.varfuri)
                out.push_back({p.x, p.y, a});
    }
    return out;
}

struct Numaratoare {
    int cazuri = 0, fara_arce = 0;
};

// Every record sound, on the exact outline and with its arcs.
void noteaza(const Greseli& g, Numaratoare& n) {
    ++n.cazuri;
    n.fara_arce += !g.arce.empty();
    EXPECT_TRUE(g.forma.empty()) << g.forma;
    EXPECT_TRUE(g.arce.empty()) << g.arce;
}

// Runs every operation and the offset contour on one drawing; the faults go
// to the test's report.
void incearca(const Caz& caz, Numaratoare& n, std::mt19937& rng) {
    Desen d;
    const QList<model::FormaPtr> sel = d.adauga(caz.forme);
    const calcul::Calcul& calc = d.calc();
    std::vector<geos::Geometrie> arii;
    for (const auto& f : sel)
        arii.push_back(arie_fina(*f, calc));
    const Cercuri cercuri = operatii::cercuri(sel, calc);
    for (const QString& op : OPERATII) {
        SCOPED_TRACE(caz.nume + ", " + op.toStdString());
        const auto noi = operatii::booleana(op, sel, calc).noi;
        const Greseli g = judeca_arce(noi, rezultate(op, arii), cercuri);
        noteaza(g, n);
    }
    std::uniform_real_distribution<double> u(0, 1);
    const double dist = 0.3 + 2.7 * u(rng);
    const bool exterior = u(rng) < 0.6;
    SCOPED_TRACE(caz.nume + ", contour " + std::to_string(exterior ? dist : -dist));
    const auto noi = operatii::contur_grup(sel, calc, dist, 1, exterior);
    const geos::Geometrie u_fin = uniune(arii);
    std::vector<geos::Geometrie> exact;
    exact.push_back(geos::tampon(u_fin.get(), exterior ? dist : -dist, 64));
    const Greseli g = judeca_arce(noi, exact, cercuri_contur(sel, calc, dist));
    noteaza(g, n);
}

TEST(ArceleSurselor, TabelAleator) {
    using operatii::intern::Ocolire;
    const auto drumuri = [] {
        std::vector<std::size_t> d;
        for (int o = 0; o < int(Ocolire::numar); ++o)
            d.push_back(operatii::intern::ocoliri_facute(Ocolire(o)));
        return d;
    };
    Numaratoare n;
    const std::vector<std::size_t> inainte = drumuri();
    for (int k = 0; k < 150; ++k) {
        std::mt19937 rng(129000 + k);
        const Caz caz = caz_aleator(k, rng);
        incearca(caz, n, rng);
    }
    std::vector<std::size_t> d = drumuri();
    for (std::size_t o = 0; o < d.size(); ++o)
        d[o] -= inainte[o];
    const auto cate = [&](Ocolire o) { return d[static_cast<std::size_t>(o)]; };
    std::cout << n.cazuri << " cases, " << n.fara_arce
              << " short of arcs; records: " << cate(Ocolire::prima) << " first answers, "
              << cate(Ocolire::prima_departe) << " kept though they stray, "
              << cate(Ocolire::gauri_in) << " with round holes drawn inside, "
              << cate(Ocolire::atinse) << " apart where rings touch, " << cate(Ocolire::in_doua)
              << " long arcs in two, " << cate(Ocolire::prudente) << " by the careful rules, "
              << cate(Ocolire::pastrate) << " apart near a fault, " << cate(Ocolire::drepte)
              << " straight near one, " << cate(Ocolire::impreuna) << " groups snapped together, "
              << cate(Ocolire::despartite) << " groups apart, "
              << cate(Ocolire::brute) + cate(Ocolire::pe_grila) << " from the area's own vertices, "
              << cate(Ocolire::subtiri) << " thinner than the texts' grid, "
              << cate(Ocolire::nesanatoase) << " unsound\n";
    // The first answer is the rule, the area's own vertices the last resort,
    // and nothing goes out unsound.
    std::size_t toate = 0;
    for (std::size_t x : d)
        toate += x;
    EXPECT_GT(cate(Ocolire::prima) * 10, toate * 8);
    EXPECT_LT((cate(Ocolire::brute) + cate(Ocolire::pe_grila)) * 1000, std::size_t(n.cazuri));
    EXPECT_EQ(cate(Ocolire::subtiri) + cate(Ocolire::nesanatoase), 0u);
}

} // namespace

namespace {

// The cases users met, each with what its records must carry.
TEST(ArceleSurselor, CazurileIntalnite) {
    struct Intalnit {
        const char* nume;
        QString op;
        std::vector<model::FormaPtr> forme;
        int bulge = -1; // arc vertices of the one record; -1: any
    };
    const std::vector<Intalnit> cazuri{
        {"lens",
         "intersect",
         {cerc("A", -28.780158, 5.710590, 23.311659), cerc("B", 2.428261, 12.677416, 13.608289)},
         2},
        {"rounded rectangle less a circle",
         "fata",
         {cerc("A", 10.984787, 6.531671, 32),
          dreptunghi("B", -5, -8.577909, 27.357421, 53, 7.483551)}},
        {"disc less a disc touching it inside",
         "spate",
         {cerc("A", 0, 0, 9.495922), cerc("B", 5.658075, 0, 3.837847)}},
        {"circle less a circle",
         "fata",
         {cerc("A", 2.522000, -1, 26.563669), cerc("B", -2.194681, -40.753687, 14.593503)}},
        {"weld of two circles",
         "weld",
         {cerc("A", 10.469893, 2, 23.995160), cerc("B", -10, -1.118397, 6.037122)}},
        {"simplify of a disc touching its cover inside",
         "simplify",
         {cerc("A", 0, 0, 13.012029), cerc("B", 9.112813, 0, 3.899216)}},
    };
    for (const Intalnit& c : cazuri) {
        SCOPED_TRACE(c.nume);
        Desen d;
        const auto sel = d.adauga(c.forme);
        std::vector<geos::Geometrie> arii;
        for (const auto& f : sel)
            arii.push_back(arie_fina(*f, d.calc()));
        const auto noi = operatii::booleana(c.op, sel, d.calc()).noi;
        const Greseli g = judeca_arce(noi, rezultate(c.op, arii), operatii::cercuri(sel, d.calc()));
        EXPECT_TRUE(g.forma.empty()) << g.forma;
        EXPECT_TRUE(g.arce.empty()) << g.arce;
        if (c.bulge >= 0) {
            ASSERT_EQ(noi.size(), 1);
            const auto v = citeste(*noi[0]).inele[0].varfuri;
            EXPECT_EQ(v.size(), size_t(c.bulge));
            EXPECT_EQ(std::count_if(v.begin(), v.end(), [](const Punct3& p) { return p.b != 0; }),
                      c.bulge);
        }
    }
}

} // namespace

namespace {

// Cases the outside judge found (its seed 49), each judged here the same
// way: sound, on the exact outline, carrying its arcs.
TEST(ArceleSurselor, CazurileJudecatorului) {
    const auto colturi = [](const QString& nume, double x, double y, double w, double h,
                            std::array<double, 4> r) {
        return forma(nume, "dreptunghi",
                     {{"x", t(x)},
                      {"y", t(y)},
                      {"w", t(w)},
                      {"h", t(h)},
                      {"r", "0"},
                      {"r1", t(r[0])},
                      {"r2", t(r[1])},
                      {"r3", t(r[2])},
                      {"r4", t(r[3])}});
    };
    const double r73 = 5.12044658038059, l10 = 45.83358981870869, y10 = 22.916794909354344;
    struct Gasit {
        const char* nume;
        QString op;
        std::vector<model::FormaPtr> desen; // in drawing order
        std::vector<int> selectie;
        int inregistrari = -1;
        int varfuri = -1;     // of the one record's outline; -1: any
        bool subtire = false; // no wider than the texts' last decimal
    };
    const std::vector<Punct3> bulgaru{
        {13.73585092175069, 10.32491827626657, 0},
        {3.808427341427217, 15.396667216109757, 0.15842982511301223},
        {-9.185261956963759, 16.700545917126888, 0},
        {-23.37898697708441, 11.796294459609049, 0},
        {-36.27730030532888, -27.91263719363617, 0.0809081226737215},
        {-9.517165441862357, -48.33421601140917, 0.06389262790235345},
        {11.315916444877711, -43.645219013067454, 0.1457678381483566}};
    std::vector<Punct3> alaturi = bulgaru;
    for (Punct3& p : alaturi) {
        p.x += 1e-5;
        p.y += 1e-5;
    }
    const std::vector<Gasit> cazuri{
        // Lost whole: the part left is a sliver 1e-7 wide, a line as a record.
        {"rounded rectangles 1e-7 apart, simplified",
         "simplify",
         {dreptunghi("A", 13.868669358269116, 6, 22.99482651045645, 19.27639433088286,
                     2.5017061193231775),
          dreptunghi("B", 13.868669258269117, 6, 22.99482651045645, 19.27639433088286,
                     2.5017061193231775)},
         {0, 1},
         1,
         -1,
         true},
        // Its outline came back 5.77 mm off, in five records.
        {"a triangle with a bulged side trimmed by a circle and a round square",
         "trim",
         {cerc("A", 0, 0, r73),
          polilinie("B",
                    {{3.0273695501454294, 4.129649717516432, 1.3468680084270346},
                     {-0.23357929389725424, -5.115116215296944, 0},
                     {12.072111530067838, -4.2582514717221285, 0}},
                    true),
          dreptunghi("C", -r73, -r73, 2 * r73, 2 * r73, r73)},
         {0, 2, 1},
         1},
        // An outline came back clockwise.
        {"a bar trimmed by a plate with an island",
         "trim",
         {polilinie("A", {{0, 0, 0}, {l10, 0, 0}, {l10, l10, 0}, {0, l10, 0}}, true,
                    {{{36.114910117140624, y10, 1}, {9.718679701568067, y10, 1}}}),
          cerc("B", 29.51585251324748, y10, 6.599057603893138),
          dreptunghi("C", -5, y10 - 2, l10 + 10, 4)},
         {0, 1, 2}},
        // A chord of the r 0.389 corner stayed straight.
        {"back minus front of rounded rectangles and a circle",
         "spate",
         {dreptunghi("A", 16.592661728546325, 18, 22, 18.141233063347006, 0.3889942962427236),
          dreptunghi("B", 56.51659079538592, -18.393427205893026, -27.51659079538592,
                     54.06756292271112, 6.359855972276439),
          colturi("C", -11, 13, 32, 40.54614993056098, {0, 8.93669544121109, 0, 0}),
          cerc("D", 17.23385177299835, -21.72150726939118, 16.34712717724696)},
         {0, 1, 2, 3}},
        // Two arcs past 300 degrees came back as four: their middles move
        // with their ends' texts.
        {"two circles welded",
         "weld",
         {cerc("A", 43, -15.114673256823295, 24.72928260319396),
          cerc("B", 13.711471623223794, -47.582047300551544, 23.914709453300137)},
         {0, 1},
         1,
         2},
        // 5e-5 apart: closer than the texts can hold, so one outline, not two.
        {"rectangles a hair apart, welded",
         "weld",
         {dreptunghi("A", 0, 0, 9.755177623162574, 14.844590118980282),
          dreptunghi("B", 9.755227623162574, 2.2769259015135823, 17.619922621761432,
                     5.111234914758748)},
         {0, 1},
         1,
         8},
        // Joined at their tangent point, the smaller's arc stopped 0.19
        // short of it and the larger's took up the rest.
        {"two discs touching from outside, welded",
         "weld",
         {cerc("A", 0, 0, 17.96264094140317),
          cerc("B", -11.079490949583061, 31.66892072201859, 15.588449344895897)},
         {0, 1},
         1},
        // The hole touches every side: its texts rounded to the grid put it
        // through them, and the refused record came back with the hole hung
        // on a vertex added to the outline, 0.033 mm off.
        {"a square less its inscribed circle, at 1e6 mm",
         "spate",
         {dreptunghi("A", 999982.2270371076, 999982.2270371076, 35.54592578495678,
                     35.54592578495678),
          cerc("B", 1e6, 1e6, 17.77296289247839)},
         {0, 1},
         1,
         4},
        // Turned 45 degrees, it fell apart into its four corners.
        {"a diamond less its inscribed circle, at 1e6 mm",
         "spate",
         {polilinie("A",
                    {{1e6, 999992.7543379227, 0},
                     {1000007.2456620773, 1e6, 0},
                     {1e6, 1000007.2456620773, 0},
                     {999992.7543379227, 1e6, 0}},
                    true),
          cerc("B", 1e6, 1e6, 5.123456789)},
         {0, 1},
         1,
         4},
        // A strip 1e-3 wide whose ends run round corners of radius 0.071:
        // the rebuilding folds the ends' chords into its four sides, and the
        // area's tips stand off them. Refused for that, it came back with
        // those corners' chords left straight.
        {"rounded rectangles 1e-3 apart, simplified",
         "simplify",
         {dreptunghi("A", -17.188681216459678, 4.123927516367857, 1, 4, 0.07100927069506059),
          dreptunghi("B", -17.187681216459676, 4.123927516367857, 1, 4, 0.07100927069506059)},
         {0, 1},
         1,
         4},
        // A copy 1e-5 off leaves a crescent that the grid would crumble.
        {"a bulged outline less its copy 1e-5 off",
         "fata",
         {polilinie("A", bulgaru, true), polilinie("B", alaturi, true)},
         {1, 0},
         1,
         -1,
         true},
    };
    for (const Gasit& c : cazuri) {
        SCOPED_TRACE(c.nume);
        Desen d;
        const auto toate = d.adauga(c.desen);
        QList<model::FormaPtr> sel;
        std::vector<geos::Geometrie> arii;
        for (int i : c.selectie) {
            sel.append(toate[i]);
            arii.push_back(arie_fina(*toate[i], d.calc()));
        }
        const auto noi = operatii::booleana(c.op, sel, d.calc()).noi;
        if (c.inregistrari >= 0) {
            EXPECT_EQ(noi.size(), c.inregistrari);
        }
        if (c.varfuri >= 0 && noi.size() == 1) {
            EXPECT_EQ(citeste(*noi[0]).inele[0].varfuri.size(), size_t(c.varfuri));
        }
        for (const auto& f : noi)
            EXPECT_GE(arie_bulge(citeste(*f).inele[0].varfuri), 0) << "clockwise";
        // A sliver no wider than the texts' last decimal has no outline to judge.
        if (c.subtire) continue;
        // Where two shapes share an arc, their fine chords leave slivers along
        // it that are no part of the result.
        std::vector<geos::Geometrie> exact;
        for (const auto& b : rezultate(c.op, arii))
            exact.push_back(geos::tampon(geos::tampon(b.get(), -FIN, 4).get(), FIN, 4));
        const Greseli g = judeca_arce(noi, exact, operatii::cercuri(sel, d.calc()));
        EXPECT_TRUE(g.forma.empty()) << g.forma;
        EXPECT_TRUE(g.arce.empty()) << g.arce;
    }
}

} // namespace

namespace {

// Two arcs of an outline meet tangent at a cusp: the rebuilding folds its
// tip into them, and that is no neck where two discs touch. Refused as one,
// the record came back with five vertices round the tip, one of them a
// chord of its circle.
TEST(ArceleSurselor, VarfulDintreDouaArce) {
    Desen d;
    const auto sel = d.adauga({polilinie("A",
                                         {{-5.418321898723002, -13.034966749987637, 0.3},
                                          {10.968117433273534, 14.629618943143008, 0},
                                          {-5.998824994848015, -6.605425743073358, 0},
                                          {-4.935324730910294, -10.414308085205786, 0},
                                          {-4.458313000526715, -1.2260946652212628, 0},
                                          {-12.55736592676183, 1.689079253933162, 0.3},
                                          {3.694383084490255, -4.448073661209351, 0.3}},
                                         true),
                               cerc("B", 5.384525350024269, -4.931872159759436, 3.8)});
    const auto noi = operatii::booleana("trim", sel, d.calc()).noi;
    ASSERT_EQ(noi.size(), 2);
    std::vector<size_t> varfuri;
    for (const auto& f : noi) {
        const auto v = citeste(*f).inele[0].varfuri;
        EXPECT_GE(arie_bulge(v), 0) << "clockwise";
        EXPECT_TRUE(std::all_of(v.begin(), v.end(), [](const Punct3& p) { return p.b != 0; }));
        varfuri.push_back(v.size());
    }
    std::sort(varfuri.begin(), varfuri.end());
    EXPECT_EQ(varfuri, (std::vector<size_t>{2, 3}));
}

} // namespace
