// Another CAM program's tool database. The bytes are written as a file of
// their own and read; only the reader's refusal escapes; the file keeps its
// bytes and nothing appears beside it; every tool read has finite numbers, a
// T number of at least 1 and, for a form tool, a profile of two points at
// least; merged into the default tools every key is unique.

#include "baza/numere.h"
#include "cam/import_scule.h"
#include "comun.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cmath>
#include <cstdint>
#include <set>
#include <tuple>

namespace {

bool finit(const model::Json& v) {
    if (v.is_number_float()) return std::isfinite(v.get<double>());
    if (v.is_object() || v.is_array()) {
        for (const auto& x : v)
            if (!finit(x)) return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* date, size_t n) {
    static QTemporaryDir dir;
    const QByteArray b = intrare(date, n, 4 << 20);
    const QString cale = dir.filePath(QStringLiteral("t.vtdb"));
    {
        QFile f(cale);
        QV_CERE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QV_CERE(f.write(b) == b.size());
    }
    import_scule::Rezultat r;
    bool citit = false;
    try {
        r = import_scule::citeste(cale);
        citit = true;
    } catch (const import_scule::EroareBiblioteca&) {
    } catch (...) {
        QV_CERE(!"only the reader's refusal may escape");
    }
    {
        QFile f(cale);
        QV_CERE(f.open(QIODevice::ReadOnly));
        QV_CERE(f.readAll() == b);
    }
    QV_CERE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden) ==
            QStringList{QStringLiteral("t.vtdb")});
    if (!citit) return 0;

    std::vector<std::shared_ptr<scule::Scula>> noi, lib;
    for (const scule::Scula& s : r.scule) {
        for (double x : {s.diametru, s.unghi, s.f_taiere, s.f_coborare, s.pas_z, s.pas_lateral})
            QV_CERE(std::isfinite(x));
        QV_CERE(s.numar >= 1);
        QV_CERE(finit(s.date));
        if (s.tip == QLatin1String("forma")) QV_CERE(s.profil.size() >= 2);
        for (const auto& [pr, ph] : s.profil)
            QV_CERE(std::isfinite(pr) && std::isfinite(ph));
        noi.push_back(std::make_shared<scule::Scula>(s));
    }
    for (scule::Scula& s : scule::implicite())
        lib.push_back(std::make_shared<scule::Scula>(std::move(s)));
    const auto a = import_scule::adauga(lib, noi);
    QV_CERE(lib.size() == scule::implicite().size());
    std::set<std::tuple<QString, double, double, QString, std::vector<scule::PunctProfil>>> chei;
    for (const auto& s : a.lista) {
        const bool v = s->tip == QLatin1String("v"), f = s->tip == QLatin1String("forma");
        chei.insert({s->tip, numere::rotunjeste(s->diametru, 3),
                     v ? numere::rotunjeste(s->unghi, 2) : 0.0, s->grup,
                     f ? s->profil : std::vector<scule::PunctProfil>{}});
    }
    QV_CERE(chei.size() == a.lista.size());
    return 0;
}
