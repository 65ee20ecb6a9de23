// The paint pipeline: the cached background picture (reused shifted, shown
// scaled while an expensive zoom goes on, or rendered again), the front
// layer of the selection, then the overlays in their order.

#include "plansa/plansa.h"
#include "plansa/plansa_desen_intern.h"
#include "plansa/plansa_intern.h"

#include "limbi/limbi.h"

#include <QCoreApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QPen>
#include <QScopeGuard>
#include <QTimer>
#include <cmath>

namespace plansa {

namespace {

const QColor FUNDAL(0xfb, 0xfb, 0xf8);

// Sides of a picture in device pixels: halves go to the even integer.
int pixeli(double logic, double dpr) {
    // At least one pixel, so a picture is never created empty. Halves follow the even integer: 99
    // at ratio 1.5 gives 148.5 and so 148, while 101 gives 151.5 and so 152.
    return std::max(1, static_cast<int>(std::nearbyint(logic * dpr)));
}

// Rounds the quotient down where C++ division cuts toward zero: -3 / 2 gives -1 with a remainder
// of the other sign, so one more is taken off and the result is -2. `b` must not be zero.
int impartire_jos(long long a, long long b) {
    return static_cast<int>(a / b - ((a % b != 0) && ((a < 0) != (b < 0))));
}

// Clears `_zona` on every way out of the painting of a picture.
struct FaraZona {
    std::optional<std::array<double, 4>>& zona;
    ~FaraZona() { zona.reset(); }
};

} // namespace

// Reports an error once per name and text: a shape failing the same way on every repaint sends one
// message, and a different text sends another. The empty name stands for the paint as a whole.
void Plansa::_eroare_desen(const QString& nume, const std::exception& e) {
    const QString text = QString::fromUtf8(e.what());
    const auto it = _erori_desen.constFind(nume);
    if (it != _erori_desen.cend() && *it == text) return;
    _erori_desen.insert(nume, text);
    // Told in the window, in its language; the canvas logs only a renderer
    // that fails.
    Q_EMIT ed->mesaj(
        nume.isEmpty() ? limbi::tr("The drawing cannot be painted: {e}", {{"e", text}})
                       : limbi::tr("{nume} cannot be painted: {e}", {{"nume", nume}, {"e", text}}));
}

// Keeps the result of `_fata()` until the calculation number, the selection or the presence of
// `_amanat` changes, so repaints in between don't work it out again.
QSet<QString> Plansa::_fata_desen() {
    const int64_t numar = ed->calc->numar;
    if (!_fata_vazuta || _fata_vazuta->numar != numar ||
        _fata_vazuta->amanat != _amanat.has_value() || _fata_vazuta->selectie != ed->selectie)
        _fata_vazuta = FataVazuta{numar, ed->selectie, _amanat.has_value(), _fata()};
    return _fata_vazuta->fata;
}

// Gathers what the background picture depends on apart from the view. Zoom and shift stay out
// because paintEvent compares them itself: a picture with an equal key can still be shown moved or
// scaled.
CheieFundal Plansa::_cheie_fundal(const QSet<QString>& fata, double dpr) const {
    CheieFundal k;
    k.fata = fata;
    k.versiune = _versiune_fundal;
    k.w = width();
    k.h = height();
    k.dpr = dpr;
    k.selectie = ed->selectie;
    k.grila = arata_grila;
    const model::Document& doc = *ed->doc;
    k.layere.reserve(static_cast<size_t>(doc.layere.size()));
    for (const model::Layer& l : doc.layere)
        k.layere.push_back({l.nume, l.culoare, l.vizibil});
    k.imagini.reserve(static_cast<size_t>(doc.imagini.size()));
    // Invalid UTF-8 is replaced rather than thrown on, since an exception here would stop the
    // whole paint.
    for (const model::ImagineFundal& im : doc.imagini)
        k.imagini.push_back(im.membri.dump(-1, ' ', false, model::Json::error_handler_t::replace));
    k.calibrare = _calibrare;
    // `_curent` enters the key only while calibrating; at other times its changes leave the
    // picture valid.
    if (_calibrare) k.curent = _curent;
    return k;
}

void Plansa::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // An error leaving a paint event ends the program: whatever escapes the
    // per-shape guards is reported and the paint stops there.
    try {
        const double dpr = devicePixelRatioF();
        const QSet<QString> fata = _fata_desen();
        const CheieFundal cheie = _cheie_fundal(fata, dpr);
        const int w = width(), h = height();

        const Fundal* vechi = _fundal ? &*_fundal : nullptr;
        const bool aceeasi = vechi && vechi->cheie == cheie;
        bool gata = false;
        if (aceeasi && vechi->z == z) {
            // Where the old picture's top left corner falls now. With a window 800 wide and a
            // margin of 400 the picture is 1600 wide and starts at -400; a pan of 400 either way
            // still covers the window, one pixel more does not.
            const double ox = tx - vechi->tx - vechi->mx;
            const double oy = ty - vechi->ty - vechi->my;
            const double iw = vechi->imagine.width() / dpr;
            const double ih = vechi->imagine.height() / dpr;
            if (ox <= 0 && oy <= 0 && ox + iw >= w && oy + ih >= h) {
                _exact_acum = false;
                p.drawPixmap(QPointF(ox, oy), vechi->imagine);
                gata = true;
            } else {
                // Too far panned at the same zoom: dropping the pointer also rules out the scaled
                // path below, which would leave a bare strip, so a new picture is rendered.
                vechi = nullptr;
            }
        }
        // Only a picture that took more than 40 ms to make is shown scaled; a cheaper one is
        // simply rendered again.
        if (!gata && vechi && aceeasi && _cost_fundal > 0.04 && !_exact_acum) {
            _vedere_exacta->start();
            const double k = z / vechi->z;
            // A picture scaled down may not reach the window's edges, so the ground is filled
            // first.
            p.fillRect(rect(), FUNDAL);
            p.save();
            // Maps old screen positions to new ones. Going from zoom 2 to 3 with the shift from
            // 100 to 50, k is 1.5; sheet x = 100 stood at 300 and lands at 50 - 150 + 450 = 350,
            // which is 50 + 100 * 3.
            p.translate(tx - vechi->tx * k, ty - vechi->ty * k);
            p.scale(k, k);
            p.drawPixmap(QPointF(-vechi->mx, -vechi->my), vechi->imagine);
            p.restore();
            gata = true;
        }
        if (!gata) {
            _exact_acum = false;
            // On the canvas's own clock, so that a test decides which path a
            // later zoom takes.
            const double inceput = timp_monoton();
            // Half a window of margin on each side is what later pans use up before a new picture
            // is needed.
            int mx = w / 2, my = h / 2;
            // Asked for here rather than at the first batch, so that the very
            // first picture already fits the largest side the renderer draws.
            if (plansa_gl::Randare* gl = _asigura_gl()) {
                const double lat = gl->latime_max(dpr);
                // Trims the margin so that the picture's side fits the renderer: with a limit of
                // 2048 and a window 1600 wide, 448 / 2 leaves 224 and the side is exactly 2048. A
                // window wider than the limit gets no margin.
                mx = std::max(0, std::min(mx, impartire_jos(static_cast<long long>(lat - w), 2)));
                my = std::max(0, std::min(my, impartire_jos(static_cast<long long>(lat - h), 2)));
            }
            const double W = w + 2.0 * mx, H = h + 2.0 * my;
            QPixmap imagine(pixeli(W, dpr), pixeli(H, dpr));
            FelieDesen felie;
            imagine.setDevicePixelRatio(dpr);
            {
                // The inner block ends this painter before the picture is stored and drawn, and
                // resets `_zona` so that painting into the window goes by the window's own area
                // again.
                QPainter q(&imagine);
                const FaraZona fara{_zona};
                q.setRenderHint(QPainter::Antialiasing);
                q.translate(mx, my);
                // In window coordinates, margins included: `_forme_desen` leaves out what falls
                // outside this area, and without it the margins would lack shapes that a pan
                // brings in.
                _zona = std::array<double, 4>{-1.0 * mx, -1.0 * my, w + 1.0 * mx, h + 1.0 * my};
                q.fillRect(QRectF(-mx, -my, W, H), FUNDAL);
                if (arata_grila) _grila(q);
                q.setTransform(transformare() * QTransform::fromTranslate(mx, my));
                _imagini(q);
                const QSet<QString> pe_gl = _forme_gl(q, cheie, fata, W, H, mx, my, dpr);
                if (pe_gl.isEmpty()) {
                    // The front shapes are left out of the background because they are painted
                    // over it below, on every paint.
                    felie.sari = fata;
                } else {
                    // What the upload left out is all that remains: the painter
                    // need not walk every shape the renderer already drew.
                    QSet<QString> rest(_gl_rest.cbegin(), _gl_rest.cend());
                    rest.subtract(fata);
                    felie.sari = fata.isEmpty() ? pe_gl : fata | pe_gl;
                    felie.doar = std::move(rest);
                }
                _forme_desen(q, felie.sari, felie.doar, &felie);
            }
            _fundal = Fundal{cheie, imagine, z, tx, ty, mx, my};
            // The painter may stop after one slice. The picture is shown as far as it got, and the
            // remaining list stays with it for `_continua_fundal`.
            if (felie.urm < felie.forme.size()) {
                _fundal->rest = std::move(felie);
                _felie_urmatoare->start();
            }
            _cost_fundal = timp_monoton() - inceput;
            p.drawPixmap(QPointF(-mx, -my), imagine);
        }

        p.setRenderHint(QPainter::Antialiasing);
        p.setTransform(transformare());
        if (!fata.isEmpty()) {
            // While `_amanat` is set the front shapes are shown as one picture that is shifted;
            // otherwise they are painted afresh each time.
            if (_amanat)
                _imagine_alese(p, fata, dpr);
            else
                _forme_desen(p, {}, fata);
        }
        if (_de_sters && !_de_sters->empty()) {
            p.setPen(desen::cosmetic(CULOARE_EROARE, 3, Qt::DashLine));
            p.drawPolyline(desen::poligon(*_de_sters));
        }
        _previzualizare(p);
        _trasee_cam_desen(p);
        p.resetTransform();
        if (!_amanat) {
            _cote(p);
            _distante(p);
            _manere(p);
        }
        _noduri_desen(p);
        _anvelopa_desen(p);
        if (_prins) _semn_prindere(p);
        _indiciu_desen(p);
    } catch (const std::exception& e) {
        _eroare_desen(QString(), e);
    }
}

