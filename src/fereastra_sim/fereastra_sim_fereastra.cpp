// The simulation window's construction: the block to simulate and the
// problems found, the toolbar, the view area, the timeline and the cards;
// and the small widget makers the cards use.

#include "fereastra_sim/fereastra_sim.h"

#include "baza/numere.h"
#include "baza/obiecte.h"
#include "icoane/icoane.h"
#include "limbi/limbi.h"
#include "limbi/tema.h"
#include "operatii/operatii.h"

#include <QAction>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QProgressBar>
#include <QProxyStyle>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QStackedWidget>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QToolTip>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace fereastra_sim {

// Milliseconds since the first call, which starts the static timer and so reads about 0. Only the
// difference between two readings means anything.
std::function<int64_t()> ceas_ms = [] {
    static QElapsedTimer ceas = [] {
        QElapsedTimer c;
        c.start();
        return c;
    }();
    return static_cast<int64_t>(ceas.elapsed());
};

// Writes seconds as m:ss, or h:mm:ss from one hour up: 65 gives "1:05", 3725 gives "1:02:05", -5
// gives "-0:05". The sign is taken after rounding, so -0.2 shows as "0:00" without a minus.
QString _timp(double s) {
    // The clock stops at TIMP_MAX; a time that is not a number never comes.
    if (!(std::fabs(s) < simulare::TIMP_MAX)) return limbi::tr("beyond reading");
    const auto n = static_cast<int64_t>(numere::rotunjeste_par(s));
    if (n < 0) return u'-' + _timp(-s);
    // Written backwards digit by digit: playback rewrites it nearly every tick.
    char16_t b[32];
    // Room enough for any n: a 64-bit count of seconds has at most 16 digits of hours, and
    // ":mm:ss" adds 6. The text ends here and c moves down from it.
    char16_t* const sfarsit = b + 32;
    char16_t* c = sfarsit;
    // Exactly two digits, units first because c moves backwards; v must lie in 0 to 99.
    const auto doua = [&c](int64_t v) {
        *--c = static_cast<char16_t>(u'0' + v % 10);
        *--c = static_cast<char16_t>(u'0' + v / 10);
    };
    // As many digits as v needs. The loop body runs once even for 0, so 59 seconds reads "0:59"
    // and not ":59".
    const auto toate = [&c](int64_t v) {
        do {
            *--c = static_cast<char16_t>(u'0' + v % 10);
            v /= 10;
        } while (v);
    };
    doua(n % 60);
    *--c = u':';
    if (n >= 3600) {
        doua(n / 60 % 60);
        *--c = u':';
        toate(n / 3600);
    } else {
        toate(n / 60);
    }
    // QString copies the characters, so the local array may go out of scope.
    return QString(reinterpret_cast<const QChar*>(c), sfarsit - c);
}

// Draws a filled disc 26 pixels wide on a transparent 32 pixel square, with semn in bold white at
// its centre. An empty semn leaves a plain dot.
QIcon _bulina(const QString& culoare, const QString& semn) {
    QPixmap pm(32, 32);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(culoare));
    p.drawEllipse(3, 3, 26, 26);
    if (!semn.isEmpty()) {
        p.setPen(Qt::white);
        QFont f;
        f.setBold(true);
        f.setPixelSize(19);
        p.setFont(f);
        p.drawText(pm.rect(), Qt::AlignCenter, semn);
    }
    // The painter lets go of the pixmap before the icon takes it; copying a pixmap that is still
    // being painted on is to be avoided.
    p.end();
    return QIcon(pm);
}

// The label has no parent yet: it belongs to the caller until a layout inside a widget takes it.
QLabel* _titlu(const QString& text) {
    auto* l = new QLabel(text);
    l->setStyleSheet(QStringLiteral("font-weight:600; color:") + tema::TEXT +
                     QStringLiteral("; padding:2px 0 2px 0"));
    return l;
}

// The frame's style is tied to the object name "card", so the border and background do not spread
// to the widgets placed inside. The title is the first item of lay, and callers append their
// content below it.
_Card::_Card(const QString& titlu, QWidget* parinte) : QFrame(parinte) {
    setObjectName(QStringLiteral("card"));
    setStyleSheet(QStringLiteral("#card { background:white; border:1px solid ") + tema::MARGINE +
                  QStringLiteral("; border-radius:8px; }"));
    lay = new QVBoxLayout(this);
    lay->setContentsMargins(12, 10, 12, 12);
    lay->setSpacing(6);
    lay->addWidget(_titlu(titlu));
}

