/*
 * Fits curves through the outlines of the selected shapes and reports the point counts before and
 * after. A whole fit turns each outline into drawing coordinates, fits it and builds a new
 * polyline that replaces the shape or is added beside it. When two or more nodes are chosen on a
 * single polyline without a generator, just the stretch between them is refitted inside its stored
 * points. Both ways share the preview switch, which returns the curves to draw before the document
 * or the undo history is touched. Real changes run inside _cu_restaurare, so an error puts the
 * drawing back.
 */
#include "editor/editor.h"
#include "editor/editor_intern.h"

#include "baza/numere.h"
#include "formule/formule.h"
#include "geometrie/geometrie.h"
#include "geometrie/noduri.h"
#include "limbi/limbi.h"
#include "operatii/operatii.h"
#include "potrivire/potrivire.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace editor {

using model::Forma;
using namespace intern;

namespace {

// An infinite angle passes and so does a zero or negative tolerance; what is refused is a
// tolerance that is infinite or NaN, or an angle that is NaN.
bool setari_bune(double tol, std::optional<double> unghi) {
    return std::isfinite(tol) && !(unghi && std::isnan(*unghi));
}

// Kinds left out of a fit even when selected. The set is built on first use and shared by later
// calls.
const QSet<QString>& FARA_POTRIVIRE() {
    static const QSet<QString> t{model::COTA, model::TEXT, model::LINIE};
    return t;
}

// Keeps b beside x and y so that the arcs of a polyline reach the fit as arcs.
struct Contur3 {
    std::vector<Punct3> puncte;
    bool inchisa = false;
};

// One shape's fitted outlines, outer first, and the closed flag of the first.
struct Inregistrare {
    model::FormaPtr f;
    std::vector<std::vector<Punct3>> potrivite;
    bool inchisa = false;
};

// A shift does not change the form of an arc, so b is carried over as it is.
std::vector<Punct3> mutate(const geometrie::Varfuri& vf, double x, double y) {
    std::vector<Punct3> r;
    r.reserve(vf.size());
    for (const Punct3& p : vf)
        r.push_back({p.x + x, p.y + y, p.b});
    return r;
}

// The outlines a shape is fitted from, in drawing coordinates.
std::vector<Contur3> contururi_de_potrivit(const calcul::Calcul& c, const Forma& f,
                                           const ValoriEvaluate& v) {
    std::vector<Contur3> r;
    const calcul::VarfuriPtr puncte = c.puncte.value(f.nume);
    const calcul::InelePtr inele = c.inele.value(f.nume);
    // The computed points of a polyline are relative to its x and y fields, so these are added
    // here. Its holes follow the outer outline and count as closed whatever the shape's own flag
    // says.
    if (f.tip == POLILINIE) {
        const double x = v.value(QStringLiteral("x")), y = v.value(QStringLiteral("y"));
        if (puncte) r.push_back({mutate(*puncte, x, y), f.inchisa});
        if (inele)
            for (const auto& inel : *inele)
                r.push_back({mutate(inel, x, y), true});
        return r;
    }
    // The text computed by the pass wins over the stored one.
    const QString text = c.texte.contains(f.nume) ? c.texte.value(f.nume) : f.text;
    for (const geometrie::Contur& k :
         geometrie::contururi(f.tip, v, puncte ? *puncte : geometrie::Varfuri(), f.inchisa, text,
                              inele ? *inele : geometrie::Inele(), f.font)) {
        Contur3 c3{{}, k.inchisa};
        c3.puncte.reserve(k.puncte.size());
        for (const Punct2& p : k.puncte)
            c3.puncte.push_back({p.x, p.y, 0.0});
        r.push_back(std::move(c3));
    }
    return r;
}

} // namespace

// ---------------------------------------------------------------------------
// Fitting curves

