// References between shapes, free distances, locking sides and containers.

#include "ajutor.h"

#include <cmath>

using namespace ajutor;

namespace {

QSet<QString> set(std::initializer_list<QString> l) {
    return QSet<QString>(l);
}

// Writes the lock straight into the shape: side `latura` stays at distance `d` from edge `muchie`
// of shape `ref`. Unlike the editor's own call, it leaves no step and does not look for a cycle.
void blocheaza_la(model::Forma& f, const QString& latura, const QString& ref, const QString& muchie,
                  const QString& d) {
    f.cote.seteaza(latura, model::CotaBlocata{ref, muchie, d});
}

// Reads the box of the latest pass, so a field edited directly shows here only after a
// recalculation.
calcul::Cutie cutie(editor::Editor& ed, const QString& n) {
    return ed.calc->cutii.value(n);
}

void aceeasi_cutie(const calcul::Cutie& a, const calcul::Cutie& b) {
    for (size_t i = 0; i < 4; ++i)
        EXPECT_NEAR(a[i], b[i], 1e-9) << i;
}

class Referinte : public EditorTest {};

} // namespace

TEST_F(Referinte, DependenteDirecteSiIndirecte) {
    auto a = dreptunghi("A");
    auto b = dreptunghi("B", "20");
    // B refers to A through a lock and C refers to B through a field, so the chain below crosses
    // both kinds of reference.
    blocheaza_la(*b, "st", "A", "dr", "5");
    auto c = dreptunghi("C", "B.dr + 5");
    auto d = dreptunghi("D", "Q.x + 1"); // Q names no shape
    // E and E2 refer to each other. The walk over dependents must still end, and it gives both
    // names.
    auto e = dreptunghi("E", "E2.x");
    auto e2 = dreptunghi("E2", "E.x");
    pune({a, b, c, d, e, e2, dreptunghi("S")});
    // The result includes the shape itself, even for one nothing depends on and for a name not in
    // the drawing.
    EXPECT_EQ(ed.depind_de("A"), set({"A", "B", "C"}));
    EXPECT_EQ(ed.depind_de("S"), set({"S"}));
    EXPECT_EQ(ed.depind_de("E"), set({"E", "E2"}));
    EXPECT_EQ(ed.depind_de("nimeni"), set({"nimeni"}));
    // legaturi reports references in fields only, so B's lock to A is missing here, while
    // _referinte below does include it.
    EXPECT_TRUE(ed.legaturi(f("B")).isEmpty());
    EXPECT_EQ(ed.legaturi(f("C")), set({"B"}));
    EXPECT_TRUE(ed.legaturi(f("D")).isEmpty());
    EXPECT_EQ(ed._referinte(f("B")), set({"A"}));
    // Plain shapes are left out of the map entirely.
    const editor::HartaInversa inv = ed._inversa();
    for (const auto& s : inv)
        EXPECT_FALSE(s.contains("S"));
    // The cached map belongs to one pass.
    EXPECT_EQ(ed._inv.first, ed.calc.get());
    ed.recalculeaza();
    EXPECT_EQ(ed._inv.first, nullptr);
}

TEST_F(Referinte, Dezleaga) {
    ed.doc->variabile.append(model::Variabila{"L", "50"});
    auto a = dreptunghi("A", "0", "0", "100", "100");
    // One field refers to a shape, one to a name that no shape has, and one to a variable. Only
    // the first two are to be frozen.
    auto r = dreptunghi("R", "A.dr + 10", "Q.x + 2", "L * 2");
    auto p = polilinie("P", {{"A.mx", "0", "0"}, {"10", "5", "0"}}, false,
                       {{"x", "0"}, {"y", "0"}, {"w", "10"}, {"h", "5"}});
    pune({a, r, p, dreptunghi("S")});
    const auto inainte = cutie(ed, "P");
    // A shape without references and an unknown name leave nothing to do: no step and no signal.
    pas([&] { ed.dezleaga({"S", "lipsa"}); }, 0);
    EXPECT_TRUE(jurnal.isEmpty());
    pas([&] { ed.dezleaga({"R", "P"}); }, 1);
    // A's right edge is at 0 + 100, and the 10 is added to it.
    EXPECT_EQ(camp("R", "x"), "110");
    EXPECT_EQ(camp("R", "y"), "0"); // frozen too: it has a name before a point
    EXPECT_EQ(camp("R", "w"), "L * 2");
    for (const PunctText& q : f("P").puncte)
        for (qsizetype k = 0; k < 3; ++k)
            EXPECT_TRUE(formule::numar_simplu(q[k])) << QStringList(q).join(",").toStdString();
    // Freezing swaps formulas for their calculated values, so the box must not move.
    aceeasi_cutie(cutie(ed, "P"), inainte);
    // Without its own step.
    f("R").campuri.seteaza("x", "A.st");
    // Needed before the call: the frozen value comes from the calculated pass, not from the text
    // just set.
    ed.recalculeaza();
    uita();
    const qsizetype n = pasi();
    // With false no step is recorded, but the change is still announced once.
    ed.dezleaga({"R"}, false);
    EXPECT_EQ(pasi(), n);
    EXPECT_EQ(camp("R", "x"), "0");
    EXPECT_EQ(jurnal.count("schimbat"), 1);
}

