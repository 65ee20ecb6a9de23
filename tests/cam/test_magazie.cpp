// The profile store, each scenario in a settings folder of its own.

#include "ajutor.h"
#include "cam/profiluri.h"
#include "cam/scule.h"

#include <QSettings>
#include <QStandardPaths>
#include <gtest/gtest.h>

using model::Json;
using profiluri::Profil;

namespace {

// Gives each scenario a store that starts out empty, plus helpers that put raw files into it and
// read its state back. Scenarios write JSON text straight to disk, call the store's free
// functions, then compare the returned records with the file names and bytes left behind. Nothing
// is created up front, so a test that adds no profile exercises the first-start path.
class Magazie : public MediuCam {
protected:
    // The legacy templates live in the user's settings, which every test
    // process shares: each test keeps its own, so one that writes them never
    // shows through in another running beside it.
    void SetUp() override {
        MediuCam::SetUp();
        // QSettings::setPath only affects QSettings objects constructed after it, so the redirect
        // has to be in place before the test body opens any settings.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, appdata.path());
    }
    void TearDown() override {
        // The key is removed while the redirect still holds. A settings object opened after the
        // path is put back would point at the user's real configuration.
        profiluri::_setari()->remove(QStringLiteral("cam/sabloane"));
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                           QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
        MediuCam::TearDown();
    }

