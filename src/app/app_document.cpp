// The document commands that keep a drawing safe: the title, the question
// before a drawing is left, Save and Save As, and opening a named file.

#include "app/app.h"

#include "ajutor/logo.h"
#include "baza/eroare.h"
#include "editor/editor.h"
#include "limbi/limbi.h"
#include "model/model.h"
#include "plansa/plansa.h"
#include "start/ecran_start.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QStatusBar>

namespace app {

namespace {

// An Eroare gives its own QString message back as it is. For other exceptions the text of what()
// is read as UTF-8. The pointer form of dynamic_cast yields null on another type instead of
// throwing.
QString text_eroare(const std::exception& e) {
    if (const auto* q = dynamic_cast<const Eroare*>(&e)) return q->mesaj();
    return QString::fromUtf8(e.what());
}

} // namespace

// Also run on the editor's schimbat and modificat_schimbat signals, so the star follows the state.
// A changed /tmp/a.quilv shows "a.quilv *" after the program name.
void Fereastra::_titlu() {
    const QString nume = ed->cale ? QFileInfo(*ed->cale).fileName() : limbi::tr("new drawing");
    setWindowTitle(logo::NUME + QStringLiteral(" - ") + nume +
                   (ed->modificat ? QStringLiteral(" *") : QString()));
}

// True means the caller may drop the drawing. A drawing with neither shapes nor variables is given
// up without a question, even when marked as changed.
bool Fereastra::_poate_pierde() {
    if (!ed->modificat || (ed->doc->forme.isEmpty() && ed->doc->variabile.isEmpty())) return true;
    const auto r = dialoguri.intrebare(
        this, logo::NUME, limbi::tr("Save the drawing first?"),
        QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Save);
    // Choosing Save is not enough: a cancelled Save As or a failed write returns false here, and
    // the drawing stays open.
    if (r == QMessageBox::Save) return salveaza();
    return r == QMessageBox::Discard;
}

bool Fereastra::salveaza() {
    // salveaza_ca sets the path and calls back into this method, so the second pass goes on to the
    // write.
    if (!ed->cale) return salveaza_ca();
    const QString cale = *ed->cale;
    try {
        ed->salveaza(cale);
    } catch (const std::exception& e) {
        // The failure is reported here, so callers need only look at the result.
        dialoguri.critic(this, limbi::tr("Save"),
                         limbi::tr("The file could not be written: {e}",
                                   {{QStringLiteral("e"), text_eroare(e)}}));
        return false;
    }
    _titlu();
    statusBar()->showMessage(limbi::tr("Saved: {cale}", {{QStringLiteral("cale"), cale}}), 5000);
    return true;
}

bool Fereastra::salveaza_ca() {
    const QString inceput = ed->cale ? *ed->cale : QDir::homePath();
    QString cale =
        dialoguri.salvare(this, limbi::tr("Save As"), inceput, limbi::tr("Quilvane (*.quilv)"));
    if (cale.isEmpty()) return false;
    // "A.QUILV" stays as typed, while "a.dxf" becomes "a.dxf.quilv".
    if (!cale.endsWith(QStringLiteral(".quilv"), Qt::CaseInsensitive))
        cale += QStringLiteral(".quilv");
    // salveaza reads its target from ed->cale, so the new path must be in place before the call.
    // If the write fails the old path, or none, comes back, and the next Save does not aim at the
    // failed place.
    const std::optional<QString> vechi = ed->cale;
    ed->cale = cale;
    if (salveaza()) return true;
    ed->cale = vechi;
    return false;
}

// Asks nothing about unsaved changes: a caller that may lose work asks first, as _deschide_recent
// does. Without a path it only passes the Open command's text to _nedisponibil.
void Fereastra::deschide(const std::optional<QString>& cale) {
    if (!cale) {
        _nedisponibil(a.valoare(QStringLiteral("deschide"))->text());
        return;
    }
    start->hide();
    statusBar()->showMessage(
        limbi::tr("Opening {f}...", {{QStringLiteral("f"), QFileInfo(*cale).fileName()}}));
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        ed->deschide(*cale);
    } catch (const std::exception& e) {
        // Override cursors stack, so this path needs its own restore, and before the dialog, which
        // would otherwise show the wait cursor.
        QApplication::restoreOverrideCursor();
        statusBar()->clearMessage();
        dialoguri.critic(
            this, limbi::tr("Open"),
            limbi::tr("Cannot open {cale}:\n{e}",
                      {{QStringLiteral("cale"), *cale}, {QStringLiteral("e"), text_eroare(e)}}));
        return;
    }
    QApplication::restoreOverrideCursor();
    _titlu();
    plansa->tot();
}

void Fereastra::_deschide_recent(const QString& cale) {
    if (_poate_pierde()) deschide(cale);
}

void Fereastra::_umple_recente() {
    // The list of recent drawings comes with the document commands.
    meniu_recente->clear();
    meniu_recente->addAction(limbi::tr("(no recent drawings)"))->setEnabled(false);
}

} // namespace app
