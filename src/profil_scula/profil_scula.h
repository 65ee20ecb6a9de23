#pragma once

// The edge of a form tool read off drawn shapes or a DXF file, and the
// tool's whole outline for the drawings that go to a tool maker.

#include "cam/scule.h"
#include "model/model.h"

#include <QDate>
#include <QList>
#include <QPen>
#include <QPointF>
#include <QString>
#include <optional>
#include <vector>

class QPainter;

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

// The dimensioned DXF drawing: the outline on "PROFIL", the axis on "AXA"
// (linetype CENTER), diameter and height dimensions and a caption on "COTE".
// One save at the end; a profile of fewer than two points raises
// operatii::EroareArgument before anything is written.
void scrie_dxf(const scule::Scula& scula, const QString& cale);
// The A4 sheet, painted into a file committed only once complete; any old
// file survives a failure. `data` is the footer's date (today when absent).
void scrie_pdf(const scule::Scula& scula, const QString& cale,
               std::optional<QDate> data = std::nullopt);
// The sheet for a name ending in ".pdf" (any case), else the DXF drawing,
// with ".dxf" appended to a name without extension.
void exporta(const scule::Scula& scula, const QString& cale);

// The extension of the file name, dot included, as splitext finds it: leading
// dots do not start one, "a." has one; empty when there is none.
QString _extensie(const QString& cale);
// Raises operatii::EroareArgument for a profile of fewer than two points.
void _verifica_profil(const scule::Scula& scula);
// One linear dimension in device units: extension lines 1.5 mm past the line
// on the side of `a`, open arrowheads, the label centred beside the line
// (reading upward when vertical). Leaves `pen` set, restores the rest.
void _cota(QPainter& p, const QPen& pen, QPointF a, QPointF b, bool vertical, double poz,
           const QString& text, double mm);
// The sheet's drawing scale for a largest radius and height, in a printable
// width `lat` (mm), and its label ("2:1", "1:2").
double _scara(double r, double h, double lat);
QString _text_scara(double s);

} // namespace profil_scula
