// Generation of the whole job: the sides, the mirrored second side of a
// two-sided job, its alignment holes, and the wrap check of a rotary job.

#include "cam/lucrare.h"

#include "baza/numere.h"
#include "limbi/limbi.h"

#include <algorithm>

namespace lucrare {

using limbi::tr;

// Runs the active operations in list order and hands each one the position where the last move so
// far ended. The order of the list therefore affects the paths themselves, not just their
// sequence.
std::vector<Rezultat> Lucrare::_genereaza(const model::Document& doc, const calcul::Calcul& calc,
                                          const std::vector<OperatiePtr>& operatii_) const {
    std::vector<Rezultat> r;
    std::optional<trasee::Poz> poz;
    for (const OperatiePtr& op : operatii_) {
        if (!op->activa) continue;
        const Material m = material.efectiv();
        std::vector<Rezultat> rs;
        if (op->tip == QLatin1String("gravura_v"))
            rs = genereaza_gravura(op, doc, calc, m, poz);
        else if (op->tip == QLatin1String("relief"))
            rs = genereaza_relief(op, doc, calc, m, poz);
        else
            rs.push_back(genereaza_op(op, doc, calc, m, poz));
        // One operation can give several results, and a result without moves leaves poz alone. If
        // A ends at (10, 0, 5) and B produces nothing, C still starts from (10, 0, 5). The
        // position is read before x is moved into the list, which would empty its moves.
        for (Rezultat& x : rs) {
            if (!x.miscari.empty()) {
                const trasee::Miscare& u = x.miscari.back();
                poz = trasee::Poz{u.x, u.y, u.z};
            }
            r.push_back(std::move(x));
        }
    }
    return r;
}

// The box is {min x, min y, max x, max y} over the end points of the moves, leaving out kind 'r'.
// End points (0, 0), (40, 10) and (-5, 3) give {-5, 0, 40, 10}. With no other kind of move there
// is no box, and genereaza relies on that to detect an empty job.
std::optional<Cutie> _cutie(const std::vector<Rezultat>& rezultate) {
    std::optional<Cutie> c;
    for (const Rezultat& r : rezultate)
        for (const trasee::Miscare& m : r.miscari) {
            if (m.fel == 'r') continue;
            if (!c) {
                c = Cutie{m.x, m.y, m.x, m.y};
            } else {
                (*c)[0] = std::min((*c)[0], m.x);
                (*c)[1] = std::min((*c)[1], m.y);
                (*c)[2] = std::max((*c)[2], m.x);
                (*c)[3] = std::max((*c)[3], m.y);
            }
        }
    return c;
}

// The axis runs through the middle of the box: for {0, 0, 100, 60}, "sus_jos" gives (0, 30) to
// (100, 30), and any other value gives (50, 0) to (50, 60). The lower end comes first, which
// centre_reper needs to push both holes outwards.
std::pair<Punct2, Punct2> Lucrare::axa_intoarcere(const Cutie& b) const {
    if (material.intoarcere == QLatin1String("sus_jos")) {
        const double c = (b[1] + b[3]) / 2.0;
        return {{b[0], c}, {b[2], c}};
    }
    const double c = (b[0] + b[2]) / 2.0;
    return {{c, b[1]}, {c, b[3]}};
}

// The holes lie on the turning axis, so the flip maps each one onto itself and they line up from
// both sides. For the box {0, 0, 100, 60}, "sus_jos" and a distance of 10 they sit at (-10, 30)
// and (110, 30).
std::vector<Punct2> Lucrare::centre_reper(const Cutie& cutie) const {
    const auto [a, b] = axa_intoarcere(cutie);
    const double d = material.reper_dist;
    if (material.intoarcere == QLatin1String("sus_jos")) return {{a.x - d, a.y}, {b.x + d, b.y}};
    return {{a.x, a.y - d}, {b.x, b.y + d}};
}

std::optional<scule::Scula> Lucrare::scula_reper() const {
    if (!material.reper_scula.empty()) return scule::Scula::din_dict(material.reper_scula);
    const std::vector<scule::Scula> lib = scule::biblioteca();
    // The type is the outer loop, so a drill anywhere in the library is preferred to an end mill
    // listed before it; within a type the first one listed is used.
    for (const char* tip : {"burghiu", "cilindrica"})
        for (const scule::Scula& s : lib)
            if (s.tip == QLatin1String(tip)) return s;
    return std::nullopt;
}

std::vector<Rezultat> Lucrare::_gauri_reper(const Cutie& cutie) const {
    if (!material.reper_gauri) return {};
    std::optional<scule::Scula> s = scula_reper();
    auto op = std::make_shared<Operatie>();
    op->tip = QStringLiteral("gaurire");
    op->nume = tr("Alignment holes");
    // Without a tool the holes still appear as a result, with a warning and no moves, so the lack
    // is visible to the user.
    if (!s)
        return {Rezultat{op,
                         {},
                         {tr("No drill or flat end mill in the tool library for the alignment holes.")},
                         0.0,
                         nullptr,
                         {}}};
    const scule::Scula t_ = s->pe_material(material.tip);
    // The full thickness plus the extra depth, where a negative extra counts as 0: 18 mm of
    // material and 6 mm extra give 24 mm, and an extra of -2 gives 18 mm.
    const double ad = material.grosime + std::max(0.0, material.reper_adanc);
    op->nume += QStringLiteral(" Ø") + QString::fromStdString(numere::g(t_.diametru, 6));
    op->scula = t_.in_dict();
    op->adancime = ad;
    op->ciocanire = t_.pas_z;
    trasee::Traseu t(material.safe_z, material.gap);
    QStringList av;
    // When the depth needs too many passes nothing is drilled: the result keeps the warning and
    // has no moves.
    if (auto treceri = avertisment_treceri(ad, t_.pas_z, true)) {
        av.append(*treceri);
    } else {
        (void)trasee::gaurire(t, centre_reper(cutie), ad, t_.pas_z, t_.f_coborare);
        t.sus();
    }
    // The time is taken before t.m is moved into the result, which would leave nothing to measure.
    const double timp = trasee::timp(t.m);
    return {Rezultat{op, std::move(t.m), av, timp, nullptr, t.repere}};
}

// Mirrors about the middle of the box, then adds the offset. With b from y = 0 to 60 and dy = 1, y
// = 10 becomes 60 - 10 + 1 = 51. Heights stay as they are, and the time is copied because
// mirroring changes no length.
Rezultat _oglindit(const Rezultat& r, const QString& intoarcere, const Cutie& b, double dx,
                   double dy) {
    const bool sus_jos = intoarcere == QLatin1String("sus_jos");
    auto imagine = [&](double x, double y) -> Punct2 {
        if (sus_jos) return {x + dx, (b[1] + b[3]) - y + dy};
        return {(b[0] + b[2]) - x + dx, y + dy};
    };
    Rezultat o{r.op, {}, r.avertismente, r.timp, r.parinte, {}};
    o.miscari.reserve(r.miscari.size());
    for (trasee::Miscare m : r.miscari) {
        const Punct2 p = imagine(m.x, m.y);
        m.x = p.x;
        m.y = p.y;
        // A mirror image reverses the sense of rotation, so the direction flag is inverted along
        // with moving the centre; otherwise the arc would bulge to the wrong side.
        if (m.fel == 'a') {
            const Punct2 c = imagine(m.cx, m.cy);
            m.cx = c.x;
            m.cy = c.y;
            m.orar = !m.orar;
        }
        o.miscari.push_back(m);
    }
    for (const Punct2& p : r.repere)
        o.repere.push_back(imagine(p.x, p.y));
    return o;
}

std::vector<Rezultat> Lucrare::genereaza(const model::Document& doc, const calcul::Calcul& calc,
                                         std::optional<int> fata) const {
    if (!doua_fete()) {
        // A one-sided job has nothing on side 2, so asking for it gives an empty list; any other
        // request gives the whole job.
        if (fata == 2) return {};
        std::vector<Rezultat> r = _genereaza(doc, calc, operatii);
        const std::optional<Cutie> c = _cutie(r);
        // The extent in y is the direction that wraps round the cylinder, with 0.01 mm of
        // tolerance. On a 50 mm cylinder, about 157.1 mm around, a job 160 mm tall is warned about
        // but still returned.
        if (material.rotativ && c && (*c)[3] - (*c)[1] > material.circumferinta() + 0.01) {
            const QString text = tr(
                "The job is {h} mm tall, more than the cylinder circumference ({c} mm = π × "
                "diameter): it wraps over itself.",
                {{"h", QString::fromStdString(numere::fix((*c)[3] - (*c)[1], 1))},
                 {"c", QString::fromStdString(numere::fix(material.circumferinta(), 1))}});
            for (Rezultat& x : r)
                if (!x.miscari.empty() && !x.avertismente.contains(text))
                    x.avertismente.append(text);
        }
        return r;
    }

    std::vector<OperatiePtr> fata1, fata2;
    for (const OperatiePtr& op : operatii)
        (op->fata == 2 ? fata2 : fata1).push_back(op);
    // Both sides are generated even when one is asked for: the box must cover both, or the sides
    // would be mirrored about different axes and the alignment holes would move.
    std::vector<Rezultat> r1 = _genereaza(doc, calc, fata1);
    std::vector<Rezultat> r2 = _genereaza(doc, calc, fata2);
    std::vector<Rezultat> toate = r1;
    toate.insert(toate.end(), r2.begin(), r2.end());
    const std::optional<Cutie> cutie = _cutie(toate);
    // With no box there is no turning axis, so neither holes nor mirroring are possible and the
    // results go back as they are.
    if (!cutie) {
        if (!fata) return toate;
        return fata == 1 ? r1 : r2;
    }
    // The holes go ahead of the other results, for the whole job and for side 1. Side 2 does not
    // get them again, and the whole job shows side 2 unmirrored.
    std::vector<Rezultat> r = _gauri_reper(*cutie);
    if (!fata) {
        r.insert(r.end(), toate.begin(), toate.end());
        return r;
    }
    if (fata == 1) {
        r.insert(r.end(), r1.begin(), r1.end());
        return r;
    }
    // Side 2 is drawn as seen from side 1; read like stored data, climb inverted.
    std::vector<OperatiePtr> inversate;
    // Mirroring swaps climb and conventional cutting, so the flag is inverted beforehand and comes
    // out as the user chose. The change is made on copies, leaving the job's own operations
    // untouched.
    for (const OperatiePtr& op : fata2) {
        Json d = op->in_dict();
        d["climb"] = !op->climb;
        inversate.push_back(std::make_shared<Operatie>(Operatie::din_dict(d)));
    }
    std::vector<Rezultat> oglindite;
    // Generated afresh from the copies instead of reusing r2, whose paths run in the other
    // direction, but mirrored about the common box computed above.
    for (const Rezultat& x : _genereaza(doc, calc, inversate))
        oglindite.push_back(
            _oglindit(x, material.intoarcere, *cutie, material.dx2, material.dy2));
    return oglindite;
}

} // namespace lucrare
