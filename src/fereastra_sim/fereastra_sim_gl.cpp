// The 3D view's drawing: the stock's relief computed on the card from one
// float texture of heights, its walls and table, the cutter and the toolpath;
// and the one test that decides whether a GL view may be made at all.

#include "fereastra_sim/fereastra_sim.h"

#include "limbi/limbi.h"

#include <QGuiApplication>
#include <QOpenGLContext>
#include <QOpenGLFunctions_3_3_Core>
#include <QOpenGLVersionFunctionsFactory>
#include <QSurfaceFormat>
#include <algorithm>
#include <array>
#include <chrono>
#include <climits>
#include <cmath>
#include <stdexcept>

namespace fereastra_sim {

// Draws the stock as a height field whose vertices are worked out in the vertex shader, so no grid
// of points is stored or uploaded. initializeGL builds the programs, the texture and the meshes.
// paintGL then sends changed heights through _incarca_material, asks _grila_vazuta for the part in
// view and a step that suits the pixels, and draws background, relief, walls and table, cutter and
// toolpath in that order. Toolpath meshes are built on demand, one per thinning level. GL errors
// are thrown as EroareGL; initializeGL and paintGL catch them, clear _gata and emit eroare, after
// which paintGL returns at once.
const char* const _VS_RELIEF = R"(#version 330 core
uniform sampler2D h;
uniform ivec2 n;
uniform ivec2 o;
uniform ivec2 ult;
uniform int k;
uniform int niv;
uniform int cx;
uniform float pas;
uniform vec2 orig;
uniform mat4 mvp;
out vec3 v_n;
out float v_z;
// The deepest cut of the k x k cells a drawn point stands for: level niv
// holds it for the cells from a multiple of k.
float z_la(ivec2 p) {
    ivec2 q = clamp(p, ivec2(0), n - 1) >> niv;
    return texelFetch(h, min(q, textureSize(h, niv) - 1), niv).r;
}
void main() {
    int c = gl_VertexID / 6;
    int v = gl_VertexID - 6 * c;
    ivec2 cel = ivec2(c % cx, c / cx);
    ivec2 d = ivec2(0);
    if (v == 1) d = ivec2(1, 0);
    else if (v == 2 || v == 4) d = ivec2(1, 1);
    else if (v == 5) d = ivec2(0, 1);
    ivec2 p = min(o + (cel + d) * k, ult);
    float z = z_la(p);
    float zl = z_la(p - ivec2(k, 0)), zr = z_la(p + ivec2(k, 0));
    float zd = z_la(p - ivec2(0, k)), zu = z_la(p + ivec2(0, k));
    float l = 2.0 * pas * float(k);
    v_n = normalize(vec3((zl - zr) / l, (zd - zu) / l, 1.0));
    v_z = z;
    gl_Position = mvp * vec4(orig.x + (float(p.x) + 0.5) * pas, orig.y + (float(p.y) + 0.5) * pas, z, 1.0);
}
)";

// The colour follows the height alone: face down to 0.05 under the top, table from 0.05 above the
// bottom, core between, darkened by up to 30 percent with depth. With gros 18, a point at -9 keeps
// 0.85 of c_miez. Light adds at most 0.55 to a base of 0.45, so slopes turned away stay visible.
const char* const _FS_RELIEF = R"(#version 330 core
uniform float gros;
uniform vec3 lum;
uniform vec3 c_fata;
uniform vec3 c_miez;
uniform vec3 c_masa;
in vec3 v_n;
in float v_z;
out vec4 culoare;
void main() {
    vec3 b;
    if (v_z > -0.05) b = c_fata;
    else if (v_z < -gros + 0.05) b = c_masa;
    else b = c_miez * (1.0 - 0.30 * clamp(-v_z / gros, 0.0, 1.0));
    float d = max(dot(normalize(v_n), normalize(lum)), 0.0);
    culoare = vec4(b * (0.45 + 0.55 * d), 1.0);
}
)";

// The three locations are fixed here because _Plasa::pune binds its attributes by number. Normals
// pass through untransformed, so the light is given in the stock's own coordinates and stays fixed
// to it when the view turns.
const char* const _VS_SIMPLU = R"(#version 330 core
layout(location = 0) in vec3 a_p;
layout(location = 1) in vec3 a_n;
layout(location = 2) in vec3 a_c;
uniform mat4 mvp;
out vec3 v_n;
out vec3 v_c;
void main() {
    v_n = a_n;
    v_c = a_c;
    gl_Position = mvp * vec4(a_p, 1.0);
}
)";

