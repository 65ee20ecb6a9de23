// One colour class from its pixel mask to a smooth area, and shapes refitted
// with lines and arcs.

#include "schimb/vectorizare_intern.h"

#include "baza/numere.h"
#include "operatii/operatii.h"
#include "potrivire/arce.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numeric>

namespace vectorizare {

namespace {

// A closed ring's points without the repeated closing point.
std::vector<Punct2> fara_inchidere(const GEOSGeometry* inel) {
    // Code that walks the ring wraps from the last point to the first by itself, so a repeated
    // point would add an edge of no length. A ring of a single point keeps it.
    std::vector<Punct2> p = geos::puncte(inel);
    if (p.size() > 1 && p.front() == p.back()) p.pop_back();
    return p;
}

// Fields hold text; one that does not read as a number raises an error naming the field and the
// shape, rather than counting as 0.
double numar_camp(const model::Forma& f, const QString& cheie) {
    const auto v = numere::real_din_text(f.campuri.valoare(cheie));
    if (!v) throw Eroare(QStringLiteral("The field %1 of %2 is not a number.").arg(cheie, f.nume));
    return *v;
}

} // namespace

// The result goes to a second mask because the neighbours still to be visited need the old values.
Masca _netezeste_masca(const Masca& m) {
    Masca r{m.w, m.h, std::vector<uint8_t>(m.v.size(), 0)};
    if (m.w < 1 || m.h < 1) return r;
    // Column sums of three rows, then three columns; the border continues
    // outwards as its nearest pixel.
    std::vector<int> col(static_cast<size_t>(m.w));
    for (int y = 0; y < m.h; ++y) {
        const int sus = std::max(y - 1, 0), jos = std::min(y + 1, m.h - 1);
        for (int x = 0; x < m.w; ++x)
            col[x] = m.la(x, sus) + m.la(x, y) + m.la(x, jos);
        uint8_t* o = &r.v[static_cast<size_t>(y) * m.w];
        for (int x = 0; x < m.w; ++x) {
            // The sum runs from 0 to 9, so 5 is the majority. Replication gives border pixels more
            // weight: the picture's corner pixel counts four times, so alone it is cleared, while
            // with one set neighbour along an edge it reaches 6 and stays. On a straight edge, the
            // pixels inside reach 6 and those outside 3, so the edge does not move.
            const int s = col[std::max(x - 1, 0)] + col[x] + col[std::min(x + 1, m.w - 1)];
            o[x] = s >= 5 ? 1 : 0;
        }
    }
    return r;
}

geos::Geometrie _arie_masca(const Masca& m) {
    return intern::ca_geos(intern::contururi_masca(m));
}

// Each edge is replaced by its points at one and three quarters, which cuts off the corners
// between edges. The edge from (0, 0) to (4, 0) gives (1, 0) and (3, 0), and two passes turn 4
// points into 16. The index wraps, so the edge from the last point back to the first is cut as
// well.
std::vector<Punct2> _chaikin(const std::vector<Punct2>& pts, int ori) {
    std::vector<Punct2> p = pts;
    for (int t = 0; t < ori && !p.empty(); ++t) {
        std::vector<Punct2> q;
        q.reserve(2 * p.size());
        for (size_t i = 0; i < p.size(); ++i) {
            const Punct2 a = p[i], b = p[(i + 1) % p.size()];
            q.push_back({0.75 * a.x + 0.25 * b.x, 0.75 * a.y + 0.25 * b.y});
            q.push_back({0.25 * a.x + 0.75 * b.x, 0.25 * a.y + 0.75 * b.y});
        }
        p = std::move(q);
    }
    return p;
}

geos::Geometrie _neted(const GEOSGeometry* geom, double tol, double pete) {
    std::vector<intern::Poligon> r = intern::neted(intern::din_geos(geom), tol, pete);
    // Turned as the union turns them, whatever way the parts came.
    const auto intoarce = [](intern::Inel& in, bool orar) {
        // The reversal starts after the first point, so the ring keeps its starting point. A ring
        // of fewer than three points has no direction and is left alone.
        if (in.size() >= 3 && (intern::arie_dubla(in) < 0) != orar)
            std::reverse(in.begin() + 1, in.end());
    };
    for (intern::Poligon& p : r) {
        intoarce(p.ext, true);
        for (intern::Inel& g : p.gauri)
            intoarce(g, false);
    }
    return intern::ca_geos(r);
}

namespace intern {

// Works in two stages: each part is smoothed and simplified by itself, then the parts found to
// meet are united. Handling them singly keeps the costly union to the few that need it. `tol` and
// `pete` are in the units of `parti`, and `pas` may be empty.
std::vector<Poligon> neted(const std::vector<Poligon>& parti, double tol, double pete,
                           const Pas& pas) {
    std::vector<Poligon> gata;
    Simplificator s;
    for (size_t i = 0; i < parti.size(); ++i) {
        const Poligon& parte = parti[i];
        if (pas) pas(0.8 * static_cast<double>(i) / static_cast<double>(parti.size()));
        // A part of exactly `pete` stays, as does a hole of that size below.
        if (parte.ext.empty() || arie(parte) < pete) continue;
        std::vector<Poligon> grup(1);
        grup[0].ext = _chaikin(parte.ext, 2);
        // A smaller hole is filled.
        for (const Inel& g : parte.gauri)
            if (g.size() >= 3 && std::abs(arie_dubla(g)) / 2 >= pete)
                grup[0].gauri.push_back(_chaikin(g, 2));
        // Corner cutting seldom makes rings cross; only then is the part
        // repaired, which leaves a sound one as it is.
        if (!s.simplifica_separate(grup, tol / 4.0)) {
            // A buffer of width 0 rebuilds the area from its rings. It may split one part into
            // several polygons or leave none, which is why the part is held as a list. The
            // simplification has to run again on the rebuilt rings.
            const geos::Geometrie p = ca_geos(grup);
            const geos::Geometrie reparat = geos::tampon(p.get(), 0.0);
            grup = din_geos(reparat.get());
            s.simplifica(grup, tol / 4.0);
        }
        for (Poligon& p : grup)
            if (!p.ext.empty()) gata.push_back(std::move(p));
    }
    // Parts that stay apart need no union; only the ones that meet are
    // joined, group by group.
    if (pas) pas(0.8);
    // The pairs are indices into `gata`, so its order and size must not change until the groups
    // are built.
    const auto perechi = s.contacte(gata);
    if (perechi.empty()) return gata;
    // A union-find forest: `sef[i]` leads towards the group's representative, which is its own
    // `sef`.
    std::vector<size_t> sef(gata.size());
    std::iota(sef.begin(), sef.end(), 0);
    // Each step also makes the node point to its grandparent, which shortens the path for later
    // lookups.
    const auto radacina = [&](size_t i) {
        while (sef[i] != i)
            i = sef[i] = sef[sef[i]];
        return i;
    };
    std::vector<bool> de_unit(gata.size(), false);
    for (const auto& [a, b] : perechi) {
        de_unit[a] = de_unit[b] = true;
        const size_t ra = radacina(a), rb = radacina(b);
        // The higher root is hung under the lower, so a group's root is its lowest index. Contacts
        // (2, 5) and (5, 7) set `sef[5]` and then `sef[7]` to 2. A pair already in one group
        // changes nothing.
        sef[std::max(ra, rb)] = std::min(ra, rb);
    }
    std::vector<std::vector<geos::Geometrie>> grupuri(gata.size());
    // Each part is copied into its group, found under the root's index; the lists of other indices
    // stay empty.
    for (size_t i = 0; i < gata.size(); ++i)
        if (de_unit[i]) grupuri[radacina(i)].push_back(ca_geos({gata[i]}));
    std::vector<Poligon> unite;
    // A united group comes out at the place of its lowest member and its other members are passed
    // over, so the order follows the input alone. Groups 2, 5, 7 and a lone 3 give the union
    // first, then 3.
    for (size_t i = 0; i < gata.size(); ++i) {
        if (!de_unit[i]) {
            unite.push_back(std::move(gata[i]));
        } else if (radacina(i) == i) {
            const geos::Geometrie c = geos::colectie(std::move(grupuri[i]));
            const geos::Geometrie u = geos::uniune_unara(c.get());
            for (Poligon& p : din_geos(u.get()))
                unite.push_back(std::move(p));
        }
    }
    return unite;
}

// An empty list gives null and a single polygon comes back as itself, not as a multipolygon of
// one. The rings are given without their closing point, as `din_geos` returns them.
geos::Geometrie ca_geos(const std::vector<Poligon>& poligoane) {
    if (poligoane.empty()) return nullptr;
    GEOSContextHandle_t ctx = geos::context();
    std::vector<geos::Geometrie> membri;
    for (const Poligon& p : poligoane) {
        geos::Geometrie ext = geos::inel_liniar(p.ext);
        std::vector<GEOSGeometry*> gauri;
        std::vector<geos::Geometrie> pastrate;
        for (const Inel& g : p.gauri) {
            pastrate.push_back(geos::inel_liniar(g));
            gauri.push_back(pastrate.back().get());
        }
        GEOSGeometry* poli = GEOSGeom_createPolygon_r(ctx, ext.get(), gauri.data(),
                                                      static_cast<unsigned>(gauri.size()));
        // The polygon now owns its rings, so the handles let go of them; otherwise they would be
        // freed twice. The multipolygon below takes over its members in the same way.
        if (poli) {
            (void)ext.release();
            for (geos::Geometrie& g : pastrate)
                (void)g.release();
        }
        membri.push_back(geos::verifica(poli));
    }
    if (membri.size() == 1) return std::move(membri.front());
    std::vector<GEOSGeometry*> brute;
    for (const geos::Geometrie& m : membri)
        brute.push_back(m.get());
    GEOSGeometry* c = GEOSGeom_createCollection_r(ctx, GEOS_MULTIPOLYGON, brute.data(),
                                                  static_cast<unsigned>(brute.size()));
    if (c)
        for (geos::Geometrie& m : membri)
            (void)m.release();
    return geos::verifica(c);
}

// Null gives an empty list. The points are copied out, so `g` may be freed afterwards.
std::vector<Poligon> din_geos(const GEOSGeometry* g) {
    std::vector<Poligon> r;
    if (!g) return r;
    // A single polygon is its own only member.
    for (int i = 0; i < geos::numar_membri(g); ++i) {
        const GEOSGeometry* m = geos::membru(g, i);
        // Repair and union can leave lines or points among the members; these have no area and are
        // dropped.
        if (geos::tip(m) != GEOS_POLYGON || geos::e_gol(m)) continue;
        Poligon p;
        p.ext = fara_inchidere(geos::exterior(m));
        for (int k = 0; k < geos::numar_gauri(m); ++k)
            p.gauri.push_back(fara_inchidere(geos::gaura(m, k)));
        r.push_back(std::move(p));
    }
    return r;
}

} // namespace intern

namespace {

// The outline and holes, absolute, refitted within tol and made a shape in
// the template's style.
model::FormaPtr refa(const geometrie::Varfuri& contur, bool inchisa,
                     const std::vector<geometrie::Varfuri>& gauri, double tol,
                     const model::Forma* sablon, const QString& nume) {
    // Each ring is refitted by itself within the same tolerance; holes count as closed whatever
    // `inchisa` says.
    const geometrie::Varfuri c = arce::in_arce(contur, inchisa, tol);
    std::vector<geometrie::Varfuri> g;
    for (const geometrie::Varfuri& inel : gauri)
        g.push_back(arce::in_arce(inel, true, tol));
    model::FormaPtr r = operatii::_polilinie(c, inchisa, g, sablon);
    r->nume = nume;
    return r;
}

// A number as a shape's text holds it, read back: four decimals.
double ca_text(double v) {
    // Values that are not finite become 0. 12.34567 comes back as 12.3457, and -0.00004, whose
    // text reads back as minus zero, as plain 0.
    if (!std::isfinite(v) || v == 0) return 0.0;
    const std::string s = numere::fix(v, 4);
    double r = 0;
    std::from_chars(s.data(), s.data() + s.size(), r);
    return r == 0 ? 0.0 : r;
}

} // namespace

// Points are stored relative to the shape's "x" and "y": with x at 10, a stored 2.5 is refitted at
// 12.5. A missing third value reads as 0, but text that is no number in any of the three raises an
// error. Shapes that are not refitted come back as the same pointer, not as a copy.
model::FormaPtr _in_arce(const model::FormaPtr& f, double tol) {
    if (f->tip != model::POLILINIE || f->gen) return f;
    const double x0 = numar_camp(*f, QStringLiteral("x"));
    const double y0 = numar_camp(*f, QStringLiteral("y"));
    const auto absolute = [&](const PuncteText& pts) {
        geometrie::Varfuri v;
        v.reserve(static_cast<size_t>(pts.size()));
        for (const PunctText& p : pts) {
            const auto x = numere::real_din_text(p.value(0));
            const auto y = numere::real_din_text(p.value(1));
            const auto b = numere::real_din_text(p.value(2, QStringLiteral("0")));
            if (!x || !y || !b)
                throw Eroare(QStringLiteral("A point of %1 is not a number.").arg(f->nume));
            v.push_back({x0 + *x, y0 + *y, *b});
        }
        return v;
    };
    std::vector<geometrie::Varfuri> gauri;
    for (const PuncteText& inel : f->inele)
        gauri.push_back(absolute(inel));
    return refa(absolute(f->puncte), f->inchisa, gauri, tol, f.get(), f->nume);
}

namespace intern {

QList<model::FormaPtr> forme_refacute(const GEOSGeometry* arie, const model::Forma& sablon,
                                      double tol, const Pas& pas) {
    // The polygons as the shape operations take them from an area: the
    // exterior counter-clockwise, the holes as they come, the rings rebuilt
    // (no known circles), slivers under 1e-6 left out.
    QList<model::FormaPtr> out;
    const operatii::IndexCercuri fara_cercuri({});
    const ValoriEvaluate origine{{QStringLiteral("x"), 0.0}, {QStringLiteral("y"), 0.0}};
    const int n = geos::numar_membri(arie);
    for (int i = 0; i < n; ++i) {
        // Reports the share before each polygon and never 1, which is left to the caller.
        if (pas) pas(static_cast<double>(i) / n);
        const GEOSGeometry* m = geos::membru(arie, i);
        // Written as a negation so that an area of NaN is left out too.
        if (geos::tip(m) != GEOS_POLYGON || !(geos::arie(m) >= 1e-6)) continue;
        geometrie::Puncte inel = operatii::_inel_ccw(m);
        // The exterior gets its closing point here; the holes come from GEOS already closed.
        if (!inel.empty()) inel.push_back(inel.front());
        const geometrie::Varfuri ext = operatii::reconstruieste(inel, true, fara_cercuri);
        std::vector<geometrie::Varfuri> gauri;
        for (int k = 0; k < geos::numar_gauri(m); ++k) {
            geometrie::Varfuri h =
                operatii::reconstruieste(geos::puncte(geos::gaura(m, k)), true, fara_cercuri);
            // Two vertices are the least kept, since two arcs can already enclose an area. A hole
            // below that is dropped and the shape goes on without it, whereas an exterior below
            // that drops the whole shape.
            if (h.size() >= 2) gauri.push_back(std::move(h));
        }
        if (ext.size() < 2) continue;
        // A rectangle stays one; a polyline is refitted from the numbers its
        // texts would hold, placed at the corner of its box.
        if (gauri.empty() && geometrie::_dreptunghi(ext)) {
            out.append(operatii::_polilinie(ext, true, {}, &sablon));
            continue;
        }
        // The vertices are already absolute, so the box is taken with the origin at 0.
        const geometrie::Cutie b =
            geometrie::cutie(model::POLILINIE, origine, ext, true, {}, gauri);
        const double x0 = ca_text(b[0]), y0 = ca_text(b[1]);
        const auto absolut = [&](geometrie::Varfuri v) {
            // The offset from the corner is rounded, not the coordinate itself. With the corner at
            // 10.00004 and a point at 12.50008, the offset 2.50004 becomes 2.5 and the point 12.5;
            // rounded directly it would be 12.5001 and differ from what the shape's texts give.
            for (Punct3& p : v)
                p = {x0 + ca_text(p.x - b[0]), y0 + ca_text(p.y - b[1]), ca_text(p.b)};
            return v;
        };
        std::vector<geometrie::Varfuri> abs_gauri;
        for (const geometrie::Varfuri& h : gauri)
            abs_gauri.push_back(absolut(h));
        out.append(refa(absolut(ext), true, abs_gauri, tol, &sablon, sablon.nume));
    }
    return out;
}

} // namespace intern

} // namespace vectorizare
