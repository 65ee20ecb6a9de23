// Writing a drawing as DXF: the layers and shapes it takes, the colours of
// its layers, and one file per layer.

#include "limbi/limbi.h"
#include "schimb/dxf_io.h"

#include <QDir>
#include <cmath>
#include <limits>

namespace dxf_io {

// "#ff8000" gives 255, 128, 0. One bad or missing pair makes the whole colour white, so "#f80" is
// white too: its second pair has a single digit. Anything after the sixth digit is ignored.
std::array<int, 3> _rgb(const QString& hexa) {
    QStringView s(hexa);
    while (s.startsWith(u'#'))
        s = s.sliced(1);
    std::array<int, 3> r{};
    for (int i = 0; i < 3; ++i) {
        bool ok = false;
        const QStringView bucata = s.mid(2 * i, 2);
        const int v = bucata.size() == 2 ? bucata.toInt(&ok, 16) : 0;
        // toInt accepts a sign and blanks; a colour has two hexadecimal digits.
        const bool cifre = std::all_of(bucata.begin(), bucata.end(), [](QChar c) {
            return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
        });
        if (!ok || !cifre) return {255, 255, 255};
        r[static_cast<size_t>(i)] = v;
    }
    return r;
}

// Compares squared distances in RGB. The test is strict, so among equally near entries the lowest
// index wins. Index 0 is left out, as in DXF it means "by block" and not a colour.
int _cel_mai_apropiat(int r, int g, int b) {
    int cel = 7;
    int64_t best = 1000000000000000000LL;
    for (int i = 1; i <= 255; ++i) {
        const uint32_t c = PALETA_ACI()[static_cast<size_t>(i)];
        const int64_t dr = static_cast<int>((c >> 16) & 0xff) - r;
        const int64_t dg = static_cast<int>((c >> 8) & 0xff) - g;
        const int64_t db = static_cast<int>(c & 0xff) - b;
        const int64_t d = dr * dr + dg * dg + db * db;
        if (d < best) {
            best = d;
            cel = i;
        }
    }
    return cel;
}

// The table is in hundredths of a millimetre, so 0.25 mm is looked up as 25. On a tie the earlier
// entry stays, and a value that is not finite never beats the start and gets the first entry.
int _grosime(double mm) {
    const double t = 100 * mm;
    int cel = GROSIMI_DXF[0];
    double best = std::numeric_limits<double>::infinity();
    for (const int w : GROSIMI_DXF)
        if (std::fabs(w - t) < best) {
            best = std::fabs(w - t);
            cel = w;
        }
    return cel;
}

// `doar` names shapes and wins over `layere`; with neither, the visible layers are written.
// Returns the sum of what _scrie_forma reports.
int64_t scrie(const model::Document& doc, const QString& cale,
              const std::optional<QSet<QString>>& layere, const std::optional<QSet<QString>>& doar) {
    QSet<QString> set;
    if (doar) {
        // The layers come from the chosen shapes, so a hidden layer is written too if one of its
        // shapes was asked for.
        for (const model::FormaPtr& f : doc.forme)
            if (doar->contains(f->nume)) set.insert(f->layer);
    } else if (!layere) {
        for (const model::Layer& l : doc.layere)
            if (l.vizibil) set.insert(l.nume);
    } else {
        set = *layere;
    }
    const calcul::Calcul calc(doc);
    DesenDxf d;
    for (const model::Layer& l : doc.layere) {
        // When two layers share a name, the first one gives the colour.
        if (!set.contains(l.nume) || d.are_layer(l.nume)) continue;
        const auto [r, g, b] = _rgb(l.culoare);
        d.adauga_layer(l.nume, _cel_mai_apropiat(r, g, b));
    }
    int64_t n = 0;
    QStringList gresite;
    for (const model::FormaPtr& f : doc.forme) {
        if (!set.contains(f->layer)) continue;
        if (doar && !doar->contains(f->nume)) continue;
        // Shapes that carry an image are passed over and do not count as errors.
        if (f->imagine && !f->imagine->isEmpty()) continue;
        const calcul::ValoriPtr v = calc.val.value(f->nume);
        // A value beyond the limit leaves the shape without a geometry to write.
        if (!v || calc.peste_limita.contains(f->nume)) {
            gresite.append(f->nume);
            continue;
        }
        const calcul::VarfuriPtr p = calc.puncte.value(f->nume);
        const geometrie::Varfuri gol;
        // A shape is written once per instance, at that instance's offset. One without computed
        // points gets the empty list.
        for (const Punct2& o : geometrie::instante(*v))
            n += _scrie_forma(d, *f, *v, p ? *p : gol, o.x, o.y, &calc);
    }
    // Shapes to write, all in error: as the other exports, the old file stays.
    if (n == 0 && !gresite.isEmpty()) {
        QString cine = gresite.mid(0, 4).join(QStringLiteral(", "));
        if (gresite.size() > 4) cine += QStringLiteral(" ...");
        throw model::EroareFisier(
            limbi::tr("nothing to export: {nume} in error ({e})",
                      {{"nume", cine}, {"e", calc.erori.value(gresite.front())}}));
    }
    d.salveaza(cale);
    return n;
}

QString _nume_fisier(const QString& s) {
    QString r;
    r.reserve(s.size());
    // Walks whole code points, so a letter outside the basic plane is tested as one character and
    // not as two surrogates. "Strat 1/a" becomes "Strat_1_a".
    for (const char32_t c : s.toUcs4()) {
        if (QChar::isLetterOrNumber(c) || c == U'-' || c == U'_' || c == U'.')
            r += QString::fromUcs4(&c, 1);
        else
            r += u'_';
    }
    return r;
}

// Layers without shapes get no file. Hidden layers do, since each name is passed to scrie()
// explicitly. An exception from scrie() ends the loop and leaves the files already saved in place.
QStringList scrie_pe_layere(const model::Document& doc, const QString& folder,
                            const QString& baza) {
    const QDir dir(folder);
    QStringList rez;
    QSet<QString> scrise;
    for (const model::Layer& l : doc.layere) {
        const bool are = std::any_of(doc.forme.begin(), doc.forme.end(),
                                     [&](const model::FormaPtr& f) { return f->layer == l.nume; });
        if (!are) continue;
        const QString nume = baza + u'_' + _nume_fisier(l.nume);
        // Two names that clean alike: the later file never replaces the earlier.
        QString cale = dir.filePath(nume + QStringLiteral(".dxf"));
        // With base "plan", layers "a b" and "a/b" give plan_a_b.dxf and plan_a_b_2.dxf. Only
        // paths from this call are compared, not files already in the folder.
        for (int k = 2; scrise.contains(cale); ++k)
            cale = dir.filePath(nume + QStringLiteral("_%1.dxf").arg(k));
        scrie(doc, cale, QSet<QString>{l.nume});
        scrise.insert(cale);
        rez.append(cale);
    }
    return rez;
}

} // namespace dxf_io
