// Copy, paste, copy in place and the merge of drawing files: fresh names,
// rewritten references, fresh groups and rules, layers and pictures.

#include "ajutor.h"
#include "comun/temp.h"
#include "fisiere_ajutor.h"
#include "model/poze.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>

using namespace ajutor;

namespace {

// Fills one solid colour and encodes it through poze::png, so a test gets real picture bytes
// without a file on disk.
QByteArray png(int w, int h, QColor c = Qt::red) {
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(c);
    return poze::png(img);
}

// Every editor in the process shares the one system clipboard, so it is emptied before and after
// each test. Otherwise a copy left by one test could be pasted by the next.
class Clipboard : public EditorTest {
protected:
    FolderTemporar tmp;
    // Tests set ascuns, numar or scara before an import, then look in apeluri and unitati for what
    // the import asked of the reader.
    CititoriFalsi cititori;

    void SetUp() override { QGuiApplication::clipboard()->clear(); }
    void TearDown() override { QGuiApplication::clipboard()->clear(); }

    // D1 and D2, D2 computed from D1 and locked to it.
    void doua() {
        auto d2 = dreptunghi("D2", "D1.dr + 10");
        // The lock agrees with the x formula: D1 runs from 0 to 10, so a distance of 10 from its
        // dr puts D2 at 20 either way.
        d2->cote.seteaza("st", model::CotaBlocata{"D1", QString("dr"), QString("10")});
        pune({dreptunghi("D1"), d2});
    }
};

} // namespace

TEST_F(Clipboard, CopiereFaraSelectieGolesteClipboardul) {
    doua();
    ed.selecteaza({"D1"});
    ed.copiaza();
    ed.selecteaza({});
    // With nothing selected, the copy must replace the earlier copy of D1, not leave it in place.
    ed.copiaza();
    EXPECT_TRUE(ed._clipboard.isEmpty());
    pas([&] { ed.insereaza(); }, 0);
    EXPECT_EQ(ed.doc->forme.size(), 2);
    // This editor has copied nothing itself, so D1 could reach it only through the system
    // clipboard. Pasting nothing shows that the empty copy replaced D1 there too.
    editor::Editor alt;
    alt.insereaza();
    EXPECT_TRUE(alt.doc->forme.isEmpty()) << "the empty copy is the newest for every editor";
}

TEST_F(Clipboard, LipireaRescrieReferinteleIntreCopii) {
    doua();
    // D5 leaves a gap in the numbering: the first paste fits in D3 and D4, and the second has to
    // skip D5 and take D6 and D7.
    ed.doc->adauga(dreptunghi("D5", "100"));
    ed.recalculeaza();
    ed.selecteaza({"D1", "D2"});
    ed.copiaza();
    // uita() empties the journal and the messages but leaves the undo count, so steps are still
    // counted from the start of the test.
    uita();
    ed.insereaza();
    // Placing and moving announce two changes but make one undo step, so a single anuleaza takes
    // back a whole paste.
    EXPECT_EQ(pasi(), 1);
    EXPECT_EQ(jurnal, QStringList({"schimbat", "schimbat", "selectie"})) << "placed, then moved";
    EXPECT_EQ(ed.selectie, QStringList({"D3", "D4"}));
    EXPECT_EQ(camp("D4", "x"), "D3.dr + 10");
    EXPECT_EQ(f("D4").cote.gaseste("st")->ref, "D3");
    EXPECT_EQ(camp("D2", "x"), "D1.dr + 10") << "the copied shapes are untouched";
    EXPECT_EQ(f("D2").cote.gaseste("st")->ref, "D1");
    // 20 mm right and 20 mm down; the lock to a copied shape moves with it.
    EXPECT_EQ(camp("D3", "x"), "20");
    EXPECT_EQ(camp("D3", "y"), "-20");
    // D3 now ends at 20 + 10 = 30, and the formula adds 10. D4 follows D3, so shifting its own
    // formula as well would move it twice.
    EXPECT_DOUBLE_EQ(ed.calc->valoare("D4", "x"), 40.0);

    ed.insereaza();
    EXPECT_EQ(ed.selectie, QStringList({"D6", "D7"})) << "the next free numbers";
    EXPECT_EQ(camp("D6", "x"), "20") << "the same place as the first paste";
    EXPECT_EQ(camp("D7", "x"), "D6.dr + 10");

    // One undo for each paste leaves D1, D2 and D5, and brings back the selection from before the
    // first paste.
    ed.anuleaza();
    ed.anuleaza();
    EXPECT_EQ(ed.doc->forme.size(), 3);
    EXPECT_EQ(ed.selectie, QStringList({"D1", "D2"}));
}

