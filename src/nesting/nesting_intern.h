#pragma once

// The free-form engine behind `aseaza`: the placer over no-fit polygons and
// its caches, the call's session, the chains of the improvement search, the
// squeezes, and the scheduler that runs the chains on the worker threads.
// For the module's own files, its tests and its benchmarks; callers use
// nesting.h.

#include "nesting/nesting.h"
#include "nesting/nesting_regiune.h"
#include "nesting_engine/registru.h"

#include <atomic>
#include <mutex>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>

namespace nesting {

// The engine package's two modules, once loaded.
struct Motor {
    const registru::ModulNfp* nfp;
    const registru::ModulNestNfp* nest_nfp;
};
std::optional<Motor> _motor();

// Strict box overlap: boxes that share an edge or a corner do not overlap.
bool _se_ating(const geos::Anvelopa& a, const geos::Anvelopa& b);

// The clash test of every exact check: the boxes overlap strictly and the
// outlines share more than 0.5 mm2.
bool _se_calca(const Geo& a, const Geo& b);
// The same with no tolerance beyond rounding: more than CALCARE_STRICTA of
// the smaller outline's area in common.
inline constexpr double CALCARE_STRICTA = 1e-8;
bool _se_calca_strict(const Geo& a, const Geo& b);

// Identifies a placed outline in the no-fit-polygon caches: a shape and an angle.
struct CheieLoc {
    int forma = 0;
    double unghi = 0;
    bool operator==(const CheieLoc&) const = default;
};

// An outline's exterior ring as a no-fit polygon reads it (the moving
// outline's reflected through its origin), whether it counts as convex,
// and its convex parts once built: a ring meets hundreds of others.
struct InelNfp {
    std::vector<Punct2> inel;
    bool convex = false;
    std::shared_ptr<const nfp::Descompunere> parti;
};
using InelNfpP = std::shared_ptr<const InelNfp>;

// A no-fit polygon as the location search reads it: its rings as plain
// points, which any thread may read. No rings: no polygon.
struct PlanNfp {
    Contur c;
    bool gol() const { return c.p.empty(); }
};
using PlanNfpP = std::shared_ptr<const PlanNfp>;

// The no-fit polygons of one call, shared by its placers on every thread:
// each is built once, by the first placer that needs it. An entry depends
// only on its keys (a shape's outline is that of its first piece), so which
// placer built it never shows.
class TablaNfp {
public:
    PlanNfpP perechi(CheieLoc a, CheieLoc b) const;
    // The entry kept: `p`, or the one another placer stored first.
    PlanNfpP tine_perechi(CheieLoc a, CheieLoc b, PlanNfpP p);
    // The forbidden region of the fixed obstacles, by shape and angle.
    PlanNfpP fix(int forma, double unghi) const;
    PlanNfpP tine_fix(int forma, double unghi, PlanNfpP p);
    // The rings with their parts, by key and role (moving or placed).
    InelNfpP inel(CheieLoc k, bool mobil) const;
    InelNfpP tine_inel(CheieLoc k, bool mobil, InelNfpP p);

private:
    struct Hash {
        size_t operator()(const std::pair<CheieLoc, CheieLoc>& k) const;
        size_t operator()(const std::pair<int, double>& k) const;
        size_t operator()(const std::pair<CheieLoc, bool>& k) const;
    };
    mutable std::mutex m_;
    std::unordered_map<std::pair<CheieLoc, CheieLoc>, PlanNfpP, Hash> perechi_;
    std::unordered_map<std::pair<int, double>, PlanNfpP, Hash> fixe_;
    std::unordered_map<std::pair<CheieLoc, bool>, InelNfpP, Hash> inele_;
};

// No-fit polygons from convex parts, with a cache per run.
class _NFP {
public:
    explicit _NFP(const registru::ModulNfp* N_, std::shared_ptr<TablaNfp> t = nullptr)
        : N(N_), tabla(std::move(t)) {}
    // The ring's convex parts (ear-clipping triangles merged).
    nfp::Descompunere _bucati(const std::vector<Punct2>& coords) const;
    // The positions of B's origin at which B overlaps A; none when no part survives.
    Geo nfp(const GEOSGeometry* A, const GEOSGeometry* B) const;
    const Geo& intre_piese(CheieLoc ka, const GEOSGeometry* A, CheieLoc kb, const GEOSGeometry* B);

