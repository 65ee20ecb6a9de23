// The number box: what is typed is taken as typed or refused with its reason,
// never cut to the digits the plain box would keep.

#include "ajutor.h"
#include "comenzi/caseta_numar.h"
#include "comenzi/lipire_lunga.h"
#include "comun/asteapta.h"
#include "limbi/limbi.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>
#include <QWindow>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

using comenzi::CasetaNumar;

// Failures show texts as texts.
static void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace {

// Over the whole text, as a user selecting it first.
void scrie_peste(QAbstractSpinBox* c, const QString& t) {
    c->setFocus();
    c->selectAll();
    QTest::keyClick(c, Qt::Key_Backspace);
    QTest::keyClicks(c, t);
}

struct Fereastra {
    QMainWindow w;
    CasetaNumar* c = new CasetaNumar;
    QLineEdit* alt = new QLineEdit;
    Fereastra() {
        auto* centru = new QWidget;
        auto* lay = new QVBoxLayout(centru);
        lay->addWidget(c);
        lay->addWidget(alt);
        w.setCentralWidget(centru);
        c->setRange(0.1, 500);
        c->setDecimals(2);
        c->setSuffix(QStringLiteral(" mm"));
        c->setValue(21);
        w.show();
        w.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
    }
    void scrie(const QString& t) { scrie_peste(c, t); }
};

} // namespace

// A reason as its line shows it: a pasted run past a line is cut to its
// start and end, the rest of the text as it was.
TEST(DeCitit, ARunPastALineIsCutToItsEnds) {
    const QString lung = QString(300, u'7') + u'x';
    const QString taiat = QString(28, u'7') + u'…' + QString(9, u'7') + u'x';
    const std::pair<QString, QString> cazuri[] = {
        {"", ""},
        {"12abc is not a number.", "12abc is not a number."},
        {QString(40, u'a'), QString(40, u'a')},
        {'"' + lung + "\" is not a number.",
         '"' + QString(27, u'7') + u'…' + QString(8, u'7') + "x\" is not a number."},
        {lung + "  and\n" + lung, taiat + "  and\n" + taiat},
    };
    for (const auto& [in, out] : cazuri)
        EXPECT_EQ(comenzi::de_citit(in), out) << in.left(50).toStdString();
}

// The value typed, named, is cut where the reason quotes it whatever its
// blanks, in quotes or bare; a short one stays whole, and a reason that
// quotes another text is cut as without it.
TEST(DeCitit, TheValueTypedIsCutWhereTheReasonQuotesIt) {
    const QString cuvinte = lipire_lunga::cu_spatii(10000).trimmed();
    const QString taiat = "aaaa aaaa aaaa aaaa aaaa aaa… aaaa aaaa";
    const QString sir = lipire_lunga::fara_spatii(300);
    struct Caz {
        QString motiv, valoare, dupa;
    };
    const Caz cazuri[] = {
        {'"' + cuvinte + "\" is not a number. The value stays 6.", cuvinte,
         '"' + taiat + "\" is not a number. The value stays 6."},
        {cuvinte + " is outside 1 to 5.", cuvinte, taiat + " is outside 1 to 5."},
        // Typed with blanks at its ends, which the reason leaves out.
        {"cannot understand: " + cuvinte, "  " + cuvinte + ' ', "cannot understand: " + taiat},
        // Quoted twice.
        {cuvinte + " or " + cuvinte, cuvinte, taiat + " or " + taiat},
        {"\"" + sir + "\" is not a number.", sir,
         '"' + QString(28, u'7') + u'…' + QString(9, u'7') + "x\" is not a number."},
        {"\"ab cd ef\" is not a number.", "ab cd ef", "\"ab cd ef\" is not a number."},
        {"\"" + sir + "\" is taken.", cuvinte,
         '"' + QString(27, u'7') + u'…' + QString(8, u'7') + "x\" is taken."},
    };
    for (const Caz& c : cazuri)
        EXPECT_EQ(comenzi::de_citit(c.motiv, c.valoare), c.dupa) << c.motiv.left(50).toStdString();
}

// A long value in words that the caller did not name: the reason's start
// and its end, which says what stays; no character is cut in two.
TEST(DeCitit, ALongReasonIsCutToItsStartAndEnd) {
    const QString motiv = '"' + lipire_lunga::cu_spatii(10000) +
                          "\" is not a number. Type a number from 1 to 5; the value stays 2.";
    const QString r = comenzi::de_citit(motiv);
    EXPECT_LE(r.size(), 400);
    EXPECT_TRUE(r.startsWith("\"aaaa aaaa")) << r.toStdString();
    EXPECT_TRUE(r.endsWith("Type a number from 1 to 5; the value stays 2.")) << r.toStdString();
    EXPECT_TRUE(r.contains(u'…'));
    // Cut at every place within a pair, named or not.
    for (int k = 0; k < 5; ++k) {
        const QString m = QString(k, u'x') + QStringLiteral("😀😀 ").repeated(200);
        for (const QString& v : {QString(), m.trimmed()})
            EXPECT_TRUE(comenzi::de_citit(m, v).isValidUtf16()) << k << " " << v.isEmpty();
    }
}

