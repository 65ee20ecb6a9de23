// The paint pipeline: when the cached background picture is reused shifted,
// shown scaled or rendered again, the front layer, the deferred move and
// the piece to delete.

#include "desen.h"

#include <QBuffer>
#include <QTest>
#include <QTimer>

using namespace ajutor;

namespace {

class Fundal : public DesenTest {
public:
    void doua_forme() {
        auto a = dreptunghi("A", 0, 0, 100, 60);
        a->umplere = "#3080c0";
        pune({a, cerc("B", 300, 200, 50)});
    }
};

} // namespace

TEST_F(Fundal, PrimaPicturaSiDeplasarea) {
    doua_forme();
    p->_fundal.reset();
    p->_cost_fundal = 0.0;
    const QImage prima = poza();
    ASSERT_TRUE(p->_fundal);
    EXPECT_GT(p->_cost_fundal, 0.0);
    EXPECT_EQ(p->_fundal->mx, 400);
    EXPECT_EQ(p->_fundal->my, 300);
    EXPECT_EQ(p->_fundal->imagine.size(), QSize(1600, 1200));
    const qint64 k = fundal();
    const QImage imagine = p->_fundal->imagine.toImage().convertToFormat(QImage::Format_RGB32);

    // A pan within the margin draws the same picture shifted.
    p->tx += 10;
    const QImage mutata = poza();
    EXPECT_EQ(fundal(), k);
    EXPECT_EQ(mutata, imagine.copy(390, 300, 800, 600));
    p->tx -= 10;
    EXPECT_EQ(poza(), prima);
    EXPECT_EQ(fundal(), k);

    // Beyond the margin, in either direction: rendered again, centred again.
    for (double d : {401.0, -401.0}) {
        const qint64 inainte = fundal();
        p->tx += d;
        poza();
        EXPECT_NE(fundal(), inainte);
        EXPECT_EQ(p->_fundal->tx, p->tx);
    }
}

TEST_F(Fundal, ZoomIeftinSauScump) {
    doua_forme();
    poza();
    const double z0 = p->z;

    // Cheap: every zoom step renders at once.
    p->_cost_fundal = 0.01;
    qint64 k = fundal();
    p->z = z0 * 1.25;
    poza();
    EXPECT_NE(fundal(), k);
    EXPECT_FALSE(p->_vedere_exacta->isActive());

    // Expensive: the old picture scaled over the background colour, and the
    // exact render once the view rests.
    k = fundal();
    const double zf = p->z;
    p->_cost_fundal = 0.05;
    p->z = zf / 2;
    const QImage previzualizare = poza();
    EXPECT_EQ(fundal(), k);
    EXPECT_TRUE(p->_vedere_exacta->isActive());
    // The zoomed-out picture covers the middle half; the colour shows around it.
    EXPECT_TRUE(aproape(previzualizare.pixel(795, 595), FUNDAL_PLANSA, 0));
    QTest::qWait(10);
    p->z = zf / 3;
    poza();
    EXPECT_EQ(fundal(), k);
    EXPECT_GT(p->_vedere_exacta->remainingTime(), 100);
    EXPECT_TRUE(QTest::qWaitFor([&] { return fundal() != k; }, 2000));
    EXPECT_EQ(p->_fundal->z, zf / 3);
    EXPECT_FALSE(p->_exact_acum);

    // Back to exactly the picture's zoom: the shifted reuse, not a preview.
    k = fundal();
    p->_cost_fundal = 0.05;
    p->z = zf / 3 * 1.5;
    poza();
    p->z = zf / 3;
    poza();
    EXPECT_EQ(fundal(), k);
}

