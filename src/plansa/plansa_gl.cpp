// The offscreen batch renderer: vertex arrays from contours, one upload of
// the whole drawing, pictures of any view.

#include "plansa/plansa_gl.h"

#include "geometrie/geos.h"
#include "geometrie/intalniri.h"
#include "plansa/plansa_desen_intern.h"

#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QOpenGLFramebufferObjectFormat>
#include <QOpenGLFunctions_2_1>
#include <QOpenGLVersionFunctionsFactory>
#include <QSurfaceFormat>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>

#ifndef GL_MAX_RENDERBUFFER_SIZE
// Turns contours into line and triangle arrays and draws them from one vertex buffer into
// offscreen images. linii and triunghiuri build the arrays on the CPU; Randare owns the context,
// program and buffer. After creeaza succeeds, pune uploads a drawing under a key, and deseneaza
// then renders view after view of it, since zoom, offset, hidden shapes and highlight are uniforms
// or choices of vertex ranges. A shape's place in the list becomes a depth, which lets draws be
// grouped by state instead of following the list.
#define GL_MAX_RENDERBUFFER_SIZE 0x84E8
#endif
#ifndef GL_MULTISAMPLE
#define GL_MULTISAMPLE 0x809D
#endif

namespace plansa_gl {

// tr carries a scale in xy and an offset in zw. inloc replaces the vertex colour when its alpha is
// above zero, so setting it to four zeros brings back the shapes' own colours.
const char* const _VS = R"(#version 120
attribute vec3 pos;
attribute vec4 cul;
uniform vec4 tr;
uniform vec4 inloc;
varying vec4 v_cul;
void main() {
    gl_Position = vec4(pos.x * tr.x + tr.z, pos.y * tr.y + tr.w, pos.z, 1.0);
    v_cul = inloc.a > 0.0 ? inloc : cul;
}
)";

const char* const _FS = R"(#version 120
varying vec4 v_cul;
void main() {
    gl_FragColor = v_cul;
}
)";

namespace {

EroareGL eroare(const char* text) {
    return EroareGL(QString::fromUtf8(text));
}

// Releases the context on every way out of a block that made it current.
class Curent {
public:
    // A failed makeCurrent throws before the object exists, so the destructor does not run for it.
    // Only a reference is kept: the context must outlive this object.
    Curent(QOpenGLContext& ctx, QOffscreenSurface& supr) : ctx_(ctx) {
        if (!ctx_.makeCurrent(&supr)) throw eroare("contextul OpenGL nu porneste");
    }
    ~Curent() { ctx_.doneCurrent(); }
    Curent(const Curent&) = delete;
    Curent& operator=(const Curent&) = delete;

private:
    QOpenGLContext& ctx_;
};

// Points of a contour without the repeated first point of a closed one.
std::vector<Punct2> fara_capat(const geometrie::Contur& c) {
    // The comparison is exact and one point at most is dropped: A B C A becomes A B C, while a
    // lone point stays.
    std::vector<Punct2> r = c.puncte;
    if (r.size() > 1 && r.front() == r.back()) r.pop_back();
    return r;
}

using geos::Geometrie;

// The polygons of a geometry, collections walked through: a repaired ring may
// come back with stray lines or points beside its areas.
void poligoane(const GEOSGeometry* g, std::vector<Geometrie>& r) {
    // Polygons are cloned because a member still belongs to its collection. Lines, points and
    // empty polygons match no branch and are dropped.
    const int t = geos::tip(g);
    if (t == GEOS_POLYGON) {
        if (!geos::e_gol(g)) r.push_back(geos::clona(g));
        return;
    }
    if (t == GEOS_MULTIPOLYGON || t == GEOS_GEOMETRYCOLLECTION)
        for (int i = 0; i < geos::numar_membri(g); ++i)
            poligoane(geos::membru(g, i), r);
}

// Consumes p. An empty list gives an empty multipolygon, so a ring that repairs to nothing still
// yields a geometry that can be combined.
Geometrie multipoligon(std::vector<Geometrie> p) {
    std::vector<GEOSGeometry*> brute;
    brute.reserve(p.size());
    for (auto& g : p)
        brute.push_back(g.get());
    GEOSGeometry* c =
        brute.empty()
            ? GEOSGeom_createEmptyCollection_r(geos::context(), GEOS_MULTIPOLYGON)
            : GEOSGeom_createCollection_r(geos::context(), GEOS_MULTIPOLYGON, brute.data(),
                                          static_cast<unsigned>(brute.size()));
    // GEOS took ownership of the members when the collection was made, so the wrappers must let go
    // before they are destroyed, or each member would be freed twice.
    for (auto& g : p)
        (void)g.release();
    return geos::verifica(c);
}

} // namespace

