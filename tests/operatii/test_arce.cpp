// Shaping judged by an outside reference: the sources' exact rings flattened
// a hundred times finer than the engine does, through GEOS, give the exact
// result. On every source circle the records carry as much arc as the exact
// result runs along it, no straight side of a record is a chord of one, every
// record is sound, and the outlines lie within 0.01 mm of the exact ones.

#include "judecator.h"

#include "operatii/operatii_intern.h"

#include <gtest/gtest.h>

#include <cmath>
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

// Length of the exact rings along c, the number of runs along it, and the
// length of those runs that also lies within TOL_CERC of another circle,
// where the first circle listed takes the chords.
struct PeCerc {
    double lungime = 0;
    int curse = 0;
    double ambiguu = 0;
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
        for (size_t i = 0; i < n; ++i)
            if (pe[i]) {
                const Punct2 a = p[i], b = p[(i + 1) % n];
                const double l = std::hypot(b.x - a.x, b.y - a.y);
                r.lungime += l;
                r.curse += !pe[(i + n - 1) % n];
                if (si_pe_altul(a) || si_pe_altul(b)) r.ambiguu += l;
            }
        if (n && std::all_of(pe.begin(), pe.end(), [](char x) { return x; })) r.curse = 1;
    }
    return r;
}

// The bulge arc a-b lies on c: its ends and samples within two chord
// tolerances, what the chords' band and the texts' rounding leave.
bool arc_pe(const Punct3& a, const Punct3& b, const Cerc& c) {
    if (departe({a.x, a.y}, c) >= 1.2 * operatii::TOL_CORDA) return false;
    for (const Punct2& q : geometrie::bulge_puncte({a.x, a.y}, {b.x, b.y}, a.b))
        if (departe(q, c) >= 1.2 * operatii::TOL_CORDA) return false;
    return true;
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
    if (const std::string j = judeca(noi, exact.get()); !j.empty()) gres << j << "\n";
    std::vector<Puncte> inele_exacte;
    for (const auto& b : bucati)
        for (Puncte& p : inele_arie(b.get()))
            inele_exacte.push_back(std::move(p));

    std::vector<std::vector<operatii::Inel>> inregistrari;
    for (const auto& f : noi)
        inregistrari.push_back(citeste(*f).inele);

    // Arcs carried on every source circle.
    const Cercuri toate = distincte(cercuri);
    // Where two circles come within TOL_CERC of each other the first takes
    // the chords, and the outline may follow it that far off the other.
    double ambiguu = 0;
    for (const Cerc& c : toate) {
        const PeCerc e = exact_pe(inele_exacte, c, toate);
        ambiguu += e.ambiguu;
        double purtat = 0;
        laturi(inregistrari, [&](const Punct3& a, const Punct3& b) {
            if (std::abs(a.b) >= 1e-12 && arc_pe(a, b, c))
                purtat += operatii::_segment_lungime(a, b).first;
        });
        // Each end of a run may stop a chord short of the crossing.
        const double tol = (2.0 * e.curse + 1) * coarda(c) + e.ambiguu;
        if (std::abs(purtat - e.lungime) > tol)
            gres_arce << "circle (" << c.cx << ", " << c.cy << ") r " << c.r << ": arcs " << purtat
                      << " mm where the exact result runs " << e.lungime << " mm in " << e.curse
                      << " runs\n";
    }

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
    Numaratoare n;
    const std::size_t brute0 = operatii::intern::refaceri_brute();
    for (int k = 0; k < 150; ++k) {
        std::mt19937 rng(129000 + k);
        const Caz caz = caz_aleator(k, rng);
        incearca(caz, n, rng);
    }
    const std::size_t brute = operatii::intern::refaceri_brute() - brute0;
    std::cout << n.cazuri << " cases, " << n.fara_arce << " short of arcs, " << brute
              << " records from the area's own vertices\n";
    // The area's own vertices are the last resort.
    EXPECT_LT(brute * 1000, std::size_t(n.cazuri));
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
