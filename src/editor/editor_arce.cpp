/*
 * Places a handle at the middle of each arc of a stored polyline and bends one arc so that it
 * passes through a dragged position. Both work from the vertices of the last calculation pass,
 * shifted to drawing coordinates. A drag calls indoaie_arc once per move with the same original
 * points, and _coarda carries the chord ends and the starting fields from one call to the next.
 */
#include "editor/editor.h"
#include "editor/editor_intern.h"

#include "formule/formule.h"
#include "geometrie/geometrie.h"
#include "geometrie/noduri.h"
#include "limbi/limbi.h"

#include <algorithm>
#include <cmath>

namespace editor {

using model::Forma;
using namespace intern;

namespace {

// Largest bulge magnitude a bend stores: an arc of about 359.77 degrees.
constexpr double BULGE_MAX = 1000.0;

// The pass's vertices of a polyline in drawing coordinates, bulges kept.
geometrie::Varfuri varfuri_desen(const calcul::Calcul& c, const QString& nume) {
    // The pass holds vertices relative to the shape's x and y, so both tables must know the name;
    // otherwise the outline is empty.
    const calcul::VarfuriPtr vf = c.noduri.value(nume);
    const calcul::ValoriPtr v = c.val.value(nume);
    if (!vf || !v) return {};
    const double x = v->value(QStringLiteral("x")), y = v->value(QStringLiteral("y"));
    geometrie::Varfuri r;
    r.reserve(vf->size());
    for (const Punct3& p : *vf)
        r.push_back({x + p.x, y + p.y, p.b});
    return r;
}

} // namespace

std::vector<ManerArc> Editor::arce_noduri(const QString& nume) const {
    const Forma* f = doc->forma(nume);
    // A generated outline's vertices are not its stored points.
    if (!f || f->tip != POLILINIE || are(f->gen)) return {};
    const geometrie::Varfuri vf = varfuri_desen(*calc, nume);
    std::vector<ManerArc> r;
    for (const geometrie::Segment& s : geometrie::segmente(vf, f->inchisa)) {
        const Punct3& a = vf[static_cast<size_t>(s.i)];
        // Segments with control points are curves of another kind, and a bulge this near zero is a
        // straight line.
        if (!s.ctrl.empty() || std::abs(a.b) <= 1e-12) continue;
        const Punct3& b = vf[static_cast<size_t>(s.j)];
        r.push_back({s.i, noduri::mijloc_arc({a.x, a.y}, {b.x, b.y}, a.b)});
    }
    return r;
}

std::optional<QString> Editor::indoaie_arc(const QString& nume, int i, double x, double y,
                                           const PuncteText& orig) {
    Forma* f = doc->forma(nume);
    if (!f || f->tip != POLILINIE || are(f->gen) || i < 0 || i >= orig.size() ||
        !std::isfinite(x) || !std::isfinite(y))
        return std::nullopt;
    // Each move restarts from the original points, so bends do not add up and a refusal leaves the
    // points as they were.
    f->puncte = orig;
    const PunctText& p = orig[i];
    if (!formule::numar_simplu(p.value(2, QStringLiteral("0")))) {
        recalculeaza(QSet<QString>{nume});
        return limbi::tr("the arc is a formula");
    }
    // The chord and fields are captured once per key, because the moves themselves rewrite the
    // fields. Another shape, index or set of points measures them again.
    auto cheie = std::make_tuple(nume, i, static_cast<const void*>(&orig), orig);
    if (_coarda.cheie != cheie) {
        const geometrie::Varfuri vf = varfuri_desen(*calc, nume);
        std::optional<std::pair<Punct2, Punct2>> capete;
        if (static_cast<size_t>(i) < vf.size())
            for (const geometrie::Segment& s : geometrie::segmente(vf, f->inchisa))
                if (s.i == i) {
                    const Punct3& a = vf[static_cast<size_t>(s.i)];
                    const Punct3& b = vf[static_cast<size_t>(s.j)];
                    capete = std::pair{Punct2{a.x, a.y}, Punct2{b.x, b.y}};
                    break;
                }
        _coarda = Coarda{std::move(cheie), capete, f->campuri};
    }
    if (!_coarda.capete) return std::nullopt;
    // The fields as the drag found them: the previous move's adjustment goes.
    f->campuri = *_coarda.campuri;
    const auto& [a, e] = *_coarda.capete;
    // A bulge is the tangent of a quarter of the arc's angle: 1 is a half circle, 0 a straight
    // line.
    const double b = std::clamp(noduri::bulge_din_sageata(a, {x, y}, e), -BULGE_MAX, BULGE_MAX);
    PuncteText noi = orig;
    PunctText& q = noi[i];
    // The bulge is the third text of a point, so a point with only x and y is padded first.
    while (q.size() < 3)
        q.append(QStringLiteral("0"));
    q[2] = formule::fmt(b);
    try {
        _puncte_noi(*f, noi);
    } catch (const noduri::EroareConversie&) {
        // Another point holds a formula: the bend stands, the box is not refitted.
        f->puncte = std::move(noi);
    }
    recalculeaza(QSet<QString>{nume});
    return std::nullopt;
}

} // namespace editor