// ---------------------------------------------------------------------------
// Vertex arrays

Tablou linii(const std::vector<geometrie::Contur>& contururi, double pas) {
    // Filled only for a positive step; otherwise puncte hands out the contours' own points, with
    // no copy.
    std::vector<std::vector<Punct2>> rare;
    if (pas > 0) {
        rare.reserve(contururi.size());
        for (const geometrie::Contur& c : contururi)
            rare.push_back(plansa::desen::rarit(c.puncte, pas));
    }
    const auto puncte = [&](size_t i) -> const std::vector<Punct2>& {
        return pas > 0 ? rare[i] : contururi[i].puncte;
    };
    // Counts rows first so the table is allocated once; this loop and the filling loop must agree
    // on what they skip. Four points make 4 segments and 8 rows when closed, 3 segments and 6 rows
    // when open.
    Eigen::Index randuri = 0;
    for (size_t j = 0; j < contururi.size(); ++j) {
        const auto n = static_cast<Eigen::Index>(puncte(j).size());
        if (n >= 2) randuri += 2 * (contururi[j].inchisa ? n : n - 1);
    }
    Tablou r(randuri, 2);
    Eigen::Index k = 0;
    for (size_t j = 0; j < contururi.size(); ++j) {
        const std::vector<Punct2>& p = puncte(j);
        const size_t n = p.size();
        if (n < 2) continue;
        const size_t segmente = contururi[j].inchisa ? n : n - 1;
        for (size_t i = 0; i < segmente; ++i) {
            const Punct2& a = p[i];
            // The modulo matters only for the last segment of a closed contour, which returns to
            // point 0.
            const Punct2& b = p[(i + 1) % n];
            r(k, 0) = a.x;
            r(k, 1) = a.y;
            r(k + 1, 0) = b.x;
            r(k + 1, 1) = b.y;
            k += 2;
        }
    }
    return r;
}

// Counts GEOS steps across calls: one per ring repaired, one per pair combined, one per
// triangulation. Three rings with a non-empty area add 3 + 2 + 1 = 6. It is atomic, so threads may
// add to it at once.
std::atomic<size_t>& pasi_geos_() {
    static std::atomic<size_t> n{0};
    return n;
}

// Sums the points handed to those same steps, as a measure of their size.
std::atomic<size_t>& puncte_geos_() {
    static std::atomic<size_t> n{0};
    return n;
}

size_t pasi_geos() {
    return pasi_geos_().load();
}

size_t puncte_geos() {
    return puncte_geos_().load();
}

