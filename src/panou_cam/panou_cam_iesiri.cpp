// The templates, the relief preview and the simulation: not built yet.

#include "panou_cam/panou_cam.h"

namespace panou_cam {

void DocherCAM::_meniu_sabloane() {}
void DocherCAM::_simulare() {}
void DocherCAM::_relief_3d(const lucrare::Operatie&) {}

} // namespace panou_cam
