/*
 * Finds the example folders, reads their descriptions into records, copies their extra files for
 * the user and stores progress. lista() scans the shipped folder, then the downloaded one, and
 * passes each folder that has a description to _citeste(), which yields a record or nothing. The
 * id read there is the shared key: it merges the two sources, names the working folder and forms
 * the settings group used by progres() and tine_progres().
 */
#include "start/exemple.h"

#include "baza/eroare.h"
#include "baza/produs.h"
#include "limbi/limbi.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <climits>
#include <cmath>

namespace exemple {

QString dosar_kit_fortat;

namespace {

const QString DESCRIERE = QStringLiteral("exemplu.json");

QString acasa() {
    return QDir::homePath();
}

std::optional<QString> fisier_in(const QString& dosar, const QString& nume) {
    const QString c = QDir(dosar).filePath(nume);
    if (QFileInfo(c).isFile()) return c;
    return std::nullopt;
}

// A whole number as the description may give it: a number cut toward zero,
// or the text of an integer.
std::optional<int> intreg(const Json& v) {
    if (v.is_number_integer()) {
        // Checked as unsigned first: read as int64_t, 18446744073709551615 would turn into -1 and
        // pass the range test.
        if (v.is_number_unsigned()) {
            const auto u = v.get<uint64_t>();
            if (u > static_cast<uint64_t>(INT_MAX)) return std::nullopt;
            return static_cast<int>(u);
        }
        const auto i = v.get<int64_t>();
        if (i < INT_MIN || i > INT_MAX) return std::nullopt;
        return static_cast<int>(i);
    }
    if (v.is_number_float()) {
        // Cut before the range test, so 7.9 gives 7 and 2147483647.9 is still accepted.
        const double d = std::trunc(v.get<double>());
        if (!std::isfinite(d) || d < INT_MIN || d > INT_MAX) return std::nullopt;
        return static_cast<int>(d);
    }
    if (v.is_string()) {
        bool ok = false;
        const int i = QString::fromStdString(v.get<std::string>()).trimmed().toInt(&ok, 10);
        if (ok) return i;
    }
    return std::nullopt;
}

// The id becomes a folder name under the user's documents and part of a settings key, so it must
// be a single path component; ".." would point dosar_lucru() at the folder above.
bool nume_simplu(const QString& id) {
    return !id.isEmpty() && !id.contains(u'/') && !id.contains(u'\\') && id != u"." && id != u"..";
}

QString text_json(const Json& v) {
    if (v.is_string()) return QString::fromStdString(v.get<std::string>());
    if (v.is_null()) return {};
    return QString::fromStdString(v.dump());
}

} // namespace

std::optional<QString> Exemplu::start() const {
    return fisier_in(dosar, QStringLiteral("start.quilv"));
}

std::optional<QString> Exemplu::rezultat() const {
    if (auto r = fisier_in(dosar, QStringLiteral("rezultat.quilv"))) return r;
    return start();
}

// Goes up one level from the tables: ".../share/limbi" gives ".../share/resurse/exemple". The
// result is empty when limbi::folder() is, and lista() skips an empty source.
QString dosar_kit() {
    if (!dosar_kit_fortat.isEmpty()) return dosar_kit_fortat;
    // The resources travel beside the translation tables.
    const QString limbi = limbi::folder();
    if (limbi.isEmpty()) return {};
    return QFileInfo(limbi).dir().filePath(QStringLiteral("resurse/exemple"));
}

QString dosar_descarcate() {
    return QDir(produs::dosar_setari()).filePath(QStringLiteral("exemple"));
}

QString dosar_lucru(const Exemplu& ex) {
    return QDir(acasa()).filePath(QStringLiteral("Documents/Quilvane/Exemple/") + ex.id);
}

std::unique_ptr<QSettings> _setari() {
    return std::make_unique<QSettings>(QStringLiteral("Quilvane"), QStringLiteral("Quilvane"));
}

std::optional<Exemplu> _citeste(const QString& dosar) {
    QFile f(QDir(dosar).filePath(DESCRIERE));
    if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
    // Parsing without exceptions gives a discarded value on bad JSON, which fails is_object(). The
    // contains() tests must precede the reads below, as [] on a const object requires the key to
    // exist.
    const Json j = Json::parse(f.readAll().toStdString(), nullptr, false);
    if (!j.is_object() || !j.contains("id") || !j.contains("titlu") || !j.contains("pasi"))
        return std::nullopt;
    const Json& id = j["id"];
    if (!id.is_string()) return std::nullopt;
    Exemplu ex;
    ex.id = QString::fromStdString(id.get<std::string>());
    if (!nume_simplu(ex.id)) return std::nullopt;
    ex.dosar = dosar;
    ex.titlu = j["titlu"];
    ex.descriere = j.contains("descriere") ? j["descriere"] : Json::object();
    // A missing number keeps its default, 5 for `minute` and 100 for `ordine`; one that is present
    // but unreadable rejects the whole example.
    for (const auto& [cheie, camp] : {std::pair{"minute", &ex.minute}, {"ordine", &ex.ordine}}) {
        if (!j.contains(cheie)) continue;
        const auto v = intreg(j[cheie]);
        if (!v) return std::nullopt;
        *camp = *v;
    }
    if (j.contains("fisiere")) {
        if (!j["fisiere"].is_array()) return std::nullopt;
        for (const Json& n : j["fisiere"])
            if (n.is_string()) ex.fisiere << QString::fromStdString(n.get<std::string>());
    }
    if (!j["pasi"].is_array()) return std::nullopt;
    ex.pasi.assign(j["pasi"].begin(), j["pasi"].end());
    return ex;
}

std::vector<Exemplu> lista() {
    std::vector<Exemplu> gasite;
    // Positions rather than pointers, because the vector moves its records as it grows.
    QHash<QString, size_t> loc;
    for (const QString& sursa : {dosar_kit(), dosar_descarcate()}) {
        if (sursa.isEmpty() || !QFileInfo(sursa).isDir()) continue;
        const QDir d(sursa);
        for (const QString& nume :
             d.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase)) {
            const QString dosar = d.filePath(nume);
            if (!QFileInfo(QDir(dosar).filePath(DESCRIERE)).isFile()) continue;
            auto ex = _citeste(dosar);
            if (!ex) continue;
            // A later folder of the same id replaces the record in its first place.
            if (auto it = loc.constFind(ex->id); it != loc.cend()) {
                gasite[*it] = std::move(*ex);
            } else {
                loc.insert(ex->id, gasite.size());
                gasite.push_back(std::move(*ex));
            }
        }
    }
    std::stable_sort(gasite.begin(), gasite.end(), [](const Exemplu& a, const Exemplu& b) {
        if (a.ordine != b.ordine) return a.ordine < b.ordine;
        // Compares code points, not by the language's alphabet: "Z" comes before "a".
        return text(a.titlu).toUcs4() < text(b.titlu).toUcs4();
    });
    return gasite;
}

