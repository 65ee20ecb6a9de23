/*
 * Points the process's standard error descriptor at a file for an object's lifetime, then reads
 * that file back. Asking for the text ends the capture early.
 */
#pragma once

#include <QFile>
#include <QString>
#include <cstdio>
#include <unistd.h>

namespace comun {

// The standard error stream written to a file while it lives.
class EroareStandard {
public:
    explicit EroareStandard(const QString& cale) : cale_(cale) {
        // Bytes still buffered belong to the old stream, so they go out before the switch.
        std::fflush(stderr);
        vechi_ = dup(fileno(stderr));
        FILE* f = std::fopen(cale.toLocal8Bit().constData(), "w");
        dup2(fileno(f), fileno(stderr));
        std::fclose(f);
    }
    ~EroareStandard() { inchide(); }
    EroareStandard(const EroareStandard&) = delete;
    EroareStandard& operator=(const EroareStandard&) = delete;
    QString text() {
        inchide();
        QFile f(cale_);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

private:
    void inchide() {
        // Already restored, as when the destructor runs after text().
        if (vechi_ < 0) return;
        std::fflush(stderr);
        dup2(vechi_, fileno(stderr));
        close(vechi_);
        vechi_ = -1;
    }
    QString cale_;
    int vechi_ = -1;
};

} // namespace comun
