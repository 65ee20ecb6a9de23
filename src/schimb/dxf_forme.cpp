// What the readers share about colours and field texts, and the vertex
// lists made into shapes: a line, a recognised rectangle or a polyline.

#include "baza/numere.h"
#include "editor/editor.h"
#include "formule/formule.h"
#include "limbi/limbi.h"
#include "schimb/dxf_io.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace dxf_io {

// The position in the table is the colour number, so entries must not be moved or removed. The
// table is static, so the returned reference stays valid.
const std::array<uint32_t, 256>& PALETA_ACI() {
    static constexpr std::array<uint32_t, 256> t = {
        0x000000, 0xff0000, 0xffff00, 0x00ff00, 0x00ffff, 0x0000ff, 0xff00ff, 0xffffff, 0x808080,
        0xc0c0c0, 0xff0000, 0xff7f7f, 0xa50000, 0xa55252, 0x7f0000, 0x7f3f3f, 0x4c0000, 0x4c2626,
        0x260000, 0x261313, 0xff3f00, 0xff9f7f, 0xa52900, 0xa56752, 0x7f1f00, 0x7f4f3f, 0x4c1300,
        0x4c2f26, 0x260900, 0x261713, 0xff7f00, 0xffbf7f, 0xa55200, 0xa57c52, 0x7f3f00, 0x7f5f3f,
        0x4c2600, 0x4c3926, 0x261300, 0x261c13, 0xffbf00, 0xffdf7f, 0xa57c00, 0xa59152, 0x7f5f00,
        0x7f6f3f, 0x4c3900, 0x4c4226, 0x261c00, 0x262113, 0xffff00, 0xffff7f, 0xa5a500, 0xa5a552,
        0x7f7f00, 0x7f7f3f, 0x4c4c00, 0x4c4c26, 0x262600, 0x262613, 0xbfff00, 0xdfff7f, 0x7ca500,
        0x91a552, 0x5f7f00, 0x6f7f3f, 0x394c00, 0x424c26, 0x1c2600, 0x212613, 0x7fff00, 0xbfff7f,
        0x52a500, 0x7ca552, 0x3f7f00, 0x5f7f3f, 0x264c00, 0x394c26, 0x132600, 0x1c2613, 0x3fff00,
        0x9fff7f, 0x29a500, 0x67a552, 0x1f7f00, 0x4f7f3f, 0x134c00, 0x2f4c26, 0x092600, 0x172613,
        0x00ff00, 0x7fff7f, 0x00a500, 0x52a552, 0x007f00, 0x3f7f3f, 0x004c00, 0x264c26, 0x002600,
        0x132613, 0x00ff3f, 0x7fff9f, 0x00a529, 0x52a567, 0x007f1f, 0x3f7f4f, 0x004c13, 0x264c2f,
        0x002609, 0x135817, 0x00ff7f, 0x7fffbf, 0x00a552, 0x52a57c, 0x007f3f, 0x3f7f5f, 0x004c26,
        0x264c39, 0x002613, 0x13581c, 0x00ffbf, 0x7fffdf, 0x00a57c, 0x52a591, 0x007f5f, 0x3f7f6f,
        0x004c39, 0x264c42, 0x00261c, 0x135858, 0x00ffff, 0x7fffff, 0x00a5a5, 0x52a5a5, 0x007f7f,
        0x3f7f7f, 0x004c4c, 0x264c4c, 0x002626, 0x135858, 0x00bfff, 0x7fdfff, 0x007ca5, 0x5291a5,
        0x005f7f, 0x3f6f7f, 0x00394c, 0x26427e, 0x001c26, 0x135858, 0x007fff, 0x7fbfff, 0x0052a5,
        0x527ca5, 0x003f7f, 0x3f5f7f, 0x00264c, 0x26397e, 0x001326, 0x131c58, 0x003fff, 0x7f9fff,
        0x0029a5, 0x5267a5, 0x001f7f, 0x3f4f7f, 0x00134c, 0x262f7e, 0x000926, 0x131758, 0x0000ff,
        0x7f7fff, 0x0000a5, 0x5252a5, 0x00007f, 0x3f3f7f, 0x00004c, 0x26267e, 0x000026, 0x131358,
        0x3f00ff, 0x9f7fff, 0x2900a5, 0x6752a5, 0x1f007f, 0x4f3f7f, 0x13004c, 0x2f267e, 0x090026,
        0x171358, 0x7f00ff, 0xbf7fff, 0x5200a5, 0x7c52a5, 0x3f007f, 0x5f3f7f, 0x26004c, 0x39267e,
        0x130026, 0x1c1358, 0xbf00ff, 0xdf7fff, 0x7c00a5, 0x9152a5, 0x5f007f, 0x6f3f7f, 0x39004c,
        0x42264c, 0x1c0026, 0x581358, 0xff00ff, 0xff7fff, 0xa500a5, 0xa552a5, 0x7f007f, 0x7f3f7f,
        0x4c004c, 0x4c264c, 0x260026, 0x581358, 0xff00bf, 0xff7fdf, 0xa5007c, 0xa55291, 0x7f005f,
        0x7f3f6f, 0x4c0039, 0x4c2642, 0x26001c, 0x581358, 0xff007f, 0xff7fbf, 0xa50052, 0xa5527c,
        0x7f003f, 0x7f3f5f, 0x4c0026, 0x4c2639, 0x260013, 0x58131c, 0xff003f, 0xff7f9f, 0xa50029,
        0xa55267, 0x7f001f, 0x7f3f4f, 0x4c0013, 0x4c262f, 0x260009, 0x581317, 0x000000, 0x656565,
        0x666666, 0x999999, 0xcccccc, 0xffffff,
    };
    return t;
}

