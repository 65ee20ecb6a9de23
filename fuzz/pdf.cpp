// PDF files of other programs: the properties of vector.h.

#include "vector.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* date, size_t n) {
    return vector_fuzz::incearca_vector(date, n, QStringLiteral(".pdf"));
}
