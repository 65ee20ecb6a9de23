// Start-up: the tooltip text, the splash's remaining time, the deferred show
// step, the crash log reached from a real click, and the built program.

#include "ai/ai_local.h"
#include "ajutor.h"
#include "ajutor/logo.h"
#include "baza/eroare.h"
#include "calcul/calcul.h"
#include "comun/asteapta.h"
#include "comun/eroare_standard.h"
#include "linie_lucru.h"
#include "start/ecran_start.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMouseEvent>
#include <QProcess>
#include <QToolBar>
#include <QToolButton>
#include <cstdio>
#include <stdexcept>
#include <unistd.h>

using namespace ajutor;

namespace {

QString citeste(const QString& cale) {
    QFile f(cale);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(f.readAll());
}

using comun::EroareStandard;

} // namespace

// A handler that raises an error inside a function of its own, with external
// linkage so that the report can name it.
[[gnu::noinline]] void ridica_eroarea_lunga();
void ridica_eroarea_lunga() {
    throw Eroare(QString(4900, u'x') + QStringLiteral(" END"));
}

TEST(Sfat, NumeleTastaSiDescriereaFaraEscapare) {
    const struct {
        QString nume;
        std::optional<QString> tasta;
        QString text;
        QString asteptat;
    } cazuri[] = {
        {"Save", QStringLiteral("Ctrl+S"), "Save it.",
         "<p style='white-space:pre-wrap; max-width:360px'><b>Save</b> &nbsp;<span "
         "style='color:#777'>(Ctrl+S)</span><br>Save it.</p>"},
        {"Weld", std::nullopt, "Joins.",
         "<p style='white-space:pre-wrap; max-width:360px'><b>Weld</b><br>Joins.</p>"},
        {"Weld", QString(), "",
         "<p style='white-space:pre-wrap; max-width:360px'><b>Weld</b><br></p>"},
        {"A <b>&", QStringLiteral("L"), "x & <i>y</i>\nz",
         "<p style='white-space:pre-wrap; max-width:360px'><b>A <b>&</b> &nbsp;<span "
         "style='color:#777'>(L)</span><br>x & <i>y</i>\nz</p>"},
    };
    for (const auto& c : cazuri)
        EXPECT_EQ(app::_sfat(c.nume, c.tasta, c.text), c.asteptat) << c.nume.toStdString();
}

TEST(Pornire, IntarziereaEcranuluiDePornire) {
    const struct {
        double scurs;
        int ms;
    } cazuri[] = {{0.0, 2000}, {0.25, 1750}, {0.5, 1500}, {1.9995, 0}, {2.0, 0}, {2.5, 0}};
    for (const auto& c : cazuri)
        EXPECT_EQ(app::_intarziere(c.scurs), c.ms) << c.scurs;
}

class TestPornire : public TestFereastra {
protected:
    std::function<double()> ceas_vechi = app::ceas;
    void TearDown() override {
        app::ceas = ceas_vechi;
        TestFereastra::TearDown();
    }
    // The clock reads `timpi` in turn.
    void ceas(std::vector<double> timpi) {
        app::ceas = [t = std::move(timpi), i = size_t(0)]() mutable {
            return t[std::min(i++, t.size() - 1)];
        };
    }
    QString desen() {
        editor::Editor e;
        e.adauga_forma(dreptunghi("P", 0, 0, 300, 200));
        const QString cale = acasa.filePath("usa.quilv");
        e.salveaza(cale);
        return cale;
    }
    std::unique_ptr<app::Pornire> porneste(const QStringList& argv) {
        auto p = app::porneste(argv);
        pune_dialoguri(*p->fereastra);
        return p;
    }
};

TEST_F(TestPornire, FereastraAsteaptaCeasulApoiArataDesenulSauEcranulDeStart) {
    // Built in 0.25 s: it waits 1.75 s, hidden, behind the splash.
    ceas({10.0, 10.25});
    auto p = porneste({"quilvane"});
    EXPECT_EQ(p->intarziere, 1750);
    EXPECT_TRUE(p->ecran->isVisible());
    QCoreApplication::processEvents();
    EXPECT_FALSE(p->fereastra->isVisible());
    EXPECT_FALSE(p->aratat);
    p.reset();

    // Built in 2.5 s: shown at the first turn, with the start screen (never stored).
    ceas({10.0, 12.5});
    p = porneste({"quilvane"});
    EXPECT_EQ(p->intarziere, 0);
    ASTEAPTA(p->aratat);
    EXPECT_TRUE(p->fereastra->isVisible());
    EXPECT_FALSE(p->ecran->isVisible());
    EXPECT_TRUE(p->fereastra->start->isVisible());
    p.reset();

    // Two arguments: only the first is opened, no start screen.
    const QString cale = desen();
    p = porneste({"quilvane", cale, "al_doilea.quilv"});
    ASTEAPTA(p->aratat);
    EXPECT_EQ(p->fereastra->ed->cale, cale);
    EXPECT_EQ(p->fereastra->ed->doc->forme.size(), 1);
    EXPECT_FALSE(p->fereastra->start->isVisible());
    EXPECT_EQ(p->fereastra->windowTitle(), "Quilvane - usa.quilv");
    p.reset();

    // The start screen switched off: the empty drawing alone.
    setari_program().setValue("start/arata", "false");
    p = porneste({"quilvane"});
    ASTEAPTA(p->aratat);
    EXPECT_FALSE(p->fereastra->start->isVisible());
    EXPECT_EQ(p->fereastra->windowTitle(), "Quilvane - new drawing");
}

