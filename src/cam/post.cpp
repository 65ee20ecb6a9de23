/*
 * Loads, checks, finds, saves and deletes postprocessor definitions kept as JSON in .qvpost files,
 * and sets the number format that programs are written with. A file goes through `_citeste`, which
 * checks its "format" and hands the mapping to the `Postprocesor` constructor; that one takes the
 * name, the extension and the blocks, each block through `Bloc::din`. The listings and the look-up
 * by name reach files through `incearca`, which turns a refusal into no record. Saving builds a
 * record first, then writes, then removes older files, and this order must stay. Records share
 * their JSON mapping by pointer, so settings read later follow edits made to it.
 */
#include "cam/post.h"
#include "cam/post_intern.h"

#include "baza/produs.h"
#include "baza/texte.h"
#include "limbi/limbi.h"
#include "operatii/operatii.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

namespace post {

using limbi::tr;
using model::Json;

QString folder_kit_fortat;

namespace intern {

// A missing key gives a null pointer, while a stored null gives a pointer to a null value, so
// callers can treat the two differently. The pointer leads into `d` and must not outlive the
// member it names.
const Json* membru(const Json& d, const char* cheie) {
    if (!d.is_object()) return nullptr;
    auto it = d.find(cheie);
    return it == d.end() ? nullptr : &*it;
}

// It throws on every path, which is what lets `text_setare` end on this call without a return
// value.
void setare_rea(const char* cheie) {
    throw operatii::EroareArgument(
        tr("The postprocessor setting {cheie} has a value that cannot be used.",
           {{"cheie", QString::fromUtf8(cheie)}}));
}

QString text_setare(const Json& v, const char* cheie) {
    if (v.is_string() || v.is_number()) return model::ca_text(v);
    if (v.is_null()) return {};
    setare_rea(cheie);
}

QStringList linii_setare(const Json* v, const char* cheie) {
    QStringList r;
    if (!v || !model::adevarat(*v)) return r;
    // A lone text such as "M5" in place of a list is refused here, not taken as one line.
    if (!v->is_array()) setare_rea(cheie);
    for (const Json& l : *v)
        r << text_setare(l, cheie);
    return r;
}

// The guards run before anything is appended, so `o` is unchanged when this throws.
void fmt(std::string& o, double v, int64_t zecimale) {
    if (zecimale < 0 || zecimale > 100)
        throw operatii::EroareArgument(
            tr("The postprocessor asks for {n} decimals, which cannot be written.",
               {{"n", static_cast<long long>(zecimale)}}));
    if (!std::isfinite(v))
        throw operatii::EroareArgument(tr("A coordinate or feed of the program is not a number."));
    // The range was checked above, so the narrowing loses nothing and the value can index the
    // table of 101 entries.
    const int z = static_cast<int>(zecimale);
    // Half a unit of the last decimal, for every count the format allows.
    static const std::array<double, 101> jumatate = [] {
        std::array<double, 101> a{};
        for (int k = 0; k <= 100; ++k)
            a[static_cast<size_t>(k)] = 0.5 * std::pow(10.0, -k);
        return a;
    }();
    // With 3 decimals the limit is 0.0005, so -0.0004 becomes 0.0 and is written "0.000". A
    // negative zero loses its sign here too. A tie such as -0.5 to 0 decimals is not below the
    // limit and passes on to the sign check after the conversion.
    if (std::fabs(v) < jumatate[static_cast<size_t>(z)]) v = 0.0;
    char buf[512]; // 309 digits before the point at most, 100 after
    // std::to_chars ignores the locale, so the separator stays a point whatever the system's
    // language. The longest text, with sign and point, is 411 characters, so the buffer cannot run
    // out and the error code needs no test.
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, z);
    const char* p = buf;
    const char* sf = r.ptr;
    // A text whose digits are all zero never carries a minus (-0.5 to 0 decimals).
    if (*p == '-' && std::all_of(p + 1, sf, [](char c) { return c == '0' || c == '.'; })) ++p;
    o.append(p, static_cast<size_t>(sf - p));
}

} // namespace intern

using namespace intern;

