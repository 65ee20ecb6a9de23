// Which ring of one path holds which: the work of the search stays within
// n log n for every family of arrangement, and the holders it finds are the
// ones a plain test of every earlier ring finds.

#include "inele_ajutor.h"
#include "schimb/import_vector.h"
#include "schimb/import_vector_inele.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <gtest/gtest.h>
#include <numeric>
#include <random>

using namespace import_vector;
using inele_ajutor::Inele;
using inele_ajutor::poligon;

namespace {

std::vector<const geometrie::Varfuri*> adrese(const Inele& inele) {
    std::vector<const geometrie::Varfuri*> r;
    for (const auto& i : inele)
        r.push_back(&i);
    return r;
}

// The holder of every ring by testing every earlier ring, larger boxes
// first: the latest one that holds it, where a ring holds another when the
// other's box lies in its box and the other's first point off its outline
// (within 1e-6) lies inside it, or none is off it.
std::vector<std::optional<size_t>> referinta(const Inele& inele) {
    constexpr double tol = 1e-6;
    struct R {
        std::vector<Punct2> p;
        std::array<double, 4> b;
        double arie_cutie, arie;
    };
    std::vector<R> r;
    for (const geometrie::Varfuri& i : inele) {
        R x;
        const bool arce = std::any_of(i.begin(), i.end(), [](const Punct3& q) { return q.b != 0; });
        if (arce) {
            x.p = geometrie::din_varfuri(i, true);
        } else {
            for (const Punct3& q : i)
                x.p.push_back({q.x, q.y});
            x.p.push_back(x.p.front());
        }
        x.b = {1e300, 1e300, -1e300, -1e300};
        for (const Punct2& q : x.p)
            x.b = {std::min(x.b[0], q.x), std::min(x.b[1], q.y), std::max(x.b[2], q.x),
                   std::max(x.b[3], q.y)};
        // Arcs order by the box they reach, their points hold by theirs.
        x.arie_cutie = arce ? _arie_cutie(i) : (x.b[2] - x.b[0]) * (x.b[3] - x.b[1]);
        x.arie = geometrie::arie(x.p);
        r.push_back(std::move(x));
    }
    const auto la_segment = [](Punct2 p, Punct2 a, Punct2 b) {
        const double dx = b.x - a.x, dy = b.y - a.y, l2 = dx * dx + dy * dy;
        const double t =
            l2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / l2, 0.0, 1.0) : 0.0;
        return std::hypot(p.x - a.x - t * dx, p.y - a.y - t * dy);
    };
    const auto tine = [&](const R& a, const R& b) {
        if (b.b[0] < a.b[0] - tol || b.b[1] < a.b[1] - tol || b.b[2] > a.b[2] + tol ||
            b.b[3] > a.b[3] + tol)
            return false;
        for (const Punct2& q : b.p) {
            bool pe = false;
            for (size_t i = 0; i < a.p.size() && !pe; ++i)
                pe = la_segment(q, a.p[i], a.p[(i + 1) % a.p.size()]) <= tol;
            if (!pe) return geometrie::in_poligon(q.x, q.y, a.p);
        }
        return true;
    };
    std::vector<size_t> ordine(r.size());
    std::iota(ordine.begin(), ordine.end(), size_t{0});
    std::stable_sort(ordine.begin(), ordine.end(), [&](size_t p, size_t q) {
        if (r[p].arie_cutie != r[q].arie_cutie) return r[p].arie_cutie > r[q].arie_cutie;
        return r[p].arie > r[q].arie;
    });
    std::vector<std::optional<size_t>> parinte(r.size());
    for (size_t k = 0; k < ordine.size(); ++k)
        for (size_t j = k; j-- > 0;)
            if (tine(r[ordine[j]], r[ordine[k]])) {
                parinte[ordine[k]] = ordine[j];
                break;
            }
    return parinte;
}

size_t varfuri(const Inele& inele) {
    size_t v = 0;
    for (const geometrie::Varfuri& i : inele)
        v += i.size() + 1;
    return v;
}

