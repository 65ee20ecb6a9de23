#pragma once

// What the file-exchange tests share: the committed fixtures and ezdxf's
// reading of them, our elements flattened finely, and the distance between
// two flattened outlines.

#include "geometrie/geometrie.h"
#include "model/model.h"
#include "schimb/dxf_intern.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <numbers>
#include <ostream>
#include <string>
#include <vector>

inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace ajutor {

using geometrie::Varfuri;
using Linie = std::vector<Punct2>;

inline QString date(const QString& nume) {
    return QStringLiteral(QUILVANE_DATE_SCHIMB "/") + nume;
}

inline QByteArray octeti(const QString& nume) {
    QFile f(date(nume));
    if (!f.open(QIODevice::ReadOnly)) ADD_FAILURE() << "missing fixture " << nume.toStdString();
    return f.readAll();
}

inline model::Json lectura(const QString& nume) {
    return model::citeste_json(octeti(nume));
}

// A DXF text from its groups: pairs of code and value, one per line each.
inline QByteArray dxf(std::initializer_list<std::pair<int, const char*>> grupuri,
                      const char* capat = "\n") {
    QByteArray r;
    for (const auto& [c, v] : grupuri)
        r += QByteArray::number(c) + capat + v + capat;
    return r;
}

// A BLOCK `nume` based at the origin that holds a circle of radius 1 there.
inline QByteArray bloc_cerc(const char* nume) {
    return dxf({{0, "BLOCK"},
                {2, nume},
                {70, "0"},
                {10, "0"},
                {20, "0"},
                {0, "CIRCLE"},
                {10, "0"},
                {20, "0"},
                {40, "1"},
                {0, "ENDBLK"}});
}

// ENTITIES of an R2010 file (UTF-8) around `corp`, a text of groups.
inline QByteArray fisier(const QByteArray& corp, const QByteArray& antet = {}) {
    return "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1024\n" + antet +
           "0\nENDSEC\n0\nSECTION\n2\nENTITIES\n" + corp + "0\nENDSEC\n0\nEOF\n";
}

// Points along the outline of a vertex list, close enough that chords stay
// within 1e-4 of the curve.
inline Linie aplatizeaza(const Varfuri& vf, bool inchisa) {
    Linie r;
    const auto seg = geometrie::segmente(vf, inchisa);
    for (const auto& s : seg) {
        const Punct3& a = vf[static_cast<size_t>(s.i)];
        const Punct3& b = vf[static_cast<size_t>(s.j)];
        if (r.empty()) r.push_back({a.x, a.y});
        if (!s.ctrl.empty()) {
            const auto [c1, c2] = geometrie::_controale(vf, s.ctrl, a, b);
            for (int k = 1; k <= 400; ++k)
                r.push_back(geometrie::bezier(a, c1, c2, b, k / 400.0));
        } else if (std::fabs(a.b) > 1e-12 && (a.x != b.x || a.y != b.y)) {
            const auto arc = geometrie::_bulge_arc({a.x, a.y}, {b.x, b.y}, a.b);
            double t1 = arc.a1, t2 = arc.a2;
            while (t2 <= t1)
                t2 += 360;
            const bool invers = a.b < 0;
            for (int k = 1; k <= 720; ++k) {
                const double t = invers ? t2 - (t2 - t1) * k / 720 : t1 + (t2 - t1) * k / 720;
                const double u = t * std::numbers::pi / 180;
                r.push_back({arc.cx + arc.r * std::cos(u), arc.cy + arc.r * std::sin(u)});
            }
        } else {
            r.push_back({b.x, b.y});
        }
    }
    if (seg.empty())
        for (const Punct3& p : vf)
            r.push_back({p.x, p.y});
    return r;
}

inline Linie cerc(double cx, double cy, double r) {
    Linie l;
    for (int k = 0; k <= 1440; ++k) {
        const double u = 2 * std::numbers::pi * k / 1440;
        l.push_back({cx + r * std::cos(u), cy + r * std::sin(u)});
    }
    return l;
}

inline double dist_segment(Punct2 p, Punct2 a, Punct2 b) {
    const double dx = b.x - a.x, dy = b.y - a.y, l = dx * dx + dy * dy;
    const double t = l > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / l, 0.0, 1.0) : 0;
    return std::hypot(p.x - a.x - t * dx, p.y - a.y - t * dy);
}

// The largest distance from a point of either line to the other line.
inline double distanta(const Linie& a, const Linie& b) {
    auto de_la = [](const Linie& x, const Linie& y) {
        double m = 0;
        for (const Punct2& p : x) {
            double d = y.size() == 1 ? std::hypot(p.x - y[0].x, p.y - y[0].y) : 1e300;
            for (size_t i = 1; i < y.size(); ++i)
                d = std::min(d, dist_segment(p, y[i - 1], y[i]));
            m = std::max(m, d);
        }
        return m;
    };
    if (a.empty() || b.empty()) return a.empty() && b.empty() ? 0 : 1e300;
    return std::max(de_la(a, b), de_la(b, a));
}

inline double camp(const model::Forma& f, const char* nume) {
    return f.campuri.valoare(QString::fromLatin1(nume)).toDouble();
}

// Everything the reader makes of a file's bytes, in entity order.
struct Citit {
    std::vector<dxf_io::intern::Element> elemente;
    DictOrdonat<QString, int> sarite;
};

inline Citit elemente(const QByteArray& b) {
    using namespace dxf_io::intern;
    Citit r;
    Context ctx;
    ctx.nume = QStringLiteral("test.dxf");
    DictOrdonat<QString, QString> culori;
    ctx.sarite = &r.sarite;
    parcurge(
        std::string_view(b.constData(), static_cast<size_t>(b.size())), ctx, culori,
        [&](const Entitate& e) {
            _entitati(e, transformari::IDENTITATE, 0, ctx,
                      [&](const Entitate& x, const Matrice& m) {
                          _forme_din(x, m, r.sarite,
                                     [&](Element el) { r.elemente.push_back(std::move(el)); });
                      });
        },
        [&r] { r = Citit{}; });
    return r;
}

} // namespace ajutor
