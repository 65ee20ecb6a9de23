#include "baza/kestravon.h"

#include <QLibrary>
#include <QMutex>
#include <QMutexLocker>

namespace kestravon {

namespace {

// Loaded at most once; never unloaded, since routines bound from it are
// kept by callers for the whole run.
QLibrary* biblioteca() {
    static QLibrary* const lib = []() -> QLibrary* {
        auto* l = new QLibrary(QString::fromLatin1(NUME));
        if (l->load()) return l;
        delete l;
        return nullptr;
    }();
    return lib;
}

} // namespace

bool disponibila() {
    return biblioteca() != nullptr;
}

QFunctionPointer functie(const char* nume) {
    QLibrary* lib = biblioteca();
    if (!lib) return nullptr;
    // QLibrary is reentrant only; lookups may come from worker threads.
    static QMutex zavor;
    QMutexLocker blocare(&zavor);
    return lib->resolve(nume);
}

} // namespace kestravon
