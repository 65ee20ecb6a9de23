// The guided-example catalogue, the recent-drawings list as the start
// screen reads it, and the start screen's pictures.

#include "comenzi/ajutor.h"
#include "comun/temp.h"
#include "start/ecran_start.h"
#include "start/exemple.h"
#include "start/recente.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <gtest/gtest.h>

namespace {

// Reduces a catalogue to its ids in the order given, so one comparison checks both which examples
// were accepted and how they were sorted.
QStringList iduri(const std::vector<exemple::Exemplu>& l) {
    QStringList r;
    for (const auto& e : l)
        r << e.id;
    return r;
}

// Gives each test an empty kit folder and an empty home folder of its own. Shipped examples go
// under `kit`, downloaded ones under `descarcate()`, and the work copies also land below `acasa`,
// so nothing reaches the real home folder.
class TestExemple : public ::testing::Test {
protected:
    SetariTemporare setari;
    QTemporaryDir kit, acasa;
    // Read while the fixture is constructed, before SetUp points HOME elsewhere; read any later,
    // TearDown would put back the temporary path.
    QByteArray home_vechi = qgetenv("HOME");
    void SetUp() override {
        exemple::dosar_kit_fortat = kit.path();
        qputenv("HOME", acasa.path().toUtf8());
        // With APPDATA set, downloads would be looked for there and not under the temporary HOME,
        // where `descarcate()` puts them.
        qunsetenv("APPDATA");
    }
    void TearDown() override {
        exemple::dosar_kit_fortat.clear();
        qputenv("HOME", home_vechi);
    }
    QString descarcate() { return acasa.filePath(".config/Quilvane/exemple"); }
};

} // namespace

// The order follows `ordine`, lowest first, and an entry with a broken description is left out
// without stopping the rest.
TEST_F(TestExemple, CatalogulOrdoneazaInlocuiesteSiSareCeNuSeCiteste) {
    scrie_fixtura(kit.filePath("b/exemplu.json"),
                  R"({"id": "b", "titlu": "Beta", "pasi": [], "ordine": 1})");
    scrie_fixtura(kit.filePath("A/exemplu.json"),
                  R"({"id": "a", "titlu": {"en": "Alpha"}, "pasi": []})");
    // A number written as text still counts, and 7.9 minutes are cut to 7, not rounded to 8.
    scrie_fixtura(kit.filePath("c/exemplu.json"),
                  R"({"id": "c", "titlu": "Gamma", "pasi": [], "ordine": "1", "minute": 7.9})");
    // Malformed descriptions are no examples.
    scrie_fixtura(kit.filePath("d/exemplu.json"), R"({"id": "d", "titlu": "no steps"})");
    // A null is not the same as a missing field: folder A leaves `minute` out and gets the
    // default, while this one is refused.
    scrie_fixtura(kit.filePath("e/exemplu.json"),
                  R"({"id": "e", "titlu": "x", "pasi": [], "minute": null})");
    // The text has to be a number to its end; reading just the leading 1 would let this one in.
    scrie_fixtura(kit.filePath("f/exemplu.json"),
                  R"({"id": "f", "titlu": "x", "pasi": [], "ordine": "1x"})");
    // The id becomes the name of the work folder, so one that climbs up or holds a slash would
    // lead to another place.
    scrie_fixtura(kit.filePath("g/exemplu.json"), R"({"id": "..", "titlu": "x", "pasi": []})");
    scrie_fixtura(kit.filePath("h/exemplu.json"), R"({"id": "h/i", "titlu": "x", "pasi": []})");
    scrie_fixtura(kit.filePath("i/exemplu.json"), "not json");
    // A folder without an `exemplu.json` and a plain file lying beside the folders are both passed
    // over.
    scrie_fixtura(kit.filePath("j/altceva.json"), R"({"id": "j", "titlu": "x", "pasi": []})");
    scrie_fixtura(kit.filePath("fisier.json"), "{}");
    // A downloaded example replaces the shipped one of its id, at its own place.
    scrie_fixtura(descarcate() + "/x/exemplu.json",
                  R"({"id": "b", "titlu": "Beta 2", "pasi": [{"text": "s"}], "ordine": 200})");

    const auto l = exemple::lista();
    // c stands at 1, a at the default 100, and b at the 200 of its downloaded version. Had the
    // shipped b kept its 1, it would not come last.
    EXPECT_EQ(iduri(l), QStringList({"c", "a", "b"}));
    EXPECT_EQ(l[0].ordine, 1);
    EXPECT_EQ(l[0].minute, 7);
    EXPECT_EQ(l[1].minute, 5);
    EXPECT_EQ(l[1].ordine, 100);
    EXPECT_EQ(exemple::text(l[2].titlu), "Beta 2");
    EXPECT_EQ(l[2].pasi.size(), 1u);
    // The download lies in a folder named x, yet replaces b: the match goes by the id inside the
    // description, not by the folder's name.
    EXPECT_EQ(l[2].dosar, descarcate() + "/x");

    // Downloaded examples come from APPDATA when it is set.
    QTemporaryDir appdata;
    // This folder is empty, so the download under HOME drops out and the shipped b returns with
    // its 1. It ties with c there and comes first.
    qputenv("APPDATA", appdata.path().toUtf8());
    EXPECT_EQ(iduri(exemple::lista()), QStringList({"b", "c", "a"}));
    qunsetenv("APPDATA");
}