TEST_F(Clipboard, ReferinteInAfaraSetuluiRaman) {
    doua();
    // D1 is not copied, so the pasted shape must go on pointing at the D1 already in the drawing.
    // The shift lands in the lock, 10 + 20 = 30, while y, which has no lock, moves from 0 to -20.
    ed.selecteaza({"D2"});
    ed.copiaza();
    ed.insereaza();
    EXPECT_EQ(ed.selectie, QStringList({"D3"}));
    EXPECT_EQ(camp("D3", "x"), "D1.dr + 10");
    EXPECT_EQ(f("D3").cote.gaseste("st")->ref, "D1");
    EXPECT_EQ(f("D3").cote.gaseste("st")->d, "30") << "the distance takes the shift";
    EXPECT_EQ(camp("D3", "y"), "-20");
}

// The new names overlap the old ones: D2 becomes D1 while D1 becomes D2. Renaming one after the
// other would turn "D2.x + D2.w" into D1 and then back into D2; the right result is "D1.x + D1.w".
TEST_F(Clipboard, NumeleSeSchimbaSimultan) {
    struct Caz {
        QString a, b; // the two copied names, in clipboard order
        QString asteptat_a, asteptat_b;
    };
    const Caz cazuri[] = {{"D2", "D1", "D1", "D2"}, {"a b", "D1", "D1", "D2"}};
    for (const Caz& c : cazuri) {
        editor::Editor sursa;
        // The two shapes refer to each other in a circle, so the checks compare the text of the
        // formulas and not their values.
        sursa.doc->adauga(dreptunghi(c.a, c.b + ".x"));
        sursa.doc->adauga(dreptunghi(c.b, "D2.x + " + c.a + ".w"));
        sursa.recalculeaza();
        sursa.selecteaza({c.a, c.b});
        sursa.copiaza();

        editor::Editor tinta; // another editor: the copy goes through the system clipboard
        // A zero shift leaves the formulas without an added offset, so a difference in the text
        // can come only from the renaming.
        tinta.insereaza(0, 0);
        // Stops here on a wrong name, because the pointers looked up below would be null and are
        // dereferenced.
        ASSERT_EQ(tinta.selectie, QStringList({c.asteptat_a, c.asteptat_b})) << c.a.toStdString();
        const model::Forma* a = tinta.doc->forma(c.asteptat_a);
        const model::Forma* b = tinta.doc->forma(c.asteptat_b);
        EXPECT_EQ(a->campuri.valoare("x"), c.asteptat_b + ".x") << c.a.toStdString();
        if (c.a == "D2") {
            EXPECT_EQ(b->campuri.valoare("x"), "D1.x + D1.w");
        }
    }
}

TEST_F(Clipboard, NumeCuSpatiuNuSeAmestecaCuD1) {
    editor::Editor sursa;
    // The first copied shape takes the free name D1, which is still the old name of the second
    // one. X then shows which of the two its reference follows.
    sursa.doc->adauga(dreptunghi("a b"));
    sursa.doc->adauga(dreptunghi("D1", "5"));
    sursa.doc->adauga(dreptunghi("X", "D1.x"));
    sursa.recalculeaza();
    sursa.selecteaza({"a b", "D1", "X"});
    sursa.copiaza();
    ed.insereaza(0, 0);
    ASSERT_EQ(ed.selectie, QStringList({"D1", "D2", "D3"}));
    EXPECT_EQ(camp("D3", "x"), "D2.x") << "D1 became D2, never caught by the rename of a b";
}