Potrivire Editor::potriveste_curbe(const QString& mod, double tol, std::optional<double> unghi,
                                   bool inlocuieste,
                                   const std::optional<std::vector<int>>& noduri_alese,
                                   bool previz) {
    // Leaves silently, before the selection is read.
    if (!setari_bune(tol, unghi)) return {};
    QList<model::FormaPtr> candidati;
    for (const model::FormaPtr& f : forme_selectate())
        if (!FARA_POTRIVIRE().contains(f->tip)) candidati.append(f);
    if (candidati.isEmpty()) {
        if (!previz)
            Q_EMIT mesaj(
                limbi::tr("Select the shapes to fit (polylines, rectangles, circles...)."));
        return {};
    }
    // A generated outline has no stored points to fit in place: it is fitted whole.
    if (noduri_alese && noduri_alese->size() >= 2 && candidati.size() == 1 &&
        candidati.first()->tip == POLILINIE && !are(candidati.first()->gen))
        return _potriveste_bucata(*candidati.first(), mod, tol, unghi, *noduri_alese, previz);

    Potrivire r;
    std::vector<Inregistrare> inregistrari;
    for (const model::FormaPtr& f : candidati) {
        // A shape without values in the current pass cannot be measured, so it is passed over and
        // the others are still fitted.
        const calcul::ValoriPtr v = calc->val.value(f->nume);
        if (!v) continue;
        const std::vector<Contur3> contururi = contururi_de_potrivit(*calc, *f, *v);
        if (contururi.empty() || contururi.front().puncte.size() < 2) continue;
        Inregistrare inr{f, {}, contururi.front().inchisa};
        for (const Contur3& k : contururi) {
            // Polylines are counted by potrivire::varfuri, as the fitted result is below, so the
            // two totals compare like with like. Other kinds arrive as plain points with b = 0,
            // and each point counts.
            r.inainte += f->tip == POLILINIE ? potrivire::varfuri(k.puncte)
                                             : static_cast<int>(k.puncte.size());
            std::vector<Punct3> p = potrivire::potriveste(k.puncte, k.inchisa, mod, tol, unghi);
            r.dupa += potrivire::varfuri(p);
            if (previz) r.contururi.push_back({geometrie::din_varfuri(p, k.inchisa), k.inchisa});
            inr.potrivite.push_back(std::move(p));
        }
        inregistrari.push_back(std::move(inr));
    }
    // The preview ends before memoreaza, with the counts and contours already gathered.
    if (previz) return r;
    if (inregistrari.empty()) return {};

    // memoreaza has to be called inside the command: _cu_restaurare sets the older history aside,
    // then appends the steps recorded here once the command succeeds.
    const bool facut = _cu_restaurare([&] {
        memoreaza();
        QStringList noi;
        for (const Inregistrare& inr : inregistrari) {
            // The first outline is the outer one and the rest are holes. begin() + 1 is valid
            // because a record is kept only for a shape with at least one outline.
            const std::vector<geometrie::Varfuri> inele(inr.potrivite.begin() + 1,
                                                        inr.potrivite.end());
            model::FormaPtr nou =
                operatii::_polilinie(inr.potrivite.front(), inr.inchisa, inele, inr.f.get());
            // Only the multiplication fields the source really has are copied, so no empty ones
            // appear on the new shape.
            for (const QString& m : model::MULTIPLICARE())
                if (const QString* t = inr.f->campuri.gaseste(m)) nou->campuri.seteaza(m, *t);
            // Replacing keeps both the name and the place in the list of shapes. An added shape
            // has its name cleared first, and the name is read again only after adauga, for the
            // selection.
            if (inlocuieste) {
                nou->nume = inr.f->nume;
                doc->forme.replace(doc->forme.indexOf(inr.f), nou);
            } else {
                nou->nume.clear();
                doc->adauga(nou);
            }
            noi.append(nou->nume);
        }
        recalculeaza();
        selecteaza(noi);
    });
    // The drawing is already restored and the message of the error already sent, so the caller
    // just gets an empty result.
    if (!facut) return {};
    Q_EMIT mesaj(limbi::tr("Fit: {a} points reduced to {b}.", {{"a", r.inainte}, {"b", r.dupa}}));
    return r;
}

// ---------------------------------------------------------------------------
// Fitting between selected nodes

