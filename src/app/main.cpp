#include "limbi/limbi.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <cstdio>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quilvane"));
    QApplication::setOrganizationName(QStringLiteral("Quilvane"));
    QApplication::setLayoutDirection(limbi::directie());
    const QString mesaj = limbi::tr("Quilvane: the main window is not built yet.");
    std::fprintf(stdout, "%s\n", mesaj.toUtf8().constData());
    return 0;
}
