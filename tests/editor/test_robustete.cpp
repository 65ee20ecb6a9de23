/*
 * Throws damaged files, absurd arguments and long random command sequences at the editor, and
 * checks that nothing but an `Eroare` comes out, that a refused command leaves the drawing as it
 * was and that what succeeds still saves and reads back. The fixture writes a drawing to a
 * temporary folder and opens it; most loops open that file again to get back to a known state. The
 * serialized text stands for the drawing in comparisons, and the number of undo steps tells
 * whether a command recorded something. Random tests use fixed seeds and label each round, so the
 * order and number of draws are part of the test: an extra draw changes everything after it.
 */
#include "ajutor.h"
#include "comun/ostil.h"
#include "comun/temp.h"
#include "fisiere_ajutor.h"
#include "geometrie/generatoare.h"

#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QMimeData>
#include <cmath>
#include <functional>
#include <iostream>
#include <limits>
#include <random>

using namespace ajutor;

namespace {

// Comparisons such as `x <= 0` or `x > limit` are false for it, so it slips past range checks that
// don't ask for a finite number.
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
// Unlike NaN it passes sign checks, and it turns into NaN later, as in INF - INF or INF * 0.
constexpr double INF = std::numeric_limits<double>::infinity();

// Fixture with a drawing open from a real file, so that opening, saving and importing go through
// the disk as they do in use.
class Robustete : public EditorTest {
public:
    // Holds the files these tests write, the starting drawing among them.
    FolderTemporar tmp;
    // Path of the starting drawing. Tests open it again to undo whatever a round did, and two of
    // them first overwrite it with another drawing.
    QString desen;

    // Runs after the base fixture is built, so the editor exists already. `uita` comes last so
    // that nothing the opening itself caused counts in the test.
    Robustete() {
        desen = tmp.cale("desen.quilv");
        scrie(desen, ostil::DESEN);
        ed.deschide(desen);
        uita();
    }
    // The drawing as it would be saved, used as the measure of "nothing changed". Copies made by
    // rules are left out of it, so a test that cares about them has to compare them separately.
    QByteArray text() const { return model::text_fisier(*ed.doc); }
    // The start of a node drag, as the canvas takes it at the press.
    editor::StartNoduri start(const QStringList& nume) const {
        // Names that are not in the drawing are skipped, so the result can hold fewer entries than
        // the list, or none. Commands are given such gaps on purpose.
        editor::StartNoduri r;
        for (const QString& n : nume)
            if (const model::Forma* f = ed.doc->forma(n)) r.insert(n, {f->campuri, f->puncte});
        return r;
    }

    // Runs a command that may fail only with an Eroare; true when it did not fail.
    static bool ruleaza(const std::function<void()>& comanda, const std::string& caz) {
        // An `Eroare` is an accepted refusal and just gives false. Another standard exception also
        // gives false but marks the test as failed, with its type and the case. The catch order
        // matters: the general handler first would swallow the refusals.
        try {
            comanda();
            return true;
        } catch (const Eroare&) {
        } catch (const std::exception& e) {
            ADD_FAILURE() << caz << ": " << typeid(e).name() << " " << e.what();
        }
        return false;
    }
};

} // namespace

TEST_F(Robustete, DesenulSeDeschide) {
    // P4's rule adds one copy; the stored P4_1 is an ordinary shape, so the copy takes P4_1_.
    EXPECT_EQ(ed.doc->forme.size(), 14);
    // Fatal, because the next line dereferences the same lookup.
    ASSERT_NE(ed.doc->forma("P4_1_"), nullptr);
    EXPECT_EQ(ed.doc->forma("P4_1_")->copie_de, "P4");
    EXPECT_TRUE(ed.calc->erori.isEmpty());
    EXPECT_EQ(ed.cale, desen);
}

TEST_F(Robustete, FisiereStricateLasaDesenulDeschisNeatins) {
    const QByteArray inainte = text();
    // A fixed seed: the files are the same on each run, so a failing number can be looked at
    // again.
    std::mt19937 rng(31);
    std::vector<std::pair<QString, QByteArray>> fisiere;
    for (int i = 0; i < 150; ++i) {
        QByteArray b;
        // A third of the files are plain noise of up to 1999 bytes, which may also be empty. The
        // rest are the real drawing with some bytes changed, which get further into the reader
        // before something goes wrong.
        if (i % 3 == 0)
            for (int k = 0, n = static_cast<int>(rng() % 2000); k < n; ++k)
                b.append(static_cast<char>(rng() % 256));
        else
            b = ostil::muta_octeti(ostil::DESEN, rng);
        fisiere.emplace_back(tmp.cale(QStringLiteral("s%1.quilv").arg(i)), b);
    }
    // A folder whose name ends like a drawing's: it exists and has the right suffix, but can't be
    // read as a file.
    ASSERT_TRUE(QDir(tmp.dir.path()).mkdir("dosar.quilv"));
    int deschise = 0;
    auto incearca = [&](const QString& cale, const std::string& caz) {
        // Taken before the attempt, since a failed opening must not touch the history either.
        const auto undo = pasi();
        if (ruleaza([&] { ed.deschide(cale); }, caz)) {
            ++deschise;
            // What opened calculates and saves; then the first drawing comes back.
            ruleaza([&] { ed.salveaza(tmp.cale("copie.quilv")); }, caz + " salvare");
            // A successful opening has replaced the drawing. Without going back, the next failed
            // file would be compared with the wrong text and path.
            ed.deschide(desen);
            uita();
        } else {
            // After a refusal three things must be as before: the drawing, the path it is saved
            // under and the number of undo steps.
            EXPECT_EQ(text(), inainte) << caz;
            EXPECT_EQ(ed.cale, desen) << caz;
            EXPECT_EQ(pasi(), undo) << caz;
        }
    };
    for (size_t i = 0; i < fisiere.size(); ++i) {
        scrie(fisiere[i].first, fisiere[i].second);
        incearca(fisiere[i].first, "fisierul " + std::to_string(i));
    }
    // If no damaged file opened, the branch that saves and returns would never have run and the
    // test would prove less than it seems to.
    EXPECT_GT(deschise, 0);
    for (const QString& cale : {tmp.cale("dosar.quilv"), tmp.cale("lipsa.quilv"), QString(),
                                tmp.dir.path(), tmp.cale("fara_sufix")}) {
        // A folder, missing files, an empty path and the temporary folder itself: here opening
        // must fail, whereas a damaged file may go either way.
        EXPECT_FALSE(ruleaza([&] { ed.deschide(cale); }, cale.toStdString())) << cale.toStdString();
        EXPECT_EQ(text(), inainte);
    }
}

