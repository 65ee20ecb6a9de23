// Whatever sets the title's modified mark makes every command that drops the
// drawing ask first, also when the drawing holds no shape and no variable:
// a placed picture, a layer or a CAM job is work the user would lose.

#include "ajutor.h"
#include "comenzi/bara_panouri.h"
#include "comenzi/dialoguri.h"
#include "panou_cam/panou_cam.h"
#include "start/exemple.h"
#include "start/recente.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QImage>
#include <QPushButton>

using namespace ajutor;

namespace {

class TestNimicPierdut : public TestFereastra {
protected:
    QString poza() {
        QImage img(400, 200, QImage::Format_RGB32);
        img.fill(QColor(200, 180, 120));
        img.setDotsPerMeterX(10000);
        img.setDotsPerMeterY(10000);
        const QString c = acasa.filePath("poza.png");
        EXPECT_TRUE(img.save(c));
        return c;
    }
    void pune_poza() {
        de_deschis = poza();
        f->pune_imagine();
        QCoreApplication::processEvents();
        ASSERT_EQ(ed().doc->imagini.size(), 1);
        de_deschis.clear();
    }
    // What came before the edit, saved: the mark is off again.
    void salvat() {
        de_salvat = acasa.filePath("inainte.quilv");
        ASSERT_TRUE(f->salveaza());
        ASSERT_FALSE(ed().modificat);
    }
    // The picture's settings dialog, played by `joc`.
    // The Image Settings dialog played, then its OK clicked if it is open:
    // the changes seen live are kept by OK alone.
    void in_setari(std::function<void(QDialog&)> joc) {
        in_dialog = [joc = std::move(joc)](QDialog& d) {
            joc(d);
            if (!d.isVisible()) return;
            if (auto* bb = d.findChild<QDialogButtonBox*>())
                QTest::mouseClick(bb->button(QDialogButtonBox::Ok), Qt::LeftButton);
        };
        f->setari_imagine();
        in_dialog = nullptr;
    }
    QDoubleSpinBox* camp(QDialog& d, int i) { return d.findChildren<QDoubleSpinBox*>().value(i); }
    void tasteaza(QDoubleSpinBox* c, const QString& t) {
        ASSERT_NE(c, nullptr);
        c->setFocus();
        c->selectAll();
        QTest::keyClicks(c, t);
    }
    panou_cam::DocherCAM* cam() {
        f->panouri->arata(QStringLiteral("cam"));
        return qobject_cast<panou_cam::DocherCAM*>(f->panouri->pagini.valoare("cam"));
    }

    void editeaza(const std::string& cum) {
        if (cum == "picture placed") pune_poza();
        if (cum.rfind("picture ", 0) == 0 && cum != "picture placed") {
            pune_poza();
            salvat();
        }
        if (cum == "picture moved") in_setari([&](QDialog& d) { tasteaza(camp(d, 1), "75"); });
        if (cum == "picture scaled") in_setari([&](QDialog& d) { tasteaza(camp(d, 0), "120"); });
        if (cum == "picture removed")
            in_setari([&](QDialog& d) {
                for (QPushButton* b : d.findChildren<QPushButton*>())
                    if (b->text() == "Remove Image") QTest::mouseClick(b, Qt::LeftButton);
            });
        if (cum == "picture calibrated") {
            f->plansa->porneste_calibrarea();
            int cerute = 0;
            f->plansa->cere_numar = [&](QWidget*, const QString&, const QString&, double, double,
                                        double, int) {
                ++cerute;
                return std::optional<double>(100.0);
            };
            const auto la = [&](double x, double y) { return f->plansa->la_ecran(x, y).toPoint(); };
            const double x = ed().doc->imagini[0].membri.at("x").get<double>();
            const double y = ed().doc->imagini[0].membri.at("y").get<double>();
            QTest::mouseClick(f->plansa, Qt::LeftButton, {}, la(x + 5, y + 5));
            QTest::mouseClick(f->plansa, Qt::LeftButton, {}, la(x + 25, y + 5));
            QCoreApplication::processEvents();
            ASSERT_EQ(cerute, 1);
        }
        if (cum == "variable removed") {
            ed().adauga_variabila();
            salvat();
            ed().sterge_variabila(0);
        }
        if (cum == "layer added") ed().adauga_layer();
        if (cum == "layer hidden") ed().seteaza_layer_vizibil(ed().doc->layere[0].nume, false);
        if (cum == "CAM material") {
            QDoubleSpinBox* g = cam()->grosime;
            g->setFocus(Qt::MouseFocusReason);
            g->selectAll();
            QTest::keyClicks(g, "12.5");
            QTest::keyClick(g, Qt::Key_Return);
        }
        if (cum == "CAM operation") {
            // The page's dialogs go through the shared table.
            comenzi::Dialoguri& comune = comenzi::dialoguri();
            const auto inainte = comune.ruleaza;
            comune.ruleaza = f->dialoguri.ruleaza;
            in_dialog = [](QDialog& d) { d.accept(); };
            cam()->_noua(QStringLiteral("profil"));
            in_dialog = nullptr;
            comune.ruleaza = inainte;
            ASSERT_EQ(ed().doc->cam["operatii"].size(), 1U);
        }
        QCoreApplication::processEvents();
    }
};

} // namespace