TEST_F(Fundal, CeSchimbaCheia) {
    doua_forme();
    const auto img = [] {
        model::ImagineFundal im;
        im.date = png_plin(Qt::red, 4, 4).toBase64();
        im.membri = {{"nume", "r.png"},  {"date", nullptr}, {"x", 0},
                     {"y", 0},           {"w", 40},         {"raport", 1},
                     {"opacitate", 0.5}, {"blocata", true}, {"vizibila", true}};
        return im;
    };
    ed.doc->imagini.append(img());
    const std::pair<const char*, std::function<void()>> cazuri[] = {
        {"selectia", [&] { ed.selecteaza({"B"}); }},
        {"alta selectie", [&] { ed.selecteaza({"A"}); }},
        {"marimea", [&] { p->resize(820, 600); }},
        {"grila", [&] { p->arata_grila = !p->arata_grila; }},
        {"culoarea layerului", [&] { ed.seteaza_layer_culoare({"CONTUR"}, "#ff0000"); }},
        {"vizibilitatea layerului", [&] { ed.seteaza_layer_vizibil("CONTUR", false); }},
        {"locul imaginii", [&] { ed.doc->imagini[0].membri["x"] = 5; }},
        {"opacitatea imaginii", [&] { ed.doc->imagini[0].membri["opacitate"] = 0.8; }},
        {"calibrarea",
         [&] {
             p->_calibrare = std::vector<Punct2>{{1, 1}};
         }},
        {"punctul sub mouse in calibrare",
         [&] {
             p->_curent = Punct2{3, 4};
         }},
    };
    for (const auto& [nume, schimba] : cazuri) {
        SCOPED_TRACE(nume);
        poza();
        const qint64 k = fundal();
        poza();
        EXPECT_EQ(fundal(), k) << "an unchanged key reuses the picture";
        schimba();
        QCoreApplication::processEvents();
        poza();
        EXPECT_NE(fundal(), k);
    }
    // Outside a calibration the point under the mouse is no part of the key.
    p->_calibrare.reset();
    poza();
    const qint64 k = fundal();
    p->_curent = Punct2{7, 7};
    poza();
    EXPECT_EQ(fundal(), k);
    // The image data itself never enters the key: equal records, equal keys.
    const auto a = p->_cheie_fundal({}, 1.0);
    ed.doc->imagini[0].date = QByteArray("YWJj");
    EXPECT_EQ(p->_cheie_fundal({}, 1.0), a);
}

TEST_F(Fundal, MutareaSelectieiFaraDependente) {
    pune({dreptunghi("A", 0, 0, 50, 50), dreptunghi("B", 100, 0, 50, 50),
          forma("C", "dreptunghi", {{"x", "A.dr + 10"}, {"y", "0"}, {"w", "5"}, {"h", "5"}})});
    ed.selecteaza({"B"});
    poza();
    const qint64 k = fundal();
    ed.muta(ed.originale({"B"}), 10, 0);
    poza();
    EXPECT_EQ(fundal(), k) << "a live move of a shape nothing follows repaints only the front";
    ed.selecteaza({"A"});
    poza();
    const qint64 k2 = fundal();
    ed.muta(ed.originale({"A"}), 10, 0);
    poza();
    EXPECT_NE(fundal(), k2) << "C follows A: the background changes";
}

TEST_F(Fundal, SelectieMareSiMutareAmanata) {
    QList<model::FormaPtr> forme;
    QStringList nume;
    for (int i = 0; i < 301; ++i) {
        const QString n = QStringLiteral("R%1").arg(i);
        auto f = dreptunghi(n, (i % 20) * 30, (i / 20) * 30, 20, 20);
        ed.doc->forme.append(f);
        nume << n;
    }
    ed.recalculeaza();
    p->tot();
    ed.selecteaza(nume);
    const QImage img = poza();
    ASSERT_TRUE(p->_fata().isEmpty());
    // The selection is in the background picture, with its highlight.
    const QImage fundal_img = p->_fundal->imagine.toImage();
    const auto portocaliu = [](QRgb c) { return aproape(c, plansa::CULOARE_SELECTIE, 40); };
    EXPECT_GT(numara(fundal_img, fundal_img.rect(), portocaliu), 1000);
    img.save(captura_desen("selectie_301"));

    // A deferred move takes the selection out of the background at once.
    p->_amanat = std::pair{0.0, 0.0};
    p->_deplasare = {0.0, 0.0};
    const qint64 k = fundal();
    const QImage pornit = poza();
    EXPECT_NE(fundal(), k);
    EXPECT_EQ(p->_fata().size(), 301);
    const QImage fara = p->_fundal->imagine.toImage();
    EXPECT_EQ(numara(fara, fara.rect(), portocaliu), 0);
    ASSERT_TRUE(p->_imagine_sel);
    const qint64 fata = p->_imagine_sel->imagine.cacheKey();
    const qint64 fundal_mutare = fundal();

    // Every drag step only shifts the two pictures.
    const QRect sel = QRect(px(0, 590), px(590, 0)).normalized();
    const int ales = numara(pornit, sel, portocaliu);
    EXPECT_GT(ales, 1000);
    p->_deplasare = {20.0 / p->z, -10.0 / p->z};
    const QImage mutat = poza();
    EXPECT_EQ(p->_imagine_sel->imagine.cacheKey(), fata);
    EXPECT_EQ(fundal(), fundal_mutare);
    EXPECT_NEAR(numara(mutat, sel.translated(20, 10), portocaliu), ales, ales / 20);
    mutat.save(captura_desen("mutare_amanata"));

    // A pan during the drag makes the picture again at the new view.
    p->tx += 5;
    poza();
    EXPECT_NE(p->_imagine_sel->imagine.cacheKey(), fata);

    // After a switch from a live move, only the part not yet applied shows.
    p->_amanat = std::pair{10.0 / p->z, 0.0};
    p->_deplasare = {10.0 / p->z, 0.0};
    p->tx -= 5;
    EXPECT_NEAR(numara(poza(), sel, portocaliu), ales, ales / 20);
}

