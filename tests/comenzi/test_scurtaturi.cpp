/*
 * Tests the registry of actions and keys, and the JSON text it keeps in the settings, on plain
 * QAction objects without the dialog. A small window class registers four actions and applies the
 * saved keys; running its start again plays a restart, with new actions over the same settings.
 * The registry remembers the key each action had at registration, and saving stores only what
 * differs from it. The last test checks the search for conflicts by itself, on a table of key
 * maps.
 */
#include "ajutor.h"
#include "comenzi/scurtaturi.h"
#include "comun/temp.h"

#include <QAction>
#include <QSettings>
#include <memory>
#include <vector>

using namespace scurtaturi;

namespace {

// The window's side: its actions, its settings store and a tooltip builder
// that tells what it was asked.
struct Fereastra {
    QSettings setari;
    std::vector<std::unique_ptr<QAction>> actiuni;
    // Counts the tooltips built, which shows whether applying or saving touched any action. A
    // restart does not reset it.
    int sfaturi = 0;
    std::unique_ptr<Scurtaturi> s;

    explicit Fereastra(const QString& fisier) : setari(fisier, QSettings::IniFormat) { porneste(); }

    // A start of the window: new actions with their built-in keys, registered,
    // then the saved keys applied.
    void porneste() {
        // The old registry still points to the actions destroyed here until the next statement
        // replaces it, so nothing may use it in between. Pointers taken from a() or adauga before
        // a restart are no longer valid after it.
        actiuni.clear();
        s = std::make_unique<Scurtaturi>(setari, [this](const QString& nume,
                                                        const std::optional<QString>& tasta,
                                                        const QString& descriere) {
            ++sfaturi;
            // A command without a key reaches the builder as no value rather than as empty text,
            // which is why the tests expect "[-]".
            return nume + " [" + tasta.value_or("-") + "] " + descriere;
        });
        adauga("nou", "&New", "Ctrl+N", "A new drawing.");
        adauga("salveaza", "&Save", "Ctrl+S", "");
        adauga("weld", "Weld", "", "Joins shapes.");
        adauga("unealta_linie", "Line", "L", "Draws lines.");
        // Stored keys go to commands that are already registered, so this has to follow the last
        // adauga.
        s->aplica_salvate();
    }

    QAction* adauga(const QString& cod, const QString& text, const QString& tasta,
                    const QString& sfat) {
        auto a = std::make_unique<QAction>(text);
        a->setShortcut(QKeySequence(tasta));
        a->setStatusTip(sfat);
        // A marker: a tooltip that still reads "original" was never rebuilt.
        a->setToolTip("original");
        s->adauga(cod, text, a.get());
        actiuni.push_back(std::move(a));
        return actiuni.back().get();
    }

    QAction* a(const QString& cod) { return s->lista.gaseste(cod)->actiune; }
    QString stocat() { return setari.value(CHEIE).toString(); }

    // Builds the full map that salveaza takes: the built-in key of each registered command, with
    // the given changes on top. It starts from the built-in keys, not the current ones, so an
    // earlier change that is not named again is undone by saving the result.
    Taste toate(std::initializer_list<std::pair<QString, QString>> schimbate = {}) {
        Taste t;
        for (const auto& [cod, r] : s->lista)
            t.seteaza(cod, r.tasta);
        for (const auto& [cod, tasta] : schimbate)
            t.seteaza(cod, tasta);
        return t;
    }
};

struct Registru : ::testing::Test {
    FolderTemporar dir;
    // Declared after dir, so the window and its settings are gone before the folder is.
    std::unique_ptr<Fereastra> f = std::make_unique<Fereastra>(dir.cale("setari.ini"));
};

} // namespace

TEST_F(Registru, RegistersNamesAndBuiltInKeys) {
    const Inregistrare& nou = *f->s->lista.gaseste("nou");
    EXPECT_EQ(nou.nume, "New");
    EXPECT_EQ(nou.tasta, "Ctrl+N");
    EXPECT_EQ(f->s->lista.gaseste("weld")->tasta, "");
    EXPECT_EQ(f->s->curenta("salveaza"), "Ctrl+S");
    EXPECT_EQ(f->s->lista.chei(),
              std::vector<QString>({"nou", "salveaza", "weld", "unealta_linie"}));
    EXPECT_EQ(f->sfaturi, 0); // nothing saved, nothing applied

    // Again under the same code: replaced in place.
    QAction alta("A&&B");
    alta.setShortcut(QKeySequence("Shift+PgUp"));
    f->s->adauga("salveaza", "A&&B", &alta);
    // Both ampersands are dropped, so "A&&B" becomes "AB".
    EXPECT_EQ(f->s->lista.gaseste("salveaza")->nume, "AB");
    EXPECT_EQ(f->s->lista.gaseste("salveaza")->tasta, "Shift+PgUp");
    // The command keeps its place, index 1, instead of moving to the end.
    EXPECT_EQ(f->s->lista.chei()[1], "salveaza");
}

