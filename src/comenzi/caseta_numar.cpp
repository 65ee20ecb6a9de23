#include "comenzi/caseta_numar.h"

#include "comenzi/celule.h"
#include "limbi/limbi.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QBoxLayout>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFocusEvent>
#include <QFormLayout>
#include <QItemEditorFactory>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QMainWindow>
#include <QRegularExpression>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QToolTip>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>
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

// A decimal number, in the box's way of writing or the C one, whose value
// is past a double's: infinite when too large, the least one of its sign
// when too small to be anything but 0. None for any other text.
std::optional<double> peste_margini(const QString& t, const QLocale& l) {
    for (const QLocale& loc : {l, QLocale::c()}) {
        QString c = t;
        c.remove(loc.groupSeparator());
        c.replace(loc.decimalPoint(), QStringLiteral("."));
        static const QRegularExpression numar(
            QStringLiteral(R"(\A[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?\z)"));
        if (!numar.match(c).hasMatch()) continue;
        const std::string a = c.toStdString();
        const double x = std::strtod(a.c_str(), nullptr);
        if (std::isinf(x)) return x;
        const bool negativ = a.front() == '-';
        const std::string mantisa = a.substr(0, a.find_first_of("eE"));
        const bool cifra = std::any_of(mantisa.begin(), mantisa.end(),
                                       [](char d) { return d >= '1' && d <= '9'; });
        if (x == 0 && cifra) {
            const double m = std::numeric_limits<double>::denorm_min();
            return negativ ? -m : m;
        }
    }
    return std::nullopt;
}

} // namespace

template <class Baza> CasetaRefuz<Baza>::CasetaRefuz(QWidget* parent) : Baza(parent) {
    inainte_ = Baza::value();
}

template <class Baza> CasetaRefuz<Baza>::~CasetaRefuz() {
    _pazeste(false);
}

template <class Baza> QString CasetaRefuz<Baza>::_citat(const QString& text) const {
    const QString zero = Baza::specialValueText();
    // The text without the box's prefix and suffix, as the user means it.
    QString t = text.trimmed();
    if (!Baza::prefix().isEmpty() && t.startsWith(Baza::prefix().trimmed()))
        t.remove(0, Baza::prefix().trimmed().size());
    if (!Baza::suffix().isEmpty() && t.endsWith(Baza::suffix().trimmed()))
        t.chop(Baza::suffix().trimmed().size());
    t = t.trimmed();
    // The box's own word for its least value ("no grid") is no text the user
    // typed: it stands for that value, and what is typed after it is the edit.
    if (!zero.isEmpty() && t.startsWith(zero)) t = t.mid(zero.size()).trimmed();
    return t;
}

