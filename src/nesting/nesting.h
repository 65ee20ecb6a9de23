#pragma once

// Nesting of parts on sheets: `aseaza`, the one entry that nests outlines of
// any shape into a sheet's free zone, and the nesting job around it. When
// every piece is a rectangle the rectangle packer takes over. Pure
// computation; every placer, cache and random stream lives for one call.
// The engine's own parts (placer, session, chains, squeezes) are declared in
// nesting_intern.h.

#include "baza/dict.h"
#include "geometrie/geos.h"
#include "nesting/nest_drept.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

namespace calcul {
class Calcul;
}
namespace editor {
class Editor;
}
namespace model {
class Forma;
}

namespace nesting {

// Zone and spacing slack, and the default simplification tolerance.
inline constexpr double TOL = 0.2;
// The extra angles, in the order they are offered.
inline constexpr std::array<double, 4> ROTIRI_PLUS = {0.0, 90.0, 180.0, 270.0};
// Most exterior-ring coordinates (closing point counted) of a simplified outline.
inline constexpr int MAX_VARFURI = 120;
// How long past the compaction time the first layout may take: the pieces it
// has not placed by then are packed by their boxes, so that a call returns
// within its time and about ten seconds more, however costly the outlines.
inline constexpr double REZERVA_PRIMA = 8.0;
// Seconds between the reports made from inside one long step.
inline constexpr double RITM_RAPOARTE = 0.25;

// An immutable geometry with its bounds, shared by caches and placements;
// an empty geometry has NaN bounds, so no box test finds it.
struct Geo {
    std::shared_ptr<const GEOSGeometry> g;
    geos::Anvelopa cutie;

    static Geo din(geos::Geometrie g);
    explicit operator bool() const { return g != nullptr; }
    const GEOSGeometry* get() const { return g.get(); }
};

// The exterior only: holes filled, several parts united (their hull when
// they do not make one polygon); none for none or an empty result.
Geo _plin(const GEOSGeometry* g);
// `_plin`, grown and simplified until the ring has at most MAX_VARFURI
// coordinates: an outline that only grows.
Geo _simplu(const GEOSGeometry* p, double tol = TOL);

// True when the engine package's two modules can be loaded.
bool exista();

// Whether placers share their geometry out to the worker threads (the
// default); the layouts are the same either way.
void seteaza_paralel(bool da);
bool paralel();

// (done, total, text) -> false stops the call.
using Progres = std::function<bool(double facut, double total, const QString& text)>;

// What the improvement search spent its steps and seconds on; read by the
// benchmarks, no part of the layout.
struct Pasi {
    int64_t ordini = 0;    // orders placed (classic, shuffled, restarts)
    int64_t rr = 0;        // ruin-and-recreate moves of the walk
    int64_t strangeri = 0; // moves made inside the squeeze
    int64_t strangeri_castigate = 0;
    int64_t reporniri = 0;
    int64_t compactari = 0; // compaction-and-refill runs
    int64_t lanturi = 0;    // chains run side by side
    int64_t preluari = 0;   // times a chain took up the best found elsewhere
    int64_t separari = 0;   // rounds of the overlap squeeze
    // Its attempts: begun, cut by a stretch's end, resumed after a cut,
    // finished (their layout built), won (shorter), and dropped while cut
    // for a better layout taken up.
    int64_t separari_incepute = 0, separari_taiate = 0, separari_reluate = 0;
    int64_t separari_terminate = 0, separari_castigate = 0, separari_abandonate = 0;
    double t_separari = 0;
    double t_ordini = 0, t_rr = 0, t_strangeri = 0, t_compactari = 0;
    // Thread seconds the chains stood waiting for each other between stretches.
    double t_asteptare = 0;
    // Seconds from the call to the first layout of the free-form placer.
    double t_prima = 0;
    // The best key each chain reached, in chain order.
    std::vector<nest_drept::Cheie> chei_lanturi;

    // Adds the steps and seconds of one chain's walk; the chains, take-ups
    // and waits are the caller's own.
    void adauga_pasii(const Pasi& p);
};

// How the search after the first layout shares out its work: chains of
// walks on the worker threads, each with its own seed, start order and
// placer, which share the best layout at fixed points of their time.
struct Lanturi {
    // Chains; 0: one per thread of the shared pool (one in all when placers
    // may not use the threads).
    int numar = 0;
    // Seconds of each chain's time between the points where the chains
    // share their best; 0: from the compaction time.
    double perioada = 0;
    // Each chain's clock, made from the time the search starts. None: the
    // call's clock, read under a lock. For a result that does not depend on
    // how the threads take turns, a test clock is given one per chain.
    std::function<nest_drept::Ceas(double t)> ceas;
};

// The extra-angle threshold of a call: none, a fraction of the zone's area,
// or chosen by the call from what it first places without them.
struct PragRotire {
    enum class Fel { niciunul, fractie, automat } fel = Fel::niciunul;
    double fractie = 0;

