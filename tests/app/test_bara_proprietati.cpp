// The context property bar in the real window: typed values, the edits of
// the selection's box, a line and a rotation, the model's L and H, the bar
// chosen for each tool and selection, and the refresh after changes.

#include "ajutor.h"
#include "calcul/calcul.h"
#include "comenzi/caseta_numar.h"
#include "formule/formule.h"

#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QToolBar>
#include <QToolButton>
#include <cmath>
#include <numbers>

using namespace ajutor;

namespace {

model::FormaPtr linie(const QString& nume, const QString& x1, const QString& y1, const QString& x2,
                      const QString& y2) {
    model::DateForma d;
    d.nume = nume;
    d.tip = QStringLiteral("linie");
    d.campuri.seteaza(QStringLiteral("x1"), x1);
    d.campuri.seteaza(QStringLiteral("y1"), y1);
    d.campuri.seteaza(QStringLiteral("x2"), x2);
    d.campuri.seteaza(QStringLiteral("y2"), y2);
    return std::make_shared<model::Forma>(std::move(d));
}

model::FormaPtr cerc(const QString& nume, double cx, double cy, double r) {
    model::DateForma d;
    d.nume = nume;
    d.tip = QStringLiteral("cerc");
    d.campuri.seteaza(QStringLiteral("cx"), formule::fmt(cx));
    d.campuri.seteaza(QStringLiteral("cy"), formule::fmt(cy));
    d.campuri.seteaza(QStringLiteral("r"), formule::fmt(r));
    return std::make_shared<model::Forma>(std::move(d));
}

} // namespace

class TestBaraProprietati : public TestFereastra {
protected:
    app::_CampBara* camp(const char* k) { return f->_campuri_bp.valoare(QString::fromUtf8(k)); }
    QString text(const char* k) {
        app::_CampBara* c = camp(k);
        return c ? c->text() : QStringLiteral("<none>");
    }
    // Click into the field, replace its text and end with `tasta`.
    void scrie(const char* k, const QString& t, Qt::Key tasta = Qt::Key_Return) {
        scrie_in_bara(k, t, tasta);
    }
    qsizetype pasi() { return ed()._undo.size(); }
    // The text T1 at (50.3, 150.7), selected.
    void text_t1(const QString& text, const QString& h, const QString& unghi) {
        model::DateForma d;
        d.nume = "T1";
        d.tip = model::TEXT;
        d.text = text;
        d.campuri.seteaza("x", "50.3");
        d.campuri.seteaza("y", "150.7");
        d.campuri.seteaza("h", h);
        if (unghi != "0") d.campuri.seteaza("a", unghi);
        ed().adauga_forma(std::make_shared<model::Forma>(std::move(d)));
        ed().selecteaza({"T1"});
    }
    QString c(const QString& forma, const char* k) {
        return ed().doc->forma(forma)->campuri.valoare(QString::fromUtf8(k));
    }
    calcul::Cutie cutie(const QString& forma) { return ed().calc->cutii.value(forma); }
    void variabila(const QString& n, const QString& formula) {
        ed().doc->variabile.append(model::Variabila{n, formula});
        ed().recalculeaza();
    }
    QStringList chei() {
        QStringList r;
        for (const auto& [k, v] : f->_campuri_bp)
            r << k;
        return r;
    }
    QToolBar* bp() { return f->bp; }
    // The texts of the bar's visible actions and labels, left to right.
    QStringList continut() {
        QStringList r;
        for (QAction* a : bp()->actions()) {
            if (a->isSeparator())
                r << "|";
            else if (QWidget* w = bp()->widgetForAction(a); w && !qobject_cast<QToolButton*>(w)) {
                if (auto* l = qobject_cast<QLabel*>(w))
                    r << l->text();
                else
                    r << w->metaObject()->className();
            } else
                r << a->text();
        }
        return r;
    }
};

