// Post-processor definitions. Whatever the bytes: only an Eroare leaves the
// reader; a definition that loads writes its sample programs or refuses with
// an Eroare, and nothing else; saved and read back it is the saved mapping.

#include "cam/post.h"
#include "comun.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdint>

using model::Json;

namespace {

struct Mediu {
    QTemporaryDir acasa, kit;
    Mediu() {
        // The real home is never touched.
        qputenv("APPDATA", acasa.path().toUtf8());
        qputenv("HOME", acasa.path().toUtf8());
        post::folder_kit_fortat = kit.path();
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* date, size_t n) {
    static Mediu mediu;
    const QByteArray text = intrare(date, n, 1 << 18);
    const QString cale = QDir(mediu.kit.path()).filePath(QStringLiteral("intrare.qvpost"));
    {
        QFile f(cale);
        if (!f.open(QIODevice::WriteOnly) || f.write(text) != text.size()) return 0;
    }
    std::optional<post::Postprocesor> p;
    try {
        p = post::_citeste(cale);
    } catch (const Eroare&) {
    }
    QFile::remove(cale);
    if (!p) return 0;

    try {
        for (const auto& [nume, program] : post::program_proba(*p))
            QV_CERE(!program.isEmpty() && !nume.isEmpty());
        (void)post::program_proba(post::pentru_simulare(*p));
    } catch (const Eroare&) {
    }

    Json salvat = *p->date;
    salvat["format"] = "qvpost";
    std::optional<post::Postprocesor> salvare;
    try {
        salvare = post::salveaza_propriu(*p->date);
    } catch (const model::EroareFisier&) {
        return 0; // a name whose file the file system refuses
    }
    const post::Postprocesor& inapoi = *salvare;
    QV_CERE(*inapoi.date == salvat);
    QV_CERE(!post::e_din_kit(inapoi));
    post::sterge_propriu(inapoi);
    QV_CERE(!QFile::exists(*inapoi.cale));
    return 0;
}
