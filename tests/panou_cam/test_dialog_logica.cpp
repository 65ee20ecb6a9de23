// The operation dialog at work: rows by kind and choice, reading the form,
// the refusals, the automatic V-carving choice, the clearing tools, the
// picture, the shapes and their manual order, and the remembered choices.

#include "ajutor_dialog.h"
#include "icoane/icoane.h"
#include "operatii/operatii.h"

#include <QLabel>
#include <QProcess>
#include <stdexcept>

using namespace ajutor_cam;
using lucrare::Operatie;
using panou_cam::DialogOperatie;

namespace {

// Opens the operation dialog on small operations built from JSON, works it with keys, clicks or
// direct setter calls, and compares widgets, messages and the dialog's `op` with expected values.
// Data goes through `deschide` into the form, and `ok()` reads the form back into `op`, so the
// stored result is looked at only after that call. Messages gather in `mesaje`, which a test
// clears before it counts the ones of a later step. Row visibility is checked against a table of
// one letter per kind, combined with the choices in a `Stare`.
class Logica : public MediuDialog {};

// When a row shows, as the visibility table reads, per kind in the order
// profile, pocket, drilling, V engraving, relief. The conditions: "d" yes,
// "-" no, "L" not on the line, "Z" zig-zag pattern, "P" a roughing tool,
// "C" a shape profile other than the cone, "E" the order from one end, "M"
// the manual order.
struct Regula {
    // `widgeturi` turns this name into widgets: first as a row the dialog looks up itself, then as
    // one of four names handled there.
    const char* rand;
    // Indexed by the kind's position in the `tipuri` list of the row test: 0 profile, 1 pocket, 2
    // drilling, 3 V engraving, 4 relief. Both orders must change together.
    const char* cand; // five letters
};
// For example "sens" with "Ld---": a profile shows the row unless it runs on the line, a pocket
// shows it in every state, and the other three kinds hide it. "unghi" with "-Z--d" appears in a
// pocket only for zig-zag, but in a relief whatever the pattern.
const Regula TABEL[] = {
    {"fata", "ddddd"},     {"start", "---d-"},    {"parte", "d----"},
    {"mod", "-d---"},      {"unghi", "-Z--d"},    {"sens", "Ld---"},
    {"rampa", "dd---"},    {"adaos", "Ld--P"},    {"ciocanire", "--d--"},
    {"plata", "----d"},    {"degajare", "---d-"}, {"profil_relief", "----d"},
    {"panta", "----C"},    {"netezire", "----d"}, {"pas_fin", "----d"},
    {"capat", "E-E--"},    {"intrare", "d----"},  {"dogbone", "Ld---"},
    {"r_relief", "----d"}, {"ordine", "d-d--"},   {"manual", "M-M--"},
};

// One combination of the choices that decide visibility. The strings are the item data of the
// combo boxes, not their visible texts, because the test selects entries with `findData`.
struct Stare {
    QString parte, mod, profil;
    bool plata;
    QString ordine;
    // Not used by `asteptat`: no row in the table depends on it. The test compares it separately
    // with the widgets for picking shapes.
    bool layer;
};

// Looks only at the letter in the kind's own column, so a choice that belongs to another kind has
// no effect. With "zigzag" set on a profile, "unghi" reads '-' and stays hidden; on a pocket it
// reads 'Z' and shows.
bool asteptat(const Regula& r, int tip, const Stare& s) {
    switch (r.cand[tip]) {
    case 'd':
        return true;
    case '-':
        return false;
    case 'L':
        return s.parte != "pe_linie";
    case 'Z':
        return s.mod == "zigzag";
    case 'P':
        return s.plata;
    case 'C':
        return s.profil != "con";
    case 'E':
        return s.ordine == "capat";
    case 'M':
        return s.ordine == "manual";
    }
    // Reached for a letter without a case, and also for the string's closing null: a sixth kind
    // with no letter added would read index 5 and be expected hidden.
    return false;
}

// The widgets of a row, as the test finds them.
QList<QWidget*> widgeturi(const DialogOperatie& d, const QString& rand) {
    // Label and field are returned together, so the test fails if only one of the two is hidden.
    if (const auto* r = d.rand(rand)) return {r->eticheta, r->camp};
    if (rand == "dogbone") return {d.dogbone};
    if (rand == "r_relief") return {d.r_relief};
    if (rand == "ordine") return {d.l_ordine, d.ordine};
    if (rand == "manual") return {d.manual};
    // A name matched nowhere gives an empty list, and the caller's loop then has nothing to check,
    // so a new table row needs a name the dialog knows or a branch above.
    return {};
}

// Only the id, number and name vary; size and angle are fixed. Two calls with the same arguments
// give equal records, which the automatic choice test needs for its second and third clicks.
Json v_bit(const char* id, int numar = 5, const char* nume = "V 60") {
    return scula(id, "v", numar, nume, 6, 60);
}

// Debian's interpreter, which the judge of the stored texts needs.
QString python() {
    // The macro must be defined by the build as a string literal, since `QStringLiteral` works at
    // compile time and takes no variable.
    return QStringLiteral(QUILVANE_PYTHON);
}

} // namespace

