/*
 * Fills the reader table that editor::Editor::cititori() hands out with callbacks bound to one
 * CititoriFalsi object, and empties it when that object dies. The object must therefore outlive
 * any import made through it. Tests set its fields to shape the next import and read `apeluri` and
 * `unitati` to see what was asked for.
 */
#pragma once

// Stand-ins for the drawing readers, installed for one test and removed after.

#include "editor/editor.h"
#include "model/model.h"

#include <QFile>
#include <QStringList>
#include <optional>

namespace ajutor {

inline QByteArray citeste(const QString& cale) {
    QFile f(cale);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

inline void scrie(const QString& cale, const QByteArray& date) {
    QFile f(cale);
    f.open(QIODevice::WriteOnly);
    f.write(date);
}

// Each reader adds a layer "IMPORT" and two rectangles; `esueaza` makes it
// fail after adding them.
struct CititoriFalsi {
    QStringList apeluri;
    QString unitati;
    double scara = 1.0;
    bool esueaza = false;
    int numar = 2; // shapes each reader makes
    DictOrdonat<QString, int> dxf_sarite;
    std::optional<model::Json> ascuns;

    CititoriFalsi() {
        auto& c = editor::Editor::cititori();
        c.dxf = [this](const QString&, model::Document& d, const QString& u, model::Json* info) {
            apeluri << "dxf";
            unitati = u;
            if (info) (*info)["scara"] = scara;
            auto r = umple(d);
            r.sarite = dxf_sarite;
            return r;
        };
        c.vector = [this](const QString&, model::Document& d) {
            apeluri << "vector";
            return umple(d);
        };
        c.desen_ascuns = [this](const QString&) {
            apeluri << "ascuns";
            return ascuns;
        };
    }
    ~CititoriFalsi() { goleste(); }
    // Leaves the slots empty; readers installed earlier do not come back.
    void goleste() { editor::Editor::cititori() = {}; }

    editor::Editor::RezultatImport umple(model::Document& d) {
        editor::Editor::RezultatImport r;
        d.asigura_layer("IMPORT");
        // With `numar` 2 the rectangles start at x 0 and 20, each 10 wide, so they never touch.
        for (int i = 0; i < numar; ++i) {
            auto f = std::make_shared<model::Forma>(
                QString(), "dreptunghi", "IMPORT",
                model::Campuri{{"x", QString::number(i * 20)}, {"w", "10"}, {"h", "5"}});
            f->nume = d.nume_nou("D");
            d.forme.append(f);
            r.noi << f->nume;
        }
        // Thrown when the layer and shapes are already in `d`, so the caller is left with a
        // half-filled document to deal with.
        if (esueaza) throw model::EroareFisier("broken file");
        return r;
    }
};

} // namespace ajutor
