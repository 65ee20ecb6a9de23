#pragma once

// The drawing in memory and as plain data: shape kinds and their field
// tables, the shape and layer records, the document with its shape list and
// unique names, renaming across a drawing, and the `.quilv` file with the
// memoised entries that undo snapshots share.

#include "baza/dict.h"
#include "baza/eroare.h"
#include "baza/text_optional.h"
#include "baza/tipuri.h"
#include "geometrie/geometrie.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <vector>

namespace model {

using Json = nlohmann::ordered_json;
// A field map: field name to formula text, in insertion order.
using Campuri = DictOrdonat<QString, QString>;
// A shape entry held as its compact binary JSON (CBOR): a drawing's every
// undo snapshot shares one per shape, where a tree of JSON nodes would take
// ten times its text. Read back whole when a step is taken back or written.
class DateIntrare {
public:
    explicit DateIntrare(const Json& j);
    // The same, its name held as `nume` when that is the entry's "nume":
    // the shape's own text, not a copy of it.
    DateIntrare(const Json& j, const QString& nume);
    // The entry as it was given: members in order, integers whole and reals
    // real, of the same value (a positive integer may come back unsigned).
    Json json() const;
    // Its "nume" when that is a text, else a null text: read without the tree.
    const QString& nume() const { return nume_; }
    // The same bytes: written from equal trees (the reverse holds for our
    // own writer's entries, not always for entries read from outside).
    bool acelasi_text(const DateIntrare& o) const { return octeti_ == o.octeti_; }
    size_t octeti() const { return octeti_.size(); }

private:
    QString nume_;
    std::vector<std::uint8_t> octeti_;
};
// One shape entry once remembered: shared, never changed again, compared by identity.
using Intrare = std::shared_ptr<const DateIntrare>;
// A new entry of the tree.
Intrare intrare_din(const Json& j);
Intrare intrare_din(const Json& j, const QString& nume);

// ---------------------------------------------------------------------------
// Errors

// A key missing from one of the model's tables (a shape kind, a generator).
class EroareCheie : public Eroare {
public:
    using Eroare::Eroare;
};

// A drawing file or plain-data object that cannot be read.
class EroareFisier : public Eroare {
public:
    using Eroare::Eroare;
};

// The most characters a shape's text holds in a drawing that opens. A text
// is typed into a one-line box, which keeps 32,767; far longer ones come
// only from a damaged or hostile file, whose outlines and paint would take
// minutes and gigabytes.
inline constexpr qsizetype MAX_CARACTERE_TEXT = 100000;
// The refusal of such a text: every reader gives this one.
class EroareTextLung : public EroareFisier {
public:
    using EroareFisier::EroareFisier;
};
// Raises EroareTextLung when the shape's text is past MAX_CARACTERE_TEXT:
// what a drawing from outside may hold, not a rule of the records.
struct DateForma;
void verifica_text(const DateForma& f);

// ---------------------------------------------------------------------------
// Tables. Each is built once on first use (labels go through the language
// chosen for the run) and never changed; iteration follows the listed order.

inline const QString X = QStringLiteral("X");
inline const QString Y = QStringLiteral("Y");

// The shape kinds, the keys of TIPURI: every module names a kind through these.
inline const QString DREPTUNGHI = QStringLiteral("dreptunghi");
inline const QString CERC = QStringLiteral("cerc");
inline const QString LINIE = QStringLiteral("linie");
inline const QString ARC = QStringLiteral("arc");
inline const QString POLILINIE = QStringLiteral("polilinie");
inline const QString TEXT = QStringLiteral("text");
inline const QString COTA = QStringLiteral("cota");

struct TipForma {
    QStringList campuri;                       // the kind's fields, in order
    DictOrdonat<QString, QString> pozitionale; // position field -> X or Y
    QString litera;                            // new shapes are named letter + number
    QString eticheta;
};
const DictOrdonat<QString, TipForma>& TIPURI();

// Field name -> label (29 rows).
const DictOrdonat<QString, QString>& ETICHETE_CAMPURI();
// Dimension orientation key -> label: "h", "v", "a", "u".
const DictOrdonat<QString, QString>& ORIENTARI_COTA();
// Box attribute a formula may read -> label: "st", "dr", "jos", "sus", "lat", "inalt", "mx", "my".
const DictOrdonat<QString, QString>& COTE_CONTUR();

struct Latura {
    QString eticheta;
    QString axa;   // "x" or "y"
    int index = 0; // into a box (xmin, ymin, xmax, ymax)
    int semn = 1;
};
// Side key -> side: "st", "dr", "jos", "sus".
const DictOrdonat<QString, Latura>& LATURI();
// Edge key -> lower-case label of a reference's edge.
const DictOrdonat<QString, QString>& MUCHII();
// Kinds that stretch between two locked sides of one axis.
const QSet<QString>& SE_INTINDE();

struct CampuriAxa {
    QStringList pozitie;   // moved by an offset on the axis
    QStringList intindere; // set by two locked sides; moved when there is no position field
};
// Kind -> axis ("x", "y") -> fields.
const DictOrdonat<QString, DictOrdonat<QString, CampuriAxa>>& CAMPURI_AXA();

const QStringList& CULORI_LAYER();
using geometrie::RAZE_COLTURI;     // "r1".."r4": bottom-left, bottom-right, top-right, top-left
const QStringList& RAZE_ELIPSA();  // "rx", "ry"
const Campuri& CAMPURI_IMPLICIT(); // "kx" -> "100"
const QStringList& MULTIPLICARE(); // "nx", "ny", "px", "py"
const Campuri& MULTIPLICARE_IMPLICIT();

// The kind's own field list / position-axis map; an unknown kind raises EroareCheie.
const QStringList& campuri(const QString& tip);
const DictOrdonat<QString, QString>& pozitionale(const QString& tip);

// ---------------------------------------------------------------------------
// Records

// A side locked at a distance to an edge of another shape.
struct CotaBlocata {
    QString ref;                   // the reference shape's name
    std::optional<QString> muchie; // its edge ("st", "dr", "jos", "sus"); absent reads as "st"
    std::optional<QString> d;      // the distance as a formula text; absent reads as "0"
    bool operator==(const CotaBlocata&) const = default;
};
using Cote = DictOrdonat<QString, CotaBlocata>;

// Every data field of a shape, in declaration order (but for the closed
// flag, which stands with the other small fields), with its default.
struct DateForma {
    QString nume;
    QString tip;
    QString layer = QStringLiteral("CONTUR");
    Campuri campuri;
    PuncteText puncte;
    QString text;
    Cote cote;
    QStringList fixe;
    TextOptional umplere;
    TextOptional culoare;
    QList<PuncteText> inele;
    QString orient = QStringLiteral("h");
    TextOptional gen;
    QString font;
    std::optional<Json> regula; // the copy rule of which this shape is the source (an object)
    TextOptional copie_de;
    std::optional<double> grosime;
    double opacitate = 1.0;
    TextOptional grup;
    TextOptional imagine;
    int img_rot = 0;
    bool img_ogl = false;
    // Beside the other small fields: alone, it would take a word of padding.
    bool inchisa = false;
};

// All 23 fields equal; maps compare as sets of pairs, numbers by value.
bool operator==(const DateForma& a, const DateForma& b);

class InstantaneuForma;

// Every field of a record, read where it is held: the checks of an unchanged
// shape and the pass's stamps read a shape and its kept copy alike.
struct VedereForma {
    const QString& nume;
    const QString& tip;
    const QString& layer;
    const Campuri& campuri;
    const PuncteText& puncte;
    bool inchisa;
    const QString& text;
    const Cote& cote;
    const QStringList& fixe;
    const TextOptional& umplere;
    const TextOptional& culoare;
    const QList<PuncteText>& inele;
    const QString& orient;
    const TextOptional& gen;
    const QString& font;
    const std::optional<Json>& regula;
    const TextOptional& copie_de;
    std::optional<double> grosime;
    double opacitate;
    const TextOptional& grup;
    const TextOptional& imagine;
    int img_rot;
    bool img_ogl;

