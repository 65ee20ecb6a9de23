// The reader of the drawing that an exported PDF, SVG or EPS file carries.
// The first byte chooses the suffix, the rest is the file. Whatever the
// bytes: the reader answers none or a JSON value and nothing escapes it; a
// value it answers writes as JSON and reads back the same.

#include "comun.h"
#include "model/model.h"
#include "schimb/export_vector.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* date, size_t n) {
    if (n == 0) return 0;
    static const QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/fuzz_desen_ascuns-XXXXXX"));
    static const char* const sufixe[] = {".svg", ".eps", ".pdf"};
    const QString cale = dir.filePath(QStringLiteral("f") + QLatin1String(sufixe[date[0] % 3]));
    {
        QFile f(cale);
        QV_CERE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        const QByteArray b = intrare(date + 1, n - 1, 1 << 20);
        QV_CERE(f.write(b) == b.size());
    }
    std::optional<model::Json> j;
    try {
        j = export_vector::desen_ascuns(cale);
    } catch (...) {
        QV_CERE(!"desen_ascuns let an error escape");
    }
    if (j) {
        const QByteArray scris = model::scrie_json(*j);
        QV_CERE(model::scrie_json(model::citeste_json(scris)) == scris);
    }
    QFile::remove(cale);
    return 0;
}