TEST_F(Clipboard, CopiePeLocGrupuriSiReguli) {
    // A rectangle with a repeat rule; the id is what a copy must not share with its source.
    auto rep = [](const QString& n, const QString& id) {
        auto f = dreptunghi(n);
        f->regula = model::Json{
            {"fel", "repeta"}, {"id", id.toStdString()}, {"n", "1"}, {"dx", "20"}, {"dy", "0"}};
        return f;
    };
    auto g = [](const QString& n, const QString& grup) {
        auto f = dreptunghi(n);
        f->grup = grup;
        return f;
    };
    // G1 to G3 and R1 are taken, so fresh names start at G4 and R2. X is not copied, but its G3
    // still counts as used.
    pune({g("A", "G1"), g("B", "G1"), g("C", "G1"), g("E", "G2"), g("F", "G2"), g("X", "G3"),
          rep("R", "R1")});
    ed.selecteaza({"A", "B", "C", "E", "F"});
    const auto clip = ed._clipboard;
    ed.memoreaza();
    ed.copie_pe_loc();
    EXPECT_EQ(ed._clipboard, clip) << "copy in place leaves the clipboard alone";
    QStringList grupuri;
    for (const QString& n : ed.selectie)
        grupuri << *f(n).grup;
    // Copies stay together as their sources were: the three from G1 share G4, the two from G2
    // share G5.
    EXPECT_EQ(grupuri, QStringList({"G4", "G4", "G4", "G5", "G5"}));
    EXPECT_EQ(*f("A").grup, "G1");
    EXPECT_EQ(camp(ed.selectie[0], "x"), "0") << "exactly over the copied shape";

    QStringList iduri;
    for (int i = 0; i < 2; ++i) {
        // R is selected again because each copy leaves the new shape selected; both rounds must
        // start from the same source.
        ed.selecteaza({"R"});
        ed.copie_pe_loc();
        ASSERT_EQ(ed.selectie.size(), 1);
        iduri << QString::fromStdString(f(ed.selectie[0]).regula->at("id").get<std::string>());
    }
    EXPECT_EQ(iduri, QStringList({"R2", "R3"}));
    ed.selecteaza({ed.selectie[0]});
    EXPECT_EQ(ed.selectie.size(), 1) << "one copy never selects the other";
    // R1 to R3 are now in use, the last two by the copies.
    EXPECT_EQ(ed._id_regula(), "R4");
}

TEST_F(Clipboard, LayerSiPozaCalatorescCuCopia) {
    editor::Editor sursa;
    // Set before the picture is added, so that its shape lands on POZE and the paste has a layer
    // to create.
    sursa.layer_curent = "POZE";
    // A colour of its own makes it visible that the paste brings the layer's name but not its
    // colour.
    sursa.doc->asigura_layer("POZE").culoare = "#123456";
    const QString n = sursa.adauga_poza(png(40, 20));
    EXPECT_TRUE(n.startsWith("I"));
    sursa.copiaza();
    ed.copiaza(); // this editor's own, older copy
    // Copying again makes this the newest copy, so the paste in ed must prefer it to the one ed
    // made itself.
    sursa.copiaza();
    ed.insereaza();
    ASSERT_EQ(ed.selectie, QStringList({"I1"}));
    EXPECT_EQ(f("I1").layer, "POZE");
    ASSERT_NE(ed.doc->layer("POZE"), nullptr);
    EXPECT_EQ(ed.doc->layer("POZE")->culoare, "#c0392b") << "a created layer takes the next colour";
    // The shape holds just a key into the drawing's picture store. Without the bytes travelling
    // along, the key would point to nothing here.
    EXPECT_TRUE(ed.doc->poze.contine(*f("I1").imagine));
    EXPECT_TRUE(poze::qimage(*ed.doc, *f("I1").imagine).has_value());
}

