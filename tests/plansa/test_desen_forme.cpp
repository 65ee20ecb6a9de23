// The painter's drawing of shapes: the pen of each state, fills with holes,
// the order of fill, picture and outline, culling, text and dimension
// colours, and the outline cache.

#include "comun/inregistrare.h"
#include "desen.h"

#include "model/poze.h"

#include <QBuffer>
#include <QPainter>

using namespace ajutor;
using plansa::CULOARE_EROARE;
using plansa::CULOARE_SELECTIE;

namespace {

class Forme : public DesenTest {
public:
    std::vector<Apel> desen(const QStringList& doar, double zoom = 0.5) {
        p->z = zoom;
        Inregistrare dev(p->size());
        QPainter q(&dev);
        q.setTransform(p->transformare());
        p->_forme_desen(q, {}, QSet<QString>(doar.cbegin(), doar.cend()));
        q.end();
        return dev.apeluri();
    }
    static std::vector<Apel> de_fel(const std::vector<Apel>& a, Apel::Fel f) {
        std::vector<Apel> r;
        for (const Apel& x : a)
            if (x.fel == f) r.push_back(x);
        return r;
    }
};

struct Creion {
    QColor culoare;
    double latime;
    Qt::PenStyle stil;
    bool cosmetic;
    Qt::PenJoinStyle imbinare = Qt::BevelJoin; // Qt's default
};

} // namespace

TEST_F(Forme, CreionulFiecareiStari) {
    const auto fara_contur = [](model::FormaPtr f) {
        f->culoare = QString();
        return f;
    };
    auto n = dreptunghi("N", 0, 0, 20, 20);
    auto fs = fara_contur(dreptunghi("FS", 30, 0, 20, 20));
    auto fe = fara_contur(
        forma("FE", "dreptunghi", {{"x", "lipsa"}, {"y", "0"}, {"w", "5"}, {"h", "5"}}));
    auto se = forma("SE", "dreptunghi", {{"x", "lipsa2"}, {"y", "0"}, {"w", "5"}, {"h", "5"}});
    auto s = dreptunghi("S", 60, 0, 20, 20);
    auto c = dreptunghi("C", 90, 0, 20, 20);
    c->copie_de = "S";
    c->culoare = "#00ff00";
    auto cg = dreptunghi("CG", 120, 0, 20, 20);
    cg->copie_de = "S";
    cg->culoare = "#00ff00";
    cg->grosime = 5.0;
    auto g = dreptunghi("G", 150, 0, 20, 20);
    g->grosime = 0.5;
    auto h = dreptunghi("H", 180, 0, 20, 20);
    h->culoare = "#80ff0000";
    pune({n, fs, fe, se, s, g, h});
    pune_copii({c, cg});
    ed.selecteaza({"FS", "SE", "S"});
    ASSERT_TRUE(ed.calc->erori.contains("FE"));
    ASSERT_TRUE(ed.calc->erori.contains("SE"));

    const QColor layer("#1f5fbf");
    QColor h_col = QColor::fromRgb(255, 0, 0);
    h_col.setAlpha(0x80);
    const std::tuple<const char*, double, Creion> cazuri[] = {
        {"N", 0.5, {layer, 1.3, Qt::SolidLine, true}},
        {"FS", 0.5, {CULOARE_SELECTIE, 2.4, Qt::SolidLine, true}},
        {"FE", 0.5, {CULOARE_EROARE, 1.3, Qt::DashLine, true}},
        {"SE", 0.5, {CULOARE_SELECTIE, 2.4, Qt::SolidLine, true}},
        {"S", 0.5, {CULOARE_SELECTIE, 2.4, Qt::SolidLine, true}},
        {"C", 0.5, {CULOARE_SELECTIE, 1.2, Qt::DashLine, true}},
        // 5 mm at 0.5 px/mm is 2.5 px on screen: the stroke in its own colour.
        {"CG", 0.5, {QColor("#00ff00"), 5.0, Qt::SolidLine, false, Qt::MiterJoin}},
        // 0.5 mm: 1.0 px at 2 px/mm stays the hairline, 1.5 px at 3 px/mm does not.
        {"G", 2.0, {layer, 1.3, Qt::SolidLine, true}},
        {"G", 3.0, {layer, 0.5, Qt::SolidLine, false, Qt::MiterJoin}},
        {"H", 0.5, {h_col, 1.3, Qt::SolidLine, true}},
    };
    for (const auto& [nume, zoom, c2] : cazuri) {
        SCOPED_TRACE(std::string(nume) + " at " + std::to_string(zoom));
        const auto contur = de_fel(desen({nume}, zoom), Apel::poligon);
        ASSERT_EQ(contur.size(), 1u);
        const QPen& pen = contur[0].pen;
        EXPECT_EQ(pen.color().rgba(), c2.culoare.rgba());
        EXPECT_DOUBLE_EQ(pen.widthF(), c2.latime);
        EXPECT_EQ(pen.style(), c2.stil);
        EXPECT_EQ(pen.isCosmetic(), c2.cosmetic);
        EXPECT_EQ(pen.joinStyle(), c2.imbinare);
        EXPECT_EQ(contur[0].brush.style(), Qt::NoBrush);
    }
    // All of them, looked at: selected, copies, errors, stroke widths, alpha.
    p->z = 3;
    p->tx = 20;
    p->ty = 300;
    poza().save(captura_desen("stari_forme"));

    // No outline, no fill, not selected, no error: nothing at all.
    ed.selecteaza({});
    EXPECT_TRUE(desen({"FS"}).empty());
}

