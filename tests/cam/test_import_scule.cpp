/*
 * Builds small tool databases on disk, reads them back through the importer and compares the
 * resulting tools, messages and order with worked-out values. A shared fixture gives each database
 * test its own temporary folder, and its two read helpers snapshot the input before the call and
 * compare it afterwards, one for files that should load and one for files that should be refused.
 * Further tests feed hand-made byte blobs straight to the outline decoder, with no database
 * involved. The last one merges new tools into an in-memory library and checks duplicates and tool
 * numbers. The database tests mostly close the writing connection before reading, and the one that
 * keeps it open does so on purpose.
 */
#include "cam/baza_vtdb.h"
#include "cam/import_scule.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using baza_vtdb::Baza;
using baza_vtdb::Segment;
using import_scule::citeste;
using import_scule::profil_blob;
using model::Json;
using scule::Scula;

namespace {

// Returns an empty array when the file cannot be opened, so a file that does not exist compares
// equal to itself before and after a read. That lets the refusal helper also run on a path with
// nothing behind it.
QByteArray octeti(const QString& cale) {
    QFile f(cale);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// GoogleTest constructs a new fixture for each test, so each one starts with an empty folder,
// which QTemporaryDir removes when the fixture is destroyed.
class Cititor : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString cale(const QString& nume = QStringLiteral("t.vtdb")) const {
        return dir.filePath(nume);
    }

    // Reads the file and checks that reading left no trace beside it.
    import_scule::Rezultat citeste_curat(const QString& c) {
        // Both snapshots must be taken before the read. The byte comparison covers only the file
        // at c; for its neighbours just the names are compared, so a test that cares about their
        // content has to compare it itself.
        const QByteArray inainte = octeti(c);
        const QStringList fisiere = QDir(dir.path()).entryList(QDir::Files);
        auto r = citeste(c);
        // These are EXPECT and not ASSERT because an ASSERT macro returns without a value, which
        // does not compile in a function that returns a result.
        EXPECT_EQ(octeti(c), inainte);
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), fisiere);
        return r;
    }
    // The refusal's message, with the same checks.
    QString refuz(const QString& c) {
        const QByteArray inainte = octeti(c);
        const QStringList fisiere = QDir(dir.path()).entryList(QDir::Files);
        QString m;
        // Only EroareBiblioteca counts as a refusal; another exception type passes through and
        // fails the test. When nothing is thrown, a failure is recorded, m stays empty and the
        // comparisons below still run.
        try {
            citeste(c);
            ADD_FAILURE() << "read without a refusal";
        } catch (const import_scule::EroareBiblioteca& e) {
            m = e.mesaj();
        }
        EXPECT_EQ(octeti(c), inainte);
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), fisiere);
        return m;
    }
};

