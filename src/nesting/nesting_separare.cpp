// The overlap squeeze: a layout is pushed into a shorter frame and its
// overlaps are worked away piece by piece, the way the best strip packers
// shorten a layout that bottom-left placement can no longer improve.

#include "nesting/nesting_intern.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <unordered_map>

namespace nesting {

namespace {

// A piece while the overlaps are worked away: its angle and where its
// outline's reference point stands.
struct Bucata {
    int i;
    double u, tx, ty;
    int forma;
    // Its outline at that angle, numbered among the attempt's outline-angles.
    int sa;
    // The outline grown by the spacing at that angle, as the no-fit
    // polygons read it, and its box where it stands: a move reads the
    // boxes of every piece at each sample.
    const Geo* um;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    void incadreaza() {
        const geos::Anvelopa& c = um->cutie;
        x1 = c.xmin + tx;
        y1 = c.ymin + ty;
        x2 = c.xmax + tx;
        y2 = c.ymax + ty;
    }
};

// Samples drawn over the frame and near the piece, per move.
constexpr int MOSTRE_DEPARTE = 250;
constexpr int MOSTRE_APROAPE = 100;
// The shortest step tried, as a share of the used length.
constexpr double PAS_MIN = 0.0005;
// Most rounds of one attempt, whatever its patience.
constexpr int RUNDE_MAX = 1500;
// A pair still overlapping after a round weighs CRESTERE times more, and up
// to CRESTERE_ADANC more again for the deepest. Weights that climb fast
// make a piece jump deep into a neighbour it has not met yet, and the
// overlaps of a dense layout then grow instead of clearing.
constexpr double CRESTERE = 1.1, CRESTERE_ADANC = 0.3;

// Keyed tables read at every sample: a plain array while the keys are few,
// a hash map beyond. `gol` is what a key not set reads.
constexpr uint64_t CHEI_DENSE = 1 << 18;
template <typename T> class Tabel {
public:
    Tabel(uint64_t chei, T gol) : gol_(gol) {
        if (chei <= CHEI_DENSE) d_.assign(chei, gol);
    }
    T operator[](uint64_t c) const {
        if (!d_.empty()) return d_[c];
        const auto it = m_.find(c);
        return it == m_.end() ? gol_ : it->second;
    }
    void pune(uint64_t c, T v) {
        if (!d_.empty())
            d_[c] = v;
        else
            m_[c] = v;
    }
    // Every value through f; those that come back `gol` are dropped.
    template <typename F> void pe_toate(F&& f) {
        for (T& v : d_)
            v = f(v);
        for (auto it = m_.begin(); it != m_.end();)
            it = (it->second = f(it->second)) == gol_ ? m_.erase(it) : std::next(it);
    }

private:
    T gol_;
    std::vector<T> d_;
    std::unordered_map<uint64_t, T> m_;
};

class Separare {
public:
    Separare(_Asezator& A_, const Notata& cel, double capat_, nest_drept::Aleator& rnd_)
        : A(A_), rnd(rnd_), capat(capat_) {
        std::map<std::pair<int, double>, int> numar;
        for (const auto& [i, l] : cel.asezate) {
            const int f = A.forma.at(i);
            auto& v = sa_.emplace_back();
            for (double u : A.rotiri)
                v.emplace_back(
                    u, numar.try_emplace({f, u}, static_cast<int>(numar.size())).first->second);
            if (std::find(A.rotiri.begin(), A.rotiri.end(), l->unghi) == A.rotiri.end())
                v.emplace_back(
                    l->unghi,
                    numar.try_emplace({f, l->unghi}, static_cast<int>(numar.size())).first->second);
            b.push_back({i, l->unghi, l->tx, l->ty, f, al_sa(b.size(), l->unghi),
                         &A._umflata(i, l->unghi, {})});
            b.back().incadreaza();
        }
        n = b.size();
        W = Tabel<double>(n * n, 1.0);
        sa_n = numar.size();
        nfp_ = Tabel<const Contur*>(sa_n * sa_n, nullptr);
        Wf.assign(n, 1.0);
        for (const Bucata& x : b) {
            double lat = 0;
            for (double u : unghiuri(x))
                lat = std::max(lat, latura(x.i, u));
            scara = std::max(scara, lat);
        }
    }

