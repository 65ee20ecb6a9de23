#pragma once

// Long work on a worker under a progress line with Cancel: the window's
// events go on meanwhile, its input held from it, and Esc anywhere asks the
// work to stop, as Cancel does. Closing the window the work is for asks the
// window first (`_inchide_in_lucru`, when it has one): kept, it keeps the
// work; let go, the work is asked to stop and the close goes on as a close
// does once it has.

#include "comenzi/oprire.h"
#include "limbi/limbi.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QShortcutEvent>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <atomic>
#include <exception>
#include <functional>
#include <optional>
#include <thread>
#include <type_traits>

namespace comenzi {

// The share done, 0 to 1, or below 0 while it is not known (the bar then
// shows that work goes on); false when the work is asked to stop.
using Progres = std::function<bool(double)>;

// A line of text, a bar and Cancel over the window while work runs on a
// worker. Esc and closing ask it to stop, as Cancel does; it stays until
// the work has stopped, so that nothing reaches the window meanwhile. It
// blocks the window by FiltruIntrare, not by being modal: the window system
// drops a blocked window's close before any of it is seen.
class DialogLucru : public QDialog {
public:
    DialogLucru(QWidget* parinte, const QString& titlu, const QString& text)
        : QDialog(parinte), eticheta(new QLabel(text, this)), bara(new QProgressBar(this)),
          butoane(new QDialogButtonBox(QDialogButtonBox::Cancel, this)) {
        setWindowTitle(titlu);
        setMinimumWidth(420);
        bara->setRange(0, 1000);
        connect(butoane, &QDialogButtonBox::rejected, this, &DialogLucru::reject);
        auto* l = new QVBoxLayout(this);
        l->addWidget(eticheta);
        l->addWidget(bara);
        l->addWidget(butoane);
    }
    void reject() override {
        if (oprit.exchange(true)) return;
        eticheta->setText(limbi::tr("Stopping..."));
    }
    void closeEvent(QCloseEvent* e) override {
        e->ignore();
        reject();
    }

    std::atomic<bool> oprit{false};
    QLabel* eticheta;
    QProgressBar* bara;
    QDialogButtonBox* butoane;
    // The window closed while the work ran, closed again once it is done.
    QPointer<QWidget> de_inchis;
};

// While work runs: every key, click, wheel turn, drop and shortcut meant
// for anything but the dialog is dropped, not kept for afterwards (a
// window-modal dialog alone lets keys through to a window that kept the
// keyboard), and Esc anywhere asks the work to stop.
class FiltruIntrare : public QObject {
public:
    explicit FiltruIntrare(DialogLucru& d) : d_(d) {}
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Close) {
            // The window the work is for, closed from its title bar or by the
            // program: it says first, the work going on, whether it may go
            // (it asks to save); then the work is asked to stop, and the
            // close comes again once it has. Kept, the window keeps its work.
            auto* w = qobject_cast<QWidget*>(o);
            if (!w || !d_.parentWidget() || w != d_.parentWidget()->window()) return false;
            e->ignore();
            if (d_.de_inchis || d_.oprit.load()) return true;
            bool poate = true;
            if (w->metaObject()->indexOfMethod("_inchide_in_lucru()") >= 0)
                QMetaObject::invokeMethod(w, "_inchide_in_lucru", Qt::DirectConnection,
                                          Q_RETURN_ARG(bool, poate));
            if (!poate) return true;
            d_.de_inchis = w;
            d_.reject();
            return true;
        }
        switch (e->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::Wheel:
        case QEvent::ContextMenu:
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
            break;
        case QEvent::Shortcut:
            // A box opened over the window meanwhile takes its own keys.
            if (cutie_deschisa()) return false;
            // A window's own Esc (backing out of a gesture) takes the key
            // before any widget sees it.
            if (static_cast<const QShortcutEvent*>(e)->key() == QKeySequence(Qt::Key_Escape))
                d_.reject();
            return true;
        default:
            return false;
        }
        const auto* w = qobject_cast<const QWidget*>(o);
        if (!w) return false;
        // The dialog's own, and a box it opened over itself.
        for (const QWidget* f = w->window(); f; f = f->parentWidget())
            if (f == &d_) return false;
        // A box the window opened while the work runs (the question of a
        // close) answers.
        if (const QWidget* m = cutie_deschisa())
            for (const QWidget* f = w->window(); f; f = f->parentWidget())
                if (f == m) return false;
        if ((e->type() == QEvent::KeyPress || e->type() == QEvent::ShortcutOverride) &&
            static_cast<const QKeyEvent*>(e)->key() == Qt::Key_Escape)
            d_.reject();
        if (e->type() != QEvent::MouseMove) ++tinute;
        return true;
    }
    // The user's presses, keys and turns kept from the window so far.
    int tinute = 0;