TEST_F(Cititor, HostileFilesAreRefusedWithAMessageAndLeftUntouched) {
    // A good database to damage.
    {
        // The inner block destroys b before the file's bytes are loaded below. The fifty tools
        // give the file some body, so that cutting it near the middle removes real content.
        Baza b(cale("bun.vtdb"));
        for (int i = 0; i < 50; ++i)
            b.scula({{"tool_type", int64_t(1)}, {"diameter", 6.0}},
                    {{"spindle_speed", 18000.0}, {"feed_rate", 3000.0}});
    }
    const QByteArray bun = octeti(cale("bun.vtdb"));
    // One damaged file: nume labels the case and also becomes the file name, fa writes the file at
    // the path it is given, and inceput is the start of the expected message. Only a prefix is
    // compared, so wording that follows it may vary.
    struct Caz {
        const char* nume;
        std::function<void(const QString&)> fa;
        const char* inceput;
    };
    // The local QFile flushes and closes when the lambda returns, so the bytes are on disk before
    // the reader opens the path. A failed ASSERT here leaves only the lambda, not the whole test.
    const auto scrie = [](const QString& c, const QByteArray& b) {
        QFile f(c);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(b);
    };
    QByteArray aleator(4096, '\0');
    // A formula rather than a random generator keeps the bytes the same on every run. They begin
    // 13, 151, which is not how an SQLite header starts.
    for (int i = 0; i < aleator.size(); ++i)
        aleator[i] = static_cast<char>((i * 7919 + 13) % 251);
    // Two kinds of refusal are told apart. A file that opens as a database but lacks the expected
    // tables is "not a tool library"; the other cases "could not be read". An empty file belongs
    // to the first kind because SQLite treats zero bytes as a valid database without tables.
    const Caz cazuri[] = {
        {"random bytes", [&](const QString& c) { scrie(c, aleator); },
         "The file could not be read: "},
        {"truncated", [&](const QString& c) { scrie(c, bun.left(bun.size() / 2 + 100)); },
         "The file could not be read: "},
        {"empty file", [&](const QString& c) { scrie(c, {}); }, "This is not a tool library."},
        {"two tables only",
         [](const QString& c) {
             // The unnamed Baza is destroyed at the end of the statement. tool_cutting_data is the
             // table left out, so two of the three names are not enough.
             Baza(c, "create table tool_geometry(id); create table tool_entity(id);");
         },
         "This is not a tool library."},
        {"Tool_Geometry",
         [](const QString& c) {
             // All three tables exist here, but one is spelled with capitals. SQLite matches table
             // names without regard to case, so this refusal depends on the reader comparing the
             // names exactly.
             Baza(c, "create table Tool_Geometry(id); create table tool_entity(id);"
                     "create table tool_cutting_data(id);");
         },
         "This is not a tool library."},
        {"missing column",
         [](const QString& c) {
             // The three table names are right, so the file passes as a library and is refused for
             // its columns instead. The message must name both the table and the column.
             Baza b(c, "create table tool_geometry(id integer primary key, tool_type);"
                       "create table tool_entity(id); create table tool_cutting_data(id);");
             b.rand("tool_geometry", {{"tool_type", int64_t(1)}});
         },
         "The file could not be read: the table tool_geometry has no column units."},
        {"17 MB blob",
         [](const QString& c) {
             Baza b(c);
             // 17 << 20 is 17,825,792 bytes, in a form tool's outline.
             b.scula({{"tool_type", int64_t(8)}, {"outline", QByteArray(17 << 20, 'x')}});
         },
         "The file could not be read: "},
        {"text in diameter",
         [](const QString& c) {
             Baza b(c);
             // SQLite can store text in a numeric column, so the reader has to check the type of
             // each value. The explicit id lets the test pin the row named in the message.
             b.scula(
                 {{"id", int64_t(7)}, {"tool_type", int64_t(1)}, {"diameter", std::string("6mm")}});
         },
         "The file could not be read: tool_geometry.diameter of the row with id 7 is not a usable "
         "number."},
        {"infinite feed",
         [](const QString& c) {
             Baza b(c);
             // The id 3 belongs to the cutting data row, not to the tool, and the message must
             // report that one.
             b.scula({{"tool_type", int64_t(1)}},
                     {{"id", int64_t(3)}, {"feed_rate", std::numeric_limits<double>::infinity()}});
         },
         "The file could not be read: tool_cutting_data.feed_rate of the row with id 3"},
        {"feed that overflows in mm per minute",
         [](const QString& c) {
             Baza b(c);
             // The stored value is a finite double. Rate unit 0 multiplies by 60, as 100 becoming
             // 6000 shows in the conversion test, and 1e308 × 60 exceeds the largest double, about
             // 1.8e308. The check therefore has to cover the converted value too.
             b.scula({{"tool_type", int64_t(1)}},
                     {{"rate_units", int64_t(0)}, {"feed_rate", 1e308}});
         },
         "The file could not be read: tool_cutting_data.feed_rate"},
        {"flutes outside int",
         [](const QString& c) {
             Baza b(c);
             // 1 << 40 is 1,099,511,627,776, while a 32-bit int ends at 2,147,483,647. The value
             // must be refused and not cut down to fit.
             b.scula({{"tool_type", int64_t(1)}, {"num_flutes", int64_t(1) << 40}});
         },
         "The file could not be read: tool_geometry.num_flutes"},
    };
    for (const Caz& k : cazuri) {
        SCOPED_TRACE(k.nume);
        const QString c = cale(QString::fromLatin1(k.nume) + ".vtdb");
        k.fa(c);
        // The streamed refuz call runs only when the expectation fails, so a passing case reads
        // its file once.
        EXPECT_TRUE(refuz(c).startsWith(QString::fromUtf8(k.inceput))) << refuz(c).toStdString();
    }
    EXPECT_TRUE(refuz(cale("missing.vtdb")).startsWith("The file could not be read: "));
    // SQLite creates a file that does not exist under its default open flags, so a failed read
    // must also be shown not to have left a new database behind.
    EXPECT_FALSE(QFile::exists(cale("missing.vtdb")));
}

