/*
 * Reads the draggable handles of a shape from its evaluated values and moves them by rewriting its
 * field and point texts. A drag starts from a snapshot made by start_nod; muta_nod and muta_noduri
 * take it as orig, and _muta_varfuri resets the shape to it before shifting by dx, dy. These are
 * therefore distances from the start, not from the previous call. _muta_varfuri changes texts
 * alone and leaves the new pass to its callers. lipite_de changes nothing: it compares evaluated
 * positions to find nodes of other shapes that lie on the given ones.
 */
#include "editor/editor.h"
#include "editor/editor_intern.h"

#include "formule/formule.h"
#include "geometrie/geometrie.h"
#include "geometrie/noduri.h"
#include "limbi/limbi.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace editor {

using model::Forma;
using namespace intern;

namespace {

using model::CERC;
using model::LINIE;

bool finit(double a, double b) {
    return std::isfinite(a) && std::isfinite(b);
}

// Keeps the first occurrence and the order, so {2, 0, 2} gives {2, 0}. Without it a handle listed
// twice would move a line end or a radius by twice the distance.
std::vector<int> distincte(const std::vector<int>& indici) {
    std::vector<int> r;
    std::set<int> vazute;
    for (int i : indici)
        if (vazute.insert(i).second) r.push_back(i);
    return r;
}

// A point with two entries has no marker and is not a control; a third entry that is not a plain
// number is tested as 0.
bool e_control_text(const PunctText& p) {
    return p.size() > 2 && geometrie::e_control(formule::numar_simplu(p[2]).value_or(0.0));
}

} // namespace

// ---------------------------------------------------------------------------
// Handles

std::vector<Punct2> Editor::noduri(const QString& nume) const {
    const Forma* f = doc->forma(nume);
    if (!f) return {};
    const ValoriEvaluate v = calc->val.value(nume) ? *calc->val.value(nume) : ValoriEvaluate();
    if (f->tip == POLILINIE) {
        const calcul::VarfuriPtr vf = calc->noduri.value(nume);
        if (!vf) return {};
        // Vertices are relative to the shape's x, y: with x = 10 a vertex at 3 is a handle at 13.
        const double x = v.value(QStringLiteral("x")), y = v.value(QStringLiteral("y"));
        std::vector<Punct2> r;
        r.reserve(vf->size());
        for (const Punct3& p : *vf)
            r.push_back({x + p.x, y + p.y});
        return r;
    }
    if (f->tip == LINIE)
        return {{v.value(QStringLiteral("x1")), v.value(QStringLiteral("y1"))},
                {v.value(QStringLiteral("x2")), v.value(QStringLiteral("y2"))}};
    if (f->tip == CERC) {
        const double cx = v.value(QStringLiteral("cx")), cy = v.value(QStringLiteral("cy"));
        const geometrie::Raze r = geometrie::raze(v);
        // _muta_raze depends on this order: 0 and 2 are the ends of the horizontal radius, 1 and 3
        // those of the vertical one.
        return {{cx + r.rx, cy}, {cx, cy + r.ry}, {cx - r.rx, cy}, {cx, cy - r.ry}};
    }
    return {};
}

// Gives one flag per handle, in the order of noduri, true for a control point. lipite_de indexes
// both lists with the same k, so their lengths must stay equal.
std::vector<bool> Editor::tipuri_noduri(const QString& nume) const {
    const Forma* f = doc->forma(nume);
    if (f && f->tip == POLILINIE) {
        std::vector<bool> r;
        if (const calcul::VarfuriPtr vf = calc->noduri.value(nume)) {
            r.reserve(vf->size());
            for (const Punct3& p : *vf)
                r.push_back(geometrie::e_control(p.b));
        }
        return r;
    }
    return std::vector<bool>(noduri(nume).size(), false);
}

// ---------------------------------------------------------------------------
// Drags

QStringList Editor::muta_noduri(const NoduriAlese& alese, const StartNoduri& orig, double dx,
                                double dy) {
    if (!finit(dx, dy)) return {};
    QStringList mesaje;
    QSet<QString> mutate;
    for (const auto& [nume, indici] : alese) {
        auto o = orig.constFind(nume);
        if (o == orig.cend() || !doc->forma(nume)) continue;
        // Marked before the move is tried: a refused move may already have put the start texts
        // back, and that needs a new pass too.
        mutate.insert(nume);
        if (auto m = _muta_varfuri(nume, indici, *o, dx, dy))
            mesaje.append(m->contains(nume) ? *m : nume + QStringLiteral(": ") + *m);
    }
    // Between the moves of one drag nothing else changes: the pass may
    // take the other shapes over from the last one.
    recalculeaza(mutate);
    return mesaje;
}

