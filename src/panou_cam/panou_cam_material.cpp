// The machine and material selectors: the lists they fill, the rows they
// show, every change carried into the job, and the machine's default
// material kept or taken back.

#include "panou_cam/panou_cam.h"

#include "baza/numere.h"
#include "cam/post.h"
#include "cam/profiluri.h"
#include "comenzi/dialoguri.h"
#include "editor/editor.h"
#include "fereastra_profiluri/fereastra_profiluri.h"
#include "fereastra_scule/fereastra_scule.h"
#include "limbi/limbi.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTimer>
#include <cmath>
#include <numbers>

namespace panou_cam {

using lucrare::Lucrare;
using lucrare::Material;
using model::Json;
using profiluri::Profil;

namespace {

// The default-material keys "Back to default" takes, in order, and "Keep as
// default" writes (all but "gap").
const char* const CHEI_IMPLICITE[] = {"grosime", "z0", "origine", "safe_z", "gap", "martir", "tip"};

// Maps a key to the number field it fills, as a pointer into m that is good only while m lives.
// Null for the text keys, which is how _material_din_profil tells the two kinds apart.
double* camp_real(Material& m, std::string_view k) {
    if (k == "grosime") return &m.grosime;
    if (k == "safe_z") return &m.safe_z;
    if (k == "gap") return &m.gap;
    if (k == "martir") return &m.martir;
    return nullptr;
}

// The same mapping for the text fields; null for a key that is not one of them.
QString* camp_text(Material& m, std::string_view k) {
    if (k == "z0") return &m.z0;
    if (k == "origine") return &m.origine;
    if (k == "tip") return &m.tip;
    return nullptr;
}

// Does not return, so the caller may use the value right after its check. The value is shown as
// JSON, so the text 18 appears in quotes and the number without.
[[noreturn]] void valoare_rea(const Profil& p, const char* cheie, const Json& v) {
    throw Eroare(limbi::tr("The default material of the machine {nume} holds \"{valoare}\" for "
                    "\"{cheie}\", which is not a usable value.",
                    {{QStringLiteral("nume"), p.nume},
                     {QStringLiteral("cheie"), QString::fromLatin1(cheie)},
                     {QStringLiteral("valoare"), QString::fromStdString(v.dump())}}));
}

} // namespace

// Fills the machine list and selects the machine the job belongs to. Each entry carries its
// profile name; an entry with empty data stands for the drawing's own postprocessor. The hint text
// and the material list read the current entry, so they are redone after the selection.
void DocherCAM::_umple_post(const Material& m) {
    {
        // Blocked only while the list changes, so that no half-filled state is carried into the
        // job by _material_schimbat.
        const QSignalBlocker b(post);
        post->clear();
        for (const Profil& p : profiluri::toate()) {
            post->addItem(p.nume, p.nume);
            post->setItemData(post->count() - 1, p.rezumat(), Qt::ToolTipRole);
        }
        // Stays -1 when the job names no machine or names one that is not in the list; the branch
        // below then decides.
        int k = m.profil.isEmpty() ? -1 : _index_date(*post, QVariant(m.profil));
        if (k >= 0) {
            // Showing a drawing makes its machine the program's machine.
            if (profiluri::activ().nume != m.profil) profiluri::alege(m.profil);
        } else {
            const Profil activ = profiluri::activ();
            const auto pp = post::gaseste(m.post);
            const auto pa = activ.postprocesor();
            // A job without a machine whose postprocessor is the active machine's is shown as that
            // machine. A job that names an unlisted machine does not get this, even with the same
            // postprocessor.
            if (m.profil.isEmpty() && pp && pa && pp->nume == pa->nume) {
                k = _index_date(*post, QVariant(activ.nume));
            } else if (pp) {
                // Placed first and given empty data, so that a later change of some other field
                // finds no machine name and leaves the job's machine and postprocessor alone.
                post->insertItem(0, limbi::tr("{p} (from the drawing)", {{QStringLiteral("p"), pp->nume}}),
                                 QString());
                k = 0;
            }
        }
        // With no match at all k is still -1, and the first entry is shown.
        if (post->count() > 0) post->setCurrentIndex(std::max(0, k));
    }
    _text_profil(m);
    _umple_materiale(m);
}

// Lists the materials of the machine shown, or of the active machine when the shown entry names
// none or its profile is not found.
void DocherCAM::_umple_materiale(const Material& m) {
    const QString nume = post->currentData().toString();
    std::optional<Profil> sursa = nume.isEmpty() ? std::nullopt : profiluri::gaseste(nume);
    if (!sursa) sursa = profiluri::activ();
    const QSignalBlocker b(c_mat);
    c_mat->clear();
    c_mat->addItem(limbi::tr("Any (base values)"), QString());
    for (const QString& n : sursa->materiale)
        c_mat->addItem(n, n);
    // A type the machine does not list gets its own entry. Otherwise the list would fall back to
    // index 0, and the next change of any field would write an empty type over the job's.
    if (!m.tip.isEmpty() && _index_date(*c_mat, QVariant(m.tip)) < 0) c_mat->addItem(m.tip, m.tip);
    c_mat->setCurrentIndex(std::max(0, _index_date(*c_mat, QVariant(m.tip))));
}

// Offers the Z zero choices of a flat sheet or a cylinder and keeps the given key when the new
// list has it, else the first entry. Blocked, so the caller decides when the job is written.
void DocherCAM::_umple_z0(bool rotativ, const QString& cheie) {
    const QSignalBlocker b(z0);
    z0->clear();
    for (const auto& [k, eticheta] : lucrare::alegeri_z0(rotativ))
        z0->addItem(eticheta, k);
    z0->setCurrentIndex(std::max(0, _index_date(*z0, QVariant(cheie))));
}

// Shows the rows that fit the shape: thickness for a sheet, diameter and circumference for a
// cylinder. The spoilboard counts only for a sheet with Z zero on the machine table.
void DocherCAM::_martir_vizibil() {
    const bool cilindru = forma_mat->currentData().toBool();
    f_mat->setRowVisible(martir, !cilindru && z0->currentData().toString() == u"masina");
    f_mat->setRowVisible(grosime, !cilindru);
    f_mat->setRowVisible(diametru, cilindru);
    f_mat->setRowVisible(circ, cilindru);
    // Worked out from the field, not the job, to one decimal: a diameter of 50 gives 157.1.
    circ->setText(limbi::tr("Once around = {c} mm of the drawing (in Y)",
                     {{QStringLiteral("c"), QString::fromStdString(numere::fix(
                                                std::numbers::pi * diametru->value(), 1))}}));
}

// Describes the shown machine, or the job's postprocessor when the entry names no machine; with
// neither, the text is emptied.
void DocherCAM::_text_profil(const Material& m) {
    const QString nume = post->currentData().toString();
    const std::optional<Profil> p = nume.isEmpty() ? std::nullopt : profiluri::gaseste(nume);
    QString text;
    if (p) {
        text = p->rezumat();
        // Only the first separator becomes a line break. It is 3 characters long, the dot and the
        // space on each side.
        const qsizetype i = text.indexOf(QStringLiteral(" · "));
        if (i >= 0) text.replace(i, 3, QStringLiteral("\n"));
    } else if (const auto pp = post::gaseste(m.post)) {
        text = pp->descriere();
    }
    t_profil->setText(text);
    // The hint is taken after the new text is set, so the label has room for both lines.
    t_profil->setMinimumHeight(t_profil->sizeHint().height());
}

// The machine the job names, or nothing when it names none or the profile no longer exists. The
// default-material commands then use the active machine.
std::optional<Profil> DocherCAM::_profil_desen() const {
    const Material m = _lucrare().material;
    if (m.profil.isEmpty()) return std::nullopt;
    return profiluri::gaseste(m.profil);
}

// The Z zero list is changed before the job is written, because _material_schimbat reads its
// current entry. The refill is silent, so one change of shape makes one write.
void DocherCAM::_forma_schimbata() {
    // "fata" is in both lists; any other key falls back to it.
    _umple_z0(forma_mat->currentData().toBool(), z0->currentData().toString());
    _material_schimbat();
}

// Takes every material field of the page into the job, whichever one changed, so the fields must
// already show the job's values when this runs. Values with no field here, such as gap, stay as
// read from the drawing.
void DocherCAM::_material_schimbat() {
    Lucrare luc = _lucrare();
    Material& m = luc.material;
    m.grosime = grosime->value();
    m.safe_z = safe->value();
    m.z0 = z0->currentData().toString();
    m.origine = origine->currentData().toString();
    m.martir = martir->value();
    m.tip = c_mat->currentData().toString();
    m.rotativ = forma_mat->currentData().toBool();
    m.diametru = diametru->value();
    _martir_vizibil();
    // The entry of the drawing's own post-processor names no machine: the
    // job keeps its own.
    const QString nume = post->currentData().toString();
    if (!nume.isEmpty())
        if (const auto p = profiluri::gaseste(nume)) {
            // Choosing a machine for the drawing also makes it the program's active machine; the
            // job gets its name and its postprocessor together.
            profiluri::alege(p->nume);
            m.profil = p->nume;
            m.post = p->post;
        }
    _text_profil(m);
    _scrie(luc);
}

// Stores the material shown in the fields as the machine's default. Keys it does not write, such
// as gap, stay as they were in the profile.
void DocherCAM::_material_implicit() {
    std::optional<Profil> p = _profil_desen();
    if (!p) p = profiluri::activ();
    Json& d = p->material;
    // A profile without a material object gets an empty one, so the keys below can be set.
    if (!d.is_object()) d = Json::object();
    d["grosime"] = grosime->value();
    d["z0"] = z0->currentData().toString().toStdString();
    d["origine"] = origine->currentData().toString().toStdString();
    d["safe_z"] = safe->value();
    d["martir"] = martir->value();
    d["tip"] = c_mat->currentData().toString().toStdString();
    profiluri::salveaza(*p);

    // Each press puts its own text back.
    QPushButton* b = b_impl[0];
    b->setText(limbi::tr("Saved ✓"));
    // The button is the timer's context: if the page is destroyed within the 1.5 seconds, the call
    // is dropped and does not touch a deleted button.
    QTimer::singleShot(1500, b, [b] { b->setText(limbi::tr("Keep as default")); });
}

// Puts the machine's default material into the job. It works on a copy read from the drawing and
// writes it at the end, so an unusable value, which throws, leaves the job as it was.
void DocherCAM::_material_din_profil() {
    std::optional<Profil> p = _profil_desen();
    if (!p) p = profiluri::activ();
    Lucrare luc = _lucrare();
    Material& m = luc.material;
    const Json& d = p->material;
    for (const char* k : CHEI_IMPLICITE) {
        const auto it = d.is_object() ? d.find(k) : d.end();
        // A key the profile lacks leaves the job's value in place.
        if (it == d.end()) continue;
        const Json& v = *it;
        if (double* x = camp_real(m, k)) {
            std::optional<double> r;
            // Numbers may also be stored as true or false, or as text: both 18 and "18" are
            // accepted.
            if (v.is_number() || v.is_boolean())
                r = model::ca_real(v);
            else if (v.is_string())
                r = numere::real_din_text(QString::fromStdString(v.get<std::string>()));
            // Text that is no number, other JSON types and infinite or undefined numbers are
            // refused before the field is touched.
            if (!r || !std::isfinite(*r)) valoare_rea(*p, k, v);
            *x = *r;
        } else if (QString* t = camp_text(m, k)) {
            // A number in a text field is accepted and turned into its text; other types are
            // refused.
            if (!v.is_string() && !v.is_number()) valoare_rea(*p, k, v);
            *t = model::ca_text(v);
        }
    }
    // The fields are brought in step before the write, so what the page shows agrees with the job
    // when the refresh starts.
    _sincronizeaza_material(m);
    _scrie(luc);
}

void DocherCAM::_profiluri() {
    QString alege = post->currentData().toString();
    // The entry for the drawing's own postprocessor has no name, so the dialog then opens on the
    // active machine.
    if (alege.isEmpty()) alege = profiluri::activ().nume;
    fereastra_profiluri::DialogProfiluri d(this, alege);
    comenzi::dialoguri().ruleaza(d);

    Material m = _lucrare().material;
    // The choice in d.ales decides, not the dialog's result, which is ignored here. It is put into
    // a copy of the material so that _umple_post selects it; the job itself is written by
    // _material_schimbat below.
    if (d.ales) {
        m.profil = *d.ales;
        if (const auto p = profiluri::gaseste(*d.ales)) m.post = p->post;
    }
    // Profiles may have been made, copied, renamed or deleted there.
    _umple_post(m);
    // The chosen machine goes into the job with the material as shown; the
    // machine's defaults replace nothing the user set.
    if (d.ales)
        _material_schimbat();
    else
        _recalculeaza();
}

// Opens the tool library and then redoes the texts that depend on it. The refills are silent, so
// the job is not written here.
void DocherCAM::_biblioteca() {
    fereastra_scule::DialogScule d(this);
    comenzi::dialoguri().ruleaza(d);
    // Material names may have been added, removed or renamed, and the
    // machine's summary counts its tools.
    _umple_materiale(_lucrare().material);
    _text_profil(_lucrare().material);
}

// The drawing's layers as pairs of name and colour, in the drawing's order, for the operation
// dialog.
std::vector<std::pair<QString, QString>> DocherCAM::_layere() const {
    std::vector<std::pair<QString, QString>> r;
    for (const auto& l : ed->doc->layere)
        r.emplace_back(l.nume, l.culoare);
    return r;
}

} // namespace panou_cam
