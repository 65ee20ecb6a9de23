// Automatic locking, per-axis modes, parametric mode and adding shapes.

#include "ajutor.h"

using namespace ajutor;

namespace {

using Mod = std::optional<QString>;

// Sets a lock without going through the editor, so there is no undo step and no recalculation. The
// distance is taken as given and need not match where the shape stands.
void blocheaza_la(model::Forma& f, const QString& latura, const QString& ref, const QString& d) {
    f.cote.seteaza(latura, model::CotaBlocata{ref, latura, d});
}

// Returns the edges in the order the shape stores them. The tests compare whole lists, so they
// check that order too.
QStringList laturi(const model::Forma& f) {
    QStringList r;
    for (const auto& [l, c] : f.cote) {
        (void)c;
        r << l;
    }
    return r;
}

class Moduri : public EditorTest {
protected:
    // R lies inside U, with gaps of 10 left, 40 right, 20 below and 50 above. V stands apart from
    // both, so it has no surrounding shape to link to.
    void SetUp() override {
        pune({dreptunghi("U", "0", "0", "100", "100"), dreptunghi("R", "10", "20", "50", "30"),
              dreptunghi("V", "500", "500", "5", "5")});
    }
};

} // namespace

// The mode is worked out for each axis from its locks and from fixe. Two locked edges mean
// stretch, or centred if the axis is in fixe; one edge gives that edge's name; none means free,
// even with the axis in fixe. Text with both edges locked reads as centred without a fixe entry.
TEST_F(Moduri, Citire) {
    auto t = forma("T", "text", {{"x", "20"}, {"y", "20"}});
    ed.doc->adauga(t);
    struct Caz {
        const char* nume;
        QStringList cote;
        QStringList fixe;
        const char* x;
        const char* y;
    };
    const Caz cazuri[] = {
        {"R", {"st", "dr", "jos", "sus"}, {}, "intinde", "intinde"},
        {"R", {"st", "dr", "jos", "sus"}, {"x"}, "centru", "intinde"},
        {"R", {"dr", "jos"}, {}, "dr", "jos"},
        {"R", {}, {"x"}, "liber", "liber"},
        {"T", {"st", "dr"}, {}, "centru", "liber"},
    };
    for (const Caz& c : cazuri) {
        f(c.nume).cote.clear();
        for (const QString& l : c.cote)
            blocheaza_la(f(c.nume), l, "U", "1");
        f(c.nume).fixe = c.fixe;
        EXPECT_EQ(ed.mod_parametric(c.nume), std::make_pair(QString(c.x), QString(c.y)));
    }
}

// Asking for a mode adds or removes locks and fixe entries until the axis matches it, without
// moving the shape. An absent mode leaves that axis alone, which is why the first case keeps "y"
// in fixe.
TEST_F(Moduri, Cereri) {
    // Taken once before the loop, so a small shift carried over from one case to the next would
    // show up too.
    const auto cutie = ed.calc->cutii.value("R");
    struct Caz {
        QStringList inainte;
        QStringList fixe;
        Mod x, y;
        QStringList dupa;
        QStringList fixe_dupa;
    };
    // "aproape" picks the nearer edge: left, because 10 is less than 40, and bottom, because 20 is
    // less than 50. Going from centred to one edge drops the opposite lock and the fixe entry.
    const Caz cazuri[] = {
        {{"st", "dr", "jos", "sus"}, {"x", "y"}, "liber", std::nullopt, {"jos", "sus"}, {"y"}},
        {{}, {}, "intinde", "intinde", {"st", "dr", "jos", "sus"}, {}},
        {{"st"}, {}, "centru", std::nullopt, {"st", "dr"}, {"x"}},
        {{"st", "dr"}, {"x"}, "st", std::nullopt, {"st"}, {}},
        {{}, {}, "aproape", "aproape", {"st", "jos"}, {}},
        {{"st", "dr"}, {}, "dr", "sus", {"dr", "sus"}, {}},
    };
    for (const Caz& c : cazuri) {
        f("R").cote.clear();
        // The locks are made through the editor without a distance, so they take the present gap
        // and R stays where it is.
        for (const QString& l : c.inainte)
            ed.blocheaza("R", l, QString("U"), l, false);
        f("R").fixe = c.fixe;
        ed.recalculeaza();
        // A recalculation before each new lock: only the step is counted.
        const qsizetype n = pasi();
        EXPECT_EQ(ed.seteaza_mod_parametric({"R"}, c.x, c.y), "1 shape changed.");
        EXPECT_EQ(pasi(), n + 1);
        EXPECT_EQ(laturi(f("R")), c.dupa);
        EXPECT_EQ(f("R").fixe, c.fixe_dupa);
        // New locks must choose U, the one shape that surrounds R.
        for (const auto& [l, cota] : f("R").cote)
            EXPECT_EQ(cota.ref, "U") << l.toStdString();
        const auto acum = ed.calc->cutii.value("R");
        for (size_t i = 0; i < 4; ++i)
            EXPECT_NEAR(acum[i], cutie[i], 1e-9);
    }
}