// Fills the area covered by an odd number of rings: a square inside another is covered twice and
// becomes a hole. lucru is a work budget reduced in place, also when the call gives up. An empty
// optional means the budget would not do; a table of no rows means there is nothing to fill.
std::optional<Tablou> triunghiuri(const std::vector<geometrie::Contur>& contururi, size_t& lucru) {
    GEOSContextHandle_t cx = geos::context();
    // Charges all of the cost or none of it: on refusal lucru stays as it was.
    const auto ia = [&lucru](size_t cost) {
        if (cost > lucru) return false;
        lucru -= cost;
        return true;
    };
    const auto puncte = [cx](const Geometrie& g) {
        const int n = GEOSGetNumCoordinates_r(cx, g.get());
        return n > 0 ? static_cast<size_t>(n) : size_t{0};
    };
    const auto pas = [](size_t marime) {
        ++pasi_geos_();
        puncte_geos_() += marime;
    };
    std::vector<std::vector<Punct2>> inele;
    for (const geometrie::Contur& c : contururi) {
        if (!c.inchisa || c.puncte.size() < 3) continue;
        std::vector<Punct2> pts = fara_capat(c);
        // A ring needs three distinct corners; fewer cover nothing.
        if (pts.size() >= 3) inele.push_back(std::move(pts));
    }
    // What GEOS meets grows with where the edges cross and touch, not with
    // the points: counted first, each count stopped where the work left
    // could no longer pay for what it found.
    const size_t minim = lucru_minim(contururi);
    // minim is held back here, not charged. The limits below offer the crossings only what exceeds
    // it, and the later steps pay for themselves through ia.
    if (minim > lucru) return std::nullopt;
    // Counting is work too and is charged even when it hits its limit. The charge is capped at
    // what is left, since an unsigned lucru would wrap round below zero.
    const auto numara = [&lucru](const std::vector<const geometrie::Puncte*>& r, size_t limita) {
        const geometrie::Intalniri m = geometrie::intalniri(r, limita);
        lucru -= std::min(lucru, m.pasi / PASI_PE_LUCRU);
        return m;
    };
    std::vector<const geometrie::Puncte*> toate;
    toate.reserve(inele.size());
    for (const auto& r : inele)
        toate.push_back(&r);
    // lucru is at least minim here, so the subtraction cannot wrap. With 100 units to spare and a
    // meeting priced at 30, the limit is 3 + 1 = 4, one more than could be paid for.
    const geometrie::Intalniri m = numara(toate, (lucru - minim) / LUCRU_INTALNIRE + 1);
    if (m.depasit || !ia(LUCRU_INTALNIRE * m.total())) return std::nullopt;
    // With no meeting among all the rings, no ring can cross itself, and the counts per ring are
    // skipped.
    if (m.total() > 0)
        for (const auto& r : inele) {
            // A ring's repair meets its own crossings once per face they
            // make: its cost grows as their number to the power 1.5.
            const double rest = static_cast<double>(lucru > minim ? lucru - minim : 0);
            // Solves LUCRU_REPARARE * k * sqrt(k) = rest for k. A rest of eight times
            // LUCRU_REPARARE pays for k = 4, as 4 * sqrt(4) = 8; the added one makes up for the
            // truncation. rest is clamped at zero because the counts before may have eaten into
            // minim.
            const auto limita = static_cast<size_t>(std::pow(rest / LUCRU_REPARARE, 2.0 / 3.0)) + 1;
            const geometrie::Intalniri proprii = numara({&r}, limita);
            const double k = static_cast<double>(proprii.total());
            if (proprii.depasit || !ia(static_cast<size_t>(LUCRU_REPARARE * k * std::sqrt(k))))
                return std::nullopt;
        }

    std::vector<Geometrie> arii;
    for (const std::vector<Punct2>& pts : inele) {
        if (!ia(pts.size())) return std::nullopt;
        const Geometrie inel = geos::poligon(pts);
        pas(pts.size());
        // A ring that crosses itself is not a valid polygon, and overlay operations need valid
        // input. A bow tie, for instance, comes back as two triangles, which multipoligon joins
        // again into one entry for the ring.
        const Geometrie valid = geos::verifica(GEOSMakeValid_r(cx, inel.get()));
        std::vector<Geometrie> parti;
        poligoane(valid.get(), parti);
        arii.push_back(multipoligon(std::move(parti)));
    }
    // Combined in pairs, neighbours first: a chain would meet the whole area
    // made so far at every ring, a tree meets each edge once per level.
    while (arii.size() > 1) {
        // Each pass about halves the list: five areas become 3, then 2, then 1. Every pair is paid
        // for by its points before GEOS is called, so a refusal comes before the costly step.
        std::vector<Geometrie> urm;
        urm.reserve((arii.size() + 1) / 2);
        for (size_t i = 0; i + 1 < arii.size(); i += 2) {
            const size_t n = puncte(arii[i]) + puncte(arii[i + 1]);
            if (!ia(n)) return std::nullopt;
            pas(n);
            urm.push_back(
                geos::verifica(GEOSSymDifference_r(cx, arii[i].get(), arii[i + 1].get())));
        }
        // An area without a partner goes up to the next level unchanged and keeps its place at the
        // end.
        if (arii.size() % 2) urm.push_back(std::move(arii.back()));
        arii = std::move(urm);
    }
    // Nothing to fill is an answer, not a refusal, hence an empty table instead of an empty
    // optional.
    if (arii.empty() || geos::e_gol(arii.front().get())) return Tablou(0, 2);
    const Geometrie& arie = arii.front();
    if (!ia(PESO_TRIUNGHIURI * puncte(arie))) return std::nullopt;
    pas(puncte(arie));
    const Geometrie t = geos::verifica(GEOSConstrainedDelaunayTriangulation_r(cx, arie.get()));
    const int n = geos::e_gol(t.get()) ? 0 : geos::numar_membri(t.get());
    Tablou r(3 * static_cast<Eigen::Index>(n), 2);
    Eigen::Index k = 0;
    for (int i = 0; i < n; ++i) {
        const std::vector<Punct2> inel = geos::puncte(geos::exterior(geos::membru(t.get(), i)));
        // A triangle's exterior ring has four points, the last repeating the first; the first
        // three are its corners.
        if (inel.size() < 3) continue;
        for (int j = 0; j < 3; ++j) {
            r(k, 0) = inel[static_cast<size_t>(j)].x;
            r(k, 1) = inel[static_cast<size_t>(j)].y;
            ++k;
        }
    }
    // Skipped members leave unused rows at the end; this cuts them off and keeps the rows already
    // written.
    r.conservativeResize(k, 2);
    return r;
}

