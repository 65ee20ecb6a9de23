// `aseaza`: the checks of a call's input, its three roads (rectangles, the
// optional native engine, the free-form placer and its search) over one
// session, and the closing step they share.

#include "nesting/nesting_intern.h"

#include "baza/eroare.h"
#include "baza/numere.h"
#include "limbi/limbi.h"
#include "nesting/nest_rs.h"

#include <algorithm>
#include <mutex>
#include <cmath>

namespace nesting {

using nest_drept::Cheie;

namespace {

double rot1(double x) {
    return numere::rotunjeste(x, 1);
}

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

// One call as its roads see it: the inputs, the placer, the session and the
// figures being filled.
struct Apel {
    const std::vector<const GEOSGeometry*>& contururi;
    const GEOSGeometry* zona;
    const std::vector<const GEOSGeometry*>& obstacole;
    double distanta;
    const std::vector<double>& rotiri;
    const Optiuni& o;
    bool rapid;
    bool automat;
    std::optional<double> prag;
    double arie_zona;
    _Asezator& A;
    _Sesiune& S;
    Info& info;
    // The placer's extra angles as built: the first layout of the automatic
    // threshold is made without them.
    std::vector<double> plus;

    void pune_start(const Cheie& c) {
        info.seteaza(QStringLiteral("cost_start"), c);
        S.cost_start = c;
    }
    // From the start to Stop, when stopped: what the search does between
    // the stop and its return is no part of what the user asked.
    void secunde() {
        info.seteaza(QStringLiteral("secunde"), rot1(S.t_oprit.value_or(o.ceas()) - S.t0));
    }
};

using Drum = std::pair<Asezate, std::vector<int>>;

// Every piece a rectangle: the rectangle search, or its native counterpart,
// and its layout turned back into placements.
Drum drum_drept(Apel& c) {
    _Asezator& A = c.A;
    _Sesiune& S = c.S;
    const double compactare = c.o.compactare;
    A.plus = c.plus;
    const nest_drept::Problema pb = A.problema_drept();
    const double n = static_cast<double>(A.piese.size());
    c.pune_start({0, n, 0, 0.0, 0.0, 0.0});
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
    const auto [best, prima] =
        c.rapid ? nest_rs::cauta(pb, timp, c.o.seed, opreste)
                : nest_drept::cauta(pb, timp, c.o.seed, opreste, c.o.ceas, la_best);
    S.cheie_stare = {};
    Drum d = A.din_drept(pb, *prima);
    c.pune_start(A.cost(d.first, d.second));
    auto [a2, r2] = A.din_drept(pb, *best);
    if (A.cost(a2, r2) < S.cost_start) d = {std::move(a2), std::move(r2)};
    if (compactare > 0) {
        c.info.seteaza(QStringLiteral("ordini"), 1.0);
        c.secunde();
    }
    return d;
}

// Fast mode on shapes: the native engine does the whole job.
Drum drum_nativ(Apel& c) {
    _Sesiune& S = c.S;
    c.A.plus = c.plus;
    auto [a, r, inf] = nest_rs::aseaza_forme(c.A, c.o.compactare, c.o.seed, c.automat,
                                             [&S] { return S.opreste(); });
    c.pune_start(inf.cost_start);
    if (c.automat && inf.prag)
        c.info.seteaza(QStringLiteral("prag"), rot1(100 * *inf.prag / c.arie_zona));
    if (c.o.compactare > 0) {
        c.info.seteaza(QStringLiteral("ordini"), static_cast<double>(inf.runde + 1));
        c.secunde();
    }
    return {std::move(a), std::move(r)};
}

// The free-form placer: the first layout in the first classic order, the
// extra angles from the automatic threshold, a box layout when it is
// cheaper, then the improvement search for the compaction time.
Drum drum_forme(Apel& c) {
    _Asezator& A = c.A;
    _Sesiune& S = c.S;
    const nest_drept::Ceas& ceas = c.o.ceas;
    const double compactare = c.o.compactare;
    Asezate asezate;
    std::vector<int> rest;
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
    // The shared threads ask the clock one at a time.
    auto m_ceas = std::make_shared<std::mutex>();
    A.oprire_fire = [m_ceas, &ceas, &S] {
        const std::lock_guard<std::mutex> l(*m_ceas);
        return ceas() > S.t_limita;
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
    c.pune_start(A.cost(asezate, rest));
    S.pasi.t_prima = ceas() - S.t0;
    if (c.automat && !c.plus.empty()) {
        A.plus = c.plus;
        double pus = 0;
        for (const auto& [j, l] : asezate)
            pus += A.arie(j);
        A.arie_prag = pus - 1e-06;
        c.info.seteaza(QStringLiteral("prag"), rot1(100 * A.arie_prag / c.arie_zona));
        if (!S.oprit) {
            std::vector<int> mari = rest;
            std::stable_sort(mari.begin(), mari.end(),
                             [&A](int a, int b) { return A.arie(a) > A.arie(b); });
            for (int i : mari)
                if (Loc l = A.loc(i, asezate)) asezate.seteaza(i, std::move(l));
            std::erase_if(rest, [&asezate](int i) { return asezate.contine(i); });
        }
    }
    if (!S.oprit && A.piese.size() > 1) {
        const nest_drept::Problema pb = A.problema_drept();
        // Boxes beat outlines only when outlines leave pieces out: with
        // every piece placed one box layout is enough to compare.
        const double T = compactare > 0 && !rest.empty() ? std::min(0.2 * compactare, 2.0) : 0.0;
        // Stop reaches it, and it ends with the time.
        std::function<bool()> stop;
        if (T > 0) stop = [&S] { return S.in_cautare(); };
        const auto best = nest_drept::cauta(pb, T, c.o.seed, stop, ceas).first;
        auto [a2, r2] = A.din_drept(pb, *best);
        if (A.cost(a2, r2) < A.cost(asezate, rest)) std::tie(asezate, rest) = std::tie(a2, r2);
    }
    A.intrerupe = [&S](double) { return S.in_cautare(); };
    A.oprire_fire = [m_ceas, &ceas, &S] {
        if (S.oprire && S.oprire->load(std::memory_order_relaxed)) return true;
        const std::lock_guard<std::mutex> l(*m_ceas);
        return ceas() > std::min(S.t_stop, S.t_etapa);
    };
    if (compactare > 0 && !asezate.empty() && !S.oprit) {
        const Cheie inainte = A.cost(asezate, rest);
        const Intrare in = Intrare::din(A, c.zona, c.distanta, c.rotiri, c.o.umplere, c.prag);
        const int64_t runde =
            _cauta_pe_fire(A, S, in, asezate, rest, clasice, c.o.seed, c.o.lanturi);
        // Compaction moves pieces to better scores, not to better keys: the
        // walk's best can be worse than the layout it was handed.
        if (!(inainte < S.cel_mai_bun->cheie)) {
            asezate = S.cel_mai_bun->asezate;
            rest = S.cel_mai_bun->rest;
        }
        c.info.seteaza(QStringLiteral("ordini"), static_cast<double>(runde + 1));
        c.secunde();
    }
    return {std::move(asezate), std::move(rest)};
}

} // namespace

Rezultat aseaza(const std::vector<const GEOSGeometry*>& contururi, const GEOSGeometry* zona,
                const std::vector<const GEOSGeometry*>& obstacole, double distanta,
                const std::vector<double>& rotiri, const Optiuni& o) {
    // A NaN would reach GEOS, and a NaN deadline would never pass.
    cere_finit(distanta);
    cere_finit(o.compactare);
    if (o.prag_rotire.fel == PragRotire::Fel::fractie) cere_finit(o.prag_rotire.fractie);
    for (double u : rotiri)
        cere_finit(u);
    for (const GEOSGeometry* c : contururi)
        cere_finita(c);
    cere_finita(zona);
    for (const GEOSGeometry* g : obstacole)
        cere_finita(g);

    // A spacing below zero would shrink outlines to nothing; none is asked for.
    distanta = std::max(distanta, 0.0);
    Rezultat rez;
    // A zone of no area holds nothing, and the figures would divide by it.
    if (!zona || geos::e_gol(zona) || !(geos::arie(zona) > 0)) {
        for (size_t i = 0; i < contururi.size(); ++i)
            rez.afara.push_back(static_cast<int>(i));
        return rez;
    }
    const double arie_zona = geos::arie(zona);
    const bool automat = o.prag_rotire.fel == PragRotire::Fel::automat;
    std::optional<double> prag;
    if (automat)
        prag = 0.0;
    else if (o.prag_rotire.fel == PragRotire::Fel::fractie)
        prag = o.prag_rotire.fractie;
    // The set-up reads what every outline goes round, and simplifies it,
    // before the session's clock starts: Stop is heard between outlines,
    // each of which costs far more than a report.
    const QString citind = limbi::tr("Placing the pieces...");
    const OpresteCitirea citire = [&](int k, int n) {
        return o.progres && !o.progres(k, n, citind);
    };
    // The placers of the call share their no-fit polygons: the search's
    // chains start from what the first layout built.
    _Asezator A(contururi, zona, obstacole, distanta, rotiri, o.umplere, prag,
                std::make_shared<TablaNfp>(), citire);
    // Stopped before every outline was read: nothing is placed.
    if (A.citire_oprita) {
        for (size_t i = 0; i < contururi.size(); ++i)
            rez.afara.push_back(static_cast<int>(i));
        return rez;
    }
    const std::vector<double> plus = A.plus;
    if (automat) A.plus.clear();
    std::vector<int> nefolosite;
    for (size_t i = 0; i < A.simple.size(); ++i)
        if (!A.simple[i]) nefolosite.push_back(static_cast<int>(i));

    _Sesiune S(o.progres, o.compactare, A, o.ceas);
    Info& info = rez.info;
    Apel apel{.contururi = contururi,
              .zona = zona,
              .obstacole = obstacole,
              .distanta = distanta,
              .rotiri = rotiri,
              .o = o,
              .rapid = o.rapid && nest_rs::exista(),
              .automat = automat,
              .prag = prag,
              .arie_zona = arie_zona,
              .A = A,
              .S = S,
              .info = info,
              .plus = plus};
    const auto [asezate, rest] = A.drept_dreptunghiulare() ? drum_drept(apel)
                                 : apel.rapid              ? drum_nativ(apel)
                                                           : drum_forme(apel);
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
    if (o.progres && !S.oprit) o.progres(1, 1, limbi::tr("Done"));

    for (const auto& [i, l] : asezate)
        rez.asezari.seteaza(i, {l->unghi, l->dx, l->dy});
    rez.afara = rest;
    rez.afara.insert(rez.afara.end(), nefolosite.begin(), nefolosite.end());
    std::sort(rez.afara.begin(), rez.afara.end());
    return rez;
}

} // namespace nesting