    static PragRotire automat() { return {Fel::automat, 0}; }
    static PragRotire de(double f) { return {Fel::fractie, f}; }
};

// Turn the piece's own outline by `unghi` about (0, 0), then move it by (dx, dy).
struct Plasare {
    double unghi, dx, dy;
    bool operator==(const Plasare&) const = default;
};

using ValoareInfo = std::variant<nest_drept::Cheie, double, bool>;
using Info = DictOrdonat<QString, ValoareInfo>;

struct Rezultat {
    DictOrdonat<int, Plasare> asezari;
    std::vector<int> afara; // ascending
    Info info;
    Pasi pasi;
};

// How a call searches: all but the outlines, the zone, the obstacles, the
// spacing and the angles, in the order the call once took them.
struct Optiuni {
    // "vertical" fills by columns from the left, anything else by rows.
    QString umplere = QStringLiteral("orizontal");
    Progres progres = {};
    // Seconds of improvement search; 0: the first layout only.
    double compactare = 0.0;
    int64_t seed = 0;
    PragRotire prag_rotire = {};
    // The optional native engine, when present.
    bool rapid = false;
    nest_drept::Ceas ceas = nest_drept::ceas_real;
    Lanturi lanturi = {};
};

// Nests `contururi` (null entries have no outline) into `zona` clear of
// `obstacole`. Raises an Eroare for a number that is not finite, the
// engine's error when it is missing, and passes on what `progres` raises.
Rezultat aseaza(const std::vector<const GEOSGeometry*>& contururi, const GEOSGeometry* zona,
                const std::vector<const GEOSGeometry*>& obstacole, double distanta,
                const std::vector<double>& rotiri, const Optiuni& optiuni = {});

// ---------------------------------------------------------------------------
// The nesting job: the option tables, pieces and target from the drawing, the
// sheet's free zone, and the result written back.

// Built on first use, after the language is chosen; labels translated then.
const DictOrdonat<QString, std::vector<double>>& ROTIRI();
const DictOrdonat<QString, QString>& UMPLERE();
// Mode label -> whether it compacts; the fast engine's row only when present.
const DictOrdonat<QString, bool>& MODURI();
const QString& MOD_RAPID();
const QStringList& TIMPI_COMPACTARE();
const QStringList& PRAGURI_ROTIRE();
// Kinds that cover no area: the dimensions.
const QSet<QString>& NEDESENATE();
inline constexpr double DISTANTA_PLACI = 500.0;
inline constexpr int MAX_PLACI = 200;

// The area a shape covers (a closed shape's polygon, a ring that crosses or
// touches itself taken by everything it goes round; else its lines grown by
// 0.05 mm), or none. `refacuta`: whether a ring was read that way.
geos::Geometrie _suprafata(const model::Forma& f, const calcul::Calcul& calc,
                           bool* refacuta = nullptr);
// The same with the editor's pass, else the shape's box (at least 0.01 mm a
// side), or none.
geos::Geometrie _suprafata_sau_cutie(const editor::Editor& ed, const model::Forma& f);

// Interiors meet: intersecting and not only touching.
bool _se_suprapun(const GEOSGeometry* a, const GEOSGeometry* b);
// The selected shapes as rigid units, each with the unselected shapes drawn
// on it; overlapping pieces merged; largest filled area first.
std::vector<QStringList> unitati(const editor::Editor& ed, const QStringList& nume,
                                 const QStringList& tinta = {});

struct Alegere {
    // The units (or, without units, one key per group or loose shape).
    std::vector<QStringList> piese;
    std::optional<QStringList> tinta;
    std::optional<QString> eroare;
    // Selected shapes left out because they are in error.
    QStringList in_eroare;
    // Selected closed shapes left out because their outlines enclose no area
    // (a line drawn there and back): not nested as a line.
    QStringList fara_arie;
};
// A shape whose calculation failed or went beyond the size limit: its box
// and outline mean nothing, so it is neither a piece, nor a sheet, nor an
// obstacle.
bool _in_eroare(const editor::Editor& ed, const QString& nume);
// The report's line for the shapes left out in error; "" for none.
QString text_in_eroare(const QStringList& nume);
// Whether f is a closed shape whose outline encloses no area.
bool _fara_arie(const model::Forma& f, const calcul::Calcul& calc);
// The report's line for the shapes left out that way; "" for none.
QString text_fara_arie(const QStringList& nume);
// The units' shapes whose outlines cross or touch themselves, read as
// everything they go round; and the report's line for them, "" for none.
QStringList citite_ca_uniune(const editor::Editor& ed, const std::vector<QStringList>& piese);
QString text_citite_ca_uniune(const QStringList& nume);
// The selection split into pieces and the target (the shape clicked last).
Alegere alegere(const editor::Editor& ed, bool cu_piese = true);
// The filled area of a closed shape, else 0.
double _arie(const editor::Editor& ed, const model::Forma& f);

struct ZonaTinta {
    geos::Geometrie zona;
    std::vector<geos::Geometrie> obstacole;
    // Visible shapes left out of the obstacles because they are in error.
    QStringList in_eroare;
};
// The target's polygon shrunk by the margin, and the shapes already drawn on it.
ZonaTinta zona_tintei(const editor::Editor& ed, const QStringList& tinta,
                      const std::vector<QStringList>& piese, double margine);
// One filled outline of a unit's shapes, or none.
Geo _contur_piesa(const editor::Editor& ed, const QStringList& nume);

// Turns and moves the placed units; what formulas kept in place is listed.
// Records no undo step of its own.
QStringList aplica(editor::Editor& ed, const std::vector<QStringList>& piese,
                   const DictOrdonat<int, Plasare>& asezari, bool texte_citibile = false);
// Copy k of the target, k x (width + gap) to the right; its shapes' names.
QStringList copie_tinta(editor::Editor& ed, const QStringList& tinta, int k, double distanta);

} // namespace nesting