// Every family, rings side by side and boxes that nest around outlines that
// do not, each with rings beside it that touch, cross and run back along
// themselves, wedges that all meet at one far vertex, side by side or each
// inside the next, and bars across nested
// L shapes (a million crossings): the work (steps of the index and
// of the sweep, edges the exact tests visit) stays under a bound of n log n
// in the vertices, while a search that tests every box holding a ring's box
// takes n² on the L shapes, the C profiles, the triangles beside squares and
// the wedges, and one ring that meets another used to send the whole path to
// that search.
TEST(CuibInele, MunculRamaneInNLogNPentruOriceAsezare) {
    std::vector<inele_ajutor::Familie> familii = inele_ajutor::familii();
    familii.push_back({"wedges meeting at one vertex", inele_ajutor::felii});
    familii.push_back({"nested slivers meeting at one vertex", inele_ajutor::felii_imbricate});
    familii.push_back({"bars across nested L shapes", inele_ajutor::l_si_bare});
    for (const auto& f : familii)
        for (const int n : {2000, 8000}) {
            Inele inele = f.fa(n);
            const Inele atinse = inele_ajutor::atinse(inele_ajutor::cutie(inele));
            inele.insert(inele.end(), atinse.begin(), atinse.end());
            // A ring without an inside, as a rectangle of no height draws.
            inele.push_back(inele_ajutor::dreptunghi(-100, -100, 5, 0));
            LucruCuib l;
            const Cuib c = _cuib(adrese(inele), &l);
            const double v = static_cast<double>(varfuri(inele));
            EXPECT_LE(static_cast<double>(l.pasi + l.laturi), 10 * v * std::log2(v))
                << f.nume << ", " << n << " rings: " << l.pasi << " steps, " << l.laturi
                << " edges tested";
            if (n == 2000) {
                EXPECT_EQ(c.parinte, referinta(inele)) << f.nume;
            }
        }
}

TEST(CuibInele, FamiliileAuCuibulLor) {
    const auto adancimi = [](const Inele& inele) { return _cuib(adrese(inele)).adancime; };
    const auto toate = [](int n, int a) { return std::vector<int>(static_cast<size_t>(n), a); };
    EXPECT_EQ(adancimi(inele_ajutor::l_imbricate(500)), toate(500, 0));
    EXPECT_EQ(adancimi(inele_ajutor::profile_c(500)), toate(500, 0));
    EXPECT_EQ(adancimi(inele_ajutor::triunghiuri_si_patrate(500)), toate(500, 0));
    std::vector<int> in_adanc(500);
    std::iota(in_adanc.begin(), in_adanc.end(), 0);
    EXPECT_EQ(adancimi(inele_ajutor::concentrice(500)), in_adanc);
    EXPECT_EQ(adancimi(inele_ajutor::felii(500)), toate(500, 0));
    std::reverse(in_adanc.begin(), in_adanc.end());
    EXPECT_EQ(adancimi(inele_ajutor::felii_imbricate(500)), in_adanc);
}

