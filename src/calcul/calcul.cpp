/*
 * Turns a drawing's variables and shapes into numbers, boxes, outlines and error messages, one
 * pass object for one state of the document. The constructor starts from the previous pass's
 * tables and visits shapes: one that did not change keeps its results, a moved one is shifted, a
 * duplicate borrows from its twin and the rest are computed. Computing runs through a memoised
 * recursive evaluator, _get, wrapped in _sigur, which restarts chains too deep for the C++ stack.
 * Memo, frames and remembered failures are one shared state, so later evaluating queries take a
 * lock. At the end, old passes are freed on a thread of their own.
 */
#include "calcul/calcul.h"
#include "calcul/calcul_paralel.h"

#include "baza/numere.h"
#include "geometrie/generatoare.h"
#include "limbi/limbi.h"
#include "potrivire/colturi.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <climits>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <limits>
#include <thread>

namespace calcul {

using limbi::tr;
using model::Forma;

namespace {

using model::ARC;
using model::CERC;
using model::COTA;
using model::DREPTUNGHI;
using model::LINIE;
using model::POLILINIE;
using model::TEXT;
// These two serve both as axis names, for looking up the fields of an axis, and as the names of
// the position fields themselves.
const QString AX = QStringLiteral("x");
const QString AY = QStringLiteral("y");

// Incremented before it is read, so the first pass gets number 1, and _numar_curent returns the
// number given out last.
std::atomic<int64_t> NUMAR{0};

// Nested evaluations per C++ stack segment. A link of a chain of locked
// shapes costs two (geometry and box) and a few kilobytes of stack, so this
// keeps a segment far below the 1 MB of a Windows user-interface thread.
constexpr int ADANCIME_MAX = 96;

// ---------------------------------------------------------------------------

int cod_orient(const QString& orient) {
    // An orientation missing from the table reads as code 0 instead of failing.
    const int* c = geometrie::ORIENT().gaseste(orient);
    return c ? *c : 0;
}

// Stands in for a polyline's own x and y when its box is taken: the vertices handed over are
// already where they belong, so the position that goes with them is zero.
const ValoriEvaluate ORIGINE{{QStringLiteral("x"), 0.0}, {QStringLiteral("y"), 0.0}};

// One shared empty list, so a shape without vertices costs no allocation. The local static is
// built at the first call, and C++ makes that safe between threads.
const VarfuriPtr& fara_puncte() {
    static const VarfuriPtr gol = std::make_shared<const Varfuri>();
    return gol;
}

// Stored for polylines without holes. Shapes of other types get no entry in the table of holes at
// all.
const InelePtr& fara_inele() {
    static const InelePtr gol = std::make_shared<const Inele>();
    return gol;
}

// A polyline's box as the pass places it. The pass meets each outline once
// per change of its shape, mostly in drawing coordinates, so a key in the
// shared memo would only hold a copy of every vertex.
Cutie cutie_polilinie(const Varfuri& varfuri, bool inchisa, const Inele& inele) {
    // A named local, so that the guard is still alive during the call below; an unnamed temporary
    // would be gone before it.
    geometrie::FaraMemo fara;
    return geometrie::cutie(POLILINIE, ORIGINE, varfuri, inchisa, {}, inele, {});
}

// The bulge is a ratio, so a shift leaves it as it is and changes x and y alone.
Varfuri deplasat(const Varfuri& v, double dx, double dy) {
    Varfuri r;
    r.reserve(v.size());
    for (const auto& p : v)
        r.push_back({p.x + dx, p.y + dy, p.b});
    return r;
}

// Keeps the first occurrence of a message and the order of arrival: {a, b, a} becomes "a; b".
QString uneste_distincte(const QStringList& l) {
    QStringList u;
    QSet<QString> vazute;
    for (const auto& m : l)
        if (!vazute.contains(m)) {
            vazute.insert(m);
            u.append(m);
        }
    return u.join(QStringLiteral("; "));
}

// Folds a key into the fingerprint of the frames below it. The result depends on the order of the
// keys, so equal fingerprints stand for the same chain of evaluations; _get uses that to recognise
// a chain it is repeating.
uint64_t amesteca(uint64_t h, size_t k) {
    // splitmix-style mixing of the stack trail
    uint64_t x = h ^ (static_cast<uint64_t>(k) + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2));
    x ^= x >> 31;
    x *= 0xbf58476d1ce4e5b9ULL;
    x ^= x >> 29;
    return x;
}

template <class T> void scoate(Tabel<T>& t, const QString& n) {
    t.remove(n);
}

// When the source has no entry the target is left alone, not cleared, so a caller that wants an
// exact copy removes `n` from the target first.
template <class T>
void pune_din(Tabel<T>& t, const Tabel<T>& din, const QString& n, const QString& sursa) {
    auto it = din.constFind(sursa);
    if (it != din.cend()) t.insert(n, *it);
}

// A source or a copy of a copy rule: the editor makes the copies around the pass.
bool cu_reguli(const model::DateForma& f) {
    // A rule or an origin that is set but empty does not count. Shapes for which this holds get
    // neither a stamp nor stored readings, which is what makes a pass compute them again when it
    // looks at them.
    return (f.regula && !f.regula->empty()) || (f.copie_de && !f.copie_de->isEmpty());
}

// Reads the same fields that Stampila::operator== compares, and like it takes a missing generator
// for an empty one. Stamps that compare equal must hash alike, or _geaman would look for a twin in
// the wrong bucket, so a field added to one belongs in the other. Locked distances and copy rules
// are left out because shapes that have them get no stamp.
size_t hash_stampila(const Stampila& st) {
    const model::VedereForma s(*st.date);
    size_t h = qHashMulti(0, s.tip, s.inchisa, s.text, s.orient, s.gen.value_or(QString()), s.font);
    for (const auto& a : s.fixe)
        h = qHashMulti(h, a);
    for (const auto& [k, v] : s.campuri)
        h = qHashMulti(h, k, v);
    for (const auto& p : s.puncte)
        h = qHashMulti(h, p);
    // Where one hole ends and the next begins is not mixed in. The same points cut into holes
    // differently hash alike, and the full comparison tells them apart.
    for (const auto& inel : s.inele)
        for (const auto& p : inel)
            h = qHashMulti(h, p);
    return h;
}

} // namespace

// ---------------------------------------------------------------------------
// Module tables

Ciclu::Ciclu()
    : formule::EroareFormula(tr("cycle: the dimensions / formulas depend on each other")) {}

// The index of an edge in a box, which is laid out as left, bottom, right, top. Code that writes
// b[2] - b[0] for a width relies on this order too.
const DictOrdonat<QString, int>& INDEX_MUCHIE() {
    static const DictOrdonat<QString, int> t{{QStringLiteral("st"), 0},
                                             {QStringLiteral("jos"), 1},
                                             {QStringLiteral("dr"), 2},
                                             {QStringLiteral("sus"), 3}};
    return t;
}

const QStringList& _PE_FORMA() {
    static const QStringList t{QStringLiteral("val"),    QStringLiteral("puncte"),
                               QStringLiteral("noduri"), QStringLiteral("colturi"),
                               QStringLiteral("note"),   QStringLiteral("erori"),
                               QStringLiteral("cutii"),  QStringLiteral("inele"),
                               QStringLiteral("texte"),  QStringLiteral("lungimi")};
    return t;
}

// The lambda takes a double, so the inner call picks the overload for a single value and does not
// recurse.
bool in_limita(const Cutie& c) {
    return std::all_of(c.begin(), c.end(), [](double v) { return in_limita(v); });
}

// Infinities and NaN fail the comparison as well, so they take the second form together with
// numbers from 1e15 up.
QString text_valoare(double v) {
    return std::abs(v) < 1e15 ? formule::fmt(v) : numere::reprQ(v);
}

// Meant for a value that is not finite: plus infinity takes the first branch, minus infinity the
// second, and NaN, for which both comparisons are false, reaches the last line.
QString nefinit(const QString& ce, double v) {
    if (v > 0) return tr("{ce} is too large for a number", {{"ce", ce}});
    if (v < 0) return tr("{ce} is too far below zero for a number", {{"ce", ce}});
    return tr("{ce} is not a number", {{"ce", ce}});
}

namespace {

// Fields that hold no length: angles, the letter width and the copy counts
// are only held to finite values.
bool e_lungime(const Forma& f, const QString& camp) {
    static const QSet<QString> ALTE{QStringLiteral("a1"), QStringLiteral("a2"),
                                    QStringLiteral("a"),  QStringLiteral("kx"),
                                    QStringLiteral("nx"), QStringLiteral("ny")};
    if (ALTE.contains(camp)) return false;
    // A generator's counts and angles: what they give shows in the box.
    return !(f.gen && !f.gen->isEmpty() && generatoare::parametri(*f.gen).contains(camp));
}

// Throws in both cases. A value that is not finite gets its own message, since printing it beside
// the limit would tell the user little.
[[noreturn]] void peste(const QString& camp, double v) {
    if (!std::isfinite(v)) throw PesteLimita(nefinit(camp, v));
    throw PesteLimita(
        tr("{camp} = {v}: sizes and coordinates stay within {limita} mm",
           {{"camp", camp}, {"v", text_valoare(v)}, {"limita", formule::fmt(LIMITA_MM)}}));
}

// `v`, finite and, for a length, within the limit; `camp()` names it when not.
template <class Nume> double verificat(double v, bool lungime, Nume&& camp) {
    // `camp` is a callable so that the field's name, which may need translating, is built only
    // when the check fails; this runs for a great many values that pass.
    if (in_limita(v) || (!lungime && std::isfinite(v))) return v;
    peste(camp(), v);
}

// Knows the first three items of a point. Index 3, the corner radius, would come out as a bulge,
// so _in_limita names it before calling here.
QString item_punct(int k) {
    return k == 0 ? QStringLiteral("x") : k == 1 ? QStringLiteral("y") : tr("bulge");
}

void cutie_in_limita(const Cutie& b) {
    if (in_limita(b)) return;
    // Picks the side to name in the message: the one farthest from zero, or NaN if there is one.
    // Once `departe` is NaN no comparison of sizes with it holds, so a later finite side cannot
    // replace it.
    double departe = 0;
    for (double v : b)
        if (std::isnan(v) || std::abs(v) > std::abs(departe)) departe = v;
    throw PesteLimita(tr("the shape reaches {v} mm: sizes and coordinates stay within {limita} mm",
                         {{"v", text_valoare(departe)}, {"limita", formule::fmt(LIMITA_MM)}}));
}

// The box of what the shape paints, which reaches beyond its own box where
// the painting raises a value: a text at its least painted height, and the
// array copies.
Cutie cutie_pictata(const Forma& f, const Geo& g, const ValoriEvaluate& v, Cutie b) {
    // Written as a negated >= so that a height of NaN also gets the least height; a plain < would
    // let it pass.
    if (f.tip == TEXT &&
        !(geometrie::camp(g.val, QStringLiteral("h"), 0.0) >= geometrie::INALTIME_MIN_TEXT)) {
        // The raised height goes into a copy: it serves this box alone, and the shape keeps the
        // height it was given.
        ValoriEvaluate w = g.val;
        w[QStringLiteral("h")] = geometrie::INALTIME_MIN_TEXT;
        b = geometrie::cutie(TEXT, w, {}, g.inchisa, g.text, {}, g.font);
    }
    // The last copy stands n - 1 steps from the first, and the sign of the step says which side
    // grows. With nx = 3 and px = -10, dx is -20: the left side moves out by 20 and the right side
    // stays. With one copy the box is unchanged.
    const auto [nx, ny] = geometrie::numar_instante(v);
    const double dx = (nx - 1) * v.value(QStringLiteral("px"), 0.0);
    const double dy = (ny - 1) * v.value(QStringLiteral("py"), 0.0);
    b[0] += std::min(dx, 0.0);
    b[2] += std::max(dx, 0.0);
    b[1] += std::min(dy, 0.0);
    b[3] += std::max(dy, 0.0);
    return b;
}

} // namespace

int64_t _numar_curent() {
    return NUMAR.load();
}

size_t qHash(const Calcul::Cheie& c, size_t seed) {
    return qHashMulti(seed, c.fel, c.nume, c.camp, c.i, c.k);
}

// ---------------------------------------------------------------------------
// Geo

