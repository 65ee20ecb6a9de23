#pragma once

// The drawings opened or saved last, most recent first, kept in the
// settings store, with a cached thumbnail of each. Nothing is held in
// memory: every call reads and writes the store itself.

#include <QImage>
#include <QSettings>
#include <QSize>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

namespace calcul {
class Calcul;
}
namespace model {
class Document;
}

namespace recente {

inline constexpr int MAXIM = 10;
inline constexpr QSize MINIATURA{240, 160};
inline const QString CHEIE = QStringLiteral("recente");

std::unique_ptr<QSettings> _setari();
// The stored entries that are texts, in order; unreadable JSON gives none.
QStringList _citeste();
// Absolute, with links followed as far as they exist.
QString _rezolva(const QString& cale);
// Two paths name the same file by the platform's rules (letter case counts
// everywhere but on Windows).
bool _acelasi(const QString& a, const QString& b);

// The entries that name existing files; a shortened list is stored back.
QStringList lista();
// Puts the drawing first, in resolved form, dropping other forms of its
// path and keeping at most MAXIM; with `doc`, paints and caches its
// thumbnail, silently going without when that fails.
void adauga(const QString& cale, const model::Document* doc = nullptr,
            const calcul::Calcul* calc = nullptr);
// Paints and caches the thumbnail of `doc` as the one of `cale`, silently
// going without when that fails.
void pune_miniatura(const QString& cale, const model::Document& doc,
                    const calcul::Calcul* calc = nullptr);
// What the thumbnail of a drawing open in the window is painted from, on a
// thread of its own while the drawing goes on changing.
struct Sursa;
using SursaPtr = std::shared_ptr<const Sursa>;
// Of `doc` as it is now, with the pass `calc` made of it: the shapes' kept
// copies, which never change, a pointer each, and the drawing's layers and
// pictures. No copy of the shapes' records.
SursaPtr sursa(const model::Document& doc, std::shared_ptr<const calcul::Calcul> calc);
// `pune_miniatura` of the drawing `s` was made of.
void pune_miniatura(const QString& cale, const Sursa& s);
// Drops every entry that names the same file; its thumbnail stays.
void scoate(const QString& cale);
void goleste();
// The thumbnail of a file: the cached one while it is fresh (written at
// most 1 s before the file's last change), else a drawing file painted anew
// and cached; none otherwise and on any error.
std::optional<QImage> miniatura(const QString& cale);
// The drawing centred in a MINIATURA image on white, 8 px clear on every
// side; none when nothing is visible. A new pass when `calc` is null.
std::optional<QImage> deseneaza(const model::Document& doc, const calcul::Calcul* calc = nullptr);
// The same of the drawing `s` was made of.
std::optional<QImage> deseneaza(const Sursa& s);
// The cache folder, created: AppLocalDataLocation, else ~/.quilvane, then
// "miniaturi".
QString _folder();
// The cache file of a drawing: 20 hex digits of the SHA-1 of its resolved,
// lower-cased path.
QString _cale_miniatura(const QString& cale);

} // namespace recente
