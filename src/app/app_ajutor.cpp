// The Help menu's commands: the help, Write to Us and the update check.

#include "app/app.h"

#include "ajutor/actualizari.h"
#include "ajutor/ajutor.h"
#include "ajutor/logo.h"
#include "ajutor/suport.h"
#include "editor/editor.h"

#include <QDialog>

namespace app {

void Fereastra::ajutor() {
    const std::unique_ptr<QDialog> d = ::ajutor::dialog(this, [this] { despre(); });
    dialoguri.ruleaza(*d);
}

void Fereastra::scrie_ne() {
    // On the heap, a child of the window: a message on its way still answers
    // after the dialog has closed.
    auto* d = new suport::DialogScrieNe(this, *ed, &dialoguri);
    dialoguri.ruleaza(*d);
    d->elibereaza();
}

void Fereastra::_verifica_actualizari() {
    const bool nou = !_actualizari;
    actualizari::la_cerere(this, _actualizari, logo::NUME, logo::VERSIUNE);
    if (nou) _actualizari->dialoguri = &dialoguri;
}

} // namespace app
