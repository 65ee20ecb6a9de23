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
    if (!f.regula || !f.regula->is_object()) return std::nullopt;
    return f.regula->value("id", model::Json());
}

} // namespace

void PanouProprietati::_mai_multe(QVBoxLayout* lay, const QList<model::FormaPtr>& sel) {
    QStringList nume;
    for (const model::FormaPtr& f : sel)
        nume.append(f->nume);
    QString titlu = limbi::tr("{n} shapes selected: {nume}",
                              {{"n", sel.size()}, {"nume", nume.mid(0, 12).join(QStringLiteral(", "))}});
    if (sel.size() > 12) titlu += QStringLiteral(" ...");
    lay->addWidget(_info(titlu));

    auto* form = new QFormLayout;
    QSet<QString> layere;
    for (const model::FormaPtr& f : sel)
        layere.insert(f->layer);
    if (layere.size() == 1) {
        form->addRow(limbi::tr("Layer"), _combo_layer(nume, sel.first()->layer));
    } else {
        QComboBox* c = _combo_layer(nume, QString());
        c->setPlaceholderText(limbi::tr("(different layers)"));
        // Sends the empty layer name, which the editor ignores.
        c->setCurrentIndex(-1);
        form->addRow(limbi::tr("Layer"), c);
    }

    auto* total = new QLabel;
    total->setTextInteractionFlags(Qt::TextSelectableByMouse);
    total->setToolTip(limbi::tr("The total length of the selected outlines."));
    _lungime = total;
    form->addRow(limbi::tr("Total length"), total);

    QList<model::FormaPtr> colturi;
    for (const model::FormaPtr& f : sel)
        if (f->tip == model::DREPTUNGHI || f->tip == model::POLILINIE) colturi.append(f);
    if (!colturi.isEmpty()) {
        QSet<QString> raze;
        bool doar_dreptunghiuri = true;
        for (const model::FormaPtr& f : colturi) {
            if (f->tip == model::DREPTUNGHI)
                raze.insert(f->campuri.valoare(QStringLiteral("r"), QStringLiteral("0")));
            else
                doar_dreptunghiuri = false;
        }
        auto* raza = new QLineEdit(doar_dreptunghiuri && raze.size() == 1 ? *raze.begin()
                                                                            : QString());
        raza->setPlaceholderText(limbi::tr("(different)"));
        raza->setToolTip(limbi::tr("Rounds the corners of all the selected rectangles and "
                                   "polylines (also the ones imported from DXF). 0 = sharp "
                                   "corners. For a chamfer or a notch: Corners docker."));
        const auto pune_raza = [this, raza] {
            const QString t = raza->text().trimmed();
            if (t.isEmpty() || !raza->isModified()) return;
            raza->setModified(false);
            ed->colturi(QStringLiteral("rotunjire"), t);
        };
        connect(raza, &QLineEdit::editingFinished, this, pune_raza);
        form->addRow(limbi::tr("Corner radius"), raza);
    }

    _randuri_stil(form, sel);
    lay->addLayout(form);

    const std::optional<model::Json> id = id_regula(*sel.first());
    bool aceeasi = id.has_value();
    for (const model::FormaPtr& f : sel) {
        const std::optional<model::Json> alt = id_regula(*f);
        aceeasi = aceeasi && alt && model::egal(*alt, *id);
    }
    if (aceeasi) lay->addWidget(_regula(sel.first()));
}

} // namespace panouri
