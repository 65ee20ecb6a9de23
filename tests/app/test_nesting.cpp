// Nesting in the real window, as a user does it: Shift-click the pieces and
// a 2440 x 1220 sheet, open the page from its command, type the options,
// Nest, Stop on the third sheet; the drawing is judged from outside by
// Boost.Geometry, and one Undo gives it back. The parametric page is
// opened from its panel-bar button and driven over a door.

#include "ajutor.h"
#include "andocari/andocari.h"
#include "calcul/calcul.h"
#include "comenzi/bara_panouri.h"
#include "limbi/limbi.h"
#include "nesting/nesting.h"
#include "operatii/operatii.h"

#pragma GCC diagnostic push
#if !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <boost/geometry.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <boost/geometry/geometries/polygon.hpp>
#pragma GCC diagnostic pop

#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTimer>
#include <QTreeWidget>
#include <QWindow>
#include <atomic>
#include <future>

using namespace ajutor;

namespace {

namespace bg = boost::geometry;
using Punct = bg::model::d2::point_xy<double>;
using Poligon = bg::model::polygon<Punct>;

class TestNesting : public TestFereastra {
protected:
    void pregateste() {
        fa();
        f->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(f.get()));
        f->plansa->z = 0.05;
        f->plansa->tx = 20;
        f->plansa->ty = 500;
        QCoreApplication::processEvents();
    }
    QPoint la(double x, double y) {
        const QPoint p = f->plansa->la_ecran(x, y).toPoint();
        EXPECT_TRUE(f->plansa->rect().contains(p)) << x << " " << y;
        return p;
    }
    // On the radio's circle, where the style takes clicks.
    static void bifeaza(QRadioButton* b) {
        QStyleOptionButton opt;
        opt.initFrom(b);
        QTest::mouseClick(
            b, Qt::LeftButton, {},
            b->style()->subElementRect(QStyle::SE_RadioButtonIndicator, &opt, b).center());
    }
    void clic(double x, double y, Qt::KeyboardModifiers m = {}) {
        QTest::mouseClick(f->plansa, Qt::LeftButton, m, la(x, y));
    }
    static void scrie(QComboBox* c, const QString& t) {
        c->setFocus();
        c->lineEdit()->selectAll();
        QTest::keyClick(c->lineEdit(), Qt::Key_Backspace);
        QTest::keyClicks(c->lineEdit(), t);
    }
    static void alege(QComboBox* c, const QString& t) {
        c->setFocus();
        const int i = c->findText(t);
        ASSERT_GE(i, 0) << t.toStdString();
        while (c->currentIndex() < i)
            QTest::keyClick(c, Qt::Key_Down);
        while (c->currentIndex() > i)
            QTest::keyClick(c, Qt::Key_Up);
    }
    // Two plates below a sheet, selected with the sheet last, on the
    // nesting page.
    andocari::DocherNesting* doua_piese_pe_foaie() {
        pregateste();
        ed().doc->adauga(dreptunghi("A", 0, -700, 300, 200));
        ed().doc->adauga(dreptunghi("B", 400, -700, 300, 200));
        ed().doc->adauga(dreptunghi("Foaie", 0, 0, 1000, 600));
        ed().recalculeaza();
        QCoreApplication::processEvents();
        clic(150, -600);
        clic(550, -600, Qt::ShiftModifier);
        clic(500, 300, Qt::ShiftModifier);
        EXPECT_EQ(ed().selectie, QStringList({"A", "B", "Foaie"}));
        f->panouri->arata(QStringLiteral("nesting"));
        auto* p = qobject_cast<andocari::DocherNesting*>(f->panouri->pagini.valoare("nesting"));
        EXPECT_NE(p, nullptr);
        return p;
    }
    // The closed shapes' rings, as the drawing now has them.
    std::vector<Poligon> poligoane(const QStringList& nume) {
        std::vector<Poligon> r;
        for (const QString& n : nume) {
            const model::Forma* s = ed().doc->forma(n);
            if (!s || !operatii::e_inchisa(*s)) continue;
            for (const auto& inel : operatii::inele_fine(*s, *ed().calc)) {
                Poligon p;
                for (const Punct2& q : inel.puncte)
                    p.outer().push_back(Punct(q.x, q.y));
                bg::correct(p);
                r.push_back(p);
            }
        }
        return r;
    }
};

