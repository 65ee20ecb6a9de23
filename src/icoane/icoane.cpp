#include "icoane/icoane.h"

#include <QHash>

namespace icoane {

QIcon icoana(const QString& nume) {
    // No drawings yet: every name gets the same empty icon, remembered so that
    // callers already see one icon object per name.
    static QHash<QString, QIcon> cache;
    auto it = cache.find(nume);
    if (it == cache.end()) it = cache.insert(nume, QIcon());
    return *it;
}

} // namespace icoane
