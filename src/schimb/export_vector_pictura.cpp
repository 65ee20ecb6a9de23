// The one painting routine of every raster and PDF picture, and the PNG,
// one-page PDF and tiled PDF writers built on it.

#include "schimb/export_vector.h"

#include "baza/numere.h"
#include "baza/produs.h"
#include "limbi/limbi.h"
#include "schimb/export_vector_intern.h"
#include "schimb/pdf_pagina.h"

#include <QBuffer>
#include <QFileInfo>
#include <QFont>
#include <QPageLayout>
#include <QPageSize>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPathStroker>
#include <QPdfWriter>
#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

namespace export_vector {

using limbi::tr;

namespace {

// PDF device units per millimetre at 1200 dpi.
constexpr double K_PDF = 1200 / 25.4;
// The PDF writer prints a number from the whole count of its units, in 32
// bits: past 2^32 units a path turns into other numbers. Half that keeps
// clear of it, signs and all.
constexpr double MAX_UNITATI_PDF = 2147483648.0;
// Images beyond this many pixels are refused before they are made: Qt would
// allocate them and then exhaust memory filling them.
constexpr double MAX_PIXELI = 268435456.0;
// The PNG encoder refuses an image wider or higher than this, but only once
// it has been painted.
constexpr double MAX_LATURA_PNG = 1000000.0;

[[noreturn]] void nu_scrie(const QString& cale) {
    throw model::EroareFisier(tr("cannot write {f}", {{"f", cale}}));
}

// Written in one step, any old file left as it was when that fails.
void scrie_sau_refuza(const QString& cale, const QByteArray& date) {
    try {
        model::scrie_octeti(cale, date);
    } catch (const model::EroareFisier&) {
        nu_scrie(cale);
    }
}

} // namespace

namespace intern {

QString stem(const QString& cale) {
    const QString nume = QFileInfo(cale).fileName();
    const qsizetype i = nume.lastIndexOf(u'.');
    return i > 0 && i < nume.size() - 1 ? nume.left(i) : nume;
}

} // namespace intern

QColor _culoare(const QString& hexa, double opacitate) {
    QColor c(hexa);
    c.setAlphaF(static_cast<float>(std::clamp(c.alphaF() * opacitate, 0.0, 1.0)));
    return c;
}

namespace {

// Qt's rasterizer walks the whole of a path again for every band of rows
// its cell pool holds, and gives up on a band whose cells overflow the pool
// ("Rasterization of primitive failed"): a path of many elements over a
// tall or wide image costs its elements times its rows, or is not painted
// at all. On an image such a path is painted in pieces instead: cut in two
// across the longer side of its region until each piece is small, each
// filled clipped to its own region. A cut keeps every winding number on its
// side, so each pixel is covered as the whole path covers it.
constexpr size_t ELEMENTE_BUCATA = 1024;
constexpr int LATURA_BUCATA = 32;

// The world transform, when it is all that maps to the device's pixels.
std::optional<QTransform> la_pixeli(const QPainter& p) {
    const QPaintEngine* e = p.paintEngine();
    if (!e || e->type() != QPaintEngine::Raster || p.viewTransformEnabled() ||
        p.device()->devicePixelRatio() != 1)
        return std::nullopt;
    return p.worldTransform();
}

} // namespace

QPainterPath intern::din_comenzi(const std::vector<Comanda>& c, Qt::FillRule regula) {
    QPainterPath r;
    r.setFillRule(regula);
    r.reserve(static_cast<int>(c.size()));
    for (const Comanda& k : c) {
        if (k.tip == 'M') r.moveTo(k.v[0], k.v[1]);
        if (k.tip == 'L') r.lineTo(k.v[0], k.v[1]);
        if (k.tip == 'C') r.cubicTo(k.v[0], k.v[1], k.v[2], k.v[3], k.v[4], k.v[5]);
        if (k.tip == 'Z') r.closeSubpath();
    }
    return r;
}

namespace {

using intern::din_comenzi;

// `c` in device pixels, inside `r`, painted in pieces; the transform is reset.
void pe_regiuni(QPainter& p, std::vector<Comanda>&& c, const QRect& r, Qt::FillRule regula,
                const QBrush& b, int adancime = 0) {
    if (c.empty()) return;
    if (c.size() <= ELEMENTE_BUCATA || adancime >= 48 ||
        (r.width() <= LATURA_BUCATA && r.height() <= LATURA_BUCATA)) {
        p.save();
        p.setClipRect(r, Qt::IntersectClip);
        p.fillPath(din_comenzi(c, regula), b);
        p.restore();
        if (intern::regiuni_pictate) intern::regiuni_pictate->push_back(r);
        return;
    }
    const int axa = r.width() >= r.height() ? 0 : 1;
    const int m = axa == 0 ? r.left() + r.width() / 2 : r.top() + r.height() / 2;
    QRect a = r, z = r;
    if (axa == 0) {
        a.setRight(m - 1);
        z.setLeft(m);
    } else {
        a.setBottom(m - 1);
        z.setTop(m);
    }
    std::vector<Comanda> jos = intern::decupeaza_latura(c, axa, m, false);
    std::vector<Comanda> sus = intern::decupeaza_latura(c, axa, m, true);
    c = std::vector<Comanda>();
    pe_regiuni(p, std::move(jos), a, regula, b, adancime + 1);
    pe_regiuni(p, std::move(sus), z, regula, b, adancime + 1);
}

// Fills `cale` (in the painter's coordinates) with `b`, in pieces where one
// call would cost more than its pixels.
void umple_cale(QPainter& p, const QPainterPath& cale, const QBrush& b) {
    const std::optional<QTransform> t = la_pixeli(p);
    if (!t || static_cast<size_t>(cale.elementCount()) <= ELEMENTE_BUCATA) {
        p.fillPath(cale, b);
        return;
    }
    std::vector<Comanda> c = _elemente(cale);
    double x0 = std::numeric_limits<double>::infinity(), y0 = x0, x1 = -x0, y1 = -x0;
    for (Comanda& k : c) {
        const int n = k.tip == 'C' ? 3 : k.tip == 'Z' ? 0 : 1;
        for (int i = 0; i < n; ++i) {
            const QPointF q = t->map(QPointF(k.v[2 * i], k.v[2 * i + 1]));
            k.v[2 * i] = q.x();
            k.v[2 * i + 1] = q.y();
            x0 = std::min(x0, q.x());
            x1 = std::max(x1, q.x());
            y0 = std::min(y0, q.y());
            y1 = std::max(y1, q.y());
        }
    }
    if (!(x0 <= x1 && y0 <= y1)) return;
    const QRect imagine(0, 0, p.device()->width(), p.device()->height());
    const double mare = 1e9;
    const QRect r = QRectF(QPointF(std::clamp(x0, -mare, mare), std::clamp(y0, -mare, mare)),
                           QPointF(std::clamp(x1, -mare, mare), std::clamp(y1, -mare, mare)))
                        .toAlignedRect() &
                    imagine;
    if (r.isEmpty()) return;
    // What lies off the image is cut away once, never painted.
    c = intern::decupeaza_latura(c, 0, r.left(), true);
    c = intern::decupeaza_latura(c, 0, r.left() + r.width(), false);
    c = intern::decupeaza_latura(c, 1, r.top(), true);
    c = intern::decupeaza_latura(c, 1, r.top() + r.height(), false);
    p.save();
    p.resetTransform();
    pe_regiuni(p, std::move(c), r, cale.fillRule(), b);
    p.restore();
}

void umple(QPainter& p, const Strat& s) {
    if (are_culoare(s.umplere)) umple_cale(p, s.cale, QBrush(_culoare(*s.umplere, s.opacitate)));
    if (s.poza) {
        p.save();
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.setOpacity(s.opacitate);
        p.setClipPath(s.cale, Qt::IntersectClip);
        const QTransform b = p.transform();
        for (const QTransform& m : s.poza->matrici) {
            p.setTransform(m * b);
            p.drawImage(QRectF(0, 0, 1, 1), s.poza->img);
        }
        p.restore();
    }
}

void contur(QPainter& p, const Strat& s, const QColor& c, double grosime) {
    QPen pen(c, grosime);
    pen.setJoinStyle(Qt::MiterJoin);
    const std::optional<QTransform> t = la_pixeli(p);
    // Under a similarity the stroke's outline in pixels is the painter's own.
    // A pen of a pixel or less Qt draws as a hairline, which never costs its
    // rows.
    const bool asemenea = t &&
                          std::abs(t->m11() * t->m11() + t->m12() * t->m12() - t->m21() * t->m21() -
                                   t->m22() * t->m22()) < 1e-9 &&
                          std::abs(t->m11() * t->m21() + t->m12() * t->m22()) < 1e-9;
    const double px = asemenea ? grosime * std::sqrt(std::abs(t->determinant())) : 0;
    if (px <= 1 || static_cast<size_t>(s.cale.elementCount()) <= ELEMENTE_BUCATA) {
        p.strokePath(s.cale, pen);
        return;
    }
    pen.setWidthF(px);
    QPainterPath contur_ = QPainterPathStroker(pen).createStroke(t->map(s.cale));
    contur_.setFillRule(Qt::WindingFill);
    p.save();
    p.resetTransform();
    umple_cale(p, contur_, QBrush(c));
    p.restore();
}

// Flattening of outlines painted small, in pixels: curves within a quarter
// pixel, and points nearer than half a pixel to the last one kept left out
// (under a pen of more than a pixel they change nothing one can see).
constexpr double TOLERANTA_PX = 0.25;
constexpr double PAS_PX = 0.5;

// The pieces of `cale` mapped by `t`, curves flattened; every subpath keeps
// its exact end, so a closed one still closes.
void bucati(const QPainterPath& cale, const QTransform& t, std::vector<QLineF>& o) {
    const int n = cale.elementCount();
    QPointF cur, ultim, amanat;
    bool are_amanat = false;
    qsizetype prima = 0; // the first piece of the current subpath
    const auto spre = [&](const QPointF& q) {
        const QPointF d = q - ultim;
        if (QPointF::dotProduct(d, d) < PAS_PX * PAS_PX) {
            amanat = q;
            are_amanat = true;
            return;
        }
        o.emplace_back(ultim, q);
        ultim = q;
        are_amanat = false;
    };
    const auto incheie = [&] {
        if (are_amanat) o.emplace_back(ultim, amanat);
        are_amanat = false;
        // A subpath shorter than the tolerance still leaves its dot.
        if (static_cast<qsizetype>(o.size()) > prima && o.back().length() < 1e-9) {
            const QPointF c = o.back().p1();
            o.back() = QLineF(c.x() - 0.01, c.y(), c.x() + 0.01, c.y());
        }
        prima = static_cast<qsizetype>(o.size());
    };
    for (int i = 0; i < n; ++i) {
        const QPainterPath::Element& e = cale.elementAt(i);
        const QPointF q = t.map(QPointF(e.x, e.y));
        if (e.type == QPainterPath::MoveToElement) {
            incheie();
            cur = ultim = q;
        } else if (e.type == QPainterPath::CurveToElement && i + 2 < n) {
            const QPainterPath::Element& e2 = cale.elementAt(i + 1);
            const QPainterPath::Element& e3 = cale.elementAt(i + 2);
            const QPointF q2 = t.map(QPointF(e2.x, e2.y)), q3 = t.map(QPointF(e3.x, e3.y));
            // Pieces for a flattening error within the tolerance, from the
            // control polygon's second differences.
            const QPointF d1 = cur - 2 * q + q2, d2 = q - 2 * q2 + q3;
            const double m =
                std::sqrt(std::max(QPointF::dotProduct(d1, d1), QPointF::dotProduct(d2, d2)));
            const double bucati_ = std::ceil(std::sqrt(0.75 * m / TOLERANTA_PX));
            const int k =
                std::isfinite(bucati_) ? static_cast<int>(std::clamp(bucati_, 1.0, 256.0)) : 1;
            for (int j = 1; j < k; ++j) {
                const double u = static_cast<double>(j) / k, v = 1 - u;
                spre(v * v * v * cur + 3 * v * v * u * q + 3 * v * u * u * q2 + u * u * u * q3);
            }
            spre(q3);
            cur = q3;
            i += 2;
        } else if (e.type != QPainterPath::CurveToDataElement) {
            spre(q);
            cur = q;
        }
    }
    incheie();
}

} // namespace

void _deseneaza(QPainter& p, const Straturi& straturi_, double grosime_min, const Progres& progres,
                double a, double b) {
    for (size_t nr = 0; nr < straturi_.size(); ++nr) {
        intern::spune_strat(progres, nr, straturi_.size(), a, b);
        const Strat& s = straturi_[nr];
        umple(p, s);
        // The layer's opacity never reaches the stroke.
        if (are_culoare(s.contur))
            contur(p, s, _culoare(*s.contur), std::max(s.grosime, grosime_min));
    }
}

void _deseneaza_mic(QPainter& p, const Straturi& straturi_, const QTransform& la_pixeli,
                    double grosime_min_px) {
    const double k = std::sqrt(std::abs(la_pixeli.determinant()));
    if (!(k > 0) || !std::isfinite(k)) return;
    std::vector<QLineF> linii;
    // A change of transform costs the painter as much as a small layer: it
    // changes only when a layer needs the other one.
    bool in_mm = false;
    const auto mm = [&](bool da) {
        if (da == in_mm) return;
        if (da)
            p.setWorldTransform(la_pixeli);
        else
            p.resetTransform();
        in_mm = da;
    };
    p.resetTransform();
    for (const Strat& s : straturi_) {
        if (are_culoare(s.umplere) || s.poza) {
            mm(true);
            umple(p, s);
        }
        if (!are_culoare(s.contur)) continue;
        const QColor c = _culoare(*s.contur);
        const double w = std::max(s.grosime * k, grosime_min_px);
        // Pieces overlap where they meet, which shows through a translucent colour.
        if (c.alpha() < 255) {
            mm(true);
            contur(p, s, c, w / k);
            continue;
        }
        linii.clear();
        bucati(s.cale, la_pixeli, linii);
        mm(false);
        if (p.pen().color() != c || p.pen().widthF() != w || p.pen().capStyle() != Qt::SquareCap) {
            QPen pen(c, w);
            pen.setCapStyle(Qt::SquareCap);
            p.setPen(pen);
        }
        p.drawLines(linii.data(), static_cast<int>(linii.size()));
    }
}

std::pair<double, double> marime_png(const QRectF& r, int dpi) {
    const double k = dpi / 25.4;
    return {std::max(1.0, std::ceil(r.width() * k)), std::max(1.0, std::ceil(r.height() * k))};
}

QString refuz_png(double w, double h) {
    const auto px = [](double x) { return QString::fromStdString(numere::fix(x, 0)); };
    if (!(w <= MAX_LATURA_PNG && h <= MAX_LATURA_PNG))
        return tr("The image would be {w} x {h} px: a PNG is at most {max} px wide and "
                  "high; choose a lower resolution.",
                  {{"w", px(w)}, {"h", px(h)}, {"max", px(MAX_LATURA_PNG)}});
    if (!(w * h <= MAX_PIXELI))
        return tr("The image would be {w} x {h} px; choose a lower resolution.",
                  {{"w", px(w)}, {"h", px(h)}});
    return {};
}

std::pair<int, int> scrie_png(const QString& cale, const Straturi& straturi_, int dpi,
                              bool transparent, const Progres& progres) {
    _incape(straturi_, QStringLiteral("PNG"), std::numeric_limits<double>::infinity());
    const QRectF r = cutie(straturi_);
    const double k = dpi / 25.4;
    const auto [w, h] = marime_png(r, dpi);
    if (const QString refuz = refuz_png(w, h); !refuz.isEmpty()) throw Eroare(refuz);
    const int dpm = static_cast<int>(numere::rotunjeste_par(dpi / 0.0254));
    const std::optional<QByteArray> png =
        intern::png_pe_benzi(straturi_, QTransform(k, 0, 0, -k, -r.left() * k, r.bottom() * k),
                             static_cast<int>(w), static_cast<int>(h), dpm, transparent, progres);
    if (!png) return {0, 0};
    if (png->isEmpty()) nu_scrie(cale);
    scrie_sau_refuza(cale, *png);
    return {static_cast<int>(w), static_cast<int>(h)};
}

namespace {

// The PDF painted in memory, then carrying the drawing, then written in one
// step; `progres` hears of it up to the step.
template <class Pagina, class Picteaza, class Dupa = void (*)(QByteArray&)>
void scrie_pdf_cu(
    const QString& cale, const model::Document* doc, const QString& titlu, const Progres& progres,
    Pagina&& pagina, Picteaza&& picteaza, Dupa&& dupa = [](QByteArray&) {}) {
    QBuffer buf;
    buf.open(QIODevice::WriteOnly);
    {
        QPdfWriter w(&buf);
        w.setCreator(produs::NUME);
        w.setTitle(titlu.isEmpty() ? intern::stem(cale) : titlu);
        w.setResolution(1200);
        pagina(w);
        QPainter p(&w);
        if (!p.isActive()) nu_scrie(cale);
        p.setRenderHint(QPainter::Antialiasing);
        picteaza(w, p);
        // Qt compresses the page here, a long step of its own.
        p.end();
    }
    intern::spune(progres, 0.85);
    QByteArray pdf = buf.data();
    dupa(pdf);
    if (doc) pdf = intern::ataseaza(pdf, *doc);
    intern::spune(progres, 0.95);
    scrie_sau_refuza(cale, pdf);
}

// Qt lays PDF pages out in whole points rounded to the nearest, which would
// cut up to half a point off the drawing's bottom and right edges: the page
// takes the next whole point instead. (A drawing is refused before its page
// could outgrow the count.)
QSize puncte_intregi(double w_mm, double h_mm) {
    constexpr double pt = 72 / 25.4;
    constexpr double MAX = std::numeric_limits<int>::max();
    const auto sus = [&](double mm) {
        return static_cast<int>(std::clamp(std::ceil(mm * pt - 1e-9), 1.0, MAX));
    };
    return QSize(sus(w_mm), sus(h_mm));
}

QPageSize::PageSizeId id_foaie(const QString& foaie) {
    static const DictOrdonat<QString, QPageSize::PageSizeId> t = {
        {QStringLiteral("A4"), QPageSize::A4}, {QStringLiteral("A3"), QPageSize::A3},
        {QStringLiteral("A2"), QPageSize::A2}, {QStringLiteral("A1"), QPageSize::A1},
        {QStringLiteral("A0"), QPageSize::A0}, {QStringLiteral("Letter"), QPageSize::Letter}};
    const QPageSize::PageSizeId* id = t.gaseste(foaie);
    if (!id) throw Eroare(tr("unknown sheet: {foaie}", {{"foaie", foaie}}));
    return *id;
}

// The page's unit in points: 1 unless the page is longer than the readers take.
double unitate_pagina(double w_mm, double h_mm) {
    const double pt = std::max(w_mm, h_mm) * 72 / 25.4;
    if (!(pt > pdf_pagina::MAX_UNITATI)) return 1;
    // Rounded up, so that the longer side stays within the readers' limit.
    return std::ceil(pt / pdf_pagina::MAX_UNITATI * 1e6) / 1e6;
}

} // namespace

void intern::scrie_pdf(const QString& cale, const Straturi& straturi_, const model::Document* doc,
                       const QString& titlu, const Progres& progres) {
    _incape(straturi_, QStringLiteral("PDF"), intern::MAX_PAGINA_MM);
    const QRectF r = cutie(straturi_);
    const double w_mm = std::max(r.width(), 1.0), h_mm = std::max(r.height(), 1.0);
    // A page longer than the readers take is drawn smaller in larger units:
    // the same size on paper.
    const double u = unitate_pagina(w_mm, h_mm);
    const double k = K_PDF / u;
    scrie_pdf_cu(
        cale, doc, titlu, progres,
        [&](QPdfWriter& w) {
            w.setPageSize(
                QPageSize(puncte_intregi(w_mm / u, h_mm / u), QString(), QPageSize::ExactMatch));
            w.setPageMargins(QMarginsF(0, 0, 0, 0));
        },
        [&](QPdfWriter&, QPainter& p) {
            p.setTransform(QTransform(k, 0, 0, -k, -r.left() * k, r.bottom() * k));
            _deseneaza(p, straturi_, 0.0, progres, 0.0, 0.3);
        },
        [&](QByteArray& pdf) {
            if (u == 1) return;
            constexpr double pt = 72 / 25.4;
            const double lat = std::min(w_mm * pt / u, pdf_pagina::MAX_UNITATI);
            const double ina = std::min(h_mm * pt / u, pdf_pagina::MAX_UNITATI);
            const std::string o = pdf_pagina::in_unitati(
                pdf.constData(), static_cast<size_t>(pdf.size()), u, lat, ina);
            pdf = QByteArray(o.data(), static_cast<qsizetype>(o.size()));
        });
}

double _rigla(double factor) {
    double l = 0.001;
    for (int e = -3; e <= 6; ++e)
        for (const double m : {1.0, 2.0, 5.0}) {
            const double c = m * std::pow(10.0, e);
            if (c * factor <= 50) l = c;
        }
    return l;
}

void _scrie(QPainter& p, double k, const QRectF& r, const QString& text, const QColor& culoare) {
    const QTransform t = p.transform();
    p.resetTransform();
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(7);
    p.setFont(f);
    p.setPen(culoare);
    p.drawText(QRectF(r.left() * k, r.top() * k, r.width() * k, r.height() * k),
               Qt::AlignVCenter | Qt::AlignLeft, text);
    p.setTransform(t);
}

void scrie_pdf(const QString& cale, const Straturi& straturi_, const model::Document* doc,
               const QString& titlu) {
    intern::scrie_pdf(cale, straturi_, doc, titlu, {});
}

void scrie_pdf_foi(const QString& cale, const Straturi& straturi_, const Asezare& a,
                   const model::Document* doc, const QString& titlu) {
    intern::scrie_pdf_foi(cale, straturi_, a, doc, titlu, {});
}

void intern::scrie_pdf_foi(const QString& cale, const Straturi& straturi_, const Asezare& a,
                           const model::Document* doc, const QString& titlu,
                           const Progres& progres) {
    // Each sheet holds the whole drawing, shifted by as much as the sheets
    // before it: twice its size on paper, and a sheet more.
    _incape(straturi_, QStringLiteral("PDF"),
            (MAX_UNITATI_PDF / K_PDF - std::max(a.latime, a.inaltime) - 2 * MARGINE) / 2 /
                a.factor);
    const QRectF r = cutie(straturi_);
    const QString titlu_ = titlu.isEmpty() ? intern::stem(cale) : titlu;
    const QPageSize marime(id_foaie(a.foaie));
    scrie_pdf_cu(
        cale, doc, titlu_, progres,
        [&](QPdfWriter& w) {
            w.setPageLayout(QPageLayout(marime,
                                        a.peisaj() ? QPageLayout::Landscape : QPageLayout::Portrait,
                                        QMarginsF(0, 0, 0, 0)));
        },
        [&](QPdfWriter& w, QPainter& p) {
            const double k = K_PDF;
            const double f = a.factor;
            const auto [uw, uh] = a.zona();
            const double sw = r.width() * f, sh = r.height() * f;
            const QColor gri(QStringLiteral("#555555"));
            const double lung_mm = _rigla(f);
            const bool multe = a.foi() > 1;
            const QString sep = QStringLiteral("  |  ");
            // Each sheet paints the layers that reach its zone: a sheet of
            // many holds its share of the drawing, not all of it clipped.
            std::vector<QRectF> cutii;
            if (multe) {
                cutii.reserve(straturi_.size());
                for (const Strat& s : straturi_) {
                    const double g = are_culoare(s.contur)
                                         ? std::max(s.grosime, GROSIME_MIN_HARTIE / f) / 2
                                         : 0.0;
                    cutii.push_back(s.cale.controlPointRect().adjusted(-g, -g, g, g));
                }
            }
            Straturi aici;
            qint64 nr = 0;
            for (int rand = 0; rand < a.randuri; ++rand)
                for (int col = 0; col < a.coloane; ++col) {
                    if (++nr > 1) w.newPage();
                    const double ox = 10 + (a.coloane * uw - sw) / 2 - col * uw;
                    const double oy = 10 + (a.randuri * uh - sh) / 2 - rand * uh;
                    p.resetTransform();
                    if (multe) p.setClipRect(QRectF(10 * k, 10 * k, uw * k, uh * k));
                    p.setTransform(QTransform(k * f, 0, 0, -k * f, (ox - r.left() * f) * k,
                                              (oy + r.bottom() * f) * k));
                    const double foi = static_cast<double>(a.foi());
                    if (multe) {
                        const double m = 1e-9 * std::max({1.0, sw, sh}) / f;
                        const QRectF zona(QPointF(r.left() + (10 - ox) / f - m,
                                                  r.bottom() - (10 + uh - oy) / f - m),
                                          QPointF(r.left() + (10 + uw - ox) / f + m,
                                                  r.bottom() - (10 - oy) / f + m));
                        aici.clear();
                        for (size_t i = 0; i < straturi_.size(); ++i)
                            if (cutii[i].intersects(zona) ||
                                (cutii[i].width() == 0 || cutii[i].height() == 0))
                                aici.push_back(straturi_[i]);
                    }
                    _deseneaza(p, multe ? aici : straturi_, GROSIME_MIN_HARTIE / f, progres,
                               0.3 * static_cast<double>(nr - 1) / foi,
                               0.3 * static_cast<double>(nr) / foi);
                    p.setClipping(false);
                    p.setTransform(QTransform(k, 0, 0, k, 0, 0));
                    if (multe) {
                        QPen pen(gri, 0.1);
                        pen.setDashPattern({20, 20});
                        p.setPen(pen);
                        p.setBrush(Qt::NoBrush);
                        p.drawRect(QRectF(10, 10, uw, uh));
                    }
                    const double y = a.inaltime - 14;
                    QString subsol =
                        titlu_ + sep + tr("scale {s}", {{"s", text_scara(f)}}) + sep + a.foaie;
                    if (multe)
                        subsol +=
                            sep +
                            tr("sheet {nr} of {foi} (row {r}, column {c})",
                               {{"nr", nr}, {"foi", a.foi()}, {"r", rand + 1}, {"c", col + 1}});
                    subsol += sep + tr("print at actual size (100%)");
                    _scrie(p, k, QRectF(10, y - 3, uw - 70, 6), subsol, gri);
                    const double lung = lung_mm * f;
                    const double x0 = 10 + uw - lung - 18;
                    p.setPen(QPen(QColor(QStringLiteral("#000000")), 0.2));
                    p.drawLine(QPointF(x0, y), QPointF(x0 + lung, y));
                    for (int t = 0; t <= 5; ++t) {
                        const double xt = x0 + lung * t / 5;
                        p.drawLine(QPointF(xt, y), QPointF(xt, y - (t == 0 || t == 5 ? 1.6 : 0.8)));
                    }
                    _scrie(p, k, QRectF(x0 + lung + 1, y - 3, 17, 6),
                           QString::fromStdString(numere::g(lung_mm)) + QStringLiteral(" mm"), gri);
                }
        });
}

} // namespace export_vector
