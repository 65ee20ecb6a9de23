#pragma once

// One recalculation pass over a drawing: variables and fields evaluated with
// memoisation and cycle detection, shapes placed and stretched by their
// locked distances, each shape's geometry built, failures recorded per
// shape, and the previous pass's results carried over for unchanged, merely
// moved and twin shapes.
//
// Results are immutable once in a table and shared with the next pass by
// pointer, so a reader holding an older pass may keep reading it.

#include "baza/dict.h"
#include "baza/tipuri.h"
#include "calcul/tabel.h"
#include "formule/formule.h"
#include "geometrie/geometrie.h"
#include "model/model.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVarLengthArray>
#include <array>
#include <bit>
#include <climits>
#include <cstdint>
#include <exception>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

namespace calcul {

// (xmin, ymin, xmax, ymax) in drawing coordinates.
using geometrie::Cutie;
using geometrie::Inele;
using geometrie::Varfuri;

struct Colt {
    QString fel; // "rotunjire", "tesitura", "scobitura"
    double raza = 0;
    bool operator==(const Colt&) const = default;
};
// Point index -> corner rule.
using Colturi = std::map<int, Colt>;

// A shape's lengths: the total over all its array copies and the arc lengths
// of one copy.
struct Lungimi {
    double total = 0;
    std::vector<double> arce;
};

using ValoriPtr = std::shared_ptr<const ValoriEvaluate>;
using VarfuriPtr = std::shared_ptr<const Varfuri>;
using InelePtr = std::shared_ptr<const Inele>;
using ColturiPtr = std::shared_ptr<const Colturi>;
using LungimiPtr = std::shared_ptr<const Lungimi>;

// An outline: flat points in drawing coordinates and whether the last joins
// the first.
using geometrie::Contur;

// A cycle among formulas and locked distances.
class Ciclu : public formule::EroareFormula {
public:
    Ciclu();
};

// Sizes and coordinates a value may give, in mm either way: beyond it numbers
// print as endless digits, the view cannot take the drawing in and the file
// formats lose it.
inline constexpr double LIMITA_MM = 1e9;
// Within LIMITA_MM either way; never for NaN.
inline bool in_limita(double v) {
    return v <= LIMITA_MM && v >= -LIMITA_MM;
}
bool in_limita(const Cutie& c);
// A value for a message: as the property bar shows it, or in the shortest
// form that reads back where that would print endless digits.
QString text_valoare(double v);
// Why `ce` (a field's name, a typed text), whose value `v` is no finite
// number, cannot be taken: too large or too far below zero for a number
// beyond the double range (1e400, 400 nines), not a number for NaN. Every
// refusal of such a value words it here.
QString nefinit(const QString& ce, double v);
// A value of a shape that is not finite, or a size or coordinate beyond
// LIMITA_MM. A formula error like any other, except that the value stays in
// the shape's fallback as it is (readers that refuse such values go on
// refusing them) and no writer takes the shape.
class PesteLimita : public formule::EroareFormula {
public:
    using formule::EroareFormula::EroareFormula;
};

// Edge name -> index in a box: "st" 0, "jos" 1, "dr" 2, "sus" 3.
const DictOrdonat<QString, int>& INDEX_MUCHIE();
// The ten per-shape tables, in the order every copy, restore and removal walks them.
const QStringList& _PE_FORMA();
// The side table of the model, offered here unchanged.
using model::LATURI;

// ---------------------------------------------------------------------------
// One shape's working geometry during a pass.
class Geo {
public:
    QString tip;
    ValoriEvaluate val;
    Varfuri varfuri; // polyline: drawing coordinates
    bool inchisa = false;
    QString text;
    Inele inele;
    QString font;

    Geo(QString tip_, ValoriEvaluate val_, Varfuri varfuri_ = {}, bool inchisa_ = false,
        QString text_ = {}, Inele inele_ = {}, QString font_ = {});

