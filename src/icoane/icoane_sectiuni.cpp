// Cross-sections of the CAM operations: the V-carving with its clearing tools,
// and the plate cut by a profile, pocket, drilling or relief.

#include "baza/numere.h"
#include "icoane/icoane_intern.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace icoane {

namespace {

// Draws cross-sections of cuts in a plate, to scale, on transparent pixmaps: poza_gravura_v shows
// V grooves with their cutters, poza_operatie a single machining operation. Both return the blank
// pixmap when the size is too small or a number is not finite; otherwise they work out k, the
// pixels per millimetre that make the section fit, and paint from the material up to the tool and
// labels. poza_operatie gathers its layout in a Sectiune, whose drawing methods share one painter
// and set their own pen and brush. Y grows downwards, so depths are added to the plate's top.
constexpr double GRAD = std::numbers::pi / 180.0;
// Passes and peck steps closer than a pixel are one grey band: past this many
// lines the picture says nothing more, and a hostile step would never end.
constexpr int MAX_LINII = 1000;
// A picture this small has no room for the scale's fixed margins.
constexpr int MARIME_MINIMA = 52;

const QColor LEMN{0xe9, 0xd3, 0xac};
const QColor REST{0xf4, 0xe8, 0xd2};
const QColor CONTUR{0x8a, 0x6a, 0x45};
// The low alpha keeps the cut visible behind the tool.
const QColor SCULA_UMPLERE{47, 111, 224, 45};

QString g(double v) {
    return QString::fromStdString(numere::g(v));
}

QPen pen(const QColor& c, double gros, Qt::PenStyle stil = Qt::SolidLine) {
    return QPen(QBrush(c), gros, stil);
}

// An invalid name would paint black; the pictures keep their grey instead.
QColor culoare_text(const QString& nume) {
    return QColor::isValidColorName(nume) ? QColor::fromString(nume) : QColor(0x66, 0x66, 0x66);
}

bool finite(std::initializer_list<double> v) {
    return std::all_of(v.begin(), v.end(), [](double x) { return std::isfinite(x); });
}

QPixmap gol(int latime, int inaltime) {
    // A negative size becomes 0 and gives a null pixmap, which cannot be filled. Any other must be
    // filled, since a new QPixmap starts with undefined content.
    QPixmap pm(std::max(latime, 0), std::max(inaltime, 0));
    if (!pm.isNull()) pm.fill(Qt::transparent);
    return pm;
}

} // namespace

QString _mm(double v) {
    QString s = QString::fromStdString(numere::fix(v, 1));
    // The decimal point stops the loop, so "10.0" becomes "10." and then "10", keeping the zero of
    // the whole part. A text without a point would lose it.
    while (s.endsWith(u'0'))
        s.chop(1);
    if (s.endsWith(u'.')) s.chop(1);
    return s + QStringLiteral(" mm");
}

