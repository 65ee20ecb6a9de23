// One nesting call: progress texts and the stop protocol, the improvement
// search, and the driver's three roads with their figures.

#include "forme_test.h"
#include "judecator_forme.h"
#include "lucrari_forme.h"
#include "nesting/nesting_intern.h"

#include "baza/eroare.h"
#include "baza/numere.h"
#include "limbi/limbi.h"
#include "nesting_engine/nest_engine.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <mutex>
#include <numbers>
#include <optional>
#include <thread>

using namespace nesting;
using namespace forme_test;
using lucrari_forme::lanturi_de_test;
using nest_drept::Cheie;

namespace {

struct Raport {
    double facut, total;
    QString text;
};

// Records every report; answers false from report `pana` on (0: never).
struct Ascultator {
    std::vector<Raport> rapoarte;
    size_t pana = 0;

    Progres progres() {
        return [this](double f, double t, const QString& s) {
            rapoarte.push_back({f, t, s});
            return pana == 0 || rapoarte.size() < pana;
        };
    }
};

// A clock that stands still unless moved, or gains `pas` at every read.
struct Ceas {
    double acum = 0, pas = 0;
    nest_drept::Ceas f() {
        return [this] {
            const double r = acum;
            acum += pas;
            return r;
        };
    }
};

std::vector<geos::Geometrie> piese_mixte() {
    std::vector<geos::Geometrie> p;
    for (int k = 0; k < 5; ++k)
        p.push_back(forma_l(k * 10, 0, 300, 200, 60));
    for (int k = 0; k < 3; ++k)
        p.push_back(dreptunghi(0, 0, 150 + 20 * k, 90));
    p.push_back(stea(0, 0, 6, 90, 50));
    return p;
}

const Cheie& cheie(const Info& i, const char* k) {
    return std::get<Cheie>(*i.gaseste(QString::fromLatin1(k)));
}
double numar(const Info& i, const char* k) {
    return std::get<double>(*i.gaseste(QString::fromLatin1(k)));
}

} // namespace

// --- progress and stop ---

TEST(Sesiune, ReportsTextsAndStop) {
    const auto zona = dreptunghi(0, 0, 1000, 500);
    const auto p = dreptunghi(0, 0, 10, 10);
    const _Asezator A({p.get()}, zona.get(), {}, 0, {0}, "orizontal", std::nullopt);
    const _Asezator V({p.get()}, zona.get(), {}, 0, {0}, "vertical", std::nullopt);
    Ceas c;
    Ascultator a;
    _Sesiune S(a.progres(), 15, A, c.f());
    S.cost_start = {0, 3, 0, 0.0, 0.0, 0.0};
    c.acum = 2.5;
    EXPECT_FALSE(S.gata());
    ASSERT_EQ(a.rapoarte.size(), 1u);
    EXPECT_EQ(a.rapoarte[0].facut, 2.5);
    EXPECT_EQ(a.rapoarte[0].total, 15.0);
    EXPECT_EQ(a.rapoarte[0].text,
              QStringLiteral("Compacting (looking for a denser layout): 2 of 15 s\n"
                             "Now: 3 pieces still do not fit, using 0 mm of height"));
    EXPECT_EQ(S.text_stare({0, 0, 0, 1234.5678, -3, 9}),
              QStringLiteral("Compacting (looking for a denser layout): 2 of 15 s\n"
                             "Now: all pieces placed, using 1234.57 mm of height"));
    _Sesiune W({}, 7.5, V, c.f());
    c.acum = 3.5;
    EXPECT_EQ(W.text_stare({0, 0, 0, 10, -3, 9}),
              QStringLiteral("Compacting (looking for a denser layout): 1 of 7.5 s\n"
                             "Now: all pieces placed, using 10 mm of width"));
    EXPECT_FALSE(W.gata()); // no callback never stops

    // The native engine's stop reports the done part capped at the time.
    c.acum = 40;
    EXPECT_FALSE(S.opreste());
    EXPECT_EQ(a.rapoarte.back().facut, 15.0);
    // After the deadline the stop test holds without a report.
    const size_t n = a.rapoarte.size();
    EXPECT_TRUE(S.gata());
    EXPECT_EQ(a.rapoarte.size(), n);
    _Sesiune Z(a.progres(), 0, A, c.f());
    EXPECT_FALSE(Z.opreste());
    EXPECT_EQ(a.rapoarte.back().text, QStringLiteral("Placing the pieces..."));
    EXPECT_EQ(a.rapoarte.back().total, 1.0);

    // One "stop" is final: the callback is not asked again.
    Ascultator b;
    b.pana = 1;
    _Sesiune T(b.progres(), 100, A, c.f());
    EXPECT_TRUE(T.spune(0, 1, "x"));
    EXPECT_TRUE(T.gata());
    EXPECT_TRUE(T.opreste());
    EXPECT_TRUE(T.spune(0, 1, "y"));
    EXPECT_EQ(b.rapoarte.size(), 1u);
}