    Cutie cutie() const;
    // A polyline's own rings placed with their box corner at ("x", "y"), then
    // stretched to ("w", "h") where their box differs: a record's rounded
    // bulges move its arcs' extremes, and this is how every pass reads it.
    void aseaza(const Varfuri& brute, const Inele& inele_brute);
    // Shifts by `d` along "x" or "y"; shifts below 1e-12 are not applied.
    void muta(const QString& axa, double d);
    // Stretches along the axis so that [st, dr] becomes [S, D].
    void intinde(const QString& axa, double st, double dr, double S, double D);
};
using GeoPtr = std::shared_ptr<const Geo>;

// Fields that the shape's locked distances drive, with the translated reason.
DictOrdonat<QString, QString> campuri_din_cote(const model::DateForma& f);

// The label of a dimension from its evaluated fields (with "o").
QString text_cota(const model::DateForma& f, const ValoriEvaluate& val);
// A dimension's number: `zec` (a whole count, blanks and a sign allowed)
// decimals, or rounded to 2 and written with 6 significant digits.
QString numar_cota(double v, const QString& zec);

// ---------------------------------------------------------------------------
// Change stamps: every input of a plain shape's record except its name.
// Of the shape's fields only these count: kind, closed, text, orientation,
// generator, font, fixed sides, fields in order, points and rings.
struct Stampila {
    // The shape's own copy of its fields (`Forma::instantaneu`), shared with
    // its remembered state rather than copied again.
    std::shared_ptr<const model::InstantaneuForma> date;

    bool operator==(const Stampila& o) const;
};
// A stamp or none, read as a pointer to it. It holds the stamp itself: a
// table of a stamp per shape makes no allocation for each.
class StampilaPtr {
public:
    StampilaPtr() = default;
    StampilaPtr(std::nullptr_t) {} // NOLINT: as a pointer's null
    explicit StampilaPtr(std::shared_ptr<const model::InstantaneuForma> date)
        : s_{std::move(date)} {}

    explicit operator bool() const { return s_.date != nullptr; }
    const Stampila& operator*() const { return s_; }
    const Stampila* operator->() const { return &s_; }
    // The same stamp: made of the same copy of the fields.
    bool operator==(const StampilaPtr& o) const { return s_.date == o.s_.date; }
    void reset() { s_.date.reset(); }

private:
    Stampila s_;
};

// The stamp of `f`, or null when the shape is not plain. `vechi` is the
// stamp its name had before; an equal stamp skips the number test.
StampilaPtr _stampila(const model::Forma& f, const StampilaPtr& vechi);
// The text holds a plain number.
bool _e_numar(const QString& t);
// The common shift (dx, dy) of the position fields when that is all that
// differs between `vechi` and `st`.
std::optional<std::pair<double, double>>
_translatie(const model::DateForma& f, const StampilaPtr& vechi, const StampilaPtr& st);

// ---------------------------------------------------------------------------
// The pass.
class Calcul {
public:
    template <class T> using Tabel = calcul::Tabel<T>;

    // Builds the pass. `anterior` is only read; `schimbate` names the shapes
    // changed since it. Only formula errors are absorbed; any other error
    // leaves the constructor.
    explicit Calcul(const model::Document& doc, const Calcul* anterior = nullptr,
                    const std::optional<QSet<QString>>& schimbate = std::nullopt,
                    bool doar_mutate = true);
    Calcul(const Calcul&) = delete;
    Calcul& operator=(const Calcul&) = delete;
    ~Calcul();

    // Per-shape tables. Values are shared with neighbouring passes: never
    // change one in place.
    Tabel<ValoriPtr> val;
    Tabel<VarfuriPtr> puncte;
    Tabel<VarfuriPtr> noduri;
    Tabel<ColturiPtr> colturi;
    Tabel<QString> note;
    Tabel<QString> erori; // the editor may set entries of shapes whose copy rules failed
    Tabel<Cutie> cutii;
    Tabel<InelePtr> inele;
    Tabel<QString> texte;
    // Shapes with a value that is not finite or goes beyond LIMITA_MM (their
    // error says which): in error like the others, left out of every export.
    Tabel<char> peste_limita;

    // Variables.
    Tabel<double> var;
    Tabel<QString> var_erori;

