#pragma once

// The built-in local model server of the drawing assistant.

namespace ai_local {

// Starts the server when its model is installed and none runs yet; false
// when the model is not installed (it never is before the assistant's
// installer exists).
bool porneste();
// Ends the server started here; nothing when none runs.
void opreste();

} // namespace ai_local
