#pragma once

// Machine programs read back and cut into a simulated stock: the reader that
// turns a program's text into moves, tool numbers, comments and problems; the
// cutter shape of each tool; the stock as a float32 height field cut along
// straight pieces; the timeline that plays a program in machine time,
// forwards and backwards; and the extent of a program's cuts and its checks
// against its job. Everything here is single-threaded per object and keeps no
// state between calls; the reader and the checks may run on any thread.
//
// Frames: X and Y are the program's, mm. The reader keeps program Z; the stock
// and the timeline use program Z minus `z_sus` (0 at the stock's top face,
// negative into it).

#include "baza/tipuri.h"
#include "cam/tablou.h"
#include "cam/trasee.h"

#include <QString>
#include <QStringList>
#include <QStringView>
#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <utility>
#include <variant>
#include <vector>

namespace scule {
struct Scula;
}

namespace simulare {

using trasee::Poz;
using trasee::RAPID_MM_MIN;

// ---- line and arc elements (XY, mm, radians) ----

// Lengths are read-only values computed on demand: moves stay compact.
struct _Linie {
    static constexpr char tip = 'L';
    _Linie(Punct2 a_, Punct2 b_) : a(a_), b(b_) {}
    Punct2 a;
    Punct2 b;
    // The distance from a to b.
    double lungime() const;
    // The point at distance d from the start, extrapolated beyond the end.
    Punct2 punct(double d) const;
};

struct _Arc {
    static constexpr char tip = 'A';
    // Only the centre, radius, start angle and sweep are kept; the end only
    // decides the sweep, 2π when it lies at the start's angle.
    _Arc(Punct2 a, Punct2 b, Punct2 c, bool orar);
    Punct2 c;
    double raza;  // from the start to the centre
    double a0;    // angle of the start seen from the centre
    double unghi; // sweep in the direction of `orar`, (1e-9, 2π]
    bool orar;
    double lungime() const { return raza * unghi; }
    // The point at arc length d from the start, on round the circle beyond the end.
    Punct2 punct(double d) const;
};

// A move's path in the XY plane; empty only in records built by hand.
using Element = std::variant<std::monostate, _Linie, _Arc>;

// The element's kind ('L', 'A'; an empty one counts as 'L'), length and points.
char tip_element(const Element& e);
double lungime(const Element& e);
std::optional<Punct2> punct(const Element& e, double d);

// ---- the reader ----

// One read move. The fields are laid out for size, not in the order a
// program states them: a million-line program holds a million of these.
struct Miscare {
    enum class Tip : uint8_t { rapid, taiere };
    Poz de_la;
    Poz la;
    std::optional<double> avans; // mm/min; absent for rapids
    Element element;
    int scula = 0;
    int linie = 0;
    Tip tip = Tip::rapid;
    bool in_material = false;
};

// "rapid" and "taiere", and back (anything else reads as none).
QString text_tip(Miscare::Tip t);
std::optional<Miscare::Tip> tip_din_text(QStringView t);

struct Problema {
    enum class Gravitate : uint8_t { grav, atentie };
    Gravitate gravitate;
    int linie; // 0 for the program as a whole
    QString mesaj;
    bool operator==(const Problema&) const = default;
};

// "grav" and "atentie", and back.
QString text_gravitate(Problema::Gravitate g);
std::optional<Problema::Gravitate> gravitate_din_text(QStringView t);

struct Citire {
    std::vector<Miscare> miscari;
    std::vector<Problema> probleme;
    std::vector<int> scule;                          // T numbers of the tool changes, each once
    std::vector<std::pair<int, QString>> comentarii; // (line, text), in text order
};

// The largest number of straight pieces (a line, or one chord of an arc) that
// one program may give: the reader stops there with an error, so a hostile
// text of whole circles cannot make the timeline grow without bound.
inline constexpr int64_t MAX_BUCATI = 10'000'000;
// A number of this size or more (mm, mm/min) is unreadable, as one beyond the
// double range is: sums, radii, lengths and times stay finite.
inline constexpr double MAX_NUMAR = 1e100;

// Reads a machine program. Never raises on the text: what it does not
// understand is skipped, what would go wrong on the machine is in `probleme`.
Citire citeste(const QString& text, double z_sus = 0.0);
// The same, telling `progres` the share of the text read now and then; when
// it says stop, what was read so far comes back.
Citire citeste(const QString& text, double z_sus, const std::function<bool(double)>& progres);

// The number after the first `litera` (upper case) in `text` that is followed,
// after optional white space, by a number: an optional minus, digits, an
// optional point, at least one digit. Absent when there is none or when it
// cannot be read (out of range).
std::optional<double> _val(QChar litera, QStringView text);

// ---- cutter shapes ----

// A cutter's geometry: kind ("cilindrica", "v", "sferica", "burghiu",
// "forma"; any other text is a flat end mill), radius and the included angle
// of a V-bit (mm, degrees), a display name and a form tool's (r, h) profile
// from the tip upward. Never changed after it is built.
struct Forma {
    QString tip = QStringLiteral("cilindrica");
    double raza = 3.0;
    double unghi = 90.0;
    QString nume;
    std::vector<std::pair<double, double>> profil;