TEST_F(TestBaraProprietati, TypedValuesTable) {
    fa();
    variabila("L", "600");
    struct Caz {
        const char* scris;
        double acum;
        std::optional<double> rezultat;
    };
    const Caz cazuri[] = {
        {"+20", 100, 120},
        {"-20", 100, 80},
        {"*2", 100, 200},
        {"/4", 100, 25},
        {"=-10", 7, -10},
        {"-10", 100, 90},
        {"-10", 0, -10},
        {"-5853-20", -5853, -5873},
        {"-50", -5, -50},
        {"-50", 5, -45},
        {"+1", 1.0 / 3, 1.3333},
        {"-(L+10)", 700, 90},
        {"2,5", 3, 2.5},
        {"+2,5", 10, 12.5},
        {"=max(2,5)", 1, 5},
        {"-L/2+10", 100, -290},
        {"+(L)-1", 100, 599},
        {"- L/2 + 10", 100, -290},
        {"-2*-3", 100, 106},
        {"-(-1)", 100, 101},
        {"100-20", 5, 80},
        {"=2,5*max(1,2)", 1, {}},
        {"+", 1, {}},
        {"=", 1, {}},
        {"nope+1", 1, {}},
        {"1/0", 1, {}},
        {"inf", 1, {}},
        {"nan", 1, {}},
        {"1e400", 1, {}},
        {"=-inf", 1, {}},
    };
    for (const Caz& k : cazuri) {
        const QString t = QString::fromUtf8(k.scris);
        Q_EMIT ed().mesaj(QString());
        const std::optional<double> v = f->_valoare_scrisa("W", t, k.acum);
        if (k.rezultat) {
            ASSERT_TRUE(v.has_value()) << k.scris << " -> " << stare().toStdString();
            EXPECT_NEAR(*v, *k.rezultat, 1e-9) << k.scris;
        } else {
            EXPECT_FALSE(v.has_value()) << k.scris;
            EXPECT_TRUE(stare().startsWith("W: ")) << k.scris << " -> " << stare().toStdString();
            EXPECT_GT(stare().size(), 3) << k.scris;
        }
    }
}

TEST_F(TestBaraProprietati, WholeFormulaTest) {
    const std::pair<const char*, bool> cazuri[] = {
        {"-20", false},   {"+2*3", false},      {"-(a+b)", false}, {"+L/2", false},
        {"-2*-3", false}, {"-(-1)", false},     {"-L/2+10", true}, {"-R1.lat-5", true},
        {"+(a)-1", true}, {"- L/2 + 10", true}, {"*2", false},     {"/100", false},
        {"-100-1", true}, {"-1_a+1", true},     {"-1.+1", true},
    };
    for (const auto& [t, da] : cazuri)
        EXPECT_EQ(app::_e_formula_intreaga(QString::fromUtf8(t), 100), da) << t;
    // The continuation is read on the shown value, commas as points.
    EXPECT_TRUE(app::_e_formula_intreaga("-5853-20", -5853));
    EXPECT_TRUE(app::_e_formula_intreaga("*2,5", 2.5) == false);
    EXPECT_TRUE(app::_e_formula_intreaga("-0,33331", -1.0 / 3));
}

TEST_F(TestBaraProprietati, FieldResizeOfOneRectangle) {
    fa();
    struct Caz {
        const char *x0, *w0, *L0; // the fields and L before
        const char *cheie, *scris;
        bool prop;
        const char *x, *y, *w, *h, *L; // and after
        const char* refuz;
    };
    const Caz cazuri[] = {
        {"0", "100", "100", "W", "120", false, "-10", "0", "120", "50", "100", nullptr},
        {"0", "100", "100", "W", "+20", false, "-10", "0", "120", "50", "100", nullptr},
        {"L/2", "100", "100", "W", "120", false, "L/2", "0", "120", "50", "100", nullptr},
        {"0", "L", "100", "W", "120", false, "-10", "0", "L", "50", "120", nullptr},
        {"0", "L*2", "50", "W", "120", false, "-10", "0", "L*2", "50", "50", "D1.w = L*2"},
        {"0", "100", "100", "H", "100", true, "-50", "-25", "200", "100", "100", nullptr},
        {"0", "100", "100", "H", "*2", false, "0", "-25", "100", "100", "100", nullptr},
    };
    for (const Caz& k : cazuri) {
        SCOPED_TRACE(std::string(k.x0) + " " + k.w0 + " " + k.cheie + " " + k.scris);
        ed().nou();
        ed().doc->variabile.append(model::Variabila{"L", k.L0});
        auto d = dreptunghi("D1", 0, 0, 100, 50);
        d->campuri.seteaza("x", k.x0);
        d->campuri.seteaza("w", k.w0);
        ed().adauga_forma(d);
        f->setari.setValue("bara/proportional", k.prop);
        ed().selecteaza({"D1"});
        const qsizetype p0 = pasi();
        scrie(k.cheie, k.scris);
        EXPECT_EQ(QStringList({c("D1", "x"), c("D1", "y"), c("D1", "w"), c("D1", "h")}),
                  QStringList({k.x, k.y, k.w, k.h}));
        EXPECT_EQ(ed().doc->variabile[0].formula, k.L);
        EXPECT_EQ(pasi(), p0 + 1);
        if (k.refuz) {
            EXPECT_EQ(stare(), QString("Not changed (formulas / locked distances): ") + k.refuz);
        }
        // The field shows the size that resulted.
        EXPECT_EQ(text("W"), formule::fmt(cutie("D1")[2] - cutie("D1")[0]));
    }
    f->setari.setValue("bara/proportional", false);
    // A resize through the fields is one undo step in every case, also when
    // it changes nothing.
    const qsizetype p0 = pasi();
    scrie("W", text("W"));
    EXPECT_EQ(pasi(), p0 + 1);
}

