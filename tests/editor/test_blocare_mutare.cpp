// Moves, resizes, rotation and the remembered transform.

#include "ajutor.h"

#include <random>

using namespace ajutor;

namespace {

// Writes the lock straight into the shape, tying an edge to the same-named edge of ref. Nothing is
// recalculated here, so callers run recalculeaza() before they read boxes or capture a record.
void blocheaza_la(model::Forma& f, const QString& latura, const QString& ref, const QString& d) {
    f.cote.seteaza(latura, model::CotaBlocata{ref, latura, d});
}

class Mutare : public EditorTest {
protected:
    // Ref covers -100..300 on both axes and R is a 10 x 10 square at (10, 20). R's gaps to Ref are
    // therefore 110 left, 280 right, 120 below and 270 above, the distances used by the tests
    // below.
    void SetUp() override {
        pune({dreptunghi("Ref", "-100", "-100", "400", "400"), dreptunghi("R", "10", "20"),
              forma("C", "cerc", {{"cx", "=W/2"}, {"cy", "30"}, {"r", "5"}}),
              forma("L1", "linie", {{"x1", "0"}, {"y1", "0"}, {"x2", "5"}, {"y2", "5"}}),
              forma(
                  "K", "cota",
                  {{"x1", "0"}, {"y1", "0"}, {"x2", "5"}, {"y2", "0"}, {"x3", "2"}, {"y3", "3"}})});
    }
    // Both the lock and its distance must exist, since each is dereferenced without a check.
    QString d(const QString& n, const QString& l) { return *f(n).cote.gaseste(l)->d; }
};

} // namespace

// Moves shapes that have no locks, so the shift lands in the coordinate fields. A field holding a
// formula keeps its text and is named in the returned list, while the shape's other coordinates
// still move.
TEST_F(Mutare, CampuriPozitie) {
    struct Caz {
        const char* nume;
        double dx, dy;
        std::initializer_list<std::pair<const char*, const char*>> campuri;
        QStringList blocate;
    };
    // The trailing zeros show whether a zero move rewrites the field: reformatting the number
    // would give "10" and fail the first case.
    f("R").campuri.seteaza("x", "10.00");
    const Caz cazuri[] = {
        {"R", 0, 0, {{"x", "10.00"}, {"y", "20"}}, {}},
        {"R", 5, -2.5, {{"x", "15"}, {"y", "17.5"}, {"w", "10"}}, {}},
        {"C", 5, 5, {{"cx", "=W/2"}, {"cy", "35"}, {"r", "5"}}, {"C.cx"}},
        {"L1", 1, 1, {{"x1", "1"}, {"x2", "6"}, {"y1", "1"}, {"y2", "6"}}, {}},
        {"K", 1, 0, {{"x1", "1"}, {"x2", "6"}, {"x3", "3"}, {"y3", "3"}}, {}},
    };
    for (const Caz& c : cazuri) {
        // The unknown name is dropped from the record instead of raising an error, hence a size of
        // 1.
        const auto rec = ed.originale({c.nume, "lipsa"});
        ASSERT_EQ(rec.size(), 1);
        EXPECT_EQ(ed.muta(rec, c.dx, c.dy), c.blocate) << c.nume;
        for (const auto& [k, v] : c.campuri)
            EXPECT_EQ(camp(c.nume, k), v) << c.nume << "." << k;
        ed.muta(rec, 0, 0); // back to the record
    }
}

