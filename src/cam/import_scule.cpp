/*
 * Reads a SQLite tool database into tool records and merges such records into an existing library.
 * citeste() opens the database, checks its tables and hands the connection to _citeste(), which
 * loads materials and the group tree first, then walks the tool rows and runs one cutting-data
 * query for each tool it keeps. Rand reads the row its statement currently stands on, so it
 * depends on the Interogare that owns that statement and on a preceding pas() that returned true.
 * Database failures travel as EroareSql up to citeste(), which closes the connection and rethrows
 * them as EroareBiblioteca. adauga() is a separate step that works on tools in memory.
 */
#include "cam/import_scule.h"

#include "baza/numere.h"
#include "limbi/limbi.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <numbers>
#include <set>
#include <sqlite3.h>
#include <tuple>

namespace import_scule {

using limbi::tr;
using model::Json;

namespace {

// A database error: its text goes into "The file could not be read: {e}".
struct EroareSql {
    QString text;
};

QString g(double x) {
    return QString::fromStdString(numere::g(x, 6));
}

// Must run while the connection is still open: the message belongs to the connection, and fromUtf8
// copies it before citeste() closes it.
[[noreturn]] void esec_sql(sqlite3* con) {
    throw EroareSql{QString::fromUtf8(sqlite3_errmsg(con))};
}

// Owns one prepared statement and finalizes it on destruction; copying is disabled so that it is
// finalized once. If the constructor throws, the destructor does not run, but a failed prepare
// leaves st null, so nothing leaks.
class Interogare {
public:
    Interogare(sqlite3* con, const char* sql) : con_(con) {
        if (sqlite3_prepare_v2(con, sql, -1, &st, nullptr) != SQLITE_OK) esec_sql(con);
    }
    ~Interogare() { sqlite3_finalize(st); }
    Interogare(const Interogare&) = delete;
    Interogare& operator=(const Interogare&) = delete;
    // True means a row is ready, false means the rows have ended. Any other result throws,
    // including the interrupt raised through progres(), so a loop over pas() cannot mistake a
    // broken read for the end of the table.
    bool pas() {
        const int rc = sqlite3_step(st);
        if (rc == SQLITE_ROW) return true;
        if (rc == SQLITE_DONE) return false;
        esec_sql(con_);
    }
    sqlite3_stmt* st = nullptr;

private:
    sqlite3* con_;
};

// Lowers ASCII letters and leaves other bytes alone, so UTF-8 names survive whatever the locale. A
// null name becomes an empty string.
std::string mic(const char* s) {
    std::string r(s ? s : "");
    for (char& c : r)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return r;
}

// NaN fails the first comparison because it is not equal to itself. Infinities equal their own
// truncation but fail the range test.
bool intreg_in(double x, double minim, double maxim) {
    return x == std::trunc(x) && x >= minim && x <= maxim;
}

// For codes, where a fraction has no meaning: 3.0 gives 3, while 3.5 gives none instead of being
// cut to 3. The range is tested before the cast because converting an out-of-range double to int
// is undefined.
std::optional<int> cod_intreg(std::optional<double> c) {
    if (!c || !intreg_in(*c, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()))
        return std::nullopt;
    return static_cast<int>(*c);
}

// Bounds the work one file may cause: a crafted schema or a huge join stops
// with the engine's "interrupted" instead of holding the window.
constexpr auto TIMP_MAXIM = std::chrono::seconds(60);

// SQLite calls this periodically while a statement runs; a non-zero return aborts the statement,
// and pas() then throws.
int progres(void* p) {
    const auto start = *static_cast<std::chrono::steady_clock::time_point*>(p);
    return std::chrono::steady_clock::now() - start > TIMP_MAXIM ? 1 : 0;
}

QString uri(const QString& cale, bool imutabil) {
    QString c = QFileInfo(cale).absoluteFilePath();
    c.replace(u'\\', u'/');
    QString r;
    for (const QChar ch : c) {
        if (ch == u'%')
            r += QStringLiteral("%25");
        else if (ch == u'?')
            r += QStringLiteral("%3f");
        else if (ch == u'#')
            r += QStringLiteral("%23");
        else
            r += ch;
    }
    // The empty authority keeps a path beginning with "//" from naming a host.
    // immutable: a read-only connection to a WAL database would otherwise make
    // its -wal and -shm files beside it.
    return QStringLiteral("file://") + r +
           (imutabil ? QStringLiteral("?mode=ro&immutable=1") : QStringLiteral("?mode=ro"));
}

// A database whose newest rows sit in the -wal beside it: read immutable, it
// would lose them, and read otherwise the engine writes beside the user's
// files. Both are copied into a folder of our own, made in `dosar`; the
// copy's path, or nothing when there is no -wal to read.
std::optional<QString> copie_cu_wal(const QString& cale, std::unique_ptr<QTemporaryDir>& dosar) {
    const QString wal = cale + QStringLiteral("-wal");
    // A missing file has size 0 here, so an absent log and an empty one take the same way out and
    // the original is read.
    if (QFileInfo(wal).size() <= 0) return std::nullopt;
    const auto necitit = [](const QString& e) {
        return EroareBiblioteca(tr("The file could not be read: {e}", {{QStringLiteral("e"), e}}));
    };
    // The folder is deleted together with this object, so the caller owns it and must keep it
    // until the connection to the copy is closed.
    dosar = std::make_unique<QTemporaryDir>();
    if (!dosar->isValid()) throw necitit(dosar->errorString());
    const QString copie = dosar->filePath(QStringLiteral("copie.vtdb"));
    // The log's copy must be named after the database's copy plus "-wal", because that is where
    // SQLite looks for it.
    for (const auto& [de, la] : {std::pair{cale, copie}, std::pair{wal, copie + "-wal"}}) {
        QFile f(de);
        if (!f.copy(la)) throw necitit(f.errorString());
        // QFile::copy carries over the source's permissions, so a read-only original would
        // otherwise give a read-only copy.
        QFile::setPermissions(la, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    return copie;
}

} // namespace

// ---------------------------------------------------------------------------
// One row

Rand::Rand(sqlite3_stmt* st_, QString tabela) : st(st_), _tabela(std::move(tabela)) {
    const int n = sqlite3_column_count(st);
    for (int i = 0; i < n; ++i)
        _coloane.emplace_back(mic(sqlite3_column_name(st, i)), i);
}

// Names are matched against lower-cased columns, so callers must pass lower case. They must also
// pass string literals: the cache compares addresses, and a reused buffer could hit the entry of
// another name.
int Rand::_coloana(const char* coloana) const {
    // The reader asks by literal: its address finds the column again without
    // comparing names on every row.
    for (const auto& [p, i] : _cache)
        if (p == coloana) return i;
    int r = -1;
    for (const auto& [nume, i] : _coloane)
        if (nume == coloana) {
            // The first match wins when a join returns the same name twice. In the cutting-data
            // query this makes "material_id" the one from tool_entity, which is selected first.
            r = i;
            break;
        }
    // A missing column is cached too, as -1, so asking for it again does not repeat the search.
    _cache.emplace_back(coloana, r);
    return r;
}

bool Rand::are(const char* coloana) const {
    return _coloana(coloana) >= 0;
}

// Looks the id up directly instead of through cheie(), which can itself call refuza(). An id that
// is absent or NULL shows as "?".
void Rand::refuza(const char* coloana) const {
    QString id = QStringLiteral("?");
    const int i = _coloana("id");
    if (i >= 0 && sqlite3_column_type(st, i) != SQLITE_NULL) {
        // The text is fetched before its length, because the conversion to text decides how many
        // bytes there are. At most 40 bytes go into the message.
        const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
        if (t) id = QString::fromUtf8(t, std::min(sqlite3_column_bytes(st, i), 40));
    }
    throw EroareBiblioteca(
        tr("The file could not be read: {e}",
           {{QStringLiteral("e"), tr("{t}.{c} of the row with id {id} is not a usable number.",
                                     {{QStringLiteral("t"), _tabela},
                                      {QStringLiteral("c"), QString::fromLatin1(coloana)},
                                      {QStringLiteral("id"), id}})}}));
}

namespace {

// A column the reader needs and the file lacks refuses the file, naming it.
[[noreturn]] void lipsa(const QString& tabela, const char* coloana) {
    throw EroareBiblioteca(
        tr("The file could not be read: {e}",
           {{QStringLiteral("e"), tr("the table {t} has no column {c}.",
                                     {{QStringLiteral("t"), tabela},
                                      {QStringLiteral("c"), QString::fromLatin1(coloana)}})}}));
}

} // namespace

// The basic numeric reader, on which real(), intreg() and the non-integer path of cheie() rest.
// Use it directly where zero is a meaningful code, as with tool_type or rate_units.
std::optional<double> Rand::cod(const char* coloana) const {
    const int i = _coloana(coloana);
    if (i < 0) lipsa(_tabela, coloana);
    switch (sqlite3_column_type(st, i)) {
    case SQLITE_NULL:
        return std::nullopt;
    case SQLITE_INTEGER:
        return static_cast<double>(sqlite3_column_int64(st, i));
    case SQLITE_FLOAT: {
        const double x = sqlite3_column_double(st, i);
        if (!std::isfinite(x)) refuza(coloana);
        return x;
    }
    // Text and blobs arrive here. Empty ones count as no value; others are refused even if they
    // spell a number, so the text '12' is not read as 12.
    default:
        if (sqlite3_column_bytes(st, i) == 0) return std::nullopt;
        refuza(coloana);
    }
}

// Treats zero as not filled in, so callers fall back to a default or leave the field out: an
// included_angle of 0 becomes 90, and a stepdown of 0 sets no pas_z.
std::optional<double> Rand::real(const char* coloana) const {
    const auto x = cod(coloana);
    if (!x || *x == 0) return std::nullopt;
    return x;
}

// Truncates toward zero after the zero test, so 18000.7 gives 18000, while 0.4 gives a present 0
// and not none. A caller that cannot take 0 must test for it, as is done for the tool number.
std::optional<int> Rand::intreg(const char* coloana) const {
    const auto x = real(coloana);
    if (!x) return std::nullopt;
    const double t = std::trunc(*x);
    if (!intreg_in(t, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()))
        refuza(coloana);
    return static_cast<int>(t);
}

std::optional<int64_t> Rand::cheie(const char* coloana) const {
    const int i = _coloana(coloana);
    if (i < 0) lipsa(_tabela, coloana);
    const int t = sqlite3_column_type(st, i);
    if (t == SQLITE_NULL) return std::nullopt;
    // Integers are returned without passing through a double, which would lose digits beyond 2^53.
    if (t == SQLITE_INTEGER) return sqlite3_column_int64(st, i);
    const auto x = cod(coloana);
    if (!x) return std::nullopt;
    // The bound lies just under 2^53 (about 9.007e15), the range in which a double holds each
    // integer exactly. A key such as 12.0 is accepted and 12.5 is refused.
    if (!intreg_in(*x, -9.0e15, 9.0e15)) refuza(coloana);
    return static_cast<int64_t>(*x);
}

std::optional<QString> Rand::text(const char* coloana) const {
    const int i = _coloana(coloana);
    if (i < 0) lipsa(_tabela, coloana);
    const int t = sqlite3_column_type(st, i);
    if (t == SQLITE_NULL) return std::nullopt;
    if (t == SQLITE_INTEGER || t == SQLITE_FLOAT) {
        // Going through real() means a numeric 0 in a text column reads as no text.
        const auto x = real(coloana);
        if (!x) return std::nullopt;
        return QString::fromStdString(numere::repr(*x));
    }
    // The pointer is taken before the length, as SQLite requires for the two to agree. A blob's
    // bytes are read as UTF-8 in the same way as text.
    const auto* p = static_cast<const char*>(
        t == SQLITE_TEXT ? static_cast<const void*>(sqlite3_column_text(st, i))
                         : sqlite3_column_blob(st, i));
    const int n = sqlite3_column_bytes(st, i);
    if (!p || n == 0) return std::nullopt;
    return QString::fromUtf8(p, n);
}

QByteArray Rand::blob(const char* coloana) const {
    const int i = _coloana(coloana);
    if (i < 0) lipsa(_tabela, coloana);
    // A value of another type gives an empty array and does not refuse the file; a form tool with
    // such an outline is then counted as skipped.
    if (sqlite3_column_type(st, i) != SQLITE_BLOB) return {};
    const int n = sqlite3_column_bytes(st, i);
    const void* p = sqlite3_column_blob(st, i);
    // The bytes are copied, because SQLite's pointer dies at the next step of the statement.
    return p && n > 0 ? QByteArray(static_cast<const char*>(p), n) : QByteArray();
}

// ---------------------------------------------------------------------------
// The reader

Rezultat citeste(const QString& cale) {
    sqlite3* con = nullptr;
    // Can be called on a null handle, since sqlite3_close_v2 ignores null.
    const auto inchide = [&] {
        sqlite3_close_v2(con);
        con = nullptr;
    };
    const auto necitit = [](const QString& e) {
        return EroareBiblioteca(tr("The file could not be read: {e}", {{QStringLiteral("e"), e}}));
    };
    // Declared outside the try block so that the temporary folder outlives the connection that
    // reads from it.
    std::unique_ptr<QTemporaryDir> dosar;
    const std::optional<QString> copie = copie_cu_wal(cale, dosar);
    // The immutable flag is set for the original alone. On the copy it would make the engine
    // ignore the log that was copied for its sake. The bytes are kept in a named variable so that
    // the pointer passed to open stays valid.
    const QByteArray nume = uri(copie.value_or(cale), !copie).toUtf8();
    if (sqlite3_open_v2(nume.constData(), &con, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) !=
        SQLITE_OK) {
        // A failed open usually still leaves a handle, which holds the message and must be closed;
        // the handle is null when it could not be allocated. The message is read before closing.
        const QString e =
            con ? QString::fromUtf8(sqlite3_errmsg(con)) : QStringLiteral("out of memory");
        inchide();
        throw necitit(e);
    }
    // The file is hostile: no writable schema tricks, no functions called from
    // its schema, no value large enough to exhaust memory.
    sqlite3_db_config(con, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(con, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_limit(con, SQLITE_LIMIT_LENGTH, 16 * 1024 * 1024);
    // One start time serves all statements, so the limit covers the whole read and not each query.
    // The handler keeps its address, so the variable must live as long as queries run.
    auto start = std::chrono::steady_clock::now();
    sqlite3_progress_handler(con, 10000, progres, &start);
    try {
        QStringList tabele;
        {
            // Views are filtered out, so a view bearing a required name does not count as that
            // table.
            Interogare q(con, "select name from sqlite_master where type='table'");
            while (q.pas())
                if (const auto* t = sqlite3_column_text(q.st, 0))
                    tabele << QString::fromUtf8(reinterpret_cast<const char*>(t),
                                                sqlite3_column_bytes(q.st, 0));
        }
        // These tables are required. "material" and "tool_tree_entry" are optional, and _citeste()
        // does without them.
        for (const char* t : {"tool_cutting_data", "tool_geometry", "tool_entity"})
            if (!tabele.contains(QString::fromLatin1(t)))
                throw EroareBiblioteca(tr("This is not a tool library."));
        Rezultat r = _citeste(con, tabele);
        inchide();
        return r;
    } catch (const EroareSql& e) {
        // By the time a handler runs, unwinding has already finalized the statements, so the
        // connection can close fully.
        inchide();
        throw necitit(e.text);
    } catch (...) {
        inchide();
        throw;
    }
}

// Maps each entry's id to its parent id and name. Entries that place a tool are included as well;
// for a repeated id the last row read stays.
Arbore _grupuri(sqlite3* con) {
    Arbore a;
    Interogare q(con, "select id, parent_group_id, name from tool_tree_entry");
    const Rand r(q.st, QStringLiteral("tool_tree_entry"));
    while (q.pas()) {
        // An entry without an id cannot be anyone's parent.
        const auto id = r.cheie("id");
        if (id) a[*id] = {r.cheie("parent_group_id"), r.text("name")};
    }
    return a;
}

// Climbs from the given entry to the root, then reverses the names. With entry 7 "Steel" under
// entry 3 "Mills", id 7 gives "Mills / Steel". A parent id that is not in the tree ends the climb,
// and beyond ten names the ones nearest the tool are kept.
QString _cale_grup(const Arbore& arbore, std::optional<int64_t> id_) {
    QStringList nume;
    // Unnamed entries in a loop never reach ten names: the steps are bounded too.
    size_t pasi = 0;
    while (id_ && nume.size() < 10 && pasi++ < arbore.size()) {
        const auto it = arbore.find(*id_);
        if (it == arbore.end()) break;
        // In the pair, first is the parent id and second the name. Unnamed entries add nothing to
        // the path but still use up a step.
        if (it->second.second) nume << *it->second.second;
        id_ = it->second.first;
    }
    std::reverse(nume.begin(), nume.end());
    return nume.join(QStringLiteral(" / "));
}

// Turns the current cutting-data row into JSON in mm and mm/min, leaving out values that are
// missing or zero. The diameter must already be in mm, because the stepover is stored as a
// percentage of it.
Json _date_taiere(const Rand& r, double diametru) {
    // Read with cod() because 0 is a real code here: a feed of 20 with code 0 becomes 20 * 60 =
    // 1200. A missing or unknown code leaves the rate unscaled.
    const auto ka = cod_intreg(r.cod("rate_units"));
    const auto it = ka ? AVANS.find(*ka) : AVANS.end();
    const double k_av = it != AVANS.end() ? it->second : 1.0;
    // This column may be absent, hence the are() test; cod() alone would refuse the file. An empty
    // value does not equal 1.0 and so means mm.
    const double k_l = r.are("length_units") && r.cod("length_units") == 1.0 ? INCH : 1.0;
    // A product that overflows is as unusable as the value itself.
    const auto finit = [&](double x, const char* coloana) {
        if (!std::isfinite(x)) r.refuza(coloana);
        return x;
    };
    Json d = Json::object();
    d.get_ref<Json::object_t&>().reserve(5);
    if (const auto v = r.intreg("spindle_speed")) d["turatie"] = *v;
    if (const auto v = r.real("feed_rate"))
        d["f_taiere"] = numere::rotunjeste(finit(*v * k_av, "feed_rate"), 1);
    if (const auto v = r.real("plunge_rate"))
        d["f_coborare"] = numere::rotunjeste(finit(*v * k_av, "plunge_rate"), 1);
    if (const auto v = r.real("stepdown"))
        d["pas_z"] = numere::rotunjeste(finit(*v * k_l, "stepdown"), 3);
    // A 3 mm stepover on a 6 mm tool gives 50. A full 6 mm gives 100, which is clamped to 95; the
    // clamp also catches an infinite product, so finit() is not needed.
    if (const auto v = r.real("stepover"); v && diametru > 0)
        d["pas_lateral"] = numere::rotunjeste(std::clamp(*v * k_l / diametru * 100, 5.0, 95.0), 1);
    return d;
}

// Reads the kind, angle and diameter, so these must be set on the tool first.
QString _nume(const scule::Scula& s) {
    const QString t = scule::nume_tip(s.tip);
    if (s.tip == QLatin1String("v"))
        return t + u' ' + g(s.unghi) + QStringLiteral("° ") + g(s.diametru) + QStringLiteral(" mm");
    return t + u' ' + g(s.diametru) + QStringLiteral(" mm");
}

// Code 12 gives "laser". Codes outside the table, and fractional ones such as 9.5, give the
// generic text with the number, and a missing code gives "?".
QString _nume_neimportat(std::optional<double> cod) {
    if (const auto c = cod_intreg(cod)) {
        const auto it = NEIMPORTATE.find(*c);
        if (it != NEIMPORTATE.end()) return tr(it->second);
    }
    return tr("tool type {n}", {{QStringLiteral("n"), cod ? g(*cod) : QStringLiteral("?")}});
}

namespace {

// Copies the values onto the tool's own fields. Keys that are missing leave those fields as they
// were.
void pune_date(scule::Scula& s, const Json& baza) {
    for (const auto& [k, v] : baza.items()) {
        if (k == "turatie") {
            if (const auto x = scule::ca_intreg(v)) s.turatie = *x;
        } else if (const auto x = scule::ca_real(v)) {
            if (k == "f_taiere") s.f_taiere = *x;
            if (k == "f_coborare") s.f_coborare = *x;
            if (k == "pas_z") s.pas_z = *x;
            if (k == "pas_lateral") s.pas_lateral = *x;
        }
    }
}

} // namespace

Rezultat _citeste(sqlite3* con, const QStringList& tabele) {
    Rezultat rez;
    std::map<int64_t, QString> materiale;
    if (tabele.contains(QStringLiteral("material"))) {
        Interogare q(con, "select id, name from material");
        const Rand r(q.st, QStringLiteral("material"));
        std::vector<std::pair<std::optional<int64_t>, QString>> randuri;
        while (q.pas()) {
            // A material without a name (or with an empty one, which would read
            // as the base values) cannot be mapped or shown.
            const auto n = r.text("name");
            if (!n) continue;
            // Two ids may share a name: both are mapped, while the list shows the name once. A
            // named material without an id is listed but cannot be matched to cutting data.
            if (const auto id = r.cheie("id")) materiale[*id] = *n;
            if (!rez.materiale.contains(*n)) rez.materiale << *n;
        }
    }
    Arbore arbore;
    if (tabele.contains(QStringLiteral("tool_tree_entry"))) arbore = _grupuri(con);
    // Tool id to group path and position within the group. Without a tree it stays empty, so tools
    // get no group, position 0, and keep the order in which they were read.
    std::map<int64_t, std::pair<QString, double>> loc;
    if (!arbore.empty()) {
        Interogare q(con, "select parent_group_id, tool_geometry_id, sibling_order from "
                          "tool_tree_entry where tool_geometry_id is not null");
        const Rand r(q.st, QStringLiteral("tool_tree_entry"));
        while (q.pas())
            if (const auto id = r.cheie("tool_geometry_id"))
                loc[*id] = {_cale_grup(arbore, r.cheie("parent_group_id")),
                            r.cod("sibling_order").value_or(0.0)};
    }

    QStringList mesaje;
    std::vector<std::pair<QString, int>> sarite;
    // Counts by displayed name, in order of first appearance. Codes 14 and 15 are both "thread
    // mill", so they share one line of the report.
    const auto sari = [&](const QString& n) {
        auto it =
            std::find_if(sarite.begin(), sarite.end(), [&](const auto& p) { return p.first == n; });
        if (it == sarite.end())
            sarite.emplace_back(n, 1);
        else
            ++it->second;
    };
    struct Loc {
        // Code points, so that groups sort by character value. In UTF-16 order, characters above
        // U+FFFF, stored as surrogates, would come before those from U+E000 to U+FFFF.
        QList<uint> grup;
        double ordine;
        scule::Scula s;
    };
    std::vector<Loc> lista;

    // Prepared once, at the first tool that gets this far, and rebound for each.
    std::optional<Interogare> taiere;
    // Holds the raw statement pointer of taiere, so it is created right after it and never without
    // it.
    std::optional<Rand> rt;
    // Selecting all columns leaves a missing one to Rand, which can name it in the message.
    Interogare q(con, "select * from tool_geometry");
    const Rand r(q.st, QStringLiteral("tool_geometry"));
    while (q.pas()) {
        // cod() and not real(), because tool type 0 is an imported kind.
        const auto cod = r.cod("tool_type");
        const auto ci = cod_intreg(cod);
        const auto ti = ci ? TIPURI.find(*ci) : TIPURI.end();
        if (ti == TIPURI.end()) {
            sari(_nume_neimportat(cod));
            continue;
        }
        // Unit code 1 is inches, so a diameter of 0.25 becomes 6.35 mm. Other values, NULL
        // included, are read as mm.
        const double k = r.cod("units") == 1.0 ? INCH : 1.0;
        scule::Scula s;
        s.nume.clear();
        s.tip = ti->second;
        s.diametru = numere::rotunjeste(r.real("diameter").value_or(6.0) * k, 3);
        // The stored value was finite, but its product with the unit factor can still overflow.
        if (!std::isfinite(s.diametru)) r.refuza("diameter");
        if (s.tip == QLatin1String("v")) {
            s.unghi = r.real("included_angle").value_or(90.0);
            // Codes 3 and 4 both become "v", so the original code decides here. The flat tip goes
            // into the message and is not kept in the tool.
            if (*ci == 4) {
                const double varf = r.real("flat_diameter").value_or(0.0) * k;
                if (!std::isfinite(varf)) r.refuza("flat_diameter");
                mesaje << tr("{n}: tapered engraving tool with a {v:g} mm flat tip, imported as "
                             "a V-bit.",
                             {{QStringLiteral("n"),
                               g(s.unghi) + QStringLiteral("° ") + g(s.diametru) + " mm"},
                              {QStringLiteral("v"), numere::rotunjeste(varf, 3)}});
            }
        }
        if (s.tip == QLatin1String("forma")) {
            const std::vector<Punct2> pts = profil_blob(r.blob("outline"), k);
            std::vector<scule::PunctProfil> pr;
            try {
                pr = scule::profil_din_linii({pts}, 0.0);
            } catch (const Eroare&) {
                // An outline too large to sample holds no profile a tool can take.
                pr.clear();
            }
            // An outline that cannot be used skips this one tool and counts it in the report; the
            // rest of the file is still imported.
            if (pr.size() < 2) {
                sari(tr("form tool"));
                continue;
            }
            s.pune_profil(std::move(pr));
        }
        if (const auto v = r.intreg("num_flutes")) s.dinti = *v;
        s.note = r.text("notes").value_or(QString());
        const auto id = r.cheie("id");
        std::pair<QString, double> unde{QString(), 0.0};
        if (id)
            if (const auto it = loc.find(*id); it != loc.end()) unde = it->second;
        s.grup = unde.first;
        s.nume = _nume(s);
        // The file's own name replaces the built one for form tools when it is not blank. The
        // column is read for this kind alone, so other tools do not require it.
        if (s.tip == QLatin1String("forma"))
            if (const auto nf = r.text("name_format"); nf && !nf->simplified().isEmpty())
                s.nume = nf->simplified();

        Json baza = Json::object(), pe_mat = Json::object();
        std::optional<int> t_numar;
        if (!taiere) {
            taiere.emplace(con, "select e.material_id, d.* from tool_entity e join "
                                "tool_cutting_data d on d.id = e.tool_cutting_data_id where "
                                "e.tool_geometry_id = ?");
            rt.emplace(taiere->st, QStringLiteral("tool_cutting_data"));
        }
        // A statement that has been stepped must be reset before SQLite accepts a new binding.
        sqlite3_reset(taiere->st);
        // A tool without an id binds NULL, and "= NULL" matches no row, so it ends up with no
        // cutting data and number 1.
        if (id)
            sqlite3_bind_int64(taiere->st, 1, *id);
        else
            sqlite3_bind_null(taiere->st, 1);
        while (taiere->pas()) {
            Json d = _date_taiere(*rt, s.diametru);
            // A T number below 1 is no tool number a machine takes.
            if (const auto t = rt->intreg("tool_number"); t && *t >= 1 && !t_numar) t_numar = *t;
            const auto m = rt->cheie("material_id");
            // Rows without a material are base values and merge key by key, a later row
            // overwriting an earlier one. A row with a material replaces that material's whole
            // entry.
            if (!m) {
                for (const auto& [kk, v] : d.items())
                    baza[kk] = v;
            } else if (!d.empty()) {
                const auto it = materiale.find(*m);
                // A material id with no known name is kept under the id itself, so its data is not
                // lost.
                const QString nm = it != materiale.end() ? it->second : QString::number(*m);
                pe_mat[nm.toStdString()] = std::move(d);
            }
        }
        // With no base values, the first material entry supplies the tool's own fields. This copy
        // must be taken before pe_mat is moved into s.date.
        if (baza.empty() && !pe_mat.empty()) baza = pe_mat.begin().value();
        pune_date(s, baza);
        s.date = std::move(pe_mat);
        // Tools without a usable number all get 1; adauga() resolves the clashes when they are
        // merged.
        s.numar = t_numar.value_or(1);
        // Braced initialisers are evaluated left to right, so the group is read from s before s is
        // moved away.
        lista.push_back({s.grup.toUcs4(), unde.second, std::move(s)});
    }
    // Sorts by group, then by position. The sort is stable, so tools equal in both keep the order
    // in which they were read.
    std::stable_sort(lista.begin(), lista.end(), [](const Loc& a, const Loc& b) {
        return std::tie(a.grup, a.ordine) < std::tie(b.grup, b.ordine);
    });
    for (Loc& l : lista)
        rez.scule.push_back(std::move(l.s));
    for (const auto& [n, c] : sarite)
        mesaje << tr("{c} × {n}: not imported (this kind of tool is not supported yet).",
                     {{QStringLiteral("c"), c}, {QStringLiteral("n"), n}});
    rez.mesaje = std::move(mesaje);
    return rez;
}

// ---------------------------------------------------------------------------
// The outline blob

namespace {

// Bounds-checked little-endian reads from the blob. A read that would pass the end returns false
// and leaves the output untouched.
class Citire {
public:
    explicit Citire(QByteArrayView b) : b_(b) {}
    bool u32(qsizetype o, uint32_t& v) const {
        if (o < 0 || o + 4 > b_.size()) return false;
        const auto* p = reinterpret_cast<const unsigned char*>(b_.data()) + o;
        // Assembling the value byte by byte makes it independent of the machine's byte order and
        // of alignment.
        v = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
        return true;
    }
    bool f64(qsizetype o, double& v) const {
        if (o < 0 || o + 8 > b_.size()) return false;
        const auto* p = reinterpret_cast<const unsigned char*>(b_.data()) + o;
        uint64_t u = 0;
        for (int i = 7; i >= 0; --i)
            u = u << 8 | p[i];
        std::memcpy(&v, &u, 8);
        return true;
    }

private:
    QByteArrayView b_;
};

// Coordinates of a tool outline beyond this, in the file's unit, are no tool:
// the bound also keeps every result finite whatever the unit factor.
constexpr double MAX_COORDONATA = 1e9;

// The finite test rejects NaN and infinity; the bound applies to file units, before scaling.
bool bun(double x) {
    return std::isfinite(x) && std::abs(x) <= MAX_COORDONATA;
}

} // namespace

std::vector<Punct2> profil_blob(QByteArrayView b, double k) {
    const Citire c(b);
    uint32_t n = 0, al_doilea = 0;
    if (!c.u32(12, n) || !c.u32(16, al_doilea)) return {};
    // Records begin with their kind, and 1 and 2 are the kinds accepted. A zero at offset 16
    // therefore cannot start a record and is skipped, whereas a non-zero value is already the
    // first record's kind.
    qsizetype o = al_doilea == 0 ? 20 : 16;
    std::vector<Punct2> r;
    const auto pune = [&](double x, double y) {
        if (!bun(x) || !bun(y) || r.size() >= MAX_PUNCTE_BLOB) return false;
        r.push_back({x * k, y * k});
        return true;
    };
    // The count comes from the file but cannot run away: the first read past the end returns an
    // empty outline. A line record takes 36 bytes and an arc 44, so a line at offset 20 has x0 at
    // 24 and y1 at 48, and the next record starts at 56.
    for (uint32_t i = 0; i < n; ++i) {
        uint32_t tip = 0;
        double x0, y0, x1, y1, bulge = 0;
        if (!c.u32(o, tip) || !c.f64(o + 4, x0) || !c.f64(o + 12, y0) || !c.f64(o + 20, x1) ||
            !c.f64(o + 28, y1))
            return {};
        o += 36;
        if (tip == 2) {
            if (!c.f64(o, bulge)) return {};
            o += 8;
        } else if (tip != 1) {
            return {};
        }
        if (!bun(x0) || !bun(y0) || !bun(x1) || !bun(y1) || std::isnan(bulge)) return {};
        // Only the first segment adds its start point; after that, each segment continues from the
        // last point added.
        if (r.empty() && !pune(x0, y0)) return {};
        // An almost flat arc is drawn as a line, which keeps the division by the sine below away
        // from zero.
        if (std::abs(bulge) < 1e-9) {
            if (!pune(x1, y1)) return {};
            continue;
        }
        // The bulge is the tangent of a quarter of the arc's angle, signed by direction: a bulge
        // of 1 is a half circle, counter-clockwise. From (0,0) to (2,0) it gives chord 2, radius 1
        // and centre (1,0), and the arc passes through (1,-1).
        const double u = 4 * std::atan(bulge);
        const double ch = std::hypot(x1 - x0, y1 - y0);
        // Coinciding ends define no circle and would divide by zero below, so the outline is
        // dropped.
        if (ch == 0) return {};
        const double raza = ch / (2 * std::sin(std::abs(u) / 2));
        const double mx = (x0 + x1) / 2, my = (y0 + y1) / 2;
        // Signed distance from the chord's middle to the centre, measured to the left of the
        // direction of travel. The cosine turns negative past a half circle, which moves the
        // centre to the other side.
        const double d = raza * std::cos(std::abs(u) / 2) * (bulge > 0 ? 1.0 : -1.0);
        const double cx = mx - (y1 - y0) / ch * d, cy = my + (x1 - x0) / ch * d;
        const double a0 = std::atan2(y0 - cy, x0 - cx);
        // About one step per 3 degrees and at least 4, so a quarter circle gets around 30.
        const int pasi =
            std::max(4, static_cast<int>(std::abs(u) * 180.0 / std::numbers::pi / 3.0));
        // Starts at 1 because the arc's start point is already in the result.
        for (int j = 1; j <= pasi; ++j) {
            const double a = a0 + u * j / pasi;
            if (!pune(cx + raza * std::cos(a), cy + raza * std::sin(a))) return {};
        }
    }
    return r;
}

// ---------------------------------------------------------------------------
// The merge

namespace {

using Cheie = std::tuple<QString, double, double, QString, std::vector<scule::PunctProfil>>;

// Identity of a tool for the merge. The angle counts for V-bits and the profile for form tools;
// for other kinds both are fixed, so leftover values cannot set equal tools apart. Name, number
// and cutting data do not count, and diameters 6 and 6.0001 are the same.
Cheie cheie(const scule::Scula& s) {
    const bool v = s.tip == QLatin1String("v");
    const bool forma = s.tip == QLatin1String("forma");
    return {s.tip, numere::rotunjeste(s.diametru, 3), v ? numere::rotunjeste(s.unghi, 2) : 0.0,
            s.grup, forma ? s.profil : std::vector<scule::PunctProfil>{}};
}

} // namespace

Adaugare adauga(const std::vector<std::shared_ptr<scule::Scula>>& scule,
                const std::vector<std::shared_ptr<scule::Scula>>& noi) {
    Adaugare a;
    // Copies the list of pointers, not the tools, so the result shares its tools with both inputs.
    a.lista = scule;
    std::set<Cheie> vazute;
    std::set<int> folosite;
    for (const auto& s : a.lista) {
        vazute.insert(cheie(*s));
        folosite.insert(s->numar);
    }
    int renumerotate = 0;
    for (const auto& s : noi) {
        Cheie c = cheie(*s);
        // Accepted tools are added to the set below, so a repeat within the imported list is
        // caught as well. A duplicate is dropped before it can take a number.
        if (vazute.count(c)) {
            a.mesaje << tr("{n}: already in the library.", {{QStringLiteral("n"), s->nume}});
            continue;
        }
        if (folosite.count(s->numar)) {
            // A clash takes the highest number in use plus one and does not fill gaps: with 1 and
            // 5 taken, an incoming 1 becomes 6. The sum is made in 64 bits so that it cannot
            // overflow at the top of int.
            const int64_t sus = folosite.empty() ? 0 : *folosite.rbegin();
            // Changes the shared tool itself, so the caller's imported list shows the new number
            // too.
            s->numar =
                static_cast<int>(std::clamp<int64_t>(sus + 1, 1, std::numeric_limits<int>::max()));
            ++renumerotate;
        }
        folosite.insert(s->numar);
        vazute.insert(std::move(c));
        a.lista.push_back(s);
        ++a.n;
    }
    if (renumerotate == 1)
        a.mesaje << tr("1 tool got a new number (T) so it does not clash: check it against the "
                       "machine.");
    else if (renumerotate)
        a.mesaje << tr("{n} tools got a new number (T) so they do not clash: check them against "
                       "the machine.",
                       {{QStringLiteral("n"), renumerotate}});
    return a;
}

} // namespace import_scule