// The cases at the edge, each with the holders a user expects (−1: none),
// which are also the plain test's: the search gives them by the sweep, by
// the boxes, or by both, whichever way it goes.
TEST(CuibInele, CazuriLaMargine) {
    const auto p = [](double x, double y, double l) {
        return inele_ajutor::dreptunghi(x, y, l, l);
    };
    struct Caz {
        const char* ce;
        Inele inele;
        std::vector<int> parinte;
    };
    const Caz cazuri[] = {
        {"touching at a vertex", {p(0, 0, 2), p(2, 2, 2)}, {-1, -1}},
        {"sharing an edge", {p(0, 0, 2), p(2, 0, 2)}, {-1, -1}},
        {"inside, on its bottom edge", {p(0, 0, 10), p(2, 0, 3)}, {-1, 0}},
        {"equal rings", {p(0, 0, 3), p(0, 0, 3)}, {-1, 0}},
        {"holes in holes", {p(3, 3, 4), p(0, 0, 10), p(2, 2, 6), p(1, 1, 8)}, {2, -1, 3, 1}},
        // The ray up from the inner square's first vertex meets the diamond
        // at its lowest vertex.
        {"a ray through a vertex",
         {p(0, 0, 20), poligon({{5, 15}, {7, 17}, {5, 19}, {3, 17}}), p(5, 3, 2)},
         {-1, 0, 0}},
        {"edges on one line",
         {p(0, 0, 30), p(2, 2, 4), p(8, 2, 4), p(14, 2, 4), p(3, 3, 2)},
         {-1, 0, 0, 0, 1}},
        // A sliver outside a triangle, each corner 3e-7 to 6e-7 from its
        // steep edge: it runs along the outline throughout, so it is a hole.
        {"along a steep edge",
         {poligon({{0, 0}, {1, 10}, {-5, 5}}),
          poligon({{0.5 + 3e-7, 5}, {0.8 + 3e-7, 8}, {0.65 + 6e-7, 6.5}})},
         {-1, 0}},
        {"a triangle in an L's notch, 3e-7 off",
         {poligon({{0, 0}, {10, 0}, {10, 2}, {2, 2}, {2, 10}, {0, 10}}),
          poligon({{2 + 3e-7, 2 + 3e-7}, {10, 2 + 3e-7}, {2 + 3e-7, 10}})},
         {-1, 0}},
        {"a square 3e-7 beside another", {p(0, 0, 2), p(2 + 3e-7, 0, 2)}, {-1, -1}},
        // The sliver's corners lie 2e-7 to 4e-7 from the line, which holds
        // it as any outline holds what runs along it throughout.
        {"a sliver along a ring on one slanted line",
         {poligon({{0, 0}, {5, 5}, {2.5, 2.5}}),
          poligon({{1, 1 + 3e-7}, {4, 4 + 3e-7}, {2.5, 2.5 + 6e-7}})},
         {-1, 0}},
        {"rings without an inside",
         {p(0, 0, 10), inele_ajutor::dreptunghi(2, 2, 3, 0), p(4, 4, 2),
          poligon({{1, 8}, {3, 8}, {2, 8}})},
         {-1, 0, 0, 0}},
        {"a sliver along an upright edge",
         {p(0, 0, 10), inele_ajutor::dreptunghi(10 + 3e-7, 2, 3e-7, 6)},
         {-1, 0}},
        // The first edge above the third ring is the sliver's, whose holder
        // holds the sliver only by running along it.
        {"under a sliver that runs along another ring",
         {p(0, 0, 10), inele_ajutor::dreptunghi(10 + 3e-7, 2, 3e-7, 6),
          inele_ajutor::dreptunghi(10 + 5e-7, -3, 3, 4)},
         {-1, 0, -1}},
        {"a speck at a diamond's corner",
         {poligon({{2, 0}, {0, 2}, {-2, 0}, {0, -2}}),
          poligon({{2 + 5e-7, 0}, {2 + 9e-7, -3e-7}, {2 + 9e-7, 3e-7}})},
         {-1, 0}},
    };
    // A circle whose arc passes past its points' box, in a square that holds
    // its points but not its arc's box, so that the square comes after it;
    // in the circle an island, whose holder is then the square. A speck by
    // the circle's first point sends the circle to the boxes.
    const geometrie::Varfuri cerc = {{10 * std::cos(0.0212), 10 * std::sin(0.0212), 1},
                                     {-10 * std::cos(0.0212), -10 * std::sin(0.0212), 1}};
    const geometrie::Puncte plat = geometrie::din_varfuri(cerc, true);
    const Punct2 m = *std::min_element(plat.begin(), plat.end(), [](Punct2 a, Punct2 b) {
        return a.x < b.x || (a.x == b.x && a.y < b.y);
    });
    double pana = 0;
    for (const Punct2& q : plat)
        pana = std::max({pana, std::fabs(q.x), std::fabs(q.y)});
    ASSERT_LT(pana, 9.999);
    const double l = (10 + pana) / 2, g = (l - pana) / 3;
    const Caz cu_arce = {
        "an island in a circle whose arc passes its points",
        {cerc, p(-l, -l, 2 * l), p(-1, -1, 2),
         poligon({{m.x - 1.5e-6, m.y}, {m.x - g, m.y - g / 2}, {m.x - g, m.y + g / 2}})},
        {-1, -1, 1, 1}};
    std::vector<Caz> toate(std::begin(cazuri), std::end(cazuri));
    toate.push_back(cu_arce);
    // Without the speck the circle comes first and nothing holds it.
    toate.push_back({"a circle in a square that holds its points, not its arc",
                     {cerc, p(-l, -l, 2 * l)},
                     {-1, -1}});
    for (const Caz& c : toate) {
        std::vector<std::optional<size_t>> asteptat;
        for (const int i : c.parinte)
            asteptat.push_back(i < 0 ? std::nullopt : std::optional<size_t>(i));
        EXPECT_EQ(referinta(c.inele), asteptat) << c.ce;
        for (const Cautare cum : {Cautare::Baleiaj, Cautare::Potrivita})
            EXPECT_EQ(_cuib(adrese(c.inele), nullptr, cum).parinte, asteptat) << c.ce;
    }
}

