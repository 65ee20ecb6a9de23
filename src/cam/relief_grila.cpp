// The height grid of a relief's sources.

#include "cam/relief.h"

#include "geometrie/geos.h"

#include <cmath>
#include <limits>

namespace relief {

namespace {

bool finita(const geos::Anvelopa& b) {
    return std::isfinite(b.xmin) && std::isfinite(b.ymin) && std::isfinite(b.xmax) &&
           std::isfinite(b.ymax);
}

// Without growth the same Arie comes back, which calculeaza relies on when it compares a source's
// region with its grown one.
Arie creste(const Arie& a, double margine) {
    if (margine <= 0) return a;
    return trasee::arie(geos::tampon(a.get(), margine, 16, geos::Imbinare::ascutita, 5.0));
}

const Arie& arie_sursei(const Sursa& s) {
    return std::visit([](const auto& x) -> const Arie& { return x.arie; }, s);
}

} // namespace

// Works in two passes. The first picks the usable sources, grows their regions by `margine` and
// unites them, which fixes origin, step and cell counts; the second fills the cells source by
// source. Gives nothing for a height that is not positive and finite, for no usable source or for
// a grid too large to index.
std::optional<Grila> calculeaza(const std::vector<Sursa>& surse, double inaltime, bool inversat,
                                const QString& profil, double panta, std::optional<double> pas,
                                double margine) {
    if (!(inaltime > 0) || !std::isfinite(inaltime) || !std::isfinite(margine)) return {};
    // A source that is not finite would turn into cell indices out of range:
    // it takes no part.
    struct Folosita {
        const Sursa* sursa;
        Arie ext;
    };
    std::vector<Folosita> folosite;
    for (const Sursa& s : surse) {
        const Arie& a = arie_sursei(s);
        if (trasee::goala(a) || !finita(geos::anvelopa(a.get()))) continue;
        if (const auto* p = std::get_if<Poza>(&s)) {
            bool bun = p->valori.valori && !p->valori.valori->gol();
            for (double c : p->inv)
                bun = bun && std::isfinite(c);
            if (!bun) continue;
        }
        Arie ext = creste(a, margine);
        if (trasee::goala(ext)) continue;
        folosite.push_back({&s, std::move(ext)});
    }
    if (folosite.empty()) return {};
    // The plain union, not the even-odd one: a shape lying on a picture keeps
    // its area in the domain, so the finishing rows still run over it.
    std::vector<const GEOSGeometry*> g;
    for (const auto& f : folosite)
        g.push_back(f.ext.get());
    Arie domeniu = trasee::arie(geos::uniune(g));
    if (trasee::goala(domeniu)) return {};
    const geos::Anvelopa b = geos::anvelopa(domeniu.get());
    if (!finita(b)) return {};

    // Without a given step the bounding box is split into about MAX_CELULE cells, no finer than
    // PAS_MIN: 600 × 400 mm gives sqrt(0.16) = 0.4 mm, while 100 × 100 mm would give 0.08 and gets
    // 0.1. A given step is not held to MAX_CELULE.
    const double p =
        pas ? *pas
            : std::max(PAS_MIN, std::sqrt(std::max((b.xmax - b.xmin) * (b.ymax - b.ymin), 1e-6) /
                                          static_cast<double>(MAX_CELULE)));
    const double nxd = std::max(2.0, std::ceil((b.xmax - b.xmin) / p));
    const double nyd = std::max(2.0, std::ceil((b.ymax - b.ymin) / p));
    // The counts stay doubles until this check, since casting a double out of int's range is
    // undefined. Testing p also catches a NaN step, which the max calls above turn into 2 cells.
    if (!(p > 0) || !std::isfinite(nxd * nyd) ||
        nxd * nyd > static_cast<double>(std::numeric_limits<int32_t>::max()))
        return {};
    const int nx = static_cast<int>(nxd), ny = static_cast<int>(nyd);
    Grila gr{b.xmin, b.ymin, p, Tablou(ny, nx, std::numeric_limits<float>::quiet_NaN()),
             std::move(domeniu)};
    const auto H = static_cast<float>(inaltime);
    const double x0 = gr.x0, y0 = gr.y0;

    std::vector<uint8_t> in, in_forma;
    std::vector<double> px, py, fx;
    std::vector<size_t> celula, in_propriu;
    for (const auto& [sursa, ext] : folosite) {
        const geos::Anvelopa e = geos::anvelopa(ext.get());
        // The ranges may take in a cell too many at the upper end; Interior decides membership,
        // and the clamps keep the indices within the grid.
        const int i0 = static_cast<int>(std::max(0.0, std::floor((e.xmin - x0) / p)));
        const int i1 = static_cast<int>(std::min(nxd, std::ceil((e.xmax - x0) / p) + 1));
        const int j0 = static_cast<int>(std::max(0.0, std::floor((e.ymin - y0) / p)));
        const int j1 = static_cast<int>(std::min(nyd, std::ceil((e.ymax - y0) / p) + 1));
        if (i0 >= i1 || j0 >= j1) continue;
        const Interior interior(ext);
        const auto* poza = std::get_if<Poza>(sursa);
        const Arie& propriu = arie_sursei(*sursa);
        std::optional<Interior> interior_propriu;
        if (!poza && propriu != ext) interior_propriu.emplace(propriu);
        px.clear();
        py.clear();
        celula.clear();
        in_propriu.clear();
        for (int j = j0; j < j1; ++j) {
            const double y = y0 + (j + 0.5) * p;
            interior.rand(y, x0, p, i0, i1, in);
            if (interior_propriu) interior_propriu->rand(y, x0, p, i0, i1, in_forma);
            for (int i = i0; i < i1; ++i) {
                if (!in[static_cast<size_t>(i - i0)]) continue;
                // Holds positions in `px` and `py`, not cell numbers, so the profile values can be
                // put back into `fx`.
                if (!poza && (!interior_propriu || in_forma[static_cast<size_t>(i - i0)]))
                    in_propriu.push_back(px.size());
                px.push_back(x0 + (i + 0.5) * p);
                py.push_back(y);
                celula.push_back(static_cast<size_t>(j) * nx + i);
            }
        }
        if (px.empty()) continue;
        // Factor 0 stays for the cells a shape gained by `margine`: they end at -H, or at 0 when
        // inverted.
        fx.assign(px.size(), 0.0);
        if (poza) {
            const auto& [m11, m12, m21, m22, dx, dy] = poza->inv;
            for (size_t k = 0; k < px.size(); ++k)
                fx[k] = _esantion(*poza->valori.valori, m11 * px[k] + m21 * py[k] + dx,
                                  m12 * px[k] + m22 * py[k] + dy);
        } else if (!in_propriu.empty()) {
            std::vector<double> qx, qy;
            qx.reserve(in_propriu.size());
            qy.reserve(in_propriu.size());
            for (size_t k : in_propriu) {
                qx.push_back(px[k]);
                qy.push_back(py[k]);
            }
            // Taken over this source's own cells, so without a `panta` a shape is scaled by its
            // own greatest distance, not by that of a larger shape.
            const std::vector<double> f =
                _profil(_distanta_rara(propriu, qx, qy, p), profil, panta);
            for (size_t k = 0; k < in_propriu.size(); ++k)
                fx[in_propriu[k]] = f[k];
        }
        float* z = gr.z.date();
        for (size_t k = 0; k < px.size(); ++k) {
            const double f = fx[k];
            // With H = 10 and f = 0.25 the cell gets -7.5, or -2.5 when inverted.
            const auto h = static_cast<float>(inversat ? -static_cast<double>(H) * f
                                                       : -static_cast<double>(H) * (1.0 - f));
            float& c = z[celula[k]];
            // Where sources overlap the higher one wins, or the deeper one when inverted, so the
            // order of `surse` does not matter.
            if (std::isnan(c) || (inversat ? h < c : h > c)) c = h;
        }
    }
    // A region so thin that it holds no cell centre leaves the grid all NaN, which counts as
    // nothing to cut.
    for (float v : gr.z.celule())
        if (!std::isnan(v)) return gr;
    return {};
}

} // namespace relief