// --- the improvement search ---

TEST(Imbunatatire, DeadlinePassedOrNothingToGain) {
    const auto zona = dreptunghi(0, 0, 500, 300);
    const auto p = dreptunghi(0, 0, 100, 100);
    _Asezator A({p.get()}, zona.get(), {}, 0, {0}, "orizontal", std::nullopt);
    nest_drept::Aleator rnd(0);
    const auto cl = A.ordini_clasice();
    Asezate as;
    as.seteaza(0, A.loc(0, {}));
    // The deadline has passed: no step, the layout as it was.
    Ceas c;
    _Sesiune S({}, 1, A, c.f());
    c.acum = 5;
    EXPECT_EQ(_recoace(A, S, as, {}, cl, cl.front(), rnd), 0);
    EXPECT_EQ(S.cel_mai_bun->asezate, as);
    // At the shortest length possible the search is over, however much
    // time is left: the clock stands still and the call still returns.
    Ceas d;
    _Sesiune T({}, 100, A, d.f());
    EXPECT_EQ(_recoace(A, T, as, {}, cl, cl.front(), rnd), 0);
    EXPECT_EQ(T.cel_mai_bun->cheie, A.cost(as, {}));
}

// Nothing to gain above the shortest length thinkable (three squares in a
// strip that holds two abreast): the walk stalls, starts again, and goes on
// until the deadline rather than giving up early.
TEST(Imbunatatire, KeepsSearchingUntilTheDeadline) {
    const auto zona = dreptunghi(0, 0, 250, 1000);
    std::vector<geos::Geometrie> p;
    for (int k = 0; k < 3; ++k)
        p.push_back(dreptunghi(0, 0, 100, 100));
    _Asezator A(brute(p), zona.get(), {}, 0, {0}, "orizontal", std::nullopt);
    EXPECT_EQ(A.lungime_minima(), 120.0);
    // A long piece that may turn counts at its shorter side.
    const auto lunga = dreptunghi(0, 0, 200, 50);
    EXPECT_EQ(_Asezator({lunga.get()}, zona.get(), {}, 0, {0, 90}, "orizontal", std::nullopt)
                  .lungime_minima(),
              50.0);
    EXPECT_EQ(_Asezator({lunga.get()}, zona.get(), {}, 0, {90}, "orizontal", std::nullopt)
                  .lungime_minima(),
              200.0);
    const auto cl = A.ordini_clasice();
    const Asezare start = A.asezare(cl.front(), {});
    Ceas c;
    c.pas = 1e-3;
    _Sesiune S({}, 10, A, c.f());
    nest_drept::Aleator rnd(0);
    const int64_t runde = _recoace(A, S, start.asezate, start.rest, cl, cl.front(), rnd);
    EXPECT_GT(runde, 2 * FARA_CASTIG);
    EXPECT_GT(c.acum, 10.0);
    EXPECT_EQ(nest_drept::folosit(S.cel_mai_bun->cheie), 200.0);
    EXPECT_TRUE(S.cel_mai_bun->rest.empty());
}

