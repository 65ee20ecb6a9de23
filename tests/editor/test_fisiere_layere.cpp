// Layer commands, background images and picture shapes.

#include "ajutor.h"
#include "comun/temp.h"
#include "fisiere_ajutor.h"
#include "model/poze.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>

using namespace ajutor;

namespace {

// Gives each layer one shape: D1 on A, D2 on B, and D3 on CONTUR, the layer a new drawing starts
// with. Hiding, locking or deleting a layer can then be followed through a single name.
class Layere : public EditorTest {
protected:
    void SetUp() override {
        ed.doc->asigura_layer("A");
        ed.doc->asigura_layer("B");
        auto a = dreptunghi("D1");
        a->layer = "A";
        auto b = dreptunghi("D2", "20");
        b->layer = "B";
        pune({a, b, dreptunghi("D3", "40")});
    }
};

// Encodes a blue PNG that carries its resolution in dots per metre. The natural size in
// millimetres is worked out from that, so the tests can choose it exactly.
QByteArray imagine(int w, int h, int dpm) {
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(Qt::blue);
    img.setDotsPerMeterX(dpm);
    img.setDotsPerMeterY(dpm);
    QByteArray r;
    QBuffer buf(&r);
    buf.open(QIODevice::WriteOnly);
    QImageWriter(&buf, "PNG").write(img);
    return r;
}

} // namespace

TEST_F(Layere, AdaugaAlegePrimulNumeLiberSiCuloareaUrmatoare) {
    // The gap between LAYER1 and LAYER3 shows that the first free number is taken, not the one
    // after the highest.
    ed.doc->layere = {{"CONTUR"}, {"LAYER1"}, {"LAYER3"}};
    ed.recalculeaza();
    pas([&] { EXPECT_EQ(ed.adauga_layer(), "LAYER2"); }, 1);
    EXPECT_EQ(ed.doc->layere.last().culoare, "#b9770e");
    EXPECT_EQ(ed.layer_curent, "LAYER2");
    // Adds LAYER4, LAYER5 and LAYER6, as LAYER3 is taken, which brings the count to seven.
    for (int i = 0; i < 3; ++i)
        ed.adauga_layer();
    EXPECT_EQ(ed.doc->layere.size(), 7);
    EXPECT_EQ(ed.adauga_layer(), "LAYER7");
    EXPECT_EQ(ed.doc->layere.last().culoare, "#1f5fbf");
}

TEST_F(Layere, Redenumire) {
    // Two operations name a layer and must follow its rename. The third has none and must not gain
    // one.
    ed.doc->cam = model::Json{{"operatii", {{{"layer", "A"}}, {{"layer", "B"}}, {{"fel", "x"}}}}};
    ed.layer_curent = "A";
    struct Caz {
        QString vechi, nou;
        std::optional<QString> refuz;
        qsizetype pasi;
        QString rezultat; // the layer name after the command
    };
    // The cases run in order on the same drawing. Names are trimmed first, so "  A  " is no
    // change: no refusal and no step. Blank or taken names return the reason, again without a
    // step.
    const Caz cazuri[] = {
        {"A", "  A  ", std::nullopt, 0, "A"},
        {"A", "   ", "The layer needs a name.", 0, "A"},
        {"A", "B", "A layer named B already exists.", 0, "A"},
        {"B", "a", std::nullopt, 1, "a"}, // names compare exactly
        {"A", " NOU ", std::nullopt, 1, "NOU"},
    };
    for (const Caz& c : cazuri) {
        uita();
        const qsizetype inainte = pasi();
        EXPECT_EQ(ed.redenumeste_layer(c.vechi, c.nou), c.refuz) << c.nou.toStdString();
        EXPECT_EQ(pasi() - inainte, c.pasi) << c.nou.toStdString();
        EXPECT_NE(ed.doc->layer(c.rezultat), nullptr);
    }
    EXPECT_EQ(f("D1").layer, "NOU");
    EXPECT_EQ(f("D2").layer, "a");
    EXPECT_EQ(ed.layer_curent, "NOU") << "the current layer follows its rename";
    EXPECT_EQ(ed.doc->cam["operatii"][0]["layer"], "NOU");
    EXPECT_EQ(ed.doc->cam["operatii"][1]["layer"], "a");
    EXPECT_FALSE(ed.doc->cam["operatii"][2].contains("layer"));
    // No name at all is refused like a blank one.
    EXPECT_EQ(ed.redenumeste_layer("a", std::nullopt), "The layer needs a name.");
}