// A plain text is taken as it is. From a table the current language wins, an empty entry counts as
// missing, and then another language fills in: "eins" is chosen over the empty English text.
TEST_F(TestExemple, TextulInLimbaCurenta) {
    using J = exemple::Json;
    // The tests run in English.
    const struct {
        J d;
        QString asteptat;
    } cazuri[] = {
        {J("plain"), "plain"},
        {J(""), ""},
        {J::parse(R"({"ro": "unu", "en": "one"})"), "one"},
        {J::parse(R"({"de": "eins", "en": ""})"), "eins"},
        {J::parse(R"({"fr": "un"})"), "un"},
        {J::object(), ""},
        {J(), ""},
    };
    for (const auto& c : cazuri)
        EXPECT_EQ(exemple::text(c.d), c.asteptat) << c.d.dump();
}

TEST_F(TestExemple, FisiereleExempluluiSeCopiazaOdata) {
    // Of the four names only `t.csv` may be copied: the second leaves the example's folder, the
    // third is absolute and the last does not exist.
    scrie_fixtura(
        kit.filePath("u/exemplu.json"),
        R"({"id": "u", "titlu": "U", "pasi": [], "fisiere": ["t.csv", "../afara", "/abs", "lipsa"]})");
    scrie_fixtura(kit.filePath("u/t.csv"), "original");
    // This file really exists one level above the example, so its absence from the copy shows that
    // the path was refused, not that nothing was found.
    scrie_fixtura(kit.filePath("afara"), "x");
    scrie_fixtura(kit.filePath("v/exemplu.json"), R"({"id": "v", "titlu": "V", "pasi": []})");
    const auto l = exemple::lista();
    ASSERT_EQ(l.size(), 2u);
    const exemple::Exemplu& u = l[0];
    EXPECT_EQ(u.start(), std::nullopt);
    EXPECT_EQ(u.rezultat(), std::nullopt);

    // An example that lists no files gets no work folder, not even an empty one.
    EXPECT_EQ(exemple::pregateste_fisiere(l[1]), std::nullopt);
    EXPECT_FALSE(QFileInfo::exists(exemple::dosar_lucru(l[1])));

    const auto lucru = exemple::pregateste_fisiere(u);
    ASSERT_TRUE(lucru);
    EXPECT_EQ(*lucru, acasa.filePath("Documents/Quilvane/Exemple/u"));
    EXPECT_EQ(QDir(*lucru).entryList(QDir::Files), QStringList({"t.csv"}));
    // The copy carries the modification time of its source, not the moment of copying.
    EXPECT_EQ(QFileInfo(*lucru + "/t.csv").lastModified(),
              QFileInfo(kit.filePath("u/t.csv")).lastModified());
    // The user's copy survives a second start.
    scrie_fixtura(*lucru + "/t.csv", "edited");
    exemple::pregateste_fisiere(u);
    QFile f(*lucru + "/t.csv");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "edited");

    // The start drawing, and the finished one when it exists.
    scrie_fixtura(kit.filePath("u/start.quilv"), "{}");
    // `u` was read before this file was written, so both calls must look at the disk each time.
    // Until a finished drawing exists, `rezultat()` falls back to the start one.
    EXPECT_EQ(u.start(), kit.filePath("u/start.quilv"));
    EXPECT_EQ(u.rezultat(), kit.filePath("u/start.quilv"));
    scrie_fixtura(kit.filePath("u/rezultat.quilv"), "{}");
    EXPECT_EQ(u.rezultat(), kit.filePath("u/rezultat.quilv"));
}

