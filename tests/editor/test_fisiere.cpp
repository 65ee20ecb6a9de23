// New, open and save: the reader chosen by suffix, files that fail to read,
// saving that never damages the previous file.

#include "ajutor.h"
#include "comun/temp.h"
#include "fisiere_ajutor.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <unistd.h>

using namespace ajutor;

namespace {

// Checks how the editor opens, imports, saves and starts drawings, using real files in a temporary
// folder. Each test begins with the three shapes, the variable and the extra layer from SetUp.
// Foreign formats go to fake readers that log which one was asked and can be told to fail or to
// hand over a hidden drawing. Failure tests note the document, history and flags first and compare
// them afterwards, so a refused file must leave the very same document object in place. Calling
// uita just before the action keeps earlier notices out of jurnal.
class Fisiere : public EditorTest {
protected:
    FolderTemporar tmp;
    CititoriFalsi cititori;

    // The values are linked on purpose: cx follows the middle of D1 (300 / 2 = 150) and r follows
    // lat (80 / 4 = 20), so a lost formula or variable shows up. The layer is added before C1
    // refers to it.
    void SetUp() override {
        auto d = dreptunghi("D1", "0", "0", "300", "200");
        auto c = forma("C1", "cerc", {{"cx", "D1.mx"}, {"cy", "50"}, {"r", "lat / 4"}});
        auto t = forma("T1", "text", {{"x", "5"}, {"y", "5"}});
        t->text = QString::fromUtf8("Ștefan — ünïcode");
        ed.doc->variabile.append(model::Variabila{"lat", "80"});
        ed.doc->asigura_layer("GĂURI");
        c->layer = "GĂURI";
        pune({d, c, t});
    }
};

} // namespace

TEST_F(Fisiere, SalvatDeschisSalvatDaAcelasiFisier) {
    const QString a = tmp.cale("a.quilv");
    const QString b = tmp.cale("b.quilv");
    // Stores one step, so the count after saving can show that the history was kept.
    ed.memoreaza();
    ed.salveaza(a);
    EXPECT_EQ(ed.cale, a);
    EXPECT_FALSE(ed.modificat);
    EXPECT_EQ(pasi(), 1) << "saving keeps the history";

    editor::Editor alt;
    alt.deschide(a);
    EXPECT_EQ(alt.cale, a);
    EXPECT_FALSE(alt.modificat);
    alt.salveaza(b);
    // A second editor reads the file and writes it again. Equal bytes mean the round trip lost,
    // reordered or reformatted nothing.
    EXPECT_EQ(citeste(a), citeste(b));

    const QByteArray text = citeste(a);
    EXPECT_TRUE(text.contains("Ștefan — ünïcode")) << "non-ASCII is written as itself";
    EXPECT_FALSE(text.contains("\\u"));
    EXPECT_FALSE(text.endsWith('\n'));
    // The line break followed by a single space pins the indentation of the file.
    EXPECT_TRUE(text.contains("\n \"format\": \"quilvane\""));
    EXPECT_FALSE(text.contains("_sel"));

    // The step before the save holds the very drawing saved: Undo leaves
    // nothing to save, and neither does Redo back to it.
    ed.anuleaza();
    EXPECT_FALSE(ed.modificat);
    ed.reface();
    EXPECT_FALSE(ed.modificat);
    ed.seteaza_camp("D1", "w", "310");
    // The flag follows the content, not the number of steps: an edit sets it, and undoing that
    // edit returns to the saved drawing and clears it.
    EXPECT_TRUE(ed.modificat);
    ed.anuleaza();
    EXPECT_FALSE(ed.modificat);
    // Goes back past the save itself, to the step stored before it. That step holds the same
    // drawing, so there is still nothing to save.
    ed.anuleaza();
    EXPECT_FALSE(ed.modificat);
}

