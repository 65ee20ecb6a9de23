// SVG files of other programs: the properties of vector.h, and one flaw
// loses one value, never the file: of the reader's own refusals, besides XML
// that does not parse and the limits, only a root viewBox that holds
// something other than finite numbers is left.

#include "schimb/import_vector_intern.h"
#include "vector.h"

#include <QBuffer>
#include <QRegularExpression>
#include <cmath>

namespace {

bool viewbox_radacina_citit(const import_vector::Arbore& a) {
    const QString* t = a.el.front().atribut(QStringLiteral("viewBox"));
    if (!t) return true;
    static const QRegularExpression sep(QStringLiteral("[\\s,]+"));
    for (const QString& b : t->trimmed().split(sep, Qt::SkipEmptyParts)) {
        const std::optional<double> v = import_vector::intern::float_text(b);
        if (!v || !std::isfinite(*v)) return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* date, size_t n) {
    vector_fuzz::incearca_vector(date, n, QStringLiteral(".svg"));
    QByteArray b = intrare(date, n, 1 << 20);
    import_vector::Arbore a;
    try {
        QBuffer buf(&b);
        buf.open(QIODevice::ReadOnly);
        a = import_vector::_arbore(buf);
    } catch (const Eroare&) {
        return 0;
    }
    static QTemporaryDir dir;
    const QString cale = dir.filePath(QStringLiteral("valori.svg"));
    {
        QFile f(cale);
        QV_CERE(f.open(QIODevice::WriteOnly));
        f.write(b);
    }
    try {
        (void)import_vector::_citeste_svg(cale);
    } catch (const Eroare& e) {
        if (e.mesaj().contains(QStringLiteral("is not a readable SVG file")))
            QV_CERE(!viewbox_radacina_citit(a));
    }
    return 0;
}