namespace {

class Libere : public EditorTest {
protected:
    // A covers 10 to 20 on both axes; the distances expected in these tests are measured from
    // those edges.
    void SetUp() override { pune({dreptunghi("A", "10", "10", "10", "10")}); }
    void adauga(const QString& n, double x0, double y0, double x1, double y1,
                const QString& layer = "CONTUR") {
        // The corners are turned into a position and a size, since a rectangle stores width and
        // height.
        auto f = dreptunghi(n, formule::fmt(x0), formule::fmt(y0), formule::fmt(x1 - x0),
                            formule::fmt(y1 - y0));
        f->layer = layer;
        ed.doc->adauga(f);
        ed.recalculeaza();
    }
};

} // namespace

TEST_F(Libere, CotaLibera) {
    for (const char* l : {"st", "dr", "jos", "sus"})
        EXPECT_FALSE(ed.cota_libera("A", l)) << l;
    // `b` holds B's left, bottom, right and top; `r` is the edge of B that should be found and its
    // distance, or nothing.
    struct Caz {
        double b[4];
        const char* latura;
        std::optional<std::pair<const char*, double>> r;
    };
    // With B from 0 to 5, its right edge is 10 - 5 = 5 from A's left. When B spans 5 to 15, that
    // edge is past A's side, so the left one counts, at 10 - 5 = 5. Touching gives 0, and a B that
    // only touches A's top line at 20 still faces it, but at 20.01 it does not. A B of zero width
    // at 3 has both edges at 7, and the left one is chosen.
    const Caz cazuri[] = {
        {{0, 12, 5, 18}, "st", std::pair{"dr", 5.0}},
        {{0, 12, 5, 18}, "dr", std::nullopt},
        {{0, 10, 10, 20}, "st", std::pair{"dr", 0.0}},
        {{5, 12, 15, 18}, "st", std::pair{"st", 5.0}},
        {{0, 20, 5, 30}, "st", std::pair{"dr", 5.0}},
        {{0, 20.01, 5, 30}, "st", std::nullopt},
        {{3, 12, 3, 18}, "st", std::pair{"st", 7.0}},
        {{12, 25, 18, 40}, "sus", std::pair{"jos", 5.0}},
        {{30, 0, 40, 30}, "dr", std::pair{"st", 10.0}},
    };
    for (const Caz& c : cazuri) {
        // The name B is used again for every case, so the previous one is removed first.
        auto b = ed.doc->forma("B");
        if (b) ed.doc->sterge({"B"});
        adauga("B", c.b[0], c.b[1], c.b[2], c.b[3]);
        auto r = ed.cota_libera("A", c.latura);
        ASSERT_EQ(r.has_value(), c.r.has_value()) << c.b[0] << " " << c.latura;
        if (!r) continue;
        EXPECT_EQ(r->ref, "B");
        EXPECT_EQ(r->muchie, c.r->first);
        EXPECT_NEAR(r->d, c.r->second, 1e-6);
    }
}