double arie_comuna(const Poligon& a, const Poligon& b) {
    if (!bg::intersects(a, b)) return 0;
    std::vector<Poligon> c;
    bg::intersection(a, b, c);
    double s = 0;
    for (const auto& p : c)
        s += bg::area(p);
    return s;
}

} // namespace

TEST_F(TestNesting, NestStopCopiesReportAndOneUndo) {
    pregateste();
    // Pieces below the sheet: rectangles and L-shaped plates.
    QStringList piese;
    for (int k = 0; k < 18; ++k) {
        ed().doc->adauga(
            dreptunghi(QStringLiteral("R%1").arg(k), 700.0 * k, -1200, 600 - 20 * (k % 4), 500));
        piese << QStringLiteral("R%1").arg(k);
    }
    for (int k = 0; k < 4; ++k) {
        const QString n = QStringLiteral("L%1").arg(k);
        const double x = 12700 + 650 * k;
        model::DateForma d;
        d.nume = n;
        d.tip = model::POLILINIE;
        d.campuri.seteaza("x", QString::number(x));
        d.campuri.seteaza("y", "-1200");
        d.puncte = {{"0", "0", "0"},     {"600", "0", "0"},   {"600", "200", "0"},
                    {"200", "200", "0"}, {"200", "600", "0"}, {"0", "600", "0"}};
        d.inchisa = true;
        auto l = std::make_shared<model::Forma>(std::move(d));
        ed().doc->adauga(l);
        piese << n;
    }
    ed().doc->adauga(dreptunghi("Foaie", 0, 0, 2440, 1220));
    ed().recalculeaza();
    QCoreApplication::processEvents();

    // The user's selection: the pieces, then Shift on the sheet, last.
    clic(250, -950);
    for (int k = 1; k < 18; ++k)
        clic(700.0 * k + 250, -950, Qt::ShiftModifier);
    for (int k = 0; k < 4; ++k)
        clic(12700 + 650 * k + 100, -800, Qt::ShiftModifier);
    clic(1220, 610, Qt::ShiftModifier);
    ASSERT_EQ(ed().selectie.size(), 23);
    ASSERT_EQ(ed().selectie.last(), "Foaie");

    QAction* a = nullptr;
    for (const auto& [k, act] : f->a)
        if (act->text() == limbi::tr("Nesting (place parts)...")) a = act;
    ASSERT_NE(a, nullptr);
    a->trigger();
    auto* p = qobject_cast<andocari::DocherNesting*>(f->panouri->pagini.valoare("nesting"));
    ASSERT_NE(p, nullptr);
    ASSERT_TRUE(p->isVisible());
    EXPECT_TRUE(p->stare->text().contains("2440 x 1220"));
    EXPECT_TRUE(p->grab().save(captura("nesting_pagina.png")));

    // A bad spacing is refused first, then the options the user means.
    scrie(p->distanta, "6,5,5");
    QTest::mouseClick(p->buton, Qt::LeftButton);
    EXPECT_EQ(p->rezultat->text(), limbi::tr("{nume}: type a number in mm (e.g. 6).",
                                             {{"nume", limbi::tr("Spacing between pieces")}}));
    scrie(p->distanta, "6,5mm");
    alege(p->rotiri, limbi::tr("Every 45 degrees"));
    alege(p->mod, limbi::tr("NFP + compaction (dense)"));
    scrie(p->timp, "5");

    // The real search on a clock that gains 10 ms a read. On the third
    // sheet, before its second piece, the search waits while the window
    // presses Stop: the press lands there whatever the machine's load.
    auto apeluri = std::make_shared<std::atomic<int>>(0);
    const auto apasa_stop = [p] {
        QProgressDialog* d = p->dialog;
        ASSERT_NE(d, nullptr);
        for (QPushButton* b : d->findChildren<QPushButton*>())
            if (b->text() == limbi::tr("Stop")) b->click();
    };
    p->cautare = [apeluri, p, apasa_stop](const andocari::DocherNesting::Cerere& c,
                                          const nesting::Progres& progres_) {
        const bool al_treilea = ++*apeluri == 3;
        const nesting::Progres progres = [al_treilea, p, apasa_stop,
                                          progres_](double facut, double tot, const QString& t) {
            if (al_treilea && t.startsWith(QStringLiteral("Placing pieces: 2 of"))) {
                std::promise<void> apasat;
                QMetaObject::invokeMethod(
                    p,
                    [&] {
                        apasa_stop();
                        apasat.set_value();
                    },
                    Qt::QueuedConnection);
                apasat.get_future().wait();
            }
            return progres_(facut, tot, t);
        };
        auto t = std::make_shared<double>(0);
        std::vector<const GEOSGeometry*> cont, obst;
        for (const auto& g : c.contururi)
            cont.push_back(g.get());
        for (const auto& g : c.obstacole)
            obst.push_back(g.get());
        return nesting::aseaza(cont, c.zona.get(), obst, c.distanta, c.rotiri,
                               {.umplere = c.umplere,
                                .progres = progres,
                                .compactare = c.compactare,
                                .prag_rotire = c.prag,
                                .rapid = c.rapid,
                                .ceas = [t] { return *t += 0.01; }});
    };
    const QByteArray inainte = model::text_fisier(*ed().doc);
    const qsizetype pasi0 = ed()._undo.size();
    // The dialog's picture, once it is up.
    QTimer::singleShot(0, p, [p] {
        if (QProgressDialog* d = p->dialog) {
            EXPECT_TRUE(d->grab().save(captura("nesting_dialog.png")));
        }
    });
    QTest::mouseClick(p->buton, Qt::LeftButton);

    // The report, the copies to the right and what is left selected.
    QStringList ramase;
    for (const QString& n : piese)
        if (ed().calc->cutii.value(n)[1] < 0) ramase << n;
    const QString raport = p->rezultat->text();
    EXPECT_TRUE(raport.startsWith(
        limbi::tr("Placed {n} of {total} pieces.", {{"n", 22 - ramase.size()}, {"total", 22}})))
        << raport.toStdString();
    EXPECT_TRUE(raport.contains(limbi::tr(
        "Sheets used: {k} (the original and {c} copies to the right).", {{"k", 3}, {"c", 2}})));
    EXPECT_EQ(stare(), raport);
    std::vector<double> copii;
    for (const model::FormaPtr& s : ed().doc->forme)
        if (s->tip == model::DREPTUNGHI && s->nume != "Foaie" && !s->nume.startsWith('R'))
            copii.push_back(ed().calc->cutii.value(s->nume)[0]);
    EXPECT_EQ(copii, (std::vector<double>{2940, 5880}));
    EXPECT_EQ(ed().selectie, ramase);
    QCoreApplication::processEvents();
    f->plansa->z = 0.1;
    f->plansa->tx = 20;
    f->plansa->ty = 300;
    f->plansa->update();
    QCoreApplication::processEvents();
    EXPECT_TRUE(f->plansa->grab().save(captura("nesting_foi.png")));
    EXPECT_TRUE(f->grab().save(captura("nesting_fereastra.png")));

    // The outside judge: placed pieces inside their sheet less the margin
    // (plus 0.2), and no two overlapping by more than 0.5 mm2.
    std::vector<Poligon> puse;
    for (const QString& n : piese) {
        const auto c = ed().calc->cutii.value(n);
        if (c[1] < 0) continue;
        const int foaie = static_cast<int>(std::floor(c[0] / 2940));
        const double x0 = foaie * 2940.0 + 5 - 0.2, x1 = foaie * 2940.0 + 2435 + 0.2;
        // Inside the sheet less the 5 mm margin, plus the slack.
        Poligon zona;
        for (const auto& [x, y] : {std::pair{x0, 4.8}, std::pair{x1, 4.8}, std::pair{x1, 1215.2},
                                   std::pair{x0, 1215.2}, std::pair{x0, 4.8}})
            zona.outer().push_back(Punct(x, y));
        bg::correct(zona);
        for (const Poligon& q : poligoane({n})) {
            EXPECT_TRUE(bg::covered_by(q, zona)) << n.toStdString();
            for (const Poligon& r : puse)
                EXPECT_LE(arie_comuna(q, r), 0.5) << n.toStdString();
        }
        for (const Poligon& q : poligoane({n}))
            puse.push_back(q);
    }
    EXPECT_GT(puse.size(), 10u);

    // One Undo takes the whole run back.
    EXPECT_EQ(ed()._undo.size(), pasi0 + 1);
    act("anuleaza")->trigger();
    EXPECT_EQ(ed()._undo.size(), pasi0);
    EXPECT_EQ(model::text_fisier(*ed().doc), inainte);
}