namespace {

const QString EXTENSIE = QStringLiteral(".qvpost");

// Paths compared as the platform compares them.
bool aceeasi_cale(const QString& a, const QString& b) {
#ifdef Q_OS_WIN
    return QDir::cleanPath(a).compare(QDir::cleanPath(b), Qt::CaseInsensitive) == 0;
#else
    return QDir::cleanPath(a) == QDir::cleanPath(b);
#endif
}

// canonicalFilePath resolves links but is empty for a path that does not exist; the cleaned
// absolute path then stands in, so a folder not yet created can still be compared.
QString canonic(const QString& cale) {
    const QFileInfo fi(cale);
    const QString c = fi.canonicalFilePath();
    return c.isEmpty() ? QDir::cleanPath(fi.absoluteFilePath()) : c;
}

bool e_definitie(const QString& nume) {
#ifdef Q_OS_WIN
    return nume.endsWith(EXTENSIE, Qt::CaseInsensitive);
#else
    return nume.endsWith(EXTENSIE);
#endif
}

// The definition files of a folder, by file name with case ignored, then exactly.
QStringList fisiere(const QString& folder) {
    // An empty path would make QDir list the current directory, so a missing built-in folder has
    // to stop here.
    if (folder.isEmpty()) return {};
    const QDir d(folder);
    QStringList nume;
    for (const QString& n : d.entryList(QDir::Files | QDir::Hidden | QDir::System))
        if (e_definitie(n)) nume << n;
    // The exact comparison settles names that differ only in case, which keeps the order the same
    // on every run. `disponibile` depends on this order to decide which file of a name wins.
    std::sort(nume.begin(), nume.end(), [](const QString& a, const QString& b) {
        const int c = texte::compara(a.toLower(), b.toLower());
        return c != 0 ? c < 0 : texte::compara(a, b) < 0;
    });
    QStringList r;
    for (const QString& n : nume)
        r << d.filePath(n);
    return r;
}

// One definition that is refused with an `Eroare` gives no record, so a listing goes on with the
// other files. Other exceptions pass through.
std::optional<Postprocesor> incearca(const QString& cale) {
    try {
        return _citeste(cale);
    } catch (const Eroare&) {
        return std::nullopt;
    }
}

} // namespace

Bloc Bloc::din(const Json& b) {
    if (!b.is_object())
        throw operatii::EroareArgument(tr("A postprocessor block is not an object."));
    const auto rau = [](const char* cheie) {
        return operatii::EroareArgument(tr("A postprocessor block has an unusable \"{cheie}\".",
                                           {{"cheie", QString::fromUtf8(cheie)}}));
    };
    Bloc r;
    // Without a "scule" value that counts as true, the range keeps its defaults, 1 to 99.
    // Otherwise the first two entries are the limits, both inclusive, and further entries are
    // ignored.
    if (const Json* s = membru(b, "scule"); s && model::adevarat(*s)) {
        if (!s->is_array() || s->size() < 2) throw rau("scule");
        const auto a = model::ca_intreg((*s)[0]), z = model::ca_intreg((*s)[1]);
        if (!a || !z) throw rau("scule");
        r.scula_min = *a;
        r.scula_max = *z;
    }
    if (const Json* n = membru(b, "nume")) r.nume = text_setare(*n, "nume");
    r.inceput = linii_setare(membru(b, "inceput"), "inceput");
    r.schimbare = linii_setare(membru(b, "schimbare"), "schimbare");
    r.sfarsit = linii_setare(membru(b, "sfarsit"), "sfarsit");
    // Each key is paired with the field of `r` it fills. A missing key leaves the field's default,
    // so a block without "z_home" gets 40.0.
    for (const auto& [cheie, camp] :
         {std::pair{"z_home", &r.z_home}, std::pair{"x_home", &r.x_home},
          std::pair{"y_home", &r.y_home}}) {
        const Json* v = membru(b, cheie);
        if (!v) continue;
        const auto x = model::ca_real(*v); // a NaN home would reach the machine
        if (!x) throw rau(cheie);
        *camp = *x;
    }
    return r;
}

Postprocesor::Postprocesor(std::shared_ptr<Json> d, std::optional<QString> c)
    : Postprocesor(std::move(d), std::move(c), std::nullopt) {}