// A negative number, which DXF uses for a layer switched off, gives the colour of its absolute
// value, and 0 is read as 7. Numbers above 255, such as 256 for "by layer", have no colour of
// their own and give nullopt.
std::optional<QString> _culoare(int64_t aci) {
    int64_t i = aci < 0 ? -aci : aci;
    if (i == 0) i = 7;
    if (i < 1 || i > 255) return std::nullopt;
    const uint32_t c = PALETA_ACI()[static_cast<size_t>(i)];
    // Padded with zeros to six digits: without that, 0x00ff00 would come out as "#ff00".
    return QStringLiteral("#%1").arg(c, 6, 16, QLatin1Char('0'));
}

QString _f(double x) {
    return formule::fmt(x);
}

// Replaces each arc whose bulge exceeds BULGE_MAX by two arcs of half the angle through its
// middle. The halves always have a bulge below 1 in size, so one pass is enough for finite bulges.
// Without such an arc the list is left untouched.
void arce_din_fisier(geometrie::Varfuri& vf, bool inchisa) {
    const auto mare = [](const Punct3& p) { return !(std::fabs(p.b) <= BULGE_MAX); };
    // Also ends the call for an empty list, so the remainder by n below never divides by zero.
    if (std::none_of(vf.begin(), vf.end(), mare)) return;
    const size_t n = vf.size();
    geometrie::Varfuri r;
    r.reserve(n + static_cast<size_t>(std::count_if(vf.begin(), vf.end(), mare)));
    for (size_t i = 0; i < n; ++i) {
        Punct3 p = vf[i];
        const Punct3& q = vf[(i + 1) % n];
        const double dx = q.x - p.x, dy = q.y - p.y;
        // No arc can be split at the last vertex of an open list, which has no segment after it,
        // nor between coincident points, which have no chord. The vertex stays and its bulge is
        // only held within the limit.
        if (!mare(p) || (!inchisa && i + 1 == n) || (dx == 0 && dy == 0)) {
            p.b = std::clamp(p.b, -BULGE_MAX, BULGE_MAX);
            r.push_back(p);
            continue;
        }
        // The arc's middle lies the sagitta, b times half the chord, off the
        // chord's middle, to its right for b > 0; each half has tan(atan(b) / 2).
        const double b = p.b, h = b / (1 + std::sqrt(1 + b * b));
        // The formula on easy numbers: from (0, 0) to (2, 0) with b = 1, the new vertex is (1, -1)
        // and h = 1 / (1 + 1.4142) = 0.4142, the bulge of a quarter turn. Both halves keep the
        // sign of b and so the direction.
        r.push_back({p.x, p.y, h});
        r.push_back({(p.x + q.x) / 2 + dy * b / 2, (p.y + q.y) / 2 - dx * b / 2, h});
    }
    vf = std::move(r);
}

// ---- the limits of typed values ----

namespace {

// Written as a negated comparison so that NaN, which fails every comparison, counts as beyond the
// limit.
bool dincolo(double v) {
    return !(std::fabs(v) <= editor::LIMITA_MM);
}

bool in_limita(std::initializer_list<double> v) {
    return std::none_of(v.begin(), v.end(), dincolo);
}

} // namespace

