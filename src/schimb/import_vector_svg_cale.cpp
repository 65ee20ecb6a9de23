// Path data and point lists. Tokens are scanned one at a time, so a huge
// "d" costs only the vertices it makes, which the budget bounds.

#include "limbi/limbi.h"
#include "schimb/import_vector.h"
#include "schimb/import_vector_intern.h"

#include <array>
#include <cmath>
#include <numbers>
#include <string_view>

namespace import_vector {

using namespace intern;

namespace {

// Built at compile time and indexed by character code. The letter e is left out on purpose, so the
// exponent in a number such as 1e3 is not taken for a command.
constexpr auto COMENZI = [] {
    std::array<bool, 128> t{};
    // The string_view ends before the literal's terminating zero; looping over the bare literal
    // would mark character 0 as a command as well.
    for (char c : std::string_view("MmLlHhVvCcSsQqTtAaZz"))
        t[static_cast<size_t>(c)] = true;
    return t;
}();

// The range test must come first: a QChar can hold codes far above the 128 entries of the table.
bool e_comanda(QChar c) {
    return c.unicode() < 128 && COMENZI[c.unicode()];
}

// The token stream of path data; the current token may be shortened in
// place. A character that is no separator, command or number is a flaw:
// the data is read up to it.
class Tokenuri {
public:
    // The first token is scanned here, so curent() is valid at once. Only a view is kept, so the
    // text must outlive this object.
    explicit Tokenuri(QStringView t) : t_(t) { urmator(0); }
    // Length 0 means the end and nothing else, since a flawed character is given length 1. A loop
    // on gata() alone therefore still sees the flaw and must check stricat() too.
    bool gata() const { return lung_ == 0; }
    bool stricat() const { return stricat_; }
    QStringView curent() const { return t_.mid(start_, lung_); }
    bool comanda() const { return !stricat_ && lung_ == 1 && e_comanda(t_[start_]); }
    void avanseaza() { urmator(start_ + lung_); }
    // Drops the first character without moving the token's end, so a later avanseaza() continues
    // at the right place. The token must be longer than one character, or what is left would look
    // like the end of the data.
    void scurteaza() {
        ++start_;
        --lung_;
    }

