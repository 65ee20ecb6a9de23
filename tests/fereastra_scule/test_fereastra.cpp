// The window as a user drives it: the tree, the form, speeds and feeds,
// the materials list, Save and Cancel.

#include "ajutor_scule.h"
#include "comenzi/lipire_lunga.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QProcess>

using namespace ajutor_scule;
using scule::Scula;

namespace {

using Fereastra = MediuScule;

Json unealta(const char* nume, const char* tip, double d, int t, const char* grup = "") {
    Scula s;
    s.nume = QString::fromUtf8(nume);
    s.tip = QString::fromLatin1(tip);
    s.diametru = d;
    s.numar = t;
    s.grup = QString::fromUtf8(grup);
    return s.in_dict();
}

TEST_F(Fereastra, AProfileWithoutToolsShowsTheDefaultsAndStaysUnchangedOnCancel) {
    profiluri::Profil p = profil("A");
    const QByteArray inainte = [&] {
        QFile f(*p.cale);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    auto& w = fereastra();
    EXPECT_EQ(w.windowTitle(), "Tool Library — A");
    EXPECT_EQ(randuri(), QStringList({"Flat end mill", "  T1  Flat end mill 6 mm",
                                      "  T2  Flat end mill 3 mm", "  T3  Flat end mill 8 mm",
                                      "V-bit", "  T4  V-bit 90°", "  T5  V-bit 60°", "Ball nose",
                                      "  T6  Ball nose 6 mm", "Drill", "  T7  Drill 5 mm"}));
    ASSERT_TRUE(w.curenta);
    EXPECT_EQ(w.curenta->nume, "Flat end mill 6 mm");
    EXPECT_TRUE(w.detalii->isVisible());
    EXPECT_FALSE(w.gol->isVisible());
    // Kind names are not offered as groups.
    EXPECT_EQ(w.grup->count(), 0);
    // Selecting, searching and choosing a material change nothing.
    clic(rand("T5"));
    EXPECT_EQ(w.curenta->nume, "V-bit 60°");
    QTest::keyClicks(w.cauta, "x");
    w.cauta->clear();
    EXPECT_FALSE(w.murdar);
    w.reject();
    EXPECT_TRUE(cutii.empty());
    EXPECT_FALSE(w.isVisible());
    QFile f(*p.cale);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), inainte);
}

TEST_F(Fereastra, TypingIntoTheFormChangesTheToolAndItsRow) {
    profil("A",
           {unealta("Cutter", "cilindrica", 6, 1, "Router"), unealta("Other", "cilindrica", 3, 2)});
    auto& w = fereastra();
    clic(rand("T1"));
    const auto s = w.curenta;
    ASSERT_TRUE(s);
    EXPECT_EQ(w.desen->scula, s);

    tasteaza(w.nume, "  Downcut 6  ");
    EXPECT_EQ(s->nume, "Downcut 6");
    EXPECT_EQ(rand("T1")->text(0), "T1  Downcut 6");
    EXPECT_TRUE(w.murdar);
    tasteaza(w.nume, "   ");
    EXPECT_EQ(s->nume, "Downcut 6");

    // The kind by the keys: the angle row shows for a V-bit.
    w.tip->setFocus();
    QTest::keyClick(w.tip, Qt::Key_Down);
    EXPECT_EQ(s->tip, "v");
    EXPECT_TRUE(w.unghi->isVisible());
    EXPECT_FALSE(w.g_profil->isVisible());
    EXPECT_EQ(w.grup->lineEdit()->placeholderText(), "V-bit");
    EXPECT_EQ(rand("T1")->toolTip(0), "T1  V-bit 6 mm 90°");

    // A number box reports only the finished number.
    w.dia->setFocus();
    QTest::keyClick(w.dia, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(w.dia, "12.5");
    EXPECT_EQ(s->diametru, 6.0);
    QTest::keyClick(w.dia, Qt::Key_Return);
    EXPECT_EQ(s->diametru, 12.5);

    // A form tool gets the default profile and its diameter.
    w.tip->setCurrentIndex(w.tip->findData("forma"));
    EXPECT_EQ(s->profil.size(), 15u);
    EXPECT_EQ(s->diametru, 18.0);
    EXPECT_EQ(w.dia->value(), 18.0);
    EXPECT_FALSE(w.dia->isEnabled());
    EXPECT_EQ(w.dia->toolTip(), "Comes from the profile.");
    EXPECT_TRUE(w.g_profil->isVisible());
    EXPECT_EQ(w.t_profil->text(), "Ø 18 mm, 12 mm tall, 15 points. Draw it in Quilvane (half or "
                                  "whole), select it and press From Drawing.");
    EXPECT_FALSE(w.b_din_desen->isEnabled());

    // A new group moves the tool; typing the same group again changes nothing.
    tasteaza(w.grup->lineEdit(), "  Profiles ");
    EXPECT_EQ(s->grup, "Profiles");
    EXPECT_EQ(randuri().first(), "Profiles");
    EXPECT_EQ(w.curenta, s);
    EXPECT_EQ(w.grup->count(), 1);

    // The search keeps the matching rows and the groups that hold them.
    QTest::keyClicks(w.cauta, "  OTHER");
    EXPECT_TRUE(rand("T2")->isHidden() == false);
    EXPECT_TRUE(rand("T1")->isHidden());
    EXPECT_TRUE(d->arbore->topLevelItem(0)->isHidden());
    w.cauta->clear();
    QTest::keyClicks(w.cauta, "form tool");
    EXPECT_FALSE(rand("T1")->isHidden());
    EXPECT_TRUE(rand("T2")->isHidden());

    // A group row holds no tool: the form goes away.
    clic(d->arbore->topLevelItem(0));
    EXPECT_FALSE(w.curenta);
    EXPECT_TRUE(w.gol->isVisible());
    // Return finished each field and left the window open.
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.result(), 0);
}