Potrivire Editor::_potriveste_bucata(Forma& f, const QString& mod, double tol,
                                     std::optional<double> unghi,
                                     const std::vector<int>& noduri_alese, bool previz) {
    if (!setari_bune(tol, unghi)) return {};
    if (!_puncte_numere(f)) return {};
    noduri::Varfuri vf = noduri::din_puncte(f.puncte, f.inchisa);
    // The chosen numbers are matched against each node's index, while poz holds positions in vf,
    // in rising order. Repeated numbers collapse in the set, so the same node given twice leaves
    // one position and nothing is fitted.
    const std::set<int> alese(noduri_alese.begin(), noduri_alese.end());
    std::vector<int> poz;
    for (size_t k = 0; k < vf.size(); ++k)
        if (alese.count(vf[k].index)) poz.push_back(static_cast<int>(k));
    if (poz.size() < 2) return {};

    if (f.inchisa) {
        // The stretch leaves out the largest run of unchosen nodes, so the
        // closing segment lies inside it and the stretch never crosses it.
        const int64_t m = static_cast<int64_t>(vf.size());
        // With 10 nodes and 1, 2 and 8 chosen, the gaps are 1, 6 and 3. The largest follows node
        // 2, so the list is rotated to start at 8 and the positions become 0, 3 and 4: the stretch
        // runs 8, 9, 0, 1, 2.
        const size_t n = poz.size();
        size_t k = 0;
        int64_t cel_mai_mare = -1;
        for (size_t t = 0; t < n; ++t) {
            int64_t gol = numere::mod(int64_t{poz[(t + 1) % n]} - poz[t], m);
            if (gol == 0) gol = m;
            // On a tie the later gap wins. With 4 nodes and 0 and 2 chosen both gaps are 2, so the
            // start stays at node 0 and nothing is rotated.
            if (gol >= cel_mai_mare) {
                cel_mai_mare = gol;
                k = t;
            }
        }
        const int start = poz[(k + 1) % n];
        std::rotate(vf.begin(), vf.begin() + start, vf.end());
        for (int& p : poz)
            p = static_cast<int>(numere::mod(int64_t{p} - start, m));
        std::sort(poz.begin(), poz.end());
    }
    const int a = poz.front(), b = poz.back();

    // Nodes a to b - 1 as they are, then a plain node where b stands: the
    // segment leaving b is no part of the stretch.
    noduri::Varfuri bucata(vf.begin() + a, vf.begin() + b);
    bucata.emplace_back(vf[static_cast<size_t>(b)].x, vf[static_cast<size_t>(b)].y);
    const std::vector<Punct3> potrivite =
        potrivire::potriveste(noduri::in_numere(bucata), false, mod, tol, unghi);
    noduri::Varfuri noi = noduri::din_numere(potrivite, false);
    if (noi.empty()) return {};
    // The stretch still begins at node a, which keeps its extra data and its index. The nodes
    // after it are new and get -1, so they cannot be taken for stored ones.
    noi.front().extra = vf[static_cast<size_t>(a)].extra;
    noi.front().index = vf[static_cast<size_t>(a)].index;
    for (size_t k = 1; k < noi.size(); ++k)
        noi[k].index = -1;

    noduri::Varfuri lista(vf.begin(), vf.begin() + a);
    // The last fitted node is dropped because the original node b follows, with its own data and
    // the segment that leaves it.
    lista.insert(lista.end(), noi.begin(), noi.end() - 1);
    lista.insert(lista.end(), vf.begin() + b, vf.end());
    // Both ends are counted on each side: positions 0 to 4 give 5 points before.
    Potrivire r{b - a + 1, static_cast<int>(noi.size()), {}};

    if (previz) {
        // To the drawing by the pass's first node against the first stored point.
        double ox = 0, oy = 0;
        const calcul::ValoriPtr v = calc->val.value(f.nume);
        const calcul::VarfuriPtr nd = calc->noduri.value(f.nume);
        // With x = 100, a computed first node at 0 and a stored first point at 30, the offset is
        // 70, so a stored 50 is drawn at 120. Without a pass for the shape the offset stays 0.
        if (v && nd && !nd->empty()) {
            const Punct3 p0 = noduri::numeric(f.puncte.first());
            ox = v->value(QStringLiteral("x")) + nd->front().x - p0.x;
            oy = v->value(QStringLiteral("y")) + nd->front().y - p0.y;
        }
        // The preview shows the whole outline, with the untouched nodes around the stretch.
        std::vector<Punct3> desen = noduri::in_numere(lista);
        for (Punct3& p : desen) {
            p.x += ox;
            p.y += oy;
        }
        r.contururi.push_back({geometrie::din_varfuri(desen, f.inchisa), f.inchisa});
        return r;
    }
    const bool facut = _cu_restaurare([&] {
        memoreaza();
        _puncte_noi(f, noduri::in_puncte(lista, [](double x) { return formule::fmt(x); }).first);
        recalculeaza();
    });
    if (!facut) return {};
    Q_EMIT mesaj(limbi::tr("Fit between the selected points: {a} points reduced to {b}.",
                           {{"a", r.inainte}, {"b", r.dupa}}));
    return r;
}

} // namespace editor
