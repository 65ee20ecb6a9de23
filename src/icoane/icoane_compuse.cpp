// Drawers of whole icon families: the shaping squares and booleans, alignment
// bars, distribution and stacking order.

#include "icoane/icoane_intern.h"

namespace icoane {

// Two 12 by 12 squares that overlap in the 6 by 6 area from (9, 9) to (15, 15). They are built
// anew on each call.
std::pair<QPainterPath, QPainterPath> _patrate() {
    QPainterPath a, b;
    a.addRect(QRectF(3, 3, 12, 12));
    b.addRect(QRectF(9, 9, 12, 12));
    return {a, b};
}

// Fills the given result without a pen, then strokes the source outlines over it. The outlines
// come from a fresh _patrate call, so `rez` has to be made from the same squares to line up with
// them.
void _booleana(QPainter& p, const QPainterPath& rez, const OptiuniBooleana& o) {
    const auto [a, b] = _patrate();
    p.setPen(Qt::NoPen);
    perie(p, o.umplere);
    p.drawPath(rez);
    fara_perie(p);
    if (o.contur_a) {
        p.setPen(_pen(NEGRU, 1.2));
        p.drawPath(a);
    }
    if (o.contur_b) {
        // b_sters only chooses the pen; without contur_b it has no effect.
        p.setPen(o.b_sters ? _pen(GRI, 1.2, Qt::DashLine) : _pen(NEGRU, 1.2));
        p.drawPath(b);
    }
}

namespace {

// The place of a mode among (start, centre, end), or -1.
int loc(const QString& mod, QStringView inceput, QStringView centru, QStringView sfarsit) {
    if (mod == inceput) return 0;
    if (mod == centru) return 1;
    if (mod == sfarsit) return 2;
    return -1;
}

// Where a bar of length `l` starts for an alignment at 0 (start), 1 (centre), 2 (end).
double inceput_bara(int aliniere, double l) {
    // The long bar, l = 14, starts at 5 in all three cases. Only the short one moves: l = 8 gives
    // 5, 8 and 11.
    return aliniere == 0 ? 5 : aliniere == 1 ? 12 - l / 2 : 19 - l;
}

} // namespace

void _bare(QPainter& p, const QString& mod) {
    const int orizontal = loc(mod, u"st", u"cx", u"dr");
    // The vertical names are tried only when no horizontal one matched. An unknown mode throws
    // before the painter is touched.
    const int aliniere = orizontal >= 0 ? orizontal : loc(mod, u"sus", u"cy", u"jos");
    if (aliniere < 0) throw EroareMod(mod);
    // The guide stands one unit outside the bars' edges at 5 and 19, or through their centre at
    // 12.
    const double ghid = aliniere == 0 ? 4 : aliniere == 1 ? 12 : 20;
    p.setPen(Qt::NoPen);
    for (const auto& [l, fix] : {std::pair{14.0, 5.0}, std::pair{8.0, 13.0}}) {
        perie(p, fix == 5 ? ALBASTRU : ALBASTRU_PAL);
        const double v = inceput_bara(aliniere, l);
        // `v` runs along the alignment axis and `fix` across it, so one pair of numbers serves
        // both directions.
        p.drawRect(orizontal >= 0 ? QRectF(v, fix, l, 6) : QRectF(fix, v, 6, l));
    }
    p.setPen(_pen(NEGRU, 1.4));
    if (orizontal >= 0) {
        p.drawLine(QPointF(ghid, 2), QPointF(ghid, 22));
    } else {
        p.drawLine(QPointF(2, ghid), QPointF(22, ghid));
    }
    fara_perie(p);
}

void _distribuire(QPainter& p, const QString& mod) {
    p.setPen(Qt::NoPen);
    // There is no throw here, unlike in _bare: an unlisted mode draws a column with centre guides,
    // just as cy does.
    const bool rand = mod == u"st" || mod == u"cx" || mod == u"dr" || mod == u"sh";
    // Position and length along the axis: the objects span 3 to 7, 10 to 15 and 18 to 21, which
    // leaves two gaps of 3.
    constexpr std::pair<double, double> OBIECTE[] = {{3, 4}, {10, 5}, {18, 3}};
    for (int k = 0; k < 3; ++k) {
        const auto [poz, l] = OBIECTE[k];
        perie(p, k == 1 ? ALBASTRU : ALBASTRU_PAL);
        p.drawRect(rand ? QRectF(poz, 7, l, 10) : QRectF(7, poz, 10, l));
    }
    fara_perie(p);
    p.setPen(_pen(PORTOCALIU, 1.2));
    auto ghid = [&](double c) {
        if (rand) {
            p.drawLine(QPointF(c, 3), QPointF(c, 21));
        } else {
            p.drawLine(QPointF(3, c), QPointF(21, c));
        }
    };
    if (mod == u"sh" || mod == u"sv") {
        // Both edges of the two equal gaps.
        for (double c : {7.0, 10.0, 15.0, 18.0})
            ghid(c);
        return;
    }
    for (const auto& [poz, l] : OBIECTE) {
        if (mod == u"st" || mod == u"sus") {
            ghid(poz);
        } else if (mod == u"dr" || mod == u"jos") {
            ghid(poz + l);
        } else {
            // Centres fall at 5, 12.5 and 19.5, while the start edges are 3, 10 and 18 and the end
            // edges 7, 15 and 21.
            ghid(poz + l / 2);
        }
    }
}

void _stiva(QPainter& p, const QString& mod) {
    // Index of the highlighted sheet in drawing order: 0 is at the bottom of the pile and 2 on
    // top. An unknown mode throws before anything is drawn.
    int ales;
    if (mod == u"fata") {
        ales = 2;
    } else if (mod == u"spate") {
        ales = 0;
    } else if (mod == u"inainte" || mod == u"inapoi") {
        ales = 1;
    } else {
        throw EroareMod(mod);
    }
    constexpr QPointF COLTURI[] = {{3, 11}, {6, 7.5}, {9, 4}};
    for (int i = 0; i < 3; ++i) {
        p.setPen(_pen(NEGRU, 1.0));
        perie(p, i == ales ? ALBASTRU : ALB);
        p.drawRect(QRectF(COLTURI[i], QSizeF(10, 9)));
    }
    fara_perie(p);
    if (mod == u"fata" || mod == u"inainte") {
        // The single-step modes get a shorter arrow, 12 units long instead of 18.
        _sageata(p, {20.5, 21}, {20.5, mod == u"inainte" ? 9.0 : 3.0}, 3, PORTOCALIU, 1.8);
    } else {
        _sageata(p, {20.5, 3}, {20.5, mod == u"inapoi" ? 15.0 : 21.0}, 3, PORTOCALIU, 1.8);
    }
}

} // namespace icoane
