// Step conditions of guided examples against the real window: the drawing
// and its last pass, the docks and the panel bar, the windows shown, the CAM
// job and the variants table, and the saved state.

#include "ajutor.h"
#include "comenzi/bara_panouri.h"
#include "start/exemple.h"

#include <QDialog>
#include <QDockWidget>

using namespace ajutor;
using exemple::Json;

namespace {

model::FormaPtr cerc(const QString& nume, const QString& r, const QString& layer = "CONTUR") {
    model::DateForma d;
    d.nume = nume;
    d.tip = QStringLiteral("cerc");
    d.layer = layer;
    d.campuri.seteaza(QStringLiteral("cx"), QStringLiteral("0"));
    d.campuri.seteaza(QStringLiteral("cy"), QStringLiteral("0"));
    d.campuri.seteaza(QStringLiteral("r"), r);
    return std::make_shared<model::Forma>(std::move(d));
}

model::FormaPtr pe(model::FormaPtr f, const QString& layer) {
    f->layer = layer;
    return f;
}

} // namespace

class TestConditii : public TestFereastra {
protected:
    exemple::Gazda& g() { return *f->_gazda; }
    // Asked twice: read through the pass's view of the drawing, then from the
    // shapes by name, as when the list changed after the pass; both agree.
    template <class F> auto pe_ambele_cai(F&& citeste) {
        const auto prin_vedere = citeste();
        ed().doc->forme._schimbat();
        const auto dupa_nume = citeste();
        EXPECT_EQ(prin_vedere, dupa_nume) << "the view and the names disagree";
        return prin_vedere;
    }
    bool da(const char* cond) {
        return pe_ambele_cai([&] { return exemple::indeplinit(Json::parse(cond), g()); });
    }
    size_t numar(const char* filtru) {
        return pe_ambele_cai([&] {
                   std::vector<QString> nume;
                   for (const auto& forma : exemple::_forme_potrivite(ed(), Json::parse(filtru)))
                       nume.push_back(forma->nume);
                   return nume;
               })
            .size();
    }
    void variabila(const QString& nume, const QString& text) {
        const qsizetype i = ed().doc->variabile.size();
        ed().adauga_variabila();
        ed().seteaza_variabila(i, nume, text);
    }
};

TEST_F(TestConditii, FormeleGoaleListeleSiCheileNecunoscute) {
    fa();
    ed().adauga_forma(dreptunghi("D1", 0, 0, 100, 50));
    const struct {
        const char* cond;
        bool da;
    } cazuri[] = {
        {"null", false},
        {"false", false},
        {"{}", false},
        {"[]", false},
        {R"("")", false},
        {"0", false},
        {"[{}]", false},
        {R"({"forme": {}})", true},
        {R"([{"forme": {}}, [{"forme": {"tip": "dreptunghi"}}]])", true},
        {R"({"forme": {}, "nimic": 1})", false},
        {R"([{"forme": {}}, {"nimic": 1}])", false},
        // Keys stop at the first that fails: the malformed one after it is never read.
        {R"({"salvat": true, "forme": 3})", false},
        {R"([{"salvat": false}, "bad"])", false},
        {R"({"forme": {"min": 0, "tip": "text"}})", true},
        {R"({"forme": {"min": 2}})", false},
        {R"({"forme": {"min": 1.9}})", true},
        {R"({"forme": {"min": "1"}})", true},
    };
    for (const auto& c : cazuri)
        EXPECT_EQ(da(c.cond), c.da) << c.cond;

    // Malformed conditions raise; the card counts them as not met.
    const char* rele[] = {
        R"("text")",
        "true",
        "5",
        R"({"forme": 3})",
        R"({"forme": {"min": "1.5"}})",
        R"({"forme": {"min": null}})",
        R"({"forme": {"val": {"w": "lat"}}})",
        R"({"forme": {"formula": {"w": 5}}})",
        R"({"variabila": {}})",
        R"({"variabila": 1})",
        R"({"operatie": []})",
        R"({"variante": "x"})",
        R"({"in_placa": {"layer": "X"}})",
        R"({"in_placa": {"placa": [1], "layer": "X"}})",
        R"({"in_placa": {"placa": [100, 50]}})",
    };
    for (const char* c : rele)
        EXPECT_ANY_THROW(da(c)) << c;
}

