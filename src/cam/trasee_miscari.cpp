/*
 * Turns paths and depths into a Traseu's move list. rapid, linie and seg append to m and keep poz,
 * the last known tool position, in step with it; pe_drum spreads height along a path through seg.
 * Both cutters enter with intra, which sets poz before they read it, and leave the tool down, so
 * lifting it with sus is the caller's part.
 */
#include "cam/trasee.h"

#include "cam/trasee_intern.h"
#include "limbi/limbi.h"
#include "operatii/operatii.h"

#include <algorithm>
#include <cmath>

namespace trasee {

Traseu::Traseu(double safe_z_, double gap_) : safe_z(safe_z_), gap(gap_) {
    intern::finit(safe_z);
    intern::finit(gap);
}

void Traseu::rapid(std::optional<double> x, std::optional<double> y, std::optional<double> z) {
    // An unset position reads as x 0, y 0 at safe_z, yet the first move is written even when it
    // goes nowhere.
    const Poz p = poz.value_or(Poz{0.0, 0.0, safe_z});
    const Poz q{x.value_or(p.x), y.value_or(p.y), z.value_or(p.z)};
    if (!poz || std::fabs(q.x - p.x) > 1e-9 || std::fabs(q.y - p.y) > 1e-9 ||
        std::fabs(q.z - p.z) > 1e-9)
        m.push_back(Miscare::r(q.x, q.y, q.z));
    poz = q;
}

void Traseu::linie(double x, double y, double z, double f) {
    if (poz && std::fabs(x - poz->x) < 1e-9 && std::fabs(y - poz->y) < 1e-9 &&
        std::fabs(z - poz->z) < 1e-9)
        return;
    m.push_back(Miscare::l(x, y, z, f));
    poz = Poz{x, y, z};
}

void Traseu::seg(const Seg& s, double z1, double f) {
    if (!s._c) {
        linie(s.p1.x, s.p1.y, z1, f);
        return;
    }
    // No test for an unmoved tool as in linie: an arc ending where it starts must not be dropped.
    m.push_back(Miscare::a(s.p1.x, s.p1.y, z1, s._c->cx, s._c->cy, s.b < 0, f));
    poz = Poz{s.p1.x, s.p1.y, z1};
}

void Traseu::sus() {
    if (poz && poz->z < safe_z - 1e-9) rapid(std::nullopt, std::nullopt, safe_z);
}

void Traseu::intra(Punct2 p, double z_de_la, double f) {
    if (!poz || std::hypot(poz->x - p.x, poz->y - p.y) > 1e-6 || poz->z < z_de_la - 1e-9) {
        sus();
        rapid(p.x, p.y, safe_z);
    }
    // Levels below 0 count as 0 here: with gap 2 and safe_z 10, an entry to -3 is rapid down to 2
    // and fed from there.
    rapid(std::nullopt, std::nullopt, std::min(safe_z, std::max(z_de_la, 0.0) + gap));
    linie(p.x, p.y, z_de_la, f);
}

void Traseu::pe_drum(const std::vector<Seg>& segs, bool inchis, double d0, double d1, double z0,
                     double z1, double f) {
    const double tot = d1 - d0;
    for (const Bucata& b : _bucati(segs, inchis, d0, d1)) {
        // Height at the piece's end, by share of length: going from 0 to -2 over 10 mm, a piece
        // ending at 5 gets -1.
        const double z = tot > EPS ? z0 + (z1 - z0) * ((b.la + b.s.L - d0) / tot) : z1;
        seg(b.s, z, f);
    }
}

std::vector<double> niveluri(double adancime, double pas_z) {
    intern::finit(adancime);
    intern::finit(pas_z);
    const double ad = std::max(0.0, adancime);
    std::vector<double> r;
    if (ad < EPS) return r;
    // Depth 5 by steps of 2 gives 3 equal levels. The 1e-9 keeps rounding in the division from
    // adding one more, and a step below 0.1 counts as 0.1.
    const double n = std::max(1.0, std::ceil(ad / std::max(0.1, pas_z) - 1e-9));
    if (n > intern::NIVELURI_MAX)
        throw operatii::EroareArgument(limbi::tr("The depth needs too many levels."));
    const auto k_max = static_cast<std::size_t>(n);
    r.reserve(k_max);
    for (std::size_t k = 0; k < k_max; ++k)
        r.push_back((-ad * static_cast<double>(k + 1)) / n);
    return r;
}

void taie_inchis(Traseu& t, const std::vector<Seg>& segs, const std::vector<double>& nivele,
                 double rampa, double f_cob, double f_tai, double z_sus) {
    const double T = lungime(segs);
    if (T < EPS || nivele.empty()) return;
    t.intra(segs.front().p0, z_sus, f_cob);
    double d = 0.0, z_prec = z_sus;
    for (double z : nivele) {
        if (rampa > EPS) {
            // d runs on across levels: with a lap of 100 and a ramp of 5, the second level ramps
            // from 105 to 110 and cuts to 210. The full lap also flattens the ramp's slope.
            t.pe_drum(segs, true, d, d + rampa, z_prec, z, f_cob);
            d += rampa;
        } else {
            t.linie(t.poz->x, t.poz->y, z, f_cob);
        }
        t.pe_drum(segs, true, d, d + T, z, z, f_tai);
        d += T;
        z_prec = z;
    }
}

namespace {

std::vector<Seg> inversat(const std::vector<Seg>& segs) {
    std::vector<Seg> r;
    r.reserve(segs.size());
    for (auto it = segs.rbegin(); it != segs.rend(); ++it)
        r.push_back(it->invers());
    return r;
}

} // namespace

void taie_deschis(Traseu& t, const std::vector<Seg>& segs, const std::vector<double>& nivele,
                  double rampa, double f_cob, double f_tai, double z_sus) {
    const double T = lungime(segs);
    if (T < EPS || nivele.empty()) return;
    const std::vector<Seg> inapoi = inversat(segs);
    t.intra(segs.front().p0, z_sus, f_cob);
    double z_prec = z_sus;
    for (std::size_t k = 0; k < nivele.size(); ++k) {
        const double z = nivele[k];
        // Odd levels run backwards, so each starts where the last one ended, without a lift.
        const std::vector<Seg>& cale = k % 2 == 0 ? segs : inapoi;
        // The ramp goes out over half its length and returns to the start, so the full cut can
        // follow from there; a shorter path limits it.
        const double r = std::min(rampa / 2.0, T);
        if (r > EPS) {
            const double mij = (z_prec + z) / 2.0;
            t.pe_drum(cale, false, 0.0, r, z_prec, mij, f_cob);
            std::vector<Seg> inapoi_rampa;
            const std::vector<Bucata> b = _bucati(cale, false, 0.0, r);
            inapoi_rampa.reserve(b.size());
            for (auto it = b.rbegin(); it != b.rend(); ++it)
                inapoi_rampa.push_back(it->s.invers());
            t.pe_drum(inapoi_rampa, false, 0.0, r, mij, z, f_cob);
        } else {
            t.linie(t.poz->x, t.poz->y, z, f_cob);
        }
        t.pe_drum(cale, false, 0.0, T, z, z, f_tai);
        z_prec = z;
    }
}

} // namespace trasee
