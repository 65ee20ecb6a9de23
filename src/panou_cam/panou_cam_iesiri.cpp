// The templates and the relief preview: not built yet.

#include "panou_cam/panou_cam.h"

namespace panou_cam {

void DocherCAM::_meniu_sabloane() {}
void DocherCAM::_relief_3d(const lucrare::Operatie&) {}

} // namespace panou_cam
