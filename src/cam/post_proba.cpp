// Programs joined into one file, the simulator variant of a definition and
// the sample programs the post-processor editor shows.

#include "cam/post.h"
#include "cam/post_intern.h"

#include "limbi/limbi.h"

#include <QRegularExpression>

namespace post {

using limbi::tr;
using model::Json;
using namespace intern;

// Each text is cut into lines, loses its end code unless it is the last, and is put back with one
// line end after it. A single program therefore keeps its end code.
QString lipeste(const Postprocesor& post, const std::vector<Program>& programe) {
    const Json& d = *post.date;
    const Json* nl_ = membru(d, "sfarsit_linie");
    const QString nl = nl_ ? text_setare(*nl_, "sfarsit_linie") : QStringLiteral("\r\n");
    const Json* s_ = membru(d, "lipire_scoate");
    const QString scoate = s_ ? text_setare(*s_, "lipire_scoate") : QStringLiteral("M30");
    QString r;
    if (nl.isEmpty()) {
        // Without a line end there are no lines to take apart.
        for (const Program& p : programe)
            r += p.text();
        return r;
    }
    for (size_t k = 0; k < programe.size(); ++k) {
        QString t = programe[k].text();
        qsizetype n = t.size();
        // All trailing line ends go first; otherwise the split would leave an empty last line and
        // the end code would not be found there.
        while (n > 0 && (t[n - 1] == u'\r' || t[n - 1] == u'\n'))
            --n;
        t.truncate(n);
        QStringList linii = t.split(nl);
        // Comparing the end of the line also catches a numbered one: for "N120 M30" the whole line
        // goes. An empty "lipire_scoate" turns the removal off, since every text ends with an
        // empty one.
        if (k + 1 < programe.size() && !scoate.isEmpty() && linii.last().endsWith(scoate))
            linii.removeLast();
        r += linii.join(nl);
        r += nl;
    }
    return r;
}

Postprocesor pentru_simulare(const Postprocesor& post) {
    // A value copy of the mapping shares nothing with the given post.
    Json d = *post.date;
    d["fisier_pe_scula"] = false;
    if (const Json* c = membru(d, "comentariu"); !c || !model::adevarat(*c))
        d["comentariu"] = "({text})";
    // Matches "M6", "M06" and "M 6", but not "M60", where no word boundary follows the 6.
    static const QRegularExpression anunta(QStringLiteral(R"(M\s*0?6\b)"),
                                           QRegularExpression::UseUnicodePropertiesOption);
    // The key is tested first because `operator[]` on a missing key would add it to the mapping.
    if (Json* posturi = d.contains("posturi") ? &d["posturi"] : nullptr;
        posturi && posturi->is_array()) {
        for (Json& b : *posturi) {
            if (!b.is_object()) continue;
            for (const char* cheie : {"inceput", "schimbare"}) {
                Json linii = Json::array();
                // A missing or empty list starts as an empty array, so it ends up holding just the
                // announcement. A value of another kind is put back as it was, and the constructor
                // refuses it.
                if (const Json* v = membru(b, cheie); v && model::adevarat(*v)) linii = *v;
                bool are = false;
                if (linii.is_array())
                    for (const Json& l : linii) {
                        const QString t = l.is_string() ? model::ca_text(l) : QString();
                        // The tool placeholder and the change code must stand in the same line; a
                        // bare "M06" does not count, and the announcement is still added in front.
                        are = are ||
                              (t.contains(QStringLiteral("[T]")) && anunta.match(t).hasMatch());
                    }
                if (!are && linii.is_array()) linii.insert(linii.begin(), "T[T] M06");
                b[cheie] = std::move(linii);
            }
        }
    }
    // The path goes along so that a definition without a "nume" still takes its name from the
    // file.
    return Postprocesor(std::move(d), post.cale);
}

std::vector<std::pair<QString, QString>> program_proba(const Postprocesor& post) {
    std::vector<int64_t> scule;
    for (const Bloc& b : post.blocuri) {
        scule.push_back(b.scula_min);
        // The second sample is the next tool, held within the block: T1-T99 gives 1 and 2, while
        // T5-T5 gives 5 twice and the repeat is dropped below. The test against INT64_MAX keeps
        // the addition from overflowing.
        scule.push_back(std::min(b.scula_max, b.scula_min + (b.scula_min < INT64_MAX ? 1 : 0)));
    }
    if (scule.size() > 4) scule.resize(4);
    std::vector<int64_t> unice;
    for (int64_t t : scule)
        if (std::find(unice.begin(), unice.end(), t) == unice.end()) unice.push_back(t);

    const Json* fps = membru(*post.date, "fisier_pe_scula");
    const bool pe_scula = fps && model::adevarat(*fps);
    std::vector<Program> programe;
    const Bloc* bloc_curent = nullptr;
    for (size_t k = 0; k < unice.size(); ++k) {
        const int64_t t = unice[k];
        // With overlapping ranges this can be an earlier block than the one the tool number came
        // from.
        const Bloc& bloc = post.bloc_pentru(t);
        // A new program for another entry of the blocks, not merely an equal one.
        if (programe.empty() || &bloc != bloc_curent || pe_scula) {
            // `bloc_curent` points into `post.blocuri`, not at the program's own copy, because the
            // test above compares addresses.
            programe.emplace_back(post, bloc, t, 18000, 20.0);
            bloc_curent = &bloc;
        } else {
            programe.back().schimba_scula(t, 18000);
        }
        // Taken again for each tool, since adding a program can move the vector's elements and
        // leave an older reference dangling.
        Program& p = programe.back();
        p.comentariu(tr("Profile") + QStringLiteral(" T") + QString::number(t));
        // Each tool's profile is shifted by 10 in X, so the second one starts at X 20.
        const double d = 10.0 * static_cast<double>(k);
        p.rapid(10 + d, 10);
        p.rapid({}, {}, 5);
        p.avans({}, {}, -6, 1000);
        p.avans(110 + d, {}, {}, 3000);
        // For the first tool the arc starts at (110, 10) about (110, 30), so its radius is 20 and
        // it ends a quarter turn on at (130, 30), still at Z -6.
        p.arc(130 + d, 30, -6, 0, 20, false, 3000);
        p.avans({}, 60);
        p.rapid({}, {}, 20);
    }
    std::vector<std::pair<QString, QString>> r;
    // With one file per tool the names read like "program_1_T1.tap". A lone program takes the
    // other branch and gets the plain name.
    if (pe_scula && programe.size() > 1) {
        for (size_t i = 0; i < programe.size(); ++i)
            r.emplace_back(QStringLiteral("program_%1_T%2").arg(i + 1).arg(programe[i]._scula) +
                               post.extensie,
                           programe[i].text());
    } else {
        r.emplace_back(QStringLiteral("program") + post.extensie, lipeste(post, programe));
    }
    return r;
}

} // namespace post
