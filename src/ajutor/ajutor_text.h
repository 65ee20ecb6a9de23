#pragma once

// The two pieces of each language's help, before and after the edges' keys.

#include "ajutor/ajutor.h"

#include <QString>
#include <utility>

namespace ajutor {

using Bucati = std::pair<QString, QString>;
const Bucati& _bucati_en();
const Bucati& _bucati_ro();

} // namespace ajutor
