// The nesting page: its remembered options and enabling rules, the number
// and threshold boxes, the selection's state, and runs over a search the
// test plays (placing pieces, reporting, waiting for Stop).

#include "ajutor.h"
#include "baza/eroare.h"
#include "calcul/calcul.h"
#include "limbi/limbi.h"
#include "nesting/nesting.h"

#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>
#include <atomic>
#include <thread>

using namespace ajutor;
using andocari::DocherNesting;

namespace {

model::FormaPtr drept(const QString& n, double x, double y, double w, double h) {
    return dreptunghi(n, QString::number(x), QString::number(y), QString::number(w),
                      QString::number(h));
}

void scrie_text(QComboBox* c, const QString& t) {
    c->setFocus();
    c->lineEdit()->selectAll();
    QTest::keyClick(c->lineEdit(), Qt::Key_Backspace);
    QTest::keyClicks(c->lineEdit(), t);
}

// A search played by the test: each call places at most `pe_foaie` of the
// pieces it is given, left to right along the zone's bottom, reports once per
// piece, and on call `asteapta_la` keeps reporting until Stop.
struct CautareFalsa {
    int pe_foaie = 1000;
    std::atomic<int> apeluri{0};
    int asteapta_la = -1;
    nesting::Info info;
    std::vector<size_t> piese_primite;

    nesting::Rezultat operator()(const DocherNesting::Cerere& c, const nesting::Progres& p) {
        const int apel = apeluri++;
        piese_primite.push_back(c.contururi.size());
        nesting::Rezultat r;
        const geos::Anvelopa z = geos::anvelopa(c.zona.get());
        double x = z.xmin;
        for (size_t i = 0; i < c.contururi.size(); ++i) {
            if (!p(static_cast<double>(i), static_cast<double>(c.contururi.size()), "piece"))
                return r;
            const geos::Anvelopa b = geos::anvelopa(c.contururi[i].get());
            if (static_cast<int>(r.asezari.size()) < pe_foaie && x + (b.xmax - b.xmin) <= z.xmax) {
                r.asezari.seteaza(static_cast<int>(i), {0, x - b.xmin, z.ymin - b.ymin});
                x += b.xmax - b.xmin + c.distanta;
            } else {
                r.afara.push_back(static_cast<int>(i));
            }
        }
        if (apel == asteapta_la)
            while (p(0, 0, "waiting"))
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
        r.info = info;
        return r;
    }
};

class PaginaNesting : public DocherTest {
protected:
    DocherNesting& pagina_() { return pagina<DocherNesting>({380, 700}); }
    QPushButton* buton(QWidget& w, const QString& text) {
        for (QPushButton* b : w.findChildren<QPushButton*>())
            if (b->text() == text) return b;
        return nullptr;
    }
    // A 1000 x 500 sheet S and n pieces of 300 x 200.
    void foaie_si_piese(int n) {
        std::initializer_list<model::FormaPtr> gol{};
        (void)gol;
        for (int k = 0; k < n; ++k)
            ed.doc->adauga(drept(QStringLiteral("P%1").arg(k), 2000 + 400 * k, 0, 300, 200));
        ed.doc->adauga(drept("S", 0, 0, 1000, 500));
        ed.recalculeaza();
        QStringList sel;
        for (int k = 0; k < n; ++k)
            sel.append(QStringLiteral("P%1").arg(k));
        sel.append("S");
        ed.selecteaza(sel);
    }
};

} // namespace

TEST_F(PaginaNesting, RememberedOptionsAndEnablingRules) {
    {
        QSettings s = setari_program();
        s.setValue("nest_mod_i", "2"); // from a start with the fast engine
        s.setValue("nest_distanta", "\"3.5\"");
        s.setValue("nest_copii", "false");
    }
    DocherNesting& p = pagina_();
    EXPECT_EQ(p.distanta->currentText(), "3.5");
    EXPECT_EQ(p.margine->currentText(), "5");
    EXPECT_EQ(p.rotiri->currentIndex(), 0);
    EXPECT_EQ(p.rot_plus->currentText(), limbi::tr("auto"));
    EXPECT_FALSE(p.rot_plus->isEnabled()); // the first row already allows 90
    EXPECT_EQ(p.mod->currentIndex(), 0);
    EXPECT_FALSE(p.timp->isEnabled());
    EXPECT_EQ(p.timp->currentText(), "15");
    EXPECT_FALSE(p.copii->isChecked());
    EXPECT_FALSE(p.dist_placi->isEnabled());
    EXPECT_EQ(p.dist_placi->currentText(), "500");
    EXPECT_FALSE(p.citibile->isChecked());

    alege(p.rotiri, 1); // no rotation
    EXPECT_TRUE(p.rot_plus->isEnabled());
    alege(p.rotiri, 3); // every 45 degrees
    EXPECT_FALSE(p.rot_plus->isEnabled());
    alege(p.mod, 1);
    EXPECT_TRUE(p.timp->isEnabled());
    clic(p.copii);
    EXPECT_TRUE(p.dist_placi->isEnabled());
}

