// The SVG document reader: a flat element tree from the stream reader, style
// rules and ids gathered once, then a depth-first walk that builds every
// outline in millimetres. Work is bounded: depth, visited elements, shapes
// and vertices, and a clone never re-enters an element it is inside. One
// flaw costs its element at most, as renderers draw it, and is counted: a
// position or paint that cannot be read is absent, path data is drawn up to
// its flaw, and what has no stand-in (a size, an end point, a point list, a
// transform) leaves its element out, as does a number past a double's
// range. Only the root's viewBox, without which nothing has a place, still
// refuses the file.

#include "calcul/calcul.h"
#include "formule/formule.h"
#include "limbi/limbi.h"
#include "model/oprire_citire.h"
#include "schimb/dxf_io.h"
#include "schimb/import_vector.h"
#include "schimb/import_vector_intern.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <cmath>
#include <numbers>

namespace import_vector {

using namespace intern;

namespace {

const QString XLINK = QStringLiteral("http://www.w3.org/1999/xlink");
constexpr double PX = 25.4 / 96;
constexpr int ADANCIME_MAX = 50;

// The viewBox numbers; none when absent or empty.
std::vector<double> viewbox(const Element& e) {
    std::vector<double> r;
    const QString* t = e.atribut(QStringLiteral("viewBox"));
    if (!t) return r;
    static const QRegularExpression sep(QStringLiteral("[\\s,]+"));
    for (const QString& b : t->trimmed().split(sep, Qt::SkipEmptyParts)) {
        r.push_back(finit(b));
    }
    return r;
}

// Renderers take the first four numbers of a viewBox and pass over any
// more; fewer, or a negative size, make a box they cannot read. One of no
// size is no box.
bool viewbox_bun(const std::vector<double>& vb) {
    return vb.size() >= 4 && vb[2] > 0 && vb[3] > 0;
}
bool viewbox_rea(const std::vector<double>& vb) {
    return !vb.empty() && (vb.size() < 4 || vb[2] < 0 || vb[3] < 0);
}

std::optional<QString> atr(const Element& e, const QString& nume) {
    const QString* v = e.atribut(nume);
    return v ? std::optional<QString>(*v) : std::nullopt;
}

// Kinds the walk draws or counts: what an element beyond reach loses.
bool desenabil(const QString& tag) {
    static const QSet<QString> t = {"path",     "rect",    "circle", "ellipse", "line",
                                    "polyline", "polygon", "use",    "text",    "image"};
    return t.contains(tag);
}

const QSet<QString>& ascunse() {
    static const QSet<QString> t = {
        "defs",           "clipPath", "mask",     "symbol", "marker", "pattern", "linearGradient",
        "radialGradient", "style",    "metadata", "title",  "desc",   "filter"};
    return t;
}

// Which paints of an element name a pattern.
struct Tipar {
    bool umplere = false, contur = false;
    explicit operator bool() const { return umplere || contur; }
};

// Why an element is left out: a value it cannot do without cannot be read,
// or is past a double's range (counted with the shapes beyond the limit).
struct Lasat {
    bool dincolo;
};

// One element's own numbers, as renderers take them: a position that cannot
// be read is 0 and marks the element (`defect`, counted once); a size, a
// radius or an end point that cannot be read leaves the element out; a
// number past a double's range always does.
class Numere {
public:
    explicit Numere(const Element& el) : el_(el) {}
    bool defect = false;

