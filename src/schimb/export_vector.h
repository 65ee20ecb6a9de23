#pragma once

// Drawing export: painter layers of a drawing become PNG images, one-page and
// tiled PDF files, SVG and EPS text; every PDF, SVG and EPS file carries the
// whole drawing so that Open gives it back with its formulas.
//
// One module over several files: the painter-layer record, its box, the
// tables and the sheet arrangement (export_vector.cpp), the painter paths
// (export_vector_cai.cpp), the carried drawing (export_vector_purtator.cpp),
// the painting with the PNG and PDF writers (export_vector_pictura.cpp) and
// the SVG and EPS text (export_vector_text.cpp).

#include "baza/dict.h"
#include "baza/tipuri.h"
#include "geometrie/geometrie.h"
#include "model/model.h"

#include <QByteArray>
#include <QColor>
#include <QHash>
#include <QImage>
#include <QList>
#include <QPainterPath>
#include <QRectF>
#include <QSet>
#include <QString>
#include <QTransform>
#include <array>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

class QPainter;

namespace calcul {
class Calcul;
}

namespace export_vector {

// ---------------------------------------------------------------------------
// Tables and constants

// Stroke width (mm) of a layer whose shape gives none.
inline constexpr double GROSIME_IMPLICITA = 0.1;

// Sheet name -> portrait width and height in mm, in the order offered.
struct Marime {
    double latime;
    double inaltime;
};
const DictOrdonat<QString, Marime>& FOI();
// Standard print scales (paper mm per drawing mm), largest first: the
// standard-scale choice relies on this order.
inline constexpr std::array<double, 12> SCARI = {5,    2,    1,    0.5,  0.2,   0.1,
                                                 0.05, 0.04, 0.02, 0.01, 0.005, 0.002};
// Blank margin on every side of a sheet, and the footer band below its zone (mm).
inline constexpr double MARGINE = 10;
inline constexpr double SUBSOL = 8;
// Thinnest stroke on paper (mm).
inline constexpr double GROSIME_MIN_HARTIE = 0.1;
// Where each kind of vector file carries the drawing.
inline const QString NUME_ATASAT = QStringLiteral("desen.quilv");
inline const QString _SVG_NS = QStringLiteral("urn:quilvane:desen");
inline const QString _EPS_LINIE = QStringLiteral("%Quilvane-Desen: ");

// ---------------------------------------------------------------------------
// Painter layers

// A picture and one placement per copy of its shape: each transform maps the
// unit square, first pixel row along its edge v = 0, onto drawing mm.
struct Poza {
    QImage img;
    QList<QTransform> matrici;
};

// One painter layer: a path in drawing mm (Y up, odd-even fill), its fill and
// stroke colour texts (none: not painted), stroke width in mm, opacity 0..1
// (fill and picture only, never the stroke) and an optional picture.
struct Strat {
    QPainterPath cale;
    std::optional<QString> umplere;
    std::optional<QString> contur;
    double grosime = GROSIME_IMPLICITA;
    double opacitate = 1.0;
    std::optional<Poza> poza;
};
using Straturi = std::vector<Strat>;

// True for a colour text that paints: set and not empty.
inline bool are_culoare(const std::optional<QString>& c) {
    return c && !c->isEmpty();
}

// The box of the layers in drawing mm, stroked layers widened by half their
// width; the null rectangle for none. A rectangle of no size starts a union
// but adds nothing to one already started.
QRectF cutie(const Straturi& straturi_);

// Extension -> label of the formats offered, in order; labels in the language
// set when first asked.
const DictOrdonat<QString, QString>& FORMATE();
// PNG resolutions offered, dots per inch.
inline constexpr std::array<int, 5> DPI_PNG = {72, 150, 300, 600, 1200};

// What one export may build: path elements over all layers and array copies,
// and EPS picture text. Past either it fails rather than exhaust memory.
inline constexpr qint64 BUGET_ELEMENTE = 20'000'000;
inline constexpr qint64 BUGET_OCTETI_EPS = 512LL << 20;

// The outline of a rectangle, circle, arc, line or polyline (odd-even fill);
// none for other kinds. The shape must have values in `calc`.
std::optional<QPainterPath> _cale_forma(const model::Forma& f, const calcul::Calcul& calc);
// A dimension's two layers: the stroked lines, then the filled arrows and label.
Straturi _straturi_cota(const model::Forma& f, const calcul::Calcul& calc, const QString& culoare,
                        double grosime);
// The layers the drawing's layer list shows, by name (the last of a name
// decides).
QHash<QString, const model::Layer*> layere_vizibile(const model::Document& doc);
// One shape's painter layers as `straturi` makes them, appended to `r`: on
// its visible `layer`, with the pictures of `doc`. Its path elements are
// taken from `ramas`; raises Eroare past it.
void straturi_forma(const model::Forma& f, const model::Layer& layer, const model::Document& doc,
                    const calcul::Calcul& calc, qint64& ramas, Straturi& r);
// The painter layers of the visible shapes in stacking order, limited to the
// names in `doar` and their rule copies; a new pass when `calc` is null.
// Raises Eroare past the element budget and when copies or sizes leave the
// double range, so that no box has an infinite side.
Straturi straturi(const model::Document& doc, const calcul::Calcul* calc = nullptr,
                  const std::optional<QSet<QString>>& doar = std::nullopt);

// The box of every number the writers write of the layers: the points of
// the paths, controls included, and the corners of the pictures' placements.
// None for layers without any.
std::optional<QRectF> _cutie_numere(const Straturi& straturi_);
// Raises Eroare, before anything is written, unless every number of the
// layers (points, placements, stroke widths, opacities) is finite and within
// the calculation's limit, and the drawing is at most `max_mm` wide and high
// for a `format` file.
void _incape(const Straturi& straturi_, const QString& format, double max_mm);
// True when the layer leaves a mark: a stroke of some length, or a fill or a
// picture of some area.
bool _deseneaza_ceva(const Strat& s);

// Why nothing of the drawing can be exported, as the user may mend it (no
// shapes, hidden layers, shapes in error beyond the limit, shapes of no
// size); none when a layer of `s` draws something.
std::optional<QString> nimic_de_exportat(const model::Document& doc, const calcul::Calcul& calc,
                                         const std::optional<QSet<QString>>& doar,
                                         const Straturi& s);

// The lower-cased text after the file name's last point; none when the name
// has no point or only a leading one.
QString _extensie(const QString& cale);

// The share of the work done, 0 to 1; false asks it to stop.
using Progres = std::function<bool(double)>;

// A writer stopped through its Progres before the file was written.
class Oprit : public Eroare {
public:
    using Eroare::Eroare;
};

// Writes the drawing to the format of the file's extension and returns the
// status text. Nothing to draw (no shapes, hidden layers, shapes in error
// beyond the limit, shapes of no size) raises Eroare saying which. A
// non-empty `foaie` makes a PDF tiled at `scara` ("incape", "umple" or a
// number text). It tells `progres` how far it has got; stopped, it writes
// nothing and gives an empty text.
QString exporta(const QString& cale, const model::Document& doc,
                const calcul::Calcul* calc = nullptr,
                const std::optional<QSet<QString>>& doar = std::nullopt, int dpi = 300,
                bool transparent = true, const std::optional<QString>& foaie = std::nullopt,
                const QString& scara = QStringLiteral("incape"),
                const QString& orientare = QStringLiteral("auto"), const Progres& progres = {});

// ---------------------------------------------------------------------------
// Sheet arrangement

// A drawing on standard sheets: the sheet, its size in the chosen orientation,
// paper mm per drawing mm, and the sheet grid.
struct Asezare {
    QString foaie;
    double latime = 0;
    double inaltime = 0;
    double factor = 1;
    int coloane = 1;
    int randuri = 1;

