// The drawing file commands: New, Open, Save, Save As and the recent
// drawings, with the title, the last folder of the file dialogs and the
// question before a drawing is left. No failure of a dialog, a read or a
// write gives up the drawing or its unsaved changes.

#include "app/app.h"
#include "comenzi/cursor.h"
#include "comenzi/lucru.h"

#include "ajutor/logo.h"
#include "baza/eroare.h"
#include "editor/editor.h"
#include "limbi/limbi.h"
#include "model/model.h"
#include "plansa/plansa.h"
#include "schimb/dxf_io.h"
#include "start/ecran_start.h"
#include "start/ghid.h"
#include "start/recente.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLayout>
#include <QMenu>
#include <QPixmap>
#include <QResizeEvent>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <functional>

namespace app {

QString text_eroare(const std::exception& e) {
    if (const auto* q = dynamic_cast<const Eroare*>(&e)) return q->mesaj();
    return QString::fromUtf8(e.what());
}

namespace {

using comenzi::CursorAsteptare;

// One file under one name, however its path was spelled.
QString cale_fisier(const QString& cale) {
    const QFileInfo f(cale);
    const QString c = f.canonicalFilePath();
    return c.isEmpty() ? f.absoluteFilePath() : c;
}

// Runs `fa` once, after the widget's next paint: a job queued there waits
// for the painted picture. A widget that is not shown runs it at once.
class DupaPictare : public QObject {
public:
    DupaPictare(QWidget* w, std::function<void()> fa) : QObject(w), fa_(std::move(fa)) {
        if (!w->isVisible()) {
            QTimer::singleShot(0, this, [this] { gata(); });
            return;
        }
        w->installEventFilter(this);
        // A window left unexposed paints nothing: the job does not wait forever.
        QTimer::singleShot(2000, this, [this] { gata(); });
    }

