#pragma once

// Tools and cutting data from another CAM program's SQLite tool database
// (.vtdb), read-only, and their merge into a tool library. Every field of the
// file is treated as hostile: a bad one refuses the whole file.

#include "baza/eroare.h"
#include "baza/tipuri.h"
#include "cam/scule.h"

#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace import_scule {

inline constexpr double INCH = 25.4;

// tool_type codes that are imported -> kind of the tool record.
inline const std::map<int, QString> TIPURI = {
    {0, QStringLiteral("sferica")}, {1, QStringLiteral("cilindrica")}, {3, QStringLiteral("v")},
    {4, QStringLiteral("v")},       {6, QStringLiteral("burghiu")},    {8, QStringLiteral("forma")},
};
// Codes skipped but named in the report (source texts of tr).
inline const std::map<int, const char*> NEIMPORTATE = {
    {9, "diamond drag"}, {12, "laser"}, {14, "thread mill"}, {15, "thread mill"}};
// rate_units code -> factor to mm/min.
inline const std::map<int, double> AVANS = {{0, 60.0},   {1, 1.0},  {2, 1000.0},
                                            {3, 1524.0}, {4, 25.4}, {5, 304.8}};

// The reader's refusal; its message is for the user.
class EroareBiblioteca : public Eroare {
public:
    using Eroare::Eroare;
};

struct Rezultat {
    std::vector<scule::Scula> scule; // in library order
    QStringList materiale;           // the file's material names, repeats dropped
    QStringList mesaje;
};

// Raises EroareBiblioteca, and nothing else for anything in the file.
Rezultat citeste(const QString& cale);

// One row of a statement, columns found by lower-cased name. A value of the
// wrong kind raises EroareBiblioteca naming the table, column and row.
class Rand {
public:
    Rand(sqlite3_stmt* st, QString tabela);
    bool are(const char* coloana) const;
    // NULL, zero, empty text or blob: none. A number otherwise; anything else refuses.
    std::optional<double> real(const char* coloana) const;
    // The integer part of real(), which must fit an int.
    std::optional<int> intreg(const char* coloana) const;
    // The value as stored, zero included: none for NULL or empty text.
    std::optional<double> cod(const char* coloana) const;
    // An integer key; none for NULL.
    std::optional<int64_t> cheie(const char* coloana) const;
    // Text (a number written out); none for NULL, empty text or blob.
    std::optional<QString> text(const char* coloana) const;
    QByteArray blob(const char* coloana) const;
    // Refuses the file over this column of the current row.
    [[noreturn]] void refuza(const char* coloana) const;

    sqlite3_stmt* st;

private:
    int _coloana(const char* coloana) const;
    QString _tabela;
    std::vector<std::pair<std::string, int>> _coloane;
    mutable std::vector<std::pair<const char*, int>> _cache;
};

using Arbore = std::map<int64_t, std::pair<std::optional<int64_t>, std::optional<QString>>>;

Rezultat _citeste(sqlite3* con, const QStringList& tabele);
Arbore _grupuri(sqlite3* con);
QString _cale_grup(const Arbore& arbore, std::optional<int64_t> id_);
model::Json _date_taiere(const Rand& r, double diametru);
QString _nume(const scule::Scula& s);
QString _nume_neimportat(std::optional<double> cod);

// The outline blob of a form tool as one polyline in mm (`k` from the file's
// unit); empty when it cannot be decoded. Never raises.
std::vector<Punct2> profil_blob(QByteArrayView b, double k);
// Beyond this many points an outline is refused, as the profile reader would.
inline constexpr size_t MAX_PUNCTE_BLOB = scule::MAX_PUNCTE;

struct Adaugare {
    std::vector<std::shared_ptr<scule::Scula>> lista;
    int n = 0;
    QStringList mesaje;
};
// The library followed by the imported tools that are new, renumbered where
// their T number is taken; the input list is left as it was.
Adaugare adauga(const std::vector<std::shared_ptr<scule::Scula>>& scule,
                const std::vector<std::shared_ptr<scule::Scula>>& noi);

} // namespace import_scule