TEST_F(TestBaraProprietati, MovesScalingAndRefusals) {
    fa();
    ed().adauga_forma(cerc("C1", 50, 50, 10));
    ed().selecteaza({"C1"});
    EXPECT_EQ(text("X"), "40");
    qsizetype p0 = pasi();
    // The box's left edge lands on the value, not the centre.
    scrie("X", "0");
    EXPECT_EQ(c("C1", "cx"), "10");
    EXPECT_EQ(pasi(), p0 + 1);
    scrie("X", "+20");
    EXPECT_EQ(c("C1", "cx"), "30");
    EXPECT_EQ(text("X"), "20");
    // The same edge again: no move, no step.
    p0 = pasi();
    scrie("X", "20");
    EXPECT_EQ(pasi(), p0);
    // A circle grows evenly from W alone.
    scrie("W", "40");
    EXPECT_NEAR(cutie("C1")[3] - cutie("C1")[1], 40, 1e-6);
    EXPECT_EQ(pasi(), p0 + 1);

    struct Refuz {
        const char* camp;
        const char* scris;
        const char* mesaj;
    };
    const Refuz refuzuri[] = {
        {"W", "0", "W: the size must be greater than 0."},
        {"H", "=-5", "H: the size must be greater than 0."},
        {"X", "1e400", "X: 1e400 is too large for a number."},
        {"X", "=-1e400", "X: =-1e400 is too far below zero for a number."},
        {"Y", "nan", "Y: nan is not a number."},
        {"X", "nothing", "X: does not exist: nothing"},
    };
    const QString inainte = ed().stare().ca_json().dump().c_str();
    p0 = pasi();
    for (const Refuz& r : refuzuri) {
        const QString vechi = text(r.camp);
        avertismente.clear();
        scrie(r.camp, r.scris);
        EXPECT_EQ(stare(), r.mesaj) << r.scris;
        EXPECT_EQ(text(r.camp), vechi) << r.scris;
        // Told by the field too, which keeps the keys for mending; no box.
        EXPECT_TRUE(avertismente.empty()) << r.scris;
        EXPECT_EQ(QApplication::focusWidget(), camp(r.camp)) << r.scris;
        const QLabel* l = comenzi::refuz_sub_camp(camp(r.camp));
        ASSERT_TRUE(l) << r.scris;
        EXPECT_TRUE(l->text().startsWith(r.mesaj)) << l->text().toStdString();
    }
    // A long value of words is quoted cut as it was typed: the field shows
    // the drawing's value again by the time its line is made.
    scrie("W", QStringLiteral("12 abc ").repeated(300));
    const QLabel* lung = comenzi::refuz_sub_camp(camp("W"));
    ASSERT_TRUE(lung);
    EXPECT_TRUE(lung->text().startsWith("W: cannot understand: 12 abc 12 abc"))
        << lung->text().toStdString();
    EXPECT_LT(lung->text().size(), 200) << lung->text().toStdString();
    EXPECT_EQ(pasi(), p0);
    EXPECT_EQ(QString(ed().stare().ca_json().dump().c_str()), inainte);

    // Two rectangles: W scales them on X only about their common middle.
    ed().adauga_forma(dreptunghi("A", 0, 0, 10, 5));
    ed().adauga_forma(dreptunghi("B", 20, -5, 10, 6));
    ed().selecteaza({"A", "B"});
    EXPECT_EQ(QStringList({text("X"), text("Y"), text("W"), text("H")}),
              QStringList({"0", "-5", "30", "10"}));
    p0 = pasi();
    scrie("W", "*2");
    EXPECT_EQ(pasi(), p0 + 1);
    EXPECT_NEAR(cutie("A")[0], -15, 1e-6);
    EXPECT_NEAR(cutie("B")[2], 45, 1e-6);
    EXPECT_NEAR(cutie("A")[3] - cutie("A")[1], 5, 1e-6);
    // A selection without width: W is refused.
    ed().adauga_forma(linie("V1", "0", "0", "0", "10"));
    ed().adauga_forma(linie("V2", "0", "20", "0", "30"));
    ed().selecteaza({"V1", "V2"});
    scrie("W", "10");
    EXPECT_EQ(stare(), "W: the size must be greater than 0.");
}

