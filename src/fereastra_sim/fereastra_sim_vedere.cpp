// The 3D view's state and its orbit camera: the fit to the stock, the named
// views, centring, the matrices, and navigation with the mouse and the wheel.

#include "fereastra_sim/fereastra_sim.h"

#include "limbi/limbi.h"
#include "operatii/operatii.h"

#include <QMouseEvent>
#include <QSurfaceFormat>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace fereastra_sim {

namespace {

// Holds what the 3D view shows and where its camera stands. The camera orbits tinta: yaw and pitch
// in degrees, with dist, give the eye, and _mvp turns that and the window's proportions into one
// matrix. The pune_ setters store the stock, path or tool and ask for a repaint. While _auto is
// set a resize fits the whole stock again; centring, framing, a mouse press or the wheel clear it,
// so a view chosen by hand survives.
constexpr double rad(double g) {
    return g * std::numbers::pi / 180.0;
}
// The tangent of half the 35-degree vertical field of view.
const double T_FOV = std::tan(rad(17.5));

Vec3 minus(const Vec3& a, const Vec3& b) {
    return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}
Vec3 cruce(const Vec3& a, const Vec3& b) {
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
double punct(const Vec3& a, const Vec3& b) {
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}
double lungime(const Vec3& a) {
    return std::sqrt(punct(a, a));
}
Vec3 ori(const Vec3& a, double k) {
    return {a[0] * k, a[1] * k, a[2] * k};
}

} // namespace

// Stored row by row, unlike OpenGL's default column order. Depth from near to far maps to -1 to 1,
// and the -1 in the last row puts the distance ahead of the eye into w for the perspective
// division.
Mat4 _perspectiva(double fovy, double aspect, double near, double far) {
    const double f = 1.0 / std::tan(rad(fovy) / 2);
    Mat4 m{};
    m[0] = static_cast<float>(f / aspect);
    m[5] = static_cast<float>(f);
    m[10] = static_cast<float>((far + near) / (near - far));
    m[11] = static_cast<float>(2 * far * near / (near - far));
    m[14] = -1.0f;
    return m;
}

// The eye must differ from the target and the line of sight must not be parallel to sus, or a
// division by a zero length follows.
Mat4 _priveste(const Vec3& ochi, const Vec3& tinta, const Vec3& sus) {
    Vec3 F = minus(tinta, ochi);
    F = ori(F, 1.0 / lungime(F));
    Vec3 s = cruce(F, sus);
    s = ori(s, 1.0 / lungime(s));
    const Vec3 u = cruce(s, F);
    Mat4 m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    for (int i = 0; i < 3; ++i) {
        m[i] = static_cast<float>(s[i]);
        m[4 + i] = static_cast<float>(u[i]);
        m[8 + i] = static_cast<float>(-F[i]);
    }
    m[3] = static_cast<float>(-punct(s, ochi));
    m[7] = static_cast<float>(-punct(u, ochi));
    m[11] = static_cast<float>(punct(F, ochi));
    return m;
}

Vedere3D::Vedere3D(QWidget* parent) : QOpenGLWidget(parent) {
    QSurfaceFormat f;
    f.setVersion(3, 3);
    f.setProfile(QSurfaceFormat::CoreProfile);
    f.setDepthBufferSize(24);
    f.setSamples(4);
    setFormat(f);
    setFocusPolicy(Qt::StrongFocus);
    setMinimumSize(320, 240);
}

void Vedere3D::pune_material(std::shared_ptr<simulare::Material> m) {
    material = std::move(m);
    _mat_nou = true;
    update();
}

void Vedere3D::pune_traseu(std::shared_ptr<const std::vector<simulare::Segment>> s) {
    segmente = std::move(s);
    _traseu_nou = true;
    update();
}

void Vedere3D::pune_scula(const std::optional<simulare::Poz>& poz, const simulare::Forma* forma) {
    // The shape is copied, so the caller's pointer need not outlive the call. Without a position
    // the tool is hidden.
    if (poz)
        scula = SculaVazuta{poz->x, poz->y, poz->z, forma ? *forma : simulare::Forma()};
    else
        scula.reset();
    // The new tool is stored even when the repaint is held back, so the next paint shows it.
    if (!amana) update();
}

void Vedere3D::potriveste() {
    if (!material) return;
    const simulare::Material& m = *material;
    tinta = {m.x0 + m.latime / 2, m.y0 + m.inaltime / 2, -m.grosime / 2};
    const double aspect = std::max(1, width()) / static_cast<double>(std::max(1, height()));
    // Tilted, the larger side counts in both directions, whichever way yaw turns the stock. From
    // 80 degrees up it is seen nearly flat, and each side is fitted to its own direction.
    double W = std::max(m.latime, m.inaltime), H = W;
    if (pitch >= 80) {
        W = m.latime;
        H = m.inaltime;
    }
    // Seen from above, 600 by 400 at aspect 1.5 needs 634 both ways, and the 15% margin makes it
    // about 729.
    dist = 1.15 * std::max(H / 2 / T_FOV, W / 2 / (T_FOV * aspect));
    update();
}

void Vedere3D::vedere(const QString& fel) {
    _auto = true;
    if (fel == u"sus") {
        yaw = -90.0;
        // At 90 the line of sight would be parallel to the z axis, and the cross product that
        // gives the sideways direction would vanish.
        pitch = 89.9;
    } else if (fel == u"iso") {
        yaw = -60.0;
        pitch = 38.0;
    } else if (fel == u"fata") {
        yaw = -90.0;
        pitch = 10.0;
    } else {
        throw operatii::EroareArgument(QStringLiteral("unknown view: ") + fel);
    }
    potriveste();
}

void Vedere3D::centreaza(double x, double y) {
    _auto = false;
    tinta = {x, y, 0.0};
    // Only ever moves closer: on a 600 by 400 stock a distance of 729 drops to 300, while 100
    // stays.
    if (material) dist = std::min(dist, std::max(material->latime, material->inaltime) * 0.5);
    update();
}

void Vedere3D::incadreaza(double x0, double y0, double x1, double y1) {
    _auto = false;
    tinta = {(x0 + x1) / 2, (y0 + y1) / 2, 0.0};
    const double aspect = std::max(1, width()) / static_cast<double>(std::max(1, height()));
    // A drill's single point still shows the stock around it.
    const double W = std::max(x1 - x0, 20.0), H = std::max(y1 - y0, 20.0);
    const double L = pitch >= 80 ? 0.0 : std::max(W, H);
    dist = 1.15 * std::max(std::max(H, L) / 2 / T_FOV, std::max(W, L) / 2 / (T_FOV * aspect));
    update();
}

Vec3 Vedere3D::_ochi() const {
    const double y = rad(yaw), p = rad(pitch);
    return {tinta[0] + dist * std::cos(p) * std::cos(y),
            tinta[1] + dist * std::cos(p) * std::sin(y), tinta[2] + dist * std::sin(p)};
}

Mat4 Vedere3D::_mvp() const {
    const double aspect = std::max(1, width()) / static_cast<double>(std::max(1, height()));
    // The planes follow the distance to keep depth precision: at 730 they lie at 3.65 and 19600.
    const Mat4 P = _perspectiva(35.0, aspect, std::max(0.5, dist / 200), dist * 20 + 5000);
    const Mat4 V = _priveste(_ochi(), tinta);
    // The product in double, then rounded once.
    Mat4 r{};
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            double s = 0;
            for (int k = 0; k < 4; ++k)
                s += static_cast<double>(P[4 * i + k]) * static_cast<double>(V[4 * k + j]);
            r[4 * i + j] = static_cast<float>(s);
        }
    return r;
}

