#pragma once

// The one editing object of an open drawing: the document with its last
// calculation pass, the selection, whole-drawing undo snapshots that share
// the entries of unchanged shapes, and the property commands behind the
// panels. Every command records one undo step, changes the document and
// ends with `recalculeaza`, which emits `schimbat`.

#include "baza/dict.h"
#include "baza/tipuri.h"
#include "calcul/calcul.h"
#include "geometrie/geometrie.h"
#include "geometrie/noduri.h"
#include "model/model.h"
#include "transformari/transformari.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPair>
#include <QRegularExpression>
#include <QSet>
#include <QString>
#include <QStringList>
#include <array>
#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

class QTimer;

namespace editor {

// ---------------------------------------------------------------------------
// Module tables

// The most snapshots the undo history keeps after a step is recorded.
inline constexpr int MAX_UNDO = 200;
// Sizes and coordinates a typed value may give: the calculation's own limit.
using calcul::LIMITA_MM;
// The refusal of a value beyond LIMITA_MM.
QString prea_mare();
// Suffixes (lower case) whose files are first searched for an embedded drawing.
const QStringList& VECTORI();
// Kinds that are always closed.
const QSet<QString>& INCHISE();
// Kinds that free scaling keeps rigid.
const QStringList& RIGIDE();
// Axis -> its low and high side.
const DictOrdonat<QString, std::pair<QString, QString>>& LATURI_AXA();
// Millimetres within which a shape counts as centred in its container.
inline constexpr double CENTRU_TOLERANTA = 0.5;
// A shape name directly followed by a point in a formula; group 1 is the name.
const QRegularExpression& _REF_FORMA();

// Rectangles and circles always, polylines by their flag, nothing else.
bool _e_inchisa(const model::Forma& f);
// Area of a box, 0 when it is empty in either direction.
double _arie(const calcul::Cutie& c);

// ---------------------------------------------------------------------------
// An undo snapshot: the drawing's file data plus "_sel" (the selected names).
// Never changed once taken; consecutive snapshots share shape entries.
using Stare = model::DateDocument;

// The snapshot shape-list cache: valid for one generation, one document
// object and one shape count.
struct CacheStare {
    int64_t gen = 0;
    std::weak_ptr<const model::Document> doc;
    qsizetype numar = 0;
    QList<model::Intrare> forme;
};

// The answer of a free-distance query: the facing shape, its edge, the distance.
struct Libera {
    QString ref;
    QString muchie;
    double d = 0;
};

// The remembered transform that Duplicate repeats.
struct Repetare {
    QSet<QString> copie;
    transformari::Matrice M = transformari::IDENTITATE;
    QStringList sursa;
};

// The state of an arc bend under way. The key holds the shape, the point,
// the identity of the caller's drag-start list and that list's contents.
struct Coarda {
    std::optional<std::tuple<QString, int, const void*, PuncteText>> cheie;
    std::optional<std::pair<Punct2, Punct2>> capete;
    std::optional<model::Campuri> campuri;
};

// The unsaved-changes flag. Whoever writes it, a change is announced: a
// step is often recorded after the recalculation that showed the edit.
class Modificat {
public:
    explicit Modificat(std::function<void()> la_schimbare)
        : la_schimbare_(std::move(la_schimbare)) {}
    Modificat(const Modificat&) = delete;
    Modificat& operator=(const Modificat&) = delete;
    Modificat& operator=(bool v) {
        if (v == v_) return *this;
        v_ = v;
        if (la_schimbare_) la_schimbare_();
        return *this;
    }
    operator bool() const { return v_; }

private:
    bool v_ = false;
    std::function<void()> la_schimbare_;
};

// ---------------------------------------------------------------------------
// Node editing: handles and drags, glued nodes, kinds, arcs, fitting, segments

// Shape name -> handle indices (a drag's selection, the glued nodes found for it).
using NoduriAlese = DictOrdonat<QString, std::vector<int>>;

// What one shape's node drag starts from: copies of its fields and points.
struct StartNod {
    model::Campuri campuri;
    PuncteText puncte;
};
using StartNoduri = QHash<QString, StartNod>;

// The diamond handle of an arc segment: its start point and its middle.
struct ManerArc {
    int i = 0;
    Punct2 mijloc;
    bool operator==(const ManerArc&) const = default;
};

// The segment nearest a point: anchors, the controls between them, and the
// place of the point along it (0 < t < 1).
struct SegmentAproape {
    int i = 0;
    std::vector<int> ctrl;
    int j = 0;
    double t = 0;
    bool operator==(const SegmentAproape&) const = default;
};

// Point lists read as numbers lately, each held so that its identity stays
// its own: a list sharing a point's data with one of them reuses its number.
struct PuncteCitite {
    PuncteText puncte;
    std::vector<Punct3> numere;
};

// Fit Curves: points before and nodes after, and a preview's fitted outlines.
struct Potrivire {
    int inainte = 0;
    int dupa = 0;
    std::vector<geometrie::Contur> contururi;
    bool operator==(const Potrivire&) const = default;
};

// Shape name -> the names of the shapes that refer to it directly.
using HartaInversa = QHash<QString, QSet<QString>>;

// What a view of the drawing makes of a drawing and its pass, made off the
// window's thread beside the pass and taken in by the view only where it
// still matches what the window holds.
struct VederePregatita {
    virtual ~VederePregatita() = default;
};
using FaVedere = std::function<std::shared_ptr<VederePregatita>(
    const model::Document&, const std::shared_ptr<const calcul::Calcul>&)>;

class Editor : public QObject {
    Q_OBJECT

public:
    Editor();
    ~Editor() override;
    Editor(const Editor&) = delete;
    Editor& operator=(const Editor&) = delete;