// With lit at 0 the colour passes unchanged. The toolpath needs that: its vertices carry a zero
// normal, which normalize cannot handle.
const char* const _FS_SIMPLU = R"(#version 330 core
uniform int lit;
uniform vec3 lum;
in vec3 v_n;
in vec3 v_c;
out vec4 culoare;
void main() {
    vec3 c = v_c;
    if (lit == 1) c = c * (0.45 + 0.55 * max(dot(normalize(v_n), normalize(lum)), 0.0));
    culoare = vec4(c, 1.0);
}
)";

namespace {

// It needs no unit length, since both fragment shaders normalize it. Both get the same vector, so
// relief and walls are shaded alike.
constexpr float LUM[3] = {0.35f, -0.55f, 1.0f};
// For the background, whose vertices are already in clip space.
constexpr Mat4 IDENTITATE{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// A GL failure; its text fills the view's messages.
struct EroareGL : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// glGetError tells of an error raised at any time since the last query, so pas names the step just
// finished, not necessarily the one guilty call. It throws, so calls belong under the try of
// initializeGL or paintGL.
void verifica(QOpenGLFunctions_3_3_Core* gl, const char* pas) {
    const GLenum e = gl->glGetError();
    if (e != GL_NO_ERROR)
        throw EroareGL(std::string(pas) + ": GL error 0x" + QString::number(e, 16).toStdString());
}

QSurfaceFormat format_33() {
    QSurfaceFormat f;
    f.setVersion(3, 3);
    f.setProfile(QSurfaceFormat::CoreProfile);
    f.setDepthBufferSize(24);
    f.setSamples(4);
    return f;
}

} // namespace

// Finds the rectangle of points that covers every block in view, then doubles the step until the
// cells drawn are no more than pixeli. The result holds first and last points, step and cell
// counts; the relief's uniforms are filled from it.
GrilaVazuta _grila_vazuta(const simulare::Material& m, const Mat4& mvp, int64_t pixeli) {
    constexpr int BLOC = 64;
    // The box tested for each block spans the whole possible depth. Were it too shallow, a block
    // whose floor is still in view could be dropped.
    const double z0 = std::min(m.fund, -m.grosime), z1 = 0.0;
    // Heights belong to cell centres, hence the half step; the vertex shader places its points by
    // the same rule.
    const auto x_la = [&m](int i) { return m.x0 + (i + 0.5) * m.pas; };
    const auto y_la = [&m](int j) { return m.y0 + (j + 0.5) * m.pas; };
    // A block is left out when all its corners lie beyond one side of the view.
    const auto vazut = [&mvp](double xa, double xb, double ya, double yb, double za, double zb) {
        std::array<std::array<double, 4>, 8> c;
        int k = 0;
        for (const double x : {xa, xb})
            for (const double y : {ya, yb})
                for (const double z : {za, zb}) {
                    // Mat4 is stored row by row: element 4 * r + c is row r, column c, and the
                    // point is the column (x, y, z, 1).
                    for (int r = 0; r < 4; ++r)
                        c[k][r] = mvp[4 * r] * x + mvp[4 * r + 1] * y + mvp[4 * r + 2] * z +
                                  mvp[4 * r + 3];
                    ++k;
                }
        // The corners are compared with w without dividing, so those behind the eye need no
        // special case. With x = 3 and w = 2 a corner is beyond the right side. A box outside the
        // view but not wholly beyond any single side is kept, which costs some drawing but loses
        // nothing.
        for (int ax = 0; ax < 3; ++ax)
            for (const double semn : {-1.0, 1.0}) {
                bool toate = true;
                for (const auto& v : c)
                    if (!(semn * v[ax] > v[3])) {
                        toate = false;
                        break;
                    }
                if (toate) return false;
            }
        return true;
    };
    GrilaVazuta g;
    bool are = false;
    // nx points make nx - 1 cells, and neighbouring blocks share their border point. With nx = 130
    // the blocks are 0 to 64, 64 to 128 and 128 to 129. A stock one point wide or high gives no
    // block and so an empty grid.
    for (int bj = 0; bj < m.ny - 1; bj += BLOC)
        for (int bi = 0; bi < m.nx - 1; bi += BLOC) {
            const int ei = std::min(bi + BLOC, m.nx - 1), ej = std::min(bj + BLOC, m.ny - 1);
            if (!vazut(x_la(bi), x_la(ei), y_la(bj), y_la(ej), z0, z1)) continue;
            if (!are) {
                g.i0 = bi;
                g.j0 = bj;
                g.i1 = ei;
                g.j1 = ej;
                are = true;
            } else {
                g.i0 = std::min(g.i0, bi);
                g.j0 = std::min(g.j0, bj);
                g.i1 = std::max(g.i1, ei);
                g.j1 = std::max(g.j1, ej);
            }
        }
    if (!are) return GrilaVazuta{};
    // Every pas-th point from a multiple of pas: a pan keeps the points drawn.
    const int a0 = g.i0, b0 = g.j0;
    // The start is rounded down and the count up, so the rectangle stays covered. From 64 to 129
    // with step 4 there are (65 + 3) / 4 = 17 cells; the last would end at 132, and the shader's
    // ult holds it at 129. Steps are powers of two because each one must match a texture level.
    for (g.pas = 1;; g.pas *= 2) {
        g.i0 = a0 / g.pas * g.pas;
        g.j0 = b0 / g.pas * g.pas;
        g.cx = (g.i1 - g.i0 + g.pas - 1) / g.pas;
        g.cy = (g.j1 - g.j0 + g.pas - 1) / g.pas;
        // The second test ends the loop when a single cell is left, whatever pixeli is.
        if (g.celule() <= pixeli || (g.cx <= 1 && g.cy <= 1)) break;
    }
    return g;
}

void Vedere3D::_verifica(const char* pas) {
    verifica(gl, pas);
}

_Plasa::_Plasa(QOpenGLFunctions_3_3_Core* gl_) : gl(gl_) {
    gl->glGenVertexArrays(1, &vao);
    verifica(gl, "glGenVertexArrays");
    gl->glGenBuffers(1, &vbo);
    verifica(gl, "glGenBuffers");
}

// Replaces the whole content of the buffer. An empty list is valid: the storage shrinks to nothing
// and deseneaza then skips the mesh, which is how paintGL gives back the room of old toolpaths.
void _Plasa::pune(const Varfuri& varfuri) {
    // Keeps both the vertex count and the size in bytes within an int.
    if (varfuri.size() > static_cast<std::size_t>(INT_MAX / sizeof(Varf)))
        throw EroareGL("mesh too large");
    n = static_cast<int>(varfuri.size());
    gl->glBindVertexArray(vao);
    verifica(gl, "glBindVertexArray");
    gl->glBindBuffer(GL_ARRAY_BUFFER, vbo);
    verifica(gl, "glBindBuffer");
    gl->glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(varfuri.size() * sizeof(Varf)),
                     n ? varfuri.data() : nullptr, GL_DYNAMIC_DRAW);
    verifica(gl, "glBufferData");
    // Position, normal and colour are three floats each, at bytes 0, 12 and 24 of a Varf, so its
    // layout must stay in step with this loop. Each pointer call records the buffer bound at that
    // moment, so vbo has to be bound first.
    for (GLuint loc = 0; loc < 3; ++loc) {
        gl->glEnableVertexAttribArray(loc);
        gl->glVertexAttribPointer(loc, 3, GL_FLOAT, GL_FALSE, sizeof(Varf),
                                  reinterpret_cast<const void*>(std::uintptr_t{12} * loc));
        verifica(gl, "glVertexAttribPointer");
    }
    gl->glBindVertexArray(0);
    verifica(gl, "glBindVertexArray");
}