TEST_F(Robustete, ArgumenteRaleNuSchimbaNimic) {
    const QString lipsa = "Nimeni";
    // The largest index there is. Besides being out of range, it overflows in code that adds 1
    // before comparing with the size.
    const qsizetype mare = std::numeric_limits<qsizetype>::max();
    // Each entry is a label and a command with at least one argument that is missing, out of range
    // or senseless. The lambdas hold references and run later, in the loop below, each on a
    // freshly opened drawing, so they don't build on one another.
    const std::vector<std::pair<const char*, std::function<void()>>> comenzi = {
        {"camp lipsa", [&] { ed.seteaza_camp(lipsa, "x", "5"); }},
        {"camp gol", [&] { ed.seteaza_camp(QString(), QString(), QString()); }},
        {"camp gresit", [&] { ed.seteaza_camp("D1", "x", "1 +* ("); }},
        {"punct lipsa", [&] { ed.seteaza_punct(lipsa, 0, 0, "1"); }},
        {"punct -1", [&] { ed.seteaza_punct("P1", -1, 0, "1"); }},
        {"punct prea departe", [&] { ed.seteaza_punct("P1", mare, 0, "1"); }},
        {"element -1", [&] { ed.seteaza_punct("P1", 0, -1, "1"); }},
        {"element 4", [&] { ed.seteaza_punct("P1", 0, 4, "1"); }},
        {"punct pe dreptunghi", [&] { ed.seteaza_punct("D1", 0, 0, "1"); }},
        {"colt -1", [&] { ed.seteaza_colt("P1", -1, QString("rotunjire"), QString("3")); }},
        {"colt departe", [&] { ed.seteaza_colt("P1", mare, std::nullopt, QString("3")); }},
        {"colt raza rea", [&] { ed.seteaza_colt("P1", 0, std::nullopt, QString("((")); }},
        {"adauga punct lipsa", [&] { ed.adauga_punct(lipsa); }},
        {"sterge punct -1", [&] { ed.sterge_punct("P1", -1); }},
        {"sterge punct departe", [&] { ed.sterge_punct("P1", mare); }},
        {"sterge punct lipsa", [&] { ed.sterge_punct(lipsa, 0); }},
        {"inchisa lipsa", [&] { ed.seteaza_inchisa(lipsa, false); }},
        {"text lipsa", [&] { ed.seteaza_text(lipsa, "x"); }},
        {"font lipsa", [&] { ed.seteaza_font(lipsa, "x"); }},
        {"orientare lipsa", [&] { ed.seteaza_orient(lipsa, "v"); }},
        {"layer forme lipsa",
         [&] {
             // The list itself is valid but its names are not: one unknown and one empty.
             ed.seteaza_layer({lipsa, QString()}, "CONTUR");
         }},
        {"redenumire lipsa", [&] { ed.redenumeste(lipsa, QString("Altul")); }},
        {"redenumire goala", [&] { ed.redenumeste("D1", QString()); }},
        {"redenumire nula", [&] { ed.redenumeste("D1", std::nullopt); }},
        {"redenumire cu punct", [&] { ed.redenumeste("D1", QString("a.b")); }},
        {"redenumire in alta", [&] { ed.redenumeste("D1", QString("C1")); }},
        {"redenumire in variabila", [&] { ed.redenumeste("D1", QString("lat")); }},
        {"sterge lipsa",
         [&] {
             ed.sterge({lipsa, QString()});
         }},
        {"sterge nimic", [&] { ed.sterge({}); }},
        {"variabila -1", [&] { ed.seteaza_variabila(-1, QString("a"), "1"); }},
        {"variabila departe", [&] { ed.seteaza_variabila(mare, QString("a"), "1"); }},
        {"variabila nume rau", [&] { ed.seteaza_variabila(0, QString("1 a"), "1"); }},
        {"variabila nume luat", [&] { ed.seteaza_variabila(0, QString("D1"), "1"); }},
        {"variabila formula rea", [&] { ed.seteaza_variabila(0, QString("lat"), "(("); }},
        {"sterge variabila -1", [&] { ed.sterge_variabila(-1); }},
        {"sterge variabila departe", [&] { ed.sterge_variabila(mare); }},
        {"imagine -1",
         [&] {
             // The value is a proper change; the index alone is wrong.
             ed.seteaza_imagine(-1, model::Json{{"x", 1}});
         }},
        {"imagine departe",
         [&] {
             ed.seteaza_imagine(mare, model::Json{{"x", 1}});
         }},
        {"imagine cu lista",
         [&] {
             // Here the index is good and the value is a JSON list, where the other cases pass an
             // object with members to change.
             ed.seteaza_imagine(0, model::Json::array({1, 2}));
         }},
        {"sterge imagine -1", [&] { ed.sterge_imagine(-1); }},
        {"calibrare -1",
         [&] {
             ed.calibreaza_imagine(-1, {0, 0}, {1, 1}, 5);
         }},
        {"calibrare punct",
         [&] {
             // The two points coincide, so the measured distance is 0 and no scale can be derived
             // from it.
             ed.calibreaza_imagine(0, {1, 1}, {1, 1}, 5);
         }},
        {"calibrare NaN",
         [&] {
             ed.calibreaza_imagine(0, {NaN, 0}, {1, 1}, 5);
         }},
        {"calibrare distanta NaN",
         [&] {
             ed.calibreaza_imagine(0, {0, 0}, {1, 1}, NaN);
         }},
        {"calibrare distanta negativa",
         [&] {
             // Both points are sound and the real distance is negative, which would turn the image
             // inside out.
             ed.calibreaza_imagine(0, {0, 0}, {1, 1}, -3);
         }},
        {"vectorizare departe", [&] { ed.vectorizeaza(mare); }},
        {"layer redenumit lipsa", [&] { ed.redenumeste_layer(lipsa, QString("X")); }},
        {"layer redenumit gol", [&] { ed.redenumeste_layer("GAURI", QString()); }},
        {"layer redenumit in altul", [&] { ed.redenumeste_layer("GAURI", QString("CONTUR")); }},
        {"layer vizibil lipsa", [&] { ed.seteaza_layer_vizibil(lipsa, false); }},
        {"layere blocate lipsa", [&] { ed.seteaza_layere_blocate({lipsa}, true); }},
        {"culoare layer lipsa", [&] { ed.seteaza_layer_culoare({lipsa}, "#000000"); }},
        {"sterge layer lipsa", [&] { ed.sterge_layer(lipsa); }},
        {"blocare lipsa", [&] { ed.blocheaza(lipsa, "st"); }},
        {"blocare latura rea", [&] { ed.blocheaza("D1", "nicaieri"); }},
        {"blocare spre lipsa", [&] { ed.blocheaza("D1", "st", lipsa, QString("dr")); }},
        {"blocare spre sine", [&] { ed.blocheaza("D1", "st", QString("D1"), QString("dr")); }},
        {"blocare muchie rea", [&] { ed.blocheaza("D1", "st", QString("C1"), QString("zz")); }},
        {"deblocare lipsa",
         [&] {
             ed.deblocheaza({lipsa}, {"st", "zz"});
         }},
        {"cota lipsa", [&] { ed.seteaza_cota(lipsa, "st", "5"); }},
        {"cota latura rea", [&] { ed.seteaza_cota("P1", "zz", "5"); }},
        {"cota formula rea", [&] { ed.seteaza_cota("P1", "st", "(("); }},
        {"fix lipsa", [&] { ed.seteaza_fix(lipsa, "x", true); }},
        {"mod lipsa", [&] { ed.seteaza_mod_parametric({lipsa}, QString("zz"), QString()); }},
        {"redimensionare lipsa",
         [&] {
             // The starting state is a real one, taken from D1, but the name to resize doesn't
             // exist.
             ed.redimensioneaza(lipsa, ed.original_redim("D1"), {0, 0, 1, 1});
         }},
        {"grup lipsa", [&] { ed.grupul(lipsa); }},
        {"ingheata lipsa", [&] { ed.ingheata(lipsa); }},
        {"ingheata negenerat", [&] { ed.ingheata("D1"); }},
        {"dezleaga lipsa", [&] { ed.dezleaga({lipsa}); }},
        {"selectie lipsa",
         [&] {
             // Unknown, empty and repeated names together. Selecting is no change to the drawing,
             // so the text must stay as it is.
             ed.selecteaza({lipsa, QString(), lipsa});
         }},
        {"colturi lipsa", [&] { ed.colturi_diferite(lipsa, true); }},
        {"import lipsa", [&] { ed.importa(tmp.cale("lipsa.quilv")); }},
        {"import dosar", [&] { ed.importa(tmp.dir.path()); }},
        {"imagine fisier lipsa", [&] { ed.adauga_imagine(tmp.cale("lipsa.png")); }},
        {"generator necunoscut", [&] { ed.adauga_generata("spirala", 0, 0, 10); }},
        {"generator NaN", [&] { ed.adauga_generata("poligon", NaN, INF, NaN); }},
        // Node editing: the start of a drag taken from the drawing itself.
        {"noduri lipsa", [&] { (void)ed.noduri(lipsa), (void)ed.tipuri_noduri(lipsa); }},
        {"muta noduri lipsa",
         [&] {
             // `start` skips the unknown name, so the command gets a node to move and an empty map
             // of starting values.
             ed.muta_noduri({{lipsa, {0}}}, start({lipsa}), 1, 1);
         }},
        {"muta noduri fara start",
         [&] {
             // The shapes are asked for by name but no starting values are given, so there is
             // nothing to count the move from.
             ed.muta_noduri({{"P1", {0}}, {"L1", {0}}}, {}, 1, 1);
         }},
        {"muta noduri NaN",
         [&] {
             ed.muta_noduri({{"L1", {0}}, {"C1", {1}}}, start({"L1", "C1"}), NaN, 1);
         }},
        {"muta noduri infinit",
         [&] {
             ed.muta_noduri({{"L1", {1}}}, start({"L1"}), 0, -INF);
         }},
        {"muta noduri indici rai",
         [&] {
             // Indices just below and just past the ends, plus 1 << 30, which fits an int but lies
             // far beyond the points a shape has. D1 is a rectangle.
             ed.muta_noduri({{"L1", {-1, 2}}, {"C1", {-1, 4, 1 << 30}}, {"D1", {0}}},
                            start({"L1", "C1", "D1"}), 5, 5);
         }},
        {"muta noduri pe formule",
         [&] {
             ed.muta_noduri({{"P1", {0}}}, start({"P1"}), 5, 5);
         }},
        {"muta noduri generata",
         [&] {
             // P2 is a generated shape. The refusal here must come before it is turned into a
             // plain one, as the text may not change.
             ed.muta_noduri({{"P2", {0}}}, start({"P2"}), 5, 5);
         }},
        {"muta nod departe", [&] { ed.muta_nod("L1", 1 << 30, start({"L1"})["L1"], 1, 1); }},
        {"lipite lipsa", [&] { (void)ed.lipite_de(lipsa, {0}); }},
        {"lipite toleranta NaN",
         [&] {
             (void)ed.lipite_de("L1", {0, 1}, NaN);
         }},
        {"fel nod lipsa", [&] { ed.seteaza_fel_nod(lipsa, {0}, "neted"); }},
        {"fel nod fara puncte", [&] { ed.seteaza_fel_nod("P1", {}, "neted"); }},
        {"fel nod pe formule",
         [&] {
             ed.seteaza_fel_nod("P1", {0, 1}, "neted");
         }},
        {"fel nod necunoscut", [&] { ed.seteaza_fel_nod("P2", {0}, "rotund"); }},
        {"fel nod indici rai",
         [&] {
             // With no valid index left, the command has nothing to do and must not record a step.
             ed.seteaza_fel_nod("P2", {-1, 1 << 30}, "neted");
         }},
        {"segment necunoscut", [&] { ed.seteaza_segment("P2", {0}, "spirala"); }},
        {"segment pe dreptunghi", [&] { ed.seteaza_segment("D1", {0}, "arc"); }},
        {"segment deja drept", [&] { ed.seteaza_segment("P4", {0}, "drept"); }},
        {"feluri noduri",
         [&] {
             (void)ed.fel_noduri("P1", {-1, 0, 99});
         }},
        {"arce lipsa", [&] { (void)ed.arce_noduri(lipsa); }},
        {"indoaie lipsa", [&] { ed.indoaie_arc(lipsa, 0, 1, 1, {}); }},
        {"indoaie -1", [&] { ed.indoaie_arc("P1", -1, 1, 1, ed.doc->forma("P1")->puncte); }},
        {"indoaie departe",
         [&] { ed.indoaie_arc("P1", 1 << 30, 1, 1, ed.doc->forma("P1")->puncte); }},
        {"indoaie NaN", [&] { ed.indoaie_arc("P1", 1, NaN, INF, ed.doc->forma("P1")->puncte); }},
        {"indoaie generata",
         [&] {
             // The original points passed in are a list of one, which does not match the shape
             // being bent.
             ed.indoaie_arc("P2", 0, 1, 1, {{"0", "0", "1"}});
         }},
        {"segment aproape", [&] { (void)ed._segment_aproape("P1", NaN, 0); }},
        {"controale departe",
         [&] { (void)editor::Editor::_controale_langa(*ed.doc->forma("P1"), -7); }},
        {"sterge nod lipsa", [&] { ed.sterge_nod(lipsa, 0); }},
        {"sterge nod -1", [&] { ed.sterge_nod("P1", -1); }},
        {"sterge nod departe", [&] { ed.sterge_nod("P2", 1 << 30); }},
        {"sterge nod pe formule", [&] { ed.sterge_nod("P1", 0); }},
        {"adauga nod lipsa", [&] { ed.adauga_nod(lipsa, 0, 0); }},
        {"adauga nod NaN", [&] { ed.adauga_nod("P2", NaN, 0); }},
        {"adauga nod pe formule", [&] { ed.adauga_nod("P1", 50, 50); }},
        {"curba lipsa", [&] { ed.fa_curba(lipsa, 0, 0); }},
        {"curba infinit", [&] { ed.fa_curba("P2", INF, 0); }},
        {"curba pe formule", [&] { ed.fa_curba("P1", 50, 50); }},
        {"dreapta generata", [&] { ed.fa_dreapta("P2", 300, 300); }},
        {"dreapta pe formule", [&] { ed.fa_dreapta("P1", 50, 50); }},
        // Shape operations: refusals before anything is recorded.
        {"operatie necunoscuta",
         [&] {
             // The selection is made inside the case. It isn't part of the saved text, so the
             // comparison still shows what the operation alone did.
             ed.selecteaza({"D1", "C1"});
             ed.operatie("zz");
         }},
        {"operatie fara selectie",
         [&] {
             ed.selecteaza({});
             ed.operatie("weld", true, true);
         }},
        {"operatie pe text",
         [&] {
             // A mix of a closed shape, a text and a dimension: one unsuitable member must stop
             // the whole operation, not leave it half done.
             ed.selecteaza({"D1", "T1", "K1"});
             ed.operatie("weld");
         }},
        {"operatie linie singura",
         [&] {
             ed.selecteaza({"L1"});
             ed.operatie("trim");
         }},
        {"curbe pe cote",
         [&] {
             // Two dimensions and a missing name, so the selection holds nothing that could become
             // a curve.
             ed.selecteaza({"K1", "K2", lipsa});
             ed.in_curbe();
         }},
        {"combina una",
         [&] {
             ed.selecteaza({"D1", "L1"});
             ed.combina();
         }},
        {"separa nimic",
         [&] {
             ed.selecteaza({"I1"});
             ed.separa();
         }},
        {"repeta NaN",
         [&] {
             ed.selecteaza({"D1"});
             ed.repeta(3, NaN, 0);
         }},
        {"repeta infinit",
         [&] {
             ed.selecteaza({"D1"});
             ed.repeta(3, 0, -INF);
         }},
        {"repeta negativ",
         [&] {
             // A negative number of copies with a sound offset; the count has to be checked by
             // itself.
             ed.selecteaza({"D1"});
             ed.repeta(-5, 10, 10);
         }},
        {"repeta fara selectie",
         [&] {
             ed.selecteaza({});
             ed.repeta(3, 10, 10);
         }},
        {"ordine necunoscuta",
         [&] {
             ed.selecteaza({"D1"});
             ed.ordine("sus");
         }},
        {"ordine fara selectie",
         [&] {
             ed.selecteaza({});
             ed.ordine("fata");
         }},
        {"colturi pe cerc",
         [&] {
             ed.selecteaza({"C1", "T1"});
             ed.colturi("rotunjire", "2");
         }},
        {"colturi fel necunoscut",
         [&] {
             ed.selecteaza({"D1", "P1"});
             ed.colturi("zz", "2");
         }},
        {"colturi raza rea",
         [&] {
             ed.selecteaza({"D1", "P1"});
             ed.colturi("rotunjire", "((");
         }},
        {"colturi raza nan",
         [&] {
             // The radius is handed over as a number here, while the neighbouring cases pass it as
             // text.
             ed.selecteaza({"D1", "P1"});
             ed.colturi("tesitura", NaN);
         }},
        {"colturi raza infinita",
         [&] {
             // A radius written as a formula: the text is well formed and becomes infinite when it
             // is evaluated.
             ed.selecteaza({"D1", "P1"});
             ed.colturi("tesitura", "=-inf");
         }},
        {"contur fara selectie",
         [&] {
             ed.selecteaza({});
             ed.contur(5);
         }},
        {"contur NaN",
         [&] {
             ed.selecteaza({"D1"});
             ed.contur(NaN, 2);
         }},
        {"contur deschis",
         [&] {
             ed.selecteaza({"L1"});
             ed.contur(5);
         }},
        {"contur prea adanc",
         [&] {
             // An inward offset of 500, meant to leave nothing of the shape.
             ed.selecteaza({"I1"});
             ed.contur(500, 1, false);
         }},
        {"umple NaN", [&] { ed.umple(NaN, INF); }},
        {"umple afara", [&] { ed.umple(-1e6, -1e6); }},
        {"sterge segment lipsa", [&] { ed.sterge_segment(lipsa, 0, 0); }},
        {"sterge segment NaN", [&] { ed.sterge_segment("L1", NaN, 0); }},
        {"sterge segment text", [&] { ed.sterge_segment("T1", 0, -50); }},
        {"sterge segment copie", [&] { ed.sterge_segment("P4_1_", 800, 300); }},
        {"segment de sters", [&] { (void)ed.segment_de_sters("L1", 10, 10); }},
        {"potrivire fara selectie", [&] { ed.potriveste_curbe("arce", 0.1); }},
        {"potrivire toleranta NaN",
         [&] {
             ed.selecteaza({"D1", "P2"});
             ed.potriveste_curbe("arce", NaN);
         }},
        {"potrivire unghi NaN",
         [&] {
             ed.selecteaza({"D1"});
             ed.potriveste_curbe("bezier", 0.1, NaN);
         }},
        {"potrivire previzualizare",
         [&] {
             // Unknown mode, negative tolerance and absurd angle on shapes of many kinds, asked
             // for as a preview, which must not change the drawing in any case.
             ed.selecteaza({"D1", "C1", "A1", "P1", "P2", "T1", "K1"});
             ed.potriveste_curbe("zz", -1, 1e9, false, std::nullopt, true);
         }},
        {"potrivire bucata pe formule",
         [&] {
             ed.selecteaza({"P1"});
             ed.potriveste_curbe("drepte", 0.1, std::nullopt, true, std::vector<int>{0, 2});
         }},
        // Shape operations II: free scaling, envelope, align, distribute, join.
        {"scalare zero",
         [&] {
             // A factor of 0 would flatten the shapes onto a line, and no later scaling could
             // bring the width back.
             ed.selecteaza({"D1", "C1", "T1", "P1"});
             ed.scaleaza(0, 2);
         }},
        {"scalare negativa",
         [&] {
             ed.selecteaza({"D1", "C1"});
             ed.scaleaza(2, -1);
         }},
        {"scalare NaN",
         [&] {
             ed.selecteaza({"D1", "L1", "K1"});
             ed.scaleaza(NaN, 1, std::nullopt, false);
         }},
        {"scalare infinita",
         [&] {
             ed.selecteaza({"D1", "A1"});
             ed.scaleaza(INF, INF);
         }},
        {"scalare centru NaN",
         [&] {
             // Both factors are good; the fixed point alone is not a number and would spread into
             // all the coordinates.
             ed.selecteaza({"D1", "P1"});
             ed.scaleaza(2, 2, Punct2{NaN, 0});
         }},
        {"scalare fara selectie",
         [&] {
             ed.selecteaza({});
             ed.scaleaza(2, 3);
         }},
        {"anvelopa mod necunoscut",
         [&] {
             // Eight nodes is the right number for the frame of the simple modes, so the unknown
             // mode is the one fault here.
             ed.aplica_anvelopa({"D1", "T1"}, "zz", std::vector<Punct2>(8), {0, 0, 10, 10});
         }},
        {"anvelopa noduri putine",
         [&] {
             // The mode "liber" works with 24 nodes, the 8 of the frame and 16 more; here it gets
             // 8.
             ed.aplica_anvelopa({"D1", "T1"}, "liber", std::vector<Punct2>(8), {0, 0, 10, 10});
         }},
        {"anvelopa noduri multe",
         [&] {
             // The reverse: "arc" works with 8 nodes and gets 24.
             ed.aplica_anvelopa({"D1"}, "arc", std::vector<Punct2>(24), {0, 0, 10, 10});
         }},
        {"anvelopa cutie NaN",
         [&] {
             ed.aplica_anvelopa({"D1"}, "drept", std::vector<Punct2>(8), {0, NaN, 10, 10});
         }},
        {"anvelopa nod infinit",
         [&] {
             // The right number of nodes with a single infinite one among them, so checking the
             // count or the first node isn't enough.
             std::vector<Punct2> n(8);
             n[5] = {INF, 0};
             ed.aplica_anvelopa({"C1"}, "dublu", n, {0, 0, 10, 10});
         }},
        {"anvelopa pe cote",
         [&] {
             ed.aplica_anvelopa({"K1", "K2", lipsa, QString()}, "arc", std::vector<Punct2>(8),
                                {0, 0, 10, 10});
         }},
        {"aliniere una",
         [&] {
             // One shape aligned within the selection has nothing to be aligned to.
             ed.selecteaza({"D1"});
             ed.aliniaza("st");
         }},
        {"aliniere la origine fara selectie",
         [&] {
             ed.selecteaza({});
             ed.aliniaza("cx", "origine");
         }},
        {"aliniere un grup",
         [&] {
             ed.selecteaza({"L1"});
             ed.aliniaza("sus", "prima");
         }},
        {"aliniere mod necunoscut",
         [&] {
             ed.selecteaza({"D1", "C1", "P1"});
             ed.aliniaza("zz", "selectie");
         }},
        {"distribuire mod necunoscut",
         [&] {
             ed.selecteaza({"D1", "C1", "P1", "I1"});
             ed.distribuie("zz");
         }},
        {"distribuire spatiu NaN",
         [&] {
             ed.selecteaza({"D1", "C1", "P1"});
             ed.distribuie("sh", NaN);
         }},
        {"distribuire prea putine",
         [&] {
             // Distributing moves what lies between the outer two, and with two shapes there is
             // nothing between.
             ed.selecteaza({"D1", "C1"});
             ed.distribuie("cy");
         }},
        {"unire toleranta NaN",
         [&] {
             ed.selecteaza({"L1", "A1"});
             ed.uneste_curbe(NaN);
         }},
        {"unire toleranta infinita",
         [&] {
             ed.selecteaza({"L1", "A1"});
             ed.uneste_curbe(-INF);
         }},
        {"unire fara curbe deschise",
         [&] {
             // The tolerance would accept any gap, but none of the selected shapes is an open
             // curve.
             ed.selecteaza({"D1", "C1", "P1", "T1", "K1"});
             ed.uneste_curbe(1e9);
         }},
    };
    // A lock may name a shape that is not there, and a generated shape may
    // have no number for its place: both are stored, and the pass flags them.
    // A node command refused on a generated shape keeps the freeze before it.
    const QStringList se_pastreaza = {"blocare spre lipsa", "generator NaN", "sterge nod departe"};
    // The answer of `ruleaza` is ignored here: a bad argument may be refused with an `Eroare` or
    // passed over in silence. What counts is that the text stays the same.
    for (const auto& [caz, comanda] : comenzi) {
        const QByteArray inainte = text();
        ruleaza(comanda, caz);
        if (!se_pastreaza.contains(caz)) {
            // Compared inside EXPECT_TRUE, so a failure prints the case and not two whole
            // drawings.
            EXPECT_TRUE(text() == inainte) << caz;
        }
        // Whatever the command left saves and reads back.
        const QString cale = tmp.cale("dupa.quilv");
        ruleaza([&] { ed.salveaza(cale); }, caz);
        EXPECT_TRUE(ruleaza([&] { model::citeste_fisier(cale); }, caz)) << caz;
        // Opening the file again brings back the drawing for the next case, also after the cases
        // that are allowed to keep a change.
        ed.deschide(desen);
        uita();
    }
}

