// The canvas's side of the GL renderer: which shapes it draws, their
// geometry reused from the last upload, and the fallback to the painter.

#include "plansa/plansa.h"
#include "plansa/plansa_desen_intern.h"

#include <QPainter>
#include <cmath>
#include <cstdio>

namespace plansa {

using namespace desen;

namespace {

// A present, non-empty colour text is not enough: LINIE and ARC get no triangles even when umplere
// is set.
bool umpluta(const model::Forma& f) {
    return f.umplere && !f.umplere->isEmpty() && f.tip != LINIE && f.tip != ARC;
}

// Plain geometry only: texts, dimensions, pictures, stroke widths and the
// dashed error outline are the painter's.
bool pentru_gl(const model::Forma& f, const calcul::Calcul& calc) {
    // A grosime of 0.0 counts as none and stays here. Names refused by this test go to the rest
    // list in _pune_gl.
    return f.tip != TEXT && f.tip != COTA && !(f.imagine && !f.imagine->isEmpty()) &&
           !(f.grosime && *f.grosime != 0.0) && !calc.erori.contains(f.nume);
}

// The result depends on the order of the calls, so a collection without a fixed order must be
// folded by addition before it enters here.
size_t amesteca(size_t h, size_t v) {
    return h ^ (v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2));
}

// Equal signatures hash alike: the fields enter order-free, as they compare.
size_t hash_sig(const Semnatura& s) {
    size_t h = qHash(s.tip);
    h = amesteca(h, s.inchisa ? 1 : 0);
    h = amesteca(h, qHash(s.text));
    if (s.val) {
        // Plain addition gives the same total in whichever order the entries come. 0.0 stands in
        // for -0.0, since the two compare equal and must hash alike.
        size_t suma = 0;
        for (auto it = s.val->cbegin(); it != s.val->cend(); ++it)
            suma += amesteca(qHash(it.key()), qHash(it.value() == 0.0 ? 0.0 : it.value()));
        h = amesteca(h, suma);
    }
    const auto varfuri = [&h](const geometrie::Varfuri& v) {
        // The count goes in first, so that two rings of three points and one ring of six with the
        // same points do not feed the same sequence.
        h = amesteca(h, v.size());
        for (const Punct3& p : v) {
            h = amesteca(h, qHash(p.x == 0.0 ? 0.0 : p.x));
            h = amesteca(h, qHash(p.y == 0.0 ? 0.0 : p.y));
            h = amesteca(h, qHash(p.b == 0.0 ? 0.0 : p.b));
        }
    };
    if (s.puncte) varfuri(*s.puncte);
    if (s.inele)
        for (const geometrie::Varfuri& v : *s.inele)
            varfuri(v);
    return h;
}

// Shifts a copy by d, because the table is shared and its other holders must keep the old place. A
// null table stays null.
plansa_gl::TablouPtr mutat(const plansa_gl::TablouPtr& t, const Eigen::Array2d& d) {
    if (!t) return nullptr;
    auto r = std::make_shared<plansa_gl::Tablou>(*t);
    r->col(0) += d[0];
    r->col(1) += d[1];
    return r;
}

} // namespace

plansa_gl::Randare* Plansa::_asigura_gl() {
    // The flag is set before the attempt, so a null result is not tried again at every call.
    if (!_gl_incercat) {
        _gl_incercat = true;
        _gl = plansa_gl::Randare::creeaza();
    }
    return _gl.get();
}

void Plansa::_fara_gl(const std::exception& e) {
    std::fprintf(stderr, "Quilvane: plansa fara OpenGL: %s\n", e.what());
    std::fflush(stderr);
    // With the flag up and the renderer gone, _asigura_gl keeps returning null. The index, names
    // and rest go too, since they described the lost upload.
    _gl_incercat = true;
    _gl.reset();
    _gl_index.clear();
    _gl_nume.clear();
    _gl_rest.clear();
}

double Plansa::_pas_gl() const {
    // Outlines thinned to one or two pixels of the zoom; uploaded again only
    // when the zoom has moved their points under half a pixel or past four.
    const double pas = _geom_gl.pas;
    if (pas > 0 && pas * z >= 0.5 && pas * z <= 4) return pas;
    // At z = 3, log2 is about 1.58, its floor is 1 and the step is 0.5, or 1.5 pixels. That step
    // is then kept from z = 1 to z = 8. A zoom that is zero, negative or not finite gives 0, which
    // the test above never reuses.
    return std::isfinite(z) && z > 0 ? std::exp2(-std::floor(std::log2(z))) : 0.0;
}

