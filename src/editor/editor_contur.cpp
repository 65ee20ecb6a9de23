// Contours, smart fill and segment deletion: new shapes computed from the
// outlines of the selection or of everything visible.

#include "editor/editor.h"
#include "editor/editor_intern.h"

#include "limbi/limbi.h"
#include "operatii/operatii.h"

#include <cmath>

namespace editor {

using model::Forma;
using model::FormaPtr;
using namespace intern;

namespace {

// Every shape on a visible layer, in stacking order; a layer's lock does not matter.
QList<FormaPtr> pe_layere_vizibile(const model::Document& d) {
    QSet<QString> vizibile;
    for (const model::Layer& l : d.layere)
        if (l.vizibil) vizibile.insert(l.nume);
    QList<FormaPtr> r;
    r.reserve(d.forme.size());
    for (const FormaPtr& f : d.forme)
        if (vizibile.contains(f->layer)) r.append(f);
    return r;
}

} // namespace

void Editor::contur(double distanta, int pasi, bool exterior, bool rotund,
                    const std::optional<QString>& layer) {
    const QList<FormaPtr> forme = forme_selectate();
    if (forme.isEmpty()) {
        Q_EMIT mesaj(limbi::tr("Select the shape for the contour."));
        return;
    }
    if (!std::isfinite(distanta)) {
        Q_EMIT mesaj(limbi::tr("The values must be finite numbers."));
        return;
    }
    // Members of one group share one contour, in the order of their first member.
    QStringList chei;
    QHash<QString, QList<FormaPtr>> grupuri;
    for (const FormaPtr& f : forme) {
        const QString k = are(f->grup) ? *f->grup : f->nume;
        if (!grupuri.contains(k)) chei.append(k);
        grupuri[k].append(f);
    }
    QList<FormaPtr> noi;
    // Rectangles and circles whose contour came out as plain numbers: an
    // ellipse's offset is no ellipse, and locked distances are no formulas.
    QStringList fixe;
    try {
        for (const QString& k : chei) {
            const QList<FormaPtr>& membri = grupuri[k];
            if (membri.size() > 1) {
                noi += operatii::contur_grup(membri, *calc, distanta, pasi, exterior, rotund);
                continue;
            }
            const Forma& sursa = *membri.first();
            const QList<FormaPtr> r =
                operatii::contur(sursa, *calc, distanta, pasi, exterior, rotund);
            if ((sursa.tip == model::DREPTUNGHI || sursa.tip == model::CERC) && !r.isEmpty()) {
                bool urmeaza = false;
                for (const auto& [c, v] : r.first()->campuri)
                    urmeaza = urmeaza || v.contains(sursa.nume + u'.');
                if (!urmeaza) fixe.append(sursa.nume);
            }
            noi += r;
        }
    } catch (const operatii::EroareArgument& e) {
        Q_EMIT mesaj(e.mesaj());
        return;
    }
    if (noi.isEmpty()) {
        Q_EMIT mesaj(limbi::tr("The contour does not fit in the shape."));
        return;
    }
    _cu_restaurare([&] {
        memoreaza();
        if (layer && !layer->isEmpty())
            for (const FormaPtr& f : noi)
                f->layer = *layer;
        // The engine writes rectangle and circle contours as formulas over
        // their sources: they keep them and follow their sources.
        _inlocuieste({}, noi, forme.last()->nume);
    });
    if (!fixe.isEmpty())
        Q_EMIT mesaj(limbi::tr("The contour of {n} does not follow it: only rectangles without "
                               "locked distances and true circles keep formulas (an ellipse's "
                               "offset is no ellipse).",
                               {{"n", fixe.join(QStringLiteral(", "))}}));
}

void Editor::umple(double x, double y) {
    if (!std::isfinite(x) || !std::isfinite(y)) {
        Q_EMIT mesaj(limbi::tr("The values must be finite numbers."));
        return;
    }
    QList<FormaPtr> noi;
    try {
        noi = operatii::umplere_inteligenta(pe_layere_vizibile(*doc), *calc, x, y);
    } catch (const operatii::EroareArgument& e) {
        Q_EMIT mesaj(e.mesaj());
        return;
    }
    if (noi.isEmpty()) {
        Q_EMIT mesaj(limbi::tr("This is not a closed area."));
        return;
    }
    for (const FormaPtr& f : noi) {
        f->layer = layer_curent;
        f->umplere = umplere_implicita ? *umplere_implicita : QStringLiteral("#c8d7ee");
        f->culoare = culoare_implicita;
    }
    _cu_restaurare([&] {
        memoreaza();
        _inlocuieste({}, noi);
    });
}

std::optional<geometrie::Puncte> Editor::segment_de_sters(const QString& nume, double x,
                                                          double y) const {
    // Asked on every mouse move: no step, no pass, no message.
    const Forma* f = doc->forma(nume);
    if (!f || !std::isfinite(x) || !std::isfinite(y)) return std::nullopt;
    try {
        auto r = operatii::bucati_segment(*f, *calc, pe_layere_vizibile(*doc), x, y);
        if (!r) return std::nullopt;
        return std::move(r->sters);
    } catch (const operatii::EroareArgument&) {
        return std::nullopt;
    }
}

void Editor::sterge_segment(const QString& nume, double x, double y) {
    const FormaPtr f = doc->forma_ptr(nume);
    if (!f || e_copie(nume)) return;
    if (!std::isfinite(x) || !std::isfinite(y)) {
        Q_EMIT mesaj(limbi::tr("The values must be finite numbers."));
        return;
    }
    std::optional<operatii::BucatiSegment> r;
    try {
        r = operatii::bucati_segment(*f, *calc, pe_layere_vizibile(*doc), x, y);
    } catch (const operatii::EroareArgument& e) {
        Q_EMIT mesaj(e.mesaj());
        return;
    }
    if (!r) return;
    _cu_restaurare([&] {
        memoreaza();
        _inlocuieste({nume}, r->forme, nume);
    });
}

} // namespace editor
