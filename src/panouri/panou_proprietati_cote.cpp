// The locked-distances section: a lock, a distance and a reference line per
// side, the fixed-size boxes between two locks, lock-all and unlock-all.

#include "editor/editor.h"
#include "icoane/icoane.h"
#include "limbi/limbi.h"
#include "model/model.h"
#include "panouri/panouri.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

namespace panouri {

// Builds the section from the shape's current locks and returns the box without a parent, for the
// caller's layout to adopt. The lambdas keep the shape's name, not the shape itself. Each side's
// widgets go into `_cote_ui`, which `construieste` clears before it builds another page.
QGroupBox* PanouProprietati::_cote(const model::FormaPtr& f) {
    const QString nume = f->nume;
    auto* g = new QGroupBox(limbi::tr("Distances (dimensions)"));
    QString tooltip = limbi::tr(
        "Distance from each side of the shape to the nearest edge.\n"
        "Checked = locked: stays that way when the surrounding shape is enlarged.\n"
        "Two locked distances in the same direction = the shape stretches between them.");
    auto* grila = new QGridLayout(g);

    // Each side takes two grid rows: the box and its field on 2 * i, the reference line on 2 * i +
    // 1. The third side (i = 2) fills rows 4 and 5.
    int i = 0;
    for (const auto& [latura, l] : model::LATURI()) {
        const model::CotaBlocata* cota = f->cote.gaseste(latura);
        auto* bifa = new QCheckBox(l.eticheta);
        // Set before `toggled` is connected: otherwise showing an existing lock would run
        // `_comuta` and lock the side again.
        bifa->setChecked(cota != nullptr);
        const QString lat = latura;
        // Made directly, not through `_camp_nou`, so `camp()` does not find it; it is kept in
        // `_cote_ui` instead.
        CampFormula* cf = new CampFormula([this, nume, lat](const QString& t) {
            return ed->seteaza_cota(nume, lat, t);
        });
        auto* eticheta = new QLabel;
        eticheta->setStyleSheet(QStringLiteral("color: #555;"));
        if (cota) {
            // A hand-edited lock without its edge reads as the left one, as the
            // calculation takes it.
            const QString muchie = cota->muchie.value_or(QStringLiteral("st"));
            eticheta->setText(limbi::tr("relative to {ref} ({muchie})",
                                        {{"ref", cota->ref},
                                         {"muchie", model::MUCHII().valoare(muchie, muchie)}}));
        } else {
            // An unlocked side has no distance to edit. The locks are part of the structural key,
            // so once one is added `_dupa_recalcul` rebuilds the page and the field comes back
            // enabled.
            cf->setEnabled(false);
        }
        connect(bifa, &QCheckBox::toggled, this,
                [this, nume, lat](bool da) { _comuta(nume, lat, da); });
        grila->addWidget(bifa, 2 * i, 0);
        grila->addWidget(cf, 2 * i, 1);
        grila->addWidget(eticheta, 2 * i + 1, 1);
        _cote_ui.append({latura, {bifa, cf, eticheta}});
        ++i;
    }

    // Row 8 is the first free one after four sides of two rows each; a longer table of sides would
    // need a higher start.
    int rand = 8;
    const bool intinde = model::SE_INTINDE().contains(f->tip);
    const struct {
        const char* axa;
        const char* a;
        const char* b;
        const char* text;
    } axe[] = {{"x", "st", "dr", "Width stays fixed (centered)"},
               {"y", "jos", "sus", "Height stays fixed (centered)"}};
    // A box appears only between two opposite locks. With all four sides locked, x goes on row 8,
    // y on row 9 and the buttons on row 10; with only jos and sus locked, y takes row 8.
    for (const auto& ax : axe) {
        if (!intinde || !f->cote.contine(QLatin1String(ax.a)) ||
            !f->cote.contine(QLatin1String(ax.b)))
            continue;
        const QString axa = QLatin1String(ax.axa);
        auto* fix = new QCheckBox(limbi::tr(ax.text));
        fix->setChecked(f->fixe.contains(axa));
        fix->setToolTip(limbi::tr("Unchecked: the shape stretches between the two distances.\n"
                                  "Checked: it keeps its size and sits midway between them."));
        connect(fix, &QCheckBox::toggled, this,
                [this, nume, axa](bool da) { ed->seteaza_fix(nume, axa, da); });
        grila->addWidget(fix, rand, 0, 1, 2);
        ++rand;
    }
    if (!intinde)
        tooltip += limbi::tr(
            "\nText does not stretch: with two distances in the same direction it sits midway "
            "between them.");
    g->setToolTip(tooltip);

    auto* butoane = new QHBoxLayout;
    butoane->addStretch(1);
    const auto buton = [](const char* icoana, const QString& sfat) {
        auto* b = new QToolButton;
        b->setAutoRaise(true);
        b->setIconSize(QSize(20, 20));
        b->setIcon(icoane::icoana(QLatin1String(icoana)));
        b->setToolTip(sfat);
        return b;
    };
    QToolButton* blocheaza = buton("lacat", limbi::tr("Lock distances to the shape it sits in"));
    connect(blocheaza, &QToolButton::clicked, this, [this, nume] { ed->blocheaza_auto({nume}); });
    QToolButton* deblocheaza =
        buton("lacat_deschis", limbi::tr("Unlock all distances (stays in place)"));
    deblocheaza->setEnabled(!f->cote.empty());
    connect(deblocheaza, &QToolButton::clicked, this, [this, nume] { ed->deblocheaza({nume}); });
    butoane->addWidget(blocheaza);
    butoane->addWidget(deblocheaza);
    grila->addLayout(butoane, rand, 0, 1, 2);
    return g;
}

// Runs inside the box's `toggled` signal, and both strings belong to that connection; they outlast
// a rebuild because `construieste` deletes the old page later. After a refusal the box is still
// ticked, so the page is rebuilt to take the tick from the shape's locks again.
void PanouProprietati::_comuta(const QString& nume, const QString& latura, bool blocata) {
    if (!blocata) {
        ed->deblocheaza({nume}, {latura});
        return;
    }
    const std::optional<QString> err = ed->blocheaza(nume, latura);
    if (err && !err->isEmpty()) {
        arata_mesaj(this, FelMesaj::Informatie, limbi::tr("Distance"), *err);
        construieste();
    }
}

} // namespace panouri
