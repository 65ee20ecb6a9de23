// The fit-curves page: remembered choices and the live preview on the
// canvas.

#include "ajutor.h"
#include "limbi/limbi.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>

using namespace ajutor;

namespace {

// Drives the fit-curves page through its own widgets and checks the settings store, the page's
// label, the preview (`previz_potrivire` and the pixels painted from it) and the drawing with its
// undo steps. A test gets a page from `pagina`, then selects, clicks and types. While the preview
// is on, a change of selection, drawing or chosen points must refresh it with no further click.
class Potrivire : public DocherTest {
public:
    // Pixels of the preview's colour on the canvas as painted now.
    int magenta() {
        pl->show();
        const QImage img = pl->grab().toImage();
        int n = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) {
                const QColor c = img.pixelColor(x, y);
                // The distances to (0xd0, 0, 0x6f) must add up to less than 40, so slightly
                // blended pixels still count: (200, 10, 120) gives 8 + 10 + 9 = 27 and counts,
                // white gives 47 + 255 + 144 = 446 and does not.
                n += std::abs(c.red() - 0xd0) + c.green() + std::abs(c.blue() - 0x6f) < 40 ? 1 : 0;
            }
        return n;
    }
};

TEST_F(Potrivire, PrimaPornireSiSetariStocate) {
    {
        auto& p = pagina<andocari::DocherPotrivire>();
        EXPECT_EQ(p.mod->checkedId(), 0);
        EXPECT_DOUBLE_EQ(p.tol->value(), 0.2);
        EXPECT_TRUE(p.colturi->isChecked());
        EXPECT_DOUBLE_EQ(p.unghi->value(), 60);
        EXPECT_TRUE(p.unghi->isVisible());
        EXPECT_TRUE(p.inlocuieste->isChecked());
        EXPECT_TRUE(p.rezultat->text().isEmpty());
        EXPECT_FALSE(p.previz->isChecked());
        EXPECT_TRUE(setari_program().allKeys().isEmpty()); // building stores nothing

        clic(p.colturi);
        EXPECT_FALSE(p.unghi->isVisible());
        EXPECT_FALSE(p._param().unghi.has_value());
        EXPECT_EQ(setari_program().value("potrivire/colturi").toString(), "false");
        // The angle stays stored while corners are off, although `_param` leaves it out. A missing
        // key would read as 0 here.
        EXPECT_DOUBLE_EQ(setari_program().value("potrivire/unghi").toDouble(), 60);
        clic(p.mod->button(1));
        EXPECT_EQ(setari_program().value("potrivire/mod").toString(), "bezier");
        scrie(p.tol, "0.5");
    }
    // A new page reads them back; out-of-range and bad values are bounded
    // or fall back.
    {
        auto& p = pagina<andocari::DocherPotrivire>();
        EXPECT_EQ(p.mod->checkedId(), 1);
        EXPECT_DOUBLE_EQ(p.tol->value(), 0.5);
        EXPECT_FALSE(p.colturi->isChecked());
        EXPECT_FALSE(p.unghi->isVisible());
    }
    setari_program().setValue("potrivire/toleranta", "500");
    setari_program().setValue("potrivire/unghi", "60.4");
    setari_program().setValue("potrivire/mod", "altceva");
    setari_program().setValue("potrivire/inlocuieste", true);
    {
        auto& p = pagina<andocari::DocherPotrivire>();
        EXPECT_DOUBLE_EQ(p.tol->value(), 100);
        EXPECT_DOUBLE_EQ(p.unghi->value(), 60);
        // An unknown mode checks no button, for which QButtonGroup answers -1; `_param` must still
        // name a mode.
        EXPECT_EQ(p.mod->checkedId(), -1);
        EXPECT_EQ(p._param().mod, "arce");
        EXPECT_TRUE(p.inlocuieste->isChecked());
    }
    setari_program().setValue("potrivire/toleranta", "nu");
    auto& p = pagina<andocari::DocherPotrivire>();
    // Text that is no number gives the default 0.2, not the 0 of a failed conversion.
    EXPECT_DOUBLE_EQ(p.tol->value(), 0.2);
}