// Returns the names already drawn into q, so that the caller paints the others. An empty set means
// that everything is left to the painter, whether there is no renderer or it has just failed.
QSet<QString> Plansa::_forme_gl(QPainter& q, const CheieFundal& cheie, const QSet<QString>& fata,
                                double W, double H, int mx, int my, double dpr) {
    plansa_gl::Randare* gl = _asigura_gl();
    if (!gl) return {};
    bool iesite = false;
    // Changed shapes in fata are masked out of the image, so their stale geometry does no harm
    // yet. With A in fata and A, B changed, B raises the version and A stays listed, to raise it
    // again once it leaves fata.
    for (const QString& n : _gl_murdare)
        if (!fata.contains(n)) {
            iesite = true;
            break;
        }
    if (iesite) {
        _gl_murdare.intersect(fata);
        ++_gl_versiune;
    }
    QVariantList layere;
    for (const StareLayer& l : cheie.layere)
        layere << QVariant(QVariantList{l.nume, l.culoare, l.vizibil});
    const double pas = _pas_gl();
    const QVariantList cheie_gl{QVariant::fromValue<qint64>(_versiune_fundal),
                                QVariant::fromValue<qint64>(_gl_versiune), QVariant(layere),
                                QVariant(pas)};
    try {
        // The upload must come before the masks: it refills _gl_index, which they read, and
        // _gl_nume, which the result is made from.
        if (!gl->cheie || *gl->cheie != cheie_gl) _gl_nume = _pune_gl(cheie_gl, pas);
        std::optional<plansa_gl::Masca> ascunse, alese;
        const auto masca = [&](const auto& nume) {
            plansa_gl::Masca m(static_cast<size_t>(gl->forme), false);
            for (const QString& n : nume) {
                // Names without an uploaded shape are passed over, as the painter has them.
                const auto it = _gl_index.constFind(n);
                if (it != _gl_index.cend()) m[static_cast<size_t>(*it)] = true;
            }
            return m;
        };
        if (!fata.isEmpty())
            ascunse = masca(fata);
        else if (!ed->selectie.isEmpty())
            alese = masca(ed->selectie);
        const QImage img = gl->deseneaza(
            W, H, dpr, z, tx + mx, ty + my, ascunse, alese,
            {CULOARE_SELECTIE.redF(), CULOARE_SELECTIE.greenF(), CULOARE_SELECTIE.blueF(), 1.0});
        q.save();
        // The image was rendered with the zoom and shifts already applied, so the painter's own
        // transform must not be applied to it again.
        q.resetTransform();
        q.drawImage(QPointF(0, 0), img);
        q.restore();
    } catch (const std::exception& e) {
        // This frees the object gl points to, so nothing may use gl afterwards.
        _fara_gl(e);
        return {};
    }
    return _gl_nume - fata;
}

// The name index is built at the first lookup, so an upload walked wholly in step never pays for
// it. The result points into intrari and goes stale when that list changes.
const GeomGL* CacheGL::gaseste(const QString& nume) const {
    if (!index_) {
        index_.emplace();
        index_->reserve(static_cast<qsizetype>(intrari.size()));
        for (size_t i = 0; i < intrari.size(); ++i)
            index_->insert(intrari[i].first, static_cast<qsizetype>(i));
    }
    const auto it = index_->constFind(nume);
    return it == index_->cend() ? nullptr : &intrari[static_cast<size_t>(*it)].second;
}