TEST_F(Fisiere, DeschidereaInlocuiesteDesenul) {
    const QString a = tmp.cale("a.quilv");
    ed.salveaza(a);
    ed.selecteaza({"D1"});
    ed.memoreaza();
    // Holding the old document keeps it alive, so the new one cannot be given the same address and
    // the comparison below is reliable.
    auto inainte = ed.doc;
    uita();
    ed.deschide(a);
    EXPECT_NE(ed.doc, inainte);
    EXPECT_EQ(jurnal, QStringList({"schimbat", "selectie"}));
    EXPECT_TRUE(ed._undo.isEmpty());
    EXPECT_TRUE(ed.selectie.isEmpty());
    // The current layer has to be one the new document contains.
    EXPECT_EQ(ed.layer_curent, "CONTUR");
    ASSERT_NE(ed.doc->forma("C1"), nullptr);
    EXPECT_EQ(ed.doc->forma("C1")->campuri.valoare("cx"), "D1.mx");
    // The formula is kept as text and calculated after opening: D1 runs from 0 to 300, so its
    // middle is 150.
    EXPECT_DOUBLE_EQ(ed.calc->valoare("C1", "cx"), 150.0);
}

TEST_F(Fisiere, NouDupaModificari) {
    ed.memoreaza();
    ed.selecteaza({"D1"});
    // This layer belongs to the old drawing only; if it stayed current, new shapes would name a
    // layer that does not exist.
    ed.layer_curent = "GĂURI";
    ed.cale = tmp.cale("x.quilv");
    uita();
    ed.nou();
    EXPECT_EQ(jurnal, QStringList({"schimbat", "selectie"}));
    EXPECT_TRUE(ed._undo.isEmpty());
    EXPECT_TRUE(ed._redo.isEmpty());
    EXPECT_TRUE(ed.selectie.isEmpty());
    EXPECT_EQ(ed.layer_curent, "CONTUR");
    // The new drawing must not remain tied to the previous file.
    EXPECT_FALSE(ed.cale.has_value());
    EXPECT_FALSE(ed.modificat);
    EXPECT_TRUE(ed.doc->forme.isEmpty());
}

TEST_F(Fisiere, FisiereCareNuSePotCitiLasaDesenulNeatins) {
    struct Caz {
        const char* nume;
        QByteArray continut; // empty name = no file at all
    };
    QByteArray aleator(4096, '\0');
    // The fixed seed gives the same 4096 bytes on every run, so a failure can be repeated.
    QRandomGenerator gen(7);
    for (char& c : aleator)
        c = static_cast<char>(gen.bounded(256));
    // The rows go from no file, through broken JSON, to valid JSON with a wrong type or a missing
    // key at different depths. The last row has a lone 0xE9 byte, which is not valid UTF-8.
    const Caz cazuri[] = {
        {"lipsa.quilv", {}},
        {"rupt.quilv", "{\"forme\": [ {\"nume\": \"A\""},
        {"lista.quilv", "[1, 2, 3]"},
        {"forme_numar.quilv", "{\"forme\": 5}"},
        {"forma_text.quilv", "{\"forme\": [\"D1\"]}"},
        {"tip_necunoscut.quilv", "{\"forme\": [{\"nume\": \"A\", \"tip\": \"hexagon\"}]}"},
        {"fara_tip.quilv", "{\"forme\": [{\"nume\": \"A\"}]}"},
        {"campuri_lista.quilv",
         "{\"forme\": [{\"nume\": \"A\", \"tip\": \"cerc\", \"campuri\": [1, 2]}]}"},
        {"puncte_text.quilv",
         "{\"forme\": [{\"nume\": \"P\", \"tip\": \"polilinie\", \"puncte\": \"abc\"}]}"},
        {"variabile.quilv", "{\"variabile\": \"lat\"}"},
        {"variabila.quilv", "{\"variabile\": [[\"a\"]]}"},
        {"layer.quilv", "{\"layere\": [{\"culoare\": \"#ffffff\"}]}"},
        {"imagini.quilv", "{\"imagini\": {\"x\": 1}}"},
        {"aleator.quilv", aleator},
        {"latin1.quilv", "{\"variabile\": [[\"a\", \"\xe9\"]]}"},
    };
    const QString dosar = tmp.cale("dosar.quilv");
    QDir().mkpath(dosar);
    ed.memoreaza();
    // Cleared by hand so that a failed open or import that sets it would be noticed.
    ed.modificat = false;
    // Tries one path first with deschide and then with importa. Only Eroare is caught, so any
    // other exception type ends the test as a failure.
    auto verifica = [&](const QString& cale) {
        auto inainte = ed.doc;
        const auto undo = ed._undo.size();
        uita();
        try {
            ed.deschide(cale);
            ADD_FAILURE() << "opened " << cale.toStdString();
        } catch (const Eroare& e) {
            EXPECT_FALSE(e.mesaj().isEmpty());
        }
        // Compares the pointer, not the content: even an equal document rebuilt after the failure
        // would not pass.
        EXPECT_EQ(ed.doc, inainte) << cale.toStdString();
        EXPECT_EQ(ed._undo.size(), undo);
        EXPECT_FALSE(ed.modificat);
        EXPECT_TRUE(jurnal.isEmpty()) << jurnal.join(",").toStdString();
        try {
            // An import works on the open drawing rather than a new one, so the number of shapes
            // is checked as well as the pointer.
            ed.importa(cale);
            ADD_FAILURE() << "imported " << cale.toStdString();
        } catch (const Eroare&) {
        }
        EXPECT_EQ(ed.doc, inainte);
        EXPECT_EQ(ed.doc->forme.size(), 3);
        EXPECT_EQ(ed._undo.size(), undo);
        EXPECT_FALSE(ed.modificat);
    };
    for (const Caz& c : cazuri) {
        const QString cale = tmp.cale(c.nume);
        // Empty content means the file is not written, which makes the first row a missing path.
        if (!c.continut.isEmpty()) scrie(cale, c.continut);
        verifica(cale);
    }
    // A folder exists under a valid name but cannot be read as a file, so it needs its own call
    // outside the table.
    verifica(dosar);
}

