/*
 * Reads finished move lists without changing them: timp adds up their duration, and the preview
 * sorts their moves into plan polylines for rapids, cuts and entries, plus plunge points. Both
 * walk a list with the position before each move, because a move stores only its end. The two
 * public preview functions share one template and differ in whether they take the lists by value
 * or by pointer.
 */
#include "cam/trasee.h"

#include "baza/numere.h"
#include "cam/trasee_intern.h"
#include "limbi/limbi.h"
#include "operatii/operatii.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace trasee {

namespace {

constexpr double DOI_PI = 2.0 * std::numbers::pi;

} // namespace

double timp(const Miscari& miscari, const std::optional<Poz>& de_la) {
    double s = 0.0;
    std::optional<Poz> p = de_la;
    for (const Miscare& m : miscari) {
        const Poz q{m.x, m.y, m.z};
        // Without a known start the first move only sets the position and adds no time.
        if (p) {
            double L;
            if (m.fel == 'a') {
                const double r = std::hypot(q.x - m.cx, q.y - m.cy);
                const double a0 = std::atan2(p->y - m.cy, p->x - m.cx);
                const double a1 = std::atan2(q.y - m.cy, q.x - m.cx);
                // The sweep is measured in the arc's own direction, hence the swapped difference
                // for clockwise moves.
                double d = numere::mod(m.orar ? a0 - a1 : a1 - a0, DOI_PI);
                // Equal start and end angles mean a full circle here, not an arc of no length.
                if (d < 1e-9) d = DOI_PI;
                // Length along a helix: the arc in plan and the change in height are the two sides
                // of a right triangle.
                L = std::hypot(r * d, q.z - p->z);
            } else {
                L = std::hypot(q.x - p->x, q.y - p->y, q.z - p->z);
            }
            // Feeds below 1 count as 1, so a feed of 0 can't divide by zero. A length of 100 at
            // feed 600 adds 10 seconds.
            const double f = m.fel == 'r' ? RAPID_MM_MIN : std::max(1.0, m.f);
            s += L / f * 60.0;
        }
        p = q;
    }
    return s;
}

namespace {

// This pair lets the template read a list held by value or through a pointer with the same call.
const Miscari& lista(const Miscari& m) {
    return m;
}
const Miscari& lista(const Miscari* m) {
    return *m;
}

template <class Liste>
Previzualizare previzualizare_din(const Liste& liste_miscari, double pas_grade,
                                  const std::optional<std::vector<double>>& diametre) {
    // Below this an arc would be drawn with millions of chords.
    if (!std::isfinite(pas_grade) || !(pas_grade >= 0.001))
        throw operatii::EroareArgument(
            limbi::tr("The arc step of the preview must be at least 0.001 degrees."));
    // The step has to pass the test above before any arc is split, since it divides the sweep.
    Previzualizare rez;
    enum Fel { nimic, rapide, taieri, intrari };
    auto cheie = [&](Fel f) -> std::vector<Linie>& {
        return f == rapide ? rez.rapide : f == taieri ? rez.taieri : rez.intrari;
    };
    for (std::size_t k = 0; k < liste_miscari.size(); ++k) {
        // The band's polylines by key and position, copied once the list is done.
        std::vector<std::pair<Fel, std::size_t>> banda;
        std::optional<Poz> p;
        bool are_cur = false;
        Fel fel = nimic;
        for (const Miscare& m : lista(liste_miscari[k])) {
            const Poz q{m.x, m.y, m.z};
            // The first move of each list only gives the starting point, so nothing is drawn
            // towards it and lists are not joined to each other.
            if (!p) {
                p = q;
                continue;
            }
            const bool plan = std::hypot(q.x - p->x, q.y - p->y) > 1e-9;
            // A feed move that sinks by more than 1e-6 is an entry when it travels in plan and a
            // plunge when it does not; level and rising feed moves are cuts.
            Fel f;
            if (m.fel == 'r')
                f = rapide;
            else if (q.z < p->z - 1e-6)
                f = plan ? intrari : nimic;
            else
                f = taieri;
            if (f != nimic && !plan) {
                p = q;
                continue;
            }
            if (f == nimic) {
                // A plunge leaves a point and ends the current polyline, so the next drawn move
                // opens a new one even if its kind is the same as before.
                rez.coborari.push_back({q.x, q.y});
                p = q;
                are_cur = false;
                fel = nimic;
                continue;
            }
            if (f != fel || !are_cur) {
                // A new polyline starts at the position before the move, which joins it to the end
                // of the last one. The band notes an index, as a later push_back may move the
                // polylines in memory.
                cheie(f).push_back({{p->x, p->y}});
                if (f != rapide) banda.emplace_back(f, cheie(f).size() - 1);
                fel = f;
                are_cur = true;
            }
            Linie& cur = cheie(f).back();
            if (m.fel == 'a') {
                const double r = std::hypot(q.x - m.cx, q.y - m.cy);
                const double a0 = std::atan2(p->y - m.cy, p->x - m.cx);
                const double a1 = std::atan2(q.y - m.cy, q.x - m.cx);
                double d = numere::mod(m.orar ? a0 - a1 : a1 - a0, DOI_PI);
                if (d == 0) d = DOI_PI;
                // Chords never span more than the step: 45 degrees at a step of 10 gives 5 chords
                // of 9 degrees. Even the smallest arc gets 2.
                const long n =
                    std::max(2L, static_cast<long>(d * 180.0 / std::numbers::pi / pas_grade) + 1);
                const double sgn = m.orar ? -1.0 : 1.0;
                // Stops one short of n; the end is added below from the move itself, free of
                // rounding in the sine and cosine.
                for (long i = 1; i < n; ++i) {
                    const double a = a0 + sgn * d * static_cast<double>(i) / static_cast<double>(n);
                    cur.push_back({m.cx + r * std::cos(a), m.cy + r * std::sin(a)});
                }
            }
            if (std::hypot(cur.back().x - q.x, cur.back().y - q.y) > 1e-9)
                cur.push_back({q.x, q.y});
            p = q;
        }
        if (diametre && !diametre->empty() && !banda.empty()) {
            // Only lists that cut need a width, so one holding nothing but rapids may lie past the
            // end of diametre.
            if (k >= diametre->size())
                throw operatii::EroareArgument(
                    limbi::tr("The preview needs a tool width for every move list that cuts."));
            std::vector<Linie> linii;
            linii.reserve(banda.size());
            for (const auto& [f, i] : banda)
                linii.push_back(cheie(f)[i]);
            rez.benzi.emplace_back((*diametre)[k], std::move(linii));
        }
    }
    return rez;
}

} // namespace

Previzualizare previzualizare(const std::vector<Miscari>& liste_miscari, double pas_grade,
                              const std::optional<std::vector<double>>& diametre) {
    return previzualizare_din(liste_miscari, pas_grade, diametre);
}

// The pointers are followed without a test, so none may be null, and the lists must stay alive
// during the call.
Previzualizare previzualizare_in_loc(const std::vector<const Miscari*>& liste_miscari,
                                     double pas_grade,
                                     const std::optional<std::vector<double>>& diametre) {
    return previzualizare_din(liste_miscari, pas_grade, diametre);
}

} // namespace trasee
