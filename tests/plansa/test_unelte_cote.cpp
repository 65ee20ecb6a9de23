// Dimensions placed with the mouse: points picked by clicks and by
// press-drag-release, every mode, links to snapped shapes, the label rule.

#include "evenimente.h"

#include "plansa/plansa_intern.h"

using namespace ajutor;
using namespace evenimente;

namespace {

class Cote : public Gest {
public:
    Cote() { p->prindere = false; }
    const model::Forma* noua() const {
        return ed.doc->forme.isEmpty() ? nullptr : ed.doc->forme.last().get();
    }
    // Picks the points by clicks, then places at `c`.
    void cota(const QString& unealta, std::initializer_list<Punct2> puncte, Punct2 c) {
        p->seteaza_unealta(unealta);
        for (Punct2 q : puncte)
            clic(p.get(), la(q.x, q.y));
        muta(p.get(), la(c.x, c.y), Qt::NoButton);
        clic(p.get(), la(c.x, c.y));
    }
    double val(const QString& camp) const { return ed.calc->val.value(noua()->nume)->value(camp); }
};

} // namespace

TEST_F(Cote, AutoModeFollowsWhereThePointerGoes) {
    struct Caz {
        Punct2 c;
        const char* orient;
        const char* d;
        double valoare;
    };
    for (const Caz& c : std::vector<Caz>{{{50, 80}, "h", "30", 100},
                                         {{130, 25}, "v", "30", 50},
                                         {{50, 25}, "h", "25", 100}, // a tie gives h
                                         {{200, 200}, "h", "150", 100},
                                         {{-20, -30}, "v", "-20", 50}}) {
        SCOPED_TRACE(c.orient + std::to_string(c.c.x));
        const qsizetype inainte = ed._undo.size();
        cota("cota", {{0, 0}, {100, 50}}, c.c);
        const model::Forma* f = noua();
        ASSERT_TRUE(f);
        EXPECT_EQ(f->tip, "cota");
        EXPECT_EQ(f->orient, c.orient);
        EXPECT_EQ(f->layer, "COTE");
        EXPECT_EQ(f->campuri.valoare("d"), c.d);
        EXPECT_EQ(f->campuri.valoare("ht"), "10");
        std::vector<QString> chei;
        for (const auto& [k, v] : f->campuri)
            chei.push_back(k);
        chei.resize(6);
        EXPECT_EQ(chei, (std::vector<QString>{"d", "ht", "x1", "y1", "x2", "y2"}));
        EXPECT_EQ(f->campuri.valoare("x2"), "100");
        EXPECT_NEAR(geometrie::cota_geometrie(*ed.calc->val.value(f->nume)).val, c.valoare, 1e-9);
        EXPECT_EQ(sel(), QStringList{f->nume});
        EXPECT_EQ(ed._undo.size(), inainte + 1);
        EXPECT_TRUE(p->_cota_puncte.empty());
        EXPECT_FALSE(p->_curent);
    }
    // One undo takes the last one away.
    const qsizetype n = ed.doc->forme.size();
    ed.anuleaza();
    EXPECT_EQ(ed.doc->forme.size(), n - 1);
}

TEST_F(Cote, FixedModesParallelAndAngle) {
    p->seteaza_cota_mod("h");
    cota("cota", {{0, 0}, {100, 50}}, {130, 25});
    EXPECT_EQ(noua()->orient, "h");
    EXPECT_NEAR(geometrie::cota_geometrie(*ed.calc->val.value(noua()->nume)).val, 100, 1e-9);

    p->seteaza_cota_mod("a");
    cota("cota", {{0, 0}, {10, 0}}, {5, -3});
    EXPECT_EQ(noua()->orient, "a");
    EXPECT_EQ(noua()->campuri.valoare("d"), "-3");

    struct Caz {
        Punct2 c;
        const char* d;
        double grade;
    };
    for (const Caz& c : std::vector<Caz>{{{5, 5}, "7.0711", 90}, {{-5, -5}, "-7.0711", 270}}) {
        cota("unghi", {{0, 0}, {10, 0}, {0, 10}}, c.c);
        const model::Forma* f = noua();
        EXPECT_EQ(f->orient, "u");
        EXPECT_EQ(f->campuri.valoare("d"), c.d);
        EXPECT_EQ(f->campuri.valoare("x3"), "0");
        EXPECT_EQ(f->campuri.valoare("y3"), "10");
        EXPECT_NEAR(geometrie::cota_geometrie(*ed.calc->val.value(f->nume)).val, c.grade, 1e-6);
        // The stored angle's label carries the degree sign.
        EXPECT_TRUE(ed.calc->texte.value(f->nume).endsWith(QChar(0x00B0)));
    }
    // A stored "u" mode counts as auto for the distance tool.
    p->cota_mod = "u";
    p->seteaza_unealta("cota");
    EXPECT_EQ(p->_mod_cota(), "auto");
}

