// The V-carving operation of a job: the end mills that clear the flat
// bottom, largest first, each only where the earlier ones could not reach,
// then the V-bit along the centre lines, round the flat bottom and over what
// is left; and the automatic choice of bit, depth and end mills.

#include "cam/lucrare.h"
#include "cam/lucrare_intern.h"

#include "baza/numere.h"
#include "calcul/calcul.h"
#include "cam/gravura_v.h"
#include "cam/offset_exact.h"
#include "limbi/limbi.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace lucrare {

using limbi::tr;
using trasee::Arie;
using trasee::EPS;
using intern::fara_miscari;
using intern::g;

namespace {

QString fix(double x, int zecimale) {
    return QString::fromStdString(numere::fix(x, zecimale));
}
// Two decimals, trailing zeros and point dropped: 4.00 -> 4, 3.50 -> 3.5.
QString doua_zecimale(double x) {
    QString s = fix(x, 2);
    if (s.contains(QLatin1Char('.'))) {
        // The loop stops at the point, so zeros of the whole part survive: 100.00 becomes 100, not
        // 1.
        while (s.endsWith(QLatin1Char('0')))
            s.chop(1);
        if (s.endsWith(QLatin1Char('.'))) s.chop(1);
    }
    // A tiny negative such as -0.001 is rounded to -0.00 and stripped to -0, so it is shown as
    // plain 0.
    return s == QLatin1String("-0") ? QStringLiteral("0") : s;
}

// Keys sorted, and numbers JSON cannot hold written as their text, so that a
// NaN and a missing value never share a key.
nlohmann::json sortat(const Json& j) {
    if (j.is_object()) {
        nlohmann::json o = nlohmann::json::object();
        for (auto it = j.begin(); it != j.end(); ++it)
            o[it.key()] = sortat(it.value());
        return o;
    }
    if (j.is_array()) {
        nlohmann::json a = nlohmann::json::array();
        for (const Json& e : j)
            a.push_back(sortat(e));
        return a;
    }
    if (j.is_number_float() && !std::isfinite(j.get<double>()))
        return numere::repr(j.get<double>());
    // Going through text converts the value from one JSON type to the other; numbers that are not
    // finite were handled above because dump would write them as null.
    return nlohmann::json::parse(j.dump());
}

// Slivers of ARIE_MIN or less are dropped so that no tool is sent after them. When nothing
// survives, the result is an empty polygon, which callers test with goala.
Arie fara_bucati_mici(const Arie& a) {
    std::vector<Arie> bune;
    if (trasee::goala(a)) return a;
    for (const Arie& p : trasee::poligoane(a))
        if (geos::arie(p.get()) > gravura_v::ARIE_MIN) bune.push_back(p);
    if (bune.empty()) return trasee::arie(geos::poligon_gol());
    return trasee::unire(bune);
}

Arie diferenta(const Arie& a, const Arie& b) {
    if (trasee::goala(b)) return a;
    return trasee::arie(geos::diferenta(a.get(), b.get()));
}

Arie reuniune(const Arie& a, const Arie& b) {
    if (trasee::goala(a)) return b;
    if (trasee::goala(b)) return a;
    return trasee::arie(geos::uniune(a.get(), b.get()));
}

double arie_de(const Arie& a) {
    return trasee::goala(a) ? 0.0 : geos::arie(a.get());
}

} // namespace

// Paths are computed as if the surface were at zero, and this shifts them to the start depth. Only
// moves at or below the surface go down; travel above it keeps its height. With dz = 2, z = -3
// becomes -5 and z = 5 stays. A zero, negative or NaN dz changes nothing.
Miscari _coborat(const Miscari& m, double dz) {
    if (!(dz > EPS)) return m;
    Miscari r = m;
    for (trasee::Miscare& x : r)
        if (x.z <= EPS) x.z -= dz;
    return r;
}