TEST_F(Robustete, ComenziLaIntamplareSeAnuleazaPanaLaCapat) {
    // The full drawing, and one whose names clash and whose locks and copies run in circles.
    const QByteArray straniu = R"({"variabile": [["lat", "D1.lat"], ["lat", "2"], ["", "1"]],
        "layere": [{"nume": ""}, {"nume": "X"}, {"nume": "X"}],
        "forme": [
         {"nume": "D1", "tip": "dreptunghi", "campuri": {"x": "D1.dr", "w": "10", "h": "10"},
          "cote": {"st": {"ref": "D1", "muchie": "dr"}, "sus": {"ref": "Nimeni"}}},
         {"nume": "D1", "tip": "cerc", "campuri": {"cx": "D1.mx", "r": "5"}, "layer": "Nu"},
         {"nume": "", "tip": "linie"},
         {"nume": "P1", "tip": "polilinie", "puncte": [[], ["1"], ["x", "y", "z", "w", "v", "u"]],
          "copie_de": "P1", "regula": {"fel": "cale", "id": "R", "ref": "P1"}},
         {"nume": "T1", "tip": "text", "copie_de": "D1", "grup": "G"},
         {"nume": "K1", "tip": "cota", "orient": "zz", "grup": "G"}
        ]})";
    // Seed 27 once undid a point added to one of two shapes of the same name.
    for (unsigned samanta : {0u, 1u, 2u, 3u, 4u, 5u, 27u}) {
        // Odd seeds run on the strange drawing above, even ones on the regular one. Seed 27 is
        // odd, so it runs on the one with the clashing names.
        const QByteArray sursa = samanta % 2 ? straniu : QByteArray(ostil::DESEN);
        scrie(desen, sursa);
        ed.deschide(desen);
        uita();
        // Taken from the opened drawing, not from the source text: the reader may settle odd
        // values in its own way, and undo has to return to what was opened.
        const QByteArray inainte = text();
        std::mt19937 rng(99 + samanta);
        // Includes names that exist in one of the two drawings alone, one that exists in neither
        // and the empty name.
        const QStringList nume = {"D1",   "C1", "L1", "A1", "P1", "P2",     "P3", "P4",
                                  "P4_1", "T1", "K1", "K2", "I1", "Nimeni", ""};
        // One pool serves for coordinates, names, formulas and texts alike, so a name can come out
        // as "((" and a coordinate as a blank.
        const QStringList texte = {"0",         "-5",      "1e9",  "nan",   "inf",
                                   "",          " ",       "((",   "1/0",   "D1.lat",
                                   "P1.st + 3", "lat * 2", "D1.x", "1e308", "-1e308"};
        // Zero, ordinary, very large and non-finite numbers together; used for moves, angles and
        // points.
        const double numere[] = {0, 1, -1, 1e9, -1e9, 1e300, NaN, INF, -INF, 0.5};
        const char* campuri[] = {"x",  "y",  "w",  "h", "r", "cx", "r1",
                                 "nx", "ny", "px", "a", "z", "n"};
        auto n = [&] { return nume[static_cast<qsizetype>(rng() % nume.size())]; };
        auto t = [&] { return texte[static_cast<qsizetype>(rng() % texte.size())]; };
        auto x = [&] { return numere[rng() % std::size(numere)]; };
        // Gives -2 to 5, so indices fall before the start, inside and past the end of the short
        // point lists.
        auto i = [&] { return static_cast<qsizetype>(rng() % 8) - 2; };
        // The node commands join after the first 120 steps, which keep the
        // sequences the seeds were found with.
        const QStringList cu_noduri = {"P1", "P2", "P3", "P4", "L1", "C1", "N1", "N2"};
        // Three times out of four a shape worth a node command, otherwise any name, missing ones
        // included.
        auto nn = [&] {
            return rng() % 4 ? cu_noduri[static_cast<qsizetype>(rng() % cu_noduri.size())] : n();
        };
        const QStringList feluri_nod = {"", "neted", "simetric", "zz"};
        const QStringList feluri_segment = {"drept", "arc", "bezier", "zz"};
        // The shape operations follow from step 200, on shapes added then and
        // those of the drawing, with offsets and distances of sane size.
        const QStringList cu_operatii = {"S1", "S2", "S3", "S4", "S5", "S6", "D1",     "C1",
                                         "L1", "A1", "P1", "P2", "T1", "K1", "Nimeni", ""};
        // Draws from the names used from step 200 on, which also hold a missing and an empty one.
        auto nf = [&] { return cu_operatii[static_cast<qsizetype>(rng() % cu_operatii.size())]; };
        const double marimi[] = {0, 1, -1, 0.5, 10, -25, 1000, NaN, INF};
        auto xo = [&] { return marimi[rng() % std::size(marimi)]; };
        // Selects `cate` names drawn independently, so the same shape can come twice and some may
        // not exist.
        auto selecteaza = [&](int cate) {
            QStringList sel;
            for (int k = 0; k < cate; ++k)
                sel << nf();
            ed.selecteaza(sel);
        };
        const QStringList chei_op = {"weld", "trim",  "intersect", "simplify",
                                     "fata", "spate", "margine",   "zz"};
        const QStringList moduri_ordine = {"fata", "spate", "inainte", "inapoi", "zz"};
        const QStringList feluri_colt = {"rotunjire", "tesitura", "scobitura", "", "zz"};
        // Inside, between and on the shapes added at step 200, and far away.
        const std::pair<double, double> puncte[] = {{5, 5},  {40, 15}, {30, 20}, {25, -5},
                                                    {45, 2}, {0, 10},  {NaN, 1}, {-1e9, 0}};
        int operatii_facute = 0;
        // Three stretches: steps 0 to 119 with the general commands, 120 to 199 with node commands
        // added and 200 to 359 with shape operations alone.
        for (int pas = 0; pas < 360; ++pas) {
            // Then node commands come twice as often as the others.
            int fel = static_cast<int>(rng() % (pas < 120 ? 26 : 44));
            // Draws from 35 to 43 fold onto 26 to 34, so each of those nine is reached by two
            // numbers: 31 directly, and 40 as 40 - 9.
            if (fel >= 35) fel -= 9;
            // A second draw, in addition to the one above, gives 100 to 110. The first is still
            // used up, which keeps the sequence of the generator.
            if (pas >= 200) fel = 100 + static_cast<int>(rng() % 11);
            if (pas == 200) {
                // The steps so far undo to the start. The shape operations
                // start over from there: those steps put shapes at absurd
                // places, where the engine's planar work over the whole
                // drawing (fill, segment deletion) takes far too long.
                EXPECT_GT(pasi(), 20);
                // Goes all the way back, not just a fixed number of steps, since a command may
                // have recorded none or two.
                while (!ed._undo.isEmpty())
                    ed.anuleaza();
                EXPECT_EQ(text(), inainte);
                // Overlapping closed shapes, a line across them, a shape with
                // a hole and a text, added as one step.
                ed.memoreaza();
                // The step is recorded before the first shape is added. The other way round,
                // undoing it would leave S1 in the drawing.
                ed.doc->adauga(dreptunghi("S1", "0", "0", "40", "30"));
                // The centre sits on S1's right edge at x = 40, so the circle covers 28 to 52 and
                // overlaps the rectangle. It is given as a formula, so S2 also depends on S1.
                ed.doc->adauga(forma("S2", "cerc", {{"cx", "S1.dr"}, {"cy", "15"}, {"r", "12"}}));
                ed.doc->adauga(forma("S3", "linie",
                                     {{"x1", "-10"}, {"y1", "10"}, {"x2", "80"}, {"y2", "20"}}));
                auto s4 = polilinie("S4", {{"0", "0"}, {"30", "0"}, {"30", "30"}, {"0", "30"}},
                                    true, {{"x", "20"}, {"y", "-10"}});
                // A triangular hole inside the closed outline, which operations have to carry
                // along with the outer contour.
                s4->inele = {{{"5", "5"}, {"10", "5"}, {"10", "10"}}};
                s4->grup = "G9";
                ed.doc->adauga(s4);
                auto s5 = forma("S5", "text", {{"x", "0"}, {"y", "40"}, {"h", "8"}});
                s5->text = "Ab";
                ed.doc->adauga(s5);
                // Tied to two other shapes, to S1 by its formula and to S2 by its lock. An
                // operation that removes either one meets a reference to it. S6 also shares the
                // group G9 with S4.
                auto s6 = dreptunghi("S6", "S1.dr + 5", "0", "10", "10");
                s6->cote.seteaza("jos", model::CotaBlocata{"S2", "sus", "1"});
                s6->grup = "G9";
                ed.doc->adauga(s6);
                // The shapes went straight into the document, so the calculation knows nothing of
                // them until this pass.
                ed.recalculeaza();
            }
            if (pas == 120) {
                // Plain polylines for the node commands, added as one step.
                ed.memoreaza();
                // A closed outline with third values from 0 to 1000000 and one node marked
                // "neted", so that node commands meet extreme and marked points, all given as
                // plain numbers.
                ed.doc->adauga(polilinie("N1",
                                         {{"0", "0", "0.3"},
                                          {"50", "0", "0"},
                                          {"60", "10", "1000000"},
                                          {"60", "40", "1000000"},
                                          {"50", "50", "0", "", "", "neted"},
                                          {"0", "50", "0"}},
                                         true, {{"x", "0"}, {"y", "0"}}));
                ed.doc->adauga(
                    polilinie("N2", {{"100", "0", "0"}, {"150", "0", "-0.5"}, {"200", "50", "0"}},
                              false, {{"x", "100"}, {"y", "0"}}));
                ed.recalculeaza();
            }
            const std::string caz = "pasul " + std::to_string(pas) + " fel " + std::to_string(fel);
            // State before the command. Both are needed: the step count tells whether something
            // was recorded and the text whether something changed.
            const QByteArray t0 = text();
            const qsizetype u0 = pasi();
            ruleaza(
                [&] {
                    switch (fel) {
                    case 0:
                        ed.seteaza_camp(n(), campuri[rng() % std::size(campuri)], t());
                        break;
                    case 1:
                        ed.seteaza_punct(n(), i(), i(), t());
                        break;
                    case 2:
                        ed.seteaza_colt(n(), i(), QString("tesitura"), t());
                        break;
                    case 3:
                        ed.sterge_punct(n(), i());
                        break;
                    case 4:
                        ed.adauga_punct(n());
                        break;
                    case 5:
                        ed.seteaza_text(n(), t());
                        break;
                    case 6:
                        ed.seteaza_variabila(i(), t(), t());
                        break;
                    case 7:
                        ed.redenumeste(n(), t());
                        break;
                    case 8:
                        ed.blocheaza(n(), "st", n(), QString("dr"));
                        break;
                    case 9:
                        ed.seteaza_cota(n(), "jos", t());
                        break;
                    case 10: {
                        ed.selecteaza({n(), n()});
                        ed.muta_cu(x(), x());
                        break;
                    }
                    case 11: {
                        ed.selecteaza({n()});
                        ed.roteste(x());
                        break;
                    }
                    case 12:
                        ed.sterge({n()});
                        break;
                    case 13:
                        ed.seteaza_parametric(rng() % 2 == 0);
                        break;
                    case 14:
                        ed.blocheaza_auto({n(), n()});
                        break;
                    case 15:
                        ed.seteaza_mod_parametric({n()}, t(), t());
                        break;
                    case 16: {
                        // A gesture and the two steps below record no undo
                        // step of their own: the caller holds one open.
                        auto pas_ = ed.un_pas();
                        // Kept in a variable because the starting state and the command must speak
                        // of the same shape; two draws could give two.
                        const QString a = n();
                        ed.redimensioneaza(a, ed.original_redim(a), {x(), x(), x(), x()});
                        break;
                    }
                    case 17:
                        ed.selecteaza({n(), n()});
                        ed.grupeaza();
                        break;
                    case 18:
                        ed.selecteaza({n()});
                        ed.degrupeaza();
                        break;
                    case 19:
                        ed.selecteaza({n(), n()});
                        ed.copiaza();
                        // Pasting right after copying, at a point that may be infinite or NaN. The
                        // selection may also have been empty.
                        ed.insereaza(x(), x());
                        break;
                    case 20: {
                        ed.selecteaza({n()});
                        auto pas_ = ed.un_pas();
                        ed.copie_pe_loc();
                        break;
                    }
                    case 21:
                        ed.dezleaga({n()});
                        break;
                    case 22: {
                        auto pas_ = ed.un_pas();
                        ed.ingheata(n());
                        break;
                    }
                    case 23:
                        ed.porneste_repetare({n()});
                        break;
                    case 24:
                        ed.deblocheaza({n()});
                        break;
                    case 26: {
                        // A node drag as the canvas makes it: glued nodes
                        // added at the press, one step at the release.
                        const QString a = nn();
                        // The two indices are independent draws: they may be equal, negative or
                        // past the end.
                        editor::NoduriAlese alese{
                            {a, {static_cast<int>(i()), static_cast<int>(i())}}};
                        // Nodes of other shapes that coincide with the chosen ones are added, so
                        // that joined curves stay joined during the drag.
                        for (const auto& [b, ind] : ed.lipite_de(a, alese.valoare(a)))
                            alese.seteaza(b, ind);
                        // The starting values are needed for all the shapes that move, the glued
                        // ones included, not just for the one that was grabbed.
                        QStringList cine;
                        for (const auto& [b, ind] : alese)
                            cine << b;
                        // Taken before the first move. It is both the state to compare with and
                        // the one that undo must return to.
                        const editor::Stare s = ed.stare();
                        const editor::StartNoduri o = start(cine);
                        // Moved twice from the same start with different offsets, as a drag
                        // reports its position again and again. Both calls count from `o`, so the
                        // second replaces the first move and does not add to it.
                        ed.muta_noduri(alese, o, x(), x());
                        ed.muta_noduri(alese, o, x(), x());
                        // A drag that ended where it began records no step; otherwise the step
                        // holds the state before the drag, not the present one.
                        if (ed.alt_desen(s)) ed.memoreaza(s);
                        break;
                    }
                    case 27: {
                        const QString a = nn();
                        const model::Forma* g = ed.doc->forma(a);
                        // A copy of the points, since the bending below changes those of the
                        // shape. For a missing name the list is empty.
                        const PuncteText orig = g ? g->puncte : PuncteText();
                        const int k = static_cast<int>(i());
                        // Cleared before the gesture, so that this bend does not start from what
                        // an earlier one left there.
                        ed._coarda = {};
                        const editor::Stare s = ed.stare();
                        // Two positions of one gesture, both worked out from the original points;
                        // the step is recorded once, at the end.
                        ed.indoaie_arc(a, k, x(), x(), orig);
                        ed.indoaie_arc(a, k, x(), x(), orig);
                        if (ed.alt_desen(s)) ed.memoreaza(s);
                        break;
                    }
                    case 28:
                        ed.seteaza_fel_nod(nn(), {static_cast<int>(i()), static_cast<int>(i())},
                                           feluri_nod[rng() % 4]);
                        break;
                    case 29:
                        ed.seteaza_segment(nn(), {static_cast<int>(i()), static_cast<int>(i())},
                                           feluri_segment[rng() % 4]);
                        break;
                    case 30:
                        ed.sterge_nod(nn(), static_cast<int>(i()));
                        break;
                    case 31:
                        ed.adauga_nod(nn(), x(), x());
                        break;
                    case 32:
                        ed.fa_curba(nn(), x(), x());
                        break;
                    case 33:
                        ed.fa_dreapta(nn(), x(), x());
                        break;
                    case 100:
                    // Two numbers lead here, so the boolean operations come up twice as often as
                    // the other shape operations.
                    case 101: {
                        selecteaza(1 + static_cast<int>(rng() % 3));
                        const QString op = chei_op[rng() % chei_op.size()];
                        // Drawn into named values first: the order in which the arguments of a
                        // call are evaluated is not fixed in C++, and each draw moves the
                        // generator on.
                        const bool pastreaza_s = rng() % 2, pastreaza_t = rng() % 2;
                        ed.operatie(op, pastreaza_s, pastreaza_t);
                        break;
                    }
                    case 102:
                        selecteaza(1 + static_cast<int>(rng() % 3));
                        ed.in_curbe();
                        break;
                    case 103:
                        selecteaza(1 + static_cast<int>(rng() % 3));
                        ed.combina();
                        break;
                    case 104:
                        selecteaza(1 + static_cast<int>(rng() % 2));
                        ed.separa();
                        break;
                    case 105: {
                        selecteaza(1 + static_cast<int>(rng() % 2));
                        const int copii = static_cast<int>(rng() % 3);
                        // From the tamer list: up to 1000, plus NaN and infinity. Larger offsets
                        // would scatter the copies and slow the planar work.
                        const double dx = xo(), dy = xo();
                        ed.repeta(copii, dx, dy);
                        break;
                    }
                    case 106:
                        selecteaza(1 + static_cast<int>(rng() % 3));
                        ed.ordine(moduri_ordine[rng() % moduri_ordine.size()]);
                        break;
                    case 107: {
                        selecteaza(1 + static_cast<int>(rng() % 2));
                        // Half of the time no corner is named. Otherwise the set holds corner 2
                        // and a random index, which may be negative or past the end.
                        std::optional<QSet<int>> alese;
                        if (rng() % 2) alese = QSet<int>{static_cast<int>(i()), 2};
                        const QString fel_colt = feluri_colt[rng() % feluri_colt.size()];
                        const QString raza = t();
                        const bool bl = rng() % 2, tr = rng() % 2;
                        ed.colturi(fel_colt, raza, {bl, true, tr, false}, alese);
                        break;
                    }
                    case 108: {
                        selecteaza(1 + static_cast<int>(rng() % 3));
                        const double d = xo();
                        const int cati = static_cast<int>(rng() % 3);
                        const bool afara = rng() % 2, rotund = rng() % 2;
                        // A null layer name stands for no choice of layer.
                        const QString layer = rng() % 2 ? QString("NOU") : QString();
                        ed.contur(d, cati, afara, rotund, layer);
                        break;
                    }
                    case 109: {
                        const auto& [px, py] = puncte[rng() % std::size(puncte)];
                        ed.umple(px, py);
                        break;
                    }
                    case 110: {
                        const auto& [px, py] = puncte[rng() % std::size(puncte)];
                        // Kept, so that the preview and the deletion are asked about the same
                        // shape at the same point.
                        const QString a = nf();
                        // The preview never leaves a trace.
                        (void)ed.segment_de_sters(a, px, py);
                        EXPECT_EQ(pasi(), u0) << caz;
                        EXPECT_TRUE(text() == t0) << caz;
                        ed.sterge_segment(a, px, py);
                        break;
                    }
                    case 34: {
                        const QString moduri[] = {"arce", "bezier", "drepte", "zz"};
                        const double tol[] = {0.01, 0.5, 0, -1, NaN, 1e9};
                        const std::optional<double> unghi[] = {std::nullopt, 30.0, -5.0, NaN};
                        // Two names that may repeat, with mode, tolerance and angle each drawn
                        // from a list of good and bad values; the last flag asks for a preview in
                        // one case of three.
                        ed.selecteaza({nn(), nn()});
                        std::optional<std::vector<int>> alese;
                        if (rng() % 2)
                            alese = std::vector<int>{static_cast<int>(i()), static_cast<int>(i())};
                        ed.potriveste_curbe(moduri[rng() % 4], tol[rng() % 6], unghi[rng() % 4],
                                            rng() % 2 == 0, alese, rng() % 3 == 0);
                        break;
                    }
                    // Number 25 alone lands here, as the others have a case of their own.
                    default:
                        ed.seteaza_orient(n(), t());
                        break;
                    }
                },
                caz);
            // Fatal: the rest of the test reads the calculation, so there must be one whatever the
            // command did, even when it threw.
            ASSERT_TRUE(ed.calc) << caz;
            // A command without an undo step changed nothing; one with a step
            // is undone and redone exactly. A node command on a generated
            // shape freezes it first, as a step of its own.
            const qsizetype facuti = pasi() - u0;
            if (facuti == 0) {
                EXPECT_TRUE(text() == t0) << caz;
            } else {
                // Two steps are accepted just for 30 to 32, the deletion, the insertion and the
                // curve command on nodes, which may freeze a generated shape first.
                ASSERT_TRUE(facuti == 1 || (facuti == 2 && fel >= 30 && fel <= 32)) << caz;
                if (fel >= 100) ++operatii_facute;
                const QByteArray t1 = text();
                // The undo count follows what was recorded, so both steps of a frozen shape are
                // taken back before comparing with the text from before.
                for (qsizetype k = 0; k < facuti; ++k)
                    ed.anuleaza();
                EXPECT_TRUE(text() == t0) << caz;
                for (qsizetype k = 0; k < facuti; ++k)
                    ed.reface();
                EXPECT_TRUE(text() == t1) << caz;
            }
        }
        // Then scaling, envelopes, alignment and joining, on shapes added as
        // one step: open curves whose ends meet, a group, a free curve, texts.
        ed.memoreaza();
        // J1 ends at (40, 0) and J2 starts at (40.05, 0): a gap of 0.05, which a tolerance of 0.1
        // closes and one of 0.01 does not.
        ed.doc->adauga(forma("J1", "linie", {{"x1", "0"}, {"y1", "0"}, {"x2", "40"}, {"y2", "0"}}));
        ed.doc->adauga(
            forma("J2", "linie", {{"x1", "40.05"}, {"y1", "0"}, {"x2", "40"}, {"y2", "30"}}));
        // Starts at (20 + 20, 30) = (40, 30), exactly where J2 ends, so J1, J2 and J3 can become
        // one curve.
        ed.doc->adauga(forma(
            "J3", "arc", {{"cx", "20"}, {"cy", "30"}, {"r", "20"}, {"a1", "0"}, {"a2", "180"}}));
        // An open curve whose last point lies 0.02 from its first, so joining may also have to
        // close a curve with itself. One of its corners is rounded as well.
        auto j4 = polilinie("J4",
                            {{"0", "0", "0.4"},
                             {"30", "0", "0", "2", "rotunjire"},
                             {"30", "20", "0"},
                             {"0.02", "0", "0"}},
                            false, {{"x", "100"}, {"y", "0"}, {"w", "30"}, {"h", "20"}});
        j4->grup = "GJ";
        ed.doc->adauga(j4);
        // The place comes from a formula over J1 and the text is turned by 30 degrees. Scaling,
        // aligning or joining J1 therefore affects it, and it moves in one group with J4.
        auto j5 = forma("J5", "text", {{"x", "J1.dr"}, {"y", "50"}, {"h", "8"}, {"a", "30"}});
        j5->text = "Ab";
        j5->grup = "GJ";
        ed.doc->adauga(j5);
        ed.doc->adauga(forma("J6", "cerc", {{"cx", "110"}, {"cy", "10"}, {"r", "3"}}));
        ed.recalculeaza();
        const QStringList cu_scalare = {"J1", "J2", "J3", "J4", "J5", "J6", "D1",    "C1",
                                        "P1", "T1", "K1", "A1", "L1", "P2", "Nimeni"};
        auto ns = [&] { return cu_scalare[static_cast<qsizetype>(rng() % cu_scalare.size())]; };
        // One to four names, with repeats possible. The number is drawn once, at the start of the
        // loop.
        auto alege = [&] {
            QStringList sel;
            for (int k = 0, c = 1 + static_cast<int>(rng() % 4); k < c; ++k)
                sel << ns();
            ed.selecteaza(sel);
        };
        // The first five are usable factors and the resize case below draws from those alone. 2 +
        // 1e-12 next to 2 gives two factors that are almost, but not exactly, equal.
        const double factori[] = {2, 0.5, 1, 3, 1e-3, 2 + 1e-12, 0, -1, NaN, INF};
        const QStringList moduri_al = {"st", "cx", "dr", "jos", "cy", "sus", "zz"};
        const QStringList fete = {"ultima", "prima", "selectie", "origine", "zz"};
        const QStringList moduri_d = {"st", "cx", "dr", "sh", "jos", "cy", "sus", "sv", "zz"};
        const QStringList moduri_a = {"drept", "arc", "dublu", "liber", "zz"};
        const std::optional<double> spatii[] = {std::nullopt, 0.0, 5.0, -3.0, NaN};
        // Against the gaps above: 0.1 joins J1 to J2, 0.01 doesn't, 50 bridges distances longer
        // than some of the shapes, and the last two are no tolerances at all.
        const double tol[] = {0.1, 0.01, 0, 1, 50, -1, NaN};
        int facute = 0;
        for (int pas = 0; pas < 60; ++pas) {
            const int fel = static_cast<int>(rng() % 6);
            const std::string caz =
                "operatii II pasul " + std::to_string(pas) + " fel " + std::to_string(fel);
            const QByteArray t0 = text();
            const qsizetype u0 = pasi();
            ruleaza(
                [&] {
                    alege();
                    switch (fel) {
                    case 0:
                        // Half of the time the command picks the fixed point itself; otherwise x
                        // may be huge or not finite while y stays 5.
                        ed.scaleaza(factori[rng() % std::size(factori)],
                                    factori[rng() % std::size(factori)],
                                    rng() % 2 ? std::optional<Punct2>() : Punct2{x(), 5});
                        break;
                    case 1: {
                        // A resize drag: replayed from its start, one step at the release.
                        const editor::Stare s = ed.stare();
                        // Kept because the shapes are selected again after the restore, so that
                        // the second scaling works on the same ones.
                        const QStringList sel = ed.selectie;
                        ed.scaleaza(factori[rng() % 5], factori[rng() % 5], Punct2{0, 0}, false);
                        // Back to the start between two positions of the drag. Without it the
                        // factors would multiply: 2 followed by 3 would give 6 instead of 3.
                        ed._restaureaza(s);
                        ed.recalculeaza();
                        ed.selecteaza(sel);
                        ed.scaleaza(factori[rng() % 5], 1, Punct2{0, 0}, false);
                        if (ed.alt_desen(s)) ed.memoreaza(s);
                        break;
                    }
                    case 2: {
                        const QString mod = moduri_a[rng() % moduri_a.size()];
                        // When the selection has no box, for instance because its names are
                        // missing, a 10 by 10 one keeps the arithmetic below going and the command
                        // still gets called.
                        const auto c = ed._cutie_forme(ed.forme_selectate())
                                           .value_or(calcul::Cutie{0, 0, 10, 10});
                        std::vector<Punct2> cadru;
                        // The corners in order round the box, so that the next one is always a
                        // neighbour and a midpoint falls on a side, not on a diagonal.
                        const Punct2 colturi[] = {
                            {c[0], c[1]}, {c[2], c[1]}, {c[2], c[3]}, {c[0], c[3]}};
                        // Eight nodes round the frame, corners at even k and midpoints at odd k.
                        // For k = 3 the corners are 1 and 2, so the node is the middle of the side
                        // between them.
                        for (int k = 0; k < 8; ++k) {
                            const Punct2 a = colturi[k / 2], b = colturi[(k / 2 + 1) % 4];
                            cadru.push_back(k % 2 ? Punct2{(a.x + b.x) / 2, (a.y + b.y) / 2} : a);
                        }
                        // Brings the number from 8 to the 24 this mode works with: k / 4 gives
                        // each corner four times.
                        if (mod == "liber")
                            for (int k = 0; k < 16; ++k)
                                cadru.push_back(colturi[k / 4]);
                        // A node pulled somewhere, and now and then a list of the wrong length.
                        cadru[rng() % cadru.size()] = {c[0] + x(), c[1] - 5};
                        // One time in five a node is missing, which must be refused before the
                        // shapes are touched.
                        if (rng() % 5 == 0) cadru.pop_back();
                        ed.aplica_anvelopa(ed.selectie, mod, cadru, c);
                        break;
                    }
                    case 3:
                        ed.aliniaza(moduri_al[rng() % moduri_al.size()], fete[rng() % fete.size()]);
                        break;
                    case 4:
                        ed.distribuie(moduri_d[rng() % moduri_d.size()],
                                      spatii[rng() % std::size(spatii)]);
                        break;
                    default:
                        ed.uneste_curbe(tol[rng() % std::size(tol)]);
                        break;
                    }
                },
                caz);
            ASSERT_TRUE(ed.calc) << caz;
            if (pasi() == u0) {
                EXPECT_TRUE(text() == t0) << caz;
            } else {
                // Each of these commands is one step for the user, with no exception for generated
                // shapes as in the first part.
                ASSERT_EQ(pasi(), u0 + 1) << caz;
                ++facute;
                const QByteArray t1 = text();
                ed.anuleaza();
                EXPECT_TRUE(text() == t0) << caz;
                ed.reface();
                EXPECT_TRUE(text() == t1) << caz;
            }
        }
        // Of the 60 commands, more than ten must have changed something, or the undo check above
        // would hardly have been used.
        EXPECT_GT(facute, 10);
        // What the commands left still saves and reads back.
        ruleaza([&] { ed.salveaza(tmp.cale("dupa.quilv")); }, "salvare");
        ruleaza([&] { model::citeste_fisier(tmp.cale("dupa.quilv")); }, "recitire");
        // Enough of the commands did something for the undo to be worth checking.
        EXPECT_GT(pasi(), 20);
        EXPECT_GT(operatii_facute, 10) << samanta;
        // The whole history at once, after the single steps were checked one by one: here an error
        // that piles up over many commands would show.
        while (!ed._undo.isEmpty())
            ed.anuleaza();
        EXPECT_EQ(text(), inainte);
    }
}

