#pragma once

// Variants of a parametric drawing from a table: the rows the drawing keeps,
// one row applied to an independent recalculated copy, every variant laid
// out in one drawing or written as files per variant, and the reading of
// workbooks and delimited text into plain tables matched to the drawing.

#include "baza/dict.h"
#include "baza/eroare.h"
#include "calcul/calcul.h"
#include "model/model.h"

#include <QByteArray>
#include <QList>
#include <QRegularExpression>
#include <QSet>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <variant>
#include <vector>

namespace editor {
class Editor;
}

namespace variante {

// ---------------------------------------------------------------------------
// Constants

// One text field in a text; group 1 is its name.
inline const QRegularExpression CAMP{QStringLiteral("\\{([A-Za-z_][A-Za-z0-9_]*)\\}")};
// Gap between pieces placed side by side and between their rows, mm.
inline constexpr double DISTANTA = 20.0;
// Width a row of placed pieces may reach before a new row starts, mm.
inline constexpr double LATIME_RAND = 3000.0;
// Header words (lower case, no diacritics) of the name and quantity columns.
const QSet<QString>& ANTET_NUME();
const QSet<QString>& ANTET_BUC();
// Extensions of table files, in the order a file chooser offers them.
inline const QStringList TABEL = {QStringLiteral(".xlsx"), QStringLiteral(".xlsm"),
                                  QStringLiteral(".csv"), QStringLiteral(".txt")};
// Layer of the sheet rectangle of the drawing with all variants.
inline const QString LAYER_PLACA = QStringLiteral("PLACA");
// Kinds of files made for each variant: program, PDF, DXF, drawing file.
inline const QStringList FELURI = {QStringLiteral("tap"), QStringLiteral("pdf"),
                                   QStringLiteral("dxf"), QStringLiteral("quilv")};
// The most pieces the drawing with all variants places in one call: a count
// typed as 1e12 would otherwise never finish.
inline constexpr int64_t MAX_BUCATI = 5000;

// ---------------------------------------------------------------------------
// The variant table

// One variant: its name as typed (may be empty), its piece count (at least
// 0) and its cells that are not empty, column name -> text.
struct Rand {
    QString nume;
    int64_t buc = 1;
    DictOrdonat<QString, QString> val;
    // The piece count as written, when it is no count the outputs can make
    // (a typo, below 0, past MAX_BUCATI): it is not taken for another count,
    // the row is not counted (`buc` 0) and keeps it.
    QString buc_scris{};
    bool operator==(const Rand&) const = default;
};

// The row's piece count from its text as written: empty gives 1; one that
// `buc_citit` refuses gives 0 pieces and is kept in `buc_scris`.
void seteaza_buc(Rand& r, const QString& text);

// The stored form: "nume", "buc", "val", in that order.
model::Json in_json(const Rand& r);
// The section a drawing keeps: {"randuri": [...]}, or {} without rows.
model::Json sectiune(const std::vector<Rand>& randuri);

// The names written between braces in the texts of text shapes (rule copies
// left out), in order of first appearance.
QStringList campuri_text(const model::Document& doc);
// The variables in order, then the text fields that are not variables.
QStringList coloane(const model::Document& doc);
// A variable's formula as written; the empty text for anything else.
QString implicit(const model::Document& doc, const QString& col);
// New records of the stored rows, in table order. A damaged section reads
// as far as it can: no list gives no rows, a row that is not an object is
// skipped, a "val" that is not an object is empty.
std::vector<Rand> randuri(const model::Document& doc);
// A stored or typed piece count: the nearest whole number (ties to even),
// at least 0, held in 64 bits; 1 for anything that is not a finite number.
int64_t _buc(const QString& v);
// A piece count as typed: none when the text is no finite number, is below
// 0 or rounds past MAX_BUCATI, which no output can make.
std::optional<int64_t> buc_citit(const QString& v);
// Why a written piece count is none; empty when it is one (or empty).
QString buc_refuzat(const QString& text);
int64_t _buc(double v);
int64_t _buc(const model::Json& v);
// The row's name without surrounding blanks, else "Variant {k}".
QString nume_rand(const Rand& r, int64_t k);
// A name usable as a file name on every system, never empty.
QString nume_fisier(const QString& text);

// ---------------------------------------------------------------------------
// Applying a row

// A new editor on a copy of `doc` with the row's cells applied, recalculated.
// `doc` is only read. The caller owns the editor (and its snapshot timer).
std::unique_ptr<editor::Editor> editor(const model::Document& doc, const Rand& rand);
// "name: message" per failing variable, or when none fails per failing shape.
QStringList erori(const editor::Editor& ed);
// Width and height of the visible drawing without dimensions.
std::optional<std::pair<double, double>> marime(const editor::Editor& ed);
// The box of the named shapes and of their rule copies on visible layers,
// dimensions left out.
std::optional<calcul::Cutie> _cutie(const editor::Editor& ed, const QStringList& nume);

// ---------------------------------------------------------------------------
// All variants in one drawing

struct Toate {
    std::shared_ptr<model::Document> doc;
    QStringList probleme;
    std::optional<QString> placa; // the sheet rectangle's name
};

// (pieces done, pieces in all)
using Progres = std::function<void(int64_t, int64_t)>;

// Every row with pieces, as many times as its count, laid out in rows in one
// new parametric drawing; an optional sheet (width, height) below them.
Toate toate(const model::Document& doc, const std::vector<Rand>& randuri_,
            const std::optional<std::pair<double, double>>& placa = std::nullopt,
            const Progres& progres = {});
// Moves the named shapes by rewriting their position fields or their locked
// distances, then recalculates.
void _deplaseaza(editor::Editor& ed, const QStringList& nume, double dx, double dy);
// The field text with `d` added: a number stays one, a formula gets "+(d)".
QString _mutat(const QString& text, double d);

// ---------------------------------------------------------------------------
// Files per variant

struct Fisiere {
    QStringList scrise;
    QStringList probleme;
};

// For every row with pieces, a file of each kind in `feluri` in `folder`.
// Nothing is asked; a file that cannot be written is a problem, not a stop.
Fisiere exporta(const model::Document& doc, const std::vector<Rand>& randuri_,
                const QString& folder, const QStringList& feluri, const QString& baza = QString(),
                const Progres& progres = {});

// ---------------------------------------------------------------------------
// Reading tables

// A table file that cannot be read; the message says why.
class EroareTabel : public Eroare {
public:
    using Eroare::Eroare;
};

// Rows of trimmed cell texts, none of them empty only.
using Tabel = QList<QStringList>;

// A whole number as the workbook wrote it: decimal digits, a leading minus
// when negative, no leading zeros.
struct Intreg {
    QString cifre;
    bool operator==(const Intreg&) const = default;
};
// A date with its time, a date alone, or a time of day alone.
struct DataOra {
    int an = 1900, luna = 1, zi = 1, ora = 0, minut = 0, secunda = 0;
    bool doar_ora = false;
    bool doar_data = false;
    bool operator==(const DataOra&) const = default;
};
// One workbook cell's value: absent, number, whole number, text, truth value, date.
using Celula = std::variant<std::monostate, double, Intreg, QString, bool, DataOra>;

// ".xlsx" and ".xlsm" (any case) as workbooks, anything else as delimited
// text. Raises EroareTabel.
Tabel citeste_tabel(const QString& cale);
// The same from the file's bytes; `extensie` with its point. `nume` names the
// file in messages.
Tabel citeste_tabel(const QByteArray& date, const QString& extensie,
                    const QString& nume = QString());
QString _celula(const Celula& v);
// Canonical decomposition with the nonspacing marks dropped, not recomposed.
QString _fara_diacritice(const QString& t);
// Variant rows from a table whose first row is the header, and the header
// texts that matched nothing.
std::pair<std::vector<Rand>, QStringList> din_tabel(const model::Document& doc, const Tabel& tabel);

// How a delimited text is split: what the sniffer decided, or the comma
// conventions with a counted delimiter when it could not decide.
struct Dialect {
    QChar delimitator = u',';
    QChar ghilimele = u'"';
    bool dublate = true;      // a quote inside a quoted field is written twice
    bool sari_spatii = false; // blanks right after a delimiter are skipped
    bool operator==(const Dialect&) const = default;
};
// The sniffer over the first 4096 characters; nothing when it cannot decide.
std::optional<Dialect> _adulmeca(const QString& text);
Dialect _dialect(const QString& text);
// The bytes as text: strict UTF-8 (one leading byte-order mark dropped),
// else code page 1250, else ISO 8859-1.
QString _decodeaza(const QByteArray& date);
// Code page 1250 alone; nothing when a byte is not defined there.
std::optional<QString> _cp1250(const QByteArray& date);
// Records and fields by the dialect, fields untrimmed, every record kept.
QList<QStringList> _imparte(const QString& text, const Dialect& d);

} // namespace variante
