// Snap data of one shape with its formula links, object snapping of the
// cursor, and the axis snapping of dragged sides.

#include "baza/numere.h"
#include "plansa/plansa.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <exception>

namespace plansa {

namespace {

using model::TEXT;
// The kind names are looked up in `prinderi`, which tells whether a kind is switched on. All but
// the grid's also go into the result as the kind that was hit.
const QString INTERSECTIE = QStringLiteral("intersectie");
const QString PERPENDICULAR = QStringLiteral("perpendicular");
const QString TANGENT = QStringLiteral("tangent");
const QString PE_OBIECT = QStringLiteral("pe_obiect");
const QString GRILA = QStringLiteral("grila");

// Snap points and circles come from this many array copies at most, segments
// from this many outlines: the data of a huge array stays bounded.
constexpr int MAX_COPII = 200;
constexpr size_t MAX_CONTURURI = 2000;
// Segments near the cursor that take part in intersections and the rest.
constexpr size_t MAX_APROAPE = 60;

} // namespace

// Writes the formulas that tie a snap point to its shape: {n} in the template becomes the shape's
// name, then the offset of copy i is added. Copies run along x first: with i = 5 and nx = 3, ix =
// 2 and iy = 1, so the pair gains " + 2*name.px" and " + 1*name.py". A point without a template
// gets no link.
std::optional<Legatura> _leaga(const std::optional<geometrie::Ancora>& sablon, const QString& nume,
                               int i, const ValoriEvaluate& v) {
    if (!sablon) return std::nullopt;
    QString ex = sablon->first, ey = sablon->second;
    ex.replace(QLatin1String("{n}"), nume);
    ey.replace(QLatin1String("{n}"), nume);
    if (i == 0) return Legatura{ex, ey};
    // Rounded as the copies are laid out; a count that is not finite is one column.
    const double n = v.value(QStringLiteral("nx"), 1.0);
    const double nr = std::isfinite(n) ? std::max(1.0, numere::rotunjeste_par(n)) : 1.0;
    // The cap comes before the cast, since converting a double too large for int64_t is undefined.
    // The result stays right: for any nx above i, ix is i and iy is 0.
    const int64_t nx = nr > 1e15 ? int64_t{1000000000000000} : static_cast<int64_t>(nr);
    const int64_t ix = i % nx, iy = i / nx;
    if (ix != 0) ex += QStringLiteral(" + %1*%2.px").arg(ix).arg(nume);
    if (iy != 0) ey += QStringLiteral(" + %1*%2.py").arg(iy).arg(nume);
    return Legatura{ex, ey};
}

// Gathers everything the cursor can snap to on one shape: points and circles repeated for each
// array copy, segments cut from the outlines, and a box around it all. It may throw;
// `_prindere_sigura` is the form that does not let a standard exception out.
DatePrindere Plansa::_prindere_forma(const model::Forma& f, const calcul::Calcul& calc) {
    const QString& n = f.nume;
    static const ValoriEvaluate fara_valori;
    static const geometrie::Varfuri fara_puncte;
    const calcul::ValoriPtr vp = calc.val.value(n);
    const ValoriEvaluate& v = vp ? *vp : fara_valori;
    const calcul::VarfuriPtr pp = calc.puncte.value(n);
    const geometrie::Varfuri& puncte = pp ? *pp : fara_puncte;

    DatePrindere r;
    const auto baza = geometrie::puncte_prindere(f.tip, v, puncte, f.inchisa, f.text);
    const auto cercuri = geometrie::cercuri_forma(f.tip, v, puncte, f.inchisa);
    const auto [nx, ny] = geometrie::numar_instante(v);
    const double px = v.value(QStringLiteral("px"), 0.0), py = v.value(QStringLiteral("py"), 0.0);
    // The product is taken in 64 bits before the limit: 100000 by 100000 copies would overflow an
    // int, but here gives 200. A zero count gives no copies, so the loop never divides by it.
    const int copii = static_cast<int>(std::min<int64_t>(MAX_COPII, int64_t{nx} * ny));
    r.pts.reserve(baza.size() * static_cast<size_t>(copii));
    for (int i = 0; i < copii; ++i) {
        // The offsets of `instante`, without listing every copy of the array.
        const double dx = (i % nx) * px, dy = (i / nx) * py;
        for (const auto& b : baza)
            r.pts.push_back({b.fel, b.x + dx, b.y + dy, n, _leaga(b.ancora, n, i, v)});
        for (const auto& c : cercuri)
            r.cercuri.push_back({c.cx + dx, c.cy + dy, c.r, n});
    }

    const std::vector<geometrie::Contur> contururi = calc.contururi(f);
    // A text's outlines widen its box further down, but give no segments to snap to.
    if (f.tip != TEXT) {
        const size_t m = std::min(contururi.size(), MAX_CONTURURI);
        for (size_t k = 0; k < m; ++k) {
            const auto& p = contururi[k].puncte;
            const size_t np = p.size();
            // A closed outline of 4 points gives 4 segments, the last one returning to point 0
            // through the modulo; an open one gives 3. The test for an empty outline keeps the
            // unsigned np - 1 from wrapping round.
            const size_t capat = contururi[k].inchisa ? np : (np > 0 ? np - 1 : 0);
            for (size_t i = 0; i < capat; ++i) {
                const Punct2 a = p[i], b = p[(i + 1) % np];
                r.seg.push_back({a, b, n});
            }
        }
    }

    // The box covers every outline, also those past MAX_CONTURURI, so it can be larger than the
    // segments kept above. Points and whole circles are added too.
    bool are = false;
    calcul::Cutie c{};
    const auto adauga = [&](double x0, double y0, double x1, double y1) {
        if (!are) {
            c = {x0, y0, x1, y1};
            are = true;
            return;
        }
        c = {std::min(c[0], x0), std::min(c[1], y0), std::max(c[2], x1), std::max(c[3], y1)};
    };
    for (const auto& k : contururi)
        for (const Punct2& q : k.puncte)
            adauga(q.x, q.y, q.x, q.y);
    for (const auto& q : r.pts)
        adauga(q.x, q.y, q.x, q.y);
    for (const auto& q : r.cercuri)
        adauga(q.cx - q.r, q.cy - q.r, q.cx + q.r, q.cy + q.r);
    if (are) r.cutie = c;
    return r;
}

// One shape that fails must not stop the refresh of the others: the error goes to stderr and the
// shape simply has nothing to snap to.
DatePrindere Plansa::_prindere_sigura(const model::Forma& f, const calcul::Calcul& calc) {
    try {
        return _prindere_forma(f, calc);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "Quilvane: plansa fara date de prindere pentru %s: %s\n",
                     f.nume.toUtf8().constData(), e.what());
        return {};
    }
}

