// From results to machine programs: the origin, the Z shift and the post;
// one program per tool-change block or per tool; rotary jobs wrapped onto
// the rotary axis.

#include "cam/lucrare.h"

#include "cam/profiluri.h"
#include "limbi/limbi.h"

#include <cmath>
#include <numbers>

namespace lucrare {

using limbi::tr;

// Turns the moves of the operations into machine programs. _programe picks the postprocessor,
// generates the results of one side, fixes the origin and the Z shift, and hands them to _scrie,
// which opens programs, changes tools and writes the moves, through _infasurat for a rotary job.
// program joins the outcome into one text; fisiere does this for each side and may split it by
// tool. The origin and the Z shift are applied only while writing, so the results handed back keep
// their drawing coordinates. A job that cannot be written ends in EroareArgument.
Punct2 Lucrare::origine(const std::vector<Rezultat>& rezultate) const {
    const QString& o = material.origine;
    if (o == QLatin1String("desen")) return {0.0, 0.0};
    const std::optional<Cutie> c = _cutie(rezultate);
    if (!c) return {0.0, 0.0};
    // The box holds the lowest X and Y, then the highest: 0, 0, 100, 60 has its centre at 50, 30.
    if (o == QLatin1String("centru")) return {((*c)[0] + (*c)[2]) / 2.0, ((*c)[1] + (*c)[3]) / 2.0};
    // The start of the text decides X and its end decides Y; a text that matches neither gives the
    // corner with the lowest X and Y.
    return {o.startsWith(QLatin1String("dreapta")) ? (*c)[2] : (*c)[0],
            o.endsWith(QLatin1String("sus")) ? (*c)[3] : (*c)[1]};
}

// The machine profile wins; if none is set or it is not found, the material's own postprocessor
// name is tried. An empty result becomes an error in _programe.
std::optional<post::Postprocesor> Lucrare::postprocesor() const {
    if (!material.profil.isEmpty())
        if (std::optional<profiluri::Profil> p = profiluri::gaseste(material.profil))
            return p->postprocesor();
    return post::gaseste(material.post);
}

// X stays along the axis, Y becomes rotation and Z stays the height. `poz` is kept without the
// origin but before `dz`, and must be passed on from one operation to the next.
std::optional<trasee::Poz> _infasurat(post::Program& prog, const Miscari& miscari, double ox,
                                      double oy, double dz, std::optional<trasee::Poz> poz,
                                      double diametru, const Json& rot) {
    auto text = [&](const char* k) -> std::optional<QString> {
        auto it = rot.find(k);
        if (it == rot.end()) return std::nullopt;
        return model::ca_text(*it);
    };
    const std::optional<QString> unitate = text("unitate");
    // Degrees for each mm of Y, also when no unit is set: at diameter 100 the way round is 314.16
    // mm, so k is about 1.146 and 50 mm turns 57.3 degrees. With another unit Y stays in mm. In
    // degrees the diameter must be above 0.
    const double k =
        !unitate || *unitate == QLatin1String("grade") ? 360.0 / (std::numbers::pi * diametru) : 1.0;
    const bool invers = text("avans") == QStringLiteral("invers");

    auto avans = [&](double px, double py, double pz, double x, double y, double z, double f) {
        const double dr = std::hypot(x - px, y - py, z - pz);
        // A move of no length is dropped, as the feed below divides by the length.
        if (dr < 1e-9) return;
        // The feed is scaled so that the move lasts as long as it would on the flat drawing. With
        // k = 1.146, 10 mm along Y at 600 covers 11.46 units, so F is about 688. With inverse time
        // F is 600 / 10 = 60.
        const double F = invers ? f / dr : f * std::hypot(x - px, (y - py) * k, z - pz) / dr;
        prog.avans(x, std::nullopt, z + dz, F, y * k);
    };

    for (const trasee::Miscare& m : miscari) {
        const double x = m.x - ox, y = m.y - oy, z = m.z;
        // Without a known position there is no start to measure a feed from, so the first move is
        // written as a rapid whatever its kind.
        if (m.fel == 'r' || !poz) {
            prog.rapid(x, 0.0, z + dz, y * k);
        } else if (m.fel == 'l') {
            avans(poz->x, poz->y, poz->z, x, y, z, m.f);
        } else {
            // An arc of the flat drawing is no arc once wrapped, so it is cut into short straight
            // moves, each with its own feed.
            const double cx = m.cx - ox, cy = m.cy - oy;
            double px = poz->x, py = poz->y, pz = poz->z;
            for (const post::PunctArc& p : post::_puncte_arc(post::PunctArc(px, py, pz), x, y, z,
                                                             cx - px, cy - py, m.orar)) {
                // A point without a height of its own takes the height at the arc's end.
                const double qz = p.z.value_or(z);
                avans(px, py, pz, p.x, p.y, qz, m.f);
                px = p.x;
                py = p.y;
                pz = qz;
            }
        }
        poz = trasee::Poz{x, y, z};
    }
    return poz;
}

std::vector<post::Program> _scrie(const post::Postprocesor& post,
                                  const std::vector<Rezultat>& rezultate, Punct2 o, double dz,
                                  double safe, const std::optional<Json>& rot, bool pe_scula,
                                  const Material& material) {
    std::vector<post::Program> programe;
    // Blocks are told apart by identity: two blocks may read alike.
    std::vector<const post::Bloc*> blocuri;
    // Carried across operations and programs, because an arc may need the end of the previous
    // move. It includes `dz` on the flat route and not on the rotary one; a single call uses only
    // one of them.
    std::optional<trasee::Poz> poz;
    for (const Rezultat& x : rezultate) {
        // A result that holds only warnings leaves no comment, tool change or program.
        if (x.miscari.empty()) continue;
        const scule::Scula s = x.op->unealta(&material);
        const post::Bloc& bloc = post.bloc_pentru(s.numar);
        // The empty test must come first, as it guards both back() calls. Tools are not regrouped:
        // with one program per tool, T1, T2, T1 gives three programs.
        if (programe.empty() || blocuri.back() != &bloc ||
            (pe_scula && s.numar != programe.back()._scula)) {
            programe.emplace_back(post, bloc, s.numar, s.turatie, safe, rot);
            blocuri.push_back(&bloc);
        } else if (s.numar != programe.back()._scula) {
            programe.back().schimba_scula(s.numar, s.turatie);
        }
        post::Program& p = programe.back();
        p.comentariu(x.op->titlu());
        if (rot) {
            poz = _infasurat(p, x.miscari, o.x, o.y, dz, poz, material.diametru, *rot);
            continue;
        }
        for (const trasee::Miscare& m : x.miscari) {
            const double mx = m.x - o.x, my = m.y - o.y, mz = m.z + dz;
            if (m.fel == 'r') {
                p.rapid(mx, my, mz);
            } else if (m.fel == 'l') {
                p.avans(mx, my, mz, m.f);
            } else {
                // The post wants the centre relative to the arc's start: from 10, 0 around 0, 0 it
                // gets -10, 0.
                const double px = poz ? poz->x : mx, py = poz ? poz->y : my;
                p.arc(mx, my, mz, m.cx - o.x - px, m.cy - o.y - py, m.orar, m.f);
            }
            poz = trasee::Poz{mx, my, mz};
        }
    }
    return programe;
}

Lucrare::Programe Lucrare::_programe(const model::Document& doc, const calcul::Calcul& calc,
                                     const post::Postprocesor* postprocesor_, int fata,
                                     bool desfasurat) const {
    std::optional<post::Postprocesor> gasit;
    if (!postprocesor_) {
        gasit = postprocesor();
        if (!gasit) throw operatii::EroareArgument(tr("No postprocessor was found."));
    }
    Programe r{postprocesor_ ? *postprocesor_ : *gasit, {}, {}};
    const post::Postprocesor& post = r.post;

    std::optional<Json> rot;
    // Unrolled output writes a rotary job flat, so the post needs no rotary axis for it.
    if (material.rotativ && !desfasurat) {
        const Json setare = post.cnc("rotativ");
        if (!model::adevarat(setare))
            throw operatii::EroareArgument(
                tr("The {p} postprocessor has no rotary axis. Turn it on in Machines... > "
                   "Postprocessor: Edit... (Rotary axis).",
                   {{"p", post.nume}}));
        rot = setare;
    }
    const bool pe_scula = model::adevarat(post.cnc("fisier_pe_scula"));

    r.rezultate = genereaza(doc, calc, fata);
    bool are = false;
    for (const Rezultat& x : r.rezultate)
        are = are || !x.miscari.empty();
    if (!are)
        throw operatii::EroareArgument(
            fata == 2 ? tr("There is nothing to cut on side 2.")
                      : tr("There is nothing to cut: no active operation produces a toolpath."));

    // Both sides share one X0 Y0: side 2 takes it from side 1.
    const Punct2 o = origine(fata == 2 ? genereaza(doc, calc, 1) : r.rezultate);
    const double dz = material.dz();
    // The safe height gets the same shift as the moves, so the two stay in one frame.
    const double safe = material.safe_z + dz;

    r.programe = _scrie(post, r.rezultate, o, dz, safe, rot, pe_scula, material);
    return r;
}

// Gives one text even when the post asks for a file per tool; only fisiere splits.
std::pair<QString, std::vector<Rezultat>> Lucrare::program(const model::Document& doc,
                                                           const calcul::Calcul& calc,
                                                           const post::Postprocesor* postprocesor_,
                                                           int fata, bool desfasurat) const {
    Programe p = _programe(doc, calc, postprocesor_, fata, desfasurat);
    return {post::lipeste(p.post, p.programe), std::move(p.rezultate)};
}

Lucrare::Fisiere Lucrare::fisiere(const model::Document& doc, const calcul::Calcul& calc,
                                  const post::Postprocesor* postprocesor_) const {
    Fisiere r;
    const bool doua = doua_fete();
    for (int fata : doua ? std::vector<int>{1, 2} : std::vector<int>{1}) {
        Programe p = _programe(doc, calc, postprocesor_, fata, false);
        const QString prefix = doua ? QStringLiteral("_fata%1").arg(fata) : QString();
        // A single program needs no tool suffix, so its file carries at most the side.
        if (!model::adevarat(p.post.cnc("fisier_pe_scula")) || p.programe.size() < 2) {
            r.fisiere.emplace_back(prefix, post::lipeste(p.post, p.programe));
        } else {
            // The running number keeps names apart when a tool returns: side 2, third program,
            // tool 5 gives "_fata2_3_T5".
            for (std::size_t i = 0; i < p.programe.size(); ++i)
                r.fisiere.emplace_back(
                    prefix + QStringLiteral("_%1_T%2").arg(i + 1).arg(p.programe[i]._scula),
                    p.programe[i].text());
        }
        r.rezultate.insert(r.rezultate.end(), std::make_move_iterator(p.rezultate.begin()),
                           std::make_move_iterator(p.rezultate.end()));
    }
    // One number, two cutters: the machine would cut the second operation
    // with the first tool.
    std::vector<scule::Scula> folosite;
    // Checked after all sides are collected, so a clash between side 1 and side 2 counts too.
    // Tools of operations without moves do not.
    for (const Rezultat& x : r.rezultate)
        if (!x.miscari.empty()) folosite.push_back(x.op->unealta());
    if (const auto comune = scule::numere_comune(folosite); !comune.empty())
        throw operatii::EroareArgument(scule::text_numere_comune(comune));
    return r;
}

} // namespace lucrare
