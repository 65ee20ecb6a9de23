/*
 * Composes Qt style sheet text from the theme's colour constants. One helper turns a selector and
 * its declarations into a rule, and both public functions are built from calls to it, so spacing
 * and punctuation are decided in a single place. The application sheet is composed once, as the
 * initial value of a constant, while a metal button's sheet is composed anew at each call after
 * its look is found by name. No state is kept between calls: the same colours and selector give
 * the same text.
 */
#include "limbi/tema.h"

#include "baza/eroare.h"
#include "limbi/limbi.h"

namespace tema {

namespace {

// Ends each declaration with "; ", the last one too, so `regula("QMenu", {"a:1", "b:2"})` gives
// "QMenu { a:1; b:2; }". The line wrapping in `_compune_qss` searches for exactly that ending, so
// a change of the separator here must be made there as well.
QString regula(const QString& selector, const QStringList& declaratii) {
    QString r = selector + QStringLiteral(" { ");
    for (const QString& d : declaratii)
        r += d + QStringLiteral("; ");
    return r + u'}';
}

} // namespace

// Gives `QSS` its initial value, so it runs before main. The colours it reads are declared above
// `QSS` in the header, and that order is what gives them their values first; a colour declared
// below `QSS` would not have its value yet when this runs.
QString _compune_qss() {
    const QString m = MARGINE;
    const QString f = FUNDAL_BARE;
    // Two long rules wrap onto an indented second line.
    const auto rupt = [](QString r, const QString& dupa) {
        // `dupa` must match a declaration letter for letter, otherwise the rule comes back
        // unwrapped and without a warning. "padding:2px 6px; min-height:20px" becomes "padding:2px
        // 6px;", a line break, four spaces and "min-height:20px". The replacement acts on every
        // match, so `dupa` should occur once in the rule.
        return r.replace(dupa + QStringLiteral("; "), dupa + QStringLiteral(";\n    "));
    };
    // The order of the rules matters where two of them match with equal weight, because Qt then
    // lets the later one win. The ":checked" rule of the tool buttons follows ":hover", so a
    // checked button keeps its accent colours under the mouse.
    const QStringList reguli = {
        regula(QStringLiteral("QMainWindow"), {QStringLiteral("background:") + f}),
        regula(QStringLiteral("QMainWindow::separator"),
               {QStringLiteral("background:") + m, QStringLiteral("width:1px"),
                QStringLiteral("height:1px")}),
        regula(QStringLiteral("QToolBar"),
               {QStringLiteral("background:") + f, QStringLiteral("border:none"),
                QStringLiteral("border-bottom:1px solid ") + m, QStringLiteral("spacing:4px"),
                QStringLiteral("padding:3px 6px")}),
        regula(QStringLiteral("QToolBar::separator"),
               {QStringLiteral("background:") + m, QStringLiteral("width:1px"),
                QStringLiteral("margin:4px 6px")}),
        regula(QStringLiteral("QToolBar QToolButton"),
               {QStringLiteral("border:1px solid transparent"), QStringLiteral("border-radius:6px"),
                QStringLiteral("padding:3px")}),
        regula(QStringLiteral("QToolBar QToolButton:hover"),
               {QStringLiteral("background:") + SUB_MOUSE, QStringLiteral("border-color:") + m}),
        regula(QStringLiteral("QToolBar QToolButton:checked"),
               {QStringLiteral("background:") + ACCENT_DESCHIS,
                QStringLiteral("border-color:") + ACCENT}),
        regula(QStringLiteral("QToolBar QLabel"),
               {QStringLiteral("color:") + TEXT_STERS, QStringLiteral("padding:0 2px 0 6px")}),
        regula(QStringLiteral("QToolBar QToolButton[popupMode=\"1\"]"),
               {QStringLiteral("padding-right:16px")}),
        regula(QStringLiteral("QToolBar QToolButton::menu-button"),
               {QStringLiteral("border:none"), QStringLiteral("width:14px")}),
        rupt(regula(QStringLiteral("QToolBar QLineEdit"),
                    {QStringLiteral("border:1px solid #cfd6de"),
                     QStringLiteral("border-radius:5px"), QStringLiteral("padding:2px 6px"),
                     QStringLiteral("min-height:20px"), QStringLiteral("background:#ffffff")}),
             QStringLiteral("padding:2px 6px")),
        regula(QStringLiteral("QToolBar QLineEdit:focus"),
               {QStringLiteral("border-color:") + ACCENT}),
        regula(QStringLiteral("QMenuBar"),
               {QStringLiteral("background:") + f, QStringLiteral("border-bottom:1px solid ") + m}),
        regula(QStringLiteral("QMenuBar::item"),
               {QStringLiteral("color:") + TEXT, QStringLiteral("padding:4px 10px"),
                QStringLiteral("border-radius:5px"), QStringLiteral("background:transparent")}),
        regula(QStringLiteral("QMenuBar::item:selected"),
               {QStringLiteral("background:") + SUB_MOUSE}),
        regula(QStringLiteral("QMenu"),
               {QStringLiteral("background:#ffffff"), QStringLiteral("border:1px solid #cfd6de"),
                QStringLiteral("padding:4px")}),
        regula(QStringLiteral("QMenu::item"),
               {QStringLiteral("padding:5px 28px 5px 26px"), QStringLiteral("border-radius:5px")}),
        regula(QStringLiteral("QMenu::item:selected"),
               {QStringLiteral("background:") + ACCENT_DESCHIS, QStringLiteral("color:#123a78")}),
        regula(QStringLiteral("QMenu::item:disabled"), {QStringLiteral("color:#a0a8b3")}),
        // An entry with an icon has no check mark: its icon shows that it is on.
        regula(QStringLiteral("QMenu::icon:checked"),
               {QStringLiteral("background:") + ACCENT_DESCHIS,
                QStringLiteral("border:1px solid ") + ACCENT, QStringLiteral("border-radius:3px")}),
        regula(QStringLiteral("QMenu::separator"),
               {QStringLiteral("height:1px"), QStringLiteral("background:") + m,
                QStringLiteral("margin:4px 8px")}),
        regula(QStringLiteral("QDockWidget::title"),
               {QStringLiteral("background:") + f, QStringLiteral("padding:5px 8px"),
                QStringLiteral("border-bottom:1px solid ") + m, QStringLiteral("color:") + TEXT}),
        regula(QStringLiteral("QStatusBar"),
               {QStringLiteral("background:") + f, QStringLiteral("border-top:1px solid ") + m,
                QStringLiteral("color:") + TEXT_STERS}),
        regula(QStringLiteral("QStatusBar::item"), {QStringLiteral("border:none")}),
        regula(QStringLiteral("QTabBar::tab"),
               {QStringLiteral("padding:5px 12px"), QStringLiteral("border:1px solid transparent"),
                QStringLiteral("border-bottom:none"), QStringLiteral("color:") + TEXT_STERS}),
        rupt(regula(QStringLiteral("QTabBar::tab:selected"),
                    {QStringLiteral("background:#ffffff"), QStringLiteral("border-color:") + m,
                     QStringLiteral("color:") + TEXT, QStringLiteral("border-top-left-radius:5px"),
                     QStringLiteral("border-top-right-radius:5px")}),
             QStringLiteral("color:") + TEXT),
        regula(QStringLiteral("QToolTip"),
               {QStringLiteral("background:#ffffff"), QStringLiteral("color:") + TEXT,
                QStringLiteral("border:1px solid #cfd6de"), QStringLiteral("padding:5px")}),
    };
    // The rules stand on lines of their own, with a line break before the first and after the
    // last, so the sheet can be joined to other style text without two rules running together.
    return u'\n' + reguli.join(u'\n') + u'\n';
}

// Joins three rules with single spaces: the resting look, the look under the mouse, and the
// checked look, which comes last so that it wins over the other two. For "aur" the border is
// #d9c48e at rest and #c9a227 under the mouse. The states are appended to the end of `selector`,
// so a list such as "A, B" would get ":hover" on B alone; pass one selector per call.
QString stil_metal_buton(const QString& metal, const QString& selector) {
    const Metal* m = METALE.gaseste(metal);
    // Checked before any rule is built, since the lookup gives a null pointer for an unlisted name
    // and the code below reads the colours through it.
    if (!m) throw Eroare(limbi::tr("Unknown metal look: {metal}", {{"metal", metal}}));
    return regula(selector,
                  {QStringLiteral("font-weight:600"), QStringLiteral("color:") + m->text,
                   QStringLiteral("border:1px solid ") + m->contur,
                   QStringLiteral("border-radius:6px"), QStringLiteral("padding:3px 10px"),
                   QStringLiteral("background:") + m->fundal}) +
           u' ' +
           regula(selector + QStringLiteral(":hover"),
                  {QStringLiteral("border-color:") + m->romb}) +
           u' ' +
           regula(selector + QStringLiteral(":checked"),
                  {QStringLiteral("border:1px solid ") + ACCENT,
                   QStringLiteral("background:") + ACCENT_DESCHIS,
                   QStringLiteral("color:#123a78")});
}

} // namespace tema
