#pragma once

// The judge of shaping records: every record read back as the program reads
// it and flattened is judged by GEOS's faces of its rings (the outline winds
// once round what it covers, holes lie inside it apart from each other, no
// ring runs over another), and the records together cover a given result.
// Also what GEOS makes of a selection's areas for each operation.

#include "ajutor.h"

#include "geometrie/geos.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace judecator {

using ajutor::Desen;
using geometrie::Puncte;

// Every ring ends on its first point for GEOS.
inline geos::Geometrie linie_inchisa(Puncte p) {
    p.push_back(p.front());
    return geos::linie(p);
}

inline int infasurare(const Puncte& r, Punct2 p) {
    int w = 0;
    for (size_t i = 0; i < r.size(); ++i) {
        const Punct2 a = r[i], b = r[(i + 1) % r.size()];
        const double s = (b.x - a.x) * (p.y - a.y) - (p.x - a.x) * (b.y - a.y);
        if (a.y <= p.y && b.y > p.y && s > 0) ++w;
        if (a.y > p.y && b.y <= p.y && s < 0) --w;
    }
    return w;
}

inline Punct2 punct_interior(const GEOSGeometry* fata) {
    const geos::Geometrie p = geos::verifica(GEOSPointOnSurface_r(geos::context(), fata));
    return geos::puncte(p.get()).front();
}

inline geos::Geometrie uniune(const std::vector<geos::Geometrie>& g) {
    std::vector<const GEOSGeometry*> p;
    for (const auto& x : g)
        p.push_back(x.get());
    return geos::uniune(p);
}

// Rings running along each other for less than twice this touch.
constexpr double ATINGERE = operatii::TOL_ATINS;

// What one record covers, or what is wrong with it. GEOS nodes its rings and
// cuts the plane into faces; the winding of each ring about a point of each
// face must be that of a sound polygon.
struct Judecata {
    geos::Geometrie acoperire;
    QString greseala;
};

inline Judecata judeca_inregistrare(const Puncte& contur, const std::vector<Puncte>& gauri) {
    std::vector<geos::Geometrie> linii;
    linii.push_back(linie_inchisa(contur));
    for (const Puncte& g : gauri)
        linii.push_back(linie_inchisa(g));
    const geos::Geometrie nodate = geos::uniune_unara(geos::colectie(std::move(linii)).get());
    const geos::Geometrie fete = geos::poligonizeaza(nodate.get());
    std::vector<geos::Geometrie> bune, rele;
    QStringList motive;
    for (int i = 0; i < geos::numar_membri(fete.get()); ++i) {
        const GEOSGeometry* f = geos::membru(fete.get(), i);
        const Punct2 p = punct_interior(f);
        const int w = infasurare(contur, p);
        int in_gauri = 0;
        bool rea = w != 0 && w != 1;
        for (const Puncte& g : gauri) {
            const int wg = infasurare(g, p);
            in_gauri += wg != 0;
            rea |= std::abs(wg) > 1;
        }
        rea |= in_gauri > 1 || (in_gauri == 1 && w != 1);
        if (rea) {
            motive << QString("winding %1 in %2 holes at %3, %4")
                          .arg(w)
                          .arg(in_gauri)
                          .arg(p.x, 0, 'f', 4)
                          .arg(p.y, 0, 'f', 4);
            rele.push_back(geos::clona(f));
        } else if (w == 1 && in_gauri == 0) {
            bune.push_back(geos::clona(f));
        }
    }
    // A face wound wrongly is a fault however thin: GEOS calls a sliver
    // across the outline invalid.
    Judecata j{uniune(bune), {}};
    if (!rele.empty()) j.greseala = motive.join("; ");
    // The noding keeps once what runs over itself: a cut into the cover.
    double lungime = 0;
    for (int i = 0; i < 1 + int(gauri.size()); ++i)
        lungime += geos::lungime(linie_inchisa(i == 0 ? contur : gauri[size_t(i - 1)]).get());
    const double peste = lungime - geos::lungime(nodate.get());
    if (peste > 2 * ATINGERE)
        j.greseala += QString(" rings run over each other for %1 mm").arg(peste);
    return j;
}

// The records as the program reads them back: in a drawing of their own,
// through a pass, flattened.
inline std::vector<std::vector<Puncte>> citite(const QList<model::FormaPtr>& noi) {
    Desen d;
    std::vector<model::FormaPtr> copii;
    for (qsizetype i = 0; i < noi.size(); ++i) {
        auto f = std::make_shared<model::Forma>(*noi[i]);
        f->nume = QString("R%1").arg(i);
        copii.push_back(d.adauga(f));
    }
    std::vector<std::vector<Puncte>> out;
    for (const auto& f : copii) {
        std::vector<Puncte> inele;
        for (const operatii::InelFin& i : operatii::inele_fine(*f, d.calc()))
            inele.push_back(i.puncte);
        out.push_back(inele);
    }
    return out;
}