    VedereForma(const DateForma& f);        // NOLINT: read as the record
    VedereForma(const InstantaneuForma& s); // NOLINT: read as the record

private:
    VedereForma(const InstantaneuForma& s, const DateForma& implicita);
};

// A shape's fields as one copy that never changes, in the room of the fields
// that are not a new record's very own: the copy is kept for every shape,
// and most shapes leave most fields as they come. A field left out is the
// new record's, buffer and all, so the copy reads and tells buffers apart as
// a whole copy would, and keeps alive what a whole copy would.
class InstantaneuForma {
public:
    explicit InstantaneuForma(const DateForma& f);
    ~InstantaneuForma();
    InstantaneuForma(const InstantaneuForma&) = delete;
    InstantaneuForma& operator=(const InstantaneuForma&) = delete;

    // The whole record again, sharing the buffers.
    DateForma date() const;

private:
    friend struct VedereForma;
    uint32_t semne_ = 0; // which fields the tail holds, then the flags below
    int32_t img_rot_ = 0;
    double opacitate_ = 1.0;
    double grosime_ = 0.0;
    QString nume_;
    QString tip_;
    QString layer_;
    Campuri campuri_;
    // The other fields that differ, in one block: most shapes have none.
    std::byte* coada_ = nullptr;
};

bool operator==(const InstantaneuForma& a, const InstantaneuForma& b);
bool operator==(const InstantaneuForma& a, const DateForma& b);

class Forma;
using FormaPtr = std::shared_ptr<Forma>;

// A shape of any kind. Construction checks the kind (and the generator)
// and fills in the missing fields of the kind, the generator's defaults and
// the multiplication fields. Fields that take no part in the filling-in may
// be set afterwards; a generated shape passes `gen` here.
class Forma : public DateForma {
public:
    explicit Forma(DateForma date);
    Forma(QString nume, QString tip, QString layer = QStringLiteral("CONTUR"), Campuri campuri = {},
          std::optional<QString> gen = std::nullopt);

