// The painter's drawing of shapes: fills, pictures, outlines in the look of
// each shape's state, texts and dimensions.

#include "calcul/calcul_paralel.h"
#include "geometrie/intalniri.h"
#include "plansa/plansa.h"
#include "plansa/plansa_desen_intern.h"
#include "text_curbe/text_curbe.h"

#include <QPaintEngine>
#include <QPainter>
#include <QPen>
#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <list>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_set>

namespace plansa {

using namespace desen;

namespace {

// Past this many contours a shape's outlines are stroked once per place.
constexpr size_t MULTE_CONTURURI = 256;

QColor culoare_qt(const QString& text) {
    const plansa_gl::Culoare c = _rgba(text);
    return QColor::fromRgbF(static_cast<float>(c[0]), static_cast<float>(c[1]),
                            static_cast<float>(c[2]), static_cast<float>(c[3]));
}

// The fill colour of a filled shape, its opacity applied.
QColor culoare_umplere(const model::Forma& f) {
    QColor c = culoare_qt(*f.umplere);
    c.setAlphaF(static_cast<float>(c.alphaF() * f.opacitate));
    return c;
}

// The length of the contours' edges within the box (x0, y0, x1, y1), a
// closed one's last to first included; their whole length; their box.
struct Lungimi {
    double in = 0;
    double toata = 0;
    std::array<double, 4> cutie{0, 0, 0, 0};
};
Lungimi lungimi(const std::vector<geometrie::Contur>& contururi, const std::array<double, 4>& b) {
    Lungimi r;
    constexpr double inf = std::numeric_limits<double>::infinity();
    r.cutie = {inf, inf, -inf, -inf};
    const auto taiat = [&b, &r](Punct2 p, Punct2 q) {
        const double dx = q.x - p.x, dy = q.y - p.y;
        const double l = std::hypot(dx, dy);
        r.toata += l;
        if (const auto t = in_cutie(p.x, p.y, dx, dy, b)) r.in += (t->second - t->first) * l;
    };
    for (const geometrie::Contur& c : contururi) {
        const size_t n = c.puncte.size();
        for (const Punct2& q : c.puncte) {
            r.cutie = {std::min(r.cutie[0], q.x), std::min(r.cutie[1], q.y),
                       std::max(r.cutie[2], q.x), std::max(r.cutie[3], q.y)};
        }
        for (size_t i = 1; i < n; ++i)
            taiat(c.puncte[i - 1], c.puncte[i]);
        if (c.inchisa && n > 2) taiat(c.puncte[n - 1], c.puncte[0]);
    }
    if (!std::isfinite(r.in)) r.in = 0;
    if (!std::isfinite(r.toata)) r.toata = 0;
    return r;
}

// Pairs of distinct pieces whose closed boxes meet, counted past `cap` no
// further: one sweep over x, the pieces open at it counted by their y ends,
// so it costs n log n in doubles whatever the pieces' shape.
size_t cutii_atinse(const std::vector<std::array<Punct2, 2>>& bucati, size_t cap) {
    const size_t n = bucati.size();
    std::vector<std::array<double, 4>> c(n);
    for (size_t i = 0; i < n; ++i) {
        const Punct2 a = bucati[i][0], b = bucati[i][1];
        c[i] = {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
    }
    std::vector<uint32_t> dupa_x(n);
    for (size_t i = 0; i < n; ++i)
        dupa_x[i] = static_cast<uint32_t>(i);
    std::sort(dupa_x.begin(), dupa_x.end(),
              [&c](uint32_t a, uint32_t b) { return c[a][0] < c[b][0]; });
    std::vector<double> jos(n), sus(n);
    for (size_t i = 0; i < n; ++i) {
        jos[i] = c[i][1];
        sus[i] = c[i][3];
    }
    std::sort(jos.begin(), jos.end());
    std::sort(sus.begin(), sus.end());
    // Fenwick trees over the sorted bottoms and tops of the open pieces.
    std::vector<int> fj(n + 1, 0), fs(n + 1, 0);
    const auto pune = [n](std::vector<int>& f, size_t i, int d) {
        for (++i; i <= n; i += i & (~i + 1))
            f[i] += d;
    };
    const auto primele = [](const std::vector<int>& f, size_t k) {
        int s = 0;
        for (; k > 0; k -= k & (~k + 1))
            s += f[k];
        return static_cast<size_t>(s);
    };
    const auto loc = [](const std::vector<double>& v, double x) {
        return static_cast<size_t>(std::lower_bound(v.begin(), v.end(), x) - v.begin());
    };
    const auto inchide = [](const std::pair<double, uint32_t>& a,
                            const std::pair<double, uint32_t>& b) { return a.first > b.first; };
    std::vector<std::pair<double, uint32_t>> deschise; // a heap on the right ends
    size_t r = 0;
    for (const uint32_t i : dupa_x) {
        while (!deschise.empty() && deschise.front().first < c[i][0]) {
            const uint32_t k = deschise.front().second;
            std::pop_heap(deschise.begin(), deschise.end(), inchide);
            deschise.pop_back();
            pune(fj, loc(jos, c[k][1]), -1);
            pune(fs, loc(sus, c[k][3]), -1);
        }
        // Open pieces, less those wholly below and wholly above this one.
        const size_t sub = primele(fs, loc(sus, c[i][1]));
        const size_t ub =
            static_cast<size_t>(std::upper_bound(jos.begin(), jos.end(), c[i][3]) - jos.begin());
        const size_t peste = deschise.size() - primele(fj, ub);
        r += deschise.size() - sub - peste;
        if (r > cap) return r;
        deschise.emplace_back(c[i][2], i);
        std::push_heap(deschise.begin(), deschise.end(), inchide);
        pune(fj, loc(jos, c[i][1]), 1);
        pune(fs, loc(sus, c[i][3]), 1);
    }
    return r;
}

} // namespace

bool desen::se_incruciseaza(const std::vector<geometrie::Contur>& contururi,
                            const std::array<double, 4>& b, size_t limita, size_t* baleieri) {
    std::vector<std::array<Punct2, 2>> bucati;
    bool finite = true;
    for (const geometrie::Contur& c : contururi) {
        const size_t n = c.puncte.size();
        for (size_t i = 0; i + 1 < n + (c.inchisa && n > 2 ? 1 : 0); ++i) {
            const Punct2 p = c.puncte[i], q = c.puncte[(i + 1) % n];
            const double dx = q.x - p.x, dy = q.y - p.y;
            if (const auto t = in_cutie(p.x, p.y, dx, dy, b)) {
                bucati.push_back({Punct2{p.x + dx * t->first, p.y + dy * t->first},
                                  Punct2{p.x + dx * t->second, p.y + dy * t->second}});
                for (const Punct2& e : bucati.back())
                    finite = finite && std::isfinite(e.x) && std::isfinite(e.y);
            }
        }
    }
    const size_t n = bucati.size();
    // Fewer pieces cannot cross that often.
    if (n * (n - std::min<size_t>(n, 1)) / 2 <= limita) return false;
    // Each piece meets itself once and a piece sharing an end with it at most
    // four times, crossing it never; any other pair of pieces meets at most
    // four times, and only where their boxes meet. So with no more than
    // `limita` such other pairs the count below can neither reach its limit
    // nor find more than 4 * limita crossings.
    if (finite) {
        // Each pair of pieces next to each other in the list, once.
        size_t vecini = 0;
        for (size_t i = 0; i < (n > 2 ? n : n - 1); ++i) {
            const Punct2 u = bucati[i][1], v = bucati[(i + 1) % n][0];
            if (u.x == v.x && u.y == v.y) ++vecini;
        }
        if (cutii_atinse(bucati, limita + vecini) <= limita + vecini) return false;
    }
    if (baleieri) ++*baleieri;
    // A piece is a ring run there and back: each crossing of two meets four
    // pairs of edges, and each piece touches itself and its neighbours at
    // most five times. Past the count's limit the touchings alone are many.
    std::vector<geometrie::Puncte> inele;
    inele.reserve(n);
    for (const std::array<Punct2, 2>& bc : bucati)
        inele.push_back({bc[0], bc[1]});
    const geometrie::Intalniri m = geometrie::intalniri(inele, 4 * limita + 5 * n + 1);
    return m.depasit || m.incrucisari > 4 * limita;
}

namespace {

// The runs of a contour within the box b: what the painter strokes of a
// contour that reaches past the painted area. It would otherwise stroke the
// whole of it, far past the screen, seconds for a star zoomed in; the joins
// inside stay, the pieces end beyond the box's edge.
std::vector<QPolygonF> in_vedere(const QPolygonF& p, bool inchis, const std::array<double, 4>& b) {
    std::vector<QPolygonF> r;
    const qsizetype n = p.size();
    const qsizetype laturi = inchis && n > 2 ? n : n - 1;
    bool deschis = false; // the last run goes on from the last edge's end
    bool de_la_inceput = false;
    for (qsizetype i = 0; i < laturi; ++i) {
        const QPointF a = p[i], c = p[(i + 1) % n];
        const QPointF d = c - a;
        const auto t = in_cutie(a.x(), a.y(), d.x(), d.y(), b);
        if (!t) {
            deschis = false;
            continue;
        }
        if (!(deschis && t->first == 0)) {
            r.emplace_back();
            r.back() << a + d * t->first;
            if (i == 0 && t->first == 0) de_la_inceput = true;
        }
        r.back() << (t->second == 1 ? c : a + d * t->second);
        deschis = t->second == 1;
    }
    // A closed contour's run over its first vertex is one run.
    if (inchis && deschis && de_la_inceput && r.size() > 1) {
        QPolygonF& ultim = r.back();
        ultim.removeLast();
        ultim << r.front();
        r.front() = std::move(ultim);
        r.pop_back();
    }
    return r;
}

bool in_cutie_toata(const QPolygonF& p, const std::array<double, 4>& b) {
    for (const QPointF& q : p)
        if (!(q.x() >= b[0] && q.x() <= b[2] && q.y() >= b[1] && q.y() <= b[3])) return false;
    return true;
}

size_t puncte_contururi(const std::vector<geometrie::Contur>& contururi) {
    size_t n = 0;
    for (const geometrie::Contur& c : contururi)
        n += c.puncte.size();
    return n;
}

} // namespace

plansa_gl::Culoare _rgba(const QString& culoare) {
    static std::mutex lacat;
    static std::list<std::pair<QString, plansa_gl::Culoare>> ordine; // most recent first
    static QHash<QString, std::list<std::pair<QString, plansa_gl::Culoare>>::iterator> memo;
    const std::lock_guard<std::mutex> l(lacat);
    if (const auto it = memo.constFind(culoare); it != memo.cend()) {
        ordine.splice(ordine.begin(), ordine, *it);
        return (*it)->second;
    }
    const QColor c = QColor::fromString(culoare);
    const plansa_gl::Culoare r{c.redF(), c.greenF(), c.blueF(), c.alphaF()};
    ordine.emplace_front(culoare, r);
    memo.insert(culoare, ordine.begin());
    if (ordine.size() > 1024) {
        memo.remove(ordine.back().first);
        ordine.pop_back();
    }
    return r;
}

QList<model::FormaPtr> Plansa::_forme_de_pictat(const std::optional<QSet<QString>>& doar) const {
    const model::Document& doc = *ed->doc;
    // A few names of a large drawing: found by the name index and put back in
    // drawing order, rather than walking every shape on every paint.
    if (!doar || doar->size() * 8 > doc.forme.size()) return _forme_vizibile();
    QSet<QString> vizibile;
    for (const model::Layer& l : doc.layere)
        if (l.vizibil) vizibile.insert(l.nume);
    const QHash<QString, qsizetype>& index = doc.forme.index_nume();
    std::vector<qsizetype> poz;
    poz.reserve(static_cast<size_t>(doar->size()));
    for (const QString& n : *doar) {
        const auto it = index.constFind(n);
        if (it == index.cend()) continue;
        // A rename in place leaves the index behind: walk the list then.
        if (doc.forme[*it]->nume != n) return _forme_vizibile();
        poz.push_back(*it);
    }
    std::sort(poz.begin(), poz.end());
    QList<model::FormaPtr> r;
    r.reserve(static_cast<qsizetype>(poz.size()));
    const calcul::Calcul& calc = *ed->calc;
    for (const qsizetype i : poz)
        if (vizibile.contains(doc.forme[i]->layer) &&
            !calc.peste_limita.contains(doc.forme[i]->nume))
            r.append(doc.forme[i]);
    return r;
}

void Plansa::_forme_desen(QPainter& p, const QSet<QString>& sari,
                          const std::optional<QSet<QString>>& doar, FelieDesen* felie) {
    const std::shared_ptr<calcul::Calcul> pas = ed->calc;
    const calcul::Calcul& calc = *pas;
    const model::Document& doc = *ed->doc;
    const std::array<double, 4> zona =
        _zona ? *_zona : std::array<double, 4>{0.0, 0.0, 1.0 * width(), 1.0 * height()};
    const Punct2 stsus = la_lume(QPointF(zona[0], zona[1]));
    const Punct2 drjos = la_lume(QPointF(zona[2], zona[3]));
    std::optional<QSet<QString>> alese_aici;
    std::optional<QSet<QString>>& alese_gata = felie ? felie->alese : alese_aici;
    if (!alese_gata) alese_gata.emplace(ed->selectie.cbegin(), ed->selectie.cend());
    const QSet<QString>& alese = *alese_gata;
    QHash<QString, QString> culori_layer;
    for (const model::Layer& l : doc.layere)
        culori_layer.insert(l.nume, l.culoare);
    const bool cu_stil = _calc_vazut && *_calc_vazut == calc.numar;
    const double zoom = std::abs(p.transform().m11());
    // Shapes of one array copy wholly outside the painted area.
    const auto afara = [&](const model::Forma& f, const calcul::ValoriPtr& vp) {
        const auto cutie = calc.cutii.constFind(f.nume);
        if (cutie == calc.cutii.cend() || f.tip == TEXT) return false;
        const double nx = vp ? vp->value(QStringLiteral("nx"), 1.0) : 1.0;
        const double ny = vp ? vp->value(QStringLiteral("ny"), 1.0) : 1.0;
        const calcul::Cutie& c = *cutie;
        return nx * ny <= 1 &&
               (c[0] > drjos.x || c[2] < stsus.x || c[1] > stsus.y || c[3] < drjos.y);
    };

    const QList<model::FormaPtr> forme =
        felie && felie->urm > 0 ? felie->forme : _forme_de_pictat(doar);
    qsizetype de_la = 0, pana_la = forme.size();
    if (felie) {
        if (felie->urm == 0) felie->forme = forme;
        de_la = felie->urm;
        pana_la = felie_forme < forme.size() - de_la ? de_la + felie_forme : forme.size();
    }
    const size_t laturi_inainte = laturi_pictor;
    const auto de_sarit = [&](const QString& n) {
        return sari.contains(n) || (doar && !doar->contains(n));
    };
    std::vector<std::optional<ConturInainte>> gata = _contururi_inainte(
        de_la == 0 && pana_la == forme.size() ? forme : forme.mid(de_la, pana_la - de_la), calc,
        [&](const model::Forma& f) {
            return f.tip != TEXT && f.tip != COTA && !de_sarit(f.nume) &&
                   !_poligoane.contains(f.nume) && !afara(f, calc.val.value(f.nume));
        },
        intalniri_dale, puncte_dale);

    const double inceput = felie ? timp_monoton() : 0.0;
    for (qsizetype i = de_la; i < pana_la; ++i) {
        if (felie && (laturi_pictor - laturi_inainte >= felie_laturi ||
                      (i - de_la >= FELIE_MIN && timp_monoton() - inceput >= felie_secunde))) {
            pana_la = i;
            break;
        }
        const model::Forma& f = *forme[i];
        const QString& n = f.nume;
        if (de_sarit(n)) continue;
        // A shape whose geometry cannot be drawn is left out alone.
        try {
            const calcul::ValoriPtr vp = calc.val.value(n);
            if (afara(f, vp)) continue;
            const bool ales = alese.contains(n);
            const bool copie_aleasa = f.copie_de && alese.contains(*f.copie_de);
            const bool eroare = calc.erori.contains(n);
            const bool fara_contur = f.culoare && f.culoare->isEmpty();
            const QString text_contur = !f.culoare             ? culori_layer.value(f.layer)
                                        : f.culoare->isEmpty() ? QStringLiteral("#000000")
                                                               : *f.culoare;
            const QColor contur = culoare_qt(text_contur);

            std::optional<std::vector<geometrie::Contur>> contururi;
            std::optional<bool> incrucisata_gata;
            if (!gata.empty() && gata[static_cast<size_t>(i - de_la)]) {
                contururi = std::move(gata[static_cast<size_t>(i - de_la)]->contururi);
                incrucisata_gata = gata[static_cast<size_t>(i - de_la)]->incrucisata;
            }
            const auto linii = [&]() -> const std::vector<geometrie::Contur>& {
                if (!contururi) contururi = calc.contururi(f);
                return *contururi;
            };
            const bool plin = f.umplere && !f.umplere->isEmpty();
            const bool umple =
                plin && f.tip != LINIE && f.tip != ARC && f.tip != COTA && f.tip != TEXT;
            const bool cu_poza = f.imagine && !f.imagine->isEmpty();

            QPen pen;
            if (ales)
                pen = cosmetic(CULOARE_SELECTIE, 2.4);
            else if (copie_aleasa)
                pen = cosmetic(CULOARE_SELECTIE, 1.2, Qt::DashLine);
            else if (eroare)
                pen = cosmetic(CULOARE_EROARE, 1.3, Qt::DashLine);
            else if (fara_contur)
                pen = QPen(Qt::NoPen);
            else
                pen = cosmetic(contur, 1.3);
            if (f.grosime && *f.grosime != 0.0 && !ales && !eroare && !fara_contur &&
                *f.grosime * zoom > 1.3) {
                pen = QPen(contur, *f.grosime, Qt::SolidLine);
                pen.setJoinStyle(Qt::MiterJoin);
            }

            std::optional<Semnatura> sig;
            const auto semn = [&]() -> const Semnatura& {
                if (!sig) {
                    const StilForma* st = cu_stil ? _stil_forme.gaseste(n) : nullptr;
                    sig = st ? st->sig : _semnatura(f, calc);
                }
                return *sig;
            };
            std::shared_ptr<const Poligoane> pol;
            const auto poligoane = [&]() -> const std::shared_ptr<const Poligoane>& {
                if (pol) return pol;
                const auto it = _poligoane.constFind(n);
                if (it != _poligoane.cend() && it->sig == semn()) {
                    pol = it->poligoane;
                } else {
                    pol = poligoane_din(linii());
                    PoligoaneForma intrare{semn(), pol};
                    if (incrucisata_gata)
                        intrare.incrucisata = std::pair{intalniri_dale, *incrucisata_gata};
                    _poligoane.insert(n, std::move(intrare));
                }
                return pol;
            };
            // The outline's record, whose geometry it shows: made first when missing.
            const auto intrare = [&]() -> PoligoaneForma& {
                poligoane();
                return *_poligoane.find(n);
            };
            // A shape of very many points is painted from tiles made off the
            // window's thread, fill and outline alike.
            if (f.tip != TEXT && f.tip != COTA && !cu_poza && (umple || pen.style() != Qt::NoPen)) {
                const auto it = _poligoane.constFind(n);
                const size_t puncte_forma = it != _poligoane.cend() && it->sig == semn()
                                                ? puncte(*it->poligoane)
                                                : puncte_contururi(linii());
                const std::array<double, 4> lume{stsus.x, drjos.y, drjos.x, stsus.y};
                // A fill whose edges run long on the screen costs the painter
                // by the square of their length: a star of 200 points
                // crossing the view, seconds.
                const auto lungi = [&] {
                    if (!umple) return false;
                    // No part of the contours is longer than the whole.
                    PoligoaneForma& e = intrare();
                    if (!e.lungime) {
                        constexpr double inf = std::numeric_limits<double>::infinity();
                        e.lungime = lungimi(linii(), {-inf, -inf, inf, inf}).toata;
                    }
                    if (*e.lungime * zoom < pixeli_dale) return false;
                    const Lungimi l = lungimi(linii(), lume);
                    if (l.in * zoom >= pixeli_dale) return true;
                    // Past the painter's coordinate limit it clips the path
                    // by every crossing of its edges first.
                    const QRectF pe_ecran = p.deviceTransform().mapRect(
                        QRectF(QPointF(l.cutie[0], l.cutie[1]), QPointF(l.cutie[2], l.cutie[3])));
                    constexpr double LIMITA = 16000;
                    const bool departe = !(
                        std::abs(pe_ecran.left()) < LIMITA && std::abs(pe_ecran.right()) < LIMITA &&
                        std::abs(pe_ecran.top()) < LIMITA && std::abs(pe_ecran.bottom()) < LIMITA);
                    return departe && l.toata * zoom >= pixeli_dale;
                };
                // Edges that cross each other often within the view cost the
                // painter by the crossings, the outline as the fill.
                const auto incrucisate = [&] {
                    PoligoaneForma& e = intrare();
                    if (!e.incrucisata || e.incrucisata->first != intalniri_dale) {
                        constexpr double inf = std::numeric_limits<double>::infinity();
                        e.incrucisata = std::pair{
                            intalniri_dale,
                            se_incruciseaza(linii(), {-inf, -inf, inf, inf}, intalniri_dale)};
                    }
                    if (!e.incrucisata->second) return false;
                    const double m = pen.style() == Qt::NoPen ? 0
                                     : pen.isCosmetic()       ? (pen.widthF() + 2) / zoom
                                                              : 2 * pen.widthF() + 2 / zoom;
                    return se_incruciseaza(linii(),
                                           {lume[0] - m, lume[1] - m, lume[2] + m, lume[3] + m},
                                           intalniri_dale);
                };
                if ((puncte_forma >= puncte_dale || lungi() || incrucisate()) &&
                    _din_dale(p, umple ? std::optional(culoare_umplere(f)) : std::nullopt, pen,
                              lume, poligoane()))
                    continue;
            }
            if (umple) {
                // Made anew from the outlines kept: the painter keeps with a
                // path it fills a converted copy as large, for as long as the
                // path lives, and a path kept for each of many filled shapes
                // held more than the drawing.
                p.fillPath(arie_inchisa(*poligoane()), culoare_umplere(f));
            }
            if (cu_poza) _poza(p, f, vp.get());

            p.setPen(pen);
            p.setBrush(Qt::NoBrush);
            const bool fara_pen = pen.style() == Qt::NoPen;

            if (f.tip == TEXT) {
                const QColor c = plin && !ales ? culoare_qt(*f.umplere)
                                 : !fara_pen   ? pen.color()
                                               : QColor(0, 0, 0);
                _text(p, f, c);
                continue;
            }
            if (f.tip == COTA) {
                _cota(p, f, fara_pen ? contur : pen.color(), calc.texte.value(n));
                continue;
            }
            if (fara_pen) continue;

            // Copies nearer than half a pixel stroke the same pixels: an array
            // of a hundred thousand of them is stroked once for each place.
            std::optional<std::unordered_set<std::string>> locuri;
            if (poligoane()->size() > MULTE_CONTURURI) locuri.emplace();
            // A vector device is given the whole contour.
            const bool pixeli = p.paintEngine() && p.paintEngine()->type() == QPaintEngine::Raster;
            // Past the area by more than the pen reaches, mitre joins included.
            const double m =
                (pen.isCosmetic() ? pen.widthF() + 2 : 2 * pen.widthF() * zoom + 2) / zoom;
            const std::array<double, 4> vedere{stsus.x - m, drjos.y - m, drjos.x + m, stsus.y + m};
            for (const auto& [poligon, inchis] : *pol) {
                const QPolygonF vazut = rarit(poligon, 0.5 / zoom);
                if (locuri && !locuri->insert(loc_contur(vazut, inchis, zoom)).second) continue;
                if (pixeli && !in_cutie_toata(vazut, vedere)) {
                    for (const QPolygonF& bucata : in_vedere(vazut, inchis, vedere)) {
                        laturi_pictor += static_cast<size_t>(bucata.size() - 1);
                        p.drawPolyline(bucata);
                    }
                    continue;
                }
                const bool repetat = vazut.size() > 1 && vazut.front() == vazut.back();
                laturi_pictor += static_cast<size_t>(vazut.size() - (inchis && !repetat ? 0 : 1));
                if (inchis)
                    p.drawPolygon(vazut);
                else
                    p.drawPolyline(vazut);
            }
        } catch (const std::exception& e) {
            _eroare_desen(n, e);
        }
    }
    if (felie) felie->urm = pana_la;
}

std::vector<std::optional<Plansa::ConturInainte>>
Plansa::_contururi_inainte(const QList<model::FormaPtr>& forme, const calcul::Calcul& calc,
                           const std::function<bool(const model::Forma&)>& lipsa, size_t limita,
                           size_t puncte) {
    // The pass's own measure of when threads cost more than they save.
    const qsizetype prag = calcul::prag_paralel();
    constexpr size_t FELIE = 32;
    if (prag <= 0 || forme.size() < prag) return {};
    std::vector<qsizetype> poz;
    for (qsizetype i = 0; i < forme.size(); ++i)
        if (lipsa(*forme[i])) poz.push_back(i);
    if (static_cast<qsizetype>(poz.size()) < prag) return {};
    std::vector<std::optional<ConturInainte>> r(static_cast<size_t>(forme.size()));
    constexpr double inf = std::numeric_limits<double>::infinity();
    calcul::pe_felii(poz.size(), FELIE, [&](size_t k) {
        // What fails here fails again in the paint, which reports it.
        try {
            ConturInainte c{calc.contururi(*forme[poz[k]]), std::nullopt};
            // Counted here, on the threads, for what the paint would count.
            if (puncte_contururi(c.contururi) < puncte)
                c.incrucisata = se_incruciseaza(c.contururi, {-inf, -inf, inf, inf}, limita);
            r[static_cast<size_t>(poz[k])] = std::move(c);
        } catch (...) {
        }
    });
    return r;
}

void Plansa::_text(QPainter& p, const model::Forma& f, const QColor& culoare) {
    const calcul::ValoriPtr vp = ed->calc->val.value(f.nume);
    if (!vp || f.text.isEmpty()) return;
    const ValoriEvaluate& v = *vp;
    const double h = std::max(v.value(QStringLiteral("h"), 0.0), 0.001);
    const double kx = geometrie::lat_text(v);
    const double x = v.value(QStringLiteral("x"), 0.0), y = v.value(QStringLiteral("y"), 0.0);
    const double a = v.value(QStringLiteral("a"), 0.0);
    // Hinting off, as the outlines and the measured box are made: the glyphs
    // fill the box they were measured by at every zoom.
    const QFont font = text_curbe::font_qt(f.font, 100);
    for (const Punct2& d : geometrie::instante(v)) {
        p.save();
        p.translate(x + d.x, y + d.y);
        p.rotate(a);
        p.scale(h / 100 * kx, -h / 100);
        p.setFont(font);
        p.setPen(culoare);
        p.drawText(QPointF(0, 0), f.text);
        p.restore();
    }
}

} // namespace plansa