TEST_F(Robustete, CopiiStraineInClipboard) {
    // Another program may put anything under our clipboard type.
    const model::Json sursa = model::citeste_json(ostil::DESEN);
    const std::vector<model::Json> ostile = ostil::valori_ostile();
    std::mt19937 rng(17);
    // Hides the fixture's helper of the same name inside this test. The clipboard takes over the
    // object, so it is not deleted here.
    auto pune = [](const QByteArray& date) {
        auto* m = new QMimeData;
        m->setData(editor::Editor::MIME_FORME, date);
        QGuiApplication::clipboard()->setMimeData(m);
    };
    int lipite = 0;
    for (int i = 0; i < 200; ++i) {
        // Built again in each round, so that the damage of one round does not carry over into the
        // next.
        model::Json o{{"forme", sursa["forme"]}, {"poze", sursa["poze"]}};
        ostil::Cale cai;
        ostil::cai(o, model::Json::json_pointer(), cai);
        // The draw starts at index 1, so the first path collected is never the one replaced. The
        // value put there may be of a wholly different type.
        o[cai[1 + rng() % (cai.size() - 1)]] = ostile[rng() % ostile.size()];
        QByteArray date = model::scrie_json(o);
        // One time in four the bytes are damaged too, which may leave text that is no JSON at all.
        if (i % 4 == 0) date = ostil::muta_octeti(date, rng);
        pune(date);
        const QByteArray inainte = text();
        const std::string caz = "clipboard " + std::to_string(i);
        if (ruleaza([&] { ed.insereaza(); }, caz)) {
            // Pasting may succeed and still add nothing, so a round counts when the drawing really
            // changed.
            if (text() != inainte) ++lipite;
            const QString cale = tmp.cale("lipit.quilv");
            ruleaza([&] { ed.salveaza(cale); }, caz);
            EXPECT_TRUE(ruleaza([&] { model::citeste_fisier(cale); }, caz)) << caz;
        } else {
            // A refused paste must not leave behind the shapes read before the bad one.
            EXPECT_TRUE(text() == inainte) << caz;
        }
        ed.deschide(desen);
        uita();
    }
    // The clipboard belongs to the application, not to the fixture, so it would still hold the
    // hostile data for the tests that run after.
    QGuiApplication::clipboard()->clear();
    EXPECT_GT(lipite, 0);
}

