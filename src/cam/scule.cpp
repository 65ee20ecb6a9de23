/*
 * Converts tools between their record and the JSON kept in a machine profile, and works out
 * cutting values from the record. Reading runs from biblioteca through din_dict to one converter
 * per field; a converter that can't take a value returns nothing, and pune then leaves the field
 * as it was. Writing runs from salveaza_biblioteca through in_dict to profiluri::salveaza, and
 * edits to a record reach the profile by that way alone. pe_material copies a tool through the
 * same JSON form, so a field missing from in_dict or din_dict is lost there as well as in storage.
 */
#include "cam/scule.h"

#include "baza/numere.h"
#include "cam/profiluri.h"
#include "limbi/limbi.h"
#include "operatii/operatii.h"

#include <QRandomGenerator>
#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace scule {

using limbi::tr;
using model::Json;

namespace {

// JSON texts and keys are UTF-8, which is what toStdString produces.
std::string u8(const QString& s) {
    return s.toStdString();
}

} // namespace

// Uniqueness rests on chance among 16^12 values; the result is not compared with ids already in
// use.
QString id_nou() {
    static const char hex[] = "0123456789abcdef";
    QString s(12, u'0');
    auto* g = QRandomGenerator::global();
    for (qsizetype i = 0; i < s.size(); ++i)
        s[i] = QLatin1Char(hex[g->bounded(16)]);
    return s;
}

std::optional<double> ca_real(const Json& v) {
    // A NaN read from a file would poison every toolpath computed from it.
    return model::ca_real(v);
}

