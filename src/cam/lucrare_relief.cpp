// The relief operation: its height sources from the drawing, the grid, the
// roughing and finishing moves with their memo, and the results.

#include "cam/lucrare.h"
#include "cam/lucrare_intern.h"

#include "baza/numere.h"
#include "calcul/calcul.h"
#include "cam/relief.h"
#include "cam/simulare.h"
#include "geometrie/geometrie.h"
#include "limbi/limbi.h"
#include "model/poze.h"
#include "operatii/operatii.h"

#include <QTransform>
#include <cmath>

namespace lucrare {

using limbi::tr;

using intern::fara_miscari;
using intern::g;

namespace {

// nlohmann writes non-finite numbers as null: they become their text, so
// that keys stay apart.
Json canonic(const Json& j) {
    if (j.is_number_float() && !std::isfinite(j.get<double>()))
        return std::to_string(j.get<double>());
    if (j.is_object()) {
        // Going through a sorted map makes the text independent of the order in which the entries
        // were added.
        std::map<std::string, Json> sortat;
        for (auto it = j.begin(); it != j.end(); ++it)
            sortat[it.key()] = canonic(it.value());
        Json r = Json::object();
        for (auto& [k, v] : sortat)
            r[k] = std::move(v);
        return r;
    }
    if (j.is_array()) {
        // Arrays keep their order, since there the position carries meaning.
        Json r = Json::array();
        for (const Json& v : j)
            r.push_back(canonic(v));
        return r;
    }
    return j;
}

std::string hex_wkb(const GEOSGeometry* a) {
    GEOSContextHandle_t ctx = geos::context();
    GEOSWKBWriter* w = GEOSWKBWriter_create_r(ctx);
    size_t n = 0;
    unsigned char* b = GEOSWKBWriter_writeHEX_r(ctx, w, a, &n);
    // The writer is destroyed before the check, so the throw below does not leak it.
    GEOSWKBWriter_destroy_r(ctx, w);
    if (!b) throw geos::EroareGeos(QStringLiteral("GEOS: WKB"));
    // The length comes from `n`; the buffer is not relied on to end in a zero. GEOS allocated it,
    // so GEOS must free it.
    std::string s(reinterpret_cast<const char*>(b), n);
    GEOSFree_r(ctx, b);
    return s;
}

// The key must hold everything the memoised moves depend on: sources, operation, material and
// start point. An input used in genereaza_relief but absent here would bring back moves made for
// its old value.
std::string cheie_relief(const std::vector<relief::Sursa>& surse, const Operatie& op,
                         const Material& material, const std::optional<trasee::Poz>& poz) {
    Json amprenta = Json::array();
    for (const relief::Sursa& s : surse) {
        if (const auto* p = std::get_if<relief::Poza>(&s)) {
            Json inv = Json::array();
            for (double c : p->inv)
                inv.push_back(c);
            // The picture's values enter by their number, not their content, so different values
            // must carry different numbers.
            amprenta.push_back({"Poza", hex_wkb(p->arie.get()), inv, p->valori.numar});
        } else {
            amprenta.push_back(
                {"Contur", hex_wkb(std::get<relief::Contur>(s).arie.get()), nullptr, 0});
        }
    }
    Json p = nullptr;
    // Without a start this stays null, which keeps it apart from a start at 0, 0, 0.
    if (poz) p = {poz->x, poz->y, poz->z};
    return canonic(Json::array({amprenta, op.in_dict(), material.in_dict(), p})).dump();
}

} // namespace

// Gives one source for each placed picture and each separate polygon. Shapes that cannot be used
// are passed over without a warning; genereaza_relief speaks up only when none is left.
std::vector<relief::Sursa> surse_relief(const Forme& forme, const model::Document& doc,
                                        const calcul::Calcul& calc, double netezire) {
    std::vector<relief::Sursa> r;
    for (const model::FormaPtr& f : forme) {
        auto it = calc.val.constFind(f->nume);
        if (it == calc.val.cend() || !*it) continue;
        const ValoriEvaluate& v = **it;
        // The picture is tested first: a shape that carries one is a height map even if its
        // outline is closed, and an unreadable picture does not fall back to the contour.
        if (f->imagine && !f->imagine->isEmpty()) {
            const std::optional<QImage> img = poze::qimage(doc, *f->imagine);
            if (!img || img->isNull()) continue;
            const geometrie::Dreptunghi d = geometrie::dreptunghi_norm(v);
            // After an odd number of quarter turns the picture's width lies along the rectangle's
            // height.
            double latura = f->img_rot % 2 ? d.h : d.w;
            // Keeps the division below away from zero.
            if (latura == 0) latura = 1.0;
            // Smoothing is given in drawing units and turned into pixels: 0.5 on a picture 800
            // pixels wide laid over 100 mm is 4 pixels. The values are made once and used for
            // every instance.
            const relief::ValoriPoza valori =
                relief::valori_poza(*f->imagine, *img, netezire * img->width() / latura);
            for (const Punct2& o : geometrie::instante(v)) {
                const QTransform m = poze::matrice(*f, v, o.x, o.y);
                bool inversabila = false;
                // The matrix takes the unit square to the drawing, while the relief looks up the
                // other way, from a drawing point to the picture. A picture squashed flat has no
                // inverse and is skipped.
                const QTransform inv = m.inverted(&inversabila);
                if (!inversabila) continue;
                std::vector<Punct2> colt;
                // The corners go around the square in order, so the outline does not cross itself.
                for (const QPointF q :
                     {QPointF(0, 0), QPointF(1, 0), QPointF(1, 1), QPointF(0, 1)}) {
                    const QPointF c = m.map(q);
                    colt.push_back({c.x(), c.y()});
                }
                r.push_back(
                    relief::Poza{valori,
                                 {inv.m11(), inv.m12(), inv.m21(), inv.m22(), inv.dx(), inv.dy()},
                                 trasee::arie(geos::poligon(colt))});
            }
        } else if (operatii::e_inchisa(*f) || f->tip == model::TEXT) {
            for (const trasee::Arie& p : trasee::poligoane(arie_forme({f}, calc)))
                r.push_back(relief::Contur{p});
        }
    }
    return r;
}

// The tool's diameter as stored plus 0.5, so 6 mm gives 6.5. Both grid calculations take their
// margin from here.
double _margine_relief(const Operatie& op) {
    const Json s = op.scula.empty() ? Json{{"nume", "?"}} : op.scula;
    return scule::Scula::din_dict(s).diametru + 0.5;
}

// The arguments must stay the same as in genereaza_relief, or this grid would differ from the one
// that is cut.
std::optional<relief::Grila> grila_relief(const Operatie& op, const model::Document& doc,
                                          const calcul::Calcul& calc) {
    const FormeOp fo = forme_op(op, doc);
    return relief::calculeaza(surse_relief(fo.forme, doc, calc, op.netezire), op.adancime,
                              op.inversat, op.profil_relief, op.panta, std::nullopt,
                              _margine_relief(op));
}

// Gives the roughing result first, if a flat tool is set, then the finishing one. Only moves, the
// point count and the ramp flag are memoised; the warnings are built again on each call, so a hit
// reports the same as a fresh calculation.
std::vector<Rezultat> genereaza_relief(const OperatieC& op_, const model::Document& doc,
                                       const calcul::Calcul& calc, const Material& material,
                                       const std::optional<trasee::Poz>& poz_) {
    const Operatie& op = *op_;
    const FormeOp fo = forme_op(op, doc);
    QStringList avert = _lipsa(op, fo.lipsa);
    if (fo.forme.isEmpty()) {
        // A deleted layer has already been named by _lipsa, so "has no shapes" is not added to it.
        const bool layer_sters = !op.layer.isEmpty() && !avert.isEmpty();
        if (!layer_sters)
            avert << (op.layer.isEmpty() ? tr("No shapes.")
                                         : tr("Layer {l} has no shapes.", {{"l", op.layer}}));
        return {fara_miscari(op_, avert)};
    }
    avert.append(intern::texte_gresite(fo.forme, calc));
    const std::vector<relief::Sursa> surse = surse_relief(fo.forme, doc, calc, op.netezire);
    if (surse.empty()) {
        avert << tr("A relief is made from pictures (height maps) and closed shapes.");
        return {fara_miscari(op_, avert)};
    }
    if (op.adancime > material.grosime)
        avert << tr("The relief is deeper than the material ({g} mm).",
                    {{"g", g(material.grosime)}});
    const scule::Scula s = op.unealta(&material);
    std::optional<scule::Scula> sp;
    if (!op.scula_plata.empty())
        sp = scule::Scula::din_dict(op.scula_plata).pe_material(material.tip);

    // Passes bounded as in the other drivers: the roughing's levels reach at
    // most the relief's depth less the allowance, the finishing's (without a
    // roughing that cut) the whole depth.
    const std::optional<QString> treceri_d =
        sp ? avertisment_treceri(op.adancime - op.adaos, std::min(sp->pas_z, relief::TREAPTA_MAX))
           : std::nullopt;
    const std::string cheie = cheie_relief(surse, op, material, poz_);
    auto perechea = _MEMORIE_RELIEF().cauta(cheie);
    if (!perechea) {
        // A working copy: it moves on to the roughing's end, while `poz_` stays the start that the
        // key was made from.
        std::optional<trasee::Poz> poz = poz_;
        const std::optional<relief::Grila> grila =
            relief::calculeaza(surse, op.adancime, op.inversat, op.profil_relief, op.panta,
                               std::nullopt, _margine_relief(op));
        Miscari m_d, m_f;
        int64_t puncte = 0;
        relief::LimitaRampa limita{PASI_MAX};
        // When roughing is ruled out by its pass count, m_d stays empty and the finishing below
        // has to go down in steps by itself.
        if (grila && sp && !treceri_d) {
            trasee::Traseu t(material.safe_z, material.gap);
            if (poz) t.poz = trasee::Poz{poz->x, poz->y, material.safe_z};
            relief::degrosare(t, *grila, sp->raza(), sp->pas_lateral_mm(), sp->pas_z, op.adaos,
                              op.rampa, sp->f_coborare, sp->f_taiere, op.unghi, op.climb, &limita);
            m_d = std::move(t.m);
            // Finishing sets off from above the point where roughing stopped.
            if (!m_d.empty()) poz = trasee::Poz{m_d.back().x, m_d.back().y, m_d.back().z};
        }
        // The bound on passes matters only without roughing moves; after roughing there is a
        // single finishing pass.
        if (grila && !(m_d.empty() && avertisment_treceri(op.adancime, s.pas_z))) {
            trasee::Traseu t(material.safe_z, material.gap);
            if (poz) t.poz = trasee::Poz{poz->x, poz->y, material.safe_z};
            std::vector<std::optional<double>> nivele;
            // If nothing was roughed, the finishing tool meets full stock and goes down level by
            // level. Otherwise one entry without a level asks for a single pass.
            if (m_d.empty())
                for (double z : trasee::niveluri(op.adancime, s.pas_z))
                    nivele.push_back(z);
            else
                nivele.push_back(std::nullopt);
            // pas_fin is a percentage of the diameter, with a floor of 0.05: 10 on a 6 mm tool
            // gives 0.6, while 2 on a 1 mm tool gives 0.02 and is raised to 0.05.
            const double pas = std::max(0.05, s.diametru * op.pas_fin / 100.0);
            puncte = relief::finisare(t, *grila, simulare::Forma::din_scula(s), pas, op.unghi,
                                      nivele, s.f_coborare, s.f_taiere);
            m_f = std::move(t.m);
        }
        // The store and its read-back are one step: an emptying in between
        // cannot take the pair away.
        perechea = _MEMORIE_RELIEF().pune(
            cheie, std::make_shared<const MiscariRelief>(
                       MiscariRelief{std::move(m_d), std::move(m_f), puncte, limita.depasita}));
    }
    // These names refer into the shared pair, so `perechea` must live as long as they are used.
    // The pair is const, and the results below take copies of its moves.
    const auto& [m_d, m_f, puncte, rampa_lunga] = *perechea;
    // The same condition that kept the finishing from being made above; the two must change
    // together.
    const std::optional<QString> treceri_f =
        m_d.empty() ? avertisment_treceri(op.adancime, s.pas_z) : std::nullopt;
    if (treceri_f) avert << *treceri_f;
    if (puncte > relief::MAX_PUNCTE_FINISARE)
        avert << tr("The relief passes would be too many ({n} points); check the tool and the "
                    "stepover.",
                    {{"n", puncte}});
    if (s.tip != QLatin1String("sferica") && s.tip != QLatin1String("v") &&
        s.tip != QLatin1String("forma"))
        avert << tr("A ball nose finishes a relief smoothly; a flat end mill leaves steps.");
    std::vector<Rezultat> rez;
    if (sp) {
        QStringList av;
        // Only a warning: the roughing moves are made with whatever tool was chosen.
        if (sp->tip != QLatin1String("cilindrica"))
            av << tr("The roughing tool must be a flat end mill.");
        // The most specific cause comes first. A pass count over the limit also leaves m_d empty,
        // and would otherwise be reported as nothing to clear.
        if (treceri_d)
            av << *treceri_d;
        else if (rampa_lunga)
            av << intern::text_rampa();
        else if (m_d.empty())
            av << tr("Roughing: nothing to clear with the {d} mm tool (the relief is shallow or "
                     "narrow).",
                     {{"d", g(sp->diametru)}});
        // Roughing goes out as an operation of its own, a copy with the flat tool and its own
        // title, so that _scrie takes the right tool number and comment from it. The result also
        // keeps `op_`, the operation it came from.
        Json d = op.in_dict();
        d["scula"] = sp->in_dict();
        d["nume"] = (op.titlu() + QStringLiteral(" · ") + tr("roughing")).toStdString();
        auto op_d = std::make_shared<const Operatie>(Operatie::din_dict(d));
        rez.push_back(Rezultat{op_d, m_d, av, trasee::timp(m_d), op_, {}});
    } else if (!treceri_f && op.adancime > s.pas_z + 1e-6) {
        // Said only when the depth exceeds one step: a depth of 3 with a step of 3 stays silent.
        avert << tr("Without roughing, the finishing tool goes down in {n} steps.",
                    {{"n", static_cast<int64_t>(trasee::niveluri(op.adancime, s.pas_z).size())}});
    }
    // Added even when it has no moves, because it carries the warnings of the whole relief.
    rez.push_back(Rezultat{op_, m_f, avert, trasee::timp(m_f), nullptr, {}});
    return rez;
}

} // namespace lucrare
