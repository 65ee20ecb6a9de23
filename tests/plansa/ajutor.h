#pragma once

// A real canvas on a real editor, shown offscreen at the window's size, and
// builders for the shapes the tests draw through editor commands.

#include "editor/editor.h"
#include "model/model.h"
#include "plansa/plansa.h"

#include <QCoreApplication>
#include <gtest/gtest.h>
#include <memory>
#include <utility>

namespace ajutor {

using Perechi = std::initializer_list<std::pair<QString, QString>>;

inline model::FormaPtr forma(const QString& nume, const QString& tip, Perechi p = {}) {
    model::DateForma d;
    d.nume = nume;
    d.tip = tip;
    for (const auto& [k, v] : p)
        d.campuri.seteaza(k, v);
    return std::make_shared<model::Forma>(std::move(d));
}

inline model::FormaPtr dreptunghi(const QString& nume, double x, double y, double w, double h) {
    return forma(nume, "dreptunghi",
                 {{"x", QString::number(x)},
                  {"y", QString::number(y)},
                  {"w", QString::number(w)},
                  {"h", QString::number(h)}});
}

inline model::FormaPtr cerc(const QString& nume, double cx, double cy, double r) {
    return forma(
        nume, "cerc",
        {{"cx", QString::number(cx)}, {"cy", QString::number(cy)}, {"r", QString::number(r)}});
}

inline model::FormaPtr linie(const QString& nume, double x1, double y1, double x2, double y2) {
    return forma(nume, "linie",
                 {{"x1", QString::number(x1)},
                  {"y1", QString::number(y1)},
                  {"x2", QString::number(x2)},
                  {"y2", QString::number(y2)}});
}

inline model::FormaPtr text(const QString& nume, double x, double y, const QString& t) {
    auto f =
        forma(nume, "text", {{"x", QString::number(x)}, {"y", QString::number(y)}, {"h", "10"}});
    f->text = t;
    return f;
}

inline model::FormaPtr polilinie(const QString& nume, PuncteText puncte, bool inchisa) {
    auto f = forma(nume, "polilinie");
    f->puncte = std::move(puncte);
    f->inchisa = inchisa;
    return f;
}

// The canvas of the main window: 1080 x 780, shown offscreen.
class PlansaTest : public ::testing::Test {
public:
    editor::Editor ed;
    std::unique_ptr<plansa::Plansa> p;

    PlansaTest() : p(std::make_unique<plansa::Plansa>(ed)) {
        p->resize(1080, 780);
        p->show();
        QCoreApplication::processEvents();
    }

    // Adds the shapes one command each; the selection is left empty.
    void pune(std::initializer_list<model::FormaPtr> forme) {
        for (const auto& f : forme)
            ed.adauga_forma(f, false);
        ed.selecteaza({});
    }

    // A canvas that has seen nothing before the current pass.
    std::unique_ptr<plansa::Plansa> proaspata() {
        auto q = std::make_unique<plansa::Plansa>(ed);
        q->resize(1080, 780);
        q->z = p->z;
        q->tx = p->tx;
        q->ty = p->ty;
        return q;
    }

    // The widget point of a drawing point.
    QPointF ecran(double x, double y) const { return p->la_ecran(x, y); }
};

} // namespace ajutor
