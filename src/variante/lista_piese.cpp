/*
 * Turns a table of parts into rectangles in the drawing, with optional texts inside them.
 * `ghiceste` gives columns their roles, `are_antet` tells whether the first row is a heading, and
 * `piese` uses that same role map to read rows into parts and messages. `adauga` then has `aseaza`
 * place the pieces beside the existing drawing, and adds for each a rectangle and the lines that
 * `text_in_piesa` can fit. Sizes are checked while reading and positions again before drawing,
 * since parts within the limit can still add up to a place beyond it.
 */
#include "variante/lista_piese.h"

#include "baza/eroare.h"
#include "baza/numere.h"
#include "editor/editor.h"
#include "formule/formule.h"
#include "limbi/limbi.h"
#include "model/model.h"
#include "text_curbe/text_curbe.h"

#include <QRegularExpression>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace lista_piese {

// Headings are compared after `_cheie`, so entries here must be in its form: lower-case a to z and
// digits, without accents, spaces or punctuation. Any other entry could not match.
const QSet<QString>& ANTET_LUNGIME() {
    static const QSet<QString> s = {"lungime",  "lung",      "length",      "len",   "laenge",
                                    "lange",    "longueur",  "longitud",    "lunghezza",
                                    "comprimento", "largo",  "dlugosc",     "x",     "dx"};
    return s;
}

const QSet<QString>& ANTET_LATIME() {
    static const QSet<QString> s = {"latime",  "lat",       "width",     "w",        "inaltime",
                                    "height",  "h",         "breite",    "hohe",     "largeur",
                                    "ancho",   "larghezza", "largura",   "szerokosc", "y",
                                    "dy"};
    return s;
}

const QSet<QString>& ANTET_TEXT() {
    static const QSet<QString> s = {
        "text",       "note",       "notes",      "nota",        "info",
        "obs",        "observatie", "observatii", "comment",     "comments",
        "comentariu", "descriere",  "description", "details",    "detalii",
        "operatii",   "prelucrare", "prelucrari", "bemerkung",   "remarque"};
    return s;
}

