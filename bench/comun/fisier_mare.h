#pragma once

// The large file of a benchmark's argument (its index in fisiere_mari::MARI)
// written into `dir`, with the readers installed and settings kept there.

#include "app/fisiere_mari.h"
#include "schimb/dxf_io.h"
#include "schimb/export_vector.h"
#include "schimb/import_vector.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace comun {

inline QString scrie_mare(const QTemporaryDir& dir, benchmark::State& state) {
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path());
    dxf_io::instaleaza();
    export_vector::instaleaza();
    import_vector::instaleaza();
    const fisiere_mari::Mare& m = fisiere_mari::MARI[state.range(0)];
    const QString cale = dir.filePath(QString::fromLatin1(m.nume));
    QFile fisier(cale);
    fisier.open(QIODevice::WriteOnly);
    fisier.write(m.fa(m.n));
    state.SetLabel(m.nume);
    return cale;
}

} // namespace comun
