// The walk through block references and what each entity becomes. Every
// entity is placed by one affine matrix: the nesting of its references and
// its own object coordinates. Circles, arcs and bulges stay exact under a
// similarity; under any other matrix they become elliptic Bezier pieces,
// built in their own frame and mapped point by point.

#include "baza/numere.h"
#include "limbi/limbi.h"
#include "schimb/dxf_intern.h"

#include <cmath>
#include <numbers>

namespace dxf_io::intern {

namespace {

constexpr double PI = std::numbers::pi;

double rad(double grade) {
    return grade * PI / 180.0;
}

bool e_exact_identitate(const Matrice& m) {
    return m.a == 1.0 && m.b == 0.0 && m.c == 0.0 && m.d == 1.0 && m.e == 0.0 && m.f == 0.0;
}

Punct3 pune(const Matrice& m, double x, double y, double b) {
    return {m.a * x + m.b * y + m.e, m.c * x + m.d * y + m.f, b};
}

double det(const Matrice& m) {
    return m.a * m.d - m.b * m.c;
}

// Sweep of an arc from a1 to a2 (degrees), in (0, 360]: 0 is a whole turn.
double baleiaj_grade(double a1, double a2) {
    const double s = numere::mod(a2 - a1, 360.0);
    return s == 0.0 ? 360.0 : s;
}

void numara(DictOrdonat<QString, int>& sarite, const QString& tip) {
    sarite[tip] += 1;
}

model::FormaPtr cerc(const QString& layer, double cx, double cy, double r) {
    model::Campuri c;
    c.seteaza(QStringLiteral("cx"), _f(cx));
    c.seteaza(QStringLiteral("cy"), _f(cy));
    c.seteaza(QStringLiteral("r"), _f(r));
    return std::make_shared<model::Forma>(QString(), model::CERC, layer, std::move(c));
}

// A closed curve as a closed piece: its repeated last anchor dropped.
Bucata inchisa(const QString& layer, Varfuri vf) {
    if (vf.size() > 1) vf.pop_back();
    return Bucata{layer, std::move(vf), true};
}

// Circle or arc of object coordinates under `m`; `baleiaj` in degrees.
void cerc_sau_arc(const Entitate& e, const Matrice& m, double a1, double baleiaj,
                  const std::function<void(Element)>& f) {
    const double cx = e.p10.x, cy = e.p10.y, r = e.nr(N40, 0.0);
    const bool intreg = baleiaj >= 359.999;
    if (e_asemanare(m)) {
        if (intreg) {
            const Punct3 c = pune(m, cx, cy, 0);
            f(cerc(e.layer, c.x, c.y, r * std::sqrt(std::fabs(det(m)))));
            return;
        }
        const double a2 = a1 + baleiaj;
        const double b = std::tan(rad(baleiaj) / 4) * (det(m) < 0 ? -1.0 : 1.0);
        Varfuri vf{pune(m, cx + r * std::cos(rad(a1)), cy + r * std::sin(rad(a1)), b),
                   pune(m, cx + r * std::cos(rad(a2)), cy + r * std::sin(rad(a2)), 0.0)};
        arce_din_fisier(vf, false);
        f(Bucata{e.layer, std::move(vf), false});
        return;
    }
    Varfuri vf = arc_bezier(cx, cy, r, a1, intreg ? 360.0 : baleiaj, m);
    if (intreg)
        f(inchisa(e.layer, std::move(vf)));
    else
        f(Bucata{e.layer, std::move(vf), false});
}

// The Bezier controls and inner anchors of the bulge arc p -> q, placed by
// `m`, without the anchors p and q themselves.
void bulge_bezier(const Punct3& p, const Punct3& q, const Matrice& m, Varfuri& out) {
    const double dx = q.x - p.x, dy = q.y - p.y, c = std::hypot(dx, dy);
    const double teta = 4 * std::atan(p.b);
    const double d = c / 2 / std::tan(teta / 2);
    const double cx = (p.x + q.x) / 2 - dy / c * d, cy = (p.y + q.y) / 2 + dx / c * d;
    const double r = std::hypot(p.x - cx, p.y - cy);
    const double a0 = std::atan2(p.y - cy, p.x - cx) * 180.0 / PI;
    Varfuri arc = arc_bezier(cx, cy, r, a0, teta * 180.0 / PI, m);
    // arc: anchor, (control, control, anchor) per piece; the outer anchors go.
    out.insert(out.end(), arc.begin() + 1, arc.end() - 1);
}

// Polyline vertices of object coordinates under `m`, bulges as the file
// gives them.
Varfuri pune_varfuri(const Varfuri& vf, bool inchisa, const Matrice& m) {
    Varfuri out;
    if (e_exact_identitate(m)) {
        out = vf;
        arce_din_fisier(out, inchisa);
        return out;
    }
    if (e_asemanare(m)) {
        const double semn = det(m) < 0 ? -1.0 : 1.0;
        out.reserve(vf.size());
        for (const Punct3& v : vf)
            out.push_back(pune(m, v.x, v.y, v.b * semn));
        arce_din_fisier(out, inchisa);
        return out;
    }
    const size_t n = vf.size();
    for (size_t i = 0; i < n; ++i) {
        const Punct3& v = vf[i];
        out.push_back(pune(m, v.x, v.y, 0.0));
        const bool are_urmator = i + 1 < n || (inchisa && n > 1);
        if (!are_urmator) break;
        const Punct3& u = vf[(i + 1) % n];
        if (std::fabs(v.b) > 1e-12 && std::hypot(u.x - v.x, u.y - v.y) > 0)
            bulge_bezier(v, u, m, out);
    }
    return out;
}

// Height, angle and width factor of a text under `m`, from the images of
// its baseline and its up direction.
struct Asezare {
    double h, a, lat;
};
Asezare aseaza_text(const Matrice& m, double h, double a, double lat) {
    if (m.a == 1.0 && m.b == 0.0 && m.c == 0.0 && m.d == 1.0) return {h, a, lat};
    const double ux = m.a * std::cos(rad(a)) + m.b * std::sin(rad(a));
    const double uy = m.c * std::cos(rad(a)) + m.d * std::sin(rad(a));
    const double vx = -m.a * std::sin(rad(a)) + m.b * std::cos(rad(a));
    const double vy = -m.c * std::sin(rad(a)) + m.d * std::cos(rad(a));
    const double su = std::hypot(ux, uy);
    const double sv = su > 0 ? std::fabs(ux * vy - uy * vx) / su : std::hypot(vx, vy);
    const double unghi = su > 0 ? std::atan2(uy, ux) * 180.0 / PI : a;
    return {h * sv, unghi, sv > 0 ? lat * su / sv : lat};
}

model::FormaPtr text(const QString& layer, const Punct3& p, double h, double a,
                     std::optional<double> lat, const QString& s) {
    model::Campuri c;
    c.seteaza(QStringLiteral("x"), _f(p.x));
    c.seteaza(QStringLiteral("y"), _f(p.y));
    c.seteaza(QStringLiteral("h"), _f(h));
    c.seteaza(QStringLiteral("a"), _f(a));
    if (lat && std::fabs(*lat - 1.0) > 0.000001) c.seteaza(QStringLiteral("kx"), _f(*lat * 100));
    auto f = std::make_shared<model::Forma>(QString(), model::TEXT, layer, std::move(c));
    f->text = s;
    return f;
}

} // namespace

Matrice ocs(const V3& n, double z) {
    const double l = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
    if ((n.x == 0 && n.y == 0 && n.z > 0) || !(l > 0)) return Matrice{1, 0, 0, 1, 0, 0};
    const V3 nz{n.x / l, n.y / l, n.z / l};
    // The arbitrary axis: x = (Y or Z) x N, y = N x x.
    V3 ax;
    if (std::fabs(nz.x) < 1.0 / 64 && std::fabs(nz.y) < 1.0 / 64)
        ax = {nz.z, 0, -nz.x}; // (0, 1, 0) x N
    else
        ax = {-nz.y, nz.x, 0}; // (0, 0, 1) x N
    const double la = std::sqrt(ax.x * ax.x + ax.y * ax.y + ax.z * ax.z);
    ax = {ax.x / la, ax.y / la, ax.z / la};
    const V3 ay{nz.y * ax.z - nz.z * ax.y, nz.z * ax.x - nz.x * ax.z, nz.x * ax.y - nz.y * ax.x};
    return Matrice{ax.x, ay.x, ax.y, ay.y, z * nz.x, z * nz.y};
}

bool e_asemanare(const Matrice& m) {
    const double uu = m.a * m.a + m.c * m.c, vv = m.b * m.b + m.d * m.d;
    const double uv = m.a * m.b + m.c * m.d;
    const double s = uu + vv;
    return std::fabs(uu - vv) <= 1e-9 * s && std::fabs(uv) <= 1e-9 * s;
}

Varfuri arc_bezier(double cx, double cy, double r, double a1, double baleiaj, const Matrice& m) {
    const int n = std::max(1, static_cast<int>(std::ceil(std::fabs(baleiaj) / 90.0 - 1e-9)));
    const double delta = rad(baleiaj) / n;
    const double k = 4.0 / 3.0 * std::tan(delta / 4);
    Varfuri out;
    out.reserve(static_cast<size_t>(3 * n + 1));
    double t0 = rad(a1);
    out.push_back(pune(m, cx + r * std::cos(t0), cy + r * std::sin(t0), 0.0));
    for (int i = 0; i < n; ++i) {
        const double t1 = rad(a1) + (i + 1) * delta;
        const double x0 = cx + r * std::cos(t0), y0 = cy + r * std::sin(t0);
        const double x3 = cx + r * std::cos(t1), y3 = cy + r * std::sin(t1);
        out.push_back(
            pune(m, x0 - k * r * std::sin(t0), y0 + k * r * std::cos(t0), geometrie::BEZ));
        out.push_back(
            pune(m, x3 + k * r * std::sin(t1), y3 - k * r * std::cos(t1), geometrie::BEZ));
        out.push_back(pune(m, x3, y3, 0.0));
        t0 = t1;
    }
    return out;
}

// ---- what a reference costs, before it is expanded ----

namespace {

constexpr int64_t PESTE = Context::PESTE;

int64_t coloane(const Entitate& e) {
    return e.i70 >= 1 ? e.i70 : 1;
}
int64_t randuri(const Entitate& e) {
    return e.i71 >= 1 ? e.i71 : 1;
}

// Sums and products held at PESTE: no count the walk could reach overflows.
int64_t plus(int64_t a, int64_t b) {
    return std::min(PESTE, a + b);
}
int64_t ori(int64_t a, int64_t b) {
    return a != 0 && b > PESTE / a ? PESTE : std::min(PESTE, a * b);
}

// The values an entity lost that change its outline.
uint8_t pierdut(const Entitate& e) {
    const bool in_plan = e.extr.x == 0 && e.extr.y == 0 && e.extr.z > 0;
    return e.dincolo | (in_plan ? 0 : e.z_dincolo);
}

// Left out before anything is made of it: a value lost, or in paper space.
bool lasata(const Entitate& e) {
    return e.hartie || pierdut(e);
}

// A value beyond what any size may be is counted as the shapes beyond the
// limit are; one that is no number has a count of its own.
QString motiv(uint8_t pierdere) {
    return pierdere & NENUMAR ? limbi::tr("entities with a value that is not a number")
                              : _dincolo();
}

// A shape whatever its neighbours: what joining never takes.
int64_t singura(const Entitate& e) {
    switch (e.fel) {
    case Fel::CIRCLE:
    case Fel::TEXT:
    case Fel::MTEXT:
        return 1;
    case Fel::ARC:
        return baleiaj_grade(e.nr(N50, 0.0), e.nr(N51, 0.0)) >= 359.999;
    case Fel::LWPOLYLINE:
    case Fel::POLYLINE:
        return (e.i70 & 1) && !(e.fel == Fel::POLYLINE && (e.i70 & (8 | 16 | 64))) &&
               e.vf.size() >= 2;
    default:
        return 0;
    }
}

} // namespace

void Context::adauga_bloc(const QString& cheie, Bloc b) {
    blocuri.insert(cheie, std::move(b));
    ++generatie_;
}

// Mirrors `_entitati`: an entity delivered counts once, a reference that is
// expanded as its copies' entities.
Cost Context::cost(const Entitate& e, int adancime) const {
    if (lasata(e)) return {1, 0};
    if (e.fel != Fel::INSERT || adancime >= ADANCIME_MAX) return {1, singura(e)};
    const auto b = blocuri.constFind(e.text);
    if (b == blocuri.cend() || b->dincolo) return {1, 0};
    const int64_t celule = ori(coloane(e), randuri(e));
    const Cost c = cost_bloc(*b, adancime + 1);
    return {ori(celule, c.entitati), ori(celule, c.forme)};
}

Cost Context::cost_bloc(const Bloc& b, int adancime) const {
    if (b.generatie != generatie_) {
        b.generatie = generatie_;
        b.cost.fill(Cost{});
    }
    Cost& c = b.cost[static_cast<size_t>(adancime)];
    if (c.entitati >= 0) return c;
    Cost s{0, 0};
    for (const Entitate& x : b.entitati) {
        const Cost k = cost(x, adancime);
        s = {plus(s.entitati, k.entitati), plus(s.forme, k.forme)};
        if (s.entitati == PESTE) break;
    }
    return c = s;
}

void _entitati(const Entitate& e, const Matrice& m, int adancime, Context& ctx,
               const std::function<void(const Entitate&, const Matrice&)>& f) {
    // The outermost reference's counts cover every level below it, and are
    // known before anything of it is built.
    if (adancime == 0 && e.fel == Fel::INSERT) {
        const Cost c = ctx.cost(e, 0);
        if (c.entitati + ctx.entitati > MAX_ENTITATI)
            throw EroarePreaMare::entitati(ctx.nume,
                                           c.entitati == PESTE ? 0 : ctx.entitati + c.entitati);
        if (c.forme + ctx.forme > MAX_FORME)
            throw EroarePreaMare::forme(ctx.nume, ctx.forme + c.forme);
    }
    if (lasata(e)) {
        ctx.numara_entitate();
        if (ctx.sarite)
            numara(*ctx.sarite, e.hartie ? limbi::tr("paper-space entities") : motiv(pierdut(e)));
        return;
    }
    if (e.fel != Fel::INSERT || adancime >= ADANCIME_MAX) {
        ctx.numara_entitate();
        ctx.forme += singura(e);
        f(e, m);
        return;
    }
    const auto it = ctx.blocuri.constFind(e.text);
    if (it == ctx.blocuri.cend()) {
        // Counted, so nothing goes in silence; a block defined further on
        // has the file read again.
        ctx.numara_entitate();
        ctx.lipsa = true;
        if (ctx.sarite) numara(*ctx.sarite, limbi::tr("INSERT of a missing block"));
        return;
    }
    const Bloc& b = *it;
    if (b.dincolo) {
        ctx.numara_entitate();
        if (ctx.sarite) numara(*ctx.sarite, motiv(b.dincolo));
        return;
    }
    // A grid of a block that delivers nothing is no work at all.
    if (ctx.cost(e, adancime).entitati == 0) return;
    const int64_t coloane_ = coloane(e), randuri_ = randuri(e);
    const Matrice loc =
        transformari::compune(transformari::compune(m, ocs(e.extr, e.p10.z)),
                              transformari::compune(transformari::translatie(e.p10.x, e.p10.y),
                                                    transformari::rotatie(e.nr(N50, 0.0), 0, 0)));
    const Matrice scara = transformari::compune(Matrice{e.nr(N41, 1.0), 0, 0, e.nr(N42, 1.0), 0, 0},
                                                transformari::translatie(-b.baza.x, -b.baza.y));
    for (int64_t j = 0; j < randuri_; ++j)
        for (int64_t i = 0; i < coloane_; ++i) {
            const Matrice celula = transformari::compune(
                loc, transformari::compune(
                         transformari::translatie(static_cast<double>(i) * e.nr(N44, 0.0),
                                                  static_cast<double>(j) * e.nr(N45, 0.0)),
                         scara));
            for (const Entitate& x : b.entitati)
                _entitati(x, celula, adancime + 1, ctx, f);
        }
}

void _forme_din(const Entitate& e, const Matrice& m, DictOrdonat<QString, int>& sarite,
                const std::function<void(Element)>& f, Context* ctx) {
    switch (e.fel) {
    case Fel::LINE: {
        Varfuri vf{pune(m, e.p10.x, e.p10.y, 0.0), pune(m, e.p11.x, e.p11.y, 0.0)};
        f(Bucata{e.layer, std::move(vf), false});
        return;
    }
    case Fel::CIRCLE:
        cerc_sau_arc(e, transformari::compune(m, ocs(e.extr, e.p10.z)), 0.0, 360.0, f);
        return;
    case Fel::ARC: {
        const double a1 = e.nr(N50, 0.0), a2 = e.nr(N51, 0.0);
        cerc_sau_arc(e, transformari::compune(m, ocs(e.extr, e.p10.z)), a1, baleiaj_grade(a1, a2),
                     f);
        return;
    }
    case Fel::LWPOLYLINE:
    case Fel::POLYLINE: {
        if (e.fel == Fel::POLYLINE && (e.i70 & (8 | 16 | 64))) {
            numara(sarite, e.tip);
            return;
        }
        const double z = e.fel == Fel::LWPOLYLINE ? e.nr(N38, 0.0) : e.p10.z;
        const bool inchis = e.i70 & 1;
        f(Bucata{e.layer, pune_varfuri(e.vf, inchis, transformari::compune(m, ocs(e.extr, z))),
                 inchis});
        return;
    }
    case Fel::ELLIPSE:
    case Fel::SPLINE: {
        std::vector<Varfuri> liste;
        try {
            liste = _curbe_bezier(e, m, ctx);
        } catch (const EroarePreaMare&) {
            throw;
        } catch (const Eroare&) {
            try {
                liste = {_aplatizeaza_curba(e, m, 0.05, ctx)};
            } catch (const EroarePreaMare&) {
                throw;
            } catch (const Eroare&) {
                numara(sarite, e.tip);
                return;
            }
        }
        for (Varfuri& vf : liste)
            if (vf.size() > 1) f(Bucata{e.layer, std::move(vf), false});
        return;
    }
    case Fel::TEXT: {
        const Matrice mo = transformari::compune(m, ocs(e.extr, e.p10.z));
        const Asezare a = aseaza_text(mo, e.nr(N40, 10.0), e.nr(N50, 0.0), e.nr(N41, 1.0));
        f(text(e.layer, pune(mo, e.p10.x, e.p10.y, 0), a.h, a.a, a.lat, e.text));
        return;
    }
    case Fel::MTEXT: {
        double unghi = e.nr(N50, 0.0);
        if (!e.are_nr(N50) && e.are_11() && (e.p11.x != 0 || e.p11.y != 0))
            unghi = std::atan2(e.p11.y, e.p11.x) * 180.0 / PI;
        const Asezare a = aseaza_text(m, e.nr(N40, 10.0), unghi, 1.0);
        f(text(e.layer, pune(m, e.p10.x, e.p10.y, 0), a.h, a.a, std::nullopt, e.text));
        return;
    }
    case Fel::INSERT:
    case Fel::ALTUL:
        numara(sarite, e.tip);
        return;
    }
}

} // namespace dxf_io::intern
