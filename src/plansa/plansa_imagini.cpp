// Pictures of shapes, background images with their frames, the hit test of
// unlocked images and the two-click scale calibration.

#include "comenzi/caseta_numar.h"
#include "formule/formule.h"
#include "limbi/limbi.h"
#include "model/poze.h"
#include "plansa/plansa.h"
#include "plansa/plansa_desen_intern.h"

#include <QPainter>
#include <QPen>
#include <cmath>

namespace plansa {

using namespace desen;

namespace {

// A finite number of the record, or nothing (missing, text, infinite).
std::optional<double> numar(const model::Json& o, const char* cheie) {
    const auto it = o.find(cheie);
    if (it == o.end() || !it->is_number()) return std::nullopt;
    const double v = it->get<double>();
    if (!std::isfinite(v)) return std::nullopt;
    return v;
}

// The default applies just when the key is missing; a key that is present is judged by its own
// value, even when that value is null.
bool adevarat(const model::Json& o, const char* cheie, bool implicit) {
    const auto it = o.find(cheie);
    return it == o.end() ? implicit : model::adevarat(*it);
}

} // namespace

// Paints the shape's picture once per copy. The clip is set a single time, before the loop changes
// the transform, so it stays where the contours lie while each copy is placed under it.
void Plansa::_poza(QPainter& p, const model::Forma& f, const ValoriEvaluate* v) {
    if (!f.imagine || !v || v->isEmpty()) return;
    const std::optional<QImage> img = poze::qimage(*ed->doc, *f.imagine);
    if (!img) return;
    const QPainterPath cale = arie_inchisa(ed->calc->contururi(f));
    p.save();
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setOpacity(f.opacitate);
    p.setClipPath(cale, Qt::IntersectClip);
    const QTransform baza = p.transform();
    for (const Punct2& d : geometrie::instante(*v)) {
        // Qt applies the left factor first: the unit square goes through the copy's matrix, then
        // through the view. Starting from `baza` each time keeps one copy's placement from adding
        // to the next.
        p.setTransform(poze::matrice(f, *v, d.x, d.y) * baza);
        p.drawImage(QRectF(0, 0, 1, 1), *img);
    }
    p.restore();
}

QImage Plansa::_imagine_qt(const model::ImagineFundal& im) {
    static const QByteArray gol;
    const QByteArray& date = im.date ? *im.date : gol;
    auto cheie = std::make_tuple(date.size(), date.left(64), date.right(64));
    const auto it = _imagini_qt.find(cheie);
    if (it != _imagini_qt.end()) return it->second;
    QImage img;
    // Strict decoding: one illegal character rejects the whole text instead of being skipped, and
    // `img` then stays null.
    const auto b64 = QByteArray::fromBase64Encoding(
        date, QByteArray::Base64Encoding | QByteArray::AbortOnBase64DecodingErrors);
    try {
        if (b64)
            if (const std::optional<poze::Citita> c = poze::citeste(*b64)) img = c->imagine;
    } catch (const poze::EroarePoza&) {
        // Too large even scaled down: left out, as a picture that reads as none.
    }
    // A null image is stored too, so data that can't be read is decoded once and not again at each
    // repaint.
    _imagini_qt.emplace(std::move(cheie), img);
    return img;
}

void Plansa::_imagini(QPainter& p) {
    for (const model::ImagineFundal& im : ed->doc->imagini) {
        const model::Json& m = im.membri;
        if (!adevarat(m, "vizibila", true)) continue;
        // A hand-made record without a usable place or width is left out alone.
        const auto x = numar(m, "x"), y = numar(m, "y"), w = numar(m, "w");
        if (!x || !y || !w) continue;
        const QImage img = _imagine_qt(im);
        if (img.isNull()) continue;
        // Height over width: a picture of 800 x 400 pixels gives 0.5, so a `w` of 200 makes `h`
        // 100.
        const double raport =
            numar(m, "raport")
                .value_or(static_cast<double>(img.height()) / std::max(img.width(), 1));
        const double h = *w * raport;
        // Without a number the image is half transparent; a stored 0 becomes 0.05, so a visible
        // image never vanishes entirely.
        const double op = std::clamp(numar(m, "opacitate").value_or(0.5), 0.05, 1.0);
        p.save();
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.setOpacity(op);
        // Drawing y grows upwards but image rows run downwards, so the origin moves to the top
        // edge and y is flipped. With y = 10 and h = 50, the first row lands at 60 and the last at
        // 10.
        p.translate(*x, *y + h);
        p.scale(1, -1);
        p.drawImage(QRectF(0, 0, *w, h), img);
        p.restore();
        // Drawn after the restore, so the frame takes neither the image's opacity nor its flip.
        if (!adevarat(m, "blocata", true)) {
            p.setPen(cosmetic(QColor(0x88, 0x88, 0x88), 1, Qt::DotLine));
            p.setBrush(Qt::NoBrush);
            p.drawRect(QRectF(*x, *y, *w, h));
        }
    }
    if (!_calibrare || _calibrare->empty()) return;
    // A copy, so that adding `_curent` for the preview doesn't count as a click.
    std::vector<Punct2> puncte = *_calibrare;
    if (_curent) puncte.push_back(*_curent);
    p.setPen(cosmetic(QColor(0xd0, 0x02, 0x1b), 1.5));
    p.setBrush(Qt::NoBrush);
    // The crosses are drawn without the view transform, at points mapped by hand, which keeps
    // their arms 6 units long at any zoom. The restore brings the view back for the joining line.
    const QTransform t = p.transform();
    p.save();
    p.resetTransform();
    for (const Punct2& q : puncte) {
        const QPointF e = t.map(QPointF(q.x, q.y));
        p.drawLine(e + QPointF(-6, 0), e + QPointF(6, 0));
        p.drawLine(e + QPointF(0, -6), e + QPointF(0, 6));
    }
    p.restore();
    if (puncte.size() == 2)
        p.drawLine(QPointF(puncte[0].x, puncte[0].y), QPointF(puncte[1].x, puncte[1].y));
}

std::optional<qsizetype> Plansa::_imagine_la(const QPointF& pos) const {
    const Punct2 q = la_lume(pos);
    const QList<model::ImagineFundal>& imagini = ed->doc->imagini;
    // Backwards, because later images are painted over earlier ones: the topmost match wins.
    for (qsizetype i = imagini.size() - 1; i >= 0; --i) {
        const model::Json& m = imagini[i].membri;
        if (adevarat(m, "blocata", true) || !adevarat(m, "vizibila", true)) continue;
        const auto x = numar(m, "x"), y = numar(m, "y"), w = numar(m, "w");
        if (!x || !y || !w) continue;
        const double h = *w * numar(m, "raport").value_or(1.0);
        if (q.x >= *x && q.x <= *x + *w && q.y >= *y && q.y <= *y + h) return i;
    }
    return std::nullopt;
}

void Plansa::porneste_calibrarea() {
    if (ed->doc->imagini.isEmpty()) {
        Q_EMIT ed->mesaj(
            limbi::tr("Place a background image first (Background > Place Background Image..., "
                      "or drag the picture onto the canvas)."));
        return;
    }
    seteaza_unealta(SELECTIE);
    // Present but empty means waiting for the first click; no value at all means that no
    // calibration is running.
    _calibrare = std::vector<Punct2>{};
    setCursor(Qt::CrossCursor);
    Q_EMIT ed->mesaj(
        limbi::tr("Scale: click a point on the picture, then another one whose distance "
                  "you know (Esc = cancel)."));
}

void Plansa::_click_calibrare(const QPointF& pos) {
    if (!_calibrare) return;
    _calibrare->push_back(prinde(pos));
    if (_calibrare->size() < 2) {
        update();
        return;
    }
    // Copied out, since the list is cleared before the points are used. Points (0, 0) and (30, 40)
    // give a distance of 50.
    const Punct2 a = (*_calibrare)[0], b = (*_calibrare)[1];
    const double m = std::hypot(b.x - a.x, b.y - a.y);
    const CereNumar& cere = cere_numar ? cere_numar : CereNumar(comenzi::cere_numar);
    const std::optional<double> d =
        cere(this, limbi::tr("Image scale"),
             limbi::tr("Distance between the points now: {d} mm.", {{"d", formule::fmt(m)}}) +
                 QLatin1Char('\n') + limbi::tr("What is it in reality (mm)?"),
             m, 0.001, 10000000.0, 3);
    // The calibration ends whether a number was given or the question was cancelled.
    _calibrare.reset();
    _curent.reset();
    setCursor(Qt::ArrowCursor);
    // The scale goes to the last image of the list; the emptiness test keeps the index from
    // becoming -1.
    if (d && !ed->doc->imagini.isEmpty())
        ed->calibreaza_imagine(ed->doc->imagini.size() - 1, a, b, *d);
    update();
}

} // namespace plansa
