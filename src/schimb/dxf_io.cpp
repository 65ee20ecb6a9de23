#include "schimb/dxf_io.h"

#include "limbi/limbi.h"

namespace dxf_io {

const DictOrdonat<QString, QString>& UNITATI() {
    static const DictOrdonat<QString, QString> t = {
        {QStringLiteral("auto"), limbi::tr("Automatic (from file)")},
        {QStringLiteral("mm"), limbi::tr("Millimeters")},
        {QStringLiteral("cm"), limbi::tr("Centimeters")},
        {QStringLiteral("m"), limbi::tr("Meters")},
        {QStringLiteral("inch"), limbi::tr("Inch")},
    };
    return t;
}

} // namespace dxf_io
