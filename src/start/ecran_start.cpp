/*
 * Builds an overlay that covers its parent widget, lists guided examples and recent drawings, and
 * turns clicks on them into signals. The constructor only lays out the widgets; arata() fills the
 * lists through reface() and brings the overlay up. List items carry their id or path in
 * Qt::UserRole, and the click handlers read it back from there. Recent drawings first get a
 * placeholder from _gol(), then a queue started by reface() swaps in thumbnails one by one through
 * urmatoarea().
 */
#include "start/ecran_start.h"

#include "ajutor/logo.h"
#include "icoane/icoane.h"
#include "limbi/limbi.h"
#include "start/recente.h"

#include <QCheckBox>
#include <QDateTime>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <deque>
#include <memory>

namespace ecran_start {

namespace {

// QSettings can be neither copied nor moved; returning an unnamed temporary works because C++17
// builds it directly in the caller.
QSettings setari() {
    return QSettings(QStringLiteral("Quilvane"), QStringLiteral("Quilvane"));
}

QLabel* eticheta(const QString& text, const char* obiect, bool rupe = false) {
    auto* l = new QLabel(text);
    l->setObjectName(QString::fromLatin1(obiect));
    l->setWordWrap(rupe);
    return l;
}

// The thumbnails of one refresh, made one per turn of the event loop while
// the screen is visible and its list still has the items they were meant for.
struct Coada {
    // Row numbers, not item pointers, because a refill deletes the items while an older queue may
    // still be waiting.
    std::deque<int> randuri;
    QPointer<QListWidget> zona;
    QStringList cai;
    QPointer<EcranStart> ecran;
};

// Handles one row, then schedules itself again; the lambda's copy of the shared pointer keeps the
// queue alive between turns. Hiding the screen ends the chain for good, and the rows left keep
// their placeholders until the next reface() starts another queue.
void urmatoarea(std::shared_ptr<Coada> c) {
    if (c->randuri.empty() || !c->ecran || !c->zona || !c->ecran->isVisible() ||
        c->zona->count() != c->cai.size())
        return;
    const int rand = c->randuri.front();
    c->randuri.pop_front();
    if (QListWidgetItem* it = c->zona->item(rand)) {
        // The path comes from the item itself, so the picture matches the drawing the row holds
        // now. Without a thumbnail the placeholder stays.
        if (auto img = recente::miniatura(it->data(Qt::UserRole).toString()))
            it->setIcon(QPixmap::fromImage(*img));
    }
    // A zero timer lets pending input and painting run between two thumbnails. With the list as
    // context object, the call is dropped if the list is destroyed first.
    QTimer::singleShot(0, c->zona, [c] { urmatoarea(c); });
}

} // namespace

bool arata_la_pornire() {
    const QVariant v = setari().value(CHEIE_ARATA, QStringLiteral("true"));
    // The check box stores text, but a value may also come back as a real boolean, so both are
    // read. The text comparison is exact: "True" or "1" counts as off.
    return v.typeId() == QMetaType::Bool ? v.toBool() : v.toString() == u"true";
}

// Selectors with # match the object names given in the constructor and through eticheta(); a name
// changed on one side only loses its styling without an error.
QString _stil() {
    return QStringLiteral(R"(
  #ecran_start { background:#eef1f5; }
  #cutie { background:#ffffff; border:1px solid #d9dee5; border-radius:12px; }
  QLabel#titlu { font-size:20pt; font-weight:700; color:#1f2a37; }
  QLabel#sub { color:#5b6573; font-size:10pt; }
  QLabel#sectiune { font-size:11pt; font-weight:600; color:#1f2a37; }
  QPushButton#mare { text-align:left; padding:10px 14px; font-size:11pt; border:1px solid #d3d9e1;
                     border-radius:8px; background:#f8fafc; }
  QPushButton#mare:hover { background:#e8f0fd; border-color:#2f6fd6; }
  QPushButton#principal { text-align:left; padding:10px 14px; font-size:11pt; font-weight:600;
                          color:white; border:none; border-radius:8px; background:#2f6fd6; }
  QPushButton#principal:hover { background:#255bb3; }
  QListWidget#recente { background:transparent; font-size:9pt; color:#2b3440; outline:0; }
  QListWidget#recente::item { border:1px solid #dde2e8; border-radius:8px; background:#fbfcfd;
                              padding:6px; }
  QListWidget#recente::item:hover { border-color:#2f6fd6; background:#eef4fe; }
  QListWidget#recente::item:selected { border-color:#2f6fd6; background:#e3edfc; color:#123a78; }
  QListWidget#exemple { background:transparent; font-size:9pt; color:#2b3440; outline:0; }
  QListWidget#exemple QScrollBar:horizontal { height:8px; background:transparent; }
  QListWidget#exemple QScrollBar::handle:horizontal { background:#c5ccd6; border-radius:4px; min-width:40px; }
  QListWidget#exemple QScrollBar::add-line, QListWidget#exemple QScrollBar::sub-line { width:0; }
  QListWidget#exemple::item { border:1px solid #dde2e8; border-radius:8px; background:#fbfcfd;
                              padding:6px; }
  QListWidget#exemple::item:hover { border-color:#2f6fd6; background:#eef4fe; }
  QListWidget#exemple::item:selected { border-color:#2f6fd6; background:#e3edfc; color:#123a78; }
  QToolButton#inchide { border:none; font-size:16pt; color:#6b7480; }
  QToolButton#inchide:hover { color:#1f2a37; }
)");
}

