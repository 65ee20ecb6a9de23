// The canvas's side of the GL renderer: which shapes it draws, their
// geometry reused from the last upload, and the fallback to the painter.

#include "plansa/plansa.h"

#include <QPainter>
#include <cstdio>

namespace plansa {

namespace {

const QString TEXT = QStringLiteral("text");
const QString COTA = QStringLiteral("cota");
const QString LINIE = QStringLiteral("linie");
const QString ARC = QStringLiteral("arc");

bool umpluta(const model::Forma& f) {
    return f.umplere && !f.umplere->isEmpty() && f.tip != LINIE && f.tip != ARC;
}

// Plain geometry only: texts, dimensions, pictures, stroke widths and the
// dashed error outline are the painter's.
bool pentru_gl(const model::Forma& f, const calcul::Calcul& calc) {
    return f.tip != TEXT && f.tip != COTA && !(f.imagine && !f.imagine->isEmpty()) &&
           !(f.grosime && *f.grosime != 0.0) && !calc.erori.contains(f.nume);
}

size_t amesteca(size_t h, size_t v) {
    return h ^ (v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2));
}

// Equal signatures hash alike: the fields enter order-free, as they compare.
size_t hash_sig(const Semnatura& s) {
    size_t h = qHash(s.tip);
    h = amesteca(h, s.inchisa ? 1 : 0);
    h = amesteca(h, qHash(s.text));
    if (s.val) {
        size_t suma = 0;
        for (auto it = s.val->cbegin(); it != s.val->cend(); ++it)
            suma += amesteca(qHash(it.key()), qHash(it.value() == 0.0 ? 0.0 : it.value()));
        h = amesteca(h, suma);
    }
    const auto varfuri = [&h](const geometrie::Varfuri& v) {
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

plansa_gl::TablouPtr mutat(const plansa_gl::TablouPtr& t, const Eigen::Array2d& d) {
    if (!t) return nullptr;
    auto r = std::make_shared<plansa_gl::Tablou>(*t);
    r->col(0) += d[0];
    r->col(1) += d[1];
    return r;
}

} // namespace

plansa_gl::Randare* Plansa::_asigura_gl() {
    if (!_gl_incercat) {
        _gl_incercat = true;
        _gl = plansa_gl::Randare::creeaza();
    }
    return _gl.get();
}

void Plansa::_fara_gl(const std::exception& e) {
    std::fprintf(stderr, "Quilvane: plansa fara OpenGL: %s\n", e.what());
    std::fflush(stderr);
    _gl_incercat = true;
    _gl.reset();
    _gl_index.clear();
    _gl_nume.clear();
}

QSet<QString> Plansa::_forme_gl(QPainter& q, const CheieFundal& cheie, const QSet<QString>& fata,
                                double W, double H, int mx, int my, double dpr) {
    plansa_gl::Randare* gl = _asigura_gl();
    if (!gl) return {};
    bool iesite = false;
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
    const QVariantList cheie_gl{QVariant::fromValue<qint64>(_versiune_fundal),
                                QVariant::fromValue<qint64>(_gl_versiune), QVariant(layere)};
    try {
        if (!gl->cheie || *gl->cheie != cheie_gl) _gl_nume = _pune_gl(cheie_gl);
        std::optional<plansa_gl::Masca> ascunse, alese;
        const auto masca = [&](const auto& nume) {
            plansa_gl::Masca m(static_cast<size_t>(gl->forme), false);
            for (const QString& n : nume) {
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
        q.resetTransform();
        q.drawImage(QPointF(0, 0), img);
        q.restore();
    } catch (const std::exception& e) {
        _fara_gl(e);
        return {};
    }
    return _gl_nume - fata;
}

QSet<QString> Plansa::_pune_gl(const QVariantList& cheie) {
    const std::shared_ptr<calcul::Calcul> pas = ed->calc;
    const calcul::Calcul& calc = *pas;
    const model::Document& doc = *ed->doc;
    QHash<QString, QString> culori_layer;
    for (const model::Layer& l : doc.layere)
        culori_layer.insert(l.nume, l.culoare);
    const bool cu_stil = _calc_vazut && *_calc_vazut == calc.numar;
    DictOrdonat<QString, GeomGL> vechi = std::move(_geom_gl);
    DictOrdonat<QString, GeomGL> nou;
    std::optional<QHash<size_t, QList<qsizetype>>> gemeni;
    std::vector<const GeomGL*> vechi_lista;

    std::vector<plansa_gl::Forma> intrari;
    QStringList nume;
    bool are_cutie = false;
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;

    for (const model::FormaPtr& fp : _forme_vizibile()) {
        const model::Forma& f = *fp;
        if (!pentru_gl(f, calc)) continue;
        const QString& n = f.nume;
        const StilForma* st = cu_stil ? _stil_forme.gaseste(n) : nullptr;
        Semnatura sig = st ? st->sig : _semnatura(f, calc);

        GeomGL g;
        bool gasit = false;
        if (const GeomGL* v = vechi.gaseste(n)) {
            if (v->sig == sig) {
                g = *v;
            } else if (const auto d = _translatie_sig(v->sig, sig)) {
                g = {sig, mutat(v->seg, *d), mutat(v->tri, *d)};
            } else {
                g = {sig, nullptr, nullptr};
            }
            gasit = g.seg != nullptr;
        } else if (!vechi.empty()) {
            if (!gemeni) {
                gemeni.emplace();
                for (const auto& [k, e] : vechi) {
                    gemeni->operator[](hash_sig(e.sig))
                        .append(static_cast<qsizetype>(vechi_lista.size()));
                    vechi_lista.push_back(&e);
                }
            }
            const auto it = gemeni->constFind(hash_sig(sig));
            if (it != gemeni->cend())
                for (qsizetype i = it->size() - 1; i >= 0; --i) {
                    const GeomGL* e = vechi_lista[static_cast<size_t>(it->at(i))];
                    if (e->sig == sig) {
                        g = *e;
                        gasit = true;
                        break;
                    }
                }
        }
        std::optional<std::vector<geometrie::Contur>> contururi;
        const auto contur = [&]() -> const std::vector<geometrie::Contur>& {
            if (!contururi) contururi = calc.contururi(f);
            return *contururi;
        };
        if (!gasit)
            g = {sig, std::make_shared<plansa_gl::Tablou>(plansa_gl::linii(contur())), nullptr};
        const bool plin = umpluta(f);
        if (plin && !g.tri)
            g.tri = std::make_shared<plansa_gl::Tablou>(plansa_gl::triunghiuri(contur()));

        std::optional<plansa_gl::Culoare> cul_u;
        if (plin) {
            plansa_gl::Culoare c = _rgba(*f.umplere);
            c[3] *= f.opacitate;
            cul_u = c;
        }
        std::optional<plansa_gl::Culoare> cul_l;
        if (!(f.culoare && f.culoare->isEmpty()))
            cul_l = _rgba(f.culoare ? *f.culoare : culori_layer.value(f.layer));
        intrari.push_back({g.seg, cul_l, 1.3, plin ? g.tri : nullptr, cul_u});
        nou.seteaza(n, std::move(g));
        nume.append(n);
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
    _geom_gl = std::move(nou);
    const Punct2 origine = are_cutie ? Punct2{(x0 + x1) / 2, (y0 + y1) / 2} : Punct2{0.0, 0.0};
    // A drawing far off in float terms still uploads: the origin only has to
    // be finite for the subtraction to keep precision.
    _gl_index.clear();
    _gl->pune(cheie, intrari,
              std::isfinite(origine.x) && std::isfinite(origine.y) ? origine : Punct2{0.0, 0.0});
    for (qsizetype i = 0; i < nume.size(); ++i)
        _gl_index.insert(nume[i], static_cast<int>(i));
    return QSet<QString>(nume.cbegin(), nume.cend());
}

} // namespace plansa