TEST_F(Cititor, AWalDatabaseIsReadWithoutFilesBesideIt) {
    {
        Baza b(cale());
        // The journal mode is stored in the database header, so the file stays marked as WAL after
        // the connection closes. Closing the last connection normally folds the -wal into the
        // database and deletes it, which the ASSERT below confirms before the read.
        b.sql("pragma journal_mode=wal;");
        b.scula({{"tool_type", int64_t(1)}});
    }
    ASSERT_FALSE(QFile::exists(cale() + "-wal"));
    // Whatever the engine decides about a WAL file it may not create, it
    // leaves nothing beside it and changes no byte.
    try {
        citeste_curat(cale());
    } catch (const import_scule::EroareBiblioteca& e) {
        EXPECT_TRUE(e.mesaj().startsWith("The file could not be read: "));
    }
}

// A mend: tools the other program wrote to the -wal beside its database are
// read from a private copy of both; the user's files keep every byte.
TEST_F(Cititor, ToolsInTheWalFileAreReadFromAPrivateCopy) {
    // b stays open for the whole test. Closing it would fold the -wal into the main file, and
    // there would be nothing left to test.
    Baza b(cale());
    b.sql("pragma journal_mode=wal;");
    b.scula({{"tool_type", int64_t(1)}, {"diameter", 3.0}});
    // The checkpoint moves the 3 mm tool into the main file and empties the -wal; switching
    // automatic checkpoints off then keeps the 5 mm tool in the -wal alone. A reader that looked
    // only at the main file would return one tool instead of two.
    b.sql("pragma wal_checkpoint(truncate); pragma wal_autocheckpoint=0;");
    b.scula({{"tool_type", int64_t(1)}, {"diameter", 5.0}});
    // The other program still runs: its newest tool is only in the -wal.
    ASSERT_GT(QFileInfo(cale() + "-wal").size(), 0);
    // citeste_curat compares the bytes of the main file only, so the two side files need their own
    // snapshots. The -shm matters because SQLite can write to it even when a connection merely
    // reads.
    const QByteArray wal = octeti(cale() + "-wal");
    const QByteArray shm = octeti(cale() + "-shm");
    const auto r = citeste_curat(cale());
    ASSERT_EQ(r.scule.size(), 2u);
    EXPECT_EQ(r.scule[0].diametru, 3.0);
    EXPECT_EQ(r.scule[1].diametru, 5.0);
    EXPECT_EQ(octeti(cale() + "-wal"), wal);
    EXPECT_EQ(octeti(cale() + "-shm"), shm);
}

TEST_F(Cititor, PathsWithUriCharactersOpenTheNamedFile) {
    // In an SQLite URI, # starts the fragment, ? starts the query, and %20 and %41 decode to a
    // space and the letter A. A path pasted in without escaping would point to another file, such
    // as "c d.vtdb" for "c%20d.vtdb".
    for (const char* n : {"a#b.vtdb", "c%20d.vtdb", "e?f.vtdb", "g %41.vtdb"}) {
        const QString c = cale(QString::fromLatin1(n));
        {
            Baza b(c);
            b.scula({{"tool_type", int64_t(1)}, {"diameter", 4.0}});
        }
        const auto r = citeste_curat(c);
        ASSERT_EQ(r.scule.size(), 1u) << n;
        EXPECT_EQ(r.scule[0].diametru, 4.0);
    }
}