TEST_F(Forme, UmplereCuGauriSiOrdinea) {
    auto pl = polilinie(
        "P", {{"0", "0", "0"}, {"100", "0", "0"}, {"100", "100", "0"}, {"0", "100", "0"}}, true);
    pl->inele = {{{"30", "30", "0"}, {"70", "30", "0"}, {"70", "70", "0"}, {"30", "70", "0"}}};
    pl->umplere = "#20a020";
    auto l = linie("L", 150, 0, 250, 100);
    l->umplere = "#ff0000";
    auto a =
        forma("A", "arc", {{"cx", "300"}, {"cy", "50"}, {"r", "40"}, {"a1", "0"}, {"a2", "180"}});
    a->umplere = "#ff0000";
    pune({pl, l, a});
    p->arata_grila = false;
    p->z = 2;
    p->tx = 50;
    p->ty = 500;
    const QImage img = poza();
    img.save(captura_desen("umplere_gaura"));
    EXPECT_TRUE(aproape(img.pixel(px(15, 15)), QColor("#20a020"), 2));
    EXPECT_TRUE(aproape(img.pixel(px(50, 50)), FUNDAL_PLANSA, 2)) << "the ring is a hole";
    // Lines and arcs are never filled.
    EXPECT_TRUE(aproape(img.pixel(px(230, 40)), FUNDAL_PLANSA, 2));
    EXPECT_TRUE(aproape(img.pixel(px(300, 60)), FUNDAL_PLANSA, 2));

    const auto apeluri = desen({"P"});
    ASSERT_GE(apeluri.size(), 2u);
    EXPECT_EQ(apeluri[0].fel, Apel::cale);
    EXPECT_EQ(apeluri[0].drum.fillRule(), Qt::OddEvenFill);
    for (const char* n : {"L", "A"})
        EXPECT_TRUE(de_fel(desen({n}), Apel::cale).empty()) << n;
}

TEST_F(Forme, PozaIntreUmplereSiContur) {
    auto r = dreptunghi("R", 0, 0, 50, 50);
    r->umplere = "#ffffff";
    r->imagine = poze::pune(*ed.doc, png_plin(Qt::red, 8, 8));
    pune({r});
    const auto apeluri = desen({"R"});
    std::vector<Apel::Fel> feluri;
    for (const Apel& a : apeluri)
        feluri.push_back(a.fel);
    EXPECT_EQ(feluri, (std::vector<Apel::Fel>{Apel::cale, Apel::imagine, Apel::poligon}));
}

