/*
 * Cuts signals from the whole subtree, since findChildren searches recursively by default.
 */
#include "baza/obiecte.h"

#include <QObject>

namespace obiecte {

void desprinde_copiii(QObject* tinta) {
    for (QObject* c : tinta->findChildren<QObject*>())
        QObject::disconnect(c, nullptr, tinta, nullptr);
}

} // namespace obiecte