// Covers requests that cannot be met. A name not in the drawing gives the same answer as an empty
// selection, with no step; a shape with nothing around it is named in the message and gets no
// locks.
TEST_F(Moduri, ReferintaSiSarite) {
    pas(
        [&] {
            EXPECT_EQ(ed.seteaza_mod_parametric({"lipsa"}, "liber", "liber"),
                      "Select the shapes first.");
        },
        0);
    pas(
        [&] {
            EXPECT_EQ(ed.seteaza_mod_parametric({"V"}, "intinde", "intinde"),
                      "0 shapes changed. Not linked (not inside another closed shape): V");
        },
        1);
    EXPECT_TRUE(f("V").cote.empty());
    QStringList noua;
    // Nine shapes with the same box: an equal box does not count as surrounding. The message names
    // the first six and ends with dots.
    for (int i = 0; i < 9; ++i) {
        const QString n = QStringLiteral("V%1").arg(i);
        ed.doc->adauga(dreptunghi(n, "1000", "1000"));
        noua << n;
    }
    ed.recalculeaza();
    EXPECT_EQ(ed.seteaza_mod_parametric(noua, "st", std::nullopt),
              "0 shapes changed. Not linked (not inside another closed shape): V0, V1, V2, V3, "
              "V4, V5 ...");
    // The first lock's reference serves both axes.
    ed.doc->adauga(dreptunghi("W", "5", "5", "200", "200"));
    ed.recalculeaza();
    // R lies inside both W and U. Its first lock points to W, so the new right and top locks do as
    // well, although its bottom edge was linked to U.
    ed.blocheaza("R", "st", QString("W"), QString("st"));
    ed.blocheaza("R", "jos", QString("U"), QString("jos"));
    ed.seteaza_mod_parametric({"R"}, "centru", "centru");
    EXPECT_EQ(f("R").cote.gaseste("dr")->ref, "W");
    EXPECT_EQ(f("R").cote.gaseste("sus")->ref, "W");
    // "jos" belongs to the vertical axis, so asking for it horizontally is an error and is not
    // ignored.
    EXPECT_THROW(ed.seteaza_mod_parametric({"R"}, "jos", std::nullopt), Eroare);
}

TEST_F(Moduri, LaturaApropiata) {
    struct Caz {
        double x, w;
        const char* mod;
    };
    // U spans 0..100; gaps to its left and right edges.
    const Caz cazuri[] = {{10, 50, "st"}, {10, 79.5, "centru"}, {10, 79.4, "st"}, {40, 50, "dr"}};
    for (const Caz& c : cazuri) {
        f("R").campuri.seteaza("x", formule::fmt(c.x));
        f("R").campuri.seteaza("w", formule::fmt(c.w));
        ed.recalculeaza();
        EXPECT_EQ(ed._latura_apropiata("R", "U", "x"), c.mod) << c.x << " " << c.w;
    }
}

