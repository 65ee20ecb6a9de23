#pragma once

// The dialogs and the program launcher every window and page asks through, so
// that tests answer them instead of a user. The window keeps its own copy
// (taken from `dialoguri()` when it is built); pages and dialogs below the
// window ask `dialoguri()`.

#include <QMessageBox>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

class QAction;
class QDialog;
class QMenu;
class QPoint;
class QUrl;
class QWidget;

namespace comenzi {

struct Dialoguri {
    std::function<QMessageBox::StandardButton(QWidget*, const QString& titlu, const QString& text,
                                              QMessageBox::StandardButtons butoane,
                                              QMessageBox::StandardButton implicit)>
        intrebare;
    std::function<void(QWidget*, const QString& titlu, const QString& text)> critic;
    // (title, starting path, filter) -> the chosen file, empty when cancelled
    std::function<QString(QWidget*, const QString& titlu, const QString& start,
                          const QString& filtru)>
        salvare;
    // Starts a program detached; false when it could not be started.
    std::function<bool(const QString& program, const QStringList& argumente)> lanseaza;
    // (title, starting folder, filter) -> the chosen file, empty when cancelled
    std::function<QString(QWidget*, const QString& titlu, const QString& start,
                          const QString& filtru)>
        deschidere;
    std::function<void(QWidget*, const QString& titlu, const QString& text)> avertisment;
    std::function<void(QWidget*, const QString& titlu, const QString& text)> informatie;
    // (title, label, items, current) -> the chosen item, none when cancelled
    std::function<std::optional<QString>(QWidget*, const QString& titlu, const QString& eticheta,
                                         const QStringList& elemente, int curent)>
        alegere;
    // (title, label, value, least, most, decimals) -> the number, none when
    // cancelled
    std::function<std::optional<double>(QWidget*, const QString& titlu, const QString& eticheta,
                                        double valoare, double minim, double maxim, int zecimale)>
        numar;
    // (title, label, proposed text) -> the text typed, none when cancelled
    std::function<std::optional<QString>(QWidget*, const QString& titlu, const QString& eticheta,
                                         const QString& valoare)>
        text;
    // Runs one of the window's own dialogs modally.
    std::function<int(QDialog&)> ruleaza;
    // (title, text, buttons, default) -> the index of the button clicked, -1
    // when the box was closed or escaped; the last button is the one that
    // cancels, button `implicit` the one Enter presses, focused.
    std::function<int(QWidget*, const QString& titlu, const QString& text,
                      const QStringList& butoane, int implicit)>
        butoane;
    // (title, starting path, filters, preselected filter) -> the chosen file
    // (empty when cancelled) and the filter the user left selected
    std::function<std::pair<QString, QString>(QWidget*, const QString& titlu, const QString& start,
                                              const QString& filtre, const QString& filtru)>
        salvare_filtru;
    // (title, starting folder) -> an existing folder, empty when cancelled
    std::function<QString(QWidget*, const QString& titlu, const QString& start)> dosar;
    // The desktop's opener of web pages and mail links; false when it could not.
    std::function<bool(const QUrl&)> deschide_url;
    // Runs a built menu at a screen position; the chosen entry or none.
    std::function<QAction*(QMenu& meniu, const QPoint& unde)> meniu;
    // (title, starting folder, filter) -> the chosen existing files, in the
    // order given; empty when cancelled
    std::function<QStringList(QWidget*, const QString& titlu, const QString& start,
                              const QString& filtru)>
        deschidere_multe;
    // An error that no handler caught, called inside its catch block. The
    // window puts its crash hook here; until then the message goes to the
    // standard error stream.
    std::function<void()> eroare;

    // QMessageBox, QFileDialog, QInputDialog, QProcess, QDialog::exec,
    // QDesktopServices and QMenu::exec.
    static Dialoguri implicite();
};

// The question box of `butoane`: a question icon, no standard buttons, the
// given ones in order, the last with the reject role, button `implicit` the
// default one, focused.
std::unique_ptr<QMessageBox> cutie_butoane(QWidget* parinte, const QString& titlu,
                                           const QString& text, const QStringList& butoane,
                                           int implicit = 0);

// The process's hooks, `Dialoguri::implicite()` until a test replaces them.
Dialoguri& dialoguri();

// Runs `f`; an error it raises goes to `dialoguri().eroare` instead of up
// through Qt's frames. Pages below the window run their handlers through it.
void pazeste(const std::function<void()>& f) noexcept;

// A slot that runs `f` through `pazeste`, whatever the signal passes.
template <class F> auto pazit(F f) {
    return [f = std::move(f)](auto&&...) { pazeste(f); };
}

} // namespace comenzi
