/*
 * Shows one panel page at a time beside a column of buttons, and lets a menu choose which buttons
 * appear. Each panel's key links its page, button and menu action; the action's check is the one
 * record of whether the panel is in the bar. A change of that check runs through seteaza_in_bara,
 * which updates the button, the stored choice and the page shown. Panels are added first, then
 * gata restores the choice once. Metal buttons also shine when the mouse enters and at each tick
 * of a timer.
 */
#include "comenzi/bara_panouri.h"

#include "baza/texte.h"
#include "icoane/icoane.h"
#include "limbi/limbi.h"

#include <QAction>
#include <QEasingCurve>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QSettings>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <nlohmann/json.hpp>

namespace bara_panouri {

std::unique_ptr<QSettings> _setari() {
    return std::make_unique<QSettings>(QStringLiteral("Quilvane"), QStringLiteral("Quilvane"));
}

QString _lista_json(const QStringList& chei) {
    QStringList parti;
    for (const QString& c : chei)
        parti << texte::json_text(c);
    return u'[' + parti.join(QStringLiteral(", ")) + u']';
}

// ---------------------------------------------------------------------------
// Panel button

namespace {

const tema::Metal* metalul(const QString& metal) {
    return metal.isEmpty() ? nullptr : tema::METALE.gaseste(metal);
}

} // namespace

ButonPanou::ButonPanou(const QString& cheie_, const QString& titlu, const QString& icon,
                       const QString& metal_, QWidget* parent)
    : QAbstractButton(parent), cheie(cheie_), metal(metal_) {
    setText(titlu);
    setIcon(icoane::icoana(icon));
    setCheckable(true);
    // Like a toolbar button: a click shows a page and leaves the keys where
    // they were.
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
    setToolTip(titlu);
    setFixedWidth(LATIME_BUTON);
    _anim = new QVariantAnimation(this);
    _anim->setStartValue(0.0);
    _anim->setEndValue(1.0);
    _anim->setDuration(900);
    _anim->setEasingCurve(QEasingCurve::InOutSine);
    connect(_anim, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& v) { _pune_luciu(v.toDouble()); });
    // A negative value means no shine. The animation ends on 1.0, which would still paint a band,
    // so the end of the run has to switch it off.
    connect(_anim, &QVariantAnimation::finished, this, [this] { _pune_luciu(-1.0); });
}

QFont ButonPanou::_font_text() const {
    QFont f = font();
    f.setPointSizeF(8.2);
    f.setBold(true);
    return f;
}

QSize ButonPanou::sizeHint() const {
    // Always measured bold, so that checking a plain button never resizes it.
    const QFontMetrics fm(_font_text());
    // These sizes must agree with paintEvent. The text wraps at 92 - 10 = 82 pixels, the width
    // left there by margins of 3 and insets of 2 on both sides. The text starts 28 pixels down,
    // and the 33 added here leave its rectangle 2 pixels taller than the measured text.
    const QRect r = fm.boundingRect(QRect(0, 0, LATIME_BUTON - 10, 200), Qt::TextWordWrap, text());
    return QSize(LATIME_BUTON, 33 + r.height());
}

void ButonPanou::luceste() {
    if (!metalul(metal) || _anim->state() == QAbstractAnimation::Running || !isVisible()) return;
    _anim->start();
}

void ButonPanou::_pune_luciu(double v) {
    _luciu = v;
    update();
}

void ButonPanou::enterEvent(QEnterEvent* ev) {
    _sub = true;
    luceste();
    update();
    QAbstractButton::enterEvent(ev);
}

void ButonPanou::leaveEvent(QEvent* ev) {
    _sub = false;
    update();
    QAbstractButton::leaveEvent(ev);
}

