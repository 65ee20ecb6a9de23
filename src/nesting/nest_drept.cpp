#include "nesting/nest_drept.h"
#include "nesting/nest_drept_intern.h"

#include "baza/eroare.h"
#include "baza/numere.h"
#include "limbi/limbi.h"

#include <bit>
#include <chrono>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <unordered_set>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#endif

namespace nest_drept {

namespace {

[[noreturn]] void fara_date(int i) {
    throw Eroare(limbi::tr("The nesting job has no data for piece {i}.", {{"i", i}}));
}

using intern::rot1;
using intern::sorteaza_dupa;

// The first `k` pieces of the layout, nearest first by the distance of their
// box centres to (cx, cy); equal distances keep the layout's order.
std::vector<int> cele_mai_apropiate(const Pozitii& poz, double cx, double cy, size_t k) {
    std::vector<int> piese = poz.chei();
    std::vector<double> d;
    d.reserve(piese.size());
    for (const auto& [i, p] : poz)
        d.push_back(std::hypot(p.x + p.w / 2 - cx, p.y + p.h / 2 - cy));
    std::vector<size_t> idx(piese.size());
    for (size_t j = 0; j < idx.size(); ++j)
        idx[j] = j;
    std::stable_sort(idx.begin(), idx.end(), [&](size_t a, size_t b) { return d[a] < d[b]; });
    std::vector<int> r;
    for (size_t j = 0; j < idx.size() && j < k; ++j)
        r.push_back(piese[idx[j]]);
    return r;
}

// One rule of EURISTICI, uniformly.
Euristica o_euristica(Aleator& rnd) {
    return EURISTICI[static_cast<size_t>(rnd.intreg(0, EURISTICI.size() - 1))];
}

// The first option's box, or none: a piece without options measures 0.
std::pair<double, double> cutie(const Problema& pb, int i) {
    const auto& o = pb.optiuni_de(i);
    return o.empty() ? std::pair{0.0, 0.0} : std::pair{o.front().w, o.front().h};
}

// `lib` with `r` made occupied, through one buffer per thread.
void ocupa(std::vector<Drept>& lib, const Drept& r) {
    thread_local std::vector<Drept> tmp;
    _imparte_in(lib, r, tmp);
    lib.swap(tmp);
}

} // namespace

const char* nume(Euristica e) {
    switch (e) {
    case Euristica::bl:
        return "bl";
    case Euristica::cp:
        return "cp";
    case Euristica::bssf:
        return "bssf";
    case Euristica::baf:
        return "baf";
    case Euristica::blsf:
        return "blsf";
    }
    return "";
}

// --- the problem ---

Problema::Problema(Colturi bin_, std::vector<Drept> ocupat_, Optiuni optiuni_, Arii arie_,
                   bool vertical_)
    : vertical(vertical_), bin(bin_), ocupat(std::move(ocupat_)), optiuni(std::move(optiuni_)),
      arie(std::move(arie_)) {
    if (vertical) {
        bin = {bin.y1, bin.x1, bin.y2, bin.x2};
        for (Drept& z : ocupat)
            z = {z.y, z.x, z.h, z.w};
        for (auto& [i, opt] : optiuni)
            for (Optiune& o : opt)
                o = {o.h, o.w, o.u, o.rot};
    }
    liber0 = {{bin.x1, bin.y1, bin.x2 - bin.x1, bin.y2 - bin.y1}};
    for (const Drept& z : ocupat)
        liber0 = _imparte(liber0, z);
}

Pozitii Problema::rezultat(const Asezare& asezare) const {
    if (!vertical) return asezare.poz;
    Pozitii r;
    for (const auto& [i, p] : asezare.poz)
        r.seteaza(i, {p.y, p.x, p.h, p.w, p.u, p.rot});
    return r;
}

const std::vector<Optiune>& Problema::optiuni_de(int i) const {
    const auto* o = optiuni.gaseste(i);
    if (!o) fara_date(i);
    return *o;
}

double Problema::arie_de(int i) const {
    const double* a = arie.gaseste(i);
    if (!a) fara_date(i);
    return *a;
}

// --- free rectangles ---

namespace {

// A free list kept as columns and split in place, so that replaying many
// placements copies nothing per split and the scans take two columns a step.
class Coloane {
public:
    void din(const std::vector<Drept>& lista) {
        goleste();
        for (const Drept& d : lista)
            adauga(d);
    }
    void lista(std::vector<Drept>& r) const {
        r.clear();
        r.reserve(x.size());
        for (size_t j = 0; j < x.size(); ++j)
            r.push_back({x[j], y[j], w[j], h[j]});
    }
    void ocupa(const Drept& r);
    size_t marime() const { return x.size(); }
    Drept la(size_t j) const { return {x[j], y[j], w[j], h[j]}; }

private:
    void adauga(const Drept& d) {
        x.push_back(d.x);
        y.push_back(d.y);
        x2.push_back(d.x + d.w);
        y2.push_back(d.y + d.h);
        w.push_back(d.w);
        h.push_back(d.h);
    }
    void goleste() {
        x.clear();
        y.clear();
        x2.clear();
        y2.clear();
        w.clear();
        h.clear();
    }
    void muta(size_t de, size_t la) {
        x[la] = x[de];
        y[la] = y[de];
        x2[la] = x2[de];
        y2[la] = y2[de];
        w[la] = w[de];
        h[la] = h[de];
    }
    void taie(size_t n) {
        x.resize(n);
        y.resize(n);
        x2.resize(n);
        y2.resize(n);
        w.resize(n);
        h.resize(n);
    }
    bool cuprins_in(size_t a, size_t b, double ax, double ay, double bx, double by, bool fara_egale,
                    double fw, double fh) const;

