#include "comenzi/caseta_numar.h"

#include "limbi/limbi.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLocale>
#include <QMainWindow>
#include <QStatusBar>
#include <QToolTip>
#include <cmath>
#include <type_traits>
#include <utility>

namespace comenzi {

namespace {

template <class Baza> int zecimale(const Baza& c) {
    if constexpr (std::is_same_v<Baza, QDoubleSpinBox>)
        return c.decimals();
    else
        return 0;
}

} // namespace

template <class Baza> CasetaRefuz<Baza>::CasetaRefuz(QWidget* parent) : Baza(parent) {
    inainte_ = Baza::value();
}

template <class Baza>
QString CasetaRefuz<Baza>::_motiv(const QString& text, double* valoare) const {
    // The text without the box's prefix and suffix, as the user means it.
    QString t = text;
    if (!Baza::prefix().isEmpty() && t.startsWith(Baza::prefix()))
        t.remove(0, Baza::prefix().size());
    if (!Baza::suffix().isEmpty() && t.endsWith(Baza::suffix())) t.chop(Baza::suffix().size());
    t = t.trimmed();
    if (t.isEmpty() && !Baza::specialValueText().isEmpty()) return {};
    bool ok = false;
    double v = Baza::locale().toDouble(t, &ok);
    if (!ok) v = QLocale::c().toDouble(t, &ok);
    if (valoare) *valoare = v;
    const int n = zecimale<Baza>(*this);
    const auto numar = [this, n](double x) {
        return Baza::locale().toString(x, 'f', n).remove(Baza::locale().groupSeparator());
    };
    const limbi::Valori val = {{"text", t},
                               {"min", numar(Baza::minimum())},
                               {"max", numar(Baza::maximum())},
                               {"v", numar(inainte_)},
                               {"n", static_cast<long long>(n)}};
    if (!ok || !std::isfinite(v))
        return limbi::tr("\"{text}\" is not a number. Type a number from {min} to {max}; the "
                         "value stays {v}.",
                         val);
    if (v < Baza::minimum() || v > Baza::maximum())
        return limbi::tr("{text} is outside {min} to {max}. Type a number from {min} to {max}; "
                         "the value stays {v}.",
                         val);
    const double scara = std::pow(10.0, n);
    if (std::abs(std::nearbyint(v * scara) - v * scara) > 1e-6 * std::max(1.0, std::abs(v * scara)))
        return n == 0 ? limbi::tr("{text} is not a whole number. Type a whole number from {min} to "
                                  "{max}; the value stays {v}.",
                                  val)
                      : limbi::tr("{text} has more than {n} decimals, which this box does not "
                                  "keep; the value stays {v}.",
                                  val);
    return {};
}

template <class Baza> QString CasetaRefuz<Baza>::motiv(const QString& text) const {
    return _motiv(text, nullptr);
}

template <class Baza> QValidator::State CasetaRefuz<Baza>::validate(QString& text, int& pos) const {
    const QValidator::State s = Baza::validate(text, pos);
    // Kept as typed: the end of the edit tells what is wrong with it.
    return s == QValidator::Invalid ? QValidator::Intermediate : s;
}

template <class Baza> void CasetaRefuz<Baza>::fixup(QString& text) const {
    Baza::fixup(text);
    int pos = 0;
    QString t = text;
    if (Baza::validate(t, pos) == QValidator::Acceptable) return;
    double v = 0;
    refuz_nou_ = _motiv(text, &v);
    // A value the box holds, written another way ("1e2"): taken as meant.
    // Else Qt puts the last value back after this; the reason waits for it.
    if (!refuz_nou_.isEmpty()) return;
    if constexpr (std::is_same_v<Baza, QDoubleSpinBox>)
        text = Baza::prefix() + Baza::textFromValue(v) + Baza::suffix();
    else
        text = Baza::prefix() + Baza::textFromValue(static_cast<int>(std::nearbyint(v))) +
               Baza::suffix();
}

template <class Baza> void CasetaRefuz<Baza>::_citit() {
    if (refuz_nou_.isEmpty()) {
        inainte_ = Baza::value();
        refuz.clear();
        return;
    }
    refuz = std::exchange(refuz_nou_, QString());
    Baza::setValue(static_cast<decltype(Baza::value())>(inainte_));
    if (auto* f = qobject_cast<QMainWindow*>(Baza::window()))
        f->statusBar()->showMessage(refuz, 12000);
    if (Baza::isVisible())
        QToolTip::showText(Baza::mapToGlobal(Baza::rect().bottomLeft()), refuz, this);
    if (la_refuz) la_refuz(refuz);
}

template <class Baza> void CasetaRefuz<Baza>::stepBy(int pasi) {
    Baza::stepBy(pasi);
    _citit();
}

template <class Baza> void CasetaRefuz<Baza>::focusInEvent(QFocusEvent* ev) {
    inainte_ = Baza::value();
    refuz.clear();
    Baza::focusInEvent(ev);
}

template <class Baza> void CasetaRefuz<Baza>::focusOutEvent(QFocusEvent* ev) {
    Baza::focusOutEvent(ev);
    _citit();
}

template <class Baza> void CasetaRefuz<Baza>::keyPressEvent(QKeyEvent* ev) {
    Baza::keyPressEvent(ev);
    if (ev->key() == Qt::Key_Return || ev->key() == Qt::Key_Enter) _citit();
}

template class CasetaRefuz<QDoubleSpinBox>;
template class CasetaRefuz<QSpinBox>;

} // namespace comenzi
