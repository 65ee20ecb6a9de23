/*
 * Edits a polyline at the place the user points to: vertices are inserted or deleted, and segments
 * are turned into curves or straight lines. A click is matched to the nearest segment on the
 * vertices of the last calculation, while the edits change the stored point texts, so the two
 * index ranges have to agree. The points are first read as plain numbers, and an edit stops there
 * if that fails; only then is the undo state recorded, the list rewritten and the drawing
 * recalculated. Bezier handles share the list with the vertices, so insertions and removals must
 * keep them beside their anchors.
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

// Equal parameter steps of a Bezier segment when measuring distances to it.
constexpr int CORZI_BEZIER = 64;

const QString MARCAJ = QStringLiteral("1000000");
const QString ZERO = QStringLiteral("0");

// A missing third text, or one that gives no plain number, is read as 0.
bool e_control_text(const PunctText& p) {
    return p.size() > 2 && geometrie::e_control(formule::numar_simplu(p[2]).value_or(0.0));
}

// A point may hold just x and y, so the list is filled up with 0 until index 2 exists.
void seteaza_bulge(PunctText& p, const QString& b) {
    while (p.size() < 3)
        p.append(ZERO);
    p[2] = b;
}

PunctText control(Punct2 c) {
    return {formule::fmt(c.x), formule::fmt(c.y), MARCAJ};
}

// t = 0 gives a and t = 1 gives b.
Punct2 interp(Punct2 a, Punct2 b, double t) {
    return {(1 - t) * a.x + t * b.x, (1 - t) * a.y + t * b.y};
}

// The pass's segment names stored points (it has one vertex per point).
bool in_lista(const SegmentAproape& s, size_t n) {
    auto bun = [n](int k) { return k >= 0 && static_cast<size_t>(k) < n; };
    return bun(s.i) && bun(s.j) && std::all_of(s.ctrl.begin(), s.ctrl.end(), bun);
}

Punct2 p2(const Punct3& p) {
    return {p.x, p.y};
}

} // namespace

// ---------------------------------------------------------------------------
// Segment picking

std::optional<SegmentAproape> Editor::_segment_aproape(const QString& nume, double x,
                                                       double y) const {
    // Measures on the calculated vertices moved by the shape's x and y, because the click comes in
    // drawing coordinates. A shape without calculated results gives no segment.
    const Forma* f = doc->forma(nume);
    const calcul::VarfuriPtr noduri_calc = calc->noduri.value(nume);
    const calcul::ValoriPtr v = calc->val.value(nume);
    if (!f || !noduri_calc || !v || !std::isfinite(x) || !std::isfinite(y)) return std::nullopt;
    const double ox = v->value(QStringLiteral("x")), oy = v->value(QStringLiteral("y"));
    geometrie::Varfuri vf;
    vf.reserve(noduri_calc->size());
    for (const Punct3& p : *noduri_calc)
        vf.push_back({p.x + ox, p.y + oy, p.b});

    std::optional<SegmentAproape> r;
    double cel_mai_bun = 0;
    geometrie::Puncte lant;
    for (const geometrie::Segment& s : geometrie::segmente(vf, f->inchisa)) {
        const Punct2 A = p2(vf[static_cast<size_t>(s.i)]), B = p2(vf[static_cast<size_t>(s.j)]);
        lant.clear();
        if (s.ctrl.size() == 2) {
            const Punct2 C1 = p2(vf[static_cast<size_t>(s.ctrl[0])]);
            const Punct2 C2 = p2(vf[static_cast<size_t>(s.ctrl[1])]);
            for (int k = 0; k <= CORZI_BEZIER; ++k)
                lant.push_back(geometrie::bezier(A, C1, C2, B, double(k) / CORZI_BEZIER));
        } else {
            // One control, or three and more, is no cubic: its chord is measured.
            const double b = s.ctrl.empty() ? vf[static_cast<size_t>(s.i)].b : 0.0;
            lant.push_back(A);
            const geometrie::Puncte arc = geometrie::bulge_puncte(A, B, b);
            lant.insert(lant.end(), arc.begin(), arc.end());
        }
        const size_t corzi = lant.size() - 1;
        for (size_t k = 0; k < corzi; ++k) {
            const double d = geometrie::dist_segment(x, y, lant[k], lant[k + 1]);
            // Only a strictly smaller distance replaces the result, so at a vertex shared by two
            // segments the earlier one is kept.
            if (!r || d < cel_mai_bun) {
                cel_mai_bun = d;
                // The parameter is the middle of the nearest piece, not the exact foot of the
                // click: piece 31 of 64 gives 31.5 / 64, about 0.492. It stays strictly between 0
                // and 1, so a split never lands on an end point.
                r = SegmentAproape{s.i, s.ctrl, s.j, (double(k) + 0.5) / double(corzi)};
            }
        }
    }
    return r;
}

std::vector<int> Editor::_controale_langa(const Forma& f, int i) {
    // Walks forwards and then backwards from point i, collecting handles up to the next anchor. In
    // the list anchor, handle, handle, anchor, handle, handle, anchor, i = 3 gives 4, 5, 2, 1.
    // Indices wrap round the ends of the list, and meeting i again stops the walk when there is no
    // other anchor.
    const int n = static_cast<int>(f.puncte.size());
    std::vector<int> r;
    if (i < 0 || i >= n) return r;
    for (int pas : {1, -1}) {
        int k = ((i + pas) % n + n) % n;
        while (k != i && e_control_text(f.puncte[k])) {
            r.push_back(k);
            k = ((k + pas) % n + n) % n;
        }
    }
    return r;
}

// ---------------------------------------------------------------------------
// Deleting and inserting nodes

bool Editor::_comanda_noduri(const QString& nume,
                             const std::function<bool(Forma&, const Stare&)>& fn) {
    // The result tells whether fn changed the shape. fn receives the state from just before its
    // edit and has to record it itself once it is sure to go ahead; by returning false it says
    // that the shape was left alone.
    bool facut = false;
    _cu_restaurare([&] {
        // A generated shape is frozen first, as an undo step of its own that
        // stays even when the command then goes no further.
        const Forma* f0 = doc->forma(nume);
        bool inghetata = false;
        if (f0 && are(f0->gen)) {
            // Taken before the freeze but recorded only after it succeeds, so a failed freeze
            // leaves no undo step.
            Stare inainte = stare();
            if (!_ingheata_tacut(nume)) return;
            memoreaza(std::move(inainte));
            inghetata = true;
        }
        // The shape is looked up again after the freeze, and stare() now describes the frozen one.
        // Undoing the command therefore returns to the frozen shape, and one more undo to the
        // generated shape.
        Forma* f = doc->forma(nume);
        facut = f && fn(*f, stare());
        // The edit announced its pass; a freeze alone announces its own.
        if (!facut && inghetata) recalculeaza();
    });
    return facut;
}

void Editor::sterge_nod(const QString& nume, int i) {
    _comanda_noduri(nume, [&](Forma& f, const Stare& s) {
        if (f.tip != POLILINIE || i < 0 || i >= f.puncte.size()) return false;
        const auto num = _puncte_numere(f);
        if (!num) return false;
        if (geometrie::e_control((*num)[static_cast<size_t>(i)].b)) {
            for (const geometrie::Segment& seg : geometrie::segmente(*num, f.inchisa))
                if (std::find(seg.ctrl.begin(), seg.ctrl.end(), i) != seg.ctrl.end()) {
                    // The handle's whole segment becomes straight. _fa_dreapta records the undo
                    // state and recalculates, so neither is done here.
                    _fa_dreapta(f, seg);
                    return true;
                }
            return false;
        }
        // Anchors are counted, not points: two anchors with two handles between them make four
        // points, yet neither anchor may be deleted.
        const auto ancore = std::count_if(
            num->begin(), num->end(), [](const Punct3& p) { return !geometrie::e_control(p.b); });
        if (ancore <= 2) {
            Q_EMIT mesaj(limbi::tr("A polyline needs at least 2 points."));
            return false;
        }
        memoreaza(s);
        // From the highest index down, each once: a lone anchor's scan meets
        // every other point from both sides.
        std::set<int> sterse{i};
        // The handles on both sides go with the anchor, as the curves they shaped end at it.
        for (int k : _controale_langa(f, i))
            sterse.insert(k);
        for (auto it = sterse.rbegin(); it != sterse.rend(); ++it)
            f.puncte.removeAt(*it);
        _marime_fireasca(f);
        recalculeaza();
        return true;
    });
}

void Editor::adauga_nod(const QString& nume, double x, double y) {
    const Forma* f0 = doc->forma(nume);
    if (!f0 || f0->tip != POLILINIE || !std::isfinite(x) || !std::isfinite(y)) return;
    _comanda_noduri(nume, [&](Forma& f, const Stare& s) {
        const auto seg = _segment_aproape(nume, x, y);
        const auto num = _puncte_numere(f);
        // The segment comes from the last calculation and the numbers from the stored texts; if an
        // index does not fit the stored list, the edit ends before anything is recorded.
        if (!seg || !num || !in_lista(*seg, num->size())) return false;
        memoreaza(s);
        const auto& [i, ctrl, j, t] = *seg;
        if (ctrl.size() == 2) {
            const Punct2 P0 = p2((*num)[static_cast<size_t>(i)]);
            const Punct2 C1 = p2((*num)[static_cast<size_t>(ctrl[0])]);
            const Punct2 C2 = p2((*num)[static_cast<size_t>(ctrl[1])]);
            const Punct2 P3 = p2((*num)[static_cast<size_t>(j)]);
            // De Casteljau's construction splits the cubic at t into two that trace the same
            // curve. In one dimension, 0, 0, 10, 10 at t = 0.5 gives A1 = 0, H = 5, B2 = 10, then
            // A2 = 2.5, B1 = 7.5 and M = 5.
            const Punct2 A1 = interp(P0, C1, t), H = interp(C1, C2, t), B2 = interp(C2, P3, t);
            const Punct2 A2 = interp(A1, H, t), B1 = interp(H, B2, t);
            const Punct2 M = interp(A2, B1, t);
            // The old handles are overwritten in place, so three points are new and the order
            // becomes P0, A1, A2, M, B1, B2, P3.
            f.puncte[ctrl[0]] = control(A1);
            f.puncte[ctrl[1]] = control(A2);
            // After the second control: this also holds for a closing segment
            // whose controls wrap past the end of the list.
            const qsizetype dupa = ctrl[1] + 1;
            f.puncte.insert(dupa, {formule::fmt(M.x), formule::fmt(M.y), ZERO});
            f.puncte.insert(dupa + 1, control(B1));
            f.puncte.insert(dupa + 2, control(B2));
        } else {
            // The click's offset from point i in the drawing, added to its
            // stored coordinates.
            const calcul::ValoriPtr v = calc->val.value(nume);
            const Punct3& d = (*calc->noduri.value(nume))[static_cast<size_t>(i)];
            const Punct3& p = (*num)[static_cast<size_t>(i)];
            // If the stored x is 10, the vertex is drawn at 110 and the click is at 130, the new
            // point gets 10 + 20 = 30.
            const double rx = p.x + (x - (v->value(QStringLiteral("x")) + d.x));
            const double ry = p.y + (y - (v->value(QStringLiteral("y")) + d.y));
            // With the bulge of point i cleared, an arc turns into two straight segments that meet
            // at the click.
            seteaza_bulge(f.puncte[i], ZERO);
            f.puncte.insert(i + 1, {formule::fmt(rx), formule::fmt(ry), ZERO});
        }
        _marime_fireasca(f);
        recalculeaza();
        return true;
    });
}

// ---------------------------------------------------------------------------
// Turning segments into curves or lines

void Editor::fa_curba(const QString& nume, double x, double y) {
    const Forma* f0 = doc->forma(nume);
    if (!f0 || f0->tip != POLILINIE || !std::isfinite(x) || !std::isfinite(y)) return;
    const bool facut = _comanda_noduri(nume, [&](Forma& f, const Stare& s) {
        const auto seg = _segment_aproape(nume, x, y);
        const auto num = _puncte_numere(f);
        // A segment that already has handles is refused, so only lines and arcs are converted.
        if (!seg || !num || !seg->ctrl.empty() || !in_lista(*seg, num->size())) return false;
        const int i = seg->i;
        const Punct2 a = p2((*num)[static_cast<size_t>(i)]);
        const Punct2 b = p2((*num)[static_cast<size_t>(seg->j)]);
        const double bg = (*num)[static_cast<size_t>(i)].b;
        const double c = std::hypot(b.x - a.x, b.y - a.y);
        // Ends that coincide have no direction, and the divisions by c below need one.
        if (c < 1e-9) return false;
        const double ux = (b.x - a.x) / c, uy = (b.y - a.y) / c;
        Punct2 c1, c2;
        if (std::abs(bg) > 1e-9) {
            // The bulge is the tangent of a quarter of the sweep, which gives the sweep, then the
            // radius from the chord, then the handle length 4/3 * tan(sweep / 4) * r.
            const double teta = 4 * std::atan(bg);
            const double r = c / (2 * std::sin(teta / 2));
            // No cap on the sweep here: the handles follow the arc's own tangents.
            const double L = std::abs(4.0 / 3.0 * bg * r);
            auto rot = [](double u, double v, double t) {
                return Punct2{u * std::cos(t) - v * std::sin(t), u * std::sin(t) + v * std::cos(t)};
            };
            // The end tangents are the chord direction turned by half the sweep each way. From (0,
            // 0) to (10, 0) with bulge 1, the sweep is 180 degrees, r = 5 and L is about 6.67, so
            // the handles are (0, -6.67) and (10, -6.67).
            const Punct2 t1 = rot(ux, uy, -teta / 2), t2 = rot(ux, uy, teta / 2);
            c1 = {a.x + L * t1.x, a.y + L * t1.y};
            c2 = {b.x - L * t2.x, b.y - L * t2.y};
        } else {
            // Handles at the thirds of the chord give a cubic that coincides with the line, so the
            // drawing looks the same until a handle is dragged.
            c1 = {a.x + (b.x - a.x) / 3, a.y + (b.y - a.y) / 3};
            c2 = {a.x + 2 * (b.x - a.x) / 3, a.y + 2 * (b.y - a.y) / 3};
        }
        memoreaza(s);
        // The shape of the segment now comes from its handles, so the arc's bulge must not remain
        // on point i.
        seteaza_bulge(f.puncte[i], ZERO);
        f.puncte.insert(i + 1, control(c1));
        f.puncte.insert(i + 2, control(c2));
        _marime_fireasca(f);
        recalculeaza();
        return true;
    });
    if (facut) Q_EMIT mesaj(limbi::tr("Curve: drag the round points (handles) to bend it."));
}

void Editor::fa_dreapta(const QString& nume, double x, double y) {
    Forma* f = doc->forma(nume);
    // A generated shape is turned down here, not frozen first as in _comanda_noduri.
    if (!f || f->tip != POLILINIE || are(f->gen)) return;
    const auto seg = _segment_aproape(nume, x, y);
    // The numbers themselves are not used; the call stops the edit, with a message, when a point
    // holds a formula.
    if (!seg || !_puncte_numere(*f)) return;
    _cu_restaurare([&] { _fa_dreapta(*f, {seg->i, seg->ctrl, seg->j}); });
}

void Editor::_fa_dreapta(Forma& f, const geometrie::Segment& seg) {
    const qsizetype n = f.puncte.size();
    int i = seg.i;
    if (i < 0 || i >= n) return;
    // Indices outside the list are left out, and the set orders the handles and holds each once.
    std::set<int> ctrl;
    for (int k : seg.ctrl)
        if (k >= 0 && k < n && k != i) ctrl.insert(k);
    memoreaza();
    for (auto it = ctrl.rbegin(); it != ctrl.rend(); ++it) {
        f.puncte.removeAt(*it);
        // Handles of a closing segment can lie before i. With 7 points, i = 5 and handles 6 and 0,
        // removing 6 leaves i at 5 and removing 0 moves it to 4.
        if (*it < i) --i;
    }
    seteaza_bulge(f.puncte[i], ZERO);
    _marime_fireasca(f);
    recalculeaza();
}

} // namespace editor
