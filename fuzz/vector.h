#pragma once

// The vector-import harnesses' one property set, for SVG and PDF bytes alike:
// only the system's error leaves the import, a failed read adds nothing to
// the drawing, and every shape read lies on IMPORT with finite numbers,
// within the import's limits.

#include "comun.h"
#include "schimb/dxf_io.h"
#include "schimb/import_vector.h"

#include <QFile>
#include <QTemporaryDir>
#include <cmath>
#include <cstdint>

namespace vector_fuzz {

inline bool finit(const QString& t) {
    bool ok = false;
    const double v = t.toDouble(&ok);
    return ok && std::isfinite(v);
}

inline int incearca_vector(const uint8_t* date, size_t n, const QString& sufix) {
    static QTemporaryDir dir;
    const QString cale = dir.filePath(QStringLiteral("intrare") + sufix);
    {
        QFile f(cale);
        QV_CERE(f.open(QIODevice::WriteOnly));
        f.write(intrare(date, n, 1 << 20));
    }
    model::Document doc(QList<model::Layer>{});
    import_vector::Rezultat r;
    try {
        r = import_vector::citeste(cale, doc);
    } catch (const Eroare&) {
        QV_CERE(doc.forme.size() == 0 && doc.layere.isEmpty());
        return 0;
    }
    QV_CERE(r.noi.size() == doc.forme.size());
    QV_CERE(doc.forme.size() <= dxf_io::MAX_FORME);
    for (const model::FormaPtr& f : doc.forme) {
        QV_CERE(f->layer == import_vector::LAYER);
        for (auto it = f->campuri.begin(); it != f->campuri.end(); ++it)
            QV_CERE(finit(it->second));
        for (const PunctText& p : f->puncte)
            for (const QString& t : p)
                QV_CERE(finit(t));
    }
    return 0;
}

} // namespace vector_fuzz