// A piece standing out at the far end, and room for it lower down: the
// squeeze puts it there, and stops once the frame cannot shrink further.
TEST(Imbunatatire, TheSqueezeShortensTheFarEnd) {
    const auto zona = dreptunghi(0, 0, 1000, 500);
    std::vector<geos::Geometrie> p;
    for (int k = 0; k < 4; ++k)
        p.push_back(dreptunghi(0, 0, 100, 100));
    _Asezator A(brute(p), zona.get(), {}, 0, {0}, "orizontal", std::nullopt);
    Asezate as;
    for (int k = 0; k < 3; ++k)
        as.seteaza(k, A.loc(k, as));
    // Piece 3 by hand, on top of the first.
    const Orientata& o = A.orientata(3, 0);
    as.seteaza(3, std::make_shared<const _Loc>(_Loc{A.scor(0, 300),
                                                    {A.forma.at(3), 0.0},
                                                    A._umflata(3, 0, o.B),
                                                    0,
                                                    300,
                                                    Geo::din(geos::muta(o.B.get(), 0, 300)),
                                                    0,
                                                    -o.x0,
                                                    300 - o.y0}));
    Ceas c;
    _Sesiune S({}, 100, A, c.f());
    S.cel_mai_bun = Notata{A.cost(as, {}), as, {}};
    EXPECT_EQ(nest_drept::folosit(S.cel_mai_bun->cheie), 400.0);
    nest_drept::Aleator rnd(0);
    int64_t runde = 0;
    EXPECT_TRUE(_strange_fasia(A, S, *S.cel_mai_bun, rnd, runde));
    EXPECT_GT(runde, 0);
    EXPECT_EQ(nest_drept::folosit(S.cel_mai_bun->cheie), 100.0);
    EXPECT_TRUE(S.cel_mai_bun->rest.empty());
    EXPECT_EQ(A.cadru.ymax, 500.0);
    Rezultat r;
    for (const auto& [i, l] : S.cel_mai_bun->asezate)
        r.asezari.seteaza(i, {l->unghi, l->dx, l->dy});
    EXPECT_EQ(judecator_forme::judeca(brute(p), zona.get(), {}, 0, r), "");
}

// --- the driver ---

TEST(Aseaza, EmptyZoneAndRefusedNumbers) {
    std::vector<geos::Geometrie> p;
    p.push_back(dreptunghi(0, 0, 10, 10));
    p.push_back(dreptunghi(0, 0, 20, 10));
    Ascultator a;
    for (const GEOSGeometry* z :
         {static_cast<const GEOSGeometry*>(nullptr),
          static_cast<const GEOSGeometry*>(
              geos::verifica(GEOSGeom_createEmptyPolygon_r(geos::context())).release())}) {
        const Rezultat r = aseaza(brute(p), z, {}, 0, {0}, {.progres = a.progres()});
        EXPECT_TRUE(r.asezari.empty());
        EXPECT_EQ(r.afara, (std::vector<int>{0, 1}));
        EXPECT_TRUE(r.info.empty());
        if (z) geos::StergeGeometrie{}(const_cast<GEOSGeometry*>(z));
    }
    EXPECT_TRUE(a.rapoarte.empty());

    const double nan = std::numeric_limits<double>::quiet_NaN();
    const auto zona = dreptunghi(0, 0, 100, 100);
    const auto rau = geos::poligon({{0, 0}, {nan, 0}, {5, 5}});
    EXPECT_THROW(aseaza(brute(p), zona.get(), {}, nan, {0}), Eroare);
    EXPECT_THROW(aseaza(brute(p), zona.get(), {}, 0, {0}, {.compactare = nan}), Eroare);
    EXPECT_THROW(aseaza(brute(p), zona.get(), {}, 0, {0, INFINITY}), Eroare);
    EXPECT_THROW(aseaza({rau.get()}, zona.get(), {}, 0, {0}), Eroare);
    EXPECT_THROW(aseaza({}, zona.get(), {rau.get()}, 0, {0}), Eroare);
    EXPECT_THROW(aseaza({}, zona.get(), {}, 0, {0}, {.prag_rotire = PragRotire::de(nan)}), Eroare);
}