void Vedere3D::resizeGL(int, int) {
    if (_auto) potriveste();
}

void Vedere3D::mousePressEvent(QMouseEvent* e) {
    _auto = false;
    _mouse = e->position();
}

void Vedere3D::mouseMoveEvent(QMouseEvent* e) {
    if (!_mouse) return;
    const QPointF d = e->position() - *_mouse;
    // Each event moves the camera by its own step only, so the last position is renewed every
    // time.
    _mouse = e->position();
    if (e->buttons() & Qt::LeftButton) {
        yaw -= 0.4 * d.x();
        pitch = std::max(-5.0, std::min(89.9, pitch + 0.4 * d.y()));
    } else if (e->buttons() & (Qt::RightButton | Qt::MiddleButton)) {
        Vec3 F = minus(tinta, _ochi());
        F = ori(F, 1.0 / lungime(F));
        Vec3 s = cruce(F, {0.0, 0.0, 1.0});
        s = ori(s, 1.0 / std::max(lungime(s), 1e-9));
        const Vec3 u = cruce(s, F);
        // Millimetres per pixel at the target's depth, so the point dragged keeps up with the
        // pointer: 730 away in a window 800 high, about 0.58.
        const double k = 2 * dist * T_FOV / std::max(1, height());
        for (int i = 0; i < 3; ++i)
            tinta[i] = tinta[i] - d.x() * k * s[i] + d.y() * k * u[i];
    }
    update();
}

void Vedere3D::mouseReleaseEvent(QMouseEvent*) {
    _mouse.reset();
}

void Vedere3D::wheelEvent(QWheelEvent* e) {
    _auto = false;
    const double dy = e->angleDelta().y();
    // A usual wheel notch is 120 units: one forward takes 730 to 620.5, one back divides by 0.85.
    dist = std::max(5.0, std::min(50000.0, dist * std::pow(0.85, dy / 120.0)));
    update();
}

} // namespace fereastra_sim
