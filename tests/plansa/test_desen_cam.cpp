// The CAM overlay: arrows along the cuts, the spacing by zoom, bands, the
// cache kept with its preview, labels; and the number of a dimension.

#include "comun/inregistrare.h"
#include "desen.h"

#include "geometrie/geos.h"

#include <QPainter>
#include <cmath>

using namespace ajutor;
using trasee::Linie;

namespace {

class Cam : public DesenTest {
public:
    std::vector<Apel> desen() {
        Inregistrare dev(p->size());
        QPainter q(&dev);
        q.setTransform(p->transformare());
        p->_trasee_cam_desen(q);
        q.end();
        return dev.apeluri();
    }
    static int cate(const std::vector<Apel>& a, QColor brush, int varfuri = -1) {
        int n = 0;
        for (const Apel& x : a)
            if (x.fel == Apel::poligon && x.brush.color() == brush &&
                x.brush.style() != Qt::NoBrush && (varfuri < 0 || x.puncte.size() == varfuri))
                ++n;
        return n;
    }
};

const QColor SAGEATA(0xc0, 0x56, 0x0b);

// Positions along the polyline of each arrow, as distances from its start.
std::vector<double> pozitii(const std::vector<plansa::Sageata>& s, const Linie& l) {
    std::vector<double> r;
    for (const auto& a : s) {
        double drum = 0;
        for (size_t i = 0; i + 1 < l.size(); ++i) {
            const double lung = std::hypot(l[i + 1].x - l[i].x, l[i + 1].y - l[i].y);
            const double d = std::hypot(a.x - l[i].x, a.y - l[i].y);
            const double ramas = std::hypot(l[i + 1].x - a.x, l[i + 1].y - a.y);
            if (std::abs(d + ramas - lung) < 1e-9) {
                r.push_back(drum + d);
                break;
            }
            drum += lung;
        }
    }
    return r;
}

// The paths filled opaque, without smoothing, at `scara` px/mm over `zona`.
QImage masca(const std::vector<QPainterPath>& cai, const QRectF& zona, double scara) {
    QImage img(int(zona.width() * scara), int(zona.height() * scara), QImage::Format_Grayscale8);
    img.fill(0);
    QPainter q(&img);
    q.scale(scara, scara);
    q.translate(-zona.topLeft());
    q.setPen(Qt::NoPen);
    q.setBrush(Qt::white);
    for (const QPainterPath& c : cai)
        q.drawPath(c);
    return img;
}

// The true band: GEOS's round buffer of all the lines at once, its arcs fine.
QPainterPath tampon_fin(double d, const std::vector<Linie>& linii) {
    std::vector<geos::Geometrie> parti;
    for (const Linie& l : linii)
        if (l.size() >= 2) parti.push_back(geos::linie(l));
    const geos::Geometrie b = geos::tampon(geos::multilinie(std::move(parti)).get(), d / 2, 64);
    QPainterPath cale;
    cale.setFillRule(Qt::OddEvenFill);
    const auto inel = [&cale](const GEOSGeometry* r) {
        QPolygonF q;
        for (const Punct2& v : geos::puncte(r))
            q << QPointF(v.x, v.y);
        cale.addPolygon(q);
    };
    for (int i = 0; i < geos::numar_membri(b.get()); ++i) {
        const GEOSGeometry* p = geos::membru(b.get(), i);
        inel(geos::exterior(p));
        for (int k = 0; k < geos::numar_gauri(p); ++k)
            inel(geos::gaura(p, k));
    }
    return cale;
}

} // namespace

