// Handles of a whole selection: which press scales the selection as a
// whole, uniform scaling and one-axis stretching from the drawing at the
// press, one undo step per drag; the hover cursor; and the painted handles,
// frame, press box, axis guide and rotation label, read back from grab().

#include "desen.h"
#include "evenimente.h"

#include "transformari/transformari.h"

#include <QPainter>
#include <QSignalSpy>

using namespace ajutor;
using namespace evenimente;

namespace {

// Two squares whose common box is (0, 0, 40, 40): 80 px a side at 2 px/mm,
// so all eight handles show. C stays out of the selection.
class ManereSelectie : public Gest {
public:
    ManereSelectie() {
        p->prindere = false;
        pune({dreptunghi("A", 0, 0, 16, 16), dreptunghi("B", 24, 24, 16, 16),
              dreptunghi("C", 200, 0, 10, 10)});
        ed.selecteaza({"A", "B"});
    }
    // The pointer that puts handle `colt`'s anchor on the world point (x, y):
    // the handle stands 9 px out of the box, and the grab keeps that.
    QPointF spre(int colt, double x, double y) const {
        static constexpr int impins[8][2] = {{-1, 1}, {1, 1}, {1, -1}, {-1, -1},
                                             {0, 1},  {1, 0}, {0, -1}, {-1, 0}};
        return la(x, y) + QPointF(impins[colt][0] * 9, impins[colt][1] * 9);
    }
    QPointF maner(int colt) const {
        const Punct2 a = plansa::Plansa::_punct_maner({0, 0, 40, 40}, colt);
        return spre(colt, a.x, a.y);
    }
    calcul::Cutie cutie_sel() { return *p->_cutie_selectie(); }
};

} // namespace

TEST_F(ManereSelectie, ScalareaSiIntindereaDinStareaDeLaApasare) {
    const struct {
        int colt;
        Punct2 la;
        calcul::Cutie cutie;
    } cazuri[] = {
        // Corners scale by the larger ratio about the opposite corner.
        {2, {80, 20}, {0, 0, 80, 80}},
        {0, {-40, 20}, {-40, -40, 40, 40}},
        {1, {60, 30}, {0, -20, 60, 40}},
        // Across the fixed corner: scaled on the same side, never mirrored.
        {2, {-80, -80}, {0, 0, 80, 80}},
        // Sides stretch one axis and land exactly on the pointer.
        {5, {100, 20}, {0, 0, 100, 40}},
        {6, {20, 20}, {0, 0, 40, 20}},
        {7, {-40, 20}, {-40, 0, 40, 40}},
        {4, {20, -20}, {0, -20, 40, 40}},
    };
    for (const auto& c : cazuri) {
        SCOPED_TRACE(c.colt);
        const qsizetype pasi = ed._undo.size();
        trage(p.get(), maner(c.colt), spre(c.colt, c.la.x, c.la.y));
        EXPECT_EQ(cutie_sel(), c.cutie);
        EXPECT_EQ(ed._undo.size(), pasi + 1);
        ed.anuleaza();
        EXPECT_EQ(cutie_sel(), (calcul::Cutie{0, 0, 40, 40}));
        EXPECT_EQ(cutie("A"), (calcul::Cutie{0, 0, 16, 16}));
    }
}