template <class Baza>
QString CasetaRefuz<Baza>::_motiv(const QString& text, double* valoare) const {
    const QString zero = Baza::specialValueText();
    const QString t = _citat(text);
    // An empty box is the value its special text names.
    if (t.isEmpty() && !zero.isEmpty()) {
        if (valoare) *valoare = Baza::minimum();
        return {};
    }
    bool ok = false;
    double v = Baza::locale().toDouble(t, &ok);
    if (!ok) v = QLocale::c().toDouble(t, &ok);
    // Written as a number, yet beyond what a number holds: Qt says only
    // that it failed, which would call 1e400 no number.
    const std::optional<double> peste = ok ? std::nullopt : peste_margini(t, Baza::locale());
    if (peste) v = *peste;
    if (valoare) *valoare = v;
    const int n = zecimale<Baza>(*this);
    const auto numar = [this, n](double x) {
        // A bound no one types (a table cell's whole range) in a few digits.
        if (std::abs(x) >= 1e15) return Baza::locale().toString(x, 'g', 3);
        return Baza::locale().toString(x, 'f', n).remove(Baza::locale().groupSeparator());
    };
    // The value that stays is told as the box shows it.
    const QString ramane =
        !zero.isEmpty() && inainte_ == Baza::minimum() ? u'"' + zero + u'"' : numar(inainte_);
    const limbi::Valori val = {
        {"text", t},
        {"min", numar(Baza::minimum())},
        {"max", numar(Baza::maximum())},
        {"v", ramane},
        {"n", static_cast<long long>(n)},
        {"zero", zero},
        {"pas", numar(std::max<double>(Baza::minimum(), std::pow(10.0, -n)))}};
    if (t.isEmpty())
        return limbi::tr(
            "The box is empty. Type a number from {min} to {max}; the value stays {v}.", val);
    if (peste && std::isinf(v))
        return v > 0 ? limbi::tr("{text} is too large. Type a number from {min} to {max}; the "
                                 "value stays {v}.",
                                 val)
                     : limbi::tr("{text} is too far below zero. Type a number from {min} to "
                                 "{max}; the value stays {v}.",
                                 val);
    if ((!ok && !peste) || !std::isfinite(v))
        return limbi::tr("\"{text}\" is not a number. Type a number from {min} to {max}; the "
                         "value stays {v}.",
                         val);
    if (v < Baza::minimum() || v > Baza::maximum())
        return limbi::tr("{text} is outside {min} to {max}. Type a number from {min} to {max}; "
                         "the value stays {v}.",
                         val);
    // A whole-number box holds no part of one: 1e-320 is not 0 there.
    if (n == 0 && v != std::nearbyint(v))
        return limbi::tr("{text} is not a whole number. Type a whole number from {min} to "
                         "{max}; the value stays {v}.",
                         val);
    const double scara = std::pow(10.0, n);
    // Too small to show is not zero: 1e-320 would be a grid of no size that
    // the box calls "0.0".
    // One decimal is said in the singular, as every counted text is.
    if (n > 0 && v != 0 && std::nearbyint(v * scara) == 0) {
        if (zero.isEmpty())
            return n == 1 ? limbi::tr("{text} would be 0 in this box, which keeps 1 decimal. Type "
                                      "a number from {min} to {max}; the value stays {v}.",
                                      val)
                          : limbi::tr("{text} would be 0 in this box, which keeps {n} decimals. "
                                      "Type a number from {min} to {max}; the value stays {v}.",
                                      val);
        return n == 1
                   ? limbi::tr("{text} would be 0 in this box, which keeps 1 decimal, and 0 here "
                               "means \"{zero}\". Type 0 for that, or a number from {pas} to "
                               "{max}; the value stays {v}.",
                               val)
                   : limbi::tr("{text} would be 0 in this box, which keeps {n} decimals, and 0 "
                               "here means \"{zero}\". Type 0 for that, or a number from {pas} "
                               "to {max}; the value stays {v}.",
                               val);
    }
    if (std::abs(std::nearbyint(v * scara) - v * scara) > 1e-6 * std::max(1.0, std::abs(v * scara)))
        return n == 1 ? limbi::tr("{text} has more than 1 decimal, which this box does not keep; "
                                  "the value stays {v}.",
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
    // No value a box holds takes this long to write, not the largest double
    // with all the decimals a box keeps and its digits grouped: such a text
    // waits for the edit's end, unread by Qt, whose reading costs as much as
    // the text is long on every key typed into it.
    if (text.size() > 1000) return QValidator::Intermediate;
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
    tastat_nou_ = text;
    // A value the box holds, written another way ("1e2"): taken as meant.
    // Else Qt puts the last value back after this; the reason waits for it.
    if (!refuz_nou_.isEmpty()) return;
    if constexpr (std::is_same_v<Baza, QDoubleSpinBox>)
        text = Baza::prefix() + Baza::textFromValue(v) + Baza::suffix();
    else
        text = Baza::prefix() + Baza::textFromValue(static_cast<int>(std::nearbyint(v))) +
               Baza::suffix();
}

template <class Baza> QString CasetaRefuz<Baza>::refuzat() const {
    QString t = Baza::lineEdit()->text();
    int pos = 0;
    if (validate(t, pos) == QValidator::Acceptable) return {};
    return _motiv(Baza::lineEdit()->text(), nullptr);
}

template <class Baza> void CasetaRefuz<Baza>::_citit() {
    if (refuz_nou_.isEmpty()) {
        inainte_ = Baza::value();
        refuz.clear();
        if (eticheta_) eticheta_->hide();
        _sfarsit_refuz();
        return;
    }
    refuz = std::exchange(refuz_nou_, QString());
    const QString citat = _citat(std::exchange(tastat_nou_, QString()));
    Baza::setValue(static_cast<decltype(Baza::value())>(inainte_));
    if (amana_)
        // The window is going or another took its place: told once it is
        // back, and never to one being taken apart.
        QTimer::singleShot(0, this, [this, m = refuz, citat] {
            if (Baza::isVisible() && Baza::window()->isActiveWindow()) _spune(m, citat);
        });
    else
        _spune(refuz, citat);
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
    QSize sizeHint() const override { return {QLabel::sizeHint().width(), minimumHeight()}; }
    // Its text never widens the window: it wraps at the width it is given.
    QSize minimumSizeHint() const override { return {0, minimumHeight()}; }

    // Shows `text` at the width its column gives it, as tall as its lines
    // are there, and grows the window by it, both within the screen.
    void arata(const QString& text);

protected:
    // Its lines again at the width the layout gave it, no taller.
    void resizeEvent(QResizeEvent* ev) override {
        QLabel::resizeEvent(ev);
        potriveste(width());
    }

private:
    // The most the line may take: its window's least height grows by as
    // much, and the screen ends below it.
    int cel_mult_ = QWIDGETSIZE_MAX;

    int o_linie() const {
        return fontMetrics().height() + contentsMargins().top() + contentsMargins().bottom();
    }
    void potriveste(int latime) {
        const int h = std::min(heightForWidth(latime), cel_mult_);
        if (h > 0 && h != minimumHeight()) setMinimumHeight(h);
    }
};

// The layouts from `w` up to its window laid out now, each taking what the
// one inside it asks: a box or a splitter on the way passes it on only in
// events posted for later, after which the window would grow unmeasured.
void aseaza(QWidget* w) {
    for (QWidget* p = w; p; p = p->parentWidget()) {
        QCoreApplication::sendPostedEvents(p, QEvent::LayoutRequest);
        if (QLayout* l = p->layout()) l->activate();
        if (p->isWindow()) break;
    }
}

void LiniaRefuz::arata(const QString& text) {
    QWidget* w = window();
    QLayout* l = w->layout();
    const QScreen* e = w->screen();
    const int inainte = w->height();
    // The window's height on the screen, its frame set aside.
    const int loc = e ? e->availableGeometry().height() - (w->frameGeometry().height() - inainte)
                      : QWIDGETSIZE_MAX;
    setText(text);
    // One line while its column's width is laid out.
    cel_mult_ = o_linie();
    potriveste(width());
    show();
    aseaza(parentWidget());
    const int latime = std::max(width(), 100);
    const int plin = heightForWidth(latime);
    if (!l) {
        cel_mult_ = QWIDGETSIZE_MAX;
        potriveste(latime);
        return;
    }
    // The window's least height, which Qt grows the window to, grows by no
    // more than the line does: what the screen leaves it is the line's. A
    // second look gives the line what a taller column beside it left over.
    for (int i = 0; i < 2 && minimumHeight() < plin; ++i) {
        cel_mult_ = std::clamp(minimumHeight() + loc - w->minimumHeight(), o_linie(),
                               std::max(plin, o_linie()));
        potriveste(latime);
        aseaza(parentWidget());
    }
    // The dialog grows by the line rather than squeeze what is under it;
    // wrapped texts below need their height at this width. It never grows
    // past the screen nor moves past its bottom.
    const int dorit =
        l->hasHeightForWidth() ? l->totalHeightForWidth(w->width()) : w->sizeHint().height();
    const int h = std::max({inainte, std::min(dorit, loc), w->minimumHeight()});
    if (h != w->height()) w->resize(w->width(), h);
    if (!e || !w->isVisible()) return;
    // A window's new size may reach its geometry only once the platform
    // answers: its frame is measured at the height asked.
    const QRect ecran = e->availableGeometry(), f = w->frameGeometry();
    const int inalt = h + f.height() - w->height();
    if (f.top() + inalt - 1 > ecran.bottom())
        w->move(f.left(), std::max(ecran.top(), ecran.bottom() + 1 - inalt));
}

// A red line put under the row that holds `camp`: under it in a form or a
// column, under the whole row when the box shares a row with others (the
// table's X and Y); none in a grid, which has no room to add.
QLabel* eticheta_langa(QWidget* camp) {
    QWidget* p = camp->parentWidget();
    QLayout* l = p ? cu_widget(p->layout(), camp) : nullptr;
    QLayoutItem* in_rand = nullptr; // what stands in `l` for the box's row
    while (auto* r = qobject_cast<QBoxLayout*>(l)) {
        if (r->direction() == QBoxLayout::TopToBottom || r->direction() == QBoxLayout::BottomToTop)
            break;
        auto* sus = qobject_cast<QLayout*>(r->parent());
        if (!sus) break;
        in_rand = r;
        l = sus;
    }
    auto* forma = qobject_cast<QFormLayout*>(l);
    auto* coloana = qobject_cast<QBoxLayout*>(l);
    if (coloana && !in_rand && coloana->direction() != QBoxLayout::TopToBottom &&
        coloana->direction() != QBoxLayout::BottomToTop)
        coloana = nullptr;
    if (!forma && !coloana) return nullptr;
    auto* e = new LiniaRefuz;
    e->setObjectName(QStringLiteral("refuz"));
    e->setWordWrap(true);
    e->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    e->setStyleSheet(QStringLiteral("color: #c0392b;"));
    if (forma) {
        int r = -1;
        QFormLayout::ItemRole rol = QFormLayout::FieldRole;
        if (in_rand)
            forma->getLayoutPosition(static_cast<QLayout*>(in_rand), &r, &rol);
        else
            forma->getWidgetPosition(camp, &r, &rol);
        if (rol == QFormLayout::SpanningRole)
            forma->insertRow(r + 1, e);
        else
            forma->insertRow(r + 1, static_cast<QWidget*>(nullptr), e);
    } else {
        const int i = in_rand ? coloana->indexOf(in_rand) : coloana->indexOf(camp);
        coloana->insertWidget(i + 1, e);
    }
    QObject::connect(camp, &QObject::destroyed, e, &QObject::deleteLater);
    return e;
}

bool in_tabel(const QWidget* w) {
    for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget())
        if (qobject_cast<const QAbstractItemView*>(p)) return true;
    return false;
}

