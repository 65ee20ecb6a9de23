// One colour class from its pixel mask to a smooth area, and shapes refitted
// with lines and arcs.

#include "schimb/vectorizare.h"

#include "baza/numere.h"
#include "operatii/operatii.h"
#include "potrivire/arce.h"

#include <algorithm>
#include <cmath>

namespace vectorizare {

namespace {

double arie_inel(const std::vector<Punct2>& inel) {
    return std::abs(geos::arie_dubla_semnata(inel)) / 2.0;
}

// A closed ring's points without the repeated closing point.
std::vector<Punct2> fara_inchidere(const GEOSGeometry* inel) {
    std::vector<Punct2> p = geos::puncte(inel);
    if (p.size() > 1 && p.front() == p.back()) p.pop_back();
    return p;
}

QList<Punct2> ca_lista(const std::vector<Punct2>& p) {
    return QList<Punct2>(p.begin(), p.end());
}

double numar_camp(const model::Forma& f, const QString& cheie) {
    const auto v = numere::real_din_text(f.campuri.valoare(cheie));
    if (!v) throw Eroare(QStringLiteral("The field %1 of %2 is not a number.").arg(cheie, f.nume));
    return *v;
}

} // namespace

Masca _netezeste_masca(const Masca& m) {
    Masca r{m.w, m.h, std::vector<uint8_t>(m.v.size(), 0)};
    if (m.w < 1 || m.h < 1) return r;
    // Column sums of three rows, then three columns; the border continues
    // outwards as its nearest pixel.
    std::vector<int> col(static_cast<size_t>(m.w));
    for (int y = 0; y < m.h; ++y) {
        const int sus = std::max(y - 1, 0), jos = std::min(y + 1, m.h - 1);
        for (int x = 0; x < m.w; ++x)
            col[x] = m.la(x, sus) + m.la(x, y) + m.la(x, jos);
        uint8_t* o = &r.v[static_cast<size_t>(y) * m.w];
        for (int x = 0; x < m.w; ++x) {
            const int s = col[std::max(x - 1, 0)] + col[x] + col[std::min(x + 1, m.w - 1)];
            o[x] = s >= 5 ? 1 : 0;
        }
    }
    return r;
}

geos::Geometrie _arie_masca(const Masca& m) {
    GEOSContextHandle_t ctx = geos::context();
    std::vector<geos::Geometrie> cutii;
    for (int y = 0; y < m.h; ++y) {
        const uint8_t* rand = &m.v[static_cast<size_t>(y) * m.w];
        for (int x = 0; x < m.w;) {
            if (!rand[x]) {
                ++x;
                continue;
            }
            const int s = x;
            while (x < m.w && rand[x])
                ++x;
            cutii.push_back(geos::verifica(GEOSGeom_createRectangle_r(ctx, s, y, x, y + 1.0)));
        }
    }
    if (cutii.empty()) return nullptr;
    // One union of every box: the outlines follow the pixel edges and keep a
    // vertex wherever two rows meet along a vertical side.
    const geos::Geometrie toate = geos::colectie(std::move(cutii));
    return geos::uniune_unara(toate.get());
}

std::vector<Punct2> _chaikin(const std::vector<Punct2>& pts, int ori) {
    std::vector<Punct2> p = pts;
    for (int t = 0; t < ori && !p.empty(); ++t) {
        std::vector<Punct2> q;
        q.reserve(2 * p.size());
        for (size_t i = 0; i < p.size(); ++i) {
            const Punct2 a = p[i], b = p[(i + 1) % p.size()];
            q.push_back({0.75 * a.x + 0.25 * b.x, 0.75 * a.y + 0.25 * b.y});
            q.push_back({0.25 * a.x + 0.75 * b.x, 0.25 * a.y + 0.75 * b.y});
        }
        p = std::move(q);
    }
    return p;
}

geos::Geometrie _neted(const GEOSGeometry* geom, double tol, double pete) {
    std::vector<geos::Geometrie> gata;
    // A single polygon is its own only member.
    for (int i = 0; i < geos::numar_membri(geom); ++i) {
        const GEOSGeometry* parte = geos::membru(geom, i);
        if (geos::tip(parte) != GEOS_POLYGON || geos::e_gol(parte) || geos::arie(parte) < pete)
            continue;
        const std::vector<Punct2> ext = _chaikin(fara_inchidere(geos::exterior(parte)), 2);
        QList<QList<Punct2>> gauri;
        for (int g = 0; g < geos::numar_gauri(parte); ++g) {
            const std::vector<Punct2> inel = fara_inchidere(geos::gaura(parte, g));
            // A smaller hole is filled.
            if (inel.size() >= 3 && arie_inel(inel) >= pete) gauri.append(ca_lista(_chaikin(inel, 2)));
        }
        const geos::Geometrie p = geos::poligon(ca_lista(ext), gauri);
        const geos::Geometrie reparat = geos::tampon(p.get(), 0.0);
        geos::Geometrie s = geos::simplifica_topologic(reparat.get(), tol / 4.0);
        if (!geos::e_gol(s.get())) gata.push_back(std::move(s));
    }
    if (gata.empty()) return nullptr;
    const geos::Geometrie c = geos::colectie(std::move(gata));
    return geos::uniune_unara(c.get());
}

model::FormaPtr _in_arce(const model::FormaPtr& f, double tol) {
    if (f->tip != model::POLILINIE || f->gen) return f;
    const double x0 = numar_camp(*f, QStringLiteral("x"));
    const double y0 = numar_camp(*f, QStringLiteral("y"));
    const auto absolute = [&](const PuncteText& pts) {
        geometrie::Varfuri v;
        v.reserve(static_cast<size_t>(pts.size()));
        for (const PunctText& p : pts) {
            const auto x = numere::real_din_text(p.value(0));
            const auto y = numere::real_din_text(p.value(1));
            const auto b = numere::real_din_text(p.value(2, QStringLiteral("0")));
            if (!x || !y || !b)
                throw Eroare(QStringLiteral("A point of %1 is not a number.").arg(f->nume));
            v.push_back({x0 + *x, y0 + *y, *b});
        }
        return v;
    };
    const geometrie::Varfuri contur = arce::in_arce(absolute(f->puncte), f->inchisa, tol);
    std::vector<geometrie::Varfuri> gauri;
    for (const PuncteText& inel : f->inele)
        gauri.push_back(arce::in_arce(absolute(inel), true, tol));
    model::FormaPtr r = operatii::_polilinie(contur, f->inchisa, gauri, f.get());
    r->nume = f->nume;
    return r;
}

} // namespace vectorizare
