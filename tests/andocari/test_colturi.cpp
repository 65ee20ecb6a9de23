// The corner-rule editor shared with the node bar, and the corners page.

#include "ajutor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

using namespace ajutor;
using andocari::RegulaColt;

namespace {

class Colturi : public DocherTest {
public:
    // Finds a button by its place among the editor's tool buttons: 0 is "+", 1 is "-". A tool
    // button added ahead of them would shift both.
    static QToolButton* unealta(RegulaColt& r, int i) {
        return r.findChildren<QToolButton*>().at(i);
    }
    // Entry 0 is the heading or the "no saved rules" line, so the list has one entry more than
    // there are saved rules.
    static QStringList lista(const RegulaColt& r) {
        QStringList l;
        for (int i = 0; i < r.salvate->count(); ++i)
            l << r.salvate->itemText(i);
        return l;
    }
    // The first key typed replaces the selected text. An empty t would therefore leave the old
    // radius in place; blanks are typed to test an empty one.
    static void raza(RegulaColt& r, const QString& t) {
        r.raza->setFocus();
        r.raza->selectAll();
        QTest::keyClicks(r.raza, t);
        QTest::keyClick(r.raza, Qt::Key_Return);
    }
    QString ultima() { return setari_program().value("colturi/ultima").toString(); }
};

TEST_F(Colturi, PrimaPornireSiMuchiaAscutita) {
    RegulaColt r;
    r.show();
    EXPECT_EQ(r.fel->currentData().toString(), "rotunjire");
    EXPECT_EQ(r.raza->text(), "5");
    EXPECT_TRUE(r.raza->isVisible());
    EXPECT_EQ(lista(r), QStringList{"No saved rules (+ saves)"});
    EXPECT_TRUE(ultima().isEmpty()); // building writes nothing

    alege(r.fel, 3);
    EXPECT_FALSE(r.raza->isVisible());
    EXPECT_FALSE(r._et_raza->isVisible());
    // The sharp corner is stored as an empty kind, and the hidden radius is kept beside it, so
    // going back to a rounding finds it again.
    EXPECT_EQ(andocari::_citeste("colturi/ultima", {}), andocari::Json::array({"", "5"}));
    clic(unealta(r, 0)); // "+" saves no sharp rule
    EXPECT_EQ(lista(r).size(), 1);

    alege(r.fel, 0);
    // A blank radius reads as "0". Other text is only trimmed: "R/2" stays an expression and is
    // not worked out here.
    raza(r, "  ");
    EXPECT_EQ(r.regula(), (std::pair<QString, QString>{"rotunjire", "0"}));
    raza(r, " R/2 ");
    EXPECT_EQ(r.regula(), (std::pair<QString, QString>{"rotunjire", "R/2"}));
}

TEST_F(Colturi, ReguliSalvateFaraDubluriSiStergere) {
    RegulaColt r;
    r.show();
    // Rounding R5 is saved three times in all, twice here and once after Chamfer 2. It must appear
    // once, after the chamfer, and be the current entry.
    clic(unealta(r, 0));
    clic(unealta(r, 0));
    alege(r.fel, 2);
    raza(r, "2");
    clic(unealta(r, 0));
    alege(r.fel, 0);
    raza(r, "5");
    clic(unealta(r, 0));
    EXPECT_EQ(lista(r), (QStringList{"Saved rules...", "Chamfer 2", "Rounding R5"}));
    EXPECT_EQ(r.salvate->currentIndex(), 2);

    // A second editor built now shows the same list and rule.
    RegulaColt alt(true);
    EXPECT_EQ(lista(alt), lista(r));

    // Picking a saved rule loads it and keeps it current.
    r.salvate->setFocus();
    // Setting the index from code does not emit activated, which Qt keeps for the user's choice,
    // so the signal is sent by hand.
    r.salvate->setCurrentIndex(1);
    Q_EMIT r.salvate->activated(1);
    EXPECT_EQ(r.regula(), (std::pair<QString, QString>{"tesitura", "2"}));
    EXPECT_EQ(r.salvate->currentIndex(), 1);
    // The second editor was never touched; it takes the rule over from the first.
    EXPECT_EQ(alt.regula(), r.regula());
    Q_EMIT r.salvate->activated(0); // "Saved rules..." does nothing
    EXPECT_EQ(r.regula().first, "tesitura");

    // "-" removes it everywhere and leaves the rule.
    clic(unealta(r, 1));
    EXPECT_EQ(lista(alt), (QStringList{"Saved rules...", "Rounding R5"}));
    EXPECT_EQ(r.regula(), (std::pair<QString, QString>{"tesitura", "2"}));
    EXPECT_EQ(r.salvate->currentIndex(), 0);
    clic(unealta(r, 1)); // nothing current: nothing happens
    EXPECT_EQ(lista(r).size(), 2);
}

TEST_F(Colturi, DouaEditoareSeUrmeaza) {
    auto a = std::make_unique<RegulaColt>();
    auto b = std::make_unique<RegulaColt>(true);
    a->show();
    b->show();
    alege(a->fel, 1);
    EXPECT_EQ(b->regula().first, "scobitura");
    raza(*a, "3");
    EXPECT_EQ(b->raza->text(), "3");
    b.reset(); // a dead editor leaves the registry
    // This change is passed on to the editors in the registry. Were b still listed, it would reach
    // a destroyed object.
    alege(a->fel, 2);
    EXPECT_EQ(RegulaColt::_toate().size(), 1u);
}

TEST_F(Colturi, StocareStricataCadeLaImplicit) {
    // In turn: a pair of the wrong types, a bare string, a list too short, an object, and text
    // that does not parse. Each is put under both keys, so the last rule and the saved list must
    // both withstand it.
    for (const char* v : {"[1, 2]", "\"x\"", "[\"tesitura\"]", "{}", "nu e json"}) {
        setari_program().setValue("colturi/ultima", QString::fromLatin1(v));
        setari_program().setValue("colturi/reguli", QString::fromLatin1(v));
        // Built anew on each pass, after the writes, because the stored values are read when the
        // editor is built.
        RegulaColt r;
        EXPECT_EQ(r.regula(), (std::pair<QString, QString>{"rotunjire", "5"})) << v;
        EXPECT_EQ(r.salvate->count(), 1) << v;
    }
    // Only the unknown kind falls back to rounding; the radius 4 beside it is kept.
    setari_program().setValue("colturi/ultima", R"(["necunoscut", "4"])");
    RegulaColt r;
    EXPECT_EQ(r.regula(), (std::pair<QString, QString>{"rotunjire", "4"}));
    EXPECT_EQ(andocari::nume_regula("scobitura", "3"), "Notch R3");
    EXPECT_EQ(andocari::nume_regula("necunoscut", "3"), "necunoscut R3");
}

TEST_F(Colturi, PaginaRotunjesteDoarColtulBifat) {
    pune({dreptunghi("D1", "0", "0", "20", "10"),
          polilinie("P", {{"0", "0", "0"}, {"20", "0", "0"}, {"20", "20", "0"}, {"0", "20", "0"}}, true)});
    auto& p = pagina<andocari::DocherColturi>();
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(p.colt.at(i)->isChecked());

    // Nothing selected: the rule is still remembered, the editor refuses.
    raza(*p.regula, "bad(");
    // Cleared after the typing, so the value found below can only have been written by Apply.
    setari_program().remove("colturi/ultima");
    uita();
    clic(buton(p, "Apply"));
    EXPECT_EQ(mesaje, QStringList{"Corners can be made on rectangles and polylines (Ctrl+Q converts to curves)."});
    EXPECT_EQ(andocari::_citeste("colturi/ultima", {}), andocari::Json::array({"rotunjire", "bad("}));
    EXPECT_EQ(pasi(), 0);

    ed.selecteaza({"D1"});
    raza(*p.regula, "2");
    // Unticks the first three boxes, which leaves the fourth: r4 gets the radius and r1 stays "0".
    for (int i : {0, 1, 2})
        clic(p.colt.at(i));
    clic(buton(p, "Apply"));
    EXPECT_EQ(f("D1").tip, "dreptunghi");
    EXPECT_EQ(camp("D1", "r4"), "2");
    EXPECT_EQ(camp("D1", "r1"), "0");
    EXPECT_EQ(pasi(), 1);

    // No box ticked, a chamfer: no corner.
    clic(p.colt.at(3));
    alege(p.regula->fel, 2);
    uita();
    clic(buton(p, "Apply"));
    EXPECT_EQ(mesaje, QStringList{"No corner to make here."});

    // Points chosen earlier count only in point mode.
    ed.selecteaza({"P"});
    // Nodes are chosen while the node tool is on, then the tool is changed back. If node 1 still
    // counted, Apply would round one corner instead of four.
    pl->seteaza_unealta("noduri");
    pl->seteaza_noduri_alese({1});
    pl->seteaza_unealta("selectie");
    alege(p.regula->fel, 0);
    clic(buton(p, "Apply"));
    int cu_colt = 0;
    // The points were drawn with three fields each, so a fourth field marks a point that has been
    // given a corner.
    for (const auto& pt : f("P").puncte)
        cu_colt += pt.size() > 3 ? 1 : 0;
    EXPECT_EQ(cu_colt, 4);
}

} // namespace