// Prices each point of a closed contour once for its ring and PESO_TRIUNGHIURI times for the
// triangulation: a closed square of 4 points costs 4 * (1 + PESO_TRIUNGHIURI). Meetings and the
// combining of pairs are left out, so a budget that covers this may still run out.
size_t lucru_minim(const std::vector<geometrie::Contur>& contururi) {
    size_t n = 0;
    for (const geometrie::Contur& c : contururi)
        if (c.inchisa && c.puncte.size() >= 3) n += c.puncte.size();
    return n * (1 + PESO_TRIUNGHIURI);
}

Tablou triunghiuri(const std::vector<geometrie::Contur>& contururi) {
    // The largest size_t serves as no limit, which is why the optional is dereferenced without a
    // test.
    size_t fara_margine = SIZE_MAX;
    return *triunghiuri(contururi, fara_margine);
}

// ---------------------------------------------------------------------------
// The renderer

std::unique_ptr<Randare> Randare::creeaza() {
    // Any non-empty value of the variable turns the renderer off. Callers must expect a null
    // pointer, both here and when construction throws.
    if (!qEnvironmentVariableIsEmpty("QUILVANE_FARA_GL")) return nullptr;
    try {
        return std::make_unique<Randare>();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "Quilvane: plansa fara OpenGL: %s\n", e.what());
        std::fflush(stderr);
        return nullptr;
    }
}

void Randare::_verifica(const char* pas) {
    // Needs a current context. OpenGL keeps an error flag until it is read, so the step named is
    // where the error was noticed, and may come after the call that caused it.
    const GLenum e = gl->glGetError();
    if (e == GL_NO_ERROR) return;
    // Drain the flags, so that the next step reports only its own errors.
    for (int i = 0; i < 16 && gl->glGetError() != GL_NO_ERROR; ++i) {
    }
    throw EroareGL(QStringLiteral("eroarea OpenGL 0x%1 la %2")
                       .arg(static_cast<unsigned>(e), 4, 16, QLatin1Char('0'))
                       .arg(QString::fromLatin1(pas)));
}

namespace {

// The caller owns the shader returned and must delete it. A shader that fails to compile is
// deleted here, after its log is read and before the throw.
unsigned compileaza(QOpenGLFunctions_2_1& gl, GLenum fel, const char* sursa, const char* nume) {
    const GLuint s = gl.glCreateShader(fel);
    if (!s) throw EroareGL(QStringLiteral("shaderul %1 nu se poate face").arg(nume));
    gl.glShaderSource(s, 1, &sursa, nullptr);
    gl.glCompileShader(s);
    GLint ok = 0;
    gl.glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char jurnal[1024] = {};
        gl.glGetShaderInfoLog(s, sizeof jurnal, nullptr, jurnal);
        gl.glDeleteShader(s);
        throw EroareGL(QStringLiteral("shaderul %1 nu se compileaza: %2")
                           .arg(QString::fromLatin1(nume), QString::fromUtf8(jurnal).trimmed()));
    }
    return s;
}

} // namespace

