#pragma once

// The colour palette: a no-colour swatch and 121 named colours in a strip of
// as many columns as its height needs. A left press asks for the colour as
// the fill, a right press as the outline; the window wires both to the
// editor.

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSize>
#include <QString>
#include <QWidget>
#include <optional>
#include <utility>

class QScrollArea;

namespace paleta {

inline constexpr int LAT = 18;       // swatch width; columns stand LAT + 1 apart
inline constexpr int INALT_MIN = 11; // row pitch bounds (a swatch is one pixel less)
inline constexpr int INALT_MAX = 22;

struct Nuanta {
    int unghi; // degrees
    QString nume;
};
struct Ton {
    double lumina;
    double saturatie;
    QString nume;
};
struct Culoare {
    QString cod; // #rrggbb, lower case
    QString nume;
};

// Built on first use; names in the language of the run.
const QList<Nuanta>& NUANTE();
const QList<Ton>& TONURI();
const QList<Culoare>& CULORI();

// #rrggbb of a hue (degrees), lightness and saturation in 0..1, HLS model.
QString _hsl(double h, double l, double s);

class Paleta : public QWidget {
    Q_OBJECT

public:
    explicit Paleta(QWidget* parent = nullptr);

    struct Casuta {
        std::optional<QString> culoare; // none: the no-colour swatch
        QString nume;
    };
    QList<Casuta> _casute;
    int _sub = -1;
    int coloane = 0;
    int randuri = 0;
    double inalt = INALT_MIN;

    QSize sizeHint() const override;

    void _asaza(int h);
    int _index(QPointF p) const;
    QRectF _dreptunghi(int i) const;
    QString _text(int i) const;

Q_SIGNALS:
    // A colour, or none from the no-colour swatch.
    void umplere(const std::optional<QString>& culoare);
    // A colour, or the empty text (no outline) from the no-colour swatch.
    void contur(const std::optional<QString>& culoare);

protected:
    void mousePressEvent(QMouseEvent* e) override;
    // A right click on a swatch sets the outline and nothing else: the
    // toolbar around it must not open its own menu.
    void contextMenuEvent(QContextMenuEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
};

// A palette in a scroll area sized to it, as the window's toolbar holds it.
std::pair<QScrollArea*, Paleta*> paleta_cu_scroll(QWidget* parent = nullptr);

} // namespace paleta
