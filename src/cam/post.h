#pragma once

// Post-processors: the loaded definition and the library of definitions in
// the built-in folder and in the user's own folder. Nothing is kept in
// memory: every listing reads the files as they are.

#include "model/model.h"

#include <QString>
#include <memory>
#include <optional>
#include <vector>

namespace post {

// One loaded definition. `date` is the caller's own mapping: a later edit of
// it shows through every reader; `nume` and `extensie` are taken once, when
// the record is made.
struct Postprocesor {
    // Raises operatii::EroareArgument "the postprocessor has no blocks" when
    // "posturi" is missing, null or empty.
    explicit Postprocesor(std::shared_ptr<model::Json> date,
                          std::optional<QString> cale = std::nullopt);
    // A record over a mapping of its own.
    explicit Postprocesor(model::Json date, std::optional<QString> cale = std::nullopt);

    std::shared_ptr<model::Json> date;
    std::optional<QString> cale; // the file it was read from
    QString nume;                // "nume", else the file's stem, else "?"
    QString extensie;            // "extensie" as text; ".tap" only when missing
};

// The text folded to plain ASCII: compatibility decomposition, then every
// character beyond ASCII dropped.
QString _ascii(const QString& text);
QString _ascii(const model::Json& valoare);

// The built-in folder: "resurse/post" beside the translation tables, as a
// canonical path; `folder_kit_fortat` takes its place when set (tests).
QString FOLDER_KIT();
extern QString folder_kit_fortat;
// "post" in the settings base folder (not created).
QString folder_propriu();

// The definition of a file. Raises model::EroareFisier for a file that
// cannot be read, a byte-order mark, bytes that are not UTF-8, text that is
// not JSON (a non-finite number included), not an object or another
// "format"; the record's own refusals pass through.
Postprocesor _citeste(const QString& cale);
// The built-in definitions, then the user's own, each folder in file-name
// order (case ignored, then exact); one per name, a later file of a name
// taking the earlier one's place. Unreadable files are left out.
std::vector<Postprocesor> disponibile();
// The available definition of exactly that name, else the first marked
// "implicit", else the first; none when there is none at all.
std::optional<Postprocesor> gaseste(const QString& nume);
// Read from a file directly in the built-in folder.
bool e_din_kit(const Postprocesor& p);
// A name as the stem of a file name: folded to ASCII, only letters, digits,
// "_", "-" and blanks kept, trimmed, each blank a hyphen; `gol` when nothing is left.
QString _tulpina_fisier(const QString& nume, const QString& gol);
// The file name (without folder) a definition of that name is saved under.
QString nume_fisier(const QString& nume);
// Saves a copy of the definition, "format" set to "qvpost", in the user's
// folder and returns it read back. The copy is checked first, so nothing is
// written for a definition that does not load. The new file is written
// before the older files of the same name are removed; a file of another
// definition is never replaced (a free name "-2", "-3"... is taken).
// Raises model::EroareFisier for errors of the file system.
Postprocesor salveaza_propriu(const model::Json& date);

} // namespace post