bool _in_limita(const geometrie::Varfuri& vf, bool inchisa) {
    // Vertices and controls in range bound a Bezier run; an arc strays from
    // its chord's middle by at most half the chord up to a half turn, by at
    // most its diameter past it. Only near the limit is the box measured.
    double departe = 0, abatere = 0;
    const size_t n = vf.size();
    for (size_t i = 0; i < n; ++i) {
        const Punct3& p = vf[i];
        if (dincolo(p.x) || dincolo(p.y)) return false;
        // The largest coordinate and the largest stray are gathered separately, perhaps from
        // different vertices. Their sum can therefore only overstate the reach, which is what
        // allows the quick acceptance below.
        departe = std::max({departe, std::fabs(p.x), std::fabs(p.y)});
        if (p.b == 0 || geometrie::e_control(p.b) || (!inchisa && i + 1 == n)) continue;
        const Punct3& q = vf[(i + 1) % n];
        // A following control means that this segment is a Bezier run, already bounded by its
        // vertices.
        if (geometrie::e_control(q.b)) continue;
        const double c = std::hypot(q.x - p.x, q.y - p.y), b = std::fabs(p.b);
        // For a chord of 10, a bulge of 1 or less adds 5, while a bulge of 2 adds the diameter, 10
        // * 5 / 4 = 12.5.
        abatere = std::max(abatere, b <= 1 ? c / 2 : c * (1 + b * b) / (2 * b));
    }
    // Passing this bound is proof enough. Failing it proves nothing yet, so the real box decides.
    if (departe + abatere <= editor::LIMITA_MM) return true;
    // With x and y at 0 the box comes out in the coordinates of the vertices themselves.
    static const ValoriEvaluate origine{{QStringLiteral("x"), 0.0}, {QStringLiteral("y"), 0.0}};
    const geometrie::FaraMemo fara_memo;
    const geometrie::Cutie c = geometrie::cutie(model::POLILINIE, origine, vf, inchisa);
    return in_limita({c[0], c[1], c[2], c[3]});
}

// Each field must read as a plain number within the limit, so a formula or an empty text makes the
// answer false. After that, circles, rectangles and texts are checked for how far they reach,
// since fields in range can add up to more. The points of a polyline are not looked at here; the
// overload above takes vertex lists.
bool _in_limita(const model::Forma& f) {
    ValoriEvaluate v;
    for (const auto& [k, t] : f.campuri) {
        bool ok = false;
        const double x = t.toDouble(&ok);
        if (!ok || dincolo(x)) return false;
        v.insert(k, x);
    }
    const auto c = [&v](const char* k) { return v.value(QString::fromLatin1(k), 0.0); };
    // Centre and radius may each be in range while the rim is not. Absolute values cover both
    // sides with one sum per axis.
    if (f.tip == model::CERC)
        return in_limita(
            {std::fabs(c("cx")) + std::fabs(c("r")), std::fabs(c("cy")) + std::fabs(c("r"))});
    // The corner at x, y passed in the loop, so only the opposite one is left to test.
    if (f.tip == model::DREPTUNGHI) return in_limita({c("x") + c("w"), c("y") + c("h")});
    if (f.tip == model::TEXT)
        for (const Punct2& p : geometrie::text_cutie(v, f.text))
            if (dincolo(p.x) || dincolo(p.y)) return false;
    return true;
}

QString _dincolo() {
    return limbi::tr("shapes beyond {limita} mm", {{"limita", formule::fmt(editor::LIMITA_MM)}});
}

