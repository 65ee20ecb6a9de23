// The splash picture and the splash window, also the About window.

#include "ajutor/logo.h"

#include "baza/numere.h"
#include "limbi/limbi.h"

#include <QApplication>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <algorithm>
#include <cmath>

namespace logo {

// Read once for each painted splash. The year becomes part of the picture, so replacing this
// function later does not alter a window already built.
std::function<QDate()> azi = [] { return QDate::currentDate(); };

namespace {

const QColor PAL{0xc9, 0xd6, 0xff};
const QColor ALB{0xff, 0xff, 0xff};

// A pixel size: halves to even; never below 1, which a font would ignore.
int px(double x) {
    // With halves going to even, at half scale 15 becomes 7.5 and then 8, while 13 becomes 6.5 and
    // then 6.
    return std::max(1, static_cast<int>(numere::rotunjeste_par(x)));
}

// The size is set in pixels, not points, so text keeps its proportion to the picture whatever the
// screen's DPI.
QFont font_px(int px, bool aldin = false) {
    QFont f(QStringLiteral("Segoe UI"));
    f.setPixelSize(px);
    f.setBold(aldin);
    return f;
}

} // namespace

QPixmap splash_pixmap(int latime, int inaltime) {
    // The image starts with undefined pixels. That is harmless because the opaque gradient painted
    // first covers its whole area.
    QImage img(latime, inaltime, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&img);
    _picteaza_splash(p, latime, inaltime);
    p.end();
    return QPixmap::fromImage(img);
}

void _picteaza_splash(QPainter& p, int latime, int inaltime) {
    p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    // The scale comes from the height alone: 860 high gives s = 2 and a mark of 440 pixels at (92,
    // 140). A larger width stretches the background and the lower rule and moves the version text,
    // but enlarges nothing.
    const double s = inaltime / 430.0;

    QLinearGradient fond(QPointF(0, 0), QPointF(latime, inaltime));
    fond.setColorAt(0.0, QColor(0x11, 0x17, 0x3f));
    fond.setColorAt(0.6, FOND_1);
    fond.setColorAt(1.0, FOND_2);
    p.fillRect(QRectF(0, 0, latime, inaltime), fond);

    // Repeated addition, as the lines of the design are counted: 33 and 18 at 780 x 430.
    p.setPen(QPen(QColor(255, 255, 255, 14), 1));
    // The step must be positive for both loops to end, so `inaltime` has to be above zero.
    const double pas = 24 * s;
    for (double gx = 0.0; gx < latime; gx += pas)
        p.drawLine(QPointF(gx, 0), QPointF(gx, inaltime));
    for (double gy = 0.0; gy < inaltime; gy += pas)
        p.drawLine(QPointF(0, gy), QPointF(latime, gy));

    const int m = static_cast<int>(std::trunc(220 * s));
    // Without the restore, the shift to the mark's corner would move everything painted below.
    p.save();
    p.translate(46 * s, 70 * s);
    _deseneaza(p, m);
    p.restore();

    const double x = 310 * s;
    // `y` is the text's baseline in design units, and sizes and spacing are scaled here, so
    // callers pass unscaled numbers.
    const auto text = [&](double y, const QString& sir, double marime, const QColor& culoare,
                          bool aldin = false, double spatiere = 0.0) {
        QFont f = font_px(px(marime * s), aldin);
        f.setLetterSpacing(QFont::AbsoluteSpacing, spatiere * s);
        p.setFont(f);
        p.setPen(culoare);
        p.drawText(QPointF(x, y * s), sir);
    };
    text(118, NUME, 64, ALB, true);
    text(152, SUBTITLU().toUpper(), 15, PAL, false, 3.0);

    const double y = 178 * s, L = 400 * s;
    // The floor of 1.5 takes over below half scale, where 3 * s would become too thin to see well.
    QPen cota(PORTOCALIU, std::max(1.5, 3 * s));
    cota.setCapStyle(Qt::RoundCap);
    p.setPen(cota);
    p.drawLine(QPointF(x, y), QPointF(x + L, y));
    for (const double capat : {x, x + L})
        p.drawLine(QPointF(capat, y - 9 * s), QPointF(capat, y + 9 * s));
    p.setPen(Qt::NoPen);
    p.setBrush(PORTOCALIU);
    const double v = 12 * s;
    // `d` points each arrowhead's body inward. At full scale the left tip is at x = 310 with its
    // base at 322, the right tip at 710 with its base at 698.
    for (const auto& [varf, d] : {std::pair{QPointF(x, y), 1.0}, {QPointF(x + L, y), -1.0}})
        p.drawPolygon(QPolygonF{varf, varf + QPointF(v * d, -0.42 * v),
                                varf + QPointF(v * d, 0.42 * v)});

    const QStringList& roluri = ROLURI();
    for (int i = 0; i < roluri.size(); ++i) {
        // Rows have baselines at 222, 249, 276 and so on. A fifth row lands at 330, still above
        // the rule at 356; a sixth would land at 357 and touch it.
        const double yy = 222 + 27 * i;
        p.setPen(Qt::NoPen);
        p.setBrush(PORTOCALIU);
        p.drawRect(QRectF(x + 1.5 * s, (yy - 9.5) * s, 7 * s, 7 * s));
        p.setFont(font_px(px(17 * s)));
        p.setPen(ALB);
        p.drawText(QPointF(x + 18 * s, yy * s), roluri[i]);
    }

    p.setPen(QPen(QColor(255, 255, 255, 50), 1));
    p.drawLine(QPointF(46 * s, 356 * s), QPointF(latime - 46 * s, 356 * s));

    QFont f = font_px(px(13 * s));
    p.setFont(f);
    p.setPen(PAL);
    p.drawText(QPointF(46 * s, 382 * s), limbi::tr("designed and built by"));
    f.setPixelSize(px(22 * s));
    f.setBold(true);
    p.setFont(f);
    p.setPen(ALB);
    p.drawText(QPointF(46 * s, 408 * s), AUTOR);

    f.setPixelSize(px(13 * s));
    f.setBold(false);
    p.setFont(f);
    p.setPen(PAL);
    const QString versiune =
        limbi::tr("Version {v}", {{QStringLiteral("v"), VERSIUNE}}) + QStringLiteral("   ") +
        limbi::tr("© {an} {autor}. All rights reserved.",
                  {{QStringLiteral("an"), azi().year()}, {QStringLiteral("autor"), AUTOR}});
    // Measured after the font is set, since the start is worked back from the right edge: at 780 x
    // 430 the line ends at x = 750.
    const double w = QFontMetricsF(p.font()).horizontalAdvance(versiune);
    p.drawText(QPointF(latime - 30 * s - w, 36 * s), versiune);
}

Ecran::Ecran() {
    setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setWindowIcon(icoana());
    _fond = splash_pixmap();
    setFixedSize(_fond.size());
}

void Ecran::mesaj(const QString& text) {
    // Painting goes to a copy, so `_fond` stays free of text and a new message does not pile up on
    // the old one. An empty text brings back the bare picture.
    QPixmap copie = _fond;
    if (!text.isEmpty()) {
        QPainter p(&copie);
        p.setRenderHint(QPainter::TextAntialiasing);
        QFont f = p.font();
        f.setFamily(QStringLiteral("Segoe UI"));
        f.setPixelSize(12);
        p.setFont(f);
        p.setPen(PAL);
        p.drawText(QRect(0, 0, copie.width() - 30, copie.height() - 22),
                   Qt::AlignRight | Qt::AlignBottom, text);
    }
    setPixmap(copie);
    // Pending events run here, clicks included, so the window may already be closed when this
    // returns.
    QApplication::processEvents();
}

void Ecran::mousePressEvent(QMouseEvent* ev) {
    (void)ev;
    close();
}

Ecran* ecran_pornire(const QString& mesaj_jos) {
    auto* e = new Ecran;
    // Called even for an empty message, because this is what gives the label its picture. The
    // window has no parent, so the caller owns it.
    e->mesaj(mesaj_jos);
    e->setCursor(Qt::PointingHandCursor);
    e->setToolTip(limbi::tr("Click to close"));
    // The size is already fixed, so the centre is right before showing: an available area of 1920
    // x 1040 at the origin puts the corner at (570, 305).
    if (QScreen* ecran = QGuiApplication::primaryScreen())
        e->move(ecran->availableGeometry().center() - e->rect().center());
    return e;
}

} // namespace logo
