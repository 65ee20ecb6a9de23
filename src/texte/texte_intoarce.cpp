// Turn Texts Upright.

#include "texte/texte.h"

#include "baza/numere.h"
#include "formule/formule.h"
#include "texte/texte_intern.h"

#include <cmath>
#include <optional>

namespace texte {

bool rasturnat(double a) {
    // The bounds sit a millionth of a degree past the quarter turns, so exactly 90 counts as
    // upright and exactly 270 as upside down.
    const double r = numere::mod(a, 360.0);
    return 90.000001 < r && r <= 270.000001;
}

namespace {

void intoarce_unul(const editor::Editor& ed, model::Forma& f, const ValoriEvaluate& v) {
    const CadruText c = _dreptunghi_text(ed, f);
    const double cu = (c.umin + c.umax) / 2, cv = (c.vmin + c.vmax) / 2;
    const double cx = cu * c.eu.x + cv * c.ev.x, cy = cu * c.eu.y + cv * c.ev.y;
    const geometrie::CutieText k = _cutie(f, v);
    const double h = geometrie::camp(v, QStringLiteral("h"));
    // The centre's offset from the anchor in the text's own axes does not change with the turn, so
    // the new anchor is the world centre less this offset along the new axes. For anchor (0, 0), a
    // = 180, h = 10 and box (0, 0, 2, 1), the centre is (-10, -5), the offset (10, 5) and the new
    // anchor (-20, -10).
    const double du = (k[0] + k[2]) * h / 2, dv = (k[1] + k[3]) * h / 2;
    const double na = numere::mod(v.value(QStringLiteral("a"), 0.0) + 180.0, 360.0);
    const Axe ax = _axe(na);
    const double mx = du * ax.eu.x + dv * ax.ev.x, my = du * ax.eu.y + dv * ax.ev.y;
    // Rounding to 0.01 mm may move the centre by up to 0.005 mm on each axis.
    f.campuri.seteaza(QStringLiteral("x"), formule::fmt(numere::rotunjeste(cx - mx, 2)));
    f.campuri.seteaza(QStringLiteral("y"), formule::fmt(numere::rotunjeste(cy - my, 2)));
    f.campuri.seteaza(QStringLiteral("a"), formule::fmt(numere::rotunjeste(na, 6)));
}

} // namespace

int intoarce(editor::Editor& ed, const std::optional<QStringList>& nume, bool toate, bool pas) {
    // Every text is judged and turned by the pass current at the start.
    const std::shared_ptr<calcul::Calcul> calc = ed.calc;
    QList<std::pair<model::FormaPtr, calcul::ValoriPtr>> alese;
    for (const model::FormaPtr& f : texte(ed, nume)) {
        const calcul::ValoriPtr v = calc->val.value(f->nume);
        // A text placed by an overflowing formula has no box to turn about.
        if (!v || !intern::campuri_finite(*v)) continue;
        if (toate || rasturnat(v->value(QStringLiteral("a"), 0.0))) alese.append({f, v});
    }
    // Returns before a step is opened, so a call that turns nothing leaves no undo step.
    if (alese.isEmpty()) return 0;

    const auto aplica = [&] {
        for (const auto& [f, v] : alese)
            intoarce_unul(ed, *f, *v);
        // Run once after the loop, since `intoarce_unul` reads its frames from the editor's
        // current pass.
        ed.recalculeaza();
    };
    if (pas) {
        // `scop` must outlive `aplica`, so that the edits and the recalculation fall inside one
        // step.
        auto scop = ed.un_pas();
        aplica();
    } else {
        aplica();
    }
    return static_cast<int>(alese.size());
}

} // namespace texte
