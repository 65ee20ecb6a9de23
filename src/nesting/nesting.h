#pragma once

// Nesting of parts on sheets. Until the engine package is part of the
// program, the window and the panel table ask only whether it exists.

namespace nesting {

// True when the nesting engine can be loaded; the window offers no nesting
// command or page otherwise.
bool exista();

} // namespace nesting