TEST_F(Cote, PressDragReleasePicksTwoPointsFromSixPixels) {
    p->seteaza_unealta("cota");
    // 5 px (Manhattan) apart: one point.
    apasa(p.get(), la(0, 0));
    elibereaza(p.get(), la(0, 0) + QPointF(3, 2));
    EXPECT_EQ(p->_cota_puncte.size(), 1u);
    QTest::keyClick(p.get(), Qt::Key_Escape);
    EXPECT_TRUE(p->_cota_puncte.empty());
    EXPECT_EQ(p->unealta, "cota"); // the first Escape keeps the tool
    // 3 and 3: two points.
    apasa(p.get(), la(0, 0));
    muta(p.get(), la(0, 0) + QPointF(3, 3));
    elibereaza(p.get(), la(0, 0) + QPointF(3, 3));
    EXPECT_EQ(p->_cota_puncte.size(), 2u);
    EXPECT_FALSE(p->_cota_apasat);
    // A drag after the press that picked the last point picks nothing.
    p->seteaza_unealta("cota");
    apasa(p.get(), la(0, 0));
    elibereaza(p.get(), la(0, 0));
    apasa(p.get(), la(40, 0));
    elibereaza(p.get(), la(60, 20));
    EXPECT_EQ(p->_cota_puncte.size(), 2u);
    EXPECT_EQ(p->_cota_puncte[1].x, 40);
    // The angle: vertex dragged to the first arm, the second arm clicked.
    p->seteaza_unealta("unghi");
    trage(p.get(), la(0, 0), la(10, 0));
    EXPECT_EQ(p->_cota_puncte.size(), 2u);
    clic(p.get(), la(0, 10));
    EXPECT_EQ(p->_cota_puncte.size(), 3u);
    // Switching tools, also to the same one, drops what was picked.
    p->seteaza_unealta("unghi");
    EXPECT_TRUE(p->_cota_puncte.empty());
    EXPECT_TRUE(ed.doc->forme.isEmpty());
}

TEST_F(Cote, SnappedPointsAreLinkedAndFollowTheShape) {
    p->prindere = true;
    p->leaga = false; // dimensions link whatever the switch says
    pune({dreptunghi("A", 0, 0, 40, 20)});
    ed.layer_curent = "CONTUR";
    p->prinde(la(0, 0));
    const plansa::Legatura l1 = *p->_prins->legatura;
    p->prinde(la(40, 0));
    const plansa::Legatura l2 = *p->_prins->legatura;
    cota("cota", {{0, 0}, {40, 0}}, {20, -30});
    const model::Forma* f = noua();
    ASSERT_TRUE(f);
    EXPECT_EQ(f->campuri.valoare("x1"), l1.first);
    EXPECT_EQ(f->campuri.valoare("y1"), l1.second);
    EXPECT_EQ(f->campuri.valoare("x2"), l2.first);
    EXPECT_TRUE(f->cote.empty());
    EXPECT_TRUE(ed.doc->layer("COTE"));
    const QString n = f->nume;
    // A grid-only snap stores plain numbers.
    cota("cota", {{100, 100}, {130, 100}}, {115, 120});
    EXPECT_EQ(noua()->campuri.valoare("x1"), "100");
    // A grows: the first dimension measures the new width.
    ed.doc->forma("A")->campuri.seteaza("w", "55");
    ed.recalculeaza();
    EXPECT_EQ(ed.calc->texte.value(n), "55");
}

TEST_F(Cote, ModeChangeAndDecimals) {
    p->seteaza_unealta("cota");
    clic(p.get(), la(0, 0));
    p->seteaza_cota_mod("v");
    EXPECT_TRUE(p->_cota_puncte.empty());
    p->cota_zec = "2";
    p->cota_ht = 5;
    cota("cota", {{0, 0}, {100, 0}}, {50, 30});
    EXPECT_EQ(noua()->text, "2");
    EXPECT_EQ(noua()->campuri.valoare("ht"), "5");
    EXPECT_EQ(ed.calc->texte.value(noua()->nume), "0.00"); // vertical: no height
    p->seteaza_cota_mod("h");
    cota("cota", {{0, 0}, {100, 0}}, {50, 30});
    EXPECT_EQ(ed.calc->texte.value(noua()->nume), "100.00");
}

TEST(CotaText, NumberRule) {
    struct Caz {
        double v;
        const char* zec;
        const char* text;
    };
    for (const Caz& c : std::vector<Caz>{{12.3456, "0", "12"},
                                         {12.3456, "3", "12.346"},
                                         {12.5, "0", "12"},
                                         {13.5, "0", "14"},
                                         {12.3456, "", "12.35"},
                                         {10.0, "", "10"},
                                         {12345.678, "", "12345.7"},
                                         {999999.5, "", "1e+06"},
                                         {1234567, "", "1.23457e+06"},
                                         {2.675, "", "2.67"},
                                         {12.3456, "2.5", "12.35"},
                                         {12.3456, "-1", "12.35"},
                                         {-0.001, "2", "0.00"},
                                         {1.5, " +1 ", "1.5"}}) {
        SCOPED_TRACE(std::to_string(c.v) + " " + c.zec);
        EXPECT_EQ(plansa::_cota_text(c.v, c.zec), c.text);
    }
    // An absurd count is capped, not a string of a billion zeros.
    EXPECT_LE(plansa::_cota_text(1.0, "1000000000").size(), 30);
}
