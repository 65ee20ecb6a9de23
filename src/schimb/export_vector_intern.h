#pragma once

// What the files of the export module share and nobody else calls.

#include "schimb/export_vector.h"

#include <QByteArray>
#include <QRect>
#include <QString>
#include <QTransform>
#include <cstddef>
#include <optional>
#include <vector>

namespace export_vector::intern {

// The PDF bytes with the drawing attached as indented JSON under NUME_ATASAT,
// MIME type application/json on the embedded file itself.
QByteArray ataseaza(const QByteArray& pdf, const model::Document& doc);

// The file name without folder and without its last suffix ("plan.final"
// for plan.final.pdf); a name that starts or ends with its only point keeps it.
QString stem(const QString& cale);

// The longest page side Ghostscript opens, in points after the page's unit
// (2^19): a PDF or EPS page past it would be written and never read.
inline constexpr double MAX_PAGINA_PT = 524288;
inline constexpr double MAX_PAGINA_MM = MAX_PAGINA_PT * 25.4 / 72;

// Appends `_n` of x.
void n_in(QByteArray& o, double x);

// The vector writers, telling `progres` how far they have got; once it says
// stop they raise Oprit, having written nothing.
void scrie_pdf(const QString& cale, const Straturi& straturi_, const model::Document* doc,
               const QString& titlu, const Progres& progres);
void scrie_pdf_foi(const QString& cale, const Straturi& straturi_, const Asezare& a,
                   const model::Document* doc, const QString& titlu, const Progres& progres);
void scrie_svg(const QString& cale, const Straturi& straturi_, const model::Document* doc,
               const QString& titlu, const Progres& progres);
void scrie_eps(const QString& cale, const Straturi& straturi_, const model::Document* doc,
               const QString& titlu, const Progres& progres);

// Tells `progres` the share `f`; raises Oprit when it says stop.
void spune(const Progres& progres, double f);
// The same every 256 layers of a loop over `n`, the share running from `a`
// to `b`.
inline void spune_strat(const Progres& progres, size_t nr, size_t n, double a, double b) {
    if (progres && nr % 256 == 0) spune(progres, a + (b - a) * static_cast<double>(nr) / n);
}

// Path data past this many bytes goes into several path elements: XML
// readers refuse an attribute value of more than 10 MB.
inline constexpr size_t MAX_DATE_SVG = 1'000'000;
// What libxml2 (xmllint, rsvg, Inkscape) takes in one attribute value
// without its huge option, and the base64 text of a picture kept well
// under it.
inline constexpr size_t MAX_ATRIBUT_XML = 10'000'000;
inline constexpr size_t MAX_POZA_SVG = 9'000'000;

// The commands as a painter path under `regula`.
QPainterPath din_comenzi(const std::vector<Comanda>& c, Qt::FillRule regula);

// What the commands' path data can take at most, coordinates within the
// calculation's limit.
size_t marime_maxima(const std::vector<Comanda>& c);

// The commands as pieces of at most `max` bytes of path data that fill, one
// element each, what the whole fills under either rule: islands of subpaths
// whose boxes meet stay whole, and one too large is cut into slabs.
std::vector<std::vector<Comanda>> bucati_umplere(const std::vector<Comanda>& c,
                                                 size_t max = MAX_DATE_SVG);

// The subpaths of the commands (numbered from 0) grouped into islands that
// paint apart: those whose boxes meet, directly or through others; in the
// order of their first subpath. `lucru`, when given, gets the work the
// grouping did (steps of its search), for the tests that bound it.
std::vector<std::vector<size_t>> insule(const std::vector<Comanda>& c, size_t* lucru = nullptr);

// The rings of the commands' subpaths (each closed, as a fill closes it) on
// one side of the line x = v (axa 0) or y = v (axa 1): `peste` keeps what
// lies at or above v. Every winding number on that side is kept.
std::vector<Comanda> decupeaza_latura(const std::vector<Comanda>& c, int axa, double v, bool peste);

// The same lines as pieces to stroke, whole subpaths where they fit and
// overlapping runs of a longer one; pieces painted apart meet where they
// overlap, so a stroke that is not opaque takes its opacity on their group.
std::vector<std::vector<Comanda>> bucati_contur(const std::vector<Comanda>& c,
                                                size_t max = MAX_DATE_SVG);

// Where a large fill was painted on an image, piece by piece (the device
// pixels of each piece's region), while a caller watches: the seams a
// judge looks along.
inline thread_local std::vector<QRect>* regiuni_pictate = nullptr;

// The rows, in a band's own pixels, of every fill the PNG writer hands the
// painter for a band of `randuri` rows (first, last, rows), while a caller
// watches: a fill reaching far past its band costs the painter every row.
struct RanduriPictate {
    double sus, jos;
    int randuri;
};
inline thread_local std::vector<RanduriPictate>* randuri_pictate = nullptr;

// The PNG bytes of the layers under `t` (drawing mm to pixels of a w × h
// image at `dpm` dots a metre), painted and compressed a band of rows at a
// time, `progres` told after each; none once it said stop, and no bytes
// when the image cannot be made.
std::optional<QByteArray> png_pe_benzi(const Straturi& straturi_, const QTransform& t, int w, int h,
                                       int dpm, bool transparent, const Progres& progres);

} // namespace export_vector::intern