TEST_F(Forme, CeSeSareLaMarginiDeFereastra) {
    // The window is the widget: 800 x 600 px at 0.5 px/mm with the world
    // origin at (60, 500): x from -120 to 1480 mm, y from -200 to 1000 mm.
    auto pe_margine = dreptunghi("M", 1480, 0, 10, 10);
    auto afara = dreptunghi("O", 1481, 0, 10, 10);
    auto sir =
        forma("SIR", "dreptunghi",
              {{"x", "1500"}, {"y", "0"}, {"w", "10"}, {"h", "10"}, {"nx", "3"}, {"px", "-30"}});
    auto fractie = forma("FR", "dreptunghi",
                         {{"x", "1500"}, {"y", "0"}, {"w", "10"}, {"h", "10"}, {"nx", "1.2"}});
    auto t = text("T", 5000, 0, "sus");
    pune({pe_margine, afara, sir, fractie, t});
    const std::pair<const char*, bool> cazuri[] = {
        {"M", true}, {"O", false}, {"SIR", true}, {"FR", true}, {"T", true}};
    for (const auto& [n, desenat] : cazuri)
        EXPECT_EQ(!desen({n}).empty(), desenat) << n;
    // A picture being built reaches beyond the widget: the window follows it.
    p->_zona = std::array<double, 4>{-400, -300, 1200, 900};
    EXPECT_FALSE(desen({"O"}).empty());
    p->_zona.reset();
}

TEST_F(Forme, CuloareaTextelorSiCotelor) {
    auto ts = text("TS", 0, 0, "a");
    ts->umplere = "#123456";
    auto te = forma("TE", "text", {{"x", "lipsa"}, {"y", "0"}, {"h", "10"}});
    te->text = "b";
    te->umplere = "#654321";
    auto tn = text("TN", 0, 50, "c");
    tn->culoare = QString();
    auto k = forma("K", "cota", {{"x1", "0"}, {"y1", "0"}, {"x2", "50"}, {"y2", "0"}, {"d", "10"}});
    k->culoare = QString();
    auto ks =
        forma("KS", "cota", {{"x1", "0"}, {"y1", "0"}, {"x2", "50"}, {"y2", "0"}, {"d", "10"}});
    ks->umplere = "#00ff00";
    pune({ts, te, tn, k, ks});
    ed.selecteaza({"TS", "KS"});
    const std::pair<const char*, QColor> texte[] = {
        {"TS", CULOARE_SELECTIE}, {"TE", QColor("#654321")}, {"TN", QColor(0, 0, 0)}};
    for (const auto& [n, c] : texte) {
        const auto t = de_fel(desen({n}), Apel::text);
        ASSERT_EQ(t.size(), 1u) << n;
        EXPECT_EQ(t[0].pen.color().rgb(), c.rgb()) << n;
    }
    const std::pair<const char*, QColor> cote[] = {{"K", QColor(0, 0, 0)},
                                                   {"KS", CULOARE_SELECTIE}};
    for (const auto& [n, c] : cote) {
        const auto a = desen({n});
        ASSERT_FALSE(a.empty()) << n;
        for (const Apel& x : a) {
            if (x.fel == Apel::cale) {
                EXPECT_EQ(x.brush.style(), Qt::NoBrush) << n << ": a dimension is never filled";
                continue;
            }
            EXPECT_EQ(x.pen.color().rgb(), c.rgb()) << n;
            if (x.fel != Apel::text) {
                EXPECT_DOUBLE_EQ(x.pen.widthF(), 1.0) << n;
            }
        }
    }
}

TEST_F(Forme, ConturulRefolositPanaSeSchimbaGeometria) {
    pune({dreptunghi("A", 0, 0, 20, 20)});
    desen({"A"});
    ASSERT_TRUE(p->_poligoane.contains("A"));
    const auto prim = p->_poligoane.value("A").poligoane;
    ed.seteaza_culoare_contur("#ff0000"); // nothing selected: a style edit of nothing
    ed.selecteaza({"A"});
    ed.seteaza_culoare_contur("#ff0000");
    desen({"A"});
    EXPECT_EQ(p->_poligoane.value("A").poligoane, prim) << "a style change keeps the outline";
    ed.seteaza_camp("A", "w", "30");
    desen({"A"});
    const auto nou = p->_poligoane.value("A").poligoane;
    EXPECT_NE(nou, prim);
    ASSERT_EQ(nou->size(), 1u);
    EXPECT_DOUBLE_EQ(nou->front().first.boundingRect().width(), 30.0);
}

