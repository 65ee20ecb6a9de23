#pragma once

// What the simulation tests share: moves and problems as short texts, so that
// tables of cases compare whole records and print them readably. Texts are
// compared as std::string: a QString printer of another test file may win at link time.

#include "cam/simulare.h"

#include <QString>
#include <QStringList>
#include <gtest/gtest.h>
#include <ostream>
#include <string>

namespace simulare {

inline QString n_(double v) {
    return QString::number(v, 'g', 10);
}

inline QString p_(const Poz& p) {
    return n_(p.x) + u',' + n_(p.y) + u',' + n_(p.z);
}

// "taiere 0,0,20>0,0,-3 T0 F1000 in L2", arcs with "A c=x,y cw|ccw".
inline QString text(const Miscare& m) {
    QString s = text_tip(m.tip) + u' ' + p_(m.de_la) + u'>' + p_(m.la) +
                QStringLiteral(" T%1").arg(m.scula);
    if (m.avans) s += QStringLiteral(" F") + n_(*m.avans);
    if (m.in_material) s += QStringLiteral(" in");
    if (const auto* a = std::get_if<_Arc>(&m.element))
        s += QStringLiteral(" A c=") + n_(a->c.x) + u',' + n_(a->c.y) +
             (a->orar ? QStringLiteral(" cw") : QStringLiteral(" ccw"));
    return s + QStringLiteral(" L%1").arg(m.linie);
}

// Lists as one text of lines: gtest prints them whole and shows their differences.
inline std::string linii(const QStringList& l) {
    return l.join(u'\n').toStdString();
}

inline std::string text(const std::vector<Miscare>& ms) {
    QStringList r;
    for (const Miscare& m : ms)
        r << text(m);
    return linii(r);
}

// "grav 3: message".
inline QString text(const Problema& p) {
    return text_gravitate(p.gravitate) + QStringLiteral(" %1: ").arg(p.linie) + p.mesaj;
}

inline std::string text(const std::vector<Problema>& ps) {
    QStringList r;
    for (const Problema& p : ps)
        r << text(p);
    return linii(r);
}

inline void PrintTo(const Miscare& m, std::ostream* o) {
    *o << text(m).toStdString();
}
inline void PrintTo(const Problema& p, std::ostream* o) {
    *o << text(p).toStdString();
}

} // namespace simulare