// When an edge is locked, a move changes the lock's distance and not the x or y field. Moving
// right by 3 turns a left distance of 8 into 11 and a right distance of 8 into 5.
TEST_F(Mutare, CoteInLocDeCampuri) {
    struct Caz {
        std::initializer_list<std::pair<const char*, const char*>> cote;
        double dx, dy;
        std::initializer_list<std::pair<const char*, const char*>> dupa;
    };
    // Distances may go below zero (2 - 5 = -3). With both opposite edges locked the two change by
    // opposite amounts, 110 + 4 and 280 - 4, so their sum stays 390 and the width stays 10.
    const Caz cazuri[] = {
        {{{"st", "8"}}, 3, 0, {{"st", "11"}}},
        {{{"dr", "8"}}, 3, 0, {{"dr", "5"}}},
        {{{"st", "2"}}, -5, 0, {{"st", "-3"}}},
        {{{"st", "110"}, {"dr", "280"}}, 4, 0, {{"st", "114"}, {"dr", "276"}}},
        {{{"jos", "120"}, {"sus", "270"}}, 0, -1, {{"jos", "119"}, {"sus", "271"}}},
    };
    for (const Caz& c : cazuri) {
        // Captured before this case's locks are written; the zero move at the end of the loop uses
        // it, and the clear on the next line removes locks left from the previous case.
        auto r = ed.originale({"R"});
        f("R").cote.clear();
        for (const auto& [l, v] : c.cote)
            blocheaza_la(f("R"), l, "Ref", v);
        ed.recalculeaza();
        // A second record is needed because the move starts from the captured distances, and the
        // first one does not hold these locks.
        const auto cu_cote = ed.originale({"R"});
        const double lat = ed.calc->cutii.value("R")[2] - ed.calc->cutii.value("R")[0];
        EXPECT_TRUE(ed.muta(cu_cote, c.dx, c.dy).isEmpty());
        for (const auto& [l, v] : c.dupa)
            EXPECT_EQ(d("R", l), v) << l;
        // The fields keep their old text although the box has moved: on a locked axis the distance
        // decides the position.
        EXPECT_EQ(camp("R", "x"), "10");
        EXPECT_EQ(camp("R", "y"), "20");
        EXPECT_NEAR(ed.calc->cutii.value("R")[2] - ed.calc->cutii.value("R")[0], lat, 1e-9);
        ed.muta(r, 0, 0);
    }
}

// Follows one locked shape through three situations: its reference moves along with it, it moves
// alone with a formula distance, and it is moved repeatedly from one record.
TEST_F(Mutare, ReferintaMutataSiFormule) {
    blocheaza_la(f("R"), "jos", "Ref", "120");
    blocheaza_la(f("R"), "sus", "Ref", "=gap");
    // The variable has to be there before the recalculation that resolves "=gap". Its value, 270,
    // is R's present gap to the top of Ref, so the lock does not shift R.
    ed.doc->variabile.append(model::Variabila{"gap", "270"});
    ed.recalculeaza();
    // Moving the reference too: the lock stays, the reference's field moves.
    EXPECT_TRUE(ed.muta(ed.originale({"Ref", "R"}), 0, 7).isEmpty());
    // -100 + 7 = -93. R follows through its lock, so adding 7 to its distance as well would move
    // it twice.
    EXPECT_EQ(camp("Ref", "y"), "-93");
    EXPECT_EQ(d("R", "jos"), "120");
    EXPECT_EQ(camp("R", "y"), "20");
    // Alone, the formula distance is reported and kept.
    const auto rec = ed.originale({"R"});
    // The message uses the display word "top" for the edge stored as "sus". The plain number on
    // the opposite edge still takes the shift, 120 + 2 = 122.
    EXPECT_EQ(ed.muta(rec, 0, 2), QStringList{"R: dimension top"});
    EXPECT_EQ(d("R", "sus"), "=gap");
    EXPECT_EQ(d("R", "jos"), "122");
    // Only the last call of a gesture counts.
    ed.muta(rec, 2, 0);
    // Starting from the record gives 10 + 5 = 15; adding to the previous call would give 17.
    ed.muta(rec, 5, 0);
    const auto doi = f("R").campuri;
    // Repeating a call with the same arguments must leave the fields identical, which a move that
    // accumulates would not do.
    ed.muta(rec, 5, 0);
    EXPECT_EQ(f("R").campuri, doi);
    EXPECT_EQ(camp("R", "x"), "15");
    // The record holds 120, so a call with no vertical shift also takes back the 122 written
    // earlier.
    EXPECT_EQ(d("R", "jos"), "120");
}

TEST_F(Mutare, MutaCu) {
    pas([&] { ed.muta_cu(5, 5); }, 0);
    EXPECT_TRUE(jurnal.isEmpty());
    ed.selecteaza({"C"});
    // With cy a formula too, no coordinate of C can move. The call still expects one step and
    // reports both fields in a single message.
    f("C").campuri.seteaza("cy", "=W");
    ed.recalculeaza();
    pas([&] { ed.muta_cu(5, 5); }, 1);
    EXPECT_EQ(mesaje, QStringList{"Not moved (they are formulas): C.cx, C.cy"});
    ed.selecteaza({"R"});
    pas([&] { ed.muta_cu(1, 2); }, 1);
    EXPECT_EQ(camp("R", "x"), "11");
    ed.anuleaza();
    EXPECT_EQ(camp("R", "x"), "10");
}