    // ---- state ----
    std::shared_ptr<model::Document> doc;
    // The newest pass; it keeps the document it was built from alive.
    std::shared_ptr<calcul::Calcul> calc;
    std::pair<const calcul::Calcul*, HartaInversa> _inv;
    // Set by the view; called on a worker, so it holds no widget.
    FaVedere fa_vedere;
    // What `fa_vedere` made for the pass being taken in, for the refresh
    // that follows it; whoever takes it leaves null.
    std::shared_ptr<VederePregatita> vedere_gata;
    Coarda _coarda;
    QStringList selectie;
    QString layer_curent = QStringLiteral("CONTUR");
    std::optional<QString> cale;
    Modificat modificat{[this] { Q_EMIT modificat_schimbat(); }};
    // Counts the drawings installed (new, open): a reader that sees it move
    // starts its tables of shapes by name over.
    int64_t numar_document = 0;
    // The next pass carries nothing over: the drawing was replaced.
    bool _pas_nou = false;
    // The drawing as its file holds it, so that Undo back to it leaves
    // nothing to save; after opening, the first step's snapshot while
    // nothing was changed yet.
    std::optional<Stare> _salvat;
    bool _salvat_de_luat = false;
    QList<Stare> _undo;
    QList<Stare> _redo;
    QList<model::Json> _clipboard;
    std::optional<model::Poze> _clipboard_poze;
    QHash<QPair<QString, QString>, std::optional<Libera>> _libere;
    std::optional<QString> umplere_implicita;
    std::optional<QString> culoare_implicita;
    std::optional<Repetare> _repeta;
    QString unitati_import = QStringLiteral("auto");
    bool forme_noi_pastreaza = false;
    int64_t _gen = 0;
    std::optional<CacheStare> _stare_forme;
    QTimer* _ceas_stare = nullptr;

    // The window installs this: true while a modal dialog is open. Unset, no
    // dialog is ever open (headless use).
    std::function<bool()> dialog_modal;

    // ---- undo snapshots ----

    // The snapshot of the current drawing and selection.
    Stare stare();
    // Refreshes the shape entries and the cache ahead of the next command;
    // skipped while a modal dialog is open.
    void _pregateste_stare();

    // Records one undo step: the given snapshot, or one taken now.
    void memoreaza();
    void memoreaza(Stare s);
    // The drawing differs from the snapshot; the selection is ignored.
    bool alt_desen(const Stare& s);
    // A change the history does not record (layers shown, hidden, locked),
    // made by `schimba`: afterwards the mark tells whether the drawing still
    // equals its file.
    void _fara_pas(const std::function<void()>& schimba);
    // `pasi` steps back or forward at once, as many single steps would leave
    // drawing and histories, with one rebuild: the snapshots stepped over go
    // to the other history as they are.
    void anuleaza(int pasi = 1);
    void reface(int pasi = 1);
    // Makes drawing and selection those of the snapshot, reusing every shape
    // whose remembered entry is the very entry of the snapshot. Leaves the
    // histories alone.
    void _restaureaza(const Stare& d);

    // Everything done while it lives becomes at most one undo step: its start
    // snapshot, recorded on exit when the history grew or the drawing changed.
    // An error leaving the block still records the step, then passes on.
    class [[nodiscard]] Pas {
    public:
        explicit Pas(Editor& ed);
        ~Pas() noexcept(false);
        Pas(const Pas&) = delete;
        Pas& operator=(const Pas&) = delete;

    private:
        Editor& ed_;
        qsizetype n_;
        Stare s_;
        int erori_;
    };
    Pas un_pas() { return Pas(*this); }

    // ---- holding edits ----

    // While long work builds its result from a copy of the drawing (a trace
    // on a worker, with the event loop running), edits that arrive from
    // elsewhere (a network reply, a timer) wait for it: `cand_liber` runs
    // `f` at once when nothing holds the drawing, else, in turn, from the
    // event loop once the last hold has ended.
    class [[nodiscard]] Retinere {
    public:
        explicit Retinere(Editor& ed);
        ~Retinere();
        Retinere(const Retinere&) = delete;
        Retinere& operator=(const Retinere&) = delete;

    private:
        Editor& ed_;
    };
    Retinere retine() { return Retinere(*this); }
    bool retinut() const { return _retineri > 0; }
    void cand_liber(std::function<void()> f);
    int _retineri = 0;
    QList<std::function<void()>> _amanate;

    // ---- recalculation and selection ----

    // `schimbate` promises that no other shape changed since the previous
    // recalculation; without it the pass examines every shape.
    void recalculeaza(const std::optional<QSet<QString>>& schimbate = std::nullopt,
                      bool doar_mutate = true);
    void selecteaza(const QStringList& nume);
    QStringList _fara_copii(const QStringList& nume) const;
    // The selection `nume` makes and its shapes, where no name is of a copy,
    // of a rule's shape or of a shape renamed in place; else nothing.
    std::optional<std::pair<QStringList, QList<model::FormaPtr>>>
    _alese_direct(const QStringList& nume) const;
    QList<model::FormaPtr> forme_selectate() const;
    // Every panel asks for the chosen shapes after each change: a selection
    // of a whole import is looked up once per selection and shape list.
    struct CacheSelectie {
        QStringList selectie;
        const model::Document* doc = nullptr;
        QList<model::FormaPtr> lista;
        uint64_t versiune = 0;
        QList<model::FormaPtr> forme;
    };
    mutable std::optional<CacheSelectie> _sel_cache;

    // ---- formula checks, freezing ----

    // Nothing when the typed text is acceptable, else the message to show.
    std::optional<QString> verifica(const QString& text) const;
    // The check of a typed field, point item or distance: a blank value is
    // no error there (it stores "0"); anything else as `verifica`.
    std::optional<QString> _verifica_camp(const QString& text) const;
    // The stored form of an accepted text.
    static QString _normal(const std::optional<QString>& text);
    // A generated polyline becomes plain points of its present outline.
    // Records no undo step.
    bool ingheata(const QString& nume);
    // The same without the recalculation, for callers that freeze several.
    bool _ingheata(const QString& nume);

    // ---- variables ----
    QString adauga_variabila();
    std::optional<QString> seteaza_variabila(qsizetype i, const std::optional<QString>& nume,
                                             const QString& text);
    std::optional<QString> _seteaza_variabila(qsizetype i, const std::optional<QString>& nume,
                                              const QString& text);
    void sterge_variabila(qsizetype i);