// Empty when every record is sound and the records cover `asteptat` within
// the flattening's tolerance and `marja` mm2 more.
inline std::string judeca(const QList<model::FormaPtr>& noi, const GEOSGeometry* asteptat,
                          double marja = 0) {
    QStringList gres;
    std::vector<geos::Geometrie> acoperiri;
    const auto inele = citite(noi);
    for (size_t i = 0; i < inele.size(); ++i) {
        const auto& r = inele[i];
        if (r.empty() || r[0].size() < 3) {
            gres << QString("record %1 has no outline").arg(i);
            continue;
        }
        Judecata j = judeca_inregistrare(r[0], std::vector<Puncte>(r.begin() + 1, r.end()));
        if (!j.greseala.isEmpty()) gres << QString("record %1: %2").arg(i).arg(j.greseala);
        acoperiri.push_back(std::move(j.acoperire));
    }
    const geos::Geometrie toate = uniune(acoperiri);
    const geos::Geometrie dif = geos::diferenta_simetrica(toate.get(), asteptat);
    // Both the records and GEOS's result lie within TOL_CORDA of the arcs.
    double perimetru = 0;
    for (const auto& r : inele)
        for (const Puncte& p : r)
            perimetru += geos::lungime(linie_inchisa(p).get());
    perimetru = std::max(perimetru, geos::lungime(asteptat));
    const double tol = std::max(1e-6, 2 * perimetru * operatii::TOL_CORDA) + marja;
    if (geos::arie(dif.get()) > tol)
        gres << QString("cover off by %1 mm2 (tolerance %2)").arg(geos::arie(dif.get())).arg(tol);
    return gres.join("\n").toStdString();
}

// What GEOS makes of the areas of a selection drawn in selection order, for
// each operation: one area, or for simplify one per shape it changes.
inline std::vector<geos::Geometrie> rezultate(const QString& op,
                                              const std::vector<geos::Geometrie>& a) {
    const auto uniune_fara = [&](std::vector<size_t> fara) {
        std::vector<const GEOSGeometry*> g;
        for (size_t i = 0; i < a.size(); ++i)
            if (std::find(fara.begin(), fara.end(), i) == fara.end()) g.push_back(a[i].get());
        return geos::uniune(g);
    };
    const size_t ultim = a.size() - 1;
    std::vector<geos::Geometrie> r;
    if (op == "weld") {
        r.push_back(uniune_fara({}));
    } else if (op == "trim" || op == "fata") {
        r.push_back(geos::diferenta(a[ultim].get(), uniune_fara({ultim}).get()));
    } else if (op == "spate") {
        r.push_back(geos::diferenta(a[0].get(), uniune_fara({0}).get()));
    } else if (op == "intersect") {
        r.push_back(geos::intersectie(a[ultim].get(), uniune_fara({ultim}).get()));
    } else if (op == "margine") {
        const geos::Geometrie u = uniune_fara({});
        std::vector<geos::Geometrie> coji;
        for (int i = 0; i < geos::numar_membri(u.get()); ++i)
            coji.push_back(geos::doar_exterior(geos::membru(u.get(), i)));
        r.push_back(uniune(coji));
    } else {
        // simplify: each shape less those drawn over it, where that changes it.
        for (size_t i = 0; i + 1 < a.size(); ++i) {
            std::vector<size_t> sub;
            for (size_t k = 0; k <= i; ++k)
                sub.push_back(k);
            geos::Geometrie rest = geos::diferenta(a[i].get(), uniune_fara(sub).get());
            if (geos::arie(geos::diferenta_simetrica(rest.get(), a[i].get()).get()) > 1e-6)
                r.push_back(std::move(rest));
        }
    }
    return r;
}

inline geos::Geometrie rezultat(const QString& op, const std::vector<geos::Geometrie>& a) {
    return uniune(rezultate(op, a));
}

// The same for a selection of shapes, their areas as the engine reads them.
inline geos::Geometrie asteptat(const QString& op, const QList<model::FormaPtr>& sel,
                                const calcul::Calcul& calc) {
    std::vector<geos::Geometrie> a;
    for (const auto& f : sel)
        a.push_back(operatii::poligon(*f, calc));
    return rezultat(op, a);
}

// What GEOS makes of the offset contour by the signed distance `s` of the
// area `arie`, with the engine's joins and arc steps.
inline geos::Geometrie contur_asteptat(const GEOSGeometry* arie, double s, bool rotund) {
    const int seg = std::max(8, int(std::ceil((ajutor::PI / 2) / operatii::_pas(std::abs(s)))));
    return geos::tampon(arie, s, seg, rotund ? geos::Imbinare::rotunda : geos::Imbinare::ascutita,
                        operatii::MITRE_CONTUR);
}

} // namespace judecator
