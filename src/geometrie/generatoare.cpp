/*
 * Turns a shape kind and its evaluated parameters into a closed outline centred on the origin,
 * each vertex carrying the bulge of the edge that leaves it: the tangent of a quarter of the arc's
 * angle, 0 for a straight edge. One table describes the kinds, and the small lookups above the
 * geometry read their keys, labels and default texts from it. varfuri picks the builder by kind,
 * and the builder checks ranges before it makes points. din_raza and raza_exterioara convert
 * between a wanted outer radius and the parameters that give it.
 */
#include "geometrie/generatoare.h"

#include "baza/numere.h"
#include "formule/formule.h"
#include "limbi/limbi.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace generatoare {

// Built on the first call and kept for the life of the program, so the labels keep the translation
// they got then. The keys here must match the ones varfuri, din_raza and raza_exterioara read.
const DictOrdonat<QString, Generator>& GENERATOARE() {
    static const DictOrdonat<QString, Generator> tabel = [] {
        const QString rotatie = limbi::tr("Rotation (degrees)");
        DictOrdonat<QString, Generator> t;
        t.seteaza(QStringLiteral("poligon"),
                  {limbi::tr("Regular polygon"),
                   {{QStringLiteral("n"), limbi::tr("Sides"), QStringLiteral("6")},
                    {QStringLiteral("r"), limbi::tr("Radius (to corner)"), QStringLiteral("50")},
                    {QStringLiteral("rc"), limbi::tr("Corner rounding"), QStringLiteral("0")},
                    {QStringLiteral("rot"), rotatie, QStringLiteral("0")}}});
        t.seteaza(QStringLiteral("stea"),
                  {limbi::tr("Star"),
                   {{QStringLiteral("n"), limbi::tr("Vertices"), QStringLiteral("5")},
                    {QStringLiteral("r"), limbi::tr("Outer radius"), QStringLiteral("50")},
                    {QStringLiteral("ri"), limbi::tr("Inner radius"), QStringLiteral("20")},
                    {QStringLiteral("rot"), rotatie, QStringLiteral("0")}}});
        t.seteaza(QStringLiteral("roata"),
                  {limbi::tr("Gear"),
                   {{QStringLiteral("z"), limbi::tr("Teeth"), QStringLiteral("20")},
                    {QStringLiteral("m"), limbi::tr("Module"), QStringLiteral("2")},
                    {QStringLiteral("ap"), limbi::tr("Pressure angle"), QStringLiteral("20")},
                    {QStringLiteral("gaura"), limbi::tr("Hole diameter"), QStringLiteral("10")},
                    {QStringLiteral("rot"), rotatie, QStringLiteral("0")}}});
        return t;
    }();
    return tabel;
}

namespace {

// The reference points into the static table, so it stays valid after the call. An unknown kind
// throws EroareCheie here, while varfuri reports it as EroareFormula.
const Generator& generator(const QString& fel) {
    const Generator* g = GENERATOARE().gaseste(fel);
    if (!g) throw EroareCheie(fel);
    return *g;
}

} // namespace

QString eticheta(const QString& fel) {
    return generator(fel).eticheta;
}

QStringList parametri(const QString& fel) {
    QStringList r;
    for (const auto& p : generator(fel).parametri)
        r << p.cheie;
    return r;
}

DictOrdonat<QString, QString> implicite(const QString& fel) {
    DictOrdonat<QString, QString> r;
    for (const auto& p : generator(fel).parametri)
        r.seteaza(p.cheie, p.implicit);
    return r;
}

DictOrdonat<QString, QString> etichete(const QString& fel) {
    DictOrdonat<QString, QString> r;
    for (const auto& p : generator(fel).parametri)
        r.seteaza(p.cheie, p.eticheta);
    return r;
}

