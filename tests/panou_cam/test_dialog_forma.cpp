// The operation dialog's form: its rows, lists and initial values for every
// kind, the tool list with the library behind it, and the keyboard.

#include "ajutor_dialog.h"
#include "comenzi/ajutor.h"
#include "icoane/icoane.h"

#include <QMenu>
#include <QTimer>

using namespace ajutor_cam;
using lucrare::Operatie;
using panou_cam::DialogOperatie;

namespace {

const QStringList TIPURI = {"profil", "buzunar", "gaurire", "gravura_v", "relief"};

class Forma : public MediuDialog {};

QString text_rand(const DialogOperatie& d, const char* cheie) {
    return d.rand(QString::fromUtf8(cheie))->eticheta->text();
}

} // namespace

TEST(OrdiniSiPatrate, TablesAndSquares) {
    const lucrare::Alegeri o = panou_cam::nume_ordini();
    ASSERT_EQ(o.size(), 8u);
    EXPECT_EQ(o.front().first, "auto");
    EXPECT_EQ(o.back().first, "manual");
    EXPECT_EQ(o[4], std::pair(QString("capat"), QString("From one end")));
    ASSERT_EQ(panou_cam::SFAT_ORDINE.size(), 8u);
    for (size_t i = 0; i < o.size(); ++i) {
        EXPECT_EQ(panou_cam::SFAT_ORDINE[i].first, o[i].first);
        EXPECT_FALSE(panou_cam::sfat_ordine(o[i].first).isEmpty());
    }
    EXPECT_TRUE(panou_cam::sfat_ordine("nu_exista").isEmpty());

    const QIcon a = panou_cam::_patrat("#1f5fbf"), b = panou_cam::_patrat("#1f5fbf");
    EXPECT_NE(a.cacheKey(), b.cacheKey());
    const QImage im = a.pixmap(QSize(12, 12)).toImage();
    EXPECT_EQ(im.size(), QSize(12, 12));
    EXPECT_EQ(im.pixelColor(0, 0), QColor("#1f5fbf"));
    EXPECT_EQ(im.pixelColor(11, 11), QColor("#1f5fbf"));
}

TEST_F(Forma, OpensForEveryKindWithItsOwnToolAndLayer) {
    const panou_cam::Layere layere = {{"Contur", "#1f5fbf"}, {"Gauri", "#ff0000"}};
    const char* titluri[] = {"Profile", "Pocket", "Drilling", "V engraving", "Relief"};
    const char* adancimi[] = {"Depth", "Depth", "Depth", "Max depth", "Relief height"};
    for (int k = 0; k < TIPURI.size(); ++k) {
        // The library's V 60 by id, stored under an old name: the library's record is shown.
        Json op = {{"tip", TIPURI[k].toStdString()},
                   {"scula", scula("v60", "v", 9, "Old V", 6, 60)},
                   {"layer", "Gauri"}};
        auto& dl = deschide(operatie(op), {}, layere);
        EXPECT_EQ(dl.windowTitle(), titluri[k]);
        EXPECT_EQ(dl.scula->currentText(), "T5 · V 60") << TIPURI[k].toStdString();
        EXPECT_EQ(dl.scula->count(), 7);
        EXPECT_EQ(dl.sursa->currentData().toString(), "Gauri");
        EXPECT_EQ(dl.l_adancime->text(), adancimi[k]);
        ASSERT_EQ(dl.randuri.size(), 17u);
        EXPECT_EQ(text_rand(dl, "fata"), "Sheet side");
        EXPECT_EQ(text_rand(dl, "parte"), "Side of the line");
        // The automatic choice has a place in the form for a V engraving only.
        EXPECT_EQ(dl.b_auto->isHidden(), TIPURI[k] != "gravura_v");
        // Nothing selected on the drawing: the two selection buttons are off.
        EXPECT_FALSE(dl.b_forme->isEnabled());
        EXPECT_FALSE(dl.b_manual->isEnabled());
        EXPECT_FALSE(dl.b_auto->isEnabled());
        EXPECT_FALSE(dl.b_relief_3d->isEnabled());
        // A picture of the size the form leaves for it.
        ASSERT_FALSE(dl.poza_v->pixmap().isNull());
        EXPECT_EQ(dl.poza_v->pixmap().size(), QSize(420, 140));
        dl.grab().save(dosar_desen() + "/dialog_" + TIPURI[k] + ".png");
    }
    const char* chei[] = {"fata",  "start",    "parte",     "mod",   "unghi",    "sens",
                          "rampa", "adaos",    "ciocanire", "plata", "degajare", "profil_relief",
                          "panta", "netezire", "pas_fin",   "capat", "intrare"};
    for (size_t i = 0; i < 17; ++i)
        EXPECT_EQ(d->randuri[i].cheie, chei[i]);
}