// A text's letter width kept to two decimals missed a typed width by some
// thousandths (W 600 showed 599.9954): it takes the digits the width needs,
// in one undo step, with and without Keep proportions.
TEST_F(TestBaraProprietati, ATypedWidthOfATextComesOutAsTyped) {
    fa();
    for (const bool prop : {false, true}) {
        SCOPED_TRACE(prop);
        ed().nou();
        f->setari.setValue("bara/proportional", prop);
        text_t1("Quilvane 123", "20", "0");
        QCoreApplication::processEvents();
        const QString inainte = text("W");
        const qsizetype p0 = pasi();
        scrie("W", "600");
        EXPECT_EQ(text("W"), "600");
        EXPECT_NEAR(cutie("T1")[2] - cutie("T1")[0], 600, 5e-5);
        EXPECT_EQ(pasi(), p0 + 1);
        // Typed again, it stays as typed.
        scrie("W", "600");
        EXPECT_EQ(text("W"), "600");
        focus_plansa();
        while (pasi() > p0)
            QTest::keyClick(f->plansa, Qt::Key_Z, Qt::ControlModifier);
        QCoreApplication::processEvents();
        EXPECT_EQ(text("W"), inainte);
        EXPECT_FALSE(ed().doc->forma("T1")->campuri.contine("kx"));
    }
}

// W and H of a lone text resize it about the middle of its box, as the bar
// scales everything else: W 600 on a text stretched it to the right from
// its left edge. Without Keep proportions the letters widen (W) or grow
// taller and narrower (H); with it they keep their shape.
TEST_F(TestBaraProprietati, WAndHOfATextFromTheMiddle) {
    fa();
    const struct {
        bool prop;
        const char* c;
        const char* v;
        const char* a; // the text's angle
    } cazuri[] = {
        {false, "W", "600", "0"}, {false, "H", "40", "0"},  {true, "W", "600", "0"},
        {true, "H", "40", "0"},   {false, "W", "*3", "30"},
    };
    for (const auto& k : cazuri) {
        SCOPED_TRACE(std::string(k.c) + " " + k.v + (k.prop ? " prop" : "") + " a " + k.a);
        ed().nou();
        f->setari.setValue("bara/proportional", k.prop);
        text_t1("Quilvane", "10", k.a);
        QCoreApplication::processEvents();
        const calcul::Cutie c0 = cutie("T1");
        const qsizetype p0 = pasi();
        scrie(k.c, k.v);
        const calcul::Cutie c1 = cutie("T1");
        EXPECT_EQ(pasi(), p0 + 1);
        EXPECT_NEAR((c1[0] + c1[2]) / 2, (c0[0] + c0[2]) / 2, 1e-4);
        EXPECT_NEAR((c1[1] + c1[3]) / 2, (c0[1] + c0[3]) / 2, 1e-4);
        if (std::string(k.a) != "0") continue;
        const double w0 = c0[2] - c0[0], h0 = c0[3] - c0[1];
        const double w1 = c1[2] - c1[0], h1 = c1[3] - c1[1];
        const bool e_w = std::string(k.c) == "W";
        const double tinta = std::stod(k.v);
        EXPECT_NEAR(e_w ? w1 : h1, tinta, 5e-5);
        if (k.prop) {
            EXPECT_NEAR(w1 / w0, h1 / h0, 1e-3);
        } else {
            EXPECT_NEAR(e_w ? h1 : w1, e_w ? h0 : w0, 1e-3);
            EXPECT_TRUE(ed().doc->forma("T1")->campuri.contine("kx"));
        }
    }
}