// Leaves its vertex array bound; paintGL unbinds at the end of the frame.
void _Plasa::deseneaza(unsigned mod) {
    if (n == 0) return;
    gl->glBindVertexArray(vao);
    verifica(gl, "glBindVertexArray");
    gl->glDrawArrays(mod, 0, n);
    verifica(gl, "glDrawArrays");
}

Vedere3D::~Vedere3D() {
    // The meshes and the objects live as long as the context; leave them to it.
    makeCurrent();
    pl_fundal.reset();
    pl_cutie.reset();
    pl_trasee.clear();
    trasee_gata.clear();
    pl_scula.reset();
    doneCurrent();
}

// Needs the context current. On failure it throws with the driver's log, cut to what fits in 2048
// bytes, and that text reaches the user through eroare.
unsigned Vedere3D::_program(const char* vs, const char* fs) {
    auto shader = [&](GLenum fel, const char* text, const char* nume) {
        const GLuint s = gl->glCreateShader(fel);
        _verifica("glCreateShader");
        gl->glShaderSource(s, 1, &text, nullptr);
        gl->glCompileShader(s);
        _verifica("glCompileShader");
        // A shader that fails to compile raises no GL error, so the status has to be asked for
        // separately; the same holds for linking below.
        GLint ok = 0;
        gl->glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
        if (!ok) {
            char jurnal[2048] = {};
            gl->glGetShaderInfoLog(s, sizeof jurnal, nullptr, jurnal);
            throw EroareGL(std::string(nume) + " shader does not compile: " + jurnal);
        }
        return s;
    };
    const GLuint v = shader(GL_VERTEX_SHADER, vs, "vertex");
    const GLuint f = shader(GL_FRAGMENT_SHADER, fs, "fragment");
    const GLuint p = gl->glCreateProgram();
    gl->glAttachShader(p, v);
    gl->glAttachShader(p, f);
    gl->glLinkProgram(p);
    _verifica("glLinkProgram");
    GLint ok = 0;
    gl->glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char jurnal[2048] = {};
        gl->glGetProgramInfoLog(p, sizeof jurnal, nullptr, jurnal);
        throw EroareGL(std::string("the program does not link: ") + jurnal);
    }
    return p;
}

