// The search after the first layout on every core: chains of walks, each
// with its own placer, seed and start order, run in stretches on the worker
// threads; between stretches the best layout is shared out.

#include "nesting/nesting_intern.h"
#include "nesting/nesting_paralel.h"

#include "calcul/calcul_paralel.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <thread>

namespace nesting {

using nest_drept::Cheie;

namespace {

std::optional<std::string> octeti(const GEOSGeometry* g) {
    if (!g) return std::nullopt;
    return geos::wkb(g);
}

geos::Geometrie din_octeti(const std::string& b) {
    GEOSContextHandle_t h = geos::context();
    GEOSWKBReader* r = GEOSWKBReader_create_r(h);
    GEOSGeometry* g =
        r ? GEOSWKBReader_read_r(h, r, reinterpret_cast<const unsigned char*>(b.data()), b.size())
          : nullptr;
    if (r) GEOSWKBReader_destroy_r(h, r);
    return geos::verifica(g);
}

// The squeeze's patience of chain k, in turn: the one of a chain alone
// first.
constexpr std::array<int, 4> RABDARI = {FARA_CASTIG, 60, 400, 100};

// The overlap squeeze's first step of chain k, in turn: the longer steps
// pay on few pieces, the shorter on hundreds. On up to PUTINE pieces an
// attempt is cheap, and two chains in five bet on 2 and 4 % steps: a long
// step that clears moves the layout out of where short ones keep it.
constexpr std::array<double, 3> PASI_SEPARARE = {0.01, 0.0025, 0.005};
constexpr std::array<double, 5> PASI_PUTINE = {0.01, 0.0025, 0.005, 0.02, 0.04};
constexpr size_t PUTINE = 40;

// Seconds of chain time between the points where the chains share.
double perioada(const Lanturi& l, double compactare) {
    if (l.perioada > 0) return l.perioada;
    return std::clamp(compactare / 12, 0.25, 2.5);
}

// One chain. Its placer, session and walk are made on the thread of its
// first stretch; a stretch runs on whichever thread takes it, one at a time.
struct Fir {
    explicit Fir(int64_t seed) : rnd(seed) {}

    nest_drept::Ceas ceas;
    std::unique_ptr<_Asezator> A;
    std::unique_ptr<_Sesiune> S;
    nest_drept::Aleator rnd;
    std::unique_ptr<_Lant> L;
    // A better layout to take up at the start of the next stretch.
    std::optional<Plan> primit;
    bool incheiat = false; // the walk has nothing more to do
    bool castigat = false; // in the last stretch
    std::optional<Plan> cel;
    std::exception_ptr eroare;
};

} // namespace

Intrare Intrare::din(const _Asezator& A, const GEOSGeometry* zona, double distanta,
                     const std::vector<double>& rotiri, const QString& umplere,
                     std::optional<double> prag_rotire) {
    Intrare in;
    const Pregatire p = A.pregatire();
    for (const Geo& g : p.simple)
        in.simple.push_back(octeti(g.get()));
    in.zona = geos::wkb(zona);
    for (const Geo& g : p.fixe)
        in.fixe.push_back(geos::wkb(g.get()));
    in.distanta = distanta;
    in.rotiri = rotiri;
    in.umplere = umplere;
    in.prag_rotire = prag_rotire;
    return in;
}

std::unique_ptr<_Asezator> Intrare::asezator(const _Asezator& A,
                                             std::shared_ptr<TablaNfp> tabla) const {
    Pregatire p;
    for (const auto& b : simple)
        p.simple.push_back(b ? Geo::din(din_octeti(*b)) : Geo{});
    for (const std::string& b : fixe)
        p.fixe.push_back(Geo::din(din_octeti(b)));
    const geos::Geometrie z = din_octeti(zona);
    auto B = std::make_unique<_Asezator>(p, z.get(), distanta, rotiri, umplere, prag_rotire,
                                         std::move(tabla));
    B->plus = A.plus;
    B->arie_prag = A.arie_prag;
    return B;
}

void Pasi::adauga_pasii(const Pasi& p) {
    ordini += p.ordini;
    rr += p.rr;
    strangeri += p.strangeri;
    strangeri_castigate += p.strangeri_castigate;
    separari += p.separari;
    separari_castigate += p.separari_castigate;
    separari_incepute += p.separari_incepute;
    separari_taiate += p.separari_taiate;
    separari_reluate += p.separari_reluate;
    separari_terminate += p.separari_terminate;
    separari_abandonate += p.separari_abandonate;
    reporniri += p.reporniri;
    compactari += p.compactari;
    t_ordini += p.t_ordini;
    t_rr += p.t_rr;
    t_strangeri += p.t_strangeri;
    t_separari += p.t_separari;
    t_compactari += p.t_compactari;
}

Plan plan(const Notata& n) {
    Plan p{n.cheie, {}, n.rest};
    for (const auto& [i, l] : n.asezate)
        p.asezate.push_back({i, l->scor, l->unghi, l->tx, l->ty});
    return p;
}

Notata din_plan(_Asezator& A, const Plan& p) {
    Notata n{p.cheie, {}, p.rest};
    for (const PlanLoc& l : p.asezate)
        n.asezate.seteaza(l.i, A.loc_la(l.i, l.unghi, l.tx, l.ty, l.scor));
    return n;
}

namespace {

// The chains of one call and when they share. Each stretch every chain runs
// until its own clock reaches the stretch's end; between stretches the best
// layout of all is found and handed to the chains that gained nothing. Who
// takes up what, and when the search ends, is decided in the policy below;
// the rest is the work of running the stretches.
class Planificator {
public:
    Planificator(_Asezator& A, _Sesiune& S, const Intrare& in, const Asezate& asezate,
                 const std::vector<int>& rest, const std::vector<std::vector<int>>& clasice,
                 int64_t seed, const Lanturi& lanturi);
    ~Planificator() { S.ceas = std::move(ceas_apel); }

