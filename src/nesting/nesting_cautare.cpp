// One nesting call's progress and stop, its improvement search, and the
// driver that takes one of the three roads.

#include "nesting/nesting.h"

#include "baza/eroare.h"
#include "baza/numere.h"
#include "limbi/limbi.h"
#include "nesting/nest_rs.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <set>

namespace nesting {

using nest_drept::Cheie;

namespace {

double rot1(double x) {
    return numere::rotunjeste(x, 1);
}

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
    if (!oprit && progres && !progres(facut, total, text)) oprit = true;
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

bool _Lant::a_castigat() {
    return std::exchange(castigat, false);
}

void _Lant::preia(const Notata& n) {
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
        if (fara_castig == STRANGE_DUPA || fara_castig >= FARA_CASTIG) {
            Notata strans = lant_;
            if (_separa_fasia(A, S, strans, rnd, pas_separare, rabdare_separare) ||
                _strange_fasia(A, S, strans, rnd, runde, rabdare)) {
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

// --- the driver ---

namespace {

void cere_finit(double x) {
    if (!std::isfinite(x))
        throw Eroare(limbi::tr("The nesting input holds a number that is not finite."));
}

void cere_finita(const GEOSGeometry* g) {
    if (!g || geos::e_gol(g)) return;
    switch (geos::tip(g)) {
    case GEOS_POINT:
    case GEOS_LINESTRING:
    case GEOS_LINEARRING:
        for (const Punct2& p : geos::puncte(g)) {
            cere_finit(p.x);
            cere_finit(p.y);
        }
        break;
    case GEOS_POLYGON:
        cere_finita(geos::exterior(g));
        for (int h = 0, n = geos::numar_gauri(g); h < n; ++h)
            cere_finita(geos::gaura(g, h));
        break;
    default:
        for (int i = 0, n = geos::numar_membri(g); i < n; ++i)
            cere_finita(geos::membru(g, i));
    }
}

} // namespace

Rezultat aseaza(const std::vector<const GEOSGeometry*>& contururi, const GEOSGeometry* zona,
                const std::vector<const GEOSGeometry*>& obstacole, double distanta,
                const std::vector<double>& rotiri, const QString& umplere, const Progres& progres,
                double compactare, int64_t seed, PragRotire prag_rotire, bool rapid,
                const nest_drept::Ceas& ceas, const Lanturi& lanturi) {
    // A NaN would reach GEOS, and a NaN deadline would never pass.
    cere_finit(distanta);
    cere_finit(compactare);
    if (prag_rotire.fel == PragRotire::Fel::fractie) cere_finit(prag_rotire.fractie);
    for (double u : rotiri)
        cere_finit(u);
    for (const GEOSGeometry* c : contururi)
        cere_finita(c);
    cere_finita(zona);
    for (const GEOSGeometry* o : obstacole)
        cere_finita(o);

    // A spacing below zero would shrink outlines to nothing; none is asked for.
    distanta = std::max(distanta, 0.0);
    rapid = rapid && nest_rs::exista();
    Rezultat rez;
    // A zone of no area holds nothing, and the figures would divide by it.
    if (!zona || geos::e_gol(zona) || !(geos::arie(zona) > 0)) {
        for (size_t i = 0; i < contururi.size(); ++i)
            rez.afara.push_back(static_cast<int>(i));
        return rez;
    }
    const double arie_zona = geos::arie(zona);
    const bool automat = prag_rotire.fel == PragRotire::Fel::automat;
    std::optional<double> prag;
    if (automat)
        prag = 0.0;
    else if (prag_rotire.fel == PragRotire::Fel::fractie)
        prag = prag_rotire.fractie;
    // The placers of the call share their no-fit polygons: the search's
    // chains start from what the first layout built.
    _Asezator A(contururi, zona, obstacole, distanta, rotiri, umplere, prag,
                std::make_shared<TablaNfp>());
    const std::vector<double> plus = A.plus;
    if (automat) A.plus.clear();
    std::vector<int> nefolosite;
    for (size_t i = 0; i < A.simple.size(); ++i)
        if (!A.simple[i]) nefolosite.push_back(static_cast<int>(i));

    _Sesiune S(progres, compactare, A, ceas);
    Info& info = rez.info;
    Asezate asezate;
    std::vector<int> rest;
    const auto pune_start = [&](const Cheie& c) {
        info.seteaza(QStringLiteral("cost_start"), c);
        S.cost_start = c;
    };
    const auto secunde = [&] { info.seteaza(QStringLiteral("secunde"), rot1(ceas() - S.t0)); };

    if (A.drept_dreptunghiulare()) {
        A.plus = plus;
        const nest_drept::Problema pb = A.problema_drept();
        const double n = static_cast<double>(A.piese.size());
        pune_start({0, n, 0, 0.0, 0.0, 0.0});
        const double timp = compactare > 0 ? compactare : std::min(0.5, 0.05 + 0.002 * n);
        std::function<bool()> opreste;
        // The status tells of the search's best layout so far, costed as the
        // result will be, at most every RITM_RAPOARTE: the placeholder key
        // said that nothing fits while everything did.
        nest_drept::AsezareP cel_drept, costat;
        std::optional<Cheie> cheie_drept;
        double t_costat = -INFINITY;
        std::function<void(const nest_drept::AsezareP&)> la_best;
        if (compactare > 0) {
            opreste = [&S] { return S.gata(); };
            la_best = [&cel_drept](const nest_drept::AsezareP& b) { cel_drept = b; };
            S.cheie_stare = [&](double acum) {
                if (cel_drept != costat && acum - t_costat >= RITM_RAPOARTE) {
                    const auto [a, r] = A.din_drept(pb, *cel_drept);
                    cheie_drept = A.cost(a, r);
                    costat = cel_drept;
                    t_costat = acum;
                }
                return cheie_drept;
            };
        }
        const auto [best, prima] = rapid
                                       ? nest_rs::cauta(pb, timp, seed, opreste)
                                       : nest_drept::cauta(pb, timp, seed, opreste, ceas, la_best);
        S.cheie_stare = {};
        std::tie(asezate, rest) = A.din_drept(pb, *prima);
        pune_start(A.cost(asezate, rest));
        auto [a2, r2] = A.din_drept(pb, *best);
        if (A.cost(a2, r2) < S.cost_start) std::tie(asezate, rest) = std::tie(a2, r2);
        if (compactare > 0) {
            info.seteaza(QStringLiteral("ordini"), 1.0);
            secunde();
        }
    } else if (rapid) {
        A.plus = plus;
        auto [a, r, inf] =
            nest_rs::aseaza_forme(A, compactare, seed, automat, [&S] { return S.opreste(); });
        asezate = std::move(a);
        rest = std::move(r);
        pune_start(inf.cost_start);
        if (automat && inf.prag)
            info.seteaza(QStringLiteral("prag"), rot1(100 * *inf.prag / arie_zona));
        if (compactare > 0) {
            info.seteaza(QStringLiteral("ordini"), static_cast<double>(inf.runde + 1));
            secunde();
        }
    } else {
        const auto clasice = A.ordini_clasice();
        const std::vector<int>& ordine = clasice.front();
        // The first layout has no deadline of its own but a limit: the
        // location searches poll it, and report, between no-fit polygons.
        int nr_acum = 0, n_acum = 1;
        const auto text_piesa = [](int nr, int n) {
            return limbi::tr("Placing pieces: {i} of {n}", {{"i", nr + 1}, {"n", n}});
        };
        A.intrerupe = [&](double f) {
            return S.in_constructie(nr_acum + f, n_acum, text_piesa(nr_acum, n_acum));
        };
        Asezare prima = A.asezare(ordine, [&](int nr, int n) {
            nr_acum = nr;
            n_acum = n;
            return S.spune(nr, n, text_piesa(nr, n)) || ceas() > S.t_limita;
        });
        asezate = std::move(prima.asezate);
        rest = std::move(prima.rest);
        // Cut short by its limit, the layout is completed by boxes: a layout
        // of every piece, however loose, rather than pieces left out.
        if (!S.oprit && !rest.empty() && ceas() > S.t_limita)
            std::tie(asezate, rest) = A.completeaza_cu_cutii(std::move(asezate), rest);
        pune_start(A.cost(asezate, rest));
        if (automat && !plus.empty()) {
            A.plus = plus;
            double pus = 0;
            for (const auto& [j, l] : asezate)
                pus += A.arie(j);
            A.arie_prag = pus - 1e-06;
            info.seteaza(QStringLiteral("prag"), rot1(100 * A.arie_prag / arie_zona));
            if (!S.oprit) {
                for (int i : dupa_arie(A, rest))
                    if (Loc l = A.loc(i, asezate)) asezate.seteaza(i, std::move(l));
                std::erase_if(rest, [&asezate](int i) { return asezate.contine(i); });
            }
        }
        if (!S.oprit && A.piese.size() > 1) {
            const nest_drept::Problema pb = A.problema_drept();
            // Boxes beat outlines only when outlines leave pieces out: with
            // every piece placed one box layout is enough to compare.
            const double T =
                compactare > 0 && !rest.empty() ? std::min(0.2 * compactare, 2.0) : 0.0;
            // Stop reaches it, and it ends with the time.
            std::function<bool()> stop;
            if (T > 0) stop = [&S] { return S.in_cautare(); };
            const auto best = nest_drept::cauta(pb, T, seed, stop, ceas).first;
            auto [a2, r2] = A.din_drept(pb, *best);
            if (A.cost(a2, r2) < A.cost(asezate, rest)) std::tie(asezate, rest) = std::tie(a2, r2);
        }
        A.intrerupe = [&S](double) { return S.in_cautare(); };
        if (compactare > 0 && !asezate.empty() && !S.oprit) {
            const Cheie inainte = A.cost(asezate, rest);
            const Intrare in =
                Intrare::din(contururi, zona, obstacole, distanta, rotiri, umplere, prag);
            const int64_t runde = _cauta_pe_fire(A, S, in, asezate, rest, clasice, seed, lanturi);
            // Compaction moves pieces to better scores, not to better keys: the
            // walk's best can be worse than the layout it was handed.
            if (!(inainte < S.cel_mai_bun->cheie)) {
                asezate = S.cel_mai_bun->asezate;
                rest = S.cel_mai_bun->rest;
            }
            info.seteaza(QStringLiteral("ordini"), static_cast<double>(runde + 1));
            secunde();
        }
    }
    rez.pasi = S.pasi;

    const Cheie cost = A.cost(asezate, rest);
    info.seteaza(QStringLiteral("cost"), cost);
    info.seteaza(QStringLiteral("vertical"), A.vertical);
    info.seteaza(QStringLiteral("rotite"), cost[2]);
    info.seteaza(QStringLiteral("folosit_start"), nest_drept::folosit(S.cost_start));
    info.seteaza(QStringLiteral("folosit"), nest_drept::folosit(cost));
    double total = 0;
    for (int i : A.piese)
        total += A.arie(i);
    info.seteaza(QStringLiteral("umplere_start"),
                 rot1(100 * (total - S.cost_start[0]) / arie_zona));
    info.seteaza(QStringLiteral("umplere"), rot1(100 * (total - cost[0]) / arie_zona));
    if (progres && !S.oprit) progres(1, 1, limbi::tr("Done"));

    for (const auto& [i, l] : asezate)
        rez.asezari.seteaza(i, {l->unghi, l->dx, l->dy});
    rez.afara = rest;
    rez.afara.insert(rez.afara.end(), nefolosite.begin(), nefolosite.end());
    std::sort(rez.afara.begin(), rez.afara.end());
    return rez;
}

} // namespace nesting
