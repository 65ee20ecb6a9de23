#pragma once

// DXF reading and writing. Reading is ours from the bytes up (ASCII and
// binary groups, code pages, blocks, curves), then the pieces are scaled to
// millimetres, joined into outlines and turned into shapes of a drawing.
// Writing builds an R2010 drawing in memory and saves it once at the end.

#include "baza/dict.h"
#include "baza/tipuri.h"
#include "calcul/calcul.h"
#include "geometrie/geometrie.h"
#include "model/model.h"
#include "potrivire/arce.h"

#include <QByteArray>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace dxf_io {

// ---------------------------------------------------------------------------
// Options that the window's menus set

// Import unit code -> its label, translated when first asked for.
const DictOrdonat<QString, QString>& UNITATI();

// Millimetres per drawing unit of the explicit choices ("auto" has none).
inline const DictOrdonat<QString, double> MM_PE_UNITATE = {{QStringLiteral("mm"), 1.0},
                                                           {QStringLiteral("cm"), 10.0},
                                                           {QStringLiteral("m"), 1000.0},
                                                           {QStringLiteral("inch"), 25.4}};

inline const QString AUTO = QStringLiteral("auto");
inline const QString ARCE = QStringLiteral("arce");
inline const QString SPLINE = QStringLiteral("spline");

// How the writer puts curves into DXF: fitted arcs and lines within
// `toleranta` millimetres, or exact SPLINE and ELLIPSE entities.
struct Curbe {
    QString mod = ARCE;
    double toleranta = arce::TOLERANTA;
};

// One record for the whole process: the window changes it in place, the
// writer only reads it.
inline Curbe CURBE;

// ---------------------------------------------------------------------------
// Units and scale

// Millimetres per file unit of a $INSUNITS code; codes not listed read as mm.
double INSUNITS_MM(int64_t cod);
// The largest extent (mm) that a unit taken from the file may give.
inline constexpr double MAX_PLAUZIBIL = 100000.0;

// ---------------------------------------------------------------------------
// Limits against hostile files. Beyond them a file is refused as too large.

// Entities delivered by the walk, block copies included; and, apart, the
// entities kept in block definitions.
inline constexpr int64_t MAX_ENTITATI = 2000000;
// Shapes after joining, and vertices of all pieces (the vector importer's too;
// a DXF reader's Bezier piece counts as the points it is drawn with).
inline constexpr int64_t MAX_FORME = 200000;
inline constexpr int64_t MAX_VARFURI = 5000000;
// Block references nested deeper than this are counted, not expanded.
inline constexpr int ADANCIME_MAX = 10;
// The largest bulge a point list holds for an arc: a tenth of the Bezier
// marker would turn the vertex into a control point. 4·atan of it is 360°
// less 0.0023°.
inline constexpr double BULGE_MAX = 99999.0;
// A file's polyline or arc with its bulges as read: a segment whose bulge is
// beyond BULGE_MAX becomes the two halves of the same arc, so the file's
// radius stays. The last bulge of an open list, which no segment has, is held
// within BULGE_MAX.
void arce_din_fisier(geometrie::Varfuri& vf, bool inchisa);

// ---------------------------------------------------------------------------
// What a reader hands to the pipeline

// An outline piece in file units: vertices (x, y, bulge or the Bezier marker).
struct Bucata {
    QString layer;
    geometrie::Varfuri vf;
    bool inchisa = false;
};

struct RezultatCitire {
    int64_t ins = 0;                        // $INSUNITS, 0 when absent
    DictOrdonat<QString, QString> culori;   // layer of the LAYER table -> colour text
    QList<model::FormaPtr> forme;           // circles and texts, unnamed, in file units
    std::vector<Bucata> bucati;             // everything else
    DictOrdonat<QString, int> sarite;   // entity type -> entities left out
};

// What an import gives back: the new shapes' names in the order they were
// added, and the reader's skipped counts.
struct Rezultat {
    QStringList noi;
    DictOrdonat<QString, int> sarite;
};

struct RezultatNou {
    model::Document doc;
    QStringList noi;
    DictOrdonat<QString, int> sarite;
};