namespace {

// The program line: a line of any length takes the room the row gives it,
// cut at its end with "…", and shows whole in its tooltip; it never widens
// the window.
class LiniaProgram : public QLabel {
public:
    // The zero width in both hints keeps the text out of the layout's sums; the stretch given to
    // the label in its row is what provides its width. The height stays that of a normal label.
    QSize minimumSizeHint() const override { return {0, QLabel::minimumSizeHint().height()}; }
    QSize sizeHint() const override { return {0, QLabel::sizeHint().height()}; }

protected:
    // Painting and the tooltip both ask this, so the tooltip appears exactly when the text on
    // screen is shortened.
    bool taiata() const { return fontMetrics().horizontalAdvance(text()) > contentsRect().width(); }

    // Only the drawn string is shortened. text() keeps the full line, which both taiata() and the
    // tooltip rely on.
    void paintEvent(QPaintEvent* ev) override {
        if (!taiata()) {
            QLabel::paintEvent(ev);
            return;
        }
        QPainter p(this);
        const QRect r = contentsRect();
        style()->drawItemText(&p, r, static_cast<int>(alignment()), palette(), isEnabled(),
                              fontMetrics().elidedText(text(), Qt::ElideRight, r.width()),
                              foregroundRole());
    }

    bool event(QEvent* ev) override {
        if (ev->type() == QEvent::ToolTip && taiata()) {
            // A ToolTip event is delivered as a QHelpEvent, which makes the cast valid. Returning
            // true afterwards keeps QLabel from handling the same event again.
            QToolTip::showText(static_cast<QHelpEvent*>(ev)->globalPos(), text(), this);
            return true;
        }
        return QLabel::event(ev);
    }
};

} // namespace

// Shared look of the lists in the cards. The list comes without a parent, and a caller may change
// it afterwards, as the tools list does with larger icons.
QListWidget* _lista() {
    auto* l = new QListWidget;
    l->setFrameShape(QFrame::NoFrame);
    l->setIconSize(QSize(18, 18));
    l->setWordWrap(true);
    l->setStyleSheet(
        QStringLiteral("QListWidget { background:transparent; }"
                       "QListWidget::item { padding:4px 2px; border-radius:4px; color:") +
        tema::TEXT + QStringLiteral("; }QListWidget::item:hover { background:") + tema::SUB_MOUSE +
        QStringLiteral("; }QListWidget::item:selected { background:") + tema::ACCENT_DESCHIS +
        QStringLiteral("; color:") + tema::TEXT + QStringLiteral("; }"));
    return l;
}

