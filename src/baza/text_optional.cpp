#include "baza/text_optional.h"

const char16_t TextOptional::MARCA[1] = {u'\0'};

const QString& TextOptional::nul() noexcept {
    static const QString n;
    return n;
}
