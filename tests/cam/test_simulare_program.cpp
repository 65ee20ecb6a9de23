// The simulation timeline: pieces and their times, and the stock brought to
// any instant, forwards and backwards.

#include "ajutor_simulare.h"

#include <array>
#include <cmath>
#include <gtest/gtest.h>
#include <random>

using namespace simulare;

namespace {

Forma plata(double raza) {
    Forma f;
    f.raza = raza;
    return f;
}

// n cuts of 1 mm along X at Z-1, one second each, after a plunge at X0: n + 2 pieces.
QString rand_de_taieri(int n) {
    QString t = QStringLiteral("M3 F60\nG0 X0 Y5 Z1\nG1 Z-1\n");
    for (int i = 1; i <= n; ++i)
        t += QStringLiteral("X%1\n").arg(i);
    return t;
}

TEST(ProgramSimulat, AProgramWithoutMoves) {
    Material m(0, 0, 10, 10, 18, 1);
    Program p(citeste(QStringLiteral("(nothing)\nM3")), {}, plata(3), m);
    EXPECT_EQ(p.total, 0.0);
    const auto [poz, bucata] = p.du_la(5.0);
    EXPECT_EQ(poz, (Poz{0.0, 0.0, 50.0}));
    EXPECT_EQ(bucata, nullptr);
    EXPECT_EQ(p.t, 0.0);
    EXPECT_TRUE(m.z.identic(Tablou(m.ny, m.nx)));
    EXPECT_EQ(p.timp_linie(1), 0.0);
}

TEST(ProgramSimulat, PiecesAndTheirTimes) {
    Material m(-20, -20, 40, 40, 18, 1);
    Citire c = citeste(QStringLiteral("G0 X100 Z5\n" // rapid 100 mm in X, 15 in Z
                                      "G1 X0 F600\n" // 100 mm at 600: 10 s
                                      "G1 X100\n"
                                      "G1 X0\n"
                                      "G0 X10 Y0\nG2 X0 Y10 I-10 J0 F60\n"
                                      "G3 X-10 Y0 I0 J-10\n"
                                      "G2 X-10 Y0 I10 J0 Z-2\n"));
    // The reader refuses such cuts; a record made otherwise times them as rapids.
    ASSERT_EQ(c.miscari.size(), 8u);
    c.miscari[2].avans = 0.0;    // without a feed
    c.miscari[3].avans = -600.0; // a negative feed
    Program p(c, {}, plata(3), m, 5.0);
    ASSERT_GE(p.segmente.size(), 6u);
    const Segment& r = p.segmente[0];
    EXPECT_EQ(r.p0, (Poz{0, 0, 15})); // the program's z less z_sus
    EXPECT_EQ(r.p1, (Poz{100, 0, 0}));
    EXPECT_EQ(r.t1, std::hypot(100.0, 0.0, 15.0) / RAPID_MM_MIN * 60.0);
    EXPECT_NEAR(p.segmente[1].t1 - p.segmente[1].t0, 10.0, 1e-12);
    EXPECT_NEAR(p.segmente[2].t1 - p.segmente[2].t0, 0.4, 1e-12);
    EXPECT_NEAR(p.segmente[3].t1 - p.segmente[3].t0, 0.4, 1e-12);
    // arcs in chords of at most 5°: 270° in 54, 90° in 18, a whole circle in 72
    const auto bucati = [&](int linie) {
        std::vector<const Segment*> v;
        for (const Segment& s : p.segmente)
            if (s.linie == linie) v.push_back(&s);
        return v;
    };
    EXPECT_EQ(bucati(6).size(), 54u);
    EXPECT_EQ(bucati(7).size(), 18u);
    const auto cerc = bucati(8);
    ASSERT_EQ(cerc.size(), 72u);
    for (size_t i = 0; i < cerc.size(); ++i) {
        EXPECT_NEAR(cerc[i]->p1.z, -7.0 * static_cast<double>(i + 1) / 72, 1e-9); // a helix
        EXPECT_EQ(cerc[i]->linie, 8);
        EXPECT_EQ(cerc[i]->scula, 0);
        EXPECT_EQ(cerc[i]->tip, Miscare::Tip::taiere);
    }
    // the arc's chords end on the circle, the last at the arc's end
    for (const Segment* s : bucati(6))
        EXPECT_NEAR(std::hypot(s->p1.x, s->p1.y), 10.0, 1e-9);
    EXPECT_NEAR(bucati(6).back()->p1.x, 0.0, 1e-9);
    EXPECT_NEAR(bucati(6).back()->p1.y, 10.0, 1e-9);
    // times follow one another from 0 to the total
    EXPECT_EQ(p.segmente.front().t0, 0.0);
    for (size_t i = 1; i < p.segmente.size(); ++i)
        ASSERT_EQ(p.segmente[i].t0, p.segmente[i - 1].t1);
    EXPECT_EQ(p.total, p.segmente.back().t1);
    // the instant of a line: the first piece of it or of a later line
    EXPECT_EQ(p.timp_linie(0), 0.0);
    EXPECT_EQ(p.timp_linie(2), p.segmente[1].t0);
    EXPECT_EQ(p.timp_linie(6), bucati(6).front()->t0);
    EXPECT_EQ(p.timp_linie(9), p.total);
}

TEST(ProgramSimulat, PointsOfMoves) {
    const Citire c =
        citeste(QStringLiteral("G0 X10 Y0 Z0\nG2 X0 Y10 I-10 J0 Z-4 F100\nG2 X0 Y10 I0 J0\n"
                               "G0 X10 Y0\nG3 X9.975640502598242 Y0.697564737441253 "
                               "I-10 J0"));
    EXPECT_EQ(_puncte(c.miscari[0]).size(), 2u);
    const auto arc = _puncte(c.miscari[1]);
    ASSERT_EQ(arc.size(), 55u);
    EXPECT_EQ(arc.front().z, 0.0);
    EXPECT_NEAR(arc[27].z, -2.0, 1e-12); // a helix
    EXPECT_NEAR(arc.back().y, 10.0, 1e-12);
    EXPECT_EQ(_puncte(c.miscari[2]).size(), 2u); // a zero radius: no length, as a line
    EXPECT_EQ(_puncte(c.miscari[4]).size(), 3u); // 4°: still two chords
    Miscare fara;
    fara.la = {1, 2, 3};
    EXPECT_EQ(_puncte(fara).size(), 2u);
}

TEST(ProgramSimulat, SnapshotInterval) {
    for (const auto& [n, pas] : {std::pair{17, 1}, std::pair{18, 2}, std::pair{998, 100}}) {
        Material m(-1, 0, 1002, 10, 18, 1);
        Program p(citeste(rand_de_taieri(n)), {}, plata(1), m);
        ASSERT_EQ(p.segmente.size(), static_cast<size_t>(n + 2));
        EXPECT_EQ(p._pas_copie, pas) << n;
        p.du_la(p.total);
        EXPECT_LE(p._copii.size(), 19u);
        EXPECT_EQ(p._copii.size(), static_cast<size_t>((n + 2) / pas));
        EXPECT_EQ(p._copii.rbegin()->first % pas, 0);
    }
}

TEST(ProgramSimulat, GoingForwardAndBack) {
    Material m(-2, 0, 44, 10, 18, 0.5);
    const Citire c = citeste(rand_de_taieri(40)); // pieces: rapid, plunge, 40 cuts
    Program p(c, {}, plata(1), m);
    const Segment& s30 = p.segmente[30];
    const Segment& s12 = p.segmente[12];
    // an instant inside piece 30: 30 pieces whole, piece 30 up to the instant
    auto [poz, bucata] = p.du_la((s30.t0 + s30.t1) / 2);
    EXPECT_EQ(bucata, &s30);
    EXPECT_EQ(p.k, 30);
    EXPECT_DOUBLE_EQ(poz.x, (s30.p0.x + s30.p1.x) / 2);
    EXPECT_EQ(m.z(10, static_cast<int>((s30.p0.x + 0.25 + 2) / 0.5)), -1.0f);
    EXPECT_EQ(m.z(10, static_cast<int>((s30.p1.x + 0.75 + 2) / 0.5)), 0.0f);
    // back inside piece 12: nothing of 13 to 30, piece 12 only up to the new instant
    const double t12 = s12.t0 + 0.25 * (s12.t1 - s12.t0);
    std::tie(poz, bucata) = p.du_la(t12);
    EXPECT_EQ(bucata, &s12);
    Material proaspat(-2, 0, 44, 10, 18, 0.5);
    Program q(c, {}, plata(1), proaspat);
    q.du_la(t12);
    EXPECT_TRUE(m.z.identic(proaspat.z));
    EXPECT_EQ(p.t, t12);
    EXPECT_EQ(p.k, 12);
    // at the end of a piece: that piece whole, the next one at its start
    std::tie(poz, bucata) = p.du_la(p.segmente[20].t1);
    EXPECT_EQ(bucata, &p.segmente[21]);
    EXPECT_EQ(poz, p.segmente[21].p0);
    EXPECT_EQ(p.k, 21);
    // before the first snapshot: from the fresh stock
    p.du_la(p.segmente[1].t1 * 0.5);
    Material inceput(-2, 0, 44, 10, 18, 0.5);
    Program r(c, {}, plata(1), inceput);
    r.du_la(p.segmente[1].t1 * 0.5);
    EXPECT_TRUE(m.z.identic(inceput.z));
    // clamped instants
    std::tie(poz, bucata) = p.du_la(1e9);
    EXPECT_EQ(p.t, p.total);
    EXPECT_EQ(bucata, &p.segmente.back());
    EXPECT_EQ(poz, p.segmente.back().p1);
    p.du_la(-3);
    EXPECT_EQ(p.t, 0.0);
    EXPECT_EQ(p.k, 0);
    EXPECT_TRUE(m.z.identic(Tablou(m.ny, m.nx)));
    p.du_la(std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(p.t, 0.0);
}

TEST(ProgramSimulat, RapidsAdvanceTimeButNeverCut) {
    Material m(0, 0, 20, 20, 18, 1);
    Program p(citeste(QStringLiteral("G0 X5 Y5 Z-3\nG0 X15 Y15\n")), {}, plata(3), m);
    ASSERT_EQ(p.segmente.size(), 2u);
    EXPECT_GT(p.total, 0.0);
    p.du_la(p.total);
    EXPECT_TRUE(m.z.identic(Tablou(m.ny, m.nx)));
}

TEST(ProgramSimulat, EachToolCutsWithItsShape) {
    Material m(0, 0, 30, 10, 18, 0.5);
    Forma v;
    v.tip = QStringLiteral("v");
    v.raza = 3;
    Program p(citeste(QStringLiteral("M3 F600\nT1 M6 M3\nG0 X5 Y5\nG1 Z-2\n"
                                     "T2 M6 M3\nG0 Z1\nX20\nG1 Z-2\n")),
              {{1, v}}, plata(1), m);
    EXPECT_EQ(&p.forma(1), &p.forme.at(1));
    EXPECT_EQ(&p.forma(7), &p.implicita);
    p.du_la(p.total);
    // the V-bit's cone: off its axis it stands higher by the distance
    EXPECT_NEAR(m.z(10, 10), -2.0 + std::hypot(0.25, 0.25), 1e-5);
    EXPECT_NEAR(m.z(10, 12), -2.0 + std::hypot(1.25, 0.25), 1e-5);
    // the default cutter, flat, of radius 1
    EXPECT_EQ(m.z(10, 40), -2.0f);
    EXPECT_EQ(m.z(10, 43), 0.0f);
}

Citire program_aleator(std::mt19937& g) {
    QString t = QStringLiteral("M3 F900\nG0 X10 Y10 Z2\n");
    std::uniform_real_distribution<double> xy(0, 60), z(-6, 1);
    for (int i = 0; i < 60; ++i)
        t += (i % 7 == 3 ? QStringLiteral("G2 X%1 Y%2 Z%3 I4 J1\n")
                         : QStringLiteral("G1 X%1 Y%2 Z%3\n"))
                 .arg(xy(g))
                 .arg(xy(g))
                 .arg(z(g));
    return citeste(t);
}

Forma sferica() {
    Forma s;
    s.tip = QStringLiteral("sferica");
    s.raza = 2;
    return s;
}

// The stock of a fresh timeline of `c` with the ball end over 70 × 70 mm at 0.5 mm.
Tablou proaspat(const Citire& c, double t) {
    Material f(-5, -5, 70, 70, 18, 0.5);
    Program q(c, {}, sferica(), f);
    q.du_la(t);
    return f.z;
}

TEST(ProgramSimulat, BackToAPieceEndEqualsAFreshTimeline) {
    std::mt19937 g(3);
    const Citire c = program_aleator(g);
    Material m(-5, -5, 70, 70, 18, 0.5);
    Program p(c, {}, sferica(), m);
    const int n = static_cast<int>(p.segmente.size());
    // forward through piece ends: every snapshot holds whole pieces only
    for (int k = 0; k < n; k += 7)
        p.du_la(p.segmente[static_cast<size_t>(k)].t1);
    p.du_la(p.total);
    for (int k = 0; k < 20; ++k) {
        const Segment& b = p.segmente[static_cast<size_t>(g() % p.segmente.size())];
        p.du_la(b.t1);
        ASSERT_TRUE(m.z.identic(proaspat(c, b.t1))) << k;
    }
}

TEST(ProgramSimulat, AtAnyInstantNoHeightLiesAboveAFreshTimeline) {
    std::mt19937 g(4);
    const Citire c = program_aleator(g);
    Material m(-5, -5, 70, 70, 18, 0.5);
    Program p(c, {}, sferica(), m);
    std::uniform_real_distribution<double> cand(0, p.total);
    for (int k = 0; k < 25; ++k) {
        const double tinta = cand(g);
        p.du_la(tinta);
        const Tablou f = proaspat(c, tinta);
        // leftovers of earlier partial cuts may lie lower, never higher
        for (size_t i = 0; i < m.z.marime(); ++i)
            ASSERT_LE(m.z.date()[i], f.date()[i]) << k;
    }
}

// Back over the last pieces cut, their cells are put back: only the block
// they reached changes, not the whole one a snapshot rewrites.
TEST(ProgramSimulat, GoingBackOverTheLastPiecesPutsTheirCellsBack) {
    std::mt19937 g(7);
    const Citire c = program_aleator(g);
    Material m(-5, -5, 70, 70, 18, 0.5);
    Program p(c, {}, sferica(), m);
    const int n = static_cast<int>(p.segmente.size());
    p.du_la(p.total);
    for (int k = n - 1; k > n - 12; --k) {
        const Segment& s = p.segmente[static_cast<size_t>(k)];
        m.murdar.reset();
        p.du_la(p.segmente[static_cast<size_t>(k - 1)].t1);
        EXPECT_EQ(p.k, k);
        if (m.murdar) {
            // within the cutter's reach of the piece undone
            const auto [i0, i1, j0, j1] = *m.murdar;
            const double r = sferica().raza + 1.0;
            EXPECT_GE(i0 * 0.5 - 5, std::min(s.p0.x, s.p1.x) - r) << k;
            EXPECT_LE(i1 * 0.5 - 5, std::max(s.p0.x, s.p1.x) + r) << k;
            EXPECT_GE(j0 * 0.5 - 5, std::min(s.p0.y, s.p1.y) - r) << k;
            EXPECT_LE(j1 * 0.5 - 5, std::max(s.p0.y, s.p1.y) + r) << k;
        }
        ASSERT_TRUE(m.z.identic(proaspat(c, p.t))) << k;
    }
}

// Wherever the cursor goes, forwards or back, into a piece or to its end,
// the stock is a fresh timeline's at that instant bit for bit: with the
// default budgets, and with budgets so small that records are dropped, one
// piece overflows its own and the snapshots thin out.
TEST(ProgramSimulat, EveryWalkEqualsAFreshTimeline) {
    std::mt19937 g(8);
    const Citire c = program_aleator(g);
    for (const auto& [urme, copii] :
         {std::pair{size_t{0}, size_t{0}}, std::pair{size_t{6000}, size_t{40000}}}) {
        Material m(-5, -5, 70, 70, 18, 0.5);
        Program p(c, {}, sferica(), m);
        if (urme) p._buget_urme = urme;
        if (copii) p._buget = copii;
        std::uniform_real_distribution<double> cand(0, p.total);
        double t = 0;
        for (int k = 0; k < 40; ++k) {
            // small steps either way, piece ends, and far jumps
            const Segment& b = p.segmente[static_cast<size_t>(g() % p.segmente.size())];
            const double d = p.total / 300.0;
            t = std::array{cand(g), b.t1, t + d, t - d, t + 0.2 * d, t - 0.2 * d}[k % 6];
            p.du_la(t);
            ASSERT_TRUE(m.z.identic(proaspat(c, t))) << urme << " " << k;
            EXPECT_LE(p._folosit_urme, p._buget_urme);
        }
    }
}

// Rows of a 20 mm ball end over 750 × 500 mm, each on a ramp of its own: the
// heights differ from cell to cell wherever it has passed.
Citire program_randuri() {
    QString t = QStringLiteral("M3 F3000\nG0 X0 Y0 Z5\nG1 Z-1\n");
    for (int r = 0; r < 60; ++r)
        t += QStringLiteral("G1 X%1 Z%2\nG1 Y%3\n")
                 .arg(r % 2 ? 0 : 750)
                 .arg(-1 - r % 5)
                 .arg((r + 1) * 8);
    return citeste(t);
}

size_t octeti_copii(const Program& p) {
    size_t n = 0;
    for (const auto& [k, c] : p._copii)
        n += c.octeti();
    return n;
}

TEST(ProgramSimulat, SnapshotsOfALargeGridStayWithinTheirBudget) {
    // 1500 × 1000 cells (6 MB): ten plain copies would be 60 MB.
    Forma bila = sferica();
    bila.raza = 20;
    const Citire c = program_randuri();
    Material m(0, 0, 750, 500, 18, 0.5);
    Program p(c, {}, bila, m);
    std::mt19937 g(5);
    // played forward through piece ends, so that every snapshot holds whole
    // pieces only; then jumps back, each equal to a fresh timeline
    for (size_t k = 0; k < p.segmente.size(); k += 5)
        p.du_la(p.segmente[k].t1);
    p.du_la(p.total);
    EXPECT_LE(octeti_copii(p), size_t{16} << 20);
    EXPECT_GE(p._copii.size(), 1u);
    std::uniform_real_distribution<double> cand(0, p.total);
    for (int k = 0; k < 6; ++k) {
        const Segment& b = p.segmente[static_cast<size_t>(g() % p.segmente.size())];
        for (const double tinta : {b.t1, cand(g)}) {
            p.du_la(p.total);
            p.du_la(tinta);
            Material f(0, 0, 750, 500, 18, 0.5);
            Program q(c, {}, bila, f);
            q.du_la(tinta);
            ASSERT_TRUE(m.z.identic(f.z)) << k << " " << tinta;
        }
    }
    EXPECT_LE(octeti_copii(p), size_t{16} << 20);
    EXPECT_EQ(octeti_copii(p), p._folosit);

    // A budget of one grid: snapshots stored as they are when packing does
    // not pay, every other one dropped to make room, still exact.
    Material m2(0, 0, 750, 500, 18, 0.5);
    Program r(c, {}, bila, m2);
    r._buget = m2.z.marime() * sizeof(float);
    for (size_t k = 0; k < r.segmente.size(); k += 5)
        r.du_la(r.segmente[k].t1);
    r.du_la(r.total);
    EXPECT_LE(octeti_copii(r), r._buget);
    EXPECT_GT(r._pas_copie, p._pas_copie);
    ASSERT_GE(r._copii.size(), 1u);
    for (const auto& [k, copie] : r._copii)
        EXPECT_EQ(k % r._pas_copie, 0);
    for (const int k : {r._copii.begin()->first, r._copii.rbegin()->first}) {
        r.du_la(r.segmente[static_cast<size_t>(k - 1)].t1);
        Material f(0, 0, 750, 500, 18, 0.5);
        Program q(c, {}, bila, f);
        q.du_la(r.segmente[static_cast<size_t>(k - 1)].t1);
        ASSERT_TRUE(m2.z.identic(f.z)) << k;
    }
}

TEST(ProgramSimulat, SnapshotsPackRunsAndComeBackExact) {
    // Runs of every length about the packing's threshold, NaN and -0 among
    // them, stored and put back through a jump.
    Material m(0, 0, 20, 10, 18, 0.5);
    Program p(citeste(QStringLiteral("M3 F600\nG0 X1 Y1 Z1\nG1 Z-1\nG1 X2\n")), {}, plata(1), m);
    std::mt19937 g(6);
    const float valori[] = {0.0f, -0.0f, -1.5f, std::numeric_limits<float>::quiet_NaN(), -3.25f};
    size_t i = 0;
    while (i < m.z.marime()) {
        const size_t lung = 1 + g() % 5;
        const float v = valori[g() % 5];
        for (size_t q = 0; q < lung && i < m.z.marime(); ++q)
            m.z.date()[i++] = v;
    }
    const Tablou scris = m.z;
    p.k = 1;
    p._pastreaza();
    ASSERT_EQ(p._copii.size(), 1u);
    EXPECT_TRUE(p._copii.at(1).brut.gol());
    EXPECT_LT(p._copii.at(1).octeti(), m.z.marime() * sizeof(float));
    m.pune(1.0f);
    p.t = p.total;
    p.k = 2;
    p._urme_de_la = 2; // a stock made by hand: no piece of it can be undone
    p.du_la(p.segmente[0].t1);
    EXPECT_TRUE(m.z.identic(scris));
}

} // namespace
