// The relief as it will be cut, in a window of its own, before any program.

#include "comenzi/cursor.h"
#include "panou_cam/panou_cam.h"

#include "baza/numere.h"
#include "cam/relief.h"
#include "cam/simulare.h"
#include "comenzi/dialoguri.h"
#include "editor/editor.h"
#include "fereastra_sim/fereastra_sim.h"
#include "limbi/limbi.h"

#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <limits>

namespace panou_cam {

namespace {

using comenzi::CursorAsteptare;

// The block seen from above, lit from the upper left: what a view without
// OpenGL can still show of the surface.
class VedereSus : public QWidget {
public:
    explicit VedereSus(QWidget* parinte) : QWidget(parinte) { setMinimumSize(200, 150); }
    // Turns the height table into a picture once, so repaints only scale the finished image.
    // Nothing of the material is kept afterwards.
    void pune(const simulare::Material& m) {
        const int nx = m.nx, ny = m.ny;
        float zmin = 0.0f;
        for (float z : m.z.celule())
            zmin = std::min(zmin, z);
        // zmin starts at 0, so adanc is the deepest cut below the top. The floor of 1e-9 keeps the
        // division below defined for a block that has no cut at all.
        const double adanc = std::max(1e-9, -static_cast<double>(zmin));
        _img = QImage(nx, ny, QImage::Format_RGB32);
        for (int j = 0; j < ny; ++j) {
            // Y grows upwards on the drawing, downwards in the picture.
            auto* linie = reinterpret_cast<QRgb*>(_img.scanLine(ny - 1 - j));
            for (int i = 0; i < nx; ++i) {
                const float z = m.z(j, i);
                // Height difference across the two neighbours; at an edge the cell itself stands
                // in for the missing one, so the slope there counts half.
                const float dzx = m.z(j, std::min(i + 1, nx - 1)) - m.z(j, std::max(i - 1, 0));
                const float dzy = m.z(std::min(j + 1, ny - 1), i) - m.z(std::max(j - 1, 0), i);
                // Two cells apart, a 45 degree slope differs by 2 * pas, which adds or takes 0.5
                // here: the full range of the shade.
                const double umbra = std::clamp(0.5 + (dzy - dzx) / (4.0 * m.pas), 0.0, 1.0);
                const double h = 1.0 + z / adanc; // 1 at the top, 0 at the deepest
                // A flat cell at the top gives 70 + 120 = 190, a flat one at the deepest point 70;
                // the shade moves either by at most 30.
                const int v = static_cast<int>(std::lround(70 + 120 * h + 60 * (umbra - 0.5)));
                const int c = std::clamp(v, 0, 255);
                linie[i] = qRgb(std::min(255, c + 40), std::min(255, c + 20), c);
            }
        }
        update();
    }
    // There is only one view from above, so the name is ignored; the method lets both kinds of
    // view be driven by the same callback.
    void vedere(const QString&) { update(); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), QColor(QStringLiteral("#2b2f3a")));
        if (_img.isNull()) return;
        const QSize s = _img.size().scaled(size() * 0.95, Qt::KeepAspectRatio);
        const QRect r(QPoint((width() - s.width()) / 2, (height() - s.height()) / 2), s);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(r, _img);
    }

private:
    QImage _img;
};

} // namespace

// The returned function holds a bare pointer to the widget, so it may be called only while the
// widget lives.
DocherCAM::Vedere DocherCAM::vedere_plana(QWidget* parinte, std::shared_ptr<simulare::Material> m) {
    auto* v = new VedereSus(parinte);
    v->pune(*m);
    return {v, [v](const QString& nume) { v->vedere(nume); }};
}

DocherCAM::Vedere DocherCAM::vedere_3d(QWidget* parinte, std::shared_ptr<simulare::Material> m) {
    fereastra_sim::Vedere3D* v = fereastra_sim::fa_vedere(parinte);
    // Without OpenGL the surface is still shown, from above.
    if (!v) return vedere_plana(parinte, std::move(m));
    v->pune_material(std::move(m));
    return {v, [v](const QString& nume) { v->vedere(nume); }};
}

void DocherCAM::_relief_3d(const lucrare::Operatie& op) {
    std::optional<relief::Grila> g;
    {
        // The inner braces end the wait cursor before a message box can open.
        const CursorAsteptare c;
        g = lucrare::grila_relief(op, *ed->doc, *ed->calc);
    }
    if (!g) {
        comenzi::dialoguri().informatie(
            this, limbi::tr("Relief"),
            limbi::tr("A relief is made from pictures (height maps) and closed shapes: none of the "
                      "chosen shapes gives one."));
        return;
    }
    const int ny = g->z.ny(), nx = g->z.nx();
    // The block is at least 1 mm thicker than the cut: with a 10 mm sheet and a depth of 12, it
    // becomes 13.
    const double gros = std::max(_lucrare().material.grosime, op.adancime + 1.0);
    auto bloc =
        std::make_shared<simulare::Material>(g->x0, g->y0, nx * g->pas, ny * g->pas, gros, g->pas);
    // Sized by the block's own cell counts, which may differ from the grid's. Only the common part
    // is copied below; the remaining cells stay at 0, the uncut top.
    simulare::Tablou t(bloc->ny, bloc->nx, 0.0f);
    const simulare::Tablou plina = g->plina();
    for (int j = 0; j < std::min(ny, bloc->ny); ++j)
        std::copy_n(plina.rand(j), std::min(nx, bloc->nx), t.rand(j));
    bloc->pune(t);

    float jos = std::numeric_limits<float>::infinity();
    // NaN marks a cell without a height, which must not count towards the lowest point shown in
    // the label.
    for (float z : g->z.celule())
        if (!std::isnan(z)) jos = std::min(jos, z);

    auto* f = new QDialog;
    // The dialog has no parent and show() does not wait for it, so Qt deletes it when the user
    // closes it.
    f->setAttribute(Qt::WA_DeleteOnClose);
    f->setWindowTitle(limbi::tr("Relief") + QStringLiteral(" \u00b7 ") + op.titlu());
    auto* l = new QVBoxLayout(f);
    // A factory set in fabrica_vedere takes precedence over the 3D view.
    const Vedere v = (fabrica_vedere ? fabrica_vedere : vedere_3d)(f, bloc);
    l->addWidget(v.widget, 1);
    l->addWidget(
        _info(limbi::tr("Drag = rotate, wheel = zoom. The lowest point: {z} mm.",
                        {{QStringLiteral("z"), QString::fromStdString(numere::fix(jos, 2))}})));
    f->resize(900, 640);
    _relief_vedere = fereastra_sim::deasupra(f, this);
    f->show();
    if (v.vedere) v.vedere(QStringLiteral("iso"));
}

} // namespace panou_cam
