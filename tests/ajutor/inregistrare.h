#pragma once

// A paint device that records what is painted on it instead of rasterising:
// every primitive with the pen width, the brush colour and its bounds in
// device coordinates, and every text with its font and baseline start.

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainterPath>
#include <QTextItem>
#include <memory>
#include <vector>

struct Trasatura {
    enum Fel { Cale, Poligon, Text } fel;
    double grosime; // 0 without a pen
    QColor creion;  // invalid without a pen
    QColor pensula; // invalid without a solid brush
    bool gradient = false;
    QRectF cutie; // in device coordinates
    QString text;
    QFont font;
    QPointF start; // the baseline start of a text
};

class MotorInregistrare : public QPaintEngine {
public:
    std::vector<Trasatura> t;

    MotorInregistrare() : QPaintEngine(QPaintEngine::AllFeatures) {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    Type type() const override { return QPaintEngine::User; }
    void updateState(const QPaintEngineState& s) override {
        if (s.state() & DirtyPen) pen_ = s.pen();
        if (s.state() & DirtyBrush) brush_ = s.brush();
        if (s.state() & DirtyTransform) tr_ = s.transform();
        if (s.state() & DirtyFont) font_ = s.font();
    }
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawPath(const QPainterPath& p) override {
        adauga(Trasatura::Cale, tr_.map(p).boundingRect());
    }
    void drawPolygon(const QPointF* pt, int n, PolygonDrawMode) override {
        QPolygonF poli;
        for (int i = 0; i < n; ++i)
            poli << pt[i];
        adauga(Trasatura::Poligon, tr_.map(poli).boundingRect());
    }
    void drawTextItem(const QPointF& p, const QTextItem& ti) override {
        Trasatura x{Trasatura::Text, 0, pen_.color(), {}, false, {}, ti.text(), ti.font(),
                    tr_.map(p)};
        t.push_back(x);
    }

private:
    void adauga(Trasatura::Fel fel, const QRectF& cutie) {
        Trasatura x{fel, 0, {}, {}, false, cutie, {}, {}, {}};
        if (pen_.style() != Qt::NoPen) {
            x.grosime = pen_.widthF();
            x.creion = pen_.color();
        }
        if (brush_.style() == Qt::SolidPattern) x.pensula = brush_.color();
        x.gradient = brush_.gradient() != nullptr;
        t.push_back(x);
    }
    QPen pen_;
    QBrush brush_;
    QTransform tr_;
    QFont font_;
};

class Inregistrare : public QPaintDevice {
public:
    Inregistrare(int w, int h) : w_(w), h_(h) {}
    QPaintEngine* paintEngine() const override { return &motor_; }
    const std::vector<Trasatura>& t() const { return motor_.t; }

protected:
    int metric(PaintDeviceMetric m) const override {
        switch (m) {
        case PdmWidth:
            return w_;
        case PdmHeight:
            return h_;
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
            return static_cast<int>(QPaintDevice::devicePixelRatioFScale());
        default:
            return 0;
        }
    }

private:
    int w_, h_;
    mutable MotorInregistrare motor_;
};