    // `nfp` in two steps: the rings read on the thread that owns the
    // outlines, the polygon built from them on any thread.
    InelNfp inel(const GEOSGeometry* g, bool mobil) const;
    Geo din_inele(const InelNfp& a, const InelNfp& b) const;
    // The ring's convex parts, on any thread.
    void cu_parti(InelNfp& x) const;
    // The ring of key k with its parts when at hand (here or in the shared
    // table); storing one; and either, built here when missing.
    InelNfpP inel_tinut(CheieLoc k, bool mobil);
    InelNfpP tine_inel(CheieLoc k, bool mobil, InelNfpP p);
    InelNfpP inel(CheieLoc k, const GEOSGeometry* g, bool mobil);
    // Whether the entry is at hand (here or in the shared table); and
    // storing one computed elsewhere.
    bool tinut(CheieLoc ka, CheieLoc kb);
    void tine(CheieLoc ka, CheieLoc kb, Geo g);

    // A cached no-fit polygon: its plain rings, and the polygon itself when
    // this placer built it.
    struct Tinut {
        Geo g;
        PlanNfpP plan;
        const Contur& c() const { return plan->c; }
        static Tinut din(Geo g);
    };
    const Tinut& tinut_sau_fa(CheieLoc ka, const GEOSGeometry* A, CheieLoc kb,
                              const GEOSGeometry* B);
    void tine(CheieLoc ka, CheieLoc kb, Tinut t);

    const registru::ModulNfp* N;
    std::shared_ptr<TablaNfp> tabla;
    // Read inside a costly polygon, on whichever thread builds it: true
    // ends it with nfp::Oprita. Set only while a search that hears it runs.
    nfp::Oprire oprire;
    class Ascultare {
    public:
        Ascultare(_NFP& n, nfp::Oprire o)
            : n_(n), inainte_(std::exchange(n.oprire, std::move(o))) {}
        ~Ascultare() { n_.oprire = std::move(inainte_); }
        Ascultare(const Ascultare&) = delete;
        Ascultare& operator=(const Ascultare&) = delete;

    private:
        _NFP& n_;
        nfp::Oprire inainte_;
    };

private:
    struct Hash {
        size_t operator()(const std::pair<CheieLoc, CheieLoc>& k) const;
        size_t operator()(const std::pair<CheieLoc, bool>& k) const;
    };
    std::unordered_map<std::pair<CheieLoc, CheieLoc>, Tinut, Hash> tinute;
    std::unordered_map<std::pair<CheieLoc, bool>, InelNfpP, Hash> inele;
};

// One placement: score, cache key, inflated outline in its own frame, where
// the reference point went, the placed outline, and the angle and shift that
// bring the piece's own outline there.
struct _Loc {
    double scor;
    CheieLoc cheie;
    Geo umflat;
    double tx, ty;
    Geo p;
    double unghi, dx, dy;
};
using Loc = std::shared_ptr<const _Loc>;
// A layout's placements, in placement order.
using Asezate = DictOrdonat<int, Loc>;

// Stop callbacks: true asks to stop.
using Opreste = std::function<bool()>;
using OpresteNr = std::function<bool(int nr, int n)>;

struct Orientata {
    Geo B;
    double x0, y0;
};

struct Asezare {
    Asezate asezate;
    std::vector<int> rest;
    bool complete = true;
};

// What a placer's set-up made of its pieces (by index; null: unusable) and
// of its obstacles, for another placer of the call to take as it is.
struct Pregatire {
    std::vector<Geo> simple;
    std::vector<Geo> fixe;
};
// Asked between the obstacles and pieces the set-up reads, with how many it
// has read of all, each time it has read nest_engine::COORDONATE_CITITE
// more coordinates: true stops the reading.
using OpresteCitirea = std::function<bool(int citite, int toate)>;

// The free-form placer of one nesting call.
class _Asezator {
public:
    // `umplere` "vertical" fills by columns from the left, anything else by
    // rows from the bottom; no threshold means no extra angles.
    // Placers given one table share their no-fit polygons. Stopped, the
    // pieces and obstacles not read are left out (`citire_oprita`).
    _Asezator(const std::vector<const GEOSGeometry*>& contururi, const GEOSGeometry* zona,
              const std::vector<const GEOSGeometry*>& obstacole, double distanta,
              const std::vector<double>& rotiri, const QString& umplere,
              std::optional<double> prag_rotire, std::shared_ptr<TablaNfp> tabla = nullptr,
              const OpresteCitirea& opreste = {});
    // A placer of what another one's set-up read.
    _Asezator(const Pregatire& p, const GEOSGeometry* zona, double distanta,
              const std::vector<double>& rotiri, const QString& umplere,
              std::optional<double> prag_rotire, std::shared_ptr<TablaNfp> tabla);
    Pregatire pregatire() const;
    bool citire_oprita = false;

