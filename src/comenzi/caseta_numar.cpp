#include "comenzi/caseta_numar.h"

#include "limbi/limbi.h"

#include <QBoxLayout>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFocusEvent>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QMainWindow>
#include <QStatusBar>
#include <QToolTip>
#include <QVBoxLayout>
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
    // An empty box is the value its special text names ("no grid").
    if (t.isEmpty() && !Baza::specialValueText().isEmpty()) {
        if (valoare) *valoare = Baza::minimum();
        return {};
    }
    bool ok = false;
    double v = Baza::locale().toDouble(t, &ok);
    if (!ok) v = QLocale::c().toDouble(t, &ok);
    if (valoare) *valoare = v;
    const int n = zecimale<Baza>(*this);
    const auto numar = [this, n](double x) {
        return Baza::locale().toString(x, 'f', n).remove(Baza::locale().groupSeparator());
    };
    const limbi::Valori val = {
        {"text", t},
        {"min", numar(Baza::minimum())},
        {"max", numar(Baza::maximum())},
        {"v", numar(inainte_)},
        {"n", static_cast<long long>(n)},
        {"zero", Baza::specialValueText()},
        {"pas", numar(std::max<double>(Baza::minimum(), std::pow(10.0, -n)))}};
    if (t.isEmpty())
        return limbi::tr(
            "The box is empty. Type a number from {min} to {max}; the value stays {v}.", val);
    if (!ok || !std::isfinite(v))
        return limbi::tr("\"{text}\" is not a number. Type a number from {min} to {max}; the "
                         "value stays {v}.",
                         val);
    if (v < Baza::minimum() || v > Baza::maximum())
        return limbi::tr("{text} is outside {min} to {max}. Type a number from {min} to {max}; "
                         "the value stays {v}.",
                         val);
    const double scara = std::pow(10.0, n);
    // Too small to show is not zero: 1e-320 would be a grid of no size that
    // the box calls "0.0".
    if (n > 0 && v != 0 && std::nearbyint(v * scara) == 0)
        return Baza::specialValueText().isEmpty()
                   ? limbi::tr("{text} would be 0 in this box, which keeps {n} decimals. Type a "
                               "number from {min} to {max}; the value stays {v}.",
                               val)
                   : limbi::tr("{text} would be 0 in this box, which keeps {n} decimals, and 0 "
                               "here means \"{zero}\". Type 0 for that, or a number from {pas} "
                               "to {max}; the value stays {v}.",
                               val);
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
    // Kept as typed: the end of the edit tells what is wrong with it. Qt
    // also takes what it cannot show ("1e-320" for a grid of 0.0 mm).
    if (s == QValidator::Invalid) return QValidator::Intermediate;
    if (s == QValidator::Acceptable && text != Baza::specialValueText() &&
        !_motiv(text, nullptr).isEmpty())
        return QValidator::Intermediate;
    return s;
}