// The image is stretched to the full 180 by 120 card, whatever its own proportions. A finished
// example gets a tick and no bar, a started one a bar along the bottom, an untouched one neither.
QPixmap _cartela(const exemple::Exemplu& ex, const std::optional<QImage>& img) {
    const int w = MINI_EXEMPLU.width();
    const int h = MINI_EXEMPLU.height();
    QPixmap pm(w, h);
    pm.fill(QColor(0xff, 0xff, 0xff));
    QPainter p(&pm);
    p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    if (img) p.drawImage(QRectF(0, 0, w, h), *img);
    const auto [pas, gata] = exemple::progres(ex);
    const int n = std::max(1, static_cast<int>(ex.pasi.size()));
    if (gata) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x2e, 0x7d, 0x32));
        p.drawEllipse(QRectF(8, 8, 24, 24));
        QPen pen(QColor(0xff, 0xff, 0xff), 2.6);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        const QPointF bifa[] = {{14, 20.5}, {18.5, 25}, {26, 15.5}};
        p.drawPolyline(bifa, 3);
    } else if (pas != 0) {
        p.fillRect(QRectF(0, h - 5, w, 5), QColor(0xe1, 0xe6, 0xec));
        // A stored step beyond the last is capped, so the bar never outgrows the card, and n is at
        // least 1, so the division holds without steps. Step 3 of 8 gives 67.5, cut to 67 px.
        const int latime = static_cast<int>(static_cast<double>(w) * std::min(pas, n) / n);
        p.fillRect(QRectF(0, h - 5, latime, 5), QColor(0x2f, 0x6f, 0xd6));
    }
    p.end();
    return pm;
}

QPixmap _gol(const QString& cale) {
    QPixmap pm(recente::MINIATURA);
    pm.fill(QColor(0xff, 0xff, 0xff));
    QPainter p(&pm);
    p.setPen(QColor(0xa0, 0xa8, 0xb3));
    p.drawText(pm.rect(), Qt::AlignCenter, QFileInfo(cale).suffix().toUpper());
    p.end();
    return pm;
}

