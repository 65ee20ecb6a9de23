#include "ajutor/logo.h"

#include "limbi/limbi.h"

#include <QApplication>
#include <QFont>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

#ifdef _WIN32
#include <windows.h>
#endif

namespace logo {

namespace {

const QColor PAL{0xc9, 0xd6, 0xff};

QFont font_px(int px, bool aldin = false) {
    QFont f(QStringLiteral("Segoe UI"));
    f.setPixelSize(px);
    f.setBold(aldin);
    return f;
}

} // namespace

const QString& SUBTITLU() {
    static const QString t = limbi::tr("parametric graphic editor");
    return t;
}

const QStringList& ROLURI() {
    static const QStringList t = {limbi::tr("Shapes with dimensions and formulas"),
                                  limbi::tr("Locked distances: the model adapts"),
                                  limbi::tr("Point snapping: nodes, midpoints, centers"),
                                  limbi::tr("DXF with layers, on import and export")};
    return t;
}

void pregateste_windows() {
#ifdef _WIN32
    using Functie = HRESULT(WINAPI*)(PCWSTR);
    if (HMODULE shell = LoadLibraryW(L"shell32.dll")) {
        auto f = reinterpret_cast<Functie>(
            GetProcAddress(shell, "SetCurrentProcessExplicitAppUserModelID"));
        if (f) f(reinterpret_cast<PCWSTR>(ID_WINDOWS.utf16()));
    }
#endif
}

QIcon icoana() {
    return QIcon();
}

QPixmap splash_pixmap(int latime, int inaltime) {
    // A plain card with the name and the version until the logo is drawn.
    QImage img(latime, inaltime, QImage::Format_ARGB32_Premultiplied);
    img.fill(FOND_1);
    const double s = inaltime / 430.0;
    QPainter p(&img);
    p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    p.setPen(Qt::white);
    p.setFont(font_px(std::max(1, qRound(64 * s)), true));
    p.drawText(QPointF(46 * s, 118 * s), NUME);
    p.setPen(PAL);
    p.setFont(font_px(std::max(1, qRound(15 * s))));
    p.drawText(QPointF(46 * s, 152 * s),
               limbi::tr("Version {v}", {{QStringLiteral("v"), VERSIUNE}}));
    p.end();
    return QPixmap::fromImage(img);
}

Ecran::Ecran() {
    setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setWindowIcon(icoana());
    _fond = splash_pixmap();
    setFixedSize(_fond.size());
}

void Ecran::mesaj(const QString& text) {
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
    QApplication::processEvents();
}

void Ecran::mousePressEvent(QMouseEvent* ev) {
    (void)ev;
    close();
}

Ecran* ecran_pornire(const QString& mesaj_jos) {
    auto* e = new Ecran;
    e->mesaj(mesaj_jos);
    e->setCursor(Qt::PointingHandCursor);
    e->setToolTip(limbi::tr("Click to close"));
    if (QScreen* ecran = QGuiApplication::primaryScreen())
        e->move(ecran->availableGeometry().center() - e->rect().center());
    return e;
}

} // namespace logo