// Runs 2 × 2 × 3 × 2 × 4 × 2 = 192 states on each of the five kinds, 960 cases in all. One dialog
// per kind goes through all its states without being reopened, so a row must come back as well as
// disappear.
TEST_F(Logica, RowsFollowTheKindAndTheChoices) {
    const QStringList tipuri = {"profil", "buzunar", "gaurire", "gravura_v", "relief"};
    std::vector<Stare> stari;
    // "auto" and "mijloc" satisfy neither the 'E' nor the 'M' condition, so they check that both
    // the "capat" and the "manual" rows stay hidden for the other orders.
    for (const char* parte : {"exterior", "pe_linie"})
        for (const char* mod : {"spirala", "zigzag"})
            for (const char* profil : {"rotund", "con", "tesit"})
                for (bool plata : {false, true})
                    for (const char* ordine : {"auto", "capat", "manual", "mijloc"})
                        for (bool layer : {false, true})
                            stari.push_back({parte, mod, profil, plata, ordine, layer});
    // `t` is both the index into `tipuri` and the letter position passed to `asteptat`.
    for (int t = 0; t < tipuri.size(); ++t) {
        auto& dl =
            deschide(operatie({{"tip", tipuri[t].toStdString()}}), {"D1"}, {{"Contur", "#1f5fbf"}});
        for (const Stare& s : stari) {
            // Every box is set, also those hidden for this kind: a hidden box still holds a value,
            // and that value must not bring up a row that belongs to another kind.
            dl.parte->setCurrentIndex(dl.parte->findData(s.parte));
            dl.mod->setCurrentIndex(dl.mod->findData(s.mod));
            dl.profil_relief->setCurrentIndex(dl.profil_relief->findData(s.profil));
            // Entry 0 stands for no roughing tool and entry 1 is the first real one, which is what
            // the 'P' condition tells apart.
            dl.plata->setCurrentIndex(s.plata ? 1 : 0);
            dl.ordine->setCurrentIndex(dl.ordine->findData(s.ordine));
            // Entry 1 is the single layer "Contur" given when the dialog was opened; entry 0 means
            // the shapes picked on the drawing.
            dl.sursa->setCurrentIndex(s.layer ? 1 : 0);
            // Names the failing combination in the message; without it a mismatch in 960 cases
            // could not be traced back to its choices.
            const std::string caz = tipuri[t].toStdString() + " " + s.parte.toStdString() + " " +
                                    s.mod.toStdString() + " " + s.profil.toStdString() +
                                    (s.plata ? " plata " : " ") + s.ordine.toStdString() +
                                    (s.layer ? " layer" : "");
            // `isHidden` reports the widget's own hidden flag and not whether its parents are on
            // screen, so the result does not depend on the window. `ASSERT_EQ` ends the test at
            // the first mismatch instead of printing one for each later state.
            for (const Regula& r : TABEL)
                for (QWidget* w : widgeturi(dl, r.rand))
                    ASSERT_EQ(w->isHidden(), !asteptat(r, t, s)) << r.rand << ": " << caz;
            // These three depend on the source alone and not on the kind: a layer replaces the
            // picked shapes. The casts give the braced list a single pointer type.
            for (QWidget* w : {static_cast<QWidget*>(dl.l_forme), static_cast<QWidget*>(dl.forme),
                               static_cast<QWidget*>(dl.b_forme)})
                ASSERT_EQ(w->isHidden(), s.layer) << caz;
            // The hint of the order box follows the chosen order, so it has to be refreshed on
            // each change and not only when the dialog opens.
            ASSERT_EQ(dl.ordine->toolTip(), panou_cam::sfat_ordine(s.ordine)) << caz;
        }
        // Always there, whatever the kind.
        for (QWidget* w : {static_cast<QWidget*>(dl.nume), static_cast<QWidget*>(dl.sursa),
                           static_cast<QWidget*>(dl.scula), static_cast<QWidget*>(dl.adancime),
                           static_cast<QWidget*>(dl.poza_v)})
            EXPECT_FALSE(w->isHidden());
        // Relief shares the angle and allowance boxes with other kinds, where they mean something
        // else, so their hints must be the relief ones only here.
        const bool relief = tipuri[t] == "relief";
        EXPECT_EQ(dl.unghi->toolTip().startsWith("The direction of the passes"), relief);
        EXPECT_EQ(dl.adaos->toolTip().startsWith("Material the roughing leaves"), relief);
    }
    // Chosen with the keys: the side of a profile on the line hides its
    // direction and allowance, and they come back with their values.
    auto& pr = deschide(operatie({{"tip", "profil"}, {"adaos", 0.5}}));
    alege_date(pr.parte, "pe_linie");
    EXPECT_TRUE(pr.rand("adaos")->camp->isHidden());
    // The ramp has a plain 'd' for a profile, so it shows that "pe_linie" hides particular rows
    // and not the whole group.
    EXPECT_FALSE(pr.rand("rampa")->camp->isHidden());
    alege_date(pr.parte, "exterior");
    EXPECT_FALSE(pr.rand("adaos")->camp->isHidden());
    EXPECT_EQ(pr.adaos->value(), 0.5);
}

