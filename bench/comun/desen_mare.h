#pragma once

// A drawing of n shapes in the proportions of a real job: a fifth polylines
// of 200 points, a fifth texts, the rest rectangles with formulas and locked
// distances (10,000 shapes make a file of about 21 MB).

#include "baza/numere.h"
#include "editor/editor.h"
#include "formule/formule.h"
#include "model/model.h"

#include <QFileInfo>
#include <QString>
#include <cmath>
#include <numbers>

namespace bench_desen {

// The drawing file of `n` shapes, written once per size.
inline QString desen(int n, const QString& dosar) {
    const QString cale = dosar + QStringLiteral("/desen_%1.quilv").arg(n);
    if (QFileInfo::exists(cale)) return cale;
    editor::Editor e;
    model::Document& d = *e.doc;
    d.variabile = {{QStringLiteral("L"), QStringLiteral("2000")},
                   {QStringLiteral("H"), QStringLiteral("1000")},
                   {QStringLiteral("gr"), QStringLiteral("18")}};
    const int poli = n / 5, texte = n / 5, dreptunghiuri = n - poli - texte;
    const auto nr = [](double v) { return formule::fmt(v); };
    // Names are distinct already: appended without the editor's name check.
    const auto pune = [&](model::DateForma f) {
        d.asigura_layer(f.layer);
        d.forme.append(std::make_shared<model::Forma>(std::move(f)));
    };
    for (int i = 0; i < poli; ++i) {
        model::DateForma f;
        f.nume = QStringLiteral("P%1").arg(i + 1);
        f.tip = model::POLILINIE;
        f.inchisa = true;
        f.campuri.seteaza(QStringLiteral("x"), nr((i % 50) * 120.0));
        f.campuri.seteaza(QStringLiteral("y"), nr((i / 50) * 120.0));
        for (int k = 0; k < 200; ++k) {
            const double a = 2 * std::numbers::pi * k / 200;
            const double r = 50 + 8 * std::sin(7 * a + i);
            f.puncte.append({nr(numere::rotunjeste(50 + r * std::cos(a), 3)),
                             nr(numere::rotunjeste(50 + r * std::sin(a), 3)), QStringLiteral("0")});
        }
        pune(std::move(f));
    }
    for (int i = 0; i < texte; ++i) {
        model::DateForma f;
        f.nume = QStringLiteral("T%1").arg(i + 1);
        f.tip = model::TEXT;
        f.text = QStringLiteral("Piece %1").arg(i + 1);
        f.campuri.seteaza(QStringLiteral("x"), nr((i % 50) * 120.0 + 10));
        f.campuri.seteaza(QStringLiteral("y"), nr(-200 - (i / 50) * 40.0));
        f.campuri.seteaza(QStringLiteral("h"), QStringLiteral("10"));
        f.campuri.seteaza(QStringLiteral("a"), QStringLiteral("0"));
        pune(std::move(f));
    }
    // Boxes in pairs: a plain one, and one inside it whose left and bottom
    // sides are locked to it and whose size is a formula.
    for (int i = 0; i < dreptunghiuri; ++i) {
        model::DateForma f;
        f.tip = model::DREPTUNGHI;
        const int j = i / 2;
        const double x = (j % 60) * 110.0, y = 6000 + (j / 60) * 60.0;
        if (i % 2 == 0) {
            f.nume = QStringLiteral("D%1").arg(i + 1);
            f.campuri.seteaza(QStringLiteral("x"), nr(x));
            f.campuri.seteaza(QStringLiteral("y"), nr(y));
            f.campuri.seteaza(QStringLiteral("w"), QStringLiteral("L/20"));
            f.campuri.seteaza(QStringLiteral("h"), QStringLiteral("H/20"));
            f.campuri.seteaza(QStringLiteral("r"), QStringLiteral("0"));
        } else {
            const QString cadru = QStringLiteral("D%1").arg(i);
            f.nume = QStringLiteral("D%1").arg(i + 1);
            f.campuri.seteaza(QStringLiteral("x"), nr(x + 18));
            f.campuri.seteaza(QStringLiteral("y"), nr(y + 18));
            f.campuri.seteaza(QStringLiteral("w"), cadru + QStringLiteral(".w - 2*gr"));
            f.campuri.seteaza(QStringLiteral("h"), QStringLiteral("gr"));
            f.campuri.seteaza(QStringLiteral("r"), QStringLiteral("2"));
            f.cote.seteaza(QStringLiteral("st"),
                           {cadru, QStringLiteral("st"), QStringLiteral("gr")});
            f.cote.seteaza(QStringLiteral("jos"),
                           {cadru, QStringLiteral("jos"), QStringLiteral("gr")});
        }
        pune(std::move(f));
    }
    e.salveaza(cale);
    return cale;
}

} // namespace bench_desen