TEST(CasetaNumar, TypedValuesAreTakenOrRefusedWithTheirReason) {
    struct Caz {
        const char* text;
        double valoare;    // after Return
        const char* motiv; // empty: taken
    };
    const char* afara = "{text} is outside {min} to {max}. Type a number from {min} to {max}; "
                        "the value stays {v}.";
    const char* nenumar = "\"{text}\" is not a number. Type a number from {min} to {max}; the "
                          "value stays {v}.";
    const char* zecimale = "{text} has more than {n} decimals, which this box does not keep; the "
                           "value stays {v}.";
    const char* mare = "{text} is too large. Type a number from {min} to {max}; the value "
                       "stays {v}.";
    const char* sub = "{text} is too far below zero. Type a number from {min} to {max}; the "
                      "value stays {v}.";
    const std::string lung(400, '9');
    const Caz cazuri[] = {
        // Numbers past any a double holds are numbers all the same.
        {"1e400", 21, mare},       {"1E+999", 21, mare},  {lung.c_str(), 21, mare},
        {"-1e400", 21, sub},       {"1e-400", 21, afara}, // not 0, which would be outside too
        {"12.5", 12.5, ""},        {"1e2", 100, ""}, // another way to write a value the box holds
        {"1e308", 21, afara},                        // the plain box made 130 of it
        {"1e9", 21, afara},        {"0", 21, afara},      {"-3", 21, afara},
        {"inf", 21, nenumar},      {"nan", 21, nenumar},  {"abc", 21, nenumar},
        {"3.14159", 21, zecimale},
    };
    for (const Caz& k : cazuri) {
        Fereastra f;
        QStringList refuzuri;
        f.c->la_refuz = [&refuzuri](const QString& m) { refuzuri << m; };
        QSignalSpy valori(f.c, &QDoubleSpinBox::valueChanged);
        f.scrie(k.text);
        QTest::keyClick(f.c, Qt::Key_Return);
        EXPECT_DOUBLE_EQ(f.c->value(), k.valoare) << k.text;
        EXPECT_EQ(f.c->text(), f.c->textFromValue(k.valoare) + " mm") << k.text;
        if (*k.motiv) {
            const QString m = limbi::tr(
                k.motiv,
                {{"text", k.text}, {"min", "0.10"}, {"max", "500.00"}, {"v", "21.00"}, {"n", 2}});
            EXPECT_EQ(f.c->refuz, m) << k.text;
            ASSERT_EQ(refuzuri.size(), 1) << k.text;
            EXPECT_EQ(refuzuri[0], m);
            // Told in the window's status line, where the user looks.
            EXPECT_EQ(f.w.statusBar()->currentMessage(), m) << k.text;
            // Whatever passed on while typing, the value ends where it was.
            if (!valori.isEmpty()) {
                EXPECT_DOUBLE_EQ(valori.back()[0].toDouble(), 21) << k.text;
            }
        } else {
            EXPECT_TRUE(f.c->refuz.isEmpty()) << k.text;
            EXPECT_TRUE(refuzuri.isEmpty()) << k.text;
        }
    }
}

// A text past any number's length, which the box leaves unread while it is
// typed, is read when the edit ends: a value written with a thousand zeros
// before it is taken, a thousand zeros after it is too large.
TEST(CasetaNumar, ATextPastAnyNumbersLengthIsReadAtTheEnd) {
    const std::pair<QString, double> cazuri[] = {{QString(1200, u'0') + "12.5", 12.5},
                                                 {'1' + QString(1200, u'0'), 21}};
    for (const auto& [text, valoare] : cazuri) {
        Fereastra f;
        f.scrie(text);
        // Not read on each key: Qt's reading costs as much as the text is long.
        EXPECT_FALSE(f.c->findChild<QLineEdit*>()->hasAcceptableInput());
        QTest::keyClick(f.c, Qt::Key_Return);
        EXPECT_DOUBLE_EQ(f.c->value(), valoare);
        EXPECT_EQ(f.c->refuz.endsWith("is too large. Type a number from 0.10 to 500.00; the value "
                                      "stays 21.00."),
                  valoare == 21);
    }
}

// Leaving the box ends the edit too: the same refusal, and the next edit
// starts from the value that stayed.
TEST(CasetaNumar, LeavingTheBoxRefusesAsReturnDoes) {
    Fereastra f;
    f.scrie("1e308");
    f.alt->setFocus();
    QTest::qWait(0);
    EXPECT_DOUBLE_EQ(f.c->value(), 21);
    EXPECT_FALSE(f.c->refuz.isEmpty());
    f.scrie("30");
    QTest::keyClick(f.c, Qt::Key_Return);
    EXPECT_DOUBLE_EQ(f.c->value(), 30);
    EXPECT_TRUE(f.c->refuz.isEmpty());
    f.scrie("7x");
    QTest::keyClick(f.c, Qt::Key_Return);
    EXPECT_DOUBLE_EQ(f.c->value(), 30);
    EXPECT_TRUE(f.c->refuz.contains("7x"));
}