// No path is passed on, so a mapping without a usable "nume" gets the name "?".
Postprocesor::Postprocesor(std::shared_ptr<Json> d, std::vector<Bloc> b)
    : Postprocesor(std::move(d), std::nullopt, std::move(b)) {}

// The other constructors all end here, so the checks below hold for every record built from a
// mapping. With `b` given, "posturi" is not read at all.
Postprocesor::Postprocesor(std::shared_ptr<Json> d, std::optional<QString> c,
                           std::optional<std::vector<Bloc>> b)
    : date(std::move(d)), cale(std::move(c)) {
    // A null pointer becomes an empty object, so the methods can dereference `date` without a
    // test.
    if (!date) date = std::make_shared<Json>(Json::object());
    if (!date->is_object()) throw operatii::EroareArgument(tr("not a Quilvane postprocessor"));
    // A "nume" that counts as false is treated like a missing one. A definition read from
    // "Mill3.qvpost" without a name is then called "Mill3".
    const Json* n = membru(*date, "nume");
    if (n && model::adevarat(*n))
        nume = model::ca_text(*n);
    else if (cale)
        nume = texte::tulpina(*cale);
    else
        nume = QStringLiteral("?");
    const Json* e = membru(*date, "extensie");
    // Only a missing key gives ".tap"; a stored null gives an empty extension through
    // `text_setare`.
    extensie = e ? text_setare(*e, "extensie") : QStringLiteral(".tap");
    if (b) {
        blocuri = std::move(*b);
    } else if (const Json* p = membru(*date, "posturi"); p && model::adevarat(*p)) {
        if (!p->is_array()) setare_rea("posturi");
        for (const Json& bl : *p)
            blocuri.push_back(Bloc::din(bl));
    }
    if (blocuri.empty()) throw operatii::EroareArgument(tr("the postprocessor has no blocks"));
}

Postprocesor::Postprocesor(Json d, std::optional<QString> c)
    : Postprocesor(std::make_shared<Json>(std::move(d)), std::move(c)) {}

// The setting is either one text or an object of texts by language. An empty text for one language
// is skipped, so the next language is tried; a value of another kind has no such members and gives
// an empty description.
QString Postprocesor::descriere() const {
    const Json* d = membru(*date, "descriere");
    if (!d || !model::adevarat(*d)) return {};
    if (d->is_string()) return model::ca_text(*d);
    for (const QString& limba : {limbi::curenta(), QStringLiteral("en"), QStringLiteral("ro")}) {
        const Json* t = membru(*d, limba.toUtf8().constData());
        if (t && model::adevarat(*t)) return model::ca_text(*t);
    }
    return {};
}

// Where ranges overlap, the earlier block wins: with T1-T10 before T5-T20, tool 7 gets the first.
// The reference points into `blocuri` and holds only while this record and its vector stay
// unchanged.
const Bloc& Postprocesor::bloc_pentru(int64_t scula) const {
    for (const Bloc& b : blocuri)
        if (b.are(scula)) return b;
    QStringList intervale;
    for (const Bloc& b : blocuri)
        intervale << QStringLiteral("T%1-T%2").arg(b.scula_min).arg(b.scula_max);
    throw operatii::EroareArgument(
        tr("tool T{t} cannot be used with the {p} postprocessor (it has {i})",
           {{"t", static_cast<long long>(scula)},
            {"p", nume},
            {"i", intervale.join(QStringLiteral(", "))}}));
}

Json Postprocesor::cnc(const std::string& cheie, Json implicit) const {
    const auto it = date->find(cheie);
    return it == date->end() ? std::move(implicit) : *it;
}

// Unlike `cnc`, a stored null here counts as missing and gives `implicit`.
QString Postprocesor::cod(const std::string& n, const QString& implicit) const {
    const Json* c = membru(*date, "coduri");
    if (!c || !model::adevarat(*c)) return implicit;
    const Json* v = membru(*c, n.c_str());
    if (!v || v->is_null()) return implicit;
    return model::ca_text(*v);
}