    const model::Document* doc;
    int64_t numar = 0;
    std::optional<int64_t> numar_anterior;
    QStringList refacute;
    // Built on first use: incremental readers mostly need only `refacute`.
    const QSet<QString>& refolosite() const;
    bool doar_refacute = false;

    // The values and boxes of the pass in the order of its shape list, with
    // what a filter asks of the shapes, for readers that walk the whole
    // drawing again and again: by name, every shape costs lookups in hash
    // tables spread over memory, and each shape record lies elsewhere on the
    // heap, while this is read front to back, and only the fields asked for.
    // The shapes' copy marks, kinds, layers and field texts are read when the
    // view is built, at the first request after the pass: every command of
    // the editor ends with a new pass, so they are the live ones until then.
    // Built on first use, never changed after.
    class Pozitii {
    public:
        QStringList nume;              // by position: the names then
        std::vector<uint8_t> copie;    // by position: made by a copy rule
        std::vector<int32_t> tip;      // by position: the kind's number
        std::vector<int32_t> layer;    // by position: the layer's number
        std::vector<uint8_t> cu_val;   // by position: the pass holds values
        std::vector<uint8_t> cu_cutie; // by position: the pass holds a box
        std::vector<Cutie> cutii;      // by position; zero without a box

        // The number of a kind or a layer name; -1 when no shape has it.
        int32_t numar_tip(const QString& t) const { return tipuri_.value(t, -1); }
        int32_t numar_layer(const QString& l) const { return layere_.value(l, -1); }
        // One field's values by position, `lipsa` where a shape has no such
        // value; null when no shape has it. Built on the first request for
        // the field (locked), never changed after.
        const std::vector<double>* coloana(const QString& camp) const;
        // One field's stored texts in lower case, for searches that ignore
        // case: the distinct texts, and by position the number of the
        // shape's text among them (of the empty text where a shape has no
        // such field). Null when no shape has the field. Built as `coloana`.
        struct Texte {
            QStringList texte;
            std::vector<int32_t> numar;
        };
        const Texte* texte_mici(const QString& camp) const;
        // The mark of a missing value: a NaN no arithmetic gives (a stored
        // value that happens to have its bits is kept as a plain NaN).
        static constexpr uint64_t LIPSA = 0x7ff4'0000'5a1f'0001ULL;
        static bool lipsa(double v) { return std::bit_cast<uint64_t>(v) == LIPSA; }

    private:
        friend class Calcul;
        Pozitii() = default;
        QHash<QString, int32_t> tipuri_, layere_;
        std::vector<const ValoriEvaluate*> valori_; // by position; null without
        std::vector<const model::Forma*> forme_;    // by position
        mutable std::mutex lacat_;
        mutable std::map<QString, std::unique_ptr<const std::vector<double>>> coloane_;
        mutable std::map<QString, std::unique_ptr<const Texte>> texte_;
    };
    // Null when `forme` is not the list the pass was built from, or changed
    // since.
    const Pozitii* pozitii(const model::Forme& forme) const;

    // The length memo of the shape-length operation (locked: readers on
    // other threads may ask for lengths).
    std::optional<LungimiPtr> lungime(const QString& nume) const;
    // Stored only for names that have a `val` entry.
    void pune_lungime(const QString& nume, LungimiPtr l);
    Tabel<LungimiPtr> lungimi() const;

    // Any formula text evaluated in the context of the pass; raises
    // EroareFormula (Ciclu included) with the message to show.
    double evalueaza(const QString& text);
    // The message of the formula error that one field of a shape raises in
    // this pass (a missing name, a cycle ...), or none: the shape's error
    // text names no field.
    std::optional<QString> eroare_camp(const QString& forma, const QString& camp);
    // The stored value of one field (0.0 when missing); evaluates nothing.
    double valoare(const QString& forma, const QString& camp) const;
    // The outlines of the shape, every array copy one after another.
    std::vector<Contur> contururi(const model::Forma& f) const;

