// Exported PDF, SVG and EPS files opened and imported in the real window:
// the drawing they carry comes back with its formulas, not as outlines.

#include "ajutor.h"

#include "schimb/dxf_io.h"
#include "schimb/export_vector.h"
#include "schimb/import_vector.h"
#include "schimb/vectorizare.h"

#include <QDir>
#include <QFile>

using namespace ajutor;
namespace ev = export_vector;

namespace {

// A drawing whose values come from formulas and a locked distance.
std::unique_ptr<model::Document> parametric() {
    auto d = std::make_unique<model::Document>();
    d->variabile = {{"L", "240"}, {"H", "L/2"}};
    auto r = std::make_shared<model::Forma>(
        "Placa", model::DREPTUNGHI, "CONTUR",
        model::Campuri{{"x", "0"}, {"y", "0"}, {"w", "L"}, {"h", "H"}, {"r", "5"}});
    auto c = std::make_shared<model::Forma>(
        "Gaura", model::CERC, "Gauri",
        model::Campuri{{"cx", "0"}, {"cy", "Placa.my"}, {"r", "H/10"}});
    c->cote.seteaza("dr", {"Placa", QString("dr"), QString("20")});
    d->forme.append(r);
    d->forme.append(c);
    d->asigura_layer("Gauri");
    return d;
}

ev::Straturi contur() {
    ev::Strat s;
    s.cale.addRect(QRectF(0, 0, 240, 120));
    s.contur = "#1f5fbf";
    return {s};
}

} // namespace

class TestDesenPurtat : public TestFereastra {
protected:
    std::unique_ptr<model::Document> doc = parametric();

    editor::Editor::Cititori inainte = editor::Editor::cititori();

    void SetUp() override {
        TestFereastra::SetUp();
        // The readers the program installs before it builds the window.
        dxf_io::instaleaza();
        ev::instaleaza();
        import_vector::instaleaza();
        vectorizare::instaleaza();
    }
    void TearDown() override {
        TestFereastra::TearDown();
        editor::Editor::cititori() = inainte;
    }

    // The four exports of the drawing, in a folder of the home.
    QStringList scrise() {
        QDir().mkpath(acasa.filePath("exp"));
        const QString d = acasa.filePath("exp/");
        ev::scrie_pdf(d + "plan.pdf", contur(), doc.get());
        ev::scrie_pdf_foi(d + "foi.PDF", contur(), ev::aseaza(ev::cutie(contur()), "A4", 1.0),
                          doc.get());
        ev::scrie_svg(d + "plan.svg", contur(), doc.get());
        ev::scrie_eps(d + "plan.eps", contur(), doc.get());
        return {d + "plan.pdf", d + "foi.PDF", d + "plan.svg", d + "plan.eps"};
    }
};

TEST_F(TestDesenPurtat, CtrlODeschideDesenulCuFormule) {
    for (const QString& cale : scrise()) {
        fa();
        de_deschis = cale;
        focus_plansa();
        QTest::keyClick(f->plansa, Qt::Key_O, Qt::ControlModifier);
        const std::string caz = cale.toStdString();
        ASSERT_EQ(dialoguri_deschidere.size(), 1u) << caz;
        dialoguri_deschidere.clear();
        EXPECT_TRUE(critice.empty()) << caz;
        EXPECT_TRUE(model::egal(ed().doc->to_dict().ca_json(), doc->to_dict().ca_json())) << caz;
        EXPECT_EQ(stare(), QFileInfo(cale).fileName() +
                               ": drawing with formulas from file. Save writes a .quilv.");
        // The formulas live: the hole keeps 20 mm from the plate's right side.
        EXPECT_EQ(ed().doc->forma("Placa")->campuri.valoare("w"), "L");
        EXPECT_DOUBLE_EQ(ed().calc->valoare("Gaura", "cx"), 240 - 20 - 12);
        // Not the exported file: saving asks where the .quilv goes.
        EXPECT_EQ(ed().cale, std::nullopt);
        EXPECT_FALSE(ed().modificat);
        // Yet the window is titled after it, until the drawing is new.
        EXPECT_EQ(f->windowTitle(), "Quilvane - " + QFileInfo(cale).fileName()) << caz;
        ed().adauga_forma(dreptunghi("A", -500, 0, 100, 50));
        EXPECT_EQ(f->windowTitle(), "Quilvane - " + QFileInfo(cale).fileName() + " *") << caz;
        raspuns = QMessageBox::Discard;
        act("nou")->trigger();
        EXPECT_EQ(f->windowTitle(), "Quilvane - new drawing") << caz;
    }
}

