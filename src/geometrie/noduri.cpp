/*
 * Turns point lists, where a curve's control points sit between anchors, into one Varf record per
 * anchor and back, and edits those records in place. Text is parsed by zecimal and numeric,
 * din_numere builds the records from the segments found, and in_puncte writes them out with a map
 * from old positions to new ones. A record's bulge, c1 and c2 describe the segment that leaves it,
 * so edits look up neighbours with _urm and _ant. maner_opus works on the point list directly.
 */
#include "geometrie/noduri.h"

#include "geometrie/geometrie.h"
#include "limbi/limbi.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <numbers>
#include <string>
#include <type_traits>

namespace noduri {

namespace {

const QString GOL;

Punct2 ancora(const Varf& v) {
    return {v.x, v.y};
}

double lungime(double dx, double dy) {
    return std::sqrt(dx * dx + dy * dy);
}

double numar(const PunctText& p, qsizetype i) {
    // A missing x or y is an error that ends the whole conversion.
    if (i >= p.size()) {
        if (i == 2) return 0.0; // a point stored without its bulge is straight
        throw EroareConversie(limbi::tr("A point has no coordinates."));
    }
    // A number held as such is what its text reads as.
    if (std::optional<double> v = p.numar(i)) return *v;
    std::optional<double> n = zecimal(p[i]);
    if (!n)
        throw EroareConversie(limbi::tr("Not a plain number in a point: {text}", {{"text", p[i]}}));
    return *n;
}

QStringList extra_din(const PunctText& p) {
    return p.size() > 3 ? QStringList(p.mid(3)) : QStringList();
}

} // namespace

std::optional<double> zecimal(const QString& text) {
    const QString t = text.trimmed();
    const qsizetype n = t.size();
    if (n == 0) return std::nullopt;
    // Any length: `fmt` writes large numbers out in full.
    std::string buf(static_cast<size_t>(n), '\0');
    for (qsizetype k = 0; k < n; ++k) {
        const char16_t c = t[k].unicode();
        // from_chars would also accept words such as inf and nan; this filter refuses them. It
        // also leaves ASCII alone, so the narrowing to char below loses nothing.
        const bool permis = (c >= u'0' && c <= u'9') || c == u'.' || c == u'e' || c == u'E' ||
                            c == u'+' || c == u'-';
        if (!permis) return std::nullopt;
        buf[static_cast<size_t>(k)] = static_cast<char>(c);
    }
    const char* inceput = buf.data();
    const char* sfarsit = inceput + n;
    // from_chars takes no leading plus, so one is skipped. In "+-5" the plus stays, which makes
    // the parse fail instead of reading -5.
    if (*inceput == '+' && n > 1 && inceput[1] != '-') ++inceput;
    double v = 0;
    auto [ptr, ec] = std::from_chars(inceput, sfarsit, v);
    // Text read in part is refused: "1.2.3" stops at the second point and "5e" at the letter.
    if (ptr != sfarsit) return std::nullopt;
    if (ec == std::errc::result_out_of_range) {
        // Too small reads as zero, keeping the sign; too large would be
        // written back as "0", so it is no number here.
        const char* e = std::find_if(inceput, sfarsit, [](char c) { return c == 'e' || c == 'E'; });
        const bool mare = e != sfarsit && e[1] != '-';
        if (mare) return std::nullopt;
        return *inceput == '-' ? -0.0 : 0.0;
    }
    if (ec != std::errc() || !std::isfinite(v)) return std::nullopt;
    return v;
}

Punct3 numeric(const PunctText& p) {
    return {numar(p, 0), numar(p, 1), numar(p, 2)};
}

std::vector<Punct3> numerice(const PuncteText& puncte) {
    std::vector<Punct3> r;
    r.reserve(static_cast<size_t>(puncte.size()));
    for (const PunctText& p : puncte)
        r.push_back(numeric(p));
    return r;
}

const DictOrdonat<QString, QString>& FELURI_NOD() {
    // The static table is filled on the first call, so tr runs once per label.
    static const DictOrdonat<QString, QString> t{{ASCUTIT, limbi::tr("Sharp")},
                                                 {NETED, limbi::tr("Smooth")},
                                                 {SIMETRIC, limbi::tr("Symmetric")}};
    return t;
}

const DictOrdonat<QString, QString>& FELURI_SEGMENT() {
    static const DictOrdonat<QString, QString> t{{DREPT, limbi::tr("Straight")},
                                                 {ARC, limbi::tr("Arc")},
                                                 {BEZIER, limbi::tr("Bezier curve")}};
    return t;
}

// Any other text in the kind's slot is read as ASCUTIT by both Varf::fel and fel_nod.
bool e_fel_nod(const QString& fel) {
    return fel.isEmpty() || fel == NETED || fel == SIMETRIC;
}

QString Varf::fel() const {
    // extra starts at the point's fourth item, so extra[2] here is the same slot as p[5] in
    // fel_nod.
    return extra.size() > 2 && e_fel_nod(extra[2]) ? extra[2] : ASCUTIT;
}

QString Varf::seg() const {
    // Control points win over the bulge, which is not looked at once c1 is set.
    if (c1) return BEZIER;
    return std::abs(bulge) > 1e-12 ? ARC : DREPT;
}

QString fel_nod(const PunctText& p) {
    return p.size() > 5 && e_fel_nod(p[5]) ? p[5] : ASCUTIT;
}

// The kind is the sixth item, so shorter points are padded up to it: {x, y, bulge} gains two
// fillers and then the kind. Items after the sixth are dropped.
PunctText cu_fel_nod(const PunctText& p, const QString& fel) {
    PunctText r = p.mid(0, 5);
    if (!fel.isEmpty()) {
        while (r.size() < 5)
            r.append(GOL);
        r.append(fel);
        return r;
    }
    // When the kind is cleared, the fourth and fifth items stay if the fifth has text; otherwise
    // the point shrinks to x, y and bulge.
    if (r.size() == 5 && !r[4].isEmpty()) return r;
    return r.mid(0, 3);
}

namespace {

// `puncte`, when given, holds the texts the numbers were read from: its
// items from the fourth on become the records' extra entries.
Varfuri din_numere(const std::vector<Punct3>& num, std::optional<bool> inchisa,
                   const PuncteText* puncte) {
    auto extra = [puncte](int k) { return puncte ? extra_din((*puncte)[k]) : QStringList(); };
    const auto segs = geometrie::segmente(num, inchisa);
    Varfuri r;
    r.reserve(segs.size() + 1);
    for (const auto& s : segs) {
        const Punct3& pi = num[static_cast<size_t>(s.i)];
        // index keeps the anchor's place in the source list, which in_puncte later uses as the key
        // of its map.
        Varf v{pi.x, pi.y, extra(s.i), 0.0, {}, {}, s.i};
        // For a curve the bulge stays 0, whatever the anchor's own third number says.
        if (!s.ctrl.empty()) {
            const Punct3& pj = num[static_cast<size_t>(s.j)];
            auto [c1, c2] = geometrie::_controale(num, s.ctrl, pi, pj);
            v.c1 = c1;
            v.c2 = c2;
        } else {
            v.bulge = pi.b;
        }
        r.push_back(std::move(v));
    }
    // An open list's last anchor starts no segment, yet it is a node.
    const bool deschisa = !inchisa.value_or(false);
    // An unset inchisa is treated as open here. An empty r also enters, so a closed list that
    // yields no segments still gives its last anchor as a node.
    if (deschisa || r.empty()) {
        for (int k = static_cast<int>(num.size()) - 1; k >= 0; --k) {
            if (geometrie::e_control(num[static_cast<size_t>(k)].b)) continue;
            // The last anchor may already have started a segment, for instance one that closes the
            // ring; comparing the index keeps it from being added twice.
            if (r.empty() || r.back().index != k) {
                const Punct3& pk = num[static_cast<size_t>(k)];
                r.push_back(Varf{pk.x, pk.y, extra(k), 0.0, {}, {}, k});
            }
            break;
        }
    }
    return r;
}

} // namespace

Varfuri din_puncte(const PuncteText& puncte, std::optional<bool> inchisa) {
    return din_numere(numerice(puncte), inchisa, &puncte);
}

Varfuri din_numere(const std::vector<Punct3>& puncte, std::optional<bool> inchisa) {
    return din_numere(puncte, inchisa, nullptr);
}

std::vector<Punct3> in_numere(const Varfuri& varfuri) {
    std::vector<Punct3> r;
    r.reserve(varfuri.size() * 3);
    for (const Varf& v : varfuri) {
        // An anchor that starts a curve is followed by its two control points, marked with BEZ in
        // the third place, so two records with the first one curved give four points. extra and
        // index are not carried over.
        r.push_back({v.x, v.y, v.c1 ? 0.0 : v.bulge});
        if (v.c1) {
            const Punct2 c2 = v.c2.value_or(*v.c1);
            r.push_back({v.c1->x, v.c1->y, geometrie::BEZ});
            r.push_back({c2.x, c2.y, geometrie::BEZ});
        }
    }
    return r;
}

std::pair<PuncteText, HartaPozitii> in_puncte(const Varfuri& varfuri, const Formatare& fmt) {
    const QString marcaj = fmt(geometrie::BEZ);
    const QString zero = fmt(0.0);
    PuncteText out;
    out.reserve(static_cast<qsizetype>(varfuri.size()) * 3);
    HartaPozitii harta;
    harta.reserve(static_cast<qsizetype>(varfuri.size()));
    for (const Varf& v : varfuri) {
        // The size before appending is the place this anchor gets. If a curve at old index 0 is
        // made straight, the anchor once at 3 maps to 1. Records with a negative index get no
        // entry.
        if (v.index >= 0) harta.insert(v.index, static_cast<int>(out.size()));
        PunctText p{fmt(v.x), fmt(v.y), v.c1 ? zero : fmt(v.bulge)};
        p.append(v.extra);
        out.append(std::move(p));
        if (v.c1) {
            // A record with only c1 set breaks the invariant; its curve ends on c1.
            const Punct2 c2 = v.c2.value_or(*v.c1);
            out.append(PunctText{fmt(v.c1->x), fmt(v.c1->y), marcaj});
            out.append(PunctText{fmt(c2.x), fmt(c2.y), marcaj});
        }
    }
    return {std::move(out), std::move(harta)};
}

namespace {

template <typename L> auto* urm(L& varfuri, int k, bool inchisa) {
    const int n = static_cast<int>(varfuri.size());
    if (k + 1 < n) return &varfuri[static_cast<size_t>(k + 1)];
    // A closed list of one vertex returns that vertex as its own successor, while ant returns null
    // for it.
    return inchisa && n > 0 ? &varfuri.front() : nullptr;
}

template <typename L> auto* ant(L& varfuri, int k, bool inchisa) {
    if (k > 0) return &varfuri[static_cast<size_t>(k - 1)];
    return inchisa && varfuri.size() > 1 ? &varfuri.back() : nullptr;
}

} // namespace

Varf* _urm(Varfuri& varfuri, int k, bool inchisa) {
    return urm(varfuri, k, inchisa);
}
const Varf* _urm(const Varfuri& varfuri, int k, bool inchisa) {
    return urm(varfuri, k, inchisa);
}
Varf* _ant(Varfuri& varfuri, int k, bool inchisa) {
    return ant(varfuri, k, inchisa);
}
const Varf* _ant(const Varfuri& varfuri, int k, bool inchisa) {
    return ant(varfuri, k, inchisa);
}

// Replaces the segment from a to b with a cubic curve; one that is already a curve is left alone.
void _in_bezier(Varf& a, const Varf& b) {
    if (a.c1) return;
    const double bx = b.x, by = b.y;
    const double c = lungime(bx - a.x, by - a.y);
    // A chord of no length has no direction to divide out, so the handles are put on the two
    // anchors.
    if (c < 1e-12) {
        a.c1 = Punct2{a.x, a.y};
        a.c2 = Punct2{bx, by};
        return;
    }
    const double ux = (bx - a.x) / c, uy = (by - a.y) / c;
    if (std::abs(a.bulge) > 1e-12) {
        // The bulge is the tangent of a quarter of the arc's angle. With chord (0,0) to (2,0) and
        // bulge 1, teta is π, r is 1 and L is 4/3, giving handles at (0, -4/3) and (2, -4/3); the
        // curve's middle is then (1, -1), as on the arc.
        const double teta = 4 * std::atan(a.bulge);
        const double r = c / (2 * std::sin(teta / 2));
        const double L =
            std::abs(teta) <= std::numbers::pi + 1e-9 ? std::abs(4.0 / 3.0 * a.bulge * r) : c / 3;
        auto rot = [&](double t) {
            return Punct2{ux * std::cos(t) - uy * std::sin(t), ux * std::sin(t) + uy * std::cos(t)};
        };
        // The tangents at the ends are the chord's direction turned by half the arc's angle, one
        // each way.
        const Punct2 t1 = rot(-teta / 2), t2 = rot(teta / 2);
        a.c1 = Punct2{a.x + L * t1.x, a.y + L * t1.y};
        a.c2 = Punct2{bx - L * t2.x, by - L * t2.y};
    } else {
        // Handles at one and two thirds of the chord keep the curve on the straight line.
        a.c1 = Punct2{a.x + (bx - a.x) / 3, a.y + (by - a.y) / 3};
        a.c2 = Punct2{a.x + 2 * (bx - a.x) / 3, a.y + 2 * (by - a.y) / 3};
    }
    a.bulge = 0.0;
}

namespace {

// Negative when m lies right of the directed line a -> b.
double cruce(Punct2 a, Punct2 m, Punct2 b) {
    return (b.x - a.x) * (m.y - a.y) - (b.y - a.y) * (m.x - a.x);
}

} // namespace

// Bulge of the arc from a through m to b. The angle seen at m fixes the arc: for (0,0), (1,-1),
// (2,0) it is 90 degrees, so teta is π and the result tan(π/4) = 1, positive because m lies right
// of the chord.
double bulge_prin(Punct2 a, Punct2 m, Punct2 b) {
    const double cr = cruce(a, m, b);
    const double uax = a.x - m.x, uay = a.y - m.y;
    const double ubx = b.x - m.x, uby = b.y - m.y;
    const double la = lungime(uax, uay), lb = lungime(ubx, uby);
    // If m falls on an end, or the three points are in line, no arc is defined and the segment is
    // straight.
    if (la < 1e-12 || lb < 1e-12 || std::abs(cr) < 1e-12) return 0.0;
    // Rounding can push the cosine just past 1, where acos gives NaN.
    const double ung = std::acos(std::clamp((uax * ubx + uay * uby) / (la * lb), -1.0, 1.0));
    const double teta = 2 * (std::numbers::pi - ung);
    const double mag = std::tan(teta / 4);
    return cr < 0 ? mag : -mag;
}

// Takes just the height of m above the chord, as twice the height over the chord's length. For a
// chord (0,0) to (2,0), both (1,-1) and (0.5,-1) give 1: sliding m along the chord changes
// nothing, unlike in bulge_prin.
double bulge_din_sageata(Punct2 a, Punct2 m, Punct2 b) {
    const double c2 = (b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y);
    if (c2 < 1e-24) return 0.0;
    return -2 * cruce(a, m, b) / c2;
}

// The arc's middle lies off the chord's middle by bulge times half the chord, to the right for a
// positive bulge: (0,0), (2,0) and 0.5 give (1, -0.5).
Punct2 mijloc_arc(Punct2 a, Punct2 b, double bulge) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    return {(a.x + b.x) / 2 + dy * bulge / 2, (a.y + b.y) / 2 - dx * bulge / 2};
}