TEST_F(TestBaraProprietati, LineLengthAngleAndRotate) {
    fa();
    ed().adauga_forma(linie("L1", "0", "0", "10", "0"));
    ed().selecteaza({"L1"});
    EXPECT_EQ(chei(), QStringList({"X", "Y", "lungime", "unghi_linie", "unghi"}));
    EXPECT_EQ(text("lungime"), "10");
    EXPECT_EQ(text("unghi_linie"), "0");
    struct Caz {
        const char* camp;
        const char* scris;
        const char *x2, *y2;
    };
    const Caz cazuri[] = {
        {"unghi_linie", "90", "0", "10"},
        {"unghi_linie", "=30", "8.6603", "5"},
        {"lungime", "*2", "17.3205", "10"},
        {"unghi_linie", "=-30", "17.3205", "-10"},
        {"unghi_linie", "400", "15.3209", "12.8557"},
    };
    for (const Caz& k : cazuri) {
        const qsizetype p0 = pasi();
        scrie(k.camp, k.scris);
        EXPECT_EQ(c("L1", "x2"), k.x2) << k.scris;
        EXPECT_EQ(c("L1", "y2"), k.y2) << k.scris;
        EXPECT_EQ(pasi(), p0 + 1) << k.scris;
    }
    // Measured from the written end point, rounded to four decimals.
    EXPECT_NEAR(text("unghi_linie").toDouble(), 40, 1e-3);
    EXPECT_EQ(text("lungime"), "20");
    ed().anuleaza();
    EXPECT_EQ(c("L1", "y2"), "-10");
    // Typing the length it has is one step as well.
    const qsizetype p1 = pasi();
    scrie("lungime", text("lungime"));
    EXPECT_EQ(pasi(), p1 + 1);

    // Refusals: nothing changes, no step.
    ed().doc->forma("L1")->campuri.seteaza("x2", "L");
    ed().doc->variabile.append(model::Variabila{"L", "10"});
    ed().recalculeaza();
    const qsizetype p0 = pasi();
    scrie("lungime", "5");
    EXPECT_EQ(stare(), "Not changed (formulas / locked distances): L1.x2");
    ed().doc->forma("L1")->campuri.seteaza("y2", "L/2");
    ed().recalculeaza();
    scrie("unghi_linie", "10");
    EXPECT_EQ(stare(), "Not changed (formulas / locked distances): L1.x2, L1.y2");
    scrie("lungime", "0");
    EXPECT_EQ(stare(), "Length: the size must be greater than 0.");
    scrie("lungime", "1e400");
    EXPECT_EQ(stare(), "Length: 1e400 is too large for a number.");
    EXPECT_EQ(pasi(), p0);
    EXPECT_EQ(c("L1", "x2"), "L");

    // A line going down measures 270; zero length measures 0.
    ed().adauga_forma(linie("L2", "0", "0", "0", "-5"));
    ed().selecteaza({"L2"});
    EXPECT_EQ(text("unghi_linie"), "270");
    ed().adauga_forma(linie("L3", "=3", "2", "3", "2"));
    ed().selecteaza({"L3"});
    EXPECT_EQ(text("unghi_linie"), "0");
    scrie("lungime", "4");
    EXPECT_EQ(c("L3", "x2"), "7");
    EXPECT_EQ(c("L3", "x1"), "=3");

    // Rotate takes plain numbers only and always empties itself.
    ed().adauga_forma(dreptunghi("R", 0, 0, 20, 10));
    ed().selecteaza({"R"});
    const std::pair<const char*, bool> rotiri[] = {{"0", false},     {"word", false},
                                                   {"30+15", false}, {"inf", false},
                                                   {"90", true},     {"1,5", true}};
    for (const auto& [t, roteste] : rotiri) {
        const qsizetype q = pasi();
        scrie("unghi", t);
        EXPECT_EQ(pasi(), q + (roteste ? 1 : 0)) << t;
        EXPECT_EQ(text("unghi"), "") << t;
    }
    const double a = 1.5 * std::numbers::pi / 180;
    EXPECT_NEAR(cutie("R")[2] - cutie("R")[0], 20 * std::sin(a) + 10 * std::cos(a), 1e-3);
}

TEST_F(TestBaraProprietati, EscEnterAndTheRefreshOfFocusedFields) {
    fa();
    doua_alese();
    EXPECT_EQ(text("W"), "240");
    const qsizetype p0 = pasi();
    // Esc: the text it had on entry, nothing committed, the canvas focused.
    scrie("X", "77", Qt::Key_Escape);
    EXPECT_EQ(text("X"), "0");
    EXPECT_FALSE(camp("X")->isModified());
    EXPECT_TRUE(f->plansa->hasFocus());
    EXPECT_EQ(pasi(), p0);
    // Return commits once and gives the keyboard back to the canvas.
    scrie("Y", "10");
    EXPECT_EQ(pasi(), p0 + 1);
    EXPECT_TRUE(f->plansa->hasFocus());
    EXPECT_EQ(text("Y"), "10");
    // Leaving an edited field by Tab commits it; leaving an untouched one
    // commits nothing, not even its rounded shown value.
    scrie("X", "3", Qt::Key_Tab);
    EXPECT_EQ(pasi(), p0 + 2);
    EXPECT_EQ(text("X"), "3");
    ed().muta_cu(1.0 / 3, 0);
    const qsizetype p2 = pasi();
    camp("X")->setFocus(Qt::MouseFocusReason);
    QCoreApplication::processEvents();
    focus_plansa();
    EXPECT_EQ(pasi(), p2);
    EXPECT_EQ(c("A", "x"), "3.3333");
    // A focused field that is not modified follows the drawing.
    camp("Y")->setFocus(Qt::MouseFocusReason);
    QCoreApplication::processEvents();
    ed().muta_cu(0, 1);
    EXPECT_EQ(text("Y"), "11");
    // Typing without committing survives a change made elsewhere.
    app::_CampBara* w = camp("W");
    w->setFocus(Qt::MouseFocusReason);
    QCoreApplication::processEvents();
    w->selectAll();
    QTest::keyClicks(w, "123");
    ed().muta_cu(5, 0);
    EXPECT_EQ(w->text(), "123");
    EXPECT_EQ(text("X"), "8.3333");
    // A rebuild while it is being typed into commits nothing into the next bar.
    const qsizetype p1 = pasi();
    ed().selecteaza({"A"});
    QCoreApplication::processEvents();
    EXPECT_EQ(pasi(), p1);
    EXPECT_EQ(text("W"), "100");
}

