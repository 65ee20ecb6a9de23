#include "comenzi/caseta_numar.h"

#include "limbi/limbi.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLocale>
#include <QMainWindow>
#include <QStatusBar>
#include <QToolTip>
#include <cmath>

namespace comenzi {

CasetaNumar::CasetaNumar(QWidget* parent) : QDoubleSpinBox(parent) {
    inainte_ = value();
}

namespace {

// The text without the box's prefix and suffix, as the user means it.
QString fara_adaosuri(const QDoubleSpinBox& c, QString t) {
    if (!c.prefix().isEmpty() && t.startsWith(c.prefix())) t.remove(0, c.prefix().size());
    if (!c.suffix().isEmpty() && t.endsWith(c.suffix())) t.chop(c.suffix().size());
    return t.trimmed();
}

} // namespace

QValidator::State CasetaNumar::validate(QString& text, int& pos) const {
    const QValidator::State s = QDoubleSpinBox::validate(text, pos);
    // Kept as typed: the end of the edit tells what is wrong with it.
    return s == QValidator::Invalid ? QValidator::Intermediate : s;
}

QString CasetaNumar::motiv(const QString& text) const {
    const QString t = fara_adaosuri(*this, text);
    if (t.isEmpty() && !specialValueText().isEmpty()) return {};
    bool ok = false;
    double v = locale().toDouble(t, &ok);
    if (!ok) v = QLocale::c().toDouble(t, &ok);
    const auto numar = [this](double x) { return textFromValue(x); };
    const limbi::Valori val = {{"text", t},
                               {"min", numar(minimum())},
                               {"max", numar(maximum())},
                               {"v", numar(inainte_)},
                               {"n", static_cast<long long>(decimals())}};
    if (!ok || !std::isfinite(v))
        return limbi::tr("\"{text}\" is not a number. Type a number from {min} to {max}; the "
                         "value stays {v}.",
                         val);
    if (v < minimum() || v > maximum())
        return limbi::tr("{text} is outside {min} to {max}. Type a number from {min} to {max}; "
                         "the value stays {v}.",
                         val);
    const double scara = std::pow(10.0, decimals());
    if (std::abs(std::nearbyint(v * scara) - v * scara) > 1e-6 * std::max(1.0, std::abs(v * scara)))
        return limbi::tr("{text} has more than {n} decimals, which this box does not keep; the "
                         "value stays {v}.",
                         val);
    return {};
}

void CasetaNumar::fixup(QString& text) const {
    QDoubleSpinBox::fixup(text);
    int pos = 0;
    QString t = text;
    if (QDoubleSpinBox::validate(t, pos) == QValidator::Acceptable) return;
    const QString m = motiv(text);
    if (m.isEmpty()) {
        // A value the box holds, written another way ("1e2"): taken as meant.
        const QString n = fara_adaosuri(*this, text);
        bool ok = false;
        double v = locale().toDouble(n, &ok);
        if (!ok) v = QLocale::c().toDouble(n, &ok);
        if (ok) text = prefix() + textFromValue(v) + suffix();
        return;
    }
    // Qt puts the last value back after this; the reason waits for it.
    refuz_nou_ = m;
}

void CasetaNumar::_dupa_citire() {
    if (refuz_nou_.isEmpty()) {
        inainte_ = value();
        refuz.clear();
        return;
    }
    const QString m = std::exchange(refuz_nou_, QString());
    refuz = m;
    setValue(inainte_);
    if (auto* f = qobject_cast<QMainWindow*>(window())) f->statusBar()->showMessage(m, 12000);
    if (isVisible()) QToolTip::showText(mapToGlobal(rect().bottomLeft()), m, this);
    Q_EMIT refuzat(m);
}

void CasetaNumar::stepBy(int pasi) {
    QDoubleSpinBox::stepBy(pasi);
    _dupa_citire();
}

void CasetaNumar::focusInEvent(QFocusEvent* ev) {
    inainte_ = value();
    refuz.clear();
    QDoubleSpinBox::focusInEvent(ev);
}

void CasetaNumar::focusOutEvent(QFocusEvent* ev) {
    QDoubleSpinBox::focusOutEvent(ev);
    _dupa_citire();
}

void CasetaNumar::keyPressEvent(QKeyEvent* ev) {
    QDoubleSpinBox::keyPressEvent(ev);
    if (ev->key() == Qt::Key_Return || ev->key() == Qt::Key_Enter) _dupa_citire();
}

} // namespace comenzi
