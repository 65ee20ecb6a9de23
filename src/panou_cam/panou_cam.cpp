// The helpers that the CAM page and the operation dialog share.

#include "panou_cam/panou_cam.h"

#include "cam/profiluri.h"
#include "comenzi/caseta_numar.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QSignalBlocker>
#include <cmath>

namespace panou_cam {

std::unique_ptr<QSettings> _setari() {
    return std::make_unique<QSettings>(QStringLiteral("Quilvane"), QStringLiteral("Quilvane"));
}

QDoubleSpinBox* _numar(double minim, double maxim, double val, const QString& sufix,
                       int zecimale) {
    // The box has no parent yet: the caller must place it in a layout or under a widget that will
    // own it.
    auto* s = new comenzi::CasetaNumar;
    s->setRange(minim, maxim);
    s->setDecimals(zecimale);
    s->setValue(val);
    s->setSuffix(sufix);
    s->setKeyboardTracking(false);
    return s;
}

void _pune_valoare(QDoubleSpinBox* s, double v) {
    // The box's value is already rounded to its decimals: with two, 1.234 shows as 1.23, so the
    // gap of 0.004 sets it again on each call, unheard thanks to the blocker.
    if (std::abs(s->value() - v) <= TOL_LUNGIME) return;
    const QSignalBlocker b(s);
    s->setValue(v);
}

Perechi perechi(const lucrare::Alegeri& alegeri) {
    Perechi r;
    r.reserve(alegeri.size());
    for (const auto& [cheie, eticheta] : alegeri)
        r.emplace_back(QVariant(cheie), eticheta);
    return r;
}

QComboBox* _combo(const Perechi& perechi, const QVariant& curent) {
    auto* c = new QComboBox;
    for (const auto& [cheie, eticheta] : perechi)
        c->addItem(eticheta, cheie);
    // A missing `curent` gives -1, which max lifts to entry 0; an empty list is left alone, having
    // no entry 0.
    if (c->count() > 0) c->setCurrentIndex(std::max(0, _index_date(*c, curent)));
    return c;
}

int _index_date(const QComboBox& c, const QVariant& v) {
    for (int i = 0; i < c.count(); ++i)
        if (c.itemData(i) == v) return i;
    return -1;
}

QLabel* _info(const QString& text) {
    auto* l = new QLabel(text);
    l->setWordWrap(true);
    l->setStyleSheet(QStringLiteral("color:#666"));
    return l;
}

lucrare::Material material_nou(const profiluri::Profil& profil) {
    // Works on a copy, so the profile stays as it is; a material that is no object counts as
    // empty.
    model::Json d = profil.material.is_object() ? profil.material : model::Json::object();
    // Written after the copy, so the machine's own values replace any stored under these two keys.
    d["post"] = profil.post.toStdString();
    d["profil"] = profil.nume.toStdString();
    return lucrare::Material::din_dict(d);
}

std::optional<model::Json> id_scula(const model::Json& scula) {
    if (!scula.is_object()) return std::nullopt;
    const auto it = scula.find("id");
    if (it == scula.end()) return std::nullopt;
    // An "id" that is present but null is returned as a null value, which differs from none.
    return *it;
}

QList<int> intrari_reper(const QComboBox& lista, const lucrare::Material& m) {
    QList<int> r;
    const std::optional<model::Json> id = id_scula(m.reper_scula);
    for (int i = 1; i < lista.count(); ++i)
        if (id_scula(lista.itemData(i).value<model::Json>()) == id) r << i;
    return r;
}

QString text_scula(int numar, const QString& nume) {
    // The name goes in last, so a "%1" inside it stays as typed.
    return QStringLiteral("T%1 \u00b7 %2").arg(numar).arg(nume);
}

} // namespace panou_cam
