// The contour page: edits the canvas's contour values, which the window's
// contour toolbar and the canvas's contour tool share, and applies them.

#include "andocari/andocari.h"

#include "editor/editor.h"
#include "limbi/limbi.h"
#include "plansa/plansa.h"

#include <QLabel>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QPushButton>
#include <QSpinBox>

namespace andocari {

DocherContur::DocherContur(editor::Editor& ed_, plansa::Plansa& plansa)
    : _Docher(ed_, plansa), sens(new QComboBox), pasi(new QSpinBox), colt(new QComboBox) {
    auto* f = new QFormLayout;
    sens->addItems({limbi::tr("Outside"), limbi::tr("Inside")});
    sens->setCurrentIndex(pl->contur_exterior ? 0 : 1);
    connect(sens, &QComboBox::currentIndexChanged, this,
            [this](int i) { pl->contur_exterior = i == 0; });
    dist = _numar(0.01, 10000, pl->contur_distanta, QStringLiteral(" mm"), 2);
    connect(dist, &QDoubleSpinBox::valueChanged, this, [this](double v) { pl->contur_distanta = v; });
    pasi->setRange(1, 100);
    pasi->setValue(pl->contur_pasi);
    connect(pasi, &QSpinBox::valueChanged, this, [this](int v) { pl->contur_pasi = v; });
    colt->addItems({limbi::tr("Rounded"), limbi::tr("Straight")});
    colt->setCurrentIndex(pl->contur_rotund ? 0 : 1);
    connect(colt, &QComboBox::currentIndexChanged, this,
            [this](int i) { pl->contur_rotund = i == 0; });
    f->addRow(limbi::tr("Side"), sens);
    f->addRow(limbi::tr("Distance"), dist);
    f->addRow(limbi::tr("Steps"), pasi);
    f->addRow(limbi::tr("Corners"), colt);
    lay->addLayout(f);
    lay->addWidget(
        _info(limbi::tr("The rectangle and the circle stay parametric: their contour follows the shape.")));
    lay->addWidget(_aplica(limbi::tr("Apply"), [this] {
        ed->contur(pl->contur_distanta, pl->contur_pasi, pl->contur_exterior, pl->contur_rotund);
    }));
    _gata();
}

} // namespace andocari