TEST_F(Clipboard, ClipboardStricatAlSistemuluiNuConteaza) {
    doua();
    ed.selecteaza({"D1"});
    ed.copiaza();
    auto* m = new QMimeData;
    // The right format with a body cut off in the middle of an array, so parsing fails. The plain
    // text further down is the other case: no shapes format at all. Both fall back to the editor's
    // own copy.
    m->setData(editor::Editor::MIME_FORME, "{\"forme\": [1, 2");
    // The clipboard takes ownership of m, so the test must not delete it.
    QGuiApplication::clipboard()->setMimeData(m);
    ed.insereaza();
    EXPECT_EQ(ed.selectie, QStringList({"D3"})) << "the editor's own copy";
    QGuiApplication::clipboard()->setText("plain text");
    ed.insereaza();
    EXPECT_EQ(ed.selectie, QStringList({"D4"}));
}

TEST_F(Clipboard, InregistrareGresitaNuSchimbaNimic) {
    doua();
    const qsizetype inainte = pasi();
    // In the first list a record with name and type comes before one without a type. The count
    // staying at 2 shows that A is not left behind when B fails. The other lists have a missing
    // name and an unknown type.
    const QList<model::Json> rele[] = {
        {model::Json{{"nume", "A"}, {"tip", "dreptunghi"}}, model::Json{{"nume", "B"}}},
        {model::Json{{"tip", "cerc"}}},
        {model::Json{{"nume", "A"}, {"tip", "stea"}}},
    };
    for (const auto& date : rele) {
        // SetUp emptied the system clipboard, so the paste works from this list.
        ed._clipboard = date;
        EXPECT_THROW(ed.insereaza(), Eroare);
        EXPECT_EQ(ed.doc->forme.size(), 2);
        EXPECT_EQ(pasi(), inainte);
    }
}

// ---------------------------------------------------------------------------
// Merge of drawing files

namespace {

// Saves a small source drawing to disk for each test. C1 depends on D1 through a formula and a
// lock, and on the variable D9, so a merge has all three kinds of reference to keep or rewrite.
class Contopire : public Clipboard {
protected:
    QString fisier;

    void SetUp() override {
        // The override replaces the base version, so the clipboard is emptied only if it is called
        // here.
        Clipboard::SetUp();
        editor::Editor sursa;
        sursa.doc->variabile.append(model::Variabila{"lat", "80"});
        // A variable with a name that a rectangle could also have; a later test sets a shape D9
        // against it.
        sursa.doc->variabile.append(model::Variabila{"D9", "1"});
        sursa.doc->asigura_layer("GAURI").culoare = "#00ff00";
        auto a = dreptunghi("D1", "0", "0", "lat");
        auto b = forma("C1", "cerc", {{"cx", "D1.mx"}, {"cy", "D9 + 1"}, {"r", "5"}});
        b->layer = "GAURI";
        b->cote.seteaza("jos", model::CotaBlocata{"D1", QString("jos"), QString("5")});
        sursa.doc->adauga(a);
        sursa.doc->adauga(b);
        sursa.recalculeaza();
        fisier = tmp.cale("sursa.quilv");
        sursa.salveaza(fisier);
    }
};

} // namespace

TEST_F(Contopire, InDesenGol) {
    const auto noi = ed.importa(fisier);
    EXPECT_EQ(noi, QStringList({"D1", "C1"}));
    EXPECT_EQ(ed.selectie, noi);
    // Variables, layer and shapes arrive in one step, so the single undo below must remove all of
    // them.
    EXPECT_EQ(pasi(), 1);
    ASSERT_EQ(ed.doc->variabile.size(), 2);
    EXPECT_EQ(ed.doc->layer("GAURI")->culoare, "#00ff00");
    EXPECT_EQ(camp("C1", "cx"), "D1.mx");
    EXPECT_DOUBLE_EQ(ed.calc->valoare("D1", "w"), 80.0);
    ed.anuleaza();
    EXPECT_TRUE(ed.doc->forme.isEmpty());
    EXPECT_TRUE(ed.doc->variabile.isEmpty());
    EXPECT_EQ(ed.doc->layer("GAURI"), nullptr);
}

