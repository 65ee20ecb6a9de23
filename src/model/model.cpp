/*
 * Implements the drawing model: the tables that describe the shape kinds, the conversion of shapes
 * and whole documents to and from JSON, and the document's lookups, unique names and renaming.
 * Loading goes from Json to a DateDocument, whose shapes are kept as CBOR entries, then to Forma
 * objects and a Document; saving takes the same path back. A shape remembers its last entry and a
 * snapshot of the state that entry describes, so an unchanged shape hands out the same entry again
 * and an undo step can take back existing shape objects. This holds only while the comparisons
 * follow the same omission rules as the writer. The tables are built on first use with labels in
 * the language current at that moment, and stay as they are afterwards.
 */
#include "model/model.h"
#include "model/model_intern.h"

#include "baza/numere.h"
#include "baza/texte.h"
#include "formule/formule.h"
#include "geometrie/generatoare.h"
#include "limbi/limbi.h"

#include <QAnyStringView>
#include <QFile>
#include <QSaveFile>
#include <algorithm>
#include <atomic>
#include <charconv>
#include <cmath>
#include <limits>
#include <mutex>
#include <unordered_map>

namespace model {

using limbi::tr;
using namespace intern;

// ---------------------------------------------------------------------------
// Tables

// Field names are literals: copies of them on the calculation's threads touch
// no shared counter.
using namespace Qt::Literals::StringLiterals;

// Built by the first call, which also translates the labels, so the language has to be chosen
// before that call. Later calls return the same table, and references into it stay valid for the
// rest of the run.
const DictOrdonat<QString, TipForma>& TIPURI() {
    static const DictOrdonat<QString, TipForma> t = [] {
        DictOrdonat<QString, TipForma> r;
        // `c` lists the fields that the Forma constructor fills with "0" when they are absent,
        // `poz` names those that are coordinates and their axis, and `litera` is the prefix of
        // automatic names: a new rectangle becomes "D1", "D2" and so on. Sizes, radii and angles
        // stay out of `poz`.
        auto rand = [&r](const char* tip, QStringList c, DictOrdonat<QString, QString> poz,
                         const char* litera, const char* eticheta) {
            r.seteaza(
                QString::fromLatin1(tip),
                TipForma{std::move(c), std::move(poz), QString::fromLatin1(litera), tr(eticheta)});
        };
        rand("dreptunghi", {u"x"_s, u"y"_s, u"w"_s, u"h"_s, u"r"_s}, {{"x", X}, {"y", Y}}, "D",
             "Rectangle");
        rand("cerc", {u"cx"_s, u"cy"_s, u"r"_s}, {{"cx", X}, {"cy", Y}}, "C", "Circle");
        rand("linie", {u"x1"_s, u"y1"_s, u"x2"_s, u"y2"_s},
             {{"x1", X}, {"y1", Y}, {"x2", X}, {"y2", Y}}, "L", "Line");
        rand("arc", {u"cx"_s, u"cy"_s, u"r"_s, u"a1"_s, u"a2"_s}, {{"cx", X}, {"cy", Y}}, "A",
             "Arc");
        rand("polilinie", {u"x"_s, u"y"_s, u"w"_s, u"h"_s}, {{"x", X}, {"y", Y}}, "P", "Polyline");
        rand("text", {u"x"_s, u"y"_s, u"h"_s, u"a"_s}, {{"x", X}, {"y", Y}}, "T", "Text");
        rand("cota", {u"x1"_s, u"y1"_s, u"x2"_s, u"y2"_s, u"x3"_s, u"y3"_s, u"d"_s, u"ht"_s},
             {{"x1", X}, {"y1", Y}, {"x2", X}, {"y2", Y}, {"x3", X}, {"y3", Y}}, "K", "Dimension");
        return r;
    }();
    return t;
}

// The label depends on the field name alone, not on the shape kind: "h" reads as the height of a
// rectangle and of a text alike. A field that needs different wording for one kind cannot get it
// from this table.
const DictOrdonat<QString, QString>& ETICHETE_CAMPURI() {
    static const DictOrdonat<QString, QString> t = [] {
        DictOrdonat<QString, QString> r;
        // Coordinate names read the same in every language.
        auto literal = [&r](const char* c, const char* e) {
            r.seteaza(QString::fromLatin1(c), QString::fromLatin1(e));
        };
        auto tradus = [&r](const char* c, const char* e) {
            r.seteaza(QString::fromLatin1(c), tr(e));
        };
        literal("x", "X");
        literal("y", "Y");
        tradus("w", "Width");
        tradus("h", "Height");
        tradus("r", "Radius");
        tradus("cx", "Center X");
        tradus("cy", "Center Y");
        literal("x1", "X1");
        literal("y1", "Y1");
        literal("x2", "X2");
        literal("y2", "Y2");
        tradus("a1", "Start angle");
        tradus("a2", "End angle");
        tradus("a", "Angle");
        literal("x3", "X3");
        literal("y3", "Y3");
        tradus("d", "Line distance");
        tradus("ht", "Text size");
        tradus("r1", "Radius bottom-left");
        tradus("r2", "Radius bottom-right");
        tradus("r3", "Radius top-right");
        tradus("r4", "Radius top-left");
        tradus("rx", "Radius X");
        tradus("ry", "Radius Y");
        tradus("kx", "Letter width %");
        tradus("nx", "Copies in X");
        tradus("ny", "Copies in Y");
        tradus("px", "Step X");
        tradus("py", "Step Y");
        return r;
    }();
    return t;
}

namespace {
// The keys stay untranslated because they are the codes that drawings store, such as the
// orientation "h"; the labels alone go through `tr`. The callers keep the result in a static, so
// the labels are translated once per run.
DictOrdonat<QString, QString>
tabel_tradus(std::initializer_list<std::pair<const char*, const char*>> r) {
    DictOrdonat<QString, QString> t;
    for (const auto& [cheie, eticheta] : r)
        t.seteaza(QString::fromLatin1(cheie), tr(eticheta));
    return t;
}
} // namespace

const DictOrdonat<QString, QString>& ORIENTARI_COTA() {
    static const auto t =
        tabel_tradus({{"h", "Horizontal"}, {"v", "Vertical"}, {"a", "Aligned"}, {"u", "Angle"}});
    return t;
}

const DictOrdonat<QString, QString>& COTE_CONTUR() {
    static const auto t = tabel_tradus({{"st", "left edge"},
                                        {"dr", "right edge"},
                                        {"jos", "bottom edge"},
                                        {"sus", "top edge"},
                                        {"lat", "width"},
                                        {"inalt", "height"},
                                        {"mx", "middle in X"},
                                        {"my", "middle in Y"}});
    return t;
}

const DictOrdonat<QString, Latura>& LATURI() {
    static const DictOrdonat<QString, Latura> t = [] {
        DictOrdonat<QString, Latura> r;
        r.seteaza("st", {tr("Left"), "x", 0, 1});
        r.seteaza("dr", {tr("Right"), "x", 2, -1});
        r.seteaza("jos", {tr("Bottom"), "y", 1, 1});
        r.seteaza("sus", {tr("Top"), "y", 3, -1});
        return r;
    }();
    return t;
}

const DictOrdonat<QString, QString>& MUCHII() {
    static const auto t =
        tabel_tradus({{"st", "left"}, {"dr", "right"}, {"jos", "bottom"}, {"sus", "top"}});
    return t;
}

const QSet<QString>& SE_INTINDE() {
    static const QSet<QString> t{"arc", "polilinie", "dreptunghi", "cerc", "linie"};
    return t;
}

const DictOrdonat<QString, DictOrdonat<QString, CampuriAxa>>& CAMPURI_AXA() {
    static const DictOrdonat<QString, DictOrdonat<QString, CampuriAxa>> t = [] {
        DictOrdonat<QString, DictOrdonat<QString, CampuriAxa>> r;
        // Each listed kind gets both an "x" and a "y" entry, even where a list inside is empty, so
        // code that has found the kind can ask for either axis.
        auto rand = [&r](const char* tip, CampuriAxa x, CampuriAxa y) {
            r.seteaza(QString::fromLatin1(tip), {{"x", std::move(x)}, {"y", std::move(y)}});
        };
        rand("dreptunghi", {{"x"}, {"w"}}, {{"y"}, {"h"}});
        rand("polilinie", {{"x"}, {"w"}}, {{"y"}, {"h"}});
        rand("linie", {{}, {"x1", "x2"}}, {{}, {"y1", "y2"}});
        rand("cerc", {{"cx"}, {}}, {{"cy"}, {}});
        rand("arc", {{"cx"}, {}}, {{"cy"}, {}});
        rand("text", {{"x"}, {}}, {{"y"}, {}});
        rand("cota", {{}, {"x1", "x2", "x3"}}, {{}, {"y1", "y2", "y3"}});
        return r;
    }();
    return t;
}

const QStringList& CULORI_LAYER() {
    static const QStringList t{"#1f5fbf", "#c0392b", "#27884a", "#b9770e",
                               "#7d3c98", "#117a8b", "#555555"};
    return t;
}

const QStringList& RAZE_ELIPSA() {
    static const QStringList t{u"rx"_s, u"ry"_s};
    return t;
}

// The Forma constructor does not copy this default into the field map. A text without "kx" goes on
// lacking it, and `campuri_forma` names the field for texts nonetheless.
const Campuri& CAMPURI_IMPLICIT() {
    static const Campuri t{{u"kx"_s, u"100"_s}};
    return t;
}

const QStringList& MULTIPLICARE() {
    static const QStringList t{u"nx"_s, u"ny"_s, u"px"_s, u"py"_s};
    return t;
}

// The constructor adds these four to each shape that lacks them, so they are also written out with
// its fields. An entry read without them therefore differs from the shape made of it, and the
// shape gets a new entry when it is next written.
const Campuri& MULTIPLICARE_IMPLICIT() {
    static const Campuri t{
        {u"nx"_s, u"1"_s}, {u"ny"_s, u"1"_s}, {u"px"_s, u"0"_s}, {u"py"_s, u"0"_s}};
    return t;
}

namespace {
// Returns a reference into the static table, so it may be kept. An unknown kind throws instead of
// giving a default; the Forma constructor relies on this to refuse such a shape.
const TipForma& tip_forma(const QString& tip) {
    const TipForma* t = TIPURI().gaseste(tip);
    if (!t) throw EroareCheie(tr("Unknown shape kind: {tip}", {{"tip", tip}}));
    return *t;
}
} // namespace

const QStringList& campuri(const QString& tip) {
    return tip_forma(tip).campuri;
}
const DictOrdonat<QString, QString>& pozitionale(const QString& tip) {
    return tip_forma(tip).pozitionale;
}

// Starts from the fields of the kind and adds those that depend on the shape's content. One corner
// radius present in a rectangle is enough to list the whole set of them, so the result can name
// fields that the map does not hold. The multiplication fields are not listed, although the
// constructor puts them into each shape.
QStringList campuri_forma(const DateForma& f) {
    QStringList r = campuri(f.tip);
    if (f.tip == QLatin1String("dreptunghi") &&
        std::any_of(RAZE_COLTURI().begin(), RAZE_COLTURI().end(),
                    [&f](const QString& c) { return f.campuri.contine(c); }))
        r += RAZE_COLTURI();
    if (f.tip == QLatin1String("text")) r << QStringLiteral("kx");
    if (e_elipsa(f)) r += RAZE_ELIPSA();
    if (setat(f.gen)) r += generatoare::parametri(*f.gen);
    return r;
}

// The presence of "rx" decides, whatever its value: a circle whose "rx" is "0" counts as an
// ellipse. To turn an ellipse back into a circle the field has to be removed, not zeroed.
bool e_elipsa(const DateForma& f) {
    return (f.tip == CERC || f.tip == ARC) && f.campuri.contine(RAZE_ELIPSA().first());
}

// ---------------------------------------------------------------------------
// JSON helpers

bool adevarat(const Json& v) {
    // Follows the truth rules of a dynamic language: zero, empty text, empty containers and null
    // are false. Text is judged by its length alone, so "0" and "false" are both true, and a file
    // with "inchisa": "false" reads as a closed polyline.
    switch (v.type()) {
    case Json::value_t::null:
        return false;
    case Json::value_t::boolean:
        return v.get<bool>();
    case Json::value_t::number_integer:
        return v.get<int64_t>() != 0;
    case Json::value_t::number_unsigned:
        return v.get<uint64_t>() != 0;
    case Json::value_t::number_float:
        return v.get<double>() != 0.0;
    case Json::value_t::string:
        return !v.get_ref<const std::string&>().empty();
    case Json::value_t::array:
    case Json::value_t::object:
        return !v.empty();
    default:
        return true;
    }
}

// Field values are kept as text, while a file may hold them as numbers: 40 becomes "40". Flags and
// null turn into "True", "False" and "None", and lists or objects into compact JSON, so a
// conversion exists for each type and the caller needs no error path.
QString ca_text(const Json& v) {
    switch (v.type()) {
    case Json::value_t::string:
        return QString::fromStdString(v.get_ref<const std::string&>());
    case Json::value_t::number_integer:
        return QString::number(v.get<int64_t>());
    case Json::value_t::number_unsigned:
        return QString::number(v.get<uint64_t>());
    case Json::value_t::number_float:
        return numere::reprQ(v.get<double>());
    case Json::value_t::boolean:
        return v.get<bool>() ? QStringLiteral("True") : QStringLiteral("False");
    case Json::value_t::null:
        return QStringLiteral("None");
    default:
        // The replace handler swaps bytes that are not valid UTF-8 for a substitute character;
        // with the default handler the dump would throw on them.
        return QString::fromStdString(v.dump(-1, ' ', false, Json::error_handler_t::replace));
    }
}

std::optional<int64_t> ca_intreg(const Json& v) {
    switch (v.type()) {
    case Json::value_t::boolean:
        return v.get<bool>() ? 1 : 0;
    case Json::value_t::number_integer:
        return v.get<int64_t>();
    case Json::value_t::number_unsigned: {
        const uint64_t u = v.get<uint64_t>();
        if (u > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) return std::nullopt;
        return static_cast<int64_t>(u);
    }
    case Json::value_t::number_float: {
        // -2^63 is exact as a double; 2^63 is the first value beyond the range.
        const double x = std::trunc(v.get<double>());
        // The range has to be tested before the cast, because converting a double outside the
        // range of int64_t is undefined. Infinity and NaN pass through `trunc` unchanged and are
        // turned away by the same test.
        if (!std::isfinite(x) || x < -9223372036854775808.0 || x >= 9223372036854775808.0)
            return std::nullopt;
        return static_cast<int64_t>(x);
    }
    case Json::value_t::string:
        return numere::intreg_din_text(QString::fromStdString(v.get_ref<const std::string&>()));
    default:
        return std::nullopt;
    }
}

// The forgiving form: what cannot be read gives an empty result instead of an exception, and so do
// infinity and NaN held as numbers. The three-argument overload further down throws an error that
// names the shape.
std::optional<double> ca_real(const Json& v) {
    switch (v.type()) {
    case Json::value_t::boolean:
        return v.get<bool>() ? 1.0 : 0.0;
    case Json::value_t::number_integer:
        return static_cast<double>(v.get<int64_t>());
    case Json::value_t::number_unsigned:
        return static_cast<double>(v.get<uint64_t>());
    case Json::value_t::number_float: {
        const double x = v.get<double>();
        if (!std::isfinite(x)) return std::nullopt;
        return x;
    }
    case Json::value_t::string:
        return numere::real_din_text(QString::fromStdString(v.get_ref<const std::string&>()));
    default:
        return std::nullopt;
    }
}

namespace {
// Numbers and flags compare by value, as the dynamic language does (True == 1).
std::optional<double> ca_numar(const Json& v) {
    // Text gives nothing here, even "5", unlike in `ca_real`. Infinity and NaN pass through, and
    // since NaN is unequal to itself, a comparison built on this result is false for it.
    switch (v.type()) {
    case Json::value_t::boolean:
        return v.get<bool>() ? 1.0 : 0.0;
    case Json::value_t::number_integer:
        return static_cast<double>(v.get<int64_t>());
    case Json::value_t::number_unsigned:
        return static_cast<double>(v.get<uint64_t>());
    case Json::value_t::number_float:
        return v.get<double>();
    default:
        return std::nullopt;
    }
}
} // namespace

// Compares by value, so 1, 1.0 and true are equal, while the number 1 and the text "1" are not.
// Objects match whatever the order of their members; arrays have to match place by place.
bool egal(const Json& a, const Json& b) {
    if (a.is_number() || a.is_boolean() || b.is_number() || b.is_boolean()) {
        auto x = ca_numar(a), y = ca_numar(b);
        if (!x || !y) return false;
        // Two integers skip the conversion to double, under which 9007199254740992 and
        // 9007199254740993 would become the same number. `is_number_integer` is also true for
        // unsigned values, so a signed and an unsigned integer meet here too.
        if (a.is_number_integer() && b.is_number_integer() && !a.is_number_float() &&
            !b.is_number_float())
            return a == b; // exact, beyond 2^53 too
        return *x == *y;
    }
    if (a.type() != b.type()) return false;
    if (a.is_object()) {
        // With equal sizes and unique keys, finding each key of `a` in `b` proves that the key
        // sets are the same, so there is no need to walk `b` as well.
        if (a.size() != b.size()) return false;
        for (auto it = a.begin(); it != a.end(); ++it) {
            auto jt = b.find(it.key());
            if (jt == b.end() || !egal(*it, *jt)) return false;
        }
        return true;
    }
    if (a.is_array()) {
        if (a.size() != b.size()) return false;
        for (size_t i = 0; i < a.size(); ++i)
            if (!egal(a[i], b[i])) return false;
        return true;
    }
    return a == b;
}

namespace {

// Compares UTF-8 with UTF-16 without building a string, which matters because whole drawings pass
// through here. A JSON number is not equal to its text: an entry with 40 where the shape holds
// "40" counts as different and is written anew as text.
bool text_egal(const Json& j, const QString& s) {
    if (!j.is_string()) return false;
    const std::string& t = j.get_ref<const std::string&>();
    return QAnyStringView::equal(QStringView(s), QUtf8StringView(t.data(), t.size()));
}

// A member that is present and not null (a null reads as a missing member).
const Json* membru(const Json& d, const char* cheie) {
    // Points into `d`, so the result is good only until `d` is changed or destroyed.
    auto it = d.find(cheie);
    if (it == d.end() || it->is_null()) return nullptr;
    return &*it;
}

// Declared as not returning, so the functions that end with this call need no value to return
// after it. `nume` is the name of the shape being read, which tells the user where in the drawing
// to look.
[[noreturn]] void gresit(const QString& cheie, const QString& nume) {
    throw EroareFisier(tr("The value of \"{cheie}\" in the shape \"{nume}\" cannot be read.",
                          {{"cheie", cheie}, {"nume", nume}}));
}

// Takes a number, a flag or numeric text, with blanks around the text ignored: " 0.5 " gives 0.5.
// The decimal sign is a point whatever the system's language, so "0,5" throws.
double ca_real(const Json& v, const char* cheie, const QString& nume) {
    if (auto x = ca_numar(v)) return *x;
    if (v.is_string()) {
        bool ok = false;
        double x = QString::fromStdString(v.get_ref<const std::string&>()).trimmed().toDouble(&ok);
        if (ok) return x;
    }
    gresit(QString::fromLatin1(cheie), nume);
}

// Truncated toward zero, then reduced into 0..3.
int sferturi(const Json& v, const QString& nume) {
    if (v.is_boolean()) return v.get<bool>() ? 1 : 0;
    if (v.is_number_integer()) {
        if (v.is_number_unsigned()) return static_cast<int>(v.get<uint64_t>() % 4);
        return static_cast<int>(numere::mod(v.get<int64_t>(), int64_t{4}));
    }
    if (v.is_number_float()) {
        double x = v.get<double>();
        if (!std::isfinite(x)) gresit(QStringLiteral("img_rot"), nume);
        // `fmod` keeps the sign of its first argument, hence the correction below: -5.7 is cut to
        // -5, leaves -1 and ends as 3. Taking the remainder before the cast keeps large values
        // within the range of int.
        double m = std::fmod(std::trunc(x), 4.0);
        if (m < 0) m += 4.0;
        return static_cast<int>(m);
    }
    if (v.is_string()) {
        QString t = QString::fromStdString(v.get_ref<const std::string&>()).trimmed();
        qsizetype i = 0;
        bool minus = false;
        if (i < t.size() && (t[i] == u'-' || t[i] == u'+')) minus = t[i++] == u'-';
        if (i == t.size()) gresit(QStringLiteral("img_rot"), nume);
        int r = 0;
        // The remainder is taken after each digit, so text of any length is read without overflow.
        // "13" goes 1, then 13 % 4 = 1; with a minus sign the result is (4 - 1) % 4 = 3. A
        // character that is not a digit makes the value unreadable, so "1.5" as text throws
        // although 1.5 as a number does not.
        for (; i < t.size(); ++i) {
            if (t[i] < u'0' || t[i] > u'9') gresit(QStringLiteral("img_rot"), nume);
            r = (r * 10 + (t[i].unicode() - u'0')) % 4;
        }
        return minus ? (4 - r) % 4 : r;
    }
    gresit(QStringLiteral("img_rot"), nume);
}

Json puncte_json(const PuncteText& p) {
    Json a = Json::array();
    a.get_ref<Json::array_t&>().reserve(static_cast<size_t>(p.size()));
    for (const PunctText& pt : p) {
        Json q = Json::array();
        auto& v = q.get_ref<Json::array_t&>();
        v.reserve(static_cast<size_t>(pt.size()));
        for (qsizetype k = 0; k < pt.size(); ++k) {
            char b[64];
            // An empty answer means that the coordinate has to be taken from its QString form.
            // Otherwise the characters are copied into a string of their own at once, because the
            // scratch buffer `b` lasts for this turn of the loop only.
            const std::string_view c = cifre_punct(pt, k, b);
            v.emplace_back(c.empty() ? u8(pt.at(k)) : std::string(c));
        }
        a.push_back(std::move(q));
    }
    return a;
}

// Throws when the list or one of its points is not an array. The number of entries per point is
// neither checked nor completed here, so code that uses the points must look at their size first.
PuncteText puncte_din(const Json& a, const char* cheie, const QString& nume) {
    if (!a.is_array()) gresit(QString::fromLatin1(cheie), nume);
    PuncteText r;
    r.reserve(static_cast<qsizetype>(a.size()));
    for (const Json& p : a) {
        if (!p.is_array()) gresit(QString::fromLatin1(cheie), nume);
        PunctText pt;
        pt.reserve(static_cast<qsizetype>(p.size()));
        for (const Json& x : p)
            pt.append(ca_text(x));
        r.append(std::move(pt));
    }
    return r;
}

// Strict on types as well as values: a coordinate stored as a number makes the points differ from
// the shape's text. The sizes are compared before any element is read, which also keeps the
// indexing within bounds.
bool puncte_egale(const Json& a, const PuncteText& p) {
    if (!a.is_array() || a.size() != static_cast<size_t>(p.size())) return false;
    for (qsizetype i = 0; i < p.size(); ++i) {
        const Json& q = a[static_cast<size_t>(i)];
        const PunctText& pt = p[i];
        if (!q.is_array() || q.size() != static_cast<size_t>(pt.size())) return false;
        for (qsizetype k = 0; k < pt.size(); ++k)
            if (!text_egal(q[static_cast<size_t>(k)], pt[k])) return false;
    }
    return true;
}

bool lista_egala(const Json& a, const QStringList& l) {
    if (!a.is_array() || a.size() != static_cast<size_t>(l.size())) return false;
    for (qsizetype i = 0; i < l.size(); ++i)
        if (!text_egal(a[static_cast<size_t>(i)], l[i])) return false;
    return true;
}

bool inele_egale(const Json& a, const QList<PuncteText>& l) {
    if (!a.is_array() || a.size() != static_cast<size_t>(l.size())) return false;
    for (qsizetype i = 0; i < l.size(); ++i)
        if (!puncte_egale(a[static_cast<size_t>(i)], l[i])) return false;
    return true;
}

// A text map against a JSON object, as sets of pairs. Usually the orders
// agree and one walk suffices.
bool campuri_egale(const Json& o, const Campuri& c) {
    // Equal sizes are what allows the two iterators to advance together below and what makes a
    // one-sided lookup sufficient after a mismatch.
    if (!o.is_object() || o.size() != static_cast<size_t>(c.size())) return false;
    auto jt = o.begin();
    for (auto it = c.begin(); it != c.end(); ++it, ++jt) {
        const std::string& k = jt.key();
        if (QAnyStringView::equal(QStringView(it->first), QUtf8StringView(k.data(), k.size()))) {
            if (!text_egal(*jt, it->second)) return false;
            continue;
        }
        // Reached at the first key that is out of step. The whole object is then checked by
        // lookup, from its first member again, and this loop decides the result: {"x", "y"}
        // against {"y", "x"} still compares equal when the values agree.
        for (auto kt = o.begin(); kt != o.end(); ++kt) {
            const QString* v = c.gaseste(QString::fromStdString(kt.key()));
            if (!v || !text_egal(*kt, *v)) return false;
        }
        return true;
    }
    return true;
}

// `ref` is written even when empty, the other two only when set. `cota_egala` counts on this when
// it works out how many members to expect.
Json cota_json(const CotaBlocata& c) {
    Json o = Json::object();
    o["ref"] = u8(c.ref);
    if (c.muchie) o["muchie"] = u8(*c.muchie);
    if (c.d) o["d"] = u8(*c.d);
    return o;
}

bool cota_egala(const Json& o, const CotaBlocata& c) {
    if (!o.is_object()) return false;
    // The expected number of members: 1 for `ref` plus 1 for each optional part that is set, so a
    // dimension with an edge and no `d` has 2. Comparing the counts catches members that the
    // lookups below would not ask about.
    size_t n = 1 + (c.muchie ? 1 : 0) + (c.d ? 1 : 0);
    if (o.size() != n) return false;
    auto text = [&o](const char* k, const QString& s) {
        auto it = o.find(k);
        return it != o.end() && text_egal(*it, s);
    };
    return text("ref", c.ref) && (!c.muchie || text("muchie", *c.muchie)) &&
           (!c.d || text("d", *c.d));
}

bool cote_egale(const Json* o, const Cote& c) {
    // A null pointer stands for a missing or null "cote" member, which equals an empty map because
    // `to_dict` leaves an empty map out.
    if (!o) return c.empty();
    if (!o->is_object() || o->size() != static_cast<size_t>(c.size())) return false;
    for (auto it = o->begin(); it != o->end(); ++it) {
        const CotaBlocata* v = c.gaseste(QString::fromStdString(it.key()));
        if (!v || !cota_egala(*it, *v)) return false;
    }
    return true;
}

// d.get(cheie) == valoare, where an unset value and a missing or null member agree.
bool optional_egal(const Json& d, const char* cheie, const TextOptional& v) {
    const Json* j = membru(d, cheie);
    if (!j) return !v.has_value();
    return v.has_value() && text_egal(*j, *v);
}

// Drops a value that `setat` refuses, the same test that `to_dict` makes before it writes
// "umplere", "gen", "grup" and "imagine". "culoare" is written whenever it holds a value, so it is
// compared without passing through here.
TextOptional nevid(const TextOptional& s) {
    return setat(s) ? s : TextOptional();
}

// The fields of two shapes agree; shared buffers are taken as equal without
// reading them, which makes the check of an unchanged shape cheap.
bool acelasi_text(const QString& a, const QString& b) {
    return a.isSharedWith(b) || a == b;
}

bool aceleasi_liste(const QStringList& a, const QStringList& b) {
    if (a.isSharedWith(b)) return true;
    if (a.size() != b.size()) return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (!acelasi_text(a[i], b[i])) return false;
    return true;
}

bool aceleasi_puncte(const PuncteText& a, const PuncteText& b) {
    if (a.isSharedWith(b)) return true;
    if (a.size() != b.size()) return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (!(a[i] == b[i])) return false;
    return true;
}

// Walks both maps in step, so the same fields in another order count as different. That is
// harmless for the callers: a negative answer sends them to the slower comparison, not to a wrong
// result.
bool aceleasi_campuri(const Campuri& a, const Campuri& b) {
    if (a.size() != b.size()) return false;
    auto jt = b.begin();
    for (auto it = a.begin(); it != a.end(); ++it, ++jt)
        if (!acelasi_text(it->first, jt->first) || !acelasi_text(it->second, jt->second))
            return false;
    return true;
}

bool acelasi_optional(const TextOptional& a, const TextOptional& b) {
    return a.has_value() == b.has_value() && (!a || acelasi_text(*a, *b));
}

// A shape against its kept copy (or another record).
template <class A, class B> bool la_fel_rapid(const A& a, const B& b) {
    // True proves that the shapes are the same, false proves nothing and leads to the full check.
    // `copie_de` is left out because `to_dict` does not write it. A new member that `to_dict`
    // writes must be added here, or a change of it would go unnoticed and the old entry would be
    // handed out again.
    if (!acelasi_text(a.nume, b.nume) || !acelasi_text(a.tip, b.tip) ||
        !acelasi_text(a.layer, b.layer) || !aceleasi_campuri(a.campuri, b.campuri) ||
        !aceleasi_puncte(a.puncte, b.puncte) || a.inchisa != b.inchisa ||
        !acelasi_text(a.text, b.text) || !(a.cote == b.cote) || !aceleasi_liste(a.fixe, b.fixe) ||
        !acelasi_optional(a.umplere, b.umplere) || !acelasi_optional(a.culoare, b.culoare) ||
        !acelasi_text(a.orient, b.orient) || !acelasi_optional(a.gen, b.gen) ||
        !acelasi_text(a.font, b.font) || a.grosime != b.grosime || a.opacitate != b.opacitate ||
        !acelasi_optional(a.grup, b.grup) || !acelasi_optional(a.imagine, b.imagine) ||
        a.img_rot != b.img_rot || a.img_ogl != b.img_ogl)
        return false;
    if (!a.inele.isSharedWith(b.inele)) {
        if (a.inele.size() != b.inele.size()) return false;
        for (qsizetype i = 0; i < a.inele.size(); ++i)
            if (!aceleasi_puncte(a.inele[i], b.inele[i])) return false;
    }
    if (a.regula.has_value() != b.regula.has_value()) return false;
    return !a.regula || egal(*a.regula, *b.regula);
}

// Equality of two maps regardless of order: the same size, and each pair of `a` present in `b`.
template <class M> bool ca_multimi(const M& a, const M& b) {
    if (a.size() != b.size()) return false;
    for (const auto& [k, v] : a) {
        auto* w = b.gaseste(k);
        if (!w || !(*w == v)) return false;
    }
    return true;
}

} // namespace

// The full comparison behind `==`. Unlike `la_fel_rapid` it ignores the order of fields and of
// locked dimensions, and it takes `copie_de` into account. Rules are compared with `egal`, so 1
// and 1.0 inside them agree.
bool intern::egale(const VedereForma& a, const VedereForma& b) {
    auto regule = [](const std::optional<Json>& x, const std::optional<Json>& y) {
        return x.has_value() == y.has_value() && (!x || egal(*x, *y));
    };
    return a.nume == b.nume && a.tip == b.tip && a.layer == b.layer &&
           ca_multimi(a.campuri, b.campuri) && a.puncte == b.puncte && a.inchisa == b.inchisa &&
           a.text == b.text && ca_multimi(a.cote, b.cote) && a.fixe == b.fixe &&
           a.umplere == b.umplere && a.culoare == b.culoare && a.inele == b.inele &&
           a.orient == b.orient && a.gen == b.gen && a.font == b.font &&
           regule(a.regula, b.regula) && a.copie_de == b.copie_de && a.grosime == b.grosime &&
           a.opacitate == b.opacitate && a.grup == b.grup && a.imagine == b.imagine &&
           a.img_rot == b.img_rot && a.img_ogl == b.img_ogl;
}

bool operator==(const DateForma& a, const DateForma& b) {
    return intern::egale(a, b);
}

// ---------------------------------------------------------------------------
// Forma

namespace {

// The texts every shape repeats: the kinds, their field names, the names of
// the radii, multiplication and generator fields and their defaults, the
// default layer and orientation. Never changed once built, so the reader's
// threads look up in it at once.
const QSet<QString>& texte_comune() {
    static const QSet<QString> t = [] {
        QSet<QString> s{u"0"_s, u"CONTUR"_s, u"h"_s};
        auto lista = [&s](const QStringList& l) {
            for (const QString& x : l)
                s.insert(x);
        };
        auto perechi = [&s](const Campuri& c) {
            for (const auto& [k, v] : c) {
                s.insert(k);
                s.insert(v);
            }
        };
        for (const auto& [k, tf] : TIPURI()) {
            s.insert(k);
            lista(tf.campuri);
        }
        lista(RAZE_COLTURI());
        lista(RAZE_ELIPSA());
        perechi(CAMPURI_IMPLICIT());
        perechi(MULTIPLICARE_IMPLICIT());
        for (const auto& [k, g] : generatoare::GENERATOARE()) {
            s.insert(k);
            for (const generatoare::Parametru& p : g.parametri) {
                s.insert(p.cheie);
                s.insert(p.implicit);
            }
        }
        return s;
    }();
    return t;
}

// A text that equals a common one becomes that one: a drawing read or
// rebuilt from its entries would hold a copy of each name per shape, or a
// few copies where a reader shares its recent texts. A literal holds no heap.
void comun(QString& s) {
    if (!s.data_ptr().d_ptr()) return;
    const QSet<QString>& t = texte_comune();
    if (auto it = t.constFind(s); it != t.cend()) s = *it;
}

} // namespace

// Makes a shape complete: after construction it holds each field of its kind, of its generator and
// of the multiplication. Values that were given win, since a default is added only where the key
// is absent. The order of the three steps decides the order of the added fields and so that of the
// written ones. An unknown kind or generator throws.
Forma::Forma(DateForma date) : DateForma(std::move(date)) {
    comun(tip);
    comun(layer);
    comun(orient);
    const TipForma& t = tip_forma(tip);
    for (const QString& c : t.campuri)
        if (!campuri.contine(c)) campuri.seteaza(c, QStringLiteral("0"));
    if (setat(gen)) {
        DictOrdonat<QString, QString> impl;
        // The generator module reports an unknown name with an exception type of its own. It is
        // turned into the type that `tip_forma` throws, so a caller catches one type for both
        // mistakes.
        try {
            impl = generatoare::implicite(*gen);
        } catch (const generatoare::EroareCheie&) {
            throw EroareCheie(tr("Unknown generator: {gen}", {{"gen", *gen}}));
        }
        for (const auto& [k, v] : impl)
            if (!campuri.contine(k)) campuri.seteaza(k, v);
    }
    for (const auto& [k, v] : MULTIPLICARE_IMPLICIT())
        if (!campuri.contine(k)) campuri.seteaza(k, v);
    // A table shared with another holder is left as it is: made its own to
    // share the texts, it would cost more than it saves.
    if (!campuri.impartit())
        for (auto&& [k, v] : campuri)
            comun(v);
    // Grown one field at a time: the room left over, a few fields a shape,
    // adds up over a large drawing. Its names are then held once for every
    // shape with the same fields.
    campuri.strange();
}

namespace {
// Packs the arguments so that the second constructor can delegate to the first, which keeps the
// filling of defaults in one place.
DateForma date_forma(QString nume, QString tip, QString layer, Campuri campuri,
                     std::optional<QString> gen) {
    DateForma d;
    d.nume = std::move(nume);
    d.tip = std::move(tip);
    d.layer = std::move(layer);
    d.campuri = std::move(campuri);
    d.gen = std::move(gen);
    return d;
}
} // namespace

Forma::Forma(QString nume_, QString tip_, QString layer_, Campuri campuri_,
             std::optional<QString> gen_)
    : Forma(date_forma(std::move(nume_), std::move(tip_), std::move(layer_), std::move(campuri_),
                       std::move(gen_))) {}

// Leaves out what `from_dict` would supply by itself, such as an opacity of 1, an empty font or an
// empty list. Each such condition has its counterpart in `_la_fel`, so the two must be changed
// together. The order of the members counts as well, because `intrare_noua` compares a new entry
// with the old one byte for byte.
Json Forma::to_dict() const {
    Json d = Json::object();
    // Name, kind, layer, fields and a few more: no growing one member at a time.
    d.get_ref<Json::object_t&>().reserve(8);
    d["nume"] = u8(nume);
    d["tip"] = u8(tip);
    d["layer"] = u8(layer);
    Json c = Json::object();
    auto& co = c.get_ref<Json::object_t&>();
    co.reserve(static_cast<size_t>(campuri.size()));
    // The keys of a field map are unique: no lookup per member.
    for (const auto& [k, v] : campuri)
        co.Container::emplace_back(u8(k), u8(v));
    d["campuri"] = std::move(c);
    // Both members are written even for an empty polyline, and `_la_fel` treats an entry of this
    // kind without them as different.
    if (tip == QLatin1String("polilinie")) {
        d["puncte"] = puncte_json(puncte);
        d["inchisa"] = inchisa;
    }
    if (scrie_text(*this)) d["text"] = u8(text);
    if (!cote.empty()) {
        Json o = Json::object();
        for (const auto& [k, v] : cote)
            o[u8(k)] = cota_json(v);
        d["cote"] = std::move(o);
    }
    if (!fixe.isEmpty()) {
        Json a = Json::array();
        for (const QString& s : fixe)
            a.push_back(u8(s));
        d["fixe"] = std::move(a);
    }
    if (setat(umplere)) d["umplere"] = u8(*umplere);
    if (culoare) d["culoare"] = u8(*culoare);
    if (!inele.isEmpty()) {
        Json a = Json::array();
        for (const PuncteText& r : inele)
            a.push_back(puncte_json(r));
        d["inele"] = std::move(a);
    }
    if (tip == QLatin1String("cota")) d["orient"] = u8(orient);
    if (setat(gen)) d["gen"] = u8(*gen);
    if (!font.isEmpty()) d["font"] = u8(font);
    if (regula && adevarat(*regula)) d["regula"] = *regula;
    if (grosime && *grosime != 0.0) d["grosime"] = *grosime;
    if (opacitate < 1.0) d["opacitate"] = opacitate;
    if (setat(grup)) d["grup"] = u8(*grup);
    // Rotation and mirroring have a meaning only with a picture, so without one they are not
    // saved. The rotation is reduced to quarter turns first: 5 is written as 1, and 4 is not
    // written at all.
    if (setat(imagine)) {
        d["imagine"] = u8(*imagine);
        if (int r = rot4(img_rot); r != 0) d["img_rot"] = r;
        if (img_ogl) d["img_ogl"] = true;
    }
    return d;
}

// Keeps the entry as compact bytes and the name beside them, so that the name can be read without
// decoding the rest. The name stays empty when the member is missing, null or not text; the bytes
// still hold what was there.
DateIntrare::DateIntrare(const Json& j) : octeti_(Json::to_cbor(j)) {
    if (const Json* n = j.is_object() ? membru(j, "nume") : nullptr; n && n->is_string())
        nume_ = QString::fromStdString(n->get_ref<const std::string&>());
    octeti_.shrink_to_fit();
}

namespace {
// The same plain ASCII text, told without converting either.
bool ascii_egal(const std::string& t, const QString& s) {
    // A non-ASCII name gives false even when the texts are the same, so false means "not settled"
    // and the caller has to convert and compare. Equal sizes also keep the index within `s`.
    if (t.size() != static_cast<size_t>(s.size())) return false;
    for (size_t i = 0; i < t.size(); ++i) {
        const auto c = static_cast<unsigned char>(t[i]);
        if (c >= 0x80 || s[static_cast<qsizetype>(i)].unicode() != c) return false;
    }
    return true;
}
} // namespace

DateIntrare::DateIntrare(const Json& j, const QString& nume) : octeti_(Json::to_cbor(j)) {
    if (const Json* n = j.is_object() ? membru(j, "nume") : nullptr; n && n->is_string()) {
        const std::string& t = n->get_ref<const std::string&>();
        // A name that is no valid UTF-16 is written otherwise: read it back.
        QString citit = ascii_egal(t, nume) ? nume : QString::fromStdString(t);
        // When the names agree the caller's string is taken, so that the entry shares the buffer
        // of the shape's name instead of holding a second copy.
        nume_ = citit == nume ? nume : std::move(citit);
    }
    octeti_.shrink_to_fit();
}

Json DateIntrare::json() const {
    // Decodes the whole entry at each call and keeps nothing, so a caller that needs several
    // members should hold on to the result.
    return Json::from_cbor(octeti_);
}

Intrare intrare_din(const Json& j) {
    return std::make_shared<const DateIntrare>(j);
}

Intrare intrare_din(const Json& j, const QString& nume) {
    return std::make_shared<const DateIntrare>(j, nume);
}

bool egal(const DateIntrare& a, const DateIntrare& b) {
    // Goes from the cheapest test to the dearest: the same object, the same bytes, then the
    // decoded values. The last one is needed because entries may differ in bytes and still be
    // equal, for instance through the order of their members or 1 against 1.0.
    return &a == &b || a.acelasi_text(b) || egal(a.json(), b.json());
}

bool Forma::_la_fel(const DateIntrare& d) const {
    // The snapshot vouches for the one entry it was stored with, hence the comparison of
    // addresses. For another entry, or after a change to the shape, the entry is decoded and
    // compared member by member.
    if (stare_date_ && stare_intrare_.get() == &d && la_fel_rapid(*this, VedereForma(*stare_date_)))
        return true;
    return _la_fel(d.json());
}

// Answers whether writing the shape would give `d`, without writing it. The tests follow the
// conditions of `to_dict`: a member that is left out there has to be missing or null here, and one
// that is written has to be present and equal.
bool Forma::_la_fel(const Json& d) const {
    if (!d.is_object()) return false;
    auto txt = [&d](const char* k, const QString& s) {
        auto it = d.find(k);
        return it != d.end() && text_egal(*it, s);
    };
    if (!txt("nume", nume) || !txt("tip", tip) || !txt("layer", layer)) return false;
    auto c = d.find("campuri");
    if (c == d.end() || !campuri_egale(*c, campuri)) return false;
    if (tip == QLatin1String("polilinie")) {
        auto i = d.find("inchisa");
        // Compared as a number, so both true and 1 match a closed polyline. Text gives no number
        // and therefore never matches.
        if (i == d.end() || ca_numar(*i) != std::optional<double>(inchisa ? 1.0 : 0.0))
            return false;
        auto p = d.find("puncte");
        if (p == d.end() || !puncte_egale(*p, puncte)) return false;
    }
    if (tip == QLatin1String("text") && !txt("text", text)) return false;
    if (tip == QLatin1String("cota")) {
        const Json* t = membru(d, "text");
        if (t ? text.isEmpty() || !text_egal(*t, text) : !text.isEmpty()) return false;
    }
    if (!cote_egale(membru(d, "cote"), cote)) return false;
    const Json* f = membru(d, "fixe");
    if (f ? !lista_egala(*f, fixe) : !fixe.isEmpty()) return false;
    if (!optional_egal(d, "umplere", nevid(umplere)) || !optional_egal(d, "culoare", culoare))
        return false;
    const Json* in = membru(d, "inele");
    if (in ? !inele_egale(*in, inele) : !inele.isEmpty()) return false;
    if (tip == QLatin1String("cota") && !txt("orient", orient)) return false;
    if (!optional_egal(d, "gen", nevid(gen))) return false;
    const Json* fo = membru(d, "font");
    if (fo ? !text_egal(*fo, font) : !font.isEmpty()) return false;
    const Json* r = membru(d, "regula");
    bool are_regula = regula && adevarat(*regula);
    // Two cases in one line, as in the tests around it: with the member present the shape needs an
    // equal rule, and with the member absent the shape must have none. An empty rule counts as
    // none, because it is not written.
    if (r ? !(are_regula && egal(*r, *regula)) : are_regula) return false;
    const Json* g = membru(d, "grosime");
    bool are_grosime = grosime && *grosime != 0.0;
    if (g ? !(are_grosime && ca_numar(*g) == grosime) : are_grosime) return false;
    const Json* o = membru(d, "opacitate");
    // An opacity of 1 or more is not written, so it is compared as 1: a shape with 1.2 agrees with
    // an entry that lacks the member.
    double opac = opacitate < 1.0 ? opacitate : 1.0;
    if (o ? ca_numar(*o) != std::optional<double>(opac) : opac != 1.0) return false;
    if (!optional_egal(d, "grup", nevid(grup)) || !optional_egal(d, "imagine", nevid(imagine)))
        return false;
    if (!setat(imagine)) return true;
    const Json* ir = membru(d, "img_rot");
    if ((ir ? ca_numar(*ir) : std::optional<double>(0.0)) != static_cast<double>(rot4(img_rot)))
        return false;
    const Json* io = membru(d, "img_ogl");
    return (io ? ca_numar(*io) : std::optional<double>(0.0)) == (img_ogl ? 1.0 : 0.0);
}

namespace {

// The remembered entry while the shape's state tells it unchanged, else the
// shape written anew, which is still the remembered entry when its bytes are:
// a changed shape is written once, its old entry never read back.
Intrare intrare_noua(const Forma& f, const Intrare& salvata, bool rapid) {
    if (salvata && rapid) return salvata;
    Intrare nou = intrare_din(f.to_dict(), f.nume);
    // Handing back the old pointer when the bytes agree matters beyond saving memory, because
    // `Document::from_dict` recognises a shape by the address of its entry.
    return salvata && salvata->acelasi_text(*nou) ? salvata : nou;
}

} // namespace

// Leaves the shape's memory as it is, so it works on a const shape, but a changed shape is written
// again at each call. `to_dict_memo` is the form that stores the result.
Intrare Forma::intrare() const {
    return intrare_noua(*this, _intrare_salvata,
                        stare_date_ && stare_intrare_ == _intrare_salvata &&
                            la_fel_rapid(*this, VedereForma(*stare_date_)));
}

// The entry must describe the shape as it is now, because the snapshot taken here vouches for it
// from then on. Setting `_intrare_salvata` alone, as `Document::from_dict` does for a new shape,
// leaves the fast check off until a full one has succeeded.
void Forma::retine(Intrare intrare) {
    _intrare_salvata = intrare;
    stare_intrare_ = std::move(intrare);
    stare_date_ = instantaneu();
}

// Reuses the last snapshot while the shape still holds the same buffers. Two threads may get here
// together and each build one; the later store stays, and both callers hold a valid snapshot. The
// release and acquire pair makes the finished contents visible along with the pointer.
std::shared_ptr<const InstantaneuForma> Forma::instantaneu() const {
    std::shared_ptr<const InstantaneuForma> d = instantaneu_.p.load(std::memory_order_acquire);
    if (d && aceleasi_buffere(*d, *this)) return d;
    d = std::make_shared<const InstantaneuForma>(*this);
    instantaneu_.p.store(d, std::memory_order_release);
    return d;
}

Intrare Forma::to_dict_memo() {
    const bool rapid = stare_date_ && stare_intrare_ == _intrare_salvata &&
                       la_fel_rapid(*this, VedereForma(*stare_date_));
    Intrare e = intrare_noua(*this, _intrare_salvata, rapid);
    // Checked the long way: remember the state so the next check is cheap.
    if (!rapid) retine(std::move(e));
    // Right on both paths: `retine` has just stored the entry, or the fast check has confirmed the
    // stored one.
    return _intrare_salvata;
}

// Gives the copy an entry object of its own, at another address, so that a lookup by entry address
// can tell the copy from its source. The snapshot can be shared because it is const.
void Forma::_copiaza_memo_din(const Forma& alta) {
    stare_intrare_.reset();
    stare_date_.reset();
    _intrare_salvata.reset();
    if (!alta._intrare_salvata) return;
    _intrare_salvata = std::make_shared<const DateIntrare>(*alta._intrare_salvata);
    if (alta.stare_date_ && alta.stare_intrare_ == alta._intrare_salvata) {
        // Has to be the new entry and not the source's: the fast check compares this pointer with
        // `_intrare_salvata` and would fail on each call otherwise.
        stare_intrare_ = _intrare_salvata;
        stare_date_ = alta.stare_date_;
    }
}

// Requires a name and a kind; the other members have defaults, and null reads as missing. Scalars
// are taken leniently through `ca_text`, while a container of the wrong type throws an error with
// the shape's name. The kind and the generator are checked at the end, by the constructor.
FormaPtr Forma::from_dict(const Json& d) {
    if (!d.is_object()) throw EroareFisier(tr("A shape entry is not an object."));
    const Json* jn = membru(d, "nume");
    const Json* jt = membru(d, "tip");
    if (!jn || !jt)
        throw EroareFisier(tr("A shape entry lacks \"{cheie}\".",
                              {{"cheie", jn ? QStringLiteral("tip") : QStringLiteral("nume")}}));
    DateForma f;
    f.nume = ca_text(*jn);
    f.tip = ca_text(*jt);
    // A reference to the member of `f` for the error messages. It is not used after `f` is moved
    // from in the last statement, and code added below that point must not use it either.
    const QString& nume = f.nume;
    auto text = [&d](const char* k, QString implicit) {
        const Json* j = membru(d, k);
        return j ? ca_text(*j) : implicit;
    };
    auto optional = [&d](const char* k) -> std::optional<QString> {
        const Json* j = membru(d, k);
        if (!j) return std::nullopt;
        return ca_text(*j);
    };
    f.layer = text("layer", QStringLiteral("CONTUR"));
    if (const Json* c = membru(d, "campuri")) {
        if (!c->is_object()) gresit(QStringLiteral("campuri"), nume);
        for (auto it = c->begin(); it != c->end(); ++it)
            f.campuri.seteaza(QString::fromStdString(it.key()), ca_text(*it));
    }
    if (const Json* p = membru(d, "puncte")) f.puncte = puncte_din(*p, "puncte", nume);
    if (const Json* i = membru(d, "inchisa")) f.inchisa = adevarat(*i);
    f.text = text("text", QString());
    if (const Json* c = membru(d, "cote")) {
        if (!c->is_object()) gresit(QStringLiteral("cote"), nume);
        for (auto it = c->begin(); it != c->end(); ++it) {
            if (!it->is_object()) gresit(QStringLiteral("cote"), nume);
            CotaBlocata cb;
            // A locked dimension without a "ref" is accepted and keeps an empty one; the other two
            // parts stay unset when absent.
            if (const Json* r = membru(*it, "ref")) cb.ref = ca_text(*r);
            if (const Json* m = membru(*it, "muchie")) cb.muchie = ca_text(*m);
            if (const Json* x = membru(*it, "d")) cb.d = ca_text(*x);
            f.cote.seteaza(QString::fromStdString(it.key()), std::move(cb));
        }
    }
    if (const Json* x = membru(d, "fixe")) {
        if (!x->is_array()) gresit(QStringLiteral("fixe"), nume);
        for (const Json& a : *x)
            f.fixe.append(ca_text(a));
    }
    f.umplere = optional("umplere");
    f.culoare = optional("culoare");
    if (const Json* x = membru(d, "inele")) {
        if (!x->is_array()) gresit(QStringLiteral("inele"), nume);
        for (const Json& r : *x)
            f.inele.append(puncte_din(r, "inele", nume));
    }
    f.orient = text("orient", QStringLiteral("h"));
    f.gen = optional("gen");
    f.font = text("font", QString());
    // The truth test comes first, so false, 0 or {} means "no rule", while another value that is
    // not an object is refused.
    if (const Json* r = membru(d, "regula"); r && adevarat(*r)) {
        if (!r->is_object()) gresit(QStringLiteral("regula"), nume);
        f.regula = *r;
    }
    // Zero leaves the thickness unset, which matches `to_dict`, where zero is not written. The
    // text "0" is not empty, so it passes the test and is stored as 0.0, and is then left out on
    // writing as well.
    if (const Json* g = membru(d, "grosime"); g && adevarat(*g))
        f.grosime = ca_real(*g, "grosime", nume);
    if (const Json* o = membru(d, "opacitate")) f.opacitate = ca_real(*o, "opacitate", nume);
    f.grup = optional("grup");
    f.imagine = optional("imagine");
    if (const Json* r = membru(d, "img_rot")) f.img_rot = sferturi(*r, nume);
    if (const Json* o = membru(d, "img_ogl")) f.img_ogl = adevarat(*o);
    return std::make_shared<Forma>(std::move(f));
}

// ---------------------------------------------------------------------------
// Other records

bool ImagineFundal::operator==(const ImagineFundal& o) const {
    return date == o.date && egal(membri, o.membri);
}

namespace {
// Source of the numbers that identify the contents of a name set; atomic because sets may be made
// on several threads. Counting up before use makes the first number 1, which leaves 0 to mean "no
// set yet" in MemoNume.
std::atomic<uint64_t> serie_nume{0};
uint64_t id_nou() {
    return ++serie_nume;
}
} // namespace

MultimeNume::MultimeNume() : id_(id_nou()) {}
// A copy gets a number of its own, since from here on the two sets can change apart and what
// `nume_nou` remembers for one need not hold for the other.
MultimeNume::MultimeNume(const MultimeNume& o) : nume_(o.nume_), id_(id_nou()) {}
// The number travels with the names, so searches remembered for them stay usable. The source is
// left with other contents and therefore needs a new number.
MultimeNume::MultimeNume(MultimeNume&& o) noexcept : nume_(std::move(o.nume_)), id_(o.id_) {
    o.id_ = id_nou();
}
MultimeNume::MultimeNume(std::initializer_list<QString> nume) : nume_(nume), id_(id_nou()) {}
MultimeNume& MultimeNume::operator=(const MultimeNume& o) {
    if (this != &o) {
        nume_ = o.nume_;
        id_ = id_nou();
    }
    return *this;
}
MultimeNume& MultimeNume::operator=(MultimeNume&& o) noexcept {
    if (this != &o) {
        nume_ = std::move(o.nume_);
        id_ = o.id_;
        o.id_ = id_nou();
    }
    return *this;
}
bool MultimeNume::remove(const QString& n) {
    if (!nume_.remove(n)) return false;
    // A removed name may free a number below the point where `nume_nou` would resume. With D1, D2
    // and D3 taken and D2 removed, the new number makes the search start at 1 again and find D2;
    // the old one would have skipped it.
    id_ = id_nou();
    return true;
}

// ---------------------------------------------------------------------------
// Forme

void Forme::append(FormaPtr f) {
    // The other editing methods below begin with the same call. `index_nume` goes on using its
    // table for as long as `idx_` is set, so a new method that alters `lista_` has to announce the
    // change too.
    _schimbat();
    lista_.append(std::move(f));
}
void Forme::append(const QList<FormaPtr>& l) {
    _schimbat();
    lista_.append(l);
}
void Forme::insert(qsizetype i, FormaPtr f) {
    _schimbat();
    lista_.insert(i, std::move(f));
}
void Forme::replace(qsizetype i, FormaPtr f) {
    _schimbat();
    lista_.replace(i, std::move(f));
}
void Forme::removeAt(qsizetype i) {
    _schimbat();
    lista_.removeAt(i);
}
void Forme::remove(qsizetype i, qsizetype n) {
    _schimbat();
    lista_.remove(i, n);
}
FormaPtr Forme::takeAt(qsizetype i) {
    _schimbat();
    return lista_.takeAt(i);
}
bool Forme::removeOne(const FormaPtr& f) {
    _schimbat();
    return lista_.removeOne(f);
}
void Forme::clear() {
    _schimbat();
    lista_.clear();
}
// Announces the change once, at the call. A reference kept past a later lookup by name would alter
// the list behind the index, so ask for it again before further edits.
QList<FormaPtr>& Forme::modifica() {
    _schimbat();
    return lista_;
}

// Built at the first lookup after a change and then kept. It maps names to places in the list as
// they were at that time; a shape renamed directly through its pointer leaves a stale entry, which
// `Document::forma_ptr` allows for. The list must hold no null pointers.
const QHash<QString, qsizetype>& Forme::index_nume() const {
    if (!idx_) {
        QHash<QString, qsizetype> h;
        h.reserve(lista_.size());
        // With duplicate names the first shape in list order wins.
        for (qsizetype i = 0; i < lista_.size(); ++i)
            if (!h.contains(lista_[i]->nume)) h.insert(lista_[i]->nume, i);
        idx_ = std::move(h);
    }
    return *idx_;
}

// ---------------------------------------------------------------------------
// Document

Document::Document() : layere{Layer{QStringLiteral("CONTUR")}} {}
Document::Document(QList<Layer> layere_) : layere(std::move(layere_)) {}

FormaPtr Document::forma_ptr(const QString& nume) const {
    const auto& idx = forme.index_nume();
    auto it = idx.constFind(nume);
    if (it != idx.cend()) {
        const FormaPtr& f = forme.at(*it);
        // The index may be out of date, because `nume` can be changed without the list knowing. A
        // hit is trusted only if the shape found still bears the name.
        if (f->nume == nume) return f;
    }
    // The slow path for a missing or stale index entry. A name that no shape has costs a full walk
    // here at each call.
    for (const FormaPtr& f : forme) {
        if (f->nume == nume) {
            // The name was found by walking although the index had it wrong or not at all, so the
            // index is given up and the next lookup builds a new one.
            forme._schimbat();
            return f;
        }
    }
    return nullptr;
}

Forma* Document::forma(const QString& nume) const {
    return forma_ptr(nume).get();
}

// The pointer leads into the list itself and stops being valid when a layer is added or removed.
Layer* Document::layer(const QString& nume) {
    for (Layer& l : layere)
        if (l.nume == nume) return &l;
    return nullptr;
}
const Layer* Document::layer(const QString& nume) const {
    for (const Layer& l : layere)
        if (l.nume == nume) return &l;
    return nullptr;
}

Layer& Document::asigura_layer(const QString& nume) {
    if (Layer* l = layer(nume)) return *l;
    const QStringList& c = CULORI_LAYER();
    // The colour follows from the number of layers before the new one: the second layer gets
    // "#c0392b", and with 7 layers present 7 % 7 = 0 brings the first colour again. The returned
    // reference is good until the list next changes.
    layere.append(Layer{nume, c[layere.size() % c.size()]});
    return layere.last();
}

// Shapes and variables share one set of names, so an automatic shape name cannot coincide with a
// variable that formulas mention.
MultimeNume Document::nume_folosite() const {
    MultimeNume s;
    for (const FormaPtr& f : forme)
        s.insert(f->nume);
    for (const Variabila& v : variabile)
        s.insert(v.nume);
    return s;
}

namespace {
// The last search of each prefix against the set it was made with.
struct MemoNume {
    std::mutex m;
    uint64_t id = 0;
    // For each prefix, the number at which its next search begins; the numbers below it were found
    // taken.
    QHash<QString, int64_t> urmator;
};
MemoNume& memo_nume() {
    static MemoNume m;
    return m;
}
} // namespace

// Finds the lowest free number from 1 and remembers where it stopped, so naming many shapes
// against one set does not count from 1 each time. With D1 and D2 taken it returns D3; once the
// caller has inserted D3, the next search starts at 3 and returns D4. The caller has to do that
// insertion, otherwise the same name comes back. The lock covers the search because the memory is
// shared by the whole program.
QString Document::nume_nou(const QString& prefix, const MultimeNume& folosite) {
    MemoNume& memo = memo_nume();
    std::lock_guard blocare(memo.m);
    if (memo.id != folosite.id()) {
        memo.id = folosite.id();
        memo.urmator.clear();
    }
    int64_t i = memo.urmator.value(prefix, 1);
    while (folosite.contains(prefix + QString::number(i)))
        ++i;
    // Stores the number just given out rather than the one after it, because the caller may decide
    // not to use the name.
    memo.urmator.insert(prefix, i);
    return prefix + QString::number(i);
}

QString Document::nume_nou(const QString& prefix) const {
    // Collects the used names into a new set at each call, so nothing remembered carries over. For
    // several names in a row, build the set once and use the static form.
    return nume_nou(prefix, nume_folosite());
}

FormaPtr Document::adauga(FormaPtr f) {
    // An empty name, or one that a shape or a variable already has, is replaced by an automatic
    // one. The change is made in the caller's own shape, so the name should be read back after the
    // call.
    if (f->nume.isEmpty() || nume_folosite().contains(f->nume))
        f->nume = nume_nou(tip_forma(f->tip).litera);
    asigura_layer(f->layer);
    forme.append(f);
    return f;
}

// Removes shapes only. Formulas, rules and locked dimensions that mention a deleted name are left
// as they are; `folosesc` tells beforehand which shapes those are.
void Document::sterge(const QSet<QString>& nume) {
    QList<FormaPtr> rest;
    rest.reserve(forme.size());
    for (const FormaPtr& f : forme)
        if (!nume.contains(f->nume)) rest.append(f);
    forme = Forme(std::move(rest));
}

// Used by `_din_parti` to decide the parametric flag of a drawing that does not state it. The loop
// ends at the first sign of a formula, a locked dimension or a rule.
bool Document::are_formule() const {
    if (!variabile.isEmpty()) return true;
    for (const FormaPtr& f : forme) {
        if (!f->cote.empty() || (f->regula && adevarat(*f->regula))) return true;
        for (const auto& [k, v] : f->campuri) {
            QString t = v.trimmed();
            if (!t.isEmpty() && formule::e_formula(t)) return true;
        }
    }
    return false;
}

// ---------------------------------------------------------------------------
// Renaming

namespace {
template <class Schimba> PuncteText puncte_redenumite(const PuncteText& p, const Schimba& schimba) {
    PuncteText r;
    r.reserve(p.size());
    for (const PunctText& pt : p) {
        PunctText q;
        q.reserve(pt.size());
        // The first four entries of a point are formulas and are renamed; what follows is copied
        // unchanged. `folosesc` uses the same limit, and the two have to stay in step.
        for (qsizetype i = 0; i < pt.size(); ++i)
            q.append(i < 4 ? schimba(pt[i]) : pt[i]);
        r.append(std::move(q));
    }
    return r;
}

// Works with two functions because a name occurs in two ways: `ref` replaces a whole name,
// `schimba` replaces mentions inside a formula. The single and the multiple rename differ in these
// two functions alone.
template <class Schimba, class Ref>
void redenumeste_in(Forma& f, const Schimba& schimba, const Ref& ref) {
    f.nume = ref(f.nume);
    for (auto&& [k, v] : f.campuri)
        v = schimba(v);
    f.puncte = puncte_redenumite(f.puncte, schimba);
    for (auto& [k, c] : f.cote) {
        c.ref = ref(c.ref);
        // An unset `d` goes in as "0", so it holds a value after a rename.
        c.d = schimba(c.d.value_or(QStringLiteral("0")));
    }
}

// The shape-name lists of the CAM operations, in place.
void redenumeste_cam(Json& cam, const QString& vechi, const QString& nou) {
    // Does nothing unless there is a list of operations, and passes over operations or name lists
    // of an unexpected type without touching them.
    if (!cam.is_object() || cam.empty()) return;
    auto op = cam.find("operatii");
    if (op == cam.end() || !op->is_array()) return;
    const std::string v = u8(vechi), n = u8(nou);
    for (Json& o : *op) {
        if (!o.is_object()) continue;
        for (const char* cheie : {"forme", "ordine_forme"}) {
            auto it = o.find(cheie);
            if (it == o.end()) {
                // Every operation ends up with a list of its own; the manual
                // order stays absent when it was.
                if (std::string_view(cheie) == "forme") o["forme"] = Json::array();
                continue;
            }
            if (!it->is_array()) continue;
            // Entries are compared as whole names, so renaming "D1" leaves "D10" alone. Entries
            // that are not text are carried over, and the order stays the same.
            Json l = Json::array();
            for (const Json& x : *it)
                l.push_back(x.is_string() && x.get_ref<const std::string&>() == v ? Json(n) : x);
            *it = std::move(l);
        }
    }
}
} // namespace

void redenumeste_in_forma(Forma& f, const QString& vechi, const QString& nou) {
    redenumeste_in(
        f, [&](const QString& t) { return formule::redenumeste(t, vechi, nou); },
        [&](const QString& n) { return n == vechi ? nou : n; });
}

void redenumeste_in_forma_mult(Forma& f, const QHash<QString, QString>& harta) {
    redenumeste_in(
        f, [&](const QString& t) { return formule::redenumeste_mult(t, harta); },
        [&](const QString& n) { return harta.value(n, n); });
}

// Covers the places that can mention a name: variables and their formulas, shapes, path rules and
// the lists of the CAM operations. Whether `nou` is already taken is not checked here, so the
// caller has to pass a free name. The name index of the shapes may be stale afterwards, which
// `forma_ptr` copes with.
void Document::redenumeste(const QString& vechi, const QString& nou) {
    for (Variabila& v : variabile) {
        if (v.nume == vechi) v.nume = nou;
        v.formula = formule::redenumeste(v.formula, vechi, nou);
    }
    for (const FormaPtr& f : forme) {
        redenumeste_in_forma(*f, vechi, nou);
        // A path rule follows its path by name, and its parameters are
        // formulas: a rename must not break the rule.
        if (f->regula && f->regula->is_object()) {
            const std::string v = u8(vechi), n = u8(nou);
            for (auto it = f->regula->begin(); it != f->regula->end(); ++it) {
                // The members "fel" and "id" are not formulas, so a rename must not touch them
                // even if their text happens to equal the old name.
                if (!it->is_string() || it.key() == "fel" || it.key() == "id") continue;
                const std::string& s = it->get_ref<const std::string&>();
                if (it.key() == "ref") {
                    if (s == v) *it = n;
                } else {
                    *it = u8(formule::redenumeste(QString::fromStdString(s), vechi, nou));
                }
            }
        }
    }
    redenumeste_cam(cam, vechi, nou);
}

// Lists the shapes that mention `nume` in a rule's "ref", a locked dimension, a field or a point,
// in drawing order and each once. The flag `da` stops the remaining checks of a shape as soon as
// one has succeeded.
QStringList Document::folosesc(const QString& nume) const {
    const QString nul(QChar(u'\0'));
    // Lets the renaming code do the search: the name is replaced by a NUL character, and if the
    // text comes out different it was mentioned. In this way finding and renaming cannot disagree
    // about what counts as a mention.
    auto mentioneaza = [&](const QString& t) { return formule::redenumeste(t, nume, nul) != t; };
    QStringList r;
    for (const FormaPtr& f : forme) {
        bool da = false;
        if (f->regula && f->regula->is_object()) {
            auto ref = f->regula->find("ref");
            da = ref != f->regula->end() && text_egal(*ref, nume);
        }
        for (auto it = f->cote.begin(); !da && it != f->cote.end(); ++it)
            da = it->second.ref == nume;
        for (auto it = f->campuri.begin(); !da && it != f->campuri.end(); ++it)
            da = mentioneaza(it->second);
        for (qsizetype i = 0; !da && i < f->puncte.size(); ++i) {
            const PunctText& p = f->puncte[i];
            for (qsizetype k = 0; !da && k < std::min<qsizetype>(4, p.size()); ++k)
                da = mentioneaza(p[k]);
        }
        for (auto it = f->cote.begin(); !da && it != f->cote.end(); ++it)
            da = mentioneaza(it->second.d.value_or(QString()));
        if (da) r.append(f->nume);
    }
    return r;
}

// ---------------------------------------------------------------------------
// Plain data of the document

namespace {
ImagineFundal imagine_din(Json o) {
    if (!o.is_object()) throw EroareFisier(tr("A background image is not an object."));
    ImagineFundal r;
    // Moves the image text out of the JSON into bytes and leaves null in its place. The member
    // thus keeps its position, and `imagine_json` fills it again when writing. A "date" that is
    // not text stays in `membri` as it is.
    auto it = o.find("date");
    if (it != o.end() && it->is_string()) {
        r.date = QByteArray::fromStdString(it->get_ref<const std::string&>());
        *it = nullptr;
    }
    r.membri = std::move(o);
    return r;
}

Json imagine_json(const ImagineFundal& i) {
    Json o = i.membri;
    if (i.date) o["date"] = i.date->toStdString();
    return o;
}
} // namespace

// One known section is enough, whatever it holds. A file without sections is still accepted when
// its "format" member names this program's format.
bool are_chei_desen(const Json& o) {
    if (!o.is_object()) return false;
    for (const char* k : SECTIUNI_DESEN)
        if (o.contains(k)) return true;
    const auto f = o.find("format");
    return f != o.end() && f->is_string() && f->get_ref<const std::string&>() == "quilvane";
}

DateDocument DateDocument::din_fisier(Json j) {
    // A value that is not an object skips this test on purpose, so that `din_json` reports it with
    // the more fitting message.
    if (j.is_object() && !are_chei_desen(j))
        throw EroareFisier(tr("The file is not a drawing: it holds none of a drawing's sections "
                              "(forme, layere, variabile...)."));
    return din_json(std::move(j));
}

// Takes the bulky parts out of the object and leaves null where they were, so `ca_json` can
// restore each one at its old position. Shapes are only checked to be objects and then stored as
// entries; their contents are read later, in `Forma::from_dict`. Members not known here stay in
// `obiect` untouched.
DateDocument DateDocument::din_json(Json j) {
    if (!j.is_object()) throw EroareFisier(tr("The drawing is not a JSON object."));
    DateDocument d;
    if (auto it = j.find("forme"); it != j.end()) {
        if (!it->is_null()) {
            if (!it->is_array())
                throw EroareFisier(tr("The shape list of the drawing is not a list."));
            d.forme.reserve(static_cast<qsizetype>(it->size()));
            for (Json& e : *it) {
                if (!e.is_object()) throw EroareFisier(tr("A shape entry is not an object."));
                d.forme.append(intrare_din(e));
            }
        }
        *it = nullptr;
    }
    if (auto it = j.find("imagini"); it != j.end()) {
        if (!it->is_null()) {
            if (!it->is_array())
                throw EroareFisier(tr("The background images of the drawing are not a list."));
            for (Json& e : *it)
                d.imagini.append(imagine_din(std::move(e)));
        }
        *it = nullptr;
    }
    if (auto it = j.find("poze"); it != j.end()) {
        if (!it->is_null()) {
            if (!it->is_object())
                throw EroareFisier(tr("The pictures of the drawing are not an object."));
            for (auto p = it->begin(); p != it->end(); ++p)
                d.poze.seteaza(QString::fromStdString(p.key()),
                               p->is_string()
                                   ? QByteArray::fromStdString(p->get_ref<const std::string&>())
                                   : ca_text(*p).toUtf8());
        }
        *it = nullptr;
    }
    d.obiect = std::move(j);
    return d;
}

// The reverse of `din_json`: a null under "forme", "imagini" or "poze" marks the place where the
// separate list goes. A file that had "forme": null itself therefore comes out with an empty list.
Json DateDocument::ca_json() const {
    Json r = Json::object();
    for (auto it = obiect.begin(); it != obiect.end(); ++it) {
        const std::string& k = it.key();
        if (k == "forme" && it->is_null()) {
            Json a = Json::array();
            for (const Intrare& e : forme)
                a.push_back(e->json());
            r[k] = std::move(a);
        } else if (k == "imagini" && it->is_null()) {
            Json a = Json::array();
            for (const ImagineFundal& i : imagini)
                a.push_back(imagine_json(i));
            r[k] = std::move(a);
        } else if (k == "poze" && it->is_null()) {
            Json o = Json::object();
            for (const auto& [c, v] : poze)
                o[u8(c)] = v.toStdString();
            r[k] = std::move(o);
        } else {
            r[k] = *it;
        }
    }
    return r;
}

// Writes everything except the shapes, whose entries the caller supplies, so the caller decides
// how they are obtained. The members are created in the order in which they will stand in the
// file, with null holding the place of the separate lists.
DateDocument Document::scrie(QList<Intrare> forme_date) const {
    DateDocument d;
    Json& o = d.obiect;
    o["format"] = "quilvane";
    o["versiune"] = VERSIUNE_DESEN;
    Json var = Json::array();
    for (const Variabila& v : variabile)
        var.push_back(Json::array({u8(v.nume), u8(v.formula)}));
    o["variabile"] = std::move(var);
    Json lay = Json::array();
    for (const Layer& l : layere) {
        Json x = Json::object();
        x["nume"] = u8(l.nume);
        x["culoare"] = u8(l.culoare);
        x["vizibil"] = l.vizibil;
        // Written only when set, since a layer without this member reads as not locked by default.
        if (l.blocat) x["blocat"] = true;
        lay.push_back(std::move(x));
    }
    o["layere"] = std::move(lay);
    o["forme"] = nullptr;
    d.forme = std::move(forme_date);
    if (!imagini.isEmpty()) {
        o["imagini"] = nullptr;
        d.imagini = imagini;
    }
    QStringList chei;
    {
        QSet<QString> vazute;
        // Collects the pictures that shapes refer to, each key once. A picture that no shape uses
        // any more is not written with the drawing.
        for (const FormaPtr& f : forme)
            if (setat(f->imagine) && !vazute.contains(*f->imagine)) {
                vazute.insert(*f->imagine);
                chei.append(*f->imagine);
            }
    }
    // Sorted so that the output does not depend on the order of the shapes: moving one in the list
    // leaves the picture section unchanged.
    std::sort(chei.begin(), chei.end(), texte::mai_mic);
    for (const QString& k : chei)
        if (const QByteArray* p = poze.gaseste(k)) d.poze.seteaza(k, *p);
    if (!d.poze.empty()) o["poze"] = nullptr;
    o["parametric"] = parametric;
    if (cam.is_object() && !cam.empty()) o["cam"] = cam;
    // The variants are kept only when they have at least one row; other settings without rows are
    // not written.
    if (variante.is_object()) {
        auto r = variante.find("randuri");
        if (r != variante.end() && adevarat(*r)) o["variante"] = variante;
    }
    return d;
}

// Shapes marked in `copie_de` as copies are left out of the saved drawing.
DateDocument Document::to_dict() const {
    QList<Intrare> l;
    l.reserve(forme.size());
    for (const FormaPtr& f : forme)
        // The editor's shapes hold the entries of its last undo snapshot:
        // written again only where they changed since.
        if (!setat(f->copie_de)) l.append(f->intrare());
    return scrie(std::move(l));
}

// With `refolosite` given, a shape whose remembered entry is the very one being read is taken over
// instead of built anew, so pointers to it stay valid across an undo step. `sigure` skips the
// check that the shape still matches its entry; pass true only when none has changed since the
// entries were taken.
Document Document::from_dict(const DateDocument& d,
                             const std::optional<QList<FormaPtr>>& refolosite, bool sigure) {
    const Json& o = d.obiect;
    if (!o.is_object()) throw EroareFisier(tr("The drawing is not a JSON object."));
    // Entry -> place in `refolosite`, sorted: a hash node per shape would be
    // most of what an undo step of a large drawing allocates. An entry held
    // by several shapes goes to the first; each is taken once.
    std::vector<std::pair<const DateIntrare*, qsizetype>> dupa_memo;
    if (refolosite) {
        dupa_memo.reserve(static_cast<size_t>(refolosite->size()));
        for (qsizetype i = 0; i < refolosite->size(); ++i)
            if (const FormaPtr& f = (*refolosite)[i]; f && f->_intrare_salvata)
                dupa_memo.emplace_back(f->_intrare_salvata.get(), i);
        // Pointers of unrelated blocks are ordered by std::less only.
        std::sort(dupa_memo.begin(), dupa_memo.end(), [](const auto& a, const auto& b) {
            // Among equal addresses the lower place comes first, and `unique` keeps the first of
            // each run, so the earliest shape stays.
            return a.first != b.first ? std::less<>()(a.first, b.first) : a.second < b.second;
        });
        dupa_memo.erase(
            std::unique(dupa_memo.begin(), dupa_memo.end(),
                        [](const auto& a, const auto& b) { return a.first == b.first; }),
            dupa_memo.end());
    }

    QList<FormaPtr> forme;
    forme.reserve(d.forme.size());
    for (const Intrare& e : d.forme) {
        FormaPtr f;
        auto it = std::lower_bound(
            dupa_memo.begin(), dupa_memo.end(), e.get(),
            [](const auto& a, const DateIntrare* k) { return std::less<>()(a.first, k); });
        if (it != dupa_memo.end() && it->first == e.get() && it->second >= 0) {
            const FormaPtr& gasita = (*refolosite)[it->second];
            // Marks the shape as taken. If the same entry occurs twice in the drawing, the second
            // occurrence gets a new object; otherwise one object would stand at two places in the
            // list and a change to one would show in both.
            it->second = -1;
            if (sigure || gasita->_la_fel(*e)) f = gasita;
        }
        if (!f) {
            f = Forma::from_dict(*e);
            // Remembering the entry is what allows this shape to be found again at the next step.
            // A plain load passes no `refolosite`, and its shapes do not keep the entries alive.
            if (refolosite) f->_intrare_salvata = e;
        }
        forme.append(std::move(f));
    }
    // Given back before the names' check, which has a table of its own.
    std::vector<std::pair<const DateIntrare*, qsizetype>>().swap(dupa_memo);
    return _din_parti(d, std::move(forme));
}

namespace {

// Two shapes of one name would answer to it alike: the later one takes a
// free name, and every reference stays with the first. A shape without a
// name takes one too.
void _nume_unice(Document& doc) {
    QSet<QString> vazute;
    vazute.reserve(doc.forme.size());
    QList<qsizetype> dubluri;
    // Names are given out after this pass, not during it, because the set of used names must also
    // hold those that come later. With rectangles D1, D1, D2 the second becomes D3, not D2.
    for (qsizetype i = 0; i < doc.forme.size(); ++i) {
        const QString& n = doc.forme[i]->nume;
        // No name is no name a formula, a selection or a rule could use.
        if (n.isEmpty() || vazute.contains(n))
            dubluri.append(i);
        else
            vazute.insert(n);
    }
    if (dubluri.isEmpty()) return;
    MultimeNume folosite = doc.nume_folosite();
    for (qsizetype i : dubluri) {
        Forma& f = *doc.forme[i];
        const QString nou = Document::nume_nou(tip_forma(f.tip).litera, folosite);
        folosite.insert(nou);
        // Records the old and the new name so that the change can be reported. It has to come
        // before the assignment below, which overwrites the old name.
        doc.redenumite.append({f.nume, nou});
        f.nume = nou;
    }
    // The names were changed through the pointers, which the list cannot notice by itself.
    doc.forme._schimbat();
}

} // namespace

// Builds the document around finished shapes. The order matters: the names are made unique once
// variables and shapes are both in place, since they share one set, and the missing layers and the
// parametric flag are worked out from the final shapes.
Document Document::_din_parti(const DateDocument& d, QList<FormaPtr> forme) {
    const Json& o = d.obiect;
    if (!o.is_object()) throw EroareFisier(tr("The drawing is not a JSON object."));
    QList<Variabila> variabile;
    if (const Json* v = membru(o, "variabile")) {
        if (!v->is_array()) throw EroareFisier(tr("The variables of the drawing are not a list."));
        for (const Json& p : *v) {
            if (!p.is_array() || p.size() != 2)
                throw EroareFisier(
                    tr("A variable of the drawing is not a pair of name and value."));
            variabile.append({ca_text(p[0]), ca_text(p[1])});
        }
    }
    QList<Layer> layere;
    if (const Json* l = membru(o, "layere")) {
        if (!l->is_array()) throw EroareFisier(tr("The layers of the drawing are not a list."));
        for (const Json& x : *l) {
            const Json* n = x.is_object() ? membru(x, "nume") : nullptr;
            if (!n) throw EroareFisier(tr("A layer of the drawing has no name."));
            Layer y{ca_text(*n)};
            if (const Json* c = membru(x, "culoare")) y.culoare = ca_text(*c);
            if (const Json* c = membru(x, "vizibil")) y.vizibil = adevarat(*c);
            if (const Json* c = membru(x, "blocat")) y.blocat = adevarat(*c);
            layere.append(std::move(y));
        }
    }
    // A document has at least one layer, even when the file lists none.
    if (layere.isEmpty()) layere.append(Layer{QStringLiteral("CONTUR")});

    Document doc(std::move(layere));
    doc.variabile = std::move(variabile);
    doc.forme = Forme(std::move(forme));
    _nume_unice(doc);
    doc.imagini = d.imagini;
    doc.poze = d.poze;
    // A section that is missing, empty or of the wrong type becomes an empty object, so the rest
    // of the program can treat these two as objects without asking.
    auto sectiune = [&o](const char* k) {
        const Json* s = membru(o, k);
        return s && s->is_object() && !s->empty() ? *s : Json::object();
    };
    doc.cam = sectiune("cam");
    doc.variante = sectiune("variante");
    for (const FormaPtr& f : doc.forme)
        doc.asigura_layer(f->layer);
    // Looked up directly and not through `membru`: an explicit null counts as false, while a
    // missing member lets the presence of formulas decide.
    if (auto p = o.find("parametric"); p != o.end())
        doc.parametric = adevarat(*p);
    else
        doc.parametric = doc.are_formule();
    // Any version reads. One newer than ours may hold what this program
    // drops, and so may one that is no whole number ("2.0-beta", 1e400):
    // no version of ours writes such a one.
    if (const Json* v = membru(o, "versiune"))
        if (const auto x = ca_real(*v); !x || *x != std::nearbyint(*x) || *x > VERSIUNE_DESEN) {
            doc.versiune_noua = ca_text(*v);
            // A version made of blanks would look like "nothing to report", so its JSON form,
            // quotes included, is kept instead.
            if (doc.versiune_noua.trimmed().isEmpty())
                doc.versiune_noua = QString::fromStdString(v->dump());
        }
    return doc;
}

Document Document::from_dict(const Json& d) {
    return from_dict(DateDocument::din_json(d));
}

// Clones each shape, so that changes to the copy do not reach the original. With `cu_memo` the
// clones can go on using the quick unchanged check; without it they start with no remembered entry
// and are written in full when first needed. The list of renamed shapes and the mark of a newer
// version are not carried over.
Document Document::copie(bool cu_memo) const {
    Document r(layere);
    r.variabile = variabile;
    QList<FormaPtr> l;
    l.reserve(forme.size());
    for (const FormaPtr& f : forme) {
        auto g = std::make_shared<Forma>(*f);
        if (cu_memo)
            g->_copiaza_memo_din(*f);
        else
            g->_intrare_salvata.reset();
        l.append(std::move(g));
    }
    r.forme = Forme(std::move(l));
    r.imagini = imagini;
    r.poze = poze;
    r.parametric = parametric;
    r.cam = cam;
    r.variante = variante;
    return r;
}

void verifica_text(const DateForma& f) {
    // Counted in characters, not UTF-16 units: a pair is one.
    if (f.text.size() <= MAX_CARACTERE_TEXT) return;
    qsizetype n = 0;
    // Skips the second half of each surrogate pair: three letters and one emoji are 5 units but
    // count as 4 characters.
    for (const QChar c : f.text)
        n += c.isLowSurrogate() ? 0 : 1;
    if (n <= MAX_CARACTERE_TEXT) return;
    throw EroareTextLung(tr("The text of the shape \"{nume}\" holds {n:,} characters; a text "
                            "holds at most {max:,}.",
                            {{"nume", f.nume.left(80)},
                             {"n", static_cast<long long>(n)},
                             {"max", static_cast<long long>(MAX_CARACTERE_TEXT)}}));
}

namespace intern {
// Brings a count of quarter turns into 0..3, the same range that `sferturi` yields, so that
// writing and comparing a shape agree on rotations that differ by full turns.
int rot4(int r) {
    return static_cast<int>(numere::mod(int64_t{r}, int64_t{4}));
}
} // namespace intern

} // namespace model