TEST(Aseaza, RectangleRoad) {
    std::vector<geos::Geometrie> p;
    for (int k = 0; k < 6; ++k)
        p.push_back(dreptunghi(0, 0, 100 + 10 * k, 60));
    p.push_back(nullptr);
    const auto zona = dreptunghi(0, 0, 400, 300);
    Ceas c;
    c.pas = 1e-3;
    const Rezultat r0 =
        aseaza(brute(p), zona.get(), {}, 5, {0, 90},
               {.prag_rotire = PragRotire::automat(), .rapid = true, .ceas = c.f()});
    EXPECT_EQ(r0.info.chei(),
              (std::vector<QString>{"cost_start", "cost", "vertical", "rotite", "folosit_start",
                                    "folosit", "umplere_start", "umplere"}));
    EXPECT_EQ(r0.asezari.size(), 6);
    EXPECT_EQ(r0.afara, (std::vector<int>{6}));
    EXPECT_EQ(judecator_forme::judeca(brute(p), zona.get(), {}, 5, r0), "");
    EXPECT_LE(cheie(r0.info, "cost"), cheie(r0.info, "cost_start"));

    // With compaction: one order tried, and the status tells of the best
    // layout so far, never of a better one than the result: the placeholder
    // key said "6 pieces still do not fit, using 0 mm" while all fitted.
    const QRegularExpression ora(QStringLiteral("\nNow: (.*), using (.*) mm of height$"));
    const struct {
        const char* nume;
        double w, h;
        bool toate;
    } zone[] = {{"everything fits", 400, 300, true}, {"two stay out", 240, 140, false}};
    for (const auto& z : zone) {
        SCOPED_TRACE(z.nume);
        const auto zc = dreptunghi(0, 0, z.w, z.h);
        Ascultator a;
        Ceas d;
        d.pas = 1e-3;
        const Rezultat r1 = aseaza(brute(p), zc.get(), {}, 5, {0, 90},
                                   {.progres = a.progres(), .compactare = 0.6, .ceas = d.f()});
        EXPECT_EQ(numar(r1.info, "ordini"), 1.0);
        EXPECT_EQ(judecator_forme::judeca(brute(p), zc.get(), {}, 5, r1), "");
        EXPECT_TRUE(r1.info.contine("secunde"));
        const Cheie& cost = cheie(r1.info, "cost");
        EXPECT_EQ(cost[1] == 0, z.toate);
        ASSERT_GE(a.rapoarte.size(), 2u);
        for (size_t i = 0; i + 1 < a.rapoarte.size(); ++i) {
            const QRegularExpressionMatch m = ora.match(a.rapoarte[i].text);
            ASSERT_TRUE(m.hasMatch()) << a.rapoarte[i].text.toStdString();
            const int ramase = m.captured(1) == limbi::tr("all pieces placed")
                                   ? 0
                                   : m.captured(1).section(u' ', 0, 0).toInt();
            EXPECT_GE(ramase, static_cast<int>(cost[1])) << a.rapoarte[i].text.toStdString();
            EXPECT_LT(ramase, 6) << a.rapoarte[i].text.toStdString();
            EXPECT_GE(m.captured(2).toDouble(), z.toate ? nest_drept::folosit(cost) : 1.0);
        }
        EXPECT_EQ(a.rapoarte.back().text, limbi::tr("Done"));
        EXPECT_EQ(a.rapoarte.back().facut, 1.0);
    }
}

TEST(Aseaza, PlacerRoadFiguresAndTheAutomaticThreshold) {
    auto p = piese_mixte();
    const auto zona = dreptunghi(0, 0, 1200, 600);
    const double total = [&] {
        _Asezator A(brute(p), zona.get(), {}, 4, {0}, "orizontal", std::nullopt);
        double t = 0;
        for (int i : A.piese)
            t += A.arie(i);
        return t;
    }();
    Ceas c;
    const Rezultat r = aseaza(brute(p), zona.get(), {}, 4, {0},
                              {.prag_rotire = PragRotire::automat(), .ceas = c.f()});
    EXPECT_EQ(judecator_forme::judeca(brute(p), zona.get(), {}, 4, r), "");
    EXPECT_EQ(r.info.chei().front(), "cost_start");
    ASSERT_TRUE(r.info.contine("prag"));
    EXPECT_EQ(r.info.chei()[1], "prag");
    EXPECT_FALSE(r.info.contine("ordini"));
    const Cheie& cost = cheie(r.info, "cost");
    EXPECT_EQ(numar(r.info, "umplere"), numere::rotunjeste(100 * (total - cost[0]) / 720000.0, 1));
    EXPECT_EQ(numar(r.info, "rotite"), cost[2]);
    EXPECT_EQ(numar(r.info, "folosit"), nest_drept::folosit(cost));
    EXPECT_FALSE(std::get<bool>(*r.info.gaseste("vertical")));

    // With every angle allowed there are no extra ones: no threshold figure.
    const Rezultat r4 =
        aseaza(brute(p), zona.get(), {}, 4, {0, 90, 180, 270},
               {.umplere = "vertical", .prag_rotire = PragRotire::automat(), .ceas = c.f()});
    EXPECT_FALSE(r4.info.contine("prag"));
    EXPECT_EQ(judecator_forme::judeca(brute(p), zona.get(), {}, 4, r4), "");
    EXPECT_TRUE(std::get<bool>(*r4.info.gaseste("vertical")));
}

