#pragma once

// The engine package's own texts: English source texts with their
// placeholders filled. The package keeps a table of its own that nothing
// fills, so its texts never follow the program's language.

#include "limbi/limbi.h"

#include <QString>

namespace morvalet {

// The package's version text.
inline constexpr const char* VERSIUNE = "1.49.1";

// `text` with its placeholders filled from `valori` (none: unchanged, braces
// included); a text that cannot be filled comes back as it is.
QString tr(const QString& text, const limbi::Valori& valori = {});

} // namespace morvalet