// Changes the fields each kind offers as a user would, presses OK and compares the operation with
// what was entered. The fields common to all kinds (name, depth, side and layer) are checked in
// every round.
TEST_F(Logica, OkReadsEveryFieldOfEveryKind) {
    struct Caz {
        const char* tip;
        Json asteptat; // fields the user changed, as the operation holds them
    };
    // Each key is used twice: first to pick the widget to change, then to compare the field after
    // OK.
    const Caz cazuri[] = {
        {"profil",
         {{"parte", "interior"},
          {"climb", false},
          {"ordine", "capat"},
          {"capat", "sus"},
          {"intrare", "mijloc"},
          {"rampa", 12.0},
          {"adaos", 0.25},
          {"dogbone", true}}},
        {"buzunar", {{"mod", "zigzag"}, {"unghi", 45.0}, {"rampa", 0.0}, {"adaos", 1.0}}},
        {"gaurire", {{"ciocanire", 2.5}, {"ordine", "mijloc"}}},
        {"gravura_v", {{"start", 1.5}}},
        {"relief",
         {{"profil_relief", "tesit"},
          {"panta", 4.0},
          {"netezire", 0.5},
          {"pas_fin", 8.0},
          {"inversat", true},
          {"unghi", 90.0}}},
    };
    for (const Caz& c : cazuri) {
        // An empty roughing tool beside one further clearing tool shows how the kinds differ: V
        // engraving merges both into its list, while the others must leave each in its place.
        const Json dat = {{"tip", c.tip},
                          {"forme", {"D1"}},
                          {"scula_plata", Json::object()},
                          {"scule_rest", Json::array({scula("r1", "cilindrica", 8, "Rest", 2)})}};
        auto& dl = deschide(operatie(dat), {"D1"}, {{"Contur", "#123456"}});
        dl.nume->setFocus();
        // The spaces at both ends must be gone after OK, which stores "Op 1" and keeps the single
        // space inside.
        QTest::keyClicks(dl.nume, "  Op 1  ");
        tasteaza(dl.adancime, "7.5");
        alege_date(dl.fata, 2);
        // A new key in a case needs a branch here. Without one nothing is entered, and the later
        // comparison meets the value the form started with.
        for (const auto& [k, v] : c.asteptat.items()) {
            if (k == "parte") alege_date(dl.parte, QString::fromStdString(v.get<std::string>()));
            if (k == "climb") alege_date(dl.sens, v.get<bool>());
            if (k == "ordine") alege_date(dl.ordine, QString::fromStdString(v.get<std::string>()));
            if (k == "capat") alege_date(dl.capat, QString::fromStdString(v.get<std::string>()));
            if (k == "intrare")
                alege_date(dl.intrare, QString::fromStdString(v.get<std::string>()));
            if (k == "mod") alege_date(dl.mod, QString::fromStdString(v.get<std::string>()));
            if (k == "profil_relief")
                alege_date(dl.profil_relief, QString::fromStdString(v.get<std::string>()));
            // `QString::number` drops trailing zeros, so 12.0 is typed as "12" and 0.25 as "0.25".
            // The check after OK compares numbers, so the typed spelling does not matter.
            if (k == "rampa") tasteaza(dl.rampa, QString::number(v.get<double>()));
            if (k == "adaos") tasteaza(dl.adaos, QString::number(v.get<double>()));
            if (k == "unghi") tasteaza(dl.unghi, QString::number(v.get<double>()));
            if (k == "ciocanire") tasteaza(dl.ciocanire, QString::number(v.get<double>()));
            if (k == "start") tasteaza(dl.start, QString::number(v.get<double>()));
            if (k == "panta") tasteaza(dl.panta, QString::number(v.get<double>()));
            if (k == "netezire") tasteaza(dl.netezire, QString::number(v.get<double>()));
            if (k == "pas_fin") tasteaza(dl.pas_fin, QString::number(v.get<double>()));
            // A click without a position goes to the widget's centre, which on a wide check box
            // can lie beyond its mark and text. The point near the corner avoids that.
            if (k == "dogbone") QTest::mouseClick(dl.dogbone, Qt::LeftButton, {}, QPoint(5, 5));
            if (k == "inversat") QTest::mouseClick(dl.inversat, Qt::LeftButton, {}, QPoint(5, 5));
        }
        alege_date(dl.sursa, "Contur");
        // V engraving keeps the tool it opened with, because a flat mill there would be refused at
        // OK and the round would fail.
        if (std::string(c.tip) != "gravura_v") alege(dl.scula, 1); // T1 · Mill 6
        ok();
        ASSERT_EQ(dl.result(), QDialog::Accepted) << c.tip;
        // As JSON the fields can be compared by name, using the same keys as the cases above.
        const Json o = dl.op.in_dict();
        EXPECT_EQ(o["nume"], "Op 1") << c.tip;
        EXPECT_EQ(o["adancime"], 7.5) << c.tip;
        EXPECT_EQ(o["fata"], 2) << c.tip;
        // JSON comparison treats 2 and 2.0 as equal, so the line above would accept a
        // floating-point side; this one requires an integer.
        EXPECT_TRUE(o["fata"].is_number_integer());
        EXPECT_EQ(o["layer"], "Contur") << c.tip;
        for (const auto& [k, v] : c.asteptat.items())
            EXPECT_EQ(o[k], v) << c.tip << " " << k;
        if (std::string(c.tip) == "gravura_v") {
            // The clearing list replaces the roughing tool and the rest.
            EXPECT_EQ(o["scula_plata"]["id"], "r1");
            // The list held one tool, r1, which became the roughing tool, so nothing is left for
            // the rest.
            EXPECT_TRUE(o["scule_rest"].empty());
        } else {
            // The other kinds keep their further clearing tools untouched.
            EXPECT_EQ(o["scule_rest"].size(), 1u) << c.tip;
            EXPECT_EQ(o["scula_plata"], Json::object()) << c.tip;
            EXPECT_EQ(o["scula"]["id"], "f6") << c.tip;
        }
    }
}

