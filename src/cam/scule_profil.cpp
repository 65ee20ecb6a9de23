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
#include <optional>

namespace scule {

using limbi::tr;

// Starts with a flat tip of radius 3, follows a quarter circle of radius 6 centred at (9, 0) in
// twelve steps, then runs straight up to height 12. The loop gives (3, 0) at i = 0, about (4.7574,
// 4.2426) at i = 6 and (9, 6) at i = 12, so radii never decrease along the list.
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

// Douglas-Peucker: a range keeps its point farthest from the line through its ends when that
// distance exceeds tol, and is then split there. The first and last points always stay, the order
// is unchanged, and fewer than three points come back as given.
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
        // Coinciding ends make the numerator below zero as well; the tiny length keeps the
        // quotient 0 instead of NaN.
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
        // k lies strictly between a and b, so both new ranges are shorter and the loop ends.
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

// Takes steps no longer than PAS_PROFIL in either direction, so no radius step between the ends is
// skipped. A level piece from 0 to 2.4 steps gives n = 3, samples at 0, 0.8, 1.6 and 2.4, and keys
// 0, 1, 2 and 2.
void esantioneaza(Jos& jos, double ra, double ya, double rb, double yb) {
    // At least one division, because a piece of zero length would otherwise divide 0 by 0 in k /
    // n.
    const double n =
        std::max(1.0, std::ceil(std::max(std::abs(rb - ra), std::abs(yb - ya)) / PAS_PROFIL));
    for (double k = 0; k <= n; ++k) {
        const double t = k / n;
        const double r = ra + (rb - ra) * t;
        const double h = ya + (yb - ya) * t;
        const double i = numere::rotunjeste_par(r / PAS_PROFIL);
        auto [it, nou] = jos.try_emplace(i, h);
        // Where several samples share a radius step the lowest wins, whatever order the pieces
        // come in.
        if (!nou && h < it->second) it->second = h;
    }
}

// Repeats the division count of esantioneaza, plus one for the sample at k = n; the two formulas
// must change together. The result stays a double, so a very long piece cannot overflow an
// integer.
double numar_esantioane(double ra, double ya, double rb, double yb) {
    return std::max(1.0, std::ceil(std::max(std::abs(rb - ra), std::abs(yb - ya)) / PAS_PROFIL)) +
           1;
}

// The open pieces joined end to end into one chain; none when they do not
// make exactly one, or it closes on itself.
std::optional<Polilinie> un_lant(const std::vector<Polilinie>& piese) {
    // Joining is quadratic: a chain of so many pieces is a curve, resampled.
    if (piese.empty() || piese.size() > 1000) return std::nullopt;
    const auto la = [](Punct2 a, Punct2 b) { return std::hypot(a.x - b.x, a.y - b.y) < 1e-6; };
    Polilinie lant = piese.front();
    std::vector<char> luate(piese.size(), 0);
    luate[0] = 1;
    // Passes repeat while one of them joins something, since a piece that touched neither end
    // earlier may meet the chain once it has grown.
    for (bool gasit = true; gasit;) {
        gasit = false;
        for (size_t i = 0; i < piese.size(); ++i) {
            if (luate[i]) continue;
            // Works on a copy, turned round when like ends meet, so that only end-to-start joins
            // remain below. Each join skips one copy of the shared point. Every piece needs at
            // least one point here.
            Polilinie b = piese[i];
            if (la(lant.back(), b.back()) || la(lant.front(), b.front()))
                std::reverse(b.begin(), b.end());
            if (la(lant.back(), b.front())) {
                lant.insert(lant.end(), b.begin() + 1, b.end());
            } else if (la(b.back(), lant.front())) {
                b.insert(b.end(), lant.begin() + 1, lant.end());
                lant = std::move(b);
            } else {
                continue;
            }
            luate[i] = 1;
            gasit = true;
        }
    }
    if (std::find(luate.begin(), luate.end(), 0) != luate.end()) return std::nullopt;
    if (lant.size() > 2 && la(lant.front(), lant.back())) return std::nullopt;
    return lant;
}

// A half profile drawn as one open chain going out from the axis on its
// left: its own points, measured from the axis and the lowest point. None
// when the chain turns back towards the axis, which only the lower edge of
// the drawing can then describe.
std::optional<std::vector<PunctProfil>> puncte_proprii(const std::vector<Polilinie>& piese) {
    std::optional<Polilinie> lant = un_lant(piese);
    if (!lant) return std::nullopt;
    double xmin = INFINITY;
    for (const Punct2& p : *lant)
        xmin = std::min(xmin, p.x);
    // Puts the end nearer the axis first, because the radius check below accepts only an outward
    // order.
    if (lant->back().x - xmin < lant->front().x - xmin) std::reverse(lant->begin(), lant->end());
    // The profile starts at the tip: a piece drawn along the axis before it
    // is the axis, not an edge.
    const auto pe_axa = [&](const Punct2& p) { return numere::rotunjeste(p.x - xmin, 4) == 0.0; };
    // Leaves the last of the leading points on the axis as the tip: (0, 20), (0, 0), (5, 3)
    // becomes (0, 0), (5, 3).
    while (lant->size() > 2 && pe_axa((*lant)[0]) && pe_axa((*lant)[1]))
        lant->erase(lant->begin());
    // Measured after the trim, so that a dropped axis piece cannot set the zero height.
    double ymin = INFINITY;
    for (const Punct2& p : *lant)
        ymin = std::min(ymin, p.y);
    std::vector<PunctProfil> r;
    for (const Punct2& p : *lant) {
        const PunctProfil q{numere::rotunjeste(p.x - xmin, 4), numere::rotunjeste(p.y - ymin, 4)};
        // Equal radii pass, which keeps vertical edges; only a step back inwards rejects the
        // chain.
        if (!r.empty() && q.first < r.back().first) return std::nullopt;
        if (r.empty() || q != r.back()) r.push_back(q);
    }
    if (r.size() < 2 || r.front().first != 0.0) return std::nullopt;
    return r;
}

} // namespace

