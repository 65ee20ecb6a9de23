// The vector files written as text: path commands, the number, colour and
// markup forms they share, the SVG writer and the EPS writer with its
// inline pictures.

#include "schimb/export_vector.h"

#include "baza/numere.h"
#include "limbi/limbi.h"
#include "model/poze.h"
#include "schimb/export_vector_intern.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

namespace export_vector {

namespace {

// The point where the pen stands after a command other than 'Z'.
Punct2 capat(const Comanda& c) {
    return c.tip == 'C' ? Punct2{c.v[4], c.v[5]} : Punct2{c.v[0], c.v[1]};
}

} // namespace

std::vector<Comanda> _elemente(const QPainterPath& cale) {
    std::vector<Comanda> o;
    o.reserve(static_cast<size_t>(cale.elementCount()) + 4);
    bool inceput = false;
    Punct2 start;
    // A subpath that ends on its own start point is closed: its last line is
    // the one the close draws.
    const auto inchide = [&] {
        if (!inceput || o.size() < 2 || o.back().tip == 'M' || o.back().tip == 'Z') return;
        const Punct2 e = capat(o.back());
        if (std::abs(e.x - start.x) < 1e-9 && std::abs(e.y - start.y) < 1e-9) {
            if (o.back().tip == 'L') o.pop_back();
            o.push_back({'Z'});
        }
    };
    const int n = cale.elementCount();
    for (int i = 0; i < n; ++i) {
        const QPainterPath::Element& e = cale.elementAt(i);
        switch (e.type) {
        case QPainterPath::MoveToElement:
            inchide();
            o.push_back({'M', {e.x, e.y}});
            start = {e.x, e.y};
            inceput = true;
            break;
        case QPainterPath::LineToElement:
            o.push_back({'L', {e.x, e.y}});
            break;
        case QPainterPath::CurveToElement:
            if (i + 2 < n) {
                const QPainterPath::Element& c2 = cale.elementAt(i + 1);
                const QPainterPath::Element& z = cale.elementAt(i + 2);
                o.push_back({'C', {e.x, e.y, c2.x, c2.y, z.x, z.y}});
                i += 2;
            }
            break;
        default:
            break;
        }
    }
    inchide();
    return o;
}

namespace intern {

namespace {

// Four decimals straight from x·10⁴ rounded, into `p` (24 bytes): the
// product is within 2^-17 of the exact one below 2^36, so only a fraction
// within 1e-5 of a half can round another way than the exact decimal
// expansion; those, and what is not finite, answer null for the long road.
char* n_repede(char* p, double x) {
    const double y = x * 10000.0;
    if (!(std::abs(y) < 68719476736.0)) return nullptr;
    const double jos = std::floor(y);
    const double rest = y - jos;
    if (std::abs(rest - 0.5) < 1e-5) return nullptr;
    const long long k = static_cast<long long>(jos) + (rest > 0.5 ? 1 : 0);
    const unsigned long long u = static_cast<unsigned long long>(k < 0 ? -k : k);
    if (k < 0 && u != 0) *p++ = '-';
    p = std::to_chars(p, p + 20, u / 10000).ptr;
    unsigned zec = static_cast<unsigned>(u % 10000);
    if (zec == 0) return p;
    // Trailing zeros of the decimals are never written.
    int n = 4;
    while (zec % 10 == 0) {
        zec /= 10;
        --n;
    }
    *p++ = '.';
    for (int i = n - 1; i >= 0; --i, zec /= 10)
        p[i] = static_cast<char>('0' + zec % 10);
    return p + n;
}

} // namespace

void spune(const Progres& progres, double f) {
    if (progres && !progres(f)) throw Oprit(limbi::tr("Export stopped: nothing was written."));
}

void n_in(QByteArray& o, double x) {
    char buf[24];
    if (char* e = n_repede(buf, x)) {
        o.append(buf, e - buf);
        return;
    }
    const std::string s = numere::fix(x, 4);
    size_t n = s.size();
    if (s.find('.') != std::string::npos) {
        while (n > 0 && s[n - 1] == '0')
            --n;
        if (n > 0 && s[n - 1] == '.') --n;
    }
    if (n == 0 || (n == 2 && s[0] == '-' && s[1] == '0')) {
        o += '0';
        return;
    }
    o.append(s.data(), static_cast<qsizetype>(n));
}

} // namespace intern

using intern::n_in;

QString _n(double x) {
    QByteArray o;
    n_in(o, x);
    return QString::fromLatin1(o);
}

QColor _hex(const QString& hexa, double opacitate, bool fundal_alb) {
    const QColor c(hexa);
    if (!fundal_alb) return c;
    const double a = c.alphaF() * opacitate;
    const auto alb = [a](float x) { return static_cast<float>(1 - a + a * x); };
    return QColor::fromRgbF(alb(c.redF()), alb(c.greenF()), alb(c.blueF()));
}

QString _xml(const QString& t) {
    QString r = t;
    r.replace(u'&', QStringLiteral("&amp;"));
    r.replace(u'<', QStringLiteral("&lt;"));
    r.replace(u'>', QStringLiteral("&gt;"));
    r.replace(u'"', QStringLiteral("&quot;"));
    return r;
}

QByteArray _png(const QImage& img) {
    return poze::png(img);
}

namespace {

// The picture at most `max_px` on its longer side, premultiplied.
QImage premultiplicata(const QImage& img, int max_px) {
    const QImage im =
        std::max(img.width(), img.height()) > max_px
            ? img.scaled(max_px, max_px, Qt::KeepAspectRatio, Qt::SmoothTransformation)
            : img;
    return im.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// The picture laid over opaque white, its rows' 3 w bytes back to back as
// lower-case hex, in lines of 128 characters. Over white, source-over of a
// premultiplied pixel paints each channel plus 255 minus its alpha.
QList<QByteArray> linii_hex(const QImage& im) {
    static const std::array<std::array<char, 2>, 256> hex = [] {
        std::array<std::array<char, 2>, 256> t{};
        const char* cifre = "0123456789abcdef";
        for (int i = 0; i < 256; ++i)
            t[static_cast<size_t>(i)] = {cifre[i >> 4], cifre[i & 15]};
        return t;
    }();
    QList<QByteArray> linii;
    if (im.isNull()) return linii;
    const qsizetype w = im.width();
    const qsizetype tot = 6 * w * im.height();
    linii.reserve((tot + 127) / 128);
    std::vector<uchar> rand(static_cast<size_t>(3 * w));
    QByteArray linie(128, Qt::Uninitialized);
    char* p = linie.data();
    qsizetype loc = 64; // bytes the current line still takes
    for (int y = 0; y < im.height(); ++y) {
        const QRgb* s = reinterpret_cast<const QRgb*>(im.constScanLine(y));
        uchar* r = rand.data();
        for (qsizetype x = 0; x < w; ++x) {
            const QRgb c = s[x];
            const int alb = 255 - qAlpha(c);
            *r++ = static_cast<uchar>(qRed(c) + alb);
            *r++ = static_cast<uchar>(qGreen(c) + alb);
            *r++ = static_cast<uchar>(qBlue(c) + alb);
        }
        const uchar* b = rand.data();
        qsizetype rest = 3 * w;
        while (rest > 0) {
            const qsizetype k = std::min(rest, loc);
            for (qsizetype i = 0; i < k; ++i, p += 2)
                std::memcpy(p, hex[b[i]].data(), 2);
            b += k;
            rest -= k;
            if ((loc -= k) == 0) {
                linii.append(linie);
                linie = QByteArray(128, Qt::Uninitialized);
                p = linie.data();
                loc = 64;
            }
        }
    }
    if (loc < 64) {
        linie.truncate(2 * (64 - loc));
        linii.append(linie);
    }
    return linii;
}

} // namespace

QList<QByteArray> _poza_eps(const QByteArray& cale_ps, const QImage& img,
                            const QList<QTransform>& matrici, int max_px) {
    QList<QByteArray> o;
    o.append("gsave " + cale_ps + " eoclip");
    if (!matrici.isEmpty()) {
        const QImage im = premultiplicata(img, max_px);
        const QByteArray w = QByteArray::number(im.width());
        const QByteArray h = QByteArray::number(im.height());
        const QByteArray rand =
            "/rand " + QByteArray::number(3 * qint64(im.width())) + " string def";
        const QByteArray imagine = w + ' ' + h + " 8 [" + w + " 0 0 " + h +
                                   " 0 0] {currentfile rand readhexstring pop} false 3 colorimage";
        const QList<QByteArray> date = linii_hex(im);
        for (const QTransform& m : matrici) {
            o.append("gsave");
            QByteArray c = "[";
            for (const double x : {m.m11(), m.m12(), m.m21(), m.m22(), m.dx(), m.dy()}) {
                if (c.size() > 1) c += ' ';
                n_in(c, x);
            }
            o.append(c + "] concat");
            o.append(rand);
            o.append(imagine);
            o.append(date);
            o.append("grestore");
        }
    }
    o.append("grestore");
    return o;
}

namespace {

// `_n` of x appended to a text that grows without Qt's per-call checks.
void n_text(std::string& o, double x) {
    char buf[24];
    if (char* e = intern::n_repede(buf, x)) {
        o.append(buf, static_cast<size_t>(e - buf));
        return;
    }
    QByteArray b;
    n_in(b, x);
    o.append(b.constData(), static_cast<size_t>(b.size()));
}

// SVG path data in the file's frame (x - left, bottom - y), into `d`.
void date_svg(std::string& d, const std::vector<Comanda>& c, const QRectF& r) {
    d.clear();
    const double st = r.left(), jos = r.bottom();
    for (const Comanda& k : c) {
        if (k.tip == 'Z') {
            d += 'Z';
            continue;
        }
        d += k.tip;
        const int n = k.tip == 'C' ? 3 : 1;
        for (int i = 0; i < n; ++i) {
            if (i) d += ' ';
            n_text(d, k.v[2 * i] - st);
            d += ' ';
            n_text(d, jos - k.v[2 * i + 1]);
        }
    }
}

// A path's data as the value of its attribute; what XML readers would refuse
// refuses the export instead, so that no file they cannot open is written.
void pune(QByteArray& o, const std::string& d) {
    if (d.size() > intern::MAX_ATRIBUT_XML)
        throw Eroare(
            limbi::tr("A path is too large for one SVG element ({mb} MB; XML readers "
                      "take at most 10 MB). Export the drawing as PDF or EPS instead.",
                      {{"mb", QString::number(static_cast<double>(d.size()) / 1e6, 'f', 1)}}));
    o.append(d.data(), static_cast<qsizetype>(d.size()));
}

// The picture's PNG as base64 for one attribute: a picture whose text XML
// readers would refuse goes smaller until it fits.
QByteArray png_svg(const QImage& img) {
    QByteArray b64 = _png(img).toBase64();
    QImage mic = img;
    while (static_cast<size_t>(b64.size()) > intern::MAX_POZA_SVG &&
           (mic.width() > 1 || mic.height() > 1)) {
        // PNG grows about as the pixels do; a margin, so that one step is enough.
        const double f = 0.9 * std::sqrt(static_cast<double>(intern::MAX_POZA_SVG) /
                                         static_cast<double>(b64.size()));
        mic = mic.scaled(std::max(1, static_cast<int>(mic.width() * f)),
                         std::max(1, static_cast<int>(mic.height() * f)), Qt::IgnoreAspectRatio,
                         Qt::SmoothTransformation);
        b64 = _png(mic).toBase64();
    }
    return b64;
}

// About the text the layers' paths take, so that the file grows in one piece.
qsizetype marime_estimata(const Straturi& straturi_) {
    qsizetype n = 4096;
    for (const Strat& s : straturi_)
        n += 100 + 16 * static_cast<qsizetype>(s.cale.elementCount());
    return n;
}

QByteArray nume_culoare(const QColor& c) {
    return c.name().toLatin1();
}

} // namespace

void scrie_svg(const QString& cale, const Straturi& straturi_, const model::Document* doc,
               const QString& titlu) {
    intern::scrie_svg(cale, straturi_, doc, titlu, {});
}

void scrie_eps(const QString& cale, const Straturi& straturi_, const model::Document* doc,
               const QString& titlu) {
    intern::scrie_eps(cale, straturi_, doc, titlu, {});
}

void intern::scrie_svg(const QString& cale, const Straturi& straturi_, const model::Document* doc,
                       const QString& titlu, const Progres& progres) {
    _incape(straturi_, QStringLiteral("SVG"), std::numeric_limits<double>::infinity());
    const QRectF r = cutie(straturi_);
    const double w = std::max(r.width(), 0.001), h = std::max(r.height(), 0.001);
    const QByteArray nl = model::capat_linie();
    // Packed before the file's room is taken: the drawing's text is not held
    // beside it.
    const QByteArray p = doc ? _impacheteaza(*doc).toLatin1() : QByteArray();
    QByteArray o;
    o.reserve(marime_estimata(straturi_));
    QByteArray sw, sh;
    n_in(sw, w);
    n_in(sh, h);
    o += R"(<?xml version="1.0" encoding="UTF-8"?>)" + nl;
    o += R"(<svg xmlns="http://www.w3.org/2000/svg" width=")" + sw + R"(mm" height=")" + sh +
         R"(mm" viewBox="0 0 )" + sw + ' ' + sh + "\">" + nl;
    o += "<title>" + _xml(titlu.isEmpty() ? intern::stem(cale) : titlu).toUtf8() + "</title>" + nl;
    // libxml2 (rsvg-convert, xmllint, Inkscape) keeps what it has read of a
    // file past long elements until it skips a run of blanks, and refuses
    // the file once that passes 10 MB: a long line is followed by one.
    qsizetype linie = o.size();
    const auto rand_nou = [&] {
        if (o.size() - linie > 16384) o += QByteArray(4096, ' ') + nl;
        linie = o.size();
    };
    if (doc) {
        o += R"(<metadata><quilvane:desen xmlns:quilvane=")" + _SVG_NS.toLatin1() + "\">";
        // XML readers refuse a text node past 10 MB: a long payload is cut by
        // empty comments, which its reader passes over.
        const qsizetype bucata = static_cast<qsizetype>(intern::MAX_DATE_SVG);
        for (qsizetype i = 0; i < p.size(); i += bucata) {
            if (i) o += "<!---->";
            o += QByteArrayView(p).sliced(i, std::min(bucata, p.size() - i));
        }
        o += "</quilvane:desen></metadata>" + nl;
        rand_nou();
    }
    std::string d;
    for (size_t nr = 0; nr < straturi_.size(); ++nr) {
        intern::spune_strat(progres, nr, straturi_.size(), 0.0, 0.95);
        const Strat& s = straturi_[nr];
        const std::vector<Comanda> c = _elemente(s.cale);
        if (c.empty()) continue;
        const bool umple = are_culoare(s.umplere), contur = are_culoare(s.contur);
        QByteArray stil_umplere = R"( fill="none")";
        if (umple) {
            const QColor k(*s.umplere);
            stil_umplere = " fill=\"" + nume_culoare(k) + R"(" fill-rule="evenodd")";
            const double a = k.alphaF() * s.opacitate;
            if (a < 1) {
                stil_umplere += " fill-opacity=\"";
                n_in(stil_umplere, a);
                stil_umplere += '"';
            }
        }
        // The layer's opacity never reaches the stroke.
        QByteArray stil_contur, opacitate_contur;
        if (contur) {
            const QColor k(*s.contur);
            stil_contur = " stroke=\"" + nume_culoare(k) + "\" stroke-width=\"";
            n_in(stil_contur, s.grosime);
            stil_contur += R"(" stroke-linejoin="miter")";
            if (k.alphaF() < 1) n_in(opacitate_contur, k.alphaF());
        }
        // A path too long for one element is written in pieces that paint the same.
        const bool intreaga = intern::marime_maxima(c) <= intern::MAX_DATE_SVG;
        const bool cu_umplere = s.poza || umple || !contur;
        const std::vector<std::vector<Comanda>> umpleri = intreaga || !cu_umplere
                                                              ? std::vector<std::vector<Comanda>>{}
                                                              : intern::bucati_umplere(c);
        if (s.poza) {
            const QByteArray id = "poza" + QByteArray::number(static_cast<qulonglong>(nr));
            const QByteArray b64 = png_svg(s.poza->img);
            o += "<clipPath id=\"" + id + "\">";
            for (size_t i = 0; i < (intreaga ? 1 : umpleri.size()); ++i) {
                date_svg(d, intreaga ? c : umpleri[i], r);
                o += R"(<path clip-rule="evenodd" d=")";
                pune(o, d);
                o += "\"/>";
            }
            o += R"(</clipPath><g clip-path="url(#)" + id + ")\"";
            if (s.opacitate < 1) {
                o += " opacity=\"";
                n_in(o, s.opacitate);
                o += '"';
            }
            o += '>' + nl;
            rand_nou();
            for (const QTransform& m : s.poza->matrici) {
                o += R"(<image width="1" height="1" preserveAspectRatio="none" transform="matrix()";
                n_in(o, m.m11());
                o += ' ';
                n_in(o, -m.m12());
                o += ' ';
                n_in(o, m.m21());
                o += ' ';
                n_in(o, -m.m22());
                o += ' ';
                n_in(o, m.dx() - r.left());
                o += ' ';
                n_in(o, r.bottom() - m.dy());
                o += R"x()" href="data:image/png;base64,)x" + b64 + "\"/>" + nl;
                rand_nou();
            }
            o += "</g>" + nl;
            if (!umple && !contur) continue;
        }
        if (intreaga) {
            date_svg(d, c, r);
            o += "<path" + stil_umplere + stil_contur;
            if (!opacitate_contur.isEmpty()) o += " stroke-opacity=\"" + opacitate_contur + '"';
            o += " d=\"";
            pune(o, d);
            o += "\"/>" + nl;
            rand_nou();
            continue;
        }
        // Every fill first, then every stroke: the order one element paints in.
        if (umple || !contur)
            for (const std::vector<Comanda>& b : umpleri) {
                date_svg(d, b, r);
                o += "<path" + stil_umplere + " d=\"";
                pune(o, d);
                o += "\"/>" + nl;
                rand_nou();
            }
        if (contur) {
            if (!opacitate_contur.isEmpty()) o += "<g opacity=\"" + opacitate_contur + "\">" + nl;
            for (const std::vector<Comanda>& b : intern::bucati_contur(c)) {
                date_svg(d, b, r);
                o += R"(<path fill="none")" + stil_contur + " d=\"";
                pune(o, d);
                o += "\"/>" + nl;
                rand_nou();
            }
            if (!opacitate_contur.isEmpty()) o += "</g>" + nl;
        }
    }
    o += "</svg>" + nl;
    intern::spune(progres, 0.95);
    model::scrie_octeti(cale, o);
}

