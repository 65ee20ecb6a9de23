// The General tab and the blocks tab: what a stored definition shows, what
// one change stores, the dependent controls, hostile values, and the checks
// with the sample program.

#include "ajutor_dialog.h"
#include "comenzi/lipire_lunga.h"
#include "fereastra_post/fereastra_post.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTabWidget>

namespace {

using ajutor_dialog::definitie;
using ajutor_dialog::j;
using fereastra_post::DialogPost;
using model::Json;

// Fixture that puts definitions straight into the post editor's working copy, fills the controls
// from it, changes them with real key presses and reads the result back from that same copy. A
// test keeps one editor for all its cases, so whatever a case leaves in the controls must be
// overwritten by the next load.
class CampuriPost : public ajutor_dialog::MediuDialog {
protected:
    // Created by the first pe() call and reused after that, so references returned by several
    // calls in one test name the same dialog.
    std::unique_ptr<DialogPost> d;

    // The editor on an own post "P" holding `extra` over a one-block definition.
    DialogPost& pe(const Json& extra, const Json& blocuri = nullptr) {
        // The base has a format, the name "P" and one "Generic" block for tools 1 to 99. Members
        // of `extra` replace or add top-level keys. `blocuri` replaces the whole block list unless
        // it is null; an empty array isn't null, so it does leave the post without blocks.
        Json def = definitie("P");
        for (const auto& [k, v] : extra.items())
            def[k] = v;
        if (!blocuri.is_null()) def["posturi"] = blocuri;
        if (!d) {
            d = std::make_unique<DialogPost>();
            d->show();
            EXPECT_TRUE(QTest::qWaitForWindowExposed(d.get()));
        }
        // The definition is tied to no saved post and starts unmodified. `date` must be set before
        // _in_campuri(), which fills the controls from it.
        d->sursa = nullptr;
        d->murdar = false;
        d->date = def;
        d->_in_campuri();
        return *d;
    }
    // One change that leaves every shown value as it was: a letter typed at
    // the end of the name and taken back.
    void o_schimbare() {
        // End also drops any selection, so the letter is appended instead of replacing the name:
        // "P" becomes "PX" and then "P" again. The editor still sees changes and stores them.
        d->nume->setFocus();
        QTest::keyClick(d->nume, Qt::Key_End);
        QTest::keyClick(d->nume, Qt::Key_X);
        QTest::keyClick(d->nume, Qt::Key_Backspace);
    }
    // The live working copy, not a snapshot: a test that compares before and after must copy it
    // into a Json of its own. Being const, it can't gain a key by being indexed, so the key asked
    // for must exist.
    const Json& dt() const { return *d->date; }
};

// A value of 300 or 10,000 characters pasted into any box of either tab
// with Enter made the editor 2,943 px wide, and 10,000 in words 2,429 px
// tall: the reason quotes the value cut and wraps, and the window keeps its
// width and stays on the screen.
TEST_F(CampuriPost, ALongPastedValueNeverWidensTheWindow) {
    auto& w = pe(Json::object());
    auto* file = w.findChild<QTabWidget*>();
    ASSERT_TRUE(file);
    int casete = 0;
    for (int t = 0; t < file->count(); ++t) {
        // Each page is brought to the front before pasting, so that its boxes are the ones on
        // show.
        file->setCurrentIndex(t);
        for (const QString& v : lipire_lunga::valori()) {
            // Low on the screen, the window has no room to grow below.
            ASSERT_TRUE(lipire_lunga::la_fundul_ecranului(w));
            const QStringList gresit = lipire_lunga::lipeste(w, v, &casete);
            EXPECT_TRUE(gresit.isEmpty())
                << t << " / " << v.size() << (v.contains(u' ') ? " in words" : "") << ":\n"
                << gresit.join(u'\n').toStdString();
        }
    }
    // The count grows over both tabs and all values. Without this floor the test would pass if no
    // box had been found to paste into.
    EXPECT_GE(casete, 10);
}

TEST_F(CampuriPost, WhatEachStoredValueShowsAndWhatTheNextChangeStores) {
    // `stocat` is laid over the base definition by pe(), `arata` checks the controls right after
    // loading, and `dupa` and `lipsa` describe the working copy after one change. Only the keys
    // named there are compared, so a case can stay silent about the rest.
    struct Caz {
        const char* nume;
        const char* stocat;
        std::function<void(DialogPost&)> arata;
        const char* dupa;               // members expected after one change
        std::vector<const char*> lipsa; // keys removed
    };
    const std::vector<Caz> cazuri = {
        {"absent keys",
         "{}",
         [](DialogPost& e) {
             // Defaults appear in the controls although the definition has no such keys; the next
             // change writes them out. Numbering and rotary are the exception: while their boxes
             // are unticked, their keys stay out of the definition.
             EXPECT_EQ(e.extensie->currentText(), ".tap");
             EXPECT_EQ(e.capat->currentText(), "CR LF (Windows)");
             EXPECT_FALSE(e.spatiu->isChecked());
             EXPECT_EQ(e.comentariu->currentText(), "Not written");
             EXPECT_EQ(e.z_coord->value(), 3);
             EXPECT_EQ(e.z_avans->value(), 1);
             EXPECT_EQ(e.coduri[2].second->text(), "G02");
             EXPECT_TRUE(e.arce->isChecked());
             EXPECT_FALSE(e.rot->isChecked());
             EXPECT_FALSE(e.numere->isChecked());
             EXPECT_EQ(e.num_fmt->text(), "N{n}");
             EXPECT_EQ(e.num_start->value(), 10);
             EXPECT_EQ(e.scoate->text(), "M30");
         },
         R"({"extensie":".tap","sfarsit_linie":"\r\n","spatiu":"","comentariu":"",
             "zecimale_coord":3,"zecimale_avans":1,
             "coduri":{"rapid":"G00","avans":"G01","arc_orar":"G02","arc_trig":"G03"},
             "arce":true,"fisier_pe_scula":false,"inceput":[],"lipire_scoate":"M30",
             "descriere":{"en":""}})",
         {"rotativ", "numerotare"}},
        {"lone CR, tab as space, own comment template",
         R"({"sfarsit_linie":"\r","spatiu":"\t","comentariu":"// {text}"})",
         [](DialogPost& e) {
             // A value the control can't represent is replaced by what it shows: a lone CR falls
             // back to CR LF, and a tab only ticks the box, which then stores a single blank. The
             // comment template is free text and survives unchanged.
             EXPECT_EQ(e.capat->currentText(), "CR LF (Windows)");
             EXPECT_TRUE(e.spatiu->isChecked());
             EXPECT_EQ(e.comentariu->currentText(), "// {text}");
         },
         R"({"sfarsit_linie":"\r\n","spatiu":" ","comentariu":"// {text}"})",
         {}},
        {"description by language, en fallback",
         R"({"descriere":{"en":"A","ro":"B"}})",
         [](DialogPost& e) { EXPECT_EQ(e.descriere->text(), "A"); },
         R"({"descriere":{"en":"A","ro":"B"}})",
         {}},
        {"description as text",
         R"({"descriere":"plain"})",
         [](DialogPost& e) { EXPECT_EQ(e.descriere->text(), "plain"); },
         R"({"descriere":{"en":"plain"}})",
         {}},
        {"numbering without start keeps its other members",
         R"({"numerotare":{"format":"N{n}","numara_nenumerotate":false}})",
         [](DialogPost& e) {
             // Numbering counts as on because its format isn't empty. The change fills in the
             // start and step of 10 and keeps `numara_nenumerotate`, which shows the stored object
             // is updated and not rebuilt.
             EXPECT_TRUE(e.numere->isChecked());
             EXPECT_EQ(e.num_start->value(), 10);
         },
         R"({"numerotare":{"format":"N{n}","numara_nenumerotate":false,"start":10,"pas":10}})",
         {}},
        {"numbering with an empty format is off",
         R"({"numerotare":{"format":"","start":5}})",
         [](DialogPost& e) { EXPECT_FALSE(e.numere->isChecked()); },
         "{}",
         {"numerotare"}},
        {"rotary letter only",
         R"({"rotativ":{"litera":"B"}})",
         [](DialogPost& e) {
             // The letter alone is enough to turn rotary on; the unit and feed choices that were
             // missing are written with their defaults at the next change.
             EXPECT_TRUE(e.rot->isChecked());
             EXPECT_EQ(e.rot_litera->currentText(), "B");
             EXPECT_EQ(e.rot_unitate->currentData(), "grade");
         },
         R"({"rotativ":{"litera":"B","unitate":"grade","avans":"compensat"}})",
         {}},
        {"empty rotary is off",
         R"({"rotativ":{}})",
         [](DialogPost& e) { EXPECT_FALSE(e.rot->isChecked()); },
         "{}",
         {"rotativ"}},
        {"decimals out of range are clamped",
         R"({"zecimale_coord":9,"zecimale_avans":-2})",
         [](DialogPost& e) {
             // 9 is cut to 6 and -2 is raised to 0, and the next change stores the cut values.
             EXPECT_EQ(e.z_coord->value(), 6);
             EXPECT_EQ(e.z_avans->value(), 0);
         },
         R"({"zecimale_coord":6,"zecimale_avans":0})",
         {}},
        {"hostile types read as their defaults",
         R"({"zecimale_coord":"4","coduri":[1,2],"descriere":7,"numerotare":"N{n}",
             "rotativ":"A","extensie":5,"inceput":"G90","arce":"no"})",
         [](DialogPost& e) {
             // A value of the wrong type isn't converted: the text "4" shows the default 3, not 4.
             // Numbering and rotary given as plain text read as off, so their keys are removed by
             // the next change.
             EXPECT_EQ(e.z_coord->value(), 3);
             EXPECT_EQ(e.coduri[0].second->text(), "G00");
             EXPECT_EQ(e.descriere->text(), "");
             EXPECT_FALSE(e.numere->isChecked());
             EXPECT_FALSE(e.rot->isChecked());
             EXPECT_EQ(e.extensie->currentText(), ".tap");
             EXPECT_TRUE(e.antet->toPlainText().isEmpty());
             EXPECT_TRUE(e.arce->isChecked());
         },
         R"({"zecimale_coord":3,"coduri":{"rapid":"G00","avans":"G01","arc_orar":"G02",
             "arc_trig":"G03"},"descriere":{"en":""},"extensie":".tap","inceput":[],
             "arce":true})",
         {"numerotare", "rotativ"}},
    };
    for (const Caz& c : cazuri) {
        SCOPED_TRACE(c.nume);
        auto& e = pe(j(c.stocat));
        EXPECT_FALSE(e._incarc);
        const Json inainte = *e.date;
        c.arata(e);
        EXPECT_EQ(*e.date, inainte) << "filling the controls stored something";
        o_schimbare();
        const Json dupa = j(c.dupa);
        // For an expected "{}" this loop has nothing to compare, and the case rests on the removed
        // keys below.
        for (const auto& [k, v] : dupa.items())
            EXPECT_EQ(dt()[k], v) << k;
        for (const char* k : c.lipsa)
            EXPECT_FALSE(dt().contains(k)) << k;
        EXPECT_TRUE(e.murdar);
    }
    // An own comment template stays offered for other posts.
    EXPECT_NE(d->comentariu->findText("// {text}"), -1);
}

