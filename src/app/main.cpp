#include "limbi/limbi.h"
#include "limbi/tema.h"
#include "texte/texte.h"

#include <QApplication>
#include <cstdio>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quilvane"));
    QApplication::setOrganizationName(QStringLiteral("Quilvane"));
    QApplication::setLayoutDirection(limbi::directie());
    app.setStyleSheet(tema::QSS);
    texte::instaleaza();
    const QString mesaj = limbi::tr("Quilvane: the main window is not built yet.");
    std::fprintf(stdout, "%s\n", mesaj.toUtf8().constData());
    return 0;
}