// A resize writes the new width where the old one came from: into the field if it holds a number,
// or into the variable if the field is just that variable's name and the variable holds a plain
// number. Other expressions stay and are returned as blocked.
TEST_F(Mutare, Redimensioneaza) {
    f("R").campuri = {{"x", "0"}, {"y", "0"}, {"w", "100"}, {"h", "50"}};
    ed.doc->variabile = {{"L", "100"}, {"F", "2*3"}};
    ed.recalculeaza();
    struct Caz {
        const char* w;
        calcul::Cutie cutie;
        const char* w_dupa;
        const char* L;
        QStringList blocate;
    };
    // The target is 120 wide. "L*2" is not a lone variable, and F is one but is itself defined by
    // "2*3", so both are reported. In the last case the box is already 100 wide, so L keeps its
    // value.
    const Caz cazuri[] = {
        {"100", {10, 0, 130, 50}, "120", "100", {}},
        {"L", {10, 0, 130, 50}, "L", "120", {}},
        {"=L", {10, 0, 130, 50}, "=L", "120", {}},
        {"L*2", {10, 0, 130, 50}, "L*2", "100", {"R.w = L*2"}},
        {"F", {10, 0, 130, 50}, "F", "100", {"R.w = F"}},
        {"L", {0, 0, 100, 50}, "L", "100", {}},
    };
    for (const Caz& c : cazuri) {
        f("R").campuri.seteaza("w", c.w);
        // Earlier cases may have written 120 into the variable, so it is reset before the original
        // is captured.
        ed.doc->variabile[0].formula = "100";
        ed.recalculeaza();
        const auto orig = ed.original_redim("R");
        // Stretches to 500 first. The second call must start from orig again, variable included:
        // in the last case L has to come back to 100.
        ed.redimensioneaza("R", orig, {0, 0, 500, 500}); // an earlier call of the gesture
        EXPECT_EQ(ed.redimensioneaza("R", orig, c.cutie), c.blocate) << c.w;
        EXPECT_EQ(camp("R", "w"), c.w_dupa);
        EXPECT_EQ(ed.doc->variabile[0].formula, c.L);
        EXPECT_EQ(camp("R", "x"), formule::fmt(c.cutie[0]));
        EXPECT_EQ(camp("R", "y"), "0");
        EXPECT_EQ(camp("R", "h"), "50");
    }
    // A lone variable in two fields takes the later value.
    f("R").campuri = {{"x", "0"}, {"y", "0"}, {"w", "L"}, {"h", "L"}};
    ed.recalculeaza();
    ed.redimensioneaza("R", ed.original_redim("R"), {0, 0, 120, 80});
    EXPECT_EQ(ed.doc->variabile[0].formula, "80");
}

// With both side edges locked the width follows from the two distances, so a resize can set
// neither x nor w. Both are reported and the fields stay.
TEST_F(Mutare, RedimensioneazaBlocat) {
    // 110 and 280 match where R already stands (-100 + 110 = 10, 300 - 280 = 20), so locking does
    // not move it.
    blocheaza_la(f("R"), "st", "Ref", "110");
    blocheaza_la(f("R"), "dr", "Ref", "280");
    ed.recalculeaza();
    const auto c = ed.calc->cutii.value("R");
    const auto bl = ed.redimensioneaza("R", ed.original_redim("R"), {c[0] - 5, c[1], c[2], c[3]});
    // A hard assertion, because the next lines index both entries.
    ASSERT_EQ(bl.size(), 2);
    EXPECT_TRUE(bl[0].startsWith("R.x (")) << bl[0].toStdString();
    EXPECT_TRUE(bl[1].startsWith("R.w (")) << bl[1].toStdString();
    EXPECT_EQ(camp("R", "x"), "10");
}

