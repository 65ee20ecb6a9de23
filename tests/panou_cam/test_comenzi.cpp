// The operation list's commands and the background calculation behind the
// list: what the dialog is opened with, what is written back, which row is
// current once the results arrive, and the states of a run.

#include "ajutor_dialog.h"

#include "calcul/calcul.h"
#include "model/model.h"
#include "operatii/operatii.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <condition_variable>
#include <mutex>

using namespace ajutor_cam;

namespace {

class Comenzi : public MediuDialog {
protected:
    // What the dialog was opened on, and how the test answers it.
    std::optional<lucrare::Operatie> deschis;
    bool accepta = true;
    int deschideri = 0;

    void SetUp() override {
        MediuDialog::SetUp();
        comenzi::dialoguri().ruleaza = [this](QDialog& dlg) {
            ++deschideri;
            auto& dl = dynamic_cast<panou_cam::DialogOperatie&>(dlg);
            deschis = dl.op;
            if (!accepta) return int(QDialog::Rejected);
            dl.show();
            auto* b = dl.findChild<QDialogButtonBox*>();
            QTest::mouseClick(b->button(QDialogButtonBox::Ok), Qt::LeftButton);
            return dl.result();
        };
        ed->adauga_forma(dreptunghi("A", 0, 0, 100, 50));
        ed->adauga_forma(dreptunghi("B", 200, 0, 40, 40));
    }

