// The properties panel's side of the main window.

#include "app/app.h"

namespace app {} // namespace app