TEST_F(CampuriPost, TypedValuesAreStoredAsTheRulesSay) {
    auto& e = pe(j(R"({"coduri":{"rapid":"G0","extra":"X"}})"));
    e.extensie->setFocus();
    e.extensie->lineEdit()->selectAll();
    QTest::keyClicks(e.extensie, "nc");
    // The missing dot is put in front, so "nc" is stored as ".nc". The rule holds for empty text
    // too, which leaves just "." in the next check.
    EXPECT_EQ(dt()["extensie"], ".nc");
    e.extensie->lineEdit()->selectAll();
    QTest::keyClick(e.extensie, Qt::Key_Backspace);
    EXPECT_EQ(dt()["extensie"], ".");

    QLineEdit* rapid = e.coduri[0].second;
    rapid->setFocus();
    rapid->selectAll();
    QTest::keyClick(rapid, Qt::Key_Backspace);
    // The object is built anew from the four boxes: an emptied box gives the default "G00", not
    // the "G0" stored before, and the unknown member "extra" is dropped.
    EXPECT_EQ(dt()["coduri"], j(R"({"rapid":"G00","avans":"G01","arc_orar":"G02",
                                   "arc_trig":"G03"})"));

    e.antet->setFocus();
    QTest::keyClicks(e.antet, "  %  ");
    QTest::keyClick(e.antet, Qt::Key_Return);
    QTest::keyClick(e.antet, Qt::Key_Return);
    QTest::keyClicks(e.antet, "   ");
    QTest::keyClick(e.antet, Qt::Key_Return);
    QTest::keyClicks(e.antet, "G21   ");
    // Five lines are typed, counting the blank ones. Trailing blanks are cut, leading ones are
    // kept, and lines left empty are dropped: "  %  " gives "  %", the empty and blank lines
    // vanish, and "G21   " gives "G21".
    EXPECT_EQ(dt()["inceput"], j(R"(["  %","G21"])"));
    EXPECT_EQ(fereastra_post::_text_linii(*e.antet), QStringList({"  %", "G21"}));

    e.nume->setFocus();
    e.nume->selectAll();
    QTest::keyClicks(e.nume, "  Spaced  ");
    EXPECT_EQ(dt()["nume"], "Spaced");
    // The title uses the trimmed name as stored, while the box may still hold the blanks as typed.
    EXPECT_EQ(e.windowTitle(), "Postprocessors — Spaced *");

    // The combo chosen with the keys, the spin box stepped, a box ticked with Space.
    e.capat->setFocus();
    QTest::keyClick(e.capat, Qt::Key_Down);
    EXPECT_EQ(dt()["sfarsit_linie"], "\n");
    e.z_coord->setFocus();
    QTest::keyClick(e.z_coord, Qt::Key_Up);
    EXPECT_EQ(dt()["zecimale_coord"], 4);
    e.spatiu->setFocus();
    QTest::keyClick(e.spatiu, Qt::Key_Space);
    EXPECT_EQ(dt()["spatiu"], " ");
}

