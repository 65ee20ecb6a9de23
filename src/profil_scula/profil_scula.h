#pragma once

// The edge of a form tool read off drawn shapes or a DXF file, and the
// tool's whole outline for the drawings that go to a tool maker.

#include "cam/scule.h"
#include "model/model.h"

#include <QList>
#include <QString>
#include <vector>

namespace calcul {
class Calcul;
}

namespace profil_scula {

using scule::Polilinie;
using scule::PunctProfil;

// The outlines of the shapes as polylines of at least two points, in the
// order of the shapes and of their sub-paths; curves flattened to about
// 0.001 mm. Texts and dimensions give none.
std::vector<Polilinie> linii_din_forme(const QList<model::FormaPtr>& forme,
                                       const calcul::Calcul& calc);
// The same for every shape of a DXF file read into a drawing of its own, in
// millimetres; the reader's errors reach the caller.
std::vector<Polilinie> linii_din_dxf(const QString& cale);

// Both halves of the tool in its own frame (axis x = 0, tip y = 0): the
// mirrored points off the axis in reverse order, then the profile. Open: the
// edge across the top is implied. Empty below two points.
Polilinie silueta(const std::vector<PunctProfil>& profil);
// The points that carry the profile's shape (simplified at 0.05 mm).
std::vector<PunctProfil> puncte_cheie(const std::vector<PunctProfil>& profil);

} // namespace profil_scula