void ButonPanou::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(rect()).adjusted(3, 2, -3, -2);
    QPainterPath placa;
    placa.addRoundedRect(r, 6, 6);
    QColor culoare_text(QStringLiteral("#2b2b2b"));
    const bool ales = isChecked();

    if (const tema::Metal* m = metalul(metal)) {
        const bool aprins = _sub || ales;
        p.fillPath(placa, QColor(ales ? tema::ACCENT_DESCHIS : m->fundal));
        if (_luciu >= 0.0) {
            // The clip keeps the band inside the rounded corners; it is undone before the border
            // is drawn, which would otherwise lose its outer half.
            p.save();
            p.setClipPath(placa);
            // The band's left end travels from one plate width before the plate to its right edge:
            // on a button 92 wide, r spans 3 to 89, so x runs from -83 to 89.
            const double x = r.left() - r.width() + _luciu * 2.0 * r.width();
            QLinearGradient g(QPointF(x, r.top()), QPointF(x + 0.7 * r.width(), r.bottom()));
            g.setSpread(QGradient::PadSpread);
            const QColor lumina(m->romb2);
            // Only the stretch from 0.42 to 0.58 has any opacity. The end stops are transparent,
            // and the pad spread carries that over the rest of the plate.
            const std::pair<double, int> opriri[] = {
                {0.0, 0}, {0.42, 0}, {0.5, 150}, {0.58, 0}, {1.0, 0}};
            for (auto [poz, alfa] : opriri) {
                QColor c = lumina;
                c.setAlpha(alfa);
                g.setColorAt(poz, c);
            }
            p.fillRect(r, g);
            p.restore();
        }
        const QColor margine = ales ? ACCENT : QColor(aprins ? m->romb : m->contur);
        p.setPen(QPen(margine, 1.2));
        p.setBrush(Qt::NoBrush);
        p.drawPath(placa);

        const QPointF c(r.right() - 8, r.top() + 8);
        QPainterPath romb;
        romb.moveTo(c.x(), c.y() - 3.6);
        romb.lineTo(c.x() + 3.0, c.y());
        romb.lineTo(c.x(), c.y() + 3.6);
        romb.lineTo(c.x() - 3.0, c.y());
        romb.closeSubpath();
        QLinearGradient gr(QPointF(c.x(), c.y() - 3.6), QPointF(c.x(), c.y() + 3.6));
        gr.setColorAt(0.0, QColor(m->romb2));
        gr.setColorAt(1.0, QColor(m->romb));
        p.fillPath(romb, gr);

        culoare_text = ales ? QColor(QStringLiteral("#163c7a")) : QColor(m->text);
    } else if (ales) {
        p.fillPath(placa, QColor(tema::ACCENT_DESCHIS));
        p.setPen(QPen(ACCENT, 1.2));
        p.setBrush(Qt::NoBrush);
        p.drawPath(placa);
        culoare_text = QColor(QStringLiteral("#163c7a"));
    } else if (_sub) {
        p.fillPath(placa, QColor(tema::SUB_MOUSE));
    }

    const QRect patrat(static_cast<int>(r.center().x() - 10), static_cast<int>(r.top() + 5), 20,
                       20);
    // The icon fills 20 pixels from 5 below the plate's top, ending just above the text at 26. Its
    // state is fixed to Off, so a checked button shows the same icon.
    icon().paint(&p, patrat, Qt::AlignCenter, QIcon::Normal, QIcon::Off);

    QFont f = _font_text();
    f.setBold(metalul(metal) != nullptr || ales);
    p.setFont(f);
    p.setPen(culoare_text);
    p.drawText(QRectF(r.left() + 2, r.top() + 26, r.width() - 4, r.height() - 27),
               Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, text());
}

// ---------------------------------------------------------------------------
// Panel bar

