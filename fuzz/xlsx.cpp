// The workbook reader of variant tables and part lists.

#include "tabel.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* date, size_t n) {
    return verifica_tabel(date, n, QStringLiteral(".xlsx"));
}