namespace {

// A bulge as its full value: the arcs of a file keep their precision, and a
// control marker reads "1000000".
QString text_bulge(double b) {
    // Nearly every vertex is an anchor or a control: those share one text.
    static const QString zero = QStringLiteral("0");
    static const QString control = formule::fmt(geometrie::BEZ);
    if (b == 0) return zero;
    if (b == geometrie::BEZ) return control;
    // Whole numbers below 1e15 are exact in a double and take the short form.
    if (b == std::trunc(b) && std::fabs(b) < 1e15) return formule::fmt(b);
    const std::string r = numere::repr(b);
    if (r.find('e') == std::string::npos) return QString::fromStdString(r);
    // An exponent is not wanted in the text, so such a value is written out with 17 decimals and
    // its trailing zeros cut: 2.5e-7 becomes "0.00000025". A value too small for 17 decimals ends
    // as "0", or as "-0", which the last line turns into "0".
    QString t = QString::fromStdString(numere::fix(b, 17));
    while (t.endsWith(u'0'))
        t.chop(1);
    if (t.endsWith(u'.')) t.chop(1);
    return t == u"-0" ? QStringLiteral("0") : t;
}

// The box the geometry kernel gives a polyline of `vf`, measured a few
// thousand vertices at a time: at once, its flattening of one long Bezier
// run would hold 32 points per piece. Pieces that start and end on anchors
// give the same points as the whole list.
geometrie::Cutie cutie_varfuri(const geometrie::Varfuri& vf, bool inchisa) {
    static const ValoriEvaluate origine{{QStringLiteral("x"), 0.0}, {QStringLiteral("y"), 0.0}};
    constexpr size_t PAS = 4096;
    const size_t n = vf.size();
    // Cutting needs an anchor at both ends of the list. An anchor at the back also guarantees that
    // the search for a cut below stops inside the list.
    if (n <= PAS || geometrie::e_control(vf.front().b) || geometrie::e_control(vf.back().b))
        return geometrie::cutie(model::POLILINIE, origine, vf, inchisa);
    constexpr double inf = std::numeric_limits<double>::infinity();
    geometrie::Cutie r{inf, inf, -inf, -inf};
    const auto ia = [&](const geometrie::Varfuri& parte) {
        const geometrie::Cutie c = geometrie::cutie(model::POLILINIE, origine, parte, false);
        r = {std::min(r[0], c[0]), std::min(r[1], c[1]), std::max(r[2], c[2]),
             std::max(r[3], c[3])};
    };
    for (size_t i = 0; i + 1 < n;) {
        // Moves the cut forward to the next anchor, so a piece may be slightly longer than PAS but
        // never splits a Bezier segment.
        size_t j = std::min(n - 1, i + PAS);
        while (geometrie::e_control(vf[j].b))
            ++j;
        ia(geometrie::Varfuri(vf.begin() + static_cast<ptrdiff_t>(i),
                              vf.begin() + static_cast<ptrdiff_t>(j) + 1));
        // Neighbouring pieces share the vertex at the cut; starting at j + 1 would lose the
        // segment between them. With 10000 anchors the pieces are 0 to 4096, 4096 to 8192 and 8192
        // to 9999.
        i = j;
    }
    // The pieces are measured as open, so the closing side is added here by itself, with the bulge
    // of the last vertex.
    if (inchisa) ia({vf.back(), vf.front()});
    return r;
}

} // namespace

// Tries the simplest shape first: a line, then a rectangle, and a polyline for the rest. The shape
// gets an empty name, and its numbers are stored as field texts.
model::FormaPtr _din_varfuri(const geometrie::Varfuri& vf, bool inchisa, const QString& layer) {
    // Only the first bulge matters, because the second vertex of an open pair starts no segment. A
    // curved pair goes on to become a polyline.
    if (vf.size() == 2 && !inchisa && std::fabs(vf[0].b) < TOL) {
        model::Campuri c;
        c.seteaza(QStringLiteral("x1"), _f(vf[0].x));
        c.seteaza(QStringLiteral("y1"), _f(vf[0].y));
        c.seteaza(QStringLiteral("x2"), _f(vf[1].x));
        c.seteaza(QStringLiteral("y2"), _f(vf[1].y));
        return std::make_shared<model::Forma>(QString(), model::LINIE, layer, std::move(c));
    }
    // An open list that happens to trace a rectangle stays a polyline, as a rectangle would draw
    // the side it lacks.
    if (inchisa)
        if (const auto d = geometrie::_dreptunghi(vf)) {
            model::Campuri c;
            c.seteaza(QStringLiteral("x"), _f(d->x));
            c.seteaza(QStringLiteral("y"), _f(d->y));
            c.seteaza(QStringLiteral("w"), _f(d->w));
            c.seteaza(QStringLiteral("h"), _f(d->h));
            c.seteaza(QStringLiteral("r"), _f(d->r));
            return std::make_shared<model::Forma>(QString(), model::DREPTUNGHI, layer,
                                                  std::move(c));
        }
    // The polyline's position and size come from this box, arcs and curves included. An outline
    // from (100, 50) to (130, 70) gets x = 100, y = 50, w = 30, h = 20.
    const geometrie::Cutie b = cutie_varfuri(vf, inchisa);
    model::Campuri c;
    c.seteaza(QStringLiteral("x"), _f(b[0]));
    c.seteaza(QStringLiteral("y"), _f(b[1]));
    c.seteaza(QStringLiteral("w"), _f(b[2] - b[0]));
    c.seteaza(QStringLiteral("h"), _f(b[3] - b[1]));
    auto f = std::make_shared<model::Forma>(QString(), model::POLILINIE, layer, std::move(c));
    f->puncte.reserve(static_cast<qsizetype>(vf.size()));
    // Vertices are stored relative to the box's lower corner, so x and y move the whole shape. In
    // the outline above, (130, 70) becomes (30, 20). Where an arc bulges past the vertices, no
    // vertex need lie at 0.
    for (const Punct3& p : vf)
        f->puncte.append({_f(p.x - b[0]), _f(p.y - b[1]), text_bulge(p.b)});
    f->inchisa = inchisa;
    return f;
}

} // namespace dxf_io
