#pragma once

// Files attached to a PDF, through qpdf. The interface holds only standard
// types: its source builds as C++17, since qpdf's headers do not build as
// C++20 with clang (the fuzzing build) and nothing else of ours builds as C++17.

#include <cstddef>
#include <optional>
#include <string>

namespace pdf_atasate {

// The content of the first embedded file whose name-tree key or file name is
// `nume`, in name-tree order; none when there is none or its stream cannot be
// decoded. More than `max` bytes, or a file qpdf cannot read, raise
// std::exception. Warnings are kept quiet.
std::optional<std::string> citeste(const char* pdf, size_t n, const std::string& nume, size_t max);

// The PDF with `continut` embedded under `nume` (key and file name), the MIME
// type `mime` on the embedded file stream itself.
std::string ataseaza(const char* pdf, size_t n, const std::string& nume,
                     const std::string& continut, const std::string& mime);
// The same with the `lungime` bytes at `continut`, read where they lie and
// not copied: a drawing of tens of megabytes is held once while it is packed.
std::string ataseaza(const char* pdf, size_t n, const std::string& nume, char* continut,
                     size_t lungime, const std::string& mime);

// A PDF of no page carrying `continut` under `key` with the file name `nume`:
// what another program might attach.
std::string gol_cu_atasat(const std::string& cheie, const std::string& nume,
                          const std::string& continut);

} // namespace pdf_atasate
