// The relief preview opened from the operation dialog's button: the block it
// shows, its window, and a relief the shapes cannot give.

#include "ajutor_dialog.h"

#include "cam/simulare.h"

#include <QApplication>
#include <QDialog>
#include <QRegularExpression>
#include <cmath>

using namespace ajutor_cam;

namespace {

// Replaces the page's view with one that records what it is given, so that the block and the
// requests for a view can be checked while the window around them is the page's own.
class Relief3D : public MediuDialog {
protected:
    // Shared ownership keeps each block readable here even after its window is gone.
    std::vector<std::shared_ptr<simulare::Material>> blocuri;
    QStringList vederi; // each view asked for, with whether its window was shown

    void SetUp() override {
        MediuDialog::SetUp();
        // R is closed and gives a relief. L is an open line at y = 80, clear of R, and gives none.
        ed->adauga_forma(dreptunghi("R", 0, 0, 60, 40));
        model::DateForma l;
        l.nume = QStringLiteral("L");
        l.tip = model::LINIE;
        for (const auto& [k, v] : {std::pair{"x1", "0"}, {"y1", "80"}, {"x2", "50"}, {"y2", "80"}})
            l.campuri.seteaza(QString::fromUtf8(k), QString::fromUtf8(v));
        ed->adauga_forma(std::make_shared<model::Forma>(std::move(l)));
        // The sheet is 18 thick, which is the measure for the expected block thicknesses further
        // down.
        pune_cam({{"material", {{"grosime", 18}, {"profil", "Masina"}}}, {"operatii", Json::array()}});
    }
    void TearDown() override {
        // Windows left open are deleted here so that they do not reach the next test. The
        // operation dialog is skipped because the fixture owns it through `d`, and deleting it
        // here would free it twice. topLevelWidgets() returns a list of its own, so deleting
        // during the loop does not disturb it.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w != d.get() && w->windowTitle().startsWith(QStringLiteral("Relief · ")))
                delete w;
        MediuDialog::TearDown();
    }

    panou_cam::DocherCAM& pagina_cu_vedere() {
        auto& pg = pagina();
        pg.fabrica_vedere = [this](QWidget* parinte, std::shared_ptr<simulare::Material> b) {
            blocuri.push_back(b);
            // The widget is the page's flat view. Only the function that receives the name of a
            // view is replaced.
            auto v = panou_cam::DocherCAM::vedere_plana(parinte, b);
            return panou_cam::DocherCAM::Vedere{v.widget, [this, parinte](const QString& n) {
                                                    // Visibility is read when the view is asked for, not
                                                    // when the factory runs, so the text tells whether
                                                    // the window was already shown at that moment.
                                                    vederi << n + (parinte->isVisible()
                                                                       ? QStringLiteral(" shown")
                                                                       : QStringLiteral(" hidden"));
                                                }};
        };
        return pg;
    }