// Turns a prepared job into what the window needs: the reading, the lines, the box, the problems
// and, if it can be built, the program. It returns nullopt only when progres answers false. It
// touches no widgets, so it can run off the window's thread. It takes the reading out of p, so p
// is changed.
std::optional<Citit> citeste_programul(Pregatit& p, const Progres& progres) {
    // An empty progres means nobody is asking to cancel, so the answer is to carry on.
    const auto spune = [&progres](double f) { return !progres || progres(f); };
    Citit c;
    // A reading already made is moved out instead of parsing the text again. The reset matters
    // because a moved-from optional still counts as filled: a second call on the same p would
    // otherwise take an emptied reading.
    if (p.citire) {
        c.citire = std::move(*p.citire);
        p.citire.reset();
    } else {
        // Parsing gets the first 0.8 of the progress scale: half way through it reports 0.4.
        c.citire = progres ? simulare::citeste(p.text, p.z_sus,
                                               [&spune](double f) { return spune(0.8 * f); })
                           : simulare::citeste(p.text, p.z_sus);
    }
    // Asked again after parsing, since the reading itself is not examined here for a cancel.
    if (!spune(0.8)) return std::nullopt;
    QString text = p.text;
    // Without the carriage returns, a text with CR LF endings gives clean lines. The split keeps
    // empty lines, so entry i is line i + 1 of the text.
    text.remove(u'\r');
    c.linii = text.split(u'\n');
    if (!spune(0.85)) return std::nullopt;

    // The largest tool radius. With no shapes it is 3.0, the same radius program_nou gives its
    // fallback shape.
    double raza = 3.0;
    if (!p.forme.empty()) {
        // Starts from a real tool and not from 3.0, so a job with a single tool of radius 1 gets
        // 1.
        raza = p.forme.begin()->second.raza;
        for (const auto& [t, f] : p.forme)
            raza = std::max(raza, f.raza);
    }
    // A program far beyond the table is said before any grid is made, and
    // the grid keeps to the stock.
    const simulare::Incadrare inc = simulare::incadreaza(c.citire, p.masa, raza);
    c.cutie = inc.cutie;
    // Widens the box to hold the whole job plus a tool radius and a margin on each side; it never
    // shrinks it. With d = 5, a box from 0 to 100 and a job from 20 to 120 give 0 to 125.
    if (p.lucrare) {
        const double d = raza + simulare::MARGINE;
        auto [xmin, ymin, xmax, ymax] = *p.lucrare;
        // The job's edges are first pulled into the zone, so a job reaching far outside can widen
        // the box by no more than d past it. std::clamp needs the lower bound not above the upper,
        // so latime and inaltime must not be negative.
        if (const auto& z = inc.zona) {
            xmin = std::clamp(xmin, z->x, z->x + z->latime);
            xmax = std::clamp(xmax, z->x, z->x + z->latime);
            ymin = std::clamp(ymin, z->y, z->y + z->inaltime);
            ymax = std::clamp(ymax, z->y, z->y + z->inaltime);
        }
        const simulare::Cutie& b = c.cutie;
        const double x0 = std::min(b.x, xmin - d), y0 = std::min(b.y, ymin - d);
        const double x1 = std::max(b.x + b.latime, xmax + d);
        const double y1 = std::max(b.y + b.inaltime, ymax + d);
        // The box is stored as a corner and a size, not as two corners.
        c.cutie = {x0, y0, x1 - x0, y1 - y0};
    }
    if (!spune(0.95)) return std::nullopt;
    // The order here is the order in the list: preparation, distance from the table, reading, then
    // the checks on tools and depths. The reading keeps its own copy of its problems.
    c.probleme = p.probleme;
    if (inc.departe) c.probleme.push_back(*inc.departe);
    c.probleme.insert(c.probleme.end(), c.citire.probleme.begin(), c.citire.probleme.end());
    const auto v = simulare::verifica(c.citire, p.forme, p.grosime, p.z_sus,
                                      lucrare::STRAPUNGERE_MAX, p.conflicte);
    c.probleme.insert(c.probleme.end(), v.begin(), v.end());
    if (!spune(0.97)) return std::nullopt;
    // The timeline of a million moves takes long to lay out: here, not on
    // the window's thread.
    try {
        // If this throws EroareArgument, prog stays empty and the rest is still returned, so a
        // failed build is not mistaken for a cancel.
        c.prog = program_nou(c.citire, p.forme, c.cutie, p.grosime,
                             simulare::pas_automat(c.cutie.latime, c.cutie.inaltime), p.z_sus);
    } catch (const operatii::EroareArgument&) {
        // The window's own rebuild says why.
    }
    // A cancel at the very end still counts: the finished result is dropped.
    if (!spune(1.0)) return std::nullopt;
    return c;
}

// Lays out the stock from the box, thickness and step, then builds the program that cuts it.
// Errors from either constructor pass to the caller.
std::shared_ptr<simulare::Program> program_nou(const simulare::Citire& citire,
                                               const std::map<int, simulare::Forma>& forme,
                                               const simulare::Cutie& cutie, double grosime,
                                               double pas, double z_sus) {
    auto m = std::make_shared<simulare::Material>(cutie.x, cutie.y, cutie.latime, cutie.inaltime,
                                                  grosime, pas);
    simulare::Forma implicita;
    implicita.raza = 3.0;
    implicita.nume = QStringLiteral("6 mm");
    // The program cuts the stock it holds by reference: it keeps the stock alive.
    return std::shared_ptr<simulare::Program>(
        new simulare::Program(citire, forme, implicita, *m, z_sus),
        [m](simulare::Program* q) { delete q; });
}

namespace {

// Works on a copy because citeste_programul takes the reading out of its argument. The result is
// dereferenced unchecked: without a progress callback nothing can cancel, so it is never empty.
Citit citit(const Pregatit& p) {
    Pregatit copie = p;
    return *citeste_programul(copie);
}

} // namespace

