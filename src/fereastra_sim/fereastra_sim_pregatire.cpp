// One side of the job turned into the simulation's values: the program as the
// simulator variant of the post writes it, the cutter of every T number and
// the numbers shared by different tools, where each operation starts, the
// generation's warnings and the whole job's box.

#include "fereastra_sim/fereastra_sim.h"

#include "baza/numere.h"
#include "cam/post.h"
#include "cam/scule.h"
#include "limbi/limbi.h"
#include "operatii/operatii.h"

#include <algorithm>

namespace fereastra_sim {

Cheie cheie(const scule::Scula& s) {
    Cheie k;
    k.tip = s.tip;
    k.diametru = numere::rotunjeste(s.diametru, 3);
    k.unghi = s.tip == QLatin1String("v") ? numere::rotunjeste(s.unghi, 2) : 0.0;
    if (s.tip == QLatin1String("forma")) k.profil = s.profil;
    return k;
}

QString fara_t(const QString& descriere) {
    const qsizetype i = descriere.indexOf(QStringLiteral("  "));
    return i < 0 ? descriere : descriere.mid(i + 2);
}

namespace {

QString tip_op(const scule::Scula& s) {
    return scule::TIPURI.contains(s.tip) ? s.tip : QStringLiteral("cilindrica");
}

// What the post writer leaves of a title in the comment that opens it.
QString cauta(const QString& titlu) {
    return post::_text_comentariu(titlu).trimmed();
}

// Whether a comment read back is that title's: the whole of it, or its
// beginning and "..." when the post cut it to fit a controller's line.
bool e_titlul(const QString& comentariu, const QString& titlu) {
    if (comentariu == titlu) return true;
    const QLatin1String puncte("...");
    return comentariu.size() > puncte.size() && comentariu.endsWith(puncte) &&
           titlu.size() > comentariu.size() - puncte.size() &&
           titlu.startsWith(QStringView(comentariu).chopped(puncte.size()));
}

} // namespace

Pregatit pregateste(const model::Document& doc, const calcul::Calcul& calc,
                    const lucrare::Lucrare& luc, int fata, const Progres& progres) {
    const std::optional<post::Postprocesor> pp = luc.postprocesor();
    if (!pp) throw operatii::EroareArgument(limbi::tr("No postprocessor was found."));
    const post::Postprocesor sim = post::pentru_simulare(*pp);
    auto [text, rez] = luc.program(doc, calc, &sim, fata, true);
    // The job's own generation says nothing on the way: the reading after
    // it is the long part of a long program.
    if (progres && !progres(0.3)) return {};

    const lucrare::Material m = luc.material.efectiv();
    Pregatit p;
    p.text = text;
    p.z_sus = m.dz();
    p.grosime = m.grosime;
    p.nume_post = pp->nume;
    if (!luc.material.profil.isEmpty())
        if (const std::optional<profiluri::Profil> pr = profiluri::gaseste(luc.material.profil))
            p.masa = pr->masa;

    std::map<int, std::pair<Cheie, QString>> vazute;
    for (const lucrare::Rezultat& r : rez) {
        const lucrare::Operatie& op = *r.op;
        const scule::Scula s = op.unealta();
        const Cheie k = cheie(s);
        const QString ft = fara_t(s.descriere());
        const auto v = vazute.find(s.numar);
        auto c = std::find_if(p.conflicte.begin(), p.conflicte.end(),
                              [&](const auto& e) { return e.first == s.numar; });
        if (v != vazute.end() && v->second.first != k &&
            (c == p.conflicte.end() || !c->second.contains(ft))) {
            if (c != p.conflicte.end())
                c->second.append(ft);
            else
                p.conflicte.emplace_back(s.numar, QStringList{v->second.second, ft});
        }
        vazute.try_emplace(s.numar, k, ft);
        if (!p.forme.contains(s.numar)) p.forme.emplace(s.numar, simulare::Forma::din_scula(s));

        const QString adanc = lucrare::avertisment_adancime(op.adancime - m.grosime);
        const QString titlu = op.titlu();
        for (const QString& a : r.avertismente)
            if (a != adanc)
                p.probleme.push_back(
                    {simulare::Problema::Gravitate::atentie, 0, titlu + QStringLiteral(": ") + a});
    }

    simulare::Citire citire =
        progres ? simulare::citeste(text, p.z_sus,
                                    [&progres](double f) { return progres(0.3 + 0.7 * f); })
                : simulare::citeste(text, p.z_sus);
    if (progres && !progres(1.0)) return {};
    std::size_t k = 0;
    for (const lucrare::Rezultat& r : rez) {
        if (r.miscari.empty()) continue;
        const QString titlu = r.op->titlu();
        const QString c = cauta(titlu);
        int rand = 0;
        for (std::size_t i = k; i < citire.comentarii.size(); ++i)
            if (e_titlul(citire.comentarii[i].second, c)) {
                rand = citire.comentarii[i].first;
                k = i + 1;
                break;
            }
        p.operatii.push_back({titlu, rand, tip_op(r.op->unealta())});
    }

    if (luc.doua_fete()) {
        if (const auto b = lucrare::_cutie(luc.genereaza(doc, calc))) {
            const Punct2 o = luc.origine(luc.genereaza(doc, calc, 1));
            const double dx = fata == 2 ? luc.material.dx2 : 0.0;
            const double dy = fata == 2 ? luc.material.dy2 : 0.0;
            p.lucrare = lucrare::Cutie{(*b)[0] - o.x + dx, (*b)[1] - o.y + dy, (*b)[2] - o.x + dx,
                                       (*b)[3] - o.y + dy};
        }
    } else if (luc.material.rotativ) {
        if (const auto b = lucrare::_cutie(rez)) {
            const Punct2 o = luc.origine(rez);
            p.lucrare = lucrare::Cutie{(*b)[0] - o.x, (*b)[1] - o.y, (*b)[2] - o.x,
                                       std::max((*b)[3], (*b)[1] + m.circumferinta()) - o.y};
        }
    }
    // The window reads the same text at the same height: it takes this reading.
    p.citire = std::move(citire);
    return p;
}

} // namespace fereastra_sim
