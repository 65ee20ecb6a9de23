// The side-2 settings of a two-sided job: the turn-over line, the measured
// offset and the alignment holes, written into the job and kept in step.

#include "panou_cam/panou_cam.h"

#include "cam/scule.h"
#include "comenzi/dialoguri.h"
#include "limbi/limbi.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace panou_cam {

using lucrare::Lucrare;
using lucrare::Material;
using model::Json;

// Builds the side 2 group from the job's values and adds it to the page. It needs lay to exist
// already, and fills every field before connecting any, so that setting the starting values does
// not reach _fata2_schimbat.
void DocherCAM::_grup_fata2(const Material& m) {
    g_fata2 = new QGroupBox(limbi::tr("Side 2 (after turning the sheet over)"));
    f_fata2 = new QFormLayout(g_fata2);

    intoarcere = _combo(perechi(lucrare::alegeri_intoarcere()), QVariant(m.intoarcere));
    intoarcere->setToolTip(limbi::tr("How the sheet is turned over, around a line through the middle of "
                              "the job. Side 2 is mirrored across that line."));
    f_fata2->addRow(limbi::tr("Turn over"), intoarcere);

    dx2 = _numar(-1000, 1000, m.dx2);
    dy2 = _numar(-1000, 1000, m.dy2);
    const QString sfat = limbi::tr("A measured correction for side 2, added after mirroring (0 = none).");
    auto* r_offset = new QHBoxLayout;
    // Both offset fields share one form row, each with its own letter before it, and get the same
    // hint.
    for (const auto& [eticheta, camp] : {std::pair{"X", dx2}, std::pair{"Y", dy2}}) {
        camp->setToolTip(sfat);
        r_offset->addWidget(new QLabel(QString::fromLatin1(eticheta)));
        r_offset->addWidget(camp, 1);
    }
    f_fata2->addRow(limbi::tr("Offset"), r_offset);

    reper = new QCheckBox(limbi::tr("Alignment holes for dowels"));
    reper->setChecked(m.reper_gauri);
    reper->setToolTip(limbi::tr("Side 1 first drills 2 holes on the turn-over line, through the sheet "
                         "into the spoilboard. Put dowels in them, turn the sheet over onto the "
                         "dowels and start side 2: it lands exactly in place."));
    f_fata2->addRow(QString(), reper);

    reper_scula = new QComboBox;
    reper_scula->setToolTip(limbi::tr("The hole is as wide as the tool: choose it for your dowels."));
    reper_dist = _numar(-1000, 1000, m.reper_dist);
    reper_dist->setToolTip(limbi::tr("How far outside the job the holes are, on the turn-over line "
                              "(negative = inside the job, where there is waste material)."));
    reper_adanc = _numar(0, 50, m.reper_adanc);
    reper_adanc->setToolTip(
        limbi::tr("How deep the holes go into the spoilboard, under the material."));
    f_fata2->addRow(limbi::tr("Hole tool"), reper_scula);
    f_fata2->addRow(limbi::tr("Distance from the job"), reper_dist);
    f_fata2->addRow(limbi::tr("Into the spoilboard"), reper_adanc);
    // The fields that make sense only with alignment holes. They must be the same widgets that
    // were given to addRow, because the form finds a row to hide by its field.
    r_reper = {reper_scula, reper_dist, reper_adanc};

    // The tool list is filled here rather than at creation, since the same method refills it
    // whenever the job's tool differs from the one shown.
    _umple_reper_scula(m);
    lay->addWidget(g_fata2);
    _reper_vizibil();

    // Last, so that building writes nothing into the job.
    const auto schimbat = [this](auto&&...) { comenzi::pazeste([this] { _fata2_schimbat(); }); };
    // The handler accepts and drops whatever a signal carries, so the one lambda serves number
    // fields, lists and the check box alike.
    for (QDoubleSpinBox* s : {dx2, dy2, reper_dist, reper_adanc})
        connect(s, &QDoubleSpinBox::valueChanged, this, schimbat);
    for (QComboBox* c : {intoarcere, reper_scula})
        connect(c, &QComboBox::currentIndexChanged, this, schimbat);
    connect(reper, &QCheckBox::toggled, this, schimbat);
}