TEST_F(Layere, VizibilitateaSiBlocareaNuSuntPasi) {
    ed.selecteaza({"D1", "D2", "D3"});
    uita();
    ed.seteaza_layer_vizibil("A", true); // already visible
    EXPECT_TRUE(jurnal.isEmpty());
    EXPECT_FALSE(ed.modificat);

    // A made-up entry that shows which commands empty _libere: hiding a layer does, locking one
    // further down does not.
    ed._libere.insert({"x", "y"}, std::nullopt);
    ed.seteaza_layer_vizibil("A", false);
    // The selection is announced before the change, so a listener that redraws on the change
    // already finds D1 deselected.
    EXPECT_EQ(jurnal, QStringList({"selectie", "schimbat"}));
    EXPECT_EQ(ed.selectie, QStringList({"D2", "D3"}));
    EXPECT_TRUE(ed.modificat);
    EXPECT_TRUE(ed._libere.isEmpty());
    // Hiding marks the drawing as modified but is no undo step, so anuleaza will not bring the
    // layer back.
    EXPECT_EQ(pasi(), 0);
    ed.seteaza_layer_vizibil("A", true);
    EXPECT_EQ(ed.selectie, QStringList({"D2", "D3"})) << "showing does not reselect";

    ed.seteaza_layer_vizibil("B", false);
    ed.selecteaza({"D1", "D2", "D3"}); // D2 hidden but selected by hand
    ed.seteaza_layer_vizibil("A", false);
    ed.seteaza_layer_vizibil("A", true);
    // B is hidden too, yet D2 stays selected: the command for one layer drops just the shapes of
    // that layer.
    EXPECT_EQ(ed.selectie, QStringList({"D2", "D3"})) << "one layer shown: the rest stays";
    ed.selecteaza({"D1", "D2", "D3"});
    // The list may name a layer twice or name one that does not exist; the call must get through
    // both.
    ed.seteaza_layere_vizibile({{"A", false}, {"A", true}, {"NIMIC", false}});
    ed.seteaza_layere_vizibile({{"A", false}});
    ed.seteaza_layere_vizibile({{"A", true}});
    // Hiding A through the list form drops D1 and also D2, since B is still hidden. Showing A
    // again does not bring D1 back.
    EXPECT_EQ(ed.selectie, QStringList({"D3"})) << "shapes of layers still hidden leave too";

    ed.seteaza_layere_blocate({"A"}, true);
    ed.selecteaza({"D1", "D2", "D3"});
    ed._libere.insert({"x", "y"}, std::nullopt);
    uita();
    ed.seteaza_layere_blocate({"A", "B"}, true); // A already locked
    // D1 leaves as well, although A was locked before the call and only B changes state.
    EXPECT_EQ(ed.selectie, QStringList({"D3"}));
    EXPECT_TRUE(ed.doc->layer("B")->blocat);
    EXPECT_FALSE(ed._libere.isEmpty());
    ed.selecteaza({"D1", "D2", "D3"});
    ed.seteaza_layere_blocate({"A", "B"}, false);
    EXPECT_EQ(ed.selectie.size(), 3) << "unlocking keeps the selection";
    uita();
    // Already unlocked, so nothing is announced.
    ed.seteaza_layere_blocate({"A"}, false);
    EXPECT_TRUE(jurnal.isEmpty());
    EXPECT_EQ(pasi(), 0);
}

TEST_F(Layere, FormePeLayereSiCuloare) {
    // Layers without a match add nothing to the result.
    EXPECT_EQ(ed.forme_pe_layere({"B", "CONTUR", "NIMIC"}), QStringList({"D2", "D3"}));
    pas([&] { ed.seteaza_layer_culoare({"A", "B"}, "#010203"); }, 1);
    EXPECT_EQ(ed.doc->layer("A")->culoare, "#010203");
    EXPECT_EQ(ed.doc->layer("B")->culoare, "#010203");
    // Setting the colour a layer already has still makes a step, unlike setting its visibility to
    // the same value.
    pas([&] { ed.seteaza_layer_culoare({"A"}, "#010203"); }, 1);
}