    qint64 foi() const { return static_cast<qint64>(coloane) * randuri; }
    bool peisaj() const { return latime > inaltime; }
    // The printable zone of one sheet (width, height), mm.
    std::pair<double, double> zona() const;
    // "A3 landscape, scale 1:5", with ", on 2 sheets (1 x 2)" beyond one sheet.
    QString text() const;
};

// "1:10", "2.5:1": the factor (or its inverse) to three significant digits.
QString text_scara(double factor);

// The arrangement of a drawing box on one sheet size. `scara`: "incape" (the
// largest standard scale that fits one sheet), "umple" (the exact fit) or a
// number text; `orientare`: "portret", "peisaj", anything else tries both.
// An unknown sheet or a scale that is no positive number raises Eroare.
Asezare aseaza(const QRectF& r, const QString& foaie = QStringLiteral("A4"),
               const QString& scara = QStringLiteral("incape"),
               const QString& orientare = QStringLiteral("auto"));
Asezare aseaza(const QRectF& r, const QString& foaie, double factor,
               const QString& orientare = QStringLiteral("auto"));

// ---------------------------------------------------------------------------
// Painter paths (drawing mm, Y up)

// Appends the elliptic arc from parameter angle `a1` over `sweep` (radians,
// counter-clockwise) as cubic pieces of at most a quarter turn; the current
// point must already be the arc's start.
void _arc(QPainterPath& cale, double cx, double cy, double rx, double ry, double a1, double sweep);
// Appends the segment from p1 to p2 of bulge b; the current point must be p1.
void _arc_bulge(QPainterPath& cale, const Punct3& p1, const Punct3& p2, double b);
// Appends a vertex list (bulge arcs, lines, Bezier runs) as one new subpath.
void _adauga_varfuri(QPainterPath& cale, const geometrie::Varfuri& vf, bool inchis);
// The outline of a text: baseline from (x, y), `h` mm per font pixel size,
// turned by `unghi` degrees, stretched by `kx` along the baseline.
QPainterPath _cale_text(const QString& text, const QString& familie, double x, double y, double h,
                        double unghi, double kx = 1.0);

// ---------------------------------------------------------------------------
// The carried drawing

// base64 of the zlib-compressed compact JSON of the drawing record.
QString _impacheteaza(const model::Document& doc);
// The inverse; raises EroareFisier on anything malformed.
model::Json _despacheteaza(const QString& text);
// The drawing record that a PDF, SVG or EPS file written here carries, by the
// file's suffix; none for any other file and on any error.
std::optional<model::Json> desen_ascuns(const QString& cale);
// Makes the editor's Open and Import read the carried drawing.
void instaleaza();

// ---------------------------------------------------------------------------
// Painting, PNG and PDF

// The colour of a text with its alpha multiplied by `opacitate` (clamped).
QColor _culoare(const QString& hexa, double opacitate = 1.0);
// Paints the layers in order under the painter's transform: fill, picture
// clipped to the path, stroke at least `grosime_min` wide; telling
// `progres` the share from `a` to `b` (raising Oprit when it says stop).
void _deseneaza(QPainter& p, const Straturi& straturi_, double grosime_min = 0.0,
                const Progres& progres = {}, double a = 0.0, double b = 1.0);
// The same layers painted small, through `la_pixeli` (a uniform scale,
// millimetres to pixels): an opaque outline, at least `grosime_min_px` wide,
// is laid as square-capped pieces of its path flattened in pixels. The
// stroker's curve offsets cost several times the layers themselves on a
// thumbnail of thousands of shapes, for detail smaller than a pixel.
void _deseneaza_mic(QPainter& p, const Straturi& straturi_, const QTransform& la_pixeli,
                    double grosime_min_px);
// The size in pixels of the PNG of a drawing of box `r` at `dpi`, as written.
std::pair<double, double> marime_png(const QRectF& r, int dpi);
// Why a PNG of `w` x `h` pixels is not written; empty when it is.
QString refuz_png(double w, double h);
// Writes a PNG at `dpi`; returns (width, height) in pixels. A file that cannot
// be written, or an image beyond 2^28 pixels, raises and leaves any old file.
// `progres` hears how far it has got; once it says stop, nothing is written
// and (0, 0) comes back.
std::pair<int, int> scrie_png(const QString& cale, const Straturi& straturi_, int dpi = 300,
                              bool transparent = true, const Progres& progres = {});
// A one-page PDF at the drawing's size, carrying `doc` when given.
void scrie_pdf(const QString& cale, const Straturi& straturi_, const model::Document* doc = nullptr,
               const QString& titlu = {});
// The drawing at a stated scale over the sheets of `a`, with frames, footers
// and a scale bar, carrying `doc` when given.
void scrie_pdf_foi(const QString& cale, const Straturi& straturi_, const Asezare& a,
                   const model::Document* doc = nullptr, const QString& titlu = {});
// Length of the scale bar in drawing mm: the largest 1, 2, 5 x 10^e not
// longer than 50 mm on paper.
double _rigla(double factor);
// Text in a box given in paper mm, laid out in device units (`k` per mm).
void _scrie(QPainter& p, double k, const QRectF& r, const QString& text, const QColor& culoare);

// ---------------------------------------------------------------------------
// SVG and EPS text

// One path command: 'M' and 'L' hold x, y in v[0..1]; 'C' the two controls
// and the end point in v[0..5]; 'Z' nothing.
struct Comanda {
    char tip;
    std::array<double, 6> v{};
    bool operator==(const Comanda&) const = default;
};
// The path as commands; a subpath that ends on its start point is closed.
std::vector<Comanda> _elemente(const QPainterPath& cale);
// At most 4 decimals, no trailing zeros, never "-0" or an exponent.
QString _n(double x);
// The colour of a text, laid over white at its alpha times `opacitate` when
// `fundal_alb` (file formats without transparency).
QColor _hex(const QString& hexa, double opacitate = 1.0, bool fundal_alb = false);
// Escapes & < > and the double quote.
QString _xml(const QString& t);
// The picture as PNG bytes.
QByteArray _png(const QImage& img);
// A picture layer as PostScript lines: clipped to `cale_ps` (even-odd), the
// image (at most `max_px` on its longer side, flattened on white) under each
// placement. The graphics state after the lines equals the one before.
QList<QByteArray> _poza_eps(const QByteArray& cale_ps, const QImage& img,
                            const QList<QTransform>& matrici, int max_px = 2000);
// SVG in mm of the drawing box; raises model::EroareFisier when the file
// cannot be written, leaving any old file as it was.
void scrie_svg(const QString& cale, const Straturi& straturi_, const model::Document* doc = nullptr,
               const QString& titlu = {});
// EPS (EPSF 3.0) of the drawing box; the same errors as `scrie_svg`.
void scrie_eps(const QString& cale, const Straturi& straturi_, const model::Document* doc = nullptr,
               const QString& titlu = {});

} // namespace export_vector