// The sign of the ring's doubled area, from the anchors alone; curves and arcs do not count.
// (0,0), (1,0), (0,1) sums to 1 and gives 1; an empty list or no area also gives 1.
int _sens(const Varfuri& varfuri) {
    const size_t n = varfuri.size();
    double s = 0;
    for (size_t k = 0; k < n; ++k) {
        const Varf& p = varfuri[k];
        const Varf& q = varfuri[(k + 1) % n];
        s += p.x * q.y - q.x * p.y;
    }
    return s >= 0 ? 1 : -1;
}

int seteaza_segment(Varfuri& varfuri, const std::vector<int>& alese, const QString& fel,
                    bool inchisa) {
    const int sens = inchisa ? _sens(varfuri) : 1;
    int total = 0;
    for (int k : alese) {
        Varf& a = varfuri[static_cast<size_t>(k)];
        const Varf* b = _urm(varfuri, k, inchisa);
        // The last vertex of an open list starts no segment, and one already of this kind is not
        // counted in the result.
        if (!b || a.seg() == fel) continue;
        if (fel == DREPT) {
            a.c1.reset();
            a.c2.reset();
            a.bulge = 0.0;
        } else if (fel == BEZIER) {
            _in_bezier(a, *b);
        } else {
            if (a.c1) {
                // The curve is replaced by the arc through its point at t = 0.5, which must be
                // computed before the control points are cleared.
                const Punct2 m =
                    geometrie::bezier(ancora(a), *a.c1, a.c2.value_or(*a.c1), ancora(*b), 0.5);
                a.c1.reset();
                a.c2.reset();
                a.bulge = bulge_prin(ancora(a), m, ancora(*b));
            }
            // A straight segment, or a curve whose middle lies on the chord, has no bend to keep
            // and gets the default arc of UNGHI_ARC degrees. A positive bulge bends right of the
            // direction of travel, so the factor sens makes it bend out of a simple closed ring.
            if (std::abs(a.bulge) < 1e-12)
                a.bulge = sens * std::tan(UNGHI_ARC * (std::numbers::pi / 180.0) / 4);
        }
        ++total;
    }
    return total;
}