    double pozitie(const char* nume) {
        const Valoare v = citeste(nume);
        if (v.fel == Valoare::STRICAT) defect = true;
        return v.fel == Valoare::NUMAR ? v.v : 0.0;
    }
    double geometrie(const char* nume) {
        const Valoare v = citeste(nume);
        if (v.fel == Valoare::STRICAT) throw Lasat{false};
        return v.v;
    }
    // A value with a meaning of its own when absent (a rectangle's radii):
    // one that cannot be read is absent.
    std::optional<double> optional(const char* nume) {
        const Valoare v = citeste(nume);
        if (v.fel == Valoare::STRICAT) defect = true;
        return v.fel == Valoare::NUMAR ? std::optional<double>(v.v) : std::nullopt;
    }
    // A width or height in the parent's user units; percentages count as
    // none, and so, counted, does one that cannot be read.
    std::optional<double> marime(const char* nume) {
        const QString* t = el_.atribut(QString::fromLatin1(nume));
        if (!t || t->contains(u'%')) return std::nullopt;
        try {
            const std::optional<double> mm = _lungime(*t);
            if (!mm || *mm <= 0) return std::nullopt;
            return *mm / PX;
        } catch (const EroareNefinit&) {
            throw Lasat{true};
        } catch (const EroareSvg&) {
            defect = true;
            return std::nullopt;
        }
    }

private:
    Valoare citeste(const char* nume) {
        const Valoare v = _valoare(atr(el_, QString::fromLatin1(nume)));
        if (v.fel == Valoare::NEFINIT) throw Lasat{true};
        return v;
    }
    const Element& el_;
};

// A viewBox whose numbers cannot be read leaves its element out; the root's
// is read apart, since nothing has a place without it.
std::vector<double> viewbox_element(const Element& e) {
    try {
        return viewbox(e);
    } catch (const EroareNefinit&) {
        throw Lasat{true};
    } catch (const EroareSvg&) {
        throw Lasat{false};
    }
}

class Cititor {
public:
    Cititor(const Arbore& a, Buget& buget) : a_(a), buget_(buget), activ_(a.el.size(), 0) {
        css_ = _css(a);
        for (size_t i = 0; i < a.el.size(); ++i)
            if (const QString* id = a.el[i].atribut(QStringLiteral("id")); id && !id->isEmpty())
                ids_.insert(*id, static_cast<int>(i));
    }

    CitireForme citeste() {
        const Element& root = a_.el.front();
        const std::vector<double> vb = viewbox(root);
        // Nothing has a place without the root's box: one that cannot be
        // read refuses the file, where renderers draw nothing.
        if (viewbox_rea(vb)) {
            const QString t = atr(root, QStringLiteral("viewBox"))->simplified().left(40);
            throw EroareSvg(
                vb.size() < 4
                    ? limbi::tr("its viewBox \"{text}\" holds fewer than four numbers",
                                {{"text", t}})
                    : limbi::tr("its viewBox \"{text}\" has a negative size", {{"text", t}}));
        }
        // Numbers past the fourth, or a box of no size, which is disregarded.
        if (vb.size() > 4 || (!vb.empty() && !viewbox_bun(vb))) pierdut();
        std::optional<double> lat = citit([&] {
                                        return _lungime(atr(root, QStringLiteral("width")));
                                    }).value_or(std::nullopt);
        std::optional<double> inalt = citit([&] {
                                          return _lungime(atr(root, QStringLiteral("height")));
                                      }).value_or(std::nullopt);
        if (lat && *lat == 0) lat.reset();
        if (inalt && *inalt == 0) inalt.reset();
        if (viewbox_bun(vb)) {
            double kx = lat ? *lat / vb[2] : PX;
            const double ky = inalt ? *inalt / vb[3] : kx;
            if (!lat && inalt) kx = ky;
            const double h_mm = vb[3] * ky;
            // Every renderer keeps the aspect ratio unless told "none"; with
            // proportional sizes this is the plain scale.
            const Matrice v =
                _vedere(vb[0], vb[1], vb[2], vb[3], vb[2] * kx, h_mm,
                        atr(root, QStringLiteral("preserveAspectRatio")).value_or(QString()));
            m0_ = compune({1, 0, 0, -1, 0, h_mm}, v);
        } else
            m0_ = {PX, 0, 0, -PX, 0, inalt.value_or(0.0)};
        parcurge(0, ID, Stil{{QStringLiteral("fill"), QStringLiteral("#000000")}}, 0);
        return std::move(r_);
    }

private:
    void sari(const QString& ce, int n = 1) { r_.sarite.seteaza(ce, r_.sarite.valoare(ce, 0) + n); }
    void pierdut(int n = 1) { sari(limbi::tr("parts that cannot be read"), n); }

    // The value `f` reads; a value that cannot be read is none, counted.
    template <typename F> auto citit(F&& f) -> std::optional<decltype(f())> {
        try {
            return f();
        } catch (const EroareSvg&) {
            pierdut();
            return std::nullopt;
        }
    }