TEST_F(Fisiere, ODocumentFaraFormatSeDeschide) {
    const QString a = tmp.cale("simplu");
    // There is no "format" key and the file name has no suffix. The variable is given as a JSON
    // number and must arrive as the formula text "5".
    scrie(a, "{\"variabile\": [[\"L\", 5]], \"forme\": [{\"nume\": \"X\", \"tip\": \"cerc\"}]}");
    ed.deschide(a);
    EXPECT_EQ(ed.cale, a);
    ASSERT_EQ(ed.doc->variabile.size(), 1);
    EXPECT_EQ(ed.doc->variabile[0].formula, "5");
    EXPECT_NE(ed.doc->forma("X"), nullptr);
}

TEST_F(Fisiere, SufixulAlegeCititorul) {
    struct Caz {
        const char* nume;
        const char* cititor; // "dxf", "vector", "document"
    };
    // Case is ignored and only the last suffix of the file name counts: part.dxf.quilv is a
    // document, and the dot in the folder dosar.dxf says nothing about the file desen.
    const Caz cazuri[] = {{"PART.DXF", "dxf"},        {"part.dxf", "dxf"},
                          {"desen.Svg", "vector"},    {"desen.pdf", "vector"},
                          {"desen.eps", "vector"},    {"part.dxf.quilv", "document"},
                          {"fara_sufix", "document"}, {"dosar.dxf/desen", "document"},
                          {"ciudat.txt", "document"}};
    const QString sursa = tmp.cale("sursa.quilv");
    ed.salveaza(sursa);
    QDir().mkpath(tmp.cale("dosar.dxf"));
    for (const Caz& c : cazuri) {
        const QString cale = tmp.cale(c.nume);
        // Each name gets the same valid document as content, so only the name can decide which
        // reader is used.
        QFile::copy(sursa, cale);
        cititori.apeluri.clear();
        ed.deschide(cale);
        // No logged call means the editor read the document itself. The last call is taken because
        // a vector file may first be asked for a hidden drawing.
        const QString cititor = cititori.apeluri.isEmpty() ? "document" : cititori.apeluri.last();
        EXPECT_EQ(cititor, c.cititor) << c.nume;
        // The path is kept only for native documents; with a foreign file it stays empty, so the
        // drawing is not tied to a file in another format.
        EXPECT_EQ(ed.cale.has_value(), cititor == "document") << c.nume;
    }
}

