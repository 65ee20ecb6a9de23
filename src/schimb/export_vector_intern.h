#pragma once

// What the files of the export module share and nobody else calls.

#include "schimb/export_vector.h"

#include <QByteArray>
#include <QString>

namespace export_vector::intern {

// The PDF bytes with the drawing attached as indented JSON under NUME_ATASAT,
// MIME type application/json on the embedded file itself.
QByteArray ataseaza(const QByteArray& pdf, const model::Document& doc);

// The file name without folder and without its last suffix ("plan.final"
// for plan.final.pdf); a name that starts or ends with its only point keeps it.
QString stem(const QString& cale);

// Appends `_n` of x.
void n_in(QByteArray& o, double x);

} // namespace export_vector::intern