BaraPanouri::BaraPanouri(QWidget* parent) : QWidget(parent) {
    auto* h = new QHBoxLayout(this);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(0);

    auto* stanga = new QWidget;
    auto* vs = new QVBoxLayout(stanga);
    vs->setContentsMargins(6, 4, 4, 0);
    vs->setSpacing(4);
    titlu = new QLabel;
    // Qt takes a lone bottom border for the native frame and draws nothing:
    // the other sides are set to none first.
    titlu->setStyleSheet(
        QStringLiteral("font-size:11pt; font-weight:600; color:#1f2a37; padding:2px 0 4px "
                       "2px;border:none;border-bottom:1px solid #dde2e8;"));
    vs->addWidget(titlu);
    stiva = new QStackedWidget;
    vs->addWidget(stiva, 1);
    h->addWidget(stanga, 1);

    auto* coloana = new QWidget;
    coloana->setObjectName(QStringLiteral("coloana_panouri"));
    coloana->setStyleSheet(
        QStringLiteral("#coloana_panouri { background:#f4f6f8; border-left:1px solid #dde2e8; }"));
    cv = new QVBoxLayout(coloana);
    cv->setContentsMargins(2, 4, 2, 4);
    cv->setSpacing(2);

    plus = new QToolButton;
    plus->setText(QStringLiteral("+"));
    plus->setFixedSize(LATIME_BUTON - 6, 28);
    plus->setToolTip(limbi::tr("Panels: choose what shows in the bar"));
    plus->setStyleSheet(QStringLiteral(
        "QToolButton { font-size:15pt; color:#4a5563; border:1px dashed #b7c0cb; "
        "border-radius:6px; background:transparent; } QToolButton:hover { background:#e6ebf1; "
        "color:#1f2a37; } QToolButton::menu-indicator { image:none; }"));
    plus->setPopupMode(QToolButton::InstantPopup);
    meniu = new QMenu(plus);
    plus->setMenu(meniu);

    // The stretch and the plus button stay last in the column: adauga inserts each panel button
    // ahead of them.
    cv->addStretch(1);
    cv->addWidget(plus, 0, Qt::AlignHCenter);
    h->addWidget(coloana, 0);

    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);

    _ceas = new QTimer(this);
    _ceas->setInterval(LUCIU_LA_MS);
    connect(_ceas, &QTimer::timeout, this, &BaraPanouri::_luceste);
    _ceas->start();
}

void BaraPanouri::adauga(const QString& cheie, const QString& titlu_, const QString& icon,
                         QWidget* widget, const QString& metal) {
    auto* b = new ButonPanou(cheie, titlu_, icon, metal);
    connect(b, &QAbstractButton::clicked, this, [this, cheie] { arata(cheie); });
    // The count of panels added so far is the new button's index, so it has to be read before the
    // key is appended. The first button goes to 0, above the stretch.
    cv->insertWidget(static_cast<int>(_ordine.size()), b);
    stiva->addWidget(widget);
    pagini.seteaza(cheie, widget);
    butoane.seteaza(cheie, b);
    _ordine << cheie;

    auto* a = new QAction(icoane::icoana(icon), titlu_, this);
    a->setCheckable(true);
    // Both a click in the menu and a setChecked from code arrive here, but only when the check
    // really changes.
    connect(a, &QAction::toggled, this, [this, cheie](bool da) { seteaza_in_bara(cheie, da); });
    meniu->addAction(a);
    actiuni.seteaza(cheie, a);
}

