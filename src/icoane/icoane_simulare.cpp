// The tool kinds and the simulation window's controls: the names beginning
// with "scula_" or "sim_".

#include "icoane/icoane_intern.h"

namespace icoane {

namespace {

// Chooses a drawing by the icon's name and paints it at fixed coordinates between 2 and 22.
// _deseneaza_cam is the entry: it passes tool names on to _scula and the three view names to
// vederi, and draws the remaining icons itself. The first matching branch wins, and a name that
// matches none paints nothing. Paired icons share one branch, which sets pen and brush once before
// an inner test picks the shape.
constexpr QColor FATA_PLACII{0xe9, 0xd9, 0xbd};
constexpr QColor LATURI_PLACII{0xb9, 0x8f, 0x5a};

bool e_unul(const QString& nume, std::initializer_list<QStringView> grup) {
    for (QStringView n : grup)
        if (nume == n) return true;
    return false;
}

void vederi(QPainter& p, const QString& nume) {
    p.setPen(_pen(NEGRU, 1.2));
    if (nume == u"sim_sus") {
        perie(p, FATA_PLACII);
        p.drawRect(QRectF(4, 5, 16, 14));
        perie(p, LATURI_PLACII);
        p.drawRect(QRectF(9, 9, 6, 6));
    } else if (nume == u"sim_iso") {
        perie(p, FATA_PLACII);
        p.drawPolygon(QPolygonF{{2, 12}, {12, 7}, {22, 12}, {12, 17}});
        perie(p, LATURI_PLACII);
        // The sides hang from the two lower edges of the top face and drop 3 units: (2, 12) to (2,
        // 15), (12, 17) to (12, 20).
        p.drawPolygon(QPolygonF{{2, 12}, {12, 17}, {12, 20}, {2, 15}});
        p.drawPolygon(QPolygonF{{12, 17}, {22, 12}, {22, 15}, {12, 20}});
    } else {
        // Taken by any name not tested above, so a view added to the caller's list also needs its
        // own branch here. The top face, seen edge on, is a strip of 2 units over a side of 6.
        perie(p, LATURI_PLACII);
        p.drawRect(QRectF(3, 12, 18, 6));
        perie(p, FATA_PLACII);
        p.drawRect(QRectF(3, 10, 18, 2));
    }
}

} // namespace

void _deseneaza_cam(QPainter& p, const QString& nume) {
    if (nume.startsWith(u"scula_")) {
        // Drops the six characters of the prefix, so "scula_v" gives "v". A kind that _scula does
        // not know gets its plain rectangular body.
        const QString tip = nume.mid(6);
        _scula(p, tip, {.culoare = tip == u"burghiu" ? PORTOCALIU : ALBASTRU});
    } else if (nume == u"sim_3d") {
        p.setPen(_pen(NEGRU, 1.1));
        perie(p, FATA_PLACII);
        p.drawPolygon(QPolygonF{{2, 16}, {12, 11}, {22, 16}, {12, 21}});
        perie(p, LATURI_PLACII);
        p.drawPolygon(QPolygonF{{8, 16}, {12, 14}, {16, 16}, {12, 18}});
        perie(p, ALBASTRU);
        // Drawn last, because it overlaps the back corner of the plate at (12, 11).
        p.drawRect(QRectF(10.5, 2.5, 3, 11));
    } else if (e_unul(nume, {u"sim_play", u"sim_pauza"})) {
        p.setPen(Qt::NoPen);
        perie(p, ALBASTRU);
        if (nume == u"sim_play") {
            p.drawPolygon(QPolygonF{{7, 4}, {20, 12}, {7, 20}});
        } else {
            p.drawRoundedRect(QRectF(6, 4.5, 4.2, 15), 1, 1);
            p.drawRoundedRect(QRectF(13.8, 4.5, 4.2, 15), 1, 1);
        }
    } else if (e_unul(nume, {u"sim_inceput", u"sim_sfarsit"})) {
        p.setPen(Qt::NoPen);
        perie(p, NEGRU);
        if (nume == u"sim_inceput") {
            p.drawRect(QRectF(5, 5, 2.4, 14));
            p.drawPolygon(QPolygonF{{19, 5}, {8.5, 12}, {19, 19}});
        } else {
            // Mirrors the start icon about x = 12: the bar from 5 to 7.4 moves to 16.6 to 19. The
            // two step icons below mirror each other the same way, so a change to one side belongs
            // in both.
            p.drawRect(QRectF(16.6, 5, 2.4, 14));
            p.drawPolygon(QPolygonF{{5, 5}, {15.5, 12}, {5, 19}});
        }
    } else if (e_unul(nume, {u"sim_pas_inapoi", u"sim_pas_inainte"})) {
        p.setPen(Qt::NoPen);
        perie(p, NEGRU);
        if (nume == u"sim_pas_inainte") {
            p.drawPolygon(QPolygonF{{6, 6}, {15, 12}, {6, 18}});
            p.drawRect(QRectF(16, 6, 2.4, 12));
        } else {
            p.drawPolygon(QPolygonF{{18, 6}, {9, 12}, {18, 18}});
            p.drawRect(QRectF(5.6, 6, 2.4, 12));
        }
    } else if (e_unul(nume, {u"sim_sus", u"sim_iso", u"sim_fata"})) {
        vederi(p, nume);
    } else if (nume == u"sim_traseu") {
        // Cutting moves blue, rapid moves dashed orange, as the simulation shows them.
        p.setPen(_pen(ALBASTRU, 1.6));
        p.drawPolyline(QPolygonF{{3, 19}, {3, 6}, {10, 6}, {10, 17}, {17, 17}, {17, 6}, {21, 6}});
        p.setPen(_pen(PORTOCALIU, 1.2, Qt::DashLine));
        // Kept below the cutting path, whose lowest point is y = 19, so the two lines never cross.
        p.drawLine(QPointF(3, 21.5), QPointF(21, 21.5));
    }
}

} // namespace icoane
