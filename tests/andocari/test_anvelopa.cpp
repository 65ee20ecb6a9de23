// The envelope page drives the canvas's envelope edit.

#include "ajutor.h"

#include <QButtonGroup>
#include <QPushButton>
#include <QSignalSpy>

using namespace ajutor;

namespace {

class Anvelopa : public DocherTest {};

TEST_F(Anvelopa, PornireRefuzuriModSiInchidere) {
    pune({dreptunghi("D1", "0", "0", "20", "10"), linie("L", 0, 50, 30, 50)});
    auto& p = pagina<andocari::DocherEnvelope>();
    QSignalSpy semnal(pl.get(), &plansa::Plansa::anvelopa_schimbata);
    EXPECT_EQ(p.mod->checkedId(), 1);
    EXPECT_EQ(p._mod(), "arc");
    EXPECT_TRUE(p.nou->isEnabled());
    EXPECT_FALSE(p.bun->isEnabled());
    EXPECT_FALSE(p.renunta->isEnabled());

    const struct {
        QStringList sel;
        QString mesaj;
    } refuzuri[] = {
        {{}, "Select the shapes to distort."},
        {{"L"}, "Distort needs shapes with width and height."},
    };
    for (const auto& r : refuzuri) {
        ed.selecteaza(r.sel);
        uita();
        clic(p.nou);
        EXPECT_EQ(mesaje, QStringList{r.mesaj});
        EXPECT_FALSE(pl->anvelopa.has_value());
    }
    EXPECT_EQ(semnal.count(), 0);

    // A mode chosen before the start is the edit's mode.
    clic(p.mod->button(3));
    ed.selecteaza({"D1"});
    clic(p.nou);
    ASSERT_TRUE(pl->anvelopa.has_value());
    EXPECT_EQ(pl->anvelopa->mod, "liber");
    EXPECT_TRUE(p.bun->isEnabled());
    EXPECT_TRUE(p.renunta->isEnabled());
    clic(p.mod->button(2));
    EXPECT_EQ(pl->anvelopa->mod, "dublu");
    EXPECT_EQ(semnal.count(), 1);

    // Starting again starts over; Cancel closes with the drawing as it was.
    const QByteArray inainte = text();
    clic(p.nou);
    EXPECT_TRUE(p.bun->isEnabled());
    clic(p.renunta);
    EXPECT_FALSE(pl->anvelopa.has_value());
    EXPECT_FALSE(p.bun->isEnabled());
    EXPECT_FALSE(p.renunta->isEnabled());
    EXPECT_EQ(text(), inainte);
    EXPECT_EQ(pasi(), 0);

    // Esc on the canvas closes it too, and the page follows.
    clic(p.nou);
    pl->setFocus();
    QTest::keyClick(pl.get(), Qt::Key_Escape);
    EXPECT_FALSE(p.bun->isEnabled());
}

} // namespace
