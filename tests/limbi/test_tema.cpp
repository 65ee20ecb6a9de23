/*
 * Pins the theme's colours, the application style sheet and the metal button styles to literal
 * text, then applies them to a real window and reads pixels back. The text tests compare exactly,
 * so a changed colour has to be changed here in the constants, in the sheet copy and in the button
 * strings that use it. The last test works through qApp, so an application object must exist
 * before it runs. It also swaps two process-wide settings, the message handler and the application
 * sheet, and resets both before it checks anything.
 */
#include "baza/eroare.h"
#include "limbi/tema.h"

#include <QApplication>
#include <QMainWindow>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// The line breaks just inside the opening and closing parentheses belong to the compared text, as
// do the indents of the wrapped rules.
const char* const QSS_ASTEPTAT = R"(
QMainWindow { background:#f4f6f8; }
QMainWindow::separator { background:#dde2e8; width:1px; height:1px; }
QToolBar { background:#f4f6f8; border:none; border-bottom:1px solid #dde2e8; spacing:4px; padding:3px 6px; }
QToolBar::separator { background:#dde2e8; width:1px; margin:4px 6px; }
QToolBar QToolButton { border:1px solid transparent; border-radius:6px; padding:3px; }
QToolBar QToolButton:hover { background:#e9edf2; border-color:#dde2e8; }
QToolBar QToolButton:checked { background:#e3edfc; border-color:#2f6fd6; }
QToolBar QLabel { color:#5b6573; padding:0 2px 0 6px; }
QToolBar QToolButton[popupMode="1"] { padding-right:16px; }
QToolBar QToolButton::menu-button { border:none; width:14px; }
QToolBar QLineEdit { border:1px solid #cfd6de; border-radius:5px; padding:2px 6px;
    min-height:20px; background:#ffffff; }
QToolBar QLineEdit:focus { border-color:#2f6fd6; }
QMenuBar { background:#f4f6f8; border-bottom:1px solid #dde2e8; }
QMenuBar::item { color:#1f2a37; padding:4px 10px; border-radius:5px; background:transparent; }
QMenuBar::item:selected { background:#e9edf2; }
QMenu { background:#ffffff; border:1px solid #cfd6de; padding:4px; }
QMenu::item { padding:5px 28px 5px 26px; border-radius:5px; }
QMenu::item:selected { background:#e3edfc; color:#123a78; }
QMenu::item:disabled { color:#a0a8b3; }
QMenu::icon:checked { background:#e3edfc; border:1px solid #2f6fd6; border-radius:3px; }
QMenu::separator { height:1px; background:#dde2e8; margin:4px 8px; }
QDockWidget::title { background:#f4f6f8; padding:5px 8px; border-bottom:1px solid #dde2e8; color:#1f2a37; }
QStatusBar { background:#f4f6f8; border-top:1px solid #dde2e8; color:#5b6573; }
QStatusBar::item { border:none; }
QTabBar::tab { padding:5px 12px; border:1px solid transparent; border-bottom:none; color:#5b6573; }
QTabBar::tab:selected { background:#ffffff; border-color:#dde2e8; color:#1f2a37;
    border-top-left-radius:5px; border-top-right-radius:5px; }
QToolTip { background:#ffffff; color:#1f2a37; border:1px solid #cfd6de; padding:5px; }
)";

TEST(Tema, ColoursAndMetals) {
    EXPECT_EQ(tema::ACCENT, "#2f6fd6");
    EXPECT_EQ(tema::ACCENT_DESCHIS, "#e3edfc");
    EXPECT_EQ(tema::TEXT, "#1f2a37");
    EXPECT_EQ(tema::TEXT_STERS, "#5b6573");
    EXPECT_EQ(tema::MARGINE, "#dde2e8");
    EXPECT_EQ(tema::FUNDAL_BARE, "#f4f6f8");
    EXPECT_EQ(tema::SUB_MOUSE, "#e9edf2");
    ASSERT_EQ(tema::METALE.size(), 2);
    const tema::Metal* aur = tema::METALE.gaseste("aur");
    ASSERT_TRUE(aur);
    // Comparing the five colours as one list fixes which field holds which, so two swapped colours
    // fail even though both values exist.
    EXPECT_EQ(QStringList({aur->fundal, aur->contur, aur->text, aur->romb, aur->romb2}),
              QStringList({"#fdf9ef", "#d9c48e", "#6b5212", "#c9a227", "#f3e2a6"}));
    const tema::Metal* argint = tema::METALE.gaseste("argint");
    ASSERT_TRUE(argint);
    EXPECT_EQ(
        QStringList({argint->fundal, argint->contur, argint->text, argint->romb, argint->romb2}),
        QStringList({"#f6f8fa", "#c3c9d0", "#3d4651", "#8f99a5", "#e4e8ec"}));
}

TEST(Tema, StyleSheetText) {
    EXPECT_EQ(tema::QSS.toStdString(), QSS_ASTEPTAT);
    // One opening brace for each rule: a rule added to the sheet raises this number as well as
    // changing the text above.
    EXPECT_EQ(tema::QSS.count(u'{'), 27);
}

TEST(Tema, MetalButtonStyles) {
    EXPECT_EQ(tema::stil_metal_buton("aur").toStdString(),
              "QToolButton { font-weight:600; color:#6b5212; border:1px solid #d9c48e; "
              "border-radius:6px; padding:3px 10px; background:#fdf9ef; } "
              "QToolButton:hover { border-color:#c9a227; } "
              "QToolButton:checked { border:1px solid #2f6fd6; background:#e3edfc; "
              "color:#123a78; }");
    // The second argument replaces the widget class in the three selectors; without it they name
    // QToolButton. The metal supplies the normal and hover colours, while the checked state uses
    // the accent pair and so looks alike for both metals.
    EXPECT_EQ(tema::stil_metal_buton("argint", "QPushButton").toStdString(),
              "QPushButton { font-weight:600; color:#3d4651; border:1px solid #c3c9d0; "
              "border-radius:6px; padding:3px 10px; background:#f6f8fa; } "
              "QPushButton:hover { border-color:#8f99a5; } "
              "QPushButton:checked { border:1px solid #2f6fd6; background:#e3edfc; "
              "color:#123a78; }");
    EXPECT_THROW(tema::stil_metal_buton("bronz"), Eroare);
    // The lookup is case-sensitive: "aur" is a metal, "Aur" is an error and gets no fallback
    // style.
    EXPECT_THROW(tema::stil_metal_buton("Aur"), Eroare);
}

// Kept at namespace scope because qInstallMessageHandler takes a plain function pointer, which
// cannot carry a list of its own.
QStringList avertismente;
void prinde(QtMsgType tip, const QMessageLogContext&, const QString& mesaj) {
    if (tip != QtDebugMsg) avertismente << mesaj;
}

// The application takes the sheet without a parse warning and paints with it.
TEST(Tema, ApplicationAcceptsTheStyleSheets) {
    avertismente.clear();
    // Installed before the sheet is set and removed after the grab, so complaints raised while
    // styling or painting the widgets are collected too.
    auto vechi = qInstallMessageHandler(prinde);
    qApp->setStyleSheet(tema::QSS);
    QMainWindow fereastra;
    fereastra.resize(200, 120);
    // Declared after the window so that it is destroyed first and detaches itself; a parent
    // destroyed earlier would try to delete this stack object.
    QToolButton buton(&fereastra);
    buton.setStyleSheet(tema::stil_metal_buton("aur"));
    buton.setGeometry(120, 60, 60, 40);
    const QImage img = fereastra.grab().toImage();
    qInstallMessageHandler(vechi);
    qApp->setStyleSheet(QString());
    EXPECT_TRUE(avertismente.isEmpty()) << avertismente.join('\n').toStdString();
    // The button covers x 120 to 179 and y 60 to 99. The point (30, 30) therefore shows bare
    // window, and (150, 80) is the button's middle, where no text or icon hides the background.
    EXPECT_EQ(img.pixelColor(30, 30).name(), tema::FUNDAL_BARE);
    EXPECT_EQ(img.pixelColor(150, 80).name(), tema::METALE.gaseste("aur")->fundal);
}

} // namespace