    // ---- files, clipboard, import, layers, pictures ----

    // What a drawing reader brought in: the new shapes' names and, per element
    // kind it could not turn into shapes, how many it skipped.
    struct RezultatImport {
        QStringList noi;
        DictOrdonat<QString, int> sarite;
    };

    // The readers of the file-exchange modules and the vectorisation, installed
    // by them at start-up; an empty one makes its files fail with a message.
    struct Cititori {
        // (file, document to fill, unit choice, information out: "scara")
        std::function<RezultatImport(const QString&, model::Document&, const QString&,
                                     model::Json*)>
            dxf;
        // The drawing record that an export embedded in a PDF, SVG or EPS file.
        std::function<std::optional<model::Json>(const QString&)> desen_ascuns;
        std::function<RezultatImport(const QString&, model::Document&)> vector;
        // (image record, colours, smoothing, speck size, layer, filled, told
        // the share done now and then: false stops it) -> the shapes, none
        // when stopped
        std::function<std::optional<QList<model::FormaPtr>>(const model::ImagineFundal&, int,
                                                            double, int, const QString&, bool,
                                                            const std::function<bool(double)>&)>
            vectorizare;
    };
    static Cititori& cititori();

    // The system-clipboard type of copied shapes.
    static constexpr const char* MIME_FORME = "application/x-quilvane-forme";

    // New, open, save. `deschide` picks the reader by the file's suffix;
    // a file that fails to read leaves the open drawing as it was.
    void nou();
    struct Deschis;
    // With `gata`, the pass `citeste` made is taken instead of a new one.
    void _incarca(std::shared_ptr<model::Document> d, const std::optional<QString>& cale_noua,
                  bool gol = false, Deschis* gata = nullptr);
    void deschide(const QString& cale_fisier);
    static bool e_fisier_desen(const QString& cale_fisier);
    // A drawing from a file, read and made ready to show on any thread,
    // touching no editor: its copy rules made, its first pass and its
    // shapes' entries for the undo history, so that taking it in costs the
    // window no pass of its own. From a DXF, PDF, SVG or EPS also what the
    // reader brought.
    struct Deschis {
        std::shared_ptr<model::Document> doc;
        // Read by a reader of DXF, PDF, SVG or EPS.
        bool vector = false;
        bool dxf = false;
        // The drawing with formulas an export carried in the file.
        bool ascuns = false;
        RezultatImport r;
        std::shared_ptr<calcul::Calcul> pas;
        DictOrdonat<QString, QString> erori_reguli;
        QList<model::Intrare> intrari;
        // What a view made of it, for the first refresh.
        std::shared_ptr<VederePregatita> vedere;
    };
    // `deschide`'s reading (`unitati` as `unitati_import`); nothing when
    // `progres` said stop. Raises as `deschide` does. The reading takes the
    // share CITIRE of what it tells `progres`, the readiness the rest.
    static constexpr double CITIRE = 0.7;
    static std::optional<Deschis> citeste(const QString& cale_fisier, const QString& unitati,
                                          const std::function<bool(double)>& progres);
    // `deschide` of what `citeste` read from that file.
    void deschide_citit(const QString& cale_fisier, Deschis citit);
    // Runs `deschide` leaving the open drawing as it was when it raises.
    void _cu_revenire(const QString& cale_fisier, const std::function<void()>& deschide);
    // Written beside the target and moved over it only once complete.
    void salveaza(const QString& cale_fisier);

    // Clipboard: our own records, also offered to the other editors of the
    // process through the system clipboard under MIME_FORME.
    void copiaza();
    void insereaza(double dx = 20.0, double dy = -20.0);
    void copie_pe_loc();
    // Records no undo step. Every record is built and checked before the
    // first shape goes in.
    void _pune_copii(const QList<model::Json>& date, double dx, double dy);
    QString _id_regula() const;

    // Import and merge, one undo step each; the names of the new shapes.
    QStringList importa(const QString& cale_fisier);
    // Its two halves. The file is read on any thread, touching no editor,
    // into a stand-in of the drawing that `pentru_import` makes on the
    // window's thread (its layers and the names in use, so the shapes come
    // named and coloured as in the drawing itself); nothing when `progres`
    // said stop. Then `importa_citit` takes the shapes in as one step.
    struct Trasate;
    struct Importat {
        // The stand-in: the drawing's layers, then those the file brought.
        std::shared_ptr<model::Document> doc;
        qsizetype layere = 0;
        QString unitati;
        bool dxf = false;
        RezultatImport r;
        model::Json info = model::Json::object();
        // A drawing merged whole (a drawing file, or the one a PDF, SVG or
        // EPS carries): its variables and layers as read, its pictures.
        bool desen = false;
        QList<model::Variabila> variabile;
        QList<model::Layer> layere_desen;
        model::Poze poze;
        // The new shapes, every text within the limit.
        QList<model::FormaPtr> forme;
        // The drawing with them and its pass, made by the reader when the
        // window's step would take them in as they are (not a drawing
        // merged, nor a DXF made parametric).
        bool parametric = false;
        std::shared_ptr<Trasate> pregatit;
    };
    Importat pentru_import() const;
    static std::optional<Importat> citeste_import(const QString& cale_fisier, Importat i,
                                                  const std::function<bool(double)>& progres);
    // Where the reader made their pass, `intre` runs once the shapes are in
    // and shown, before they are selected.
    QStringList importa_citit(Importat i, const std::function<void()>& intre = {});
    // The step when the reader made the drawing and its pass.
    QStringList _importa_pregatit(Importat& i, const std::function<void()>& intre);
    // The status line after an import of `n` shapes.
    void _spune_importate(const Importat& i, qsizetype n);

    // Layers
    QString adauga_layer();
    std::optional<QString> redenumeste_layer(const QString& vechi,
                                             const std::optional<QString>& nou);
    void seteaza_layer_vizibil(const QString& nume, bool vizibil);
    void seteaza_layere_vizibile(const DictOrdonat<QString, bool>& vizibile);
    void seteaza_layere_blocate(const QStringList& nume, bool blocat);
    QStringList forme_pe_layere(const QStringList& nume) const;
    void seteaza_layer_culoare(const QStringList& nume, const QString& culoare);
    int sterge_layere_goale();
    std::optional<QString> sterge_layer(const QString& nume);

