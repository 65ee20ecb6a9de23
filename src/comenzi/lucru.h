#pragma once

// Long work on a worker under a progress line with Cancel: the window's
// events go on meanwhile, its input held from it, and Esc anywhere or
// closing asks the work to stop, as Cancel does.

#include "comenzi/oprire.h"
#include "limbi/limbi.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QDialogButtonBox>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLabel>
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

// The share done, 0 to 1; false when the work is asked to stop.
using Progres = std::function<bool(double)>;

// A line of text, a bar and Cancel over the window while work runs on a
// worker. Esc and closing ask it to stop, as Cancel does; it stays until
// the work has stopped, so that nothing reaches the window meanwhile.
class DialogLucru : public QDialog {
public:
    DialogLucru(QWidget* parinte, const QString& titlu, const QString& text)
        : QDialog(parinte), eticheta(new QLabel(text, this)), bara(new QProgressBar(this)) {
        setWindowTitle(titlu);
        setWindowModality(Qt::WindowModal);
        setMinimumWidth(420);
        bara->setRange(0, 1000);
        auto* butoane = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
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
};

// While work runs: every key, click, wheel turn, drop and shortcut meant
// for anything but the dialog is dropped, not kept for afterwards (a
// window-modal dialog alone lets keys through to a window that kept the
// keyboard), and Esc anywhere asks the work to stop.
class FiltruIntrare : public QObject {
public:
    explicit FiltruIntrare(DialogLucru& d) : d_(d) {}
    bool eventFilter(QObject* o, QEvent* e) override {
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
            // A window's own Esc (backing out of a gesture) takes the key
            // before any widget sees it.
            if (static_cast<const QShortcutEvent*>(e)->key() == QKeySequence(Qt::Key_Escape))
                d_.reject();
            return true;
        default:
            return false;
        }
        const auto* w = qobject_cast<const QWidget*>(o);
        if (!w || w->window() == &d_) return false;
        if ((e->type() == QEvent::KeyPress || e->type() == QEvent::ShortcutOverride) &&
            static_cast<const QKeyEvent*>(e)->key() == Qt::Key_Escape)
            d_.reject();
        return true;
    }

private:
    DialogLucru& d_;
};

// Runs `lucru` on a worker under DialogLucru; the window's events go on
// meanwhile, its input kept from the window by FiltruIntrare. Nothing when
// it was asked to stop, or when the loop was ended under it (the program
// quitting), whatever it gave; its error is raised here.
template <typename F>
auto pe_fir(QWidget* parinte, const QString& titlu, const QString& text, F lucru)
    -> std::optional<std::invoke_result_t<F, const Progres&>> {
    using R = std::invoke_result_t<F, const Progres&>;
    DialogLucru d(parinte, titlu, text);
    std::atomic<int> facut{0};
    std::atomic<bool> gata{false};
    std::optional<R> r;
    std::exception_ptr eroare;
    const Progres progres = [&facut, &oprit = d.oprit](double f) {
        facut.store(static_cast<int>(std::clamp(f, 0.0, 1.0) * 1000));
        return !oprit.load();
    };
    QEventLoop bucla;
    QTimer ceas;
    ceas.setInterval(30);
    QObject::connect(&ceas, &QTimer::timeout, &bucla, [&] {
        d.bara->setValue(facut.load());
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
    if (!gata.load()) d.reject();
    fir.join();
    qApp->removeEventFilter(&filtru);
    if (eroare) std::rethrow_exception(eroare);
    if (d.oprit.load()) return std::nullopt;
    return r;
}

} // namespace comenzi