// Works out all moves of the engraving: end mills first, if there is a flat bottom, then the
// V-bit. Its result is cached by genereaza_gravura, so anything new it depends on must also go
// into the key built there.
MiscariGravura _miscari_gravura(const Arie& arie, const Forme& forme, const calcul::Calcul& calc,
                                const Operatie& op, const scule::Scula& s, double rc,
                                const Material& material, std::optional<trasee::Poz> poz) {
    using namespace gravura_v;
    const double tan_a = tan_jumatate(s.unghi);
    // The depth at which the V-bit is rc wide on each side, and so the level of the flat bottom:
    // with tan_a = 0.5 and rc = 3 mm it is 6 mm below the start depth.
    const double fund = rc / tan_a;
    const Arie plata = arie_plata(arie, rc);
    MiscariGravura r;
    // The part of the flat bottom the end mills have reached so far. It decides what the next mill
    // gets and, after the loop, how the V-bit finishes.
    Arie facut = trasee::arie(geos::poligon_gol());

    const std::vector<Json> degajare =
        trasee::goala(plata) ? std::vector<Json>{} : op.scule_degajare();
    for (std::size_t i = 0; i < degajare.size(); ++i) {
        const scule::Scula sp = scule::Scula::din_dict(degajare[i]).pe_material(material.tip);
        Arie zona = plata;
        if (!trasee::goala(facut)) {
            // Growing the cleared area by CRESTA keeps hairline strips along its edge from
            // counting as uncleared. If nothing else is left, the remaining mills are not used at
            // all.
            const Arie ramas = fara_bucati_mici(diferenta(plata, trasee::umfla(facut, CRESTA)));
            if (trasee::goala(ramas)) break;
            // The leftover is widened by one tool diameter so that the mill has room to move
            // around it, then cut back to the flat bottom so that it does not go into the slopes.
            zona = trasee::arie(
                geos::intersectie(plata.get(), trasee::umfla(ramas, 2.0 * sp.raza()).get()));
        }
        trasee::Traseu tp(material.safe_z, material.gap);
        // Only the x and y of the last position are kept; the new tool starts above that point at
        // safe height.
        if (poz) tp.poz = trasee::Poz{poz->x, poz->y, material.safe_z};
        QStringList av;
        // A mill that would need too many passes is recorded with its warning and no moves. facut
        // is unchanged, so the next mill takes over the same work.
        if (const auto prea = avertisment_treceri(fund, sp.pas_z)) {
            av.append(*prea);
            r.plate.push_back({degajare[i], {}, av});
            continue;
        }
        // At a height of CRESTA above the bottom, the slope stands CRESTA * tan_a outside the
        // flat's edge. Widening by that much lets the mill run right up to the foot of the slope.
        zona = trasee::umfla(zona, CRESTA * tan_a);
        const std::vector<double> nivele_p = trasee::niveluri(fund, sp.pas_z);
        // A ramp that winds past the bound anywhere leaves the whole operation uncut.
        if (intern::rampa_prea_lunga(op.rampa, nivele_p.size(), zona, sp.raza(), false,
                                     sp.pas_lateral_mm()))
            return {{}, {}, {intern::text_rampa()}};
        const trasee::Avertizari note =
            trasee::buzunar(tp, zona, sp.raza(), sp.pas_lateral_mm(), nivele_p, op.rampa,
                            sp.f_coborare, sp.f_taiere, QStringLiteral("spirala"), 0.0, op.climb);
        tp.sus();
        if (sp.tip != QLatin1String("cilindrica"))
            av.append(tr("The flat-bottom tool must be a flat end mill."));
        // Said only when this was the last mill and none before it cleared anything; otherwise
        // another tool still does the work and the message would be false.
        if (note.contains(trasee::MICA) && trasee::goala(facut) && i + 1 == degajare.size())
            av.append(tr("The flat bottom is narrower than the {d} mm tool: the V-bit clears it.",
                         {{"d", g(sp.diametru)}}));
        // Lifting first with tp.sus() makes this the raised end position, from which the next tool
        // sets off.
        if (!tp.m.empty()) {
            const trasee::Miscare& u = tp.m.back();
            poz = trasee::Poz{u.x, u.y, u.z};
            // Shrinking by the radius and growing back gives what a round tool can reach: with a 6
            // mm mill a 10 mm wide strip survives with rounded corners, while a 5 mm wide arm
            // vanishes and stays for a smaller tool.
            facut = reuniune(facut, trasee::umfla(trasee::umfla(plata, -sp.raza()), sp.raza()));
        }
        r.plate.push_back({degajare[i], _coborat(tp.m, op.start), av});
    }

    trasee::Traseu t(material.safe_z, material.gap);
    if (poz) t.poz = trasee::Poz{poz->x, poz->y, material.safe_z};
    // The centre lines are cut in every case, even where the shape has no flat bottom.
    taie_axe(t, axe(arie, tan_a, rc), s.pas_z, s.f_coborare, s.f_taiere);

    if (!trasee::goala(plata)) {
        const std::vector<double> nivele = trasee::niveluri(fund, s.pas_z);
        if (!trasee::goala(facut)) {
            if (intern::rampa_prea_lunga(op.rampa, nivele.size(), arie, rc, false, 0.0))
                return {{}, {}, {intern::text_rampa()}};
            // The profile follows offsets of the shapes' exact segments, and prim has to live
            // until profil returns because it is passed by address.
            const offset_exact::Primitive prim(primitive_forme(forme, calc));
            // The V-bit runs inside the outline at distance rc, so at full depth its tip follows
            // the edge of the flat and its side forms the slope.
            trasee::profil(t, arie, rc, QStringLiteral("interior"), nivele, op.rampa, s.f_coborare,
                           s.f_taiere, op.climb, std::nullopt, 0.0, &prim);
            // What no end mill reached, such as sharp corners. The tip cuts it with a tool radius
            // of 0, so the rows may run right up to the edge, spaced by pas_varf.
            const Arie rest = fara_bucati_mici(diferenta(plata, trasee::umfla(facut, CRESTA)));
            if (!trasee::goala(rest))
                trasee::buzunar(t, rest, 0.0, pas_varf(s.unghi), nivele, 0.0, s.f_coborare,
                                s.f_taiere, QStringLiteral("spirala"), 0.0, op.climb);
        } else {
            // No end mill cleared anything, so the tip takes the whole flat bottom. There is no
            // separate wall pass in this case.
            trasee::buzunar(t, plata, 0.0, pas_varf(s.unghi), nivele, 0.0, s.f_coborare, s.f_taiere,
                            QStringLiteral("spirala"), 0.0, op.climb);
            const double a = arie_de(plata);
            // Areas are in mm², so 1200 mm² is reported as 12 cm²; up to ARIE_VARF the tip is an
            // acceptable choice and nothing is said.
            if (a > ARIE_VARF)
                r.avertismente.append(
                    tr("The flat bottom ({a} cm²) is cleared with the tip of the V-bit, in dense "
                       "rows: choose a flat end mill for it, it is much faster.",
                       {{"a", fix(a / 100.0, 0)}}));
        }
        // Without a positive depth it is the width of the bit that limits the V, so the user is
        // told where the bottom ends up. The figure includes the start depth: a fund of 6 mm and a
        // start of 2 mm show as 8.
        if (!(op.adancime > 0))
            r.avertismente.append(
                tr("Where the shape is wider than the V-bit, the bottom is flat at {d} mm.",
                   {{"d", doua_zecimale(fund + std::max(0.0, op.start))}}));
    }
    t.sus();
    // The shift comes last, since the levels, centre lines and lifts above all count from a
    // surface at zero.
    r.miscari = _coborat(t.m, op.start);
    return r;
}

