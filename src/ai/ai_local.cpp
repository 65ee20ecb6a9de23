#include "ai/ai_local.h"

namespace ai_local {

bool porneste() {
    return false;
}

void opreste() {}

} // namespace ai_local
