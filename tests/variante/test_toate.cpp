// Every variant in one drawing: variables per row, layout, locks, CAM lists, sheet.

#include "ajutor.h"

#include "calcul/calcul.h"
#include "cam/lucrare.h"
#include "formule/formule.h"
#include "variante/variante_intern.h"

#include <limits>

using namespace ajutor;
using variante::Rand;

namespace {

// Joins name and formula, so one list comparison checks the names, the formulas and their order.
QStringList variabile(const model::Document& d) {
    QStringList r;
    for (const auto& v : d.variabile)
        r << v.nume + "=" + v.formula;
    return r;
}

QStringList nume_forme(const model::Document& d) {
    QStringList r;
    for (const auto& f : d.forme)
        r << f->nume;
    return r;
}

// One rectangle L x H placed away from the origin.
std::shared_ptr<model::Document> placa_simpla() {
    auto d = std::make_shared<model::Document>();
    d->variabile = {{"L", "100"}, {"H", "50"}};
    d->adauga(dreptunghi("D1", "100", "50", "L", "H"));
    return d;
}

TEST(Toate, VariabilePerRandSiNumeNoi) {
    auto d = placa_simpla();
    // Row B makes no pieces but still uses up its number, so the variables of C end in _3. The two
    // pieces of A share one set of variables, which is why D1 and D2 both have L_1 as width.
    const auto r = variante::toate(*d, {Rand{"A", 2, {{"L", "L+1"}}}, Rand{"B", 0, {}},
                                        Rand{"C", 1, {{"H", "9"}}}});
    EXPECT_TRUE(r.probleme.isEmpty());
    EXPECT_FALSE(r.placa);
    // A row value may build on the variable it replaces: the L in "L+1" becomes the old formula in
    // brackets, giving (100)+1, so L_1 does not refer to itself.
    EXPECT_EQ(variabile(*r.doc), (QStringList{"L_1=(100)+1", "H_1=50", "L_3=100", "H_3=9"}));
    EXPECT_EQ(nume_forme(*r.doc), (QStringList{"D1", "D2", "D3"}));
    EXPECT_EQ(r.doc->forma("D1")->campuri.valoare("w"), "L_1");
    EXPECT_EQ(r.doc->forma("D2")->campuri.valoare("w"), "L_1");
    EXPECT_EQ(r.doc->forma("D3")->campuri.valoare("h"), "H_3");
    EXPECT_TRUE(r.doc->variante.empty());
    EXPECT_EQ(r.doc->parametric, d->parametric);
    // The source drawing must come out unchanged, so it is compared with a freshly built one.
    EXPECT_EQ(text_desen(*d), text_desen(*placa_simpla()));
}

TEST(Toate, UnNumeLuatPrimesteSublinieri) {
    auto d = placa_simpla();
    // The document already owns the name L_1, so the row's copy of L becomes L_1_. The document's
    // own L_1 is suffixed like the rest and becomes L_1_1.
    d->variabile.append(model::Variabila{"L_1", "5"});
    const auto r = variante::toate(*d, {Rand{"A", 1, {}}});
    EXPECT_EQ(variabile(*r.doc), (QStringList{"L_1_=100", "H_1=50", "L_1_1=5"}));
}

TEST(Toate, AsezareaPeRanduri) {
    auto d = placa_simpla();
    const auto r = variante::toate(*d, {Rand{"Lat", 3, {{"L", "1200"}, {"H", "500"}}},
                                        Rand{"Ingust", 2, {{"L", "1780"}, {"H", "100"}}},
                                        Rand{"Urias", 1, {{"L", "3500"}, {"H", "10"}}},
                                        Rand{"Fix", 1, {{"L", "3000"}, {"H", "10"}}}});
    ASSERT_EQ(r.doc->forme.size(), 7);
    // Pieces go left to right from 0, hanging down from the top of their line, with gaps of 20. A
    // third 1200 piece would end at 3640, so it opens a line at -520. The first 1780 piece then
    // starts at 1220 and ends exactly at 3000, which still fits. A piece of 3500 is wider than
    // that and is still placed, on a line of its own.
    const calcul::Cutie asteptate[] = {
        {0, -500, 1200, 0},        {1220, -500, 2420, 0},
        {0, -1020, 1200, -520},    {1220, -620, 3000, -520},
        {0, -1140, 1780, -1040},   {0, -1170, 3500, -1160},
        {0, -1200, 3000, -1190},
    };
    calcul::Calcul c(*r.doc);
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(c.cutii.value(r.doc->forme[i]->nume), asteptate[i]) << i;
    // Plain numbers stay numbers when moved.
    EXPECT_EQ(r.doc->forme[1]->campuri.valoare("x"), "1220");
}

TEST(Toate, BlocarileSiFormulele) {
    auto d = std::make_shared<model::Document>();
    d->variabile = {{"W", "200"}};
    // The piece spans 500 to 700 across and 500 to 600 up. Putting its top left corner at the
    // origin shifts it by -500 and -600.
    d->adauga(dreptunghi("D1", "500", "500", "W", "100"));
    // Locked inside the same copy: it moves with its reference.
    auto m = dreptunghi("M1", "0", "0", "10", "10");
    m->cote.seteaza("st", model::CotaBlocata{"D1", QStringLiteral("st"), QStringLiteral("5")});
    m->cote.seteaza("jos", model::CotaBlocata{"D1", QStringLiteral("jos"), QStringLiteral("7")});
    d->adauga(m);
    d->adauga(dreptunghi("F1", "D1.st + W/2", "500", "10", "10"));
    const auto r = variante::toate(*d, {Rand{"", 1, {}}});
    // Copies are renamed by kind and in document order, so M1 becomes D2 and F1 becomes D3.
    const auto* m1 = r.doc->forma("D2");
    ASSERT_TRUE(m1);
    EXPECT_EQ(m1->cote.valoare("st").d, QString("5"));
    EXPECT_EQ(m1->cote.valoare("st").ref, "D1");
    // A position that follows another shape of the copy already moves with it.
    const auto* f = r.doc->forma("D3");
    // Only the variable is renamed here. Adding the -500 shift as well would move the shape twice,
    // since D1.st already carries it. The plain y does take its shift: 500 - 600 = -100.
    EXPECT_EQ(f->campuri.valoare("x"), "D1.st + W_1/2");
    EXPECT_EQ(f->campuri.valoare("y"), "-100");
    calcul::Calcul c(*r.doc);
    EXPECT_EQ(c.cutii.value("D1"), (calcul::Cutie{0, -100, 200, 0}));
    // The lock distances 5 and 7 count from D1's new corner at 0, -100, giving 5 and -93.
    EXPECT_EQ(c.cutii.value("D2"), (calcul::Cutie{5, -93, 15, -83}));
    EXPECT_EQ(c.cutii.value("D3"), (calcul::Cutie{100, -100, 110, -90}));
}

TEST(Deplaseaza, LaturiBlocateInAfaraSetului) {
    editor::Editor ed;
    ed.doc->adauga(dreptunghi("R", "0", "0", "1000", "1000"));
    auto a = dreptunghi("A", "0", "0", "10", "10");
    // R is not in the moved set, so the lock distances themselves must absorb the shift. A right
    // or top lock is measured inward: moving 10 right cuts 30 to 20, and moving 4 down turns L
    // into (L)+(4).
    a->cote.seteaza("dr", model::CotaBlocata{"R", QStringLiteral("dr"), QStringLiteral("30")});
    a->cote.seteaza("sus", model::CotaBlocata{"R", QStringLiteral("sus"), QStringLiteral("L")});
    ed.doc->adauga(a);
    auto b = dreptunghi("B", "0", "0", "10", "10");
    b->cote.seteaza("st", model::CotaBlocata{"R", QStringLiteral("st"), QStringLiteral("30")});
    ed.doc->adauga(b);
    auto l = forma("L1", model::LINIE, {{"x1", "0"}, {"y1", "0"}, {"x2", "5"}, {"y2", "5"}});
    ed.doc->adauga(l);
    ed.recalculeaza();
    variante::_deplaseaza(ed, {"A", "B", "L1"}, 10, -4);
    EXPECT_EQ(ed.doc->forma("A")->cote.valoare("dr").d, QString("20"));
    EXPECT_EQ(ed.doc->forma("A")->cote.valoare("sus").d, QString("(L)+(4)"));
    // The right lock decides where A stands across, so its x field is left alone.
    EXPECT_EQ(ed.doc->forma("A")->campuri.valoare("x"), "0");
    // A left lock grows with a move to the right: 30 + 10 = 40.
    EXPECT_EQ(ed.doc->forma("B")->cote.valoare("st").d, QString("40"));
    // B has no lock on y: its position field moves.
    EXPECT_EQ(ed.doc->forma("B")->campuri.valoare("y"), "-4");
    // A line has no single position, so both of its ends are shifted.
    EXPECT_EQ(ed.doc->forma("L1")->campuri.valoare("x1"), "10");
    EXPECT_EQ(ed.doc->forma("L1")->campuri.valoare("y2"), "1");
    // Tiny offsets change nothing.
    variante::_deplaseaza(ed, {"L1"}, 1e-13, 0);
    EXPECT_EQ(ed.doc->forma("L1")->campuri.valoare("x1"), "10");
}

TEST(Deplaseaza, Mutat) {
    struct Caz {
        QString text;
        double d;
        QString r;
    };
    // Text that reads as a number is added up and stays a number, with a comma or outer spaces
    // accepted. Other text is kept as a formula, without its leading equals sign. The brackets
    // keep W-5 whole and let a negative shift follow the plus. Empty text is not a number, so it
    // takes the formula form.
    const Caz cazuri[] = {{"12,5", 10, "22.5"},        {"=W-5", -3, "(W-5)+(-3)"},
                          {"L/2", 35, "(L/2)+(35)"},   {" 7 ", 0.5, "7.5"},
                          {"", 2, "()+(2)"},           {"1e3", -1000, "0"}};
    for (const Caz& c : cazuri)
        EXPECT_EQ(variante::_mutat(c.text, c.d), c.r) << c.text.toStdString();
}

TEST(Toate, ListeleOperatiilorCam) {
    auto d = std::make_shared<model::Document>();
    d->adauga(dreptunghi("D1", "0", "0", "100", "100"));
    d->adauga(dreptunghi("D2", "10", "10", "10", "10"));
    d->cam = model::citeste_json(
        R"({"material": {"grosime": 18}, "operatii": [
             {"nume": "Contur", "forme": ["D2", "D1", "Lipsa"], "layer": ""},
             {"nume": "Strat", "forme": ["D1"], "layer": "CONTUR"}]})");
    // Six pieces of two shapes each: the copies of D1 get the odd numbers and those of D2 the even
    // ones.
    const auto r = variante::toate(*d, {Rand{"A", 3, {}}, Rand{"B", 3, {}}});
    const Json& ops = r.doc->cam["operatii"];
    QStringList forme;
    for (const Json& n : ops[0]["forme"])
        forme << QString::fromStdString(n.get<std::string>());
    // The listed order is kept by source shape: the six copies of D2 come first, then those of D1.
    // Lipsa names no shape and drops out.
    EXPECT_EQ(forme, (QStringList{"D2", "D4", "D6", "D8", "D10", "D12", "D1", "D3", "D5", "D7",
                                  "D9", "D11"}));
    // Everything else goes through as the job reads and writes it: whole, in field order.
    EXPECT_EQ(ops[1], lucrare::Operatie::din_dict(d->cam["operatii"][1]).in_dict());
    EXPECT_EQ(ops[0]["nume"], "Contur");
    EXPECT_EQ(r.doc->cam["material"], lucrare::Material::din_dict(d->cam["material"]).in_dict());
    EXPECT_EQ(r.doc->cam, lucrare::Lucrare::din_dict(r.doc->cam).in_dict());

    // With no operations the section is left out altogether, even though a material is set.
    d->cam = model::citeste_json(R"({"material": {"grosime": 18}, "operatii": []})");
    EXPECT_TRUE(variante::toate(*d, {Rand{"A", 1, {}}}).doc->cam.empty());
}