TEST_F(Layere, Stergere) {
    // A refusal comes back as text and a success as nullopt; refusing makes no step.
    EXPECT_EQ(ed.sterge_layer("A"), "Layer A has 1 shape. Move or delete it first.");
    EXPECT_EQ(pasi(), 0);
    ed.doc->asigura_layer("GOL");
    // Deleting the current layer must not leave layer_curent with a name that no longer exists.
    ed.layer_curent = "GOL";
    pas([&] { EXPECT_EQ(ed.sterge_layer("GOL"), std::nullopt); }, 1);
    EXPECT_EQ(ed.layer_curent, "CONTUR") << "the first layer becomes current";

    editor::Editor e;
    e.doc->adauga(dreptunghi("D1"));
    e.recalculeaza();
    // This layer is both the last one and in use. The shapes are checked first, so the other
    // message appears only once nou() has emptied the drawing.
    EXPECT_EQ(e.sterge_layer("CONTUR"), "Layer CONTUR has 1 shape. Move or delete it first.");
    e.nou();
    EXPECT_EQ(e.sterge_layer("CONTUR"), "At least one layer must remain.");
}

TEST_F(Layere, StergeGoale) {
    // Each of the three layers holds a shape, so there is nothing to delete and no step to record.
    EXPECT_EQ(ed.sterge_layere_goale(), 0);
    EXPECT_EQ(pasi(), 0);
    ed.nou();
    ed.doc->asigura_layer("X");
    ed.doc->asigura_layer("Y");
    ed.layer_curent = "Y";
    // CONTUR, X and Y are all empty, but one layer must remain, so the first is kept and two go.
    // Both leave in a single step.
    EXPECT_EQ(ed.sterge_layere_goale(), 2);
    EXPECT_EQ(ed.doc->layere.size(), 1);
    EXPECT_EQ(ed.doc->layere[0].nume, "CONTUR");
    EXPECT_EQ(ed.layer_curent, "CONTUR");
    EXPECT_EQ(pasi(), 1);
}

TEST(Arie, Cutii) {
    // A box is given by its two corners. Here the width is -1 - 0 = -1, and the area is cut to 0
    // instead of coming out as -5.
    EXPECT_EQ(editor::_arie({0, 0, -1, 5}), 0.0);
    // (4 - 1) * (6 - 2) = 12.
    EXPECT_EQ(editor::_arie({1, 2, 4, 6}), 12.0);
}

// ---------------------------------------------------------------------------
// Pictures

namespace {

class Poze : public EditorTest {
protected:
    FolderTemporar tmp;
};

} // namespace

TEST_F(Poze, MarimeaNaturala) {
    struct Caz {
        int latime, inaltime, dpm;
        QString w, h;
    };
    // Size in mm is pixels / dots per metre * 1000: 1000 / 3780 * 1000 = 264.5503, and 1000 /
    // 11811 * 1000 = 84.6668.
    const Caz cazuri[] = {{1000, 500, 3780, "264.5503", "132.2751"},
                          {1000, 500, 11811, "84.6668", "42.3334"}};
    for (const Caz& c : cazuri) {
        // Starting a new drawing frees the name I1 for the next case.
        ed.nou();
        uita();
        const QString n = ed.adauga_poza(imagine(c.latime, c.inaltime, c.dpm), "", Punct2{100, 50});
        EXPECT_EQ(n, "I1");
        EXPECT_EQ(camp(n, "w"), c.w);
        EXPECT_EQ(camp(n, "h"), c.h);
        const double w = camp(n, "w").toDouble();
        // The given point is the centre of the picture: 100 - 264.5503 / 2 is about -32.2752. The
        // tolerance allows for fields rounded to four decimals.
        EXPECT_NEAR(camp(n, "x").toDouble(), 100 - w / 2, 1e-4);
        EXPECT_EQ(f(n).culoare, QString());
        EXPECT_EQ(ed.selectie, QStringList({"I1"}));
        EXPECT_EQ(jurnal, QStringList({"schimbat", "selectie", "mesaj"}));
        EXPECT_EQ(mesaje[0], "Image I1: " + c.w + " x " + c.h +
                                 " mm. Move it, resize it from the handles or type the size in "
                                 "Properties, like a rectangle.");
    }
}

TEST_F(Poze, AceeasiPozaODataInMagazie) {
    const QByteArray p = imagine(10, 10, 3780);
    ed.adauga_poza(p, "poza.png");
    EXPECT_TRUE(mesaje.last().startsWith("Image poza.png: "));
    ed.adauga_poza(p);
    EXPECT_EQ(ed.doc->forme.size(), 2);
    // The key is derived from the bytes, so the same picture added twice, with and without a file
    // name, gives two shapes and one stored copy.
    EXPECT_EQ(f("I1").imagine, f("I2").imagine);
    EXPECT_EQ(ed.doc->poze.size(), 1);
    EXPECT_EQ(*f("I1").imagine, poze::cheie(p));
}