// The report tells of the drawing it was made on: File > New and Open take
// it away; an edit of the nested drawing keeps it.
TEST_F(TestNesting, TheReportGoesWithTheDrawing) {
    andocari::DocherNesting* p = nullptr;
    ASSERT_NO_FATAL_FAILURE(p = doua_piese_pe_foaie());
    ASSERT_NE(p, nullptr);
    QTest::mouseClick(p->buton, Qt::LeftButton);
    ASSERT_TRUE(p->rezultat->text().startsWith(
        limbi::tr("Placed {n} of {total} pieces.", {{"n", 2}, {"total", 2}})))
        << p->rezultat->text().toStdString();
    clic(500, 300);
    focus_plansa();
    QTest::keyClick(f->plansa, Qt::Key_Right);
    EXPECT_FALSE(p->rezultat->text().isEmpty());

    raspuns = QMessageBox::Discard;
    act("nou")->trigger();
    EXPECT_TRUE(p->rezultat->text().isEmpty());
    QCoreApplication::processEvents();
    EXPECT_TRUE(p->grab().save(captura("nesting_dupa_nou.png")));
}

// The progress dialog closing must hand the keys back to the window: with
// no window manager to do it, Ctrl+Z right after a run went nowhere.
TEST_F(TestNesting, AfterARunCtrlZUndoesIt) {
    andocari::DocherNesting* p = nullptr;
    ASSERT_NO_FATAL_FAILURE(p = doua_piese_pe_foaie());
    ASSERT_NE(p, nullptr);
    const QByteArray inainte = model::text_fisier(*ed().doc);
    QTest::mouseClick(p->buton, Qt::LeftButton);
    ASSERT_NE(model::text_fisier(*ed().doc), inainte);
    QCoreApplication::processEvents();
    ASSERT_EQ(QApplication::activeWindow(), f.get());
    QWidget* tinta = QApplication::focusWidget();
    ASSERT_NE(tinta, nullptr);
    EXPECT_EQ(tinta->window(), f.get());
    QTest::keyClick(tinta, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(model::text_fisier(*ed().doc), inainte);
}

// A run leaves the placed pieces selected, and the last of them would be the
// next run's target: the page offers nothing to place until the user selects
// again. Undoing the run takes its report away; undoing an edit
// made after it does not.
TEST_F(TestNesting, AfterARunThePageWaitsForATargetAndUndoTakesTheReport) {
    andocari::DocherNesting* p = nullptr;
    ASSERT_NO_FATAL_FAILURE(p = doua_piese_pe_foaie());
    ASSERT_NE(p, nullptr);
    ed().doc->adauga(dreptunghi("Foaie2", 1200, 0, 600, 400));
    ed().recalculeaza();
    // An edit before the run, so that undoing the run leaves a history.
    focus_plansa();
    QTest::keyClick(f->plansa, Qt::Key_Right);
    const QByteArray inainte = model::text_fisier(*ed().doc);
    QTest::mouseClick(p->buton, Qt::LeftButton);
    const QString raport = p->rezultat->text();
    ASSERT_TRUE(
        raport.startsWith(limbi::tr("Placed {n} of {total} pieces.", {{"n", 2}, {"total", 2}})))
        << raport.toStdString();
    EXPECT_EQ(ed().selectie, QStringList({"A", "B"}));
    const QString alege = limbi::tr("Select the pieces, then Shift-click the sheet / piece to "
                                    "place them in (the last one selected = target).");
    EXPECT_EQ(p->stare->text(), alege);
    EXPECT_FALSE(p->buton->isEnabled());
    QCoreApplication::processEvents();
    EXPECT_TRUE(f->grab().save(captura("nesting_dupa_rulare.png")));

    // The user Shift-clicks another sheet: it is the target.
    clic(1500, 200, Qt::ShiftModifier);
    EXPECT_EQ(ed().selectie, QStringList({"A", "B", "Foaie2"}));
    EXPECT_TRUE(p->stare->text().contains(QStringLiteral("to place in <b>Foaie2</b>")))
        << p->stare->text().toStdString();
    EXPECT_TRUE(p->buton->isEnabled());

    // A nudge after the run, undone: the run's report stays.
    focus_plansa();
    QTest::keyClick(f->plansa, Qt::Key_Right);
    QTest::keyClick(f->plansa, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(p->rezultat->text(), raport);
    // The run undone: its report goes, and the drawing is as it was.
    QTest::keyClick(f->plansa, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(model::text_fisier(*ed().doc), inainte);
    EXPECT_TRUE(p->rezultat->text().isEmpty()) << p->rezultat->text().toStdString();
    EXPECT_EQ(ed().selectie, QStringList({"A", "B", "Foaie"}));
    EXPECT_TRUE(p->stare->text().contains(QStringLiteral("to place in <b>Foaie</b>")));
    QCoreApplication::processEvents();
    EXPECT_TRUE(f->grab().save(captura("nesting_dupa_anulare.png")));
}

TEST_F(TestNesting, TheParametricPageFromItsButton) {
    pregateste();
    for (auto f_ : {dreptunghi("Usa", 0, 0, 400, 700), dreptunghi("Panou", 50, 50, 300, 600),
                    dreptunghi("Maner", 360, 300, 20, 100)})
        ed().doc->adauga(f_);
    model::DateForma c;
    c.nume = "Balama";
    c.tip = model::CERC;
    c.campuri.seteaza("cx", "20");
    c.campuri.seteaza("cy", "100");
    c.campuri.seteaza("r", "8");
    ed().doc->adauga(std::make_shared<model::Forma>(std::move(c)));
    ed().recalculeaza();
    ed().blocheaza_auto({"Panou", "Balama", "Maner"});
    QTest::mouseClick(f->panouri->butoane.valoare("parametric_d"), Qt::LeftButton);
    auto* p = qobject_cast<andocari::DocherParametric*>(f->panouri->pagini.valoare("parametric_d"));
    ASSERT_NE(p, nullptr);
    ASSERT_TRUE(p->isVisible());
    ed().selecteaza({"Balama", "Maner"});
    QTest::qWait(100);
    bifeaza(p->r_muta);
    EXPECT_EQ(ed().mod_parametric("Balama").first, "st");
    ed().selecteaza({"Panou", "Balama"});
    QTest::qWait(100);
    EXPECT_TRUE(p->ales->text().startsWith("2 "));
    EXPECT_EQ(p->lista->topLevelItemCount(), 3);
    EXPECT_TRUE(p->grab().save(captura("parametric_pagina.png")));
    bifeaza(p->noi_pastreaza);
    EXPECT_TRUE(ed().forme_noi_pastreaza);
    // A new window on the same store keeps the choice.
    f.reset();
    fa();
    EXPECT_TRUE(ed().forme_noi_pastreaza);
}

// The state line over the form changes length with the selection and after
// a run; the boxes under it stay where the user aims, or a click meant for
// one lands on the page and the next keys act on the drawing.
TEST_F(TestNesting, TheFormStaysStillWhileTheStateChanges) {
    andocari::DocherNesting* p = nullptr;
    ASSERT_NO_FATAL_FAILURE(p = doua_piese_pe_foaie());
    ASSERT_NE(p, nullptr);
    ed().doc->adauga(dreptunghi("C", 100, -650, 300, 200)); // over A: nested with it
    ed().recalculeaza();
    // Near enough to tell A from C by a click.
    f->plansa->z = 0.2;
    f->plansa->ty = 400;
    QCoreApplication::processEvents();
    const auto sus = [p] {
        QCoreApplication::processEvents();
        return p->distanta->mapTo(p, QPoint()).y();
    };
    const int y = sus();
    QStringList texte{p->stare->text()};
    const auto vezi = [&](const char* cand) {
        SCOPED_TRACE(cand);
        EXPECT_EQ(sus(), y) << p->stare->text().toStdString();
        texte << p->stare->text();
    };
    clic(1500, -300);
    clic(50, -680);
    clic(350, -470, Qt::ShiftModifier);
    clic(550, -600, Qt::ShiftModifier);
    clic(500, 300, Qt::ShiftModifier);
    ASSERT_EQ(ed().selectie, QStringList({"A", "C", "B", "Foaie"}));
    vezi("pieces that overlap");
    clic(1500, -300);
    vezi("nothing selected");
    clic(50, -680);
    vezi("no target");
    clic(550, -600, Qt::ShiftModifier);
    clic(500, 300, Qt::ShiftModifier);
    QTest::mouseClick(p->buton, Qt::LeftButton);
    vezi("after the run");
    texte.removeDuplicates();
    EXPECT_GE(texte.size(), 3) << texte.join('\n').toStdString();
    EXPECT_TRUE(p->grab().save(captura("nesting_forma_fixa.png")));
}

// In a compaction the first Esc after a click on the window was lost: the
// window had the keyboard, and Qt drops the keys of a window that the
// progress dialog blocks. Esc then stops the search wherever the keys are.
TEST_F(TestNesting, EscAfterAClickOnTheWindowStopsTheCompaction) {
    andocari::DocherNesting* p = nullptr;
    ASSERT_NO_FATAL_FAILURE(p = doua_piese_pe_foaie());
    ASSERT_NE(p, nullptr);
    alege(p->mod, limbi::tr("NFP + compaction (dense)"));
    scrie(p->timp, "30");
    bool apasat = false;
    QTimer ceas;
    ceas.setInterval(20);
    QObject::connect(&ceas, &QTimer::timeout, f.get(), [&] {
        if (apasat || !p->dialog || !p->dialog->isVisible() || p->dialog->value() <= 0) return;
        apasat = true;
        // The click gives the window the keys; the key goes where they are.
        f->windowHandle()->requestActivate();
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        ASSERT_NE(QGuiApplication::focusWindow(), nullptr);
        QTest::keyClick(QGuiApplication::focusWindow(), Qt::Key_Escape);
    });
    ceas.start();
    QElapsedTimer t;
    t.start();
    QTest::mouseClick(p->buton, Qt::LeftButton);
    ceas.stop();
    ASSERT_TRUE(apasat);
    // Stopped long before its half minute.
    EXPECT_LT(t.elapsed(), 15000);
    EXPECT_TRUE(p->rezultat->text().startsWith(
        limbi::tr("Placed {n} of {total} pieces.", {{"n", 2}, {"total", 2}})))
        << p->rezultat->text().toStdString();
}
