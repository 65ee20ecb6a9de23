// The canvas vocabulary, the one-decimal formatter, the in-place text field
// and the file suffixes of a drop.

#include "plansa/plansa.h"

#include <QApplication>
#include <QMenu>
#include <QMimeData>
#include <QTest>
#include <QUrl>
#include <QWidget>
#include <gtest/gtest.h>

using namespace plansa;

namespace {

// Keeps the iteration order of the table, so comparing the result with a list checks the order of
// the keys as well as which keys there are.
template <class D> QStringList chei(const D& d) {
    QStringList r;
    for (const auto& [k, v] : d)
        r << k;
    return r;
}

} // namespace

TEST(Tabele, CheileSiOrdinea) {
    const QStringList unelte = {"selectie", "noduri",         "dreptunghi", "cerc",  "arc",
                                "linie",    "polilinie",      "forma",      "text",  "cota",
                                "unghi",    "sterge_segment", "umplere",    "contur"};
    EXPECT_EQ(chei(UNELTE()), unelte);
    EXPECT_EQ(chei(AJUTOR_UNELTE()), unelte);
    // The first two tools, selectie and noduri, have no starting hint; mid(2) leaves the list from
    // dreptunghi on.
    EXPECT_EQ(chei(INDICII_START()), unelte.mid(2));
    EXPECT_EQ(INDICII_START().valoare("arc"), INDICII_START().valoare("forma"));
    EXPECT_EQ(UNELTE().valoare("unghi").scurtatura, "Shift+D");
    EXPECT_EQ(UNELTE().valoare("noduri").eticheta, "Node edit mode");

    const QStringList prinderi = {"nod",      "mijloc",      "centru",
                                  "quadrant", "intersectie", "perpendicular",
                                  "tangent",  "pe_obiect",   "grila"};
    EXPECT_EQ(chei(PRINDERI()), prinderi);
    EXPECT_EQ(PRINDERI().valoare("pe_obiect"), "On object");
    // The order here is not that of PRINDERI: centru and quadrant come before mijloc, and grila
    // has no entry at all.
    EXPECT_EQ(chei(PRIORITATE()), (QStringList{"nod", "centru", "quadrant", "mijloc", "intersectie",
                                               "perpendicular", "tangent", "pe_obiect"}));
    EXPECT_EQ(PRIORITATE().valoare("perpendicular"), 1);
    EXPECT_EQ(PRIORITATE().valoare("pe_obiect"), 2);

    EXPECT_EQ(CULOARE_SELECTIE, QColor("#ff7a00"));
    EXPECT_EQ(CULOARE_EROARE, QColor("#d0021b"));
    EXPECT_EQ(CULOARE_COTA, QColor("#1565c0"));
    EXPECT_EQ(CULOARE_COTA_LIBERA, QColor("#9a9a9a"));
    EXPECT_EQ(CULOARE_PRINDERE, QColor("#00a0a0"));
    EXPECT_EQ(FISIERE_IMPORT(), (QStringList{".dxf", ".quilv", ".pdf", ".svg", ".eps"}));
    EXPECT_EQ(IMAGINI().size(), 8);
    EXPECT_EQ(Plansa::LIMITA_FATA, 300);
}

TEST(Tabele, ZCuOZecimala) {
    // The value is rounded to one decimal, then a trailing .0 is dropped: 0.96 gives 1.0 and so
    // "1". An exact tie goes to the even digit, 2.25 to "2.2", while 2.35 is stored slightly above
    // the tie and gives "2.4". The sign survives rounding to zero, hence "-0" for -0.04.
    const std::pair<double, const char*> cazuri[] = {
        {2.0, "2"},
        {2.25, "2.2"},
        {2.35, "2.4"},
        {-0.04, "-0"},
        {-0.05, "-0.1"},
        {0.96, "1"},
        {99.95, "100"},
        {12.5, "12.5"},
        {3, "3"},
        {-7.25, "-7.2"},
        {1e20, "100000000000000000000"},
        {std::numeric_limits<double>::infinity(), "inf"},
        {-std::numeric_limits<double>::infinity(), "-inf"},
        {std::numeric_limits<double>::quiet_NaN(), "nan"},
    };
    for (const auto& [v, asteptat] : cazuri)
        EXPECT_EQ(_z(v), asteptat) << v;
}

