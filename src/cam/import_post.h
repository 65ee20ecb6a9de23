#pragma once

// Post-processor files of another CAM package (".pp"): the reader that takes
// a file apart without interpreting it, and the conversion of one or more
// such files into one definition of our own, with messages on what does not
// carry over. Script functions in those files are never run.

#include "baza/dict.h"
#include "model/model.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <utility>

namespace import_post {

// One variable definition: its placeholder (with brackets), output mode,
// prefix and number format.
struct Variabila {
    QString cuvant;
    QString mod = QStringLiteral("A");
    QString prefix;
    QString format;
    bool operator==(const Variabila&) const = default;
};

// A file as read. Names are upper-cased; entries keep the place where
// their name first appeared, a later definition replacing the value there.
struct Citire {
    DictOrdonat<QString, QString> setari;
    DictOrdonat<QString, Variabila> var;
    DictOrdonat<QString, QStringList> blocuri;
    QStringList comentarii;
    bool lua = false; // the file holds script functions
    QString fisier;   // the file's name with its extension
};

// The placeholders our writer fills in itself.
inline const QSet<QString> CUVINTE = {QStringLiteral("[T]"),     QStringLiteral("[S]"),
                                      QStringLiteral("[SAFEZ]"), QStringLiteral("[XH]"),
                                      QStringLiteral("[YH]"),    QStringLiteral("[ZH]")};
// The block names the conversion takes over or reads.
inline const QSet<QString> BLOCURI = {QStringLiteral("HEADER"),
                                      QStringLiteral("FOOTER"),
                                      QStringLiteral("TOOLCHANGE"),
                                      QStringLiteral("RAPID_MOVE"),
                                      QStringLiteral("FIRST_FEED_MOVE"),
                                      QStringLiteral("FEED_MOVE"),
                                      QStringLiteral("FIRST_CW_ARC_MOVE"),
                                      QStringLiteral("CW_ARC_MOVE"),
                                      QStringLiteral("FIRST_CCW_ARC_MOVE"),
                                      QStringLiteral("CCW_ARC_MOVE")};
// Block names dropped without a message.
inline const QSet<QString> FARA_EFECT = {
    QStringLiteral("PLUNGE_MOVE"),          QStringLiteral("FIRST_PLUNGE_MOVE"),
    QStringLiteral("CW_HELICAL_ARC_MOVE"),  QStringLiteral("FIRST_CW_HELICAL_ARC_MOVE"),
    QStringLiteral("CCW_HELICAL_ARC_MOVE"), QStringLiteral("FIRST_CCW_HELICAL_ARC_MOVE")};
// The other package's placeholders that belong to comment lines.
inline const QStringList COMENTARII = {
    QStringLiteral("[TOOLNAME]"),   QStringLiteral("[TOOLPATH_NAME]"),
    QStringLiteral("[TOOL_NOTES]"), QStringLiteral("[TOOLPATH_NOTES]"),
    QStringLiteral("[FILENAME]"),   QStringLiteral("[FILE_NOTES]"),
    QStringLiteral("[DATE]"),       QStringLiteral("[TIME]"),
    QStringLiteral("[PATHNAME]")};

// Reads one file (invalid UTF-8 becomes U+FFFD); any content gives a record.
// Raises model::EroareFisier only when the file cannot be read.
Citire citeste(const QString& cale);
// The line end of bracketed character codes ("[13][10]"); CR LF when there
// are none. Raises operatii::EroareArgument for a code that names no character.
QString _sfarsit_linie(const std::optional<QString>& text);
// The digits after the first point of a number format ("1.3" gives 3; 3
// when there is none), saturated at the largest whole number.
int64_t _zecimale(const std::optional<QString>& text);

// One definition and the messages for the user (translated, each once).
// Raises model::EroareFisier for a file that cannot be read and
// operatii::EroareArgument for a file that is no post-processor and for
// settings that cannot be converted; nothing is written.
std::pair<model::Json, QStringList> converteste(const QStringList& cai);
// The post-processor name of a file.
QString _nume_post(const Citire& pp);
// The tool range a file states in its comments or its name; none when it
// states none or the numbers do not fit 32 bits.
std::optional<std::pair<int64_t, int64_t>> _interval(const Citire& pp);
// The motion code at the start of a block's first line, or `implicit`.
QString _cod(const QStringList* sablon, const QString& implicit);

// The lines of one block, as the definition takes them.
struct Linii {
    QStringList inainte;     // to stand before the numbered program (only for "HEADER")
    QStringList pastrate;    // the kept lines
    bool comentariu = false; // a comment line was met
};
Linii _linii(const Citire& pp, const QString& nume_bloc, bool numerotat, QStringList& mesaje,
             const QString& eticheta);

} // namespace import_post
