#pragma once

// Reading the vector drawings of other programs: an SVG file, or the first
// page of a PDF file, becomes rectangles, circles, lines and polylines with
// holes in millimetres on the layer "IMPORT". Outlines are recorded exactly
// (bulge arcs, Bezier control points) under nested affine matrices, then
// turned into shapes; what cannot become a shape is counted, not drawn.

#include "baza/dict.h"
#include "baza/tipuri.h"
#include "geometrie/geometrie.h"
#include "model/model.h"

#include <QHash>
#include <QIODevice>
#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

namespace import_vector {

// ---------------------------------------------------------------------------
// Affine matrices in the element order of SVG and PDF: (x, y) maps to
// (a·x + c·y + e, b·x + d·y + f). Not the order of transformari::Matrice;
// there is deliberately no conversion between the two.

struct Matrice {
    double a = 1.0, b = 0.0, c = 0.0, d = 1.0, e = 0.0, f = 0.0;
    bool operator==(const Matrice&) const = default;
};

inline constexpr Matrice ID{};

// `n` first, then `m`: compune(outer, inner).
Matrice compune(const Matrice& m, const Matrice& n);
Punct2 aplica(const Matrice& m, double x, double y);
double _det(const Matrice& m);
// Rotation with one uniform scale, mirrored or not (translation ignored).
bool _similara(const Matrice& m);

// ---------------------------------------------------------------------------
// Limits of one import against hostile files

// Shapes and vertices: dxf_io::MAX_FORME and dxf_io::MAX_VARFURI, as for DXF.
// Elements visited by the SVG walk, clones included.
inline constexpr int64_t MAX_ELEMENTE = 1000000;
// Content-stream operations executed on a PDF page, forms included.
inline constexpr int64_t MAX_OPERATII = 20000000;
inline constexpr int64_t MAX_STARI = 100000;
inline constexpr int64_t MAX_OCTETI = int64_t(1) << 30;

// Counts one import's shapes and vertices; past a limit, or on a vertex that
// is not a finite number, it throws a model::EroareFisier naming the file.
class Buget {
public:
    explicit Buget(QString nume) : nume_(std::move(nume)) {}
    const QString& nume() const { return nume_; }
    void varfuri(int64_t n);
    // Gives back the vertices of a path that was never painted.
    void elibereaza(int64_t n) { varfuri_ -= n; }
    void forme(int64_t n);
    // Shapes still allowed.
    int64_t forme_ramase() const;
    // Beyond MAX_OPERATII operations run, or MAX_ELEMENTE elements visited.
    [[noreturn]] void prea_multe_operatii() const;
    [[noreturn]] void prea_multe_elemente() const;
    // Beyond MAX_STARI graphics states saved at once, or MAX_OCTETI bytes of
    // content decoded and parsed, forms at every run included.
    [[noreturn]] void prea_multe_stari() const;
    [[noreturn]] void prea_multi_octeti() const;
    // Beyond the bytes the forms and resource dictionaries a PDF page refers
    // to may hold (import_vector_qpdf.h); colours past their limits are grey.
    [[noreturn]] void prea_multi_octeti_obiecte() const;
    // Memory ran out on the way: a refusal, never the allocator's own word.
    [[noreturn]] void fara_memorie() const;
    [[noreturn]] void nefinit() const;

    // What one read held or did, for the tests that bound it.
    struct Masura {
        int64_t operanzi = 0; // the most the content parser held at once
        int64_t grupate = 0;  // points of clipping paths grouped into shapes
    };
    Masura masura;

private:
    QString nume_;
    int64_t varfuri_ = 0;
    int64_t forme_ = 0;
};

// ---------------------------------------------------------------------------
// Path builder: points go through `m` into drawing millimetres (Y up)

// Distance under which a line adds no vertex, mm.
inline constexpr double _TOL = 1e-9;

struct Subcale {
    geometrie::Varfuri pts; // never empty
    bool inchis = false;
};

class Cale {
public:
    explicit Cale(const Matrice& matrice, Buget* buget = nullptr) : m(matrice), buget_(buget) {}

    Matrice m;
    std::vector<Subcale> subcai;
    std::optional<Punct2> _start; // caller's coordinates of the latest muta
    Punct2 _ultim{};              // left to the PDF reader's current point
    // A point that is not finite marks the path, kept at the origin, rather
    // than refusing the file: the PDF reader counts such a path beyond the
    // limit, as one beyond it.
    bool tolereaza_nefinit = false;
    bool _nefinit = false;
    // Vertices counted against the budget, to give back with the path.
    int64_t numarate() const { return numarate_; }