    const Orientata& orientata(int i, double unghi);
    // The outline of piece i's shape at that angle, as the caches read it.
    const Orientata& orientata_forma(int i, double unghi);
    const Geo& _interzis_fix(int i, double unghi, const Geo& B);
    const _NFP::Tinut& _interzis_fix_tinut(int i, double unghi, const Geo& B);
    // Builds on the shared threads the no-fit polygons and forbidden regions
    // that `loc`(i, asezate) at these angles will read, and caches them;
    // false when `intrerupe` cut it short.
    bool _pregateste(int i, const std::vector<double>& unghiuri, const Asezate& asezate);
    // B grown by the spacing; B is read only for the shape's first piece,
    // whose outline every piece of the shape shares here.
    const Geo& _umflata(int i, double unghi, const Geo& B);
    bool rotita(const _Loc& l) const;

    Loc loc(int i, const Asezate& asezate);
    // Piece i at (tx, ty) and that angle when it passes the exact test of
    // `loc` (inside the zone, clear of the fixed regions and of `asezate`);
    // `strict`: with no overlap tolerated (`_se_calca_strict`).
    Loc incearca(int i, double unghi, double tx, double ty, double scor, const Asezate& asezate,
                 bool strict = false);
    // The placement of piece i at (tx, ty) and that angle, as `loc` makes it.
    Loc loc_la(int i, double unghi, double tx, double ty, double scor);
    Asezare asezare(const std::vector<int>& ordine, const OpresteNr& opreste);
    int strange(Asezate& asezate, const Opreste& opreste);

    nest_drept::Cheie cost(const Asezate& asezate, const std::vector<int>& rest);
    double scalar(const nest_drept::Cheie& c) const;

    const std::vector<nest_drept::Drept>& _ocupat_drept();
    bool drept_dreptunghiulare(double prag = 0.98) const;
    nest_drept::Problema problema_drept();
    // The same over some of the pieces, with these occupied boxes.
    nest_drept::Problema problema_drept_din(const std::vector<int>& care,
                                            std::vector<nest_drept::Drept> ocupat);
    std::pair<Asezate, std::vector<int>> din_drept(const nest_drept::Problema& pb,
                                                   const nest_drept::Asezare& asez);

    std::vector<std::vector<int>> ordini_clasice() const;
    std::optional<std::pair<Asezate, std::vector<int>>>
    scoate_si_pune(const Asezate& asezate, const std::vector<int>& rest, nest_drept::Aleator& rnd,
                   const Opreste& opreste, bool la_capat = false, bool rest_intai = false);
    // One placed piece turned to another of the allowed angles and put back
    // first, its nearest neighbours after it with the left-overs; none when
    // nothing is placed, only one angle is allowed, or stopped.
    std::optional<std::pair<Asezate, std::vector<int>>>
    roteste_si_pune(const Asezate& asezate, const std::vector<int>& rest, nest_drept::Aleator& rnd,
                    const Opreste& opreste);

    // No layout of every piece is shorter along the fill direction.
    double lungime_minima();
    // The area of piece i's simplified outline.
    double arie(int i) const { return arii_[static_cast<size_t>(i)]; }
    // Whether a placed outline lies inside the zone grown by TOL.
    bool in_zona(const GEOSGeometry* p) const;
    // The pieces of `rest` packed by their boxes around the placed ones,
    // which stay as they are; what still does not fit stays out.
    std::pair<Asezate, std::vector<int>> completeaza_cu_cutii(Asezate asezate,
                                                              const std::vector<int>& rest);