TEST_F(Cititor, ToolsConvertFromTheFileUnits) {
    {
        Baza b(cale());
        // Two materials share a name and one has none, so the expected list folds the repeat and
        // drops the null: four rows give MDF and Oak.
        b.rand("material", {{"id", int64_t(1)}, {"name", std::string("MDF")}});
        b.rand("material", {{"id", int64_t(2)}, {"name", std::string("Oak")}});
        b.rand("material", {{"id", int64_t(3)}, {"name", std::string("MDF")}});
        b.rand("material", {{"id", int64_t(4)}, {"name", nullptr}});
        // An inch flat end mill with base values and two materials.
        const auto t1 = b.scula({{"tool_type", int64_t(1)},
                                 {"units", int64_t(1)},
                                 {"diameter", 0.25},
                                 {"num_flutes", 3.7},
                                 {"notes", std::string("Supplier X")}},
                                {{"rate_units", int64_t(4)},
                                 {"length_units", int64_t(1)},
                                 {"spindle_speed", 18000.9},
                                 {"feed_rate", 50.0},
                                 {"plunge_rate", 10.0},
                                 {"stepdown", 0.1},
                                 {"stepover", 0.1},
                                 {"tool_number", int64_t(0)}});
        // The base row's tool number 0 does not count, so the number comes from this row: 5, and
        // not the 6 of the next one.
        b.date(t1, {{"rate_units", int64_t(0)}, {"feed_rate", 100.0}, {"tool_number", int64_t(5)}},
               1);
        // No material has id 9, so these values are filed under the id itself, as the key "9".
        b.date(t1, {{"rate_units", int64_t(3)}, {"feed_rate", 10.0}, {"tool_number", int64_t(6)}},
               9);
        // A zero feed and a null speed hold nothing usable, so Oak gets no entry in this tool's
        // data.
        b.date(t1, {{"feed_rate", 0.0}, {"spindle_speed", nullptr}}, 2);
        // A V-bit with material rows only: the first material gives the base values.
        const auto t2 =
            b.scula({{"tool_type", int64_t(3)}, {"diameter", 12.7}, {"included_angle", 60.0}},
                    {{"rate_units", int64_t(5)}, {"feed_rate", 2.0}, {"stepover", 7.0}}, 2);
        // An unlisted rate unit leaves the feed unchanged, so 3000 stays 3000.
        b.date(t2, {{"rate_units", int64_t(9)}, {"feed_rate", 3000.0}, {"stepover", 0.1}}, 1);
        // Tapered engraving tools, metric and inch, one without its flat.
        b.scula({{"tool_type", int64_t(4)},
                 {"diameter", 3.175},
                 {"included_angle", 30.0},
                 {"flat_diameter", 0.5}});
        b.scula({{"tool_type", int64_t(4)},
                 {"units", int64_t(1)},
                 {"diameter", 0.125},
                 {"included_angle", 30.0},
                 {"flat_diameter", 0.02}});
        b.scula({{"tool_type", int64_t(4)}, {"diameter", 3.175}, {"included_angle", 30.0}});
        // Kinds that are not imported, and a form tool without an outline.
        for (int64_t k : {2, 14, 15, 8, 12})
            b.scula({{"tool_type", k}});
        // A form tool with an outline and a name of its own; the file's
        // diameter gives way to the profile's.
        b.scula(
            {{"tool_type", int64_t(8)},
             {"diameter", 99.0},
             {"name_format", std::string("  Ogee   12 ")},
             {"outline", baza_vtdb::blob({{1, 0, 0, 3, 0}, {1, 3, 0, 3, 5}, {1, 3, 5, 6, 12}})}},
            {{"stepover", 2.4}});
        // name_format is used for form tools only; this flat end mill is named from its type and
        // diameter.
        b.scula({{"tool_type", int64_t(1)}, {"name_format", std::string("Ignored")}});
    }
    const auto r = citeste_curat(cale());
    EXPECT_EQ(r.materiale, QStringList({"MDF", "Oak"}));
    // Seven tools remain: two with cutting data, three engraving tools, the form tool with an
    // outline and the final end mill. None has a tree entry, so they keep the order in which they
    // were written and can be checked by index.
    ASSERT_EQ(r.scule.size(), 7u);

    const Scula& a = r.scule[0];
    EXPECT_EQ(a.tip, "cilindrica");
    // Lengths in inches are multiplied by 25.4: 0.25 gives 6.35.
    EXPECT_EQ(a.diametru, 6.35);
    EXPECT_EQ(a.nume, "Flat end mill 6.35 mm");
    // Fractions are cut off and not rounded: 3.7 flutes give 3, and below, 18000.9 rpm gives
    // 18000.
    EXPECT_EQ(a.dinti, 3);
    EXPECT_EQ(a.note, "Supplier X");
    EXPECT_EQ(a.turatie, 18000);
    // Rate unit 4 is inches per minute: 50 × 25.4 = 1270. In the material rows, unit 3 is inches
    // per second, 10 × 25.4 × 60 = 15240.
    EXPECT_EQ(a.f_taiere, 1270.0);
    EXPECT_EQ(a.f_coborare, 254.0);
    EXPECT_EQ(a.pas_z, 2.54);
    // Stepover is kept as a percentage of the diameter: 0.1 inch is 2.54 mm, and 2.54 / 6.35 is
    // 40%.
    EXPECT_EQ(a.pas_lateral, 40.0);
    EXPECT_EQ(a.numar, 5);
    EXPECT_EQ(a.date, Json::parse(R"({"MDF": {"f_taiere": 6000.0}, "9": {"f_taiere": 15240.0}})"));

    const Scula& v = r.scule[1];
    EXPECT_EQ(v.nume, "V-bit 60° 12.7 mm");
    // Rate unit 5 is feet per minute: 2 × 304.8 = 609.6. The row for material 2 was written first,
    // so it supplies the base values.
    EXPECT_EQ(v.f_taiere, 609.6);
    // 7 / 12.7 is 55.118%, rounded to one decimal.
    EXPECT_EQ(v.pas_lateral, 55.1);
    EXPECT_EQ(v.numar, 1);
    EXPECT_EQ(v.date.size(), 2u);
    EXPECT_EQ(v.date["MDF"]["f_taiere"], 3000.0);
    // 0.1 / 12.7 is only about 0.8%, so the value is raised to 5.
    EXPECT_EQ(v.date["MDF"]["pas_lateral"], 5.0);

    EXPECT_EQ(r.scule[2].tip, "v");
    EXPECT_EQ(r.scule[3].diametru, 3.175);

    const Scula& f = r.scule[5];
    EXPECT_EQ(f.tip, "forma");
    EXPECT_EQ(f.nume, "Ogee 12");
    // The outline reaches x = 6, a radius, so the diameter is 12 and not the 99 in the file. The
    // stepover is taken from that new diameter too: 2.4 / 12 is 20%.
    EXPECT_EQ(f.diametru, 12.0);
    EXPECT_GE(f.profil.size(), 2u);
    EXPECT_EQ(f.pas_lateral, 20.0);
    EXPECT_EQ(r.scule[6].nume, "Flat end mill 6 mm");

    // Messages about single tools come first, in file order, followed by one counted line for each
    // kind that was skipped. The second flat is converted as well: 0.02 × 25.4 = 0.508, and a flat
    // that is not given shows as 0.
    EXPECT_EQ(
        r.mesaje,
        QStringList({"30° 3.175 mm: tapered engraving tool with a 0.5 mm flat tip, imported "
                     "as a V-bit.",
                     "30° 3.175 mm: tapered engraving tool with a 0.508 mm flat tip, "
                     "imported as a V-bit.",
                     "30° 3.175 mm: tapered engraving tool with a 0 mm flat tip, imported "
                     "as a V-bit.",
                     "1 × tool type 2: not imported (this kind of tool is not supported "
                     "yet).",
                     "2 × thread mill: not imported (this kind of tool is not supported yet).",
                     "1 × form tool: not imported (this kind of tool is not supported yet).",
                     "1 × laser: not imported (this kind of tool is not supported yet)."}));
}

