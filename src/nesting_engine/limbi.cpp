/*
 * Fills placeholders in a text; without values, braces stay as they are.
 */
#include "nesting_engine/limbi.h"

namespace morvalet {

QString tr(const QString& text, const limbi::Valori& valori) {
    if (valori.empty()) return text;
    if (auto r = limbi::umple(text, valori)) return *r;
    return text;
}

} // namespace morvalet