// What the band covers, pixel for pixel, against the exact buffer of its
// lines: overlapping passes leave no seam, a closed contour keeps its middle
// free, a slot is as wide as the tool, a sharp zigzag has no notch.
TEST(BandaCam, AcoperaCatTamponulLiniilor) {
    struct Caz {
        const char* nume;
        double d;
        std::vector<Linie> linii;
    };
    const Caz cazuri[] = {
        {"doua treceri", 6, {{{0, 0}, {100, 0}}, {{100, 3}, {0, 3}}}},
        {"canal", 6, {{{0, 0}, {50, 20}}}},
        {"contur inchis", 4, {{{0, 0}, {60, 0}, {60, 40}, {0, 40}, {0, 0}}}},
        {"contur in sens orar", 4, {{{0, 0}, {0, 40}, {60, 40}, {60, 0}, {0, 0}}}},
        {"zigzag ascutit", 5, {{{0, 0}, {40, 1}, {0, 2}, {40, 3}, {0, 4}}}},
        {"retragere pe loc", 6, {{{5, 5}, {5, 5}}}},
        {"inel si treceri peste mijloc", 8,
         {{{0, 0}, {60, 0}, {60, 40}, {0, 40}, {0, 0}}, {{5, 20}, {55, 20}}}},
    };
    for (const Caz& c : cazuri) {
        SCOPED_TRACE(c.nume);
        const std::vector<QPainterPath> banda = plansa::_banda_cale(c.d, c.linii);
        const QPainterPath adevar = tampon_fin(c.d, c.linii);
        const QRectF zona = adevar.boundingRect().adjusted(-2, -2, 2, 2);
        constexpr double scara = 20;
        const QImage a = masca(banda, zona, scara), b = masca({adevar}, zona, scara);
        ASSERT_EQ(a.size(), b.size());
        int diferite = 0, pline = 0;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x) {
                diferite += (qGray(a.pixel(x, y)) > 127) != (qGray(b.pixel(x, y)) > 127);
                pline += qGray(b.pixel(x, y)) > 127;
            }
        // Only pixels whose centres fall between the two outlines may differ.
        const double contur = adevar.length() * scara;
        EXPECT_GT(pline, 0);
        EXPECT_LT(diferite, 0.05 * contur) << diferite << " of " << pline;
    }
    // A slot's band is the tool's width across and a radius beyond each end.
    const auto canale = plansa::_banda_cale(6, {{{0, 0}, {100, 0}}});
    ASSERT_EQ(canale.size(), 1u);
    const QRectF canal = canale[0].boundingRect();
    EXPECT_NEAR(canal.top(), -3, 1e-6);
    EXPECT_NEAR(canal.bottom(), 3, 1e-6);
    EXPECT_NEAR(canal.left(), -3, 1e-6);
    EXPECT_NEAR(canal.right(), 103, 1e-6);
    EXPECT_TRUE(plansa::_banda_cale(6, {{{5, 5}}}).empty());
}

TEST(Sageti, PeLungimeaTaieturii) {
    struct Caz {
        const char* nume;
        Linie l;
        double pas;
        std::vector<double> unde;
    };
    const Caz cazuri[] = {
        {"drept", {{0, 0}, {100, 0}}, 16, {8, 24, 40, 56, 72, 88}},
        {"cotit", {{0, 0}, {10, 0}, {10, 20}}, 16, {8, 24}},
        {"pe varf", {{0, 0}, {16, 0}, {16, 16}}, 32, {16}},
        {"prea scurt", {{0, 0}, {7.9, 0}}, 16, {}},
        {"segment nul", {{0, 0}, {0, 0}, {20, 0}}, 16, {8}},
    };
    for (const Caz& c : cazuri) {
        SCOPED_TRACE(c.nume);
        const auto s = plansa::_sageti({c.l}, c.pas);
        EXPECT_EQ(pozitii(s, c.l), c.unde);
    }
    // The one on the vertex belongs to the segment it ends and takes its direction.
    const auto v = plansa::_sageti({{{0, 0}, {16, 0}, {16, 16}}}, 32);
    ASSERT_EQ(v.size(), 1u);
    EXPECT_EQ(v[0], (plansa::Sageata{16, 0, 1, 0}));
    // Every polyline starts over.
    EXPECT_EQ(plansa::_sageti({{{0, 0}, {20, 0}}, {{0, 5}, {20, 5}}}, 16).size(), 2u);
}