    // Polled inside a location search before each no-fit polygon it takes,
    // with the share of that search done: true abandons the search, and its
    // piece counts as not placed. One location among hundreds of costly
    // outlines can take seconds; this keeps it stoppable and reporting.
    std::function<bool(double facut)> intrerupe;
    // Asked inside a costly no-fit polygon built on the shared threads, so
    // safe from any thread: true abandons it with the search it serves.
    nfp::Oprire oprire_fire;

    const registru::ModulNfp* NFP;
    bool vertical;
    double (*scor)(double, double);
    _NFP calc;
    double distanta;
    std::vector<double> rotiri;
    std::vector<double> plus;
    double arie_prag;
    geos::Anvelopa cadru;
    std::vector<Geo> fixe;
    Geo zona_ok;
    std::vector<Geo> simple;
    std::vector<int> piese;
    // Piece to shape: pieces of one shape id have equal keys (the normalised
    // exterior, 3 decimals); ids go 0, 1, ... in the order of `piese`.
    std::unordered_map<int, int> forma;
    std::vector<std::vector<double>> chei_forme;
    // Each shape's first piece: the no-fit polygons are built from its outline.
    std::vector<int> prima_piesa;
    std::optional<std::vector<nest_drept::Drept>> _ocupat;

private:
    // The zone's share of the set-up: the frame, its parts outside the zone, zona_ok.
    _Asezator(const Motor& m, const GEOSGeometry* zona, double distanta,
              const std::vector<double>& rotiri, const QString& umplere,
              std::optional<double> prag_rotire, std::shared_ptr<TablaNfp> tabla);
    void pune_inele_fixe();
    void pune_piese(std::vector<Geo> simple);
    Loc loc_cautat(int i, const Asezate& asezate);
    // How many of `fixe` come from the frame.
    std::size_t fixe_cadru_ = 0;

    struct HashUnghi {
        size_t operator()(const std::pair<int, double>& k) const;
    };
    std::unordered_map<std::pair<int, double>, Orientata, HashUnghi> _orient;
    std::unordered_map<std::pair<int, double>, _NFP::Tinut, HashUnghi> _fix;
    std::unordered_map<std::pair<int, double>, Geo, HashUnghi> _umflat;
    // The exact test's outline grown by distanta - TOL, per shape and angle:
    // mitred for the placer's own test, round for the strict one.
    std::unordered_map<std::pair<int, double>, Geo, HashUnghi> _crescut;
    std::unordered_map<std::pair<int, double>, Geo, HashUnghi> _crescut_rotund;
    // The fixed regions' rings, read once.
    std::vector<InelNfp> inele_fixe_;
    Geo interzis_fix_din(const InelNfp& B, double w, double h) const;
    geos::Pregatita zona_ok_pregatita_;
    std::vector<double> arii_;
};

// A copy of the order with one to three random exchanges, or `schimburi` of them.
std::vector<int> _amesteca(const std::vector<int>& ordine, nest_drept::Aleator& rnd,
                           int64_t schimburi = 0);

// --- one call: progress, stop and the search ---

// A layout with its cost key.
struct Notata {
    nest_drept::Cheie cheie;
    Asezate asezate;
    std::vector<int> rest;
};

// The shared state of one nesting call.
class _Sesiune {
public:
    _Sesiune(Progres progres, double compactare, const _Asezator& A, nest_drept::Ceas ceas);

    bool spune(double facut, double total, const QString& text);
    QString text_stare(const nest_drept::Cheie& c) const;
    bool gata();
    bool opreste();
    // The polls from inside a long step: true past the first layout's limit
    // (or the deadline) or once stopped; a report at most every RITM_RAPOARTE.
    bool in_constructie(double facut, double total, const QString& text);
    bool in_cautare();

    // Past the deadline or the stretch's end, or stopped; no report.
    bool oprita() const;

