// Open paths cut by closed areas or by other paths, and welded together.

#include "operatii/operatii_intern.h"

#include "formule/formule.h"
#include "limbi/limbi.h"

#include <cmath>

namespace operatii {

using namespace intern;

// Cuts, trims and welds open paths. _linii turns a shape into GEOS lines, _booleana_deschise picks
// what cuts what, and _bucati_forme turns the remaining lines back into shapes with arcs on the
// known circles. If the selection has a closed area, the paths are cut by it; if not, the last
// path is cut by the others through _desparte. As in the closed case, the result only lists new
// shapes and names to delete.
std::vector<geos::Geometrie> _linii(const model::Forma& f, const calcul::Calcul& calc) {
    const std::vector<InelFin> inele = inele_fine(f, calc);
    return cu_geos([&] {
        std::vector<geos::Geometrie> out;
        for (const InelFin& inel : inele) {
            if (inel.puncte.size() < 2 || !finite(inel.puncte)) continue;
            Puncte pts = inel.puncte;
            // A closed ring does not store its first point twice, but a line closes only when it
            // ends where it began.
            if (inel.inchis) pts.push_back(pts.front());
            out.push_back(geos::linie(pts));
        }
        return out;
    });
}

namespace {

bool e_linie(int t) {
    return t == GEOS_LINESTRING || t == GEOS_MULTILINESTRING;
}

bool e_colectie(int t) {
    return t == GEOS_MULTIPOINT || t == GEOS_MULTILINESTRING || t == GEOS_MULTIPOLYGON ||
           t == GEOS_GEOMETRYCOLLECTION;
}

// The pointers are borrowed from g and last only as long as it does.
std::vector<const GEOSGeometry*> membri(const GEOSGeometry* g) {
    std::vector<const GEOSGeometry*> out;
    const int n = geos::numar_membri(g);
    for (int i = 0; i < n; ++i)
        out.push_back(geos::membru(g, i));
    return out;
}

// Expects a straight piece with two vertices; any bulge would be lost.
model::FormaPtr linie(const Varfuri& vf, const model::Forma& sablon) {
    using formule::fmt;
    model::Campuri c;
    c.seteaza(QStringLiteral("x1"), fmt(vf[0].x));
    c.seteaza(QStringLiteral("y1"), fmt(vf[0].y));
    c.seteaza(QStringLiteral("x2"), fmt(vf[1].x));
    c.seteaza(QStringLiteral("y2"), fmt(vf[1].y));
    auto f = std::make_shared<model::Forma>(QString(), model::LINIE, sablon.layer, std::move(c));
    _culori(*f, &sablon);
    return f;
}

std::vector<const GEOSGeometry*> toate(const std::vector<geos::Geometrie>& g) {
    std::vector<const GEOSGeometry*> out;
    out.reserve(g.size());
    for (const geos::Geometrie& x : g)
        out.push_back(x.get());
    return out;
}

} // namespace

QList<model::FormaPtr> _bucati_forme(const GEOSGeometry* geom, const Cercuri& cerc,
                                     const model::Forma& sablon) {
    return cu_geos([&] {
        QList<model::FormaPtr> out;
        if (!geom || geos::e_gol(geom)) return out;
        // Owns whatever is computed here, while geom only points to it or to the caller's
        // geometry.
        geos::Geometrie propriu;
        if (!e_linie(geos::tip(geom))) {
            // Points and polygons of a mixed result take no part.
            std::vector<const GEOSGeometry*> linii;
            for (const GEOSGeometry* m :
                 e_colectie(geos::tip(geom)) ? membri(geom) : std::vector{geom})
                if (e_linie(geos::tip(m))) linii.push_back(m);
            propriu = geos::uniune(linii);
            if (geos::e_gol(propriu.get())) return out;
            geom = propriu.get();
        }
        if (geos::tip(geom) == GEOS_MULTILINESTRING) {
            // Joins pieces that meet end to end, so a path is not left broken at points where
            // nothing was removed. The merge is done before propriu drops its old content, which
            // geom may still point to.
            propriu = geos::uneste_linii(geom);
            geom = propriu.get();
        }
        const IndexCercuri index(cerc);
        const std::vector<const GEOSGeometry*> bucati =
            geos::tip(geom) == GEOS_LINESTRING ? std::vector{geom} : membri(geom);
        for (const GEOSGeometry* b : bucati) {
            // Cutting can leave crumbs of almost no length; they make no shape.
            if (geos::lungime(b) < 1e-6) continue;
            const Puncte pts = geos::puncte(b);
            // The smallest closed line is a triangle, which has four points because the first is
            // repeated at the end.
            const bool inchis = pts.size() > 3 && std::hypot(pts.front().x - pts.back().x,
                                                             pts.front().y - pts.back().y) < 1e-9;
            const Varfuri vf = reconstruieste(pts, inchis, index);
            if (vf.size() < 2) continue;
            // With two vertices only the first bulge matters. A straight open piece becomes a
            // LINIE, everything else a polyline.
            if (!inchis && vf.size() == 2 && std::abs(vf[0].b) < 1e-12)
                out.append(linie(vf, sablon));
            else
                out.append(_polilinie(vf, inchis, {}, &sablon));
        }
        return out;
    });
}

std::vector<geos::Geometrie> _desparte(const GEOSGeometry* linie, const GEOSGeometry* taietori) {
    return cu_geos([&] {
        std::vector<geos::Geometrie> out;
        // The matrix is read with the cutters first: character 0 tells how their interior meets
        // that of the line, character 3 how their end points meet it. '1' means a shared stretch,
        // '0' only shared points.
        const QString m = geos::relatie(taietori, linie);
        if (m.at(0) == u'1')
            throw EroareArgument(limbi::tr("Input geometry segment overlaps with the splitter."));
        // A crossing or a cutter that ends on the line splits it, since the difference breaks the
        // line there without removing any length. If only the line's own end touches a cutter, the
        // line comes back whole.
        if (m.at(0) == u'0' || m.at(3) == u'0') {
            const geos::Geometrie d = geos::diferenta(linie, taietori);
            for (const GEOSGeometry* b : membri(d.get()))
                out.push_back(geos::clona(b));
        } else {
            out.push_back(geos::clona(linie));
        }
        return out;
    });
}

Rezultat _booleana_deschise(const QString& op, const QList<model::FormaPtr>& forme,
                            const QList<model::FormaPtr>& deschise, const calcul::Calcul& calc) {
    QList<model::FormaPtr> inchise;
    for (const model::FormaPtr& f : forme)
        if (e_inchisa(*f)) inchise.append(f);
    // Taken from all selected shapes, open ones too, so that cut arcs can be found again on their
    // own circles.
    const Cercuri cerc = cercuri(forme, calc);
    std::vector<geos::Geometrie> arii;
    // Closed shapes without a polygon are left out, so positions in arii do not match those in
    // inchise.
    for (const model::FormaPtr& f : inchise)
        if (geos::Geometrie a = poligon(*f, calc)) arii.push_back(std::move(a));
    // A closed outline that encloses nothing cuts nothing: it counts as no
    // closed shape, so a line is never removed by one.
    cu_geos([&] { std::erase_if(arii, [](const auto& a) { return geos::e_gol(a.get()); }); });
    // The path lines of every open shape, by shape.
    std::vector<std::vector<geos::Geometrie>> linii;
    // One entry per open shape, even an empty one, because linii[i] is looked up by the position
    // in deschise.
    for (const model::FormaPtr& f : deschise)
        linii.push_back(_linii(*f, calc));

    return cu_geos([&] {
        Rezultat rez;
        // Null stands for "no closed area in the selection" and decides below between cutting by
        // areas and cutting by paths.
        const geos::Geometrie arie = arii.empty() ? nullptr : uniune_sigura(toate(arii));
        // The lines of the open shapes from de_la up to but not including pana_la, united.
        const auto ale_lor = [&](qsizetype de_la, qsizetype pana_la) {
            std::vector<const GEOSGeometry*> g;
            for (qsizetype i = de_la; i < pana_la; ++i)
                for (const geos::Geometrie& l : linii[static_cast<std::size_t>(i)])
                    g.push_back(l.get());
            return geos::uniune(g);
        };

        if (op == u"weld") {
            // A single closed area has nothing to be welded to and stays in the document as it is.
            if (arii.size() >= 2) {
                rez.noi = forme_din_arie(arie.get(), cerc, inchise.last().get(), {.atinse = true});
                for (const model::FormaPtr& f : inchise)
                    rez.sterse.insert(f->nume);
            }
            geos::Geometrie l = ale_lor(0, deschise.size());
            // Parts of the paths that run inside the welded area are dropped; what is left is
            // joined where it meets.
            if (arie) l = geos::diferenta(l.get(), arie.get());
            rez.noi.append(_bucati_forme(l.get(), cerc, *deschise.last()));
            for (const model::FormaPtr& f : deschise)
                rez.sterse.insert(f->nume);
            return rez;
        }
        // Without an area, intersect has no meaning, and trim needs a second path to cut with.
        if (!arie && (op == u"intersect" || deschise.size() < 2))
            throw EroareArgument(limbi::tr("Lines are cut by closed shapes (rectangle, circle, "
                                           "closed polyline): select the lines and the shape."));
        if (!arie) {
            // Paths cut paths: the last one falls apart at every crossing.
            const model::Forma& tinta = *deschise.last();
            const geos::Geometrie taietori = ale_lor(0, deschise.size() - 1);
            // Cutters that make no line leave nothing to do.
            if (geos::e_gol(taietori.get())) return rez;
            std::vector<geos::Geometrie> bucati;
            for (const geos::Geometrie& l : linii.back())
                for (geos::Geometrie& b : _desparte(l.get(), taietori.get()))
                    if (geos::tip(b.get()) == GEOS_LINESTRING) bucati.push_back(std::move(b));
            // The pieces are rebuilt one by one. Passed together, they would be merged end to end
            // again in _bucati_forme and the cuts would vanish.
            for (const geos::Geometrie& b : bucati)
                rez.noi.append(_bucati_forme(b.get(), cerc, tinta));
            // Only the path that was cut is replaced; the cutting paths stay.
            rez.sterse.insert(tinta.nume);
            return rez;
        }
        // Each path is handled alone and so keeps its own colours. For a line from 0 to 10 over a
        // rectangle from 4 to 6, trim gives 0 to 4 and 6 to 10, intersect gives 4 to 6. The path
        // is deleted even if nothing of it remains.
        for (qsizetype i = 0; i < deschise.size(); ++i) {
            const geos::Geometrie l = ale_lor(i, i + 1);
            const geos::Geometrie parte = op == u"intersect"
                                              ? geos::intersectie(l.get(), arie.get())
                                              : geos::diferenta(l.get(), arie.get());
            rez.noi.append(_bucati_forme(parte.get(), cerc, *deschise[i]));
            rez.sterse.insert(deschise[i]->nume);
        }
        return rez;
    });
}

} // namespace operatii