TEST_F(Libere, OrdineExcludereVizibilitate) {
    adauga("B", 0, 12, 5, 18);
    adauga("C", -10, 0, 5, 30);
    EXPECT_EQ(ed.cota_libera("A", "st")->ref, "B"); // equal distance: earlier shape
    // A's bottom is 10, so B stays at 12 and its box does not change. Only the new dependency on A
    // can rule it out, since locking A to it would close a circle.
    f("B").campuri.seteaza("y", "A.jos + 2");
    ed.recalculeaza();
    EXPECT_EQ(ed.cota_libera("A", "st")->ref, "C"); // B depends on A
    ed.doc->asigura_layer("ASCUNS").vizibil = false;
    f("C").layer = "ASCUNS";
    ed.recalculeaza();
    EXPECT_EQ(ed.cota_libera("A", "st"), std::nullopt);
    f("B").campuri.seteaza("y", "12");
    ed.recalculeaza();
    EXPECT_EQ(ed.cota_libera("A", "st")->ref, "B");
    // Hiding a layer empties the memo without a recalculation.
    ed.doc->layer("CONTUR")->vizibil = false;
    // Results are remembered per pass. The flag is set directly on the layer here, so the memo has
    // to be emptied by hand or the old answer would come back.
    ed._libere.clear();
    EXPECT_EQ(ed.cota_libera("A", "st"), std::nullopt);
}

TEST_F(Libere, TabelIncremental) {
    adauga("B", 0, 12, 5, 18);
    // Holding on to the first table lets the test see that moving a shape makes a new one and
    // leaves this one as it was.
    auto t1 = ed._cutii_vizibile();
    ed.muta(ed.originale({"B"}), -3, 0, true);
    auto t2 = ed._cutii_vizibile();
    EXPECT_NE(t1, t2);
    EXPECT_EQ(t1->nume, t2->nume);
    EXPECT_DOUBLE_EQ(t1->cutii[1][0], 0.0); // the cached table is never written
    EXPECT_DOUBLE_EQ(t2->cutii[1][0], -3.0);
    // B's right edge went from 5 to 2, and A's left is at 10.
    EXPECT_EQ(ed.cota_libera("A", "st")->d, 8.0);
}

namespace {

class Blocare : public EditorTest {
protected:
    void SetUp() override {
        // A spans 10 to 60 across and 20 to 50 up, wholly inside B.
        pune({dreptunghi("A", "10", "20", "50", "30"), dreptunghi("B", "0", "0", "100", "100")});
    }
};

} // namespace

TEST_F(Blocare, DistantaMasurataPeCutii) {
    struct Caz {
        const char* latura;
        const char* muchie;
        const char* d;
    };
    // The distance is A's side minus the edge for left and bottom, and the edge minus A's side for
    // right and top. So the right side gives 100 - 60 = 40, and the bottom against B's top gives
    // 20 - 100 = -80.
    const Caz cazuri[] = {
        {"st", "st", "10"}, {"dr", "dr", "40"}, {"sus", "sus", "50"}, {"jos", "sus", "-80"}};
    const auto inainte = cutie(ed, "A");
    for (const Caz& c : cazuri) {
        pas(
            [&] {
                EXPECT_EQ(ed.blocheaza("A", c.latura, QString("B"), QString(c.muchie)),
                          std::nullopt);
            },
            1);
        EXPECT_EQ(f("A").cote.gaseste(c.latura)->d, QString(c.d)) << c.latura;
        // Locks pile up over the loop until all four sides are held, and the box must be the same
        // after each.
        aceeasi_cutie(cutie(ed, "A"), inainte);
    }
    // Replacing a lock keeps the shape in place.
    EXPECT_EQ(ed.blocheaza("A", "st", QString("B"), QString("dr")), std::nullopt);
    // A's left at 10 against B's right at 100: 10 - 100 = -90.
    EXPECT_EQ(f("A").cote.gaseste("st")->d, "-90");
    aceeasi_cutie(cutie(ed, "A"), inainte);
}

TEST_F(Blocare, CicluRefuzat) {
    pas(
        [&] {
            EXPECT_EQ(ed.blocheaza("A", "st", QString("A"), QString("st")),
                      "A already depends on A: this would be a circular reference.");
        },
        0);
    // With B locked to A, the lock tried below would make A depend on B as well and close the
    // circle.
    ASSERT_EQ(ed.blocheaza("B", "st", QString("A"), QString("st")), std::nullopt);
    const auto s = ed.stare();
    pas(
        [&] {
            EXPECT_EQ(ed.blocheaza("A", "dr", QString("B"), QString("dr")),
                      "B already depends on A: this would be a circular reference.");
        },
        0);
    // A refusal must leave the drawing equal to the state saved before it, and not just skip the
    // step.
    EXPECT_FALSE(ed.alt_desen(s));
    EXPECT_TRUE(jurnal.isEmpty());
}