    // What the element and all beneath it would have drawn, counted as lost
    // (with the shapes beyond the limit when `dincolo`); its visits count
    // against the walk's bound like any others.
    void pierdut_tot(int i, bool dincolo = false) {
        int n = 0;
        std::vector<int> stiva{i};
        while (!stiva.empty()) {
            const Element& e = a_.el[static_cast<size_t>(stiva.back())];
            stiva.pop_back();
            if (++vizitate_ > MAX_ELEMENTE) buget_.prea_multe_elemente();
            if (ascunse().contains(e.local)) continue;
            if (desenabil(e.local)) {
                ++n;
                continue;
            }
            stiva.insert(stiva.end(), e.copii.rbegin(), e.copii.rend());
        }
        if (n) sari(dincolo ? dxf_io::_dincolo() : limbi::tr("parts that cannot be read"), n);
    }

    // A paint or stroke width this element sets that cannot be read counts
    // as not set: the parent's value passes down instead.
    void proprietati_citite(Stil& st, const Stil& parinte, bool& defect) {
        for (const QString& nume :
             {QStringLiteral("fill"), QStringLiteral("stroke"), QStringLiteral("stroke-width")}) {
            const auto it = st.find(nume);
            if (it == st.end()) continue;
            const auto p = parinte.find(nume);
            if (p != parinte.end() && p.value() == it.value()) continue;
            if (nume == u"stroke-width") {
                const Valoare v = _valoare(it.value());
                if (v.fel == Valoare::NUMAR && calcul::in_limita(v.v)) continue;
            } else {
                try {
                    (void)_culoare_svg(it.value(), a_, ids_);
                    continue;
                } catch (const EroareSvg&) {
                }
            }
            defect = true;
            if (p == parinte.end())
                st.erase(it);
            else
                it.value() = p.value();
        }
    }

    void adauga(QList<model::FormaPtr> forme, int dincolo = 0, bool numara = true) {
        if (dincolo) sari(dxf_io::_dincolo(), dincolo);
        if (numara) buget_.forme(forme.size());
        r_.forme.append(std::move(forme));
    }

    void parcurge(int i, Matrice m, const Stil& stil_parinte, int adancime) {
        const Element& el = a_.el[static_cast<size_t>(i)];
        const QString& tag = el.local;
        if (ascunse().contains(tag)) return;
        if (adancime > ADANCIME_MAX) {
            pierdut_tot(i);
            return;
        }
        if (++vizitate_ > MAX_ELEMENTE) buget_.prea_multe_elemente();
        model::pas_citire();
        Stil st = _stil(el, css_, stil_parinte);
        if (st.value(QStringLiteral("display")) == u"none") return;
        struct Activ {
            std::vector<char>& v;
            size_t i;
            ~Activ() { v[i] = 0; }
        } activ{activ_, static_cast<size_t>(i)};
        activ_[static_cast<size_t>(i)] = 1;
        try {
            element(i, m, st, stil_parinte, adancime);
        } catch (const Lasat& l) {
            pierdut_tot(i, l.dincolo);
        }
    }

    // The element's own values, then what it draws or walks. A Lasat thrown
    // here is about this element alone: every child catches its own.
    void element(int i, Matrice m, Stil& st, const Stil& stil_parinte, int adancime) {
        const Element& el = a_.el[static_cast<size_t>(i)];
        const QString& tag = el.local;
        bool defect = false;
        proprietati_citite(st, stil_parinte, defect);
        // A transform that cannot be read would draw the children at another
        // size or place: the element is left out, its shapes counted.
        try {
            m = compune(m, _transform(atr(el, QStringLiteral("transform"))));
        } catch (const EroareNefinit&) {
            throw Lasat{true};
        } catch (const EroareSvg&) {
            throw Lasat{false};
        }

        if (tag == u"svg" || tag == u"g" || tag == u"a" || tag == u"switch") {
            // A renderer draws nothing of an svg whose viewBox it cannot read.
            if (tag == u"svg" && i != 0) {
                const std::optional<Matrice> v = vedere_interioara(el, m, defect);
                if (defect) pierdut();
                if (!v) return;
                m = *v;
            } else if (defect)
                pierdut();
            for (int c : el.copii)
                parcurge(c, m, st, adancime + 1);
            return;
        }
        if (tag == u"use") {
            foloseste(el, m, st, adancime, defect);
            return;
        }
        if (defect) pierdut();
        if (tag == u"text" || tag == u"tspan" || tag == u"textPath") {
            sari(limbi::tr("texts"));
            return;
        }
        if (tag == u"image") {
            sari(limbi::tr("images"));
            return;
        }
        const QString vis = st.value(QStringLiteral("visibility"));
        if (vis == u"hidden" || vis == u"collapse") return;
        deseneaza(el, m, st);
    }