    // The last entry the memoised writer handed out (absent until then); also
    // set when the shape is rebuilt from a snapshot. Never changed once stored.
    Intrare _intrare_salvata;

    // A new entry holding only what differs from the defaults.
    Json to_dict() const;
    // The remembered entry while it still describes the shape, else a new
    // one, remembered. Runs on the thread that owns the document.
    Intrare to_dict_memo();
    // The remembered entry while it still describes the shape, else a new
    // one, remembered nowhere: the reader's form of `to_dict_memo`.
    Intrare intrare() const;
    // A new shape from an entry; raises EroareFisier (bad values) or EroareCheie.
    static FormaPtr from_dict(const Json& d);
    // Writing the shape now would give an entry equal to `d`.
    bool _la_fel(const Json& d) const;
    // The same; the entry remembered with the shape's state is told by
    // that state, without reading it back.
    bool _la_fel(const DateIntrare& d) const;
    static FormaPtr from_dict(const DateIntrare& d) { return from_dict(d.json()); }

    // The memo with its check state, copied into a separate entry (deep copies).
    void _copiaza_memo_din(const Forma& alta);
    // The memoised entry, with the remembered state made to hold the very
    // buffers the shape holds now: their identities are appended to
    // `amprenta`, and `tine` gets the remembered fields that keep them alive.
    Intrare _memo_cu_amprenta(std::vector<uintptr_t>& amprenta, std::shared_ptr<const void>& tine);

    // The shape's fields as one copy that never changes, the same copy while
    // the shape holds the very buffers it was made from: the remembered state
    // and the calculation's stamp share it instead of a copy each. May be
    // asked from several threads at once.
    std::shared_ptr<const InstantaneuForma> instantaneu() const;

private:
    // Copied with the shape: a copy holds the same buffers.
    struct Instantaneu {
        std::atomic<std::shared_ptr<const InstantaneuForma>> p;
        Instantaneu() = default;
        Instantaneu(const Instantaneu& o) : p(o.p.load(std::memory_order_acquire)) {}
        Instantaneu& operator=(const Instantaneu& o) {
            p.store(o.p.load(std::memory_order_acquire), std::memory_order_release);
            return *this;
        }
    };
    // The data the remembered entry was written from, with that entry: lets
    // the check of an unchanged shape compare shared buffers instead of
    // every text. Held here rather than in a record of their own, one heap
    // block less a shape.
    Intrare stare_intrare_;
    std::shared_ptr<const InstantaneuForma> stare_date_;
    mutable Instantaneu instantaneu_;
    void retine(Intrare intrare);
};

// The shape's own field names: kind fields, then r1..r4, kx, rx/ry and the
// generator's parameters where they apply (never the multiplication fields).
QStringList campuri_forma(const DateForma& f);
// A circle or arc that carries its own radii "rx" and "ry": it is drawn from
// them, its "r" no longer counts.
bool e_elipsa(const DateForma& f);

struct Layer {
    QString nume;
    QString culoare = QStringLiteral("#1f5fbf");
    bool vizibil = true;
    bool blocat = false;
    bool operator==(const Layer&) const = default;
};

// One variable: [name, formula text].
struct Variabila {
    QString nume;
    QString formula;
    bool operator==(const Variabila&) const = default;
};

// A background-image record, copied member by member. Its big "date" text
// (the image file in base64) is held apart, implicitly shared, so snapshots
// and copies never duplicate it; in `membri` it stands as a null placeholder.
struct ImagineFundal {
    Json membri = Json::object();
    std::optional<QByteArray> date;
    bool operator==(const ImagineFundal& o) const;
};

// Picture key -> base64 text of the picture's bytes.
using Poze = DictOrdonat<QString, QByteArray>;

// ---------------------------------------------------------------------------
// Names in use

// A set of names with an identity of its own: `nume_nou` remembers its last
// search per set, bound to the serial number. A copy is another set; removing
// a name makes it count as another set too, so the memory never skips a name
// that became free.
class MultimeNume {
public:
    MultimeNume();
    MultimeNume(const MultimeNume& o);
    MultimeNume(MultimeNume&& o) noexcept;
    MultimeNume& operator=(const MultimeNume& o);
    MultimeNume& operator=(MultimeNume&& o) noexcept;
    MultimeNume(std::initializer_list<QString> nume);

