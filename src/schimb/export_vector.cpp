// The painter layers' box, the numbers the writers may write of them, the
// sheet table and the arrangement of a drawing on standard sheets.

#include "schimb/export_vector.h"

#include "baza/eroare.h"
#include "baza/numere.h"
#include "calcul/calcul.h"
#include "limbi/limbi.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace export_vector {

using limbi::tr;

// Sizes are in millimetres, width first, upright; aseaza_cu swaps them for landscape.
const DictOrdonat<QString, Marime>& FOI() {
    static const DictOrdonat<QString, Marime> t = {{QStringLiteral("A4"), {210, 297}},
                                                   {QStringLiteral("A3"), {297, 420}},
                                                   {QStringLiteral("A2"), {420, 594}},
                                                   {QStringLiteral("A1"), {594, 841}},
                                                   {QStringLiteral("A0"), {841, 1189}},
                                                   {QStringLiteral("Letter"), {215.9, 279.4}}};
    return t;
}

// A stroke reaches half its width past the path, so 0.5 mm adds 0.25 on each side. Only layers
// with a stroke colour are widened.
QRectF cutie(const Straturi& straturi_) {
    QRectF r;
    for (const Strat& s : straturi_) {
        QRectF b = s.cale.boundingRect();
        if (are_culoare(s.contur)) {
            const double g = s.grosime / 2;
            b.adjust(-g, -g, g, g);
        }
        r = r.isNull() ? b : r.united(b);
    }
    return r;
}

// Unlike cutie(), this takes every stored coordinate, curve control points and image corners
// included, because the writers put those numbers in the file even where nothing is drawn. Empty
// when there is not a single point.
std::optional<QRectF> _cutie_numere(const Straturi& straturi_) {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool are = false;
    // The first point sets all four edges; starting from zero would pull the origin into the box.
    // Once an edge is NaN no later comparison is true, so it stays NaN.
    const auto pune = [&](double x, double y) {
        if (!are) {
            x0 = x1 = x;
            y0 = y1 = y;
            are = true;
        }
        // NaN spreads, so that the box says it.
        x0 = x < x0 || std::isnan(x) ? x : x0;
        x1 = x > x1 || std::isnan(x) ? x : x1;
        y0 = y < y0 || std::isnan(y) ? y : y0;
        y1 = y > y1 || std::isnan(y) ? y : y1;
    };
    for (const Strat& s : straturi_) {
        for (int i = 0, n = s.cale.elementCount(); i < n; ++i) {
            const QPainterPath::Element& e = s.cale.elementAt(i);
            pune(e.x, e.y);
        }
        // An image fills the unit square before its matrix. All four corners are mapped, since
        // under a rotation any of them can be the outermost.
        if (s.poza)
            for (const QTransform& m : s.poza->matrici)
                for (const QPointF& q :
                     {QPointF(0, 0), QPointF(1, 0), QPointF(0, 1), QPointF(1, 1)}) {
                    const QPointF c = m.map(q);
                    pune(c.x(), c.y());
                }
    }
    if (!are) return std::nullopt;
    return QRectF(QPointF(x0, y0), QPointF(x1, y1));
}

// Throws if the layers cannot be exported and returns quietly if they can. The raw numbers are
// checked first, so the later size comparisons and messages work on finite values.
void _incape(const Straturi& straturi_, const QString& format, double max_mm) {
    for (const Strat& s : straturi_)
        if (!calcul::in_limita(s.grosime) || !std::isfinite(s.opacitate))
            throw Eroare(tr("The drawing is too large to export."));
    const std::optional<QRectF> r = _cutie_numere(straturi_);
    if (!r) return;
    const double c[] = {r->left(), r->top(), r->right(), r->bottom()};
    // Keeps the sign of the farthest edge for the message: among -1200, 0, 300 and 50 it ends as
    // -1200. A NaN is taken at once and no ordinary number replaces it.
    double departe = 0;
    for (double v : c)
        if (std::isnan(v) || std::abs(v) > std::abs(departe)) departe = v;
    if (!std::isfinite(departe)) throw Eroare(tr("The drawing is too large to export."));
    if (!calcul::in_limita(departe))
        throw Eroare(
            tr("The drawing reaches {v} mm: sizes and coordinates stay within {limita} mm.",
               {{"v", calcul::text_valoare(departe)},
                {"limita", QString::fromStdString(numere::fix(calcul::LIMITA_MM, 0))}}));
    // Strokes widen the box the writers size their pages by.
    const QRectF b = cutie(straturi_);
    // Both boxes count: `b` includes the stroke widths, `r` the control points and image corners
    // that `b` can miss.
    if (b.width() > max_mm || b.height() > max_mm || r->width() > max_mm || r->height() > max_mm)
        throw Eroare(tr("The drawing is {w} x {h} mm: {format} files hold at most {max} mm "
                        "either way.",
                        {{"w", QString::fromStdString(numere::fix(b.width(), 1))},
                         {"h", QString::fromStdString(numere::fix(b.height(), 1))},
                         {"format", format},
                         {"max", QString::fromStdString(numere::fix(std::floor(max_mm), 0))}}));
}

// A horizontal line has width but no height, so a stroke shows on it while a fill or an image does
// not. A single point shows nothing.
bool _deseneaza_ceva(const Strat& s) {
    const QRectF b = s.cale.boundingRect();
    const bool lung = b.width() > 0 || b.height() > 0;
    const bool arie = b.width() > 0 && b.height() > 0;
    return (are_culoare(s.contur) && lung) || ((are_culoare(s.umplere) || s.poza) && arie);
}

// ---------------------------------------------------------------------------
// Sheet arrangement