// Reads the program on the calling thread, which waits until it is done. The other constructor
// takes a result that was prepared beforehand.
FereastraSim::FereastraSim(QWidget* parinte, const QString& titlu, const Pregatit& p)
    : FereastraSim(parinte, titlu, p, citit(p)) {}

// The order matters: the fields come first because _fa_interfata uses the box for the detail
// choices, then the widgets, then _reface. After _reface(false), prog must be set, since the lines
// below dereference it.
FereastraSim::FereastraSim(QWidget* parinte, const QString& titlu, const Pregatit& p, Citit c)
    : QMainWindow(parinte) {
    // Closing the window deletes it, so a pointer kept elsewhere is dangling from then on.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(limbi::tr("3D simulation") + QStringLiteral(" - ") + titlu);
    setWindowIcon(icoane::icoana(QStringLiteral("sim_3d")));
    z_sus = p.z_sus;
    grosime = p.grosime;
    forme = p.forme;
    operatii = p.operatii;
    nume_post = p.nume_post;
    linii = std::move(c.linii);
    citire = std::move(c.citire);
    cutie = c.cutie;
    probleme = std::move(c.probleme);
    // Hands over the program built during reading; it is null if that build failed.
    _prog_gata = std::move(c.prog);

    _timer = new QTimer(this);
    // Roughly sixty ticks a second. The timer is only set up here, not started.
    _timer->setInterval(16);
    connect(_timer, &QTimer::timeout, this, [this] { _tic(); });

    _fa_interfata();
    _reface(false);
    // This check needs the built program, so its finding joins the list later than the others and
    // _umple is called after it.
    if (const auto pr = simulare::verifica_timp(*prog)) {
        probleme.push_back(*pr);
        _umple();
    }
    _viteza_implicita();
    if (vedere) vedere->vedere(QStringLiteral("iso"));
    // The window opens on the finished job, the same place the End key goes to.
    _mergi(prog->total);
}

FereastraSim::~FereastraSim() {
    // Done in the destructor body, while the members still exist. They are already gone when the
    // base class deletes the child widgets.
    obiecte::desprinde_copiii(this);
}

// Makes an action and appends it to the toolbar, so bara must exist and the order of calls is the
// order of the buttons. A key is also shown in the tooltip, as in "View from above  (1)"; an empty
// tasta sets no shortcut.
QAction* FereastraSim::_actiune(const QString& icoana_, const QString& text, const QString& sfat,
                                std::function<void()> fn, const QString& tasta) {
    auto* a = new QAction(icoane::icoana(icoana_), text, this);
    a->setToolTip(tasta.isEmpty() ? sfat : sfat + QStringLiteral("  (") + tasta + u')');
    if (!tasta.isEmpty()) a->setShortcut(QKeySequence(tasta));
    connect(a, &QAction::triggered, this, [fn = std::move(fn)] { fn(); });
    bara->addAction(a);
    return a;
}

namespace {

QString text_pas(double p) {
    return limbi::tr("{p:g} mm", {{"p", p}});
}

// A click on the timeline puts it there, not one page nearer.
class StilCronologie : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    int styleHint(StyleHint h, const QStyleOption* o, const QWidget* w,
                  QStyleHintReturn* r) const override {
        // The hint is a mask of buttons, so both left and middle jump to the clicked spot. Every
        // other hint goes to the base style.
        if (h == SH_Slider_AbsoluteSetButtons) return Qt::LeftButton | Qt::MiddleButton;
        return QProxyStyle::styleHint(h, o, w, r);
    }
};

} // namespace