TEST_F(Blocare, FaraReferintaFaraPas) {
    // Nothing beside B on its left.
    pas([&] { EXPECT_EQ(ed.blocheaza("B", "st"), "There is nothing on that side to lock to."); },
        0);
    // A's left side faces B's left edge from inside.
    pas([&] { EXPECT_EQ(ed.blocheaza("A", "st"), std::nullopt); }, 1);
    EXPECT_EQ(f("A").cote.gaseste("st")->ref, "B");
    EXPECT_EQ(f("A").cote.gaseste("st")->muchie, "st");
    // The last argument turns off both the step and the signal; the lock itself is still made.
    pas([&] { ed.blocheaza("A", "dr", QString("B"), QString("dr"), false); }, 0);
    EXPECT_TRUE(jurnal.isEmpty());
    EXPECT_TRUE(f("A").cote.contine("dr"));
}

TEST_F(Blocare, DeblocheazaFaraSalt) {
    ed.blocheaza("A", "st", QString("B"), QString("st"));
    ed.blocheaza("A", "dr", QString("B"), QString("dr"));
    // B's right edge moves to 200 and the lock keeps a gap of 40, so A stretches from 10 to 160, a
    // width of 150.
    f("B").campuri.seteaza("w", "200");
    ed.recalculeaza();
    const auto intins = cutie(ed, "A");
    EXPECT_NEAR(intins[2] - intins[0], 150, 1e-9);
    // Removing a lock first writes the calculated position and size into the fields. Otherwise A
    // would fall back to its stored width of 50.
    pas([&] { ed.deblocheaza({"A"}, {"dr"}); }, 1);
    EXPECT_EQ(camp("A", "x"), "10");
    EXPECT_EQ(camp("A", "w"), "150");
    EXPECT_TRUE(f("A").cote.contine("st"));
    aceeasi_cutie(cutie(ed, "A"), intins);
    pas([&] { ed.deblocheaza({"B", "lipsa"}); }, 0);
    // Only free sides named: still one step, the locks stay.
    pas([&] { ed.deblocheaza({"A"}, {"jos"}); }, 1);
    EXPECT_TRUE(f("A").cote.contine("st"));
    // With no sides named, all of the shape's locks go.
    pas([&] { ed.deblocheaza({"A"}); }, 1);
    EXPECT_TRUE(f("A").cote.empty());
    aceeasi_cutie(cutie(ed, "A"), intins);
}

TEST_F(Blocare, SeteazaCota) {
    ed.blocheaza("A", "st", QString("B"), QString("st"));
    struct Caz {
        const char* text;
        const char* d;
        qsizetype pasi;
        bool eroare;
    };
    // The cases build on each other, so their order matters. A leading "=" is dropped before
    // comparing, which makes the second and third entries no change. A text that does not parse
    // returns an error and keeps the old distance, an empty one becomes "0", and "12.50" is stored
    // as "12.5".
    const Caz cazuri[] = {
        {"=B.lat/2", "B.lat/2", 1, false},
        {"B.lat/2", "B.lat/2", 0, false},
        {"=B.lat/2", "B.lat/2", 0, false},
        {"(1+", "B.lat/2", 0, true},
        {"", "0", 1, false},
        {"12.50", "12.5", 1, false},
    };
    for (const Caz& c : cazuri) {
        pas([&] { EXPECT_EQ(ed.seteaza_cota("A", "st", c.text).has_value(), c.eroare) << c.text; },
            c.pasi);
        EXPECT_EQ(f("A").cote.gaseste("st")->d, QString(c.d));
    }
    // This side has no lock, so nothing happens: no error, no step.
    pas([&] { EXPECT_EQ(ed.seteaza_cota("A", "sus", "5"), std::nullopt); }, 0);
    EXPECT_NEAR(cutie(ed, "A")[0], 12.5, 1e-9);
}

TEST_F(Blocare, SeteazaFix) {
    ed.blocheaza("A", "st", QString("B"), QString("st"));
    ed.blocheaza("A", "dr", QString("B"), QString("dr"));
    // The stored fields now disagree with the locks, which still hold A at 10 with a width of 50.
    // Fixing x must write the calculated values back, and it does so for the width too.
    f("A").campuri.seteaza("w", "7");
    f("A").campuri.seteaza("x", "3");
    ed.recalculeaza();
    pas([&] { ed.seteaza_fix("A", "x", true); }, 1);
    EXPECT_EQ(camp("A", "x"), "10");
    EXPECT_EQ(camp("A", "w"), "50");
    EXPECT_EQ(f("A").fixe, QStringList{"x"});
    // Asking for the state a field already has adds no step.
    pas([&] { ed.seteaza_fix("A", "x", true); }, 0);
    pas([&] { ed.seteaza_fix("A", "x", false); }, 1);
    EXPECT_TRUE(f("A").fixe.isEmpty());
}