TEST_F(Cititor, GroupsGivePathsAndTheLibraryOrder) {
    {
        Baza b(cale());
        b.rand("tool_tree_entry", {{"id", int64_t(1)}, {"name", std::string("Library")}});
        b.rand(
            "tool_tree_entry",
            {{"id", int64_t(2)}, {"parent_group_id", int64_t(1)}, {"name", std::string("Router")}});
        // An unnamed group adds nothing to the path, so tools under entry 3 show "Library /
        // Router".
        b.rand("tool_tree_entry", {{"id", int64_t(3)}, {"parent_group_id", int64_t(2)}});
        // A loop of unnamed entries must end.
        b.rand("tool_tree_entry", {{"id", int64_t(4)}, {"parent_group_id", int64_t(5)}});
        b.rand("tool_tree_entry", {{"id", int64_t(5)}, {"parent_group_id", int64_t(4)}});
        b.rand("tool_tree_entry", {{"id", int64_t(6)}, {"name", std::string("Ärger")}});
        b.rand("tool_tree_entry", {{"id", int64_t(7)}, {"name", std::string("\U0001F600")}});
        b.rand("tool_tree_entry", {{"id", int64_t(8)}, {"name", std::string("\uFF21")}});
        // Adds a tool and, when a parent is given, the tree entry that links to it. Without a
        // parent there is no entry at all, which differs from an entry whose sibling_order is
        // null.
        const auto scula = [&](double d, std::optional<int64_t> parinte,
                               baza_vtdb::Valoare ordine) {
            const auto g = b.scula({{"tool_type", int64_t(1)}, {"diameter", d}});
            if (parinte)
                b.rand("tool_tree_entry", {{"parent_group_id", *parinte},
                                           {"tool_geometry_id", g},
                                           {"sibling_order", ordine}});
        };
        scula(1, 3, int64_t(2));
        scula(2, 3, int64_t(1));
        scula(3, std::nullopt, nullptr);
        scula(4, 4, int64_t(0));
        scula(5, 3, int64_t(1));
        scula(6, 7, int64_t(0));
        scula(7, 8, int64_t(0));
        scula(8, 6, nullptr);
    }
    const auto r = citeste_curat(cale());
    // Each tool has its own diameter from 1 to 8, which serves as its identity in the expected
    // list. Tools sort by group path, then by sibling_order; tools 2 and 5 tie on both and keep
    // file order, ahead of tool 1 with order 2.
    std::vector<std::pair<double, QString>> ordine;
    for (const Scula& s : r.scule)
        ordine.emplace_back(s.diametru, s.grup);
    // By code point: U+1F600 sorts after U+FF21, though its UTF-16 units do not.
    const std::vector<std::pair<double, QString>> asteptat = {{3, ""},
                                                              {4, ""},
                                                              {2, "Library / Router"},
                                                              {5, "Library / Router"},
                                                              {1, "Library / Router"},
                                                              {8, "Ärger"},
                                                              {7, "\uFF21"},
                                                              {6, "\U0001F600"}};
    EXPECT_EQ(ordine, asteptat);

    import_scule::Arbore a;
    // Each entry's parent is the next number, a chain of twelve. The path is built from the tool's
    // end upwards and stops after ten names, so 11 and 12 are dropped, and the topmost name kept
    // is printed first.
    for (int64_t i = 1; i <= 12; ++i)
        a[i] = {i + 1, QString::number(i)};
    EXPECT_EQ(import_scule::_cale_grup(a, 1), "10 / 9 / 8 / 7 / 6 / 5 / 4 / 3 / 2 / 1");
}