// Fills the hole tool list and selects the job's tool. Signals are blocked throughout: clearing
// and adding entries moves the current index, and each move would otherwise write a passing choice
// into the job.
void DocherCAM::_umple_reper_scula(const Material& m) {
    const QSignalBlocker b(reper_scula);
    reper_scula->clear();
    // The automatic choice carries an empty object, the same value the job holds when no tool is
    // set, so it stays at index 0 with no search.
    reper_scula->addItem(limbi::tr("Automatic (the first drill in the library)"),
                         QVariant::fromValue(Json::object()));
    // Only drills and cylindrical tools are offered, each carrying its whole record, which is what
    // _fata2_schimbat stores in the job.
    for (const scule::Scula& s : scule::biblioteca())
        if (s.tip == u"burghiu" || s.tip == u"cilindrica")
            reper_scula->addItem(text_scula(s.numar, s.nume), QVariant::fromValue(s.in_dict()));
    int k = 0;
    if (!m.reper_scula.empty()) {
        const QList<int> gasite = intrari_reper(*reper_scula, m);
        if (!gasite.isEmpty()) {
            // Several entries may match the job's tool; the first one is shown.
            k = gasite.front();
        } else {
            // A tool the library lacks stays the job's: offered as it is stored.
            const scule::Scula s = scule::Scula::din_dict(m.reper_scula);
            // The entry carries the job's own record, not one rebuilt from s, so writing it back
            // leaves the record unchanged.
            reper_scula->addItem(text_scula(s.numar, s.nume), QVariant::fromValue(m.reper_scula));
            // The added entry is the last: with the automatic entry and 4 library tools before it,
            // the count becomes 6 and the index 5.
            k = reper_scula->count() - 1;
        }
    }
    reper_scula->setCurrentIndex(k);
}

// Shows the three hole rows only while the check box is ticked. Hidden fields keep their values,
// and those are still written into the job.
void DocherCAM::_reper_vizibil() {
    for (QWidget* w : r_reper)
        f_fata2->setRowVisible(w, reper->isChecked());
}

// Carries the whole group into the job whichever field changed. The job is read afresh first, so
// operations and material values outside this group are kept as the drawing has them.
void DocherCAM::_fata2_schimbat() {
    Lucrare luc = _lucrare();
    Material& m = luc.material;
    m.intoarcere = intoarcere->currentData().toString();
    m.dx2 = dx2->value();
    m.dy2 = dy2->value();
    m.reper_gauri = reper->isChecked();
    const QVariant scula = reper_scula->currentData();
    // An entry without a JSON object counts as the automatic choice, so the job's tool is an
    // object in each case.
    m.reper_scula = scula.canConvert<Json>() ? scula.value<Json>() : Json::object();
    if (!m.reper_scula.is_object()) m.reper_scula = Json::object();
    m.reper_dist = reper_dist->value();
    m.reper_adanc = reper_adanc->value();
    _reper_vizibil();
    _scrie(luc);
}

// The opposite way of _fata2_schimbat: brings the fields in step with the job, after an undo for
// example. The setters here are blocked where they would signal, since a signal would write the
// job again and start another refresh.
void DocherCAM::_sincronizeaza_fata2(const Lucrare& luc) {
    const Material& m = luc.material;
    // The group shows only for a job with two sides, yet its fields are updated even while hidden,
    // so they are right when it appears.
    g_fata2->setVisible(luc.doua_fete());
    _pune_valoare(dx2, m.dx2);
    _pune_valoare(dy2, m.dy2);
    _pune_valoare(reper_dist, m.reper_dist);
    _pune_valoare(reper_adanc, m.reper_adanc);
    const int i = _index_date(*intoarcere, QVariant(m.intoarcere));
    // A turn-over value the list does not know gives -1 and leaves the shown entry alone.
    if (i >= 0 && i != intoarcere->currentIndex()) {
        const QSignalBlocker b(intoarcere);
        intoarcere->setCurrentIndex(i);
    }
    if (reper->isChecked() != m.reper_gauri) {
        const QSignalBlocker b(reper);
        reper->setChecked(m.reper_gauri);
    }
    // Refilling is left out while the same tool is shown, which keeps the list undisturbed during
    // ordinary refreshes.
    if (id_scula(reper_scula->currentData().value<Json>()) != id_scula(m.reper_scula))
        _umple_reper_scula(m);
    // The check box was changed with its signals blocked, so the rows must be shown or hidden
    // here.
    _reper_vizibil();
}

} // namespace panou_cam