    double nr() {
        if (gata() || comanda() || stricat()) lipsa();
        const double v = finit(curent());
        avanseaza();
        return v;
    }
    // A flag is one character, 0 or 1: in "01.5.5" the flags 0 and 1 run
    // into the number .5 that follows them. Any other is a flaw, never a
    // flag guessed from it.
    double flag() {
        // With "01.5" as the current token, the first call returns 0 and leaves "1.5", the second
        // returns 1 and leaves ".5" for nr().
        if (gata() || comanda() || stricat()) lipsa();
        const QStringView c = curent();
        if (c[0] != u'0' && c[0] != u'1')
            throw EroareSvg(limbi::tr("{text} is not an arc flag", {{"text", c.toString()}}));
        const double v = c[0] == u'1' ? 1.0 : 0.0;
        if (c.size() > 1)
            scurteaza();
        else
            avanseaza();
        return v;
    }
    [[noreturn]] void lipsa() const {
        throw EroareSvg(limbi::tr("the path data ends early or lacks a number"));
    }

private:
    // Commas count as plain spaces here, so "1,,2" gives the tokens 1 and 2. Nothing resets
    // stricat_ once it is set.
    void urmator(qsizetype i) {
        while (i < t_.size() && (spatiu(t_[i]) || t_[i] == u','))
            ++i;
        start_ = i;
        if (i >= t_.size()) {
            lung_ = 0;
            return;
        }
        if (e_comanda(t_[i])) {
            lung_ = 1;
            return;
        }
        lung_ = numar_la(t_, i);
        if (lung_ == 0) {
            stricat_ = true;
            lung_ = 1;
        }
    }
    QStringView t_;
    qsizetype start_ = 0;
    qsizetype lung_ = 0;
    bool stricat_ = false;
};

} // namespace

// Command letters are returned as tokens along with the numbers. Unlike _cale_svg, this stops
// silently at a flaw and returns what came before it.
QStringList _numere_cale(const QString& text) {
    QStringList r;
    for (Tokenuri t(text); !t.gata() && !t.stricat(); t.avanseaza())
        r.append(t.curent().toString());
    return r;
}

// Turns an arc given by its end points into centre, start angle and signed sweep. The caller has
// already made the radii non-negative; mare and sens must be exactly 0 or 1, because they are
// compared with ==.
void _arc_svg(Cale& cale, double x1, double y1, double rx, double ry, double rot, double mare,
              double sens, double x2, double y2) {
    if (std::hypot(x2 - x1, y2 - y1) < _TOL) return;
    if (rx < _TOL || ry < _TOL) {
        cale.linie(x2, y2);
        return;
    }
    // The half chord is turned into the ellipse's own axes, where the centre is easy to solve for;
    // it is turned back further down.
    const double phi = rot * std::numbers::pi / 180;
    const double cp = std::cos(phi), sp = std::sin(phi);
    const double dx = (x1 - x2) / 2, dy = (y1 - y2) / 2;
    const double x1p = cp * dx + sp * dy, y1p = -sp * dx + cp * dy;
    // Above 1, the radii are too short to span the chord and grow by one common factor. From (0,0)
    // to (10,0) with radii 1, lam is 25 and both radii become 5.
    const double lam = x1p * x1p / (rx * rx) + y1p * y1p / (ry * ry);
    if (lam > 1) {
        rx *= std::sqrt(lam);
        ry *= std::sqrt(lam);
    }
    const double num = rx * rx * ry * ry - rx * rx * y1p * y1p - ry * ry * x1p * x1p;
    const double den = rx * rx * y1p * y1p + ry * ry * x1p * x1p;
    // Once the radii have been enlarged, num should be zero but rounding can push it just below;
    // the clamp keeps the square root from giving NaN.
    double k = den > 0 ? std::sqrt(std::max(0.0, num / den)) : 0.0;
    // Two centres fit, and the flags choose. From (0,0) to (12,0) with radii 10, k is 4/3:
    // differing flags give centre (6,8), equal flags (6,-8).
    if (mare == sens) k = -k;
    const double cxp = k * rx * y1p / ry, cyp = -k * ry * x1p / rx;
    const double cx = cp * cxp - sp * cyp + (x1 + x2) / 2;
    const double cy = sp * cxp + cp * cyp + (y1 + y2) / 2;
    const double a0 = std::atan2((y1p - cyp) / ry, (x1p - cxp) / rx);
    const double a1 = std::atan2((-y1p - cyp) / ry, (-x1p - cxp) / rx);
    // The difference of two atan2 results may have the wrong sign for the requested direction, so
    // a full turn is added or taken away: -90 degrees with sens 1 becomes 270.
    double delta = a1 - a0;
    if (sens != 0 && delta < 0)
        delta += 2 * std::numbers::pi;
    else if (sens == 0 && delta > 0)
        delta -= 2 * std::numbers::pi;
    // The angles were measured in the rotated axes. A circle call has no rotation argument, so phi
    // is added to its start angle, while the ellipse receives phi separately.
    if (std::fabs(rx - ry) < 1e-9 * std::max(rx, 1.0))
        cale.arc(cx, cy, rx, a0 + phi, delta);
    else
        cale.elipsa(cx, cy, rx, ry, phi, a0, delta);
}

// Each pass takes either one command letter or one full set of its numbers, so "L 1 1 2 2" draws
// two lines. Segments go into cale as they are read; those before a flaw are already there when
// the exception leaves.
void _cale_svg(Cale& cale, const std::optional<QString>& d) {
    if (!d) return;
    Tokenuri tok(*d);
    std::optional<QChar> cmd;
    // x, y is the current point; sx, sy is the start of the subpath, set by M and restored by Z.
    double x = 0, y = 0, sx = 0, sy = 0;
    std::optional<Punct2> ultim_c;
    QChar ultim_tip;
    constexpr double F = 0.6666666666666666;
    // A command letter is owed its numbers: "L z" and a letter at the end
    // are flaws, as much as a number cut short.
    bool datoreaza = false;
    while (!tok.gata()) {
        if (tok.stricat()) tok.lipsa();
        if (tok.comanda()) {
            if (datoreaza) tok.lipsa();
            cmd = tok.curent()[0];
            tok.avanseaza();
            datoreaza = *cmd != u'Z' && *cmd != u'z';
            if (!datoreaza) {
                cale.inchide();
                x = sx;
                y = sy;
                ultim_tip = u'Z';
            }
            continue;
        }
        datoreaza = false;
        // Numbers before the first command or after a Z belong to nothing and are skipped one by
        // one.
        if (!cmd || *cmd == u'Z' || *cmd == u'z') {
            tok.avanseaza();
            continue;
        }
        const bool rel = cmd->isLower();
        const QChar C = cmd->toUpper();
        const double ox = rel ? x : 0.0, oy = rel ? y : 0.0;
        // Declarators run in order, so the numbers are read in data order.
        auto punct = [&] {
            const double a = tok.nr();
            const double b = tok.nr();
            return Punct2{ox + a, oy + b};
        };
        auto cubica = [&](Punct2 c1, Punct2 c2, Punct2 e) {
            cale.bezier(c1.x, c1.y, c2.x, c2.y, e.x, e.y);
            ultim_c = c2;
            x = e.x;
            y = e.y;
        };
        auto patratica = [&](Punct2 q, Punct2 e) {
            // Raises a quadratic to a cubic with control points two thirds of the way from each
            // end to q: for 0, 3, 6 they are 2 and 4. Both must be computed before x and y move.
            cale.bezier(x + F * (q.x - x), y + F * (q.y - y), e.x + F * (q.x - e.x),
                        e.y + F * (q.y - e.y), e.x, e.y);
            x = e.x;
            y = e.y;
            // The quadratic's own control point is kept, not a cubic one, because a following T
            // mirrors it.
            ultim_c = q;
        };
        switch (C.unicode()) {
        case u'M': {
            const double a = tok.nr(), b = tok.nr();
            x = sx = ox + a;
            y = sy = oy + b;
            cale.muta(x, y);
            // Further pairs after a move are lines: "m 1 1 2 2" moves to (1,1) and draws to (3,3).
            cmd = rel ? u'l' : u'L';
            break;
        }
        case u'L': {
            const double a = tok.nr(), b = tok.nr();
            x = ox + a;
            y = oy + b;
            cale.linie(x, y);
            break;
        }
        case u'H':
            x = ox + tok.nr();
            cale.linie(x, y);
            break;
        case u'V':
            y = (rel ? y : 0.0) + tok.nr();
            cale.linie(x, y);
            break;
        case u'C': {
            const Punct2 c1 = punct(), c2 = punct(), e = punct();
            cubica(c1, c2, e);
            break;
        }
        case u'S': {
            const Punct2 c2 = punct(), e = punct();
            // Without a preceding C or S the control point is the current point. Otherwise the
            // last one is mirrored: at x = 10 with a control at 8, it is 12.
            Punct2 c1{x, y};
            if ((ultim_tip == u'C' || ultim_tip == u'S') && ultim_c)
                c1 = {2 * x - ultim_c->x, 2 * y - ultim_c->y};
            cubica(c1, c2, e);
            break;
        }
        case u'Q': {
            const Punct2 q = punct(), e = punct();
            patratica(q, e);
            break;
        }
        case u'T': {
            const double a = tok.nr(), b = tok.nr();
            Punct2 q{x, y};
            if ((ultim_tip == u'Q' || ultim_tip == u'T') && ultim_c)
                q = {2 * x - ultim_c->x, 2 * y - ultim_c->y};
            patratica(q, {ox + a, oy + b});
            break;
        }
        case u'A': {
            const double rx = std::fabs(tok.nr()), ry = std::fabs(tok.nr()), rot = tok.nr();
            const double mare = tok.flag(), sens = tok.flag();
            const double ex = ox + tok.nr(), ey = oy + tok.nr();
            _arc_svg(cale, x, y, rx, ry, rot, mare, sens, ex, ey);
            // The point moves even when _arc_svg drew nothing for a tiny step, so later relative
            // commands stay in place.
            x = ex;
            y = ey;
            break;
        }
        default:
            break;
        }
        // Stored in upper case, so relative and absolute curves chain alike; any other command in
        // between ends the mirroring.
        ultim_tip = C;
    }
    if (datoreaza) tok.lipsa();
}

// Absent or blank text gives an empty list. A sign may start the next number without a separator:
// "10,20 30-40" gives (10,20) and (30,-40).
std::vector<Punct2> _puncte_lista(const std::optional<QString>& text) {
    std::vector<Punct2> r;
    if (!text) return r;
    const QStringView t(*text);
    const qsizetype n = t.size();
    double x = 0;
    bool are_x = false;
    for (qsizetype i = 0;;) {
        while (i < n && (spatiu(t[i]) || t[i] == u','))
            ++i;
        if (i >= n) break;
        const qsizetype l = numar_la(t, i);
        const qsizetype e = i + l;
        // "1.2.3" or "120zz" is no number, and no pair is made of the rest.
        if (l == 0 || (e < n && !(spatiu(t[e]) || t[e] == u',' || t[e] == u'+' || t[e] == u'-')))
            nu_e_numar(t.mid(i, std::min<qsizetype>(n - i, 40)));
        const double v = finit(t.mid(i, l));
        i = e;
        if (!are_x) {
            x = v;
            are_x = true;
            continue;
        }
        r.push_back({x, v});
        are_x = false;
    }
    // A number without its pair is a flaw of the whole list, as renderers
    // take it: they draw nothing of the element.
    if (are_x) nu_e_numar(t.right(std::min<qsizetype>(n, 40)));
    return r;
}

} // namespace import_vector