    std::vector<double> x, y, x2, y2, w, h;
    std::vector<Drept> noi;
    std::vector<char> pastrat;
};

// Whether some column in [a, b) holds the box with far corner bounds
// (ax, ay) .. (bx, by); with `fara_egale`, boxes of size (fw, fh) do not
// count. The compilers leave this loop scalar on plain x86-64, so there it is
// written out two columns at a time.
bool Coloane::cuprins_in(size_t a, size_t b, double ax, double ay, double bx, double by,
                         bool fara_egale, double fw, double fh) const {
    const double *X = x.data(), *Y = y.data(), *X2 = x2.data(), *Y2 = y2.data();
    const double *W = w.data(), *H = h.data();
    const auto una = [&](size_t j) {
        return X[j] <= ax && Y[j] <= ay && X2[j] >= bx && Y2[j] >= by &&
               !(fara_egale && std::fabs(W[j] - fw) < EPS && std::fabs(H[j] - fh) < EPS);
    };
    size_t j = a;
#if defined(__SSE2__) || defined(_M_X64)
    const __m128d vax = _mm_set1_pd(ax), vay = _mm_set1_pd(ay), vbx = _mm_set1_pd(bx),
                  vby = _mm_set1_pd(by), vfw = _mm_set1_pd(fw), vfh = _mm_set1_pd(fh),
                  veps = _mm_set1_pd(EPS), semn = _mm_set1_pd(-0.0);
    for (; j + 2 <= b; j += 2) {
        __m128d m = _mm_and_pd(_mm_and_pd(_mm_cmple_pd(_mm_loadu_pd(X + j), vax),
                                          _mm_cmple_pd(_mm_loadu_pd(Y + j), vay)),
                               _mm_and_pd(_mm_cmpge_pd(_mm_loadu_pd(X2 + j), vbx),
                                          _mm_cmpge_pd(_mm_loadu_pd(Y2 + j), vby)));
        if (fara_egale) {
            const __m128d dw = _mm_andnot_pd(semn, _mm_sub_pd(_mm_loadu_pd(W + j), vfw));
            const __m128d dh = _mm_andnot_pd(semn, _mm_sub_pd(_mm_loadu_pd(H + j), vfh));
            m = _mm_andnot_pd(_mm_and_pd(_mm_cmplt_pd(dw, veps), _mm_cmplt_pd(dh, veps)), m);
        }
        if (_mm_movemask_pd(m)) return true;
    }
#endif
    for (; j < b; ++j)
        if (una(j)) return true;
    return false;
}

void Coloane::ocupa(const Drept& r) {
    const double rx = r.x, ry = r.y, rx2 = r.x + r.w, ry2 = r.y + r.h;
    noi.clear();
    // The rectangles `r` misses keep their order; the pieces of those it cuts
    // follow them.
    size_t n_vechi = 0;
    const auto una = [&](size_t j) {
        const double fx = x[j], fy = y[j], fx2 = x2[j], fy2 = y2[j];
        if (rx >= fx2 - EPS || rx2 <= fx + EPS || ry >= fy2 - EPS || ry2 <= fy + EPS) {
            if (n_vechi != j) muta(j, n_vechi);
            ++n_vechi;
            return;
        }
        const double fw = w[j], fh = h[j];
        if (rx > fx + EPS) noi.push_back({fx, fy, rx - fx, fh});
        if (rx2 < fx2 - EPS) noi.push_back({rx2, fy, fx2 - rx2, fh});
        if (ry > fy + EPS) noi.push_back({fx, fy, fw, ry - fy});
        if (ry2 < fy2 - EPS) noi.push_back({fx, ry2, fw, fy2 - ry2});
    };
    const size_t n = x.size();
    size_t j = 0;
#if defined(__SSE2__) || defined(_M_X64)
    // Most rectangles lie clear of `r`: two at a time, the same sums and
    // comparisons as one at a time.
    const __m128d vrx = _mm_set1_pd(rx), vry = _mm_set1_pd(ry), vrx2 = _mm_set1_pd(rx2),
                  vry2 = _mm_set1_pd(ry2), veps = _mm_set1_pd(EPS);
    double* col[] = {x.data(), y.data(), x2.data(), y2.data(), w.data(), h.data()};
    for (; j + 2 <= n; j += 2) {
        const __m128d fx = _mm_loadu_pd(col[0] + j), fy = _mm_loadu_pd(col[1] + j);
        const __m128d fx2 = _mm_loadu_pd(col[2] + j), fy2 = _mm_loadu_pd(col[3] + j);
        const __m128d lipsa = _mm_or_pd(_mm_or_pd(_mm_cmpge_pd(vrx, _mm_sub_pd(fx2, veps)),
                                                  _mm_cmple_pd(vrx2, _mm_add_pd(fx, veps))),
                                        _mm_or_pd(_mm_cmpge_pd(vry, _mm_sub_pd(fy2, veps)),
                                                  _mm_cmple_pd(vry2, _mm_add_pd(fy, veps))));
        if (_mm_movemask_pd(lipsa) == 3) {
            if (n_vechi != j)
                for (double* c : col)
                    _mm_storeu_pd(c + n_vechi, _mm_loadu_pd(c + j));
            n_vechi += 2;
            continue;
        }
        una(j);
        una(j + 1);
    }
#endif
    for (; j < n; ++j)
        una(j);
    taie(n_vechi);
    if (noi.empty()) return;
    // Only the new pieces are pruned, each against every rectangle, the
    // dropped ones included; of equal pieces the first made survives.
    for (const Drept& d : noi)
        adauga(d);
    const size_t n_toate = x.size();
    pastrat.assign(noi.size(), 0);
    for (size_t kk = 0; kk < noi.size(); ++kk) {
        const size_t k = n_vechi + kk;
        const double ax = x[k] + EPS, ay = y[k] + EPS, bx = x2[k] - EPS, by = y2[k] - EPS;
        // Siblings first: they are the likeliest to hold it.
        pastrat[kk] = !(cuprins_in(n_vechi, k, ax, ay, bx, by, false, 0, 0) ||
                        cuprins_in(k + 1, n_toate, ax, ay, bx, by, true, w[k], h[k]) ||
                        cuprins_in(0, n_vechi, ax, ay, bx, by, false, 0, 0));
    }
    size_t m = n_vechi;
    for (size_t kk = 0; kk < noi.size(); ++kk)
        if (pastrat[kk]) {
            if (m != n_vechi + kk) muta(n_vechi + kk, m);
            ++m;
        }
    taie(m);
}

Coloane& coloane() {
    thread_local Coloane c;
    return c;
}

} // namespace

void _imparte_in(const std::vector<Drept>& liber, const Drept& r, std::vector<Drept>& rez) {
    Coloane& c = coloane();
    c.din(liber);
    c.ocupa(r);
    c.lista(rez);
}

std::vector<Drept> _imparte(const std::vector<Drept>& liber, const Drept& r) {
    std::vector<Drept> rez;
    _imparte_in(liber, r, rez);
    return rez;
}

// --- contact edges and location ---

double _k(double v) {
    // Adding +0 turns -0 into 0, so both file under one hash.
    return numere::rotunjeste(v, 3) + 0.0;
}

_Muchii::_Muchii(const Colturi& bin, const Pozitii* poz) {
    v[_k(bin.x1)].emplace_back(bin.y1, bin.y2);
    v[_k(bin.x2)].emplace_back(bin.y1, bin.y2);
    o[_k(bin.y1)].emplace_back(bin.x1, bin.x2);
    o[_k(bin.y2)].emplace_back(bin.x1, bin.x2);
    if (poz)
        for (const auto& [i, p] : *poz)
            adauga(p.x, p.y, p.w, p.h);
}

void _Muchii::adauga(double x, double y, double w, double h) {
    v[_k(x)].emplace_back(y, y + h);
    v[_k(x + w)].emplace_back(y, y + h);
    o[_k(y)].emplace_back(x, x + w);
    o[_k(y + h)].emplace_back(x, x + w);
}

double _Muchii::contact(double x, double y, double w, double h) const {
    double total = 0.0;
    const auto suma = [&total](const std::unordered_map<double, Intervale>& m, double c, double lo,
                               double hi) {
        const auto it = m.find(_k(c));
        if (it == m.end()) return;
        for (const auto& [a, b] : it->second)
            total += std::max(0.0, std::min(b, hi) - std::max(a, lo));
    };
    suma(v, x, y, y + h);
    suma(v, x + w, y, y + h);
    suma(o, y, x, x + w);
    suma(o, y + h, x, x + w);
    return total;
}

namespace {

// `_loc` over any list: `n` rectangles, the j-th given by `la`(j).
template <typename La>
std::optional<Loc> loc_in(const Problema& pb, int i, size_t n, La&& la, const _Muchii* muchii,
                          Euristica eur) {
    std::optional<Loc> best;
    for (const Optiune& o : pb.optiuni_de(i)) {
        const double r = o.rot ? 1.0 : 0.0;
        for (size_t j = 0; j < n; ++j) {
            const Drept f = la(j);
            if (o.w > f.w + EPS || o.h > f.h + EPS) continue;
            const double dw = f.w - o.w, dh = f.h - o.h;
            std::array<double, 4> s{};
            switch (eur) {
            case Euristica::bl:
                s = {r, f.y + o.h, f.x, 0.0};
                break;
            case Euristica::bssf:
                s = {r, std::min(dw, dh), std::max(dw, dh), 0.0};
                break;
            case Euristica::blsf:
                s = {r, std::max(dw, dh), std::min(dw, dh), 0.0};
                break;
            case Euristica::baf:
                s = {r, f.w * f.h - o.w * o.h, std::min(dw, dh), 0.0};
                break;
            case Euristica::cp:
                if (!muchii) throw std::invalid_argument("the contact rule needs its edges");
                s = {r, -muchii->contact(f.x, f.y, o.w, o.h), f.y, f.x};
                break;
            }
            if (!best || s < best->s) best = Loc{s, f.x, f.y, o.w, o.h, o.u, o.rot};
        }
    }
    return best;
}

} // namespace

std::optional<Loc> _loc(const Problema& pb, int i, const std::vector<Drept>& liber,
                        const _Muchii* muchii, Euristica eur) {
    return loc_in(
        pb, i, liber.size(), [&liber](size_t j) { return liber[j]; }, muchii, eur);
}

AsezareP aseaza(const Problema& pb, const std::vector<int>& ordine, Euristica eur,
                const Pozitii* poz, const std::vector<Drept>* liber) {
    Pozitii p = poz ? *poz : Pozitii();
    // The free list stays in columns for the whole pass; its own instance, as
    // callers may be replaying into the shared one.
    thread_local Coloane lib;
    lib.din(liber ? *liber : pb.liber0);
    std::vector<int> rest;
    std::optional<_Muchii> muchii;
    if (eur == Euristica::cp) muchii.emplace(pb.bin, &p);
    for (int i : ordine) {
        const auto l = loc_in(
            pb, i, lib.marime(), [](size_t j) { return lib.la(j); }, muchii ? &*muchii : nullptr,
            eur);
        if (!l) {
            rest.push_back(i);
            continue;
        }
        p.seteaza(i, {l->x, l->y, l->w, l->h, l->u, l->rot});
        lib.ocupa({l->x, l->y, l->w, l->h});
        if (muchii) muchii->adauga(l->x, l->y, l->w, l->h);
    }
    std::vector<Drept> lista;
    lib.lista(lista);
    auto c = cost(pb, p, rest, lista);
    return std::make_shared<const Asezare>(std::move(p), std::move(rest), std::move(lista), c);
}

// --- cost ---

std::pair<Cheie, double> cost(const Problema& pb, const Pozitii& poz, const std::vector<int>& rest,
                              const std::vector<Drept>& liber) {
    double arie_rest = 0.0;
    for (int i : rest)
        arie_rest += pb.arie_de(i);
    arie_rest = rot1(arie_rest);
    double rotite = 0;
    double sus = pb.bin.y1, dreapta = pb.bin.x1;
    bool primul = true;
    for (const auto& [i, p] : poz) {
        if (p.rot) rotite += 1;
        sus = primul ? p.y + p.h : std::max(sus, p.y + p.h);
        dreapta = primul ? p.x + p.w : std::max(dreapta, p.x + p.w);
        primul = false;
    }
    double mare = 0.0;
    for (const Drept& f : liber)
        mare = std::max(mare, f.w * f.h);
    const Cheie c = cheie_cost(arie_rest, static_cast<double>(rest.size()), rotite,
                               rot1(sus - pb.bin.y1), rot1(dreapta - pb.bin.x1), mare);
    return {c, scalar(c, pb.bin.x2 - pb.bin.x1)};
}

Cheie cheie_cost(double arie_rest, double n_rest, double rotite, double folosit_, double latime,
                 double liber_mare_) {
    // Adding +0 turns -0 into 0: an empty sheet has no free rectangle to reward.
    const double mare = -numere::rotunjeste_par(liber_mare_ / 10000.0) + 0.0;
    if (n_rest != 0) return {arie_rest, n_rest, rotite, mare, folosit_, latime};
    return {arie_rest, n_rest, rotite, folosit_, mare, latime};
}

double scalar(const Cheie& c, double latime_zona) {
    const double s = (c[0] + 100000.0 * c[1]) + 2000.0 * c[2];
    if (c[1] != 0) return s + (0.3 * c[3]) * 10000.0;
    return s + (0.3 * c[3]) * latime_zona;
}

double folosit(const Cheie& c) {
    return c[1] != 0 ? c[4] : c[3];
}

double liber_mare(const Colturi& bin, const std::vector<Drept>& dreptunghiuri) {
    std::vector<Drept> lib{{bin.x1, bin.y1, bin.x2 - bin.x1, bin.y2 - bin.y1}};
    for (const Drept& d : dreptunghiuri)
        ocupa(lib, d);
    double mare = 0.0;
    for (const Drept& f : lib)
        mare = std::max(mare, f.w * f.h);
    return mare;
}

// --- random draws and the clock ---

int64_t Aleator::intreg(int64_t a, int64_t b) {
    if (b < a) throw std::invalid_argument("empty range");
    const auto n = static_cast<uint64_t>(b) - static_cast<uint64_t>(a);
    if (n == 0) return a;
    const int biti = std::bit_width(n);
    for (;;) {
        const uint64_t r = g_() >> (64 - biti);
        if (r <= n) return static_cast<int64_t>(static_cast<uint64_t>(a) + r);
    }
}

double ceas_real() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// --- orders, moves and the search ---

std::vector<std::vector<int>> ordini_clasice(const Problema& pb) {
    const std::vector<int> piese = pb.optiuni.chei();
    const auto ordine = [&](auto&& masura) {
        std::vector<int> o = piese;
        sorteaza_dupa(o, [&](int i) { return -masura(i); });
        return o;
    };
    return {
        ordine([&](int i) { return pb.arie_de(i); }),
        ordine([&](int i) {
            const auto [w, h] = cutie(pb, i);
            return std::max(w, h);
        }),
        ordine([&](int i) { return cutie(pb, i).second; }),
        ordine([&](int i) { return cutie(pb, i).first; }),
        ordine([&](int i) {
            const auto [w, h] = cutie(pb, i);
            return w + h;
        }),
        ordine([&](int i) {
            const auto [w, h] = cutie(pb, i);
            return std::min(w, h);
        }),
    };
}

std::vector<int> _vecine(const Asezare& asez, Aleator& rnd, size_t k) {
    std::vector<int> piese = asez.poz.chei();
    if (piese.size() <= k) return piese;
    const Pozitie& c = *asez.poz.gaseste(rnd.alege(piese));
    return cele_mai_apropiate(asez.poz, c.x + c.w / 2, c.y + c.h / 2, k);
}

std::vector<int> _langa_liber(const Asezare& asez, Aleator& rnd, size_t k) {
    if (asez.liber.empty()) return _vecine(asez, rnd, k);
    const Drept* ales = nullptr;
    double greutate = 0;
    for (const Drept& f : asez.liber) {
        const double g = f.w * f.h * (0.5 + rnd.real());
        if (!ales || g > greutate) {
            ales = &f;
            greutate = g;
        }
    }
    return cele_mai_apropiate(asez.poz, ales->x + ales->w / 2, ales->y + ales->h / 2, k);
}

namespace {

// Placements between two kept free lists of a layout's prefix.
constexpr size_t PAS_PREFIX = 4;

// The free lists after the first PAS_PREFIX, 2 PAS_PREFIX, ... placements of
// a layout in its map order; layouts that begin alike share them.
struct Prefixe {
    std::vector<std::shared_ptr<const std::vector<Drept>>> dupa;
};

// The placements of `asez` not in `afara`, in map order, into `poz`, and the
// free list they leave into `lib`. With `din`, the prefixes of `asez`, the
// replay starts after the kept placements before the first one left out;
// `spre` receives the prefixes of what is kept. The lists are those of a
// replay from the start.
void reia(const Problema& pb, const Asezare& asez, const std::unordered_set<int>& afara,
          const Prefixe* din, Prefixe* spre, Pozitii& poz, std::vector<Drept>& lib) {
    size_t primul = 0;
    for (const auto& [i, p] : asez.poz) {
        if (afara.count(i)) break;
        ++primul;
    }
    const size_t m0 = din ? std::min(primul / PAS_PREFIX, din->dupa.size()) : 0;
    if (spre) {
        spre->dupa.clear();
        if (din)
            spre->dupa.assign(din->dupa.begin(),
                              din->dupa.begin() + static_cast<std::ptrdiff_t>(m0));
    }
    Coloane& c = coloane();
    c.din(m0 ? *din->dupa[m0 - 1] : pb.liber0);
    size_t pusi = 0;
    for (const auto& [i, p] : asez.poz) {
        if (afara.count(i)) continue;
        poz.seteaza(i, p);
        if (pusi++ < m0 * PAS_PREFIX) continue;
        c.ocupa({p.x, p.y, p.w, p.h});
        if (spre && pusi % PAS_PREFIX == 0) {
            auto v = std::make_shared<std::vector<Drept>>();
            c.lista(*v);
            spre->dupa.push_back(std::move(v));
        }
    }
    c.lista(lib);
}

std::shared_ptr<const Prefixe> prefixe_de(const Problema& pb, const Asezare& asez) {
    auto r = std::make_shared<Prefixe>();
    Pozitii poz;
    std::vector<Drept> lib;
    reia(pb, asez, {}, nullptr, r.get(), poz, lib);
    return r;
}

// How a move picks the group it takes out: a draw below `vecine` takes a
// piece and its neighbours, one below `langa` (while pieces are left over)
// the pieces next to a large free rectangle, any other a random sample; the
// group has 2 to `k_max` pieces. The group is put back `incercari` times,
// each with its own order and rule, and the best of them kept (the first of
// equals).
struct Profil {
    double vecine, langa;
    int64_t k_max;
    int incercari;
};
constexpr Profil MUTARE{0.4, 0.75, 8, 1};

// The move of `scoate_si_pune` under `profil`, replaying from the prefixes of
// `asez` when given and leaving those of the new layout in `spre`.
AsezareP scoate_si_pune_din(const Problema& pb, const Asezare& asez, Aleator& rnd,
                            const Profil& profil, const Prefixe* din, Prefixe* spre) {
    const size_t n = static_cast<size_t>(asez.poz.size());
    if (n == 0) return aseaza(pb, asez.rest, o_euristica(rnd));
    const auto k = static_cast<size_t>(rnd.intreg(
        2, std::max<int64_t>(2, std::min<int64_t>(profil.k_max, static_cast<int64_t>(n / 2 + 1)))));
    const double fel = rnd.real();
    std::vector<int> scoase;
    if (fel < profil.vecine)
        scoase = _vecine(asez, rnd, k);
    else if (fel < profil.langa && !asez.rest.empty())
        scoase = _langa_liber(asez, rnd, k);
    else
        scoase = rnd.esantion(asez.poz.chei(), std::min(k, n));

    const std::unordered_set<int> afara(scoase.begin(), scoase.end());
    Pozitii poz;
    std::vector<Drept> lib;
    reia(pb, asez, afara, din, spre, poz, lib);

    std::vector<int> de_pus = scoase;
    de_pus.insert(de_pus.end(), asez.rest.begin(), asez.rest.end());
    AsezareP ales;
    for (int t = 0; t < profil.incercari; ++t) {
        std::vector<int> noi = de_pus;
        const double r = rnd.real();
        if (r < 0.5) {
            sorteaza_dupa(noi, [&](int i) { return -pb.arie_de(i); });
            if (noi.size() > 1 && rnd.real() < 0.5) {
                std::vector<size_t> locuri(noi.size());
                for (size_t j = 0; j < locuri.size(); ++j)
                    locuri[j] = j;
                const auto ab = rnd.esantion(locuri, 2);
                std::swap(noi[ab[0]], noi[ab[1]]);
            }
        } else if (r < 0.8) {
            sorteaza_dupa(noi, [&](int i) {
                const auto [w, h] = cutie(pb, i);
                return -std::max(w, h);
            });
        } else {
            rnd.amesteca(noi);
        }
        AsezareP a = aseaza(pb, noi, o_euristica(rnd), &poz, &lib);
        if (!ales || a->cost < ales->cost) ales = std::move(a);
    }
    return ales;
}

} // namespace

AsezareP scoate_si_pune(const Problema& pb, const Asezare& asez, Aleator& rnd) {
    return scoate_si_pune_din(pb, asez, rnd, MUTARE, nullptr, nullptr);
}

namespace {

// The problem cut to `lung` from its lower edge; already in the packing frame.
Problema scurtata(const Problema& pb, double lung) {
    Colturi b = pb.bin;
    b.y2 = b.y1 + lung;
    return Problema(b, pb.ocupat, pb.optiuni, pb.arie);
}

// `asez` carried into the shorter `scurt`: what reaches past its end is placed
// again, largest first.
AsezareP in_scurtata(const Problema& scurt, const Asezare& asez) {
    Pozitii poz;
    std::vector<Drept> lib = scurt.liber0;
    std::vector<int> noi;
    for (const auto& [i, p] : asez.poz) {
        if (p.y + p.h > scurt.bin.y2 + EPS) {
            noi.push_back(i);
            continue;
        }
        poz.seteaza(i, p);
        ocupa(lib, {p.x, p.y, p.w, p.h});
    }
    sorteaza_dupa(noi, [&](int i) { return -scurt.arie_de(i); });
    noi.insert(noi.end(), asez.rest.begin(), asez.rest.end());
    return aseaza(scurt, noi, Euristica::bssf, &poz, &lib);
}

// A layout of a shortened problem, with the free list and cost of the whole.
AsezareP pe_intreaga(const Problema& pb, const Asezare& a) {
    std::vector<Drept> lib = pb.liber0;
    for (const auto& [i, p] : a.poz)
        ocupa(lib, {p.x, p.y, p.w, p.h});
    auto c = cost(pb, a.poz, a.rest, lib);
    return std::make_shared<const Asezare>(a.poz, a.rest, std::move(lib), c);
}

// One annealing walk of ruin-and-recreate moves over `pb`, from `start`;
// `bun` is called with each new best and returns false to end the walk.
template <typename Bun>
AsezareP recoace(const Problema& pb, AsezareP start, Aleator& rnd, const Profil& profil,
                 const std::function<bool()>& gata, Bun&& bun) {
    // Each layout walks with its prefixes, so that a move replays only what
    // follows the first piece it takes out.
    struct Cu {
        AsezareP a;
        std::shared_ptr<const Prefixe> p;
    };
    Cu cur{start, prefixe_de(pb, *start)}, best = cur;
    const double temp0 = std::max(1.0, 0.01 * std::fabs(best.a->s));
    double temp = temp0;
    int64_t pasi = 0;
    while (!gata()) {
        ++pasi;
        auto p = std::make_shared<Prefixe>();
        Cu noua{scoate_si_pune_din(pb, *cur.a, rnd, profil, cur.p.get(), p.get()), p};
        const double d = noua.a->s - cur.a->s;
        if (noua.a->cost <= cur.a->cost)
            cur = noua;
        else if (rnd.real() < std::exp(std::min(0.0, -d / std::max(temp, 1e-09))))
            cur = noua;
        if (cur.a->cost < best.a->cost) {
            best = cur;
            if (!bun(best.a)) return best.a;
        }
        temp *= 0.997;
        if (pasi % 400 == 0) {
            cur = best;
            temp = temp0;
        }
    }
    return best.a;
}

// Moves a shortened strip may take to hold every piece before it is let out.
constexpr int64_t PASI_STRANGERE = 4000;
// The first cut, as a share of the best length; small, since a strip that
// does not fill costs a whole allowance of moves; halved after each strip
// that does not fill, down to the step of the lengths (`pas_lungime`).
constexpr double PARTE_STRANGERE = 0.005;
// A cut strip leaves pieces over until it fills, and what fills it is most
// often a larger group taken out next to a large free rectangle. Replaying
// the kept pieces costs several times putting the group back, so each group
// is put back three ways.
constexpr Profil MUTARE_STRANSA{0.1, 0.9, 12, 3};

// Every length a layout can have is a sum of piece sizes along the strip
// and of the occupied zones' edges, so a cut by less than their common step
// gains nothing that a cut by the step does not. The coarsest of a few round
// steps they are all multiples of, else the tenth of a millimetre the cost
// rounds lengths to.
double pas_lungime(const Problema& pb) {
    std::vector<double> v;
    for (const auto& [i, opt] : pb.optiuni)
        for (const Optiune& o : opt)
            v.push_back(o.h);
    for (const Drept& z : pb.ocupat) {
        v.push_back(z.y - pb.bin.y1);
        v.push_back(z.y + z.h - pb.bin.y1);
    }
    for (double g : {100.0, 50.0, 25.0, 20.0, 10.0, 5.0, 2.0, 1.0, 0.5, 0.25, 0.2}) {
        const auto multiplu = [g](double x) { return std::fabs(x / g - std::round(x / g)) < 1e-6; };
        if (std::all_of(v.begin(), v.end(), multiplu)) return g;
    }
    return 0.1;
}

} // namespace

std::pair<AsezareP, AsezareP> cauta(const Problema& pb, double timp, int64_t seed,
                                    const std::function<bool()>& opreste, const Ceas& ceas,
                                    const std::function<void(const AsezareP&)>& la_best) {
    // A NaN budget would never run out.
    if (std::isnan(timp)) timp = 0.0;
    const double t_stop = ceas() + timp;
    Aleator rnd(seed);
    AsezareP prima, best;
    const auto nou_best = [&](AsezareP b) {
        best = std::move(b);
        if (la_best) la_best(best);
    };
    // No budget means one layout, also on a clock too coarse to have moved.
    const auto gata = [&] {
        if (ceas() > t_stop || timp <= 0) return true;
        return opreste ? opreste() : false;
    };
    for (const auto& o : ordini_clasice(pb)) {
        for (Euristica e : EURISTICI) {
            if (prima && gata()) break;
            AsezareP a = aseaza(pb, o, e);
            if (!prima) prima = a;
            if (!best || a->cost < best->cost) nou_best(a);
        }
    }
    if (pb.optiuni.empty()) return {best, prima};

    // While pieces are left over, the walk over the whole zone.
    if (!best->rest.empty())
        recoace(pb, best, rnd, MUTARE, gata, [&](const AsezareP& b) {
            nou_best(b);
            return !best->rest.empty();
        });

    // Once every piece is placed the only gain left is a shorter strip, and a
    // walk over the whole zone finds it slowly: the cost sees a shorter strip
    // only when the highest piece comes down. So the zone is cut a little
    // shorter than the best layout and the walk asked to fit everything in
    // it; each success cuts again, a strip that does not fill in time is cut
    // by less, and one cut by a single step is tried again as it is: a larger
    // cut would fill still less often.
    const double pas = pas_lungime(pb);
    double parte = PARTE_STRANGERE;
    while (best->rest.empty() && !gata()) {
        const double lung_best = folosit(best->cost);
        const double taie = std::max(pas, std::ceil(lung_best * parte / pas - 1e-9) * pas);
        const double lung = lung_best - taie;
        if (!(lung > 0)) break;
        const Problema scurt = scurtata(pb, lung);
        int64_t pasi = 0;
        bool plin = false;
        const auto gata_scurt = [&] { return gata() || ++pasi > PASI_STRANGERE; };
        const auto incearca = [&](const AsezareP& a) {
            if (!a->rest.empty()) return true;
            AsezareP intreaga = pe_intreaga(pb, *a);
            // Shorter but with more pieces turned is not better: walk on.
            if (!(intreaga->cost < best->cost)) return true;
            nou_best(std::move(intreaga));
            plin = true;
            return false;
        };
        AsezareP start = in_scurtata(scurt, *best);
        if (incearca(start)) recoace(scurt, start, rnd, MUTARE_STRANSA, gata_scurt, incearca);
        if (!plin && taie > pas) parte /= 2;
    }
    return {best, prima};
}

} // namespace nest_drept
