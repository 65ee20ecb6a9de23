// Window services: the cursor hints, the start screen, guided examples, the
// command search, the language change and the About window.

#include "app/app.h"

#include "ajutor/logo.h"
#include "baza/eroare.h"
#include "comenzi/comenzi.h"
#include "editor/editor.h"
#include "limbi/limbi.h"
#include "plansa/plansa.h"
#include "start/ecran_start.h"
#include "start/exemple.h"
#include "start/gazda.h"
#include "start/ghid.h"

#include <QCoreApplication>

namespace app {

namespace {

// Carries out the window's services that sit between its commands and the editor, canvas, settings
// and child windows. The guided examples see the window only through an adapter that forwards to
// its members, so they need not know the window class. Two services depend on their order:
// starting an example asks about the current drawing before replacing it, and the language change
// starts the program again only once this window has agreed to close.
class GazdaGhid : public exemple::Gazda {
public:
    explicit GazdaGhid(Fereastra& f) : f_(f) {}
    editor::Editor& editor_ghid() override { return *f_.ed; }
    plansa::Plansa* plansa_ghid() override { return f_.plansa; }
    QDockWidget* doc_ghid(const QString& cheie) override { return f_.docuri.valoare(cheie); }
    bara_panouri::BaraPanouri* panouri_ghid() override { return f_.panouri; }
    QAction* actiune_ghid(const QString& cheie) override { return f_.a.valoare(cheie); }
    void docher_ghid(const QString& cheie) override { f_._docher(cheie); }

private:
    Fereastra& f_;
};

} // namespace

// The host holds a reference to the window, not a copy, so it must not outlive it.
std::unique_ptr<exemple::Gazda> _gazda_ghid(Fereastra& f) {
    return std::make_unique<GazdaGhid>(f);
}

void Fereastra::_indicii(bool da) {
    plansa->arata_indicii = da;
    setari.setValue(QStringLiteral("indicii"),
                    da ? QStringLiteral("true") : QStringLiteral("false"));
    plansa->update();
}

void Fereastra::arata_start() {
    start->arata();
}

void Fereastra::porneste_exemplu(const QString& id_) {
    std::optional<exemple::Exemplu> ex;
    for (exemple::Exemplu& e : exemple::lista())
        if (e.id == id_) {
            ex = std::move(e);
            break;
        }
    // An unknown id ends before the question is asked. The question comes before anything is
    // hidden or replaced, so a refusal leaves the drawing as it was.
    if (!ex || !_poate_pierde()) return;
    start->hide();
    std::optional<QString> lucru;
    // The settings, the tool, the title and the guide below are reached only when all of these
    // steps went through.
    try {
        if (const auto s = ex->start()) {
            ed->deschide(*s);
            // An untitled drawing: Save never writes over the example's file.
            ed->cale = std::nullopt;
            ed->modificat = false;
        } else {
            ed->nou();
        }
        lucru = exemple::pregateste_fisiere(*ex);
    } catch (const std::exception& e) {
        const QString text = dynamic_cast<const Eroare*>(&e) ? static_cast<const Eroare&>(e).mesaj()
                                                             : QString::fromUtf8(e.what());
        dialoguri.critic(
            this, limbi::tr("Guided Examples"),
            limbi::tr("The example cannot be opened:\n{e}", {{QStringLiteral("e"), text}}));
        return;
    }
    // An example without prepared files leaves the stored folders as they were.
    if (lucru) {
        setari.setValue(QStringLiteral("lista_piese/dosar"), *lucru);
        setari.setValue(QStringLiteral("variante/folder"), *lucru);
    }
    plansa->seteaza_unealta(plansa::SELECTIE);
    _deschis_din.reset();
    _titlu();
    plansa->tot();
    ghid->porneste(*ex);
}

void Fereastra::cauta_comanda() {
    // Built at the first call and kept for the next ones, with the window as its parent.
    if (!_cautare) _cautare = new comenzi::CautareComenzi(this);
    _cautare->deschide();
}

void Fereastra::schimba_limba(const QString& cod) {
    if (cod == limbi::curenta()) return;
    // Set before the question, so answering No keeps the choice and only skips the restart.
    limbi::alege(cod);
    const auto raspuns =
        dialoguri.intrebare(this, logo::NUME,
                            limbi::tr("The language changes after {n} restarts. Restart now?",
                                      {{QStringLiteral("n"), logo::NUME}}),
                            QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes);
    if (raspuns != QMessageBox::Yes) return;
    // A close that is turned down also cancels the restart; otherwise two copies of the program
    // would run side by side.
    if (!close()) return;
    // Read after the close: its question may have saved under a new name.
    const std::optional<QString> cale = ed->cale;
    // The program's own file: argv[0] may be relative or found through PATH.
    dialoguri.lanseaza(QCoreApplication::applicationFilePath(),
                       cale ? QStringList{*cale} : QStringList{});
}

void Fereastra::despre() {
    _ecran.reset(logo::ecran_pornire(limbi::tr("click = close")));
    _ecran->show();
}

} // namespace app