TEST(Aseaza, CancelDuringTheFirstPass) {
    auto p = piese_mixte();
    p.push_back(nullptr);
    const auto zona = dreptunghi(0, 0, 2000, 1000);
    Ascultator a;
    a.pana = 4; // the fourth report answers "stop": three pieces were tried
    Ceas c;
    const Rezultat r = aseaza(brute(p), zona.get(), {}, 4, {0},
                              {.progres = a.progres(), .compactare = 10, .ceas = c.f()});
    EXPECT_EQ(a.rapoarte.size(), 4u);
    for (size_t k = 0; k < 4; ++k) {
        EXPECT_EQ(a.rapoarte[k].facut, static_cast<double>(k));
        EXPECT_EQ(a.rapoarte[k].total, 9.0);
        EXPECT_EQ(a.rapoarte[k].text, limbi::tr("Placing pieces: {i} of {n}",
                                                {{"i", static_cast<int>(k + 1)}, {"n", 9}}));
    }
    EXPECT_EQ(r.asezari.size(), 3);
    EXPECT_EQ(r.afara.size(), 7u);
    EXPECT_EQ(r.afara.back(), 9);
    EXPECT_EQ(judecator_forme::judeca(brute(p), zona.get(), {}, 4, r), "");
    EXPECT_FALSE(r.info.contine("ordini"));
    _Asezator A(brute(p), zona.get(), {}, 4, {0}, "orizontal", std::nullopt);
    const auto primele = A.ordini_clasice().front();
    for (size_t k = 0; k < 3; ++k)
        EXPECT_TRUE(r.asezari.contine(primele[k]));
}

// Hundreds of stars, each crossing itself thousands of times: the set-up
// that reads them asks for Stop between them as their coordinates add up,
// and a Stop there places nothing and reads no more.
TEST(Aseaza, StopWhileTheOutlinesAreRead) {
    std::vector<geos::Geometrie> p;
    for (int k = 0; k < 300; ++k) {
        std::vector<Punct2> s;
        for (int i = 0; i < 101; ++i) {
            const double a = 2 * std::numbers::pi * i * 50 / 101;
            s.push_back({(20 + 0.01 * k) * std::cos(a), (20 + 0.01 * k) * std::sin(a)});
        }
        p.push_back(geos::poligon(s));
    }
    const auto zona = dreptunghi(0, 0, 2000, 1000);
    Ascultator a;
    a.pana = 1;
    const std::size_t inainte = nest_engine::amprente_refacute();
    const Rezultat r = aseaza(brute(p), zona.get(), {}, 2, {0, 90}, {.progres = a.progres()});
    ASSERT_EQ(a.rapoarte.size(), 1u);
    // Asked once the coordinates read (102 a ring, its closing point
    // counted) reached the step, not later.
    const double citite = a.rapoarte[0].facut;
    EXPECT_GE(citite * 102, static_cast<double>(nest_engine::COORDONATE_CITITE));
    EXPECT_LE(citite * 102, static_cast<double>(nest_engine::COORDONATE_CITITE + 102));
    EXPECT_EQ(a.rapoarte[0].total, 300.0);
    EXPECT_TRUE(r.asezari.empty());
    EXPECT_EQ(r.afara.size(), 300u);
    EXPECT_EQ(nest_engine::amprente_refacute() - inainte, static_cast<std::size_t>(citite));
}

TEST(Aseaza, SameSeedSameClockSameResult) {
    auto p = piese_mixte();
    const auto zona = zona_l(1400, 900);
    const auto obst = dreptunghi(100, 300, 80, 80);
    const auto o = std::vector<const GEOSGeometry*>{obst.get()};
    const auto ruleaza = [&](double compactare) {
        Ceas c;
        c.pas = 1e-3;
        return aseaza(brute(p), zona.get(), o, 5, {0, 180},
                      {.compactare = compactare,
                       .seed = 3,
                       .prag_rotire = PragRotire::de(0.5),
                       .ceas = c.f(),
                       .lanturi = lanturi_de_test()});
    };
    for (double compactare : {0.0, 0.3}) {
        const Rezultat a = ruleaza(compactare), b = ruleaza(compactare);
        EXPECT_EQ(a.asezari, b.asezari);
        EXPECT_EQ(a.afara, b.afara);
        EXPECT_LE(cheie(a.info, "cost"), cheie(a.info, "cost_start"));
        EXPECT_EQ(judecator_forme::judeca(brute(p), zona.get(), o, 5, a), "") << compactare;
    }
}

