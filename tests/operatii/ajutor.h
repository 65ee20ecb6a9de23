#pragma once

// Drawings for the engine tests: shapes built from field texts, the pass over
// them, and exact measures of the records the engine returns.

#include "calcul/calcul.h"
#include "formule/formule.h"
#include "model/model.h"
#include "operatii/operatii.h"

#include <cmath>
#include <functional>
#include <memory>
#include <numbers>
#include <utility>
#include <vector>

namespace ajutor {

using Perechi = std::vector<std::pair<QString, QString>>;
inline constexpr double PI = std::numbers::pi;

inline QString n(double v) {
    return QString::number(v, 'g', 17);
}

inline model::FormaPtr forma(const QString& nume, const QString& tip, const Perechi& p = {}) {
    model::DateForma d;
    d.nume = nume;
    d.tip = tip;
    for (const auto& [k, v] : p)
        d.campuri.seteaza(k, v);
    return std::make_shared<model::Forma>(std::move(d));
}

inline model::FormaPtr dreptunghi(const QString& nume, double x, double y, double w, double h,
                                  double r = 0) {
    return forma(nume, "dreptunghi",
                 {{"x", n(x)}, {"y", n(y)}, {"w", n(w)}, {"h", n(h)}, {"r", n(r)}});
}

inline model::FormaPtr cerc(const QString& nume, double cx, double cy, double r) {
    return forma(nume, "cerc", {{"cx", n(cx)}, {"cy", n(cy)}, {"r", n(r)}});
}

inline model::FormaPtr arc(const QString& nume, double cx, double cy, double r, double a1,
                           double a2) {
    return forma(nume, "arc",
                 {{"cx", n(cx)}, {"cy", n(cy)}, {"r", n(r)}, {"a1", n(a1)}, {"a2", n(a2)}});
}

inline model::FormaPtr linie(const QString& nume, double x1, double y1, double x2, double y2) {
    return forma(nume, "linie", {{"x1", n(x1)}, {"y1", n(y1)}, {"x2", n(x2)}, {"y2", n(y2)}});
}

// The text of the engine's refusal; empty when `f` runs through.
inline QString refuz(const std::function<void()>& f) {
    try {
        f();
    } catch (const operatii::EroareArgument& e) {
        return e.mesaj();
    }
    return {};
}

inline PuncteText text_puncte(const std::vector<Punct3>& vf) {
    PuncteText p;
    for (const Punct3& v : vf)
        p.append({n(v.x), n(v.y), n(v.b)});
    return p;
}

// A polyline whose points are drawing coordinates: the pass puts the box
// corner at ("x", "y"), so those are the box's.
inline model::FormaPtr polilinie(const QString& nume, const std::vector<Punct3>& vf, bool inchisa,
                                 const std::vector<std::vector<Punct3>>& gauri = {}) {
    const geometrie::Cutie b =
        geometrie::cutie("polilinie", {{"x", 0}, {"y", 0}}, vf, inchisa, {}, gauri);
    auto f = forma(nume, "polilinie",
                   {{"x", n(b[0])}, {"y", n(b[1])}, {"w", n(b[2] - b[0])}, {"h", n(b[3] - b[1])}});
    f->puncte = text_puncte(vf);
    f->inchisa = inchisa;
    for (const auto& g : gauri)
        f->inele.append(text_puncte(g));
    return f;
}

// A document and its pass; shapes added after `calc()` need another call.
struct Desen {
    model::Document doc;
    std::unique_ptr<calcul::Calcul> c;

    model::FormaPtr adauga(model::FormaPtr f) {
        doc.forme.append(f);
        c.reset();
        return f;
    }
    // The shapes appended in this order, and given back as a selection.
    QList<model::FormaPtr> adauga(const std::vector<model::FormaPtr>& forme) {
        QList<model::FormaPtr> l;
        for (const auto& f : forme)
            l.append(adauga(f));
        return l;
    }
    calcul::Calcul& calc() {
        if (!c) c = std::make_unique<calcul::Calcul>(doc);
        return *c;
    }
    model::FormaPtr operator[](const QString& nume) const { return doc.forma_ptr(nume); }
};

// The evaluated vertex lists of a record the engine made (outline, then
// holes), read back from its texts.
struct Citit {
    QString tip;
    std::vector<operatii::Inel> inele;
};

inline double nr(const QString& t) {
    return t.toDouble();
}

inline Citit citeste(const model::Forma& f) {
    const auto camp = [&](const char* k) { return nr(f.campuri.valoare(QString::fromLatin1(k))); };
    Citit r{f.tip, {}};
    if (f.tip == "dreptunghi") {
        ValoriEvaluate v{{"x", camp("x")},
                         {"y", camp("y")},
                         {"w", camp("w")},
                         {"h", camp("h")},
                         {"r", camp("r")}};
        r.inele.push_back({geometrie::dreptunghi_varfuri(v), true});
    } else if (f.tip == "linie") {
        r.inele.push_back({{{camp("x1"), camp("y1"), 0}, {camp("x2"), camp("y2"), 0}}, false});
    } else if (f.tip == "polilinie") {
        const double x = camp("x"), y = camp("y");
        const auto inel = [&](const PuncteText& p, bool inchis) {
            operatii::Inel i{{}, inchis};
            for (const PunctText& q : p)
                i.varfuri.push_back({x + nr(q[0]), y + nr(q[1]), nr(q[2])});
            return i;
        };
        r.inele.push_back(inel(f.puncte, f.inchisa));
        for (const PuncteText& g : f.inele)
            r.inele.push_back(inel(g, true));
    }
    return r;
}

// Signed area of a closed vertex list with its bulge arcs, counter-clockwise positive.
inline double arie_bulge(const std::vector<Punct3>& vf) {
    double s = 0;
    const size_t k = vf.size();
    for (size_t i = 0; i < k; ++i) {
        const Punct3& a = vf[i];
        const Punct3& b = vf[(i + 1) % k];
        s += (a.x * b.y - b.x * a.y) / 2;
        const double c = std::hypot(b.x - a.x, b.y - a.y);
        if (std::abs(a.b) < 1e-12 || c < 1e-12) continue;
        const double teta = 4 * std::atan(a.b);
        const double r = c / (2 * std::sin(teta / 2));
        s += r * r / 2 * (teta - std::sin(teta));
    }
    return s;
}

// Area of a record: outline less its holes, whatever their direction.
inline double arie_forma(const model::Forma& f) {
    const Citit c = citeste(f);
    double a = 0;
    for (size_t i = 0; i < c.inele.size(); ++i)
        a += (i == 0 ? 1 : -1) * std::abs(arie_bulge(c.inele[i].varfuri));
    return a;
}

inline double perimetru(const model::Forma& f) {
    double p = 0;
    for (const auto& inel : citeste(f).inele) {
        const size_t k = inel.varfuri.size();
        for (size_t i = 0; i + (inel.inchis ? 0 : 1) < k; ++i)
            p += operatii::_segment_lungime(inel.varfuri[i], inel.varfuri[(i + 1) % k]).first;
    }
    return p;
}

inline double arie_totala(const QList<model::FormaPtr>& forme) {
    double a = 0;
    for (const auto& f : forme)
        a += arie_forma(*f);
    return a;
}

// Lens of two discs of radius r whose centres are d apart.
inline double lentila(double r, double d) {
    return 2 * r * r * std::acos(d / (2 * r)) - d / 2 * std::sqrt(4 * r * r - d * d);
}

} // namespace ajutor