TEST_F(TestExemple, ProgresulNuScadeNiciodata) {
    exemple::Exemplu e;
    e.id = "p";
    EXPECT_EQ(exemple::progres(e), std::make_pair(0, false));
    exemple::tine_progres(e, 5);
    exemple::tine_progres(e, 2);
    EXPECT_EQ(exemple::progres(e), std::make_pair(5, false));
    exemple::tine_progres(e, 7, true);
    // Going back to step 0 without the finished flag lowers neither part: the step stays 7 and the
    // mark stays set.
    exemple::tine_progres(e, 0);
    EXPECT_EQ(exemple::progres(e), std::make_pair(7, true));
}

TEST_F(TestExemple, CartelaArataProgresul) {
    exemple::Exemplu e;
    e.id = "c";
    e.pasi.resize(5);
    // Measures the progress bar as the number of pixels in its exact blue along row 117 of the
    // card.
    const auto albastru = [](const QImage& img) {
        int n = 0;
        for (int x = 0; x < img.width(); ++x)
            if (img.pixelColor(x, 117) == QColor(0x2f, 0x6f, 0xd6)) ++n;
        return n;
    };
    EXPECT_EQ(albastru(ecran_start::_cartela(e).toImage()), 0);
    exemple::tine_progres(e, 2);
    // The full bar is 180 px, so 2 of 5 steps give 180 * 2 / 5 = 72.
    EXPECT_EQ(albastru(ecran_start::_cartela(e).toImage()), 72);
    exemple::tine_progres(e, 9);
    // Step 9 of 5 is held at the full width instead of running past it.
    EXPECT_EQ(albastru(ecran_start::_cartela(e).toImage()), 180);
    exemple::tine_progres(e, 9, true);
    const QImage gata = ecran_start::_cartela(e).toImage();
    // A finished example shows no bar, even with a step stored; a green mark takes over.
    EXPECT_EQ(albastru(gata), 0);
    EXPECT_EQ(gata.pixelColor(10, 20), QColor(0x2e, 0x7d, 0x32));
}

TEST_F(TestExemple, ListaRecentelorPastreazaDoarFisiereleCareExista) {
    scrie_fixtura(acasa.filePath("a.quilv"), "{}");
    QDir().mkpath(acasa.filePath("dosar.quilv"));
    // One file that exists, an entry that is no text, a missing file, and a folder whose name
    // looks like a drawing's.
    const QString stocat = "[\"" + acasa.filePath("a.quilv") + "\", 3, \"" +
                           acasa.filePath("lipsa.quilv") + "\", \"" +
                           acasa.filePath("dosar.quilv") + "\"]";
    setari_program().setValue("recente", stocat);
    EXPECT_EQ(recente::lista(), QStringList({acasa.filePath("a.quilv")}));
    // Reading the list also writes the shortened one back to the settings.
    EXPECT_EQ(setari_program().value("recente").toString(),
              "[\"" + acasa.filePath("a.quilv") + "\"]");
    setari_program().setValue("recente", "not json");
    EXPECT_TRUE(recente::lista().isEmpty());
    setari_program().remove("recente");
    EXPECT_TRUE(recente::lista().isEmpty());
    // Reading an absent list must not create the key.
    EXPECT_FALSE(setari_program().contains("recente"));
}

TEST(EcranStart, AratareaLaPornire) {
    SetariTemporare setari;
    // Only a missing setting, the boolean and the exact lowercase text turn the screen on; "True",
    // "1" and "yes" count as off.
    const struct {
        QVariant v;
        bool da;
    } cazuri[] = {{QVariant(), true}, {"true", true}, {true, true},  {"false", false},
                  {"True", false},    {"1", false},   {"yes", false}};
    for (const auto& c : cazuri) {
        if (c.v.isValid())
            setari_program().setValue("start/arata", c.v);
        else
            setari_program().remove("start/arata");
        EXPECT_EQ(ecran_start::arata_la_pornire(), c.da) << c.v.toString().toStdString();
    }
}