    // Background images and picture shapes
    qsizetype adauga_imagine(const QString& cale_fisier,
                             const std::optional<Punct2>& centru = std::nullopt);
    QString adauga_poza(const QByteArray& date, const QString& nume = QString(),
                        const std::optional<Punct2>& centru = std::nullopt);
    // `valori`: record key -> new value ("date" takes the Base64 text).
    void seteaza_imagine(qsizetype i, const model::Json& valori, bool memoreaza_pas = true);
    void sterge_imagine(qsizetype i);
    void calibreaza_imagine(qsizetype i, Punct2 a, Punct2 b, double distanta);
    int vectorizeaza(qsizetype i, int culori = 2, double netezire = 0.4, int pete = 20,
                     bool umplere = true);
    // The two halves of vectorizeaza: the tracing of a record, which reads
    // nothing else and so runs on any thread (none when `progres` stopped
    // it), and the shapes it gave put into the drawing as one step.
    static std::optional<QList<model::FormaPtr>>
    traseaza(const model::ImagineFundal& im, int culori, double netezire, int pete,
             const QString& layer, bool umplere, const std::function<bool(double)>& progres = {});
    int pune_trasate(qsizetype i, const QList<model::FormaPtr>& noi);
    // The put-in made cheap for the window: the shapes named and added to a
    // copy of the shape list, and the pass over it, made on a worker while
    // the drawing is held; the window's step then takes the list and the
    // pass as they are. `pregatire` copies what the worker reads, on the
    // window's thread (none for a drawing with copy rules, which the pass
    // regenerates in the drawing itself); `pregateste` is the worker's part.
    struct Trasate {
        QList<model::FormaPtr> forme;
        std::shared_ptr<model::Document> doc;
        std::shared_ptr<const calcul::Calcul> anterior;
        QList<model::FormaPtr> lista_inainte;
        std::shared_ptr<calcul::Calcul> pas;
        // The new shapes' entries for the undo history.
        QList<model::Intrare> intrari;
        FaVedere fa_vedere;
        std::shared_ptr<VederePregatita> vedere;
    };
    std::optional<Trasate> pregatire() const;
    // `continua` is asked between pieces of the work; false stops it.
    static void pregateste(Trasate& t, QList<model::FormaPtr> noi,
                           const std::function<bool()>& continua = {});
    // The part of `pregateste` after the shapes are named and their layers
    // are in the copy.
    static void _pregateste_pas(Trasate& t, const std::function<bool()>& continua);
    // The drawing and its pass are still those `pregatire` copied.
    bool _pregatit_valabil(const Trasate& t) const;
    // `intre` runs once the shapes are in, before they are selected: the
    // window shows them meanwhile, and the selection's panels come after.
    int pune_trasate(qsizetype i, Trasate t, const std::function<void()>& intre = {});

    // The status line after an import: count and skipped element kinds.
    void _spune_sarite(const DictOrdonat<QString, int>& sarite,
                       std::optional<qsizetype> n = std::nullopt, bool cote = true);

    struct Plasare;
    std::shared_ptr<Plasare> _pregateste_copii(const QList<model::Json>& date);
    std::shared_ptr<Plasare> _pregateste_copii(QList<model::FormaPtr> forme);
    // Named after `folosite`, their references to each other following.
    static std::shared_ptr<Plasare> _numeste_copii(QList<model::FormaPtr> forme,
                                                   model::MultimeNume folosite);
    // A merge that brings no group, copy rule, picture or new variable: its
    // shapes and their pass can be made on the reader's thread.
    static bool _contopire_simpla(const Importat& i);
    void _aseaza_copii(Plasare& p, double dx, double dy);
    // The checks and shapes of a drawing to merge, on any thread; then the merge.
    static void _citeste_contopire(const model::DateDocument& d, Importat& i);
    QStringList _contopeste(Importat& i);
    // The copy on the system clipboard, when it is ours and readable.
    std::optional<std::pair<QList<model::Json>, model::Poze>> _clipboard_sistem() const;
    void _deselecteaza_layere(const QSet<QString>& layere);
    QStringList _importa_in_desen(const std::function<RezultatImport(model::Document&)>& citeste,
                                  const std::function<void(const RezultatImport&)>& dupa);

    // ---- end of files, clipboard, import, layers, pictures ----

    // ---- fields, points, corners ----
    // A typed text whose value, or whose result on the shapes' boxes, goes
    // beyond LIMITA_MM is refused, with nothing changed.
    std::optional<QString> seteaza_camp(const QString& nume, const QString& camp,
                                        const QString& text);
    // Runs one typed edit that records its own undo step; when it leaves a
    // shape's box beyond LIMITA_MM that was not before, everything goes back
    // (histories included) and the refusal is the result.
    std::optional<QString> _in_limita(const QString& text,
                                      const std::function<std::optional<QString>()>& fa);
    // The shapes the calculation finds beyond LIMITA_MM.
    QSet<QString> _dincolo_de_limita() const;
    void colturi_diferite(const QString& nume, bool da);
    std::optional<QString> seteaza_punct(const QString& nume, qsizetype i, qsizetype k,
                                         const QString& text);
    std::optional<QString> seteaza_colt(const QString& nume, qsizetype i,
                                        const std::optional<QString>& fel = std::nullopt,
                                        const std::optional<QString>& raza = std::nullopt);
    // w and h follow the extent of the points while all are plain numbers.
    static void _marime_fireasca(model::Forma& f);
    void adauga_punct(const QString& nume);
    void sterge_punct(const QString& nume, qsizetype i);
    void seteaza_inchisa(const QString& nume, bool inchisa);

