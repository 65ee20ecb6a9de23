#pragma once

// PDF pages whose cost lies in the objects they reuse or name: a function
// tree that refers to one object per level, a million names of one object,
// forms that draw each other over and over. Each also draws a blue triangle
// at (20,20)-(120,20)-(70,110) pt on a 300 pt page, which must be kept.

#include "comun/ostil_vector.h"

#include <QByteArray>
#include <map>
#include <tuple>
#include <utility>
#include <vector>

namespace ostil_obiecte {

using ostil_vector::Obiect;

inline const QByteArray TRIUNGHI = "\n0 0 1 rg 20 20 m 120 20 l 70 110 l f\n";

inline QByteArray nr(qsizetype n) {
    return QByteArray::number(n);
}

// Catalog, pages and page (objects 1-3), the content through Flate (4),
// `extra` from 5 on.
inline QByteArray cu_triunghi(const QByteArray& continut, const QByteArray& resurse,
                              const std::vector<Obiect>& extra = {}) {
    std::vector<Obiect> ob = {
        {"<< /Type /Catalog /Pages 2 0 R >>", {}},
        {"<< /Type /Pages /Kids [3 0 R] /Count 1 >>", {}},
        {"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] /Resources " + resurse +
             " /Contents 4 0 R >>",
         {}},
        {"<< /Filter /FlateDecode >>", ostil_vector::flate(continut + TRIUNGHI)}};
    ob.insert(ob.end(), extra.begin(), extra.end());
    return ostil_vector::pdf(ob);
}

// A stitching function whose `parti` parts all refer to one object a level
// down, `nivele` levels above a red-to-blue exponential leaf (objects 6 on,
// the leaf last): parti^nivele leaves if expanded. It colours the square
// (150,150)-(250,250) as the shading that fills it, or with `separare` as
// the tint transform of a full-ink Separation into RGB.
inline QByteArray functie_dag(int parti, int nivele, bool separare) {
    std::vector<Obiect> ob;
    ob.push_back({separare ? QByteArray("[/Separation /Spot /DeviceRGB 6 0 R]")
                           : QByteArray("<< /ShadingType 2 /ColorSpace /DeviceRGB /Coords [150 150 "
                                        "250 250] /Extend [true true] /Function 6 0 R >>"),
                  {}});
    QByteArray limite, codare, sub;
    for (int i = 1; i < parti; ++i)
        limite += QByteArray::number(double(i) / parti) + " ";
    for (int i = 0; i < parti; ++i)
        codare += "0 1 ";
    for (int k = 0; k < nivele; ++k) {
        const QByteArray ref = nr(7 + k) + " 0 R ";
        ob.push_back({"<< /FunctionType 3 /Domain [0 1] /Bounds [" + limite + "] /Encode [" +
                          codare + "] /Functions [" + ref.repeated(parti) + "] >>",
                      {}});
    }
    ob.push_back({"<< /FunctionType 2 /Domain [0 1] /C0 [1 0 0] /C1 [0 0 1] /N 1 >>", {}});
    return separare ? cu_triunghi("/CS0 cs 1 scn 150 150 100 100 re f",
                                  "<< /ColorSpace << /CS0 5 0 R >> >>", ob)
                    : cu_triunghi("q 150 150 100 100 re W n /S0 sh Q",
                                  "<< /Shading << /S0 5 0 R >> >>", ob);
}

// The kinds of named resource a page may use a million names of.
enum class Fel { SPATII, STARI, FORME, UMBRIRI };

// `n` names of one kind, all the one object 5, each used once, then `lipsa`
// names the resources lack, each used once: an Indexed space (index 1 is
// green) set by cs and sc, then the square (150,150)-(250,250) filled; a
// graphics state of fill opacity 0.5, then the square; a form that makes a
// path it never paints; an axial red-to-blue shading filling a unit clip
// (the names it lacks are used outside any clip, so they fill nothing).
inline QByteArray nume_multe(Fel fel, int n, int lipsa) {
    static const char* const DICT[] = {"/ColorSpace", "/ExtGState", "/XObject", "/Shading"};
    static const char* const FOLOSIRE[] = {" cs 1 sc\n", " gs\n", " Do\n", " sh Q\n"};
    static const char* const LIPSA[] = {" cs\n", " gs\n", " Do\n", " sh\n"};
    static const char* const OBIECT[] = {
        "[/Indexed /DeviceRGB 1 6 0 R]",
        "<< /Type /ExtGState /ca 0.5 >>",
        "<< /Type /XObject /Subtype /Form /BBox [0 0 9 9] >>",
        "<< /ShadingType 2 /ColorSpace /DeviceRGB /Coords [0 0 1 1] /Function << /FunctionType 2 "
        "/Domain [0 1] /C0 [1 0 0] /C1 [0 0 1] /N 1 >> >>",
    };
    const auto k = static_cast<size_t>(fel);
    QByteArray res = "<< " + QByteArray(DICT[k]) + " << ", c;
    res.reserve(16 * qsizetype(n) + 64);
    c.reserve(32 * qsizetype(n + lipsa) + 64);
    for (int i = 0; i < n; ++i) {
        res += "/R" + nr(i) + " 5 0 R ";
        c += (fel == Fel::UMBRIRI ? "q 0 0 1 1 re W n /R" : "/R") + nr(i) + FOLOSIRE[k];
    }
    res += ">> >>";
    if (fel == Fel::SPATII || fel == Fel::STARI) c += "150 150 100 100 re f\n";
    for (int i = 0; i < lipsa; ++i)
        c += "/L" + nr(i) + LIPSA[k];
    std::vector<Obiect> ob = {{OBIECT[k], {}}};
    if (fel == Fel::SPATII) ob.push_back({"<< >>", QByteArray("\xff\x00\x00\x00\xff\x00", 6)});
    if (fel == Fel::FORME) ob[0].flux = QByteArray("0 0 1 1 re n");
    return cu_triunghi(c, res, ob);
}

// `nivele` forms, each drawing the next `ori` times; the last only makes a
// path it never paints: ori^nivele draws of nothing.
inline QByteArray forme_goale(int ori, int nivele) {
    std::vector<Obiect> f;
    for (int i = 0; i < nivele; ++i)
        f.push_back({"<< /Type /XObject /Subtype /Form /BBox [0 0 9 9] /Resources << /XObject << "
                     "/F " +
                         nr(6 + i) + " 0 R >> >> >>",
                     i + 1 == nivele ? QByteArray("0 0 1 1 re n")
                                     : QByteArray("q /F Do Q ").repeated(ori)});
    return cu_triunghi("/F Do", "<< /XObject << /F 5 0 R >> >>", f);
}

// A chain of `n` forms each drawing the next, the innermost filling a red
// square at (150,150)-(250,250).
inline QByteArray lant_forme(int n) {
    std::vector<Obiect> f;
    for (int i = 0; i < n; ++i)
        f.push_back(
            {"<< /Type /XObject /Subtype /Form /BBox [0 0 300 300] /Resources << "
             "/XObject << /F " +
                 nr(6 + i) + " 0 R >> >> >>",
             i + 1 == n ? QByteArray("1 0 0 rg 150 150 100 100 re f") : QByteArray("/F Do")});
    return cu_triunghi("/F Do", "<< /XObject << /F 5 0 R >> >>", f);
}

// A spot ink whose calculator tint transform into RGB runs `pasi` steps,
// set `ori` times at one tint, each time filling the square
// (150,150)-(250,250).
inline QByteArray tinta_repetata(int pasi, int ori) {
    const QByteArray program = "{ dup dup " + QByteArray("0 add ").repeated((pasi - 2) / 2) + "}";
    return cu_triunghi("/CS0 cs " + QByteArray("0.5 scn 150 150 100 100 re f\n").repeated(ori),
                       "<< /ColorSpace << /CS0 5 0 R >> >>",
                       {{"[/Separation /Spot /DeviceRGB 6 0 R]", {}},
                        {"<< /FunctionType 4 /Domain [0 1] /Range [0 1 0 1 0 1] >>", program}});
}

// `n` spot inks into grey, each through a table of 4,194,304 samples of
// `biti` bits (8 bits make 16 KB of Flate each), each filling a band
// 150 + 12 i pt up at tint 0.25.
inline QByteArray tinte_esantionate(int n, int biti) {
    const qsizetype total = qsizetype(1) << 22;
    QByteArray e(total * biti / 8, '\0');
    for (qsizetype i = 0; i < e.size(); ++i)
        e[i] = static_cast<char>(i / (biti / 8) % 256);
    const QByteArray flux = ostil_vector::flate(e);
    QByteArray c, res = "<< /ColorSpace << ";
    std::vector<Obiect> ob;
    for (int i = 0; i < n; ++i) {
        res += "/C" + nr(i) + " " + nr(5 + 2 * i) + " 0 R ";
        c += "/C" + nr(i) + " cs 0.25 scn 150 " + nr(150 + 12 * i) + " 100 10 re f\n";
        ob.push_back({"[/Separation /S" + nr(i) + " /DeviceGray " + nr(6 + 2 * i) + " 0 R]", {}});
        ob.push_back({"<< /Filter /FlateDecode /FunctionType 0 /Domain [0 1] /Range [0 1] /Size "
                      "[4194304] /BitsPerSample " +
                          nr(biti) + " >>",
                      flux});
    }
    return cu_triunghi(c, res + ">> >>", ob);
}

// Objects numbered as given: (number, generation, what follows "obj").
inline QByteArray numerotat(const std::vector<std::tuple<int, int, QByteArray>>& ob) {
    QByteArray r = "%PDF-1.7\n";
    std::map<int, std::pair<qsizetype, int>> loc;
    for (const auto& [n, g, corp] : ob) {
        loc[n] = {r.size(), g};
        r += nr(n) + " " + nr(g) + " obj\n" + corp + "\nendobj\n";
    }
    const qsizetype xref = r.size();
    const int marime = loc.rbegin()->first + 1;
    r += "xref\n0 " + nr(marime) + "\n0000000000 65535 f \n";
    for (int n = 1; n < marime; ++n)
        r += QByteArray::number(loc[n].first).rightJustified(10, '0') + " " +
             QByteArray::number(loc[n].second).rightJustified(5, '0') + " n \n";
    return r + "trailer\n<< /Size " + nr(marime) + " /Root 1 0 R >>\nstartxref\n" + nr(xref) +
           "\n%%EOF\n";
}

// A page whose content `continut` draws /A, the form 4 65536 that fills the
// triangle, and /B, the form 5 0 that fills the red square (150,150)-(250,250):
// one number made of (obj << 16) ^ gen is the same for both.
inline QByteArray forme_ciocnite(const QByteArray& continut) {
    const auto forma = [](const QByteArray& c) {
        return "<< /Type /XObject /Subtype /Form /BBox [0 0 300 300] /Length " + nr(c.size()) +
               " >>\nstream\n" + c + "\nendstream";
    };
    return numerotat(
        {{1, 0, "<< /Type /Catalog /Pages 2 0 R >>"},
         {2, 0, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>"},
         {3, 0,
          "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] /Resources << /XObject << /A 4 "
          "65536 R /B 5 0 R >> >> /Contents 6 0 R >>"},
         {4, 65536, forma("0 0 1 rg 20 20 m 120 20 l 70 110 l f")},
         {5, 0, forma("1 0 0 rg 150 150 100 100 re f")},
         {6, 0, "<< /Length " + nr(continut.size()) + " >>\nstream\n" + continut + "\nendstream"}});
}

} // namespace ostil_obiecte