// Stopped at its k-th report for growing k, a search that has begun to
// improve never ends with a worse key: a longer run extends a shorter one.
TEST(Aseaza, LaterStopsNeverEndWorse) {
    auto p = piese_mixte();
    const auto zona = dreptunghi(0, 0, 1300, 700);
    _Asezator A(brute(p), zona.get(), {}, 4, {0, 90}, "orizontal", std::nullopt);
    const auto cl = A.ordini_clasice();
    const Asezare start = A.asezare(cl.front(), {});
    // How many reports the first compaction takes when left alone.
    Ascultator numar;
    Ceas c0;
    _Sesiune S0(numar.progres(), 1000, A, c0.f());
    imbunatateste(A, S0, start.asezate, start.rest);
    const size_t k0 = numar.rapoarte.size();
    Cheie inainte{};
    for (size_t k = k0 + 1; k < k0 + 300; k += 53) {
        Ascultator a;
        a.pana = k;
        Ceas c;
        _Sesiune S(a.progres(), 1000, A, c.f());
        nest_drept::Aleator rnd(0);
        _recoace(A, S, start.asezate, start.rest, cl, cl.front(), rnd);
        const Cheie cheie_k = S.cel_mai_bun->cheie;
        if (k > k0 + 1) {
            EXPECT_LE(cheie_k, inainte) << k;
        }
        EXPECT_LE(cheie_k, A.cost(start.asezate, start.rest));
        inainte = cheie_k;
    }
}

// --- the first layout on a clock ---

namespace {

std::vector<geos::Geometrie> stele(int n) {
    std::vector<geos::Geometrie> p;
    for (int k = 0; k < n; ++k)
        p.push_back(stea(0, 0, 5 + k % 4, 90 + 7 * k, 40 + 3 * k, 5 * k));
    return p;
}

bool fractionar(double x) {
    return x != std::floor(x);
}

} // namespace

// A location among many placed outlines can take seconds: it reports from
// inside (the bar moves within one piece), and a stop answered there ends
// the call at once with the pieces placed before it.
TEST(PrimaAsezare, ReportsAndStopsInsideALocation) {
    const auto p = stele(12);
    const auto zona = dreptunghi(0, 0, 2000, 1000);
    const auto ruleaza = [&](Ascultator& a) {
        Ceas c;
        c.pas = 0.01;
        return aseaza(brute(p), zona.get(), {}, 4, {0, 90},
                      {.progres = a.progres(), .ceas = c.f()});
    };
    Ascultator a;
    const Rezultat r = ruleaza(a);
    EXPECT_EQ(r.asezari.size(), 12);
    EXPECT_EQ(judecator_forme::judeca(brute(p), zona.get(), {}, 4, r), "");
    size_t k = 0;
    while (k < a.rapoarte.size() && !fractionar(a.rapoarte[k].facut))
        ++k;
    ASSERT_LT(k, a.rapoarte.size()) << "no report from inside a location";
    const Raport& in = a.rapoarte[k];
    const int nr = static_cast<int>(std::floor(in.facut));
    EXPECT_EQ(in.total, 12.0);
    EXPECT_EQ(in.text, limbi::tr("Placing pieces: {i} of {n}", {{"i", nr + 1}, {"n", 12}}));
    // The bar only moves forward; "Done" closes it.
    for (size_t j = 1; j + 1 < a.rapoarte.size(); ++j)
        EXPECT_LE(a.rapoarte[j - 1].facut, a.rapoarte[j].facut) << j;
    EXPECT_EQ(a.rapoarte.back().text, limbi::tr("Done"));

    Ascultator b;
    b.pana = k + 1;
    const Rezultat s = ruleaza(b);
    EXPECT_EQ(b.rapoarte.size(), k + 1);
    EXPECT_EQ(s.asezari.size(), nr);
    EXPECT_EQ(s.afara.size(), static_cast<size_t>(12 - nr));
    EXPECT_EQ(judecator_forme::judeca(brute(p), zona.get(), {}, 4, s), "");
}

// Past its limit (the compaction time and REZERVA_PRIMA) the first layout
// stops placing outlines one by one and packs the rest by their boxes:
// every piece placed, soundly, and the call ends soon after the limit.
TEST(PrimaAsezare, PastItsLimitTheRestIsPackedByBoxes) {
    const auto p = stele(14);
    const auto zona = dreptunghi(0, 0, 2000, 1000);
    for (double compactare : {0.0, 3.0}) {
        Ascultator a;
        Ceas c;
        c.pas = 0.1;
        const Rezultat r =
            aseaza(brute(p), zona.get(), {}, 4, {0, 90},
                   {.progres = a.progres(), .compactare = compactare, .ceas = c.f()});
        EXPECT_EQ(r.asezari.size(), 14) << compactare;
        EXPECT_EQ(judecator_forme::judeca(brute(p), zona.get(), {}, 4, r), "") << compactare;
        int ultima = 0;
        for (const Raport& x : a.rapoarte)
            if (x.text.startsWith(QStringLiteral("Placing pieces:")))
                ultima = static_cast<int>(x.facut) + 1;
        EXPECT_GT(ultima, 1);
        EXPECT_LT(ultima, 14) << "the limit never cut the first layout";
        EXPECT_LT(c.acum, compactare + REZERVA_PRIMA + 2.5) << compactare;
    }
}