TEST_F(PaginaNesting, NumberAndThresholdBoxes) {
    DocherNesting& p = pagina_();
    struct Mm {
        const char* text;
        std::optional<double> v;
        const char* eroare;
    };
    const Mm mm[] = {{" 6 mm ", 6, ""},
                     {"6,5mm", 6.5, ""},
                     {"0", 0, ""},
                     {"-1", {}, "{nume} cannot be negative."},
                     {"", {}, "{nume}: type a number in mm (e.g. 6)."},
                     {"abc", {}, "{nume}: type a number in mm (e.g. 6)."},
                     {"6MM", {}, "{nume}: type a number in mm (e.g. 6)."},
                     {"inf", {}, "{nume}: type a number in mm (e.g. 6)."},
                     {"nan", {}, "{nume}: type a number in mm (e.g. 6)."},
                     // Finite, yet past what the geometry holds: GEOS met infinity.
                     // It is a number: too large is the reason.
                     {"1e308", {}, "{nume}: {text} mm is too large (at most {max} mm)."},
                     {"1e9", 1e9, ""}};
    for (const Mm& c : mm) {
        p.distanta->setEditText(c.text);
        if (c.v) {
            EXPECT_EQ(DocherNesting::_mm(p.distanta, "Distance"), *c.v) << c.text;
            continue;
        }
        try {
            DocherNesting::_mm(p.distanta, "Distance");
            ADD_FAILURE() << c.text;
        } catch (const Eroare& e) {
            EXPECT_EQ(e.mesaj(),
                      limbi::tr(c.eroare,
                                {{"nume", "Distance"}, {"text", c.text}, {"max", "1000000000"}}))
                << c.text;
        }
    }

    using Fel = nesting::PragRotire::Fel;
    EXPECT_EQ(p._prag_rotire().fel, Fel::niciunul); // disabled, whatever it holds
    alege(p.rotiri, 1);
    struct Prag {
        const char* text;
        Fel fel;
        double v;
        const char* eroare;
    };
    const char* interval = "Rotate 90° at the end: the percentage must be between 0 and 100.";
    const char* alegeti = "Rotate 90° at the end: choose no / auto or type a percentage (e.g. 80).";
    const Prag praguri[] = {
        {" No ", Fel::niciunul, 0, ""},
        {"NU", Fel::niciunul, 0, ""},
        {"", Fel::niciunul, 0, ""},
        {"Auto", Fel::automat, 0, ""},
        {"automatic", Fel::automat, 0, ""},
        {"80%", Fel::fractie, 0.8, ""},
        {" 80 % ", Fel::fractie, 0.8, ""},
        {"80,5", Fel::fractie, 0.805, ""},
        {"0", Fel::fractie, 0, ""},
        {"100", Fel::fractie, 1, ""},
        {"100.5", Fel::niciunul, 0, interval},
        {"-5", Fel::niciunul, 0, interval},
        {"x", Fel::niciunul, 0, alegeti},
        {"inf", Fel::niciunul, 0, alegeti},
    };
    for (const Prag& c : praguri) {
        p.rot_plus->setEditText(c.text);
        if (*c.eroare) {
            try {
                p._prag_rotire();
                ADD_FAILURE() << c.text;
            } catch (const Eroare& e) {
                EXPECT_EQ(e.mesaj(), limbi::tr(c.eroare)) << c.text;
            }
            continue;
        }
        const nesting::PragRotire r = p._prag_rotire();
        EXPECT_EQ(r.fel, c.fel) << c.text;
        EXPECT_DOUBLE_EQ(r.fractie, c.v) << c.text;
    }
}

TEST_F(PaginaNesting, TheSelectionsState) {
    pune({drept("S", 0, 0, 2440, 1220), drept("A", 3000, 0, 10, 10), drept("B", 3020, 0, 10, 10),
          drept("C", 3040, 0, 10, 10), drept("D", 3060, 0, 10, 10),
          drept("W", 0, 2000, 1220.5, 10)});
    for (const char* n : {"A", "B", "C"})
        f(n).grup = "g";
    ed.recalculeaza();
    DocherNesting& p = pagina_();
    EXPECT_EQ(p.stare->text(), limbi::tr("Select the pieces, then Shift-click the sheet / piece to "
                                         "place them in (the last one selected = target)."));
    EXPECT_FALSE(p.buton->isEnabled());
    ed.selecteaza({"A", "B", "C", "D", "S"});
    EXPECT_EQ(p.stare->text(), limbi::tr("<b>{n} shapes / groups</b> to place in <b>{tinta}</b> "
                                         "({w:g} x {h:g} mm).",
                                         {{"n", 2}, {"tinta", "S"}, {"w", 2440.0}, {"h", 1220.0}}));
    EXPECT_TRUE(p.buton->isEnabled());
    ed.selecteaza({"D", "W"});
    EXPECT_TRUE(p.stare->text().contains("1220.5 x 10 mm"));
    // Hidden, the page keeps its text until it shows again.
    p.hide();
    ed.selecteaza({"D"});
    EXPECT_TRUE(p.stare->text().contains("1220.5"));
    p.show();
    EXPECT_FALSE(p.stare->text().contains("1220.5"));
}