template <class Baza> void CasetaRefuz<Baza>::fixup(QString& text) const {
    Baza::fixup(text);
    int pos = 0;
    QString t = text;
    if (validate(t, pos) == QValidator::Acceptable) return;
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

template <class Baza> QString CasetaRefuz<Baza>::_refuzat() const {
    QString t = Baza::lineEdit()->text();
    int pos = 0;
    if (validate(t, pos) == QValidator::Acceptable) return {};
    return _motiv(Baza::lineEdit()->text(), nullptr);
}

template <class Baza> void CasetaRefuz<Baza>::_citit() {
    if (refuz_nou_.isEmpty()) {
        inainte_ = Baza::value();
        refuz.clear();
        refuz_nou = false;
        if (eticheta_) eticheta_->hide();
        return;
    }
    refuz = std::exchange(refuz_nou_, QString());
    Baza::setValue(static_cast<decltype(Baza::value())>(inainte_));
    _spune(refuz);
    if (la_refuz) la_refuz(refuz);
}

namespace {

// The layout that holds `w` itself, searched down from `l`.
QLayout* cu_widget(QLayout* l, QWidget* w) {
    if (!l) return nullptr;
    if (l->indexOf(w) >= 0) return l;
    for (int i = 0; i < l->count(); ++i)
        if (QLayout* r = cu_widget(l->itemAt(i)->layout(), w)) return r;
    return nullptr;
}

// The reason's lines, as tall as they are at the box's width (set by the
// box): a layout that asks a wrapped label its height for a width gets none
// through some of the layouts on the way.
class LiniaRefuz : public QLabel {
public:
    bool hasHeightForWidth() const override { return false; }
};

// A red line put under `camp` in a form, or after it in a row or column;
// none in a grid, which has no room to add.
QLabel* eticheta_langa(QWidget* camp) {
    QWidget* p = camp->parentWidget();
    QLayout* l = p ? cu_widget(p->layout(), camp) : nullptr;
    auto* forma = qobject_cast<QFormLayout*>(l);
    auto* rand = qobject_cast<QBoxLayout*>(l);
    if (!forma && !rand) return nullptr;
    auto* e = new LiniaRefuz;
    e->setObjectName(QStringLiteral("refuz"));
    e->setWordWrap(true);
    e->setStyleSheet(QStringLiteral("color: #c0392b;"));
    if (forma) {
        int r = -1;
        QFormLayout::ItemRole rol = QFormLayout::FieldRole;
        forma->getWidgetPosition(camp, &r, &rol);
        if (rol == QFormLayout::SpanningRole)
            forma->insertRow(r + 1, e);
        else
            forma->insertRow(r + 1, static_cast<QWidget*>(nullptr), e);
    } else {
        rand->insertWidget(rand->indexOf(camp) + 1, e);
    }
    QObject::connect(camp, &QObject::destroyed, e, &QObject::deleteLater);
    return e;
}

} // namespace

template <class Baza> void CasetaRefuz<Baza>::_spune(const QString& motiv) {
    // The main window has a status line where the user looks; a dialog
    // has none, and a tooltip is gone with the next key or move.
    if (auto* f = qobject_cast<QMainWindow*>(Baza::window())) {
        f->statusBar()->showMessage(motiv, 12000);
    } else {
        if (!eticheta_) eticheta_ = eticheta_langa(this);
        if (eticheta_) {
            eticheta_->setText(motiv);
            eticheta_->setMinimumHeight(eticheta_->heightForWidth(std::max(Baza::width(), 100)));
            eticheta_->show();
            // The dialog grows by the line rather than squeeze what is under it.
            QWidget* w = Baza::window();
            if (QLayout* l = w->layout()) l->activate();
            if (const int h = w->sizeHint().height(); w->height() < h) w->resize(w->width(), h);
            return;
        }
    }
    if (Baza::isVisible())
        QToolTip::showText(Baza::mapToGlobal(Baza::rect().bottomLeft()), motiv, this);
}

template <class Baza> void CasetaRefuz<Baza>::stepBy(int pasi) {
    Baza::stepBy(pasi);
    _citit();
}

template <class Baza> void CasetaRefuz<Baza>::focusInEvent(QFocusEvent* ev) {
    inainte_ = Baza::value();
    refuz.clear();
    refuz_nou = false;
    Baza::focusInEvent(ev);
}

template <class Baza> void CasetaRefuz<Baza>::focusOutEvent(QFocusEvent* ev) {
    // Refused before Qt reads the text: the edit's end then reports the old
    // value, not the digits that keyboard tracking passed on.
    if (QString r = _refuzat(); !r.isEmpty()) {
        refuz_nou_ = std::move(r);
        Baza::setValue(static_cast<decltype(Baza::value())>(inainte_));
    }
    Baza::focusOutEvent(ev);
    const bool refuzat = !refuz_nou_.isEmpty();
    _citit();
    // A click elsewhere ended the edit: on OK, the reason would go unread.
    refuz_nou = refuzat && ev->reason() == Qt::MouseFocusReason;
}

template <class Baza> void CasetaRefuz<Baza>::keyPressEvent(QKeyEvent* ev) {
    const bool enter = ev->key() == Qt::Key_Return || ev->key() == Qt::Key_Enter;
    if (enter)
        if (QString r = _refuzat(); !r.isEmpty()) {
            // Taken here: a dialog's default button would close the dialog
            // with the old value, and the edit is not finished.
            refuz_nou_ = std::move(r);
            _citit();
            Baza::selectAll();
            ev->accept();
            return;
        }
    Baza::keyPressEvent(ev);
    if (enter) _citit();
}

template class CasetaRefuz<QDoubleSpinBox>;
template class CasetaRefuz<QSpinBox>;

bool refuz_nevazut(QWidget* fereastra) {
    bool r = false;
    const auto vede = [&r](auto* c) {
        if (!c || !c->refuz_nou) return;
        c->refuz_nou = false;
        r = true;
    };
    for (QAbstractSpinBox* s : fereastra->findChildren<QAbstractSpinBox*>()) {
        vede(dynamic_cast<CasetaNumar*>(s));
        vede(dynamic_cast<CasetaIntreg*>(s));
    }
    return r;
}

std::optional<double> cere_numar(QWidget* parinte, const QString& titlu, const QString& eticheta,
                                 double valoare, double minim, double maxim, int zecimale) {
    QDialog d(parinte);
    d.setWindowTitle(titlu);
    auto* lay = new QVBoxLayout(&d);
    lay->addWidget(new QLabel(eticheta));
    auto* c = new CasetaNumar;
    c->setRange(minim, maxim);
    c->setDecimals(zecimale);
    c->setValue(valoare);
    c->setKeyboardTracking(false);
    lay->addWidget(c);
    auto* butoane = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    lay->addWidget(butoane);
    QObject::connect(butoane, &QDialogButtonBox::accepted, &d, [&d] {
        if (!refuz_nevazut(&d)) d.accept();
    });
    QObject::connect(butoane, &QDialogButtonBox::rejected, &d, &QDialog::reject);
    c->selectAll();
    c->setFocus();
    if (d.exec() != QDialog::Accepted) return std::nullopt;
    return c->value();
}

} // namespace comenzi