Geo::Geo(QString tip_, ValoriEvaluate val_, Varfuri varfuri_, bool inchisa_, QString text_,
         Inele inele_, QString font_)
    : tip(std::move(tip_)), val(std::move(val_)), varfuri(std::move(varfuri_)), inchisa(inchisa_),
      text(std::move(text_)), inele(std::move(inele_)), font(std::move(font_)) {}

// A polyline is measured by its placed vertices. Its x, y, w and h in `val` are the values asked
// for, and muta and intinde do not update them, so after a locked distance was applied they no
// longer describe the outline.
Cutie Geo::cutie() const {
    if (tip == POLILINIE) return cutie_polilinie(varfuri, inchisa, inele);
    return geometrie::cutie(tip, val, {}, inchisa, text, {}, font);
}

// Lays a raw outline out by the shape's x, y, w and h: first a shift that brings the lower left
// corner of its box to (x, y), then a stretch along an axis whose size is asked for. A raw box
// from 2 to 6 with x = 10 and w = 8 is shifted by 8 to 10..14, then stretched to 10..18. Holes
// follow the outline's box, not their own.
void Geo::aseaza(const Varfuri& brute, const Inele& inele_brute) {
    const Cutie b = cutie_polilinie(brute, inchisa, inele_brute);
    const double X = val.value(AX), Y = val.value(AY);
    const double dx = X - b[0], dy = Y - b[1];
    varfuri = deplasat(brute, dx, dy);
    inele.clear();
    inele.reserve(inele_brute.size());
    for (const auto& r : inele_brute)
        inele.push_back(deplasat(r, dx, dy));
    const double W = val.value(QStringLiteral("w"));
    const double lat = b[2] - b[0];
    // A size of 0 or less keeps the natural size, an outline flat along the axis has nothing to
    // stretch, and a difference under 1e-9 is taken for rounding.
    if (lat > 1e-9 && W > 1e-9 && std::abs(W - lat) > 1e-9) intinde(AX, X, X + lat, X, X + W);
    // The box has to be taken again, because stretching x changes the height of arcs: the bulge is
    // kept while the chord grows. A half circle on a horizontal chord of 4 is 2 high, and 4 high
    // once the chord is 8.
    const Cutie b2 = cutie();
    const double H = val.value(QStringLiteral("h"));
    if (b[3] - b[1] > 1e-9 && H > 1e-9 && std::abs(H - (b2[3] - b2[1])) > 1e-9)
        intinde(AY, b2[1], b2[3], b2[1], b2[1] + H);
}

// Shifts along one axis. A polyline moves by its vertices and holes; other types move by the
// fields listed for the axis, the position ones or, when there are none, those of the extent. A
// type or an axis missing from the table stays where it is.
void Geo::muta(const QString& axa, double d) {
    if (std::abs(d) < 1e-12) return;
    const bool pe_x = axa == AX;
    if (tip == POLILINIE) {
        const double dx = pe_x ? d : 0.0;
        const double dy = pe_x ? 0.0 : d;
        varfuri = deplasat(varfuri, dx, dy);
        Inele noi;
        noi.reserve(inele.size());
        for (const auto& r : inele)
            noi.push_back(deplasat(r, dx, dy));
        inele = std::move(noi);
        return;
    }
    const auto* ax = model::CAMPURI_AXA().gaseste(tip);
    if (!ax) return;
    const auto* c = ax->gaseste(pe_x ? AX : AY);
    if (!c) return;
    const QStringList& campuri = c->pozitie.isEmpty() ? c->intindere : c->pozitie;
    for (const auto& n : campuri)
        val[n] = val.value(n) + d;
}

// Maps the span st..dr of one axis onto S..D and leaves the other axis alone. The span must not be
// empty, since the circle branch divides by it; the callers test for that beforehand. Types
// without a branch here, such as texts and dimensions, are left unchanged.
void Geo::intinde(const QString& axa, double st, double dr, double S, double D) {
    const bool pe_x = axa == AX;
    if (tip == DREPTUNGHI) {
        val[pe_x ? QStringLiteral("x") : QStringLiteral("y")] = S;
        val[pe_x ? QStringLiteral("w") : QStringLiteral("h")] = D - S;
        return;
    }
    if (tip == CERC || tip == ARC) {
        // Centre and radius scale by one factor measured from the lower edge: a circle with centre
        // 5 and radius 5, spanning 0..10 and mapped onto 0..20, gets k = 2, centre 10 and radius
        // 10. The two axes have their own radii, so a circle may turn into an ellipse.
        const double k = (D - S) / (dr - st);
        const QString centru = pe_x ? QStringLiteral("cx") : QStringLiteral("cy");
        const QString raza = pe_x ? QStringLiteral("rx") : QStringLiteral("ry");
        val[centru] = S + (val.value(centru) - st) * k;
        val[raza] = val.value(raza) * k;
        return;
    }
    auto harta = [&](double c) { return geometrie::intinde_coord(c, st, dr, S, D); };
    if (tip == POLILINIE) {
        auto mapeaza = [&](const Varfuri& v) {
            Varfuri r;
            r.reserve(v.size());
            for (const auto& p : v)
                r.push_back(pe_x ? Punct3{harta(p.x), p.y, p.b} : Punct3{p.x, harta(p.y), p.b});
            return r;
        };
        // The holes go through the same mapping as the outline, so they keep their place inside
        // it.
        varfuri = mapeaza(varfuri);
        Inele noi;
        noi.reserve(inele.size());
        for (const auto& r : inele)
            noi.push_back(mapeaza(r));
        inele = std::move(noi);
        return;
    }
    if (tip == LINIE) {
        // The ends are mapped one by one and not sorted, so a line drawn from right to left keeps
        // its direction.
        const QString a = pe_x ? QStringLiteral("x1") : QStringLiteral("y1");
        const QString b = pe_x ? QStringLiteral("x2") : QStringLiteral("y2");
        val[a] = harta(val.value(a));
        val[b] = harta(val.value(b));
    }
}

// ---------------------------------------------------------------------------
// Fields driven by locked distances

DictOrdonat<QString, QString> campuri_din_cote(const model::DateForma& f) {
    // Lists the fields that the locked distances override, with the reason to show for them. One
    // locked side of an axis takes the position; two take the size as well, if the type can
    // stretch and the axis is not fixed. These are the conditions under which _placeaza stretches,
    // so the two must change together.
    DictOrdonat<QString, QString> r;
    int intinse = 0;
    const auto* axe = model::CAMPURI_AXA().gaseste(f.tip);
    static const std::array<std::array<const char*, 3>, 2> AXE{
        {{"x", "st", "dr"}, {"y", "jos", "sus"}}};
    for (const auto& [axa, jos, sus] : AXE) {
        const int n = (f.cote.contine(QString::fromLatin1(jos)) ? 1 : 0) +
                      (f.cote.contine(QString::fromLatin1(sus)) ? 1 : 0);
        if (n == 0 || !axe) continue;
        const QString a = QString::fromLatin1(axa);
        const auto* c = axe->gaseste(a);
        if (!c) continue;
        for (const auto& p : c->pozitie)
            r.seteaza(p, tr("the position comes from the locked dimensions"));
        if (n == 2 && model::SE_INTINDE().contains(f.tip) && !f.fixe.contains(a)) {
            ++intinse;
            for (const auto& p : c->intindere)
                r.seteaza(p, tr("the size comes from the two locked dimensions"));
        }
    }
    // The single radius is lost only when both axes are stretched. With one axis stretched, `r`
    // still gives the radius along the other.
    if ((f.tip == CERC || f.tip == ARC) && intinse == 2)
        r.seteaza(QStringLiteral("r"),
                  tr("the size comes from the locked dimensions in both directions"));
    return r;
}

// ---------------------------------------------------------------------------
// Dimension label

QString numar_cota(double v, const QString& zec) {
    // `zec` is the number of decimals as text: with "1", 12.34 is written with one decimal. Text
    // that is empty, negative or no whole number falls back on rounding to two decimals; for empty
    // text `ok` simply stays false.
    bool ok = false;
    const QString t = zec.trimmed();
    const qlonglong n = t.isEmpty() ? -1 : t.toLongLong(&ok);
    QString s;
    if (ok && n >= 0) {
        // A count typed by hand may be absurd; more digits than a double holds say nothing.
        s = QString::fromStdString(numere::fix(v, static_cast<int>(std::min<qlonglong>(n, 20))));
        // "-0.00" reads as zero
        if (s.startsWith(QLatin1Char('-')) && std::all_of(s.begin() + 1, s.end(), [](QChar c) {
                return c == QLatin1Char('0') || c == QLatin1Char('.');
            }))
            s.remove(0, 1);
    } else {
        double r = numere::rotunjeste(v, 2);
        if (r == 0.0) r = 0.0; // no "-0"
        s = QString::fromStdString(numere::g(r, 6));
    }
    return s;
}

// In a dimension the `text` field is read as the number of decimals, not as a label. The
// orientation "u" adds a degree sign after the number.
QString text_cota(const model::DateForma& f, const ValoriEvaluate& val) {
    const double v = geometrie::cota_geometrie(val).val;
    const QString sufix = f.orient == QStringLiteral("u") ? QString(QChar(0x00B0)) : QString();
    return numar_cota(v, f.text) + sufix;
}

// ---------------------------------------------------------------------------
// Stamps

bool Stampila::operator==(const Stampila& o) const {
    // Two stamps over the same data object are equal without looking further, which makes the
    // frequent case cheap. Otherwise the fields decide, and a missing generator equals an empty
    // one.
    if (date == o.date) return true;
    const model::VedereForma a(*date);
    const model::VedereForma b(*o.date);
    return a.tip == b.tip && a.inchisa == b.inchisa && a.text == b.text && a.orient == b.orient &&
           a.gen.value_or(QString()) == b.gen.value_or(QString()) && a.font == b.font &&
           a.fixe == b.fixe && a.campuri == b.campuri && a.puncte == b.puncte && a.inele == b.inele;
}

bool _e_numar(const QString& t) {
    return formule::numar_simplu(t).has_value();
}

// Gives a stamp to a shape whose result depends on nothing but its own data: no locked distances,
// no copy rules, and plain numbers in its fields, points and holes. Null says the shape may depend
// on others, and it is then followed through its readings. If nothing changed, the old pointer
// itself is returned, so the caller can often settle equality by address and the new copy is
// dropped.
StampilaPtr _stampila(const Forma& f, const StampilaPtr& vechi) {
    if (!f.cote.empty() || cu_reguli(f)) return nullptr;
    StampilaPtr st(f.instantaneu());
    // Comes before the check for numbers on purpose: the old stamp passed that check when it was
    // made, so an equal one needs no parsing.
    if (vechi && *st == *vechi) return vechi;
    // The copy was just made from the shape and reads as it: read the shape.
    const model::DateForma& d = f;
    for (const auto& [k, v] : d.campuri)
        if (!_e_numar(v)) return nullptr;
    const auto numere = [](const PunctText& p) {
        for (qsizetype k = 0; k < p.size(); ++k)
            if (!formule::numar_simplu(p, k)) return false;
        return true;
    };
    for (const auto& p : d.puncte)
        if (!numere(p)) return nullptr;
    for (const auto& inel : d.inele)
        for (const auto& p : inel)
            if (!numere(p)) return nullptr;
    return st;
}