// Checks the input, gets the moves from the cache or from _miscari_gravura, and turns them into
// results. Each early return still gives one result without moves, so the warnings gathered so far
// reach the user.
std::vector<Rezultat> genereaza_gravura(const OperatieC& op_, const model::Document& doc,
                                        const calcul::Calcul& calc, const Material& material,
                                        const std::optional<trasee::Poz>& poz) {
    using namespace gravura_v;
    const Operatie& op = *op_;
    const FormeOp fo = forme_op(op, doc);
    QStringList avert = _lipsa(op, fo.lipsa);

    const scule::Scula s = op.unealta(&material);
    if (s.tip != QLatin1String("v")) {
        avert.append(tr("V engraving needs a V-bit."));
        return {fara_miscari(op_, avert)};
    }
    if (fo.forme.isEmpty()) {
        // If the layer already has a missing-shape warning, a second message about it being empty
        // is not added.
        if (op.layer.isEmpty() || fo.lipsa.isEmpty())
            avert.append(op.layer.isEmpty() ? tr("No shapes.")
                                            : tr("Layer {l} has no shapes.", {{"l", op.layer}}));
        return {fara_miscari(op_, avert)};
    }
    // Added before the test for an empty region, so that a job whose only text is wrong says why
    // it has nothing to engrave.
    avert.append(intern::texte_gresite(fo.forme, calc));
    const Arie arie = arie_forme(fo.forme, calc);
    if (trasee::goala(arie)) {
        avert.append(tr("V engraving works on closed shapes and text."));
        return {fara_miscari(op_, avert)};
    }
    for (const model::FormaPtr& f : fo.forme)
        if (!operatii::e_inchisa(*f) && f->tip != model::TEXT && f->tip != model::COTA) {
            // One message covers all open lines, hence the break; texts and dimensions are not
            // open lines and do not trigger it.
            avert.append(tr("The open lines among the chosen shapes are left out."));
            break;
        }

    const double tan_a = tan_jumatate(s.unghi);
    const double rc = raza_maxima(s.raza(), s.unghi, op.adancime);
    // Measured from the top of the material, so the start depth is added. Passing the bottom by
    // more than STRAPUNGERE_MAX warns but does not stop the cut.
    const double fund = rc / tan_a + std::max(0.0, op.start);
    if (fund > material.grosime + STRAPUNGERE_MAX)
        avert.append(avertisment_adancime(fund - material.grosime));
    // The start depth is left out here because the passes are counted only through the V itself;
    // _coborat shifts them afterwards without adding any.
    if (const auto prea = avertisment_treceri(rc / tan_a, s.pas_z)) {
        avert.append(*prea);
        return {fara_miscari(op_, avert)};
    }
    if (!std::isfinite(op.rampa)) {
        avert.append(intern::text_rampa());
        return {fara_miscari(op_, avert)};
    }

    // The settings that shape the moves, in a fixed order. rc is not listed because it follows
    // from the bit and the depth. A setting used by _miscari_gravura but absent here would bring
    // back moves computed for another value.
    Json lista = Json::array();
    lista.push_back(s.in_dict());
    Json deg = Json::array();
    for (const Json& d : op.scule_degajare())
        deg.push_back(d);
    lista.push_back(deg);
    lista.push_back(op.adancime);
    lista.push_back(op.start);
    lista.push_back(op.rampa);
    lista.push_back(op.climb);
    lista.push_back(material.safe_z);
    lista.push_back(material.gap);
    lista.push_back(material.tip.toStdString());
    // The start position belongs in the key because the first travel begins there; no position is
    // written as null, distinct from the point (0, 0, 0).
    lista.push_back(poz ? Json::array({poz->x, poz->y, poz->z}) : Json());
    const std::string cheie = geos::wkb(arie.get()) + '\n' + sortat(lista).dump();

    // The cached value is shared and const, so moves and warnings are copied out of it below and
    // never changed in place.
    std::shared_ptr<const MiscariGravura> v = _MEMORIE_GRAVURA().cauta(cheie);
    if (!v)
        v = _MEMORIE_GRAVURA().pune(cheie, std::make_shared<const MiscariGravura>(_miscari_gravura(
                                               arie, fo.forme, calc, op, s, rc, material, poz)));

    std::vector<Rezultat> rez;
    for (const MiscariGravura::Plata& p : v->plate) {
        // A mill that cut nothing gets no result of its own; its warnings move to the V-bit's
        // result instead.
        if (p.miscari.empty()) {
            avert.append(p.avertismente);
            continue;
        }
        const scule::Scula sp = scule::Scula::din_dict(p.scula).pe_material(material.tip);
        // Each mill is presented as a pocket operation copied from this one, with its own tool and
        // name. The depth includes the start depth and is rounded to three decimals, 5.19615 to
        // 5.196, and op_ is passed as the parent so that the result can be traced back to the
        // engraving.
        Json d = op.in_dict();
        d["tip"] = "buzunar";
        d["scula"] = sp.in_dict();
        d["adancime"] = numere::rotunjeste(fund, 3);
        d["nume"] = (op.titlu() + QStringLiteral(" · ") + tr("flat bottom") + QStringLiteral(" Ø") +
                     g(sp.diametru))
                        .toStdString();
        auto sub = std::make_shared<const Operatie>(Operatie::din_dict(d));
        rez.push_back(Rezultat{sub, p.miscari, p.avertismente, trasee::timp(p.miscari), op_, {}});
    }
    avert.append(v->avertismente);
    // The V-bit comes last, after the flat bottom is cleared, and its end position is the one the
    // next operation starts from.
    rez.push_back(Rezultat{op_, v->miscari, avert, trasee::timp(v->miscari), nullptr, {}});
    return rez;
}