    bool eventFilter(QObject* o, QEvent* e) override {
        if (o == parent() && e->type() == QEvent::Paint) {
            o->removeEventFilter(this);
            QTimer::singleShot(0, this, [this] { gata(); });
        }
        return false;
    }

private:
    void gata() {
        if (!fa_) return;
        const auto fa = std::move(fa_);
        fa_ = nullptr;
        deleteLater();
        fa();
    }
    std::function<void()> fa_;
};

// The layout of a hidden window as showing it would make it: the resize
// events a hidden widget is owed, and the layouts they change, until none is left.
void aseaza_ascuns(QWidget& fereastra) {
    for (int i = 0; i < 4; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        if (fereastra.layout()) fereastra.layout()->activate();
        bool trimis = false;
        for (QWidget* w : fereastra.findChildren<QWidget*>()) {
            if (!w->testAttribute(Qt::WA_PendingResizeEvent)) continue;
            w->setAttribute(Qt::WA_PendingResizeEvent, false);
            QResizeEvent e(w->size(), QSize());
            QCoreApplication::sendEvent(w, &e);
            trimis = true;
        }
        if (!trimis) return;
    }
}

} // namespace

bool Fereastra::_pe_fir_la_deschidere(const QString& cale) {
    constexpr qint64 OCTETI_PE_FIR = qint64{1} << 20;
    const QString s = u'.' + QFileInfo(cale).suffix().toLower();
    return editor::VECTORI().contains(s) || QFileInfo(cale).size() >= OCTETI_PE_FIR;
}

namespace {

// What the open's worker hands the window: the drawing made ready to show,
// and what the recent list's thumbnail is painted from once the drawing
// shows. A copy of the drawing for it held a second record of every shape
// through the first paint.
} // namespace

struct CititPeFir {
    std::optional<editor::Editor::Deschis> d;
    recente::SursaPtr pentru_miniatura;
};

namespace {

CititPeFir citeste_pe_fir(const QString& cale, const QString& unitati,
                          const comenzi::Progres& progres, const editor::FaVedere& fa_vedere = {}) {
    CititPeFir c;
    c.d = editor::Editor::citeste(cale, unitati, progres);
    if (c.d && c.d->pas && fa_vedere) c.d->vedere = fa_vedere(*c.d->doc, c.d->pas);
    if (c.d && progres(1.0)) c.pentru_miniatura = recente::sursa(*c.d->doc, c.d->pas);
    return c;
}

} // namespace

CitirePornire::CitirePornire(QString cale_, const QString& unitati)
    : cale(std::move(cale_)), stare_(std::make_shared<Stare>()) {
    fir_ = std::async(std::launch::async, [c = cale, u = unitati, s = stare_] {
        const comenzi::Progres progres = [&s](double f) {
            s->facut.store(f < 0.0 ? -1 : static_cast<int>(std::clamp(f, 0.0, 1.0) * 1000));
            return !s->oprit.load();
        };
        return std::make_shared<CititPeFir>(citeste_pe_fir(c, u, progres));
    });
}

CitirePornire::~CitirePornire() {
    opreste();
    if (fir_.valid()) fir_.wait();
}

bool CitirePornire::gata(int ms) const {
    if (!fir_.valid()) return true;
    if (ms < 0) {
        fir_.wait();
        return true;
    }
    return fir_.wait_for(std::chrono::milliseconds(ms)) == std::future_status::ready;
}

double CitirePornire::facut() const {
    const int f = stare_->facut.load();
    return f < 0 ? -1.0 : f / 1000.0;
}

void CitirePornire::opreste() {
    stare_->oprit.store(true);
}

std::shared_ptr<CititPeFir> CitirePornire::rezultat() {
    // Taken once: whoever takes it in, or gives it up, uses it up.
    folosita = true;
    return fir_.get();
}

void Fereastra::_titlu() {
    const QString nume = ed->cale       ? QFileInfo(*ed->cale).fileName()
                         : _deschis_din ? QFileInfo(*_deschis_din).fileName()
                                        : limbi::tr("new drawing");
    setWindowTitle(logo::NUME + QStringLiteral(" - ") + nume +
                   (ed->modificat ? QStringLiteral(" *") : QString()));
}

QString Fereastra::_dir() {
    return setari.value(QStringLiteral("folder"), QDir::homePath()).toString();
}

void Fereastra::_tine_dir(const QString& cale) {
    setari.setValue(QStringLiteral("folder"), QFileInfo(cale).absolutePath());
}

bool Fereastra::_poate_pierde() {
    // The mark alone decides: a drawing with only a picture, layers or a CAM
    // job in it is still work the user would lose.
    if (!ed->modificat) return true;
    const auto r = dialoguri.intrebare(
        this, logo::NUME, limbi::tr("Save the drawing first?"),
        QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Save);
    if (r == QMessageBox::Save) return salveaza();
    return r == QMessageBox::Discard;
}

void Fereastra::nou() {
    start->hide();
    if (!_poate_pierde()) return;
    ed->nou();
    _deschis_din.reset();
    // What the drawing before showed belongs to it.
    ghid->inchide();
    _titlu();
    plansa->tot();
}

bool Fereastra::deschide(const std::optional<QString>& cale_data, CitirePornire* citire) {
    QString cale;
    if (cale_data) {
        cale = *cale_data;
    } else {
        if (!_poate_pierde()) return false;
        cale = dialoguri.deschidere(
            this, limbi::tr("Open"), _dir(),
            limbi::tr("Drawings (*.quilv *.dxf *.pdf *.svg *.eps);;Quilvane (*.quilv);;DXF "
                      "(*.dxf);;PDF / SVG / EPS written by Quilvane (*.pdf *.svg *.eps)"));
        if (cale.isEmpty()) return false;
    }
    // An open that does not go through leaves the window as it was, the
    // start screen over it included.
    const bool cu_start = start->isVisible();
    start->hide();
    recente::SursaPtr miniatura;
    const QString deschid =
        limbi::tr("Opening {f}...", {{QStringLiteral("f"), QFileInfo(cale).fileName()}});
    statusBar()->showMessage(deschid);
    try {
        if (citire || _pe_fir_la_deschidere(cale)) {
            // Read and made ready on a worker, which leaves the editor alone;
            // taken in under the same line, so nothing reaches the window
            // half-loaded.
            const std::optional<CititPeFir> r = comenzi::pe_fir(
                this, limbi::tr("Open"), deschid,
                [cale, u = ed->unitati_import, citire,
                 fa = ed->fa_vedere](const comenzi::Progres& progres) {
                    if (!citire) return citeste_pe_fir(cale, u, progres, fa);
                    // Under way already: its share told, a stop passed on.
                    while (!citire->gata(20))
                        if (!progres(citire->facut())) citire->opreste();
                    return std::move(*citire->rezultat());
                },
                [this, &cale](CititPeFir& c, const comenzi::Spune&) {
                    if (c.d) ed->deschide_citit(cale, std::move(*c.d));
                });
            if (!r || !r->d) {
                statusBar()->showMessage(limbi::tr("Open stopped: the drawing is as it was."),
                                         12000);
                if (cu_start) arata_start();
                return false;
            }
            miniatura = r->pentru_miniatura;
        } else {
            const CursorAsteptare cursor;
            // Message and cursor show before the read blocks the window.
            QCoreApplication::processEvents();
            ed->deschide(cale);
        }
    } catch (const std::exception& e) {
        statusBar()->clearMessage();
        dialoguri.critic(
            this, limbi::tr("Open"),
            limbi::tr("Cannot open {cale}:\n{e}",
                      {{QStringLiteral("cale"), cale}, {QStringLiteral("e"), text_eroare(e)}}));
        if (cu_start) arata_start();
        return false;
    }
    // What the reading itself told (an import's count) stays.
    if (statusBar()->currentMessage() == deschid) statusBar()->clearMessage();
    _dupa_deschidere(cale, std::move(miniatura));
    return true;
}

bool Fereastra::_ia_la_pornire(CitirePornire& citire, recente::SursaPtr& miniatura) {
    start->hide();
    try {
        const std::shared_ptr<CititPeFir> r = citire.rezultat();
        if (!r->d) return false;
        ed->deschide_citit(citire.cale, std::move(*r->d));
        miniatura = r->pentru_miniatura;
    } catch (const std::exception&) {
        // The editor is as it was; the open after the show tells why.
        return false;
    }
    _picteaza_ascuns();
    return true;
}

QString Fereastra::_unitati_salvate(const QSettings& s) {
    const QString u = s.value(QStringLiteral("unitati_import"), QStringLiteral("auto")).toString();
    return dxf_io::UNITATI().contine(u) ? u : QStringLiteral("auto");
}

void Fereastra::_picteaza_ascuns() {
    // Behind the splash, which shows for a while anyway: on screen the
    // canvas of a large drawing stayed blank while its first picture was made.
    QScreen* ecran = screen();
    if (!ecran || isVisible()) return;
    // Styled and laid out as it will show: the style sheet sets sizes, and
    // some children (the palette's columns) follow their own size, which a
    // hidden widget only hears of when shown.
    ensurePolished();
    const QSize normala = size();
    resize(ecran->availableGeometry().size());
    aseaza_ascuns(*this);
    plansa->tot();
    const double dpr = plansa->devicePixelRatioF();
    QPixmap imagine((QSizeF(plansa->size()) * dpr).toSize());
    imagine.setDevicePixelRatio(dpr);
    plansa->render(&imagine);
    // Maximising keeps the size the window has then as its restore size:
    // that stays the built one. The children keep the layout just made
    // until the window shows, at the maximised size.
    resize(normala);
}

void Fereastra::_dupa_deschidere(const QString& cale, recente::SursaPtr miniatura) {
    _tine_dir(cale);
    if (ed->cale && !ed->doc->versiune_noua.isEmpty())
        _fisiere_noi.insert(cale_fisier(*ed->cale), ed->doc->versiune_noua);
    // A PDF, SVG or EPS is opened without a path (Save writes a .quilv), yet
    // the window is titled after it.
    _deschis_din.reset();
    if (!ed->cale && editor::VECTORI().contains(u'.' + QFileInfo(cale).suffix().toLower()))
        _deschis_din = cale;
    ghid->inchide();
    _titlu();
    plansa->tot();
    _miniatura_dupa_pictare(cale, std::move(miniatura));
    // A box in front of a canvas not yet painted would hide the drawing it
    // speaks of: it waits for the paint, and for this drawing still.
    if (!ed->doc->redenumite.isEmpty() || !ed->doc->versiune_noua.isEmpty())
        new DupaPictare(plansa, [this, fisier = QFileInfo(cale).fileName(),
                                 doc = std::weak_ptr<model::Document>(ed->doc)] {
            pazeste([&] {
                if (doc.lock() != ed->doc) return;
                _spune_versiune(fisier);
                _spune_redenumite(fisier);
            });
        });
}

void Fereastra::_spune_versiune(const QString& fisier) {
    const QString& v = ed->doc->versiune_noua;
    if (v.isEmpty()) return;
    dialoguri.avertisment(
        this, limbi::tr("Open"),
        limbi::tr("{f} was saved by a newer version of Quilvane (file version {v}; this version "
                  "writes version {w}). What this version does not know is not shown, and saving "
                  "may drop it.",
                  {{QStringLiteral("f"), fisier},
                   {QStringLiteral("v"), v},
                   {QStringLiteral("w"), static_cast<long long>(model::VERSIUNE_DESEN)}}));
}

void Fereastra::_spune_redenumite(const QString& fisier) {
    const auto& r = ed->doc->redenumite;
    if (r.isEmpty()) return;
    QString text;
    if (r.size() == 1 && r.first().first.isEmpty()) {
        text =
            limbi::tr("{f}: a shape had no name; it is now {nou}.",
                      {{QStringLiteral("f"), fisier}, {QStringLiteral("nou"), r.first().second}});
    } else if (r.size() == 1) {
        text = limbi::tr("{f}: two shapes were named {vechi}; the later one is now {nou}. "
                         "Formulas naming {vechi} still mean the first.",
                         {{QStringLiteral("f"), fisier},
                          {QStringLiteral("vechi"), r.first().first},
                          {QStringLiteral("nou"), r.first().second}});
    } else {
        QStringList perechi;
        for (qsizetype i = 0; i < std::min<qsizetype>(r.size(), 10); ++i)
            perechi.append((r[i].first.isEmpty() ? limbi::tr("(no name)") : r[i].first) +
                           QStringLiteral(" \u2192 ") + r[i].second);
        if (r.size() > 10) perechi.append(QStringLiteral("\u2026"));
        text = limbi::tr("{f}: {n} shapes had the name of an earlier shape and were renamed: "
                         "{lista}. Formulas naming those names still mean the first shapes.",
                         {{QStringLiteral("f"), fisier},
                          {QStringLiteral("n"), static_cast<long long>(r.size())},
                          {QStringLiteral("lista"), perechi.join(QStringLiteral(", "))}});
    }
    dialoguri.avertisment(this, limbi::tr("Open"), text);
}

void Fereastra::_miniatura_dupa_pictare(const QString& cale, recente::SursaPtr copie) {
    recente::adauga(cale);
    // Painting the thumbnail costs what the canvas's first paint does, and
    // far more for many copies (an array of texts, a second on the window's
    // thread): the drawing shows first, then it is painted on a thread of
    // its own from its shapes' kept copies, with the pass that was shown.
    new DupaPictare(plansa, [this, cale, doc = ed->doc, calc = ed->calc, copie]() mutable {
        if (!copie) copie = recente::sursa(*doc, calc);
        if (!_fir_miniaturi) {
            _fir_miniaturi = std::make_unique<QThreadPool>();
            _fir_miniaturi->setMaxThreadCount(1);
        }
        _fir_miniaturi->start(
            [cale, copie = std::move(copie)] { recente::pune_miniatura(cale, *copie); });
    });
}

void Fereastra::_umple_recente() {
    meniu_recente->clear();
    const QStringList cai = recente::lista();
    for (qsizetype i = 0; i < cai.size(); ++i) {
        const QString cale = cai[i];
        // An ampersand of the name is shown, not taken for an accelerator.
        const QString nume = QFileInfo(cale).fileName().replace(u'&', QStringLiteral("&&"));
        QAction* act = meniu_recente->addAction(u'&' + QString::number((i + 1) % 10) +
                                                QStringLiteral("  ") + nume);
        act->setToolTip(cale);
        act->setStatusTip(cale);
        connect(act, &QAction::triggered, this,
                [this, cale] { pazeste([&] { _deschide_recent(cale); }); });
    }
    if (cai.isEmpty()) {
        meniu_recente->addAction(limbi::tr("(no recent drawings)"))->setEnabled(false);
        return;
    }
    meniu_recente->addSeparator();
    connect(meniu_recente->addAction(limbi::tr("Clear List")), &QAction::triggered, this,
            [] { pazeste([] { recente::goleste(); }); });
}

void Fereastra::_deschide_recent(const QString& cale) {
    if (!QFileInfo(cale).isFile()) {
        recente::scoate(cale);
        dialoguri.avertisment(
            this, logo::NUME,
            limbi::tr("The file is no longer there:\n{f}", {{QStringLiteral("f"), cale}}));
        return;
    }
    if (!_poate_pierde()) return;
    deschide(cale);
}

bool Fereastra::_scrie(const QString& cale, const QString& titlu) {
    const QString fisier = cale_fisier(cale);
    if (const auto it = _fisiere_noi.constFind(fisier); it != _fisiere_noi.cend()) {
        const int r = dialoguri.butoane(
            this, titlu,
            limbi::tr("{f} was saved by a newer version of Quilvane (file version {v}). Saving "
                      "over it writes version {w} and loses what this version does not know: "
                      "what it did not show when it opened the file. Save a copy under another "
                      "name to keep the file as it is.",
                      {{QStringLiteral("f"), QFileInfo(cale).fileName()},
                       {QStringLiteral("v"), it.value()},
                       {QStringLiteral("w"), static_cast<long long>(model::VERSIUNE_DESEN)}}),
            // A reflexive Enter keeps the file: Save As is the default.
            {limbi::tr("Save Over It"), limbi::tr("Save As..."), limbi::tr("Cancel")}, 1);
        if (r == 1) return salveaza_ca();
        if (r != 0) return false;
    }
    try {
        ed->salveaza(cale);
    } catch (const std::exception& e) {
        // The editor changes path and flag only after a complete write.
        dialoguri.critic(this, titlu,
                         limbi::tr("The file could not be written: {e}",
                                   {{QStringLiteral("e"), text_eroare(e)}}));
        return false;
    }
    _fisiere_noi.remove(fisier);
    recente::adauga(cale, ed->doc.get(), ed->calc.get());
    _titlu();
    statusBar()->showMessage(limbi::tr("Saved: {cale}", {{QStringLiteral("cale"), cale}}), 5000);
    return true;
}

bool Fereastra::salveaza() {
    if (!ed->cale) return salveaza_ca();
    return _scrie(*ed->cale, limbi::tr("Save"));
}

bool Fereastra::salveaza_ca() {
    QString inceput = _dir();
    if (ed->cale) {
        const QFileInfo fi(*ed->cale);
        inceput = QDir(fi.path()).filePath(fi.completeBaseName() + QStringLiteral(".quilv"));
    }
    const QString titlu = limbi::tr("Save As");
    QString cale = dialoguri.salvare(this, titlu, inceput, QStringLiteral("Quilvane (*.quilv)"));
    if (cale.isEmpty()) return false;
    if (!cale.endsWith(QStringLiteral(".quilv"), Qt::CaseInsensitive)) {
        cale += QStringLiteral(".quilv");
        // The dialog confirmed the name as typed, not this one.
        if (QFileInfo::exists(cale) &&
            dialoguri.intrebare(
                this, titlu,
                limbi::tr("{f} already exists.\nReplace it?", {{QStringLiteral("f"), cale}}),
                QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes)
            return false;
    }
    if (!_scrie(cale, titlu)) return false;
    _tine_dir(cale);
    return true;
}

QString Fereastra::_baza_export() {
    if (!ed->cale) return limbi::tr("drawing");
    return QFileInfo(*ed->cale).completeBaseName();
}

} // namespace app