// ---------------------------------------------------------------------------
// Import

// Reads the model space of a DXF file into `doc`, which is touched only once
// the whole file has been read: any error (model::EroareFisier) leaves it as
// it was. `unitati` is a key of UNITATI; `info` receives "scara", the factor
// applied (mm per file unit).
Rezultat citeste(const QString& cale, model::Document& doc, const QString& unitati = AUTO,
                 model::Json* info = nullptr);
// The same into a new document without layers ("CONTUR" when nothing came).
RezultatNou citeste(const QString& cale, const QString& unitati = AUTO,
                    model::Json* info = nullptr);
// From the bytes of a file; `nume` is the file name that messages show.
Rezultat citeste_date(const QByteArray& date, const QString& nume, model::Document& doc,
                      const QString& unitati = AUTO, model::Json* info = nullptr);

// Puts the reader into the editor's seam. Called once before the window is built.
void instaleaza();

// The scale for an $INSUNITS code and a unit choice: the choice's own factor,
// else the file's.
double scara_import(int64_t ins, const QString& unitati = AUTO);
// The larger side of the box around every vertex, circle and text origin.
double _marime(const std::vector<Bucata>& bucati, const QList<model::FormaPtr>& forme);

// The built-in reader. Raises model::EroareFisier for a file it cannot read.
RezultatCitire _citeste_biblioteca(const QString& cale);
RezultatCitire _citeste_biblioteca_date(const QByteArray& date, const QString& nume);

// ---------------------------------------------------------------------------
// The optional native reader

// The native routine: the decoded file as UTF-8 and the Bezier marker in; it
// writes at most `capacitate` bytes of its result into `iesire` and returns
// the length of the whole result (the caller grows its buffer and calls
// again), 0 when it declines the file, SIZE_MAX on failure. The result, all
// numbers little-endian: int32 $INSUNITS; uint32 layer count, then per layer
// a text and an int32 colour index; uint32 entity count, then per entity the
// type and layer texts, uint32 count + that many doubles (values), uint32
// count + that many (x, y, bulge) doubles (vertices), uint8 closed flag and
// the text. A text is a uint32 byte length and its UTF-8 bytes.
using DxfCiteste = size_t(const char* text, size_t n, double bez, unsigned char* iesire,
                          size_t capacitate);
// Replaces the library's routine (tests); nullptr goes back to the library.
void _seteaza_nativ(DxfCiteste* f);

// The native reader's result as a reader result; nothing when the library or
// its routine is missing, the file is binary or does not decode, or the
// reader declines it.
std::optional<RezultatCitire> _citeste_rapid(const QString& cale);
std::optional<RezultatCitire> _citeste_rapid_date(const QByteArray& date);
// The text of a DXF file; nothing for binary DXF and for bytes that its
// encoding does not define.
std::optional<QString> _text_dxf(const QByteArray& date);
// The value of a header variable such as "$ACADVER" within the first
// 200000 bytes, or nothing.
std::optional<QString> antet(const QByteArray& date, const QByteArray& cheie);

// ---------------------------------------------------------------------------
// Colours, fields

// The ACI palette: index -> 0xRRGGBB, 1..255 (0 unused).
const std::array<uint32_t, 256>& PALETA_ACI();
// Colour text "#rrggbb" of a colour index; a negative index (layer off)
// counts as its absolute value and 0 as 7; nothing from 256 on.
std::optional<QString> _culoare(int64_t aci);
// A field text: at most 4 decimals, no trailing zeros.
QString _f(double x);

// ---------------------------------------------------------------------------
// Joining

// Grid (mm) on which end points meet.
inline constexpr double LIPIRE = 0.01;
// End-point key: both coordinates divided by LIPIRE, rounded half to even,
// kept as doubles.
std::pair<double, double> _cheie(const Punct3& p);
// The same open path the other way round.
geometrie::Varfuri _intoarce(const geometrie::Varfuri& vf);
// Closed pieces first, then per layer the chains of open pieces whose ends meet.
std::vector<Bucata> _uneste(std::vector<Bucata> bucati);

