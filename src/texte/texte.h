#pragma once

// Text geometry: the glyph-metric measurer that the geometry kernel's text
// boxes use once it is installed.

#include "geometrie/geometrie.h"

#include <QString>
#include <cstddef>

namespace texte {

// Pixel size at which texts are measured; boxes come in units of it.
inline constexpr int PIXELI = 1000;
// Measured (text, font) pairs remembered, least recently used dropped first.
inline constexpr std::size_t MASURATE_MAX = 4096;

// Tight box (left, bottom, right, top) of `text` (a space when empty) in
// family `font` ("Arial" when empty), in units of the pixel size, origin on
// the baseline, second axis up. A text without ink (no width or no height:
// spaces, line breaks), or a call made before a QGuiApplication exists, gives
// the estimate (0, 0, 0.6 x max(1, characters), 1). Safe from any thread.
geometrie::CutieText cutie_locala(const QString& text, const QString& font);

// Stores `cutie_locala` into geometrie::MASURA_TEXT. Called once at start-up
// by the application and the canvas, before any worker runs.
void instaleaza();

// Pairs held by the measurer's memory.
std::size_t marime_masurate();

} // namespace texte
