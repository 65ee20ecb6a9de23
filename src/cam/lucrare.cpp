// The job's records and their stored form, the display texts and the memos.

#include "cam/lucrare.h"

#include "baza/numere.h"
#include "cam/relief.h"
#include "limbi/limbi.h"
#include "operatii/operatii.h"

#include <cmath>
#include <numbers>

namespace lucrare {

using limbi::tr;

namespace {

// ---- fields by name ----

// Calls f(key, field) for every field of the material, in stored order.
template <class M, class F> void campuri_material(M& m, F&& f) {
    // Scriitor and Cititor both go through this one list, so a field missing here is neither saved
    // nor loaded, and a changed key text no longer finds the values stored under the old one.
    f("grosime", m.grosime);
    f("z0", m.z0);
    f("martir", m.martir);
    f("tip", m.tip);
    f("origine", m.origine);
    f("safe_z", m.safe_z);
    f("gap", m.gap);
    f("post", m.post);
    f("profil", m.profil);
    f("intoarcere", m.intoarcere);
    f("dx2", m.dx2);
    f("dy2", m.dy2);
    f("reper_gauri", m.reper_gauri);
    f("reper_scula", m.reper_scula);
    f("reper_dist", m.reper_dist);
    f("reper_adanc", m.reper_adanc);
    f("rotativ", m.rotativ);
    f("diametru", m.diametru);
}

// O is a const Operatie when writing and a mutable one when reading, so the same list serves both
// directions.
template <class O, class F> void campuri_operatie(O& o, F&& f) {
    f("tip", o.tip);
    f("nume", o.nume);
    f("forme", o.forme);
    f("layer", o.layer);
    f("scula", o.scula);
    f("adancime", o.adancime);
    f("parte", o.parte);
    f("climb", o.climb);
    f("rampa", o.rampa);
    f("dogbone", o.dogbone);
    f("mod", o.mod);
    f("unghi", o.unghi);
    f("adaos", o.adaos);
    f("ciocanire", o.ciocanire);
    f("scula_plata", o.scula_plata);
    f("scule_rest", o.scule_rest);
    f("start", o.start);
    f("activa", o.activa);
    f("fata", o.fata);
    f("ordine", o.ordine);
    f("capat", o.capat);
    f("intrare", o.intrare);
    f("ordine_forme", o.ordine_forme);
    f("profil_relief", o.profil_relief);
    f("panta", o.panta);
    f("inversat", o.inversat);
    f("netezire", o.netezire);
    f("pas_fin", o.pas_fin);
}

// Writes one field into the stored mapping.
struct Scriitor {
    Json& d;
    void operator()(const char* k, double v) const { d[k] = v; }
    void operator()(const char* k, int v) const { d[k] = static_cast<int64_t>(v); }
    void operator()(const char* k, bool v) const { d[k] = v; }
    void operator()(const char* k, const QString& v) const { d[k] = v.toStdString(); }
    void operator()(const char* k, const Json& v) const { d[k] = v; }
    // An empty list is still stored, as an empty array, so reading it back clears the field.
    void operator()(const char* k, const QStringList& v) const {
        Json l = Json::array();
        for (const QString& s : v)
            l.push_back(s.toStdString());
        d[k] = std::move(l);
    }
    void operator()(const char* k, const std::vector<Json>& v) const {
        Json l = Json::array();
        for (const Json& e : v)
            l.push_back(e);
        d[k] = std::move(l);
    }
};

// Reads one field from a stored mapping; a value that does not convert
// leaves the field as it is.
struct Cititor {
    const Json& d;

