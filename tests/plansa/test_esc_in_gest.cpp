// Esc while the button is still held backs out of the gesture: the drawing,
// the selection and the tool are as the press found them, the release does
// nothing, and only the next Esc does what Esc does otherwise.

#include "evenimente.h"

using namespace ajutor;
using namespace evenimente;

namespace {

class EscInGest : public Gest {
public:
    EscInGest() {
        p->prindere = false;
        pune({dreptunghi("A", 0, 0, 40, 20), dreptunghi("B", 100, 0, 20, 20)});
    }
    bool esc() {
        QKeyEvent e(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(p.get(), &e);
        return e.isAccepted();
    }
    // The handle at A's right bottom corner, 9 px out as it is drawn.
    QPointF maner_a() const { return la(40, 0) + QPointF(9, 9); }
};

struct Caz {
    const char* nume;
    const char* unealta;
    QStringList alese; // before the press
    Punct2 de, la;
    bool copie = false; // a right press in the middle of the drag
};

} // namespace

TEST_F(EscInGest, PrimulEscRenuntaLaGestSiPuneTotInapoi) {
    const Caz cazuri[] = {
        {"move a shape the press selects", "selectie", {}, {20, 10}, {70, 60}},
        {"move the selection", "selectie", {"A", "B"}, {20, 10}, {70, 60}},
        {"move leaving a copy", "selectie", {"A"}, {20, 10}, {70, 60}, true},
        {"resize handle", "selectie", {"A"}, {}, {90, -40}},
        {"box selection", "selectie", {"A"}, {80, -30}, {130, 30}},
        {"draw a rectangle", "dreptunghi", {"B"}, {0, 100}, {60, 150}},
        {"draw a dimension", "cota", {}, {0, 100}, {60, 100}},
    };
    for (const Caz& c : cazuri) {
        SCOPED_TRACE(c.nume);
        p->seteaza_unealta(QString::fromLatin1(c.unealta));
        ed.selecteaza(c.alese);
        const QByteArray desen = model::text_fisier(*ed.doc);
        const qsizetype pasi = ed._undo.size();
        const bool modificat = ed.modificat;
        const QPointF de = std::string(c.nume) == "resize handle" ? maner_a() : la(c.de.x, c.de.y);
        if (std::string(c.nume) == "resize handle") {
            ASSERT_TRUE(p->_maner_la(de).has_value());
        }
        const QPointF spre = la(c.la.x, c.la.y);

        apasa(p.get(), de);
        muta(p.get(), (de + spre) / 2);
        if (c.copie) {
            apasa(p.get(), (de + spre) / 2, Qt::RightButton);
            elibereaza(p.get(), (de + spre) / 2, Qt::RightButton);
        }
        muta(p.get(), spre);
        ASSERT_NE(model::text_fisier(*ed.doc) == desen && p->_curent == std::nullopt &&
                      ed.selectie == c.alese,
                  true)
            << "the gesture showed nothing before Esc";
        EXPECT_TRUE(esc());
        EXPECT_EQ(model::text_fisier(*ed.doc), desen);
        EXPECT_EQ(ed.selectie, c.alese);
        EXPECT_EQ(p->unealta, c.unealta);
        // Moving on with the button held and letting go change nothing, and
        // no size label or box follows the pointer.
        muta(p.get(), spre + QPointF(30, 30));
        EXPECT_EQ(p->_curent, std::nullopt);
        elibereaza(p.get(), spre + QPointF(30, 30));
        EXPECT_EQ(model::text_fisier(*ed.doc), desen);
        EXPECT_EQ(ed.selectie, c.alese);
        EXPECT_EQ(ed._undo.size(), pasi);
        EXPECT_EQ(ed.modificat, modificat);
        EXPECT_TRUE(p->_cota_puncte.empty());
        EXPECT_FALSE(p->mod_rotire);

        // The next Esc is the ordinary one: the tool first, then the selection.
        EXPECT_TRUE(esc());
        if (std::string(c.unealta) != "selectie") {
            EXPECT_EQ(p->unealta, "selectie");
            EXPECT_EQ(ed.selectie, c.alese);
        } else {
            EXPECT_TRUE(ed.selectie.isEmpty());
        }
    }
}

TEST_F(EscInGest, RotireaSiCentrulEiSeIntorcLaApasare) {
    // A second click on the selected shape turns rotation mode on; the
    // arrows stand at the corners of the selection.
    ed.selecteaza({"A"});
    clic(p.get(), la(20, 10));
    ASSERT_TRUE(p->mod_rotire);
    const QByteArray desen = model::text_fisier(*ed.doc);
    const qsizetype pasi = ed._undo.size();
    QPointF colt;
    bool gasit = false;
    for (int dx = -20; dx <= 20 && !gasit; ++dx)
        for (int dy = -20; dy <= 20 && !gasit; ++dy) {
            const QPointF q = la(40, 20) + QPointF(dx, dy);
            if (p->_maner_rotire_la(q)) {
                colt = q;
                gasit = true;
            }
        }
    ASSERT_TRUE(gasit);
    apasa(p.get(), colt);
    muta(p.get(), la(0, 60));
    ASSERT_NE(model::text_fisier(*ed.doc), desen);
    EXPECT_TRUE(esc());
    elibereaza(p.get(), la(0, 60));
    EXPECT_EQ(model::text_fisier(*ed.doc), desen);
    EXPECT_TRUE(p->mod_rotire);
    EXPECT_EQ(ed._undo.size(), pasi);

    // The centre dragged elsewhere comes back to where it was.
    const std::optional<Punct2> centru = p->_centru_rotire();
    ASSERT_TRUE(centru);
    const QPointF c = la(centru->x, centru->y);
    apasa(p.get(), c);
    muta(p.get(), la(100, 100));
    EXPECT_TRUE(esc());
    elibereaza(p.get(), la(100, 100));
    EXPECT_EQ(p->_centru_rotire(), centru);
    EXPECT_EQ(ed.selectie, QStringList({"A"}));
}

// A node drag backs out to the points chosen before the press, not to the
// ones the press chose: a plain press picks its point alone, a Shift press
// adds it.
TEST_F(EscInGest, TragereaUnuiNodSeIntoarceLaNodurileAlese) {
    model::DateForma d;
    d.tip = model::POLILINIE;
    d.nume = "P";
    d.inchisa = true;
    d.campuri.seteaza("x", "0");
    d.campuri.seteaza("y", "60");
    d.puncte = {{"0", "0", "0"}, {"60", "0", "0"}, {"60", "40", "0"}, {"0", "40", "0"}};
    ed.adauga_forma(std::make_shared<model::Forma>(std::move(d)));
    ed.selecteaza({"P"});
    p->seteaza_unealta("noduri");
    const auto nod = [this](int i) {
        const Punct2 q = ed.noduri("P")[static_cast<size_t>(i)];
        return la(q.x, q.y);
    };
    for (const Qt::KeyboardModifiers m :
         {Qt::KeyboardModifiers{}, Qt::KeyboardModifiers{Qt::ShiftModifier}}) {
        SCOPED_TRACE(m == Qt::ShiftModifier ? "Shift press" : "plain press");
        // Beside the shape the chosen points go (with none, the shape would).
        if (!p->noduri_alese().isEmpty()) clic(p.get(), la(200, 200));
        clic(p.get(), nod(0));
        clic(p.get(), nod(1), Qt::ShiftModifier);
        ASSERT_EQ(p->noduri_alese(), QSet<int>({0, 1}));
        const QByteArray desen = model::text_fisier(*ed.doc);
        apasa(p.get(), nod(2), Qt::LeftButton, m);
        muta(p.get(), nod(2) + QPointF(40, 30), Qt::LeftButton, m);
        ASSERT_NE(model::text_fisier(*ed.doc), desen);
        ASSERT_NE(p->noduri_alese(), QSet<int>({0, 1}));
        EXPECT_TRUE(esc());
        elibereaza(p.get(), nod(2) + QPointF(40, 30), Qt::LeftButton, m);
        EXPECT_EQ(model::text_fisier(*ed.doc), desen);
        EXPECT_EQ(p->noduri_alese(), QSet<int>({0, 1}));
        EXPECT_EQ(ed.selectie, QStringList({"P"}));
    }
}