// The whole-number box refuses alike; a fraction is told as one.
TEST(CasetaNumar, TheWholeNumberBoxRefusesAlike) {
    QMainWindow w;
    auto* c = new comenzi::CasetaIntreg;
    c->setRange(2, 16);
    c->setValue(4);
    w.setCentralWidget(c);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    const auto scrie = [c](const char* t) {
        scrie_peste(c, t);
        QTest::keyClick(c, Qt::Key_Return);
    };
    const limbi::Valori v = {{"min", "2"}, {"max", "16"}, {"v", "4"}};
    const auto cu = [&v](const char* t) {
        limbi::Valori r = v;
        r.push_back({"text", t});
        return r;
    };
    scrie("1e9"); // the plain box kept "19", and then nothing at all
    EXPECT_EQ(c->value(), 4);
    EXPECT_EQ(c->refuz, limbi::tr("{text} is outside {min} to {max}. Type a number from {min} to "
                                  "{max}; the value stays {v}.",
                                  cu("1e9")));
    EXPECT_EQ(w.statusBar()->currentMessage(), c->refuz);
    scrie("2.5");
    EXPECT_EQ(c->value(), 4);
    EXPECT_EQ(c->refuz, limbi::tr("{text} is not a whole number. Type a whole number from {min} "
                                  "to {max}; the value stays {v}.",
                                  cu("2.5")));
    scrie("1e1");
    EXPECT_EQ(c->value(), 10);
    EXPECT_TRUE(c->refuz.isEmpty());
}

namespace {

// A box as the grid step's: 0 has a name of its own, "no grid".
CasetaNumar* caseta_grila() {
    auto* c = new CasetaNumar;
    c->setRange(0, 1000);
    c->setDecimals(1);
    c->setPrefix("grid ");
    c->setSuffix(" mm");
    c->setSpecialValueText("no grid");
    c->setValue(5);
    return c;
}

} // namespace

// A box where 0 has a name of its own, as the grid step's "no grid": a value
// too small to show is not that 0, and an empty box is it.
TEST(CasetaNumar, ZeroIsTypedNotRoundedTo) {
    QMainWindow w;
    auto* c = caseta_grila();
    w.setCentralWidget(c);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    QSignalSpy valori(c, &QDoubleSpinBox::valueChanged);
    const auto scrie = [c](const char* t) {
        scrie_peste(c, t);
        QTest::keyClick(c, Qt::Key_Return);
    };
    for (const char* t : {"1e-320", "0.01", "0.04"}) {
        scrie(t);
        EXPECT_EQ(c->value(), 5) << t;
        EXPECT_EQ(c->text(), "grid 5.0 mm") << t;
        EXPECT_EQ(c->refuz,
                  limbi::tr("{text} would be 0 in this box, which keeps 1 decimal, and 0 here "
                            "means \"{zero}\". Type 0 for that, or a number from {pas} to {max}; "
                            "the value stays {v}.",
                            {{"text", t},
                             {"zero", "no grid"},
                             {"pas", "0.1"},
                             {"max", "1000.0"},
                             {"v", "5.0"}}))
            << t;
        EXPECT_EQ(w.statusBar()->currentMessage(), c->refuz);
    }
    EXPECT_TRUE(valori.isEmpty() || valori.back()[0].toDouble() == 5);
    scrie("");
    EXPECT_EQ(c->value(), 0);
    EXPECT_EQ(c->text(), "no grid");
    EXPECT_TRUE(c->refuz.isEmpty());
    scrie("0.1");
    EXPECT_DOUBLE_EQ(c->value(), 0.1);
    EXPECT_TRUE(c->refuz.isEmpty());
}

// Without such a name, an empty box is refused as empty, not as a text that
// is no number.
// The count of decimals in a refusal agrees with its number, in a box where
// 0 is a plain value as in one where it has a name.
TEST(CasetaNumar, TheDecimalsAreCountedInTheirNumber) {
    struct Caz {
        int zecimale;
        const char* zero; // the name of 0, empty when it has none
        const char* text;
        const char* motiv;
    };
    const Caz cazuri[] = {
        {1, "", "0.04",
         "0.04 would be 0 in this box, which keeps 1 decimal. Type a number from 0.0 to 1000.0; "
         "the value stays 5.0."},
        {1, "", "0.14",
         "0.14 has more than 1 decimal, which this box does not keep; the value "
         "stays 5.0."},
        {1, "no grid", "0.04",
         "0.04 would be 0 in this box, which keeps 1 decimal, and 0 here means \"no grid\". Type "
         "0 for that, or a number from 0.1 to 1000.0; the value stays 5.0."},
        {2, "", "0.004",
         "0.004 would be 0 in this box, which keeps 2 decimals. Type a number from 0.00 to "
         "1000.00; the value stays 5.00."},
        {2, "", "0.014",
         "0.014 has more than 2 decimals, which this box does not keep; the "
         "value stays 5.00."},
    };
    for (const Caz& k : cazuri) {
        QMainWindow w;
        auto* c = new CasetaNumar;
        c->setRange(0, 1000);
        c->setDecimals(k.zecimale);
        c->setSpecialValueText(QString::fromUtf8(k.zero));
        c->setValue(5);
        w.setCentralWidget(c);
        w.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        scrie_peste(c, k.text);
        QTest::keyClick(c, Qt::Key_Return);
        EXPECT_EQ(c->value(), 5) << k.text;
        EXPECT_EQ(c->refuz, QString::fromUtf8(k.motiv)) << k.zecimale << " " << k.text;
    }
}

TEST(CasetaNumar, AnEmptyBoxSaysItIsEmpty) {
    Fereastra f;
    f.scrie("");
    QTest::keyClick(f.c, Qt::Key_Return);
    EXPECT_DOUBLE_EQ(f.c->value(), 21);
    EXPECT_EQ(f.c->refuz, limbi::tr("The box is empty. Type a number from {min} to {max}; the "
                                    "value stays {v}.",
                                    {{"min", "0.10"}, {"max", "500.00"}, {"v", "21.00"}}));
}