namespace {

// Latin-1 with "?" for what it cannot hold and for control characters, which
// would break the comment line they stand on.
QByteArray latin1_sigur(const QString& t) {
    QByteArray o;
    o.reserve(t.size());
    for (const QChar c : t) {
        const char16_t u = c.unicode();
        o += (u < 0x20 || (u >= 0x7f && u < 0xa0) || u > 0xff) ? '?' : static_cast<char>(u);
    }
    return o;
}

QByteArray cale_ps(const std::vector<Comanda>& c) {
    std::string o = "newpath";
    o.reserve(c.size() * 24 + 8);
    for (const Comanda& k : c) {
        o += ' ';
        if (k.tip == 'Z') {
            o += 'h';
            continue;
        }
        const int n = k.tip == 'C' ? 6 : 2;
        for (int i = 0; i < n; ++i) {
            n_text(o, k.v[i]);
            o += ' ';
        }
        o += k.tip == 'M' ? 'm' : k.tip == 'L' ? 'l' : 'c';
    }
    return QByteArray(o.data(), static_cast<qsizetype>(o.size()));
}

QByteArray fix(double x, int zecimale) {
    return QByteArray::fromStdString(numere::fix(x, zecimale));
}

void rgb_in(QByteArray& o, const QColor& c) {
    o += fix(c.redF(), 4) + ' ' + fix(c.greenF(), 4) + ' ' + fix(c.blueF(), 4);
}

// Neighbouring layers mostly share their colours: each is read and written
// once per run of equal ones.
class Culori {
public:
    const QByteArray& rgb(const QString& hexa, double opacitate) {
        if (!gata_ || hexa != hexa_ || opacitate != opacitate_) {
            text_.clear();
            rgb_in(text_, _hex(hexa, opacitate, true));
            hexa_ = hexa;
            opacitate_ = opacitate;
            gata_ = true;
        }
        return text_;
    }

private:
    bool gata_ = false;
    QString hexa_;
    double opacitate_ = 0;
    QByteArray text_;
};

} // namespace

