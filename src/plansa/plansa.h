#pragma once

// The drawing canvas: the widget that shows the open drawing and through
// which it is edited. It holds the view, the tool and snap settings and the
// per-shape caches that painting and snapping reuse between recalculations;
// the drawing itself it reaches only through the editor, and it changes it
// only by editor commands.
//
// One class spread over one source file per concern: construction and view
// (plansa.cpp), the refresh after a recalculation (plansa_recalcul.cpp), the
// shape index (plansa_index.cpp), snap data and object snapping
// (plansa_prindere.cpp), ghosts (plansa_fantome.cpp), the snap marker
// (plansa_semn.cpp), visible shapes and zoom to fit (plansa_incadrare.cpp),
// and the first pieces of interaction, drawing tools and node editing
// (plansa_interactiune.cpp, plansa_unelte.cpp, plansa_noduri.cpp).

#include "anvelopa/anvelopa.h"
#include "baza/dict.h"
#include "baza/tipuri.h"
#include "calcul/calcul.h"
#include "cam/trasee.h"
#include "editor/editor.h"
#include "geometrie/geometrie.h"
#include "model/model.h"
#include "plansa/index_spatial.h"
#include "plansa/plansa_dale.h"
#include "plansa/plansa_gl.h"

#include <Eigen/Core>
#include <QColor>
#include <QCursor>
#include <QHash>
#include <QImage>
#include <QLineEdit>
#include <QList>
#include <QPainterPath>
#include <QPixmap>
#include <QPointF>
#include <QPointer>
#include <QPolygonF>
#include <QRectF>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTransform>
#include <QWidget>
#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <tuple>
#include <utility>
#include <variant>
#include <vector>

class QAction;
class QDragEnterEvent;
class QDragMoveEvent;
class QDropEvent;
class QKeyEvent;
class QMenu;
class QMimeData;
class QMouseEvent;
class QPainter;
class QPaintEvent;
class QTimer;
class QWheelEvent;

