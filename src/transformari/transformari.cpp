/*
 * Builds and combines plane matrices and applies one to a shape record. `transforma_forma` makes
 * its own record from the JSON, splits the matrix into a mirror flag and an angle, and then
 * rewrites the fields according to the shape's kind; `roteste_forma` leads into it with a
 * rotation. New positions are computed from the evaluated values in `val`, not from the formula
 * texts, so `val` must belong to the same record. A shape whose kind cannot hold the result, such
 * as a rectangle turned by 30 degrees, is replaced by a polyline.
 */
#include "transformari/transformari.h"

#include "baza/numere.h"
#include "formule/formule.h"
#include "geometrie/geometrie.h"
#include "limbi/limbi.h"
#include "model/poze.h"

#include <array>
#include <cmath>
#include <limits>
#include <numbers>

namespace transformari {

namespace {

constexpr double PI = std::numbers::pi;

double radiani(double grade) {
    return grade * (PI / 180.0);
}
double grade(double radiani) {
    return radiani * (180.0 / PI);
}

} // namespace

// The order matters: the offset of `q` passes through the linear part of `p` before the offset of
// `p` is added. With `p` a quarter turn about the origin and `q` a move by (10, 0), the offset is
// (0, 10); the other way round it stays (10, 0).
Matrice compune(const Matrice& p, const Matrice& q) {
    return {p.a * q.a + p.b * q.c, p.a * q.b + p.b * q.d,       p.c * q.a + p.d * q.c,
            p.c * q.b + p.d * q.d, p.a * q.e + p.b * q.f + p.e, p.c * q.e + p.d * q.f + p.f};
}

std::pair<double, double> aplica(const Matrice& m, double x, double y) {
    return {m.a * x + m.b * y + m.e, m.c * x + m.d * y + m.f};
}

Matrice translatie(double dx, double dy) {
    return {1.0, 0.0, 0.0, 1.0, dx, dy};
}

Matrice rotatie(double unghi, double cx, double cy) {
    const double t = radiani(unghi);
    const double co = std::cos(t), si = std::sin(t);
    // The offsets are chosen so that (cx, cy) maps to itself. For 90 degrees about (10, 0) they
    // are 10 and -10, and the point (10, 0) comes back as (10, 0).
    return {co, -si, si, co, (cx - co * cx) + si * cy, (cy - si * cx) - co * cy};
}

Matrice oglinda(bool orizontal, double cx, double cy) {
    // Negating x and adding 2 * cx reflects about x = cx: with cx = 10, the point x = 3 goes to
    // 17.
    if (orizontal) return {-1.0, 0.0, 0.0, 1.0, 2 * cx, 0.0};
    return {1.0, 0.0, 0.0, -1.0, 0.0, 2 * cy};
}

Descompunere descompune(const Matrice& m) {
    double a = m.a, c = m.c;
    // A negative determinant means that the matrix reverses orientation, so it contains a mirror.
    const bool oglindita = m.a * m.d - m.b * m.c < 0;
    if (oglindita) {
        // Unary minus keeps the sign of zero: the top-bottom mirror must read
        // as a half turn of -180, not +180.
        a = -a;
        c = -c;
    }
    // The first column is where the x axis ends up, so its direction is the angle. For a mirrored
    // matrix that column was negated above, which undoes the leading x -> -x.
    return {oglindita, grade(std::atan2(c, a))};
}

bool e_identitate(const Matrice& m, double tol) {
    const double v[6] = {m.a, m.b, m.c, m.d, m.e, m.f};
    const double id[6] = {1.0, 0.0, 0.0, 1.0, 0.0, 0.0};
    for (int i = 0; i < 6; ++i)
        if (!(std::abs(v[i] - id[i]) < tol)) return false;
    return true;
}

std::optional<int> multiplu_90(double unghi) {
    if (!std::isfinite(unghi))
        throw formule::EroareFormula(limbi::tr("the angle must be a finite number"));
    const double k = unghi / 90.0;
    const double n = numere::rotunjeste_par(k);
    // The angle may miss a quarter turn by rounding noise, and the tolerance is counted in quarter
    // turns. 450 degrees gives 5 and so 1, -90 gives -1 and so 3, and 45 gives 0.5 and so nothing.
    if (!(std::abs(k - n) < 1e-9)) return std::nullopt;
    return static_cast<int>(numere::mod(n, 4.0));
}

// The offset is named for a pure move only. A turn or mirror about a point also leaves values in
// `e` and `f`, which would read as a move nobody made.
QString descriere(const Matrice& m) {
    const auto [oglindita, unghi] = descompune(m);
    QStringList parti;
    if (!oglindita && std::abs(unghi) < 1e-9)
        parti << limbi::tr("move {x}, {y}", {{"x", formule::fmt(m.e)}, {"y", formule::fmt(m.f)}});
    if (oglindita) parti << limbi::tr("mirror");
    if (std::abs(unghi) > 1e-9)
        parti << limbi::tr("rotate {a} degrees", {{"a", formule::fmt(unghi)}});
    const QString text = parti.join(QStringLiteral(", "));
    return text.isEmpty() ? limbi::tr("in place") : text;
}

// ---------------------------------------------------------------------------
// Transforming one shape record

namespace {

using formule::fmt;
using model::Forma;
using model::FormaPtr;

// A missing value raises an error here instead of counting as 0, which would silently put the
// shape in a wrong place.
double cere(const ValoriEvaluate& v, const QString& cheie) {
    auto it = v.constFind(cheie);
    if (it == v.cend()) throw generatoare::EroareCheie(cheie);
    return *it;
}

// The box (xmin, ymin, xmax, ymax) of a closed or open outline with holes,
// in the outline's own coordinates.
std::array<double, 4> cutie_contur(const Varfuri& puncte, bool inchisa,
                                   const std::vector<Varfuri>& inele) {
    const ValoriEvaluate origine{{QStringLiteral("x"), 0.0}, {QStringLiteral("y"), 0.0}};
    const auto c =
        geometrie::cutie(model::POLILINIE, origine, puncte, inchisa, QString(), inele, QString());
    return {c[0], c[1], c[2], c[3]};
}

void pune_punct(model::Campuri& c, const QString& kx, const QString& ky,
                std::pair<double, double> p) {
    c.seteaza(kx, fmt(p.first));
    c.seteaza(ky, fmt(p.second));
}

} // namespace

// Works by running the generator twice, at the old and at the new angle, and comparing the boxes.
// All checks come before the first write to `f`, so a false return leaves the record as it was for
// the caller's fallback.
bool _roteste_generata(Forma& f, const ValoriEvaluate& val, double unghi, const HartaPunct& r) {
    const QString gen = f.gen.value_or(QString());
    ValoriEvaluate p;
    for (const QString& k : generatoare::parametri(gen)) {
        auto it = val.constFind(k);
        if (it != val.cend()) p.insert(k, *it);
    }
    generatoare::Contur c;
    try {
        c = generatoare::varfuri(gen, p);
    } catch (const std::exception&) {
        return false;
    }
    auto b = cutie_contur(c.puncte, true, c.inele);
    // The outline made from the parameters must have the size held in the fields. If it differs,
    // the box corner does not tell where the generator's origin lies.
    if (std::abs(cere(val, QStringLiteral("w")) - (b[2] - b[0])) > 1e-6 ||
        std::abs(cere(val, QStringLiteral("h")) - (b[3] - b[1])) > 1e-6)
        return false;
    // The origin in the drawing is the box corner less the outline's own minimum. With x = 20 and
    // an outline starting at -5 it lies at 25; that point is mapped, not the corner.
    const auto [cx, cy] =
        r(cere(val, QStringLiteral("x")) - b[0], cere(val, QStringLiteral("y")) - b[1]);
    p[QStringLiteral("rot")] = p.value(QStringLiteral("rot"), 0.0) + unghi;
    c = generatoare::varfuri(gen, p);
    // The turned outline has another box around the same origin. If it now starts at -2, the new x
    // is `cx` - 2.
    b = cutie_contur(c.puncte, true, c.inele);

    const QString rot = f.campuri.valoare(QStringLiteral("rot"), QStringLiteral("0"));
    const auto sumat = formule::adauga(rot, unghi);
    // A formula that cannot absorb the angle gets it appended as text, so `k` turned by 30 becomes
    // `k + 30` and still follows its parameter.
    f.campuri.seteaza(QStringLiteral("rot"),
                      sumat ? *sumat : rot + QStringLiteral(" + ") + fmt(unghi));
    f.campuri.seteaza(QStringLiteral("x"), fmt(cx + b[0]));
    f.campuri.seteaza(QStringLiteral("y"), fmt(cy + b[1]));
    return true;
}

FormaPtr _polilinie_din(const Forma& f, const Varfuri& vf, bool inchisa,
                        const std::vector<Varfuri>& inele) {
    const auto [st, jos, dr, sus] = cutie_contur(vf, inchisa, inele);
    // Points are stored relative to the box corner: the vertex (12, 7) in a box starting at (10,
    // 5) is written as (2, 2). Holes use the corner of the whole shape, not one of their own, and
    // the third value passes unchanged.
    auto relativ = [st = st, jos = jos](const Varfuri& v) {
        PuncteText r;
        r.reserve(static_cast<qsizetype>(v.size()));
        for (const auto& p : v)
            r.append({fmt(p.x - st), fmt(p.y - jos), fmt(p.b)});
        return r;
    };
    model::Campuri campuri;
    campuri.seteaza(QStringLiteral("x"), fmt(st));
    campuri.seteaza(QStringLiteral("y"), fmt(jos));
    campuri.seteaza(QStringLiteral("w"), fmt(dr - st));
    campuri.seteaza(QStringLiteral("h"), fmt(sus - jos));
    model::DateForma date;
    date.nume = f.nume;
    date.tip = model::POLILINIE;
    date.layer = f.layer;
    date.campuri = std::move(campuri);
    date.puncte = relativ(vf);
    date.inchisa = inchisa;
    for (const auto& inel : inele)
        date.inele.append(relativ(inel));
    date.umplere = f.umplere;
    date.culoare = f.culoare;
    date.grosime = f.grosime;
    date.opacitate = f.opacitate;
    date.grup = f.grup;
    auto p = std::make_shared<Forma>(std::move(date));
    // These fields are copied as text, so their formulas survive although the geometry has become
    // plain numbers. Fields absent from `f` stay absent.
    for (const QString& k : model::MULTIPLICARE())
        if (const QString* t = f.campuri.gaseste(k)) p->campuri.seteaza(k, *t);
    return p;
}

void _roteste_cota(Forma& f, const ValoriEvaluate& val, const HartaPunct& r, double unghi,
                   bool oglindita) {
    auto& c = f.campuri;
    if (f.orient == QLatin1String("u")) {
        const char* perechi[3][2] = {{"x1", "y1"}, {"x2", "y2"}, {"x3", "y3"}};
        for (const auto& pr : perechi) {
            const QString kx = QString::fromLatin1(pr[0]), ky = QString::fromLatin1(pr[1]);
            pune_punct(c, kx, ky, r(cere(val, kx), cere(val, ky)));
        }
        // A mirror reverses the sense of turning from the second point to the third as seen from
        // the first. Exchanging the two restores it, so the dimension keeps measuring the same
        // side.
        if (oglindita) {
            const QString x2 = c.valoare(QStringLiteral("x2")),
                          y2 = c.valoare(QStringLiteral("y2"));
            c.seteaza(QStringLiteral("x2"), c.valoare(QStringLiteral("x3")));
            c.seteaza(QStringLiteral("y2"), c.valoare(QStringLiteral("y3")));
            c.seteaza(QStringLiteral("x3"), x2);
            c.seteaza(QStringLiteral("y3"), y2);
        }
        return;
    }
    const auto g = geometrie::cota_geometrie(val);
    const auto p1 = r(g.p1.x, g.p1.y);
    const auto p2 = r(g.p2.x, g.p2.y);
    const auto q1 = r(g.q1.x, g.q1.y);
    pune_punct(c, QStringLiteral("x1"), QStringLiteral("y1"), p1);
    pune_punct(c, QStringLiteral("x2"), QStringLiteral("y2"), p2);
    const auto sfert = multiplu_90(unghi);
    // A horizontal or vertical dimension stays one after whole quarter turns, and an odd number of
    // them exchanges the two. `f.orient` is updated first because the choice of axis below depends
    // on the new value.
    if ((f.orient == QLatin1String("h") || f.orient == QLatin1String("v")) && sfert) {
        if (*sfert % 2 == 1)
            f.orient = f.orient == QLatin1String("h") ? QStringLiteral("v") : QStringLiteral("h");
        const bool pe_y = f.orient == QLatin1String("h");
        const double a1 = pe_y ? p1.second : p1.first;
        const double a2 = pe_y ? p2.second : p2.first;
        const double q = pe_y ? q1.second : q1.first;
        const double mare = std::max(a1, a2);
        // The offset is measured from the nearer outer end. With ends at 10 and 14, a dimension
        // line at 20 gives 6 from the larger, and one at 4 gives -6 from the smaller.
        const double capat = q >= mare ? mare : std::min(a1, a2);
        c.seteaza(QStringLiteral("d"), fmt(q - capat));
        return;
    }
    double lung = std::hypot(p2.first - p1.first, p2.second - p1.second);
    // Coinciding points would divide by zero. With the tiny length both direction parts come out
    // as 0, and so does the offset.
    if (lung == 0) lung = 1e-9;
    const double ux = (p2.first - p1.first) / lung, uy = (p2.second - p1.second) / lung;
    // Signed distance from the measured line, positive on the left when going from the first point
    // to the second. For (0, 0) to (10, 0) with `q1` at (0, 5) it is 5. The dimension then becomes
    // an aligned one, since its direction may be arbitrary.
    c.seteaza(QStringLiteral("d"), fmt((q1.first - p1.first) * -uy + (q1.second - p1.second) * ux));
    f.orient = QStringLiteral("a");
}

FormaPtr transforma_forma(const model::Json& d, const ValoriEvaluate& val, const Varfuri& puncte,
                          const std::vector<Varfuri>& inele, const Matrice& m) {
    FormaPtr f = Forma::from_dict(d);
    // Leaves before anything is cleared or rewritten, so an identity transform keeps formulas,
    // `cote` and `fixe`.
    if (e_identitate(m)) return f;
    const auto [oglindita, unghi] = descompune(m);
    const HartaPunct r = [&m](double x, double y) { return aplica(m, x, y); };
    // A mirror makes an arc segment bend the other way along its path, hence the changed sign.
    auto bulge = [oglindita = oglindita](double b) { return oglindita ? -b : b; };
    auto mapeaza = [&](const Varfuri& v) {
        Varfuri rez;
        rez.reserve(v.size());
        for (const auto& p : v) {
            const auto [x, y] = r(p.x, p.y);
            rez.push_back({x, y, bulge(p.b)});
        }
        return rez;
    };

    f->cote.clear();
    f->fixe.clear();
    // A generated shape stays generated only when there is no mirror and `_roteste_generata`
    // succeeds. Otherwise it gives up its generator and continues below as an ordinary shape of
    // its `tip`.
    if (f->gen && !f->gen->isEmpty()) {
        if (!oglindita && _roteste_generata(*f, val, unghi, r)) return f;
        f->gen.reset();
    }

    auto& c = f->campuri;
    const QString& tip = f->tip;
    if (tip == model::CERC || tip == model::ARC) {
        pune_punct(c, QStringLiteral("cx"), QStringLiteral("cy"),
                   r(cere(val, QStringLiteral("cx")), cere(val, QStringLiteral("cy"))));
        if (tip == model::ARC) {
            const double a1 = cere(val, QStringLiteral("a1")), a2 = cere(val, QStringLiteral("a2"));
            // Under x -> -x an angle t becomes 180 - t and the arc's sense reverses, so the two
            // ends also change places. An arc from 0 to 90 mirrored left to right runs from 90 to
            // 180.
            c.seteaza(QStringLiteral("a1"), fmt((oglindita ? 180 - a2 : a1) + unghi));
            c.seteaza(QStringLiteral("a2"), fmt((oglindita ? 180 - a1 : a2) + unghi));
        }
        return f;
    }
    if (tip == model::LINIE) {
        pune_punct(c, QStringLiteral("x1"), QStringLiteral("y1"),
                   r(cere(val, QStringLiteral("x1")), cere(val, QStringLiteral("y1"))));
        pune_punct(c, QStringLiteral("x2"), QStringLiteral("y2"),
                   r(cere(val, QStringLiteral("x2")), cere(val, QStringLiteral("y2"))));
        return f;
    }
    if (tip == model::TEXT) {
        const double a = cere(val, QStringLiteral("a"));
        const double x = cere(val, QStringLiteral("x")), y = cere(val, QStringLiteral("y"));
        if (!oglindita) {
            pune_punct(c, QStringLiteral("x"), QStringLiteral("y"), r(x, y));
            c.seteaza(QStringLiteral("a"), fmt(a + unghi));
            return f;
        }
        // Glyphs are never mirrored: the text turns about its box centre so
        // that it still reads left to right.
        double ut = unghi;
        // Of the two directions half a turn apart, the one pointing more to the right is taken;
        // the tolerance leaves vertical texts at the first. For a level text mirrored top to
        // bottom `unghi` is -180, so `ut` becomes 0 and the text stays upright.
        if (std::cos(radiani(a + unghi)) < std::cos(radiani(a + unghi + 180)) - 1e-9)
            ut = unghi + 180;
        const auto colturi = geometrie::text_cutie(val, f->text, f->font);
        double mx = 0, my = 0;
        for (const auto& k : colturi)
            mx += k.x;
        for (const auto& k : colturi)
            my += k.y;
        mx /= 4;
        my /= 4;
        const auto [qx, qy] = r(mx, my);
        const double t = radiani(ut);
        const double dx = x - mx, dy = y - my;
        // The anchor keeps its offset from the box centre, turned by `ut`, while the centre goes
        // to its mirror image. Mapping the anchor itself would throw the text to the other side of
        // that point.
        c.seteaza(QStringLiteral("x"), fmt(qx + dx * std::cos(t) - dy * std::sin(t)));
        c.seteaza(QStringLiteral("y"), fmt(qy + dx * std::sin(t) + dy * std::cos(t)));
        c.seteaza(QStringLiteral("a"), fmt(numere::mod(a + ut, 360.0)));
        return f;
    }
    if (tip == model::COTA) {
        _roteste_cota(*f, val, r, unghi, oglindita);
        return f;
    }
    if (tip == model::DREPTUNGHI) {
        std::optional<int> sfert = multiplu_90(unghi);
        // A rectangle with an image cannot become a polyline, so other angles are rounded to the
        // nearest quarter turn: 50 degrees counts as 1 and 30 as 0. The centre still moves exactly
        // as the matrix says.
        if (f->imagine && !f->imagine->isEmpty()) {
            if (!sfert)
                sfert = static_cast<int>(numere::mod(numere::rotunjeste_par(unghi / 90), 4.0));
            poze::orienteaza(*f, oglindita, *sfert);
        }
        const auto n = geometrie::dreptunghi_norm(val);
        const double x = n.x, y = n.y;
        double w = n.w, h = n.h;
        const double w0 = w, h0 = h;
        if (!sfert)
            return _polilinie_din(*f, mapeaza(geometrie::dreptunghi_varfuri(val)), true, {});
        // The box is rebuilt around the mapped centre, with its sides exchanged after an odd
        // quarter turn. A 40 by 20 box at the origin turned by 90 has its centre at (-10, 20) and
        // so becomes 20 by 40 with its corner at (-20, 0).
        const auto [mx, my] = r(x + w / 2, y + h / 2);
        if (*sfert % 2 == 1) std::swap(w, h);
        c.seteaza(QStringLiteral("x"), fmt(mx - w / 2));
        c.seteaza(QStringLiteral("y"), fmt(my - h / 2));
        c.seteaza(QStringLiteral("w"), fmt(w));
        c.seteaza(QStringLiteral("h"), fmt(h));

        const QStringList& raze = geometrie::RAZE_COLTURI();
        bool are_raze = false;
        for (const QString& k : raze)
            are_raze = are_raze || c.contine(k);
        // A rectangle that has no radius fields does not gain any.
        if (!are_raze) return f;
        // The old corners need `w0` and `h0`, because `w` and `h` may have been exchanged by now.
        const Punct2 vechi[4] = {{x, y}, {x + w0, y}, {x + w0, y + h0}, {x, y + h0}};
        const Punct2 noi[4] = {{mx - w / 2, my - h / 2},
                               {mx + w / 2, my - h / 2},
                               {mx + w / 2, my + h / 2},
                               {mx - w / 2, my + h / 2}};
        const auto raze_vechi = geometrie::raze_dreptunghi(val);
        QString texte[4];
        for (int i = 0; i < 4; ++i)
            texte[i] = fmt(raze_vechi[i].second);
        for (int i = 0; i < 4; ++i) {
            // Each radius follows its corner: the old corner is mapped and the closest new one
            // takes the value. After 90 degrees the first corner becomes the second. Comparing
            // distances covers mirrors as well, and images whose angle was rounded, where the
            // points do not coincide.
            const auto [qx, qy] = r(vechi[i].x, vechi[i].y);
            int j = 0;
            double best = std::numeric_limits<double>::infinity();
            for (int k = 0; k < 4; ++k) {
                const double d2 =
                    (noi[k].x - qx) * (noi[k].x - qx) + (noi[k].y - qy) * (noi[k].y - qy);
                if (d2 < best) {
                    best = d2;
                    j = k;
                }
            }
            c.seteaza(raze[j], texte[i]);
        }
        return f;
    }
    if (tip == model::POLILINIE) {
        const Varfuri vf = mapeaza(geometrie::polilinie_varfuri(val, puncte, true));
        std::vector<Varfuri> ri;
        ri.reserve(inele.size());
        for (const auto& inel : inele)
            ri.push_back(mapeaza(geometrie::polilinie_varfuri(val, inel, true)));
        FormaPtr p = _polilinie_din(*f, vf, f->inchisa, ri);
        // `_polilinie_din` writes three entries per point, so a fourth and fifth are carried over
        // from the old record. This needs both lists to match index by index, hence the size test.
        if (p->puncte.size() == f->puncte.size()) {
            for (qsizetype i = 0; i < p->puncte.size(); ++i) {
                const PunctText& vechi = f->puncte.at(i);
                for (qsizetype k = 3; k < 5 && k < vechi.size(); ++k)
                    p->puncte[i].append(vechi.at(k));
            }
        }
        return p;
    }
    return f;
}

FormaPtr roteste_forma(const model::Json& d, const ValoriEvaluate& val, const Varfuri& puncte,
                       const std::vector<Varfuri>& inele, double unghi, double cx, double cy) {
    // 0, 360 and -720 all end here, before a matrix is built, so rounding in the sine and cosine
    // cannot disturb the record. An angle that is not finite raises an error in this call.
    if (multiplu_90(unghi) == 0) return Forma::from_dict(d);
    return transforma_forma(d, val, puncte, inele, rotatie(unghi, cx, cy));
}

} // namespace transformari
