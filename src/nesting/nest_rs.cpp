/*
 * Runs the rectangle search and the free-form search inside the native library kestravon,
 * converting jobs to flat arrays and results back to the program's types. Pieces cross the
 * boundary as indexes into the list sent, so that list must keep its order until the result is
 * decoded. Callbacks copy what the engine writes and hold exceptions back until it has returned;
 * then a stored exception is rethrown first, and after it status, lengths, finiteness and indexes
 * are checked. Free-form positions are laid out again with the program's own geometry, and a piece
 * that does not fit goes to the rest.
 */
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

// Both functions must be present, so either search may call its own pointer without testing it
// again.
bool complet(const Rutine& t) {
    return t.drept_cauta != nullptr && t.forme_aseaza != nullptr;
}

// Looked up once, on first use, and the outcome is kept, failure included. A table with one
// function missing is blanked, so a half-matching library counts as absent.
const Rutine* din_biblioteca() {
    static const Rutine t = [] {
        Rutine r;
        r.drept_cauta = kestravon::functie<kv_drept_cauta>("drept_cauta");
        r.forme_aseaza = kestravon::functie<kv_forme_aseaza>("forme_aseaza");
        if (!complet(r)) r = Rutine{};
        return r;
    }();
    return complet(t) ? &t : nullptr;
}

// Stands for "no table put in place by a test".
const Rutine NEINLOCUIT;
// Three states: the address of `NEINLOCUIT` means the library's table, null means no library at
// all, and another pointer is a replacement table. The pointer alone is held, so a replacement
// must outlive its use.
std::atomic<const Rutine*> inlocuit{&NEINLOCUIT};

// What the stop callback raised waits here until the engine has returned.
struct Oprire {
    const std::function<bool()>* f;
    std::exception_ptr eroare;
};

// An exception is stored and answered with 1, so it does not unwind through the engine's frames.
// Later calls also answer 1, without asking the caller's function again.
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

// Layouts in the order the engine handed them over, which `cauta` reads as best, then first made.
struct Scrise {
    std::vector<Bruta> asezari;
    bool eroare = false;
};

// The arrays are copied here because the engine's pointers are not kept past the call. A zero
// count leaves the vector empty without touching its pointer, and a failed copy becomes a flag
// that `cauta` turns into an error.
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
    // The range is tested before the cast, since converting an out-of-range double is undefined.
    // Writing it as a negation refuses NaN too; with n = 3, the values 0, 1 and 2 pass, while 3,
    // -1 and 1.5 do not.
    if (!(k >= 0 && k < static_cast<double>(n)) || k != std::trunc(k)) esuat();
    return static_cast<size_t>(k);
}

// Each placed piece takes seven numbers (index, x, y, w, h, u, rotation flag) and each free
// rectangle four, so 14 numbers in `poz` are two pieces. Shape and finiteness are checked before
// anything is read, and indexes become ids through `ids`.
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

// The free-form result as the engine wrote it.
struct BrutaForme {
    // Four numbers per placed piece: piece index, angle index, and the shift in x and y.
    std::vector<double> poz;
    std::vector<int64_t> rest;
    std::vector<double> cost_start, cost_final;
    int64_t runde = 0;
    std::optional<double> prag;
};

struct ScriseForme {
    std::vector<BrutaForme> rezultate;
    bool eroare = false;
};

void scrie_forme_c(void* ctx, const double* poz, size_t n_poz, const int64_t* rest, size_t n_rest,
                   const double* cost_start, size_t n_cost_start, const double* cost_final,
                   size_t n_cost_final, int64_t runde, const double* prag) {
    auto* w = static_cast<ScriseForme*>(ctx);
    try {
        BrutaForme b;
        if (n_poz) b.poz.assign(poz, poz + n_poz);
        if (n_rest) b.rest.assign(rest, rest + n_rest);
        if (n_cost_start) b.cost_start.assign(cost_start, cost_start + n_cost_start);
        if (n_cost_final) b.cost_final.assign(cost_final, cost_final + n_cost_final);
        b.runde = runde;
        if (prag) b.prag = *prag;
        w->rezultate.push_back(std::move(b));
    } catch (...) {
        w->eroare = true;
    }
}