TEST_F(Fisiere, DxfSeCitesteIntrUnDesenNou) {
    ed.layer_curent = "GĂURI";
    // The kinds and counts the fake reader reports as skipped; they reappear in the message as
    // "HATCH x 3, IMAGE x 1".
    cititori.dxf_sarite = {{"HATCH", 3}, {"IMAGE", 1}};
    const QString f = tmp.cale("a.dxf");
    scrie(f, "0\nEOF\n");
    uita();
    ed.deschide(f);
    EXPECT_EQ(jurnal, QStringList({"selectie", "schimbat", "mesaj"}));
    EXPECT_EQ(mesaje.value(0), "2 shapes imported. Skipped (cannot be edited here): HATCH x 3, "
                               "IMAGE x 1");
    EXPECT_FALSE(ed.cale.has_value());
    // Shapes were added by the import, yet the drawing has just been opened, so it does not count
    // as modified.
    EXPECT_FALSE(ed.modificat);
    EXPECT_EQ(ed.doc->forme.size(), 2);
    EXPECT_EQ(cititori.unitati, "auto");
    EXPECT_EQ(ed.layer_curent, "IMPORT") << "the old current layer is not in the new drawing";
}

TEST_F(Fisiere, CititorCareEsueazaLasaDesenulNeatins) {
    cititori.esueaza = true;
    ed.memoreaza();
    auto inainte = ed.doc;
    for (const char* nume : {"a.dxf", "a.svg"}) {
        const QString f = tmp.cale(nume);
        scrie(f, "x");
        EXPECT_THROW(ed.deschide(f), Eroare) << nume;
        // Opening fills a separate document, so a failing reader must leave the pointer alone.
        // Importing fills the open one, hence the counts of shapes and layers below.
        EXPECT_EQ(ed.doc, inainte);
        EXPECT_EQ(pasi(), 1);
        EXPECT_THROW(ed.importa(f), Eroare) << nume;
        EXPECT_EQ(ed.doc->forme.size(), 3) << "what the reader added is taken back";
        EXPECT_EQ(ed.doc->layere.size(), 2);
        // The failed import must not leave a step behind, or Undo would appear to do nothing.
        EXPECT_EQ(pasi(), 1);
    }
}

TEST_F(Fisiere, FaraCititoriFisiereleStraineEsueazaCuMesaj) {
    // Removes the fake readers, so the editor has nothing to hand these formats to.
    cititori.goleste();
    auto inainte = ed.doc;
    for (const char* nume : {"a.dxf", "a.svg", "a.pdf", "a.eps"}) {
        const QString f = tmp.cale(nume);
        scrie(f, "x");
        // Round 0 opens and round 1 imports. The cast to void gives both branches of the
        // conditional the same type.
        for (int import = 0; import < 2; ++import) {
            try {
                import ? (void)ed.importa(f) : ed.deschide(f);
                ADD_FAILURE() << nume;
            } catch (const Eroare& e) {
                // The message must name the file, so the user can tell which one was refused.
                EXPECT_TRUE(e.mesaj().contains(nume)) << e.mesaj().toStdString();
            }
            EXPECT_EQ(ed.doc, inainte);
            EXPECT_EQ(pasi(), 0);
        }
    }
}

TEST_F(Fisiere, DesenAscunsSeDeschideCuFormule) {
    const QString a = tmp.cale("a.quilv");
    ed.salveaza(a);
    // The fake reader hands over the drawing saved above as if it were embedded in the SVG.
    cititori.ascuns = model::citeste_json(citeste(a));
    const QString svg = tmp.cale("export.svg");
    // The SVG itself has no shapes, so whatever opens can only come from the hidden drawing.
    scrie(svg, "<svg/>");
    uita();
    ed.deschide(svg);
    // The notices start in the same order as for a native document, with the message added last; a
    // plain import begins with selectie instead.
    EXPECT_EQ(jurnal, QStringList({"schimbat", "selectie", "mesaj"}));
    EXPECT_EQ(mesaje.value(0),
              "export.svg: drawing with formulas from file. Save writes a .quilv.");
    EXPECT_FALSE(ed.cale.has_value());
    EXPECT_FALSE(ed.modificat);
    EXPECT_EQ(ed.doc->forma("C1")->campuri.valoare("cx"), "D1.mx");
    EXPECT_EQ(cititori.apeluri, QStringList({"ascuns"})) << "the vector reader is not asked";
}