TEST_F(Robustete, ImportDinFisiereStricate) {
    std::mt19937 rng(23);
    int importate = 0;
    for (int i = 0; i < 150; ++i) {
        const QString cale = tmp.cale(QStringLiteral("i%1.quilv").arg(i));
        // Mutated copies of the drawing that is already open, so an import that works also has to
        // cope with names that are taken.
        scrie(cale, ostil::muta_octeti(ostil::DESEN, rng));
        const QByteArray inainte = text();
        const std::string caz = "import " + std::to_string(i);
        if (ruleaza([&] { ed.importa(cale); }, caz)) {
            ++importate;
            const QString copie = tmp.cale("importat.quilv");
            ruleaza([&] { ed.salveaza(copie); }, caz);
            EXPECT_TRUE(ruleaza([&] { model::citeste_fisier(copie); }, caz)) << caz;
        } else {
            // An import that fails must not have added part of the file to the open drawing.
            EXPECT_TRUE(text() == inainte) << caz;
        }
        ed.deschide(desen);
        uita();
    }
    // Without one successful import, the saving and reading back above would have gone untested.
    EXPECT_GT(importate, 0);
}

TEST_F(Robustete, FormeGenerateSiImaginiCuValoriAbsurde) {
    // Zero, negative, tiny, huge, non-finite and fractional numbers, with 7 as an ordinary one.
    // Counts such as the number of corners get them too, not just lengths.
    const double ostile[] = {0, -1, 1e-300, 1e300, NaN, INF, -INF, 1e18, 2.5, 7};
    const QString cale = tmp.cale("dupa.quilv");
    // The save may be refused with an `Eroare`, but the reading must succeed, whatever values the
    // shape or the image holds.
    auto salveaza_si_citeste = [&](const std::string& caz) {
        ruleaza([&] { ed.salveaza(cale); }, caz);
        EXPECT_TRUE(ruleaza([&] { model::citeste_fisier(cale); }, caz)) << caz;
    };
    for (const QString fel : {"poligon", "stea", "roata"})
        for (const QString& p : generatoare::parametri(fel))
            for (double x : ostile)
                for (double r : {10.0, NaN, 1e300}) {
                    const std::string caz = (fel + " " + p + "=").toStdString() +
                                            std::to_string(x) + " r=" + std::to_string(r);
                    const auto n = ed.doc->forme.size();
                    // Filled inside the lambda, since `ruleaza` gives back a yes or no and not the
                    // result of the command.
                    model::FormaPtr f;
                    if (ruleaza([&] { f = ed.adauga_generata(fel, 0, 0, r, {{p, x}}); }, caz)) {
                        ASSERT_TRUE(f) << caz;
                        EXPECT_EQ(ed.doc->forme.size(), n + 1) << caz;
                        // Freezing turns the parameters into plain points, which is where absurd
                        // values would have to become coordinates.
                        ruleaza([&] { ed.ingheata(f->nume); }, caz + " inghetat");
                        salveaza_si_citeste(caz);
                        // One undo is enough to take the shape away, because freezing records no
                        // step of its own when called like this.
                        ed.anuleaza();
                    }
                    // Holds on both paths: a refused shape was never added, and an accepted one
                    // has been undone.
                    EXPECT_EQ(ed.doc->forme.size(), n) << caz;
                }
    // Background images with members of every wrong type, then calibrated.
    const std::vector<model::Json> valori = ostil::valori_ostile();
    for (const char* cheie : {"x", "y", "w", "h", "raport", "opacitate", "date", "nume"})
        for (size_t v = 0; v < valori.size(); ++v) {
            const std::string caz = std::string(cheie) + " <- " + std::to_string(v);
            ruleaza([&] { ed.seteaza_imagine(0, model::Json{{cheie, valori[v]}}); }, caz);
            // The points (0, 0) and (3, 4) are 5 apart and are declared to be 10 apart, a plain
            // factor of 2. What may go wrong is the image, whose member was just replaced.
            ruleaza([&] { ed.calibreaza_imagine(0, {0, 0}, {3, 4}, 10); }, caz);
            salveaza_si_citeste(caz);
            // Opened again for each value, so that one bad member at a time is tested and they
            // don't add up.
            ed.deschide(desen);
        }
    // Bytes that are no picture.
    std::mt19937 rng(3);
    for (int i = 0; i < 30; ++i) {
        // Half of the blocks start with the PNG signature. They pass for a picture by their first
        // bytes and fail later, in the decoding.
        QByteArray b = i % 2 ? QByteArray("\x89PNG\r\n\x1a\n") : QByteArray();
        for (int k = 0, n = static_cast<int>(rng() % 500); k < n; ++k)
            b.append(static_cast<char>(rng() % 256));
        const QByteArray inainte = text();
        EXPECT_FALSE(ruleaza([&] { ed.adauga_poza(b); }, "poza " + std::to_string(i)));
        EXPECT_TRUE(text() == inainte);
        const QString fisier = tmp.cale(QStringLiteral("p%1.png").arg(i));
        scrie(fisier, b);
        // The same bytes through the other way in, a file with a picture's suffix; both ways must
        // refuse them and add no image.
        EXPECT_FALSE(ruleaza([&] { ed.adauga_imagine(fisier); }, "imagine " + std::to_string(i)));
        EXPECT_TRUE(text() == inainte);
    }
}

