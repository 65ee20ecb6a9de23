#pragma once

// A written page's box set after the fact, through qpdf (C++17: see
// pdf_atasate.h). Qt's PDF writer knows only whole points and no page unit.

#include <cstddef>
#include <string>

namespace pdf_pagina {

// PDF readers take a page of at most this many units a side.
inline constexpr double MAX_UNITATI = 14400;

// The PDF with its first page measured in units of `unitate` points
// (/UserUnit) and boxed to exactly `latime` x `inaltime` units, the content
// moved with the page's top edge: Qt draws from the top-left corner of a page
// rounded up to whole units. Raises std::exception on a file qpdf cannot read.
std::string in_unitati(const char* pdf, size_t n, double unitate, double latime, double inaltime);

} // namespace pdf_pagina