// The end of an edit, by Return or by leaving, reports the value the box
// keeps: never the first digits of a refused text that keyboard tracking
// passed on while it was typed.
TEST(CasetaNumar, TheEditsEndReportsTheValueKept) {
    for (const bool iese : {false, true}) {
        // Before the window: closing it ends the edit once more.
        std::vector<double> la_sfarsit;
        Fereastra f;
        QObject::connect(f.c, &QDoubleSpinBox::editingFinished, f.c,
                         [&] { la_sfarsit.push_back(f.c->value()); });
        f.scrie("1e9");
        if (iese)
            f.alt->setFocus();
        else
            QTest::keyClick(f.c, Qt::Key_Return);
        EXPECT_DOUBLE_EQ(f.c->value(), 21) << iese;
        EXPECT_FALSE(f.c->refuz.isEmpty()) << iese;
        for (double v : la_sfarsit)
            EXPECT_DOUBLE_EQ(v, 21) << iese;
    }
}

namespace {

// A dialog with a form, a number box and OK as its default button.
struct Dialog {
    QDialog d;
    CasetaNumar* c = new CasetaNumar;
    QLineEdit* alt = new QLineEdit;
    QDialogButtonBox* b = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    int acceptari = 0;
    // `in_cutie`: the form in a group box, as the program's dialogs have it.
    explicit Dialog(bool in_cutie = false) {
        auto* lay = new QVBoxLayout(&d);
        auto* form = new QFormLayout;
        form->addRow("Depth", c);
        form->addRow("Name", alt);
        if (in_cutie) {
            auto* cutie = new QGroupBox("Cut");
            cutie->setLayout(form);
            lay->addWidget(cutie);
        } else {
            lay->addLayout(form);
        }
        lay->addWidget(b);
        c->setRange(0.01, 500);
        c->setValue(18);
        c->setKeyboardTracking(false);
        QObject::connect(b, &QDialogButtonBox::accepted, &d, [this] {
            ++acceptari;
            d.accept();
        });
        d.show();
        d.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&d));
    }
    QLabel* eticheta() { return d.findChild<QLabel*>("refuz"); }
    void scrie(const QString& t) { scrie_peste(c, t); }
};

// The refusal line that shows in `w`; empty when none does.
QString linie_vazuta(QWidget& w) {
    for (const QLabel* l : w.findChildren<QLabel*>(QStringLiteral("refuz")))
        if (l->isVisible()) return l->text();
    return QString();
}

// A number box and a field beside it, in a dialog or in the main window.
struct Gazda {
    std::unique_ptr<Dialog> d;
    std::unique_ptr<Fereastra> f;
    explicit Gazda(bool principala) {
        if (principala)
            f = std::make_unique<Fereastra>();
        else
            d = std::make_unique<Dialog>();
    }
    QWidget& w() { return f ? static_cast<QWidget&>(f->w) : static_cast<QWidget&>(d->d); }
    CasetaNumar* c() { return f ? f->c : d->c; }
    QLineEdit* alt() { return f ? f->alt : d->alt; }
};

} // namespace

// In a dialog a refused value keeps the dialog open, Return or OK alike, and
// the reason stands under the box until an edit is taken.
TEST(CasetaNumar, ADialogStaysOpenOnARefusalAndSaysWhyUnderTheBox) {
    {
        Dialog x;
        x.scrie("1e9");
        QTest::keyClick(x.c, Qt::Key_Return);
        EXPECT_TRUE(x.d.isVisible());
        EXPECT_EQ(x.acceptari, 0);
        EXPECT_DOUBLE_EQ(x.c->value(), 18);
        QLabel* e = x.eticheta();
        ASSERT_NE(e, nullptr);
        EXPECT_TRUE(e->isVisible());
        EXPECT_EQ(e->text(), x.c->refuz);
        // Under the box, in the form's field column.
        EXPECT_GT(e->geometry().top(), x.c->geometry().top());
        EXPECT_EQ(e->geometry().left(), x.c->geometry().left());
        EXPECT_LT(e->geometry().bottom(), x.alt->geometry().top());
        // A value the box holds is taken, the reason goes, Return closes.
        x.scrie("25");
        QTest::keyClick(x.c, Qt::Key_Return);
        EXPECT_FALSE(e->isVisible());
        EXPECT_EQ(x.acceptari, 1);
        EXPECT_DOUBLE_EQ(x.c->value(), 25);
    }
    {
        // OK clicked straight after typing: the click ends the edit.
        Dialog x;
        x.scrie("12abc");
        QPushButton* ok = x.b->button(QDialogButtonBox::Ok);
        QTest::mouseClick(ok, Qt::LeftButton);
        EXPECT_TRUE(x.d.isVisible());
        EXPECT_EQ(x.acceptari, 0);
        ASSERT_NE(x.eticheta(), nullptr);
        EXPECT_TRUE(x.eticheta()->isVisible());
        EXPECT_TRUE(x.eticheta()->text().contains("12abc"));
        // Read, the old value is what the user now takes.
        QTest::mouseClick(ok, Qt::LeftButton);
        EXPECT_EQ(x.acceptari, 1);
        EXPECT_DOUBLE_EQ(x.c->value(), 18);
    }
}