QSet<QString> Plansa::_pune_gl(const QVariantList& cheie, double pas_linii) {
    // Holding the pointer keeps the calculation alive for the whole upload, whatever happens to
    // ed->calc.
    const std::shared_ptr<calcul::Calcul> pas = ed->calc;
    const calcul::Calcul& calc = *pas;
    const model::Document& doc = *ed->doc;
    QHash<QString, QString> culori_layer;
    for (const model::Layer& l : doc.layere)
        culori_layer.insert(l.nume, l.culoare);
    // Style records are trusted only when they were seen with this very calculation; otherwise
    // each signature is made afresh below.
    const bool cu_stil = _calc_vazut && *_calc_vazut == calc.numar;
    // The old cache is taken out whole and put back only as the new one at the end, so an
    // exception on the way leaves it empty, not half filled.
    CacheGL vechi = std::move(_geom_gl);
    _geom_gl.clear();
    // Outlines thinned for another zoom are made again; fills hold.
    if (vechi.pas != pas_linii)
        for (auto& [n, g] : vechi.intrari)
            g.seg.reset();
    CacheGL nou;
    nou.pas = pas_linii;
    std::optional<QHash<size_t, QList<size_t>>> gemeni;

    const QList<model::FormaPtr> vizibile = _forme_vizibile();
    std::vector<plansa_gl::Forma> intrari;
    intrari.reserve(static_cast<size_t>(vizibile.size()));
    nou.intrari.reserve(static_cast<size_t>(vizibile.size()));
    QStringList rest;
    // One allowance of triangulation work is shared by the whole upload, in drawing order.
    size_t lucru = plansa_gl::LUCRU_TRIUNGHIURI;
    QHash<QString, Semnatura> scumpe;
    bool are_cutie = false;
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;

    // The style records run in drawing order and the old upload in its own:
    // walked in step, they mostly answer without a lookup.
    auto st_urm = _stil_forme.begin();
    const auto st_sfarsit = _stil_forme.end();
    size_t vechi_urm = 0;
    // Every shape at its old place: the names and their indices stay.
    bool aceeasi_ordine = true;
    // Neighbouring shapes mostly share their colour texts.
    struct Memo {
        QString text;
        plansa_gl::Culoare c{};
        // An empty first text would equal the unset one, so a separate flag says whether c was
        // ever worked out.
        bool are = false;
        plansa_gl::Culoare operator()(const QString& t) {
            if (!are || t != text) {
                text = t;
                c = _rgba(t);
                are = true;
            }
            return c;
        }
    } rgba_u, rgba_l;

    for (const model::FormaPtr& fp : vizibile) {
        const model::Forma& f = *fp;
        const QString& n = f.nume;
        const StilForma* st = nullptr;
        // The record is taken before the pentru_gl test, so that a shape left to the painter also
        // uses up its own and the next name still lines up.
        if (cu_stil) {
            if (st_urm != st_sfarsit && st_urm->first == n)
                st = &(st_urm++)->second;
            else
                st = _stil_forme.gaseste(n);
        }
        if (!pentru_gl(f, calc)) {
            rest.append(n);
            continue;
        }
        std::optional<Semnatura> facuta;
        const Semnatura& sig = st ? st->sig : facuta.emplace(_semnatura(f, calc));

        const GeomGL* v = nullptr;
        if (vechi_urm < vechi.intrari.size() && vechi.intrari[vechi_urm].first == n) {
            v = &vechi.intrari[vechi_urm++].second;
        } else {
            aceeasi_ordine = false;
            v = vechi.gaseste(n);
        }
        // Reuse goes from cheapest to dearest: same signature, moved copy, then a twin under
        // another name. gasit speaks only of the outline; when that was dropped for the zoom,
        // triangles of an equal signature are still kept.
        GeomGL g;
        bool gasit = false;
        if (v) {
            if (v->sig == sig) {
                g = *v;
                gasit = g.seg != nullptr;
            } else if (const auto d = _translatie_sig(v->sig, sig)) {
                g = {sig, mutat(v->seg, *d), mutat(v->tri, *d)};
                gasit = g.seg != nullptr;
            }
        } else if (!vechi.empty()) {
            // Only a name absent from the old upload gets here, such as a copy or a renamed shape.
            // The table is built once per upload, at the first such name.
            if (!gemeni) {
                gemeni.emplace();
                for (size_t i = 0; i < vechi.intrari.size(); ++i)
                    (*gemeni)[hash_sig(vechi.intrari[i].second.sig)].append(i);
            }
            const auto it = gemeni->constFind(hash_sig(sig));
            if (it != gemeni->cend())
                for (qsizetype i = it->size() - 1; i >= 0 && !gasit; --i) {
                    const GeomGL& e = vechi.intrari[it->at(i)].second;
                    // Equal hashes may still come from different signatures, so the full
                    // comparison decides.
                    if (e.sig == sig) {
                        g = e;
                        gasit = g.seg != nullptr;
                    }
                }
        }
        std::optional<std::vector<geometrie::Contur>> contururi;
        const auto contur = [&]() -> const std::vector<geometrie::Contur>& {
            // Made at most once per shape, then shared by the work estimate, the fill, the
            // painter's polygons and the outline.
            if (!contururi) contururi = calc.contururi(f);
            return *contururi;
        };
        // The outline is made once the fill is known to go up: a fill left to
        // the painter takes its outline with it.
        if (!gasit) g = {sig, nullptr, g.sig == sig ? g.tri : nullptr};
        const bool plin = umpluta(f);
        if (plin && !g.tri) {
            // A fill past what this upload has left waits for a later one;
            // one past a whole upload stays with the painter, not tried again.
            const auto vazuta = _gl_scumpe.constFind(n);
            if (vazuta != _gl_scumpe.cend() && (*vazuta == sig || _translatie_sig(*vazuta, sig))) {
                // Entered again under the present signature, because scumpe replaces _gl_scumpe at
                // the end and a name not repeated is forgotten.
                scumpe.insert(n, sig);
                rest.append(n);
                continue;
            }
            const size_t minim = plansa_gl::lucru_minim(contur());
            if (minim > lucru) {
                if (minim > plansa_gl::LUCRU_TRIUNGHIURI) {
                    scumpe.insert(n, sig);
                    // The painter takes it whole: its outlines from the
                    // contours made here, not made a second time.
                    const auto p = _poligoane.constFind(n);
                    if (p == _poligoane.cend() || !(p->sig == sig))
                        _poligoane.insert(n, PoligoaneForma{sig, poligoane_din(contur())});
                }
                rest.append(n);
                continue;
            }
            // Read before triunghiuri spends from lucru. Only a refusal with the whole allowance
            // at hand proves the fill too dear; after a partial one it may still fit a later
            // upload.
            const bool intreg = lucru == plansa_gl::LUCRU_TRIUNGHIURI;
            // An area GEOS cannot cut into triangles is filled by the painter,
            // without a word: it is painted all the same. The rest of the
            // drawing keeps its renderer.
            try {
                std::optional<plansa_gl::Tablou> t = plansa_gl::triunghiuri(contur(), lucru);
                if (!t) {
                    if (intreg) scumpe.insert(n, sig);
                    rest.append(n);
                    continue;
                }
                g.tri = std::make_shared<plansa_gl::Tablou>(std::move(*t));
            } catch (const std::exception&) {
                // Caught here so that it does not reach _forme_gl, which would drop the renderer.
                rest.append(n);
                continue;
            }
        }

        if (!g.seg)
            g.seg = std::make_shared<plansa_gl::Tablou>(plansa_gl::linii(contur(), pas_linii));

        std::optional<plansa_gl::Culoare> cul_u;
        if (plin) {
            plansa_gl::Culoare c = rgba_u(*f.umplere);
            // Opacity weakens the fill alone; the outline keeps the alpha of its own colour.
            c[3] *= f.opacitate;
            cul_u = c;
        }
        std::optional<plansa_gl::Culoare> cul_l;
        // An empty culoare means no outline, while an absent one takes the colour of the layer.
        if (!(f.culoare && f.culoare->isEmpty()))
            cul_l = rgba_l(f.culoare ? *f.culoare : culori_layer.value(f.layer));
        // Triangles of an unfilled shape are withheld here but stay in the cache, ready if the
        // fill returns. Both lists grow together, so a position in one is the shape's index in the
        // other. This must precede the move of g.
        intrari.push_back({g.seg, cul_l, 1.3, plin ? g.tri : nullptr, cul_u});
        nou.intrari.emplace_back(n, std::move(g));
        const auto c = calc.cutii.constFind(n);
        if (c != calc.cutii.cend()) {
            if (!are_cutie) {
                x0 = (*c)[0];
                y0 = (*c)[1];
                x1 = (*c)[2];
                y1 = (*c)[3];
                are_cutie = true;
            } else {
                x0 = std::min(x0, (*c)[0]);
                y0 = std::min(y0, (*c)[1]);
                x1 = std::max(x1, (*c)[2]);
                y1 = std::max(y1, (*c)[3]);
            }
        }
    }
    // The centre keeps the numbers small: boxes spanning x from 1000 to 1200 give 1100, leaving
    // offsets within 100.
    const Punct2 origine = are_cutie ? Punct2{(x0 + x1) / 2, (y0 + y1) / 2} : Punct2{0.0, 0.0};
    // Matching names are not enough. Old A, B, C against new A, B agrees at each step but leaves
    // the cursor at 2 of 3, and a shape sent to the painter late leaves fewer new entries than
    // indices.
    aceeasi_ordine = aceeasi_ordine && vechi_urm == vechi.intrari.size() &&
                     _gl_index.size() == static_cast<qsizetype>(nou.intrari.size()) &&
                     _gl_nume.size() == _gl_index.size();
    if (!aceeasi_ordine) {
        _gl_index.clear();
        _gl_nume.clear();
    }
    _gl_rest.clear();
    // Only a finite origin keeps the float32 coordinates precise.
    _gl->pune(cheie, intrari,
              std::isfinite(origine.x) && std::isfinite(origine.y) ? origine : Punct2{0.0, 0.0});
    if (!aceeasi_ordine) {
        _gl_index.reserve(static_cast<qsizetype>(nou.intrari.size()));
        _gl_nume.reserve(static_cast<qsizetype>(nou.intrari.size()));
        for (size_t i = 0; i < nou.intrari.size(); ++i) {
            _gl_index.insert(nou.intrari[i].first, static_cast<int>(i));
            _gl_nume.insert(nou.intrari[i].first);
        }
    }
    // Stored only after the upload has returned without throwing, so cache and renderer describe
    // the same shapes.
    _geom_gl = std::move(nou);
    _gl_rest = std::move(rest);
    _gl_scumpe = std::move(scumpe);
    _gl_lucru = plansa_gl::LUCRU_TRIUNGHIURI - lucru;
    return _gl_nume;
}

} // namespace plansa