// Lets waiting events, paints among them, run before a selection is worked out, with background
// slices held back meanwhile. A slice that comes due then returns without starting its timer
// again, so the guard restarts it on the way out if the picture is still partial.
void Plansa::tura_inainte_de_alegere() {
    _felii_in_asteptare = true;
    const auto reia = qScopeGuard([this] {
        _felii_in_asteptare = false;
        if (desen_partial()) _felie_urmatoare->start();
    });
    QCoreApplication::processEvents();
}

// Paints the next slice of an unfinished background into the stored picture, then asks for a
// repaint to show it and for another slice if shapes remain.
void Plansa::_continua_fundal() {
    if (!_fundal || !_fundal->rest || _felii_in_asteptare) return;
    Fundal& f = *_fundal;
    // A picture of another drawing or selection is not finished: the next
    // paint makes a new one.
    if (!(f.cheie == _cheie_fundal(_fata_desen(), devicePixelRatioF()))) {
        _fundal.reset();
        update();
        return;
    }
    const double inceput = timp_monoton();
    try {
        // Painted in the picture's own view, wherever the user went since:
        // it is shown moved or scaled as it was while it was painted.
        struct Vedere {
            // `transformare()` and `la_lume()` work from the canvas's own view, so it is swapped
            // for the picture's while the slice is painted. The destructor puts the user's view
            // back even when painting throws.
            Plansa& p;
            double z, tx, ty;
            ~Vedere() {
                p.z = z;
                p.tx = tx;
                p.ty = ty;
            }
        } inapoi{*this, z, tx, ty};
        z = f.z;
        tx = f.tx;
        ty = f.ty;
        QPainter q(&f.imagine);
        const FaraZona fara{_zona};
        q.setRenderHint(QPainter::Antialiasing);
        _zona = std::array<double, 4>{-1.0 * f.mx, -1.0 * f.my, f.cheie.w + 1.0 * f.mx,
                                      f.cheie.h + 1.0 * f.my};
        q.setTransform(transformare() * QTransform::fromTranslate(f.mx, f.my));
        _forme_desen(q, f.rest->sari, f.rest->doar, &*f.rest);
    } catch (const std::exception& e) {
        _eroare_desen(QString(), e);
        // Gives up the remaining shapes, as the same slice would otherwise fail again at each
        // timer run. What is already painted stays.
        f.rest.reset();
    }
    // Adds up all slices, so the choice between scaling and rendering on a later zoom goes by the
    // cost of the whole picture.
    _cost_fundal += timp_monoton() - inceput;
    if (f.rest && f.rest->urm >= f.rest->forme.size()) f.rest.reset();
    if (f.rest) _felie_urmatoare->start();
    update();
}