namespace plansa {

// ---------------------------------------------------------------------------
// Vocabulary shared by the canvas and the main window. The translated tables
// are built on first use, after the language is settled, and never change.

struct Unealta {
    QString eticheta;
    QString scurtatura; // Qt key-sequence text
};
// Tool key -> label and shortcut, in the order the tools are offered.
const DictOrdonat<QString, Unealta>& UNELTE();
// Tool key -> the help text shown when the tool is chosen.
const DictOrdonat<QString, QString>& AJUTOR_UNELTE();
// Tool key -> the short hint beside the cursor; none for selection and nodes.
const DictOrdonat<QString, QString>& INDICII_START();
// Snap kind -> label, in menu order; `grila` is the grid.
const DictOrdonat<QString, QString>& PRINDERI();
// Snap kind -> priority class, lower wins; the grid has none.
const DictOrdonat<QString, int>& PRIORITATE();

inline const QString SELECTIE = QStringLiteral("selectie");
inline const QString NODURI = QStringLiteral("noduri");

// Widget pixels; a tolerance in millimetres is the value divided by the zoom.
inline constexpr int PRINDERE_PX = 10;
inline constexpr int SELECTIE_PX = 6;
inline constexpr int MANER_PX = 5;
inline constexpr int MANER_DEPARTE = 9;
inline constexpr int ROTIRE_PX = 12;
inline constexpr double PAS_ROTIRE = 15.0;   // degrees
inline constexpr double MUTARE_LENTA = 0.05; // seconds

inline const QColor CULOARE_SELECTIE{0xff, 0x7a, 0x00};
inline const QColor CULOARE_EROARE{0xd0, 0x02, 0x1b};
inline const QColor CULOARE_COTA{0x15, 0x65, 0xc0};
inline const QColor CULOARE_COTA_LIBERA{0x9a, 0x9a, 0x9a};
inline const QColor CULOARE_PRINDERE{0x00, 0xa0, 0xa0};

// Suffixes, lower case with the point: drawings to import, pictures.
const QStringList& FISIERE_IMPORT();
const QStringList& IMAGINI();

// A number with at most one decimal, ties to even, minus kept ("-0").
QString _z(double v);

// The in-place line edit for a text or a distance value. Completion goes
// only through `terminat`: true accepts, false cancels.
class _CampText : public QLineEdit {
    Q_OBJECT

public:
    explicit _CampText(QWidget* parent = nullptr);
    std::function<void(bool)> terminat;
    void gata(bool ok = true);

protected:
    void keyPressEvent(QKeyEvent* ev) override;
    void focusOutEvent(QFocusEvent* ev) override;
};

// ---------------------------------------------------------------------------
// Per-shape cache records

// The geometry a pass computed for a shape. The pass shares unchanged value,
// point and ring entries with its predecessor, so equality looks at the
// pointers first and compares contents only when they differ; the field map
// compares as a map.
struct Semnatura {
    QString tip;
    bool inchisa = false;
    QString text;
    calcul::ValoriPtr val;
    calcul::VarfuriPtr puncte;
    calcul::InelePtr inele;
};
bool operator==(const Semnatura& a, const Semnatura& b);

// What decides how a visible shape is painted.
struct StilForma {
    Semnatura sig;
    TextOptional culoare;
    TextOptional umplere;
    double opacitate = 1.0;
    std::optional<double> grosime;
    QString layer;
    TextOptional copie_de;
    QString font;
    QString orient;
    TextOptional gen;
    TextOptional eroare;
    TextOptional text;
    // The picture's key (a shared text, so kept by reference) and its orientation.
    TextOptional imagine;
    int img_rot = 0;
    bool img_ogl = false;
    bool operator==(const StilForma&) const = default;
};
// One a visible shape, for every shape of a large drawing: its optional
// texts are a handle each, where a whole optional text took four words.
static_assert(sizeof(StilForma) <= 272);

// Shape name -> its selected point indices, in the order the names came
// in; two selections are equal as maps of sets, whatever their order.
class NoduriSelectate : public DictOrdonat<QString, QSet<int>> {
public:
    using DictOrdonat::DictOrdonat;
    bool isEmpty() const { return empty(); }
    QSet<int> value(const QString& nume) const { return valoare(nume); }
    bool operator==(const NoduriSelectate& o) const;
    bool operator==(const QHash<QString, QSet<int>>& o) const;
};

// The formula pair (x, y) that ties a new point to a snapped one.
using Legatura = std::pair<QString, QString>;

struct PunctPrindere {
    QString fel; // nod, mijloc, centru, quadrant
    double x = 0;
    double y = 0;
    QString nume; // the owning entry's key
    std::optional<Legatura> legatura;
    bool operator==(const PunctPrindere&) const = default;
};

struct CercPrindere {
    double cx = 0;
    double cy = 0;
    double r = 0;
    QString nume;
    bool operator==(const CercPrindere&) const = default;
};

// A straight piece of an outline. Its ends are the outline's points as the
// pass gave them: neighbouring pieces are recognised by exact equality. Its
// box follows from them (a large drawing holds millions of pieces).
struct SegmentPrindere {
    Punct2 a;
    Punct2 b;
    QString nume;
    double xmin() const { return std::min(a.x, b.x); }
    double ymin() const { return std::min(a.y, b.y); }
    double xmax() const { return std::max(a.x, b.x); }
    double ymax() const { return std::max(a.y, b.y); }
    bool operator==(const SegmentPrindere&) const = default;
};

// The snap data of one shape in one pass, every array copy included.
struct DatePrindere {
    std::vector<PunctPrindere> pts;
    std::vector<CercPrindere> cercuri;
    std::vector<SegmentPrindere> seg;
    std::optional<calcul::Cutie> cutie;
};

// One entry of the snap table. A deferred entry knows only its signature
// and box; its data is computed when a query first reaches it.
struct IntrarePrindere {
    std::optional<Semnatura> sig; // none for a ghost
    bool complet = false;
    std::vector<PunctPrindere> pts;
    std::vector<CercPrindere> cercuri;
    std::vector<SegmentPrindere> seg;
    std::optional<calcul::Cutie> cutie;
    // Identity of the entry for the caches built on it: a raw address may be
    // reused once the entry is gone, a serial number is not.
    uint64_t serie = 0;
};
// Equal content; the serial number is not compared.
bool operator==(const IntrarePrindere& a, const IntrarePrindere& b);
using IntrarePtr = std::shared_ptr<const IntrarePrindere>;

// The last object snap: the point, its kind and its link.
struct Prins {
    double x = 0;
    double y = 0;
    QString fel;
    std::optional<Legatura> legatura;
    bool operator==(const Prins&) const = default;
};

// A picked dimension point: snapped, with the snap's link when it had one.
struct PunctCota : Punct2 {
    std::optional<Legatura> legatura;
    PunctCota() = default;
    PunctCota(double x_, double y_, std::optional<Legatura> l = std::nullopt)
        : Punct2{x_, y_}, legatura(std::move(l)) {}
    PunctCota(Punct2 p, std::optional<Legatura> l = std::nullopt)
        : Punct2(p), legatura(std::move(l)) {}
};

// A shape being edited, as it was when the edit began: its outlines for the
// dashed preview and its snap data, offered under "~" + name.
struct Fantoma {
    std::vector<geometrie::Contur> contururi;
    IntrarePtr intrare;
};

// The box index over the snap table, with every key's table position.
struct IndexForme {
    index_spatial::IndexCutii idx;
    // The table position of each key of `idx`, by its position there.
    std::vector<qsizetype> loc;
    // Key -> table position, every key; made on first use, which the
    // queries never need: they read positions from `loc`.
    const QHash<QString, qsizetype>& ordine() const;

