// The shaping page: a boolean operation on the selection, the last selected
// shape being the target.

#include "andocari/andocari.h"

#include "editor/editor.h"
#include "icoane/icoane.h"
#include "limbi/limbi.h"

#include <QPushButton>
#include <QLabel>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QVBoxLayout>

namespace andocari {

// The list is built on the first call, and its labels keep the text tr gave then. Row order is
// shared with the combo box, which is filled from it and read back by index in aplica().
const std::vector<std::pair<QString, QString>>& DocherShaping::OPERATII() {
    static const std::vector<std::pair<QString, QString>> t = {
        {QStringLiteral("weld"), limbi::tr("Weld")},
        {QStringLiteral("trim"), limbi::tr("Trim")},
        {QStringLiteral("intersect"), limbi::tr("Intersect")},
        {QStringLiteral("simplify"), limbi::tr("Simplify")},
        {QStringLiteral("fata"), limbi::tr("Front minus Back")},
        {QStringLiteral("spate"), limbi::tr("Back minus Front")},
        {QStringLiteral("margine"), limbi::tr("Boundary")},
    };
    return t;
}

DocherShaping::DocherShaping(editor::Editor& ed_, plansa::Plansa& plansa)
    : _Docher(ed_, plansa), op(new QComboBox) {
    // The same key names the icon here and the operation in aplica(), so renaming one affects
    // both.
    for (const auto& [cheie, eticheta] : OPERATII())
        op->addItem(icoane::icoana(cheie), eticheta);
    lay->addWidget(op);
    auto* g = new QGroupBox(limbi::tr("Keep originals"));
    auto* v = new QVBoxLayout(g);
    sursa = new QCheckBox(limbi::tr("Source shapes"));
    tinta = new QCheckBox(limbi::tr("Target shape"));
    v->addWidget(sursa);
    v->addWidget(tinta);
    lay->addWidget(g);
    lay->addWidget(_info(limbi::tr("Target = the last selected shape (Shift+click it at the end). "
                                   "Sources = the other selected shapes.")));
    lay->addWidget(_aplica(limbi::tr("Apply"), [this] { aplica(); }));
    _gata();
}

// The selection goes unchecked here; the editor gets just the operation key and the two keep
// flags.
void DocherShaping::aplica() {
    // A combo box without a current entry reports -1, which would become a huge index after the
    // cast; the clamp turns it into row 0, weld.
    const int i = std::max(op->currentIndex(), 0);
    ed->operatie(OPERATII()[static_cast<size_t>(i)].first, sursa->isChecked(), tinta->isChecked());
}

} // namespace andocari
