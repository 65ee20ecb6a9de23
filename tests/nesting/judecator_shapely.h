#pragma once

// The outside judge of layouts whose outlines may cross or touch themselves:
// judecator_shapely.py, run by Debian's python3 with its shapely. Each piece
// goes in as its own outline and the (angle, dx, dy) that places it; the
// judge takes it as everything the outline goes round and measures overlaps,
// the zone and the spacing. Returns what is wrong ("" for a sound layout), or
// why the judge could not run.

#include "geometrie/geos.h"

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <charconv>
#include <optional>
#include <string>
#include <vector>

namespace judecator_shapely {

struct Piesa {
    QString nume;
    const GEOSGeometry* contur;
    double unghi = 0, dx = 0, dy = 0;
};

struct Lucrare {
    const GEOSGeometry* zona = nullptr;
    std::vector<const GEOSGeometry*> obstacole;
    double distanta = 0;
    // How far a piece may reach out of the zone, and how much of the spacing
    // it may take (`marja_distanta` when given).
    double marja = 0;
    std::optional<double> marja_distanta;
    std::vector<Piesa> piese;
    // Its name among several judged at once.
    QString nume;
};

inline void numar(std::string& s, double x) {
    char b[32];
    const auto r = std::to_chars(b, b + sizeof b, x);
    s.append(b, r.ptr);
}

// The ring as WKT wants it: closed.
inline void inel(std::string& s, const GEOSGeometry* r) {
    std::vector<Punct2> p = geos::puncte(r);
    if (!p.empty() && !(p.front() == p.back())) p.push_back(p.front());
    s += '(';
    for (size_t i = 0; i < p.size(); ++i) {
        if (i) s += ", ";
        numar(s, p[i].x);
        s += ' ';
        numar(s, p[i].y);
    }
    s += ')';
}

inline void poligon(std::string& s, const GEOSGeometry* g) {
    s += '(';
    inel(s, geos::exterior(g));
    for (int h = 0, n = geos::numar_gauri(g); h < n; ++h) {
        s += ", ";
        inel(s, geos::gaura(g, h));
    }
    s += ')';
}

// Coordinates written out whole (the shortest text that reads back the
// same double), rings kept as they are: invalid ones too.
inline std::string wkt(const GEOSGeometry* g) {
    std::string s;
    if (!g || geos::e_gol(g)) return "POLYGON EMPTY";
    if (geos::tip(g) == GEOS_POLYGON) {
        s = "POLYGON ";
        poligon(s, g);
        return s;
    }
    s = "MULTIPOLYGON (";
    bool primul = true;
    for (int i = 0, n = geos::numar_membri(g); i < n; ++i) {
        const GEOSGeometry* m = geos::membru(g, i);
        if (geos::tip(m) != GEOS_POLYGON || geos::e_gol(m)) continue;
        if (!primul) s += ", ";
        primul = false;
        poligon(s, m);
    }
    return s + ')';
}

inline std::string text_json(const std::string& t) {
    std::string r = "\"";
    for (char c : t) {
        if (c == '"' || c == '\\') r += '\\';
        r += c;
    }
    return r + '"';
}

// Runs the judge over one job's JSON text.
inline QString ruleaza(const std::string& j) {
    QProcess pr;
    pr.start(QStringLiteral(QUILVANE_PYTHON), {QStringLiteral(QUILVANE_JUDECATOR_NESTING)});
    if (!pr.waitForStarted()) return QStringLiteral("the judge did not start");
    pr.write(QByteArray::fromStdString(j));
    pr.closeWriteChannel();
    if (!pr.waitForFinished(240000)) return QStringLiteral("the judge did not finish");
    const QString err = QString::fromUtf8(pr.readAllStandardError()).trimmed();
    if (pr.exitCode() != 0) return QStringLiteral("the judge failed: ") + err;
    return QString::fromUtf8(pr.readAllStandardOutput()).trimmed();
}

// A footprint and the ring it was read from; `make_valid`: judge it also
// against what make_valid finds (minutes for a ring that meets itself
// thousands of times).
struct Amprenta {
    QString nume;
    std::vector<Punct2> inel;
    const GEOSGeometry* amprenta;
    bool make_valid = true;
};

// What is wrong with the footprints, each judged against the faces its
// ring goes round: "" when every one is sound.
inline QString judeca_amprente(const std::vector<Amprenta>& a, double banda) {
    std::string j = "{\"banda\": ";
    numar(j, banda);
    j += ", \"amprente\": [";
    for (size_t k = 0; k < a.size(); ++k) {
        if (k) j += ", ";
        j += "{\"nume\": " + text_json(a[k].nume.toStdString()) + ", \"inel\": [";
        for (size_t i = 0; i < a[k].inel.size(); ++i) {
            if (i) j += ", ";
            j += '[';
            numar(j, a[k].inel[i].x);
            j += ", ";
            numar(j, a[k].inel[i].y);
            j += ']';
        }
        j += "], \"wkt\": " + text_json(wkt(a[k].amprenta)) +
             ", \"make_valid\": " + (a[k].make_valid ? "true" : "false") + '}';
    }
    return ruleaza(j + "]}");
}

inline std::string text_lucrare(const Lucrare& l) {
    std::string j = "{\"nume\": " + text_json(l.nume.toStdString()) + ", \"zona\": ";
    j += l.zona ? text_json(wkt(l.zona)) : std::string("null");
    j += ", \"obstacole\": [";
    for (size_t k = 0; k < l.obstacole.size(); ++k) {
        if (k) j += ", ";
        j += text_json(wkt(l.obstacole[k]));
    }
    j += "], \"distanta\": ";
    numar(j, l.distanta);
    j += ", \"marja\": ";
    numar(j, l.marja);
    if (l.marja_distanta) {
        j += ", \"marja_distanta\": ";
        numar(j, *l.marja_distanta);
    }
    j += ", \"piese\": [";
    for (size_t k = 0; k < l.piese.size(); ++k) {
        const Piesa& p = l.piese[k];
        if (k) j += ", ";
        j += "{\"nume\": " + text_json(p.nume.toStdString()) +
             ", \"wkt\": " + text_json(wkt(p.contur)) + ", \"unghi\": ";
        numar(j, p.unghi);
        j += ", \"dx\": ";
        numar(j, p.dx);
        j += ", \"dy\": ";
        numar(j, p.dy);
        j += '}';
    }
    return j + "]}";
}

inline QString judeca(const Lucrare& l) {
    return ruleaza(text_lucrare(l));
}

// Several jobs in one run of the judge: each fault led by its job's name.
inline QString judeca_toate(const std::vector<Lucrare>& l) {
    std::string j = "{\"lucrari\": [";
    for (size_t k = 0; k < l.size(); ++k) {
        if (k) j += ", ";
        j += text_lucrare(l[k]);
    }
    return ruleaza(j + "]}");
}

} // namespace judecator_shapely
