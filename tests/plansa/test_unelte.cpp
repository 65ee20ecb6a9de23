// Choosing a tool and the points selected in node editing.

#include "ajutor.h"

#include "geometrie/geometrie.h"

#include <QSignalSpy>

using namespace ajutor;

namespace {

class Unelte : public PlansaTest {};

} // namespace

TEST_F(Unelte, SeteazaUnealta) {
    EXPECT_TRUE(geometrie::MASURA_TEXT); // texts are measured by their glyphs
    QSignalSpy schimbata(p.get(), &plansa::Plansa::unealta_schimbata);
    QSignalSpy mesaj(&ed, &editor::Editor::mesaj);
    // Leftovers of unfinished gestures are planted first, so that the checks below show the change
    // of tool clearing them.
    p->_curent = Punct2{1, 2};
    p->_cota_puncte = {{0, 0}};
    p->_de_sters = std::vector<Punct2>{{1, 1}};
    p->seteaza_unealta("dreptunghi");
    EXPECT_EQ(p->unealta, "dreptunghi");
    EXPECT_FALSE(p->_curent);
    EXPECT_TRUE(p->_cota_puncte.empty());
    EXPECT_FALSE(p->_de_sters);
    EXPECT_EQ(p->cursor().shape(), Qt::CrossCursor);
    ASSERT_EQ(schimbata.size(), 1);
    EXPECT_EQ(schimbata[0][0].toString(), "dreptunghi");
    ASSERT_EQ(mesaj.size(), 1);
    EXPECT_EQ(mesaj[0][0].toString(), plansa::AJUTOR_UNELTE().valoare("dreptunghi"));
    p->seteaza_unealta("noduri");
    EXPECT_EQ(p->cursor().shape(), Qt::ArrowCursor);
    EXPECT_EQ(schimbata.size(), 2);
}

TEST_F(Unelte, NodurileAlese) {
    pune({dreptunghi("A", 0, 0, 10, 10), dreptunghi("B", 20, 0, 10, 10)});
    QSignalSpy schimbate(p.get(), &plansa::Plansa::noduri_schimbate);
    EXPECT_TRUE(p->noduri_alese().isEmpty());
    p->seteaza_noduri_alese({1, 2}); // nothing selected: clears
    EXPECT_TRUE(p->_noduri_alese.isEmpty());
    // The set was empty already, so clearing it changes nothing and sends no signal.
    EXPECT_EQ(schimbate.size(), 0);

    // A name with an empty set is not stored, so A leaves no entry behind.
    p->_seteaza_noduri({{"B", {4}}, {"A", {}}});
    EXPECT_EQ(p->_noduri_alese, (QHash<QString, QSet<int>>{{"B", {4}}}));
    EXPECT_EQ(schimbate.size(), 1);
    ed.selecteaza({"A", "B"});
    // The indices go to A, the first name selected, and B keeps its own {4}. Selecting the two
    // sent no signal, so the count below rises from 1 to 2 by this call alone.
    p->seteaza_noduri_alese({1, 2});
    EXPECT_EQ(p->_noduri_alese, (QHash<QString, QSet<int>>{{"A", {1, 2}}, {"B", {4}}}));
    EXPECT_EQ(p->noduri_alese(), (QSet<int>{1, 2}));
    EXPECT_EQ(schimbate.size(), 2);
    p->seteaza_noduri_alese({1, 2}); // the same: no signal
    EXPECT_EQ(schimbate.size(), 2);
    // An empty set clears the nodes of every shape, B's {4} included, unlike a filled one, which
    // left B alone.
    p->seteaza_noduri_alese({});
    EXPECT_TRUE(p->_noduri_alese.isEmpty());
    EXPECT_EQ(schimbate.size(), 3);
}
