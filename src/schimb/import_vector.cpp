/*
 * Gives vector import its affine matrices, its limits and its path builder. The drawing methods of
 * Cale take coordinates before the matrix m; adauga stores the transformed vertices in the current
 * subpath and charges each one to the Buget, if there is one. A total over its limit throws at
 * once, in the middle of a path. Arcs become bulges on the vertices where the matrix keeps circles
 * round, and Bezier curves elsewhere.
 */
#include "schimb/import_vector.h"

#include "limbi/limbi.h"
#include "schimb/dxf_intern.h"
#include "schimb/import_vector_qpdf.h"

#include <cmath>
#include <numbers>

namespace import_vector {

using geometrie::BEZ;
using geometrie::Varfuri;

// ---- matrices ----

Matrice compune(const Matrice& m, const Matrice& n) {
    // The result applies n first, then m. With m moving by 10 and n doubling, 3 becomes 16, not
    // 26.
    return {m.a * n.a + m.c * n.b, m.b * n.a + m.d * n.b,       m.a * n.c + m.c * n.d,
            m.b * n.c + m.d * n.d, m.a * n.e + m.c * n.f + m.e, m.b * n.e + m.d * n.f + m.f};
}

Punct2 aplica(const Matrice& m, double x, double y) {
    return {m.a * x + m.c * y + m.e, m.b * x + m.d * y + m.f};
}

double _det(const Matrice& m) {
    return m.a * m.d - m.b * m.c;
}

bool _similara(const Matrice& m) {
    // True when the matrix's columns are equally long and perpendicular, so circles stay circles.
    // Mirroring passes too; arc handles it by the determinant's sign.
    const double s = m.a * m.a + m.b * m.b;
    const double prag = 1e-9 * std::max(1.0, s);
    return std::fabs(s - (m.c * m.c + m.d * m.d)) < prag && std::fabs(m.a * m.c + m.b * m.d) < prag;
}

// ---- budget ----

void Buget::varfuri(int64_t n) {
    varfuri_ += n;
    if (varfuri_ > dxf_io::MAX_VARFURI) throw dxf_io::intern::EroarePreaMare::varfuri(nume_);
}

void Buget::forme(int64_t n) {
    forme_ += n;
    if (forme_ > dxf_io::MAX_FORME) throw dxf_io::intern::EroarePreaMare(nume_, dxf_io::MAX_FORME);
}

int64_t Buget::forme_ramase() const {
    return dxf_io::MAX_FORME - forme_;
}

// The throwers from here to nefinit keep no count: the caller decides when a limit is passed.
void Buget::prea_multe_operatii() const {
    throw model::EroareFisier(
        limbi::tr("{name} is too complex to import: more than {n} operations.",
                  {{"name", nume_}, {"n", MAX_OPERATII}}));
}

void Buget::prea_multe_elemente() const {
    throw model::EroareFisier(limbi::tr("{name} is too complex to import: more than {n} elements.",
                                        {{"name", nume_}, {"n", MAX_ELEMENTE}}));
}

void Buget::prea_multe_stari() const {
    throw model::EroareFisier(
        limbi::tr("{name} is too complex to import: more than {n} saved graphics states.",
                  {{"name", nume_}, {"n", MAX_STARI}}));
}

void Buget::prea_multi_octeti() const {
    throw model::EroareFisier(
        limbi::tr("{name} is too complex to import: more than {n} bytes of content.",
                  {{"name", nume_}, {"n", MAX_OCTETI}}));
}

void Buget::prea_multi_octeti_obiecte() const {
    throw model::EroareFisier(
        limbi::tr("{name} is too complex to import: its forms and resources need more than {n} "
                  "bytes.",
                  {{"name", nume_}, {"n", pdf::MAX_OCTETI_OBIECTE}}));
}

void Buget::fara_memorie() const {
    throw model::EroareFisier(
        limbi::tr("{name} is too large to import: there is not enough memory to read it.",
                  {{"name", nume_}}));
}

void Buget::nefinit() const {
    throw model::EroareFisier(
        limbi::tr("{name} holds a coordinate that is not a finite number.", {{"name", nume_}}));
}

// ---- path builder ----

Punct2 Cale::_p(double x, double y) const {
    return aplica(m, x, y);
}

void Cale::adauga(Varfuri& v, Punct2 p, double b) {
    if (buget_) {
        // Non-finite points would reach boxes, sorting and number texts.
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) {
            if (!tolereaza_nefinit) buget_->nefinit();
            _nefinit = true;
            p = {0.0, 0.0};
        }
        // Charged before the vertex is stored, so a path over the limit stops growing.
        buget_->varfuri(1);
        ++numarate_;
    }
    v.push_back({p.x, p.y, b});
}