    // Here profiluri() is the inherited method that returns the store folder, while profiluri::
    // elsewhere names the namespace. Both work side by side because a name before :: is looked up
    // only among namespaces and types.
    QString fisier(const QString& nume) const { return profiluri() + u'/' + nume; }
    // The JSON is glued together as text: nume is not escaped, so it must contain no quotes or
    // backslashes, and rest goes in just before the closing brace, so it must start with a comma,
    // as in , "post": "old".
    void profil(const QString& fisier_, const char* nume, const char* rest = "") {
        scrie(fisier(fisier_),
              QByteArray(R"({"format": "qvprofil", "nume": ")") + nume + "\"" + rest + "}");
    }
    // Keeps the order of the list, so a comparison checks sorting as well as content.
    static QStringList nume(const std::vector<Profil>& l) {
        QStringList r;
        for (const Profil& p : l)
            r << p.nume;
        return r;
    }
    // Lists every regular file in the store, sorted by name, so activ.json and stray files show up
    // next to the profiles.
    QStringList fisiere() const { return QDir(profiluri()).entryList(QDir::Files, QDir::Name); }
};

// Listing an empty store is what triggers the build: toate() gathers the post-processor, default
// materials, tools and legacy templates into one profile and writes it before returning.
TEST_F(Magazie, FirstStartBuildsAndSavesTheFirstProfile) {
    // alt.qvpost sorts before iso.qvpost, so the expected ISO shows that the implicit flag decides
    // the choice and not the file order.
    post_kit("iso.qvpost", [] {
        Json d = definitie("ISO");
        d["implicit"] = true;
        return d;
    }());
    post_kit("alt.qvpost", definitie("Alt"));
    profiluri::_setari()->setValue(QStringLiteral("cam/sabloane"),
                                   R"({"Contur": {"adancime": 18}})");

    const auto toate = profiluri::toate();
    // A fatal check, because front() on an empty vector is undefined behaviour.
    ASSERT_EQ(toate.size(), 1u);
    const Profil& p = toate.front();
    EXPECT_EQ(p.nume, "My machine");
    EXPECT_EQ(p.post, "ISO");
    EXPECT_EQ(p.materiale, scule::materiale_implicite());
    ASSERT_EQ(p.scule.size(), 7u);
    EXPECT_EQ(p.scule[3]["tip"], "v");
    EXPECT_EQ(p.sabloane, model::citeste_json(R"({"Contur": {"adancime": 18}})"));
    // The file name is derived from the profile name: the space in "My machine" becomes a hyphen,
    // while the name inside the record keeps its space.
    EXPECT_EQ(fisiere(), QStringList{"My-machine.qvprofil"});
    EXPECT_EQ(p.cale, fisier("My-machine.qvprofil"));

    const Profil a = profiluri::activ();
    EXPECT_EQ(a, p);
    // Asking for the active profile falls back to the first one without recording that as a
    // choice; only alege() is seen to write activ.json.
    EXPECT_FALSE(QFileInfo::exists(fisier("activ.json")));
    // Once saved, the migration does not run again: the same tools come back.
    EXPECT_EQ(profiluri::toate().front().scule, p.scule);
}

// Four ways not to count as a profile: broken JSON, another format tag, a leading UTF-8 byte order
// mark, and valid content under the wrong extension. With none left the store behaves as on a
// first start and builds "My machine".
TEST_F(Magazie, UnreadableFilesOnlyCountAsNone) {
    scrie(fisier("rau.qvprofil"), "{");
    scrie(fisier("alt.qvprofil"), R"({"format": "qvpost"})");
    scrie(fisier("bom.qvprofil"), "\xEF\xBB\xBF{\"format\": \"qvprofil\", \"nume\": \"B\"}");
    scrie(fisier("nota.txt"), R"({"format": "qvprofil", "nume": "T"})");
    const auto toate = profiluri::toate();
    EXPECT_EQ(nume(toate), QStringList{"My machine"});
    EXPECT_TRUE(toate.front().sabloane.empty());
    EXPECT_TRUE(toate.front().post.isEmpty()); // no post-processor anywhere
}

// An existing tool file replaces the built-in set instead of extending it: two tools come back,
// not seven. The bare 5 is skipped without losing B after it.
TEST_F(Magazie, LegacyToolsAndTemplates) {
    scrie(setari() + "/scule.json",
          R"({"scule": [{"nume": "A", "diametru": 4}, 5, {"nume": "B"}]})");
    // Valid JSON, but an array where an object of templates is expected, so the profile gets no
    // templates and the migration still succeeds.
    profiluri::_setari()->setValue(QStringLiteral("cam/sabloane"), "[1, 2]");
    const Profil p = profiluri::toate().front();
    ASSERT_EQ(p.scule.size(), 2u);
    EXPECT_EQ(p.scule[0]["nume"], "A");
    EXPECT_EQ(p.scule[1]["nume"], "B");
    EXPECT_TRUE(p.sabloane.empty());
    // The legacy sources are never changed.
    EXPECT_TRUE(citeste(setari() + "/scule.json").startsWith(R"({"scule": [{"nume": "A")"));
}

// Sorting ignores case, which puts both alphas before beta; between the two equal names the order
// matches that of their files, b before c. Lookup does respect case, so "ALPHA" finds nothing.
TEST_F(Magazie, ListingOrderAndExactLookup) {
    profil("a.qvprofil", "beta");
    profil("b.qvprofil", "alpha");
    profil("c.qvprofil", "Alpha");
    EXPECT_EQ(nume(profiluri::toate()), QStringList({"alpha", "Alpha", "beta"}));
    EXPECT_FALSE(profiluri::gaseste("ALPHA"));
    ASSERT_TRUE(profiluri::gaseste("Alpha"));
    EXPECT_EQ(profiluri::gaseste("Alpha")->cale, fisier("c.qvprofil"));
}

TEST_F(Magazie, ActiveProfileFallsBackToTheFirst) {
    profil("a.qvprofil", "beta");
    profil("b.qvprofil", "alpha");
    profiluri::alege(u"beta"_qs);
    EXPECT_EQ(profiluri::activ().nume, "beta");
    // In order: a name no profile has, an array instead of an object, invalid UTF-8 (\xC3 opens a
    // two-byte sequence that \x28 does not continue), text that is not JSON, and a name that is a
    // number. Each must lead to "alpha", the first in the listing, and not to an error.
    const QByteArray rele[] = {R"({"nume": "gone"})", "[1]", "{\"nume\": \"\xC3\x28\"}", "nope",
                               R"({"nume": 5})"};
    for (const QByteArray& b : rele) {
        scrie(fisier("activ.json"), b);
        EXPECT_EQ(profiluri::activ().nume, "alpha") << b.toStdString();
    }
    // The name need not belong to a profile; the file is the one line of the default writer.
    profiluri::alege(u"Mașină \"2\""_qs);
    // A byte comparison: quotes are escaped, Romanian letters stay as plain UTF-8, and no newline
    // follows the brace.
    EXPECT_EQ(citeste(fisier("activ.json")), QByteArray(R"({"nume": "Mașină \"2\""})"));
}

// "Router" and "router (2)" both block "ROUTER" when case is ignored, so the first free number is
// 3. The result keeps the spelling that was asked for, and a name nobody uses comes back
// unchanged.
TEST_F(Magazie, FreeNamesIgnoreCase) {
    profil("r.qvprofil", "Router");
    profil("r2.qvprofil", "router (2)");
    EXPECT_EQ(profiluri::nume_liber("ROUTER"), "ROUTER (3)");
    EXPECT_EQ(profiluri::nume_liber("Mill"), "Mill");

    // Post-processor names are checked against the kit's and the user's own together: one blocks
    // "GEN", the other "GEN (2)".
    post_kit("gen.qvpost", definitie("Gen"));
    post_propriu("gen2.qvpost", definitie("gen (2)"));
    EXPECT_EQ(profiluri::_post_liber("GEN"), "GEN (3)");
    EXPECT_EQ(profiluri::_post_liber("Other"), "Other");
}

TEST_F(Magazie, RenameWritesTheNewFileThenRemovesTheOld) {
    Profil p;
    p.nume = QStringLiteral("Router 1");
    profiluri::salveaza(p);
    EXPECT_EQ(p.cale, fisier("Router-1.qvprofil"));
    // "Router 1" and "Router-1" give the same file name, so the old and new paths are equal here.
    // Removing the old file after the write must not delete the one just written.
    p.nume = QStringLiteral("Router-1");
    profiluri::salveaza(p);
    EXPECT_EQ(fisiere(), QStringList{"Router-1.qvprofil"});
    EXPECT_EQ(profiluri::toate().front().nume, "Router-1");

    p.nume = QStringLiteral("Mill");
    profiluri::salveaza(p);
    EXPECT_EQ(fisiere(), QStringList{"Mill.qvprofil"});
    EXPECT_EQ(p.cale, fisier("Mill.qvprofil"));

    // The copy has no path, so it is not tied to the file of its original and a later save treats
    // it as a new profile.
    const Profil c = profiluri::copie(p, profiluri::nume_liber(p.nume));
    EXPECT_EQ(c.nume, "Mill (2)");
    EXPECT_FALSE(c.cale);
    EXPECT_EQ(fisiere(), QStringList{"Mill.qvprofil"}); // a copy writes nothing
}

TEST_F(Magazie, SavingNeverOverwritesAnotherProfileOrADamagedFile) {
    profil("Router1.qvprofil", "Router1");
    Profil p;
    // The slash is left out of the file name, so "Router/1" lands on Router1.qvprofil, which holds
    // a profile of another name. The save is refused and p.cale stays unset, leaving the record
    // still unsaved.
    p.nume = QStringLiteral("Router/1");
    EXPECT_THROW(profiluri::salveaza(p), model::EroareFisier);
    EXPECT_FALSE(p.cale);
    EXPECT_EQ(profiluri::gaseste("Router1")->nume, "Router1");

    // A damaged file cannot show whose it is, so it is treated as taken and its bytes are kept.
    scrie(fisier("Broken.qvprofil"), "{ damaged");
    p.nume = QStringLiteral("Broken");
    EXPECT_THROW(profiluri::salveaza(p), model::EroareFisier);
    EXPECT_EQ(citeste(fisier("Broken.qvprofil")), "{ damaged");

    // The same name in its own file is replaced, as a save of a re-read record.
    profil("Mill.qvprofil", "Mill", R"(, "post": "old")");
    p.nume = QStringLiteral("Mill");
    profiluri::salveaza(p);
    EXPECT_EQ(profiluri::gaseste("Mill")->post, "");

    // A number that would make the file unreadable is refused; the old file stays.
    p.material["grosime"] = std::nan("");
    EXPECT_THROW(profiluri::salveaza(p), model::EroareFisier);
    EXPECT_EQ(profiluri::gaseste("Mill")->material["grosime"], 18.0);
}

TEST_F(Magazie, DeletingTouchesOnlyTheProfileFolder) {
    Profil nou;
    nou.nume = QStringLiteral("Nou");
    // A profile that was never saved has no path, so there is nothing to delete and no error.
    EXPECT_NO_THROW(profiluri::sterge(nou));

    profil("a.qvprofil", "A");
    profil("b.qvprofil", "B");
    profiluri::alege("A");
    Profil a = *profiluri::gaseste("A");
    profiluri::sterge(a);
    // activ.json survives and still names the deleted A; the fallback to the first profile covers
    // such a stale choice.
    EXPECT_EQ(fisiere(), QStringList({"activ.json", "b.qvprofil"}));
    EXPECT_NO_THROW(profiluri::sterge(a)); // already gone

    const QString afara = appdata.filePath("export.qvprofil");
    profiluri::exporta(*profiluri::gaseste("B"), afara);
    // This record's file lies outside the store. Neither deleting the record nor saving it under a
    // new name may remove that file.
    Profil din_export = profiluri::_citeste(afara);
    profiluri::sterge(din_export);
    EXPECT_TRUE(QFileInfo::exists(afara));
    din_export.nume = QStringLiteral("C");
    profiluri::salveaza(din_export); // a save of it leaves the export where it is
    EXPECT_TRUE(QFileInfo::exists(afara));
    EXPECT_TRUE(QFileInfo::exists(fisier("C.qvprofil")));
}

TEST_F(Magazie, ExportCarriesOnlyTheUsersOwnPostprocessor) {
    post_kit("iso.qvpost", definitie("ISO"));
    post_propriu("mine.qvpost", definitie("Mine"));
    Profil p;
    p.nume = QStringLiteral("P");
    const QString cale = appdata.filePath("p.qvprofil");

    p.post = QStringLiteral("ISO");
    profiluri::exporta(p, cale);
    EXPECT_FALSE(model::citeste_json(citeste(cale)).contains("postprocesor"));

    p.post = QStringLiteral("Mine");
    profiluri::exporta(p, cale);
    const Json d = model::citeste_json(citeste(cale));
    // Key order is part of the format: the embedded definition must come directly after versiune,
    // so the iterator is moved on by one and checked against the end before it is read.
    auto it = d.find("versiune");
    ASSERT_NE(it, d.end());
    ++it;
    ASSERT_NE(it, d.end());
    EXPECT_EQ(it.key(), "postprocesor");
    EXPECT_EQ(*it, definitie("Mine"));
    EXPECT_FALSE(QFileInfo::exists(profiluri())); // the store is not touched

    // Export does not create missing folders; a target inside one is reported as a file error.
    EXPECT_THROW(profiluri::exporta(p, appdata.filePath("lipsa/p.qvprofil")), model::EroareFisier);
}

// The embedded definition equals the installed one of the same name, so the import uses that one,
// gives no message and stores no second file.
TEST_F(Magazie, ImportWithTheSamePostprocessorAddsNothing) {
    post_propriu("gen.qvpost", definitie("Gen"));
    Profil p;
    p.nume = QStringLiteral("Client");
    p.post = QStringLiteral("Gen");
    const QString cale = appdata.filePath("client.qvprofil");
    profiluri::exporta(p, cale);
    const QByteArray sursa = citeste(cale);

    const auto [importat, mesaje] = profiluri::importa(cale);
    EXPECT_TRUE(mesaje.isEmpty());
    EXPECT_EQ(importat.post, "Gen");
    EXPECT_EQ(importat.cale, fisier("Client.qvprofil"));
    EXPECT_EQ(QDir(posturi()).entryList(QDir::Files), QStringList{"gen.qvpost"});

    // Imported again: a free name, and the source stays as it was.
    const auto [doi, m2] = profiluri::importa(cale);
    EXPECT_EQ(doi.nume, "Client (2)");
    EXPECT_EQ(citeste(cale), sursa);
}

TEST_F(Magazie, ImportOfADifferentPostprocessorStoresItUnderAFreeName) {
    Json strain = definitie("Gen");
    strain["spatiu"] = " ";
    post_propriu("gen.qvpost", strain);
    Profil p;
    p.nume = QStringLiteral("Client");
    p.post = QStringLiteral("Gen");
    const QString cale = appdata.filePath("client.qvprofil");
    profiluri::exporta(p, cale);

    // The exported file already carries the variant with the changed spatiu. Replacing the local
    // file now gives the same name with different content, and with "Gen (2)" taken as well the
    // import has to pick "Gen (3)".
    post_propriu("gen.qvpost", definitie("Gen"));
    post_propriu("gen2.qvpost", definitie("Gen (2)"));
    const auto [importat, mesaje] = profiluri::importa(cale);
    EXPECT_EQ(importat.post, "Gen (3)");
    EXPECT_EQ(mesaje, QStringList{"Postprocessor added: Gen (3)"});
    const auto stocat = post::gaseste("Gen (3)");
    ASSERT_TRUE(stocat);
    EXPECT_EQ((*stocat->date)["spatiu"], " ");
    // The stored profile must point to the new name; with the old one it would use the local Gen
    // instead of the definition it came with.
    EXPECT_EQ(profiluri::gaseste("Client")->post, "Gen (3)");
}

TEST_F(Magazie, ImportOfAMissingPostprocessor) {
    Profil p;
    p.nume = QStringLiteral("Client");
    p.post = QStringLiteral("Gen");
    const QString cale = appdata.filePath("client.qvprofil");
    // Built by hand, because no post-processor named Gen is installed here for an export to embed.
    scrie(cale, [&] {
        Json d = p.in_dict();
        d["postprocesor"] = definitie("Gen");
        return model::scrie_json(d);
    }());
    const auto [importat, mesaje] = profiluri::importa(cale);
    EXPECT_EQ(mesaje, QStringList{"Postprocessor added: Gen"});
    EXPECT_EQ(importat.post, "Gen");
    EXPECT_TRUE(QFileInfo::exists(posturi() + "/Gen.qvpost"));

    // Without a definition: the name is dropped with a message, an empty one silently.
    // (An export would carry the default post-processor, the user's own Gen.)
    p.post = QStringLiteral("X");
    scrie(cale, model::scrie_json(p.in_dict()));
    const auto [fara, m2] = profiluri::importa(cale);
    EXPECT_EQ(m2,
              QStringList{"The postprocessor X is not on this computer: the default one is used."});
    EXPECT_EQ(fara.post, "");
    p.post.clear();
    scrie(cale, model::scrie_json(p.in_dict()));
    EXPECT_TRUE(profiluri::importa(cale).second.isEmpty());
}

TEST_F(Magazie, RefusedImportsWriteNothing) {
    Profil p;
    p.nume = QStringLiteral("Client");
    // Puts any definition into an otherwise valid profile, so a refusal can only come from the
    // embedded part.
    const auto cu = [&](const Json& emb) {
        Json d = p.in_dict();
        d["postprocesor"] = emb;
        return model::scrie_json(d);
    };
    const QString cale = appdata.filePath("client.qvprofil");
    Json fara_nume = definitie("x");
    fara_nume.erase("nume");
    Json fara_blocuri = definitie("Gol");
    fara_blocuri["posturi"] = Json::array();
    // One definition has no name, the other an empty posturi list. Both are rejected before
    // anything is written, so not even the two folders come into being.
    for (const Json& emb : {fara_nume, fara_blocuri}) {
        scrie(cale, cu(emb));
        EXPECT_THROW(profiluri::importa(cale), model::EroareFisier);
        EXPECT_FALSE(QFileInfo::exists(profiluri()));
        EXPECT_FALSE(QFileInfo::exists(posturi()));
    }
    scrie(cale, "{\"format\": \"qvpost\"}");
    // Written as try and catch, not EXPECT_THROW, because the message itself is checked: it has to
    // give the path and the reason.
    try {
        profiluri::importa(cale);
        ADD_FAILURE();
    } catch (const model::EroareFisier& e) {
        EXPECT_TRUE(e.mesaj().contains(cale));
        EXPECT_TRUE(e.mesaj().contains("not a Quilvane machine profile"));
    }

    // The profile's file name is taken by a damaged file: refused before the
    // post-processor is stored.
    profil("x.qvprofil", "Other");
    scrie(fisier("Client.qvprofil"), "{");
    scrie(cale, cu(definitie("Nou")));
    EXPECT_THROW(profiluri::importa(cale), model::EroareFisier);
    EXPECT_FALSE(QFileInfo::exists(posturi()));
    EXPECT_EQ(citeste(fisier("Client.qvprofil")), "{");
}

TEST_F(Magazie, ToolLibraryOfTheActiveOrAGivenProfile) {
    profil("a.qvprofil", "A",
           R"(, "scule": [{"nume": "x", "tip": "laser"}, {"nume": "y"}, {"nume": "z"}])");
    profil("b.qvprofil", "B");
    profiluri::alege("B");

    const auto implicite = scule::biblioteca();
    ASSERT_EQ(implicite.size(), 7u);
    // B has no tools saved, so each call builds the default set afresh with new ids. Once the set
    // is saved, the same tools come back.
    EXPECT_NE(scule::biblioteca().front().id, implicite.front().id);

    Profil a = *profiluri::gaseste("A");
    const auto trei = scule::biblioteca(&a);
    ASSERT_EQ(trei.size(), 3u);
    // An unknown tool type such as "laser" is read as "cilindrica" instead of dropping the tool.
    EXPECT_EQ(trei[0].tip, "cilindrica");
    EXPECT_EQ(trei[2].nume, "z");

    scule::salveaza_biblioteca(implicite); // the active profile, B
    const auto inapoi = scule::biblioteca();
    ASSERT_EQ(inapoi.size(), 7u);
    for (size_t i = 0; i < 7; ++i)
        EXPECT_EQ(inapoi[i], implicite[i]);
    EXPECT_EQ(profiluri::gaseste("A")->scule.size(), 3u);

    // With a profile given, both the record in memory and its file are updated. An empty library
    // stands for the defaults, so reading it gives seven tools again.
    scule::salveaza_biblioteca({}, &a);
    EXPECT_TRUE(a.scule.empty());
    EXPECT_TRUE(profiluri::gaseste("A")->scule.empty());
    EXPECT_EQ(scule::biblioteca(&a).size(), 7u);
}

// Python's json module serves as the reference: it parses the saved file, writes it again and
// compares the text character by character, so any difference in indentation, escapes or number
// format fails.
TEST_F(Magazie, OutsideJudgeAgreesWithTheWrittenLayout) {
    Profil p;
    p.nume = u"Mașină ☃ \"x\"\t1"_qs;
    for (const auto& s : scule::implicite())
        p.scule.push_back(s.in_dict());
    // Numbers whose text easily differs between writers: Python prints them as 1.5e-07, 1e+16 and
    // -0.0.
    p.scule.back()["date"] =
        model::citeste_json(R"({"MDF": {"turatie": 1.5e-7, "f": 1e16, "n": -0.0}})");
    // Empty containers stay on one line as [] and {} even when indentation is on, also when nested
    // inside other lists.
    p.sabloane = model::citeste_json(
        R"({"a": {"b": [], "c": {}, "d": [1, [2, {}]], "e": null, "f": true}})");
    profiluri::salveaza(p);
    profiluri::alege(p.nume);
    const QString script = QStringLiteral(
        "import json, sys\n"
        "t = open(sys.argv[1], encoding='utf-8').read()\n"
        "assert t == json.dumps(json.loads(t), indent=1, ensure_ascii=False), 'profile layout'\n"
        "a = open(sys.argv[2], encoding='utf-8').read()\n"
        "assert a == json.dumps({'nume': sys.argv[3]}, ensure_ascii=False), 'activ.json'\n");
    // A failed assert ends Python with a non-zero exit code, and its output is shown as the
    // failure message.
    const auto [cod, iesire] = python({"-c", script, *p.cale, fisier("activ.json"), p.nume});
    EXPECT_EQ(cod, 0) << iesire.toStdString();
}

} // namespace
