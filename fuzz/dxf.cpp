// The DXF reader. Whatever the bytes: only an Eroare leaves it, a refused
// file adds nothing to the drawing, every number it reads is finite, and one
// calculation pass over what came in raises nothing but Eroare and gives
// finite values and boxes. The counts by which a block reference is refused
// before it is expanded (entities, and shapes no joining merges) are the
// counts its walk makes, so no expansion gets past the limits and none
// within them is refused.

#include "calcul/calcul.h"
#include "comun.h"
#include "model/model.h"
#include "schimb/dxf_intern.h"
#include "schimb/dxf_io.h"

#include <cmath>
#include <cstdint>

namespace {

bool finit(const QString& t) {
    bool ok = false;
    const double v = t.toDouble(&ok);
    return ok && std::isfinite(v);
}

void cost_ca_parcurgerea(const QByteArray& b) {
    using namespace dxf_io::intern;
    Context ctx;
    ctx.nume = QStringLiteral("fuzz.dxf");
    DictOrdonat<QString, int> sarite;
    ctx.sarite = &sarite;
    DictOrdonat<QString, QString> culori;
    try {
        parcurge(std::string_view(b.constData(), static_cast<size_t>(b.size())), ctx, culori,
                 [&](const Entitate& e) {
                     const int64_t inainte = ctx.entitati, forme = ctx.forme;
                     const Cost cost = ctx.cost(e, 0);
                     _entitati(e, transformari::IDENTITATE, 0, ctx,
                               [](const Entitate&, const Matrice&) {});
                     QV_CERE(ctx.entitati - inainte == cost.entitati);
                     QV_CERE(ctx.forme - forme == cost.forme);
                 },
                 {});
    } catch (const Eroare&) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* date, size_t n) {
    // Blocks make a small file large; the properties do not need a large one.
    const QByteArray b = intrare(date, n, 1 << 16);
    cost_ca_parcurgerea(b);
    try {
        const dxf_io::RezultatCitire r = dxf_io::_citeste_biblioteca_date(b, "fuzz.dxf");
        for (const dxf_io::Bucata& x : r.bucati)
            for (const Punct3& p : x.vf)
                QV_CERE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.b));
        for (const model::FormaPtr& f : r.forme)
            for (const auto& [k, v] : f->campuri)
                QV_CERE(finit(v));
    } catch (const Eroare&) {
    }
    model::Document doc(QList<model::Layer>{});
    try {
        dxf_io::citeste_date(b, "fuzz.dxf", doc);
    } catch (const Eroare&) {
        QV_CERE(doc.forme.isEmpty() && doc.layere.isEmpty());
        return 0;
    }
    for (const model::FormaPtr& f : doc.forme)
        for (const PunctText& p : f->puncte)
            for (const QString& t : p)
                QV_CERE(finit(t));
    try {
        const calcul::Calcul c(doc);
        for (const model::FormaPtr& f : doc.forme) {
            if (const calcul::ValoriPtr v = c.val.value(f->nume))
                for (const double x : *v)
                    QV_CERE(std::isfinite(x));
            for (double x : c.cutii.value(f->nume))
                QV_CERE(std::isfinite(x));
        }
    } catch (const Eroare&) {
    }
    return 0;
}