TEST_F(CampuriPost, EachLaterChangeStoresWhatStoringTheWholeTabWould) {
    // After the first change every key holds what its control shows, so each
    // later one stores its own key only: storing the whole tab afterwards
    // must find nothing to change, order of the keys included.
    auto& e = pe(j(R"({"numerotare":{"format":"N{n}","numara_nenumerotate":false},
                       "descriere":{"ro":"B"},"alt":[1]})"));
    // This first change writes out every key of the tab. Without it, the whole-tab store after the
    // first edit below would add missing defaults and the comparison would fail.
    o_schimbare();
    const auto taste = [](QWidget* w, std::initializer_list<Qt::Key> k) {
        w->setFocus();
        for (Qt::Key t : k)
            QTest::keyClick(w, t);
    };
    // The edits run in this order on one editor. Rotary must be switched on before its choices can
    // be changed, and switching numbering and rotary off comes last because it takes their keys
    // away. Each key press must really move its control, since an edit that stores nothing fails.
    const std::vector<std::pair<const char*, std::function<void()>>> editari = {
        {"name", [&] { QTest::keyClicks(e.nume, "Q"); }},
        {"description", [&] { QTest::keyClicks(e.descriere, "d"); }},
        {"extension", [&] { QTest::keyClicks(e.extensie, "x"); }},
        {"line end", [&] { taste(e.capat, {Qt::Key_Down}); }},
        {"space", [&] { taste(e.spatiu, {Qt::Key_Space}); }},
        {"comments", [&] { taste(e.comentariu, {Qt::Key_Up}); }},
        {"decimals",
         [&] {
             taste(e.z_coord, {Qt::Key_Up});
             taste(e.z_avans, {Qt::Key_Up});
         }},
        {"motion code", [&] { QTest::keyClicks(e.coduri[1].second, "1"); }},
        {"arcs", [&] { taste(e.arce, {Qt::Key_Space}); }},
        {"file per tool", [&] { taste(e.pe_scula, {Qt::Key_Space}); }},
        {"rotary on", [&] { taste(e.rot, {Qt::Key_Space}); }},
        {"rotary choices",
         [&] {
             taste(e.rot_litera, {Qt::Key_Down});
             taste(e.rot_unitate, {Qt::Key_Down});
             taste(e.rot_avans, {Qt::Key_Down});
         }},
        {"numbering",
         [&] {
             QTest::keyClicks(e.num_fmt, "x");
             taste(e.num_start, {Qt::Key_Up});
             taste(e.num_pas, {Qt::Key_Up});
         }},
        {"header", [&] { QTest::keyClicks(e.antet, "G90"); }},
        {"end code", [&] { QTest::keyClicks(e.scoate, "2"); }},
        {"numbering off", [&] { taste(e.numere, {Qt::Key_Space}); }},
        {"rotary off", [&] { taste(e.rot, {Qt::Key_Space}); }},
    };
    for (const auto& [nume, editeaza] : editari) {
        SCOPED_TRACE(nume);
        const Json inainte = dt();
        editeaza();
        EXPECT_NE(dt(), inainte) << "the change stored nothing";
        const Json dupa = dt();
        // Stores the whole tab again. A difference from the copy just taken means the single edit
        // missed a key or wrote it differently from the full store.
        e._schimbat();
        EXPECT_EQ(dt(), dupa);
    }
    EXPECT_EQ(dt()["alt"], j("[1]"));
    // With no "en" text the box showed the "ro" one, "B". The first change stored that under "en",
    // and the typed "d" made it "Bd"; the "ro" text is never touched.
    EXPECT_EQ(dt()["descriere"], j(R"({"ro":"B","en":"Bd"})"));
    EXPECT_FALSE(dt().contains("numerotare") || dt().contains("rotativ"));
    EXPECT_FALSE(e.num_fmt->isEnabled() || e.rot_litera->isVisible());

    // The sample is made over the working copy and leaves it as it was.
    const Json inainte = dt();
    e._reface_proba();
    EXPECT_FALSE(e._fisiere.empty());
    EXPECT_EQ(dt(), inainte);
}

