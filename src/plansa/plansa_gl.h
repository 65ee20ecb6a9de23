#pragma once

// The offscreen batch renderer of the canvas: the plain shapes of the whole
// drawing in one static vertex buffer, drawn into a picture of any view with
// a few multi-range draw calls. Painting order survives the grouping through
// depth: every shape entry has a depth of its own, later entries nearer.
// Hiding and highlighting filter the per-entry ranges before each call and
// never touch the buffer.
//
// The private context is current only inside the renderer's own calls.

#include "baza/eroare.h"
#include "baza/tipuri.h"
#include "geometrie/geometrie.h"

#include <Eigen/Core>
#include <QImage>
#include <QVariantList>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class QOffscreenSurface;
class QOpenGLContext;
class QOpenGLFramebufferObject;
class QOpenGLFunctions_2_1;

namespace plansa_gl {

// Every failure of the renderer: the message is the one line that the
// canvas writes to standard error before it falls back to the painter.
class EroareGL : public Eroare {
public:
    using Eroare::Eroare;
};

extern const char* const _VS;
extern const char* const _FS;
inline constexpr int ESANTIOANE = 4; // samples asked for the framebuffer
inline constexpr int _PAS = 7;       // floats per vertex

// Rows (x, y) in drawing millimetres.
using Tablou = Eigen::Array<double, Eigen::Dynamic, 2, Eigen::RowMajor>;
using TablouPtr = std::shared_ptr<const Tablou>;
// (red, green, blue, alpha) from 0 to 1, not premultiplied.
using Culoare = std::array<double, 4>;
// One element per shape entry of the last upload.
using Masca = std::vector<bool>;

// The segment ends of the contours, two rows per segment; a closed contour
// includes the piece from its last point back to the first.
// With `pas`, a point nearer than `pas` to the one kept before it is left
// out (a contour's last point stays): under multisampling, segments shorter
// than a pixel lose coverage and a dense curve looks dotted.
Tablou linii(const std::vector<geometrie::Contur>& contururi, double pas = 0);
// Triangle corners, three rows per triangle, covering the even-odd fill of
// the closed contours (each repaired first).
Tablou triunghiuri(const std::vector<geometrie::Contur>& contururi);
// The same within `lucru`, the work left, in about microseconds; none, with
// the work done taken off, when the next step would go past what is left.
// Before any GEOS step the rings' edges are counted where they cross and
// touch, the count stopped at what the work left pays for: each meeting
// costs LUCRU_INTALNIRE, and a ring that meets itself k times costs
// LUCRU_REPARARE * k^1.5 more to repair (a star of 200 points crossing
// itself 19,600 times takes GEOS a minute and a half). Then each ring's
// repair and each combining of two areas count their points, the cutting
// into triangles PESO_TRIUNGHIURI times the area's (points on one circle
// cost it that much).
std::optional<Tablou> triunghiuri(const std::vector<geometrie::Contur>& contururi, size_t& lucru);
inline constexpr size_t PESO_TRIUNGHIURI = 40;
inline constexpr size_t LUCRU_INTALNIRE = 20;
inline constexpr double LUCRU_REPARARE = 40;
// Events of the count's sweep per unit of work.
inline constexpr size_t PASI_PE_LUCRU = 8;
// The GEOS steps `triunghiuri` has run in this process, on any thread, and
// the points they were given: a time-free measure of the work for tests.
size_t pasi_geos();
size_t puncte_geos();
// The work the contours' fill takes when they neither overlap nor cross.
size_t lucru_minim(const std::vector<geometrie::Contur>& contururi);
// The work one upload may spend cutting fills into triangles: about a fifth
// of a second. A drawing that brings more new fills at once (a traced
// picture) has the rest filled by the painter until later uploads take
// them, and a fill that costs more than a whole upload stays the painter's.
inline constexpr size_t LUCRU_TRIUNGHIURI = 200000;

// One shape of the drawing, in painting order.
struct Forma {
    TablouPtr lin; // null or no rows: no outline
    std::optional<Culoare> cul_l;
    double lat = 1.3; // logical pixels; also the outline's group
    TablouPtr tri;    // null or no rows: no fill
    std::optional<Culoare> cul_u;
};

// ("u", 1.0) opaque fills, ("u", 0.0) translucent fills, ("l", width) outlines.
struct CheieGrup {
    char fel = 'u';
    double v = 0.0;
    bool operator==(const CheieGrup&) const = default;
};
// One range of the buffer per member entry, in entry order.
struct Grup {
    std::vector<int32_t> primele;
    std::vector<int32_t> cate;
    std::vector<int64_t> idx;
};

class Randare {
public:
    // The renderer, or null when it is switched off (a non-empty
    // QUILVANE_FARA_GL, silently) or cannot be made (one line on standard error).
    static std::unique_ptr<Randare> creeaza();

    // Raises EroareGL when the context, the shaders or the buffer cannot be made.
    Randare();
    ~Randare();
    Randare(const Randare&) = delete;
    Randare& operator=(const Randare&) = delete;

    // Replaces the uploaded drawing unless `cheie` equals the last accepted
    // one. `origine` is subtracted from every vertex before it is stored as
    // float32. On failure nothing is left recorded, so the next call uploads.
    void pune(const QVariantList& cheie, const std::vector<Forma>& forme, Punct2 origine);

    // The uploaded drawing in the view (z, tx, ty) as a premultiplied image of
    // logical size W x H at `dpr`. `ascunse`: entries left out; `alese`: entries
    // whose outlines are drawn again on top in `cul_alese` at `lat_alese`.
    // A mask shorter than the entry count is an error.
    QImage deseneaza(double W, double H, double dpr, double z, double tx, double ty,
                     const std::optional<Masca>& ascunse = std::nullopt,
                     const std::optional<Masca>& alese = std::nullopt,
                     Culoare cul_alese = {1.0, 0.5, 0.0, 1.0}, double lat_alese = 2.4);

    // The largest logical side of a picture at that pixel ratio.
    double latime_max(double dpr) const;

    std::unique_ptr<QOpenGLContext> ctx;
    std::unique_ptr<QOffscreenSurface> supr;
    QOpenGLFunctions_2_1* gl = nullptr;
    unsigned prog = 0;
    int a_pos = -1, a_cul = -1;
    int u_tr = -1, u_inloc = -1;
    unsigned vbo = 0;
    int max_lat = 0; // device pixels
    std::unique_ptr<QOpenGLFramebufferObject> fbo;
    int esantioane = ESANTIOANE;
    std::optional<QVariantList> cheie;
    std::vector<std::pair<CheieGrup, Grup>> bucati; // in drawing order
    int forme = 0;
    Punct2 origine{0.0, 0.0};
    qint64 octeti = 0;       // size of the last upload
    bool are_buffer = false; // the buffer has storage of `octeti` bytes

    void _multe(unsigned mod, const std::vector<int32_t>& primele, const std::vector<int32_t>& cate,
                const std::vector<bool>* masca);

private:
    void _verifica(const char* pas);
};

} // namespace plansa_gl