// By a box of the main window, whose bars and docks have no row to add:
// red on a pale ground over what lies below, as under a table's cell, the
// clicks going through. It goes when the box's edit ends or the box hides.
class LiniaSubCaseta : public QLabel {
public:
    explicit LiniaSubCaseta(QWidget* caseta) : QLabel(caseta->window()), caseta_(caseta) {
        setObjectName(QStringLiteral("refuz"));
        setWordWrap(true);
        setAlignment(Qt::AlignLeft | Qt::AlignTop);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setStyleSheet(QStringLiteral("QLabel { color: #c0392b; background: #fff4f2; "
                                     "border: 1px solid #e6b0aa; padding: 2px 4px; }"));
        caseta->installEventFilter(this);
        connect(caseta, &QObject::destroyed, this, &QObject::deleteLater);
    }
    bool eventFilter(QObject* o, QEvent* ev) override {
        if (o == caseta_ && (ev->type() == QEvent::FocusOut || ev->type() == QEvent::Hide)) hide();
        return QLabel::eventFilter(o, ev);
    }
    void arata(const QString& text) {
        setText(text);
        QWidget* f = parentWidget();
        const QRect c(caseta_->mapTo(f, QPoint(0, 0)), caseta_->size());
        const int w = std::min(f->width(), std::max(c.width(), 280));
        // Measured with the frame and padding its style sheet gives it once polished.
        ensurePolished();
        const int h = heightForWidth(w) > 0 ? heightForWidth(w) : sizeHint().height();
        const int x = std::clamp(c.left(), 0, std::max(0, f->width() - w));
        // Under the box, or over it where the window ends below.
        int y = c.bottom() + 1;
        if (y + h > f->height() && c.top() - h >= 0) y = c.top() - h;
        setGeometry(x, y, w, h);
        show();
        raise();
    }