TEST_F(ManereSelectie, PasiiNuSeAdunaSiFixulNuSchimbaNimic) {
    QSignalSpy selectii(&ed, &editor::Editor::selectie_schimbata);
    const model::FormaPtr c = ed.doc->forme.at(2);
    apasa(p.get(), maner(2));
    EXPECT_EQ(p->_maner->nume, std::nullopt);
    muta(p.get(), spre(2, 80, 80));
    muta(p.get(), spre(2, 60, 20));
    EXPECT_EQ(cutie_sel(), (calcul::Cutie{0, 0, 60, 60}));
    // On the fixed corner the factor is 0: the last step's drawing stays.
    muta(p.get(), spre(2, 0, 0));
    EXPECT_EQ(cutie_sel(), (calcul::Cutie{0, 0, 60, 60}));
    // Back on the pressed handle: the drawing at the press.
    muta(p.get(), maner(2));
    EXPECT_EQ(cutie_sel(), (calcul::Cutie{0, 0, 40, 40}));
    muta(p.get(), spre(2, 80, 80));
    // A shape the drag never touched is the very same object, and the
    // replays announced no selection change (rotation mode would go).
    EXPECT_EQ(ed.doc->forme.at(2), c);
    EXPECT_EQ(selectii.count(), 0);
    EXPECT_EQ(ed.selectie, (QStringList{"A", "B"}));
    const qsizetype pasi = ed._undo.size();
    elibereaza(p.get(), spre(2, 80, 80));
    EXPECT_EQ(ed._undo.size(), pasi + 1);
    EXPECT_EQ(p->_maner, std::nullopt);
    ed.anuleaza();
    EXPECT_EQ(cutie_sel(), (calcul::Cutie{0, 0, 40, 40}));

    // A side along an axis without extent changes nothing.
    pune({linie("L", 0, 100, 60, 100), linie("M", 80, 100, 100, 100)});
    ed.selecteaza({"L", "M"});
    const QPointF sus = la(50, 100) + QPointF(0, -9);
    ASSERT_EQ(p->_maner_la(sus), 6);
    trage(p.get(), sus, sus + QPointF(0, -40));
    EXPECT_EQ(*p->_cutie_selectie(), (calcul::Cutie{0, 100, 100, 100}));
    ed.selecteaza({"L"});
    EXPECT_TRUE(p->_colturi().empty()) << "a single line has no handles";
}

TEST_F(ManereSelectie, FiecarePasEOTrecereDinCeaDeLaApasare) {
    // C is locked to B's right side, so it follows every step. Each step is
    // one pass made from the press pass, equal to a pass of the drawing from
    // scratch, and the canvas shows what a canvas new to it would.
    ASSERT_FALSE(ed.blocheaza("C", "st", "B", "dr"));
    ed.selecteaza({"A", "B"});
    const int64_t la_apasare = ed.calc->numar;
    apasa(p.get(), maner(2));
    const struct {
        Punct2 la;
        double dr_c;
    } pasi[] = {
        {{80, 80}, 250}, {{60, 20}, 230}, {{60, 20}, 230}, {{40, 40}, 210}, {{90, 10}, 260}};
    for (const auto& pas : pasi) {
        SCOPED_TRACE(pas.la.x);
        muta(p.get(), spre(2, pas.la.x, pas.la.y));
        EXPECT_EQ(ed.calc->numar_anterior, la_apasare);
        EXPECT_EQ(cutie("C")[2], pas.dr_c);
        calcul::Calcul nou(*ed.doc);
        for (const model::FormaPtr& f : ed.doc->forme) {
            EXPECT_EQ(ed.calc->cutii.value(f->nume), nou.cutii.value(f->nume))
                << f->nume.toStdString();
            EXPECT_EQ(*ed.calc->val.value(f->nume), *nou.val.value(f->nume));
        }
        auto q = proaspata();
        q->_forme_langa(0, 0, 0);
        ASSERT_EQ(p->_prindere_forme.size(), q->_prindere_forme.size());
        for (const auto& [k, d] : q->_prindere_forme) {
            const plansa::IntrarePtr e = p->_prindere_forme.valoare(k);
            ASSERT_TRUE(e) << k.toStdString();
            EXPECT_EQ(e->sig, d->sig) << k.toStdString();
            EXPECT_EQ(e->cutie, d->cutie) << k.toStdString();
        }
    }
    const qsizetype inainte = ed._undo.size();
    elibereaza(p.get(), spre(2, 90, 10));
    EXPECT_EQ(ed._undo.size(), inainte + 1);
    ed.anuleaza();
    EXPECT_EQ(cutie_sel(), (calcul::Cutie{0, 0, 40, 40}));
    EXPECT_EQ(cutie("C"), (calcul::Cutie{200, 0, 210, 10}));
}

TEST_F(ManereSelectie, VariabilaRescrisaRevineLaFiecarePas) {
    // A's width is a variable: each step rewrites it from its value at the press.
    ed.doc->variabile.append(model::Variabila{"lat", "16"});
    ed.doc->forma("A")->campuri.seteaza("w", "lat");
    ed.recalculeaza();
    apasa(p.get(), maner(2));
    muta(p.get(), spre(2, 80, 80));
    EXPECT_EQ(ed.doc->variabile.at(0).formula, "32");
    muta(p.get(), spre(2, 60, 60));
    EXPECT_EQ(ed.doc->variabile.at(0).formula, "24");
    EXPECT_EQ(camp("A", "w"), "lat");
    EXPECT_EQ(cutie_sel(), (calcul::Cutie{0, 0, 60, 60}));
    elibereaza(p.get(), spre(2, 60, 60));
    ed.anuleaza();
    EXPECT_EQ(ed.doc->variabile.at(0).formula, "16");
    EXPECT_EQ(cutie_sel(), (calcul::Cutie{0, 0, 40, 40}));
}