// Read while the splash must show anyway, the drawing of the command line
// is there when the window shows, and the canvas's first paint has it
// framed at the shown size, not at the hidden window's.
TEST_F(TestPornire, DesenulDinLiniaDeComandaSeCitesteCatTimpSeVedeEcranulDePornire) {
    const QString cale = desen();
    ceas({10.0, 10.25});
    auto p = porneste({"quilvane", cale});
    EXPECT_EQ(p->fereastra->ed->cale, cale);
    EXPECT_EQ(p->fereastra->ed->doc->forme.size(), 1);
    EXPECT_FALSE(p->fereastra->isVisible());
    EXPECT_TRUE(p->ecran->isVisible());
    // Laid out at the screen's size, yet the window goes to the screen at
    // its built size, which maximising keeps as the size to restore to.
    EXPECT_EQ(p->fereastra->size(), QSize(1500, 900));

    struct PrimaPictare : QObject {
        plansa::Plansa* pl = nullptr;
        std::optional<QRectF> cutie; // the shape on screen at the first paint
        QSize marime;
        bool eventFilter(QObject* o, QEvent* e) override {
            if (o == pl && e->type() == QEvent::Paint && !cutie) {
                const calcul::Cutie c = pl->ed->calc->cutii.value("P");
                cutie = QRectF(pl->la_ecran(c[0], c[3]), pl->la_ecran(c[2], c[1]));
                marime = pl->size();
            }
            return false;
        }
    } prima;
    prima.pl = p->fereastra->plansa;
    prima.pl->installEventFilter(&prima);
    ASTEAPTA_MS(p->aratat, 5000);
    ASTEAPTA(prima.cutie.has_value());
    prima.pl->removeEventFilter(&prima);
    EXPECT_EQ(prima.marime, prima.pl->size());
    const QRectF pe_plansa(QPointF(0, 0), QSizeF(prima.marime));
    EXPECT_TRUE(pe_plansa.contains(*prima.cutie)) << prima.cutie->x() << " " << prima.cutie->y();
    EXPECT_TRUE(prima.cutie->width() > 0.5 * prima.marime.width() ||
                prima.cutie->height() > 0.5 * prima.marime.height());
    EXPECT_EQ(p->fereastra->windowTitle(), "Quilvane - usa.quilv");
    EXPECT_TRUE(critice.empty());
}

