// Every editing page, painted with the application style, left in the
// build folder for a look.

#include "ajutor.h"

#include <QPixmap>

using namespace ajutor;

namespace {

class Capturi : public DocherTest {};

TEST_F(Capturi, FiecarePagina) {
    pune({dreptunghi("D1", "0", "0", "20", "10")});
    ed.selecteaza({"D1"});
    for (const andocari::Docher& d : andocari::_fa_dochere(false, {})) {
        if (d.cheie == u"cam" || d.cheie == u"parametric_d") continue;
        QWidget* w = d.clasa(ed, *pl);
        arata(std::unique_ptr<QWidget>(w), {340, 560});
        if (d.cheie == u"envelope") pl->porneste_anvelopa();
        const QPixmap img = w->grab();
        EXPECT_FALSE(img.isNull());
        EXPECT_TRUE(img.save(captura("docher_" + d.cheie + ".png"))) << d.cheie.toStdString();
    }
}

} // namespace
