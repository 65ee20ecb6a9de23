// The export commands in the real window: the save window settles the type,
// the options dialog (real, driven by clicks) chooses how PDF, SVG and PNG
// come out, DXF goes through the DXF writer, and every failure is told in a
// box without touching the drawing or the remembered folder.

#include "ajutor.h"

#include "comun/judecatori.h"
#include "schimb/dxf_io.h"
#include "schimb/export_vector.h"
#include "start/ecran_start.h"
#include "start/recente.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFormLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStandardItemModel>

using namespace ajutor;
namespace ev = export_vector;

namespace {

class TestExport : public TestFereastra {
protected:
    // What the options dialog showed, each time it opened.
    struct Vazut {
        QString titlu;
        QString marime;
        QString info;
        QStringList randuri; // the labels or texts of the rows shown
    };
    std::vector<Vazut> vazute;
    // Combo box name -> the value to choose; then OK, unless `anuleaza`.
    std::vector<std::pair<QString, QVariant>> alegeri_dialog;
    bool anuleaza = false;
    QString captura;

    void SetUp() override {
        TestFereastra::SetUp();
        in_dialog = [this](QDialog& d) {
            for (const auto& [nume, v] : alegeri_dialog) {
                auto* c = d.findChild<QComboBox*>(nume);
                ASSERT_TRUE(c) << nume.toStdString();
                const int i = c->findData(v);
                ASSERT_GE(i, 0) << nume.toStdString();
                // As a user picks it: the list opened, the entry taken with the keys.
                c->setFocus();
                c->setCurrentIndex(i);
            }
            QCoreApplication::processEvents();
            vazute.push_back(vazut(d));
            if (!captura.isEmpty()) d.grab().save(judecatori::captura(captura));
            auto* b = d.findChild<QDialogButtonBox*>();
            QTest::mouseClick(b->button(anuleaza ? QDialogButtonBox::Cancel : QDialogButtonBox::Ok),
                              Qt::LeftButton);
        };
    }

    static Vazut vazut(QDialog& d) {
        Vazut v{d.windowTitle(),
                d.findChild<QLabel*>("marime")->text(),
                d.findChild<QLabel*>("info")->text(),
                {}};
        auto* form = d.findChild<QFormLayout*>();
        for (int r = 0; r < form->rowCount(); ++r) {
            QLayoutItem* camp = form->itemAt(r, QFormLayout::FieldRole);
            QLayoutItem* tot = form->itemAt(r, QFormLayout::SpanningRole);
            QWidget* w = camp ? camp->widget() : tot->widget();
            if (!w || w->isHidden()) continue;
            if (auto* e = qobject_cast<QLabel*>(form->labelForField(w)))
                v.randuri << e->text();
            else if (auto* c = qobject_cast<QCheckBox*>(w))
                v.randuri << c->text();
        }
        return v;
    }

    // Five shapes: a 400 x 100 plate, a circle, a slot polyline, a text and
    // a small square on a second layer.
    void cinci() {
        ed().adauga_forma(dreptunghi("Placa", 0, 0, 400, 100));
        ed().adauga_forma(std::make_shared<model::Forma>(
            "C1", model::CERC, "CONTUR", model::Campuri{{"cx", "50"}, {"cy", "50"}, {"r", "20"}}));
        auto p = std::make_shared<model::Forma>("P1", model::POLILINIE, "CONTUR",
                                                model::Campuri{{"x", "120"}, {"y", "30"}});
        p->puncte = {{"0", "0", "0"}, {"60", "0", "1"}, {"60", "40", "0"}, {"0", "40", "1"}};
        p->inchisa = true;
        ed().adauga_forma(p);
        auto t = std::make_shared<model::Forma>(
            "T1", model::TEXT, "CONTUR", model::Campuri{{"x", "250"}, {"y", "40"}, {"h", "20"}});
        t->text = "Quilvane";
        ed().adauga_forma(t);
        ed().doc->asigura_layer("Gaur&i");
        auto g = dreptunghi("G1", 350, 10, 20, 20);
        g->layer = "Gaur&i";
        ed().adauga_forma(g);
        ed().selecteaza({});
        ed().recalculeaza();
    }

    // A key of the window, pressed with the canvas in focus.
    void tasta(Qt::Key k, Qt::KeyboardModifiers m) {
        focus_plansa();
        QTest::keyClick(f->plansa, k, m);
    }