// Locks the free edges of several shapes at once, each to the closest shape around it: G to P, and
// P to U. Locks that already exist are kept, even R's left one, which points to V although V does
// not surround R.
TEST_F(Moduri, BlocareAutomata) {
    ed.doc->adauga(dreptunghi("P", "60", "60", "30", "30"));
    ed.doc->adauga(dreptunghi("G", "70", "70", "5", "5"));
    ed.recalculeaza();
    ed.blocheaza("R", "st", QString("V"), QString("st"));
    ed.blocheaza("R", "sus", QString("U"), QString("sus"));
    uita();
    pas([&] { ed.blocheaza_auto({"R", "G", "P", "U", "V"}); }, 1);
    // Two missing edges on R plus four each on G and P make 10. U and V have nothing around them
    // and add none.
    EXPECT_EQ(mesaje, QStringList{"10 dimensions locked."});
    // New locks go after the existing ones, so the two made by hand come first.
    EXPECT_EQ(laturi(f("R")), (QStringList{"st", "sus", "dr", "jos"}));
    EXPECT_EQ(f("R").cote.gaseste("st")->ref, "V");
    EXPECT_EQ(f("G").cote.gaseste("st")->ref, "P");
    EXPECT_EQ(f("P").cote.gaseste("st")->ref, "U");
    // R is now locked on four edges and V has no surrounding shape, so nothing is left to do.
    pas([&] { ed.blocheaza_auto({"R", "V"}); }, 1);
    EXPECT_EQ(mesaje,
              QStringList{"Nothing to lock: the shapes are not inside another closed shape."});
    // The part grows: what sits inside follows.
    f("U").campuri.seteaza("w", "200");
    ed.recalculeaza();
    // P ended at 90, a gap of 10 to U's right edge. With U 200 wide that edge lies at 200 - 10 =
    // 190.
    EXPECT_NEAR(ed.calc->cutii.value("P")[2], 190, 1e-9);
}

namespace {

class Parametric : public EditorTest {};

} // namespace

// Asking for the mode already in force does nothing and adds no step, while a real switch is one
// step in either direction.
TEST_F(Parametric, Comutare) {
    pas([&] { ed.seteaza_parametric(false); }, 0);
    EXPECT_TRUE(jurnal.isEmpty());
    pas([&] { ed.seteaza_parametric(true); }, 1); // empty drawing: nothing to convert
    EXPECT_EQ(mesaje,
              QStringList{"Parametric: new shapes link themselves to the shape around them."});
    EXPECT_TRUE(ed.doc->variabile.isEmpty());
    pas([&] { ed.seteaza_parametric(false); }, 1);
    EXPECT_EQ(mesaje, QStringList{"Free drawing: new shapes no longer link themselves. Existing "
                                  "formulas stay."});
}

// Switching the mode on for a plain drawing turns the outer rectangle into the contour: it is
// renamed, its size moves into the variables L and H, and the shapes inside are locked to it.
TEST_F(Parametric, Conversie) {
    pune({dreptunghi("D1", "0", "0", "300", "200"),
          forma("C1", "cerc", {{"cx", "50"}, {"cy", "50"}, {"r", "10"}}),
          forma("C2", "cerc", {{"cx", "250"}, {"cy", "150"}, {"r", "10"}})});
    ed.selecteaza({"D1"});
    const qsizetype n = pasi();
    ed.seteaza_parametric(true);
    // Renaming, variables and locks together form a single undo step.
    EXPECT_EQ(pasi(), n + 1);
    EXPECT_EQ(mesaje, QStringList{"Parametric: the drawing now has W x H, and shapes are linked to "
                                  "the shape around them."});
    ASSERT_EQ(ed.doc->variabile.size(), 2);
    EXPECT_EQ(ed.doc->variabile[0], (model::Variabila{"L", "300"}));
    EXPECT_EQ(ed.doc->variabile[1], (model::Variabila{"H", "200"}));
    EXPECT_EQ(camp("Contur", "w"), "L");
    EXPECT_EQ(camp("Contur", "h"), "H");
    // The selection has to follow the rename, or it would hold a name that no longer exists.
    EXPECT_EQ(ed.selectie, QStringList{"Contur"});
    EXPECT_EQ(f("C1").cote.size(), 4);
    EXPECT_EQ(f("C2").cote.gaseste("dr")->ref, "Contur");
    ed.seteaza_variabila(0, QString("L"), "400");
    // C2 ends at 260, 40 short of the contour's right edge, so a width of 400 puts it at 360.
    EXPECT_NEAR(ed.calc->cutii.value("C2")[2], 360, 1e-9);
    ed.anuleaza();
    // The first undo takes back the variable edit, the second the whole conversion.
    ed.anuleaza();
    EXPECT_NE(ed.doc->forma("D1"), nullptr);
    EXPECT_TRUE(ed.doc->variabile.isEmpty());
    EXPECT_TRUE(f("C1").cote.empty());
}