namespace {

constexpr double PI = std::numbers::pi;

double radiani(double grade) {
    return grade * (PI / 180.0);
}

[[noreturn]] void refuza(const QString& mesaj) {
    throw formule::EroareFormula(mesaj);
}

double cere(const ValoriEvaluate& p, const QString& cheie) {
    auto it = p.constFind(cheie);
    if (it == p.cend()) throw EroareCheie(cheie);
    return *it;
}

// The default stands in only for a missing key; a value that is present is returned even when it
// is 0.
double optional(const ValoriEvaluate& p, const QString& cheie, double implicit) {
    return p.value(cheie, implicit);
}

// A count rounded half to even. NaN becomes 0 and infinities saturate, so the
// generator's own range checks refuse them with their usual messages.
int64_t numar(double x) {
    if (std::isnan(x)) return 0;
    const double n = numere::rotunjeste_par(x);
    constexpr double LIMITA = 1e15;
    // The clamp must come before the cast, since converting a double outside the range of int64_t
    // is undefined. Halves go to the even side: 2.5 gives 2 and 5.5 gives 6.
    return static_cast<int64_t>(std::clamp(n, -LIMITA, LIMITA));
}

} // namespace

Contur varfuri(const QString& fel, const ValoriEvaluate& p) {
    if (fel == QLatin1String("poligon"))
        return {_poligon(numar(cere(p, QStringLiteral("n"))), cere(p, QStringLiteral("r")),
                         optional(p, QStringLiteral("rc"), 0.0),
                         optional(p, QStringLiteral("rot"), 0.0)),
                {}};
    if (fel == QLatin1String("stea"))
        return {_stea(numar(cere(p, QStringLiteral("n"))), cere(p, QStringLiteral("r")),
                      cere(p, QStringLiteral("ri")), optional(p, QStringLiteral("rot"), 0.0)),
                {}};
    if (fel == QLatin1String("roata"))
        return _roata(numar(cere(p, QStringLiteral("z"))), cere(p, QStringLiteral("m")),
                      optional(p, QStringLiteral("ap"), 20.0),
                      optional(p, QStringLiteral("gaura"), 0.0),
                      optional(p, QStringLiteral("rot"), 0.0));
    refuza(limbi::tr("unknown shape: {fel}", {{"fel", fel}}));
}

// Returns only the parameters that must change for the outer radius to become r; the caller's
// other values stay as they are.
DictOrdonat<QString, double> din_raza(const QString& fel, const ValoriEvaluate& p, double r) {
    DictOrdonat<QString, double> d;
    if (fel == QLatin1String("roata")) {
        // Inverse of the gear case in raza_exterioara: with z = 20 and r = 44, m = 88 / 22 = 4,
        // and 4 * 22 / 2 is 44 again.
        d.seteaza(QStringLiteral("m"), 2 * r / (cere(p, QStringLiteral("z")) + 2));
    } else if (fel == QLatin1String("stea")) {
        const double r0 = cere(p, QStringLiteral("r"));
        d.seteaza(QStringLiteral("r"), r);
        // Keeps the star's proportions: 50 and 20 resized to 100 give an inner radius of 40. With
        // an old radius of 0 there is no ratio to keep, so 0.4 is used, the ratio of the table's
        // defaults.
        d.seteaza(QStringLiteral("ri"), r0 != 0 ? r * cere(p, QStringLiteral("ri")) / r0 : r * 0.4);
    } else {
        d.seteaza(QStringLiteral("r"), r);
    }
    return d;
}

double raza_exterioara(const QString& fel, const ValoriEvaluate& p) {
    if (fel == QLatin1String("roata"))
        return cere(p, QStringLiteral("m")) * (cere(p, QStringLiteral("z")) + 2) / 2;
    return cere(p, QStringLiteral("r"));
}