// A sheet 0 mm wide (or high) has no room for a piece: it is not offered as
// a target, and the page says why rather than that a margin of 0 mm left
// nothing of it.
TEST_F(PaginaNesting, ATargetWithoutAreaIsNotOffered) {
    pune({drept("S", 0, 0, 0, 1220), drept("L", 0, 2000, 2440, 0), drept("A", 3000, 0, 10, 10)});
    DocherNesting& p = pagina_();
    CautareFalsa fals;
    p.cautare = std::ref(fals);
    const struct {
        const char* tinta;
        double w, h;
    } cazuri[] = {{"S", 0, 1220}, {"L", 2440, 0}};
    for (const auto& c : cazuri) {
        ed.selecteaza({"A", c.tinta});
        EXPECT_EQ(p.stare->text(),
                  limbi::tr("The target ({n}) is {w:g} x {h:g} mm: it has no area to place "
                            "pieces in.",
                            {{"n", c.tinta}, {"w", c.w}, {"h", c.h}}));
        EXPECT_FALSE(p.buton->isEnabled());
        QTest::mouseClick(p.buton, Qt::LeftButton);
        EXPECT_EQ(fals.apeluri, 0);
    }
    QCoreApplication::processEvents();
    p.grab().save(captura("nesting_tinta_fara_arie.png"));
    // A shape in error in the selection is still told first.
    pune({dreptunghi("E", "20", "0", "lipsa", "10")});
    ed.selecteaza({"A", "E", "S"});
    EXPECT_TRUE(p.stare->text().startsWith(nesting::text_in_eroare({"E"}) + u' ' +
                                           limbi::tr("The target ({n}) is {w:g} x {h:g} mm: it "
                                                     "has no area to place pieces in.",
                                                     {{"n", "S"}, {"w", 0.0}, {"h", 1220.0}})))
        << p.stare->text().toStdString();
}

// A run that places nothing covers 0% of the sheet; its rounding below zero
// is no "-0%".
TEST_F(PaginaNesting, NothingPlacedReadsZeroPercent) {
    foaie_si_piese(1);
    DocherNesting& p = pagina_();
    CautareFalsa fals;
    fals.pe_foaie = 0;
    fals.info.seteaza("umplere", -0.0);
    p.cautare = std::ref(fals);
    p.copii->setChecked(false);
    QTest::mouseClick(p.buton, Qt::LeftButton);
    const QString t = p.rezultat->text();
    EXPECT_TRUE(t.endsWith(u' ' + limbi::tr("Utilization {u:g}%.", {{"u", 0.0}})))
        << t.toStdString();
    EXPECT_FALSE(t.contains("-0")) << t.toStdString();
}

TEST_F(PaginaNesting, RefusalsComeInOrderAndChangeNothing) {
    foaie_si_piese(2);
    DocherNesting& p = pagina_();
    CautareFalsa fals;
    p.cautare = std::ref(fals);
    const QByteArray inainte = text();
    const qsizetype pasi0 = pasi();
    struct Caz {
        const char *distanta, *margine, *gap, *prag;
        int mod;
        const char* timp;
        QString mesaj;
    };
    const Caz cazuri[] = {
        {"x", "-1", "z", "x", 0, "",
         limbi::tr("{nume}: type a number in mm (e.g. 6).",
                   {{"nume", limbi::tr("Spacing between pieces")}})},
        {"6", "-1", "z", "x", 0, "",
         limbi::tr("{nume} cannot be negative.", {{"nume", limbi::tr("Margin")}})},
        {"6", "5", "z", "x", 0, "",
         limbi::tr("{nume}: type a number in mm (e.g. 6).",
                   {{"nume", limbi::tr("Gap between sheets")}})},
        {"6", "5", "500", "x", 0, "",
         limbi::tr("Rotate 90° at the end: choose no / auto or type a percentage (e.g. 80).")},
        {"6", "5", "500", "no", 1, "q",
         limbi::tr("Compaction time: type a number of seconds (e.g. 15).")},
        {"6", "5", "500", "no", 1, "1e308",
         limbi::tr("Compaction time: {text} s is too long (at most {max} s).",
                   {{"text", "1e308"}, {"max", "1000000000"}})},
        // One piece to a sheet, each on a copy of its own, is no layout.
        {"1e9", "5", "500", "no", 0, "q",
         limbi::tr("{nume}: {d:g} mm is larger than the target {tinta} ({w:g} x {h:g} mm).",
                   {{"nume", limbi::tr("Spacing between pieces")},
                    {"d", 1e9},
                    {"tinta", "S"},
                    {"w", 1000.0},
                    {"h", 500.0}})},
        {"6", "300", "500", "no", 0, "q",
         limbi::tr("With a {marg:g} mm margin nothing is left of the target.", {{"marg", 300.0}})},
    };
    alege(p.rotiri, 1);
    clic(p.copii); // off: the gap is still tested
    for (const Caz& c : cazuri) {
        scrie_text(p.distanta, c.distanta);
        scrie_text(p.margine, c.margine);
        p.dist_placi->setEditText(c.gap);
        scrie_text(p.rot_plus, c.prag);
        alege(p.mod, c.mod);
        p.timp->setEditText(c.timp);
        QTest::mouseClick(p.buton, Qt::LeftButton);
        EXPECT_EQ(p.rezultat->text(), c.mesaj);
    }
    EXPECT_EQ(fals.apeluri, 0);
    EXPECT_EQ(text(), inainte);
    EXPECT_EQ(pasi(), pasi0);
    // The last refusal came after the settings were written.
    EXPECT_EQ(setari_program().value("nest_margine").toString(), "\"300\"");
    EXPECT_EQ(setari_program().value("nest_rotiri_i").toString(), "1");
    EXPECT_EQ(setari_program().value("nest_copii").toString(), "false");
}