QPixmap poza_gravura_v(const OptiuniGravuraV& o) {
    QPixmap pm = gol(o.latime, o.inaltime);
    const bool freze_finite =
        std::all_of(o.freze.begin(), o.freze.end(), [](double f) { return std::isfinite(f); });
    if (o.latime <= MARIME_MINIMA || o.inaltime <= MARIME_MINIMA || !freze_finite ||
        !finite({o.unghi, o.diam_v, o.adancime, o.start}))
        return pm;

    // The tangent of the half angle is the groove's half width per unit of depth. The clamp keeps
    // it away from zero and from infinity.
    const double t = std::tan(0.5 * std::clamp(o.unghi, 10.0, 170.0) * GRAD);
    const double rv = std::max(0.1, o.diam_v / 2);
    // The depth at which the cutter reaches its full radius. For 90 degrees and a diameter of 10,
    // t = 1, rv = 5 and h_v = 5.
    const double h_v = rv / t;
    // A depth of zero or less means the full cone, and a larger one is capped there: with h_v = 5,
    // 3 stays 3, while 0 and 8 both give 5.
    const double d = std::min(o.adancime > 0 ? o.adancime : h_v, h_v);
    std::vector<double> freze;
    for (double f : o.freze)
        if (f > 0) freze.push_back(f);
    // Largest first: the code below treats freze[0] as the main cutter, centred on the floor, and
    // lines the others up beside it.
    std::stable_sort(freze.begin(), freze.end(), std::greater<>());
    const double pant = d * t;
    double rest = 0;
    for (size_t i = 1; i < freze.size(); ++i)
        rest += freze[i];
    // The flat floor takes the widest of three needs: the sloped wall, the V cutter, and room for
    // the clearing cutters. With pant = 3, rv = 5 and cutters of 6 and 3, these are 3.6, 9 and 9 +
    // 6.6 = 15.6, so 15.6 wins.
    const double plat =
        std::max({1.2 * pant, 0.9 * 2 * rv, 1.5 * (freze.empty() ? 0.0 : freze[0]) + 2.2 * rest});
    // The narrow groove goes to half the depth, so half the wall width keeps the same slope.
    const double ingust = 0.5 * d * t;
    const double marg = std::max(2.0, 0.6 * pant);
    // From left to right: margin, narrow groove, gap, wide groove with its two walls and floor,
    // margin.
    const double lat_mm = marg + 2 * ingust + 1.4 * marg + 2 * pant + plat + marg;

    const double latime = o.latime, inaltime = o.inaltime, x0 = 6.0;
    // The tighter of the two directions sets the scale. Across, 52 is x0 = 6 plus the 46 kept on
    // the right for the depth label; down, 44 is kept above and 8 below, and the factor 1.25
    // leaves material under the floor.
    const double k =
        std::min((latime - 52) / lat_mm, (inaltime - 44 - 8) / std::max(0.1, 1.25 * (o.start + d)));
    // Finite options can still overflow once summed, which brings k to 0 or NaN.
    if (!std::isfinite(k) || k <= 0) return pm;
    const double st = o.start * k, y0 = 44 + st, fund = y0 + d * k;
    const double xa = 0.5 * marg;
    const double a = marg + 2 * ingust + 1.4 * marg, b = a + 2 * pant + plat;
    // Worked back from pixels, because when the height sets k the block has to be wider than
    // lat_mm to reach the label column.
    const double lat_tot = (latime - 46 - x0) / k;
    auto X = [&](double mm) { return x0 + mm * k; };
    const QColor text = culoare_text(o.culoare_text);

    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setFont(font_ui(10, false));

    // The outline runs clockwise from the top left corner, down and up through both grooves, then
    // back along the bottom. The steps at its two ends appear only if the start depth covers more
    // than half a pixel.
    QPolygonF bloc{{X(0), 44}};
    if (st > 0.5) bloc << QPointF(X(xa), 44) << QPointF(X(xa), 44 + st);
    bloc << QPointF(X(marg), y0) << QPointF(X(marg + ingust), y0 + 0.5 * d * k)
         << QPointF(X(marg + 2 * ingust), y0);
    bloc << QPointF(X(a), y0) << QPointF(X(a + pant), fund) << QPointF(X(b - pant), fund)
         << QPointF(X(b), y0);
    if (st > 0.5) bloc << QPointF(X(lat_tot - xa), y0) << QPointF(X(lat_tot - xa), 44);
    bloc << QPointF(X(lat_tot), 44) << QPointF(X(lat_tot), inaltime - 8)
         << QPointF(X(0), inaltime - 8);
    p.setPen(pen(CONTUR, 1.2));
    p.setBrush(LEMN);
    p.drawPolygon(bloc);

    if (!freze.empty()) {
        const QColor culori[] = {{47, 111, 224}, {22, 160, 133}, {142, 68, 173}};
        std::vector<double> xs{(a + pant + b - pant) / 2};
        double dr = b - pant;
        // The smaller cutters stand from the right wall leftwards, each followed by a gap of 0.2
        // of its own diameter. A cutter of 3 is centred 1.5 from the wall, and the next begins at
        // 3.6.
        for (size_t i = 1; i < freze.size(); ++i) {
            xs.push_back(dr - freze[i] / 2);
            dr -= 1.2 * freze[i];
        }
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(47, 111, 224, 40));
        p.drawRect(QRectF(X(a + pant), fund - 4, plat * k, 4));
        for (size_t i = 0; i < freze.size(); ++i) {
            QColor c = culori[i % 3];
            const double fd = freze[i];
            const QRectF r(X(xs[i] - fd / 2), 18, fd * k, fund - 18);
            p.setPen(pen(c, 1.2));
            // The pen took the colour before this, so the outline stays opaque while the fill lets
            // the groove show through.
            c.setAlpha(45);
            p.setBrush(c);
            p.drawRect(r);
            p.setPen(culori[i % 3]);
            p.drawText(QRectF(r.center().x() - 30, r.top() - 14, 60, 12), Qt::AlignCenter,
                       QStringLiteral("Ø") + g(fd));
        }
    }

    // Red marks a depth that was asked for, the text colour one taken from the cutter. The label
    // gives d, the depth after the cap, which can be less than o.adancime.
    p.setPen(pen(o.adancime > 0 ? ROSU : text, 1.0, Qt::DashLine));
    p.drawLine(QPointF(X(a) - 10, fund), QPointF(X(lat_tot) + 2, fund));
    p.setPen(text);
    p.drawText(QRectF(X(lat_tot) + 4, fund - 7, latime - X(lat_tot) - 4, 14),
               Qt::AlignLeft | Qt::AlignVCenter, _mm(d));
    if (st > 0.5)
        p.drawText(QRectF(X(xa) + 3, 45, 120, std::max(12.0, st)), Qt::AlignLeft | Qt::AlignVCenter,
                   QStringLiteral("start ") + g(o.start) + QStringLiteral(" mm"));

    // The tip stands where the left wall meets the floor. Since rp / hp equals t, the cone's left
    // side lies exactly along that wall.
    const double vx = X(a + pant), vy = fund, rp = rv * k, hp = h_v * k;
    // The shank takes 0.6 of the room left above the cone, and never less than 4.8 pixels, even if
    // it then runs past the top edge.
    const double coada = std::max(8.0, vy - hp - 2);
    const double umar = vy - hp - 0.6 * coada;
    p.setPen(pen(ALBASTRU, 1.4));
    p.setBrush(SCULA_UMPLERE);
    p.drawPolygon(QPolygonF{
        {vx, vy}, {vx - rp, vy - hp}, {vx - rp, umar}, {vx + rp, umar}, {vx + rp, vy - hp}});
    p.setPen(text);
    p.drawText(QRectF(vx - 40, std::max(0.0, umar - 13), 80, 12), Qt::AlignCenter,
               QStringLiteral("V ") + g(o.unghi) + QStringLiteral("°"));
    // The painter has to let go of the pixmap before it is returned.
    p.end();
    return pm;
}

