/*
 * Turns the rows of a variant table into recalculated drawings and back into stored JSON. Rows
 * come out of the document through `randuri`, each one is applied to a private copy by `editor`,
 * and `erori`, `marime` and `_cutie` then read that copy's calculated results. `in_json` and
 * `sectiune` go the other way. Piece counts given as text share one number parser, but there are
 * two readings of it: a lenient one that falls back to 1 and a strict one that refuses, so a
 * refused text can be kept and explained.
 */
#include "variante/variante.h"

#include "baza/numere.h"
#include "editor/editor.h"
#include "editor/reguli.h"
#include "formule/formule.h"
#include "limbi/limbi.h"

#include <QRegularExpression>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace variante {

using model::Json;

namespace {

std::string u8(const QString& s) {
    return s.toStdString();
}

// The entry of `k`, or null.
template <class T> const T* cauta(const calcul::Tabel<T>& t, const QString& k) {
    // The result points into the table itself, so use it before the table changes or goes away.
    auto it = t.constFind(k);
    return it == t.cend() ? nullptr : &*it;
}

// A `copie_de` that is set but empty still means an ordinary shape.
bool e_copie(const model::Forma& f) {
    return f.copie_de && !f.copie_de->isEmpty();
}

// Optional sign, digits with an optional point, an optional exponent: no
// "inf", "nan", hex floats or digit separators, which the C library and
// Qt accept.
const QRegularExpression& NUMAR() {
    // "5.", ".5" and "-1e3" match; a lone "." does not, because one side of the point needs a
    // digit.
    static const QRegularExpression r(
        QStringLiteral("\\A[+-]?(?:[0-9]+\\.?[0-9]*|\\.[0-9]+)(?:[eE][+-]?[0-9]+)?\\z"));
    return r;
}

// The pattern settles the syntax first, so the conversion below only has to produce the value. The
// result can be infinite, and callers that need a finite number must test for it.
std::optional<double> citeste_numar(const QString& text) {
    const QString t = text.trimmed();
    if (!NUMAR().match(t).hasMatch()) return std::nullopt;
    const std::string s = t.toStdString();
    const char* p = s.c_str();
    // `from_chars` takes a leading minus but rejects a plus.
    if (*p == '+') ++p;
    double v = 0;
    auto [fin, ec] = std::from_chars(p, s.c_str() + s.size(), v);
    // `from_chars` reports overflow and underflow with the same code and leaves `v` untouched, so
    // the direction has to be found separately.
    if (ec == std::errc::result_out_of_range) {
        // Too large is infinite, too small is zero, as the dynamic language
        // reads them; 400 nines have no exponent and are still too large.
        const bool negativ = t.startsWith(u'-');
        if (numere::real_din_text(t)) return negativ ? -0.0 : 0.0;
        return negativ ? -std::numeric_limits<double>::infinity()
                       : std::numeric_limits<double>::infinity();
    }
    if (ec != std::errc() || fin != s.c_str() + s.size()) return std::nullopt;
    return v;
}

} // namespace

const QSet<QString>& ANTET_NUME() {
    static const QSet<QString> s = {QStringLiteral("nume"),        QStringLiteral("denumire"),
                                    QStringLiteral("varianta"),    QStringLiteral("name"),
                                    QStringLiteral("variant"),     QStringLiteral("nom"),
                                    QStringLiteral("nombre"),      QStringLiteral("nome"),
                                    QStringLiteral("bezeichnung"), QStringLiteral("nazwa")};
    return s;
}

// Words are listed already folded: "Stück" stands here as "stuck" and "ilość" as "ilosc". A new
// word must be added the same way.
const QSet<QString>& ANTET_BUC() {
    static const QSet<QString> s = {
        QStringLiteral("buc"),       QStringLiteral("bucati"),   QStringLiteral("bucata"),
        QStringLiteral("cantitate"), QStringLiteral("pcs"),      QStringLiteral("pieces"),
        QStringLiteral("qty"),       QStringLiteral("quantity"), QStringLiteral("cantidad"),
        QStringLiteral("quantite"),  QStringLiteral("quantita"), QStringLiteral("quantidade"),
        QStringLiteral("menge"),     QStringLiteral("anzahl"),   QStringLiteral("stuck"),
        QStringLiteral("szt"),       QStringLiteral("ilosc")};
    return s;
}

// ---------------------------------------------------------------------------
// The variant table

Json in_json(const Rand& r) {
    // The JSON type of "buc" carries meaning: a number is a usable count, a string is a refused
    // one. `randuri` passes the string back through `seteaza_buc`, so a typo such as "12o"
    // survives saving and loading.
    Json o = Json::object();
    o["nume"] = u8(r.nume);
    // What could not be read stays as written, not as a count it never was.
    if (r.buc_scris.isEmpty())
        o["buc"] = r.buc;
    else
        o["buc"] = u8(r.buc_scris);
    Json v = Json::object();
    for (const auto& [k, t] : r.val)
        v[u8(k)] = u8(t);
    o["val"] = std::move(v);
    return o;
}