    // Pushes every piece inside the shorter frame; false when one cannot
    // stand in it at any of its angles.
    bool inauntru_cadrului() {
        for (size_t k = 0; k < n; ++k) {
            Bucata& x = b[k];
            if (incape(x.i, x.u)) {
                aduce(x);
                continue;
            }
            bool pus = false;
            for (double u : unghiuri(x))
                if (incape(x.i, u)) {
                    pune_unghi(k, u);
                    aduce(x);
                    pus = true;
                    break;
                }
            if (!pus) return false;
        }
        pastrat = b;
        return true;
    }

    enum class Stare { libera, renuntat, taiata };

    // Rounds until nothing overlaps (libera), or `rabdare` rounds without
    // less overlap (renuntat: the positions of least overlap are kept), or
    // the stop test (taiata: called again, it goes on with the round where
    // it stopped, the weights and the positions as they were).
    Stare ruleaza(int rabdare, const Opreste& gata, int64_t& runde) {
        for (;;) {
            while (urm < ordine.size()) {
                if (gata()) return Stare::taiata;
                muta(ordine[urm++]);
            }
            if (runde_facute >= RUNDE_MAX) break;
            if (gata()) return Stare::taiata;
            ++runde_facute;
            ++runde;
            std::vector<char> calcata(n, 0);
            double total = 0, maxim = 0;
            std::vector<std::pair<size_t, double>> perechi;
            for (size_t k = 0; k < n; ++k) {
                Mobil m = mobil(k, b[k].u);
                if (const double d = adanc_fix(m, b[k].tx, b[k].ty); d > 0) {
                    calcata[k] = 1;
                    total += d;
                    maxim = std::max(maxim, d);
                    Wf[k] *= 1.3;
                } else {
                    Wf[k] = std::max(1.0, 0.95 * Wf[k]);
                }
                for (size_t j = 0; j < k; ++j) {
                    const double d = adanc(j, m, b[k].tx, b[k].ty);
                    if (d > 0) {
                        calcata[j] = calcata[k] = 1;
                        total += d;
                        maxim = std::max(maxim, d);
                        perechi.emplace_back(cheie(j, k), d);
                    }
                }
            }
            if (total == 0) return Stare::libera;
            // Pairs that keep overlapping weigh more, the deepest most; the
            // others fall back towards 1.
            std::vector<double> noi;
            for (const auto& [p, d] : perechi)
                noi.push_back(std::min(1e6, pondere(p) * (CRESTERE + CRESTERE_ADANC * d / maxim)));
            W.pe_toate([](double w) { return w * 0.95 <= 1.0 ? 1.0 : w * 0.95; });
            for (size_t q = 0; q < perechi.size(); ++q)
                W.pune(perechi[q].first, noi[q]);
            if (total < 0.999 * cel_mai_putin) {
                cel_mai_putin = total;
                pastrat = b;
                fara = 0;
            } else if (++fara >= rabdare) {
                break;
            }
            ordine.clear();
            for (size_t k = 0; k < n; ++k)
                if (calcata[k]) ordine.push_back(k);
            rnd.amesteca(ordine);
            urm = 0;
        }
        b = std::move(pastrat);
        return Stare::renuntat;
    }

    // The layout: the pieces in score order, each where it stands when it
    // passes the placer's exact test, with no overlap tolerated, against
    // those before it; the rest put back by the placer in the frame, largest
    // first. None when one of them finds no place, or when stopped
    // (`taiata` then says so). The placer's own tolerance would keep the
    // slivers the rounds leave, and short spacing.
    std::optional<Asezate> asezare(const Opreste& gata, bool& taiata) {
        taiata = false;
        std::vector<size_t> dupa_scor(n);
        for (size_t k = 0; k < n; ++k)
            dupa_scor[k] = k;
        std::stable_sort(dupa_scor.begin(), dupa_scor.end(), [this](size_t x, size_t y) {
            return A.scor(b[x].tx, b[x].ty) < A.scor(b[y].tx, b[y].ty);
        });
        Asezate a;
        std::vector<int> rest;
        for (size_t k : dupa_scor) {
            if (gata()) {
                taiata = true;
                return std::nullopt;
            }
            const Bucata& x = b[k];
            if (Loc l = A.incearca(x.i, x.u, x.tx, x.ty, A.scor(x.tx, x.ty), a, true))
                a.seteaza(x.i, std::move(l));
            else
                rest.push_back(x.i);
        }
        std::stable_sort(rest.begin(), rest.end(),
                         [this](int x, int y) { return A.arie(x) > A.arie(y); });
        for (int i : rest) {
            if (gata()) {
                taiata = true;
                return std::nullopt;
            }
            Loc l = A.loc(i, a);
            // A location search the stop cut short found nothing: the
            // attempt is cut, not lost.
            if (!l) {
                taiata = gata();
                return std::nullopt;
            }
            a.seteaza(i, std::move(l));
        }
        return a;
    }

private:
    std::vector<double> unghiuri(const Bucata& x) const {
        std::vector<double> v = A.rotiri;
        if (std::find(v.begin(), v.end(), x.u) == v.end()) v.insert(v.begin(), x.u);
        return v;
    }