namespace {

// What the local drawers of one operation picture share: the painter, the
// colours and the layout worked out from the options.
struct Sectiune {
    // Both are references, so the painter and the options must outlive the struct.
    QPainter& p;
    const OptiuniOperatie& o;
    QColor text;
    // All in pixels except k, the pixels per millimetre. y_fata and y_dos are the plate's top and
    // bottom; y_fund is the floor of the cut and lies below y_dos when the cut goes through. dk is
    // the tool's width, and ad_px the allowance, 0 if there is none.
    double k, x0, x1, y_fata, y_dos, dk, y_fund, ad_px;

    void placa(const QColor& culoare, double a, double b) const {
        p.setPen(pen(CONTUR, 1.2));
        p.setBrush(culoare);
        p.drawRect(QRectF(a, y_fata, b - a, y_dos - y_fata));
    }
    void placa() const { placa(LEMN, x0, x1); }

    // Hides the free gol inside the struct: this one paints removed material almost white, with no
    // outline, so the cut stays open at the top.
    void gol(const QRectF& r) const {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, 235));
        p.drawRect(r);
    }

    void adaos_zona(const QRectF& r) const {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(230, 126, 34, 120));
        p.drawRect(r);
    }

    // The pass count; evenly spaced lines between the passes, not at
    // multiples of the step, so the last pass lands on the floor.
    double treceri(double a, double b, double ad, double pas) const {
        // A step under 0.1 counts as 0.1, which also rules out dividing by zero. The 1e-9 keeps a
        // rounding error such as 3.0000000000000004 from adding a pass. A depth of 10 with a step
        // of 3 gives 4 passes, with lines at 2.5, 5 and 7.5.
        const double n = std::max(1.0, std::ceil(ad / std::max(0.1, pas) - 1e-9));
        if (n > 1 && n <= MAX_LINII) {
            p.setPen(pen(QColor(47, 111, 224, 140), 1.0, Qt::DotLine));
            for (int i = 1; i < n; ++i) {
                const double y = y_fata + ad * i / n * k;
                p.drawLine(QPointF(a, y), QPointF(b, y));
            }
        }
        // The full count is returned even when there were too many lines to draw, so the label
        // stays right.
        return n;
    }

    // y_varf is the lowest point of the tool, and the body always rises to y = 2. A given fel
    // overrides the tool kind from the options.
    void scula(double cx, double y_varf, double d_px, const QString& fel = {}) const {
        const QString tip = fel.isEmpty() ? o.tip_scula : fel;
        const double r = d_px / 2;
        QPainterPath c;
        if (tip == u"v" || tip == u"burghiu") {
            // The cone's height follows from its radius: for r = 20, a 90 degree V is 20 high. The
            // drill's edges rise 31 degrees from the horizontal, a point angle of 118, so its cone
            // is about 12 high.
            const double h =
                tip == u"v"
                    ? r / std::max(0.05, std::tan(std::clamp(o.unghi, 10.0, 170.0) / 2 * GRAD))
                    : r * std::tan(31 * GRAD);
            c.moveTo(cx, y_varf);
            c.lineTo(cx - r, y_varf - h);
            c.lineTo(cx - r, 2);
            c.lineTo(cx + r, 2);
            c.lineTo(cx + r, y_varf - h);
        } else if (tip == u"sferica") {
            c.moveTo(cx - r, 2);
            c.lineTo(cx - r, y_varf - r);
            // Starts at the left side and sweeps counterclockwise through the bottom, ending where
            // the right side goes up.
            c.arcTo(QRectF(cx - r, y_varf - 2 * r, 2 * r, 2 * r), 180, 180);
            c.lineTo(cx + r, 2);
        } else {
            c.addRect(QRectF(cx - r, 2, 2 * r, y_varf - 2));
        }
        c.closeSubpath();
        p.setPen(pen(ALBASTRU, 1.4));
        p.setBrush(SCULA_UMPLERE);
        p.drawPath(c);
    }

    // The depth mark: only its tick turns red, never the label.
    void cota(double y, const QString& sir, bool rosu = false) const {
        p.setPen(pen(rosu ? ROSU : text, 1.0, Qt::DashLine));
        p.drawLine(QPointF(x1 - 4, y), QPointF(x1 + 6, y));
        p.setPen(text);
        p.drawText(QRectF(x1 + 8, y - 7, o.latime - x1 - 8, 14), Qt::AlignLeft | Qt::AlignVCenter,
                   sir);
    }

    void eticheta(double cx, double y, const QString& sir) const {
        p.setPen(text);
        p.drawText(QRectF(cx - 60, std::max(0.0, y), 120, 12), Qt::AlignCenter, sir);
    }

    void eticheta_scula(double cx, double d_px, const QString& sir) const {
        p.setPen(text);
        p.drawText(QRectF(cx + d_px / 2 + 5, y_fata - 18, 160, 12),
                   Qt::AlignLeft | Qt::AlignVCenter, sir);
    }

    QString text_scula() const { return QStringLiteral("Ø") + g(o.diam); }

    QString text_adancime(double n) const {
        QString s = _mm(o.adancime);
        if (n > 1)
            s += QStringLiteral("  (") + QString::fromStdString(numere::fix(n, 0)) +
                 QStringLiteral("×)");
        return s;
    }

    void profil() const {
        const double xl = (x0 + x1) / 2;
        double a, b;
        if (o.parte == u"pe_linie") {
            placa();
            a = xl - dk / 2;
            b = xl + dk / 2;
        } else {
            // Any value other than pe_linie and exterior is drawn as an inside cut.
            const bool ext = o.parte == u"exterior";
            placa(ext ? LEMN : REST, x0, xl);
            placa(ext ? REST : LEMN, xl, x1);
            // The red line at xl is the contour; the allowance lies between it and the cutter.
            // With xl = 100, dk = 20 and ad_px = 4, the outside cut spans 104 to 124 and the
            // inside one 76 to 96.
            a = ext ? xl + ad_px : xl - ad_px - dk;
            b = a + dk;
            if (ad_px != 0)
                adaos_zona(QRectF(ext ? xl : b, y_fata, ad_px, std::min(y_fund, y_dos) - y_fata));
        }
        // Unlike the allowance, which stops at the plate's bottom, the cut continues down to
        // y_fund, into the board below.
        gol(QRectF(a, y_fata, b - a, y_fund - y_fata));
        const double n = treceri(a, b, o.adancime, o.pas_z);
        scula((a + b) / 2, y_fund, b - a);
        p.setPen(pen(ROSU, 1.2, Qt::DashLine));
        p.drawLine(QPointF(xl, y_fata - 10), QPointF(xl, o.inaltime - 8.0));
        eticheta_scula((a + b) / 2, b - a, text_scula());
        cota(y_fund, text_adancime(n));
    }

    void buzunar() const {
        placa();
        const double a = x0 + (x1 - x0) * 0.2, b = x0 + (x1 - x0) * 0.8;
        gol(QRectF(a, y_fata, b - a, y_fund - y_fata));
        if (ad_px != 0) {
            adaos_zona(QRectF(a, y_fata, ad_px, y_fund - y_fata));
            adaos_zona(QRectF(b - ad_px, y_fata, ad_px, y_fund - y_fata));
        }
        const double n = treceri(a, b, o.adancime, o.pas_z);
        // The tool touches the allowance on the left wall, or the wall itself when there is none.
        const double cx = a + ad_px + dk / 2;
        scula(cx, y_fund, dk);
        eticheta_scula(cx, dk, text_scula());
        cota(y_fund, text_adancime(n), o.adancime > o.grosime);
    }

    void gaurire() const {
        placa();
        // The cone must keep the angle that scula uses for a drill, or the tool would not fit its
        // hole.
        const double cx = (x0 + x1) / 2, r = dk / 2, h = r * std::tan(31 * GRAD);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, 235));
        p.drawPolygon(QPolygonF{{cx - r, y_fata},
                                {cx - r, y_fund - h},
                                {cx, y_fund},
                                {cx + r, y_fund - h},
                                {cx + r, y_fata}});
        if (o.ciocanire > 0) {
            p.setPen(pen(QColor(47, 111, 224, 160), 1.0, Qt::DotLine));
            double z = o.ciocanire;
            // The 1e-6 leaves out a line on the floor itself: a depth of 10 with a step of 5 gets
            // one line, at 5. MAX_LINII ends the loop when the step is tiny.
            for (int i = 0; i < MAX_LINII && z < o.adancime - 1e-6; ++i, z += o.ciocanire)
                p.drawLine(QPointF(cx - r - 10, y_fata + z * k),
                           QPointF(cx + r + 10, y_fata + z * k));
            eticheta(cx + r + 50, y_fata + 2, QStringLiteral("↑ ") + _mm(o.ciocanire));
        }
        scula(cx, y_fund, dk, QStringLiteral("burghiu"));
        eticheta_scula(cx, dk, text_scula());
        cota(y_fund, _mm(o.adancime));
    }

    void relief() const {
        const double a = x0 + (x1 - x0) * 0.12, b = x1 - (x1 - x0) * 0.12, jum = (b - a) / 2;
        // The length of the slope in pixels, at most half the width. A cone, or a slope of zero or
        // less, uses the whole half.
        const double lung =
            o.panta > 0 && o.profil_relief != u"con" ? std::min(jum, o.panta * k) : jum;
        QPolygonF puncte;
        for (int i = 0; i <= 60; ++i) {
            const double x = a + (b - a) * i / 60;
            // t is 0 at the edges and reaches 1 at a distance of lung from the nearer one. The
            // lower limit on lung avoids dividing by zero.
            double t = std::clamp(std::min(x - a, b - x) / std::max(lung, 1e-6), 0.0, 1.0);
            // Turns the straight slope into a quarter circle: t = 0.5 becomes about 0.87.
            if (o.profil_relief == u"rotund") t = std::sqrt(1 - (1 - t) * (1 - t));
            // A raised relief is deepest at its edges and touches the surface at t = 1; an
            // inverted one is the reverse.
            const double z = o.inversat ? t * o.adancime : (1 - t) * o.adancime;
            puncte << QPointF(x, y_fata + z * k);
        }
        // The raised form needs a channel as wide as the tool on each side, cut to full depth. The
        // inverted one starts at the surface and needs none.
        const double sant = o.inversat ? 0.0 : dk;
        const double y_ad = y_fata + o.adancime * k;
        QPolygonF contur{{x0, y_fata}, {a - sant, y_fata}};
        if (sant != 0) contur << QPointF(a - sant, y_ad);
        contur << puncte;
        if (sant != 0) contur << QPointF(b + sant, y_ad) << QPointF(b + sant, y_fata);
        contur << QPointF(x1, y_fata) << QPointF(x1, y_dos) << QPointF(x0, y_dos);
        if (o.diam_plata > 0) {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(230, 126, 34, 90));
            // Painted before the plate, which covers all but a band above the surface; that band
            // is the allowance, at least 2 pixels high.
            p.drawPolygon(contur.translated(0, -std::max(2.0, o.adaos * k)));
        }
        p.setPen(pen(CONTUR, 1.2));
        p.setBrush(LEMN);
        p.drawPolygon(contur);
        // Point 12 of 60 is a fifth of the way across, so the tool stands on the left half of the
        // shape.
        const QPointF atinge = puncte[12];
        scula(atinge.x(), atinge.y(), dk, QStringLiteral("sferica"));
        QString eticheta = text_scula();
        if (o.diam_plata > 0) eticheta += QStringLiteral("  + Ø") + g(o.diam_plata);
        eticheta_scula(atinge.x(), dk, eticheta);
        cota(y_ad, _mm(o.adancime), o.adancime > o.grosime);
    }
};

} // namespace