TEST_F(TestConditii, FiltrulDeForme) {
    fa();
    variabila("Raza", "100");
    ed().adauga_forma(pe(dreptunghi("R1", 0, 0, 600.4, 399.6), "PIESE"));
    ed().adauga_forma(dreptunghi("R2", 0, 0, 600.6, 400));
    ed().adauga_forma(pe(dreptunghi("R3", 1000, 0, 400, 600), "PIESE"));
    ed().adauga_forma(cerc("C1", "Raza/2"));
    ed().adauga_forma(cerc("C2", "100"));
    // Linked copies of R1 never count, whatever they measure.
    ed().selecteaza({"R1"});
    ed().duplica_legat();
    ASSERT_GT(ed().doc->forme.size(), 5);
    const struct {
        const char* filtru;
        size_t n;
    } cazuri[] = {
        {"{}", 5},
        {R"({"tip": "dreptunghi"})", 3},
        {R"({"layer": "PIESE"})", 2},
        // A kind or layer that is no text names no shape.
        {R"({"tip": 5})", 0},
        {R"({"layer": null})", 0},
        {R"({"tip": "dreptunghi", "val": {"w": 600, "h": 400}})", 1},
        {R"({"tip": "dreptunghi", "val": {"w": 600, "h": 400}, "rotit": true})", 2},
        {R"({"tip": "dreptunghi", "val": {"w": "600", "h": "400"}, "rotit": 1})", 2},
        // Only w required: never tried the other way round.
        {R"({"val": {"w": 400}, "rotit": true})", 1},
        {R"({"val": {"w": 600}, "rotit": true})", 1},
        // A third field stays where it is in the turned test.
        {R"({"val": {"w": 600, "h": 400, "x": 1000}, "rotit": true})", 1},
        {R"({"val": {"w": 600, "h": 400, "x": 0}, "rotit": true})", 1},
        {R"({"val": {"r": 50.5}})", 1},
        {R"({"val": {"r": 99.5}})", 1},
        {R"({"val": {"r": 50.6}})", 0},
        {R"({"val": {}})", 5},
        {R"({"formula": {"r": "raza"}})", 1},
        {R"({"formula": {"r": "RAZA/2"}})", 1},
        {R"({"formula": {"r": "raza /"}})", 0},
        {R"({"formula": {"r": ""}})", 5},
        {R"({"formula": {"zz": "a"}})", 0},
        {R"({"formula": {"zz": ""}})", 5},
        {R"({"tip": "cerc", "val": {"r": 50}, "formula": {"r": "Raza"}})", 1},
    };
    for (const auto& c : cazuri)
        EXPECT_EQ(numar(c.filtru), c.n) << c.filtru;
    EXPECT_EQ(exemple::_forme_potrivite(ed(), Json::parse(R"({"tip": "cerc"})"))[0]->nume, "C1");
}

// The sides a shape must have locked: the hole's distance to the panel's
// right edge, as the guided example asks for it.
TEST_F(TestConditii, LaturileBlocate) {
    fa();
    ed().adauga_forma(dreptunghi("P", 0, 0, 600, 400));
    ed().adauga_forma(cerc("G", "25"));
    ed().adauga_forma(cerc("H", "25"));
    const char* cerut = R"({"forme": {"tip": "cerc", "cote": ["dr"]}})";
    EXPECT_FALSE(da(cerut));
    ASSERT_FALSE(ed().blocheaza("G", "jos", "P", "jos"));
    EXPECT_FALSE(da(cerut)) << "another side";
    ASSERT_FALSE(ed().blocheaza("G", "dr", "P", "dr"));
    EXPECT_TRUE(da(cerut));
    EXPECT_EQ(numar(R"({"cote": ["dr", "jos"]})"), 1u);
    EXPECT_EQ(numar(R"({"cote": ["st"]})"), 0u);
    EXPECT_EQ(numar(R"({"cote": []})"), 3u);
    ed().deblocheaza({"G"}, {"dr"});
    EXPECT_FALSE(da(cerut));
    for (const char* rau : {R"({"forme": {"cote": "dr"}})", R"({"forme": {"cote": [1]}})"})
        EXPECT_ANY_THROW(da(rau)) << rau;
}

TEST_F(TestConditii, VariabileleCuValoareSiCeleCareNuSeCalculeaza) {
    fa();
    variabila("L", "600");
    variabila("Rau", "1/0");
    variabila("Zero", "0");
    const struct {
        const char* cond;
        bool da;
    } cazuri[] = {
        {R"({"variabila": {"nume": "L"}})", true},
        {R"({"variabila": {"nume": "L", "val": 600.5}})", true},
        {R"({"variabila": {"nume": "L", "val": 599.5}})", true},
        {R"({"variabila": {"nume": "L", "val": 600.6}})", false},
        {R"({"variabila": {"nume": "L", "val": "600"}})", true},
        {R"({"variabila": {"nume": "Zero", "val": 0}})", true},
        {R"({"variabila": {"nume": "Rau"}})", false},
        {R"({"variabila": {"nume": "Rau", "val": 0}})", false},
        {R"({"variabila": {"nume": "Nu"}})", false},
    };
    for (const auto& c : cazuri)
        EXPECT_EQ(da(c.cond), c.da) << c.cond;
    EXPECT_ANY_THROW(da(R"({"variabila": {"nume": "L", "val": null}})"));
    EXPECT_ANY_THROW(da(R"({"variabila": {"nume": "L", "val": "lat"}})"));
}