// ---------------------------------------------------------------------------
// Vertex lists to shapes (the vector importer and the tool library use it too)

// This module's zero for bulges and sides, mm.
inline constexpr double TOL = 1e-6;
// Whether a piece stays within the sizes and coordinates a typed value may
// have (editor::LIMITA_MM): every vertex and control, and its true box.
// Readers skip the others and count them under `_dincolo()`.
bool _in_limita(const geometrie::Varfuri& vf, bool inchisa);
// The same for the fields of a circle, text, line or rectangle a reader made
// (and the box of the first two); a value that is no finite number is beyond.
bool _in_limita(const model::Forma& f);
// The skipped-kind text of shapes beyond the limit.
QString _dincolo();
// One unnamed shape of the simplest kind that draws the list: a line, an
// axis-parallel rectangle or a polyline. At least two vertices.
model::FormaPtr _din_varfuri(const geometrie::Varfuri& vf, bool inchisa, const QString& layer);

// ---------------------------------------------------------------------------
// Writing: an R2010 drawing in memory, saved once at the end

// The attributes every entity of one shape copy carries.
struct Atribute {
    QString layer = QStringLiteral("0");
    std::optional<uint32_t> culoare; // true colour 0xRRGGBB (group 420)
    std::optional<int> grosime;      // lineweight, hundredths of a mm (group 370)
};

// A cubic B-spline: degree, knots and control points (z is 0).
struct BSpline {
    int grad = 3;
    std::vector<double> noduri;
    std::vector<Punct2> control;
};

// A DXF R2010 drawing in millimetres: the tables, the blocks, the model
// space and the objects a reader checks, every record with its own handle
// and an owner that exists. Texts are written as UTF-8 with every control
// character turned into a blank; layer names lose what DXF forbids in them.
// Numbers are plain decimals; a value that is not finite raises
// model::EroareFisier before anything is written.
class DesenDxf {
public:
    DesenDxf();
    ~DesenDxf();
    DesenDxf(const DesenDxf&) = delete;
    DesenDxf& operator=(const DesenDxf&) = delete;

    // A layer table entry holds that name, compared without regard to case.
    bool are_layer(const QString& nume) const;
    // An entry with an ACI colour (1..255) and a linetype of the LTYPE table
    // ("Continuous", "CENTER", "ByLayer", "ByBlock").
    void adauga_layer(const QString& nume, int aci, const QString& tip_linie = QStringLiteral("Continuous"));
    // The linear scale of the dimension style (group 144 and $DIMLFAC).
    void seteaza_dimlfac(double k);

    void linie(Punct2 a, Punct2 b, const Atribute& a_);
    void cerc(Punct2 c, double r, const Atribute& a);
    // Degrees, counter-clockwise from a1 to a2, as given.
    void arc(Punct2 c, double r, double a1, double a2, const Atribute& a);
    // Major axis as a vector from the centre; parameters in radians.
    void elipsa(Punct2 c, Punct2 axa, double raport, double t1, double t2, const Atribute& a);
    // A LWPOLYLINE of (x, y, bulge) points, widths 0.
    void polilinie(const geometrie::Varfuri& vf, bool inchisa, const Atribute& a);
    void spline(const BSpline& s, const Atribute& a);
    // A TEXT on its baseline from p, no alignment, no style of its own.
    void text(const QString& s, Punct2 p, double h, double unghi, double lat, const Atribute& a);

    // Dimension style overrides, as DXF variables.
    struct Stil {
        double dimtxt = 2.5, dimasz = 2.5, dimexe = 1.25, dimexo = 0.625, dimgap = 0.625;
        int dimdec = 2;
        std::optional<int> dimzin;
        int dimadec = 2;
    };
    // A dimension with its graphics in a block of its own: the lines, the
    // arrows as SOLIDs and the value as MTEXT. `fel` 0 linear (at `unghi`),
    // 1 aligned, 5 angular through three points (`c` the vertex).
    struct Cota {
        int fel = 0;
        Punct2 p1, p2, baza, c;
        double unghi = 0, valoare = 0;
        QString text;
        // The graphics: lines as point pairs, arrows as triangles, the text's place.
        std::vector<std::pair<Punct2, Punct2>> linii;
        std::vector<std::array<Punct2, 3>> sageti;
        std::optional<std::array<double, 5>> arc; // cx, cy, r, a1, a2 (degrees)
        Punct2 loc_text;
        double unghi_text = 0;
    };
    void cota(const Cota& c, const Stil& s, const Atribute& a);