    // What a shape read of other shapes and of the variables while it was
    // computed: a shape whose record and readings are unchanged is carried
    // over by the next pass as it is.
    struct Urme {
        std::vector<QString> forme;
        std::vector<QString> variabile;
    };
    using UrmePtr = std::shared_ptr<const Urme>;
    // Kept only for shapes without a stamp that computed without an error.
    Tabel<UrmePtr> _urme;

    // The shapes by name, the last of a name where names repeat, read
    // through the places the shape tables hold their entries by.
    class FormePeNume {
    public:
        FormePeNume() = default;
        FormePeNume(QList<model::FormaPtr> lista, LocuriPtr locuri)
            : lista_(std::move(lista)), locuri_(std::move(locuri)) {}
        const model::FormaPtr* constFind(const QString& n) const {
            if (!locuri_) return nullptr;
            const auto it = locuri_->loc.constFind(n);
            return it == locuri_->loc.cend() ? nullptr : &lista_.at(*it);
        }
        const model::FormaPtr* cend() const { return nullptr; }
        bool contains(const QString& n) const { return constFind(n) != nullptr; }
        // Distinct names.
        qsizetype size() const { return locuri_ ? locuri_->loc.size() : 0; }
        const LocuriPtr& locuri() const { return locuri_; }

    private:
        QList<model::FormaPtr> lista_;
        LocuriPtr locuri_;
    };

    // Internal state kept for the queries and the next pass.
    FormePeNume _forme;
    DictOrdonat<QString, QString> _vars;
    TabelOrdonat<StampilaPtr> _stampile;

    // Evaluation key: ("v", name), ("r", name, field), ("p", name, i, k),
    // ("g", name), ("c", name).
    struct Cheie {
        Cheie(char fel_, QString nume_, QString camp_ = {}, int i_ = 0, int k_ = 0)
            : fel(fel_), nume(std::move(nume_)), camp(std::move(camp_)), i(i_), k(k_) {}
        char fel = 'v';
        QString nume;
        QString camp;
        int i = 0;
        int k = 0;
        bool operator==(const Cheie&) const = default;
    };
    // Keys under evaluation (empty between evaluations).
    bool _in_stiva(const Cheie& c) const { return _stiva.contains(c); }
    qsizetype _marime_stiva() const { return _stiva.size(); }
    bool _in_memo(const Cheie& c) const { return _memo.contains(c); }

    // The calculated geometry of a shape (building it when needed).
    GeoPtr _geo_memo(const QString& nume);
    // The geometry of a shape built anew, and the fallback one.
    Geo _geo(const model::Forma& f);
    Geo _geo_de_avarie(const model::Forma& f);

    // Raised (not a formula error) to unwind a chain that got too deep; the
    // pass computes `cheie` on a fresh C++ stack and repeats the chain.
    struct Amanare {
        Cheie cheie;
    };

private:
    struct ValoareMemo {
        double numar = 0;
        GeoPtr geo;
        Cutie cutie{};
    };
    struct Cadru {
        Cheie cheie;
        int low;       // the shallowest stack depth a cycle below it reached
        uint64_t urma; // the stack's key sequence up to and with this frame
    };
    struct Inregistrare {
        uint64_t urma; // the requester's stack
        int adancime;
        int low;
        std::exception_ptr eroare;
    };

    QHash<Cheie, ValoareMemo> _memo;
    QHash<Cheie, std::exception_ptr> _esecuri; // failures that hold in every context
    QHash<Cheie, int> _stiva;                  // key -> depth
    std::vector<Cadru> _cadre;
    QHash<Cheie, std::vector<Inregistrare>> _amanate;
    int _baza = 0;
    int _sigur_nivel = 0;
    int _ultim_low = INT_MAX; // of the last frame that failed

    Tabel<LungimiPtr> _lungimi;
    mutable std::mutex _lacat_lungimi;
    std::mutex _lacat_eval;