    bool al(const QWidget* caseta) const { return caseta == caseta_; }

private:
    // Compared in the filter, whose events come also while the box is
    // taken down; placed by only while it shows.
    const QWidget* const caseta_;
};

LiniaSubCaseta* linia_sub(const QWidget* camp) {
    for (QLabel* l : camp->window()->findChildren<QLabel*>(QStringLiteral("refuz")))
        if (auto* x = dynamic_cast<LiniaSubCaseta*>(l); x && x->al(camp)) return x;
    return nullptr;
}

} // namespace

void spune_sub_camp(QWidget* camp, const QString& motiv, const QString& valoare) {
    LiniaSubCaseta* l = linia_sub(camp);
    if (!l) l = new LiniaSubCaseta(camp);
    l->arata(de_citit(motiv, valoare));
}

QLabel* refuz_sub_camp(const QWidget* camp) {
    LiniaSubCaseta* l = camp ? linia_sub(camp) : nullptr;
    return l && !l->isHidden() ? l : nullptr;
}

template <class Baza> void CasetaRefuz<Baza>::_spune(const QString& motiv, const QString& citat) {
    // The main window has a status line where the user looks, and the line
    // by the box while its edit goes on; a dialog has no status line, and a
    // tooltip is gone with the next key or move.
    // A table's cell tells it by the cell itself, through its delegate.
    if (in_tabel(this)) return;
    if (auto* f = qobject_cast<QMainWindow*>(Baza::window())) {
        f->statusBar()->showMessage(motiv, 12000);
        if (Baza::hasFocus() && Baza::isVisible()) {
            spune_sub_camp(this, motiv, citat);
            eticheta_ = linia_sub(this);
            // The window leaves the keys here for mending, as in a cell.
            marcheaza_refuz(this, motiv);
            return;
        }
        // Left: the status line is where it is told.
        if (lasat_) return;
    } else if (lasat_) {
        // The edit is over: its line goes with it, and a tip says why once
        // the click that ended it has done what it points at.
        if (eticheta_) eticheta_->hide();
        spune_in_sfat(this, QPoint(0, Baza::height()), motiv, lasat_dupa_clic_, citat);
        return;
    } else {
        if (!eticheta_) eticheta_ = eticheta_langa(this);
        if (eticheta_) {
            if (auto* linie = dynamic_cast<LiniaRefuz*>(eticheta_.data())) {
                linie->arata(de_citit(motiv, citat));
            } else {
                eticheta_->setText(de_citit(motiv, citat));
                eticheta_->show();
            }
            return;
        }
    }
    if (Baza::isVisible())
        QToolTip::showText(Baza::mapToGlobal(Baza::rect().bottomLeft()), de_citit(motiv, citat),
                           this);
}