TEST_F(Contopire, InDesenulDinCareAFostSalvat) {
    ed.deschide(fisier);
    // Makes the open drawing differ from the file, which has "#00ff00", so the test can tell whose
    // colour wins.
    ed.doc->layer("GAURI")->culoare = "#abcdef";
    uita();
    const auto noi = ed.importa(fisier);
    EXPECT_EQ(noi, QStringList({"D2", "C2"}));
    EXPECT_EQ(camp("C2", "cx"), "D2.mx");
    EXPECT_EQ(f("C2").cote.gaseste("jos")->ref, "D2");
    EXPECT_EQ(ed.doc->variabile.size(), 2) << "no variable is added";
    EXPECT_EQ(ed.doc->layere.size(), 2);
    EXPECT_EQ(ed.doc->layer("GAURI")->culoare, "#abcdef") << "an existing layer keeps its colour";
    // D2 has the same place and width as D1, so equal centres show that a merge, unlike a plain
    // paste, does not shift the shapes.
    EXPECT_DOUBLE_EQ(ed.calc->valoare("C2", "cx"), ed.calc->valoare("C1", "cx"));
    EXPECT_FALSE(mesaje.size()) << "a merge sends no status message";
}

TEST_F(Contopire, NumeFolositeCastigaInDesenulCurent) {
    ed.doc->variabile.append(model::Variabila{"lat", "200"});
    pune({dreptunghi("D9")}); // a shape named like a merged variable
    ed.importa(fisier);
    // The file's lat gives way to the variable already here, and its D9 to the shape of that name,
    // so neither is added.
    ASSERT_EQ(ed.doc->variabile.size(), 1);
    EXPECT_EQ(ed.doc->variabile[0].formula, "200");
    EXPECT_DOUBLE_EQ(ed.calc->valoare("D1", "w"), 200.0) << "the current meaning of lat";
    // The formula "D9 + 1" in C1 has lost its variable. The merge still goes through and the error
    // is reported on the shape.
    EXPECT_TRUE(ed.calc->erori.contains("C1")) << "D9 now names a shape";
}

TEST_F(Contopire, InregistrariSpeciale) {
    struct Caz {
        const char* continut;
        qsizetype forme;
        const char* culoare; // of layer NOU
    };
    // A variable may come as a pair with a bare number. A layer without a colour gets a default,
    // and one saved as hidden still arrives visible.
    const Caz cazuri[] = {
        {"{\"variabile\": [[\"q\", 3]]}", 0, nullptr},
        {"{\"layere\": [{\"nume\": \"NOU\"}]}", 0, "#1f5fbf"},
        {"{\"layere\": [{\"nume\": \"NOU\", \"culoare\": \"#ff0000\", \"vizibil\": false}]}", 0,
         "#ff0000"},
    };
    for (const Caz& c : cazuri) {
        // A new drawing also starts the undo count again, which is why each round expects exactly
        // one step.
        ed.nou();
        pune({dreptunghi("D1")});
        ed.selecteaza({"D1"});
        const QString cale = tmp.cale("x.quilv");
        scrie(cale, c.continut);
        EXPECT_TRUE(ed.importa(cale).isEmpty());
        // The selection becomes the imported shapes. There are none, so D1 is deselected as well.
        EXPECT_TRUE(ed.selectie.isEmpty());
        EXPECT_EQ(pasi(), 1);
        if (c.culoare) {
            ASSERT_NE(ed.doc->layer("NOU"), nullptr);
            EXPECT_EQ(ed.doc->layer("NOU")->culoare, c.culoare);
            EXPECT_TRUE(ed.doc->layer("NOU")->vizibil);
        }
    }
}

