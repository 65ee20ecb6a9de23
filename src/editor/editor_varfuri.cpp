/*
 * Changes the kind of a polyline's vertices and segments and carries the selection over to the
 * rewritten points. The stored texts are converted to a vertex list, a callback edits that list,
 * and the result is written back as texts together with a map from old to new point indices. A
 * generated shape is frozen on the way and put back if the edit stops, so that freezing and
 * editing form one undo step. Points with formulas are refused with a message, because the
 * write-back stores plain numbers.
 */
#include "editor/editor.h"
#include "editor/editor_intern.h"

#include "formule/formule.h"
#include "geometrie/noduri.h"
#include "limbi/limbi.h"

#include <QSignalBlocker>
#include <algorithm>
#include <set>

namespace editor {

using model::Forma;
using namespace intern;

namespace {

QString text_formule() {
    return limbi::tr("The points have formulas: change them from the table in Properties.");
}

// The set sorts the indices and drops duplicates.
std::vector<int> sortate(const std::vector<int>& indici) {
    const std::set<int> s(indici.begin(), indici.end());
    return {s.begin(), s.end()};
}

} // namespace

// ---------------------------------------------------------------------------
// Plain-number points

std::optional<geometrie::Varfuri> Editor::_puncte_numere(const Forma& f) {
    // The message is sent from here, so callers simply stop on an empty result.
    try {
        return noduri::numerice(f.puncte);
    } catch (const noduri::EroareConversie&) {
        Q_EMIT mesaj(text_formule());
        return std::nullopt;
    }
}

std::vector<Punct3> Editor::_numere_puncte(const PuncteText& puncte) {
    // Slot 0 holds the list used last and slot 1 the one before. An equal data pointer and size
    // mean the same shared buffer: the slot keeps its own reference, so a write elsewhere detaches
    // and cannot change the numbers behind it.
    auto& c = _puncte_citite;
    for (size_t k = 0; k < c.size(); ++k)
        if (!c[k].puncte.isEmpty() && c[k].puncte.constData() == puncte.constData() &&
            c[k].puncte.size() == puncte.size()) {
            if (k) std::swap(c[0], c[k]);
            return c[0].numere;
        }
    // A point equal to the held list's holds the same numbers.
    const PuncteCitite* baza = nullptr;
    // A held list of the same length serves as a base, and just the points whose texts differ are
    // read again. Moving one point out of 500 converts one point.
    for (const PuncteCitite& p : c)
        if (!p.puncte.isEmpty() && p.puncte.size() == puncte.size()) {
            baza = &p;
            break;
        }
    std::vector<Punct3> r;
    r.reserve(static_cast<size_t>(puncte.size()));
    for (qsizetype k = 0; k < puncte.size(); ++k) {
        const PunctText& p = puncte[k];
        if (baza && p == baza->puncte[k])
            r.push_back(baza->numere[static_cast<size_t>(k)]);
        else
            r.push_back(noduri::numeric(p));
    }
    // The slots are shifted only now, since baza points into them during the loop above.
    c[1] = std::move(c[0]);
    c[0] = {puncte, r};
    return r;
}

// ---------------------------------------------------------------------------
// Vertex-list write-back

std::optional<std::pair<Forma*, noduri::Varfuri>> Editor::_varfuri_forma(const QString& nume) {
    Forma* f = doc->forma(nume);
    if (!f || f->tip != POLILINIE) {
        Q_EMIT mesaj(limbi::tr("Points can be changed on polylines (Ctrl+Q converts to curves)."));
        return std::nullopt;
    }
    // The conversion needs real points, so a generated shape is frozen first. The caller undoes
    // that with _dezgheata if it stops later.
    if (are(f->gen) && !_ingheata_tacut(nume)) return std::nullopt;
    if (!_puncte_numere(*f)) return std::nullopt;
    return std::pair{f, noduri::din_puncte(f->puncte, f->inchisa)};
}

void Editor::_puncte_noi(Forma& f, PuncteText puncte) {
    // The old box must be measured before the points are replaced; muta_la_cutie then gets both
    // boxes to place the shape.
    const geometrie::Cutie vechi = cutie_puncte(_numere_puncte(f.puncte), f.inchisa);
    f.puncte = std::move(puncte);
    const geometrie::Cutie nou = cutie_puncte(_numere_puncte(f.puncte), f.inchisa);
    muta_la_cutie(f, vechi, nou);
}

bool Editor::_ingheata_tacut(const QString& nume) {
    // The editor's own signals are held back until this function returns, so the freeze is not
    // announced; callers announce the finished edit.
    const QSignalBlocker tacut(this);
    return ingheata(nume);
}

void Editor::_dezgheata(const QString& nume, bool era_generata, const Stare& s) {
    const Forma* f = doc->forma(nume);
    // Restores only when the shape was generated before and no longer is, so it can be called at
    // any stop, also when the freeze itself failed.
    if (!era_generata || !f || are(f->gen)) return;
    const bool m = modificat;
    _restaureaza(s);
    modificat = m;
}

std::vector<int> Editor::_schimba_varfuri(const QString& nume, const std::vector<int>& indici,
                                          const SchimbareVarfuri& fn) {
    const std::vector<int> alese_puncte = sortate(indici);
    if (alese_puncte.empty()) {
        Q_EMIT mesaj(
            limbi::tr("Select the points first (click, Shift+click or drag a box around them)."));
        return {};
    }
    // A stop at any stage returns the sorted selection unchanged; a finished edit returns the new
    // indices of the selected points.
    std::vector<int> r = alese_puncte;
    _cu_restaurare([&] {
        // Freezing a generated shape and the edit make one step; a stop after
        // the freeze puts the generated shape back, so nothing is recorded.
        const Stare s = stare();
        auto pas = un_pas();
        const bool generata = [&] {
            const Forma* f = doc->forma(nume);
            return f && are(f->gen);
        }();
        auto opreste = [&] { _dezgheata(nume, generata, s); };
        auto vf = _varfuri_forma(nume);
        if (!vf) return opreste();
        auto& [f, varfuri] = *vf;
        const std::set<int> alese_set(alese_puncte.begin(), alese_puncte.end());
        std::vector<int> alese;
        // The selection uses point indices, while the callback wants positions in the vertex list.
        // With points anchor, handle, handle, anchor, selecting point 3 gives position 1. Handles
        // match no vertex, so a selection of handles alone ends up empty.
        for (size_t k = 0; k < varfuri.size(); ++k)
            if (alese_set.count(varfuri[k].index)) alese.push_back(static_cast<int>(k));
        if (alese.empty()) {
            Q_EMIT mesaj(limbi::tr("Bezier handles have no type; select the vertices (squares)."));
            return opreste();
        }
        if (!fn(varfuri, alese, f->inchisa)) return opreste();
        // The state from before the freeze is recorded, and only once the callback has agreed to
        // the change.
        memoreaza(s);
        auto [puncte, harta] = noduri::in_puncte(varfuri, [](double v) { return formule::fmt(v); });
        _puncte_noi(*f, std::move(puncte));
        recalculeaza();
        std::vector<int> noi;
        // A selected point that the rewrite dropped has no entry in the map and leaves the
        // selection.
        for (int i : alese_puncte)
            if (auto it = harta.constFind(i); it != harta.cend()) noi.push_back(*it);
        std::sort(noi.begin(), noi.end());
        r = std::move(noi);
    });
    return r;
}

// ---------------------------------------------------------------------------
// Node and segment kinds

std::vector<int> Editor::seteaza_fel_nod(const QString& nume, const std::vector<int>& indici,
                                         const QString& fel) {
    // An unknown kind changes nothing and returns the selection in sorted form.
    if (!noduri::e_fel_nod(fel)) return sortate(indici);
    return _schimba_varfuri(
        nume, indici, [&fel](noduri::Varfuri& vf, const std::vector<int>& alese, bool inchisa) {
            return noduri::seteaza_fel(vf, alese, fel, inchisa);
        });
}

std::vector<int> Editor::seteaza_segment(const QString& nume, const std::vector<int>& indici,
                                         const QString& fel) {
    if (!noduri::FELURI_SEGMENT().contine(fel)) return sortate(indici);
    std::vector<int> r = _schimba_varfuri(
        nume, indici, [&fel](noduri::Varfuri& vf, const std::vector<int>& alese, bool inchisa) {
            return noduri::seteaza_segment(vf, alese, fel, inchisa);
        });
    if (fel == noduri::ARC)
        Q_EMIT mesaj(limbi::tr("Arc: drag the diamond in its middle to bend it."));
    else if (fel == noduri::BEZIER)
        Q_EMIT mesaj(limbi::tr("Curve: drag the round points (handles) to bend it."));
    return r;
}

std::pair<std::optional<QString>, std::optional<QString>>
Editor::fel_noduri(const QString& nume, const std::vector<int>& indici) const {
    // Gives the kind shared by the selected vertices and the one shared by the segments that start
    // at them; either is empty when the selection is mixed. Unlike the edits, it stays silent on
    // formulas.
    const Forma* f = doc->forma(nume);
    if (!f || f->tip != POLILINIE || indici.empty()) return {};
    noduri::Varfuri vf;
    try {
        vf = noduri::din_puncte(f->puncte, f->inchisa);
    } catch (const noduri::EroareConversie&) {
        return {};
    }
    const std::set<int> alese(indici.begin(), indici.end());
    std::set<QString> feluri, segmente;
    for (size_t k = 0; k < vf.size(); ++k) {
        if (!alese.count(vf[k].index)) continue;
        feluri.insert(vf[k].fel());
        // The last vertex of an open polyline starts no segment, so its segment kind must not
        // count.
        if (f->inchisa || k + 1 < vf.size()) segmente.insert(vf[k].seg());
    }
    auto unic = [](const std::set<QString>& s) -> std::optional<QString> {
        if (s.size() == 1) return *s.begin();
        return std::nullopt;
    };
    return {unic(feluri), unic(segmente)};
}

} // namespace editor