// Recognises a plain move between two stamps and gives its (dx, dy); nothing is returned when
// anything else changed. Along an axis with fields x1 and x2, going from 0 and 10 to 5 and 15
// gives the differences 5 and 5, a move by 5. Going to 5 and 16 gives 5 and 6, a stretch, and the
// shape has to be calculated.
std::optional<std::pair<double, double>>
_translatie(const model::DateForma& f, const StampilaPtr& vechi, const StampilaPtr& st) {
    if (!vechi || !st) return std::nullopt;
    const model::VedereForma a0(*vechi->date);
    const model::VedereForma b0(*st->date);
    // Points and holes must be equal too: a polyline is moved through its x and y, while its
    // stored points stay as they are.
    if (a0.tip != b0.tip || a0.inchisa != b0.inchisa || a0.text != b0.text ||
        a0.orient != b0.orient || a0.gen.value_or(QString()) != b0.gen.value_or(QString()) ||
        a0.font != b0.font || a0.fixe != b0.fixe || a0.puncte != b0.puncte || a0.inele != b0.inele)
        return std::nullopt;
    const auto* axe = model::CAMPURI_AXA().gaseste(f.tip);
    if (!axe) return std::nullopt;
    static const QStringList nimic;
    const model::Campuri& ca = a0.campuri;
    const model::Campuri& cb = b0.campuri;
    const qsizetype n = ca.size();
    if (cb.size() != n) return std::nullopt;
    // Where each old field stands among the new ones: in the same place
    // after a move, which rewrites values in place.
    QVarLengthArray<qsizetype, 16> in_b(n);
    if (ca.aceleasi_chei(cb)) {
        for (qsizetype j = 0; j < n; ++j)
            in_b[j] = j;
    } else {
        // Both tables have n keys, so finding each old key among the new ones shows that the key
        // sets agree; one that is not found means a field was replaced.
        for (qsizetype j = 0; j < n; ++j) {
            qsizetype k = j;
            if (cb.cheie(k) != ca.cheie(j)) {
                k = cb.pozitie(ca.cheie(j));
                if (k < 0) return std::nullopt;
            }
            in_b[j] = k;
        }
    }
    // The fields an axis took are left out of the other axis and of the
    // comparison of the rest.
    QVarLengthArray<char, 16> pe_axa(n, 0);
    double pas[2] = {0.0, 0.0};
    int i = 0;
    for (const QString& axa : {AX, AY}) {
        const auto* c = axe->gaseste(axa);
        const QStringList& chei = !c ? nimic : c->pozitie.isEmpty() ? c->intindere : c->pozitie;
        QVarLengthArray<double, 8> dif;
        QVarLengthArray<qsizetype, 8> ale_axei;
        for (const auto& k : chei) {
            const qsizetype q = ca.pozitie(k);
            // A position field that the shape does not carry is skipped; it reads as the same
            // default before and after.
            if (q < 0) continue;
            ale_axei.append(q);
            if (pe_axa[q]) continue;
            const double na = formule::numar_simplu(ca.valoare_la(q)).value_or(0.0);
            const double nb = formule::numar_simplu(cb.valoare_la(in_b[q])).value_or(0.0);
            dif.append(nb - na);
        }
        if (!dif.isEmpty()) {
            // A shift from or to a value that is no number moves nothing it
            // could be added to: the shape is calculated afresh.
            for (const double d : dif)
                if (!std::isfinite(d)) return std::nullopt;
            // The tolerance is there because differences of decimal numbers are rounded: 0.3 - 0.1
            // and 10.3 - 10.1 are not the same double. The first difference then stands for the
            // whole axis.
            const auto [mn, mx] = std::minmax_element(dif.begin(), dif.end());
            if (*mx - *mn > 1e-9) return std::nullopt;
            pas[i] = dif.front();
        }
        for (const qsizetype q : ale_axei)
            pe_axa[q] = 1;
        ++i;
    }
    // The remaining fields are compared as stored, not by their numeric value, so even a rewriting
    // that means the same number leads to a full calculation.
    for (qsizetype j = 0; j < n; ++j)
        if (!pe_axa[j] && ca.valoare_la(j) != cb.valoare_la(in_b[j])) return std::nullopt;
    return std::make_pair(pas[0], pas[1]);
}

// ---------------------------------------------------------------------------
// The pass

Calcul::Calcul(const model::Document& doc_, const Calcul* anterior,
               const std::optional<QSet<QString>>& schimbate, bool doar_mutate)
    : doc(&doc_) {
    numar = ++NUMAR;
    // From here until the end of the constructor _get notes which shape read what. Queries made
    // later run with this off.
    _inregistreaza = true;
    if (anterior) numar_anterior = anterior->numar;
    // _ca_anterior, _restaureaza, _geaman and _neatinsa read the previous pass through this
    // pointer, so the caller keeps that pass alive until the constructor returns. It is set back
    // to null at the end.
    _anterior = anterior;
    _lista = doc->forme.lista();
    _versiune_lista = doc->forme.versiune();
    const qsizetype n_forme = _lista.size();

    // The same shape list with the same names as the previous pass (the
    // usual case while dragging): positions stand for names, and the name
    // lookups that would dominate a small change are skipped.
    bool aceeasi = anterior && anterior->_lista.size() == n_forme &&
                   anterior->_lista.constData() == _lista.constData() &&
                   anterior->_forme.size() == n_forme;
    // One shape record per position, each elsewhere in memory: asked for ahead.
    constexpr qsizetype INAINTE = 16;
    // The list holds pointers, and a shape behind one of them may have been renamed without the
    // list changing, so the names are compared as well. The test on _forme.size() above also
    // excludes lists with a repeated name, where a position and a name would not be
    // interchangeable.
    for (qsizetype i = 0; aceeasi && i < n_forme; ++i) {
        if (i + INAINTE < n_forme) __builtin_prefetch(&_lista.at(i + INAINTE)->nume);
        const QString& a = _lista.at(i)->nume;
        const QString& b = anterior->_nume_lista.at(i);
        aceeasi = a.size() == b.size() && (a.constData() == b.constData() || a == b);
    }
    if (aceeasi) {
        _forme = anterior->_forme;
        _nume_lista = anterior->_nume_lista;
    } else {
        _nume_lista.reserve(n_forme);
        for (const auto& f : std::as_const(_lista))
            _nume_lista.append(f->nume);
        _forme = FormePeNume(_lista, locuri_din(_nume_lista));
    }
    // All formulas are stored before the first is evaluated, because a variable may use one that
    // stands later in the list.
    for (const auto& v : doc->variabile)
        _vars.seteaza(v.nume, v.formula);

    // Variables come before the shapes, since the choice of shapes to look at below compares old
    // values with new ones. A variable that fails shows as 0 in `var`, but a formula that uses it
    // goes through _get and still gets the error.
    for (const auto& [n, text] : _vars) {
        try {
            var.insert(n, _sigur([&, nume = n] { return _get_numar({'v', nume}); }));
        } catch (const formule::EroareFormula& e) {
            var.insert(n, 0.0);
            var_erori.insert(n, e.mesaj());
        }
    }

    // Starts from the previous results, so a shape that is skipped below already has its entries.
    // The lengths are copied under the other pass's lock, because pune_lungime may be adding to
    // them in the meantime.
    if (anterior) {
        val = anterior->val;
        puncte = anterior->puncte;
        noduri = anterior->noduri;
        colturi = anterior->colturi;
        note = anterior->note;
        erori = anterior->erori;
        cutii = anterior->cutii;
        inele = anterior->inele;
        texte = anterior->texte;
        peste_limita = anterior->peste_limita;
        {
            std::lock_guard l(anterior->_lacat_lungimi);
            _lungimi = anterior->_lungimi;
        }
        _stampile = anterior->_stampile;
    }
    // The tables of shapes hold their entries by this list's places; a table
    // an earlier list's pass made keeps that list's until it is built anew.
    const auto pe_locuri = [&](auto&... t) { (t.locuri(_forme.locuri()), ...); };
    pe_locuri(val, puncte, noduri, colturi, note, erori, cutii, inele, texte, peste_limita);
    if (aceeasi) {
        _cu_stampila = anterior->_cu_stampila;
    } else {
        _cu_stampila.assign(static_cast<size_t>(n_forme), 0);
    }
    _refolosit_poz.assign(static_cast<size_t>(n_forme), 0);

    // With the same list, the promise is tested on the shape objects.
    QSet<const Forma*> schimbate_obiecte;
    // The names are turned into object addresses once, so that a visit tests a pointer instead of
    // hashing a string. A name the drawing does not have is dropped.
    if (aceeasi && schimbate)
        for (const auto& n : *schimbate)
            if (auto it = _forme.constFind(n); it != _forme.cend())
                schimbate_obiecte.insert(it->get());

    // Told what changed over the same list, the pass looks only at those
    // shapes and at the shapes without a stamp; of the latter, those whose
    // readings are all unchanged keep their results.
    const bool cu_urme = aceeasi && schimbate.has_value();
    if (aceeasi) {
        _urme = anterior->_urme;
        _pozitii = anterior->_pozitii;
    }
    _urme.locuri(_forme.locuri());
    if (anterior) _citiri.reserve(anterior->_urme.size());
    QSet<QString> variabile_schimbate;
    QHash<QString, char> stare_urme;
    std::vector<qsizetype> de_vazut;
    if (cu_urme) {
        // Values are compared bit by bit: a NaN equals the same NaN, which == would deny, and 0.0
        // differs from -0.0. A variable in error on either side counts as changed, since the 0
        // stored for it says nothing.
        const auto schimbata = [&](const QString& v) {
            const auto a = anterior->var.constFind(v);
            const auto b = var.constFind(v);
            if (a == anterior->var.cend() || b == var.cend()) return true;
            if (anterior->var_erori.contains(v) || var_erori.contains(v)) return true;
            return std::bit_cast<uint64_t>(*a) != std::bit_cast<uint64_t>(*b);
        };
        for (const auto& [v, text] : _vars)
            if (schimbata(v)) variabile_schimbate.insert(v);
        // A deleted variable counts as changed, so that the shapes that read it are computed again
        // and report it missing.
        for (const auto& [v, text] : anterior->_vars)
            if (!_vars.contine(v)) variabile_schimbate.insert(v);

        // Built by the first incremental pass over a list and handed on to the passes after it;
        // while the list is the same, the shape addresses and their positions stay valid.
        if (!_pozitii) {
            auto p = std::make_shared<QHash<const Forma*, qsizetype>>();
            p->reserve(n_forme);
            for (qsizetype i = 0; i < n_forme; ++i)
                p->insert(_lista.at(i).get(), i);
            _pozitii = std::move(p);
        }
        // Collects the positions to visit: the shapes declared changed and those whose stamp flag
        // is 0, found by memchr. With the flags 1, 0, 1, 0 and position 2 declared changed, the
        // result is 1, 2, 3.
        de_vazut.reserve(static_cast<size_t>(schimbate_obiecte.size()) + 64);
        for (const Forma* f : std::as_const(schimbate_obiecte))
            if (auto it = _pozitii->constFind(f); it != _pozitii->cend()) de_vazut.push_back(*it);
        const char* cu = anterior->_cu_stampila.data();
        const char* capat = cu + anterior->_cu_stampila.size();
        // An empty list has no buffer: memchr is not asked about it.
        for (const char* p = cu;
             p < capat && (p = static_cast<const char*>(std::memchr(p, 0, capat - p))); ++p)
            de_vazut.push_back(p - cu);
        // Sorting brings back the list's order, and removing repeats drops the second mention of a
        // shape that is both changed and without a stamp.
        std::sort(de_vazut.begin(), de_vazut.end());
        de_vazut.erase(std::unique(de_vazut.begin(), de_vazut.end()), de_vazut.end());
        // Every position not looked at is a stamped shape the promise keeps.
        _refolosit_poz = anterior->_cu_stampila;
    }

    // Stamp removals are gathered and applied at the end: one removal from
    // the ordered table costs a reindexing.
    QSet<QString> fara_stampila;
    // Stamps and results may have been worked out ahead of the visits. The loop below asks `pre`
    // for them and calculates itself what it is not handed.
    PrePas pre(*this, anterior, aceeasi, schimbate.has_value());
    // From nothing every shape is rewritten, in the list's order: the names
    // are shared with it. The work ahead counted the stamps: their table is
    // made at its size rather than grown past it.
    if (!anterior) {
        refacute = _nume_lista;
        if (pre.activ()) _stampile.rezerva(pre.stampile());
    }
    // A first pass over distinct names finds nothing of a shape to remove.
    const bool fara_urme = !anterior && _forme.size() == n_forme;
    // Decides what happens to one shape, trying the cheap ways first: kept by the caller's
    // promise, kept because its readings are unchanged, kept by an equal stamp, shifted, copied
    // from a twin, taken from the work done ahead, and last calculated.
    const auto viziteaza = [&](qsizetype i) {
        const Forma& f = *_lista.at(i);
        const QString& n = f.nume;
        const size_t poz = static_cast<size_t>(i);
        // Declared unchanged: the stamp is not even computed.
        if (schimbate && anterior) {
            const bool avea =
                aceeasi ? anterior->_cu_stampila[poz] != 0 : anterior->_stampile.contine(n);
            const bool declarata =
                aceeasi ? schimbate_obiecte.contains(&f) : schimbate->contains(n);
            // Nothing is copied here: the tables and the stamp came over with the previous pass,
            // and only the flags have to be set.
            if (avea && !declarata) {
                _cu_stampila[poz] = 1;
                _refolosit_poz[poz] = 1;
                return;
            }
            // An unchanged record without a stamp still has none. Such a shape
            // counts as rewritten for readers whether computed or carried over.
            if (cu_urme && !declarata) {
                _cu_stampila[poz] = 0;
                _refolosit_poz[poz] = 0;
                refacute.append(n);
                if (_neatinsa(n, *schimbate, variabile_schimbate, stare_urme)) return;
                // The old entries go first, because a calculation writes some tables only when it
                // has something for them. A shape that is no longer in error would otherwise keep
                // its old message.
                _sterge_rezultate(n);
                _calculeaza_forma(f);
                _pastreaza_urme(f);
                return;
            }
        }
        _refolosit_poz[poz] = 0;
        StampilaPtr vechi;
        if (anterior && (!aceeasi || anterior->_cu_stampila[poz]))
            vechi = anterior->_stampile.valoare(n);
        // Two levels of answer: an empty optional means the stamp was not worked out ahead, while
        // a null pointer inside it is a finished answer, namely that the shape has no stamp.
        std::optional<StampilaPtr> gata = pre.ia_stampila(i);
        StampilaPtr st = gata ? std::move(*gata) : _stampila(f, vechi);
        _cu_stampila[poz] = st ? 1 : 0;
        // A shape with a stamp no longer needs its readings. The lookup before the removal avoids
        // writing to a table that may still be shared with the previous pass.
        if (st && !_urme.isEmpty() && _urme.contains(n)) _urme.remove(n);
        if (st && vechi && (st == vechi || *st == *vechi)) {
            _refolosit_poz[poz] = 1;
            return;
        }

        if (anterior) refacute.append(n);
        bool facut = false;
        // A shift needs sound results to start from, so the previous pass must have values for the
        // shape and no error.
        if (st && anterior && anterior->val.contains(n) && !anterior->erori.contains(n)) {
            if (auto t = _translatie(f, vechi, st)) {
                // Removing and putting back the same entries would only
                // unshare the tables that a move does not change.
                if (!_ca_anterior(n)) {
                    // The entries can differ from the previous pass when another shape of the same
                    // name was visited earlier, or when a length was stored there after the tables
                    // were copied.
                    _sterge_rezultate(n);
                    _restaureaza(n, n);
                }
                _deplaseaza(f, t->first, t->second);
                // Moved beyond the limit: calculated anew, to be in error.
                facut = in_limita(cutii.value(n));
            }
        }
        if (!facut && !fara_urme) _sterge_rezultate(n);
        // A twin is looked for only when the shape had no stamp before, as with one just pasted.
        // The first search hashes the previous pass's stamps, a cost that an ordinary edit is
        // spared.
        if (!facut && st && anterior && !vechi) {
            if (auto s = _geaman(st)) {
                _restaureaza(n, *s);
                facut = true;
            }
        }
        if (!facut) {
            if (std::optional<Rezultat> r = pre.ia_rezultat(i))
                _pune_rezultat(f, std::move(*r));
            else
                _calculeaza_forma(f);
        }
        // Has to follow the calculation, which is what fills in the readings. A shape shifted or
        // copied from a twin has a stamp and needs none.
        if (!st) _pastreaza_urme(f);
        if (st) {
            // Takes back a removal that an earlier shape of the same name may have asked for;
            // otherwise the stamp stored on the next line would be deleted at the end.
            fara_stampila.remove(n);
            _stampile.seteaza(n, st);
        } else if (_stampile.contine(n)) {
            fara_stampila.insert(n);
        }
    };
    if (cu_urme) {
        for (const qsizetype i : de_vazut)
            viziteaza(i);
    } else {
        for (qsizetype i = 0; i < n_forme; ++i)
            viziteaza(i);
    }

    if (anterior && !aceeasi) {
        // Drops what was carried over for shapes that are gone. The loops walk the previous pass's
        // tables while the removals go to this pass's, so no iterator is disturbed.
        for (auto it = anterior->val.cbegin(); it != anterior->val.cend(); ++it) {
            if (_forme.contains(it.key())) continue;
            _sterge_rezultate(it.key());
            if (_stampile.contine(it.key())) fara_stampila.insert(it.key());
        }
        for (auto it = anterior->_stampile.begin(); it != anterior->_stampile.end(); ++it)
            if (!_forme.contains(it->first) && _stampile.contine(it->first))
                fara_stampila.insert(it->first);
    }
    if (!fara_stampila.isEmpty()) {
        // Up to seven removals are made one by one. From eight on the table is built again once,
        // in the same order, which costs a single reindexing.
        if (fara_stampila.size() < 8) {
            for (const auto& n : fara_stampila)
                _stampile.sterge(n);
        } else {
            TabelOrdonat<StampilaPtr> rest;
            for (const auto& [n, s] : _stampile)
                if (!fara_stampila.contains(n)) rest.seteaza(n, s);
            _stampile = std::move(rest);
        }
    }
    if (!anterior) _refolosit_poz.clear();
    doar_refacute = doar_mutate && schimbate.has_value() && anterior != nullptr;
    // The previous pass may be freed as soon as the constructor returns, so nothing here may go on
    // pointing to it. The index of twins and the noted readings served the construction alone.
    _anterior = nullptr;
    _gemeni.reset();
    _inregistreaza = false;
    _citiri.clear();
    _ultime_citiri = nullptr;
    _ultim_cititor.clear();
}

