/*
 * Joins the per-user base folder and the product name into one path.
 */
#include "baza/produs.h"

#include <QDir>

namespace produs {

QString dosar_setari() {
    QString baza = qEnvironmentVariable("APPDATA");
    if (baza.isEmpty()) baza = QDir(QDir::homePath()).filePath(QStringLiteral(".config"));
    return QDir(baza).filePath(NUME);
}

} // namespace produs
