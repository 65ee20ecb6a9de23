// The job between the page and the drawing: read afresh, written whole as
// one undo step, and the material fields brought in step with it.

#include "panou_cam/panou_cam.h"

#include "cam/post.h"
#include "cam/profiluri.h"
#include "editor/editor.h"
#include "limbi/limbi.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QSignalBlocker>

namespace panou_cam {

using lucrare::Lucrare;
using lucrare::Material;

namespace {

void alege_linistit(QComboBox* c, const QVariant& v) {
    const int i = _index_date(*c, v);
    if (i < 0 || i == c->currentIndex()) return;
    const QSignalBlocker b(c);
    c->setCurrentIndex(i);
}

} // namespace

Lucrare DocherCAM::_lucrare() const {
    Lucrare luc = Lucrare::din_document(*ed->doc);
    // An empty section is no job: until the first write the drawing follows
    // the active machine.
    if (ed->doc->cam.empty()) luc.material = material_nou(profiluri::activ());
    return luc;
}

void DocherCAM::_scrie(const Lucrare& luc) {
    {
        const auto pas = ed->un_pas();
        luc.in_document(*ed->doc);
    }
    ed->modificat = true;
    Q_EMIT ed->schimbat();
}

void DocherCAM::_sincronizeaza_material(const Material& m) {
    if (forma_mat->currentData().toBool() != m.rotativ) {
        const QSignalBlocker b(forma_mat);
        forma_mat->setCurrentIndex(std::max(0, _index_date(*forma_mat, QVariant(m.rotativ))));
    }
    // Both shapes offer "fata": the count tells which list is shown.
    if (_index_date(*z0, QVariant(m.z0)) < 0 ||
        z0->count() != static_cast<int>(lucrare::alegeri_z0(m.rotativ).size()))
        _umple_z0(m.rotativ, m.z0);

    _pune_valoare(grosime, m.grosime);
    _pune_valoare(safe, m.safe_z);
    _pune_valoare(martir, m.martir);
    _pune_valoare(diametru, m.diametru);

    if (_index_date(*c_mat, QVariant(m.tip)) < 0) _umple_materiale(m);
    alege_linistit(z0, QVariant(m.z0));
    alege_linistit(origine, QVariant(m.origine));
    alege_linistit(c_mat, QVariant(m.tip));

    // Whether the machine list already shows the job's machine.
    const QString aratat = post->currentData().toString();
    bool bine;
    if (!m.profil.isEmpty() && _index_date(*post, QVariant(m.profil)) >= 0) {
        bine = aratat == m.profil;
    } else if (!aratat.isEmpty()) {
        bine = false;
        if (m.profil.isEmpty())
            if (const auto p = profiluri::gaseste(aratat))
                if (const auto a = p->postprocesor())
                    if (const auto b = post::gaseste(m.post)) bine = a->nume == b->nume;
    } else {
        const auto pp = post::gaseste(m.post);
        bine = post->currentText() ==
               limbi::tr("{p} (from the drawing)", {{QStringLiteral("p"), pp ? pp->nume : QString()}});
    }
    if (!bine) _umple_post(m);

    _martir_vizibil();
}

} // namespace panou_cam