QString text(const Json& d) {
    if (d.is_string()) return QString::fromStdString(d.get<std::string>());
    if (!d.is_object() || d.empty()) return {};
    // An empty translation counts as missing. With {"de": "Haus", "fr": "Maison"} and "ro" as the
    // current language, neither code is found and the first entry in file order, "Haus", is used.
    for (const std::string& cod : {limbi::curenta().toStdString(), std::string("en")}) {
        auto it = d.find(cod);
        if (it != d.end() && !text_json(*it).isEmpty()) return text_json(*it);
    }
    return text_json(d.begin().value());
}

std::optional<QString> pregateste_fisiere(const Exemplu& ex) {
    if (ex.fisiere.isEmpty()) return std::nullopt;
    const QString lucru = dosar_lucru(ex);
    if (!QDir().mkpath(lucru))
        throw Eroare(
            limbi::tr("Cannot create the folder {cale}.", {{QStringLiteral("cale"), lucru}}));
    for (const QString& nume : ex.fisiere) {
        // Absolute names and names with a ".." part are passed over; whole parts are compared, so
        // "a..b.dxf" is still copied.
        if (QDir::isAbsolutePath(nume) ||
            QDir::fromNativeSeparators(nume).split(u'/').contains(u".."))
            continue;
        const QString sursa = QDir(ex.dosar).filePath(nume);
        const QString tinta = QDir(lucru).filePath(nume);
        // An existing copy is left alone, which keeps the user's edits and lets a run repeated
        // after a failure copy just the rest.
        if (!QFileInfo(sursa).isFile() || QFileInfo::exists(tinta)) continue;
        QFile in(sursa);
        if (!in.copy(tinta))
            throw Eroare(
                limbi::tr("Cannot copy {cale}: {e}", {{QStringLiteral("cale"), nume},
                                                      {QStringLiteral("e"), in.errorString()}}));
        QFile out(tinta);
        // Setting the time needs an open file; ReadWrite is used since WriteOnly would empty the
        // copy. If opening fails, the copy keeps its own time.
        if (out.open(QIODevice::ReadWrite))
            out.setFileTime(QFileInfo(sursa).lastModified(), QFileDevice::FileModificationTime);
    }
    return lucru;
}

std::pair<int, bool> progres(const Exemplu& ex) {
    const auto s = _setari();
    const QString grup = QStringLiteral("exemple/") + ex.id;
    return {s->value(grup + QStringLiteral("/pas"), 0).toInt(),
            s->value(grup + QStringLiteral("/gata"), false).toBool()};
}

void tine_progres(const Exemplu& ex, int pas, bool gata) {
    const auto [pas_vechi, gata_vechi] = progres(ex);
    const auto s = _setari();
    const QString grup = QStringLiteral("exemple/") + ex.id;
    // With 4 stored, a call with 2 writes 4 again. The finish is stored once, and a later call
    // with `gata` false does not clear it.
    s->setValue(grup + QStringLiteral("/pas"), std::max(pas_vechi, pas));
    if (gata && !gata_vechi) s->setValue(grup + QStringLiteral("/gata"), true);
}

} // namespace exemple
