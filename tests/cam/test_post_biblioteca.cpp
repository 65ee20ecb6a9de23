// The post-processor library: the built-in and the user's folder, each test
// with folders of its own.

#include "ajutor.h"
#include "cam/post.h"

#include <functional>
#include <gtest/gtest.h>

using model::Json;
using post::Postprocesor;

namespace {

using Biblioteca = MediuCam;

// Names come out in list order with repeats kept, so one comparison with a QStringList checks
// content, order and the absence of duplicates together.
QStringList nume(const std::vector<Postprocesor>& l) {
    QStringList r;
    for (const auto& p : l)
        r << p.nume;
    return r;
}

TEST_F(Biblioteca, NoFolderNoPostprocessor) {
    // With the built-in folder pointed at a path that does not exist, the listing is empty instead
    // of failing, and a lookup then has no first entry to fall back to, so even an empty name
    // finds nothing.
    post::folder_kit_fortat = kit.filePath("lipsa");
    EXPECT_TRUE(post::disponibile().empty());
    EXPECT_FALSE(post::gaseste(""));
    EXPECT_FALSE(post::gaseste("Router"));
}

TEST_F(Biblioteca, UsersOwnTakesTheBuiltInOnesPlace) {
    post_kit("router.qvpost", definitie("Router"));
    post_kit("mill.qvpost", definitie("Mill"));
    Json al_meu = definitie("Router");
    // The changed setting marks the user's version: both files define Router, and this value later
    // tells which of the two the listing kept.
    al_meu["spatiu"] = " ";
    post_propriu("r.qvpost", al_meu);
    post_propriu("a.qvpost", definitie("Alt"));
    const auto l = post::disponibile();
    // The user's Router sits at index 1, the place the built-in one had. Alt, a name the kit
    // lacks, comes after the built-in names although a.qvpost sorts before r.qvpost.
    EXPECT_EQ(nume(l), QStringList({"Mill", "Router", "Alt"}));
    EXPECT_EQ((*l[1].date)["spatiu"], " ");
    EXPECT_FALSE(post::e_din_kit(l[1]));
    EXPECT_TRUE(post::e_din_kit(l[0]));
    // A definition made straight from Json has no file path, so it cannot count as built-in.
    EXPECT_FALSE(post::e_din_kit(Postprocesor(definitie("X"))));

    // din_kit looks past the user's folder: it still finds the built-in Router while the listing
    // shows the user's, and it does not find Alt, which exists just in the user's folder.
    ASSERT_TRUE(post::din_kit("Router"));
    EXPECT_TRUE(post::e_din_kit(*post::din_kit("Router")));
    EXPECT_FALSE(post::din_kit("Alt"));
    post::sterge_propriu(l[1]);
    EXPECT_FALSE(QFileInfo::exists(posturi() + "/r.qvpost"));
    EXPECT_NO_THROW(post::sterge_propriu(l[1])); // already gone
    // The listing is read again from disk: with the user's file gone, the built-in Router shows up
    // again at the same index.
    const auto dupa = post::disponibile();
    EXPECT_EQ(nume(dupa), QStringList({"Mill", "Router", "Alt"}));
    EXPECT_TRUE(post::e_din_kit(dupa[1]));
    // Built-in definitions and definitions without a file are never deleted.
    post::sterge_propriu(dupa[1]);
    post::sterge_propriu(Postprocesor(definitie("Router")));
    EXPECT_TRUE(QFileInfo::exists(kit.filePath("router.qvpost")));
}

TEST_F(Biblioteca, OfTwoBuiltInFilesOfANameTheListingShowsTheLast) {
    Json a = definitie("R"), b = definitie("R");
    a["extensie"] = ".a";
    b["extensie"] = ".b";
    post_kit("a.qvpost", a);
    post_kit("b.qvpost", b);
    // Files are taken in name order and a later one replaces an earlier one of the same definition
    // name, so b.qvpost wins here. din_kit instead stops at the first match, a.qvpost, so the two
    // can give different definitions for one name.
    EXPECT_EQ(post::disponibile().front().extensie, ".b");
    EXPECT_EQ(post::din_kit("R")->extensie, ".a");
}

TEST_F(Biblioteca, OrderIgnoresCaseAndLaterFilesOfANameWinInPlace) {
    post_kit("Beta.qvpost", definitie("B"));
    post_kit("alpha.qvpost", definitie("A"));
    post_kit("Router.qvpost", definitie("R"));
    Json mai_nou = definitie("R");
    mai_nou["extensie"] = ".nc";
    post_kit("router.qvpost", mai_nou); // same folded name: the exact name decides
    const auto l = post::disponibile();
    // Sorted with case, Beta.qvpost would come before alpha.qvpost, as capitals have lower codes.
    // Folding the case gives alpha, Beta, router, hence A, B, R.
    EXPECT_EQ(nume(l), QStringList({"A", "B", "R"}));
    // Router.qvpost and router.qvpost tie once folded; by exact name 'R' sorts before 'r', so the
    // lower-case file is read last and its .nc replaces the other at index 2.
    EXPECT_EQ(l[2].extensie, ".nc");
    EXPECT_TRUE(l[2].cale->endsWith("/router.qvpost"));
}

TEST_F(Biblioteca, LookupFallsBackToTheDefaultThenTheFirst) {
    post_kit("a.qvpost", definitie("A"));
    // No definition is marked implicit yet, so an unknown name gives the first of the listing.
    EXPECT_EQ(post::gaseste("zzz")->nume, "A");
    Json b = definitie("B");
    b["implicit"] = true;
    post_kit("b.qvpost", b);
    // The implicit mark now beats the listing order: B is second, yet it answers both the empty
    // and the unknown name.
    EXPECT_EQ(post::gaseste("")->nume, "B");
    EXPECT_EQ(post::gaseste("zzz")->nume, "B");
    EXPECT_EQ(post::gaseste("a")->nume, "B"); // names keep their case
    EXPECT_EQ(post::gaseste("A")->nume, "A");
}

TEST_F(Biblioteca, UnreadableFilesAreLeftOut) {
    // Apart from the empty block list this definition is valid, so the missing blocks are what
    // gets it rejected.
    const Json fara_blocuri = [] {
        Json d = definitie("x");
        d["posturi"] = Json::array();
        return d;
    }();
    // One reason for rejection per entry, in order: a byte order mark, cut-off JSON, an array at
    // the top, a format name in the wrong case, no format, no blocks, NaN (which JSON does not
    // have), and a name that is not valid UTF-8, as C3 must be followed by a continuation byte.
    const QByteArray rele[] = {
        "\xEF\xBB\xBF" + model::scrie_json(definitie("bom")),
        "{\"format\": \"qvpost\", ",
        "[1, 2]",
        R"({"format": "QVPOST", "posturi": [{}]})",
        R"({"posturi": [{}]})",
        model::scrie_json(fara_blocuri),
        R"({"format": "qvpost", "nume": "n", "posturi": [{}], "x": NaN})",
        "{\"format\": \"qvpost\", \"nume\": \"\xC3\x28\", \"posturi\": [{}]}",
    };
    int i = 0;
    // The counter gives each entry a file of its own, rau1 to rau8, so all of them lie beside the
    // good file and none may hide it or make the listing throw.
    for (const QByteArray& b : rele)
        scrie(posturi() + QStringLiteral("/rau%1.qvpost").arg(++i), b);
    post_propriu("bun.qvpost", definitie("Bun"));
    // The content is a valid definition; the .txt ending alone keeps it out.
    scrie(posturi() + "/nota.txt", model::scrie_json(definitie("Txt")));
    EXPECT_EQ(nume(post::disponibile()), QStringList{"Bun"});
}

TEST_F(Biblioteca, NameFromTheFileWhenTheDefinitionHasNone) {
    Json d = definitie("x");
    d.erase("nume");
    post_kit("mill.qvpost", d);
    d["nume"] = "";
    post_kit("router-3.qvpost", d);
    // A missing name and an empty one both fall back to the file name without its extension.
    EXPECT_EQ(nume(post::disponibile()), QStringList({"mill", "router-3"}));
    // Without a file there is nothing to take the name from, so it becomes a question mark.
    EXPECT_EQ(Postprocesor(d).nume, "?");
    // The extension is used as stored: no dot is added to "nc", and an empty one stays empty. The
    // default .tap needs the key to be missing.
    d["extensie"] = "nc";
    EXPECT_EQ(Postprocesor(d).extensie, "nc");
    d["extensie"] = "";
    EXPECT_EQ(Postprocesor(d).extensie, "");
    d.erase("extensie");
    EXPECT_EQ(Postprocesor(d).extensie, ".tap");
    const std::function<void(Json&)> fara_blocuri[] = {
        [](Json& x) { x.erase("posturi"); },
        [](Json& x) { x["posturi"] = nullptr; },
        [](Json& x) { x["posturi"] = Json::array(); },
    };
    for (const auto& schimba : fara_blocuri) {
        // A fresh copy for each change, so that one way of losing the blocks does not carry over
        // into the next.
        Json fara = d;
        schimba(fara);
        try {
            (void)Postprocesor(fara);
            // Reached when the constructor did not throw; the dump shows which variant was
            // accepted.
            ADD_FAILURE() << fara.dump();
        } catch (const Eroare& e) {
            EXPECT_EQ(e.mesaj(), "the postprocessor has no blocks");
        }
    }
}

TEST_F(Biblioteca, FileNames) {
    // Accented letters lose their accent, spaces become hyphens, and the brackets and the dash are
    // dropped. Hyphens are not merged: in the second name the spaces on both sides of the dropped
    // dash give "--". When nothing is left, as with "***", the name is "post".
    const std::pair<const char*, const char*> cazuri[] = {
        {"Frézeuse ISO", "Frezeuse-ISO.qvpost"},
        {"Router 3 (mm) – rev 2", "Router-3-mm--rev-2.qvpost"},
        {"a  b", "a--b.qvpost"},
        {"x_y-z", "x_y-z.qvpost"},
        {"***", "post.qvpost"},
    };
    for (const auto& [n, f] : cazuri)
        EXPECT_EQ(post::nume_fisier(QString::fromUtf8(n)), f) << n;
    // The ligature splits into "fi", while ß and the dash have no ASCII form and vanish; the three
    // spaces around them stay.
    EXPECT_EQ(post::_ascii(u"é Ș ﬁ ß – x"_qs), "e S fi   x");
}

TEST_F(Biblioteca, SavingWritesTheNewFileThenRemovesTheOlderOnes) {
    // The same definition under another file name: saving must leave one file, not two that
    // compete for the name Router.
    post_propriu("old-router.qvpost", definitie("Router"));
    Json d = definitie("Router");
    d.erase("format");
    d["spatiu"] = " ";
    const Postprocesor p = post::salveaza_propriu(d);
    EXPECT_FALSE(d.contains("format")); // the caller's mapping is not changed
    EXPECT_EQ(p.cale, posturi() + "/Router.qvpost");
    EXPECT_EQ(QDir(posturi()).entryList(QDir::Files), QStringList{"Router.qvpost"});
    const QByteArray b = citeste(*p.cale);
    // Keys keep the order they were inserted in, with an indent of one space. Since format was
    // erased, it is added again at the end, and no line end follows the closing brace.
    EXPECT_TRUE(b.startsWith(
        "{\n \"nume\": \"Router\",\n \"posturi\": [\n  {\n   \"nume\": \"Generic\",\n"))
        << b.toStdString();
    EXPECT_TRUE(b.endsWith("\"spatiu\": \" \",\n \"format\": \"qvpost\"\n}"));

    // A foreign format value is overwritten; otherwise the saved file would be left out of the
    // listing.
    d["format"] = "altceva";
    EXPECT_EQ((*post::salveaza_propriu(d).date)["format"], "qvpost");
    EXPECT_EQ(
        post::salveaza_propriu(Json{{"nume", "***"}, {"posturi", Json::array({Json::object()})}})
            .cale,
        posturi() + "/post.qvpost");
}

TEST_F(Biblioteca, SavingNeverReplacesAnotherDefinitionsFile) {
    // "Router 3" also turns into Router-3.qvpost, but that file holds a definition with another
    // name, so the new one gets the suffix -2.
    post_propriu("Router-3.qvpost", definitie("Router-3"));
    // A file that cannot be read counts as taken too: its content may matter to the user, so it is
    // kept byte for byte.
    scrie(posturi() + "/Mill.qvpost", "{ broken");
    const Postprocesor a = post::salveaza_propriu(definitie("Router 3"));
    EXPECT_EQ(a.cale, posturi() + "/Router-3-2.qvpost");
    const Postprocesor m = post::salveaza_propriu(definitie("Mill"));
    EXPECT_EQ(m.cale, posturi() + "/Mill-2.qvpost");
    EXPECT_EQ(citeste(posturi() + "/Mill.qvpost"), "{ broken");
    // The order is that of the file names: Router-3-2.qvpost comes before Router-3.qvpost because
    // '-' sorts before '.'.
    EXPECT_EQ(nume(post::disponibile()), QStringList({"Mill", "Router 3", "Router-3"}));

    Json gol = definitie("Gol");
    gol["posturi"] = Json::array();
    EXPECT_THROW(post::salveaza_propriu(gol), Eroare);
    // Two files from the start and two saved ones; the rejected Gol left nothing behind.
    EXPECT_EQ(QDir(posturi()).entryList(QDir::Files).size(), 4);
}

// A mend: a name written as a number is the definition's name by its text,
// so saving it again replaces its file instead of adding post.qvpost.
TEST_F(Biblioteca, ANameThatIsANumberKeepsItsText) {
    Json d = definitie("x");
    d["nume"] = 42;
    const Postprocesor p = post::salveaza_propriu(d);
    EXPECT_EQ(p.nume, "42");
    EXPECT_EQ(p.cale, posturi() + "/42.qvpost");
    // The changed setting proves that the second save rewrote 42.qvpost and did not just leave the
    // first one in place.
    d["spatiu"] = " ";
    const Postprocesor q = post::salveaza_propriu(d);
    EXPECT_EQ(q.cale, posturi() + "/42.qvpost");
    EXPECT_EQ(QDir(posturi()).entryList(QDir::Files), QStringList{"42.qvpost"});
    EXPECT_EQ((*q.date)["spatiu"], " ");
    EXPECT_EQ(nume(post::disponibile()), QStringList({"42"}));
}

} // namespace
