// Form-tool profiles: the default one, their simplification, and the profile
// read off drawn polylines.

#include "cam/scule.h"

#include "baza/numere.h"
#include "geometrie/geos.h"
#include "limbi/limbi.h"
#include "operatii/operatii.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>

namespace scule {

using limbi::tr;

std::vector<PunctProfil> profil_implicit() {
    std::vector<PunctProfil> p{{0.0, 0.0}};
    for (int i = 0; i <= 12; ++i) {
        const double a = std::numbers::pi / 2 * i / 12;
        p.emplace_back(numere::rotunjeste(9 - 6 * std::cos(a), 4),
                       numere::rotunjeste(6 * std::sin(a), 4));
    }
    p.emplace_back(9.0, 12.0);
    return p;
}

std::vector<PunctProfil> _simplifica(const std::vector<PunctProfil>& pts, double tol) {
    const size_t n = pts.size();
    if (n < 3) return pts;
    // An explicit stack: a long drawn edge must not exhaust the call stack.
    std::vector<char> pastreaza(n, 0);
    pastreaza.front() = pastreaza.back() = 1;
    std::vector<std::pair<size_t, size_t>> stiva{{0, n - 1}};
    while (!stiva.empty()) {
        const auto [a, b] = stiva.back();
        stiva.pop_back();
        if (b - a < 2) continue;
        const auto [x0, y0] = pts[a];
        const double dx = pts[b].first - x0, dy = pts[b].second - y0;
        double l = std::sqrt(dx * dx + dy * dy);
        if (l == 0) l = 1e-12;
        double dmax = -1;
        size_t k = a;
        for (size_t i = a + 1; i < b; ++i) {
            const double d = std::abs(dy * (pts[i].first - x0) - dx * (pts[i].second - y0)) / l;
            if (d > dmax) {
                dmax = d;
                k = i;
            }
        }
        if (dmax <= tol) continue;
        pastreaza[k] = 1;
        stiva.emplace_back(k, b);
        stiva.emplace_back(a, k);
    }
    std::vector<PunctProfil> r;
    for (size_t i = 0; i < n; ++i)
        if (pastreaza[i]) r.push_back(pts[i]);
    return r;
}

namespace {

[[noreturn]] void prea_mare() {
    throw operatii::EroareArgument(tr("The drawing is too large for a tool profile."));
}

// Refuses points that are not finite before anything computes with them, and
// drawings too large to sample.
size_t verifica_linii(const std::vector<Polilinie>& linii) {
    size_t n = 0;
    for (const Polilinie& l : linii) {
        n += l.size();
        if (n > MAX_PUNCTE) prea_mare();
        for (const Punct2& p : l)
            if (!std::isfinite(p.x) || !std::isfinite(p.y))
                throw operatii::EroareArgument(
                    tr("A point of the drawing is not a finite number."));
    }
    return n;
}

// The lowest height per radius step.
using Jos = std::map<double, double>;

void esantioneaza(Jos& jos, double ra, double ya, double rb, double yb) {
    const double n =
        std::max(1.0, std::ceil(std::max(std::abs(rb - ra), std::abs(yb - ya)) / PAS_PROFIL));
    for (double k = 0; k <= n; ++k) {
        const double t = k / n;
        const double r = ra + (rb - ra) * t;
        const double h = ya + (yb - ya) * t;
        const double i = numere::rotunjeste_par(r / PAS_PROFIL);
        auto [it, nou] = jos.try_emplace(i, h);
        if (!nou && h < it->second) it->second = h;
    }
}

double numar_esantioane(double ra, double ya, double rb, double yb) {
    return std::max(1.0, std::ceil(std::max(std::abs(rb - ra), std::abs(yb - ya)) / PAS_PROFIL)) +
           1;
}

} // namespace

std::vector<PunctProfil> profil_din_linii(const std::vector<Polilinie>& linii,
                                          std::optional<double> axa) {
    if (axa && !std::isfinite(*axa))
        throw operatii::EroareArgument(tr("A point of the drawing is not a finite number."));
    if (verifica_linii(linii) < 2) return {};
    double xmin = INFINITY, y0 = INFINITY;
    for (const Polilinie& l : linii)
        for (const Punct2& p : l) {
            xmin = std::min(xmin, p.x);
            y0 = std::min(y0, p.y);
        }
    const double xa = axa ? *axa : xmin;

    // A piece across the axis is split where it crosses, so that the samples
    // of a slanted piece follow the drawn line on both sides.
    struct Bucata {
        double ra, ya, rb, yb;
    };
    std::vector<Bucata> bucati;
    double total = 0;
    for (const Polilinie& l : linii)
        for (size_t k = 0; k + 1 < l.size(); ++k) {
            const Punct2 a = l[k], b = l[k + 1];
            const double ua = a.x - xa, ub = b.x - xa;
            if ((ua < 0 && ub > 0) || (ua > 0 && ub < 0)) {
                const double yc = a.y + (b.y - a.y) * (ua / (ua - ub));
                bucati.push_back({std::abs(ua), a.y - y0, 0.0, yc - y0});
                bucati.push_back({0.0, yc - y0, std::abs(ub), b.y - y0});
            } else {
                bucati.push_back({std::abs(ua), a.y - y0, std::abs(ub), b.y - y0});
            }
            total += numar_esantioane(bucati.back().ra, bucati.back().ya, bucati.back().rb,
                                      bucati.back().yb);
            if (total > MAX_ESANTIOANE) prea_mare();
        }
    Jos jos;
    for (const Bucata& b : bucati)
        esantioneaza(jos, b.ra, b.ya, b.rb, b.yb);
    if (jos.empty()) return {};

    std::vector<PunctProfil> pts;
    if (jos.begin()->first > 0) pts.emplace_back(0.0, jos.begin()->second);
    for (const auto& [i, h] : jos)
        pts.emplace_back(i * PAS_PROFIL, h);

    const double r_max = jos.rbegin()->first * PAS_PROFIL;
    std::optional<double> sus;
    double r_exact = 0;
    for (const Polilinie& l : linii)
        for (const Punct2& p : l) {
            const double r = std::abs(p.x - xa);
            r_exact = std::max(r_exact, r);
            if (std::abs(r - r_max) <= PAS_PROFIL)
                sus = std::max(sus.value_or(-INFINITY), p.y - y0);
        }
    if (sus && *sus > pts.back().second + TOL_PROFIL) pts.emplace_back(r_max, *sus);
    for (auto& p : pts)
        p.first = std::min(p.first, r_exact);

    std::vector<PunctProfil> r = _simplifica(pts, TOL_PROFIL);
    for (auto& [x, h] : r) {
        x = numere::rotunjeste(x, 4);
        h = numere::rotunjeste(std::max(0.0, h), 4);
    }
    return r;
}

std::pair<std::vector<PunctProfil>, QString> profil_din_desen(const std::vector<Polilinie>& linii) {
    verifica_linii(linii);
    std::vector<Polilinie> pastrate, inchise;
    for (const Polilinie& l : linii) {
        if (l.size() < 2) continue;
        pastrate.push_back(l);
        if (l.size() > 3 && std::hypot(l.front().x - l.back().x, l.front().y - l.back().y) < 1e-6)
            inchise.push_back(l);
    }
    const std::vector<Polilinie>& folosite = inchise.empty() ? pastrate : inchise;
    if (folosite.empty()) return {{}, QStringLiteral("stanga")};

    double xmin = INFINITY, xmax = -INFINITY;
    for (const Polilinie& l : folosite)
        for (const Punct2& p : l) {
            xmin = std::min(xmin, p.x);
            xmax = std::max(xmax, p.x);
        }
    const double span = xmax - xmin, cx = (xmin + xmax) / 2;
    bool simetric = false;
    if (span > 1e-6) {
        std::vector<geos::Geometrie> desen, oglinda;
        for (const Polilinie& l : folosite) {
            Polilinie m = l;
            for (Punct2& p : m)
                p.x = 2 * cx - p.x;
            desen.push_back(geos::linie(l));
            oglinda.push_back(geos::linie(m));
        }
        const geos::Geometrie a = geos::multilinie(std::move(desen));
        const geos::Geometrie b = geos::multilinie(std::move(oglinda));
        simetric = geos::hausdorff(a.get(), b.get()) <= std::max(0.05, span * 0.002);
    }
    if (simetric) return {profil_din_linii(folosite, cx), QStringLiteral("mijloc")};
    return {profil_din_linii(folosite), QStringLiteral("stanga")};
}

} // namespace scule
