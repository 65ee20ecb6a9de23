// The simulation window on the path without GL, as a user drives it: the
// toolbar keys, the timeline, the rows, the detail and closing.

#include "ajutor_sim.h"
#include "comun/asteapta.h"
#include "limbi/limbi.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTemporaryDir>
#include <QToolBar>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <span>

using namespace sim_test;
using simulare::Problema;

namespace {

class Fereastra : public MediuSim {
protected:
    // Windows delete themselves when closed: the pointer says whether it is gone.
    QPointer<FereastraSim> f;
    void TearDown() override {
        delete f.data();
        MediuSim::TearDown();
    }
    FereastraSim& fa(const Pregatit& p = pregatit(program_buzunar())) {
        f = new FereastraSim(nullptr, QStringLiteral("test"), p);
        return *f;
    }
    FereastraSim& arata(const Pregatit& p = pregatit(program_buzunar())) {
        fa(p);
        f->resize(1000, 700);
        f->show();
        QApplication::setActiveWindow(f);
        EXPECT_TRUE(QTest::qWaitForWindowActive(f));
        return *f;
    }
    // The rows of the Checks card, one a line.
    std::string verificari() const {
        QStringList r;
        for (int i = 0; i < f->l_prob->count(); ++i)
            r << f->l_prob->item(i)->text();
        return r.join(u'\n').toStdString();
    }
    // The stock's height at (x, y), once played to its end.
    float z_la_sfarsit(double x, double y) {
        f->_du_la(f->prog->total);
        const simulare::Material& m = *f->mat;
        return m.z(static_cast<int>((y - m.y0) / m.pas), static_cast<int>((x - m.x0) / m.pas));
    }
    void salveaza(const QString& nume) {
        f->resize(1200, 800);
        const QString dir = QCoreApplication::applicationDirPath() + QStringLiteral("/desen");
        QDir().mkpath(dir);
        f->grab().save(dir + u'/' + nume);
    }
    QAction* actiune(const QString& sfat_incepe) {
        for (QAction* a : f->bara->actions())
            if (a->toolTip().startsWith(sfat_incepe)) return a;
        return nullptr;
    }
};

TEST_F(Fereastra, OpensStoppedOnTheFinishedJob) {
    fa();
    EXPECT_EQ(f->windowTitle(), "3D simulation - test");
    EXPECT_TRUE(f->testAttribute(Qt::WA_DeleteOnClose));
    EXPECT_FALSE(f->ruleaza);
    EXPECT_EQ(f->slider->value(), 10000);
    EXPECT_TRUE(f->l_total->text().endsWith("   100%")) << f->l_total->text().toStdString();
    EXPECT_EQ(f->a_start->text(), "Play");
    // Offscreen there is no GL: the message stands in place of the view.
    EXPECT_EQ(f->vedere, nullptr);
    EXPECT_EQ(f->stiva->currentWidget(), f->l_fara_gl);
    EXPECT_TRUE(f->l_fara_gl->text().startsWith(
        "The 3D view cannot start on this computer (OpenGL 3.3 is needed): "));
    EXPECT_EQ(f->l_linie->text(), "Line 11:  G0 Z5");
    // The block: the pocket's sweep grown by the radius and the margin.
    EXPECT_EQ(f->cutie, (simulare::Cutie{-3, -3, 66, 56}));
    EXPECT_EQ(f->cb_viteza->count(), 9);
    EXPECT_EQ(f->cb_viteza->itemText(8), "500×");
    EXPECT_EQ(f->cb_pas->itemText(0), "Automatic (0.1 mm)");
    EXPECT_EQ(f->cb_pas->itemData(0), QVariant());
    EXPECT_EQ(f->cb_pas->itemData(2).toDouble(), 0.25);
    EXPECT_EQ(actiune("The finished job")->toolTip(), "The finished job  (End)");
    EXPECT_EQ(actiune("One move back")->text(), "");
    // Tools and operations.
    ASSERT_EQ(f->l_scule->count(), 1);
    EXPECT_EQ(f->l_scule->item(0)->text(), "T1 Flat end mill 6 mm");
    ASSERT_EQ(f->l_op->count(), 1);
    EXPECT_EQ(f->l_op->item(0)->data(Qt::UserRole).toInt(), 4);
    EXPECT_EQ(f->l_op->item(0)->toolTip(), "Go to the start of this operation");
    const QString info = f->l_info->text();
    EXPECT_TRUE(info.contains("66 × 56 × 18 mm")) << info.toStdString();
    EXPECT_TRUE(info.contains("0.1 mm (369,600 points)")) << info.toStdString();
}

TEST_F(Fereastra, TheJobCardOfABigBlock) {
    // 400 × 300 after the margin and radius: 0.25 mm, 1,920,000 points.
    Pregatit p = pregatit(QStringLiteral("T1 M6\nG0 X13 Y13 Z5\nG1 Z-1 F600\nG1 X387 Y287\n"));
    p.nume_post = QStringLiteral("<b>Mine</b>");
    fa(p);
    EXPECT_EQ(f->cutie, (simulare::Cutie{0, 0, 400, 300}));
    EXPECT_EQ(f->cb_pas->itemText(0), "Automatic (0.25 mm)");
    EXPECT_EQ(f->cb_pas->itemText(1), "0.1 mm (slow)");
    EXPECT_EQ(f->cb_pas->itemText(2), "0.25 mm");
    const QString info = f->l_info->text();
    EXPECT_TRUE(info.contains("400 × 300 × 18 mm")) << info.toStdString();
    EXPECT_TRUE(info.contains("0.25 mm (1,920,000 points)")) << info.toStdString();
    EXPECT_TRUE(info.contains("the toolpaths + 10 mm around"));
    EXPECT_TRUE(info.contains("&lt;b&gt;Mine&lt;/b&gt;")) << info.toStdString();
}

TEST_F(Fereastra, ChecksCardOrderAndTitle) {
    struct Caz {
        std::vector<Problema> probleme;
        QStringList randuri;
        QString titlu, culoare;
    };
    const auto w = [](int l, const char* m) {
        return Problema{Problema::Gravitate::atentie, l, m};
    };
    const auto e = [](int l, const char* m) { return Problema{Problema::Gravitate::grav, l, m}; };
    const std::vector<Caz> cazuri{
        {{}, {"No problem found."}, "Checks: all good", fereastra_sim::VERDE},
        {{w(0, "a"), w(4, "b")}, {"a", "Line 4: b"}, "Checks: 2 to look at", fereastra_sim::GALBEN},
        {{w(0, "w1"), e(5, "e1"), w(0, "w2"), e(0, "e2"), w(6, "w3")},
         {"Line 5: e1", "e2", "w1", "w2", "Line 6: w3"},
         "Checks: 2 to fix",
         fereastra_sim::ROSU},
    };
    for (const Caz& c : cazuri) {
        // A program without tool changes or cuts adds no problems of its own.
        fa(pregatit(QStringLiteral("G0 X1 Y1 Z5\n"), c.probleme));
        QStringList r;
        for (int i = 0; i < f->l_prob->count(); ++i)
            r << f->l_prob->item(i)->text();
        EXPECT_EQ(r, c.randuri);
        auto* t = qobject_cast<QLabel*>(f->c_prob->lay->itemAt(0)->widget());
        EXPECT_EQ(t->text(), c.titlu);
        EXPECT_TRUE(t->styleSheet().contains(c.culoare));
        delete f.data();
    }
}

// A problem on every line of a long program made a row each: a million
// rows held the window up for minutes and took gigabytes. The cards list
// the first thousand and a row with the count of the rest; the title still
// counts them all.
TEST_F(Fereastra, LongListsShowTheirFirstRowsAndTheCountOfTheRest) {
    // 3000 rapid moves through the stock, and 1500 tool changes.
    QString t = QStringLiteral("G21 G90\nT1 M06\nM03 S18000\nG0 X0 Y0 Z5\nG1 Z-1 F600\n");
    for (int i = 0; i < 3000; ++i)
        t += QStringLiteral("G0 X%1 Y0\n").arg(i % 2 ? 40 : 0);
    for (int i = 0; i < 1500; ++i)
        t += QStringLiteral("T%1 M06\n").arg(i + 2);
    fa(pregatit(t + QStringLiteral("M30\n")));
    int grave = 0;
    for (const Problema& p : f->probleme)
        if (p.gravitate == Problema::Gravitate::grav) ++grave;
    ASSERT_GE(grave, 3000);
    const auto ultima = [](QListWidget* l) { return l->item(l->count() - 1); };
    ASSERT_EQ(f->l_prob->count(), 1001);
    EXPECT_EQ(f->l_prob->item(0)->text(),
              "Line 6: Rapid move through the material (at Z-1.0): the tool can break.");
    EXPECT_EQ(ultima(f->l_prob)->text(),
              QStringLiteral("… and %1 more, not listed")
                  .arg(QLocale(QLocale::English).toString(f->probleme.size() - 1000)));
    EXPECT_FALSE(ultima(f->l_prob)->data(Qt::UserRole).isValid());
    auto* titlu = qobject_cast<QLabel*>(f->c_prob->lay->itemAt(0)->widget());
    EXPECT_EQ(titlu->text(), QStringLiteral("Checks: %1 to fix").arg(grave));
    ASSERT_EQ(f->l_scule->count(), 1001);
    EXPECT_EQ(ultima(f->l_scule)->text(), "… and 501 more, not listed");
    // The row of the rest leads nowhere.
    const double acum = f->prog->t;
    f->l_prob->itemClicked(ultima(f->l_prob));
    EXPECT_EQ(f->prog->t, acum);
}

// The program read once, on the way, by the preparation: the window built
// from that reading is the window built from the text, and a reading told
// to stop gives nothing. The reading's thread lays out the timeline too (a
// million moves held the window's thread up for seconds): the window takes
// it, and cuts the same stock with it.
TEST_F(Fereastra, AWindowFromAReadingDoneBefore) {
    Pregatit p = pregatit(program_buzunar(), {{Problema::Gravitate::atentie, 0, "din lucrare"}});
    fa(p);
    const simulare::Cutie cutie = f->cutie;
    const std::vector<Problema> probleme = f->probleme;
    const QStringList linii = f->linii;
    const simulare::Tablou stoc = f->mat->copie();
    const double total = f->prog->total;
    delete f.data();

    p.citire = simulare::citeste(p.text, p.z_sus);
    std::vector<double> spuse;
    std::optional<fereastra_sim::Citit> c = fereastra_sim::citeste_programul(p, [&](double x) {
        spuse.push_back(x);
        return true;
    });
    ASSERT_TRUE(c);
    EXPECT_FALSE(p.citire) << "taken over, not copied";
    EXPECT_TRUE(std::is_sorted(spuse.begin(), spuse.end()));
    EXPECT_EQ(spuse.back(), 1.0);
    ASSERT_TRUE(c->prog);
    const simulare::Program* facut = c->prog.get();
    f = new FereastraSim(nullptr, QStringLiteral("test"), p, std::move(*c));
    EXPECT_EQ(f->cutie, cutie);
    EXPECT_EQ(f->probleme, probleme);
    EXPECT_EQ(f->linii, linii);
    EXPECT_EQ(f->slider->value(), 10000);
    EXPECT_EQ(f->prog.get(), facut) << "laid out again on the window's thread";
    EXPECT_EQ(f->prog->total, total);
    EXPECT_TRUE(f->mat->z.identic(stoc));
    // A detail chosen after takes a timeline of its own.
    f->cb_pas->setCurrentIndex(f->cb_pas->findData(2.0));
    EXPECT_NE(f->prog.get(), facut);
    EXPECT_EQ(f->mat->pas, 2.0);

    for (const double pana : {0.0, 0.5, 0.9, 0.99}) {
        Pregatit q = pregatit(program_buzunar());
        EXPECT_FALSE(fereastra_sim::citeste_programul(q, [pana](double x) { return x <= pana; }))
            << pana;
    }
}

TEST_F(Fereastra, TimesAndDefaultSpeeds) {
    struct T {
        double s;
        const char* text;
    };
    for (const T& t :
         {T{0, "0:00"}, T{125, "2:05"}, T{59.4, "0:59"}, T{59.5, "1:00"}, T{60.5, "1:00"},
          T{598.5, "9:58"}, T{599.5, "10:00"}, T{3599.5, "1:00:00"}, T{3600, "1:00:00"},
          T{3725, "1:02:05"}, T{36000, "10:00:00"}, T{3600.0 * 1234 + 61, "1234:01:01"},
          T{-125, "-2:05"}, T{simulare::TIMP_MAX - 1, "277777777777:46:39"},
          // Past the clock's stop, and past what 64 bits hold: never a number.
          T{simulare::TIMP_MAX, "beyond reading"}, T{-simulare::TIMP_MAX, "beyond reading"},
          T{9.3e18, "beyond reading"}, T{-1e19, "beyond reading"}, T{HUGE_VAL, "beyond reading"},
          T{std::nan(""), "beyond reading"}})
        EXPECT_EQ(fereastra_sim::_timp(t.s), t.text) << t.s;
    fa();
    struct V {
        double total;
        int viteza;
    };
    for (const V& v :
         {V{600, 20}, V{1800, 50}, V{2700, 100}, V{3600, 100}, V{42, 1}, V{0, 1}, V{43, 2}}) {
        f->prog->total = v.total;
        f->_viteza_implicita();
        EXPECT_EQ(f->cb_viteza->currentData().toInt(), v.viteza) << v.total;
    }
}

TEST_F(Fereastra, PlaybackFollowsTheClockAndTheSpeed) {
    fa();
    const double total = f->prog->total;
    ASSERT_GT(total, 10);
    f->cb_viteza->setCurrentIndex(1); // 2×: restarts the clock
    f->_start_stop();                 // on the finished job: from the start again
    EXPECT_TRUE(f->ruleaza);
    EXPECT_EQ(f->a_start->text(), "Pause");
    EXPECT_EQ(f->prog->t, 0.0);
    ceas += 1500;
    f->_tic();
    EXPECT_NEAR(f->prog->t, 3.0, 1e-12);
    EXPECT_EQ(f->slider->value(), static_cast<int>(std::floor(10000 * 3.0 / total)));
    // A change of detail while playing rebuilds at the same moment and plays on.
    f->cb_pas->setCurrentIndex(4); // 1 mm
    EXPECT_TRUE(f->ruleaza);
    EXPECT_NEAR(f->prog->t, 3.0, 1e-12);
    EXPECT_EQ(f->mat->pas, 1.0);
    ceas += 1000;
    f->_tic();
    EXPECT_NEAR(f->prog->t, 5.0, 1e-12);
    // A tick past the end stops on the finished job.
    ceas += 1000000;
    f->_tic();
    EXPECT_FALSE(f->ruleaza);
    EXPECT_EQ(f->prog->t, total);
    EXPECT_EQ(f->a_start->text(), "Play");
}

TEST_F(Fereastra, StepsGoByWholeProgramLines) {
    fa();
    const auto& s = f->prog->segmente;
    std::vector<double> capete;
    for (std::size_t i = 0; i < s.size(); ++i)
        if (i + 1 == s.size() || s[i + 1].linie != s[i].linie) capete.push_back(s[i].t1);
    f->_du_la(0);
    for (double c : capete) {
        f->_pas(1);
        EXPECT_EQ(f->prog->t, c);
    }
    f->_pas(1);
    EXPECT_EQ(f->prog->t, f->prog->total);
    f->_du_la(capete[2]);
    f->_pas(-1);
    EXPECT_EQ(f->prog->t, capete[1]);
    f->_du_la(capete[0]);
    f->_pas(-1);
    EXPECT_EQ(f->prog->t, 0.0);
}

TEST_F(Fereastra, KeysWithTheFocusOnTheSliderAndOnTheMessage) {
    arata();
    const double total = f->prog->total;
    for (QWidget* w : {static_cast<QWidget*>(f->slider), static_cast<QWidget*>(f->l_fara_gl)}) {
        w->setFocus();
        QTest::keyClick(w, Qt::Key_Home);
        EXPECT_EQ(f->prog->t, 0.0);
        EXPECT_EQ(f->slider->value(), 0);
        QTest::keyClick(w, Qt::Key_Space);
        EXPECT_TRUE(f->ruleaza);
        QTest::keyClick(w, Qt::Key_Space);
        EXPECT_FALSE(f->ruleaza);
        QTest::keyClick(w, Qt::Key_Right, Qt::ControlModifier);
        EXPECT_GT(f->prog->t, 0.0);
        QTest::keyClick(w, Qt::Key_Left, Qt::ControlModifier);
        EXPECT_EQ(f->prog->t, 0.0);
        QTest::keyClick(w, Qt::Key_End);
        EXPECT_EQ(f->prog->t, total);
        QTest::keyClick(w, Qt::Key_T);
        EXPECT_FALSE(f->a_traseu->isChecked());
        QTest::keyClick(w, Qt::Key_T);
        EXPECT_TRUE(f->a_traseu->isChecked());
    }
    // Left and Right reach the window from a widget that does not take them.
    f->l_fara_gl->setFocus();
    f->_du_la(total / 2);
    QTest::keyClick(f->l_fara_gl, Qt::Key_Right);
    EXPECT_NEAR(f->prog->t, total / 2 + total / 200, 1e-9);
    QTest::keyClick(f->l_fara_gl, Qt::Key_Left);
    EXPECT_NEAR(f->prog->t, total / 2, 1e-9);
}

TEST_F(Fereastra, SliderDragsAndRowClicks) {
    Pregatit p = pregatit(program_buzunar(), {{Problema::Gravitate::atentie, 6, "here"},
                                              {Problema::Gravitate::atentie, 0, "nowhere"}});
    arata(p);
    const double total = f->prog->total;
    const QRect r = f->slider->rect();
    QTest::mouseClick(f->slider, Qt::LeftButton, {}, r.center());
    EXPECT_GT(f->prog->t, 0.0);
    QTest::mousePress(f->slider, Qt::LeftButton, {}, QPoint(2, r.center().y()));
    QTest::mouseMove(f->slider, QPoint(r.width() / 4, r.center().y()));
    QTest::mouseMove(f->slider, QPoint(r.width() - 2, r.center().y()));
    QTest::mouseRelease(f->slider, Qt::LeftButton, {}, QPoint(r.width() - 2, r.center().y()));
    EXPECT_NEAR(f->prog->t, total * f->slider->value() / 10000.0, 1e-9);

    const auto clic = [](QListWidget* l, int rand) {
        QTest::mouseClick(l->viewport(), Qt::LeftButton, {},
                          l->visualItemRect(l->item(rand)).center());
    };
    clic(f->l_prob, 0); // line 6
    EXPECT_EQ(f->prog->t, f->prog->timp_linie(6));
    f->_start_stop();
    ASSERT_TRUE(f->ruleaza);
    const double t = f->prog->t;
    clic(f->l_prob, 1); // no line: nothing, playback goes on
    EXPECT_TRUE(f->ruleaza);
    EXPECT_EQ(f->prog->t, t);
    clic(f->l_op, 0); // the pocket opens on line 4
    EXPECT_FALSE(f->ruleaza);
    EXPECT_EQ(f->prog->t, f->prog->timp_linie(4));
}

TEST_F(Fereastra, ClosingWhilePlayingStopsAndDeletes) {
    arata();
    f->_start_stop();
    ASSERT_TRUE(f->_timer->isActive());
    QTimer* timer = f->_timer;
    QSignalSpy gata(timer, &QObject::destroyed);
    f->close();
    EXPECT_FALSE(timer->isActive());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(gata.count(), 1);
    EXPECT_TRUE(f.isNull());
}

TEST_F(Fereastra, DetailsTooFineForTheCard) {
    // 500 × 300 mm; with a 4096 limit, 0.1 mm (5000 columns) is refused.
    fa(pregatit(QStringLiteral("T1 M6\nG0 X13 Y13 Z5\nG1 Z-1 F600\nG1 X487 Y287\n")));
    ASSERT_EQ(f->cutie.latime, 500);
    f->max_textura = 4096;
    f->_du_la(f->prog->total / 2);
    f->cb_pas->setCurrentIndex(1);
    ASSERT_EQ(avertismente.size(), 1);
    EXPECT_EQ(avertismente[0], "3D simulation | The detail of 0.1 mm is too fine for this video "
                               "card; choose a larger one.");
    EXPECT_EQ(f->cb_pas->currentIndex(), 0);
    EXPECT_FALSE(f->pas);
    EXPECT_EQ(f->mat->pas, 0.25);
    EXPECT_NEAR(f->prog->t, f->prog->total / 2, 1e-9);

    // The limit arriving after the stock was built: a long, thin block is
    // rebuilt at once at the first step that fits, with the same warning.
    avertismente.clear();
    fa(pregatit(QStringLiteral("T1 M6\nG0 X13 Y13 Z5\nG1 Z-1 F600\nG1 X9000 Y50\n")));
    ASSERT_EQ(f->mat->pas, 0.5);
    f->_textura_maxima(16384);
    ASSERT_EQ(avertismente.size(), 1);
    EXPECT_TRUE(avertismente[0].contains("0.5 mm is too fine"));
    EXPECT_EQ(f->mat->pas, 1.0);
    EXPECT_EQ(f->cb_pas->itemText(0), "Automatic (1 mm)");
    EXPECT_NEAR(f->prog->t, f->prog->total, 1e-9);
}

TEST_F(Fereastra, AStrayMoveFarAwayIsRefusedBeforeAllocating) {
    // 1e6 mm away on the default table: said, and the block keeps to the stock.
    const QString text = QStringLiteral("T1 M6\nG0 X0 Y0 Z5\nG1 Z-1 F600\nG1 X1000000 Y1000\n");
    fa(pregatit(text));
    EXPECT_EQ(f->cutie, (simulare::Cutie{-13, -13, 26, 26}));
    EXPECT_TRUE(std::any_of(f->probleme.begin(), f->probleme.end(), [](const Problema& p) {
        return p.mesaj.startsWith("The program moves 1000 m beyond the stock");
    }));
    delete f.data();
    // On a table 100 m wide a block of 60 m is a job: even the coarsest step
    // is over the stock's own cell bound.
    Pregatit grande =
        pregatit(QStringLiteral("T1 M6\nG0 X0 Y0 Z5\nG1 Z-1 F600\nG1 X60000 Y60000\n"));
    grande.masa = {100000, 100000};
    EXPECT_THROW(fa(grande), Eroare);
    // Once built, a detail over the bound is refused like a texture.
    fa(pregatit(QStringLiteral("T1 M6\nG0 X0 Y0 Z5\nG1 Z-1 F600\nG1 X9000 Y9000\n")));
    const double p0 = f->mat->pas;
    f->cb_pas->setCurrentIndex(1);
    EXPECT_EQ(avertismente.size(), 1);
    EXPECT_EQ(f->cb_pas->currentIndex(), 0);
    EXPECT_EQ(f->mat->pas, p0);
}

TEST_F(Fereastra, AMistypedCoordinateIsSaidAndTheBlockKeepsToTheStock) {
    for (const int n : {1, 3, 10, 50}) {
        fa(pregatit(program_greseala(n)));
        // The block is what the plunge at the origin needs, not 328 m of it.
        EXPECT_EQ(f->cutie, (simulare::Cutie{-13, -13, 26, 26})) << n;
        EXPECT_LE(static_cast<int64_t>(f->mat->nx) * f->mat->ny, simulare::MAX_CELULE) << n;
        const auto p = std::find_if(f->probleme.begin(), f->probleme.end(), [](const Problema& q) {
            return q.mesaj.startsWith("The program moves 328 m beyond the stock: ");
        });
        ASSERT_NE(p, f->probleme.end()) << n;
        EXPECT_EQ(p->linie, 4);
        EXPECT_EQ(p->gravitate, Problema::Gravitate::grav);
        // Said in the checks card, first among the problems to fix.
        EXPECT_TRUE(f->l_prob->item(0)->text().startsWith(
            "Line 4: The program moves 328 m beyond the stock: "))
            << f->l_prob->item(0)->text().toStdString();
        // It still plays, and the cut runs off the block where it leaves it.
        f->_du_la(0);
        f->_du_la(f->prog->total);
        EXPECT_EQ(f->mat->z(f->mat->ny / 2, f->mat->nx - 1), -3.0f) << n;
        delete f.data();
    }
}

// Programs no machine can run are serious checks naming their line, never
// "Checks: all good": a feed of 1e-7 mm/min over 2 m (some 337 million
// hours), feeds that are no positive number, a dwell past any job, an arc
// given by R and one of a radius past any machine, a spindle speed below
// zero, numbers written with an exponent and F0 in inverse time.
TEST_F(Fereastra, ImpossibleProgramsAreChecksToFix) {
    struct Caz {
        const char* text;
        int linie;
        const char* inceput;
    };
    const Caz cazuri[] = {
        {"T1 M06\nM03\nG1 Z-3 F0.0000001\nG1 X2000\n", 3,
         "From here on the machine time runs past 10,000 hours and is beyond reading"},
        {"T1 M06\nM03\nG1 Z-3 F600\nG1 X20 Fnan\n", 4, "The feed on this line cannot be read"},
        {"T1 M06\nM03\nG1 Z-3 F600\nG1 X20 F-3000\n", 4, "F-3000 is a negative feed"},
        {"T1 M06\nM03\nG1 Z-3 F600\nG4 P1e300\nG1 X20\n", 4, "The dwell (G4) on this line"},
        {"T1 M06\nM03\nG1 Z-3 F600\nG2 X20 Y0 R10\n", 4, "The arc is given by its radius (R)"},
        {"T1 M06\nM03\nG1 Z-3 F600\nG2 X0 Y0 I1000000000000\n", 4,
         "The arc's radius (1e+12 mm) is beyond any machine"},
        {"T1 M06\nM03 S-1000\nG1 Z-3 F600\nG1 X20\n", 2, "S-1000 is a negative spindle speed"},
        {"T1 M06\nM03\nG1 Z-3 F600\nG1 X20 F1e308\n", 4, "F on this line cannot be read"},
        {"T1 M06\nM03\nG1 Z-3 F600\nG01 X1e300\n", 4, "X on this line cannot be read"},
        {"T1 M06\nM03\nG1 Z-3 F600\nG93 G1 X20 F0\n", 4,
         "A cut in inverse-time feed (G93) with F0 never ends"},
    };
    for (const Caz& c : cazuri) {
        SCOPED_TRACE(c.text);
        fa(pregatit(QString::fromUtf8(c.text)));
        auto* t = qobject_cast<QLabel*>(f->c_prob->lay->itemAt(0)->widget());
        EXPECT_TRUE(t->text().endsWith("to fix")) << t->text().toStdString();
        bool listat = false;
        for (int i = 0; i < f->l_prob->count(); ++i)
            listat |= f->l_prob->item(i)->text().startsWith(
                QStringLiteral("Line %1: %2").arg(c.linie).arg(QString::fromUtf8(c.inceput)));
        EXPECT_TRUE(listat);
        if (c.linie == 3) {
            f->resize(1200, 800);
            const QString dir = QCoreApplication::applicationDirPath() + QStringLiteral("/desen");
            QDir().mkpath(dir);
            f->grab().save(dir + QStringLiteral("/sim_avans_minuscul.png"));
        }
        delete f.data();
    }
}

// A coordinate word that is no number and a tool number below 0, as a
// post's header would carry them: checks to fix naming their lines, the
// Tools card without the tool no machine has, and nothing cut there: the
// block holds only the plunge and the cut along Y10.
TEST_F(Fereastra, ALineAControllerRefusesIsACheckAndCutsNothing) {
    fa(pregatit(QStringLiteral("G21 G90\nT1 M06\nM03 S18000\nG0 X10 Y10 Z5\nG1 Z-3 F600\n"
                               "G01 Xnan Y60\nG01 X NaN Y70\nT-1 M6\nG1 X50\nM30\n")));
    auto* t = qobject_cast<QLabel*>(f->c_prob->lay->itemAt(0)->widget());
    EXPECT_EQ(t->text(), "Checks: 3 to fix");
    EXPECT_EQ(verificari(),
              "Line 6: X on this line cannot be read: is its number mistyped?\n"
              "Line 7: X on this line cannot be read: is its number mistyped?\n"
              "Line 8: T-1 is not a tool number: a tool is numbered by a whole number from 0 to "
              "99999999.");
    ASSERT_EQ(f->l_scule->count(), 1);
    EXPECT_EQ(f->l_scule->item(0)->text(), "T1 Flat end mill 6 mm");
    EXPECT_EQ(f->cutie, (simulare::Cutie{-3, -3, 66, 26}));
    EXPECT_EQ(z_la_sfarsit(30, 10), -3.0f);
    EXPECT_EQ(z_la_sfarsit(10, 20), 0.0f);
    salveaza(QStringLiteral("sim_linii_refuzate.png"));
}

// A code written with no number, or with one that is none, refuses its line
// as the other words do: the motion it would set is not run.
TEST_F(Fereastra, ACodeWithoutANumberIsACheckAndCutsNothing) {
    fa(pregatit(QStringLiteral("G21 G90\nT1 M06\nM03 S18000\nG0 X10 Y10 Z5\nG1 Z-3 F600\n"
                               "G1 X50\nG Y40\nG1 X10 M\ng2.5.1 X10 Y40 I-20 J15\nG0 Z5\nM30\n")));
    auto* t = qobject_cast<QLabel*>(f->c_prob->lay->itemAt(0)->widget());
    EXPECT_EQ(t->text(), "Checks: 3 to fix");
    EXPECT_EQ(verificari(), "Line 7: G on this line cannot be read: is its number mistyped?\n"
                            "Line 8: M on this line cannot be read: is its number mistyped?\n"
                            "Line 9: G on this line cannot be read: is its number mistyped?");
    EXPECT_EQ(f->cutie, (simulare::Cutie{-3, -3, 66, 26}));
    EXPECT_EQ(z_la_sfarsit(30, 10), -3.0f);
    EXPECT_EQ(z_la_sfarsit(50, 20), 0.0f);
    salveaza(QStringLiteral("sim_coduri_refuzate.png"));
}

TEST_F(Fereastra, AProgramPastTheClockIsSaidAndStillCut) {
    // A plunge of 8.9e17 mm, a feed of almost nothing, a move of 1e18 mm:
    // each takes longer than any clock holds.
    struct Caz {
        const char* text;
        int linie;
    };
    for (const Caz& c : {Caz{"T1G1 Z-888888888888801088010 F1000", 1},
                         Caz{"G21 G90\nT1 M06\nG1 Z-3 F0.0000000000000000001\nG1 X100\n", 3},
                         Caz{"G21 G90\nT1 M06\nG1 Z-3 F1\nG1 X1000000000000000000\n", 4}}) {
        SCOPED_TRACE(c.text);
        fa(pregatit(QString::fromUtf8(c.text)));
        EXPECT_EQ(f->prog->total, simulare::TIMP_MAX);
        const auto p = std::find_if(f->probleme.begin(), f->probleme.end(), [](const Problema& q) {
            return q.mesaj.contains("beyond reading");
        });
        ASSERT_NE(p, f->probleme.end());
        EXPECT_EQ(p->linie, c.linie);
        EXPECT_EQ(p->gravitate, Problema::Gravitate::grav);
        bool listat = false;
        for (int i = 0; i < f->l_prob->count(); ++i)
            listat |= f->l_prob->item(i)->text().startsWith(
                QStringLiteral("Line %1: From here on the machine time").arg(c.linie));
        EXPECT_TRUE(listat);
        EXPECT_EQ(f->l_total->text(), "beyond reading   100%");
        EXPECT_EQ(f->l_acum->text(), "beyond reading");
        EXPECT_TRUE(f->l_info->text().contains("beyond reading"));
        if (c.linie == 4) {
            f->resize(1200, 800);
            // Left in build/tests/desen to be looked at.
            const QString dir = QCoreApplication::applicationDirPath() + QStringLiteral("/desen");
            QDir().mkpath(dir);
            f->grab().save(dir + QStringLiteral("/sim_timp_peste_ceas.png"));
        }
        // Played through, the cuts before and after the clock stopped are there.
        f->_du_la(0);
        f->_du_la(f->prog->total / 2);
        EXPECT_EQ(f->l_acum->text(), "138888888888:53:20");
        f->_du_la(f->prog->total);
        float fund = 0;
        for (float z : std::span(f->mat->z.date(), f->mat->z.marime()))
            fund = std::min(fund, z);
        EXPECT_LT(fund, -2.9f);
        delete f.data();
    }
    // A time within the clock says nothing of it.
    fa(pregatit(QStringLiteral("T1 M6\nG0 X0 Y0 Z5\nG1 Z-1 F0.001\nG1 X10\n")));
    EXPECT_LT(f->prog->total, simulare::TIMP_MAX);
    for (const Problema& p : f->probleme)
        EXPECT_FALSE(p.mesaj.contains("beyond reading")) << p.mesaj.toStdString();
}

TEST_F(Fereastra, ARealSheetJobIsSimulatedAsBefore) {
    fa(pregatit(program_foaie()));
    EXPECT_EQ(f->cutie, simulare::cutie(simulare::citeste(program_foaie()), 0, 3.0));
    EXPECT_EQ(f->cutie, (simulare::Cutie{-13, -13, 2466, 1246}));
    for (const Problema& p : f->probleme)
        EXPECT_FALSE(p.mesaj.contains("beyond the stock")) << p.mesaj.toStdString();
    EXPECT_EQ(f->mat->pas, 1.0);
}

TEST_F(Fereastra, ProgramsWithoutTimeOrPieces) {
    fa(pregatit(QStringLiteral("(nothing)\nM30\n")));
    EXPECT_EQ(f->prog->total, 0.0);
    EXPECT_EQ(f->l_total->text(), "");
    EXPECT_EQ(f->slider->value(), 0);
    EXPECT_EQ(f->l_linie->text(), "");
    EXPECT_EQ(f->cb_viteza->currentData().toInt(), 1);
    f->_start_stop();
    f->_tic();
    EXPECT_FALSE(f->ruleaza);
    f->_pas(1);
    EXPECT_EQ(f->prog->t, 0.0);
    // A T number the job lacks is simulated as the default cutter.
    Pregatit p = pregatit(QStringLiteral("T7 M6\nG0 X0 Y0 Z5\nG1 Z-1 F600\nG1 X10\n"));
    fa(p);
    ASSERT_EQ(f->l_scule->count(), 1);
    EXPECT_EQ(f->l_scule->item(0)->text(), "T7 (not in the job)");
    EXPECT_EQ(f->prog->forma(7).raza, 3.0);
}

// A program line longer than the window (as long as a controller reads) is
// cut at its end there and whole in its text and tooltip: the window keeps
// its width.
TEST_F(Fereastra, ALongProgramLineIsCutNotWidened) {
    QString text = program_buzunar();
    const QString lunga = QStringLiteral("G1 X50 Y40 (") + QString(239, u'x') + u')';
    ASSERT_EQ(lunga.size(), 252);
    text.replace(QStringLiteral("G1 X50 Y40\n"), lunga + u'\n');
    arata(pregatit(text));
    const int w0 = f->width();
    f->_du_la(f->prog->timp_linie(8) + 0.01);
    // The layouts pass the line's width up one level at a time.
    QTest::qWait(100);
    ASSERT_EQ(f->l_linie->text(), QStringLiteral("Line 8:  ") + lunga);
    EXPECT_EQ(f->width(), w0);
    EXPECT_LE(f->minimumSizeHint().width(), w0);
    EXPECT_LE(f->l_linie->mapTo(f, QPoint(f->l_linie->width(), 0)).x(), w0);
    // Left in build/tests/desen to be looked at.
    const QString dir = QCoreApplication::applicationDirPath() + QStringLiteral("/desen");
    QDir().mkpath(dir);
    EXPECT_TRUE(f->grab().save(dir + QStringLiteral("/sim_linie_lunga.png")));
}

TEST_F(Fereastra, TheLabelsFollowEveryMove) {
    // A line that reads as markup stays a program line. Slowly, so that a
    // second is well under one percent.
    QString text = program_buzunar();
    text.replace(QStringLiteral("G1 X50 Y40\n"), QStringLiteral("G1 X50 Y40 (<b>edge</b>)\n"));
    text.replace(QStringLiteral("F600"), QStringLiteral("F6"));
    fa(pregatit(text));
    for (QLabel* l : {f->l_acum, f->l_total, f->l_linie})
        EXPECT_EQ(l->textFormat(), Qt::PlainText);
    const double total = f->prog->total;
    ASSERT_GT(total, 1000);
    // Forward within a second, to the next second, within a percent, in large
    // steps, back and to the end: after each the labels read as in a window
    // that went there directly.
    QPointer<FereastraSim> direct;
    for (double t : {0.0, 0.4, 1.2, 2.6, 0.3 * total, 0.3 * total + 0.2, 0.31 * total, 0.6 * total,
                     0.2 * total, 0.2 * total, total, 0.0, 0.9999 * total}) {
        f->_du_la(t);
        direct = new FereastraSim(nullptr, QStringLiteral("test"), pregatit(text));
        direct->_du_la(t);
        EXPECT_EQ(f->l_acum->text(), direct->l_acum->text()) << t;
        EXPECT_EQ(f->l_total->text(), direct->l_total->text()) << t;
        EXPECT_EQ(f->l_linie->text(), direct->l_linie->text()) << t;
        EXPECT_EQ(f->slider->value(), direct->slider->value()) << t;
        delete direct.data();
    }
    f->_du_la(f->prog->timp_linie(8) + 0.01);
    EXPECT_EQ(f->l_linie->text(), "Line 8:  G1 X50 Y40 (<b>edge</b>)");
    // Percentages are rounded half to even: 12.5 and 37.5 give 12 and 38.
    for (const auto& [parte, proc] : {std::pair{0.125, "   12%"}, std::pair{0.375, "   38%"}}) {
        ASSERT_EQ(100.0 * (parte * total) / total, parte * 100);
        f->_du_la(parte * total);
        EXPECT_TRUE(f->l_total->text().endsWith(proc)) << f->l_total->text().toStdString();
    }
}

TEST_F(Fereastra, TheLineLabelInEveryFormOfItsTranslation) {
    QTemporaryDir tabele;
    struct Caz {
        const char* traducere;
        const char* la_sfarsit; // on line 11
        const char* pe_8;
    };
    for (const Caz& c : {
             Caz{"Zeile {n}", "Zeile 11:  G0 Z5", "Zeile 8:  G1 X50 Y40"},
             Caz{"{n}. Zeile", "11. Zeile:  G0 Z5", "8. Zeile:  G1 X50 Y40"},
             Caz{"Zeile {n} ({n})", "Zeile 11 (11):  G0 Z5", "Zeile 8 (8):  G1 X50 Y40"},
             Caz{"Zeile {n:03d}", "Zeile 011:  G0 Z5", "Zeile 008:  G1 X50 Y40"},
             Caz{"Zeile {{{n}}}", "Zeile {11}:  G0 Z5", "Zeile {8}:  G1 X50 Y40"},
         }) {
        QFile t(tabele.filePath(QStringLiteral("de.json")));
        ASSERT_TRUE(t.open(QIODevice::WriteOnly | QIODevice::Truncate));
        t.write(QByteArray(R"({"Line {n}": ")") + c.traducere + R"("})");
        t.close();
        limbi::folder_fortat = tabele.path();
        setenv("QUILVANE_LIMBA", "de", 1);
        limbi::_descarca();
        fa();
        EXPECT_EQ(f->l_linie->text(), QString::fromUtf8(c.la_sfarsit)) << c.traducere;
        // And on a later move, where the label is rewritten.
        f->_du_la(f->prog->timp_linie(8) + 0.01);
        EXPECT_EQ(f->l_linie->text(), QString::fromUtf8(c.pe_8)) << c.traducere;
        delete f.data();
    }
    limbi::folder_fortat.clear();
    setenv("QUILVANE_LIMBA", "en", 1);
    limbi::_descarca();
}

// The stock a fresh timeline of the window's program cuts at an instant.
simulare::Tablou proaspat(const FereastraSim& f, double t) {
    const simulare::Material& a = *f.mat;
    simulare::Material m(a.x0, a.y0, a.latime, a.inaltime, a.grosime, a.pas);
    simulare::Program p(f.citire, f.forme, f.prog->implicita, m, f.z_sus);
    p.du_la(t);
    return m.z;
}

// The slider's x for a value, by the style that draws it.
int x_la(QSlider* s, int v) {
    QStyleOptionSlider o;
    o.initFrom(s);
    o.orientation = s->orientation();
    o.minimum = s->minimum();
    o.maximum = s->maximum();
    o.sliderPosition = o.sliderValue = v;
    const QRect canal =
        s->style()->subControlRect(QStyle::CC_Slider, &o, QStyle::SC_SliderGroove, s);
    const QRect maner =
        s->style()->subControlRect(QStyle::CC_Slider, &o, QStyle::SC_SliderHandle, s);
    const int lung = canal.width() - maner.width();
    return canal.x() + maner.width() / 2 +
           QStyle::sliderPositionFromValue(s->minimum(), s->maximum(), v, lung);
}

TEST_F(Fereastra, AClickOnTheTimelineJumpsThere) {
    arata();
    const double total = f->prog->total;
    const int y = f->slider->rect().center().y();
    // From the end and from the start, to either side of the cursor.
    for (const int v : {2500, 7500, 1000, 9000, 4800}) {
        QTest::mouseClick(f->slider, Qt::LeftButton, {}, QPoint(x_la(f->slider, v), y));
        EXPECT_NEAR(f->slider->value(), v, 100) << v;
        EXPECT_DOUBLE_EQ(f->prog->t, total * f->slider->value() / 10000.0) << v;
        EXPECT_TRUE(f->mat->z.identic(proaspat(*f, f->prog->t))) << v;
    }
}

class Foaie : public Fereastra {
protected:
    // The sheet with its pockets at 2 mm, on the finished job, shown.
    void SetUp() override {
        Fereastra::SetUp();
        arata(pregatit(program_foaie(true)));
        f->cb_pas->setCurrentIndex(f->cb_pas->findData(2.0));
        ASSERT_EQ(f->mat->pas, 2.0);
        ASSERT_EQ(f->prog->t, f->prog->total);
    }
    // The cells of the block the last change reached, against the whole.
    double parte_murdara() const {
        if (!f->mat->murdar) return 0;
        const auto [i0, i1, j0, j1] = *f->mat->murdar;
        return double(i1 - i0) * (j1 - j0) / (double(f->mat->nx) * f->mat->ny);
    }
    // A clock that moves on at every reading, so that stretches end.
    void ceas_care_merge() {
        fereastra_sim::ceas_ms = [this] { return ceas += 10; };
    }
};

// A step back, by its key, puts back what the line undone cut, not the whole
// block from a snapshot: also after a drag back to the middle.
TEST_F(Foaie, AStepBackUndoesOnlyTheLastLine) {
    const auto inapoi = [this](const char* unde) {
        for (int i = 0; i < 6; ++i) {
            const double t0 = f->prog->t;
            f->mat->murdar.reset();
            QTest::keyClick(f, Qt::Key_Left, Qt::ControlModifier);
            ASSERT_LT(f->prog->t, t0) << unde << i;
            EXPECT_LT(parte_murdara(), 0.05) << unde << i;
            ASSERT_TRUE(f->mat->z.identic(proaspat(*f, f->prog->t))) << unde << i;
        }
    };
    inapoi("end");
    const int y = f->slider->rect().center().y();
    QTest::mousePress(f->slider, Qt::LeftButton, {}, QPoint(x_la(f->slider, 10000), y));
    QTest::mouseMove(f->slider, QPoint(x_la(f->slider, 7000), y));
    QTest::mouseMove(f->slider, QPoint(x_la(f->slider, 4800), y));
    QTest::mouseRelease(f->slider, Qt::LeftButton, {}, QPoint(x_la(f->slider, 4800), y));
    ASSERT_NEAR(f->slider->value(), 4800, 100);
    ASSERT_TRUE(f->mat->z.identic(proaspat(*f, f->prog->t)));
    inapoi("middle");
}

// A long move goes in stretches between events, with a progress line and
// Cancel; a later click takes over from it, and Esc or Cancel stop it where
// it has got, the window showing that instant.
TEST_F(Foaie, ALongMoveGoesInStretchesAndCanBeCancelled) {
    const double total = f->prog->total;
    const int y = f->slider->rect().center().y();
    EXPECT_TRUE(f->w_drum->isHidden());
    ceas_care_merge();
    QTest::mouseClick(f->slider, Qt::LeftButton, {}, QPoint(x_la(f->slider, 4800), y));
    const double tinta = total * f->slider->value() / 10000.0;
    ASSERT_TRUE(f->_tinta);
    EXPECT_EQ(*f->_tinta, tinta);
    EXPECT_FALSE(f->w_drum->isHidden());
    EXPECT_TRUE(f->l_drum->text().startsWith("Going to ")) << f->l_drum->text().toStdString();
    EXPECT_LT(f->prog->t, tinta);
    ASTEAPTA_MS(!f->_tinta, 20000);
    EXPECT_TRUE(f->w_drum->isHidden());
    EXPECT_EQ(f->prog->t, tinta);
    EXPECT_TRUE(f->mat->z.identic(proaspat(*f, tinta)));

    // Another click meanwhile: the last one wins.
    QTest::mouseClick(f->slider, Qt::LeftButton, {}, QPoint(x_la(f->slider, 1500), y));
    ASSERT_TRUE(f->_tinta);
    QTest::qWait(1);
    QTest::mouseClick(f->slider, Qt::LeftButton, {}, QPoint(x_la(f->slider, 8000), y));
    const double tinta2 = total * f->slider->value() / 10000.0;
    ASTEAPTA_MS(!f->_tinta, 20000);
    EXPECT_EQ(f->prog->t, tinta2);
    EXPECT_TRUE(f->mat->z.identic(proaspat(*f, tinta2)));

    // Cancel by its button on the way from the start, Esc on the way to the end.
    const auto oprit = [&](const char* cum) {
        EXPECT_FALSE(f->_tinta) << cum;
        EXPECT_TRUE(f->w_drum->isHidden()) << cum;
        const double t = f->prog->t;
        EXPECT_GT(t, 0.0) << cum;
        EXPECT_LT(t, 0.9 * total) << cum;
        const int v = f->slider->value();
        EXPECT_LE(total * v / 10000, t) << cum;
        EXPECT_GT(total * (v + 1) / 10000, t) << cum;
        EXPECT_EQ(f->l_acum->text(), fereastra_sim::_timp(t)) << cum;
        EXPECT_TRUE(f->mat->z.identic(proaspat(*f, t))) << cum;
        // Nothing goes on afterwards.
        QTest::qWait(20);
        EXPECT_EQ(f->prog->t, t) << cum;
    };
    QTest::keyClick(f, Qt::Key_Home); // the fresh stock: at once
    EXPECT_FALSE(f->_tinta);
    EXPECT_EQ(f->prog->t, 0.0);
    QTest::mouseClick(f->slider, Qt::LeftButton, {}, QPoint(x_la(f->slider, 9000), y));
    ASSERT_TRUE(f->_tinta);
    QTest::qWait(1);
    QTest::mouseClick(f->p_renunta, Qt::LeftButton);
    oprit("Cancel");
    QTest::mouseClick(f->slider, Qt::LeftButton, {}, QPoint(x_la(f->slider, 300), y));
    ASTEAPTA_MS(!f->_tinta, 20000);
    QTest::keyClick(f, Qt::Key_End);
    ASSERT_TRUE(f->_tinta);
    QTest::qWait(1);
    QTest::keyClick(f, Qt::Key_Escape);
    oprit("Esc");
}

} // namespace

// An operation's row frames the moves of that operation, not the place where
// the tool stood when it began (the end of the operation before).
TEST_F(Fereastra, AnOperationsRowFramesItsOwnMoves) {
    Pregatit p = pregatit(program_buzunar().replace(
        "M30\n", "(Far)\nG0 X500 Y300\nG1 Z-3 F600\nG1 X560 Y300\nG1 X560 Y340\nG0 Z5\nM30\n"));
    p.operatii.push_back({QStringLiteral("Far"), 12, QStringLiteral("cilindrica")});
    arata(p);
    ASSERT_EQ(f->l_op->count(), 2);
    using C = std::array<double, 4>;
    EXPECT_EQ(cutie_operatie(f->prog->segmente, f->operatii, 4), (C{10, 10, 50, 40}));
    EXPECT_EQ(cutie_operatie(f->prog->segmente, f->operatii, 12), (C{500, 300, 560, 340}));
    EXPECT_EQ(cutie_operatie(f->prog->segmente, f->operatii, 17), std::nullopt);
    // At the second operation's first line the tool still stands over the pocket.
    QTest::mouseClick(f->l_op->viewport(), Qt::LeftButton, {},
                      f->l_op->visualItemRect(f->l_op->item(1)).center());
    EXPECT_EQ(f->prog->t, f->prog->timp_linie(12));
    const auto [poz, seg] = f->prog->du_la(f->prog->t);
    EXPECT_LT(poz.x, 60);
}
