#pragma once

// DXF reading and writing. Reading is ours from the bytes up (ASCII and
// binary groups, code pages, blocks, curves), then the pieces are scaled to
// millimetres, joined into outlines and turned into shapes of a drawing.

#include "baza/dict.h"
#include "baza/tipuri.h"
#include "geometrie/geometrie.h"
#include "model/model.h"
#include "potrivire/arce.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <cstddef>
#include <cstdint>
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

// Entities delivered by the walk, block copies and stored block entities included.
inline constexpr int64_t MAX_ENTITATI = 2000000;
// Shapes after joining, and vertices of all pieces (the vector importer's too).
inline constexpr int64_t MAX_FORME = 200000;
inline constexpr int64_t MAX_VARFURI = 5000000;
// Block references nested deeper than this are counted, not expanded.
inline constexpr int ADANCIME_MAX = 10;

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
std::vector<Bucata> _uneste(const std::vector<Bucata>& bucati);

// ---------------------------------------------------------------------------
// Vertex lists to shapes (the vector importer and the tool library use it too)

// This module's zero for bulges and sides, mm.
inline constexpr double TOL = 1e-6;
// One unnamed shape of the simplest kind that draws the list: a line, an
// axis-parallel rectangle or a polyline. At least two vertices.
model::FormaPtr _din_varfuri(const geometrie::Varfuri& vf, bool inchisa, const QString& layer);

} // namespace dxf_io