    void grosime(double g) {
        pune_cam({{"material", {{"grosime", g}, {"profil", "Masina"}}}, {"operatii", Json::array()}});
    }
    // The page brought in step and its first results shown.
    panou_cam::DocherCAM& gata() {
        auto& pg = pagina();
        pg.asteapta();
        return pg;
    }
    Json operatii() const { return ed->doc->cam.value("operatii", Json::array()); }
    QStringList tipuri() const {
        QStringList r;
        for (const Json& o : operatii())
            r << QString::fromStdString(o.value("tip", std::string()));
        return r;
    }
    // The stored job with these operations (profiles on layer CONTUR by default).
    void job(const std::vector<Json>& ops) {
        Json a = Json::array();
        for (Json o : ops) {
            if (!o.contains("layer") && !o.contains("forme")) o["layer"] = "CONTUR";
            if (!o.contains("scula")) o["scula"] = biblioteca_test()[1];
            a.push_back(o);
        }
        pune_cam({{"material", {{"grosime", 18}, {"profil", "Masina"}}}, {"operatii", a}});
    }
    void dupa_comanda() {
        p->asteapta(); // the write restarts the timer; run as it would
        QTest::qWait(300);
        p->asteapta();
    }
};

TEST_F(Comenzi, NewOperationsStartFromTheDefaultDepthOfTheirKind) {
    struct Caz {
        double g;
        const char* tip;
        double adancime;
    };
    const Caz cazuri[] = {
        {18, "profil", 18.5}, {18, "gaurire", 18.5}, {18, "buzunar", 3},   {18, "gravura_v", 0},
        {18, "relief", 6},    {2, "buzunar", 2},     {2, "relief", 2},     {2, "profil", 2.5},
    };
    accepta = false;
    auto& pg = pagina();
    for (const Caz& c : cazuri) {
        grosime(c.g);
        pg._noua(QString::fromUtf8(c.tip));
        ASSERT_TRUE(deschis);
        EXPECT_DOUBLE_EQ(deschis->adancime, c.adancime) << c.tip << " at " << c.g;
        EXPECT_EQ(deschis->tip, QString::fromUtf8(c.tip));
    }
    // The import's depth wins over the thickness.
    pg._noua(QStringLiteral("relief"), 12.34);
    EXPECT_DOUBLE_EQ(deschis->adancime, 12.34);
    // Cancelled every time: nothing written.
    EXPECT_TRUE(operatii().empty());
}

TEST_F(Comenzi, ShapesOrLayerComeFromTheSelection) {
    accepta = false;
    ed->layer_curent = QStringLiteral("CONTUR");
    ed->selecteaza({});
    auto& pg = pagina();
    pg._noua(QStringLiteral("profil"));
    EXPECT_TRUE(deschis->forme.isEmpty());
    EXPECT_EQ(deschis->layer, "CONTUR");
    ed->selecteaza({"B", "A"});
    pg._noua(QStringLiteral("profil"));
    EXPECT_EQ(deschis->forme, QStringList({"B", "A"}));
    EXPECT_EQ(deschis->layer, "");
}

TEST_F(Comenzi, RememberedChoicesAreReadForgivingly) {
    accepta = false;
    auto& pg = pagina();
    {
        auto s = panou_cam::_setari();
        s->setValue("cam/ordine", "no-such-order");
        s->setValue("cam/capat", "dreapta");
        s->setValue("cam/scula_profil", "{not json");
        s->setValue("cam/scula_buzunar", QString::fromUtf8(model::scrie_json_linie(biblioteca_test()[3])));
    }
    pg._noua(QStringLiteral("profil"));
    EXPECT_EQ(deschis->ordine, "auto");
    EXPECT_EQ(deschis->capat, "dreapta");
    EXPECT_EQ(deschis->scula, Json::object());
    // The shared keys apply to every kind.
    pg._noua(QStringLiteral("buzunar"));
    EXPECT_EQ(deschis->capat, "dreapta");
    EXPECT_EQ(deschis->scula.value("id", ""), "f3");

    // The first relief proposes the library's first flat end mill; an empty
    // remembered record proposes none, invalid JSON likewise.
    pg._noua(QStringLiteral("relief"));
    EXPECT_EQ(deschis->scula_plata.value("id", ""), "f6");
    EXPECT_DOUBLE_EQ(deschis->adaos, 0.5);
    for (const char* tinut : {"{}", "[oops"}) {
        panou_cam::_setari()->setValue("cam/plata_relief", tinut);
        pg._noua(QStringLiteral("relief"));
        EXPECT_EQ(deschis->scula_plata, Json::object()) << tinut;
    }
}

TEST_F(Comenzi, TheReliefRoughingToolComesFromTheLibraryAsShown) {
    accepta = false;
    // A machine that keeps no tools shows the built-in ones, three flat end
    // mills among them: the first of them roughs.
    profil("Gol");
    profiluri::alege("Gol");
    auto& pg = pagina();
    QStringList degrosare;
    int aleasa = -1;
    comenzi::dialoguri().ruleaza = [&](QDialog& dlg) {
        auto& dl = dynamic_cast<panou_cam::DialogOperatie&>(dlg);
        deschis = dl.op;
        degrosare.clear();
        for (int i = 0; i < dl.plata->count(); ++i)
            degrosare << dl.plata->itemText(i);
        aleasa = dl.plata->currentIndex();
        return int(QDialog::Rejected);
    };
    pg._noua(QStringLiteral("relief"));
    ASSERT_TRUE(deschis);
    EXPECT_EQ(deschis->scula_plata.value("tip", ""), "cilindrica");
    EXPECT_EQ(deschis->scula_plata.value("diametru", 0.0), 6.0);
    EXPECT_EQ(deschis->scula_plata.value("nume", ""), "Flat end mill 6 mm");
    // The dialog shows it as the library's own entry (the built-in tools get
    // new ids at every reading), not as a second one.
    EXPECT_EQ(degrosare.size(), 4) << degrosare.join(" | ").toStdString();
    EXPECT_EQ(aleasa, 1);

    // Stored records read as the library reads them: a kind that is not text
    // is a flat end mill there too, and no JSON type error reaches the user.
    Json odd = scula("x1", "v", 9, "Odd", 5);
    odd["tip"] = 7;
    profil("Ciudat", "ISO", "{}", {}, {scula("v1", "v", 1, "V", 12), odd});
    profiluri::alege("Ciudat");
    EXPECT_NO_THROW(pg._noua(QStringLiteral("relief")));
    EXPECT_EQ(deschis->scula_plata.value("id", ""), "x1");
    EXPECT_EQ(deschis->scula_plata.value("tip", ""), "cilindrica");
}

TEST_F(Comenzi, OkAppendsOneUndoStepAndTheNewRowBecomesCurrent) {
    job({{{"tip", "profil"}}, {{"tip", "buzunar"}, {"adancime", 2}}, {{"tip", "profil"}}});
    auto& pg = gata();
    ASSERT_EQ(pg.lista->count(), 3);
    pg.lista->setCurrentRow(0);
    const int pasi = ed->_undo.size();
    ed->layer_curent = QStringLiteral("CONTUR");
    panou_cam::_setari()->setValue("cam/scula_gaurire",
                                   QString::fromUtf8(model::scrie_json_linie(biblioteca_test()[2])));
    pg._noua(QStringLiteral("gaurire"));
    EXPECT_EQ(ed->_undo.size(), pasi + 1);
    EXPECT_EQ(tipuri(), QStringList({"profil", "buzunar", "profil", "gaurire"}));
    dupa_comanda();
    ASSERT_EQ(pg.lista->count(), 4);
    EXPECT_EQ(pg.lista->currentRow(), 3);

    // Cancel in the edit: nothing recorded.
    accepta = false;
    pg._editeaza();
    EXPECT_EQ(deschis->tip, "gaurire");
    EXPECT_EQ(ed->_undo.size(), pasi + 1);
}

TEST_F(Comenzi, DeleteMoveAndTickActOnTheCurrentRowOnly) {
    job({{{"tip", "profil"}, {"nume", "a"}},
         {{"tip", "buzunar"}, {"nume", "b"}, {"adancime", 2}},
         {{"tip", "profil"}, {"nume", "c"}}});
    auto& pg = gata();
    const auto nume = [&] {
        QStringList r;
        for (const Json& o : operatii())
            r << QString::fromStdString(o.value("nume", std::string()));
        return r;
    };
    const auto pasi = [&] { return ed->_undo.size(); };

    // Moving the first earlier or the last later changes nothing.
    pg.lista->setCurrentRow(0);
    int n = pasi();
    pg._muta(-1);
    pg.lista->setCurrentRow(2);
    pg._muta(1);
    EXPECT_EQ(pasi(), n);

    pg._muta(-1);
    EXPECT_EQ(nume(), QStringList({"a", "c", "b"}));
    dupa_comanda();
    EXPECT_EQ(pg.lista->currentRow(), 1);

    // Deleting the last row makes the new last one current.
    pg.lista->setCurrentRow(2);
    pg._sterge();
    EXPECT_EQ(nume(), QStringList({"a", "c"}));
    dupa_comanda();
    EXPECT_EQ(pg.lista->currentRow(), 1);

    // Unticking writes once; a text change of the row writes nothing.
    n = pasi();
    pg.lista->item(0)->setCheckState(Qt::Unchecked);
    EXPECT_EQ(pasi(), n + 1);
    EXPECT_FALSE(operatii()[0].value("activa", true));
    pg.lista->item(0)->setText("renamed");
    EXPECT_EQ(pasi(), n + 1);
    dupa_comanda();
    EXPECT_EQ(pg.lista->item(0)->checkState(), Qt::Unchecked);
    EXPECT_EQ(pasi(), n + 1); // the refill wrote nothing

    // Down to nothing: no current row, and the commands do nothing.
    pg.lista->setCurrentRow(0);
    pg._sterge();
    dupa_comanda();
    pg._sterge();
    dupa_comanda();
    EXPECT_EQ(pg.lista->count(), 0);
    EXPECT_EQ(pg.lista->currentRow(), -1);
    n = pasi();
    pg._sterge();
    pg._muta(1);
    pg._editeaza();
    pg._alege_forme();
    EXPECT_EQ(pasi(), n);
    EXPECT_EQ(pg.rezumat->text(), "No operations yet.");
    EXPECT_FALSE(pg.b_salveaza->isEnabled());
}

TEST_F(Comenzi, SelectPicksTheOperationsShapesThatStillExist) {
    auto copie = dreptunghi("A2", 0, 100, 10, 10);
    copie->copie_de = QStringLiteral("A");
    ed->adauga_forma(copie);
    job({{{"tip", "profil"}}, {{"tip", "profil"}, {"forme", {"B", "gone", "A"}}}});
    auto& pg = gata();
    pg.lista->setCurrentRow(0);
    pg._alege_forme();
    EXPECT_EQ(ed->selectie, QStringList({"A", "B"}));
    pg.lista->setCurrentRow(1);
    pg._alege_forme();
    EXPECT_EQ(ed->selectie, QStringList({"B", "A"}));
}

TEST_F(Comenzi, RowsTellTitleLayerToolsAndTimeAndTheSummaryCountsActiveOnes) {
    job({{{"tip", "profil"}, {"nume", "Outline"}},
         {{"tip", "buzunar"}, {"nume", "Off"}, {"adancime", 2}, {"activa", false}}});
    auto& pg = gata();
    ASSERT_EQ(pg.lista->count(), 2);
    const QString r0 = pg.lista->item(0)->text();
    EXPECT_TRUE(r0.startsWith("Outline  \u00b7  layer CONTUR\n   ")) << r0.toStdString();
    EXPECT_TRUE(r0.contains("\n   T1  Flat end mill 6 mm")) << r0.toStdString();
    EXPECT_EQ(r0.count(QStringLiteral("  \u00b7  ")), 2) << "title, layer, time";
    const QString r1 = pg.lista->item(1)->text();
    EXPECT_EQ(r1.count(QStringLiteral("  \u00b7  ")), 1) << "no time when switched off";
    EXPECT_EQ(pg.lista->item(1)->checkState(), Qt::Unchecked);
    EXPECT_TRUE(pg.rezumat->text().startsWith("1 active operation, estimated time "));
    EXPECT_TRUE(pg.b_salveaza->isEnabled());
    EXPECT_EQ(pg.lista->currentRow(), 0);
}

// Results shown one after another over the same rows: each row shows the
// newest results only, nothing of the last ones stays behind, a lone result
// is the shown record itself, and the refill writes nothing into the drawing.
TEST_F(Comenzi, LaterResultsRewriteTheRowsInPlace) {
    job({{{"tip", "profil"}}, {{"tip", "profil"}}, {{"tip", "profil"}}});
    auto& pg = gata();
    const lucrare::Lucrare luc = pg._lucrare();
    const auto rez = [&](size_t i, double timp, QStringList avert) {
        lucrare::Rezultat r;
        r.op = luc.operatii[i];
        r.miscari = {trasee::Miscare::r(0, 0, 5), trasee::Miscare::l(10, 0, -1, 1000)};
        r.timp = timp;
        r.avertismente = std::move(avert);
        return std::make_shared<const lucrare::Rezultat>(std::move(r));
    };
    const Json inainte = ed->doc->cam;
    const size_t pasi = ed->_undo.size();
    const panou_cam::Rezultate primele = {rez(0, 60, {"Too deep"}), rez(1, 120, {}),
                                          rez(2, 180, {})};
    pg._rezultate_gata(luc, primele, std::nullopt);
    ASSERT_EQ(pg.lista->count(), 3);
    pg.lista->setCurrentRow(2);
    std::vector<QListWidgetItem*> randuri;
    for (int i = 0; i < 3; ++i)
        randuri.push_back(pg.lista->item(i));
    EXPECT_EQ(pg.lista->item(0)->toolTip(), "Too deep");
    EXPECT_EQ(pg._rez_op[1], primele[1]) << "a lone result is used itself";

    // Row 0 loses its warning, row 1 gets two results and row 2 none.
    const panou_cam::Rezultate altele = {rez(0, 600, {}), rez(1, 60, {"A"}), rez(1, 60, {"B"})};
    pg._rezultate_gata(luc, altele, std::nullopt);
    ASSERT_EQ(pg.lista->count(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(pg.lista->item(i), randuri[i]) << "row " << i << " rewritten, not made anew";
    EXPECT_EQ(pg.lista->currentRow(), 2);
    EXPECT_TRUE(pg.lista->item(0)->toolTip().isEmpty());
    EXPECT_FALSE(pg.lista->item(0)->data(Qt::ForegroundRole).isValid()) << "no longer red";
    EXPECT_TRUE(pg.lista->item(0)->text().endsWith(lucrare::text_timp(600)));
    EXPECT_EQ(pg.lista->item(1)->toolTip(), "A\nB");
    EXPECT_EQ(pg.lista->item(1)->foreground().color(), QColor(panou_cam::ROSU));
    ASSERT_TRUE(pg._rez_op[1]);
    EXPECT_EQ(pg._rez_op[1]->miscari.size(), 4u);
    EXPECT_EQ(altele[1]->miscari.size(), 2u) << "the shown records stay as they came";
    EXPECT_FALSE(pg._rez_op[2]);
    EXPECT_FALSE(pg.lista->item(2)->text().contains(lucrare::text_timp(180)));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(pg.lista->item(i)->checkState(), Qt::Checked);

    // A shorter job: the rows beyond it go, the current row comes to the last.
    lucrare::Lucrare scurt = luc;
    scurt.operatii.pop_back();
    pg._rezultate_gata(scurt, {rez(0, 60, {})}, std::nullopt);
    ASSERT_EQ(pg.lista->count(), 2);
    EXPECT_EQ(pg.lista->item(0), randuri[0]);
    EXPECT_EQ(pg.lista->currentRow(), 1);
    EXPECT_EQ(ed->doc->cam, inainte);
    EXPECT_EQ(ed->_undo.size(), pasi);
}

TEST_F(Comenzi, SideTwoIsCreditedToItsRowAndTheHolesToTheTotal) {
    job({{{"tip", "profil"}, {"forme", {"A"}}, {"layer", ""}},
         {{"tip", "profil"}, {"forme", {"B"}}, {"layer", ""}, {"fata", 2}}});
    auto& pg = gata();
    ASSERT_EQ(pg.lista->count(), 2);
    ASSERT_EQ(pg._rez_op.size(), 2u);
    for (const auto& r : pg._rez_op) {
        ASSERT_TRUE(r);
        EXPECT_FALSE(r->miscari.empty());
    }
    const QString r1 = pg.lista->item(1)->text();
    EXPECT_TRUE(r1.contains(QStringLiteral("side 2"))) << r1.toStdString();
    EXPECT_TRUE(r1.endsWith(lucrare::text_timp(pg._rez_op[1]->timp))) << r1.toStdString();

    // The alignment holes belong to no row, yet their time is in the total.
    double randuri = 0, toate = 0, gauri = 0;
    for (const auto& r : pg._rez_op)
        randuri += r->timp;
    for (const auto& r : pg._rezultate) {
        toate += r->timp;
        if (r->op->nume.startsWith(QStringLiteral("Alignment holes"))) gauri += r->timp;
    }
    EXPECT_GT(gauri, 0.0);
    EXPECT_DOUBLE_EQ(toate, randuri + gauri);
    EXPECT_TRUE(pg.rezumat->text().startsWith(
        "2 active operations, estimated time " + lucrare::text_timp(toate)))
        << pg.rezumat->text().toStdString();
}

TEST_F(Comenzi, TheTableCheckReportsAJobLargerThanTheMachine) {
    struct Caz {
        std::array<double, 2> masa;
        std::array<double, 4> cutie; // x0 y0 x1 y1 of the moves
        QString asteptat;
    };
    const Caz cazuri[] = {
        {{1200, 2400},
         {0, 0, 2000, 1000},
         "The job (X 2000 × Y 1000 mm) is larger than the machine table (X 1200 × Y 2400 mm). "
         "Turned 90° it fits."},
        {{1200, 1400},
         {0, 0, 2000, 1500},
         "The job (X 2000 × Y 1500 mm) is larger than the machine table (X 1200 × Y 1400 mm)."},
        {{1200, 1400}, {0, 0, 1200 + 5e-7, 1400}, ""},
    };
    auto& pg = gata();
    for (const Caz& c : cazuri) {
        profiluri::Profil pr = profiluri::activ();
        pr.masa = c.masa;
        profiluri::salveaza(pr);
        lucrare::Rezultat r;
        r.miscari = {trasee::Miscare::r(c.cutie[0], c.cutie[1], 5),
                     trasee::Miscare::r(c.cutie[2], c.cutie[3], 5)};
        pg._rezultate = {std::make_shared<const lucrare::Rezultat>(r)};
        lucrare::Lucrare luc = pg._lucrare();
        EXPECT_EQ(pg._peste_masa(luc), c.asteptat);
    }
}

// A generation the test holds open until it lets it go.
struct Zavor {
    std::mutex m;
    std::condition_variable cv;
    bool liber = false;
    std::atomic<int> rulari{0};
    void elibereaza() {
        std::lock_guard g(m);
        liber = true;
        cv.notify_all();
    }
    void asteapta() {
        std::unique_lock g(m);
        cv.wait(g, [this] { return liber; });
    }
};

// The real generation, held until the latch opens; `vede` sees each job.
panou_cam::DocherCAM::Generare tinut(std::shared_ptr<Zavor> z,
                                     std::function<void(const lucrare::Lucrare&)> vede = {}) {
    return [z, vede](const lucrare::Lucrare& l, const model::Document& doc,
                     const calcul::Calcul& c) {
        ++z->rulari;
        if (vede) vede(l);
        z->asteapta();
        return l.genereaza(doc, c);
    };
}

TEST_F(Comenzi, EditsDuringARunGiveExactlyOneFurtherRun) {
    job({{{"tip", "profil"}}});
    auto z = std::make_shared<Zavor>();
    std::vector<size_t> vazute; // operations per run, as each run saw the drawing
    std::mutex mv;
    auto& pg = pagina();
    pg.asteapta();
    pg.generare = tinut(z, [&](const lucrare::Lucrare& l) {
        std::lock_guard g(mv);
        vazute.push_back(l.operatii.size());
    });
    pg._recalculeaza();
    EXPECT_EQ(pg.rezumat->text(), "Calculating the toolpaths...");
    // Five edits while it runs.
    for (int i = 0; i < 5; ++i) {
        lucrare::Lucrare luc = pg._lucrare();
        luc.operatii.push_back(std::make_shared<lucrare::Operatie>(*luc.operatii[0]));
        pg._scrie(luc);
        pg._recalculeaza();
    }
    EXPECT_TRUE(pg._iar);
    pg._timer->stop(); // only the wanted run, not the debounce
    z->elibereaza();
    pg.asteapta();
    EXPECT_EQ(z->rulari, 2);
    EXPECT_EQ(vazute, (std::vector<size_t>{1, 6}));
    EXPECT_EQ(pg.lista->count(), 6);
    EXPECT_EQ(pg._fir, nullptr);
}

TEST_F(Comenzi, AFailedRunShowsItsErrorAndResultsWhileHiddenAreDropped) {
    job({{{"tip", "profil"}}});
    auto& pg = gata();
    ASSERT_FALSE(pg._rezultate.empty());
    pg.generare = [](const lucrare::Lucrare&, const model::Document&,
                    const calcul::Calcul&) -> std::vector<lucrare::Rezultat> {
        throw operatii::EroareArgument(QStringLiteral("no <tool>"));
    };
    pg._recalculeaza();
    pg.asteapta();
    EXPECT_TRUE(pg._rezultate.empty());
    EXPECT_TRUE(pg.avert->isVisible());
    EXPECT_EQ(pg.avert->text(), "The toolpaths could not be computed: no <tool>");
    EXPECT_EQ(pg.avert->textFormat(), Qt::PlainText);
    EXPECT_FALSE(pg.b_salveaza->isEnabled());

    // Hidden while it runs: the results never reach the list.
    auto z = std::make_shared<Zavor>();
    pg.generare = tinut(z);
    pg._recalculeaza();
    pg.hide();
    z->elibereaza();
    pg.asteapta();
    EXPECT_TRUE(pg._rezultate.empty());
    EXPECT_EQ(pg._fir, nullptr);
    // Showing it again starts a run at once.
    pg.show();
    EXPECT_NE(pg._fir, nullptr);
    pg.asteapta();
    EXPECT_FALSE(pg._rezultate.empty());
}

TEST_F(Comenzi, APageDestroyedDuringARunGetsNothing) {
    job({{{"tip", "profil"}}});
    auto z = std::make_shared<Zavor>();
    auto& pg = gata();
    pg.generare = tinut(z);
    pg._recalculeaza();
    QThread* fir = pg._fir;
    QPointer<QThread> urmarit(fir);
    this->p.reset();
    EXPECT_GT(panou_cam::fire_active(), 0);
    z->elibereaza();
    fir->wait();
    QTest::qWait(50);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(urmarit.isNull());
    EXPECT_EQ(panou_cam::fire_active(), 0);
}

} // namespace

namespace {

// A profiled shape whose Width is 1/0: the page names the shape and its
// error (it said "Profiles inside / outside and pockets need closed shapes").
TEST_F(Comenzi, AShapeInErrorIsNamedWithItsErrorAndLeftOut) {
    ed->adauga_forma(dreptunghi("E", 400, 0, 40, 40));
    ASSERT_FALSE(ed->seteaza_camp("E", "w", "1/0"));
    ASSERT_TRUE(ed->calc->erori.contains("E"));
    job({{{"tip", "profil"}, {"forme", {"E"}}}});
    auto& pg = gata();
    ASSERT_EQ(pg.lista->count(), 1);
    QTest::mouseClick(pg.lista->viewport(), Qt::LeftButton, {},
                      pg.lista->visualItemRect(pg.lista->item(0)).center());
    QCoreApplication::processEvents();
    const QString e = ed->calc->erori.value("E");
    EXPECT_TRUE(pg.avert->isVisible());
    EXPECT_EQ(pg.avert->text(), QString("E has an error and is left out: %1").arg(e));
    EXPECT_FALSE(pg.avert->text().contains("closed shapes"));
    EXPECT_EQ(pg.lista->item(0)->toolTip(), pg.avert->text());
    QDir().mkpath(QCoreApplication::applicationDirPath() + "/capturi");
    pg.grab().save(QCoreApplication::applicationDirPath() + "/capturi/cam_forma_cu_eroare.png");
}

} // namespace
