// The machine-profile reader and import. Whatever the bytes: only an Eroare
// leaves them; a profile that reads writes, reads back equal and writes the
// same bytes; every tool it holds stays the same through its dictionary
// form; and importing it never changes a file the store already holds.

#include "cam/post.h"
#include "cam/profiluri.h"
#include "cam/scule.h"
#include "comun.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QTemporaryDir>
#include <cstdint>

using model::Json;

namespace {

// A store of its own with one profile and one of the user's post-processors,
// set up once: imports add to it and are taken back after every input.
struct Magazie {
    QTemporaryDir appdata, kit;
    QHash<QString, QByteArray> fisiere;

    Magazie() {
        // The real home is never touched.
        qputenv("APPDATA", appdata.path().toUtf8());
        qputenv("HOME", appdata.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", appdata.filePath(QStringLiteral("config")).toUtf8());
        post::folder_kit_fortat = kit.path();
        Json def = {{"format", "qvpost"}, {"nume", "Gen"}};
        def["posturi"] = Json::array({{{"nume", "Generic"}, {"sfarsit", {"M30"}}}});
        (void)post::salveaza_propriu(def);
        profiluri::Profil p;
        p.nume = QStringLiteral("Client");
        p.post = QStringLiteral("Gen");
        profiluri::salveaza(p);
        profiluri::alege(p.nume);
        fisiere = continut();
    }

    QHash<QString, QByteArray> continut() const {
        QHash<QString, QByteArray> r;
        QDirIterator it(appdata.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString cale = it.next();
            QFile f(cale);
            if (f.open(QIODevice::ReadOnly)) r.insert(cale, f.readAll());
        }
        return r;
    }

    // Every file as it was, and the files an import added removed.
    void verifica_si_curata() const {
        const auto acum = continut();
        for (auto it = fisiere.cbegin(); it != fisiere.cend(); ++it)
            QV_CERE(acum.value(it.key()) == it.value());
        for (auto it = acum.cbegin(); it != acum.cend(); ++it)
            if (!fisiere.contains(it.key())) QFile::remove(it.key());
    }
};

QByteArray scris(const profiluri::Profil& p) {
    return model::scrie_json(p.in_dict(), model::capat_linie());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* date, size_t n) {
    static Magazie magazie;
    const QByteArray text = intrare(date, n, 1 << 18);
    const QString cale = QDir(magazie.kit.path()).filePath(QStringLiteral("intrare.qvprofil"));
    {
        QFile f(cale);
        if (!f.open(QIODevice::WriteOnly) || f.write(text) != text.size()) return 0;
    }

    std::optional<profiluri::Profil> p;
    try {
        p = profiluri::_citeste(cale);
    } catch (const Eroare&) {
    }
    if (p) {
        const QByteArray b = scris(*p);
        const profiluri::Profil inapoi =
            profiluri::Profil::din_dict(model::citeste_json_strict(b), cale);
        QV_CERE(inapoi == *p);
        QV_CERE(scris(inapoi) == b);
        for (const Json& t : p->scule) {
            const scule::Scula s = scule::Scula::din_dict(t);
            QV_CERE(scule::Scula::din_dict(s.in_dict()) == s);
        }
    }

    try {
        (void)profiluri::importa(cale);
    } catch (const Eroare&) {
    }
    magazie.verifica_si_curata();
    QFile::remove(cale);
    return 0;
}
