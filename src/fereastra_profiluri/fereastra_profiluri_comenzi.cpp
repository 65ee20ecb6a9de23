// The commands of the machine profiles window: the post editor and the tool
// library on the shown profile, and the profiles made, copied, deleted,
// imported and exported.

#include "cam/scule.h"
#include "comenzi/dialoguri.h"
#include "fereastra_post/fereastra_post.h"
#include "fereastra_post/fereastra_post_intern.h"
#include "fereastra_profiluri/fereastra_profiluri.h"
#include "fereastra_scule/fereastra_scule.h"
#include "limbi/limbi.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QListWidget>
#include <QSettings>
#include <algorithm>

namespace fereastra_profiluri {

using comenzi::dialoguri;
using profiluri::Profil;

namespace {

// One remembered folder serves both import and export. It is written only after either succeeds,
// so a cancelled or failed attempt leaves it alone.
const QString CHEIE_FOLDER = QStringLiteral("cam/folder_profil");

QString filtru() {
    return limbi::tr("Machine profile (*.qvprofil)");
}

} // namespace

std::unique_ptr<QSettings> DialogProfiluri::_setari() const {
    return profiluri::_setari();
}

// Falls back to the home folder until a first import or export has stored one.
QString DialogProfiluri::_folder_start() const {
    const QString f = _setari()->value(CHEIE_FOLDER).toString();
    return f.isEmpty() ? QDir::homePath() : f;
}

void DialogProfiluri::_editeaza_post() {
    fereastra_post::DialogPost d(this, post->currentIndex() >= 0 ? post->currentData().toString()
                                                                 : QString());
    dialoguri().ruleaza(d);
    if (!profil) return;
    // The editor may have renamed or deleted posts and rewritten the
    // profiles that named them.
    if (auto g = profiluri::gaseste(profil->nume)) {
        auto nou = std::make_shared<Profil>(std::move(*g));
        std::replace(_lista.begin(), _lista.end(), profil, nou);
        profil = std::move(nou);
    }
    _incarc = true;
    _umple_post(profil->post);
    _incarc = false;
    // Called directly because the refill was silent. It stores the post now selected, which
    // matters if the profile's former post is gone, and refreshes the description and tooltip.
    _schimbat();
}

// The library gets a plain pointer to the shown record, which `profil` keeps alive while the
// dialog runs. Afterwards the materials and the tool count are read again from that same record.
void DialogProfiluri::_scule() {
    fereastra_scule::DialogScule d(this, profil.get());
    dialoguri().ruleaza(d);
    _umple_materiale();
    _arata_rest();
}

void DialogProfiluri::_nou() {
    const auto r = dialoguri().text(this, limbi::tr("New profile"),
                                    limbi::tr("Name of the machine (or client):"),
                                    profiluri::nume_liber(limbi::tr("My machine")));
    if (!r || r->trimmed().isEmpty()) return;
    Profil p;
    // The typed name goes through `nume_liber` too, since the user may replace the suggestion with
    // a name already taken.
    p.nume = profiluri::nume_liber(r->trimmed());
    const auto implicit = post::gaseste(QString());
    p.post = implicit ? implicit->nume : QString();
    for (const scule::Scula& s : scule::implicite())
        p.scule.push_back(s.in_dict());
    p.materiale = scule::materiale_implicite();
    if (!_salveaza(p, limbi::tr("New profile"))) return;
    // The new profile enters `_lista` by being read back from the store, not by being added here.
    _umple(p.nume);
}

void DialogProfiluri::_copie() {
    if (!profil) return;
    Profil c = profiluri::copie(*profil, profiluri::nume_liber(profil->nume));
    if (!_salveaza(c, limbi::tr("Copy"))) return;
    _umple(c.nume);
}

// Deletes the shown profile after a question whose default answer is No. The size check repeats
// the rule behind the disabled button and is what leaves a profile for `front()` to take below.
void DialogProfiluri::_sterge() {
    if (!profil || _lista.size() < 2) return;
    const Profil p = *profil;
    if (dialoguri().intrebare(
            this, limbi::tr("Delete"),
            limbi::tr("Delete the profile {p}, with its tools and templates?", {{"p", p.nume}}),
            QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes)
        return;
    // Asked before the deletion, while the store can still name this profile as active.
    const bool era_activ = profiluri::activ().nume == p.nume;
    // Mend: a file that cannot be deleted or written is said in a box.
    try {
        profiluri::sterge(p);
        // Reached only if the deletion did not throw, so a failed one leaves the active choice as
        // it was.
        if (era_activ) profiluri::alege(profiluri::toate().front().nume);
    } catch (const model::EroareFisier& e) {
        dialoguri().avertisment(
            this, limbi::tr("Delete"),
            limbi::tr("The file could not be written: {e}", {{"e", e.mesaj()}}));
    }
    // Runs after a failure too, so the list shows what the store really holds.
    _umple();
}

void DialogProfiluri::_importa() {
    const QString cale =
        dialoguri().deschidere(this, limbi::tr("Import a profile"), _folder_start(), filtru());
    if (cale.isEmpty()) return;
    // A file from another computer: every refusal of its content is a
    // message, and nothing is then saved.
    std::pair<Profil, QStringList> r;
    try {
        r = profiluri::importa(cale);
    } catch (const Eroare& e) {
        dialoguri().avertisment(this, limbi::tr("Import a profile"),
                                limbi::tr("The file could not be read: {e}", {{"e", e.mesaj()}}));
        return;
    }
    _setari()->setValue(CHEIE_FOLDER, QFileInfo(cale).absolutePath());
    // Refills the list with the imported profile selected before the message box opens; the
    // further lines the import returned follow its name in that message.
    _umple(r.first.nume);
    QStringList linii{limbi::tr("Profile added: {p}", {{"p", r.first.nume}})};
    linii += r.second;
    dialoguri().informatie(this, limbi::tr("Import a profile"), linii.join(u'\n'));
}

// Exports the record in memory, so an edit whose save failed is still included. The suggested path
// joins the remembered folder with a file name made from the profile's name.
void DialogProfiluri::_exporta() {
    if (!profil) return;
    const QString cale = dialoguri().salvare(
        this, limbi::tr("Export the profile"),
        QDir(_folder_start()).filePath(profiluri::_nume_fisier(profil->nume)), filtru());
    if (cale.isEmpty()) return;
    try {
        profiluri::exporta(*profil, cale);
    } catch (const model::EroareFisier& e) {
        dialoguri().avertisment(
            this, limbi::tr("Export the profile"),
            limbi::tr("The file could not be written: {e}", {{"e", e.mesaj()}}));
        return;
    }
    _setari()->setValue(CHEIE_FOLDER, QFileInfo(cale).absolutePath());
}

} // namespace fereastra_profiluri