// The ring repeats its first point at the end, so the last one is dropped: a square's five points
// give four vertices and eight numbers. A null or empty geometry still records a count of 0, which
// keeps the counts in step with the outlines.
void varfuri(const GEOSGeometry* g, std::vector<double>& xy, std::vector<size_t>& n) {
    size_t k = 0;
    if (g && !geos::e_gol(g)) {
        const std::vector<Punct2> p = geos::puncte(geos::exterior(g));
        for (size_t j = 0; j + 1 < p.size(); ++j, ++k)
            xy.insert(xy.end(), {p[j].x, p[j].y});
    }
    n.push_back(k);
}

} // namespace

const Rutine* _rutine() {
    // Loaded once, so the comparison and the use below see the same pointer even if another thread
    // swaps it.
    const Rutine* t = inlocuit.load();
    if (t == &NEINLOCUIT) return din_biblioteca();
    return t && complet(*t) ? t : nullptr;
}

// Returns the table that was in force, with the marker resolved to the library's table or null, so
// passing the result back restores the same behaviour.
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
    // Adding 0.0 turns a negative zero into a plain one: -0.4 truncates to -0.0 and ends as 0.0.
    const auto intreg = [&k](size_t j) {
        if (std::isfinite(k[j])) k[j] = std::trunc(k[j]) + 0.0;
    };
    intreg(1);
    intreg(2);
    // Place 1 must already be truncated here. With pieces left over, place 3 is made whole,
    // otherwise place 4; a count of 0.5 has become 0 and so picks place 4.
    intreg(k[1] != 0 ? 3 : 4);
    return k;
}

std::pair<AsezareP, AsezareP> cauta(const nest_drept::Problema& pb, double timp, int64_t seed,
                                    const std::function<bool()>& opreste,
                                    std::optional<int64_t> pasi_max) {
    const Rutine* t = _rutine();
    if (!t) throw Eroare(limbi::tr("The native library kestravon is not available."));
    const std::vector<int> ids = pb.optiuni.chei();
    // Four numbers per option, with `n_optiuni` telling where each piece ends: pieces with 2 and 3
    // options give 20 numbers and the counts 2, 3.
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
    // The step limit goes as a pointer, so a limit of 0 stays distinct from none. An empty stop
    // function is sent as null, because calling it would throw. Both contexts live on this stack
    // frame until the call returns.
    const int stare =
        t->drept_cauta(bin, ocupat.data(), pb.ocupat.size(), optiuni.data(), n_optiuni.data(),
                       ids.size(), arii.data(), timp, seed, pasi_max ? &pasi : nullptr,
                       opreste ? opreste_c : nullptr, &oprire, scrie_drept_c, &scrise);
    // Comes before the status check, so the caller gets its own exception rather than the general
    // failure message.
    if (oprire.eroare) std::rethrow_exception(oprire.eroare);
    if (stare != 0 || scrise.eroare || scrise.asezari.size() != 2) esuat();
    AsezareP best = asezare(scrise.asezari[0], ids);
    AsezareP prima = asezare(scrise.asezari[1], ids);
    return {best, prima};
}

