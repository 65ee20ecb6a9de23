/*
 * Puts pieces in cutting order, with one function per way of choosing. Pieces stay in lista and
 * are handled by index; the greedy functions repeatedly pick a candidate set, take its nearest
 * piece and move poz to that piece's last point. _randuri_piese instead sorts the whole group into
 * rows. Box, centre and area come from _info, whose results must be indexed like lista.
 */
#include "cam/trasee.h"

#include "baza/numere.h"
#include "cam/trasee_intern.h"

#include <QLatin1String>
#include <algorithm>
#include <cmath>
#include <limits>

namespace trasee {

using intern::dist;

namespace {

// An unknown key gives way to the default instead of an error, so the fields of Ordine hold either
// a key of their table or that default.
template <std::size_t N>
QString din_tabel(const std::array<Alegere, N>& tabel, QString v, const char* implicit) {
    for (const Alegere& a : tabel)
        if (v == QLatin1String(a.cheie)) return v;
    return QString::fromLatin1(implicit);
}

// The remaining pieces without `ales`, in their order.
void scoate(Indici& restante, std::size_t ales) {
    // ales must still be in the list: erasing at end() is undefined behaviour.
    restante.erase(std::find(restante.begin(), restante.end(), ales));
}

} // namespace

Ordine::Ordine(QString strategie_, QString capat_, QString intrare_, double latime_)
    : strategie(din_tabel(STRATEGII, std::move(strategie_), "auto")),
      capat(din_tabel(CAPETE, std::move(capat_), "stanga")),
      intrare(din_tabel(INTRARI, std::move(intrare_), "auto")),
      // A value that is not a number counts as 0, as max(0, x) gives it.
      latime(latime_ > 0.0 ? latime_ : 0.0) {
    // Tests the argument, not the field, so minus infinity is refused too although the field has
    // already become 0.
    if (std::isinf(latime_)) intern::nefinit();
}

Info _info(const Piesa& c) {
    Info r;
    if (c.empty()) return r;
    geos::Anvelopa b{c.front().x, c.front().y, c.front().x, c.front().y};
    for (const Punct2& p : c) {
        intern::finit(p);
        b.xmin = std::min(b.xmin, p.x);
        b.ymin = std::min(b.ymin, p.y);
        b.xmax = std::max(b.xmax, p.x);
        b.ymax = std::max(b.ymax, p.y);
    }
    r.cutie = b;
    // Centre of the box, not of the area; the row sort compares these centres.
    r.centru = {(b.xmin + b.xmax) / 2.0, (b.ymin + b.ymax) / 2.0};
    if (c.size() >= 3) {
        geos::Geometrie g = intern::poligon_inel(c);
        if (g) r.arie = std::fabs(geos::arie(g.get()));
    }
    return r;
}

// Measures to each piece's first point. cand must not be empty and its pieces need a point. On
// equal distances the earlier candidate wins, which keeps the order repeatable.
std::size_t _cel_mai_aproape(const Piese& lista, const Indici& cand, Punct2 poz) {
    std::size_t ales = cand.front();
    double best = std::numeric_limits<double>::infinity();
    for (std::size_t i : cand) {
        const double d = dist(lista[i].front(), poz);
        if (d < best) {
            best = d;
            ales = i;
        }
    }
    return ales;
}

// Without a key this is plain nearest neighbour. With one, only pieces within banda of the lowest
// remaining key compete: for keys 3, 3.5 and 9 and a band of 1, the first two are compared by
// distance and 9 waits.
Indici _lacom(const Piese& lista, const Indici& grup, Punct2 poz, const Cheie& cheie,
              double banda) {
    Indici restante = grup, r;
    r.reserve(grup.size());
    // The key is a pure function of the index: read it once per piece.
    std::vector<double> chei;
    if (cheie) {
        // Sized by lista, not by grup, because the indices point into lista.
        chei.resize(lista.size());
        for (std::size_t i : grup)
            chei[i] = cheie(i);
    }
    Indici cand;
    while (!restante.empty()) {
        if (cheie) {
            double kmin = std::numeric_limits<double>::infinity();
            for (std::size_t i : restante)
                kmin = std::min(kmin, chei[i]);
            cand.clear();
            for (std::size_t i : restante)
                if (chei[i] <= kmin + banda) cand.push_back(i);
        }
        const std::size_t ales = _cel_mai_aproape(lista, cheie ? cand : restante, poz);
        scoate(restante, ales);
        r.push_back(ales);
        poz = lista[ales].back();
    }
    return r;
}

namespace {

// The remaining pieces of the smallest size class, in their order.
Indici clasa_mica(const std::vector<Info>& info, const Indici& restante) {
    double amin = std::numeric_limits<double>::infinity();
    for (std::size_t i : restante)
        amin = std::min(amin, info[i].arie);
    Indici cand;
    // The small constant matters when the smallest area is 0: the limit is then 0.000001 instead
    // of 0, whatever the factor.
    for (std::size_t i : restante)
        if (info[i].arie <= amin * CLASA_MICI + 0.000001) cand.push_back(i);
    return cand;
}

} // namespace

Indici _mici(const Piese& lista, const std::vector<Info>& info, const Indici& grup, Punct2 poz) {
    Indici restante = grup, r;
    r.reserve(grup.size());
    while (!restante.empty()) {
        // The class is taken anew each round, so larger pieces come in only once the smallest left
        // allows them.
        const std::size_t ales = _cel_mai_aproape(lista, clasa_mica(info, restante), poz);
        scoate(restante, ales);
        r.push_back(ales);
        poz = lista[ales].back();
    }
    return r;
}

namespace {

double pe(Punct2 p, int axa) {
    return axa == 0 ? p.x : p.y;
}

double sus_pe(const geos::Anvelopa& b, int axa) {
    return axa == 0 ? b.xmax : b.ymax;
}

} // namespace

// Groups the pieces into rows along axa and walks them in a zigzag. The group must not be empty,
// as the first and last rows are read without a test.
Indici _randuri_piese(const Piese& /*lista*/, const std::vector<Info>& info, const Indici& grup,
                      Punct2 poz, int axa) {
    const int u = 1 - axa;
    Indici sortat = grup;
    std::stable_sort(sortat.begin(), sortat.end(), [&](std::size_t a, std::size_t b) {
        return pe(info[a].centru, u) < pe(info[b].centru, u);
    });
    std::vector<Indici> randuri;
    for (std::size_t i : sortat) {
        // A row is bounded by the piece that opened it, not by the last one added, so it can't
        // creep: if that box ends at 10, a centre at 9 joins and one at 12 opens a new row.
        if (!randuri.empty() &&
            pe(info[i].centru, u) <= sus_pe(info[randuri.back().front()].cutie, u) + EPS)
            randuri.back().push_back(i);
        else
            randuri.push_back({i});
    }
    const double pu = pe(poz, u);
    // Starts from the outer row nearer the tool. This has to come before the sort along axa, while
    // front() is still the piece that opened the row.
    if (std::fabs(pu - pe(info[randuri.back().front()].centru, u)) <
        std::fabs(pu - pe(info[randuri.front().front()].centru, u)))
        std::reverse(randuri.begin(), randuri.end());
    for (Indici& rand : randuri)
        std::stable_sort(rand.begin(), rand.end(), [&](std::size_t a, std::size_t b) {
            return pe(info[a].centru, axa) < pe(info[b].centru, axa);
        });
    const double pa = pe(poz, axa);
    const Indici& primul = randuri.front();
    bool inapoi = std::fabs(pa - pe(info[primul.back()].centru, axa)) <
                  std::fabs(pa - pe(info[primul.front()].centru, axa));
    Indici r;
    r.reserve(grup.size());
    for (const Indici& rand : randuri) {
        if (inapoi)
            r.insert(r.end(), rand.rbegin(), rand.rend());
        else
            r.insert(r.end(), rand.begin(), rand.end());
        // Turning after each row starts the next one at the end the tool has just reached.
        inapoi = !inapoi;
    }
    return r;
}

// Among the smallest pieces, prefers the one with the least of its outline inside the zone around
// pieces already cut. The zone is the union of their buffered outlines, so it only grows.
Indici _cu_material(const Piese& lista, const std::vector<Info>& info, const Indici& grup,
                    Punct2 poz, double latime) {
    intern::finit(latime);
    // A width of 6 gives a zone reaching 14 from each cut outline.
    const double prag = 2.0 * latime + 2.0;
    struct Contur {
        geos::Geometrie linie;
        double L = 0;
        geos::Anvelopa cutie;
        double scor = 0.0;
        // Set when the zone has grown over the piece's box since its score was taken.
        bool murdar = false;
    };
    std::vector<Contur> c(lista.size());
    for (std::size_t i : grup) {
        if (lista[i].size() < 2) continue;
        c[i].linie = geos::linie(lista[i]);
        c[i].L = geos::lungime(c[i].linie.get());
        c[i].cutie = info[i].cutie;
    }
    geos::Geometrie zona;
    geos::Pregatita zona_p;
    auto libera = [&](const Contur& k) {
        if (!zona || !k.linie || k.L < EPS) return 0.0;
        if (!geos::intersecteaza(zona_p.get(), k.linie.get())) return 0.0;
        if (geos::acopera(zona_p.get(), k.linie.get())) return 1.0;
        geos::Geometrie in = geos::intersectie(k.linie.get(), zona.get());
        // Share of the outline inside the zone: 50 of 200 gives 0.25. Rounding to 3 decimals makes
        // near equal shares tie, so that distance decides between them.
        return numere::rotunjeste(geos::lungime(in.get()) / k.L, 3);
    };
    Indici restante = grup, r, cand;
    r.reserve(grup.size());
    while (!restante.empty()) {
        const Indici clasa = clasa_mica(info, restante);
        double smin = std::numeric_limits<double>::infinity();
        for (std::size_t i : clasa) {
            // Scores are refreshed only when needed, since the intersection is the costly step; a
            // piece outside the current class keeps its mark until its turn.
            if (c[i].murdar) {
                c[i].scor = libera(c[i]);
                c[i].murdar = false;
            }
            smin = std::min(smin, c[i].scor);
        }
        cand.clear();
        for (std::size_t i : clasa)
            if (c[i].scor <= smin + 0.001) cand.push_back(i);
        const std::size_t ales = _cel_mai_aproape(lista, cand, poz);
        scoate(restante, ales);
        r.push_back(ales);
        poz = lista[ales].back();
        // A piece of fewer than 2 points has no line: it is ordered with score 0 but adds nothing
        // to the zone.
        if (!c[ales].linie) continue;
        geos::Geometrie tampon = geos::tampon(c[ales].linie.get(), prag, 16);
        const geos::Anvelopa b = geos::anvelopa(tampon.get());
        // The prepared geometry refers to the zone it was made from, so it goes before that zone
        // is replaced.
        zona_p.reset();
        zona = zona ? geos::uniune(zona.get(), tampon.get()) : std::move(tampon);
        zona_p = geos::pregateste(zona.get());
        // A score can change only where the new buffer reaches, so pieces whose box misses the
        // buffer's box keep theirs.
        for (std::size_t i : restante) {
            const geos::Anvelopa& k = c[i].cutie;
            if (c[i].linie && k.xmin <= b.xmax && b.xmin <= k.xmax && k.ymin <= b.ymax &&
                b.ymin <= k.ymax)
                c[i].murdar = true;
        }
    }
    return r;
}

} // namespace trasee
