// Attribute texts to numbers, lengths, matrices, styles and colours. Hand
// scanners throughout: a pattern engine that recurses per repetition would
// overflow the stack on one long number or comment.

#include "limbi/limbi.h"
#include "schimb/import_vector.h"
#include "schimb/import_vector_intern.h"

#include <QColor>
#include <QSet>
#include <charconv>
#include <cmath>
#include <numbers>
#include <string_view>

namespace import_vector {

const DictOrdonat<QString, double>& _MM() {
    static const DictOrdonat<QString, double> t = {{QStringLiteral("mm"), 1.0},
                                                   {QStringLiteral("cm"), 10.0},
                                                   {QStringLiteral("in"), 25.4},
                                                   {QStringLiteral("pt"), 25.4 / 72},
                                                   {QStringLiteral("pc"), 25.4 / 6},
                                                   {QStringLiteral("px"), 25.4 / 96},
                                                   {QString(), 25.4 / 96}};
    return t;
}

const QStringList& _MOSTENITE() {
    static const QStringList t = {"fill",         "stroke",         "fill-rule",   "visibility",
                                  "fill-opacity", "stroke-opacity", "stroke-width"};
    return t;
}

namespace intern {

bool cifra(QChar c) {
    return c >= u'0' && c <= u'9';
}

qsizetype numar_la(QStringView t, qsizetype i) {
    const qsizetype n = t.size();
    qsizetype j = i;
    if (j < n && (t[j] == u'+' || t[j] == u'-')) ++j;
    const qsizetype c0 = j;
    while (j < n && cifra(t[j]))
        ++j;
    if (j > c0) {
        if (j < n && t[j] == u'.') {
            ++j;
            while (j < n && cifra(t[j]))
                ++j;
        }
    } else {
        if (j + 1 < n && t[j] == u'.' && cifra(t[j + 1])) {
            j += 2;
            while (j < n && cifra(t[j]))
                ++j;
        } else
            return 0;
    }
    if (j < n && (t[j] == u'e' || t[j] == u'E')) {
        qsizetype k = j + 1;
        if (k < n && (t[k] == u'+' || t[k] == u'-')) ++k;
        if (k < n && cifra(t[k])) {
            while (k < n && cifra(t[k]))
                ++k;
            j = k;
        }
    }
    return j - i;
}

std::optional<double> float_text(QStringView t) {
    t = t.trimmed();
    if (t.isEmpty()) return std::nullopt;
    // A path holds millions of numbers: short ones are copied on the stack.
    char scurt[64];
    QByteArray lung;
    const char* p = scurt;
    if (t.size() < qsizetype(sizeof scurt)) {
        for (qsizetype i = 0; i < t.size(); ++i) {
            const char16_t u = t[i].unicode();
            scurt[i] = u < 128 ? static_cast<char>(u) : '?';
        }
    } else {
        lung = t.toLatin1();
        p = lung.constData();
    }
    const std::string_view b(p, static_cast<size_t>(t.size()));
    const char* e = p + b.size();
    if (*p == '+') ++p;
    double v = 0;
    const auto [rest, ec] = std::from_chars(p, e, v);
    if (rest != e) return std::nullopt;
    if (ec == std::errc::result_out_of_range) {
        // Overflow reads as infinity, as it would anywhere else; it is refused later.
        const bool mic = b.find("e-") != b.npos || b.find("E-") != b.npos;
        const bool minus = b.front() == '-';
        v = mic ? (minus ? -0.0 : 0.0)
                : (minus ? -std::numeric_limits<double>::infinity()
                         : std::numeric_limits<double>::infinity());
    } else if (ec != std::errc())
        return std::nullopt;
    // Only decimal forms: from_chars would take "inf" and "nan" too.
    for (const char* q = p; q < e; ++q)
        if (!(std::isdigit(static_cast<unsigned char>(*q)) || *q == '.' || *q == 'e' || *q == 'E' ||
              *q == '-' || *q == '+'))
            return std::nullopt;
    return v;
}

[[noreturn]] void nu_e_numar(QStringView t) {
    throw EroareSvg(limbi::tr("{text} is not a number", {{"text", t.left(40).toString()}}));
}

[[noreturn]] void prea_putine(QStringView t) {
    throw EroareSvg(limbi::tr("{text} has too few numbers", {{"text", t.left(40).toString()}}));
}

[[noreturn]] void nefinit(QStringView t) {
    throw EroareNefinit(
        limbi::tr("{text} is not a finite number", {{"text", t.left(40).toString()}}));
}

double finit(QStringView t) {
    const std::optional<double> v = float_text(t);
    if (!v) nu_e_numar(t);
    if (!std::isfinite(*v)) nefinit(t);
    return *v;
}

bool spatiu(QChar c) {
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f';
}

// The unit that begins at `i`: letters or percent signs, with nothing but
// white space after them; none when anything else follows, or the unit is
// none SVG knows.
std::optional<QStringView> unitate_la(QStringView t, qsizetype i) {
    const qsizetype u0 = i;
    while (i < t.size() && (t[i].isLetter() || t[i] == u'%'))
        ++i;
    const QStringView u = t.mid(u0, i - u0);
    while (i < t.size() && spatiu(t[i]))
        ++i;
    if (i < t.size()) return std::nullopt;
    static const char* const stiute[] = {"", "px", "pt", "pc", "in", "cm", "mm", "em", "ex", "%"};
    for (const char* k : stiute)
        if (u.compare(QLatin1String(k), Qt::CaseInsensitive) == 0) return u;
    return std::nullopt;
}

void declaratii(QStringView corp, Stil& r) {
    for (QStringView bucata : corp.tokenize(u';')) {
        const qsizetype k = bucata.indexOf(u':');
        if (k < 0) continue;
        r.insert(bucata.left(k).trimmed().toString(), bucata.mid(k + 1).trimmed().toString());
    }
}

Stil declaratii(QStringView corp) {
    Stil r;
    declaratii(corp, r);
    return r;
}

} // namespace intern

using namespace intern;

QString _local(const QString& tag) {
    const qsizetype k = tag.lastIndexOf(u'}');
    return k < 0 ? tag : tag.mid(k + 1);
}

std::optional<double> _lungime(const std::optional<QString>& text, std::optional<double> implicit) {
    if (!text) return implicit;
    const QStringView t(*text);
    qsizetype i = 0;
    while (i < t.size() && spatiu(t[i]))
        ++i;
    const qsizetype n0 = i;
    if (i < t.size() && (t[i] == u'+' || t[i] == u'-')) ++i;
    const qsizetype c0 = i;
    while (i < t.size() && (cifra(t[i]) || t[i] == u'.'))
        ++i;
    if (i == c0) {
        if (t.trimmed() == u"auto") return implicit;
        nu_e_numar(t);
    }
    if (i < t.size() && (t[i] == u'e' || t[i] == u'E')) {
        qsizetype k = i + 1;
        if (k < t.size() && (t[k] == u'+' || t[k] == u'-')) ++k;
        if (k < t.size() && cifra(t[k])) {
            while (k < t.size() && cifra(t[k]))
                ++k;
            i = k;
        }
    }
    const QStringView run = t.mid(n0, i - n0);
    while (i < t.size() && spatiu(t[i]))
        ++i;
    // "10zz" is no length, never ten pixels.
    const std::optional<QStringView> unitate = unitate_la(t, i);
    if (!unitate) nu_e_numar(t);
    if (*unitate == u"%") return implicit;
    const double v = finit(run);
    // Only the table's own spelling has its factor: "10MM" stays pixels.
    const double* k = _MM().gaseste(unitate->toString());
    return v * (k ? *k : 25.4 / 96);
}

Valoare _valoare(const std::optional<QString>& text) {
    if (!text) return {};
    const QStringView t(*text);
    qsizetype i = 0;
    while (i < t.size() && spatiu(t[i]))
        ++i;
    const qsizetype l = numar_la(t, i);
    if (l == 0) return {Valoare::STRICAT};
    if (!unitate_la(t, i + l)) return {Valoare::STRICAT};
    const std::optional<double> v = float_text(t.mid(i, l));
    if (!v) return {Valoare::STRICAT};
    if (!std::isfinite(*v)) return {Valoare::NEFINIT};
    return {Valoare::NUMAR, *v};
}

double _numar(const std::optional<QString>& text, double implicit) {
    const Valoare v = _valoare(text);
    return v.fel == Valoare::NUMAR ? v.v : implicit;
}

Matrice _transform(const std::optional<QString>& text) {
    Matrice m = ID;
    if (!text) return m;
    const QStringView t(*text);
    if (t.trimmed() == u"none") return m;
    const qsizetype n = t.size();
    auto rau = [&]() -> void {
        throw EroareSvg(
            limbi::tr("{text} is not a transform list", {{"text", t.left(40).toString()}}));
    };
    auto peste_spatii = [&](qsizetype& k) {
        while (k < n && spatiu(t[k]))
            ++k;
    };
    qsizetype i = 0;
    peste_spatii(i);
    for (bool primul = true;; primul = false) {
        if (!primul)
            while (i < n && (spatiu(t[i]) || t[i] == u','))
                ++i;
        if (i >= n) break;
        const qsizetype i0 = i;
        while (i < n && t[i].unicode() < 128 && t[i].isLetter())
            ++i;
        const QStringView nume = t.mid(i0, i - i0);
        peste_spatii(i);
        if (nume.isEmpty() || i >= n || t[i] != u'(') rau();
        ++i;
        std::vector<double> p;
        peste_spatii(i);
        while (i < n && t[i] != u')') {
            if (!p.empty()) {
                // Numbers apart by white space and one comma, or run together
                // where the next begins with its sign or point.
                peste_spatii(i);
                if (i < n && t[i] == u',') {
                    ++i;
                    peste_spatii(i);
                    if (i < n && t[i] == u')') rau();
                }
                if (i < n && t[i] == u')') break;
            }
            const qsizetype l = numar_la(t, i);
            if (l == 0) rau();
            const qsizetype e = i + l;
            if (e < n && !(spatiu(t[e]) || t[e] == u',' || t[e] == u')' || t[e] == u'+' ||
                           t[e] == u'-' || t[e] == u'.'))
                rau();
            p.push_back(finit(t.mid(i, l)));
            i = e;
        }
        if (i >= n) rau();
        ++i;
        const size_t k = p.size();
        const double a = k ? p[0] * std::numbers::pi / 180 : 0.0;
        Matrice u;
        if (nume == u"matrix" && k == 6)
            u = Matrice{p[0], p[1], p[2], p[3], p[4], p[5]};
        else if (nume == u"translate" && (k == 1 || k == 2))
            u = Matrice{1, 0, 0, 1, p[0], k == 2 ? p[1] : 0.0};
        else if (nume == u"scale" && (k == 1 || k == 2))
            u = Matrice{p[0], 0, 0, k == 2 ? p[1] : p[0], 0, 0};
        else if (nume == u"rotate" && (k == 1 || k == 3)) {
            const Matrice r{std::cos(a), std::sin(a), -std::sin(a), std::cos(a), 0, 0};
            u = k == 3 ? compune(compune({1, 0, 0, 1, p[1], p[2]}, r), {1, 0, 0, 1, -p[1], -p[2]})
                       : r;
        } else if (nume == u"skewX" && k == 1)
            u = Matrice{1, 0, std::tan(a), 1, 0, 0};
        else if (nume == u"skewY" && k == 1)
            u = Matrice{1, std::tan(a), 0, 1, 0, 0};
        else
            rau();
        m = compune(m, u);
    }
    return m;
}

// ---- styles ----

namespace {

// Each class name of the element's "class" attribute, in attribute order.
template <typename F> void fiecare_clasa(const Element& e, F&& f) {
    const QString* c = e.atribut(QStringLiteral("class"));
    if (!c) return;
    const QStringView t(*c);
    for (qsizetype i = 0; i < t.size();) {
        while (i < t.size() && t[i].isSpace())
            ++i;
        const qsizetype i0 = i;
        while (i < t.size() && !t[i].isSpace())
            ++i;
        if (i > i0) f(t.mid(i0, i - i0));
    }
}

// The properties the reader takes from a style sheet: its presentation
// attributes. A rule's other declarations are never kept.
const QSet<QString>& proprietati_citite() {
    static const QSet<QString> t = {"fill",         "stroke",       "fill-rule",
                                    "display",      "visibility",   "opacity",
                                    "fill-opacity", "stroke-width", "stroke-opacity"};
    return t;
}

// The selector texts a rule may have and apply: "." and a class, "#" and an
// id, of the document's own elements.
QSet<QString> selectori_folositi(const Arbore& a) {
    QSet<QString> r;
    for (const Element& e : a.el) {
        fiecare_clasa(e, [&](QStringView nume) { r.insert(u'.' + nume.toString()); });
        if (const QString* id = e.atribut(QStringLiteral("id")); id && !id->isEmpty())
            r.insert(u'#' + *id);
    }
    return r;
}

} // namespace

Css _css(const Arbore& a, int64_t* pasi) {
    Css r;
    int64_t pas = 0;
    std::optional<QSet<QString>> folositi;
    for (const Element& e : a.el) {
        if (e.local != u"style" || !e.text || e.text->isEmpty()) continue;
        if (!folositi) folositi = selectori_folositi(a);
        // Comments out, shortest runs; once one is left open, no later one closes.
        QString t;
        const QString& s = *e.text;
        const bool comentarii = s.contains(QStringLiteral("/*"));
        if (comentarii) t.reserve(s.size());
        bool deschis = false;
        for (qsizetype i = 0; comentarii && i < s.size();) {
            ++pas;
            if (!deschis && s[i] == u'/' && i + 1 < s.size() && s[i + 1] == u'*') {
                const qsizetype z = s.indexOf(QStringLiteral("*/"), i + 2);
                pas += (z < 0 ? s.size() : z) - i;
                if (z >= 0) {
                    i = z + 2;
                    continue;
                }
                deschis = true;
            }
            t += s[i++];
        }
        // The rules "([^{}]+)\{([^}]*)\}", left to right, in one pass: a
        // selector group is a run without braces up to a "{", its body all up
        // to the next "}" (a "{" included); a run that meets "}" first is no
        // rule's. Each search for a "}" starts past the last one found.
        const QStringView v = comentarii ? QStringView(t) : QStringView(s);
        const qsizetype n = v.size();
        qsizetype i = 0;
        while (i < n) {
            ++pas;
            if (v[i] == u'{' || v[i] == u'}') {
                ++i;
                continue;
            }
            const qsizetype inceput = i;
            while (i < n && v[i] != u'{' && v[i] != u'}')
                ++i;
            pas += i - inceput;
            if (i == n) break;
            if (v[i] == u'}') {
                ++i;
                continue;
            }
            const qsizetype inchis = v.indexOf(u'}', i + 1);
            pas += (inchis < 0 ? n : inchis) - i;
            if (inchis < 0) break;
            const QStringView corp = v.mid(i + 1, inchis - i - 1);
            std::optional<Stil> d;
            for (QStringView sel : v.mid(inceput, i - inceput).split(u',')) {
                sel = sel.trimmed();
                ++pas;
                if (sel.isEmpty() || !folositi->contains(sel.toString())) continue;
                if (!d) {
                    d = declaratii(corp);
                    pas += corp.size();
                    d->removeIf(
                        [](const auto& x) { return !proprietati_citite().contains(x.key()); });
                }
                Stil& intrare = r[sel.toString()];
                for (auto it = d->begin(); it != d->end(); ++it)
                    intrare.insert(it.key(), it.value());
            }
            i = inchis + 1;
        }
    }
    if (pasi) *pasi = pas;
    return r;
}

Stil _stil(const Element& el, const Css& css, const Stil& parinte) {
    Stil r;
    for (const QString& n : _MOSTENITE())
        if (auto it = parinte.find(n); it != parinte.end()) r.insert(n, it.value());
    if (!css.isEmpty()) {
        // One key text for every lookup: this runs once per element.
        thread_local QString cheie;
        auto adauga = [&](QChar semn, QStringView nume) {
            cheie.resize(0);
            cheie.append(semn);
            cheie.append(nume);
            if (auto it = css.find(cheie); it != css.end())
                for (auto d = it->begin(); d != it->end(); ++d)
                    r.insert(d.key(), d.value());
        };
        fiecare_clasa(el, [&](QStringView nume) { adauga(u'.', nume); });
        if (const QString* id = el.atribut(QStringLiteral("id")); id && !id->isEmpty())
            adauga(u'#', *id);
    }
    static const QStringList prezentare = {"fill",         "stroke",       "fill-rule",
                                           "display",      "visibility",   "opacity",
                                           "fill-opacity", "stroke-width", "stroke-opacity"};
    for (const QString& n : prezentare)
        if (const QString* v = el.atribut(n)) r.insert(n, *v);
    if (const QString* s = el.atribut(QStringLiteral("style"))) declaratii(*s, r);
    return r;
}

// ---- colours ----

namespace {

// A paint "url(reference) fallback": the reference, quoted or not, split
// at its "#"; `alt_fisier` when it names another file. None for a text that
// is no url() with a fragment or a file.
struct Url {
    QString id;
    bool alt_fisier = false;
    QString rezerva; // what follows it, trimmed: a colour or "none"
};

std::optional<Url> url(const QString& t) {
    if (!t.startsWith(QStringLiteral("url("), Qt::CaseInsensitive)) return std::nullopt;
    const qsizetype z = t.indexOf(u')', 4);
    if (z < 0) return std::nullopt;
    QStringView ref = QStringView(t).mid(4, z - 4).trimmed();
    if (ref.size() >= 2 && (ref.front() == u'"' || ref.front() == u'\'') &&
        ref.back() == ref.front())
        ref = ref.mid(1, ref.size() - 2).trimmed();
    if (ref.isEmpty() || ref == u"#") return std::nullopt;
    Url r;
    const qsizetype h = ref.indexOf(u'#');
    r.alt_fisier = h != 0;
    r.id = h < 0 ? QString() : ref.mid(h + 1).toString();
    r.rezerva = t.mid(z + 1).trimmed();
    return r;
}

bool gradient(const Element& e) {
    return e.local == u"linearGradient" || e.local == u"radialGradient";
}

// Links followed from one gradient to the next, as far as any file goes; a
// longer chain, like a loop, reaches no stops.
constexpr int MAX_LEGATURI = 32;

// The paint server `id_` names, as one flat paint; `gasit` false when the
// reference reaches none: no element, one of another kind, or a gradient
// whose links lead to none.
struct Server {
    bool gasit = false;
    std::optional<QString> culoare;
    bool alt_fisier = false; // a link into another file
};

Server server(const Arbore& a, const Iduri& ids, const QString& id_, double* opacitate) {
    auto gaseste = [&](const QString& id) -> const Element* {
        const auto it = ids.find(id);
        return it == ids.end() ? nullptr : &a.el[static_cast<size_t>(*it)];
    };
    const Element* e = gaseste(id_);
    // No flat colour stands for a pattern: its placeholder is taken off the
    // shape, which is counted (see `_umplere_model`).
    if (e && e->local == u"pattern") return {true, QStringLiteral("#808080")};
    // A stop's own declarations, else its attribute.
    const auto valoare = [](const Element& stop, const Stil& s, const char* nume) {
        const QString k = QString::fromLatin1(nume);
        if (auto it = s.find(k); it != s.end()) return std::optional<QString>(it.value());
        if (const QString* v = stop.atribut(k)) return std::optional<QString>(*v);
        return std::optional<QString>();
    };
    for (int pas = 0; pas <= MAX_LEGATURI; ++pas) {
        if (!e || !gradient(*e)) return {};
        // Each stop's colour weighs as much as it shows: a stop that fades
        // out tints nothing.
        double rgb[3] = {0, 0, 0}, suma = 0;
        int stopuri = 0;
        for (int c : e->copii) {
            const Element& stop = a.el[static_cast<size_t>(c)];
            if (stop.local != u"stop") continue;
            ++stopuri;
            const Stil s = declaratii(stop.atribut(QStringLiteral("style"))
                                          ? QStringView(*stop.atribut(QStringLiteral("style")))
                                          : QStringView());
            const QString text = valoare(stop, s, "stop-color").value_or(QStringLiteral("#000000"));
            const std::optional<QString> cul =
                text.trimmed() == u"transparent"
                    ? std::nullopt
                    : std::optional<QString>(
                          _culoare_svg(text, a, Iduri()).value_or(QStringLiteral("#808080")));
            std::optional<double> o = float_text(
                valoare(stop, s, "stop-opacity").value_or(QStringLiteral("1")).trimmed());
            if (!o || std::isnan(*o)) o = 1.0;
            const double w = cul ? std::clamp(*o, 0.0, 1.0) : 0.0;
            if (w <= 0) continue;
            const QColor q = QColor::fromString(*cul);
            rgb[0] += w * q.red();
            rgb[1] += w * q.green();
            rgb[2] += w * q.blue();
            suma += w;
        }
        if (stopuri) {
            // Stops that are all fully transparent paint nothing, as a fill
            // opacity of 0 does.
            if (suma <= 0) return {true, std::nullopt};
            if (opacitate) *opacitate = suma / stopuri;
            auto canal = [&](int i) {
                return static_cast<int>(std::clamp(std::nearbyint(rgb[i] / suma), 0.0, 255.0));
            };
            return {true, QString::asprintf("#%02x%02x%02x", canal(0), canal(1), canal(2))};
        }
        // Without stops of its own a gradient takes those of the one it
        // links to; the last of a chain without any paints nothing.
        QString link = e->href_xlink.value_or(QString());
        if (link.isEmpty())
            if (const QString* h = e->atribut(QStringLiteral("href"))) link = *h;
        if (link.isEmpty()) return {true, std::nullopt};
        if (!link.startsWith(u'#')) return {false, std::nullopt, true};
        e = gaseste(link.mid(1));
    }
    return {};
}

} // namespace

std::optional<QString> _culoare_svg(const std::optional<QString>& text, const Arbore& a,
                                    const Iduri& ids, const QString& curenta, double* opacitate,
                                    Trimitere* trimitere) {
    if (opacitate) *opacitate = 1.0;
    if (trimitere) *trimitere = Trimitere::BUNA;
    if (!text) return std::nullopt;
    QString t = text->trimmed();
    if (t.isEmpty() || t == u"none" || t == u"transparent") return std::nullopt;
    if (t == u"currentColor") t = curenta;
    if (const std::optional<Url> u = url(t)) {
        // What the reference reaches, else its fallback, else nothing: a
        // paint server in another file is never opened.
        Server s;
        if (!u->alt_fisier) s = server(a, ids, u->id, opacitate);
        if (s.gasit) return s.culoare;
        const bool alt_fisier = u->alt_fisier || s.alt_fisier;
        if (trimitere && (alt_fisier || u->rezerva.isEmpty()))
            *trimitere = alt_fisier ? Trimitere::ALT_FISIER : Trimitere::NICIUNA;
        if (u->rezerva.isEmpty() || url(u->rezerva)) return std::nullopt;
        return _culoare_svg(u->rezerva, a, ids, curenta);
    }
    const qsizetype deschis = t.startsWith(QStringLiteral("rgba("))  ? 5
                              : t.startsWith(QStringLiteral("rgb(")) ? 4
                                                                     : -1;
    if (deschis > 0) {
        const qsizetype z = t.indexOf(u')', deschis);
        if (z >= 0) {
            const QStringList bucati = t.mid(deschis, z - deschis).split(u',');
            std::vector<int> canale;
            for (qsizetype k = 0; k < bucati.size() && k < 3; ++k) {
                QString b = bucati[k].trimmed();
                const bool procent = b.endsWith(u'%');
                if (procent) b.chop(1);
                const std::optional<double> v = float_text(b);
                if (!v) return std::nullopt;
                const double x = std::nearbyint(procent ? *v * 2.55 : *v);
                canale.push_back(static_cast<int>(std::clamp(std::isnan(x) ? 0.0 : x, 0.0, 255.0)));
            }
            if (canale.size() < 3) prea_putine(t);
            return QString::asprintf("#%02x%02x%02x", canale[0], canale[1], canale[2]);
        }
    }
    const QColor c = QColor::fromString(t);
    if (!c.isValid()) return std::nullopt;
    return c.name();
}

bool _umplere_model(const QString& text, const Arbore& a, const Iduri& ids) {
    const std::optional<Url> u = url(text.trimmed());
    if (!u || u->alt_fisier) return false;
    const auto it = ids.find(u->id);
    return it != ids.end() && a.el[static_cast<size_t>(*it)].local == u"pattern";
}

// ---- viewports ----

Matrice _vedere(double vx, double vy, double vw, double vh, double w, double h,
                const QString& aspect) {
    double kx = w / vw, ky = h / vh;
    const QStringList parti = aspect.simplified().split(u' ', Qt::SkipEmptyParts);
    qsizetype i = 0;
    if (i < parti.size() && parti[i] == u"defer") ++i;
    const QString aliniere = i < parti.size() ? parti[i] : QStringLiteral("xMidYMid");
    const bool taie = i + 1 < parti.size() && parti[i + 1] == u"slice";
    double tx = 0, ty = 0;
    if (aliniere != u"none") {
        const double k = taie ? std::max(kx, ky) : std::min(kx, ky);
        kx = ky = k;
        auto parte = [&](const char* ax) {
            const QString a = QString::fromLatin1(ax);
            return aliniere.contains(a + QStringLiteral("Mid"))   ? 0.5
                   : aliniere.contains(a + QStringLiteral("Max")) ? 1.0
                                                                  : 0.0;
        };
        tx = (w - vw * k) * parte("x");
        ty = (h - vh * k) * parte("Y");
    }
    return {kx, 0, 0, ky, tx - vx * kx, ty - vy * ky};
}

} // namespace import_vector
