#include "cam/post.h"

#include "baza/produs.h"
#include "baza/texte.h"
#include "limbi/limbi.h"
#include "operatii/operatii.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

namespace post {

using limbi::tr;
using model::Json;

QString folder_kit_fortat;

namespace {

const QString EXTENSIE = QStringLiteral(".qvpost");

const Json* membru(const Json& d, const char* cheie) {
    if (!d.is_object()) return nullptr;
    auto it = d.find(cheie);
    return it == d.end() ? nullptr : &*it;
}

// Paths compared as the platform compares them.
bool aceeasi_cale(const QString& a, const QString& b) {
#ifdef Q_OS_WIN
    return QDir::cleanPath(a).compare(QDir::cleanPath(b), Qt::CaseInsensitive) == 0;
#else
    return QDir::cleanPath(a) == QDir::cleanPath(b);
#endif
}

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
    if (folder.isEmpty()) return {};
    const QDir d(folder);
    QStringList nume;
    for (const QString& n : d.entryList(QDir::Files | QDir::Hidden | QDir::System))
        if (e_definitie(n)) nume << n;
    std::sort(nume.begin(), nume.end(), [](const QString& a, const QString& b) {
        const int c = texte::compara(a.toLower(), b.toLower());
        return c != 0 ? c < 0 : texte::compara(a, b) < 0;
    });
    QStringList r;
    for (const QString& n : nume)
        r << d.filePath(n);
    return r;
}

std::optional<Postprocesor> incearca(const QString& cale) {
    try {
        return _citeste(cale);
    } catch (const Eroare&) {
        return std::nullopt;
    }
}

} // namespace

Postprocesor::Postprocesor(std::shared_ptr<Json> d, std::optional<QString> c)
    : date(std::move(d)), cale(std::move(c)) {
    if (!date) date = std::make_shared<Json>(Json::object());
    if (!date->is_object()) throw operatii::EroareArgument(tr("not a Quilvane postprocessor"));
    const Json* n = membru(*date, "nume");
    if (n && model::adevarat(*n))
        nume = model::ca_text(*n);
    else if (cale)
        nume = texte::tulpina(*cale);
    else
        nume = QStringLiteral("?");
    const Json* e = membru(*date, "extensie");
    extensie = !e ? QStringLiteral(".tap") : e->is_null() ? QString() : model::ca_text(*e);
    const Json* p = membru(*date, "posturi");
    if (!p || !model::adevarat(*p))
        throw operatii::EroareArgument(tr("the postprocessor has no blocks"));
}

Postprocesor::Postprocesor(Json d, std::optional<QString> c)
    : Postprocesor(std::make_shared<Json>(std::move(d)), std::move(c)) {}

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
    return canonic(QFileInfo(limbi).dir().filePath(QStringLiteral("resurse/post")));
}

QString folder_propriu() {
    return QDir(produs::dosar_setari()).filePath(QStringLiteral("post"));
}

Postprocesor _citeste(const QString& cale) {
    Json d = model::citeste_json_strict(model::citeste_octeti(cale));
    const Json* f = membru(d, "format");
    if (!f || !f->is_string() || f->get_ref<const std::string&>() != "qvpost")
        throw model::EroareFisier(tr("not a Quilvane postprocessor"));
    return Postprocesor(std::make_shared<Json>(std::move(d)), cale);
}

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
                loc.seteaza(p->nume, r.size());
                r.push_back(std::move(*p));
            }
        }
    }
    return r;
}

std::optional<Postprocesor> gaseste(const QString& nume) {
    std::vector<Postprocesor> toate = disponibile();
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
    return aceeasi_cale(canonic(QFileInfo(*p.cale).absolutePath()), kit);
}

QString _tulpina_fisier(const QString& nume, const QString& gol) {
    QString s;
    for (const QChar c : _ascii(nume))
        if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') ||
            c == u'_' || c == u'-' || c == u' ')
            s += c;
    s = s.trimmed();
    s.replace(u' ', u'-');
    return s.isEmpty() ? gol : s;
}

QString nume_fisier(const QString& nume) {
    return _tulpina_fisier(nume, QStringLiteral("post")) + EXTENSIE;
}

Postprocesor salveaza_propriu(const Json& date) {
    Json copie = date.is_object() ? date : Json::object();
    copie["format"] = "qvpost";
    (void)Postprocesor(
        copie); // a definition that does not load is refused before any file is touched
    const Json* n = membru(copie, "nume");
    const std::optional<QString> nume =
        n && n->is_string() ? std::optional<QString>(model::ca_text(*n)) : std::nullopt;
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
    for (int k = 2; QFileInfo::exists(tinta) && !al_lui(tinta); ++k)
        tinta = QDir(folder).filePath(QStringLiteral("%1-%2").arg(tulpina).arg(k) + EXTENSIE);

    model::scrie_octeti(tinta, model::scrie_json(copie, model::capat_linie()));
    // Only once the new file is on disk do the older files of the name go.
    for (const QString& cale : fisiere(folder)) {
        if (aceeasi_cale(cale, tinta) || !al_lui(cale)) continue;
        if (!QFile::remove(cale) && QFileInfo::exists(cale))
            throw model::EroareFisier(tr("Cannot delete {cale}.", {{"cale", cale}}));
    }
    return _citeste(tinta);
}

} // namespace post