TEST_F(Forma, SourceListsTheLayersAndAMissingOne) {
    const panou_cam::Layere layere = {{"Contur", "#1f5fbf"}, {"Gauri", "#ff0000"}};
    auto& dl = deschide(operatie({{"layer", "Sters"}}), {"D1"}, layere);
    EXPECT_EQ(texte(*dl.sursa),
              QStringList({"The chosen shapes", "Everything on layer Contur",
                           "Everything on layer Gauri", "Everything on layer Sters"}));
    EXPECT_EQ(date(*dl.sursa), QStringList({"", "Contur", "Gauri", "Sters"}));
    EXPECT_EQ(dl.sursa->currentIndex(), 3);
    EXPECT_FALSE(dl.sursa->itemIcon(1).isNull());
    EXPECT_EQ(dl.sursa->itemIcon(2).pixmap(12, 12).toImage().pixelColor(5, 5), QColor("#ff0000"));
    EXPECT_TRUE(dl.sursa->itemIcon(3).isNull());
    // The form's second and third rows: what it cuts, then the shapes.
    auto* f = dl.findChild<QFormLayout*>();
    EXPECT_EQ(f->itemAt(1, QFormLayout::FieldRole)->widget(), dl.sursa);
    EXPECT_EQ(f->itemAt(2, QFormLayout::LabelRole)->widget(), dl.l_forme);
    EXPECT_TRUE(dl.b_forme->isEnabled());

    auto& fara = deschide(operatie(Json::object()));
    EXPECT_EQ(texte(*fara.sursa), QStringList({"The chosen shapes"}));
    EXPECT_EQ(fara.sursa->currentIndex(), 0);
}

TEST_F(Forma, DepthBoxesAndStoredNumbers) {
    auto& v = deschide(operatie({{"tip", "gravura_v"}, {"adancime", 0}}));
    EXPECT_EQ(v.adancime->value(), 0);
    EXPECT_EQ(v.adancime->text(), "No limit");

    lucrare::Material m;
    m.grosime = 18.5;
    auto& pr =
        deschide(operatie({{"adancime", 0}, {"pas_fin", 10.4}, {"unghi", 400}}), {}, {}, {}, {}, m);
    EXPECT_EQ(pr.adancime->value(), 0.01);
    EXPECT_EQ(pr.adancime->toolTip(),
              "Material thickness: 18.5 mm. For a through cut, a little more (e.g. +0.5 mm).");
    EXPECT_EQ(pr.pas_fin->value(), 10);
    EXPECT_EQ(pr.pas_fin->decimals(), 0);
    EXPECT_EQ(pr.unghi->value(), 180);
    EXPECT_EQ(pr.unghi->suffix(), "°");
    EXPECT_EQ(pr.panta->specialValueText(), "To the middle");
    EXPECT_EQ(pr.netezire->specialValueText(), "None");

    // A cylinder is machined at half its diameter.
    lucrare::Material cilindru;
    cilindru.rotativ = true;
    cilindru.diametru = 60;
    EXPECT_EQ(deschide(operatie(Json::object()), {}, {}, {}, {}, cilindru).grosime_mat, 30);
}