TEST_F(Contopire, DesenAscunsSeContopeste) {
    // The PDF on disk is a bare header, so the shapes can come only from the drawing handed to the
    // fake reader. The vector reader must then not be called.
    cititori.ascuns = model::citeste_json(citeste(fisier));
    const QString pdf = tmp.cale("export.pdf");
    scrie(pdf, "%PDF");
    EXPECT_EQ(ed.importa(pdf), QStringList({"D1", "C1"}));
    EXPECT_FALSE(cititori.apeluri.contains("vector"));
    EXPECT_EQ(camp("C1", "cx"), "D1.mx");
}

// One shape: the messages speak of it in the singular.
TEST_F(Contopire, OneImportedShapeIsToldInTheSingular) {
    // The fake reader supplies the shapes; the file needs just to exist with the right extension.
    cititori.numar = 1;
    const QString svg = tmp.cale("a.svg");
    scrie(svg, "<svg/>");
    ASSERT_EQ(ed.importa(svg).size(), 1);
    EXPECT_EQ(mesaje, QStringList{"1 shape imported. "});
    ed.doc->parametric = true;
    ed.doc->variabile.append(model::Variabila{"L", "1"});
    const QString dxf = tmp.cale("a.dxf");
    scrie(dxf, "0\nEOF\n");
    cititori.scara = 25.4;
    uita();
    ed.unitati_import = "inch";
    ASSERT_EQ(ed.importa(dxf).size(), 1);
    EXPECT_EQ(mesaje, QStringList({"1 shape imported, with dimensions locked to the shape around "
                                   "it. ",
                                   "1 shape imported, multiplied by 25.4 to come out in mm (File > "
                                   "Import units)."}));
}

TEST_F(Contopire, ImportVectorSiDxf) {
    // Parametric from the start, so the SVG message without locks is due to the kind of file and
    // not to the drawing.
    ed.doc->parametric = true;
    ed.doc->variabile.append(model::Variabila{"L", "1"});
    const QString svg = tmp.cale("a.svg");
    scrie(svg, "<svg/>");
    EXPECT_EQ(ed.importa(svg), QStringList({"D1", "D2"}));
    EXPECT_EQ(mesaje.value(0), "2 shapes imported. ") << "vector shapes are never locked";
    EXPECT_EQ(pasi(), 1);

    struct Caz {
        double scara;
        QStringList mesaje;
    };
    // A scale of 1 changes nothing and is not mentioned; 25.4 adds a second message after the one
    // about locks.
    const Caz cazuri[] = {
        {1.0, {"2 shapes imported, with dimensions locked to the shape around them. "}},
        {25.4,
         {"2 shapes imported, with dimensions locked to the shape around them. ",
          "2 shapes imported, multiplied by 25.4 to come out in mm (File > Import units)."}}};
    // The upper-case extension must be recognised like the lower-case one.
    const QString dxf = tmp.cale("a.DXF");
    scrie(dxf, "0\nEOF\n");
    for (const Caz& c : cazuri) {
        cititori.scara = c.scara;
        uita();
        ed.unitati_import = "inch";
        const auto noi = ed.importa(dxf);
        EXPECT_EQ(noi.size(), 2);
        EXPECT_EQ(ed.selectie, noi);
        EXPECT_EQ(mesaje, c.mesaje);
        EXPECT_EQ(cititori.unitati, "inch");
    }
    // One step for the SVG and one for each of the two DXF imports. The three undos must also take
    // away the IMPORT layer.
    EXPECT_EQ(pasi(), 3);
    ed.anuleaza();
    ed.anuleaza();
    ed.anuleaza();
    EXPECT_TRUE(ed.doc->forme.isEmpty());
    EXPECT_EQ(ed.doc->layer("IMPORT"), nullptr);
}