TEST_F(CampuriPost, TheSampleFollowsEveryBlockEditAndEveryLoadedDefinition) {
    auto& e = pe(j("{}"));
    QTest::keyClicks(e.nume, "x");
    EXPECT_FALSE(e.proba->toPlainText().contains("G54"));
    // The block fields are on the second page, which has to be in front before they can take the
    // focus.
    e.taburi->setCurrentIndex(1);
    e.z_inceput->setFocus();
    QTest::keyClicks(e.z_inceput, "G54");
    QTest::keyClick(e.z_inceput, Qt::Key_Return);
    EXPECT_TRUE(e.proba->toPlainText().contains("G54"));
    // A change on the General tab rebuilds the sample too, and it must still be built with the
    // block edit made before.
    QTest::keyClicks(e.nume, "y");
    EXPECT_TRUE(e.proba->toPlainText().contains("G54"));

    // Another definition of other blocks, then the same blocks again.
    pe(j("{}"), j(R"([{"nume":"Only","scule":[1,99],"sfarsit":["M2"]}])"));
    // Loading replaces the working copy, so neither the G54 typed earlier nor the sample made with
    // it may remain. The sample ends with the end lines of the block now loaded: M2 here, then M5
    // and M30 for the base block.
    EXPECT_FALSE(e.proba->toPlainText().contains("G54"));
    EXPECT_TRUE(e.proba->toPlainText().trimmed().endsWith("\nM2"));
    pe(j("{}"));
    EXPECT_TRUE(e.proba->toPlainText().trimmed().endsWith("M5\nM30"));
}