    // A nested svg is placed at its x and y; with a viewBox and a size it
    // maps its box into that size. A viewBox that cannot be read, or is
    // empty, leaves it out, as renderers draw it; one of no size draws
    // nothing.
    std::optional<Matrice> vedere_interioara(const Element& el, const Matrice& m, bool& defect) {
        const std::vector<double> vb = viewbox_element(el);
        if (el.atribut(QStringLiteral("viewBox"))) {
            if (vb.empty() || viewbox_rea(vb)) throw Lasat{false};
            if (vb.size() > 4) defect = true;
            if (!viewbox_bun(vb)) return std::nullopt;
        }
        Numere n(el);
        const Matrice loc{1, 0, 0, 1, n.pozitie("x"), n.pozitie("y")};
        const std::optional<double> w = n.marime("width");
        const std::optional<double> h = n.marime("height");
        defect = defect || n.defect;
        Matrice r = compune(m, loc);
        if (!vb.empty() && w && h)
            r = compune(
                r, _vedere(vb[0], vb[1], vb[2], vb[3], *w, *h,
                           atr(el, QStringLiteral("preserveAspectRatio")).value_or(QString())));
        return r;
    }

    void foloseste(const Element& el, const Matrice& m, const Stil& st, int adancime, bool defect) {
        QString href = el.href_xlink.value_or(QString());
        if (href.isEmpty()) href = atr(el, QStringLiteral("href")).value_or(QString());
        if (!href.startsWith(u'#')) {
            if (defect) pierdut();
            // Another file is never opened from here: what it holds is left out.
            if (!href.trimmed().isEmpty()) sari(limbi::tr("references to other files"));
            return;
        }
        const auto it = ids_.find(href.mid(1));
        if (it == ids_.end()) {
            if (defect) pierdut();
            return;
        }
        const int t = *it;
        // A clone of something it stands inside would repeat until the depth limit.
        if (activ_[static_cast<size_t>(t)]) {
            if (defect) pierdut();
            return;
        }
        // Renderers draw no clone whose offset cannot be read.
        Numere n(el);
        Matrice m2 = compune(m, {1, 0, 0, 1, n.geometrie("x"), n.geometrie("y")});
        const Element& tinta = a_.el[static_cast<size_t>(t)];
        if (tinta.local != u"symbol") {
            if (defect) pierdut();
            parcurge(t, m2, st, adancime + 1);
            return;
        }
        std::vector<double> vb;
        try {
            vb = viewbox_element(tinta);
        } catch (const Lasat& l) {
            // The symbol's own units stand in for a box that cannot be read.
            if (l.dincolo) throw;
            defect = true;
        }
        if (viewbox_rea(vb) || vb.size() > 4) defect = true;
        const std::optional<double> w = n.marime("width");
        const std::optional<double> h = n.marime("height");
        if (viewbox_bun(vb) && w && h)
            m2 = compune(
                m2, _vedere(vb[0], vb[1], vb[2], vb[3], *w, *h,
                            atr(tinta, QStringLiteral("preserveAspectRatio")).value_or(QString())));
        if (defect || n.defect) pierdut();
        activ_[static_cast<size_t>(t)] = 1;
        for (int c : tinta.copii)
            parcurge(c, m2, st, adancime + 1);
        activ_[static_cast<size_t>(t)] = 0;
    }