// Shows the front shapes during a move from a picture kept while its key holds. The displacement
// is not in the key, so each step of the move only draws the picture elsewhere. `_amanat` must be
// set.
void Plansa::_imagine_alese(QPainter& p, const QSet<QString>& fata, double dpr) {
    const int w = width(), h = height();
    const CheieFata cheie{fata, ed->calc->numar, z, tx, ty, w, h, dpr};
    if (!_imagine_sel || !(_imagine_sel->cheie == cheie)) {
        // Around what it paints: a selected shape beyond the limit has no box.
        const std::optional<calcul::Cutie> c =
            intern::cutie_comuna(ed->calc->cutii, apucabile(*ed->calc, ed->selectie));
        if (!c) return;
        // The sheet's y grows upward, so the box's largest y gives the top edge on the screen.
        const QPointF a = la_ecran((*c)[0], (*c)[3]);
        const QPointF b = la_ecran((*c)[2], (*c)[1]);
        // Bounded in doubles first: a box far off screen must not overflow an int.
        const auto limita = [](double v, double lo, double hi) {
            return static_cast<int>(std::clamp(v, lo, hi));
        };
        // Four pixels of room for the pen around the box, held within one window size beyond each
        // edge: in a window 800 wide a left edge at -5000 becomes -800.
        const int x0 = limita(std::floor(a.x()) - 4, -w, 2.0 * w);
        const int y0 = limita(std::floor(a.y()) - 4, -h, 2.0 * h);
        int x1 = limita(std::ceil(b.x()) + 4, -w, 2.0 * w);
        int y1 = limita(std::ceil(b.y()) + 4, -h, 2.0 * h);
        if (_gl) {
            const double lat = _gl->latime_max(dpr);
            x1 = static_cast<int>(std::min<double>(x1, x0 + std::trunc(lat)));
            y1 = static_cast<int>(std::min<double>(y1, y0 + std::trunc(lat)));
        }
        const int W = std::max(1, x1 - x0), H = std::max(1, y1 - y0);
        QPixmap imagine(pixeli(W, dpr), pixeli(H, dpr));
        imagine.setDevicePixelRatio(dpr);
        imagine.fill(Qt::transparent);
        {
            QPainter q(&imagine);
            q.setRenderHint(QPainter::Antialiasing);
            QSet<QString> pe_gl;
            if (_gl && _gl->forme > 0) {
                QSet<QString> pe_buffer;
                plansa_gl::Masca alese(static_cast<size_t>(_gl->forme), false);
                bool vreuna = false;
                for (const QString& n : fata) {
                    const auto it = _gl_index.constFind(n);
                    // Shapes the renderer lacks, or holds in an outdated form, are left to the
                    // painter below.
                    if (it == _gl_index.cend() || _gl_murdare.contains(n)) continue;
                    pe_buffer.insert(n);
                    alese[static_cast<size_t>(*it)] = true;
                    vreuna = true;
                }
                if (vreuna) {
                    try {
                        plansa_gl::Masca ascunse(alese.size());
                        for (size_t i = 0; i < alese.size(); ++i)
                            ascunse[i] = !alese[i];
                        const QImage img =
                            _gl->deseneaza(W, H, dpr, z, tx - x0, ty - y0, ascunse, alese,
                                           {CULOARE_SELECTIE.redF(), CULOARE_SELECTIE.greenF(),
                                            CULOARE_SELECTIE.blueF(), 1.0});
                        q.drawImage(QPointF(0, 0), img);
                        // Set only once the renderer's image is drawn: after a failure it stays
                        // empty and the painter draws all the front shapes.
                        pe_gl = pe_buffer;
                    } catch (const std::exception& e) {
                        _fara_gl(e);
                    }
                }
            }
            q.setTransform(transformare() * QTransform::fromTranslate(-x0, -y0));
            const FaraZona fara{_zona};
            // Window coordinates again, although the painter is shifted by the picture's corner:
            // `la_lume()` knows only the window's view.
            _zona = std::array<double, 4>{1.0 * x0, 1.0 * y0, 1.0 * x1, 1.0 * y1};
            _forme_desen(q, {}, fata - pe_gl);
        }
        _imagine_sel = ImagineFata{cheie, imagine, x0, y0};
    }
    const auto [bx, by] = *_amanat;
    const auto [dx, dy] = _deplasare;
    p.save();
    p.resetTransform();
    // At zoom 4, a move from 10 to 12.5 on x shifts the picture 10 pixels right; y is subtracted
    // because up on the sheet is down on the screen.
    p.drawPixmap(QPointF(_imagine_sel->x0 + (dx - bx) * z, _imagine_sel->y0 - (dy - by) * z),
                 _imagine_sel->imagine);
    p.restore();
}

} // namespace plansa
