#pragma once

// The check for a newer version of the program.

#include <QObject>
#include <QString>

class QMainWindow;

namespace actualizari {

// The update checker of the main window; it lives as long as the window.
class Verificare : public QObject {
    Q_OBJECT

public:
    Verificare(QMainWindow* f, const QString& nume, const QString& versiune);

    QMainWindow* f;
    QString nume;
    QString versiune;
};

// Makes the window's checker. Its automatic check is scheduled only once
// the maker's versions file can be read; today it schedules nothing.
Verificare* porneste(QMainWindow* f, const QString& nume, const QString& versiune);

} // namespace actualizari
