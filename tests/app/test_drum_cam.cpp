// The road of a CNC user in the real window: a rectangle drawn with the
// rectangle tool, a profile made on it from the CAM page through the real
// operation dialog, the cuts drawn around it, the program saved and read
// back by the simulation's reader and by LinuxCNC's interpreter, and the 3D
// simulation asked for.

#include "ajutor.h"

#include "cam/judecator_gcode.h"
#include "cam/profiluri.h"
#include "cam/scule.h"
#include "cam/simulare.h"
#include "comun/judecatori.h"
#include "comenzi/bara_panouri.h"
#include "panou_cam/panou_cam.h"

#include <QDialogButtonBox>
#include <QFile>
#include <QImage>
#include <QListWidget>
#include <QPushButton>
#include <QStatusBar>

using namespace ajutor;

namespace {

// Fixture that lets the CAM page run with nobody at the screen. SetUp swaps the shared hooks of
// comenzi::dialoguri() for ones that accept each dialog, answer the save question from
// de_salvat_cam and collect messages; TearDown puts the old hooks back, since they outlive the
// test and the new ones capture this fixture.
class DrumCam : public TestFereastra {
protected:
    QTemporaryDir appdata;
    std::unique_ptr<Variabila> var_appdata;
    // Copied while the fixture is constructed, so before SetUp changes any hook.
    comenzi::Dialoguri vechi = comenzi::dialoguri();
    std::vector<Intrebare> rapoarte, probleme;
    // Read when the save hook is called, so a test sets it just before pressing the button.
    QString de_salvat_cam;

    void SetUp() override {
        TestFereastra::SetUp();
        var_appdata = std::make_unique<Variabila>("APPDATA", appdata.path().toUtf8());
        auto& d = comenzi::dialoguri();
        // Shown and clicked directly instead of run with exec(), so nothing blocks. If OK does not
        // close the dialog, result() stays 0 and the caller sees a cancel.
        d.ruleaza = [](QDialog& dlg) {
            dlg.show();
            QTest::mouseClick(dlg.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok),
                              Qt::LeftButton);
            return dlg.result();
        };
        d.salvare = [this](QWidget*, const QString&, const QString&, const QString&) {
            return de_salvat_cam;
        };
        d.informatie = [this](QWidget*, const QString& t, const QString& x) {
            rapoarte.push_back({t, x});
        };
        d.avertisment = [this](QWidget*, const QString& t, const QString& x) {
            probleme.push_back({t, x});
        };
    }
    void TearDown() override {
        // The base goes first, so whatever it closes still meets the test's hooks and APPDATA.
        TestFereastra::TearDown();
        comenzi::dialoguri() = vechi;
        var_appdata.reset();
    }
    // First button whose text matches exactly, or nullptr, which callers dereference unchecked.
    QPushButton* buton(QWidget& in, const QString& text) {
        for (auto* b : in.findChildren<QPushButton*>())
            if (b->text() == text) return b;
        return nullptr;
    }
};