Json sectiune(const std::vector<Rand>& randuri) {
    // `randuri` finds no list in the empty object and gives no rows, so the empty table also
    // survives the round trip.
    if (randuri.empty()) return Json::object();
    Json l = Json::array();
    for (const Rand& r : randuri)
        l.push_back(in_json(r));
    Json o = Json::object();
    o["randuri"] = std::move(l);
    return o;
}

QStringList campuri_text(const model::Document& doc) {
    QStringList r;
    QSet<QString> vazute;
    for (const model::FormaPtr& f : doc.forme) {
        // The search for a brace is a cheap test that spares most plain texts the pattern match.
        if (f->tip != model::TEXT || e_copie(*f) || !f->text.contains(u'{')) continue;
        auto it = CAMP.globalMatch(f->text);
        while (it.hasNext()) {
            const QString n = it.next().captured(1);
            if (!vazute.contains(n)) {
                vazute.insert(n);
                r.append(n);
            }
        }
    }
    return r;
}

QStringList coloane(const model::Document& doc) {
    QStringList r;
    // The set does two jobs: it drops a repeated variable name, and it keeps out text fields that
    // already have a column. Variables L and H with a text "{L} {cod}" give L, H, cod.
    QSet<QString> variabile;
    for (const model::Variabila& v : doc.variabile) {
        if (variabile.contains(v.nume)) continue;
        variabile.insert(v.nume);
        r.append(v.nume);
    }
    for (const QString& n : campuri_text(doc))
        if (!variabile.contains(n)) r.append(n);
    return r;
}

// With repeated names the first variable wins, as in `coloane`.
QString implicit(const model::Document& doc, const QString& col) {
    for (const model::Variabila& v : doc.variabile)
        if (v.nume == col) return v.formula;
    return QString();
}

std::vector<Rand> randuri(const model::Document& doc) {
    std::vector<Rand> r;
    if (!doc.variante.is_object()) return r;
    auto l = doc.variante.find("randuri");
    if (l == doc.variante.end() || !l->is_array()) return r;
    for (const Json& s : *l) {
        if (!s.is_object()) continue;
        Rand x;
        // A missing "nume" or "buc" leaves the defaults of `Rand`: an empty name and one piece.
        if (auto n = s.find("nume"); n != s.end()) x.nume = model::ca_text(*n);
        if (auto b = s.find("buc"); b != s.end()) {
            // A text as typed keeps its typo; anything else reads as a count.
            if (b->is_string())
                seteaza_buc(x, QString::fromStdString(b->get_ref<const std::string&>()));
            else
                x.buc = _buc(*b);
        }
        if (auto v = s.find("val"); v != s.end() && v->is_object())
            for (auto it = v->begin(); it != v->end(); ++it)
                x.val.seteaza(QString::fromStdString(it.key()), model::ca_text(it.value()));
        r.push_back(std::move(x));
    }
    return r;
}

int64_t _buc(double v) {
    if (!std::isfinite(v)) return 1;
    // Ties go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
    const double r = numere::rotunjeste_par(v);
    if (r <= 0) return 0;
    // 2^63 is the first double past the largest count.
    if (r >= 9223372036854775808.0) return std::numeric_limits<int64_t>::max();
    // The cast is defined only because the tests above leave a finite value from 1 to below 2^63.
    return static_cast<int64_t>(r);
}

namespace {

// A piece count as written, commas as points: none when it is no number.
std::optional<double> numar_buc(const QString& v) {
    // "2,5" is read as 2.5. A comma is never a thousands separator: "1,000" is one, and "1.000,5"
    // has two points and is no number.
    QString t = v;
    t.replace(u',', u'.');
    return citeste_numar(t);
}

} // namespace

// The sign is tested before rounding and the limit after it: "-0.4" is refused although it would
// round to 0, while "5000.4" is accepted as 5000.
std::optional<int64_t> buc_citit(const QString& v) {
    const auto x = numar_buc(v);
    if (!x || !std::isfinite(*x) || *x < 0) return std::nullopt;
    const int64_t b = _buc(*x);
    if (b > MAX_BUCATI) return std::nullopt;
    return b;
}

// Unlike `buc_citit`, this never refuses: "abc" gives 1, "-3" gives 0 and "9999" stays 9999, past
// MAX_BUCATI.
int64_t _buc(const QString& v) {
    const auto x = numar_buc(v);
    return x ? _buc(*x) : 1;
}