    // ---- text, layer, rename, delete ----
    void seteaza_text(const QString& nume, const QString& text);
    void seteaza_font(const QString& nume, const QString& font);
    void seteaza_orient(const QString& nume, const QString& orient);
    void seteaza_layer(const QStringList& nume, const QString& layer);
    std::optional<QString> redenumeste(const QString& vechi, const std::optional<QString>& nou);
    void sterge(const QStringList& nume);

    // ---- locks: writing the lock-driven fields back as numbers ----
    void _inainte_de_cote(model::Forma& f);
    void _scoate_cote(model::Forma& f, const QStringList& laturi);

    // ---- styles ----
    void seteaza_umplere(const std::optional<QString>& culoare);
    void seteaza_culoare_contur(const std::optional<QString>& culoare);
    void seteaza_stil(const QStringList& nume, std::optional<double> grosime = std::nullopt,
                      std::optional<double> opacitate = std::nullopt);

    // ---- groups ----
    QStringList grupul(const QString& nume) const;
    void grupeaza();
    void degrupeaza();

    // ---- computed points ----
    // The pass's vertices of a polyline as point texts, with active corner rules.
    PuncteText _puncte_calculate(const QString& nume) const;

    // ---- references, locking, parametric mode, adding shapes, moves, rotation ----

    // -- references between shapes --
    // Every name the shape's texts and locks refer to (locks' references included).
    QSet<QString> _referinte(const model::Forma& f) const;
    // The drawing's shapes that the fields and points of `f` name in formulas.
    QSet<QString> legaturi(const model::Forma& f) const;
    // Name -> the shapes referring to it directly, for the current pass.
    HartaInversa _inversa() const;
    // `nume` and every shape depending on it; `inv` null uses the per-pass cache.
    QSet<QString> depind_de(const QString& nume, const HartaInversa* inv = nullptr);
    // Formulas naming other shapes become their present numbers.
    void dezleaga(const QStringList& nume, bool memo = true);

    // -- free distances --
    struct CutiiVizibile {
        QStringList nume;
        std::vector<calcul::Cutie> cutii;
        QHash<QString, qsizetype> index;
    };
    struct CacheCutii {
        int64_t numar = 0;
        QSet<QString> vizibile;
        std::shared_ptr<const CutiiVizibile> tabel;
    };
    std::optional<CacheCutii> _cutii_v;
    std::optional<Libera> cota_libera(const QString& nume, const QString& latura);
    std::optional<Libera> _cota_libera(const QString& nume, const QString& latura);
    std::shared_ptr<const CutiiVizibile> _cutii_vizibile();

    // -- locking and unlocking sides --
    // The refusal text, or nothing when locked. `cu_pas` false: no undo step,
    // no recalculation (the batch caller does both).
    std::optional<QString> blocheaza(const QString& nume, const QString& latura,
                                     const std::optional<QString>& ref = std::nullopt,
                                     const std::optional<QString>& muchie = std::nullopt,
                                     bool cu_pas = true, const HartaInversa* inv = nullptr);
    // Empty `laturi`: every locked side.
    void deblocheaza(const QStringList& nume, const QStringList& laturi = {});
    std::optional<QString> seteaza_cota(const QString& nume, const QString& latura,
                                        const QString& text);
    void seteaza_fix(const QString& nume, const QString& axa, bool fix);

    // -- closed shapes and containers --
    struct Inchisa {
        double arie = 0;
        QString nume;
        calcul::Cutie cutie{};
    };
    // Every closed shape, by ascending box area, then name.
    std::vector<Inchisa> _inchise() const;
    std::optional<QString> container(const QString& nume, const HartaInversa* inv = nullptr,
                                     const std::vector<Inchisa>* inchise = nullptr);

    // -- automatic locking --
    int _blocheaza_auto(const QStringList& nume, bool noi = false);
    void blocheaza_auto(const QStringList& nume);

    // -- per-axis parametric modes --
    // Modes: "liber", a side, "intinde", "centru"; requests also "aproape"
    // and nothing (leave the axis).
    std::pair<QString, QString> mod_parametric(const QString& nume) const;
    QString seteaza_mod_parametric(const QStringList& nume, const std::optional<QString>& mod_x,
                                   const std::optional<QString>& mod_y);
    // The shapes that needed a reference and had none.
    QStringList _seteaza_mod(const QStringList& forme, const std::optional<QString>& mod_x,
                             const std::optional<QString>& mod_y);
    QString _latura_apropiata(const QString& nume, const QString& ref, const QString& axa) const;

    // -- moving shapes --
    // Name -> (fields, locks) as a move starts from them.
    using Originale = DictOrdonat<QString, std::pair<model::Campuri, model::Cote>>;
    Originale originale(const QStringList& nume) const;
    // The total move from the record; the result lists what stayed (formulas).
    QStringList muta(const Originale& rec, double dx, double dy, bool doar_ele = false);
    // The same without the recalculation, for callers that move several.
    QStringList _muta(const Originale& rec, double dx, double dy);
    void muta_cu(double dx, double dy);

    // -- resizing --
    struct OriginalRedim {
        model::Campuri campuri;
        QList<model::Variabila> variabile;
        calcul::Cutie cutie{};
    };
    // The record a resize gesture starts from.
    OriginalRedim original_redim(const QString& nume) const;
    QStringList redimensioneaza(const QString& nume, const OriginalRedim& orig,
                                const calcul::Cutie& cut_noua);
    // The same without the recalculation, for callers that recalculate less.
    QStringList _redimensioneaza(model::Forma& f, const OriginalRedim& orig,
                                 const calcul::Cutie& cut_noua);
    QStringList _redimensioneaza_cerc(model::Forma& f, const calcul::Cutie& cut_noua);

    // -- rotation and the remembered transform --
    struct Rotire {
        model::Json intrare;
        ValoriEvaluate val;
        geometrie::Varfuri varfuri;
        std::vector<geometrie::Varfuri> inele;
    };
    using PregatireRotire = DictOrdonat<QString, Rotire>;
    std::pair<double, double> centru_selectie() const;
    std::pair<double, double> _centru_selectie(const QList<model::FormaPtr>& forme) const;
    PregatireRotire pregateste_rotire(const QStringList& nume) const;
    void roteste_la(const PregatireRotire& prep, double unghi, double cx, double cy);
    // The same without the recalculation, for callers that turn several; the
    // names of the shapes it replaced.
    QSet<QString> _roteste_la(const PregatireRotire& prep, double unghi, double cx, double cy);
    void roteste(double unghi);
    void porneste_repetare(const QStringList& nume,
                           const std::optional<QStringList>& sursa = std::nullopt);
    void noteaza(const QStringList& nume, const transformari::Matrice& m);

