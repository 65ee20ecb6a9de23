#include "nesting/nest_rs.h"

#include "baza/eroare.h"
#include "baza/kestravon.h"
#include "limbi/limbi.h"

#include <atomic>
#include <cmath>
#include <exception>
#include <vector>

namespace nest_rs {

using nest_drept::AsezareP;
using nest_drept::Cheie;

namespace {

[[noreturn]] void esuat() {
    throw Eroare(limbi::tr("The native library kestravon failed."));
}

const Rutine* din_biblioteca() {
    static const Rutine t = [] {
        Rutine r;
        r.drept_cauta = kestravon::functie<kv_drept_cauta>("drept_cauta");
        if (!r.drept_cauta) r = Rutine{};
        return r;
    }();
    return t.drept_cauta ? &t : nullptr;
}

// Stands for "no table put in place by a test".
const Rutine NEINLOCUIT;
std::atomic<const Rutine*> inlocuit{&NEINLOCUIT};

bool complet(const Rutine& t) {
    return t.drept_cauta != nullptr;
}

// What the stop callback raised waits here until the engine has returned.
struct Oprire {
    const std::function<bool()>* f;
    std::exception_ptr eroare;
};

int opreste_c(void* ctx) {
    auto* o = static_cast<Oprire*>(ctx);
    if (o->eroare) return 1;
    try {
        return (*o->f)() ? 1 : 0;
    } catch (...) {
        o->eroare = std::current_exception();
        return 1;
    }
}

// One layout as the engine wrote it, before any check.
struct Bruta {
    std::vector<double> poz;
    std::vector<int64_t> rest;
    std::vector<double> liber;
    std::vector<double> cheie;
    double s = 0;
};

struct Scrise {
    std::vector<Bruta> asezari;
    bool eroare = false;
};

void scrie_drept_c(void* ctx, const double* poz, size_t n_poz, const int64_t* rest, size_t n_rest,
                   const double* liber, size_t n_liber, const double* cheie, size_t n_cheie,
                   double s) {
    auto* w = static_cast<Scrise*>(ctx);
    try {
        Bruta b;
        if (n_poz) b.poz.assign(poz, poz + n_poz);
        if (n_rest) b.rest.assign(rest, rest + n_rest);
        if (n_liber) b.liber.assign(liber, liber + n_liber);
        if (n_cheie) b.cheie.assign(cheie, cheie + n_cheie);
        b.s = s;
        w->asezari.push_back(std::move(b));
    } catch (...) {
        w->eroare = true;
    }
}

bool finite(const std::vector<double>& v) {
    for (double x : v)
        if (!std::isfinite(x)) return false;
    return true;
}

// The index k of the piece list a number names, or a refusal.
size_t pozitie(double k, size_t n) {
    if (!(k >= 0 && k < static_cast<double>(n)) || k != std::trunc(k)) esuat();
    return static_cast<size_t>(k);
}

AsezareP asezare(const Bruta& b, const std::vector<int>& ids) {
    if (b.poz.size() % 7 != 0 || b.liber.size() % 4 != 0 || b.cheie.size() != 6) esuat();
    if (!finite(b.poz) || !finite(b.liber) || !finite(b.cheie) || !std::isfinite(b.s)) esuat();
    nest_drept::Pozitii poz;
    for (size_t j = 0; j < b.poz.size(); j += 7) {
        const double* p = &b.poz[j];
        poz.seteaza(ids[pozitie(p[0], ids.size())], {p[1], p[2], p[3], p[4], p[5], p[6] != 0});
    }
    std::vector<int> rest;
    for (int64_t k : b.rest) {
        if (k < 0 || static_cast<uint64_t>(k) >= ids.size()) esuat();
        rest.push_back(ids[static_cast<size_t>(k)]);
    }
    std::vector<nest_drept::Drept> liber;
    for (size_t j = 0; j < b.liber.size(); j += 4)
        liber.push_back({b.liber[j], b.liber[j + 1], b.liber[j + 2], b.liber[j + 3]});
    return std::make_shared<const nest_drept::Asezare>(
        std::move(poz), std::move(rest), std::move(liber),
        std::pair{_cost(b.cheie.data(), b.cheie.size()), b.s});
}

} // namespace

const Rutine* _rutine() {
    const Rutine* t = inlocuit.load();
    if (t == &NEINLOCUIT) return din_biblioteca();
    return t && complet(*t) ? t : nullptr;
}

const Rutine* _inlocuieste_rutine(const Rutine* t) {
    const Rutine* vechi = inlocuit.exchange(t);
    return vechi == &NEINLOCUIT ? din_biblioteca() : vechi;
}

bool exista() {
    return _rutine() != nullptr;
}

Cheie _cost(const double* c, size_t n) {
    if (n != 6) esuat();
    Cheie k;
    for (size_t j = 0; j < 6; ++j)
        k[j] = c[j];
    const auto intreg = [&k](size_t j) {
        if (std::isfinite(k[j])) k[j] = std::trunc(k[j]) + 0.0;
    };
    intreg(1);
    intreg(2);
    intreg(k[1] != 0 ? 3 : 4);
    return k;
}

std::pair<AsezareP, AsezareP> cauta(const nest_drept::Problema& pb, double timp, int64_t seed,
                                    const std::function<bool()>& opreste,
                                    std::optional<int64_t> pasi_max) {
    const Rutine* t = _rutine();
    if (!t) throw Eroare(limbi::tr("The native library kestravon is not available."));
    const std::vector<int> ids = pb.optiuni.chei();
    std::vector<double> optiuni, arii;
    std::vector<size_t> n_optiuni;
    for (int id : ids) {
        const auto& opt = pb.optiuni_de(id);
        n_optiuni.push_back(opt.size());
        for (const auto& o : opt)
            optiuni.insert(optiuni.end(), {o.w, o.h, o.u, o.rot ? 1.0 : 0.0});
        arii.push_back(pb.arie_de(id));
    }
    std::vector<double> ocupat;
    for (const auto& z : pb.ocupat)
        ocupat.insert(ocupat.end(), {z.x, z.y, z.w, z.h});
    const double bin[4] = {pb.bin.x1, pb.bin.y1, pb.bin.x2, pb.bin.y2};

    Oprire oprire{&opreste, nullptr};
    Scrise scrise;
    const int64_t pasi = pasi_max.value_or(0);
    const int stare =
        t->drept_cauta(bin, ocupat.data(), pb.ocupat.size(), optiuni.data(), n_optiuni.data(),
                       ids.size(), arii.data(), timp, seed, pasi_max ? &pasi : nullptr,
                       opreste ? opreste_c : nullptr, &oprire, scrie_drept_c, &scrise);
    if (oprire.eroare) std::rethrow_exception(oprire.eroare);
    if (stare != 0 || scrise.eroare || scrise.asezari.size() != 2) esuat();
    AsezareP best = asezare(scrise.asezari[0], ids);
    AsezareP prima = asezare(scrise.asezari[1], ids);
    return {best, prima};
}

} // namespace nest_rs