// Builds all the widgets and connects them. Several steps depend on earlier ones: the toolbar
// before its actions, the combo boxes filled before they are connected, and the stack with its
// message page before any GL error is shown.
void FereastraSim::_fa_interfata() {
    bara = new QToolBar(this);
    bara->setMovable(false);
    bara->setIconSize(QSize(22, 22));
    bara->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    addToolBar(Qt::TopToolBarArea, bara);

    a_start = _actiune(
        QStringLiteral("sim_play"), limbi::tr("Play"), limbi::tr("Play / pause the simulation"),
        [this] { _start_stop(); }, QStringLiteral("Space"));
    _actiune(
        QStringLiteral("sim_inceput"), limbi::tr("Start"),
        limbi::tr("Back to the beginning: the untouched material"),
        [this] {
            _opreste();
            _mergi(0);
        },
        QStringLiteral("Home"));
    _actiune(
        QStringLiteral("sim_pas_inapoi"), QString(), limbi::tr("One move back (one program line)"),
        [this] { _pas(-1); }, QStringLiteral("Ctrl+Left"));
    _actiune(
        QStringLiteral("sim_pas_inainte"), QString(),
        limbi::tr("One move forward (one program line)"), [this] { _pas(1); },
        QStringLiteral("Ctrl+Right"));
    _actiune(
        QStringLiteral("sim_sfarsit"), limbi::tr("Finished"), limbi::tr("The finished job"),
        [this] {
            _opreste();
            _mergi(prog->total);
        },
        QStringLiteral("End"));
    bara->addSeparator();
    // The view is looked up when the action fires, because it is made further down and may be
    // null. Keeping the bare pointer fel is fine for string literals, which live as long as the
    // program.
    const auto vede = [this](const char* fel) {
        return [this, fel] {
            if (vedere) vedere->vedere(QString::fromLatin1(fel));
        };
    };
    _actiune(QStringLiteral("sim_sus"), limbi::tr("Top"), limbi::tr("View from above"), vede("sus"),
             QStringLiteral("1"));
    _actiune(QStringLiteral("sim_iso"), limbi::tr("3D"), limbi::tr("View from an angle"),
             vede("iso"), QStringLiteral("2"));
    _actiune(QStringLiteral("sim_fata"), limbi::tr("Front"), limbi::tr("View from the front"),
             vede("fata"), QStringLiteral("3"));
    bara->addSeparator();
    a_traseu = _actiune(
        QStringLiteral("sim_traseu"), limbi::tr("Toolpaths"),
        limbi::tr("Show the toolpaths: blue = cutting, orange = rapid moves"), [] {},
        QStringLiteral("T"));
    a_traseu->setCheckable(true);
    // Checked before the connection is made, so _traseu is not called while the view does not
    // exist yet. The action's own callback is empty because the work hangs on toggled, which also
    // fires when code changes the state.
    a_traseu->setChecked(true);
    connect(a_traseu, &QAction::toggled, this, [this](bool b) { _traseu(b); });
    bara->addSeparator();

    bara->addWidget(new QLabel(u' ' + limbi::tr("Speed") + u' '));
    cb_viteza = new QComboBox;
    for (int v : VITEZE)
        cb_viteza->addItem(QString::number(v) + QChar(0x00d7), v);
    cb_viteza->setToolTip(limbi::tr("How many times faster than the machine"));
    bara->addWidget(cb_viteza);
    bara->addWidget(new QLabel(QStringLiteral("   ") + limbi::tr("Detail") + u' '));
    cb_pas = new QComboBox;
    const double w = cutie.latime, h = cutie.inaltime;
    // The automatic entry carries an empty value where the others carry their step in mm, which
    // tells them apart.
    cb_pas->addItem(limbi::tr("Automatic ({p:g} mm)", {{"p", simulare::pas_automat(w, h)}}),
                    QVariant());
    for (double p : simulare::PASI) {
        QString t = text_pas(p);
        // Estimates the number of cells: 1000 by 500 mm at a step of 0.5 is 2000 x 1000, two
        // million. Above twice MAX_CELULE the entry is only marked slow and can still be chosen.
        // Working in double avoids integer overflow.
        if ((w / p) * (h / p) > 2.0 * static_cast<double>(simulare::MAX_CELULE))
            t += limbi::tr(" (slow)");
        cb_pas->addItem(t, p);
    }
    cb_pas->setToolTip(
        limbi::tr("How fine the material is drawn: finer shows small details (V carving, "
                  "small holes) better, but needs a stronger computer."));
    // Connected after filling: the first item added moves the index from -1 to 0 and would call
    // _pas_schimbat in a half-built window.
    connect(cb_pas, &QComboBox::currentIndexChanged, this, [this] { _pas_schimbat(); });
    bara->addWidget(cb_pas);
    // An empty widget that takes the spare width and pushes the mouse hint to the right end.
    auto* impinge = new QWidget;
    impinge->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    bara->addWidget(impinge);
    auto* sfat = new QLabel(limbi::tr("Left drag: rotate · right drag: move · wheel: zoom") +
                            QStringLiteral("  "));
    sfat->setStyleSheet(QStringLiteral("color:") + tema::TEXT_STERS);
    bara->addWidget(sfat);

    // Without GL no view is made at all: a shown GL widget there crashes Qt.
    vedere = fa_vedere();
    l_fara_gl = new QLabel;
    l_fara_gl->setAlignment(Qt::AlignCenter);
    l_fara_gl->setWordWrap(true);
    l_fara_gl->setStyleSheet(QStringLiteral("color:") + tema::TEXT_STERS +
                             QStringLiteral("; font-size:14px; padding:40px"));
    stiva = new QStackedWidget;
    if (vedere) {
        // Queued: the page switches outside initializeGL and paintGL.
        connect(
            vedere, &Vedere3D::eroare, this, [this](const QString& t) { _eroare_gl(t); },
            Qt::QueuedConnection);
        connect(
            vedere, &Vedere3D::textura_maxima, this, [this](int lim) { _textura_maxima(lim); },
            Qt::QueuedConnection);
        // The first page added is the one shown, so the view comes up when there is one and the
        // message page otherwise.
        stiva->addWidget(vedere);
    }
    stiva->addWidget(l_fara_gl);
    // Called directly, once the message page is in the stack. fara_gl() must hold a reason
    // whenever fa_vedere() gives no view, as it is dereferenced unchecked.
    if (!vedere) _eroare_gl(mesaj_fara_gl(*fara_gl()));

    auto* jos = new QFrame;
    jos->setObjectName(QStringLiteral("jos"));
    jos->setStyleSheet(QStringLiteral("#jos { background:") + tema::FUNDAL_BARE +
                       QStringLiteral("; border-top:1px solid ") + tema::MARGINE +
                       QStringLiteral("; }"));
    auto* lj = new QVBoxLayout(jos);
    lj->setContentsMargins(14, 8, 14, 8);
    auto* rand = new QHBoxLayout;
    l_acum = new QLabel;
    l_acum->setStyleSheet(QStringLiteral("font-weight:600; color:") + tema::TEXT);
    slider = new QSlider(Qt::Horizontal);
    slider->setRange(0, 10000);
    auto* stil = new StilCronologie;
    // setStyle does not take ownership, so the slider is made the parent and frees the style with
    // itself.
    stil->setParent(slider);
    slider->setStyle(stil);
    connect(slider, &QSlider::valueChanged, this, [this](int v) { _slider(v); });
    // When the handle is let go, a view still marked amana has the mark cleared and is repainted.
    // update() only schedules the paint, which therefore sees the mark already cleared.
    connect(slider, &QSlider::sliderReleased, this, [this] {
        if (vedere && vedere->amana) {
            vedere->amana = false;
            vedere->update();
        }
    });
    l_total = new QLabel;
    l_total->setStyleSheet(QStringLiteral("color:") + tema::TEXT_STERS);
    rand->addWidget(l_acum);
    rand->addWidget(slider, 1);
    rand->addWidget(l_total);
    lj->addLayout(rand);
    l_linie = new LiniaProgram;
    // A program line such as "(<b>…)" is not markup.
    for (QLabel* l : {l_acum, l_total, l_linie})
        l->setTextFormat(Qt::PlainText);
    l_linie->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Where the number goes in the translated line label, found once: playback
    // moves to another line nearly every tick. Kept only when filling it gives
    // what the translation itself gives.
    const QString semn(QChar(1));
    const QString sablon = limbi::tr("Line {n}", {{"n", semn}});
    const qsizetype la = sablon.indexOf(semn);
    // The marker must appear exactly once, or the label cannot be split around it. In English the
    // parts are "Line " and an empty string.
    if (la >= 0 && sablon.indexOf(semn, la + 1) < 0) {
        _linie_inainte = sablon.left(la);
        _linie_dupa = sablon.mid(la + 1);
        _linie_sablon = _linie_inainte + u'7' + _linie_dupa == limbi::tr("Line {n}", {{"n", 7}});
    }
    l_linie->setStyleSheet(QStringLiteral("font-family:Consolas, monospace; color:") +
                           tema::TEXT_STERS);
    auto* rand_linie = new QHBoxLayout;
    rand_linie->addWidget(l_linie, 1);
    // Its room is kept while hidden, so that nothing moves when a long move starts.
    w_drum = new QWidget;
    auto* ldrum = new QHBoxLayout(w_drum);
    ldrum->setContentsMargins(0, 0, 0, 0);
    l_drum = new QLabel;
    l_drum->setTextFormat(Qt::PlainText);
    l_drum->setStyleSheet(QStringLiteral("color:") + tema::TEXT);
    b_drum = new QProgressBar;
    b_drum->setRange(0, 1000);
    b_drum->setFixedWidth(160);
    p_renunta = new QPushButton(limbi::tr("Cancel"));
    p_renunta->setToolTip(limbi::tr("Stop here: the material stays as far as it has got") +
                          QStringLiteral("  (Esc)"));
    // Clicking it leaves the keyboard focus where it was, and Space cannot press it by way of
    // focus.
    p_renunta->setFocusPolicy(Qt::NoFocus);
    connect(p_renunta, &QPushButton::clicked, this, [this] { _renunta(); });
    ldrum->addWidget(l_drum);
    ldrum->addWidget(b_drum);
    ldrum->addWidget(p_renunta);
    // sizePolicy() returns a copy, so the change has no effect until it is set back on the widget.
    QSizePolicy sp = w_drum->sizePolicy();
    sp.setRetainSizeWhenHidden(true);
    w_drum->setSizePolicy(sp);
    w_drum->hide();
    rand_linie->addWidget(w_drum);
    lj->addLayout(rand_linie);
    // With a zero interval it fires as soon as the event loop is free, and once per start. Each
    // _felie therefore needs a new start, and clicks such as Cancel get handled in between.
    _timer_drum = new QTimer(this);
    _timer_drum->setSingleShot(true);
    _timer_drum->setInterval(0);
    connect(_timer_drum, &QTimer::timeout, this, [this] { _felie(); });

    auto* stanga = new QWidget;
    auto* ls = new QVBoxLayout(stanga);
    ls->setContentsMargins(0, 0, 0, 0);
    ls->setSpacing(0);
    ls->addWidget(stiva, 1);
    ls->addWidget(jos);

    auto* dreapta = new QWidget;
    // The cards keep a fixed width, so any extra width of the window goes to the view and the
    // timeline.
    dreapta->setFixedWidth(330);
    dreapta->setObjectName(QStringLiteral("dreapta"));
    dreapta->setStyleSheet(QStringLiteral("#dreapta { background:") + tema::FUNDAL_BARE +
                           QStringLiteral("; }"));
    auto* ld = new QVBoxLayout(dreapta);
    ld->setContentsMargins(10, 10, 10, 10);
    ld->setSpacing(10);
    auto* c_info = new _Card(limbi::tr("Job"));
    l_info = new QLabel;
    l_info->setWordWrap(true);
    l_info->setStyleSheet(QStringLiteral("color:") + tema::TEXT);
    c_info->lay->addWidget(l_info);
    // No stretch for this card: the three lists below share the spare height 2 : 2 : 3.
    ld->addWidget(c_info, 0);
    auto* c_op = new _Card(limbi::tr("Operations"));
    l_op = _lista();
    connect(l_op, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* it) { _la_rand(it, true); });
    c_op->lay->addWidget(l_op);
    ld->addWidget(c_op, 2);
    auto* c_scule = new _Card(limbi::tr("Tools"));
    l_scule = _lista();
    l_scule->setIconSize(QSize(28, 28));
    // Clicking a tool does nothing here, so its row is not highlighted as if it did.
    l_scule->setSelectionMode(QAbstractItemView::NoSelection);
    c_scule->lay->addWidget(l_scule);
    ld->addWidget(c_scule, 2);
    c_prob = new _Card(limbi::tr("Checks"));
    l_prob = _lista();
    connect(l_prob, &QListWidget::itemClicked, this, [this](QListWidgetItem* it) { _la_rand(it); });
    c_prob->lay->addWidget(l_prob);
    ld->addWidget(c_prob, 3);

    auto* centru = new QWidget;
    auto* lc = new QHBoxLayout(centru);
    lc->setContentsMargins(0, 0, 0, 0);
    lc->setSpacing(0);
    lc->addWidget(stanga, 1);
    auto* linie = new QFrame;
    linie->setFixedWidth(1);
    linie->setStyleSheet(QStringLiteral("background:") + tema::MARGINE);
    lc->addWidget(linie);
    lc->addWidget(dreapta);
    setCentralWidget(centru);
    // Connected after the speeds were added, so filling the box does not call _restart_ceas. Later
    // changes do, including those made from code.
    connect(cb_viteza, &QComboBox::currentIndexChanged, this, [this] { _restart_ceas(); });
}

} // namespace fereastra_sim
