// The eight handles around the selection: where they stand on screen, which
// one is under the pointer, how they are painted, and the two drags that
// scale or stretch the whole selection from the drawing at the press.

#include "editor/reguli.h"
#include "plansa/plansa.h"
#include "plansa/plansa_intern.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <unordered_set>

namespace plansa {

using namespace intern;

namespace {

const QSet<QString>& CU_MANERE() {
    static const QSet<QString> t{model::DREPTUNGHI, model::POLILINIE, model::CERC, model::TEXT};
    return t;
}

// Handle index -> the push, in widget pixels, away from the box.
constexpr std::array<std::array<int, 2>, 8> IMPINS{
    {{-1, 1}, {1, 1}, {1, -1}, {-1, -1}, {0, 1}, {1, 0}, {0, -1}, {-1, 0}}};

// A dashed rectangle cut to a margin around the widget: the parts cut off
// are never seen, and a frame a million screens long would be dashed whole.
QRectF in_vedere(const QRectF& r, const QSize& w) {
    constexpr double M = 1000;
    const auto taie = [](double v, double hi) { return std::clamp(v, -M, hi + M); };
    const double x0 = taie(r.left(), w.width()), x1 = taie(r.right(), w.width());
    const double y0 = taie(r.top(), w.height()), y1 = taie(r.bottom(), w.height());
    return QRectF(QPointF(x0, y0), QPointF(x1, y1));
}

} // namespace

const calcul::Cutie& Plansa::ApasareManer::cutie() const {
    if (const auto* s = std::get_if<OrigSelectie>(&orig)) return s->cutie;
    return std::get<editor::Editor::OriginalRedim>(orig).cutie;
}

Punct2 Plansa::_punct_maner(const calcul::Cutie& cut, int colt) {
    const auto [st, jos, dr, sus] = cut;
    const double mx = (st + dr) / 2, my = (jos + sus) / 2;
    const std::array<Punct2, 8> ancore{
        {{st, jos}, {dr, jos}, {dr, sus}, {st, sus}, {mx, jos}, {dr, my}, {mx, sus}, {st, my}}};
    return ancore.at(static_cast<size_t>(colt));
}

std::vector<std::optional<QPointF>> Plansa::_colturi() {
    const model::Forma* f = _o_selectata();
    std::optional<calcul::Cutie> c;
    if (!f && ed->selectie.size() > 1 && _trage != CHENAR) {
        c = _cutie_selectie();
    } else if (f && CU_MANERE().contains(f->tip)) {
        c = ed->calc->cutii.value(f->nume);
    }
    if (!c) return {};
    std::vector<std::optional<QPointF>> r(8);
    for (int i = 0; i < 8; ++i) {
        const Punct2 a = _punct_maner(*c, i);
        const auto [sx, sy] = IMPINS[static_cast<size_t>(i)];
        r[static_cast<size_t>(i)] =
            la_ecran(a.x, a.y) + QPointF(sx * MANER_DEPARTE, sy * MANER_DEPARTE);
    }
    const double lat = r[1]->x() - r[0]->x();
    const double ina = r[0]->y() - r[3]->y();
    // A side handle needs room for itself and both corners.
    constexpr double loc = 6 * MANER_PX + 2 * MANER_DEPARTE;
    for (int i = 4; i < 8; ++i)
        if (!((i % 2 == 0 ? lat : ina) > loc)) r[static_cast<size_t>(i)].reset();
    return r;
}

std::optional<int> Plansa::_maner_la(const QPointF& pos) {
    if (mod_rotire || anvelopa) return std::nullopt;
    const std::vector<std::optional<QPointF>> m = _colturi();
    constexpr double tol = MANER_PX + 2;
    for (size_t i = 0; i < m.size(); ++i)
        if (m[i] && std::abs(m[i]->x() - pos.x()) <= tol && std::abs(m[i]->y() - pos.y()) <= tol)
            return static_cast<int>(i);
    return std::nullopt;
}

void Plansa::_manere(QPainter& p) {
    const std::vector<QPointF> rot = _manere_rotire();
    if (!rot.empty()) {
        _desen_rotire(p, rot);
        return;
    }
    if (anvelopa) return;
    if (_trage == MANER && _maner) {
        const calcul::Cutie& c = _maner->cutie();
        p.setPen(QPen(QColor(0x7a, 0x86, 0x99), 1, Qt::DashLine));
        p.setBrush(Qt::NoBrush);
        p.drawRect(in_vedere(QRectF(la_ecran(c[0], c[3]), la_ecran(c[2], c[1])), size()));
        if (_lipit_axa) {
            const QPointF q = la_ecran(_lipit_axa->punct.x, _lipit_axa->punct.y);
            p.setPen(QPen(QColor(0xe0, 0x45, 0x7b), 1, Qt::DashLine));
            if (_lipit_axa->axa == u"x")
                p.drawLine(QPointF(q.x(), 0), QPointF(q.x(), height()));
            else
                p.drawLine(QPointF(0, q.y()), QPointF(width(), q.y()));
        }
    }
    const std::vector<std::optional<QPointF>> m = _colturi();
    if (ed->selectie.size() > 1 && !m.empty() && _trage != MANER) {
        p.setPen(QPen(CULOARE_SELECTIE, 1, Qt::DashLine));
        p.setBrush(Qt::NoBrush);
        p.drawRect(in_vedere(QRectF(*m[3], *m[1]), size()));
    }
    p.setPen(QPen(CULOARE_SELECTIE, 1));
    p.setBrush(QColor(0xff, 0xff, 0xff));
    for (size_t i = 0; i < m.size(); ++i) {
        if (!m[i]) continue;
        p.drawRect(intern::patrat_maner(*m[i], i));
    }
    p.setBrush(Qt::NoBrush);
}

QStringList Plansa::_scaleaza_selectia(const OrigSelectie& orig, Punct2 fix, Punct2 p) {
    const auto [st, jos, dr, sus] = orig.cutie;
    const double w = dr - st, h = sus - jos;
    const double kx = w > 1e-9 ? std::abs(p.x - fix.x) / w : 0.0;
    const double ky = h > 1e-9 ? std::abs(p.y - fix.y) / h : 0.0;
    const double k = std::max(kx, ky);
    // The drawing keeps what the previous step gave it.
    if (k < 1e-6) return {};
    return _scaleaza_de_la(orig, k, k, fix);
}

QStringList Plansa::_intinde_selectia(const OrigSelectie& orig, const QString& axa, double fix,
                                      double v) {
    const auto [st, jos, dr, sus] = orig.cutie;
    const bool pe_x = axa == u"x";
    const double lung = pe_x ? dr - st : sus - jos;
    const double k = lung > 1e-9 ? std::abs(v - fix) / lung : 0.0;
    if (k < 1e-6) return {};
    return pe_x ? _scaleaza_de_la(orig, k, 1.0, Punct2{fix, jos})
                : _scaleaza_de_la(orig, 1.0, k, Punct2{st, fix});
}

QStringList Plansa::_scaleaza_de_la(const OrigSelectie& o, double sx, double sy, Punct2 centru) {
    if (!_la_apasare(o)) {
        _din_stare(o);
        return ed->scaleaza(sx, sy, centru, false);
    }
    const QStringList r = ed->scaleaza(sx, sy, centru, false);
    // A scaling that made no pass leaves the press pass current, unseen.
    if (ed->calc == o.pas) {
        QSet<QString> alese;
        for (const auto& [n, e] : o.intrari)
            alese.insert(n);
        ed->recalculeaza(alese);
    }
    o.ultim_pas = ed->calc->numar;
    return r;
}

bool Plansa::_la_apasare(const OrigSelectie& o) {
    if (!o.pas || o.forme.empty() || o.forme.size() != o.intrari.size()) return false;
    // The press pass describes the drawing only while the steps alone have
    // recalculated it since, on the same document and shape list.
    if (ed->calc->numar != o.ultim_pas.value_or(o.pas->numar)) return false;
    model::Document& doc = *ed->doc;
    if (o.pas->doc != &doc || reguli::are_reguli(doc)) return false;
    for (const auto& [f, date] : o.forme) {
        const auto it = doc.forme.index_nume().constFind(date.nume);
        if (it == doc.forme.index_nume().cend() || doc.forme.at(*it) != f) return false;
    }
    for (size_t i = 0; i < o.forme.size(); ++i) {
        const auto& [f, date] = o.forme[i];
        static_cast<model::DateForma&>(*f) = date;
        f->_intrare_salvata = o.intrari[i].second;
    }
    doc.variabile = o.variabile;
    ed->_de_la_pasul(o.pas);
    return true;
}

void Plansa::_din_stare(const editor::Stare& s) {
    // Shapes whose record still matches the snapshot are taken as they are,
    // so a step rebuilds only what the drag changed; copies made by rules
    // are regenerated, never reused.
    QList<model::FormaPtr> candidati;
    candidati.reserve(ed->doc->forme.size());
    std::unordered_set<const model::Forma*> vechi;
    for (const model::FormaPtr& f : ed->doc->forme)
        if (!editor::Editor::e_copie(*f)) {
            candidati.append(f);
            vechi.insert(f.get());
        }
    ed->doc = std::make_shared<model::Document>(model::Document::from_dict(s, candidati, false));
    QSet<QString> refacute;
    for (const model::FormaPtr& f : ed->doc->forme)
        if (!vechi.count(f.get())) refacute.insert(f->nume);
    if (reguli::are_reguli(*ed->doc))
        ed->recalculeaza(std::nullopt, false);
    else
        ed->recalculeaza(refacute, false);
    ed->_stare_forme = editor::CacheStare{ed->_gen, ed->doc, ed->doc->forme.size(), s.forme};
}

Plansa::OrigSelectie Plansa::_orig_selectie(editor::Stare s, const calcul::Cutie& cut) const {
    OrigSelectie o{std::move(s), cut, {}, ed->doc->variabile, nullptr, {}, std::nullopt};
    const QSet<QString> alese(ed->selectie.cbegin(), ed->selectie.cend());
    for (const model::Intrare& e : o.stare.forme) {
        const QString& n = e->nume();
        if (n.isNull()) continue;
        if (alese.contains(n)) o.intrari.emplace_back(n, e);
    }
    if (o.intrari.size() != static_cast<size_t>(alese.size())) o.intrari.clear();
    for (const auto& [n, e] : o.intrari) {
        const model::FormaPtr f = ed->doc->forma_ptr(n);
        // The shape must be what its entry says, or the entry is the one to trust.
        if (!f || !f->_la_fel(*e)) {
            o.forme.clear();
            break;
        }
        o.forme.emplace_back(f, static_cast<const model::DateForma&>(*f));
    }
    if (!o.forme.empty()) o.pas = ed->calc;
    return o;
}

void Plansa::_din_stare(const OrigSelectie& o) {
    // A scaling rewrites the selected shapes and at most the variables;
    // copy rules regenerate from anything, so they take the whole snapshot.
    if (o.intrari.empty() || reguli::are_reguli(*ed->doc)) {
        _din_stare(o.stare);
        return;
    }
    model::Document& doc = *ed->doc;
    std::vector<model::Forma*> alese;
    alese.reserve(o.intrari.size());
    for (const auto& [n, e] : o.intrari) {
        const auto it = doc.forme.index_nume().constFind(n);
        if (it == doc.forme.index_nume().cend()) {
            _din_stare(o.stare);
            return;
        }
        alese.push_back(doc.forme.at(*it).get());
    }
    // Put back in the same objects, as the scaling changed them: the pass
    // then sees the same list and looks only at these.
    QSet<QString> schimbate;
    for (size_t i = 0; i < alese.size(); ++i) {
        model::Forma& f = *alese[i];
        const model::Intrare& e = o.intrari[i].second;
        if (f._intrare_salvata == e && f._la_fel(*e)) continue;
        const model::FormaPtr g = model::Forma::from_dict(*e);
        static_cast<model::DateForma&>(f) = std::move(static_cast<model::DateForma&>(*g));
        f._intrare_salvata = e;
        schimbate.insert(f.nume);
    }
    const bool variabile = doc.variabile != o.variabile;
    if (schimbate.isEmpty() && !variabile) return;
    if (variabile) {
        // A variable may move any shape that has formulas.
        doc.variabile = o.variabile;
        ed->recalculeaza();
    } else {
        ed->recalculeaza(schimbate);
    }
}

} // namespace plansa
