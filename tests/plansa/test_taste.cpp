// The wheel zooms about the pointer with a run that speeds up; the keys
// back out one level at a time, finish, and nudge the selection.

#include "evenimente.h"

#include <QKeyEvent>
#include <cmath>

using namespace ajutor;
using namespace evenimente;

namespace {

class Taste : public Gest {
public:
    // The key as the canvas sees it; true when it kept it.
    bool tasta(int k, Qt::KeyboardModifiers m = {}) {
        QKeyEvent e(QEvent::KeyPress, k, m);
        e.setAccepted(true);
        QApplication::sendEvent(p.get(), &e);
        return e.isAccepted();
    }
};

} // namespace

TEST_F(Taste, RotitaAccelereazaIntrUnSens) {
    const QPointF unde(300, 200);
    const Punct2 sub = p->la_lume(unde);
    const QPoint in(0, 120), afara(0, -120);
    const struct {
        double dupa; // seconds since the step before
        QPoint unghi;
        Qt::KeyboardModifiers mod;
        double factor;
        const char* de_ce;
    } pasi[] = {
        {1.0, in, {}, 1.2, "the first step after a pause"},
        {0.05, in, {}, std::pow(1.2, 1.5), "a quick second step"},
        {0.05, afara, {}, 1 / 1.2, "the other way"},
        {0.09, afara, {}, 1 / 1.2, "0.09 s is a pause"},
        {1.0, in, Qt::ControlModifier, std::pow(1.2, 3), "Ctrl: at least 1.2 cubed"},
        {1.0, QPoint(120, 0), {}, 1 / 1.2, "a horizontal wheel zooms out"},
    };
    for (const auto& c : pasi) {
        timp += c.dupa;
        const double z = p->z;
        rotita(p.get(), unde, c.unghi, c.mod);
        EXPECT_NEAR(p->z / z, c.factor, 1e-12) << c.de_ce;
        const Punct2 acum = p->la_lume(unde);
        EXPECT_NEAR(acum.x, sub.x, 1e-9) << c.de_ce;
        EXPECT_NEAR(acum.y, sub.y, 1e-9) << c.de_ce;
    }
    // A long quick run never goes past level 6.
    p->z = 0.001;
    timp += 1;
    for (int i = 0; i < 9; ++i) {
        const double z = p->z;
        timp += 0.01;
        rotita(p.get(), unde, in);
        EXPECT_LE(p->z / z, std::pow(1.2, 4) + 1e-12);
        if (i >= 6) {
            EXPECT_NEAR(p->z / z, std::pow(1.2, 4), 1e-12);
        }
    }
    // The limits hold and the point under the pointer does not drift.
    p->z = 450;
    const Punct2 inainte = p->la_lume(unde);
    timp += 1;
    rotita(p.get(), unde, in);
    EXPECT_EQ(p->z, 500);
    EXPECT_NEAR(p->la_lume(unde).x, inainte.x, 1e-9);
    EXPECT_NEAR(p->la_lume(unde).y, inainte.y, 1e-9);
    p->z = 0.0001;
    timp += 1;
    rotita(p.get(), unde, afara);
    EXPECT_EQ(p->z, 0.0001);
}

