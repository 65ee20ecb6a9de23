// Shapes rewritten from their exact rings without planar work: converted to
// polylines, combined into one polyline with further rings, broken apart.

#include "operatii/operatii_intern.h"

namespace operatii {

using namespace intern;

model::FormaPtr in_curbe(const model::Forma& f, const calcul::Calcul& calc) {
    if (f.tip == model::POLILINIE || f.tip == model::TEXT || f.tip == model::COTA) return nullptr;
    const std::optional<Inele> inele = inele_exacte(f, calc);
    // A ring without vertices (an ellipse with no finite size) draws nothing.
    if (!inele || inele->empty() || inele->front().varfuri.empty()) return nullptr;
    const Inel& inel = inele->front();
    // Converting a rectangle must give a polyline the user can edit node by
    // node, so the rectangle recognition is skipped.
    return polilinie_pe_cutie(inel.varfuri, inel.inchis, {}, &f);
}

model::FormaPtr combina(const QList<model::FormaPtr>& forme, const calcul::Calcul& calc) {
    std::vector<Varfuri> inele;
    for (const model::FormaPtr& f : forme) {
        if (!e_inchisa(*f)) continue;
        if (const std::optional<Inele> r = inele_exacte(*f, calc))
            for (const Inel& inel : *r)
                if (inel.inchis) inele.push_back(inel.varfuri);
    }
    if (inele.size() < 2 || forme.isEmpty()) return nullptr;
    const Varfuri contur = std::move(inele.front());
    inele.erase(inele.begin());
    return _polilinie(contur, true, inele, forme.last().get());
}

QList<model::FormaPtr> separa(const model::Forma& f, const calcul::Calcul& calc) {
    QList<model::FormaPtr> out;
    const std::optional<Inele> inele = inele_exacte(f, calc);
    if (!inele || inele->size() < 2) return out;
    for (const Inel& inel : *inele)
        out.append(_polilinie(inel.varfuri, inel.inchis, {}, &f));
    return out;
}

} // namespace operatii