TEST_F(PaginaNesting, CopiesUntilEverythingFitsInOneUndoStep) {
    foaie_si_piese(7); // three fit on a sheet
    DocherNesting& p = pagina_();
    CautareFalsa fals;
    fals.info.seteaza("cost_start", nest_drept::Cheie{120000, 4, 0, 0, 200, 900});
    fals.info.seteaza("cost", nest_drept::Cheie{120000, 4, 0, 0, 200, 900});
    fals.info.seteaza("umplere", 36.0);
    p.cautare = std::ref(fals);
    const QByteArray inainte = text();
    const qsizetype pasi0 = pasi();
    QTest::mouseClick(p.buton, Qt::LeftButton);
    EXPECT_EQ(fals.piese_primite, (std::vector<size_t>{7, 4, 1}));
    EXPECT_EQ(pasi(), pasi0 + 1);
    EXPECT_EQ(p.rezultat->text(),
              limbi::tr("Placed {n} of {total} pieces.", {{"n", 7}, {"total", 7}}) + u' ' +
                  limbi::tr("Sheets used: {k} (the original and {c} copies to the right).",
                            {{"k", 3}, {"c", 2}}) +
                  u' ' + limbi::tr("Utilization {u:g}%.", {{"u", 36.0}}));
    EXPECT_EQ(mesaje.back(), p.rezultat->text());
    // Copies stand at k x (1000 + 500) from the sheet, every piece selected.
    std::vector<double> x;
    for (const model::FormaPtr& s : ed.doc->forme)
        if (s->nume != "S" && !s->nume.startsWith('P')) x.push_back(cutie(s->nume)[0]);
    EXPECT_EQ(x, (std::vector<double>{1500, 3000}));
    EXPECT_EQ(ed.selectie.size(), 7);
    ed.anuleaza();
    EXPECT_EQ(text(), inainte);
}

// What is typed is what the run uses: each box's list holds longer numbers
// that begin with the digit typed (10, 100, 70%), and none of them is taken
// in its place.
TEST_F(PaginaNesting, ATypedNumberIsWhatTheRunUses) {
    foaie_si_piese(7);
    DocherNesting& p = pagina_();
    CautareFalsa fals;
    std::vector<DocherNesting::Cerere> cereri;
    p.cautare = [&](const DocherNesting::Cerere& c, const nesting::Progres& pr) {
        DocherNesting::Cerere k;
        k.zona = geos::clona(c.zona.get());
        k.distanta = c.distanta;
        k.compactare = c.compactare;
        k.prag = c.prag;
        cereri.push_back(std::move(k));
        return fals(c, pr);
    };
    alege(p.rotiri, 1);
    alege(p.mod, 1);
    scrie_text(p.distanta, "1");
    scrie_text(p.margine, "1");
    scrie_text(p.timp, "1");
    scrie_text(p.dist_placi, "1");
    scrie_text(p.rot_plus, "7");
    for (QComboBox* c : {p.distanta, p.margine, p.timp, p.dist_placi})
        EXPECT_EQ(c->currentText(), "1");
    EXPECT_EQ(p.rot_plus->currentText(), "7");
    QTest::mouseClick(p.buton, Qt::LeftButton);
    ASSERT_EQ(cereri.size(), 3u);
    const DocherNesting::Cerere& c = cereri.front();
    EXPECT_EQ(c.distanta, 1.0);
    EXPECT_EQ(c.compactare, 1.0);
    EXPECT_EQ(c.prag.fel, nesting::PragRotire::Fel::fractie);
    EXPECT_DOUBLE_EQ(c.prag.fractie, 0.07);
    const geos::Anvelopa z = geos::anvelopa(c.zona.get());
    EXPECT_DOUBLE_EQ(z.xmin, 1.0);
    EXPECT_DOUBLE_EQ(z.xmax, 999.0);
    // The copies stand 1 mm apart.
    std::vector<double> x;
    for (const model::FormaPtr& s : ed.doc->forme)
        if (s->nume != "S" && !s->nume.startsWith('P')) x.push_back(cutie(s->nume)[0]);
    EXPECT_EQ(x, (std::vector<double>{1001, 2002}));
    EXPECT_EQ(setari_program().value("nest_distanta").toString(), "\"1\"");
}

