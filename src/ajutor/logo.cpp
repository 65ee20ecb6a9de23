/*
 * Draws the program's logo in code and delivers it as a pixmap, an icon or files on disk.
 * _deseneaza paints it at a given size; pixmap wraps that in an image, and icoana, _ico and
 * scrie_fisiere build on pixmap. Coordinates live in a 256-unit square and are scaled when
 * painted, so each size is drawn afresh and not shrunk from a larger one. Small sizes get a
 * simpler, heavier drawing.
 */
#include "ajutor/logo.h"

#include "baza/eroare.h"
#include "limbi/limbi.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QSaveFile>
#include <QtEndian>
#include <algorithm>

#ifdef _WIN32
#include <windows.h>
#endif

namespace logo {

namespace {

// The key points of the curve in the 256-unit design square, y down.
struct Puncte {
    // `a` and `b` are the ends of a cubic curve, `c1` and `c2` its control points. MIC keeps the
    // control points of PLIN and moves the ends further apart.
    QPointF a, b, c1, c2;
};
constexpr Puncte PLIN{{54, 168}, {202, 82}, {80, 52}, {176, 206}};
constexpr Puncte MIC{{46, 182}, {210, 74}, {80, 52}, {176, 206}};

QPen creion(const QColor& c, double latime, Qt::PenCapStyle cap = Qt::SquareCap) {
    QPen p(c, latime);
    p.setCapStyle(cap);
    return p;
}

// Appends the lowest `octeti` bytes of `v`, least significant first, whatever the machine's own
// order: 256 in two bytes becomes 00 01.
void pune_le(QByteArray& b, quint32 v, int octeti) {
    for (int i = 0; i < octeti; ++i)
        b.append(static_cast<char>((v >> (8 * i)) & 0xff));
}

} // namespace

// Translated at the first call and then kept, so a later change of language does not reach it;
// ROLURI works the same way.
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
        // The function is looked up at run time, so the program still starts where shell32 does
        // not offer it.
        auto f = reinterpret_cast<Functie>(
            GetProcAddress(shell, "SetCurrentProcessExplicitAppUserModelID"));
        if (f) f(reinterpret_cast<PCWSTR>(ID_WINDOWS.utf16()));
    }
#endif
}

void _deseneaza(QPainter& p, int m) {
    // The scale from design units to pixels: at m = 64 it is 0.25, and the corner radius of 56
    // becomes 14.
    const double s = m / 256.0;
    const bool mic = m < MIC_SUB;
    const auto P = [s](QPointF q) { return QPointF(q.x() * s, q.y() * s); };
    p.setRenderHint(QPainter::Antialiasing, true);

    QLinearGradient fond(QPointF(0, 0), QPointF(m, m));
    fond.setColorAt(0, FOND_1);
    fond.setColorAt(1, FOND_2);
    p.setPen(Qt::NoPen);
    p.setBrush(fond);
    p.drawRoundedRect(QRectF(0, 0, m, m), 56 * s, 56 * s);

    const Puncte& k = mic ? MIC : PLIN;
    const QPointF a = P(k.a), b = P(k.b), c1 = P(k.c1), c2 = P(k.c2);

    if (!mic) {
        // Line widths have a floor in pixels: below 64 pixels 4 * s is less than 1, and the line
        // would fade away.
        p.setPen(creion(QColor(255, 255, 255, 150), std::max(1.0, 4 * s)));
        p.drawLine(a, c1);
        p.drawLine(b, c2);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, 210));
        p.drawEllipse(c1, 9 * s, 9 * s);
        p.drawEllipse(c2, 9 * s, 9 * s);
    }

    QPainterPath curba(a);
    curba.cubicTo(c1, c2, b);
    // Small sizes take a wider stroke, 26 units against 15, to stay readable: 26 units at 16
    // pixels are 1.625 pixels, just over the floor of 1.6.
    p.setPen(creion(QColor(0xff, 0xff, 0xff), std::max(1.6, (mic ? 26 : 15) * s), Qt::RoundCap));
    // Without this the brush set earlier would fill the area between the curve and its chord.
    p.setBrush(Qt::NoBrush);
    p.drawPath(curba);

    const double latura = (mic ? 52 : 30) * s;
    p.setPen(creion(QColor(0xff, 0xff, 0xff), std::max(1.0, 5 * s)));
    p.setBrush(PORTOCALIU);
    // The squares are painted after the curve so that they cover its ends.
    for (const QPointF& c : {a, b})
        p.drawRect(QRectF(c.x() - latura / 2, c.y() - latura / 2, latura, latura));

    // The dimension line below is left out at small sizes, like the control handles above.
    if (mic) return;

    const double y = 226 * s, x1 = 54 * s, x2 = 202 * s;
    p.setPen(creion(PORTOCALIU, std::max(1.2, 6 * s), Qt::RoundCap));
    p.drawLine(QPointF(x1, y), QPointF(x2, y));
    p.setPen(creion(PORTOCALIU, std::max(1.0, 4 * s)));
    for (const double x : {x1, x2})
        p.drawLine(QPointF(x, y - 12 * s), QPointF(x, y + 12 * s));

    p.setPen(Qt::NoPen);
    p.setBrush(PORTOCALIU);
    const double v = 18 * s;
    // `d` points from the tip back into the line: +1 at the left end, -1 at the right, so both
    // arrowheads point outwards. Each is 18 units long and reaches 8.1 units to either side.
    for (const auto& [varf, d] : {std::pair{QPointF(x1, y), 1.0}, {QPointF(x2, y), -1.0}})
        p.drawPolygon(QPolygonF{varf, varf + QPointF(d * v, -0.45 * v),
                                varf + QPointF(d * v, 0.45 * v)});
}

