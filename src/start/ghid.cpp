/*
 * Builds a floating card over the canvas that walks the user through the steps of one example. All
 * the state is the copied example, the step index and a "done" flag; step changes go through _du,
 * which clamps the index, clears the flag and redraws the card. A repeating timer drives
 * _verifica, which tests the step's condition and, once it holds, schedules the next _du after a
 * pause. The buttons move by hand, or open the panel, dock, tool or action that the step names.
 * porneste must run first: without an example the step methods return at once.
 */
#include "start/ghid.h"

#include "icoane/icoane.h"
#include "limbi/limbi.h"
#include "plansa/plansa.h"
#include "start/gazda.h"

#include <QAction>
#include <QDockWidget>
#include <QEvent>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace ghid {

namespace {

// The # selectors match the objectName values set in the constructor and in _du, so a name changed
// there must be changed here too.
const QString STIL = QStringLiteral(
    "#ghid { background:#ffffff; border:1px solid #cfd6df; border-radius:12px; }\n"
    "QLabel { color:#1f2a37; }\n"
    "QLabel#mic { color:#6b7480; font-size:8.5pt; }\n"
    "QLabel#titlu { font-size:11pt; font-weight:700; }\n"
    "QLabel#pas { font-size:10.5pt; }\n"
    "QLabel#indiciu { background:#fff8e1; border:1px solid #f1d98a; border-radius:8px; "
    "padding:8px;\n"
    "color:#5c4a0f; }\n"
    "QLabel#facut { color:#2e7d32; font-size:11pt; font-weight:700; }\n"
    "QProgressBar { border:none; background:#e7ebf0; border-radius:3px; max-height:6px; }\n"
    "QProgressBar::chunk { background:#2f6fd6; border-radius:3px; }\n"
    "QPushButton { padding:5px 10px; border:1px solid #d3d9e1; border-radius:6px; "
    "background:#f8fafc; }\n"
    "QPushButton:hover { background:#e8f0fd; border-color:#2f6fd6; }\n"
    "QPushButton#principal { color:white; border:none; background:#2f6fd6; font-weight:600; }\n"
    "QPushButton#principal:hover { background:#255bb3; }\n"
    "QToolButton { border:none; color:#6b7480; font-size:13pt; }\n"
    "QToolButton:hover { color:#1f2a37; }");

// The name selects the style rule, and several labels may share one, as the two "mic" labels do.
// The label is made without a parent; adding it to the card's layout gives it one.
QLabel* eticheta_nume(const QString& nume, const QString& text = {}) {
    auto* l = new QLabel(text);
    l->setObjectName(nume);
    return l;
}

QPushButton* buton(const QString& text) {
    auto* b = new QPushButton(text);
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

// A missing key gives an empty string, so a step may leave out its text or hint.
QString text_pas(const exemple::Json& p, const char* cheie) {
    const auto it = p.find(cheie);
    return it == p.end() ? QString() : exemple::text(*it);
}

// A key that is present but holds an empty value counts as absent, which keeps the button for it
// hidden.
bool are(const exemple::Json& p, const char* cheie) {
    const auto it = p.find(cheie);
    return it != p.end() && !exemple::gol(*it);
}

} // namespace

// The canvas becomes the parent already in the base initializer, so the window must be able to
// return it before the card is made.
Ghid::Ghid(exemple::Gazda& app_) : QFrame(app_.plansa_ghid()), app(app_) {
    setObjectName(QStringLiteral("ghid"));
    setAttribute(Qt::WA_StyledBackground);
    setFixedWidth(LATIME);
    auto* umbra = new QGraphicsDropShadowEffect(this);
    umbra->setBlurRadius(24);
    umbra->setOffset(0, 4);
    umbra->setColor(QColor(0, 0, 0, 60));
    setGraphicsEffect(umbra);
    setStyleSheet(STIL);

    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(16, 12, 12, 14);
    v->setSpacing(8);

    auto* cap = new QHBoxLayout;
    auto* titluri = new QVBoxLayout;
    titluri->setSpacing(0);
    eticheta = eticheta_nume(QStringLiteral("mic"), limbi::tr("Guided example"));
    titlu = eticheta_nume(QStringLiteral("titlu"));
    titlu->setWordWrap(true);
    titluri->addWidget(eticheta);
    titluri->addWidget(titlu);
    cap->addLayout(titluri, 1);
    b_inchide = new QToolButton;
    b_inchide->setText(QStringLiteral("\u00d7"));
    b_inchide->setToolTip(limbi::tr("Close the guide (the drawing stays)"));
    b_inchide->setCursor(Qt::PointingHandCursor);
    connect(b_inchide, &QToolButton::clicked, this, &Ghid::inchide);
    cap->addWidget(b_inchide, 0, Qt::AlignTop);
    v->addLayout(cap);

    auto* progres = new QHBoxLayout;
    bara = new QProgressBar;
    bara->setTextVisible(false);
    progres->addWidget(bara, 1);
    cat = eticheta_nume(QStringLiteral("mic"));
    progres->addWidget(cat);
    v->addLayout(progres);

    text = eticheta_nume(QStringLiteral("pas"));
    text->setWordWrap(true);
    text->setTextFormat(Qt::RichText);
    v->addWidget(text);
    indiciu = eticheta_nume(QStringLiteral("indiciu"));
    indiciu->setWordWrap(true);
    indiciu->hide();
    v->addWidget(indiciu);
    facut = eticheta_nume(QStringLiteral("facut"), QStringLiteral("\u2713  ") + limbi::tr("Done!"));
    facut->hide();
    v->addWidget(facut);

    auto* butoane = new QHBoxLayout;
    butoane->setSpacing(6);
    b_indiciu = buton(limbi::tr("Hint"));
    b_indiciu->setIcon(icoane::icoana(QStringLiteral("bec")));
    b_arata = buton(limbi::tr("Show me"));
    b_arata->setToolTip(limbi::tr("Opens the right place for this step; you do the rest."));
    b_inapoi = buton(QStringLiteral("\u2039"));
    b_inapoi->setToolTip(limbi::tr("Previous step"));
    b_inapoi->setFixedWidth(34);
    b_inainte = buton(QString());
    b_alte = buton(limbi::tr("Other examples"));
    b_alte->setObjectName(QStringLiteral("principal"));
    butoane->addWidget(b_indiciu);
    butoane->addWidget(b_arata);
    butoane->addStretch(1);
    butoane->addWidget(b_inapoi);
    butoane->addWidget(b_inainte);
    butoane->addWidget(b_alte);
    v->addLayout(butoane);

    // isHidden reads the label's own flag, so the toggle does not depend on whether the card is
    // showing. The card's height changes with the hint, hence the new placement.
    connect(b_indiciu, &QPushButton::clicked, this, [this] {
        indiciu->setVisible(indiciu->isHidden());
        _aseaza();
    });
    connect(b_arata, &QPushButton::clicked, this, &Ghid::_arata);
    connect(b_inapoi, &QPushButton::clicked, this, [this] { _du(pas - 1); });
    connect(b_inainte, &QPushButton::clicked, this, &Ghid::_inainte);
    // Closing comes before the signal, so a slot connected directly already sees activ() as false
    // and may start another example.
    connect(b_alte, &QPushButton::clicked, this, [this] {
        inchide();
        Q_EMIT alte_exemple();
    });

    connect(&ceas, &QTimer::timeout, this, &Ghid::_verifica);
    // No layout of the canvas places the card, so it watches the canvas for resizes to keep to its
    // corner.
    if (QWidget* p = parentWidget()) p->installEventFilter(this);
    hide();
}

// Keeps its own copy of the example. The bar runs from 0 to the number of steps, so with 5 steps
// the first shows 0 and the finished page shows 5. An example with no steps opens on the finished
// page. Starting a timer that already runs restarts it, so replacing a guide leaves a single poll.
void Ghid::porneste(const exemple::Exemplu& ex_) {
    ex = ex_;
    titlu->setText(exemple::text(ex->titlu));
    bara->setRange(0, static_cast<int>(ex->pasi.size()));
    _du(0);
    show();
    raise();
    ceas.start(verificare_ms);
}

// Emptying ex also disarms a pending automatic advance, since _du returns when there is no
// example.
void Ghid::inchide() {
    ceas.stop();
    ex.reset();
    hide();
}

// The result is an object in every case, even for a malformed step, because the callers use find
// and value with keys on it. pas needs no check below zero, as _du clamps it.
exemple::Json Ghid::_pasul() const {
    if (!ex || pas >= static_cast<int>(ex->pasi.size())) return exemple::Json::object();
    const exemple::Json& p = ex->pasi[static_cast<size_t>(pas)];
    return p.is_object() ? p : exemple::Json::object();
}

// Index n, one past the last step, is the finished page. With 5 steps, k = -1 gives 0 and k = 9
// gives 5. Clearing _facut here cancels an automatic advance that is still waiting.
void Ghid::_du(int k) {
    if (!ex) return;
    const int n = static_cast<int>(ex->pasi.size());
    pas = std::max(0, std::min(k, n));
    _facut = false;
    facut->hide();
    indiciu->hide();
    const bool gata = pas >= n;
    bara->setValue(pas);
    const exemple::Json p = _pasul();
    if (gata) {
        cat->setText(limbi::tr("Finished"));
        text->setText(QStringLiteral("<b>") + limbi::tr("Well done, you finished this example!") +
                      QStringLiteral("</b><br>") +
                      limbi::tr("The drawing is yours: change it, save it, or try another example."));
        exemple::tine_progres(*ex, n, true);
    } else {
        cat->setText(limbi::tr("Step {k} of {n}", {{QStringLiteral("k"), pas + 1},
                                                    {QStringLiteral("n"), n}}));
        text->setText(text_pas(p, "text"));
        indiciu->setText(text_pas(p, "indiciu"));
        exemple::tine_progres(*ex, pas);
    }
    // On the finished page p is an empty object, so both buttons hide without a separate test.
    b_indiciu->setVisible(are(p, "indiciu"));
    b_arata->setVisible(are(p, "arata"));
    b_inapoi->setVisible(pas > 0);
    b_inainte->setVisible(!gata);
    b_alte->setVisible(gata);
    // A step with no condition has nothing to poll for, so the button becomes the main one and
    // confirms the step. Otherwise the same button skips.
    if (!gata && !are(p, "cond")) {
        b_inainte->setText(limbi::tr("I did it"));
        b_inainte->setObjectName(QStringLiteral("principal"));
        b_inainte->setToolTip(QString());
    } else {
        b_inainte->setText(limbi::tr("Skip"));
        b_inainte->setObjectName(QString());
        b_inainte->setToolTip(limbi::tr("Go to the next step without doing this one"));
    }
    // The style sheet picks the look by objectName, read again only on a polish.
    b_inainte->style()->unpolish(b_inainte);
    b_inainte->style()->polish(b_inainte);
    _aseaza();
}

void Ghid::_inainte() {
    _du(pas + 1);
}

// The timer keeps ticking on the finished page and during the pause; the first test makes those
// ticks do nothing. Without _facut, a 400 ms poll would queue further advances at 400 and 800 ms
// into the 1100 ms pause.
void Ghid::_verifica() {
    if (!ex || _facut || pas >= static_cast<int>(ex->pasi.size())) return;
    const exemple::Json p = _pasul();
    bool da = false;
    try {
        da = exemple::indeplinit(p.value("cond", exemple::Json()), app);
    } catch (...) {
        // A malformed condition is one that is not met; the next tick asks again.
        da = false;
    }
    if (!da) return;
    _facut = true;
    indiciu->hide();
    facut->show();
    _aseaza();
    // The user may press a button during the pause. The advance therefore happens only if the flag
    // still stands and the step is the one that was met; after a Skip, _du has cleared the flag
    // and nothing more is skipped.
    const int s = pas;
    QTimer::singleShot(trecere_ms, this, [this, s] {
        if (_facut && pas == s) _du(s + 1);
    });
}

void Ghid::_arata() {
    if (!ex || pas >= static_cast<int>(ex->pasi.size())) return;
    const exemple::Json p = _pasul();
    const auto it = p.find("arata");
    if (it == p.end() || exemple::gol(*it) || !it->is_object()) return;
    const exemple::Json& a = *it;
    // A value that is not a string is treated like a missing key, so one bad entry does not stop
    // the others.
    const auto valoare = [&a](const char* k) -> std::optional<QString> {
        const auto v = a.find(k);
        if (v == a.end() || !v->is_string()) return std::nullopt;
        return QString::fromStdString(v->get<std::string>());
    };
    if (const auto panou = valoare("panou")) app.docher_ghid(*panou);
    if (const auto tab = valoare("tab"))
        if (QDockWidget* d = app.doc_ghid(*tab)) {
            d->show();
            d->raise();
        }
    if (const auto unealta = valoare("unealta"))
        // The canvas takes only keys of its tool table.
        if (plansa::UNELTE().contine(*unealta))
            if (plansa::Plansa* c = app.plansa_ghid()) c->seteaza_unealta(*unealta);
    // The trigger waits for the event loop, so the action runs after this click handler has
    // returned, even if it opens a modal dialog. With act as the context, the call is dropped if
    // the action is destroyed first.
    if (const auto actiune = valoare("actiune"))
        if (QAction* act = app.actiune_ghid(*actiune))
            QTimer::singleShot(0, act, &QAction::trigger);
}

// The style sheet's fonts and padding affect the size, so polishing precedes adjustSize, and the
// final height is needed for the position. On a canvas 800 high, a card 200 high goes to y = 800 -
// 200 - 16 = 584.
void Ghid::_aseaza() {
    QWidget* p = parentWidget();
    if (!p) return;
    ensurePolished();
    adjustSize();
    move(MARGINE, p->height() - height() - MARGINE);
}

// Returning false lets the canvas handle its own events as usual. A hidden card can ignore resizes
// because porneste places it again through _du.
bool Ghid::eventFilter(QObject* obj, QEvent* ev) {
    if (obj == parentWidget() && ev->type() == QEvent::Resize && isVisible()) _aseaza();
    return false;
}

} // namespace ghid
