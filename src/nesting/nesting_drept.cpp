// The placer's layout cost, its rectangle sub-problem, its classic orders
// and its ruin-and-recreate move.

#include "nesting/nest_drept_intern.h"
#include "nesting/nesting_intern.h"

#include "baza/numere.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>
#include <unordered_set>

namespace nesting {

using nest_drept::Cheie;
using nest_drept::Drept;

using nest_drept::intern::rot1;
using nest_drept::intern::sorteaza_dupa;

// --- cost ---

Cheie _Asezator::cost(const Asezate& asezate, const std::vector<int>& rest) {
    double arie_rest = 0;
    for (int i : rest)
        arie_rest += arie(i);
    double rotite = 0;
    // With nothing placed, both corners stay on the frame's lower corner and the used extents come
    // out 0. The first box replaces this start outright instead of being compared with it.
    double x2 = cadru.xmin, y2 = cadru.ymin;
    bool primul = true;
    std::vector<Drept> cutii;
    cutii.reserve(static_cast<size_t>(asezate.size()));
    const double d = distanta;
    for (const auto& [i, l] : asezate) {
        if (rotita(*l)) rotite += 1;
        const geos::Anvelopa& b = l->p.cutie;
        x2 = primul ? b.xmax : std::max(x2, b.xmax);
        y2 = primul ? b.ymax : std::max(y2, b.ymax);
        primul = false;
        // The spacing is added on the right and top sides, and the frame given to `liber_mare`
        // grows the same way. Boxes one spacing apart then just touch, and a piece flush with the
        // far edge still fits. In a frame from 0 to 100 with spacing 5, pieces at 0 to 45 and 50
        // to 100 count as 0 to 50 and 50 to 105, which leaves no gap.
        cutii.push_back({b.xmin, b.ymin, b.xmax - b.xmin + d, b.ymax - b.ymin + d});
    }
    x2 -= cadru.xmin;
    y2 -= cadru.ymin;
    // `a` is the used length along the fill direction (x when filling by columns), `lat` the used
    // extent across it.
    const double a = vertical ? x2 : y2, lat = vertical ? y2 : x2;
    const auto& ocupat = _ocupat_drept();
    // The fixed boxes join after the extents are measured, so an obstacle near the far end does
    // not lengthen the layout; it just takes away free room.
    cutii.insert(cutii.end(), ocupat.begin(), ocupat.end());
    const double mare =
        nest_drept::liber_mare({cadru.xmin, cadru.ymin, cadru.xmax + d, cadru.ymax + d}, cutii);
    return nest_drept::cheie_cost(rot1(arie_rest), static_cast<double>(rest.size()), rotite,
                                  rot1(a), rot1(lat), mare);
}

double _Asezator::scalar(const Cheie& c) const {
    // The extent passed is the frame's size across the fill direction, the same width that
    // `lungime_minima` divides by.
    return nest_drept::scalar(c, vertical ? cadru.ymax - cadru.ymin : cadru.xmax - cadru.xmin);
}

double _Asezator::lungime_minima() {
    // Every layout is at least as long as the pieces' area spread over the
    // whole width, and as its longest piece at its shortest allowed angle.
    const double latime = vertical ? cadru.ymax - cadru.ymin : cadru.xmax - cadru.xmin;
    // Areas of 5000 and 3000 over a width of 100 give 80; if one of the pieces is 90 long at its
    // shortest angle, the bound is 90.
    double total = 0, cea_mai_lunga = 0;
    for (int i : piese) {
        total += arie(i);
        double scurta = std::numeric_limits<double>::infinity();
        for (const auto* u : {&rotiri, &plus})
            for (double a : *u) {
                // The box's far coordinate alone is read as the piece's extent, which holds as
                // long as `orientata` returns outlines whose box starts at the origin.
                const geos::Anvelopa& b = orientata(i, a).B.cutie;
                scurta = std::min(scurta, vertical ? b.xmax : b.ymax);
            }
        // With no angle in either list the shortest extent stays infinite; counting it would make
        // the whole bound infinite.
        if (std::isfinite(scurta)) cea_mai_lunga = std::max(cea_mai_lunga, scurta);
    }
    return std::max(latime > 0 ? total / latime : 0.0, cea_mai_lunga);
}

// --- the rectangle sub-problem ---

const std::vector<Drept>& _Asezator::_ocupat_drept() {
    // Computed once and kept: a change to `fixe` after the first call does not reach these boxes.
    if (_ocupat) return *_ocupat;
    std::vector<Drept> r;
    const double d = distanta;
    for (const Geo& F : fixe) {
        const geos::Anvelopa& b = F.cutie;
        // Packed boxes carry the spacing on their right and top, so the fixed box gives it up on
        // its left and bottom. With spacing 5, a fixed box from 10 to 40 becomes 15 to 40, and a
        // piece ending at 10, counted to 15, may touch it. A box narrower than the spacing keeps a
        // sliver of 0.01: 10 to 12 becomes 11.99 to 12.
        const double ex = std::min(d, std::max(0.0, (b.xmax - b.xmin) - 0.01));
        const double ey = std::min(d, std::max(0.0, (b.ymax - b.ymin) - 0.01));
        r.push_back({b.xmin + ex, b.ymin + ey, (b.xmax - b.xmin) - ex, (b.ymax - b.ymin) - ey});
    }
    _ocupat = std::move(r);
    return *_ocupat;
}

// True when each piece fills at least the share `prag` of its unturned box, so one ragged piece is
// enough for false. At 0.98 a piece in a 100 by 50 box needs an area of 4900. With no pieces the
// answer is true.
bool _Asezator::drept_dreptunghiulare(double prag) const {
    for (int i : piese) {
        const geos::Anvelopa& b = simple[static_cast<size_t>(i)].cutie;
        if (arie(i) < (prag * (b.xmax - b.xmin)) * (b.ymax - b.ymin)) return false;
    }
    return true;
}

nest_drept::Problema _Asezator::problema_drept() {
    return problema_drept_din(piese, _ocupat_drept());
}

// Turns the pieces of `care` into boxes with one option per distinct size. `ocupat` must already
// hold boxes in the grown form used by `cost`, since the frame is extended by the spacing to
// match.
nest_drept::Problema _Asezator::problema_drept_din(const std::vector<int>& care,
                                                   std::vector<nest_drept::Drept> ocupat) {
    const double d = distanta;
    nest_drept::Optiuni optiuni;
    nest_drept::Arii arii;
    for (int i : care) {
        std::vector<nest_drept::Optiune> opt;
        // Angles that give the same size to three decimals make one option, the first one met. A
        // 50 by 50 square at 0 and 90 degrees yields a single option. As `rotiri` is read before
        // `plus`, a size found in both is not marked as rotated.
        std::set<std::pair<double, double>> vazute;
        const auto adauga = [&](double u, bool rot) {
            const Geo& B = orientata(i, u).B;
            const double w = B.cutie.xmax + d, h = B.cutie.ymax + d;
            if (vazute.emplace(numere::rotunjeste(w, 3) + 0.0, numere::rotunjeste(h, 3) + 0.0)
                    .second)
                opt.push_back({w, h, u, rot});
        };
        for (double u : rotiri)
            adauga(u, false);
        for (double u : plus)
            adauga(u, true);
        optiuni.seteaza(i, std::move(opt));
    }
    for (int i : care)
        arii.seteaza(i, arie(i));
    return nest_drept::Problema({cadru.xmin, cadru.ymin, cadru.xmax + d, cadru.ymax + d},
                                std::move(ocupat), std::move(optiuni), std::move(arii), vertical);
}

std::pair<Asezate, std::vector<int>> _Asezator::completeaza_cu_cutii(Asezate asezate,
                                                                     const std::vector<int>& rest) {
    if (rest.empty()) return {std::move(asezate), rest};
    // A placed outline's box grown by the spacing, as the cost counts it:
    // packed boxes clear of it keep the spacing from the outline's box.
    std::vector<nest_drept::Drept> ocupat = _ocupat_drept();
    for (const auto& [j, l] : asezate) {
        const geos::Anvelopa& b = l->p.cutie;
        ocupat.push_back({b.xmin, b.ymin, b.xmax - b.xmin + distanta, b.ymax - b.ymin + distanta});
    }
    const nest_drept::Problema pb = problema_drept_din(rest, std::move(ocupat));
    std::vector<int> ordine = rest;
    // The sort is ascending, so the negated area puts the largest piece first.
    sorteaza_dupa(ordine, [this](int i) { return -arie(i); });
    const nest_drept::AsezareP a = nest_drept::aseaza(pb, ordine, nest_drept::Euristica::bl);
    // `ramase` gathers both the pieces the packer left out and those whose real outline
    // `din_drept` turned down.
    auto [noi, ramase] = din_drept(pb, *a);
    for (const auto& [i, l] : noi)
        asezate.seteaza(i, l);
    return {std::move(asezate), std::move(ramase)};
}

// Turns packed boxes back into placements of the real outlines. Each is tested against the zone
// and the fixed regions but not against other pieces: their clearance rests on the boxes being
// disjoint, so any piece already standing must be among the occupied boxes of `pb`.
std::pair<Asezate, std::vector<int>> _Asezator::din_drept(const nest_drept::Problema& pb,
                                                          const nest_drept::Asezare& asez) {
    Asezate asezate;
    std::vector<int> rest = asez.rest;
    for (const auto& [i, poz] : pb.rezultat(asez)) {
        const Orientata& o = orientata(i, poz.u);
        const Geo p = Geo::din(geos::muta(o.B.get(), poz.x, poz.y));
        bool bun = in_zona(p.get());
        for (size_t f = 0; bun && f < fixe.size(); ++f)
            bun = !_se_calca(p, fixe[f]);
        // A box can fit where the exact outline test fails. The piece then becomes a left-over,
        // and the others keep their places.
        if (!bun) {
            rest.push_back(i);
            continue;
        }
        // The last two values shift the piece's own turned outline, while tx and ty shift the one
        // moved to the origin; the two differ by x0 and y0. With x0 at 12 and the box placed at
        // 100, the shift is 88.
        asezate.seteaza(i, std::make_shared<const _Loc>(_Loc{scor(poz.x, poz.y),
                                                             {forma.at(i), poz.u},
                                                             _umflata(i, poz.u, o.B),
                                                             poz.x,
                                                             poz.y,
                                                             p,
                                                             poz.u,
                                                             poz.x - o.x0,
                                                             poz.y - o.y0}));
    }
    return {std::move(asezate), std::move(rest)};
}

// --- orders and moves ---

namespace {

// Each of `noi` in turn at its best place among those already standing;
// the ones that find none are left out. None when stopped.
std::optional<std::pair<Asezate, std::vector<int>>>
repune(_Asezator& A, Asezate pastrate, const std::vector<int>& noi, const Opreste& opreste) {
    std::vector<int> ramase;
    for (int i : noi) {
        // A stop drops the partly rebuilt layout; the caller's own is untouched, because
        // `pastrate` is a separate copy.
        if (opreste()) return std::nullopt;
        // A piece placed here is an obstacle for those after it, so the order of `noi` shapes the
        // result.
        if (Loc l = A.loc(i, pastrate))
            pastrate.seteaza(i, std::move(l));
        else
            ramase.push_back(i);
    }
    return std::pair{std::move(pastrate), std::move(ramase)};
}

// The k placed pieces whose box centres lie nearest that of `centru` (the
// sum of the two distances), nearest first; ties in map order.
std::vector<int> cele_mai_apropiate(const Asezate& asezate, int centru, size_t k) {
    // `centru` must be a placed piece, as the lookup is dereferenced unchecked.
    const geos::Anvelopa& c = (*asezate.gaseste(centru))->p.cutie;
    const double cx = (c.xmin + c.xmax) / 2, cy = (c.ymin + c.ymax) / 2;
    // The centre piece is in this list too, at distance 0, so it counts as one of the k.
    std::vector<int> v = asezate.chei();
    sorteaza_dupa(v, [&](int j) {
        const geos::Anvelopa& b = (*asezate.gaseste(j))->p.cutie;
        return std::fabs((b.xmin + b.xmax) / 2 - cx) + std::fabs((b.ymin + b.ymax) / 2 - cy);
    });
    if (v.size() > k) v.resize(k);
    return v;
}

} // namespace

std::vector<std::vector<int>> _Asezator::ordini_clasice() const {
    const auto ordine = [this](auto&& masura) {
        std::vector<int> o = piese;
        // The measure gets both outline and index because areas are looked up by index. Negating
        // it sorts from largest to smallest.
        sorteaza_dupa(o, [&](int i) { return -masura(simple[static_cast<size_t>(i)], i); });
        return o;
    };
    return {
        ordine([this](const Geo&, int i) { return arie(i); }),
        ordine([](const Geo& s, int) {
            return std::max(s.cutie.xmax - s.cutie.xmin, s.cutie.ymax - s.cutie.ymin);
        }),
        ordine([](const Geo& s, int) { return s.cutie.ymax - s.cutie.ymin; }),
        ordine([](const Geo& s, int) { return s.cutie.xmax - s.cutie.xmin; }),
        ordine([](const Geo& s, int) { return geos::lungime(s.get()); }),
        ordine([this](const Geo& s, int i) {
            // The area a piece leaves unused inside its convex hull. A 100 by 100 square with a 50
            // by 50 corner cut out has area 7500 and hull 8750, so it scores 1250; convex pieces
            // score about 0 and come last.
            return geos::arie(geos::invelitoare_convexa(s.get()).get()) - arie(i);
        }),
    };
}

std::vector<int> _amesteca(const std::vector<int>& ordine, nest_drept::Aleator& rnd,
                           int64_t schimburi) {
    std::vector<int> o = ordine;
    if (o.size() > 1) {
        // Positions are drawn rather than pieces, so the drawn values index the order directly:
        // positions 0 and 2 turn 4, 7, 9 into 9, 7, 4.
        std::vector<size_t> locuri(o.size());
        for (size_t j = 0; j < locuri.size(); ++j)
            locuri[j] = j;
        for (int64_t m = schimburi > 0 ? schimburi : rnd.intreg(1, 3); m > 0; --m) {
            const auto ab = rnd.esantion(locuri, 2);
            std::swap(o[ab[0]], o[ab[1]]);
        }
    }
    return o;
}

std::optional<std::pair<Asezate, std::vector<int>>>
_Asezator::scoate_si_pune(const Asezate& asezate, const std::vector<int>& rest,
                          nest_drept::Aleator& rnd, const Opreste& opreste, bool la_capat,
                          bool rest_intai) {
    const auto n = static_cast<int64_t>(asezate.size());
    if (n == 0) return std::nullopt;
    // Room for left-overs is made by taking out few pieces: more are
    // seldom all put back.
    const int64_t k_min = rest_intai ? 1 : 2, k_max = rest_intai ? 3 : 6;
    // Half the layout plus one caps the count in small layouts. Without `rest_intai`, 20 pieces
    // allow 2 to 6 and 3 pieces exactly 2. A single piece also gives 2, which the selection below
    // cuts to what exists.
    const auto k = static_cast<size_t>(
        rnd.intreg(k_min, std::max<int64_t>(k_min, std::min<int64_t>(k_max, n / 2 + 1))));
    const std::vector<int> chei = asezate.chei();
    std::vector<int> scoase;
    // Either a cluster around one piece is removed or pieces are picked from the whole layout.
    // With a flag set, the random number is not drawn at all, which shifts the later draws from
    // `rnd`.
    if (la_capat || rest_intai || rnd.real() < 0.6) {
        int centru = 0;
        if (la_capat) {
            // The pieces that set the used length are the ones to move.
            std::vector<int> capat = chei;
            sorteaza_dupa(capat, [&](int j) {
                const geos::Anvelopa& b = (*asezate.gaseste(j))->p.cutie;
                return -(vertical ? b.xmax : b.ymax);
            });
            // Drawing among up to three of the farthest pieces lets repeated calls start from
            // different ones.
            capat.resize(std::min<size_t>(capat.size(), 3));
            centru = rnd.alege(capat);
        } else {
            centru = rnd.alege(chei);
        }
        scoase = cele_mai_apropiate(asezate, centru, k);
    } else {
        scoase = rnd.esantion(chei, std::min(k, static_cast<size_t>(n)));
    }
    const std::unordered_set<int> afara(scoase.begin(), scoase.end());
    Asezate pastrate;
    // Copying in order keeps the remaining pieces in their placement order; the placements
    // themselves are shared, not rebuilt.
    for (const auto& [j, l] : asezate)
        if (!afara.count(j)) pastrate.seteaza(j, l);
    std::vector<int> noi = scoase;
    if (rest_intai) {
        // The left-overs take the room made first; the pieces taken out
        // find theirs after them.
        std::vector<int> r = rest;
        sorteaza_dupa(r, [this](int j) { return -arie(j); });
        sorteaza_dupa(noi, [this](int j) { return -arie(j); });
        r.insert(r.end(), noi.begin(), noi.end());
        return repune(*this, std::move(pastrate), r, opreste);
    }
    // Here removed pieces and left-overs compete in one list by area, so a large left-over can go
    // before a removed piece.
    noi.insert(noi.end(), rest.begin(), rest.end());
    sorteaza_dupa(noi, [this](int j) { return -arie(j); });
    // One exchange varies the strict largest-first order, which would otherwise be the same each
    // time for the same set of pieces.
    if (noi.size() > 1 && rnd.real() < 0.6) {
        std::vector<size_t> locuri(noi.size());
        for (size_t j = 0; j < locuri.size(); ++j)
            locuri[j] = j;
        const auto ab = rnd.esantion(locuri, 2);
        std::swap(noi[ab[0]], noi[ab[1]]);
    }
    return repune(*this, std::move(pastrate), noi, opreste);
}

std::optional<std::pair<Asezate, std::vector<int>>>
_Asezator::roteste_si_pune(const Asezate& asezate, const std::vector<int>& rest,
                           nest_drept::Aleator& rnd, const Opreste& opreste) {
    const auto n = static_cast<int64_t>(asezate.size());
    if (n == 0 || rotiri.size() < 2) return std::nullopt;
    const std::vector<int> chei = asezate.chei();
    const int i = rnd.alege(chei);
    const _Loc& li = **asezate.gaseste(i);
    std::vector<double> alte;
    // An angle taken from `plus` matches none of these, so all of `rotiri` then remain as
    // alternatives.
    for (double u : rotiri)
        if (u != li.unghi) alte.push_back(u);
    const double u = rnd.alege(alte);
    // The turned piece takes the place of its neighbours, who move round it.
    const auto k = static_cast<size_t>(rnd.intreg(1, std::min<int64_t>(4, n)));
    const std::vector<int> scoase = cele_mai_apropiate(asezate, i, k);
    const std::unordered_set<int> afara(scoase.begin(), scoase.end());
    Asezate pastrate;
    for (const auto& [j, l] : asezate)
        if (!afara.count(j)) pastrate.seteaza(j, l);
    std::vector<int> noi;
    // The turned piece is left out of this list because it is placed on its own, before the
    // others.
    for (int j : scoase)
        if (j != i) noi.push_back(j);
    noi.insert(noi.end(), rest.begin(), rest.end());
    sorteaza_dupa(noi, [this](int j) { return -arie(j); });
    if (opreste()) return std::nullopt;
    Loc l;
    {
        // Only that angle for this one search; the placer's own set after.
        struct Unghiuri {
            _Asezator& A;
            std::vector<double> rotiri, plus;
            ~Unghiuri() {
                A.rotiri = std::move(rotiri);
                A.plus = std::move(plus);
            }
        } inapoi{*this, rotiri, plus};
        rotiri = {u};
        plus.clear();
        l = loc(i, pastrate);
    }
    if (l)
        pastrate.seteaza(i, std::move(l));
    else
        noi.insert(noi.begin(), i);
    return repune(*this, std::move(pastrate), noi, opreste);
}

} // namespace nesting