TEST_F(Fereastra, NewCopyAndDelete) {
    profil("A", {unealta("One", "cilindrica", 6, 1, "G"), unealta("Seven", "v", 12, 7)});
    auto& w = fereastra();
    clic(rand("T1"));
    buton("New")->click();
    EXPECT_EQ(w.curenta->nume, "New tool");
    EXPECT_EQ(w.curenta->numar, 8);
    EXPECT_EQ(w.curenta->grup, "G");
    EXPECT_TRUE(w.nume->hasFocus());
    EXPECT_EQ(w.nume->selectedText(), "New tool");

    clic(rand("T1"));
    const auto unu = w.curenta;
    buton("Copy")->click();
    ASSERT_EQ(w.scule.size(), 4u);
    EXPECT_EQ(w.scule[1], w.curenta);
    EXPECT_EQ(w.curenta->nume, "One (copy)");
    EXPECT_EQ(w.curenta->numar, 1);
    EXPECT_NE(w.curenta->id, unu->id);
    EXPECT_EQ(randuri(), QStringList({"G", "  T1  One", "  T1  One (copy)", "  T8  New tool",
                                      "V-bit", "  T7  Seven"}));

    // Deleting the last tool makes the new last one current.
    w.murdar = false;
    clic(rand("T8"));
    buton("Delete")->click();
    clic(rand("T7"));
    buton("Delete")->click();
    EXPECT_EQ(w.curenta, w.scule.back());
    EXPECT_TRUE(w.murdar);
    while (!w.scule.empty())
        buton("Delete")->click();
    EXPECT_EQ(w.arbore->topLevelItemCount(), 0);
    EXPECT_TRUE(w.gol->isVisible());
    EXPECT_EQ(w.gol->text(), "Choose a tool on the left, or make a new one.");
    buton("Copy")->click();
    buton("Delete")->click();
    buton("New")->click();
    EXPECT_EQ(w.curenta->numar, 1);
    EXPECT_EQ(w.curenta->grup, "");
}

// The window goes away while a field still holds an edit (its owner closing
// under it): Qt hides it on the way down, the field loses its focus and says
// its edit is finished, and nothing of the half-destroyed window may answer.
TEST_F(Fereastra, DestroyedWhileAFieldIsEditedReachesNothing) {
    profil("A", {unealta("One", "cilindrica", 6, 1)});
    auto& w = fereastra();
    clic(rand("T1"));
    const auto s = w.curenta;
    w.nume->setFocus();
    ASSERT_TRUE(w.nume->hasFocus());
    QTest::keyClicks(w.nume, "Edited");
    d.reset();
    EXPECT_EQ(s->nume, "One");
}