template <class Baza> void CasetaRefuz<Baza>::stepBy(int pasi) {
    Baza::stepBy(pasi);
    _citit();
}

template <class Baza> void CasetaRefuz<Baza>::focusInEvent(QFocusEvent* ev) {
    inainte_ = Baza::value();
    refuz.clear();
    opreste_clicul_ = false;
    _pazeste(true);
    Baza::focusInEvent(ev);
}

template <class Baza> void CasetaRefuz<Baza>::focusOutEvent(QFocusEvent* ev) {
    _sfarsit_refuz();
    // Refused before Qt reads the text: the edit's end then reports the old
    // value, not the digits that keyboard tracking passed on.
    if (QString r = refuzat(); !r.isEmpty()) {
        refuz_nou_ = std::move(r);
        tastat_nou_ = Baza::lineEdit()->text();
        Baza::setValue(static_cast<decltype(Baza::value())>(inainte_));
    }
    Baza::focusOutEvent(ev);
    const bool refuzat = !refuz_nou_.isEmpty();
    const bool clic = ev->reason() == Qt::MouseFocusReason;
    // A click on a button of the window reads the edit before the button
    // acts: refused, the edit stays, with its reason, and the click does not
    // act. Any other click ends it with the old value, and acts.
    QWidget* dus = QApplication::focusWidget();
    const bool buton =
        refuzat && clic && dus && dus->window() == Baza::window() && citeste_inainte(dus);
    amana_ = ev->reason() == Qt::ActiveWindowFocusReason;
    lasat_ = refuzat && !buton && !amana_;
    lasat_dupa_clic_ = clic;
    _citit();
    amana_ = lasat_ = false;
    if (buton) {
        Baza::setFocus(Qt::OtherFocusReason);
        Baza::selectAll();
        // The press that moved the focus reaches its widget after this: it
        // is stopped there. Nothing else comes before it.
        opreste_clicul_ = true;
        QTimer::singleShot(0, this, [this] {
            opreste_clicul_ = false;
            if (!Baza::hasFocus()) _pazeste(false);
        });
        return;
    }
    _pazeste(false);
}

