// The release ends every gesture with at most one undo step; still clicks
// switch rotation mode; the double clicks finish, reset, edit and enter
// node editing.

#include "evenimente.h"

using namespace ajutor;
using namespace evenimente;

namespace {

class Eliberare : public Gest {
public:
    Eliberare() {
        p->prindere = false;
        pune({dreptunghi("A", 0, 0, 100, 50), dreptunghi("B", 200, 0, 20, 20),
              dreptunghi("C", 300, 0, 20, 20)});
    }
};

const char* const ROTIRE =
    "Rotate: drag a corner arrow (Ctrl = in 15 degree steps, right-click while rotating = "
    "rotate a copy). The center (the circle in the middle) can be dragged anywhere and snaps to "
    "any point; double-click it = back to the middle. Another click on the shape = back to size.";

} // namespace

TEST_F(Eliberare, ClicurileNemiscateComutaRotirea) {
    const qsizetype pasi = ed._undo.size();
    clic(p.get(), la(50, 25));
    EXPECT_EQ(sel(), QStringList{"A"});
    EXPECT_FALSE(p->mod_rotire);
    clic(p.get(), la(50, 25));
    EXPECT_TRUE(p->mod_rotire);
    EXPECT_EQ(mesaje.last(), ROTIRE);
    // Away from the rotation centre in the middle of the box.
    clic(p.get(), la(20, 10));
    EXPECT_FALSE(p->mod_rotire);
    EXPECT_EQ(mesaje.last(), "Move / size: drag the shape or a corner.");
    EXPECT_EQ(ed._undo.size(), pasi);

    // One shape of several, selected before: the same switch.
    ed.selecteaza({"A", "B"});
    clic(p.get(), la(210, 10));
    EXPECT_TRUE(p->mod_rotire);
    EXPECT_EQ(sel(), (QStringList{"A", "B"}));

    // Ctrl on a member of a group selected whole: the member, rotating.
    ed.grupeaza();
    ed.selecteaza({"A", "B"});
    clic(p.get(), la(210, 10), Qt::ControlModifier);
    EXPECT_EQ(sel(), QStringList{"B"});
    EXPECT_TRUE(p->mod_rotire);
}

TEST_F(Eliberare, MutareaCentruluiSiNotaDePentruDuplicare) {
    ed.selecteaza({"A"});
    ed.porneste_repetare({"A"});
    p->_centru_rot = Punct2{10, 10};
    // Out past the dead zone and exactly back: a step, but nothing to repeat.
    apasa(p.get(), la(50, 25));
    muta(p.get(), la(50, 25) + QPointF(4, 0));
    muta(p.get(), la(50, 25));
    const qsizetype pasi = ed._undo.size();
    elibereaza(p.get(), la(50, 25));
    EXPECT_EQ(ed._undo.size(), pasi + 1);
    EXPECT_EQ(ed._repeta->M, transformari::IDENTITATE);
    EXPECT_EQ(p->_centru_rot, (Punct2{10, 10}));
    EXPECT_FALSE(p->mod_rotire); // a drag is no still click

    trage(p.get(), la(50, 25), la(55, 30));
    EXPECT_EQ(ed._repeta->M, transformari::translatie(5, 5));
    EXPECT_EQ(p->_centru_rot, (Punct2{15, 15}));
    EXPECT_EQ(p->_originale, std::nullopt);
    EXPECT_EQ(p->_deplasare, (std::pair{0.0, 0.0}));
}