TEST_F(CampuriPost, DependentControlsAndTooltips) {
    auto& e = pe(j(R"({"numerotare":{"format":"N{n}","start":100},"rotativ":{"litera":"C"}})"));
    EXPECT_EQ(e.arce->toolTip(), "Off: arcs are written as short lines (at most 0.01 mm from the "
                                 "arc).");
    EXPECT_EQ(e.num_fmt->toolTip(), "{n} is the number, e.g. N{n}.");
    EXPECT_TRUE(e.num_fmt->isEnabled());
    EXPECT_TRUE(e.rot_litera->isVisible());

    e.numere->setFocus();
    QTest::keyClick(e.numere, Qt::Key_Space);
    EXPECT_FALSE(e.num_fmt->isEnabled() || e.num_start->isEnabled() || e.num_pas->isEnabled());
    // Switching numbering off removes the key but only disables the boxes, which keep their
    // numbers. Switching it on again therefore stores the start of 100 and not the default 10; the
    // step was never given, so it is 10.
    EXPECT_EQ(e.num_start->value(), 100);
    EXPECT_FALSE(dt().contains("numerotare"));
    QTest::keyClick(e.numere, Qt::Key_Space);
    EXPECT_EQ(dt()["numerotare"], j(R"({"format":"N{n}","start":100,"pas":10})"));

    e.rot->setFocus();
    QTest::keyClick(e.rot, Qt::Key_Space);
    // The rotary choices are hidden, not just disabled, yet the letter C is still there when they
    // come back.
    EXPECT_FALSE(e.rot_litera->isVisible() || e.rot_unitate->isVisible() ||
                 e.rot_avans->isVisible());
    QTest::keyClick(e.rot, Qt::Key_Space);
    EXPECT_EQ(e.rot_litera->currentText(), "C");

    e.pe_scula->setFocus();
    QTest::keyClick(e.pe_scula, Qt::Key_Space);
    // With one file per tool the change lines aren't used, so the field is disabled and its
    // tooltip says why. Both are undone when the box is unticked.
    EXPECT_FALSE(e.z_schimbare->isEnabled());
    EXPECT_EQ(e.z_schimbare->toolTip(),
              "Not used: with one file per tool, every file starts with the start of program.");
    QTest::keyClick(e.pe_scula, Qt::Key_Space);
    EXPECT_TRUE(e.z_schimbare->isEnabled());
    EXPECT_TRUE(e.z_schimbare->toolTip().isEmpty());
}

