// The import of another CAM program's tool database, as a user runs it.

#include "ajutor_scule.h"
#include "cam/baza_vtdb.h"

#include <QFile>

using namespace ajutor_scule;

namespace {

using Import = MediuScule;

// Only the name and number are set; every other field keeps Scula's default. The first test relies
// on those defaults matching the database's 6 mm tool of type 1, which has to be recognised as
// already present.
Json plat6() {
    scule::Scula s;
    s.nume = QStringLiteral("Mine");
    s.numar = 1;
    return s.in_dict();
}

TEST_F(Import, MapsTheMaterialsMergesTheToolsAndSummarises) {
    profil("A", {plat6()}, {"MDF"});
    const QString cale = appdata.filePath("lib.vtdb");
    {
        baza_vtdb::Baza b(cale);
        // Three cases of matching by name: MDF equals the profile's material and is not asked
        // about, mdf differs only in case and is asked about, Oak is unknown.
        b.rand("material", {{"id", int64_t(1)}, {"name", std::string("MDF")}});
        b.rand("material", {{"id", int64_t(2)}, {"name", std::string("mdf")}});
        b.rand("material", {{"id", int64_t(3)}, {"name", std::string("Oak")}});
        // Diameters run from 3 to 25 mm, so no two of these tools are alike and none can be merged
        // with another.
        for (int i = 0; i < 23; ++i) {
            const int64_t t = b.scula({{"tool_type", int64_t(4)},
                                       {"diameter", 3.0 + i},
                                       {"included_angle", 30.0},
                                       {"flat_diameter", 0.2}});
            if (i == 0) {
                // The last argument is a material id from the rows above: 1500 belongs to mdf and
                // 1200 to Oak.
                b.date(t, {{"feed_rate", 1500.0}, {"rate_units", int64_t(1)}}, 2);
                b.date(t, {{"feed_rate", 1200.0}, {"rate_units", int64_t(1)}}, 3);
            }
        }
        b.scula({{"tool_type", int64_t(1)}, {"diameter", 6.0}}); // already in the library
    }
    QString filtru;
    comenzi::dialoguri().deschidere = [&](QWidget*, const QString& t, const QString&,
                                          const QString& f) {
        EXPECT_EQ(t, "Import tool library");
        // Kept for a check after the click, since the hook runs inside it.
        filtru = f;
        return cale;
    };
    QStringList randuri_potrivire;
    comenzi::dialoguri().ruleaza = [&](QDialog& dlg) {
        auto* p = dynamic_cast<fereastra_scule::DialogPotrivire*>(&dlg);
        EXPECT_TRUE(p);
        if (!p) return int(QDialog::Rejected);
        // The rows are read before any choice is made, so they hold what the dialog proposes by
        // itself.
        for (const auto& [n, c] : p->combo)
            randuri_potrivire << n + " → " + c->currentText();
        // Entry 0 proposes a new material and entry 1 is MDF. Oak keeps its proposal, so only Oak
        // joins the materials list.
        p->combo[0].second->setCurrentIndex(1); // mdf goes to MDF
        return accepta(dlg);
    };
    auto& w = fereastra();
    const auto inainte = w.curenta;
    buton("Import library (.vtdb)...")->click();
    EXPECT_EQ(filtru, "Tool library (*.vtdb)");
    EXPECT_EQ(randuri_potrivire,
              QStringList({"mdf → New material: mdf", "Oak → New material: Oak"}));
    EXPECT_EQ(w.materiale, QStringList({"MDF", "Oak"}));
    ASSERT_EQ(w.scule.size(), 24u);
    // Mine stays at index 0; the first imported tool follows it and becomes the current one.
    EXPECT_EQ(w.curenta, w.scule[1]);
    EXPECT_NE(w.curenta, inainte);
    // The feed stored for mdf lands under MDF, which shows that the choice in the dialog reaches
    // the tools' values too.
    EXPECT_EQ(w.curenta->date,
              Json::parse(R"({"MDF": {"f_taiere": 1500.0}, "Oak": {"f_taiere": 1200.0}})"));
    // Numbering goes on after Mine's 1: the 23 added tools take 2 to 24, and the one already
    // present uses up none.
    EXPECT_EQ(w.curenta->numar, 2);
    EXPECT_EQ(w.scule.back()->numar, 24);
    EXPECT_TRUE(w.murdar);

    ASSERT_FALSE(cutii.empty());
    EXPECT_EQ(cutii.back().titlu, "Import tool library");
    const QStringList linii = cutii.back().text.split('\n');
    ASSERT_EQ(linii.size(), 23);
    EXPECT_EQ(linii[0], "23 tools added.");
    EXPECT_EQ(linii[1], "");
    EXPECT_EQ(linii[2],
              "• 30° 3 mm: tapered engraving tool with a 0.2 mm flat tip, imported as a V-bit.");
    // Twenty notes are listed, at indexes 2 to 21, so the last one shown is for 3 + 19 = 22 mm.
    // With the 5 left over there are 25 notes, two more than the tools added.
    EXPECT_TRUE(linii[21].startsWith("• 30° 22 mm: "));
    EXPECT_EQ(linii[22], "... and 5 more.");
    // Nothing reaches the profile before Save.
    EXPECT_EQ(profiluri::activ().scule.size(), 1u);
    EXPECT_EQ(profiluri::activ().materiale, QStringList({"MDF"}));
}

TEST_F(Import, OneToolAddedIsToldInTheSingular) {
    profil("A", {plat6()}, {"MDF"});
    const QString cale = appdata.filePath("unu.vtdb");
    {
        baza_vtdb::Baza b(cale);
        b.rand("material", {{"id", int64_t(1)}, {"name", std::string("MDF")}});
        // At 4 mm this differs from the 6 mm tool in the profile, so it counts as added.
        b.scula({{"tool_type", int64_t(1)}, {"diameter", 4.0}});
    }
    comenzi::dialoguri().deschidere = [&](QWidget*, const QString&, const QString&,
                                          const QString&) { return cale; };
    comenzi::dialoguri().ruleaza = [&](QDialog& dlg) { return accepta(dlg); };
    fereastra();
    buton("Import library (.vtdb)...")->click();
    ASSERT_FALSE(cutii.empty());
    EXPECT_EQ(cutii.back().text.split('\n').value(0), "1 tool added.");
}

TEST_F(Import, ARefusalOrACancelChangesNothing) {
    profil("A", {}, {"MDF"});
    const QString rau = appdata.filePath("rau.vtdb");
    {
        QFile f(rau);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // These bytes lack the header of an SQLite file, so reading fails with SQLite's own
        // message.
        f.write(QByteArray(2048, 'x'));
    }
    const QString bun = appdata.filePath("bun.vtdb");
    {
        baza_vtdb::Baza b(bun);
        // Oak is not in the profile, so the matching dialog has something to ask and its rejection
        // is put to the test.
        b.rand("material", {{"id", int64_t(1)}, {"name", std::string("Oak")}});
        b.scula({{"tool_type", int64_t(0)}, {"diameter", 8.0}});
    }
    // Captured by reference: the hook is set once and returns whatever path the loop has just
    // assigned.
    QString ales;
    comenzi::dialoguri().deschidere = [&](QWidget*, const QString&, const QString&,
                                          const QString&) { return ales; };
    comenzi::dialoguri().ruleaza = [](QDialog&) { return int(QDialog::Rejected); };
    auto& w = fereastra();
    const size_t n = w.scule.size();
    // In turn: the file dialog cancelled, a file that cannot be read, and a good file whose
    // matching dialog is rejected.
    for (const QString& c : {QString(), rau, bun}) {
        ales = c;
        buton("Import library (.vtdb)...")->click();
        EXPECT_EQ(w.scule.size(), n);
        EXPECT_EQ(w.materiale, QStringList({"MDF"}));
        EXPECT_FALSE(w.murdar);
    }
    // One box for all three rounds: only the unreadable file warns, and both cancels stay silent.
    ASSERT_EQ(cutii.size(), 1u);
    EXPECT_EQ(cutii[0].fel, "avertisment");
    EXPECT_TRUE(cutii[0].text.startsWith("The file could not be read: file is not a database"))
        << cutii[0].text.toStdString();
}

} // namespace