TEST(Rgba, CuloriDupaQt) {
    const std::pair<const char*, plansa_gl::Culoare> cazuri[] = {
        {"#ff0000", {1, 0, 0, 1}},
        {"#80ff0000", {1, 0, 0, 128 / 255.0}}, // alpha first
        {"red", {1, 0, 0, 1}},
        {"#1f5fbf", {0x1f / 255.0, 0x5f / 255.0, 0xbf / 255.0, 1}},
    };
    for (const auto& [t, c] : cazuri) {
        const auto r = plansa::_rgba(t);
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(r[i], c[i], 1e-6) << t << " " << i;
    }
    // Many distinct texts later the first still reads the same.
    for (int i = 0; i < 2000; ++i)
        plansa::_rgba(QStringLiteral("#%1").arg(i, 6, 16, QLatin1Char('0')));
    EXPECT_NEAR(plansa::_rgba("#80ff0000")[3], 128 / 255.0, 1e-6);
}

// A polyline denser than the screen is stroked with its points half a pixel
// apart at least: its ends and its corners stay where they are, and zoomed
// in every point is drawn again.
TEST_F(Forme, OPoliliniePreaDesaSeTraseazaLaJumatateDePixel) {
    PuncteText pt;
    for (int i = 0; i <= 1000; ++i) // along the bottom, 0.1 apart
        pt.append({QString::number(i * 0.1), "0", "0"});
    for (int i = 1; i <= 1000; ++i) // then up the right side
        pt.append({"100", QString::number(i * 0.1), "0"});
    pune({polilinie("P", pt, false)});
    const auto puncte = [&](double z) {
        const auto a = de_fel(desen({"P"}, z), Apel::polilinie);
        return a.size() == 1 ? a[0].puncte : QPolygonF();
    };
    const QPolygonF rar = puncte(1.0); // 0.1 px apart on screen
    ASSERT_FALSE(rar.isEmpty());
    EXPECT_LT(rar.size(), 500);
    EXPECT_EQ(rar.first(), QPointF(0, 0));
    EXPECT_EQ(rar.last(), QPointF(100, 100));
    EXPECT_TRUE(rar.contains(QPointF(100, 0))) << "the corner";
    for (qsizetype i = 1; i + 1 < rar.size(); ++i)
        EXPECT_GE(QLineF(rar[i - 1], rar[i]).length(), 0.5 - 1e-9) << i;
    EXPECT_EQ(puncte(10.0).size(), 2001) << "1 px apart: every point";
}

// A part smaller than half a pixel is still stroked across its extent: a
// closed ring thinned to its ends alone is one point, and a drawing of many
// such parts showed empty.
TEST_F(Forme, OFormaSubUnPixelSeVedeInca) {
    PuncteText inel{{"0", "0", "0"},
                    {"0.5", "0", "0"},
                    {"0.5", "0.5", "0"},
                    {"0", "0.5", "0"},
                    {"0", "0", "0"}};
    pune({dreptunghi("R", 10, 10, 0.5, 0.5), polilinie("P", inel, true),
          polilinie("D", {{"20", "0", "0"}, {"20.2", "0", "0"}, {"20.4", "0", "0"}}, false)});
    for (const double z : {0.5, 0.1, 0.01}) {
        const auto a = desen({"R", "P", "D"}, z);
        ASSERT_EQ(a.size(), 3u) << z;
        for (const Apel& x : a) {
            const QRectF c = x.puncte.boundingRect();
            EXPECT_GT(std::max(c.width(), c.height()), 0.3) << z << " " << x.fel;
        }
    }
}