    const DictOrdonat<QString, IntrarePtr>* tabel = nullptr;
    mutable std::optional<QHash<QString, qsizetype>> ordine_;
};

// Module functions of the canvas.
// The modifiers the application holds now. The circle tool and the paint-time
// previews read the keyboard through this, not through an event.
Qt::KeyboardModifiers _taste_tinute();
// Shift held: the circle grows from its centre.
bool _din_centru();
// The ellipse of a drag from (x1, y1) to (x2, y2); with Ctrl held the circle
// in the square on the press corner, towards the pointer.
struct Elipsa {
    double cx = 0;
    double cy = 0;
    double rx = 0;
    double ry = 0;
};
Elipsa _elipsa_trasa(double x1, double y1, double x2, double y2);
// `p` moved onto the nearest ray from `ref` at a multiple of 45 degrees.
Punct2 _pe_unghi(Punct2 ref, Punct2 p);
// A turn in degrees brought within [-180, 180) and, with `pas`, to the
// nearest multiple of PAS_ROTIRE, ties to even.
double _unghi_rotire(double a, bool pas);
// The angle label of a rotation: two decimals at most, then the degree sign.
QString _text_unghi(double a);
Semnatura _semnatura(const model::Forma& f, const calcul::Calcul& calc);
// The common step (dx, dy) when `nou` differs from `vechi` only by a move of
// the kind's position fields.
std::optional<Eigen::Array2d> _translatie_sig(const Semnatura& vechi, const Semnatura& nou);
// The link of a snap point of copy `i` of shape `nume`; none without anchor.
std::optional<Legatura> _leaga(const std::optional<geometrie::Ancora>& sablon, const QString& nume,
                               int i, const ValoriEvaluate& v);

// ---------------------------------------------------------------------------
// Painting records

// A layer as the pictures show it.
struct StareLayer {
    QString nume;
    QString culoare;
    bool vizibil = true;
    bool operator==(const StareLayer&) const = default;
};

// Everything the cached background picture shows apart from the view. The
// background images enter as their written records without the picture
// data, so comparing them costs the same whatever the pictures' size.
struct CheieFundal {
    QSet<QString> fata;
    int64_t versiune = 0;
    int w = 0;
    int h = 0;
    double dpr = 1.0;
    QStringList selectie;
    bool grila = true;
    std::vector<StareLayer> layere;
    std::vector<std::string> imagini;
    std::optional<std::vector<Punct2>> calibrare;
    std::optional<Punct2> curent; // only while a calibration runs
    bool operator==(const CheieFundal&) const = default;
};

// The last full render of the background: its picture shows at logical
// point (u, v) what the widget point (u - mx, v - my) showed in view (z, tx, ty).
// The shapes a picture is painted with by the painter, in drawing order, as
// the first slice found them, and the next one to paint.
struct FelieDesen {
    QList<model::FormaPtr> forme;
    qsizetype urm = 0;
    // The selection the picture shows, made once for all its slices.
    std::optional<QSet<QString>> alese;
    QSet<QString> sari;
    std::optional<QSet<QString>> doar;
};

struct Fundal {
    CheieFundal cheie;
    QPixmap imagine;
    double z = 0;
    double tx = 0;
    double ty = 0;
    int mx = 0;
    int my = 0;
    // What is still to paint into it: a picture of very many shapes is
    // painted a slice at a time, the window answering between slices.
    std::optional<FelieDesen> rest = {};
};

// What the front picture of a deferred move shows.
struct CheieFata {
    QSet<QString> fata;
    int64_t numar = 0;
    double z = 0;
    double tx = 0;
    double ty = 0;
    int w = 0;
    int h = 0;
    double dpr = 1.0;
    bool operator==(const CheieFata&) const = default;
};

struct ImagineFata {
    CheieFata cheie;
    QPixmap imagine;
    int x0 = 0; // widget position of the picture's top-left corner
    int y0 = 0;
};

// A shape's outlines as the painter draws them (`Poligoane`), with the
// geometry they show.
struct PoligoaneForma {
    Semnatura sig;
    std::shared_ptr<const Poligoane> poligoane;
    // Whether its contours, wherever they lie, cross each other more often
    // than the count given first: when not, no view of them does.
    std::optional<std::pair<size_t, bool>> incrucisata = {};
    // The same at every zoom, so made once: its contours' whole length.
    std::optional<double> lungime = {};
};

// A shape's geometry in the renderer's last upload; no triangles until a
// fill needed them.
struct GeomGL {
    Semnatura sig;
    plansa_gl::TablouPtr seg;
    plansa_gl::TablouPtr tri;
};

// The geometry of the last upload, in upload order. The next upload walks
// it in step with the drawing; the name index is made only when that walk
// misses.
class CacheGL {
public:
    std::vector<std::pair<QString, GeomGL>> intrari;
    double pas = 0; // the point spacing its outlines were thinned to
    const GeomGL* gaseste(const QString& nume) const;
    bool empty() const { return intrari.empty(); }
    void clear() {
        intrari.clear();
        pas = 0;
        index_.reset();
    }

private:
    mutable std::optional<QHash<QString, qsizetype>> index_;
};

// An arrow along a cut: its point and the unit direction of travel there.
struct Sageata {
    double x = 0;
    double y = 0;
    double ux = 0;
    double uy = 0;
    bool operator==(const Sageata&) const = default;
};

// The Qt geometry of one toolpath preview, made on its first paint and kept
// while the canvas shows that very preview.
struct TraseeQt {
    std::weak_ptr<const trasee::Previzualizare> pentru;
    std::vector<std::vector<QPainterPath>> benzi; // per band, its passes' outlines
    std::vector<QPolygonF> rapide;
    std::vector<QPolygonF> taieri;
    std::vector<QPolygonF> intrari;
    std::optional<double> pas; // the spacing the arrows were placed for
    std::vector<Sageata> sageti;
};

// The number dialog of the calibration: (parent, title, label, value,
// minimum, maximum, decimals) -> the typed value, none when cancelled.
using CereNumar = std::function<std::optional<double>(QWidget*, const QString&, const QString&,
                                                      double, double, double, int)>;

// The colour quadruple of a colour text as Qt parses it ("#AARRGGBB"
// included); the last 1024 texts keep their result.
plansa_gl::Culoare _rgba(const QString& culoare);
// The band one operation's tool cuts along its passes, `d` wide, in
// millimetres: one outline per pass, each filled by winding; together they
// cover the band.
std::vector<QPainterPath> _banda_cale(double d, const std::vector<trasee::Linie>& linii);
// Arrows every `pas` millimetres along each cut, the first half a spacing in.
std::vector<Sageata> _sageti(const std::vector<trasee::Linie>& taieri, double pas);
// A dimension's number: `zec` decimals, or the automatic form.
QString _cota_text(double val, const QString& zec);
// `nume` without the shapes whose values lie beyond the size limit: those
// stay listed and marked, but the canvas has nothing of them to draw, frame
// or take hold of.
QStringList apucabile(const calcul::Calcul& calc, const QStringList& nume);
// The box around the shapes `nume` that have one, as the canvas frames them
// and the bar shows them; none when one of them lies beyond the limit.
std::optional<calcul::Cutie> cutie_apucabila(const calcul::Calcul& calc, const QStringList& nume);

// ---------------------------------------------------------------------------
// The canvas

namespace intern {
struct TabeleGata;
}

class Plansa : public QWidget {
    Q_OBJECT

public:
    // The largest selection drawn live in front and moved live.
    static constexpr int LIMITA_FATA = 300;

    explicit Plansa(editor::Editor& editor, QWidget* parent = nullptr);
    ~Plansa() override;

