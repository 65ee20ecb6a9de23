// The step and repeat page: copies shifted by an offset or a gap per axis.

#include "andocari/andocari.h"

#include "comenzi/caseta_numar.h"
#include "editor/editor.h"
#include "limbi/limbi.h"

#include <QPushButton>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QSpinBox>

namespace andocari {

// Each axis gets the same group of type, distance and direction, and nothing is computed until
// Apply is pressed. The selection can therefore change after the page is filled in, and a gap
// still uses its current size.
DocherRepetare::DocherRepetare(editor::Editor& ed_, plansa::Plansa& plansa)
    : _Docher(ed_, plansa) {
    // Builds one axis and stores its widgets in campuri under the key that pas() looks up. The
    // order of the three types matters: pas() tests their index, 0 for offset and 1 for gap, with
    // None adding nothing.
    const auto axa = [this](const QString& cheie, const QString& titlu, int tip, double d,
                            const QString& inainte, const QString& inapoi) {
        auto* g = new QGroupBox(titlu);
        auto* f = new QFormLayout(g);
        Axa a{new QComboBox, _numar(-100000, 100000, d), new QComboBox};
        a.tip->addItems({limbi::tr("Offset"), limbi::tr("Gap between shapes"), limbi::tr("None")});
        a.tip->setCurrentIndex(tip);
        a.tip->setToolTip(limbi::tr("Offset = how far each copy moves; gap = the empty space "
                                    "between shapes (the selection size is added)."));
        // Index 1 is the entry that negates the step in pas(), so right and up have to stay first.
        a.directie->addItems({inainte, inapoi});
        f->addRow(limbi::tr("Type"), a.tip);
        f->addRow(limbi::tr("Distance"), a.distanta);
        f->addRow(limbi::tr("Direction"), a.directie);
        campuri[cheie] = a;
        lay->addWidget(g);
    };
    axa(QStringLiteral("x"), limbi::tr("Horizontal"), 0, 50, limbi::tr("Right"),
        limbi::tr("Left"));
    // Vertical starts at None, so the untouched page gives a step of (50, 0).
    axa(QStringLiteral("y"), limbi::tr("Vertical"), 2, 0, limbi::tr("Up"), limbi::tr("Down"));
    auto* f = new QFormLayout;
    copii = new comenzi::CasetaIntreg;
    copii->setRange(1, 1000);
    copii->setValue(3);
    f->addRow(limbi::tr("Number of copies"), copii);
    lay->addLayout(f);
    lay->addWidget(_aplica(limbi::tr("Apply"), [this] { aplica(); }));
    _gata();
}

// With no selection or no box, c stays at zeros and a gap counts as a plain offset.
std::array<double, 2> DocherRepetare::pas() const {
    std::array<double, 4> c{0, 0, 0, 0};
    if (!ed->selectie.isEmpty())
        if (const auto b = ed->_cutie_forme(ed->forme_selectate())) c = {(*b)[0], (*b)[1], (*b)[2], (*b)[3]};
    std::array<double, 2> r{};
    int k = 0;
    for (const char* cheie : {"x", "y"}) {
        const Axa& a = campuri.at(QString::fromLatin1(cheie));
        double d = 0.0;
        // A gap adds the selection's extent on that axis: a box from x = 10 to 50 with a gap of 5
        // gives 40 + 5 = 45.
        if (a.tip->currentIndex() == 0)
            d = a.distanta->value();
        else if (a.tip->currentIndex() == 1)
            d = a.distanta->value() + (c[static_cast<size_t>(k + 2)] - c[static_cast<size_t>(k)]);
        // The sign is applied last, to extent and gap together, so those 45 become -45 towards the
        // left.
        r[static_cast<size_t>(k)] = a.directie->currentIndex() == 1 ? -d : d;
        ++k;
    }
    return r;
}

void DocherRepetare::aplica() {
    if (ed->selectie.isEmpty()) {
        Q_EMIT ed->mesaj(limbi::tr("Select the shapes first."));
        return;
    }
    const auto [dx, dy] = pas();
    ed->repeta(copii->value(), dx, dy);
}

} // namespace andocari