TEST_F(ManereSelectie, CuReguliDeCopiereTotDesenulRevine) {
    // C repeated twice: copies are regenerated by every pass, so each step
    // takes back the whole drawing at the press.
    ed._pune_regula({ed.doc->forma_ptr("C")}, transformari::translatie(20, 0), 2);
    ed.recalculeaza();
    ASSERT_GT(ed.doc->forme.size(), 3);
    ed.selecteaza({"A", "B"});
    apasa(p.get(), maner(2));
    muta(p.get(), spre(2, 80, 80));
    muta(p.get(), spre(2, 60, 20));
    EXPECT_EQ(cutie_sel(), (calcul::Cutie{0, 0, 60, 60}));
    elibereaza(p.get(), spre(2, 60, 20));
    EXPECT_EQ(cutie("C"), (calcul::Cutie{200, 0, 210, 10}));
    ed.anuleaza();
    EXPECT_EQ(cutie_sel(), (calcul::Cutie{0, 0, 40, 40}));
}

TEST_F(ManereSelectie, CeApasareScaleazaSelectiaIntreaga) {
    // A free curve: a polyline of plain numbers with an arc.
    pune({polilinie("P", {{"0", "0", "0.4"}, {"30", "0"}, {"30", "20"}}, true),
          polilinie("Q", {{"0", "0"}, {"30", "0"}, {"30", "20"}}, true),
          text("T", 0, 0, "Quilvane")});
    const struct {
        QString nume;
        bool intreaga;
    } cazuri[] = {{"A", false}, {"Q", false}, {"P", true}, {"T", true}};
    for (const auto& c : cazuri) {
        SCOPED_TRACE(c.nume.toStdString());
        ed.selecteaza({c.nume});
        const calcul::Cutie b = cutie(c.nume);
        const QPointF h = la(b[0], b[1]) + QPointF(-9, 9);
        apasa(p.get(), h);
        ASSERT_EQ(p->_trage, "maner");
        EXPECT_EQ(p->_maner->nume.has_value(), !c.intreaga);
        EXPECT_EQ(p->_maner->cutie(), b);
        elibereaza(p.get(), h);
    }
    // The text grows as a whole from its handle.
    ed.selecteaza({"T"});
    const calcul::Cutie t = cutie("T");
    const QPointF h = la(t[2], t[3]) + QPointF(9, -9);
    trage(p.get(), h, la(t[0] + 2 * (t[2] - t[0]), t[3]) + QPointF(9, -9));
    const calcul::Cutie mare = cutie("T");
    EXPECT_NEAR((mare[2] - mare[0]) / (t[2] - t[0]), 2.0, 0.05);
    EXPECT_NEAR(mare[0], t[0], 0.5);
}

TEST_F(ManereSelectie, CursorulArataCeFaceApasarea) {
    using C = Qt::CursorShape;
    const std::pair<QPointF, C> cazuri[] = {
        {maner(0), Qt::SizeBDiagCursor}, {maner(2), Qt::SizeBDiagCursor},
        {maner(1), Qt::SizeFDiagCursor}, {maner(3), Qt::SizeFDiagCursor},
        {maner(4), Qt::SizeVerCursor},   {maner(6), Qt::SizeVerCursor},
        {maner(5), Qt::SizeHorCursor},   {maner(7), Qt::SizeHorCursor},
        {la(8, 8), Qt::SizeAllCursor},   {la(100, 100), Qt::ArrowCursor},
    };
    for (const auto& [unde, forma] : cazuri) {
        muta(p.get(), unde, Qt::NoButton);
        EXPECT_EQ(p->cursor().shape(), forma) << unde.x() << "," << unde.y();
    }
    // Rotation mode: the centre, an arrow, and a shape away from both.
    p->mod_rotire = true;
    muta(p.get(), la(20, 20), Qt::NoButton);
    EXPECT_EQ(p->cursor().shape(), Qt::SizeAllCursor);
    muta(p.get(), la(40, 40) + QPointF(12, -12), Qt::NoButton);
    EXPECT_EQ(p->cursor().shape(), Qt::BitmapCursor);
    muta(p.get(), maner(5), Qt::NoButton);
    EXPECT_EQ(p->cursor().shape(), Qt::ArrowCursor) << "no handles in rotation mode";
    muta(p.get(), la(8, 8), Qt::NoButton);
    EXPECT_EQ(p->cursor().shape(), Qt::SizeAllCursor);
}