TEST_F(Fereastra, ChipLoadHint) {
    profil("A", {unealta("Six", "cilindrica", 6, 1)});
    auto& w = fereastra();
    const auto s = w.curenta;
    ASSERT_TRUE(s);
    EXPECT_EQ(w.dinte->value(), 0.083);
    EXPECT_EQ(w.t_dinte->text(), "✓ Usual for wood and boards (0.06–0.30 mm).");
    EXPECT_EQ(w.t_dinte->styleSheet(), "color:#2e8b57");
    struct Caz {
        const char* avans;
        const char* text;
        const char* culoare;
    };
    const Caz cazuri[] = {
        {"1000", "Low: the tool rubs and heats up (usual for wood and boards: 0.06–0.30 mm).",
         "color:#c77700"},
        {"30000",
         "High: the tool may break or leave a rough edge (usual for wood and boards: 0.06–0.30 "
         "mm).",
         "color:#c77700"},
        {"3000", "✓ Usual for wood and boards (0.06–0.30 mm).", "color:#2e8b57"},
    };
    for (const Caz& c : cazuri) {
        tasteaza(w.f_tai, QString::fromLatin1(c.avans));
        EXPECT_EQ(s->f_taiere, QString::fromLatin1(c.avans).toDouble());
        EXPECT_EQ(w.t_dinte->text(), QString::fromUtf8(c.text));
        EXPECT_EQ(w.t_dinte->styleSheet(), c.culoare);
    }
    // The chip load sets the feed.
    tasteaza(w.dinte, "0.1");
    EXPECT_EQ(s->f_taiere, 3600.0);
    EXPECT_EQ(w.f_tai->value(), 3600.0);
    EXPECT_TRUE(s->date.empty());
    // Flutes change the chip load at once, the feed stays.
    w.dinti->setValue(3);
    EXPECT_EQ(w.dinte->value(), 0.067);
    EXPECT_EQ(s->f_taiere, 3600.0);
    // No speed, no chip load.
    tasteaza(w.turatie, "0");
    EXPECT_EQ(s->turatie, 0);
    EXPECT_EQ(w.dinte->value(), 0.001);
    EXPECT_EQ(w.t_dinte->text(), "");
    EXPECT_EQ(w.t_dinte->styleSheet(), "color:#666");
    tasteaza(w.dinte, "0.2");
    EXPECT_EQ(s->f_taiere, 1.0);
}

TEST_F(Fereastra, AMaterialGetsValuesOfItsOwnAndTheLinkDropsThem) {
    profil("A", {unealta("Six", "cilindrica", 6, 1), unealta("Three", "cilindrica", 3, 2)},
           {"MDF", "Oak"});
    auto& w = fereastra();
    const auto s = w.curenta;
    EXPECT_EQ(w.g_taiere->title(), "Speeds and feeds");
    EXPECT_FALSE(w.b_mat->isVisible());
    w.c_mat->setFocus();
    QTest::keyClick(w.c_mat, Qt::Key_Down);
    EXPECT_EQ(w.mat, "MDF");
    EXPECT_FALSE(w.murdar);
    EXPECT_EQ(w.g_taiere->title(), "Speeds and feeds — MDF");
    EXPECT_EQ(w.t_mat->text(),
              "MDF uses the base values. Change a value and MDF gets values of its own.");

    tasteaza(w.pas_z, "2.5");
    EXPECT_EQ(s->pas_z, 6.0);
    EXPECT_EQ(s->date, Json::parse(R"({"MDF": {"turatie": 18000, "f_taiere": 3000.0,
        "f_coborare": 1000.0, "pas_z": 2.5, "pas_lateral": 40.0}})"));
    EXPECT_EQ(w.t_mat->text(), "Values of its own for MDF.");
    EXPECT_TRUE(w.b_mat->isVisible());
    EXPECT_EQ(w.b_mat->text(), "Use the base values for MDF");
    EXPECT_EQ(rand("T1")->text(0), "T1  Six  ·  MDF");

    // Another tool keeps the material shown.
    clic(rand("T2"));
    EXPECT_EQ(w.mat, "MDF");
    EXPECT_FALSE(w.b_mat->isVisible());
    clic(rand("T1"));
    EXPECT_EQ(w.pas_z->value(), 2.5);

    // The base values again: the entry stays as it was.
    w.c_mat->setCurrentIndex(0);
    tasteaza(w.f_tai, "2000");
    EXPECT_EQ(s->f_taiere, 2000.0);
    EXPECT_EQ(s->date["MDF"]["f_taiere"], 3000.0);

    w.c_mat->setCurrentIndex(1);
    QTest::mouseClick(w.b_mat, Qt::LeftButton);
    EXPECT_TRUE(s->date.empty());
    EXPECT_EQ(w.pas_z->value(), 6.0);
    EXPECT_FALSE(w.b_mat->isVisible());
    EXPECT_EQ(rand("T1")->text(0), "T1  Six");
}

