/*
 * Builds the named colours once, lays them out in columns that fit the widget's height, and turns
 * mouse presses into fill and outline signals. The constructor fills `_casute` before the first
 * `_asaza`, which divides by counts taken from it. `_asaza` then sets the column count, row count
 * and row pitch that `_dreptunghi` and `_index` share, so the swatch painted at a point is the one
 * a press there finds. The pointer handlers keep the swatch under the mouse in `_sub`, which
 * `paintEvent` reads for the highlight.
 */
#include "panouri/paleta.h"

#include "baza/numere.h"
#include "limbi/limbi.h"

#include <QColor>
#include <QMouseEvent>
#include <QContextMenuEvent>
#include <QPainter>
#include <QPen>
#include <QScrollArea>
#include <algorithm>
#include <cmath>

namespace paleta {

namespace {

// The thirds and the sixth are the nearest doubles and the products run left
// to right: the table's 91 tones depend on it to the last bit.
constexpr double O_TREIME = 1.0 / 3.0;
constexpr double O_SESIME = 1.0 / 6.0;
constexpr double DOUA_TREIMI = 2.0 / 3.0;

// A channel of the HLS model.
double canal(double m1, double m2, double x) {
    // The caller shifts the hue by a third of a turn either way: below 120 degrees the blue
    // channel asks for a negative x, above 240 the red one passes 1. The branches below need x
    // within one turn: a rise, a plateau at m2, a fall, then m1.
    x = numere::mod(x, 1.0);
    if (x < O_SESIME) return m1 + (m2 - m1) * x * 6.0;
    if (x < 0.5) return m2;
    if (x < DOUA_TREIMI) return m1 + (m2 - m1) * (DOUA_TREIMI - x) * 6.0;
    return m1;
}

// Two hex digits, padded with a zero: 0.2 gives 51, written 33, and 0 gives 00. The clamp keeps a
// channel slightly outside 0..1 from breaking the #rrggbb form.
QString hex(double v) {
    const int c = static_cast<int>(numere::rotunjeste_par(v * 255.0));
    return QStringLiteral("%1").arg(std::clamp(c, 0, 255), 2, 16, QLatin1Char('0'));
}

// Division rounded up, for a non-negative a and a positive b: 122 swatches in 3 columns give 124 /
// 3 = 41 rows.
int plafon(int a, int b) {
    return (a + b - 1) / b;
}

} // namespace

QString _hsl(double h, double l, double s) {
    double r = l, g = l, b = l;
    // With no saturation the three channels stay equal to the lightness, a gray, whatever the hue.
    if (s != 0.0) {
        // m2 is the highest channel value and m1 the lowest, evenly placed around l. Hue 0,
        // lightness 0.5, saturation 1 gives m2 = 1 and m1 = 0, hence #ff0000. Both forms of m2
        // agree at l = 0.5.
        const double m2 = l <= 0.5 ? l * (1.0 + s) : l + s - l * s;
        const double m1 = 2.0 * l - m2;
        const double H = h / 360.0;
        r = canal(m1, m2, H + O_TREIME);
        g = canal(m1, m2, H);
        b = canal(m1, m2, H - O_TREIME);
    }
    return u'#' + hex(r) + hex(g) + hex(b);
}

const QList<Nuanta>& NUANTE() {
    static const QList<Nuanta> t = {
        {0, limbi::tr("Red")},       {25, limbi::tr("Orange")},     {42, limbi::tr("Amber")},
        {56, limbi::tr("Yellow")},   {80, limbi::tr("Lime")},       {120, limbi::tr("Green")},
        {155, limbi::tr("Emerald")}, {180, limbi::tr("Turquoise")}, {200, limbi::tr("Azure")},
        {222, limbi::tr("Blue")},    {265, limbi::tr("Violet")},    {300, limbi::tr("Magenta")},
        {330, limbi::tr("Pink")},
    };
    return t;
}

const QList<Ton>& TONURI() {
    static const QList<Ton> t = {
        {0.92, 0.8, limbi::tr("very light")}, {0.8, 0.85, limbi::tr("light")},
        {0.66, 0.9, limbi::tr("pale")},       {0.5, 1.0, limbi::tr("vivid")},
        {0.4, 0.9, limbi::tr("medium")},      {0.28, 0.85, limbi::tr("dark")},
        {0.17, 0.8, limbi::tr("very dark")},
    };
    return t;
}

const QList<Culoare>& CULORI() {
    static const QList<Culoare> t = [] {
        QList<Culoare> c = {{QStringLiteral("#000000"), limbi::tr("Black")},
                            {QStringLiteral("#ffffff"), limbi::tr("White")}};
        // The percentage counts towards black, against the lightness: i = 2 is lightness 0.2,
        // #333333, named "Gray 80%".
        for (int i = 1; i <= 9; ++i)
            c.append({_hsl(0, i / 10.0, 0), limbi::tr("Gray {p}%", {{"p", 100 - 10 * i}})});
        c.append({
            {QStringLiteral("#00a0e3"), limbi::tr("Cyan")},
            {QStringLiteral("#e5007e"), limbi::tr("Magenta")},
            {QStringLiteral("#ffed00"), limbi::tr("Yellow")},
            {QStringLiteral("#e30613"), limbi::tr("Red")},
            {QStringLiteral("#009640"), limbi::tr("Green")},
            {QStringLiteral("#1d3f93"), limbi::tr("Blue")},
            {QStringLiteral("#f39200"), limbi::tr("Orange")},
            {QStringLiteral("#7d2181"), limbi::tr("Purple")},
            {QStringLiteral("#2f6fe0"), limbi::tr("Quilvane blue")},
        });
        // The seven tones of a hue are appended together, 13 x 7 = 91 entries. The list order is
        // the swatch order, and swatches run down the columns, so a hue reads from light to dark.
        for (const Nuanta& n : NUANTE())
            for (const Ton& ton : TONURI())
                c.append({_hsl(n.unghi, ton.lumina, ton.saturatie), n.nume + u' ' + ton.nume});
        c.append({
            {QStringLiteral("#f5ecdc"), limbi::tr("Cream")},
            {QStringLiteral("#e8d5b5"), limbi::tr("Beige")},
            {QStringLiteral("#d9b98c"), limbi::tr("Sand")},
            {QStringLiteral("#c8a26b"), limbi::tr("Light wood")},
            {QStringLiteral("#b07d48"), limbi::tr("Oak")},
            {QStringLiteral("#9b6b3a"), limbi::tr("Wood")},
            {QStringLiteral("#7a4f2a"), limbi::tr("Walnut")},
            {QStringLiteral("#5c3a1e"), limbi::tr("Dark wood")},
            {QStringLiteral("#3e2614"), limbi::tr("Wenge")},
            {QStringLiteral("#8c8070"), limbi::tr("Warm gray")},
        });
        return c;
    }();
    return t;
}

Paleta::Paleta(QWidget* parent) : QWidget(parent) {
    // The no-colour swatch has index 0 and so stands in the top left corner.
    _casute.append({std::nullopt, limbi::tr("No fill (left click) / no outline (right click)")});
    for (const Culoare& c : CULORI())
        _casute.append({c.cod, c.nume});
    // Without tracking, Qt sends moves only while a button is held, and neither the highlight nor
    // the tooltip would follow the pointer.
    setMouseTracking(true);
    _sub = -1;
    // A provisional height; `resizeEvent` repeats the layout with the real one.
    _asaza(600);
}

// Takes as few columns as the height allows at the smallest pitch, then spreads the rows over the
// height. For h = 600: 122 x 11 = 1342 over 598 needs 3 columns, so 41 rows at a pitch of about
// 14.6 and a width of 3 x 19 + 2 = 59. On a very tall widget the pitch stops at `INALT_MAX` and
// the rest stays blank.
void Paleta::_asaza(int h) {
    const int n = static_cast<int>(_casute.size());
    // At least 1, since it is a divisor below.
    const int util = std::max(h - 2, 1);
    coloane = std::max(2, plafon(n * INALT_MIN, util));
    randuri = plafon(n, coloane);
    inalt = std::clamp(static_cast<double>(h - 2) / randuri, double(INALT_MIN), double(INALT_MAX));
    setFixedWidth(coloane * (LAT + 1) + 2);
    // Inside a scroll area the direct parent is the viewport and the area is one level up.
    // Anywhere else the cast gives null and only the palette's own width is set.
    if (QWidget* p = parentWidget())
        if (auto* s = qobject_cast<QScrollArea*>(p->parentWidget())) s->setFixedWidth(width() + 6);
    setMinimumHeight(60);
}

QSize Paleta::sizeHint() const {
    return {width(), static_cast<int>(randuri * inalt + 2)};
}

// Swatches fill a column before starting the next: with 41 rows, index 50 is column 1, row 9.
// `_index` reverses this, so the two must change together.
QRectF Paleta::_dreptunghi(int i) const {
    const int c = i / randuri;
    const int r = i % randuri;
    return {1.0 + c * (LAT + 1), 1.0 + r * inalt, double(LAT), inalt - 1.0};
}

int Paleta::_index(QPointF p) const {
    // Floored, not truncated: a point left of or above the first swatch is
    // outside the grid.
    const double c = std::floor((p.x() - 1.0) / (LAT + 1));
    const double r = std::floor((p.y() - 1.0) / inalt);
    if (c < 0 || c >= coloane || r < 0 || r >= randuri) return -1;
    const int i = static_cast<int>(c) * randuri + static_cast<int>(r);
    // The last column may be only partly filled: 3 x 41 places hold 122 swatches, so the bottom
    // right place gives index 122 and counts as outside.
    return i < _casute.size() ? i : -1;
}

QString Paleta::_text(int i) const {
    if (i < 0 || i >= _casute.size()) return {};
    const Casuta& c = _casute[i];
    // The no-colour name already says what each button does.
    if (!c.culoare) return c.nume;
    return limbi::tr("{nume} {culoare}\nLeft click = fill, right click = outline",
                     {{"nume", c.nume}, {"culoare", *c.culoare}});
}

void Paleta::mouseMoveEvent(QMouseEvent* e) {
    const int i = _index(e->position());
    // Moves within one swatch end here, without a repaint.
    if (i == _sub) return;
    _sub = i;
    setToolTip(_text(i));
    update();
}

void Paleta::leaveEvent(QEvent*) {
    _sub = -1;
    update();
}

void Paleta::mousePressEvent(QMouseEvent* e) {
    const int i = _index(e->position());
    if (i < 0) return;
    const std::optional<QString>& c = _casute[i].culoare;
    if (e->button() == Qt::LeftButton)
        Q_EMIT umplere(c);
    else if (e->button() == Qt::RightButton)
        Q_EMIT contur(c.value_or(QString()));
}

void Paleta::contextMenuEvent(QContextMenuEvent* e) {
    if (_index(e->pos()) >= 0)
        e->accept();
    else
        e->ignore();
}

void Paleta::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QColor alb(QStringLiteral("#ffffff"));
    const QPen diagonale(QColor(QStringLiteral("#333333")), 1.2);
    const QPen sub(QColor(QStringLiteral("#ff7a00")), 1);
    const QPen margine(QColor(QStringLiteral("#9a9a9a")), 1);
    for (int i = 0; i < _casute.size(); ++i) {
        const QRectF R = _dreptunghi(i);
        if (const auto& c = _casute[i].culoare) {
            p.fillRect(R, QColor(*c));
        } else {
            p.fillRect(R, alb);
            p.setPen(diagonale);
            p.drawLine(R.topLeft(), R.bottomRight());
            p.drawLine(R.topRight(), R.bottomLeft());
        }
        // When `_sub` is -1 no index matches and each swatch gets the plain border.
        p.setPen(i == _sub ? sub : margine);
        p.drawRect(R);
    }
    p.end();
}

void Paleta::resizeEvent(QResizeEvent* e) {
    // This may change the fixed width and bring another resize event. The height being the same,
    // that pass computes the same width and the chain stops.
    _asaza(height());
    QWidget::resizeEvent(e);
}

std::pair<QScrollArea*, Paleta*> paleta_cu_scroll(QWidget* parent) {
    auto* s = new QScrollArea(parent);
    auto* p = new Paleta;
    s->setWidget(p);
    s->setWidgetResizable(true);
    s->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    // The palette was laid out in its constructor, with no parent yet, so `_asaza` could not size
    // the area; the same margin of 6 is applied here.
    s->setFixedWidth(p->width() + 6);
    p->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    s->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    s->setFrameShape(QFrame::NoFrame);
    return {s, p};
}

} // namespace paleta