QPixmap pixmap(int m) {
    QImage img(m, m, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels; without the fill the corners outside the rounded square
    // would show them.
    img.fill(Qt::transparent);
    QPainter p(&img);
    _deseneaza(p, m);
    // Painting has to end before the image is converted.
    p.end();
    return QPixmap::fromImage(img);
}

QIcon icoana() {
    QIcon ic;
    for (const int m : MARIMI)
        ic.addPixmap(pixmap(m), QIcon::Normal, QIcon::Off);
    return ic;
}

// Builds the icon file in memory: a 6-byte header, one 16-byte entry per image, then the PNG data.
// The images are encoded first because the entries need their sizes.
QByteArray _ico() {
    std::vector<QByteArray> png;
    for (const int m : MARIMI_ICO) {
        QByteArray b;
        QBuffer buf(&b);
        buf.open(QIODevice::WriteOnly);
        pixmap(m).save(&buf, "PNG");
        buf.close();
        png.push_back(std::move(b));
    }
    const auto n = static_cast<quint32>(png.size());
    QByteArray f;
    pune_le(f, 0, 2);
    pune_le(f, 1, 2);
    pune_le(f, n, 2);
    // The first image starts right after the entries. With two images that is 6 + 32 = 38, and if
    // the first takes 1000 bytes, the second starts at 1038.
    quint32 loc = 6 + 16 * n;
    for (size_t i = 0; i < png.size(); ++i) {
        const auto m = static_cast<quint32>(MARIMI_ICO[i]);
        // Width and height have one byte each; 256 does not fit and becomes 0, which the format
        // reads as 256.
        pune_le(f, m % 256, 1);
        pune_le(f, m % 256, 1);
        pune_le(f, 0, 1);
        pune_le(f, 0, 1);
        pune_le(f, 1, 2);
        pune_le(f, 32, 2);
        pune_le(f, static_cast<quint32>(png[i].size()), 4);
        pune_le(f, loc, 4);
        loc += static_cast<quint32>(png[i].size());
    }
    // The order must be that of the entries, whose offsets were added up in it.
    for (const QByteArray& b : png)
        f += b;
    return f;
}

void _scrie_ico(const QString& cale) {
    const QByteArray date = _ico();
    QSaveFile f(cale);
    // QSaveFile writes to a temporary file and puts it in place only at commit, so a failed write
    // leaves an existing icon as it was.
    if (!f.open(QIODevice::WriteOnly) || f.write(date) != date.size() || !f.commit())
        throw Eroare(limbi::tr("The file could not be written: {e}",
                               {{QStringLiteral("e"), f.errorString()}}));
}

// Creates the folder with its missing parents if need be, writes both files and returns the
// folder's absolute path. An existing folder is accepted.
QString scrie_fisiere(const QString& folder) {
    if (!QDir().mkpath(folder))
        throw Eroare(
            limbi::tr("Cannot create the folder {cale}.", {{QStringLiteral("cale"), folder}}));
    const QDir d(folder);
    pixmap(256).save(d.filePath(QStringLiteral("logo.png")), "PNG");
    _scrie_ico(d.filePath(QStringLiteral("logo.ico")));
    return d.absolutePath();
}

} // namespace logo
