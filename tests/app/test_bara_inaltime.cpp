// The canvas stays put on screen while the property bar changes with the
// selection and the tool: the bar keeps one height.

#include "ajutor.h"

#include <QToolBar>

using namespace ajutor;

class TestBaraInaltime : public TestFereastra {};

// Walks one window through the states in order and measures the canvas top after each; every later
// state must give the same y as the first.
TEST_F(TestBaraInaltime, TheCanvasDoesNotMoveWhenTheBarChanges) {
    fa();
    ed().adauga_forma(dreptunghi("D1", 0, 0, 100, 50));
    ed().adauga_forma(dreptunghi("D2", 200, 0, 40, 40));
    model::DateForma l;
    l.tip = model::LINIE;
    l.nume = "L1";
    for (const auto& [k, v] : {std::pair{"x1", "0"}, {"y1", "100"}, {"x2", "50"}, {"y2", "150"}})
        l.campuri.seteaza(k, v);
    ed().adauga_forma(std::make_shared<model::Forma>(std::move(l)));
    // The order matters: the contour, dimension and preset entries switch only the tool, so they
    // carry on from the D1 selection made for the node tool.
    const std::pair<const char*, std::function<void()>> stari[] = {
        {"nothing selected", [&] { ed().selecteaza({}); }},
        {"one rectangle", [&] { ed().selecteaza({"D1"}); }},
        {"two shapes", [&] { ed().selecteaza({"D1", "D2"}); }},
        {"a line", [&] { ed().selecteaza({"L1"}); }},
        {"node tool", [&] {
             ed().selecteaza({"D1"});
             f->plansa->seteaza_unealta("noduri");
         }},
        {"contour tool", [&] { f->plansa->seteaza_unealta("contur"); }},
        {"dimension tool", [&] { f->plansa->seteaza_unealta("cota"); }},
        {"preset shapes", [&] { f->plansa->seteaza_unealta("forma"); }},
        {"back to select", [&] {
             f->plansa->seteaza_unealta("selectie");
             ed().selecteaza({});
         }},
    };
    // Empty until the first state has run, so "nothing selected" sets the reference and its own
    // check cannot fail.
    std::optional<int> sus;
    for (const auto& [cum, fa_] : stari) {
        fa_();
        // Bar rebuilds and layout can wait in the event queue; measured earlier, y could still be
        // the previous state's.
        QCoreApplication::processEvents();
        const int y = f->plansa->mapTo(f.get(), QPoint(0, 0)).y();
        if (!sus) sus = y;
        // EXPECT rather than ASSERT lets the remaining states run after a mismatch, each named by
        // its label.
        EXPECT_EQ(y, *sus) << cum;
    }
}