// A refused value ended by a click on another field, in a dialog or the
// main window: the value stays, the line goes with the edit, the reason is
// told in the status line or a tip, and the click does what it points at
// (it was stopped, and its field got no keys). Tab and a click on a button
// keep the edit, with its line, as Return does.
TEST(CasetaNumar, AClickAwayEndsARefusedEditAndActsButTabAndButtonsKeepIt) {
    const auto linie = linie_vazuta;
    for (const bool principala : {false, true}) {
        SCOPED_TRACE(principala ? "main window" : "dialog");
        Gazda g(principala);
        const std::unique_ptr<Dialog>& d = g.d;
        const std::unique_ptr<Fereastra>& f = g.f;
        QWidget& w = g.w();
        CasetaNumar* c = g.c();
        QLineEdit* alt = g.alt();
        const double vechi = c->value();
        QToolTip::hideText();
        scrie_peste(c, QStringLiteral("12abc"));
        QTest::mouseClick(alt, Qt::LeftButton);
        QCoreApplication::processEvents();
        EXPECT_DOUBLE_EQ(c->value(), vechi);
        EXPECT_EQ(linie(w), QString()) << "the line outlived its edit";
        EXPECT_EQ(QApplication::focusWidget(), alt) << "the click was lost";
        QTest::keyClicks(alt, QStringLiteral("ok"));
        EXPECT_EQ(alt->text(), "ok");
        const QString spus = principala ? f->w.statusBar()->currentMessage() : QToolTip::text();
        EXPECT_TRUE(spus.startsWith("\"12abc\" is not a number.")) << spus.toStdString();

        // Tab: the keys stay in the box, the line under it.
        scrie_peste(c, QStringLiteral("12abc"));
        QTest::keyClick(c, Qt::Key_Tab);
        EXPECT_TRUE(c->hasFocus());
        EXPECT_TRUE(linie(w).startsWith("\"12abc\" is not a number."));
        if (!principala) {
            // OK reads the edit first: the dialog stays, the box keeps the keys.
            scrie_peste(c, QStringLiteral("1e9"));
            QTest::mouseClick(d->b->button(QDialogButtonBox::Ok), Qt::LeftButton);
            EXPECT_TRUE(d->d.isVisible());
            EXPECT_EQ(d->acceptari, 0);
            EXPECT_TRUE(c->hasFocus());
            EXPECT_TRUE(linie(w).startsWith("1e9 is outside")) << linie(w).toStdString();
        }
    }
}

// A value of words pasted, as long as a page, is quoted cut to its start
// and end wherever its reason shows: the line under the box of a dialog or
// of the main window, and the tip once a click ended the edit.
TEST(CasetaNumar, AReasonQuotesALongValueOfWordsCut) {
    const auto linie = linie_vazuta;
    const auto lipeste = [](QAbstractSpinBox* c, const QString& v) {
        c->setFocus(Qt::MouseFocusReason);
        QTest::keyClick(c, Qt::Key_A, Qt::ControlModifier);
        QApplication::clipboard()->setText(v);
        QTest::keyClick(c, Qt::Key_V, Qt::ControlModifier);
    };
    const QString citat = "\"aaaa aaaa aaaa aaaa aaaa aaa… aaaa aaaa\" is not a number.";
    for (const bool principala : {false, true})
        for (const int n : {1000, 10000}) {
            SCOPED_TRACE((principala ? "main window, " : "dialog, ") + std::to_string(n));
            Gazda g(principala);
            QWidget& w = g.w();
            CasetaNumar* c = g.c();
            QLineEdit* alt = g.alt();
            const QString v = lipire_lunga::cu_spatii(n);
            lipeste(c, v);
            QTest::keyClick(c, Qt::Key_Return);
            EXPECT_TRUE(linie(w).startsWith(citat)) << linie(w).left(80).toStdString();
            EXPECT_LT(linie(w).size(), 150);
            EXPECT_TRUE(c->refuz.contains(v.trimmed())) << "the reason itself is whole";
            if (principala) continue;
            QToolTip::hideText();
            lipeste(c, v);
            QTest::mouseClick(alt, Qt::LeftButton);
            QCoreApplication::processEvents();
            EXPECT_TRUE(QToolTip::text().startsWith(citat))
                << QToolTip::text().left(80).toStdString();
            EXPECT_LT(QToolTip::text().size(), 150);
        }
}