QString buc_refuzat(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty() || buc_citit(t)) return {};
    const limbi::Valori v = {{"v", t}, {"m", static_cast<long long>(MAX_BUCATI)}};
    // The tests run from the least readable to the most: "-1e400" is minus infinity and is
    // reported as below 0, and whatever passes them all can only have exceeded MAX_BUCATI.
    const std::optional<double> x = numar_buc(t);
    if (!x) return limbi::tr("{v} is not a number of pieces: write a whole number, 0 or more.", v);
    if (*x < 0) return limbi::tr("{v} is below 0: write a whole number of pieces, 0 or more.", v);
    // A number too large to hold is said so, not called a non-number.
    if (std::isinf(*x)) return limbi::tr("{v} is too large for a number of pieces.", v);
    return limbi::tr("{v} pieces are more than can be made at once: write at most {m}.", v);
}

// Both fields are written every time, so a good count clears an earlier refused text. "7000" gives
// `buc` 0 and keeps "7000"; "12" gives 12 and an empty `buc_scris`.
void seteaza_buc(Rand& r, const QString& text) {
    const QString t = text.trimmed();
    const auto b = t.isEmpty() ? std::optional<int64_t>(1) : buc_citit(t);
    r.buc = b.value_or(0);
    r.buc_scris = b ? QString() : t;
}

int64_t _buc(const Json& v) {
    switch (v.type()) {
    case Json::value_t::string:
        return _buc(QString::fromStdString(v.get_ref<const std::string&>()));
    // A whole number is read as its text would be: through a double.
    case Json::value_t::number_integer:
        // Above 2^53 neighbouring whole numbers merge: 9007199254740993 becomes 9007199254740992.
        return _buc(static_cast<double>(v.get<int64_t>()));
    case Json::value_t::number_unsigned:
        return _buc(static_cast<double>(v.get<uint64_t>()));
    case Json::value_t::number_float:
        return _buc(v.get<double>());
    default:
        return _buc(model::ca_text(v));
    }
}

QString nume_rand(const Rand& r, int64_t k) {
    const QString n = r.nume.trimmed();
    if (!n.isEmpty()) return n;
    return limbi::tr("Variant {k}", {{"k", static_cast<long long>(k)}});
}

// The order matters: forbidden characters are replaced, then the edges trimmed, then the device
// names checked on the final text. Different texts can end up equal, as "a/b" and "a:b" both give
// "a_b", so uniqueness is left to the caller.
QString nume_fisier(const QString& text) {
    static const QRegularExpression rele(QStringLiteral("[\\\\/:*?\"<>|\\x{0}-\\x{1f}]+"));
    QString t = text;
    t.replace(rele, QStringLiteral("_"));
    qsizetype a = 0, b = t.size();
    auto margine = [](QChar c) { return c == u' ' || c == u'.'; };
    while (a < b && margine(t[a]))
        ++a;
    while (b > a && margine(t[b - 1]))
        --b;
    t = t.mid(a, b - a);
    // Reached by an empty text or one of only blanks and points, such as "..".
    if (t.isEmpty()) return QStringLiteral("varianta");
    // Windows opens a device for these stems, whatever follows the first
    // point, and the file would be reported as written while lost.
    static const QRegularExpression dispozitiv(
        QStringLiteral("\\A(?:CON|PRN|AUX|NUL|COM[1-9]|LPT[1-9])\\z"),
        QRegularExpression::CaseInsensitiveOption);
    const qsizetype p = t.indexOf(u'.');
    const QString stem = p < 0 ? t : t.left(p);
    // The underscore goes before the first point, since only the stem counts: "con.v2" becomes
    // "con_.v2", while "console" is left alone.
    if (dispozitiv.match(stem).hasMatch()) t.insert(stem.size(), u'_');
    return t;
}

// ---------------------------------------------------------------------------
// Applying a row

