#pragma once

// SVG and PDF files for the vector-import tests and benchmarks: PDF files
// written by hand (numbered objects, streams with their lengths, a correct
// cross-reference table) and the hostile files that must end in a clear
// error, or in nothing drawn, within bounded time and memory.

#include <QByteArray>
#include <algorithm>
#include <optional>
#include <vector>
#include <zlib.h>

namespace ostil_vector {

struct Obiect {
    QByteArray dict;
    std::optional<QByteArray> flux; // stream data, written as it stands
};

inline QByteArray pdf(const std::vector<Obiect>& ob) {
    QByteArray r = "%PDF-1.7\n";
    std::vector<qsizetype> loc;
    for (size_t i = 0; i < ob.size(); ++i) {
        loc.push_back(r.size());
        r += QByteArray::number(qsizetype(i + 1)) + " 0 obj\n";
        if (ob[i].flux) {
            QByteArray d = ob[i].dict;
            d.chop(2); // the closing ">>"
            r += d + " /Length " + QByteArray::number(ob[i].flux->size()) + " >>\nstream\n" +
                 *ob[i].flux + "\nendstream\n";
        } else
            r += ob[i].dict + "\n";
        r += "endobj\n";
    }
    const qsizetype xref = r.size();
    r += "xref\n0 " + QByteArray::number(qsizetype(ob.size() + 1)) + "\n0000000000 65535 f \n";
    for (qsizetype l : loc)
        r += QByteArray::number(l).rightJustified(10, '0') + " 00000 n \n";
    r += "trailer\n<< /Size " + QByteArray::number(qsizetype(ob.size() + 1)) +
         " /Root 1 0 R >>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
    return r;
}

// One page of the given content; objects 1-4 are catalog, pages, page, content;
// `resurse` is the page's resource dictionary, `extra` more objects from 5 on.
inline QByteArray pagina(const QByteArray& continut, const QByteArray& resurse = "<< >>",
                         const std::vector<Obiect>& extra = {},
                         const QByteArray& media = "[0 0 595 842]", int pagini = 1) {
    QByteArray kids = "3 0 R";
    std::vector<Obiect> ob = {
        {"<< /Type /Catalog /Pages 2 0 R >>", {}}, {"", {}}, {"", {}}, {"<< >>", continut}};
    ob[2].dict = "<< /Type /Page /Parent 2 0 R /MediaBox " + media + " /Resources " + resurse +
                 " /Contents 4 0 R >>";
    const qsizetype baza = 5 + static_cast<qsizetype>(extra.size());
    std::vector<Obiect> alte;
    for (int p = 1; p < pagini; ++p) {
        kids += " " + QByteArray::number(baza + p - 1) + " 0 R";
        alte.push_back({"<< /Type /Page /Parent 2 0 R /MediaBox " + media + " >>", {}});
    }
    ob[1].dict =
        "<< /Type /Pages /Kids [" + kids + "] /Count " + QByteArray::number(pagini) + " >>";
    ob.insert(ob.end(), extra.begin(), extra.end());
    ob.insert(ob.end(), alte.begin(), alte.end());
    return pdf(ob);
}

inline QByteArray flate(const QByteArray& date) {
    uLongf n = compressBound(static_cast<uLong>(date.size()));
    QByteArray r(static_cast<qsizetype>(n), '\0');
    compress2(reinterpret_cast<Bytef*>(r.data()), &n,
              reinterpret_cast<const Bytef*>(date.constData()), static_cast<uLong>(date.size()), 9);
    r.resize(static_cast<qsizetype>(n));
    return r;
}

// ---- hostile SVG ----

inline const QByteArray SVG = "<svg xmlns=\"http://www.w3.org/2000/svg\">";

// Ten levels of ten references each: 10^10 characters if expanded.
inline QByteArray laughs() {
    QByteArray r = "<?xml version=\"1.0\"?><!DOCTYPE svg [<!ENTITY a \"aaaaaaaaaa\">";
    for (int i = 1; i < 10; ++i)
        r += QByteArray("<!ENTITY ") + char('a' + i) + " \"" +
             QByteArray("&").append(char('a' + i - 1)).append(";").repeated(10) + "\">";
    return r + "]>" + SVG + "<text>&j;</text></svg>";
}

// An entity that names a file on this machine.
inline QByteArray entitate_sistem(const QByteArray& cale) {
    return "<?xml version=\"1.0\"?><!DOCTYPE svg [<!ENTITY s SYSTEM \"file://" + cale + "\">]>" +
           SVG + "&s;</svg>";
}

inline QByteArray cuib(int n) {
    return SVG + QByteArray("<g>").repeated(n) + QByteArray("</g>").repeated(n) + "</svg>";
}

// `nivele` levels that each clone the one below twice: 2^nivele elements.
inline QByteArray evantai(int nivele) {
    QByteArray r = SVG + "<defs><g id=\"n0\"/>";
    for (int i = 1; i <= nivele; ++i)
        r += "<g id=\"n" + QByteArray::number(i) + "\"><use href=\"#n" + QByteArray::number(i - 1) +
             "\"/><use href=\"#n" + QByteArray::number(i - 1) + "\"/></g>";
    return r + "</defs><use href=\"#n" + QByteArray::number(nivele) + "\"/></svg>";
}

// One path whose data holds 8 bytes per repetition (50 MB for 6,250,000).
inline QByteArray cale_lunga(int repetari) {
    return SVG + "<path stroke=\"red\" d=\"M0 0" + QByteArray(" 1 0 0 1").repeated(repetari) +
           "\"/></svg>";
}

// One path of `n` unit squares apart on a grid, each its own subpath: as
// many shapes, 10^6 of them in 14 MB.
inline QByteArray subcai_svg(int n) {
    QByteArray d;
    d.reserve(static_cast<qsizetype>(n) * 17);
    for (int i = 0; i < n; ++i)
        d += "M" + QByteArray::number(i % 1000 * 2) + " " + QByteArray::number(i / 1000 * 2) +
             "h1v1h-1z";
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"2000mm\" height=\"2000mm\" "
           "viewBox=\"0 0 2000 2000\"><path fill=\"#336699\" d=\"" +
           d + "\"/></svg>";
}

// ---- hostile PDF ----

// A form that invokes itself.
inline QByteArray forma_bucla() {
    return pagina("/F Do 0 0 1 1 re f", "<< /XObject << /F 5 0 R >> >>",
                  {{"<< /Type /XObject /Subtype /Form /BBox [0 0 9 9] /Resources << /XObject << "
                    "/F 5 0 R >> >> >>",
                    QByteArray("0 0 2 2 re f /F Do")}});
}

// Twelve distinct forms that each invoke the next ten times: 10^12 runs.
inline QByteArray forme_evantai() {
    std::vector<Obiect> f;
    for (int i = 0; i < 12; ++i)
        f.push_back({"<< /Type /XObject /Subtype /Form /BBox [0 0 9 9] /Resources << "
                     "/XObject << /F " +
                         QByteArray::number(6 + i) + " 0 R >> >> >>",
                     QByteArray("/F Do").repeated(10) + (i == 11 ? " n" : "")});
    return pagina("/F Do", "<< /XObject << /F 5 0 R >> >>", f);
}

// 100 MB of zeros in about 100 KB as the page's content.
inline QByteArray bomba_flate() {
    return pdf({{"<< /Type /Catalog /Pages 2 0 R >>", {}},
                {"<< /Type /Pages /Kids [3 0 R] /Count 1 >>", {}},
                {"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 9 9] /Contents 4 0 R >>", {}},
                {"<< /Filter /FlateDecode >>", flate(QByteArray(100 << 20, '0'))}});
}

// One page whose content is `continut` through Flate.
inline QByteArray pagina_flate(const QByteArray& continut) {
    return pdf({{"<< /Type /Catalog /Pages 2 0 R >>", {}},
                {"<< /Type /Pages /Kids [3 0 R] /Count 1 >>", {}},
                {"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Contents 4 0 R >>", {}},
                {"<< /Filter /FlateDecode >>", flate(continut)}});
}

// `n` unit squares each filled on its own: 3,000,000 make 39 MB in 76 KB.
inline QByteArray patrate(int n) {
    return pagina_flate(QByteArray("0 0 1 1 re f\n").repeated(n));
}

// The same squares as one PDF path, filled once.
inline QByteArray subcai_pdf(int n) {
    QByteArray c;
    c.reserve(static_cast<qsizetype>(n) * 20);
    for (int i = 0; i < n; ++i)
        c += QByteArray::number(i % 1000 * 2) + " " + QByteArray::number(i / 1000 * 2) +
             " 1 1 re\n";
    return pagina_flate(c + "f\n");
}

// `n` moves that draw nothing, then one triangle: 8,000,000 make 48 MB in 70 KB.
inline QByteArray mutari(int n) {
    return pagina_flate(QByteArray("0 0 m\n").repeated(n) + "0 0 m 10 0 l 5 5 l f\n");
}

// One triangle, the shape the hostile pages below must keep.
inline const QByteArray TRIUNGHI = "\n0 0 m 100 0 l 50 80 l f\n";

// Operands no operator comes for: `n` zeros (33,000,000 make 66 MB in 65 KB),
// or `n` lone "/" (66,000,000 in 65 KB), then one triangle.
inline QByteArray zerouri(int n) {
    return pagina_flate(QByteArray("0 ").repeated(n) + TRIUNGHI);
}
inline QByteArray nume_goale(int n) {
    return pagina_flate(QByteArray(n, '/') + TRIUNGHI);
}

// `n` nested q (10^7 make 20 MB in 20 KB), then one triangle.
inline QByteArray stari(int n) {
    return pagina_flate(QByteArray("q ").repeated(n) + TRIUNGHI);
}

// `n` paths never painted, each `cale` (a clip of the whole page, or a path
// ended by n), then one triangle: 1,300,000 clips make 23 MB in 60 KB.
inline QByteArray nepictate(int n, const QByteArray& cale = "0 0 595 842 re W n\n") {
    return pagina_flate(cale.repeated(n) + TRIUNGHI);
}

// A page that draws `forme` forms once each, then one triangle; each form
// holds `operatii` operations of `operanzi` zeros and an m, through Flate
// (4 of 100,000 of 150 make 471 KB).
inline QByteArray forme_late(int forme, int operatii, int operanzi) {
    std::vector<Obiect> f;
    QByteArray page, res;
    const QByteArray op = QByteArray("0 ").repeated(operanzi) + "m\n";
    for (int i = 0; i < forme; ++i) {
        f.push_back({"<< /Type /XObject /Subtype /Form /BBox [0 0 9 9] /Filter /FlateDecode >>",
                     flate(op.repeated(operatii))});
        page += "/F" + QByteArray::number(i) + " Do ";
        res += "/F" + QByteArray::number(i) + " " + QByteArray::number(5 + i) + " 0 R ";
    }
    return pagina(page + TRIUNGHI, "<< /XObject << " + res + ">> >>", f);
}

// A form of `operatii` operations (q Q pairs) padded with `albe` blanks,
// through Flate, drawn `ori` times, then one triangle: 100,002 operations,
// 60 MB and 190 draws make 59 KB.
inline QByteArray forma_umpluta(int operatii, int albe, int ori) {
    const QByteArray c = QByteArray("q Q ").repeated(operatii / 2) + QByteArray(albe, ' ');
    return pagina(
        QByteArray("/F Do ").repeated(ori) + TRIUNGHI, "<< /XObject << /F 5 0 R >> >>",
        {{"<< /Type /XObject /Subtype /Form /BBox [0 0 9 9] /Filter /FlateDecode >>", flate(c)}});
}

// ---- clips filled by gradients, content in parts ----

// An axial gradient from red to blue across a 300 pt page, as /S0.
inline const QByteArray GRADIENT =
    "<< /Shading << /S0 << /ShadingType 2 /ColorSpace /DeviceRGB /Coords [0 0 300 300] "
    "/Extend [true true] /Function << /FunctionType 2 /Domain [0 1] /C0 [1 0 0] /C1 [0 0 1] "
    "/N 1 >> >> >> >>";

// A 300 pt page of `continut`, with the gradient as /S0, through Flate.
inline QByteArray pagina_gradient(const QByteArray& continut, const std::vector<Obiect>& extra = {},
                                  const QByteArray& resurse = GRADIENT) {
    std::vector<Obiect> ob = {{"<< /Type /Catalog /Pages 2 0 R >>", {}},
                              {"<< /Type /Pages /Kids [3 0 R] /Count 1 >>", {}},
                              {"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] /Resources " +
                                   resurse + " /Contents 4 0 R >>",
                               {}},
                              {"<< /Filter /FlateDecode >>", flate(continut)}};
    ob.insert(ob.end(), extra.begin(), extra.end());
    return pdf(ob);
}

// The blue triangle and the red square that the hostile pages of other
// readers draw, with `mijloc` between them.
inline QByteArray triunghi_si_patrat(const QByteArray& mijloc) {
    return "0 0 1 rg 20 20 m 120 20 l 70 110 l f\n" + mijloc + "\n1 0 0 rg 150 150 100 100 re f";
}

// `n` clips in one state, each crossing the one before, then the gradient:
// 100,000 make 12 KB.
inline QByteArray decupaje_incrucisate(int n) {
    const QByteArray a = "0 0 m 300 0 l 150 300 l h W n ", b = "0 300 m 300 300 l 150 0 l h W n ";
    QByteArray c = "q ";
    for (int i = 0; i < n; ++i)
        c += i % 2 ? a : b;
    return pagina_gradient(c + "/S0 sh Q" + TRIUNGHI);
}

// A clip of `puncte` points in parts of two, which cover nothing, filled
// `umbriri` times by the gradient, then one triangle: 200,000 points and
// 10,000 fills make 3 KB.
inline QByteArray umbriri_fara_forma(int puncte, int umbriri) {
    return pagina_gradient("q " + QByteArray("0 0 m 1 1 l ").repeated(puncte / 2) + "W n\n" +
                           QByteArray("/S0 sh\n").repeated(umbriri) + "Q" + TRIUNGHI);
}

// `inceput`, then `bucata` repeated to `octeti` bytes, then `sfarsit`,
// through Flate a piece at a time (1 GiB of blanks make 1 MB).
inline QByteArray flate_repetat(const QByteArray& bucata, qsizetype octeti, QByteArray inceput = {},
                                QByteArray sfarsit = {}) {
    z_stream z{};
    deflateInit(&z, 9);
    QByteArray r, bloc = bucata.repeated((1 << 20) / bucata.size());
    QByteArray iesire(1 << 16, '\0');
    const auto da = [&](QByteArray& b, qsizetype n) {
        z.next_in = reinterpret_cast<Bytef*>(b.data());
        z.avail_in = static_cast<uInt>(n);
    };
    da(inceput, inceput.size());
    bool gata = false;
    for (qsizetype ramas = octeti; !gata || z.avail_in;) {
        if (z.avail_in == 0) {
            const qsizetype n = std::min<qsizetype>(ramas, bloc.size());
            if (n > 0) {
                da(bloc, n);
                ramas -= n;
            } else {
                da(sfarsit, sfarsit.size());
                gata = true;
            }
        }
        z.next_out = reinterpret_cast<Bytef*>(iesire.data());
        z.avail_out = static_cast<uInt>(iesire.size());
        deflate(&z, Z_NO_FLUSH);
        r.append(iesire.constData(), iesire.size() - z.avail_out);
    }
    int e = Z_OK;
    while (e != Z_STREAM_END) {
        z.next_out = reinterpret_cast<Bytef*>(iesire.data());
        z.avail_out = static_cast<uInt>(iesire.size());
        e = deflate(&z, Z_FINISH);
        r.append(iesire.constData(), iesire.size() - z.avail_out);
    }
    deflateEnd(&z);
    return r;
}

// A 300 pt page whose /Contents are the given parts, each written as it is
// or, with its flag, through Flate.
inline QByteArray pagina_parti(const std::vector<Obiect>& parti) {
    QByteArray ref;
    for (size_t i = 0; i < parti.size(); ++i)
        ref += QByteArray::number(qsizetype(4 + i)) + " 0 R ";
    std::vector<Obiect> ob = {
        {"<< /Type /Catalog /Pages 2 0 R >>", {}},
        {"<< /Type /Pages /Kids [3 0 R] /Count 1 >>", {}},
        {"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] /Contents [" + ref + "] >>", {}}};
    ob.insert(ob.end(), parti.begin(), parti.end());
    return pdf(ob);
}

// The page's /Contents: `octeti` blanks through Flate (1 GiB make 1 MB),
// then a part of its own that draws `apoi`.
inline QByteArray continut_bomba(qsizetype octeti, const QByteArray& apoi) {
    return pagina_parti(
        {{"<< /Filter /FlateDecode >>", flate_repetat(" ", octeti)}, {"<< >>", apoi}});
}

// An array opened in a first part of `octeti` bytes that `parti` parts
// after it never close, then the triangle in a part of its own: 20 MB and
// 5000 parts make 250 KB.
inline QByteArray continut_deschis(qsizetype octeti, int parti) {
    std::vector<Obiect> p = {{"<< /Filter /FlateDecode >>", flate_repetat("0 ", octeti, "[")}};
    for (int i = 0; i < parti; ++i)
        p.push_back({"<< >>", QByteArray("n")});
    p.push_back({"<< >>", TRIUNGHI});
    return pagina_parti(p);
}

// The cross-reference table cut short.
inline QByteArray xref_trunchiat() {
    const QByteArray bun = pagina("0 0 5 5 re f");
    return bun.left(bun.size() - 40);
}

} // namespace ostil_vector