// Small layouts on a lattice and on the half lattice between, so that edges
// run on one line, rays pass through vertices, rings touch at a vertex,
// share an edge, repeat each other, lie 3e-7 off another, sit in notches and
// in holes of holes, in either turning sense and from any first vertex.
// `apart`: only rings that meet no other, and rings 3e-7 from another (a
// copy beside it, a copy shrunk inside it, a triangle in an L's notch whose
// corners all lie that near the L).
Inele asezare(std::mt19937& g, bool apart) {
    const auto u = [&](int a, int b) { return std::uniform_int_distribution<int>(a, b)(g); };
    const auto oricare = [&](const Inele& r) {
        return r[static_cast<size_t>(u(0, static_cast<int>(r.size()) - 1))];
    };
    constexpr double E = 3e-7;
    Inele r;
    const int m = u(2, 14);
    for (int incercari = 0; static_cast<int>(r.size()) < m && incercari < 200; ++incercari) {
        const size_t inainte = r.size();
        const double o = u(0, 1) ? 0.5 : 0.0;
        const double x = u(0, 12) + o, y = u(0, 12) + o;
        const double w = u(2, 10), h = u(2, 10), t = 1;
        geometrie::Varfuri i;
        switch (u(0, 12)) {
        case 0:
        case 1:
        case 2:
            i = inele_ajutor::dreptunghi(x, y, w, h);
            break;
        case 3:
            i = poligon(
                {{x, y}, {x + w, y}, {x + w, y + t}, {x + t, y + t}, {x + t, y + h}, {x, y + h}});
            if (apart && u(0, 1)) {
                // With a triangle in its notch, each corner E from the L.
                r.push_back(i);
                i = poligon({{x + t + E, y + t + E}, {x + w, y + t + E}, {x + t + E, y + h}});
            }
            break;
        case 4: {
            const double ax = x + u(0, 6), ay = y + u(0, 6), bx = x + u(0, 6), by = y + u(0, 6);
            if ((bx - x) * (ay - y) == (ax - x) * (by - y)) continue;
            i = poligon({{x, y}, {ax, ay}, {bx, by}});
            break;
        }
        case 5:
            i = poligon({{x, y},
                         {x + w, y},
                         {x + w, y + h},
                         {x + w - t, y + h},
                         {x + w - t, y + t},
                         {x + t, y + t},
                         {x + t, y + h},
                         {x, y + h}});
            break;
        case 6:
            if (r.empty()) continue;
            i = oricare(r);
            if (apart) {
                // Beside it, E past its box.
                double dx = -1e300;
                for (const Punct3& p : i)
                    dx = std::max(dx, p.x);
                dx -= std::min_element(i.begin(), i.end(), [](auto& a, auto& b) {
                          return a.x < b.x;
                      })->x;
                for (Punct3& p : i)
                    p.x += dx + E;
            }
            break;
        case 7: {
            if (r.empty()) continue;
            i = oricare(r);
            const double dx = u(-1, 1) * E, dy = u(-1, 1) * E;
            for (Punct3& p : i)
                p = {p.x + dx, p.y + dy, 0};
            break;
        }
        case 8: {
            if (r.empty()) continue;
            // Halved about one of its vertices: inside it, on its outline there.
            i = oricare(r);
            const Punct3 c = i[0];
            for (Punct3& p : i)
                p = {c.x + (p.x - c.x) / 2, c.y + (p.y - c.y) / 2, 0};
            break;
        }
        case 9: {
            if (r.empty()) continue;
            // Shrunk about its box's middle by E: inside it, E from its sides.
            i = oricare(r);
            const auto b = inele_ajutor::cutie({i});
            const double cx = (b[0] + b[2]) / 2, cy = (b[1] + b[3]) / 2;
            for (Punct3& p : i)
                p = {cx + (p.x - cx) * (1 - 2 * E / (b[2] - b[0])),
                     cy + (p.y - cy) * (1 - 2 * E / (b[3] - b[1])), 0};
            break;
        }
        case 10: {
            // A circle of two half turns from an angle that misses the
            // extremes, so that its arcs reach past its points' box.
            const double a = u(1, 89) * 0.0175, raza = w / 2;
            i = {{x + raza + raza * std::cos(a), y + raza + raza * std::sin(a), 1},
                 {x + raza - raza * std::cos(a), y + raza - raza * std::sin(a), 1}};
            break;
        }
        default:
            i = poligon({{x + w / 2, y}, {x + w, y + h / 2}, {x + w / 2, y + h}, {x, y + h / 2}});
        }
        if (u(0, 1)) {
            // The other way round: each bulge moves to the vertex before and turns.
            std::reverse(i.begin(), i.end());
            const double b0 = i[0].b;
            for (size_t k = 0; k + 1 < i.size(); ++k)
                i[k].b = -i[k + 1].b;
            i.back().b = -b0;
        }
        std::rotate(i.begin(), i.begin() + u(0, static_cast<int>(i.size()) - 1), i.end());
        r.push_back(std::move(i));
        if (apart) {
            std::vector<geometrie::Puncte> plate;
            for (const auto& v : r) {
                plate.emplace_back();
                for (const Punct3& p : v)
                    plate.back().push_back({p.x, p.y});
            }
            std::vector<const geometrie::Puncte*> pp;
            for (const auto& p : plate)
                pp.push_back(&p);
            if (!_baleiaj(pp, 1e-6).separat) r.resize(inainte);
        }
    }
    return r;
}