TEST(Toate, PlacaSubCopii) {
    auto d = placa_simpla();
    // The copy is 950 high and hangs from 0, so its bottom is at -950. The sheet's top lies 100
    // below that, and its y is -950 - 100 - 2070 = -3120.
    const auto r = variante::toate(*d, {Rand{"A", 1, {{"L", "1000"}, {"H", "950"}}}},
                                   std::pair{2800.0, 2070.0});
    ASSERT_TRUE(r.placa);
    EXPECT_EQ(*r.placa, "D2");
    const auto* p = r.doc->forma("D2");
    EXPECT_EQ(p->layer, variante::LAYER_PLACA);
    EXPECT_EQ(p->campuri.valoare("x"), "0");
    EXPECT_EQ(p->campuri.valoare("y"), "-3120");
    EXPECT_EQ(p->campuri.valoare("w"), "2800");
    EXPECT_EQ(p->campuri.valoare("h"), "2070");
    ASSERT_TRUE(r.doc->layer(variante::LAYER_PLACA));
    EXPECT_EQ(r.doc->layere.size(), 2);

    // Every row left out: no sheet.
    const auto g = variante::toate(*d, {Rand{"Rau", 2, {{"L", "Lipsa"}}}, Rand{"Zero", 0, {}}},
                                   std::pair{2800.0, 2070.0});
    EXPECT_FALSE(g.placa);
    EXPECT_TRUE(g.doc->forme.isEmpty());
    ASSERT_EQ(g.probleme.size(), 1);
    EXPECT_TRUE(g.probleme[0].startsWith("Rau left out: L: ")) << g.probleme[0].toStdString();
}