    bool contains(const QString& n) const { return nume_.contains(n); }
    void insert(const QString& n) { nume_.insert(n); }
    bool remove(const QString& n);
    qsizetype size() const { return nume_.size(); }
    const QSet<QString>& nume() const { return nume_; }
    uint64_t id() const { return id_; }

private:
    QSet<QString> nume_;
    uint64_t id_;
};

// ---------------------------------------------------------------------------
// The shape list with its lazily built name index. Every change of the list
// drops the index; a rename in place is caught by `Document::forma`.
class Forme {
public:
    Forme() = default;
    Forme(QList<FormaPtr> l) : lista_(std::move(l)) {} // NOLINT: a plain list converts
    Forme(std::initializer_list<FormaPtr> l) : lista_(l) {}

    qsizetype size() const { return lista_.size(); }
    qsizetype count() const { return lista_.size(); }
    bool isEmpty() const { return lista_.isEmpty(); }
    bool empty() const { return lista_.isEmpty(); }
    const FormaPtr& at(qsizetype i) const { return lista_.at(i); }
    const FormaPtr& operator[](qsizetype i) const { return lista_.at(i); }
    const FormaPtr& first() const { return lista_.first(); }
    const FormaPtr& last() const { return lista_.last(); }
    auto begin() const { return lista_.cbegin(); }
    auto end() const { return lista_.cend(); }
    qsizetype indexOf(const FormaPtr& f) const { return lista_.indexOf(f); }
    bool contains(const FormaPtr& f) const { return lista_.contains(f); }
    const QList<FormaPtr>& lista() const { return lista_; }

    // Mutators: each drops the index first.
    void append(FormaPtr f);
    void append(const QList<FormaPtr>& l);
    void insert(qsizetype i, FormaPtr f);
    void replace(qsizetype i, FormaPtr f);
    void removeAt(qsizetype i);
    void remove(qsizetype i, qsizetype n);
    FormaPtr takeAt(qsizetype i);
    bool removeOne(const FormaPtr& f);
    void clear();
    // Direct access to the list (sorting, reversing, slices): drops the index.
    QList<FormaPtr>& modifica();

    // Name -> position of the first shape of that name; built when absent.
    const QHash<QString, qsizetype>& index_nume() const;
    void _schimbat() const {
        idx_.reset();
        ++versiune_;
    }
    bool _are_index() const { return idx_.has_value(); }
    // Counts the changes: with the buffer of the list, tells a reader of a
    // calculation pass that the list is still the one the pass read.
    uint64_t versiune() const { return versiune_; }

private:
    QList<FormaPtr> lista_;
    mutable std::optional<QHash<QString, qsizetype>> idx_;
    mutable uint64_t versiune_ = 0;
};

// ---------------------------------------------------------------------------
// The drawing file's own marks

// The "versiune" this program writes.
inline constexpr int VERSIUNE_DESEN = 1;
// The sections a drawing is written with, besides "format" and "versiune".
inline constexpr std::array<const char*, 8> SECTIUNI_DESEN = {
    "variabile", "layere", "forme", "imagini", "poze", "parametric", "cam", "variante"};
// Whether a parsed object can be a drawing: it holds one of its sections, or
// "format" "quilvane". Any JSON object reads as a drawing, so a file of
// another kind ({"hello": "world"}, a post-processor) would open as an empty
// one and be written over by the next save.
bool are_chei_desen(const Json& o);

// ---------------------------------------------------------------------------
// Plain data of a whole drawing: what `Document::to_dict` gives and
// `Document::from_dict` reads. `obiect` holds the top-level members in
// writing order; "forme", "imagini" and "poze" stand there as null
// placeholders and their values are held apart, shared: the shape entries by
// identity, the pictures as implicitly shared texts. Callers may add members
// (the editor adds "_sel" at the end).
struct DateDocument {
    Json obiect = Json::object();
    QList<Intrare> forme;
    QList<ImagineFundal> imagini;
    Poze poze;