// Folds both sides of the axis onto one radius and keeps the lower edge of the drawing, with
// heights counted from its lowest point. Without a given axis the leftmost x serves. The result is
// empty when no piece has two points.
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
                // From (-1, 0) to (3, 4) with the axis at 0, the fraction is -1 / -4 = 0.25 and yc
                // is 1. Unsplit, the radius would run from 1 to 3 and miss the axis.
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
    // When no sample falls on the axis, the tip is closed flat at the innermost sample's height.
    if (jos.begin()->first > 0) pts.emplace_back(0.0, jos.begin()->second);
    for (const auto& [i, h] : jos)
        pts.emplace_back(i * PAS_PROFIL, h);

    // The map holds only the lowest height per radius, so a vertical outer side is lost. Its top
    // is recovered here: a rectangle 10 wide and 5 high, measured from its left side, gets (10, 5)
    // after (10, 0).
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
    // Rounding to a step can push the outermost radius past the drawn one, 2.6 steps becoming 3;
    // this brings it back.
    for (auto& p : pts)
        p.first = std::min(p.first, r_exact);

    std::vector<PunctProfil> r = _simplifica(pts, TOL_PROFIL);
    for (auto& [x, h] : r) {
        x = numere::rotunjeste(x, 4);
        h = numere::rotunjeste(std::max(0.0, h), 4);
    }
    return r;
}

// Closed outlines, when there are any, replace all open pieces. A drawing that mirrors onto itself
// is read about its middle ("mijloc"); otherwise its left edge is the axis ("stanga"), with the
// drawn points used where one open chain allows it and the sampled lower edge elsewhere.
std::pair<std::vector<PunctProfil>, QString> profil_din_desen(const std::vector<Polilinie>& linii) {
    verifica_linii(linii);
    std::vector<Polilinie> pastrate, inchise;
    for (const Polilinie& l : linii) {
        // un_lant and the later steps rely on pieces of at least two points.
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
    // A drawing with no width, such as one vertical line, equals its own mirror image and would
    // otherwise count as symmetric.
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
        // The allowed deviation is 0.05 up to a span of 25 and grows with the width beyond that:
        // 0.2 at a span of 100.
        simetric = geos::hausdorff(a.get(), b.get()) <= std::max(0.05, span * 0.002);
    }
    if (simetric) return {profil_din_linii(folosite, cx), QStringLiteral("mijloc")};
    if (inchise.empty())
        if (std::optional<std::vector<PunctProfil>> p = puncte_proprii(folosite))
            return {std::move(*p), QStringLiteral("stanga")};
    return {profil_din_linii(folosite), QStringLiteral("stanga")};
}

} // namespace scule
