// Node editing on the canvas: which points are selected, what lies under the
// pointer, the node-mode press and the box or click that ends a press on
// empty space.

#include "limbi/limbi.h"
#include "plansa/plansa.h"
#include "plansa/plansa_intern.h"

#include <QApplication>
#include <QMouseEvent>
#include <algorithm>
#include <cmath>

namespace plansa {

using namespace intern;

namespace {

// A screen point is on a world point within 6 px on both axes, edges included.
constexpr double NOD_PX = 6.0;
// A release nearer than this (Manhattan) to its press is a click.
constexpr double CLIC_PX = 4.0;

// Accepts a null shape and answers false, so callers can pass a lookup result straight in.
bool cu_noduri(const model::Forma* f) {
    return f && (f->tip == POLILINIE || f->tip == LINIE);
}

bool pe(const QPointF& q, const QPointF& p) {
    return std::abs(q.x() - p.x()) <= NOD_PX && std::abs(q.y() - p.y()) <= NOD_PX;
}

// QSet has no fixed order, so the indices are sorted before they go to the editor.
std::vector<int> crescator(const QSet<int>& s) {
    std::vector<int> r(s.cbegin(), s.cend());
    std::sort(r.begin(), r.end());
    return r;
}

} // namespace

// With equal sizes, finding each entry of this one in the other is enough, whatever order the
// shapes were added in.
bool NoduriSelectate::operator==(const NoduriSelectate& o) const {
    if (size() != o.size()) return false;
    for (const auto& [n, i] : *this) {
        const QSet<int>* alt = o.gaseste(n);
        if (!alt || *alt != i) return false;
    }
    return true;
}

// The contains test matters: value() gives an empty set for a missing name, which would pass as
// equal to an entry that is really empty.
bool NoduriSelectate::operator==(const QHash<QString, QSet<int>>& o) const {
    if (size() != o.size()) return false;
    for (const auto& [n, i] : *this)
        if (!o.contains(n) || o.value(n) != i) return false;
    return true;
}

QSet<int> Plansa::noduri_alese() const {
    if (ed->selectie.isEmpty()) return {};
    return _noduri_alese.value(ed->selectie.first());
}

// A non-empty set replaces the points of the first selected shape and keeps those of the others;
// an empty one clears the points of all shapes.
void Plansa::seteaza_noduri_alese(const QSet<int>& s) {
    if (!ed->selectie.isEmpty() && !s.isEmpty())
        _seteaza_noduri({{ed->selectie.first(), s}}, true);
    else
        _seteaza_noduri({}, false);
}

// Entries in noi replace those of the same shape, and empty sets are then dropped. With {A: 1, B:
// 2} chosen, passing {A: none} and pastreaza leaves {B: 2}.
void Plansa::_seteaza_noduri(const NoduriSelectate& noi, bool pastreaza) {
    NoduriSelectate d = pastreaza ? _noduri_alese : NoduriSelectate{};
    for (const auto& [n, i] : noi)
        d.seteaza(n, i);
    NoduriSelectate r;
    for (const auto& [n, i] : d)
        if (!i.isEmpty()) r.seteaza(n, i);
    // The signal goes out only on a real change and after the new value is stored, so a listener
    // reads the new choice. The repaint happens either way.
    if (!(r == _noduri_alese)) {
        _noduri_alese = std::move(r);
        Q_EMIT noduri_schimbate();
    }
    update();
}

// Keeps the selection's order, on which callers rely when they skip the first entry.
QStringList Plansa::_forme_cu_noduri() const {
    QStringList r;
    for (const QString& n : ed->selectie)
        if (cu_noduri(ed->doc->forma(n))) r.append(n);
    return r;
}

void Plansa::alege_toate_nodurile() {
    NoduriSelectate noi;
    for (const QString& n : _forme_cu_noduri()) {
        const std::vector<bool> control = ed->tipuri_noduri(n);
        QSet<int> ancore;
        // Only anchors are chosen; the Bezier control points are left out.
        for (size_t i = 0; i < control.size(); ++i)
            if (!control[i]) ancore.insert(static_cast<int>(i));
        if (!ancore.isEmpty()) noi.seteaza(n, ancore);
    }
    _seteaza_noduri(noi);
}

// Looks at the first selected shape only, control points included. Where several points overlap,
// the lowest index wins.
std::optional<int> Plansa::_nod_la(const QPointF& pos) const {
    if (unealta != NODURI || ed->selectie.isEmpty()) return std::nullopt;
    const std::vector<Punct2> noduri = ed->noduri(ed->selectie.first());
    for (size_t i = 0; i < noduri.size(); ++i)
        if (pe(pos, la_ecran(noduri[i].x, noduri[i].y))) return static_cast<int>(i);
    return std::nullopt;
}

std::optional<std::pair<QString, int>> Plansa::_nod_la_toate(const QPointF& pos) const {
    // The first selected shape goes first, so its points win over those of other shapes lying on
    // the same spot. On the others only anchors can be hit.
    if (const std::optional<int> i = _nod_la(pos)) return std::pair{ed->selectie.first(), *i};
    if (unealta != NODURI) return std::nullopt;
    // The first entry is skipped whatever it is: the primary shape, or a
    // polyline the overlay leaves undrawn behind a primary of another kind.
    const QStringList forme = _forme_cu_noduri();
    for (qsizetype k = 1; k < forme.size(); ++k) {
        const std::vector<Punct2> noduri = ed->noduri(forme[k]);
        const std::vector<bool> control = ed->tipuri_noduri(forme[k]);
        for (size_t i = 0; i < noduri.size(); ++i)
            if (!(i < control.size() && control[i]) && pe(pos, la_ecran(noduri[i].x, noduri[i].y)))
                return std::pair{forme[k], static_cast<int>(i)};
    }
    return std::nullopt;
}

std::optional<int> Plansa::_arc_la(const QPointF& pos) const {
    if (unealta != NODURI || ed->selectie.isEmpty()) return std::nullopt;
    for (const editor::ManerArc& a : ed->arce_noduri(ed->selectie.first()))
        if (pe(pos, la_ecran(a.mijloc.x, a.mijloc.y))) return a.i;
    return std::nullopt;
}

// Tries in order a point, an arc handle, an unselected shape and at last a selection box. Returns
// true when the press hit one of the first three, false when it starts a box.
bool Plansa::_apasa_noduri(const QPointF& pos) {
    const bool shift = QApplication::keyboardModifiers() & Qt::ShiftModifier;
    if (!ed->selectie.isEmpty()) {
        if (const auto hit = _nod_la_toate(pos)) {
            const auto& [n, i] = *hit;
            QSet<int> ale_lui = _noduri_alese.value(n);
            if (shift) {
                if (ale_lui.contains(i))
                    ale_lui.remove(i);
                else
                    ale_lui.insert(i);
                // Shift toggles the point and keeps the rest. Removing a shape's last point passes
                // an empty set, which drops the shape from the choice.
                _seteaza_noduri({{n, ale_lui}}, true);
            } else if (!ale_lui.contains(i)) {
                // A plain press on a point already chosen leaves the choice alone, so that the
                // whole group can be dragged by it.
                _seteaza_noduri({{n, {i}}});
            }
            editor::NoduriAlese alese;
            if (_noduri_alese.value(n).contains(i)) {
                // Indices the shape no longer has (after an undo) stay behind.
                for (const auto& [m, s] : _noduri_alese) {
                    const int are = static_cast<int>(ed->noduri(m).size());
                    std::vector<int> v = crescator(s);
                    v.erase(std::remove_if(v.begin(), v.end(), [are](int k) { return k >= are; }),
                            v.end());
                    if (!v.empty()) alese.seteaza(m, std::move(v));
                }
            } else {
                // Reached when Shift has just removed the pressed point: a drag then moves that
                // point, not the ones still chosen.
                alese.seteaza(n, {i});
            }
            // Points glued to the chosen ones follow; theirs do not.
            const editor::NoduriAlese alese_la_apasare = alese;
            // Walks a copy because alese grows inside the loop; this also keeps the search to one
            // step from the chosen points.
            for (const auto& [m, indici] : alese_la_apasare)
                for (const auto& [k, v] : ed->lipite_de(m, indici)) {
                    // A point both chosen and glued must be listed once: {1, 3} joined with {3, 5}
                    // becomes {1, 3, 5}.
                    std::vector<int> u = alese.valoare(k);
                    u.insert(u.end(), v.begin(), v.end());
                    std::sort(u.begin(), u.end());
                    u.erase(std::unique(u.begin(), u.end()), u.end());
                    alese.seteaza(k, std::move(u));
                }
            // Filled after the glued points are added, so every shape about to move has its start
            // saved for the offsets applied later.
            editor::StartNoduri orig;
            QStringList nume;
            for (const auto& [m, indici] : alese) {
                nume.append(m);
                if (ed->doc->forma(m)) orig.insert(m, ed->start_nod(m));
            }
            _pune_fantome(nume);
            const std::vector<Punct2> noduri = ed->noduri(n);
            // The start is the node's own position, not the pointer's, so the node lands where the
            // pointer snaps: a node at 10 and a snap at 15 give an offset of 5.
            const Punct2 start =
                static_cast<size_t>(i) < noduri.size() ? noduri[static_cast<size_t>(i)] : la_lume(pos);
            _nod = NodTras{std::move(alese), std::move(orig), start};
            _trage = NOD;
            // Taken before the drag changes anything; _mutat stays false until a move reaches the
            // editor.
            _stare = ed->stare();
            _mutat = false;
            return true;
        }
        // Arc handles come after points, so a point lying under one is the one that gets caught.
        if (const std::optional<int> i = _arc_la(pos)) {
            const QString n = ed->selectie.first();
            _pune_fantome({n});
            const model::Forma* f = ed->doc->forma(n);
            _arc = ArcTras{n, *i, f ? f->puncte : PuncteText{}};
            ed->_coarda = {};
            _trage = ARC;
            _stare = ed->stare();
            _mutat = false;
            return true;
        }
    }
    const std::optional<QString> f = forma_la(pos);
    // A shape already selected falls through to the box, so a box can also start on top of it.
    // Selecting a new one starts no drag.
    if (f && !ed->selectie.contains(*f)) {
        ed->selecteaza(shift ? ed->selectie + QStringList{*f} : QStringList{*f});
        const model::Forma* forma = ed->doc->forma(*f);
        if (forma && !cu_noduri(forma))
            Q_EMIT ed->mesaj(limbi::tr(
                "{name} has no points to move. Ctrl+Q converts it to a polyline.", {{"name", *f}}));
        return true;
    }
    _trage = CHENAR_NODURI;
    _apasat = std::pair{la_lume(pos), pos};
    // Left empty until the pointer moves, which is how the release recognises a press without any
    // drag.
    _curent.reset();
    return false;
}

// Ends a press on empty space, either as a click or as a box that chooses anchors and rebuilds the
// shape selection to match.
void Plansa::_chenar_noduri(const QMouseEvent& ev) {
    const bool shift = ev.modifiers() & Qt::ShiftModifier;
    if (!_apasat) return;
    const auto [a, a_ecran] = *_apasat;
    const std::optional<Punct2> c = _curent;
    const QPointF pos = ev.position();
    if (!c || (pos - a_ecran).manhattanLength() < CLIC_PX) {
        // Clicking empty space works in two stages: the first click clears the chosen points, the
        // next one deselects the shapes. With points chosen, Shift keeps them.
        if (_noduri_alese.isEmpty() && !forma_la(pos))
            ed->selecteaza({});
        else if (!shift)
            _seteaza_noduri({});
        return;
    }
    const double st = std::min(a.x, c->x), dr = std::max(a.x, c->x);
    const double jos = std::min(a.y, c->y), sus = std::max(a.y, c->y);
    NoduriSelectate noi;
    for (const model::FormaPtr& f : _forme_vizibile()) {
        // Shapes that are copies of another are passed over, as are kinds without editable points.
        if (!cu_noduri(f.get()) || (f->copie_de && !f->copie_de->isEmpty())) continue;
        const auto cut = ed->calc->cutii.constFind(f->nume);
        // A cheap test on the shape's stored box avoids fetching points that cannot be inside.
        // Boxes that only touch the edge stay in; a shape without a stored box is skipped.
        if (cut == ed->calc->cutii.cend() || (*cut)[0] > dr || (*cut)[2] < st || (*cut)[1] > sus ||
            (*cut)[3] < jos)
            continue;
        const std::vector<Punct2> noduri = ed->noduri(f->nume);
        const std::vector<bool> control = ed->tipuri_noduri(f->nume);
        QSet<int> k;
        for (size_t i = 0; i < noduri.size(); ++i) {
            const Punct2 q = noduri[i];
            // An index beyond the list of kinds counts as an anchor, and points exactly on the
            // edge of the box are inside.
            if (!(i < control.size() && control[i]) && st <= q.x && q.x <= dr && jos <= q.y &&
                q.y <= sus)
                k.insert(static_cast<int>(i));
        }
        if (!k.isEmpty()) noi.seteaza(f->nume, k);
    }
    // Shift joins the old choice to the new one, shape by shape: {1, 2} and a boxed {2, 5} give
    // {1, 2, 5}.
    if (shift)
        for (const auto& [n, s] : _noduri_alese)
            noi.seteaza(n, noi.valoare(n) + s);

    QStringList sel;
    if (shift) {
        sel = ed->selectie;
    } else {
        // Without Shift, selected shapes with no point in the box drop out. Those that stay keep
        // their order, and newly caught shapes are added after them, so a first shape that was
        // caught remains first.
        for (const QString& n : ed->selectie)
            if (noi.contine(n)) sel.append(n);
    }
    for (const auto& [n, s] : noi)
        if (!ed->selectie.contains(n)) sel.append(n);
    // A box that caught nothing leaves the shapes selected, though without Shift the next call
    // still clears their points.
    if (!sel.isEmpty()) ed->selecteaza(sel);
    _seteaza_noduri(noi);

    // The count includes points kept by Shift, not just the newly boxed ones; at zero no message
    // is sent.
    qsizetype total = 0;
    for (const auto& [n, s] : noi)
        total += s.size();
    const limbi::Valori v = {{"n", QString::number(total)}, {"k", QString::number(noi.size())}};
    if (total == 1)
        Q_EMIT ed->mesaj(limbi::tr("1 point selected on 1 shape: drag it to move it. Shift+box / "
                                   "Shift+click adds."));
    else if (total > 0 && noi.size() == 1)
        Q_EMIT ed->mesaj(limbi::tr("{n} points selected on 1 shape: drag one and all move. "
                                   "Shift+box / Shift+click adds.",
                                   v));
    else if (total > 0)
        Q_EMIT ed->mesaj(limbi::tr("{n} points selected on {k} shapes: drag one and all move. "
                                   "Shift+box / Shift+click adds.",
                                   v));
}

} // namespace plansa
