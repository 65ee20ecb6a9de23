// The rows that the one-shape and several-shape pages share: the layer
// choice and the style rows (line width, fill transparency, group note).

#include "baza/numere.h"
#include "comenzi/caseta_numar.h"
#include "editor/editor.h"
#include "limbi/limbi.h"
#include "model/model.h"
#include "panouri/panouri.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLabel>
#include <QSet>
#include <QSpinBox>
#include <algorithm>

namespace panouri {

QComboBox* PanouProprietati::_combo_layer(const QStringList& nume, const QString& curent) {
    auto* c = new QComboBox;
    for (const model::Layer& l : ed->doc->layere)
        c->addItem(l.nume);
    const int i = c->findText(curent);
    if (i >= 0) c->setCurrentIndex(i);
    connect(c, &QComboBox::currentTextChanged, this,
            [this, nume](const QString& t) { ed->seteaza_layer(nume, t); });
    return c;
}

void PanouProprietati::_randuri_stil(QFormLayout* form, const QList<model::FormaPtr>& forme) {
    QStringList nume;
    for (const model::FormaPtr& f : forme)
        nume.append(f->nume);
    const model::Forma& prima = *forme.first();

    const bool cu_linie = std::any_of(forme.cbegin(), forme.cend(), [](const model::FormaPtr& f) {
        return f->tip != model::TEXT && !(f->culoare && f->culoare->isEmpty());
    });
    if (cu_linie) {
        auto* g = new comenzi::CasetaNumar;
        g->setRange(0, 100);
        g->setDecimals(2);
        g->setSingleStep(0.1);
        g->setSuffix(QStringLiteral(" mm"));
        g->setSpecialValueText(limbi::tr("thin"));
        g->setValue(prima.grosime.value_or(0.0));
        g->setToolTip(limbi::tr("Outline thickness, in mm (exported the same way to PDF / SVG / "
                                "EPS / PNG, and to DXF as line weight). Thin = cutting line, as "
                                "fine as possible."));
        connect(g, &QDoubleSpinBox::editingFinished, this,
                [this, g, nume] { ed->seteaza_stil(nume, g->value()); });
        form->addRow(limbi::tr("Line"), g);
    }

    static const QSet<QString> fara_umplere = {model::LINIE, model::ARC, model::COTA, model::TEXT};
    const bool cu_umplere = std::any_of(forme.cbegin(), forme.cend(), [](const model::FormaPtr& f) {
        return f->umplere && !f->umplere->isEmpty() && !fara_umplere.contains(f->tip);
    });
    if (cu_umplere) {
        auto* t = new comenzi::CasetaIntreg;
        t->setRange(0, 100);
        t->setSuffix(QStringLiteral(" %"));
        t->setValue(static_cast<int>(numere::rotunjeste_par((1.0 - prima.opacitate) * 100.0)));
        t->setToolTip(limbi::tr("Fill transparency: 0 % = solid, 100 % = invisible. What is "
                                "underneath shows through."));
        connect(t, &QSpinBox::valueChanged, this,
                [this, nume](int v) { ed->seteaza_stil(nume, std::nullopt, 1.0 - v / 100.0); });
        form->addRow(limbi::tr("Transparency"), t);
    }

    QStringList grupuri;
    for (const model::FormaPtr& f : forme)
        if (f->grup && !grupuri.contains(*f->grup)) grupuri.append(*f->grup);
    if (!grupuri.isEmpty()) {
        std::sort(grupuri.begin(), grupuri.end());
        form->addRow(limbi::tr("Group"),
                     _info(grupuri.join(QStringLiteral(", ")) +
                           limbi::tr("  (Ctrl+click = just one; Ctrl+Shift+G = ungroup)")));
    }
}

} // namespace panouri
