#pragma once

// A number box that refuses what it cannot hold. The plain box drops the
// keys it cannot use while they are typed, so "1e9" becomes 19 and "1e308"
// becomes 130 without a word; this one keeps the text as typed and, when the
// edit ends, refuses it with the reason and puts back the value it had.

#include <QDoubleSpinBox>
#include <QString>

namespace comenzi {

class CasetaNumar : public QDoubleSpinBox {
    Q_OBJECT

public:
    explicit CasetaNumar(QWidget* parent = nullptr);

    // The reason the last edit was refused; empty once one was taken.
    QString refuz;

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
    // The refusal met while Qt read the text; told once Qt is done with it.
    mutable QString refuz_nou_;
    // The value when the edit began: what a refused edit puts back, also
    // when keyboard tracking already passed on the first digits typed.
    double inainte_ = 0;
    void _dupa_citire();
};

} // namespace comenzi
