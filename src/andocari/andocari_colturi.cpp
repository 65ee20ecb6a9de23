// The corners page: the rule editor, the rectangle corners and Apply.

#include "andocari/andocari.h"

#include "editor/editor.h"
#include "limbi/limbi.h"
#include "plansa/plansa.h"

#include <QLabel>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QPushButton>

namespace andocari {

// Collects a corner rule, four corner ticks and the points chosen on the canvas, and hands them to
// the editor in one call. The tick boxes are keyed by corner index, which is also their order in
// that call. The rule is stored as the last one used before the drawing is edited.
DocherColturi::DocherColturi(editor::Editor& ed_, plansa::Plansa& plansa)
    : _Docher(ed_, plansa), regula(new RegulaColt) {
    lay->addWidget(regula);
    auto* g = new QGroupBox(limbi::tr("Rectangle corners"));
    auto* grila = new QGridLayout(g);
    // Created in corner order; placed where the corners are.
    const std::pair<QString, std::pair<int, int>> colturi[] = {
        {limbi::tr("bottom-left"), {1, 0}},
        {limbi::tr("bottom-right"), {1, 1}},
        {limbi::tr("top-right"), {0, 1}},
        {limbi::tr("top-left"), {0, 0}},
    };
    // The index runs counterclockwise from the bottom-left, while grid row 0 is the top: corner 0
    // goes to row 1, column 0, and corner 2 to row 0, column 1.
    for (int i = 0; i < 4; ++i) {
        auto* c = new QCheckBox(colturi[i].first);
        c->setChecked(true);
        colt[i] = c;
        grila->addWidget(c, colturi[i].second.first, colturi[i].second.second);
    }
    lay->addWidget(g);
    lay->addWidget(_info(limbi::tr(
        "Polylines: the corner is applied to the points chosen in point mode (double-click the "
        "shape; click, Shift+click or a box = several) or, with no points chosen, to all of "
        "them. The rule stays selected next time; + adds it to the list of saved rules. A "
        "rectangle with a fillet stays a rectangle.")));
    lay->addWidget(_aplica(limbi::tr("Apply"), [this] { aplica(); }));
    _gata();
}

void DocherColturi::aplica() {
    std::optional<QSet<int>> noduri;
    // Chosen points count in the point tool alone. An empty choice is left as no value rather than
    // an empty set, which is the case the hint describes as applying to all points.
    if (pl->unealta == u"noduri") {
        const QSet<int> s = pl->noduri_alese();
        if (!s.isEmpty()) noduri = s;
    }
    const auto [fel, raza] = regula->regula();
    regula->tine_minte();
    ed->colturi(fel, raza,
                {colt[0]->isChecked(), colt[1]->isChecked(), colt[2]->isChecked(),
                 colt[3]->isChecked()},
                noduri);
    pl->update();
}

} // namespace andocari