TEST(CuibInele, TitulariiSuntCeiAiTestuluiPeFiecareInelAnterior) {
    std::mt19937 g(28104);
    int prin_baleiaj = 0, cu_cutii = 0;
    for (int k = 0; k < 6000; ++k) {
        const Inele inele = asezare(g, k % 3 != 0);
        const auto asteptat = referinta(inele);
        for (const Cautare cum : {Cautare::Baleiaj, Cautare::Potrivita}) {
            LucruCuib l;
            const Cuib c = _cuib(adrese(inele), &l, cum);
            ASSERT_EQ(c.parinte, asteptat) << "layout " << k << ", " << static_cast<int>(cum);
            if (cum == Cautare::Baleiaj && l.baleiaj) {
                ++prin_baleiaj;
                cu_cutii += l.cautate > 0;
            }
        }
    }
    // The sweep decided most layouts, in some with rings left to the boxes.
    EXPECT_GT(prin_baleiaj, 3000);
    EXPECT_GT(cu_cutii, 1000);
    EXPECT_GT(prin_baleiaj - cu_cutii, 300);
}

// The PDF page counts a path's shapes when it is painted and makes them at
// the end: a count keeps its grouping for the shapes of that path alone.
TEST(CuibInele, NumarareaPastreazaCuibulDoarPentruAceeasiCale) {
    const auto cale = [](const Inele& inele) {
        Cale c(ID);
        for (const auto& i : inele) {
            c.muta(i[0].x, i[0].y);
            for (size_t k = 1; k < i.size(); ++k)
                c.linie(i[k].x, i[k].y);
            c.inchide();
        }
        return c;
    };
    const auto descriere = [](const QList<model::FormaPtr>& forme) {
        QStringList r;
        for (const auto& f : forme)
            r << f->campuri.valoare("x") + ' ' + f->campuri.valoare("y") + ' ' +
                     QString::number(f->inele.size());
        return r;
    };
    // Squares round each other, and the same squares each moved aside by one
    // position: as many rings of as many vertices, other holes.
    const Inele in_altele = inele_ajutor::concentrice(6000);
    Inele alaturi = in_altele;
    for (size_t k = 0; k < alaturi.size(); ++k)
        for (Punct3& p : alaturi[k])
            p.x += 100.0 * static_cast<double>(k);
    Cale a = cale(in_altele), b = cale(alaturi);
    const QStringList singure_a = descriere(_forme_din_cale(a, QStringLiteral("#000000"), {}));
    const QStringList singure_b = descriere(_forme_din_cale(b, QStringLiteral("#000000"), {}));
    ASSERT_EQ(singure_a.size(), 3000);
    ASSERT_EQ(singure_b.size(), 6000);
    EXPECT_EQ(_numar_forme(a, true, false), 3000);
    EXPECT_EQ(descriere(_forme_din_cale(b, QStringLiteral("#000000"), {})), singure_b);
    EXPECT_EQ(descriere(_forme_din_cale(a, QStringLiteral("#000000"), {})), singure_a);
    EXPECT_EQ(_numar_forme(b, true, false), 6000);
    EXPECT_EQ(descriere(_forme_din_cale(b, QStringLiteral("#000000"), {})), singure_b);
}

} // namespace