    // The dialog of a relief on `forme`, its "See the relief in 3D" clicked.
    void vezi(panou_cam::DocherCAM& pg, QStringList forme, double adancime) {
        Json f = Json::array();
        for (const QString& n : forme)
            f.push_back(n.toStdString());
        // The last argument joins the dialog to the page: the button's click reaches _relief_3d
        // with the operation as the dialog has it.
        deschide(operatie({{"tip", "relief"},
                           {"adancime", adancime},
                           {"forme", f},
                           {"scula", biblioteca_test()[4]}}),
                 forme, {}, [&pg](const lucrare::Operatie& o) { pg._relief_3d(o); });
        QTest::mouseClick(d->b_relief_3d, Qt::LeftButton);
        // Checked after every click made through this helper, so a busy cursor has to be taken off
        // on the refused path as well.
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
};

TEST_F(Relief3D, OpenLinesGiveNoReliefAndNoWindow) {
    auto& pg = pagina_cu_vedere();
    vezi(pg, {"L"}, 6);
    ASSERT_EQ(mesaje.size(), 1u);
    EXPECT_EQ(mesaje[0].fel, "informatie");
    EXPECT_EQ(mesaje[0].titlu, "Relief");
    EXPECT_EQ(mesaje[0].text, "A relief is made from pictures (height maps) and closed shapes: "
                              "none of the chosen shapes gives one.");
    EXPECT_TRUE(blocuri.empty());
    EXPECT_FALSE(pg._relief_vedere);
}

TEST_F(Relief3D, TheBlockIsThickEnoughForTheReliefAndShowsItsHeights) {
    struct Caz {
        double adancime, grosime;
    };
    // A depth of 20 does not fit in the 18 mm sheet, so the block becomes 21, one more than the
    // depth. For a depth of 6 the sheet's own 18 is enough.
    for (const Caz& c : {Caz{20, 21}, Caz{6, 18}}) {
        SCOPED_TRACE(c.adancime);
        // Both rounds share the fixture's lists. Without clearing, the second would find the first
        // one's block and view.
        blocuri.clear();
        vederi.clear();
        auto& pg = pagina_cu_vedere();
        vezi(pg, {"R"}, c.adancime);
        ASSERT_EQ(blocuri.size(), 1u);
        const simulare::Material& b = *blocuri[0];
        EXPECT_DOUBLE_EQ(b.grosime, c.grosime);
        // The rectangle's footprint is inside the block, and the heights are in.
        EXPECT_LE(b.x0, 0.0);
        EXPECT_LE(b.y0, 0.0);
        // The right edge is the origin plus the number of cells times the step. It may fall short
        // of 60 by up to one cell.
        EXPECT_GE(b.x0 + b.nx * b.pas, 60.0 - b.pas);
        float jos = 0;
        for (float z : b.z.celule()) {
            // Has to come before the minimum: a comparison with NaN is false, so std::min would
            // pass over such a cell unnoticed.
            ASSERT_FALSE(std::isnan(z));
            jos = std::min(jos, z);
        }
        EXPECT_LT(jos, 0.0f);
        // Nothing lies deeper than asked. The small margin is for heights kept as float.
        EXPECT_GE(jos, -c.adancime - 1e-3);

        ASSERT_TRUE(pg._relief_vedere);
        QWidget* f = pg._relief_vedere;
        EXPECT_EQ(f->windowTitle(), QStringLiteral("Relief · ") + d->op.titlu());
        EXPECT_EQ(f->size(), QSize(900, 640));
        // Closing the preview does not count towards the application's quitting when its last
        // window closes.
        EXPECT_FALSE(f->testAttribute(Qt::WA_QuitOnClose));
        EXPECT_TRUE(f->testAttribute(Qt::WA_DeleteOnClose));
        // "iso" once the window is on the screen.
        EXPECT_EQ(vederi, QStringList({"iso shown"}));
        // The lowest point, over the cells inside the relief, with two decimals.
        const auto m = QRegularExpression(QStringLiteral("The lowest point: (-?\\d+\\.\\d\\d) mm\\."))
                           .match(f->findChild<QLabel*>()->text());
        ASSERT_TRUE(m.hasMatch());
        // Two decimals round by at most 0.005. The rest of the margin covers the float.
        EXPECT_NEAR(m.captured(1).toDouble(), jos, 0.006);
        EXPECT_LE(m.captured(1).toDouble(), 0.0);
        // A picture to look at, written for the deep case only. No check reads it.
        if (c.adancime == 20) f->grab().save(QStringLiteral("relief_3d.png"));
        // Freed last, since the title check above still needs its operation. The next round then
        // opens a new dialog.
        d.reset();
    }
    // Nothing in the drawing moved.
    EXPECT_TRUE(ed->doc->cam["operatii"].empty());
}

TEST_F(Relief3D, EachClickOpensAWindowAndClosingOneKeepsTheOther) {
    auto& pg = pagina_cu_vedere();
    vezi(pg, {"R"}, 6);
    // QPointer turns null when its window is destroyed, so the checks below can ask about a window
    // that may be gone.
    QPointer<QWidget> prima = pg._relief_vedere;
    // The same dialog is clicked again, without a new call of vezi(), so both windows come from
    // one dialog.
    QTest::mouseClick(d->b_relief_3d, Qt::LeftButton);
    QPointer<QWidget> a_doua = pg._relief_vedere;
    ASSERT_TRUE(prima && a_doua);
    EXPECT_NE(prima, a_doua);
    a_doua->close();
    // Closing only posts the deletion. It is delivered here by hand, because no event loop runs
    // that would do it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(a_doua);
    EXPECT_TRUE(prima);
    EXPECT_TRUE(prima->isVisible());
    // The preview sits above the modal dialog that opened it.
    ASSERT_TRUE(prima->windowHandle());
}

} // namespace
