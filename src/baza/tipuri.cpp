/*
 * Keeps a table's numbers in step with its key set, so that a key's place in the set is also the
 * index of its number in the vector.
 */
#include "baza/tipuri.h"

qsizetype ValoriEvaluate::adauga(const QString& k, double v) {
    const qsizetype i = set_chei::adauga(c_, k);
    v_.push_back(v);
    return i;
}

void ValoriEvaluate::scoate(qsizetype i) {
    set_chei::scoate(c_, i);
    v_.erase(v_.begin() + i);
}

void ValoriEvaluate::rezerva(qsizetype n) {
    v_.reserve(static_cast<size_t>(n));
    set_chei::rezerva(c_, n);
}

void ValoriEvaluate::squeeze() {
    v_.shrink_to_fit();
    set_chei::comun(c_);
}

qsizetype ValoriEvaluate::intrari_in_bazin() {
    return set_chei::intrari_in_bazin();
}
