// The envelope page: starts the canvas's envelope edit, chooses its side
// mode and applies or cancels it; the edit itself is the canvas's.

#include "andocari/andocari.h"

#include "anvelopa/anvelopa.h"
#include "limbi/limbi.h"
#include "plansa/plansa.h"

#include <QLabel>
#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace andocari {

namespace {

// Starts, steers and ends the canvas's envelope edit, while the page itself holds no more than a
// copy of whether one is running. A mode button's id is its position in anvelopa::MODURI(), and
// this function turns the position back into the key the canvas takes; a position outside the
// table, such as the -1 of a group with nothing checked, gives "arc". The canvas reports a start
// or an end through anvelopa_schimbata, and _stare then sets Apply and Cancel.
QString cheie_mod(int i) {
    const auto& m = anvelopa::MODURI();
    int k = 0;
    for (const auto& [cheie, eticheta] : m)
        if (k++ == i) return cheie;
    return QStringLiteral("arc");
}

} // namespace

DocherEnvelope::DocherEnvelope(editor::Editor& ed_, plansa::Plansa& plansa)
    : _Docher(ed_, plansa), mod(new QButtonGroup(this)) {
    nou = _aplica(limbi::tr("Add envelope"), [this] { _porneste(); }, QStringLiteral("envelope"));
    nou->setToolTip(limbi::tr("Puts the mesh over the selected shapes; drag its nodes on the canvas."));
    lay->addWidget(nou);

    auto* g = new QGroupBox(limbi::tr("Mode"));
    auto* v = new QVBoxLayout(g);
    int i = 0;
    for (const auto& [cheie, eticheta] : anvelopa::MODURI()) {
        auto* b = new QPushButton(eticheta);
        b->setCheckable(true);
        // The id must follow the table's order, since cheie_mod counts through the same table.
        mod->addButton(b, i++);
        v->addWidget(b);
    }
    // The second mode is the starting one, so the table needs at least two entries.
    mod->button(1)->setChecked(true);
    connect(mod, &QButtonGroup::idClicked, this,
            [this](int id) { pl->seteaza_mod_anvelopa(cheie_mod(id)); });
    lay->addWidget(g);

    auto* rand = new QHBoxLayout;
    bun = _aplica(limbi::tr("Apply"), [this] { pl->aplica_anvelopa(); });
    renunta = _aplica(limbi::tr("Cancel"), [this] { pl->renunta_anvelopa(); });
    rand->addWidget(bun);
    rand->addWidget(renunta);
    lay->addLayout(rand);
    lay->addWidget(_info(limbi::tr("Shapes become curves (text too). Enter = apply, Esc = cancel.")));
    _gata();
    connect(pl, &plansa::Plansa::anvelopa_schimbata, this, &DocherEnvelope::_stare);
    // The signal tells of changes only, so the first state is read here.
    _stare();
}

QString DocherEnvelope::_mod() const {
    return cheie_mod(mod->checkedId());
}

void DocherEnvelope::_porneste() {
    pl->porneste_anvelopa(_mod());
}

void DocherEnvelope::_stare() {
    activ = pl->anvelopa.has_value();
    bun->setEnabled(activ);
    renunta->setEnabled(activ);
}

} // namespace andocari