// The largest rectangle becomes the contour. None does if a shape is already called L, as the
// variable needs that name; if "Contur" is taken, the chosen rectangle keeps its own name. A
// circle is not a candidate, but shapes inside it are still locked.
TEST_F(Parametric, ConturAles) {
    struct Caz {
        std::initializer_list<model::FormaPtr> forme;
        const char* contur; // name of the shape whose w became L, or nothing
        qsizetype variabile;
    };
    const Caz cazuri[] = {
        {{dreptunghi("A", "0", "0", "50", "50"), dreptunghi("B", "100", "0", "50", "50")},
         "Contur",
         2},
        {{dreptunghi("L", "0", "0", "50", "50"), dreptunghi("B", "10", "10", "5", "5")},
         nullptr,
         0},
        {{dreptunghi("Contur", "0", "0", "10", "10"), dreptunghi("B", "20", "0", "50", "50")},
         "B",
         2},
        {{forma("C", "cerc", {{"r", "50"}}),
          forma("M", "linie", {{"x1", "0"}, {"y1", "0"}, {"x2", "5"}, {"y2", "5"}})},
         nullptr,
         0},
    };
    for (const Caz& c : cazuri) {
        // A new document for each case, so that variables and names from the previous conversion
        // cannot affect the next one.
        ed.doc = std::make_shared<model::Document>();
        pune(c.forme);
        ed.seteaza_parametric(true);
        EXPECT_EQ(ed.doc->variabile.size(), c.variabile)
            << c.forme.begin()->get()->nume.toStdString();
        if (c.contur) {
            EXPECT_EQ(camp(c.contur, "w"), "L");
        }
        EXPECT_EQ(mesaje.size(), 1);
    }
    // Relies on the document of the last case still being loaded.
    EXPECT_EQ(f("M").cote.gaseste("st")->ref, "C"); // still locked
    // Two of equal area: the earlier one; the later sits apart and stays free.
    ed.doc = std::make_shared<model::Document>();
    pune({dreptunghi("A", "0", "0", "50", "50"), dreptunghi("B", "100", "0", "50", "50")});
    ed.seteaza_parametric(true);
    // A is gone under that name because it was renamed to the contour; B keeps its plain number.
    EXPECT_EQ(ed.doc->forma("A"), nullptr);
    EXPECT_EQ(camp("B", "w"), "50");
}

// A new shape gets a free name, and defaults for what it lacks. A name equal to a variable's
// counts as taken, so "L" becomes D1 and the next unnamed rectangle D2. Lines and text get no
// fill, and a fill already set is kept.
TEST_F(Parametric, AdaugaForma) {
    pune({dreptunghi("U", "0", "0", "100", "100")});
    ed.doc->variabile.append(model::Variabila{"L", "1"});
    ed.umplere_implicita = "#ff0000";
    ed.culoare_implicita = "#00ff00";
    struct Caz {
        model::FormaPtr f;
        const char* nume;
        std::optional<QString> umplere;
    };
    auto propria = dreptunghi("", "1", "1");
    propria->umplere = "#123456";
    const Caz cazuri[] = {
        {dreptunghi("L"), "D1", "#ff0000"},
        {dreptunghi("Nou"), "Nou", "#ff0000"},
        {forma("", "linie"), "L1", std::nullopt},
        {forma("", "text"), "T1", std::nullopt},
        {propria, "D2", "#123456"},
    };
    for (const Caz& c : cazuri) {
        // Layer and colour are emptied so that the defaults are really what is checked.
        c.f->layer.clear();
        c.f->culoare.reset();
        // The same object comes back, so the caller's pointer sees the name and the defaults
        // filled in.
        pas([&] { EXPECT_EQ(ed.adauga_forma(c.f), c.f); }, 1);
        EXPECT_EQ(c.f->nume, c.nume);
        EXPECT_EQ(c.f->umplere, c.umplere) << c.nume;
        EXPECT_EQ(c.f->culoare, "#00ff00");
        EXPECT_EQ(c.f->layer, "CONTUR");
        EXPECT_EQ(ed.selectie, QStringList{c.nume});
        EXPECT_TRUE(c.f->cote.empty()); // not parametric
    }
    auto nou = dreptunghi("X", "0", "0");
    nou->layer = "NOU";
    ed.adauga_forma(nou);
    // A layer the drawing does not have yet is created along with the shape.
    EXPECT_NE(ed.doc->layer("NOU"), nullptr);
}