TEST_F(Registru, SavesOnlyTheDifferencesAndAppliesThem) {
    // Of the four commands only two differ from their built-in keys: nou gives up Ctrl+N and weld,
    // which had none, gets Ctrl+W. The other two must not appear in the stored text.
    f->s->salveaza(f->toate({{"nou", ""}, {"weld", "Ctrl+W"}}));
    EXPECT_EQ(f->stocat(), R"({"nou": "", "weld": "Ctrl+W"})");
    EXPECT_TRUE(f->a("nou")->shortcut().isEmpty());
    EXPECT_EQ(f->a("weld")->shortcut(), QKeySequence("Ctrl+W"));
    EXPECT_EQ(f->a("nou")->toolTip(), "New [-] A new drawing.");
    EXPECT_EQ(f->a("weld")->toolTip(), "Weld [Ctrl+W] Joins shapes.");
    EXPECT_EQ(f->a("salveaza")->toolTip(), "original"); // unchanged key, untouched

    // The next start puts the same keys on the new actions.
    f->porneste();
    EXPECT_TRUE(f->a("nou")->shortcut().isEmpty());
    EXPECT_EQ(f->a("nou")->toolTip(), "New [-] A new drawing.");
    EXPECT_EQ(f->a("weld")->toolTip(), "Weld [Ctrl+W] Joins shapes.");
    EXPECT_EQ(f->s->lista.gaseste("weld")->tasta, ""); // built-in keys are the table's

    // Saving the same map again changes no action.
    const int sfaturi = f->sfaturi;
    f->s->salveaza(f->toate({{"nou", ""}, {"weld", "Ctrl+W"}}));
    EXPECT_EQ(f->stocat(), R"({"nou": "", "weld": "Ctrl+W"})");
    // Saving rebuilds a tooltip only where the key changes, so an equal count means that no action
    // was updated.
    EXPECT_EQ(f->sfaturi, sfaturi);

    // Back to the built-in keys: "{}" and every key back on its action.
    f->s->salveaza(f->toate());
    EXPECT_EQ(f->stocat(), "{}");
    EXPECT_EQ(f->a("nou")->shortcut(), QKeySequence("Ctrl+N"));
    EXPECT_TRUE(f->a("weld")->shortcut().isEmpty());
    EXPECT_EQ(f->a("weld")->toolTip(), "Weld [-] Joins shapes.");
}

TEST_F(Registru, AnActionWithoutStatusTipKeepsItsTooltip) {
    f->s->pune("salveaza", "F2");
    EXPECT_EQ(f->a("salveaza")->shortcut(), QKeySequence("F2"));
    // This action was registered with an empty status tip, so there is no description to build
    // from and the old tooltip stays.
    EXPECT_EQ(f->a("salveaza")->toolTip(), "original");
    // A registry made without a tooltip builder changes the shortcut alone, even when the action
    // has a status tip.
    Scurtaturi fara_sfat(f->setari);
    QAction a("Weld");
    a.setStatusTip("Joins shapes.");
    a.setToolTip("original");
    fara_sfat.adauga("weld", "Weld", &a);
    fara_sfat.pune("weld", "W");
    EXPECT_EQ(a.shortcut(), QKeySequence("W"));
    EXPECT_EQ(a.toolTip(), "original");
}

TEST_F(Registru, StoredEntriesAreAppliedThenTidied) {
    // One equal to the built-in key, one of a command that no longer exists.
    f->setari.setValue(CHEIE, R"({"vechi": "F5", "nou": "Ctrl+N", "weld": "Ctrl+W"})");
    f->porneste();
    EXPECT_EQ(f->a("weld")->shortcut(), QKeySequence("Ctrl+W"));
    // The key was already Ctrl+N, yet the tooltip is rebuilt: aplica_salvate acts on stored
    // entries of known commands, while salveaza skips keys that have not changed.
    EXPECT_EQ(f->a("nou")->toolTip(), "New [Ctrl+N] A new drawing."); // applied all the same
    Taste t = f->s->salvate();
    // salvate gives the entries as stored, in their stored order, including those of unknown
    // commands.
    EXPECT_EQ(t.chei(), std::vector<QString>({"vechi", "nou", "weld"}));

    // The map holds registered commands only, so "vechi" falls out, and nou falls out because it
    // equals its built-in key.
    f->s->salveaza(f->toate({{"weld", "Ctrl+W"}}));
    EXPECT_EQ(f->stocat(), R"({"weld": "Ctrl+W"})");
}

