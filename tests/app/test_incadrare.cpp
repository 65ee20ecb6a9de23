// Zoom All in the window: the key F frames the drawing from whatever view
// and drawing box came before.

#include "ajutor.h"
#include "comun/judecatori.h"

#include <cmath>

using namespace ajutor;

// Frames one 100 by 50 rectangle, stretches the drawing to extreme sizes and undoes that; framing
// again must give the zoom and offsets stored at the start.
class TestIncadrare : public TestFereastra {};

TEST_F(TestIncadrare, ZoomAllRevineDupaOCutieAbsurda) {
    fa();
    focus_plansa();
    ed().adauga_forma(dreptunghi("A", 0, 0, 100, 50));
    tasta(Qt::Key_F);
    const double z = f->plansa->z, tx = f->plansa->tx, ty = f->plansa->ty;
    f->grab().save(captura("incadrare_inainte.png"));
    for (const double mare : {1e20, 1e300, 1e308}) {
        SCOPED_TRACE(mare);
        {
            // Groups the ten shapes into one undo step, closed by the brace, so a single Ctrl+Z
            // leaves just A. With 1e308, i * mare overflows to infinity from i = 2.
            auto pas = ed().un_pas();
            for (int i = 0; i < 10; ++i)
                ed().adauga_forma(
                    dreptunghi(QString("H%1").arg(i), i * mare, 0, mare, mare / 1e10));
        }
        tasta(Qt::Key_F);
        f->grab();
        tasta(Qt::Key_Z, Qt::ControlModifier);
        ASSERT_EQ(ed().doc->forme.size(), 1);
        tasta(Qt::Key_F);
        EXPECT_DOUBLE_EQ(f->plansa->z, z);
        EXPECT_DOUBLE_EQ(f->plansa->tx, tx);
        EXPECT_DOUBLE_EQ(f->plansa->ty, ty);
    }
    f->grab().save(captura("incadrare_dupa.png"));
}
