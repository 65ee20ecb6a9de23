// Cutter shapes: the cutting height and the surface above the tip.

#include "cam/scule.h"
#include "cam/simulare.h"
#include "limbi/limbi.h"
#include "operatii/operatii.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace simulare {

namespace {

enum class Fel { plata, v, sferica, burghiu, forma };

Fel fel_(const QString& tip) {
    if (tip == QLatin1String("v")) return Fel::v;
    if (tip == QLatin1String("sferica")) return Fel::sferica;
    if (tip == QLatin1String("burghiu")) return Fel::burghiu;
    if (tip == QLatin1String("forma")) return Fel::forma;
    return Fel::plata;
}

// The tangent of a V-bit's half angle, floored so that an angle of 0 stays finite.
double tangenta_v(double unghi) {
    return std::max(std::tan(unghi / 2.0 * (std::numbers::pi / 180.0)), 1e-6);
}

// tan 31°: a drill point of 118°.
const double TAN_BURGHIU = std::tan(31.0 * (std::numbers::pi / 180.0));

[[noreturn]] void fara_profil() {
    throw operatii::EroareArgument(limbi::tr("The form tool has no profile points."));
}

// Whether the radii never decrease along the profile.
bool crescator(const std::vector<std::pair<double, double>>& p) {
    for (size_t k = 1; k < p.size(); ++k)
        if (p[k].first < p[k - 1].first) return false;
    return true;
}

// The profile's h at distance e. Radii that never decrease: linear between
// the points around e, the first h below the first radius, the last h
// beyond the last, and on a vertical flank the h of its last point.
template <class R> R profil_crescator(const std::vector<std::pair<double, double>>& p, R e) {
    const auto dupa = std::upper_bound(
        p.begin(), p.end(), e, [](R v, const auto& q) { return v < static_cast<R>(q.first); });
    if (dupa == p.begin()) return static_cast<R>(p.front().second);
    if (dupa == p.end()) return static_cast<R>(p.back().second);
    const auto& a = *(dupa - 1);
    const auto& b = *dupa;
    const R ra = static_cast<R>(a.first), ha = static_cast<R>(a.second);
    const R rb = static_cast<R>(b.first), hb = static_cast<R>(b.second);
    if (!(rb > ra)) return hb;
    return ha + (e - ra) / (rb - ra) * (hb - ha);
}

// An undercut profile (a radius decreases somewhere): the first segment from
// the tip whose radii span e, interpolated there (a vertical one gives the
// h of its upper point); outside every segment, as a rising profile would.
template <class R> R profil_subtaiat(const std::vector<std::pair<double, double>>& p, R e) {
    for (size_t k = 0; k + 1 < p.size(); ++k) {
        const R ra = static_cast<R>(p[k].first), ha = static_cast<R>(p[k].second);
        const R rb = static_cast<R>(p[k + 1].first), hb = static_cast<R>(p[k + 1].second);
        if (e < std::min(ra, rb) || e > std::max(ra, rb)) continue;
        if (ra == rb) return hb;
        return ha + (e - ra) / (rb - ra) * (hb - ha);
    }
    return static_cast<R>(e < static_cast<R>(p.front().first) ? p.front().second : p.back().second);
}

template <class R> void ridicari(const Forma& f, std::span<const R> e, std::span<R> h) {
    const size_t n = std::min(e.size(), h.size());
    switch (fel_(f.tip)) {
    case Fel::plata:
        std::fill_n(h.begin(), n, R(0));
        return;
    case Fel::v: {
        const R t = static_cast<R>(tangenta_v(f.unghi));
        for (size_t k = 0; k < n; ++k)
            h[k] = e[k] / t;
        return;
    }
    case Fel::sferica: {
        const R r = static_cast<R>(f.raza);
        for (size_t k = 0; k < n; ++k)
            h[k] = r - std::sqrt(std::max(r * r - e[k] * e[k], R(0)));
        return;
    }
    case Fel::burghiu: {
        const R t = static_cast<R>(TAN_BURGHIU);
        for (size_t k = 0; k < n; ++k)
            h[k] = e[k] * t;
        return;
    }
    case Fel::forma:
        if (f.profil.empty()) fara_profil();
        if (crescator(f.profil)) {
            for (size_t k = 0; k < n; ++k)
                h[k] = profil_crescator(f.profil, e[k]);
        } else {
            for (size_t k = 0; k < n; ++k)
                h[k] = profil_subtaiat(f.profil, e[k]);
        }
        return;
    }
}

} // namespace

Forma Forma::din_scula(const scule::Scula& s) {
    Forma f;
    f.nume = s.descriere().simplified();
    f.raza = s.raza();
    f.unghi = s.unghi;
    if (s.tip == QLatin1String("forma") && s.profil.size() < 2) return f;
    f.tip = s.tip;
    if (s.tip == QLatin1String("forma")) f.profil.assign(s.profil.begin(), s.profil.end());
    return f;
}

double Forma::inaltime_taiere() const {
    switch (fel_(tip)) {
    case Fel::v:
        return raza / tangenta_v(unghi);
    case Fel::sferica:
        return raza;
    case Fel::forma: {
        if (profil.empty()) fara_profil();
        double h = profil.front().second;
        for (const auto& p : profil)
            h = std::max(h, p.second);
        return h;
    }
    default:
        return 0.0;
    }
}

double Forma::ridicare(double e) const {
    double h = 0.0;
    ridicari<double>(*this, std::span<const double>(&e, 1), std::span<double>(&h, 1));
    return h;
}

void Forma::ridicare(std::span<const double> e, std::span<double> h) const {
    ridicari<double>(*this, e, h);
}

void Forma::ridicare(std::span<const float> e, std::span<float> h) const {
    ridicari<float>(*this, e, h);
}

} // namespace simulare