// OK reads the hidden boxes too, so values the user never saw still pass through each box's
// decimals and limits. A value that the box can hold, such as 1.25 for "netezire", comes out
// unchanged.
TEST_F(Logica, HiddenFieldsPassThroughAsTheFormOfferedThem) {
    // A profile whose pocket, relief and drilling fields the form hides.
    const Json dat = {
        {"tip", "profil"},          {"forme", {"A", "B"}},
        {"mod", "zigzag"},          {"pas_fin", 10.4},
        {"ciocanire", 3.333},       {"panta", 2000},
        {"profil_relief", "tesit"}, {"inversat", true},
        {"netezire", 1.25},         {"scula", scula("f6", "cilindrica", 1, "Mill 6", 6)}};
    auto& dl = deschide(operatie(dat));
    ok();
    ASSERT_EQ(dl.result(), QDialog::Accepted);
    EXPECT_EQ(dl.op.mod, "zigzag");
    EXPECT_EQ(dl.op.pas_fin, 10);     // 0 decimals
    EXPECT_EQ(dl.op.ciocanire, 3.33); // 2 decimals
    EXPECT_EQ(dl.op.panta, 1000);     // the box's most
    EXPECT_EQ(dl.op.profil_relief, "tesit");
    EXPECT_TRUE(dl.op.inversat);
    EXPECT_EQ(dl.op.netezire, 1.25);
    EXPECT_TRUE(dl.op.ordine_forme.isEmpty()); // the list is the shapes in their order

    // One move in the list: the whole new order is stored.
    auto& m = deschide(operatie({{"tip", "gaurire"},
                                 {"forme", {"A", "B", "C"}},
                                 {"ordine", "manual"},
                                 {"scula", scula("b8", "burghiu", 3, "Drill 8", 8)}}));
    // Row 2 is C, so one step earlier gives A, C, B. The new sequence goes into `ordine_forme`,
    // while `forme` keeps the order of the shapes.
    m.l_manual->setCurrentRow(2);
    QTest::mouseClick(m.b_mai_devreme, Qt::LeftButton);
    ok();
    EXPECT_EQ(m.op.ordine_forme, QStringList({"A", "C", "B"}));
    EXPECT_EQ(m.op.forme, QStringList({"A", "B", "C"}));
}

// Covers the checks made at OK: a source, a tool, and a V-bit for V engraving. Each refusal must
// give exactly one warning titled with the kind and leave the dialog open, so that the user can
// correct the form.
TEST_F(Logica, RefusalsKeepTheDialogOpen) {
    struct Caz {
        Json op;
        const char* titlu;
        const char* mesaj;
    };
    // The second case names a layer so that the check for shapes passes and the one for the V-bit
    // is reached; its tool is a flat mill.
    const Caz cazuri[] = {
        {{{"tip", "profil"}}, "Profile", "Select the shapes on the drawing, or choose a layer."},
        {{{"tip", "gravura_v"},
          {"layer", "L"},
          {"scula", scula("f3", "cilindrica", 2, "Mill 3", 3)}},
         "V engraving",
         "V engraving needs a V-bit."},
    };
    for (const Caz& c : cazuri) {
        // The list outlives the round, so without clearing it the second case would count the
        // first one's message too.
        mesaje.clear();
        auto& dl = deschide(operatie(c.op));
        ok();
        // An assertion and not an expectation, because the lines after it read element 0.
        ASSERT_EQ(mesaje.size(), 1u) << c.mesaj;
        EXPECT_EQ(mesaje[0].fel, "avertisment");
        EXPECT_EQ(mesaje[0].titlu, c.titlu);
        EXPECT_EQ(mesaje[0].text, c.mesaj);
        EXPECT_TRUE(dl.isVisible());
        EXPECT_NE(dl.result(), QDialog::Accepted);
    }
    // An empty tool list: no tool to take.
    mesaje.clear();
    auto& fara = deschide(operatie({{"tip", "buzunar"}, {"forme", {"D1"}}}));
    // With no entries there is no current item to take a tool record from. Shapes are given, so
    // the refusal can only be about the tool.
    fara.scula->clear();
    ok();
    ASSERT_EQ(mesaje.size(), 1u);
    EXPECT_EQ(mesaje[0].titlu, "Pocket");
    EXPECT_EQ(mesaje[0].text, "Choose a tool.");
    EXPECT_TRUE(fara.isVisible());
    // A refused OK leaves what it read in `op`; the next OK reads again.
    alege(fara.sursa, 0);
    // The item data carries the whole tool record and the text is only for show; the id checked
    // after OK comes from that data.
    fara.scula->addItem("T1 · Mill 6", QVariant::fromValue(biblioteca_test()[1]));
    fara.scula->setCurrentIndex(0);
    ok();
    EXPECT_EQ(fara.result(), QDialog::Accepted);
    EXPECT_EQ(fara.op.scula["id"], "f6");

    // Choosing a layer passes the first check even without shapes.
    mesaje.clear();
    auto& cu_layer = deschide(operatie({{"tip", "profil"}}), {}, {{"Contur", "#000000"}});
    alege_date(cu_layer.sursa, "Contur");
    ok();
    EXPECT_TRUE(mesaje.empty());
    EXPECT_EQ(cu_layer.result(), QDialog::Accepted);
}