    // The tool's shape, named by its collapsed description; a form tool with
    // fewer than two profile points becomes a flat end mill.
    static Forma din_scula(const scule::Scula& s);

    // The height of the cutting part above the tip, mm.
    double inaltime_taiere() const;
    // The height of the cutter's surface above its tip at distance e from its
    // axis. A form shape without profile points raises operatii::EroareArgument.
    double ridicare(double e) const;
    // The same over many distances at once (h the size of e), the kind chosen once.
    void ridicare(std::span<const double> e, std::span<double> h) const;
    void ridicare(std::span<const float> e, std::span<float> h) const;
};

// ---- the stock ----

// Grid steps the simulation offers, finest first (mm).
inline constexpr std::array<double, 5> PASI{0.1, 0.25, 0.5, 1.0, 2.0};
// Cell budget of the automatic step.
inline constexpr int64_t MAX_CELULE = 4'000'000;
// How far below the stock's bottom a simulated cut may still reach (mm).
inline constexpr double SUB_MATERIAL = 2.0;

// A flat block seen from above as square cells, each holding the height of
// the stock's top surface at its centre: 0 uncut, negative into the stock,
// never below `fund`. Cell (i, j) is column i, row j, centred at
// (x0 + (i + 0.5) pas, y0 + (j + 0.5) pas). `murdar` is the rectangle of
// cells (i0, i1, j0, j1), half-open, changed since the display last took it;
// the display clears it.
class Material {
public:
    // Raises operatii::EroareArgument when an argument is not finite, when
    // the step is not positive, or when the block would exceed 16 times
    // MAX_CELULE cells, before anything is allocated.
    Material(double x0, double y0, double latime, double inaltime, double grosime, double pas);

    double x0, y0, latime, inaltime, grosime, pas;
    int nx, ny;
    double fund;
    Tablou z; // ny rows of nx cells; the same buffer for the life of the block
    std::optional<std::array<int, 4>> murdar;

    // The uncut stock; the whole block is dirty.
    void reset();
    // An independent copy of the heights.
    Tablou copie() const { return z; }
    // Heights copied in (they may rise); the whole block is dirty. A grid of
    // another shape raises operatii::EroareArgument before anything changes.
    void pune(const Tablou& t);
    void pune(const float* date, std::ptrdiff_t randuri, std::ptrdiff_t coloane);
    void pune(float valoare);
    void _marcheaza(int i0, int i1, int j0, int j1);
    // Cuts the straight move p0 → p1 with the cutter: every cell whose centre
    // lies within the cutter's reach of the move goes down to the cutter's
    // surface there. Heights only go down.
    void taie(const Poz& p0, const Poz& p1, const Forma& forma);