template <class Baza> void CasetaRefuz<Baza>::_sfarsit_refuz() {
    if (dynamic_cast<LiniaSubCaseta*>(eticheta_.data())) {
        eticheta_->hide();
        marcheaza_refuz(this, {});
    }
}

template <class Baza> bool CasetaRefuz<Baza>::event(QEvent* ev) {
    // Before Qt moves the focus on: the edit is not finished.
    if (ev->type() == QEvent::KeyPress) {
        const auto* k = static_cast<QKeyEvent*>(ev);
        const bool tab = (k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) &&
                         !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
        if (tab && _tine_refuzul()) {
            ev->accept();
            return true;
        }
    }
    return Baza::event(ev);
}

template <class Baza> bool CasetaRefuz<Baza>::_tine_refuzul() {
    QString r = refuzat();
    if (r.isEmpty()) return false;
    refuz_nou_ = std::move(r);
    tastat_nou_ = Baza::lineEdit()->text();
    _citit();
    Baza::selectAll();
    return true;
}

template <class Baza> void CasetaRefuz<Baza>::keyPressEvent(QKeyEvent* ev) {
    // Esc gives the edit up: the window may take the keys back.
    if (ev->key() == Qt::Key_Escape) _sfarsit_refuz();
    const bool enter = ev->key() == Qt::Key_Return || ev->key() == Qt::Key_Enter;
    // Taken here: a dialog's default button would close the dialog with the
    // old value, and the edit is not finished.
    if (enter && _tine_refuzul()) {
        ev->accept();
        return;
    }
    Baza::keyPressEvent(ev);
    if (enter) _citit();
}

template <class Baza> void CasetaRefuz<Baza>::_pazeste(bool da) {
    if (da == pazeste_ || !qApp) return;
    pazeste_ = da;
    if (da)
        qApp->installEventFilter(this);
    else
        qApp->removeEventFilter(this);
}

