#pragma once

// Number boxes that refuse what they cannot hold. The plain boxes drop the
// keys they cannot use while they are typed, so "1e9" becomes 19 and "1e308"
// becomes 130 without a word; these keep the text as typed and, when the
// edit ends, refuse it with the reason and put back the value they had.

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

    // The reason the last edit was refused; empty once one was taken.
    QString refuz;
    // The last edit was refused when a click moved the focus away: a
    // dialog's OK that was that click keeps the dialog open once, so that
    // the reason is read.
    bool refuz_nou = false;
    // Called with the reason of each refusal, after the old value is back.
    std::function<void(const QString&)> la_refuz;

    QValidator::State validate(QString& text, int& pos) const override;
    void fixup(QString& text) const override;
    void stepBy(int pasi) override;
    // Why `text`, typed into this box, cannot be its value; empty when it can.
    QString motiv(const QString& text) const;

protected:
    void focusInEvent(QFocusEvent* ev) override;
    void focusOutEvent(QFocusEvent* ev) override;
    void keyPressEvent(QKeyEvent* ev) override;

private:
    // The refusal met while Qt read the text; told once Qt is done with it.
    mutable QString refuz_nou_;
    // Where a dialog tells the refusal: a line under the box.
    QPointer<QLabel> eticheta_;
    // The value when the edit began: what a refused edit puts back, also
    // when keyboard tracking already passed on the first digits typed.
    double inainte_ = 0;
    QString _motiv(const QString& text, double* v) const;
    // Why the text in the box now cannot be its value; empty when it can.
    QString _refuzat() const;
    void _citit();
    void _spune(const QString& motiv);
};

extern template class CasetaRefuz<QDoubleSpinBox>;
extern template class CasetaRefuz<QSpinBox>;
using CasetaNumar = CasetaRefuz<QDoubleSpinBox>;
using CasetaIntreg = CasetaRefuz<QSpinBox>;

// Whether a number box inside `fereastra` refused an edit that a click ended
// and the user has not seen refused yet; those count as seen afterwards. A
// dialog's OK asks it first: the click on OK that ended the edit must not
// close the dialog with the old value.
bool refuz_nevazut(QWidget* fereastra);

// Asks for a number in a small dialog whose box refuses what it cannot hold,
// with the reason under it, instead of cutting the text; none when cancelled.
std::optional<double> cere_numar(QWidget* parinte, const QString& titlu, const QString& eticheta,
                                 double valoare, double minim, double maxim, int zecimale);

} // namespace comenzi
