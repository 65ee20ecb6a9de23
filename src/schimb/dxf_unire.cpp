// Open pieces of one layer whose ends fall into the same 0.01 mm cell are
// chained, and a chain that comes back to its start is closed.

#include "model/oprire_citire.h"
#include "schimb/dxf_io.h"

#include <QHash>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>

namespace dxf_io {

namespace {

using Cheie = std::pair<double, double>;

uint64_t amesteca(uint64_t x) {
    x ^= x >> 33;
    x *= 0xff51afd7ed558ccdULL;
    x ^= x >> 33;
    x *= 0xc4ceb9fe1a85ec53ULL;
    return x ^ (x >> 33);
}

uint64_t biti(double d) {
    uint64_t u;
    std::memcpy(&u, &d, sizeof u);
    return u;
}

// One layer's open pieces, their vertices side by side: a chain takes its
// pieces from anywhere in the pool.
struct Piscina {
    QString layer;
    std::vector<Punct3> varfuri;
    std::vector<size_t> inceput{0}; // piece i: varfuri[inceput[i] .. inceput[i + 1])

    size_t n() const { return inceput.size() - 1; }
    const Punct3* v(size_t i) const { return varfuri.data() + inceput[i]; }
    size_t marime(size_t i) const { return inceput[i + 1] - inceput[i]; }
    void adauga(const geometrie::Varfuri& vf) {
        varfuri.insert(varfuri.end(), vf.begin(), vf.end());
        inceput.push_back(varfuri.size());
    }
};

// The end keys of a pool: each end's group of equal keys, and per group the
// pieces with an end there in ascending order (a piece with both ends in
// one group twice). The ends are first dealt by a hash of their key into
// buckets small enough for the cache, then grouped bucket by bucket: large
// pools stay in step with their size.
struct Index {
    std::vector<uint32_t> grup;    // at 2i the start's group of piece i, at 2i+1 its end's
    std::vector<uint32_t> inceput; // per group the start of its run in `piese`, and the total
    std::vector<uint32_t> piese;