    // -- parametric mode, adding shapes --
    void seteaza_parametric(bool da);
    QStringList _fa_parametric(QStringList noi, bool contur);
    model::FormaPtr adauga_forma(model::FormaPtr f, bool automat = true);
    model::FormaPtr adauga_generata(const QString& fel, double cx, double cy, double r,
                                    const DictOrdonat<QString, double>& extra = {});

    // ---- end of references, locking, parametric mode, adding shapes, moves, rotation ----

    // ---- restore on error ----

    // Runs one command so that an error leaves no trace: drawing, selection,
    // undo and redo history and the modified flag are put back as they were.
    // A refusal of the shape operations engine is then shown on `mesaj` and
    // the result is false; any other error goes on to the caller.
    bool _cu_restaurare(const std::function<void()>& comanda);

    // ---- node editing: handles, drags, glued nodes ----

    // Handle positions in the drawing: every stored point of a polyline (every
    // generated vertex of a generated one), a line's two ends, a circle's
    // right, top, left and bottom; none for other kinds.
    std::vector<Punct2> noduri(const QString& nume) const;
    // True for the handles that are Bezier control points.
    std::vector<bool> tipuri_noduri(const QString& nume) const;
    // What a node drag of the shape starts from. A polyline shown stretched
    // to its plain-number width or height starts from the points as shown,
    // at that size: a move then shifts only the dragged nodes, where the
    // points' own size would pull the others back.
    StartNod start_nod(const QString& nume) const;
    // One pointer move of a node drag: every shape starts again from `orig`
    // and takes the whole displacement. Records no undo step; recalculates once.
    // The messages of the shapes that did not move.
    QStringList muta_noduri(const NoduriAlese& alese, const StartNoduri& orig, double dx,
                            double dy);
    std::optional<QString> muta_nod(const QString& nume, int i, const StartNod& orig, double dx,
                                    double dy);
    std::optional<QString> _muta_varfuri(const QString& nume, const std::vector<int>& indici,
                                         const StartNod& orig, double dx, double dy);
    static std::optional<QString> _muta_raze(model::Forma& f, const model::Campuri& campuri_o,
                                             const std::vector<int>& indici, double dx, double dy);
    // The handle across the anchor of a smooth or symmetric node follows the
    // dragged control point k, now at (x, y) in the shape's point frame.
    static void _maner_legat(model::Forma& f, const PuncteText& puncte_o, int k, double x,
                             double y);
    // The nodes of other lines and polylines lying within `tol` of the given
    // nodes on both axes, in drawing order.
    NoduriAlese lipite_de(const QString& nume, const std::vector<int>& indici,
                          double tol = 0.01) const;

    // ---- node editing: vertex lists, node and segment kinds ----

    // The x, y and bulge of every point as numbers, or nothing after telling
    // the user that the points have formulas.
    std::optional<geometrie::Varfuri> _puncte_numere(const model::Forma& f);
    // The polyline (frozen first when generated) and its vertex records, or
    // nothing after a refusal.
    std::optional<std::pair<model::Forma*, noduri::Varfuri>> _varfuri_forma(const QString& nume);
    // Stores new points so that what did not move stays in place, and the size
    // follows them. Raises noduri::EroareConversie for points that are not numbers.
    void _puncte_noi(model::Forma& f, PuncteText puncte);
    // Changes the chosen vertices (positions, ascending); a zero count changed nothing.
    using SchimbareVarfuri =
        std::function<int(noduri::Varfuri&, const std::vector<int>&, bool inchisa)>;
    // `noduri::numerice` of a point list; a drag reads its start list and the
    // moved one on every pointer move, which mostly share their points.
    std::vector<Punct3> _numere_puncte(const PuncteText& puncte);
    std::array<PuncteCitite, 2> _puncte_citite;
    // `ingheata` without `schimbat`: the node command that froze the shape
    // announces its own pass (or the restored one) when it ends.
    bool _ingheata_tacut(const QString& nume);
    // A node command that stops after freezing `nume` puts back the drawing
    // of `s`, taken before the freeze, so that its step records nothing.
    void _dezgheata(const QString& nume, bool era_generata, const Stare& s);
    // The common step of the kind commands; the selection on the new points.
    std::vector<int> _schimba_varfuri(const QString& nume, const std::vector<int>& indici,
                                      const SchimbareVarfuri& fn);
    std::vector<int> seteaza_fel_nod(const QString& nume, const std::vector<int>& indici,
                                     const QString& fel);
    std::vector<int> seteaza_segment(const QString& nume, const std::vector<int>& indici,
                                     const QString& fel);
    // The node kind and the segment kind all chosen vertices share, each when there is one.
    std::pair<std::optional<QString>, std::optional<QString>>
    fel_noduri(const QString& nume, const std::vector<int>& indici) const;

    // ---- node editing: arcs ----

    std::vector<ManerArc> arce_noduri(const QString& nume) const;
    // One pointer move of an arc drag: the arc starting at point i passes at
    // the pointer's distance from its chord. Records no undo step.
    std::optional<QString> indoaie_arc(const QString& nume, int i, double x, double y,
                                       const PuncteText& orig);

    // ---- node editing: curve fitting ----

    Potrivire potriveste_curbe(const QString& mod, double tol,
                               std::optional<double> unghi = std::nullopt, bool inlocuieste = true,
                               const std::optional<std::vector<int>>& noduri_alese = std::nullopt,
                               bool previz = false);
    Potrivire _potriveste_bucata(model::Forma& f, const QString& mod, double tol,
                                 std::optional<double> unghi, const std::vector<int>& noduri_alese,
                                 bool previz);

