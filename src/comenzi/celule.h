#pragma once

// The cells of the program's item views are edited through one delegate. A
// value the table cannot take is refused inside the cell's own editor:
// Enter and Tab keep the editor open on the typed text with the reason in a
// line under the cell, and so does a click on a button of the window (a
// dialog's OK would close over it), which then does not act. Any other click
// away ends the edit: the stored value is back, the line goes with the edit,
// the window's status line (a dialog's: a tip by the cell, gone with the next
// key or click) tells why, and the click does what it points at.
// No message box is ever opened from inside a commit: a modal box there lets
// the view close the editor under the commit, and Qt then works on an editor
// it has already let go.

#include <QModelIndex>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QVariant>
#include <functional>

class QAbstractItemView;
class QLabel;

namespace comenzi {

class DelegatCelule : public QStyledItemDelegate {
public:
    // Takes `valoare`, typed into `celula`; the reason it was not taken,
    // empty when it was. Runs on every commit, from any way of ending the
    // edit; without it the value is written into the model as Qt does.
    using Aplica = std::function<QString(const QModelIndex& celula, const QVariant& valoare)>;

    explicit DelegatCelule(QAbstractItemView* vedere, Aplica aplica = {});
    ~DelegatCelule() override;

    QWidget* createEditor(QWidget* parinte, const QStyleOptionViewItem& opt,
                          const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override;
    bool eventFilter(QObject* o, QEvent* ev) override;

private:
    class Paza;

    QPointer<QAbstractItemView> vedere_;
    Aplica aplica_;
    // The open editor and its cell.
    mutable QPointer<QWidget> editor_;
    mutable QPersistentModelIndex celula_;
    Paza* paza_;

    // The editor's value as the model would take it.
    static QVariant valoare(QWidget* editor, const QAbstractItemModel* model,
                            const QModelIndex& index);
    // Why the editor's text cannot be read as a value at all (a number box's
    // own refusal); empty when it can.
    static QString refuz_propriu(QWidget* editor);
    // The commit of `editor` into cell `i` of `m`: the reason it was
    // refused, empty when taken.
    QString _incearca(QWidget* editor, QAbstractItemModel* m, const QModelIndex& i) const;
    // How a refused edit goes on: kept open on the typed text with the
    // reason under the cell, or left with the stored value and the reason
    // told elsewhere, now or once the click that left it is released.
    enum class Sfarsit { Tine, Lasa, LaEliberare };
    // Ends the edit with the value taken; a refused one as `sfarsit` says.
    // False when refused.
    bool _termina(QWidget* editor, QAbstractItemDelegate::EndEditHint hint,
                  Sfarsit sfarsit = Sfarsit::Tine);
    bool _al_vederii(QWidget* editor) const;
};

// Tells in a line under `celula` of `vedere` (in its window, over what lies
// below the cell) why what was typed there was not taken; the line stays
// until the edit ends or another begins, the view scrolls or hides. Also for
// a value the program wrote into the cell itself. `valoare` is the text
// typed, which the line cuts.
void spune_sub_celula(QAbstractItemView* vedere, const QModelIndex& celula, const QString& motiv,
                      const QString& valoare = {});
// Tells `motiv` in the status line of the main window that holds `unde`;
// a dialog has none.
void spune_in_stare(const QWidget* unde, const QString& motiv);
// The line under a cell of `vedere`, when one is shown.
QLabel* refuz_celula(const QAbstractItemView* vedere);
void ascunde_refuz_celula(QAbstractItemView* vedere);

// Enter on `vedere`, with no editor open, edits its current cell when that
// takes edits and else only activates it: it never reaches the default
// button of the dialog the view stands in.
void enter_in_vedere(QAbstractItemView* vedere);

// True while `editor` is a cell editor, or a number box of a main window,
// whose last commit was refused: it keeps the keys until the value is
// mended or the edit given up.
bool celula_refuzata(const QWidget* editor);
// Marks `editor` so, with the reason, or clears the mark (empty reason).
void marcheaza_refuz(QWidget* editor, const QString& motiv);

} // namespace comenzi