    // ---- view and editor ----
    editor::Editor* ed;
    double z = 0.5; // screen pixels per millimetre
    double tx = 60.0;
    double ty = 500.0;

    QTransform transformare() const;
    Punct2 la_lume(const QPointF& p) const;
    QPointF la_ecran(double x, double y) const;

    // The main window's action registry itself (not a copy), so that later
    // entries reach the context menu; none without a window.
    const DictOrdonat<QString, QAction*>* actiuni = nullptr;

    // ---- tool and snapping settings ----
    QString unealta = SELECTIE;
    bool prindere = true;
    QSet<QString> prinderi;
    bool leaga = false;
    std::optional<Legatura> _leg_start;
    double grila = 10.0; // grid step of grid snapping
    bool arata_grila = true;
    // Shift adds to the selection without dropping the selected shapes the
    // added one encloses (the nesting page: pieces, then the sheet under them).
    bool adauga_fara_inlocuire = false;
    bool arata_indicii = true;

    // ---- tool parameters ----
    double contur_distanta = 5.0;
    int contur_pasi = 1;
    bool contur_exterior = true;
    bool contur_rotund = false;
    QString contur_layer;
    QString cota_mod = QStringLiteral("auto");
    double cota_ht = 10.0;
    QString cota_zec;
    QString forma_fel = QStringLiteral("poligon");
    QHash<QString, int> forma_numar;

    // ---- pointer and gesture state ----
    std::optional<QPointF> _mouse_ecran;
    struct Rotita {
        double timp = 0.0;
        int sens = 0;
        int pasi = 0;
    } _rotita;
    std::optional<Prins> _prins;
    std::optional<QPointF> _pan;
    std::optional<std::pair<Punct2, QPointF>> _apasat;
    // A move's press: from the pointer to the point of the selection it holds.
    Punct2 _apucat{0.0, 0.0};
    std::optional<QString> _trage;
    std::optional<editor::Editor::Originale> _originale;
    std::pair<double, double> _deplasare{0.0, 0.0};
    std::optional<std::pair<double, double>> _amanat;
    bool _copiat = false;
    bool _mutat = false;
    std::optional<editor::Stare> _stare;
    std::optional<Punct2> _curent;
    std::vector<Punct2> _poli;
    std::vector<PunctCota> _cota_puncte;
    // The widget position (x, y) of the press that picked the last point.
    std::optional<Punct2> _cota_apasat;
    // The open in-place fields; a field already gone reads as none.
    QPointer<QLineEdit> _edit_cota;
    QPointer<_CampText> _edit_text;
    NoduriSelectate _noduri_alese;
    std::optional<std::vector<Punct2>> _de_sters;
    bool mod_rotire = false;
    QSet<QString> _sel_mod;
    bool _era_ales = false;
    double _rot_unghi = 0.0;
    std::optional<QCursor> _cursor_rotire;
    std::optional<Punct2> _centru_rot;
    std::optional<std::vector<Punct2>> _calibrare;
    // What a left press found, for Esc to put back while the button is held.
    struct InainteDeApasare {
        QStringList selectie;
        bool mod_rotire = false;
        std::optional<Punct2> centru_rot;
        NoduriSelectate noduri;
    } _inainte_apasare;
    bool _renunta_gestul();

    // ---- painting caches ----
    int64_t _versiune_fundal = 0;
    DictOrdonat<QString, StilForma> _stil_forme;
    QStringList _ordine_forme;
    std::optional<int64_t> _calc_vazut;
    // The pass that the last pass seen was told it differs from only in
    // `_refacute_vazute`: a later pass from that same one differs from the
    // pass seen only in both lists (the steps of a handle drag).
    std::optional<int64_t> _baza_vazuta;
    QStringList _refacute_vazute;
    double _cost_fundal = 0.0;
    QTimer* _vedere_exacta = nullptr;
    QTimer* _felie_urmatoare = nullptr;
    bool _felii_in_asteptare = false;
    bool _exact_acum = false;
    // Widget-pixel rectangle (x0, y0, x1, y1) of a cached picture being painted.
    std::optional<std::array<double, 4>> _zona;

    // ---- snapping and spatial caches ----
    DictOrdonat<QString, IntrarePtr> _prindere_forme;
    std::optional<IndexForme> _idx;
    // Gives the index's keys their new boxes in place; false when only a
    // rebuild will do (the index is then dropped by the caller).
    bool _muta_in_index(const std::vector<std::pair<QString, calcul::Cutie>>& cutii);
    QHash<QString, std::pair<uint64_t, std::shared_ptr<const index_spatial::Segmente>>> _seg_np;
    struct ToatePunctele {
        std::vector<IntrarePtr> intrari; // keep the points below alive
        std::vector<const PunctPrindere*> puncte;
    };
    std::optional<ToatePunctele> _puncte_prindere;
    std::optional<Eigen::Array<double, Eigen::Dynamic, 2>> _puncte_np;
    // Rows of `_puncte_np` ordered by x and by y; dropped with it.
    std::optional<std::array<std::vector<int32_t>, 2>> _puncte_sortate;

    // ---- GL renderer bookkeeping ----
    QSet<QString> _gl_nume;
    QHash<QString, int> _gl_index;
    QSet<QString> _gl_murdare;
    int64_t _gl_versiune = 0;
    DictOrdonat<QString, Fantoma> _fantome;