    double latura(int i, double u) const {
        const geos::Anvelopa& c = A.orientata(i, u).B.cutie;
        return std::max(c.xmax, c.ymax);
    }

    // Where the reference point of piece i at angle u may stand: the
    // frame, shortened at `capat` along the fill direction.
    geos::Anvelopa loc_ref(int i, double u) const {
        const geos::Anvelopa& c = A.orientata(i, u).B.cutie;
        const geos::Anvelopa& f = A.cadru;
        const double x2 = A.vertical ? capat : f.xmax, y2 = A.vertical ? f.ymax : capat;
        return {f.xmin, f.ymin, x2 - c.xmax, y2 - c.ymax};
    }

    static bool incape(const geos::Anvelopa& r) { return r.xmax >= r.xmin && r.ymax >= r.ymin; }
    bool incape(int i, double u) const { return incape(loc_ref(i, u)); }

    void aduce(Bucata& x) const {
        const geos::Anvelopa r = loc_ref(x.i, x.u);
        x.tx = std::clamp(x.tx, r.xmin, r.xmax);
        x.ty = std::clamp(x.ty, r.ymin, r.ymax);
        x.incadreaza();
    }

    // Piece k at angle u as the overlap tests read it. The no-fit polygons
    // with the pieces where they stand are looked up once each: a move
    // reads them hundreds of times while only piece k moves.
    struct Mobil {
        size_t k;
        double w, h;
        int sa;
        CheieLoc cheie;
        const GEOSGeometry* B;
        const Contur* fix;
        std::vector<const Contur*> cu;
    };
    Mobil mobil(size_t k, double u) {
        const geos::Anvelopa& c = A.orientata(b[k].i, u).B.cutie;
        return {k,
                c.xmax,
                c.ymax,
                al_sa(k, u),
                {b[k].forma, u},
                A.orientata_forma(b[k].i, u).B.get(),
                &A._interzis_fix_tinut(b[k].i, u, {}).c(),
                std::vector<const Contur*>(n, nullptr)};
    }

    // The no-fit polygon of the moving piece with piece j where it stands:
    // a move reads it hundreds of times, an attempt thousands.
    const Contur* nfp(size_t j, Mobil& m) {
        const Contur*& v = m.cu[j];
        if (v) return v;
        const Bucata& p = b[j];
        const uint64_t c = static_cast<uint64_t>(p.sa) * sa_n + static_cast<uint64_t>(m.sa);
        v = nfp_[c];
        if (!v) {
            v = &A.calc.tinut_sau_fa({p.forma, p.u}, p.um->get(), m.cheie, m.B).c();
            nfp_.pune(c, v);
        }
        return v;
    }

    int al_sa(size_t k, double u) const {
        for (const auto& [v, id] : sa_[k])
            if (v == u) return id;
        return -1;
    }

    bool atinge(size_t j, const Mobil& m, double tx, double ty) const {
        const Bucata& p = b[j];
        return p.x2 > tx && tx + m.w > p.x1 && p.y2 > ty && ty + m.h > p.y1;
    }

    // How deep the moving piece at (tx, ty) reaches into piece j where it
    // stands; past `limita`, only that it is deeper.
    double adanc(size_t j, Mobil& m, double tx, double ty, double limita = INFINITY) {
        if (!atinge(j, m, tx, ty)) return 0;
        const Bucata& p = b[j];
        return adancime({nfp(j, m), p.tx, p.ty}, {tx, ty}, EPS, limita);
    }

    static double adanc_fix(const Mobil& m, double tx, double ty, double limita = INFINITY) {
        if (m.fix->p.empty()) return 0;
        return adancime({m.fix, 0, 0}, {tx, ty}, EPS, limita);
    }

