// Writes the logo files, "logo.png" and "logo.ico", into the folder given
// (default: the current one). The Windows build's icon resource is made
// from them.

#include "ajutor/logo.h"
#include "baza/eroare.h"

#include <QGuiApplication>
#include <QTextStream>

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    const QStringList argumente = QCoreApplication::arguments();
    QTextStream err(stderr);
    if (argumente.size() > 2) {
        err << "usage: scrie_logo [folder]\n";
        return 2;
    }
    try {
        const QString folder = logo::scrie_fisiere(argumente.value(1, QStringLiteral(".")));
        QTextStream(stdout) << folder << '\n';
        return 0;
    } catch (const Eroare& e) {
        err << e.mesaj() << '\n';
        return 1;
    }
}