// A reason of a few lines in a narrow dialog that the screen leaves little
// room below: as tall as the screen, or with its bottom at the screen's. The
// window never passes the screen, whatever grows it (its least height with
// the line in it, the height the line asks, also once a group box around
// the line passes it on), nor stays past it once the line goes; its
// buttons stay in it.
TEST(CasetaNumar, ALongReasonKeepsTheDialogOnTheScreen) {
    for (const bool in_cutie : {false, true})
        for (const bool inalt : {true, false}) {
            SCOPED_TRACE(std::string(inalt ? "as tall as the screen" : "at the screen's bottom") +
                         (in_cutie ? ", in a group box" : ""));
            Dialog x(in_cutie);
            const QRect ecran = x.d.screen()->availableGeometry();
            const int rama = x.d.frameGeometry().height() - x.d.height();
            // Filled to leave the line a few of its lines, the reason needing more.
            auto* plin = new QWidget;
            static_cast<QBoxLayout*>(x.d.layout())->insertWidget(1, plin);
            x.d.layout()->activate();
            const int rest = ecran.height() - rama - x.d.minimumHeight();
            plin->setMinimumHeight(inalt ? rest - 3 * x.d.fontMetrics().height() : 200);
            x.d.layout()->activate();
            x.d.resize(240, x.d.minimumHeight());
            QCoreApplication::processEvents();
            ASSERT_TRUE(lipire_lunga::la_fundul_ecranului(x.d));
            for (const QString& v : lipire_lunga::valori()) {
                const QStringList gresit = lipire_lunga::lipeste(x.d, v);
                EXPECT_TRUE(gresit.isEmpty()) << v.size() << ":\n"
                                              << gresit.join(u'\n').toStdString();
                EXPECT_TRUE(ecran.contains(x.d.frameGeometry())) << v.size();
                ASSERT_TRUE(x.eticheta());
                EXPECT_TRUE(x.eticheta()->isVisible());
                EXPECT_GE(x.eticheta()->height(), x.eticheta()->fontMetrics().height());
            }
            // Mended: the line goes, and the window stays on the screen.
            x.scrie("25");
            QTest::keyClick(x.c, Qt::Key_Return);
            EXPECT_FALSE(x.eticheta()->isVisible());
            EXPECT_TRUE(ecran.contains(x.d.frameGeometry()));
        }
}

// The plain number dialog the window asks through: what is typed is refused
// in place, not cut to its digits; Escape gives nothing.
TEST(CasetaNumar, TheNumberDialogRefusesInPlace) {
    const auto cere = [](std::function<void()> joc) {
        QTimer::singleShot(0, [joc] {
            ASTEAPTA(QApplication::activeModalWidget() != nullptr);
            QWidget* d = QApplication::activeModalWidget();
            d->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(d));
            joc();
        });
        return comenzi::cere_numar(nullptr, "Grow Texts to Fit", "Maximum height (mm):", 80, 2,
                                   1000, 1);
    };
    const auto scrie = [](const QString& t) {
        QWidget* w = QApplication::focusWidget();
        ASSERT_NE(w, nullptr);
        QTest::keyClick(w, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(w, t);
        QTest::keyClick(w, Qt::Key_Return);
    };
    std::vector<QString> refuzuri;
    const auto r = cere([&] {
        for (const char* t : {"1e9", "12abc"}) {
            scrie(t);
            QWidget* d = QApplication::activeModalWidget();
            ASSERT_NE(d, nullptr) << t;
            auto* e = d->findChild<QLabel*>("refuz");
            ASSERT_NE(e, nullptr) << t;
            EXPECT_TRUE(e->isVisible()) << t;
            refuzuri.push_back(e->text());
        }
        scrie("500");
    });
    EXPECT_EQ(r, std::optional<double>(500));
    ASSERT_EQ(refuzuri.size(), 2U);
    EXPECT_TRUE(refuzuri[0].startsWith("1e9 is outside 2.0 to 1000.0"))
        << refuzuri[0].toStdString();
    EXPECT_TRUE(refuzuri[1].startsWith("\"12abc\" is not a number")) << refuzuri[1].toStdString();
    EXPECT_EQ(cere([] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape); }),
              std::nullopt);
}

namespace {

// A dialog as a user meets one: a form whose number box shares its row with
// another (a table's X and Y), a wrapped note under them, and OK, Close and
// Cancel; OK may also be a tool button that takes no focus.
struct DialogRand {
    QDialog d;
    CasetaNumar* x = new CasetaNumar;
    CasetaNumar* y = new CasetaNumar;
    QLabel* nota = new QLabel("A long note under the boxes that wraps over several lines at the "
                              "dialog's width, as the help texts of the program's dialogs do.");
    QDialogButtonBox* b = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    QPushButton* inchide = b->addButton("Close", QDialogButtonBox::RejectRole);
    QToolButton* ok_fara_focus = new QToolButton;
    std::vector<double> acceptat; // x as OK saw it
    int inchideri = 0;
    DialogRand() {
        auto* lay = new QVBoxLayout(&d);
        auto* form = new QFormLayout;
        auto* rand = new QHBoxLayout;
        rand->addWidget(x);
        rand->addWidget(new QLabel("x"));
        rand->addWidget(y);
        form->addRow("Machine table", rand);
        nota->setWordWrap(true);
        form->addRow(nota);
        lay->addLayout(form);
        ok_fara_focus->setText("&Apply");
        ok_fara_focus->setFocusPolicy(Qt::NoFocus);
        lay->addWidget(ok_fara_focus);
        lay->addWidget(b);
        for (CasetaNumar* c : {x, y}) {
            c->setRange(10, 100000);
            c->setDecimals(1);
            c->setValue(2800);
            c->setKeyboardTracking(false);
        }
        const auto ok = [this] {
            acceptat.push_back(x->value());
            d.accept();
        };
        QObject::connect(b, &QDialogButtonBox::accepted, &d, ok);
        QObject::connect(ok_fara_focus, &QToolButton::clicked, &d, ok);
        QObject::connect(b, &QDialogButtonBox::rejected, &d, [this] {
            ++inchideri;
            d.reject();
        });
        d.resize(360, 10);
        d.show();
        d.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&d));
    }
    QLabel* eticheta() { return d.findChild<QLabel*>("refuz"); }
    // Typed as the user does: a click into the box, its text replaced.
    void scrie(CasetaNumar* c, const QString& t) {
        QTest::mouseClick(c->findChild<QLineEdit*>(), Qt::LeftButton);
        ASSERT_TRUE(c->hasFocus());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(QApplication::focusWidget(), t);
    }
};