TEST_F(TestConditii, PieseleInPlaca) {
    fa();
    const char* cond = R"({"in_placa": {"placa": [2800, 2070], "layer": "PIESE"}})";
    // No piece on the layer, and then no sheet.
    ed().adauga_forma(pe(dreptunghi("P", 0, 0, 2800, 2070), "PLACA"));
    EXPECT_FALSE(da(cond));
    ed().adauga_forma(pe(dreptunghi("A", 100, 100, 500, 300), "PIESE"));
    ed().adauga_forma(pe(dreptunghi("B", -0.5, 2000, 300, 70.5), "PIESE"));
    EXPECT_TRUE(da(cond));
    // Another sheet-sized rectangle on the pieces' layer is a piece: turned, it sticks out.
    ed().adauga_forma(pe(dreptunghi("Q", 3000, 0, 2070, 2800), "PIESE"));
    EXPECT_FALSE(da(cond));
    ed().sterge({"Q"});
    // 0.6 beyond the edge is outside.
    ed().adauga_forma(pe(dreptunghi("C", 2500, 0, 300.6, 100), "PIESE"));
    EXPECT_FALSE(da(cond));
    ed().sterge({"C"});
    EXPECT_TRUE(da(cond));
    // The sheet alone on the pieces' layer: nothing else to hold.
    EXPECT_TRUE(da(R"({"in_placa": {"placa": [2800, 2070], "layer": "PLACA"}})"));
    // No sheet, then one the other way round on another layer.
    ed().sterge({"P"});
    EXPECT_FALSE(da(cond));
    ed().adauga_forma(pe(dreptunghi("P3", -10, -10, 2070, 2800), "ALTE"));
    EXPECT_TRUE(da(cond));
    EXPECT_FALSE(da(R"({"in_placa": {"placa": [2800, 2070], "layer": "GOL"}})"));
    // The only sheet stands among the pieces: it holds the others, not itself.
    ed().sterge({"P3", "A", "B"});
    ed().adauga_forma(pe(dreptunghi("S", 0, 0, 2800, 2070), "PIESE"));
    ed().adauga_forma(pe(dreptunghi("D", 10, 10, 100, 100), "PIESE"));
    EXPECT_TRUE(da(cond));
    ed().adauga_forma(pe(dreptunghi("E", 2900, 10, 100, 100), "PIESE"));
    EXPECT_FALSE(da(cond));
    // Two sheets among the pieces: each is a piece the other must hold.
    ed().sterge({"E"});
    ed().adauga_forma(pe(dreptunghi("S2", 0, 0, 2800, 2070), "PIESE"));
    EXPECT_TRUE(da(cond));
    ed().sterge({"S2"});
    ed().adauga_forma(pe(dreptunghi("S3", 0, 5, 2800, 2070), "PIESE"));
    EXPECT_FALSE(da(cond));
}

TEST_F(TestConditii, ValorileUltimeiTreceriChiarDacaDesenulSeSchimbaDupaEa) {
    fa();
    ed().adauga_forma(pe(dreptunghi("P", 0, 0, 2800, 2070), "PLACA"));
    ed().adauga_forma(pe(dreptunghi("A", 100, 100, 100, 50), "PIESE"));
    ed().adauga_forma(pe(dreptunghi("B", 3000, 0, 100, 50), "PIESE"));
    const char* filtru = R"({"val": {"w": 100}})";
    const char* placa = R"({"in_placa": {"placa": [2800, 2070], "layer": "PIESE"}})";
    ASSERT_EQ(numar(filtru), 2);
    ASSERT_FALSE(da(placa));
    // Renamed in place and not recalculated: the pass knows no values under
    // the new name, so B is neither counted nor a piece outside the sheet.
    ed().doc->forma("B")->nume = "B2";
    ed().doc->forme._schimbat();
    EXPECT_EQ(numar(filtru), 1);
    EXPECT_TRUE(da(placa));
    // A list the pass never read: every shape by its name.
    ed().doc->forme.append(pe(dreptunghi("C", 0, 0, 100, 50), "PIESE"));
    EXPECT_EQ(numar(filtru), 1);
    EXPECT_TRUE(da(placa));
    ed().recalculeaza();
    EXPECT_EQ(numar(filtru), 3);
    EXPECT_FALSE(da(placa));
}