TEST_F(TestBaraProprietati, ModelSizeBar) {
    fa();
    EXPECT_EQ(continut(), QStringList({"  Nothing selected  "}));
    EXPECT_TRUE(chei().isEmpty());
    ed().doc->variabile.append(model::Variabila{"H", "300"});
    f->_reface_bara();
    EXPECT_EQ(chei(), QStringList({"H"}));
    EXPECT_EQ(continut().last(), " mm ");
    ed().doc->variabile.prepend(model::Variabila{"L", "600"});
    ed().doc->variabile[1].formula = "L/2";
    ed().recalculeaza();
    f->_reface_bara();
    EXPECT_EQ(text("L"), "600");
    EXPECT_EQ(text("H"), "L/2");
    struct Caz {
        const char* scris;
        const char* stocat;
        int pasi;
        bool refuzat;
    };
    const Caz cazuri[] = {{"=750", "750", 1, false},
                          {"750", "750", 0, false},
                          {"+20", "20", 1, false},
                          {"2*(", "20", 0, true}};
    for (const Caz& k : cazuri) {
        const qsizetype p0 = pasi();
        scrie("L", k.scris);
        EXPECT_EQ(ed().doc->variabile[0].formula, k.stocat) << k.scris;
        EXPECT_EQ(pasi(), p0 + k.pasi) << k.scris;
        EXPECT_EQ(text("L"), k.stocat) << k.scris;
        // A formula that does not read is told by the field, with no box.
        const QLabel* l = comenzi::refuz_sub_camp(camp("L"));
        EXPECT_EQ(l != nullptr, k.refuzat) << k.scris;
        if (l) {
            EXPECT_TRUE(l->text().startsWith("L: ")) << l->text().toStdString();
        }
    }
    EXPECT_TRUE(avertismente.empty());
    // Renamed since the bar was built: the commit touches no other variable.
    ed().doc->variabile[0].nume = "B";
    const qsizetype p0 = pasi();
    scrie("L", "99");
    EXPECT_EQ(ed().doc->variabile[0].formula, "20");
    EXPECT_EQ(ed().doc->variabile[1].formula, "L/2");
    EXPECT_EQ(pasi(), p0);
    // A variable found at another place is still the one committed to.
    ed().doc->variabile.prepend(model::Variabila{"Z", "1"});
    scrie("H", "44");
    EXPECT_EQ(ed().doc->variabile[0].formula, "1");
    EXPECT_EQ(ed().doc->variabile[2].formula, "44");
}

TEST_F(TestBaraProprietati, TheBarFollowsToolAndSelection) {
    fa();
    ed().adauga_forma(dreptunghi("D", 0, 0, 10, 10));
    ed().adauga_forma(dreptunghi("E", 20, 0, 10, 10));
    model::DateForma p;
    p.nume = "P";
    p.tip = "polilinie";
    p.puncte = {{"0", "0", "0"}, {"10", "0", "0"}, {"10", "10", "0"}};
    ed().adauga_forma(std::make_shared<model::Forma>(std::move(p)));
    model::DateForma q;
    q.nume = "Q";
    q.tip = "polilinie";
    q.puncte = {{"0", "0", "0"}, {"5", "0", "0"}, {"5", "5", "0"}};
    ed().adauga_forma(std::make_shared<model::Forma>(std::move(q)));
    struct Caz {
        const char* unealta;
        QStringList sel;
        const char* bara; // the first thing on the bar
    };
    const Caz cazuri[] = {
        {"cota", {"D", "E", "P"}, "Auto"},
        {"unghi", {}, "|"},
        {"forma", {"D"}, "Regular polygon"},
        {"contur", {}, "QComboBox"},
        {"noduri", {"P"}, "  No point selected  "},
        {"noduri", {"D"}, "QWidget"},
        {"noduri", {"P", "Q"}, "QWidget"},
        {"noduri", {}, "  Nothing selected  "},
        {"selectie", {"D"}, "QWidget"},
        {"dreptunghi", {}, "  Nothing selected  "},
    };
    for (const Caz& k : cazuri) {
        f->plansa->seteaza_unealta(k.unealta);
        ed().selecteaza(k.sel);
        QCoreApplication::processEvents();
        ASSERT_FALSE(continut().isEmpty()) << k.unealta;
        EXPECT_EQ(continut().first(), k.bara) << k.unealta << " " << k.sel.join(",").toStdString();
        EXPECT_EQ(chei().contains("X"), QString(k.bara) == "QWidget") << k.unealta;
    }
    // Every report of new chosen nodes rebuilds once, after the signal; with
    // another tool it rebuilds nothing.
    f->plansa->seteaza_unealta("noduri");
    ed().selecteaza({"P"});
    f->plansa->seteaza_noduri_alese({0, 1});
    EXPECT_EQ(continut().first(), "  No point selected  ");
    QCoreApplication::processEvents();
    EXPECT_EQ(continut().first(), "  2 points selected  ");
    // Old widgets leave with their bar.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(bp()->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly).size(), 1);
}