    // The pointer leads into the mapping itself and is valid only while that mapping lives
    // unchanged; null means the key is absent.
    const Json* ia(const char* k) const {
        auto it = d.find(k);
        return it == d.end() ? nullptr : &*it;
    }
    void operator()(const char* k, double& v) const {
        if (const Json* x = ia(k))
            if (auto r = model::ca_real(*x)) v = *r;
    }
    void operator()(const char* k, int& v) const {
        // The range is tested before narrowing to int: a stored 3000000000 leaves the field as it
        // was instead of wrapping.
        if (const Json* x = ia(k))
            if (auto r = model::ca_intreg(*x); r && *r >= INT32_MIN && *r <= INT32_MAX)
                v = static_cast<int>(*r);
    }
    void operator()(const char* k, bool& v) const {
        // There is no test of kind here, unlike the other overloads: whatever is stored under the
        // key sets the flag by its truth value, and only a missing key keeps the default.
        if (const Json* x = ia(k)) v = model::adevarat(*x);
    }
    void operator()(const char* k, QString& v) const {
        // A number is accepted as text too; a bool, null, array or mapping leaves the field alone.
        if (const Json* x = ia(k))
            if (x->is_string() || x->is_number()) v = model::ca_text(*x);
    }
    void operator()(const char* k, Json& v) const {
        if (const Json* x = ia(k))
            if (x->is_object()) v = *x;
    }
    void operator()(const char* k, QStringList& v) const {
        if (const Json* x = ia(k); x && x->is_array()) {
            // The stored array replaces the list rather than adding to it, and its elements are
            // turned into text one by one.
            v.clear();
            for (const Json& e : *x)
                v.append(model::ca_text(e));
        }
    }
    void operator()(const char* k, std::vector<Json>& v) const {
        if (const Json* x = ia(k); x && x->is_array()) {
            v.clear();
            // A mapping is kept whole; any other element becomes a JSON text, so the list holds
            // only mappings and texts after reading.
            for (const Json& e : *x)
                v.push_back(e.is_object() ? e : Json(model::ca_text(e).toStdString()));
        }
    }
};

[[noreturn]] void nu_se_citeste() {
    throw operatii::EroareArgument(tr("The CAM job of this drawing cannot be read."));
}

// A stored entry that must be a mapping: empty values read as an empty one.
const Json& ca_harta(const Json& d) {
    // Static because the function returns a reference, which must outlive the call.
    static const Json gol = Json::object();
    if (d.is_object()) return d;
    if (model::adevarat(d)) nu_se_citeste();
    return gol;
}

void corecteaza(QString& v, const QStringList& tabel, const QString& implicit) {
    if (!tabel.contains(v)) v = implicit;
}

} // namespace

// ---- Material ----

Json Material::in_dict() const {
    Json d = Json::object();
    campuri_material(*this, Scriitor{d});
    return d;
}

Material Material::din_dict(const Json& d_) {
    const Json& d = ca_harta(d_);
    Material m;
    campuri_material(m, Cititor{d});
    // Each choice must match a table entry exactly, including case. This runs after all fields are
    // read, and z0 has to be a known value before it is checked against rotativ below.
    corecteaza(m.z0, Z0, QStringLiteral("fata"));
    corecteaza(m.origine, ORIGINI, QStringLiteral("desen"));
    corecteaza(m.intoarcere, INTOARCERI, QStringLiteral("stanga_dreapta"));
    // Written as a negated comparison so that NaN is replaced along with zero and negative
    // diameters.
    if (!(m.diametru > 0.0)) m.diametru = 50.0;
    const bool axa = m.z0 == QLatin1String("axa");
    // A cylinder keeps only "axa" or "fata", and a flat job keeps everything but "axa". So "masa"
    // with rotativ set becomes "fata", and so does "axa" without it.
    if (m.rotativ ? !(axa || m.z0 == QLatin1String("fata")) : axa) m.z0 = QStringLiteral("fata");
    return m;
}

Material Material::efectiv() const {
    Material m = *this;
    // With a diameter of 50 the copy has a thickness of 25; the stored thickness stays untouched
    // in the original, ready for when the job is flat again.
    if (rotativ) m.grosime = diametru / 2.0;
    return m;
}

double Material::circumferinta() const {
    return std::numbers::pi * diametru;
}

double Material::dz() const {
    // The rotary case is decided first, so thickness and spoilboard play no part in it: a diameter
    // of 50 gives 25 for "axa" and 0 for "fata".
    if (rotativ) return z0 == QLatin1String("axa") ? diametru / 2.0 : 0.0;
    if (z0 == QLatin1String("masa")) return grosime;
    // With a thickness of 18 and a spoilboard of 3 this gives 21, where "masa" gives 18. A
    // negative spoilboard counts as none.
    if (z0 == QLatin1String("masina")) return grosime + std::max(0.0, martir);
    return 0.0;
}

// ---- Operatie ----

Json Operatie::in_dict() const {
    Json d = Json::object();
    campuri_operatie(*this, Scriitor{d});
    return d;
}

Operatie Operatie::din_dict(const Json& d_) {
    const Json& d = ca_harta(d_);
    Operatie o;
    campuri_operatie(o, Cititor{d});
    if (o.fata != 1 && o.fata != 2) o.fata = 1;
    corecteaza(o.tip, TIPURI, QStringLiteral("profil"));
    corecteaza(o.parte, PARTI, QStringLiteral("exterior"));
    // Generic over the table type, since these choices live in tables of trasee::Alegere rather
    // than in a QStringList, which corecteaza needs.
    auto in_tabel = [](const QString& v, const auto& tabel) {
        for (const trasee::Alegere& a : tabel)
            if (v == QLatin1String(a.cheie)) return true;
        return false;
    };
    if (!in_tabel(o.ordine, trasee::STRATEGII)) o.ordine = QStringLiteral("auto");
    if (!in_tabel(o.capat, trasee::CAPETE)) o.capat = QStringLiteral("stanga");
    if (!in_tabel(o.intrare, trasee::INTRARI)) o.intrare = QStringLiteral("auto");
    corecteaza(o.profil_relief, relief::PROFILURI, QStringLiteral("rotund"));
    return o;
}

// ---- Lucrare ----

Lucrare::Lucrare(std::optional<Material> material_, std::vector<OperatiePtr> operatii_)
    : material(material_ ? std::move(*material_) : Material()), operatii(std::move(operatii_)) {}

Json Lucrare::in_dict() const {
    // Operations are written in list order, which is their order in the job. Every pointer in the
    // list must be non-null.
    Json ops = Json::array();
    for (const OperatiePtr& o : operatii)
        ops.push_back(o->in_dict());
    Json d = Json::object();
    d["material"] = material.in_dict();
    d["operatii"] = std::move(ops);
    return d;
}

Lucrare Lucrare::din_dict(const Json& d_) {
    const Json& d = ca_harta(d_);
    auto m = d.find("material");
    // A missing material gives the defaults, but one of the wrong kind throws and refuses the
    // whole job.
    Material mat = Material::din_dict(m == d.end() ? Json::object() : *m);
    std::vector<OperatiePtr> ops;
    if (auto o = d.find("operatii"); o != d.end()) {
        if (o->is_array()) {
            // One unreadable entry refuses the whole job; no operation is skipped silently. Each
            // one read gets a new Operatie of its own.
            for (const Json& e : *o)
                ops.push_back(std::make_shared<Operatie>(Operatie::din_dict(e)));
        } else {
            // An empty text or mapping holds no operation; anything else is no list.
            const bool gol = (o->is_string() && o->get_ref<const std::string&>().empty()) ||
                             (o->is_object() && o->empty());
            if (!gol) nu_se_citeste();
        }
    }
    return Lucrare(std::move(mat), std::move(ops));
}

Lucrare Lucrare::din_document(const model::Document& doc) {
    return din_dict(doc.cam);
}

void Lucrare::in_document(model::Document& doc) const {
    // Replaces the whole section, so keys that din_dict did not recognise are gone from the
    // document after a read and a write.
    doc.cam = in_dict();
}

bool Lucrare::doua_fete() const {
    // A cylinder has no second side, even when an active operation still carries fata 2.
    if (material.rotativ) return false;
    for (const OperatiePtr& o : operatii)
        if (o->activa && o->fata == 2) return true;
    return false;
}

// ---- display texts ----

QString nume_tip(const QString& tip) {
    if (tip == QLatin1String("profil")) return tr("Profile");
    if (tip == QLatin1String("buzunar")) return tr("Pocket");
    if (tip == QLatin1String("gaurire")) return tr("Drilling");
    if (tip == QLatin1String("gravura_v")) return tr("V engraving");
    if (tip == QLatin1String("relief")) return tr("Relief");
    return tip;
}

QString nume_parte(const QString& parte) {
    if (parte == QLatin1String("exterior")) return tr("Outside");
    if (parte == QLatin1String("interior")) return tr("Inside");
    if (parte == QLatin1String("pe_linie")) return tr("On the line");
    return parte;
}

QString text_timp(double secunde) {
    // A time that is not a number, or beyond any job, must still print.
    if (!std::isfinite(secunde)) secunde = 0.0;
    // Keeps the cast to int64_t below within range; it needs the NaN test above, as a clamp would
    // let NaN through.
    secunde = std::clamp(secunde, -1e15, 1e15);
    // Rounding up comes before the split into hours, so the minutes never show as 60: 3541 s gives
    // m = 60 and prints "1 h 00 min".
    const auto m = static_cast<int64_t>(std::ceil(secunde / 60.0));
    if (m >= 60)
        return QStringLiteral("%1 h %2 min")
            .arg(numere::div(m, int64_t{60}))
            .arg(numere::mod(m, int64_t{60}), 2, 10, QLatin1Char('0'));
    return QStringLiteral("%1 min").arg(m);
}

Alegeri alegeri_z0(bool rotativ) {
    // These are the two values that Material::din_dict keeps for a cylinder; any other offered
    // here would turn into "fata" on the next load.
    if (rotativ)
        return {{QStringLiteral("fata"), tr("Top of the cylinder")},
                {QStringLiteral("axa"), tr("Rotary axis (centre of the cylinder)")}};
    return {{QStringLiteral("fata"), tr("Top of the material")},
            {QStringLiteral("masa"), tr("Spoilboard (under the material)")},
            {QStringLiteral("masina"), tr("Machine table (under the spoilboard)")}};
}

Alegeri alegeri_origine() {
    // The keys must also stand in ORIGINI, otherwise a saved choice comes back as "desen".
    return {{QStringLiteral("desen"), tr("As in the drawing (0, 0)")},
            {QStringLiteral("stanga_jos"), tr("Bottom-left of the job")},
            {QStringLiteral("stanga_sus"), tr("Top-left of the job")},
            {QStringLiteral("dreapta_jos"), tr("Bottom-right of the job")},
            {QStringLiteral("dreapta_sus"), tr("Top-right of the job")},
            {QStringLiteral("centru"), tr("Centre of the job")}};
}

Alegeri alegeri_intoarcere() {
    return {{QStringLiteral("stanga_dreapta"), tr("Left-right (around a vertical line)")},
            {QStringLiteral("sus_jos"), tr("Top-bottom (around a horizontal line)")}};
}

// ---- memos ----

trasee::Arie MemorieArii::cauta(int64_t calc, const QStringList& nume) {
    std::lock_guard<std::mutex> l(m_);
    // An empty calc_ differs from every number, so the first lookup also lands here. The memo now
    // belongs to this pass, which is what lets its later pune store anything.
    if (calc_ != calc) {
        calc_ = calc;
        arii_.clear();
        return nullptr;
    }
    // Names not yet stored give a default-constructed Arie. The key is the sequence, so the same
    // names in another order are a separate entry.
    return arii_.value(nume);
}

trasee::Arie MemorieArii::pune(int64_t calc, const QStringList& nume, trasee::Arie arie) {
    std::lock_guard<std::mutex> l(m_);
    // Call cauta first, as this never claims the memo. If pass 7 looks up, then pass 8 does, a
    // late pune from 7 gets its region back unstored and cannot mix it with those of 8.
    if (calc_ != calc) return arie;
    arii_.insert(nume, arie);
    return arie;
}

void MemorieArii::goleste() {
    std::lock_guard<std::mutex> l(m_);
    // With no pass held, pune stores nothing until the next cauta, so a calculation still running
    // cannot refill the memo.
    calc_.reset();
    arii_.clear();
}

std::optional<int64_t> MemorieArii::calc() const {
    std::lock_guard<std::mutex> l(m_);
    return calc_;
}

std::size_t MemorieArii::marime() const {
    std::lock_guard<std::mutex> l(m_);
    return static_cast<std::size_t>(arii_.size());
}

MemorieArii& _ARII() {
    // Built on first use, which C++ makes safe when several threads arrive together; the same
    // object then serves the whole process.
    static MemorieArii m;
    return m;
}

Memorie<MiscariGravura>& _MEMORIE_GRAVURA() {
    // The limit is tested before inserting, so up to 33 entries can be held; the next new key
    // empties the memo and is left alone in it.
    static Memorie<MiscariGravura> m(32);
    return m;
}

Memorie<MiscariRelief>& _MEMORIE_RELIEF() {
    // Here nine entries fit, and a tenth distinct key clears them. Results already handed out stay
    // valid through their shared pointers.
    static Memorie<MiscariRelief> m(8);
    return m;
}

} // namespace lucrare
