// The seven shaping operations on the planar areas of closed shapes.

#include "operatii/operatii_intern.h"

#include "limbi/limbi.h"

#include <algorithm>
#include <climits>

namespace operatii {

using namespace intern;

namespace {

// Picks the closed shapes out of a selection, turns them into GEOS polygons and combines these by
// the operation named in a string. The result holds the rebuilt shapes and the names to delete, so
// the document itself is not changed here. Polygons and shapes are kept in lists with matching
// positions, and forme_din_arie gets the circles of the sources along with each resulting area.
// Weld, trim and intersect go to _booleana_deschise instead as soon as one open path is selected;
// TEXT and COTA shapes do not count as such.
bool e_text_sau_cota(const model::Forma& f) {
    return f.tip == model::TEXT || f.tip == model::COTA;
}

// A shape without an area counts as an empty one wherever it is cut.
const GEOSGeometry* sau_gol(const geos::Geometrie& g, const geos::Geometrie& gol) {
    return g ? g.get() : gol.get();
}

} // namespace

Rezultat booleana(const QString& op, const QList<model::FormaPtr>& forme,
                  const calcul::Calcul& calc) {
    QList<model::FormaPtr> deschise, inchise;
    for (const model::FormaPtr& f : forme)
        if (!e_inchisa(*f) && !e_text_sau_cota(*f)) deschise.append(f);
    if (!deschise.isEmpty() && (op == u"weld" || op == u"trim" || op == u"intersect"))
        return _booleana_deschise(op, forme, deschise, calc);
    for (const model::FormaPtr& f : forme)
        if (e_inchisa(*f)) inchise.append(f);
    // An outline makes sense for a single shape, the other operations need a partner. One
    // rectangle passes with "margine" and throws with "weld".
    if (inchise.size() < (op == u"margine" ? 1 : 2))
        throw EroareArgument(limbi::tr(
            "At least two closed shapes are needed (rectangle, circle, closed polyline)."));

    const Cercuri cerc = cercuri(inchise, calc);
    std::vector<geos::Geometrie> arii;
    arii.reserve(static_cast<std::size_t>(inchise.size()));
    // A shape without an area still gets its null entry, because arii[i] must belong to inchise[i]
    // in all the index work below.
    for (const model::FormaPtr& f : inchise)
        arii.push_back(poligon(*f, calc));

    return cu_geos([&] {
        const geos::Geometrie gol = geos::colectie({});
        // The union of the areas of the shapes at these positions, leaving out
        // those that have none.
        const auto uniune = [&](const std::vector<std::size_t>& care) {
            std::vector<const GEOSGeometry*> g;
            for (std::size_t i : care)
                if (arii[i]) g.push_back(arii[i].get());
            return uniune_sigura(g);
        };
        // Positions of all shapes but one. SIZE_MAX matches no position, so it leaves nothing out.
        const auto toate_fara = [&](std::size_t exclus) {
            std::vector<std::size_t> care;
            for (std::size_t i = 0; i < arii.size(); ++i)
                if (i != exclus) care.push_back(i);
            return care;
        };
        // Stacking order from the document's name index: back first.
        const QHash<QString, qsizetype>& pozitii = calc.doc->forme.index_nume();
        std::vector<std::size_t> ordine_z(arii.size());
        for (std::size_t i = 0; i < ordine_z.size(); ++i)
            ordine_z[i] = i;
        // Names not found in the index sort last, as if in front of everything, and the stable
        // sort keeps such ties in selection order.
        std::stable_sort(ordine_z.begin(), ordine_z.end(), [&](std::size_t a, std::size_t b) {
            return pozitii.value(inchise[a]->nume, LLONG_MAX) <
                   pozitii.value(inchise[b]->nume, LLONG_MAX);
        });
        // The target of trim and intersect is the last closed shape of the selection, whatever its
        // stacking position.
        const std::size_t tinta = arii.size() - 1;
        const model::Forma* sablon_tinta = inchise[static_cast<qsizetype>(tinta)].get();

        Rezultat rez;
        const auto toate_sterse = [&] {
            for (const model::FormaPtr& f : inchise)
                rez.sterse.insert(f->nume);
        };
        if (op == u"weld" || op == u"margine") {
            const bool margine = op == u"margine";
            const geos::Geometrie u = uniune(toate_fara(SIZE_MAX));
            rez.noi = forme_din_arie(u.get(), cerc, sablon_tinta,
                                     {.doar_exterior = margine, .atinse = true});
            // The outline is added beside its sources, which stay, and carries no fill; weld
            // replaces its sources.
            if (margine)
                for (const model::FormaPtr& f : rez.noi)
                    f->umplere.reset();
            else
                toate_sterse();
        } else if (op == u"trim" || op == u"intersect") {
            // Intersect keeps what the target shares with at least one other shape, not the area
            // common to all. Only trim deletes, and only the target.
            const geos::Geometrie altele = uniune(toate_fara(tinta));
            const GEOSGeometry* a = sau_gol(arii[tinta], gol);
            const geos::Geometrie r = op == u"trim" ? diferenta_sigura(a, altele.get())
                                                    : intersectie_sigura(a, altele.get());
            rez.noi = forme_din_arie(r.get(), cerc, sablon_tinta);
            if (op == u"trim") rez.sterse.insert(sablon_tinta->nume);
        } else if (op == u"fata" || op == u"spate") {
            // ordine_z runs from back to front, so back() is the topmost shape. It survives minus
            // the rest, and all closed shapes are deleted.
            const std::size_t ales = op == u"fata" ? ordine_z.back() : ordine_z.front();
            const geos::Geometrie altele = uniune(toate_fara(ales));
            const geos::Geometrie r = diferenta_sigura(sau_gol(arii[ales], gol), altele.get());
            rez.noi = forme_din_arie(r.get(), cerc, inchise[static_cast<qsizetype>(ales)].get());
            toate_sterse();
        } else if (op == u"simplify") {
            // Each shape loses what the shapes above it cover: for A, B, C from back to front, A
            // is cut by B and C, then B by C. C has nothing above it, hence the loop stops one
            // short.
            for (std::size_t k = 0; k + 1 < ordine_z.size(); ++k) {
                const std::size_t i = ordine_z[k];
                const geos::Geometrie sus = uniune(std::vector<std::size_t>(
                    ordine_z.begin() + static_cast<std::ptrdiff_t>(k + 1), ordine_z.end()));
                const GEOSGeometry* propriu = sau_gol(arii[i], gol);
                const geos::Geometrie rest = diferenta_sigura(propriu, sus.get());
                const geos::Geometrie schimbare = diferenta_simetrica_sigura(rest.get(), propriu);
                // A shape whose area hardly changes is neither replaced nor deleted. Written as a
                // negation, the test also skips an area that is not a number.
                if (!(geos::arie(schimbare.get()) > 1e-6)) continue;
                const model::Forma* f = inchise[static_cast<qsizetype>(i)].get();
                rez.noi.append(forme_din_arie(rest.get(), cerc, f));
                rez.sterse.insert(f->nume);
            }
        } else {
            throw EroareArgument(op);
        }
        return rez;
    });
}

} // namespace operatii