// Only proposes: op is not changed, and the caller gets the fields to set plus the reasons in
// words. When no choice is possible it throws EroareArgument with a message for the user.
std::pair<Json, QStringList> alege_gravura(const Operatie& op, const model::Document& doc,
                                           const calcul::Calcul& calc, const Material& material,
                                           const std::vector<scule::Scula>& scule) {
    using namespace gravura_v;
    const FormeOp fo = forme_op(op, doc);
    const Arie arie =
        fo.forme.isEmpty() ? trasee::arie(geos::poligon_gol()) : arie_forme(fo.forme, calc);
    if (trasee::goala(arie))
        throw operatii::EroareArgument(tr("V engraving works on closed shapes and text."));
    const Material ef = material.efectiv();
    const std::optional<Alegere> a =
        alege_automat(arie, scule, ef.grosime, std::max(0.0, op.start));
    if (!a) throw operatii::EroareArgument(tr("The tool library has no V-bit."));

    const QString v = a->v.nume;
    // r_max is a radius, so the widest part is twice that: 4 mm gives 8.0 mm.
    const QString lat = fix(2.0 * a->r_max, 1);
    QStringList motive;
    if (a->plin) {
        motive.append(
            tr("{v}: the widest part of the shapes is {w} mm, the whole V fits ({h} mm deep).",
               {{"v", v}, {"w", lat}, {"h", fix(a->r_max / tan_jumatate(a->v.unghi), 1)}}));
    } else {
        // Matters only when the V does not fit whole, since the depth is then what limits it.
        if (a->adancime <= 0)
            throw operatii::EroareArgument(tr("No material left to engrave in (start depth)."));
        if (a->de_scula)
            motive.append(tr("{v}: the widest part is {w} mm; the V goes at most {h} mm deep (the "
                             "full height of the V-bit).",
                             {{"v", v}, {"w", lat}, {"h", g(a->adancime)}}));
        else
            motive.append(tr("{v}: the widest part is {w} mm; the V goes at most {h} mm deep (half "
                             "of the material, at most {m} mm).",
                             {{"v", v}, {"w", lat}, {"h", g(a->adancime)}, {"m", g(AUTO_MAX)}}));
        if (a->arie_plata > ARIE_MIN)
            motive.append(tr("Flat bottom at {h} mm: {a} cm².",
                             {{"h", g(a->adancime)}, {"a", fix(a->arie_plata / 100.0, 1)}}));
        // The shares are fractions, so 0.85 is shown as 85 %.
        for (const auto& [s, p] : a->degajare)
            motive.append(tr("{s} clears {p} % of it.", {{"s", s.nume}, {"p", fix(100.0 * p, 0)}}));
        for (const auto& [s, p] : a->lasate)
            motive.append(tr("{s} left out: it would clear only {p} %.",
                             {{"s", s.nume}, {"p", fix(100.0 * p, 0)}}));
        // Exactly one sentence about the V-bit's part is chosen: with end mills, by whether less
        // than 1 % is left over; without them, by whether the area is small enough for the tip.
        if (a->arie_plata > ARIE_MIN) {
            if (!a->degajare.empty() && a->rest < 0.01)
                motive.append(tr("The V-bit cuts the slopes and the corners."));
            else if (!a->degajare.empty())
                motive.append(tr("The V-bit cuts the slopes and cleans the rest ({p} %).",
                                 {{"p", fix(100.0 * a->rest, 0)}}));
            else if (a->arie_plata <= ARIE_VARF)
                motive.append(tr("Small enough: the tip of the V-bit clears it."));
            else
                motive.append(tr("No flat end mill in the library fits: the tip of the V-bit "
                                 "clears it (slow)."));
        }
    }

    Json campuri = Json::object();
    campuri["scula"] = a->v.in_dict();
    campuri["adancime"] = a->adancime;
    // The first mill goes in its own field and the others, in the same order, in scule_rest: for
    // mills A, B and C, scula_plata is A and the list is B, C. With none, both are written empty,
    // so a tool chosen earlier is not left standing when the fields are applied.
    campuri["scula_plata"] =
        a->degajare.empty() ? Json::object() : a->degajare.front().first.in_dict();
    Json rest = Json::array();
    for (std::size_t i = 1; i < a->degajare.size(); ++i)
        rest.push_back(a->degajare[i].first.in_dict());
    campuri["scule_rest"] = rest;
    return {campuri, motive};
}

} // namespace lucrare