TEST_F(Poze, DateCareNuSuntImagineNuSchimbaNimic) {
    pune({dreptunghi("D1")});
    ed.selecteaza({"D1"});
    const QString fisier = tmp.cale("x.png");
    scrie(fisier, "not a picture at all");
    // Empty data, a GIF signature with no picture after it, and plain noise: the first bytes alone
    // are not enough to be accepted.
    for (const QByteArray& date : {QByteArray(), QByteArray("GIF89a\x01"), QByteArray(1000, 'x')}) {
        try {
            ed.adauga_poza(date);
            // Reached only when the call above did not throw.
            ADD_FAILURE();
        } catch (const Eroare& e) {
            EXPECT_EQ(e.mesaj(), "not an image");
        }
    }
    EXPECT_THROW(ed.adauga_imagine(fisier), Eroare);
    EXPECT_THROW(ed.adauga_imagine(tmp.cale("lipsa.png")), Eroare);
    // The data must be decoded before a step is recorded or the selection touched, or a failed
    // call would leave traces.
    EXPECT_EQ(pasi(), 0);
    EXPECT_EQ(ed.doc->forme.size(), 1);
    EXPECT_TRUE(ed.doc->poze.empty());
    EXPECT_TRUE(ed.doc->imagini.isEmpty());
    EXPECT_EQ(ed.selectie, QStringList({"D1"}));
}

TEST_F(Poze, FundalAdaugatCalibratSiSters) {
    const QString fisier = tmp.cale("plan.png");
    scrie(fisier, imagine(1000, 500, 3780));
    uita();
    EXPECT_EQ(ed.adauga_imagine(fisier, Punct2{10, 20}), 0);
    EXPECT_EQ(jurnal, QStringList({"schimbat", "mesaj"}));
    EXPECT_EQ(pasi(), 1);
    const model::ImagineFundal& im = ed.doc->imagini[0];
    QStringList chei;
    for (auto it = im.membri.begin(); it != im.membri.end(); ++it)
        chei << QString::fromStdString(it.key());
    // The members keep the order they were added in, so this checks their order as well as their
    // names.
    EXPECT_EQ(chei, QStringList({"nume", "date", "x", "y", "w", "raport", "opacitate", "blocata",
                                 "vizibila"}));
    EXPECT_EQ(im.membri["nume"], "plan.png");
    // The picture is kept as the exact bytes of the file in base64, not encoded again.
    EXPECT_EQ(QByteArray::fromBase64(*im.date), citeste(fisier));
    EXPECT_NEAR(im.membri["w"].get<double>(), 264.5503, 1e-4);
    // Height is not stored: it is w times raport, here 500 / 1000 = 0.5, so changing w alone keeps
    // the proportions.
    EXPECT_DOUBLE_EQ(im.membri["raport"].get<double>(), 0.5);
    EXPECT_EQ(im.membri["blocata"], true);
    EXPECT_TRUE(
        mesaje[0].startsWith("Background image: plan.png, 264.5503 x 132.2751 mm, locked."));

    // Calibrating: points 10 mm apart and a real distance of 25.
    ed.seteaza_imagine(0, {{"x", 0.0}, {"y", 0.0}, {"w", 100.0}}, false);
    // The false in the call above changes the image without recording a step, so the count stays
    // at the one from adding it.
    EXPECT_EQ(pasi(), 1);
    uita();
    // The points are 10 apart and should be 25, so the scale is 2.5 and w goes from 100 to 250.
    // The first point stays fixed: x becomes 10 + (0 - 10) * 2.5 = -15, and y likewise.
    ed.calibreaza_imagine(0, {10, 10}, {10, 20}, 25);
    EXPECT_EQ(pasi(), 2);
    EXPECT_EQ(jurnal, QStringList({"schimbat", "mesaj"}));
    EXPECT_EQ(mesaje[0], "The image is now 250 x 125 mm.");
    const model::Json& m = ed.doc->imagini[0].membri;
    EXPECT_DOUBLE_EQ(m["w"].get<double>(), 250.0);
    EXPECT_DOUBLE_EQ(m["x"].get<double>(), -15.0);
    EXPECT_DOUBLE_EQ(m["y"].get<double>(), -15.0);
    EXPECT_DOUBLE_EQ(m["raport"].get<double>(), 0.5);
    // A distance of zero or less, or two equal points, gives no usable scale, so the call changes
    // nothing and says nothing.
    for (double d : {0.0, -3.0}) {
        uita();
        ed.calibreaza_imagine(0, {10, 10}, {10, 20}, d);
        ed.calibreaza_imagine(0, {10, 10}, {10, 10}, 25);
        EXPECT_TRUE(jurnal.isEmpty());
        EXPECT_EQ(pasi(), 2);
    }

    uita();
    // An index past the end or below zero is ignored, with no change announced.
    ed.seteaza_imagine(1, {{"x", 5.0}});
    ed.sterge_imagine(1);
    ed.sterge_imagine(-1);
    EXPECT_TRUE(jurnal.isEmpty());
    // Members not seen before are stored too, and without the last argument the change is a step.
    ed.seteaza_imagine(0, {{"opacitate", 0.2}, {"nou", "da"}});
    EXPECT_EQ(pasi(), 3);
    EXPECT_EQ(ed.doc->imagini[0].membri["nou"], "da");
    ed.sterge_imagine(0);
    EXPECT_TRUE(ed.doc->imagini.isEmpty());
    ed.anuleaza();
    ASSERT_EQ(ed.doc->imagini.size(), 1);
    EXPECT_DOUBLE_EQ(ed.doc->imagini[0].membri["opacitate"].get<double>(), 0.2);
}

