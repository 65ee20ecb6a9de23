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

#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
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

// Counts one import's shapes and vertices; past a limit, or on a vertex that
// is not a finite number, it throws a model::EroareFisier naming the file.
class Buget {
public:
    explicit Buget(QString nume) : nume_(std::move(nume)) {}
    const QString& nume() const { return nume_; }
    void varfuri(int64_t n);
    void forme(int64_t n);
    [[noreturn]] void prea_complex() const;
    [[noreturn]] void nefinit() const;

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
};

// ---------------------------------------------------------------------------
// Paths to shapes

inline const QString LAYER = QStringLiteral("IMPORT");
// Stroke widths up to this stay the default width, mm.
inline constexpr double GROSIME_SUBTIRE = 0.100001;

// Unnamed shapes on `layer`; open subpaths of `cale` that come back to their
// start are closed in place first.
QList<model::FormaPtr> _forme_din_cale(Cale& cale, const std::optional<QString>& umplere,
                                       const std::optional<QString>& contur,
                                       const QString& layer = LAYER,
                                       std::optional<double> grosime = std::nullopt,
                                       double opacitate = 1.0);
double _arie_cutie(const geometrie::Varfuri& vf);
// QColor's "#rrggbb" of a colour text; absent stays absent.
std::optional<QString> _culoare(const std::optional<QString>& c);

} // namespace import_vector
