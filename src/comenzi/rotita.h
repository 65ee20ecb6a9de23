#pragma once

// The mouse wheel over the program's value controls: a spin box, combo box or
// slider inside a scrolling page changes with the wheel only while it has the
// keyboard focus (a click or Tab first); otherwise the wheel scrolls the page
// under it, so that scrolling a long page never turns a value on the way.

namespace comenzi {

// Installs the rule on the application, once; later calls do nothing.
void rotita_doar_cu_focus();

} // namespace comenzi