// With the real search: a piece whose size overflows is in error, left out
// of the pieces and named in the report; it stays where it was, and no copy
// of the sheet is made for it.
TEST_F(PaginaNesting, APieceWithoutAFiniteSizeStaysWhereItWas) {
    foaie_si_piese(1);
    ed.doc->adauga(dreptunghi("N", "2000", "600", "1e308*10", "50"));
    ed.recalculeaza();
    ed.selecteaza({"P0", "N", "S"});
    const model::Json n0 = f("N").to_dict();
    DocherNesting& p = pagina_();
    QTest::mouseClick(p.buton, Qt::LeftButton);
    const QString t = p.rezultat->text();
    EXPECT_TRUE(t.startsWith(limbi::tr("Placed {n} of 1 piece.", {{"n", 1}}))) << t.toStdString();
    EXPECT_TRUE(t.endsWith(u' ' + limbi::tr("{n} left out: it is in error.", {{"n", "N"}})))
        << t.toStdString();
    EXPECT_EQ(f("N").to_dict(), n0);
    const auto c = cutie("P0");
    EXPECT_GE(c[0], 0.0);
    EXPECT_LE(c[2], 1000.0);
    EXPECT_EQ(ed.doc->forme.size(), 3);
}

// With the real search: an empty sheet, a 10 x 10 piece, and on the sheet,
// unselected, a rectangle 1e100 wide. Its box is NaN, which passes every
// "inside the sheet" test: its outline, a polygon of 1e101 mm2, reached the
// nester as an obstacle. The piece is placed on the sheet, and the report
// names the shape left out; not the shapes in error 3 m away, which were
// no part of the job.
TEST_F(PaginaNesting, AShapeInErrorIsNoObstacle) {
    ed.doc->adauga(drept("S", 0, 0, 1000, 500));
    ed.doc->adauga(drept("P", 2000, 0, 10, 10));
    ed.doc->adauga(dreptunghi("D7", "20", "0", "1e100", "10"));
    ed.doc->adauga(dreptunghi("D8", "4000", "0", "1e100", "10"));
    ed.doc->adauga(dreptunghi("D9", "4000", "100", "lipsa", "10"));
    ed.recalculeaza();
    ed.selecteaza({"P", "S"});
    DocherNesting& p = pagina_();
    QTest::mouseClick(p.buton, Qt::LeftButton);
    const QString t = p.rezultat->text();
    EXPECT_TRUE(t.startsWith(limbi::tr("Placed {n} of 1 piece.", {{"n", 1}}))) << t.toStdString();
    EXPECT_TRUE(t.endsWith(u' ' + limbi::tr("{n} left out: it is in error.", {{"n", "D7"}})))
        << t.toStdString();
    const auto c = cutie("P");
    EXPECT_GE(c[0], 0.0);
    EXPECT_LE(c[2], 1000.0);
    EXPECT_LE(c[3], 500.0);
    EXPECT_EQ(ed.doc->forme.size(), 5);
}

TEST_F(PaginaNesting, AnEmptyCopyIsDeletedAgain) {
    foaie_si_piese(2);
    DocherNesting& p = pagina_();
    CautareFalsa fals;
    fals.pe_foaie = 0;
    p.cautare = std::ref(fals);
    const QByteArray inainte = text();
    QTest::mouseClick(p.buton, Qt::LeftButton);
    EXPECT_EQ(fals.apeluri, 2); // the sheet, then one copy that took nothing
    EXPECT_EQ(text(), inainte);
    EXPECT_EQ(p.rezultat->text(),
              limbi::tr("Placed {n} of {total} pieces.", {{"n", 0}, {"total", 2}}) + u' ' +
                  limbi::tr("{n} do not fit (they stay where they were, selected).", {{"n", 2}}));
    EXPECT_EQ(ed.selectie, (QStringList{"P0", "P1"}));
}

TEST_F(PaginaNesting, AtMostTwoHundredCopies) {
    foaie_si_piese(205);
    DocherNesting& p = pagina_();
    CautareFalsa fals;
    fals.pe_foaie = 1;
    p.cautare = std::ref(fals);
    QTest::mouseClick(p.buton, Qt::LeftButton);
    EXPECT_EQ(fals.apeluri, 201);
    EXPECT_TRUE(p.rezultat->text().contains("201"));
}

