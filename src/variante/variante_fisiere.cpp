// Files for each variant: machine programs, PDF, DXF and drawing files.

#include "variante/variante.h"
#include "variante/variante_intern.h"

#include "cam/lucrare.h"
#include "cam/post.h"
#include "editor/editor.h"
#include "limbi/limbi.h"
#include "schimb/dxf_io.h"
#include "schimb/export_vector.h"

#include <QDir>
#include <QSaveFile>
#include <QSet>

namespace variante {

namespace {

// The machine program as ASCII: one "?" per code point ASCII cannot hold,
// the line ends as they are.
QByteArray ascii(const QString& text) {
    QByteArray r;
    r.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // The low half of a pair is skipped after `c` took the high half, so an emoji gives one
        // "?" instead of two. An unpaired half also falls through to one "?".
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) ++i;
        r.append(c.unicode() < 128 ? static_cast<char>(c.unicode()) : '?');
    }
    return r;
}

void scrie_octeti(const QString& cale, const QByteArray& date) {
    QSaveFile f(cale);
    // The order matters: QSaveFile collects the bytes in a temporary file and puts it in place of
    // `cale` at commit. A failed open, a short write or a failed commit throws, and a file already
    // at that path keeps its old content.
    if (!f.open(QIODevice::WriteOnly) || f.write(date) != date.size() || !f.commit())
        throw Eroare(f.errorString());
}

// The post-processor of the drawing's CAM job; none when the program has no
// definition at all.
std::optional<post::Postprocesor> postprocesor(const model::Document& doc) {
    return lucrare::Lucrare::din_document(doc).postprocesor();
}

// The machine programs (suffix, text) of a variant's job and its warnings.
struct Programe {
    QList<std::pair<QString, QString>> fisiere;
    QStringList avertismente;
};

Programe programe(const model::Document& doc, const calcul::Calcul& calc,
                  const post::Postprocesor& post) {
    const lucrare::Lucrare::Fisiere f = lucrare::Lucrare::din_document(doc).fisiere(doc, calc, &post);
    Programe r;
    for (const auto& p : f.fisiere)
        r.fisiere.append(p);
    for (const lucrare::Rezultat& x : f.rezultate)
        r.avertismente.append(x.avertismente);
    return r;
}

} // namespace

// Writes one set of files per row with pieces. An Eroare thrown while a file is written ends in
// `probleme` and the run goes on; other exceptions reach the caller.
Fisiere exporta(const model::Document& doc, const std::vector<Rand>& randuri_,
                const QString& folder, const QStringList& feluri, const QString& baza,
                const Progres& progres) {
    const QDir dir(folder);
    Fisiere rez;
    std::optional<post::Postprocesor> post;
    if (feluri.contains(QLatin1String("tap"))) {
        // Looked up once, from the source drawing, and shared by all variants. When there is none,
        // the problem is added here a single time and the loop below skips "tap" silently.
        post = postprocesor(doc);
        if (!post) rez.probleme.append(limbi::tr("No postprocessor was found."));
    }
    // Each row keeps its one-based place in the full table, so skipped rows do not renumber the
    // others. Piece counts 2, 0, 1 leave rows 1 and 3, and an unnamed third row without `baza`
    // becomes "varianta_3".
    std::vector<std::pair<const Rand*, int64_t>> de_facut;
    for (size_t i = 0; i < randuri_.size(); ++i)
        if (randuri_[i].buc > 0) de_facut.emplace_back(&randuri_[i], static_cast<int64_t>(i + 1));

    QSet<QString> date_afara;
    for (size_t i = 0; i < de_facut.size(); ++i) {
        const Rand& r = *de_facut[i].first;
        const int64_t k = de_facut[i].second;
        const QString v = nume_rand(r, k);
        const std::unique_ptr<editor::Editor> ev = editor(doc, r);
        const QStringList e = erori(*ev);
        // Checked before a name is reserved, so a variant left out does not force an underscore on
        // a later one.
        if (!e.isEmpty()) {
            rez.probleme.append(_lasat_afara(v, e));
            continue;
        }
        QString nume = !r.nume.isEmpty() ? r.nume
                       : baza.isEmpty()  ? QStringLiteral("varianta_%1").arg(k)
                                         : baza + QStringLiteral("_%1").arg(k);
        // Cleaned before the duplicate test, because two different row names may become equal
        // here.
        nume = nume_fisier(nume);
        // Compared in lower case, since some file systems treat "Usa" and "usa" as one file. With
        // "Usa" taken, "usa" becomes "usa_", and a third "USA" becomes "USA__".
        while (date_afara.contains(nume.toLower()))
            nume += u'_';
        date_afara.insert(nume.toLower());

        for (const QString& fel : feluri) {
            const QString cale = dir.filePath(nume + u'.' + fel);
            try {
                if (fel == QLatin1String("tap")) {
                    if (!post) continue;
                    const Programe p = programe(*ev->doc, *ev->calc, *post);
                    for (const auto& [sufix, text] : p.fisiere) {
                        // A job can give several programs, told apart by `sufix`; the extension
                        // comes from the post-processor, not from `fel`.
                        const QString c = dir.filePath(nume + sufix + post->extensie);
                        scrie_octeti(c, ascii(text));
                        // Added after the write succeeds, so programs finished before a failure
                        // stay listed.
                        rez.scrise.append(c);
                    }
                    for (const QString& a : p.avertismente)
                        rez.probleme.append(v + QStringLiteral(": ") + a);
                } else if (fel == QLatin1String("pdf")) {
                    (void)export_vector::exporta(cale, *ev->doc, ev->calc.get());
                    rez.scrise.append(cale);
                } else if (fel == QLatin1String("dxf")) {
                    (void)dxf_io::scrie(*ev->doc, cale);
                    rez.scrise.append(cale);
                } else {
                    // A variant's drawing is a plain drawing: no variant table.
                    ev->doc->variante = model::Json::object();
                    // Any kind other than the three above lands here, with `fel` itself as the
                    // file extension.
                    model::scrie_fisier(*ev->doc, cale);
                    rez.scrise.append(cale);
                }
            } catch (const Eroare& x) {
                rez.probleme.append(v + QStringLiteral(" (") + fel + QStringLiteral("): ") +
                                    x.mesaj());
            }
        }
        if (progres) progres(static_cast<int64_t>(i + 1), static_cast<int64_t>(de_facut.size()));
    }
    return rez;
}

} // namespace variante
