#include "ajutor/actualizari.h"

#include <QMainWindow>

namespace actualizari {

Verificare::Verificare(QMainWindow* f_, const QString& nume_, const QString& versiune_)
    : QObject(f_), f(f_), nume(nume_), versiune(versiune_) {}

Verificare* porneste(QMainWindow* f, const QString& nume, const QString& versiune) {
    return new Verificare(f, nume, versiune);
}

} // namespace actualizari