    // The model-space entities written so far.
    int64_t entitati() const;
    // The whole file.
    QByteArray text_fisier() const;
    // Written beside the path and moved over it when complete; a failure
    // leaves an old file as it was and raises model::EroareFisier.
    void salveaza(const QString& cale) const;

    struct Date;

private:
    std::unique_ptr<Date> d_;
};

// The graphics of a linear dimension measured from c.p1 and c.p2 to the feet
// q1, q2 of its dimension line: extension lines past the line, the line,
// arrows of the style's size and the text's place beside the line on the
// side of the unit normal `n`.
void _grafica_liniara(DesenDxf::Cota& c, Punct2 q1, Punct2 q2, Punct2 n, const DesenDxf::Stil& s);

// A text for DXF: every control character becomes a blank.
QString _text_dxf_curat(const QString& s);
// A layer name for DXF: control characters blank, <>/\":;?*|=, and an empty
// name "_".
QString _nume_layer(const QString& s);
// A number as DXF text: plain decimals, at most 10 of them, never "-0";
// raises model::EroareFisier when it is not finite.
std::string _numar(double x);

// (red, green, blue) of a colour text; every leading "#" stripped, white
// when it cannot be read.
std::array<int, 3> _rgb(const QString& hexa);
// The nearest ACI index 1..255; the lowest of equal ones.
int _cel_mai_apropiat(int r, int g, int b);
// The non-zero standard lineweights, hundredths of a millimetre.
inline constexpr std::array<int, 23> GROSIMI_DXF = {5,  9,  13, 15, 18, 20,  25,  30,
                                                    35, 40, 50, 53, 60, 70,  80,  90,
                                                    100, 106, 120, 140, 158, 200, 211};
// The nearest lineweight to a stroke width in mm; the smaller on a tie.
int _grosime(double mm);

// The drawing written as one DXF file: the visible layers, or the layers in
// `layere`, or the shapes named in `doar` (which also decide the layers).
// Each array copy of a shape is written; the number of shape copies written
// comes back. Raises model::EroareFisier: "The file could not be written: {e}".
int64_t scrie(const model::Document& doc, const QString& cale,
              const std::optional<QSet<QString>>& layere = std::nullopt,
              const std::optional<QSet<QString>>& doar = std::nullopt);
// One file per layer that holds shapes, named baza_<layer>.dxf in `folder`;
// the paths in layer order. A later layer whose name cleans to a name already
// written by this call gets "_2", "_3"... A failure stops at that layer: the
// files before it stay.
QStringList scrie_pe_layere(const model::Document& doc, const QString& folder,
                            const QString& baza);
// A layer name for a file name: letters and digits of any script, "-", "_"
// and "." kept, every other code point "_".
QString _nume_fisier(const QString& s);

// One shape copy into the drawing; 1 when something was written.
int _scrie_forma(DesenDxf& msp, const model::Forma& f, const ValoriEvaluate& v,
                 const geometrie::Varfuri& puncte, double dx, double dy,
                 const calcul::Calcul* calc = nullptr);
// One outline as a SPLINE (mode "spline" with Bezier points) or a LWPOLYLINE.
void _contur(DesenDxf& msp, const geometrie::Varfuri& vf, bool inchis, double dx, double dy,
             const Atribute& a);
// An outline of lines, bulge arcs and Bezier segments as one cubic B-spline
// of Bezier pieces joined end to end (arcs in pieces of at most 15 degrees).
// Raises for an outline without a segment.
BSpline _bspline(const geometrie::Varfuri& vf, bool inchis, double dx, double dy);

} // namespace dxf_io
