// Clips set again are the same regions: a path is known by its points
// from its first one, its bulges, parts and rule, so that a form drawn at
// another place finds the region made at the first, moved. The points of
// a path moved are its points plus the move only to within rounding: they
// are compared within a few units in the ninth digit of their size.

#include "schimb/import_vector_decupaj.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace import_vector {

namespace {

uint64_t amesteca(uint64_t h, uint64_t v) {
    return (h ^ (v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2))) * 0xff51afd7ed558ccdull;
}

// Takes the index's entry for the list's last element, then the element.
template <class Lista, class Index> void scoate_ultimul(Lista& l, Index& index) {
    const auto ultim = std::prev(l.end());
    const auto [b, e] = index.equal_range(ultim->cheie);
    for (auto it = b; it != e; ++it)
        if (it->second == ultim) {
            index.erase(it);
            break;
        }
    l.pop_back();
}

bool aproape(Punct2 a, Punct2 b, double tol) {
    return std::fabs(a.x - b.x) <= tol && std::fabs(a.y - b.y) <= tol;
}

} // namespace

DecupajeFacute::~DecupajeFacute() {
    buget_.elibereaza(tinute_);
}

void DecupajeFacute::tine(int64_t puncte) {
    buget_.varfuri(puncte);
    tinute_ += puncte;
    while (suprapuneri_.size() > MAX_INTRARI) {
        scoate_ultimul(suprapuneri_, dupa_baze_);
        buget_.elibereaza(1);
        --tinute_;
    }
    while (drumuri_.size() > MAX_INTRARI) {
        scoate_ultimul(drumuri_, dupa_cheie_);
        buget_.elibereaza(1);
        --tinute_;
    }
}

std::shared_ptr<const Decupaj> DecupajeFacute::drum(Cale cale, bool nenul) {
    // Known by its parts, bulges and size to some seven digits: paths of one
    // make differ by it, a path moved keeps it but where the rounding falls
    // at the last digit.
    uint64_t h = amesteca(nenul, cale.subcai.size());
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    const Punct3* prim = nullptr;
    for (const Subcale& s : cale.subcai) {
        h = amesteca(h, s.pts.size() * 2 + (s.inchis || s.pts.size() > 2));
        for (const Punct3& p : s.pts) {
            if (!prim) prim = &p;
            h = amesteca(h, std::bit_cast<uint64_t>(p.b + 0.0));
            if (p.b == 0 || geometrie::e_control(p.b)) {
                x0 = std::min(x0, p.x - prim->x), x1 = std::max(x1, p.x - prim->x);
                y0 = std::min(y0, p.y - prim->y), y1 = std::max(y1, p.y - prim->y);
            }
        }
    }
    h = amesteca(h, std::bit_cast<uint32_t>(static_cast<float>(x1 - x0)));
    h = amesteca(h, std::bit_cast<uint32_t>(static_cast<float>(y1 - y0)));
    const auto [b, e] = dupa_cheie_.equal_range(h);
    for (auto it = b; it != e; ++it) {
        const std::shared_ptr<const Decupaj> r = it->second->r;
        const std::optional<Punct2> m = r->acelasi_mutat(cale, nenul);
        if (!m) continue;
        drumuri_.splice(drumuri_.begin(), drumuri_, it->second); // the latest first
        buget_.elibereaza(cale.numarate());
        return Decupaj::mutat(r, *m);
    }
    std::shared_ptr<const Decupaj> r =
        std::make_shared<const Decupaj>(std::move(cale), buget_, nenul, pret_);
    drumuri_.push_front({h, r});
    dupa_cheie_.emplace(h, drumuri_.begin());
    tine(1);
    return r;
}

std::shared_ptr<const Decupaj> DecupajeFacute::decupeaza(std::shared_ptr<const Decupaj> in,
                                                         Cale cale, bool nenul, int64_t& lucru) {
    std::shared_ptr<const Decupaj> nou = drum(std::move(cale), nenul);
    if (!in) return nou;
    // The bases of both, and how far each was moved from it.
    const Decupaj *bi = in->baza().get(), *bn = nou->baza().get();
    const Punct2 di = in->deplasare(), dn = nou->deplasare();
    const uint64_t cheie =
        amesteca(reinterpret_cast<uintptr_t>(bi), reinterpret_cast<uintptr_t>(bn));
    const auto [b, e] = dupa_baze_.equal_range(cheie);
    for (auto j = b; j != e; ++j) {
        const auto it = j->second;
        if (it->in.get() != bi || it->nou.get() != bn) continue;
        const Punct2 m{dn.x - it->d_nou.x, dn.y - it->d_nou.y};
        const double tol = 1e-9 * std::max({1.0, std::fabs(m.x), std::fabs(m.y), std::fabs(dn.x),
                                            std::fabs(dn.y), std::fabs(di.x), std::fabs(di.y)});
        if (!aproape(m, {di.x - it->d_in.x, di.y - it->d_in.y}, tol)) continue;
        std::shared_ptr<const Decupaj> r = Decupaj::mutat(it->r, m);
        suprapuneri_.splice(suprapuneri_.begin(), suprapuneri_, it);
        return r;
    }
    std::shared_ptr<const Decupaj> r = Decupaj::intersecteaza(in, nou, lucru);
    // The bases are kept alive with the overlay, so that no other region
    // takes their place.
    suprapuneri_.push_front({in->baza(), nou->baza(), di, dn, r, cheie});
    dupa_baze_.emplace(cheie, suprapuneri_.begin());
    tine(1);
    return r;
}

} // namespace import_vector
