// Generating operations and whole jobs: warnings, sides, mirroring,
// alignment holes and the rotary wrap check.

#include "ajutor_lucrare.h"

#include "cam/profiluri.h"
#include "limbi/limbi.h"

#include <cmath>
#include <gtest/gtest.h>
#include <numbers>

using namespace cam_test;
using lucrare::Lucrare;
using lucrare::Material;
using lucrare::Operatie;
using lucrare::OperatiePtr;
using lucrare::Rezultat;
using trasee::Miscare;

namespace {

// Adds nothing to the shared environment; it only gives these tests their suite name. The
// mirroring test further down does without it.
class Generare : public MediuCam {};

// Warnings as one readable text for the failure messages.
std::string text(const QStringList& l) {
    return l.join(QStringLiteral(" | ")).toStdString();
}

// One table of operations against the complete list of warnings each must give. The lists are
// compared whole, so an extra warning or a changed order fails as surely as a missing one.
TEST_F(Generare, OperationWarningsInTheirOrder) {
    Desen d;
    // The layer exists but holds no shape. The layer STERS used below is never made, and the two
    // must give different warnings.
    d.doc.asigura_layer(QStringLiteral("GOL"));
    d.dreptunghi("D1", 0, 0, 100, 50);
    d.dreptunghi("D2", 200, 0, 10, 10);
    d.linie("L1", 0, 100, 50, 100);
    // Diameters around the 6 mm drill: 6.05 passes as fitting, 6.2 does not. The circles of 8.004
    // and 8 mm are both shown as 8, so the warning has to name that size once.
    d.cerc("C605", 300, 0, 3.025);
    d.cerc("C62", 320, 0, 3.1);
    d.cerc("C8004", 340, 0, 4.002);
    d.cerc("C8", 360, 0, 4.0);
    d.text("T1", QStringLiteral("O"), 400, 0, 20);
    // A star of 200 straight sides that no arc fits.
    std::vector<Punct2> stea;
    for (int k = 0; k < 200; ++k) {
        const double a = 2 * std::numbers::pi * k / 200;
        const double r = k % 2 ? 30.0 : 36.0;
        stea.push_back(Punct2{600 + r * std::cos(a), r * std::sin(a)});
    }
    d.polilinie("S1", stea, true);
    // A formula error: nothing to cut, and not for want of a closed shape.
    d.adauga("E1", model::DREPTUNGHI, {{"x", "0"}, {"y", "300"}, {"w", "1/0"}, {"h", "20"}});
    d.adauga("E2", model::CERC, {{"cx", "0"}, {"cy", "400"}, {"r", "nu_exista"}});
    // The length of the closed star; the index wraps at 200 so that the side from the last point
    // to the first is counted.
    double perimetru = 0;
    for (std::size_t k = 0; k < stea.size(); ++k)
        perimetru += std::hypot(stea[(k + 1) % 200].x - stea[k].x, stea[(k + 1) % 200].y - stea[k].y);
    Material m;

    // The profile climbs from the tip at height 0 to the 3 mm radius at height 10, so the tool is
    // 10 mm tall. A depth of 10.01 is still accepted and 10.02 is not, which leaves a small
    // tolerance between them.
    scule::Scula forma = scula(6.0, 3, "forma");
    forma.pune_profil({{0.0, 0.0}, {3.0, 10.0}});

    // The operation is a function so that each case builds its own when its turn comes. The
    // expected warnings are plain values, worked out while the table is being built.
    struct Caz {
        const char* nume;
        std::function<OperatiePtr()> op;
        QStringList avertismente;
        bool miscari;
    };
    // The list of shape names stays empty here: the operation takes its shapes from the layer
    // instead.
    auto pe_layer = [](const char* l) {
        auto o = operatie("profil", {}, 10);
        o->layer = QString::fromLatin1(l);
        return o;
    };
    // The number is the depth less the 18 mm of the default material: 20.01 gives 2.01 and 25
    // gives 7. A depth of 20.0 is below the material as well, but stays silent.
    const QString jos = QStringLiteral("The depth goes %1 mm below the material.");
    // The reason is taken from the calculation pass itself, so the test doesn't depend on how a
    // formula error is worded. The check for an empty reason is needed because a shape without an
    // error would otherwise give a half-filled message. It runs while the table is built, after E1
    // and E2 are in the drawing.
    const auto eroare = [&d](const char* n) {
        const QString e = d.c().erori.value(QString::fromLatin1(n));
        EXPECT_FALSE(e.isEmpty()) << n;
        return limbi::tr("{n} has an error and is left out: {e}", {{"n", n}, {"e", e}});
    };
    const std::vector<Caz> cazuri{
        {"empty layer",
         [&] { return pe_layer("GOL"); },
         {QStringLiteral("Layer GOL has no shapes.")},
         false},
        {"deleted layer",
         [&] { return pe_layer("STERS"); },
         {QStringLiteral("Layer STERS no longer exists (deleted?).")},
         false},
        {"deleted shapes",
         [] {
             // Both names go into one warning, and since nothing is left to cut, the one about no
             // shapes follows it.
             return operatie("profil", {"X1", "X2"}, 10);
         },
         {QStringLiteral("Missing shapes (deleted or renamed): X1, X2"),
          QStringLiteral("No shapes.")},
         false},
        {"depth 20.0", [] { return operatie("profil", {"D1"}, 20.0); }, {}, true},
        {"depth 20.01", [] { return operatie("profil", {"D1"}, 20.01); }, {jos.arg("2.01")}, true},
        {"depth without shapes",
         [] { return operatie("buzunar", {}, 25); },
         {jos.arg("7"), QStringLiteral("No shapes.")},
         false},
        {"form tool 10.01", [&] { return operatie("profil", {"D1"}, 10.01, forma); }, {}, true},
        {"form tool 10.02",
         [&] { return operatie("profil", {"D1"}, 10.02, forma); },
         {QStringLiteral("The form tool is only 10 mm tall: deeper, its shank rubs the material.")},
         true},
        {"fitting holes", [] { return operatie("gaurire", {"C605"}, 10); }, {}, true},
        {"odd holes",
         [] {
             // C605 fits and is not mentioned; the other three circles reduce to two sizes.
             return operatie("gaurire", {"C62", "C8004", "C8", "C605"}, 10);
         },
         {QStringLiteral("Holes of 6.2, 8 mm are drilled with the 6 mm tool, in the centre.")},
         true},
        {"drilling rectangles",
         [] {
             return operatie("gaurire", {"D1", "D2"}, 10);
         },
         {QStringLiteral("Drilling works on circles; none of the chosen shapes is a circle.")},
         false},
        {"pocket on a line",
         [] { return operatie("buzunar", {"L1"}, 5); },
         {QStringLiteral("Profiles inside / outside and pockets need closed shapes.")},
         false},
        {"pocket on a rectangle and a line",
         [] {
             return operatie("buzunar", {"D2", "L1"}, 5);
         },
         {QStringLiteral("The open lines among the chosen shapes are left out.")},
         true},
        {"profile of a text", [] { return operatie("profil", {"T1"}, 2, scula(1.0)); }, {}, true},
        {"tool too big",
         [] {
             // Inside a 10 mm square the centre of a 20 mm tool would have to stay 10 mm from
             // every side, which leaves no room at all.
             auto o = operatie("profil", {"D2"}, 5, scula(20.0));
             o->parte = QStringLiteral("interior");
             return o;
         },
         {QStringLiteral("The tool is too big for the shape (nothing to cut with 20 mm).")},
         false},
        {"on an open line",
         [] {
             // Following a line needs no closed shape, so the open line raises no warning here,
             // unlike in the pocket above.
             auto o = operatie("profil", {"L1"}, 5);
             o->parte = QStringLiteral("pe_linie");
             return o;
         },
         {},
         true},
        {"passes beyond the bound",
         [] { return operatie("profil", {"D1"}, 1e9); },
         {jos.arg("1e+09"),
          QStringLiteral(
              "The depth needs more than 10000 passes; check the depth and the step-down.")},
         false},
        {"a ramp beyond the bound",
         [] {
             // The number of laps this asks for fits no integer type, so the bound has to be
             // checked before any conversion to one.
             auto o = operatie("profil", {"D1"}, 5);
             o->rampa = 1e300;
             return o;
         },
         {QStringLiteral(
             "The ramp winds more than 10000 times around the contours; make it shorter.")},
         false},
        {"a ramp of many laps",
         [] {
             // The ramp makes 5,050 laps on each of the two levels, 10,100 in all, just over the
             // bound. The open line is left out and must not add its length to the ring.
             auto o = operatie("profil", {"D2", "L1"}, 12, scula(6.0));
             // Two levels around the ring the tool's centre follows outside a
             // 40 mm square, 40 + 6π mm long.
             o->rampa = (40 + 6 * std::numbers::pi) * 10000 / 2 * 1.01;
             return o;
         },
         {QStringLiteral("The open lines among the chosen shapes are left out."),
          QStringLiteral(
              "The ramp winds more than 10000 times around the contours; make it shorter.")},
         false},
        {"a ramp of many laps on the line",
         [] {
             // On the line the ring is the 40 mm outline itself. A ramp of 200,001 mm is 5,000.025
             // laps a level, so two levels pass 10,000 by a twentieth of a lap.
             auto o = operatie("profil", {"D2"}, 12, scula(6.0));
             o->parte = QStringLiteral("pe_linie");
             o->rampa = 40 * 10000 / 2 + 1;
             return o;
         },
         {QStringLiteral(
             "The ramp winds more than 10000 times around the contours; make it shorter.")},
         false},
        {"a toolpath beyond the bound",
         [&] {
             // 9,900 laps of the ramp around 200 sides: 2 million moves.
             auto o = operatie("profil", {"S1"}, 3);
             // At 3 mm deep there is a single level, so 9,900 laps stay within the bound on laps
             // and only the bound on moves can refuse the operation.
             o->parte = QStringLiteral("pe_linie");
             o->rampa = 9900 * perimetru;
             return o;
         },
         {QStringLiteral("The toolpath needs more than 1000000 moves; check the ramp, the "
                         "step-down and the stepover.")},
         false},
        {"profile of a shape in error",
         [] { return operatie("profil", {"E1"}, 5); },
         {eroare("E1")},
         false},
        {"pocket of shapes in error and a sound one",
         [] {
             // The errors come in the order of the shapes, and the sound rectangle between them is
             // still cut.
             return operatie("buzunar", {"E1", "D2", "E2"}, 5);
         },
         {eroare("E1"), eroare("E2")},
         true},
        {"drilling a circle in error",
         [] {
             return operatie("gaurire", {"E2", "C605"}, 10);
         },
         {eroare("E2")},
         true},
        {"pecks beyond the bound",
         [] {
             // Pecks of 0.01 mm over 5,000 mm make 500,000 passes. The depth warning comes as
             // well, with 5,000 - 18 = 4,982.
             auto o = operatie("gaurire", {"C605"}, 5000);
             o->ciocanire = 0.01;
             return o;
         },
         {jos.arg("4982"),
          QStringLiteral(
              "The depth needs more than 10000 passes; check the depth and the step-down.")},
         false},
    };
    for (const Caz& c : cazuri) {
        // Built once and held, because the result must carry this very operation and the next
        // check compares pointers.
        const OperatiePtr op = c.op();
        const Rezultat r = lucrare::genereaza_op(op, d.doc, d.c(), m, std::nullopt);
        EXPECT_EQ(r.op, op) << c.nume;
        EXPECT_EQ(r.avertismente, c.avertismente) << c.nume;
        EXPECT_EQ(!r.miscari.empty(), c.miscari) << c.nume;
        // A refused operation must leave nothing behind: no time that would add to a total, and no
        // start points without a cut.
        if (r.miscari.empty()) {
            EXPECT_EQ(r.timp, 0.0) << c.nume;
            EXPECT_TRUE(r.repere.empty()) << c.nume;
        } else {
            EXPECT_GT(r.timp, 0.0) << c.nume;
            // Pockets record no start points of their own.
            if (op->tip != QLatin1String("buzunar")) {
                EXPECT_FALSE(r.repere.empty()) << c.nume;
            }
            // Every operation ends at the safe height.
            EXPECT_DOUBLE_EQ(r.miscari.back().z, m.safe_z) << c.nume;
        }
    }
}

TEST_F(Generare, TheRampIsCountedOnTheRingTheToolFollows) {
    // A hole 6.002 mm across and a 6 mm tool: the tool's centre circles 1 µm
    // about the middle, and a 30 mm ramp over 3 levels would wind 14,000
    // times round it. Outside a 40 mm square the ring is 40 + 6π mm long.
    Desen d;
    // With a 6 mm tool the ring is 2π × 0.001, about 0.0063 mm long, so a 30 mm ramp takes some
    // 4,775 laps a level. A 5 mm tool leaves a ring of about 3.15 mm and needs fewer than ten,
    // which is why that case passes.
    d.cerc("G", 0, 0, 3.001);
    d.dreptunghi("D", 200, 0, 10, 10);
    // The first ring has radius 2.403 and the second 0.003. A 100 mm ramp is under 7 laps on the
    // first but about 5,300 on the second, which over three levels goes past 10,000.
    d.cerc("C", 400, 0, 3 + 2.4 + 0.003); // tool radius, one stepover, 3 µm
    // The four 10 mm sides plus four quarter turns of the 3 mm tool radius at the corners, which
    // together make one circle of 6π.
    const double inel = 40 + 6 * std::numbers::pi;
    const QString rampa = QStringLiteral(
        "The ramp winds more than 10000 times around the contours; make it shorter.");
    // The pairs differ in as little as possible, so that a wrong ring shows. The square is tried
    // 1% on either side of the bound: at 12 mm there are two levels, so 5,000 laps a level is the
    // limit.
    struct Caz {
        const char *nume, *tip, *parte, *mod, *forma;
        double diametru, adancime, rampa;
        bool refuzat;
    } cazuri[] = {
        {"inside the hole", "profil", "interior", "spirala", "G", 6, 18, 30, true},
        {"spiral pocket of the hole", "buzunar", "exterior", "spirala", "G", 6, 18, 30, true},
        {"zig-zag pocket of the hole", "buzunar", "exterior", "zigzag", "G", 6, 18, 30, true},
        {"a 5 mm tool in the hole", "profil", "interior", "spirala", "G", 5, 18, 30, false},
        {"no ramp in the hole", "profil", "interior", "spirala", "G", 6, 18, 0, false},
        {"outside the square, past the bound", "profil", "exterior", "spirala", "D", 6, 12,
         inel * 5000 * 1.01, true},
        {"outside the square, within it", "profil", "exterior", "spirala", "D", 6, 12,
         inel * 5000 * 0.99, false},
        // The spiral's second ring is a few microns round; the zig-zag
        // follows only the first, 15 mm long.
        {"a spiral whose innermost ring is tiny", "buzunar", "exterior", "spirala", "C", 6, 18, 100,
         true},
        {"a zig-zag of the same disc", "buzunar", "exterior", "zigzag", "C", 6, 18, 100, false},
    };
    for (const Caz& c : cazuri) {
        auto op = operatie(c.tip, {QString::fromLatin1(c.forma)}, c.adancime, scula(c.diametru));
        op->parte = QString::fromLatin1(c.parte);
        op->mod = QString::fromLatin1(c.mod);
        op->rampa = c.rampa;
        const Rezultat r = lucrare::genereaza_op(op, d.doc, d.c(), Material(), std::nullopt);
        // Only the ramp warning is looked for, so other warnings don't disturb this test. The next
        // check ties it to the moves: refused means none, accepted means some.
        EXPECT_EQ(r.avertismente.contains(rampa), c.refuzat)
            << c.nume << ": " << text(r.avertismente);
        EXPECT_EQ(r.miscari.empty(), c.refuzat) << c.nume;
        // The longest accepted case winds 9,900 times round four sides and four corners, about
        // 79,000 moves, well below this limit.
        EXPECT_LT(r.miscari.size(), 200000u) << c.nume;
    }
}

TEST_F(Generare, ATextPlacedByNoNumberSaysWhatIsWrong) {
    Desen d;
    d.dreptunghi("D", 200, 0, 40, 40);
    d.text("TH", QStringLiteral("A"), 0, 0, 10);
    d.text("TX", QStringLiteral("A"), 50, 0, 10);
    // A formula may give a value that is no finite number.
    d.doc.forma("TH")->campuri.seteaza(QStringLiteral("h"), QStringLiteral("nan"));
    // Both fields are changed before the pass is asked for below, since a pass holds the values
    // evaluated when it was made.
    d.doc.forma("TX")->campuri.seteaza(QStringLiteral("x"), QStringLiteral("inf"));
    const QString inaltime =
        QStringLiteral("The height of text TH is missing or not a number: the text is left out.");
    const QString pozitie =
        QStringLiteral("The position of text TX is missing or not a number: the text is left out.");
    // Sets the side and hands the operation back, so that it can be written inside the table.
    auto cu = [](lucrare::OperatiePtr o, const char* parte) {
        o->parte = QString::fromLatin1(parte);
        return o;
    };
    // The message about the text comes first. A pocket left with nothing then asks for closed
    // shapes too, while a profile on the line does not, as it would take open ones. The rectangle
    // in the second case is cut in spite of the bad text beside it.
    const struct {
        const char* nume;
        lucrare::OperatiePtr op;
        QStringList avertismente;
        bool miscari;
    } cazuri[] = {
        {"pocket",
         operatie("buzunar", {"TH"}, 2, scula(1.0)),
         {inaltime, QStringLiteral("Profiles inside / outside and pockets need closed shapes.")},
         false},
        {"profile with a rectangle",
         operatie("profil", {"TX", "D"}, 2, scula(1.0)),
         {pozitie},
         true},
        {"on the line",
         cu(operatie("profil", {"TH", "TX"}, 2, scula(1.0)), "pe_linie"),
         {inaltime, pozitie},
         false},
    };
    for (const auto& c : cazuri) {
        const Rezultat r = lucrare::genereaza_op(c.op, d.doc, d.c(), Material(), std::nullopt);
        EXPECT_EQ(text(r.avertismente), text(c.avertismente)) << c.nume;
        EXPECT_EQ(!r.miscari.empty(), c.miscari) << c.nume;
    }
    // The V-carving and relief drivers say it too.
    const auto v = lucrare::genereaza_gravura(operatie("gravura_v", {"TH"}, 0, scula(12, 4, "v")),
                                              d.doc, d.c(), Material(), std::nullopt);
    // These drivers return a list of results, even for a single operation, so the size is checked
    // before the first is read.
    ASSERT_EQ(v.size(), 1u);
    EXPECT_EQ(text(v[0].avertismente),
              text({inaltime, QStringLiteral("V engraving works on closed shapes and text.")}));
    const auto rel =
        lucrare::genereaza_relief(operatie("relief", {"TX"}, 3, scula(3, 1, "sferica")), d.doc,
                                  d.c(), Material(), std::nullopt);
    ASSERT_EQ(rel.size(), 1u);
    EXPECT_EQ(
        text(rel[0].avertismente),
        text({pozitie,
              QStringLiteral("A relief is made from pictures (height maps) and closed shapes.")}));
}

TEST_F(Generare, DrilledHolesAndTheirDepth) {
    Desen d;
    d.cerc("C1", 10, 10, 3);
    d.adauga("C2", model::CERC, {{"cx", "50"}, {"cy", "10"}, {"r", "4"}, {"nx", "3"}, {"px", "20"}});
    d.dreptunghi("D1", 0, 40, 20, 20);
    auto op = operatie("gaurire", {"C1", "C2", "D1"}, 7.5);
    const Rezultat r = lucrare::genereaza_op(op, d.doc, d.c(), Material(), std::nullopt);
    // Every array copy is a hole; the rectangle is not.
    EXPECT_EQ(r.repere.size(), 4u);
    // Z is 0 at the top of the material and negative below it, so the search for the deepest point
    // can start at 0.
    double fund = 0;
    for (const Miscare& x : r.miscari)
        fund = std::min(fund, x.z);
    EXPECT_DOUBLE_EQ(fund, -7.5);
}

TEST_F(Generare, HolesTimesPecksAreCountedBeforeAnyMove) {
    // 10,000 pecks a hole are within the bound of passes; a 100 x 100 array
    // of circles makes that 3·10⁹ moves, refused before the first one.
    Desen d;
    // A hundred columns by a hundred rows make 10,000 holes, each with its own start point in the
    // accepted cases.
    d.adauga("C", model::CERC,
             {{"cx", "0"},
              {"cy", "0"},
              {"r", "3"},
              {"nx", "100"},
              {"ny", "100"},
              {"px", "10"},
              {"py", "10"}});
    const QString multe = QStringLiteral(
        "The holes need more than 1000000 moves; check the depth and the peck step.");
    // At 60 mm in 1 mm pecks each hole has only 60 passes, but the array has 600,000, which is
    // over a million moves at two or more each. At 30 mm in 10 mm pecks there are 30,000. A peck
    // of 0 means drilling in one go.
    struct Caz {
        double adancime, ciocanire;
        bool refuzat;
    } cazuri[] = {{10000, 1, true}, {60, 1, true}, {30, 10, false}, {30, 0, false}};
    for (const Caz& c : cazuri) {
        auto op = operatie("gaurire", {"C"}, c.adancime);
        op->ciocanire = c.ciocanire;
        Material m;
        // Thick enough that even the 10,000 mm hole stays inside the material.
        m.grosime = 20000;
        const Rezultat r = lucrare::genereaza_op(op, d.doc, d.c(), m, std::nullopt);
        EXPECT_EQ(r.avertismente.contains(multe), c.refuzat)
            << c.adancime << " / " << c.ciocanire << ": " << text(r.avertismente);
        EXPECT_EQ(r.miscari.empty(), c.refuzat);
        if (!c.refuzat) {
            EXPECT_EQ(r.repere.size(), 10000u);
        }
    }
}

TEST_F(Generare, AnOperationStartsAboveWhereThePreviousEnded) {
    Desen d;
    d.dreptunghi("A", 0, 0, 10, 10);
    d.dreptunghi("B", 90, 40, 10, 10);
    auto op = operatie("profil", {"A", "B"}, 3);
    // Returns a copy of the first start point, which tells which of the two squares was cut first.
    auto prima = [](const Rezultat& r) { return r.repere.front(); };
    const Rezultat de_la_origine = lucrare::genereaza_op(op, d.doc, d.c(), Material(), std::nullopt);
    // The previous operation ends at the far corner of B, still 3 mm deep. The order of the shapes
    // follows from that point, and the tool has to rise before it travels. Without a previous end,
    // A near the origin comes first.
    const Rezultat de_departe =
        lucrare::genereaza_op(op, d.doc, d.c(), Material(), trasee::Poz{100, 50, -3});
    EXPECT_LT(prima(de_la_origine).x, 50);
    EXPECT_GT(prima(de_departe).x, 50);
    // The tool leaves the previous operation's end at the safe height.
    EXPECT_DOUBLE_EQ(de_departe.miscari.front().z, 20.0);
}

// A flat job with on-the-line profiles: their moves lie on the shapes, so the box is known.
struct DouaFete {
    // The job holds the same operation pointers as f1 and f2. Tests use this to tell whether a
    // result carries the original operation or a copy, and an edit through either name changes the
    // job.
    Desen d;
    OperatiePtr f1, f2;
    Lucrare job;

