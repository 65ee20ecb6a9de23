// Open pieces joined into chains, checked case by case and against a plain
// reading of the joining rule on shuffled pieces.

#include "ajutor.h"

#include <gtest/gtest.h>

#include <random>

using namespace ajutor;
using operatii::inverseaza;
using operatii::Lant;
using operatii::lipeste;
using operatii::uneste_lanturi;
using operatii::Varfuri;

namespace operatii {

// GoogleTest finds this by argument-dependent lookup when an EXPECT_EQ on chains fails, so it has
// to stay in the namespace of Lant.
void PrintTo(const Lant& l, std::ostream* os) {
    *os << "{";
    for (int i : l.indici)
        *os << i << " ";
    *os << "|";
    for (const Punct3& v : l.varfuri)
        *os << " (" << v.x << "," << v.y << "," << v.b << ")";
    *os << (l.inchis ? " closed}" : " open}");
}

} // namespace operatii

namespace {

// The joint becomes the mean of the two ends that meet, (10, 0) and (10, 2) giving (10, 1). Its
// bulge is 0.5, from the second piece, because the segment leaving the joint belongs to that
// piece; the 0.7 on the first piece's last vertex is dropped.
TEST(Lipeste, LaMijloc) {
    const Varfuri a{{0, 0, 0.3}, {10, 0, 0.7}};
    const Varfuri b{{10, 2, 0.5}, {20, 2, 0}, {30, 0, 0}};
    const Varfuri astept{{0, 0, 0.3}, {10, 1, 0.5}, {20, 2, 0}, {30, 0, 0}};
    EXPECT_EQ(lipeste(a, b), astept);
}

struct Caz {
    const char* nume;
    std::vector<Varfuri> bucati;
    double toleranta;
    // Chains come in the order of their first pieces, and each chain's indices in the order the
    // pieces were joined, which may differ from their order along the vertices.
    std::vector<Lant> astept;
};

TEST(UnesteLanturi, Cazuri) {
    const std::vector<Caz> cazuri{
        {"cap la coada",
         {{{0, 0, 0}, {10, 0, 0}}, {{10, 0, 0}, {10, 5, 0}}},
         0.01,
         {{{0, 1}, {{0, 0, 0}, {10, 0, 0}, {10, 5, 0}}, false}}},
        // The second piece runs backwards: its arc moves to the other end.
        {"ultimele varfuri se ating",
         {{{0, 0, 0}, {10, 0, 0}}, {{20, 0, 0.5}, {10, 0, 0}}},
         0.01,
         {{{0, 1}, {{0, 0, 0}, {10, 0, -0.5}, {20, 0, 0}}, false}}},
        {"capete departate in toleranta",
         {{{0, 0, 0}, {10, 0, 0}}, {{10, 0.4, 0}, {10, 5, 0}}},
         0.5,
         {{{0, 1}, {{0, 0, 0}, {10, 0.2, 0}, {10, 5, 0}}, false}}},
        {"exact la toleranta",
         {{{0, 0, 0}, {10, 0, 0}}, {{10.5, 0, 0}, {20, 0, 0}}},
         0.5,
         {{{0, 1}, {{0, 0, 0}, {10.25, 0, 0}, {20, 0, 0}}, false}}},
        {"peste toleranta",
         {{{0, 0, 0}, {10, 0, 0.2}}, {{10.6, 0, 0.1}, {20, 0, 0.3}}},
         0.5,
         {{{0}, {{0, 0, 0}, {10, 0, 0}}, false}, {{1}, {{10.6, 0, 0.1}, {20, 0, 0}}, false}}},
        {"egal de aproape la ambele capete: intoarsa",
         {{{0, 0, 0}, {10, 0, 0}}, {{10, 1, 0}, {10, -1, 0}}},
         1,
         {{{0, 1}, {{0, 0, 0}, {10, -0.5, 0}, {10, 1, 0}}, false}}},
        // Equal distances: the later piece wins.
        {"la egalitate castiga cea de dupa",
         {{{0, 0, 0}, {10, 0, 0}}, {{10, 1, 0}, {10, 5, 0}}, {{10, -1, 0}, {10, -5, 0}}},
         1,
         {{{0, 2}, {{0, 0, 0}, {10, -0.5, 0}, {10, -5, 0}}, false},
          {{1}, {{10, 1, 0}, {10, 5, 0}}, false}}},
        // Grown at both ends: the piece before the start comes first in the
        // vertices, after the first piece in the indices.
        {"creste la ambele capete",
         {{{10, 0, 0}, {20, 0, 0}}, {{20, 0, 0}, {30, 0, 0}}, {{0, 0, 0}, {10, 0, 0}}},
         0.01,
         {{{0, 1, 2}, {{0, 0, 0}, {10, 0, 0}, {20, 0, 0}, {30, 0, 0}}, false}}},
        {"dreptunghi amestecat",
         {{{10, 5, 0}, {10, 0, 0}},
          {{0, 5, 0}, {10, 5, 0}},
          {{0, 0, 0}, {10, 0, 0}},
          {{0, 5.25, 0}, {0, 0, 0}}},
         0.5,
         {{{0, 2, 3, 1}, {{10, 5, 0}, {10, 0, 0}, {0, 0, 0}, {0, 5.125, 0}}, true}}},
        {"o polilinie care se inchide singura",
         {{{0, 0, 0}, {10, 0, 0.2}, {10, 10, 0}, {0, 0.001, 0}}},
         0.01,
         {{{0}, {{0, 0.0005, 0}, {10, 0, 0.2}, {10, 10, 0}}, true}}},
        {"un segment nu se inchide",
         {{{0, 0, 0}, {0, 0.001, 0}}},
         0.01,
         {{{0}, {{0, 0, 0}, {0, 0.001, 0}}, false}}},
        {"nimic", {}, 1, {}},
    };
    for (const Caz& c : cazuri) {
        SCOPED_TRACE(c.nume);
        EXPECT_EQ(uneste_lanturi(c.bucati, c.toleranta), c.astept);
    }
}

// The rule as written: every remaining piece tested at every step.
std::vector<Lant> simplu(const std::vector<Varfuri>& bucati, double tol) {
    // Kept in ascending order, since the order decides which piece starts a chain and which one
    // wins a tie.
    std::vector<int> ramase;
    for (int i = 0; i < static_cast<int>(bucati.size()); ++i)
        ramase.push_back(i);
    std::vector<Lant> rez;
    const auto d = [](const Punct3& a, const Punct3& b) {
        return std::hypot(a.x - b.x, a.y - b.y);
    };
    while (!ramase.empty()) {
        const int i = ramase.front();
        ramase.erase(ramase.begin());
        Lant l{{i}, bucati[i], false};
        // The first pass grows the chain at its end. Reversing it then puts its start at the back,
        // so the same loop grows that side, and the second reversal restores the direction.
        for (int trecere = 0; trecere < 2; ++trecere) {
            for (;;) {
                int best = -1;
                bool inv = false;
                // Starting from the tolerance and comparing with <= accepts a gap of exactly that
                // size: ends at 10 and 10.5 join at 0.5.
                double dmin = tol;
                for (int j : ramase) {
                    if (const double x = d(l.varfuri.back(), bucati[j].front()); x <= dmin) {
                        best = j;
                        inv = false;
                        dmin = x;
                    }
                    // At equal distance the back end beats the front end just tested. From (10, 0)
                    // to a piece with ends (10, 1) and (10, -1), both at distance 1, the piece is
                    // joined reversed. The same <= lets a later piece replace an earlier one.
                    if (const double x = d(l.varfuri.back(), bucati[j].back()); x <= dmin) {
                        best = j;
                        inv = true;
                        dmin = x;
                    }
                }
                if (best < 0) break;
                std::erase(ramase, best);
                l.indici.push_back(best);
                l.varfuri = lipeste(l.varfuri, inv ? inverseaza(bucati[best]) : bucati[best]);
            }
            l.varfuri = inverseaza(l.varfuri);
        }
        Varfuri& v = l.varfuri;
        // A chain of two vertices stays open, or a segment shorter than the tolerance would shrink
        // to a point. Otherwise the ends merge into their mean, (0, 0) and (0, 0.001) giving (0,
        // 0.0005), and the front's bulge stays because it shapes the first segment.
        if (v.size() > 2 && d(v.front(), v.back()) <= tol) {
            v.front() = {(v.front().x + v.back().x) / 2, (v.front().y + v.back().y) / 2,
                         v.front().b};
            v.pop_back();
            l.inchis = true;
        }
        rez.push_back(l);
    }
    return rez;
}

TEST(UnesteLanturi, CaRegulaScrisa) {
    // Loose ends, near misses and crowded joints, shuffled in order and
    // direction, at tolerances below, at and above the gaps.
    std::mt19937 gen(7);
    std::uniform_real_distribution<double> u(-1, 1);
    for (double tol : {0.0, 0.05, 0.3, 2.0}) {
        SCOPED_TRACE(tol);
        std::vector<Varfuri> bucati;
        for (int k = 0; k < 60; ++k) {
            // The 60 polygons share 18 centres, so three or four lie on each. All have a corner at
            // angle 0, which crowds many ends around one joint. Centres are 20 apart and the
            // radius is 5, so even the tolerance of 2 can't link different centres.
            const double cx = 20 * (k % 6), cy = 20 * (k / 6 % 3);
            const int laturi = 3 + k % 4;
            for (int s = 0; s < laturi; ++s) {
                const double a0 = 2 * PI * s / laturi, a1 = 2 * PI * (s + 1) / laturi;
                Varfuri p{
                    {cx + 5 * std::cos(a0) + 0.1 * u(gen), cy + 5 * std::sin(a0), 0.2 * u(gen)},
                    {cx + 5 * std::cos(a1), cy + 5 * std::sin(a1) + 0.1 * u(gen), 0}};
                if (u(gen) < 0) p = inverseaza(p);
                bucati.push_back(p);
            }
        }
        std::shuffle(bucati.begin(), bucati.end(), gen);
        // simplu calls lipeste and inverseaza itself, so this checks the choice and order of
        // joins; the results of joining and reversing are pinned by the literal cases above.
        EXPECT_EQ(uneste_lanturi(bucati, tol), simplu(bucati, tol));
    }
}

} // namespace
