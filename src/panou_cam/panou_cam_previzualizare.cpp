// The toolpaths of the last results drawn over the drawing, and the three
// display boxes that shape them.

#include "panou_cam/panou_cam.h"

#include "cam/scule.h"
#include "cam/trasee.h"
#include "plansa/plansa.h"

#include <QCheckBox>
#include <QLabel>

namespace panou_cam {

namespace {

// A V-carving without depth and a relief have no band.
double diametru_banda(const lucrare::Operatie& op) {
    if ((op.tip == QStringLiteral("gravura_v") && op.adancime <= 0) ||
        op.tip == QStringLiteral("relief"))
        return 0.0;
    return 2 * op.unealta().raza_la(op.adancime);
}

} // namespace

void DocherCAM::_arata_schimbat(bool da, bool salveaza) {
    if (salveaza) _setari()->setValue(QStringLiteral("cam/arata"), da);
    legenda->setVisible(da);
    latime->setEnabled(da);
    numere->setEnabled(da);
    if (!da) {
        pl->trasee_cam.reset();
        pl->update();
        return;
    }
    std::vector<const lucrare::Miscari*> liste;
    std::vector<double> diametre;
    liste.reserve(_rezultate.size());
    diametre.reserve(_rezultate.size());
    for (const RezultatC& r : _rezultate) {
        liste.push_back(&r->miscari);
        diametre.push_back(r->op ? diametru_banda(*r->op) : 0.0);
    }
    auto prev = std::make_shared<trasee::Previzualizare>(trasee::previzualizare_in_loc(
        liste, 6.0, latime->isChecked() ? std::optional(diametre) : std::nullopt));
    if (numere->isChecked())
        for (const RezultatC& r : _rezultate)
            if (r->op && r->op->activa)
                prev->repere.insert(prev->repere.end(), r->repere.begin(), r->repere.end());
    // A new pointer every time: the canvas caches by identity.
    pl->trasee_cam = std::move(prev);
    pl->update();
}

void DocherCAM::_latime_schimbata(bool da) {
    _setari()->setValue(QStringLiteral("cam/latime"), da);
    _arata_schimbat(arata->isChecked(), false);
}

void DocherCAM::_numere_schimbate(bool da) {
    _setari()->setValue(QStringLiteral("cam/numere"), da);
    _arata_schimbat(arata->isChecked(), false);
}

} // namespace panou_cam