std::tuple<nesting::Asezate, std::vector<int>, InfoForme>
aseaza_forme(nesting::_Asezator& A, double timp, int64_t seed, bool automat,
             const std::function<bool()>& opreste) {
    using nesting::Geo;
    const Rutine* t = _rutine();
    if (!t) throw Eroare(limbi::tr("The native library kestravon is not available."));
    // The engine names an angle by its index in this list, base rotations first and extra ones
    // after, and the result is decoded with the same order.
    std::vector<std::pair<double, bool>> unghiuri;
    for (double u : A.rotiri)
        unghiuri.emplace_back(u, false);
    for (double u : A.plus)
        unghiuri.emplace_back(u, true);

    std::vector<double> piese, orientari, vf;
    std::vector<size_t> vf_n;
    for (int i : A.piese) {
        const Geo& s = A.simple[static_cast<size_t>(i)];
        const geos::Geometrie h = geos::invelitoare_convexa(s.get());
        // Per piece: its shape, its area, its perimeter, and how much its convex hull exceeds its
        // area.
        piese.insert(piese.end(), {static_cast<double>(A.forma.at(i)), A.arie(i),
                                   geos::lungime(s.get()), geos::arie(h.get()) - A.arie(i)});
        for (const auto& [u, rot] : unghiuri) {
            const Geo& B = A.orientata(i, u).B;
            const Geo& U = A._umflata(i, u, B);
            orientari.insert(orientari.end(), {u, rot ? 1.0 : 0.0, B.cutie.xmax, B.cutie.ymax});
            // Two outlines per piece and angle, plain then inflated, so 3 pieces with 2 angles
            // record 12 counts in `vf_n`.
            varfuri(B.get(), vf, vf_n);
            varfuri(U.get(), vf, vf_n);
        }
    }
    std::vector<double> fixe;
    std::vector<size_t> fixe_n;
    for (const Geo& F : A.fixe)
        if (F && geos::tip(F.get()) == GEOS_POLYGON) varfuri(F.get(), fixe, fixe_n);
    std::vector<double> ocupat;
    for (const auto& z : A._ocupat_drept())
        ocupat.insert(ocupat.end(), {z.x, z.y, z.w, z.h});
    const double cadru[4] = {A.cadru.xmin, A.cadru.ymin, A.cadru.xmax, A.cadru.ymax};

    Oprire oprire{&opreste, nullptr};
    ScriseForme scrise;
    const int stare = t->forme_aseaza(
        cadru, fixe.data(), fixe_n.data(), fixe_n.size(), ocupat.data(), ocupat.size() / 4,
        piese.data(), A.piese.size(), unghiuri.size(), orientari.data(), vf.data(), vf_n.data(),
        A.vertical ? 1 : 0, A.distanta, A.arie_prag, automat ? 1 : 0, timp, seed,
        opreste ? opreste_c : nullptr, &oprire, scrie_forme_c, &scrise);
    if (oprire.eroare) std::rethrow_exception(oprire.eroare);
    if (stare != 0 || scrise.eroare || scrise.rezultate.size() != 1) esuat();
    const BrutaForme& b = scrise.rezultate.front();
    if (b.poz.size() % 4 != 0 || b.cost_start.size() != 6 || b.cost_final.size() != 6) esuat();
    if (!finite(b.poz) || !finite(b.cost_start) || (b.prag && !std::isfinite(*b.prag))) esuat();
    const size_t n = A.piese.size();
    for (int64_t k : b.rest)
        if (k < 0 || static_cast<uint64_t>(k) >= n) esuat();
    // Indexes are all checked before the first piece is placed, so a bad one refuses the whole
    // result.
    for (size_t j = 0; j < b.poz.size(); j += 4) {
        pozitie(b.poz[j], n);
        pozitie(b.poz[j + 1], unghiuri.size());
    }

    nesting::Asezate asezate;
    std::vector<int> rest;
    for (int64_t k : b.rest)
        rest.push_back(A.piese[static_cast<size_t>(k)]);
    std::vector<Geo> alte;
    for (size_t j = 0; j < b.poz.size(); j += 4) {
        const int i = A.piese[pozitie(b.poz[j], n)];
        const double u = unghiuri[pozitie(b.poz[j + 1], unghiuri.size())].first;
        const double tx = b.poz[j + 2], ty = b.poz[j + 3];
        const nesting::Orientata& o = A.orientata(i, u);
        const Geo p = Geo::din(geos::muta(o.B.get(), tx, ty));
        const auto loveste = [&p](const std::vector<Geo>& v) {
            for (const Geo& F : v)
                if (F && nesting::_se_calca(p, F)) return true;
            return false;
        };
        // The plain outline is tested against the fixed shapes and the inflated outlines of pieces
        // already accepted. The engine's order therefore matters: the earlier piece stays, the
        // later one joins the rest, and a refused piece blocks nobody after it.
        if (!A.in_zona(p.get()) || loveste(A.fixe) || loveste(alte)) {
            rest.push_back(i);
            continue;
        }
        const Geo& U = A._umflata(i, u, o.B);
        alte.push_back(Geo::din(geos::muta(U.get(), tx, ty)));
        // The stored offset is the shift less the orientation's own origin: a shift of 25 with
        // `x0` at 10 gives 15.
        asezate.seteaza(
            i, std::make_shared<const nesting::_Loc>(nesting::_Loc{
                   A.scor(tx, ty), {A.forma.at(i), u}, U, tx, ty, p, u, tx - o.x0, ty - o.y0}));
    }
    InfoForme info;
    // These figures are the engine's own and do not reflect pieces refused above.
    info.runde = b.runde;
    info.prag = b.prag;
    info.cost_start = _cost(b.cost_start.data(), b.cost_start.size());
    return {std::move(asezate), std::move(rest), std::move(info)};
}

} // namespace nest_rs