    // ---- refresh after a recalculation (plansa_recalcul.cpp) ----
    void _dupa_recalcul();
    // The tables of a drawing and its pass, made on a worker (plansa_tabele_gata.cpp).
    static std::shared_ptr<editor::VederePregatita>
    _fa_tabele(const model::Document& doc, const std::shared_ptr<const calcul::Calcul>& pas);
    // Takes them in as the refresh's own; false when the drawing, its layers
    // or its pass are no longer those they were made from.
    bool _ia_tabelele(intern::TabeleGata& g);
    // The pass the tables now follow, and what it was made from.
    void _pas_vazut(const calcul::Calcul& calc);
    // How many refreshes took the worker's tables in.
    int64_t _tabele_luate = 0;
    // The editor's drawing these tables were made for.
    std::optional<int64_t> _document_vazut;
    // Forgets every table of shapes by name, every picture and upload: a
    // drawing that replaced the last one may reuse its names.
    void _uita_desenul();
    static std::optional<calcul::Cutie> _cutie_lenesa(const model::Forma& f,
                                                      const calcul::Calcul& calc);
    IntrarePtr _date(const QString& n);
    const std::vector<const PunctPrindere*>& _toate_punctele();
    QSet<QString> _fata() const;

    // ---- shape index (plansa_index.cpp) ----
    const IndexForme& _index();
    std::vector<std::pair<QString, IntrarePtr>> _forme_langa(double x, double y, double tol);
    std::shared_ptr<const index_spatial::Segmente> _segmente_np(const QString& n,
                                                                const IntrarePtr& d);
    // `_date` of the entry at a position of the table.
    const IntrarePtr& _date_la(qsizetype poz);

    // ---- snap data and snapping (plansa_prindere.cpp) ----
    static DatePrindere _prindere_forma(const model::Forma& f, const calcul::Calcul& calc);
    std::optional<geometrie::Cerc> _cerc_sub(const SegmentPrindere& seg, Punct2 p);
    Punct2 prinde(const QPointF& pos, const QSet<QString>& exclude = {},
                  const std::optional<Punct2>& ref = std::nullopt);
    std::pair<double, std::optional<Punct2>> _prinde_pe_axa(double v, const QString& axa,
                                                            const QSet<QString>& exclude);
    // The snap point of `ale` nearest to the press within the snap distance.
    std::optional<Punct2> _punct_apucat(const QPointF& pos, const QSet<QString>& ale);
    bool _pe_grila() const;

    // ---- ghosts (plansa_fantome.cpp) ----
    void _pune_fantome(const QStringList& nume);
    void _scoate_fantome(const QSet<QString>& pastreaza = {});

    // ---- snap marker (plansa_semn.cpp) ----
    void _semn_prindere(QPainter& p);

    // ---- visible shapes and zoom to fit (plansa_incadrare.cpp) ----
    QList<model::FormaPtr> _forme_vizibile() const;
    QList<model::FormaPtr> forme_alegibile() const;
    void tot();
    void arata_forme(const QStringList& nume);
    void _incadreaza(const std::vector<calcul::Cutie>& cut);

    // ---- interaction: hit tests and selection (plansa_selectie.cpp,
    //      plansa_interactiune.cpp), pointer gestures (plansa_mouse*.cpp),
    //      handles (plansa_manere.cpp), rotation (plansa_rotire.cpp), wheel and
    //      keys (plansa_taste.cpp), drops (plansa_fisiere.cpp), context menu
    //      (plansa_meniu.cpp) ----

    // One monotonic clock in seconds for the live-move timer and the wheel
    // run; tests replace it.
    std::function<double()> timp_monoton;
    // Shows a built menu at a global position; `exec` unless replaced, so
    // that the building half can be inspected without a modal loop.
    std::function<void(QMenu&, const QPoint&)> arata_meniu;
    // A picture file dropped here, read ahead before the editor places it
    // (the window does it under its progress line); false when the user gave
    // it up. None: placed at once.
    std::function<bool(const QString& cale)> citeste_poza;

    // The press record of a handle drag of the whole selection.
    struct OrigSelectie {
        editor::Stare stare;
        calcul::Cutie cutie{};
        // What a step may have changed, as the snapshot holds it: the
        // selected shapes' entries by name and the variables. Empty when
        // some selected shape has no entry there (the whole snapshot then).
        std::vector<std::pair<QString, model::Intrare>> intrari;
        QList<model::Variabila> variabile;
        // The press pass and the selected shapes as they were then, in the
        // order of `intrari`: a step puts them back and scales from that
        // pass, one pass a step. Empty when `intrari` is.
        std::shared_ptr<calcul::Calcul> pas;
        std::vector<std::pair<model::FormaPtr, model::DateForma>> forme;
        // The number of the pass the last step left; a step may start from
        // the press pass only while no other pass came after it.
        mutable std::optional<int64_t> ultim_pas;
    };
    // A handle drag: the one shape resized parametrically, or none for the
    // whole selection; the handle; what every step starts from; the offset
    // in millimetres from the pressed point to the handle's anchor.
    struct ApasareManer {
        std::optional<QString> nume;
        int colt = 0;
        std::variant<OrigSelectie, editor::Editor::OriginalRedim> orig;
        Punct2 decalaj;
        // The box at the press, whichever kind.
        const calcul::Cutie& cutie() const;
    };
    // The guide of a side drag aligned with a point of another shape.
    struct LipitAxa {
        QString axa;
        double v = 0;
        Punct2 punct;
    };
    // A background-image drag: index, its place at the press, the press
    // point and the undo snapshot.
    struct ImagineTrasa {
        qsizetype i = 0;
        double x0 = 0;
        double y0 = 0;
        Punct2 start;
        editor::Stare stare;
    };
    // A node drag: chosen nodes, the shapes at the press, the grabbed node.
    struct NodTras {
        editor::NoduriAlese alese;
        editor::StartNoduri orig;
        Punct2 start;
    };
    // An arc bend: shape, segment, its point list at the press.
    struct ArcTras {
        QString nume;
        int i = 0;
        PuncteText puncte;
    };
    // A rotation under way: the preparation every step starts from, the
    // centre, the start angle and the undo snapshot.
    struct Rotire {
        editor::Editor::PregatireRotire prep;
        double cx = 0;
        double cy = 0;
        double a0 = 0;
        editor::Stare stare;
    };