namespace {

// Only a missing setting takes the default; one that is present but not a whole number is refused.
// The range is left to `intern::fmt`.
int64_t zecimale(const Json& d, const char* cheie, int64_t implicit) {
    const Json* v = membru(d, cheie);
    if (!v) return implicit;
    const auto z = model::ca_intreg(*v);
    if (!z) setare_rea(cheie);
    return *z;
}

} // namespace

// The setting is read on every call, so an edit of `date` takes effect at once. Without it 1.5 is
// written "1.500".
QString Postprocesor::f_coord(double v) const {
    return _fmt(v, zecimale(*date, "zecimale_coord", 3));
}

QString Postprocesor::f_avans(double v) const {
    return _fmt(v, zecimale(*date, "zecimale_avans", 1));
}

QString _fmt(double v, int64_t z) {
    std::string s;
    intern::fmt(s, v, z);
    return QString::fromLatin1(s.data(), static_cast<qsizetype>(s.size()));
}

// Decomposition comes first so that an accented letter keeps its base: "ă" splits into "a" and a
// combining mark, and only the mark is dropped. A letter with no such form, like "ß", disappears.
QString _ascii(const QString& text) {
    const QString d = text.normalized(QString::NormalizationForm_KD);
    QString r;
    r.reserve(d.size());
    for (const QChar c : d)
        if (c.unicode() < 0x80) r += c;
    return r;
}

QString _ascii(const Json& valoare) {
    return _ascii(model::ca_text(valoare));
}

QString FOLDER_KIT() {
    if (!folder_kit_fortat.isEmpty()) return canonic(folder_kit_fortat);
    // The resources travel beside the translation tables.
    const QString limbi = limbi::folder();
    if (limbi.isEmpty()) return {};
    // With the tables in /app/limbi, the result is /app/resurse/post.
    return canonic(QFileInfo(limbi).dir().filePath(QStringLiteral("resurse/post")));
}

QString folder_propriu() {
    return QDir(produs::dosar_setari()).filePath(QStringLiteral("post"));
}

Postprocesor _citeste(const QString& cale) {
    Json d = model::citeste_json_strict(model::citeste_octeti(cale));
    const Json* f = membru(d, "format");
    // The type is tested before `get_ref`, which throws the JSON library's own exception when the
    // value is not a text.
    if (!f || !f->is_string() || f->get_ref<const std::string&>() != "qvpost")
        throw model::EroareFisier(tr("not a Quilvane postprocessor"));
    return Postprocesor(std::make_shared<Json>(std::move(d)), cale);
}

// `loc` maps each name to its index in `r`. If the built-in folder gives A and B and the user's
// folder gives another A, the user's A lands at index 0 and B stays at 1.
std::vector<Postprocesor> disponibile() {
    // One per name: a later file of a name takes the place of the first one.
    DictOrdonat<QString, size_t> loc;
    std::vector<Postprocesor> r;
    for (const QString& folder : {FOLDER_KIT(), folder_propriu()}) {
        for (const QString& cale : fisiere(folder)) {
            auto p = incearca(cale);
            if (!p) continue;
            if (const size_t* i = loc.gaseste(p->nume)) {
                r[*i] = std::move(*p);
            } else {
                // The index must be stored before the push: `r.size()` is still the new entry's
                // position, and `p->nume` has not been moved away yet.
                loc.seteaza(p->nume, r.size());
                r.push_back(std::move(*p));
            }
        }
    }
    return r;
}

std::optional<Postprocesor> gaseste(const QString& nume) {
    return gaseste(disponibile(), nume);
}

// The result is a copy of the record, but its `date` still points to the same mapping as the entry
// in `toate`.
std::optional<Postprocesor> gaseste(const std::vector<Postprocesor>& toate, const QString& nume) {
    for (const Postprocesor& p : toate)
        if (p.nume == nume) return p;
    for (const Postprocesor& p : toate)
        if (const Json* i = membru(*p.date, "implicit"); i && model::adevarat(*i)) return p;
    if (!toate.empty()) return toate.front();
    return std::nullopt;
}