    QString dosar() { return f->setari.value("folder").toString(); }
    QString in_acasa(const char* n) { return acasa.filePath(QString::fromUtf8(n)); }
    // Our own 96-dpi white picture of what `doar` paints.
    QImage al_nostru(const std::optional<QSet<QString>>& doar = std::nullopt) {
        const QString p = in_acasa("noi.png");
        ev::scrie_png(p, ev::straturi(*ed().doc, ed().calc.get(), doar), 96, false);
        return QImage(p);
    }
};

} // namespace

TEST_F(TestExport, ExportPdfSvgPngThroughTheOptionsDialog) {
    fa();
    cinci();
    // SVG: the format chosen in the dialog, the name asked for afterwards.
    de_salvat = in_acasa("plan");
    alegeri_dialog = {{"fel", "svg"}};
    tasta(Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_EQ(vazute.size(), 1u);
    EXPECT_EQ(vazute[0].titlu, "Export PDF / SVG / EPS / PNG");
    EXPECT_EQ(vazute[0].randuri, QStringList({"Format", "Selected shapes only (0)", "Size",
                                              "Show these options at every export"}));
    EXPECT_EQ(vazute[0].marime, "400.1 x 100.1 mm");
    EXPECT_TRUE(vazute[0].info.startsWith("Vectors at true size"));
    EXPECT_EQ(stare(), "SVG written: " + in_acasa("plan.svg") + " (400.1 x 100.1 mm, vector)");
    EXPECT_EQ(f->setari.value("export_ultim").toString(), "svg");
    EXPECT_EQ(dosar(), acasa.path());
    EXPECT_TRUE(
        judecatori::aceeasi_cerneala(al_nostru(), judecatori::din_svg(in_acasa("plan.svg"))));

    // PDF on A4 at 1:1: three sheets across, as the readout says before.
    de_salvat = in_acasa("plan.PDF");
    alegeri_dialog = {{"fel", "pdf"}, {"foaie", "A4"}, {"scara", 1.0}, {"orientare", "peisaj"}};
    captura = "dialog_pdf_foi.png";
    tasta(Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_EQ(vazute.size(), 2u);
    EXPECT_EQ(vazute[1].marime,
              "400.1 x 100.1 mm\non paper: 400.1 x 100.1 mm, A4 landscape, scale 1:1, on 2 "
              "sheets (1 x 2)");
    EXPECT_TRUE(vazute[1].randuri.contains("Scale"));
    EXPECT_TRUE(vazute[1].info.startsWith("The sheet shows the scale"));
    EXPECT_EQ(stare(), "PDF written: " + in_acasa("plan.PDF") +
                           " (A4 landscape, scale 1:1, on 2 sheets (1 x 2))");
    const judecatori::Iesire chk =
        judecatori::ruleaza(JUDE_QPDF, {"--check", in_acasa("plan.PDF")});
    EXPECT_EQ(chk.cod, 0) << chk.out.toStdString();
    const judecatori::Iesire info = judecatori::ruleaza(JUDE_PDFINFO, {in_acasa("plan.PDF")});
    EXPECT_TRUE(info.out.contains("Pages:           2")) << info.out.toStdString();
    EXPECT_TRUE(info.out.contains("842 x 595 pts (A4)")) << info.out.toStdString();
    EXPECT_EQ(f->setari.value("export_scara").toString(), "1");

    // PNG at 300 dpi: the readout says the size the writer writes.
    de_salvat = in_acasa("plan.png");
    alegeri_dialog = {{"fel", "png"}, {"dpi", 300}};
    captura = "dialog_png.png";
    tasta(Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_EQ(vazute.size(), 3u);
    EXPECT_EQ(vazute[2].marime, "400.1 x 100.1 mm = 4726 x 1183 px");
    EXPECT_EQ(
        vazute[2].randuri,
        QStringList({"Format", "Resolution", "Transparent background (otherwise white)",
                     "Selected shapes only (0)", "Size", "Show these options at every export"}));
    EXPECT_EQ(vazute[2].info, "Pixel image, at true size.");
    EXPECT_EQ(stare(), "PNG written: " + in_acasa("plan.png") + " (4726 x 1183 px, 300 dpi)");
    EXPECT_EQ(QImage(in_acasa("plan.png")).size(), QSize(4726, 1183));
    EXPECT_EQ(f->setari.value("export_ultim").toString(), "png");
    EXPECT_TRUE(avertismente.empty());

    // The SVG mode's look, for the eye.
    de_salvat.clear();
    alegeri_dialog = {{"fel", "svg"}};
    captura = "dialog_svg.png";
    tasta(Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(vazute.size(), 4u);
}

// The resolutions whose picture the writer would refuse are not offered:
// the chosen one falls to the finest written, the keys skip the others,
// and the size is the one written. With none left, OK is off and the
// reason is the writer's own words.
TEST_F(TestExport, OnlyTheResolutionsThatAreWrittenAreOffered) {
    fa();
    const struct {
        double w, h;             // the drawing, mm
        std::vector<int> oferite; // the resolutions offered
        int aleasa;               // the one chosen from the saved 300
        const char* marime;
    } cazuri[] = {
        // At 300 dpi 23,506 x 11,813 px: past 2^28 pixels.
        {1990, 1000, {72, 150}, 150, "1990.1 x 1000.1 mm = 11753 x 5907 px"},
        {400, 100, {72, 150, 300, 600, 1200}, 300, "400.1 x 100.1 mm = 4726 x 1183 px"},
        {6000, 6000, {}, 72,
         "6000.1 x 6000.1 mm = 17009 x 17009 px\nThe image would be 17009 x 17009 px; choose a "
         "lower resolution."},
    };
    for (const auto& c : cazuri) {
        SCOPED_TRACE(c.w);
        ed().nou();
        ed().adauga_forma(dreptunghi("D", 0, 0, c.w, c.h));
        ed().selecteaza({});
        f->setari.setValue("export_dpi", 300);
        std::vector<int> oferite;
        int aleasa = 0, dupa_tasta = 0;
        QString marime;
        bool ok = true;
        in_dialog = [&](QDialog& d) {
            auto* fel = d.findChild<QComboBox*>("fel");
            fel->setCurrentIndex(fel->findData("png"));
            auto* dpi = d.findChild<QComboBox*>("dpi");
            auto* m = qobject_cast<QStandardItemModel*>(dpi->model());
            ASSERT_NE(m, nullptr);
            for (int i = 0; i < dpi->count(); ++i)
                if (m->item(i)->isEnabled()) oferite.push_back(dpi->itemData(i).toInt());
            aleasa = dpi->currentData().toInt();
            marime = d.findChild<QLabel*>("marime")->text();
            ok = d.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->isEnabled();
            // The key down goes to the next resolution offered, if any.
            dpi->setFocus();
            QTest::keyClick(dpi, Qt::Key_Down);
            dupa_tasta = dpi->currentData().toInt();
            QTest::mouseClick(d.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel),
                              Qt::LeftButton);
        };
        tasta(Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_EQ(oferite, c.oferite);
        EXPECT_EQ(aleasa, c.aleasa);
        EXPECT_EQ(marime, QString::fromUtf8(c.marime));
        EXPECT_EQ(ok, !c.oferite.empty());
        const auto dupa = std::find(c.oferite.begin(), c.oferite.end(), c.aleasa);
        EXPECT_EQ(dupa_tasta, dupa == c.oferite.end() || dupa + 1 == c.oferite.end()
                                  ? c.aleasa
                                  : *(dupa + 1));
    }
}

TEST_F(TestExport, ExportAllSettlesTheTypeFromNameAndFilter) {
    fa();
    cinci();
    // The name without an extension takes the filter's type.
    de_salvat = in_acasa("plan");
    filtru_ales = "SVG (vector) (*.svg)";
    tasta(Qt::Key_E, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_EQ(salvari_filtru.size(), 1u);
    EXPECT_EQ(salvari_filtru[0], std::pair(QString("Export"), QString("DXF (*.dxf)")));
    EXPECT_EQ(filtre_salvare, "DXF (*.dxf);;PDF (vector) (*.pdf);;SVG (vector) (*.svg);;EPS "
                              "(vector) (*.eps);;PNG (image) (*.png)");
    EXPECT_EQ(start_salvare, QDir(acasa.path()).filePath("drawing.dxf"));
    ASSERT_EQ(vazute.size(), 1u);
    EXPECT_EQ(vazute[0].titlu, "Export SVG (vector)");
    EXPECT_FALSE(vazute[0].randuri.contains("Format"));
    EXPECT_TRUE(QFile::exists(in_acasa("plan.svg")));
    EXPECT_EQ(f->setari.value("export_ultim").toString(), "svg");

    // A typed DXF extension wins over the filter; the file passes the judge.
    de_salvat = in_acasa("plan.DXF");
    filtru_ales = "PNG (image) (*.png)";
    tasta(Qt::Key_E, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(salvari_filtru.back().second, "SVG (vector) (*.svg)");
    EXPECT_EQ(stare(), "DXF written: " + in_acasa("plan.DXF") + " (5 entities)");
    EXPECT_EQ(judecatori::dxf(in_acasa("plan.DXF")), QString());
    EXPECT_EQ(f->setari.value("export_ultim").toString(), "dxf");
    EXPECT_EQ(vazute.size(), 1u);

    // A name without an extension under the DXF filter is written as DXF, with it.
    de_salvat = in_acasa("plan");
    filtru_ales = "DXF (*.dxf)";
    tasta(Qt::Key_E, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(stare(), "DXF written: " + in_acasa("plan.dxf") + " (5 entities)");
    EXPECT_EQ(judecatori::dxf(in_acasa("plan.dxf")), QString());
    EXPECT_FALSE(QFile::exists(in_acasa("plan")));
    EXPECT_EQ(vazute.size(), 1u);

    // With the options switched off, a PDF is written at once, as saved.
    f->setari.setValue("export_arata_optiuni", "false");
    f->setari.setValue("export_foaie", "B5");
    de_salvat = in_acasa("plan.old");
    filtru_ales = "PDF (vector) (*.pdf)";
    tasta(Qt::Key_E, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(vazute.size(), 1u);
    EXPECT_EQ(stare(), "PDF written: " + in_acasa("plan.old.pdf") + " (400.1 x 100.1 mm, vector)");
}

TEST_F(TestExport, ExportSelectedWritesOnlyTheSelection) {
    fa();
    cinci();
    ed().selecteaza({"C1", "G1"});
    de_salvat = in_acasa("doua.dxf");
    tasta(Qt::Key_E, Qt::ControlModifier);
    EXPECT_EQ(salvari_filtru.back().first, "Export Selected Shapes");
    EXPECT_EQ(stare(), "DXF written: " + in_acasa("doua.dxf") + " (2 entities)");
    EXPECT_EQ(judecatori::dxf(in_acasa("doua.dxf")), QString());

    de_salvat = in_acasa("doua.png");
    filtru_ales = "PNG (image) (*.png)";
    alegeri_dialog = {{"dpi", 72}};
    tasta(Qt::Key_E, Qt::ControlModifier);
    ASSERT_EQ(vazute.size(), 1u);
    EXPECT_EQ(vazute[0].randuri.at(2), "Selected shapes only (2)");
    // The circle and the square only: 340.1 x 60.1 mm.
    EXPECT_EQ(vazute[0].marime, "340.1 x 60.1 mm = 965 x 171 px");
    const QImage scris(in_acasa("doua.png"));
    EXPECT_EQ(scris.size(), QSize(965, 171));
    // The slot between them, at x = 150 mm, is not painted; the circle is.
    const int x_slot = static_cast<int>((150 - 29.95) * 72 / 25.4);
    const int x_cerc = static_cast<int>((30 - 29.95) * 72 / 25.4);
    int slot = 0, cerc = 0;
    for (int y = 0; y < scris.height(); ++y) {
        slot += qAlpha(scris.pixel(x_slot, y)) > 0;
        cerc += qAlpha(scris.pixel(x_cerc, y)) > 0;
    }
    EXPECT_EQ(slot, 0);
    EXPECT_GT(cerc, 0);
}

TEST_F(TestExport, FailuresAreToldAndChangeNothing) {
    fa();
    cinci();
    f->setari.setValue("folder", "/nicaieri/anume");
    // A folder that does not exist: the DXF writer's error in the warning box.
    de_salvat = in_acasa("lipsa/plan.dxf");
    tasta(Qt::Key_E, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_EQ(avertismente.size(), 1u);
    EXPECT_EQ(avertismente[0].titlu, "Export");
    EXPECT_TRUE(avertismente[0].text.startsWith("Could not write " + in_acasa("lipsa/plan.dxf") +
                                                ":\nThe file could not be written: "))
        << avertismente[0].text.toStdString();
    EXPECT_TRUE(critice.empty());
    EXPECT_EQ(dosar(), "/nicaieri/anume");

    // Every layer hidden: the export entry's refusal, the same way.
    for (model::Layer& l : ed().doc->layere)
        l.vizibil = false;
    ed().recalculeaza();
    de_salvat = in_acasa("gol.svg");
    alegeri_dialog = {{"fel", "svg"}};
    tasta(Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_EQ(vazute.size(), 1u);
    EXPECT_EQ(vazute[0].marime, "nothing to export (hidden layers are not exported)");
    ASSERT_EQ(avertismente.size(), 2u);
    EXPECT_EQ(avertismente[1].text, "Could not write " + in_acasa("gol.svg") +
                                        ":\nnothing to export (hidden layers are not exported)");
    EXPECT_FALSE(QFile::exists(in_acasa("gol.svg")));
    EXPECT_EQ(dosar(), "/nicaieri/anume");
}

// The dialog's size line says why nothing would come out in the words the
// writer then refuses with: no shapes, shapes beyond the size limit alone,
// shapes of no size.
TEST_F(TestExport, NothingToExportIsToldAsTheWriterTellsIt) {
    struct Caz {
        const char* nume;
        std::vector<model::FormaPtr> forme;
        const char* spus;
    };
    const Caz cazuri[] = {
        {"empty", {}, "nothing to export: the drawing has no shapes"},
        {"beyond the limit",
         {dreptunghi("D1", 0, 0, 10, 10),
          std::make_shared<model::Forma>("C1", model::CERC, "CONTUR",
                                         model::Campuri{{"cx", "0"}, {"cy", "0"}, {"r", "1e300"}})},
         "nothing to export: D1, C1 in error ("},
        {"no size", {dreptunghi("Z1", 5, 5, 0, 0)}, "nothing to export: the shapes draw nothing"},
    };
    fa();
    raspuns = QMessageBox::Yes; // go on past the shapes in error
    for (const Caz& c : cazuri) {
        SCOPED_TRACE(c.nume);
        ed().nou();
        for (const model::FormaPtr& s : c.forme)
            ed().adauga_forma(s);
        if (c.forme.size() == 2) ed().doc->forma("D1")->campuri.seteaza("w", "1e100");
        ed().selecteaza({});
        ed().recalculeaza();
        vazute.clear();
        avertismente.clear();
        de_salvat = in_acasa("gol.svg");
        alegeri_dialog = {{"fel", "svg"}};
        tasta(Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier);
        ASSERT_EQ(vazute.size(), 1u);
        ASSERT_EQ(avertismente.size(), 1u);
        const QString prefix = "Could not write " + in_acasa("gol.svg") + ":\n";
        ASSERT_TRUE(avertismente[0].text.startsWith(prefix)) << avertismente[0].text.toStdString();
        EXPECT_EQ(vazute[0].marime, avertismente[0].text.mid(prefix.size()));
        EXPECT_TRUE(vazute[0].marime.startsWith(c.spus)) << vazute[0].marime.toStdString();
        EXPECT_FALSE(QFile::exists(in_acasa("gol.svg")));
    }
}

TEST_F(TestExport, FormulaErrorsAskAndCancelWritesNothing) {
    fa();
    cinci();
    for (int i = 0; i < 12; ++i) {
        auto r = dreptunghi(QString("R%1").arg(i), 0, 200, 10, 10);
        r->campuri.seteaza("w", "nimic + 1");
        ed().adauga_forma(r);
    }
    ed().recalculeaza();
    raspuns = QMessageBox::No;
    de_salvat = in_acasa("plan.dxf");
    tasta(Qt::Key_E, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_EQ(intrebari.size(), 1u);
    EXPECT_EQ(intrebari[0].text,
              "Some shapes have formula errors (R0, R1, R2, R3, R4, R5, R6, R7, R8, R9).\nThey "
              "come out with value 0 where the formula does not work. Export anyway?");
    EXPECT_FALSE(QFile::exists(in_acasa("plan.dxf")));
    // Other types ask after the options dialog.
    de_salvat = in_acasa("plan.svg");
    tasta(Qt::Key_E, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(vazute.size(), 1u);
    EXPECT_EQ(intrebari.size(), 2u);
    EXPECT_FALSE(QFile::exists(in_acasa("plan.svg")));
    // By layer asks as well.
    de_dosar = acasa.path();
    act("exporta_layere")->trigger();
    EXPECT_EQ(intrebari.size(), 3u);
    EXPECT_TRUE(informatii.empty());
    // Cancel in the options dialog: no question, no file, no setting.
    anuleaza = true;
    alegeri_dialog = {{"fel", "png"}};
    tasta(Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(vazute.size(), 2u);
    EXPECT_EQ(intrebari.size(), 3u);
    EXPECT_EQ(f->setari.value("export_format").toString(), "svg");
    // Cancel in the save window: nothing at all.
    anuleaza = false;
    de_salvat.clear();
    tasta(Qt::Key_E, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(intrebari.size(), 3u);
    EXPECT_TRUE(avertismente.empty());
}

TEST_F(TestExport, ExportDxfByLayer) {
    fa();
    cinci();
    ed().doc->asigura_layer("Gol");
    ed().recalculeaza();
    de_dosar.clear();
    act("exporta_layere")->trigger();
    ASSERT_EQ(dosare.size(), 1u);
    EXPECT_EQ(dosare[0], std::pair(QString("Folder for the DXFs"), acasa.path()));
    EXPECT_TRUE(informatii.empty());

    QDir().mkpath(in_acasa("dxf"));
    de_dosar = in_acasa("dxf");
    ed().cale = in_acasa("piesa.quilv");
    act("exporta_layere")->trigger();
    ASSERT_EQ(informatii.size(), 1u);
    EXPECT_EQ(informatii[0].text,
              "Written:\n" + QDir::toNativeSeparators(in_acasa("dxf/piesa_CONTUR.dxf")) + "\n" +
                  QDir::toNativeSeparators(in_acasa("dxf/piesa_Gaur_i.dxf")));
    EXPECT_EQ(judecatori::dxf(in_acasa("dxf/piesa_Gaur_i.dxf")), QString());
    // The chosen folder is not remembered.
    EXPECT_EQ(dosar(), QString());

    // A folder that cannot be written is told, not sent to the crash report.
    de_dosar = in_acasa("nu/exista");
    act("exporta_layere")->trigger();
    ASSERT_EQ(avertismente.size(), 1u);
    EXPECT_TRUE(
        avertismente[0].text.startsWith("Could not write " + in_acasa("nu/exista") + ":\n"));
    EXPECT_TRUE(critice.empty());
}

TEST_F(TestExport, AnExportedSvgOpensWithItsFormulas) {
    fa();
    cinci();
    ed().doc->variabile = {{"L", "400"}};
    ed().doc->forma("Placa")->campuri.seteaza("w", "L");
    ed().recalculeaza();
    const model::Json inainte = ed().doc->to_dict().ca_json();
    de_salvat = in_acasa("param.eps");
    alegeri_dialog = {{"fel", "eps"}};
    tasta(Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_TRUE(QFile::exists(in_acasa("param.eps")));
    ev::instaleaza();
    ed().modificat = false;
    de_deschis = in_acasa("param.eps");
    tasta(Qt::Key_O, Qt::ControlModifier);
    EXPECT_TRUE(critice.empty());
    EXPECT_TRUE(model::egal(ed().doc->to_dict().ca_json(), inainte));
}

TEST_F(TestExport, TheStartScreenShowsThePaintedThumbnail) {
    fa();
    cinci();
    de_salvat = in_acasa("piesa.quilv");
    ASSERT_TRUE(f->salveaza());
    f->arata_start();
    QListWidget* zona = f->start->zona;
    ASSERT_EQ(zona->count(), 1);
    // The placeholder first, then, a few turns of the event loop later, the
    // drawing in the layer's blue.
    const auto albastre = [&] {
        const QImage img = zona->item(0)->icon().pixmap(recente::MINIATURA).toImage();
        int n = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) {
                const QColor c = img.pixelColor(x, y);
                n += c.blue() > c.red() + 60;
            }
        return n;
    };
    for (int i = 0; i < 50 && albastre() < 100; ++i)
        QTest::qWait(20);
    EXPECT_GE(albastre(), 100);
    f->start->grab().save(judecatori::captura("start_miniatura.png"));
}

// Arc angles so large that a whole turn no longer changes them: the drawing
// opens (its recent-list thumbnail painted), shows on the canvas and exports
// as SVG and as DXF in both curve modes, each in bounded time.
TEST_F(TestExport, HugeArcAnglesOpenPaintAndExport) {
    const QString b = in_acasa("mari.quilv");
    {
        editor::Editor e;
        const char* unghiuri[][2] = {{"1e19", "0"}, {"1e300", "5"}, {"1e19", "1e19"}};
        for (int i = 0; i < 3; ++i)
            e.adauga_forma(
                std::make_shared<model::Forma>(QString("A%1").arg(i), model::ARC, "CONTUR",
                                               model::Campuri{{"cx", QString::number(100 * i)},
                                                              {"cy", "0"},
                                                              {"rx", "40"},
                                                              {"ry", i == 0 ? "40" : "20"},
                                                              {"a1", unghiuri[i][0]},
                                                              {"a2", unghiuri[i][1]}}));
        e.adauga_forma(dreptunghi("R", 0, 60, 300, 20));
        e.salveaza(b);
    }
    fa();
    f->deschide(b);
    EXPECT_TRUE(critice.empty());
    EXPECT_EQ(ed().doc->forme.size(), 4);
    const QString m = recente::_cale_miniatura(b);
    for (int i = 0; i < 100 && !QFile::exists(m); ++i)
        QTest::qWait(20);
    EXPECT_TRUE(QFile::exists(m));
    EXPECT_FALSE(f->plansa->grab().isNull());

    de_salvat = in_acasa("mari.svg");
    alegeri_dialog = {{"fel", "svg"}};
    tasta(Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(stare().startsWith("SVG written: ")) << stare().toStdString();
    EXPECT_TRUE(QFile::exists(in_acasa("mari.svg")));
    for (const QString& mod : {dxf_io::ARCE, dxf_io::SPLINE}) {
        dxf_io::CURBE.mod = mod;
        de_salvat = in_acasa("mari.dxf");
        filtru_ales = "DXF (*.dxf)";
        tasta(Qt::Key_E, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_EQ(stare(), "DXF written: " + in_acasa("mari.dxf") + " (4 entities)");
        EXPECT_EQ(judecatori::dxf(in_acasa("mari.dxf")), QString());
    }
    dxf_io::CURBE = dxf_io::Curbe{};
    EXPECT_TRUE(avertismente.empty());
}

// A drawing file whose values go beyond the limit, opened and exported as a
// user would: the shapes beyond it stay out of every file, written or not,
// and an export of nothing else says why in the window's box.
TEST_F(TestExport, ValuesBeyondTheLimitStayOutOfTheExports) {
    const QString b = in_acasa("limite.quilv");
    {
        QFile fis(b);
        ASSERT_TRUE(fis.open(QIODevice::WriteOnly));
        fis.write(R"({"forme": [
            {"nume": "D1", "tip": "dreptunghi", "campuri": {"x": 0, "y": 0, "w": 1e100, "h": 10}},
            {"nume": "C1", "tip": "cerc", "campuri": {"cx": 5, "cy": 5, "r": 1e300}},
            {"nume": "G", "tip": "dreptunghi", "campuri": {"x": 0, "y": 0, "w": 30, "h": 20}}]})");
    }
    fa();
    f->deschide(b);
    ASSERT_EQ(ed().doc->forme.size(), 3);
    raspuns = QMessageBox::Yes;
    de_salvat = in_acasa("limite.svg");
    alegeri_dialog = {{"fel", "svg"}};
    tasta(Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(stare(), "SVG written: " + in_acasa("limite.svg") + " (30.1 x 20.1 mm, vector)");
    EXPECT_TRUE(
        judecatori::aceeasi_cerneala(al_nostru(), judecatori::din_svg(in_acasa("limite.svg"))));
    de_salvat = in_acasa("limite.dxf");
    filtru_ales = "DXF (*.dxf)";
    tasta(Qt::Key_E, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(stare(), "DXF written: " + in_acasa("limite.dxf") + " (1 entity)");
    EXPECT_EQ(judecatori::dxf(in_acasa("limite.dxf")), QString());
    EXPECT_TRUE(avertismente.empty());

    ed().sterge({"G"});
    de_salvat = in_acasa("nimic.pdf");
    alegeri_dialog = {{"fel", "pdf"}};
    tasta(Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_EQ(avertismente.size(), 1u);
    EXPECT_EQ(avertismente[0].text,
              "Could not write " + in_acasa("nimic.pdf") +
                  ":\nnothing to export: D1, C1 in error (w = 1e+100: sizes and coordinates stay "
                  "within 1000000000 mm)");
    EXPECT_FALSE(QFile::exists(in_acasa("nimic.pdf")));
    f->grab().save(judecatori::captura("export_limite_fereastra.png"));
}