std::unique_ptr<editor::Editor> editor(const model::Document& doc, const Rand& rand) {
    // The trip through the dictionary form gives a document of its own, so the edits below do not
    // reach `doc`.
    auto copie = std::make_shared<model::Document>(model::Document::from_dict(doc.to_dict()));
    DictOrdonat<QString, QString> val;
    for (const auto& [k, t] : rand.val)
        val.seteaza(k, t.trimmed());
    for (model::Variabila& v : copie->variabile) {
        const QString* c = val.gaseste(v.nume);
        // An empty cell keeps the drawing's own formula.
        if (!c || c->isEmpty()) continue;
        // A cell may use the variable's own name for its former formula, which would otherwise
        // refer to itself. With L = "100+20", the cell "L*2" becomes "(100+20)*2", which is 240;
        // without the parentheses it would be 140.
        v.formula =
            formule::redenumeste(*c, v.nume, QStringLiteral("(") + v.formula + QStringLiteral(")"));
    }
    auto ed = std::make_unique<editor::Editor>();
    // Loading has to follow the new formulas and come before the texts, which are filled from
    // `ed->calc`.
    ed->_incarca(copie, std::nullopt);

    QSet<QString> schimbate;
    const calcul::Calcul& c = *ed->calc;
    for (const model::FormaPtr& f : ed->doc->forme) {
        // The same test as in `campuri_text`, so the fields offered as columns are the ones filled
        // here.
        if (f->tip != model::TEXT || e_copie(*f) || !f->text.contains(u'{')) continue;
        QString nou;
        qsizetype dupa = 0;
        auto it = CAMP.globalMatch(f->text);
        while (it.hasNext()) {
            const auto m = it.next();
            // Matching runs over the original text, so braces brought in by a cell are not
            // expanded again.
            nou += QStringView(f->text).mid(dupa, m.capturedStart() - dupa);
            const QString n = m.captured(1);
            // A calculated variable comes first, then a cell that is not empty; a field with
            // neither stays as written, braces included.
            if (const double* x = cauta(c.var, n))
                nou += formule::fmt(*x);
            else if (const QString* t = val.gaseste(n); t && !t->isEmpty())
                nou += *t;
            else
                nou += m.captured(0);
            dupa = m.capturedEnd();
        }
        nou += QStringView(f->text).mid(dupa);
        if (nou != f->text) {
            f->text = nou;
            schimbate.insert(f->nume);
        }
    }
    if (!schimbate.isEmpty()) {
        // Rule copies were skipped above, so `schimbate` does not name them; with rules present
        // everything is recalculated.
        if (reguli::are_reguli(*ed->doc))
            ed->recalculeaza();
        else
            ed->recalculeaza(schimbate, false);
    }
    return ed;
}

QStringList erori(const editor::Editor& ed) {
    QStringList r;
    const calcul::Calcul& c = *ed.calc;
    // A failing variable hides the shape errors, many of which may only follow from it. Walking
    // the document's list instead of the table gives the messages in drawing order.
    if (!c.var_erori.empty()) {
        QSet<QString> vazute;
        for (const model::Variabila& v : ed.doc->variabile)
            if (const QString* e = cauta(c.var_erori, v.nume); e && !vazute.contains(v.nume)) {
                vazute.insert(v.nume);
                r.append(v.nume + QStringLiteral(": ") + *e);
            }
        return r;
    }
    for (const model::FormaPtr& f : ed.doc->forme)
        if (const QString* e = cauta(c.erori, f->nume))
            r.append(f->nume + QStringLiteral(": ") + *e);
    return r;
}

std::optional<calcul::Cutie> _cutie(const editor::Editor& ed, const QStringList& nume) {
    const QSet<QString> alese(nume.begin(), nume.end());
    QSet<QString> vizibile;
    for (const model::Layer& l : ed.doc->layere)
        if (l.vizibil) vizibile.insert(l.nume);
    std::optional<calcul::Cutie> r;
    auto ia = [&](const model::Forma& f) {
        if (!vizibile.contains(f.layer) || f.tip == model::COTA || f.tip == QLatin1String("unghi"))
            return;
        const calcul::Cutie* b = cauta(ed.calc->cutii, f.nume);
        if (!b) return;
        // The first box starts the union; starting from zeros would stretch it to the origin.
        // Boxes (0, 0, 10, 5) and (20, -2, 30, 4) give (0, -2, 30, 5).
        if (!r) {
            r = *b;
            return;
        }
        (*r)[0] = std::min((*r)[0], (*b)[0]);
        (*r)[1] = std::min((*r)[1], (*b)[1]);
        (*r)[2] = std::max((*r)[2], (*b)[2]);
        (*r)[3] = std::max((*r)[3], (*b)[3]);
    };
    if (reguli::are_reguli(*ed.doc)) {
        // Copies are found through the name of their source, which takes a pass over all shapes.
        // Each copy is still tested against its own layer.
        for (const model::FormaPtr& f : ed.doc->forme)
            if (alese.contains(f->nume) || (e_copie(*f) && alese.contains(*f->copie_de))) ia(*f);
    } else {
        // Without copy rules only the named shapes count: looking them up
        // keeps a layout of many pieces linear.
        for (const QString& n : alese)
            if (const model::Forma* f = ed.doc->forma(n)) ia(*f);
    }
    return r;
}

std::optional<std::pair<double, double>> marime(const editor::Editor& ed) {
    QStringList toate_;
    for (const model::FormaPtr& f : ed.doc->forme)
        toate_.append(f->nume);
    const auto c = _cutie(ed, toate_);
    // Nothing visible with a box gives no size, which is not the same as a size of zero.
    if (!c) return std::nullopt;
    return std::pair{(*c)[2] - (*c)[0], (*c)[3] - (*c)[1]};
}

} // namespace variante