// If anything below throws, the destructor does not run: ctx and supr are freed by their own
// pointers, and the OpenGL objects made so far go with the context.
Randare::Randare() : ctx(std::make_unique<QOpenGLContext>()) {
    QSurfaceFormat format;
    format.setDepthBufferSize(24);
    // Without an explicit version the offscreen platform reports 2.0, and the
    // 2.1 functions are then refused although the driver has them.
    format.setVersion(2, 1);
    ctx->setFormat(format);
    if (!ctx->create()) throw eroare("contextul OpenGL nu se poate face");
    supr = std::make_unique<QOffscreenSurface>();
    // Takes the format the context really got, which may differ from the one asked for; surface
    // and context must match to be made current.
    supr->setFormat(ctx->format());
    supr->create();

    const Curent curent(*ctx, *supr);
    if (ctx->isOpenGLES()) throw eroare("contextul OpenGL este ES, nu desktop");
    gl = QOpenGLVersionFunctionsFactory::get<QOpenGLFunctions_2_1>(ctx.get());
    if (!gl || !gl->initializeOpenGLFunctions()) throw eroare("functiile OpenGL 2.1 lipsesc");
    if (!ctx->getProcAddress("glMultiDrawArrays")) throw eroare("glMultiDrawArrays lipseste");
    gl->glGetError(); // what the platform left behind is not ours

    const GLuint vs = compileaza(*gl, GL_VERTEX_SHADER, _VS, "de varfuri");
    GLuint fs = 0;
    try {
        fs = compileaza(*gl, GL_FRAGMENT_SHADER, _FS, "de fragmente");
    } catch (...) {
        gl->glDeleteShader(vs);
        throw;
    }
    prog = gl->glCreateProgram();
    gl->glAttachShader(prog, vs);
    gl->glAttachShader(prog, fs);
    gl->glLinkProgram(prog);
    // Shaders still attached are only marked for deletion and live as long as the program, so
    // _deleting them here leaves prog as their sole owner.
    gl->glDeleteShader(vs);
    gl->glDeleteShader(fs);
    GLint legat = 0;
    gl->glGetProgramiv(prog, GL_LINK_STATUS, &legat);
    if (!legat) {
        char jurnal[1024] = {};
        gl->glGetProgramInfoLog(prog, sizeof jurnal, nullptr, jurnal);
        throw EroareGL(QStringLiteral("programul OpenGL nu se leaga: %1")
                           .arg(QString::fromUtf8(jurnal).trimmed()));
    }
    _verifica("program");
    a_pos = gl->glGetAttribLocation(prog, "pos");
    a_cul = gl->glGetAttribLocation(prog, "cul");
    u_tr = gl->glGetUniformLocation(prog, "tr");
    u_inloc = gl->glGetUniformLocation(prog, "inloc");
    // A location of -1 means the linked program has no such input. deseneaza casts the attribute
    // locations to unsigned, so a negative one must not get past this point.
    if (a_pos < 0 || a_cul < 0 || u_tr < 0 || u_inloc < 0)
        throw eroare("programul OpenGL nu are intrarile cerute");
    gl->glGenBuffers(1, &vbo);
    _verifica("glGenBuffers");
    GLint textura = 0, randare = 0;
    gl->glGetIntegerv(GL_MAX_TEXTURE_SIZE, &textura);
    gl->glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &randare);
    // A limit that was not reported takes the other's value, and the smaller of the two counts:
    // 16384 and 8192 give 8192. If neither is known, max_lat is 1.
    if (textura <= 0) textura = randare;
    if (randare <= 0) randare = textura;
    max_lat = std::max(1, std::min(textura, randare));
    gl->glGetError();
}

// OpenGL objects can be deleted only with their context current, so the framebuffer is reset here
// instead of being left to the member's own destruction.
Randare::~Randare() {
    if (!ctx || !supr || !gl) return;
    if (!ctx->makeCurrent(supr.get())) return;
    fbo.reset();
    if (vbo) gl->glDeleteBuffers(1, &vbo);
    if (prog) gl->glDeleteProgram(prog);
    ctx->doneCurrent();
}

// Converts device pixels to logical ones: 8192 at a dpr of 2 allows 4096. A dpr below 1 counts as
// 1.
double Randare::latime_max(double dpr) const {
    return max_lat / std::max(dpr, 1.0);
}