// A large drawing named on the command line is read from the program's
// first moment on a worker, while the window is built and the splash
// shows: here its texts make it 8 MB, and it comes in, painted, before the
// window shows, without a line (it held the program with no line behind
// the splash, and then was read only once the window showed).
TEST_F(TestPornire, UnDesenMareSeCitesteCatTimpSeVedeEcranulDePornire) {
    const QString cale = acasa.filePath("texte.quilv");
    {
        editor::Editor e;
        for (int i = 0; i < 84; ++i)
            e.doc->forme.append(
                forma_text(QStringLiteral("T%1").arg(i), QString(100'000, u'x'), 0, i * 10, 5));
        e.salveaza(cale);
    }
    ASSERT_GE(QFileInfo(cale).size(), qint64{8} << 20);
    ceas({10.0, 10.0});
    auto p = porneste({"quilvane", cale});
    ASSERT_NE(p->citire, nullptr);
    const PrivitorLinie linie;
    ASTEAPTA_MS(p->citit || p->aratat, 30000);
    EXPECT_TRUE(p->citit) << "not read while the splash showed";
    EXPECT_FALSE(p->aratat);
    EXPECT_FALSE(p->fereastra->isVisible());
    EXPECT_EQ(p->fereastra->ed->doc->forme.size(), 84);
    EXPECT_TRUE(p->fereastra->plansa->_fundal.has_value()) << "not painted behind the splash";
    ASTEAPTA_MS(p->aratat, 5000);
    EXPECT_EQ(linie.v.cu_linia, 0);
    EXPECT_EQ(p->fereastra->windowTitle(), "Quilvane - texte.quilv");
    EXPECT_TRUE(critice.empty());
}

// A drawing still being read when the window shows is waited for under the
// progress line, the window answering; its Cancel leaves the new drawing
// and the start screen, and the status line says so.
TEST_F(TestPornire, UnDesenCititIncaCandSeArataFereastraSeAsteaptaSubLiniaDeProgres) {
    const QString cale = acasa.filePath("mare.quilv");
    {
        editor::Editor e;
        for (int i = 0; i < 90'000; ++i)
            e.doc->forme.append(
                dreptunghi(QStringLiteral("R%1").arg(i), i % 300, i / 300, 0.5, 0.5));
        e.salveaza(cale);
    }
    for (const bool anuleaza : {false, true}) {
        SCOPED_TRACE(anuleaza ? "cancelled" : "waited for");
        // Built in 2.5 s: shown at the first turn, the reading under way.
        ceas({10.0, 12.5});
        auto p = porneste({"quilvane", cale});
        const PrivitorLinie linie(anuleaza);
        ASTEAPTA_MS(p->aratat, 30000);
        EXPECT_FALSE(p->citit);
        EXPECT_GT(linie.v.cu_linia, 0) << "no progress line while the drawing was read";
        EXPECT_EQ(linie.v.titlu, "Open");
        EXPECT_TRUE(critice.empty());
        if (anuleaza) {
            EXPECT_EQ(p->fereastra->ed->doc->forme.size(), 0);
            EXPECT_EQ(p->fereastra->statusBar()->currentMessage(),
                      "Open stopped: the drawing is as it was.");
            EXPECT_TRUE(p->fereastra->start->isVisible());
            EXPECT_EQ(p->fereastra->windowTitle(), "Quilvane - new drawing");
            continue;
        }
        EXPECT_GT(linie.v.batai, 5) << "the window stood still while the drawing was read";
        EXPECT_EQ(p->fereastra->ed->doc->forme.size(), 90'000);
        EXPECT_EQ(p->fereastra->windowTitle(), "Quilvane - mare.quilv");
        EXPECT_FALSE(p->fereastra->start->isVisible());
    }
}

// At start-up on a drawing whose repeated names were made unique, the box
// that says so waits for the canvas to show the drawing: it came while the
// canvas was still blank behind it.
TEST_F(TestPornire, CutiaNumelorSchimbateAsteaptaDesenulPictat) {
    const QString cale = acasa.filePath("dublu.quilv");
    {
        QFile fis(cale);
        ASSERT_TRUE(fis.open(QIODevice::WriteOnly));
        fis.write(R"({"format": "quilvane", "versiune": 1, "forme": [
 {"nume": "D1", "tip": "dreptunghi", "campuri": {"x": "0", "y": "0", "w": "100", "h": "50"}},
 {"nume": "D1", "tip": "dreptunghi", "campuri": {"x": "200", "y": "0", "w": "40", "h": "50"}}]})");
    }
    ceas({0.0, 3.0});
    auto p = porneste({"quilvane", cale});
    struct Pictari : QObject {
        plansa::Plansa* pl = nullptr;
        int n = 0; // paints of the canvas with the drawing
        bool eventFilter(QObject* o, QEvent* e) override {
            if (o == pl && e->type() == QEvent::Paint && !pl->ed->doc->forme.isEmpty()) ++n;
            return false;
        }
    } pictari;
    pictari.pl = p->fereastra->plansa;
    pictari.pl->installEventFilter(&pictari);
    std::optional<std::pair<int, bool>> la_cutie; // paints so far, updates on
    p->fereastra->dialoguri.avertisment = [&](QWidget*, const QString& titlu, const QString&) {
        EXPECT_EQ(titlu, "Open");
        la_cutie = std::pair{pictari.n, pictari.pl->updatesEnabled()};
    };
    ASTEAPTA(p->aratat);
    ASTEAPTA(la_cutie.has_value());
    pictari.pl->removeEventFilter(&pictari);
    EXPECT_GT(la_cutie->first, 0);
    EXPECT_TRUE(la_cutie->second);
    EXPECT_EQ(p->fereastra->ed->doc->forme.size(), 2);
}

// The drawing read behind the splash is also painted there, at the size
// the window shows maximised: the canvas of a large drawing stayed blank on
// screen while its first picture was made. The first paint on screen finds
// the outlines made (and, at the same size, the picture itself).
TEST_F(TestPornire, DesenulSePicteazaInSpateleEcranuluiDePornire) {
    const QString cale = desen();
    ceas({10.0, 10.25});
    auto p = porneste({"quilvane", cale});
    plansa::Plansa* pl = p->fereastra->plansa;
    EXPECT_FALSE(p->fereastra->isVisible());
    EXPECT_TRUE(pl->_fundal.has_value());
    ASSERT_TRUE(pl->_poligoane.contains("P"));
    const auto facute = pl->_poligoane.value("P").poligoane;
    struct PrimaPictare : QObject {
        plansa::Plansa* pl = nullptr;
        std::optional<std::shared_ptr<const plansa::Poligoane>> dupa;
        bool eventFilter(QObject* o, QEvent* e) override {
            if (o != pl || e->type() != QEvent::Paint || !pl->isVisible()) return false;
            pl->removeEventFilter(this);
            QCoreApplication::sendEvent(o, e);
            dupa = pl->_poligoane.value("P").poligoane;
            return true;
        }
    } prima;
    prima.pl = pl;
    pl->installEventFilter(&prima);
    ASTEAPTA_MS(p->aratat, 5000);
    ASTEAPTA(prima.dupa.has_value());
    EXPECT_EQ(*prima.dupa, facute);
    EXPECT_EQ(p->fereastra->windowTitle(), "Quilvane - usa.quilv");
}

TEST_F(TestPornire, FaraPaginaAsistentuluiServerulLocalNuPorneste) {
    // The built-in model chosen (the default) and installed, but no page
    // that could use it: the model of 2.5 GB is not loaded.
    ASSERT_TRUE(qgetenv("QUILVANE_AI").isEmpty());
    Variabila llama("QUILVANE_LLAMA", QUILVANE_LLAMA_FALS);
    const QString arg = acasa.filePath("argumente.txt");
    Variabila inreg("LLAMA_FALS_ARGUMENTE", arg.toUtf8());
    ASSERT_TRUE(QDir().mkpath(ai_local::dosar()));
    QFile m(ai_local::cale_model());
    ASSERT_TRUE(m.open(QIODevice::WriteOnly));
    ASSERT_TRUE(m.resize(ai_local::MARIME()));
    m.close();
    ASSERT_TRUE(ai_local::instalat());
    ceas({0.0, 3.0});
    auto p = porneste({"quilvane"});
    ASTEAPTA(p->aratat);
    QTest::qWait(300);
    EXPECT_FALSE(QFile::exists(arg));
    EXPECT_FALSE(QFile::exists(QDir(ai_local::dosar()).filePath("motor.log")));
}

TEST_F(TestPornire, UnDesenCareNuSePoateDeschideEsteSpusIarFereastraRamane) {
    ceas({0.0, 3.0});
    const QString cale = acasa.filePath("stricat.quilv");
    QFile fis(cale);
    ASSERT_TRUE(fis.open(QIODevice::WriteOnly));
    fis.write("{ not json");
    fis.close();
    auto p = porneste({"quilvane", cale});
    ASTEAPTA(p->aratat);
    ASSERT_EQ(critice.size(), 1u);
    EXPECT_EQ(critice[0].titlu, "Open");
    EXPECT_TRUE(critice[0].text.startsWith("Cannot open " + cale + ":\n"));
    EXPECT_EQ(p->fereastra->ed->cale, std::nullopt);
    EXPECT_TRUE(p->fereastra->isVisible());
}

class TestJurnal : public TestFereastra {
protected:
    std::vector<Intrebare> cutii;
    std::function<void(const QString&, const QString&)> cutie_veche = app::cutie_eroare;
    void SetUp() override {
        TestFereastra::SetUp();
        app::cutie_eroare = [this](const QString& t, const QString& x) { cutii.push_back({t, x}); };
    }
    void TearDown() override {
        app::cutie_eroare = cutie_veche;
        TestFereastra::TearDown();
    }
    // A command of the window's own factory, on the standard toolbar, clicked.
    void clic_pe(QAction* act) {
        auto* bara = f->findChild<QToolBar*>("standard");
        bara->addAction(act);
        QCoreApplication::processEvents();
        auto* buton = qobject_cast<QToolButton*>(bara->widgetForAction(act));
        ASSERT_NE(buton, nullptr);
        QTest::mouseClick(buton, Qt::LeftButton);
    }
};

TEST_F(TestJurnal, EroareaDinTrUnClicMergeInJurnalIntreagaSiInCutieUltimele2000) {
    fa();
    QAction* boom = f->_a("", "Boom", "Raises.", [] { ridica_eroarea_lunga(); });
    EroareStandard eroare(acasa.filePath("stderr.txt"));
    clic_pe(boom);
    const QString ecou = eroare.text();

    const QString jurnal = citeste(acasa.filePath("local/Halvorin/Quilvane/quilvane_erori.log"));
    ASSERT_TRUE(jurnal.endsWith("\n\n"));
    const QString raport = jurnal.chopped(1);
    EXPECT_GE(raport.size(), 5000);
    EXPECT_TRUE(raport.endsWith("Eroare: " + QString(4900, u'x') + " END\n"));
    EXPECT_TRUE(raport.startsWith("Calls (outermost first):\n"));
    // The calls are those where the error was raised, outermost first.
    const qsizetype ridica = raport.indexOf("ridica_eroarea_lunga");
    EXPECT_GT(ridica, 0);
    EXPECT_LT(raport.indexOf("TestBody"), ridica);
    EXPECT_EQ(ecou, raport);
    ASSERT_EQ(cutii.size(), 1u);
    EXPECT_EQ(cutii[0].titlu, "Quilvane - error");
    EXPECT_EQ(cutii[0].text, raport.right(2000));

    // The loop goes on: the same button again, and an error of another kind.
    clic_pe(boom);
    QAction* alta = f->_a("", "Other", "", [] { throw std::runtime_error("plain"); });
    clic_pe(alta);
    const QString trei = citeste(acasa.filePath("local/Halvorin/Quilvane/quilvane_erori.log"));
    EXPECT_EQ(trei.count("Calls (outermost first):"), 3);
    EXPECT_TRUE(trei.startsWith(jurnal + jurnal));
    EXPECT_TRUE(trei.endsWith("std::runtime_error: plain\n\n"));
    EXPECT_EQ(cutii.size(), 3u);
    EXPECT_TRUE(f->isVisible());
}

TEST_F(TestJurnal, FaraLocalAppDataJurnalulEsteSubAcasa) {
    Variabila fara("LOCALAPPDATA", "", true);
    fa();
    clic_pe(f->_a("", "Boom", "", [] { throw Eroare("under home"); }));
    EXPECT_TRUE(citeste(acasa.filePath("Halvorin/Quilvane/quilvane_erori.log"))
                    .endsWith("Eroare: under home\n\n"));
    Variabila goala("LOCALAPPDATA", "");
    clic_pe(f->_a("", "Boom", "", [] { throw Eroare("empty"); }));
    EXPECT_TRUE(citeste(acasa.filePath("Halvorin/Quilvane/quilvane_erori.log"))
                    .endsWith("Eroare: empty\n\n"));
}

TEST_F(TestJurnal, UnJurnalCareNuSePoateScrieLasaEcoulSiCutia) {
    // A folder where the file should be: no rights would not stop root.
    ASSERT_TRUE(QDir().mkpath(acasa.filePath("local/Halvorin/Quilvane/quilvane_erori.log")));
    fa();
    EroareStandard eroare(acasa.filePath("stderr.txt"));
    clic_pe(f->_a("", "Boom", "", [] { throw Eroare("no log"); }));
    EXPECT_TRUE(eroare.text().endsWith("Eroare: no log\n"));
    ASSERT_EQ(cutii.size(), 1u);
    EXPECT_TRUE(cutii[0].text.endsWith("Eroare: no log\n"));
    EXPECT_TRUE(QFileInfo(acasa.filePath("local/Halvorin/Quilvane/quilvane_erori.log")).isDir());
}

TEST(Program, PornitPeUnDesenRamanePornitCuJurnalulGol) {
    QTemporaryDir acasa;
    {
        editor::Editor e;
        e.adauga_forma(dreptunghi("P", 0, 0, 300, 200));
        e.salveaza(acasa.filePath("usa.quilv"));
    }
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", acasa.path());
    env.insert("XDG_CONFIG_HOME", acasa.filePath("config"));
    env.insert("LOCALAPPDATA", acasa.filePath("local"));
    env.insert("QT_QPA_PLATFORM", "offscreen");
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral(QUILVANE_PROGRAM), {acasa.filePath("usa.quilv")});
    ASSERT_TRUE(p.waitForStarted());
    // Past the splash's 2 s and the opening of the drawing.
    EXPECT_FALSE(p.waitForFinished(3500)) << p.readAll().toStdString();
    EXPECT_EQ(p.state(), QProcess::Running);
    p.kill();
    p.waitForFinished();
    EXPECT_FALSE(QFileInfo::exists(acasa.filePath("local/Halvorin/Quilvane/quilvane_erori.log")));
}