TEST_F(DrumCam, DrawCutSaveAndReadBack) {
    profiluri::Profil m;
    m.nume = QStringLiteral("Router");
    // Diameter 6 gives the 3 mm offset expected of the cuts below, and number 1 is the key under
    // which the simulation check gets this tool.
    m.scule = {{{"id", "f6"}, {"tip", "cilindrica"}, {"numar", 1}, {"nume", "Mill 6"},
                {"diametru", 6}}};
    profiluri::salveaza(m);
    profiluri::alege(m.nume);
    fa();

    // 1. A rectangle drawn with the rectangle tool.
    f->_unelte.valoare(QStringLiteral("dreptunghi"))->trigger();
    trage_mouse(f->plansa, QPointF(420, 260), QPointF(640, 420));
    ASSERT_EQ(ed().doc->forme.size(), 1);
    ASSERT_EQ(ed().doc->forme[0]->tip, model::DREPTUNGHI);
    const QString nume = ed().doc->forme[0]->nume;
    ASSERT_TRUE(ed().calc->cutii.contains(nume));
    // The drag is in canvas pixels, so the box is taken from the calculation instead of being
    // written as fixed numbers.
    const geometrie::Cutie cutie = ed().calc->cutii.value(nume);

    // 2. The CAM page through its action, "Profile", OK in the real dialog.
    act("cam")->trigger();
    QCoreApplication::processEvents();
    auto* p = qobject_cast<panou_cam::DocherCAM*>(f->panouri->pagini.valoare("cam"));
    ASSERT_NE(p, nullptr);
    QTest::mouseClick(buton(*p, lucrare::nume_tip(QStringLiteral("profil"))), Qt::LeftButton);
    ASSERT_EQ(ed().doc->cam.value("operatii", model::Json::array()).size(), 1u);
    // The event loop runs first so that delayed work can start; asteapta then waits for it before
    // the list and the cuts are looked at.
    QTest::qWait(400);
    p->asteapta();
    ASSERT_EQ(p->lista->count(), 1);

    // 3. Orange cuts all round the rectangle, outside it by the tool's radius.
    ASSERT_TRUE(f->plansa->trasee_cam);
    const auto& taieri = f->plansa->trasee_cam->taieri;
    ASSERT_FALSE(taieri.empty());
    // Limits start inverted, so the first point replaces all four.
    double x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9;
    for (const auto& linie : taieri)
        for (const auto& q : linie) {
            x0 = std::min(x0, q.x);
            y0 = std::min(y0, q.y);
            x1 = std::max(x1, q.x);
            y1 = std::max(y1, q.y);
        }
    // The path is the tool's centre, half of 6 outside each side: a box from 0 to 100 would give
    // -3 to 103.
    EXPECT_NEAR(x0, cutie[0] - 3, 0.01);
    EXPECT_NEAR(y0, cutie[1] - 3, 0.01);
    EXPECT_NEAR(x1, cutie[2] + 3, 0.01);
    EXPECT_NEAR(y1, cutie[3] + 3, 0.01);
    const QImage img = f->plansa->grab().toImage();
    int portocalii = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (img.pixelColor(x, y) == QColor(QStringLiteral("#e67e22"))) ++portocalii;
    // The 220 x 160 pixel drag has an outline of about 760 pixels; the lower limit leaves room for
    // blended ones, which do not match the colour exactly.
    EXPECT_GT(portocalii, 200);
    EXPECT_TRUE(img.save(captura("drum_cam_plansa.png")));

    // 4. "Save the program..." writes ASCII that both readers accept.
    de_salvat_cam = acasa.filePath("usa");
    QTest::mouseClick(p->b_salveaza, Qt::LeftButton);
    ASSERT_TRUE(probleme.empty()) << probleme[0].text.toStdString();
    ASSERT_EQ(rapoarte.size(), 1u);
    const auto pp = p->_lucrare().postprocesor();
    ASSERT_TRUE(pp);
    // The chosen path has no extension; the saved file carries the postprocessor's.
    QFile fis(de_salvat_cam + pp->extensie);
    ASSERT_TRUE(fis.open(QIODevice::ReadOnly)) << fis.fileName().toStdString();
    const QByteArray octeti = fis.readAll();
    // Without the cast, a signed char of 0x80 or above would be negative and pass.
    EXPECT_TRUE(std::all_of(octeti.begin(), octeti.end(),
                            [](char c) { return static_cast<unsigned char>(c) < 0x80; }));
    const QString program = QString::fromLatin1(octeti);
    const simulare::Citire c = simulare::citeste(program);
    const auto scula = scule::Scula::din_dict(m.scule[0]);
    std::vector<simulare::Problema> toate = c.probleme;
    for (const auto& x : simulare::verifica(c, {{1, simulare::Forma::din_scula(scula)}}, 18.0))
        toate.push_back(x);
    // Only grave problems fail the test; milder ones are let through.
    for (const auto& x : toate)
        EXPECT_NE(x.gravitate, simulare::Problema::Gravitate::grav) << x.mesaj.toStdString();
    // A program without moves could pass the loop above with nothing to report.
    EXPECT_FALSE(c.miscari.empty());
    judecator::compara(program);

    // 5. The 3D simulation, through the page's button and the window's action.
    if (app::NEDISPONIBILE.contains(QStringLiteral("simulare"))) {
        // Cleared so that an older message cannot satisfy the check.
        f->statusBar()->clearMessage();
        act("simulare")->trigger();
        EXPECT_EQ(stare(), "3D Simulation... is not available yet.");
    } else {
        QTest::mouseClick(p->b_sim, Qt::LeftButton);
        ASSERT_TRUE(p->_sim) << (probleme.empty() ? "" : probleme[0].text.toStdString());
        EXPECT_EQ(p->_sim->windowTitle(), "3D simulation - new drawing");
        p->_sim->close();
        // Deletions posted by close() are carried out now, so the next check meets the window
        // opened by the action, not the old one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        act("simulare")->trigger();
        ASSERT_TRUE(p->_sim);
        EXPECT_EQ(p->_sim->windowTitle(), "3D simulation - new drawing");
        p->_sim->close();
    }
}

} // namespace