// Builds the set of names at the first call, from the flags by position, and keeps it, so the
// reference stays good as long as the pass. After a first pass the flags are empty and so is the
// set.
const QSet<QString>& Calcul::refolosite() const {
    std::lock_guard l(_lacat_refolosite);
    if (!_refolosite) {
        _refolosite.emplace();
        for (size_t i = 0; i < _refolosit_poz.size(); ++i)
            if (_refolosit_poz[i]) _refolosite->insert(_nume_lista.at(static_cast<qsizetype>(i)));
    }
    return *_refolosite;
}

// Gives a field's values by position, built at the first request. The result is null when no shape
// has the field, and that answer is remembered too. Places without the field hold the LIPSA bit
// pattern; a real value with that very pattern is stored as an ordinary NaN, so that it is not
// mistaken for an absent one.
const std::vector<double>* Calcul::Pozitii::coloana(const QString& camp) const {
    std::lock_guard l(lacat_);
    if (const auto it = coloane_.find(camp); it != coloane_.end()) return it->second.get();
    auto c = std::make_unique<std::vector<double>>(valori_.size(), std::bit_cast<double>(LIPSA));
    bool are = false;
    for (size_t i = 0; i < valori_.size(); ++i) {
        if (!valori_[i]) continue;
        const auto x = valori_[i]->constFind(camp);
        if (x == valori_[i]->cend()) continue;
        are = true;
        (*c)[i] = lipsa(*x) ? std::numeric_limits<double>::quiet_NaN() : *x;
    }
    if (!are) c.reset();
    // The map owns the column through a unique_ptr, so the address returned stays valid when later
    // columns are added.
    return coloane_.emplace(camp, std::move(c)).first->second.get();
}

// Numbers the lower-cased texts of a field by position: "Abc", "abc" and "X" give the numbers 0,
// 0, 1 and the texts "abc" and "x". A shape without the field counts as having an empty text; if
// no shape has it, the result is null.
const Calcul::Pozitii::Texte* Calcul::Pozitii::texte_mici(const QString& camp) const {
    std::lock_guard l(lacat_);
    if (const auto it = texte_.find(camp); it != texte_.end()) return it->second.get();
    auto c = std::make_unique<Texte>();
    c->numar.resize(forme_.size());
    // Shapes share few texts, and shapes made alike share the text itself:
    // the last few seen spare most of the lower-casing.
    QHash<QString, int32_t> numere;
    const QString gol;
    struct Vazut {
        QString text;
        int32_t numar = -1;
    };
    std::array<Vazut, 8> vazute{};
    size_t urmator = 0;
    bool are = false;
    for (size_t i = 0; i < forme_.size(); ++i) {
        const QString* text = nullptr;
        for (const auto& [k, t] : forme_[i]->campuri)
            if (k == camp) {
                text = &t;
                break;
            }
        are = are || text;
        const QString& t = text ? *text : gol;
        // Compares the address and length of the characters, not the characters themselves. The
        // entries hold copies of the strings, which keeps those buffers alive, so an equal address
        // does mean the same text. Slots not used yet have the number -1 and are passed over.
        const auto v = std::find_if(vazute.cbegin(), vazute.cend(), [&](const Vazut& x) {
            return x.numar >= 0 && x.text.constData() == t.constData() && x.text.size() == t.size();
        });
        if (v != vazute.cend()) {
            c->numar[i] = v->numar;
            continue;
        }
        const QString mic = t.toLower();
        auto it = numere.constFind(mic);
        if (it == numere.cend()) {
            it = numere.insert(mic, static_cast<int32_t>(c->texte.size()));
            c->texte.append(mic);
        }
        c->numar[i] = *it;
        // The eight slots are overwritten in turn, so the oldest entry goes first.
        vazute[urmator++ % vazute.size()] = {t, *it};
    }
    if (!are) c.reset();
    return texte_.emplace(camp, std::move(c)).first->second.get();
}

namespace {
// The number of `s` in `t`, new ones numbered in order; a drawing has few
// kinds and layers, so the last one seen spares most lookups.
struct Numerotare {
    // A reference to the caller's table, which must outlive this object; the numbers found stay
    // there after it is gone.
    QHash<QString, int32_t>& t;
    QString ultim;
    int32_t ultim_nr = -1;

    int32_t operator()(const QString& s) {
        if (ultim_nr >= 0 &&
            ((ultim.constData() == s.constData() && ultim.size() == s.size()) || ultim == s))
            return ultim_nr;
        auto it = t.constFind(s);
        // The table's size before the insertion is the next free number, so numbers run from 0
        // without gaps.
        if (it == t.cend()) it = t.insert(s, static_cast<int32_t>(t.size()));
        ultim = s;
        ultim_nr = *it;
        return ultim_nr;
    }
};
} // namespace

// Answers only for the list this pass was made from, and gives null for another one. The table is
// built at the first call and kept. It holds plain pointers to the shapes and to their values,
// which this pass keeps alive, so it must not be used after the pass is gone.
const Calcul::Pozitii* Calcul::pozitii(const model::Forme& forme) const {
    // While the pass holds its list, a list with the same buffer is the same list.
    const QList<model::FormaPtr>& lista = forme.lista();
    if (lista.size() != _lista.size() || lista.constData() != _lista.constData() ||
        forme.versiune() != _versiune_lista)
        return nullptr;
    std::lock_guard l(_lacat_pozitii_citire);
    if (_pozitii_citire) return _pozitii_citire.get();
    std::unique_ptr<Pozitii> p(new Pozitii);
    const auto n = static_cast<size_t>(_nume_lista.size());
    p->nume = _nume_lista;
    p->copie.resize(n);
    p->tip.resize(n);
    p->layer.resize(n);
    p->cu_val.assign(n, 0);
    p->cu_cutie.assign(n, 0);
    p->cutii.assign(n, Cutie{});
    p->valori_.assign(n, nullptr);
    p->forme_.resize(n);
    Numerotare tip{p->tipuri_, {}, -1}, layer{p->layere_, {}, -1};
    for (size_t i = 0; i < n; ++i) {
        const model::Forma& f = *_lista.at(static_cast<qsizetype>(i));
        p->forme_[i] = &f;
        p->copie[i] = f.copie_de.has_value();
        p->tip[i] = tip(f.tip);
        p->layer[i] = layer(f.layer);
        const QString& nume = _nume_lista.at(static_cast<qsizetype>(i));
        // A shape without values or without a box keeps its flag at 0; the null pointer or the
        // zero box in its place is not a result, and readers go by the flag.
        if (const auto v = val.constFind(nume); v != val.cend() && *v) {
            p->cu_val[i] = 1;
            p->valori_[i] = v->get();
        }
        if (const auto c = cutii.constFind(nume); c != cutii.cend()) {
            p->cu_cutie[i] = 1;
            p->cutii[i] = *c;
        }
    }
    _pozitii_citire = std::move(p);
    return _pozitii_citire.get();
}