TEST_F(Potrivire, PrevizualizareaUrmeazaSelectiaSiSeStingeLaAscundere) {
    pune({cerc("C", "0", "0", "40")});
    auto& p = pagina<andocari::DocherPotrivire>();
    // The circle in the middle of the canvas.
    pl->z = 2;
    pl->tx = 300;
    pl->ty = 200;
    pl->show();
    clic(p.previz);
    // With nothing selected the preview only writes a hint in the label and sends no message.
    // Apply in the same state does send one, as the next test checks.
    EXPECT_EQ(p.rezultat->text(), "Select the shapes to fit.");
    EXPECT_TRUE(pl->previz_potrivire.empty());
    EXPECT_TRUE(mesaje.isEmpty());

    ed.selecteaza({"C"});
    ASSERT_FALSE(pl->previz_potrivire.empty());
    EXPECT_TRUE(QRegularExpression("^Of \\d+ points, \\d+ remain\\.$").match(p.rezultat->text()).hasMatch())
        << p.rezultat->text().toStdString();
    EXPECT_GT(magenta(), 50);
    pl->grab().save(captura("docher_potrivire_plansa.png"));

    // The drawing changes under it: undo redoes it from the restored drawing.
    const QByteArray inainte = text();
    clic(buton(p, "Apply"));
    EXPECT_FALSE(p.previz->isChecked());
    EXPECT_TRUE(pl->previz_potrivire.empty());
    EXPECT_TRUE(p.rezultat->text().isEmpty());
    EXPECT_EQ(pasi(), 1);
    EXPECT_EQ(f("C").tip, "polilinie");
    // Apply has unchecked the preview, so this click turns it on again, now over the polyline;
    // without it the undo would have no preview to refresh.
    clic(p.previz);
    ed.anuleaza();
    EXPECT_EQ(text(), inainte);
    EXPECT_FALSE(pl->previz_potrivire.empty());

    p.hide();
    EXPECT_FALSE(p.previz->isChecked());
    EXPECT_TRUE(pl->previz_potrivire.empty());
    // Exactly 0 also shows that nothing else on the canvas comes near this colour, which gives the
    // earlier count above 50 its meaning.
    EXPECT_EQ(magenta(), 0);
}

TEST_F(Potrivire, FaraInlocuireFormaNouaDeasupra) {
    pune({cerc("C", "0", "0", "40")});
    auto& p = pagina<andocari::DocherPotrivire>();
    ed.selecteaza({"C"});
    // Replacing is checked on a first start, so this click turns it off.
    clic(p.inlocuieste);
    clic(buton(p, "Apply"));
    ASSERT_EQ(ed.doc->forme.size(), 2);
    EXPECT_EQ(ed.doc->forme[0]->nume, "C");
    EXPECT_EQ(ed.selectie, QStringList{ed.doc->forme[1]->nume});

    ed.selecteaza({});
    uita();
    clic(buton(p, "Apply"));
    EXPECT_EQ(mesaje, QStringList{"Select the shapes to fit (polylines, rectangles, circles...)."});
}

} // namespace

namespace {

TEST_F(Potrivire, PuncteleAleseRefacPrevizualizarea) {
    pune({polilinie("P",
                    {{"0", "0", "0"}, {"5+5", "0", "0"}, {"20", "0", "0"}, {"20", "20", "0"},
                     {"0", "20", "0"}},
                    true)});
    auto& p = pagina<andocari::DocherPotrivire>();
    ed.selecteaza({"P"});
    clic(p.previz);
    EXPECT_FALSE(pl->previz_potrivire.empty());

    // Two points chosen in point mode: only their stretch would be refitted,
    // which formulas forbid, said at each refresh.
    pl->seteaza_unealta("noduri");
    uita();
    pl->seteaza_noduri_alese({0, 2});
    // A refused refresh must empty the preview, or the curve of the whole shape would stay as if
    // it still applied.
    EXPECT_TRUE(pl->previz_potrivire.empty());
    EXPECT_EQ(p.rezultat->text(), "Select the shapes to fit.");
    EXPECT_EQ(mesaje, QStringList{"The points have formulas: change them from the table in Properties."});

    pl->seteaza_noduri_alese({});
    EXPECT_FALSE(pl->previz_potrivire.empty());
}

} // namespace