    // From a parsed JSON object; raises EroareFisier when it is not an object
    // or a shared section has the wrong form.
    static DateDocument din_json(Json j);
    // The same for the object of a drawing file, which also raises
    // EroareFisier when the object holds none of a drawing's keys.
    static DateDocument din_fisier(Json j);
    // The whole object as one JSON value (deep copy).
    Json ca_json() const;
};

// ---------------------------------------------------------------------------
// The document

class Document {
public:
    QList<Variabila> variabile;
    QList<Layer> layere;
    Forme forme;
    QList<ImagineFundal> imagini;
    Poze poze;
    bool parametric = false;
    Json cam = Json::object(); // the CAM job section; only operations' "forme" are touched here
    Json variante = Json::object(); // the variant table section; not interpreted here
    // Shapes read under a name an earlier shape already had, as (read name,
    // new name): formulas naming the old name keep meaning the earlier shape.
    QList<std::pair<QString, QString>> redenumite;
    // The file's "versiune" as written there when it is newer than
    // VERSIUNE_DESEN or no whole number, else empty: what this program does
    // not know of it is dropped by the next save.
    QString versiune_noua;

    Document();
    explicit Document(QList<Layer> layere_);
    Document(Document&&) = default;
    Document& operator=(Document&&) = default;
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;

    // Lookups never fail: nullptr when nothing has the name.
    Forma* forma(const QString& nume) const;
    FormaPtr forma_ptr(const QString& nume) const;
    Layer* layer(const QString& nume);
    const Layer* layer(const QString& nume) const;
    // The layer of that name, appended with the next colour when missing.
    Layer& asigura_layer(const QString& nume);

    MultimeNume nume_folosite() const;
    // `prefix` and the first free number from 1; `folosite` defaults to a
    // fresh `nume_folosite`. The name is not added to the set.
    QString nume_nou(const QString& prefix) const;
    static QString nume_nou(const QString& prefix, const MultimeNume& folosite);

    // Names the shape when its name is empty or in use, ensures its layer and appends it.
    FormaPtr adauga(FormaPtr f);
    void sterge(const QSet<QString>& nume);
    bool are_formule() const;

    void redenumeste(const QString& vechi, const QString& nou);
    QStringList folosesc(const QString& nume) const;