TEST_F(Poze, Vectorizare) {
    const QString fisier = tmp.cale("plan.png");
    scrie(fisier, imagine(20, 10, 3780));
    ed.adauga_imagine(fisier);
    // The readers are shared by all editors, so what is set here outlasts ed.
    auto& c = editor::Editor::cititori();
    EXPECT_THROW(ed.vectorizeaza(0), Eroare) << "no vectoriser in this build";
    EXPECT_EQ(pasi(), 1);

    // Captured by reference, so the same fake finds nothing at first and two outlines once cate is
    // 2.
    int cate = 0;
    c.vectorizare = [&](const model::ImagineFundal&, int culori, double, int, const QString& layer,
                        bool, const std::function<bool(double)>&) {
        EXPECT_EQ(culori, 3);
        QList<model::FormaPtr> r;
        for (int i = 0; i < cate; ++i) {
            auto p = polilinie("", {{"0", "0"}, {"10", "0"}, {"10", "10"}}, true);
            p->layer = layer;
            r << p;
        }
        return r;
    };
    uita();
    EXPECT_EQ(ed.vectorizeaza(0, 3), 0);
    // Finding nothing is a result and not an error: 0 comes back with a message, and no step is
    // recorded.
    EXPECT_EQ(mesaje, QStringList({"No contour was found (try a different number of colors)."}));
    EXPECT_EQ(pasi(), 1);
    cate = 2;
    ed.layer_curent = "VECT";
    uita();
    EXPECT_EQ(ed.vectorizeaza(0, 3), 2);
    // The fake returns shapes without names; they are named when they enter the drawing. The layer
    // VECT is also created then.
    EXPECT_EQ(ed.selectie, QStringList({"P1", "P2"}));
    EXPECT_NE(ed.doc->layer("VECT"), nullptr);
    EXPECT_EQ(
        mesaje.last(),
        "Vectorize: 2 shapes from plan.png. Hide the image in Background to see them better.");
    EXPECT_EQ(pasi(), 2);
    ed.anuleaza();
    EXPECT_TRUE(ed.doc->forme.isEmpty());
    // The stored function refers to cate, a local of this test, so it must be removed before the
    // test returns.
    c = {};
}

TEST_F(Poze, InlocuiesteLangaOForma) {
    pune({dreptunghi("D1"), dreptunghi("D2"), dreptunghi("D3")});
    // The circles go right after D1, in the place D2 had, so the drawing order around them is
    // kept. Added at the end they would come after D3.
    ed._inlocuieste({"D2"}, {forma("", "cerc"), forma("", "cerc")}, QString("D1"));
    QStringList ordine;
    for (const auto& x : ed.doc->forme)
        ordine << x->nume;
    EXPECT_EQ(ordine, QStringList({"D1", "C1", "C2", "D3"}));
    EXPECT_EQ(ed.selectie, QStringList({"C1", "C2"}));
}