TEST_F(Fereastra, MaterialsDialogRenamesAndDeletesEveryToolsValues) {
    Json a = unealta("Six", "cilindrica", 6, 1);
    a["date"] =
        Json::parse(R"({"MDF": {"pas_z": 1}, "Plywood": {"pas_z": 2}, "Oak": {"pas_z": 3}})");
    profil("A", {a}, {"MDF", "Plywood", "Oak"});
    auto& w = fereastra();
    w.c_mat->setCurrentIndex(1);
    ASSERT_EQ(w.mat, "MDF");

    // The prompts answer in turn; the dialog's buttons are clicked.
    QStringList raspunsuri = {"mdf", "MDF 16", "MDF 19", "  Birch  "};
    QStringList titluri;
    comenzi::dialoguri().text = [&](QWidget*, const QString& t, const QString&,
                                    const QString&) -> std::optional<QString> {
        titluri << t;
        if (raspunsuri.isEmpty()) return std::nullopt;
        return raspunsuri.takeFirst();
    };
    comenzi::dialoguri().ruleaza = [&](QDialog& dlg) {
        auto* dm = dynamic_cast<fereastra_scule::DialogMateriale*>(&dlg);
        EXPECT_TRUE(dm);
        if (!dm) return int(QDialog::Rejected);
        const auto b = [&](const char* t) {
            for (QPushButton* x : dm->findChildren<QPushButton*>())
                if (x->text() == t) return x;
            return static_cast<QPushButton*>(nullptr);
        };
        b("Add...")->click(); // mdf: taken
        dm->lista->setCurrentRow(0);
        b("Rename...")->click();
        b("Rename...")->click();
        dm->lista->setCurrentRow(1);
        b("Delete")->click();
        b("Add...")->click();
        return accepta(dlg);
    };
    buton("Materials...")->click();
    EXPECT_EQ(titluri,
              QStringList({"New material", "Rename material", "Rename material", "New material"}));
    EXPECT_EQ(ultima("informatie"), "There is already a material named mdf.");
    EXPECT_EQ(ultima("intrebare"),
              "Delete Plywood? The speeds and feeds the tools have for it are deleted too.");
    EXPECT_EQ(w.materiale, QStringList({"MDF 19", "Oak", "Birch"}));
    EXPECT_EQ(w.curenta->date, Json::parse(R"({"MDF 19": {"pas_z": 1}, "Oak": {"pas_z": 3}})"));
    EXPECT_EQ(w.mat, "MDF 19");
    EXPECT_EQ(w.c_mat->currentText(), "MDF 19");
    EXPECT_TRUE(w.murdar);

    // Cancelled: nothing changes.
    w.murdar = false;
    comenzi::dialoguri().ruleaza = [](QDialog&) { return int(QDialog::Rejected); };
    buton("Materials...")->click();
    EXPECT_FALSE(w.murdar);
}

TEST_F(Fereastra, CancelAsksOnlyAfterAChange) {
    profil("A");
    auto& w = fereastra();
    buton("New")->click();
    raspuns = QMessageBox::No;
    QTest::keyClick(&w, Qt::Key_Escape);
    EXPECT_EQ(
        ultima("intrebare"),
        "Close without saving the changes?\n\nThese are lost:\n\u2022 Tool added: T8 New tool");
    EXPECT_TRUE(w.isVisible());
    raspuns = QMessageBox::Yes;
    buton("Cancel")->click();
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(w.result(), QDialog::Rejected);
    EXPECT_TRUE(profiluri::activ().scule.empty());
}

