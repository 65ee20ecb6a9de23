#pragma once

// Texts for the whole system: the glyph-metric measurer behind the geometry
// kernel's text boxes, the text frame and box routines the text tools share,
// and the tools themselves, Grow Texts to Fit and Turn Texts Upright.

#include "baza/tipuri.h"
#include "editor/editor.h"
#include "geometrie/geometrie.h"
#include "geometrie/geos.h"
#include "model/model.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <cstddef>
#include <optional>
#include <utility>

namespace texte {

// ---- measuring ----

// Measured (text, font) pairs remembered, least recently used dropped first.
inline constexpr std::size_t MASURATE_MAX = 4096;

// Tight box (left, bottom, right, top) of `text` (a space when empty) in
// family `font` (the default family when empty), in units of the design pixel
// size, origin on the baseline, second axis up. A text without ink (no width
// or no height: spaces, line breaks), or a call made before a QGuiApplication
// exists, gives the estimate (0, 0, 0.6 x max(1, characters), 1). Safe from
// any thread.
geometrie::CutieText cutie_locala(const QString& text, const QString& font = {});

// Stores `cutie_locala` into geometrie::MASURA_TEXT. Called once at start-up
// by the application and the canvas, before any worker runs.
void instaleaza();

// Pairs held by the measurer's memory.
std::size_t marime_masurate();

// ---- text frames and the texts a tool acts on ----

// Grow Texts to Fit: largest height (mm), clearance (mm), halvings of each search.
inline constexpr double H_MAX = 80.0;
inline constexpr double DISTANTA = 2.0;
inline constexpr int PASI = 24;

// A text's own axes: along the baseline and towards the top of the glyphs.
struct Axe {
    Punct2 eu;
    Punct2 ev;
};

// A text's box in absolute frame coordinates: a world point p lies at
// (p . eu, p . ev), and the box spans umin..umax x vmin..vmax.
struct CadruText {
    Punct2 eu;
    Punct2 ev;
    double umin = 0, vmin = 0, umax = 0, vmax = 0;
};

// The local box of the shape's text, measured through the kernel's hook (so
// tools and kernel never disagree), with the width factor of `v` applied
// along the baseline.
geometrie::CutieText _cutie(const model::Forma& f, const ValoriEvaluate& v);
Axe _axe(double a);
// The frame box of a text that the editor's current pass has evaluated.
CadruText _dreptunghi_text(const editor::Editor& ed, const model::Forma& f);
// The world polygon of a frame box, corners (umin, vmin), (umax, vmin),
// (umax, vmax), (umin, vmax).
geos::Geometrie _poligon(Punct2 eu, Punct2 ev, double umin, double vmin, double umax, double vmax);
// The shapes on visible layers (locked ones included) that the current pass
// knows, in drawing order.
QList<model::FormaPtr> _vizibile(const editor::Editor& ed);
// The non-blank texts on visible layers that are named in `nume`, else in the
// selection; all of them when that choice is empty. In drawing order.
QList<model::FormaPtr> texte(const editor::Editor& ed,
                             const std::optional<QStringList>& nume = std::nullopt);

// ---- Grow Texts to Fit ----

// Grows each chosen text, keeping its angle, width and relative place in its
// free room, until its box grown by `distanta` would touch another shape's
// outline or another text's box, up to `h_max`. One undo step (none when
// nothing grew); one recalculation per grown text. Gives (grown, without room).
std::pair<int, int> mareste(editor::Editor& ed,
                            const std::optional<QStringList>& nume = std::nullopt,
                            double h_max = H_MAX, double distanta = DISTANTA);

// ---- Turn Texts Upright ----

// A text at `a` degrees reads upside down: 90.000001 < a mod 360 <= 270.000001.
bool rasturnat(double a);
// Turns the chosen texts that read upside down (all chosen ones when `toate`)
// by 180 degrees about their box centre; one recalculation, and one undo step
// when `pas` (else the caller holds the step). Gives the number turned.
int intoarce(editor::Editor& ed, const std::optional<QStringList>& nume = std::nullopt,
             bool toate = false, bool pas = true);

} // namespace texte