bool e_din_kit(const Postprocesor& p) {
    if (!p.cale) return false;
    const QString kit = FOLDER_KIT();
    if (kit.isEmpty()) return false;
    // Both sides are made canonic, so a built-in file reached through a link to the folder is
    // still recognised.
    return aceeasi_cale(canonic(QFileInfo(*p.cale).absolutePath()), kit);
}

QString _tulpina_fisier(const QString& nume, const QString& gol) {
    QString s;
    for (const QChar c : _ascii(nume))
        if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') ||
            c == u'_' || c == u'-' || c == u' ')
            s += c;
    // Trimming comes before the blanks become hyphens, so " Mill 3 " gives "Mill-3" with no hyphen
    // at either end.
    s = s.trimmed();
    s.replace(u' ', u'-');
    return s.isEmpty() ? gol : s;
}

QString nume_fisier(const QString& nume) {
    return _tulpina_fisier(nume, QStringLiteral("post")) + EXTENSIE;
}

Postprocesor salveaza_propriu(const Json& date) {
    // Anything but an object becomes an empty one, which the check below refuses for having no
    // blocks. The caller's value is not changed.
    Json copie = date.is_object() ? date : Json::object();
    // `_citeste` refuses a file without this mark, so the copy could not be read back.
    copie["format"] = "qvpost";
    (void)Postprocesor(
        copie); // a definition that does not load is refused before any file is touched
    // A name written as a number is the name of its text once loaded: the
    // file name and the older files of that name follow it.
    const Json* n = membru(copie, "nume");
    const std::optional<QString> nume = n && (n->is_string() || model::adevarat(*n))
                                            ? std::optional<QString>(model::ca_text(*n))
                                            : std::nullopt;
    // True only for a file that loads and carries the same name. An unreadable file, or a
    // definition saved without a name, gives false, and the file is left in place.
    const auto al_lui = [&](const QString& cale) {
        auto p = incearca(cale);
        return p && nume && p->nume == *nume;
    };

    const QString folder = folder_propriu();
    if (!QDir().mkpath(folder))
        throw model::EroareFisier(tr("Cannot create the folder {cale}.", {{"cale", folder}}));
    // A file that holds another definition, or one that cannot be read, is
    // never replaced: two names that fold to one file name each keep a file.
    const QString fisier = nume_fisier(nume.value_or(QString()));
    const QString tulpina = fisier.chopped(EXTENSIE.size());
    QString tinta = QDir(folder).filePath(fisier);
    // "A B" and "A-B" both fold to "A-B.qvpost". The one saved second finds a file of another name
    // there and takes "A-B-2.qvpost"; saved again, it finds its own file and writes over it.
    for (int k = 2; QFileInfo::exists(tinta) && !al_lui(tinta); ++k)
        tinta = QDir(folder).filePath(QStringLiteral("%1-%2").arg(tulpina).arg(k) + EXTENSIE);

    model::scrie_octeti(tinta, model::scrie_json(copie, model::capat_linie()));
    // Only once the new file is on disk do the older files of the name go.
    for (const QString& cale : fisiere(folder)) {
        // The folder is listed after the write, so the new file is in the list and has to be
        // skipped, or it would be deleted as one of its own name.
        if (aceeasi_cale(cale, tinta) || !al_lui(cale)) continue;
        if (!QFile::remove(cale) && QFileInfo::exists(cale))
            throw model::EroareFisier(tr("Cannot delete {cale}.", {{"cale", cale}}));
    }
    // Reading back gives a record whose `cale` is the file just written, which `sterge_propriu`
    // needs to delete it later.
    return _citeste(tinta);
}

std::optional<Postprocesor> din_kit(const QString& nume) {
    for (const QString& cale : fisiere(FOLDER_KIT()))
        if (auto p = incearca(cale); p && p->nume == nume) return p;
    return std::nullopt;
}

void sterge_propriu(const Postprocesor& p) {
    if (!p.cale || e_din_kit(p)) return;
    // A failed removal counts as an error only while the file still exists, so one already gone
    // passes quietly.
    if (!QFile::remove(*p.cale) && QFileInfo::exists(*p.cale))
        throw model::EroareFisier(tr("Cannot delete {cale}.", {{"cale", *p.cale}}));
}

} // namespace post
