/*
 * Builds small SQLite tool databases and packs outline blobs for them. `Baza` creates the file and
 * its tables, and `rand` inserts one row and returns its id. `scula` and `date` chain those ids,
 * so a geometry row and a cutting-data row are tied together by a `tool_entity` row. `blob` is
 * independent of the connection: its bytes go in as an ordinary column value. Failures while
 * creating the file, running SQL or inserting a row are thrown as `std::runtime_error`.
 */
#pragma once

// Tool databases written through SQLite's C API, with the tables and columns
// another CAM program keeps, for the reader's tests, benchmarks and seeds.

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <optional>
#include <sqlite3.h>
#include <stdexcept>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace baza_vtdb {

using Valoare = std::variant<std::nullptr_t, int64_t, double, std::string, QByteArray>;
using Campuri = std::vector<std::pair<std::string, Valoare>>;

// The primary keys are the only constraints: a row may leave out any column, or hold ids that
// match no other row.
inline const char* const SCHEMA =
    "create table material(id integer primary key, name text);"
    "create table tool_tree_entry(id integer primary key, parent_group_id integer, name text,"
    " tool_geometry_id integer, sibling_order integer);"
    "create table tool_geometry(id integer primary key, tool_type integer, units integer,"
    " diameter real, included_angle real, flat_diameter real, outline blob, num_flutes integer,"
    " notes text, name_format text);"
    "create table tool_entity(id integer primary key, tool_geometry_id integer,"
    " material_id integer, tool_cutting_data_id integer);"
    "create table tool_cutting_data(id integer primary key, rate_units integer,"
    " length_units integer, spindle_speed real, feed_rate real, plunge_rate real, stepdown real,"
    " stepover real, tool_number integer);";

class Baza {
public:
    // A new file at `cale` with `schema` (the full one by default).
    explicit Baza(const QString& cale, const char* schema = SCHEMA) {
        const QByteArray c = cale.toUtf8();
        if (sqlite3_open_v2(c.constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                            nullptr) != SQLITE_OK)
            throw std::runtime_error("cannot create the test database");
        // The open flags also accept an existing file; there a plain `create table` fails on a
        // table already present, and this throws.
        sql(schema);
    }
    ~Baza() { inchide(); }
    // A copy would close the same connection a second time.
    Baza(const Baza&) = delete;
    Baza& operator=(const Baza&) = delete;
    void inchide() {
        if (db) sqlite3_close(db);
        // Cleared so that the destructor, or a second call, finds nothing left to close.
        db = nullptr;
    }

    void sql(const char* text) {
        char* e = nullptr;
        if (sqlite3_exec(db, text, nullptr, nullptr, &e) != SQLITE_OK) {
            // SQLite allocated the message, so it is copied before being freed.
            const std::string m = e ? e : "sql";
            sqlite3_free(e);
            throw std::runtime_error(m);
        }
    }

    // One row, every value bound; returns its rowid.
    int64_t rand(const std::string& tabela, const Campuri& campuri) {
        // Two parallel lists: columns a and b give "a,b" and "?,?". With no columns the statement
        // is a syntax error and throws.
        std::string nume, semne;
        for (const auto& [c, v] : campuri) {
            nume += (nume.empty() ? "" : ",") + c;
            semne += semne.empty() ? "?" : ",?";
        }
        // SQLite binds values only, so the table and column names are pasted in as written.
        const std::string s = "insert into " + tabela + "(" + nume + ") values(" + semne + ")";
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, s.c_str(), -1, &st, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(db));
        // SQLite numbers its parameters from 1.
        int i = 1;
        for (const auto& [c, v] : campuri) {
            if (std::holds_alternative<std::nullptr_t>(v))
                sqlite3_bind_null(st, i);
            else if (const auto* n = std::get_if<int64_t>(&v))
                sqlite3_bind_int64(st, i, *n);
            else if (const auto* d = std::get_if<double>(&v))
                sqlite3_bind_double(st, i, *d);
            else if (const auto* t = std::get_if<std::string>(&v))
                sqlite3_bind_text(st, i, t->c_str(), static_cast<int>(t->size()), SQLITE_TRANSIENT);
            else {
                const auto& b = std::get<QByteArray>(v);
                sqlite3_bind_blob(st, i, b.constData(), static_cast<int>(b.size()),
                                  SQLITE_TRANSIENT);
            }
            ++i;
        }
        const int rc = sqlite3_step(st);
        // Finalized before the check, so the statement is released whether or not the step
        // succeeded.
        sqlite3_finalize(st);
        if (rc != SQLITE_DONE) throw std::runtime_error(sqlite3_errmsg(db));
        // In the default schema `id integer primary key` is the rowid itself, so this value serves
        // as the foreign id in other tables.
        return sqlite3_last_insert_rowid(db);
    }

    // A tool with one cutting-data row (material none: the base values).
    int64_t scula(const Campuri& geometrie, const Campuri& taiere = {},
                  std::optional<int64_t> material = std::nullopt) {
        const int64_t g = rand("tool_geometry", geometrie);
        // Without cutting data there is no `tool_entity` row either, just the geometry.
        if (!taiere.empty()) date(g, taiere, material);
        return g;
    }
    void date(int64_t scula, const Campuri& taiere, std::optional<int64_t> material) {
        // Inserted first because the linking row needs its id.
        const int64_t d = rand("tool_cutting_data", taiere);
        rand("tool_entity", {{"tool_geometry_id", scula},
                             {"material_id", material ? Valoare(*material) : Valoare(nullptr)},
                             {"tool_cutting_data_id", d}});
    }

    sqlite3* db = nullptr;
};

// The outline blob: a 12-byte head, the count, a zero word, then the records
// (type, x0, y0, x1, y1[, bulge]) little-endian.
struct Segment {
    uint32_t tip;
    double x0, y0, x1, y1, bulge = 0;
};
// `numar` replaces the stated count without changing the records written, and `cuvant_zero` false
// drops the zero word, which shifts the records 4 bytes earlier.
inline QByteArray blob(const std::vector<Segment>& s, bool cuvant_zero = true,
                       std::optional<uint32_t> numar = std::nullopt) {
    QByteArray b(12, '\0');
    const auto u32 = [&](uint32_t v) {
        // Lowest byte first whatever the host's order: 0x01020304 is written 04 03 02 01.
        for (int i = 0; i < 4; ++i)
            b.append(static_cast<char>((v >> (8 * i)) & 0xff));
    };
    const auto f64 = [&](double d) {
        uint64_t u;
        // Copies the bit pattern; a cast would convert the number instead.
        std::memcpy(&u, &d, 8);
        for (int i = 0; i < 8; ++i)
            b.append(static_cast<char>((u >> (8 * i)) & 0xff));
    };
    u32(numar.value_or(static_cast<uint32_t>(s.size())));
    if (cuvant_zero) u32(0);
    for (const Segment& x : s) {
        u32(x.tip);
        for (double d : {x.x0, x.y0, x.x1, x.y1})
            f64(d);
        // A type 2 record takes 44 bytes, others 36; one of each after the full 20-byte start
        // makes 100.
        if (x.tip == 2) f64(x.bulge);
    }
    return b;
}

} // namespace baza_vtdb