int Cale::bucati(double delta, double pas) const {
    // The small subtraction keeps rounding from adding a piece when delta is a whole multiple of
    // pas. A zero sweep still gives one piece.
    const double n = std::max(1.0, std::ceil(std::fabs(delta) / pas - 1e-9));
    if (n < 1e7) return static_cast<int>(n);
    // Only a hostile sweep gets here: more pieces than any budget allows.
    if (buget_) buget_->varfuri(dxf_io::MAX_VARFURI + 1);
    // Reached only without a budget; arc and elipsa then draw nothing.
    return 0;
}

void Cale::muta(double x, double y) {
    subcai.emplace_back();
    adauga(subcai.back().pts, _p(x, y), 0.0);
    // Kept untransformed, because _cur passes it through muta, which applies the matrix again.
    _start = Punct2{x, y};
}

Varfuri& Cale::_cur() {
    // Drawing on after a close opens a new subpath at the old start point, or at the origin if
    // there was none. The returned list thus has a last vertex for linie and arc to use.
    if (subcai.empty() || subcai.back().inchis) {
        const Punct2 s = _start.value_or(Punct2{});
        muta(s.x, s.y);
    }
    return subcai.back().pts;
}

void Cale::linie(double x, double y) {
    Varfuri& v = _cur();
    const Punct2 p = _p(x, y);
    if (std::hypot(p.x - v.back().x, p.y - v.back().y) > _TOL) adauga(v, p, 0.0);
}

void Cale::bezier(double x1, double y1, double x2, double y2, double x, double y) {
    Varfuri& v = _cur();
    adauga(v, _p(x1, y1), BEZ);
    adauga(v, _p(x2, y2), BEZ);
    adauga(v, _p(x, y), 0.0);
}

void Cale::arc(double cx, double cy, double r, double a0, double delta) {
    if (!_similara(m)) {
        elipsa(cx, cy, r, r, 0.0, a0, delta);
        return;
    }
    const int n = bucati(delta, std::numbers::pi);
    if (n == 0) return;
    Varfuri& v = _cur();
    const double s = _det(m) > 0 ? 1.0 : -1.0;
    // The bulge is the tangent of a quarter of the piece's angle: a full circle makes two halves
    // of bulge 1. A mirroring matrix reverses the direction, hence the sign.
    const double b = s * std::tan(delta / n / 4);
    for (int k = 1; k <= n; ++k) {
        const double u = a0 + delta * k / n;
        // The bulge belongs to the vertex where the piece starts. The start point itself is not
        // added, so the path must already stand at angle a0.
        v.back().b = b;
        adauga(v, _p(cx + r * std::cos(u), cy + r * std::sin(u)), 0.0);
    }
}

void Cale::elipsa(double cx, double cy, double rx, double ry, double phi, double a0, double delta) {
    const int n = bucati(delta, std::numbers::pi / 2);
    if (n == 0) return;
    const double d = delta / n;
    // Length of the control arms relative to the radius, about 0.5523 for a quarter turn.
    const double k = 1.3333333333333333 * std::tan(d / 4);
    const double cp = std::cos(phi), sp = std::sin(phi);
    // The point at angle u, shifted by du along the tangent, then rotated by phi and moved to the
    // centre. A negative du gives the control point before the end.
    auto pe = [&](double u, double du) {
        double x = rx * std::cos(u), y = ry * std::sin(u);
        if (du != 0) {
            x -= du * rx * std::sin(u);
            y += du * ry * std::cos(u);
        }
        return Punct2{cx + x * cp - y * sp, cy + x * sp + y * cp};
    };
    for (int i = 0; i < n; ++i) {
        const double u1 = a0 + d * i, u2 = a0 + d * (i + 1);
        const Punct2 c1 = pe(u1, k), c2 = pe(u2, -k), p = pe(u2, 0);
        bezier(c1.x, c1.y, c2.x, c2.y, p.x, p.y);
    }
}

void Cale::inchide() {
    if (subcai.empty() || subcai.back().inchis) return;
    Subcale& s = subcai.back();
    // A closed subpath implies its last segment, so an end that repeats the start is removed. No
    // bulge is lost: the last vertex holds 0 and an arc's bulge sits on the one before.
    if (s.pts.size() > 1 &&
        std::hypot(s.pts.back().x - s.pts.front().x, s.pts.back().y - s.pts.front().y) < 1e-7)
        s.pts.pop_back();
    s.inchis = true;
}

} // namespace import_vector
