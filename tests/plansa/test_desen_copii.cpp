// The painter on a shape of a hundred thousand copies: the outlines that
// fall on the same pixels are stroked once, those apart every one.

#include "comun/inregistrare.h"
#include "desen.h"

#include <QPainter>

using namespace ajutor;

namespace {

class Copii : public DesenTest {
public:
    // The outlines stroked for the whole view at zoom `z`, the drawing's
    // origin at widget point (100, 500).
    size_t trase(double z) {
        p->z = z;
        p->tx = 100;
        p->ty = 500;
        Inregistrare dev(p->size());
        QPainter q(&dev);
        q.setTransform(p->transformare());
        p->_forme_desen(q, {});
        q.end();
        size_t n = 0;
        for (const Apel& a : dev.apeluri())
            if (a.fel == Apel::poligon && a.pen.style() != Qt::NoPen) ++n;
        return n;
    }
};

} // namespace

TEST_F(Copii, OutlinesOnTheSamePixelsAreStrokedOnce) {
    // 100 x 1000 copies 0.01 mm apart across, 1 mm apart up.
    auto d = dreptunghi("D1", 0, 0, 100, 0.5);
    d->campuri.seteaza("nx", "100");
    d->campuri.seteaza("ny", "1000");
    d->campuri.seteaza("px", "0.01");
    d->campuri.seteaza("py", "1");
    d->umplere = "#00ff00";
    pune({d});
    // 0.6 pixels a millimetre: a row's hundred copies lie within a pixel,
    // and ten rows on each pixel row.
    EXPECT_LE(trase(0.6), 2000u);
    // 2000 pixels a millimetre: 20 pixels between copies, each one stroked.
    EXPECT_EQ(trase(2000), 100000u);
}
