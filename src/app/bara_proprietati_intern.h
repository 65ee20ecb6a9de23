#pragma once

// What the property bar's commits share: a value of a field that is not
// taken is refused through here, so that the field whose commit runs shows
// the reason by itself as well as in the status line.

#include <QString>

namespace editor {
class Editor;
}

namespace app {

// Tells `mesaj` in the status line and, while a field of the bar commits,
// by that field, with `unde` (where a formula stops making sense) under it.
void refuza_in_bara(editor::Editor& ed, const QString& mesaj, const QString& unde = {});

} // namespace app