// _gata turns true only after the last step, so a failure anywhere leaves paintGL doing nothing.
// The exception stops here and becomes a message, and textura_maxima is emitted only on success.
void Vedere3D::initializeGL() {
    // A new context (the widget reparented) starts with nothing uploaded.
    _mat_nou = true;
    _traseu_nou = true;
    _gata = false;
    try {
        gl = QOpenGLVersionFunctionsFactory::get<QOpenGLFunctions_3_3_Core>(context());
        if (!gl || !gl->initializeOpenGLFunctions())
            throw EroareGL("the OpenGL 3.3 core functions are missing");
        gl->glGetError(); // what the platform left behind is not ours
        p_relief = _program(_VS_RELIEF, _FS_RELIEF);
        p_simplu = _program(_VS_SIMPLU, _FS_SIMPLU);
        // The core profile draws nothing without a vertex array bound, even when the shader reads
        // no attributes, as the relief's does not.
        gl->glGenVertexArrays(1, &vao_gol);
        _verifica("glGenVertexArrays");
        gl->glGenTextures(1, &tex);
        _verifica("glGenTextures");
        GLint lim = 0;
        gl->glGetIntegerv(GL_MAX_TEXTURE_SIZE, &lim);
        _verifica("glGetIntegerv");
        max_textura = lim;
        pl_fundal = std::make_unique<_Plasa>(gl);
        pl_cutie = std::make_unique<_Plasa>(gl);
        // The toolpath meshes belong to the context before; _fa_traseu makes new ones when a frame
        // asks for them.
        pl_trasee.clear();
        trasee_gata.clear();
        pl_scula = std::make_unique<_Plasa>(gl);
        Varfuri f;
        for (const auto& [x, y] : {std::pair{-1.0, -1.0},
                                   {1.0, -1.0},
                                   {1.0, 1.0},
                                   {-1.0, -1.0},
                                   {1.0, 1.0},
                                   {-1.0, 1.0}}) {
            // The two lower corners take one colour and the upper ones the other; interpolation
            // makes the gradient.
            const Culoare& c = y < 0 ? FUNDAL_JOS : FUNDAL_SUS;
            f.push_back(
                {static_cast<float>(x), static_cast<float>(y), 0.999f, 0, 0, 1, c[0], c[1], c[2]});
        }
        pl_fundal->pune(f);
        gl->glEnable(GL_DEPTH_TEST);
        _verifica("glEnable");
        _gata = true;
    } catch (const std::exception& e) {
        _gata = false;
        Q_EMIT eroare(mesaj_fara_gl(QString::fromUtf8(e.what())));
        return;
    }
    Q_EMIT textura_maxima(max_textura);
}

