// The dimensioned DXF drawing of a form tool, and the export that picks the
// drawing or the sheet by the file's extension.

#include "profil_scula/profil_scula.h"

#include "baza/numere.h"
#include "limbi/limbi.h"
#include "operatii/operatii.h"
#include "schimb/dxf_io.h"

#include <QFileInfo>
#include <algorithm>

namespace profil_scula {

using limbi::tr;

namespace {

QString g(double x) {
    return QString::fromStdString(numere::g(x));
}

// The measurement as the style's two decimals with trailing zeros dropped.
QString masura(double v) {
    QString t = QString::fromStdString(numere::fix(v, 2));
    // The two fixed decimals guarantee a point, so the loop stops there: "12.50" gives "12.5",
    // "10.00" gives "10." and then "10". A small negative value ends as "-0" and is shown as "0".
    while (t.endsWith(u'0'))
        t.chop(1);
    if (t.endsWith(u'.')) t.chop(1);
    return t == u"-0" ? QStringLiteral("0") : t;
}

// p1 and p2 are the measured points, q1 and q2 the ends of the dimension line. The value is the
// length q1-q2, so the caller must place those ends square to the points: {-R, -8} to {R, -8}
// gives 2R.
dxf_io::DesenDxf::Cota cota(Punct2 p1, Punct2 p2, double unghi, Punct2 q1, Punct2 q2, Punct2 n,
                            const dxf_io::DesenDxf::Stil& s) {
    dxf_io::DesenDxf::Cota c;
    c.fel = 0;
    c.unghi = unghi;
    c.p1 = p1;
    c.p2 = p2;
    c.baza = q1;
    c.valoare = std::hypot(q2.x - q1.x, q2.y - q1.y);
    c.text = masura(c.valoare);
    c.unghi_text = unghi;
    dxf_io::_grafica_liniara(c, q1, q2, n, s);
    return c;
}

} // namespace

// Both writers call this first, since they go on to read profil.front() and need an outline to
// draw.
void _verifica_profil(const scule::Scula& scula) {
    if (scula.profil.size() < 2)
        throw operatii::EroareArgument(tr("A form tool needs a profile of at least two points."));
}

void scrie_dxf(const scule::Scula& scula, const QString& cale) {
    _verifica_profil(scula);
    dxf_io::DesenDxf d;
    d.seteaza_dimlfac(1.0);
    d.adauga_layer(QStringLiteral("PROFIL"), 7);
    d.adauga_layer(QStringLiteral("AXA"), 1, QStringLiteral("CENTER"));
    d.adauga_layer(QStringLiteral("COTE"), 3);
    dxf_io::Atribute profil, axa, cote;
    profil.layer = QStringLiteral("PROFIL");
    axa.layer = QStringLiteral("AXA");
    cote.layer = QStringLiteral("COTE");

    geometrie::Varfuri vf;
    for (const Punct2& p : silueta(scula.profil))
        vf.push_back({p.x, p.y, 0});
    // silueta leaves the top edge out, so the polyline has to be closed here.
    d.polilinie(vf, true, profil);
    const double H = scula.inaltime_profil();
    double R = scula.profil.front().first;
    for (const auto& p : scula.profil)
        R = std::max(R, p.first);
    d.linie({0, -3}, {0, H + 5}, axa);

    dxf_io::DesenDxf::Stil s;
    s.dimtxt = 2.5;
    s.dimasz = 2.0;
    // Two decimals with trailing zeros suppressed, the same rule masura applies to the text
    // written with each dimension.
    s.dimdec = 2;
    s.dimzin = 8;
    d.cota(cota({-R, 0}, {R, 0}, 0, {-R, -8}, {R, -8}, {0, 1}, s), s, cote);
    d.cota(cota({R, 0}, {R, H}, 90, {R + 8, 0}, {R + 8, H}, {-1, 0}, s), s, cote);
    d.text(scula.nume + QStringLiteral("  -  D ") + g(scula.diametru) + QStringLiteral(" x H ") +
               g(H) + QStringLiteral(" mm"),
           {-R, H + 8}, 2.5, 0, 1.0, cote);
    d.salveaza(cale);
}

// The last dot counts only from `inceput` on: "a.b.pdf" gives ".pdf", while ".pdf" has its only
// dot at 0, before 1, and gives nothing. Without a dot, i is -1 and the result is empty too.
QString _extensie(const QString& cale) {
    const QString nume = QFileInfo(cale).fileName();
    qsizetype inceput = 0;
    while (inceput < nume.size() && nume[inceput] == u'.')
        ++inceput;
    const qsizetype i = nume.lastIndexOf(u'.');
    return i >= inceput ? nume.mid(i) : QString();
}

void exporta(const scule::Scula& scula, const QString& cale) {
    // A file named just ".pdf" has no extension here, so it becomes the drawing ".pdf.dxf"; "a."
    // has the extension "." and keeps its name.
    const QString ext = _extensie(cale);
    if (ext.compare(QLatin1String(".pdf"), Qt::CaseInsensitive) == 0)
        scrie_pdf(scula, cale);
    else
        scrie_dxf(scula, ext.isEmpty() ? cale + QStringLiteral(".dxf") : cale);
}

} // namespace profil_scula
