// Rotation mode: arrows and centre, the angle from the press, Ctrl steps,
// a copy mid-rotation, the centre's own drag and the one undo step.

#include "evenimente.h"

#include <cmath>
#include <numbers>

using namespace ajutor;
using namespace evenimente;
using plansa::Plansa;

namespace {

class ModRotire : public Gest {
public:
    ModRotire() {
        p->prindere = false;
        pune({dreptunghi("A", 0, 0, 100, 50), dreptunghi("B", 300, 0, 2, 2)});
        ed.selecteaza({"A"});
        p->mod_rotire = true;
    }
    // The arrow of corner i of A.
    QPointF sageata(int i) const { return p->_manere_rotire().at(static_cast<size_t>(i)); }
    // The widget point at `grade` degrees and 40 mm from A's middle.
    QPointF la_unghi(double grade) const {
        const double t = grade * std::numbers::pi / 180;
        return la(50 + 40 * std::cos(t), 25 + 40 * std::sin(t));
    }
};

} // namespace

TEST(UnghiRotire, ReducereaPasiiSiEticheta) {
    const struct {
        double a;
        bool pas;
        double r;
    } cazuri[] = {
        {20, false, 20},     {-340, false, 20}, {180, false, -180}, {540, false, -180},
        {-180, false, -180}, {7.5, true, 0},    {22.5, true, 30},   {37.5, true, 30},
        {52.5, true, 60},    {179, true, 180},  {-180, true, -180}, {-7.4, true, -0.0},
    };
    for (const auto& c : cazuri)
        EXPECT_EQ(plansa::_unghi_rotire(c.a, c.pas), c.r) << c.a << (c.pas ? " pas" : "");
    const std::pair<double, const char*> texte[] = {
        {15.0, "15°"}, {-37.456, "-37.46°"}, {-0.001, "0°"}, {12.3456, "12.35°"}, {-180, "-180°"}};
    for (const auto& [a, t] : texte)
        EXPECT_EQ(plansa::_text_unghi(a), QString::fromUtf8(t));
}

TEST_F(ModRotire, SagetileSiCentrulSeLovescInPatrate) {
    const QPointF s0 = la(0, 0) + QPointF(-12, 12);
    EXPECT_EQ(sageata(0), s0);
    EXPECT_EQ(sageata(2), la(100, 50) + QPointF(12, -12));
    EXPECT_EQ(p->_maner_rotire_la(s0 + QPointF(9, 9)), 0);
    EXPECT_EQ(p->_maner_rotire_la(s0 + QPointF(9.5, 0)), std::nullopt);
    EXPECT_EQ(p->_maner_rotire_la(s0 + QPointF(0, -9.5)), std::nullopt);
    EXPECT_TRUE(p->_pe_centru_rotire(la(50, 25) + QPointF(-9, 9)));
    EXPECT_FALSE(p->_pe_centru_rotire(la(50, 25) + QPointF(-9.5, 0)));
    // Rotation mode hides the handles from the hit test.
    EXPECT_EQ(p->_maner_la(la(0, 0) + QPointF(-9, 9)), std::nullopt);

    // A shape of 2 mm: the squares of centre and arrow overlap; the centre wins.
    ed.selecteaza({"B"});
    p->mod_rotire = true;
    const QPointF c = la(301, 301 - 300);
    const QPointF ambele = c + QPointF(-7, 7);
    EXPECT_TRUE(p->_pe_centru_rotire(ambele));
    EXPECT_EQ(p->_maner_rotire_la(ambele), 0);
    muta(p.get(), ambele, Qt::NoButton);
    EXPECT_EQ(p->cursor().shape(), Qt::SizeAllCursor);
    apasa(p.get(), ambele);
    EXPECT_EQ(p->_trage, "centru_rot");
    elibereaza(p.get(), ambele);
    // However small the box, arrows stay 24 px apart.
    const auto m = p->_manere_rotire();
    EXPECT_GE(m[1].x() - m[0].x(), 24);
    EXPECT_GE(m[0].y() - m[3].y(), 24);

    // Other tools and a box being dragged show no arrows.
    p->seteaza_unealta("dreptunghi");
    EXPECT_TRUE(p->_manere_rotire().empty());
    p->seteaza_unealta("selectie");
    p->_trage = "chenar";
    EXPECT_TRUE(p->_manere_rotire().empty());
    EXPECT_FALSE(p->_pe_centru_rotire(c));
    p->_trage.reset();
}