// Brings the texture in step with the material: everything after _mat_nou, only the changed
// rectangle when murdar is set, otherwise nothing. It must run before paintGL chooses a level,
// since it also refreshes minime.
void Vedere3D::_incarca_material() {
    simulare::Material& m = *material;
    gl->glActiveTexture(GL_TEXTURE0);
    gl->glBindTexture(GL_TEXTURE_2D, tex);
    _verifica("glBindTexture");
    gl->glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    _verifica("glPixelStorei");
    if (_mat_nou) {
        // The coarser levels are the texture's mipmaps, read by texel fetch
        // alone: the filters choose nothing.
        minime.reface(m);
        gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST_MIPMAP_NEAREST);
        gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
        // The texture is complete only if every level up to this one exists with halved sizes,
        // rounded down. A 5 x 3 stock has levels 2 x 1 and 1 x 1 above it, so the last level is 2.
        gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL,
                            static_cast<GLint>(minime.nivele.size()));
        _verifica("glTexParameteri");
        gl->glTexImage2D(GL_TEXTURE_2D, 0, GL_R32F, m.nx, m.ny, 0, GL_RED, GL_FLOAT, m.z.date());
        _verifica("glTexImage2D");
        for (size_t k = 0; k < minime.nivele.size(); ++k) {
            const Minime::Nivel& n = minime.nivele[k];
            gl->glTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(k + 1), GL_R32F, n.nx, n.ny, 0,
                             GL_RED, GL_FLOAT, n.z.data());
            _verifica("glTexImage2D");
        }
        // The full upload already holds any pending change. The walls depend only on the stock's
        // place and size, so they are rebuilt here and not after each cut.
        m.murdar.reset();
        _mat_nou = false;
        _cutie();
    } else if (m.murdar) {
        // A copy, because the reset on the next line empties the optional it comes from.
        const std::array<int, 4> r = *m.murdar;
        m.murdar.reset();
        // Recomputes the coarser texels over the changed cells and returns one rectangle per
        // level, so each level is sent only where it changed.
        const std::vector<std::array<int, 4>> sus = minime.actualizeaza(m, r);
        // The rows are read in place: the row length skips the columns outside.
        const auto urca = [this](GLint nivel, const std::array<int, 4>& d, int nx,
                                 const float* rand0) {
            // Ranges are half open: i1 and j1 lie one past the end, and an empty rectangle sends
            // nothing.
            const auto [i0, i1, j0, j1] = d;
            if (i0 >= i1 || j0 >= j1) return;
            gl->glPixelStorei(GL_UNPACK_ROW_LENGTH, nx);
            gl->glTexSubImage2D(GL_TEXTURE_2D, nivel, i0, j0, i1 - i0, j1 - j0, GL_RED, GL_FLOAT,
                                rand0 + static_cast<size_t>(j0) * nx + i0);
            // The error is read before the row length is put back, and thrown only afterwards.
            // Thrown earlier, it would leave the row length set and skew later uploads.
            const GLenum e = gl->glGetError();
            gl->glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
            if (e != GL_NO_ERROR)
                throw EroareGL("glTexSubImage2D: GL error 0x" +
                               QString::number(e, 16).toStdString());
            _verifica("glPixelStorei");
        };
        urca(0, r, m.nx, m.z.date());
        for (size_t k = 0; k < sus.size(); ++k)
            urca(static_cast<GLint>(k + 1), sus[k], minime.nivele[k].nx, minime.nivele[k].z.data());
    }
}

// The walls stand on the outer edges of the cells, half a cell beyond the relief's outermost
// points, and go the full thickness whatever has been cut.
void Vedere3D::_cutie() {
    const simulare::Material& m = *material;
    const double x0 = m.x0, y0 = m.y0, x1 = x0 + m.nx * m.pas, y1 = y0 + m.ny * m.pas,
                 g = m.grosime;
    Varfuri v;
    auto adauga = [&v](const Varfuri& q) { v.insert(v.end(), q.begin(), q.end()); };
    adauga(_quad({x0, y0, 0}, {x1, y0, 0}, {x1, y0, -g}, {x0, y0, -g}, {0, -1, 0}, C_MIEZ));
    adauga(_quad({x1, y0, 0}, {x1, y1, 0}, {x1, y1, -g}, {x1, y0, -g}, {1, 0, 0}, C_MIEZ));
    adauga(_quad({x1, y1, 0}, {x0, y1, 0}, {x0, y1, -g}, {x1, y1, -g}, {0, 1, 0}, C_MIEZ));
    adauga(_quad({x0, y1, 0}, {x0, y0, 0}, {x0, y0, -g}, {x0, y1, -g}, {-1, 0, 0}, C_MIEZ));
    // The table is a frame around the stock, as wide as 12 percent of its longer side: 72 for a
    // 600 x 400 stock. It lies 0.02 under the bottom, clear of the walls' lower edges.
    const double b = 0.12 * std::max(x1 - x0, y1 - y0), zt = -g - 0.02;
    // The first two strips include the corners and the other two only fill the gap between them,
    // so no two overlap.
    const std::array<std::array<double, 4>, 4> fasii{{{x0 - b, y0 - b, x1 + b, y0},
                                                      {x0 - b, y1, x1 + b, y1 + b},
                                                      {x0 - b, y0, x0, y1},
                                                      {x1, y0, x1 + b, y1}}};
    for (const auto& [ax, ay, cx, cy] : fasii)
        adauga(_quad({ax, ay, zt}, {cx, ay, zt}, {cx, cy, zt}, {ax, cy, zt}, {0, 0, 1}, C_MASA));
    pl_cutie->pune(v);
}

