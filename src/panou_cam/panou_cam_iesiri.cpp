// The simulation hand-off: not built yet.

#include "panou_cam/panou_cam.h"

namespace panou_cam {

void DocherCAM::_simulare() {}

} // namespace panou_cam
