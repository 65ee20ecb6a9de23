// The simulation command: a side chosen for a two-sided job, then the 3D
// simulation window opened above the main window.

#include "panou_cam/panou_cam.h"

#include "comenzi/dialoguri.h"
#include "editor/editor.h"
#include "fereastra_sim/fereastra_sim.h"
#include "limbi/limbi.h"
#include "operatii/operatii.h"

#include <QAction>
#include <QCursor>
#include <QFileInfo>
#include <QMenu>

namespace panou_cam {

// The side question comes up only for a two-sided job; a one-sided one goes straight to side 1.
void DocherCAM::_simulare() {
    const lucrare::Lucrare luc = _lucrare();
    int fata = 1;
    if (luc.doua_fete()) {
        QMenu m(this);
        m.addAction(limbi::tr("Side 1"));
        QAction* a2 = m.addAction(limbi::tr("Side 2 (the sheet turned over)"));
        QAction* ales = comenzi::dialoguri().meniu(m, QCursor::pos());
        // Dismissing the menu ends the command before `_sim` is touched, so a simulation already
        // open stays up.
        if (!ales) return;
        if (ales == a2) fata = 2;
    }
    QString titlu = ed->cale ? QFileInfo(*ed->cale).completeBaseName() : limbi::tr("new drawing");
    if (fata == 2) titlu += QStringLiteral(" · ") + limbi::tr("side 2");
    if (luc.material.rotativ) titlu += QStringLiteral(" · ") + limbi::tr("cylinder, unrolled");
    // One simulation window at a time. The pointer is cleared before the new window is made, so if
    // `arata` throws, `_sim` is left empty instead of pointing at the window just closed.
    if (_sim) _sim->close();
    _sim.clear();
    try {
        _sim = fereastra_sim::arata(window(), titlu, *ed->doc, *ed->calc, luc, fata);
    } catch (const operatii::EroareArgument& e) {
        comenzi::dialoguri().avertisment(this, limbi::tr("3D simulation"), e.mesaj());
    }
}

} // namespace panou_cam