// Finds the circle of which a segment is a small chord, so that `prinde` can refine crossings
// found on the straight pieces. The first circle that fits is taken.
std::optional<geometrie::Cerc> Plansa::_cerc_sub(const SegmentPrindere& seg, Punct2 p) {
    (void)p;
    const double lung = std::hypot(seg.b.x - seg.a.x, seg.b.y - seg.a.y);
    const IntrarePtr d = _date(seg.nume);
    if (!d) return std::nullopt;
    for (const CercPrindere& c : d->cercuri) {
        const double tol = 0.000001 * (1 + c.r);
        // Both ends must lie on the circle and the piece must be short. For a radius of 10 it must
        // be under 2 long, so a side of an inscribed square, about 14.14, stays a straight line.
        if (std::abs(std::hypot(seg.a.x - c.cx, seg.a.y - c.cy) - c.r) < tol &&
            std::abs(std::hypot(seg.b.x - c.cx, seg.b.y - c.cy) - c.r) < tol && lung < 0.2 * c.r)
            return geometrie::Cerc{c.cx, c.cy, c.r};
    }
    return std::nullopt;
}

// Moves the cursor to the best snap target and records it in `_prins`, which is emptied first, so
// an old hit never survives a call. Intersections are class 0, perpendicular and tangent points 1,
// the nearest place on an outline 2; a shape's own points take their class from `PRIORITATE`. The
// grid is tried only when nothing was proposed.
Punct2 Plansa::prinde(const QPointF& pos, const QSet<QString>& exclude,
                      const std::optional<Punct2>& ref) {
    const Punct2 cursor = la_lume(pos);
    const double x = cursor.x, y = cursor.y;
    _prins.reset();
    if (!prindere) return cursor;
    const double tol = PRINDERE_PX / z;
    // Must outlive `aproape`, whose entries point into the segments reached through it.
    const auto langa = _forme_langa(x, y, tol);

    // The best candidate so far: the lower class, then the shorter distance;
    // on a tie the one proposed first stays.
    std::optional<Prins> castig;
    int clasa_c = 0;
    double dist_c = 0;
    const auto propune = [&](int clasa, double d, const QString& fel, double px, double py,
                             const std::optional<Legatura>& leg) {
        // Class goes before distance: a class 0 point 5 away beats a class 1 point 1 away.
        if (castig && (clasa > clasa_c || (clasa == clasa_c && !(d < dist_c)))) return;
        castig = Prins{px, py, fel, leg};
        clasa_c = clasa;
        dist_c = d;
    };

    for (const auto& [cheie, d] : langa)
        for (const PunctPrindere& p : d->pts) {
            // A square window, so a point on the diagonal can be accepted from up to about 1.41
            // times the tolerance. Written as a negation, the test also drops coordinates that are
            // NaN.
            if (!(std::abs(p.x - x) < tol && std::abs(p.y - y) < tol)) continue;
            if (!prinderi.contains(p.fel) || exclude.contains(p.nume)) continue;
            const int* clasa = PRIORITATE().gaseste(p.fel);
            // These are the only candidates that carry a formula link; the ones computed below are
            // bare positions.
            propune(clasa ? *clasa : 0, std::hypot(p.x - x, p.y - y), p.fel, p.x, p.y, p.legatura);
        }

    struct Aproape {
        const SegmentPrindere* s;
        double d;
        size_t ordin; // keeps equal distances in the order they were found
        bool operator<(const Aproape& o) const { return d < o.d || (d == o.d && ordin < o.ordin); }
    };
    std::vector<Aproape> aproape;
    for (const auto& [cheie, d] : langa) {
        if (d->seg.empty() || exclude.contains(cheie)) continue;
        const Eigen::ArrayXd dist = index_spatial::dist_segmente(x, y, *_segmente_np(cheie, d));
        for (Eigen::Index i = 0; i < dist.size(); ++i)
            if (dist[i] < tol)
                aproape.push_back({&d->seg[static_cast<size_t>(i)], dist[i], aproape.size()});
    }
    // The nearest 60 of a stable sort, without sorting all of them.
    if (aproape.size() > MAX_APROAPE) {
        // This leaves the nearest ones in front but in no set order, hence the sort that follows.
        std::nth_element(aproape.begin(), aproape.begin() + MAX_APROAPE, aproape.end());
        aproape.resize(MAX_APROAPE);
    }
    std::sort(aproape.begin(), aproape.end());

    if (prinderi.contains(INTERSECTIE)) {
        // The outer optional tells whether the circle was looked up, the inner one whether there
        // is any, so each segment is searched at most once.
        std::vector<std::optional<std::optional<geometrie::Cerc>>> cercuri(aproape.size());
        const auto cerc = [&](size_t i) -> const std::optional<geometrie::Cerc>& {
            if (!cercuri[i]) cercuri[i] = _cerc_sub(*aproape[i].s, {});
            return *cercuri[i];
        };
        for (size_t i = 0; i < aproape.size(); ++i)
            for (size_t j = i + 1; j < aproape.size(); ++j) {
                const SegmentPrindere& a = *aproape[i].s;
                const SegmentPrindere& b = *aproape[j].s;
                // Pieces whose boxes lie apart cannot cross; the margin is wider
                // than the end tolerance of the crossing test.
                const double ma = 1e-8 * (a.xmax() - a.xmin() + a.ymax() - a.ymin()) + 1e-12;
                const double mb = 1e-8 * (b.xmax() - b.xmin() + b.ymax() - b.ymin()) + 1e-12;
                if (a.xmax() + ma < b.xmin() - mb || b.xmax() + mb < a.xmin() - ma ||
                    a.ymax() + ma < b.ymin() - mb || b.ymax() + mb < a.ymin() - ma)
                    continue;
                // Neighbouring pieces of one shape meet at their common end, which is no real
                // intersection. Pieces of different shapes sharing an end are still tested.
                if (a.nume == b.nume && (a.b == b.a || b.b == a.a || a.a == b.a || a.b == b.b))
                    continue;
                const auto p = geometrie::intersectie(a.a, a.b, b.a, b.b);
                if (!p) continue;
                const Punct2 q =
                    geometrie::rafineaza_intersectie(*p, {a.a, a.b}, cerc(i), {b.a, b.b}, cerc(j));
                // Measured from the refined point, which may lie elsewhere than the crossing of
                // the straight pieces.
                const double d = std::hypot(q.x - x, q.y - y);
                if (d < tol) propune(0, d, INTERSECTIE, q.x, q.y, std::nullopt);
            }
    }

    if (ref && prinderi.contains(PERPENDICULAR))
        for (const Aproape& s : aproape) {
            const auto pr = geometrie::proiectie(ref->x, ref->y, s.s->a, s.s->b);
            // The foot of the perpendicular must fall on the segment itself, not on its extension.
            if (!(0 <= pr.t && pr.t <= 1)) continue;
            const double d = std::hypot(pr.x - x, pr.y - y);
            if (d < tol) propune(1, d, PERPENDICULAR, pr.x, pr.y, std::nullopt);
        }

    if (ref && prinderi.contains(TANGENT))
        for (const auto& [cheie, d] : langa)
            for (const CercPrindere& c : d->cercuri) {
                if (exclude.contains(c.nume)) continue;
                // A cursor farther than the tolerance from the circle's line cannot be that near
                // any tangent point, so the tangents need not be computed.
                if (std::abs(std::hypot(x - c.cx, y - c.cy) - c.r) > tol) continue;
                for (const Punct2& t : geometrie::tangente(ref->x, ref->y, c.cx, c.cy, c.r)) {
                    const double dt = std::hypot(t.x - x, t.y - y);
                    if (dt < tol) propune(1, dt, TANGENT, t.x, t.y, std::nullopt);
                }
            }

    if (prinderi.contains(PE_OBIECT))
        for (const Aproape& s : aproape) {
            const Punct2 a = s.s->a, b = s.s->b;
            // Clamping keeps the point on the segment: t = 1.3 becomes 1, the end b. No tolerance
            // test is needed, as `aproape` holds only segments already within reach.
            const double t = std::clamp(geometrie::proiectie(x, y, a, b).t, 0.0, 1.0);
            const double px = a.x + t * (b.x - a.x), py = a.y + t * (b.y - a.y);
            propune(2, std::hypot(px - x, py - y), PE_OBIECT, px, py, std::nullopt);
        }

    if (castig) {
        _prins = castig;
        return {castig->x, castig->y};
    }
    // The grid has no tolerance and leaves `_prins` empty. With a step of 5, x = 12.6 gives 2.52,
    // rounded to 3, so 15.
    if (_pe_grila())
        return {numere::rotunjeste_par(x / grila) * grila,
                numere::rotunjeste_par(y / grila) * grila};
    return cursor;
}