std::pair<double, double> Asezare::zona() const {
    // The margin comes off both sides, and the height also gives up the footer strip.
    return {latime - 2 * MARGINE, inaltime - 2 * MARGINE - SUBSOL};
}

QString Asezare::text() const {
    QString t = tr("{foaie} {orient}, scale {scara}",
                   {{"foaie", foaie},
                    {"orient", peisaj() ? tr("landscape") : tr("portrait")},
                    {"scara", text_scara(factor)}});
    if (foi() > 1)
        t += tr(", on {n} sheets ({r} x {c})", {{"n", foi()}, {"r", randuri}, {"c", coloane}});
    return t;
}

// Needs a factor above zero. 0.02 is inverted to 50 and reads "1:50"; 2 reads "2:1".
QString text_scara(double factor) {
    const bool mare = factor >= 1;
    const double n = mare ? factor : 1 / factor;
    // Three significant digits, read back, then the plain general form.
    const std::string trei = numere::g(n, 3);
    // Reading the rounded text back lets 1234 appear as 1230 and not as 1.23e+03. If the parse
    // fails, `citit` still holds the unrounded number.
    double citit = n;
    std::from_chars(trei.data(), trei.data() + trei.size(), citit);
    const QString s = QString::fromStdString(numere::g(citit));
    return mare ? s + QStringLiteral(":1") : QStringLiteral("1:") + s;
}

namespace {

// Sheets needed for `lung` drawing mm at `factor` over zones `zona` mm long;
// the allowance keeps an exact fit on one sheet.
int foi_necesare(double lung, double factor, double zona) {
    // 400 mm at factor 1 over a 190 mm zone is 2.1, so 3 sheets. Without the allowance a quotient
    // such as 1.0000000001, left by rounding, would ask for a second sheet.
    const double n = std::ceil(lung * factor / zona - 0.000000001);
    // A scale far too large for the drawing must not overflow the count.
    constexpr double MAX = std::numeric_limits<int>::max() / 4;
    return static_cast<int>(std::clamp(n, 1.0, MAX));
}

// Incape takes a scale from SCARI that fits one sheet, Umple the largest factor that fits, and Fix
// the caller's factor over as many sheets as it needs.
enum class Mod { Incape, Umple, Fix };

Asezare aseaza_cu(const QRectF& r, const QString& foaie, Mod mod, double fix,
                  const QString& orientare) {
    const Marime* m = FOI().gaseste(foaie);
    if (!m) throw Eroare(tr("unknown sheet: {foaie}", {{"foaie", foaie}}));
    // Any orientation other than the two words tries both, upright first.
    std::vector<std::pair<double, double>> candidati;
    if (orientare == u"portret")
        candidati = {{m->latime, m->inaltime}};
    else if (orientare == u"peisaj")
        candidati = {{m->inaltime, m->latime}};
    else
        candidati = {{m->latime, m->inaltime}, {m->inaltime, m->latime}};
    // A straight line or an empty box has a zero side; the floor keeps the divisions below finite.
    const double W = std::max(r.width(), 0.000001);
    const double H = std::max(r.height(), 0.000001);
    std::optional<Asezare> ales;
    for (const auto& [lat, ina] : candidati) {
        Asezare a{foaie, lat, ina, 1.0, 1, 1};
        const auto [uw, uh] = a.zona();
        // The tighter direction decides: 1000 x 500 mm in a zone of 190 x 270 gives min(0.19,
        // 0.54) = 0.19.
        const double maxim = std::min(uw / W, uh / H);
        if (mod == Mod::Umple) {
            a.factor = maxim;
        } else if (mod == Mod::Incape) {
            a.factor = maxim;
            // Takes the first entry that fits, so SCARI has to run from large to small. If none
            // fits, the exact maximum set above stays.
            for (const double x : SCARI)
                if (x <= maxim * 1.000000001) {
                    a.factor = x;
                    break;
                }
        } else {
            a.factor = fix;
        }
        a.coloane = foi_necesare(W, a.factor, uw);
        a.randuri = foi_necesare(H, a.factor, uh);
        // The larger factor wins, then the fewer sheets; on a full tie the upright candidate
        // stays. With Fix the factors are equal, so only the sheet count decides.
        if (!ales || a.factor > ales->factor ||
            (a.factor == ales->factor && a.foi() < ales->foi()))
            ales = a;
    }
    return *ales;
}

[[noreturn]] void scara_rea(const QString& s) {
    throw Eroare(tr("The scale must be a positive number: {scara}", {{"scara", s}}));
}

} // namespace

// Besides the two words, the text must be a plain factor with a decimal point, "0.02" for 1:50.
// "1:50" and "0,02" do not parse and are refused. "nan" or "inf" may parse, but the overload below
// turns them away.
Asezare aseaza(const QRectF& r, const QString& foaie, const QString& scara,
               const QString& orientare) {
    if (scara == u"incape") return aseaza_cu(r, foaie, Mod::Incape, 0, orientare);
    if (scara == u"umple") return aseaza_cu(r, foaie, Mod::Umple, 0, orientare);
    bool ok = false;
    const double f = scara.trimmed().toDouble(&ok);
    if (!ok) scara_rea(scara);
    return aseaza(r, foaie, f, orientare);
}

// The finite test is needed beside the sign test, because NaN <= 0 is false and would pass.
Asezare aseaza(const QRectF& r, const QString& foaie, double factor, const QString& orientare) {
    // Paper strokes and the scale text divide by the factor.
    if (!std::isfinite(factor) || factor <= 0) scara_rea(QString::fromStdString(numere::repr(factor)));
    return aseaza_cu(r, foaie, Mod::Fix, factor, orientare);
}

} // namespace export_vector