TEST_F(Cam, PasulSagetilorDupaZoom) {
    auto prev = std::make_shared<trasee::Previzualizare>();
    prev->taieri = {{{0, 0}, {1000, 0}}};
    p->trasee_cam = prev;
    const std::pair<double, double> cazuri[] = {{4, 16}, {3, 32}, {5, 16}, {0.3, 256}, {100, 1}};
    for (const auto& [zoom, pas] : cazuri) {
        p->z = zoom;
        desen();
        ASSERT_TRUE(p->_trasee_qt.pas);
        EXPECT_EQ(*p->_trasee_qt.pas, pas) << zoom;
    }
    // From 4 to 5 the arrows stay; from 3 to 4 they are placed again.
    p->z = 4;
    desen();
    const auto* inainte = p->_trasee_qt.sageti.data();
    p->z = 5;
    desen();
    EXPECT_EQ(p->_trasee_qt.sageti.data(), inainte);
    p->z = 3;
    desen();
    EXPECT_NE(*p->_trasee_qt.pas, 16);
}

TEST_F(Cam, BugetulSiVederea) {
    // 4 px/mm: arrows every 16 mm; the view spans x from -100 to 100 mm.
    auto lunga = std::make_shared<trasee::Previzualizare>();
    lunga->taieri = {{{-5000, 0}, {5000, 0}}};
    p->trasee_cam = lunga;
    p->z = 4;
    p->tx = 400;
    p->ty = 300;
    EXPECT_EQ(cate(desen(), SAGEATA, 3), 13) << "only those at -96, -80, ... 96 mm";

    // 1 px/mm: 64 mm spacing, 12 arrows on each 768 mm cut, 600 cuts in view
    // after 100 off it: the first 4000 in view are drawn, in cut order.
    auto multe = std::make_shared<trasee::Previzualizare>();
    for (int k = 0; k < 100; ++k)
        multe->taieri.push_back({{0, -1000.0 - k}, {768, -1000.0 - k}});
    for (int k = 0; k < 600; ++k)
        multe->taieri.push_back({{0, 1.0 * k}, {768, 1.0 * k}});
    p->trasee_cam = multe;
    p->z = 1;
    p->tx = 10;
    p->ty = 595;
    std::vector<QPolygonF> sageti;
    for (const Apel& x : desen())
        if (x.fel == Apel::poligon && x.brush.color() == SAGEATA) sageti.push_back(x.puncte);
    ASSERT_EQ(sageti.size(), 4000u);
    EXPECT_NEAR(sageti.front().boundingRect().center().y(), 0, 1e-9);
    EXPECT_NEAR(sageti.back().boundingRect().center().y(), 333, 1e-9);
}

TEST_F(Cam, BenziSiCache) {
    auto prev = std::make_shared<trasee::Previzualizare>();
    const Linie dus{{0, 0}, {100, 0}}, intors{{100, 3}, {0, 3}};
    prev->taieri = {dus, intors};
    prev->rapide = {{{0, 3}, {0, 50}, {100, 50}}};
    prev->intrari = {{{0, 60}, {10, 60}}};
    prev->coborari = {{50, 50}};
    // Two passes of one operation overlap: one band. A zero width: none.
    prev->benzi = {{6.0, {dus, intors}}, {0.0, {dus}}, {4.0, {{{0, 0}}}}};
    prev->repere = {{0, 0}, {100, 3}};
    p->trasee_cam = prev;
    p->z = 4;
    p->tx = 100;
    p->ty = 400;
    const auto a = desen();
    // One outline per pass, kept per band that has a width.
    ASSERT_EQ(p->_trasee_qt.benzi.size(), 2u);
    ASSERT_EQ(p->_trasee_qt.benzi[0].size(), 2u);
    EXPECT_TRUE(p->_trasee_qt.benzi[1].empty()) << "polylines of one point make no band";
    const QRectF b = p->_trasee_qt.benzi[0][0].boundingRect().united(
        p->_trasee_qt.benzi[0][1].boundingRect());
    EXPECT_NEAR(b.left(), -3, 1e-9);
    EXPECT_NEAR(b.right(), 103, 1e-9);
    EXPECT_NEAR(b.top(), -3, 1e-9);
    EXPECT_NEAR(b.bottom(), 6, 1e-9);
    // The passes merged: where both bands lie the tint is no deeper than
    // under one, and no seam shows between them.
    {
        const QImage img = poza();
        const QRgb ambele = img.pixel(px(50, 1.5));
        for (const double y : {-2.0, 0.8, 2.2, 4.5})
            EXPECT_EQ(img.pixel(px(50, y)), ambele) << y;
        EXPECT_NE(img.pixel(px(50, -4)), ambele) << "beyond the band";
        EXPECT_EQ(img.pixel(px(50, -4)), img.pixel(px(50, -11.7))) << "beyond the band";
    }

    // Reused while the preview stays; dropped with it.
    const auto inainte = p->_trasee_qt.benzi[0];
    desen();
    EXPECT_EQ(p->_trasee_qt.benzi[0], inainte);
    p->trasee_cam = std::make_shared<trasee::Previzualizare>(*prev);
    p->trasee_cam = std::make_shared<trasee::Previzualizare>(trasee::Previzualizare{});
    EXPECT_TRUE(desen().empty()) << "an empty preview draws nothing";
    p->trasee_cam = prev;
    desen();
    EXPECT_EQ(p->_trasee_qt.benzi.size(), 2u);

    // Labels: numbered from 1 in list order, circles 16 px across.
    int etichete = 0;
    for (const Apel& x : a)
        if (x.fel == Apel::text) {
            ++etichete;
            EXPECT_EQ(x.scris, QString::number(etichete));
        }
    EXPECT_EQ(etichete, 2);

    // The whole overlay, looked at.
    p->arata_grila = true;
    pune({dreptunghi("PIESA", -3, -3, 106, 9)});
    p->z = 4;
    p->tx = 100;
    p->ty = 400;
    poza().save(captura_desen("trasee_cam"));
}

