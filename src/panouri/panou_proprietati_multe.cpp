// The several-shapes page: what the selected shapes share and what can be
// changed for all of them at once.

#include "editor/editor.h"
#include "limbi/limbi.h"
#include "model/model.h"
#include "panouri/panouri.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSet>
#include <QVBoxLayout>

namespace panouri {

namespace {

// The rule id of a shape that is a rule's source.
std::optional<model::Json> id_regula(const model::Forma& f) {
    // A rule object without an id still gives a value, a null Json; only a shape with no rule
    // object gives nothing.
    if (!f.regula || !f.regula->is_object()) return std::nullopt;
    return f.regula->value("id", model::Json());
}

} // namespace

// Gathers in one pass what the page rows need, then adds the style from _stil. The selection must
// not be empty, because its first shape supplies the rule id that the others are compared with.
PanouProprietati::Multe PanouProprietati::_multe(const QList<model::FormaPtr>& sel) {
    Multe m;
    m.nume.reserve(sel.size());
    const std::optional<model::Json> id = id_regula(*sel.first());
    bool aceeasi = id.has_value();
    QSet<QString> layere;
    // Most shapes share their layer's text: its buffer identifies it.
    const QChar* ultim_layer = nullptr;
    for (const model::FormaPtr& f : sel) {
        m.nume.append(f->nume);
        // The buffer test is only a shortcut: equal text in another buffer still goes through the
        // set, so layers met as A, B, A are listed as A, B.
        if (f->layer.constData() != ultim_layer) {
            ultim_layer = f->layer.constData();
            if (!layere.contains(f->layer)) {
                layere.insert(f->layer);
                m.layere.append(f->layer);
            }
        }
        if (f->tip == model::DREPTUNGHI) {
            m.colturi = true;
            // Texts are collected, not values: a missing radius counts as "0", while "0" and "0.0"
            // count as two different radii.
            m.raze.insert(f->campuri.valoare(QStringLiteral("r"), QStringLiteral("0")));
        } else if (f->tip == model::POLILINIE) {
            m.colturi = true;
            m.doar_dreptunghiuri = false;
        }
        // Once one shape has no rule or another id, the flag stays false and the remaining shapes
        // are not compared.
        if (aceeasi) {
            const std::optional<model::Json> alt = id_regula(*f);
            aceeasi = alt && model::egal(*alt, *id);
        }
    }
    m.stil = _stil(sel);
    if (aceeasi) m.regula = *sel.first()->regula;
    return m;
}

// Every editor built here sends its change to the whole selection by name, except the rule
// section, which works on the first shape.
void PanouProprietati::_mai_multe(QVBoxLayout* lay, const QList<model::FormaPtr>& sel,
                                  const Multe& m) {
    const QStringList& nume = m.nume;
    // The count covers the whole selection but at most twelve names are listed: with 15 shapes the
    // title says 15, lists 12 and ends in dots.
    QString titlu =
        limbi::tr("{n} shapes selected: {nume}",
                  {{"n", sel.size()}, {"nume", nume.mid(0, 12).join(QStringLiteral(", "))}});
    if (sel.size() > 12) titlu += QStringLiteral(" ...");
    lay->addWidget(_info(titlu));

    auto* form = new QFormLayout;
    if (m.layere.size() == 1) {
        form->addRow(limbi::tr("Layer"), _combo_layer(nume, m.layere.first()));
    } else {
        // Adding items to an empty combo box makes the first one current, so the index has to be
        // cleared below for the placeholder to show.
        QComboBox* c = _combo_layer(nume, QString());
        c->setPlaceholderText(limbi::tr("(different layers)"));
        // Sends the empty layer name, which the editor ignores.
        c->setCurrentIndex(-1);
        form->addRow(limbi::tr("Layer"), c);
    }

    auto* total = new QLabel;
    total->setTextInteractionFlags(Qt::TextSelectableByMouse);
    total->setToolTip(limbi::tr("The total length of the selected outlines."));
    // The label starts empty; _arata_lungimea writes the sum into it at the next value refresh.
    _lungime = total;
    form->addRow(limbi::tr("Total length"), total);

    // The field starts filled only when there is no polyline and one radius text: rectangles with
    // "5" and "5" show 5, with "5" and "8" the placeholder.
    if (m.colturi) {
        auto* raza =
            new QLineEdit(m.doar_dreptunghiuri && m.raze.size() == 1 ? *m.raze.begin() : QString());
        raza->setPlaceholderText(limbi::tr("(different)"));
        raza->setToolTip(limbi::tr("Rounds the corners of all the selected rectangles and "
                                   "polylines (also the ones imported from DXF). 0 = sharp "
                                   "corners. For a chamfer or a notch: Corners docker."));
        const auto pune_raza = [this, raza] {
            const QString t = raza->text().trimmed();
            // editingFinished also comes when the field merely loses focus. Clearing the modified
            // mark before the call keeps Return followed by a focus loss from sending the same
            // radius twice.
            if (t.isEmpty() || !raza->isModified()) return;
            raza->setModified(false);
            ed->colturi(QStringLiteral("rotunjire"), t);
        };
        connect(raza, &QLineEdit::editingFinished, this, pune_raza);
        form->addRow(limbi::tr("Corner radius"), raza);
    }

    _randuri_stil(form, nume, m.stil);
    lay->addLayout(form);

    if (m.regula) lay->addWidget(_regula(sel.first()));
}

} // namespace panouri