TEST_F(Forma, NamePlaceholderIsTheAutomaticTitle) {
    Operatie op = operatie({{"tip", "buzunar"}, {"forme", {"D1", "D2"}}});
    Operatie fara = op;
    auto& dl = deschide(op);
    EXPECT_TRUE(dl.nume->text().isEmpty());
    EXPECT_EQ(dl.nume->placeholderText(), "automatic: " + fara.titlu());
    // Typing a name does not change the placeholder.
    dl.nume->setFocus();
    QTest::keyClicks(dl.nume, "Buzunar mare");
    EXPECT_EQ(dl.nume->placeholderText(), "automatic: " + fara.titlu());
}

// The placeholder follows the form: the side chosen with the keys and the
// depth typed show in it at once, as the operation's title will.
TEST_F(Forma, TheAutomaticNameFollowsTheSideAndTheDepth) {
    auto& dl = deschide(operatie({{"tip", "profil"}, {"parte", "exterior"}, {"adancime", 12}}));
    const QString profil = lucrare::nume_tip("profil");
    EXPECT_EQ(dl.nume->placeholderText(), "automatic: " + profil + " outside 12 mm");
    dl.parte->setFocus();
    for (int i = 0; i < dl.parte->count() && dl.parte->currentData() != "interior"; ++i)
        QTest::keyClick(dl.parte, Qt::Key_Down);
    ASSERT_EQ(dl.parte->currentData(), "interior");
    EXPECT_EQ(dl.nume->placeholderText(), "automatic: " + profil + " inside 12 mm");
    dl.adancime->setFocus();
    dl.adancime->selectAll();
    QTest::keyClicks(dl.adancime, "7");
    QTest::keyClick(dl.adancime, Qt::Key_Tab);
    EXPECT_EQ(dl.nume->placeholderText(), "automatic: " + profil + " inside 7 mm");
    dl.grab().save(captura("dialog_nume_automat.png"));
}

TEST_F(Forma, ToolListChoosesByIdThenByKind) {
    struct Caz {
        Json op;
        QString curent;
        int intrari;
    };
    const Caz cazuri[] = {
        // No tool: the first tool, or the first of the kind's preferred kind.
        {{{"tip", "profil"}}, "T4 · V 90", 7},
        {{{"tip", "buzunar"}}, "T4 · V 90", 7},
        {{{"tip", "gaurire"}}, "T3 · Drill 8", 7},
        {{{"tip", "gravura_v"}}, "T4 · V 90", 7},
        {{{"tip", "relief"}}, "T6 · Ball 6", 7},
        // A tool the library lacks goes first, current.
        {{{"tip", "profil"}, {"scula", scula("x1", "cilindrica", 12, "Gone", 10)}},
         "T12 · Gone",
         8},
        // A tool is never moved to the kind's preference.
        {{{"tip", "gravura_v"}, {"scula", scula("f3", "cilindrica", 2, "Mill 3", 3)}},
         "T2 · Mill 3",
         7},
    };
    for (const Caz& c : cazuri) {
        auto& dl = deschide(operatie(c.op));
        EXPECT_EQ(dl.scula->currentText(), c.curent) << c.op.dump();
        EXPECT_EQ(dl.scula->count(), c.intrari) << c.op.dump();
    }
    EXPECT_EQ(d->scula->itemText(0), "T4 · V 90");

    // No drill in the library: the first tool.
    profil("Masina", "ISO", "{}", {}, {scula("f6", "cilindrica", 1, "Mill 6", 6)});
    EXPECT_EQ(deschide(operatie({{"tip", "gaurire"}})).scula->currentText(), "T1 · Mill 6");
    // Two tools alike but for their id both appear.
    profil("Masina", "ISO", "{}", {},
           {scula("a", "cilindrica", 1, "Mill", 6), scula("b", "cilindrica", 1, "Mill", 6)});
    EXPECT_EQ(texte(*deschide(operatie(Json::object())).scula),
              QStringList({"T1 · Mill", "T1 · Mill"}));
}