// The range is tested before the cast, so 3000000000 gives nothing instead of a wrapped number,
// and the field read from it keeps its value.
std::optional<int> ca_intreg(const Json& v) {
    const auto x = model::ca_intreg(v);
    if (!x || *x < std::numeric_limits<int>::min() || *x > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(*x);
}

namespace {

// The cutting data as stored: a map, or a list of [key, value] pairs; then
// only the entries whose value is a map, keys as texts.
std::optional<Json> ca_date(const Json& v) {
    Json perechi = Json::object();
    if (v.is_object()) {
        perechi = v;
    } else if (v.is_array()) {
        // Every element a pair whose key could key a map, or nothing is taken.
        for (const Json& e : v)
            if (!e.is_array() || e.size() != 2 || e[0].is_array() || e[0].is_object())
                return std::nullopt;
        // Keys with the same text fall together and the later pair wins, even when its value is
        // dropped below: ["MDF", {...}] followed by ["MDF", 5] leaves no entry for MDF.
        for (const Json& e : v)
            perechi[u8(model::ca_text(e[0]))] = e[1];
    } else {
        return std::nullopt;
    }
    Json r = Json::object();
    for (auto it = perechi.begin(); it != perechi.end(); ++it)
        if (it->is_object()) r[it.key()] = *it;
    return r;
}

// All pairs of numbers, or nothing.
std::optional<std::vector<PunctProfil>> ca_profil(const Json& v) {
    // An empty list is a valid, empty profile, distinct from the missing result that stands for
    // damaged data.
    if (!v.is_array()) return std::nullopt;
    std::vector<PunctProfil> r;
    r.reserve(v.size());
    for (const Json& e : v) {
        if (!e.is_array() || e.size() != 2) return std::nullopt;
        auto x = ca_real(e[0]), y = ca_real(e[1]);
        if (!x || !y) return std::nullopt;
        r.emplace_back(*x, *y);
    }
    return r;
}

// Assigns only when the conversion succeeds. This is what lets din_dict keep defaults and
// pe_material keep the tool's own data when a stored value is unusable.
template <class T, class F> void pune(T& camp, const Json& v, F conversie) {
    if (auto x = conversie(v)) camp = *x;
}

} // namespace

// The keys must match the chain of comparisons in din_dict. A field added to the record needs an
// entry in both, or it returns to its default after saving and in pe_material.
Json Scula::in_dict() const {
    Json d = Json::object();
    d["nume"] = u8(nume);
    d["tip"] = u8(tip);
    d["diametru"] = diametru;
    d["unghi"] = unghi;
    d["numar"] = numar;
    d["turatie"] = turatie;
    d["f_taiere"] = f_taiere;
    d["f_coborare"] = f_coborare;
    d["pas_z"] = pas_z;
    d["pas_lateral"] = pas_lateral;
    d["dinti"] = dinti;
    d["grup"] = u8(grup);
    d["note"] = u8(note);
    d["date"] = date;
    Json p = Json::array();
    for (const auto& [r, h] : profil)
        p.push_back(Json::array({r, h}));
    d["profil"] = std::move(p);
    d["id"] = u8(id);
    return d;
}

// Starts from a default record, which already has a new id, so data without an "id" end up with a
// fresh one. Keys that the chain doesn't know are skipped, and a later in_dict won't write them
// back.
Scula Scula::din_dict(const Json& d) {
    Scula s;
    if (!d.is_object()) return s;
    if (auto it = d.find("nume"); it != d.end()) s.nume = model::ca_text(*it);
    const auto text = [](const Json& v) { return std::optional<QString>(model::ca_text(v)); };
    for (auto it = d.begin(); it != d.end(); ++it) {
        const std::string& k = it.key();
        const Json& v = *it;
        if (k == "nume")
            pune(s.nume, v, text);
        else if (k == "tip")
            pune(s.tip, v, text);
        else if (k == "diametru")
            pune(s.diametru, v, ca_real);
        else if (k == "unghi")
            pune(s.unghi, v, ca_real);
        else if (k == "numar")
            pune(s.numar, v, ca_intreg);
        else if (k == "turatie")
            pune(s.turatie, v, ca_intreg);
        else if (k == "f_taiere")
            pune(s.f_taiere, v, ca_real);
        else if (k == "f_coborare")
            pune(s.f_coborare, v, ca_real);
        else if (k == "pas_z")
            pune(s.pas_z, v, ca_real);
        else if (k == "pas_lateral")
            pune(s.pas_lateral, v, ca_real);
        else if (k == "dinti")
            pune(s.dinti, v, ca_intreg);
        else if (k == "grup")
            pune(s.grup, v, text);
        else if (k == "note")
            pune(s.note, v, text);
        else if (k == "date")
            pune(s.date, v, ca_date);
        else if (k == "profil") {
            // All or nothing: one bad element empties the whole profile.
            auto p = ca_profil(v);
            s.profil = p ? std::move(*p) : std::vector<PunctProfil>{};
        } else if (k == "id")
            pune(s.id, v, text);
    }
    // Tested after the loop, when the kind has its final value whatever the order of the keys.
    if (!TIPURI.contains(s.tip)) s.tip = TIPURI.first();
    return s;
}

QString nume_tip(const QString& tip) {
    if (tip == QLatin1String("cilindrica")) return tr("Flat end mill");
    if (tip == QLatin1String("v")) return tr("V-bit");
    if (tip == QLatin1String("sferica")) return tr("Ball nose");
    if (tip == QLatin1String("burghiu")) return tr("Drill");
    if (tip == QLatin1String("forma")) return tr("Form tool");
    return tip;
}

QString Scula::descriere() const {
    const auto g = [](double x) { return QString::fromStdString(numere::g(x, 6)); };
    // numere_comune cuts this text at the first double space to drop the T number, so the two
    // spaces must stay, and stay the first such pair. A 12 mm V-bit of 90 degrees as tool 4 reads
    // "T4  V-bit 12 mm 90°".
    QString s = QStringLiteral("T%1  %2 %3 mm").arg(numar).arg(nume_tip(tip), g(diametru));
    if (tip == QLatin1String("v"))
        s += u' ' + g(unghi) + u'\u00b0';
    else if (tip == QLatin1String("forma") && !profil.empty())
        s += QStringLiteral(" H ") + g(inaltime_profil());
    return s;
}

bool acelasi_taietor(const Scula& a, const Scula& b) {
    // Gives 0 for kinds other than a V-bit, so that an angle left in their record can't set two
    // equal cutters apart.
    const auto unghi = [](const Scula& s) {
        return s.tip == QLatin1String("v") ? numere::rotunjeste(s.unghi, 2) : 0.0;
    };
    return a.tip == b.tip &&
           numere::rotunjeste(a.diametru, 3) == numere::rotunjeste(b.diametru, 3) &&
           unghi(a) == unghi(b) && (a.tip != QLatin1String("forma") || a.profil == b.profil);
}

// Groups the tools by T number and keeps one representative of each distinct cutter, then reports
// the numbers with two or more. For T1 6 mm, T2 3 mm, T1 6 mm, T1 8 mm, all flat, only T1 is
// reported, with the 6 and 8 mm cutters.
std::vector<std::pair<int, QStringList>> numere_comune(const std::vector<Scula>& scule) {
    // A list instead of a map, to keep the order of first use. The pointers refer to elements of
    // `scule`, which must stay unchanged during the call.
    std::vector<std::pair<int, std::vector<const Scula*>>> vazute;
    for (const Scula& s : scule) {
        auto t = std::find_if(vazute.begin(), vazute.end(),
                              [&](const auto& v) { return v.first == s.numar; });
        if (t == vazute.end())
            vazute.emplace_back(s.numar, std::vector<const Scula*>{&s});
        else if (std::none_of(t->second.begin(), t->second.end(),
                              [&](const Scula* a) { return acelasi_taietor(*a, s); }))
            t->second.push_back(&s);
    }
    std::vector<std::pair<int, QStringList>> r;
    for (const auto& [t, taietori] : vazute) {
        if (taietori.size() < 2) continue;
        QStringList nume;
        for (const Scula* s : taietori) {
            // The description without its "T1  ", and the user's own name when it says more.
            const QString d = s->descriere().section(QStringLiteral("  "), 1);
            nume << (s->nume.isEmpty() || s->nume == d
                         ? d
                         : QStringLiteral("\u201c%1\u201d (%2)").arg(s->nume, d));
        }
        r.emplace_back(t, nume);
    }
    return r;
}

QString text_numere_comune(const std::vector<std::pair<int, QStringList>>& comune) {
    QStringList r;
    for (const auto& [t, nume] : comune)
        r << tr("T{t} is given to different tools: {d}. The machine holds one tool as T{t}: give "
                "each tool its own number in the Tool Library.",
                {{"t", t}, {"d", nume.join(QStringLiteral(" / "))}});
    return r.join(u'\n');
}

QString Scula::grup_afisat() const {
    return grup.isEmpty() ? nume_tip(tip) : grup;
}

// The radius is bounded by the tool's own for the V-bit and the ball. Flat end mills, drills and
// form tools with fewer than two profile points have the full radius at every depth.
double Scula::raza_la(double adancime) const {
    const double a = std::max(0.0, adancime);
    const double r = raza();
    if (tip == QLatin1String("v")) {
        // Half the included angle lies on each side of the axis: at depth 3 a 90 degree bit gives
        // 3, a 60 degree bit 1.73.
        return std::min(r, a * std::tan((unghi / 2.0) * (std::numbers::pi / 180.0)));
    }
    if (tip == QLatin1String("sferica")) {
        if (a >= r) return r;
        // Half the chord of the ball at height a: r = 3 and a = 1 give sqrt(9 - 4) = 2.24. The
        // inner max keeps rounding from putting a negative number under the root.
        return std::sqrt(std::max(0.0, r * r - (r - a) * (r - a)));
    }
    if (tip == QLatin1String("forma") && profil.size() >= 2) {
        // The profile's r never decreases along the list, so the largest r at
        // or below the height is found in one pass over its pieces.
        double r_max = 0.0;
        // The division is reached only with ha < a < hb, so a level piece can't divide by zero. On
        // a piece from (3, 0) to (9, 6), height 2 gives 3 + 6 * 2 / 6 = 5.
        for (size_t k = 0; k + 1 < profil.size(); ++k) {
            const auto [ra, ha] = profil[k];
            const auto [rb, hb] = profil[k + 1];
            if (ha <= a) r_max = std::max(r_max, ra);
            if (hb <= a)
                r_max = std::max(r_max, rb);
            else if (ha < a)
                r_max = std::max(r_max, ra + (rb - ra) * (a - ha) / (hb - ha));
        }
        return r_max;
    }
    return r;
}

// Looks at every point, so the result doesn't depend on the last one being the highest.
double Scula::inaltime_profil() const {
    if (tip != QLatin1String("forma") || profil.empty()) return 0.0;
    double h = profil.front().second;
    for (const auto& p : profil)
        h = std::max(h, p.second);
    return h;
}

// Setting the diameter here keeps raza() in step with the profile. din_dict fills `profil`
// directly, so there the stored diameter stands.
void Scula::pune_profil(std::vector<PunctProfil> puncte) {
    profil = std::move(puncte);
    if (profil.empty()) return;
    double r = profil.front().first;
    for (const auto& p : profil)
        r = std::max(r, p.first);
    diametru = numere::rotunjeste(2.0 * r, 4);
}

// The data are converted in full before the record is touched. An empty list is accepted: it
// clears the profile and keeps the diameter.
void Scula::pune_profil_json(const Json& puncte) {
    auto p = ca_profil(puncte);
    if (!p)
        throw operatii::EroareArgument(
            tr("The profile must be a list of (r, h) pairs of numbers."));
    pune_profil(std::move(*p));
}

Scula Scula::pe_material(const QString& material) const {
    if (material.isEmpty()) return *this;
    const auto it = date.find(u8(material));
    if (it == date.end() || !it->is_object() || it->empty()) return *this;
    // The copy passes through din_dict and so through its checks, such as the fallback for an
    // unknown kind; the early returns above hand back the record as it is.
    Scula s = din_dict(in_dict());
    const Json& m = *it;
    // Looks up a key without creating it; null means the material leaves that field to the tool.
    // Data holding only "turatie" for MDF change the speed and nothing else.
    const auto ia = [&](const char* cheie) -> const Json* {
        auto j = m.find(cheie);
        return j == m.end() ? nullptr : &*j;
    };
    if (auto v = ia("turatie")) pune(s.turatie, *v, ca_intreg);
    if (auto v = ia("f_taiere")) pune(s.f_taiere, *v, ca_real);
    if (auto v = ia("f_coborare")) pune(s.f_coborare, *v, ca_real);
    if (auto v = ia("pas_z")) pune(s.pas_z, *v, ca_real);
    if (auto v = ia("pas_lateral")) pune(s.pas_lateral, *v, ca_real);
    return s;
}

// At 3000 mm/min, 18000 rpm and 2 teeth this is 3000 / 36000 = 0.083 mm. The product is taken in
// double so that large values can't overflow an int.
double Scula::avans_dinte() const {
    if (turatie <= 0 || dinti <= 0) return 0.0;
    return f_taiere / (static_cast<double>(turatie) * static_cast<double>(dinti));
}

// A 6 mm tool gives 0.06 to 0.3 mm.
std::pair<double, double> Scula::avans_dinte_bun() const {
    return {diametru * AVANS_DINTE.first, diametru * AVANS_DINTE.second};
}

// A 6 mm tool at 40% steps 2.4 mm, and a stored 0 counts as 5%. The floor matters for tiny tools:
// 0.5 mm at 5% would be 0.025 and becomes 0.05.
double Scula::pas_lateral_mm() const {
    const double p = std::max(5.0, std::min(95.0, pas_lateral));
    return std::max(0.05, diametru * p / 100.0);
}

QStringList materiale_implicite() {
    return {tr("MDF"),     tr("Chipboard"), tr("Solid wood"),
            tr("Plywood"), tr("Acrylic"),   tr("Aluminium")};
}

std::vector<Scula> implicite() {
    struct Rand {
        QString nume;
        const char* tip;
        double diametru, unghi;
        int numar, turatie;
        double f_taiere, f_coborare, pas_z, pas_lateral;
    };
    // The values are matched to Rand by position, and neighbouring columns share a type, so a
    // swapped pair would still compile. The angle counts only in the V-bit rows.
    const Rand randuri[] = {
        {tr("Flat end mill 6 mm"), "cilindrica", 6.0, 90.0, 1, 18000, 3000, 1000, 6.0, 40.0},
        {tr("Flat end mill 3 mm"), "cilindrica", 3.0, 90.0, 2, 20000, 1500, 500, 3.0, 40.0},
        {tr("Flat end mill 8 mm"), "cilindrica", 8.0, 90.0, 3, 18000, 4000, 1200, 8.0, 40.0},
        {tr("V-bit 90°"), "v", 12.0, 90.0, 4, 18000, 2500, 800, 5.0, 40.0},
        {tr("V-bit 60°"), "v", 12.0, 60.0, 5, 18000, 2500, 800, 5.0, 40.0},
        {tr("Ball nose 6 mm"), "sferica", 6.0, 90.0, 6, 18000, 2500, 800, 3.0, 15.0},
        {tr("Drill 5 mm"), "burghiu", 5.0, 90.0, 7, 6000, 1000, 1000, 10.0, 40.0},
    };
    std::vector<Scula> r;
    r.reserve(std::size(randuri));
    for (const Rand& x : randuri) {
        // Fields that the table lacks, such as the tooth count, keep their defaults, and each
        // record draws its own id.
        Scula s;
        s.nume = x.nume;
        s.tip = QString::fromLatin1(x.tip);
        s.diametru = x.diametru;
        s.unghi = x.unghi;
        s.numar = x.numar;
        s.turatie = x.turatie;
        s.f_taiere = x.f_taiere;
        s.f_coborare = x.f_coborare;
        s.pas_z = x.pas_z;
        s.pas_lateral = x.pas_lateral;
        r.push_back(std::move(s));
    }
    return r;
}

// `activ` holds the active profile for as long as `profil` points to it; the tools are built as
// separate records before it goes out of scope.
std::vector<Scula> biblioteca(const profiluri::Profil* profil) {
    std::optional<profiluri::Profil> activ;
    if (!profil) profil = &activ.emplace(profiluri::activ());
    std::vector<Scula> r;
    r.reserve(profil->scule.size());
    for (const Json& d : profil->scule)
        r.push_back(Scula::din_dict(d));
    // The defaults are returned without being stored, so until they are saved every call gives
    // them new ids.
    if (r.empty()) return implicite();
    return r;
}

// Saving an empty list is allowed, but biblioteca then reads it back as the default tools.
void salveaza_biblioteca(const std::vector<Scula>& scule, profiluri::Profil* profil) {
    std::optional<profiluri::Profil> activ;
    if (!profil) profil = &activ.emplace(profiluri::activ());
    // The old list is replaced before saving, so if profiluri::salveaza throws, a profile passed
    // by the caller already holds the new tools in memory.
    profil->scule.clear();
    for (const Scula& s : scule)
        profil->scule.push_back(s.in_dict());
    profiluri::salveaza(*profil);
}

} // namespace scule
