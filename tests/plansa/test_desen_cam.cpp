// The CAM overlay: arrows along the cuts, the spacing by zoom, bands, the
// cache kept with its preview, labels; and the number of a dimension.

#include "comun/inregistrare.h"
#include "desen.h"

#include <QPainter>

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

} // namespace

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
    ASSERT_EQ(p->_trasee_qt.benzi.size(), 2u);
    EXPECT_TRUE(p->_trasee_qt.benzi[1].isEmpty()) << "polylines of one point make no band";
    const QRectF b = p->_trasee_qt.benzi[0].boundingRect();
    EXPECT_NEAR(b.left(), -3, 1e-9);
    EXPECT_NEAR(b.right(), 103, 1e-9);
    EXPECT_NEAR(b.top(), -3, 1e-9);
    EXPECT_NEAR(b.bottom(), 6, 1e-9);
    // The buffer has one ring: the passes merged.
    EXPECT_EQ(p->_trasee_qt.benzi[0].toSubpathPolygons().size(), 1);

    // Reused while the preview stays; dropped with it.
    const auto* benzi = &p->_trasee_qt.benzi[0];
    const QPainterPath inainte = *benzi;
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
