// The operation list's commands, the background calculation's results, the
// preview, the templates, the simulation and the saving of programs. The
// page wires them already; each does nothing until its work arrives.

#include "panou_cam/panou_cam.h"

namespace panou_cam {

void DocherCAM::_rezultate_gata(const lucrare::Lucrare&, const std::vector<lucrare::Rezultat>&,
                                const std::optional<QString>&) {}
void DocherCAM::_noua(const QString&, std::optional<double>) {}
void DocherCAM::_editeaza() {}
void DocherCAM::_sterge() {}
void DocherCAM::_muta(int) {}
void DocherCAM::_bifa(QListWidgetItem*) {}
void DocherCAM::_alege_forme() {}
void DocherCAM::_arata_avertismente() {}
void DocherCAM::_arata_schimbat(bool, bool) {}
void DocherCAM::_latime_schimbata(bool) {}
void DocherCAM::_numere_schimbate(bool) {}
void DocherCAM::_meniu_sabloane() {}
void DocherCAM::_simulare() {}
void DocherCAM::_salveaza() {}

} // namespace panou_cam
