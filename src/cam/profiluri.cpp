/*
 * Keeps each machine profile as a JSON file in a folder under the settings and remembers the
 * active one by name in a separate file there. Lookups list the folder afresh through toate(),
 * which skips unreadable files and builds a first profile from older settings when nothing can be
 * read. in_dict and din_dict convert between record and JSON, and the record's cale ties it to its
 * file: saving, renaming and deleting depend on it. Saving first asks tinta whether the target may
 * be overwritten. An import runs its checks, then stores a carried postprocessor if needed, and
 * saves the profile last.
 */
#include "cam/profiluri.h"

#include "baza/produs.h"
#include "baza/texte.h"
#include "cam/scule.h"
#include "limbi/limbi.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

namespace profiluri {

using limbi::tr;
using model::EroareFisier;
using model::Json;

namespace {

const QString EXTENSIE = QStringLiteral(".qvprofil");

std::string u8(const QString& s) {
    return s.toStdString();
}

const Json* membru(const Json& d, const char* cheie) {
    auto it = d.find(cheie);
    return it == d.end() ? nullptr : &*it;
}

// Paths are compared as text after being made absolute and cleaned, so "a/../b" equals "b". The
// files need not exist, and symbolic links are not resolved.
bool aceeasi_cale(const QString& a, const QString& b) {
    const QString x = QDir::cleanPath(QFileInfo(a).absoluteFilePath());
    const QString y = QDir::cleanPath(QFileInfo(b).absoluteFilePath());
#ifdef Q_OS_WIN
    return x.compare(y, Qt::CaseInsensitive) == 0;
#else
    return x == y;
#endif
}

// Only files directly in the profile folder count, not those in its subfolders. salveaza and
// sterge rely on this before they remove anything.
bool in_folder(const QString& cale) {
    return aceeasi_cale(QFileInfo(cale).absolutePath(), folder());
}

// It lies among the profiles, but its extension keeps it out of fisiere().
QString fisier_activ() {
    return QDir(folder()).filePath(QStringLiteral("activ.json"));
}

void asigura_folder() {
    const QString f = folder();
    if (!QDir().mkpath(f))
        throw EroareFisier(tr("Cannot create the folder {cale}.", {{"cale", f}}));
}

// The file's JSON; the reason of a failure names the file.
Json citeste_fisier(const QString& cale) {
    try {
        return model::citeste_json_strict(model::citeste_octeti(cale));
    } catch (const Eroare& e) {
        throw EroareFisier(tr("Cannot read the machine profile {cale}: {motiv}",
                              {{"cale", cale}, {"motiv", e.mesaj()}}));
    }
}

void scrie(const Json& j, const QString& cale) {
    // A NaN written now would make the file unreadable later: refused here.
    if (!model::numere_finite(j))
        throw EroareFisier(
            tr("Cannot write {cale}: {motiv}",
               {{"cale", cale}, {"motiv", tr("a number of the profile is not finite")}}));
    model::scrie_octeti(cale, model::scrie_json(j, model::capat_linie()));
}

// The profile files in path order, as the platform compares paths.
QStringList fisiere() {
    const QDir d(folder());
    QStringList r;
    // Qt leaves hidden files out unless asked. They are included so that a profile with a hidden
    // attribute or a leading dot does not vanish from the list.
    for (const QString& n : d.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
#ifdef Q_OS_WIN
        if (n.endsWith(EXTENSIE, Qt::CaseInsensitive)) r << d.filePath(n);
#else
        if (n.endsWith(EXTENSIE)) r << d.filePath(n);
#endif
    }
    std::sort(r.begin(), r.end(), [](const QString& a, const QString& b) {
#ifdef Q_OS_WIN
        return texte::compara(a.toLower(), b.toLower()) < 0;
#else
        return texte::compara(a, b) < 0;
#endif
    });
    return r;
}

// One damaged file does not hide the others: it is skipped without a message. Its name is
// therefore unknown to nume_liber, which is why tinta looks at the target file itself.
std::vector<Profil> cititi() {
    std::vector<Profil> r;
    for (const QString& cale : fisiere()) {
        try {
            r.push_back(_citeste(cale));
        } catch (const Eroare&) {
        }
    }
    return r;
}

// A member that is present: a non-zero number or true where a list belongs
// is damage the forgiving rules do not cover.
void lista_sau_nimic(const Json& d, const char* cheie) {
    // Absent, null, false and 0 pass here and count as no list. A text or an object passes too and
    // is dealt with in din_dict.
    const Json* v = membru(d, cheie);
    if (v && (v->is_number() || v->is_boolean()) && model::adevarat(*v))
        throw EroareFisier(tr("The member \"{membru}\" of the machine profile is not a list.",
                              {{"membru", QString::fromLatin1(cheie)}}));
}

// Names are compared without regard to case. If "router" and "Router (2)" are taken, "Router"
// becomes "Router (3)".
QString liber(const QString& baza, const QStringList& folosite) {
    QSet<QString> mici;
    for (const QString& n : folosite)
        mici.insert(n.toLower());
    if (!mici.contains(baza.toLower())) return baza;
    for (int k = 2;; ++k) {
        const QString n = QStringLiteral("%1 (%2)").arg(baza).arg(k);
        if (!mici.contains(n.toLower())) return n;
    }
}

// The file `salveaza` would write for the profile, refused when it holds
// another profile or none that can be read.
QString tinta(const Profil& p) {
    const QString cale = QDir(folder()).filePath(_nume_fisier(p.nume));
    // A free path, or the file this profile came from, needs no further look; the latter may be
    // overwritten even if it has since become unreadable.
    if (!QFileInfo::exists(cale) || (p.cale && aceeasi_cale(*p.cale, cale))) return cale;
    std::optional<QString> acolo;
    try {
        acolo = _citeste(cale).nume;
    } catch (const Eroare&) {
    }
    // The same name counts as the same profile, so a record without a path may replace it. An
    // unreadable file leaves acolo empty and falls through to the refusal.
    if (acolo && *acolo == p.nume) return cale;
    throw EroareFisier(tr("The profile {nume} would be written to {cale}, which holds another "
                          "machine profile or a damaged file; rename the profile first.",
                          {{"nume", p.nume}, {"cale", cale}}));
}

} // namespace

const Json& MATERIAL_IMPLICIT() {
    // Built at the first call, which avoids depending on the initialisation order of globals in
    // other source files.
    static const Json m = {
        {"grosime", 18.0}, {"z0", "fata"},  {"origine", "desen"}, {"safe_z", 20.0},
        {"gap", 5.0},      {"martir", 0.0}, {"tip", ""},
    };
    return m;
}

// cale takes no part, so records with the same content are equal even when they come from
// different files. The order of tools and materials does count.
bool Profil::operator==(const Profil& o) const {
    if (nume != o.nume || post != o.post || masa != o.masa || materiale != o.materiale)
        return false;
    if (!model::egal(material, o.material) || !model::egal(sabloane, o.sabloane)) return false;
    if (scule.size() != o.scule.size()) return false;
    for (size_t i = 0; i < scule.size(); ++i)
        if (!model::egal(scule[i], o.scule[i])) return false;
    return true;
}

Json Profil::in_dict() const {
    Json d = Json::object();
    d["nume"] = u8(nume);
    d["post"] = u8(post);
    d["masa"] = Json::array({masa[0], masa[1]});
    d["material"] = material;
    d["scule"] = Json::array();
    for (const Json& s : scule)
        d["scule"].push_back(s);
    d["sabloane"] = sabloane;
    d["materiale"] = Json::array();
    for (const QString& m : materiale)
        d["materiale"].push_back(u8(m));
    // din_dict refuses data without this mark. It does not look at the version number.
    d["format"] = "qvprofil";
    d["versiune"] = 1;
    return d;
}

Profil Profil::din_dict(const Json& d, std::optional<QString> cale) {
    // Anything but an object, or an object without the mark, is refused. Past this point damage is
    // mostly tolerated: a member of the wrong kind is ignored and the record's initial value
    // stays.
    const Json* f = d.is_object() ? membru(d, "format") : nullptr;
    if (!f || !f->is_string() || f->get_ref<const std::string&>() != "qvprofil")
        throw EroareFisier(tr("not a Quilvane machine profile"));
    lista_sau_nimic(d, "scule");
    lista_sau_nimic(d, "materiale");

    Profil p;
    // The name comes from the data, else from the file name, else from the translated default.
    // importa passes no path, so an unnamed import gets the default.
    if (const Json* n = membru(d, "nume"); n && model::adevarat(*n))
        p.nume = model::ca_text(*n);
    else if (cale)
        p.nume = texte::tulpina(*cale);
    else
        p.nume = tr("My machine");
    // Moved only now, because the fallback for the name above still reads it.
    p.cale = std::move(cale);
    if (const Json* v = membru(d, "post"); v && model::adevarat(*v)) p.post = model::ca_text(*v);
    // The table size is taken as a pair: if either number is unusable, both initial values stay.
    if (const Json* m = membru(d, "masa"); m && m->is_array() && m->size() >= 2) {
        auto x = scule::ca_real((*m)[0]), y = scule::ca_real((*m)[1]);
        if (x && y) p.masa = {*x, *y};
    }
    if (const Json* m = membru(d, "material"); m && m->is_object())
        for (auto it = m->begin(); it != m->end(); ++it)
            if (p.material.contains(it.key())) p.material[it.key()] = *it;
    if (const Json* s = membru(d, "scule"); s && s->is_array())
        for (const Json& e : *s)
            if (e.is_object()) p.scule.push_back(e);
    if (const Json* s = membru(d, "sabloane"); s && s->is_object()) p.sabloane = *s;
    if (const Json* m = membru(d, "materiale")) {
        // A text or an object in place of the list gives none.
        if (m->is_array())
            for (const Json& e : *m) {
                const QString t = model::ca_text(e);
                if (!t.trimmed().isEmpty()) p.materiale << t;
            }
    } else {
        // The default materials are for data without the member. An empty list that is present
        // stays empty, so a user who removed all materials does not get them back.
        p.materiale = scule::materiale_implicite();
    }
    return p;
}

std::optional<post::Postprocesor> Profil::postprocesor() const {
    // Before :: the compiler looks up only namespaces and types, so the first post is the
    // namespace and the second the member of the same name.
    return post::gaseste(post);
}

QString Profil::rezumat() const {
    return rezumat(post::disponibile());
}

// The caller supplies the definitions, so summaries of many profiles can share one list instead of
// fetching it for each.
QString Profil::rezumat(const std::vector<post::Postprocesor>& posturi) const {
    return rezumat_date(posturi).text();
}

Profil::Rezumat Profil::rezumat_date(const std::vector<post::Postprocesor>& posturi) const {
    const auto pp = post::gaseste(posturi, post);
    // A postprocessor that cannot be found shows as "?" rather than failing, so the profile can
    // still be listed.
    return {pp ? pp->nume : QStringLiteral("?"), static_cast<qsizetype>(scule.size()), masa[0],
            masa[1]};
}

QString Profil::Rezumat::text() const {
    const limbi::Valori v = {{"post", post}, {"n", scule}, {"w", w}, {"h", h}};
    return scule == 1 ? tr("{post} · 1 tool · table X {w:g} × Y {h:g} mm", v)
                      : tr("{post} · {n} tools · table X {w:g} × Y {h:g} mm", v);
}

QString _nume_fisier(const QString& nume) {
    return post::_tulpina_fisier(nume, QStringLiteral("profil")) + EXTENSIE;
}

Profil _citeste(const QString& cale) {
    // Reading stays outside the try because citeste_fisier already names the file in its error;
    // inside, the message would be wrapped twice.
    const Json d = citeste_fisier(cale);
    try {
        return Profil::din_dict(d, cale);
    } catch (const Eroare& e) {
        throw EroareFisier(tr("Cannot read the machine profile {cale}: {motiv}",
                              {{"cale", cale}, {"motiv", e.mesaj()}}));
    }
}

QString folder() {
    return QDir(produs::dosar_setari()).filePath(QStringLiteral("profiluri"));
}

// The result has at least one profile, and activ relies on that when it falls back to the first.
std::vector<Profil> toate() {
    std::vector<Profil> r = cititi();
    if (r.empty()) {
        // This also happens when the folder holds nothing but damaged files. If one of them
        // occupies the path of the new profile, tinta refuses to overwrite it and the profile is
        // listed unsaved.
        Profil p = _vechi();
        try {
            salveaza(p);
        } catch (const Eroare&) {
            // Listed all the same; the next listing builds it again.
        }
        r.push_back(std::move(p));
        return r;
    }
    // Being stable, the sort leaves names that differ only in case in the path order in which they
    // were read.
    std::stable_sort(r.begin(), r.end(), [](const Profil& a, const Profil& b) {
        return texte::compara(a.nume.toLower(), b.nume.toLower()) < 0;
    });
    return r;
}

std::optional<Profil> gaseste(const QString& nume) {
    // The list is a temporary that lives until the loop ends, so the match can be moved out of it.
    // The name must match exactly, including case.
    for (Profil& p : toate())
        if (p.nume == nume) return std::move(p);
    return std::nullopt;
}

Profil activ() {
    return activ(toate());
}

// Taken by value because the chosen profile is moved out. The list must not be empty: with no
// choice, or one whose profile is gone, its first element is returned.
Profil activ(std::vector<Profil> r) {
    std::optional<QString> ales;
    try {
        const Json j = model::citeste_json_strict(model::citeste_octeti(fisier_activ()));
        if (const Json* n = j.is_object() ? membru(j, "nume") : nullptr; n && n->is_string())
            ales = model::ca_text(*n);
    } catch (const Eroare&) {
        // Missing or broken: no choice.
    }
    if (ales)
        for (Profil& p : r)
            if (p.nume == *ales) return std::move(p);
    return std::move(r.front());
}

// The name is stored without checking that such a profile exists; activ ignores one it cannot
// find. Saving a profile under a new name does not update this file.
void alege(const QString& nume) {
    asigura_folder();
    model::scrie_octeti(fisier_activ(), model::scrie_json_linie(Json{{"nume", u8(nume)}}, false));
}

Profil& salveaza(Profil& p) {
    asigura_folder();
    // The target is checked before anything is written, so a refusal leaves both the files and the
    // record as they were.
    const QString cale = tinta(p);
    scrie(p.in_dict(), cale);
    // The old file of a renamed profile goes only once the new one is
    // written, and only from the profile folder: a record read from an
    // export never deletes the user's file.
    const std::optional<QString> vechi = p.cale;
    // Set before the old file is removed: if that removal fails and throws, the record already
    // points to the file just written.
    p.cale = cale;
    if (vechi && !aceeasi_cale(*vechi, cale) && QFileInfo::exists(*vechi) && in_folder(*vechi)) {
        // A failed removal is an error only if the file is still there; one that something else
        // deleted meanwhile is fine.
        if (!QFile::remove(*vechi) && QFileInfo::exists(*vechi))
            throw EroareFisier(tr("Cannot delete {cale}.", {{"cale", *vechi}}));
    }
    return p;
}

void sterge(const Profil& p) {
    // A record that was never saved, or one read from outside the profile folder, is left alone
    // without an error.
    if (!p.cale || !in_folder(*p.cale)) return;
    if (!QFile::remove(*p.cale) && QFileInfo::exists(*p.cale))
        throw EroareFisier(tr("Cannot delete {cale}.", {{"cale", *p.cale}}));
}

// toate() may create the first profile on the way, and its name then counts as taken.
QString nume_liber(const QString& baza) {
    QStringList n;
    for (const Profil& p : toate())
        n << p.nume;
    return liber(baza, n);
}

QString _post_liber(const QString& baza) {
    QStringList n;
    for (const post::Postprocesor& p : post::disponibile())
        n << p.nume;
    return liber(baza, n);
}

Profil copie(const Profil& p, const QString& nume) {
    Profil c = p;
    c.nume = nume;
    // With the path kept, saving the copy would look like a rename, and salveaza would delete the
    // file of the original.
    c.cale.reset();
    return c;
}

void exporta(const Profil& p, const QString& cale) {
    Json d = p.in_dict();
    // A definition that is not part of the kit travels inside the export, since the receiving
    // computer may not have it. importa unpacks it from the same member.
    if (const auto pp = p.postprocesor(); pp && !post::e_din_kit(*pp))
        d["postprocesor"] = *pp->date;
    scrie(d, cale);
}

std::pair<Profil, QStringList> importa(const QString& cale) {
    const auto refuz = [&](const QString& motiv) {
        return EroareFisier(tr("Cannot import the machine profile {cale}: {motiv}",
                               {{"cale", cale}, {"motiv", motiv}}));
    };
    const Json d = citeste_fisier(cale);
    Profil p;
    try {
        // No path is passed on, so the imported record is not tied to the source file and saving
        // it creates a new file in the profile folder.
        p = Profil::din_dict(d);
    } catch (const Eroare& e) {
        throw refuz(e.mesaj());
    }
    QStringList mesaje;
    const Json* emb = membru(d, "postprocesor");
    // A carried postprocessor that is not an object is treated as absent, and the profile is then
    // handled like one that only names its postprocessor.
    if (emb && !emb->is_object()) emb = nullptr;
    const Json* n = emb ? membru(*emb, "nume") : nullptr;
    if (emb && (!n || !model::adevarat(*n)))
        throw refuz(tr("the postprocessor it carries has no name"));
    if (emb) {
        try {
            (void)post::Postprocesor(*emb);
        } catch (const Eroare& e) {
            throw refuz(e.mesaj());
        }
    }

    // Every check comes before anything is written.
    p.nume = nume_liber(p.nume);
    try {
        (void)tinta(p);
    } catch (const Eroare& e) {
        throw refuz(e.mesaj());
    }

    if (emb) {
        const QString N = model::ca_text(*n);
        const auto gasit = post::gaseste(N);
        // The found name is compared as well, so a lookup that answers with a different definition
        // does not count as a match.
        const bool acelasi_nume = gasit && gasit->nume == N;
        // An identical definition already present is used as it is. If "Mill" exists with other
        // content, the carried one is stored as "Mill (2)" and the profile is pointed to it,
        // leaving the local "Mill" untouched.
        if (!acelasi_nume || !model::egal(*gasit->date, *emb)) {
            Json def = *emb;
            QString sub = N;
            if (acelasi_nume) {
                sub = _post_liber(N);
                def["nume"] = u8(sub);
                p.post = sub;
            }
            try {
                (void)post::salveaza_propriu(def);
            } catch (const Eroare& e) {
                throw refuz(e.mesaj());
            }
            mesaje << tr("Postprocessor added: {p}", {{"p", sub}});
        }
    } else if (!p.post.isEmpty()) {
        bool este = false;
        for (const post::Postprocesor& pp : post::disponibile())
            este = este || pp.nume == p.post;
        if (!este) {
            mesaje << tr("The postprocessor {p} is not on this computer: the default one is used.",
                         {{"p", p.post}});
            // The missing name is removed from the record, so the saved profile does not refer to
            // a definition this computer lacks.
            p.post.clear();
        }
    }
    // Saved last, after the postprocessor, so a stored profile does not name a carried definition
    // that could not be written.
    salveaza(p);
    return {std::move(p), mesaje};
}

std::unique_ptr<QSettings> _setari() {
    return std::make_unique<QSettings>(QStringLiteral("Quilvane"), QStringLiteral("Quilvane"));
}

// Builds a starting profile in memory from the older tool file and settings. Each source may be
// missing or unreadable without stopping the others, and saving is left to toate().
Profil _vechi() {
    Profil p;
    p.nume = tr("My machine");
    p.materiale = scule::materiale_implicite();
    try {
        const Json j = model::citeste_json_strict(model::citeste_octeti(
            QDir(produs::dosar_setari()).filePath(QStringLiteral("scule.json"))));
        if (const Json* s = j.is_object() ? membru(j, "scule") : nullptr; s && s->is_array())
            for (const Json& e : *s)
                if (e.is_object()) p.scule.push_back(e);
    } catch (const Eroare&) {
        // No legacy tools.
    }
    // The default tools also replace an older list that was readable but held no usable entry.
    if (p.scule.empty())
        for (const scule::Scula& s : scule::implicite())
            p.scule.push_back(s.in_dict());
    auto setari = _setari();
    if (setari->status() == QSettings::NoError) {
        QString t = setari->value(QStringLiteral("cam/sabloane"), QStringLiteral("{}")).toString();
        if (t.isEmpty()) t = QStringLiteral("{}");
        try {
            const Json s = model::citeste_json(t.toUtf8());
            if (s.is_object()) p.sabloane = s;
        } catch (const Eroare&) {
        }
    }
    if (const auto pp = post::gaseste(QString())) p.post = pp->nume;
    return p;
}

} // namespace profiluri
