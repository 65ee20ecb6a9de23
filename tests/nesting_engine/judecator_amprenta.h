#pragma once

// An outside judge of a footprint: GEOS on the noded outline, never the
// footprint's own code. The footprint must be one valid polygon holding
// every point of the outline and every face its noded line goes round, and
// stand nowhere further out than those faces and the line grown by the band.
// The judge reads both near the origin, moved by one whole number, exactly:
// GEOS's own offsets go wrong at 10^6 mm.

#include "baza/tipuri.h"
#include "geometrie/geos.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace judecator_amprenta {

inline void varfuri(const GEOSGeometry* g, std::vector<Punct2>& v) {
    const int t = geos::tip(g);
    if (t == GEOS_POLYGON) {
        if (geos::e_gol(g)) return;
        for (const Punct2& q : geos::puncte(geos::exterior(g)))
            v.push_back(q);
        for (int h = 0, n = geos::numar_gauri(g); h < n; ++h)
            for (const Punct2& q : geos::puncte(geos::gaura(g, h)))
                v.push_back(q);
    } else if (t == GEOS_MULTIPOLYGON || t == GEOS_GEOMETRYCOLLECTION) {
        for (int i = 0, n = geos::numar_membri(g); i < n; ++i)
            varfuri(geos::membru(g, i), v);
    }
}

inline double mutare(double lo, double hi) {
    const double d = hi - lo;
    if (lo > 2 * d + 2) return std::floor(lo);
    if (hi < -(2 * d + 2)) return std::ceil(hi);
    return 0;
}

// The noded outline of one ring, worked out once for every footprint of it
// (from any start vertex, on either road).
class Judecator {
public:
    Judecator(const std::vector<Punct2>& inel, double banda) : banda_(banda) {
        std::vector<Punct2> p;
        for (const Punct2& q : inel)
            if (p.empty() || !(q == p.back())) p.push_back(q);
        while (p.size() > 1 && p.back() == p.front())
            p.pop_back();
        if (p.size() < 3) return;
        double x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
        for (const Punct2& q : p) {
            x0 = std::min(x0, q.x);
            y0 = std::min(y0, q.y);
            x1 = std::max(x1, q.x);
            y1 = std::max(y1, q.y);
        }
        tx_ = mutare(x0, x1);
        ty_ = mutare(y0, y1);
        const double intindere = std::max(x1 - x0, y1 - y0);
        // The rounding of meetings worked out near the origin.
        tol_ = 1e-9 * std::max({intindere, std::fabs(x0 - tx_), std::fabs(x1 - tx_),
                                std::fabs(y0 - ty_), std::fabs(y1 - ty_)});
        // GEOS's offsets where the ring lies (10^7 mm) round to a grid
        // about 10^12 times finer than the coordinates: a band corner that
        // far out may stand that much further.
        departe_ = 1e-11 * std::max({std::fabs(x0), std::fabs(x1), std::fabs(y0), std::fabs(y1)});
        for (Punct2& q : p)
            q = {q.x - tx_, q.y - ty_};
        p.push_back(p.front());
        const geos::Geometrie linie = geos::linie(p);
        nodata_ = geos::uniune_unara(linie.get());
        const geos::Geometrie fete = geos::poligonizeaza(nodata_.get());
        std::vector<geos::Geometrie> pline;
        for (int k = 0, n = geos::numar_membri(fete.get()); k < n; ++k)
            pline.push_back(geos::doar_exterior(geos::membru(fete.get(), k)));
        regiune_ = pline.empty() ? geos::poligon_gol()
                                 : geos::uniune_unara(geos::colectie(std::move(pline)).get());
        lung_ = geos::lungime(nodata_.get());
        linie_ = geos::pregateste(nodata_.get());
    }

    // "" when the footprint f of the ring is right, else what is wrong with it.
    std::string operator()(const GEOSGeometry* f) const {
        if (!nodata_) return "";
        // Faces no wider than the rounding (three points a few ulps off one
        // line) are no area: the outline goes round none.
        if (!f || geos::e_gol(f))
            return geos::arie(regiune_.get()) > tol_ * lung_
                       ? "no footprint for an outline that goes round an area"
                       : "";
        if (geos::tip(f) != GEOS_POLYGON) return "the footprint is not one polygon";
        if (!geos::e_valid(f)) return "the footprint is not valid";
        const geos::Geometrie aici = geos::muta(f, -tx_, -ty_);
        const geos::Geometrie larg = geos::tampon(aici.get(), tol_, 8);
        // GEOS's offset of a sliver by the rounding can miss a few of its
        // ulps: what is left out must be longer than the rounding.
        if (!geos::acopera(geos::pregateste(larg.get()).get(), nodata_.get())) {
            const geos::Geometrie afara = geos::diferenta(nodata_.get(), larg.get());
            if (const double l = geos::lungime(afara.get()); l > tol_)
                return "outline left out: " + std::to_string(l) + " of " + std::to_string(lung_) +
                       " mm";
        }
        const double lipsa = geos::arie(geos::diferenta(regiune_.get(), larg.get()).get());
        if (lipsa > tol_ * lung_) return "area left out: " + std::to_string(lipsa) + " mm^2";
        // What stands outside the faces lies along the line, within the band,
        // or in a pocket the band closes: judged at its corners first, and
        // past that against the line grown by the band with its holes
        // filled, which costs seconds on a star.
        const std::string rau = prea_mare(aici.get());
        if (rau.empty() || in_limita(aici.get())) return "";
        return rau;
    }

