// The join-curves page: broken outlines joined within a distance.

#include "andocari/andocari.h"

#include "editor/editor.h"
#include "limbi/limbi.h"

#include <QLabel>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QPushButton>

namespace andocari {

// The fields of _numar are minimum, maximum and starting value, so the distance starts at 0.1 and
// may be lowered to 0.
DocherUnire::DocherUnire(editor::Editor& ed_, plansa::Plansa& plansa)
    : _Docher(ed_, plansa), tol(_numar(0.0, 1000, 0.1)) {
    auto* f = new QFormLayout;
    tol->setToolTip(limbi::tr("Ends closer than this are merged into a single point."));
    f->addRow(limbi::tr("Maximum distance"), tol);
    lay->addLayout(f);
    lay->addWidget(_info(limbi::tr("The selected open lines, arcs and curves become a single "
                                   "curve; if the ends meet, the curve is closed (useful for DXFs "
                                   "that arrive broken).")));
    // The distance is read at the click, not when the page is built, so the latest typed value
    // counts. The page does not look at the selection itself.
    lay->addWidget(_aplica(
        limbi::tr("Join"), [this] { ed->uneste_curbe(tol->value()); }, QStringLiteral("uneste")));
    _gata();
}

} // namespace andocari
