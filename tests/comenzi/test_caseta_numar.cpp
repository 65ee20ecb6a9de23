// The number box: what is typed is taken as typed or refused with its reason,
// never cut to the digits the plain box would keep.

#include "ajutor.h"
#include "comenzi/caseta_numar.h"
#include "limbi/limbi.h"

#include <QLineEdit>
#include <QMainWindow>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTest>
#include <QVBoxLayout>

using comenzi::CasetaNumar;

namespace {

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
    // Over the whole text, as a user selecting it first.
    void scrie(const QString& t) {
        c->setFocus();
        c->selectAll();
        QTest::keyClick(c, Qt::Key_Backspace);
        QTest::keyClicks(c, t);
    }
};

} // namespace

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
    const Caz cazuri[] = {
        {"12.5", 12.5, ""},   {"1e2", 100, ""}, // another way to write a value the box holds
        {"1e308", 21, afara},                   // the plain box made 130 of it
        {"1e9", 21, afara},   {"0", 21, afara},     {"-3", 21, afara},         {"inf", 21, nenumar},
        {"nan", 21, nenumar}, {"abc", 21, nenumar}, {"3.14159", 21, zecimale},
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
        c->setFocus();
        c->selectAll();
        QTest::keyClick(c, Qt::Key_Backspace);
        QTest::keyClicks(c, t);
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