TEST_F(Registru, UnreadableStoredValuesMeanNoChanges) {
    // Covers JSON that is not an object, JSON cut short and settings values that are not text. The
    // first element of the list would be a valid object by itself, so this case also shows that a
    // list is not read through its first element.
    const QVariant valori[] = {QVariant("[\"nou\", \"F2\"]"),
                               QVariant("5"),
                               QVariant("{\"nou\": "),
                               QVariant("null"),
                               QVariant(""),
                               QVariant(QStringList{"{\"nou\": \"F2\"}", "x"}),
                               QVariant(7)};
    for (const QVariant& v : valori) {
        SCOPED_TRACE(v.toString().toStdString());
        f->setari.setValue(CHEIE, v);
        f->porneste();
        EXPECT_TRUE(f->s->salvate().empty());
        EXPECT_EQ(f->a("nou")->shortcut(), QKeySequence("Ctrl+N"));
        EXPECT_EQ(f->sfaturi, 0);
        // Keeps a count left by one failed value from failing the values after it.
        f->sfaturi = 0;
    }
    // Members that are not texts are skipped; the others still count.
    f->setari.setValue(CHEIE, R"({"nou": 5, "weld": "Ctrl+W", "salveaza": null})");
    f->porneste();
    EXPECT_EQ(f->s->salvate().chei(), std::vector<QString>({"weld"}));
    EXPECT_EQ(f->a("nou")->shortcut(), QKeySequence("Ctrl+N"));
    EXPECT_EQ(f->a("weld")->shortcut(), QKeySequence("Ctrl+W"));
}

TEST_F(Registru, StoredTextIsPlainAscii) {
    QAction a("Ștergere");
    f->s->adauga(u"șterge\"x"_qs, u"Ștergere"_qs, &a);
    f->s->salveaza(f->toate({{u"șterge\"x"_qs, "Del"}, {"nou", "Ctrl+Shift+S"}}));
    // The first letter of the code is U+0219, written as an escape, and the quote gets a
    // backslash. In this raw string both are literal characters, just as they stand in the
    // settings.
    EXPECT_EQ(f->stocat(), R"({"nou": "Ctrl+Shift+S", "\u0219terge\"x": "Del"})");
    f->porneste();
    f->s->adauga(u"șterge\"x"_qs, u"Ștergere"_qs, &a);
    // The action still carries Del from the save above. It is emptied so that the key can come
    // back only from the stored text.
    a.setShortcut(QKeySequence());
    f->s->aplica_salvate();
    EXPECT_EQ(a.shortcut(), QKeySequence("Del"));
}

TEST(Conflicte, GroupsKeysUsedTwice) {
    struct Caz {
        const char* nume;
        Taste taste;
        Conflicte asteptat;
    };
    // Empty keys never conflict, however many commands have none. In the ordering case "B" is
    // first used by a and "A" by b, so the group of "B" leads although the pair on "A" is complete
    // sooner.
    const Caz cazuri[] = {
        {"two of four",
         {{"a", "Ctrl+K"}, {"b", ""}, {"c", "Ctrl+K"}, {"d", "F2"}},
         {{"Ctrl+K", {"a", "c"}}}},
        {"all empty", {{"a", ""}, {"b", ""}}, {}},
        {"all distinct", {{"a", "A"}, {"b", "B"}}, {}},
        {"three on one", {{"x", "G"}, {"y", "G"}, {"z", "G"}}, {{"G", {"x", "y", "z"}}}},
        {"groups in order of first use",
         {{"a", "B"}, {"b", "A"}, {"c", "A"}, {"d", "B"}},
         {{"B", {"a", "d"}}, {"A", {"b", "c"}}}},
        {"one code alone on a key", {{"a", "F9"}, {"b", "F8"}}, {}},
    };
    for (const Caz& c : cazuri) {
        SCOPED_TRACE(c.nume);
        const Conflicte r = conflicte(c.taste);
        EXPECT_TRUE(r == c.asteptat);
        // Compares the order of the groups by itself.
        EXPECT_EQ(r.chei(), c.asteptat.chei());
    }
}
