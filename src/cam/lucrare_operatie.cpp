// What one operation makes of its fields: its tools, title, manual order and
// shapes, and the order settings its pieces are cut in.

#include "cam/lucrare.h"

#include "baza/numere.h"
#include "calcul/calcul.h"
#include "limbi/limbi.h"

#include <algorithm>
#include <map>

namespace lucrare {

using limbi::tr;

namespace {

// Turns an operation's stored fields into what the toolpath code works with: the tool fitted to
// the material, the clearing tools, the title and the shapes picked by layer or by name. For a
// manual order, ordine_manuala gives the names, pozitii turns them into ranks, and _rang_forme or
// _rang_gauri ties the ranks to geometry, by outline or by hole centre. No state is kept here:
// each result is worked out again from the operation, the drawing and its evaluated values.
QString g(double x) {
    return QString::fromStdString(numere::g(x, 6));
}

} // namespace

// An operation without a stored tool still gets one, built from a record that holds only a name.
// With a null material the tool comes back as stored, which is how fisiere compares tool numbers.
scule::Scula Operatie::unealta(const Material* material) const {
    const scule::Scula s = scule::Scula::din_dict(scula.empty() ? Json{{"nume", "?"}} : scula);
    return material ? s.pe_material(material->tip) : s;
}

// Widest tool first. The sort is stable and scula_plata goes in before scule_rest, so equal
// diameters keep that order: flat 6 with rest 3 and 6 gives flat 6, rest 6, rest 3.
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
    // Here the depth is only a limit, and a depth or start of 0 prints nothing, so the title can
    // be the bare type name.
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

// A layer wins over the list of names, which is then not read. Either way the shapes come in
// drawing order, not in the order they were chosen.
FormeOp forme_op(const Operatie& op, const model::Document& doc) {
    FormeOp r;
    if (!op.layer.isEmpty()) {
        for (const model::FormaPtr& f : doc.forme)
            if (f->layer == op.layer && !FARA_TRASEU.contains(f->tip)) r.forme.append(f);
        // An existing layer without shapes leaves lipsa empty; the callers use that to choose
        // between "no longer exists" and "has no shapes".
        if (!doc.layer(op.layer)) r.lipsa.append(op.layer);
        return r;
    }
    const QSet<QString> alese(op.forme.begin(), op.forme.end());
    // Choosing a shape also brings its copies. Walking the drawing rather than the names means
    // that a name listed twice still gives its shape once.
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

namespace {

// Name -> index in the manual order; a repeated name keeps its last place.
QHash<QString, int> pozitii(const Operatie& op) {
    QHash<QString, int> r;
    const QStringList l = op.ordine_manuala();
    for (qsizetype i = 0; i < l.size(); ++i)
        r.insert(l[i], static_cast<int>(i));
    return r;
}

// The shape's own place comes first, then that of the shape it copies, so an unlisted copy ranks
// with its source. Without either it has no rank.
trasee::Rang rang(const model::Forma& f, const QHash<QString, int>& poz) {
    if (auto it = poz.constFind(f.nume); it != poz.cend()) return *it;
    if (f.copie_de && !f.copie_de->isEmpty())
        if (auto it = poz.constFind(*f.copie_de); it != poz.cend()) return *it;
    return std::nullopt;
}

// Rounded to 6 decimals, -0 as 0, so that equal centres give one key.
std::pair<double, double> cheie_centru(double x, double y) {
    return {numere::rotunjeste(x, 6) + 0.0, numere::rotunjeste(y, 6) + 0.0};
}

} // namespace

std::vector<trasee::FormaRang> _rang_forme(const Operatie& op, const Forme& forme,
                                           const calcul::Calcul& calc) {
    const QHash<QString, int> poz = pozitii(op);
    std::vector<trasee::FormaRang> r;
    for (const model::FormaPtr& f : forme) {
        trasee::Arie g;
        if (operatii::e_inchisa(*f) || f->tip == model::TEXT) g = arie_forme({f}, calc);
        // Open shapes, and closed ones whose area came out empty, are represented by their lines
        // instead.
        if (trasee::goala(g)) {
            g = nullptr;
            std::vector<geos::Geometrie> linii;
            for (const trasee::Drum& d : drumuri_forme({f}, calc)) {
                std::vector<Punct2> pts = trasee::puncte_dese(*d.segs, d.inchis, 0.05);
                // The start is added again at the end so that the line of a closed path returns to
                // where it began.
                if (d.inchis && !d.segs->empty()) pts.push_back(d.segs->front().p0);
                if (pts.size() < 2) continue;
                geos::Geometrie l = geos::linie(pts);
                if (geos::lungime(l.get()) > 0.0) linii.push_back(std::move(l));
            }
            if (linii.size() == 1) {
                g = trasee::arie(std::move(linii.front()));
            } else if (!linii.empty()) {
                // The collection takes ownership of its members, so they are released first;
                // otherwise they would be freed twice.
                std::vector<GEOSGeometry*> brute;
                for (auto& l : linii)
                    brute.push_back(l.release());
                g = trasee::arie(geos::verifica(GEOSGeom_createCollection_r(
                    geos::context(), GEOS_MULTILINESTRING, brute.data(),
                    static_cast<unsigned>(brute.size()))));
            }
        }
        if (g) r.emplace_back(rang(*f, poz), std::move(g));
    }
    return r;
}

// The ranks run parallel to `centre`: same length, same order, with no rank where no circle
// matches.
trasee::Ranguri _rang_gauri(const Operatie& op, const Forme& forme, const calcul::Calcul& calc,
                            const std::vector<Punct2>& centre) {
    const QHash<QString, int> poz = pozitii(op);
    std::map<std::pair<double, double>, trasee::Rang> dupa_centru;
    for (const model::FormaPtr& f : forme) {
        const trasee::Rang rf = rang(*f, poz);
        // If circles of several shapes share a centre, the last shape's rank stays.
        for (const geometrie::Cerc& c : operatii::cercuri(*f, calc))
            dupa_centru[cheie_centru(c.cx, c.cy)] = rf;
    }
    trasee::Ranguri r;
    r.reserve(centre.size());
    for (const Punct2& c : centre) {
        // Centres are matched by rounded coordinates, so 10.0000001 and 10 find the same entry.
        auto it = dupa_centru.find(cheie_centru(c.x, c.y));
        r.push_back(it == dupa_centru.end() ? std::nullopt : it->second);
    }
    return r;
}

} // namespace lucrare