template <class Baza> bool CasetaRefuz<Baza>::_din_fereastra(QObject* o) const {
    auto* w = qobject_cast<QWidget*>(o);
    if (!w || w == this || Baza::isAncestorOf(w)) return false;
    return w->window() == Baza::window();
}

template <class Baza> bool CasetaRefuz<Baza>::_citeste_acum() {
    if (_tine_refuzul()) return false;
    // The edit is taken before the click acts, not only when the focus
    // leaves: a button that takes no focus would act on the old value.
    Baza::interpretText();
    _citit();
    return true;
}

namespace {

// A run past this many characters can fill a line of a narrow box.
constexpr qsizetype LUNG = 40;

// `s` as its first and last characters around an ellipsis, no pair of a
// character cut in two.
QString capete(QStringView s, qsizetype cap, qsizetype coada) {
    QStringView a = s.left(cap), b = s.right(coada);
    if (!a.isEmpty() && a.back().isHighSurrogate()) a.chop(1);
    if (!b.isEmpty() && b.front().isLowSurrogate()) b = b.mid(1);
    return a.toString() + u'…' + b.toString();
}

// `s` with each run of it longer than a line cut to its ends.
void siruri_taiate(QStringView s, QString& r) {
    qsizetype i = 0;
    while (i < s.size()) {
        qsizetype j = i;
        while (j < s.size() && !s[j].isSpace())
            ++j;
        if (j - i > LUNG)
            r += capete(s.mid(i, j - i), 28, 10);
        else
            r += s.mid(i, j - i);
        i = j;
        while (i < s.size() && s[i].isSpace())
            r += s[i++];
    }
}

} // namespace

QString de_citit(const QString& motiv, const QString& valoare) {
    // The value as the reason quotes it: as typed, or without the blanks
    // at its ends; a short one is read whole.
    QString v = valoare;
    if (v.size() > LUNG && !motiv.contains(v)) v = v.trimmed();
    if (v.size() <= LUNG || !motiv.contains(v)) v.clear();
    QString r;
    r.reserve(std::min(motiv.size(), qsizetype(4096)));
    for (qsizetype i = 0; i < motiv.size();) {
        const qsizetype k = v.isEmpty() ? -1 : motiv.indexOf(v, i);
        siruri_taiate(QStringView(motiv).mid(i, (k < 0 ? motiv.size() : k) - i), r);
        if (k < 0) break;
        // Cut whatever its blanks: words wrap, yet fill as many lines.
        r += capete(v, 28, 10);
        i = k + v.size();
    }
    // A long value the caller did not name, in words: the reason's start
    // and its end, which says what stays.
    constexpr qsizetype TOT = 400;
    if (r.size() > TOT) r = capete(r, 240, 150);
    return r;
}

namespace {

// A tip shown by a widget once the click under way is over: its release
// would take the tip away at once. Gone with its widget, and given up when
// no release comes.
class SfatDupaClic : public QObject {
public:
    SfatDupaClic(QWidget* langa, QPoint unde, const QString& text, bool dupa_clic)
        : QObject(langa), langa_(langa), unde_(unde), motiv_(text) {
        if (!dupa_clic) {
            QTimer::singleShot(0, this, [this] { arata(); });
            return;
        }
        qApp->installEventFilter(this);
        QTimer::singleShot(2000, this, &QObject::deleteLater);
    }
    bool eventFilter(QObject*, QEvent* ev) override {
        if (ev->type() == QEvent::MouseButtonRelease && !eliberat_) {
            eliberat_ = true;
            qApp->removeEventFilter(this);
            QTimer::singleShot(0, this, [this] { arata(); });
        }
        return false;
    }

private:
    QWidget* const langa_;
    const QPoint unde_;
    const QString motiv_;
    bool eliberat_ = false;