TEST_F(TestConditii, FereastraPanourileTaburileSiSalvarea) {
    fa();
    QDockWidget* panouri = f->docuri.valoare("panouri");
    panouri->hide();
    f->panouri->arata("proprietati");
    EXPECT_FALSE(da(R"({"panou": "proprietati"})"));
    f->_docher("proprietati");
    QCoreApplication::processEvents();
    EXPECT_TRUE(da(R"({"panou": "proprietati"})"));
    EXPECT_FALSE(da(R"({"panou": "transformare"})"));

    // Layers, objects and variables share one tab group: only the front one passes.
    f->docuri.valoare("obiecte")->raise();
    QCoreApplication::processEvents();
    EXPECT_TRUE(da(R"({"tab": "obiecte"})"));
    EXPECT_FALSE(da(R"({"tab": "layere"})"));
    EXPECT_FALSE(da(R"({"tab": "nimic"})"));
    f->docuri.valoare("layere")->raise();
    QCoreApplication::processEvents();
    EXPECT_TRUE(da(R"({"tab": "layere"})"));

    EXPECT_TRUE(da(R"({"fereastra": "Fereastra"})"));
    QDialog d(nullptr);
    EXPECT_FALSE(da(R"({"fereastra": "QDialog"})"));
    d.show();
    EXPECT_TRUE(da(R"({"fereastra": "QDialog"})"));
    d.hide();

    // Saved and unchanged; the value is not read.
    EXPECT_FALSE(da(R"({"salvat": true})"));
    ed().adauga_forma(dreptunghi("D1", 0, 0, 100, 50));
    ed().salveaza(acasa.filePath("d.quilv"));
    EXPECT_TRUE(da(R"({"salvat": true})"));
    EXPECT_TRUE(da(R"({"salvat": false})"));
    ed().adauga_forma(dreptunghi("D2", 0, 0, 100, 50));
    EXPECT_FALSE(da(R"({"salvat": 1})"));
}

TEST_F(TestConditii, OperatiileJobuluiSiVariantele) {
    fa();
    EXPECT_FALSE(da(R"({"operatie": {}})"));
    EXPECT_TRUE(da(R"({"operatie": {"min": 0}})"));
    EXPECT_FALSE(da(R"({"variante": {}})"));
    ed().doc->cam = Json::parse(R"({"material": {}, "operatii": [
        {"tip": "profil", "parte": "exterior", "adaos": 0.5},
        {"tip": "buzunar", "adaos": null},
        {"tip": "profil", "parte": "interior"}]})");
    ed().doc->variante = Json::parse(R"({"randuri": [{"nume": "a"}, {"nume": "b"}]})");
    const struct {
        const char* cond;
        bool da;
    } cazuri[] = {
        {R"({"operatie": {"tip": "profil"}})", true},
        {R"({"operatie": {"tip": "profil", "min": 2}})", true},
        {R"({"operatie": {"tip": "profil", "min": 3}})", false},
        {R"({"operatie": {"min": 3}})", true},
        {R"({"operatie": {"tip": "gaurire"}})", false},
        {R"({"operatie": {"tip": "profil", "nu": {"parte": "exterior"}, "min": 2}})", false},
        {R"({"operatie": {"tip": "profil", "nu": {"parte": "exterior"}}})", true},
        // Read as the job reads them: a left-out or null allowance is 0, an
        // operation is switched on unless the file says otherwise.
        {R"({"operatie": {"nu": {"adaos": null}, "min": 3}})", true},
        {R"({"operatie": {"nu": {"adaos": 0}}})", true},
        {R"({"operatie": {"nu": {"adaos": 0}, "min": 2}})", false},
        {R"({"operatie": {"nu": {"activa": true}}})", false},
        // An attribute no operation has reads as null.
        {R"({"operatie": {"nu": {"necunoscut": null}}})", false},
        {R"({"operatie": {"nu": {"necunoscut": 1}, "min": 3}})", true},
        {R"({"variante": {"min": 2}})", true},
        {R"({"variante": {"min": 3}})", false},
        {R"({"variante": {}})", true},
    };
    for (const auto& c : cazuri)
        EXPECT_EQ(da(c.cond), c.da) << c.cond;
    // A job the CAM page could not read is a malformed state, not "no operations".
    ed().doc->cam = Json::parse(R"({"operatii": [5]})");
    EXPECT_ANY_THROW(da(R"({"operatie": {}})"));
}