TEST_F(Forma, OkStoresTheLibrarysRecordOfTheTool) {
    Json vechi = scula("f6", "cilindrica", 1, "Mill 6", 6);
    vechi["turatie"] = 1000;
    auto& dl = deschide(operatie({{"scula", vechi}, {"forme", {"D1"}}}));
    ok();
    EXPECT_EQ(dl.result(), QDialog::Accepted);
    EXPECT_EQ(dl.op.scula["turatie"], scule::Scula().turatie);
    EXPECT_EQ(dl.op.scula, scule::Scula::din_dict(biblioteca_test()[1]).in_dict());
}

TEST_F(Forma, LibraryEditRefillsAndKeepsTheToolById) {
    // The runner stands in for the library window: it renames, reorders or
    // removes tools and ends accepted, or ends rejected.
    std::function<void()> schimba;
    int raspuns = QDialog::Accepted;
    int rulat = 0;
    comenzi::dialoguri().ruleaza = [&](QDialog&) {
        ++rulat;
        if (schimba) schimba();
        return raspuns;
    };
    auto& dl = deschide(
        operatie({{"tip", "profil"}, {"scula", scula("f3", "cilindrica", 2, "Mill 3", 3)}}));
    auto* b = dl.b_biblioteca;
    schimba = [&] {
        profil("Masina", "ISO", "{}", {},
               {scula("f3", "cilindrica", 8, "Mill 3 new", 3), scula("v90", "v", 4, "V 90", 12)});
    };
    QTest::mouseClick(b, Qt::LeftButton);
    EXPECT_EQ(rulat, 1);
    EXPECT_EQ(texte(*dl.scula), QStringList({"T8 · Mill 3 new", "T4 · V 90"}));
    EXPECT_EQ(dl.scula->currentText(), "T8 · Mill 3 new");

    // Rejected: the list as it was.
    raspuns = QDialog::Rejected;
    schimba = [&] { profil("Masina", "ISO", "{}", {}, {scula("z", "v", 1, "Z", 2)}); };
    dl.scula->setCurrentIndex(1);
    QTest::mouseClick(b, Qt::LeftButton);
    EXPECT_EQ(texte(*dl.scula), QStringList({"T8 · Mill 3 new", "T4 · V 90"}));
    EXPECT_EQ(dl.scula->currentIndex(), 1);

    // The remembered tool gone: entry 0, and the operation's own tool is not listed.
    raspuns = QDialog::Accepted;
    schimba = [&] {
        profil("Masina", "ISO", "{}", {}, {scula("z", "v", 1, "Z", 2), scula("y", "v", 2, "Y", 2)});
    };
    QTest::mouseClick(b, Qt::LeftButton);
    EXPECT_EQ(texte(*dl.scula), QStringList({"T1 · Z", "T2 · Y"}));
    EXPECT_EQ(dl.scula->currentIndex(), 0);

    // A drilling without a tool chooses by its kind again after the edit.
    auto& g = deschide(operatie({{"tip", "gaurire"}}));
    schimba = [&] {
        profil("Masina", "ISO", "{}", {},
               {scula("z", "v", 1, "Z", 2), scula("b", "burghiu", 2, "B", 5)});
    };
    g.scula->setCurrentIndex(0);
    QTest::mouseClick(g.b_biblioteca, Qt::LeftButton);
    EXPECT_EQ(g.scula->currentText(), "T2 · B");
}

