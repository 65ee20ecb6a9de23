#include "comenzi/caseta_numar.h"

#include "limbi/limbi.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLocale>
#include <QMainWindow>
#include <QStatusBar>
#include <QToolTip>
#include <cmath>
#include <utility>

namespace comenzi {

namespace {

// The text without the box's prefix and suffix, as the user means it.
template <class C> QString fara_adaosuri(const C& c, QString t) {
    if (!c.prefix().isEmpty() && t.startsWith(c.prefix())) t.remove(0, c.prefix().size());
    if (!c.suffix().isEmpty() && t.endsWith(c.suffix())) t.chop(c.suffix().size());
    return t.trimmed();
}

// Kept as typed: the end of the edit tells what is wrong with it.
QValidator::State pastrat(QValidator::State s) {
    return s == QValidator::Invalid ? QValidator::Intermediate : s;
}

bool e_sfarsit(const QKeyEvent* ev) {
    return ev->key() == Qt::Key_Return || ev->key() == Qt::Key_Enter;
}

} // namespace

QString _Refuz::_motiv(const QAbstractSpinBox& c, const QString& t, double minim, double maxim,
                       int zecimale, double inainte, double* valoare) {
    if (t.isEmpty() && !c.specialValueText().isEmpty()) return {};
    bool ok = false;
    double v = c.locale().toDouble(t, &ok);
    if (!ok) v = QLocale::c().toDouble(t, &ok);
    if (valoare) *valoare = v;
    const auto numar = [&c, zecimale](double x) {
        return c.locale().toString(x, 'f', zecimale).remove(c.locale().groupSeparator());
    };
    const limbi::Valori val = {{"text", t},
                               {"min", numar(minim)},
                               {"max", numar(maxim)},
                               {"v", numar(inainte)},
                               {"n", static_cast<long long>(zecimale)}};
    if (!ok || !std::isfinite(v))
        return limbi::tr("\"{text}\" is not a number. Type a number from {min} to {max}; the "
                         "value stays {v}.",
                         val);
    if (v < minim || v > maxim)
        return limbi::tr("{text} is outside {min} to {max}. Type a number from {min} to {max}; "
                         "the value stays {v}.",
                         val);
    const double scara = std::pow(10.0, zecimale);
    if (std::abs(std::nearbyint(v * scara) - v * scara) > 1e-6 * std::max(1.0, std::abs(v * scara)))
        return zecimale == 0
                   ? limbi::tr("{text} is not a whole number. Type a whole number from {min} to "
                               "{max}; the value stays {v}.",
                               val)
                   : limbi::tr("{text} has more than {n} decimals, which this box does not keep; "
                               "the value stays {v}.",
                               val);
    return {};
}

void _Refuz::_dupa_citire(QAbstractSpinBox& c, double valoare,
                          const std::function<void(double)>& pune) {
    if (refuz_nou_.isEmpty()) {
        inainte_ = valoare;
        refuz.clear();
        return;
    }
    refuz = std::exchange(refuz_nou_, QString());
    pune(inainte_);
    if (auto* f = qobject_cast<QMainWindow*>(c.window())) f->statusBar()->showMessage(refuz, 12000);
    if (c.isVisible()) QToolTip::showText(c.mapToGlobal(c.rect().bottomLeft()), refuz, &c);
}

// ---------------------------------------------------------------------------

CasetaNumar::CasetaNumar(QWidget* parent) : QDoubleSpinBox(parent) {
    inainte_ = value();
}

QValidator::State CasetaNumar::validate(QString& text, int& pos) const {
    return pastrat(QDoubleSpinBox::validate(text, pos));
}

QString CasetaNumar::motiv(const QString& text) const {
    return _motiv(*this, fara_adaosuri(*this, text), minimum(), maximum(), decimals(), inainte_);
}

void CasetaNumar::fixup(QString& text) const {
    QDoubleSpinBox::fixup(text);
    int pos = 0;
    QString t = text;
    if (QDoubleSpinBox::validate(t, pos) == QValidator::Acceptable) return;
    double v = 0;
    refuz_nou_ =
        _motiv(*this, fara_adaosuri(*this, text), minimum(), maximum(), decimals(), inainte_, &v);
    // A value the box holds, written another way ("1e2"): taken as meant.
    // Else Qt puts the last value back after this; the reason waits for it.
    if (refuz_nou_.isEmpty()) text = prefix() + textFromValue(v) + suffix();
}

void CasetaNumar::_citit() {
    const bool refuzat_acum = !refuz_nou_.isEmpty();
    _dupa_citire(*this, value(), [this](double v) { setValue(v); });
    if (refuzat_acum) Q_EMIT refuzat(refuz);
}

void CasetaNumar::stepBy(int pasi) {
    QDoubleSpinBox::stepBy(pasi);
    _citit();
}

void CasetaNumar::focusInEvent(QFocusEvent* ev) {
    inainte_ = value();
    refuz.clear();
    QDoubleSpinBox::focusInEvent(ev);
}

void CasetaNumar::focusOutEvent(QFocusEvent* ev) {
    QDoubleSpinBox::focusOutEvent(ev);
    _citit();
}

void CasetaNumar::keyPressEvent(QKeyEvent* ev) {
    QDoubleSpinBox::keyPressEvent(ev);
    if (e_sfarsit(ev)) _citit();
}

// ---------------------------------------------------------------------------

CasetaIntreg::CasetaIntreg(QWidget* parent) : QSpinBox(parent) {
    inainte_ = value();
}

QValidator::State CasetaIntreg::validate(QString& text, int& pos) const {
    return pastrat(QSpinBox::validate(text, pos));
}

QString CasetaIntreg::motiv(const QString& text) const {
    return _motiv(*this, fara_adaosuri(*this, text), minimum(), maximum(), 0, inainte_);
}

void CasetaIntreg::fixup(QString& text) const {
    QSpinBox::fixup(text);
    int pos = 0;
    QString t = text;
    if (QSpinBox::validate(t, pos) == QValidator::Acceptable) return;
    double v = 0;
    refuz_nou_ = _motiv(*this, fara_adaosuri(*this, text), minimum(), maximum(), 0, inainte_, &v);
    if (refuz_nou_.isEmpty())
        text = prefix() + textFromValue(static_cast<int>(std::nearbyint(v))) + suffix();
}

void CasetaIntreg::_citit() {
    const bool refuzat_acum = !refuz_nou_.isEmpty();
    _dupa_citire(*this, value(), [this](double v) { setValue(static_cast<int>(v)); });
    if (refuzat_acum) Q_EMIT refuzat(refuz);
}

void CasetaIntreg::stepBy(int pasi) {
    QSpinBox::stepBy(pasi);
    _citit();
}

void CasetaIntreg::focusInEvent(QFocusEvent* ev) {
    inainte_ = value();
    refuz.clear();
    QSpinBox::focusInEvent(ev);
}

void CasetaIntreg::focusOutEvent(QFocusEvent* ev) {
    QSpinBox::focusOutEvent(ev);
    _citit();
}

void CasetaIntreg::keyPressEvent(QKeyEvent* ev) {
    QSpinBox::keyPressEvent(ev);
    if (e_sfarsit(ev)) _citit();
}

} // namespace comenzi