    // ---- node editing: nodes and segments ----

    // The segment of a polyline nearest a drawing point, however far.
    std::optional<SegmentAproape> _segment_aproape(const QString& nume, double x, double y) const;
    // The control points next to point i: those after it, then those before it.
    static std::vector<int> _controale_langa(const model::Forma& f, int i);
    // One node command on the polyline `nume`, as one step: a generated shape
    // is frozen first; `fn` changes the shape (recording the step with the
    // snapshot from before the freeze) and returns false when it stopped,
    // which takes the freeze back. True when `fn` went through.
    bool _comanda_noduri(const QString& nume,
                         const std::function<bool(model::Forma&, const Stare&)>& fn);
    void sterge_nod(const QString& nume, int i);
    void adauga_nod(const QString& nume, double x, double y);
    void fa_curba(const QString& nume, double x, double y);
    void fa_dreapta(const QString& nume, double x, double y);
    void _fa_dreapta(model::Forma& f, const geometrie::Segment& seg);

    // ---- end of node editing ----

    // ---- copy rules, duplicates, mirroring and quarter turns ----

    // Everything recalculated while it lives ends with one `schimbat`, sent
    // when the outermost one is left (also by an error).
    class [[nodiscard]] UnSchimbat {
    public:
        explicit UnSchimbat(Editor& ed);
        ~UnSchimbat() noexcept(false);
        UnSchimbat(const UnSchimbat&) = delete;
        UnSchimbat& operator=(const UnSchimbat&) = delete;

    private:
        Editor& ed_;
        int erori_;
    };
    UnSchimbat un_schimbat() { return UnSchimbat(*this); }
    int _schimbat_amanat = 0;
    bool _schimbat_cerut = false;

    // -- duplicates and linked duplicates --
    void duplica();
    void duplica_legat();
    // Mirror (of the selection), turn and move of the named shapes so that
    // their centre goes where `m` takes it. Records no undo step.
    void aplica_transformare(const QStringList& nume, const transformari::Matrice& m);
    // A repeat rule on `forme` whose step is `m`, `n` copies. Records no undo step.
    void _pune_regula(const QList<model::FormaPtr>& forme, const transformari::Matrice& m, int n);

    // -- copy-rule commands --
    void pune_pe_cale();
    // The formula's error text, or nothing. A text of any key but "ref" is
    // checked and normalised; a flag is written as it is.
    std::optional<QString> seteaza_regula(const QString& nume, const QString& cheie,
                                          const QString& valoare);
    template <std::same_as<bool> B>
    std::optional<QString> seteaza_regula(const QString& nume, const QString& cheie, B valoare) {
        return _seteaza_regula(nume, cheie, model::Json(valoare));
    }
    std::optional<QString> _seteaza_regula(const QString& nume, const QString& cheie,
                                           model::Json valoare);
    void separa_copii(const QString& nume);
    void scoate_regula(const QString& nume);
    // The guard of commands that must not touch a copy: true, and says so
    // in the status line, when `nume` is a rule copy.
    bool e_copie(const QString& nume);
    // Whether the shape is a copy made by a rule (says nothing).
    static bool e_copie(const model::Forma& f);

    // -- general transform, mirroring and quarter turns --
    // Side -> the side it becomes; covers all four.
    using HartaLaturi = DictOrdonat<QString, QString>;
    // Rewrites one frozen, unlocked shape in place, given the centre.
    using TransformaForma = std::function<void(model::Forma&, double, double)>;
    // The image of a box, given the centre.
    using CutieNoua = std::function<calcul::Cutie(const calcul::Cutie&, double, double)>;
    void _transforma(const HartaLaturi& harta_laturi, const TransformaForma& transforma,
                     const CutieNoua& cutie_noua, bool memoreaza_pas = true);
    void _transforma_forme(const QList<model::FormaPtr>& forme, const HartaLaturi& harta_laturi,
                           const TransformaForma& transforma, const CutieNoua& cutie_noua);
    // A pass after changes to `schimbate` alone.
    void _recalculeaza_doar(const QSet<QString>& schimbate);
    // The shape's geometry as plain numbers of the current pass; removes and
    // returns its locks.
    model::Cote _fixeaza_geometria(model::Forma& f);
    void oglindeste(bool orizontal = true);
    void _oglindeste(bool orizontal = true, bool memoreaza_pas = true);
    void roteste90();
    void _roteste90();

    // ---- end of copy rules, duplicates, mirroring and quarter turns ----

    // ---- shape operations: replacement, shaping, curves, combining, repeat,
    //      stacking order, corners, contours, fill, segment deletion ----

    // Names `noi` afresh and inserts them after `langa` (at the end without
    // it), releases the locks other shapes hold on `sterse`, removes those,
    // recalculates and selects the new shapes. Records no undo step.
    void _inlocuieste(const QSet<QString>& sterse, const QList<model::FormaPtr>& noi,
                      const std::optional<QString>& langa = std::nullopt);
    // "G" and the first number from 1 that no shape has as its group.
    QString _grup_nou() const;

    // `op`: "weld", "trim", "intersect", "simplify", "fata", "spate", "margine".
    void operatie(const QString& op, bool pastreaza_sursa = false, bool pastreaza_tinta = false);

    // Shapes and texts become polylines under their own names and places.
    void in_curbe();
    void combina();
    // Splits combined shapes and unlinks shapes tied by formulas to others.
    void separa();

    // The copies made, repetition by repetition.
    QStringList repeta(int copii, double dx, double dy);
    // `mod`: "fata", "spate", "inainte", "inapoi".
    void ordine(const QString& mod);

    // `fel`: "rotunjire", "tesitura", "scobitura" or empty (sharp). The
    // flags choose rectangle corners (bottom-left, bottom-right, top-right,
    // top-left); `noduri` the point indices of polylines (none or empty: all).
    // The number of corners made.
    int colturi(const QString& fel, const QString& raza,
                const std::array<bool, 4>& colturi_drept = {true, true, true, true},
                const std::optional<QSet<int>>& noduri = std::nullopt);
    int colturi(const QString& fel, double raza,
                const std::array<bool, 4>& colturi_drept = {true, true, true, true},
                const std::optional<QSet<int>>& noduri = std::nullopt);

