// The contour page: edits the canvas's contour values, which the window's
// contour toolbar and the canvas's contour tool share, and applies them.

#include "andocari/andocari.h"

#include "comenzi/caseta_numar.h"
#include "editor/editor.h"
#include "limbi/limbi.h"
#include "plansa/plansa.h"

#include <QLabel>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>

namespace andocari {

// Binds four controls to contour values that live on the canvas. A change by the user is written
// to the canvas and announced with contur_schimbat; the same signal, from here or from the tool
// bar, brings the page back to _arata, which shows the canvas's values again. Apply therefore
// reads the canvas and not the controls.
DocherContur::DocherContur(editor::Editor& ed_, plansa::Plansa& plansa)
    : _Docher(ed_, plansa), sens(new QComboBox), pasi(new comenzi::CasetaIntreg),
      colt(new QComboBox) {
    auto* f = new QFormLayout;
    sens->addItems({limbi::tr("Outside"), limbi::tr("Inside")});
    dist = _numar(0.01, 10000, pl->contur_distanta, QStringLiteral(" mm"), 2);
    pasi->setRange(1, 100);
    colt->addItems({limbi::tr("Rounded"), limbi::tr("Straight")});
    // Comes after the ranges and items are set, because a spin box clamps a value to the range it
    // has at that moment.
    _arata();
    connect(sens, &QComboBox::currentIndexChanged, this, [this](int i) {
        pl->contur_exterior = i == 0;
        Q_EMIT pl->contur_schimbat();
    });
    connect(dist, &QDoubleSpinBox::valueChanged, this, [this](double v) {
        pl->contur_distanta = v;
        Q_EMIT pl->contur_schimbat();
    });
    connect(pasi, &QSpinBox::valueChanged, this, [this](int v) {
        pl->contur_pasi = v;
        Q_EMIT pl->contur_schimbat();
    });
    connect(colt, &QComboBox::currentIndexChanged, this, [this](int i) {
        pl->contur_rotund = i == 0;
        Q_EMIT pl->contur_schimbat();
    });
    // The contour tool bar edits the same values: both show them alike.
    connect(pl, &plansa::Plansa::contur_schimbat, this, &DocherContur::_arata);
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

void DocherContur::_arata() {
    // Without the blockers, showing a value changed elsewhere would write it back to the canvas
    // and announce it a second time.
    const QSignalBlocker b1(sens), b2(dist), b3(pasi), b4(colt);
    sens->setCurrentIndex(pl->contur_exterior ? 0 : 1);
    // A box with the focus is left alone, so that a refresh does not overwrite what is being
    // typed; the same holds for the steps.
    if (!dist->hasFocus()) dist->setValue(pl->contur_distanta);
    if (!pasi->hasFocus()) pasi->setValue(pl->contur_pasi);
    colt->setCurrentIndex(pl->contur_rotund ? 0 : 1);
}

} // namespace andocari