    // Runs the stretches until the search ends; leaves the best layout in
    // `S.cel_mai_bun` and returns the steps begun.
    int64_t ruleaza();

private:
    // --- the policy ---

    // Where stretch `etapa` ends, on the chains' clocks.
    double sfarsit_etapei(int etapa) const {
        return std::min(S.t_stop, t_start + (etapa + 1) * perioada_);
    }
    // Chain k's bets: how long its squeezes hold out, whether it squeezes
    // before it walks, its overlap squeeze's step, and the classic orders it
    // tries first.
    void pregateste(int k, _Lant& L, std::vector<std::vector<int>>& coada) const;
    // Whether the search ends after a stretch that ended at `t_etapa`, the
    // best of all coming from chain `de_la` (-1: none new).
    bool se_incheie(double t_etapa, int de_la) const;
    // Whether chain k takes up the best of all: one that gained nothing in
    // the stretch does, unless the best is its own, it is still making its
    // start, or its squeeze under way may still beat that best; one still
    // gaining goes on with its own.
    bool preia(int k, int de_la) const;

    // --- the work ---

    void incepe(int k, Fir& f);
    // One stretch: each chain on whichever worker thread takes it, the
    // caller's thread reporting meanwhile.
    void etapa(double t_etapa);
    // The best of all chains, the lowest chain first among equals; the
    // chain it came from, or -1 when none is better than the last.
    int cel_mai_bun();
    // Reports from the caller's thread, at most every RITM_RAPOARTE, of the
    // best layout shared so far; true once stopped.
    bool raporteaza();

