#pragma once

// Icons painted in code, by name, cached once per run.

#include <QIcon>
#include <QString>

namespace icoane {

// The icon of a name; a name without a drawing gives an empty icon.
QIcon icoana(const QString& nume);

} // namespace icoane