std::optional<QString> Editor::muta_nod(const QString& nume, int i, const StartNod& orig, double dx,
                                        double dy) {
    if (!finit(dx, dy) || !doc->forma(nume)) return std::nullopt;
    auto m = _muta_varfuri(nume, {i}, orig, dx, dy);
    // Runs after a refusal as well, for the same reason as in muta_noduri.
    recalculeaza(QSet<QString>{nume});
    return m;
}

// Normally returns the stored texts. If a plain w or h stretches the polyline, the points are
// replaced by the drawn vertices, so that a drag distance means the same on screen and in the
// texts. Points spanning 0 to 10 with w = 20 start the drag spanning 0 to 20.
StartNod Editor::start_nod(const QString& nume) const {
    const Forma* f = doc->forma(nume);
    if (!f) return {};
    StartNod s{f->campuri, f->puncte};
    if (f->tip != POLILINIE || are(f->gen) || !calc) return s;
    const calcul::VarfuriPtr aratate = calc->noduri.value(nume);
    // The drawn vertices can replace the stored points one for one when the counts agree;
    // otherwise the texts stay as they are.
    if (!aratate || static_cast<qsizetype>(aratate->size()) != f->puncte.size()) return s;
    geometrie::Varfuri proprii;
    try {
        proprii = noduri::numerice(f->puncte);
    } catch (const noduri::EroareConversie&) {
        return s;
    }
    const geometrie::Cutie natural = cutie_puncte(proprii, f->inchisa);
    const geometrie::Cutie cum_arata = cutie_puncte(*aratate, f->inchisa);
    // Yields a size when it is a plain number that really stretches the points. A missing size, a
    // formula or the natural size itself gives nothing.
    const auto marime = [&](const QString& c, double nat) -> std::optional<double> {
        const QString* t = f->campuri.gaseste(c);
        if (!t) return std::nullopt;
        const std::optional<double> v = formule::numar_simplu(*t);
        // 0 draws the points at their own size.
        if (!v || *v <= 1e-9 || std::abs(*v - nat) <= 1e-9) return std::nullopt;
        return v;
    };
    if (!marime(QStringLiteral("w"), natural[2] - natural[0]) &&
        !marime(QStringLiteral("h"), natural[3] - natural[1]))
        return s;
    for (qsizetype i = 0; i < s.puncte.size(); ++i) {
        const Punct3& v = (*aratate)[static_cast<size_t>(i)];
        PunctText& p = s.puncte[i];
        p[0] = formule::fmt(v.x);
        p[1] = formule::fmt(v.y);
        if (!geometrie::e_control(v.b)) p[2] = formule::fmt(v.b);
    }
    // Both sizes are written even if one axis was stretched, because the points above were
    // replaced on both axes.
    s.campuri.seteaza(QStringLiteral("w"), formule::fmt(cum_arata[2] - cum_arata[0]));
    s.campuri.seteaza(QStringLiteral("h"), formule::fmt(cum_arata[3] - cum_arata[1]));
    return s;
}