TEST_F(Fisiere, SvgStrainSeImportaIntrUnDesenNou) {
    const QString svg = tmp.cale("altul.svg");
    scrie(svg, "<svg/>");
    uita();
    ed.deschide(svg);
    EXPECT_EQ(jurnal, QStringList({"selectie", "schimbat", "selectie", "mesaj"}));
    // The trailing space belongs to the message: the part about skipped kinds follows it and is
    // empty here.
    EXPECT_EQ(mesaje.value(0), "2 shapes imported. ");
    EXPECT_FALSE(ed.cale.has_value());
    EXPECT_FALSE(ed.modificat);
    EXPECT_EQ(ed.layer_curent, "IMPORT");
}

TEST_F(Fisiere, SalvareEsuataPastreazaFisierulSiStarea) {
    const QString a = tmp.cale("a.quilv");
    ed.salveaza(a);
    const QByteArray vechi = citeste(a);
    ed.memoreaza();
    // Changed directly in the document, so memory and file differ and a partial or mistaken write
    // would show in the bytes.
    ed.doc->forma("D1")->campuri.seteaza("w", "999");
    // A folder that cannot be written (permissions do not stop root).
    if (geteuid() != 0) {
        // The folder loses its write permission, not the file, so no file can be created in it or
        // renamed over the old one. The permission is given back right after, since the checks
        // below and the cleanup need it.
        QFile::setPermissions(tmp.dir.path(), QFile::ReadOwner | QFile::ExeOwner);
        EXPECT_THROW(ed.salveaza(a), Eroare);
        QFile::setPermissions(tmp.dir.path(),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        EXPECT_EQ(citeste(a), vechi) << "the previous file stays as it was";
    }
    const QString dosar = tmp.cale("dosar.quilv");
    QDir().mkpath(dosar);
    // The target is an existing folder, which cannot be replaced by a file.
    EXPECT_THROW(ed.salveaza(dosar), Eroare);
    // A failed save must not mark the drawing as saved or move it to the new path.
    EXPECT_TRUE(ed.modificat);
    EXPECT_EQ(ed.cale, a);
    // Missing parent folders are not created; the save fails instead.
    EXPECT_THROW(ed.salveaza(tmp.cale("nu/exista/b.quilv")), Eroare);
    EXPECT_EQ(ed.cale, a);
    EXPECT_EQ(citeste(a), vechi);
    // The filter lists files only, so the folder dosar.quilv does not count.
    EXPECT_EQ(QDir(tmp.dir.path()).entryList(QDir::Files), QStringList({"a.quilv"}))
        << "no temporary file is left behind";
}

// A drawing that reads, yet whose first pass fails (two shapes of one name
// and different kinds, which only an importer can still hand over): the open
// drawing, its history and its pass must stay.
TEST_F(Fisiere, UnDesenCuPrimaTrecereEsuataLasaDesenulNeatins) {
    const char* dreptunghi_a =
        "{\"nume\": \"A\", \"tip\": \"dreptunghi\", \"campuri\": {\"x\": \"0\", \"y\": \"0\", "
        "\"w\": \"1\", \"h\": \"1\"}}";
    const char* cota_a = "{\"nume\": \"A\", \"tip\": \"cota\", \"campuri\": {\"x1\": \"0\", "
                         "\"y1\": \"0\", \"x2\": \"1\", \"y2\": \"1\", \"o\": \"5\"}}";
    const QString a = tmp.cale("dublura.dxf");
    scrie(a, "0\nEOF\n");
    // The readers are reached through a static call, so this replaces the fixture's fake one. It
    // reports success after adding both shapes, which moves the failure to the first pass.
    editor::Editor::cititori().dxf = [&](const QString&, model::Document& d, const QString&,
                                         model::Json*) {
        for (const char* t : {cota_a, dreptunghi_a})
            d.forme.append(model::Forma::from_dict(model::citeste_json(QByteArray(t))));
        return editor::Editor::RezultatImport{};
    };
    const QString salvat = tmp.cale("inainte.quilv");
    ed.memoreaza();
    // Selection, path and flag are given values a fresh drawing would not have, so a reset of any
    // of them would show. The flag is set after saving because saving clears it.
    ed.selecteaza({"D1"});
    ed.salveaza(salvat);
    ed.modificat = true;
    const auto inainte = ed.doc;
    const auto* pas = ed.calc.get();
    const auto undo = ed._undo.size();
    uita();
    EXPECT_THROW(ed.deschide(a), Eroare);
    EXPECT_EQ(ed.doc, inainte);
    EXPECT_EQ(ed.calc.get(), pas);
    // The pass points at the document it was calculated from, so the two must stay together.
    EXPECT_EQ(ed.calc->doc, ed.doc.get());
    EXPECT_EQ(ed._undo.size(), undo);
    EXPECT_EQ(ed.cale, salvat);
    EXPECT_TRUE(ed.modificat);
    EXPECT_EQ(ed.selectie, QStringList{"D1"});
    // The pass fails before the drawing comes in: nothing to tell.
    EXPECT_TRUE(jurnal.isEmpty());
    // A new pass on the drawing that stayed open must still work.
    ed.recalculeaza();
    EXPECT_EQ(ed.calc->doc, ed.doc.get());
    EXPECT_EQ(ed.doc->forme.size(), 3);
}

// A drawing whose values go beyond the limit opens with those shapes in
// error; saving keeps their texts, other shapes take edits as before, and a
// typed value mends one, while an edit that would carry another beyond the
// limit is refused.
TEST_F(Fisiere, ValoriDincoloDeLimitaSeDeschidSiSeRepara) {
    const QString a = tmp.cale("a.quilv");
    // R has a width that a double cannot hold. F starts within the limit, at 10 * 1e8 - 10 =
    // 999999990, but depends on B.w, so an edit of B can push it over.
    scrie(a, R"({"forme": [
        {"nume": "R", "tip": "dreptunghi", "campuri": {"x": 0, "y": 0, "w": "1e999", "h": 10}},
        {"nume": "B", "tip": "dreptunghi", "campuri": {"x": 0, "y": 20, "w": 10, "h": 10}},
        {"nume": "F", "tip": "dreptunghi", "campuri": {"x": "B.w * 1e8 - 10", "y": 40, "w": 1, "h": 1}}]})");
    ed.deschide(a);
    EXPECT_EQ(ed.calc->erori.value("R"), "w is too large for a number");
    EXPECT_TRUE(ed.calc->peste_limita.contains("R"));
    ed.salveaza(tmp.cale("b.quilv"));
    // The text typed by the user is saved, not the failed value, so it can still be corrected
    // later.
    EXPECT_TRUE(citeste(tmp.cale("b.quilv")).contains("\"w\": \"1e999\""));

    // An empty result means the edit was accepted: the error already on R does not block changes
    // to other shapes.
    EXPECT_FALSE(ed.seteaza_camp("B", "h", "12"));
    // B.w of 11 puts F 1.1e9 away: refused, and nothing changed.
    EXPECT_EQ(ed.seteaza_camp("B", "w", "11").value_or(""), editor::prea_mare());
    EXPECT_EQ(ed.doc->forma("B")->campuri.valoare("w"), "10");
    EXPECT_FALSE(ed.calc->erori.contains("F"));
    // Replacing the width brings R back: both its error and its entry among the shapes over the
    // limit are gone after the new pass.
    EXPECT_FALSE(ed.seteaza_camp("R", "w", "25"));
    EXPECT_FALSE(ed.calc->erori.contains("R"));
    EXPECT_TRUE(ed.calc->peste_limita.isEmpty());
}