// Puts the handles on both sides of a smooth or symmetric vertex on one line through it. Without a
// curve on each side there is nothing to align.
void aliniaza(Varfuri& varfuri, int k, bool inchisa) {
    Varf& v = varfuri[static_cast<size_t>(k)];
    Varf* a = _ant(varfuri, k, inchisa);
    const QString fel = v.fel();
    if ((fel != NETED && fel != SIMETRIC) || !a || !a->c1 || !v.c1) return;
    const Punct2 hi = a->c2.value_or(*a->c1), ho = *v.c1;
    double li = lungime(hi.x - v.x, hi.y - v.y), lo = lungime(ho.x - v.x, ho.y - v.y);
    const double dx = ho.x - hi.x, dy = ho.y - hi.y;
    const double L = lungime(dx, dy);
    // Handles that coincide give no direction, so they are left as they are.
    if (L < 1e-12) return;
    // The common direction runs from the incoming handle to the outgoing one. With v at (0,0) and
    // handles (-1,0) and (0,1), both land on the diagonal, at about (-0.71, -0.71) and (0.71,
    // 0.71).
    const double ux = dx / L, uy = dy / L;
    // A symmetric vertex shares the mean length, so 1 and 3 become 2 and 2; a smooth one keeps its
    // two lengths.
    if (fel == SIMETRIC) li = lo = (li + lo) / 2;
    a->c2 = Punct2{v.x - ux * li, v.y - uy * li};
    v.c1 = Punct2{v.x + ux * lo, v.y + uy * lo};
}