TEST_F(Taste, EscapeIeseCateUnNivel) {
    pune({dreptunghi("A", 0, 0, 10, 10)});
    ed.selecteaza({"A"});
    p->seteaza_unealta("polilinie");
    p->_poli = {{0, 0}, {10, 0}, {10, 10}};
    EXPECT_TRUE(tasta(Qt::Key_Backspace));
    EXPECT_EQ(p->_poli.size(), 2u);
    EXPECT_TRUE(tasta(Qt::Key_Escape));
    EXPECT_TRUE(p->_poli.empty());
    EXPECT_EQ(ed.doc->forme.size(), 1);
    EXPECT_EQ(p->unealta, "polilinie");
    EXPECT_EQ(p->cursor().shape(), Qt::CrossCursor);
    EXPECT_TRUE(tasta(Qt::Key_Escape));
    EXPECT_EQ(p->unealta, "selectie");
    EXPECT_EQ(p->cursor().shape(), Qt::ArrowCursor);
    EXPECT_TRUE(tasta(Qt::Key_Escape));
    EXPECT_TRUE(sel().isEmpty());

    // The dimension's points go, the tool stays.
    p->seteaza_unealta("cota");
    p->_cota_puncte = {{0, 0}};
    p->_curent = Punct2{5, 5};
    EXPECT_TRUE(tasta(Qt::Key_Escape));
    EXPECT_TRUE(p->_cota_puncte.empty());
    EXPECT_EQ(p->_curent, std::nullopt);
    EXPECT_EQ(p->unealta, "cota");

    // A calibration ends before anything else but an envelope.
    p->_calibrare = std::vector<Punct2>{{1, 1}};
    p->_cota_puncte = {{0, 0}};
    EXPECT_TRUE(tasta(Qt::Key_Escape));
    EXPECT_EQ(p->_calibrare, std::nullopt);
    EXPECT_EQ(p->_cota_puncte.size(), 1u);

    // An envelope is cancelled first, polyline points or not; Enter applies.
    QSignalSpy anvelopa(p.get(), &plansa::Plansa::anvelopa_schimbata);
    p->seteaza_unealta("polilinie");
    p->_poli = {{0, 0}, {10, 0}};
    p->anvelopa = plansa::Plansa::Anvelopa{.forme = {"A"}};
    EXPECT_TRUE(tasta(Qt::Key_Escape));
    EXPECT_FALSE(p->anvelopa);
    EXPECT_EQ(p->_poli.size(), 2u);
    p->anvelopa = plansa::Plansa::Anvelopa{.forme = {"A"}};
    EXPECT_TRUE(tasta(Qt::Key_Enter));
    EXPECT_FALSE(p->anvelopa);
    EXPECT_EQ(p->_poli.size(), 2u);
    EXPECT_EQ(anvelopa.count(), 2);
}

TEST_F(Taste, EnterTerminaPoliliniaAltfelTrece) {
    p->seteaza_unealta("polilinie");
    p->_poli = {{0, 0}, {10, 0}};
    EXPECT_TRUE(tasta(Qt::Key_Return));
    EXPECT_TRUE(p->_poli.empty());
    ASSERT_EQ(ed.doc->forme.size(), 1);
    EXPECT_FALSE(ed.doc->forme.first()->inchisa);
    // Without points Return, Enter and Backspace go to the window.
    for (const int k :
         {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Backspace, Qt::Key_A, Qt::Key_Delete})
        EXPECT_FALSE(tasta(k)) << k;
}

TEST_F(Taste, SageteleImpingSelectia) {
    pune({dreptunghi("A", 0, 0, 10, 10)});
    const qsizetype pasi = ed._undo.size();
    tasta(Qt::Key_Left); // nothing selected: nothing moves
    EXPECT_EQ(ed._undo.size(), pasi);
    ed.selecteaza({"A"});
    const struct {
        int k;
        Qt::KeyboardModifiers mod;
        const char *x, *y;
    } cazuri[] = {
        {Qt::Key_Right, {}, "1", "0"},
        {Qt::Key_Up, {}, "1", "1"},
        {Qt::Key_Down, Qt::ShiftModifier, "1", "-9"},
        {Qt::Key_Left, Qt::ControlModifier, "0", "-9"},
        {Qt::Key_Left, Qt::ShiftModifier | Qt::AltModifier, "-10", "-9"},
    };
    for (const auto& c : cazuri) {
        EXPECT_TRUE(tasta(c.k, c.mod));
        EXPECT_EQ(camp("A", "x"), c.x);
        EXPECT_EQ(camp("A", "y"), c.y);
    }
    EXPECT_EQ(ed._undo.size(), pasi + 5);
}