// Calls on two threads at once share nothing: each gives what it gives alone.
TEST(Aseaza, TwoThreadsAtOnce) {
    limbi::tr("Done"); // the table is loaded once, before the threads
    const auto ruleaza = [] {
        auto p = piese_mixte();
        const auto zona = dreptunghi(0, 0, 1300, 700);
        Ceas c;
        c.pas = 1e-3;
        return aseaza(brute(p), zona.get(), {}, 4, {0, 90},
                      {.compactare = 0.1, .ceas = c.f(), .lanturi = lanturi_de_test(3)});
    };
    const Rezultat singur = ruleaza();
    Rezultat a, b;
    std::thread ta([&] { a = ruleaza(); }), tb([&] { b = ruleaza(); });
    ta.join();
    tb.join();
    EXPECT_EQ(a.asezari, singur.asezari);
    EXPECT_EQ(b.asezari, singur.asezari);
}

// A fixed number of chains, each on its own clock, shares out the same
// work whether the chains take turns on one thread or run on all of them:
// the same layout, from the same steps. Concave pieces, an obstacle, extra
// angles, and stretches short enough that the chains share many times.
TEST(Aseaza, SameLayoutOnOneThreadOrMany) {
    std::vector<geos::Geometrie> p = piese_mixte();
    for (int k = 0; k < 6; ++k)
        p.push_back(stea(0, 0, 5 + k, 70 + 5 * k, 30, 7.0 * k));
    const auto zona = zona_l(700, 3000);
    const auto obst = dreptunghi(100, 200, 90, 60);
    const auto o = std::vector<const GEOSGeometry*>{obst.get()};
    const auto ruleaza = [&](bool paralel) {
        seteaza_paralel(paralel);
        // The call's own clock stands: how often the first layout reads it
        // depends on the threads, and it would move the chains' start.
        Ceas c;
        Lanturi l = lanturi_de_test(4, 2e-4);
        l.perioada = 0.05;
        Rezultat r = aseaza(brute(p), zona.get(), o, 4, {0, 90},
                            {.compactare = 0.6,
                             .seed = 2,
                             .prag_rotire = PragRotire::de(0.2),
                             .ceas = c.f(),
                             .lanturi = l});
        seteaza_paralel(true);
        return r;
    };
    const Rezultat unul = ruleaza(false), multe = ruleaza(true);
    EXPECT_EQ(unul.asezari, multe.asezari);
    EXPECT_EQ(unul.afara, multe.afara);
    EXPECT_EQ(cheie(unul.info, "cost"), cheie(multe.info, "cost"));
    EXPECT_EQ(numar(unul.info, "ordini"), numar(multe.info, "ordini"));
    EXPECT_EQ(unul.pasi.rr, multe.pasi.rr);
    EXPECT_EQ(unul.pasi.strangeri, multe.pasi.strangeri);
    EXPECT_EQ(unul.pasi.preluari, multe.pasi.preluari);
    EXPECT_EQ(unul.pasi.separari, multe.pasi.separari);
    EXPECT_EQ(unul.pasi.separari_castigate, multe.pasi.separari_castigate);
    // Enough work shared out to tell the two apart: walk moves and squeeze rounds.
    EXPECT_GT(multe.pasi.rr + multe.pasi.separari, 40);
    EXPECT_GT(multe.pasi.preluari, 0);
    EXPECT_GT(multe.asezari.size(), 8u);
    EXPECT_LE(cheie(multe.info, "cost"), cheie(multe.info, "cost_start"));
    EXPECT_EQ(judecator_forme::judeca(brute(p), zona.get(), o, 4, multe), "");
}

