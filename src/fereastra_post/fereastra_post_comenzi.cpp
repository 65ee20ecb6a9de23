// The checks, the sample program, and the commands that make, save and
// delete definitions.

#include "cam/import_post.h"
#include "cam/profiluri.h"
#include "comenzi/dialoguri.h"
#include "fereastra_post/fereastra_post.h"
#include "fereastra_post/fereastra_post_intern.h"
#include "limbi/limbi.h"
#include "operatii/operatii.h"

#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QTabWidget>
#include <algorithm>
#include <tuple>

namespace fereastra_post {

using comenzi::dialoguri;
using model::Json;
using namespace intern;

namespace {

bool acelasi_fisier(const std::optional<QString>& a, const std::optional<QString>& b) {
    if (!a || !b) return false;
    const QString ca = QFileInfo(*a).canonicalFilePath();
    return !ca.isEmpty() && ca == QFileInfo(*b).canonicalFilePath();
}

} // namespace

Json _nou_gol() {
    Json d;
    if (const auto p = post::gaseste(QString()))
        d = *p->date;
    else
        d = Json{{"format", "qvpost"},
                 {"posturi", Json::array({Json{{"nume", "Generic"},
                                               {"scule", {1, 99}},
                                               {"inceput", Json::array()},
                                               {"schimbare", Json::array()},
                                               {"sfarsit", Json::array({"M30"})}}})}};
    if (d.is_object()) d.erase("implicit");
    return d;
}

QString DialogPost::_probleme() const {
    if (!date || text(*date, "nume").isEmpty()) return limbi::tr("The postprocessor needs a name.");
    const Json* bl = _posturi();
    if (!bl || bl->empty()) return limbi::tr("the postprocessor has no blocks");
    std::vector<std::tuple<int64_t, int64_t, QString>> t;
    for (const Json& b : *bl) {
        const auto [a, z] = interval(b);
        t.emplace_back(a, z, text(b, "nume"));
    }
    std::sort(t.begin(), t.end());
    for (size_t i = 0; i + 1 < t.size(); ++i)
        if (std::get<0>(t[i + 1]) <= std::get<1>(t[i]))
            return limbi::tr(
                "Blocks {a} and {b} share tool numbers: each tool must belong to one block.",
                {{"a", std::get<2>(t[i])}, {"b", std::get<2>(t[i + 1])}});
    return QString();
}

void DialogPost::_reface_proba() {
    _fisiere.clear();
    QString problema = _probleme();
    if (problema.isEmpty()) {
        // The sample only reads the definition, and the editor stores only
        // what a saved file can hold, so it is made over the working copy
        // itself: a copy would cost more than the sample. The blocks are made
        // again only when the list they came from changed.
        try {
            std::shared_ptr<Json> d(std::shared_ptr<Json>(), &*date);
            const Json& bl = *_posturi();
            if (!_blocuri_proba || _blocuri_proba->first != bl) {
                _blocuri_proba.reset();
                const post::Postprocesor pp(d);
                _blocuri_proba.emplace(bl, pp.blocuri);
                _fisiere = post::program_proba(pp);
            } else {
                _fisiere = post::program_proba(post::Postprocesor(d, _blocuri_proba->second));
            }
        } catch (const operatii::EroareArgument& e) {
            problema = e.mesaj();
            _fisiere.clear();
        }
    }
    eroare->setText(problema);
    // A keystroke seldom changes the files: the list is refilled only when it does.
    QStringList fisiere;
    for (const auto& [n, t] : _fisiere)
        fisiere << n;
    bool la_fel = fisier_proba->count() == fisiere.size();
    for (int i = 0; la_fel && i < fisiere.size(); ++i)
        la_fel = fisier_proba->itemText(i) == fisiere[i];
    {
        const QSignalBlocker b(fisier_proba);
        if (!la_fel) {
            fisier_proba->clear();
            fisier_proba->addItems(fisiere);
        }
        fisier_proba->setCurrentIndex(fisiere.isEmpty() ? -1 : 0);
    }
    fisier_proba->setVisible(_fisiere.size() > 1);
    _arata_proba(0);
}

void DialogPost::_arata_proba(int k) {
    QString t;
    if (k >= 0 && k < static_cast<int>(_fisiere.size()))
        t = _fisiere[static_cast<size_t>(k)].second;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // Laying out the text again is most of a keystroke's cost.
    if (t == _aratat) return;
    _aratat = t;
    proba->setPlainText(t);
}

void DialogPost::_nou() {
    if (!_poate_pleca()) return;
    Json d = _nou_gol();
    d["nume"] = u8(profiluri::_post_liber(limbi::tr("My postprocessor")));
    d["descriere"] = Json{{limbi::curenta().toStdString(), ""}};
    _incepe_nou(std::move(d));
}

void DialogPost::_copie() {
    if (!date) return;
    if (!_poate_pleca()) return;
    Json d = sursa ? Json(*sursa->date) : *date;
    if (!d.is_object()) d = Json::object();
    d.erase("implicit");
    d["nume"] = u8(profiluri::_post_liber(text(d, "nume")));
    _incepe_nou(std::move(d));
}

void DialogPost::_importa_pp() {
    if (!_poate_pleca()) return;
    const QStringList cai =
        dialoguri().deschidere_multe(this, limbi::tr("Import postprocessor"), QString(),
                                     limbi::tr("Postprocessor") + QStringLiteral(" (*.pp)"));
    if (cai.isEmpty()) return;
    // The files are outside input: read as data and converted, never run; a
    // refusal leaves the editor as it was.
    std::pair<Json, QStringList> r;
    try {
        r = import_post::converteste(cai);
    } catch (const Eroare& e) {
        dialoguri().avertisment(this, limbi::tr("Import postprocessor"), e.mesaj());
        return;
    }
    Json& d = r.first;
    d["nume"] = u8(profiluri::_post_liber(text(d, "nume")));
    const QString n = text(d, "nume");
    _incepe_nou(std::move(d));
    QString raport =
        limbi::tr("{p} is ready: check it on the sample program, then Save.", {{"p", n}});
    if (!r.second.isEmpty()) {
        QStringList m;
        for (const QString& x : r.second)
            m << QStringLiteral("• ") + x;
        raport += QStringLiteral("\n\n") + m.join(u'\n');
    }
    dialoguri().informatie(this, limbi::tr("Import postprocessor"), raport);
}

void DialogPost::_incepe_nou(Json d) {
    sursa.reset();
    date = std::move(d);
    {
        const QSignalBlocker b(lista);
        lista->clearSelection();
        lista->setCurrentRow(-1);
    }
    murdar = true;
    _in_campuri();
    murdar = true;
    _stare();
    taburi->setCurrentIndex(0);
    nume->setFocus();
    nume->selectAll();
}

void DialogPost::_profiluri_urmeaza(const QString& vechi, const QString& nou,
                                    const QString& titlu) {
    // Mend: one profile that cannot be written is named, and the others
    // are still rewritten.
    for (profiluri::Profil& p : profiluri::toate()) {
        if (p.post != vechi) continue;
        p.post = nou;
        try {
            profiluri::salveaza(p);
        } catch (const model::EroareFisier& e) {
            dialoguri().avertisment(this, titlu,
                                    limbi::tr("The machine profile {p} could not be written: {e}",
                                              {{"p", p.nume}, {"e", e.mesaj()}}));
        }
    }
}

void DialogPost::_sterge() {
    if (!sursa || post::e_din_kit(*sursa)) return;
    const QString n = sursa->nume;
    QStringList folosit;
    for (const profiluri::Profil& p : profiluri::toate())
        if (p.post == n) folosit << p.nume;
    QString t = limbi::tr("Delete the postprocessor {p}?", {{"p", n}});
    if (!folosit.isEmpty())
        t += u'\n' + limbi::tr("Machine profiles that use it get the default one: {l}",
                               {{"l", folosit.join(QStringLiteral(", "))}});
    if (dialoguri().intrebare(this, limbi::tr("Delete"), t, QMessageBox::Yes | QMessageBox::No,
                              QMessageBox::No) != QMessageBox::Yes)
        return;
    // Mend: a file that cannot be deleted is said in a box; nothing changes.
    try {
        post::sterge_propriu(*sursa);
    } catch (const model::EroareFisier& e) {
        dialoguri().avertisment(
            this, limbi::tr("Delete"),
            limbi::tr("The file could not be written: {e}", {{"e", e.mesaj()}}));
        return;
    }
    // The user's version of a built-in post leaves the built-in one behind,
    // which the profiles then use under the same name.
    const auto rest = post::gaseste(n);
    if (!rest || rest->nume != n) _profiluri_urmeaza(n, QString(), limbi::tr("Delete"));
    murdar = false;
    _umple();
}

bool DialogPost::_salveaza() {
    if (_de_kit()) return false;
    const QString problema = _probleme();
    if (!problema.isEmpty()) {
        dialoguri().avertisment(this, limbi::tr("Postprocessors"), problema);
        return false;
    }
    const QString nou = text(*date, "nume");
    const std::optional<QString> vechi = sursa ? std::optional(sursa->nume) : std::nullopt;
    if (const auto g = post::gaseste(nou);
        g && g->nume == nou && (!vechi || nou != *vechi) && !post::e_din_kit(*g)) {
        dialoguri().avertisment(
            this, limbi::tr("Postprocessors"),
            limbi::tr("There is already a postprocessor named {p}.", {{"p", nou}}));
        return false;
    }
    // The new file first, then the source's: a failure of either leaves
    // the post with a file; one file shared by both names stays.
    const bool scris = scrie(this, limbi::tr("Postprocessors"), [&] {
        const post::Postprocesor p = post::salveaza_propriu(*date);
        if (vechi && nou != *vechi && !acelasi_fisier(sursa->cale, p.cale))
            post::sterge_propriu(*sursa);
    });
    if (!scris) return false;
    if (vechi && nou != *vechi) _profiluri_urmeaza(*vechi, nou, limbi::tr("Postprocessors"));
    murdar = false;
    _umple(nou);
    return true;
}

} // namespace fereastra_post