// Edits that were all refused, or put back by hand, lose nothing: Cancel and
// Esc close without a question.
TEST_F(Fereastra, CancelAsksNothingWhenNothingWouldBeLost) {
    profil("A", {unealta("One", "cilindrica", 6, 1)});
    struct Caz {
        const char* nume;
        std::function<void(fereastra_scule::DialogScule&)> fa;
        std::function<void(fereastra_scule::DialogScule&)> inchide;
    };
    const Caz cazuri[] = {
        {"refused diameters, then Cancel",
         [](fereastra_scule::DialogScule& w) {
             // Each ended by Return, then left with Tab, as the user goes on.
             for (QAbstractSpinBox* c :
                  {static_cast<QAbstractSpinBox*>(w.dia), static_cast<QAbstractSpinBox*>(w.dinti)})
                 for (const char* t : {"1e9", "12abc", "-3"}) {
                     tasteaza(c, QString::fromLatin1(t));
                     QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                 }
         },
         [this](fereastra_scule::DialogScule&) { buton("Cancel")->click(); }},
        {"a name put back by hand, then Esc",
         [](fereastra_scule::DialogScule& w) {
             tasteaza(w.nume, "Other");
             tasteaza(w.nume, "One");
         },
         [](fereastra_scule::DialogScule& w) { QTest::keyClick(&w, Qt::Key_Escape); }},
    };
    for (const Caz& c : cazuri) {
        SCOPED_TRACE(c.nume);
        cutii.clear();
        auto& w = fereastra();
        clic(rand("T1"));
        c.fa(w);
        EXPECT_EQ(w.curenta->diametru, 6);
        EXPECT_TRUE(w.murdar) << "the case did not reach the window's edits";
        c.inchide(w);
        EXPECT_EQ(ultima("intrebare"), "");
        EXPECT_FALSE(w.isVisible());
    }
}

// The question names every kind of change Cancel drops, against the window
// as it opened; a change undone by hand drops nothing.
TEST_F(Fereastra, CancelSaysWhatIsDropped) {
    profil("A",
           {unealta("One", "cilindrica", 6, 1), unealta("Two", "cilindrica", 3, 2),
            unealta("Three", "v", 12, 3)},
           {"MDF"});
    auto& w = fereastra();
    clic(rand("T3"));
    buton("Delete")->click();
    clic(rand("T1"));
    tasteaza(w.nume, "One and only");
    buton("New")->click();
    w.materiale << "Oak";
    raspuns = QMessageBox::No;
    buton("Cancel")->click();
    EXPECT_EQ(ultima("intrebare"),
              "Close without saving the changes?\n\nThese are lost:\n"
              "\u2022 Tool added: T3 New tool\n\u2022 Tool deleted: T3 Three\n"
              "\u2022 Tool changed: T1 One and only\n\u2022 The list of materials");
    EXPECT_TRUE(w.isVisible());

    // Put back by hand, then twelve new tools: only what still differs is
    // named, the long list cut short.
    clic(rand("T3"));
    buton("Delete")->click();
    clic(rand("T1"));
    tasteaza(w.nume, "One");
    w.materiale.removeLast();
    clic(rand("T2"));
    for (int i = 0; i < 12; ++i)
        buton("New")->click();
    buton("Cancel")->click();
    EXPECT_EQ(ultima("intrebare"),
              "Close without saving the changes?\n\nThese are lost:\n\u2022 Tools added: T3 New "
              "tool, T4 New tool, T5 New tool, T6 New tool, T7 New tool, T8 New tool, T9 New "
              "tool, T10 New tool, T11 New tool, T12 New tool ... and 2 more.\n"
              "\u2022 Tool deleted: T3 Three");
}