// Entries under an unchanged key are not compared, so the key must change with anything that
// affects the vertices: points, colours, widths, order or origin. After a failure the key is
// cleared, and the same call tries again.
void Randare::pune(const QVariantList& k, const std::vector<Forma>& intrari, Punct2 o) {
    if (cheie && *cheie == k) return;
    cheie = k;
    origine = o;
    forme = static_cast<int>(intrari.size());
    try {
        const double n = static_cast<double>(std::max<size_t>(intrari.size(), 1));

        // t borrows its table from intrari, so these lists must not outlive the call.
        struct Membru {
            const Tablou* t;
            float z;
            Culoare c;
            int64_t i;
        };
        std::vector<std::pair<CheieGrup, std::vector<Membru>>> grupuri;
        const auto grup = [&grupuri](CheieGrup c) -> std::vector<Membru>& {
            for (auto& [k2, m] : grupuri)
                if (k2 == c) return m;
            grupuri.emplace_back(c, std::vector<Membru>{});
            return grupuri.back().second;
        };
        for (size_t i = 0; i < intrari.size(); ++i) {
            const Forma& f = intrari[i];
            // Later shapes get smaller depths and so lie in front: three shapes get 0.9, 0.3 and
            // -0.3. All values stay within the clip range of -1 to 1.
            const auto z = static_cast<float>(0.9 - (1.8 * static_cast<double>(i)) / n);
            const auto idx = static_cast<int64_t>(i);
            // A shape may join two groups, fill and outline, at the same depth. A fill whose alpha
            // is at least 0.999 counts as opaque, marked by 1.0 in its group's key.
            if (f.tri && f.tri->rows() > 0 && f.cul_u)
                grup({'u', (*f.cul_u)[3] >= 0.999 ? 1.0 : 0.0})
                    .push_back({f.tri.get(), z, *f.cul_u, idx});
            if (f.lin && f.lin->rows() > 0 && f.cul_l)
                grup({'l', f.lat}).push_back({f.lin.get(), z, *f.cul_l, idx});
        }
        // Opaque fills first, then translucent ones, then outlines from the thinnest.
        std::stable_sort(grupuri.begin(), grupuri.end(), [](const auto& a, const auto& b) {
            // Opaque fills sort as (false, -1), translucent ones as (false, 0), outlines as (true,
            // width). Opaque ones must come first: they write the depth that hides what lies
            // behind them, and blending needs its background already drawn.
            const auto cheie_ord = [](const CheieGrup& c) {
                return std::pair<bool, double>(c.fel == 'l', c.fel == 'l' ? c.v : -c.v);
            };
            return cheie_ord(a.first) < cheie_ord(b.first);
        });

        size_t total = 0;
        for (const auto& [c, membri] : grupuri)
            for (const Membru& m : membri)
                total += static_cast<size_t>(m.t->rows());
        // Ranges are int32 in the draw calls.
        if (total > static_cast<size_t>(INT32_MAX)) throw eroare("desenul are prea multe varfuri");
        // Written straight into the buffer's own storage: no staging copy of
        // a drawing that may take hundreds of megabytes.
        const Curent curent(*ctx, *supr);
        gl->glBindBuffer(GL_ARRAY_BUFFER, vbo);
        const auto marime = static_cast<qint64>(total * _PAS * sizeof(float));
        // A drawing whose size stayed (one shape moved) rewrites the storage
        // it has instead of having it allocated and cleared again.
        if (marime != octeti || !are_buffer) {
            // Marks the size unknown until the allocation is checked, so that a failure makes the
            // next upload allocate again.
            octeti = -1;
            gl->glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(marime), nullptr,
                             GL_STATIC_DRAW);
            _verifica("glBufferData");
            octeti = marime;
            are_buffer = true;
        }
        float* v = nullptr;
        // OpenGL refuses to map a buffer of zero bytes; with no vertices v stays null and is not
        // written through.
        if (total > 0) {
            v = static_cast<float*>(gl->glMapBuffer(GL_ARRAY_BUFFER, GL_WRITE_ONLY));
            _verifica("glMapBuffer");
            if (!v) throw eroare("bufferul OpenGL nu se poate scrie");
        }
        std::vector<std::pair<CheieGrup, Grup>> noi;
        noi.reserve(grupuri.size());
        size_t contor = 0;
        const double ox = o.x, oy = o.y;
        for (const auto& [c, membri] : grupuri) {
            Grup g;
            g.primele.reserve(membri.size());
            g.cate.reserve(membri.size());
            g.idx.reserve(membri.size());
            for (const Membru& m : membri) {
                const auto randuri = static_cast<size_t>(m.t->rows());
                // Ranges count vertices, not bytes: members of 6 and 8 rows start at 0 and 6, and
                // leave contor at 14.
                g.primele.push_back(static_cast<int32_t>(contor));
                g.cate.push_back(static_cast<int32_t>(randuri));
                g.idx.push_back(m.i);
                // Colours are stored multiplied by their alpha, as the blending in deseneaza
                // expects: (1, 0.5, 0) at alpha 0.5 becomes (0.5, 0.25, 0, 0.5).
                const float a = static_cast<float>(m.c[3]);
                const float r = static_cast<float>(m.c[0] * m.c[3]);
                const float gr = static_cast<float>(m.c[1] * m.c[3]);
                const float b = static_cast<float>(m.c[2] * m.c[3]);
                const double* p = m.t->data();
                for (size_t k2 = 0; k2 < randuri; ++k2) {
                    // The origin is subtracted in double before narrowing. Near 1000000 a float
                    // moves in steps of 0.0625, while small distances from the origin keep their
                    // fine detail. Each row is read as an adjacent x, y pair.
                    v[0] = static_cast<float>(p[2 * k2] - ox);
                    v[1] = static_cast<float>(p[2 * k2 + 1] - oy);
                    v[2] = m.z;
                    v[3] = r;
                    v[4] = gr;
                    v[5] = b;
                    v[6] = a;
                    v += _PAS;
                }
                contor += randuri;
            }
            noi.emplace_back(c, std::move(g));
        }
        // glUnmapBuffer returns false when the storage was lost while mapped, and its contents are
        // then undefined. The buffer is unbound before that is reported.
        const bool scris = total == 0 || gl->glUnmapBuffer(GL_ARRAY_BUFFER);
        gl->glBindBuffer(GL_ARRAY_BUFFER, 0);
        _verifica("glUnmapBuffer");
        if (!scris) throw eroare("bufferul OpenGL s-a pierdut la scriere");
        bucati = std::move(noi);
    } catch (...) {
        // The buffer may hold less than the groups would name.
        cheie.reset();
        bucati.clear();
        forme = 0;
        throw;
    }
}