TEST_F(TestDesenPurtat, CtrlIContopesteDesenul) {
    const QString svg = scrise()[2];
    fa();
    ed().adauga_forma(dreptunghi("A", -500, 0, 100, 50));
    de_deschis = svg;
    focus_plansa();
    QTest::keyClick(f->plansa, Qt::Key_I, Qt::ControlModifier);
    EXPECT_TRUE(critice.empty());
    // Named anew as every import is, their references renamed with them.
    EXPECT_EQ(forme(ed()), QStringList({"A", "D1", "C1"}));
    EXPECT_EQ(ed().selectie, QStringList({"D1", "C1"}));
    EXPECT_EQ(ed().doc->variabile.size(), 2);
    EXPECT_EQ(ed().doc->forma("C1")->campuri.valoare("r"), "H/10");
    EXPECT_EQ(ed().doc->forma("C1")->campuri.valoare("cy"), "D1.my");
    EXPECT_DOUBLE_EQ(ed().calc->valoare("C1", "cx"), 208);
    EXPECT_TRUE(ed().modificat);
    // One undo step takes the whole import back.
    ed().anuleaza();
    EXPECT_EQ(forme(ed()), QStringList({"A"}));
}

// A PDF that carries no drawing is another program's: the vector import the
// program installs reads its outlines into a new drawing, and one it cannot
// read leaves the open drawing as it was.
TEST_F(TestDesenPurtat, PdfStrainSeDeschideCaForme) {
    QDir().mkpath(acasa.filePath("exp"));
    const QString strain = acasa.filePath("exp/strain.pdf");
    ev::scrie_pdf(strain, contur());
    fa();
    ed().adauga_forma(dreptunghi("A", 0, 0, 100, 50));
    ed().modificat = false;
    de_deschis = strain;
    act("deschide")->trigger();
    EXPECT_TRUE(critice.empty());
    ASSERT_EQ(forme(ed()), QStringList({"D1"}));
    const model::Forma& d = *ed().doc->forma("D1");
    EXPECT_EQ(d.layer, "IMPORT");
    EXPECT_NEAR(ed().calc->valoare("D1", "w"), 240, 1e-3);
    EXPECT_NEAR(ed().calc->valoare("D1", "h"), 120, 1e-3);
    EXPECT_EQ(d.culoare, "#1f5fbf");
    EXPECT_TRUE(stare().startsWith("1 shape imported.")) << stare().toStdString();
    EXPECT_FALSE(ed().modificat);
    EXPECT_EQ(ed().cale, std::nullopt);

    const QString rupt = acasa.filePath("exp/rupt.pdf");
    {
        QFile fis(rupt);
        ASSERT_TRUE(fis.open(QIODevice::WriteOnly));
        fis.write("%PDF-1.4\nnot a page\n");
    }
    de_deschis = rupt;
    act("deschide")->trigger();
    ASSERT_EQ(critice.size(), 1u);
    EXPECT_TRUE(critice[0].text.startsWith("Cannot open " + rupt +
                                           ":\nrupt.pdf is not a readable PDF file"))
        << critice[0].text.toStdString();
    EXPECT_EQ(forme(ed()), QStringList({"D1"}));
}