// The issue's road: New, a 4 mm mill numbered 1 beside the 6 mm T1. Save
// offers the first free number; No keeps the window on that tool.
TEST_F(Fereastra, TwoCuttersUnderOneNumberAreNotSaved) {
    profiluri::Profil p =
        profil("A", {unealta("Mill 6", "cilindrica", 6, 1), unealta("Mill 3", "cilindrica", 3, 2),
                     unealta("Drill", "burghiu", 5, 7)});
    auto& w = fereastra(&p);
    buton("New")->click();
    const auto nou = w.curenta;
    tasteaza(w.nume, "Mill 4");
    tasteaza(w.dia, "4");
    tasteaza(w.numar, "1");
    ASSERT_EQ(nou->numar, 1);
    ASSERT_EQ(nou->diametru, 4.0);
    clic(rand("T2"));

    raspuns = QMessageBox::No;
    buton("Save")->click();
    EXPECT_EQ(ultima("intrebare"),
              "T1 is given to two different tools: \u201cMill 6\u201d and \u201cMill 4\u201d. A "
              "machine holds one tool per number: the program would cut with the wrong one.\n\n"
              "Give \u201cMill 4\u201d the next free number, T3?");
    EXPECT_EQ(cutii.back().titlu, "Tool Library");
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.curenta, nou);
    EXPECT_TRUE(w.numar->hasFocus());
    EXPECT_EQ(profiluri::activ().scule.size(), 3u);
    w.grab().save(QCoreApplication::applicationDirPath() + "/desen/scule_acelasi_numar.png");

    raspuns = QMessageBox::Yes;
    buton("Save")->click();
    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_EQ(nou->numar, 3);
    ASSERT_EQ(p.scule.size(), 4u);
    EXPECT_EQ(p.scule[3].value("numar", 0), 3);
}

// A copy keeps its number and is the same cutter: saved without a question,
// also after feeds or the name change; a new diameter makes it another.
TEST_F(Fereastra, ACopyKeepsItsNumberUntilItIsAnotherCutter) {
    profiluri::Profil p = profil("A", {unealta("Mill 6", "cilindrica", 6, 1)});
    auto& w = fereastra(&p);
    buton("Copy")->click();
    tasteaza(w.nume, "Mill 6 fast");
    tasteaza(w.f_tai, "5000");
    buton("Save")->click();
    EXPECT_TRUE(cutii.empty());
    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_EQ(p.scule.size(), 2u);

    auto& w2 = fereastra(&p);
    clic(rand("T1  Mill 6 fast"));
    tasteaza(w2.dia, "6.0004");
    raspuns = QMessageBox::No;
    buton("Save")->click();
    EXPECT_TRUE(cutii.empty());
    EXPECT_EQ(w2.result(), QDialog::Accepted);
    auto& w3 = fereastra(&p);
    clic(rand("T1  Mill 6 fast"));
    tasteaza(w3.dia, "6.5");
    buton("Save")->click();
    EXPECT_TRUE(ultima("intrebare").startsWith("T1 is given to two different tools: "));
    EXPECT_TRUE(w3.isVisible());
}

QString python() {
    return QStringLiteral(QUILVANE_PYTHON);
}

TEST_F(Fereastra, SaveWritesTheProfileAsTheWindowHoldsIt) {
    profiluri::Profil p = profil("A", {unealta("Six", "cilindrica", 6, 1)}, {"MDF"});
    auto& w = fereastra(&p);
    buton("New")->click();
    tasteaza(w.nume, "Ogee");
    w.tip->setCurrentIndex(w.tip->findData("forma"));
    w.c_mat->setCurrentIndex(1);
    tasteaza(w.pas_z, "3");
    buton("Save")->click();
    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_FALSE(w.murdar);
    EXPECT_EQ(p.materiale, QStringList({"MDF"}));
    ASSERT_EQ(p.scule.size(), 2u);

    // Debian's Python reads the file back: it holds the window's tools.
    QProcess py;
    py.start(python(), {"-c",
                        "import json,sys; d=json.load(open(sys.argv[1], encoding='utf-8'));"
                        "print(json.dumps([d['scule'], d['materiale']]))",
                        *p.cale});
    ASSERT_TRUE(py.waitForFinished(60000));
    ASSERT_EQ(py.exitCode(), 0) << py.readAllStandardError().toStdString();
    Json asteptat = Json::array();
    for (const auto& s : w.scule)
        asteptat.push_back(s->in_dict());
    const nlohmann::json citit = nlohmann::json::parse(py.readAllStandardOutput().toStdString());
    EXPECT_EQ(citit[0], nlohmann::json::parse(asteptat.dump()));
    EXPECT_EQ(citit[1], nlohmann::json::parse(R"(["MDF"])"));
    EXPECT_EQ(citit[0][1]["date"]["MDF"]["pas_z"], 3.0);
    EXPECT_EQ(citit[0][1]["id"], w.scule[1]->id.toStdString());
}