// Returns a message when the move is refused, and nothing when it succeeds or there is nothing to
// move.
std::optional<QString> Editor::_muta_varfuri(const QString& nume, const std::vector<int>& indici,
                                             const StartNod& orig, double dx, double dy) {
    Forma* f = doc->forma(nume);
    if (!f || !finit(dx, dy)) return std::nullopt;
    // A generated outline comes from its parameters: its handles are not
    // its stored points, which a drag must leave alone.
    if (f->tip == POLILINIE && are(f->gen))
        return limbi::tr("the nodes of a generated shape follow its parameters");
    // Going back to the start state first keeps repeated calls from piling up: dx = 3 and then dx
    // = 5 leaves the node 5 away, not 8.
    f->campuri = orig.campuri;
    f->puncte = orig.puncte;

    if (f->tip == LINIE) {
        for (int i : distincte(indici)) {
            if (i < 0 || i > 1) continue;
            // Handle 0 writes x1 and y1, handle 1 writes x2 and y2.
            const std::pair<QString, double> pasi[] = {{QStringLiteral("x%1").arg(i + 1), dx},
                                                       {QStringLiteral("y%1").arg(i + 1), dy}};
            for (const auto& [c, d] : pasi) {
                auto nou = formule::adauga(f->campuri.valoare(c, QStringLiteral("0")), d);
                if (!nou) return limbi::tr("{name}.{c} is a formula", {{"name", nume}, {"c", c}});
                f->campuri.seteaza(c, *nou);
            }
        }
        return std::nullopt;
    }
    if (f->tip == CERC) return _muta_raze(*f, orig.campuri, indici, dx, dy);
    if (f->tip != POLILINIE) return std::nullopt;

    geometrie::Cutie vechi;
    try {
        // The extent before the move needs numeric points, so one formula among them refuses the
        // whole drag, even if it sits on another point.
        vechi = cutie_puncte(_numere_puncte(orig.puncte), f->inchisa);
    } catch (const noduri::EroareConversie&) {
        return limbi::tr("the points have formulas");
    }
    const qsizetype n = f->puncte.size();
    // A control point can be reached twice, by its own index and through its anchor; the mark lets
    // it move once.
    std::vector<char> mutat(static_cast<size_t>(n), 0);
    // The opposite handle follows when one handle is dragged alone. With several chosen, each goes
    // where the drag puts it.
    const bool singur = distincte(indici).size() == 1;
    auto muta = [&](qsizetype k) -> bool {
        PunctText& p = f->puncte[k];
        auto x = formule::adauga(p[0], dx);
        auto y = formule::adauga(p[1], dy);
        if (x) p[0] = *x;
        if (y) p[1] = *y;
        mutat[static_cast<size_t>(k)] = 1;
        return x && y;
    };
    if (std::none_of(indici.begin(), indici.end(), [n](int i) { return i >= 0 && i < n; }))
        return std::nullopt;
    for (int i : indici) {
        if (i < 0 || i >= n || mutat[static_cast<size_t>(i)]) continue;
        {
            // Both texts are checked before either is stored.
            const PunctText& p = std::as_const(f->puncte)[i];
            if (!formule::adauga(p[0], dx) || !formule::adauga(p[1], dy))
                return limbi::tr("point {n} has formulas", {{"n", i + 1}});
        }
        muta(i);
        // A vertex takes its neighbouring control points along, which keeps the curve's shape
        // around it. A control point moves without its anchor.
        if (!e_control_text(f->puncte[i])) {
            for (int k : _controale_langa(*f, i))
                if (!mutat[static_cast<size_t>(k)]) muta(k);
        } else if (singur) {
            const PunctText& p = f->puncte[i];
            _maner_legat(*f, orig.puncte, i, formule::numar_simplu(p[0]).value_or(0.0),
                         formule::numar_simplu(p[1]).value_or(0.0));
        }
    }
    geometrie::Cutie nou;
    try {
        // Measured after the linked handles have moved too, so that the box covers their final
        // places.
        nou = cutie_puncte(_numere_puncte(f->puncte), f->inchisa);
    } catch (const noduri::EroareConversie&) {
        return std::nullopt;
    }
    muta_la_cutie(*f, vechi, nou);
    return std::nullopt;
}

std::optional<QString> Editor::_muta_raze(Forma& f, const model::Campuri& campuri_o,
                                          const std::vector<int>& indici, double dx, double dy) {
    const QString R = QStringLiteral("r"), RX = QStringLiteral("rx"), RY = QStringLiteral("ry");
    const QString r0 = campuri_o.valoare(R, QStringLiteral("0"));
    // A missing rx or ry reads as r, so a plain circle starts with two equal radii.
    auto rx = formule::numar_simplu(campuri_o.contine(RX) ? campuri_o.valoare(RX) : r0);
    auto ry = formule::numar_simplu(campuri_o.contine(RY) ? campuri_o.valoare(RY) : r0);
    if (!rx || !ry || !finit(*rx, *ry))
        return limbi::tr("{name}: the radius is a formula", {{"name", f.nume}});
    const std::vector<int> alese = distincte(indici);
    if (std::none_of(alese.begin(), alese.end(), [](int i) { return i >= 0 && i <= 3; }))
        return std::nullopt;
    double a = *rx, b = *ry;
    // The right handle adds dx and the left one subtracts it, so outward motion grows the radius
    // on either side. Choosing both cancels out: a + dx - dx.
    for (int i : alese) {
        if (i == 0)
            a += dx;
        else if (i == 2)
            a -= dx;
        else if (i == 1)
            b += dy;
        else if (i == 3)
            b -= dy;
    }
    // Dragging through the centre comes out on the other side: radius 5 with dx = -8 gives 3. The
    // lower limit keeps the radius from reaching zero.
    a = std::max(std::abs(a), 0.001);
    b = std::max(std::abs(b), 0.001);
    f.campuri.seteaza(R, formule::fmt(a));
    // A shape with r alone stays so while its radii agree. Pulling handle 0 of r = 5 by 3 writes r
    // = 8, rx = 8 and ry = 5.
    if (std::abs(a - b) > 1e-9 || campuri_o.contine(RX)) {
        f.campuri.seteaza(RX, formule::fmt(a));
        f.campuri.seteaza(RY, formule::fmt(b));
    }
    return std::nullopt;
}

