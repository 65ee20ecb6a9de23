#pragma once

// Number boxes that refuse what they cannot hold. The plain boxes drop the
// keys they cannot use while they are typed, so "1e9" becomes 19 and "1e308"
// becomes 130 without a word; these keep the text as typed and, when the
// edit ends, refuse it with the reason and put back the value they had.
// They are the only number boxes the program makes: no code makes Qt's plain
// ones (a test reads the sources for it).

#include <QDoubleSpinBox>
#include <QLabel>
#include <QPointer>
#include <QSpinBox>
#include <QString>
#include <functional>
#include <optional>

namespace comenzi {

template <class Baza> class CasetaRefuz : public Baza {
public:
    explicit CasetaRefuz(QWidget* parent = nullptr);
    ~CasetaRefuz() override;

    // The reason the last edit was refused; empty once one was taken.
    QString refuz;
    // Called with the reason of each refusal, after the old value is back.
    std::function<void(const QString&)> la_refuz;

    QValidator::State validate(QString& text, int& pos) const override;
    void fixup(QString& text) const override;
    void stepBy(int pasi) override;
    // Why `text`, typed into this box, cannot be its value; empty when it can.
    QString motiv(const QString& text) const;
    // Why the text in the box now cannot be its value; empty when it can.
    QString refuzat() const;
    // While the box holds an edit, whatever else in its window would act
    // (a click, a button's shortcut) reads the edit first, and a refused
    // edit stops that act once, so that the reason is read rather than the
    // old value used.
    bool eventFilter(QObject* o, QEvent* ev) override;

protected:
    // Tab with a refused value keeps the edit, as Return does.
    bool event(QEvent* ev) override;
    void focusInEvent(QFocusEvent* ev) override;
    void focusOutEvent(QFocusEvent* ev) override;
    void keyPressEvent(QKeyEvent* ev) override;

private:
    // The refusal met while Qt read the text; told once Qt is done with it.
    mutable QString refuz_nou_;
    // The text it was met in, whose value its line cuts.
    mutable QString tastat_nou_;
    // Where a dialog tells the refusal: a line under the box.
    QPointer<QLabel> eticheta_;
    // The value when the edit began: what a refused edit puts back, also
    // when keyboard tracking already passed on the first digits typed.
    double inainte_ = 0;
    // A click that moved the focus away ended a refused edit: that click
    // is still on its way to its widget and must not act.
    bool opreste_clicul_ = false;
    bool pazeste_ = false;
    // The edit ends because the window lost its place: told later.
    bool amana_ = false;
    // The edit is left refused (by a click, Tab): it ends with the old
    // value, its reason told where it does not outlive it.
    bool lasat_ = false;
    bool lasat_dupa_clic_ = false;
    // `text` as a reason quotes it: the value, without prefix, suffix and
    // special text.
    QString _citat(const QString& text) const;
    QString _motiv(const QString& text, double* v) const;
    void _citit();
    void _spune(const QString& motiv, const QString& citat);
    // The line by a main window's box and its hold on the keys go.
    void _sfarsit_refuz();
    // The edit read before something else acts: false when it was refused.
    bool _citeste_acum();
    // A refused text keeps the edit: the old value back, the reason told,
    // the text chosen for mending. False when the text reads.
    bool _tine_refuzul();
    void _pazeste(bool da);
    bool _din_fereastra(QObject* o) const;
};

extern template class CasetaRefuz<QDoubleSpinBox>;
extern template class CasetaRefuz<QSpinBox>;
using CasetaNumar = CasetaRefuz<QDoubleSpinBox>;
using CasetaIntreg = CasetaRefuz<QSpinBox>;

// A dialog's Cancel, which drops an edit with the rest: nothing is read
// before it acts.
bool e_renunta(const QObject* o);
// A reason as a line of the window shows it: `valoare`, the text typed,
// where the reason quotes it, and a run with no blank longer than a line can
// hold (a pasted value) are cut to their start and end, so that the line
// wraps and never widens its window nor fills it; a reason still too long is
// cut to its start and end.
QString de_citit(const QString& motiv, const QString& valoare = {});

// Tells `motiv` in a line under `camp`, a field of a main window's bars or
// docks, over what lies below it; the line goes when the field loses the
// focus or hides. `valoare` is the text typed, which the line cuts.
void spune_sub_camp(QWidget* camp, const QString& motiv, const QString& valoare = {});
// That line, while it shows.
QLabel* refuz_sub_camp(const QWidget* camp);

// Shows `motiv` in a tip at `unde` of `langa`; with `dupa_clic`, once the
// click under way is released, which would take the tip away. `valoare` is
// the text typed, which the tip cuts.
void spune_in_sfat(QWidget* langa, QPoint unde, const QString& motiv, bool dupa_clic,
                   const QString& valoare = {});

// A button but Cancel: it acts on what the window holds, so an open edit is
// read before it acts, and a refused one keeps it from acting.
bool citeste_inainte(const QObject* o);

// The cells of item views that hold numbers are edited in the boxes above,
// not in Qt's plain ones, wherever a view leaves the editor to its default
// factory. Installed once, before any view is built; later calls do nothing.
void casete_in_tabele();

// Asks for a number in a small dialog whose box refuses what it cannot hold,
// with the reason under it, instead of cutting the text; none when cancelled.
std::optional<double> cere_numar(QWidget* parinte, const QString& titlu, const QString& eticheta,
                                 double valoare, double minim, double maxim, int zecimale);

} // namespace comenzi