TEST_F(CampuriPost, BlocksShownEditedAddedAndDeleted) {
    auto& e = pe(j("{}"), j(R"([{"nume":"Spindle","scule":[100,200]},
                                 {"nume":"Drill","scule":[1,99],"sfarsit":["M30"],"alt":1}])"));
    EXPECT_EQ(e.blocuri->count(), 2);
    EXPECT_EQ(e.blocuri->itemText(0), "Spindle  (T100–T200)");
    // The block has no stored home position; 40 is the default shown for Z.
    EXPECT_EQ(e.home[2]->value(), 40);
    EXPECT_TRUE(e.b_bloc_sterge->isEnabled());

    // Add: a copy of the last block, past the highest range end.
    e.taburi->setCurrentIndex(1);
    e.b_bloc_nou->click();
    ASSERT_EQ(dt()["posturi"].size(), 3u);
    // A reference into the live block list, to be read before a later edit changes that list.
    const Json& nou = dt()["posturi"][2];
    EXPECT_EQ(nou["nume"], "Block 3");
    // The copy comes from Drill, which ends at 99, but the new range starts after the highest end
    // of all blocks: 200 + 1 = 201. The unknown member "alt" comes along with the copy.
    EXPECT_EQ(nou["scule"], j("[201,999]"));
    EXPECT_EQ(nou["alt"], 1);
    EXPECT_EQ(e.blocuri->currentIndex(), 2);
    EXPECT_EQ(e.b_nume->text(), "Block 3");

    // T5 to T3 stores [5, 5] while T3 still shows.
    e.t_min->setFocus();
    e.t_min->selectAll();
    QTest::keyClicks(e.t_min, "5");
    e.t_max->setFocus();
    e.t_max->selectAll();
    QTest::keyClicks(e.t_max, "3");
    EXPECT_EQ(dt()["posturi"][2]["scule"], j("[5,5]"));
    EXPECT_EQ(e.t_max->value(), 3);
    EXPECT_EQ(e.blocuri->itemText(2), "Block 3  (T5–T5)");

    // A name with blanks is stored trimmed, with every other key of the block.
    e.blocuri->setCurrentIndex(0);
    e.b_nume->setFocus();
    e.b_nume->selectAll();
    QTest::keyClicks(e.b_nume, "  Head ");
    const Json& b0 = dt()["posturi"][0];
    EXPECT_EQ(b0["nume"], "Head");
    // Spindle was stored with only a name and a range. The first change to a block writes all its
    // fields, including the Z home of 40 that until now was only shown.
    for (const char* k : {"x_home", "y_home", "z_home", "inceput", "schimbare", "sfarsit"})
        EXPECT_TRUE(b0.contains(k)) << k;
    EXPECT_EQ(b0["z_home"], 40.0);
    e.b_nume->selectAll();
    QTest::keyClick(e.b_nume, Qt::Key_Backspace);
    // A block without a name is listed as "?", so its entry in the selector is never blank.
    EXPECT_TRUE(e.blocuri->itemText(0).startsWith("?  "));

    // Delete the first: the second shows; down to one, Delete is off.
    e.blocuri->setCurrentIndex(0);
    e.b_bloc_sterge->click();
    EXPECT_EQ(e.b_nume->text(), "Drill");
    e.b_bloc_sterge->click();
    EXPECT_EQ(dt()["posturi"].size(), 1u);
    EXPECT_FALSE(e.b_bloc_sterge->isEnabled());
    // Calls the method directly, past the disabled button: it must refuse by itself to delete the
    // last block.
    e._bloc_sterge();
    EXPECT_EQ(dt()["posturi"].size(), 1u);
    // None of the deletions asked the user to confirm.
    EXPECT_TRUE(intrebari.empty());
}