TEST_F(PaginaNesting, StopEndsTheRunWithWhatWasPlaced) {
    foaie_si_piese(5);
    DocherNesting& p = pagina_();
    CautareFalsa fals;
    fals.pe_foaie = 2;
    fals.asteapta_la = 1; // the first copy waits for Stop
    fals.info.seteaza("cost_start", nest_drept::Cheie{60000, 1, 0, 0, 200, 900});
    fals.info.seteaza("cost", nest_drept::Cheie{0, 0, 1, 200, 0, 900});
    fals.info.seteaza("ordini", 12.0);
    fals.info.seteaza("secunde", 4.5);
    fals.info.seteaza("umplere_start", 24.0);
    fals.info.seteaza("umplere", 36.0);
    fals.info.seteaza("rotite", 1.0);
    fals.info.seteaza("prag", 40.0);
    p.cautare = std::ref(fals);
    int valoare_zero = -1;
    // Looks for the run's dialog while the copy's search waits, then stops it.
    std::function<void()> incearca = [&] {
        QProgressDialog* d = p.dialog;
        if (!d || fals.apeluri < 2) {
            QTimer::singleShot(5, &p, incearca);
            return;
        }
        QTest::qWait(20);
        valoare_zero = d->value();
        EXPECT_EQ(d->labelText(), "waiting");
        EXPECT_EQ(d->windowTitle(), limbi::tr("Nesting"));
        EXPECT_EQ(d->windowModality(), Qt::WindowModal);
        QPushButton* stop = nullptr;
        for (QPushButton* b : d->findChildren<QPushButton*>())
            if (b->text() == limbi::tr("Stop")) stop = b;
        ASSERT_NE(stop, nullptr);
        QTest::mouseClick(stop, Qt::LeftButton);
    };
    QTimer::singleShot(0, &p, incearca);
    QTest::mouseClick(p.buton, Qt::LeftButton);
    EXPECT_EQ(fals.apeluri, 2);
    EXPECT_EQ(valoare_zero, 0); // (0, 0) is a bar at 0
    EXPECT_EQ(p.rezultat->text(),
              limbi::tr("Placed {n} of {total} pieces.", {{"n", 4}, {"total", 5}}) + u' ' +
                  limbi::tr("Sheets used: 2 (the original and 1 copy to the right).") + u' ' +
                  limbi::tr("1 does not fit (it stays where it was, selected).") + u' ' +
                  limbi::tr("Utilization {a:g}% -> {b:g}% (compaction searched for {s:g} s).",
                            {{"a", 24.0}, {"b", 36.0}, {"s", 4.5}}) +
                  u' ' + limbi::tr("Rotated by 90°: {n}", {{"n", 1}}) +
                  limbi::tr(" (after {prag:g}% covered).", {{"prag", 40.0}}));
    EXPECT_EQ(ed.selectie, (QStringList{"P4"}));
    EXPECT_EQ(p.dialog, nullptr);
}

TEST_F(PaginaNesting, AGeometryErrorStopsTheRunKeepingOneStep) {
    foaie_si_piese(2);
    DocherNesting& p = pagina_();
    int n = 0;
    p.cautare = [&n](const DocherNesting::Cerere& c, const nesting::Progres&) -> nesting::Rezultat {
        if (n++ == 0) {
            nesting::Rezultat r;
            r.asezari.seteaza(0, {0, 10, 10});
            r.afara = {1};
            (void)c;
            return r;
        }
        throw geos::EroareGeos(QStringLiteral("bad outline"));
    };
    const qsizetype pasi0 = pasi();
    QTest::mouseClick(p.buton, Qt::LeftButton);
    EXPECT_EQ(p.rezultat->text(), limbi::tr("Nesting stopped: {e}", {{"e", "bad outline"}}));
    EXPECT_EQ(pasi(), pasi0 + 1);
    EXPECT_EQ(p.dialog, nullptr);
}

// The compaction fragment: the first case that holds decides.
TEST_F(PaginaNesting, CompactionFragments) {
    using nest_drept::Cheie;
    struct Caz {
        Cheie start, cost;
        double folosit_start, folosit;
        QString asteptat;
    };
    const QString dir = limbi::tr("in height");
    const Caz cazuri[] = {
        {{0, 0, 0, 500, -10, 900},
         {0, 0, 0, 400, -10, 900},
         500,
         400,
         limbi::tr("Compaction ({s:g} s) squeezed the pieces: {b:g} mm used instead of {a:g} mm "
                   "{directia}.",
                   {{"s", 3.0}, {"b", 400.0}, {"a", 500.0}, {"directia", dir}})},
        {{0, 0, 0, 500, -10, 900},
         {0, 0, 0, 500, -12, 900},
         500,
         500,
         limbi::tr("Compaction ({s:g} s) found a layout with a larger free remnant.",
                   {{"s", 3.0}})},
        {{0, 0, 0, 500, -10, 900},
         {0, 0, 0, 500, -10, 900},
         500,
         500,
         limbi::tr("Compaction ({s:g} s) found nothing denser; the simple layout was kept.",
                   {{"s", 3.0}})},
    };
    for (const Caz& c : cazuri) {
        ed.doc = std::make_shared<model::Document>();
        ed.recalculeaza();
        foaie_si_piese(1);
        DocherNesting& p = pagina_();
        CautareFalsa fals;
        fals.info.seteaza("cost_start", c.start);
        fals.info.seteaza("ordini", 3.0);
        fals.info.seteaza("secunde", 3.0);
        fals.info.seteaza("cost", c.cost);
        fals.info.seteaza("vertical", false);
        fals.info.seteaza("folosit_start", c.folosit_start);
        fals.info.seteaza("folosit", c.folosit);
        fals.info.seteaza("umplere", 50.0);
        p.cautare = std::ref(fals);
        QTest::mouseClick(p.buton, Qt::LeftButton);
        EXPECT_TRUE(p.rezultat->text().endsWith(c.asteptat)) << p.rezultat->text().toStdString();
    }
}