Varfuri _poligon(int64_t n, double r, double rc, double rot) {
    if (n < 3) refuza(limbi::tr("the polygon needs at least 3 sides"));
    // Written as a negation so that NaN is refused too.
    if (!(r > 0)) refuza(limbi::tr("the radius must be greater than 0"));
    if (n > MAX_LATURI)
        refuza(limbi::tr("the polygon may have at most {max} sides", {{"max", MAX_LATURI}}));
    const double nr = static_cast<double>(n);
    // Half a step past straight down, so that at rot = 0 the last and first corners lie level and
    // the bottom side is horizontal. For n = 6 they stand at -120 and -60 degrees.
    const double a0 = radiani(-90 + 180 / nr + rot);
    const double pas = 2 * PI / nr;
    std::vector<Punct2> colturi;
    colturi.reserve(static_cast<size_t>(n));
    for (int64_t i = 0; i < n; ++i) {
        const double a = a0 + static_cast<double>(i) * pas;
        colturi.push_back({r * std::cos(a), r * std::sin(a)});
    }
    const double latura = 2 * r * std::sin(PI / nr);
    if (!(rc > 0)) rc = 0;
    // Distance from a corner to where an arc of radius rc touches its sides; the outline turns by
    // 2 * PI / n there, and half of that enters the tangent. For a hexagon with rc = 10, t is
    // about 5.77.
    double t = rc * std::tan(PI / nr);
    Varfuri rez;
    // Sharp corners get one vertex each; going on would put two coinciding points at each corner.
    if (t <= 1e-9) {
        rez.reserve(colturi.size());
        for (const auto& c : colturi)
            rez.push_back({c.x, c.y, 0.0});
        return rez;
    }
    // Stops just short of half a side, so the arcs of neighbouring corners can't meet or overlap;
    // a larger rc gives the roundest shape this allows.
    t = std::min(t, latura / 2 * 0.999);
    const double b = std::tan(pas / 4);
    rez.reserve(2 * colturi.size());
    const size_t k = colturi.size();
    auto spre = [t](const Punct2& p, const Punct2& q, double bulge) {
        const double dx = q.x - p.x, dy = q.y - p.y;
        const double dist = std::hypot(dx, dy);
        return Punct3{p.x + (dx / dist) * t, p.y + (dy / dist) * t, bulge};
    };
    for (size_t i = 0; i < k; ++i) {
        const Punct2& p = colturi[i];
        // The arc starts on the side towards the previous corner and ends on the side towards the
        // next, so only the first point has a bulge. Adding k before subtracting 1 keeps the
        // unsigned index from wrapping at i = 0.
        rez.push_back(spre(p, colturi[(i + k - 1) % k], b));
        rez.push_back(spre(p, colturi[(i + 1) % k], 0.0));
    }
    return rez;
}

Varfuri _stea(int64_t n, double r, double ri, double rot) {
    if (n < 2) refuza(limbi::tr("the star needs at least 2 points"));
    if (!(r > 0) || !(ri > 0)) refuza(limbi::tr("the radii must be greater than 0"));
    if (n > MAX_LATURI)
        refuza(limbi::tr("the star may have at most {max} points", {{"max", MAX_LATURI}}));
    const double a0 = radiani(90 + rot);
    // Half the angle between two tips, because outer and inner vertices alternate: 5 tips give 10
    // vertices 36 degrees apart, the first pointing straight up at rot = 0.
    const double pas = PI / static_cast<double>(n);
    Varfuri rez;
    rez.reserve(static_cast<size_t>(2 * n));
    for (int64_t i = 0; i < 2 * n; ++i) {
        const double rho = i % 2 == 0 ? r : ri;
        const double a = a0 + static_cast<double>(i) * pas;
        rez.push_back({rho * std::cos(a), rho * std::sin(a), 0.0});
    }
    return rez;
}

namespace {

// The involute function: the polar angle the curve has swept where its pressure angle is a, in
// radians.
double _inv(double a) {
    return std::tan(a) - a;
}

} // namespace

