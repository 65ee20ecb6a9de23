#include "nesting/nesting.h"

namespace nesting {

bool exista() {
    // No engine is built into the program yet.
    return false;
}

} // namespace nesting