TEST(Toate, ProgresSiRanduriLasateAfara) {
    auto d = placa_simpla();
    std::vector<std::pair<int64_t, int64_t>> pasi;
    // The total counts the pieces asked for, 2 + 3 + 1 = 6, including those of the row that fails.
    // Progress advances per piece made, so it stops at 3 of 6.
    const auto r = variante::toate(
        *d, {Rand{"A", 2, {}}, Rand{"", 3, {{"H", "1/0"}}}, Rand{"C", 1, {}}}, std::nullopt,
        [&](int64_t f, int64_t t) { pasi.emplace_back(f, t); });
    EXPECT_EQ(pasi, (std::vector<std::pair<int64_t, int64_t>>{{1, 6}, {2, 6}, {3, 6}}));
    ASSERT_EQ(r.probleme.size(), 1);
    EXPECT_TRUE(r.probleme[0].startsWith("Variant 2 left out: H: ")) << r.probleme[0].toStdString();
    EXPECT_EQ(r.doc->forme.size(), 3);
}

TEST(Toate, OCopieFaraCutieNuOcupaLoc) {
    auto d = std::make_shared<model::Document>();
    // The third value hides the layer, which leaves the piece without a box to lay out. Its copies
    // therefore keep their source position.
    d->layere = {model::Layer{"CONTUR"}, model::Layer{"ASCUNS", "#ff0000", false}};
    auto a = dreptunghi("D1", "700", "700", "10", "10");
    a->layer = "ASCUNS";
    d->adauga(a);
    const auto r = variante::toate(*d, {Rand{"A", 2, {}}}, std::pair{100.0, 50.0});
    ASSERT_EQ(r.doc->forme.size(), 3);
    EXPECT_EQ(r.doc->forma("D1")->campuri.valoare("x"), "700");
    EXPECT_EQ(r.doc->forma("D2")->campuri.valoare("x"), "700");
    // The lowest box of the result is the hidden copies' own.
    EXPECT_EQ(r.doc->forma("D3")->campuri.valoare("y"), "550");
}