// Estimates how many pixels the whole toolpath would cover: up to 4096 segments are clipped to the
// view, measured on screen and scaled up to the full count. The cost per frame thus stays bounded
// however long the path is.
double _pixeli_traseu(const std::vector<simulare::Segment>& segmente, const Mat4& mvp, int w,
                      int h) {
    const size_t n = segmente.size();
    if (n == 0 || w <= 0 || h <= 0) return 0;
    constexpr size_t ESANTION = 4096;
    const size_t k = std::min(n, ESANTION);
    // The clip space's sides: w - x, w + x, w - y, w + y and a near w.
    constexpr double PLANE[5][4] = {
        {-1, 0, 0, 1}, {1, 0, 0, 1}, {0, -1, 0, 1}, {0, 1, 0, 1}, {0, 0, 0, 1}};
    const auto clip = [&mvp](double x, double y, double z) {
        std::array<double, 4> c;
        for (int r = 0; r < 4; ++r)
            c[r] = mvp[4 * r] * x + mvp[4 * r + 1] * y + mvp[4 * r + 2] * z + mvp[4 * r + 3];
        return c;
    };
    double suma = 0;
    for (size_t j = 0; j < k; ++j) {
        // Spreads the samples evenly over the path. With 10000 segments, sample 1 is segment 2 and
        // sample 4095 is segment 9997; up to 4096 segments, each is taken once.
        const simulare::Segment& s = segmente[j * n / k];
        const bool rapid = s.tip == simulare::Miscare::Tip::rapid;
        // Where the lines are drawn: cuts just over the face.
        const auto a = clip(s.p0.x, s.p0.y, rapid ? s.p0.z : std::max(s.p0.z, 0.0) + 0.2);
        const auto b = clip(s.p1.x, s.p1.y, rapid ? s.p1.z : std::max(s.p1.z, 0.0) + 0.2);
        double t0 = 0, t1 = 1;
        bool afara = false;
        for (int p = 0; p < 5 && !afara; ++p) {
            // Keeps w above zero on the clipped part, so the division in pe_ecran is defined.
            const double e = p == 4 ? 1e-6 : 0.0;
            const double d0 = PLANE[p][0] * a[0] + PLANE[p][1] * a[1] + PLANE[p][3] * a[3] - e;
            const double d1 = PLANE[p][0] * b[0] + PLANE[p][1] * b[1] + PLANE[p][3] * b[3] - e;
            // d0 and d1 are signed distances from the side, negative outside. For -1 and 3 the
            // line enters at -1 / (-1 - 3) = 0.25, which raises t0; a line that leaves lowers t1
            // instead. Written as a negation, the test also counts a distance that is no number as
            // outside.
            if (!(d0 >= 0) && !(d1 >= 0)) {
                afara = true;
            } else if (!(d0 >= 0)) {
                t0 = std::max(t0, d0 / (d0 - d1));
            } else if (!(d1 >= 0)) {
                t1 = std::min(t1, d0 / (d0 - d1));
            }
        }
        // The interval can end up empty though no single side rejected the line, as when it passes
        // outside a corner of the view.
        if (afara || !(t0 < t1)) continue;
        // Interpolates before dividing by w, since equal steps along the line are not equal steps
        // on the screen in perspective.
        const auto pe_ecran = [&](double t) {
            std::array<double, 4> c;
            for (int r = 0; r < 4; ++r)
                c[r] = a[r] + t * (b[r] - a[r]);
            return std::array<double, 2>{(c[0] / c[3] + 1) * 0.5 * w, (c[1] / c[3] + 1) * 0.5 * h};
        };
        const auto [x0, y0] = pe_ecran(t0);
        const auto [x1, y1] = pe_ecran(t1);
        // A line a pixel wide covers a pixel even where it is shorter.
        const double l = std::hypot(x1 - x0, y1 - y0);
        // One overflowing length would otherwise spoil the whole sum.
        if (std::isfinite(l)) suma += std::max(l, 1.0);
    }
    return suma * static_cast<double>(n) / static_cast<double>(k);
}

// Gives the smallest power of two that brings the path within its budget, a fixed multiple of the
// view's pixels. A path ten times over budget gets 16, as 10 / 8 is still above 1. The cap stops
// the doubling before int overflows.
int _pas_traseu(double pixeli_traseu, int64_t pixeli_vedere) {
    const double buget = BUGET_TRASEU * static_cast<double>(std::max<int64_t>(pixeli_vedere, 1));
    int pas = 1;
    while (pixeli_traseu / pas > buget && pas < (1 << 30))
        pas *= 2;
    return pas;
}

