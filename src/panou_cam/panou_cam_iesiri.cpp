// The preview on the canvas, the templates, the relief preview, the
// simulation and the saving of programs.

#include "panou_cam/panou_cam.h"

namespace panou_cam {

void DocherCAM::_arata_schimbat(bool, bool) {}
void DocherCAM::_latime_schimbata(bool) {}
void DocherCAM::_numere_schimbate(bool) {}
void DocherCAM::_meniu_sabloane() {}
void DocherCAM::_simulare() {}
void DocherCAM::_salveaza() {}
void DocherCAM::_relief_3d(const lucrare::Operatie&) {}

} // namespace panou_cam
