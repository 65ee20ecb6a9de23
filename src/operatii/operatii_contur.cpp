// Offset contours: rectangles and circles stay parametric, every other closed
// shape and every group is buffered as a planar area and rebuilt with arcs.

#include "operatii/operatii_intern.h"

#include "formule/formule.h"
#include "limbi/limbi.h"

#include <algorithm>
#include <cmath>

namespace operatii {

using namespace intern;

namespace {

// Builds outlines at one or more distances around or inside closed shapes, leaving the sources as
// they are. For plain rectangles and round circles the result is written as formulas that refer to
// the source by name, so no geometry is computed. The rest goes through _contur_arie, which
// buffers a polygon and hands the result, with the circles expected in it, to forme_din_arie.
// Steps are measured from the source, not from the previous outline, and stop at the first one
// that leaves nothing.
[[noreturn]] void refuza_deschise() {
    throw EroareArgument(limbi::tr("The outline can only be made on closed shapes."));
}

// Offsets are asked of a number the user typed: only a finite positive
// distance has a contour, and nothing else reaches GEOS.
void verifica_distanta(double distanta) {
    if (!(distanta > 0) || !std::isfinite(distanta))
        throw EroareArgument(limbi::tr("The contour distance must be greater than zero."));
}

QString ref(const QString& nume, const QString& camp) {
    return nume + u'.' + camp;
}

// The new shape has an empty name and takes the layer and colours of its source.
model::FormaPtr noua(const model::Forma& f, const QString& tip, model::Campuri c) {
    auto r = std::make_shared<model::Forma>(QString(), tip, f.layer, std::move(c));
    _culori(*r, &f);
    return r;
}

// A rectangle with entries in cote is not eligible and takes the buffered path.
bool dreptunghi_parametric(const model::Forma& f) {
    return f.tip == model::DREPTUNGHI && f.cote.empty();
}

// Equal radii are not enough: a circle that has its own "rx" field is buffered too, since the
// formula written by cerc refers to "r" alone.
bool cerc_parametric(const model::Forma& f, const ValoriEvaluate& v) {
    if (f.tip != model::CERC || !f.cote.empty() || f.campuri.contine(QStringLiteral("rx")))
        return false;
    const geometrie::Raze r = geometrie::raze(v);
    return std::abs(r.rx - r.ry) < 1e-9;
}

// Writes fields as formulas on the source. For a source named R and distance 5 outwards, x becomes
// "R.x - 5" and w becomes "R.w + 10"; D2 is the doubled distance, because a side moves at both
// ends.
model::FormaPtr dreptunghi(const model::Forma& f, const ValoriEvaluate& v, bool exterior,
                           bool rotund, const QString& D, const QString& D2) {
    const QString& N = f.nume;
    const QString semn = exterior ? QStringLiteral(" - ") : QStringLiteral(" + ");
    const QString creste = exterior ? QStringLiteral(" + ") : QStringLiteral(" - ");
    // Inwards, a corner radius smaller than the distance stops at 0 instead of going negative.
    // Outwards, a sharp corner stays sharp unless rounded joins are asked for, and any other
    // radius grows by the distance.
    const auto raza = [&](const QString& camp, double efectiva) {
        if (!exterior)
            return QStringLiteral("max(") + ref(N, camp) + QLatin1String(" - ") + D +
                   QLatin1String(", 0)");
        if (!rotund && efectiva <= 1e-9) return QStringLiteral("0");
        return ref(N, camp) + QLatin1String(" + ") + D;
    };
    model::Campuri c;
    c.seteaza(QStringLiteral("x"), ref(N, QStringLiteral("x")) + semn + D);
    c.seteaza(QStringLiteral("y"), ref(N, QStringLiteral("y")) + semn + D);
    c.seteaza(QStringLiteral("w"), ref(N, QStringLiteral("w")) + creste + D2);
    c.seteaza(QStringLiteral("h"), ref(N, QStringLiteral("h")) + creste + D2);
    c.seteaza(QStringLiteral("r"),
              raza(QStringLiteral("r"), geometrie::camp(v, QStringLiteral("r"), 0.0)));
    const auto efective = geometrie::raze_dreptunghi(v);
    for (int i = 0; i < 4; ++i) {
        const QString& camp = geometrie::RAZE_COLTURI()[i];
        // Only corner fields that the source sets itself are written. The index pairs RAZE_COLTURI
        // with the entries of raze_dreptunghi, so both must list the corners in the same order.
        if (f.campuri.contine(camp))
            c.seteaza(camp, raza(camp, efective[static_cast<std::size_t>(i)].second));
    }
    return noua(f, model::DREPTUNGHI, std::move(c));
}

model::FormaPtr cerc(const model::Forma& f, bool exterior, const QString& D) {
    const QString& N = f.nume;
    model::Campuri c;
    c.seteaza(QStringLiteral("cx"), ref(N, QStringLiteral("cx")));
    c.seteaza(QStringLiteral("cy"), ref(N, QStringLiteral("cy")));
    c.seteaza(QStringLiteral("r"),
              ref(N, QStringLiteral("r")) + QLatin1String(exterior ? " + " : " - ") + D);
    return noua(f, model::CERC, std::move(c));
}

} // namespace

QList<model::FormaPtr> _contur_arie(const GEOSGeometry* arie,
                                    const std::vector<const model::Forma*>& forme,
                                    const calcul::Calcul& calc, double s, bool rotund,
                                    const model::Forma* sablon) {
    const double a = std::abs(s);
    // Segments per quarter turn, from the step angle that _pas allows at the radius of the joins,
    // and never fewer than 8.
    const int segmente = std::max(8, static_cast<int>(std::ceil((PI / 2) / _pas(a))));
    const geos::Geometrie tampon = cu_geos([&] {
        return geos::tampon(arie, s, segmente,
                            rotund ? geos::Imbinare::rotunda : geos::Imbinare::ascutita,
                            MITRE_CONTUR);
    });
    // An inward distance can use up the whole area; the empty list tells the callers to stop.
    if (cu_geos([&] { return geos::e_gol(tampon.get()); })) return {};
    // Arcs of the sources come back on circles grown or shrunk by the
    // distance; rounded joins add one circle around every vertex.
    Cercuri cunoscute;
    for (const model::Forma* f : forme)
        for (const Cerc& c : cercuri(*f, calc)) {
            // An arc may bulge out of the area or into it, so the same offset can lengthen or
            // shorten its radius. Both circles are offered, the smaller one held at 0.
            cunoscute.push_back({c.cx, c.cy, c.r + a});
            cunoscute.push_back({c.cx, c.cy, std::max(c.r - a, 0.0)});
        }
    if (rotund)
        for (const model::Forma* f : forme)
            // Every array copy takes part in the area, so its corners too.
            for (const Punct2& d : geometrie::instante(valori(calc, f->nume)))
                if (const std::optional<Inele> inele = inele_exacte(*f, calc, d))
                    for (const Inel& inel : *inele)
                        for (const Punct3& p : inel.varfuri)
                            cunoscute.push_back({p.x, p.y, a});
    return forme_din_arie(tampon.get(), cunoscute, sablon);
}

QList<model::FormaPtr> contur(const model::Forma& f, const calcul::Calcul& calc, double distanta,
                              int pasi, bool exterior, bool rotund) {
    QList<model::FormaPtr> out;
    // No steps means no outlines, and this comes before the distance is checked.
    if (pasi < 1) return out;
    verifica_distanta(distanta);
    const ValoriEvaluate& v = valori(calc, f.nume);
    const bool e_dreptunghi = dreptunghi_parametric(f);
    const bool e_cerc = !e_dreptunghi && cerc_parametric(f, v);
    geos::Geometrie arie;
    for (int k = 1; k <= pasi; ++k) {
        // With distance 10 the steps lie at 10, 20 and 30 from the source, so errors of one step
        // do not carry over to the next.
        const double d = k * distanta;
        const double s = exterior ? d : -d;
        const QString D = formule::fmt(std::abs(s));
        if (e_dreptunghi) {
            // The inner rectangle needs some width and height left. With w = 30 and distance 10,
            // step 1 leaves 10 and step 2 would need 40, so the loop ends; later steps would fail
            // as well.
            if (!exterior && (geometrie::camp(v, QStringLiteral("w"), 0.0) <= 2 * d ||
                              geometrie::camp(v, QStringLiteral("h"), 0.0) <= 2 * d))
                break;
            out.append(dreptunghi(f, v, exterior, rotund, D, formule::fmt(2 * d)));
            continue;
        }
        if (e_cerc) {
            if (!exterior && geometrie::raze(v).rx <= d) break;
            out.append(cerc(f, exterior, D));
            continue;
        }
        // The polygon is made once, on the first step, and kept for the others. Rectangles and
        // circles handled above never need it.
        if (k == 1) {
            arie = poligon(f, calc);
            if (!arie) refuza_deschise();
        }
        const QList<model::FormaPtr> pas = _contur_arie(arie.get(), {&f}, calc, s, rotund, &f);
        if (pas.isEmpty()) break;
        out.append(pas);
    }
    return out;
}

QList<model::FormaPtr> contur_grup(const QList<model::FormaPtr>& forme, const calcul::Calcul& calc,
                                   double distanta, int pasi, bool exterior, bool rotund) {
    std::vector<const model::Forma*> inchise;
    std::vector<geos::Geometrie> arii;
    for (const model::FormaPtr& f : forme) {
        if (!e_inchisa(*f)) continue;
        // A closed shape is listed even if it has no polygon, so this list can be longer than arii
        // and must not be indexed alongside it.
        inchise.push_back(f.get());
        if (geos::Geometrie a = poligon(*f, calc)) arii.push_back(std::move(a));
    }
    // Comes before the step count is looked at, so a group without any area is refused even for
    // zero steps. Past this point inchise has a last element, the template for the outlines.
    if (arii.empty()) refuza_deschise();
    QList<model::FormaPtr> out;
    if (pasi < 1) return out;
    verifica_distanta(distanta);
    std::vector<const GEOSGeometry*> toate;
    for (const geos::Geometrie& a : arii)
        toate.push_back(a.get());
    // The shapes are united first, so overlapping ones get one shared outline instead of crossing
    // ones.
    const geos::Geometrie uniune = cu_geos([&] { return uniune_sigura(toate); });
    for (int k = 1; k <= pasi; ++k) {
        const double d = k * distanta;
        const QList<model::FormaPtr> pas =
            _contur_arie(uniune.get(), inchise, calc, exterior ? d : -d, rotund, inchise.back());
        if (pas.isEmpty()) break;
        out.append(pas);
    }
    return out;
}

} // namespace operatii
