/*
 * Builds shapes, locked distances and variables from plain formula text and puts them in a
 * model::Document, over which a test then constructs a Calcul. The document holds the same shared
 * pointer as the test, so a shape can still be changed after adauga, as long as that happens
 * before the pass is built.
 */
#pragma once

// Small builders for drawings in the calculation tests.

#include "calcul/calcul.h"
#include "model/model.h"

#include <memory>
#include <utility>
#include <vector>

namespace ajutor {

using Perechi = std::vector<std::pair<QString, QString>>;

inline model::Campuri campuri(Perechi p) {
    model::Campuri c;
    for (const auto& [k, v] : p)
        c.seteaza(k, v);
    return c;
}

inline model::FormaPtr forma(const QString& nume, const QString& tip, Perechi p = {}) {
    model::DateForma d;
    d.nume = nume;
    d.tip = tip;
    d.campuri = campuri(p);
    return std::make_shared<model::Forma>(std::move(d));
}

inline model::FormaPtr dreptunghi(const QString& nume, const QString& x, const QString& y,
                                  const QString& w, const QString& h) {
    return forma(nume, QStringLiteral("dreptunghi"), {{"x", x}, {"y", y}, {"w", w}, {"h", h}});
}

inline model::FormaPtr polilinie(const QString& nume, PuncteText puncte, Perechi p = {},
                                 bool inchisa = true) {
    model::DateForma d;
    d.nume = nume;
    d.tip = QStringLiteral("polilinie");
    d.campuri = campuri(p);
    d.puncte = std::move(puncte);
    d.inchisa = inchisa;
    return std::make_shared<model::Forma>(std::move(d));
}

// The reference is stored by name and not looked up here. With "st", "W", "dr", "5" the left side
// sits 5 to the right of W's right edge.
inline void blocheaza(model::Forma& f, const QString& latura, const QString& ref,
                      const QString& muchie, const QString& d) {
    f.cote.seteaza(latura, model::CotaBlocata{ref, muchie, d});
}

inline void adauga(model::Document& doc, const model::FormaPtr& f) {
    doc.forme.append(f);
}

// Appends without looking for the name, so a test can declare the same variable twice.
inline void variabila(model::Document& doc, const QString& n, const QString& formula) {
    doc.variabile.append({n, formula});
}

// An empty result means the text evaluated; exceptions other than EroareFormula pass through to
// the test.
inline QString eroare(calcul::Calcul& c, const QString& text) {
    try {
        c.evalueaza(text);
    } catch (const formule::EroareFormula& e) {
        return e.mesaj();
    }
    return {};
}

inline const QString CICLU =
    QStringLiteral("cycle: the dimensions / formulas depend on each other");

} // namespace ajutor
