#pragma once

// What the post module's files share: reading settings of a definition.

#include "model/model.h"

#include <QString>
#include <string>

namespace post::intern {

// The member of an object, or null when it is missing or `d` is no object.
const model::Json* membru(const model::Json& d, const char* cheie);
// A text setting: a text as it is, a number in its decimal form, nothing for
// null; refuses a flag, a list or an object (operatii::EroareArgument naming
// the setting).
QString text_setare(const model::Json& v, const char* cheie);
// A list of line texts; nothing for a value that counts as false.
QStringList linii_setare(const model::Json* v, const char* cheie);
// Appends `_fmt` of the value: the guards, then the fixed-point digits.
void fmt(std::string& o, double v, int64_t zecimale);
// The refusal of a setting whose value cannot be used.
[[noreturn]] void setare_rea(const char* cheie);

} // namespace post::intern