private:
    // A modal box opened while the work runs, over the window it holds:
    // not that window itself, when the work runs from a modal dialog.
    const QWidget* cutie_deschisa() const {
        const QWidget* m = QApplication::activeModalWidget();
        if (!m || m == &d_) return nullptr;
        if (d_.parentWidget() && m == d_.parentWidget()->window()) return nullptr;
        return m;
    }
    DialogLucru& d_;
};

// The line's text while the window takes the work's result in.
using Spune = std::function<void(const QString&)>;

// Runs `lucru` on a worker under DialogLucru; the window's events go on
// meanwhile, its input kept from the window by FiltruIntrare. Then, unless
// it was asked to stop, `pune(r, spune)` takes its result `r` into the
// window on the window's thread, still under the line, whose text `spune`
// sets; input made meanwhile is dropped as during the work, and the events
// the step caused (a drawing painted anew) are done before the line goes.
// Nothing when it was asked to stop before `pune`, or when the loop was
// ended under it (the program quitting), whatever it gave; its error, and
// `pune`'s, is raised here.
template <typename F, typename G>
auto pe_fir(QWidget* parinte, const QString& titlu, const QString& text, F lucru, G pune)
    -> std::optional<std::invoke_result_t<F, const Progres&>> {
    using R = std::invoke_result_t<F, const Progres&>;
    DialogLucru d(parinte, titlu, text);
    std::atomic<int> facut{0};
    std::atomic<bool> gata{false};
    std::optional<R> r;
    std::exception_ptr eroare;
    const Progres progres = [&facut, &oprit = d.oprit](double f) {
        facut.store(f < 0.0 ? -1 : static_cast<int>(std::clamp(f, 0.0, 1.0) * 1000));
        return !oprit.load();
    };
    QEventLoop bucla;
    QTimer ceas;
    ceas.setInterval(30);
    QObject::connect(&ceas, &QTimer::timeout, &bucla, [&] {
        const int v = facut.load();
        d.bara->setRange(0, v < 0 ? 0 : 1000);
        if (v >= 0) d.bara->setValue(v);
        if (gata.load()) bucla.quit();
    });
    FiltruIntrare filtru(d);
    qApp->installEventFilter(&filtru);
    // Installed last, so it sees Esc before the input is dropped.
    const OprireCuEsc esc(&d, [&d] { d.reject(); });
    d.show();
    // The keyboard too: Qt drops keys sent to a window a modal one blocks.
    d.activateWindow();
    ceas.start();
    std::thread fir([&] {
        try {
            r.emplace(lucru(progres));
        } catch (...) {
            eroare = std::current_exception();
        }
        gata.store(true);
    });
    bucla.exec();
    // Ended early (the program quits): nothing would stop the worker else,
    // and the window would wait for the whole work.
    const bool sfarsit = !gata.load();
    if (sfarsit) d.reject();
    fir.join();
    ceas.stop();
    if (!eroare && !d.oprit.load() && r) {
        try {
            d.butoane->setEnabled(false);
            d.bara->setRange(0, 1000);
            d.bara->setValue(1000);
            const Spune spune = [&d](const QString& t) {
                d.eticheta->setText(t);
                // Shown before the window's thread is taken.
                if (d.layout()) d.layout()->activate();
                d.repaint();
            };
            pune(*r, spune);
            // What the step set going, and the input that waited meanwhile,
            // reach the window while its input is still held: a round that
            // took long may have kept more waiting.
            QElapsedTimer runda;
            for (int i = 0; i < 20; ++i) {
                const int tinute = filtru.tinute;
                runda.start();
                QCoreApplication::processEvents();
                if (runda.elapsed() < 20) break;
                // Past the second round, only while the user's input still
                // came: work the step set going on its own (a picture painted
                // a slice at a time) goes on with the window given back.
                if (i >= 1 && filtru.tinute == tinute) break;
            }
        } catch (...) {
            eroare = std::current_exception();
        }
        // Taken in: what the window did is done, stopped or not.
        d.oprit.store(false);
    }
    qApp->removeEventFilter(&filtru);
    if (QPointer<QWidget> w = d.de_inchis; w && !sfarsit)
        QMetaObject::invokeMethod(
            w,
            [w] {
                if (w) w->close();
            },
            Qt::QueuedConnection);
    if (eroare) std::rethrow_exception(eroare);
    if (d.oprit.load() || sfarsit) return std::nullopt;
    return r;
}

// `pe_fir` whose result the caller takes in itself.
template <typename F>
auto pe_fir(QWidget* parinte, const QString& titlu, const QString& text, F lucru)
    -> std::optional<std::invoke_result_t<F, const Progres&>> {
    using R = std::invoke_result_t<F, const Progres&>;
    return pe_fir(parinte, titlu, text, std::move(lucru), [](R&, const Spune&) {});
}

} // namespace comenzi
