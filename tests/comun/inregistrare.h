/*
 * Turns painter calls into a list of records that a test can inspect. Qt reports state changes
 * through updateState(), which keeps the latest values; each draw override then copies those
 * values into a new record and adds its own geometry or text. The device owns the engine and hands
 * out its list by reference. Nothing empties that list between painters, so a second painting
 * session appends to the first.
 */
#pragma once

// A paint device that records what is drawn on it, with the pen, brush and
// transform of each call: painter tests read which pen a shape got without
// guessing it from antialiased pixels, and where each text starts.

#include <QFont>
#include <QImage>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainterPath>
#include <QPen>
#include <QPolygonF>
#include <QTextItem>
#include <QTransform>
#include <vector>

namespace ajutor {

// Points and paths are kept in logical coordinates; apply `t` to get device positions. Fields that
// a kind of call does not use stay empty.
struct Apel {
    enum Fel { poligon, polilinie, cale, text, imagine } fel;
    QPen pen;
    QBrush brush;
    QTransform t;
    QPolygonF puncte;
    QPainterPath drum;
    QString scris;
    double opacitate = 1.0;
    QFont font;
    QPointF start; // the text's baseline start, before the transform
};

class MotorInregistrare : public QPaintEngine {
public:
    std::vector<Apel> apeluri;

    // Claiming all features keeps QPainter from emulating them, so transforms and brushes arrive
    // as state.
    MotorInregistrare() : QPaintEngine(QPaintEngine::AllFeatures) {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    Type type() const override { return QPaintEngine::User; }
    void updateState(const QPaintEngineState& s) override {
        // Only the values flagged dirty are read; the others keep what an earlier update left.
        if (s.state() & DirtyPen) pen_ = s.pen();
        if (s.state() & DirtyBrush) brush_ = s.brush();
        if (s.state() & DirtyTransform) t_ = s.transform();
        if (s.state() & DirtyOpacity) op_ = s.opacity();
    }
    // Lines, rectangles and ellipses have no override here: the base class turns them into polygon
    // or path calls.
    void drawPolygon(const QPointF* p, int n, PolygonDrawMode mod) override {
        Apel a = baza(mod == PolylineMode ? Apel::polilinie : Apel::poligon);
        for (int i = 0; i < n; ++i)
            a.puncte << p[i];
        apeluri.push_back(a);
    }
    void drawPath(const QPainterPath& c) override {
        Apel a = baza(Apel::cale);
        a.drum = c;
        apeluri.push_back(a);
    }
    void drawTextItem(const QPointF& p, const QTextItem& t) override {
        Apel a = baza(Apel::text);
        a.scris = t.text();
        a.font = t.font();
        a.start = p;
        apeluri.push_back(a);
    }
    // Only the state is recorded for a picture, neither its pixels nor its rectangles.
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {
        apeluri.push_back(baza(Apel::imagine));
    }
    void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override {
        apeluri.push_back(baza(Apel::imagine));
    }

private:
    QPen pen_;
    QBrush brush_;
    QTransform t_;
    double op_ = 1.0;
    Apel baza(Apel::Fel f) const {
        // The values are positional, so they must follow the field order of Apel.
        Apel a{f, pen_, brush_, t_, {}, {}, {}, op_, {}, {}};
        return a;
    }
};

class Inregistrare : public QPaintDevice {
public:
    explicit Inregistrare(QSize s) : marime_(s) {}
    QPaintEngine* paintEngine() const override { return &motor_; }
    std::vector<Apel>& apeluri() { return motor_.apeluri; }

protected:
    int metric(PaintDeviceMetric m) const override {
        switch (m) {
        case PdmWidth:
            return marime_.width();
        case PdmHeight:
            return marime_.height();
        // At 96 dpi a 12 point font measures 16 pixels, whatever screen the test runs on.
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 96;
        case PdmDepth:
            return 32;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return static_cast<int>(devicePixelRatioFScale());
        default:
            return 0;
        }
    }

private:
    QSize marime_;
    // Mutable because paintEngine() is const but must return a pointer that can be written
    // through.
    mutable MotorInregistrare motor_;
};

} // namespace ajutor
