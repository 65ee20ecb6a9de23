// One operation of the plain kinds turned into its toolpath: profile, pocket,
// drilling and on the line.

#include "cam/lucrare.h"
#include "cam/lucrare_intern.h"

#include "baza/numere.h"
#include "calcul/calcul.h"
#include "cam/offset_exact.h"
#include "limbi/limbi.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>

namespace lucrare {

using limbi::tr;

using intern::fara_miscari;
using intern::g;

namespace {

// Laps of the ramp over all levels, reckoned on the shortest closed contour
// (`scurt`, mm) beyond PASI_MAX; a ramp that is not finite always is.
bool prea_lunga(double rampa, std::size_t nivele, double scurt) {
    if (!std::isfinite(rampa)) return true;
    if (rampa <= trasee::EPS || nivele == 0 || !(scurt > trasee::EPS)) return false;
    return static_cast<double>(nivele) * rampa / scurt > PASI_MAX;
}

double cel_mai_scurt(const std::vector<trasee::Drum>& drumuri) {
    double r = std::numeric_limits<double>::infinity();
    for (const trasee::Drum& d : drumuri)
        if (d.inchis) r = std::min(r, trasee::lungime(*d.segs));
    return r;
}

} // namespace

namespace intern {

QString text_rampa() {
    return tr("The ramp winds more than {n} times around the contours; make it shorter.",
              {{"n", static_cast<int64_t>(PASI_MAX)}});
}

// The shortest ring the tool's centre follows is where the ramp winds most.
// The drawn contour can be far longer: a hole barely wider than the tool
// leaves a ring of a few microns. Stops early once a ring is short enough.
bool rampa_prea_lunga(double rampa, std::size_t nivele, const trasee::Arie& arie, double d,
                      bool afara, double pas) {
    if (!std::isfinite(rampa)) return true;
    if (rampa <= trasee::EPS || nivele == 0) return false;
    const double scurt = static_cast<double>(nivele) * rampa / PASI_MAX;
    const trasee::Arie a0 = trasee::umfla(arie, afara ? d : -d);
    double r = trasee::inel_minim(a0);
    if (pas > 0)
        for (long k = 1; k <= 10000 && !(r < scurt); ++k) {
            const trasee::Arie g = trasee::umfla(a0, -static_cast<double>(k) * pas);
            if (trasee::goala(g)) break;
            r = std::min(r, trasee::inel_minim(g));
        }
    return prea_lunga(rampa, nivele, r);
}

QString text_gauri() {
    return tr("The holes need more than {n} moves; check the depth and the peck step.",
              {{"n", static_cast<int64_t>(MISCARI_MAX)}});
}

bool prea_multe_gauri(std::size_t gauri, double adancime, double ciocanire) {
    // A hole takes a few moves and three a peck.
    const double d = std::max(adancime, 0.0);
    const double ciocaniri = ciocanire > trasee::EPS ? std::ceil(d / ciocanire - 1e-9) : 1.0;
    return static_cast<double>(gauri) * (3.0 * std::max(ciocaniri, 1.0) + 3.0) >
           static_cast<double>(MISCARI_MAX);
}

} // namespace intern

std::optional<QString> avertisment_treceri(double adancime, double pas, bool ciocanire) {
    const double d = std::max(adancime, 0.0);
    bool prea_multe = !std::isfinite(d) || !std::isfinite(pas);
    if (!prea_multe && d >= trasee::EPS) {
        if (!ciocanire)
            prea_multe = std::ceil(d / std::max(pas, 0.1) - 1e-9) > PASI_MAX;
        else if (pas > trasee::EPS)
            prea_multe = std::ceil(d / pas - 1e-9) > PASI_MAX;
    }
    if (!prea_multe) return std::nullopt;
    return tr("The depth needs more than {n} passes; check the depth and the step-down.",
              {{"n", static_cast<int64_t>(PASI_MAX)}});
}

QString avertisment_adancime(double mm) {
    return tr("The depth goes {mm} mm below the material.", {{"mm", g(mm)}});
}

Rezultat genereaza_op(const OperatieC& op_, const model::Document& doc, const calcul::Calcul& calc,
                      const Material& material, const std::optional<trasee::Poz>& poz) {
    const Operatie& op = *op_;
    const FormeOp fo = forme_op(op, doc);
    QStringList av = _lipsa(op, fo.lipsa);
    const scule::Scula s = op.unealta(&material);
    // A shape in error has no outline to cut: it is named with its error,
    // rather than read as an open shape.
    bool toate_cu_eroare = !fo.forme.isEmpty();
    for (const model::FormaPtr& f : fo.forme) {
        // A text says what is wrong with it below, in its own words.
        const auto e = f->tip == model::TEXT ? calc.erori.cend() : calc.erori.constFind(f->nume);
        if (e != calc.erori.cend())
            av.append(tr("{n} has an error and is left out: {e}", {{"n", f->nume}, {"e", *e}}));
        else
            toate_cu_eroare = false;
    }

    trasee::Traseu t(material.safe_z, material.gap);
    if (poz) t.poz = trasee::Poz{poz->x, poz->y, material.safe_z};

    if (op.adancime > material.grosime + STRAPUNGERE_MAX)
        av.append(avertisment_adancime(op.adancime - material.grosime));
    if (s.tip == QLatin1String("forma") && op.adancime > s.inaltime_profil() + 0.01)
        av.append(tr("The form tool is only {h:g} mm tall: deeper, its shank rubs the material.",
                     {{"h", numere::rotunjeste(s.inaltime_profil(), 2)}}));

    if (fo.forme.isEmpty()) {
        if (op.layer.isEmpty())
            av.append(tr("No shapes."));
        else if (fo.lipsa.isEmpty())
            av.append(tr("Layer {l} has no shapes.", {{"l", op.layer}}));
        return fara_miscari(op_, av);
    }

    const bool manual = op.ordine == QLatin1String("manual");
    const bool gaurire = op.tip == QLatin1String("gaurire");
    // The strategies leave the bound on passes to us: 1e9 mm must not become a billion moves.
    const std::optional<QString> treceri =
        gaurire ? avertisment_treceri(op.adancime, op.ciocanire, true)
                : avertisment_treceri(op.adancime, s.pas_z);
    if (treceri) {
        av.append(*treceri);
        return fara_miscari(op_, av);
    }
    const std::vector<double> nivele =
        gaurire ? std::vector<double>{} : trasee::niveluri(op.adancime, s.pas_z);
    // The strategies follow a ramp around a contour for as many laps as it
    // takes: a stored 1e300 must not hang the job either.
    if (!gaurire && !std::isfinite(op.rampa)) {
        av.append(intern::text_rampa());
        return fara_miscari(op_, av);
    }

    if (gaurire) {
        Forme cercuri_alese;
        // A circle in error has no radius to drill: named above, left out here.
        for (const model::FormaPtr& f : fo.forme)
            if (f->tip == model::CERC && !calc.erori.contains(f->nume)) cercuri_alese.append(f);
        const operatii::Cercuri gauri = operatii::cercuri(cercuri_alese, calc);
        if (gauri.empty())
            av.append(tr("Drilling works on circles; none of the chosen shapes is a circle."));
        std::set<double> alte;
        for (const geometrie::Cerc& c : gauri)
            if (std::fabs(2.0 * c.r - s.diametru) > TOL_GAURA)
                alte.insert(numere::rotunjeste(2.0 * c.r, 2) + 0.0);
        if (!alte.empty()) {
            QStringList d;
            for (double x : alte)
                d.append(g(x));
            av.append(tr("Holes of {d} mm are drilled with the {s} mm tool, in the centre.",
                         {{"d", d.join(QStringLiteral(", "))}, {"s", g(s.diametru)}}));
        }
        std::vector<Punct2> centre;
        centre.reserve(gauri.size());
        for (const geometrie::Cerc& c : gauri)
            centre.push_back({c.cx, c.cy});
        if (intern::prea_multe_gauri(centre.size(), op.adancime, op.ciocanire)) {
            av.append(intern::text_gauri());
            return fara_miscari(op_, av);
        }
        std::optional<trasee::Ranguri> rang;
        if (manual) rang = _rang_gauri(op, fo.forme, calc, centre);
        (void)trasee::gaurire(t, centre, op.adancime, op.ciocanire, s.f_coborare, ordine_op(op, s),
                              rang);
    } else if (op.tip == QLatin1String("profil") && op.parte == QLatin1String("pe_linie")) {
        av.append(intern::texte_gresite(fo.forme, calc));
        const std::vector<trasee::Drum> drumuri = drumuri_forme(fo.forme, calc);
        if (prea_lunga(op.rampa, nivele.size(), cel_mai_scurt(drumuri))) {
            av.append(intern::text_rampa());
            return fara_miscari(op_, av);
        }
        std::optional<std::vector<trasee::FormaRang>> rang;
        if (manual) rang = _rang_forme(op, fo.forme, calc);
        (void)trasee::pe_linie(t, drumuri, nivele, op.rampa, s.f_coborare, s.f_taiere,
                               ordine_op(op, s), rang);
    } else {
        av.append(intern::texte_gresite(fo.forme, calc));
        const trasee::Arie arie = arie_forme(fo.forme, calc);
        if (trasee::goala(arie)) {
            if (!toate_cu_eroare)
                av.append(tr("Profiles inside / outside and pockets need closed shapes."));
            return fara_miscari(op_, av);
        }
        for (const model::FormaPtr& f : fo.forme)
            if (!operatii::e_inchisa(*f) && f->tip != model::TEXT && f->tip != model::COTA) {
                av.append(tr("The open lines among the chosen shapes are left out."));
                break;
            }
        const double raza = s.raza_la(op.adancime);
        const bool buzunar = op.tip == QLatin1String("buzunar");
        // A profile's offset rings, a pocket's first offset and, in a spiral,
        // every offset after it (the innermost ring is entered first).
        if (intern::rampa_prea_lunga(
                op.rampa, nivele.size(), arie, raza + op.adaos,
                !buzunar && op.parte == QLatin1String("exterior"),
                buzunar && op.mod != QLatin1String("zigzag") ? s.pas_lateral_mm() : 0.0)) {
            av.append(intern::text_rampa());
            return fara_miscari(op_, av);
        }
        std::optional<std::vector<trasee::Colt>> colturi;
        if (op.dogbone) colturi = colturi_forme(fo.forme, calc);
        const offset_exact::Primitive prim(primitive_forme(fo.forme, calc));
        trasee::Avertizari note;
        if (buzunar) {
            note =
                trasee::buzunar(t, arie, raza, s.pas_lateral_mm(), nivele, op.rampa, s.f_coborare,
                                s.f_taiere, op.mod, op.unghi, op.climb, colturi, op.adaos, &prim);
        } else {
            std::optional<std::vector<trasee::FormaRang>> rang;
            if (manual) rang = _rang_forme(op, fo.forme, calc);
            note =
                trasee::profil(t, arie, raza, op.parte, nivele, op.rampa, s.f_coborare, s.f_taiere,
                               op.climb, colturi, op.adaos, &prim, ordine_op(op, s), rang);
        }
        if (note.contains(trasee::MICA))
            av.append(tr("The tool is too big for the shape (nothing to cut with {d} mm).",
                         {{"d", g(s.diametru)}}));
    }

    t.sus();
    if (t.m.size() > MISCARI_MAX) {
        av.append(tr("The toolpath needs more than {n} moves; check the ramp, the step-down and "
                     "the stepover.",
                     {{"n", static_cast<int64_t>(MISCARI_MAX)}}));
        return fara_miscari(op_, av);
    }
    const double timp = trasee::timp(t.m);
    return Rezultat{op_, std::move(t.m), av, timp, nullptr, t.repere};
}

} // namespace lucrare
