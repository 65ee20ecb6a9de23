#pragma once

// Long work that Esc stops wherever the keys are: any widget of the program,
// or a window that the work's modal dialog blocks, whose keys Qt drops before
// any widget sees them (a click on it gave it the keyboard).

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>

namespace comenzi {

class OprireCuEsc : public QObject {
public:
    // While it lives, Esc anywhere calls `opreste`; the work's dialog takes
    // the keyboard back whenever another window of ours took it.
    OprireCuEsc(QWidget* dialog, std::function<void()> opreste);
    ~OprireCuEsc() override;
    OprireCuEsc(const OprireCuEsc&) = delete;
    OprireCuEsc& operator=(const OprireCuEsc&) = delete;

    bool eventFilter(QObject* obj, QEvent* ev) override;

private:
    // The window the work's dialog stands over.
    const QWidget* fereastra() const;
    QPointer<QWidget> dialog_;
    std::function<void()> opreste_;
};

} // namespace comenzi