// Clears a shape from the ten result tables and from the lengths. _ca_anterior and _restaureaza go
// through the same eleven tables, and the constructor copies them, so a new table has to be added
// in all of these places.
void Calcul::_sterge_rezultate(const QString& n) {
    scoate(val, n);
    scoate(puncte, n);
    scoate(noduri, n);
    scoate(colturi, n);
    scoate(note, n);
    scoate(erori, n);
    scoate(cutii, n);
    scoate(inele, n);
    scoate(texte, n);
    scoate(peste_limita, n);
    std::lock_guard l(_lacat_lungimi);
    scoate(_lungimi, n);
}

namespace {
// An entry absent from both tables counts as equal. Where the entries are shared pointers, ==
// compares addresses, so the test is cheap and an entry carried over unchanged matches.
template <class T> bool aceeasi_intrare(const Tabel<T>& a, const Tabel<T>& b, const QString& n) {
    const auto x = a.constFind(n);
    const auto y = b.constFind(n);
    if (x == a.cend() || y == b.cend()) return (x == a.cend()) == (y == b.cend());
    return *x == *y;
}
} // namespace

bool Calcul::_ca_anterior(const QString& n) const {
    const Calcul& a = *_anterior;
    if (!aceeasi_intrare(val, a.val, n) || !aceeasi_intrare(puncte, a.puncte, n) ||
        !aceeasi_intrare(noduri, a.noduri, n) || !aceeasi_intrare(colturi, a.colturi, n) ||
        !aceeasi_intrare(note, a.note, n) || !aceeasi_intrare(erori, a.erori, n) ||
        !aceeasi_intrare(cutii, a.cutii, n) || !aceeasi_intrare(inele, a.inele, n) ||
        !aceeasi_intrare(texte, a.texte, n) || !aceeasi_intrare(peste_limita, a.peste_limita, n))
        return false;
    // scoped_lock takes both mutexes without a risk of deadlock, whichever of them another thread
    // holds first.
    std::scoped_lock l(_lacat_lungimi, a._lacat_lungimi);
    return aceeasi_intrare(_lungimi, a._lungimi, n);
}

// Copies the previous results of `din` to the name `n`; the two are the same for a moved shape and
// differ for a twin. Entries that `din` lacks are not cleared, so _sterge_rezultate(n) comes
// first.
void Calcul::_restaureaza(const QString& n, const QString& din) {
    const Calcul& a = *_anterior;
    pune_din(val, a.val, n, din);
    pune_din(puncte, a.puncte, n, din);
    pune_din(noduri, a.noduri, n, din);
    pune_din(colturi, a.colturi, n, din);
    pune_din(note, a.note, n, din);
    pune_din(erori, a.erori, n, din);
    pune_din(cutii, a.cutii, n, din);
    pune_din(inele, a.inele, n, din);
    pune_din(texte, a.texte, n, din);
    pune_din(peste_limita, a.peste_limita, n, din);
    std::scoped_lock l(_lacat_lungimi, a._lacat_lungimi);
    pune_din(_lungimi, a._lungimi, n, din);
}

// Shifts the position fields and the box, and nothing else: the outline, nodes and holes of a
// polyline are stored relative to the corner of its box, so a move does not change them. The
// fields chosen must be the ones _translatie compared.
void Calcul::_deplaseaza(const Forma& f, double dx, double dy) {
    const QString& n = f.nume;
    if (auto it = val.find(n); it != val.end()) {
        // The values may be shared with the previous pass, so the shift is made in a copy that
        // then replaces the pointer.
        auto v = std::make_shared<ValoriEvaluate>(**it);
        if (const auto* axe = model::CAMPURI_AXA().gaseste(f.tip)) {
            int i = 0;
            for (const QString& axa : {AX, AY}) {
                const double d = i++ == 0 ? dx : dy;
                const auto* c = axe->gaseste(axa);
                if (!c) continue;
                for (const auto& k : c->pozitie.isEmpty() ? c->intindere : c->pozitie) {
                    auto iv = v->find(k);
                    if (iv != v->end()) *iv += d;
                }
            }
        }
        *it = std::move(v);
    }
    if (auto it = cutii.find(n); it != cutii.end()) {
        Cutie& b = *it;
        b = {b[0] + dx, b[1] + dy, b[2] + dx, b[3] + dy};
    }
}

// Looks for a shape of the previous pass with an equal stamp and gives its name, so that its
// results can be copied. The index by hash is built at the first search of a pass. Shapes without
// values or in error are left out, as there is nothing sound to copy from them.
std::optional<QString> Calcul::_geaman(const StampilaPtr& st) {
    if (!_gemeni) {
        _gemeni.emplace();
        for (const auto& [n, s] : _anterior->_stampile) {
            if (!_anterior->val.contains(n) || _anterior->erori.contains(n)) continue;
            auto& lista = (*_gemeni)[hash_stampila(*s)];
            bool inlocuit = false;
            for (auto& [ps, pn] : lista)
                if (*ps == *s) {
                    pn = n; // the later name wins
                    inlocuit = true;
                    break;
                }
            if (!inlocuit) lista.append({s, n});
        }
    }
    // A pass after an empty drawing (a drawing just opened) has no twin to
    // find: hashing every shape's points would find nothing.
    if (_gemeni->isEmpty()) return std::nullopt;
    auto it = _gemeni->constFind(hash_stampila(*st));
    if (it == _gemeni->cend()) return std::nullopt;
    // Different stamps may share a hash, so the bucket's entries are compared in full.
    for (const auto& [ps, pn] : *it)
        if (*ps == *st) return pn;
    return std::nullopt;
}

// ---------------------------------------------------------------------------
// Evaluator

template <class F> auto Calcul::_sigur(F&& f) -> decltype(f()) {
    // Runs `f`, and when the evaluation throws Amanare for being too deep, calculates that key
    // from here, with the C++ stack unwound, and runs `f` again. In a chain of 200 keys, number 96
    // (from 0) is deferred first, and while it is computed number 192 is deferred in turn. The
    // repeated run finds the value in the memo. Since `f` may run several times, it must not have
    // effects that add up.
    const size_t baza_cadre = _cadre.size();
    ++_sigur_nivel;
    // Deferred failures hold for one particular chain. The outermost call clears them on its way
    // out, whether it returns or throws.
    struct Iesire {
        Calcul* c;
        ~Iesire() {
            if (--c->_sigur_nivel == 0) c->_amanate.clear();
        }
    } iesire{this};
    // Drops the frames added since this call began. _stiva and _cadre describe the same chain and
    // have to shrink together, or a later reading would be taken for a loop.
    auto goleste = [&] {
        while (_cadre.size() > baza_cadre) {
            _stiva.remove(_cadre.back().cheie);
            _cadre.pop_back();
        }
    };
    for (;;) {
        std::optional<Cheie> amanata;
        try {
            return f();
        } catch (const Amanare& a) {
            // The key is copied out so that it is computed after this handler has ended, not
            // inside it.
            amanata = a.cheie;
        } catch (...) {
            goleste();
            throw;
        }
        try {
            _calculeaza_amanata(*amanata);
        } catch (...) {
            goleste();
            throw;
        }
        goleste();
    }
}

void Calcul::_calculeaza_amanata(const Cheie& cheie) {
    // The aborted chain stays on the stack (it is what the deferred key
    // would have seen) while the key is computed on a fresh C++ stack.
    const uint64_t urma = _cadre.empty() ? 0 : _cadre.back().urma;
    const int adancime = static_cast<int>(_cadre.size());
    const int baza_veche = _baza;
    // The depth limit counts from _baza, so moving it up gives the deferred key a full allowance
    // of levels, while the frames below still serve to detect loops.
    _baza = adancime;
    try {
        // The value is not used here: the repeated run takes it from the memo. A failure is found
        // again in _esecuri or, when it depends on the chain, in _amanate under the chain's
        // fingerprint and depth.
        _sigur([&] { return _get(cheie); });
    } catch (const formule::EroareFormula&) {
        // A failure that depends on the chain above holds only there.
        if (!_esecuri.contains(cheie))
            _amanate[cheie].push_back({urma, adancime, _ultim_low, std::current_exception()});
    } catch (...) {
        // Errors other than formula errors pass through, and the old base has to be restored for
        // them as well.
        _baza = baza_veche;
        throw;
    }
    _baza = baza_veche;
}

Calcul::ValoareMemo Calcul::_get(const Cheie& c) {
    // Noted before the memo is asked, because a value found there is a dependency just like one
    // computed now. Known values and failures come next, then the test for a loop, and the depth
    // limit last, so a key already known costs no depth.
    if (_inregistreaza && !_cadre.empty()) _noteaza(c);
    if (auto it = _memo.constFind(c); it != _memo.cend()) return *it;
    if (auto it = _esecuri.constFind(c); it != _esecuri.cend()) std::rethrow_exception(*it);
    const int adancime = static_cast<int>(_cadre.size());
    const uint64_t urma = _cadre.empty() ? 0 : _cadre.back().urma;
    if (!_amanate.isEmpty()) {
        if (auto it = _amanate.constFind(c); it != _amanate.cend()) {
            // Fingerprint and depth must both match: this failure was seen under one exact chain
            // and may not happen under another. The frame that asks also takes over how far down
            // the failure reached.
            for (const auto& r : *it)
                if (r.urma == urma && r.adancime == adancime) {
                    if (!_cadre.empty()) _cadre.back().low = std::min(_cadre.back().low, r.low);
                    std::rethrow_exception(r.eroare);
                }
        }
    }
    // The key is still being computed further down the stack, so it depends on itself. The asking
    // frame notes the depth of that key in `low`, the lowest frame its failure depends on.
    if (auto it = _stiva.constFind(c); it != _stiva.cend()) {
        if (!_cadre.empty()) _cadre.back().low = std::min(_cadre.back().low, *it);
        throw Ciclu();
    }
    if (adancime - _baza >= ADANCIME_MAX) throw Amanare{c};

    // The key's depth goes into _stiva, for finding loops, and the frame into _cadre, in order.
    // INT_MAX says that this frame has not yet run into a key below it.
    _stiva.insert(c, adancime);
    _cadre.push_back({c, INT_MAX, amesteca(urma, qHash(c))});
    ValoareMemo v;
    try {
        v = _calc(c);
    } catch (const Amanare&) {
        throw; // the frame stays: the chain is repeated once the deeper key is known
    } catch (const formule::EroareFormula&) {
        // Take A at depth 0 reading B, B reading C and C reading B again. C fails with low = 1,
        // below its own depth of 2, so its failure is not kept. B at depth 1 inherits low = 1 and
        // A does too; neither depends on a frame below its own, so both failures are remembered.
        const int low = _cadre.back().low;
        _cadre.pop_back();
        _stiva.remove(c);
        if (!_cadre.empty()) _cadre.back().low = std::min(_cadre.back().low, low);
        // Left for _calculeaza_amanata, which stores it with the failure; by then the frame itself
        // is gone.
        _ultim_low = low;
        // A failure that reached no key below this one is the same in every
        // context: keeping it spares the dependants of a failing root from
        // rebuilding the whole chain under them.
        if (low >= adancime) _esecuri.insert(c, std::current_exception());
        throw;
    } catch (...) {
        _cadre.pop_back();
        _stiva.remove(c);
        throw;
    }
    _cadre.pop_back();
    _stiva.remove(c);
    _memo.insert(c, v);
    return v;
}

// Records that the shape being evaluated read `c`. A shape's readings of its own fields are not
// noted, and only direct readings are: what lies behind a shape that was read is found in that
// shape's own entry.
void Calcul::_noteaza(const Cheie& c) {
    const Cheie& cititor = _cadre.back().cheie;
    // Variables are evaluated anew by every pass.
    if (cititor.fel == 'v') return;
    const QString& cine = cititor.nume;
    if (c.fel != 'v' && (c.nume.constData() == cine.constData() || c.nume == cine)) return;
    // Successive notes often have the same reader, so its entry is kept at hand. Inserting another
    // reader may move the entries of the hash, but the pointer is renewed in that same step.
    if (!_ultime_citiri ||
        (cine.constData() != _ultim_cititor.constData() && cine != _ultim_cititor)) {
        _ultime_citiri = &_citiri[cine];
        _ultim_cititor = cine;
    }
    auto adauga = [&](auto& l) {
        for (const QString& x : l)
            if (x.constData() == c.nume.constData() || x == c.nume) return;
        l.append(c.nume);
    };
    if (c.fel == 'v')
        adauga(_ultime_citiri->variabile);
    else
        adauga(_ultime_citiri->forme);
}