    Punct2 _p(double x, double y) const;
    void muta(double x, double y);
    geometrie::Varfuri& _cur();
    void linie(double x, double y);
    void bezier(double x1, double y1, double x2, double y2, double x, double y);
    // Radians; delta positive turns towards increasing angle in caller's coordinates.
    void arc(double cx, double cy, double r, double a0, double delta);
    void elipsa(double cx, double cy, double rx, double ry, double phi, double a0, double delta);
    void inchide();

private:
    void adauga(geometrie::Varfuri& v, Punct2 p, double b);
    // Pieces of at most `pas` radians for a sweep; 0 for a sweep no budget allows.
    int bucati(double delta, double pas) const;
    Buget* buget_;
    int64_t numarate_ = 0;
};

// ---------------------------------------------------------------------------
// Paths to shapes

inline const QString LAYER = QStringLiteral("IMPORT");
// Stroke widths up to this stay the default width, mm.
inline constexpr double GROSIME_SUBTIRE = 0.100001;

// Unnamed shapes on `layer`; open subpaths of `cale` that come back to their
// start are closed in place first. A closed subpath is a hole of the one that
// holds it, or a shape of its own. Subpaths and shapes beyond the limit of
// typed values are left out and added to `dincolo`.
QList<model::FormaPtr> _forme_din_cale(Cale& cale, const std::optional<QString>& umplere,
                                       const std::optional<QString>& contur,
                                       const QString& layer = LAYER,
                                       std::optional<double> grosime = std::nullopt,
                                       double opacitate = 1.0, int* dincolo = nullptr);
// How many shapes `_forme_din_cale` makes of `cale` with such paints, none
// made; what it leaves out beyond the limit is added to `dincolo`. A count
// past `limita` may stop early at a number past it, all the caller needs to
// refuse the path: rings whose boxes touch no other's are each a shape.
int _numar_forme(Cale& cale, bool umplere, bool contur, int* dincolo = nullptr,
                 int64_t limita = std::numeric_limits<int64_t>::max());
// Of closed rings, how many have a box that touches no other ring's box:
// nothing holds them, so each is a shape. The count may stop once past
// `pana_la`.
int64_t _departe_de_toate(const std::vector<const geometrie::Varfuri*>& inchise,
                          int64_t pana_la = std::numeric_limits<int64_t>::max());
double _arie_cutie(const geometrie::Varfuri& vf);
// QColor's "#rrggbb" of a colour text; absent stays absent.
std::optional<QString> _culoare(const std::optional<QString>& c);

// ---------------------------------------------------------------------------
// SVG values, styles and path data. Malformed values throw EroareSvg, which
// the document reader turns into a message naming the file.

class EroareSvg : public model::EroareFisier {
public:
    using model::EroareFisier::EroareFisier;
};
// A number past a double's range: what holds it is lost, counted with the
// shapes beyond the limit, as the PDF reader counts such a path.
class EroareNefinit : public EroareSvg {
public:
    using EroareSvg::EroareSvg;
};

// Unit -> millimetres; the empty unit is one pixel at 96 per inch.
const DictOrdonat<QString, double>& _MM();
// Style properties that pass from a parent to its children.
const QStringList& _MOSTENITE();

// One element of a parsed file. The tree is flat, children are indices, so
// deep nesting costs no stack anywhere.
struct Element {
    QString tag; // "{namespace}local" or "local"
    QString local;
    // Attributes without a namespace; a handful each, so a list beats a hash.
    std::vector<std::pair<QString, QString>> atribute;
    std::optional<QString> href_xlink; // the XLink href
    std::optional<QString> text;       // character data before the first child
    std::vector<int> copii;
    const QString* atribut(const QString& nume) const;
};
struct Arbore {
    std::vector<Element> el; // el[0] is the root; document order
};
// Parses SVG text; an XML error throws EroareSvg naming its line.
Arbore _arbore(QIODevice& sursa);

using Stil = QHash<QString, QString>;
using Css = QHash<QString, Stil>;
using Iduri = QHash<QString, int>;

QString _local(const QString& tag);
// A length: a number, then a unit SVG knows (or a percent sign, which gives
// `implicit`), white space around; "auto" and an absent text give
// `implicit`. Anything else throws EroareSvg, a number past a double's range
// EroareNefinit.
std::optional<double> _lungime(const std::optional<QString>& text,
                               std::optional<double> implicit = std::nullopt);
// An attribute's number as it stands: absent, a number (a unit or percent
// sign after it ignored), a text that is no number, or a number past a
// double's range.
struct Valoare {
    enum Fel { LIPSA, NUMAR, STRICAT, NEFINIT };
    Fel fel = LIPSA;
    double v = 0.0;
    bool operator==(const Valoare&) const = default;
};
Valoare _valoare(const std::optional<QString>& text);
// The number of `_valoare`, else `implicit`.
double _numar(const std::optional<QString>& text, double implicit = 0.0);
// A transform list: items "name(numbers)" apart by white space or commas,
// each with the numbers it takes; "none" and an absent or empty text are the
// identity. Anything else throws EroareSvg, a number past a double's range
// EroareNefinit: the element that holds it is left out.
Matrice _transform(const std::optional<QString>& text);

// The rules of the document's style sheets that can apply: selectors that
// are "." and a class, or "#" and an id, its elements have, with the
// properties the reader takes. One pass over each sheet; `pasi`, when
// given, gets the characters it looked at.
Css _css(const Arbore& a, int64_t* pasi = nullptr);
Stil _stil(const Element& el, const Css& css, const Stil& parinte);
// What a paint that refers to something leaves out: nothing (BUNA); the
// paint, when the reference reaches no gradient or pattern (no element, one
// of another kind, a chain of links that ends in none) and no fallback
// colour follows it (NICIUNA); or what another file holds, which is never
// opened, whatever stands in for it (ALT_FISIER).
enum class Trimitere { BUNA, NICIUNA, ALT_FISIER };
// A paint's colour; `opacitate`, when given, gets the paint's own opacity
// (a gradient's, 1 for a flat colour). A referenced gradient is the mean of
// its stops' colours, each weighed by its opacity; it paints nothing when
// every stop is fully transparent, or when neither it nor the gradients it
// links to have stops. A reference that reaches none paints its fallback,
// else nothing, as `trimitere` tells.
std::optional<QString> _culoare_svg(const std::optional<QString>& text, const Arbore& a,
                                    const Iduri& ids,
                                    const QString& curenta = QStringLiteral("#000000"),
                                    double* opacitate = nullptr, Trimitere* trimitere = nullptr);
// Whether a paint refers to a pattern, which no flat colour stands for.
bool _umplere_model(const QString& text, const Arbore& a, const Iduri& ids);

// The tokens of path data up to the first character that is none.
QStringList _numere_cale(const QString& text);
// Draws the data into `cale` up to its first flaw, then throws EroareSvg; a
// number past a double's range throws EroareNefinit.
void _cale_svg(Cale& cale, const std::optional<QString>& d);
void _arc_svg(Cale& cale, double x1, double y1, double rx, double ry, double rot, double mare,
              double sens, double x2, double y2);
// The pairs of a point list, numbers apart by white space, commas or a sign;
// a number run into anything else, or one left without its pair, throws
// EroareSvg, one past a double's range EroareNefinit.
std::vector<Punct2> _puncte_lista(const std::optional<QString>& text);

// The matrix that puts the box (vx, vy, vw, vh) into a viewport of w by h
// at the origin, by a preserveAspectRatio text (empty: centred, meet).
Matrice _vedere(double vx, double vy, double vw, double vh, double w, double h,
                const QString& aspect);

// ---------------------------------------------------------------------------
// Entry

// The shapes a reader brought and, per skipped kind (translated), how many.
struct CitireForme {
    QList<model::FormaPtr> forme;
    DictOrdonat<QString, int> sarite;
};

struct Rezultat {
    model::Document* doc = nullptr;
    QStringList noi;
    DictOrdonat<QString, int> sarite;
};

// Reads `cale` (".svg" or ".pdf") into `doc`, which changes only when the
// whole file was read. Failures are model::EroareFisier.
Rezultat citeste(const QString& cale, model::Document& doc);
// Names the shapes, adds them and their layers; the new names in order.
QStringList _adauga(model::Document& doc, const QList<model::FormaPtr>& forme);

CitireForme _citeste_svg(const QString& cale);
// What one PDF read ran and held, refused or not: for the tests and
// benchmarks that bound it.
struct CostPdf {
    int64_t rulate = 0;  // operations run, forms replayed included
    int64_t obiecte = 0; // entries of the reader's object tables
    int64_t octeti = 0;  // what they hold
    int64_t parti = 0;   // parts of colour functions read
    int64_t pasi = 0;    // steps of colour functions run
};
// `cost` and `masura`, when given, get what the read ran and held, refused
// or not.
CitireForme _citeste_pdf(const QString& cale, CostPdf* cost = nullptr,
                         Buget::Masura* masura = nullptr);
// A colour from 1 (grey), 3 (RGB) or 4 (CMYK) numbers; other counts none.
std::optional<QString> _culoare_pdf(const std::vector<double>& v);

// Makes the editor's open, import and drop read these files.
void instaleaza();

} // namespace import_vector
