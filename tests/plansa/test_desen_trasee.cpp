// The toolpaths of real strategies on the real canvas: a plate with holes cut
// outside, an L-shaped pocket, four holes drilled and a text cut on its
// outline, previewed with bands and cutting-order numbers as the CAM dock sets
// them, and the picture saved to be looked at.

#include "desen.h"

#include "cam/offset_exact.h"
#include "operatii/operatii.h"
#include "potrivire/arce.h"
#include "text_curbe/text_curbe.h"

using namespace ajutor;

namespace {

class TraseeReale : public DesenTest {
public:
    // The exact segments of the named shapes and their even-odd region.
    struct Sursa {
        std::vector<trasee::Seg> segs;
        trasee::Arie arie;
    };
    Sursa sursa(const QStringList& nume) {
        Sursa s;
        std::vector<trasee::Arie> arii;
        for (const QString& n : nume) {
            const auto inele = operatii::inele_exacte(*ed.doc->forma_ptr(n), *ed.calc);
            for (const auto& inel : *inele) {
                const auto segs = trasee::segmente(inel.varfuri, true);
                s.segs.insert(s.segs.end(), segs->begin(), segs->end());
                const auto pts = trasee::puncte_dese(*segs, true);
                arii.push_back(trasee::arie(geos::poligon(QList<Punct2>(pts.begin(), pts.end()))));
            }
        }
        s.arie = trasee::unire(arii);
        return s;
    }
};

// An L 60 x 80 at (140, 0), its arms 25 wide: a polyline's points are taken
// from the corner of its box.
model::FormaPtr l_forma() {
    auto f = polilinie("L",
                       {{"0", "0", "0"},
                        {"60", "0", "0"},
                        {"60", "25", "0"},
                        {"25", "25", "0"},
                        {"25", "80", "0"},
                        {"0", "80", "0"}},
                       true);
    f->campuri.seteaza("x", "140");
    f->campuri.seteaza("y", "0");
    f->campuri.seteaza("w", "60");
    f->campuri.seteaza("h", "80");
    return f;
}

TEST_F(TraseeReale, PlacaBuzunarGauriText) {
    pune({dreptunghi("PLACA", 0, 0, 120, 80), cerc("G1", 30, 40, 12), cerc("G2", 90, 40, 8),
          l_forma(), cerc("D1", 225, 10, 2.5), cerc("D2", 245, 10, 2.5), cerc("D3", 225, 70, 2.5),
          cerc("D4", 245, 70, 2.5), text("T", 0, -30, "Quilvane")});
    const std::vector<double> nivele = trasee::niveluri(6, 2);

    const Sursa placa = sursa({"PLACA", "G1", "G2"});
    const offset_exact::Primitive prim(placa.segs);
    trasee::Traseu profil(10);
    ASSERT_TRUE(trasee::profil(profil, placa.arie, 3, "exterior", nivele, 20, 300, 1200, true,
                               std::nullopt, 0, &prim)
                    .empty());

    const Sursa l = sursa({"L"});
    trasee::Traseu buzunar(10);
    buzunar.poz = profil.poz;
    ASSERT_TRUE(trasee::buzunar(buzunar, l.arie, 3, 2.4, {-3}, 15, 300, 1200).empty());

    trasee::Traseu gauri(10);
    gauri.poz = buzunar.poz;
    trasee::gaurire(gauri, {{225, 10}, {245, 10}, {225, 70}, {245, 70}}, 8, 3, 200);

    std::vector<trasee::Drum> drumuri;
    const auto v = ed.calc->val.value("T");
    for (const auto& inel :
         text_curbe::inele_text("Quilvane", {}, v->value("h"), v->value("x"), v->value("y"), 0))
        drumuri.push_back(
            {trasee::segmente(arce::in_arce(inel, true, trasee::TOL_ARC), true), true});
    trasee::Traseu text(10);
    text.poz = gauri.poz;
    trasee::pe_linie(text, drumuri, {-0.5}, 0, 200, 800);

    auto prev = std::make_shared<trasee::Previzualizare>(trasee::previzualizare(
        {profil.m, buzunar.m, gauri.m, text.m}, 6.0, std::vector<double>{6, 6, 0, 1}));
    for (const trasee::Traseu* t : {&profil, &buzunar, &gauri, &text})
        prev->repere.insert(prev->repere.end(), t->repere.begin(), t->repere.end());
    EXPECT_EQ(prev->repere.size(), 3u + 4u + drumuri.size());
    EXPECT_EQ(prev->benzi.size(), 3u);
    // Every peck and every straight entry is a plunge dot.
    EXPECT_GE(prev->coborari.size(), 4u * 3u + drumuri.size());
    EXPECT_FALSE(prev->intrari.empty());
    p->trasee_cam = prev;
    p->resize(1200, 700);
    p->tot();
    QCoreApplication::processEvents();
    const QImage img = poza();
    img.save(captura_desen("trasee_reale"));

    // The band around the plate's outside, the dashed rapids between the
    // operations, and the blue order labels are all painted.
    const auto cate = [&](QRect r, QColor c, int tol = 30) {
        return numara(img, r, [&](QRgb x) { return aproape(x, c, tol); });
    };
    const QPoint colt = px(-3, 40);
    EXPECT_GT(cate(QRect(colt - QPoint(4, 4), QSize(9, 9)), QColor(0xe6, 0x7e, 0x22), 60), 0)
        << "the cut beside the plate's left side";
    EXPECT_GT(cate(img.rect(), QColor(0x2a, 0x6f, 0xdb)), 50) << "order labels";
    EXPECT_GT(cate(img.rect(), QColor(0x7f, 0x8c, 0x8d), 20), 50) << "rapids";
}

} // namespace
