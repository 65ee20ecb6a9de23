#pragma once

// The mouse wheel over the program's value controls: a spin box, combo box or
// slider changes with the wheel only while it has the keyboard focus (a click
// or Tab first); otherwise the wheel scrolls the page under it, or does
// nothing where no page scrolls (a toolbar), so that a turn on the way never
// changes a value.

namespace comenzi {

// Installs the rule on the application, once; later calls do nothing.
void rotita_doar_cu_focus();

} // namespace comenzi
