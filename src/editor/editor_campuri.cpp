/*
 * Edits the stored texts and attributes of the document's shapes: fields, polyline points, names,
 * locks, styles and groups. The usual edit looks shapes up by name, gives up when the input is
 * refused or nothing would change, calls memoreaza(), writes to doc and ends in recalculeaza().
 * That order matters: memoreaza() has to see the state before the first write, and calc is stale
 * until the recompute. Methods returning an optional text give back the message for the user, and
 * an empty optional both for a finished edit and for one with nothing to do.
 */
#include "editor/editor.h"
#include "editor/editor_intern.h"

#include "editor/reguli.h"
#include "formule/formule.h"
#include "geometrie/generatoare.h"
#include "geometrie/geometrie.h"
#include "geometrie/noduri.h"
#include "limbi/limbi.h"
#include "model/poze.h"

#include <algorithm>
#include <cmath>

namespace editor {

using model::Forma;
using model::FormaPtr;
using model::Intrare;
using model::Json;
using namespace intern;

// ---------------------------------------------------------------------------
// Fields, points, corners

QString prea_mare() {
    // Shared by both checks of _in_limita(), so a size refused before the edit and one rolled back
    // after it read the same.
    return limbi::tr(
        "Too large: sizes and coordinates stay within {limita} mm. Nothing was changed.",
        {{"limita", formule::fmt(LIMITA_MM)}});
}

// Only the keys matter to _in_limita(), which compares the set before an edit with the set after
// it. Without a calc the set is empty.
QSet<QString> Editor::_dincolo_de_limita() const {
    QSet<QString> r;
    if (!calc) return r;
    for (auto it = calc->peste_limita.cbegin(); it != calc->peste_limita.cend(); ++it)
        r.insert(it.key());
    return r;
}

// Runs the edit fa() under the size limit, in two stages. The typed value is checked first if it
// can be evaluated; then fa() runs, and if its recompute pushed something new past the limit, even
// in another shape that depends on this one, the edit is taken back. An error from fa() itself is
// passed on unchanged.
std::optional<QString> Editor::_in_limita(const QString& text,
                                          const std::function<std::optional<QString>()>& fa) {
    // The value typed, where it can be known before anything changes.
    if (calc && !_verifica_camp(text) && !text.trimmed().isEmpty()) {
        // A plain number needs no evaluator; other text is evaluated against the current calc,
        // that is, with the values from before the edit.
        std::optional<double> v = formule::numar_simplu(text);
        if (!v) {
            try {
                v = calc->evalueaza(_normal(text));
            } catch (const formule::EroareFormula&) {
                // The pass reports it as the formula's error.
            }
        }
        // Out of a number's range, or no number: said as such, never as a
        // size past the limit.
        if (v && !std::isfinite(*v)) {
            // The reason quotes the expression without its leading equals sign: "= 2*a" is passed
            // on as "2*a".
            QString t = text.trimmed();
            if (t.startsWith(u'=')) t = t.mid(1).trimmed();
            return limbi::tr("{motiv}. Nothing was changed.", {{"motiv", calcul::nefinit(t, *v)}});
        }
        if (v && !calcul::in_limita(*v)) return prea_mare();
    }
    const QSet<QString> erau = _dincolo_de_limita();
    const auto inainte = calc;
    // Copies of both lists, since a rollback must also bring back the redo steps that recording an
    // edit may drop.
    const QList<Stare> undo = _undo, redo = _redo;
    const bool m = modificat;
    std::optional<QString> r = fa();
    // The same calc as before means that no recompute took place, so there is nothing to compare
    // or take back.
    if (r || calc == inainte || _undo.isEmpty()) return r;
    QSet<QString> acum = _dincolo_de_limita();
    // Only entries that were not over the limit before count. A drawing that already has an
    // oversized value can still be edited, as long as the edit adds no other.
    acum.subtract(erau);
    if (acum.isEmpty()) return r;
    // The restore reads the top of the undo list, so it has to come before that list is replaced
    // by its earlier copy. Afterwards the refused edit leaves no undo step and the modified flag
    // is as it was.
    _restaureaza(_undo.last());
    _undo = undo;
    _redo = redo;
    modificat = m;
    return prea_mare();
}

// The lookup and the syntax check sit inside the lambda, so they run after the limit check on the
// typed value. Text that normalises to what is already stored records no undo step.
std::optional<QString> Editor::seteaza_camp(const QString& nume, const QString& camp,
                                            const QString& text) {
    return _in_limita(text, [&]() -> std::optional<QString> {
        Forma* f = doc->forma(nume);
        if (!f) return std::nullopt;
        if (auto e = _verifica_camp(text)) return e;
        const QString t = _normal(text);
        if (const QString* v = f->campuri.gaseste(camp); v && *v == t) return std::nullopt;
        memoreaza();
        f->campuri.seteaza(camp, t);
        recalculeaza(QSet<QString>{nume});
        return std::nullopt;
    });
}

// Switches a rectangle between one common radius and a radius per corner. One per-corner field is
// enough to count as "different", and asking for the state already in force does nothing.
void Editor::colturi_diferite(const QString& nume, bool da) {
    Forma* f = doc->forma(nume);
    if (!f || f->tip != DREPTUNGHI) return;
    bool diferite = false;
    for (const QString& r : model::RAZE_COLTURI())
        if (f->campuri.contine(r)) diferite = true;
    if (da == diferite) return;
    memoreaza();
    if (da) {
        // The text is copied, not its value, so a formula in r goes on working in every corner
        // field. With r = 5 the corners all start at 5 and the look does not change.
        const QString r = f->campuri.valoare(QStringLiteral("r"), QStringLiteral("0"));
        for (const QString& k : model::RAZE_COLTURI())
            f->campuri.seteaza(k, r);
    } else {
        // Without the per-corner fields r applies again, with the text it had all along; differing
        // corner radii are dropped.
        for (const QString& k : model::RAZE_COLTURI())
            f->campuri.sterge(k);
    }
    recalculeaza(QSet<QString>{nume});
    Q_EMIT selectie_schimbata();
}

// Sets w and h to the box of the points as they are stored, after an edit of the points. Points
// (10,10), (60,10) and (60,40) with no bulge give w = 50 and h = 30. If an item is a formula, or x
// or y is absent, the method returns before writing and the old size stays.
void Editor::_marime_fireasca(Forma& f) {
    geometrie::Varfuri v;
    v.reserve(static_cast<size_t>(f.puncte.size()));
    for (const PunctText& p : f.puncte) {
        double c[3] = {0, 0, 0};
        for (qsizetype k = 0; k < 3; ++k) {
            if (k >= p.size()) {
                // A point without its bulge item is straight; without x or y it is unreadable.
                if (k < 2) return;
                continue;
            }
            // Only x, y and bulge are read here; the radius and kind of a corner do not affect the
            // size.
            auto n = formule::numar_simplu(p[k]);
            if (!n) return;
            c[k] = *n;
        }
        v.push_back({c[0], c[1], c[2]});
    }
    ValoriEvaluate origine{{QStringLiteral("x"), 0.0}, {QStringLiteral("y"), 0.0}};
    const geometrie::Cutie c = geometrie::cutie(POLILINIE, origine, v, f.inchisa);
    const std::pair<const char*, double> marimi[] = {{"w", c[2] - c[0]}, {"h", c[3] - c[1]}};
    for (const auto& [k, m] : marimi) {
        const QString camp = QString::fromLatin1(k);
        // A w or h that holds a formula is the user's and is kept; a plain number or a missing
        // field is overwritten.
        if (formule::numar_simplu(f.campuri.valoare(camp, QStringLiteral("0"))))
            f.campuri.seteaza(camp, formule::fmt(m));
    }
}

// Item k of a point is 0 for x, 1 for y, 2 for the bulge and 3 for the corner radius. The corner
// kind, item 4, is out of reach here and is set through seteaza_colt().
std::optional<QString> Editor::seteaza_punct(const QString& nume, qsizetype i, qsizetype k,
                                             const QString& text) {
    const auto fa = [&]() -> std::optional<QString> {
        Forma* f = doc->forma(nume);
        if (!f || i < 0 || i >= f->puncte.size() || k < 0 || k > 3) return std::nullopt;
        if (auto e = _verifica_camp(text)) return e;
        const QString t = _normal(text);
        const PunctText& p = f->puncte[i];
        if (k < p.size() && p[k] == t) return std::nullopt;
        memoreaza();
        // Fetched again after memoreaza(): the non-const access detaches the list, so a snapshot
        // that shares its data is not changed along with it.
        PunctText& q = f->puncte[i];
        // Fills the gap up to item k, with "0" for a bulge and empty text otherwise. Setting k = 3
        // on a point of two items first adds "0" and an empty item, then writes the radius over
        // the empty one.
        while (q.size() <= k)
            q.append(q.size() == 2 ? QStringLiteral("0") : QString());
        q[k] = t;
        _marime_fireasca(*f);
        recalculeaza(QSet<QString>{nume});
        return std::nullopt;
    };
    // A bulge is no size: only a coordinate or a corner radius is bounded.
    return k == 2 ? fa() : _in_limita(text, fa);
}

// Rebuilds the point from its first three items plus an optional radius and kind. A missing
// fel_dat keeps the present kind, while an empty one removes the corner.
std::optional<QString> Editor::seteaza_colt(const QString& nume, qsizetype i,
                                            const std::optional<QString>& fel_dat,
                                            const std::optional<QString>& raza_data) {
    Forma* f = doc->forma(nume);
    if (!f || i < 0 || i >= f->puncte.size()) return std::nullopt;
    // A copy, because it is compared with the new point further down and its items are still
    // needed then.
    const PunctText p = f->puncte[i];
    QString fel_vechi;
    QString raza_veche = QStringLiteral("5");
    if (p.size() >= 5) {
        fel_vechi = p[4];
        if (!p[3].isEmpty()) raza_veche = p[3];
    }
    std::optional<QString> fel = fel_dat;
    std::optional<QString> raza;
    if (raza_data) {
        if (auto e = _verifica_camp(*raza_data)) return e;
        raza = _normal(*raza_data);
        // A radius typed on a plain corner has no kind to go with, so it makes a rounding: {0, 0,
        // 0} with radius 8 becomes {0, 0, 0, 8, rotunjire}.
        if (!fel && fel_vechi.isEmpty()) fel = QStringLiteral("rotunjire");
    }
    if (!fel) fel = fel_vechi;
    PunctText nou = p.mid(0, 3);
    while (nou.size() < 3)
        nou.append(QStringLiteral("0"));
    // The radius is the one given, else the old one, else 5.
    if (!fel->isEmpty()) nou << raza.value_or(raza_veche) << *fel;
    // The node kind is read from the old point and put back, as cutting to three items would lose
    // it.
    nou = noduri::cu_fel_nod(nou, noduri::fel_nod(p));
    if (nou == p) return std::nullopt;
    memoreaza();
    f->puncte[i] = nou;
    recalculeaza(QSet<QString>{nume});
    return std::nullopt;
}

// Adds a straight point 50 to the right of the last one: after (10, 20) comes (60, 20). A
// coordinate that is a formula counts as 0 here, and an empty list starts at the origin.
void Editor::adauga_punct(const QString& nume) {
    Forma* f = doc->forma(nume);
    if (!f) return;
    memoreaza();
    if (f->puncte.isEmpty()) {
        f->puncte.append({QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0")});
    } else {
        const PunctText& u = f->puncte.last();
        auto item = [&u](qsizetype k) {
            return k < u.size() ? formule::numar_simplu(u[k]).value_or(0.0) : 0.0;
        };
        // The new texts are built before append() runs, so the reference u is no longer needed
        // when the list may reallocate.
        f->puncte.append(
            {formule::fmt(item(0) + 50.0), formule::fmt(item(1)), QStringLiteral("0")});
    }
    _marime_fireasca(*f);
    recalculeaza(QSet<QString>{nume});
}

// Two points are the minimum, and this is checked before the index, so the message appears for a
// short polyline whatever i is.
void Editor::sterge_punct(const QString& nume, qsizetype i) {
    Forma* f = doc->forma(nume);
    if (!f) return;
    if (f->puncte.size() <= 2) {
        Q_EMIT mesaj(limbi::tr("A polyline needs at least 2 points."));
        return;
    }
    if (i < 0 || i >= f->puncte.size()) return;
    memoreaza();
    f->puncte.removeAt(i);
    _marime_fireasca(*f);
    recalculeaza(QSet<QString>{nume});
}

void Editor::seteaza_inchisa(const QString& nume, bool inchisa) {
    Forma* f = doc->forma(nume);
    if (!f || f->inchisa == inchisa) return;
    memoreaza();
    f->inchisa = inchisa;
    // The box is computed from the closed flag as well, so the size is refreshed although no point
    // moved.
    _marime_fireasca(*f);
    recalculeaza(QSet<QString>{nume});
}

// ---------------------------------------------------------------------------
// Text, layer, rename, delete

void Editor::_seteaza_text_forma(const QString& nume, QString model::DateForma::*camp,
                                 const QString& valoare) {
    // The member pointer picks which text is written, so the three setters below share one rule:
    // the same value again makes no undo step.
    Forma* f = doc->forma(nume);
    if (!f || f->*camp == valoare) return;
    memoreaza();
    f->*camp = valoare;
    recalculeaza(QSet<QString>{nume});
}

void Editor::seteaza_text(const QString& nume, const QString& text) {
    _seteaza_text_forma(nume, &model::DateForma::text, text);
}

void Editor::seteaza_font(const QString& nume, const QString& font) {
    _seteaza_text_forma(nume, &model::DateForma::font, font);
}

void Editor::seteaza_orient(const QString& nume, const QString& orient) {
    _seteaza_text_forma(nume, &model::DateForma::orient, orient);
}

void Editor::seteaza_layer(const QStringList& nume, const QString& layer) {
    if (layer.isEmpty()) return;
    QList<Forma*> forme;
    for (const QString& n : nume)
        if (Forma* f = doc->forma(n)) forme.append(f);
    // Also true for an empty list, so unknown names alone neither record a step nor touch the
    // layers.
    if (std::all_of(forme.cbegin(), forme.cend(), [&](Forma* f) { return f->layer == layer; }))
        return;
    memoreaza();
    // Comes after memoreaza(), so a layer added here is not yet in the recorded state.
    doc->asigura_layer(layer);
    QSet<QString> schimbate;
    for (Forma* f : forme) {
        f->layer = layer;
        schimbate.insert(f->nume);
    }
    recalculeaza(schimbate);
}

std::optional<QString> Editor::redenumeste(const QString& vechi,
                                           const std::optional<QString>& nou_dat) {
    const QString nou = nou_dat.value_or(QString()).trimmed();
    // Tested before the check for names in use, which would otherwise refuse a shape its own
    // present name.
    if (nou == vechi) return std::nullopt;
    if (!formule::nume_valid(nou))
        return limbi::tr("'{name}' is not a valid name: letters, digits and _, no spaces, must "
                         "not start with a digit.",
                         {{"name", nou}});
    if (doc->nume_folosite().contains(nou))
        return limbi::tr("The name {name} is already in use.", {{"name", nou}});
    memoreaza();
    doc->redenumeste(vechi, nou);
    // The selection holds names, not pointers, so it has to follow the rename before the recompute
    // and the signal.
    for (QString& n : selectie)
        if (n == vechi) n = nou;
    recalculeaza();
    Q_EMIT selectie_schimbata();
    return std::nullopt;
}

// Deletes the named shapes but keeps the ones locked to them where they are, by freezing their
// computed values and dropping those locks first.
void Editor::sterge(const QStringList& nume) {
    const QSet<QString> sterse = set_din(nume);
    if (sterse.isEmpty()) return;
    memoreaza();
    QStringList eliberate;
    for (const FormaPtr& f : doc->forme) {
        if (sterse.contains(f->nume)) continue;
        const QStringList laturi = laturi_spre(*f, sterse);
        if (laturi.isEmpty()) continue;
        // Must run before the recompute below: calc still holds the positions worked out while the
        // deleted shapes existed.
        _scoate_cote(*f, laturi);
        eliberate.append(f->nume);
    }
    doc->sterge(sterse);
    recalculeaza();
    // Asked for after the recompute, when formulas that named a deleted shape have already failed.
    const QStringList in_eroare = _in_eroare(QStringList(sterse.cbegin(), sterse.cend()));
    selecteaza({});
    QString m = limbi::tr("Deleted: {n}.", {{"n", sterse.size()}});
    if (!eliberate.isEmpty())
        m += limbi::tr(" Dimensions relative to them were unlocked (shapes stay in place): "
                       "{names}.",
                       {{"names", eliberate.join(QStringLiteral(", "))}});
    if (!in_eroare.isEmpty())
        m += limbi::tr(" Formulas that used them (now in error): {names}.",
                       {{"names", in_eroare.join(QStringLiteral(", "))}});
    Q_EMIT mesaj(m);
}

// ---------------------------------------------------------------------------
// Lock-driven fields

void Editor::_inainte_de_cote(Forma& f) {
    // Writes the last computed value, as a plain number, into each field that a lock drives, so
    // the shape does not jump back to an older text once the lock is gone. Needs a calc that
    // matches the document.
    for (const auto& [camp, motiv] : calcul::campuri_din_cote(f)) {
        (void)motiv;
        f.campuri.seteaza(camp, formule::fmt(calc->valoare(f.nume, camp)));
    }
}

void Editor::_scoate_cote(Forma& f, const QStringList& laturi) {
    // Called on both sides of the removal, because the set of driven fields depends on the locks
    // present. The first call freezes what the old locks drove, the second what the remaining ones
    // drive.
    _inainte_de_cote(f);
    for (const QString& l : laturi)
        f.cote.sterge(l);
    _inainte_de_cote(f);
}

// ---------------------------------------------------------------------------
// Styles

void Editor::_coloreaza_selectia(TextOptional model::DateForma::*camp,
                                 const std::optional<QString>& culoare) {
    // Callers make sure that something is selected; an empty selection would still record an undo
    // step here.
    memoreaza();
    QSet<QString> schimbate;
    for (const FormaPtr& f : forme_selectate()) {
        (*f).*camp = culoare;
        schimbate.insert(f->nume);
    }
    recalculeaza(schimbate);
}

void Editor::seteaza_umplere(const std::optional<QString>& culoare) {
    // With no selection the colour becomes the default for new shapes, and neither undo nor
    // recompute is involved.
    if (forme_selectate().isEmpty()) {
        umplere_implicita = culoare;
        Q_EMIT mesaj(are(culoare) ? limbi::tr("Nothing selected: new shapes will get this fill.")
                                  : limbi::tr("Nothing selected: new shapes will have no fill."));
        return;
    }
    _coloreaza_selectia(&model::DateForma::umplere, culoare);
}

void Editor::seteaza_culoare_contur(const std::optional<QString>& culoare) {
    if (forme_selectate().isEmpty()) {
        culoare_implicita = culoare;
        Q_EMIT mesaj(limbi::tr("Nothing selected: new shapes will get this outline."));
        return;
    }
    _coloreaza_selectia(&model::DateForma::culoare, culoare);
}

// Works out all new values first and writes them only if one differs, so a call without effect
// leaves no undo step. A missing argument keeps the shape's own value.
void Editor::seteaza_stil(const QStringList& nume, std::optional<double> grosime,
                          std::optional<double> opacitate) {
    struct Nou {
        Forma* f;
        std::optional<double> g;
        double o;
    };
    QList<Nou> noi;
    for (const QString& n : nume) {
        Forma* f = doc->forma(n);
        if (!f) continue;
        std::optional<double> g = f->grosime;
        // A width of zero, below zero or NaN fails this comparison and clears the shape's own
        // width. Opacity is clamped instead, so 1.4 becomes 1.
        if (grosime) g = *grosime > 1e-9 ? grosime : std::nullopt;
        double o = opacitate ? std::clamp(*opacitate, 0.0, 1.0) : f->opacitate;
        // A NaN opacity would never compare equal and never clamp.
        if (std::isnan(o)) o = f->opacitate;
        noi.append({f, g, o});
    }
    if (std::all_of(noi.cbegin(), noi.cend(), [](const Nou& x) {
            return x.f->grosime == x.g && std::abs(x.f->opacitate - x.o) < 1e-9;
        }))
        return;
    memoreaza();
    QSet<QString> schimbate;
    for (const Nou& x : noi) {
        x.f->grosime = x.g;
        x.f->opacitate = x.o;
        schimbate.insert(x.f->nume);
    }
    recalculeaza(schimbate);
}

// ---------------------------------------------------------------------------
// Groups

QStringList Editor::grupul(const QString& nume) const {
    // A shape with no group, or an unknown name, gives a list of just that name, so callers get at
    // least one item. Members come in document order.
    const Forma* f = doc->forma(nume);
    if (!f || !are(f->grup)) return {nume};
    QStringList r;
    for (const FormaPtr& g : doc->forme)
        if (g->grup == f->grup) r.append(g->nume);
    return r;
}

void Editor::grupeaza() {
    const QList<FormaPtr> forme = forme_selectate();
    if (forme.size() < 2) {
        Q_EMIT mesaj(limbi::tr("Select at least two shapes to group them."));
        return;
    }
    const QString id = _grup_nou();
    memoreaza();
    // Old group ids are collected before any is overwritten, because whole groups are merged: if A
    // is grouped with B and only A and C are selected, all three end up in the new group.
    QSet<QString> vechi;
    QSet<const Forma*> alese;
    for (const FormaPtr& f : forme) {
        alese.insert(f.get());
        if (are(f->grup)) vechi.insert(*f->grup);
    }
    QSet<QString> schimbate;
    for (const FormaPtr& f : doc->forme)
        if (alese.contains(f.get()) || (are(f->grup) && vechi.contains(*f->grup))) {
            f->grup = id;
            schimbate.insert(f->nume);
        }
    recalculeaza(schimbate);
    selecteaza(grupul(forme.first()->nume));
    Q_EMIT mesaj(limbi::tr("Grouped: {n} shapes. Ctrl+click selects one from the group.",
                           {{"n", selectie.size()}}));
}

void Editor::degrupeaza() {
    // Selecting one member is enough to dissolve its whole group, so the ids are gathered first
    // and then matched against all shapes.
    QSet<QString> iduri;
    for (const FormaPtr& f : forme_selectate())
        if (are(f->grup)) iduri.insert(*f->grup);
    if (iduri.isEmpty()) {
        Q_EMIT mesaj(limbi::tr("The selected shapes are not grouped."));
        return;
    }
    memoreaza();
    QSet<QString> schimbate;
    for (const FormaPtr& f : doc->forme)
        if (are(f->grup) && iduri.contains(*f->grup)) {
            f->grup.reset();
            schimbate.insert(f->nume);
        }
    recalculeaza(schimbate);
    Q_EMIT selectie_schimbata();
    Q_EMIT mesaj(iduri.size() == 1 ? limbi::tr("Ungrouped: 1 group.")
                                   : limbi::tr("Ungrouped: {n} groups.", {{"n", iduri.size()}}));
}

// ---------------------------------------------------------------------------
// Computed points

PuncteText Editor::_puncte_calculate(const QString& nume) const {
    // Gives the computed nodes as texts, with numbers in place of formulas. Radius and kind are
    // added only where calc has a corner for that node index; without computed nodes the list is
    // empty.
    PuncteText r;
    const calcul::ColturiPtr colturi = calc->colturi.value(nume);
    const calcul::VarfuriPtr noduri = calc->noduri.value(nume);
    if (!noduri) return r;
    for (size_t i = 0; i < noduri->size(); ++i) {
        PunctText p = text_punct((*noduri)[i]);
        if (colturi)
            if (auto it = colturi->find(static_cast<int>(i)); it != colturi->end())
                p << formule::fmt(it->second.raza) << it->second.fel;
        r.append(p);
    }
    return r;
}

} // namespace editor