TEST_F(ModRotire, UnghiulEsteTotdeaunaDeLaApasare) {
    const qsizetype pasi = ed._undo.size();
    apasa(p.get(), sageata(1));
    ASSERT_TRUE(p->_rot);
    EXPECT_EQ(p->_rot->cx, 50);
    EXPECT_EQ(p->_rot->cy, 25);
    p->_rot->a0 = 0; // the press as if at 0 degrees
    muta(p.get(), la_unghi(90));
    EXPECT_NEAR(p->_rot_unghi, 90, 1e-9);
    EXPECT_NEAR(cutie("A")[2] - cutie("A")[0], 50, 1e-6);
    muta(p.get(), la_unghi(-90));
    EXPECT_NEAR(p->_rot_unghi, -90, 1e-9);
    // Ctrl counts at each move.
    muta(p.get(), la_unghi(40), Qt::LeftButton, Qt::ControlModifier);
    EXPECT_EQ(p->_rot_unghi, 45);
    muta(p.get(), la_unghi(40));
    EXPECT_NEAR(p->_rot_unghi, 40, 1e-9);
    // Back at the press: the shape as it was.
    muta(p.get(), la_unghi(0));
    EXPECT_NEAR(cutie("A")[0], 0, 1e-9);
    EXPECT_NEAR(cutie("A")[3], 50, 1e-9);
    muta(p.get(), la_unghi(90));
    elibereaza(p.get(), la_unghi(90));
    EXPECT_EQ(ed._undo.size(), pasi + 1);
    EXPECT_EQ(p->_rot, std::nullopt);
    EXPECT_FALSE(p->_mutat);
    ed.anuleaza();
    EXPECT_EQ(cutie("A"), (calcul::Cutie{0, 0, 100, 50}));

    // Crossing the left of the centre: 170 to -170 is +20.
    apasa(p.get(), sageata(1));
    p->_rot->a0 = 170;
    muta(p.get(), la_unghi(-170));
    EXPECT_NEAR(p->_rot_unghi, 20, 1e-9);
    elibereaza(p.get(), la_unghi(-170));

    // A press and release on an arrow records nothing.
    const qsizetype inainte = ed._undo.size();
    clic(p.get(), sageata(3));
    EXPECT_EQ(ed._undo.size(), inainte);
}

TEST_F(ModRotire, CopiaRotitaSiRepetarea) {
    apasa(p.get(), sageata(1));
    p->_rot->a0 = 0;
    muta(p.get(), la_unghi(90));
    apasa(p.get(), la_unghi(90), Qt::RightButton);
    apasa(p.get(), la_unghi(90), Qt::RightButton);
    EXPECT_EQ(mesaje.count("Copy: the original stays in place."), 1);
    ASSERT_EQ(ed.doc->forme.size(), 3);
    const QString copie = ed.doc->forme.last()->nume;
    EXPECT_EQ(sel(), QStringList{copie});
    EXPECT_EQ(cutie("A"), (calcul::Cutie{0, 0, 100, 50}));
    EXPECT_NEAR(cutie(copie)[2] - cutie(copie)[0], 50, 1e-6);
    // Arrows stay for the copies, the gesture goes on from its start.
    EXPECT_TRUE(p->mod_rotire);
    EXPECT_FALSE(p->_manere_rotire().empty());
    muta(p.get(), la_unghi(180));
    EXPECT_NEAR(p->_rot_unghi, -180, 1e-9);
    EXPECT_NEAR(cutie(copie)[2] - cutie(copie)[0], 100, 1e-6);
    muta(p.get(), la_unghi(90));
    const qsizetype pasi = ed._undo.size();
    elibereaza(p.get(), la_unghi(90));
    EXPECT_EQ(ed._undo.size(), pasi + 1);
    EXPECT_TRUE(p->mod_rotire);
    // Duplicate turns the next copy by the same angle about the same centre.
    ed.duplica();
    const QString a_doua = ed.doc->forme.last()->nume;
    EXPECT_NEAR(cutie(a_doua)[0], 0, 1e-6);
    EXPECT_NEAR(cutie(a_doua)[2], 100, 1e-6);
    ed.anuleaza();
    ed.anuleaza();
    EXPECT_EQ(ed.doc->forme.size(), 2);
    EXPECT_EQ(cutie("A"), (calcul::Cutie{0, 0, 100, 50}));
}

TEST_F(ModRotire, CentrulSeTrageSiRevine) {
    p->prindere = true;
    p->prinderi.remove("grila");
    apasa(p.get(), la(50, 25));
    EXPECT_EQ(p->_trage, "centru_rot");
    // It snaps to B's corner.
    muta(p.get(), la(300.5, 0.5));
    EXPECT_EQ(p->_centru_rot, (Punct2{300, 0}));
    elibereaza(p.get(), la(300.5, 0.5));
    EXPECT_EQ(p->_prins, std::nullopt);
    EXPECT_EQ(mesaje.last(), "Rotation center moved. Double-click it = back to the middle.");
    EXPECT_TRUE(p->_pe_centru_rotire(la(300, 0)));
    // A rotation now turns about the placed centre.
    apasa(p.get(), sageata(0));
    EXPECT_EQ(p->_rot->cx, 300);
    EXPECT_EQ(p->_rot->cy, 0);
    elibereaza(p.get(), sageata(0));
}