TEST_F(Parametric, AdaugaInModParametric) {
    pune({dreptunghi("U", "0", "0", "100", "100")});
    // A drawing that already has a variable is not converted, so U keeps its name and its plain
    // width, which the end of the test changes directly.
    ed.doc->variabile.append(model::Variabila{"v", "1"});
    ed.seteaza_parametric(true);
    struct Caz {
        model::FormaPtr f;
        bool automat;
        bool pastreaza;
        int recalculari;
        QStringList cote;
        QStringList fixe;
    };
    // A and E have the same box. A is locked on four edges so that it stretches; E keeps its size:
    // left is nearer (10 against 80), and the equal vertical gaps of 40 make it centred, with "y"
    // in fixe. B lies outside U and C is added without linking, so neither gets locks.
    const Caz cazuri[] = {
        {dreptunghi("A", "10", "40", "10", "20"), true, false, 2, {"st", "dr", "jos", "sus"}, {}},
        {forma("T", "text", {{"x", "20"}, {"y", "20"}}),
         true,
         false,
         2,
         {"st", "dr", "jos", "sus"},
         {}},
        {dreptunghi("B", "500", "0"), true, false, 1, {}, {}},
        {dreptunghi("C", "10", "10"), false, false, 1, {}, {}},
        {dreptunghi("E", "10", "40", "10", "20"), true, true, 3, {"st", "jos", "sus"}, {"y"}},
    };
    for (const Caz& c : cazuri) {
        ed.forme_noi_pastreaza = c.pastreaza;
        uita();
        ed.adauga_forma(c.f, c.automat);
        EXPECT_EQ(jurnal.count("schimbat"), c.recalculari) << c.f->nume.toStdString();
        EXPECT_EQ(laturi(*c.f), c.cote) << c.f->nume.toStdString();
        EXPECT_EQ(c.f->fixe, c.fixe);
    }
    // Stretches with its container.
    ed.seteaza_variabila(0, QString("v"), "2");
    f("U").campuri.seteaza("w", "200");
    ed.recalculeaza();
    // A's right gap is 100 - 20 = 80, so it now ends at 200 - 80 = 120. E has no right lock and
    // stays 10 wide.
    EXPECT_NEAR(ed.calc->cutii.value("A")[2], 120, 1e-9);
    EXPECT_NEAR(ed.calc->cutii.value("E")[2] - ed.calc->cutii.value("E")[0], 10, 1e-9);
}

// Generated shapes are not linked even in parametric mode, although U surrounds them.
TEST_F(Parametric, AdaugaGenerata) {
    ed.seteaza_parametric(true);
    // Added after the switch, which therefore ran on an empty drawing and made no contour out of
    // U.
    pune({dreptunghi("U", "-500", "-500", "1000", "1000")});
    pas([&] { ed.adauga_generata("poligon", 0, 0, 0); }, 1);
    auto& p = f("P1");
    EXPECT_EQ(p.gen, "poligon");
    EXPECT_EQ(p.campuri.valoare("w"), "0");
    EXPECT_EQ(p.campuri.valoare("h"), "0");
    EXPECT_TRUE(p.cote.empty());
    const auto c = ed.calc->cutii.value("P1");
    EXPECT_NEAR(std::max(c[2] - c[0], c[3] - c[1]), 100, 1.0); // default outer radius 50
    ed.adauga_generata("stea", 30, 40, 20, {{"n", 7}});
    EXPECT_EQ(f("P2").campuri.valoare("n"), "7");
    const auto s = ed.calc->cutii.value("P2");
    EXPECT_NEAR(s[3], 60, 1e-4); // a point at the top; x, y are written to 4 decimals
    const qsizetype n = pasi();
    // Two corners are too few and the second kind is unknown. Both calls must fail without leaving
    // an undo step.
    EXPECT_ANY_THROW(ed.adauga_generata("poligon", 0, 0, 10, {{"n", 2}}));
    EXPECT_ANY_THROW(ed.adauga_generata("nimic", 0, 0, 10));
    EXPECT_EQ(pasi(), n);
}