TEST_F(TestNimicPierdut, OriceSemnDeModificareIntreabaInainteDeAPierdeDesenul) {
    // Something to open, so that Open, a recent file and an example would
    // really replace the drawing without the question.
    const QString alt = acasa.filePath("alt.quilv");
    {
        editor::Editor e;
        e.adauga_forma(dreptunghi("A", 0, 0, 10, 10));
        e.salveaza(alt);
    }
    const auto exemple_ = exemple::lista();
    ASSERT_FALSE(exemple_.empty());
    const QString exemplu = exemple_.front().id;
    ASSERT_FALSE(exemplu.isEmpty());

    for (const char* cum : {"picture placed", "picture moved", "picture scaled",
                            "picture calibrated", "picture removed", "variable removed",
                            "layer added", "layer hidden", "CAM material", "CAM operation"}) {
        SCOPED_TRACE(cum);
        // One kind's failure leaves the others tried.
        [&] {
            fa();
            ASSERT_FALSE(ed().modificat);
            ASSERT_NO_FATAL_FAILURE(editeaza(cum));
            ASSERT_TRUE(f->windowTitle().endsWith(" *")) << f->windowTitle().toStdString();
            ASSERT_TRUE(ed().doc->forme.isEmpty());
            const QByteArray desen = model::text_fisier(*ed().doc);

            // Each way out asks, and Cancel keeps the drawing as it is.
            intrebari.clear();
            raspuns = QMessageBox::Cancel;
            const std::vector<std::pair<const char*, std::function<void()>>> iesiri = {
                {"New", [&] { act("nou")->trigger(); }},
                {"Open", [&] { act("deschide")->trigger(); }},
                {"recent file", [&] { f->_deschide_recent(alt); }},
                {"example", [&] { f->porneste_exemplu(exemplu); }},
                {"close", [&] { EXPECT_FALSE(f->close()); }},
            };
            for (const auto& [nume, iesire] : iesiri) {
                SCOPED_TRACE(nume);
                const size_t inainte = intrebari.size();
                iesire();
                QCoreApplication::processEvents();
                ASSERT_EQ(intrebari.size(), inainte + 1);
                EXPECT_EQ(intrebari.back().text, "Save the drawing first?");
                EXPECT_EQ(model::text_fisier(*ed().doc), desen);
                EXPECT_TRUE(f->isVisible());
            }
            EXPECT_TRUE(dialoguri_deschidere.empty() ||
                        dialoguri_deschidere.back().titlu != "Open");
            // Discard lets it go.
            raspuns = QMessageBox::Discard;
            EXPECT_TRUE(f->close());
        }();
        f.reset();
        dialoguri_deschidere.clear();
        numere.clear();
    }
}

TEST_F(TestNimicPierdut, FaraSemnNuSeIntreaba) {
    // A fresh window and one saved after a picture was placed leave quietly.
    fa();
    EXPECT_TRUE(f->close());
    fa();
    ASSERT_NO_FATAL_FAILURE(pune_poza());
    ASSERT_NO_FATAL_FAILURE(salvat());
    act("nou")->trigger();
    EXPECT_TRUE(ed().doc->imagini.isEmpty());
    EXPECT_TRUE(f->close());
    EXPECT_TRUE(intrebari.empty());
}