    // The weighted overlap of the moving piece at (tx, ty); infinite once
    // it is known to reach `ajunge`. Each depth is measured only as far as
    // the sum needs.
    double cost(Mobil& m, double tx, double ty, double ajunge) {
        double s = 0;
        // False once the sum reaches `ajunge`.
        const auto adauga = [&](double w, auto&& adancimea) {
            const double lim = (ajunge - s) / w, d = adancimea(lim);
            s += w * d;
            return d < lim && s < ajunge;
        };
        if (!adauga(Wf[m.k], [&](double lim) { return adanc_fix(m, tx, ty, lim); }))
            return INFINITY;
        for (size_t j = 0; j < n; ++j)
            if (j != m.k && atinge(j, m, tx, ty) &&
                !adauga(pondere(cheie(j, m.k)),
                        [&](double lim) { return adanc(j, m, tx, ty, lim); }))
                return INFINITY;
        return s;
    }

    uint64_t cheie(size_t j, size_t k) const {
        return static_cast<uint64_t>(std::min(j, k)) * n + std::max(j, k);
    }
    double pondere(uint64_t p) const { return W[p]; }

    void pune_unghi(size_t k, double u) {
        Bucata& x = b[k];
        x.u = u;
        x.sa = al_sa(k, u);
        x.um = &A._umflata(x.i, u, {});
    }

    // Piece k to where it overlaps least: samples over the frame at every
    // angle and near where it stands, then a descent from the best.
    void muta(size_t k) {
        Bucata& x = b[k];
        struct Poz {
            double e, u, tx, ty;
        };
        const std::vector<double> us = unghiuri(x);
        std::vector<Mobil> ms;
        for (double u : us)
            ms.push_back(mobil(k, u));
        const auto ind = [&](double u) {
            return static_cast<size_t>(std::find(us.begin(), us.end(), u) - us.begin());
        };
        // Where the reference point may stand, per angle: read at every sample.
        std::vector<geos::Anvelopa> rs;
        for (double u : us)
            rs.push_back(loc_ref(x.i, u));
        Poz cel{cost(ms[ind(x.u)], x.tx, x.ty, INFINITY), x.u, x.tx, x.ty};
        if (cel.e == 0) return;
        const auto incearca = [&](size_t a, double tx, double ty) {
            const geos::Anvelopa& r = rs[a];
            tx = std::clamp(tx, r.xmin, r.xmax);
            ty = std::clamp(ty, r.ymin, r.ymax);
            const double e = cost(ms[a], tx, ty, cel.e);
            if (e < cel.e) cel = {e, us[a], tx, ty};
        };
        for (int s = 0; s < MOSTRE_DEPARTE && cel.e > 0; ++s) {
            const size_t a = ind(rnd.alege(us));
            if (!incape(rs[a])) continue;
            const geos::Anvelopa& r = rs[a];
            incearca(a, r.xmin + rnd.real() * (r.xmax - r.xmin),
                     r.ymin + rnd.real() * (r.ymax - r.ymin));
        }
        const double raza = 0.3 * latura(x.i, x.u);
        // Half the near samples turn the piece where it stands.
        for (int s = 0; s < MOSTRE_APROAPE && cel.e > 0; ++s) {
            const size_t a = ind(s % 2 ? rnd.alege(us) : x.u);
            const double dx = raza * (2 * rnd.real() - 1), dy = raza * (2 * rnd.real() - 1);
            if (incape(rs[a])) incearca(a, x.tx + dx, x.ty + dy);
        }
        constexpr double DIR[8][2] = {{1, 0},
                                      {-1, 0},
                                      {0, 1},
                                      {0, -1},
                                      {0.7071, 0.7071},
                                      {-0.7071, 0.7071},
                                      {0.7071, -0.7071},
                                      {-0.7071, -0.7071}};
        const size_t a = ind(cel.u);
        for (double pas = 0.05 * latura(x.i, cel.u); pas > 1e-4 * scara && cel.e > 0;) {
            const Poz inainte = cel;
            for (const auto& d : DIR)
                incearca(a, inainte.tx + d[0] * pas, inainte.ty + d[1] * pas);
            if (cel.e >= inainte.e) pas *= 0.5;
        }
        if (cel.u != x.u) pune_unghi(k, cel.u);
        x.tx = cel.tx;
        x.ty = cel.ty;
        x.incadreaza();
    }

    // Points this close to a shape's border are on it.
    static constexpr double EPS = 1e-7;