// Three clicks on the automatic button: first a tool the list already has, then one it lacks, then
// that same one again. The callback works on a copy of the form, its answer fills the widgets, and
// `op` changes only at OK.
TEST_F(Logica, AutomaticChoiceFillsTheFormFromACopy) {
    std::vector<Operatie> primite;
    // Counts the calls and also selects the answer: the first returns the listed V-bit, later ones
    // the tool with the id "nou".
    int apel = 0;
    panou_cam::Automat automat = [&](const Operatie& o) {
        // Kept as copies, so the test can see what the callback was given after the click has
        // returned.
        primite.push_back(o);
        ++apel;
        // Checked inside the callback because the wait cursor exists only while it runs; after the
        // click the test expects none.
        QCursor* c = QApplication::overrideCursor();
        EXPECT_TRUE(c && c->shape() == Qt::WaitCursor);
        // First the listed V 60, then one the library lacks, twice.
        const Json v = apel == 1 ? biblioteca_test()[5] : v_bit("nou", 11, "V 30");
        // Returns the fields to fill in and the reasons to show. The empty record among the
        // further tools must not become a row: the list is expected to hold only Mill 6 and Mill
        // 3.
        return std::pair<Json, QStringList>(
            {{"scula", v},
             {"adancime", 4.25},
             {"scula_plata", scula("f3", "cilindrica", 2, "Mill 3", 3)},
             {"scule_rest",
              Json::array({Json::object(), scula("f6", "cilindrica", 1, "Mill 6", 6)})}},
            QStringList({"The widest place is 9 mm.", "Mill 6 clears the floor."}));
    };
    const Operatie op = operatie({{"tip", "gravura_v"}, {"forme", {"T1"}}, {"adancime", 2}});
    auto& dl = deschide(op, {"T1"}, {}, {}, automat);
    ASSERT_TRUE(dl.b_auto->isEnabled());
    // Typed but not confirmed, so the callback must see 0.5 while `op` still holds 0.
    tasteaza(dl.start, "0.5");
    QTest::mouseClick(dl.b_auto, Qt::LeftButton);
    ASSERT_EQ(apel, 1);
    EXPECT_EQ(primite[0].start, 0.5); // the form as it stands, not yet OK'd
    EXPECT_EQ(dl.op.start, 0.0);
    // The first answer is already in the list, so it is selected and nothing is added. The next
    // click brings a tool the list lacks, which becomes the eighth entry, at index 7.
    EXPECT_EQ(dl.scula->count(), 7);
    EXPECT_EQ(dl.scula->currentText(), "T5 · V 60");
    EXPECT_EQ(dl.adancime->value(), 4.25);
    // Sorted by size and not in the callback's order: it named Mill 3 as the roughing tool, yet
    // Mill 6 comes first.
    EXPECT_EQ(texte_lista(*dl.l_degajare), QStringList({"T1 · Mill 6", "T2 · Mill 3"}));
    EXPECT_FALSE(dl.l_auto->isHidden());
    EXPECT_EQ(dl.l_auto->text(), "• The widest place is 9 mm.\n• Mill 6 clears the floor.");
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    QTest::mouseClick(dl.b_auto, Qt::LeftButton);
    EXPECT_EQ(dl.scula->count(), 8);
    EXPECT_EQ(dl.scula->currentIndex(), 7);
    EXPECT_EQ(dl.scula->currentText(), "T11 · V 30");
    QTest::mouseClick(dl.b_auto, Qt::LeftButton);
    // The third answer equals the second, so the entry added before is selected again and the
    // count stays at 8.
    EXPECT_EQ(dl.scula->count(), 8);
    EXPECT_EQ(dl.scula->currentIndex(), 7);
    // Saved for a person to look at; nothing is compared with it.
    dl.grab().save(dosar_desen() + "/dialog_gravura_v_automat.png");
    ok();
    EXPECT_EQ(dl.op.scula["id"], "nou");
    // OK takes the sorted list, so the stored roughing tool is f6, although the callback had
    // proposed f3 for that place.
    EXPECT_EQ(dl.op.scula_plata["id"], "f6");
    EXPECT_EQ(dl.op.scule_rest.size(), 1u);
}