    std::optional<ApasareManer> _maner;
    std::optional<LipitAxa> _lipit_axa;
    std::optional<ImagineTrasa> _img_trasa;
    std::optional<int> _nod_anv;
    std::optional<NodTras> _nod;
    std::optional<ArcTras> _arc;
    std::optional<Rotire> _rot;
    QPointF _rot_pos;

    // The selection box of a pass and a selection; the pass number joins
    // the pass's address, which a later pass may reuse.
    struct CutieSelectie {
        const calcul::Calcul* calc = nullptr;
        int64_t numar = 0;
        QStringList selectie;
        std::optional<calcul::Cutie> cutie;
    };
    std::optional<CutieSelectie> _cutie_sel;

    // ---- hit tests and selection ----
    std::optional<calcul::Cutie> _cutie_selectie();
    std::optional<QString> forma_la(const QPointF& pos);
    QStringList forme_in_chenar(Punct2 a, Punct2 b) const;
    QStringList _adauga_la_selectie(const QStringList& sel, const QStringList& tinta) const;

    // ---- pointer gestures ----
    void _muta_copie();
    void _apasa_maner(const QPointF& pos, int colt);
    void _clic_selectie(const QMouseEvent& ev);
    void _apasa_desen(const QMouseEvent& ev);
    // False while the pointer is still in the dead zone of the press.
    bool _muta_selectia(const QMouseEvent& ev);
    void _trage_maner(const QPointF& pos, const QSet<QString>& exclude,
                      const std::optional<Punct2>& ref);
    void _gata_mutarea();
    void _gata_chenarul(const QMouseEvent& ev);
    // The editor's refusals after a translated prefix, on its status signal.
    void _refuzuri(const char* prefix, const QStringList& texte, const QString& separator);
    void _cursor_dupa_loc(const QPointF& pos);

    // ---- handles ----
    std::vector<std::optional<QPointF>> _colturi();
    // The screen rectangles the selection's handles are painted in, pens
    // included: the rotation arrows in rotation mode, else the resize handles.
    std::vector<QRectF> _locuri_manere();
    std::optional<int> _maner_la(const QPointF& pos);
    static Punct2 _punct_maner(const calcul::Cutie& cut, int colt);
    QStringList _scaleaza_selectia(const OrigSelectie& orig, Punct2 fix, Punct2 p);
    QStringList _intinde_selectia(const OrigSelectie& orig, const QString& axa, double fix,
                                  double v);
    // The drawing of the snapshot, reusing the shapes that still match it,
    // and its pass; no selection signal.
    void _din_stare(const editor::Stare& s);
    // The same for a handle drag's press record: only what a scaling of the
    // selection can change is put back, and the pass is told so.
    void _din_stare(const OrigSelectie& o);
    // One step of a selection-wide handle drag: the drawing as at the press,
    // then `scaleaza` with the step's factors, centre (x, y).
    QStringList _scaleaza_de_la(const OrigSelectie& o, double sx, double sy, Punct2 centru);
    // The selected shapes put back as at the press and the press pass made
    // current, with nothing recalculated; false (nothing done) where that
    // cannot be trusted.
    bool _la_apasare(const OrigSelectie& o);
    OrigSelectie _orig_selectie(editor::Stare s, const calcul::Cutie& cut) const;

    // ---- rotation ----
    std::vector<QPointF> _manere_rotire();
    std::optional<Punct2> _centru_rotire();
    bool _pe_centru_rotire(const QPointF& pos);
    std::optional<int> _maner_rotire_la(const QPointF& pos);
    void _incepe_rotirea(const QPointF& pos);
    void _roteste_cu_mouse(const QPointF& pos, bool pas);
    void _roteste_copie();
    const QCursor& _cursor_rot();
    void _desen_rotire(QPainter& p, const std::vector<QPointF>& manere);

    // ---- drops ----
    static QStringList _fisiere(const QMimeData* mime);
    void importa_la(const QStringList& fisiere, double x, double y);
    void _asigura_vizibil(const QStringList& nume);

    // ---- context menu ----
    // Fills `m` for the current selection (the building half of `_meniu`).
    void _umple_meniu(QMenu& m);
    void _meniu(const QMouseEvent& ev);

    void _manere(QPainter& p);

protected:
    void mousePressEvent(QMouseEvent* ev) override;
    void mouseMoveEvent(QMouseEvent* ev) override;
    void mouseReleaseEvent(QMouseEvent* ev) override;
    void mouseDoubleClickEvent(QMouseEvent* ev) override;
    void wheelEvent(QWheelEvent* ev) override;
    void keyPressEvent(QKeyEvent* ev) override;
    void dragEnterEvent(QDragEnterEvent* ev) override;
    void dragMoveEvent(QDragMoveEvent* ev) override;
    void dropEvent(QDropEvent* ev) override;
    void leaveEvent(QEvent* ev) override;

public:
    // ---- drawing tools (plansa_unelte.cpp) ----
    void seteaza_unealta(const QString& u);

    // ---- what the pointer handlers hand to the drawing tools
    //      (plansa_unelte_apasare.cpp) and to node and envelope editing
    //      (plansa_anvelopa.cpp): least forms, completed there ----

    // The click zone of a distance label drawn by the last paint.
    struct ZonaCota {
        QRectF zona;
        QString latura;
        bool blocata = false;
        QString ref;
        QString muchie;
    };
    std::vector<ZonaCota> _zone_cote;
    std::optional<ZonaCota> _zona_cota(const QPointF& pos) const;
    void _click_cota(const ZonaCota& zona);
    void _meniu_cota(const QMouseEvent& ev, const ZonaCota& zona);
    // The one selected shape whose distances and handles are shown.
    const model::Forma* _o_selectata() const;
    void _apasa_unealta(const QPointF& pos);
    void _termina_poli(bool inchisa = false);
    std::optional<Legatura> _legatura() const;
    void _creeaza(Punct2 a, const std::optional<Punct2>& b, const std::optional<Legatura>& la,
                  const std::optional<Legatura>& lb);
    void _cota_lasata(const QPointF& pos);
    void editeaza_text(const QString& nume);
    void _text_nou(const QString& x, const QString& y, Punct2 p, bool automat);