TEST_F(TestBaraProprietati, SelectionBarLayoutAndKeepProportions) {
    fa();
    ed().adauga_forma(linie("L1", "0", "0", "10", "0"));
    ed().adauga_forma(linie("L2", "0", "5", "10", "5"));
    ed().selecteaza({"L1"});
    QStringList l = continut();
    EXPECT_EQ(l.mid(l.indexOf("Unlock Distances") + 1), QStringList());
    EXPECT_FALSE(l.contains("Weld"));
    ed().selecteaza({"L1", "L2"});
    EXPECT_EQ(chei(), QStringList({"X", "Y", "W", "H", "unghi"}));
    EXPECT_TRUE(continut().contains("Weld"));
    EXPECT_EQ(continut().last(), "Align Bottom");
    model::DateForma p;
    p.nume = "P";
    p.tip = "polilinie";
    p.puncte = {{"0", "0", "0"}, {"10", "0", "0"}, {"10", "10", "0"}};
    p.inele = {{{"2", "2", "0"}, {"4", "2", "0"}, {"4", "4", "0"}}};
    ed().adauga_forma(std::make_shared<model::Forma>(std::move(p)));
    ed().selecteaza({"P"});
    l = continut();
    EXPECT_EQ(l.mid(l.indexOf("Unlock Distances") + 1), QStringList({"Break Apart"}));
    EXPECT_EQ(text("unghi"), "");

    const auto lant = [this] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QToolButton* r = nullptr;
        for (auto* t : bp()->findChildren<QToolButton*>())
            if (t->toolTip().contains("Keep proportions")) r = t;
        return r;
    };
    QToolButton* b = lant();
    ASSERT_NE(b, nullptr);
    EXPECT_FALSE(b->isChecked());
    EXPECT_TRUE(b->toolTip().contains("Off: W changes only the width"));
    QTest::mouseClick(b, Qt::LeftButton);
    EXPECT_TRUE(f->setari.value("bara/proportional").toBool());
    ed().selecteaza({"L1", "L2"});
    b = lant();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->focusPolicy(), Qt::NoFocus);
    EXPECT_TRUE(b->isChecked());
    EXPECT_TRUE(b->toolTip().contains("On: changing W or H"));
}

TEST_F(TestBaraProprietati, CommandStatesFollowTheSelection) {
    fa();
    doua_alese();
    EXPECT_TRUE(act("weld")->isEnabled());
    EXPECT_FALSE(act("separa_copii")->isEnabled());
    ed().selecteaza({"A"});
    EXPECT_FALSE(act("weld")->isEnabled());
    EXPECT_TRUE(act("ogl_h")->isEnabled());
    ed().doc->forma("A")->regula = model::Json::object({{"fel", "repeta"}});
    f->_dupa_schimbare();
    EXPECT_TRUE(act("separa_copii")->isEnabled());
    // A tool bar showing: no field changes, the states still follow.
    f->plansa->seteaza_unealta("contur");
    ed().selecteaza({});
    EXPECT_FALSE(act("ogl_h")->isEnabled());
    EXPECT_FALSE(act("separa_copii")->isEnabled());
}