Contur _roata(int64_t z, double m, double ap, double gaura, double rot) {
    if (z < 6) refuza(limbi::tr("the gear needs at least 6 teeth"));
    if (!(m > 0)) refuza(limbi::tr("the module must be greater than 0"));
    if (!(10 <= ap && ap <= 30))
        refuza(limbi::tr("the pressure angle must be between 10 and 30 degrees (usually 20)"));
    const double zr = static_cast<double>(z);
    const double alfa = radiani(ap);
    const double rp = m * zr / 2;
    const double rb = rp * std::cos(alfa);
    const double ra = rp + m;
    const double rf = rp - 1.25 * m;
    // Half the angle a tooth fills at the base circle: a quarter of the pitch at radius rp,
    // widened by the involute between rb and rp.
    const double psi_p = PI / (2 * zr) + _inv(alfa);
    // Half the tooth's angle at radius r. At rp the arccosine is alfa and the result is PI / (2 *
    // z), 4.5 degrees for 20 teeth. The min keeps the arccosine defined at or below rb.
    auto psi = [&](double r) { return psi_p - _inv(std::acos(std::min(1.0, rb / r))); };
    if (psi(ra) < 0.002)
        refuza(limbi::tr("the teeth come out pointed: increase the number of teeth"));
    // The involute doesn't exist inside the base circle, so the flank starts at whichever of rb
    // and rf is larger. At 20 degrees rf is below rb up to 41 teeth.
    const double r0 = std::max(rb, rf);
    double raze[PUNCTE_FLANC + 1];
    double unghiuri[PUNCTE_FLANC + 1];
    for (int k = 0; k <= PUNCTE_FLANC; ++k) {
        raze[k] = r0 + ((ra - r0) * k) / PUNCTE_FLANC;
        unghiuri[k] = psi(raze[k]);
    }
    const double pas = 2 * PI / zr;
    const bool sub_baza = rf < rb;
    const double psi_b = psi(rb);

    Contur c;
    c.puncte.reserve(static_cast<size_t>(z) * (sub_baza ? 20 : 18));
    auto pune = [&c](double r, double a, double b = 0.0) {
        c.puncte.push_back({r * std::cos(a), r * std::sin(a), b});
    };
    // Each tooth is traced counterclockwise around its centre angle t: up one flank, over the tip
    // arc, down the other flank, then along the root arc to the next tooth. The last root arc
    // closes the outline. When the root lies inside the base circle, a radial line joins it to
    // each flank.
    for (int64_t i = 0; i < z; ++i) {
        const double t = radiani(rot) + static_cast<double>(i) * pas;
        if (sub_baza) pune(rf, t - psi_b);
        for (int k = 0; k <= PUNCTE_FLANC; ++k)
            pune(raze[k], t - unghiuri[k],
                 k == PUNCTE_FLANC ? std::tan(2 * unghiuri[PUNCTE_FLANC] / 4) : 0.0);
        for (int k = PUNCTE_FLANC; k >= 0; --k)
            pune(raze[k], t + unghiuri[k],
                 k == 0 && !sub_baza ? std::tan((pas - 2 * unghiuri[0]) / 4) : 0.0);
        // The root arc spans what the tooth leaves of its pitch: for 20 teeth at 20 degrees, 18 -
        // 2 * 5.35, about 7.3 degrees.
        if (sub_baza) pune(rf, t + psi_b, std::tan((pas - 2 * psi_b) / 4));
    }
    if (gaura > 1e-9) {
        // The hole must stay under 95% of the root radius, leaving a rim: z = 20 and m = 2 give rf
        // = 17.5, so a diameter of 33.25 is refused.
        if (gaura / 2 >= rf * 0.95) refuza(limbi::tr("the hole is larger than the gear"));
        const double g = gaura / 2;
        // A bulge of 1 is a half circle, so two opposite points make the whole hole; rot would not
        // change it.
        c.inele.push_back({{g, 0.0, 1.0}, {-g, 0.0, 1.0}});
    }
    return c;
}

} // namespace generatoare
