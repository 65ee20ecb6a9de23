/*
 * Chooses the cutting order for a whole list. ordoneaza splits the pieces by depth value and hands
 * each group to _ordine_grup, which picks the strategy; the tool position carries over from one
 * group to the next. For the manual strategy the ranks can come from rang_dupa_forme, which gives
 * each piece the rank of the shape it lies nearest to.
 */
#include "cam/trasee.h"

#include "cam/trasee_intern.h"
#include "limbi/limbi.h"
#include "operatii/operatii.h"

#include <QLatin1String>
#include <algorithm>
#include <cmath>
#include <limits>
#include <set>

namespace trasee {

namespace {

bool este(const QString& v, const char* cheie) {
    return v == QLatin1String(cheie);
}

// Half the middle smaller box side of the group, at least 1 mm.
double banda_grup(const std::vector<Info>& info, const Indici& grup) {
    std::vector<double> marimi;
    marimi.reserve(grup.size());
    for (std::size_t i : grup) {
        const geos::Anvelopa& b = info[i].cutie;
        marimi.push_back(std::min(b.xmax - b.xmin, b.ymax - b.ymin));
    }
    std::stable_sort(marimi.begin(), marimi.end());
    // For smaller sides of 4, 6 and 30 the middle is 6 and the band 3, so one large piece does not
    // widen it. With an even count the upper of the two middle values is used. The group must not
    // be empty.
    return std::max(1.0, 0.5 * marimi[marimi.size() / 2]);
}

// Cuts ranks from low to high and pieces without a rank last; inside one rank the nearest piece
// goes first. rang is read by piece index without a test, and ordoneaza has checked its size by
// then.
Indici manual(const Piese& lista, const Indici& grup, Punct2 poz, const Ranguri& rang) {
    std::set<int> distincte;
    for (std::size_t i : grup)
        if (rang[i]) distincte.insert(*rang[i]);
    Indici r;
    r.reserve(grup.size());
    auto adauga = [&](const Indici& parte) {
        // Each part starts from the last point of the piece before it, or from poz when nothing is
        // ordered yet.
        const Punct2 start = r.empty() ? poz : lista[r.back()].back();
        const Indici o = _lacom(lista, parte, start);
        r.insert(r.end(), o.begin(), o.end());
    };
    for (int k : distincte) {
        Indici parte;
        for (std::size_t i : grup)
            if (rang[i] == k) parte.push_back(i);
        adauga(parte);
    }
    Indici fara;
    for (std::size_t i : grup)
        if (!rang[i]) fara.push_back(i);
    if (!fara.empty()) adauga(fara);
    return r;
}

} // namespace

Indici _ordine_grup(const Piese& lista, const std::vector<Info>& info, const Indici& grup,
                    Punct2 poz, const Ordine& ordine, const std::optional<Ranguri>& rang) {
    const QString& s = ordine.strategie;
    // Manual without ranks falls through to plain nearest neighbour at the end, as does any
    // strategy not named here.
    if (este(s, "manual") && rang && !rang->empty()) return manual(lista, grup, poz, *rang);
    if (este(s, "mici")) return _mici(lista, info, grup, poz);
    if (este(s, "mici_material")) return _cu_material(lista, info, grup, poz, ordine.latime);
    if (este(s, "mijloc")) {
        // The key is the distance from the middle of the group's common box, so the order works
        // outwards from there.
        geos::Anvelopa t = info[grup.front()].cutie;
        for (std::size_t i : grup) {
            const geos::Anvelopa& b = info[i].cutie;
            t.xmin = std::min(t.xmin, b.xmin);
            t.ymin = std::min(t.ymin, b.ymin);
            t.xmax = std::max(t.xmax, b.xmax);
            t.ymax = std::max(t.ymax, b.ymax);
        }
        const Punct2 c{(t.xmin + t.xmax) / 2.0, (t.ymin + t.ymax) / 2.0};
        return _lacom(
            lista, grup, poz, [&](std::size_t i) { return intern::dist(info[i].centru, c); },
            banda_grup(info, grup));
    }
    if (este(s, "capat")) {
        const QString& k = ordine.capat;
        Cheie cheie;
        // _lacom takes the lowest key first, so the right and upper ends use the negated side:
        // xmax 90 gives -90 and goes before xmax 40 with -40, unless the band holds both.
        if (este(k, "dreapta"))
            cheie = [&](std::size_t i) { return -info[i].cutie.xmax; };
        else if (este(k, "jos"))
            cheie = [&](std::size_t i) { return info[i].cutie.ymin; };
        else if (este(k, "sus"))
            cheie = [&](std::size_t i) { return -info[i].cutie.ymax; };
        else
            cheie = [&](std::size_t i) { return info[i].cutie.xmin; };
        return _lacom(lista, grup, poz, cheie, banda_grup(info, grup));
    }
    if (este(s, "lungime")) return _randuri_piese(lista, info, grup, poz, 0);
    if (este(s, "latime")) return _randuri_piese(lista, info, grup, poz, 1);
    return _lacom(lista, grup, poz);
}

Indici ordoneaza(const Piese& lista, Punct2 de_la, const std::optional<std::vector<int>>& adancimi,
                 const std::optional<Ordine>& ordine, const std::optional<Ranguri>& rang) {
    // An empty rank list counts as no ranks; any other list must match the pieces one to one,
    // because both are read by piece index later.
    if ((adancimi && adancimi->size() != lista.size()) ||
        (rang && !rang->empty() && rang->size() != lista.size()))
        throw operatii::EroareArgument(
            limbi::tr("The toolpath pieces and their depths or ranks do not match."));
    const std::vector<int> adanc = adancimi.value_or(std::vector<int>(lista.size(), 0));
    const Ordine o = ordine.value_or(Ordine());
    std::vector<Info> info;
    info.reserve(lista.size());
    for (const Piesa& c : lista)
        info.push_back(_info(c));
    Indici r;
    r.reserve(lista.size());
    Punct2 poz = de_la;
    // Highest depth first, each value once: depths 0, 1, 0 cut piece 1, then order pieces 0 and 2
    // together. Each value comes from a piece, so no group is empty; only an empty lista skips the
    // loop.
    const std::set<int, std::greater<>> valori(adanc.begin(), adanc.end());
    for (int v : valori) {
        Indici grup;
        for (std::size_t i = 0; i < lista.size(); ++i)
            if (adanc[i] == v) grup.push_back(i);
        const Indici g = _ordine_grup(lista, info, grup, poz, o, rang);
        r.insert(r.end(), g.begin(), g.end());
        poz = lista[r.back()].back();
    }
    return r;
}

std::optional<Ranguri>
rang_dupa_forme(const Piese& lista, const std::optional<std::vector<FormaRang>>& forme_ordonate) {
    // Without a single ranked shape there is nothing to order by, and the caller gets no list
    // rather than a list of empty ranks.
    if (!forme_ordonate || std::none_of(forme_ordonate->begin(), forme_ordonate->end(),
                                        [](const FormaRang& f) { return f.first.has_value(); }))
        return std::nullopt;
    struct Contur {
        Rang rang;
        geos::Geometrie frontiera;
        // Only points, either to frontiera above or to the caller's shape. Both must live as long
        // as p, which is prepared from it.
        const GEOSGeometry* g = nullptr;
        geos::Pregatita p;
    };
    std::vector<Contur> contururi;
    contururi.reserve(forme_ordonate->size());
    for (const auto& [rang, geom] : *forme_ordonate) {
        Contur c;
        c.rang = rang;
        // A shape without geometry is as far as can be from every piece.
        if (!goala(geom)) {
            const int t = geos::tip(geom.get());
            if (t == GEOS_POLYGON || t == GEOS_MULTIPOLYGON) {
                // The distance to a polygon is 0 for all points inside it, which would make nested
                // shapes tie; the boundary tells them apart.
                c.frontiera = geos::frontiera(geom.get());
                c.g = c.frontiera.get();
            } else {
                c.g = geom.get();
            }
            c.p = geos::pregateste(c.g);
        }
        contururi.push_back(std::move(c));
    }
    Ranguri r;
    r.reserve(lista.size());
    std::vector<geos::Geometrie> probe(8);
    for (const Piesa& c : lista) {
        if (c.empty()) {
            r.push_back(std::nullopt);
            continue;
        }
        const std::size_t n = c.size();
        for (std::size_t k = 0; k < 8; ++k) {
            // Eight samples spread by index from first to last point: 15 points give 0, 2, 4 up to
            // 14, while 3 points give 0, 0, 0, 0, 1, 1, 1, 2. Short pieces repeat points, so the
            // sums stay comparable.
            const Punct2& p = c[k * (n - 1) / 7];
            intern::finit(p);
            probe[k] = geos::punct(p.x, p.y);
        }
        double best = std::numeric_limits<double>::infinity();
        Rang ales;
        bool gasit = false;
        for (const Contur& k : contururi) {
            if (!k.p) continue;
            double s = 0;
            for (const geos::Geometrie& p : probe)
                s += geos::distanta(k.p.get(), p.get());
            // The smallest sum of the eight distances wins, and a tie keeps the earlier shape.
            // Shapes without a rank compete too, so a piece nearest to one of them gets none.
            if (!gasit || s < best) {
                best = s;
                ales = k.rang;
                gasit = true;
            }
        }
        r.push_back(ales);
    }
    return r;
}

} // namespace trasee