// Returns the mesh holding every pas-th segment, built at the first request and reused until
// paintGL clears trasee_gata for a new toolpath. The reference outlives a later resize, since the
// vector holds pointers.
_Plasa& Vedere3D::_fa_traseu(int pas) {
    size_t nivel = 0;
    // Finds the power of two: pas 8 gives nivel 3.
    while ((size_t{2} << nivel) <= static_cast<size_t>(pas))
        ++nivel;
    if (pl_trasee.size() <= nivel) {
        pl_trasee.resize(nivel + 1);
        trasee_gata.resize(nivel + 1, 0);
    }
    if (!pl_trasee[nivel]) pl_trasee[nivel] = std::make_unique<_Plasa>(gl);
    if (trasee_gata[nivel]) return *pl_trasee[nivel];
    Varfuri v;
    if (segmente) {
        const size_t n = segmente->size(), p = size_t{1} << nivel;
        // Two vertices for each segment kept, rounded up: 10 segments with p = 4 keep 0, 4 and 8,
        // so 6 vertices.
        v.reserve((n + p - 1) / p * 2);
        for (size_t i = 0; i < n; i += p) {
            const simulare::Segment& s = (*segmente)[i];
            const bool rapid = s.tip == simulare::Miscare::Tip::rapid;
            const Culoare& c = rapid ? C_RAPID : C_TAIERE;
            // Cuts lie just over the face, where the relief would hide them.
            const double z0 = rapid ? s.p0.z : std::max(s.p0.z, 0.0) + 0.2;
            const double z1 = rapid ? s.p1.z : std::max(s.p1.z, 0.0) + 0.2;
            v.push_back({static_cast<float>(s.p0.x), static_cast<float>(s.p0.y),
                         static_cast<float>(z0), 0, 0, 0, c[0], c[1], c[2]});
            v.push_back({static_cast<float>(s.p1.x), static_cast<float>(s.p1.y),
                         static_cast<float>(z1), 0, 0, 0, c[0], c[1], c[2]});
        }
    }
    pl_trasee[nivel]->pune(v);
    trasee_gata[nivel] = 1;
    return *pl_trasee[nivel];
}