    void deseneaza(const Element& el, const Matrice& m, const Stil& st) {
        const QString& tag = el.local;
        const auto fill = st.find(QStringLiteral("fill"));
        double opac_umplere = 1.0;
        Trimitere tu = Trimitere::BUNA, tc = Trimitere::BUNA;
        std::optional<QString> umplere =
            _culoare_svg(fill == st.end() ? QStringLiteral("#000000") : fill.value(), a_, ids_,
                         QStringLiteral("#000000"), &opac_umplere, &tu);
        const auto stroke = st.find(QStringLiteral("stroke"));
        const std::optional<QString> contur =
            stroke == st.end()
                ? std::nullopt
                : _culoare_svg(stroke.value(), a_, ids_, QStringLiteral("#000000"), nullptr, &tc);
        for (const Trimitere t : {tu, tc})
            if (t == Trimitere::NICIUNA)
                sari(limbi::tr("paints that refer to nothing (left out)"));
            else if (t == Trimitere::ALT_FISIER)
                sari(limbi::tr("references to other files"));
        double opac = 1.0;
        {
            const auto o = st.find(QStringLiteral("opacity"));
            const auto fo = st.find(QStringLiteral("fill-opacity"));
            const std::optional<double> a =
                o == st.end() ? std::optional<double>(1.0) : float_text(o.value());
            const std::optional<double> b =
                fo == st.end() ? std::optional<double>(1.0) : float_text(fo.value());
            if (a && b && std::isfinite(*a) && std::isfinite(*b)) opac = *a * *b;
            opac *= opac_umplere;
        }
        if (opac <= 0) umplere.reset();
        // No flat colour stands for a pattern: the outline comes in without
        // fill, in its stroke or else the layer's colour, and is counted.
        const Tipar tipar{umplere && fill != st.end() && _umplere_model(fill.value(), a_, ids_),
                          contur && _umplere_model(stroke.value(), a_, ids_)};
        Cale c(compune(m0_, m), &buget_);
        // A point past a double's range loses the element, counted below.
        c.tolereaza_nefinit = true;
        const auto sw = st.find(QStringLiteral("stroke-width"));
        const double grosime =
            _numar(sw == st.end() ? std::nullopt : std::optional<QString>(sw.value()), 1.0) *
            std::sqrt(std::fabs(_det(c.m)));
        Numere n(el);

        if (tag == u"path") {
            // Drawn up to its first flaw: what came before stays in `c`.
            try {
                _cale_svg(c, atr(el, QStringLiteral("d")));
            } catch (const EroareNefinit&) {
                throw Lasat{true};
            } catch (const EroareSvg&) {
                n.defect = true;
            }
        } else if (tag == u"rect") {
            const double x = n.pozitie("x"), y = n.pozitie("y");
            const double w = n.geometrie("width"), h = n.geometrie("height");
            const std::optional<double> arx = n.optional("rx"), ary = n.optional("ry");
            if (n.defect) pierdut();
            if (w <= 0 || h <= 0) return;
            double rx = arx ? *arx : ary.value_or(0.0);
            double ry = ary ? *ary : arx.value_or(0.0);
            rx = std::min(rx, w / 2);
            ry = std::min(ry, h / 2);
            if (rx > _TOL && ry > _TOL) {
                constexpr double pi = std::numbers::pi;
                c.muta(x + rx, y);
                c.linie(x + w - rx, y);
                colt(c, x + w - rx, y + ry, rx, ry, -pi / 2);
                c.linie(x + w, y + h - ry);
                colt(c, x + w - rx, y + h - ry, rx, ry, 0);
                c.linie(x + rx, y + h);
                colt(c, x + rx, y + h - ry, rx, ry, pi / 2);
                c.linie(x, y + ry);
                colt(c, x + rx, y + ry, rx, ry, pi);
            } else {
                c.muta(x, y);
                c.linie(x + w, y);
                c.linie(x + w, y + h);
                c.linie(x, y + h);
            }
            c.inchide();
        } else if (tag == u"circle" || tag == u"ellipse") {
            const double cx = n.pozitie("cx"), cy = n.pozitie("cy");
            const double rx = n.geometrie(tag == u"circle" ? "r" : "rx");
            const double ry = tag == u"circle" ? rx : n.geometrie("ry");
            if (n.defect) pierdut();
            if (rx <= 0 || ry <= 0) return;
            if (std::fabs(rx - ry) < 1e-12 && _similara(c.m)) {
                cerc(c.m, cx, cy, rx, umplere, contur, grosime, opac, tipar);
                return;
            }
            c.muta(cx + rx, cy);
            c.elipsa(cx, cy, rx, ry, 0.0, 0.0, 2 * std::numbers::pi);
            c.inchide();
        } else if (tag == u"line") {
            const double x1 = n.geometrie("x1"), y1 = n.geometrie("y1");
            const double x2 = n.geometrie("x2"), y2 = n.geometrie("y2");
            c.muta(x1, y1);
            c.linie(x2, y2);
            umplere.reset();
        } else if (tag == u"polyline" || tag == u"polygon") {
            std::vector<Punct2> p;
            try {
                p = _puncte_lista(atr(el, QStringLiteral("points")));
            } catch (const EroareNefinit&) {
                throw Lasat{true};
            } catch (const EroareSvg&) {
                throw Lasat{false};
            }
            if (p.size() < 2) return;
            c.muta(p[0].x, p[0].y);
            for (size_t k = 1; k < p.size(); ++k)
                c.linie(p[k].x, p[k].y);
            if (tag == u"polygon") c.inchide();
        } else
            return;
        if (tag == u"path" && n.defect) pierdut();
        if (c._nefinit) {
            buget_.elibereaza(c.numarate());
            throw Lasat{true};
        }
        if (umplere)
            for (Subcale& s : c.subcai)
                if (!s.inchis && s.pts.size() > 2) s.inchis = true;
        // A path of more subpaths than shapes may still come is counted
        // before any shape is made: a million of them are refused at the
        // limit, not after building them all.
        int dincolo = 0;
        const bool numarate = static_cast<int64_t>(c.subcai.size()) > buget_.forme_ramase();
        if (numarate)
            buget_.forme(_numar_forme(c, umplere.has_value(), contur.has_value(), &dincolo,
                                      buget_.forme_ramase()));
        QList<model::FormaPtr> f = _forme_din_cale(c, umplere, contur, LAYER, grosime, opac,
                                                   numarate ? nullptr : &dincolo);
        if (tipar) fara_tipar(f, contur.has_value(), tipar);
        adauga(std::move(f), dincolo, !numarate);
    }