// Stores what a shape without a stamp read, for _neatinsa to consult in the next pass. A shape in
// error gets no entry, and lacking both entry and stamp it will be computed again.
void Calcul::_pastreaza_urme(const Forma& f) {
    const QString& n = f.nume;
    // Shapes of copy rules are always computed.
    if (cu_reguli(f) || erori.contains(n)) {
        if (_urme.contains(n)) _urme.remove(n);
        return;
    }
    static const UrmePtr GOALE = std::make_shared<const Urme>();
    static const Citiri NIMIC;
    const auto it = _citiri.constFind(n);
    const Citiri& noi = it == _citiri.cend() ? NIMIC : *it;
    const auto la_fel = [](const auto& a, const std::vector<QString>& b) {
        return static_cast<size_t>(a.size()) == b.size() &&
               std::equal(b.begin(), b.end(), a.begin());
    };
    // Read the same as before: the entry carried over stays, shared.
    if (const auto v = _urme.constFind(n); v != _urme.cend())
        if (la_fel(noi.forme, (*v)->forme) && la_fel(noi.variabile, (*v)->variabile)) return;
    // An entry without readings is not the same as no entry. A shape with a formula such as 2+3
    // reads nothing and may be kept, which _neatinsa can tell only if the entry exists.
    if (noi.forme.isEmpty() && noi.variabile.isEmpty()) {
        _urme.insert(n, GOALE);
        return;
    }
    auto u = std::make_shared<Urme>();
    u->forme.assign(noi.forme.begin(), noi.forme.end());
    u->variabile.assign(noi.variabile.begin(), noi.variabile.end());
    _urme.insert(n, std::move(u));
}

// Tells whether a shape without a stamp may keep its results: nothing that it read, directly or
// through other shapes, has changed. The readings are followed with an explicit stack, so a long
// chain uses no C++ stack, and the verdicts in `stare` are shared by the visits of one pass.
bool Calcul::_neatinsa(const QString& n0, const QSet<QString>& schimbate,
                       const QSet<QString>& variabile_schimbate,
                       QHash<QString, char>& stare) const {
    // stare: 1 carried over, 2 computed anew, 0 being looked at (met again
    // only through a loop, which a stored reading never has: computed anew).
    const Calcul& a = *_anterior;
    struct Pas {
        QString nume;
        const Urme* urme;
        size_t k = 0;
    };
    std::vector<Pas> stiva;
    // The verdict when the shape's own state gives it; otherwise 0 and the
    // shape waits on the stack for the shapes it read.
    const auto deschide = [&](const QString& n) -> char {
        if (auto it = stare.constFind(n); it != stare.cend()) return *it == 1 ? 1 : 2;
        const auto verdict = [&](char v) {
            stare.insert(n, v);
            return v;
        };
        if (schimbate.contains(n)) return verdict(2);
        // The previous pass keeps its readings alive while this one is built.
        const auto iu = a._urme.constFind(n);
        const Urme* u = iu == a._urme.cend() ? nullptr : iu->get();
        // A shape read without readings of its own was plain: kept by the promise.
        if (!u) return verdict(a._stampile.contine(n) && !a.erori.contains(n) ? 1 : 2);
        for (const QString& v : u->variabile)
            if (variabile_schimbate.contains(v)) return verdict(2);
        // Along a chain the shape read is most often already known as changed.
        for (const QString& d : u->forme)
            if (auto it = stare.constFind(d); it != stare.cend() && *it != 1) return verdict(2);
        const auto f = _forme.constFind(n);
        if (f == _forme.cend()) return verdict(2);
        if (cu_reguli(**f)) return verdict(2);
        // Without sound values from the previous pass there is nothing to carry over.
        if (!a.val.contains(n) || a.erori.contains(n)) return verdict(2);
        stare.insert(n, 0);
        stiva.push_back({n, u, 0});
        return 0;
    };
    if (const char v = deschide(n0)) return v == 1;
    // If A read B, B read C and C is declared changed, then A and B wait on the stack when C gets
    // verdict 2, and both are marked as computed anew. If C is unchanged, B and then A run out of
    // readings and are marked as kept.
    while (!stiva.empty()) {
        Pas& p = stiva.back();
        if (p.k == p.urme->forme.size()) {
            stare.insert(p.nume, 1);
            stiva.pop_back();
            continue;
        }
        // `k` is advanced first, because deschide may push onto the stack and move its elements,
        // after which `p` is no longer valid. `d` lives in the stored readings and is not
        // affected.
        const QString& d = p.urme->forme[p.k++];
        if (deschide(d) == 2) {
            // Each shape on the stack read the next one.
            for (const Pas& q : stiva)
                stare.insert(q.nume, 2);
            stiva.clear();
        }
    }
    return stare.value(n0) == 1;
}

const QString& Calcul::_text_camp(const Forma& f, const QString& camp) const {
    // The text is returned by reference, so the last resort "0" has to be a static. The shape's
    // own field comes first, then the general default.
    static const QString ZERO = QStringLiteral("0");
    if (const QString* t = f.campuri.gaseste(camp)) return *t;
    if (const QString* t = model::CAMPURI_IMPLICIT().gaseste(camp)) return *t;
    return ZERO;
}

double Calcul::_get_numar(const Cheie& c) {
    // Only fields and point items take the shortcut for plain numbers and are held to the limit
    // here. A name missing from the pass is handed to _get, which raises the error.
    if (c.fel != 'r' && c.fel != 'p') return _get(c).numar;
    auto it = _forme.constFind(c.nume);
    if (it == _forme.cend()) return _get(c).numar;
    return _in_limita(**it, c, _numar_brut(**it, c));
}

double Calcul::_numar_brut(const Forma& f, const Cheie& c) {
    // Noted here because a plain number is returned without going through _get. If _get is called
    // after all, the repeated note is ignored.
    if (_inregistreaza && !_cadre.empty()) _noteaza(c);
    // Plain numbers have no dependencies: no memo entry.
    std::optional<double> n;
    if (c.fel == 'r') {
        // `n` stays empty for text that is a formula and for a point index out of range. Both go
        // on to _get, which evaluates the one and reports the other. An item the point does not
        // have counts as 0.
        n = formule::numar_simplu(_text_camp(f, c.camp));
    } else if (c.i >= 0 && c.i < f.puncte.size()) {
        const PunctText& p = f.puncte.at(c.i);
        n = p.size() <= c.k ? std::optional(0.0) : formule::numar_simplu(p, c.k);
    }
    return n ? *n : _get(c).numar;
}

double Calcul::_de_avarie(const Cheie& c, double implicit) {
    // Gives the value if it can be had, otherwise `implicit`. The handler for PesteLimita has to
    // stand first: that type is also an EroareFormula, so the general handler would catch it.
    try {
        return _sigur([&] { return _get_numar(c); });
    } catch (const PesteLimita&) {
        // A value beyond the limit stays what it is, as every reader that
        // refuses such values expects; one read from such a value fails.
        if (auto it = _forme.constFind(c.nume); it != _forme.cend()) {
            try {
                return _sigur([&] { return _numar_brut(**it, c); });
            } catch (const formule::EroareFormula&) {
            }
        }
    } catch (const formule::EroareFormula&) {
    }
    return implicit;
}

double Calcul::_in_limita(const Forma& f, const Cheie& c, double v) const {
    if (in_limita(v)) return v; // every value of a sound drawing
    // A field is judged as a length or not by its name; among the items of a point, all but the
    // bulge count as lengths.
    if (c.fel == 'r') return verificat(v, e_lungime(f, c.camp), [&] { return c.camp; });
    // A bulge is a ratio; the box of its arc is held to the limit instead.
    return verificat(v, c.k != 2, [&] {
        if (c.k == 3) return tr("radius");
        return tr("{c} of point {i}", {{"c", item_punct(c.k)}, {"i", c.i + 1}});
    });
}

Calcul::ValoareMemo Calcul::_calc(const Cheie& c) {
    // Computes one key without looking at the memo; _get has already set up its frame. The kinds
    // are v for a variable, r for a field, p for an item of a point, g for the geometry and c for
    // the box. Only the member that belongs to the kind is filled in the result.
    ValoareMemo r;
    if (c.fel == 'v') {
        r.numar = _eval(_vars.valoare(c.nume));
        return r;
    }
    auto it = _forme.constFind(c.nume);
    if (it == _forme.cend())
        throw Eroare(QStringLiteral("calcul: no shape '%1' in the pass").arg(c.nume));
    const Forma& f = **it;
    switch (c.fel) {
    case 'r':
        r.numar = _eval(_text_camp(f, c.camp));
        break;
    case 'p': {
        // Another shape of the same name (a damaged file) may hold fewer
        // points: an error of this shape, not of the pass.
        if (c.i < 0 || c.i >= f.puncte.size())
            throw formule::EroareFormula(
                tr("{n} has no point {i}", {{"n", c.nume}, {"i", c.i + 1}}));
        const PunctText& p = f.puncte.at(c.i);
        r.numar = p.size() <= c.k ? 0.0 : _eval(p.at(c.k));
        break;
    }
    case 'g':
        r.geo = std::make_shared<const Geo>(_geo(f));
        break;
    case 'c':
        // The box has a key apart from the geometry, so that a shape reaching beyond the limit
        // fails for those who ask for its box, while its geometry can still be read.
        r.cutie = _get({'g', c.nume}).geo->cutie();
        cutie_in_limita(r.cutie);
        break;
    default:
        throw Eroare(QStringLiteral("calcul: unknown evaluation key"));
    }
    return r;
}

double Calcul::_eval(const QString& text) {
    // The two callbacks close the circle of the recursion: a name or an attribute in the text
    // leads back to _get, where the memo, the loop test and the depth limit apply.
    return formule::evalueaza(
        text, [this](const QString& n) { return _nume(n); },
        [this](const QString& n, const QString& a) { return _atribut(n, a); });
}

double Calcul::_nume(const QString& n) {
    // Variables are looked up first, so one hides a shape of the same name when the name stands
    // alone.
    if (_vars.contine(n)) return _get_numar({'v', n});
    if (_forme.contains(n))
        throw formule::EroareFormula(tr("{n} is a shape: write {n}.lat, {n}.x ...", {{"n", n}}));
    throw formule::EroareFormula(tr("does not exist: {n}", {{"n", n}}));
}

double Calcul::_atribut(const QString& n, const QString& cota) {
    auto it = _forme.constFind(n);
    if (it == _forme.cend())
        throw formule::EroareFormula(tr("shape {n} does not exist", {{"n", n}}));
    const Forma& f = **it;
    // The array fields are read straight from the shape, without its geometry, so a formula that
    // uses them does not come to depend on where the shape stands.
    if (model::MULTIPLICARE().contains(cota)) return _get_numar({'r', n, cota});
    if (model::campuri_forma(f).contains(cota)) {
        // For a polyline these four come from the box, because the values in its geometry are the
        // ones asked for, not the ones reached after locked distances. Other types have the final
        // values in their geometry.
        if (f.tip == POLILINIE && (cota == AX || cota == AY || cota == QStringLiteral("w") ||
                                   cota == QStringLiteral("h"))) {
            const Cutie b = _get({'c', n}).cutie;
            if (cota == AX) return b[0];
            if (cota == AY) return b[1];
            if (cota == QStringLiteral("w")) return b[2] - b[0];
            return b[3] - b[1];
        }
        return _get({'g', n}).geo->val.value(cota);
    }
    // _geo fills in both radii even for a circle given by `r` alone, so they can be read although
    // the shape does not list them as fields.
    if ((cota == QStringLiteral("rx") || cota == QStringLiteral("ry")) &&
        (f.tip == CERC || f.tip == ARC))
        return _get({'g', n}).geo->val.value(cota);
    // Recognises vx or vy followed by digits: vx2 is the x of the second vertex as placed,
    // counting from 1. If anything but digits follows, the name goes on to the box measures below.
    if (f.tip == POLILINIE && cota.size() >= 3 && cota.at(0) == QLatin1Char('v') &&
        (cota.at(1) == QLatin1Char('x') || cota.at(1) == QLatin1Char('y'))) {
        bool cifre = true;
        for (qsizetype i = 2; i < cota.size(); ++i)
            if (cota.at(i) < QLatin1Char('0') || cota.at(i) > QLatin1Char('9')) cifre = false;
        if (cifre) {
            const GeoPtr g = _get({'g', n}).geo;
            // Read as an integer without overflow: anything longer is out of range anyway.
            QString cif = cota.mid(2);
            // Leading zeros are dropped so that vx007 means vertex 7 and does not use up the 18
            // digits allowed, which fit a 64-bit number.
            while (cif.size() > 1 && cif.at(0) == QLatin1Char('0'))
                cif.remove(0, 1);
            bool ok = false;
            const qulonglong nr = cif.size() <= 18 ? cif.toULongLong(&ok) : 0;
            if (ok && nr >= 1 && nr <= g->varfuri.size()) {
                const Punct3& p = g->varfuri[static_cast<size_t>(nr - 1)];
                return cota.at(1) == QLatin1Char('x') ? p.x : p.y;
            }
            throw formule::EroareFormula(tr("{n} has no point {i}", {{"n", n}, {"i", cif}}));
        }
    }
    if (model::COTE_CONTUR().contine(cota)) {
        const Cutie b = _get({'c', n}).cutie;
        if (cota == QStringLiteral("st")) return b[0];
        if (cota == QStringLiteral("dr")) return b[2];
        if (cota == QStringLiteral("jos")) return b[1];
        if (cota == QStringLiteral("sus")) return b[3];
        if (cota == QStringLiteral("lat")) return b[2] - b[0];
        if (cota == QStringLiteral("inalt")) return b[3] - b[1];
        if (cota == QStringLiteral("mx")) return (b[0] + b[2]) / 2;
        // What is left of the outline's measures at this point is the vertical middle.
        return (b[1] + b[3]) / 2;
    }
    throw formule::EroareFormula(tr("{n} has no {cota}", {{"n", n}, {"cota", cota}}));
}

