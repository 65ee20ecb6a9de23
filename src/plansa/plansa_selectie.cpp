// Hit testing: the shape under the pointer, the shapes inside a dragged
// rectangle, and how added shapes join a selection.

#include "plansa/plansa.h"

#include <cstdio>
#include <exception>

namespace plansa {

// Picks shapes by point or by rectangle and merges newly picked names into a selection. forma_la
// walks the nearby shapes from the end of the list and returns at once on an edge within reach; a
// closed contour around the point is only remembered, and used if no edge turns up. The reach is
// SELECTIE_PX divided by the zoom, so it stays the same on screen. forme_in_chenar and
// _adauga_la_selectie work on the boxes in ed->calc->cutii alone, without looking at contours.
std::optional<QString> Plansa::forma_la(const QPointF& pos) {
    const Punct2 p = la_lume(pos);
    const double tol = SELECTIE_PX / z;
    const auto langa = _forme_langa(p.x, p.y, tol);
    // Held for the whole test: the index refresh above may have run a slot.
    const std::shared_ptr<calcul::Calcul> pas = ed->calc;
    const std::shared_ptr<model::Document> document = ed->doc;
    QSet<QString> libere;
    for (const model::Layer& l : document->layere)
        if (l.vizibil && !l.blocat) libere.insert(l.nume);

    // Containment is weaker than an edge: it only wins when no edge is near.
    std::optional<std::pair<double, QString>> interior;
    for (auto it = langa.rbegin(); it != langa.rend(); ++it) {
        const QString& n = it->first;
        // The tilde marks the entries made from _fantome, which are not shapes of the document.
        if (n.startsWith(u'~')) continue;
        const model::Forma* f = document->forma(n);
        if (!f || !libere.contains(f->layer)) continue;
        std::vector<geometrie::Contur> contururi;
        try {
            contururi = pas->contururi(*f);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "Quilvane: plansa fara contur pentru %s: %s\n", qPrintable(n),
                         e.what());
            continue;
        }
        for (const geometrie::Contur& c : contururi) {
            const std::vector<Punct2>& pts = c.puncte;
            const size_t k = pts.size();
            if (k < 2) continue;
            // A closed contour has one more side, from the last point back to the first through
            // the modulo below: 4 points give 4 sides closed, 3 open.
            const size_t laturi = c.inchisa ? k : k - 1;
            for (size_t i = 0; i < laturi; ++i)
                if (geometrie::dist_segment(p.x, p.y, pts[i], pts[(i + 1) % k]) < tol) return n;
            if (c.inchisa && geometrie::in_poligon(p.x, p.y, pts)) {
                // The smallest contour around the point wins, so a 10 by 10 square can still be
                // picked inside a 100 by 100 one. On equal areas the first one met stays.
                const double a = geometrie::arie(pts);
                if (!interior || a < interior->first) interior = std::pair{a, n};
            }
        }
    }
    if (interior) return interior->second;
    return std::nullopt;
}

// The corners may come in any order. A box has to lie wholly inside, though it may touch the
// border.
QStringList Plansa::forme_in_chenar(Punct2 a, Punct2 b) const {
    const double st = std::min(a.x, b.x), dr = std::max(a.x, b.x);
    const double jos = std::min(a.y, b.y), sus = std::max(a.y, b.y);
    const auto& cutii = ed->calc->cutii;
    QStringList r;
    for (const model::FormaPtr& f : forme_alegibile()) {
        // A shape without geometry has no box and is never enclosed.
        const auto it = cutii.constFind(f->nume);
        if (it == cutii.cend()) continue;
        const calcul::Cutie& c = *it;
        if (c[0] >= st && c[2] <= dr && c[1] >= jos && c[3] <= sus) r.append(f->nume);
    }
    return r;
}

// A newly added shape replaces the selected shapes whose boxes lie inside its own: with A at (2,
// 2)-(5, 5) selected, adding B at (0, 0)-(10, 10) leaves only B. Remaining names keep their order,
// and new ones follow.
QStringList Plansa::_adauga_la_selectie(const QStringList& sel, const QStringList& tinta) const {
    const auto& cut = ed->calc->cutii;
    const QSet<QString> in_sel(sel.cbegin(), sel.cend());
    std::vector<calcul::Cutie> cutii;
    for (const QString& n : tinta) {
        if (in_sel.contains(n)) continue;
        const auto it = cut.constFind(n);
        if (it == cut.cend()) continue;
        const model::Forma* f = ed->doc->forma(n);
        // Texts and dimensions never enclose anything.
        if (f && (f->tip == model::TEXT || f->tip == model::COTA)) continue;
        cutii.push_back(*it);
    }
    // With no boxes left nothing counts as enclosed, so the new names are simply appended.
    if (adauga_fara_inlocuire) cutii.clear();
    const auto inauntru = [&cutii](const calcul::Cutie& c) {
        // Lets boxes that share an edge count as enclosed despite rounding.
        constexpr double m = 1e-6;
        for (const calcul::Cutie& p : cutii)
            if (c[0] >= p[0] - m && c[1] >= p[1] - m && c[2] <= p[2] + m && c[3] <= p[3] + m)
                return true;
        return false;
    };
    QStringList r;
    for (const QString& n : sel) {
        const auto it = cut.constFind(n);
        if (it != cut.cend() && inauntru(*it)) continue;
        r.append(n);
    }
    for (const QString& n : tinta)
        if (!in_sel.contains(n)) r.append(n);
    return r;
}

} // namespace plansa