TEST_F(Eliberare, ChenarulSelecteazaDinFataInSpate) {
    ed.selecteaza({"A"});
    // No movement: nothing at the release; the press emptied the selection.
    clic(p.get(), la(150, 150));
    EXPECT_TRUE(sel().isEmpty());
    EXPECT_EQ(p->_curent, std::nullopt);

    trage(p.get(), la(190, -10), la(330, 30));
    EXPECT_EQ(sel(), (QStringList{"C", "B"}));
    // Shift held only at the release adds to the selection the press emptied.
    ed.selecteaza({"A"});
    apasa(p.get(), la(190, -10));
    muta(p.get(), la(230, 30));
    elibereaza(p.get(), la(230, 30), Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_EQ(sel(), QStringList{"B"});
    // Shift at both ends keeps what was selected.
    apasa(p.get(), la(290, -10), Qt::LeftButton, Qt::ShiftModifier);
    muta(p.get(), la(330, 30), Qt::LeftButton, Qt::ShiftModifier);
    elibereaza(p.get(), la(330, 30), Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_EQ(sel(), (QStringList{"B", "C"}));
}

TEST_F(Eliberare, EliberareaFaraGestSiACotei) {
    p->_curent = Punct2{1, 2};
    elibereaza(p.get(), la(500, 500));
    EXPECT_EQ(p->_curent, std::nullopt);
    // A dimension press ends with the dimension tool, before anything else.
    p->seteaza_unealta("cota");
    // Released where it was pressed: no second point is picked.
    p->_cota_apasat = Punct2{la(500, 500).x(), la(500, 500).y()};
    p->_curent = Punct2{1, 2};
    elibereaza(p.get(), la(500, 500));
    EXPECT_EQ(p->_cota_apasat, std::nullopt);
    EXPECT_EQ(p->_curent, (Punct2{1, 2}));
}

TEST_F(Eliberare, DubluClicCuSelectia) {
    // On a shape: it alone, in node mode.
    ed.selecteaza({"A", "B"});
    p->mod_rotire = true;
    dublu_clic(p.get(), la(210, 10));
    EXPECT_EQ(sel(), QStringList{"B"});
    EXPECT_EQ(p->unealta, "noduri");
    EXPECT_FALSE(p->mod_rotire);
    EXPECT_EQ(p->_trage, std::nullopt);

    // On empty canvas: nothing.
    p->seteaza_unealta("selectie");
    dublu_clic(p.get(), la(500, 500));
    EXPECT_EQ(p->unealta, "selectie");

    // On a placed rotation centre: back to the middle.
    ed.selecteaza({"A"});
    p->mod_rotire = true;
    p->_centru_rot = Punct2{80, 40};
    p->_trage.reset();
    QMouseEvent e(QEvent::MouseButtonDblClick, la(80, 40), p->mapToGlobal(la(80, 40)),
                  Qt::LeftButton, Qt::LeftButton, {});
    QApplication::sendEvent(p.get(), &e);
    EXPECT_EQ(p->_centru_rot, std::nullopt);
    EXPECT_EQ(mesaje.last(), "The rotation center is back in the middle.");
    EXPECT_EQ(p->unealta, "selectie");
    // At the middle it is a double click on the shape under it.
    QApplication::sendEvent(p.get(), &e);
    EXPECT_EQ(p->unealta, "noduri");
}

TEST_F(Eliberare, DubluClicInModulNodurilor) {
    // Points are relative to the shape's place and fill its size.
    auto poli = polilinie("P", {{"0", "0", "0"}, {"50", "20", "0"}, {"100", "0", "0"}}, false);
    auto q = polilinie("Q", {{"0", "0", "0"}, {"100", "20", "0"}}, false);
    for (auto [f, y] : {std::pair{poli, "100"}, std::pair{q, "150"}})
        for (auto [k, v] : {std::pair{"x", "0"}, {"y", y}, {"w", "100"}, {"h", "20"}})
            f->campuri.seteaza(k, v);
    pune({poli, q});
    ed.selecteaza({"P", "Q"});
    p->seteaza_unealta("noduri");
    const auto puncte = [&](const QString& n) { return ed.doc->forma(n)->puncte.size(); };
    const auto dublu = [&](QPointF pos) {
        QMouseEvent e(QEvent::MouseButtonDblClick, pos, p->mapToGlobal(pos), Qt::LeftButton,
                      Qt::LeftButton, {});
        QApplication::sendEvent(p.get(), &e);
    };
    dublu(la(50, 120));
    EXPECT_EQ(puncte("P"), 2);
    dublu(la(50, 100));
    EXPECT_EQ(puncte("P"), 3);
    dublu(la(300, 300));
    dublu(la(50, 160)); // only the first selected shape counts
    EXPECT_EQ(puncte("P"), 3);
    EXPECT_EQ(puncte("Q"), 2);
}

TEST_F(Eliberare, DubluClicTerminaPolilinia) {
    p->seteaza_unealta("polilinie");
    clic(p.get(), la(0, 0));
    dublu_clic(p.get(), la(30, 40));
    EXPECT_TRUE(p->_poli.empty());
    const model::Forma& f = *ed.doc->forme.last();
    EXPECT_EQ(f.tip, "polilinie");
    EXPECT_FALSE(f.inchisa);
    EXPECT_EQ(f.puncte, (PuncteText{{"0", "0", "0"}, {"30", "40", "0"}}));
}