EcranStart::EcranStart(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("ecran_start"));
    // A QWidget subclass does not paint its style sheet background without this attribute, and the
    // parent would show through around the box.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(_stil());

    auto* exterior = new QVBoxLayout(this);
    exterior->setContentsMargins(40, 30, 40, 30);
    auto* cutie = new QFrame;
    cutie->setObjectName(QStringLiteral("cutie"));
    cutie->setMaximumWidth(1180);
    exterior->addWidget(cutie, 1);

    auto* h = new QHBoxLayout(cutie);
    h->setContentsMargins(28, 22, 22, 22);
    h->setSpacing(28);

    // Left column: identity, the three big buttons, the tip, the start-up box.
    auto* st = new QVBoxLayout;
    st->setSpacing(10);
    h->addLayout(st);
    auto* sigla = new QLabel;
    sigla->setPixmap(logo::icoana().pixmap(56, 56));
    st->addWidget(sigla);
    st->addWidget(eticheta(logo::NUME, "titlu"));
    st->addWidget(
        eticheta(limbi::tr("Version {v}", {{QStringLiteral("v"), logo::VERSIUNE}}), "sub"));
    st->addSpacing(14);
    const struct {
        QString text;
        const char* icon;
        const char* obiect;
        void (EcranStart::*semnal)();
    } butoane[] = {
        {limbi::tr("New drawing"), "nou", "principal", &EcranStart::nou},
        {limbi::tr("Open..."), "deschide", "mare", &EcranStart::deschide},
        {limbi::tr("Import DXF / PDF / SVG..."), "importa", "mare", &EcranStart::importa},
    };
    for (const auto& b : butoane) {
        auto* buton = new QPushButton(icoane::icoana(QString::fromLatin1(b.icon)),
                                      QStringLiteral("  ") + b.text);
        buton->setObjectName(QString::fromLatin1(b.obiect));
        buton->setIconSize(QSize(22, 22));
        buton->setCursor(Qt::PointingHandCursor);
        buton->setMinimumWidth(240);
        // The signal pointer is copied into the lambda because the table is local and gone once
        // the constructor returns.
        connect(buton, &QPushButton::clicked, this, [this, s = b.semnal] { Q_EMIT(this->*s)(); });
        st->addWidget(buton);
    }
    st->addStretch(1);
    st->addWidget(
        eticheta(limbi::tr("Tip: Ctrl+F finds any command by name. F1 = help."), "sub", true));
    la_pornire = new QCheckBox(limbi::tr("Show this screen at startup"));
    // Set before the connection below, so showing the stored choice does not write it back.
    la_pornire->setChecked(arata_la_pornire());
    connect(la_pornire, &QCheckBox::toggled, this, [](bool da) {
        setari().setValue(CHEIE_ARATA, da ? QStringLiteral("true") : QStringLiteral("false"));
    });
    st->addWidget(la_pornire);

    // Right column: examples strip and recent drawings.
    auto* dr = new QVBoxLayout;
    h->addLayout(dr, 1);
    auto* antet = new QHBoxLayout;
    antet->addWidget(eticheta(limbi::tr("Guided examples"), "sectiune"));
    antet->addStretch(1);
    auto* inchide = new QToolButton;
    inchide->setObjectName(QStringLiteral("inchide"));
    inchide->setText(QStringLiteral("\u00d7"));
    inchide->setToolTip(limbi::tr("Close (Esc)"));
    inchide->setCursor(Qt::PointingHandCursor);
    connect(inchide, &QToolButton::clicked, this, &QWidget::hide);
    antet->addWidget(inchide);
    dr->addLayout(antet);
    dr->addWidget(
        eticheta(limbi::tr("step by step, checked as you go: learn Quilvane in a few minutes"),
                 "sub", true));

    ex = new QListWidget;
    ex->setObjectName(QStringLiteral("exemple"));
    ex->setViewMode(QListView::IconMode);
    ex->setFlow(QListView::LeftToRight);
    // One row that scrolls sideways. A cell is 206 by 204 px and the strip is 224 high, which
    // leaves 20 px beyond the row, enough for the 8 px scroll bar set in _stil().
    ex->setWrapping(false);
    ex->setMovement(QListView::Static);
    ex->setSpacing(8);
    ex->setIconSize(MINI_EXEMPLU);
    ex->setGridSize(MINI_EXEMPLU + QSize(26, 84));
    ex->setFixedHeight(MINI_EXEMPLU.height() + 104);
    ex->setWordWrap(true);
    ex->setFrameShape(QFrame::NoFrame);
    ex->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ex->setCursor(Qt::PointingHandCursor);
    auto alege_exemplu = [this](QListWidgetItem* it) {
        Q_EMIT exemplu(it->data(Qt::UserRole).toString());
    };
    connect(ex, &QListWidget::itemClicked, this, alege_exemplu);
    connect(ex, &QListWidget::itemActivated, this, alege_exemplu);
    dr->addWidget(ex);
    dr->addSpacing(10);

    dr->addWidget(eticheta(limbi::tr("Recent drawings"), "sectiune"));
    gol = eticheta(limbi::tr("No recent drawings yet. Drawings you open or save will appear here."),
                   "sub", true);
    dr->addWidget(gol);
    zona = new QListWidget;
    zona->setObjectName(QStringLiteral("recente"));
    zona->setViewMode(QListView::IconMode);
    zona->setResizeMode(QListView::Adjust);
    zona->setMovement(QListView::Static);
    zona->setWrapping(true);
    zona->setSpacing(8);
    zona->setIconSize(recente::MINIATURA);
    zona->setGridSize(recente::MINIATURA + QSize(28, 58));
    zona->setWordWrap(true);
    zona->setFrameShape(QFrame::NoFrame);
    zona->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // With the horizontal scroll bar off, one column has to fit: a cell is 28 px wider than a
    // thumbnail, and 40 leaves 12 px to spare.
    zona->setMinimumWidth(recente::MINIATURA.width() + 40);
    zona->setCursor(Qt::PointingHandCursor);
    connect(zona, &QListWidget::itemClicked, this, &EcranStart::_ales);
    connect(zona, &QListWidget::itemActivated, this, &EcranStart::_ales);
    dr->addWidget(zona, 1);

    // Nothing here puts the overlay in a layout of its parent, so it follows the parent's size
    // through eventFilter(). This also means `parent` must not be null.
    parent->installEventFilter(this);
}