    Progres progres;
    double compactare;
    bool oprit = false;
    // When the stop came, by the call's clock.
    std::optional<double> t_oprit;
    nest_drept::Ceas ceas;
    double t0, t_stop;
    // For a chain among several: where its current stretch ends, and the
    // stop its call shares with the other chains.
    double t_etapa = std::numeric_limits<double>::infinity();
    const std::atomic<bool>* oprire = nullptr;
    // The first layout's limit: t_stop + REZERVA_PRIMA.
    double t_limita;
    double ultim_raport;
    std::optional<Notata> cel_mai_bun;
    // Where no improvement search keeps a best (the rectangle road), the key
    // the status tells of, asked before each report with the time just read.
    std::function<std::optional<nest_drept::Cheie>(double acum)> cheie_stare;
    nest_drept::Cheie cost_start{};
    const _Asezator& A;
    Pasi pasi;
};

// A layout's pieces by the scores of their places, its left-overs last.
std::vector<int> _ordinea(const Notata& n);
// That order well shuffled: a sixth of its pieces swapped, two at least.
std::vector<int> _bine_amestecata(const Notata& n, nest_drept::Aleator& rnd);
// An order with noise on the ranks of its pieces.
std::vector<int> _cu_zgomot(const std::vector<int>& baza, nest_drept::Aleator& rnd);

// Compaction sweeps and refills until nothing changes or time is up.
std::pair<Asezate, std::vector<int>> imbunatateste(_Asezator& A, _Sesiune& S, Asezate asez,
                                                   std::vector<int> rest);
// Steps without a new best after which the walk starts again, and restarts
// in a row without a gain after which it takes up a new order.
inline constexpr int FARA_CASTIG = 150;
inline constexpr int ESECURI_LANT = 1;
// Steps without a new best after which the walk tries to squeeze the best
// layout into a shorter frame.
inline constexpr int STRANGE_DUPA = 40;
// Fits `cel` (every piece placed) into a frame shorter by 1 % along the fill
// direction while moves manage it, again and again; true when it got
// shorter. The frame is the placer's own again on return.
// An attempt gives up after `rabdare` moves that leave out no less.
bool _strange_fasia(_Asezator& A, _Sesiune& S, Notata& cel, nest_drept::Aleator& rnd,
                    int64_t& runde, int rabdare = FARA_CASTIG);

// The overlap squeeze of one layout as work that a stretch's end may cut:
// cut, it keeps the attempt under way (its pieces where they stand, its
// pairs' weights, the round it was in), and `ruleaza` again goes on from
// there. `_separa_fasia` runs one to its end or the stop.
class _Separare {
public:
    _Separare(Notata cel, double pas, int rabdare);
    ~_Separare();
    _Separare(const _Separare&) = delete;
    _Separare& operator=(const _Separare&) = delete;
    // Works until the squeeze is over (true) or the stop test holds (false).
    bool ruleaza(_Asezator& A, _Sesiune& S, nest_drept::Aleator& rnd);
    // The best layout so far, and whether it is shorter than the start.
    const Notata& cel() const { return cel_; }
    bool castigat() const { return castigat_; }
    // The used length the attempt under way, or the next, aims at.
    double tinta() const;
    // The step of the attempt under way, or of the next.
    double pas() const { return pas_; }

private:
    struct Incercare;
    std::unique_ptr<Incercare> inc_;
    Notata cel_;
    double pas_;
    int rabdare_;
    bool castigat_ = false;
    bool gata_ = false;
};

// The overlap squeeze: the frame is shortened by `pas` of the used length,
// the pieces beyond it are pushed inside, and the overlaps are worked away
// by moving one piece at a time where it overlaps least, the pairs that
// keep overlapping weighing more each round; what is left overlapping is
// put back by the placer. Every piece placed in the shorter frame is a new
// best, and the next step is tried from it. True when `cel` got shorter.
// `rabdare`: rounds without less overlap before an attempt gives up.
bool _separa_fasia(_Asezator& A, _Sesiune& S, Notata& cel, nest_drept::Aleator& rnd, double pas,
                   int rabdare);

// One chain of walks: the annealing walk over orders and moves, its
// squeezes and its restarts from new orders. It stops at any stop test of
// its session and goes on from there when run again; its best layout is
// `S.cel_mai_bun`.
class _Lant {
public:
    _Lant(_Asezator& A, _Sesiune& S, nest_drept::Aleator& rnd,
          std::vector<std::vector<int>> clasice);
    // Starts from a layout, compacted first unless it already is; `coada`
    // holds the orders tried before any move, `incercate` those already placed.
    void din(Asezate asezate, std::vector<int> rest, std::vector<std::vector<int>> coada,
             std::set<std::vector<int>> incercate, bool compactat = false);
    // Walks until the stop test holds: true while it can go on later, false
    // once it is over (at the shortest length possible, or with no move left).
    bool ruleaza();
    // A better layout found elsewhere becomes this chain's best and the start
    // of its walk.
    void preia(const Notata& n);
    // Whether the chain's best got better since the last call.
    bool a_castigat();
    // Nothing shorter exists: every piece placed at the shortest length.
    bool la_minim() const;
    // Its start not made yet.
    bool porneste_inca() const { return !pornit; }
    // How long a squeeze attempt holds out: chains side by side differ.
    int rabdare = FARA_CASTIG;
    // The overlap squeeze's first step and patience.
    double pas_separare = 0.01;
    int rabdare_separare = 300;
    // Squeezes its best before it walks, from its start and from each
    // layout it takes up.
    bool strange_intai = false;
    int64_t runde = 0;
    // The used length its overlap squeeze under way aims at; none when no
    // squeeze is under way.
    std::optional<double> tinta_separare() const;

private:
    bool castig(const Notata& n);
    std::optional<Notata> pune(const std::vector<int>& o, bool compacteaza);
    std::vector<int> ordine_noua();
    void porneste();