QRect in_fereastra(QWidget* w) {
    return QRect(w->mapTo(w->window(), QPoint(0, 0)), w->size());
}

} // namespace

// Whatever ends the edit reads it first: OK, Close, a button that takes no
// focus, the window's own close button. A refused text keeps the window open
// once, with the reason, and the old value stays; a text the box holds is
// taken before the button acts. Cancel drops the edit, as it drops the rest.
TEST(CasetaNumar, WhateverEndsTheEditReadsItFirst) {
    struct Caz {
        const char* cum;
        std::function<void(DialogRand&)> incheie;
    };
    const Caz cazuri[] = {
        {"OK",
         [](DialogRand& x) {
             QTest::mouseClick(x.b->button(QDialogButtonBox::Ok), Qt::LeftButton);
         }},
        {"Close", [](DialogRand& x) { QTest::mouseClick(x.inchide, Qt::LeftButton); }},
        {"a button without focus",
         [](DialogRand& x) { QTest::mouseClick(x.ok_fara_focus, Qt::LeftButton); }},
        {"its key (Alt+A)",
         [](DialogRand&) {
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::AltModifier);
         }},
        {"Return",
         [](DialogRand&) { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); }},
    };
    for (const Caz& k : cazuri) {
        SCOPED_TRACE(k.cum);
        DialogRand x;
        x.scrie(x.x, "5");
        k.incheie(x);
        QCoreApplication::processEvents();
        ASSERT_TRUE(x.d.isVisible());
        EXPECT_TRUE(x.acceptat.empty());
        EXPECT_EQ(x.inchideri, 0);
        EXPECT_DOUBLE_EQ(x.x->value(), 2800);
        QLabel* e = x.eticheta();
        ASSERT_NE(e, nullptr);
        EXPECT_TRUE(e->isVisible());
        EXPECT_TRUE(e->text().startsWith("5 is outside 10.0 to 100000.0."))
            << e->text().toStdString();
        // Seen, the same act goes on with the value that stayed.
        if (std::string(k.cum) == "Return")
            QTest::mouseClick(x.x->findChild<QLineEdit*>(), Qt::LeftButton);
        k.incheie(x);
        // A button's key clicks it a moment later, as the user sees it pressed.
        ASTEAPTA(!x.d.isVisible());
        if (!x.acceptat.empty()) {
            EXPECT_DOUBLE_EQ(x.acceptat[0], 2800);
        }
    }
    {
        // A value the box holds is taken by the click that takes no focus.
        DialogRand x;
        x.scrie(x.x, "3000");
        QTest::mouseClick(x.ok_fara_focus, Qt::LeftButton);
        EXPECT_EQ(x.acceptat, std::vector<double>{3000});
    }
    {
        DialogRand x;
        x.scrie(x.x, "5");
        QTest::mouseClick(x.b->button(QDialogButtonBox::Cancel), Qt::LeftButton);
        EXPECT_FALSE(x.d.isVisible());
        EXPECT_EQ(x.inchideri, 1);
    }
}

// The reason stands under the whole row when the box shares it, not between
// the boxes; the dialog grows by it, and nothing under it is covered.
TEST(CasetaNumar, TheReasonStandsUnderTheRow) {
    DialogRand x;
    const QRect y0 = in_fereastra(x.y);
    x.scrie(x.x, "5");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCoreApplication::processEvents();
    QLabel* e = x.eticheta();
    ASSERT_NE(e, nullptr);
    const QRect r = in_fereastra(e);
    EXPECT_GE(r.top(), in_fereastra(x.x).bottom());
    EXPECT_GE(r.top(), in_fereastra(x.y).bottom());
    // Y stays where it was, beside X.
    EXPECT_EQ(in_fereastra(x.y).topLeft(), y0.topLeft());
    EXPECT_EQ(r.left(), in_fereastra(x.x).left());
    for (QWidget* w : {static_cast<QWidget*>(x.nota), static_cast<QWidget*>(x.ok_fara_focus),
                       static_cast<QWidget*>(x.b)})
        EXPECT_FALSE(r.intersects(in_fereastra(w))) << w->metaObject()->className();
    EXPECT_FALSE(in_fereastra(x.nota).intersects(in_fereastra(x.ok_fara_focus)));
    x.d.grab().save(captura("refuz_sub_rand.png"));
}