TEST_F(CampuriPost, HostileAndMissingBlocks) {
    // `titlu` is the selector's text, while `min` and `max` are what the two range boxes hold.
    // They differ when the stored numbers lie outside the limits of the boxes.
    struct Caz {
        const char* nume;
        const char* blocuri;
        const char* titlu;
        int min, max;
    };
    const Caz cazuri[] = {
        {"no range", R"([{"nume":"A"}])", "A  (T1–T99)", 1, 99},
        {"empty range", R"([{"nume":"A","scule":[]}])", "A  (T1–T99)", 1, 99},
        {"one element", R"([{"nume":"A","scule":[7]}])", "A  (T7–T99)", 7, 99},
        {"out of the boxes", R"([{"nume":"A","scule":[0,1000]}])", "A  (T0–T1000)", 1, 999},
        {"not numbers", R"([{"scule":["a",null],"x_home":"far"}])", "?  (T1–T99)", 1, 99},
    };
    for (const Caz& c : cazuri) {
        SCOPED_TRACE(c.nume);
        auto& e = pe(j("{}"), j(c.blocuri));
        EXPECT_FALSE(e._incarc);
        EXPECT_EQ(e.blocuri->itemText(0), c.titlu);
        EXPECT_EQ(e.t_min->value(), c.min);
        EXPECT_EQ(e.t_max->value(), c.max);
        e.z_sfarsit->setFocus();
        QTest::keyClicks(e.z_sfarsit, "M2");
        // The selector showed the stored T0–T1000, but an edit to another field stores what the
        // boxes hold, [1,999]. A home position that is missing or isn't a number is stored as 0.
        EXPECT_EQ(dt()["posturi"][0]["scule"], Json::array({c.min, std::max(c.min, c.max)}));
        EXPECT_EQ(dt()["posturi"][0]["x_home"], 0.0);
    }

    // Without "posturi" the selector is empty, the fields keep what they
    // showed and store nothing; Add block makes Block 1.
    auto& e = pe(j("{}"), j("[]"));
    (*e.date).erase("posturi");
    // pe() always supplies "posturi", so the key is erased by hand and the controls are filled a
    // second time.
    e._in_campuri();
    EXPECT_EQ(e.blocuri->count(), 0);
    EXPECT_EQ(e.eroare->text(), "the postprocessor has no blocks");
    const Json inainte = *e.date;
    e.z_sfarsit->setFocus();
    QTest::keyClicks(e.z_sfarsit, "x");
    EXPECT_EQ(*e.date, inainte);
    e.b_bloc_nou->click();
    // With no block to copy, the new one starts from empty start and change lines, M30 as its end,
    // and the full range from 1 to 999. No home keys are written yet.
    EXPECT_EQ(dt()["posturi"], j(R"([{"inceput":[],"schimbare":[],"sfarsit":["M30"],
                                      "nume":"Block 1","scule":[1,999]}])"));
    EXPECT_TRUE(e.eroare->text().isEmpty());
}

TEST_F(CampuriPost, ProblemsNameTheFirstOverlapAndEmptyTheSample) {
    struct Caz {
        const char* blocuri;
        const char* problema;
    };
    // The expected messages fit an order by range start, then end, then name, whatever the stored
    // order. Y comes before Z because their ranges are equal. In the last case A has no range and
    // reads as 1 to 99, so B with 1 to 1 ends sooner and is named first.
    const Caz cazuri[] = {
        {R"([{"nume":"A","scule":[1,99]},{"nume":"B","scule":[50,150]}])",
         "Blocks A and B share tool numbers: each tool must belong to one block."},
        {R"([{"nume":"A","scule":[1,99]},{"nume":"B","scule":[100,199]}])", ""},
        {R"([{"nume":"Z","scule":[1,9]},{"nume":"Y","scule":[1,9]}])",
         "Blocks Y and Z share tool numbers: each tool must belong to one block."},
        {R"([{"nume":"A","scule":[1,50]},{"nume":"B","scule":[10,20]},{"nume":"C","scule":[40,60]}])",
         "Blocks A and B share tool numbers: each tool must belong to one block."},
        {R"([{"nume":"A"},{"nume":"B","scule":[1,1]}])",
         "Blocks B and A share tool numbers: each tool must belong to one block."},
    };
    for (const Caz& c : cazuri) {
        SCOPED_TRACE(c.blocuri);
        auto& e = pe(j("{}"), j(c.blocuri));
        EXPECT_EQ(e._probleme(), c.problema);
        EXPECT_EQ(e.eroare->text(), c.problema);
        // The sample must be empty exactly when there is a problem to report. Ranges that only
        // touch, such as 1–99 and 100–199, are no overlap.
        EXPECT_EQ(e.proba->toPlainText().isEmpty(), QString(c.problema) != "");
    }

    // No name: the name message alone, the sample empty, the file list hidden.
    auto& e = pe(j("{}"));
    EXPECT_TRUE(e.eroare->text().isEmpty());
    EXPECT_FALSE(e.proba->toPlainText().isEmpty());
    e.nume->setFocus();
    e.nume->selectAll();
    QTest::keyClick(e.nume, Qt::Key_Backspace);
    EXPECT_EQ(e.eroare->text(), "The postprocessor needs a name.");
    EXPECT_TRUE(e.proba->toPlainText().isEmpty());
    EXPECT_FALSE(e.fisier_proba->isVisible());
    QTest::keyClicks(e.nume, "Back");
    EXPECT_TRUE(e.eroare->text().isEmpty());
    EXPECT_FALSE(e.proba->toPlainText().contains('\r'));

    // A block the engine refuses: its own text, in red, nothing shown.
    auto& f = pe(j("{}"), j(R"([{"nume":"A","scule":[1,99],"inceput":"not a list"}])"));
    // The ranges and names pass the editor's own checks, so the refusal comes from making the
    // sample. `f` is the same dialog as `e`, and the files of the earlier sample must be gone as
    // well.
    EXPECT_FALSE(f.eroare->text().isEmpty());
    EXPECT_TRUE(f.proba->toPlainText().isEmpty());
    EXPECT_TRUE(f._fisiere.empty());
    EXPECT_EQ(f.eroare->styleSheet(), "color:#c0392b");
}