    _Asezator& A;
    _Sesiune& S;
    nest_drept::Aleator& rnd;
    std::vector<std::vector<int>> clasice;
    Asezare start;
    bool de_compactat = false;
    bool pornit = false;
    Notata lant_{}, curent{};
    double temp0 = 1, temp = 1;
    std::set<std::vector<int>> incercate;
    std::vector<std::vector<int>> coada;
    size_t urmatoarea = 0;
    int fara_castig = 0, esecuri = 0;
    int64_t lanturi = 0;
    double minim = 0;
    bool castigat = false;
    // The overlap squeeze a stretch's end cut, to go on with.
    std::unique_ptr<_Separare> separare;
    // The step the next squeeze starts at: where the last one left off,
    // twice that once it won or ran out of steps, never above the first
    // step. A layout that a long step no longer shortens is not asked it
    // again at each take-up.
    double pas_urmator = 0;
    void tine_pasul(bool terminata);
};

// The annealing walk over orders and moves, one chain on the caller's thread
// until the stop test holds; leaves the best layout in `S.cel_mai_bun` and
// returns the number of steps begun.
int64_t _recoace(_Asezator& A, _Sesiune& S, const Asezate& asezate, const std::vector<int>& rest,
                 const std::vector<std::vector<int>>& clasice, const std::vector<int>& ordine,
                 nest_drept::Aleator& rnd);

// A layout as plain numbers, for a placer on another thread to rebuild.
struct PlanLoc {
    int i;
    double scor, unghi, tx, ty;
};
struct Plan {
    nest_drept::Cheie cheie{};
    std::vector<PlanLoc> asezate;
    std::vector<int> rest;
};
Plan plan(const Notata& n);
Notata din_plan(_Asezator& A, const Plan& p);

// A call's inputs as exact bytes (well-known binary), from which a placer
// on another thread builds its own geometry: the zone, and the pieces and
// obstacles as the call's own placer read them, not read again.
struct Intrare {
    std::vector<std::optional<std::string>> simple;
    std::string zona;
    std::vector<std::string> fixe;
    double distanta = 0;
    std::vector<double> rotiri;
    QString umplere;
    std::optional<double> prag_rotire;

    static Intrare din(const _Asezator& A, const GEOSGeometry* zona, double distanta,
                       const std::vector<double>& rotiri, const QString& umplere,
                       std::optional<double> prag_rotire);
    // A placer of these inputs, sharing `tabla`, with A's extra angles.
    std::unique_ptr<_Asezator> asezator(const _Asezator& A, std::shared_ptr<TablaNfp> tabla) const;
};

// The search after the first layout: the chains from (asezate, rest), on
// the worker threads, until the deadline, a stop or the shortest length.
// Leaves the best layout in `S.cel_mai_bun` and returns the steps begun.
int64_t _cauta_pe_fire(_Asezator& A, _Sesiune& S, const Intrare& in, const Asezate& asezate,
                       const std::vector<int>& rest, const std::vector<std::vector<int>>& clasice,
                       int64_t seed, const Lanturi& lanturi);

} // namespace nesting