    // The plain data. The memoised form takes each shape entry from the
    // shape's memoised writer, or `forme_date` itself as the shape list.
    DateDocument to_dict() const;
    DateDocument to_dict_memo(const std::optional<QList<Intrare>>& forme_date = {});
    // A new document; shapes of `refolosite` whose memo is the very entry
    // being read are taken as they are (after `_la_fel` unless `sigure`).
    // Raises EroareFisier or EroareCheie; nothing else is changed.
    static Document from_dict(const DateDocument& d,
                              const std::optional<QList<FormaPtr>>& refolosite = {},
                              bool sigure = false);
    static Document from_dict(const Json& d);
    // The rest of `from_dict` once the shapes are built: `d.forme` is not read.
    static Document _din_parti(const DateDocument& d, QList<FormaPtr> forme);
    // A deep copy sharing nothing with this one (a worker's own drawing);
    // without `cu_memo` its shapes remember no entry, for a worker that only
    // reads them.
    Document copie(bool cu_memo = true) const;

private:
    template <class S> friend QByteArray text_desen(S&& s, const Document& doc);
    DateDocument scrie(QList<Intrare> forme_date) const;
    // What the last memoised snapshot was written from, so that an unchanged
    // drawing is known from the shapes' own records alone.
    struct Memo;
    std::shared_ptr<Memo> memo_;
};

// Renaming inside one shape: its name, every field text, items 0..3 of every
// point and every locked distance (a missing distance becomes "0").
void redenumeste_in_forma(Forma& f, const QString& vechi, const QString& nou);
void redenumeste_in_forma_mult(Forma& f, const QHash<QString, QString>& harta);

// ---------------------------------------------------------------------------
// JSON at the file boundary

// The truth rule: false, null, 0, "", [] and {} are false.
bool adevarat(const Json& v);
// The text form of a stored value: texts as they are, integers in decimal,
// other numbers in their shortest round-trip form.
QString ca_text(const Json& v);
// A stored value as a whole number, as the dynamic language's int() reads
// it: integers, reals cut toward zero, flags, texts of whole decimal numbers
// with blanks around; nothing for any other value or beyond 64 bits.
std::optional<int64_t> ca_intreg(const Json& v);
// A stored value as a real: numbers, flags, texts of decimal numbers (see
// numere::real_din_text); nothing for any other value and for a non-finite one.
std::optional<double> ca_real(const Json& v);
// Equality of plain data: objects as sets of members, numbers by value.
bool egal(const Json& a, const Json& b);
// The same of two entries: the same bytes, or trees equal so.
bool egal(const DateIntrare& a, const DateIntrare& b);

// The layout of the drawing file: one blank of indent per level, keys in
// order, non-ASCII written raw, shortest round-trip floats, `capat` between
// lines and none at the end. Invalid UTF-8 is written as U+FFFD.
QByteArray scrie_json(const Json& j, const char* capat = "\n");
QByteArray scrie_json(const DateDocument& d, const char* capat = "\n");
// The same numbers and texts on one line with no blank outside texts: ","
// between items, ":" after a key (the drawing packed inside exported files).
struct Compact {};
inline constexpr Compact COMPACT{};
QByteArray scrie_json(const Json& j, Compact);
QByteArray scrie_json(const DateDocument& d, Compact);
// The dynamic language's default JSON text, as settings hold it: one line, ", "
// between items and ": " after a key, keys in order, shortest round-trip
// floats; with `ascii` every character beyond ASCII is a \u escape (surrogate
// pairs beyond the first plane), else it is written raw.
QByteArray scrie_json_linie(const Json& j, bool ascii = true);
// Strict JSON, plus a leading byte-order mark and the NaN / Infinity tokens
// that the layout writes for non-finite numbers. Raises EroareFisier.
Json citeste_json(QByteArrayView text);

// The JSON of a file of its own kind (profiles, post-processors), held to
// the letter: no byte-order mark, valid UTF-8 throughout, and no NaN or
// infinite number. Raises EroareFisier with the reason.
Json citeste_json_strict(QByteArrayView text);
// Every number of the value is finite.
bool numere_finite(const Json& v);
// The whole file, or EroareFisier "Cannot open {cale}: {motiv}".
QByteArray citeste_octeti(const QString& cale);
// Writes the bytes atomically (an old file stays as it was when writing
// fails), or EroareFisier "Cannot write {cale}: {motiv}".
void scrie_octeti(const QString& cale, const QByteArray& date);

// The platform's text line end: CR LF on Windows, LF elsewhere.
const char* capat_linie();
// The on-disk bytes of a drawing.
QByteArray text_fisier(const Document& doc);
// The same with `capat` between lines, or on one line: what
// `scrie_json(doc.to_dict(), ...)` gives, written from the shapes' fields
// without a tree of them.
QByteArray text_fisier(const Document& doc, const char* capat);
QByteArray text_fisier(const Document& doc, Compact);
// A document from the bytes of a drawing file, as
// `Document::from_dict(DateDocument::din_fisier(citeste_json(text)))` gives
// it, with the same errors; the shapes are built as they are read, without a
// tree.
Document citeste_text(QByteArrayView text);
// The same, asked between shapes whether to go on (`progres` gets the share
// read, 0 to 1); nothing when it said no.
std::optional<Document> citeste_text(QByteArrayView text,
                                     const std::function<bool(double)>& progres);
// Reads a drawing file into a new document; raises EroareFisier.
Document citeste_fisier(const QString& cale);
// Writes the drawing atomically; raises EroareFisier.
void scrie_fisier(const Document& doc, const QString& cale);

} // namespace model