    _Asezator& A;
    _Sesiune& S;
    const Intrare& in;
    const std::vector<std::vector<int>>& clasice;
    unsigned fire;
    int K;
    double perioada_;
    // A test clock shared by the chains is read under a lock, the call's
    // own reads included; the call's clock is put back at the end.
    std::mutex m_ceas;
    nest_drept::Ceas ceas_apel;
    Plan start;
    double t_start = 0;
    std::shared_ptr<TablaNfp> tabla;
    std::atomic<bool> oprire;
    std::vector<std::unique_ptr<Fir>> lant;
    std::optional<Plan> cel;
    double ultim = 0;
    std::thread::id apelant = std::this_thread::get_id();
    double minim = 0;
    // When each chain ended its last stretch, on the wall clock: the time
    // until the next starts is time its thread stood idle.
    using Perete = std::chrono::steady_clock;
    std::vector<Perete::time_point> sfarsit;
};

Planificator::Planificator(_Asezator& A_, _Sesiune& S_, const Intrare& in_, const Asezate& asezate,
                           const std::vector<int>& rest,
                           const std::vector<std::vector<int>>& clasice_, int64_t seed,
                           const Lanturi& lanturi)
    : A(A_), S(S_), in(in_), clasice(clasice_), fire(paralel() ? calcul::numar_fire() : 1u),
      K(lanturi.numar > 0 ? lanturi.numar : static_cast<int>(fire)),
      perioada_(perioada(lanturi, S.compactare)), ceas_apel(S.ceas), oprire(S.oprit) {
    const bool real = ceas_apel.target<double (*)()>() &&
                      *ceas_apel.target<double (*)()>() == &nest_drept::ceas_real;
    if (!lanturi.ceas && !real && K > 1)
        S.ceas = [this] {
            std::lock_guard g(m_ceas);
            return ceas_apel();
        };
    start = plan(Notata{A.cost(asezate, rest), asezate, rest});
    t_start = S.ceas();
    tabla = A.calc.tabla;
    for (int k = 0; k < K; ++k) {
        auto f = std::make_unique<Fir>(static_cast<int64_t>(
            static_cast<uint64_t>(seed) + static_cast<uint64_t>(k) * 0x9E3779B97F4A7C15ULL));
        f->ceas = lanturi.ceas ? lanturi.ceas(t_start) : S.ceas;
        lant.push_back(std::move(f));
    }
    ultim = S.ceas();
    minim = A.lungime_minima();
}

// Every chain starts from the first layout, with its own seed: chain 0
// compacts it, while each of the next ones tries one of the other classic
// orders first (one chain alone tries them all), and the rest walk from it
// at once. Compaction gives every chain the same layout: one is enough.
void Planificator::pregateste(int k, _Lant& L, std::vector<std::vector<int>>& coada) const {
    // How long a squeeze holds out pays differently from one job to the
    // next: the chains spread their bets.
    L.rabdare = RABDARI[static_cast<size_t>(k) % RABDARI.size()];
    // Beside the chain that compacts and tries the classic orders, the
    // others squeeze the best layout first: on hundreds of pieces a walk
    // would not reach a squeeze in the time.
    L.strange_intai = k >= 1;
    const auto piese = static_cast<size_t>(std::count_if(
        in.simple.begin(), in.simple.end(), [](const auto& c) { return c.has_value(); }));
    const auto pas = [k](const auto& pasi) { return pasi[static_cast<size_t>(k) % pasi.size()]; };
    L.pas_separare = piese <= PUTINE ? pas(PASI_PUTINE) : pas(PASI_SEPARARE);
    for (size_t j = 1; j < clasice.size(); ++j)
        if (K == 1 || static_cast<size_t>(k) == j || (k == 0 && j >= static_cast<size_t>(K)))
            coada.push_back(clasice[j]);
}

bool Planificator::se_incheie(double t_etapa, int de_la) const {
    const bool la_minim = cel && cel->rest.empty() && nest_drept::folosit(cel->cheie) <= minim;
    bool mai_merg = false;
    for (const auto& f : lant)
        mai_merg = mai_merg || !f->incheiat;
    return oprire.load() || la_minim || t_etapa >= S.t_stop || (!mai_merg && de_la < 0);
}

bool Planificator::preia(int k, int de_la) const {
    const Fir& f = *lant[static_cast<size_t>(k)];
    if (k == de_la || !cel || !f.L || (f.castigat && !f.incheiat)) return false;
    if (f.L->porneste_inca() && !f.incheiat) return false;
    // A squeeze under way that aims below the best of all goes on: a
    // take-up would throw its work away.
    if (const std::optional<double> t = f.L->tinta_separare();
        t && *t < nest_drept::folosit(cel->cheie))
        return false;
    return !f.cel || cel->cheie < f.cel->cheie;
}

void Planificator::incepe(int k, Fir& f) {
    f.A = in.asezator(A, tabla);
    f.S = std::make_unique<_Sesiune>(Progres{}, S.compactare, *f.A, f.ceas);
    _Sesiune& s = *f.S;
    s.t0 = S.t0;
    s.t_stop = S.t_stop;
    s.t_limita = S.t_limita;
    s.ultim_raport = S.t0;
    s.cost_start = S.cost_start;
    s.oprire = &oprire;
    f.A->intrerupe = [&s](double) { return s.in_cautare(); };
    f.A->oprire_fire = [o = &oprire] { return o->load(std::memory_order_relaxed); };
    f.L = std::make_unique<_Lant>(*f.A, s, f.rnd, clasice);
    std::vector<std::vector<int>> coada;
    pregateste(k, *f.L, coada);
    Notata n = din_plan(*f.A, start);
    f.L->din(std::move(n.asezate), std::move(n.rest), std::move(coada),
             {clasice.empty() ? std::vector<int>{} : clasice.front()}, k > 0);
}

bool Planificator::raporteaza() {
    if (S.oprit) oprire.store(true);
    if (!S.progres || S.oprit) return S.oprit;
    const double acum = S.ceas();
    if (acum - ultim < RITM_RAPOARTE) return false;
    ultim = acum;
    const Cheie& c = cel ? cel->cheie : S.cost_start;
    S.spune(std::min(acum - S.t0, S.compactare), S.compactare, S.text_stare(c));
    if (S.oprit) oprire.store(true);
    return S.oprit;
}

void Planificator::etapa(double t_etapa) {
    const Perete::time_point acum = Perete::now();
    for (const Perete::time_point& t : sfarsit)
        S.pasi.t_asteptare += std::chrono::duration<double>(acum - t).count();
    sfarsit.assign(static_cast<size_t>(K), acum);
    std::atomic<int> urmator{0};
    int terminate = 0;
    std::mutex m;
    std::condition_variable cv;
    std::exception_ptr eroare_raport;
    const auto corp = [&] {
        const bool pe_apelant = std::this_thread::get_id() == apelant;
        for (int k; (k = urmator.fetch_add(1)) < K;) {
            Fir& f = *lant[static_cast<size_t>(k)];
            try {
                if (!f.A) incepe(k, f);
                f.S->t_etapa = t_etapa;
                f.S->progres = Progres{};
                if (pe_apelant && S.progres)
                    f.S->progres = [&](double, double, const QString&) { return !raporteaza(); };
                if (f.primit) {
                    f.L->preia(din_plan(*f.A, *f.primit));
                    f.primit.reset();
                    f.incheiat = false;
                }
                if (!f.incheiat) f.incheiat = !f.L->ruleaza();
                f.castigat = f.L->a_castigat();
                if (f.S->cel_mai_bun) f.cel = plan(*f.S->cel_mai_bun);
                f.S->progres = Progres{};
            } catch (...) {
                f.eroare = std::current_exception();
                oprire.store(true);
            }
            {
                std::lock_guard g(m);
                sfarsit[static_cast<size_t>(k)] = Perete::now();
                ++terminate;
            }
            cv.notify_all();
        }
        if (!pe_apelant) return;
        std::unique_lock g(m);
        while (terminate < K) {
            cv.wait_for(g, std::chrono::milliseconds(50));
            g.unlock();
            try {
                raporteaza();
            } catch (...) {
                if (!eroare_raport) eroare_raport = std::current_exception();
                oprire.store(true);
            }
            g.lock();
        }
    };
    calcul::pe_fire_lungi(corp, std::min(fire, static_cast<unsigned>(K)));
    for (const auto& f : lant)
        if (f->eroare) std::rethrow_exception(f->eroare);
    if (eroare_raport) std::rethrow_exception(eroare_raport);
}

int Planificator::cel_mai_bun() {
    int de_la = -1;
    for (int k = 0; k < K; ++k) {
        const Fir& f = *lant[static_cast<size_t>(k)];
        if (f.cel && (!cel || f.cel->cheie < cel->cheie)) {
            cel = f.cel;
            de_la = k;
        }
    }
    return de_la;
}

int64_t Planificator::ruleaza() {
    for (int e = 0;; ++e) {
        const double t_etapa = sfarsit_etapei(e);
        etapa(t_etapa);
        const int de_la = cel_mai_bun();
        if (se_incheie(t_etapa, de_la)) break;
        bool de_facut = false;
        for (int k = 0; k < K; ++k) {
            Fir& f = *lant[static_cast<size_t>(k)];
            if (preia(k, de_la)) {
                f.primit = cel;
                ++S.pasi.preluari;
            }
            de_facut = de_facut || !f.incheiat || f.primit;
        }
        if (!de_facut) break;
    }
    int64_t runde = 0;
    S.pasi.lanturi += K;
    for (const auto& f : lant) {
        if (!f->L) continue;
        if (f->cel) S.pasi.chei_lanturi.push_back(f->cel->cheie);
        runde += f->L->runde;
        S.pasi.adauga_pasii(f->S->pasi);
    }
    // The chains' geometry is let go of here, on the caller's thread.
    lant.clear();
    S.cel_mai_bun = din_plan(A, cel ? *cel : start);
    return runde;
}

} // namespace

int64_t _cauta_pe_fire(_Asezator& A, _Sesiune& S, const Intrare& in, const Asezate& asezate,
                       const std::vector<int>& rest, const std::vector<std::vector<int>>& clasice,
                       int64_t seed, const Lanturi& lanturi) {
    // Stopped, or past the deadline already (a first layout that took its
    // whole limit): nothing to search.
    if (S.oprit || S.ceas() > S.t_stop) {
        S.cel_mai_bun = Notata{A.cost(asezate, rest), asezate, rest};
        return 0;
    }
    return Planificator(A, S, in, asezate, rest, clasice, seed, lanturi).ruleaza();
}

} // namespace nesting