QPixmap poza_operatie(const QString& tip, const OptiuniOperatie& o) {
    QPixmap pm = gol(o.latime, o.inaltime);
    if (o.latime <= MARIME_MINIMA || o.inaltime <= MARIME_MINIMA ||
        !finite({o.grosime, o.diam, o.unghi, o.pas_z, o.adancime, o.adaos, o.ciocanire,
                 o.diam_plata, o.panta}))
        return pm;
    const double sus = 40.0, jos = 8.0;
    // How far the cut goes past the plate. It adds its own depth and 1.5 mm of board to the height
    // that must fit: a plate of 18 cut to 20 is scaled for 21.5.
    const double dedesubt = std::max(0.0, o.adancime - o.grosime);
    const double k =
        (o.inaltime - sus - jos) / std::max(0.1, o.grosime + dedesubt + (dedesubt > 0 ? 1.5 : 0.0));
    // Sums of hostile values can still overflow to infinity or cancel to NaN.
    if (!std::isfinite(k)) return pm;

    const double y_dos = sus + o.grosime * k, y_fund = sus + o.adancime * k;
    // At least 4 pixels, so that a thin tool or allowance stays visible even though it is then out
    // of scale.
    const double dk = std::max(4.0, o.diam * k);
    const double ad_px = o.adaos > 0 ? std::max(4.0, o.adaos * k) : 0.0;
    // A finite k can still overflow when multiplied by a huge option.
    if (!finite({y_dos, y_fund, dk, ad_px})) return pm;

    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setFont(font_ui(10, false));
    const Sectiune s{.p = p,
                     .o = o,
                     .text = culoare_text(o.culoare_text),
                     .k = k,
                     .x0 = 6.0,
                     .x1 = o.latime - 86.0,
                     .y_fata = sus,
                     .y_dos = y_dos,
                     .dk = dk,
                     .y_fund = y_fund,
                     .ad_px = ad_px};

    // The board under the plate is shown only for a cut that goes through, and is painted first so
    // that the cut can mark it.
    if (dedesubt > 0) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xd5, 0xd5, 0xd5));
        p.drawRect(QRectF(s.x0, s.y_dos, s.x1 - s.x0, o.inaltime - jos - s.y_dos));
    }
    // An unknown kind draws no section.
    if (tip == u"profil") {
        s.profil();
    } else if (tip == u"buzunar") {
        s.buzunar();
    } else if (tip == u"gaurire") {
        s.gaurire();
    } else if (tip == u"relief") {
        s.relief();
    }
    p.end();
    return pm;
}

} // namespace icoane