    // Shapes filled with a pattern: outlines only; stroked with one: in the
    // layer's colour. Each counted once.
    void fara_tipar(QList<model::FormaPtr>& f, bool contur, Tipar t) {
        if (f.isEmpty()) return;
        if (t.umplere) sari(limbi::tr("pattern and shading fills (outline only)"));
        if (t.contur) sari(limbi::tr("pattern and shading strokes (in the layer's colour)"));
        for (const model::FormaPtr& x : f) {
            if (t.umplere) {
                x->umplere.reset();
                x->opacitate = 1.0;
            }
            if ((t.umplere && !contur) || t.contur) x->culoare.reset();
        }
    }

    static void colt(Cale& c, double cx, double cy, double rx, double ry, double a0) {
        if (std::fabs(rx - ry) < 1e-12)
            c.arc(cx, cy, rx, a0, std::numbers::pi / 2);
        else
            c.elipsa(cx, cy, rx, ry, 0.0, a0, std::numbers::pi / 2);
    }

    void cerc(const Matrice& m, double cx, double cy, double r,
              const std::optional<QString>& umplere, const std::optional<QString>& contur,
              double grosime, double opac, Tipar tipar) {
        if (!umplere && !contur) return;
        const Punct2 p = aplica(m, cx, cy);
        const double raza = r * std::sqrt(std::fabs(_det(m)));
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(raza)) throw Lasat{true};
        model::Campuri v;
        v.seteaza(QStringLiteral("cx"), formule::fmt(p.x));
        v.seteaza(QStringLiteral("cy"), formule::fmt(p.y));
        v.seteaza(QStringLiteral("r"), formule::fmt(raza));
        auto f = std::make_shared<model::Forma>(QString(), model::CERC, LAYER, std::move(v));
        f->umplere = umplere;
        if (contur)
            f->culoare = contur;
        else if (umplere)
            f->culoare = QString();
        if (contur && grosime > GROSIME_SUBTIRE) f->grosime = std::nearbyint(grosime * 1000) / 1000;
        if (umplere) f->opacitate = std::clamp(opac, 0.0, 1.0);
        if (!dxf_io::_in_limita(*f)) {
            adauga({}, 1);
            return;
        }
        QList<model::FormaPtr> una{f};
        if (tipar) fara_tipar(una, contur.has_value(), tipar);
        adauga(std::move(una));
    }