// Ctrl+D copies 20 mm off their originals overlap them: each pair is placed
// as one rigid piece, and the page and the report say so before and after.
TEST_F(PaginaNesting, OverlappingShapesAreCountedAsTheOnePieceTheyMake) {
    pune({drept("S", 0, 0, 2440, 1220), drept("A", 3000, 0, 300, 200),
          drept("A2", 3020, 20, 300, 200), drept("B", 4000, 0, 300, 200),
          drept("B2", 4020, 20, 300, 200), drept("C", 5000, 0, 100, 100)});
    DocherNesting& p = pagina_();
    CautareFalsa fals;
    p.cautare = std::ref(fals);
    ed.selecteaza({"A", "A2", "B", "B2", "C", "S"});
    const limbi::Valori v = {{"n", 5}, {"k", 3}, {"tinta", "S"}, {"w", 2440.0}, {"h", 1220.0}};
    EXPECT_EQ(p.stare->text(),
              limbi::tr("<b>{n} shapes / groups in {k} pieces</b> to place in <b>{tinta}</b> "
                        "({w:g} x {h:g} mm): shapes that overlap are nested together.",
                        v));
    p.grab().save(captura("nesting_piese_unite.png"));
    QTest::mouseClick(p.buton, Qt::LeftButton);
    EXPECT_EQ(fals.piese_primite, (std::vector<size_t>{3}));
    EXPECT_EQ(p.rezultat->text(),
              limbi::tr("Placed {n} of {total} pieces.", {{"n", 3}, {"total", 3}}) + u' ' +
                  limbi::tr("{n} shapes / groups in {k} pieces: shapes that overlap are "
                            "nested together.",
                            {{"n", 5}, {"k", 3}}));
    QCoreApplication::processEvents();
    p.grab().save(captura("nesting_piese_unite_rezultat.png"));

    // Singular forms: one shape, one piece; two shapes merged into one piece.
    ed.selecteaza({"C", "S"});
    EXPECT_EQ(
        p.stare->text(),
        limbi::tr("<b>1 shape / group</b> to place in <b>{tinta}</b> ({w:g} x {h:g} mm).", v));
    QTest::mouseClick(p.buton, Qt::LeftButton);
    EXPECT_EQ(p.rezultat->text(), limbi::tr("Placed {n} of 1 piece.", {{"n", 1}}));
    ed.selecteaza({"B", "B2", "S"});
    EXPECT_EQ(p.stare->text(),
              limbi::tr("<b>{n} shapes / groups in 1 piece</b> to place in <b>{tinta}</b> "
                        "({w:g} x {h:g} mm): shapes that overlap are nested together.",
                        {{"n", 2}, {"tinta", "S"}, {"w", 2440.0}, {"h", 1220.0}}));
    QTest::mouseClick(p.buton, Qt::LeftButton);
    EXPECT_EQ(p.rezultat->text(),
              limbi::tr("Placed {n} of 1 piece.", {{"n", 1}}) + u' ' +
                  limbi::tr("{n} shapes / groups in 1 piece: shapes that overlap are nested "
                            "together.",
                            {{"n", 2}}));
}

// The page's own rule after a run: the laid-out pieces are selected, and a
// Shift-click on the sheet under them adds the sheet as the target instead of
// trading the pieces for it.
TEST_F(PaginaNesting, ShiftClickOnTheSheetUnderLaidOutPiecesMakesItTheTarget) {
    pune({drept("S", 0, 0, 1000, 500), drept("P0", 20, 20, 300, 200),
          drept("P1", 400, 20, 300, 200)});
    DocherNesting& p = pagina_();
    pl->tot();
    ed.selecteaza({"P0", "P1"});
    // On the sheet's top edge, away from both pieces.
    const QPoint muchie = pl->la_ecran(850, 500).toPoint();
    QTest::mouseClick(pl.get(), Qt::LeftButton, Qt::ShiftModifier, muchie);
    EXPECT_EQ(ed.selectie, (QStringList{"P0", "P1", "S"}));
    EXPECT_TRUE(p.buton->isEnabled()) << p.stare->text().toStdString();
    QCoreApplication::processEvents();
    p.grab().save(captura("nesting_shift_pe_foaie.png"));
    // Elsewhere the canvas keeps its rule: the enclosing shape takes the place
    // of what it encloses.
    p.hide();
    ed.selecteaza({"P0", "P1"});
    QTest::mouseClick(pl.get(), Qt::LeftButton, Qt::ShiftModifier, muchie);
    EXPECT_EQ(ed.selectie, (QStringList{"S"}));
}

