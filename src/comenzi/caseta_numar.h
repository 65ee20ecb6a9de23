#pragma once

// Number boxes that refuse what they cannot hold. The plain boxes drop the
// keys they cannot use while they are typed, so "1e9" becomes 19 and "1e308"
// becomes 130 without a word; these keep the text as typed and, when the
// edit ends, refuse it with the reason and put back the value they had.

#include <QDoubleSpinBox>
#include <QSpinBox>
#include <QString>
#include <functional>

namespace comenzi {

// What the two boxes share: the reason for a text, and telling it.
class _Refuz {
public:
    // The reason the last edit was refused; empty once one was taken.
    QString refuz;

protected:
    // The refusal met while Qt read the text; told once Qt is done with it.
    mutable QString refuz_nou_;
    // The value when the edit began: what a refused edit puts back, also
    // when keyboard tracking already passed on the first digits typed.
    double inainte_ = 0;

    // Why `text` cannot be the value of `c`; empty when it can, and then
    // `v` holds the value it means.
    static QString _motiv(const QAbstractSpinBox& c, const QString& text, double minim,
                          double maxim, int zecimale, double inainte, double* v = nullptr);
    // After Qt read the text: the refusal told and the old value back, else
    // the value kept as the next edit's start.
    void _dupa_citire(QAbstractSpinBox& c, double valoare, const std::function<void(double)>& pune);
};

class CasetaNumar : public QDoubleSpinBox, public _Refuz {
    Q_OBJECT

public:
    explicit CasetaNumar(QWidget* parent = nullptr);

    QValidator::State validate(QString& text, int& pos) const override;
    void fixup(QString& text) const override;
    void stepBy(int pasi) override;
    // Why `text`, typed into this box, cannot be its value; empty when it can.
    QString motiv(const QString& text) const;

Q_SIGNALS:
    void refuzat(const QString& motiv);

protected:
    void focusInEvent(QFocusEvent* ev) override;
    void focusOutEvent(QFocusEvent* ev) override;
    void keyPressEvent(QKeyEvent* ev) override;

private:
    void _citit();
};

class CasetaIntreg : public QSpinBox, public _Refuz {
    Q_OBJECT

public:
    explicit CasetaIntreg(QWidget* parent = nullptr);

    QValidator::State validate(QString& text, int& pos) const override;
    void fixup(QString& text) const override;
    void stepBy(int pasi) override;
    QString motiv(const QString& text) const;

Q_SIGNALS:
    void refuzat(const QString& motiv);

protected:
    void focusInEvent(QFocusEvent* ev) override;
    void focusOutEvent(QFocusEvent* ev) override;
    void keyPressEvent(QKeyEvent* ev) override;

private:
    void _citit();
};

} // namespace comenzi
