// Copy, Paste and Import: shapes and pictures brought into the open drawing
// without replacing it. Paste takes whichever clipboard changed last.

#include "app/app.h"

#include "baza/eroare.h"
#include "comenzi/lucru.h"
#include "editor/editor.h"
#include "limbi/limbi.h"
#include "model/poze.h"
#include "plansa/plansa.h"
#include "start/ecran_start.h"

#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QPointer>
#include <QStatusBar>
#include <QUrl>

namespace app {

namespace {

// From the last point of the file name, lower case; none without one.
QString sufix(const QString& cale) {
    const QString nume = QFileInfo(cale).fileName();
    const qsizetype i = nume.lastIndexOf(u'.');
    return i < 0 ? QString() : nume.mid(i).toLower();
}

// Picture files as picture shapes centred in the view; the canvas reports
// each file that fails while the others still come in.
void importa_poze(Fereastra& f, const QStringList& cai) {
    const Punct2 c = f._centru_ecran();
    f.plansa->importa_la(cai, c.x, c.y);
}

// The keyboard back where it was once the progress line has gone, as a
// window manager gives it back when a box over the window closes.
class FocusInapoi {
public:
    explicit FocusInapoi(QWidget& fereastra)
        : fereastra_(&fereastra), focus_(QApplication::focusWidget()),
          activa_(fereastra.isActiveWindow()) {}
    ~FocusInapoi() {
        if (!activa_ || !fereastra_ || fereastra_->isActiveWindow()) return;
        fereastra_->activateWindow();
        // Taken before the command returns: the next key goes to the window.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        if (focus_) focus_->setFocus(Qt::ActiveWindowFocusReason);
    }
    FocusInapoi(const FocusInapoi&) = delete;
    FocusInapoi& operator=(const FocusInapoi&) = delete;

private:
    QPointer<QWidget> fereastra_;
    QPointer<QWidget> focus_;
    bool activa_;
};

} // namespace

void Fereastra::copiaza() {
    ed->copiaza();
    _clip_extern = false;
}

Punct2 Fereastra::_centru_ecran() {
    return plansa->la_lume(QPointF(plansa->rect().center()));
}

void Fereastra::lipeste() {
    const QClipboard* cb = QGuiApplication::clipboard();
    const QMimeData* m = cb ? cb->mimeData() : nullptr;
    if (_clip_extern && m) {
        QStringList poze;
        if (m->hasUrls())
            for (const QUrl& u : m->urls()) {
                if (!u.isLocalFile()) continue;
                const QString cale = u.toLocalFile();
                if (plansa::IMAGINI().contains(sufix(cale)) && !QFileInfo(cale).isDir())
                    poze << cale;
            }
        if (!poze.isEmpty()) {
            importa_poze(*this, poze);
            return;
        }
        if (m->hasImage()) {
            const QImage img = cb->image();
            if (!img.isNull()) {
                start->hide();
                ed->adauga_poza(poze::png(img), limbi::tr("from clipboard"), _centru_ecran());
                return;
            }
            // Qt decodes another program's picture only within its own
            // allocation limit: a larger one is read from its file bytes, as
            // a dropped file is.
            for (const QString& tip : m->formats()) {
                if (!tip.startsWith(QLatin1String("image/"))) continue;
                const QByteArray octeti = m->data(tip);
                if (octeti.isEmpty()) continue;
                start->hide();
                try {
                    ed->adauga_poza(octeti, limbi::tr("from clipboard"), _centru_ecran());
                } catch (const std::exception& e) {
                    dialoguri.avertisment(
                        this, limbi::tr("Image"),
                        limbi::tr("Cannot read: {e}", {{QStringLiteral("e"), text_eroare(e)}}));
                }
                return;
            }
        }
    }
    ed->insereaza();
}

void Fereastra::importa() {
    start->hide();
    QStringList tipare;
    for (const QString& s : plansa::IMAGINI())
        tipare << u'*' + s;
    const QString filtru =
        limbi::tr("Drawings (*.dxf *.quilv *.pdf *.svg *.eps);;DXF (*.dxf);;Quilvane "
                  "(*.quilv);;PDF / SVG / EPS (*.pdf *.svg *.eps)") +
        QStringLiteral(";;") + limbi::tr("Images") + QStringLiteral(" (") + tipare.join(u' ') +
        QStringLiteral(")") + QStringLiteral(";;") + limbi::tr("3D model for a relief") +
        QStringLiteral(" (*.stl)");
    const QString titlu = limbi::tr("Import");
    const QString cale = dialoguri.deschidere(this, titlu, _dir(), filtru);
    if (cale.isEmpty()) return;
    const QString s = sufix(cale);
    if (s == u".stl") {
        _tine_dir(cale);
        importa_stl(cale);
        return;
    }
    if (plansa::IMAGINI().contains(s)) {
        // Kept even when the picture then fails to load.
        _tine_dir(cale);
        importa_poze(*this, {cale});
        return;
    }
    const FocusInapoi focus(*this);
    try {
        // Read on a worker from a stand-in of the drawing, under the line
        // with Cancel; the window then takes the shapes in as one step.
        using Citit = std::optional<editor::Editor::Importat>;
        const std::optional<Citit> r = comenzi::pe_fir(
            this, titlu,
            limbi::tr("Importing {f}...", {{QStringLiteral("f"), QFileInfo(cale).fileName()}}),
            [cale, i = ed->pentru_import()](const comenzi::Progres& progres) mutable {
                return editor::Editor::citeste_import(cale, std::move(i), progres);
            },
            [this](Citit& i, const comenzi::Spune&) {
                if (i)
                    ed->importa_citit(std::move(*i), [this] { plansa->tura_inainte_de_alegere(); });
            });
        if (!r || !*r) {
            statusBar()->showMessage(limbi::tr("Import stopped: the drawing is as it was."), 12000);
            return;
        }
    } catch (const std::exception& e) {
        dialoguri.critic(
            this, titlu,
            limbi::tr("Cannot read {cale}:\n{e}",
                      {{QStringLiteral("cale"), cale}, {QStringLiteral("e"), text_eroare(e)}}));
        return;
    }
    _tine_dir(cale);
    plansa->tot();
}

} // namespace app