// Filling before show() does not stop the thumbnail queue, which starts from a timer and so only
// after this call has returned to the event loop. The focus is what brings Esc to keyPressEvent().
void EcranStart::arata() {
    reface();
    setGeometry(parentWidget()->rect());
    show();
    raise();
    setFocus();
}

void EcranStart::_exemple() {
    ex->clear();
    const std::vector<exemple::Exemplu> toate = exemple::lista();
    ex->setVisible(!toate.empty());
    for (const exemple::Exemplu& e : toate) {
        const auto [pas, gata] = exemple::progres(e);
        const int n = static_cast<int>(e.pasi.size());
        QString stare;
        // The label names the step after the stored one: 2 of 6 reads "step 3 of 6". It is capped,
        // so a stored 6 without the finish mark still reads "step 6 of 6".
        if (gata)
            stare = limbi::tr("done");
        else if (pas != 0)
            stare = limbi::tr("step {k} of {n}", {{QStringLiteral("k"), std::min(pas + 1, n)},
                                                  {QStringLiteral("n"), n}});
        else
            stare = limbi::tr("{m} min", {{QStringLiteral("m"), e.minute}});
        std::optional<QImage> img;
        // Made here, during the refill, unlike the thumbnails of recent drawings. Without a
        // picture the card stays white under its progress mark.
        if (auto r = e.rezultat()) img = recente::miniatura(*r);
        auto* it =
            new QListWidgetItem(QIcon(_cartela(e, img)), exemple::text(e.titlu) + u'\n' + stare);
        it->setToolTip(exemple::text(e.descriere));
        it->setData(Qt::UserRole, e.id);
        it->setSizeHint(ex->gridSize() - QSize(8, 8));
        it->setTextAlignment(Qt::AlignHCenter | Qt::AlignTop);
        ex->addItem(it);
    }
}

void EcranStart::reface() {
    _exemple();
    // Deletes the old items. A queue still running from an earlier refill stops if the count
    // changed; otherwise it goes on with the paths of the new items.
    zona->clear();
    const QStringList cai = recente::lista();
    gol->setVisible(cai.isEmpty());
    for (const QString& c : cai) {
        const QFileInfo fi(c);
        auto* it = new QListWidgetItem(
            QIcon(_gol(c)),
            fi.fileName() + u'\n' + fi.lastModified().toString(QStringLiteral("dd.MM.yyyy HH:mm")));
        it->setToolTip(c);
        it->setData(Qt::UserRole, c);
        it->setTextAlignment(Qt::AlignHCenter | Qt::AlignTop);
        zona->addItem(it);
    }
    auto coada = std::make_shared<Coada>();
    for (int i = 0; i < zona->count(); ++i)
        coada->randuri.push_back(i);
    coada->zona = zona;
    coada->cai = cai;
    coada->ecran = this;
    // A queue that first runs while the screen is hidden ends at once, so reface() on a hidden
    // screen leaves the placeholders in place unless the screen is shown before this timer fires.
    QTimer::singleShot(50, zona, [coada] { urmatoarea(coada); });
}

void EcranStart::_ales(QListWidgetItem* it) {
    // The path is copied out of the item before the signal goes out, so it stays valid even if a
    // slot refills the list and deletes `it`.
    Q_EMIT deschide_cale(it->data(Qt::UserRole).toString());
}

// The parent already has its new size when the resize event arrives, so rect() is current.
// Returning false lets the parent handle the event as usual.
bool EcranStart::eventFilter(QObject* obj, QEvent* ev) {
    if (obj == parentWidget() && ev->type() == QEvent::Resize) setGeometry(parentWidget()->rect());
    return false;
}

void EcranStart::keyPressEvent(QKeyEvent* ev) {
    if (ev->key() == Qt::Key_Escape) {
        hide();
        return;
    }
    // The base class ignores other keys, so they travel on to the parent; Esc stops here.
    QWidget::keyPressEvent(ev);
}

} // namespace ecran_start