// Two operations over the same place: each band is tinted on its own, so
// the second shows over the first.
TEST_F(Cam, DouaOperatiiSeVadUnaPesteAlta) {
    const Linie dus{{0, 0}, {100, 0}};
    auto una = std::make_shared<trasee::Previzualizare>();
    una->benzi = {{6.0, {dus}}};
    auto doua = std::make_shared<trasee::Previzualizare>(*una);
    doua->benzi.push_back({6.0, {dus}});
    p->z = 4;
    p->tx = 100;
    p->ty = 400;
    p->trasee_cam = una;
    const QRgb o = poza().pixel(px(50, 2));
    p->trasee_cam = doua;
    const QRgb d = poza().pixel(px(50, 2));
    EXPECT_LT(qBlue(d), qBlue(o)) << "deeper where two operations cut";
    EXPECT_EQ(poza().pixel(px(50, 4.5)), poza().pixel(px(50, 11.7))) << "beyond both bands";
}

TEST_F(Cam, EticheteleNumaraPozitia) {
    auto prev = std::make_shared<trasee::Previzualizare>();
    prev->taieri = {{{0, 0}, {1, 0}}};
    for (int i = 0; i < 3500; ++i)
        prev->repere.push_back({i < 5 ? -1000.0 : 10.0 + (i % 50), 10.0});
    p->trasee_cam = prev;
    p->z = 4;
    std::vector<QString> texte;
    for (const Apel& x : desen())
        if (x.fel == Apel::text) texte.push_back(x.scris);
    // The five off screen keep their numbers; the 3001st and later never show.
    ASSERT_EQ(texte.size(), 2995u);
    EXPECT_EQ(texte.front(), "6");
    EXPECT_EQ(texte.back(), "3000");
}

TEST(CotaText, NumarulCotei) {
    const std::tuple<double, const char*, const char*> cazuri[] = {
        {12.3456, "0", "12"},       {12.3456, "3", "12.346"}, {12.5, "0", "12"},
        {13.5, "0", "14"},          {12.3456, "", "12.35"},   {10.0, "", "10"},
        {12345.678, "", "12345.7"}, {999999.5, "", "1e+06"},  {1234567, "", "1.23457e+06"},
        {2.675, "", "2.67"},        {100, "2", "100.00"},     {7.25, " +1 ", "7.2"},
        {7.25, "2.5", "7.25"},      {7.25, "-1", "7.25"},
    };
    for (const auto& [v, zec, text] : cazuri)
        EXPECT_EQ(plansa::_cota_text(v, zec), text) << v << " '" << zec << "'";
}
