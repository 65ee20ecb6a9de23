// Another package's post files. Whatever the bytes: reading never fails on
// content; the conversion gives a definition that loads and writes its
// sample programs, or refuses with an Eroare. Script functions are never run.

#include "cam/import_post.h"
#include "cam/post.h"
#include "comun.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* date, size_t n) {
    static QTemporaryDir dir;
    const QByteArray text = intrare(date, n, 1 << 18);
    const QString cale = dir.filePath(QStringLiteral("intrare.pp"));
    {
        QFile f(cale);
        if (!f.open(QIODevice::WriteOnly) || f.write(text) != text.size()) return 0;
    }
    try {
        (void)import_post::citeste(cale);
    } catch (...) {
        QV_CERE(!"reading a file that exists never fails");
    }
    for (const QStringList& cai : {QStringList{cale}, QStringList{cale, cale}}) {
        try {
            const auto [d, mesaje] = import_post::converteste(cai);
            const post::Postprocesor p(d);
            for (const QString& m : mesaje)
                QV_CERE(!m.isEmpty());
            try {
                (void)post::program_proba(p);
            } catch (const Eroare&) {
                // Settings the writer refuses (decimals beyond its range) refuse here.
            }
        } catch (const Eroare&) {
        }
    }
    return 0;
}