int seteaza_fel(Varfuri& varfuri, const std::vector<int>& alese, const QString& fel, bool inchisa) {
    static const PunctText ZERO{QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0")};
    for (int k : alese) {
        Varf& v = varfuri[static_cast<size_t>(k)];
        // ZERO fills the places of x, y and bulge, so that cu_fel_nod finds its slots at the usual
        // positions; mid(3) takes it off again.
        v.extra = cu_fel_nod(ZERO + v.extra, fel).mid(3);
        if (fel.isEmpty()) continue;
        // Both adjoining segments must be curves before aliniaza runs, or it would return without
        // doing anything. At the end of an open list one side is missing, and the vertex gets its
        // kind without being aligned.
        if (Varf* a = _ant(varfuri, k, inchisa)) _in_bezier(*a, v);
        if (Varf* b = _urm(varfuri, k, inchisa)) _in_bezier(v, *b);
        aliniaza(varfuri, k, inchisa);
    }
    // Counts the vertices chosen, whether or not their kind changed, unlike seteaza_segment.
    return static_cast<int>(alese.size());
}

// For a control point at index k, gives its anchor and the control point on the anchor's other
// side, if there is one. In an open list with anchors 0, 3, 6 and controls 1, 2, 4, 5, k = 4 gives
// anchor 3 and handle 2, while k = 1 gives anchor 0 and no handle.
std::optional<ManerOpus> maner_opus(const PuncteText& puncte, bool inchisa, int k) {
    const auto segs = geometrie::segmente(numerice(puncte), inchisa);
    const size_t n = segs.size();
    for (size_t t = 0; t < n; ++t) {
        const auto& s = segs[t];
        if (s.ctrl.size() != 2 || std::find(s.ctrl.begin(), s.ctrl.end(), k) == s.ctrl.end())
            continue;
        const bool primul = k == s.ctrl[0];
        const std::remove_cvref_t<decltype(segs[0])>* vecin = nullptr;
        // The first control point belongs to the segment's start, so its partner is the last
        // control point of the segment before; for the second it is the first one of the segment
        // after.
        if (primul) {
            if (t > 0)
                vecin = &segs[t - 1];
            else if (inchisa)
                vecin = &segs[n - 1];
            // The neighbour must be a curve and really end at this anchor, since being next in the
            // list does not prove that they join.
            if (vecin && vecin->ctrl.size() == 2 && vecin->j == s.i)
                return ManerOpus{s.i, vecin->ctrl[1]};
            return ManerOpus{s.i, std::nullopt};
        }
        if (t + 1 < n)
            vecin = &segs[t + 1];
        else if (inchisa)
            vecin = &segs[0];
        if (vecin && vecin->ctrl.size() == 2 && vecin->i == s.j)
            return ManerOpus{s.j, vecin->ctrl[0]};
        return ManerOpus{s.j, std::nullopt};
    }
    // k is an anchor, or no segment with two control points contains it.
    return std::nullopt;
}

} // namespace noduri