TEST_F(Forma, RoughingListAndClearingMenu) {
    struct Caz {
        Json plata;
        QStringList texte;
        int curent;
    };
    const Caz cazuri[] = {
        {Json::object(),
         {"None (the finishing tool goes down in steps)", "T1 · Mill 6", "T2 · Mill 3"},
         0},
        {scula("f3", "cilindrica", 7, "Renamed", 3),
         {"None (the finishing tool goes down in steps)", "T1 · Mill 6", "T2 · Mill 3"},
         2},
        {scula("x", "cilindrica", 9, "Mill 20", 20),
         {"None (the finishing tool goes down in steps)", "T1 · Mill 6", "T2 · Mill 3",
          "T9 · Mill 20"},
         3},
    };
    for (const Caz& c : cazuri) {
        auto& dl = deschide(operatie({{"tip", "relief"}, {"scula_plata", c.plata}}));
        EXPECT_EQ(texte(*dl.plata), c.texte) << c.plata.dump();
        EXPECT_EQ(dl.plata->currentIndex(), c.curent) << c.plata.dump();
        // The clearing list starts empty for every kind but V engraving.
        EXPECT_TRUE(dl._scule_deg.empty());
    }

    // The menu's records are those of the moment it was built.
    auto& v = deschide(operatie({{"tip", "gravura_v"}}));
    profil("Masina", "ISO", "{}", {}, {scula("f6", "cilindrica", 1, "Renamed later", 6)});
    QMenu* m = v.b_adauga_deg->menu();
    ASSERT_EQ(m->actions().size(), 2);
    EXPECT_EQ(m->actions()[0]->text(), "T1 · Mill 6");
    // Opened with the mouse, its second entry chosen with the keys.
    QTimer::singleShot(0, [] {
        QWidget* popup = QApplication::activePopupWidget();
        ASSERT_NE(popup, nullptr);
        QTest::keyClick(popup, Qt::Key_Down);
        QTest::keyClick(popup, Qt::Key_Down);
        QTest::keyClick(popup, Qt::Key_Return);
    });
    QTest::mouseClick(v.b_adauga_deg, Qt::LeftButton);
    ASSERT_EQ(v._scule_deg.size(), 1u);
    EXPECT_EQ(v._scule_deg[0]["nume"], "Mill 3");
    m->actions()[0]->trigger();
    EXPECT_EQ(v._scule_deg[0]["nume"], "Mill 6");
    EXPECT_EQ(texte_lista(*v.l_degajare), QStringList({"T1 · Mill 6", "T2 · Mill 3"}));

    // No flat end mill: "None" alone, and nothing to add.
    profil("Masina", "ISO", "{}", {}, {scula("v90", "v", 4, "V 90", 12)});
    auto& fara = deschide(operatie({{"tip", "relief"}}));
    EXPECT_EQ(fara.plata->count(), 1);
    EXPECT_FALSE(fara.b_adauga_deg->isEnabled());
}

TEST_F(Forma, KeyboardDrivesTheFormAndEscapeLeavesTheOperation) {
    const Operatie op = operatie({{"tip", "profil"}, {"forme", {"D1"}}, {"adancime", 5}});
    const Operatie inainte = op;
    auto& dl = deschide(op, {"D1", "D2"});
    QApplication::setActiveWindow(&dl);
    dl.nume->setFocus();
    // Tab follows the form from the name down, the rows inserted later included.
    QTest::keyClick(dl.nume, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), dl.sursa);
    QTest::keyClick(dl.sursa, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), dl.b_forme);
    QTest::keyClick(dl.b_forme, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), dl.scula);
    int pasi = 0;
    while (QApplication::focusWidget() != dl.adancime && pasi++ < 5)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), dl.adancime);
    // The side of the line chosen with the keys, then the depth typed: Return
    // commits the box and presses the dialog's default button.
    alege_date(dl.parte, "interior");
    dl.adancime->setFocus();
    dl.adancime->selectAll();
    QTest::keyClicks(dl.adancime, "12.5");
    QTest::keyClick(dl.adancime, Qt::Key_Return);
    EXPECT_EQ(dl.result(), QDialog::Accepted);
    EXPECT_EQ(dl.op.adancime, 12.5);
    EXPECT_EQ(dl.op.parte, "interior");

    // Escape: rejected, and the caller's operation as it was.
    auto& esc = deschide(op, {"D1"});
    QApplication::setActiveWindow(&esc);
    alege_date(esc.ordine, "mijloc");
    tasteaza(esc.rampa, "3");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(esc.isVisible());
    EXPECT_EQ(esc.result(), QDialog::Rejected);
    EXPECT_EQ(op, inainte);
}
