// The placer's share of the worker threads, and what it builds on them ahead
// of a location search: the no-fit polygons and forbidden regions it lacks.

#include "nesting/nesting_paralel.h"

#include "calcul/calcul_paralel.h"
#include "nesting/nesting_intern.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <set>
#include <thread>

namespace nesting {

namespace {

std::atomic<bool> PARALEL{true};

} // namespace

void seteaza_paralel(bool da) {
    PARALEL.store(da);
}

bool paralel() {
    return PARALEL.load();
}

void pe_fire(std::size_t n, const std::function<void(std::size_t)>& corp) {
    if (n <= 1 || !paralel()) {
        for (std::size_t k = 0; k < n; ++k)
            corp(k);
        return;
    }
    std::vector<std::exception_ptr> erori(n);
    // Every core: the placer's work does not contend as a pass's does.
    calcul::pe_felii(
        n, 1,
        [&](std::size_t k) {
            try {
                corp(k);
            } catch (...) {
                erori[k] = std::current_exception();
            }
        },
        calcul::numar_fire());
    for (const std::exception_ptr& e : erori)
        if (e) std::rethrow_exception(e);
}

bool _Asezator::_pregateste(int i, const std::vector<double>& unghiuri, const Asezate& asezate) {
    if (!paralel()) return true; // `loc` fills the caches as it reads them
    struct Sarcina {
        bool fix;
        std::pair<int, double> cheie_fix;
        CheieLoc ka, kb;
        const InelNfp* a;
        const InelNfp* b;
        double w, h;
        _NFP::Tinut rez;
        bool oprita = false;
    };
    std::vector<Sarcina> lucru;
    // The rings the tasks read: from the caches, or read here and their
    // parts built on the threads below.
    std::vector<std::shared_ptr<InelNfp>> noi;
    std::vector<std::pair<CheieLoc, bool>> chei_noi;
    const auto inel = [&](CheieLoc k, const GEOSGeometry* g, bool mobil) -> const InelNfp* {
        if (const InelNfpP p = calc.inel_tinut(k, mobil)) return p.get();
        const std::pair c{k, mobil};
        const auto it = std::find(chei_noi.begin(), chei_noi.end(), c);
        if (it != chei_noi.end()) return noi[static_cast<size_t>(it - chei_noi.begin())].get();
        chei_noi.push_back(c);
        noi.push_back(std::make_shared<InelNfp>(calc.inel(g, mobil)));
        return noi.back().get();
    };
    std::set<std::pair<std::pair<int, double>, std::pair<int, double>>> puse;
    const int f_i = forma.at(i);
    for (double u : unghiuri) {
        const double w = orientata(i, u).B.cutie.xmax, h = orientata(i, u).B.cutie.ymax;
        if (w > (cadru.xmax - cadru.xmin) + 1e-6 || h > (cadru.ymax - cadru.ymin) + 1e-6) continue;
        // The caches hold the shape's outline: its first piece's.
        const Geo& B = orientata_forma(i, u).B;
        const CheieLoc kb{f_i, u};
        const InelNfp* b = nullptr;
        const auto mobil = [&] { return b ? b : (b = inel(kb, B.get(), true)); };
        if (!_fix.contains({f_i, u})) {
            if (PlanNfpP p = calc.tabla ? calc.tabla->fix(f_i, u) : nullptr)
                _fix.emplace(std::pair{f_i, u}, _NFP::Tinut{{}, std::move(p)});
            else
                lucru.push_back(
                    {true, {f_i, u}, {}, {}, nullptr, mobil(), B.cutie.xmax, B.cutie.ymax, {}});
        }
        for (const auto& [j, a] : asezate) {
            if (calc.tinut(a->cheie, kb)) continue;
            if (!puse.insert({{a->cheie.forma, a->cheie.unghi}, {f_i, u}}).second) continue;
            lucru.push_back({false,
                             {},
                             a->cheie,
                             kb,
                             inel(a->cheie, a->umflat.get(), false),
                             mobil(),
                             0,
                             0,
                             {}});
        }
    }
    pe_fire(noi.size(), [&](std::size_t k) { calc.cu_parti(*noi[k]); });
    for (std::size_t k = 0; k < noi.size(); ++k)
        calc.tine_inel(chei_noi[k].first, chei_noi[k].second, noi[k]);
    // In slices, with `intrerupe` asked between them: what is built stays
    // built, and a stop or the time is answered within a slice. Eight
    // polygons a thread: the slice waits for its slowest, and on two a
    // thread a third of the cores stood idle on hundreds of outlines.
    const std::size_t felie =
        std::max<std::size_t>(8, 8 * static_cast<std::size_t>(std::thread::hardware_concurrency()));
    for (std::size_t k0 = 0; k0 < lucru.size(); k0 += felie) {
        const std::size_t n = std::min(felie, lucru.size() - k0);
        const _NFP::Ascultare asculta(calc, oprire_fire);
        std::atomic<bool> oprita{false};
        pe_fire(n, [&](std::size_t k) {
            Sarcina& s = lucru[k0 + k];
            try {
                s.rez = _NFP::Tinut::din(s.fix ? interzis_fix_din(*s.b, s.w, s.h)
                                               : calc.din_inele(*s.a, *s.b));
            } catch (const nfp::Oprita&) {
                s.oprita = true;
                oprita = true;
            }
        });
        for (std::size_t k = k0; k < k0 + n; ++k) {
            Sarcina& s = lucru[k];
            // What was built stays built; a polygon cut short is none.
            if (s.oprita) continue;
            if (s.fix) {
                if (calc.tabla)
                    s.rez.plan =
                        calc.tabla->tine_fix(s.cheie_fix.first, s.cheie_fix.second, s.rez.plan);
                _fix.emplace(s.cheie_fix, std::move(s.rez));
            } else
                calc.tine(s.ka, s.kb, std::move(s.rez));
        }
        if (oprita) return false;
        if (intrerupe && k0 + n < lucru.size() &&
            intrerupe(static_cast<double>(k0 + n) / static_cast<double>(lucru.size())))
            return false;
    }
    return true;
}

} // namespace nesting
