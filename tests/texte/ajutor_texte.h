#pragma once

// An editor with text builders, and a fixed measurer that gives every text
// one local box, so that worked examples come out exactly.

#include "comun/font_fixat.h"
#include "editor/ajutor.h"
#include "texte/texte.h"

namespace ajutor {

// While it lives, every text measures `cutie` (in units of its height).
class MasuraFixa {
public:
    explicit MasuraFixa(geometrie::CutieText cutie) : vechi_(geometrie::MASURA_TEXT) {
        geometrie::MASURA_TEXT = [cutie](const QString&, const QString&) { return cutie; };
    }
    ~MasuraFixa() { geometrie::MASURA_TEXT = vechi_; }
    MasuraFixa(const MasuraFixa&) = delete;
    MasuraFixa& operator=(const MasuraFixa&) = delete;

private:
    geometrie::MasuraText vechi_;
};

inline model::FormaPtr text(const QString& nume, const QString& x, const QString& y,
                            const QString& h, const QString& a = "0",
                            const QString& continut = "Text") {
    auto t = forma(nume, "text", {{"x", x}, {"y", y}, {"h", h}, {"a", a}});
    t->text = continut;
    return t;
}

inline model::FormaPtr linie(const QString& nume, double x1, double y1, double x2, double y2) {
    return forma(nume, "linie",
                 {{"x1", QString::number(x1)},
                  {"y1", QString::number(y1)},
                  {"x2", QString::number(x2)},
                  {"y2", QString::number(y2)}});
}

// Box centre of a calculated shape.
inline Punct2 centru(const editor::Editor& ed, const QString& nume) {
    const calcul::Cutie c = ed.calc->cutii.value(nume);
    return {(c[0] + c[2]) / 2, (c[1] + c[3]) / 2};
}

} // namespace ajutor