// Drops everything but letters and digits, so "Part No. 2" becomes "partno2". A heading made of
// signs alone gives an empty key.
QString _cheie(const QString& a) {
    const QString t = variante::_fara_diacritice(a).trimmed().toLower();
    QString r;
    r.reserve(t.size());
    for (const QChar c : t)
        if ((c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9')) r.append(c);
    return r;
}

// Three passes of falling authority: headings remembered by text, then columns remembered by
// number, then a guess from the word lists. A role or column taken by an earlier pass is not given
// away again, so a guess cannot displace a remembered choice.
Harta ghiceste(const QStringList& antet, const DictOrdonat<QString, QString>& tinut,
               const DictOrdonat<QString, int>& coloane, std::optional<int> n_col) {
    Harta rez;
    QSet<int> luate;
    auto pune = [&](const QString& rol, int i) {
        rez.seteaza(rol, i);
        luate.insert(i);
    };
    for (const auto& [rol, text] : tinut) {
        if (!ROLURI.contains(rol) || rez.contine(rol)) continue;
        const int i = static_cast<int>(antet.indexOf(text));
        if (i >= 0 && !luate.contains(i)) pune(rol, i);
    }
    // `n_col`, when given, bounds the remembered column numbers in place of the heading's length.
    const int n = n_col.value_or(static_cast<int>(antet.size()));
    for (const auto& [rol, i] : coloane) {
        if (!ROLURI.contains(rol) || rez.contine(rol)) continue;
        if (i >= 0 && i < n && !luate.contains(i)) pune(rol, i);
    }
    for (int i = 0; i < antet.size(); ++i) {
        if (luate.contains(i)) continue;
        const QString t = antet[i].trimmed();
        const QString k = _cheie(t);
        QString rol;
        // "L" and "l" mean different sides, so they are told apart by case here, before the lists
        // see the lower-case key that makes them equal.
        if (t == QLatin1String("L") && !rez.contine(QStringLiteral("lungime")))
            rol = QStringLiteral("lungime");
        else if (t == QLatin1String("l") && !rez.contine(QStringLiteral("latime")))
            rol = QStringLiteral("latime");
        else if (variante::ANTET_NUME().contains(k))
            rol = QStringLiteral("nume");
        else if (variante::ANTET_BUC().contains(k))
            rol = QStringLiteral("buc");
        else if (ANTET_LUNGIME().contains(k))
            rol = QStringLiteral("lungime");
        else if (ANTET_LATIME().contains(k))
            rol = QStringLiteral("latime");
        else if (ANTET_TEXT().contains(k))
            rol = QStringLiteral("text");
        if (!rol.isEmpty() && !rez.contine(rol)) pune(rol, i);
    }
    return rez;
}

// Reads a number as people type it, or gives nothing. Spaces go, so "1 200" is 1200, and a lone
// comma without a point is a decimal one: "12,5" is 12.5 and "1,200" is 1.2. "1,200.5" keeps its
// comma and is refused.
std::optional<double> _numar(const QString& v) {
    QString t = v.trimmed();
    t.remove(u' ');
    if (t.count(u',') == 1 && !t.contains(u'.')) t.replace(u',', u'.');
    // The pattern lets plain decimal notation through only. `std::from_chars` would also accept
    // words such as "inf" and "nan".
    static const QRegularExpression gramatica(
        QStringLiteral("\\A[+-]?(?:[0-9]+\\.?[0-9]*|\\.[0-9]+)(?:[eE][+-]?[0-9]+)?\\z"));
    if (!gramatica.match(t).hasMatch()) return std::nullopt;
    const std::string s = t.toStdString();
    const char* p = s.c_str();
    // `std::from_chars` does not accept a leading plus sign.
    if (*p == '+') ++p;
    double x = 0;
    auto [fin, ec] = std::from_chars(p, s.c_str() + s.size(), x);
    // Too large to hold is no size anyone can cut.
    if (ec == std::errc::result_out_of_range) {
        const auto e = s.find_first_of("eE");
        // Out of range covers both ends: "1e999" gives nothing, while "1e-999" is too small to
        // tell from zero and gives 0. The pattern guarantees a character after the exponent
        // letter.
        if (e != std::string::npos && s[e + 1] != '-') return std::nullopt;
        return 0.0;
    }
    if (ec != std::errc() || fin != s.c_str() + s.size() || !std::isfinite(x)) return std::nullopt;
    return x;
}

// The first row is a heading when a cell in a size column does not read as a number. Columns
// beyond the row's end are ignored, and if no size cell decides, the answer is yes only for an
// empty map.
bool are_antet(const variante::Tabel& tabel, const Harta& harta) {
    if (tabel.isEmpty()) return false;
    const QStringList& r = tabel.first();
    for (const char* rol : {"lungime", "latime"}) {
        const int* i = harta.gaseste(QString::fromLatin1(rol));
        if (!i || *i >= r.size()) continue;
        if (!_numar(r[*i])) return true;
    }
    return harta.empty();
}

std::pair<std::vector<Piesa>, QStringList> piese(const variante::Tabel& tabel, const Harta& harta,
                                                 bool antet) {
    std::pair<std::vector<Piesa>, QStringList> rez;
    for (qsizetype k = antet ? 1 : 0; k < tabel.size(); ++k) {
        const QStringList& rand = tabel[k];
        // Rows are numbered from 1 with the heading included, so that the messages point to the
        // row as it stands in the table.
        const auto n = static_cast<long long>(k + 1);
        // A role without a column and a row that is too short both give an empty string. For a
        // size that leads to the "must be numbers" message, for the other roles to their defaults.
        auto celula = [&](const char* rol) {
            const int* i = harta.gaseste(QString::fromLatin1(rol));
            return i && *i < rand.size() ? rand[*i].trimmed() : QString();
        };
        const auto L = _numar(celula("lungime"));
        const auto l = _numar(celula("latime"));
        if (!L || !l) {
            rez.second.append(
                limbi::tr("Row {n}: the width and the height must be numbers.", {{"n", n}}));
            continue;
        }
        if (*L <= 0 || *l <= 0) {
            rez.second.append(
                limbi::tr("Row {n}: the width and the height must be greater than 0.", {{"n", n}}));
            continue;
        }
        // The limit a typed size has: beyond it the part could not be shown,
        // moved or cut.
        if (*L > editor::LIMITA_MM || *l > editor::LIMITA_MM) {
            const bool x = *L > editor::LIMITA_MM;
            // As typed; a workbook's number written out in all its digits is
            // named in short.
            QString v = celula(x ? "lungime" : "latime");
            if (v.size() > 24) v = QString::fromStdString(numere::g(x ? *L : *l));
            rez.second.append(
                limbi::tr("Row {n}: {v} is too large: sizes stay within {limita} mm.",
                          {{"n", n}, {"v", v}, {"limita", formule::fmt(editor::LIMITA_MM)}}));
            continue;
        }
        int64_t buc = 1;
        if (const QString b = celula("buc"); !b.isEmpty()) {
            if (const auto x = _numar(b)) {
                // Rounds to a whole count, halves going to the even neighbour, so 2.5 gives 2.
                // Values outside the range of int64_t are clamped first, because converting such a
                // double to an integer is undefined in C++.
                const double r = numere::rotunjeste_par(*x);
                buc = r >= 9223372036854775808.0 ? std::numeric_limits<int64_t>::max()
                      : r <= -9223372036854775808.0 ? std::numeric_limits<int64_t>::min()
                                                   : static_cast<int64_t>(r);
            } else {
                rez.second.append(limbi::tr(
                    "Row {n}: the quantity is not a number (1 piece taken).", {{"n", n}}));
            }
        }
        // A quantity of zero or less leaves the row out without a message.
        if (buc <= 0) continue;
        QString nume = celula("nume");
        if (nume.isEmpty()) nume = limbi::tr("Part {n}", {{"n", n}});
        rez.first.push_back(Piesa{nume, *L, *l, buc, celula("text")});
    }
    return rez;
}

std::vector<Asezata> aseaza(const std::vector<Piesa>& lista, double distanta, double latime_rand,
                            double x0, double y0, const QString& asezare) {
    std::vector<Asezata> b;
    for (const Piesa& p : lista)
        for (int64_t j = 1; j <= p.buc; ++j) {
            // Several pieces are numbered in both name and label: three of "Usa" give "Usa_1" with
            // the label "Usa (1/3)" and so on. A single piece keeps its plain name in both.
            const bool una = p.buc == 1;
            b.push_back(Asezata{una ? p.nume : p.nume + u'_' + QString::number(j), 0, 0, p.L, p.l,
                                una ? p.nume
                                    : p.nume + QStringLiteral(" (%1/%2)").arg(j).arg(p.buc),
                                p.text});
        }
    if (asezare == QLatin1String("marime")) {
        // Placing the highest first keeps the pieces of a row close in height and wastes little
        // space. The stable sort leaves equal sizes in the order of the list.
        std::stable_sort(b.begin(), b.end(), [](const Asezata& a, const Asezata& c) {
            if (a.l != c.l) return a.l > c.l;
            return a.L > c.L;
        });
        double x = x0, y = y0, rand = 0.0;
        for (Asezata& p : b) {
            // The first test lets a piece wider than the row stand at its start; without it, an
            // empty row would be begun first. With a width of 1000 and a gap of 10, pieces of 600
            // and 500 take two rows, as 610 + 500 is too much.
            if (x > x0 && x + p.L > x0 + latime_rand) {
                x = x0;
                // The next row starts above the highest piece of the one just filled, so the rows
                // build upwards.
                y = y + rand + distanta;
                rand = 0.0;
            }
            p.x = x;
            p.y = y;
            x += p.L + distanta;
            rand = std::max(rand, p.l);
        }
        return b;
    }
    double pas = 0.0;
    const bool coloana = asezare == QLatin1String("coloane");
    for (Asezata& p : b) {
        if (coloana) {
            p.x = x0;
            // `y` is the lower edge, so the piece's own height is taken off as the column runs
            // down from `y0`. Heights 100 and 50 with a gap of 10 from 0 give -100 and -160.
            p.y = y0 - pas - p.l;
            pas += p.l + distanta;
        } else {
            p.x = x0 + pas;
            p.y = y0;
            pas += p.L + distanta;
        }
    }
    return b;
}

// Makes a valid shape name that is not yet in `folosite`. Runs of other characters become one
// underscore and the outer underscores go, so "Usa stanga #2" gives "Usa_stanga_2".
QString nume_forma(const QString& text, model::MultimeNume& folosite) {
    static const QRegularExpression rele(QStringLiteral("[^A-Za-z0-9_]+"));
    QString t = variante::_fara_diacritice(text);
    t.replace(rele, QStringLiteral("_"));
    qsizetype a = 0, b = t.size();
    while (a < b && t[a] == u'_')
        ++a;
    while (b > a && t[b - 1] == u'_')
        --b;
    QString baza = t.mid(a, b - a);
    if (baza.isEmpty()) baza = QStringLiteral("piesa");
    if (!formule::nume_valid(baza)) baza = QStringLiteral("P_") + baza;
    QString c = baza;
    // Repeated names get _2, _3 and so on. The result is recorded in `folosite`, so the next call
    // with the same text gets another one.
    for (int k = 2; folosite.contains(c) || !formule::nume_valid(c); ++k)
        c = baza + u'_' + QString::number(k);
    folosite.insert(c);
    return c;
}

Metrica _metrica() {
    Metrica m;
    m.fm = std::make_shared<QFontMetricsF>(text_curbe::font_qt());
    // Dividing by `PIXELI` makes the measures relative, so multiplying them by a text height gives
    // a length in the drawing.
    m.cap = m.fm->capHeight() / text_curbe::PIXELI;
    m.jos = m.fm->descent() / text_curbe::PIXELI;
    return m;
}

namespace {

// The lines kept, their sizes, widths and pitches for a main line 1 mm high.
struct Bloc {
    QStringList linii;
    std::vector<double> rel, lat, pas;
    double inalt = 0;
    double lat_max = 0;
};

Bloc bloc(const QStringList& linii, const Metrica& m) {
    Bloc b;
    for (const QString& x : linii)
        if (!x.trimmed().isEmpty()) b.linii.append(x.trimmed());
    for (qsizetype i = 0; i < b.linii.size(); ++i) {
        // The first line sets the scale; those after it are written at `REL_TEXT` of its height.
        // Blank lines were dropped above, so the first line kept is the main one even if the input
        // starts with an empty line.
        const double r = i == 0 ? 1.0 : REL_TEXT;
        b.rel.push_back(r);
        b.lat.push_back(m.fm->horizontalAdvance(b.linii[i]) / text_curbe::PIXELI * r);
        b.pas.push_back(1.35 * (m.cap + m.jos) * r);
        b.lat_max = std::max(b.lat_max, b.lat.back());
    }
    // The last line counts with its bare height, without the spacing below it. With `cap` 0.7,
    // `jos` 0.2 and a second line at 0.5, the block is 1.35 * 0.9 + 0.9 * 0.5 = 1.665 high.
    for (size_t i = 0; i + 1 < b.pas.size(); ++i)
        b.inalt += b.pas[i];
    if (!b.rel.empty()) b.inalt += (m.cap + m.jos) * b.rel.back();
    return b;
}

// The record of line i at (u, v) in the text frame.
TextPiesa inregistrare(const Bloc& b, size_t i, double u, double v, double h, int a, double L) {
    // For a turned text the frame is rotated a quarter turn and moved back over the part: with L =
    // 100, the point (5, 20) of the frame lands at (80, 5).
    const double x = a == 90 ? L - v : u;
    const double y = a == 90 ? u : v;
    return TextPiesa{x, y, h * b.rel[i], a, b.linii[static_cast<qsizetype>(i)]};
}

} // namespace

// Puts the block in the lower left corner of the text frame, `DISTANTA_TEXT` from both edges, with
// lines starting at the same margin. The frame is turned when the part is higher than wide, so the
// text runs along the longer side.
std::vector<TextPiesa> _text_lipit(const QStringList& linii, double L, double l, double h_max,
                                   const Metrica& m) {
    const Bloc b = bloc(linii, m);
    // Lines of zero width only (zero-width characters) give no text.
    if (b.linii.isEmpty() || b.lat_max <= 0) return {};
    const int a = l > L ? 90 : 0;
    const double W = a == 90 ? l : L;
    const double H = a == 90 ? L : l;
    const double g = DISTANTA_TEXT;
    // The tightest of three limits wins: the wanted height, the widest line and the whole block. A
    // part smaller than the two margins gives a negative value, which the next test rejects.
    const double h = std::min({h_max, (W - 2 * g) / b.lat_max, (H - 2 * g) / b.inalt});
    if (h < 1) return {};
    std::vector<TextPiesa> r;
    double sus = g + b.inalt * h;
    for (size_t i = 0; i < b.rel.size(); ++i) {
        // The anchor is the baseline, so the height of the capitals is taken off the top of the
        // line.
        r.push_back(inregistrare(b, i, g, sus - m.cap * b.rel[i] * h, h, a, L));
        sus -= b.pas[i] * h;
    }
    return r;
}

std::vector<TextPiesa> text_in_piesa(const QStringList& linii, double L, double l, double h_max,
                                     const std::optional<Metrica>& metrica, bool lipit) {
    const Metrica m = metrica ? *metrica : _metrica();
    if (lipit) return _text_lipit(linii, L, l, h_max, m);
    const Bloc b = bloc(linii, m);
    if (b.linii.isEmpty() || b.lat_max <= 0) return {};
    auto marime = [&](double W, double H) {
        return std::min({h_max, MARGINE_TEXT * W / b.lat_max, MARGINE_TEXT * H / b.inalt});
    };
    const double h0 = marime(L, l);
    const double h90 = marime(l, L);
    // Turning must gain more than 20 percent, because level text is easier to read. With 10
    // possible level, 11.5 upright stays level and 12.5 is turned.
    const int a = h90 > 1.2 * h0 ? 90 : 0;
    const double h = a == 90 ? h90 : h0;
    if (h < 1) return {};
    const double W = a == 90 ? l : L;
    const double H = a == 90 ? L : l;
    std::vector<TextPiesa> r;
    // Top of a block centred in the height; the loop then steps down line by line and centres each
    // by its own width.
    double sus = (H + b.inalt * h) / 2;
    for (size_t i = 0; i < b.rel.size(); ++i) {
        r.push_back(inregistrare(b, i, (W - b.lat[i] * h) / 2, sus - m.cap * b.rel[i] * h, h, a, L));
        sus -= b.pas[i] * h;
    }
    return r;
}

// Splits at the Unicode line breaks as well as at newlines. A final break adds no empty line, so
// "a\r\nb\n" gives "a" and "b".
QStringList _linii(const QString& text) {
    QStringList r;
    if (text.isEmpty()) return r;
    auto rupe = [](char16_t c) {
        return c == u'\n' || c == u'\r' || c == u'\v' || c == u'\f' || c == 0x1C || c == 0x1D ||
               c == 0x1E || c == 0x85 || c == 0x2028 || c == 0x2029;
    };
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (!rupe(c)) continue;
        r.append(text.mid(start, i - start));
        // A carriage return followed by a newline is one break; without the extra step an empty
        // line would appear between the two.
        if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
        start = i + 1;
    }
    if (start < text.size()) r.append(text.mid(start));
    return r;
}

// Returns and selects the names of the new rectangles; the texts are drawn but not listed.
QStringList adauga(editor::Editor& ed, const std::vector<Piesa>& lista, const QString& layer,
                   double distanta, const QString& layer_text, bool scrie_nume, double h_text,
                   bool lipit, const QString& asezare) {
    // Box around all shapes that have an evaluated one. It stays empty for a drawing without such
    // shapes, and the parts then start at the origin.
    std::optional<calcul::Cutie> c;
    for (const model::FormaPtr& f : ed.doc->forme) {
        auto it = ed.calc->cutii.constFind(f->nume);
        if (it == ed.calc->cutii.cend()) continue;
        if (!c) {
            c = *it;
            continue;
        }
        (*c)[0] = std::min((*c)[0], (*it)[0]);
        (*c)[1] = std::min((*c)[1], (*it)[1]);
        (*c)[2] = std::max((*c)[2], (*it)[2]);
        (*c)[3] = std::max((*c)[3], (*it)[3]);
    }
    const bool coloana = asezare == QLatin1String("coloane");
    const double x0 = c ? (*c)[2] + 5 * distanta : 0.0;
    // A column runs downwards, so it starts at the upper edge of the drawing; the other layouts
    // start at the lower edge.
    const double y0 = c ? (coloana ? (*c)[3] : (*c)[1]) : 0.0;
    model::MultimeNume folosite = ed.doc->nume_folosite();
    // The drawing's own names: the document renames what one addition
    // brings when the name is taken there, which the parts' names do not see.
    model::MultimeNume in_desen = folosite;
    QStringList noi;
    // Without parametric mode an addition locks nothing: the shapes are
    // named and placed as one addition each would, and the drawing is
    // recalculated once, so that a long list stays linear.
    const bool deodata = !ed.doc->parametric;
    QSet<QString> adaugate;
    static const QSet<QString> fara_umplere{model::LINIE, model::ARC, model::TEXT, model::COTA};
    auto pune = [&](model::FormaPtr f) {
        // In parametric mode the shapes go through the editor one by one. Otherwise the lambda
        // below fills in layer, fill, colour and name itself and notes the names for the single
        // recalculation at the end.
        if (!deodata) return ed.adauga_forma(std::move(f));
        if (f->layer.isEmpty()) f->layer = ed.layer_curent;
        if (!f->umplere && !fara_umplere.contains(f->tip)) f->umplere = ed.umplere_implicita;
        if (!f->culoare) f->culoare = ed.culoare_implicita;
        if (f->nume.isEmpty() || in_desen.contains(f->nume))
            f->nume = model::Document::nume_nou(model::TIPURI().gaseste(f->tip)->litera, in_desen);
        in_desen.insert(f->nume);
        ed.doc->asigura_layer(f->layer);
        ed.doc->forme.append(f);
        adaugate.insert(f->nume);
        return f;
    };
    static const QRegularExpression sufix(QStringLiteral(" \\([0-9]+/[0-9]+\\)\\z"));
    const std::vector<Asezata> asezate =
        aseaza(lista, distanta, variante::LATIME_RAND, x0, y0, asezare);
    // Sizes within the limit may still be placed beyond it, one after the other.
    for (const Asezata& p : asezate)
        for (const double v : {p.x, p.y, p.x + p.L, p.y + p.l})
            if (!(std::abs(v) <= editor::LIMITA_MM)) throw Eroare(editor::prea_mare());
    {
        auto pas = ed.un_pas();
        ed.doc->asigura_layer(layer);
        std::optional<Metrica> m;
        // The font is measured once for the whole list; without a value in `m`, `text_in_piesa`
        // would measure it again for every part.
        if (!layer_text.isEmpty()) m = _metrica();
        for (const Asezata& p : asezate) {
            model::Campuri k;
            k.seteaza(QStringLiteral("x"), formule::fmt(p.x));
            k.seteaza(QStringLiteral("y"), formule::fmt(p.y));
            k.seteaza(QStringLiteral("w"), formule::fmt(p.L));
            k.seteaza(QStringLiteral("h"), formule::fmt(p.l));
            const QString nume = nume_forma(p.nume, folosite);
            // The name is read from the shape that `pune` returns, as it may differ from the one
            // asked for.
            noi.append(pune(std::make_shared<model::Forma>(nume, model::DREPTUNGHI, layer, k))->nume);
            if (layer_text.isEmpty()) continue;
            QStringList linii;
            const QStringList note = _linii(p.text);
            if (scrie_nume) {
                linii.append(p.eticheta);
                // A note that only repeats the part's name is left out. The counter is removed
                // first and the keys are compared, so the label "Usa (2/3)" and the note "usa"
                // count as the same.
                const QString fara = _cheie(QString(p.eticheta).remove(sufix));
                for (const QString& n : note)
                    if (_cheie(n) != fara) linii.append(n);
            } else {
                linii = note;
            }
            for (const TextPiesa& t : text_in_piesa(linii, p.L, p.l, h_text, m, lipit)) {
                // Called once there is a text to write, so the text layer is not created when
                // nothing fits.
                ed.doc->asigura_layer(layer_text);
                model::Campuri kt;
                kt.seteaza(QStringLiteral("x"), formule::fmt(numere::rotunjeste(p.x + t.x, 2)));
                kt.seteaza(QStringLiteral("y"), formule::fmt(numere::rotunjeste(p.y + t.y, 2)));
                kt.seteaza(QStringLiteral("h"), formule::fmt(numere::rotunjeste(t.h, 2)));
                kt.seteaza(QStringLiteral("a"), formule::fmt(t.a));
                auto f = std::make_shared<model::Forma>(QString(), model::TEXT, layer_text, kt);
                f->text = t.text;
                pune(std::move(f));
            }
        }
        // Has to come after the last shape is appended and before the selection, as the shapes
        // added directly have not been evaluated until now.
        if (deodata && !adaugate.isEmpty()) ed.recalculeaza(adaugate, false);
    }
    ed.selecteaza(noi);
    return noi;
}

} // namespace lista_piese