// A stop answered during the search reaches every chain: the call returns at
// once with the best layout shared so far, though each chain's clock would
// have run for a long while yet, and "Done" is not sent.
TEST(Aseaza, AStopReachesEveryChain) {
    std::vector<geos::Geometrie> p = piese_mixte();
    const auto zona = dreptunghi(0, 0, 1300, 700);
    int compactari = 0;
    bool done = false;
    // Past the compaction of the first layout, within the chains' walks.
    const Progres progres = [&](double, double, const QString& t) {
        done = done || t == limbi::tr("Done");
        return !(t.startsWith(QStringLiteral("Compacting")) && ++compactari == 200);
    };
    Ceas c;
    c.pas = 1e-3;
    const Rezultat r = aseaza(brute(p), zona.get(), {}, 4, {0, 90},
                              {.progres = progres,
                               .compactare = 1e5,
                               .ceas = c.f(),
                               .lanturi = lanturi_de_test(4, 1e-6)});
    EXPECT_EQ(compactari, 200);
    EXPECT_FALSE(done);
    EXPECT_GT(numar(r.info, "ordini"), 1.0);
    EXPECT_EQ(r.asezari.size(), 9);
    EXPECT_EQ(judecator_forme::judeca(brute(p), zona.get(), {}, 4, r), "");
}

// The layout returned is the best any chain reached. One stretch: the
// chains never take up each other's layouts and end on different ones, so
// returning another chain's would show.
TEST(Aseaza, ReturnsTheBestTheChainsFound) {
    std::vector<geos::Geometrie> p = piese_mixte();
    for (int k = 0; k < 6; ++k)
        p.push_back(stea(0, 0, 5 + k, 70 + 5 * k, 30, 7.0 * k));
    const auto zona = zona_l(700, 3000);
    Ceas c;
    Lanturi l = lanturi_de_test(4, 2e-4);
    l.perioada = 1;
    const Rezultat r = aseaza(brute(p), zona.get(), {}, 4, {0, 90},
                              {.compactare = 0.6,
                               .seed = 2,
                               .prag_rotire = PragRotire::de(0.2),
                               .ceas = c.f(),
                               .lanturi = l});
    const std::vector<nest_drept::Cheie>& k = r.pasi.chei_lanturi;
    ASSERT_EQ(k.size(), 4u);
    const nest_drept::Cheie cel = *std::min_element(k.begin(), k.end());
    ASSERT_NE(cel, *std::max_element(k.begin(), k.end())) << "the chains ended alike";
    EXPECT_LE(cheie(r.info, "cost"), cel);
    EXPECT_EQ(judecator_forme::judeca(brute(p), zona.get(), {}, 4, r), "");
}

// A compaction stopped part way reports the seconds from its start to Stop,
// not to the moment the search, winding down, returned: here the clock runs
// a hundred times faster once Stop is given, as if the search's last steps
// took long. Judged against the clock's reading when the search first
// refused to go on, the next reading of the thread that heard Stop: the
// time the machine takes to get there, magnified too, is not the search's.
TEST(Aseaza, AStoppedCompactionReportsTheTimeToStop) {
    auto p = piese_mixte();
    const auto zona = dreptunghi(0, 0, 1300, 700);
    struct CeasOprit {
        std::mutex m;
        std::chrono::steady_clock::time_point t0 = std::chrono::steady_clock::now();
        std::optional<double> oprit_la;
        std::optional<std::thread::id> a_auzit;
        std::optional<double> citit_la_oprire;
        double real() const {
            return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        }
        double acum() {
            std::lock_guard g(m);
            const double r = real();
            const double t = oprit_la ? *oprit_la + 100 * (r - *oprit_la) : r;
            if (a_auzit == std::this_thread::get_id() && !citit_la_oprire) citit_la_oprire = t;
            return t;
        }
    } ceas;
    double start = -1;
    const Progres progres = [&](double, double, const QString&) {
        const double t = ceas.acum();
        if (start < 0) start = t;
        std::lock_guard g(ceas.m);
        if (ceas.oprit_la) return false;
        if (ceas.real() < 1.5) return true;
        ceas.oprit_la = ceas.real();
        ceas.a_auzit = std::this_thread::get_id();
        return false;
    };
    const Rezultat r =
        aseaza(brute(p), zona.get(), {}, 4, {0, 90},
               {.progres = progres, .compactare = 30, .ceas = [&] { return ceas.acum(); }});
    ASSERT_TRUE(ceas.oprit_la);
    ASSERT_TRUE(ceas.citit_la_oprire) << "the search never read its clock after Stop";
    ASSERT_TRUE(r.info.contine("secunde"));
    // The call's clock started before the first report; the figure is rounded
    // to a tenth.
    const double oprire = *ceas.citit_la_oprire;
    EXPECT_LE(numar(r.info, "secunde"), oprire + 0.06);
    EXPECT_GE(numar(r.info, "secunde"), oprire - start - 0.06);
    EXPECT_EQ(judecator_forme::judeca(brute(p), zona.get(), {}, 4, r), "");
}