TEST_F(Fundal, FataVieNuIntraInFundal) {
    doua_forme();
    ed.selecteaza({"A"});
    const QImage img = poza();
    const QImage f = p->_fundal->imagine.toImage();
    const QPoint a = px(40, 20) + QPoint(p->_fundal->mx, p->_fundal->my);
    EXPECT_FALSE(aproape(f.pixel(a), QColor("#3080c0"), 10))
        << "the front shape is painted live, not into the background";
    EXPECT_TRUE(aproape(img.pixel(px(40, 20)), QColor("#3080c0"), 3));
    // Its outline is the 2.4 px selection outline.
    const QPoint jos = px(50, 0);
    int portocalii = 0;
    for (int dy = -3; dy <= 3; ++dy)
        portocalii += aproape(img.pixel(jos + QPoint(0, dy)), plansa::CULOARE_SELECTIE, 60);
    EXPECT_GE(portocalii, 2);
}

TEST_F(Fundal, BucataDeSters) {
    doua_forme();
    p->_de_sters = std::vector<Punct2>{{0, 100}, {400, 100}};
    const QImage img = poza();
    img.save(captura_desen("bucata_de_sters"));
    const auto rosu = [](QRgb c) { return aproape(c, plansa::CULOARE_EROARE, 30); };
    const QPoint a = px(0, 100), b = px(400, 100);
    // 3 px wide and dashed: red rows around the line, gaps along it.
    // Centred on a pixel border: two full rows and two half-covered ones.
    const auto rosiatic = [](QRgb c) { return qRed(c) - qGreen(c) > 60; };
    EXPECT_EQ(numara(img, QRect(a.x() + 2, a.y() - 4, 1, 9), rosiatic), 4);
    const int pe_linie = numara(img, QRect(a.x(), a.y(), b.x() - a.x(), 1), rosu);
    EXPECT_GT(pe_linie, (b.x() - a.x()) / 3);
    EXPECT_LT(pe_linie, b.x() - a.x() - 10);
    p->_de_sters = std::vector<Punct2>{};
    EXPECT_EQ(numara(poza(), QRect(a, b).adjusted(0, -2, 0, 2), rosu), 0);
}

TEST_F(Fundal, OFormaCareNuSePoateDesenaEsteSarita) {
    doua_forme();
    // A shape that the pass does not know (the drawing changed without a
    // recalculation): it is skipped and the window told once, in its own
    // language; the others still paint. The painting logs nothing.
    ed.doc->forme.append(dreptunghi("NOU", 10, 10, 10, 10));
    QStringList mesaje;
    QObject::connect(&ed, &editor::Editor::mesaj, [&mesaje](const QString& m) { mesaje << m; });
    p->_fundal.reset();
    testing::internal::CaptureStderr();
    const QImage img = poza();
    p->_fundal.reset();
    poza();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err, "");
    ASSERT_EQ(mesaje.size(), 1) << mesaje.join(" | ").toStdString();
    EXPECT_TRUE(mesaje[0].startsWith("NOU cannot be painted: ")) << mesaje[0].toStdString();
    EXPECT_TRUE(aproape(img.pixel(px(40, 20)), QColor("#3080c0"), 3));
}