    explicit Index(const Piscina& p) {
        const size_t n = p.n(), m = 2 * n;
        struct Capat {
            Cheie k;
            uint64_t h;
            uint32_t e;
        };
        int b = 0;
        while (b < 16 && (size_t{2048} << b) < m)
            ++b;
        const size_t galeti = size_t{1} << b;
        auto galeata = [&](uint64_t h) { return b ? static_cast<size_t>(h >> (64 - b)) : 0; };
        auto capat = [&](size_t e) {
            const Punct3& v = e % 2 ? p.v(e / 2)[p.marime(e / 2) - 1] : p.v(e / 2)[0];
            Capat c;
            c.k = _cheie(v);
            c.h = amesteca(biti(c.k.first) * 0x9e3779b97f4a7c15ULL ^ biti(c.k.second));
            c.e = static_cast<uint32_t>(e);
            return c;
        };
        // Counted, then dealt: the keys are cheaper to make twice than to keep.
        std::vector<uint32_t> la(galeti + 1, 0);
        for (size_t e = 0; e < m; ++e)
            ++la[galeata(capat(e).h) + 1];
        for (size_t i = 0; i < galeti; ++i)
            la[i + 1] += la[i];
        const std::unique_ptr<Capat[]> dupa(new Capat[m]);
        {
            std::vector<uint32_t> poz(la.begin(), la.end() - 1);
            for (size_t e = 0; e < m; ++e) {
                const Capat c = capat(e);
                dupa[poz[galeata(c.h)]++] = c;
            }
        }
        grup.resize(m);
        // Per bucket: its keys, each a group.
        std::vector<uint32_t> sloturi;
        std::vector<Cheie> chei;
        uint32_t grupuri = 0;
        for (size_t g = 0; g < galeti; ++g) {
            const size_t i0 = la[g], i1 = la[g + 1];
            if (i0 == i1) continue;
            size_t t = 16;
            while (t < 2 * (i1 - i0))
                t *= 2;
            sloturi.assign(t, UINT32_MAX);
            chei.clear();
            for (size_t i = i0; i < i1; ++i) {
                const Capat& c = dupa[i];
                size_t s = c.h & (t - 1);
                while (sloturi[s] != UINT32_MAX && chei[sloturi[s]] != c.k)
                    s = (s + 1) & (t - 1);
                if (sloturi[s] == UINT32_MAX) {
                    sloturi[s] = static_cast<uint32_t>(chei.size());
                    chei.push_back(c.k);
                }
                grup[c.e] = grupuri + sloturi[s];
            }
            grupuri += static_cast<uint32_t>(chei.size());
        }
        // Groups numbered by their first end, so that ends near in the file
        // have groups near in the tables; then the runs of `piese`.
        std::vector<uint32_t> nou(grupuri, UINT32_MAX);
        uint32_t urm = 0;
        for (uint32_t& x : grup) {
            if (nou[x] == UINT32_MAX) nou[x] = urm++;
            x = nou[x];
        }
        inceput.assign(grupuri + 1, 0);
        for (const uint32_t x : grup)
            ++inceput[x + 1];
        for (size_t i = 0; i < grupuri; ++i)
            inceput[i + 1] += inceput[i];
        std::vector<uint32_t> poz(inceput.begin(), inceput.end() - 1);
        piese.resize(m);
        for (size_t e = 0; e < m; ++e)
            piese[poz[grup[e]]++] = static_cast<uint32_t>(e / 2);
    }
};

// One piece of a chain, taken as it is or turned.
struct Pas {
    uint32_t piesa;
    bool intoarsa;
};
// A chain: its seed at `inceput` in the steps, then n1 pieces grown at its
// end and n2 grown from the seed's start once the chain was turned.
struct Lant {
    size_t inceput;
    uint32_t n1, n2;
    bool intors, inchis;
};

// Appends `b` (already turned to start where the chain ends) to the chain.
void adauga(geometrie::Varfuri& lant, const geometrie::Varfuri& b) {
    lant.back().b = b.front().b;
    lant.insert(lant.end(), b.begin() + 1, b.end());
}

} // namespace

namespace {

// Round half to even, as std::nearbyint in the default rounding mode, without
// the library call: adding and taking away 2^52 leaves the nearest integer.
double la_intreg(double x) {
    constexpr double M = 4503599627370496.0; // 2^52
    if (!(std::fabs(x) < M)) return x;       // already whole (or not a number)
    return x >= 0 ? (x + M) - M : -((-x + M) - M);
}

} // namespace

std::pair<double, double> _cheie(const Punct3& p) {
    // Rounded quotients stay doubles: a huge coordinate has no integer.
    // + 0.0 makes -0 and 0 one key.
    return {la_intreg(p.x / LIPIRE) + 0.0, la_intreg(p.y / LIPIRE) + 0.0};
}

geometrie::Varfuri _intoarce(const geometrie::Varfuri& vf) {
    const size_t n = vf.size();
    geometrie::Varfuri r(n);
    for (size_t k = 0; k < n; ++k) {
        const Punct3& v = vf[n - 1 - k];
        double b;
        if (geometrie::e_control(v.b))
            b = v.b;
        else if (k == n - 1)
            b = 0.0;
        else {
            const double prec = vf[n - 2 - k].b;
            b = geometrie::e_control(prec) ? 0.0 : -prec;
        }
        r[k] = {v.x, v.y, b};
    }
    return r;
}

std::vector<Bucata> _uneste(std::vector<Bucata> bucati) {
    std::vector<Bucata> rez;
    // Open pieces per layer, layers in the order of their first open piece.
    // Each piece's vertices are given up as they move: a file's one long
    // curve is held twice at most.
    QHash<QString, size_t> index_layer;
    std::vector<Piscina> piscine;
    size_t ultima = SIZE_MAX;
    for (Bucata& b : bucati) {
        model::pas_citire();
        if (b.vf.size() < 2) continue;
        if (b.inchisa) {
            rez.push_back({b.layer, std::move(b.vf), true});
            continue;
        }
        if (b.vf.size() > 2) {
            const Punct3 &a = b.vf.front(), &z = b.vf.back();
            if (std::hypot(z.x - a.x, z.y - a.y) < LIPIRE) {
                b.vf.pop_back();
                rez.push_back({b.layer, std::move(b.vf), true});
                continue;
            }
        }
        // Pieces of one layer mostly come one after another.
        if (ultima == SIZE_MAX || piscine[ultima].layer != b.layer) {
            auto it = index_layer.constFind(b.layer);
            if (it == index_layer.cend()) {
                it = index_layer.insert(b.layer, piscine.size());
                piscine.push_back({b.layer, {}, {0}});
            }
            ultima = *it;
        }
        piscine[ultima].adauga(b.vf);
        geometrie::Varfuri().swap(b.vf);
    }
    for (Piscina& p : piscine) {
        const Index idx(p);
        const size_t n = p.n();
        std::vector<char> folosit(n, 0);
        std::vector<uint32_t> cursor(idx.inceput.begin(), idx.inceput.end() - 1);
        // The first piece not yet used with an end in group g.
        auto urmatorul = [&](uint32_t g) -> std::optional<uint32_t> {
            uint32_t& j = cursor[g];
            while (j < idx.inceput[g + 1] && folosit[idx.piese[j]])
                ++j;
            if (j == idx.inceput[g + 1]) return std::nullopt;
            return idx.piese[j];
        };
        // First which pieces each chain takes, on the end groups alone; then
        // the vertex lists, read ahead: the pieces of a chain lie anywhere.
        std::vector<Pas> pasi;
        std::vector<Lant> lanturi;
        for (size_t s = 0; s < n; ++s) {
            if (folosit[s]) continue;
            folosit[s] = 1;
            Lant l{pasi.size(), 0, 0, false, false};
            pasi.push_back({static_cast<uint32_t>(s), false});
            size_t varfuri = p.marime(s);
            uint32_t g_prim = idx.grup[2 * s], g_ultim = idx.grup[2 * s + 1];
            for (int faza = 0; faza < 2; ++faza) {
                while (!(varfuri >= 3 && g_prim == g_ultim)) {
                    const std::optional<uint32_t> i = urmatorul(g_ultim);
                    if (!i) break;
                    folosit[*i] = 1;
                    const bool intoarsa = idx.grup[2 * *i] != g_ultim;
                    g_ultim = idx.grup[2 * *i + (intoarsa ? 0 : 1)];
                    pasi.push_back({*i, intoarsa});
                    varfuri += p.marime(*i) - 1;
                    ++(faza == 0 ? l.n1 : l.n2);
                }
                if (faza == 0) {
                    if (g_prim == g_ultim) break;
                    std::swap(g_prim, g_ultim);
                    l.intors = true;
                }
            }
            l.inchis = varfuri > 2 && g_prim == g_ultim;
            lanturi.push_back(l);
        }
        auto bucata = [&](size_t k) {
            if (k + 6 < pasi.size()) __builtin_prefetch(p.v(pasi[k + 6].piesa));
            const Punct3* v = p.v(pasi[k].piesa);
            return geometrie::Varfuri(v, v + p.marime(pasi[k].piesa));
        };
        for (const Lant& l : lanturi) {
            geometrie::Varfuri lant = bucata(l.inceput);
            size_t k = l.inceput + 1;
            for (uint32_t j = 0; j < l.n1 + l.n2; ++j, ++k) {
                if (j == l.n1 && l.intors) lant = _intoarce(lant);
                const geometrie::Varfuri b = bucata(k);
                adauga(lant, pasi[k].intoarsa ? _intoarce(b) : b);
            }
            if (l.intors) {
                if (l.n2 == 0) lant = _intoarce(lant);
                lant = _intoarce(lant);
            }
            if (l.inchis) lant.pop_back();
            rez.push_back({p.layer, std::move(lant), l.inchis});
        }
        std::vector<Punct3>().swap(p.varfuri);
    }
    return rez;
}

} // namespace dxf_io