namespace {

// The same drawing painted by the painter alone.
class ManereDesen : public ManereSelectie {
public:
    ManereDesen() {
        p->_gl.reset();
        p->_gl_incercat = true;
    }
    QImage poza() { return p->grab().toImage().convertToFormat(QImage::Format_RGB32); }
};

const QColor ALB(0xff, 0xff, 0xff);
// The 1 px pens fall between pixels and are shaded with the background, so
// each colour is told by its shape: orange "#ff7a00", the guide's pink
// "#e0457b" and the press box's grey "#7a8699", at full strength or halved.
bool oranj(QRgb q) {
    return qRed(q) > 200 && qGreen(q) >= 100 && qGreen(q) <= 200 && qRed(q) - qBlue(q) > 60;
}
bool roz(QRgb q) {
    return qRed(q) > 200 && qBlue(q) > qGreen(q) + 20 && qRed(q) - qGreen(q) > 40;
}
bool gri(QRgb q) {
    return qRed(q) >= 110 && qRed(q) <= 200 && qBlue(q) > qRed(q) + 8;
}

} // namespace

TEST_F(ManereDesen, ManereleSiRamaSelectiei) {
    const QImage img = poza();
    img.save(captura_desen("manere_doua_forme"));
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        const QPoint c = maner(i).toPoint();
        EXPECT_TRUE(aproape(img.pixel(c), ALB));
        // The outline of the 10 x 10 square or the bar along its side.
        const QPoint margine =
            i == 5 || i == 7 ? QPoint(c.x() - 3, c.y()) : QPoint(c.x(), c.y() - 5);
        EXPECT_GT(numara(img, QRect(margine - QPoint(1, 1), QSize(3, 3)), oranj), 0);
    }
    // The dashed frame through the corner handles' centres, 9 px out.
    const int y = maner(3).toPoint().y();
    const int pe_rama = numara(img, QRect(maner(3).toPoint().x() + 10, y - 1, 60, 2), oranj);
    EXPECT_GT(pe_rama, 15);
    EXPECT_LT(pe_rama, 110) << "dashed, not solid";

    // One shape alone: handles, no frame.
    ed.selecteaza({"A"});
    const QImage una = poza();
    una.save(captura_desen("manere_o_forma"));
    const QPoint h3 = (la(0, 16) + QPointF(-9, -9)).toPoint();
    EXPECT_TRUE(aproape(una.pixel(h3), ALB));
    EXPECT_EQ(numara(una, QRect(h3.x() + 8, h3.y() - 1, 8, 2), oranj), 0);
}

TEST_F(ManereDesen, CutiaDeLaApasareSiGhidulAxei) {
    p->prindere = true;
    p->prinderi.remove("grila");
    // The right side dragged near x = 200, C's left side, away from its points.
    apasa(p.get(), maner(5));
    muta(p.get(), spre(5, 197, 20));
    ASSERT_TRUE(p->_lipit_axa);
    const QImage img = poza();
    img.save(captura_desen("manere_cutie_apasare_ghid"));
    // The guide spans the whole widget at x = 200.
    const int gx = qRound(la(200, 0).x());
    for (const int y : {5, 300, 770})
        EXPECT_GT(numara(img, QRect(gx - 1, y - 6, 3, 12), roz), 0) << y;
    // The grey box of the press stays on (0, 0, 40, 40); the top edge's
    // middle is past the stretched shapes' own outline there.
    const QPoint s = la(20, 40).toPoint();
    EXPECT_GT(numara(img, QRect(s.x() - 12, s.y() - 1, 24, 3), gri), 0);
    // No orange frame while a handle is dragged.
    const int yr = maner(3).toPoint().y();
    EXPECT_EQ(numara(img, QRect(maner(3).toPoint().x() + 10, yr - 1, 60, 2), oranj), 0);
    elibereaza(p.get(), spre(5, 197, 20));
}