    const Arbore& a_;
    Buget& buget_;
    std::vector<char> activ_;
    Css css_;
    Iduri ids_;
    Matrice m0_;
    CitireForme r_;
    int64_t vizitate_ = 0;
};

} // namespace

const QString* Element::atribut(const QString& nume) const {
    for (const auto& [n, v] : atribute)
        if (n == nume) return &v;
    return nullptr;
}

namespace {

// A file names few kinds of tag and attribute: each name is one shared text,
// looked up without copying the parser's view.
class Nume {
public:
    const QString& al(QStringView v) {
        const auto it = n_.constFind(QString::fromRawData(v.data(), v.size()));
        if (it != n_.cend()) return *it;
        const QString s = v.toString();
        return *n_.insert(s, s);
    }
    const QString& tag(QStringView ns, const QString& local) {
        if (ns.isEmpty()) return local;
        QString& t = taguri_[al(ns)][local];
        if (t.isNull()) t = u'{' + ns.toString() + u'}' + local;
        return t;
    }

private:
    QHash<QString, QString> n_;
    QHash<QString, QHash<QString, QString>> taguri_;
};

} // namespace

Arbore _arbore(QIODevice& sursa) {
    Arbore a;
    QXmlStreamReader r(&sursa);
    std::vector<int> stiva;
    Nume nume;
    while (!r.atEnd()) {
        switch (r.readNext()) {
        case QXmlStreamReader::StartElement: {
            model::pas_citire();
            Element e;
            e.local = nume.al(r.name());
            e.tag = nume.tag(r.namespaceUri(), e.local);
            const QXmlStreamAttributes at = r.attributes();
            e.atribute.reserve(static_cast<size_t>(at.size()));
            for (const QXmlStreamAttribute& x : at) {
                if (x.namespaceUri().isEmpty())
                    e.atribute.emplace_back(nume.al(x.name()), x.value().toString());
                else if (x.namespaceUri() == XLINK && x.name() == u"href")
                    e.href_xlink = x.value().toString();
            }
            const int i = static_cast<int>(a.el.size());
            if (!stiva.empty()) a.el[static_cast<size_t>(stiva.back())].copii.push_back(i);
            a.el.push_back(std::move(e));
            stiva.push_back(i);
            break;
        }
        case QXmlStreamReader::EndElement:
            if (!stiva.empty()) stiva.pop_back();
            break;
        case QXmlStreamReader::Characters:
            if (!stiva.empty()) {
                Element& e = a.el[static_cast<size_t>(stiva.back())];
                // Appended in place: a long style sheet comes in many pieces.
                if (e.copii.empty()) {
                    if (!e.text) e.text = QString();
                    e.text->append(r.text());
                }
            }
            break;
        default:
            break;
        }
    }
    if (r.hasError())
        throw EroareSvg(limbi::tr("line {n}: {error}", {{"n", static_cast<int64_t>(r.lineNumber())},
                                                        {"error", r.errorString()}}));
    if (a.el.empty()) throw EroareSvg(limbi::tr("the file holds no element"));
    return a;
}

CitireForme _citeste_svg(const QString& cale) {
    const QString nume = QFileInfo(cale).fileName();
    QFile f(cale);
    if (!f.open(QIODevice::ReadOnly))
        throw model::EroareFisier(
            limbi::tr("Cannot open {cale}: {motiv}", {{"cale", cale}, {"motiv", f.errorString()}}));
    Buget buget(nume);
    try {
        const Arbore a = _arbore(f);
        return Cititor(a, buget).citeste();
    } catch (const EroareSvg& e) {
        throw model::EroareFisier(limbi::tr("{name} is not a readable SVG file: {detail}",
                                            {{"name", nume}, {"detail", e.mesaj()}}));
    }
}

} // namespace import_vector