TEST(ProfilBlob, DecodesLinesAndArcs) {
    EXPECT_TRUE(profil_blob({}, 1).empty());
    EXPECT_TRUE(profil_blob(baza_vtdb::blob({}), 1).empty());
    const auto l = baza_vtdb::blob({{1, 0, 0, 10, 0}});
    EXPECT_EQ(profil_blob(l, 1), (std::vector<Punct2>{{0, 0}, {10, 0}}));
    // The second argument scales the coordinates: 10 × 25.4 = 254.
    EXPECT_EQ(profil_blob(l, 25.4), (std::vector<Punct2>{{0, 0}, {254, 0}}));
    // Without the zero word the first record starts at offset 16.
    EXPECT_EQ(profil_blob(baza_vtdb::blob({{1, 0, 0, 10, 0}}, false), 1),
              (std::vector<Punct2>{{0, 0}, {10, 0}}));

    // Bulge is the tangent of a quarter of the swept angle, so ±1 is a half circle, here of radius
    // 5 over a chord of 10. It gives the start plus 60 points, which puts index 30 at the middle
    // of the arc. A positive bulge runs counter-clockwise, hence below this chord at y = -5.
    for (double bulge : {1.0, -1.0}) {
        const auto p = profil_blob(baza_vtdb::blob({{2, 0, 0, 10, 0, bulge}}), 1);
        ASSERT_EQ(p.size(), 61u);
        EXPECT_NEAR(p[30].x, 5, 1e-9);
        EXPECT_NEAR(p[30].y, -5 * bulge, 1e-9);
        EXPECT_NEAR(p.back().x, 10, 1e-9);
        EXPECT_NEAR(p.back().y, 0, 1e-9);
    }
    // Flatter arcs get fewer points. Bulge 0.05 sweeps about 11.5° and yields 5, while 1e-10 is
    // treated as a straight line with just its two ends.
    EXPECT_EQ(profil_blob(baza_vtdb::blob({{2, 0, 0, 10, 0, 0.05}}), 1).size(), 5u);
    EXPECT_EQ(profil_blob(baza_vtdb::blob({{2, 0, 0, 10, 0, 0.1}}), 25.4).size(), 8u);
    EXPECT_EQ(profil_blob(baza_vtdb::blob({{2, 0, 0, 10, 0, 1e-10}}), 1).size(), 2u);
    // A second record continues from wherever the first ended.
    EXPECT_EQ(profil_blob(baza_vtdb::blob({{1, 0, 0, 1, 0}, {1, 5, 5, 2, 0}}), 1),
              (std::vector<Punct2>{{0, 0}, {1, 0}, {2, 0}}));
}

