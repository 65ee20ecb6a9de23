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
struct Document;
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
// path and keeping at most MAXIM. The thumbnail of `doc` waits for the
// drawing painter: until then only the list is stored.
void adauga(const QString& cale, const model::Document* doc = nullptr,
            const calcul::Calcul* calc = nullptr);
// Drops every entry that names the same file; its thumbnail stays.
void scoate(const QString& cale);
void goleste();
// The thumbnail of a drawing file, or none. None until drawings can be
// painted off the canvas.
std::optional<QImage> miniatura(const QString& cale);

} // namespace recente
