#pragma once

// qpdf's own reading of a PDF's first page, the yardstick of the PDF import:
// the file opened, the page tree read and the page's content parsed into
// objects and operators, nothing interpreted. Its source builds as C++17
// (see schimb/pdf_atasate.h). Returns the number of parsed objects.

#include <cstddef>
#include <string>

std::size_t qpdf_parcurge(const std::string& cale);