TEST_F(ManereDesen, SagetileSiUnghiulInTimpulRotirii) {
    ed.selecteaza({"A", "B"});
    p->mod_rotire = true;
    const QPointF s2 = la(40, 40) + QPointF(12, -12);
    apasa(p.get(), s2);
    // A quarter turn counter-clockwise about the middle (20, 20).
    const QPointF tinta = la(0, 40) + QPointF(-12, -12);
    muta(p.get(), tinta);
    ASSERT_EQ(p->_rot_unghi, 90);
    const QImage img = poza();
    img.save(captura_desen("rotire_sageti_unghi"));
    // The label box just down-right of the pointer: white, with orange text.
    const QRect eticheta(qRound(tinta.x()) + 15, qRound(tinta.y()) + 11, 20, 18);
    EXPECT_GT(numara(img, eticheta, [](QRgb q) { return aproape(q, ALB, 6); }), 100);
    EXPECT_GT(numara(img, eticheta, oranj), 5);
    // The arrows are there, the handles are not.
    const std::vector<QPointF> sageti = p->_manere_rotire();
    ASSERT_EQ(sageti.size(), 4u);
    EXPECT_EQ(p->_maner_la(maner(5)), std::nullopt);
    elibereaza(p.get(), tinta);
}

TEST_F(ManereDesen, RamaUneiSelectiiUriasePeEcran) {
    // A billion millimetres at the largest zoom: the frame runs far past
    // every side of the widget, yet its top edge shows dashed across it.
    pune({dreptunghi("D", -5e8, 0, 1e9, 40)});
    ed.selecteaza({"A", "D"});
    p->z = 500;
    p->tx = 540 - 20 * 500.0;
    p->ty = 100 + 40 * 500.0;
    const QImage img = poza();
    const int y = qRound(p->la_ecran(0, 40).y()) - 9;
    img.save(captura_desen("manere_selectie_uriasa"));
    const int portocalii = numara(img, QRect(0, y - 1, 1080, 2), oranj);
    EXPECT_GT(portocalii, 200);
    EXPECT_LT(portocalii, 1500);
}

// The size readout of a selection stands clear of every handle painted
// after it: a single shape and a whole selection, wide and narrower than
// the readout, in rotation mode too. Each is painted alone onto a clear
// picture, and no pixel of the text is one a handle covers.
TEST_F(ManereSelectie, TheSizeReadoutStandsClearOfTheHandles) {
    pune({dreptunghi("L", 0, 100, 150, 40)});
    struct Caz {
        const char* nume;
        QStringList alese;
        bool rotire;
    };
    const Caz cazuri[] = {
        {"one wide rectangle", {"L"}, false},
        {"one rectangle narrower than the readout", {"A"}, false},
        {"a selection of two", {"A", "B"}, false},
        {"a small rectangle", {"C"}, false},
        {"one rectangle, rotation mode", {"L"}, true},
        {"a narrow one, rotation mode", {"A"}, true},
    };
    for (const Caz& c : cazuri) {
        SCOPED_TRACE(c.nume);
        ed.selecteaza(c.alese);
        p->mod_rotire = c.rotire;
        const auto pictat = [&](const std::function<void(QPainter&)>& fa) {
            QImage img(p->size(), QImage::Format_ARGB32_Premultiplied);
            img.fill(Qt::transparent);
            QPainter q(&img);
            fa(q);
            return img;
        };
        const QImage text = pictat([&](QPainter& q) { p->_cote(q); });
        const QImage manere = pictat([&](QPainter& q) { p->_manere(q); });
        int scrisi = 0, acoperiti = 0;
        for (int y = 0; y < text.height(); ++y)
            for (int x = 0; x < text.width(); ++x) {
                if (qAlpha(text.pixel(x, y)) < 64) continue;
                ++scrisi;
                if (qAlpha(manere.pixel(x, y)) > 0) ++acoperiti;
            }
        EXPECT_GT(scrisi, 20) << "no readout painted";
        EXPECT_EQ(acoperiti, 0);
        int pictati = 0;
        for (int y = 0; y < manere.height(); ++y)
            for (int x = 0; x < manere.width(); ++x)
                pictati += qAlpha(manere.pixel(x, y)) > 0;
        EXPECT_GT(pictati, 20) << "no handles painted";
    }
}