TEST_F(CampuriPost, OneFilePerToolListsTheSampleFilesAndTheJudgeAgrees) {
    auto& e = pe(j(R"({"fisier_pe_scula":true})"));
    ASSERT_GT(e._fisiere.size(), 1u);
    EXPECT_TRUE(e.fisier_proba->isVisible());
    EXPECT_EQ(e.fisier_proba->count(), static_cast<int>(e._fisiere.size()));
    EXPECT_EQ(e.fisier_proba->itemText(0), e._fisiere[0].first);
    e.fisier_proba->setFocus();
    QTest::keyClick(e.fisier_proba, Qt::Key_Down);
    QString doi = e._fisiere[1].second;
    // The text box gives its lines back with LF alone, while the generated file uses CR LF, so the
    // line ends are evened out before comparing. The checker below gets the files as generated.
    doi.replace("\r\n", "\n");
    EXPECT_EQ(e.proba->toPlainText(), doi);
    EXPECT_EQ(judeca_gcode(e._fisiere), "");
    // A combo box reports -1 when it has no current item, and 99 lies past the last file. Both
    // must empty the sample without reading outside the list.
    e._arata_proba(-1);
    EXPECT_TRUE(e.proba->toPlainText().isEmpty());
    e._arata_proba(99);
    EXPECT_TRUE(e.proba->toPlainText().isEmpty());

    QTest::keyClick(e.pe_scula, Qt::Key_Space);
    EXPECT_EQ(e._fisiere.size(), 1u);
    EXPECT_FALSE(e.fisier_proba->isVisible());
}

TEST_F(CampuriPost, EverySampleOfTheShippedPostsPassesTheJudge) {
    // Replaces the two small posts set up by the fixture with the shipped ones. It must come
    // before the editor is built, which lists the posts it finds. TearDown clears the setting.
    post::folder_kit_fortat = QStringLiteral(QUILVANE_RESURSE "/post");
    d = std::make_unique<DialogPost>();
    ASSERT_GT(d->lista->count(), 0);
    for (int i = 0; i < d->lista->count(); ++i) {
        SCOPED_TRACE(d->lista->item(i)->text().toStdString());
        // Selecting the row loads that post and remakes its sample, so the error text and the
        // files checked below belong to this post.
        d->lista->setCurrentRow(i);
        EXPECT_TRUE(d->eroare->text().isEmpty()) << d->eroare->text().toStdString();
        ASSERT_FALSE(d->_fisiere.empty());
        EXPECT_EQ(judeca_gcode(d->_fisiere), "");
    }
}

} // namespace

// Numbered lines with "Space between words" ticked: the sample, written by
// the program writer, has the number stand apart like every other word.
TEST_F(CampuriPost, TheSampleSpacesTheLineNumberWithTheWords) {
    auto& e = pe(j(R"({"spatiu":"","numerotare":{"format":"N{n}","start":10,"pas":10}})"));
    // Before the box is ticked, number and word run together, as in "N10G21". This proves that the
    // space found later comes from the tick.
    EXPECT_TRUE(e.proba->toPlainText().contains(
        QRegularExpression("^N\\d+G", QRegularExpression::MultilineOption)));
    e.taburi->setCurrentIndex(0);
    e.spatiu->setFocus();
    QTest::keyClick(e.spatiu, Qt::Key_Space);
    ASSERT_TRUE(e.spatiu->isChecked());
    const QStringList linii = e.proba->toPlainText().split('\n', Qt::SkipEmptyParts);
    int numerotate = 0;
    for (const QString& l : linii) {
        // Lines without a number are skipped, since the rule concerns only the gap after the
        // number.
        if (!l.startsWith('N')) continue;
        ++numerotate;
        // Exactly one blank must follow the digits: "N10 G21" matches, while "N10G21" and a
        // doubled blank don't.
        EXPECT_TRUE(QRegularExpression("^N\\d+ \\S").match(l).hasMatch()) << l.toStdString();
    }
    // Guards against a sample with few or no numbered lines, for which the loop would have little
    // to check.
    EXPECT_GT(numerotate, 5);
}