    DouaFete() {
        // The rectangle alone sets the box, 0 to 100 by 0 to 50, as the line lies inside it. The
        // mirror axis is therefore x = 50, or y = 25 when turned the other way.
        d.dreptunghi("R", 0, 0, 100, 50);
        d.linie("L", 10, 20, 40, 30);
        f1 = operatie("profil", {"R"}, 5);
        f1->parte = QStringLiteral("pe_linie");
        f2 = operatie("profil", {"L"}, 3);
        f2->parte = QStringLiteral("pe_linie");
        f2->fata = 2;
        job = Lucrare(std::nullopt, {f1, f2});
        job.material.reper_scula = scula(5.0, 7, "burghiu").in_dict();
    }
};

TEST_F(Generare, SidesOfATwoSidedJob) {
    DouaFete j;
    ASSERT_TRUE(j.job.doua_fete());
    // Without a side the whole job comes as drawn: the alignment holes first, then both
    // operations, with side 2 not mirrored.
    const auto tot = j.job.genereaza(j.d.doc, j.d.c());
    ASSERT_EQ(tot.size(), 3u);
    EXPECT_TRUE(tot[0].op->nume.startsWith(QStringLiteral("Alignment holes Ø5")));
    EXPECT_EQ(tot[1].op, j.f1);
    EXPECT_EQ(tot[2].op, j.f2);
    // Both holes lie on the turning axis x = 50, 20 mm beyond the box at y = 0 and y = 50, so
    // turning the piece over leaves them where they are.
    EXPECT_EQ(tot[0].repere, (std::vector<Punct2>{{50, -20}, {50, 70}}));

    const auto f1 = j.job.genereaza(j.d.doc, j.d.c(), 1);
    ASSERT_EQ(f1.size(), 2u);
    EXPECT_EQ(f1[1].miscari, tot[1].miscari);

    const auto f2 = j.job.genereaza(j.d.doc, j.d.c(), 2);
    ASSERT_EQ(f2.size(), 1u);
    // Side 2 is generated from a copy. Mirroring reverses the direction of the cut, so the copy
    // has climb switched off to come out as climb once turned, and the job's own operation must
    // stay untouched.
    EXPECT_NE(f2[0].op, j.f2);
    EXPECT_FALSE(f2[0].op->climb);
    EXPECT_TRUE(j.f2->climb);
    // The cut on the line goes where it went, mirrored about x = 50.
    ASSERT_EQ(f2[0].miscari.size(), tot[2].miscari.size());
    for (std::size_t i = 0; i < f2[0].miscari.size(); ++i) {
        EXPECT_NEAR(f2[0].miscari[i].x, 100 - tot[2].miscari[i].x, 1e-9);
        EXPECT_NEAR(f2[0].miscari[i].y, tot[2].miscari[i].y, 1e-9);
        EXPECT_DOUBLE_EQ(f2[0].miscari[i].z, tot[2].miscari[i].z);
    }

    // The side-2 shift moves side 2 only; the holes turn with the axis.
    j.job.material.dx2 = 5;
    j.job.material.dy2 = -3;
    // Turned top to bottom, y becomes 50 - y and x stays. The shift is added after that: the point
    // (10, 20) lands at (15, 27).
    j.job.material.intoarcere = QStringLiteral("sus_jos");
    const auto tot2 = j.job.genereaza(j.d.doc, j.d.c());
    // The axis is now y = 25, so the holes move to the left and right of the box. The shift is not
    // applied to them, because they are drilled from side 1.
    EXPECT_EQ(tot2[0].repere, (std::vector<Punct2>{{-20, 25}, {120, 25}}));
    EXPECT_EQ(tot2[1].miscari, tot[1].miscari);
    const auto g2 = j.job.genereaza(j.d.doc, j.d.c(), 2);
    for (std::size_t i = 0; i < g2[0].miscari.size(); ++i) {
        EXPECT_NEAR(g2[0].miscari[i].x, tot[2].miscari[i].x + 5, 1e-9);
        EXPECT_NEAR(g2[0].miscari[i].y, 50 - tot[2].miscari[i].y - 3, 1e-9);
    }
}

TEST_F(Generare, AlignmentHoles) {
    DouaFete j;
    struct Caz {
        double adanc;
        double fund;
    };
    // The holes go through the 18 mm of material and then the extra depth: 18 + 5 = 23. A negative
    // extra counts as zero, so -2 gives 18 and not 16.
    for (const Caz c : {Caz{5, -23}, Caz{-2, -18}}) {
        j.job.material.reper_adanc = c.adanc;
        const Rezultat r = j.job.genereaza(j.d.doc, j.d.c(), 1).front();
        EXPECT_DOUBLE_EQ(r.op->adancime, -c.fund);
        double fund = 0;
        for (const Miscare& m : r.miscari)
            fund = std::min(fund, m.z);
        EXPECT_DOUBLE_EQ(fund, c.fund);
        EXPECT_DOUBLE_EQ(r.miscari.back().z, 20.0);
        EXPECT_GT(r.timp, 0.0);
    }
    // Side 1 is left with its own operation alone, although the job still has two sides.
    j.job.material.reper_gauri = false;
    EXPECT_EQ(j.job.genereaza(j.d.doc, j.d.c(), 1).size(), 1u);

    // Without a tool of its own the job takes the library's first drill, then
    // its first flat end mill, else it only warns.
    j.job.material.reper_gauri = true;
    j.job.material.reper_scula = model::Json::object();
    EXPECT_EQ(j.job.scula_reper()->tip, QStringLiteral("burghiu"));
    // Saving replaces the whole library, so neither a drill nor a flat end mill is left to choose.
    scule::salveaza_biblioteca({scula(6, 1, "v"), scula(3, 2, "sferica")});
    EXPECT_FALSE(j.job.scula_reper());
    // The holes keep their place at the front even without a tool, with a warning and no moves,
    // and their name has no diameter. The other operations are generated as usual.
    const auto r = j.job.genereaza(j.d.doc, j.d.c());
    ASSERT_EQ(r.size(), 3u);
    EXPECT_TRUE(r[0].miscari.empty());
    EXPECT_EQ(r[0].op->nume, QStringLiteral("Alignment holes"));
    EXPECT_EQ(r[0].avertismente,
              QStringList{QStringLiteral(
                  "No drill or flat end mill in the tool library for the alignment holes.")});
    // The V tool comes first in the list, so the 8 mm result shows that the choice goes by type
    // and not by position.
    scule::salveaza_biblioteca({scula(6, 1, "v"), scula(8, 2, "cilindrica")});
    EXPECT_DOUBLE_EQ(j.job.scula_reper()->diametru, 8.0);
}

TEST_F(Generare, WhatEachSideGivesWhenThereIsLittleToCut) {
    DouaFete j;
    // Only inactive operations, or none: nothing for any side.
    for (bool activa : {false, true}) {
        // Copying a job copies the pointers, not the operations behind them. Each operation is
        // replaced by a copy before it is changed; otherwise the cases that follow would start
        // from a job already switched off.
        Lucrare l = j.job;
        if (activa)
            l.operatii.clear();
        else
            for (auto& o : l.operatii) {
                o = std::make_shared<Operatie>(*o);
                o->activa = false;
            }
        for (std::optional<int> f : {std::optional<int>{}, std::optional<int>{1}, std::optional<int>{2}})
            EXPECT_TRUE(l.genereaza(j.d.doc, j.d.c(), f).empty());
    }
    // Side 2 switched off: a one-sided job without holes; side 2 is empty.
    Lucrare l = j.job;
    l.operatii[1] = std::make_shared<Operatie>(*l.operatii[1]);
    l.operatii[1]->activa = false;
    // One result and not two: with no active operation on side 2, the alignment holes go as well.
    EXPECT_EQ(l.genereaza(j.d.doc, j.d.c()).size(), 1u);
    EXPECT_TRUE(l.genereaza(j.d.doc, j.d.c(), 2).empty());
    // A rotary job has one side: its side-2 operations come with the rest.
    l = j.job;
    l.material.rotativ = true;
    EXPECT_EQ(l.genereaza(j.d.doc, j.d.c()).size(), 2u);
    EXPECT_TRUE(l.genereaza(j.d.doc, j.d.c(), 2).empty());
    // Two-sided, but no feed anywhere: no box, no holes, side 2 as drawn.
    l = j.job;
    for (auto& o : l.operatii) {
        o = std::make_shared<Operatie>(*o);
        o->forme = {QStringLiteral("nimic")};
    }
    // Both operations still give a result, though an empty one. The holes are left out since there
    // is no box to place them around.
    EXPECT_EQ(l.genereaza(j.d.doc, j.d.c()).size(), 2u);
    const auto f2 = l.genereaza(j.d.doc, j.d.c(), 2);
    ASSERT_EQ(f2.size(), 1u);
    // The same pointer and not a copy: without a box there is no axis to mirror about.
    EXPECT_EQ(f2[0].op, l.operatii[1]);
}

TEST(Oglindire, MovesCentresAndStartPoints) {
    auto op = std::make_shared<Operatie>();
    // A rapid, a line and an arc, with the fields in between set to recognisable values, so that
    // anything the mirroring should only carry over can be checked.
    const Rezultat r{op,
                     {Miscare::r(-50, 90, 20), Miscare::l(10, 20, -3, 1200),
                      Miscare::a(10, 20, -3, 30, 25, false, 900)},
                     {QStringLiteral("w")},
                     12.5,
                     nullptr,
                     {{10, 20}}};
    // The order is lowest x, lowest y, highest x, highest y. Left to right, x becomes 0 + 100 - x;
    // top to bottom, y becomes 0 + 50 - y.
    const lucrare::Cutie b{0, 0, 100, 50};
    struct Caz {
        const char* intoarcere;
        double dx, dy;
        Punct2 capat, centru;
    };
    // In the first case the end x = 10 goes to 90 and the centre x = 30 to 70. The third adds the
    // shift (5, -3) afterwards, to the centre as well as to the end: (95, 17) and (75, 22).
    for (const Caz c : {Caz{"stanga_dreapta", 0, 0, {90, 20}, {70, 25}},
                        Caz{"sus_jos", 0, 0, {10, 30}, {30, 25}},
                        Caz{"stanga_dreapta", 5, -3, {95, 17}, {75, 22}}}) {
        const Rezultat o = lucrare::_oglindit(r, QString::fromLatin1(c.intoarcere), b, c.dx, c.dy);
        // Mirroring works on the moves alone and passes the operation through. The copy without
        // climb that side 2 shows is not made here.
        EXPECT_EQ(o.op, op);
        EXPECT_EQ(o.timp, 12.5);
        EXPECT_EQ(o.avertismente, r.avertismente);
        EXPECT_EQ(o.miscari[1], Miscare::l(c.capat.x, c.capat.y, -3, 1200)) << c.intoarcere;
        // The direction flag turns from false to true because a mirror image runs the other way
        // round. With the old direction the arc would take the wrong side of its centre.
        EXPECT_EQ(o.miscari[2], Miscare::a(c.capat.x, c.capat.y, -3, c.centru.x, c.centru.y, true, 900))
            << c.intoarcere;
        EXPECT_EQ(o.repere, std::vector<Punct2>{c.capat}) << c.intoarcere;
    }
    // The box takes feed ends only: the rapid far outside does not count.
    EXPECT_EQ(lucrare::_cutie({r}), (lucrare::Cutie{10, 20, 10, 20}));
    // With no feed there is no box at all, rather than an empty one at the origin; callers have to
    // test for it before reading the corners.
    EXPECT_FALSE(lucrare::_cutie({Rezultat{op, {Miscare::r(1, 2, 3)}, {}, 0.0, nullptr, {}}}));
}

TEST_F(Generare, ARotaryJobTallerThanItsCylinderWarnsOnce) {
    const QString text = QStringLiteral(
        "The job is 157.1 mm tall, more than the cylinder circumference (157.1 mm = π × diameter): "
        "it wraps over itself.");
    // The circumference is π × 50 = 157.0796. A height of 157.08 is over it by 0.0004 and is
    // tolerated, 157.09 is over by 0.01 and is not. Both print as 157.1, so the text alone doesn't
    // show the difference.
    for (const auto& [inaltime, avertizeaza] : {std::pair{157.08, false}, std::pair{157.09, true}}) {
        Desen d;
        d.linie("L", 0, 0, 0, inaltime);
        auto pe = operatie("profil", {"L"}, 2);
        pe->parte = QStringLiteral("pe_linie");
        // The same profile stands twice in the job with an empty operation between them. Each
        // result with moves must carry the warning exactly once, and the empty one must not have
        // it.
        Lucrare l(std::nullopt, {pe, operatie("profil", {"nimic"}, 2), pe});
        l.material.rotativ = true;
        l.material.diametru = 50;
        const auto r = l.genereaza(d.doc, d.c());
        ASSERT_EQ(r.size(), 3u);
        for (const Rezultat& x : r) {
            const auto n = x.avertismente.count(text);
            EXPECT_EQ(n, x.miscari.empty() || !avertizeaza ? 0 : 1) << inaltime;
        }
    }
}

} // namespace
