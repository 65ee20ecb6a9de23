// Grow Texts to Fit.

#include "texte/texte.h"

#include "baza/numere.h"
#include "formule/formule.h"
#include "limbi/limbi.h"
#include "texte/texte_intern.h"

#include <QHash>
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace texte {

namespace {

[[noreturn]] void esec(const char* apel) {
    throw geos::EroareGeos(
        limbi::tr("Geometry error: {mesaj}", {{"mesaj", QString::fromLatin1(apel)}}));
}

// The tree is released through the GEOS context fetched at that moment. Destroying it frees the
// index alone; the geometries stored as items stay with their owner, `linii`.
struct StergeArbore {
    void operator()(GEOSSTRtree* t) const noexcept { GEOSSTRtree_destroy_r(geos::context(), t); }
};
using Arbore = std::unique_ptr<GEOSSTRtree, StergeArbore>;

bool finite(const CadruText& c) {
    return std::isfinite(c.eu.x) && std::isfinite(c.eu.y) && std::isfinite(c.umin) &&
           std::isfinite(c.vmin) && std::isfinite(c.umax) && std::isfinite(c.vmax);
}

// The outlines of every shape but the texts, as line strings in an STR tree.
struct Obstacole {
    // Declared before the tree: the tree points into them and must go first.
    std::vector<geos::Geometrie> linii;
    Arbore arbore;

    // Outlines go in as lines, not areas, so a text lying wholly inside a rectangle is free to
    // grow until it meets the edge. Contours with fewer than two points or with a non-finite
    // coordinate are left out, because no usable line can be built from them.
    explicit Obstacole(const editor::Editor& ed, const QList<model::FormaPtr>& vizibile) {
        for (const model::FormaPtr& f : vizibile) {
            if (f->tip == model::TEXT) continue;
            for (const geometrie::Contur& c : ed.calc->contururi(*f)) {
                if (c.puncte.size() < 2) continue;
                QList<Punct2> p(c.puncte.cbegin(), c.puncte.cend());
                if (std::any_of(p.cbegin(), p.cend(), [](const Punct2& q) {
                        return !std::isfinite(q.x) || !std::isfinite(q.y);
                    }))
                    continue;
                // A closed contour need not repeat its first point. Without this the closing edge
                // would be absent from the line string and a text could grow through it.
                if (c.inchisa && !(p.front() == p.back())) p.append(p.front());
                linii.push_back(geos::linie(p));
            }
        }
        // With nothing to avoid, `arbore` stays null and `atinge` answers false.
        if (linii.empty()) return;
        GEOSContextHandle_t h = geos::context();
        arbore.reset(GEOSSTRtree_create_r(h, 10));
        if (!arbore) esec("GEOSSTRtree_create_r");
        for (const geos::Geometrie& g : linii)
            GEOSSTRtree_insert_r(h, arbore.get(), g.get(), g.get());
    }

    // The tree compares bounding boxes only, so its answers are candidates; the exact intersection
    // test then decides. A slanted line whose box covers the text but which passes beside it is
    // dropped there.
    bool atinge(const GEOSGeometry* pol) const {
        if (!arbore) return false;
        GEOSContextHandle_t h = geos::context();
        std::vector<const GEOSGeometry*> candidati;
        GEOSSTRtree_query_r(
            h, arbore.get(), pol,
            [](void* item, void* date) {
                static_cast<std::vector<const GEOSGeometry*>*>(date)->push_back(
                    static_cast<const GEOSGeometry*>(item));
            },
            &candidati);
        for (const GEOSGeometry* g : candidati) {
            const char r = GEOSIntersects_r(h, g, pol);
            // GEOS returns 0 for no, 1 for yes and 2 for a failure. Reading 2 as either answer
            // would hide the failure, so it is raised.
            if (r == 2) esec("GEOSIntersects_r");
            if (r == 1) return true;
        }
        return false;
    }
};

} // namespace

// Grows the requested texts one after another, each as far as its surroundings allow, and returns
// how many grew and how many found no room. A text without evaluated values is skipped and counted
// in neither number.
std::pair<int, int> mareste(editor::Editor& ed, const std::optional<QStringList>& nume,
                            double h_max, double distanta) {
    const QList<model::FormaPtr> de_marit = texte(ed, nume);
    if (de_marit.isEmpty()) return {0, 0};

    const QList<model::FormaPtr> vizibile = _vizibile(ed);
    const Obstacole obstacole(ed, vizibile);
    // Text name -> its rectangle, in drawing order; a text without a finite box
    // holds no place.
    std::vector<std::pair<QString, geos::Geometrie>> dr_texte;
    // Index of a text's entry in `dr_texte`, needed to replace its rectangle once it has grown.
    QHash<QString, std::size_t> poz_text;
    const auto dreptunghi = [&](const model::Forma& f) -> geos::Geometrie {
        const CadruText c = _dreptunghi_text(ed, f);
        if (!finite(c)) return nullptr;
        return _poligon(c.eu, c.ev, c.umin, c.vmin, c.umax, c.vmax);
    };
    for (const model::FormaPtr& f : vizibile) {
        if (f->tip != model::TEXT) continue;
        poz_text.insert(f->nume, dr_texte.size());
        dr_texte.emplace_back(f->nume, dreptunghi(*f));
    }

    GEOSContextHandle_t gh = geos::context();
    // The text being grown is skipped by name, since it would otherwise collide with its own old
    // rectangle. Null entries are texts without a finite box.
    const auto loveste = [&](const QString& nume_t, const GEOSGeometry* pol) {
        if (obstacole.atinge(pol)) return true;
        for (const auto& [n, g] : dr_texte) {
            if (n == nume_t || !g) continue;
            const char r = GEOSIntersects_r(gh, g.get(), pol);
            if (r == 2) esec("GEOSIntersects_r");
            if (r == 1) return true;
        }
        return false;
    };

    int crescute = 0, fara_loc = 0;
    {
        auto scop = ed.un_pas();
        for (const model::FormaPtr& fp : de_marit) {
            model::Forma& f = *fp;
            const calcul::ValoriPtr pv = ed.calc->val.value(f.nume);
            if (!pv) continue;
            const ValoriEvaluate& v = *pv;
            const double h0 = geometrie::camp(v, QStringLiteral("h"));
            const CadruText cadru = _dreptunghi_text(ed, f);
            // No height, no size per millimetre of height to grow from.
            if (!intern::campuri_finite(v) || !finite(cadru) || !(h0 > 0)) {
                ++fara_loc;
                continue;
            }
            const Punct2 eu = cadru.eu, ev = cadru.ev;
            const double u0 = cadru.umin, v0 = cadru.vmin, u1 = cadru.umax, v1 = cadru.vmax;
            const double g = distanta;

            // The rectangle is widened by `distanta` on all four sides before testing, so a hit
            // means closer than the wanted gap, not only an overlap.
            const auto pol = [&](double a, double b, double c, double d) {
                return _poligon(eu, ev, a - g, b - g, c + g, d + g);
            };
            const auto loveste_dr = [&](double a, double b, double c, double d) {
                return loveste(f.nume, pol(a, b, c, d).get());
            };

            // Growth starts from a free position. The searches below rely on it, as their lower
            // bound is taken to be free without another test.
            if (loveste_dr(u0, v0, u1, v1)) {
                ++fara_loc;
                continue;
            }
            // Box width and height per unit of text height, which assumes that the box scales in
            // proportion. A box of 40 by 10 at height 8 gives 5 and 1.25.
            const double lat1 = (u1 - u0) / h0, ina1 = (v1 - v0) / h0;
            // No side needs to be searched further than the longer side at `h_max` plus both gaps.
            // With the ratios 5 and 1.25, `h_max` 20 and a gap of 2 this is 5 * 20 + 4 = 104.
            const double lung = std::max(lat1, ina1) * h_max + 2 * g;

            struct Dr {
                double a, b, c, d;
            };
            // Finds how far one side can move out. If the whole reach is free it is returned at
            // once; otherwise halving keeps `lo` free and `hi` blocked, and the free end is
            // returned.
            const auto loc = [&](const auto& fn) {
                double lo = 0.0, hi = lung;
                Dr r = fn(hi);
                if (!loveste_dr(r.a, r.b, r.c, r.d)) return lung;
                for (int i = 0; i < PASI; ++i) {
                    const double mid = (lo + hi) / 2;
                    r = fn(mid);
                    if (loveste_dr(r.a, r.b, r.c, r.d))
                        hi = mid;
                    else
                        lo = mid;
                }
                return lo;
            };
            // Each side is pushed out alone, with the other three at their first place. Together
            // they may enclose an obstacle near a corner, so U0..V1 is only an outer frame and
            // `merge` tests the real rectangle again.
            const double U0 = u0 - loc([&](double d) { return Dr{u0 - d, v0, u1, v1}; });
            const double U1 = u1 + loc([&](double d) { return Dr{u0, v0, u1 + d, v1}; });
            const double V0 = v0 - loc([&](double d) { return Dr{u0, v0 - d, u1, v1}; });
            const double V1 = v1 + loc([&](double d) { return Dr{u0, v0, u1, v1 + d}; });

            const double liber_u = (U1 - U0) - (u1 - u0), liber_v = (V1 - V0) - (v1 - v0);
            // Share of the free room lying before the text, so that growing keeps its relative
            // place. With 30 free on the left and 10 on the right it is 0.75; with practically no
            // room 0.5 avoids dividing by zero.
            const double fu = liber_u > 1e-6 ? (u0 - U0) / liber_u : 0.5;
            const double fv = liber_v > 1e-6 ? (v0 - V0) / liber_v : 0.5;

            // Places the box of height `h` inside the frame. For u from 0 to 40 in a frame from
            // -30 to 50, `fu` is 0.75 and a width of 60 starts at -30 + 0.75 * 20 = -15. At the
            // old width it starts at 0, as before.
            const auto asezat = [&](double h) {
                const double w = lat1 * h, t = ina1 * h;
                const double a = U0 + fu * std::max(0.0, (U1 - U0) - w);
                const double b = V0 + fv * std::max(0.0, (V1 - V0) - t);
                return Dr{a, b, a + w, b + t};
            };
            const auto merge = [&](double h) {
                const Dr r = asezat(h);
                if (!(r.c - r.a <= (U1 - U0) + 1e-9 && r.d - r.b <= (V1 - V0) + 1e-9)) return false;
                return !loveste_dr(r.a, r.b, r.c, r.d);
            };

            // A limit below the present height gives `hi` equal to `h0`, so a text is not shrunk;
            // it ends up counted as having no room.
            double lo = h0, hi = std::max(h0, h_max);
            if (merge(hi)) {
                lo = hi;
            } else {
                for (int i = 0; i < PASI; ++i) {
                    const double mid = (lo + hi) / 2;
                    if (merge(mid))
                        lo = mid;
                    else
                        hi = mid;
                }
            }
            // Growth of at most 0.1 percent is treated as none, which leaves the fields and their
            // formulas alone.
            if (lo <= h0 * 1.001) {
                ++fara_loc;
                continue;
            }

            // Taking off 0.05 before rounding to one decimal rounds down: 12.37 becomes 12.3, not
            // 12.4, which might no longer fit. A gain of 0.1 or less could be lost that way, so it
            // is kept unrounded.
            const double h = lo - h0 > 0.1 ? numere::rotunjeste(lo - 0.05, 1) : lo;
            const Dr r = asezat(h);
            const geometrie::CutieText c = _cutie(f, v);
            // `_cutie` gives the box per unit of height, so its corner times `h` is the offset
            // from the anchor. Taking it away from the placed corner gives the anchor along `eu`
            // and `ev`, which the next line turns into drawing coordinates.
            const double au = r.a - c[0] * h, av = r.b - c[1] * h;
            const double x = au * eu.x + av * ev.x, y = au * eu.y + av * ev.y;
            f.campuri.seteaza(QStringLiteral("x"), formule::fmt(numere::rotunjeste(x, 2)));
            f.campuri.seteaza(QStringLiteral("y"), formule::fmt(numere::rotunjeste(y, 2)));
            f.campuri.seteaza(QStringLiteral("h"), formule::fmt(h));
            // The recalculation has to come before the rectangle is measured again. The texts
            // still to be grown then test against the new size of this one.
            ed.recalculeaza();
            dr_texte[poz_text.value(f.nume)].second = dreptunghi(f);
            ++crescute;
        }
    }
    return {crescute, fara_loc};
}

} // namespace texte