    // "" when the footprint f holds the noded outline grown by `parte` of
    // the band: the outline lies inside it at least that far from its
    // boundary (the line grown whole would cost minutes on a star).
    std::string cu_banda(const GEOSGeometry* f, double parte) const {
        if (!nodata_ || !f || geos::e_gol(f)) return "";
        const geos::Geometrie aici = geos::muta(f, -tx_, -ty_);
        if (!geos::acopera(geos::pregateste(aici.get()).get(), nodata_.get()))
            return "the outline is not inside its footprint";
        const geos::Geometrie margine = geos::frontiera(aici.get());
        if (const double d = geos::distanta(margine.get(), nodata_.get());
            d < parte * banda_ - tol_)
            return "the outline comes within " + std::to_string(d) + " mm of the footprint's edge";
        return "";
    }

private:
    std::string prea_mare(const GEOSGeometry* aici) const {
        const geos::Geometrie afara = geos::diferenta(aici, regiune_.get());
        if (geos::arie(afara.get()) > 2.01 * banda_ * lung_ + tol_ * lung_)
            return "larger than the outline and its band: " +
                   std::to_string(geos::arie(afara.get())) + " mm^2 outside what it goes round (" +
                   std::to_string(geos::arie(aici)) + " against " +
                   std::to_string(geos::arie(regiune_.get())) + ")";
        std::vector<Punct2> colturi;
        varfuri(afara.get(), colturi);
        for (const Punct2& q : colturi) {
            const geos::Geometrie pt = geos::punct(q.x, q.y);
            if (const double d = geos::distanta(linie_.get(), pt.get());
                d > banda_ * 1.001 + tol_ + departe_)
                return "a corner " + std::to_string(d) +
                       " mm from the outline, outside what it goes round";
        }
        return "";
    }

    // The points within r of the segment a b, in a polygon that holds them:
    // its ends' half circles in four chords each.
    static geos::Geometrie capsula(Punct2 a, Punct2 b, double r) {
        const double l = std::hypot(b.x - a.x, b.y - a.y);
        const double ux = (b.x - a.x) / l, uy = (b.y - a.y) / l;
        std::vector<Punct2> p;
        for (const auto& [c, s] : {std::pair{b, 1.0}, {a, -1.0}})
            for (int k = 0; k <= 4; ++k) {
                const double t = -std::numbers::pi / 2 + k * std::numbers::pi / 4;
                const double ct = std::cos(t), st = std::sin(t);
                // The direction turned by t from along the segment (at b) or back.
                p.push_back({c.x + r * s * (ux * ct - uy * st), c.y + r * s * (uy * ct + ux * st)});
            }
        return geos::poligon(p);
    }

    // Within the faces and the line grown by the band (its chords pushed
    // out to the band), holes filled: a pocket whose mouth is narrower than
    // the band, or only rounding wide, is the footprint's to fill.
    bool in_limita(const GEOSGeometry* aici) const {
        const double r = banda_ * 1.001 / std::cos(std::numbers::pi / 8) + tol_ + departe_;
        std::vector<geos::Geometrie> parti;
        for (int k = 0, n = geos::numar_membri(nodata_.get()); k < n; ++k) {
            const std::vector<Punct2> p = geos::puncte(geos::membru(nodata_.get(), k));
            for (std::size_t i = 0; i + 1 < p.size(); ++i)
                if (!(p[i] == p[i + 1])) parti.push_back(capsula(p[i], p[i + 1], r));
        }
        parti.push_back(geos::clona(regiune_.get()));
        // The segments' capsules united: GEOS's offset of the noded line
        // whole takes seconds to minutes on a star.
        const geos::Geometrie u = geos::uniune_unara(geos::colectie(std::move(parti)).get());
        std::vector<geos::Geometrie> pline;
        for (int k = 0, n = geos::numar_membri(u.get()); k < n; ++k)
            if (geos::tip(geos::membru(u.get(), k)) == GEOS_POLYGON)
                pline.push_back(geos::doar_exterior(geos::membru(u.get(), k)));
        const geos::Geometrie limita = geos::uniune_unara(geos::colectie(std::move(pline)).get());
        return geos::arie(geos::diferenta(aici, limita.get()).get()) <= tol_ * lung_;
    }

    double banda_, tx_ = 0, ty_ = 0, tol_ = 0, lung_ = 0, departe_ = 0;
    geos::Geometrie nodata_, regiune_;
    geos::Pregatita linie_;
};

} // namespace judecator_amprenta
