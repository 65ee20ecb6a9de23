// Canvas interaction: what the mouse, keyboard and drop handling build on.

#include "plansa/plansa.h"

#include <QMimeData>
#include <QUrl>

namespace plansa {

namespace {

// The suffix of a file name as the drop lists compare it: from the last
// point on, none for a name that starts with its only point or ends in one.
QString sufix(const QString& nume) {
    const qsizetype i = nume.lastIndexOf(u'.');
    if (i <= 0 || i == nume.size() - 1) return {};
    return nume.mid(i).toLower();
}

} // namespace

// Least form until the mouse handling exists: only the ghosts follow the
// selection. The rest of the selection-dependent state (selected nodes, the
// envelope edit, rotation mode and centre, `_sel_mod`) joins it there.
void Plansa::_selectie_noua() {
    _scoate_fantome(QSet<QString>(ed->selectie.cbegin(), ed->selectie.cend()));
    update();
}

QStringList Plansa::_fisiere(const QMimeData* mime) {
    QStringList r;
    if (!mime || !mime->hasUrls()) return r;
    for (const QUrl& u : mime->urls()) {
        if (!u.isLocalFile()) continue;
        const QString cale = u.toLocalFile();
        const QString s = sufix(u.fileName());
        if (!s.isEmpty() && (FISIERE_IMPORT().contains(s) || IMAGINI().contains(s))) r.append(cale);
    }
    return r;
}

} // namespace plansa
