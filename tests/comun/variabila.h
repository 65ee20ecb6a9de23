#pragma once

#include <QByteArray>
#include <QtGlobal>

namespace comun {

// An environment variable set for the life of the object, then restored.
class Variabila {
public:
    Variabila(const char* nume, const QByteArray& valoare, bool sterge = false)
        : nume_(nume), era_(qEnvironmentVariableIsSet(nume)), vechi_(qgetenv(nume)) {
        if (sterge)
            qunsetenv(nume);
        else
            qputenv(nume, valoare);
    }
    ~Variabila() {
        if (era_)
            qputenv(nume_, vechi_);
        else
            qunsetenv(nume_);
    }
    Variabila(const Variabila&) = delete;
    Variabila& operator=(const Variabila&) = delete;

private:
    const char* nume_;
    bool era_;
    QByteArray vechi_;
};

} // namespace comun