// A circle resized to an unequal box gains rx and ry: 20 x 40 gives 10 and 20, with the centre at
// the middle of the box. An equal box on a plain circle changes just r. A zero width is held at a
// radius of 0.001.
TEST_F(Mutare, RedimensioneazaCerc) {
    struct Caz {
        std::initializer_list<std::pair<const char*, const char*>> inainte;
        calcul::Cutie cutie;
        std::initializer_list<std::pair<const char*, const char*>> dupa;
        qsizetype blocate;
    };
    const Caz cazuri[] = {
        {{{"cx", "0"}, {"cy", "0"}, {"r", "10"}},
         {-10, -10, 10, 30},
         {{"cx", "0"}, {"cy", "10"}, {"r", "10"}, {"rx", "10"}, {"ry", "20"}},
         0},
        {{{"cx", "0"}, {"cy", "0"}, {"r", "10"}, {"rx", "10"}, {"ry", "20"}},
         {0, 0, 8, 8},
         {{"cx", "4"}, {"r", "4"}, {"rx", "4"}, {"ry", "4"}},
         0},
        {{{"cx", "0"}, {"cy", "0"}, {"r", "10"}},
         {0, 0, 0, 20},
         {{"r", "0.001"}, {"rx", "0.001"}, {"ry", "10"}},
         0},
        {{{"cx", "0"}, {"cy", "0"}, {"r", "10"}}, {0, 0, 30, 30}, {{"cx", "15"}, {"r", "15"}}, 0},
        {{{"cx", "0"}, {"cy", "0"}, {"r", "W/2"}}, {0, 0, 30, 30}, {{"cx", "0"}, {"r", "W/2"}}, 1},
    };
    for (const Caz& c : cazuri) {
        // Cleared first, since setting the listed fields would leave rx and ry from the previous
        // case in place.
        f("C").campuri.clear();
        for (const auto& [k, v] : c.inainte)
            f("C").campuri.seteaza(k, v);
        ed.recalculeaza();
        EXPECT_EQ(ed.redimensioneaza("C", ed.original_redim("C"), c.cutie).size(), c.blocate);
        for (const auto& [k, v] : c.dupa)
            EXPECT_EQ(camp("C", k), v) << k;
    }
    // Looks at the last case, where r is the formula "W/2": a refused resize must not add the
    // ellipse fields either.
    EXPECT_FALSE(f("C").campuri.contine("rx"));
}

namespace {

class Rotire : public EditorTest {
protected:
    // Together the shapes span 0..40 by 0..30, so their common centre is (20, 15).
    void SetUp() override {
        pune({dreptunghi("A", "0", "0", "10", "10"), dreptunghi("B", "20", "5", "20", "25")});
    }
};

} // namespace

TEST_F(Rotire, CentruSiPasi) {
    EXPECT_EQ(ed.centru_selectie(), std::make_pair(0.0, 0.0));
    ed.selecteaza({"A", "B"});
    EXPECT_EQ(ed.centru_selectie(), std::make_pair(20.0, 15.0));
    // The names are given in the opposite order to the selection, and the rotation is still
    // recorded: the order of names does not matter.
    ed.porneste_repetare({"B", "A"});
    // Angles this close to zero count as no rotation and must not create an undo step.
    for (double u : {0.0, 5e-13})
        pas([&] { ed.roteste(u); }, 0);
    pas([&] { ed.roteste(90); }, 1);
    EXPECT_EQ(ed._repeta->M, transformari::rotatie(90, 20, 15));
    // A quarter turn about (20, 15) sends (x, y) to (35 - y, x - 5), so A's 0..10 square lands on
    // 25..35 by -5..5.
    const auto c = ed.calc->cutii.value("A");
    EXPECT_NEAR(c[0], 25, 1e-9);
    EXPECT_NEAR(c[1], -5, 1e-9);
}

// Angles are measured from the captured state and do not add up: 30 followed by 45 gives 45. Going
// back to 0 restores the exact saved form, with no rounding left behind.
TEST_F(Rotire, DinStareaCapturata) {
    const auto s = ed.stare();
    auto prep = ed.pregateste_rotire({"A", "B", "lipsa"});
    EXPECT_EQ(prep.size(), 2);
    const model::Json a0 = f("A").to_dict();
    ed.roteste_la(prep, 30, 0, 0);
    ed.roteste_la(prep, 45, 0, 0);
    const model::Json a45 = f("A").to_dict();
    ed.roteste_la(prep, 0, 0, 0);
    EXPECT_EQ(f("A").to_dict(), a0);
    ed.roteste_la(prep, 45, 0, 0);
    EXPECT_EQ(f("A").to_dict(), a45);
    // Full turns in either direction must also count as the unchanged drawing, compared with the
    // state taken at the start.
    for (double u : {360.0, -720.0}) {
        ed.roteste_la(prep, u, 0, 0);
        EXPECT_FALSE(ed.alt_desen(s)) << u;
    }
    // A shape deleted after the capture is skipped and not brought back, while B still turns: its
    // top at 30 becomes a left edge at -30.
    ed.doc->sterge({"A"});
    ed.recalculeaza();
    ed.roteste_la(prep, 90, 0, 0);
    EXPECT_EQ(ed.doc->forma("A"), nullptr);
    EXPECT_NEAR(ed.calc->cutii.value("B")[0], -30, 1e-9);
}