double Calcul::_muchie(const model::CotaBlocata& cota) {
    if (!_forme.contains(cota.ref))
        throw formule::EroareFormula(
            tr("dimension relative to {ref}, which no longer exists", {{"ref", cota.ref}}));
    // Asking for the reference's box makes this shape depend on everything that places the
    // reference. Two shapes locked to each other thus meet as a loop in _get.
    const Cutie b = _get({'c', cota.ref}).cutie;
    const int* i = INDEX_MUCHIE().gaseste(cota.muchie.value_or(QStringLiteral("st")));
    // An edge name the program never writes (a hand-edited file) reads as the left edge.
    return b[static_cast<size_t>(i ? *i : 0)];
}

// Applies the locked distances to a geometry already laid out, x first and then y. S is where the
// lower side has to stand, its reference edge plus the distance; D is the place of the upper side,
// its edge minus the distance. An axis without locks is skipped.
void Calcul::_placeaza(const Forma& f, Geo& g) {
    static const std::array<std::array<const char*, 3>, 2> AXE{
        {{"x", "st", "dr"}, {"y", "jos", "sus"}}};
    int idx = 0;
    for (const auto& [axa_c, jos_c, sus_c] : AXE) {
        const int lo_i = idx, hi_i = idx + 2;
        ++idx;
        const model::CotaBlocata* a = f.cote.gaseste(QString::fromLatin1(jos_c));
        const model::CotaBlocata* b = f.cote.gaseste(QString::fromLatin1(sus_c));
        if (!a && !b) continue;
        const QString axa = QString::fromLatin1(axa_c);
        // Taken again for each axis, since stretching along x may have changed the height of arcs.
        const Cutie box = g.cutie();
        const double lo = box[static_cast<size_t>(lo_i)], hi = box[static_cast<size_t>(hi_i)];
        double S = 0, D = 0;
        const auto distanta = [&](const model::CotaBlocata& k, const char* latura) {
            return verificat(_eval(k.d.value_or(QStringLiteral("0"))), true, [&] {
                return tr("locked distance ({s})",
                          {{"s", model::MUCHII().valoare(QString::fromLatin1(latura))}});
            });
        };
        if (a) S = _muchie(*a) + distanta(*a, jos_c);
        if (b) D = _muchie(*b) - distanta(*b, sus_c);
        // With both sides locked the shape is stretched to fill S..D, or centred in it when it
        // cannot stretch. For S = 100, D = 140 and a shape spanning 0..20, stretching gives
        // 100..140 and centring moves it by 110 to 110..130. If D falls below S, the size becomes
        // 0 rather than negative.
        if (a && b) {
            if (model::SE_INTINDE().contains(f.tip) && !f.fixe.contains(axa) && hi - lo > 1e-9)
                g.intinde(axa, lo, hi, S, std::max(D, S));
            else
                g.muta(axa, (S + D) / 2 - (lo + hi) / 2);
        } else if (a) {
            g.muta(axa, S - lo);
        } else {
            g.muta(axa, D - hi);
        }
    }
}

GeoPtr Calcul::_geo_memo(const QString& nume) {
    return _sigur([&] { return _get({'g', nume}).geo; });
}

// Builds a shape's placed geometry: its fields are evaluated, normalised by type, laid out for a
// polyline, and moved or stretched last by the locked distances. A failing formula leaves as an
// exception; _rezultat_forma then falls back on _geo_de_avarie.
Geo Calcul::_geo(const Forma& f) {
    const QString& n = f.nume;
    ValoriEvaluate valori;
    const QStringList campuri = model::campuri_forma(f);
    // The two extra places are for the radii that a circle or an arc gets below.
    valori.reserve(campuri.size() + 2);
    for (const auto& c : campuri)
        valori.insert(c, _get_numar({'r', n, c}));

    // The geometry takes the table with its room: the radii come without a
    // copy of its keys. Each field below is read before it is written.
    Geo g(f.tip, std::move(valori), {}, f.inchisa, f.text, {}, f.font);
    const ValoriEvaluate& v = g.val;
    if (f.tip == CERC || f.tip == ARC) {
        // Given radii are used as they are and a lone `r` serves for both axes. A negative radius
        // counts by its size.
        if (v.contains(QStringLiteral("rx"))) {
            g.val[QStringLiteral("rx")] = std::abs(v.value(QStringLiteral("rx")));
            g.val[QStringLiteral("ry")] = std::abs(v.value(QStringLiteral("ry")));
        } else {
            const double r = std::abs(v.value(QStringLiteral("r")));
            g.val[QStringLiteral("rx")] = r;
            g.val[QStringLiteral("ry")] = r;
        }
    } else if (f.tip == DREPTUNGHI) {
        const auto d = geometrie::dreptunghi_norm(v);
        g.val[QStringLiteral("x")] = d.x;
        g.val[QStringLiteral("y")] = d.y;
        g.val[QStringLiteral("w")] = d.w;
        g.val[QStringLiteral("h")] = d.h;
    } else if (f.tip == COTA) {
        // The orientation code has to be in the values before the text is made, because text_cota
        // measures the dimension from those values.
        g.val[QStringLiteral("o")] = cod_orient(f.orient);
        g.text = text_cota(f, g.val);
    } else if (f.tip == POLILINIE) {
        Varfuri brute;
        Inele inele_brute;
        if (f.gen && !f.gen->isEmpty()) {
            auto c = generatoare::varfuri(*f.gen, v);
            brute = std::move(c.puncte);
            inele_brute = std::move(c.inele);
        } else {
            brute.reserve(static_cast<size_t>(f.puncte.size()));
            for (int i = 0; i < f.puncte.size(); ++i) {
                const PunctText& p = f.puncte.at(i);
                std::optional<double> a, b, c;
                if (p.size() >= 3) {
                    a = formule::numar_simplu(p, 0);
                    b = formule::numar_simplu(p, 1);
                    c = formule::numar_simplu(p, 2);
                }
                // A vertex of three plain numbers within the limits is taken directly, the usual
                // case in large outlines. The others go through _get_numar, which evaluates
                // formulas, counts missing items as 0 and names the point when it refuses a value.
                if (a && b && c && in_limita(*a) && in_limita(*b) && std::isfinite(*c)) {
                    brute.push_back({*a, *b, *c});
                } else {
                    const double x = _get_numar({'p', n, {}, i, 0});
                    const double y = _get_numar({'p', n, {}, i, 1});
                    const double bl = _get_numar({'p', n, {}, i, 2});
                    brute.push_back({x, y, bl});
                }
            }
            for (qsizetype j = 0; j < f.inele.size(); ++j) {
                const PuncteText& inel = f.inele.at(j);
                Varfuri r;
                r.reserve(static_cast<size_t>(inel.size()));
                for (qsizetype i = 0; i < inel.size(); ++i) {
                    const PunctText& p = inel.at(i);
                    // Points of holes have no evaluation key, so they are not memoised and their
                    // errors are worded here, with the hole and the point counted from 1. What
                    // they read is still noted under this shape, whose frame is open.
                    auto item = [&](int k) {
                        return verificat(k < p.size() ? _eval(p.at(k)) : 0.0, k != 2, [&] {
                            return tr("{c} of point {i} of hole {r}",
                                      {{"c", item_punct(k)}, {"i", i + 1}, {"r", j + 1}});
                        });
                    };
                    const double x = item(0);
                    const double y = item(1);
                    const double bl = item(2);
                    r.push_back({x, y, bl});
                }
                inele_brute.push_back(std::move(r));
            }
        }
        g.aseaza(brute, inele_brute);
    }
    // Comes last, because the distances are measured from the box of the finished shape.
    _placeaza(f, g);
    return g;
}

// A geometry for a shape whose calculation failed, so that something can still be shown: fields
// that can be read keep their value and the others count as 0. Holes, generated outlines and
// locked distances are left out.
Geo Calcul::_geo_de_avarie(const Forma& f) {
    const QString& n = f.nume;
    ValoriEvaluate v;
    for (const auto& c : model::campuri_forma(f))
        v.insert(c, _de_avarie({'r', n, c}));
    const double X = v.value(AX), Y = v.value(AY);
    Varfuri vf;
    vf.reserve(static_cast<size_t>(f.puncte.size()));
    for (int i = 0; i < f.puncte.size(); ++i) {
        double it[3] = {0, 0, 0};
        for (int k = 0; k < 3; ++k)
            it[k] = _de_avarie({'p', n, {}, i, k});
        // The points are simply offset by x and y. Unlike aseaza, this neither aligns the corner
        // of the box nor stretches to w and h.
        vf.push_back({X + it[0], Y + it[1], it[2]});
    }
    return Geo(f.tip, std::move(v), std::move(vf), f.inchisa, f.text, {}, f.font);
}

// ---------------------------------------------------------------------------
// Per-shape calculation

Colturi Calcul::_colturi(const Forma& f, QStringList& erori_) {
    // Collects corner rules by vertex index, from item 3 of a point (the radius) and item 4 (the
    // kind). A radius that fails adds a message and leaves the corner sharp, while the other
    // corners are kept. Generated outlines have no corners of their own.
    Colturi r;
    if (f.gen && !f.gen->isEmpty()) return r;
    const QStringList& feluri = colturi::FELURI;
    for (int i = 0; i < f.puncte.size(); ++i) {
        const PunctText& p = f.puncte.at(i);
        if (p.size() < 5 || !feluri.contains(p.at(4))) continue;
        double raza = 0;
        try {
            raza = _sigur([&] { return _get_numar({'p', f.nume, {}, i, 3}); });
        } catch (const formule::EroareFormula& e) {
            erori_.append(tr("corner of point {i}: {e}", {{"i", i + 1}, {"e", e.mesaj()}}));
            continue;
        }
        // A radius of zero or less changes nothing, so it makes no rule.
        if (raza > 1e-9) r[i] = Colt{p.at(4), raza};
    }
    return r;
}

void Calcul::_calculeaza_forma(const Forma& f) {
    _pune_rezultat(f, _rezultat_forma(f));
}

