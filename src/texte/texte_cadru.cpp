// Text frames and boxes, and the texts a text tool acts on.

#include "texte/texte.h"

#include <QSet>
#include <cmath>
#include <numbers>

namespace texte {

Axe _axe(double a) {
    const double t = a * (std::numbers::pi / 180.0);
    const double co = std::cos(t), si = std::sin(t);
    // `ev` is `eu` turned a quarter counter-clockwise: at 90 degrees they are (-1, 0) and (0, 1).
    return {{co, si}, {-si, co}};
}

CadruText _dreptunghi_text(const editor::Editor& ed, const model::Forma& f) {
    const calcul::ValoriPtr pv = ed.calc->val.value(f.nume);
    if (!pv) throw Eroare(QStringLiteral("texte: '%1' is not in the pass").arg(f.nume));
    const ValoriEvaluate& v = *pv;
    const Axe ax = _axe(v.value(QStringLiteral("a"), 0.0));
    const double h = geometrie::camp(v, QStringLiteral("h"));
    const double x = geometrie::camp(v, QStringLiteral("x"));
    const double y = geometrie::camp(v, QStringLiteral("y"));
    // The anchor is projected onto the axes, then the unit box times the height is added. For a =
    // 90, anchor (10, 20), h = 5 and box (0, 0, 2, 1), the anchor lies at (20, -10) and the frame
    // spans u 20..30, v -10..-5.
    const double a0 = x * ax.eu.x + y * ax.eu.y;
    const double b0 = x * ax.ev.x + y * ax.ev.y;
    const geometrie::CutieText c = _cutie(f, v);
    return {ax.eu, ax.ev, a0 + c[0] * h, b0 + c[1] * h, a0 + c[2] * h, b0 + c[3] * h};
}

geos::Geometrie _poligon(Punct2 eu, Punct2 ev, double umin, double vmin, double umax, double vmax) {
    const auto lume = [&](double u, double v) {
        // The axes are perpendicular unit vectors, so this sum undoes the projection, with no
        // origin to add.
        return Punct2{u * eu.x + v * ev.x, u * eu.y + v * ev.y};
    };
    return geos::poligon({lume(umin, vmin), lume(umax, vmin), lume(umax, vmax), lume(umin, vmax)});
}

QList<model::FormaPtr> _vizibile(const editor::Editor& ed) {
    QSet<QString> layere;
    for (const model::Layer& l : ed.doc->layere)
        if (l.vizibil) layere.insert(l.nume);
    QList<model::FormaPtr> out;
    // Shapes absent from the pass are left out because the tools look their values up by name, and
    // `_dreptunghi_text` throws without them.
    for (const model::FormaPtr& f : ed.doc->forme)
        if (layere.contains(f->layer) && ed.calc->val.contains(f->nume)) out.append(f);
    return out;
}

QList<model::FormaPtr> texte(const editor::Editor& ed, const std::optional<QStringList>& nume) {
    // A list that is given but empty does not fall back to the selection: it admits all visible
    // texts.
    const QStringList& ales = nume ? *nume : ed.selectie;
    const QSet<QString> alese(ales.cbegin(), ales.cend());
    QList<model::FormaPtr> out;
    for (const model::FormaPtr& f : _vizibile(ed)) {
        if (f->tip != model::TEXT || f->text.trimmed().isEmpty()) continue;
        if (!alese.isEmpty() && !alese.contains(f->nume)) continue;
        out.append(f);
    }
    return out;
}

} // namespace texte