TEST_F(Rotire, TransformareMemorata) {
    // Nothing is remembered until a repetition has been started.
    ed.noteaza({"A"}, transformari::translatie(1, 1));
    EXPECT_FALSE(ed._repeta);
    ed.porneste_repetare({"A"});
    EXPECT_TRUE(ed._repeta->sursa.isEmpty());
    ed.porneste_repetare({"A"}, QStringList{"B"});
    EXPECT_EQ(ed._repeta->sursa, QStringList{"B"});
    ed.selecteaza({"A"});
    ed.muta_cu(15, 5);
    ed.roteste(30);
    // The move comes first and takes A to 15..25 by 5..15, so the rotation is about (20, 10). The
    // order of composition matters.
    const auto m =
        transformari::compune(transformari::rotatie(30, 20, 10), transformari::translatie(15, 5));
    for (double v : {m.a - ed._repeta->M.a, m.e - ed._repeta->M.e, m.f - ed._repeta->M.f})
        EXPECT_NEAR(v, 0, 1e-9);
    const auto inainte = ed._repeta->M;
    // The selection no longer matches the shapes the repetition was started for, so this move must
    // not enter the remembered transform.
    ed.selecteaza({"A", "B"});
    ed.muta_cu(1, 0);
    EXPECT_EQ(ed._repeta->M, inainte);
}

// After any mix of locks, moves and resizes, the saved drawing recalculated
// from scratch gives the live geometry.
TEST_F(Rotire, SalvatEgalCuViu) {
    // A fixed seed makes a failure repeatable from run to run of the same build.
    std::mt19937 gen(12345);
    auto la = [&gen](int n) { return static_cast<int>(gen() % static_cast<unsigned>(n)); };
    QStringList nume{"A", "B"};
    for (int i = 0; i < 8; ++i) {
        const QString n = QStringLiteral("R%1").arg(i);
        // Corners fall in -100..99 and sizes in 5..304, so no shape starts out empty and many
        // overlap.
        ed.doc->adauga(dreptunghi(n, formule::fmt(la(200) - 100.0), formule::fmt(la(200) - 100.0),
                                  formule::fmt(5.0 + la(300)), formule::fmt(5.0 + la(300))));
        nume << n;
    }
    ed.recalculeaza();
    const QStringList laturi{"st", "dr", "jos", "sus"};
    for (int pas_ = 0; pas_ < 300; ++pas_) {
        const QString n = nume[la(static_cast<int>(nume.size()))];
        switch (la(6)) {
        case 0:
            ed.blocheaza(n, laturi[la(4)]);
            break;
        case 1:
            // The reference is drawn from the full list, so it can be n itself or a shape that
            // already depends on n.
            ed.blocheaza(n, laturi[la(4)], nume[la(static_cast<int>(nume.size()))], laturi[la(4)]);
            break;
        case 2:
            ed.muta(ed.originale({n, nume[la(static_cast<int>(nume.size()))]}), la(40) - 20.0,
                    la(40) - 20.0, la(2) == 0);
            break;
        case 3: {
            const auto o = ed.original_redim(n);
            const auto c = o.cutie;
            // The box can only grow, by 0 to 9 on three sides; the bottom edge stays.
            ed.redimensioneaza(n, o, {c[0] - la(10), c[1], c[2] + la(10), c[3] + la(10)});
            break;
        }
        case 4:
            ed.deblocheaza({n}, {laturi[la(4)]});
            break;
        default:
            ed.seteaza_fix(n, la(2) ? "x" : "y", la(2) == 0);
        }
        // Compares after every tenth operation, 30 times in total, since each check saves, parses
        // and recalculates the whole drawing.
        if (pas_ % 10 != 9) continue;
        const model::Document citit =
            model::Document::from_dict(model::citeste_json(model::text_fisier(*ed.doc)));
        const calcul::Calcul nou(citit);
        for (const QString& x : nume) {
            const auto a = ed.calc->cutii.value(x);
            const auto b = nou.cutii.value(x);
            for (size_t k = 0; k < 4; ++k)
                ASSERT_NEAR(a[k], b[k], 1e-6) << x.toStdString() << " pas " << pas_;
            // Errors must agree as well, not just the boxes.
            EXPECT_EQ(ed.calc->erori.value(x), nou.erori.value(x));
        }
    }
    qsizetype cote = 0;
    for (const QString& x : nume)
        cote += f(x).cote.size();
    // Guards against an empty success: if hardly any locks survived, the comparisons above would
    // say little about them.
    EXPECT_GT(cote, 4);
}