// Calculates all there is to store about a shape without touching the result tables;
// _pune_rezultat files it afterwards. Formula errors are gathered as messages, so a shape in error
// still comes out with values and a box.
Calcul::Rezultat Calcul::_rezultat_forma(const Forma& f) {
    const QString& n = f.nume;
    Rezultat rez;
    QStringList err;
    bool peste = false; // a value beyond the limit is named
    GeoPtr g;
    try {
        g = _geo_memo(n);
    } catch (const formule::EroareFormula& e) {
        err.append(e.mesaj());
        peste = dynamic_cast<const PesteLimita*>(&e) != nullptr;
        g = std::make_shared<const Geo>(_geo_de_avarie(f));
    }
    ValoriEvaluate v = g->val;
    for (const auto& m : model::MULTIPLICARE()) {
        // A copy count that cannot be read becomes 1, so the shape itself remains; the other array
        // fields become 0.
        const double implicit = m == QStringLiteral("nx") || m == QStringLiteral("ny") ? 1.0 : 0.0;
        try {
            v[m] = _sigur([&] { return _get_numar({'r', n, m}); });
        } catch (const PesteLimita& e) {
            // It names its field already.
            err.append(e.mesaj());
            peste = true;
            v[m] = _de_avarie({'r', n, m}, implicit);
        } catch (const formule::EroareFormula& e) {
            err.append(m + QStringLiteral(": ") + e.mesaj());
            v[m] = implicit;
        }
    }
    const Cutie b = g->cutie();
    // Values each within the limit may still carry the shape beyond it (a
    // fallback's too).
    if (!peste) {
        try {
            cutie_in_limita(b);
            cutie_in_limita(cutie_pictata(f, *g, v, b));
        } catch (const PesteLimita& e) {
            err.append(e.mesaj());
            rez.peste = true;
        }
    }
    if (f.tip == POLILINIE) {
        // The values of a polyline are replaced by its real box, so that readers of the results
        // see where it ended up after stretching and locked distances.
        v[AX] = b[0];
        v[AY] = b[1];
        v[QStringLiteral("w")] = b[2] - b[0];
        v[QStringLiteral("h")] = b[3] - b[1];
        // Stored relative to the lower left corner of the box, which is what lets _deplaseaza move
        // a polyline without touching its vertices. These are the nodes before corner rules;
        // `puncte` holds the outline after them, and is the same list when there are none.
        auto nod = std::make_shared<const Varfuri>(deplasat(g->varfuri, -b[0], -b[1]));
        rez.noduri = nod;
        VarfuriPtr pct = nod;
        Colturi c = _colturi(f, err);
        if (!c.empty()) {
            auto cp = std::make_shared<const Colturi>(std::move(c));
            rez.colturi = cp;
            std::map<int, colturi::Regula> reguli;
            for (const auto& [i, r] : *cp)
                reguli.emplace(i, colturi::Regula{r.fel, r.raza});
            auto aplicat = colturi::aplica(*nod, f.inchisa, reguli);
            pct = std::make_shared<const Varfuri>(std::move(aplicat.varfuri));
            if (!aplicat.note.isEmpty()) rez.note = aplicat.note.join(QStringLiteral("; "));
        }
        rez.puncte = std::move(pct);
        rez.polilinie = true;
        if (!g->inele.empty()) {
            auto in = std::make_shared<Inele>();
            in->reserve(g->inele.size());
            // The holes are taken relative to the outline's corner, not their own, which keeps
            // them in place inside it.
            for (const auto& r : g->inele)
                in->push_back(deplasat(r, -b[0], -b[1]));
            rez.inele = std::move(in);
        }
    }
    if (f.tip == COTA) {
        // The fallback geometry may lack the orientation code, and the text cannot be measured
        // without it.
        if (!v.contains(QStringLiteral("o"))) v[QStringLiteral("o")] = cod_orient(f.orient);
        rez.text = text_cota(f, v);
    }
    // Kept for as long as the shape is unchanged: no room beyond its fields.
    v.squeeze();
    rez.val = std::make_shared<const ValoriEvaluate>(std::move(v));
    rez.cutie = b;
    if (!err.isEmpty()) rez.erori = uneste_distincte(err);
    return rez;
}

// Files a result in the tables. Corners, notes, texts and errors are written only when there are
// some, so old entries of the name must be gone by now. `r` is taken by value and its parts are
// moved out.
void Calcul::_pune_rezultat(const Forma& f, Rezultat r) {
    const QString& n = f.nume;
    // The cheap signs are tested first; _peste_limita evaluates the shape's values again and is
    // asked last, and only for a shape in error.
    if (r.erori && (r.peste || !in_limita(r.cutie) || _peste_limita(f))) {
        peste_limita.insert(n, 1);
        // A box beyond the limit is none a reader can use: the view frames
        // the drawing without it, and whatever places shapes leaves it.
        if (!in_limita(r.cutie)) r.cutie.fill(std::numeric_limits<double>::quiet_NaN());
    }
    if (r.noduri) noduri.insert(n, std::move(r.noduri));
    if (r.colturi) colturi.insert(n, std::move(r.colturi));
    if (r.note) note.insert(n, std::move(*r.note));
    // The one empty list is shared by reference on this thread only.
    puncte.insert(n, r.puncte ? std::move(r.puncte) : fara_puncte());
    // A polyline has an entry even without holes; for other types the entry is absent.
    if (r.polilinie) inele.insert(n, r.inele ? std::move(r.inele) : fara_inele());
    if (r.text) texte.insert(n, std::move(*r.text));
    val.insert(n, std::move(r.val));
    cutii.insert(n, r.cutie);
    if (r.erori) erori.insert(n, std::move(*r.erori));
}

bool Calcul::_peste_limita(const Forma& f) {
    // What the shape's error came from is asked again: it may have been
    // computed on another thread, and the values its fallback counts as 0
    // are looked at too. Every failure here is remembered, so this costs
    // little beside the shape's own calculation.
    const auto peste = [&](auto&& fa) {
        try {
            _sigur(fa);
        } catch (const PesteLimita&) {
            return true;
        } catch (const formule::EroareFormula&) {
        }
        return false;
    };
    const QString& n = f.nume;
    // The box comes first, as it takes in the geometry and the locked distances. The separate
    // fields and points follow, since an earlier error may have hidden a value beyond the limit.
    if (peste([&] { return _get({'c', n}).cutie; })) return true;
    for (const QString& c : model::campuri_forma(f) + model::MULTIPLICARE())
        if (peste([&] { return _get_numar({'r', n, c}); })) return true;
    for (int i = 0; i < f.puncte.size(); ++i) {
        // Item 3, the radius, is looked at only for a point long enough to carry a corner rule.
        const bool colt = f.puncte.at(i).size() >= 5;
        for (int k = 0; k < (colt ? 4 : 3); ++k)
            if (peste([&] { return _get_numar({'p', n, {}, i, k}); })) return true;
    }
    return false;
}

// ---------------------------------------------------------------------------
// Queries

double Calcul::evalueaza(const QString& text) {
    // Even a query changes the memo, the frames and the base, so evaluations after the pass run
    // one at a time.
    std::lock_guard l(_lacat_eval);
    return _sigur([&] { return _eval(text); });
}

// Gives the message for a field's formula, or nothing when the field is in order; a shape that is
// not in the pass gives nothing too.
std::optional<QString> Calcul::eroare_camp(const QString& forma, const QString& camp) {
    if (!_forme.contains(forma)) return std::nullopt;
    std::lock_guard l(_lacat_eval);
    try {
        _sigur([&] { return _get_numar({'r', forma, camp}); });
    } catch (const formule::EroareFormula& e) {
        return e.mesaj();
    }
    return std::nullopt;
}

double Calcul::valoare(const QString& forma, const QString& camp) const {
    // Reads the finished results without evaluating, so it needs no lock. An unknown shape or
    // field gives 0.
    auto it = val.constFind(forma);
    if (it == val.cend() || !*it) return 0.0;
    return (*it)->value(camp, 0.0);
}

std::optional<LungimiPtr> Calcul::lungime(const QString& nume) const {
    // An empty answer means that no length was stored for the shape yet. The pointer is copied
    // under the lock, so it stays valid if the table changes afterwards.
    std::lock_guard l(_lacat_lungimi);
    auto it = _lungimi.constFind(nume);
    if (it == _lungimi.cend()) return std::nullopt;
    return *it;
}

void Calcul::pune_lungime(const QString& nume, LungimiPtr l) {
    // A length that arrives for a shape this pass does not have is dropped.
    if (!val.contains(nume)) return;
    std::lock_guard g(_lacat_lungimi);
    _lungimi.insert(nume, std::move(l));
}

Calcul::Tabel<LungimiPtr> Calcul::lungimi() const {
    std::lock_guard l(_lacat_lungimi);
    return _lungimi;
}

std::vector<Contur> Calcul::contururi(const Forma& f) const {
    const QString& n = f.nume;
    const ValoriPtr& v = val.value(n);
    if (!v) throw Eroare(QStringLiteral("calcul: '%1' is not in the pass").arg(n));
    const VarfuriPtr p = puncte.value(n, fara_puncte());
    const auto itt = texte.constFind(n);
    // The calculated text wins, as for dimensions; other shapes have no entry and use the text
    // they carry.
    const QString& text = itt != texte.cend() ? *itt : f.text;
    const InelePtr in = inele.value(n);
    static const Inele fara;
    const auto baza = geometrie::contururi(f.tip, *v, *p, f.inchisa, text, in ? *in : fara, f.font);
    const auto inst = geometrie::instante(*v);
    std::vector<Contur> r;
    r.reserve(inst.size() * baza.size());
    // One contour for each pair of copy and base contour, copy by copy: 3 copies of a shape with 2
    // contours give 6, the first two belonging to the first copy.
    for (const auto& o : inst)
        for (const auto& c : baza) {
            Contur k;
            k.inchisa = c.inchisa;
            k.puncte.reserve(c.puncte.size());
            for (const auto& q : c.puncte)
                k.puncte.push_back({q.x + o.x, q.y + o.y});
            r.push_back(std::move(k));
        }
    return r;
}

// ---------------------------------------------------------------------------
// Freeing

namespace {

// One thread frees the passes handed to `elibereaza`, in order.
class Eliberator {
public:
    struct Lucru {
        // Members go in reverse order: the pass before what it reads.
        std::shared_ptr<const void> pastrat;
        std::unique_ptr<Calcul> pas;
    };

    // The thread starts with the first pass handed over, and the static's destructor ends it at
    // program exit.
    static Eliberator& unul() {
        static Eliberator e;
        return e;
    }

    void da(Lucru l) {
        {
            std::lock_guard g(m_);
            // A thread that cannot keep up frees on the caller's instead of piling up.
            if (coada_.size() < 16) {
                coada_.push_back(std::move(l));
                cv_.notify_one();
                return;
            }
        }
        // Reached when the queue is full and with the lock already released, so freeing here does
        // not hold up the thread. `pastrat` goes after it, when `l` itself ends.
        l.pas.reset();
    }

    ~Eliberator() {
        {
            // The flag is set under the lock, so the thread cannot miss it between testing its
            // condition and falling asleep. The join then waits until the queue has been emptied.
            std::lock_guard g(m_);
            gata_ = true;
        }
        cv_.notify_one();
        fir_.join();
    }

private:
    // Freeing a large pass uses the shared thread pool: built first, the pool
    // is torn down at exit only after this thread has finished its queue.
    Eliberator() : fir_(porneste(this)) {}
    static std::thread porneste(Eliberator* e) {
        // The empty job is there to bring the pool into being before the thread starts.
        pe_toate_firele([] {});
        return std::thread([e] { e->ruleaza(); });
    }

    void ruleaza() {
        std::unique_lock g(m_);
        while (true) {
            cv_.wait(g, [this] { return gata_ || !coada_.empty(); });
            // Waking to an empty queue can only mean the end was asked for; while there is work
            // left, it is done first even then.
            if (coada_.empty()) return;
            Lucru l = std::move(coada_.front());
            coada_.pop_front();
            // The lock is released while a pass is freed, so that `da` does not make its caller
            // wait for that.
            g.unlock();
            l.pas.reset();
            l.pastrat.reset();
            g.lock();
        }
    }

    std::mutex m_;
    std::condition_variable cv_;
    std::deque<Lucru> coada_;
    bool gata_ = false;
    // Declared last on purpose: members are built in this order, so the mutex, the condition and
    // the queue exist before the thread that uses them starts.
    std::thread fir_;
};

} // namespace

// Takes over a pass and returns without waiting for it to be freed, unless the queue is full.
// `pastrat` holds whatever the pass still reads from and is released after it.
void elibereaza(std::unique_ptr<Calcul> pas, std::shared_ptr<const void> pastrat) {
    Eliberator::unul().da({std::move(pastrat), std::move(pas)});
}

} // namespace calcul
