// Texts typed in place and the distance labels of the selected shape:
// each field finishes exactly once, by Return, Escape, a canvas click or a
// new field; labels lock, retype and unlock their distances.

#include "evenimente.h"

#include <QLineEdit>
#include <QMenu>

using namespace ajutor;
using namespace evenimente;

namespace {

class Campuri : public Gest {
public:
    Campuri() { p->prindere = false; }
    QLineEdit* camp() const { return p->findChild<QLineEdit*>(); }
    // Lets the deferred deletions of finished fields happen.
    static void goleste() {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
    void picteaza() { (void)p->grab(); }
};

} // namespace

TEST_F(Campuri, NewTextByReturnEscapeClickAndBlank) {
    p->seteaza_unealta("text");
    clic(p.get(), la(10, 20));
    QLineEdit* c = camp();
    ASSERT_TRUE(c);
    EXPECT_TRUE(c->hasFocus());
    EXPECT_GE(c->width(), 80);
    const int gol = c->width();
    QTest::keyClicks(c, "  Hello world  ");
    EXPECT_GT(c->width(), gol); // it widens as it is typed
    QTest::keyClick(c, Qt::Key_Return);
    goleste();
    EXPECT_FALSE(camp());
    EXPECT_TRUE(p->hasFocus());
    ASSERT_EQ(ed.doc->forme.size(), 1);
    const model::Forma& t = *ed.doc->forme.last();
    EXPECT_EQ(t.tip, "text");
    EXPECT_EQ(t.text, "  Hello world  "); // the spaces stay
    std::vector<std::pair<QString, QString>> chei;
    for (const auto& [k, v] : t.campuri)
        chei.emplace_back(k, v);
    chei.resize(4);
    EXPECT_EQ(chei, (std::vector<std::pair<QString, QString>>{
                        {"x", "10"}, {"y", "20"}, {"h", "20"}, {"a", "0"}}));
    EXPECT_EQ(ed._undo.size(), 1);

    // Escape: nothing made, the field gone, the canvas focused.
    clic(p.get(), la(100, 100));
    QTest::keyClicks(camp(), "gone");
    QTest::keyClick(camp(), Qt::Key_Escape);
    goleste();
    EXPECT_FALSE(camp());
    EXPECT_EQ(ed.doc->forme.size(), 1);
    EXPECT_EQ(p->unealta, "text"); // the canvas never saw the Escape

    // A click on the canvas confirms the open field and opens the next.
    clic(p.get(), la(100, 100));
    QTest::keyClicks(camp(), "first");
    clic(p.get(), la(200, 100));
    goleste();
    EXPECT_EQ(ed.doc->forme.size(), 2);
    EXPECT_EQ(ed.doc->forme.last()->text, "first");
    ASSERT_TRUE(camp());
    // Only blanks: nothing, and no message.
    mesaje.clear();
    QTest::keyClicks(camp(), "   ");
    QTest::keyClick(camp(), Qt::Key_Enter);
    goleste();
    EXPECT_EQ(ed.doc->forme.size(), 2);
    EXPECT_TRUE(mesaje.isEmpty());
}

TEST_F(Campuri, FieldFinishesOnceWhateverAsks) {
    int aplicat = 0;
    plansa::_CampText* c = p->_camp_text(0, 0, 10, {}, "x");
    p->_porneste_camp(c, [&](const QString&) { ++aplicat; });
    // Its own context menu takes the focus to a popup: still open.
    QFocusEvent popup(QEvent::FocusOut, Qt::PopupFocusReason);
    QApplication::sendEvent(c, &popup);
    EXPECT_EQ(p->_edit_text, c);
    EXPECT_EQ(aplicat, 0);
    c->gata(true); // confirm: the canvas takes the focus, which asks again
    c->gata(true);
    c->gata(false);
    EXPECT_EQ(aplicat, 1);
    EXPECT_FALSE(p->_edit_text);
    goleste();
    EXPECT_FALSE(camp());
    // A second field confirms the first before it opens.
    plansa::_CampText* a = p->_camp_text(0, 0, 10, {}, "a");
    p->_porneste_camp(a, [&](const QString&) { ++aplicat; });
    plansa::_CampText* b = p->_camp_text(0, 0, 10, {}, "b");
    p->_porneste_camp(b, [&](const QString&) { aplicat += 10; });
    EXPECT_EQ(aplicat, 2);
    EXPECT_EQ(p->_edit_text, b);
    b->gata(false);
    EXPECT_EQ(aplicat, 2);
}

TEST_F(Campuri, FontSizeAndGeometryStayBounded) {
    struct Caz {
        double h, z;
        int px;
    };
    for (const Caz& c : std::vector<Caz>{{1, 0.5, 12},
                                         {20, 2, 40},
                                         {12.25, 2, 24}, // 24.5 rounds to even
                                         {300, 2, 400},
                                         {std::numeric_limits<double>::infinity(), 2, 400},
                                         {std::numeric_limits<double>::quiet_NaN(), 2, 12}}) {
        p->z = c.z;
        std::unique_ptr<plansa::_CampText> f(p->_camp_text(1e300, -1e300, c.h, {}, {}));
        EXPECT_EQ(f->font().pixelSize(), c.px) << c.h;
        EXPECT_GE(f->width(), 80);
    }
}

TEST_F(Campuri, EditingAnExistingText) {
    pune({text("T", 10, 10, "abc"), dreptunghi("R", 100, 100, 10, 10)});
    ed.selecteaza({"R"});
    p->seteaza_unealta("text");
    clic(p.get(), la(12, 12));
    ASSERT_TRUE(camp());
    EXPECT_EQ(sel(), QStringList{"T"});
    EXPECT_EQ(camp()->text(), "abc");
    EXPECT_EQ(camp()->selectedText(), "abc"); // the first key replaces it
    // Confirmed unchanged: no undo step.
    const qsizetype pasi = ed._undo.size();
    QTest::keyClick(camp(), Qt::Key_Return);
    goleste();
    EXPECT_EQ(ed._undo.size(), pasi);
    // Emptied: unchanged, and the status line says so.
    p->editeaza_text("T");
    QTest::keyClick(camp(), Qt::Key_Delete);
    QTest::keyClick(camp(), Qt::Key_Return);
    goleste();
    EXPECT_EQ(ed.doc->forma("T")->text, "abc");
    EXPECT_TRUE(mesaje.last().startsWith("Empty text"));
    // Retyped: one step. A double click with the selection tool opens it too.
    p->seteaza_unealta("selectie");
    dublu_clic(p.get(), la(12, 12));
    ASSERT_TRUE(camp());
    QTest::keyClicks(camp(), "xyz");
    QTest::keyClick(camp(), Qt::Key_Return);
    goleste();
    EXPECT_EQ(ed.doc->forma("T")->text, "xyz");
    EXPECT_EQ(ed._undo.size(), pasi + 1);
    // Not a text, or no such shape: nothing opens.
    p->editeaza_text("R");
    p->editeaza_text("nope");
    EXPECT_FALSE(camp());
}

class Distante : public Campuri {
public:
    Distante() {
        // B stands 20 mm right of A's right edge; C is above B.
        pune({dreptunghi("A", 0, 0, 40, 20), dreptunghi("B", 60, 0, 30, 20)});
        ed.selecteaza({"B"});
        picteaza();
    }
    std::optional<plansa::Plansa::ZonaCota> zona(const QString& latura) const {
        for (const auto& z : p->_zone_cote)
            if (z.latura == latura) return z;
        return std::nullopt;
    }
};

TEST_F(Distante, FreeLabelLocksLockedLabelRetypes) {
    ASSERT_EQ(p->_zone_cote.size(), 1u); // only the left side has a neighbour
    const auto st = zona("st");
    ASSERT_TRUE(st);
    EXPECT_FALSE(st->blocata);
    EXPECT_EQ(st->ref, "A");
    EXPECT_EQ(st->muchie, "dr");
    // The click on the free label locks it.
    clic(p.get(), st->zona.center());
    ASSERT_TRUE(ed.doc->forma("B")->cote.gaseste("st"));
    EXPECT_EQ(ed.doc->forma("B")->cote.gaseste("st")->d, "20");
    EXPECT_EQ(mesaje.last(), "Locked: left, relative to A. Click it to type another value, "
                             "right-click = unlock.");
    picteaza();
    ASSERT_TRUE(zona("st") && zona("st")->blocata);
    // The click on the locked label opens its value over it.
    clic(p.get(), zona("st")->zona.center());
    QLineEdit* c = camp();
    ASSERT_TRUE(c);
    EXPECT_EQ(c->text(), "20");
    EXPECT_GE(c->width(), 90);
    QTest::keyClicks(c, "=25");
    QTest::keyClick(c, Qt::Key_Return);
    goleste();
    EXPECT_FALSE(camp());
    EXPECT_EQ(ed.doc->forma("B")->cote.gaseste("st")->d, "25");
    EXPECT_EQ(cutie("B")[0], 65);
    // Escape discards; the canvas keeps its tool and selection.
    picteaza();
    ASSERT_TRUE(zona("st"));
    clic(p.get(), zona("st")->zona.center());
    ASSERT_TRUE(camp());
    QTest::keyClicks(camp(), "99");
    QTest::keyClick(camp(), Qt::Key_Escape);
    goleste();
    EXPECT_FALSE(camp());
    EXPECT_EQ(ed.doc->forma("B")->cote.gaseste("st")->d, "25");
    EXPECT_EQ(sel(), QStringList{"B"});
    // Clicking elsewhere discards too.
    picteaza();
    clic(p.get(), zona("st")->zona.center());
    ASSERT_TRUE(camp());
    QTest::keyClicks(camp(), "77");
    camp()->clearFocus();
    goleste();
    EXPECT_EQ(ed.doc->forma("B")->cote.gaseste("st")->d, "25");
    // A blank value is refused with the reason.
    picteaza();
    clic(p.get(), zona("st")->zona.center());
    ASSERT_TRUE(camp());
    QTest::keyClick(camp(), Qt::Key_Delete);
    QTest::keyClick(camp(), Qt::Key_Return);
    goleste();
    EXPECT_TRUE(mesaje.last().startsWith("The distance was not changed: "));
    EXPECT_EQ(ed.doc->forma("B")->cote.gaseste("st")->d, "25");
}

TEST_F(Distante, LockedFormulaLabelsAndTheMenu) {
    ed.blocheaza("B", "st", "A", "dr");
    ed.seteaza_cota("B", "st", "L/10");
    ed.doc->variabile = {{"L", "200"}};
    ed.recalculeaza();
    picteaza();
    ASSERT_TRUE(zona("st"));
    EXPECT_TRUE(zona("st")->blocata);
    QMenu m;
    p->_umple_meniu_cota(m, *zona("st"));
    ASSERT_EQ(m.actions().size(), 2);
    EXPECT_EQ(m.actions()[0]->text(), "Change value...");
    EXPECT_EQ(m.actions()[1]->text(), "Unlock");
    m.actions()[1]->trigger();
    EXPECT_TRUE(ed.doc->forma("B")->cote.empty());
    EXPECT_EQ(cutie("B")[0], 60); // it stays where it was
    // The free label's menu locks, and says nothing on the status line,
    // neither when it locks nor when the lock is refused.
    picteaza();
    QMenu m2;
    p->_umple_meniu_cota(m2, *zona("st"));
    ASSERT_EQ(m2.actions().size(), 1);
    EXPECT_EQ(m2.actions()[0]->text(), "Lock relative to A");
    mesaje.clear();
    m2.actions()[0]->trigger();
    EXPECT_TRUE(ed.doc->forma("B")->cote.contine("st"));
    EXPECT_TRUE(mesaje.isEmpty()) << mesaje.join("|").toStdString();
    ed.deblocheaza({"B"}, {"st"});
    ed.blocheaza("A", "dr", "B", "st");
    mesaje.clear();
    m2.actions()[0]->trigger();
    EXPECT_TRUE(ed.doc->forma("B")->cote.empty());
    EXPECT_TRUE(mesaje.isEmpty()) << mesaje.join("|").toStdString();
}

TEST_F(Campuri, RightPressShowsTheLabelMenuAndNamesAreEscaped) {
    pune({dreptunghi("A&B", 0, 0, 40, 20), dreptunghi("B", 60, 0, 30, 20)});
    ed.selecteaza({"B"});
    picteaza();
    ASSERT_EQ(p->_zone_cote.size(), 1u);
    QStringList vazute;
    p->arata_meniu = [&](QMenu& m, const QPoint&) {
        for (QAction* a : m.actions())
            vazute << a->text();
    };
    apasa(p.get(), p->_zone_cote.front().zona.center(), Qt::RightButton);
    EXPECT_EQ(vazute, QStringList{"Lock relative to A&&B"});
}

TEST_F(Distante, NothingForManyShapesDimensionsOrBoxSelection) {
    ed.selecteaza({"A", "B"});
    picteaza();
    EXPECT_TRUE(p->_zone_cote.empty());
    ed.selecteaza({});
    picteaza();
    EXPECT_TRUE(p->_zone_cote.empty());
    ed.selecteaza({"B"});
    p->_trage = "chenar";
    picteaza();
    EXPECT_TRUE(p->_zone_cote.empty());
    p->_trage.reset();
    // Left and right lines of one shape lie 16 px apart.
    pune({dreptunghi("C", 120, 0, 10, 20)});
    ed.selecteaza({"B"});
    picteaza();
    ASSERT_EQ(p->_zone_cote.size(), 2u);
    EXPECT_NEAR(zona("st")->zona.center().y() - zona("dr")->zona.center().y(), 16, 1e-9);
}