TEST_F(Fereastra, AFailedSaveWarnsAndRestoresTheRecord) {
    profiluri::Profil p = profil("A", {unealta("Six", "cilindrica", 6, 1)}, {"MDF"});
    const QString cale = *p.cale;
    ASSERT_TRUE(QFile::remove(cale));
    ASSERT_TRUE(QDir().mkpath(cale + "/blocat"));
    const profiluri::Profil inainte = p;
    auto& w = fereastra(&p);
    buton("New")->click();
    w.materiale << "Oak";
    buton("Save")->click();
    EXPECT_TRUE(ultima("avertisment").startsWith("The library could not be saved: "));
    EXPECT_EQ(cutii.back().titlu, "Tool Library");
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(w.murdar);
    EXPECT_TRUE(p == inainte);
    EXPECT_TRUE(QFileInfo(cale).isDir());
    EXPECT_TRUE(QFileInfo::exists(cale + "/blocat"));

    // With the cause gone, Save again writes and closes.
    ASSERT_TRUE(QDir(cale).removeRecursively());
    buton("Save")->click();
    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_EQ(profiluri::activ().scule.size(), 2u);
    EXPECT_EQ(profiluri::activ().materiale, QStringList({"MDF", "Oak"}));
}

} // namespace

// A diameter the box cannot hold, ended with Tab: the tool keeps its
// diameter, the box the keys, and the reason stands under the box; Save
// clicked at once keeps the window open, so the reason is read before
// anything is written.
TEST_F(Fereastra, ARefusedDiameterSaysWhyUnderTheBox) {
    profil("A", {unealta("Cutter", "cilindrica", 6, 1)});
    auto& w = fereastra();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    clic(rand("T1"));
    const auto s = w.curenta;
    ASSERT_TRUE(s);
    w.dia->setFocus();
    QTest::keyClick(w.dia, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(w.dia, "1e9");
    QTest::keyClick(w.dia, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), w.dia);
    EXPECT_EQ(w.dia->value(), 6.0);
    EXPECT_EQ(s->diametru, 6.0);
    const auto* e = w.findChild<QLabel*>("refuz");
    ASSERT_NE(e, nullptr);
    EXPECT_TRUE(e->isVisible());
    EXPECT_EQ(e->text(), "1e9 is outside 0.10 to 100.00. Type a number from 0.10 to 100.00; the "
                         "value stays 6.00.");
    // Under the Diameter box, above the next row.
    EXPECT_GT(e->mapTo(&w, QPoint()).y(), w.dia->mapTo(&w, QPoint()).y());
    EXPECT_EQ(e->mapTo(&w, QPoint()).x(), w.dia->mapTo(&w, QPoint()).x());
    EXPECT_LT(e->mapTo(&w, QPoint()).y(), w.dinti->mapTo(&w, QPoint()).y());
    QCoreApplication::processEvents();
    QDir().mkpath(QCoreApplication::applicationDirPath() + "/capturi");
    w.grab().save(QCoreApplication::applicationDirPath() + "/capturi/scule_diametru_refuzat.png");

    w.dia->setFocus();
    QTest::keyClick(w.dia, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(w.dia, "abc");
    QTest::mouseClick(buton("Save"), Qt::LeftButton);
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(e->text().startsWith("\"abc\" is not a number.")) << e->text().toStdString();
    QTest::mouseClick(buton("Save"), Qt::LeftButton);
    EXPECT_FALSE(w.isVisible());
}

// A value of 300 or 10,000 characters pasted into any box of the window
// with Enter made it 2,934 px wide, and 10,000 in words 3,431 px tall, Save
// and Cancel off the screen: the reason now quotes the value cut and wraps,
// and the window keeps its width and stays on the screen, also opened low
// on it.
TEST_F(Fereastra, ALongPastedValueNeverWidensTheWindow) {
    profil("A", {});
    lipire_lunga::fara_latire(fereastra(), 5);
}
