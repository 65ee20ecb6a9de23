#include "ajutor.h"
#include "icoane/icoane_intern.h"

#include <QFontInfo>
#include <QPixmap>
#include <QSet>
#include <gtest/gtest.h>

using namespace icoane;

namespace {

QList<QImage> pixmapuri(const QIcon& ic) {
    QList<QImage> r;
    for (const QSize& s : ic.availableSizes())
        r << ajutor::drept(ic.pixmap(s).toImage());
    return r;
}

bool transparenta(const QImage& im) {
    for (int y = 0; y < im.height(); ++y)
        for (int x = 0; x < im.width(); ++x)
            if (im.pixelColor(x, y).alpha() != 0) return false;
    return true;
}

} // namespace

TEST(Catalog, NamesUniqueInOrderAndEveryChainNameInIt) {
    QSet<QString> toate;
    for (QStringView n : TOATE)
        toate.insert(n.toString());
    EXPECT_EQ(toate.size(), int(TOATE.size()));
    EXPECT_EQ(TOATE.front(), u"lupa");
    EXPECT_EQ(TOATE[2], u"selectie");
    EXPECT_EQ(TOATE[TOATE.size() - 3], u"scula_forma");
    EXPECT_EQ(TOATE.back(), u"sim_pas_inainte");

    // The chain tests no name outside the catalogue, and no whole name that a
    // prefix test would take first.
    QList<QStringView> prefixe;
    for (const Proba& t : lant())
        if (t.prefix) prefixe << t.nume;
    for (const Proba& t : lant()) {
        if (t.prefix) continue;
        EXPECT_TRUE(toate.contains(t.nume.toString())) << t.nume.toString().toStdString();
        for (QStringView pr : prefixe)
            EXPECT_FALSE(t.nume.startsWith(pr)) << t.nume.toString().toStdString();
    }
}

TEST(Icoana, EveryNameFourSizesDrawnAndCached) {
    for (QStringView n : TOATE) {
        const QString nume = n.toString();
        SCOPED_TRACE(nume.toStdString());
        const QIcon ic = icoana(nume);
        ASSERT_FALSE(ic.isNull());
        ASSERT_EQ(ic.availableSizes(), (QList<QSize>{{16, 16}, {24, 24}, {32, 32}, {48, 48}}));
        const QList<QImage> imagini = pixmapuri(ic);
        std::array<double, 4> fractie{};
        for (int i = 0; i < 4; ++i) {
            const int m = MARIMI[i];
            const QPixmap pm = ic.pixmap(QSize(m, m));
            EXPECT_EQ(pm.size(), QSize(m, m));
            EXPECT_EQ(pm.devicePixelRatio(), 1.0);
            // Something drawn, and background left around it.
            const double acoperit = ajutor::acoperire(imagini[i]);
            EXPECT_GT(acoperit, 0.02 * m * m) << m;
            EXPECT_LT(acoperit, 0.9 * m * m) << m;
            int goale = 0;
            for (int y = 0; y < m; ++y)
                for (int x = 0; x < m; ++x)
                    goale += imagini[i].pixelColor(x, y).alpha() == 0;
            EXPECT_GT(goale, 0) << m;
            fractie[i] = acoperit / (m * m);
        }
        // The same drawing at every size: a painter scaled wrongly (by an integer
        // m / 24, say) covers a different share of the pixmap. At 16 px Qt strokes
        // a pen thinner than a pixel as a one-pixel hairline, which covers more.
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(fractie[i] / fractie[3], 1.0, MARIMI[i] == 16 ? 0.15 : 0.10) << MARIMI[i];
        EXPECT_EQ(icoana(nume).cacheKey(), ic.cacheKey());
    }
}

TEST(Icoana, QtChoosesAmongTheFourSizes) {
    // A screen at ratio 2 gets the 48 px drawing, odd sizes scale the nearest
    // one down, and nothing is drawn larger than 48.
    const QIcon ic = icoana("salveaza");
    const QPixmap dublu = ic.pixmap(QSize(24, 24), 2.0);
    EXPECT_EQ(dublu.devicePixelRatio(), 2.0);
    EXPECT_EQ(dublu.toImage().convertToFormat(QImage::Format_ARGB32),
              ic.pixmap(QSize(48, 48)).toImage().convertToFormat(QImage::Format_ARGB32));
    EXPECT_EQ(ic.pixmap(QSize(20, 20)).size(), QSize(20, 20));
    EXPECT_EQ(ic.pixmap(QSize(64, 64)).size(), QSize(48, 48));
}

TEST(Icoana, OtherNamesTransparentOrTheirFamilysDrawingAndCached) {
    for (const char* nume : {"", "Text", "text ", "nod_", "sim_", "op_x", "seg_", "lacat "}) {
        SCOPED_TRACE(nume);
        const QIcon ic = icoana(nume);
        ASSERT_FALSE(ic.isNull());
        EXPECT_EQ(ic.availableSizes().size(), 4);
        for (const QImage& im : pixmapuri(ic))
            EXPECT_TRUE(transparenta(im));
        EXPECT_EQ(icoana(nume).cacheKey(), ic.cacheKey());
    }
    // A distribution mode outside the list draws the centred column; "scula_"
    // with any kind the flat end mill.
    EXPECT_EQ(ajutor::desen("di_x"), ajutor::desen("di_cy"));
    EXPECT_EQ(ajutor::desen("di_"), ajutor::desen("di_cy"));
    EXPECT_EQ(ajutor::desen("scula_"), ajutor::desen("scula_cilindrica"));
    EXPECT_EQ(ajutor::desen("scula_lemn"), ajutor::desen("scula_cilindrica"));
    const QIcon di = icoana("di_x");
    EXPECT_EQ(icoana("di_x").cacheKey(), di.cacheKey());
}

TEST(Icoana, UnknownAlignAndOrderModesFailEveryTimeWithoutCaching) {
    for (const char* nume : {"al_x", "al_", "ord_", "ord_sus", "al_fata"}) {
        SCOPED_TRACE(nume);
        for (int i = 0; i < 2; ++i) {
            try {
                icoana(nume);
                ADD_FAILURE() << "no error";
            } catch (const EroareMod& e) {
                const QString mod = QString(nume).section('_', 1);
                EXPECT_TRUE(e.mesaj().contains(mod)) << e.what();
            }
        }
    }
}

TEST(Icoana, LabelFontsResolveToTheInstalledSubstitutes) {
    // The look of the labels depends on this: scripts/instaleaza.sh installs
    // these faces so that every machine substitutes the same ones.
    const QFontInfo ui(font_ui(20, true));
    EXPECT_EQ(ui.family(), "DejaVu Sans");
    EXPECT_TRUE(ui.bold());
    const QFontInfo cursiv(font_eticheta("Cambria", 15, false, true));
    EXPECT_EQ(cursiv.family(), "DejaVu Serif");
    EXPECT_EQ(cursiv.styleName(), "Italic");
}
