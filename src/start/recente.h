#pragma once

// The drawings opened or saved last, most recent first, kept in the
// settings store, with a cached thumbnail of each.

#include <QImage>
#include <QSettings>
#include <QSize>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

namespace recente {

inline constexpr int MAXIM = 10;
inline constexpr QSize MINIATURA{240, 160};
inline const QString CHEIE = QStringLiteral("recente");

std::unique_ptr<QSettings> _setari();
// The stored entries that are texts, in order; unreadable JSON gives none.
QStringList _citeste();
// The entries that name existing files; a shortened list is stored back.
QStringList lista();
// The thumbnail of a drawing file, or none. None until drawings can be
// painted off the canvas.
std::optional<QImage> miniatura(const QString& cale);

} // namespace recente