    void contur(double distanta, int pasi = 1, bool exterior = true, bool rotund = true,
                const std::optional<QString>& layer = std::nullopt);
    // Fills the smallest closed area around the point.
    void umple(double x, double y);
    // The stretch of outline that `sterge_segment` would remove. Changes nothing.
    std::optional<geometrie::Puncte> segment_de_sters(const QString& nume, double x,
                                                      double y) const;
    void sterge_segment(const QString& nume, double x, double y);

    // ---- end of shape operations ----

    // ---- shape operations II: free scaling, envelope, align and distribute,
    //      joining curves ----

    // Scales the selection by sx and sy (both above 0) about `centru`, the
    // middle of the selection's box without it; every shape keeps its kind.
    // `memo` false records no undo step (the canvas replays a drag from its
    // own snapshot). The names of the shapes left as they were.
    QStringList scaleaza(double sx, double sy, const std::optional<Punct2>& centru = std::nullopt,
                         bool memo = true);
    // Makes `pas` the current pass again, without a recalculation, for a
    // caller that has put the drawing back as that pass describes it (a
    // handle drag, at each step): the next pass then starts from there.
    void _de_la_pasul(std::shared_ptr<calcul::Calcul> pas);
    // A free curve rewritten point by point (arcs flattened first when the
    // factors differ).
    void _scaleaza_puncte(model::Forma& f, double sx, double sy, double cx, double cy);
    // A text's height and width factor follow the two factors; it grows from
    // the edge of its box that faces the centre.
    void _intinde_text(model::Forma& f, const ValoriEvaluate& v, double sx, double sy,
                       Punct2 centru);
    // A polyline of plain numbers with a curved segment, no generator, no locks.
    bool curba_libera(const model::Forma& f) const;
    // The arcs of outline and holes replaced by chords; records no step.
    void _arce_in_segmente(model::Forma& f);
    // The texts and the circles and arcs lying as holes in the box of another
    // shape: they only move under unequal factors.
    QSet<QString> _rigide(const QList<model::FormaPtr>& forme) const;

    // Replaces the named shapes (texts converted first, dimensions left) by
    // their outlines deformed into the envelope, as one step.
    void aplica_anvelopa(const QStringList& nume, const QString& mod,
                         const std::vector<Punct2>& noduri, const calcul::Cutie& cutie);

    // The selected shapes of one group, or one shape, with their common box
    // (none when no member has a box).
    struct Bloc {
        QStringList nume;
        std::optional<calcul::Cutie> cutie;
    };
    std::optional<calcul::Cutie> _cutie_forme(const QList<model::FormaPtr>& forme) const;
    // Ordered by the place of each block's last member in `forme`.
    std::vector<Bloc> _blocuri(const QList<model::FormaPtr>& forme) const;
    // `mod`: "st", "cx", "dr", "jos", "cy", "sus"; `fata`: "ultima", "prima",
    // "selectie", "origine".
    void aliniaza(const QString& mod, const QString& fata = QStringLiteral("ultima"));
    // `mod`: an edge or centre ("st", "cx", "dr", "jos", "cy", "sus") or equal
    // gaps ("sh", "sv"), with the given gap when `spatiu` is set.
    void distribuie(const QString& mod, std::optional<double> spatiu = std::nullopt);

    // Joins the open curves of the selection whose ends lie within
    // `toleranta`; the number of new shapes.
    int uneste_curbe(double toleranta = 0.1);

    // ---- end of shape operations II ----

Q_SIGNALS:
    void schimbat();
    void selectie_schimbata();
    void mesaj(const QString& text);
    // `modificat` changed.
    void modificat_schimbat();

private:
    bool _cache_valid() const;
    // `complet` visits every shape instead of trusting the cache.
    Stare _stare(bool complet);
    void _schimba_starea(QList<Stare>& din, QList<Stare>& in, int pasi);
    void _restaureaza(const Stare& d, bool improspateaza);
    // One colour member of every selected shape, as one step.
    void _coloreaza_selectia(TextOptional model::DateForma::*camp,
                             const std::optional<QString>& culoare);
    // One text member of one shape, stored as given; nothing when equal.
    void _seteaza_text_forma(const QString& nume, QString model::DateForma::*camp,
                             const QString& valoare);
    void _seteaza_calc(std::unique_ptr<calcul::Calcul> c);
    // A drawing file's document, or what a reader of DXF, PDF, SVG or EPS
    // brought; nothing when `progres` said stop.
    static std::optional<std::shared_ptr<model::Document>>
    _citeste_desen(const QString& cale_fisier, const std::function<bool(double)>& progres);
    static Deschis _citeste_vector(const QString& cale_fisier, const QString& unitati);
    // The copy rules, the first pass and the entries of a drawing no one
    // else holds yet; false when `continua` said stop on the way.
    static bool _pregateste(Deschis& d, const std::function<bool()>& continua);
    void _ia_citit(const QString& cale_fisier, Deschis d);
    // The pass `_pregateste` made, taken as a recalculation's.
    void _ia_pasul(Deschis& d);
    // What every recalculation does once its pass stands.
    void _dupa_pas(const DictOrdonat<QString, QString>& erori_reguli);
    // Names of the shapes in error whose error text contains any of `nume`.
    QStringList _in_eroare(const QStringList& nume) const;
};

// ---------------------------------------------------------------------------
// Linear rewriting of fields for the mirror and the quarter turn

// A term of `lin`: factor and field text.
using Termen = std::pair<double, QString>;
// The field text of c + sum of k * e: a number when every text is one, else
// the plainest formula over the texts.
QString lin(double c, const std::vector<Termen>& termeni);
// Gives corner unde[i] the radius text of corner i (order of RAZE_COLTURI);
// a table holding only some radii first gets the others as its "r".
void _muta_razele(model::Campuri& k, const std::array<int, 4>& unde);

} // namespace editor
