// The tool-database reader against running the same SELECTs bare through the
// C API (bound: 3x), and the outline blob of 10,000 records.

#include "cam/import_scule.h"
#include "cam/baza_vtdb.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

// 5,000 tools, each with base values and six materials, in groups.
const QString& baza() {
    // Built once per process and shared by BM_Citeste and BM_SelectBare, so both read the same
    // rows. `dir` is declared before `cale` because the initialiser writes into it, and as a
    // static it keeps the file on disk until the process exits.
    static QTemporaryDir dir;
    static const QString cale = [] {
        const QString c = dir.filePath(QStringLiteral("mare.vtdb"));
        baza_vtdb::Baza b(c);
        // The index serves the lookup by tool_geometry_id that BM_SelectBare repeats for each
        // tool; without it each lookup would scan tool_entity. The open transaction spares every
        // insert its own commit.
        b.sql("create index e_g on tool_entity(tool_geometry_id); begin;");
        const char* mat[] = {"MDF", "Oak", "Birch ply", "Acrylic", "HDPE", "Aluminium"};
        for (int m = 0; m < 6; ++m)
            b.rand("material", {{"id", int64_t(m + 1)}, {"name", std::string(mat[m])}});
        for (int g = 0; g < 50; ++g)
            b.rand("tool_tree_entry",
                   {{"id", int64_t(g + 1)}, {"name", "Group " + std::to_string(g)}});
        const int64_t tipuri[] = {0, 1, 3, 6};
        for (int i = 0; i < 5000; ++i) {
            // The remainders vary the tools repeatably: i = 41 gives type 1, diameter 1.5 and
            // angle 71. The returned id ties the material values and the tree entry below to this
            // tool.
            const int64_t t = b.scula({{"tool_type", tipuri[i % 4]},
                                       {"diameter", 1.0 + (i % 40) * 0.5},
                                       {"included_angle", 60.0 + i % 30},
                                       {"num_flutes", int64_t(2)},
                                       {"notes", std::string("note")}},
                                      {{"rate_units", int64_t(1)},
                                       {"spindle_speed", 18000.0},
                                       {"feed_rate", 3000.0},
                                       {"plunge_rate", 1000.0},
                                       {"stepdown", 3.0},
                                       {"stepover", 2.0},
                                       {"tool_number", int64_t(i + 1)}});
            // m + 1 matches the material ids 1 to 6 inserted above. These rows carry rate_units 0
            // where the base values carry 1, so a read meets both.
            for (int m = 0; m < 6; ++m)
                b.date(t,
                       {{"rate_units", int64_t(0)},
                        {"spindle_speed", 16000.0 + m},
                        {"feed_rate", 40.0 + m},
                        {"stepdown", 2.0},
                        {"stepover", 1.5}},
                       m + 1);
            // Tools are dealt round the 50 groups, 100 to each: i = 120 lands in group 21 with
            // order 120.
            b.rand("tool_tree_entry", {{"parent_group_id", int64_t(i % 50 + 1)},
                                       {"tool_geometry_id", t},
                                       {"sibling_order", int64_t(i)}});
        }
        b.sql("commit;");
        return c;
    }();
    return cale;
}

void BM_Citeste(benchmark::State& st) {
    // Fetched before the loop, so building the database is not timed.
    const QString& c = baza();
    for (auto _ : st) {
        auto r = import_scule::citeste(c);
        benchmark::DoNotOptimize(r.scule.data());
    }
}
BENCHMARK(BM_Citeste)->Unit(benchmark::kMillisecond);

// Every value of the row fetched as its stored kind, nothing more.
void valori(sqlite3_stmt* st) {
    for (int i = 0; i < sqlite3_column_count(st); ++i) {
        // The type is asked before any value is fetched, since SQLite leaves it undefined after a
        // conversion.
        switch (sqlite3_column_type(st, i)) {
        case SQLITE_INTEGER:
            benchmark::DoNotOptimize(sqlite3_column_int64(st, i));
            break;
        case SQLITE_FLOAT:
            benchmark::DoNotOptimize(sqlite3_column_double(st, i));
            break;
        case SQLITE_NULL:
            break;
        // Text and blobs both end here; the pointer is fetched before the length, the order SQLite
        // advises.
        default:
            benchmark::DoNotOptimize(sqlite3_column_blob(st, i));
            benchmark::DoNotOptimize(sqlite3_column_bytes(st, i));
        }
    }
}

void pasi(sqlite3_stmt* st) {
    while (sqlite3_step(st) == SQLITE_ROW)
        valori(st);
}

void BM_SelectBare(benchmark::State& st) {
    // `immutable=1` lets SQLite skip locking and change checks, which holds because nothing writes
    // the file once it is built.
    const QByteArray c = (QStringLiteral("file://") + baza() + "?mode=ro&immutable=1").toUtf8();
    for (auto _ : st) {
        sqlite3* db = nullptr;
        sqlite3_open_v2(c.constData(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
        for (const char* q :
             {"select name from sqlite_master where type='table'", "select id, name from material",
              "select id, parent_group_id, name from tool_tree_entry",
              "select parent_group_id, tool_geometry_id, sibling_order from "
              "tool_tree_entry where tool_geometry_id is not null"}) {
            sqlite3_stmt* s = nullptr;
            sqlite3_prepare_v2(db, q, -1, &s, nullptr);
            pasi(s);
            sqlite3_finalize(s);
        }
        sqlite3_stmt* d = nullptr;
        // Prepared once and rebound for every tool, so its parsing is paid once per iteration.
        sqlite3_prepare_v2(db,
                           "select e.material_id, d.* from tool_entity e join tool_cutting_data "
                           "d on d.id = e.tool_cutting_data_id where e.tool_geometry_id = ?",
                           -1, &d, nullptr);
        sqlite3_stmt* g = nullptr;
        sqlite3_prepare_v2(db, "select * from tool_geometry", -1, &g, nullptr);
        while (sqlite3_step(g) == SQLITE_ROW) {
            valori(g);
            // A statement that has been stepped must be reset before it takes a new binding.
            // Column 0 of tool_geometry must be the id for the next line to find the tool's rows.
            sqlite3_reset(d);
            sqlite3_bind_int64(d, 1, sqlite3_column_int64(g, 0));
            pasi(d);
        }
        // Both statements go before the close, which SQLite refuses while any is left.
        sqlite3_finalize(g);
        sqlite3_finalize(d);
        sqlite3_close(db);
    }
}
BENCHMARK(BM_SelectBare)->Unit(benchmark::kMillisecond);

void BM_ProfilBlob(benchmark::State& st) {
    std::vector<baza_vtdb::Segment> s;
    // Two kinds of record alternate and chain: i = 0 runs from 1, 0 to 0, 1 and i = 1 from 0, 1 to
    // 1, 2.
    for (int i = 0; i < 10000; ++i)
        s.push_back(i % 2 ? baza_vtdb::Segment{1, 0, double(i), 1, double(i + 1)}
                          : baza_vtdb::Segment{2, 1, double(i), 0, double(i + 1), 0.2});
    const QByteArray b = baza_vtdb::blob(s);
    for (auto _ : st) {
        auto r = import_scule::profil_blob(b, 25.4);
        benchmark::DoNotOptimize(r.data());
    }
}
BENCHMARK(BM_ProfilBlob)->Unit(benchmark::kMicrosecond);

} // namespace