TEST(Toate, PreaMulteBucati) {
    auto d = placa_simpla();
    // Too large a total is refused as a whole: row B would fit by itself but is not made either,
    // and no sheet is added.
    const auto r = variante::toate(*d, {Rand{"A", 1'000'000'000'000, {}}, Rand{"B", 1, {}}},
                                   std::pair{2800.0, 2070.0});
    EXPECT_TRUE(r.doc->forme.isEmpty());
    EXPECT_FALSE(r.placa);
    EXPECT_EQ(r.probleme, QStringList{"At most 5000 pieces at once."});
    // The sum of these counts exceeds 64 bits. If it wrapped to a negative number it would slip
    // under the limit, so the addition has to guard against overflow.
    const auto s = variante::toate(
        *d, {Rand{"A", std::numeric_limits<int64_t>::max(), {}}, Rand{"B", 5, {}}});
    EXPECT_EQ(s.probleme, QStringList{"At most 5000 pieces at once."});
}

} // namespace

namespace {

// Every kind of content a piece can carry: locks, a position following
// another shape, a text field, a group, a copy rule, a CAM operation.
std::shared_ptr<model::Document> bogat(bool cu_regula) {
    auto d = std::make_shared<model::Document>();
    // H is derived from L, so a row that changes only L must change the height of its pieces too.
    d->variabile = {{"L", "600"}, {"H", "L*2"}};
    d->adauga(dreptunghi("D1", "10", "20", "L", "H"));
    auto m = dreptunghi("D2", "0", "1000", "30", "120");
    m->cote.seteaza("dr", model::CotaBlocata{"D1", QStringLiteral("dr"), QStringLiteral("40")});
    m->grup = "G1";
    d->adauga(m);
    auto f = dreptunghi("D3", "D1.st + 15", "D1.sus - 50", "20", "20");
    f->grup = "G1";
    d->adauga(f);
    // Name has no variable behind it, so its value can come only from a row; some of the rows
    // below set it and others do not.
    d->adauga(text("T1", "{Name} {L}", "D1.mx", "60"));
    d->adauga(forma("L1", model::LINIE, {{"x1", "D1.st"}, {"y1", "0"}, {"x2", "D1.dr"}, {"y2", "5"}}));
    if (cu_regula) {
        auto r = dreptunghi("D4", "100", "100", "10", "10");
        r->regula =
            reguli::regula_noua("repeta", "R1", Json{{"n", "2"}, {"dx", "30"}, {"dy", "0"}});
        d->adauga(r);
    }
    d->cam = model::citeste_json(R"({"operatii": [{"forme": ["D1", "D3"]}]})");
    d->parametric = true;
    return d;
}

TEST(Toate, LaFelCaOLipirePeBucata) {
    // The rows mix the cases that could set the two ways apart: an override built on the default,
    // an unknown name, a zero count that still uses up a row number, pieces 2900 wide that cannot
    // share a line, and plain defaults.
    const std::vector<Rand> r = {Rand{"A", 3, {{"L", "L+100"}, {"Name", "Stânga"}}},
                                 Rand{"Rau", 2, {{"H", "Nu"}}}, Rand{"", 0, {}},
                                 Rand{"C", 4, {{"L", "2900"}}}, Rand{"D", 2, {}}};
    for (const bool cu_regula : {false, true}) {
        const auto d = bogat(cu_regula);
        const auto repede = variante::toate(*d, r, std::pair{2800.0, 2070.0});
        // The step by step version serves as the reference: the faster one must give the same
        // drawing text, problems, sheet name and number of shapes, with and without a copy rule.
        const auto incet = variante::_toate_pas_cu_pas(*d, r, std::pair{2800.0, 2070.0});
        EXPECT_EQ(text_desen(*repede.doc), text_desen(*incet.doc)) << cu_regula;
        EXPECT_EQ(repede.probleme, incet.probleme);
        EXPECT_EQ(repede.placa, incet.placa);
        EXPECT_EQ(repede.doc->forme.size(), incet.doc->forme.size());
    }
}

} // namespace
