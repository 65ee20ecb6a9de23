// Tiles of shapes with very many points: made on a pool of the canvas's
// own, kept per view and look, drawn by the paints that need them.

#include "plansa/plansa_dale.h"

#include "plansa/plansa.h"
#include "plansa/plansa_desen_intern.h"

#include <QLineF>
#include <QMetaObject>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>
#include <QSet>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <unordered_set>

namespace plansa {

namespace {

// A cell of a tile's fill holds at most this many points before it is cut
// in four: the painter's antialiased fill keeps its cells in a small pool
// and paints a path that overflows it again for every band it splits into,
// so one path of a million edges costs a minute where cells of a thousand
// cost a second.
constexpr size_t PUNCTE_CELULA = 1500;
constexpr int CELULA_MIN = 16; // device pixels
// How far past a tile, in device pixels, the contours it cuts stop.
constexpr double MARGINE_TAIERE = 64;
// Past this many contours a shape's outlines are stroked once per place, as
// the painter does.
constexpr size_t MULTE_CONTURURI = 256;
// Tiles asked for by one paint at most; the rest are asked by later ones.
constexpr int CERUTE_PE_DESEN = 1024;
// Tiles of another view put together to stand in for missing ones, at most.
constexpr double TEMP_DALE = 256;

bool se_ating(const std::array<double, 4>& a, const std::array<double, 4>& b) {
    return a[0] <= b[2] && b[0] <= a[2] && a[1] <= b[3] && b[1] <= a[3];
}

quint64 cheie_dala(int i, int j) {
    return (static_cast<quint64>(static_cast<uint32_t>(i)) << 32) | static_cast<uint32_t>(j);
}

// The device rectangle of tile frame pixels [u0, u1) x [v0, v1) in millimetres.
std::array<double, 4> in_lume(const VedereDala& v, double u0, double v0, double u1, double v1) {
    const double ox = v.fx / 256.0, oy = v.fy / 256.0;
    const double xa = (u0 - ox) / v.sx, xb = (u1 - ox) / v.sx;
    const double ya = (v0 - oy) / v.sy, yb = (v1 - oy) / v.sy;
    return {std::min(xa, xb), std::min(ya, yb), std::max(xa, xb), std::max(ya, yb)};
}

// Device pixels a pen's stroke may reach beyond the line it follows.
double margine_pen(const QPen& pen, const VedereDala& v) {
    if (pen.style() == Qt::NoPen) return 0;
    const double w = pen.widthF() > 0 ? pen.widthF() : 1.0;
    const double px = pen.isCosmetic() ? w * std::max(1.0, v.dpr) : w * std::abs(v.sx);
    // Mitre joins reach further than half the width.
    return px + 2;
}

// The ring cut to the box b (x0, y0, x1, y1) one side at a time: inside
// the box it covers what the ring covers, by either fill rule, and its
// points stay near the box. A contour far larger than the picture has the
// painter clip its path by every crossing first, seconds for a star.
QPolygonF taiat(const QPolygonF& inel, const std::array<double, 4>& b) {
    QPolygonF r = inel;
    for (int latura = 0; latura < 4 && !r.isEmpty(); ++latura) {
        const int ax = latura % 2; // 0: x, 1: y
        const bool jos = latura < 2;
        const double lim = b[static_cast<size_t>(latura < 2 ? ax : ax + 2)];
        const auto val = [ax](const QPointF& q) { return ax == 0 ? q.x() : q.y(); };
        const auto in = [&](const QPointF& q) { return jos ? val(q) >= lim : val(q) <= lim; };
        QPolygonF o;
        o.reserve(r.size() + 4);
        for (qsizetype i = 0; i < r.size(); ++i) {
            const QPointF& a = r[i];
            const QPointF& c = r[(i + 1) % r.size()];
            const bool ia = in(a), ic = in(c);
            if (ia) o.append(a);
            if (ia != ic) {
                const double t = (lim - val(a)) / (val(c) - val(a));
                o.append(a + (c - a) * t);
            }
        }
        r = std::move(o);
    }
    return r;
}

bool in_cutie(const std::array<double, 4>& c, const std::array<double, 4>& b) {
    return c[0] >= b[0] && c[1] >= b[1] && c[2] <= b[2] && c[3] <= b[3];
}

// The piece of the segment p-q inside the box, or nothing.
std::optional<QLineF> segment_taiat(QPointF p, QPointF q, const std::array<double, 4>& b) {
    const QPointF d = q - p;
    const auto t = desen::in_cutie(p.x(), p.y(), d.x(), d.y(), b);
    if (!t) return std::nullopt;
    return QLineF(p + d * t->first, p + d * t->second);
}

// The fill of the candidates in the tile's device cell, cut in four while
// it holds too many points for one pass of the painter.
void umple_celula(QPainter& t, const GeometrieDala& g, const std::vector<int32_t>& candidati,
                  const VedereDala& v, int i, int j, QRect celula, double pas, const QColor& c,
                  const std::atomic<bool>* oprit) {
    if (oprit && oprit->load(std::memory_order_relaxed)) return;
    const int T = LATURA_DALA;
    // A contour covers no pixel outside its box: the rest leave the cell's
    // fill as it is.
    const std::array<double, 4> lume =
        in_lume(v, i * T + celula.left(), j * T + celula.top(), i * T + celula.right() + 1.0,
                j * T + celula.bottom() + 1.0);
    std::vector<int32_t> aici;
    size_t n = 0;
    for (const int32_t k : candidati)
        if (se_ating(g.cutii[static_cast<size_t>(k)], lume)) {
            aici.push_back(k);
            n += static_cast<size_t>((*g.pol)[static_cast<size_t>(k)].first.size());
        }
    if (aici.empty()) return;
    if (n > PUNCTE_CELULA && celula.width() > CELULA_MIN && aici.size() > 1) {
        const int w2 = celula.width() / 2, h2 = celula.height() / 2;
        const int x = celula.left(), y = celula.top();
        for (const QRect& s : {QRect(x, y, w2, h2), QRect(x + w2, y, celula.width() - w2, h2),
                               QRect(x, y + h2, w2, celula.height() - h2),
                               QRect(x + w2, y + h2, celula.width() - w2, celula.height() - h2)})
            umple_celula(t, g, aici, v, i, j, s, pas, c, oprit);
        return;
    }
    // Rings that reach far past the tile are cut to it, a few pixels out.
    const std::array<double, 4> lat =
        in_lume(v, i * T - MARGINE_TAIERE, j * T - MARGINE_TAIERE, (i + 1.0) * T + MARGINE_TAIERE,
                (j + 1.0) * T + MARGINE_TAIERE);
    QPainterPath cale;
    cale.setFillRule(Qt::OddEvenFill);
    for (const int32_t k : aici) {
        const QPolygonF inel = desen::rarit((*g.pol)[static_cast<size_t>(k)].first, pas);
        cale.addPolygon(in_cutie(g.cutii[static_cast<size_t>(k)], lat) ? inel : taiat(inel, lat));
        cale.closeSubpath();
    }
    const QTransform lucru = t.worldTransform();
    t.save();
    // The clip in device pixels: the cell's edges fall on whole pixels.
    t.setWorldTransform(QTransform());
    const double r = v.dpr;
    t.setClipRect(
        QRectF(celula.left() / r, celula.top() / r, celula.width() / r, celula.height() / r));
    t.setWorldTransform(lucru);
    t.fillPath(cale, c);
    t.restore();
}

} // namespace

size_t puncte(const Poligoane& pol) {
    size_t n = 0;
    for (const auto& [p, inchis] : pol)
        n += static_cast<size_t>(p.size());
    return n;
}

GeometrieDala::GeometrieDala(std::shared_ptr<const Poligoane> p) : pol(std::move(p)) {
    constexpr double inf = std::numeric_limits<double>::infinity();
    cutie = {inf, inf, -inf, -inf};
    cutii.reserve(pol->size());
    for (const auto& [poligon, inchis] : *pol) {
        std::array<double, 4> c{inf, inf, -inf, -inf};
        for (const QPointF& q : poligon) {
            // A point that is not finite covers nothing the painter paints.
            if (!std::isfinite(q.x()) || !std::isfinite(q.y())) continue;
            c[0] = std::min(c[0], q.x());
            c[1] = std::min(c[1], q.y());
            c[2] = std::max(c[2], q.x());
            c[3] = std::max(c[3], q.y());
        }
        cutii.push_back(c);
        if (c[0] <= c[2]) {
            cutie[0] = std::min(cutie[0], c[0]);
            cutie[1] = std::min(cutie[1], c[1]);
            cutie[2] = std::max(cutie[2], c[2]);
            cutie[3] = std::max(cutie[3], c[3]);
        }
    }
}

QImage deseneaza_dala(const GeometrieDala& g, const AspectDala& a, const VedereDala& v, int i,
                      int j, const std::atomic<bool>* oprit) {
    const int T = LATURA_DALA;
    const double m = margine_pen(a.pen, v);
    const std::array<double, 4> zona = in_lume(v, i * T, j * T, (i + 1.0) * T, (j + 1.0) * T);
    const std::array<double, 4> larga =
        in_lume(v, i * T - m, j * T - m, (i + 1.0) * T + m, (j + 1.0) * T + m);
    const Poligoane& pol = *g.pol;
    std::vector<int32_t> umplute, trasate;
    for (size_t k = 0; k < pol.size(); ++k) {
        if (a.umplere && pol[k].second && pol[k].first.size() > 2 && se_ating(g.cutii[k], zona))
            umplute.push_back(static_cast<int32_t>(k));
        if (a.pen.style() != Qt::NoPen && se_ating(g.cutii[k], larga))
            trasate.push_back(static_cast<int32_t>(k));
    }
    if (umplute.empty() && trasate.empty()) return {};

    QImage img(T, T, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    img.setDevicePixelRatio(v.dpr);
    QPainter t(&img);
    t.setRenderHint(QPainter::Antialiasing);
    const double r = v.dpr;
    t.setWorldTransform(QTransform(v.sx / r, 0, 0, v.sy / r, (v.fx / 256.0 - i * T) / r,
                                   (v.fy / 256.0 - j * T) / r));
    const double zoom = std::abs(v.sx) / r;
    if (!umplute.empty())
        // Thinned to a quarter pixel: the same fill to the eye, far fewer edges.
        umple_celula(t, g, umplute, v, i, j, QRect(0, 0, T, T), 0.25 / zoom, *a.umplere, oprit);
    if (!trasate.empty()) {
        const double mt = m + MARGINE_TAIERE;
        const std::array<double, 4> larga_taiere =
            in_lume(v, i * T - mt, j * T - mt, (i + 1.0) * T + mt, (j + 1.0) * T + mt);
        t.setPen(a.pen);
        t.setBrush(Qt::NoBrush);
        std::optional<std::unordered_set<std::string>> locuri;
        if (pol.size() > MULTE_CONTURURI) locuri.emplace();
        std::string loc;
        for (const int32_t k : trasate) {
            if (oprit && oprit->load(std::memory_order_relaxed)) break;
            const auto& [poligon, inchis] = pol[static_cast<size_t>(k)];
            const QPolygonF vazut = desen::rarit(poligon, 0.5 / zoom);
            if (locuri && !locuri->insert(desen::loc_contur(vazut, inchis, zoom)).second) continue;
            if (!in_cutie(g.cutii[static_cast<size_t>(k)], larga_taiere)) {
                // Stroked by the pieces that reach the tile: its joins lie
                // outside it.
                std::vector<QLineF> bucati;
                const qsizetype n = vazut.size();
                for (qsizetype q = 0; q + 1 < n + (inchis ? 1 : 0); ++q)
                    if (const auto b = segment_taiat(vazut[q], vazut[(q + 1) % n], larga_taiere))
                        bucati.push_back(*b);
                if (!bucati.empty()) t.drawLines(bucati.data(), static_cast<int>(bucati.size()));
            } else if (inchis) {
                t.drawPolygon(vazut);
            } else {
                t.drawPolyline(vazut);
            }
        }
    }
    t.end();
    if (oprit && oprit->load(std::memory_order_relaxed)) return {};
    return img;
}

// ---------------------------------------------------------------------------

struct Dale::Stare {
    struct Rezultat {
        uint64_t strat = 0;
        int i = 0;
        int j = 0;
        QImage img;
        bool facut = false; // false: given up unmade
    };
    std::mutex lacat;
    std::vector<Rezultat> rezultate;
    std::atomic<bool> oprit{false};
    std::atomic<size_t> facute{0};
};

struct Dale::Strat {
    uint64_t id = 0;
    std::shared_ptr<const GeometrieDala> geom;
    AspectDala aspect;
    VedereDala vedere;
    QHash<quint64, QImage> gata;
    QSet<quint64> cerute;
    // Jobs asked for under this flag are dropped unmade once it is cleared.
    std::shared_ptr<std::atomic<bool>> viu = std::make_shared<std::atomic<bool>>(true);
    uint64_t folosit = 0;
    bool lipsea = false; // the last paint missed some of its tiles
    qint64 octeti = 0;
};

Dale::Dale(std::function<void()> la_gata)
    : stare_(std::make_shared<Stare>()), la_gata_(std::move(la_gata)),
      receptor_(std::make_unique<QObject>()) {
    pool_.setMaxThreadCount(std::clamp(QThread::idealThreadCount() / 2, 1, 4));
}

Dale::~Dale() {
    stare_->oprit = true;
    pool_.clear();
    pool_.waitForDone();
}

size_t Dale::facute() const {
    return stare_->facute.load();
}

void Dale::asteapta() {
    pool_.waitForDone();
    _primeste();
    if (programat_) {
        programat_ = false;
        if (la_gata_) la_gata_();
    }
}

std::shared_ptr<const GeometrieDala> Dale::_geometrie(const std::shared_ptr<const Poligoane>& pol) {
    for (const auto& g : geometrii_)
        if (g->pol == pol) return g;
    geometrii_.push_back(std::make_shared<const GeometrieDala>(pol));
    return geometrii_.back();
}

bool Dale::deseneaza(QPainter& p, const std::shared_ptr<const Poligoane>& pol, const AspectDala& a,
                     const std::array<double, 4>& lume) {
    const QTransform w = p.worldTransform();
    // Pictures only where the target is itself pixels: a vector device is
    // given the vectors.
    if (w.type() > QTransform::TxScale || !pol || !p.paintEngine() ||
        p.paintEngine()->type() != QPaintEngine::Raster)
        return false;
    const double dpr = p.device() ? p.device()->devicePixelRatioF() : 1.0;
    const double sx = w.m11() * dpr, sy = w.m22() * dpr;
    double cx = w.dx() * dpr, cy = w.dy() * dpr;
    if (!(std::isfinite(sx) && std::isfinite(sy) && std::isfinite(cx) && std::isfinite(cy)) ||
        sx == 0 || sy == 0)
        return false;
    double kx = std::floor(cx), ky = std::floor(cy);
    int fx = static_cast<int>(std::lround((cx - kx) * 256));
    int fy = static_cast<int>(std::lround((cy - ky) * 256));
    if (fx == 256) {
        fx = 0;
        kx += 1;
    }
    if (fy == 256) {
        fy = 0;
        ky += 1;
    }
    const VedereDala v{sx, sy, dpr, fx, fy};
    const std::shared_ptr<const GeometrieDala> g = _geometrie(pol);
    const std::array<double, 4> cutie{
        std::max(lume[0], g->cutie[0]), std::max(lume[1], g->cutie[1]),
        std::min(lume[2], g->cutie[2]), std::min(lume[3], g->cutie[3])};
    ++tic_;
    if (!(cutie[0] <= cutie[2] && cutie[1] <= cutie[3])) {
        _curata();
        return true;
    }

    std::shared_ptr<Strat> s;
    for (const auto& e : straturi_)
        if (e->geom == g && e->vedere == v && e->aspect == a) s = e;
    if (!s) {
        s = std::make_shared<Strat>();
        static uint64_t ultimul = 0;
        s->id = ++ultimul;
        s->geom = g;
        s->aspect = a;
        s->vedere = v;
        straturi_.push_back(s);
    }
    s->folosit = tic_;
    // Tiles asked for another view of the same look are no longer wanted.
    for (const auto& e : straturi_)
        if (e != s && e->geom == g && e->aspect == a && !e->cerute.isEmpty()) {
            *e->viu = false;
            e->viu = std::make_shared<std::atomic<bool>>(true);
            e->cerute.clear();
        }

    constexpr int T = LATURA_DALA;
    const double ox = fx / 256.0, oy = fy / 256.0;
    const double u0 = std::min(cutie[0] * sx, cutie[2] * sx) + ox;
    const double u1 = std::max(cutie[0] * sx, cutie[2] * sx) + ox;
    const double v0 = std::min(cutie[1] * sy, cutie[3] * sy) + oy;
    const double v1 = std::max(cutie[1] * sy, cutie[3] * sy) + oy;
    // Held in doubles first: a far view must not overflow an int.
    const auto indice = [](double u) {
        return static_cast<int>(std::clamp(std::floor(u / T), -1e9, 1e9));
    };
    const int i0 = indice(u0), i1 = indice(u1), j0 = indice(v0), j1 = indice(v1);
    if (static_cast<double>(i1 - i0 + 1) * (j1 - j0 + 1) > 1e6) return false;

    p.save();
    p.setWorldTransform(QTransform());
    p.setRenderHint(QPainter::SmoothPixmapTransform, false);
    std::vector<std::pair<int, int>> lipsesc;
    for (int j = j0; j <= j1; ++j)
        for (int i = i0; i <= i1; ++i) {
            const quint64 k = cheie_dala(i, j);
            const auto it = s->gata.constFind(k);
            if (it == s->gata.cend()) {
                lipsesc.emplace_back(i, j);
                continue;
            }
            if (it->isNull()) continue;
            p.drawImage(QPointF((i * T + kx) / dpr, (j * T + ky) / dpr), *it);
            ++desenate;
        }
    lipsa += lipsesc.size();
    s->lipsea = !lipsesc.empty();

    if (!lipsesc.empty()) {
        // What another view of the same shape made stands in, scaled, where
        // this view's tiles are missing; the same look first.
        std::shared_ptr<Strat> alt;
        for (const auto& e : straturi_) {
            if (e == s || e->geom != g || e->gata.isEmpty()) continue;
            const auto rang = [&](const Strat& x) {
                return std::pair<bool, uint64_t>(x.aspect == a, x.folosit);
            };
            if (!alt || rang(*e) > rang(*alt)) alt = e;
        }
        if (alt) {
            QRegion gol;
            double gx0 = std::numeric_limits<double>::infinity(), gy0 = gx0, gx1 = -gx0, gy1 = -gx0;
            for (const auto& [i, j] : lipsesc) {
                gol += QRect(static_cast<int>(std::floor((i * T + kx) / dpr)),
                             static_cast<int>(std::floor((j * T + ky) / dpr)),
                             static_cast<int>(std::ceil(T / dpr)) + 1,
                             static_cast<int>(std::ceil(T / dpr)) + 1);
                const std::array<double, 4> z =
                    in_lume(v, i * T, j * T, (i + 1.0) * T, (j + 1.0) * T);
                gx0 = std::min(gx0, z[0]);
                gy0 = std::min(gy0, z[1]);
                gx1 = std::max(gx1, z[2]);
                gy1 = std::max(gy1, z[3]);
            }
            const VedereDala& va = alt->vedere;
            const double oxa = va.fx / 256.0, oya = va.fy / 256.0;
            const int ia0 = indice(std::min(gx0 * va.sx, gx1 * va.sx) + oxa);
            const int ia1 = indice(std::max(gx0 * va.sx, gx1 * va.sx) + oxa);
            const int ja0 = indice(std::min(gy0 * va.sy, gy1 * va.sy) + oya);
            const int ja1 = indice(std::max(gy0 * va.sy, gy1 * va.sy) + oya);
            // Put together unscaled first: tiles scaled one by one would
            // show their seams.
            if (static_cast<double>(ia1 - ia0 + 1) * (ja1 - ja0 + 1) <= TEMP_DALE) {
                QImage tot((ia1 - ia0 + 1) * T, (ja1 - ja0 + 1) * T,
                           QImage::Format_ARGB32_Premultiplied);
                tot.fill(Qt::transparent);
                bool ceva = false;
                {
                    QPainter q(&tot);
                    q.setCompositionMode(QPainter::CompositionMode_Source);
                    for (int j = ja0; j <= ja1; ++j)
                        for (int i = ia0; i <= ia1; ++i) {
                            const auto it = alt->gata.constFind(cheie_dala(i, j));
                            if (it == alt->gata.cend() || it->isNull()) continue;
                            QImage d = *it;
                            d.setDevicePixelRatio(1);
                            q.drawImage(QPoint((i - ia0) * T, (j - ja0) * T), d);
                            ceva = true;
                        }
                }
                if (ceva) {
                    p.setClipRegion(gol, Qt::IntersectClip);
                    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
                    const double kxs = sx / va.sx, kys = sy / va.sy;
                    // Pixel u of the other view lands on device pixel
                    // (u - fx') kxs + fx + kx of this one.
                    const double bx = ((ia0 * T - oxa) * kxs + ox + kx) / dpr;
                    const double by = ((ja0 * T - oya) * kys + oy + ky) / dpr;
                    p.setWorldTransform(QTransform(kxs / dpr, 0, 0, kys / dpr, bx, by));
                    p.drawImage(QPointF(0, 0), tot);
                }
            }
        }
        // Nearest the middle of what is painted first.
        const double ci = (u0 + u1) / 2 / T, cj = (v0 + v1) / 2 / T;
        std::sort(lipsesc.begin(), lipsesc.end(), [ci, cj](const auto& x, const auto& y) {
            const auto d = [ci, cj](const std::pair<int, int>& q) {
                return std::hypot(q.first + 0.5 - ci, q.second + 0.5 - cj);
            };
            return d(x) < d(y);
        });
        int cerute_acum = 0;
        for (const auto& [i, j] : lipsesc) {
            const quint64 k = cheie_dala(i, j);
            if (s->cerute.contains(k)) continue;
            if (++cerute_acum > CERUTE_PE_DESEN) break;
            s->cerute.insert(k);
            ++cerute;
            const std::shared_ptr<Stare> st = stare_;
            const std::shared_ptr<std::atomic<bool>> viu = s->viu;
            QObject* receptor = receptor_.get();
            pool_.start([this, st, viu, receptor, g, a, v, i = i, j = j, id = s->id] {
                Stare::Rezultat r{id, i, j, {}, false};
                if (!st->oprit && *viu) {
                    r.img = deseneaza_dala(*g, a, v, i, j, &st->oprit);
                    r.facut = !st->oprit;
                    if (r.facut) ++st->facute;
                }
                {
                    const std::lock_guard<std::mutex> l(st->lacat);
                    st->rezultate.push_back(std::move(r));
                }
                QMetaObject::invokeMethod(
                    receptor, [this] { _primeste(); }, Qt::QueuedConnection);
            });
        }
    }
    p.restore();
    _curata();
    return true;
}

void Dale::_primeste() {
    std::vector<Stare::Rezultat> noi;
    {
        const std::lock_guard<std::mutex> l(stare_->lacat);
        noi.swap(stare_->rezultate);
    }
    if (noi.empty()) return;
    bool de_pictat = false;
    for (Stare::Rezultat& r : noi) {
        std::shared_ptr<Strat> s;
        for (const auto& e : straturi_)
            if (e->id == r.strat) s = e;
        if (!s) continue;
        const quint64 k = cheie_dala(r.i, r.j);
        if (!r.facut) continue; // given up: asked again when a paint needs it
        s->cerute.remove(k);
        const qint64 b = r.img.sizeInBytes();
        s->gata.insert(k, std::move(r.img));
        s->octeti += b;
        octeti_ += b;
        de_pictat = de_pictat || s->lipsea;
    }
    _curata();
    if (de_pictat && !programat_) {
        programat_ = true;
        QTimer::singleShot(30, receptor_.get(), [this] {
            if (!programat_) return;
            programat_ = false;
            if (la_gata_) la_gata_();
        });
    }
}

void Dale::_curata() {
    // A shape whose polygons only these tiles still hold has changed or gone.
    std::erase_if(straturi_, [this](const std::shared_ptr<Strat>& s) {
        if (s->geom->pol.use_count() > 1) return false;
        *s->viu = false;
        octeti_ -= s->octeti;
        return true;
    });
    // The least recently used go first; the ones of this paint stay.
    while (octeti_ > OCTETI_DALE) {
        auto vechi = straturi_.end();
        for (auto it = straturi_.begin(); it != straturi_.end(); ++it)
            if ((*it)->folosit != tic_ &&
                (vechi == straturi_.end() || (*it)->folosit < (*vechi)->folosit))
                vechi = it;
        if (vechi == straturi_.end()) break;
        *(*vechi)->viu = false;
        octeti_ -= (*vechi)->octeti;
        straturi_.erase(vechi);
    }
    std::erase_if(geometrii_, [this](const std::shared_ptr<const GeometrieDala>& g) {
        if (g->pol.use_count() > 1) return false;
        return std::none_of(straturi_.begin(), straturi_.end(),
                            [&g](const std::shared_ptr<Strat>& s) { return s->geom == g; });
    });
}

// ---------------------------------------------------------------------------

bool Plansa::_din_dale(QPainter& p, const std::optional<QColor>& umplere, const QPen& pen,
                       const std::array<double, 4>& lume,
                       const std::shared_ptr<const Poligoane>& pol) {
    if (!_dale)
        // Tiles that come after the paint that missed them: the pictures
        // they were missing from are made again.
        _dale = std::make_unique<Dale>([this] {
            _fundal.reset();
            _imagine_sel.reset();
            update();
        });
    return _dale->deseneaza(p, pol, AspectDala{umplere, pen}, lume);
}

} // namespace plansa