    // While set, every cut adds there the heights it changes as they were,
    // row by row: the row, its first column, the count, then the cells' bits.
    // Past `_urme_max` words a cut adds nothing more and sets `_urme_pline`:
    // what is there no longer undoes the cut.
    std::vector<uint32_t>* _urme = nullptr;
    size_t _urme_max = 0;
    bool _urme_pline = false;
    // Puts back the heights of such a record of one cut; marks them dirty.
    void _desface(const std::vector<uint32_t>& urme);

private:
    // Room for one cut, kept between cuts: the cells' centres along X, each
    // row's columns in reach, and the parameters, distances and cutter heights.
    std::vector<float> _cx;
    std::vector<std::array<int, 2>> _randuri;
    std::vector<float> _t, _e, _h;
};

// The grid step for an area of w by h mm: the first of PASI within MAX_CELULE.
double pas_automat(double w, double h);

// ---- the timeline ----

// The largest sweep of one straight piece of an arc, degrees.
inline constexpr double ARC_GRADE = 5.0;

// Machine time stops growing here (about 31 million years, as the job's
// summary holds it), so that the absurd feeds and lengths of a mistyped
// program never make an instant no clock can show, s.
inline constexpr double TIMP_MAX = 1e15;
// A machine time past this (10,000 hours), or a dwell, is beyond any job a
// machine runs: a feed or a number is mistyped, s.
inline constexpr double TIMP_CITIT = 3.6e7;
// An arc of a larger radius is beyond any machine: an I or J is mistyped, mm.
inline constexpr double RAZA_CITITA = 1e6;

// One timed straight piece, in the stock's frame.
struct Segment {
    Poz p0;
    Poz p1;
    double t0;
    double t1;
    int scula;
    Miscare::Tip tip;
    int linie;
};

// The points of one move in program coordinates: its two ends, or n + 1
// points along an arc (a helix when Z changes).
std::vector<Poz> _puncte(const Miscare& m);

// What the snapshots of one timeline may hold in all: the size of one grid,
// within these bounds (bytes).
inline constexpr size_t MIN_COPII = size_t{16} << 20;
inline constexpr size_t MAX_COPII = size_t{256} << 20;

// One stored state of the stock's heights: runs of equal cells packed (a
// header word, the run's length with the top bit set and then its value, or a
// plain count followed by that many cells), or the cells as they are when
// packing would not make them smaller.
struct Copie {
    std::vector<uint32_t> impachetat;
    Tablou brut;
    size_t octeti() const {
        return impachetat.size() * sizeof(uint32_t) + brut.marime() * sizeof(float);
    }
};

// What one cut of piece `k` changed, as Material::_urme records it.
struct Urma {
    int k;
    std::vector<uint32_t> date;
    size_t octeti() const { return sizeof(Urma) + date.capacity() * sizeof(uint32_t); }
};

// What the records of the last pieces cut may hold in all: an eighth of one
// grid, within these bounds (bytes).
inline constexpr size_t MIN_URME = size_t{1} << 20;
inline constexpr size_t MAX_URME = size_t{32} << 20;

// A read program laid out in machine time over a stock, which it cuts in
// place. Snapshots of the stock are taken as the cursor first passes every
// `_pas_copie` pieces, so going back re-cuts at most that many. They hold
// together no more than `_buget` bytes: when the next one would not fit, every
// other one is dropped and the interval doubles. The cells the last pieces
// changed are kept as they were, within `_buget_urme` bytes, so that going
// back over those pieces puts cells back instead of re-cutting from a
// snapshot. Either way the stock at an instant is the one a fresh timeline
// cuts there, bit for bit.
class Program {
public:
    Program(const Citire& citire, std::map<int, Forma> forme, Forma forma_implicita,
            Material& material, double z_sus = 0.0);

