#pragma once

// What the table readers share inside the module.

#include "variante/variante.h"

#include <QIODevice>
#include <QString>

namespace variante {

// The dynamic language's csv reader refuses longer cells.
inline constexpr qsizetype LUNGIME_CELULA = 131072;
// Delimited text is decoded whole: larger files are refused.
inline constexpr qsizetype MAX_TEXT = qsizetype(128) * 1024 * 1024;
// A workbook part is unpacked whole: its inflated size is counted as it is
// read, because the declared sizes may lie.
inline constexpr qint64 MAX_PARTE = qint64(64) * 1024 * 1024;
// Cells of the first worksheet, the gaps before the last cell of each row included.
inline constexpr qint64 MAX_CELULE = 2000000;
// The last column (XFD) and row of a worksheet.
inline constexpr int MAX_COLOANA = 16384;
inline constexpr int MAX_RAND = 1048576;

// The problem of a row whose formulas fail: its first three error lines.
QString _lasat_afara(const QString& v, const QStringList& e);

// `toate` as the plain algorithm does it, one paste and one move per piece:
// the reference the faster path must equal.
Toate _toate_pas_cu_pas(const model::Document& doc, const std::vector<Rand>& randuri_,
                        const std::optional<std::pair<double, double>>& placa);

Tabel _citeste_text(const QByteArray& date);
// `nume` names the file in the message for bytes that are no zip.
Tabel _citeste_xlsx(QIODevice& dispozitiv, const QString& nume);

// Excel's serial day number as a date (1904 system when `din_1904`),
// nothing when it lies outside years 1 to 9999.
std::optional<DataOra> _din_serial(double x, bool din_1904);
// Whether a number format code shows a date or a time; elapsed formats
// ([h], [m], [s]) do not count.
bool _format_data(const QString& cod);
// "_xHHHH_" escapes of workbook texts decoded.
QString _fara_escape(const QString& t);

} // namespace variante