// A value the bar refuses (a formula that does not read, a number out of
// range), ended with Enter or Tab: the reason shows by the field, which
// keeps the keys and shows the drawing's value again; no box opens. The
// next click (on the canvas, on another field) ends the edit: the line goes
// with it and the click does what it points at. A value typed and left by a
// click at once is refused in the status line, and that click acts too.
TEST_F(TestBaraProprietati, ARefusalIsToldByItsFieldAndTheClickThatLeavesItActs) {
    fa_activa();
    f->resize(1200, 700);
    ed().adauga_forma(dreptunghi("D1", 0, 0, 100, 50));
    ed().doc->variabile.append(model::Variabila{"L", "600"});
    ed().recalculeaza();
    const auto linii = [this] {
        int n = 0;
        for (const QLabel* l : f->findChildren<QLabel*>(QStringLiteral("refuz")))
            n += l->isVisible();
        return n;
    };
    const auto clic = [](QWidget* w, QPoint unde = {}) {
        QTest::mouseClick(w, Qt::LeftButton, {}, unde.isNull() ? w->rect().center() : unde);
        QCoreApplication::processEvents();
    };
    enum class Cum { Enter, Tab, Clic };
    enum class Apoi { Plansa, AltCamp };
    struct Caz {
        const char* camp;
        const char* scris;
        const char* inceput;
    };
    const Caz cazuri[] = {
        {"W", "12abc", "W: cannot understand: 12abc"}, {"X", "1e400", "X: "}, {"L", "2*(", "L: "}};
    for (const Caz& k : cazuri)
        for (const Cum cum : {Cum::Enter, Cum::Tab, Cum::Clic})
            for (const Apoi apoi : {Apoi::Plansa, Apoi::AltCamp}) {
                SCOPED_TRACE(std::string(k.camp) + " " + k.scris + " / " +
                             std::to_string(static_cast<int>(cum)) + " / " +
                             std::to_string(static_cast<int>(apoi)));
                const bool model = QString(k.camp) == u"L";
                ed().selecteaza(model ? QStringList{} : QStringList{"D1"});
                QCoreApplication::processEvents();
                app::_CampBara* c = camp(k.camp);
                ASSERT_TRUE(c);
                const QString vechi = c->text();
                const QByteArray desen = model::text_fisier(*ed().doc);
                const qsizetype p0 = pasi();
                avertismente.clear();
                Q_EMIT ed().mesaj(QString());
                clic(c);
                c->selectAll();
                QTest::keyClicks(c, k.scris);
                // The field after X, Y or L, and the one to click.
                app::_CampBara* alt = camp(model ? "L" : k.camp == QString("W") ? "X" : "Y");
                if (model) alt = nullptr;
                if (cum != Cum::Clic) {
                    QTest::keyClick(c, cum == Cum::Enter ? Qt::Key_Return : Qt::Key_Tab);
                    QCoreApplication::processEvents();
                    EXPECT_EQ(QApplication::focusWidget(), c) << "the keys left the field";
                    const QLabel* l = comenzi::refuz_sub_camp(c);
                    ASSERT_TRUE(l) << "refused without a word by the field";
                    EXPECT_TRUE(l->text().startsWith(k.inceput)) << l->text().toStdString();
                    EXPECT_GE(l->mapTo(f.get(), QPoint(0, 0)).y(),
                              c->mapTo(f.get(), QPoint(0, c->height())).y());
                    EXPECT_EQ(c->text(), vechi);
                }
                EXPECT_TRUE(stare().startsWith(k.inceput) || cum == Cum::Clic)
                    << stare().toStdString();
                // The click that ends the edit.
                if (apoi == Apoi::Plansa || !alt) {
                    clic(f->plansa, QPoint(20, 20));
                    EXPECT_EQ(QApplication::focusWidget(), f->plansa) << "the click was lost";
                    if (!model) {
                        EXPECT_TRUE(ed().selectie.isEmpty()) << "the click was lost";
                    }
                } else {
                    clic(alt);
                    EXPECT_EQ(QApplication::focusWidget(), alt) << "the click was lost";
                    QTest::keyClicks(alt, "7");
                    EXPECT_TRUE(alt->text().endsWith("7"));
                    QTest::keyClick(alt, Qt::Key_Escape);
                }
                EXPECT_TRUE(stare().startsWith(k.inceput)) << stare().toStdString();
                EXPECT_EQ(linii(), 0) << "the line outlived its edit";
                EXPECT_TRUE(avertismente.empty()) << "a box opened";
                EXPECT_EQ(model::text_fisier(*ed().doc), desen);
                EXPECT_EQ(pasi(), p0);
                if (camp(k.camp)) {
                    EXPECT_EQ(text(k.camp), vechi);
                }
            }
    // As the user sees it: the reason under the box, over the canvas.
    ed().selecteaza({"D1"});
    QCoreApplication::processEvents();
    clic(camp("W"));
    camp("W")->selectAll();
    QTest::keyClicks(camp("W"), "100*(2+");
    QTest::keyClick(camp("W"), Qt::Key_Return);
    ASSERT_TRUE(comenzi::refuz_sub_camp(camp("W")));
    f->grab().save(captura("bara_formula_rea_fereastra.png"));
}

// A shape in error is drawn from its fallback, whose failed values count as
// 0: the bar shows no size it does not have. Mended, the sizes come back.
TEST_F(TestBaraProprietati, AShapeInErrorShowsNoFallbackSize) {
    fa();
    auto d = dreptunghi("D1", 10, 20, 100, 50);
    d->campuri.seteaza("w", "1/0");
    ed().adauga_forma(d);
    ed().selecteaza({"D1"});
    QCoreApplication::processEvents();
    ASSERT_TRUE(ed().calc->erori.contains("D1"));
    for (const char* k : {"X", "Y", "W", "H"})
        EXPECT_EQ(text(k), "") << k;
    // Once the width reads again, the bar shows the sizes.
    ASSERT_FALSE(ed().seteaza_camp("D1", "w", "100"));
    QCoreApplication::processEvents();
    EXPECT_EQ(QStringList({text("X"), text("Y"), text("W"), text("H")}),
              QStringList({"10", "20", "100", "50"}));
}
