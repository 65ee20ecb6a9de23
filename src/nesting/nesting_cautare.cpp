// One nesting call's progress and stop, and its improvement search: the
// compaction, the squeeze of the layout into a shorter frame and the walk
// of one chain.

#include "nesting/nesting_intern.h"

#include "baza/numere.h"
#include "limbi/limbi.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <set>

namespace nesting {

using nest_drept::Cheie;

namespace {

QString text_compactare(double secunde, double compactare) {
    return limbi::tr("Compacting (looking for a denser layout): {t} of {total} s",
                     {{"t", QString::fromStdString(numere::fix(secunde, 0))},
                      {"total", QString::fromStdString(numere::g(compactare))}});
}

// Sorted by decreasing area, equal areas in their order.
std::vector<int> dupa_arie(const _Asezator& A, std::vector<int> v) {
    std::stable_sort(v.begin(), v.end(), [&A](int a, int b) { return A.arie(a) > A.arie(b); });
    return v;
}

bool doua_mai_mici_sau_egale(const Cheie& a, const Cheie& b) {
    return std::pair{a[0], a[1]} <= std::pair{b[0], b[1]};
}

} // namespace

// --- progress and stop ---

_Sesiune::_Sesiune(Progres progres_, double compactare_, const _Asezator& A_,
                   nest_drept::Ceas ceas_)
    : progres(std::move(progres_)), compactare(compactare_), ceas(std::move(ceas_)), A(A_) {
    t0 = ceas();
    t_stop = t0 + compactare;
    t_limita = t_stop + REZERVA_PRIMA;
    ultim_raport = t0;
}

bool _Sesiune::spune(double facut, double total, const QString& text) {
    if (!oprit && progres && !progres(facut, total, text)) {
        oprit = true;
        // What the search does from here until it returns is not what was asked.
        t_oprit = ceas();
    }
    return oprit;
}

QString _Sesiune::text_stare(const Cheie& c) const {
    const QString cat = c[1] == 0   ? limbi::tr("all pieces placed")
                        : c[1] == 1 ? limbi::tr("1 piece still does not fit")
                                    : limbi::tr("{n} pieces still do not fit",
                                                {{"n", static_cast<long long>(c[1])}});
    const QString rand1 = text_compactare(ceas() - t0, compactare);
    const QString mm = QString::fromStdString(numere::g(nest_drept::folosit(c)));
    const QString rand2 =
        A.vertical
            ? limbi::tr("Now: {stare}, using {mm} mm of width", {{"stare", cat}, {"mm", mm}})
            : limbi::tr("Now: {stare}, using {mm} mm of height", {{"stare", cat}, {"mm", mm}});
    return rand1 + u'\n' + rand2;
}

bool _Sesiune::oprita() const {
    if (oprire && oprire->load(std::memory_order_relaxed)) return true;
    return oprit || ceas() > std::min(t_stop, t_etapa);
}

bool _Sesiune::gata() {
    if (ceas() > std::min(t_stop, t_etapa)) return true;
    if (oprire && oprire->load(std::memory_order_relaxed)) oprit = true;
    // Without a listener there is no text to build.
    if (!progres || oprit) return oprit;
    const double acum = ceas();
    std::optional<Cheie> k;
    if (!cel_mai_bun && cheie_stare) k = cheie_stare(acum);
    const Cheie& c = cel_mai_bun ? cel_mai_bun->cheie : k ? *k : cost_start;
    return spune(std::min(acum - t0, compactare), compactare, text_stare(c));
}

bool _Sesiune::in_constructie(double facut, double total, const QString& text) {
    const double acum = ceas();
    if (acum > t_limita) return true;
    if (acum - ultim_raport < RITM_RAPOARTE) return oprit;
    ultim_raport = acum;
    return spune(facut, total, text);
}

bool _Sesiune::in_cautare() {
    const double acum = ceas();
    if (acum > std::min(t_stop, t_etapa)) return true;
    if (oprire && oprire->load(std::memory_order_relaxed)) oprit = true;
    if (acum - ultim_raport < RITM_RAPOARTE) return oprit;
    ultim_raport = acum;
    return gata();
}

bool _Sesiune::opreste() {
    if (compactare > 0) {
        const QString text = text_compactare(ceas() - t0, compactare);
        return spune(std::min(ceas() - t0, compactare), compactare, text);
    }
    return spune(0, 1, limbi::tr("Placing the pieces..."));
}

// --- improvement ---

std::vector<int> _ordinea(const Notata& cel) {
    std::vector<int> L = cel.asezate.chei();
    std::stable_sort(L.begin(), L.end(), [&cel](int x, int y) {
        return (*cel.asezate.gaseste(x))->scor < (*cel.asezate.gaseste(y))->scor;
    });
    L.insert(L.end(), cel.rest.begin(), cel.rest.end());
    return L;
}

std::vector<int> _bine_amestecata(const Notata& n, nest_drept::Aleator& rnd) {
    const std::vector<int> L = _ordinea(n);
    return _amesteca(L, rnd, static_cast<int64_t>(std::max<size_t>(2, L.size() / 6)));
}

std::vector<int> _cu_zgomot(const std::vector<int>& baza, nest_drept::Aleator& rnd) {
    std::vector<std::pair<double, int>> v;
    for (size_t k = 0; k < baza.size(); ++k)
        v.emplace_back(static_cast<double>(k) * (0.7 + 0.6 * rnd.real()), baza[k]);
    std::stable_sort(v.begin(), v.end(),
                     [](const auto& x, const auto& y) { return x.first < y.first; });
    std::vector<int> o;
    for (const auto& [m, i] : v)
        o.push_back(i);
    return o;
}

std::pair<Asezate, std::vector<int>> imbunatateste(_Asezator& A, _Sesiune& S, Asezate asez,
                                                   std::vector<int> rest) {
    const Opreste gata = [&S] { return S.gata(); };
    const double t = S.ceas();
    ++S.pasi.compactari;
    while (!S.gata()) {
        const int mutate = A.strange(asez, gata);
        std::set<int> pus;
        for (int i : dupa_arie(A, rest)) {
            if (S.gata()) break;
            if (Loc l = A.loc(i, asez)) {
                asez.seteaza(i, std::move(l));
                pus.insert(i);
            }
        }
        std::erase_if(rest, [&pus](int i) { return pus.count(i) > 0; });
        if (mutate == 0 && pus.empty()) break;
    }
    S.pasi.t_compactari += S.ceas() - t;
    return {std::move(asez), std::move(rest)};
}

namespace {

// A ruin-and-recreate move or, where angles may change, one time in five a
// piece turned. With pieces left out, some moves put them back first.
std::optional<std::pair<Asezate, std::vector<int>>> muta(_Asezator& A, const Notata& din,
                                                         nest_drept::Aleator& rnd,
                                                         const Opreste& gata, double p_capat,
                                                         double p_intai) {
    if (A.rotiri.size() > 1 && rnd.real() < 0.2)
        return A.roteste_si_pune(din.asezate, din.rest, rnd, gata);
    const bool la_capat = rnd.real() < p_capat;
    const bool intai = !din.rest.empty() && rnd.real() < p_intai;
    return A.scoate_si_pune(din.asezate, din.rest, rnd, gata, la_capat, intai);
}

} // namespace

// The squeeze: a layout is asked to fit a frame shorter by a step
// along the fill direction. The pieces standing out are left out, and ruin-
// and-recreate moves, which put the left-overs back first, try to fit them
// in; a layout that holds every piece is a new best, and the next step is
// tried from it. Bottom-left placement leaves the far end ragged: this is
// what shortens it. False when no step was won.
bool _strange_fasia(_Asezator& A, _Sesiune& S, Notata& cel, nest_drept::Aleator& rnd,
                    int64_t& runde, int rabdare) {
    const geos::Anvelopa cadru = A.cadru;
    const double start = A.vertical ? cadru.xmin : cadru.ymin;
    double& capat = A.vertical ? A.cadru.xmax : A.cadru.ymax;
    const Opreste gata = [&S] { return S.gata(); };
    bool castigat = false;
    const double t = S.ceas();
    while (!S.gata() && cel.rest.empty() && !cel.asezate.empty()) {
        const double L = nest_drept::folosit(cel.cheie);
        capat = start + L - std::max(0.01 * L, 1e-3);
        Notata curent{{}, {}, {}};
        for (const auto& [i, l] : cel.asezate) {
            if ((A.vertical ? l->p.cutie.xmax : l->p.cutie.ymax) > capat)
                curent.rest.push_back(i);
            else
                curent.asezate.seteaza(i, l);
        }
        curent.cheie = A.cost(curent.asezate, curent.rest);
        bool incape = false;
        for (int fara = 0; fara < rabdare && !S.gata();) {
            auto rr = muta(A, curent, rnd, gata, 0.0, 0.5);
            if (!rr) break;
            ++runde;
            ++S.pasi.strangeri;
            const Cheie c = A.cost(rr->first, rr->second);
            // Only less left out counts as progress: the drift along equal
            // left-overs would keep a hopeless attempt going.
            if (std::pair{c[0], c[1]} < std::pair{curent.cheie[0], curent.cheie[1]})
                fara = 0;
            else
                ++fara;
            if (c <= curent.cheie) curent = Notata{c, std::move(rr->first), std::move(rr->second)};
            if (curent.rest.empty()) {
                incape = true;
                break;
            }
        }
        A.cadru = cadru;
        if (!incape) break;
        const Cheie c = A.cost(curent.asezate, curent.rest);
        if (!(c < cel.cheie)) break;
        cel = Notata{c, std::move(curent.asezate), std::move(curent.rest)};
        castigat = true;
        ++S.pasi.strangeri_castigate;
    }
    A.cadru = cadru;
    S.pasi.t_strangeri += S.ceas() - t;
    return castigat;
}

_Lant::_Lant(_Asezator& A_, _Sesiune& S_, nest_drept::Aleator& rnd_,
             std::vector<std::vector<int>> clasice_)
    : A(A_), S(S_), rnd(rnd_), clasice(std::move(clasice_)) {}

void _Lant::din(Asezate asezate, std::vector<int> rest, std::vector<std::vector<int>> coada_,
                std::set<std::vector<int>> incercate_, bool compactat) {
    start = {std::move(asezate), std::move(rest), true};
    de_compactat = !compactat;
    coada = std::move(coada_);
    incercate = std::move(incercate_);
}

// The start's compaction, then the walk's first state.
void _Lant::porneste() {
    if (pornit) return;
    if (de_compactat) {
        auto [a0, r0] = imbunatateste(A, S, std::move(start.asezate), std::move(start.rest));
        start = {std::move(a0), std::move(r0), true};
        de_compactat = false;
    }
    Notata n{A.cost(start.asezate, start.rest), std::move(start.asezate), std::move(start.rest)};
    start = {};
    if (!S.cel_mai_bun || n.cheie < S.cel_mai_bun->cheie) S.cel_mai_bun = n;
    lant_ = std::move(n);
    curent = lant_;
    temp0 = std::max(1.0, 0.01 * std::fabs(A.scalar(curent.cheie)));
    temp = temp0;
    minim = A.lungime_minima();
    pornit = true;
    castigat = true;
    if (strange_intai) fara_castig = STRANGE_DUPA;
}

bool _Lant::la_minim() const {
    return S.cel_mai_bun && S.cel_mai_bun->rest.empty() &&
           nest_drept::folosit(S.cel_mai_bun->cheie) <= minim;
}

bool _Lant::castig(const Notata& n) {
    if (!(n.cheie < lant_.cheie)) return false;
    lant_ = n;
    if (n.cheie < S.cel_mai_bun->cheie) S.cel_mai_bun = n;
    fara_castig = 0;
    esecuri = 0;
    castigat = true;
    return true;
}

std::optional<double> _Lant::tinta_separare() const {
    if (!separare) return std::nullopt;
    return separare->tinta();
}

bool _Lant::a_castigat() {
    return std::exchange(castigat, false);
}

void _Lant::tine_pasul(bool terminata) {
    const double p = separare->pas();
    pas_urmator = std::min(pas_separare, terminata || separare->castigat() ? 2 * p : p);
}

void _Lant::preia(const Notata& n) {
    if (separare) {
        ++S.pasi.separari_abandonate;
        tine_pasul(false);
        separare.reset();
    }
    if (!pornit) {
        start = {};
        de_compactat = false;
        temp0 = std::max(1.0, 0.01 * std::fabs(A.scalar(n.cheie)));
        minim = A.lungime_minima();
        pornit = true;
    }
    if (!S.cel_mai_bun || n.cheie < S.cel_mai_bun->cheie) S.cel_mai_bun = n;
    lant_ = n;
    curent = n;
    temp = temp0;
    fara_castig = strange_intai ? STRANGE_DUPA : 0;
    esecuri = 0;
}

std::optional<Notata> _Lant::pune(const std::vector<int>& o, bool compacteaza) {
    const double t = S.ceas();
    ++S.pasi.ordini;
    Asezare p = A.asezare(o, [this](int, int) { return S.gata(); });
    S.pasi.t_ordini += S.ceas() - t;
    if (!p.complete) return std::nullopt;
    Asezate a = std::move(p.asezate);
    std::vector<int> r = std::move(p.rest);
    // Compaction costs many location searches: it is spent on a layout
    // that leaves out no more than the chain's best and is not far longer.
    const Cheie c0 = A.cost(a, r);
    if (compacteaza || (doua_mai_mici_sau_egale(c0, lant_.cheie) &&
                        nest_drept::folosit(c0) <= 1.03 * nest_drept::folosit(lant_.cheie)))
        std::tie(a, r) = imbunatateste(A, S, std::move(a), std::move(r));
    Cheie c = A.cost(a, r);
    return Notata{c, std::move(a), std::move(r)};
}

// The starts of new chains take turns: the best layout's order well
// shuffled, and the pieces by area or by length with noise on their ranks.
std::vector<int> _Lant::ordine_noua() {
    const int64_t fel = lanturi % 3;
    if (fel == 0 || clasice.size() < 2) return _bine_amestecata(*S.cel_mai_bun, rnd);
    return _cu_zgomot(clasice[static_cast<size_t>(fel == 1 ? 0 : 1)], rnd);
}

bool _Lant::ruleaza() {
    porneste();
    const Opreste gata = [this] { return S.gata(); };
    // A step cut short by the stop test is dropped and the walk goes on
    // from where it was; one that finds nothing to do ends it.
    const auto oprit_sau_gata = [this] { return S.oprita(); };
    while (!S.gata() && !la_minim()) {
        // A walk slowing down squeezes the chain's best layout; one that has
        // stalled starts again from that layout's order well shuffled, with
        // the heat back, and after such a restart without a gain from a new
        // order. The search goes on until the time is up.
        // A squeeze cut by a stretch's end goes on in the next stretch where
        // it stopped; what it won so far is the chain's at once.
        if (separare || fara_castig == STRANGE_DUPA || fara_castig >= FARA_CASTIG) {
            if (!separare)
                separare = std::make_unique<_Separare>(
                    lant_, pas_urmator > 0 ? pas_urmator : pas_separare, rabdare_separare);
            if (!separare->ruleaza(A, S, rnd)) {
                if (separare->castigat() && castig(separare->cel())) curent = lant_;
                break;
            }
            Notata strans = separare->cel();
            const bool strans_separat = separare->castigat();
            tine_pasul(true);
            separare.reset();
            if (strans_separat || _strange_fasia(A, S, strans, rnd, runde, rabdare)) {
                castig(strans);
                curent = lant_;
                continue;
            }
        }
        if (fara_castig >= FARA_CASTIG) {
            ++runde;
            ++S.pasi.reporniri;
            const bool lant_nou = ++esecuri > ESECURI_LANT;
            const std::vector<int> o = lant_nou ? ordine_noua() : _bine_amestecata(lant_, rnd);
            if (lant_nou) ++lanturi;
            incercate.insert(o);
            std::optional<Notata> nou = pune(o, lant_nou);
            if (!nou) return oprit_sau_gata();
            if (lant_nou) {
                lant_ = *nou;
                esecuri = 0;
                castigat = true;
                if (lant_.cheie < S.cel_mai_bun->cheie) S.cel_mai_bun = lant_;
            } else {
                castig(*nou);
            }
            curent = std::move(*nou);
            temp = temp0;
            fara_castig = 0;
            continue;
        }
        ++runde;
        const bool mai_sunt = urmatoarea < coada.size();
        Asezate a;
        std::vector<int> r;
        if (mai_sunt || rnd.real() < 0.2) {
            const std::vector<int> o =
                mai_sunt ? coada[urmatoarea++] : _amesteca(_ordinea(lant_), rnd);
            if (incercate.count(o)) {
                ++fara_castig;
                continue;
            }
            incercate.insert(o);
            std::optional<Notata> nou = pune(o, false);
            if (!nou) return oprit_sau_gata();
            a = std::move(nou->asezate);
            r = std::move(nou->rest);
        } else {
            // Half the moves take apart the far end, whose pieces set the length.
            const double t = S.ceas();
            ++S.pasi.rr;
            auto rr = muta(A, curent, rnd, gata, 0.5, 0.0);
            S.pasi.t_rr += S.ceas() - t;
            if (!rr) return oprit_sau_gata();
            a = std::move(rr->first);
            r = std::move(rr->second);
        }
        const Cheie c = A.cost(a, r);
        const double d = A.scalar(c) - A.scalar(curent.cheie);
        const bool primit =
            c <= curent.cheie || rnd.real() < std::exp(std::min(0.0, -d / std::max(temp, 1e-09)));
        Notata n{c, std::move(a), std::move(r)};
        if (!castig(n)) ++fara_castig;
        if (primit) curent = std::move(n);
        temp *= 0.97;
        if (runde % 40 == 0) {
            curent = lant_;
            temp = temp0;
        }
    }
    return !la_minim();
}

int64_t _recoace(_Asezator& A, _Sesiune& S, const Asezate& asezate0, const std::vector<int>& rest0,
                 const std::vector<std::vector<int>>& clasice, const std::vector<int>& ordine,
                 nest_drept::Aleator& rnd) {
    _Lant L(A, S, rnd, clasice);
    L.din(asezate0, rest0,
          std::vector<std::vector<int>>(clasice.begin() + (clasice.empty() ? 0 : 1), clasice.end()),
          {ordine});
    L.ruleaza();
    return L.runde;
}

} // namespace nesting