// Call it once: every call would add another separator and reset entry to the menu.
void BaraPanouri::gata() {
    using Json = nlohmann::ordered_json;
    if (_ordine.isEmpty()) return;
    // Stays in force when nothing usable is stored, including text that does not parse as a JSON
    // array. A stored empty array does replace it.
    QStringList alese = IMPLICIT;
    {
        const QVariant v = _setari()->value(CHEIE_IN_BARA, QString());
        // A value that is not text (a list, a number the store kept typed) is
        // as good as nothing stored.
        if (v.typeId() == QMetaType::QString && !v.toString().isEmpty()) {
            const Json j = Json::parse(v.toString().toStdString(), nullptr, false);
            if (j.is_array()) {
                alese.clear();
                for (const Json& x : j)
                    if (x.is_string()) alese << QString::fromStdString(x.get<std::string>());
            }
        }
    }
    const QString stiute_text = _setari()->value(CHEIE_STIUTE, QString()).toString();
    // A default panel the store has not yet recorded joins the choice, once. With only "nesting"
    // stored and no record, the first six defaults count as known, so "cam" and "ai" are added.
    // The record is then written with every default, so a panel the user removes later stays
    // removed.
    const QStringList stiute = stiute_text.isEmpty() ? STIUTE_VECHI : stiute_text.split(u',');
    for (const QString& k : IMPLICIT)
        if (!stiute.contains(k) && !alese.contains(k)) alese << k;
    _setari()->setValue(CHEIE_STIUTE, IMPLICIT.join(u','));

    QStringList pastrate;
    // A stored key without a page is dropped. Should none be left, the first panel added stands
    // in, so the bar opens with a page and first() below has an element.
    for (const QString& k : alese)
        if (pagini.contine(k)) pastrate << k;
    if (pastrate.isEmpty()) pastrate << _ordine.first();

    for (const QString& k : _ordine) {
        const bool da = pastrate.contains(k);
        {
            // Without the blocker each check would run seteaza_in_bara, storing a half-restored
            // choice and switching pages on the way. The button's visibility is therefore set by
            // hand here.
            const QSignalBlocker blocat(*actiuni.valoare(k));
            actiuni.valoare(k)->setChecked(da);
        }
        butoane.valoare(k)->setVisible(da);
    }

    meniu->addSeparator();
    QAction* implicit = meniu->addAction(limbi::tr("Back to the default panels"));
    connect(implicit, &QAction::triggered, this, &BaraPanouri::_implicit);

    arata(pastrate.first());
    _scrie_in_bara();
}

// Follows the order in which panels were added, not the order in which they were checked; the
// stored choice takes on that order too.
QStringList BaraPanouri::in_bara() const {
    QStringList r;
    for (const QString& k : _ordine)
        if (actiuni.valoare(k)->isChecked()) r << k;
    return r;
}

void BaraPanouri::_scrie_in_bara() {
    _setari()->setValue(CHEIE_IN_BARA, _lista_json(in_bara()));
}

// Runs after the action's check has changed, so in_bara already reflects the new state. An empty
// list therefore means that the last panel was just unchecked. When the page on show leaves the
// bar, the first remaining panel takes its place; removing another one leaves the page alone.
void BaraPanouri::seteaza_in_bara(const QString& cheie, bool da) {
    if (!pagini.contine(cheie)) return;
    if (!da && in_bara().isEmpty()) {
        // The last panel stays: checking it again re-enters with `da` true.
        actiuni.valoare(cheie)->setChecked(true);
        return;
    }
    butoane.valoare(cheie)->setVisible(da);
    _scrie_in_bara();
    if (da)
        arata(cheie);
    else if (_curent == cheie)
        arata(in_bara().first());
}

void BaraPanouri::arata(const QString& cheie) {
    QWidget* pagina = pagini.valoare(cheie);
    if (!pagina) return;
    QAction* a = actiuni.valoare(cheie);
    if (!a->isChecked()) {
        // Its toggled signal puts the panel into the bar and comes back here.
        a->setChecked(true);
        // The nested call has already shown the page and emitted schimbat; going on would do both
        // twice.
        return;
    }
    _curent = cheie;
    // Clicking the current panel's button unchecks it, as the buttons form no exclusive group;
    // this loop checks it again. It cannot loop back, since setChecked does not emit clicked.
    for (const auto& [k, b] : butoane)
        b->setChecked(k == cheie);
    stiva->setCurrentWidget(pagina);
    titlu->setText(butoane.valoare(cheie)->text());
    Q_EMIT schimbat(cheie);
}

// Goes through the actions, so each check that changes updates its button, the stored choice and
// the page through seteaza_in_bara. A panel already in the right state emits nothing.
void BaraPanouri::_implicit() {
    for (const QString& k : _ordine)
        actiuni.valoare(k)->setChecked(IMPLICIT.contains(k));
}

// Asks every button; a plain, hidden or already shining one ignores the call.
void BaraPanouri::_luceste() {
    for (const auto& [k, b] : butoane)
        b->luceste();
}

} // namespace bara_panouri