// Separates two failures of the callback: an `EroareArgument` becomes an information message and
// leaves the form alone, while any other exception leaves the handler. In both cases the wait
// cursor has to be taken off.
TEST_F(Logica, AutomaticChoiceRefusalsAndOtherErrors) {
    bool arunca_altceva = false;
    int apeluri = 0;
    // The return type is written out because the body only throws; it would otherwise be deduced
    // as void and not fit the callback type.
    panou_cam::Automat automat = [&](const Operatie&) -> std::pair<Json, QStringList> {
        ++apeluri;
        if (arunca_altceva) throw std::runtime_error("broken");
        throw operatii::EroareArgument(QStringLiteral("The tool library has no V-bit."));
    };
    // Neither shapes nor a layer: a warning, and the callback is not asked.
    auto& gol = deschide(operatie({{"tip", "gravura_v"}}), {}, {}, {}, automat);
    QTest::mouseClick(gol.b_auto, Qt::LeftButton);
    EXPECT_EQ(apeluri, 0);
    ASSERT_EQ(mesaje.size(), 1u);
    EXPECT_EQ(mesaje[0].titlu, "V engraving");
    EXPECT_EQ(mesaje[0].text, "Select the shapes on the drawing, or choose a layer.");

    mesaje.clear();
    // A layer alone is enough to pass the check for a source, so this click reaches the callback.
    auto& dl = deschide(operatie({{"tip", "gravura_v"}, {"layer", "L"}, {"adancime", 3}}), {}, {},
                        {}, automat);
    // Remembered before the click, to prove that a refusal does not change the chosen tool.
    const int scula = dl.scula->currentIndex();
    QTest::mouseClick(dl.b_auto, Qt::LeftButton);
    EXPECT_EQ(apeluri, 1);
    ASSERT_EQ(mesaje.size(), 1u);
    EXPECT_EQ(mesaje[0].fel, "informatie");
    EXPECT_EQ(mesaje[0].titlu, "V engraving");
    EXPECT_EQ(mesaje[0].text, "The tool library has no V-bit.");
    EXPECT_EQ(dl.adancime->value(), 3);
    EXPECT_EQ(dl.scula->currentIndex(), scula);
    EXPECT_TRUE(dl.l_auto->isHidden());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    // Any other error goes on to the program's last net, the cursor restored.
    arunca_altceva = true;
    // Called directly and not through the button, because Qt does not support exceptions that pass
    // through its event and signal handling.
    EXPECT_THROW(dl._alege_automat(), std::runtime_error);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// Adds tools in mixed order and checks how the list sorts them, recognises repeats, removes rows
// and is split into fields at OK.
TEST_F(Logica, ClearingToolsSortedLargestFirstAndMatchedById) {
    auto& dl = deschide(operatie({{"tip", "gravura_v"}}));
    EXPECT_EQ(texte_lista(*dl.l_degajare), QStringList({"None (the tip of the V-bit)"}));
    // The text shown for an empty list is itself a list item. Without flags it cannot be selected,
    // so it is not taken for a tool.
    EXPECT_EQ(dl.l_degajare->item(0)->flags(), Qt::NoItemFlags);
    EXPECT_FALSE(dl.b_scoate_deg->isEnabled());
    QTest::mouseClick(dl.b_scoate_deg, Qt::LeftButton); // nothing to remove
    EXPECT_TRUE(dl._scule_deg.empty());

    dl._adauga_degajare(scula("a3", "cilindrica", 3, "A3", 3));
    // Sizes 3, 12, 3 and the default 6 come out as 12, 6, 3, 3. Equal sizes keep the order of
    // adding, so A3 stays before B3. The second "a12" is ignored although its size and name
    // differ, since the id decides.
    dl._adauga_degajare(scula("a12", "cilindrica", 12, "A12", 12));
    dl._adauga_degajare(scula("b3", "cilindrica", 4, "B3", 3));
    dl._adauga_degajare({{"id", "fara_d"}, {"numar", 9}, {"nume", "No size"}}); // 6 mm by default
    dl._adauga_degajare(scula("a12", "cilindrica", 1, "Same id", 1));
    EXPECT_EQ(texte_lista(*dl.l_degajare),
              QStringList({"T12 · A12", "T9 · No size", "T3 · A3", "T4 · B3"}));
    EXPECT_TRUE(dl.b_scoate_deg->isEnabled());
    EXPECT_FALSE(dl.l_degajare->item(0)->icon().isNull());
    // Two records without an id are one tool.
    dl._adauga_degajare({{"nume", "x"}});
    // x has neither number nor size, so it shows as T1 and sorts as 6 mm, after the earlier "No
    // size". y counts as the same tool and is dropped; otherwise its 50 mm would put it first.
    dl._adauga_degajare({{"nume", "y"}, {"diametru", 50}});
    EXPECT_EQ(texte_lista(*dl.l_degajare),
              QStringList({"T12 · A12", "T9 · No size", "T1 · x", "T3 · A3", "T4 · B3"}));

    // Remove: the current row, else the last one.
    dl.l_degajare->setCurrentRow(1);
    QTest::mouseClick(dl.b_scoate_deg, Qt::LeftButton);
    // The first click removed row 1, "No size". With no current row the second takes the last one,
    // B3, which leaves A12, x and A3.
    dl.l_degajare->setCurrentRow(-1);
    QTest::mouseClick(dl.b_scoate_deg, Qt::LeftButton);
    EXPECT_EQ(texte_lista(*dl.l_degajare), QStringList({"T12 · A12", "T1 · x", "T3 · A3"}));

    // Read into the operation: the largest first, the rest in list order.
    dl.scula->setCurrentIndex(0);
    // The dialog was opened without shapes or layers, so a source is added by hand; OK would
    // otherwise stop at that check.
    dl.sursa->addItem("L", "L");
    dl.sursa->setCurrentIndex(1);
    ok();
    EXPECT_EQ(dl.op.scula_plata["id"], "a12");
    // Guards the two element reads that follow.
    ASSERT_EQ(dl.op.scule_rest.size(), 2u);
    EXPECT_EQ(dl.op.scule_rest[0]["nume"], "x");
    EXPECT_EQ(dl.op.scule_rest[1]["id"], "a3");
}

// Compares the dialog's picture pixel by pixel with one drawn by the same function from expected
// options. It therefore tests which values the form hands over, not whether the drawing itself is
// right.
TEST_F(Logica, PictureFollowsTheFormAndFallsBackWithoutATool) {
    // The text colour comes from the widget's own palette, so the comparison does not depend on
    // the desktop theme.
    auto culoare = [](const QWidget& w) { return w.palette().color(w.foregroundRole()).name(); };
    auto& v = deschide(operatie({{"tip", "gravura_v"},
                                 {"adancime", 2},
                                 {"start", 1},
                                 {"scula_plata", scula("f3", "cilindrica", 2, "Mill 3", 3)}}));
    // No tool at all: the 12 mm, 90° V.
    v.scula->clear();
    EXPECT_EQ(v.poza_v->pixmap().toImage(),
              icoane::poza_gravura_v(
                  {.adancime = 2, .start = 1, .freze = {3}, .culoare_text = culoare(v)})
                  .toImage());
    // A flat end mill on a V engraving is pictured as a 90° V of its diameter.
    v.scula->addItem("T1 · Mill 6", QVariant::fromValue(biblioteca_test()[1]));
    // The first item added to an empty combo box becomes current, which is enough to redraw the
    // picture. Only the diameter, 6, is taken from the mill; the angle is left at the option's
    // default.
    EXPECT_EQ(
        v.poza_v->pixmap().toImage(),
        icoane::poza_gravura_v(
            {.diam_v = 6, .adancime = 2, .start = 1, .freze = {3}, .culoare_text = culoare(v)})
            .toImage());
    // Typing a depth redraws it.
    tasteaza(v.adancime, "1");
    EXPECT_EQ(
        v.poza_v->pixmap().toImage(),
        icoane::poza_gravura_v(
            {.diam_v = 6, .adancime = 1, .start = 1, .freze = {3}, .culoare_text = culoare(v)})
            .toImage());

    // The thickness comes from the job's material and not from the operation, so it is passed to
    // the dialog separately.
    lucrare::Material m;
    m.grosime = 12;
    auto& r = deschide(
        operatie(
            {{"tip", "relief"}, {"adancime", 5}, {"panta", 3}, {"scula", biblioteca_test()[4]}}),
        {}, {}, {}, {}, m);
    // The side and the relief profile are not in the operation above, so these entries are the
    // values an operation has when nothing is given.
    const icoane::OptiuniOperatie o{.grosime = 12,
                                    .tip_scula = "sferica",
                                    .diam = 6,
                                    .unghi = 90,
                                    .pas_z = 6,
                                    .adancime = 5,
                                    .parte = "exterior",
                                    .profil_relief = "rotund",
                                    .panta = 3,
                                    .culoare_text = culoare(r)};
    EXPECT_EQ(r.poza_v->pixmap().toImage(), icoane::poza_operatie("relief", o).toImage());
    alege(r.plata, 1);
    // The expected options change by one field for each action, so a mismatch points to the
    // control just used.
    icoane::OptiuniOperatie cu_plata = o;
    cu_plata.diam_plata = 6;
    EXPECT_EQ(r.poza_v->pixmap().toImage(), icoane::poza_operatie("relief", cu_plata).toImage());
    QTest::mouseClick(r.inversat, Qt::LeftButton, {}, QPoint(5, 5));
    cu_plata.inversat = true;
    EXPECT_EQ(r.poza_v->pixmap().toImage(), icoane::poza_operatie("relief", cu_plata).toImage());
}

// The preview gets an operation read from the form at the moment of the click. `op` must stay at
// 5, since the dialog is still open and can be cancelled.
TEST_F(Logica, ReliefPreviewSeesTheFormBeforeOk) {
    std::vector<Operatie> vazute;
    auto& dl = deschide(operatie({{"tip", "relief"}, {"adancime", 5}, {"forme", {"P"}}}), {}, {},
                        [&](const Operatie& o) { vazute.push_back(o); });
    ASSERT_TRUE(dl.b_relief_3d->isEnabled());
    tasteaza(dl.adancime, "8");
    QTest::mouseClick(dl.b_relief_3d, Qt::LeftButton);
    ASSERT_EQ(vazute.size(), 1u);
    EXPECT_EQ(vazute[0].adancime, 8);
    EXPECT_EQ(vazute[0].forme, QStringList({"P"}));
    EXPECT_EQ(dl.op.adancime, 5);
    EXPECT_TRUE(dl.isVisible());
}

// Follows the shapes from their count, through moves in the manual list, to taking over the
// selection. It ends with Cancel, which must leave the caller's operation as it was.
TEST_F(Logica, ShapesAndTheirManualOrder) {
    struct Numar {
        int n;
        const char* text;
    };
    // 0, 1 and 12 cover the wording: only a count of one takes the singular.
    for (const Numar& c : {Numar{0, "0 shapes"}, Numar{1, "1 shape"}, Numar{12, "12 shapes"}}) {
        Json f = Json::array();
        for (int i = 0; i < c.n; ++i)
            f.push_back(QStringLiteral("D%1").arg(i).toStdString());
        EXPECT_EQ(deschide(operatie({{"forme", f}})).forme->text(), c.text);
    }

    // Names that look like the row texts are read back from the item data.
    const QStringList sel = {"2.  X", "B", "10"};
    const Operatie op =
        operatie({{"tip", "gaurire"}, {"forme", {"A", "B", "C", "D", "E"}}, {"ordine", "manual"}});
    // Kept for the last check, where the operation given to the dialog must still equal this copy.
    const Operatie inainte = op;
    auto& dl = deschide(op, sel);
    EXPECT_EQ(texte_lista(*dl.l_manual),
              QStringList({"1.  A", "2.  B", "3.  C", "4.  D", "5.  E"}));
    // Row 3 earlier: the numbers run from 1 again and the moved shape stays current.
    dl.l_manual->setCurrentRow(2);
    QTest::mouseClick(dl.b_mai_devreme, Qt::LeftButton);
    EXPECT_EQ(dl._nume_manual(), QStringList({"A", "C", "B", "D", "E"}));
    EXPECT_EQ(dl.l_manual->currentRow(), 1);
    // Works without choosing a row again because C stayed current after the first move: A, C, B
    // becomes C, A, B.
    QTest::mouseClick(dl.b_mai_devreme, Qt::LeftButton);
    EXPECT_EQ(dl._nume_manual(), QStringList({"C", "A", "B", "D", "E"}));
    QTest::mouseClick(dl.b_mai_devreme, Qt::LeftButton); // already first
    EXPECT_EQ(dl._nume_manual(), QStringList({"C", "A", "B", "D", "E"}));
    dl.l_manual->setCurrentRow(4);
    QTest::mouseClick(dl.b_mai_tarziu, Qt::LeftButton); // already last
    dl.l_manual->setCurrentRow(-1);
    QTest::mouseClick(dl.b_mai_tarziu, Qt::LeftButton); // no row
    EXPECT_EQ(dl._nume_manual(), QStringList({"C", "A", "B", "D", "E"}));

    // The order from the selection, the shapes kept.
    QTest::mouseClick(dl.b_manual, Qt::LeftButton);
    // The row text is the position followed by the name, so the shape "2.  X" shows as "1.  2.
    // X". Names cannot be recovered reliably from such text.
    EXPECT_EQ(texte_lista(*dl.l_manual), QStringList({"1.  2.  X", "2.  B", "3.  10"}));
    EXPECT_EQ(dl._nume_manual(), sel);
    EXPECT_EQ(dl.op.forme.size(), 5);

    // The selection as the shapes: the count, the list, no manual order.
    QTest::mouseClick(dl.b_forme, Qt::LeftButton);
    EXPECT_EQ(dl.op.forme, sel);
    EXPECT_TRUE(dl.op.ordine_forme.isEmpty());
    EXPECT_EQ(dl.forme->text(), "3 shapes");
    EXPECT_EQ(dl._nume_manual(), sel);
    // Cancel drops it all; the caller's operation is as it was.
    QTest::keyClick(&dl, Qt::Key_Escape);
    EXPECT_EQ(dl.result(), QDialog::Rejected);
    EXPECT_EQ(op, inainte);
}

// Checks which choices each kind stores for its next use, and that tool records are written
// exactly as Python's json module would write them.
TEST_F(Logica, RememberedChoicesPerKind) {
    struct Caz {
        const char* tip;
        QStringList chei;
    };
    // The keys are compared as an ordered list, so each set here is in alphabetical order. A key
    // that should not be stored fails the test just as a missing one does.
    const Caz cazuri[] = {
        {"profil", {"cam/capat", "cam/intrare", "cam/ordine", "cam/parte", "cam/scula_profil"}},
        {"buzunar", {"cam/scula_buzunar"}},
        {"gaurire", {"cam/capat", "cam/ordine", "cam/scula_gaurire"}},
        {"gravura_v", {"cam/scula_gravura_v"}},
        {"relief", {"cam/plata_relief", "cam/scula_relief"}},
    };
    // Chosen for what is hard to write alike: letters outside ASCII, a character that needs a
    // surrogate pair, a whole number kept as 6.0 and, below, a nested array.
    Json unealta = scula("v60", "v", 5, "V 60 \u00b7 \u0219an\u021b \U0001F600", 6.0, 60.5);
    unealta["pas_z"] = 2.0;
    unealta["profil"] = Json::array({Json::array({0.0, 1.5})});
    for (const Caz& c : cazuri) {
        // Without this, keys stored for the previous kind would show up in this one's list.
        setari_program().clear();
        // All kinds get the same choices, so any difference in the stored keys comes from the kind
        // alone. The further clearing tools are filled in too, and no key is expected for them.
        Operatie op = operatie({{"tip", c.tip},
                                {"parte", "interior"},
                                {"intrare", "colt"},
                                {"ordine", "capat"},
                                {"capat", "sus"},
                                {"scula", unealta},
                                {"scule_rest", Json::array({unealta})}});
        panou_cam::_tine_minte(op);
        QSettings s = setari_program();
        EXPECT_EQ(s.allKeys(), c.chei) << c.tip;
        const QString t = s.value(QStringLiteral("cam/scula_") + c.tip).toString();
        EXPECT_TRUE(t.contains("\\u0219") && t.contains("\\ud83d\\ude00") && t.contains("6.0"))
            << t.toStdString();
        if (QString(c.tip) == "profil") {
            EXPECT_EQ(s.value("cam/parte").toString(), "interior");
            EXPECT_EQ(s.value("cam/intrare").toString(), "colt");
        }
        if (QString(c.tip) == "gaurire") {
            EXPECT_EQ(s.value("cam/ordine").toString(), "capat");
        }
        // No roughing tool: "{}", so the next relief starts without one.
        if (QString(c.tip) == "relief") {
            EXPECT_EQ(s.value("cam/plata_relief").toString(), "{}");
        }

        // Python's json.dumps writes the same text, and it reads back as the record.
        QProcess py;
        // The first assertion in the script compares the text character by character, the second
        // compares its values with the original record. Arguments go to the process as a list with
        // no shell between, so quotes in the JSON need no escaping.
        py.start(python(), {"-c",
                            "import json, sys\n"
                            "t = sys.argv[1]\n"
                            "assert json.dumps(json.loads(t)) == t, json.dumps(json.loads(t))\n"
                            "assert json.loads(t) == json.loads(sys.argv[2])\n",
                            t, QString::fromStdString(op.scula.dump())});
        // Waits at most 30 seconds, and also fails if the interpreter could not be started.
        ASSERT_TRUE(py.waitForFinished(30000));
        EXPECT_EQ(py.exitCode(), 0) << py.readAllStandardError().toStdString();
    }
}

// A depth the box cannot hold, ended with Return or by a click on OK: the
// dialog stays open and says why under the box; the old depth is no answer.
TEST_F(Logica, ARefusedDepthKeepsTheDialogOpenAndSaysWhy) {
    // Both ways of confirming are tried, since Return inside the box and a click on OK reach the
    // dialog by different routes.
    for (const bool cu_ok : {false, true}) {
        SCOPED_TRACE(cu_ok ? "OK clicked" : "Return");
        auto& dl = deschide(operatie({{"tip", "profil"}, {"forme", {"D1"}}, {"adancime", 18}}));
        // Keyboard focus takes effect only in an active window, so the test waits for that before
        // it types.
        dl.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dl));
        dl.adancime->setFocus();
        // Selects the old text so that the typing replaces 18 and is not added to it.
        dl.adancime->selectAll();
        QTest::keyClicks(dl.adancime, "1e9");
        if (cu_ok)
            ok();
        else
            QTest::keyClick(dl.adancime, Qt::Key_Return);
        EXPECT_TRUE(dl.isVisible());
        EXPECT_NE(dl.result(), QDialog::Accepted);
        // The box falls back to its last good value, 18, so the dialog needs more than the value
        // to know that the entry was refused.
        EXPECT_EQ(dl.adancime->value(), 18);
        // Found by its object name. The label belongs to the dialog and is read again after
        // acceptance, so the dialog object must outlive its closing.
        const auto* e = dl.findChild<QLabel*>("refuz");
        ASSERT_NE(e, nullptr);
        EXPECT_TRUE(e->isVisible());
        EXPECT_TRUE(e->text().startsWith("1e9 is outside 0.01 to 500.00."))
            << e->text().toStdString();
        // The reason stands under the box only; no message window may appear as well.
        EXPECT_TRUE(mesaje.empty());
        if (cu_ok) {
            // Lets pending layout and paint events run, so that the saved picture includes the
            // label.
            QCoreApplication::processEvents();
            dl.grab().save(dosar_desen() + "/dialog_adancime_refuzata.png");
        }
        // A depth it holds, and the next Return makes the operation.
        dl.adancime->setFocus();
        dl.adancime->selectAll();
        QTest::keyClicks(dl.adancime, "12");
        QTest::keyClick(dl.adancime, Qt::Key_Return);
        EXPECT_EQ(dl.result(), QDialog::Accepted);
        EXPECT_EQ(dl.op.adancime, 12);
        EXPECT_FALSE(e->isVisible());
    }
}