    // ---- drawing tools: creation (plansa_unelte_apasare.cpp), dimensions
    //      (plansa_cota.cpp), labels (plansa_cota_distante.cpp), in-place
    //      fields (plansa_unelte_text.cpp), previews and hints
    //      (plansa_unelte_previz.cpp) ----
    DictOrdonat<QString, double> _forma_numar() const;
    std::vector<Punct2> _forma_previzualizata(double cx, double cy, double r) const;
    QString _mod_cota() const;
    void seteaza_cota_mod(const QString& mod);
    // The values of the dimension the picked points and `c` make, and its mode.
    std::pair<ValoriEvaluate, QString> _cota_valori(Punct2 c) const;
    void _apasa_cota(const QPointF& pos);
    // The snapped point and link of a dimension pick.
    PunctCota _punct_cota(const QPointF& pos);
    // A hidden text field over the world anchor (x, y), for a text h mm high.
    _CampText* _camp_text(double x, double y, double h, const QString& font, const QString& text);
    void _porneste_camp(_CampText* camp, std::function<void(const QString&)> aplica);
    void _editeaza_cota(const ZonaCota& zona);
    // Fills the menu of a distance label (the building half of `_meniu_cota`).
    void _umple_meniu_cota(QMenu& m, const ZonaCota& zona);
    std::optional<QString> _indiciu();

    // ---- the envelope (plansa_anvelopa.cpp, plansa_anvelopa_desen.cpp) ----

    // The envelope under way: its side mode and nodes, the box it maps from,
    // the shapes it distorts with their outlines taken at the opening, and
    // those outlines distorted by the current nodes.
    struct Anvelopa {
        QString mod{};
        std::vector<Punct2> noduri{};
        calcul::Cutie cutie{};
        QStringList forme{};
        std::vector<anvelopa::Inel> inele{};
        std::vector<anvelopa::Inel> previz{};
    };
    std::optional<Anvelopa> anvelopa;
    // Opens an envelope on the selection (false, with the reason on the
    // editor's status line, when it cannot); one already open starts over.
    bool porneste_anvelopa(const QString& mod = QStringLiteral("arc"));
    void seteaza_mod_anvelopa(const QString& mod);
    void aplica_anvelopa();
    void renunta_anvelopa();
    void _previz_anvelopa();
    std::vector<int> _noduri_anvelopa_vazute() const;
    std::optional<int> _nod_anvelopa_la(const QPointF& pos) const;
    void _muta_nod_anvelopa(double x, double y);

    // ---- node editing (plansa_noduri.cpp, plansa_noduri_desen.cpp,
    //      plansa_noduri_meniu.cpp) ----

    // The points selected on the first selected shape.
    QSet<int> noduri_alese() const;
    void seteaza_noduri_alese(const QSet<int>& s);
    void _seteaza_noduri(const NoduriSelectate& noi, bool pastreaza = false);
    QStringList _forme_cu_noduri() const;
    void alege_toate_nodurile();
    std::optional<int> _nod_la(const QPointF& pos) const;
    std::optional<std::pair<QString, int>> _nod_la_toate(const QPointF& pos) const;
    std::optional<int> _arc_la(const QPointF& pos) const;
    // The node-mode press; false when it leaves the repaint to its caller.
    bool _apasa_noduri(const QPointF& pos);
    void _chenar_noduri(const QMouseEvent& ev);
    void _meniu_noduri(const QMouseEvent& ev);
    // Fills `m` for a right press at `pos` on the first selected polyline
    // (the building half of `_meniu_noduri`).
    void _umple_meniu_noduri(QMenu& m, const QPointF& pos);

    // ---- painting (plansa_desen*.cpp, plansa_imagini.cpp, plansa_grila.cpp,
    //      plansa_cam.cpp, plansa_cota.cpp) ----
    std::optional<Fundal> _fundal;
    std::optional<ImagineFata> _imagine_sel;
    QHash<QString, PoligoaneForma> _poligoane;
    // The renderer while it works; `_gl_incercat` once it was asked for: a
    // renderer that could not be made or has failed is not tried again.
    std::unique_ptr<plansa_gl::Randare> _gl;
    bool _gl_incercat = false;
    CacheGL _geom_gl;
    // The visible shapes of the last upload that the renderer does not draw,
    // in drawing order: all the painter has left to paint beside it.
    QStringList _gl_rest;
    // Fills that cost more than a whole upload to cut, by the signature they
    // had: the painter's until their geometry changes.
    QHash<QString, Semnatura> _gl_scumpe;
    // The cutting work the last upload spent.
    size_t _gl_lucru = 0;
    // Shapes of very many points, painted from tiles; made on first need.
    std::unique_ptr<Dale> _dale;
    // The points from which a shape is painted from tiles, and the length of
    // a fill's edges on the screen; tests move them.
    size_t puncte_dale = PUNCTE_DALE;
    double pixeli_dale = PIXELI_DALE;
    size_t intalniri_dale = INTALNIRI_DALE;
    // A slice of the painter's picture: at most this many shapes, and it
    // ends after the shape that takes its stroked edges past the second.
    qsizetype felie_forme = FELIE_FORME;
    size_t felie_laturi = FELIE_LATURI;
    double felie_secunde = FELIE_SECUNDE;
    // Whether the picture shown is still being painted.
    bool desen_partial() const { return _fundal && _fundal->rest; }
    // One turn of the window's events between shapes put in and their
    // choice: what came in is painted and input answered, while the
    // picture's further slices wait, since the choice paints it anew.
    void tura_inainte_de_alegere();
    // Edges the painter stroked on the window's thread: the road a shape
    // took, for tests that judge it by work rather than time.
    size_t laturi_pictor = 0;
    std::map<std::tuple<qsizetype, QByteArray, QByteArray>, QImage> _imagini_qt;
    // Set by the CAM dock; the canvas only reads it.
    std::shared_ptr<const trasee::Previzualizare> trasee_cam;
    // The Fit Curves docker's fitted outlines while its preview is on.
    std::vector<geometrie::Contur> previz_potrivire;
    TraseeQt _trasee_qt;
    CereNumar cere_numar;
    // The front set of the last paint, for the pass, selection and move it was made for.
    struct FataVazuta {
        int64_t numar = 0;
        QStringList selectie;
        bool amanat = false;
        QSet<QString> fata;
    };
    std::optional<FataVazuta> _fata_vazuta;
    // `_fata` once per pass, selection and move: it walks the whole drawing.
    QSet<QString> _fata_desen();
    // Shapes whose painting failed, with the error last reported for each.
    QHash<QString, QString> _erori_desen;