void intern::scrie_eps(const QString& cale, const Straturi& straturi_, const model::Document* doc,
                       const QString& titlu, const Progres& progres) {
    constexpr double pt = 72 / 25.4;
    _incape(straturi_, QStringLiteral("EPS"), intern::MAX_PAGINA_MM);
    const QRectF r = cutie(straturi_);
    const double w = r.width() * pt, h = r.height() * pt;
    const QByteArray nl = model::capat_linie();
    const QByteArray p = doc ? _impacheteaza(*doc).toLatin1() : QByteArray();
    QByteArray o;
    o.reserve(2 * marime_estimata(straturi_));
    o += "%!PS-Adobe-3.0 EPSF-3.0" + nl;
    o += "%%BoundingBox: 0 0 " + fix(std::ceil(w), 0) + ' ' + fix(std::ceil(h), 0) + nl;
    o += "%%HiResBoundingBox: 0 0 " + fix(w, 3) + ' ' + fix(h, 3) + nl;
    o += "%%Title: " + latin1_sigur(titlu.isEmpty() ? intern::stem(cale) : titlu) + nl;
    o += "%%Creator: Quilvane" + nl;
    o += "%%EndComments" + nl;
    if (doc) {
        const QByteArray prefix = _EPS_LINIE.toLatin1();
        for (qsizetype i = 0; i < p.size(); i += 200)
            o += prefix + p.mid(i, 200) + nl;
    }
    o += "gsave" + nl;
    o += fix(pt, 6) + ' ' + fix(pt, 6) + " scale" + nl;
    n_in(o, -r.left());
    o += ' ';
    n_in(o, -r.top());
    o += " translate" + nl;
    o += "/m {moveto} bind def /l {lineto} bind def /c {curveto} bind def /h {closepath} bind def" +
         nl;
    Culori umpleri, contururi;
    for (size_t nr = 0; nr < straturi_.size(); ++nr) {
        intern::spune_strat(progres, nr, straturi_.size(), 0.0, 0.95);
        const Strat& s = straturi_[nr];
        const std::vector<Comanda> c = _elemente(s.cale);
        if (c.empty()) continue;
        const QByteArray ps = cale_ps(c);
        if (s.poza)
            for (const QByteArray& l : _poza_eps(ps, s.poza->img, s.poza->matrici)) {
                o += l;
                o += nl;
            }
        if (are_culoare(s.umplere)) {
            o += ps;
            o += ' ';
            o += umpleri.rgb(*s.umplere, s.opacitate);
            o += " setrgbcolor eofill" + nl;
        }
        if (are_culoare(s.contur)) {
            // Only the stroke colour's own alpha is flattened, never the layer's opacity.
            o += ps;
            o += ' ';
            o += contururi.rgb(*s.contur, 1.0);
            o += " setrgbcolor ";
            n_in(o, s.grosime);
            o += " setlinewidth 0 setlinejoin stroke" + nl;
        }
    }
    o += "grestore" + nl;
    o += "showpage" + nl;
    o += "%%EOF" + nl;
    intern::spune(progres, 0.95);
    model::scrie_octeti(cale, o);
}

} // namespace export_vector