// Turns the handle opposite to k so that it stays in line with the anchor, where x, y is the new
// place of k. Other kinds of node leave it alone.
void Editor::_maner_legat(Forma& f, const PuncteText& puncte_o, int k, double x, double y) {
    std::optional<noduri::ManerOpus> m;
    try {
        m = noduri::maner_opus(puncte_o, f.inchisa, k);
    } catch (const noduri::EroareConversie&) {
        return;
    }
    if (!m || !m->opus) return;
    const QString fel = noduri::fel_nod(puncte_o[m->ancora]);
    if (fel != noduri::NETED && fel != noduri::SIMETRIC) return;
    // Read from the start state, not from the points this move rewrote.
    const std::vector<Punct3> p = noduri::numerice({puncte_o[m->ancora], puncte_o[*m->opus]});
    const double vx = p[0].x, vy = p[0].y, ox = p[1].x, oy = p[1].y;
    const double d = std::hypot(x - vx, y - vy);
    // A handle lying on its anchor gives no direction, and the division below would be by zero.
    if (d < 1e-9) return;
    // A symmetric node copies the dragged length; a smooth one keeps the opposite handle's own
    // starting length.
    const double L = fel == noduri::SIMETRIC ? d : std::hypot(ox - vx, oy - vy);
    if (*m->opus >= f.puncte.size()) return;
    PunctText& o = f.puncte[*m->opus];
    // With the anchor at (0, 0), the dragged handle at (3, 4) and L = 10, d is 5 and the opposite
    // handle lands at (-6, -8).
    o[0] = formule::fmt(vx - (x - vx) / d * L);
    o[1] = formule::fmt(vy - (y - vy) / d * L);
}

// ---------------------------------------------------------------------------
// Glued nodes

NoduriAlese Editor::lipite_de(const QString& nume, const std::vector<int>& indici,
                              double tol) const {
    if (!std::isfinite(tol)) return {};
    const std::vector<Punct2> proprii = noduri(nume);
    const std::vector<bool> tipuri = tipuri_noduri(nume);
    std::vector<Punct2> tinte;
    // Control points do not count as targets, and indices out of range are dropped.
    for (int k : indici)
        if (k >= 0 && static_cast<size_t>(k) < proprii.size() && !tipuri[static_cast<size_t>(k)])
            tinte.push_back(proprii[static_cast<size_t>(k)]);
    if (tinte.empty()) return {};
    double x0 = tinte[0].x, y0 = tinte[0].y, x1 = x0, y1 = y0;
    for (const Punct2& t : tinte) {
        x0 = std::min(x0, t.x);
        y0 = std::min(y0, t.y);
        x1 = std::max(x1, t.x);
        y1 = std::max(y1, t.y);
    }
    x0 -= tol;
    y0 -= tol;
    x1 += tol;
    y1 += tol;
    NoduriAlese r;
    for (const model::FormaPtr& g : doc->forme) {
        if (g->nume == nume || (g->tip != LINIE && g->tip != POLILINIE) || e_copie(*g)) continue;
        auto c = calc->cutii.constFind(g->nume);
        if (c == calc->cutii.cend()) continue;
        const geometrie::Cutie& b = *c;
        // Boxes outside the widened target area are skipped before their nodes are built.
        if (b[0] > x1 || b[2] < x0 || b[1] > y1 || b[3] < y0) continue;
        const std::vector<Punct2> ale = noduri(g->nume);
        const std::vector<bool> feluri = tipuri_noduri(g->nume);
        std::vector<int> lipite;
        for (size_t k = 0; k < ale.size(); ++k) {
            if (feluri[k]) continue;
            for (const Punct2& t : tinte)
                if (std::abs(ale[k].x - t.x) <= tol && std::abs(ale[k].y - t.y) <= tol) {
                    lipite.push_back(static_cast<int>(k));
                    // One matching target is enough; going on could list the same node twice.
                    break;
                }
        }
        if (!lipite.empty()) r.seteaza(g->nume, std::move(lipite));
    }
    return r;
}

} // namespace editor