    Material& material;
    std::map<int, Forma> forme;
    Forma implicita;
    std::vector<Segment> segmente;
    double total = 0.0;
    int linie_ceas = 0; // the line whose move takes the time past TIMP_CITIT; 0 for none
    int k = 0;          // pieces wholly cut; the index of the next
    double t = 0.0;     // the instant last gone to
    int _pas_copie = 1;
    std::map<int, Copie> _copii;
    size_t _buget = MIN_COPII; // bytes
    size_t _folosit = 0;       // bytes the snapshots hold
    // Pieces from `_urme_de_la` up to `k` can be undone from `_urme` (a piece
    // without a record changed nothing).
    std::deque<Urma> _urme;
    int _urme_de_la = 0;
    size_t _buget_urme = MIN_URME; // bytes
    size_t _folosit_urme = 0;
    // Bytes a piece's record takes on average, lately: a long way forward
    // records only its last pieces, those the budget is likely to keep.
    double _medie_urma = 0.0;
    // The part of piece `k` cut at the instant, and what it changed; lost
    // when its record overflowed, and then only a snapshot undoes it.
    bool _partial = false;
    bool _partial_pierdut = false;
    std::vector<uint32_t> _urma_partiala;
    std::vector<uint32_t> _urma_lucru;

    const Forma& forma(int scula) const;
    void _taie(const Segment& s, double frac = 1.0);
    // A snapshot of the stock under `k`, within the budget.
    void _pastreaza();
    // Every other snapshot dropped, the interval doubled.
    void _rareste();
    // Brings the stock to an instant (clamped to [0, total]); returns the tool
    // tip there and the piece under way (the last at the end; none without pieces).
    std::pair<Poz, const Segment*> du_la(double timp);
    // The same in stretches: asks `destul` after each whole piece cut on the
    // way and stops, false, when it says so, the stock then at that piece's
    // end (`t` its instant). Called again it goes on.
    bool spre(double timp, const std::function<bool()>& destul);
    // The way back of `spre`: the part-cut piece undone, and the stock at
    // the last piece end not after the instant or before it.
    void _inapoi(double timp);
    // Pieces wholly cut at an instant.
    int bucati_pana(double timp) const;
    // What `du_la` returns for an instant, without cutting anything.
    std::pair<Poz, const Segment*> pozitie(double timp) const;
    void _taie_urmarit(int i);
    // The start of the first piece of that line or a later one; `total` when none.
    double timp_linie(int linie) const;
};

// ---- extent and checks ----

// The problem on the line that stops the program's clock, when one does.
std::optional<Problema> verifica_timp(const Program& p);

// The default margin of `cutie`, mm.
inline constexpr double MARGINE = 10.0;

struct Cutie {
    double x = 0, y = 0, latime = 0, inaltime = 0;
    bool operator==(const Cutie&) const = default;
};

// Where the program cuts into the material, grown by raza + margine; a
// 100 mm square at the origin when it never does. z_sus is not used.
Cutie cutie(const Citire& citire, double z_sus = 0.0, double raza = 0.0, double margine = MARGINE);

// How far a program's cuts may spread beyond a machine table's size before
// the spread counts as a typing error (X328000 for X328.000), mm.
inline constexpr double DEPARTE = 10'000.0;

// The block a program is simulated on, and what it said on the way.
struct Incadrare {
    Cutie cutie;
    // Where a table (masa, X by Y mm) holding the cuts can reach, about the
    // first cut or the middle of them; given only when a cut lies beyond it.
    std::optional<Cutie> zona;
    std::optional<Problema> departe; // the problem that says so
};

// `cutie`, unless the cuts spread further than the table by DEPARTE: then the
// block is the box of the cuts within the table's reach (`zona`), grown by
// raza + margine, and a problem on the first line cutting beyond
// says how far beyond that the program goes.
Incadrare incadreaza(const Citire& citire, std::array<double, 2> masa, double raza = 0.0,
                     double margine = MARGINE);

// The program against its job: T numbers used for different tools, tools the
// job lacks, a cut into the table, V-bits and form tools going deeper than
// they cut. A new list; nothing given is changed.
std::vector<Problema> verifica(const Citire& citire, const std::map<int, Forma>& forme,
                               double grosime, double z_sus = 0.0, double strapungere = 2.0,
                               const std::vector<std::pair<int, QStringList>>& conflicte = {});

} // namespace simulare