TEST(ProfilBlob, BadRecordsGiveNothing) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // One bad record discards the whole outline, including good records before it, so a tool
    // cannot end up with half a profile. The count cases state more records than the bytes hold;
    // four billion fits an unsigned 32-bit number but not a signed one, so the size check must not
    // wrap.
    const std::vector<std::pair<const char*, QByteArray>> cazuri = {
        {"type 3 after good records",
         baza_vtdb::blob(
             {{1, 0, 0, 1, 0}, {1, 1, 0, 2, 0}, {2, 2, 0, 3, 0, 0.5}, {3, 0, 0, 1, 1}})},
        {"count beyond the bytes", baza_vtdb::blob({{1, 0, 0, 1, 0}}, true, 2)},
        {"a count of four billion", baza_vtdb::blob({{1, 0, 0, 1, 0}}, true, 4'000'000'000u)},
        {"shorter than 20 bytes", QByteArray(19, '\0')},
        {"zero chord", baza_vtdb::blob({{2, 1, 1, 1, 1, 0.5}})},
        {"NaN bulge", baza_vtdb::blob({{2, 0, 0, 1, 1, nan}})},
        {"NaN point", baza_vtdb::blob({{1, 0, 0, nan, 1}})},
        {"infinite point",
         baza_vtdb::blob({{1, 0, 0, std::numeric_limits<double>::infinity(), 1}})},
    };
    for (const auto& [nume, b] : cazuri)
        EXPECT_TRUE(profil_blob(b, 1).empty()) << nume;
    // Over the profile bound: 60 points for each of 3400 half circles.
    std::vector<Segment> multe(3400, {2, 0, 0, 1, 0, 1.0});
    // Each of these arcs is valid alone; it is the total of about 204,000 points that gets the
    // outline refused.
    EXPECT_TRUE(profil_blob(baza_vtdb::blob(multe), 1).empty());
}

// Builds a tool whose name is its type and diameter, such as "v 12.0004", which is the text that
// adauga's messages quote.
std::shared_ptr<Scula> scula(const char* tip, double d, double unghi, int numar,
                             const QString& grup = {}) {
    auto s = std::make_shared<Scula>();
    s->tip = QString::fromLatin1(tip);
    s->diametru = d;
    s->unghi = unghi;
    s->numar = numar;
    s->grup = grup;
    s->nume = QStringLiteral("%1 %2").arg(tip).arg(d);
    return s;
}

TEST(Adauga, SkipsToolsAlreadyThereAndRenumbersClashes) {
    std::vector<std::shared_ptr<Scula>> lib;
    for (int t = 1; t <= 5; ++t)
        lib.push_back(scula("cilindrica", t, 90, t));
    lib.push_back(scula("v", 12, 90, 5));
    // Copies the pointers, not the tools, so the later comparison shows that the caller's list
    // kept the same entries in the same order.
    const auto inainte = lib;
    const std::vector<std::shared_ptr<Scula>> noi = {
        scula("v", 12.0004, 90.004, 9),         // duplicate: same key up to rounding
        scula("v", 12, 90.01, 3),               // new, T3 taken
        scula("cilindrica", 1, 45, 3),          // duplicate: a flat end mill's angle does not count
        scula("cilindrica", 1, 90, 3, "Other"), // another group: new
        scula("cilindrica", 1, 90, 3, "Other"), // the same tool twice in the file
    };
    const auto a = import_scule::adauga(lib, noi);
    EXPECT_EQ(lib, inainte);
    EXPECT_EQ(a.n, 2);
    ASSERT_EQ(a.lista.size(), 8u);
    // The result holds the very objects that were passed in, so the new number is written into the
    // caller's tool: noi[1] goes from 3 to 6, since 1 to 5 are taken. The next tool then gets 7,
    // because numbers given during the same merge count as taken.
    EXPECT_EQ(a.lista[6], noi[1]);
    EXPECT_EQ(a.lista[6]->numar, 6);
    EXPECT_EQ(a.lista[7]->numar, 7);
    EXPECT_EQ(a.mesaje, QStringList({"v 12.0004: already in the library.",
                                     "cilindrica 1: already in the library.",
                                     "cilindrica 1: already in the library.",
                                     "2 tools got a new number (T) so they do not clash: check "
                                     "them against the machine."}));

    // Form tools compare their profiles exactly.
    auto f1 = scula("forma", 12, 90, 1), f2 = scula("forma", 12, 90, 1);
    // The profiles differ by 0.0000001 in one coordinate. A difference that small in a diameter
    // would be rounded away, but here it makes f2 a new tool, which moves from number 1 to 2.
    f1->profil = {{0, 0}, {6, 12}};
    f2->profil = {{0, 0}, {6, 12.0000001}};
    const auto b = import_scule::adauga({f1}, {f2});
    EXPECT_EQ(b.n, 1);
    EXPECT_EQ(b.lista[1]->numar, 2);
}

} // namespace