    void arata() {
        if (langa_->isVisible()) QToolTip::showText(langa_->mapToGlobal(unde_), motiv_, langa_);
        deleteLater();
    }
};

} // namespace

void spune_in_sfat(QWidget* langa, QPoint unde, const QString& motiv, bool dupa_clic,
                   const QString& valoare) {
    if (langa && !motiv.isEmpty())
        new SfatDupaClic(langa, unde, de_citit(motiv, valoare), dupa_clic);
}

bool e_renunta(const QObject* o) {
    const auto* b = qobject_cast<const QAbstractButton*>(o);
    const auto* bb = b ? qobject_cast<const QDialogButtonBox*>(b->parentWidget()) : nullptr;
    return bb && bb->standardButton(const_cast<QAbstractButton*>(b)) == QDialogButtonBox::Cancel;
}

bool citeste_inainte(const QObject* o) {
    return qobject_cast<const QAbstractButton*>(o) && !e_renunta(o);
}

template <class Baza> bool CasetaRefuz<Baza>::eventFilter(QObject* o, QEvent* ev) {
    switch (ev->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        if (!_din_fereastra(o) || e_renunta(o)) break;
        if (opreste_clicul_) {
            opreste_clicul_ = false;
            return true;
        }
        if (!Baza::hasFocus()) break;
        // A button acts on what the window holds: a refused edit stops it.
        if (citeste_inainte(o)) {
            if (!_citeste_acum()) return true;
            break;
        }
        // Anything else that takes no focus (a tab, the canvas) ends the
        // edit and does what it points at.
        lasat_ = true;
        lasat_dupa_clic_ = true;
        _citeste_acum();
        lasat_ = false;
        break;
    case QEvent::Shortcut:
        // A button's mnemonic or an action's key.
        if (Baza::hasFocus() && !e_renunta(o) && !_citeste_acum()) return true;
        break;
    default:
        break;
    }
    return Baza::eventFilter(o, ev);
}

template class CasetaRefuz<QDoubleSpinBox>;
template class CasetaRefuz<QSpinBox>;

namespace {

// Qt's default editors but for numbers, which get the boxes above with the
// same ranges Qt gives its own.
class FabricaCasete : public QItemEditorFactory {
public:
    explicit FabricaCasete(const QItemEditorFactory* rest) : rest_(rest) {}

    QWidget* createEditor(int tip, QWidget* parinte) const override {
        switch (tip) {
        case QMetaType::Double:
        case QMetaType::Float: {
            auto* c = new CasetaNumar(parinte);
            c->setFrame(false);
            c->setRange(std::numeric_limits<double>::lowest(), std::numeric_limits<double>::max());
            return c;
        }
        case QMetaType::Int:
        case QMetaType::UInt: {
            auto* c = new CasetaIntreg(parinte);
            c->setFrame(false);
            c->setRange(tip == QMetaType::UInt ? 0 : std::numeric_limits<int>::min(),
                        std::numeric_limits<int>::max());
            return c;
        }
        default:
            return rest_->createEditor(tip, parinte);
        }
    }

    QByteArray valuePropertyName(int tip) const override { return rest_->valuePropertyName(tip); }

private:
    const QItemEditorFactory* rest_;
};

} // namespace

void casete_in_tabele() {
    const QItemEditorFactory* acum = QItemEditorFactory::defaultFactory();
    if (dynamic_cast<const FabricaCasete*>(acum)) return;
    // Qt's own default lives as long as the library: it serves the other types.
    QItemEditorFactory::setDefaultFactory(new FabricaCasete(acum));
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
    QObject::connect(butoane, &QDialogButtonBox::accepted, &d, &QDialog::accept);
    QObject::connect(butoane, &QDialogButtonBox::rejected, &d, &QDialog::reject);
    c->selectAll();
    c->setFocus();
    if (d.exec() != QDialog::Accepted) return std::nullopt;
    return c->value();
}

} // namespace comenzi