void Vedere3D::paintGL() {
    if (!_gata) return;
    const auto inceput = std::chrono::steady_clock::now();
    // Its destructor writes the time into ms_cadru however the function ends, even after an
    // exception. It counts the time spent in this call; the card may still be drawing afterwards.
    struct Masura {
        std::chrono::steady_clock::time_point de_la;
        double& ms;
        ~Masura() {
            ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - de_la)
                     .count();
        }
    } masura{inceput, ms_cadru};
    gl->glClearColor(FUNDAL_SUS[0], FUNDAL_SUS[1], FUNDAL_SUS[2], 1.0f);
    gl->glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    try {
        auto mat = [&](unsigned p, const char* nume, const Mat4& m) {
            // GL_TRUE transposes on the way, because Mat4 is stored by rows and GLSL expects
            // columns.
            gl->glUniformMatrix4fv(gl->glGetUniformLocation(p, nume), 1, GL_TRUE, m.data());
        };
        gl->glUseProgram(p_simplu);
        mat(p_simplu, "mvp", IDENTITATE);
        gl->glUniform1i(gl->glGetUniformLocation(p_simplu, "lit"), 0);
        // The background must leave no depth behind, or it could hide what follows. Writing is
        // turned on again right after; with it off, the next frame's glClear would not clear the
        // depth either.
        gl->glDepthMask(GL_FALSE);
        _verifica("background");
        pl_fundal->deseneaza(GL_TRIANGLES);
        gl->glDepthMask(GL_TRUE);
        _verifica("glDepthMask");
        if (material) {
            const simulare::Material& m = *material;
            _incarca_material();
            if (_traseu_nou) {
                // The meshes of the toolpath before: their room goes back.
                for (size_t k = 0; k < pl_trasee.size(); ++k)
                    if (pl_trasee[k] && trasee_gata[k]) pl_trasee[k]->pune({});
                std::fill(trasee_gata.begin(), trasee_gata.end(), 0);
                _traseu_nou = false;
            }
            const Mat4 M = _mvp();
            const double dpr = devicePixelRatioF();
            // The limit is one cell per device pixel: an 800 x 600 widget at ratio 1.5 allows 1200
            // x 900 = 1080000 cells.
            grila = _grila_vazuta(
                m, M,
                std::max<int64_t>(1, static_cast<int64_t>(std::ceil(width() * dpr)) *
                                         static_cast<int64_t>(std::ceil(height() * dpr))));
            // Two triangles per cell. The product is made in 64 bits so that it can be checked
            // before it is narrowed to GLsizei.
            const int64_t varfuri = 6 * grila.celule();
            if (varfuri > INT_MAX) throw EroareGL("the stock has too many cells to draw");
            gl->glUseProgram(p_relief);
            gl->glActiveTexture(GL_TEXTURE0);
            gl->glBindTexture(GL_TEXTURE_2D, tex);
            gl->glUniform1i(gl->glGetUniformLocation(p_relief, "h"), 0);
            gl->glUniform2i(gl->glGetUniformLocation(p_relief, "n"), m.nx, m.ny);
            gl->glUniform2i(gl->glGetUniformLocation(p_relief, "o"), grila.i0, grila.j0);
            gl->glUniform2i(gl->glGetUniformLocation(p_relief, "ult"), grila.i1, grila.j1);
            gl->glUniform1i(gl->glGetUniformLocation(p_relief, "k"), grila.pas);
            // Picks the level whose texels span pas cells: step 4 gives level 2. It stops at the
            // coarsest level there is, since a step may outgrow the stock.
            int niv = 0;
            while ((2 << niv) <= grila.pas && niv < static_cast<int>(minime.nivele.size()))
                ++niv;
            gl->glUniform1i(gl->glGetUniformLocation(p_relief, "niv"), niv);
            // The shader divides by cx, so an empty grid still passes 1, though nothing is drawn
            // then.
            gl->glUniform1i(gl->glGetUniformLocation(p_relief, "cx"), std::max(grila.cx, 1));
            gl->glUniform1f(gl->glGetUniformLocation(p_relief, "pas"), static_cast<float>(m.pas));
            gl->glUniform2f(gl->glGetUniformLocation(p_relief, "orig"), static_cast<float>(m.x0),
                            static_cast<float>(m.y0));
            gl->glUniform1f(gl->glGetUniformLocation(p_relief, "gros"),
                            static_cast<float>(m.grosime));
            gl->glUniform3fv(gl->glGetUniformLocation(p_relief, "lum"), 1, LUM);
            gl->glUniform3fv(gl->glGetUniformLocation(p_relief, "c_fata"), 1, C_FATA.data());
            gl->glUniform3fv(gl->glGetUniformLocation(p_relief, "c_miez"), 1, C_MIEZ.data());
            gl->glUniform3fv(gl->glGetUniformLocation(p_relief, "c_masa"), 1, C_MASA.data());
            mat(p_relief, "mvp", M);
            _verifica("relief uniforms");
            gl->glBindVertexArray(vao_gol);
            if (varfuri > 0) gl->glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(varfuri));
            _verifica("relief");

            gl->glUseProgram(p_simplu);
            mat(p_simplu, "mvp", M);
            gl->glUniform3fv(gl->glGetUniformLocation(p_simplu, "lum"), 1, LUM);
            gl->glUniform1i(gl->glGetUniformLocation(p_simplu, "lit"), 1);
            _verifica("block uniforms");
            pl_cutie->deseneaza(GL_TRIANGLES);
            if (scula) {
                // The cutter's mesh is rebuilt at its current position on each frame.
                pl_scula->pune(_scula_3d(scula->x, scula->y, scula->z, scula->forma));
                pl_scula->deseneaza(GL_TRIANGLES);
            }
            if (traseu) {
                gl->glUniform1i(gl->glGetUniformLocation(p_simplu, "lit"), 0);
                _verifica("toolpath uniforms");
                const int w = static_cast<int>(std::ceil(width() * dpr)),
                          h = static_cast<int>(std::ceil(height() * dpr));
                // The estimate depends on the camera, so the thinning is chosen anew each frame:
                // zooming in leaves fewer pixels in view and brings segments back.
                const double tot = segmente ? _pixeli_traseu(*segmente, M, w, h) : 0.0;
                pas_traseu = _pas_traseu(tot, static_cast<int64_t>(w) * h);
                pixeli_traseu = tot / pas_traseu;
                _fa_traseu(pas_traseu).deseneaza(GL_LINES);
            }
        }
        gl->glBindVertexArray(0);
        _verifica("glBindVertexArray");
    } catch (const std::exception& e) {
        _gata = false;
        Q_EMIT eroare(limbi::tr("The 3D view stopped: {e}", {{"e", QString::fromUtf8(e.what())}}));
    }
}

QString mesaj_fara_gl(const QString& motiv) {
    return limbi::tr("The 3D view cannot start on this computer (OpenGL 3.3 is needed): {e}",
                     {{"e", motiv}});
}

// Gives the reason why no view can be made, or nothing when one can. The test runs once and its
// answer is kept for the life of the process; it reads the platform's name, so the application
// object must exist before the first call.
std::optional<QString> fara_gl() {
    static const std::optional<QString> motiv = []() -> std::optional<QString> {
        // There a context may be had through the X display, but a shown GL
        // widget still crashes the platform's flush.
        if (QGuiApplication::platformName() == u"offscreen")
            return QStringLiteral("the offscreen platform shows no OpenGL windows");
        QOpenGLContext ctx;
        ctx.setFormat(format_33());
        if (!ctx.create()) return QStringLiteral("no OpenGL context can be made here");
        return std::nullopt;
    }();
    return motiv;
}

// Returns null when there is no GL, so callers must check; fara_gl then has the reason to show.
Vedere3D* fa_vedere(QWidget* parinte) {
    return fara_gl() ? nullptr : new Vedere3D(parinte);
}

} // namespace fereastra_sim