// A re-run with copies off: what does not fit any more lay on the sheet, under
// the new layout; it goes below the drawing, in one undo step with the rest.
TEST_F(PaginaNesting, PiecesLeftOverOnTheSheetAreMovedOffIt) {
    pune({drept("S", 0, 0, 1000, 500), drept("P0", 10, 10, 300, 200),
          drept("P1", 330, 10, 300, 200), drept("P2", 650, 10, 300, 200),
          drept("P3", 10, 250, 300, 200), drept("Q", 2000, 0, 300, 200)});
    DocherNesting& p = pagina_();
    CautareFalsa fals;
    fals.pe_foaie = 2;
    p.cautare = std::ref(fals);
    clic(p.copii);
    ASSERT_FALSE(p.copii->isChecked());
    ed.selecteaza({"P0", "P1", "P2", "P3", "Q", "S"});
    const QByteArray inainte = text();
    const qsizetype pasi0 = pasi();
    QTest::mouseClick(p.buton, Qt::LeftButton);
    const QStringList ramase = ed.selectie;
    ASSERT_EQ(ramase.size(), 3) << p.rezultat->text().toStdString();
    EXPECT_TRUE(p.rezultat->text().contains(limbi::tr(
        "{n} do not fit: they were moved off the sheet, below the drawing, selected.", {{"n", 2}})))
        << p.rezultat->text().toStdString();
    EXPECT_TRUE(
        p.rezultat->text().contains(limbi::tr("1 does not fit (it stays where it was, selected).")))
        << p.rezultat->text().toStdString();
    // Nothing left over lies on the sheet or on another left-over piece.
    std::vector<calcul::Cutie> cutii;
    for (const QString& n : ramase) {
        const auto c = cutie(n);
        if (n != "Q") {
            EXPECT_LT(c[3], 0.0) << n.toStdString();
        }
        for (const calcul::Cutie& b : cutii)
            EXPECT_TRUE(c[0] >= b[2] || b[0] >= c[2] || c[1] >= b[3] || b[1] >= c[3]);
        cutii.push_back(c);
    }
    EXPECT_EQ(cutie("Q")[0], 2000.0);
    EXPECT_EQ(pasi(), pasi0 + 1);
    pl->tot();
    QCoreApplication::processEvents();
    pl->grab().save(captura("nesting_ramase_sub_desen.png"));
    p.grab().save(captura("nesting_ramase_pagina.png"));
    ed.anuleaza();
    EXPECT_EQ(text(), inainte);
}

// A piece longer than the sheet at every angle it may take: no copy is made
// (and searched) for it, the other pieces are nested as before.
TEST_F(PaginaNesting, NoCopyForAPieceNoSheetCanHold) {
    pune({drept("S", 0, 0, 1000, 500), drept("P0", 2000, 0, 300, 200),
          drept("L", 2000, 600, 1500, 100)});
    DocherNesting& p = pagina_();
    CautareFalsa fals;
    p.cautare = std::ref(fals);
    ASSERT_TRUE(p.copii->isChecked());
    ed.selecteaza({"P0", "L", "S"});
    QTest::mouseClick(p.buton, Qt::LeftButton);
    EXPECT_EQ(fals.apeluri, 1);
    EXPECT_EQ(ed.doc->forme.size(), 3);
    EXPECT_EQ(ed.selectie, (QStringList{"L"}));
    EXPECT_EQ(p.rezultat->text(),
              limbi::tr("Placed {n} of {total} pieces.", {{"n", 1}, {"total", 2}}) + u' ' +
                  limbi::tr("1 does not fit (it stays where it was, selected)."));

    // One that fits a copy still gets one, and the long piece is not offered to it.
    fals.apeluri = 0;
    fals.pe_foaie = 1;
    fals.piese_primite.clear();
    ed.doc->adauga(drept("P1", 2000, 900, 300, 200));
    ed.doc->adauga(drept("P2", 2400, 900, 300, 200));
    ed.recalculeaza();
    ed.selecteaza({"P1", "P2", "L", "S"});
    QTest::mouseClick(p.buton, Qt::LeftButton);
    EXPECT_EQ(fals.piese_primite, (std::vector<size_t>{3, 1}));
    EXPECT_EQ(ed.selectie, (QStringList{"L"}));
}