// The field as the canvas uses it: put on a window, focused, typed into.
class CampText : public ::testing::Test {
public:
    // Declared first, so that it outlives the window: closing the window
    // takes the focus away and the field still reports it.
    QList<bool> apeluri;
    // Must stay above the two fields, whose initializers take its address. As their parent it also
    // deletes them, so the raw pointers need no cleanup.
    QWidget fereastra;
    _CampText* camp = new _CampText(&fereastra);
    QLineEdit* altul = new QLineEdit(&fereastra);

    CampText() {
        fereastra.resize(300, 100);
        altul->move(0, 50);
        camp->terminat = [this](bool ok) { apeluri << ok; };
        fereastra.show();
        // Keyboard focus takes effect only in an active window; without this the tests that rely
        // on hasFocus and on losing the focus would have nothing to observe.
        QApplication::setActiveWindow(&fereastra);
        camp->setFocus(Qt::OtherFocusReason);
        QApplication::processEvents();
    }
};

TEST_F(CampText, TastelePornescSiOpresc) {
    QTest::keyClicks(camp, "12.5");
    EXPECT_EQ(camp->text(), "12.5");
    EXPECT_TRUE(apeluri.isEmpty());
    QTest::keyClick(camp, Qt::Key_Return);
    QTest::keyClick(camp, Qt::Key_Enter, Qt::KeypadModifier);
    QTest::keyClick(camp, Qt::Key_Escape);
    // Both Enter keys report true and Escape false. The field does not close itself or go silent
    // after a report, so one field can report three times here.
    EXPECT_EQ(apeluri, (QList<bool>{true, true, false}));
    QTest::keyClick(camp, Qt::Key_Backspace);
    EXPECT_EQ(camp->text(), "12.");
    EXPECT_EQ(apeluri.size(), 3);
}

TEST_F(CampText, FocusulLaUnMeniuNuInchide) {
    ASSERT_TRUE(camp->hasFocus());
    // The event is sent by hand, so the field keeps the real focus and only the reason is tested.
    // The step below then moves the focus for real, which counts as accepting and reports true
    // exactly once.
    QFocusEvent spre_meniu(QEvent::FocusOut, Qt::PopupFocusReason);
    QApplication::sendEvent(camp, &spre_meniu);
    EXPECT_TRUE(apeluri.isEmpty());

    altul->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
    EXPECT_FALSE(camp->hasFocus());
    EXPECT_EQ(apeluri, QList<bool>{true});
}

TEST_F(CampText, FaraTerminatNuFaceNimic) {
    // With no callback set, both the key and a direct call of gata must return quietly instead of
    // calling an empty function.
    camp->terminat = nullptr;
    QTest::keyClick(camp, Qt::Key_Return);
    camp->gata(false);
    EXPECT_TRUE(apeluri.isEmpty());
}

TEST(Tabele, FisiereDinDrop) {
    QMimeData m;
    // Only the last suffix counts, in either case, and accepted paths keep their spelling and
    // order. Pictures pass although FISIERE_IMPORT has no .png. Left out are the unlisted .txt,
    // the web address despite its .svg, ".png" as a whole name, which has no suffix, and the name
    // ending in a dot.
    m.setUrls({QUrl::fromLocalFile("/tmp/A.DXF"), QUrl::fromLocalFile("/tmp/poza.Png"),
               QUrl::fromLocalFile("/tmp/note.txt"), QUrl("https://exemplu.ro/b.svg"),
               QUrl::fromLocalFile("/tmp/.png"), QUrl::fromLocalFile("/tmp/fara."),
               QUrl::fromLocalFile("/tmp/arhiva.tar.quilv")});
    EXPECT_EQ(Plansa::_fisiere(&m),
              (QStringList{"/tmp/A.DXF", "/tmp/poza.Png", "/tmp/arhiva.tar.quilv"}));
    QMimeData gol;
    gol.setText("nimic");
    EXPECT_TRUE(Plansa::_fisiere(&gol).isEmpty());
    // A null pointer is valid input and gives an empty list, like data that carries only text.
    EXPECT_TRUE(Plansa::_fisiere(nullptr).isEmpty());
}