// masca has one entry per range of the group, not per shape. Without it the stored arrays go
// straight to OpenGL; with it the chosen ranges are copied first, and no call is made when none is
// left.
void Randare::_multe(unsigned mod, const std::vector<int32_t>& primele,
                     const std::vector<int32_t>& cate, const std::vector<bool>* masca) {
    if (!masca) {
        if (primele.empty()) return;
        gl->glMultiDrawArrays(mod, primele.data(), cate.data(),
                              static_cast<GLsizei>(primele.size()));
        return;
    }
    std::vector<GLint> p;
    std::vector<GLsizei> c;
    for (size_t i = 0; i < primele.size(); ++i)
        if ((*masca)[i]) {
            p.push_back(primele[i]);
            c.push_back(cate[i]);
        }
    if (p.empty()) return;
    gl->glMultiDrawArrays(mod, p.data(), c.data(), static_cast<GLsizei>(p.size()));
}

QImage Randare::deseneaza(double W, double H, double dpr, double z, double tx, double ty,
                          const std::optional<Masca>& ascunse, const std::optional<Masca>& alese,
                          Culoare cul_alese, double lat_alese) {
    // Masks are indexed by a shape's place in the list given to pune, so a shorter one would be
    // read past its end. A longer one is accepted.
    const auto masura = static_cast<size_t>(forme);
    if ((ascunse && ascunse->size() < masura) || (alese && alese->size() < masura))
        throw eroare("masca are mai putine elemente decat desenul");
    // W and H are logical: 100.5 at a dpr of 1.5 is 150.75, rounded to 151 device pixels. A zero
    // size still gives an image of one pixel.
    const int lw = std::max(1, static_cast<int>(std::nearbyint(W * dpr)));
    const int lh = std::max(1, static_cast<int>(std::nearbyint(H * dpr)));

    QImage imagine;
    {
        const Curent curent(*ctx, *supr);
        if (!fbo || fbo->size() != QSize(lw, lh)) {
            QOpenGLFramebufferObjectFormat f;
            f.setAttachment(QOpenGLFramebufferObject::Depth);
            f.setSamples(esantioane);
            fbo = std::make_unique<QOpenGLFramebufferObject>(lw, lh, f);
            // If multisampling is refused, esantioane stays at 0, so later framebuffers do not try
            // it again.
            if (!fbo->isValid() && esantioane != 0) {
                esantioane = 0;
                f.setSamples(0);
                fbo = std::make_unique<QOpenGLFramebufferObject>(lw, lh, f);
            }
            gl->glGetError(); // a refused framebuffer leaves its flag
            if (!fbo->isValid()) throw eroare("imaginea OpenGL nu se poate face");
        }
        if (!fbo->bind()) throw eroare("imaginea OpenGL nu se poate lega");
        gl->glViewport(0, 0, lw, lh);
        gl->glClearColor(0, 0, 0, 0);
        gl->glClearDepth(1.0);
        gl->glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        _verifica("glClear");

        // Without shapes the cleared, fully transparent image is still returned. The size test
        // also guards the divisions by W and H below.
        const bool deseneaza_ceva = !bucati.empty() && W > 0 && H > 0;
        if (deseneaza_ceva) {
            gl->glUseProgram(prog);
            const double ox = origine.x, oy = origine.y;
            // A point X, Y lands on screen at X * z + tx, ty - Y * z; this maps it to the -1 to 1
            // range with y upwards. With H = 100, ty = 50 and z = 2, Y = 10 falls at pixel 30,
            // which is 1 - 60 / 100 = 0.4. The origin taken off in pune is added back here, still
            // in double.
            gl->glUniform4f(u_tr, static_cast<GLfloat>(2 * z / W), static_cast<GLfloat>(2 * z / H),
                            static_cast<GLfloat>(2 * (ox * z + tx) / W - 1),
                            static_cast<GLfloat>(2 * z * oy / H + 1 - 2 * ty / H));
            gl->glBindBuffer(GL_ARRAY_BUFFER, vbo);
            const auto pos = static_cast<GLuint>(a_pos), cul = static_cast<GLuint>(a_cul);
            gl->glEnableVertexAttribArray(pos);
            gl->glEnableVertexAttribArray(cul);
            // With a buffer bound, the last argument is a byte offset into it: the position starts
            // at 0 and the colour at 12, after three floats.
            gl->glVertexAttribPointer(pos, 3, GL_FLOAT, GL_FALSE, _PAS * 4, nullptr);
            gl->glVertexAttribPointer(cul, 4, GL_FLOAT, GL_FALSE, _PAS * 4,
                                      reinterpret_cast<const void*>(static_cast<uintptr_t>(12)));
            gl->glEnable(GL_BLEND);
            gl->glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            gl->glEnable(GL_DEPTH_TEST);
            // Equality must pass, since a shape's outline has the same depth as its own fill and
            // is drawn after it.
            gl->glDepthFunc(GL_LEQUAL);
            if (esantioane != 0) gl->glEnable(GL_MULTISAMPLE);
            gl->glUniform4f(u_inloc, 0, 0, 0, 0);
            _verifica("pregatire");

            // Widths are cut down to whole device pixels, one at least: 1.5 gives 1 at a dpr of 1
            // and 3 at a dpr of 2.
            const auto latime = [dpr](double lat) {
                return static_cast<GLfloat>(std::max(1.0, std::floor(lat * dpr)));
            };
            const auto masca_din = [](const Grup& g, const Masca* a, bool neaga,
                                      const Masca* si_nu) {
                // Translates a mask over shapes into one over the group's ranges, through idx.
                // neaga flips it, turning hidden into drawn; si_nu then removes the shapes it
                // marks.
                std::vector<bool> m(g.idx.size());
                for (size_t i = 0; i < g.idx.size(); ++i) {
                    const auto k = static_cast<size_t>(g.idx[i]);
                    bool v = neaga ? !(*a)[k] : (*a)[k];
                    if (si_nu) v = v && !(*si_nu)[k];
                    m[i] = v;
                }
                return m;
            };
            for (const auto& [c, g] : bucati) {
                std::vector<bool> m;
                if (ascunse) m = masca_din(g, &*ascunse, true, nullptr);
                if (c.fel == 'u') {
                    // Only opaque fills write depth. Translucent fills and outlines are tested
                    // against it but do not block what is drawn after them.
                    gl->glDepthMask(c.v == 1.0 ? GL_TRUE : GL_FALSE);
                    _multe(GL_TRIANGLES, g.primele, g.cate, ascunse ? &m : nullptr);
                } else {
                    gl->glDepthMask(GL_FALSE);
                    gl->glLineWidth(latime(c.v));
                    _multe(GL_LINES, g.primele, g.cate, ascunse ? &m : nullptr);
                }
                _verifica("desen");
            }
            if (alese) {
                // Draws the chosen outlines again, in one colour and width, leaving out hidden
                // shapes. The depth test still applies, so an opaque fill in front keeps covering
                // them.
                const double a = cul_alese[3];
                gl->glUniform4f(u_inloc, static_cast<GLfloat>(cul_alese[0] * a),
                                static_cast<GLfloat>(cul_alese[1] * a),
                                static_cast<GLfloat>(cul_alese[2] * a), static_cast<GLfloat>(a));
                gl->glLineWidth(latime(lat_alese));
                for (const auto& [c, g] : bucati) {
                    if (c.fel != 'l') continue;
                    const std::vector<bool> m =
                        masca_din(g, &*alese, false, ascunse ? &*ascunse : nullptr);
                    _multe(GL_LINES, g.primele, g.cate, &m);
                }
                gl->glUniform4f(u_inloc, 0, 0, 0, 0);
                _verifica("evidentiere");
            }
            // glClear obeys the depth mask: left off, it would keep the next call from clearing
            // the depth buffer.
            gl->glDepthMask(GL_TRUE);
            gl->glDisableVertexAttribArray(pos);
            gl->glDisableVertexAttribArray(cul);
            gl->glBindBuffer(GL_ARRAY_BUFFER, 0);
            gl->glUseProgram(0);
            _verifica("incheiere");
        }
        fbo->release();
        // Reading the pixels back needs the context, so it happens before curent goes out of
        // scope.
        imagine = fbo->toImage();
        _verifica("citire");
    }
    if (imagine.isNull()) throw eroare("imaginea OpenGL nu se poate citi");
    imagine.setDevicePixelRatio(dpr);
    return imagine;
}

} // namespace plansa_gl
