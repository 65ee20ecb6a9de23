#pragma once

// Machine profiles: the record with its `.qvprofil` file, and the store of
// profiles in the user's settings folder (the active profile, free names,
// copies, export carrying the post-processor, import). The store keeps
// nothing in memory: every call reads the folder anew.

#include "cam/post.h"
#include "model/model.h"

#include <QSettings>
#include <QString>
#include <QStringList>
#include <array>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace profiluri {

// Table size along X and Y, mm.
inline constexpr std::array<double, 2> MASA_IMPLICITA{2800.0, 2070.0};
// The material settings a new drawing's CAM job starts from: seven keys in order.
const model::Json& MATERIAL_IMPLICIT();

// One machine.
struct Profil {
    QString nume;
    QString post; // the post-processor's name; empty: the default one
    std::array<double, 2> masa = MASA_IMPLICITA;
    model::Json material = MATERIAL_IMPLICIT();
    std::vector<model::Json> scule; // tools in their dictionary form, stored unchanged
    model::Json sabloane = model::Json::object(); // operation templates, stored unchanged
    QStringList materiale;                        // names the tools' cutting data are keyed by
    std::optional<QString> cale; // the file read from or last written; never stored

    // All fields but `cale`; stored maps compare as plain data.
    bool operator==(const Profil& o) const;

    // Every field but `cale`, then "format" and "versiune".
    model::Json in_dict() const;
    // Raises model::EroareFisier "not a Quilvane machine profile" when `d` is
    // not an object with "format" "qvprofil", or when "scule" or
    // "materiale" is a non-zero number or true; every other member falls back.
    static Profil din_dict(const model::Json& d, std::optional<QString> cale = std::nullopt);

    // The post-processor named by `post`, else the default one; none when no
    // post-processor is available.
    std::optional<post::Postprocesor> postprocesor() const;
    // "{post} · {n} tools · table X {w:g} × Y {h:g} mm", translated.
    QString rezumat() const;
    // The same with the post-processors already read (a list of many profiles).
    QString rezumat(const std::vector<post::Postprocesor>& posturi) const;
    // What the summary names, without the costly writing of its text: the
    // resolved post's name ("?" for none), the tool count and the table.
    struct Rezumat {
        QString post;
        qsizetype scule = 0;
        double w = 0, h = 0;
        QString text() const;
    };
    Rezumat rezumat_date(const std::vector<post::Postprocesor>& posturi) const;
};

// The file name (without folder) a profile of that name is stored under.
QString _nume_fisier(const QString& nume);
// The profile of a file. Raises model::EroareFisier naming the file and the
// reason: a file that cannot be read, a byte-order mark, bytes that are not
// UTF-8, text that is not JSON (a non-finite number included), not a profile.
Profil _citeste(const QString& cale);

// ---- the store ----

// "profiluri" in the settings base folder; reading never creates it.
QString folder();
// Every readable profile, sorted by lower-cased name (ties in file order);
// never empty: with none, the first profile is built from the legacy
// settings and saved (an error of saving it is ignored).
std::vector<Profil> toate();
// The first listed profile of exactly that name.
std::optional<Profil> gaseste(const QString& nume);
// The profile "activ.json" names, else the first listed one.
Profil activ();
// The one of `lista` (a listing of `toate`) that "activ.json" names, else its first.
Profil activ(std::vector<Profil> lista);
// Records the name in "activ.json". Raises model::EroareFisier.
void alege(const QString& nume);
// Writes the profile's file (named after `nume`) and sets `cale`. A rename
// writes the new file first, then removes the old one when it lies in the
// profile folder. Refuses, writing nothing, when the file it would write is
// another file that holds no readable profile of exactly that name. Raises
// model::EroareFisier.
Profil& salveaza(Profil& p);
// Removes the profile's file when it lies in the profile folder; a file
// already gone is no error. Raises model::EroareFisier.
void sterge(const Profil& p);
// The base name, or "base (k)" for the first k from 2 not in use (ignoring case).
QString nume_liber(const QString& baza);
// The same over the available post-processors' names.
QString _post_liber(const QString& baza);
// A deep copy under another name, without a file; nothing is written.
Profil copie(const Profil& p, const QString& nume);
// Writes an export file: the profile, and the definition of its
// post-processor when that one is the user's own. Raises model::EroareFisier.
void exporta(const Profil& p, const QString& cale);
// Stores the profile of an export file under a free name, with the
// post-processor it carries; returns it and the messages for the user.
// Raises model::EroareFisier naming the file; nothing is then written.
std::pair<Profil, QStringList> importa(const QString& cale);
// The first profile from the settings of earlier versions; writes nothing.
Profil _vechi();

// The settings store of the legacy templates (organisation and application "Quilvane").
std::unique_ptr<QSettings> _setari();

} // namespace profiluri