TEST_F(Robustete, ReguliLaIntamplareRefacAceleasiCopii) {
    // Rules of both kinds, one whose path is a copy's source, groups of two,
    // formulas over variables and shapes; then the strange drawing of above.
    const QByteArray cu_reguli = R"({"variabile": [["n", "3"], ["u", "30"]],
        "forme": [
         {"nume": "A", "tip": "dreptunghi", "campuri": {"x": "0", "y": "0", "w": "10", "h": "5"},
          "regula": {"fel": "repeta", "id": "R1", "n": "n", "dx": "0", "dy": "0", "u": "u"}},
         {"nume": "B", "tip": "cerc", "campuri": {"cx": "A.dr + 5", "cy": "0", "r": "3"},
          "regula": {"fel": "repeta", "id": "R1", "n": "7"}},
         {"nume": "P", "tip": "polilinie", "campuri": {"x": "100", "y": "0"},
          "puncte": [["0", "0", "0"], ["40", "0", "0.5"], ["40", "30", "0"]], "inchisa": true,
          "regula": {"fel": "cale", "id": "R2", "ref": "Drum", "pas": "P.lat"},
          "inele": [[["5", "5", "0"], ["10", "5", "0"], ["8", "9", "0"]]]},
         {"nume": "Drum", "tip": "arc", "campuri": {"cx": "0", "cy": "0", "r": "200", "a1": "0",
          "a2": "180"}, "regula": {"fel": "repeta", "id": "R3", "oglinda": true, "dx": "0"}},
         {"nume": "K", "tip": "cota", "orient": "h", "campuri": {"x1": "0", "y1": "-10",
          "x2": "A.dr", "y2": "-10", "d": "5"}},
         {"nume": "G", "tip": "polilinie", "gen": "stea", "campuri": {"x": "300", "y": "0"}},
         {"nume": "T", "tip": "text", "text": "Ab", "campuri": {"x": "0", "y": "50", "h": "8",
          "a": "10"}, "cote": {"st": {"ref": "A", "muchie": "dr", "d": "4"}}}
        ]})";
    // Name, source and full content of each copy, in drawing order. The saved text leaves copies
    // out, so without this list a wrong copy would go unnoticed.
    auto copii = [this] {
        QStringList r;
        for (const auto& f : ed.doc->forme)
            if (f->copie_de)
                r << f->nume + " " + *f->copie_de + " " +
                         QString::fromUtf8(model::scrie_json(f->to_dict()));
        return r;
    };
    for (unsigned samanta : {0u, 1u, 2u, 3u}) {
        scrie(desen, samanta % 2 ? QByteArray(ostil::DESEN) : cu_reguli);
        ed.deschide(desen);
        uita();
        const QByteArray inainte = text();
        std::mt19937 rng(7 + samanta);
        // Holds names of copies such as A_1 and P_2 as well, so commands are also aimed at shapes
        // that the next pass rebuilds.
        const QStringList nume = {"A",   "B",   "P",  "Drum", "K",  "G",      "T",
                                  "A_1", "P_2", "P4", "P4_1", "D1", "Nimeni", ""};
        // "5000" asks for more copies than the limit of 2000, and "A_1.x" reads a copy, which a
        // rule cannot see.
        const QStringList texte = {"0", "-1", "2.5",   "5000",  "1e300", "nan",   "inf",
                                   "",  "((", "n + 1", "A.lat", "A_1.x", "u * 2", "P.st"};
        const char* chei[] = {"n", "dx", "dy", "u", "ox", "oy", "pas", "start", "ref", "zz"};
        auto n = [&] { return nume[static_cast<qsizetype>(rng() % nume.size())]; };
        auto t = [&] { return texte[static_cast<qsizetype>(rng() % texte.size())]; };
        int cu_pas = 0;
        int cu_copii = 0;
        for (int pas = 0; pas < 120; ++pas) {
            const int fel = static_cast<int>(rng() % 14);
            const std::string caz = "pasul " + std::to_string(pas) + " fel " + std::to_string(fel);
            const QByteArray t0 = text();
            // The copies before the command, to compare with the ones made again after the undo.
            const QStringList c0 = copii();
            const qsizetype u0 = pasi();
            ruleaza(
                [&] {
                    switch (fel) {
                    case 0:
                        ed.selecteaza({n(), n()});
                        ed.duplica();
                        break;
                    case 1:
                        ed.selecteaza({n()});
                        ed.duplica_legat();
                        break;
                    case 2:
                        ed.selecteaza({n(), n(), n()});
                        ed.pune_pe_cale();
                        break;
                    case 3:
                        // Key and text are drawn apart, so a path name may end up as a number and
                        // a number as a path, and "zz" is no parameter of either kind.
                        ed.seteaza_regula(n(), chei[rng() % std::size(chei)], t());
                        break;
                    case 4:
                        // These two are flags, so they get a boolean, unlike the text parameters
                        // above.
                        ed.seteaza_regula(n(), rng() % 2 ? "oglinda" : "tangent", rng() % 2 == 0);
                        break;
                    case 5:
                        ed.separa_copii(n());
                        break;
                    case 6:
                        ed.scoate_regula(n());
                        break;
                    case 7:
                        ed.selecteaza({n(), n()});
                        ed.oglindeste(rng() % 2 == 0);
                        break;
                    case 8:
                        ed.selecteaza({n(), n()});
                        ed.roteste90();
                        break;
                    case 9:
                        ed.selecteaza({n()});
                        ed.muta_cu(15, -5);
                        break;
                    case 10:
                        ed.seteaza_camp(n(), "x", t());
                        break;
                    case 11:
                        ed.sterge({n()});
                        break;
                    case 12:
                        // In the drawing with rules this first variable is the n that A's rule
                        // uses, so changing it alters how many copies A and B have. Renaming the
                        // first variable of the other drawing is tried as well.
                        ed.seteaza_variabila(0, QString("n"), t());
                        break;
                    default: {
                        // A copy turned while it is made, as on the canvas: one step.
                        ed.selecteaza({n()});
                        auto pas_ = ed.un_pas();
                        ed.copie_pe_loc();
                        // Works on what is selected after the copy in place, so the turn that
                        // follows is made while a repetition is being recorded.
                        ed.porneste_repetare(ed.selectie);
                        ed.roteste(37);
                        break;
                    }
                    }
                },
                caz);
            ASSERT_TRUE(ed.calc) << caz;
            // No step recorded: the text must be the same and there is nothing to undo, so the
            // round ends here.
            if (pasi() == u0) {
                EXPECT_TRUE(text() == t0) << caz;
                continue;
            }
            ASSERT_EQ(pasi(), u0 + 1) << caz;
            const QByteArray t1 = text();
            const QStringList c1 = copii();
            ++cu_pas;
            // Counts the steps after which the drawing had copies; the comparisons of the lists
            // below say something just in those.
            cu_copii += c1.isEmpty() ? 0 : 1;
            ed.anuleaza();
            EXPECT_TRUE(text() == t0) << caz;
            // The copies are not stored with the step but made again by the pass, so equal lists
            // show that equal rules give equal copies, with the same names in the same order.
            EXPECT_EQ(copii(), c0) << caz;
            ed.reface();
            EXPECT_TRUE(text() == t1) << caz;
            EXPECT_EQ(copii(), c1) << caz;
        }
        // Enough commands changed a drawing that had copies for the check to mean something.
        EXPECT_GT(cu_pas, 20);
        EXPECT_GT(cu_copii, 10);
        // Undoes the whole sequence at the end, since small differences could hide in the single
        // steps and add up.
        while (!ed._undo.isEmpty())
            ed.anuleaza();
        EXPECT_EQ(text(), inainte);
    }
}