namespace {

class Containere : public EditorTest {};

} // namespace

TEST_F(Containere, CelMaiMicCareCuprinde) {
    auto cerc = forma("C", "cerc", {{"cx", "50"}, {"cy", "50"}, {"r", "50"}});
    auto linie = forma("L1", "linie", {{"x1", "0"}, {"y1", "0"}, {"x2", "100"}, {"y2", "100"}});
    // C and Z have the same box, 0 to 100. Both Y and Usa hold it, and Y is expected because it is
    // the smaller.
    pune({dreptunghi("Usa", "0", "0", "500", "1000"), dreptunghi("Panou", "50", "50", "200", "300"),
          dreptunghi("Gaura", "200", "300", "10", "10"), dreptunghi("Z", "0", "0", "100", "100"),
          dreptunghi("Y", "-50", "-50", "150", "150"), cerc, linie});
    EXPECT_EQ(ed.container("Gaura"), "Panou");
    EXPECT_EQ(ed.container("Panou"), "Usa");
    EXPECT_EQ(ed.container("Usa"), std::nullopt);
    // Same box: neither closed shape holds the other; the line sits in the first by name.
    EXPECT_EQ(ed.container("C"), "Y");
    EXPECT_EQ(ed.container("Z"), "Y");
    EXPECT_EQ(ed.container("L1"), "C");
    // Closed shapes come smallest first, so the first one that fits is the tightest. The line is
    // not closed and is left out, which makes six of seven.
    const auto lista = ed._inchise();
    ASSERT_EQ(lista.size(), 6u);
    EXPECT_EQ(lista.front().nume, "Gaura");
    EXPECT_EQ(lista[1].nume, "C");
}

TEST_F(Containere, ToleranteSiDependente) {
    pune({dreptunghi("Mare", "-10", "-10", "110", "110"), dreptunghi("Mic", "0", "0", "50", "50"),
          dreptunghi("S", "10", "10", "5", "5")});
    EXPECT_EQ(ed.container("S"), "Mic");
    // Sticking out by 0.0000005 still counts as inside Mic, while 0.000002 does not and the search
    // goes on to Mare.
    f("S").campuri.seteaza("x", "-0.0000005");
    ed.recalculeaza();
    EXPECT_EQ(ed.container("S"), "Mic");
    f("S").campuri.seteaza("x", "-0.000002");
    ed.recalculeaza();
    EXPECT_EQ(ed.container("S"), "Mare");
    // A container that depends on the shape is passed over.
    f("S").campuri.seteaza("x", "10");
    // S's right edge is 15, so the width is still 50 and Mic still encloses S. Only the dependency
    // can rule it out.
    f("Mic").campuri.seteaza("w", "S.dr + 35");
    ed.recalculeaza();
    EXPECT_EQ(ed.calc->erori.value("Mic"), "");
    EXPECT_EQ(ed.depind_de("S"), set({"S", "Mic"}));
    EXPECT_EQ(ed.container("S"), "Mare");
    // Visibility plays no part in the search for a container, unlike in cota_libera, which passes
    // over hidden shapes.
    ed.doc->layer("CONTUR")->vizibil = false;
    EXPECT_EQ(ed.container("Mic"), "Mare");
}

TEST_F(Referinte, CopieDeRegula) {
    auto s = dreptunghi("S");
    s->regula = model::Json{{"fel", "cale"}, {"id", "R1"}, {"ref", "Drum"}};
    pune({dreptunghi("Drum", "0", "0", "100", "5"), s});
    // A copy as the regeneration leaves it, read before the next pass.
    auto copie = dreptunghi("S_1", "50");
    copie->copie_de = "S";
    // Appended directly and without a recalculation, so the copy is in the drawing but not in the
    // current pass. The map is therefore built afresh on the next line and handed to each query.
    ed.doc->forme.append(copie);
    const editor::HartaInversa inv = ed._inversa();
    EXPECT_EQ(ed.depind_de("S", &inv), set({"S", "S_1"}));
    // The rule sits on S, yet its reference to Drum counts for the copy only: S itself is not
    // among Drum's dependents.
    EXPECT_EQ(ed.depind_de("Drum", &inv), set({"Drum", "S_1"}));
    EXPECT_EQ(ed._inv.first, nullptr); // a supplied map is never cached
}