// A box whose least value has a word of its own ("no grid"): the word is the
// value, not a text the user typed, and the reason of a refusal says so.
TEST(CasetaNumar, TheBoxsOwnWordIsItsValue) {
    QMainWindow w;
    auto* c = caseta_grila();
    auto* centru = new QWidget;
    auto* lay = new QVBoxLayout(centru);
    auto* alt = new QLineEdit;
    lay->addWidget(c);
    lay->addWidget(alt);
    w.setCentralWidget(centru);
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    const auto scrie = [c](const QString& t) {
        QTest::mouseClick(c->findChild<QLineEdit*>(), Qt::LeftButton);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
        QTest::keyClicks(QApplication::focusWidget(), t);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    };
    scrie("");
    ASSERT_EQ(c->value(), 0);
    ASSERT_EQ(c->text(), "no grid");
    // In and out of the box that shows its word: nothing is refused.
    w.statusBar()->clearMessage();
    QTest::mouseClick(c->findChild<QLineEdit*>(), Qt::LeftButton);
    QTest::mouseClick(alt, Qt::LeftButton);
    QTest::mouseClick(c->findChild<QLineEdit*>(), Qt::LeftButton);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_TRUE(c->refuz.isEmpty()) << c->refuz.toStdString();
    EXPECT_EQ(w.statusBar()->currentMessage(), "");
    EXPECT_EQ(c->value(), 0);
    // What is typed next is told as typed, and the value that stays by its word.
    scrie("12abc");
    EXPECT_EQ(c->value(), 0);
    EXPECT_EQ(w.statusBar()->currentMessage(),
              "\"12abc\" is not a number. Type a number from 0.0 to 1000.0; the value stays "
              "\"no grid\".");
    // Typed after the word, the number is what the user meant.
    QTest::mouseClick(c->findChild<QLineEdit*>(), Qt::LeftButton);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_End);
    QTest::keyClicks(QApplication::focusWidget(), "12");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(c->value(), 12);
    EXPECT_TRUE(c->refuz.isEmpty()) << c->refuz.toStdString();
}

// A whole-number box holds no part of one, however small: 1e-320 is not 0.
TEST(CasetaNumar, AWholeNumberBoxRefusesTheSmallestFraction) {
    QMainWindow w;
    auto* c = new comenzi::CasetaIntreg;
    c->setRange(0, 100000);
    c->setValue(20);
    w.setCentralWidget(c);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    for (const char* t : {"1e-320", "0.5", "20.000001"}) {
        scrie_peste(c, t);
        QTest::keyClick(c, Qt::Key_Return);
        EXPECT_EQ(c->value(), 20) << t;
        EXPECT_TRUE(c->refuz.startsWith(QString(t) + " is not a whole number.")) << t;
    }
    scrie_peste(c, "3e1");
    QTest::keyClick(c, Qt::Key_Return);
    EXPECT_EQ(c->value(), 30);
}

// A table's number cells open the program's box; its other cells keep Qt's
// editors.
TEST(CasetaNumar, ATablesNumberCellsOpenTheRefusingBox) {
    comenzi::casete_in_tabele();
    comenzi::casete_in_tabele(); // once is enough, twice does no harm
    QMainWindow w;
    auto* t = new QTableWidget(1, 3);
    w.setCentralWidget(t);
    auto* real = new QTableWidgetItem;
    real->setData(Qt::EditRole, 2.5);
    auto* intreg = new QTableWidgetItem;
    intreg->setData(Qt::EditRole, 7);
    t->setItem(0, 0, real);
    t->setItem(0, 1, intreg);
    t->setItem(0, 2, new QTableWidgetItem("text"));
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    const auto editeaza = [t](int col) {
        const QPoint p = t->visualItemRect(t->item(0, col)).center();
        QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, p);
        QTest::mouseDClick(t->viewport(), Qt::LeftButton, {}, p);
        QWidget* e = QApplication::focusWidget();
        return e && !qobject_cast<QAbstractSpinBox*>(e) && e->parentWidget() &&
                       qobject_cast<QAbstractSpinBox*>(e->parentWidget())
                   ? e->parentWidget()
                   : e;
    };
    const auto scrie = [](const char* text) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(QApplication::focusWidget(), text);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCoreApplication::processEvents();
    };
    QWidget* e = editeaza(0);
    ASSERT_NE(dynamic_cast<CasetaNumar*>(e), nullptr)
        << (e ? e->metaObject()->className() : "none");
    scrie("1e9x");
    EXPECT_EQ(real->data(Qt::EditRole).toDouble(), 2.5);
    e = editeaza(1);
    ASSERT_NE(dynamic_cast<comenzi::CasetaIntreg*>(e), nullptr)
        << (e ? e->metaObject()->className() : "none");
    scrie("1e9");
    EXPECT_EQ(intreg->data(Qt::EditRole).toInt(), 1000000000);
    e = editeaza(2);
    EXPECT_NE(qobject_cast<QLineEdit*>(e), nullptr) << (e ? e->metaObject()->className() : "none");
}

// A window that goes away while its box holds a refused text: the box keeps
// out of the window being taken apart.
TEST(CasetaNumar, AWindowGoneWithARefusedTextInItsBox) {
    for (const bool principala : {true, false}) {
        SCOPED_TRACE(principala);
        auto w = principala ? std::unique_ptr<QWidget>(new QMainWindow)
                            : std::unique_ptr<QWidget>(new QDialog);
        auto* c = new CasetaNumar;
        c->setRange(0, 10);
        c->setValue(3);
        auto* centru = new QWidget;
        auto* lay = new QVBoxLayout(centru);
        lay->addWidget(c);
        if (principala) {
            static_cast<QMainWindow*>(w.get())->setCentralWidget(centru);
        } else {
            auto* l = new QVBoxLayout(w.get());
            l->addWidget(centru);
        }
        w->show();
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
        QTest::mouseClick(c->findChild<QLineEdit*>(), Qt::LeftButton);
        ASSERT_TRUE(c->hasFocus());
        QTest::keyClicks(QApplication::focusWidget(), "12abc");
        w.reset();
        QCoreApplication::processEvents();
    }
}
