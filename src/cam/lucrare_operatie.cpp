// What one operation makes of its fields: its tools, title, manual order and
// shapes, and the order settings its pieces are cut in.

#include "cam/lucrare.h"

#include "baza/numere.h"
#include "limbi/limbi.h"

#include <algorithm>

namespace lucrare {

using limbi::tr;

namespace {

QString g(double x) {
    return QString::fromStdString(numere::g(x, 6));
}

} // namespace

scule::Scula Operatie::unealta(const Material* material) const {
    const scule::Scula s = scule::Scula::din_dict(scula.empty() ? Json{{"nume", "?"}} : scula);
    return material ? s.pe_material(material->tip) : s;
}

std::vector<Json> Operatie::scule_degajare() const {
    std::vector<std::pair<double, Json>> c;
    auto ia = [&](const Json& m) {
        if (m.is_object() && !m.empty()) c.emplace_back(scule::Scula::din_dict(m).diametru, m);
    };
    ia(scula_plata);
    for (const Json& m : scule_rest)
        ia(m);
    std::stable_sort(c.begin(), c.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<Json> r;
    r.reserve(c.size());
    for (auto& [d, m] : c)
        r.push_back(std::move(m));
    return r;
}

QString Operatie::titlu() const {
    if (!nume.isEmpty()) return nume;
    QString t = nume_tip(tip);
    if (tip == QLatin1String("profil")) t += u' ' + nume_parte(parte).toLower();
    if (tip == QLatin1String("gravura_v")) {
        if (adancime > 0) t += QStringLiteral(" max ") + g(adancime) + QStringLiteral(" mm");
        if (start > 0) t += QStringLiteral(" (start ") + g(start) + QStringLiteral(" mm)");
        return t;
    }
    return t + u' ' + g(adancime) + QStringLiteral(" mm");
}

QStringList Operatie::ordine_manuala() const {
    return ordine_forme.isEmpty() ? forme : ordine_forme;
}

FormeOp forme_op(const Operatie& op, const model::Document& doc) {
    FormeOp r;
    if (!op.layer.isEmpty()) {
        for (const model::FormaPtr& f : doc.forme)
            if (f->layer == op.layer && !FARA_TRASEU.contains(f->tip)) r.forme.append(f);
        if (!doc.layer(op.layer)) r.lipsa.append(op.layer);
        return r;
    }
    const QSet<QString> alese(op.forme.begin(), op.forme.end());
    for (const model::FormaPtr& f : doc.forme)
        if (alese.contains(f->nume) || (f->copie_de && alese.contains(*f->copie_de)))
            r.forme.append(f);
    for (const QString& n : op.forme)
        if (!doc.forma(n)) r.lipsa.append(n);
    return r;
}

QStringList _lipsa(const Operatie& op, const QStringList& lipsa) {
    if (lipsa.isEmpty()) return {};
    if (!op.layer.isEmpty()) return {tr("Layer {l} no longer exists (deleted?).", {{"l", op.layer}})};
    return {tr("Missing shapes (deleted or renamed): {n}", {{"n", lipsa.join(QStringLiteral(", "))}})};
}

trasee::Ordine ordine_op(const Operatie& op, const scule::Scula& scula) {
    return trasee::Ordine(op.ordine, op.capat, op.intrare, scula.diametru);
}

} // namespace lucrare
