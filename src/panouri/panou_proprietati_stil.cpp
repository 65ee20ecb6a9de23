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

// The handler keeps its own copy of the names, so a choice goes to the shapes the page was built
// for. A name that is not found leaves the first layer showing, which the caller has to clear if
// it would mislead.
QComboBox* PanouProprietati::_combo_layer(const QStringList& nume, const QString& curent) {
    auto* c = new QComboBox;
    for (const model::Layer& l : ed->doc->layere)
        c->addItem(l.nume);
    const int i = c->findText(curent);
    if (i >= 0) c->setCurrentIndex(i);
    // Connected last, so that selecting the current layer does not send a change.
    connect(c, &QComboBox::currentTextChanged, this,
            [this, nume](const QString& t) { ed->seteaza_layer(nume, t); });
    return c;
}

// A missing color still means an outline; only a color that is present but empty means none.
bool PanouProprietati::cu_linie(const model::Forma& f) {
    return f.tip != model::TEXT && !(f.culoare && f.culoare->isEmpty());
}

// Here a missing fill and an empty one both mean no fill, and the listed kinds have none even if
// the field is set.
bool PanouProprietati::cu_umplere(const model::Forma& f) {
    static const QSet<QString> fara_umplere = {model::LINIE, model::ARC, model::COTA, model::TEXT};
    return f.umplere && !f.umplere->isEmpty() && !fara_umplere.contains(f.tip);
}

// The width and opacity come from the first shape, so the list must not be empty, and differing
// values are not marked. One shape with a line or fill is enough to show that row. Group names are
// kept once each and sorted.
PanouProprietati::Stil PanouProprietati::_stil(const QList<model::FormaPtr>& forme) {
    Stil s;
    s.grosime = forme.first()->grosime;
    s.opacitate = forme.first()->opacitate;
    QSet<QString> grupuri;
    for (const model::FormaPtr& f : forme) {
        s.cu_linie = s.cu_linie || cu_linie(*f);
        s.cu_umplere = s.cu_umplere || cu_umplere(*f);
        if (f->grup && !grupuri.contains(*f->grup)) {
            grupuri.insert(*f->grup);
            s.grupuri.append(*f->grup);
        }
    }
    std::sort(s.grupuri.begin(), s.grupuri.end());
    return s;
}

void PanouProprietati::_randuri_stil(QFormLayout* form, const QList<model::FormaPtr>& forme) {
    QStringList nume;
    for (const model::FormaPtr& f : forme)
        nume.append(f->nume);
    _randuri_stil(form, nume, _stil(forme));
}

// Takes names and a ready style, so the several-shapes page can reuse what _multe gathered without
// another pass.
void PanouProprietati::_randuri_stil(QFormLayout* form, const QStringList& nume, const Stil& stil) {
    if (stil.cu_linie) {
        auto* g = new comenzi::CasetaNumar;
        g->setRange(0, 100);
        g->setDecimals(2);
        g->setSingleStep(0.1);
        g->setSuffix(QStringLiteral(" mm"));
        // Qt shows this text in place of the minimum, here 0, so a shape without a width reads as
        // thin.
        g->setSpecialValueText(limbi::tr("thin"));
        g->setValue(stil.grosime.value_or(0.0));
        g->setToolTip(limbi::tr("Outline thickness, in mm (exported the same way to PDF / SVG / "
                                "EPS / PNG, and to DXF as line weight). Thin = cutting line, as "
                                "fine as possible."));
        // The width is sent when editing ends, the transparency below at every change of value.
        connect(g, &QDoubleSpinBox::editingFinished, this,
                [this, g, nume] { ed->seteaza_stil(nume, g->value()); });
        form->addRow(limbi::tr("Line"), g);
    }

    if (stil.cu_umplere) {
        auto* t = new comenzi::CasetaIntreg;
        t->setRange(0, 100);
        t->setSuffix(QStringLiteral(" %"));
        // Rounding has to come before the cast: opacity 0.9 gives 9.999999999999998, which the
        // cast alone would cut to 9 instead of 10.
        t->setValue(static_cast<int>(numere::rotunjeste_par((1.0 - stil.opacitate) * 100.0)));
        t->setToolTip(limbi::tr("Fill transparency: 0 % = solid, 100 % = invisible. What is "
                                "underneath shows through."));
        // The reverse conversion: 30 % is sent as opacity 0.7, with no width given.
        connect(t, &QSpinBox::valueChanged, this,
                [this, nume](int v) { ed->seteaza_stil(nume, std::nullopt, 1.0 - v / 100.0); });
        form->addRow(limbi::tr("Transparency"), t);
    }

    if (!stil.grupuri.isEmpty()) {
        form->addRow(limbi::tr("Group"),
                     _info(stil.grupuri.join(QStringLiteral(", ")) +
                           limbi::tr("  (Ctrl+click = just one; Ctrl+Shift+G = ungroup)")));
    }
}

} // namespace panouri
