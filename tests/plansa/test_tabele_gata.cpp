// The canvas's per-shape tables made beside a pass off the window's thread
// are taken in only for the pass they were made from, or for one made from
// it that holds the same results; any other pass has them made again, so the
// canvas shows what the window's pass holds.

#include "ajutor.h"
#include "tabele_vazute.h"

#include "calcul/calcul.h"

#include <functional>

using namespace ajutor;

namespace {

class TabeleGata : public PlansaTest {
protected:
    // Shapes of two layers, one read by a formula over a variable, one in
    // error, a circle and a text.
    void deseneaza() {
        ed.doc->forme.clear();
        ed.doc->variabile.clear();
        ed.doc->variabile.append(model::Variabila{"v", "4"});
        ed.doc->asigura_layer("L2");
        auto d = dreptunghi("D", 0, 40, 5, 5);
        d->layer = "L2";
        auto f = dreptunghi("F", 30, 0, 5, 5);
        f->campuri.seteaza("w", "=v*2");
        auto e = dreptunghi("E", 60, 0, 5, 5);
        e->campuri.seteaza("w", "=nu_exista");
        pune({dreptunghi("A", 0, 0, 10, 10), dreptunghi("B", 20, 0, 10, 10), cerc("C", 50, 50, 5),
              text("T", 0, 70, "abc"), d, f, e});
        ed.recalculeaza();
        ASSERT_TRUE(ed.calc->erori.contains("E"));
    }
};

// Between the pass the tables were made from and the refresh that is given
// them: nothing, a pass made from it with nothing changed, and the changes a
// refresh must not miss, of which a value changed keeps every table's size.
TEST_F(TabeleGata, TakenInOnlyForThePassTheyWereMadeFrom) {
    struct Caz {
        const char* ce;
        std::function<void(editor::Editor&)> fa;
        bool luate;
    };
    const Caz cazuri[] = {
        {"nothing", [](editor::Editor&) {}, true},
        {"a pass made from it, nothing changed",
         [](editor::Editor& e) { e.recalculeaza(QSet<QString>{}, false); }, true},
        {"a value changed",
         [](editor::Editor& e) {
             e.doc->forma("A")->campuri.seteaza("w", "12");
             e.recalculeaza(QSet<QString>{"A"});
         },
         false},
        {"a variable a formula reads changed",
         [](editor::Editor& e) {
             e.doc->variabile[0].formula = "5";
             e.recalculeaza(QSet<QString>{});
         },
         false},
        {"a shape added", [](editor::Editor& e) { e.adauga_forma(cerc("G", 80, 0, 3), false); },
         false},
        {"a shape removed",
         [](editor::Editor& e) {
             e.doc->sterge({"B"});
             e.recalculeaza();
         },
         false},
        {"a layer hidden",
         [](editor::Editor& e) {
             e.doc->layer("L2")->vizibil = false;
             e.recalculeaza(QSet<QString>{});
         },
         false},
        {"an error added after the pass",
         [](editor::Editor& e) {
             e.recalculeaza(QSet<QString>{}, false);
             e.calc->erori.insert("A", "the rule's copy failed");
         },
         false},
        {"an error's words changed after the pass",
         [](editor::Editor& e) {
             e.recalculeaza(QSet<QString>{}, false);
             e.calc->erori.insert("E", e.calc->erori.value("E") + " and more");
         },
         false},
    };
    for (const Caz& c : cazuri) {
        SCOPED_TRACE(c.ce);
        ASSERT_NO_FATAL_FAILURE(deseneaza());
        const std::shared_ptr<editor::VederePregatita> v = ed.fa_vedere(*ed.doc, ed.calc);
        ASSERT_TRUE(v);
        c.fa(ed);
        const int64_t inainte = p->_tabele_luate;
        ed.vedere_gata = v;
        p->_dupa_recalcul();
        EXPECT_EQ(p->_tabele_luate, inainte + (c.luate ? 1 : 0));
        EXPECT_FALSE(ed.vedere_gata);
        // Whichever road the refresh took, the tables are those a canvas that
        // saw nothing before makes of the same drawing and pass.
        const std::unique_ptr<plansa::Plansa> q = proaspata();
        q->_dupa_recalcul();
        EXPECT_TRUE(vazute(*p) == vazute(*q)) << "the canvas's tables are not the pass's";
        ed.doc->layer("L2")->vizibil = true;
    }
}

} // namespace
