// The A4 data sheet of a form tool: title, key data, the silhouette to a
// standard scale with its axis and dimensions, the key points and a footer.

#include "profil_scula/profil_scula.h"

#include "baza/numere.h"
#include "baza/produs.h"
#include "limbi/limbi.h"
#include "model/model.h"
#include "operatii/operatii.h"

#include <QFont>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QSaveFile>
#include <algorithm>
#include <cmath>

namespace profil_scula {

using limbi::tr;

namespace {

QString g(double x) {
    return QString::fromStdString(numere::g(x));
}

QString fix3(double x) {
    return QString::fromStdString(numere::fix(x, 3));
}

// Shared by the failures to open the file, start the painter and finish or commit the sheet, so
// the caller sees one error type for them.
[[noreturn]] void nu_scrie(const QString& cale) {
    throw model::EroareFisier(tr("cannot write {f}", {{"f", cale}}));
}

} // namespace

// a2 and b2 are a and b projected onto the dimension line at `poz`. The overshoot direction `semn`
// is taken from `a` alone, so `b` has to lie on the same side of the line.
void _cota(QPainter& p, const QPen& pen, QPointF a, QPointF b, bool vertical, double poz,
           const QString& text, double mm) {
    p.setPen(pen);
    QPointF a2, b2;
    double semn;
    if (vertical) {
        a2 = {poz, a.y()};
        b2 = {poz, b.y()};
        semn = poz >= a.x() ? 1 : -1;
        p.drawLine(a, QPointF(poz + semn * 1.5 * mm, a.y()));
        p.drawLine(b, QPointF(poz + semn * 1.5 * mm, b.y()));
    } else {
        a2 = {a.x(), poz};
        b2 = {b.x(), poz};
        semn = poz >= a.y() ? 1 : -1;
        p.drawLine(a, QPointF(a.x(), poz + semn * 1.5 * mm));
        p.drawLine(b, QPointF(b.x(), poz + semn * 1.5 * mm));
    }
    p.drawLine(a2, b2);
    const double s = 1.8 * mm;
    // Each end takes a turn as the arrow tip u, with (ex, ey) the unit vector towards the other
    // end. The two strokes run 1.8 mm inwards and 0.63 mm to either side. The lower bound on n
    // avoids a division by zero when both ends coincide.
    for (const auto& [u, v] : {std::pair{a2, b2}, std::pair{b2, a2}}) {
        const QPointF d = v - u;
        const double n = std::max(std::hypot(d.x(), d.y()), 1e-9);
        const double ex = d.x() / n, ey = d.y() / n;
        p.drawLine(u, QPointF(u.x() + ex * s - ey * s * 0.35, u.y() + ey * s + ex * s * 0.35));
        p.drawLine(u, QPointF(u.x() + ex * s + ey * s * 0.35, u.y() + ey * s - ex * s * 0.35));
    }
    const QPointF m = (a2 + b2) / 2;
    p.save();
    // With the origin at the line's middle, the text box spans 6 to 0.5 mm above the line. Turning
    // by -90 degrees first puts that box to the left of a vertical line.
    p.translate(m);
    if (vertical) p.rotate(-90);
    p.drawText(QRectF(-30 * mm, -6 * mm, 60 * mm, 5.5 * mm), Qt::AlignCenter | Qt::TextSingleLine,
               text);
    p.restore();
}

// Tries the scales from the largest down; the added 50 and 45 mm leave room for dimensions, and
// 150 mm is the height of the drawing zone. With r = 10, h = 40, lat = 180, scale 3 needs 210 mm
// of width, 2 needs 170 mm of height, and 1.5 fits with 105 by 127.5. When nothing fits the answer
// is still 0.5.
double _scara(double r, double h, double lat) {
    for (const double s : {3.0, 2.0, 1.5, 1.0, 0.5})
        if ((2 * r + 50) * s <= lat && (h + 45) * s <= 150) return s;
    return 0.5;
}

QString _text_scara(double s) {
    return s >= 1 ? g(s) + QStringLiteral(":1") : QStringLiteral("1:") + g(1 / s);
}

void scrie_pdf(const scule::Scula& scula, const QString& cale, std::optional<QDate> data) {
    _verifica_profil(scula);
    const std::vector<PunctProfil>& pr = scula.profil;
    const double h = scula.inaltime_profil();
    double r = pr.front().first;
    for (const auto& pt : pr)
        r = std::max(r, pt.first);
    // Checked before the file is opened, because one such value would spread through the scale
    // into the coordinates of the whole silhouette.
    for (const auto& [x, y] : pr)
        if (!std::isfinite(x) || !std::isfinite(y))
            throw operatii::EroareArgument(tr("A point of the drawing is not a finite number."));

    // QSaveFile writes to a temporary file and replaces the target on commit; leaving by an
    // exception discards it. The declaration order matters: painter, writer and file are destroyed
    // in reverse, each before the device it uses.
    QSaveFile fisier(cale);
    if (!fisier.open(QIODevice::WriteOnly)) nu_scrie(cale);
    QPdfWriter w(&fisier);
    w.setPageSize(QPageSize(QPageSize::A4));
    w.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter));
    // Set before the painter starts and before `mm` is read: at 600 dpi one millimetre is about
    // 23.6 device units, and fonts, pens and positions are all derived from it.
    w.setResolution(600);
    w.setTitle(scula.nume);
    w.setCreator(produs::NUME + u' ' + produs::VERSIUNE);
    QPainter p;
    if (!p.begin(&w)) nu_scrie(cale);
    p.setRenderHint(QPainter::Antialiasing);

    const double mm = w.resolution() / 25.4;
    // Width and height cover the area inside the 15 mm margins, so `lat` is about 180 mm and the
    // origin is that area's top left corner.
    const double W = w.width(), H = w.height();
    const double lat = W / mm;
    QFont font(QStringLiteral("Segoe UI"));
    font.setPixelSize(static_cast<int>(3.6 * mm));
    QFont mic = font, titlu = font;
    mic.setPixelSize(static_cast<int>(2.8 * mm));
    titlu.setPixelSize(static_cast<int>(5.5 * mm));
    titlu.setBold(true);
    // x, y and lh are in millimetres, but lw is already in device units, so that W can be passed
    // as it is.
    const auto cutie = [&](double x, double y, double lw, double lh) {
        return QRectF(x * mm, y * mm, lw, lh * mm);
    };
    constexpr auto STANGA = Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine;

    p.setFont(titlu);
    p.setPen(QColor(QStringLiteral("#1d2330")));
    p.drawText(cutie(0, 0, W, 8), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
               scula.nume);
    p.setFont(font);
    p.setPen(QColor(QStringLiteral("#555b66")));
    p.drawText(
        cutie(0, 9, W, 6), STANGA,
        scula.dinti == 1
            ? tr("Form tool profile · D {d:g} mm · H {h:g} mm · 1 flute · dimensions in mm",
                 {{"d", scula.diametru}, {"h", numere::rotunjeste(h, 3)}})
            : tr("Form tool profile · D {d:g} mm · H {h:g} mm · {z} flutes · dimensions "
                 "in mm",
                 {{"d", scula.diametru}, {"h", numere::rotunjeste(h, 3)}, {"z", scula.dinti}}));

    const double scara = _scara(r, h, lat);
    const double k = scara * mm;
    const QRectF zona(0, 22 * mm, W, 150 * mm);
    const double cx = zona.center().x();
    // Device y of the tool's tip, placed so that the silhouette is centred in the zone. For h = 40
    // at scale 1.5 it is 60 mm tall, and with the zone's centre at 97 mm the tip lies at 127 mm.
    // The lambda q subtracts y because heights grow upwards and device y downwards.
    const double jos = zona.center().y() + h * k / 2;
    const auto q = [&](double x, double y) { return QPointF(cx + x * k, jos - y * k); };

    const Polilinie pts = silueta(pr);
    QPainterPath contur;
    contur.moveTo(q(pts.front().x, pts.front().y));
    for (size_t i = 1; i < pts.size(); ++i)
        contur.lineTo(q(pts[i].x, pts[i].y));
    // Closing the path draws the top edge that silueta leaves implied.
    contur.closeSubpath();
    p.setBrush(QColor(QStringLiteral("#dfe7f5")));
    p.setPen(QPen(QColor(QStringLiteral("#1d3f78")), 0.35 * mm, Qt::SolidLine));
    p.drawPath(contur);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(QStringLiteral("#c0392b")), 0.18 * mm, Qt::DashDotLine));
    p.drawLine(q(0, -2), q(0, h + 6));

    const QPen pen_cota(QColor(QStringLiteral("#3c4350")), 0.18 * mm, Qt::SolidLine);
    p.setFont(font);
    // The largest radius at tip height, where the lower extension line of the height dimension
    // starts: 5 for a flat end of radius 5, 0 for a pointed one.
    double r_varf = 0.0;
    for (const auto& [x, y] : pr)
        if (y <= 1e-6) r_varf = std::max(r_varf, x);
    _cota(p, pen_cota, q(-r, h), q(r, h), false, jos + 12 * mm,
          QStringLiteral("Ø ") + g(scula.diametru), mm);
    _cota(p, pen_cota, q(r_varf, 0), q(r, h), true, q(r, 0).x() + 14 * mm,
          g(numere::rotunjeste(h, 3)), mm);

    p.setPen(QColor(QStringLiteral("#555b66")));
    p.setFont(mic);
    p.drawText(cutie(0, 166, W, 5), Qt::AlignRight | Qt::AlignTop | Qt::TextSingleLine,
               tr("Scale {s}", {{"s", _text_scara(scara)}}));

    const std::vector<PunctProfil> cheie = puncte_cheie(pr);
    double y = zona.bottom() + 6 * mm;
    p.setFont(font);
    p.setPen(QColor(QStringLiteral("#1d2330")));
    p.drawText(QRectF(0, y, W, 6 * mm), STANGA,
               tr("Profile points (R = from the axis, H = from the tip)"));
    y += 8 * mm;
    p.setFont(mic);
    // The count divided by four, rounded up: 10 points give 3 rows, filled down the columns as 3,
    // 3, 3 and 1. The minimum of 1 keeps the divisor from being zero.
    const size_t pe_col = std::max<size_t>(1, (cheie.size() + 3) / 4);
    const double lat_col = W / 4, rand = 4.6 * mm;
    for (size_t i = 0; i < cheie.size(); ++i) {
        const size_t c = i / pe_col, j = i % pe_col;
        // Rows that would reach into the last 8 mm are left out to keep the footer free. That
        // leaves 15 rows, so up to 60 points are listed in full. It goes on rather than stopping
        // because the next column starts at the top again.
        if (y + (j + 1) * rand > H - 8 * mm) continue;
        const double x0 = c * lat_col, yj = y + j * rand;
        p.setPen(QColor(QStringLiteral("#8a919c")));
        p.drawText(QRectF(x0, yj, 10 * mm, rand), STANGA, QString::number(i + 1));
        p.setPen(QColor(QStringLiteral("#1d2330")));
        p.drawText(QRectF(x0 + 8 * mm, yj, lat_col - 10 * mm, rand), STANGA,
                   QStringLiteral("R ") + fix3(cheie[i].first) + QStringLiteral("   H ") +
                       fix3(cheie[i].second));
    }
    p.setPen(QColor(QStringLiteral("#8a919c")));
    p.drawText(QRectF(0, H - 5 * mm, W, 5 * mm), STANGA,
               produs::NUME + u' ' + produs::VERSIUNE + QStringLiteral(" · ") +
                   data.value_or(QDate::currentDate()).toString(QStringLiteral("dd.MM.yyyy")));
    // Ending the painter completes the PDF in the temporary file, so it must come before the
    // commit; if it fails, the commit is not attempted and the old file stays.
    if (!p.end() || !fisier.commit()) nu_scrie(cale);
}

} // namespace profil_scula
