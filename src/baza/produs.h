#pragma once

// The product's identity and the per-user folder every settings file lives in.

#include <QString>

namespace produs {

inline const QString NUME = QStringLiteral("Quilvane");
inline const QString VERSIUNE = QStringLiteral("1.66.1");
inline const QString AUTOR = QStringLiteral("Halvorin");

// The settings base folder: APPDATA when set and not empty, else ".config" in
// the home folder; in it "Quilvane". Worked out anew on every call, never created.
QString dosar_setari();

} // namespace produs