    const Calcul* _anterior = nullptr;
    QList<model::FormaPtr> _lista; // the document's shape list as it was read
    uint64_t _versiune_lista = 0;
    QStringList _nume_lista;        // their names at that moment
    std::vector<char> _cu_stampila; // by position: the shape has a stamp
    // Shape -> position, built for the first pass told what changed and kept
    // while the list stays the same.
    std::shared_ptr<const QHash<const model::Forma*, qsizetype>> _pozitii;
    std::vector<char> _refolosit_poz;
    mutable std::optional<QSet<QString>> _refolosite;
    mutable std::mutex _lacat_refolosite;
    mutable std::unique_ptr<const Pozitii> _pozitii_citire;
    mutable std::mutex _lacat_pozitii_citire;
    std::optional<QHash<size_t, QList<std::pair<StampilaPtr, QString>>>> _gemeni;

    // Readings of this pass by reader, gathered while the pass is built.
    bool _inregistreaza = false;
    // Kept without an allocation of their own for the few names a shape reads;
    // stored as `Urme` only where they differ from the previous pass's.
    struct Citiri {
        QVarLengthArray<QString, 4> forme;
        QVarLengthArray<QString, 2> variabile;
    };
    QHash<QString, Citiri> _citiri;
    QString _ultim_cititor;           // held: its buffer cannot be reused by another name
    Citiri* _ultime_citiri = nullptr; // valid until the next insertion, which resets it
    void _noteaza(const Cheie& c);
    void _pastreaza_urme(const model::Forma& f);
    // The shape may be carried over: its readings in the previous pass are
    // all unchanged (every shape it read likewise).
    bool _neatinsa(const QString& n, const QSet<QString>& schimbate,
                   const QSet<QString>& variabile_schimbate, QHash<QString, char>& stare) const;

    // What one shape yields for the tables; `_calculeaza_forma` stores it.
    struct Rezultat;
    Rezultat _rezultat_forma(const model::Forma& f);
    void _pune_rezultat(const model::Forma& f, Rezultat r);
    // Some value of the shape fails for the limit (asked of shapes in error).
    bool _peste_limita(const model::Forma& f);
    // `v` as the value of key `c` of shape `f`, or PesteLimita.
    double _in_limita(const model::Forma& f, const Cheie& c, double v) const;
    // The value of a field or point key ('r', 'p') without that check.
    double _numar_brut(const model::Forma& f, const Cheie& c);
    // The value the fallback geometry takes: `implicit` where the key fails,
    // the value itself where it only goes beyond the limit.
    double _de_avarie(const Cheie& c, double implicit = 0.0);
    // An evaluator over `principal`'s shapes and variables with tables and
    // memo of its own, for a worker thread; it is no pass and takes no number.
    struct Ciorna {};
    Calcul(const Calcul& principal, Ciorna);
    friend struct PrePas;

    ValoareMemo _get(const Cheie& c);
    ValoareMemo _calc(const Cheie& c);
    double _get_numar(const Cheie& c);
    template <class F> auto _sigur(F&& f) -> decltype(f());
    void _calculeaza_amanata(const Cheie& cheie);
    double _eval(const QString& text);
    double _nume(const QString& n);
    double _atribut(const QString& n, const QString& cota);
    double _muchie(const model::CotaBlocata& cota);
    void _placeaza(const model::Forma& f, Geo& g);
    const QString& _text_camp(const model::Forma& f, const QString& camp) const;

    void _calculeaza_forma(const model::Forma& f);
    Colturi _colturi(const model::Forma& f, QStringList& erori_);
    void _sterge_rezultate(const QString& n);
    void _restaureaza(const QString& n, const QString& din);
    // Every table still holds the previous pass's entry for `n` (or none).
    bool _ca_anterior(const QString& n) const;
    void _deplaseaza(const model::Forma& f, double dx, double dy);
    std::optional<QString> _geaman(const StampilaPtr& st);
};

size_t qHash(const Calcul::Cheie& c, size_t seed = 0);

// Formula errors all pass through this; the pass number counter.
int64_t _numar_curent();

// Frees a replaced pass on a thread of its own, then `pastrat` (what the pass
// reads by pointer, as its document). Freeing the tables of a large pass costs
// milliseconds that a drag step would otherwise spend before anything is
// painted; what the pass shares with newer ones is counted atomically.
void elibereaza(std::unique_ptr<Calcul> pas, std::shared_ptr<const void> pastrat = {});

} // namespace calcul