// The positive step also guards the division by `grila` in `prinde`.
bool Plansa::_pe_grila() const {
    return prindere && grila > 0 && prinderi.contains(GRILA);
}

// Finds the snap point under the cursor among the shapes named in `ale`. Unlike `prinde` it goes
// by distance alone, without classes, and does not touch `_prins`.
std::optional<Punct2> Plansa::_punct_apucat(const QPointF& pos, const QSet<QString>& ale) {
    if (!prindere || ale.isEmpty()) return std::nullopt;
    const Punct2 c = la_lume(pos);
    const double tol = PRINDERE_PX / z;
    std::optional<Punct2> r;
    double dist = 0;
    for (const auto& [cheie, d] : _forme_langa(c.x, c.y, tol)) {
        if (!ale.contains(cheie)) continue;
        for (const PunctPrindere& p : d->pts) {
            if (!(std::abs(p.x - c.x) < tol && std::abs(p.y - c.y) < tol)) continue;
            if (!prinderi.contains(p.fel)) continue;
            const double dp = std::hypot(p.x - c.x, p.y - c.y);
            if (!r || dp < dist) {
                r = Punct2{p.x, p.y};
                dist = dp;
            }
        }
    }
    return r;
}

// Snaps one coordinate to the nearest snap point along that axis, however far the point lies on
// the other. Returns the point too, or v unchanged and no point when none qualifies.
std::pair<double, std::optional<Punct2>> Plansa::_prinde_pe_axa(double v, const QString& axa,
                                                                const QSet<QString>& exclude) {
    const double t = PRINDERE_PX / z;
    const Eigen::Index col = axa == u"x" ? 0 : 1;
    // Array rows and sorted indices both refer to positions in this list, so the three caches must
    // be dropped together, as `_dupa_recalcul` does.
    const auto& pts = _toate_punctele();
    if (!_puncte_np) {
        Eigen::Array<double, Eigen::Dynamic, 2> a(static_cast<Eigen::Index>(pts.size()), 2);
        for (size_t k = 0; k < pts.size(); ++k) {
            a(static_cast<Eigen::Index>(k), 0) = pts[k]->x;
            a(static_cast<Eigen::Index>(k), 1) = pts[k]->y;
        }
        _puncte_np = std::move(a);
    }
    const auto& a = *_puncte_np;
    // The rows in the order of each coordinate, made with the array: a drag
    // asks on every mouse move, and the window then costs a binary search
    // instead of a pass over every point of the drawing. Coordinates that are
    // not finite are never within the tolerance and stay out.
    if (!_puncte_sortate) {
        std::array<std::vector<int32_t>, 2> s;
        for (Eigen::Index c = 0; c < 2; ++c) {
            // Eigen stores columns contiguously by default, so a row number indexes this pointer
            // directly.
            const double* v_c = a.col(c).data();
            for (Eigen::Index k = 0; k < a.rows(); ++k)
                if (std::isfinite(v_c[k]))
                    s[static_cast<size_t>(c)].push_back(static_cast<int32_t>(k));
            std::sort(s[static_cast<size_t>(c)].begin(), s[static_cast<size_t>(c)].end(),
                      [v_c](int32_t p, int32_t q) {
                          return v_c[p] < v_c[q] || (v_c[p] == v_c[q] && p < q);
                      });
        }
        _puncte_sortate = std::move(s);
    }
    const double* c = a.col(col).data();
    const std::vector<int32_t>& ordine = (*_puncte_sortate)[static_cast<size_t>(col)];
    // A window a little wider than the tolerance; the test below decides.
    const double rezerva = (std::abs(v) + t) * 1e-12;
    auto it = std::lower_bound(ordine.begin(), ordine.end(), v - t - rezerva,
                               [c](int32_t k, double prag) { return c[k] < prag; });
    std::vector<std::pair<double, Eigen::Index>> cand;
    for (; it != ordine.end() && c[*it] <= v + t + rezerva; ++it) {
        const double d = std::abs(c[*it] - v);
        if (d < t) cand.emplace_back(d, *it);
    }
    // By distance, then list order; usually the first one qualifies, so the
    // candidates come off a heap instead of being sorted.
    const auto dupa = [](const auto& p, const auto& q) { return q < p; };
    std::make_heap(cand.begin(), cand.end(), dupa);
    while (!cand.empty()) {
        std::pop_heap(cand.begin(), cand.end(), dupa);
        const Eigen::Index k = cand.back().second;
        cand.pop_back();
        const PunctPrindere* p = pts[static_cast<size_t>(k)];
        // Exclusions and enabled kinds are tested here, not in the caches, because they can differ
        // from call to call. A rejected candidate gives way to the next nearest.
        if (!exclude.contains(p->nume) && prinderi.contains(p->fel))
            return {a(k, col), Punct2{p->x, p->y}};
    }
    return {v, std::nullopt};
}

} // namespace plansa