    _Asezator& A;
    nest_drept::Aleator& rnd;
    double capat;
    std::vector<Bucata> b;
    size_t n = 0;
    // The weights of the pairs, by `cheie`, 1 unless raised; the fixed
    // regions' by piece.
    Tabel<double> W{0, 1.0};
    std::vector<double> Wf;
    double scara = 0;
    // Per piece, its outline-angles' numbers; the no-fit polygons read, by
    // the pair of numbers.
    std::vector<std::vector<std::pair<double, int>>> sa_;
    uint64_t sa_n = 0;
    Tabel<const Contur*> nfp_{0, nullptr};
    // Where the rounds stand: done, since less overlap, the least overlap
    // and its positions, and the round's moves in their order, those before
    // `urm` made.
    int runde_facute = 0, fara = 0;
    double cel_mai_putin = std::numeric_limits<double>::infinity();
    std::vector<Bucata> pastrat;
    std::vector<size_t> ordine;
    size_t urm = 0;
};

// Whether every piece of the layout stands inside the zone, clear of the
// fixed regions and of the others, the spacing kept, with no overlap
// tolerated.
bool fara_calcari(_Asezator& A, const Asezate& a) {
    for (const auto& [i, l] : a)
        if (!A.incearca(i, l->unghi, l->tx, l->ty, l->scor, a, true)) return false;
    return true;
}

} // namespace

// The attempt under way: the shorter frame's end and the pieces being
// worked inside it; once its rounds are over, its layout is still to build.
struct _Separare::Incercare {
    Incercare(_Asezator& A, const Notata& cel, double capat_, nest_drept::Aleator& rnd)
        : capat(capat_), sep(A, cel, capat_, rnd) {}
    double capat;
    Separare sep;
    bool runde_gata = false;
};

_Separare::_Separare(Notata cel, double pas, int rabdare)
    : cel_(std::move(cel)), pas_(pas), rabdare_(rabdare) {}

_Separare::~_Separare() = default;

double _Separare::tinta() const {
    const double L = nest_drept::folosit(cel_.cheie);
    return L - std::max(pas_ * L, 1e-3);
}

bool _Separare::ruleaza(_Asezator& A, _Sesiune& S, nest_drept::Aleator& rnd) {
    if (gata_) return true;
    const geos::Anvelopa cadru = A.cadru;
    const double start = A.vertical ? cadru.xmin : cadru.ymin;
    double& capat_cadru = A.vertical ? A.cadru.xmax : A.cadru.ymax;
    const Opreste gata = [&S] { return S.gata(); };
    const double t = S.ceas();
    if (inc_) ++S.pasi.separari_reluate;
    bool taiata = false;
    for (;;) {
        if (!inc_) {
            if (S.gata()) break;
            if (!cel_.rest.empty() || cel_.asezate.empty()) {
                gata_ = true;
                break;
            }
            inc_ = std::make_unique<Incercare>(A, cel_, start + tinta(), rnd);
            if (!inc_->sep.inauntru_cadrului()) {
                inc_.reset();
                gata_ = true;
                break;
            }
            ++S.pasi.separari_incepute;
        }
        if (!inc_->runde_gata) {
            if (inc_->sep.ruleaza(rabdare_, gata, S.pasi.separari) == Separare::Stare::taiata) {
                taiata = true;
                break;
            }
            inc_->runde_gata = true;
        }
        capat_cadru = inc_->capat;
        std::optional<Asezate> a = inc_->sep.asezare(gata, taiata);
        // A layout left with any overlap is never taken: the last one
        // without stands.
        if (a && !fara_calcari(A, *a)) a.reset();
        A.cadru = cadru;
        if (taiata) break;
        inc_.reset();
        ++S.pasi.separari_terminate;
        const std::optional<nest_drept::Cheie> c = a ? std::optional(A.cost(*a, {})) : std::nullopt;
        // A step too long for the overlaps to clear is tried again shorter.
        if (!c || !(*c < cel_.cheie)) {
            pas_ *= 0.5;
            if (pas_ < PAS_MIN) {
                gata_ = true;
                break;
            }
            continue;
        }
        cel_ = Notata{*c, std::move(*a), {}};
        castigat_ = true;
        ++S.pasi.separari_castigate;
    }
    A.cadru = cadru;
    if (taiata) ++S.pasi.separari_taiate;
    S.pasi.t_separari += S.ceas() - t;
    return gata_;
}

bool _separa_fasia(_Asezator& A, _Sesiune& S, Notata& cel, nest_drept::Aleator& rnd, double pas,
                   int rabdare) {
    _Separare sep(cel, pas, rabdare);
    sep.ruleaza(A, S, rnd);
    cel = sep.cel();
    return sep.castigat();
}

} // namespace nesting