    CheieFundal _cheie_fundal(const QSet<QString>& fata, double dpr) const;
    void _imagine_alese(QPainter& p, const QSet<QString>& fata, double dpr);
    // Given `felie`, only its next slice, and moves it on.
    void _forme_desen(QPainter& p, const QSet<QString>& sari = {},
                      const std::optional<QSet<QString>>& doar = std::nullopt,
                      FelieDesen* felie = nullptr);
    // Paints the picture's next slice where it was begun.
    void _continua_fundal();
    // Paints a shape of very many points within `lume` from its tiles, the
    // ones still missing asked for; false when `p` cannot take tiles.
    bool _din_dale(QPainter& p, const std::optional<QColor>& umplere, const QPen& pen,
                   const std::array<double, 4>& lume, const std::shared_ptr<const Poligoane>& pol);
    // The visible shapes in drawing order, only those of `doar` when given.
    QList<model::FormaPtr> _forme_de_pictat(const std::optional<QSet<QString>>& doar) const;
    // By position in `forme`: the outlines of the shapes `lipsa` picks, built
    // on the pass's threads, and whether they cross more than `limita` times
    // (for those with fewer than `puncte` points); empty when they are too
    // few to share out.
    struct ConturInainte {
        std::vector<geometrie::Contur> contururi;
        std::optional<bool> incrucisata;
    };
    static std::vector<std::optional<ConturInainte>>
    _contururi_inainte(const QList<model::FormaPtr>& forme, const calcul::Calcul& calc,
                       const std::function<bool(const model::Forma&)>& lipsa, size_t limita,
                       size_t puncte);
    // The renderer made on first use; null when it is off or has failed.
    plansa_gl::Randare* _asigura_gl();
    QSet<QString> _forme_gl(QPainter& q, const CheieFundal& cheie, const QSet<QString>& fata,
                            double W, double H, int mx, int my, double dpr);
    QSet<QString> _pune_gl(const QVariantList& cheie, double pas_linii);
    // The point spacing of the outlines the next upload sends at this zoom.
    double _pas_gl() const;
    // The renderer failed: its one line on standard error, the painter from now on.
    void _fara_gl(const std::exception& e);
    void _poza(QPainter& p, const model::Forma& f, const ValoriEvaluate* v);
    QImage _imagine_qt(const model::ImagineFundal& im);
    void _imagini(QPainter& p);
    std::optional<qsizetype> _imagine_la(const QPointF& pos) const;
    void porneste_calibrarea();
    void _click_calibrare(const QPointF& pos);
    void _text(QPainter& p, const model::Forma& f, const QColor& culoare);
    void _grila(QPainter& p);
    void _trasee_cam_desen(QPainter& p);
    // The tool bands in view, each tinted once however many of its passes
    // overlap.
    void _benzi_cam_desen(QPainter& p, const std::vector<std::vector<QPainterPath>>& benzi);
    void _ordine_cam_desen(QPainter& p, const std::vector<Punct2>& repere);
    void _cota(QPainter& p, const model::Forma& f, const QColor& culoare, const QString& text);
    void _cota_vazuta(QPainter& p, const ValoriEvaluate& v, const QColor& culoare,
                      std::optional<double> valoare = std::nullopt,
                      std::optional<QString> text = std::nullopt);
    // The overlays of interaction, drawing tools and node editing; empty
    // until those are built.
    void _previzualizare(QPainter& p);
    // The readout of the selection's size, or of the shape being drawn.
    void _cote(QPainter& p);
    void _distante(QPainter& p);
    void _noduri_desen(QPainter& p);
    void _anvelopa_desen(QPainter& p);
    void _indiciu_desen(QPainter& p);

protected:
    void paintEvent(QPaintEvent* ev) override;

public:
    // One line on standard error for a shape that could not be painted, once
    // per shape and error.
    void _eroare_desen(const QString& nume, const std::exception& e);

Q_SIGNALS:
    void cursor_mutat(double x, double y);
    void unealta_schimbata(const QString& unealta);
    void anvelopa_schimbata();
    void noduri_schimbate();
    // The contour values above changed: the contour page and the contour
    // tool bar both show them.
    void contur_schimbat();

public Q_SLOTS:
    void _vedere_oprita();
    void _selectie_noua();

private:
    // The snap data of a shape, or empty data (one line on standard error)
    // when the geometry behind it fails: the refresh runs inside the editor's
    // signal and the queries inside event handlers, where no error may escape.
    static DatePrindere _prindere_sigura(const model::Forma& f, const calcul::Calcul& calc);
};

} // namespace plansa
